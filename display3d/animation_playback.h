// Playing a walk-through: the frames of a camera path drawn one after the
// other, from the first again after the last, until a click stops it. The
// playback draws one frame per tick of a timer the caller runs (no nested
// event loop), so closing the view or its drawing simply stops it.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "display3d/camera_path.h"
#include "display3d/gl_renderer.h"

struct AppSettings;

namespace document {
class COrvaneDoc;
}

namespace display3d {

// What the playback draws through.
class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Sets the view to the first frame and builds the scene once; false when
  // nothing can be drawn (no context, no expansion of references).
  virtual bool Prepare(const CameraKey& first) = 0;
  // Draws one frame with the camera given.
  virtual void DrawFrame(const CameraKey& frame) = 0;
  // Frees what Prepare made; the view keeps the last frame's camera.
  virtual void Finish() = 0;
};

enum class StopReason { kNone = -1, kLeftButton = 1, kRightButtonOrEscape = 2, kClosed = 3 };

class AnimationPlayback {
 public:
  AnimationPlayback(std::vector<CameraKey> frames, FrameRenderer* renderer);
  ~AnimationPlayback();

  // Prepares the renderer; false (not playing) when it cannot draw.
  bool Start();
  // Draws the next frame; nothing unless playing.
  void Tick();
  // Ends the playback (after the frame being drawn) and frees the
  // renderer's context; safe to call repeatedly.
  void Stop(StopReason reason);

  bool playing() const { return playing_; }
  StopReason stop_reason() const { return reason_; }
  int next_frame() const { return next_; }
  int frames_shown() const { return shown_; }
  const std::vector<CameraKey>& frames() const { return frames_; }

 private:
  std::vector<CameraKey> frames_;
  FrameRenderer* renderer_;
  bool playing_ = false, prepared_ = false;
  StopReason reason_ = StopReason::kNone;
  int next_ = 0, shown_ = 0;
};

// The renderer of a drawing view: the view switched to perspective with the
// frame's camera, the scene built once through the OpenGL renderer with
// references expanded for the build, each frame read back and handed to
// `show` (the view puts it on screen).
class ViewFrameRenderer : public FrameRenderer {
 public:
  ViewFrameRenderer(document::COrvaneDoc& doc, view::ViewTransform& view,
                    const AppSettings* settings, bool materials, bool wire_frame,
                    std::function<void(const view::RgbImage&)> show);
  bool Prepare(const CameraKey& first) override;
  void DrawFrame(const CameraKey& frame) override;
  void Finish() override;
  // For tests: the context factory of the renderer.
  GLContextFactory context_factory;

 private:
  void SetCamera(const CameraKey& k);
  document::COrvaneDoc& doc_;
  view::ViewTransform& view_;
  const AppSettings* settings_;
  bool materials_, wire_frame_;
  std::function<void(const view::RgbImage&)> show_;
  std::unique_ptr<CGLRenderer> gl_;
  view::Box3 extents_{};
  view::RgbImage frame_;
};

}  // namespace display3d
