/*
 * Checks how the sheet selects, hit-tests, drags and auto-scrolls, calling it directly and
 * comparing rectangles, cells and return values. Rectangles of cells are left, top, right, bottom
 * in columns and rows, while those sent to the window are in pixels. In the pixel cases cells are
 * 50 wide and 20 high and start at (37, 27), unless label columns push them right.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_fixture.h"

namespace grid {
namespace {

using SelectionTest = GridFixture;

TEST_F(SelectionTest, CtrlClickKeepsTheOldSelectionAsAnExtraRange) {
  Build(6, 10);
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.ExtendSelectionTo(2, 2);
  EXPECT_EQ(sheet.PushSelection(), 1);
  sheet.SetCurrentCell(3, 4, 4);
  sheet.ExtendSelectionTo(5, 5);
  ASSERT_EQ(sheet.extra_ranges().size(), 1u);
  EXPECT_TRUE(sheet.IsCellSelected(2, 2));
  EXPECT_TRUE(sheet.IsCellSelected(5, 5));
  EXPECT_FALSE(sheet.IsCellSelected(3, 3));
  // The selection rectangle is the box around all ranges, so it covers (3,3) although that cell is
  // not selected.
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 1, 5, 5}));
  EXPECT_FALSE(sheet.IsSelectionRectangular());
  EXPECT_FALSE(sheet.IsSimpleSelection());

  sheet.SetExtraRangesAllowed(false);
  EXPECT_EQ(sheet.PushSelection(), 0);
}

TEST_F(SelectionTest, AdjacentRangesFormARectangleAcrossHiddenColumns) {
  Build(6, 10);
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.ExtendSelectionTo(2, 3);
  sheet.PushSelection();
  sheet.SetCurrentCell(3, 3, 1);
  sheet.ExtendSelectionTo(4, 3);
  EXPECT_TRUE(sheet.IsSelectionRectangular());

  // Columns 1-2 and 4-5 with hidden column 3 between them.
  sheet.ShowColumn(3, false);
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.ExtendSelectionTo(2, 3);
  sheet.PushSelection();
  sheet.SetCurrentCell(3, 4, 1);
  sheet.ExtendSelectionTo(5, 3);
  EXPECT_TRUE(sheet.IsSelectionRectangular());
  // A row missing below makes it ragged.
  sheet.ExtendSelectionTo(5, 2);
  EXPECT_FALSE(sheet.IsSelectionRectangular());
}

TEST_F(SelectionTest, RangesByKind) {
  Build(4, 6, 1, 0, 1, 2);
  const struct {
    int kind;
    ui::Rect rect;
    GridCell cell;
    bool in;
  } cases[] = {
      {kRangeCells, {3, 4, 1, 2}, {2, 3}, true},
      {kRangeCells, {3, 4, 1, 2}, {4, 3}, false},
      {kRangeCells, {2, 2, 0, 0}, {2, 2}, true},  // only the anchor
      {kRangeCells, {2, 2, 0, 0}, {1, 1}, false},
      {kRangeColumns, {3, 1, 2, 6}, {2, 6}, true},
      {kRangeColumns, {3, 1, 2, 6}, {2, 7}, false},  // an extra row
      {kRangeRows, {1, 5, 4, 3}, {4, 4}, true},
      {kRangeAll, {1, 1, 4, 6}, {4, 6}, true},
      {kRangeAll, {1, 1, 4, 6}, {4, 8}, false},
      {kRangeNone, {1, 1, 4, 6}, {1, 1}, false},
  };
  // Corners may come in either order: {3, 4, 1, 2} covers columns 1 to 3 and rows 2 to 4. Column
  // and whole-table ranges end at row 6, so the extra rows 7 and 8 stay outside.
  for (const auto& c : cases)
    EXPECT_EQ(sheet.IsInRange(c.kind, c.rect, c.cell.column, c.cell.row), c.in)
        << c.kind << " " << c.cell.column << "," << c.cell.row;
}

TEST_F(SelectionTest, RowLabelsSelectWholeRecords) {
  Build(3, 5, 2);
  // Each record has two rows, so row 4 selects rows 3 and 4 while the current cell stays in row 4.
  // Extending to row 7 takes in record 4 up to row 8; extending to row 1 turns round the starting
  // record.
  sheet.SelectLine(kRangeRows, 3, 0, 4, true);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{1, 4}));
  EXPECT_TRUE(sheet.whole_record());
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 3, 3, 4}));
  sheet.ExtendLineSelection(kRangeRows, 0, 7);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 3, 3, 8}));
  sheet.ExtendLineSelection(kRangeRows, 0, 1);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 1, 3, 4}));
  sheet.SelectLine(kRangeColumns, 3, 2, 0, true);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{2, 1, 2, 10}));
  sheet.SelectLine(kRangeAll, 3, 0, 0, true);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 1, 3, 10}));
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{1, 1}));
}

TEST_F(SelectionTest, SelectionChangesRepaintOnlyWhatChanged) {
  Build(6, 10);
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.ExtendSelectionTo(1, 2);
  window.invalidated.clear();
  window.validated.clear();
  // The old and the new rectangle are both invalidated, then their common part is validated. That
  // order leaves just the added row, y from 67 to 87, to be painted.
  sheet.ExtendSelectionTo(1, 3);
  EXPECT_TRUE(Invalidated({37, 27, 87, 67}));
  EXPECT_TRUE(Invalidated({37, 27, 87, 87}));
  ASSERT_FALSE(window.validated.empty());
  EXPECT_EQ(window.validated.back(), (ui::Rect{37, 27, 87, 67}));
}

TEST_F(SelectionTest, HitTestsAnswerWhatLiesUnderThePoint) {
  Build(6, 10, 1, 1);
  sheet.SetLabelColumnWidth(1, 20);  // labels now 30 + 20, cells from 57
  const struct {
    int x, y, hit;
    GridCell cell;
  } cases[] = {
      {5, 5, kHitCorner, {0, 0}},
      {10, 70, kHitRowLabel, {0, 3}},
      {40, 70, kHitRowLabel, {1, 3}},
      {60, 10, kHitHeader, {1, 0}},
      {120, 10, kHitHeader, {2, 0}},
      {120, 50, kHitCell, {2, 2}},
      {120, 280, kHitCell, {2, 0}},  // below the last row
      {390, 50, kHitNothing, {0, 0}},
  };
  for (const auto& c : cases) {
    int pane = -1;
    GridCell cell;
    ui::Rect rect;
    EXPECT_EQ(sheet.HitTest(c.x, c.y, &pane, &cell, &rect), c.hit) << c.x << "," << c.y;
    // The cell is compared only when something was hit. Below the last row the hit is still a
    // cell, with the column found and row 0.
    if (c.hit) {
      EXPECT_EQ(cell, c.cell) << c.x << "," << c.y;
    }
  }
}

TEST_F(SelectionTest, DragsBeyondThePaneReportTheirSides) {
  Build(10, 50);
  const struct {
    int flags, x, y, result;
    GridCell cell;
  } cases[] = {
      {kHitCell, 100, 100, kHitCell, {2, 4}},
      {kHitCell, 10, 100, kHitCell | kBeyondLeft, {1, 4}},
      {kHitCell, 390, 10, kHitCell | kBeyondRight | kBeyondTop, {7, 1}},
      {kHitCell, 100, 290, kHitCell | kBeyondBottom, {2, 13}},
      {kHitHeader, 100, 290, kHitHeader, {2, 14}},
      {kHitRowLabel, 10, 100, kHitRowLabel, {0, 4}},
  };
  // A point outside the pane is pulled back to the nearest visible cell, and flags name the sides
  // passed. Header drags ignore the vertical side: y 290 gives row 14 unflagged, where a cell drag
  // stops at 13.
  for (const auto& c : cases) {
    GridCell cell;
    EXPECT_EQ(sheet.TrackPoint(c.flags, c.x, c.y, 3, &cell, nullptr), c.result) << c.x;
    EXPECT_EQ(cell, c.cell) << c.x;
  }
}

TEST_F(SelectionTest, AutoScrollPeriodShrinksWithTheDistance) {
  Build(10, 50);
  const struct {
    int bits, x, y, period;
  } cases[] = {
      {kBeyondLeft, 36, 100, 200},
      {kBeyondLeft, 27, 100, 20},
      {kBeyondTop, 100, 17, 20},
      {kBeyondBottom, 100, 284, 200},
      {kBeyondBottom, 100, 293, 20},
      {kBeyondRight, 384, 100, 200},
      {kBeyondLeft | kBeyondBottom, 0, 383, 2},  // the later direction wins
  };
  // The period is 200 divided by the distance in pixels: 1 gives 200, 10 gives 20. In the last
  // case left alone would give 200 / 37 = 5, but bottom, 100 away, sets 2.
  for (const auto& c : cases)
    EXPECT_EQ(sheet.AutoScrollInterval(c.bits, c.x, c.y, 3), c.period) << c.bits << " " << c.x;
  EXPECT_EQ(sheet.ColumnsToScroll(kBeyondRight, 3), 1);
  EXPECT_EQ(sheet.ColumnsToScroll(kBeyondLeft, 3), 0);
}

TEST_F(SelectionTest, AutoScrollStepsMoveTheCornerWithinTheTable) {
  Build(3, 3);
  sheet.MoveCurrentCell(2, 2, false, false);
  sheet.AutoScrollSelection(kBeyondRight | kBeyondBottom);
  EXPECT_EQ(sheet.selection().rect, (ui::Rect{2, 2, 3, 3}));
  // The corner is already at (3,3), so a second step changes nothing. The current cell has stayed
  // at (2,2), from where the later step down reaches (2,3).
  sheet.AutoScrollSelection(kBeyondRight | kBeyondBottom);
  EXPECT_EQ(sheet.selection().rect, (ui::Rect{2, 2, 3, 3}));
  sheet.ClearSelection();
  sheet.AutoScrollCurrentCell(3, kBeyondBottom);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 3}));
}

TEST_F(SelectionTest, SpanBordersThatMayBeDragged) {
  Build(5, 4, 2, 1, 2);
  sheet.SetHeaderText(2, 0, 3, 1, "wide");
  // The heading spans columns 2 to 4. The border after column 4 ends it and may be dragged; the
  // one after column 3 lies inside.
  EXPECT_TRUE(sheet.IsOnSpanBorder(0, 5, 4, true, 0));
  EXPECT_FALSE(sheet.IsOnSpanBorder(0, 5, 3, true, 0));
  EXPECT_TRUE(sheet.IsOnSpanBorder(0, 5, 1, true, 1));
  EXPECT_FALSE(sheet.IsOnSpanBorder(0, 5, 2, true, 1));
  // Collapsed last columns of the span let its anchor border be dragged.
  sheet.SetColumnWidth(3, 0);
  sheet.SetColumnWidth(4, 0);
  // With columns 3 and 4 at zero width, the border after column 2 falls on the span's right end.
  EXPECT_TRUE(sheet.IsOnSpanBorder(0, 5, 2, true, 1));
  // Record-number borders only between records.
  EXPECT_FALSE(sheet.IsOnSpanBorder(5, 0, 1, false, 0));
  EXPECT_TRUE(sheet.IsOnSpanBorder(5, 0, 2, false, 0));
}

TEST_F(SelectionTest, TheCurrentCellRefusesCellsOutsideTheTableOrDisabled) {
  Build(3, 3);
  EXPECT_EQ(sheet.SetCurrentCell(3, 4, 1), 0);
  EXPECT_EQ(sheet.SetCurrentCell(3, 1, 4), 0);
  sheet.EnableCell(2, 1, false);
  // Disabling alone does not refuse a cell. Once the sheet is also not selectable, column 2 is
  // refused in row 2 while column 3 is still accepted.
  EXPECT_EQ(sheet.SetCurrentCell(3, 2, 1), 1);
  sheet.SetSelectable(false);
  EXPECT_EQ(sheet.SetCurrentCell(3, 2, 2), 0);
  EXPECT_EQ(sheet.SetCurrentCell(3, 3, 3), 1);
  // Cell (3,3) starts at x 137 and y 67, so x 140 is inside it and x 100 is in column 2.
  EXPECT_TRUE(sheet.PtInCurrentCell(140, 70));
  EXPECT_FALSE(sheet.PtInCurrentCell(100, 70));
}

}  // namespace
}  // namespace grid
