// Cell writes the table makes itself: choices, copy and paste of
// tab-separated text, range kinds and matching one cell for search.
#include <algorithm>
#include <string>

#include "grid/sheet/grid_sheet.h"
#include "grid/sheet/grid_text_match.h"
#include "platform/clipboard.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace grid {
namespace {

// PasteTarget hands these ids back through its message argument; PasteFromClipboard shows them,
// while GetPasteRect drops them.
constexpr int kMessageNotRectangle = 10012;
constexpr int kMessageBlockMismatch = 10005;

}  // namespace

// Opens a group of writes. The marker travels through PutCellText, the call that also carries the
// cells, with no cell or text of its own. The kind is or-ed in beside the marker bit, so
// BeginAction(0x100) sends 0x10100; a kind must stay below 0x10000. EndAction closes the group.
void CGridSheet::BeginAction(int kind) const {
  PutCellText(0x10000 | kind, 0, 0, 0, 0, std::string(), -1, 0, 1);
}

void CGridSheet::EndAction() const { PutCellText(0x20000, 0, 0, 0, 0, std::string(), -1, 0, 1); }

// Asks for the choices of the cell's current part and walks the newline-separated list to entry n,
// counted from 0. With choices A, B and C, n = 1 gives B; a negative n or one past the end gives
// an empty string.
std::string CGridSheet::GetChoiceText(int column, int row, int n) const {
  std::string choices;
  const GridCell cell = MakeCellPos(column, row);
  const CellPart part = MakePartPos();
  GetCellText(cell.column, cell.row, part.part, part.sub_part, &choices);
  std::size_t start = 0;
  for (int i = 0; n >= 0; ++i) {
    const std::size_t end = choices.find('\n', start);
    if (i == n) return choices.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

// The reverse of GetChoiceText, so both must split the list alike. Matching is exact and by bytes,
// the first of two equal choices wins, and -1 means no match. An empty list counts as one empty
// choice, which an empty text matches at 0.
int CGridSheet::FindChoiceIndex(const std::string& text, const std::string& choices) {
  std::size_t start = 0;
  for (int i = 0;; ++i) {
    const std::size_t end = choices.find('\n', start);
    const std::size_t length = end == std::string::npos ? std::string::npos : end - start;
    if (choices.compare(start, length, text) == 0 &&
        (end != std::string::npos || choices.size() - start == text.size()))
      return i;
    if (end == std::string::npos) return -1;
    start = end + 1;
  }
}

// Answers column_count_ + 1 when no visible column is left, so callers must test the result before
// using it as a column.
int CGridSheet::NextVisibleColumn(int column) const {
  column = std::max(column, 1);
  while (column <= column_count_ && !IsColumnVisible(column)) ++column;
  return column;
}

int CGridSheet::VisibleColumnsBetween(int left, int right) const {
  int count = 0;
  for (int c = left; c <= right; ++c) count += IsColumnVisible(c) ? 1 : 0;
  return count;
}

// The corners may come in any order. Hidden columns are left out, which mirrors PasteLines: it
// skips them too. The answer is CP932 bytes, not the UTF-8 of the cells.
std::string CGridSheet::CopyText(int left, int top, int right, int bottom) const {
  const ui::Rect r = NormalizeRect({left, top, right, bottom});
  std::string text;
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int column = r.left; column <= r.right; ++column) {
      if (!IsColumnVisible(column)) continue;
      const GridCell cell = MakeCellPos(column, row);
      text += platform::Utf8ToCp932(GetCellText(cell.column, cell.row, 0, 0, nullptr));
      if (column != r.right) text += '\t';
    }
    text += "\r\n";
  }
  return text;
}

int CGridSheet::CopyToClipboard(int left, int top, int right, int bottom) const {
  platform::WriteClipboardText(CopyText(left, top, right, bottom));
  return 1;
}

