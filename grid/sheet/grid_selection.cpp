// The current cell and its part, the selection with its extra ranges, hit
// tests and drag tracking.
#include <algorithm>

#include "grid/sheet/grid_sheet.h"

namespace grid {
namespace {

// Cell rectangles include their right and bottom cells.
ui::Rect UniteCells(const ui::Rect& a, const ui::Rect& b, bool a_empty) {
  if (a_empty) return b;
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool Incomplete(const ui::Rect& r) { return r.left == 0 || r.top == 0 || r.right == 0 || r.bottom == 0; }

}  // namespace

// ---- Current cell ----

void CGridSheet::RecalcPartRect() {
  part_rect_ = current_rects_[active_pane_];
  if (second_frame_ && !part_rect_.IsEmpty()) {
    const GridCell at = MakeCellPos(current_.column, current_.row);
    GetCellPartRect(at.column, at.row, part_.part, part_.sub_part, &part_rect_);
  }
}

void CGridSheet::RecalcCurrentCellRects() {
  for (int p = 0; p < 4; ++p) GetCellRect(p, current_.column, current_.row, &current_rects_[p]);
  RecalcPartRect();
}

void CGridSheet::KeepCurrentCellInTable() {
  current_.column = std::clamp(current_.column, 1, std::max(column_count_, 1));
  current_.row = std::clamp(current_.row, 1, std::max(LastRow(), 1));
}

int CGridSheet::SetCurrentCell(int pane, int column, int row, const ui::Rect* cell_rect) {
  typed_choice_.clear();
  if (column < 1 || column > column_count_ || row < 1 || row > LastRow()) return 0;
  if (!disabled_enterable_ && !IsCellEnabled(column, SubRowOfRow(row))) return 0;
  active_pane_ = pane & 3;
  for (const ui::Rect& rect : current_rects_) Invalidate(rect);
  current_ = {column, row};
  ShowPaneName();
  RecalcCurrentCellRects();
  if (cell_rect) current_rects_[active_pane_] = *cell_rect;
  RecalcPartRect();
  for (const ui::Rect& rect : current_rects_) Invalidate(rect);
  UpdateStatusText();
  return 1;
}

void CGridSheet::MoveCurrentCell(int column, int row, bool whole_row, bool update_now) {
  typed_choice_.clear();
  ClearSelection();
  const std::array<ui::Rect, 4> old_rects = current_rects_;
  current_ = {column, row};
  KeepCurrentCellInTable();
  if (IsCurrentCellVisible()) {
    RecalcCurrentCellRects();
    for (const ui::Rect& rect : old_rects) Invalidate(rect);
    for (const ui::Rect& rect : current_rects_) Invalidate(rect);
  } else {
    for (const ui::Rect& rect : old_rects) Invalidate(rect);
    ScrollToCurrentCell();
  }
  ExtendSelectionTo(current_.column, current_.row);
  if (whole_row) {
    ExtendSelectionTo(1, current_.row);
    ExtendSelectionTo(column_count_, current_.row);
  }
  UpdateStatusText();
  if (update_now) UpdateWindow();
}

bool CGridSheet::PtInCurrentCell(int x, int y) const {
  return current_rects_[active_pane_].Contains(x, y);
}

void CGridSheet::InvalidateCurrentCell() {
  for (const ui::Rect& rect : current_rects_) Invalidate(rect);
  UpdateWindow();
}

// ---- Selection ----

ui::Rect CGridSheet::NormalizeRect(const ui::Rect& r) {
  return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
          std::max(r.top, r.bottom)};
}

void CGridSheet::RecalcSelectionRects() {
  for (int p = 0; p < 4; ++p) {
    pane_selection_[p] = {};
    if (selection_.kind != kRangeNone)
      pane_selection_[p] = GetRangeRect(p, normalized_selection_.left, normalized_selection_.top,
                                        normalized_selection_.right, normalized_selection_.bottom);
    for (const CGridRange& range : extra_ranges_) {
      const ui::Rect r = NormalizeRect(range.rect);
      AddToPaneSelectionRect(p, GetRangeRect(p, r.left, r.top, r.right, r.bottom));
    }
  }
}

void CGridSheet::AddToPaneSelectionRect(int pane, const ui::Rect& rect) {
  pane &= 3;
  pane_selection_[pane] = ui::Intersect(ui::Unite(pane_selection_[pane], rect), panes_[pane]);
}

void CGridSheet::InvalidateSelection() {
  for (int p = 0; p < 4; ++p) {
    const ui::Rect old = pane_selection_[p];
    ui::Rect now;
    if (selection_.kind != kRangeNone)
      now = GetRangeRect(p, normalized_selection_.left, normalized_selection_.top,
                         normalized_selection_.right, normalized_selection_.bottom);
    Invalidate(old);
    Invalidate(now);
    // Without extra ranges what both rectangles share keeps its look.
    if (extra_ranges_.empty()) Validate(ui::Intersect(old, now));
    pane_selection_[p] = now;
  }
  UpdateWindow();
}

void CGridSheet::ClearSelection() {
  selection_ = CGridRange();
  normalized_selection_ = {};
  for (ui::Rect& rect : pane_selection_) {
    Invalidate(rect);
    rect = {};
  }
  extra_ranges_.clear();
  saved_selection_ = {};
  whole_record_ = false;
}

int CGridSheet::PushSelection() {
  if (selection_.kind == kRangeNone || !extra_ranges_allowed_) return 0;
  extra_ranges_.push_back(selection_);
  selection_ = CGridRange();
  normalized_selection_ = {};
  saved_selection_ = {};
  whole_record_ = false;
  return 1;
}

void CGridSheet::ExtendSelectionTo(int column, int row) {
  if (selection_.kind == kRangeNone) {
    selection_ = CGridRange(kRangeCells, current_.column, current_.row, current_.column, current_.row);
    normalized_selection_ = NormalizeRect(selection_.rect);
    InvalidateSelection();
  }
  if (selection_.kind == kRangeCells &&
      (column != selection_.rect.right || row != selection_.rect.bottom)) {
    selection_.rect.right = column;
    selection_.rect.bottom = row;
    normalized_selection_ = NormalizeRect(selection_.rect);
    InvalidateSelection();
  }
  if (Incomplete(saved_selection_)) saved_selection_ = NormalizeRect(selection_.rect);
}

void CGridSheet::ExtendLineSelection(int kind, int first, int second) {
  const int V = visible_sub_rows_;
  const auto record_top = [V](int row) { return V * (row / V - (row % V == 0)) + 1; };
  const auto record_bottom = [V](int row) { return V * (row / V + (row % V != 0)); };
  if (selection_.kind == kRangeNone) {
    switch (kind) {
      case kRangeColumns:
        selection_ = CGridRange(kind, first, 1, first, row_count_);
        break;
      case kRangeRows:
        if (first != 0) {
          selection_ = CGridRange(kind, 1, second, column_count_, second);
        } else {
          const int top = record_top(second);
          selection_ = CGridRange(kind, 1, top, column_count_, top + V - 1);
          whole_record_ = true;
        }
        break;
      case kRangeAll:
        selection_ = CGridRange(kind, 1, 1, column_count_, row_count_);
        break;
      default:
        return;
    }
  } else if (selection_.kind == kind) {
    ui::Rect& r = selection_.rect;
    switch (kind) {
      case kRangeColumns:
        r.right = second;
        r.bottom = row_count_;
        break;
      case kRangeRows:
        r.right = column_count_;
        if (whole_record_) {
          const bool down = second >= r.top;
          r.bottom = down ? record_bottom(second) : record_top(second);
          if (!Incomplete(saved_selection_) && r.top >= saved_selection_.top &&
              r.top <= saved_selection_.bottom)
            r.top = down ? saved_selection_.top : saved_selection_.bottom;
        } else {
          r.bottom = second;
        }
        break;
      case kRangeAll:
        if (r.right == column_count_ && r.bottom == row_count_) return;
        r.right = column_count_;
        r.bottom = row_count_;
        break;
      default:
        return;
    }
  } else {
    return;
  }
  normalized_selection_ = NormalizeRect(selection_.rect);
  InvalidateSelection();
  if (Incomplete(saved_selection_)) saved_selection_ = normalized_selection_;
}

void CGridSheet::SelectLine(int kind, int pane, int first, int second, bool move) {
  pane &= 3;
  if (kind == kRangeColumns) {
    if (move) {
      SetCurrentCell(pane, first, first_[pane].row);
      part_ = {1, 1};
      RecalcPartRect();
    }
    ClearSelection();
    ExtendLineSelection(kRangeColumns, first, first);
  } else if (kind == kRangeRows) {
    const int sub = SubRowOfRow(second);
    int column = 0;
    for (int c = std::max(first_[pane].column, 1); c <= column_count_; ++c)
      if (IsCellEnabled(c, sub)) { column = c; break; }
    if (column == 0) return;
    if (move) SetCurrentCell(pane, column, second);
    ClearSelection();
    ExtendLineSelection(kRangeRows, first, second);
  } else if (kind == kRangeAll) {
    SetCurrentCell(pane, first_[pane].column, first_[pane].row);
    ClearSelection();
    ExtendLineSelection(kRangeAll, 0, 0);
  }
}

ui::Rect CGridSheet::GetSelectionRect() const {
  ui::Rect bounds;
  bool empty = true;
  if (selection_.kind != kRangeNone) {
    bounds = NormalizeRect(selection_.rect);
    empty = false;
  }
  for (const CGridRange& range : extra_ranges_) {
    bounds = UniteCells(bounds, NormalizeRect(range.rect), empty);
    empty = false;
  }
  return bounds;
}

bool CGridSheet::IsInRange(int kind, const ui::Rect& rect, int column, int row) const {
  switch (kind) {
    case kRangeCells: {
      if (rect.right == 0 || rect.bottom == 0) return column == rect.left && row == rect.top;
      const ui::Rect r = NormalizeRect(rect);
      return column >= r.left && column <= r.right && row >= r.top && row <= r.bottom;
    }
    case kRangeColumns:
      return column >= std::min(rect.left, rect.right) && column <= std::max(rect.left, rect.right) &&
             row <= row_count_;
    case kRangeRows:
      return row >= std::min(rect.top, rect.bottom) && row <= std::max(rect.top, rect.bottom);
    case kRangeAll:
      return row <= row_count_;
    default:
      return false;
  }
}

bool CGridSheet::IsCellSelected(int column, int row) const {
  if (column == current_.column && row == current_.row) return true;
  if (IsInRange(selection_.kind, selection_.rect, column, row)) return true;
  for (const CGridRange& range : extra_ranges_)
    if (IsInRange(range.kind, range.rect, column, row)) return true;
  return false;
}

bool CGridSheet::IsSimpleSelection() const {
  if (!extra_ranges_.empty()) return false;
  if (selection_.kind == kRangeNone) return true;
  const ui::Rect r = NormalizeRect(selection_.rect);
  if (r.left == r.right || r.top == r.bottom) return true;
  return IsInRange(selection_.kind, selection_.rect, current_.column, current_.row);
}

bool CGridSheet::IsSingleCellSelection() const {
  if (!extra_ranges_.empty() || selection_.kind != kRangeCells) return false;
  const ui::Rect r = NormalizeRect(selection_.rect);
  return r.left == r.right && r.top == r.bottom;
}

bool CGridSheet::IsSelectionRectangular() const {
  // One range alone is always a rectangle; only extra ranges need the mask.
  if (extra_ranges_.empty()) return true;
  const ui::Rect bounds = GetSelectionRect();
  const long long width = bounds.right - bounds.left + 1, height = bounds.bottom - bounds.top + 1;
  if (width <= 0 || height <= 0) return false;
  std::vector<char> mask(static_cast<std::size_t>(width * height), 0);
  const auto mark = [&](const ui::Rect& rect) {
    ui::Rect r = NormalizeRect(rect);
    // Hidden columns right behind a range belong to it.
    while (r.right < bounds.right && !IsColumnVisible(r.right + 1)) ++r.right;
    for (int y = std::max(r.top, bounds.top); y <= std::min(r.bottom, bounds.bottom); ++y)
      for (int x = std::max(r.left, bounds.left); x <= std::min(r.right, bounds.right); ++x)
        mask[static_cast<std::size_t>((y - bounds.top) * width + (x - bounds.left))] = 1;
  };
  if (selection_.kind != kRangeNone) mark(selection_.rect);
  for (const CGridRange& range : extra_ranges_) mark(range.rect);
  return std::all_of(mask.begin(), mask.end(), [](char c) { return c != 0; });
}

// ---- Hit tests ----

int CGridSheet::HitTest(int x, int y, int* pane_out, GridCell* cell, ui::Rect* rect) {
  *cell = {};
  *rect = {};
  const bool in_label_strip = x < cell_origin_.x && x >= cell_area_.left;
  const bool in_header_strip = y < cell_origin_.y && y >= cell_area_.top;
  if (in_label_strip || in_header_strip) {
    const ui::Rect corner{cell_area_.left, cell_area_.top, cell_origin_.x, cell_origin_.y};
    if (corner.Contains(x, y)) {
      *rect = corner;
      return kHitCorner;
    }
    // The pane beside or below the point, the active one first.
    const auto pane_holding = [this](auto holds) {
      if (holds(active_pane_)) return active_pane_;
      for (int p = 0; p < 4; ++p)
        if (holds(p)) return p;
      return -1;
    };
    if (in_label_strip) {
      const int pane = pane_holding([&](int p) {
        return !IsPaneEmpty(p) && y >= panes_[p].top && y < panes_[p].bottom;
      });
      if (pane < 0 || cell_height_ <= 0) return kHitNothing;
      const int label_column = std::max(LabelColumnUnderX(x), 0);
      const int row = first_[pane].row + (y - panes_[pane].top) / cell_height_;
      *pane_out = pane;
      *cell = {label_column, row};
      const int top = panes_[pane].top + (row - first_[pane].row) * cell_height_;
      *rect = {cell_area_.left, top, cell_origin_.x, top + cell_height_};
      return kHitRowLabel;
    }
    const int pane = pane_holding([&](int p) {
      return !IsPaneEmpty(p) && x >= panes_[p].left && x < panes_[p].right;
    });
    if (pane < 0 || header_row_height_ <= 0) return kHitNothing;
    const int header_row = (y - cell_area_.top) / header_row_height_;
    int last_enabled = 0;
    for (int c = column_count_; c >= 1 && last_enabled == 0; --c)
      if (ColumnWidth(c) != 0 && IsCellEnabled(c, CurrentSubRow())) last_enabled = c;
    int column = 0, left = panes_[pane].left;
    for (int c = std::max(first_[pane].column, 1); c <= last_enabled; ++c) {
      if (x < left + ColumnWidth(c)) {
        column = c;
        break;
      }
      left += ColumnWidth(c);
    }
    if (column == 0) return kHitNothing;
    *pane_out = pane;
    *cell = {column, header_row};
    *rect = {left, cell_area_.top + header_row * header_row_height_, left + ColumnWidth(column),
             cell_area_.top + (header_row + 1) * header_row_height_};
    return kHitHeader;
  }
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p) || !panes_[p].Contains(x, y)) continue;
    *pane_out = p;
    int row = cell_height_ > 0 ? first_[p].row + (y - panes_[p].top) / cell_height_ : 0;
    if (row > LastRow()) row = 0;
    const int column = x < used_[p].right ? ColumnUnderX(p, x) : 0;
    *cell = {column, row};
    if (column > 0 && row > 0) {
      GetCellRect(p, column, row, rect);
      if (second_frame_ && CanCallOwner()) {
        const GridCell at = MakeCellPos(column, row);
        part_ = HitTestCellPart(at.column, at.row, x - rect->left, y - rect->top, *rect);
      }
    }
    return kHitCell;
  }
  return kHitNothing;
}

