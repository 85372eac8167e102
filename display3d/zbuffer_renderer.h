// The Z-buffer hidden-surface display: the drawing's faces and 3D lines
// drawn through a 16-bit depth buffer, shaded by the light, onto a canvas
// (the view, a printer or an image), or only into a depth and face-index
// map for the ray tracer.
//
// One renderer per picture: make it, set the members the caller takes from
// its settings and view, call Render or RenderForEngine once, read the
// buffers, throw it away. The renderer reads no settings of its own and
// never writes the drawing.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "display3d/zbuffer_raster.h"
#include "geometry/primitive_record.h"
#include "platform/fresh_memory.h"
#include "view/canvas.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace display3d {

// Shown by the caller when Render reports kNoDepthBuffer.
inline constexpr std::string_view kZBufferFailedMessage =
    "Failed to Initialize Z Buffer !!\nQuit to display image.";

enum class RenderResult {
  kDrawn,          // the whole picture was drawn
  kCancelled,      // the user stopped it; what was drawn stays
  kNoDepthBuffer,  // the buffers could not be had: nothing drawn
  kNothing,        // no view or no document
};

class CZBufferRenderer {
 public:
  CZBufferRenderer() = default;
  virtual ~CZBufferRenderer() = default;
  CZBufferRenderer(const CZBufferRenderer&) = delete;
  CZBufferRenderer& operator=(const CZBufferRenderer&) = delete;

  // --- Set by the caller ("HiddenSurface" settings and the view's light).
  // The view's transform: its client rectangle is the picture, its window
  // the clip window. Its depth range and perspective depth scale are
  // written, as the view keeps them for the picture afterwards.
  view::ViewTransform* view = nullptr;
  document::COrvaneDoc* document = nullptr;
  int colour_on = 1;          // "bHSColor"
  int back_faces_hidden = 1;  // "bHSBackface"
  int shadows_on = 0;         // "bZbufShadow" (cast shadows are not drawn yet)
  double shadow_ratio = 0.5;  // "ZbufShadowRatio"
  int prepass_on = 1;         // "bZbufFirst"
  int printer_cell_size = 8;  // "nZbufPrintPixel"
  int view_3d = 1;            // "3D"/"nView3D": 0 skips 3D primitives
  int view_2d = 1;            // "3D"/"nView2D": 0 skips 2D primitives
  // 1: colours as they are; 0: faces dithered by their shade level, as on
  // a screen of 256 colours or fewer. Printers always take true colour.
  int true_colour = 1;
  std::array<double, 3> light{-0.801784, -0.267262, 0.534522};
  // The 256 colours the drawing's colours are drawn in instead of its
  // colour table's (a print's output colours); null: the table's.
  const std::uint32_t* colour_table = nullptr;
  // Asked after every span and line edge of the draw pass; true stops it.
  std::function<bool()> cancel;

  // Draws the document into the canvas; with `rect` (client pixels,
  // normalised in place) only the part of the model inside it.
  RenderResult Render(view::Canvas& canvas, view::PixelRect* rect = nullptr);

  // Fills the depth and face-index buffers for the view's camera, with no
  // canvas and no settings read: safe on a worker thread while the drawing
  // does not change. 1 when the map is ready; 0 when a buffer cannot be had
  // or the pre-pass is off.
  int RenderForEngine(const document::COrvaneDoc& doc);

  // --- The buffers: W + 1 columns by H + 1 rows.
  int width() const { return raster_.width(); }    // W
  int height() const { return raster_.height(); }  // H
  const std::int16_t* GetDepthRow(int y) const { return raster_.DepthRow(y); }
  // Row y of the map: the record index of the nearest face per cell, -1
  // where there is none; null before RenderForEngine.
  const int* GetFaceIndexRow(int y) const { return raster_.FaceIndexRow(y); }

  // Brightness of a face of normal n under the light, 1/6 to 1; sets the
  // dither level of the face (13 to 63).
  double ShadeFace(double nx, double ny, double nz);
  int shade_level() const { return shade_level_; }

  // --- Cast shadows.
  // The rotation into light space: z grows away from the light.
  void SetupLightFrame();
  std::array<double, 3> ToLightSpace(double x, double y, double z) const;
  // The light-space copies of every face that can cast a shadow.
  void BuildShadowCasters(const document::COrvaneDoc& doc);
  int caster_count() const { return static_cast<int>(casters_.size()); }
  // 1 when the world point is hidden from the light by a caster of another
  // top-level primitive than the current one.
  int IsInShadow(double x, double y, double z);
  void set_current_index(int index) { current_index_ = index; }

