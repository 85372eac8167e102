// The table's areas, panes, splitter, scroll bars, scrolling, column widths
// and row heights, and the status bar.
#include <algorithm>

#include "grid/sheet/grid_sheet.h"
#include "platform/messages.h"

namespace grid {
namespace {

// Puts the corners in order, so that callers get a rectangle whose left and top are not beyond its
// right and bottom.
ui::Rect Normalized(int l, int t, int r, int b) {
  return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

}  // namespace

// ---- Areas and panes ----

void CGridSheet::SetClientRect(int left, int top, int right, int bottom) {
  client_ = Normalized(left, top, right, bottom);
  if (status_bar_in_use_) client_.bottom = std::max(client_.top, client_.bottom - status_bar_height_);
  cell_area_ = client_;
  cell_area_.left += origin_.x;
  cell_area_.top += origin_.y;
  if (vertical_bars_) cell_area_.right -= look_.vertical_bar_width;
  if (horizontal_bars_) cell_area_.bottom -= look_.horizontal_bar_height;
  // A window smaller than its bars and offsets would give an inverted area. The area collapses to
  // zero size instead.
  cell_area_.right = std::max(cell_area_.right, cell_area_.left);
  cell_area_.bottom = std::max(cell_area_.bottom, cell_area_.top);
  RecalcLabelArea();
}

// The label area is column 0 plus the label columns: widths of 40, 60 and 50 give 150. The point
// where it meets the header area is cell_origin_, from which panes, bars and splitter are
// measured, so those must be recalculated after it changes.
void CGridSheet::RecalcLabelArea() {
  label_area_width_ = ColumnWidth(0);
  for (const int width : label_column_widths_) label_area_width_ += width;
  header_area_height_ = header_rows_ * header_row_height_;
  cell_origin_ = {cell_area_.left + label_area_width_, cell_area_.top + header_area_height_};
  visible_cells_ = {cell_origin_.x, cell_origin_.y, std::max(cell_area_.right, cell_origin_.x),
                    std::max(cell_area_.bottom, cell_origin_.y)};
}

// With the split at the origin, panes 0, 1 and 2 have no width or no height and pane 3 takes the
// whole area. This is the unsplit state.
void CGridSheet::ResetSplitPos() { split_ = cell_origin_; }

// Bit 0 of a pane's number means right and bit 1 means lower. Hence p ^ 1 is the pane beside it,
// showing the same rows, and p ^ 2 is the one above or below, showing the same columns. Much of
// the scrolling code depends on this numbering.
void CGridSheet::RecalcPanes() {
  const int w = splitter_width_;
  const ui::Point o = cell_origin_;
  const ui::Rect& a = cell_area_;
  panes_[0] = Normalized(o.x, o.y, split_.x, split_.y);
  panes_[1] = Normalized(split_.x + w, o.y, a.right, split_.y);
  panes_[2] = Normalized(o.x, split_.y + w, split_.x, a.bottom);
  panes_[3] = Normalized(split_.x + w, split_.y + w, a.right, a.bottom);
  // An empty pane is shrunk to a point, so that its width and height both read as 0 even if one
  // side had a length.
  for (ui::Rect& pane : panes_)
    if (pane.IsEmpty()) pane = {pane.left, pane.top, pane.left, pane.top};
  RecalcVisibleCells();
}

void CGridSheet::Layout(const ui::Rect& client) {
  const ui::Point old_origin = cell_origin_;
  // Must be noted before SetClientRect moves cell_origin_. Otherwise an unsplit table whose origin
  // shifts would keep its old split point and appear split.
  const bool unsplit = split_ == old_origin;
  SetClientRect(client.left, client.top, client.right, client.bottom);
  if (unsplit) ResetSplitPos();
  // A real split keeps its position but may lie outside a window that has become smaller. It is
  // pulled back before the panes are cut from it.
  ClampSplitPos(&split_);
  RecalcPanes();
  SetScrollRanges();
  PositionScrollBars();
  UpdateScrollPositions();
  RecalcCurrentCellRects();
}

// Derives last_ and used_ from first_, the panes and the cell sizes. It has to run after a change
// to any of these, because visibility tests and cell rectangles read the results.
void CGridSheet::RecalcVisibleCells() {
  const int last_row = LastRow();
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p)) continue;
    const ui::Rect& pane = panes_[p];
    ui::Rect used = pane;
    // Columns: the last visible one is the first whose right edge reaches
    // the pane's right edge.
    int x = pane.left;
    int last_column = 0;
    for (int c = std::max(first_[p].column, 1); c <= column_count_; ++c) {
      x += ColumnWidth(c);
      last_column = c;
      if (x >= pane.right) break;
    }
    used.right = x;
    int last = first_[p].row - 1;
    // The row at the lower edge is included even if it is cut. With height 105, cell height 20 and
    // first row 1, the last row is 6, of which 5 pixels show. Without a cell height, last stays
    // one before the first row, which means no rows.
    if (cell_height_ > 0) last = std::min(first_[p].row + pane.height() / cell_height_, last_row);
    // The used area may reach past the pane. That overhang is how other methods see that the last
    // row or column is cut.
    used.bottom = pane.top + std::max(last - first_[p].row + 1, 0) * std::max(cell_height_, 0);
    used_[p] = used;
    // Results are also written to the panes that share the columns or rows. An empty pane is
    // skipped by the loop and gets its values in this way.
    const int column_partner = p ^ 2, row_partner = p ^ 1;
    last_[p] = {last_column, last};
    last_[column_partner].column = last_column;
    used_[column_partner].right = used.right;
    last_[row_partner].row = last;
    used_[row_partner].bottom = used.bottom;
  }
}