int CGridSheet::TrackPoint(int flags, int x, int y, int pane, GridCell* cell, ui::Rect* rect) const {
  pane &= 3;
  const ui::Rect& p = panes_[pane];
  const int right = std::min(used_[pane].right, p.right);
  const int bottom = std::min(used_[pane].bottom, p.bottom);
  int bits = 0;
  const bool horizontal = (flags & (kHitCell | kHitHeader)) != 0;
  const bool vertical = (flags & (kHitCell | kHitRowLabel)) != 0;
  if (horizontal && x < p.left) bits |= kBeyondLeft;
  if (horizontal && x >= right) bits |= kBeyondRight;
  if (vertical && y < p.top) bits |= kBeyondTop;
  if (vertical && y >= bottom) bits |= kBeyondBottom;
  int column = (bits & kBeyondLeft) ? first_[pane].column
             : (bits & kBeyondRight) ? last_[pane].column
                                     : ColumnUnderX(pane, x);
  int row = (bits & kBeyondTop) ? first_[pane].row
          : (bits & kBeyondBottom) ? last_[pane].row
          : (cell_height_ > 0 ? first_[pane].row + (y - p.top) / cell_height_ : 0);
  *cell = {column, row};
  if (rect) GetCellRect(pane, column, row, rect);
  return (flags & (kHitCell | kHitHeader | kHitRowLabel)) | bits;
}

