// HATCH: fills closed regions with parallel lines, a grid or a brick bond.
// The boundary is the selection (selection mode) or outlines clicked corner
// by corner (free mode), whose sides are temporary lines that every way out
// of the outline removes again. With a base point the hatch grid passes
// through a clicked point. Each fill is one undo step.
#pragma once

#include <memory>
#include <vector>

#include "command/command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/hatch_dialog.h"
#include "commands/draw/hatch_fill.h"
#include "commands/draw/outline_entry.h"

namespace commands::layer {
class CAttribListDlg;
}

namespace commands::draw {

class CHatch : public command::CCommand {
 public:
  static constexpr int kCommandId = 32831;
  static constexpr const char* kSection = "Hatch";
  static constexpr int kPromptAreaStart = 46200, kPromptNextPoint = 46201,
                       kPromptBasePoint = 46202, kPromptRangeEnd = 46203;
  static constexpr int kMessagePositive = 46204, kMessageFull = 46205, kMessageGroup = 46208;
  static constexpr int kStartMenu = 46206, kOutlineMenu = 46207;
  // Items of the two popup menus, separators counted.
  static constexpr int kMenuContinue = 0, kMenuStartOverFromStart = 2, kMenuFinish = 4;
  static constexpr int kMenuStepBack = 1, kMenuStartOver = 3, kMenuClose = 5;

  CHatch();
  ~CHatch() override;

  const char* GetRuntimeClass() const override { return "CHatch"; }
  int Start(command::CommandView* view, document::COrvaneDoc* document, int mode) override;
  int End() override;
  int ShowOptionDialog() override;
  int OptionDialogClosed(int result) override;
  void OnInputDone(int result, command::CommandView* view) override;
  int OnSelectionDone(int result, command::CommandView* view) override;
  void OnPoint(command::CommandView* view) override;
  int OnUndo(int flag) override;
  int OnRedo(int flag) override;
  void BeginStep();

  // Erases the lines, circles and arcs of the run from every view and frees
  // them in place (`delete_with_undo` false) or deletes them as the open
  // undo step's (true).
  static void EraseBoundarySides(document::COrvaneDoc* doc, int first, int count,
                                 bool delete_with_undo);
  // A side of an outline: a line with the current attributes, stored
  // outside undo and drawn; false when the drawing cannot take it.
  static bool AddBoundarySide(document::COrvaneDoc* doc, command::Point2d a, command::Point2d b);
  // Erases and frees the sides first .. first + count - 1; when nothing was
  // stored behind them the drawing is cut back to `first`.
  static void RemoveBoundarySides(document::COrvaneDoc* doc, int first, int count);

  int step() const { return step_; }
  int side_count() const { return outline_.sides; }
  int closed_count() const { return outline_.closed; }
  int outline_first() const { return outline_.first; }
  const HatchValues& values() const { return values_; }
  const command::InputRequest& request() const { return request_; }
  CHatchDlg& dialog() { return *dialog_; }
  commands::layer::CAttribListDlg& attribute_list() { return *list_; }

 private:
  std::vector<SettingBinding> Settings();
  void ResetSteps();
  void ClearSteps();
  // The way on after the selection is there: the base point, or the fill.
  void GoOnWithSelection();
  // One fill of the selection or of the outline run; the error beep on
  // failure, the full-drawing text into the prompt.
  bool Fill(int first, int count);
  void ReleaseSelection();
  bool HasSelection() const;
  bool AddSide(command::Point2d a, command::Point2d b);
  void StepBack();
  // Removes every side of the outlines (open and closed) and forgets them.
  void RemoveBoundary();
  void OnMenuChoice(int choice);
  bool CheckValues();

  std::unique_ptr<CHatchDlg> dialog_;
  std::unique_ptr<commands::layer::CAttribListDlg> list_;
  command::InputRequest request_;
  command::CommandView* view_ = nullptr;
  document::COrvaneDoc* doc_ = nullptr;
  HatchValues values_;
  int special_ = 1;
  int step_ = 0;
  int menu_from_start_ = 0;
  OutlineEntry outline_;
  int end_after_fill_ = 0;
  HatchPick pick_ = HatchPick::kNone;
  bool list_open_ = false;
};

}  // namespace commands::draw
