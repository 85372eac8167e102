// PERSS: places a camera in the plan of the model and makes the view a
// perspective view with it. The user types eye, target, lens and bank into
// dialog 535 "パース" or picks eye or target in the view, where the camera
// marker follows the cursor; OK without a pick applies the camera with a
// history entry, Cancel leaves the view in the plan of the model.
#pragma once

#include <array>
#include <functional>
#include <memory>

#include "command/command.h"
#include "command/input_request.h"
#include "display3d/camera_rules.h"
#include "geometry/primitive_record.h"
#include "ui/command_dialog.h"

namespace view::navigation {
class NavigationTarget;
}

namespace display3d {

inline constexpr int kPerspectiveDialog = 535;

enum PerspectiveControl : int {
  kPersLens = 1028,
  kPersBank = 1027,
  kPersPickEye = 1675,
  kPersEyeX = 1029,
  kPersEyeY = 1030,
  kPersEyeZ = 1031,
  kPersPickTarget = 1321,
  kPersTargetX = 1032,
  kPersTargetY = 1033,
  kPersTargetZ = 1034,
};

class CViewPersDlg : public ui::CCommandDialog {
 public:
  CViewPersDlg();
  static const ui::DialogTemplate& Template();

  // The camera the dialog edits: filled by the command before it opens,
  // read back after OK.
  CameraSetting camera;
  // Set by the pick buttons (which close the dialog with OK).
  bool pick_eye = false, pick_target = false;
  // Called after an edit lost the focus with the camera before and after
  // (the command redraws its marker).
  std::function<void(const CameraSetting& before, const CameraSetting& after)> camera_edited;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnLeaveControl(int id) override;
};

class CViewPers : public command::CCommand {
 public:
  static constexpr int kCommandId = 33361;
  static constexpr int kPromptEye = 42100;
  static constexpr int kPromptTarget = 42101;
  // Room for the eight lines of the film frame and the end marker.
  static constexpr int kMarkerRoom = 16;

  CViewPers();
  ~CViewPers() override;
  const char* GetRuntimeClass() const override { return "CViewPers"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  // A repaint while the dialog shows: the marker on show is drawn over it
  // again (as selected), so that erasing it later takes it away.
  void DrawOver(void* dc, command::CommandView* view) override;

  CViewPersDlg& dialog() { return *dialog_; }
  const CameraSetting& camera() const { return camera_; }
  int step() const { return step_; }
  int marker_count() const { return marker_count_; }
  const geometry::PrimitiveRecord* marker() const { return marker_.data(); }
  // Whether the marker is drawn in the drawing's views (while the dialog
  // shows).
  bool marker_shown() const { return shown_count_ >= 0; }

 private:
  void BeginStep();
  void BuildCameraMarker(const CameraSetting& c);
  // Draws the marker as built into the drawing's views in its own colour,
  // or erases the one drawn in the background colour.
  void ShowCameraMarker(bool on);
  void ApplyToView();
  int ProjectionNow() const;

  std::unique_ptr<CViewPersDlg> dialog_;
  int step_ = 0;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  command::InputRequest request_;
  std::array<geometry::PrimitiveRecord, kMarkerRoom + 1> marker_{};
  int marker_count_ = 0;
  // The marker drawn in the views: its records and count (-1 none drawn).
  std::array<geometry::PrimitiveRecord, kMarkerRoom + 1> shown_{};
  int shown_count_ = -1;
  CameraSetting camera_;
};

// Registers the camera commands with the command table (PERSS, ANIMATE),
// and the hidden-line command (HIDE).
void RegisterCameraCommands();

}  // namespace display3d
