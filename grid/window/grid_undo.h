// Undo and redo of the changes an editor dialog's grid hands its owner. The
// owner records every change it carries out inside the action the grid
// framed (BeginAction at 0x10000 plus a kind, EndAction at 0x20000); undo
// and redo replay the recorded cells through the paged grid, without
// begin and end calls, so replays are not recorded again.
#pragma once

#include <list>
#include <string>

#include "ui/command_dialog.h"

namespace grid {

class CPagedGridWnd;
class CGridEditDialog;

struct CGridUndoCell {
  int flags = 0;
  std::string old_text, new_text;
  int old_choice = -1, new_choice = -1;
  int page = 0, sheet = 0;
  int column = 0, row = 0, column2 = 0, row2 = 0;
};

struct CGridUndoAction {
  int kind = 0;
  int page = 0, sheet = 0;
  int column = 0, row = 0;  // the current cell when the action began
  std::list<CGridUndoCell> cells;
};

class CGridUndoStack {
 public:
  CGridUndoStack() = default;
  // Writes the levels back to "Grid"/"Undo" when they were read.
  ~CGridUndoStack();
  CGridUndoStack(const CGridUndoStack&) = delete;
  CGridUndoStack& operator=(const CGridUndoStack&) = delete;

  // The levels from "Grid"/"Undo" (default 10; below -1 counts as 10) and
  // the dialog whose grid the replays go to.
  void ReadLevels(CGridEditDialog* owner);
  // Starts an action; the new position, 0 when recording is off.
  int BeginAction(int kind, int page, int sheet, int column, int row);
  void RecordCell(int flags, const std::string& old_text, const std::string& new_text,
                  int old_choice, int new_choice, int page, int sheet, int column, int row,
                  int column2, int row2);
  void EndAction() { recording_ = false; }
  bool CanUndo() const { return position_ != 0; }
  bool CanRedo() const { return position_ < static_cast<int>(actions_.size()); }
  void Undo();
  void Redo();
  void Clear();

  int maximum_levels() const { return maximum_levels_; }
  int position() const { return position_; }
  const std::list<CGridUndoAction>& actions() const { return actions_; }

 private:
  CPagedGridWnd* Grid() const;
  // Shows the split pages or the all-columns page as the action had it.
  void ShowActionPage(CPagedGridWnd& grid, const CGridUndoAction& action) const;

  CGridEditDialog* owner_ = nullptr;
  std::list<CGridUndoAction> actions_;
  int maximum_levels_ = -1;
  bool levels_read_ = false;
  bool recording_ = false;
  int position_ = 0;
};

// The base of the editor dialogs that host a paged grid: it owns the undo
// stack, reads its levels when the dialog window opens and clears it when
// the window goes.
class CGridEditDialog : public ui::CCommandDialog {
 public:
  using ui::CCommandDialog::CCommandDialog;

  CGridUndoStack& undo_stack() { return undo_stack_; }
  CPagedGridWnd* grid_window() const { return grid_window_; }
  void SetGridWindow(CPagedGridWnd* grid) { grid_window_ = grid; }
  void DestroyWindow() override;

 protected:
  void OnInitDialog() override;

 private:
  CGridUndoStack undo_stack_;
  CPagedGridWnd* grid_window_ = nullptr;
};

}  // namespace grid