// ---- Scroll bars ----

ui::Rect CGridSheet::GetScrollBarRect(int id) const {
  const int w = splitter_width_;
  const ui::Rect& a = cell_area_;
  switch (id) {
    case kUpperBar: return {a.right, cell_origin_.y, client_.right, split_.y};
    case kLowerBar: return {a.right, split_.y + w, client_.right, a.bottom};
    case kLeftBar: return {cell_origin_.x, a.bottom, split_.x, client_.bottom};
    case kRightBar: return {split_.x + w, a.bottom, a.right, client_.bottom};
    default: return {};
  }
}

void CGridSheet::PositionScrollBars() {
  if (!scroll_bars_) return;
  for (const int id : {kUpperBar, kLowerBar, kLeftBar, kRightBar})
    scroll_bars_->Place(id, GetScrollBarRect(id));
}

// Returns 0 when every column is hidden or has zero width.
int CGridSheet::LastUsableColumn() const {
  for (int c = column_count_; c >= 1; --c)
    if (IsColumnVisible(c) && ColumnWidth(c) != 0) return c;
  return 0;
}

// Bar positions count usable columns only, so hidden ones leave no dead steps. With widths 50, 0,
// 60 and 70, all marked visible, column 4 is at position 3. The hidden column 2 shares position 2
// with column 3.
int CGridSheet::ScrollPosFromColumn(int column) const {
  int position = 1;
  for (int c = 1; c < column && c <= column_count_; ++c)
    position += IsColumnVisible(c) && ColumnWidth(c) != 0;
  return position;
}

// The inverse of ScrollPosFromColumn for usable columns. A position past the end gives the last
// usable column. With no usable column it gives 1, or 0 if the table has no columns.
int CGridSheet::ColumnFromScrollPos(int position) const {
  int count = 0;
  for (int c = 1; c <= column_count_; ++c) {
    if (!IsColumnVisible(c) || ColumnWidth(c) == 0) continue;
    if (++count >= position) return c;
  }
  return std::max(LastUsableColumn(), std::min(column_count_, 1));
}

void CGridSheet::SetScrollRanges() {
  const int last_row = LastRow();
  int usable = 0;
  for (int c = 1; c <= column_count_; ++c) usable += IsColumnVisible(c) && ColumnWidth(c) != 0;
  // Rows or columns may have been removed, so the first cells are brought back into range. This
  // happens before the test for scroll bars because a table without them needs valid first cells
  // too.
  for (GridCell& first : first_) {
    first.row = std::clamp(first.row, 1, std::max(last_row, 1));
    first.column = std::clamp(first.column, 1, std::max(column_count_, 1));
  }
  if (!scroll_bars_) return;
  // An empty table still gets the range 1 to 1, so that the upper end is not below the lower.
  scroll_bars_->SetRange(kUpperBar, 1, std::max(last_row, 1));
  scroll_bars_->SetRange(kLowerBar, 1, std::max(last_row, 1));
  scroll_bars_->SetRange(kLeftBar, 1, std::max(usable, 1));
  scroll_bars_->SetRange(kRightBar, 1, std::max(usable, 1));
}

void CGridSheet::UpdateScrollPositions() {
  if (!scroll_bars_) return;
  // Either pane of a pair could supply the value, but an empty one may hold an old first cell. The
  // other is read in that case.
  scroll_bars_->SetPos(kUpperBar, first_[IsPaneEmpty(0) ? 1 : 0].row);
  scroll_bars_->SetPos(kLowerBar, first_[IsPaneEmpty(2) ? 3 : 2].row);
  scroll_bars_->SetPos(kLeftBar, ScrollPosFromColumn(first_[IsPaneEmpty(0) ? 2 : 0].column));
  scroll_bars_->SetPos(kRightBar, ScrollPosFromColumn(first_[IsPaneEmpty(1) ? 3 : 1].column));
}

void CGridSheet::ShowScrollBars(bool horizontal, bool vertical) {
  if (scroll_bars_) {
    scroll_bars_->Show(kUpperBar, vertical);
    scroll_bars_->Show(kLowerBar, vertical);
    scroll_bars_->Show(kLeftBar, horizontal);
    scroll_bars_->Show(kRightBar, horizontal);
  }
  // The old area is needed after Layout to find what must be repainted. Taking the smaller of the
  // old and new edges covers the strip both when a bar appears and when it goes.
  const ui::Rect old_area = cell_area_;
  horizontal_bars_ = horizontal;
  vertical_bars_ = vertical;
  if (window_) Layout(window_->ClientRect());
  else Layout(client_);
  // The strips that a bar left or took.
  Invalidate({std::min(old_area.right, cell_area_.right), client_.top, client_.right, client_.bottom});
  Invalidate({client_.left, std::min(old_area.bottom, cell_area_.bottom), client_.right, client_.bottom});
}

// ---- Splitting ----

bool CGridSheet::ClampSplitPos(ui::Point* point) const {
  const ui::Point before = *point;
  const int w = splitter_width_;
  point->x = std::max(point->x, cell_origin_.x);
  if (point->x > cell_area_.right - w) point->x = std::max(cell_area_.right - w, cell_origin_.x);
  point->y = std::max(point->y, cell_origin_.y);
  if (point->y > cell_area_.bottom - w) point->y = std::max(cell_area_.bottom - w, cell_origin_.y);
  return *point == before;
}