int CGridSheet::AutoScrollInterval(int bits, int x, int y, int pane) const {
  pane &= 3;
  const ui::Rect& p = panes_[pane];
  int distance = 0;
  if (bits & kBeyondLeft) distance = p.left - x;
  if (bits & kBeyondRight) distance = x - std::min(used_[pane].right, p.right) + 1;
  if (bits & kBeyondTop) distance = p.top - y;
  if (bits & kBeyondBottom) distance = y - std::min(used_[pane].bottom, p.bottom) + 1;
  return 200 / std::max(distance, 1);
}

int CGridSheet::ColumnsToScroll(int bits, int pane) const {
  pane &= 3;
  if (!(bits & kBeyondRight)) return 0;
  const int target = ColumnWidth(last_[pane].column);
  int count = 0, sum = 0;
  for (int c = std::max(first_[pane].column, 1); c <= column_count_; ++c) {
    sum += ColumnWidth(c);
    ++count;
    if (sum >= target) break;
  }
  return count;
}

void CGridSheet::AutoScrollSelection(int bits) {
  if (selection_.kind == kRangeNone) return;
  ui::Rect& r = selection_.rect;
  if (bits & kBeyondLeft) r.right = std::max(r.right - 1, 1);
  if (bits & kBeyondRight) r.right = std::min(r.right + 1, column_count_);
  if (bits & kBeyondTop) r.bottom = std::max(r.bottom - 1, 1);
  if (bits & kBeyondBottom) r.bottom = std::min(r.bottom + 1, LastRow());
  normalized_selection_ = NormalizeRect(r);
  InvalidateSelection();
}

