// The walk-through playing in a drawing view: a timer draws one frame per
// turn of the event loop through the OpenGL display (no nested loop), the
// frame going straight into the view's picture. A left click stops it, as
// do the right button and Escape (which the command takes as "back to the
// dialog"); hiding or closing the view stops it and frees the context
// first. The view keeps the camera of the last frame shown.
#pragma once

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <functional>
#include <vector>

#include "display3d/animation_playback.h"

struct AppSettings;

namespace view {
class DrawingView;
}

namespace display3d {

class AnimationPlayer : public QObject {
 public:
  // A child of the view: it goes with it.
  AnimationPlayer(view::DrawingView& view, std::vector<CameraKey> frames,
                  const AppSettings* settings, bool materials, bool wire_frame,
                  GLContextFactory factory = {});
  ~AnimationPlayer() override;

  // Starts the timer; false (nothing shown) when no frame can be drawn.
  bool Start();
  void Stop(StopReason reason);
  // Told once when the playback ends, with the reason.
  std::function<void(StopReason)> on_stopped;
  const AnimationPlayback& playback() const { return playback_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  view::DrawingView& view_;
  ViewFrameRenderer renderer_;
  AnimationPlayback playback_;  // after the renderer: stopped before it goes
  QTimer timer_;
  bool stopped_ = false;
};

}  // namespace display3d
