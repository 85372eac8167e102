/*
 * Carries the view values saved with a drawing into a new view's transform. ReadHeaderViewFields
 * decodes the header block, and MakeInitialWindowInput combines the result with settings and paper
 * as the input for choosing a window. SetUpNewView takes the resulting choice and the same header
 * fields and fills the transform, with the grid and drafter last. A separate small callback
 * gathers or counts line points.
 */
#include "view/new_view.h"

#include <algorithm>
#include <cmath>

#include "geometry/primitive_record.h"

namespace view {

namespace {

// Offsets of the view's fields in the header block.
constexpr std::size_t kVersionAt = 34;     // u16
constexpr std::size_t kRevisionAt = 84;    // i32
constexpr std::size_t kWindowAt = 288;     // 4 doubles
constexpr std::size_t kProjectionAt = 540; // i32
// Ten doubles from 544 end at 624, exactly where the grid flag begins.
constexpr std::size_t kCameraAt = 544;     // 10 doubles
constexpr std::size_t kGridOnAt = 624;     // i32
constexpr std::size_t kDrafterOnAt = 628;  // i32

bool AllFinite(const double* v, int n) {
  return std::all_of(v, v + n, [](double d) { return std::isfinite(d); });
}

}  // namespace

HeaderViewFields ReadHeaderViewFields(const std::uint8_t* header, std::size_t size) {
  HeaderViewFields f;
  // This one size check covers every load below, since the last field ends at byte 632.
  if (header == nullptr || size < kHeaderBlockBytes) return f;
  namespace le = geometry::le;
  f.version = le::Load<std::uint16_t>(header + kVersionAt);
  f.revision = le::Load<std::int32_t>(header + kRevisionAt);
  for (int i = 0; i < 4; ++i) f.window[i] = le::Load<double>(header + kWindowAt + 8 * i);
  f.projection = le::Load<std::int32_t>(header + kProjectionAt);
  for (int i = 0; i < 10; ++i) f.camera[i] = le::Load<double>(header + kCameraAt + 8 * i);
  f.grid_on = le::Load<std::int32_t>(header + kGridOnAt);
  f.drafter_on = le::Load<std::int32_t>(header + kDrafterOnAt);
  return f;
}

InitialWindowInput MakeInitialWindowInput(const HeaderViewFields& header,
                                          const NewViewSettings& settings,
                                          const std::string& path, double paper_origin_x,
                                          double paper_origin_y, double paper_width,
                                          double paper_height, double drawing_scale) {
  InitialWindowInput in;
  in.header_version = header.version;
  in.header_projection = header.projection;
  // A projection kind outside 0-8, or a camera that is not finite, cannot
  // be shown: such a header starts in 2D.
  if (header.projection < 0 || header.projection > kWorkPlaneNormal ||
      !AllFinite(header.camera.data(), 10))
    in.header_projection = 0;
  in.header_window = header.window;
  in.nUse3d = settings.nUse3d;
  in.mode3d = settings.mode3d;
  in.path = path;
  in.paper_origin_x = paper_origin_x;
  in.paper_origin_y = paper_origin_y;
  in.paper_width = paper_width;
  in.paper_height = paper_height;
  in.drawing_scale = drawing_scale;
  return in;
}

void SetUpNewView(const InitialWindow& w, const HeaderViewFields& header,
                  const DrawingViewValues& drawing, const NewViewSettings& settings,
                  const Box3& extent, ViewTransform* t) {
  t->m_nProjection = w.projection;
  // The camera is copied before the projection is set up below, so that the setup finds the saved
  // eye and target.
  if (w.take_header_camera) {
    const auto& c = header.camera;
    t->m_FocalLength = c[0];
    t->m_EyeX = c[1];
    t->m_EyeY = c[2];
    t->m_EyeZ = c[3];
    t->m_TargetX = c[4];
    t->m_TargetY = c[5];
    t->m_TargetZ = c[6];
    t->m_CameraExtra = {c[7], c[8], c[9]};
  }
  if (w.fit_3d_model) {
    t->m_nAxonometricKind = 1;
    // The order matters: the camera is fitted to the box, the projection is set up for that
    // camera, and the zoom then works in that projection.
    t->FitCameraToExtents(extent);
    t->SetupProjection(extent);
    t->ZoomExtents3D(extent);
  } else {
    // A plan needs no projection setup; for the other kinds it comes before the window is set.
    if (w.projection != kPlan2D) t->SetupProjection(extent);
    t->SetWorldWindow(w.window[0], w.window[1], w.window[2], w.window[3], w.enlarge);
  }
  // Whatever the start, the drawing's grid and drafter values.
  const bool flags_valid = header.revision >= 1;
  t->grid = drawing.grid;
  // Must follow the copy of the whole grid block, which would otherwise bring in the drawing's own
  // on flag.
  t->grid.on = flags_valid ? header.grid_on : 0;
  // The loop corrects the transform's copy and leaves the drawing's values alone. Spacings of 0,
  // -5, NaN or infinity all become 1000.
  for (double* spacing : {&t->grid.spacing_x, &t->grid.spacing_y, &t->grid.spacing_z})
    if (!(*spacing > 0) || !std::isfinite(*spacing)) *spacing = 1000;
  t->m_nDraftMode = drawing.drafter_mode;
  t->m_bDrafter = flags_valid ? header.drafter_on : 0;
  // A stored angle that is NaN or infinite is replaced by 0 before it reaches the transform.
  t->SetDraftAngle(std::isfinite(drawing.drafter_angle) ? drawing.drafter_angle : 0);
  t->m_LightDir = settings.light_dir;
}

// With both arrays null this just counts, so one pass can find the size and a second, with count
// back at 0, can fill the arrays. Given arrays must have room for every point, as count is not
// compared with a size.
void CollectLinePoint(int x, int y, LinePointCollector* c) {
  if (c->xs) c->xs[c->count] = x;
  if (c->ys) c->ys[c->count] = y;
  ++c->count;
}

}  // namespace view