void CGridSheet::AutoScrollCurrentCell(int pane, int bits) {
  pane &= 3;
  GridCell target = current_;
  if ((bits & kBeyondLeft) && current_.column > 1) target.column = first_[pane].column;
  if ((bits & kBeyondRight) && current_.column < column_count_) target.column = last_[pane].column;
  if ((bits & kBeyondTop) && current_.row > 1) target.row = first_[pane].row;
  if ((bits & kBeyondBottom) && current_.row < LastRow()) target.row = last_[pane].row;
  if (target == current_ || !IsCellEnabled(target.column, SubRowOfRow(target.row))) return;
  MoveCurrentCell(target.column, target.row, false, false);
}

bool CGridSheet::IsOnSpanBorder(int x, int y, int index, bool header, int side) const {
  if (header) {
    if (header_row_height_ <= 0 || header_rows_ <= 0) return false;
    const int offset = y - cell_area_.top;
    int row = offset / header_row_height_;
    if (offset % header_row_height_ == 0 && row > 0) --row;
    row = std::clamp(row, 0, header_rows_ - 1);
    CGridLabelCell cell;
    const GridCell anchor = GetHeaderCell(index, row, &cell);
    if (anchor.column < 1) return false;
    const int span = cell.IsAnchor() ? cell.column_span : 1;
    const int last = anchor.column + span - 1;
    if (side == 0) return index == last;
    if (span == 1) return true;
    for (int c = index + 1; c <= last; ++c)
      if (ColumnWidth(c) != 0) return false;
    for (int r = 0; r <= std::min(probe_row_, header_rows_ - 1); ++r) {
      CGridLabelCell other;
      if (GetHeaderCell(index, r, &other).column == index) return true;
    }
    return false;
  }
  // Row borders.
  const int V = visible_sub_rows_;
  const int sub = SubRowOfRow(index);
  const int label_column = LabelColumnUnderX(x);
  if (label_column == 0) return index % V == 0;
  if (label_column < 0) return false;
  CGridLabelCell cell;
  const GridCell anchor = GetRowLabelCell(label_column, sub - 1, &cell);
  const int span = cell.IsAnchor() ? cell.row_span : 1;
  int last_visible = 0;
  for (int s = anchor.row + 1; s <= std::min(anchor.row + span, rows_per_record_); ++s)
    if (IsSubRowVisible(s)) last_visible = s;
  return last_visible == sub;
}

}  // namespace grid
