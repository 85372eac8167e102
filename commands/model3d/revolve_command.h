// REVOLVE: turns the selected profiles (lines, circles, arcs, polylines,
// 3D lines, 3D polygons, faces with holes and the members of plain
// packages) about an axis of two picked 3D points into packages of faces,
// one per profile, in one undo step per run; what cannot be revolved stays
// untouched and is deselected. With "bCheckLineFace" every result is shown
// with its face-direction marks and can be flipped.
#pragma once

#include <memory>

#include "command/command.h"
#include "commands/edit/edit_kit.h"
#include "commands/model3d/face_direction_check.h"
#include "commands/model3d/profile_selection.h"
#include "commands/model3d/revolve_mesh.h"
#include "commands/model3d/solid_dialog.h"

namespace commands::model3d {

// The settings section "Revolve".
struct RevolveValues {
  double RevolveAngle = 360.0;
  int DivType = 1;
  double DivAngle = 30.0;
  int DivSide = 12;
  double RevolveInc = 1.0;
  double AngleInc = 1.0;
  int SideInc = 1;
  int bCheckLineFace = 0;
  int bKeep = 0;
  int bActive = 0;
  int bCaps = 1;
  std::vector<draw::SettingBinding> Values();
  std::vector<draw::SettingBinding> Steps();
  // The message of the first value out of range (sides, division angle,
  // whole angle), 0 when all are in range.
  int RangeFault() const;
};

// Dialog 30839 "回転体".
class CRevolveDlg : public SolidDialog {
 public:
  static constexpr int kTemplateId = 30839;
  static constexpr int kAngle = 1605, kAngleSpin = 1008, kAngleEval = 1264, kAngleSign = 1261,
                       kAnglePick = 1307, kByAngle = 124, kBySides = 126, kDivAngle = 111,
                       kDivAngleSpin = 1028, kDivAngleEval = 1265, kDivAnglePick = 115,
                       kSides = 114, kSidesSpin = 1030, kSidesEval = 1256, kKeep = 105,
                       kCheckFace = 106, kActive = 1266, kCaps = 108;
  // What the "図面" buttons measure.
  static constexpr int kPickRevolveAngle = 1, kPickDivAngle = 2;
  static const ui::DialogTemplate& Template();

  explicit CRevolveDlg(RevolveValues* values);

  // The sides as typed (a fraction is cut off when taken) and the step of
  // the field.
  double sides = 12;
  double sides_step = 1;

 protected:
  bool ExchangeData(bool save) override;

 private:
  RevolveValues* values_;
};

class CRevolve : public command::CCommand {
 public:
  static constexpr const char* kSection = "Revolve";
  static constexpr int kPromptFirst = 43740, kPromptSecond = 43741, kMessageSides = 43742,
                       kMessageDivAngle = 43743, kMessageAngle = 43744,
                       kPromptFaceCheck = 43745;

  CRevolve();
  ~CRevolve() override;
  const char* GetRuntimeClass() const override { return "CRevolve"; }

  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void DrawOver(void* dc, command::CommandView* view) override;

  // The run over the selection as one undo step; false when the drawing
  // could not take a result (the message has been shown).
  bool BuildRevolution();

  RevolveValues& values() { return values_; }
  CRevolveDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  const RevolveDivision& division() const { return division_; }
  const FaceDirectionCheck& face_check() const { return check_; }

 private:
  // False when a value is refused: its message (or the beep of an angle
  // that makes no step) has been given.
  bool CheckValues();
  void BeginStep();
  void GoOn();
  ProfileBuilt RevolveOne(int index);

  RevolveValues values_;
  std::unique_ptr<CRevolveDlg> dialog_;
  command::InputRequest request_;
  FaceDirectionCheck check_;
  RevolveDivision division_;
  RevolveAxis axis_;
  int step_ = 0;
  int pick_ = 0;
  // The drawing whose selection is turned, while its axis is asked for.
  edit::HeldDrawing held_;
};

}  // namespace commands::model3d
