// The keyboard: moves of the current cell and its part, page keys, and the
// keyboard extension of the selection.
#include <algorithm>

#include "grid/sheet/grid_sheet.h"

namespace grid {

// A row of 0 stands for the current row. A zero-width column does not qualify, so key moves step
// over hidden columns. With disabled_enterable_ set, a shown column qualifies without its enabled
// state being asked.
bool CGridSheet::CellQualifiesColumn(int column, int row) const {
  if (ColumnWidth(column) == 0 || column < 1 || column > column_count_) return false;
  return disabled_enterable_ || IsCellEnabled(column, SubRowOfRow(row ? row : current_.row));
}

// Neither the column's width nor the row's range is tested here, so callers must keep the row
// within the table. A column of 0 stands for the current column.
bool CGridSheet::CellQualifiesRow(int column, int row) const {
  return disabled_enterable_ || IsCellEnabled(column ? column : current_.column, SubRowOfRow(row));
}

// Returns 0 when nothing in the row qualifies. Callers use that as false and go on to another row,
// so column numbers must keep starting at 1.
int CGridSheet::FirstQualifyingColumn(int row) const {
  for (int c = 1; c <= column_count_; ++c)
    if (CellQualifiesColumn(c, row)) return c;
  return 0;
}

int CGridSheet::LastQualifyingColumn(int row) const {
  for (int c = column_count_; c >= 1; --c)
    if (CellQualifiesColumn(c, row)) return c;
  return 0;
}

// Used when a cell is entered from behind, so that a backward walk meets its parts in reverse
// order. Without the second frame a cell counts as having one part.
int CGridSheet::LastPart(int column, int row) const {
  if (!second_frame_) return 1;
  return GetCellPartCount(column, MakeCellPos(column, row).row);
}

// Looks for the next stop in one direction without changing any state. On false, neither output is
// written. The part steps start from part_, which belongs to the current cell, so a caller that
// passes part_out should pass the current column and row too. With a null part_out, parts are
// skipped and the search goes from cell to cell.
bool CGridSheet::FindNextCell(int key, int column, int row, GridCell* found, int* part_out) const {
  column = column ? column : current_.column;
  row = row ? row : current_.row;
  switch (key) {
    case kKeyLeft:
      if (second_frame_ && part_out && part_.part > 1) {
        *found = {column, row};
        *part_out = part_.part - 1;
        return true;
      }
      // A neighbour found here reports part 1 even though it is entered from the right. MoveByKey
      // replaces that with the last part.
      for (int c = column - 1; c >= 1; --c) {
        if (CellQualifiesColumn(c, row)) {
          *found = {c, row};
          if (part_out) *part_out = 1;
          return true;
        }
      }
      return false;
    case kKeyUp:
      for (int r = row - 1; r >= 1; --r) {
        if (CellQualifiesRow(column, r)) {
          *found = {column, r};
          if (part_out) *part_out = 1;
          return true;
        }
      }
      return false;
    case kKeyRight:
      if (second_frame_ && CanCallOwner() && part_out &&
          part_.part < GetCellPartCount(column, MakeCellPos(column, row).row)) {
        *found = {column, row};
        *part_out = part_.part + 1;
        return true;
      }
      // The search stays within the row. Going on to the next row is left to MoveByKey and its
      // wrap flag.
      for (int c = column + 1; c <= column_count_; ++c) {
        if (CellQualifiesColumn(c, row)) {
          *found = {c, row};
          if (part_out) *part_out = 1;
          return true;
        }
      }
      return false;
    case kKeyDown:
      for (int r = row + 1; r <= LastRow(); ++r) {
        if (CellQualifiesRow(column, r)) {
          *found = {column, r};
          if (part_out) *part_out = 1;
          return true;
        }
      }
      return false;
    default:
      return false;
  }
}

// Clearing comes first so that the new range starts at the current cell rather than stretching the
// old one to it.
void CGridSheet::StartCellSelection() {
  ClearSelection();
  ExtendSelectionTo(current_.column, current_.row);
}

// Compares current_, already moved, with the cell it left, and tells whether scrolling by one line
// is enough. It must therefore run after current_ is assigned and before the pane scrolls.
bool CGridSheet::IsAtPaneEdge(int key, const GridCell& old_cell) const {
  const int p = active_pane_;
  switch (key) {
    case kKeyLeft:
      return current_.row == old_cell.row && old_cell.column == first_[p].column &&
             current_.column < old_cell.column;
    case kKeyUp:
      return current_.column == old_cell.column && current_.row == old_cell.row - 1 &&
             old_cell.row == first_[p].row;
    // The pane's last row is not compared here. MoveByKey asks only after finding the new cell out
    // of view, and a single step down that ends out of view calls for one line of scrolling.
    case kKeyDown:
      return current_.column == old_cell.column && current_.row == old_cell.row + 1;
    default:
      return false;
  }
}

// Works in two stages: the switch picks a target cell and part in next and part, then the tail
// stores them, scrolls if needed and repaints. Cases that find no target leave next at the current
// cell, so the tail sees no move.
void CGridSheet::MoveByKey(int key, int flags) {
  typed_choice_.clear();
  ClearSelection();
  const GridCell old_cell = current_;
  const CellPart old_part = part_;
  // A copy is needed because RecalcCurrentCellRects overwrites current_rects_, and the old frame
  // has to be repainted after the move.
  const std::array<ui::Rect, 4> old_rects = current_rects_;
  const int last_row = LastRow();
  const bool ctrl = flags & kModCtrl, shift = flags & kModShift, wrap = flags & kModWrap;
  GridCell next = current_;
  int part = part_.part;
  const int row = current_.row, column = current_.column;

  switch (key) {
    case kKeyEnter:
      if (ctrl && shift) {
        // Ctrl+Shift goes to the nearest earlier row with a qualifying cell. Other Enter moves
        // take the nearest later one. Both land on the row's first qualifying column.
        for (int r = row - 1; r >= 1; --r)
          if (const int c = FirstQualifyingColumn(r)) { next = {c, r}; part = 1; break; }
      } else if (row < last_row) {
        for (int r = row + 1; r <= last_row; ++r)
          if (const int c = FirstQualifyingColumn(r)) { next = {c, r}; part = 1; break; }
      }
      break;
    case kKeyLeft: {
      GridCell found;
      int found_part = 1;
      if (ctrl) {
        const int c = FirstQualifyingColumn(row);
        // The test for c < column keeps Ctrl+Left from moving right when the current cell itself
        // does not qualify and the first one that does lies further on.
        if (c && c < column) { next = {c, row}; part = 1; }
      } else if (FindNextCell(kKeyLeft, column, row, &found, &found_part)) {
        next = found;
        // A changed column means a new cell was entered from its right side, so its last part is
        // taken. Otherwise the move was between parts of the same cell.
        part = found.column != column ? LastPart(found.column, row) : found_part;
      } else if (wrap) {
        for (int r = row - 1; r >= 1; --r) {
          if (const int c = LastQualifyingColumn(r)) {
            next = {c, r};
            part = LastPart(c, r);
            break;
          }
        }
      }
      break;
    }
    case kKeyUp:
      // From the top row the move continues at the bottom of the nearest qualifying column to the
      // left. With three columns, Up from column 3, row 1 goes to column 2 in the last row, if
      // that cell qualifies. When Enter moves right there is no such jump.
      if (row == 1) {
        if (!enter_moves_right_) {
          for (int c = column - 1; c >= 1; --c)
            if (CellQualifiesColumn(c, last_row)) { next = {c, last_row}; break; }
        }
      } else if (ctrl) {
        for (int r = 1; r < row; ++r)
          if (CellQualifiesRow(column, r)) { next = {column, r}; break; }
      } else {
        GridCell found;
        if (FindNextCell(kKeyUp, column, row, &found, nullptr)) next = found;
      }
      // With the wrap flag, Up is a backward walk as made by Shift+Enter, so it enters the last
      // part. A plain Up enters part 1. If no cell was found, the part stays as it was.
      if (second_frame_ && !(next == current_)) part = wrap ? LastPart(next.column, next.row) : 1;
      break;
    case kKeyRight: {
      GridCell found;
      int found_part = 1;
      if (ctrl) {
        const int c = LastQualifyingColumn(row);
        if (c > column) { next = {c, row}; part = 1; }
      } else if (FindNextCell(kKeyRight, column, row, &found, &found_part)) {
        next = found;
        part = found_part;
      } else if (wrap && row < last_row) {
        for (int r = row + 1; r <= last_row; ++r)
          if (const int c = FirstQualifyingColumn(r)) { next = {c, r}; part = 1; break; }
      }
      break;
    }
    case kKeyDown: {
      GridCell found;
      // This is also false when rows remain below but none of them qualifies, so such a column is
      // left for the next one just as at its bottom.
      const bool below = row < last_row && FindNextCell(kKeyDown, column, row, &found, nullptr);
      if (!below) {
        if (!enter_moves_right_) {
          for (int c = column + 1; c <= column_count_; ++c)
            if (CellQualifiesColumn(c, 1)) { next = {c, 1}; part = 1; break; }
        }
      } else if (ctrl) {
        for (int r = row_count_; r > row; --r)
          if (CellQualifiesRow(column, r)) { next = {column, r}; break; }
      } else {
        next = found;
      }
      if (second_frame_ && !(next == current_)) part = 1;
      break;
    }
    default:
      break;
  }

  // A step between parts of one cell counts as a move as well, because the part's frame must be
  // redrawn.
  const bool moved = !(next == old_cell) || part != old_part.part;
  current_ = next;
  part_.part = part;
  RecalcCurrentCellRects();
  // Visible here means wholly visible. When the cell is not, only the old rectangles are
  // invalidated, as the scrolling calls invalidate the panes they shift.
  if (IsCurrentCellVisible()) {
    if (!moved) return;
    for (const ui::Rect& rect : old_rects) Invalidate(rect);
    for (const ui::Rect& rect : current_rects_) Invalidate(rect);
    ValidateScrollBarStrips();
  } else {
    for (const ui::Rect& rect : old_rects) Invalidate(rect);
    if (IsAtPaneEdge(key, old_cell)) {
      const bool vertical = key == kKeyUp || key == kKeyDown;
      ScrollLine(key == kKeyDown ? 1 : 0,
                 vertical ? VerticalBarOf(active_pane_) : HorizontalBarOf(active_pane_));
    } else if (moved) {
      ScrollToCurrentCell();
    }
  }
  // The selection was cleared at the start, so this makes a new one at the cell reached.
  ExtendSelectionTo(current_.column, current_.row);
  UpdateStatusText();
}

// The bottom field is the moving corner and may end up above top, which is why a normalized copy
// is kept beside it. A delta of 0 means the table's edge. With bottom at 12 and a delta of -20,
// the sum -8 is raised to 1.
void CGridSheet::ExtendSelectionByPage(int key, int delta) {
  if (selection_.kind == kRangeNone) StartCellSelection();
  ui::Rect& r = selection_.rect;
  if (key == kKeyPageUp) r.bottom = delta ? std::max(r.bottom + delta, 1) : 1;
  else if (key == kKeyPageDown) r.bottom = delta ? std::min(r.bottom + delta, row_count_) : row_count_;
  normalized_selection_ = NormalizeRect(r);
  InvalidateSelection();
}

void CGridSheet::OnPageKey(int key, int flags) {
  typed_choice_.clear();
  const std::array<ui::Rect, 4> old_rects = current_rects_;
  const int p = active_pane_;
  const bool ctrl = flags & kModCtrl, shift = flags & kModShift;
  const int bar = VerticalBarOf(p);
  // Searches downward from the target for a row that can be entered, for Page Up too. If there is
  // none, the current row stays. The upper bound is at least 1 because std::clamp needs ordered
  // bounds even for an empty table.
  const auto land_on_row = [this](int target) {
    target = std::clamp(target, 1, std::max(LastRow(), 1));
    for (int r = target; r <= LastRow(); ++r) {
      if (CellQualifiesRow(current_.column, r)) {
        current_.row = r;
        return;
      }
    }
  };
  switch (key) {
    case kKeyPageUp:
    case kKeyPageDown: {
      if (ctrl && !shift) return;
      // The last row may be partly cut, so the difference equals the number of whole rows when the
      // pane is full. With rows 1 to 11 in view it is 10.
      const int rows = last_[p].row - first_[p].row;
      const int old_first = first_[p].row;
      if (key == kKeyPageUp) {
        if (old_first < rows) return;
        ScrollPage(2, bar);
      } else {
        if (last_[p].row >= LastRow()) return;
        ScrollPage(3, bar);
      }
      // Taken from the real scroll rather than from rows, since ScrollPage stops at the table's
      // ends. If the first row goes from 1 to 11, a current row of 3 becomes 13 and keeps its
      // place in the pane.
      const int moved = first_[p].row - old_first;
      // Ctrl+Shift scrolls the view and leaves the current cell and the selection where they are.
      if (ctrl && shift) break;
      if (shift) {
        ExtendSelectionByPage(key, key == kKeyPageUp ? -rows : rows);
        break;
      }
      if (moved != 0) {
        ClearSelection();
        land_on_row(current_.row + moved);
        part_ = {1, part_.sub_part};
        RecalcCurrentCellRects();
        ExtendSelectionTo(current_.column, current_.row);
      }
      break;
    }
    case kKeyEnd:
    case kKeyHome: {
      if (shift) return;
      GridCell target = current_;
      if (!ctrl) {
        const int c = key == kKeyEnd ? LastQualifyingColumn(current_.row)
                                     : FirstQualifyingColumn(current_.row);
        // Home in the first qualifying column ends here. End goes on even in an unchanged column,
        // because the part may still move to the cell's last one.
        if (c == 0 || (key == kKeyHome && c == current_.column)) return;
        target.column = c;
      } else if (key == kKeyEnd) {
        bool found = false;
        for (int r = row_count_; r >= 1 && !found; --r)
          if (const int c = LastQualifyingColumn(r)) { target = {c, r}; found = true; }
        if (!found) return;
      } else {
        bool found = false;
        for (int r = 1; r <= LastRow() && !found; ++r)
          if (const int c = FirstQualifyingColumn(r)) { target = {c, r}; found = true; }
        if (!found) return;
      }
      current_ = target;
      part_.part = key == kKeyEnd ? LastPart(target.column, target.row) : 1;
      RecalcCurrentCellRects();
      if (!IsCurrentCellVisible()) ScrollToCurrentCell();
      StartCellSelection();
      break;
    }
    default:
      return;
  }
  for (const ui::Rect& rect : old_rects) Invalidate(rect);
  for (const ui::Rect& rect : current_rects_) Invalidate(rect);
  ValidateScrollBarStrips();
  UpdateStatusText();
}

// Moves the free corner of the selection, held in right and bottom, while left and top stay fixed.
// Row ranges ignore horizontal keys and column ranges ignore vertical ones.
void CGridSheet::ExtendByKey(int key) {
  if (selection_.kind == kRangeNone) StartCellSelection();
  const bool horizontal = key == kKeyLeft || key == kKeyRight;
  const bool vertical = key == kKeyUp || key == kKeyDown;
  if (horizontal && selection_.kind != kRangeCells && selection_.kind != kRangeColumns) return;
  if (vertical && selection_.kind != kRangeCells && selection_.kind != kRangeRows) return;
  if (!horizontal && !vertical) return;
  ui::Rect& r = selection_.rect;
  const ui::Rect& saved = saved_selection_;
  // From the anchor block itself the moving corner is the edge on the
  // key's side.
  if (NormalizeRect(r) == saved) {
    // Swapping the edges makes the far side the fixed one. For a block over columns 2 to 4, Left
    // sets left to 4 and right to 2. The step then brings right to 1, and the selection covers 1
    // to 4.
    if (key == kKeyLeft && saved.right > saved.left) { r.left = saved.right; r.right = saved.left; }
    if (key == kKeyRight && saved.right > saved.left) { r.left = saved.left; r.right = saved.right; }
    if (key == kKeyUp && saved.bottom > saved.top) { r.top = saved.bottom; r.bottom = saved.top; }
    if (key == kKeyDown && saved.bottom > saved.top) { r.top = saved.top; r.bottom = saved.bottom; }
  }
  const int p = active_pane_;
  if (horizontal) {
    GridCell found;
    if (!FindNextCell(key, r.right, current_.row, &found, nullptr)) return;
    // The moving edge may not stop strictly inside the anchor block, so the block stays covered.
    // It may stop on the block's edge, which makes the selection equal to the block and allows a
    // turn to the other side.
    if (found.column > saved.left && found.column < saved.right) return;
    r.right = found.column;
    if (found.column < first_[p].column) {
      ScrollLine(0, HorizontalBarOf(p));
    } else if (found.column > last_[p].column ||
               (found.column == last_[p].column && used_[p].right > panes_[p].right)) {
      // The count is fixed before the loop because every ScrollLine call changes first_ and last_.
      // One wide column can need several narrow ones to be scrolled away.
      const int count = ColumnsToScroll(kBeyondRight, p);
      for (int i = 0; i < count; ++i) ScrollLine(1, HorizontalBarOf(p));
    }
  } else {
    // In whole-record mode the edge moves by the number of visible sub-rows. With 3 of them, row 4
    // goes to 7.
    const int step = whole_record_ ? visible_sub_rows_ : 1;
    int row = r.bottom;
    if (key == kKeyUp) {
      if (row <= 1) return;
      row = std::max(row - step, 1);
    } else {
      if (row >= row_count_) return;
      row = std::min(row + step, row_count_);
    }
    if (row > saved.top && row < saved.bottom) return;
    r.bottom = row;
    if (cell_height_ > 0 && !IsPaneEmpty(p)) {
      // Counts whole rows only. With first row 5, height 105 and cell height 20 it gives 9, so
      // reaching row 11 scrolls down two lines.
      const int last_full = first_[p].row + panes_[p].height() / cell_height_ - 1;
      for (int i = row; i < first_[p].row; ++i) ScrollLine(0, VerticalBarOf(p));
      for (int i = last_full; i < row; ++i) ScrollLine(1, VerticalBarOf(p));
    }
  }
  normalized_selection_ = NormalizeRect(r);
  InvalidateSelection();
}

void CGridSheet::ExtendToEdge(int key, int flags) {
  // The corner opposite the current cell must be read before StartCellSelection drops the range.
  // With the current cell at column 3, row 5 and a selection over columns 3 to 6, rows 2 to 5, it
  // is column 6, row 2. Keys that stretch one axis take the other from it.
  GridCell far = current_;
  if (selection_.kind != kRangeNone) {
    const ui::Rect r = NormalizeRect(selection_.rect);
    far.column = r.left == current_.column ? r.right : r.left;
    far.row = r.top == current_.row ? r.bottom : r.top;
  }
  StartCellSelection();
  const bool ctrl = flags & kModCtrl;
  ui::Rect& r = selection_.rect;
  switch (key) {
    case kKeyEnd:
      if (ctrl) { r.right = column_count_; r.bottom = row_count_; }
      else { r.right = column_count_; r.bottom = far.row; }
      break;
    case kKeyHome:
      if (ctrl) { r.right = 1; r.bottom = 1; }
      else { r.right = 1; r.bottom = far.row; }
      break;
    case kKeyDown: r.right = far.column; r.bottom = row_count_; break;
    case kKeyLeft: r.right = 1; r.bottom = far.row; break;
    case kKeyUp: r.right = far.column; r.bottom = 1; break;
    case kKeyRight: r.right = column_count_; r.bottom = far.row; break;
    default: break;
  }
  normalized_selection_ = NormalizeRect(r);
  InvalidateSelection();
}

// Turns a key and its modifiers into moves or selection changes. True means the key was used up,
// which also holds where the state does not allow the action.
bool CGridSheet::OnKey(int key, int flags) {
  // Without extra ranges Ctrl is dropped at once, so Ctrl with an arrow acts as the plain arrow
  // and Ctrl+Shift as Shift alone.
  if (!extra_ranges_allowed_) flags &= ~kModCtrl;
  const int mods = flags & (kModCtrl | kModShift);
  switch (key) {
    case kKeyTab:
      if (enter_moves_right_) MoveByKey(mods == kModShift ? kKeyUp : kKeyDown, 0);
      else MoveByKey(mods == 0 ? kKeyRight : (mods == kModShift ? kKeyLeft : kKeyTab), mods | kModWrap);
      return true;
    case kKeyEnter:
      if (enter_moves_right_) {
        MoveByKey(mods == 0 ? kKeyRight : (mods == kModShift ? kKeyLeft : kKeyEnter), mods | kModWrap);
      } else {
        const GridCell at = MakeCellPos(current_.column, current_.row);
        int k = kKeyEnter;
        // Enter walks through the remaining parts of a cell before going down, and Shift+Enter
        // does the same backward before going up. With Ctrl held, kKeyEnter itself is passed and
        // MoveByKey changes rows.
        if (mods == 0) k = part_.part < GetCellPartCount(at.column, at.row) ? kKeyRight : kKeyDown;
        else if (mods == kModShift) k = part_.part > 1 ? kKeyLeft : kKeyUp;
        MoveByKey(k, mods | kModWrap);
      }
      return true;
    case kKeyPageUp:
    case kKeyPageDown:
      // Ctrl with a page key is consumed without any effect.
      if (mods != kModCtrl) OnPageKey(key, mods);
      return true;
    case kKeyEnd:
    case kKeyHome:
      if (mods == 0 || mods == kModCtrl) OnPageKey(key, mods);
      else if (selection_allowed_) ExtendToEdge(key, mods);
      return true;
    case kKeyLeft:
    case kKeyUp:
    case kKeyRight:
    case kKeyDown:
      if (mods == 0 || mods == kModCtrl) MoveByKey(key, mods);
      else if (!selection_allowed_) return true;
      else if (mods == kModShift) ExtendByKey(key);
      else ExtendToEdge(key, mods);
      return true;
    case kKeyF7:
      SwitchPane(true);
      return true;
    case kKeyF8:
      if (selection_allowed_) {
        ClearSelection();
        ExtendLineSelection(kRangeRows, 1, current_.row);
      }
      return true;
    case kKeyF9:
      if (selection_allowed_) {
        ClearSelection();
        ExtendLineSelection(kRangeColumns, current_.column, current_.column);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace grid
