// The grid window's mouse: split and border drags with their track and
// guide lines, cell and line drags with the auto-scroll timer, the strip's
// buttons and tabs, double clicks, and the window's size limits.
#include <algorithm>

#include "grid/window/grid_window.h"

namespace grid {
namespace {

// Border hit codes are tested as bits, so one mask covers a pair of borders. The same masks work
// on drag_kind_, which holds the hit code for as long as a drag runs.
constexpr int kBorderKinds = kBeyondLeft | kBeyondRight | kBeyondTop | kBeyondBottom;
constexpr int kColumnBorders = kBeyondLeft | kBeyondRight;
constexpr int kRowBorders = kBeyondTop | kBeyondBottom;

// The right and bottom edges are excluded, so two rectangles sharing an edge never both claim a
// point, and an empty one claims none.
bool Inside(const ui::Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

}  // namespace

void CGridWnd::SetCursor(int cursor) const {
  if (mouse_) mouse_->SetCursorShape(cursor);
}

// Tries the splitter first and asks the sheet for a column or row border only when that misses. An
// idle call also stores what a following drag needs and sets the cursor. Idle means drag_kind_ is
// 0, so a handler that wants a fresh result has to clear it before calling.
int CGridWnd::HitTestWindow(int x, int y) {
  if (!current_) return 0;
  const bool dragging = drag_kind_ != 0;
  int code = 0, cursor = kCursorArrow;
  const int w = current_->splitter_width();
  const ui::Point split = current_->GetSplitPos();
  const ui::Rect cells = current_->cell_area();
  const ui::Rect client = ClientRect();
  // The square where both splitter bars cross. It overlaps the two bars, so it is tested before
  // them; otherwise a drag there would move only one axis.
  const ui::Rect box{split.x, split.y, split.x + w, split.y + w};
  const ui::Rect vertical{split.x, cells.top, split.x + w, client.bottom};
  const ui::Rect horizontal{cells.left, split.y, client.right, split.y + w};
  int index = 0, pane = 0;
  if (w > 0 && Inside(box, x, y)) {
    code = kHitSplitBox;
    cursor = kCursorSizeAll;
  } else if (w > 0 && Inside(vertical, x, y)) {
    code = kHitVerticalSplit;
    cursor = kCursorVerticalSplit;
  } else if (w > 0 && Inside(horizontal, x, y)) {
    code = kHitHorizontalSplit;
    cursor = kCursorHorizontalSplit;
  } else {
    code = current_->HitTestBorder(x, y, &index, &pane);
    if (code == kBeyondLeft) cursor = kCursorColumnBorder;
    if (code == kBeyondRight) cursor = kCursorVerticalSplit;
    if (code == kBeyondTop) cursor = kCursorRowBorder;
    if (code == kBeyondBottom) cursor = kCursorHorizontalSplit;
  }
  // While a drag runs the hit test neither records nor changes anything.
  if (dragging) return code;
  // Keeps the pointer's distance from the split's corner, so the split doesn't jump to the
  // pointer. With the split at x 200, a press at 203 stores 3, and a later move to 250 puts the
  // track at 247.
  if (code >= kHitVerticalSplit && code <= kHitSplitBox) {
    split_offset_ = {x - split.x, y - split.y};
  } else if (code != 0) {
    border_index_ = index;
    drag_pane_ = pane;
  }
  SetCursor(cursor);
  return code;
}

// The id is cleared even without a mouse port, since 0 stands for "no timer".
void CGridWnd::StopAutoScroll() {
  if (timer_id_ != 0 && mouse_) mouse_->StopTimer();
  timer_id_ = 0;
}

// A line one pixel thick across the cell area. Its direction comes from drag_kind_, so it has to
// be called while the border drag is still recorded there.
ui::Rect CGridWnd::GuideRect(int at) const {
  const ui::Rect cells = current_->cell_area();
  if (drag_kind_ & kColumnBorders) return {at, cells.top, at + 1, cells.bottom};
  return {cells.left, at, cells.right, at + 1};
}

// Handles a press from the outside in: strip, splitter and borders, then cells and labels. An open
// editor is ended before all of these, because each of them may change the sheet or cell it
// belongs to.
void CGridWnd::OnLeftButtonDown(int x, int y, bool shift, bool ctrl) {
  if (!current_) return;
  current_->EndEdit(true);
  current_->DestroyEditors();
  if (!(style_ & kStyleNoStrips)) {
    const int hit = strip_.HitTest(style_, x, y);
    // Button ids are positive just like page numbers, so they have to be sorted out first. Only a
    // negative result, a point off the strip, goes on to the table.
    if (hit >= kScrollLeftButton) {
      GridStripButton& button = strip_.button(hit);
      if (!button.enabled) return;
      // Sets the captured and the drawn-pressed bit together. OnMouseMove flips only the second as
      // the pointer leaves and re-enters; OnLeftButtonUp clears both.
      button.state = 0x11;
      pressed_button_ = hit;
      // The scroll happens on the press, so releasing the button elsewhere doesn't cancel it.
      strip_.PressButton(hit, page_count());
      Invalidate(button.rect);
      InvalidateAll();
      return;
    }
    if (hit > 0) {
      SelectSheet(hit, 1);
      return;
    }
    if (hit == 0) return;
  }
  // A kind left over from before would make HitTestWindow return early, without the border index,
  // pane and split offset that the new drag needs.
  drag_kind_ = 0;
  const int code = HitTestWindow(x, y);
  drag_kind_ = code;
  press_x_ = x;
  press_y_ = y;
  // Remembered for OnDoubleClick, which fits the rows from this index.
  if (code & kRowBorders) fit_row_ = border_index_;
  if (code != 0) return;

  int pane = 0;
  GridCell cell;
  ui::Rect rect;
  if (!shift) {
    // Ctrl pushes the old selection only if the sheet allows both selecting and extra ranges. In
    // other cases it is cleared, even if the owner then turns the click down.
    if (current_->selection_allowed() && current_->extra_ranges_allowed() && ctrl)
      current_->PushSelection();
    else
      current_->ClearSelection();
    const int kind = current_->HitTest(x, y, &pane, &cell, &rect);
    // Kind and pane are stored before the owner is asked, so they stay set when OnCellClick
    // returns false.
    drag_kind_ = kind;
    drag_pane_ = pane;
    if (!OnCellClick(1, x, y, kind, pane, cell.column, cell.row, rect)) return;
    if (kind == kHitCell) {
      // If the sheet refuses the cell, no selection is started there and the saved one stays as it
      // is.
      if (current_->SetCurrentCell(pane, cell.column, cell.row, &rect)) {
        current_->ExtendSelectionTo(cell.column, cell.row);
        current_->SaveSelection();
      }
    } else if (kind != kHitNothing && current_->selection_allowed()) {
      current_->SelectLine(kind, pane, cell.column, cell.row, true);
      current_->SaveSelection();
    }
  } else if (current_->selection_allowed()) {
    // A shift press extends from the current cell, which therefore doesn't move; the selection is
    // neither cleared nor pushed.
    const int kind = current_->HitTest(x, y, &pane, &cell, &rect);
    drag_kind_ = kind;
    drag_pane_ = pane;
    if (!OnCellClick(1, x, y, kind, pane, cell.column, cell.row, rect)) return;
    const GridCell at = current_->GetCurrentCell();
    if (kind == kHitCell) {
      current_->ExtendSelectionTo(cell.column, cell.row);
      current_->SetSavedSelection(at.column, at.row, at.column, at.row);
    } else if (kind == kHitHeader) {
      current_->ExtendLineSelection(kRangeColumns, cell.column, cell.column);
      // Saves the current column with the row count as both rows: column 3 of a sheet with 50 rows
      // gives 3, 50, 3, 50. The row label case below does the same with the column count.
      current_->SetSavedSelection(at.column, current_->row_count(), at.column,
                                  current_->row_count());
    } else if (kind == kHitRowLabel) {
      current_->ExtendLineSelection(kRangeRows, cell.column, cell.row);
      current_->SetSavedSelection(current_->column_count(), at.row, current_->column_count(),
                                  at.row);
    }
  }
}

// Serves a captured strip button first, then split, border and cell drags. With no drag running,
// only the hit test has an effect, by updating the cursor and the recorded border.
void CGridWnd::OnMouseMove(int x, int y) {
  if (!current_) return;
  if (!(style_ & kStyleNoStrips) && pressed_button_ != 0) {
    GridStripButton& button = strip_.button(pressed_button_);
    const int drawn = Inside(button.rect, x, y) ? 0x10 : 0;
    // Repaints only when the pointer crosses the button's edge, not on each move.
    if ((button.state & 0x10) != drawn) {
      button.state = (button.state & ~0x10) | drawn;
      Invalidate(button.rect);
    }
    return;
  }
  HitTestWindow(x, y);
  if (drag_kind_ >= kHitVerticalSplit && drag_kind_ <= kHitSplitBox) {
    // The kind doubles as the axis mask: a kind of 3 moves both tracks.
    const int axes = drag_kind_;
    // The old track is invalidated while track_ still holds its position. On the first move there
    // is none yet, which tracking_split_ tells.
    if (tracking_split_) {
      for (int axis : {1, 2})
        if (axes & axis) Invalidate(current_->GetSplitterTrackRect(axis, track_.x, track_.y));
    }
    track_ = {x - split_offset_.x, y - split_offset_.y};
    tracking_split_ = true;
    for (int axis : {1, 2})
      if (axes & axis) Invalidate(current_->GetSplitterTrackRect(axis, track_.x, track_.y));
  } else if (drag_kind_ & kBorderKinds) {
    if (guide_ >= 0) Invalidate(GuideRect(guide_));
    guide_ = -1;
    const ui::Rect cells = current_->cell_area();
    const ui::Rect pane = current_->PaneRect(drag_pane_);
    // The guide shows only from the drag pane's near edge to the end of the cell area. Outside
    // that span guide_ stays -1 and no line is drawn.
    if ((drag_kind_ & kColumnBorders) && x >= pane.left && x < cells.right) guide_ = x;
    if ((drag_kind_ & kRowBorders) && y >= pane.top && y < cells.bottom) guide_ = y;
    if (guide_ >= 0) Invalidate(GuideRect(guide_));
  } else if (drag_kind_ >= kHitCell) {
    // Each move stops the timer, and only a pointer beyond a border starts it again below. Coming
    // back inside therefore ends the scrolling.
    StopAutoScroll();
    GridCell cell;
    ui::Rect rect;
    const int track = current_->TrackPoint(drag_kind_, x, y, drag_pane_, &cell, &rect);
    const int bits = track & kBorderKinds;
    const auto make_current = [&] {
      if (current_->SetCurrentCell(drag_pane_, cell.column, cell.row, &rect)) {
        current_->ClearSelection();
        current_->ExtendSelectionTo(cell.column, cell.row);
        current_->SaveSelection();
      }
    };
    // Under drop tracking a cell drag moves the current cell instead of extending the selection,
    // and line drags change nothing.
    if (drop_tracking_) {
      if (drag_kind_ == kHitCell) make_current();
    } else if (drag_kind_ == kHitCell) {
      if (current_->selection_allowed())
        current_->ExtendSelectionTo(cell.column, cell.row);
      else
        make_current();
    } else if ((drag_kind_ == kHitHeader || drag_kind_ == kHitRowLabel) &&
               current_->selection_allowed()) {
      current_->ExtendLineSelection(drag_kind_ == kHitHeader ? kRangeColumns : kRangeRows,
                                    cell.column, drag_kind_ == kHitHeader ? cell.column : cell.row);
    }
    if (bits != 0) {
      // The timer id is the set of border bits itself, so OnTimer learns the directions from it,
      // two at once when the pointer is beyond a corner.
      timer_id_ = bits;
      if (mouse_) mouse_->StartTimer(bits, current_->AutoScrollInterval(bits, x, y, drag_pane_));
    }
  }
}

// Carries out what the moves only previewed: the split or size changes here, on release. The timer
// is stopped before the sheet check, so it can't go on running without a sheet.
void CGridWnd::OnLeftButtonUp(int x, int y) {
  StopAutoScroll();
  if (!current_) return;
  if (!(style_ & kStyleNoStrips) && pressed_button_ != 0) {
    GridStripButton& button = strip_.button(pressed_button_);
    button.state = 0;
    Invalidate(button.rect);
    pressed_button_ = 0;
    return;
  }
  if (drag_kind_ >= kHitVerticalSplit && drag_kind_ <= kHitSplitBox) {
    const int axes = drag_kind_;
    current_->MoveSplit(axes, x - split_offset_.x, y - split_offset_.y);
    current_->SyncPaneScroll(axes);
    current_->RecalcPanes();
    const int before = current_->GetActivePane();
    current_->ChooseActivePane();
    const int after = current_->GetActivePane();
    // When the move changes the active pane, the same cell is made current again in the new one.
    // It is scrolled into view only if that pane shows anything.
    if (after != before) {
      const GridCell at = current_->GetCurrentCell();
      current_->SetCurrentCell(after, at.column, at.row);
      current_->LayoutStatusBar();
      if (!current_->IsPaneEmpty(after) && !current_->IsCurrentCellVisible())
        current_->ScrollToCurrentCell();
    }
    current_->PositionScrollBars();
    current_->UpdateScrollPositions();
    InvalidateAll();
    split_offset_ = {};
    tracking_split_ = false;
  } else if (drag_kind_ & kColumnBorders) {
    // A press and release at the same x changes no width, so the first click of a double click on
    // a border leaves the column alone.
    if (x != press_x_) {
      const int before = current_->GetColumnWidth(border_index_);
      current_->ResizeColumn(drag_kind_, border_index_, x, drag_pane_);
      if (current_->GetColumnWidth(border_index_) != before || guide_ >= 0) InvalidateAll();
    }
  } else if (drag_kind_ & kRowBorders) {
    if (y != press_y_) {
      const int before = current_->GetCellHeight();
      current_->ResizeRows(drag_kind_, border_index_, y, drag_pane_);
      // Height is read for the sheet, not for one row, and the scroll bars are updated only when
      // it really changed.
      if (current_->GetCellHeight() != before) {
        current_->PositionScrollBars();
        current_->UpdateScrollPositions();
        InvalidateAll();
      }
    }
  }
  // GuideRect reads drag_kind_, so the line is invalidated before the kind is cleared.
  if (guide_ >= 0) Invalidate(GuideRect(guide_));
  guide_ = -1;
  press_x_ = press_y_ = 0;
  drag_kind_ = 0;
}

// Tries a column border, then the current cell, then the row border remembered from the press. The
// first match ends the search.
void CGridWnd::OnDoubleClick(int x, int y) {
  if (!current_) return;
  drag_kind_ = 0;
  const int code = HitTestWindow(x, y);
  if ((code & kColumnBorders) && current_->IsColumnResizable(border_index_)) {
    if (measure_) current_->AutoFitColumn(*measure_, border_index_);
    InvalidateAll();
    return;
  }
  if (current_->PtInCurrentCell(x, y)) {
    current_->EndEdit(true);
    current_->DestroyEditors();
    // Scrolls before CurrentCellRect is read, so the owner gets the rectangle of the cell in view.
    if (!current_->IsCurrentCellVisible()) current_->ScrollToCurrentCell();
    drag_kind_ = 0;
    modifier_bits_ = 0;
    current_->ClearModifierBits();
    const GridCell at = current_->GetCurrentCell();
    const int pane = current_->GetActivePane();
    // The owner can keep the editor from opening by returning false. The first argument and the
    // kind are 0 here, where a press passes 1 and the hit kind.
    if (!OnCellClick(0, x, y, 0, pane, at.column, at.row, current_->CurrentCellRect(pane))) return;
    current_->ClearTypedChoice();
    current_->BeginEdit(false, std::string(), false);
    return;
  }
  if (fit_row_ > 0) {
    if (measure_) current_->AutoFitRows(*measure_, fit_row_);
    current_->PositionScrollBars();
    current_->UpdateScrollPositions();
    InvalidateAll();
    // Used up, so a later double click doesn't fit the rows again without a new press on a row
    // border.
    fit_row_ = 0;
  }
}

void CGridWnd::OnTimer(int id) {
  if (!current_ || id == 0) return;
  const int pane = drag_pane_;
  // Odd panes are on the right, and panes 2 and 3 are the lower ones. Pane 2, for example, scrolls
  // the left and the lower bar.
  const int horizontal = (pane & 1) ? kRightBar : kLeftBar;
  const int vertical = pane < 2 ? kUpperBar : kLowerBar;
  if (id & kBeyondLeft) current_->ScrollLine(0, horizontal);
  if (id & kBeyondRight) {
    // A tick to the right may pass several columns, but at least one, so the drag can't stall.
    const int steps = std::max(1, current_->ColumnsToScroll(id, pane));
    for (int i = 0; i < steps; ++i) current_->ScrollLine(1, horizontal);
  }
  if (id & kBeyondTop) current_->ScrollLine(0, vertical);
  const bool can_go_down = current_->LastVisible(pane).row < current_->LastRow();
  if ((id & kBeyondBottom) && can_go_down) current_->ScrollLine(1, vertical);
  if (drop_tracking_) return;
  if (current_->selection_allowed()) {
    const ui::Rect selection = current_->GetSelectionRect();
    // Once the selection reaches the last row, the downward bit is dropped and the other
    // directions go on. With 50 rows and a bottom of 50, an id for below and right extends only to
    // the right.
    const bool at_bottom = selection.bottom >= current_->row_count();
    current_->AutoScrollSelection((id & kBeyondBottom) && at_bottom ? id & ~kBeyondBottom : id);
  } else {
    current_->AutoScrollCurrentCell(pane, id);
  }
}

// Adds up the fixed parts plus one pixel for the cells. Frame 4, bar 16, splitter 4, labels 40 and
// no band give a width of 16 + 16 + 4 + 40 + 1 = 77.
ui::Size CGridWnd::MinimumClientSize(int frame_width, int frame_height, int caption_height) const {
  if (!current_) return {0, 0};
  const GridSystemLook& look = current_->look();
  const int w = current_->splitter_width();
  const int width = 4 * frame_width + look.vertical_bar_width + w + current_->label_area_width() +
                    strip_.band_width() + 1;
  const int height = current_->status_bar_height() + 4 * frame_height + caption_height +
                     look.horizontal_bar_height + w + current_->header_area_height() +
                     strip_.strip_height() + 1;
  return {width, height};
}

}  // namespace grid
