// CAMERA: the named cameras of a drawing. The command copies the drawing's
// cameras into its working list, shows dialog 494 on it, lets the user pick
// a camera's eye and target in the drawing (the dialog reopens after each
// pick), and on OK rewrites every camera of the drawing as one undo step and
// may show the selected camera in the current or a new window.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "render/camera/camera_dialog.h"
#include "render/camera/camera_records.h"

namespace view::navigation {
class NavigationTarget;
}

namespace render::camera {

// Where the show buttons put a camera; the program installs the frame's
// windows, tests a fake.
class CameraViews {
 public:
  virtual ~CameraViews() = default;
  // The 3D side of the command's view (null: it has none).
  virtual view::navigation::NavigationTarget* Current(command::CommandView* view);
  // A new window on the drawing, shown and painted once; null when none
  // can be made.
  virtual view::navigation::NavigationTarget* OpenNew(document::COrvaneDoc* doc) { return nullptr; }
  // The view shows camera `refno` now.
  virtual void Remember(view::navigation::NavigationTarget* target, int refno) {}
  // The frame shows and redraws the menu of the application's 2D or 3D
  // mode (after a shown camera switched the mode to 3D).
  virtual void ShowMenuOfMode() {}
};
void SetCameraViews(CameraViews* views);  // null: the plain one
CameraViews& TheCameraViews();

// Puts `camera` into a view: perspective (kind 7) whatever the camera's
// type, its focus, eye and target, no heading or pitch and its bank; then
// the projection, the extent fitted, a repaint and a push into the history.
// False, the view untouched, for a camera that cannot be shown.
bool ShowCameraInView(view::navigation::NavigationTarget* target, const CameraRecords& camera);

// The camera of a view as "現在" takes it.
ViewCamera CameraOfView(command::CommandView* view);

class CCamera : public command::CCommand {
 public:
  static constexpr int kCommandId = 33228;

  CCamera();
  ~CCamera() override;
  const char* GetRuntimeClass() const override { return "CCamera"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override {}
  // The working list would be written over cameras that undo or redo
  // changed meanwhile: refused for the whole run of the command.
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;

  CCameraDlg& dialog() { return *dialog_; }
  const std::vector<CameraRecords>& cameras() const { return list_; }
  int selected() const { return selected_; }
  int step() const { return step_; }

 private:
  enum class Pick { kNone, kAdd, kEye, kTarget };
  void BeginStep();
  void Finish();

  std::unique_ptr<CCameraDlg> dialog_;
  std::vector<CameraRecords> list_;
  int selected_ = -1;
  Pick pick_ = Pick::kNone;
  int step_ = 0;
  Point3 first_;
  command::InputRequest request_;
  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
};

}  // namespace render::camera
