// The grid window's commands, keys and context menu.
#include <utility>

#include "grid/window/grid_window.h"
#include "grid/window/say_text.h"
#include "grid/window/sort_grid.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace grid {
namespace {

// Shown when the selected ranges do not add up to one rectangle.
constexpr int kMessageNotRectangular = 10012;
// Shown when a sort is asked for over more than one column.
constexpr int kMessageOneColumn = 10013;

// The writes of a command are framed by a begin and an end. Some commands add their kind to the
// begin in the low bits, such as 0x10080 for an insert or 0x10008 for a sort, but all of them
// close with the plain kEnd.
constexpr int kBegin = 0x10000;
constexpr int kEnd = 0x20000;

// The clear of a range by its kind: cells (and the whole table), whole
// columns, whole rows.
int ClearFlags(int kind) {
  // The low bits are the units RangeUnit uses, 1 for cells, 2 for columns and 4 for rows, on top
  // of 0x20 for the clear.
  if (kind == kRangeColumns) return 0x22;
  if (kind == kRangeRows) return 0x24;
  return 0x21;
}

// What a copy into the selection adds to its direction for a range kind.
int RangeUnit(int kind) {
  if (kind == kRangeColumns) return 2;
  if (kind == kRangeRows) return 4;
  return 1;
}

// Empty text counts as no text, so Paste is greyed out for it as well.
bool ClipboardHasText() {
  std::string text;
  return platform::ReadClipboardText(&text) && !text.empty();
}

// One shared fallback, built on first use, so the commands can call dialogs() without a null
// check.
NoGridDialogs& TheNoDialogs() {
  static NoGridDialogs none;
  return none;
}

}  // namespace

// Returns a fresh list on each call, which the caller may trim and grey out. The empty items
// divide the groups.
std::vector<GridMenuItem> GridContextMenu() {
  return {
      {kCmdUndo, true, false, "元に戻す(&U)\tCtrl+Z"},
      {kCmdRedo, true, false, "やり直し(&R)"},
      {},
      {kCmdCut, true, false, "切り取り(&T)\tCtrl+X"},
      {kCmdCopy, true, false, "コピー(&C)\tCtrl+C"},
      {kCmdPaste, true, false, "貼り付け(&P)\tCtrl+V"},
      {},
      {kCmdCutRows, true, false, "行の切り取り(&E)"},
      {kCmdCopyRows, true, false, "行のコピー(&Y)"},
      {kCmdPasteRows, true, false, "行の貼りつけ(&G)"},
      {},
      {kCmdInsertRows, true, false, "行の挿入(&N)..."},
      {kCmdInsert, true, false, "挿入(&I)..."},
      {kCmdDelete, true, false, "削除(&D)..."},
      {kCmdDeleteCut, true, false, "削除切り取り(&L)..."},
      {kCmdInsertPaste, true, false, "挿入貼り付け(&A)..."},
      {kCmdCopyIntoSelection, true, false, "選択範囲にコピー(&R)..."},
      {kCmdClear, true, false, "クリア(&L)"},
      {kCmdSort, true, false, "ソート(&O)..."},
      {kCmdSearch, true, false, "検索と置換(&F)..."},
      {kCmdSubLabels, true, false, "サブラベルの表示(&H)..."},
      {kCmdFont, true, false, "フォントのセット(&N)..."},
      {kCmdReadAloud, true, false, "読み上げ君(&S)"},
      {},
      {kCmdWizard, true, false, "ウィザード(&W)..."},
      {kCmdFactorsFromColour, true, false, "材質色から係数を決定(&O)..."},
  };
}

bool RemoveMenuItem(std::vector<GridMenuItem>* menu, int id) {
  // Only the first match goes. erase() invalidates the iterator, so the loop must not continue
  // after it.
  for (auto it = menu->begin(); it != menu->end(); ++it)
    if (it->id == id) {
      menu->erase(it);
      return true;
    }
  return false;
}

void EnableMenuItem(std::vector<GridMenuItem>* menu, int id, bool enabled) {
  for (GridMenuItem& item : *menu)
    if (item.id == id) item.enabled = enabled;
}

GridDialogs& CGridWnd::dialogs() const { return dialogs_ ? *dialogs_ : TheNoDialogs(); }

void CGridWnd::Invalidate(const ui::Rect& rect) const {
  // There is no window until the ports are set, and an empty rectangle has nothing to repaint.
  if (window_ && !rect.IsEmpty()) window_->Invalidate(rect);
}

