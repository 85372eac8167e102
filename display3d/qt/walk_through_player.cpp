/*
 * Plays a walk-through's camera frames in the drawing view behind a command's input, one playback
 * at a time. Play refuses a second playback while player_ is set; the stop callback clears it and
 * passes the reason on as an int.
 */
#include "display3d/qt/walk_through_player.h"

#include <QtCore/QPointer>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "display3d/animation_command.h"
#include "display3d/qt/animation_player.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace display3d {

namespace {

class GLWalkThroughPlayer : public WalkThroughPlayer {
 public:
  bool Play(command::CommandView* input, std::vector<CameraKey> frames,
            const AnimationOptions& options, std::function<void(int)> stopped) override {
    view::DrawingView* shown = view::DrawingViewOfInput(input);
    if (!shown || player_) return false;
    const AppSettings* app_settings = TheAppSettings();
    auto* player =
        new AnimationPlayer(*shown, std::move(frames), app_settings ? app_settings : nullptr,
                            options.materials != 0, options.wire_frame != 0);
    player_ = player;
    player->on_stopped = [this, player, stopped = std::move(stopped)](StopReason reason) {
      // The player goes once the current event is done with it.
      player->deleteLater();
      // Cleared before stopped runs: the deletion is deferred, so a Play made from that callback
      // would otherwise still find player_ set and be refused.
      if (player_ == player) player_ = nullptr;
      if (stopped) stopped(static_cast<int>(reason));
    };
    if (!player->Start()) {
      // Dropped before the delete, so destroying the player cannot report a stop; the caller gets
      // false instead.
      player->on_stopped = nullptr;
      player_ = nullptr;
      delete player;
      return false;
    }
    return true;
  }

  void Stop(int reason) override {
    if (player_) player_->Stop(static_cast<StopReason>(reason));
  }

 private:
  // Goes null by itself if the player is destroyed elsewhere, so Stop cannot reach a dead object.
  QPointer<AnimationPlayer> player_;
};

}  // namespace

WalkThroughPlayer& TheGLWalkThroughPlayer() {
  static GLWalkThroughPlayer player;
  return player;
}

void InstallWalkThroughPlayer() { SetWalkThroughPlayer(&TheGLWalkThroughPlayer()); }

}  // namespace display3d