bool CGridSheet::ReadClipboardBlock(std::string* cp932, int* lines, int* cells) const {
  if (!platform::ReadClipboardText(cp932) || cp932->empty()) return false;
  // With the last line closed, the count of newlines is the count of lines. It is then at least 1,
  // as PasteTarget needs for its remainder.
  if (cp932->back() != '\n') *cp932 += "\r\n";
  *lines = 0;
  *cells = 1;
  int tabs = 0;
  // Scanning bytes works here because the second byte of a CP932 pair is never below 0x40, so it
  // can't pass for a tab or newline. The widest line sets the width: lines of 2 and 4 cells give
  // 4.
  for (const char c : *cp932) {
    if (c == '\t') {
      ++tabs;
    } else if (c == '\n') {
      ++*lines;
      *cells = std::max(*cells, tabs + 1);
      tabs = 0;
    }
  }
  return true;
}

// Decides where a block goes without writing anything. With no selection, or one of a single cell,
// the block keeps its own size from the current cell on. A larger selection is filled with copies
// and must be a whole multiple of the block both ways.
bool CGridSheet::PasteTarget(int lines, int cells, ui::Rect* target, int* message) const {
  *message = 0;
  if (!extra_ranges_.empty() && !IsSelectionRectangular()) {
    *message = kMessageNotRectangle;
    return false;
  }
  const ui::Rect selection = GetSelectionRect();
  const bool single = selection_.kind == kRangeNone ||
                      (selection.left == selection.right && selection.top == selection.bottom);
  if (single) {
    *target = {current_.column, current_.row, current_.column + cells - 1,
               current_.row + lines - 1};
    return true;
  }
  // Hidden columns don't count, since PasteLines puts nothing in them. A block of 2 lines by 3
  // cells fits 4 rows by 6 visible columns as four copies (6 % 3 and 4 % 2 are 0); 5 visible
  // columns are refused.
  const int columns = VisibleColumnsBetween(selection.left, selection.right);
  const int rows = selection.bottom - selection.top + 1;
  if (columns % cells != 0 || rows % lines != 0) {
    *message = kMessageBlockMismatch;
    return false;
  }
  *target = selection;
  return true;
}

// A dry run of PasteFromClipboard: the same checks, but no message and no write. The rectangle
// stays empty when it answers 0.
int CGridSheet::GetPasteRect(ui::Rect* rect) const {
  *rect = {};
  std::string text;
  int lines = 0, cells = 0, message = 0;
  if (!ReadClipboardBlock(&text, &lines, &cells)) return 0;
  ui::Rect target;
  if (!PasteTarget(lines, cells, &target, &message)) return 0;
  *rect = target;
  return 1;
}

int CGridSheet::PasteFromClipboard(bool record_undo) {
  std::string text;
  int lines = 0, cells = 0, message = 0;
  if (!ReadClipboardBlock(&text, &lines, &cells)) return 0;
  ui::Rect target;
  if (!PasteTarget(lines, cells, &target, &message)) {
    platform::ShowMessage(message);
    return 0;
  }
  const ui::Rect selection = GetSelectionRect();
  const bool single = selection_.kind == kRangeNone ||
                      (selection.left == selection.right && selection.top == selection.bottom);
  // The action opens after the last refusal above, so a rejected paste can't leave a group without
  // its end.
  if (record_undo) BeginAction(0x100);
  if (single) {
    PasteLines(text, current_.column, current_.row);
  } else {
    // Lays copies side by side, then moves down by the block's height. The next copy starts at the
    // first visible column after the last one used: for 2 cells over columns 2 to 6 with 4 hidden,
    // the copies take 2-3 and 5-6. The max with column makes the loop advance even if nothing
    // landed.
    for (int row = target.top; row <= target.bottom; row += lines) {
      int column = NextVisibleColumn(target.left);
      while (column <= target.right) {
        const int last = PasteLines(text, column, row);
        column = NextVisibleColumn(std::max(last, column) + 1);
      }
    }
  }
  if (record_undo) EndAction();
  if (!extra_ranges_.empty()) {
    for (const ui::Rect& rect : pane_selection_) Invalidate(rect);
  } else {
    for (int pane = 0; pane < 4; ++pane)
      Invalidate(GetRangeRect(pane, target.left, target.top, target.right, target.bottom));
  }
  UpdateWindow();
  return 1;
}