// Flag 1 moves the split along x and flag 2 along y, so a drag of one splitter leaves the other
// alone. The old position is returned. The panes' first cells are not adapted here; SyncPaneScroll
// does that.
ui::Point CGridSheet::MoveSplit(int flags, int x, int y) {
  const ui::Point old = split_;
  ui::Point point{x, y};
  ClampSplitPos(&point);
  if (flags & 1) split_.x = point.x;
  if (flags & 2) split_.y = point.y;
  RecalcPanes();
  return old;
}

// The strip runs across the labels and the scroll bars, not just the panes. If both flags are set,
// flag 1 decides.
ui::Rect CGridSheet::GetSplitterTrackRect(int flags, int x, int y) const {
  ui::Point point{x, y};
  ClampSplitPos(&point);
  const int w = splitter_width_;
  if (w <= 0) return {};
  if (flags & 1) return {point.x, cell_area_.top, point.x + w, client_.bottom};
  if (flags & 2) return {cell_area_.left, point.y, client_.right, point.y + w};
  return {};
}

void CGridSheet::DrawSplitterTrack(ui::Canvas& canvas, int flags, int x, int y) const {
  const ui::Rect track = GetSplitterTrackRect(flags, x, y);
  if (!track.IsEmpty()) canvas.Fill(track, look_.gray_text);
}

// Returns 0 left of the pane and past the last column. The strict comparison passes over
// zero-width columns: with the pane's left at 100 and widths 50, 0 and 60, x = 150 gives column 3.
// The pane's right edge is not tested, which SyncPaneScroll uses to look up the column at the
// split.
int CGridSheet::ColumnUnderX(int pane, int x) const {
  const ui::Rect& rect = panes_[pane & 3];
  if (x < rect.left) return 0;
  int right = rect.left;
  for (int c = std::max(first_[pane & 3].column, 1); c <= column_count_; ++c) {
    right += ColumnWidth(c);
    if (right > x) return c;
  }
  return 0;
}

int CGridSheet::ColumnOffsetBefore(int column) const {
  int offset = 0;
  for (int c = 1; c < column && c <= column_count_; ++c) offset += ColumnWidth(c);
  return offset;
}

// The offsets are the pixel widths scrolled out to the left of each pane pair. They depend on both
// the first columns and the widths, so a change to either calls for this.
void CGridSheet::RecalcHorizontalOffsets() {
  left_offset_ = ColumnOffsetBefore(first_[IsPaneEmpty(0) ? 2 : 0].column);
  right_offset_ = ColumnOffsetBefore(first_[IsPaneEmpty(1) ? 3 : 1].column);
}

// The label area grew or shrank: an unsplit table stays unsplit.
void CGridSheet::AfterLabelAreaChange() {
  // The old origin is saved first, since comparing it with the split is what shows that the table
  // was unsplit horizontally.
  const int old_origin_x = cell_origin_.x;
  RecalcLabelArea();
  if (split_.x == old_origin_x) split_.x = cell_origin_.x;
  ClampSplitPos(&split_);
  RecalcPanes();
  PositionScrollBars();
  UpdateScrollPositions();
}

// Returns 0 for column 0, the number of the label column from 1 on, and -1 to the right of the
// labels. With widths 40, 60 and 50 and the area starting at 0, x = 99 gives 1 and x = 100 gives
// 2.
int CGridSheet::LabelColumnUnderX(int x) const {
  int right = cell_area_.left + ColumnWidth(0);
  if (x < right) return 0;
  for (int l = 1; l <= label_columns_; ++l) {
    right += label_column_widths_[static_cast<std::size_t>(l - 1)];
    if (x < right) return l;
  }
  return -1;
}

// Column and row fall back to 1 separately when the point has none, so a point below the last row
// still keeps its column.
GridCell CGridSheet::CellFromPanePoint(int pane, int x, int y) const {
  pane &= 3;
  int column = ColumnUnderX(pane, x);
  if (column < 1 || column > column_count_) column = 1;
  int row = 1;
  if (cell_height_ > 0) row = first_[pane].row + (y - panes_[pane].top) / cell_height_;
  if (row < 1 || row > LastRow()) row = 1;
  return {column, row};
}

// Gives panes that have no space a first cell to start from when the split moves. Flag 1 handles
// columns and flag 2 rows. Pairs that both have space keep their positions.
void CGridSheet::SyncPaneScroll(int flags) {
  if (flags & 1) {
    if (IsPaneEmpty(0) && IsPaneEmpty(2)) {
      // The left panes copy the right ones, so a splitter pulled out from the edge shows the same
      // columns at first.
      first_[0].column = first_[2].column = first_[IsPaneEmpty(1) ? 3 : 1].column;
      left_offset_ = right_offset_;
    } else if (IsPaneEmpty(1) && IsPaneEmpty(3)) {
      // The hidden right panes take the column at the split, which continues where the left ones
      // end. With no column there, the last one is used.
      int column = ColumnUnderX(0, split_.x);
      if (column == 0) column = std::max(column_count_, 1);
      first_[1].column = first_[3].column = column;
      right_offset_ = ColumnOffsetBefore(column);
    }
  }
  if (flags & 2) {
    if (IsPaneEmpty(0) && IsPaneEmpty(1)) {
      first_[0].row = first_[1].row = first_[IsPaneEmpty(2) ? 3 : 2].row;
    } else if (IsPaneEmpty(2) && IsPaneEmpty(3)) {
      int row = 0;
      // With first row 3, cell height 20 and the split 100 pixels below the pane's top, the lower
      // panes start at row 8.
      if (cell_height_ > 0) row = first_[0].row + (split_.y - panes_[0].top) / cell_height_;
      if (row < 1 || row > LastRow()) row = std::max(row_count_, 1);
      first_[2].row = first_[3].row = row;
    }
  }
  RecalcVisibleCells();
}