void CGridWnd::InvalidateAll() const {
  if (window_) window_->Invalidate(ClientRect());
}

// Fits the full menu to the current state: undo, redo and paste are greyed out, while entries that
// do not apply are taken away. Sub-labels only make sense when a record has more than one row; the
// null test comes first because it guards the call after it.
void CGridWnd::UpdatePopupMenu(std::vector<GridMenuItem>* menu) {
  EnableMenuItem(menu, kCmdPaste, ClipboardHasText());
  EnableMenuItem(menu, kCmdUndo, CanUndo());
  EnableMenuItem(menu, kCmdRedo, CanRedo());
  RemoveMenuItem(menu, kCmdCopyIntoSelection);
  if (!current_ || current_->rows_per_record() <= 1) RemoveMenuItem(menu, kCmdSubLabels);
}

// Uses the same tests as the menu for undo, redo and paste, and adds insert-paste. Other ids count
// as enabled, even with no table.
bool CGridWnd::IsCommandEnabled(int id) {
  switch (id) {
    case kCmdUndo: return CanUndo();
    case kCmdRedo: return CanRedo();
    case kCmdPaste:
    case kCmdInsertPaste: return ClipboardHasText();
    default: return true;
  }
}

// Commands reach the owner through SetCellText, the same entry as cell text; the flags say what is
// meant, and the text is empty. This is how an owner sees clears, inserts, deletes and sorts
// without a separate interface.
void CGridWnd::Send(int flags, const ui::Rect& rect, int further) {
  SetCellText(flags, rect.left, rect.top, rect.right, rect.bottom, std::string(), -1, further);
}

// Works out the one range a command applies to. It needs a current table, which OnCommand has
// checked. False means the user has already been told, so callers just return.
bool CGridWnd::CommandRange(CGridRange* range) {
  if (!current_->IsSimpleSelection() && !current_->IsSelectionRectangular()) {
    platform::ShowMessage(kMessageNotRectangular, platform::kMbOk);
    return false;
  }
  // With nothing selected the command applies to the current cell, as a range of one cell.
  const bool nothing_selected =
      current_->selection().kind == kRangeNone && current_->extra_ranges().empty();
  const GridCell at = current_->GetCurrentCell();
  range->kind = kRangeCells;
  range->rect = nothing_selected ? ui::Rect{at.column, at.row, at.column, at.row}
                                 : current_->GetSelectionRect();
  // The kind starts as cells and is then set from the rectangle, since the later choice of flags
  // depends on whether it covers whole columns or rows.
  current_->ClassifyRange(range);
  return true;
}

bool CGridWnd::OnCommand(int id) {
  // The command methods below use current_ without checking it, so this test protects them all.
  if (!current_) return false;
  switch (id) {
    case kCmdCopy: CopyCommand(false); return true;
    case kCmdCut: CopyCommand(true); return true;
    case kCmdPaste:
      // While a text editor is open the paste belongs to its text, not to the cells under it.
      if (current_->editor() == CGridSheet::kTextEditor) {
        if (GridEditorView* view = current_->editor_view()) view->Paste();
      } else {
        current_->PasteFromClipboard(true);
      }
      return true;
    case kCmdClear: ClearCommand(); return true;
    case kCmdInsert: {
      CGridRange range;
      if (CommandRange(&range)) InsertCommand(range, 0x10080, false);
      return true;
    }
    case kCmdDelete: DeleteCommand(false); return true;
    case kCmdDeleteCut: DeleteCommand(true); return true;
    case kCmdInsertPaste: {
      CGridRange range;
      // The room to insert is the area the clipboard would fill, not the selection. With no such
      // area the command counts as handled and does nothing.
      if (!current_->GetPasteRect(&range.rect)) return true;
      range.kind = kRangeCells;
      current_->ClassifyRange(&range);
      InsertCommand(range, 0x10400, true);
      return true;
    }
    case kCmdCopyIntoSelection: CopyIntoSelectionCommand(); return true;
    case kCmdInsertRows: InsertRowsCommand(); return true;
    case kCmdSort: SortCommand(); return true;
    case kCmdSearch: dialogs().RunSearch(*this, *current_); return true;
    case kCmdSubLabels: dialogs().RunSubLabels(*this, *current_); return true;
    case kCmdFont: FontCommand(); return true;
    case kCmdReadAloud: ReadAloudCommand(); return true;
    // True above means the id was recognised, even if the user cancelled. Ids with no case, such
    // as kCmdWizard, give false.
    default: return false;
  }
}