// Takes CP932 text, and leaves both the undo group and the redraw to the caller.
int CGridSheet::PasteRows(const std::string& cp932, int column, int row) {
  PasteLines(cp932, column, row);
  return 1;
}

// Writes each line of the block from (column, row) down; answers the last
// column a cell of the block landed on.
int CGridSheet::PasteLines(const std::string& cp932, int column, int row) {
  int last_column = column;
  std::size_t start = 0;
  for (int r = row; start < cp932.size(); ++r) {
    std::size_t end = cp932.find('\n', start);
    if (end == std::string::npos) end = cp932.size();
    std::string line = cp932.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The added tab ends the last cell like the others, so the find below can't fail while pos is
    // inside the line. An empty line still yields one empty cell, which clears its target.
    line += '\t';
    start = end + 1;
    std::size_t pos = 0;
    for (int c = column; pos < line.size(); ++c) {
      if (c > column_count_) break;  // what lies beyond the last column has nowhere to go
      // Skipped before a cell is taken from the line, so the text moves on to the next visible
      // column and isn't lost.
      if (!IsColumnVisible(c)) continue;
      const std::size_t tab = line.find('\t', pos);
      const std::string cell = line.substr(pos, tab - pos);
      pos = tab + 1;
      // Noted before the test for disabled cells and rows past the end: such cells are dropped but
      // keep their place, and the next copy must start after them.
      last_column = std::max(last_column, c);
      if (r > LastRow() || !IsCellEnabled(c, SubRowOfRow(r))) continue;
      PutCellText(0x10, c, r, 0, 0, platform::Cp932ToUtf8(cell), -1, 0, 1);
    }
  }
  return last_column;
}

// Puts the corners in order, then widens the kind when the range reaches both edges. In a table of
// 5 columns and 100 rows, columns 1-5 of rows 3-4 become kRangeRows. Ranges of another kind stay
// untouched.
void CGridSheet::ClassifyRange(CGridRange* range, int columns, int rows) {
  if (range == nullptr || range->kind != kRangeCells) return;
  range->rect = NormalizeRect(range->rect);
  const ui::Rect& r = range->rect;
  const bool all_columns = r.left == 1 && r.right == columns;
  const bool all_rows = r.top == 1 && r.bottom == rows;
  if (all_columns && all_rows)
    range->kind = kRangeAll;
  else if (all_columns)
    range->kind = kRangeRows;
  else if (all_rows)
    range->kind = kRangeColumns;
}

bool CGridSheet::FindInCell(const std::string& search, int column, int row, int part,
                            int sub_part, bool whole_cell, bool match_case) {
  const GridCell data = MakeCellPos(column, row);
  const std::string text = GetCellText(data.column, data.row, part, sub_part, nullptr);
  if (!GridTextMatches(text, search, whole_cell, match_case)) return false;
  const bool same_part = !second_frame_ || part_ == CellPart{part, sub_part};
  // The cell already current is no hit, or a repeated search would stay on it. With a second
  // frame, another part of the same cell still counts.
  if (current_ == GridCell{column, row} && same_part) return false;
  const int pane = active_pane_;
  ui::Rect rect;
  const bool shown = GetCellRect(pane, column, row, &rect);
  // The part's own rectangle is asked of the owner when the cell becomes
  // current; a cell off screen gets its rectangles when the pane scrolls.
  if (second_frame_) part_ = {part, sub_part};
  SetCurrentCell(pane, column, row, shown ? &rect : nullptr);
  if (!IsPaneEmpty(pane) && !IsCurrentCellVisible()) ScrollToCurrentCell();
  return true;
}

}  // namespace grid
