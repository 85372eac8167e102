// ROTATE: turns the selected figures about a centre, in place or as copies
// beside their sources, by a typed angle, an angle measured in the drawing,
// two reference points around the centre (with the selection dragged round
// under the cursor) or two reference lines, whose two possible turns the
// angle dialog offers. One undo step per turn; the result may get new group
// numbers. Dialog 107 and dialog 315 serve the 3D rotate command as well.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/drag_kit.h"
#include "commands/edit/selection_edit.h"
#include "ui/command_dialog.h"

namespace commands::edit {

// The "Rotate" settings (Drag lives only while the program runs).
struct RotateSettings {
  int Rotation = 0, Line = 0, Keep = 0;
  double RotationAngle = 0, IncrementR = 1.0;
  int GroupNo = 1, GroupChange = 0, GroupContinue = 0, GroupEach = 0, IncrementGroup = 1;
  int bFDAngle2Point = 0;
  int Drag = 1;
  std::vector<draw::SettingBinding> Bindings();
  GroupChangeOptions group() const { return {GroupChange, GroupNo, GroupContinue, GroupEach}; }
};

// Dialog 107 "回転".
class CRotateOptionDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 107;
  static constexpr int kRotation = 109, kAngle = 110, kAngleEval = 1264, kAnglePick = 112,
                       kAngleZero = 1260, kAngleSign = 1261, kLine = 1036;
  static constexpr int kGroupChange = kGroupChangeId, kGroupNo = kGroupNoId,
                       kGroupFree = kGroupFreeId, kGroupPick = kGroupPickId,
                       kGroupCont = kGroupContId, kGroupEach = kGroupEachId, kKeep = 105,
                       kDrag = kDragId;
  static const ui::DialogTemplate& Template();

  CRotateOptionDlg();
  RotateSettings values;
  bool angle_pick = false, group_pick = false;
  document::COrvaneDoc* doc = nullptr;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
};

// Dialog 315 "回転角度": the two turns that bring one reference line onto
// the other.
class CRotateDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 315;
  static constexpr int kFirst = 1104, kSecond = 1105;
  static const ui::DialogTemplate& Template();

  CRotateDlg();
  double candidates[2] = {0, 0};
  int index = -1;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
};

// The two turns offered for reference lines of directions a1 and a2
// (degrees): d = a2 - a1 brought into 0..180, and d - 180.
void ReferenceLineTurns(double a1, double a2, double* first, double* second);

class CRotate : public command::CCommand {
 public:
  static constexpr int kPromptCentre = 45060, kPromptFirst = 45061, kPromptSecond = 45062,
                       kPromptLine1 = 45063, kPromptLine2 = 45064;
  static constexpr int kMessageFull = 45065;
  static constexpr int kAngleCentre = 51427, kAngleFirst = 51428, kAngleSecond = 51429;

  CRotate();
  ~CRotate() override;

  const char* GetRuntimeClass() const override { return "CRotate"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override { return OnUndo(flag); }
  void BeginStep();

  // Turns the selection about the centre by RotationAngle as one undo
  // step; false when the drawing cannot take the edit.
  bool ApplyRotation();

  RotateSettings& settings() { return s_; }
  int step() const { return step_; }
  command::Point2d centre() const { return centre_; }
  CRotateOptionDlg& dialog() { return *dialog_; }
  CRotateDlg& angle_dialog() { return *angle_dialog_; }
  const DraggedFigures& preview() const { return drag_; }
  command::InputRequest& request() { return request_; }

 private:
  void AfterSelection();
  void ApplyAndFinish();
  // The line picked at the point: its ends; false when none is in reach.
  bool PickReferenceLine(command::CommandView* view, command::Point2d p, command::Point2d ends[2]);

  document::COrvaneDoc* doc_ = nullptr;
  command::CommandView* view_ = nullptr;
  std::unique_ptr<CRotateOptionDlg> dialog_;
  std::unique_ptr<CRotateDlg> angle_dialog_;
  RotateSettings s_;
  command::InputRequest request_;
  int step_ = 0;
  command::Point2d centre_, ref1_, ref2_;
  // The ends of the picked reference lines (kept, not their indices: an
  // undo between the picks moves records).
  command::Point2d line1_[2], line2_[2];
  DraggedFigures drag_;
  double preview_angle_ = 0;
  int first_group_change_ = 1;
  bool angle_pick_ = false, group_pick_ = false;
};

}  // namespace commands::edit