void CGridWnd::CopyCommand(bool cut) {
  CGridRange range;
  if (!CommandRange(&range)) return;
  const ui::Rect& r = range.rect;
  // The copy reads the cells, so it must come before the clear below.
  current_->CopyToClipboard(r.left, r.top, r.right, r.bottom);
  if (!cut) return;
  Send(kBegin);
  Send(ClearFlags(range.kind), r);
  Send(kEnd);
}

// Clears the extra ranges and the main selection inside one frame, so the owner sees a single
// command. Unlike a copy or a cut, it does not need the ranges to form a rectangle.
void CGridWnd::ClearCommand() {
  Send(kBegin);
  std::vector<CGridRange> ranges(current_->extra_ranges().begin(), current_->extra_ranges().end());
  CGridRange main = current_->selection();
  // Nothing selected at all: clear the current cell.
  if (main.kind == kRangeNone && ranges.empty()) {
    const GridCell at = current_->GetCurrentCell();
    main = {kRangeCells, at.column, at.row, at.column, at.row};
  }
  if (main.kind != kRangeNone) ranges.push_back(main);
  // Each range is a copy, so putting its corners in order and classifying it leaves the table's
  // selection as it was.
  for (CGridRange range : ranges) {
    range.rect = CGridSheet::NormalizeRect(range.rect);
    current_->ClassifyRange(&range);
    Send(ClearFlags(range.kind), range.rect);
  }
  Send(kEnd);
}

// The write of an insert or delete: by the dialog's choice for cells
// (shift across, shift down, whole columns, whole rows), else by the kind of
// the range on the range itself. False when the dialog was cancelled.
bool CGridWnd::ChooseShift(const std::array<int, 4>& flags, bool ask, bool (GridDialogs::*dialog)(int*),
                           const CGridRange& range, int* write, ui::Rect* target) {
  const ui::Rect& r = range.rect;
  *target = r;
  // Without a question, whole columns take the third flag and any other kind the fourth, so a
  // range covering the whole table is handled as rows.
  if (!ask) {
    *write = range.kind == kRangeColumns ? flags[2] : flags[3];
    return true;
  }
  int choice = 0;
  // The range check also protects the array index below. On this path no flag is written.
  if (!(dialogs().*dialog)(&choice) || choice < 0 || choice > 3) return false;
  *write = flags[static_cast<std::size_t>(choice)];
  // Whole columns or rows stretch the target over the table. For cells (2, 3) to (4, 5) in a table
  // of 100 rows, choice 2 gives columns 2 to 4, rows 1 to 100; choice 3 gives rows 3 to 5 across
  // all columns.
  if (choice == 2) *target = {r.left, 1, r.right, current_->row_count()};
  if (choice == 3) *target = {1, r.top, current_->column_count(), r.bottom};
  return true;
}

void CGridWnd::InsertCommand(const CGridRange& range, int frame_kind, bool paste_after) {
  // A range of whole columns or rows leaves no doubt about the direction. Insert-paste also asks
  // when the clipboard would cover the whole table.
  const bool ask = range.kind == kRangeCells || (paste_after && range.kind == kRangeAll);
  int flags = 0;
  ui::Rect target;
  if (!ChooseShift({0x8081, 0x2081, 0x82, 0x84}, ask, &GridDialogs::AskInsert, range, &flags,
                   &target))
    return;
  // The frame opens only after the choice, so a cancelled dialog sends nothing to the owner.
  Send(frame_kind);
  Send(flags, target);
  // Pastes inside the frame and after the insert, so the text lands in the room just made.
  if (paste_after) current_->PasteFromClipboard(false);
  Send(kEnd);
}

void CGridWnd::DeleteCommand(bool cut_after_choice) {
  CGridRange range;
  if (!CommandRange(&range)) return;
  const ui::Rect& r = range.rect;
  // The plain delete copies before it asks, the cutting form only once a choice is made. Both copy
  // the selected range, not the target widened to whole rows or columns.
  if (!cut_after_choice) current_->CopyToClipboard(r.left, r.top, r.right, r.bottom);
  int flags = 0;
  ui::Rect target;
  if (!ChooseShift({0x4041, 0x1041, 0x42, 0x44}, range.kind == kRangeCells, &GridDialogs::AskDelete,
                   range, &flags, &target))
    return;
  Send(cut_after_choice ? 0x10800 : 0x10040);
  // Has to come before the delete is sent, while the cells still hold their contents.
  if (cut_after_choice) current_->CopyToClipboard(r.left, r.top, r.right, r.bottom);
  Send(flags, target);
  Send(kEnd);
}