void CGridSheet::SetSplitPos(int x, int y) {
  ui::Point point{x, y};
  ClampSplitPos(&point);
  split_ = point;
  RecalcPanes();
  if (status_bar_object_) PositionScrollBars();
}

// Each pane has two neighbouring entries, column then row, so pane 3 uses entries 6 and 7.
// SetScrollState reads the same order.
GridScrollState CGridSheet::GetScrollState() const {
  GridScrollState state{};
  for (int p = 0; p < 4; ++p) {
    state[static_cast<std::size_t>(2 * p)] = first_[p].column;
    state[static_cast<std::size_t>(2 * p + 1)] = first_[p].row;
  }
  return state;
}

// The values are clamped to the present table, as it may be smaller than when the state was taken.
// No repaint is asked for here.
void CGridSheet::SetScrollState(const GridScrollState& state) {
  for (int p = 0; p < 4; ++p) {
    first_[p].column = std::clamp<int>(state[static_cast<std::size_t>(2 * p)], 1,
                                       std::max(column_count_, 1));
    first_[p].row = std::clamp<int>(state[static_cast<std::size_t>(2 * p + 1)], 1,
                                    std::max(LastRow(), 1));
  }
  RecalcHorizontalOffsets();
  RecalcVisibleCells();
  UpdateScrollPositions();
}

int CGridSheet::NextPane() const {
  // The fourth step comes back to the active pane, so a table with a single non-empty pane keeps
  // it.
  for (int i = 1; i <= 4; ++i) {
    const int p = (active_pane_ + i) & 3;
    if (!IsPaneEmpty(p)) return p;
  }
  return active_pane_;
}

int CGridSheet::PreviousPane() const {
  for (int i = 1; i <= 4; ++i) {
    const int p = (active_pane_ + 4 - i) & 3;
    if (!IsPaneEmpty(p)) return p;
  }
  return active_pane_;
}

void CGridSheet::ChooseActivePane() {
  const int p = active_pane_;
  // Tries the pane itself, then the one beside it, then the one above or below, then the diagonal
  // one. The active pane thus changes as little as possible, and stays if all four are empty.
  for (const int candidate : {p, p ^ 1, p ^ 2, p ^ 3}) {
    if (!IsPaneEmpty(candidate)) {
      active_pane_ = candidate;
      return;
    }
  }
}

void CGridSheet::SwitchPane(bool forward) {
  const int pane = forward ? NextPane() : PreviousPane();
  if (pane == active_pane_) return;
  // The same cell is made current in the other pane. That pane may be scrolled elsewhere, hence
  // the visibility check afterwards.
  SetCurrentCell(pane, current_.column, current_.row);
  LayoutStatusBar();
  if (!IsPaneEmpty(pane) && !IsCurrentCellVisible()) ScrollToCurrentCell();
}

// ---- Scrolling ----

void CGridSheet::SetPairFirstRow(int pane, int row) {
  first_[pane & 3].row = row;
  first_[(pane & 3) ^ 1].row = row;
}

// Panes above each other share their first column. The pixel offset of that side is renewed
// together with it so that the two agree.
void CGridSheet::SetPairFirstColumn(int pane, int column) {
  first_[pane & 3].column = column;
  first_[(pane & 3) ^ 2].column = column;
  ((pane & 1) ? right_offset_ : left_offset_) = ColumnOffsetBefore(column);
}

// Returns the pane whose first cell stands for the bar and puts the other of the pair in partner.
// If the usual pane is empty, the partner is returned and both values are the same. Callers then
// invalidate one pane twice, which does no harm.
int CGridSheet::PaneOfBar(int bar, int* partner) const {
  int pane = 3;
  switch (bar) {
    case kUpperBar: pane = 0; break;
    case kLowerBar: pane = 2; break;
    case kLeftBar: pane = 0; break;
    case kRightBar: pane = 1; break;
    default: break;
  }
  *partner = BarIsVertical(bar) ? pane ^ 1 : pane ^ 2;
  // The pane of the pair whose first cells count: the non-empty one.
  return IsPaneEmpty(pane) ? *partner : pane;
}

// The row labels beside the pane scroll with its rows, so they are repainted along with it.
void CGridSheet::InvalidatePaneAndRowStrip(int pane) {
  const ui::Rect& rect = panes_[pane & 3];
  Invalidate(rect);
  Invalidate({cell_area_.left, rect.top, cell_origin_.x, rect.bottom});
}

void CGridSheet::InvalidatePaneAndHeaderStrip(int pane) {
  const ui::Rect& rect = panes_[pane & 3];
  Invalidate(rect);
  Invalidate({rect.left, cell_area_.top, rect.right, cell_origin_.y});
}

// The common end of a scroll. The visible cells come first because the later rectangles are worked
// out from them. The window is then updated at once, so that repeated line scrolls show each step.
void CGridSheet::AfterScroll() {
  RecalcVisibleCells();
  UpdateScrollPositions();
  RecalcCurrentCellRects();
  if (selection_.kind != kRangeNone) RecalcSelectionRects();
  UpdateWindow();
}

