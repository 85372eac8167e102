// What a new view of a drawing takes from it: the saved window, projection
// and camera of the drawing's 8192-byte header block, the drawing's grid,
// work-plane and drafter values, and the application's light direction.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "view/view_state.h"
#include "view/view_transform.h"

namespace view {

inline constexpr std::size_t kHeaderBlockBytes = 8192;

// The view's fields of the header block.
struct HeaderViewFields {
  int version = 0;   // 0 for a new drawing
  int revision = 0;  // from 1 on the grid-on and drafter-on flags are valid
  std::array<double, 4> window{};  // x min, y min, x max, y max
  int projection = 0;
  // Focal length, eye x, y, z, target x, y, z, head, pitch, bank.
  std::array<double, 10> camera{};
  int grid_on = 0, drafter_on = 0;
};

// Reads them from a header block of `size` bytes. A missing or short block
// reads as a new drawing's (all zero).
HeaderViewFields ReadHeaderViewFields(const std::uint8_t* header, std::size_t size);

// The drawing's copy of the grid, work-plane and drafter values.
struct DrawingViewValues {
  GridBlock grid;  // its `on` is not used: the header says
  double drafter_angle = 0;
  int drafter_mode = 0;
};

// What the application says about every new view.
struct NewViewSettings {
  int nUse3d = 1;   // "3D"/"nUse3d"
  int mode3d = 0;   // "3D"/"3D Mode"
  std::array<double, 3> light_dir{-0.102955241, -0.384234192, 0.91747714};
};

// The window choice's input from the header, the settings, the document's
// path (UTF-8) and its paper. A header whose projection kind is not 0-8 or
// whose camera is not finite counts as a 2D one.
InitialWindowInput MakeInitialWindowInput(const HeaderViewFields& header,
                                          const NewViewSettings& settings,
                                          const std::string& path, double paper_origin_x,
                                          double paper_origin_y, double paper_width,
                                          double paper_height, double drawing_scale);

// Sets up `t` (its client rectangle already set) as a new view: the chosen
// window, projection and camera, then the drawing's grid block and drafter
// with the header's on-flags (both off before revision 1), and the light
// direction. A grid spacing that is not a positive number becomes 1000.
// `extent` is the drawing's 3D box.
void SetUpNewView(const InitialWindow& choice, const HeaderViewFields& header,
                  const DrawingViewValues& drawing, const NewViewSettings& settings,
                  const Box3& extent, ViewTransform* t);

// The line-stepping callback of the image stretcher: stores x and y (each
// only where its array is given) at the current count and counts on.
struct LinePointCollector {
  int count = 0;
  int* xs = nullptr;
  int* ys = nullptr;
};
void CollectLinePoint(int x, int y, LinePointCollector* collector);

}  // namespace view