 private:
  struct Pass;
  // The preparation both entries share: client size, depth range, buffers.
  bool Prepare(const document::COrvaneDoc& doc, bool with_face_index);
  void ComputeDepthRange(const document::COrvaneDoc& doc);
  void ComputePerspectiveDepthRange(const document::COrvaneDoc& doc);
  void AddRecordDepthRange(const geometry::PrimitiveRecord* record, int available,
                           double* dmin, double* dmax);
  // Walks the drawing; false when cancelled.
  bool WalkDrawing(Pass& pass);
  bool DrawRecord(Pass& pass, const geometry::PrimitiveRecord* record, int available);
  bool DrawFace(Pass& pass, const geometry::PrimitiveRecord* record, int available, bool holes);
  // A closed face of one chain lying wholly inside the clip window, from
  // its records into face_screen_ with its unit normal; the general way
  // for any other.
  enum class FaceScreen { kReady, kNothing, kGeneral };
  FaceScreen SimpleFaceToScreen(const geometry::PrimitiveRecord* record, int available, double* nx,
                                double* ny, double* nz);
  // Shades the closed face in face_screen_ and fills it.
  bool FillFace(Pass& pass, const geometry::PrimitiveRecord* record, double nx, double ny,
                double nz, bool holes);
  bool Draw3DLine(Pass& pass, const geometry::PrimitiveRecord* record);
  bool IsFrontFacing(const geometry::PrimitiveRecord* record, int available) const;
  std::array<double, 3> ViewDirection(double x, double y, double z) const;
  // World loops into view space, clipped by the clip window (in perspective
  // also by the near plane) and divided; closed loops come back closed
  // (first point repeated), open chains as clipped edges. False when
  // nothing is visible.
  bool FaceToView(const std::vector<std::vector<std::array<double, 3>>>& loops, bool closed,
                  std::vector<std::vector<std::array<double, 3>>>* out) const;
  std::vector<ScreenLoop> ToScreen(
      const std::vector<std::vector<std::array<double, 3>>>& loops) const;
  void ToScreenInto(const std::vector<std::vector<std::array<double, 3>>>& loops,
                    std::vector<ScreenLoop>* screen) const;
  void RecycleLoops(std::vector<std::vector<std::array<double, 3>>>* loops) const;
  void ToView(double x, double y, double z, double* u, double* v, double* d) const;
  ScreenPoint ToScreenPoint(double u, double v, double d) const;
  CellPaint PaintFor(const Pass& pass, std::uint32_t colour) const;
  std::uint32_t ColourOf(const geometry::PrimitiveRecord* record) const;
  int DepthCell(double d) const;
  void WritePicture(view::Canvas& canvas, int cell) const;

  struct ShadowCaster {
    // Light-space loops (first point repeated), the outer one first.
    std::vector<std::vector<std::array<double, 3>>> loops;
    std::array<double, 6> box{};  // of the outer loop: min x, y, z, max x, y, z
    std::array<double, 3> normal{};
    std::array<double, 3> point{};  // first point of the outer loop
    int index = 0;                  // the drawing's top-level primitive
    bool flagged = true;            // its box can reach the face being drawn
  };
  bool AddShadowCaster(const document::COrvaneDoc& doc, const geometry::PrimitiveRecord* record,
                       int available);
  void AppendShadowCaster(std::vector<std::vector<std::array<double, 3>>> world_loops);
  void FlagShadowCasters(const std::vector<std::vector<std::array<double, 3>>>& world_loops);
  bool ShadowedBy(const ShadowCaster& c, const std::array<double, 3>& p) const;
  // The world point of the face being drawn under cell (x, y); false when
  // the ray misses its plane.
  bool PixelToFacePoint(int x, int y, std::array<double, 3>* out) const;

  // Work lists of the face being drawn, and loops kept for reuse.
  std::vector<std::vector<std::array<double, 3>>> face_world_, face_view_;
  std::vector<ScreenLoop> face_screen_;
  mutable std::vector<std::vector<std::array<double, 3>>> spare_loops_;

  std::vector<ShadowCaster> casters_;
  int cached_caster_ = -1;
  std::array<double, 9> light_m_{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<double, 3> face_point_{}, face_normal_{};
  std::function<bool(int, int)> shadow_test_;

  const document::COrvaneDoc* document_ = nullptr;
  bool clip_from_rect_ = false;
  ZBufferRaster raster_;
  std::array<double, 4> clip_window_{-1, -1, 1, 1};  // x min, y min, x max, y max
  int current_index_ = 0;
  int shade_level_ = 38;
  double depth_mid_ = 0.5, depth_half_ = 0.6;
};

}  // namespace display3d