// Direction 0 goes back and 1 goes forward by one row or one column. At the table's end nothing
// moves, but AfterScroll still runs.
void CGridSheet::ScrollLine(int direction, int bar) {
  int partner = 0;
  const int pane = PaneOfBar(bar, &partner);
  if (BarIsVertical(bar)) {
    const int first = first_[pane].row;
    int row = first;
    if (direction == 0 && first >= 2) row = first - 1;
    else if (direction == 1 && first < LastRow()) row = first + 1;
    if (row != first && cell_height_ > 0) {
      SetPairFirstRow(pane, row);
      InvalidatePaneAndRowStrip(pane);
      InvalidatePaneAndRowStrip(partner);
    }
  } else if (bar == kLeftBar || bar == kRightBar) {
    const int first = first_[pane].column;
    int column = first;
    if (direction == 0) {
      // Zero-width columns are skipped, since stopping on one would use up a step without any
      // visible change.
      for (int c = first - 1; c >= 1; --c)
        if (ColumnWidth(c) != 0) { column = c; break; }
    } else if (direction == 1) {
      for (int c = first + 1; c <= column_count_; ++c)
        if (ColumnWidth(c) != 0) { column = c; break; }
    }
    if (column != first) {
      SetPairFirstColumn(pane, column);
      InvalidatePaneAndHeaderStrip(pane);
      InvalidatePaneAndHeaderStrip(partner);
    }
  }
  AfterScroll();
}

// Type 2 goes back and 3 forward by about a pane. Unlike ScrollLine, it returns without
// AfterScroll if the first cell would not change.
void CGridSheet::ScrollPage(int type, int bar) {
  int partner = 0;
  const int pane = PaneOfBar(bar, &partner);
  if (BarIsVertical(bar)) {
    if (cell_height_ <= 0) return;
    const int first = first_[pane].row;
    int row = first;
    // With height 105 and cell height 20 a page back is 5 rows, so first row 6 becomes 1. Going
    // forward, the last and possibly cut row becomes the first, so no row is passed unseen.
    if (type == 2) row = std::max(first - panes_[pane].height() / cell_height_, 1);
    else if (type == 3) row = std::clamp(last_[pane].row, 1, std::max(LastRow(), 1));
    if (row == first) return;
    SetPairFirstRow(pane, row);
    InvalidatePaneAndRowStrip(pane);
    InvalidatePaneAndRowStrip(partner);
  } else if (bar == kLeftBar || bar == kRightBar) {
    const bool right_pair = bar == kRightBar;
    const int first = first_[pane].column;
    int column = first;
    if (type == 2) {
      if (first <= 1) return;
      // Walk back until a pane width of columns is passed; the left pair
      // keeps its old first column in view.
      int sum = 0, c = right_pair ? first - 1 : first;
      // For the right pair with pane width 200, columns of 80 and first column 6, columns 5, 4 and
      // 3 add up to 240. The walk stops at 3, and column 4 becomes the first.
      for (; c >= 1; --c) {
        sum += ColumnWidth(c);
        if (sum >= panes_[pane].width()) break;
      }
      column = c + 1;
      while (column > 1 && ColumnWidth(column) == 0) --column;
      // Guarantees at least one column of progress. If the column before the first is wider than
      // the pane, the walk stops there at once and would otherwise return the old first column.
      column = std::clamp(column, 1, first - 1);
      if (right_pair)
        while (column > 1 && (ColumnWidth(column) == 0 || !IsColumnVisible(column))) --column;
    } else if (type == 3) {
      column = last_[pane].column;
      // When one column fills the whole pane, the last visible column is also the first. Stepping
      // past it keeps the page key from getting stuck.
      if (column == first) ++column;
      column = std::min(column, column_count_);
      const int last_usable = LastUsableColumn();
      if (right_pair) {
        while (column < last_usable && (ColumnWidth(column) == 0 || !IsColumnVisible(column)))
          ++column;
        if (last_usable > 0) column = std::min(column, last_usable);
      }
    }
    if (column == first || column < 1) return;
    SetPairFirstColumn(pane, column);
    InvalidatePaneAndHeaderStrip(pane);
    InvalidatePaneAndHeaderStrip(partner);
  }
  AfterScroll();
}

// Moves to an absolute bar position. For rows that is the row number, while for columns it is a
// count of usable columns that must be converted.
void CGridSheet::ScrollTo(int position, int bar) {
  int partner = 0;
  const int pane = PaneOfBar(bar, &partner);
  if (BarIsVertical(bar)) {
    const int row = std::clamp(position, 1, std::max(LastRow(), 1));
    if (row == first_[pane].row) return;
    SetPairFirstRow(pane, row);
    InvalidatePaneAndRowStrip(pane);
    InvalidatePaneAndRowStrip(partner);
  } else if (bar == kLeftBar || bar == kRightBar) {
    const int column = ColumnFromScrollPos(position);
    if (column < 1 || column == first_[pane].column) return;
    SetPairFirstColumn(pane, column);
    InvalidatePaneAndHeaderStrip(pane);
    InvalidatePaneAndHeaderStrip(partner);
  }
  AfterScroll();
}

// A cell counts as visible only when the active pane shows it whole. If the pane ends at 300 and
// the used area at 330, its last column is cut and gives false, so a move onto it scrolls.
bool CGridSheet::IsCurrentCellVisible() const {
  const int p = active_pane_;
  if (IsPaneEmpty(p)) return false;
  const GridCell c = current_;
  if (c.column < first_[p].column || c.column > last_[p].column) return false;
  if (c.row < first_[p].row || c.row > last_[p].row) return false;
  if (c.column == last_[p].column && used_[p].right > panes_[p].right) return false;
  if (c.row == last_[p].row && used_[p].bottom > panes_[p].bottom) return false;
  return true;
}

