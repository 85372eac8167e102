// Which column or row border lies under the pointer, for the window's
// cursors and border drags.
#include <algorithm>

#include "grid/sheet/grid_sheet.h"

namespace grid {

int CGridSheet::HitTestBorder(int x, int y, int* index, int* pane_out) const {
  *index = 0;
  *pane_out = 0;
  if (!mouse_resizing_) return 0;
  const bool in_header = y >= cell_area_.top && y < cell_origin_.y && x >= cell_origin_.x &&
                         x < cell_area_.right;
  const bool in_labels = x >= cell_area_.left && x < cell_origin_.x && y >= cell_origin_.y &&
                         y < cell_area_.bottom;
  if (in_header) {
    // The bottom panes carry the column geometry, or the top ones while
    // the bottom are empty.
    const bool right = x >= split_.x + splitter_width_;
    const int pane = right ? (IsPaneEmpty(3) ? 1 : 3) : (IsPaneEmpty(2) ? 0 : 2);
    const GridCell first = first_[pane];
    for (int c = std::max(1, first.column); c <= column_count_; ++c) {
      const int right = ColumnLeft(pane, c) + ColumnWidth(c);
      if (right > panes_[pane].right + 2) break;
      if (x < right - 2 || x > right + 2) continue;
      *index = c;
      *pane_out = pane;
      const bool collapsed_after = c < column_count_ && ColumnWidth(c + 1) == 0;
      if (collapsed_after && IsOnSpanBorder(x, y, c, true, 1)) return kBeyondRight;
      if (IsOnSpanBorder(x, y, c, true, 0) && IsColumnResizable(c)) return kBeyondLeft;
      return 0;
    }
    return 0;
  }
  if (!in_labels) return 0;
  // The left panes carry the row geometry, or the right ones while the
  // left are empty.
  const bool lower = y >= split_.y + splitter_width_;
  const int pane = lower ? (IsPaneEmpty(2) ? 3 : 2) : (IsPaneEmpty(0) ? 1 : 0);
  *pane_out = pane;
  if (cell_height_ <= 0) return kBeyondBottom;
  if (!row_resizable_) return 0;
  const int offset = y - panes_[pane].top;
  int row = first_[pane].row + offset / cell_height_;
  const int inside = offset % cell_height_;
  if (inside < 2) --row;
  else if (inside <= cell_height_ - 3) return 0;
  if (row < 1 || row > LastRow()) return 0;
  if (!IsOnSpanBorder(x, y, row, false, 0)) return 0;
  *index = row;
  return kBeyondTop;
}

}  // namespace grid
