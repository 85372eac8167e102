// C2ARC: bends a line (or a line member of a plain polyline) into an arc
// through its end points, re-bends or straightens an arc, or resizes a
// circle. The arc follows the cursor and a click places it: through the
// clicked point, or with a given radius on the cursor's side (Ctrl for the
// longer arc). One undo step per change.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/edit/edit_kit.h"
#include "commands/edit/line_to_arc.h"
#include "ui/command_dialog.h"

namespace commands::edit {

struct ChangeArcSettings {
  int RadiusFlag = 0;
  double Radius = 1000.0, IncrementR = 1.0;
  std::vector<draw::SettingBinding> Bindings();
};

// Dialog 30884.
class CChangeArcDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 30884;
  static constexpr int kRadiusFlag = 1033, kZero = 1260, kRadius = 1034, kEval = 1264,
                       kPick = 1035;
  static constexpr int kMessageRadius = 46243;
  static const ui::DialogTemplate& Template();

  CChangeArcDlg();
  ChangeArcSettings values;
  bool pick = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
  void OnControlChanged(int id) override;
  void OnOK() override;
};

class CChangeArc : public command::CCommand {
 public:
  static constexpr int kPromptPick = 46240, kPromptPlace = 46241, kMessageFull = 46242;

  CChangeArc();
  ~CChangeArc() override;

  const char* GetRuntimeClass() const override { return "CChangeArc"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  void UpdateRubberBand() override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  ChangeArcSettings& settings() { return s_; }
  CChangeArcDlg& dialog() { return *dialog_; }
  int step() const { return step_; }
  // The edited copy of the held primitive, shown as the preview.
  const std::vector<geometry::PrimitiveRecord>& work() const { return work_; }

 private:
  int PickFigure(command::CommandView* view, command::Point2d p);
  BendOptions Options(bool ctrl) const;
  bool Replace();
  void ShowHeld(bool on);

  std::unique_ptr<CChangeArcDlg> dialog_;
  ChangeArcSettings s_;
  command::InputRequest request_;
  PickCycler cycler_;
  int step_ = 0;
  int picked_ = -1, picked_type_ = 0, member_ = 0;
  HeldDrawing held_;
  BendEnds ends_;
  std::vector<geometry::PrimitiveRecord> work_;
};

}  // namespace commands::edit