// Scrolls the active pane just far enough: a cell before the first becomes the first, and one
// beyond or cut at the far edge becomes the last that fits. Both axes are settled before
// AfterScroll, so the window is updated once.
void CGridSheet::ScrollToCurrentCell() {
  const int p = active_pane_;
  if (IsPaneEmpty(p)) return;
  const GridCell c = current_;
  bool columns_changed = false, rows_changed = false;
  const bool column_cut = c.column == last_[p].column && used_[p].right > panes_[p].right;
  if (c.column >= 1 && c.column < first_[p].column) {
    SetPairFirstColumn(p, c.column);
    columns_changed = true;
  } else if (c.column > last_[p].column || column_cut) {
    int sum = 0, first = c.column;
    // Walks back from the cell while whole columns fit. In a pane 200 wide with columns of 80,
    // going to column 6 gives first column 5. If the cell's own column is wider than the pane, it
    // becomes the first.
    for (int k = c.column; k >= 1; --k) {
      const int width = ColumnWidth(k);
      if (width == 0) continue;
      if (sum + width > panes_[p].width()) break;
      sum += width;
      first = k;
    }
    first = std::clamp(first, 1, std::max(c.column, 1));
    if (first != first_[p].column) {
      SetPairFirstColumn(p, first);
      columns_changed = true;
    }
  }
  if (cell_height_ > 0) {
    const bool row_cut = c.row == last_[p].row && used_[p].bottom > panes_[p].bottom;
    if (c.row >= 1 && c.row < first_[p].row) {
      SetPairFirstRow(p, c.row);
      rows_changed = true;
    } else if (c.row > last_[p].row || row_cut) {
      // With 5 whole rows in the pane and row 12 wanted, the first row becomes 8, and rows 8 to 12
      // are shown.
      const int first = std::max(c.row - panes_[p].height() / cell_height_ + 1, 1);
      if (first != first_[p].row) {
        SetPairFirstRow(p, first);
        rows_changed = true;
      }
    }
  }
  if (columns_changed) {
    InvalidatePaneAndHeaderStrip(p);
    InvalidatePaneAndHeaderStrip(p ^ 2);
  }
  if (rows_changed) {
    InvalidatePaneAndRowStrip(p);
    InvalidatePaneAndRowStrip(p ^ 1);
  }
  ValidateScrollBarStrips();
  AfterScroll();
}

void CGridSheet::ValidateScrollBarStrips() const {
  for (const int id : {kUpperBar, kLowerBar, kLeftBar, kRightBar}) Validate(GetScrollBarRect(id));
}

// Also works for columns scrolled out to the left, for which the result lies left of the pane.
// With the first column 3 at x = 100 and widths of 50, column 1 is at 0 and column 5 at 200.
int CGridSheet::ColumnLeft(int pane, int column) const {
  pane &= 3;
  const int first = first_[pane].column;
  int x = panes_[pane].left;
  if (column >= first) {
    for (int c = first; c < column; ++c) x += ColumnWidth(c);
  } else {
    for (int c = column; c < first; ++c) x -= ColumnWidth(c);
  }
  return x;
}

// On false the rectangle is empty. On true it is not clipped, so a cut cell reaches beyond its
// pane.
bool CGridSheet::GetCellRect(int pane, int column, int row, ui::Rect* rect,
                             bool from_nearer_end) const {
  pane &= 3;
  *rect = {};
  if (IsPaneEmpty(pane)) return false;
  if (column < first_[pane].column || column > last_[pane].column || column < 1) return false;
  if (row < first_[pane].row || row > last_[pane].row) return false;
  int x = 0;
  const int middle = (first_[pane].column + last_[pane].column) / 2;
  // Counting back from the used right edge gives the same x with fewer widths to add when the
  // column lies in the right half.
  if (from_nearer_end && column > middle) {
    x = used_[pane].right;
    for (int c = last_[pane].column; c >= column; --c) x -= ColumnWidth(c);
  } else {
    x = ColumnLeft(pane, column);
  }
  const int y = panes_[pane].top + (row - first_[pane].row) * cell_height_;
  *rect = {x, y, x + ColumnWidth(column), y + cell_height_};
  return true;
}

// The corners may come in any order. The range is first reduced to the visible cells, so the cost
// does not grow with its size, and an empty rectangle means that none of it shows.
ui::Rect CGridSheet::GetRangeRect(int pane, int left, int top, int right, int bottom) const {
  pane &= 3;
  if (IsPaneEmpty(pane)) return {};
  const ui::Rect range = NormalizeRect({left, top, right, bottom});
  const int l = std::max(range.left, first_[pane].column);
  const int r = std::min(range.right, last_[pane].column);
  const int t = std::max(range.top, first_[pane].row);
  const int b = std::min(range.bottom, last_[pane].row);
  if (l > r || t > b) return {};
  const int x0 = ColumnLeft(pane, l);
  const int x1 = ColumnLeft(pane, r) + ColumnWidth(r);
  const int y0 = panes_[pane].top + (t - first_[pane].row) * cell_height_;
  const int y1 = panes_[pane].top + (b - first_[pane].row + 1) * cell_height_;
  // The last column and row may hang over the pane's edge, so the result is cut to the pane.
  return ui::Intersect({x0, y0, x1, y1}, panes_[pane]);
}

