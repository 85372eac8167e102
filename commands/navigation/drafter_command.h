// SETDRAFT: the drafter's angle and mode in a small modeless dialog, or the
// angle picked from two points of the drawing.
#pragma once

#include <memory>

#include "command/command.h"
#include "ui/command_dialog.h"

namespace view::navigation {

// Holds the values while the dialog is up: the command fills the fields before Create and reads
// them after closing, and ExchangeData moves them between the fields and the controls.
class CSetDraftDlg : public ui::CCommandDialog {
 public:
  static constexpr int kTemplateId = 140;
  static constexpr int kTurnDrawing = 125, kTurnCursor = 126, kAngle = 119;
  static constexpr int kZero = 1258, kSign = 1263, kEvaluate = 1265, kPick = 1311;

  CSetDraftDlg();

  double angle = 0;
  // 0 turns the drawing, 1 the cursor; any other nonzero value is shown as the cursor.
  int mode = 0;
  double angle_step = 1.0;
  bool pick = false;

 protected:
  void OnInitDialog() override;
  bool ExchangeData(bool save) override;
  void OnCommand(int id) override;
};

class CSetDraft : public command::CCommand {
 public:
  static constexpr int kCommandId = 32780;
  static constexpr int kPromptFirst = 51428;
  static constexpr int kPromptSecond = 51429;

  CSetDraft();
  ~CSetDraft() override;
  const char* GetRuntimeClass() const override { return "CSetDraft"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnPoint(command::CommandView* view) override;

  CSetDraftDlg& dialog() { return *dialog_; }
  bool picking() const { return pick_ != 0; }
  int pick_step() const { return pick_step_; }
  const command::InputRequest& request() const { return request_; }

 private:
  void BeginPick();
  int step_ = 0;
  // The view given to Start, not owned. The drafter is applied to it even if the pick was made in
  // another view.
  command::CommandView* target_ = nullptr;
  std::unique_ptr<CSetDraftDlg> dialog_;
  double angle_ = 0;
  int mode_ = 0;
  int applied_ = 0;
  double angle_step_ = 1.0;
  int pick_ = 0;
  // 0 waits for the first point and 1 for the second; it has meaning only while pick_ is set.
  int pick_step_ = 0;
  command::Point3d first_;
  // A member because input is answered later, through OnPoint, which reads the button, key and
  // point from it.
  command::InputRequest request_;
};

}  // namespace view::navigation
