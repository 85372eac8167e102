// The camera of a ray-trace window: the engine's camera members and the
// picture size derived from the drawing view the window was opened from,
// from another ray-trace window, or from an eye, a target, a roll and a
// lens (one frame of continuous rendering).
#pragma once

#include "render/engine/render_engine.h"
#include "view/view_transform.h"

namespace render {

// A rectangle of pixels, right and bottom included.
struct PixelBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  PixelBox Normalized() const;
};

// Where the picture lies in the source view's client area: picture pixel
// (i, j) shows client point (x0 + i / scale, y0 + j / scale).
struct PixelMapping {
  double x0 = 0, y0 = 0, scale = 1;
};

// The picture a new window renders: its size, the rectangle of it that is
// rendered and where it lies in the source view.
struct PictureLayout {
  int width = 0, height = 0;
  PixelBox render;
  PixelMapping map;
};

// What the window's opening needs besides the source: the reduction factor
// (rehearsal), the fixed picture size of "ScreenCheck", and the section of
// partial rendering in the source's client pixels (empty: none) with the
// flag that makes the picture only as large as the section.
struct PictureRequest {
  double reduction = 1.0;
  bool screen_check = false;
  int screen_width = 640, screen_height = 480;
  PixelBox section;
  bool section_window = false;
};

// The picture of a window opened from a source whose client rectangle is
// (0, 0, client_width, client_height), its right and bottom edges being the
// last pixel. A section dragged in any direction is normalised and limited
// to the client rectangle first.
PictureLayout LayoutPicture(int client_width, int client_height, const PictureRequest& request);

// Sets the engine's camera so that the primary ray of picture pixel (i, j)
// is the line of the points that `view` projects to the client point the
// layout maps the pixel to: perspective for projection 7, parallel for the
// plan, the elevations and the parallel 3D projections. `extents` (the
// drawing's box) places the eye of a parallel view in front of everything.
// False, the engine untouched, when the view's axes are degenerate.
bool CameraFromView(const view::ViewTransform& view, const PictureLayout& layout,
                    const view::Box3& extents, engine::RenderEngine* engine);

// The camera of another window's engine, for a picture `reduction` times
// the source's size.
void CameraFromEngine(const engine::RenderEngine& source, double reduction,
                      engine::RenderEngine* engine);

// One frame of continuous rendering: the camera at `eye` looking at
// `target`, turned by `roll` radians, with a lens of `focal_mm` millimetres
// on a 35 mm frame; a parallel camera fits `extents` with a 10 % margin.
// Nothing is set while the render rectangle has no width or height.
void SetupFrameView(engine::RenderEngine* engine, const engine::CRtVector& eye,
                    const engine::CRtVector& target, double roll, double focal_mm, bool parallel,
                    const view::Box3& extents);

// Half the diagonal of a 36 × 24 mm frame.
inline constexpr double kHalfFilmDiagonal = 21.633307652783935759;

}  // namespace render