// ---- Widths and heights ----

int CGridSheet::SetColumnWidth(int column, int width) {
  if (column < 0 || column > column_count_) return 0;
  width = std::max(width, 0);
  column_widths_[static_cast<std::size_t>(column)] = width;
  if (column == 0) {
    // Column 0 belongs to the label area, so changing it moves the cell origin and with it the
    // panes and bars.
    AfterLabelAreaChange();
  } else {
    RecalcHorizontalOffsets();
    RecalcVisibleCells();
    // Setting a width to or from 0 changes the number of usable columns, and the bar ranges are
    // based on that number.
    SetScrollRanges();
    UpdateScrollPositions();
  }
  return 1;
}

// Rounds up to whole records. With 105 pixels of height, 20 per row and first row 8, 13 rows are
// counted; at 4 rows per record that makes 4. Both divisors must be nonzero, and the caller checks
// the cell height.
int CGridSheet::RecordNumberLimit(int pane) const {
  const int rows = panes_[pane].height() / cell_height_ + first_[pane].row;
  return rows / rows_per_record_ + (rows % rows_per_record_ != 0);
}

void CGridSheet::AutoSizeRecordColumn(ui::Canvas& canvas) {
  if (!auto_size_record_column_ || cell_height_ <= 0) return;
  canvas.SelectFont(label_font_);
  int widest = 0;
  for (int p = 0; p < 4; ++p) {
    if (IsPaneEmpty(p)) continue;
    const std::string number = std::to_string(RecordNumberLimit(p));
    // Room is made for at least three digits plus one more, so 57 is measured as four digits. The
    // width therefore depends on the number of digits and does not change with each scrolled
    // record.
    const std::size_t digits = std::max<std::size_t>(number.size(), 3);
    widest = std::max(widest, canvas.MeasureText(std::string(digits + 1, '4')).width);
  }
  // Setting the width again only on a difference avoids a new layout and repaint each time the
  // method is called.
  if (widest != 0 && widest != ColumnWidth(0)) {
    SetColumnWidth(0, widest);
    if (window_) Invalidate(client_);
    UpdateWindow();
  }
}

// Applies a drag of a column's right edge to x. With a tracking flag set, a drag that ends outside
// the pane is ignored. The distance from the old edge e decides between widening and narrowing.
void CGridSheet::ResizeColumn(int track_flags, int column, int x, int pane) {
  pane &= 3;
  if (column < 1 || column > column_count_) return;
  const ui::Rect& rect = panes_[pane];
  if ((track_flags & (kBeyondLeft | kBeyondRight)) && (x < rect.left || x >= rect.right)) return;
  const int e = ColumnLeft(pane, column) + ColumnWidth(column);
  if (x > e) {
    if (track_flags & kBeyondLeft) {
      column_widths_[static_cast<std::size_t>(column)] += x - e;
    } else if (track_flags & kBeyondRight) {
      // A drag from beyond the edge opens a hidden column rather than widening the one before it.
      // If column 4 has width 0 between columns 3 and 5, dragging at column 3 gives the added
      // width to 4. If no such column follows, nothing is widened.
      int next = column + 1;
      while (next <= column_count_ && !(IsColumnVisible(next) && ColumnWidth(next) != 0)) ++next;
      int target = std::min(next - 1, column_count_);
      while (target > column && !IsColumnVisible(target)) --target;
      if (!(target == column && ColumnWidth(column) != 0))
        column_widths_[static_cast<std::size_t>(target)] += x - e;
    }
  } else if (x < e) {
    const int under = ColumnUnderX(pane, x);
    if (under >= 1 && under < column) {
      // The edge was pulled over whole columns. With columns 2, 3 and 4 each 50 wide from x = 100,
      // dragging the edge of 4 to 120 sets 3 and 4 to 0 and 2 to 20. Columns between that cannot
      // be resized keep their width.
      for (int c = under + 1; c < column; ++c)
        if (IsColumnResizable(c)) column_widths_[static_cast<std::size_t>(c)] = 0;
      column_widths_[static_cast<std::size_t>(column)] =
          std::max(ColumnWidth(column) - (e - x), 0);
      if (IsColumnResizable(under))
        column_widths_[static_cast<std::size_t>(under)] = std::max(x - ColumnLeft(pane, under), 0);
    } else {
      column_widths_[static_cast<std::size_t>(column)] =
          std::max(ColumnWidth(column) - (e - x), 0);
    }
  }
  RecalcHorizontalOffsets();
  RecalcVisibleCells();
  SetScrollRanges();
  UpdateScrollPositions();
  RecalcCurrentCellRects();
  Invalidate(client_);
}

void CGridSheet::AutoFitColumn(ui::Canvas& canvas, int column) {
  if (column < 1 || column > column_count_) return;
  int widest = 0;
  canvas.SelectFont(label_font_);
  for (int h = 0; h < header_rows_; ++h) {
    CGridLabelCell cell;
    // A header cell may span several columns, so its text is measured at the anchor. The other
    // columns under it already supply part of the space: a text 200 wide over this column and one
    // of 60 needs 140 here.
    const GridCell anchor = GetHeaderCell(column, h, &cell);
    int width = canvas.MeasureText(cell.text).width;
    const int span = cell.IsAnchor() ? cell.column_span : 1;
    for (int c = anchor.column; c < anchor.column + span && c <= column_count_; ++c)
      if (c != column) width -= ColumnWidth(c);
    widest = std::max(widest, width);
  }
  canvas.SelectFont(cell_font_);
  // Measures the text of every row, so the time grows with the table's length.
  for (int row = 1; row <= row_count_; ++row) {
    const GridCell at = MakeCellPos(column, row);
    widest = std::max(widest, canvas.MeasureText(GetCellText(at.column, at.row, 0, 0, nullptr)).width);
  }
  if (widest != 0) widest += 8;
  // The column may not become wider than the space beside the labels and the splitter, so that it
  // can be shown whole.
  widest = std::min(widest, cell_area_.width() - label_area_width_ - splitter_width_);
  SetColumnWidth(column, std::max(widest, 0));
  Invalidate(client_);
}