void CGridWnd::CopyIntoSelectionCommand() {
  // Indexed by the dialog's choice, 0 to 4. These bits do not overlap the range units, so the two
  // can be added: 0x1000 for whole columns becomes 0x1002.
  static constexpr int kDirections[] = {0x4000, 0x8000, 0x1000, 0x2000, 0};
  int direction = 0;
  // With extra ranges the dialog is skipped and the direction stays 0.
  if (current_->extra_ranges().empty()) {
    int choice = 0;
    if (!dialogs().AskCopyIntoSelection(&choice) || choice < 0 || choice > 4) return;
    direction = kDirections[choice];
  }
  std::vector<CGridRange> ranges(current_->extra_ranges().begin(), current_->extra_ranges().end());
  if (current_->selection().kind != kRangeNone) ranges.push_back(current_->selection());
  for (CGridRange range : ranges) {
    range.rect = CGridSheet::NormalizeRect(range.rect);
    current_->ClassifyRange(&range);
    // Every range gets a frame of its own here, where ClearCommand puts them all in one.
    Send(kBegin);
    Send(direction + RangeUnit(range.kind), range.rect);
    Send(kEnd);
  }
}

void CGridWnd::InsertRowsCommand() {
  const int per_record = current_->rows_per_record();
  const int shown = current_->visible_sub_rows();
  // shown is a divisor below, so zero must stop here.
  if (per_record <= 0 || shown <= 0) return;
  if (!current_->IsSelectionRectangular()) {
    platform::ShowMessage(kMessageNotRectangular, platform::kMbOk);
    return;
  }
  CGridRange range;
  if (!CommandRange(&range)) return;
  // Table rows count only the sub-rows on show. With 2 shown, rows 3 to 6 are records 1 to 2,
  // counted from zero, so the dialog starts with 2 records to add.
  const auto record_of = [shown](int row) { return (row - 1) / shown; };
  int rows_to_add = record_of(range.rect.bottom) - record_of(range.rect.top) + 1;
  const int records = current_->row_count() / shown;
  if (!dialogs().AskRowsToAdd(&rows_to_add, records) || rows_to_add <= 0) return;
  // New records go in at the current cell's record, not at the top of the selection.
  const int k = record_of(current_->GetCurrentCell().row);
  Send(0x10080);
  // The target counts all rows of a record, hidden ones included. With 3 rows a record and 2
  // shown, row 5 is in record 2, and adding one record gives rows 7 to 9.
  Send(0x84, {1, k * per_record + 1, current_->column_count(),
              k * per_record + rows_to_add * per_record});
  Send(kEnd);
}

void CGridWnd::SortCommand() {
  if (!current_->IsSelectionRectangular()) {
    platform::ShowMessage(kMessageNotRectangular, platform::kMbOk);
    return;
  }
  CGridRange range;
  if (!CommandRange(&range)) return;
  // The rows to sort are taken from a single column.
  if (range.rect.left != range.rect.right) {
    platform::ShowMessage(kMessageOneColumn, platform::kMbOk);
    return;
  }
  CSortKeyList keys;
  if (!dialogs().AskSortKeys(*current_, &keys) || keys.count() < 1) return;
  // The keys do not fit in a write, so they are left here while the writes run. The pointer is to
  // a local and must be cleared before this method returns.
  pending_sort_keys_ = &keys;
  Send(0x10008);
  Send(0x1008, range.rect, 1);
  Send(kEnd);
  pending_sort_keys_ = nullptr;
}

void CGridWnd::FontCommand() {
  // The dialog starts from the current font and colour; cancelling changes neither.
  ui::CanvasFont font = current_->GetFont();
  ui::Rgb color = current_->colors().cell_text;
  if (!dialogs().AskFont(&font, &color)) return;
  current_->SetTextColor(color);
  current_->SetCellFont(font);
  InvalidateAll();
}

void CGridWnd::ReadAloudCommand() {
  CGridRange range;
  if (!current_->IsSelectionRectangular()) {
    platform::ShowMessage(kMessageNotRectangular, platform::kMbOk);
    return;
  }
  if (!CommandRange(&range)) return;
  const std::filesystem::path folder =
      program_folder_.empty() ? ui::ProgramFolder() : program_folder_;
  // Without the sound table there is nothing to speak with, and the command ends quietly.
  if (!LoadSayTextTable(folder / "wav" / "saytext.dat")) return;
  GridDialogs& ask = dialogs();
  // Handed to each SayText call, so a stop request can be noticed while a cell is being read.
  const auto stop = [&ask] { return ask.ReadAloudStopRequested(); };
  // Reads row by row, from left to right.
  for (int row = range.rect.top; row <= range.rect.bottom; ++row)
    for (int column = range.rect.left; column <= range.rect.right; ++column) {
      const GridCell at = current_->MakeCellPos(column, row);
      // The cells hold UTF-8, while SayText takes CP932 bytes.
      SayText(platform::Utf8ToCp932(GetCellText(at.column, at.row, 0, 0, nullptr)), stop);
    }
}

