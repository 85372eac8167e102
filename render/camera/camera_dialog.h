// "カメラの設定" (dialog 494): the camera list of the CAMERA command, the
// values of the selected camera, the buttons that turn and move it, and the
// buttons that add cameras (from the current view, or picked in the
// drawing) and close it to show one in a window. The list is the command's,
// shared while the dialog is shown; the drawing is written only by the
// command when the dialog closes with OK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/camera/camera_records.h"
#include "ui/command_dialog.h"

namespace document {
class COrvaneDoc;
}
namespace view {
struct ViewTransform;
}

namespace render::camera {

inline constexpr int kCameraDialog = 494;

enum CameraControl : int {
  kCameraList = 1672,
  kCameraName = 1123,
  kCameraFocus = 1028,
  kCameraBank = 1027,
  kCameraEyeX = 1029,
  kCameraEyeY = 1030,
  kCameraEyeZ = 1031,
  kCameraPickEye = 1675,
  kCameraTargetX = 1032,
  kCameraTargetY = 1033,
  kCameraTargetZ = 1034,
  kCameraPickTarget = 1321,
  kCameraPreview = 1057,
  kCameraUpdate = 1738,
  kCameraUp = 1676,
  kCameraDown = 1677,
  kCameraLeft = 1678,
  kCameraRight = 1679,
  kCameraForward = 1680,
  kCameraBack = 1681,
  kCameraShowCurrent = 1674,
  kCameraShowNew = 1686,
  kCameraAddPick = 1671,
  kCameraAddCurrent = 1687,
  kCameraDelete = 1673,
};

// The camera of the command's view, as "現在" takes it (angles in degrees).
struct ViewCamera {
  Point3 eye, target{0, 0, 0};
  double focus = 35;
  double heading = 0, pitch = 0, bank = 0;
};

// The values the dialog edits of the selected camera.
struct EditedCamera {
  std::string name;
  int kind = 7;  // 7 perspective, 6 parallel
  double focus = 35, heading = 0, pitch = 0, bank = 0;
  Point3 eye, target;
};

// A number as the edits read it: leading blanks, then as much as makes a
// decimal number; 0 when nothing does.
double ParseLeadingNumber(const std::string& text);

class CCameraDlg : public ui::CCommandDialog {
 public:
  CCameraDlg();
  static const ui::DialogTemplate& Template();

  // Set by the command before the dialog opens.
  std::vector<CameraRecords>* list = nullptr;
  document::COrvaneDoc* doc = nullptr;  // the attributes of a new camera
  ViewCamera view_camera;
  // The command view's transform, which the preview copies (null: none).
  const view::ViewTransform* view_transform = nullptr;
  int selected = -1;

  // Read back by the command after the dialog closed.
  bool add_pick = false, pick_eye = false, pick_target = false;
  bool show = false, new_window = false;

  // "General": "View3DNaviDefMove", "View3DNaviDefRotate", "View3DNaviDefFocus".
  int move_step = 1000, rotate_step = 10, focus_step = 10;
  int next_number = 1;
  const EditedCamera& edited() const { return edited_; }
  // The preview asks to be painted again (the Qt window connects it).
  std::function<void()> repaint_preview;

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;

 private:
  void ShowCamera(int index);
  void StoreCamera();
  void SelectRow(int index);
  void AddCamera(bool pick);
  void DeleteSelected();
  void Navigate(int id);
  void RefreshPreview();

  EditedCamera edited_;
  bool showing_ = false;  // edits being filled from the camera
};

}  // namespace render::camera