// All rows share one height, so dragging the lower edge of any row resizes them all. The new
// height is the distance from that row's top to y.
void CGridSheet::ResizeRows(int track_flags, int row, int y, int pane) {
  pane &= 3;
  const ui::Rect& rect = panes_[pane];
  if ((track_flags & (kBeyondTop | kBeyondBottom)) && (y < rect.top || y >= rect.bottom)) return;
  const int top = rect.top + (row - first_[pane].row) * cell_height_;
  const int height = y - top;
  // A height is refused if the splitter and header_rows_ + 1 rows of that height would fill the
  // cell area. With a splitter of 4 and one header row, a height of 50 needs an area of more than
  // 104.
  if (height <= 0 || splitter_width_ + height * (header_rows_ + 1) >= cell_area_.height()) return;
  cell_height_ = height;
  RecalcVisibleCells();
  RecalcCurrentCellRects();
  Invalidate(client_);
}

// Measures the given row alone, yet the result becomes the height of every row. The 3 pixels of
// margin are added after the size check.
void CGridSheet::AutoFitRows(ui::Canvas& canvas, int row) {
  canvas.SelectFont(cell_font_);
  int tallest = 0;
  for (int column = 1; column <= column_count_; ++column) {
    const GridCell at = MakeCellPos(column, row);
    tallest = std::max(tallest, canvas.MeasureText(GetCellText(at.column, at.row, 0, 0, nullptr)).height);
  }
  if (tallest == 0 || splitter_width_ + tallest * (header_rows_ + 1) >= cell_area_.height()) return;
  cell_height_ = tallest + 3;
  RecalcVisibleCells();
  RecalcCurrentCellRects();
  Invalidate(client_);
}

// ---- Status bar ----

void CGridSheet::ShowStatusBar(bool on) {
  if (!window_ || !status_bar_object_) return;
  if (on) {
    // If the bar cannot be created, nothing has been changed yet and the table goes on without it.
    if (!status_bar_object_->Exists() && !status_bar_object_->Create(owner_calls_suspended_)) return;
    status_bar_in_use_ = status_bar_object_;
    status_bar_height_ = status_bar_object_->Height();
    LayoutStatusBar();
    ShowPaneName();
  } else {
    if (status_bar_object_->Exists() && !status_bar_object_->Destroy()) return;
    // Both values must be reset before Layout, which takes the height off the client area while
    // the bar is in use.
    status_bar_in_use_ = nullptr;
    status_bar_height_ = 0;
  }
  Layout(window_->ClientRect());
  Invalidate(window_->ClientRect());
}

// Without a window or bar object only the wish is recorded. Otherwise the flag changes only if the
// bar really reached the wanted state, so a failed creation or removal leaves it as it was.
void CGridSheet::SetStatusBarShown(bool on) {
  if (!status_bar_object_ || !window_) {
    status_bar_shown_ = on;
    return;
  }
  ShowStatusBar(on);
  if ((status_bar_in_use_ != nullptr) == on) status_bar_shown_ = on;
}

void CGridSheet::LayoutStatusBar() {
  if (!status_bar_in_use_ || !window_) return;
  const ui::Rect client = window_->ClientRect();
  status_bar_in_use_->Place({client.left, client.bottom - status_bar_height_, client.right, client.bottom});
  const int w = client.width(), s = look_.vertical_bar_width;
  const int mode = window_->WindowTextWidth(platform::MessageText(10001));
  const int pane = window_->WindowTextWidth(platform::MessageText(10006));
  // The parts are given by their right edges. With a width of 600, texts of 80 and 100 and s = 16,
  // the edges are 404, 484 and 584, which leaves the last 16 pixels free.
  status_bar_in_use_->SetParts({w - mode - pane - s, w - pane - s, w - s});
}

// Shows the text of the current part of the cell, so it has to be called after a move between
// parts as well as between cells.
void CGridSheet::UpdateStatusText() {
  if (!status_bar_in_use_) return;
  const GridCell at = MakeCellPos(current_.column, current_.row);
  const CellPart part = MakePartPos();
  status_bar_in_use_->SetText(0, GetCellText(at.column, at.row, part.part, part.sub_part, nullptr));
}

void CGridSheet::ShowEditMode(int mode) {
  if (!status_bar_in_use_) return;
  // Modes other than 0 and 1 have no message and clear the field.
  const int id = mode == 1 ? 10000 : (mode == 0 ? 10001 : 0);
  status_bar_in_use_->SetText(1, id ? std::string(platform::MessageText(id)) : std::string());
}

void CGridSheet::ShowPaneName() {
  if (!status_bar_in_use_) return;
  // The four pane names have consecutive message numbers, from 10006 for pane 0 to 10009 for pane
  // 3, so their order must match the pane numbering.
  status_bar_in_use_->SetText(2, std::string(platform::MessageText(10006 + (active_pane_ & 3))));
}

}  // namespace grid
