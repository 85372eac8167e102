// The background preview beside "背景の設定": what the edited background
// looks like from the camera of the view the command started in. One ray
// per pixel through the preview's own camera mapping into the engine's
// background evaluator (cosine-ratio dome coordinates, the plain background
// asked for, weight 1); nothing of the drawing is drawn. It is rendered
// anew after every change.
#pragma once

#include "document/render_records.h"
#include "render/engine/background.h"
#include "ui/picture.h"

namespace view {
struct ViewTransform;
}
namespace render::engine {
class RenderEngine;
}

namespace render::background {

// The camera the preview keeps: the engine's meanings (offsets in pixels,
// pixel sizes in camera-plane units, rotation rows A, B, C).
struct PreviewCamera {
  bool perspective = true;
  double offset_x = 0, offset_y = 0;
  double pixel_width = 0, pixel_height = 0;
  double focal_distance = 0;
  engine::CRtVector eye, a, b, c;

  // The preview's own camera-to-world mapping:
  // (x A.x − y A.y − z A.z, −x B.x − y B.y + z B.z, x C.x + y C.y + z C.z).
  engine::CRtVector ToWorld(double x, double y, double z) const;
};

class BackgroundPreview {
 public:
  BackgroundPreview() : evaluator_(engine::DomeRule::kCosineRatio) {}

  // The window's client size; the image is as large.
  void Resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  // The camera of a drawing view whose client area is view_width x
  // view_height pixels, framed into the preview by the smaller of the two
  // size ratios. False (nothing copied, the preview stays black) for an
  // empty client area or a camera the view cannot give.
  bool CopyCamera(const view::ViewTransform& view, int view_width, int view_height);
  // The camera of a ray-trace window's engine, framed likewise.
  bool CopyCamera(const engine::RenderEngine& engine, int view_width, int view_height);
  void SetCamera(const PreviewCamera& camera) { camera_ = camera, has_camera_ = true; }
  void ClearCamera() { has_camera_ = false; }
  bool has_camera() const { return has_camera_; }
  const PreviewCamera& camera() const { return camera_; }

  // The record shown (the dialog's copy; borrowed). Null: black.
  void SetRecord(const BackgroundRecord* record) { record_ = record; }
  // Loads the pictures the record names and derives the tile values.
  void PrepareBackground();
  // Renders every pixel; false, the image untouched, when it is too small
  // (a width or height of 3 or less) or there is no record.
  bool Render();
  const ui::Picture& image() const { return image_; }

 private:
  int width_ = 0, height_ = 0;
  ui::Picture image_;
  PreviewCamera camera_;
  bool has_camera_ = false;
  const BackgroundRecord* record_ = nullptr;
  engine::BackgroundPictures pictures_;
  engine::BackgroundEvaluator evaluator_;
};

}  // namespace render::background
