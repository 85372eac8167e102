// The saved view: a 184-byte little-endian record that the view history,
// the drawing's stored views and the native file share, and the ring of the
// 16 previous views.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "view/view_transform.h"

namespace view {

inline constexpr int kViewStateSize = 184;
inline constexpr int kViewHistorySlots = 16;

// Raw bytes with accessors; bytes the view does not own (178, 180-183)
// are carried untouched.
struct ViewState {
  std::array<std::uint8_t, kViewStateSize> bytes{};

  std::string name() const;  // CP932 bytes up to the terminator
  void set_name(const std::string& cp932);
  double x1() const { return Get(32); }
  double y1() const { return Get(40); }
  double x2() const { return Get(48); }
  double y2() const { return Get(56); }
  double client(int i) const { return Get(64 + 8 * i); }  // left, top, right, bottom
  double focal_length() const { return Get(96); }
  double eye(int i) const { return Get(104 + 8 * i); }
  double target(int i) const { return Get(128 + 8 * i); }
  double camera_extra(int i) const { return Get(152 + 8 * i); }
  int projection() const { return static_cast<std::int16_t>(bytes[176] | bytes[177] << 8); }
  std::uint8_t display_flags() const { return bytes[179]; }

  double Get(int offset) const;
  void Put(int offset, double value);
};

// Writes the window (drafter rotation undone), client edges, camera,
// projection and display flags of `t` into `state`; the rest is kept.
void SaveViewState(const ViewTransform& t, ViewState* state);

// Takes a saved view over into `t`, with the current client rectangle.
// A record whose window is not finite or has no size is refused: false, and
// `t` is unchanged. `extent` is the drawing's 3D box for the projection.
bool RestoreViewState(const ViewState& state, const Box3& extent, ViewTransform* t);

// The ring of previous views.
struct ViewHistory {
  std::array<ViewState, kViewHistorySlots> ring{};
  int next = 0;
  void Push(const ViewTransform& t) {
    SaveViewState(t, &ring[next]);
    next = (next + 1) % kViewHistorySlots;
  }
};

// The caption suffix of a projection kind ("２次元" ... "作業平面"); empty
// outside 0-8.
const char* ProjectionName(int kind);

// What a new view of a drawing starts with.
struct InitialWindowInput {
  int header_version = 0;   // 0 for a new drawing
  int header_projection = 0;
  std::array<double, 4> header_window{};  // x min, y min, x max, y max
  int nUse3d = 1;           // "3D"/"nUse3d"
  int mode3d = 0;           // "3D"/"3D Mode"
  std::string path;         // the document's path, UTF-8
  double paper_origin_x = 0, paper_origin_y = 0;  // top-left corner
  double paper_width = 594, paper_height = 420, drawing_scale = 0.01;
};
struct InitialWindow {
  int projection = 0;
  bool take_header_camera = false;  // the header's kind and camera doubles
  bool fit_3d_model = false;        // axonometric south-west fitted to the drawing
  std::array<double, 4> window{};   // when not fit_3d_model
  int enlarge = 0;
  int new_mode3d = -1;              // new "3D Mode", -1 unchanged
  bool switch_menu = false;
};
InitialWindow ChooseInitialWindow(const InitialWindowInput& in);

}  // namespace view
