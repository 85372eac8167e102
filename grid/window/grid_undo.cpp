/*
 * Keeps a list of recorded actions and steps back and forth through it. The position counts the
 * actions in effect: those before it can be undone, those from it on redone. BeginAction opens an
 * action, RecordCell adds cells until EndAction, and a new action discards what could still be
 * redone. The dialog at the end ties the stack's life to its window.
 */
#include "grid/window/grid_undo.h"

#include <iterator>

#include "grid/window/paged_grid.h"
#include "platform/settings_store.h"

namespace grid {
namespace {

constexpr int kDefaultLevels = 10;

// The flags a recorded cell is replayed with; 0 skips it.
int UndoFlags(int flags) {
  // The tests go by rank, so 0x10 wins over the other bits. Undo swaps 0x80 and 0x40, while
  // RedoFlags keeps each as it is.
  if (flags & 0x10) return flags;
  if (flags & 0x20) return 0x10;
  if (flags & 0x80) return 0x40;
  if (flags & 0x40) return 0x80;
  return 0;
}

int RedoFlags(int flags) {
  if (flags & 0x10) return flags;
  if (flags & 0x20) return 0x10;
  if (flags & 0x80) return 0x80;
  if (flags & 0x40) return 0x40;
  return 0;
}

}  // namespace

CGridUndoStack::~CGridUndoStack() {
  Clear();
  // A stack that never read its levels writes nothing, so the stored setting isn't replaced by the
  // initial -1.
  if (levels_read_) platform::AppProfile().WriteInt("Grid", "Undo", maximum_levels_);
}

void CGridUndoStack::ReadLevels(CGridEditDialog* owner) {
  owner_ = owner;
  const int levels = platform::AppProfile().GetInt("Grid", "Undo", kDefaultLevels);
  // Below -1 would drop actions without end.
  maximum_levels_ = levels < -1 ? kDefaultLevels : levels;
  levels_read_ = true;
}

int CGridUndoStack::BeginAction(int kind, int page, int sheet, int column, int row) {
  // A level of 0 turns recording off, and -1 skips the trimming below, so the list has no limit.
  if (maximum_levels_ == 0) return 0;
  // Cuts off the undone actions: at position 3 of 5, the last two go.
  actions_.resize(static_cast<std::size_t>(position_));
  // Makes room for one more: at a limit of 10, ten kept actions shrink to nine before the new one
  // is added.
  if (maximum_levels_ > 0)
    while (static_cast<int>(actions_.size()) > maximum_levels_ - 1) actions_.pop_front();
  CGridUndoAction action;
  action.kind = kind;
  action.page = page;
  action.sheet = sheet;
  action.column = column;
  action.row = row;
  actions_.push_back(std::move(action));
  recording_ = true;
  position_ = static_cast<int>(actions_.size());
  return position_;
}

void CGridUndoStack::RecordCell(int flags, const std::string& old_text,
                                const std::string& new_text, int old_choice, int new_choice,
                                int page, int sheet, int column, int row, int column2, int row2) {
  if (!recording_ || actions_.empty()) return;
  CGridUndoAction& action = actions_.back();
  CGridUndoCell cell{flags, old_text, new_text, old_choice, new_choice, page, sheet,
                     column, row, column2, row2};
  // For these kinds the cells are stored newest first. Recording A then B makes Undo replay B, A
  // and Redo, which walks backward, A, B; for other kinds it is the reverse.
  if (action.kind & (0x400 | 0x40))
    action.cells.push_front(std::move(cell));
  else
    action.cells.push_back(std::move(cell));
}

CPagedGridWnd* CGridUndoStack::Grid() const { return owner_ ? owner_->grid_window() : nullptr; }

void CGridUndoStack::ShowActionPage(CPagedGridWnd& grid, const CGridUndoAction& action) const {
  const int last = grid.page_count();
  const bool showing_last = grid.current_page() == last;
  // Toggles only when the last page is wanted and not shown, or shown and not wanted. This comes
  // before the sheet and cell are selected.
  if ((action.page == last) != showing_last) grid.ToggleSplitAll();
  grid.SelectSheet(action.page, action.sheet);
  grid.SetCurrentCell(action.column, action.row);
}

void CGridUndoStack::Undo() {
  CPagedGridWnd* grid = Grid();
  if (!grid || position_ <= 0 || position_ > static_cast<int>(actions_.size())) return;
  const CGridUndoAction& action = *std::next(actions_.begin(), position_ - 1);
  ShowActionPage(*grid, action);
  for (const CGridUndoCell& cell : action.cells) {
    const int flags = UndoFlags(cell.flags);
    // A cell whose sheet no longer exists is skipped, and the action still counts as undone.
    if (flags == 0 || !grid->GetSheet(cell.page, cell.sheet)) continue;
    grid->PutPageCellText(flags, cell.page, cell.sheet, cell.column, cell.row, cell.column2,
                          cell.row2, cell.old_text, cell.old_choice, 0);
  }
  --position_;
}

void CGridUndoStack::Redo() {
  CPagedGridWnd* grid = Grid();
  if (!grid || position_ < 0 || position_ >= static_cast<int>(actions_.size())) return;
  const CGridUndoAction& action = *std::next(actions_.begin(), position_);
  ShowActionPage(*grid, action);
  // Walks the cells in the opposite order to Undo, so the replay mirrors it.
  for (auto it = action.cells.rbegin(); it != action.cells.rend(); ++it) {
    const int flags = RedoFlags(it->flags);
    if (flags == 0 || !grid->GetSheet(it->page, it->sheet)) continue;
    grid->PutPageCellText(flags, it->page, it->sheet, it->column, it->row, it->column2, it->row2,
                          it->new_text, it->new_choice, 0);
  }
  ++position_;
}

void CGridUndoStack::Clear() {
  actions_.clear();
  position_ = 0;
  recording_ = false;
}

void CGridEditDialog::OnInitDialog() {
  // Read before the base class runs, so the limit and owner already hold during its setup.
  undo_stack_.ReadLevels(this);
  ui::CCommandDialog::OnInitDialog();
}

void CGridEditDialog::DestroyWindow() {
  ui::CCommandDialog::DestroyWindow();
  // Clearing last also drops whatever is recorded while the window goes down.
  undo_stack_.Clear();
}

}  // namespace grid