void CGridWnd::OnKeyDown(int key, int repeat) {
  if (!current_) return;
  // The hook comes before everything else: when it returns false the key has no effect, not even
  // on the modifier bits.
  if (!OnKeyDownHook(key, repeat, 0)) return;
  switch (key) {
    case kKeyShift: modifier_bits_ |= kWindowShift; return;
    case kKeyControl:
      // Control only matters for adding ranges, so it is not recorded where extra ranges are not
      // allowed.
      if (current_->extra_ranges_allowed()) modifier_bits_ |= kWindowCtrl;
      return;
    case kKeyInsert: OnCommand(kCmdInsert); return;
    case kKeyDelete: OnCommand(kCmdClear); return;
    case kKeyF2:
      // Modifiers still noted from before would otherwise stay set while the editor takes the
      // keys.
      modifier_bits_ = 0;
      current_->ClearModifierBits();
      current_->BeginEdit(true, std::string(), true);
      return;
    case kKeyBackspace:
      // A character the editor starts with (WM_CHAR 8), not a key of its own.
      return;
    default:
      // A key the table does not use drops the selection.
      if (!current_->OnKey(key, modifier_bits_)) current_->ClearSelection();
  }
}

void CGridWnd::OnKeyUp(int key) {
  // Releasing either key clears both bits.
  if (key == kKeyShift || key == kKeyControl) modifier_bits_ = 0;
}

void CGridWnd::OnChar(const std::string& text, int character) {
  // With an editor open the typed characters are the editor's own.
  if (!current_ || current_->editor() != CGridSheet::kNoEditor) return;
  // Ctrl+C, Tab, line feed, Enter and Escape arrive as characters too and must not open an editor.
  // Backspace (8) is let through and starts one.
  if (character == 3 || character == 9 || character == 10 || character == 13 || character == 27)
    return;
  modifier_bits_ = 0;
  current_->ClearModifierBits();
  if (!OnCharHook(character, 1, 0)) return;
  current_->BeginEdit(false, text, false);
}

void CGridWnd::OnImeStartComposition() {
  if (!current_) return;
  current_->EndEdit(true);
  current_->DestroyEditors();
  modifier_bits_ = 0;
  current_->ClearModifierBits();
  // Opens the editor before the composed text arrives, starting it with the character a Backspace
  // would give.
  current_->BeginEdit(false, "\b", false);
}

void CGridWnd::OnRightButtonDown(int x, int y) {
  // No menu in the middle of a drag or while the timer runs.
  if (!current_ || timer_id_ != 0 || drag_kind_ != 0) return;
  current_->EndEdit(true);
  current_->DestroyEditors();
  // Over the tab strip the open editor is still closed, but no menu follows.
  if (!(style_ & kStyleNoStrips) && y < strip_.strip_height()) return;
  int pane = 0;
  GridCell cell;
  ui::Rect rect;
  const int hit = current_->HitTest(x, y, &pane, &cell, &rect);
  // A press inside the selection keeps it, so the chosen command applies to all of it. Elsewhere
  // the cell or line under the pointer becomes the selection first; a press that hits nothing
  // leaves things as they are and still opens the menu.
  if (hit != kHitNothing && !(hit == kHitCell && current_->IsCellSelected(cell.column, cell.row))) {
    current_->ClearSelection();
    if (hit == kHitCell) {
      if (current_->SetCurrentCell(pane, cell.column, cell.row, &rect))
        current_->ExtendSelectionTo(cell.column, cell.row);
    } else if (current_->selection_allowed()) {
      current_->SelectLine(hit, pane, cell.column, cell.row, true);
    }
  }
  std::vector<GridMenuItem> menu = GridContextMenu();
  UpdatePopupMenu(&menu);
  const int chosen = dialogs().TrackPopupMenu(menu, x, y);
  // Zero means the menu was closed without a choice.
  if (chosen != 0) OnCommand(chosen);
}

}  // namespace grid
