/*
 * Turns a background record into a picture by sending one ray per pixel through a camera taken
 * from a drawing view or a ray-trace engine and scaled to the preview. The scale is worked out
 * from the size held when the camera is copied, so Resize has to come before CopyCamera, and after
 * a later Resize the camera has to be copied again. Render reloads the record's pictures itself
 * before it samples.
 */
#include "render/background/background_preview.h"

#include <algorithm>
#include <cmath>

#include "render/engine/render_engine.h"
#include "render/raytrace/raytrace_camera.h"
#include "view/view_transform.h"

namespace render::background {

using engine::CRtVector;

CRtVector PreviewCamera::ToWorld(double x, double y, double z) const {
  return {x * a.x - y * a.y - z * a.z, -x * b.x - y * b.y + z * b.z, x * c.x + y * c.y + z * c.z};
}

void BackgroundPreview::Resize(int width, int height) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  image_ = ui::Picture(width_, height_, ui::kBlack);
}

namespace {
// The factor that frames a view of (w, h) client pixels (right and bottom
// included) into the preview; 0 when there is nothing to frame.
double FrameFactor(int preview_w, int preview_h, int view_w, int view_h) {
  // The client size counts from 0, so 799 x 599 means 800 x 600 pixels. In a 200 x 200 preview the
  // ratios are 0.25 and 0.33, and the smaller one keeps the whole view inside.
  const double vw = view_w + 1.0, vh = view_h + 1.0;
  if (view_w <= 0 || view_h <= 0 || preview_w <= 0 || preview_h <= 0) return 0;
  return std::min(preview_w / vw, preview_h / vh);
}

PreviewCamera FromEngine(const engine::RenderEngine& e, double f) {
  PreviewCamera c;
  c.perspective = e.perspective != 0;
  c.eye = e.eye;
  c.a = e.rotation_a, c.b = e.rotation_b, c.c = e.rotation_c;
  c.focal_distance = e.focal_distance;
  // Offsets shrink with the picture while pixel sizes grow, so the same piece of the camera plane
  // is covered: at f = 0.25 an offset of 40 pixels of 0.02 becomes 10 pixels of 0.08, 0.8 units
  // both times.
  c.offset_x = f * e.offset_x;
  c.offset_y = f * e.offset_y;
  c.pixel_width = e.pixel_width / f;
  c.pixel_height = e.pixel_height / f;
  return c;
}
}  // namespace

bool BackgroundPreview::CopyCamera(const engine::RenderEngine& source, int view_width, int view_height) {
  const double f = FrameFactor(width_, height_, view_width, view_height);
  // A factor of 0 must stop here, because FromEngine divides by it; a camera set before stays.
  if (!(f > 0)) return false;
  SetCamera(FromEngine(source, f));
  return true;
}

bool BackgroundPreview::CopyCamera(const view::ViewTransform& view, int view_width, int view_height) {
  const double f = FrameFactor(width_, height_, view_width, view_height);
  if (!(f > 0)) return false;
  // The values the engine takes from a drawing view for a picture of the
  // view's own size, then framed as from a ray-trace window.
  engine::RenderEngine scratch;
  PictureLayout layout;
  layout.width = view_width + 1;
  layout.height = view_height + 1;
  layout.render = {0, 0, view_width, view_height};
  const view::Box3 extents{-1, -1, -1, 1, 1, 1};
  if (!CameraFromView(view, layout, extents, &scratch)) return false;
  SetCamera(FromEngine(scratch, f));
  return true;
}

void BackgroundPreview::PrepareBackground() {
  if (!record_) return;
  engine::LoadBackgroundPictures(*record_, &pictures_);
  evaluator_.Prepare(*record_, &pictures_, width_, height_);
}

bool BackgroundPreview::Render() {
  PrepareBackground();
  if (!record_ || !has_camera_) return false;
  // The centre column; the cast cuts toward zero, so width 200 gives 99, width 4 gives 1, and
  // width 3 gives 0 and is refused below.
  const int cx = -1 - static_cast<int>(-0.5 * width_);
  const int cy = -1 - static_cast<int>(-0.5 * height_);
  if (cx <= 0 || cy <= 0) return false;
  const PreviewCamera& cam = camera_;
  for (int row = 0; row < height_; ++row) {
    for (int column = 0; column < width_; ++column) {
      const double sx = (column + cam.offset_x - cx) * cam.pixel_width;
      // Rows count downward but camera y upward, hence the row is subtracted from the centre.
      const double sy = (cy - (row - cam.offset_y)) * cam.pixel_height;
      CRtVector origin, direction;
      if (cam.perspective) {
        origin = cam.eye;
        direction = cam.ToWorld(sx, sy, cam.focal_distance);
      } else {
        // In a parallel view the origin moves across the camera plane and the direction is the
        // same for each pixel.
        const CRtVector on_plane = cam.ToWorld(sx, sy, 0);
        origin = {cam.eye.x + on_plane.x, cam.eye.y + on_plane.y, cam.eye.z + on_plane.z};
        direction = cam.ToWorld(0, 0, cam.focal_distance);
      }
      int r = 0, g = 0, b = 0;
      evaluator_.Sample(origin, direction, &r, &g, &b, 1.0, true, column, row);
      image_.SetPixel(column, row, ui::MakeRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
    }
  }
  return true;
}

}  // namespace render::background
