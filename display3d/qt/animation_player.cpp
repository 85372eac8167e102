/*
 * Plays camera keys in a drawing view. A zero-interval timer calls the playback's Tick from the
 * event loop, the playback has the renderer draw, and each finished frame is written over the
 * view's picture. Start puts an event filter on the view, which turns clicks, Escape, hiding and
 * closing into Stop; Stop takes filter and timer away again.
 */
#include "display3d/qt/animation_player.h"

#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>

#include "display3d/qt/qt_gl_context.h"
#include "view/qt/drawing_view.h"

namespace display3d {

AnimationPlayer::AnimationPlayer(view::DrawingView& view, std::vector<CameraKey> frames,
                                 const AppSettings* settings, bool materials, bool wire_frame,
                                 GLContextFactory factory)
    : QObject(&view),
      view_(view),
      renderer_(view.document(), view.transform(), settings, materials, wire_frame,
                [this](const view::RgbImage& frame) {
                  view_.DrawOverPicture(
                      [&frame](view::Canvas& canvas) { canvas.WritePixels(0, 0, frame); });
                }),
      playback_(std::move(frames), &renderer_) {
  renderer_.context_factory = factory ? std::move(factory) : GLContextFactory(&MakeQtGLContext);
  timer_.setInterval(0);
  connect(&timer_, &QTimer::timeout, this, [this] { playback_.Tick(); });
}

// Ends the playback directly instead of through Stop, so on_stopped is not called from here.
AnimationPlayer::~AnimationPlayer() {
  view_.removeEventFilter(this);
  timer_.stop();
  playback_.Stop(StopReason::kClosed);
}

bool AnimationPlayer::Start() {
  stopped_ = false;
  if (!playback_.Start()) return false;
  view_.installEventFilter(this);
  timer_.start();
  return true;
}

void AnimationPlayer::Stop(StopReason reason) {
  if (stopped_) return;
  // Set before anything else runs, so a further Stop, even one made from on_stopped, returns at
  // once and the end is reported once per Start.
  stopped_ = true;
  timer_.stop();
  view_.removeEventFilter(this);
  playback_.Stop(reason);
  if (reason != StopReason::kClosed) view_.InvalidateView();
  if (on_stopped) on_stopped(playback_.stop_reason());
}

bool AnimationPlayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched != &view_ || !playback_.playing()) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) Stop(StopReason::kLeftButton);
      else if (mouse->button() == Qt::RightButton) Stop(StopReason::kRightButtonOrEscape);
      // Other buttons are swallowed too, so a press during playback never reaches the view.
      return true;
    }
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Stop(StopReason::kRightButtonOrEscape);
        return true;
      }
      return false;
    case QEvent::Hide:
    case QEvent::Close:
      Stop(StopReason::kClosed);
      // Not consumed: the view must still handle its own hide or close.
      return false;
    default: return false;
  }
}

}  // namespace display3d
