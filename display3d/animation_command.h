// ANIMATE: the walk-through. Dialog 531 "アニメーション" chooses a new path or
// the replay of a stored one; a new path is clicked in the plan of the
// model as eye and target pairs, stored as one "TeskAnimation" package when
// the right button ends it, and flown along in perspective until a click:
// the left button ends the command, the right button or Escape reopens the
// dialog.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "command/command.h"
#include "command/input_request.h"
#include "display3d/camera_path.h"
#include "ui/command_dialog.h"

namespace display3d {

inline constexpr int kAnimationDialog = 531;

enum AnimationControl : int {
  kAnimNew = 2013,
  kAnimReplay = 2014,
  kAnimEdit = 2015,
  kAnimLens = 1028,
  kAnimHeight = 1029,
  kAnimFrames = 1030,
  kAnimMaterials = 189,
  kAnimWireFrame = 8,
};

class CAnimateDlg : public ui::CCommandDialog {
 public:
  CAnimateDlg();
  static const ui::DialogTemplate& Template();
  AnimationOptions options;

 protected:
  bool ExchangeData(bool save) override;
};

// Plays frames in a command's view. The program installs the OpenGL one;
// tests a fake. `stopped` is told once with 1 (left button), 2 (right
// button or Escape) or 3 (the view went away).
class WalkThroughPlayer {
 public:
  virtual ~WalkThroughPlayer() = default;
  // False when no frame can be shown (no view, no rendering context).
  virtual bool Play(command::CommandView* view, std::vector<CameraKey> frames,
                    const AnimationOptions& options, std::function<void(int reason)> stopped) = 0;
  // Stops a running playback (its `stopped` is told `reason`).
  virtual void Stop(int reason) = 0;
};
void SetWalkThroughPlayer(WalkThroughPlayer* player);  // null: none, nothing plays

class CAnimate : public command::CCommand {
 public:
  static constexpr int kCommandId = 33314;
  static constexpr int kPromptEye = 42120;
  static constexpr int kPromptTarget = 42121;
  static constexpr int kPromptPath = 42122;
  static constexpr int kPromptStop = 42123;
  static constexpr std::uint32_t kPackageMask = 0x200000;

  CAnimate();
  ~CAnimate() override;
  const char* GetRuntimeClass() const override { return "CAnimate"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;

  CAnimateDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const std::vector<CameraKey>& keys() const { return keys_; }
  const AnimationOptions& options() const { return options_; }
  const command::InputRequest& request() const { return request_; }

 private:
  void BeginStep();
  void StorePath();
  void Play();
  void PlaybackStopped(int reason);

  std::unique_ptr<CAnimateDlg> dialog_;
  AnimationOptions options_;
  std::vector<CameraKey> keys_;
  std::array<double, 3> pending_eye_{};
  // The keys entered so far as the view shows them while more are clicked:
  // their cameras and the lines between their eyes, ended by EMARK.
  std::vector<geometry::PrimitiveRecord> keys_shown_;
  int step_ = 0;
  bool playing_ = false;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
};

}  // namespace display3d
