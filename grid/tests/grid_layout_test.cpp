/*
 * Checks the geometry of a CGridSheet: pane, scroll bar and cell rectangles, scrolling, splitting,
 * and the sizing of rows and columns. Panes 0 to 3 are top left, top right, bottom left and bottom
 * right; the upper and lower bars scroll the rows of a pair, the left and right bars its columns.
 * Expected numbers follow from the fixture's sizes, so a change there shifts almost all of them.
 * The recorded bars, invalidated rectangles and canvas show what the sheet told its surroundings.
 * Several tests build each step on the scroll position or widths left by the step before.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_fixture.h"

namespace grid {
namespace {

using LayoutTest = GridFixture;

// The unused splitter still takes its 7 pixels after the origin (30, 20). Pane 3 is 347 by 257
// pixels: six whole columns and part of a seventh, twelve whole rows and part of a thirteenth,
// which makes (7, 13) the last visible cell.
TEST_F(LayoutTest, WithoutASplitOnlyPaneThreeHoldsCells) {
  Build(10, 50);
  EXPECT_EQ(sheet.cell_area(), (ui::Rect{0, 0, 384, 284}));
  EXPECT_EQ(sheet.CellOrigin(), (ui::Point{30, 20}));
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(sheet.IsPaneEmpty(p)) << p;
  EXPECT_EQ(sheet.PaneRect(3), (ui::Rect{37, 27, 384, 284}));
  EXPECT_EQ(sheet.LastVisible(3), (GridCell{7, 13}));
  EXPECT_EQ(sheet.GetScrollBarRect(kLowerBar), (ui::Rect{384, 27, 400, 284}));
  EXPECT_EQ(sheet.GetScrollBarRect(kRightBar), (ui::Rect{37, 284, 384, 300}));
  EXPECT_TRUE(sheet.GetScrollBarRect(kUpperBar).IsEmpty());
  EXPECT_TRUE(sheet.GetScrollBarRect(kLeftBar).IsEmpty());
  EXPECT_EQ(bars.ranges[kLowerBar], (std::pair<int, int>{1, 50}));
  EXPECT_EQ(bars.ranges[kRightBar], (std::pair<int, int>{1, 10}));

  // Code 1 scrolls a line forward and code 0 a line back. The strips beside or above the pane
  // scroll along with it and must be redrawn too.
  sheet.ScrollLine(1, kLowerBar);
  EXPECT_EQ(sheet.FirstVisible(3).row, 2);
  EXPECT_EQ(bars.positions[kLowerBar], 2);
  EXPECT_TRUE(Invalidated(sheet.PaneRect(3)));
  EXPECT_TRUE(Invalidated({0, 27, 30, 284}));  // the record numbers beside it
  sheet.ScrollLine(1, kRightBar);
  EXPECT_EQ(sheet.FirstVisible(3).column, 2);
  // The offset is the width of the columns scrolled out on the left, here column 1.
  EXPECT_EQ(sheet.HorizontalOffset(3), 50);
  EXPECT_EQ(bars.positions[kRightBar], 2);
  EXPECT_TRUE(Invalidated({37, 0, 384, 20}));  // the headers above it
}

TEST_F(LayoutTest, ASplitterOfWidthZeroTakesNoRoom) {
  // Set before Build, whose layout then puts the first cell right at the origin.
  sheet.SetSplitterWidth(0);
  Build(10, 50);
  EXPECT_EQ(sheet.PaneRect(3), (ui::Rect{30, 20, 384, 284}));
  sheet.SetSplitPos(130, 120);
  EXPECT_EQ(sheet.PaneRect(0), (ui::Rect{30, 20, 130, 120}));
  EXPECT_EQ(sheet.PaneRect(3), (ui::Rect{130, 120, 384, 284}));
  // With no width there is no track to show while dragging, so drawing it must leave the canvas
  // untouched.
  EXPECT_TRUE(sheet.GetSplitterTrackRect(1, 100, 100).IsEmpty());
  ui::RecordingCanvas canvas;
  sheet.DrawSplitterTrack(canvas, 1, 100, 100);
  EXPECT_TRUE(canvas.ops.empty());
}

// The split at x = 130 ends the left panes there, and the right ones start 7 pixels on, at 137;
// the rows divide the same way at 120 and 127. The upper bar moves the rows of panes 0 and 1
// together, the left bar the columns of panes 0 and 2.
TEST_F(LayoutTest, SplitPanesShareRowsAndColumnsInPairs) {
  Build(10, 50);
  sheet.SetSplitPos(130, 120);
  const ui::Rect expected[4] = {
      {30, 20, 130, 120}, {137, 20, 384, 120}, {30, 127, 130, 284}, {137, 127, 384, 284}};
  for (int p = 0; p < 4; ++p) EXPECT_EQ(sheet.PaneRect(p), expected[p]) << p;
  EXPECT_EQ(sheet.GetScrollBarRect(kUpperBar), (ui::Rect{384, 20, 400, 120}));
  EXPECT_EQ(sheet.GetScrollBarRect(kLeftBar), (ui::Rect{30, 284, 130, 300}));
  sheet.ScrollLine(1, kUpperBar);
  EXPECT_EQ(sheet.FirstVisible(0).row, 2);
  EXPECT_EQ(sheet.FirstVisible(1).row, 2);
  EXPECT_EQ(sheet.FirstVisible(3).row, 1);
  sheet.ScrollLine(1, kLeftBar);
  EXPECT_EQ(sheet.FirstVisible(0).column, 2);
  EXPECT_EQ(sheet.FirstVisible(2).column, 2);
  EXPECT_EQ(sheet.FirstVisible(1).column, 1);
  // 100 pixels starting at column 2 hold exactly columns 2 and 3.
  EXPECT_EQ(sheet.LastVisible(0).column, 3);
  EXPECT_EQ(sheet.LastVisible(2).column, 3);
}

// The split may go from the cell origin (30, 20) to one splitter width before the end of the cell
// area: 384 - 7 = 377 and 284 - 7 = 277. The result is true when the point was already within
// these limits.
TEST_F(LayoutTest, SplitPositionsAreClampedToTheCells) {
  Build(10, 50);
  const struct {
    ui::Point in, out;
    bool unchanged;
  } cases[] = {
      {{100, 100}, {100, 100}, true},
      {{10, 100}, {30, 100}, false},
      {{100, 5}, {100, 20}, false},
      {{380, 100}, {377, 100}, false},
      {{100, 290}, {100, 277}, false},
  };
  for (const auto& c : cases) {
    ui::Point p = c.in;
    EXPECT_EQ(sheet.ClampSplitPos(&p), c.unchanged);
    EXPECT_EQ(p, c.out);
  }
  // Direction 1 moves only x, so the 999 is ignored. The call returns the position before the
  // move, which without a split is the origin.
  EXPECT_EQ(sheet.MoveSplit(1, 200, 999), (ui::Point{30, 20}));
  EXPECT_EQ(sheet.GetSplitPos(), (ui::Point{200, 20}));
  EXPECT_EQ(sheet.GetSplitterTrackRect(2, 0, 100), (ui::Rect{0, 100, 400, 107}));
}

TEST_F(LayoutTest, PanesFollowTheSplitAndTheActivePaneStaysOnCells) {
  Build(10, 50);
  // Gives the right pair a first column other than 1, so that the steps below show which pair a
  // pane took its columns from.
  sheet.ScrollTo(4, kRightBar);
  sheet.MoveSplit(1, 130, 0);
  sheet.SyncPaneScroll(1);
  EXPECT_EQ(sheet.FirstVisible(2).column, 1);
  // Left panes that vanish take the right pair's columns...
  sheet.MoveSplit(1, 0, 0);
  sheet.SyncPaneScroll(1);
  EXPECT_EQ(sheet.FirstVisible(2).column, 4);
  EXPECT_EQ(sheet.HorizontalOffset(2), 150);
  // ...and right panes that vanish begin at the column under the split.
  sheet.MoveSplit(1, 999, 0);
  sheet.SyncPaneScroll(1);
  // 999 is clamped to 377. The left pane starts at 30 with column 4, so six columns end at 330 and
  // the split falls in column 10, with 9 x 50 = 450 pixels before it.
  EXPECT_TRUE(sheet.IsPaneEmpty(3));
  EXPECT_EQ(sheet.FirstVisible(3).column, 10);
  EXPECT_EQ(sheet.HorizontalOffset(3), 450);
  sheet.MoveSplit(1, 130, 0);
  // No split in y means that panes 0 and 1 are empty. The choice falls on the pane below in the
  // same column, and next and previous then just alternate between 2 and 3.
  sheet.SetActivePane(0);
  sheet.ChooseActivePane();
  EXPECT_EQ(sheet.GetActivePane(), 2);
  EXPECT_EQ(sheet.NextPane(), 3);
  EXPECT_EQ(sheet.PreviousPane(), 3);
  sheet.SetActivePane(3);
  EXPECT_EQ(sheet.NextPane(), 2);
}

// Thumb positions count the columns shown, not column numbers. With column 2 hidden, position 2 is
// column 3, and its offset is 50 because the hidden column adds no width.
TEST_F(LayoutTest, ThumbTrackingSkipsHiddenColumns) {
  Build(10, 50);
  sheet.ShowColumn(2, false);
  EXPECT_EQ(bars.ranges[kRightBar], (std::pair<int, int>{1, 9}));
  for (int p = 2; p <= 9; ++p) {
    sheet.ScrollTo(p, kRightBar);
    EXPECT_EQ(sheet.FirstVisible(3).column, p + 1) << p;
    EXPECT_EQ(sheet.HorizontalOffset(3), 50 * (p - 1)) << p;
  }
  sheet.ScrollTo(1, kRightBar);
  EXPECT_EQ(sheet.FirstVisible(3).column, 1);
}

TEST_F(LayoutTest, LineLeftAtTheFirstUsableColumnChangesNothing) {
  Build(10, 50);
  sheet.ShowColumn(1, false);
  sheet.ScrollTo(1, kRightBar);
  ASSERT_EQ(sheet.FirstVisible(3).column, 2);
  // Drops what the set-up invalidated, so the list shows only what the line scroll causes.
  window.invalidated.clear();
  sheet.ScrollLine(0, kRightBar);
  EXPECT_EQ(sheet.FirstVisible(3).column, 2);
  EXPECT_TRUE(window.invalidated.empty());
  // Up on the first row changes nothing either.
  sheet.ScrollLine(0, kLowerBar);
  EXPECT_EQ(sheet.FirstVisible(3).row, 1);
}

// Code 3 pages forward and code 2 back. The cut-off row or column becomes the first one, so paging
// goes on by whole ones only: twelve rows, from 1 to 13, and six columns, from 1 to 7.
TEST_F(LayoutTest, PagesScrollByWhatThePaneShows) {
  Build(20, 100);
  sheet.ScrollPage(3, kLowerBar);
  EXPECT_EQ(sheet.FirstVisible(3).row, 13);
  sheet.ScrollPage(2, kLowerBar);
  EXPECT_EQ(sheet.FirstVisible(3).row, 1);
  sheet.ScrollPage(3, kRightBar);
  EXPECT_EQ(sheet.FirstVisible(3).column, 7);
  EXPECT_EQ(sheet.HorizontalOffset(3), 300);
  sheet.ScrollPage(2, kRightBar);
  EXPECT_EQ(sheet.FirstVisible(3).column, 1);
}

// With no cells the last visible cell is (0, 0), while the first stays at (1, 1) whatever is
// scrolled.
TEST_F(LayoutTest, EmptyTablesLayOutAndScrollNothing) {
  Build(0, 0);
  EXPECT_EQ(sheet.LastVisible(3), (GridCell{0, 0}));
  sheet.ScrollLine(1, kLowerBar);
  sheet.ScrollLine(1, kRightBar);
  sheet.ScrollPage(3, kLowerBar);
  sheet.ScrollToCurrentCell();
  EXPECT_EQ(sheet.FirstVisible(3), (GridCell{1, 1}));
  ui::RecordingCanvas canvas;
  sheet.Paint(canvas);
  // A row height of 0 must not be divided by. The calls after it pass by returning; no result is
  // compared.
  sheet.SetCellHeight(0);
  sheet.RecalcVisibleCells();
  sheet.ScrollPage(3, kLowerBar);
  sheet.Paint(canvas);
}

// The cases run in order, each from the scroll position the last one left. A cell beyond the right
// or bottom edge becomes the last whole one: 10 - 6 + 1 = 5 and 40 - 12 + 1 = 29. A cell before
// the view becomes the first, as (2, 5) does.
TEST_F(LayoutTest, ScrollingBringsTheCurrentCellIntoView) {
  Build(20, 100);
  const struct {
    GridCell cell;
    GridCell first;
  } cases[] = {
      {{10, 40}, {5, 29}},  // six whole columns of 50 fit in 347 pixels
      {{7, 40}, {5, 29}},   // already in view
      {{2, 5}, {2, 5}},
      {{8, 5}, {3, 5}},     // column 8 is cut off at the right edge
  };
  for (const auto& c : cases) {
    sheet.MoveCurrentCell(c.cell.column, c.cell.row, false, false);
    EXPECT_EQ(sheet.FirstVisible(3), c.first) << c.cell.column << "," << c.cell.row;
    EXPECT_TRUE(sheet.IsCurrentCellVisible());
  }
}

// Column 2 starts at 37 + 50 = 87 and row 3 at 27 + 2 x 20 = 67. A cell out of view, or column 0,
// gives false.
TEST_F(LayoutTest, CellAndRangeRectanglesOfAPane) {
  Build(10, 50);
  ui::Rect rect;
  EXPECT_TRUE(sheet.GetCellRect(3, 2, 3, &rect));
  EXPECT_EQ(rect, (ui::Rect{87, 67, 137, 87}));
  EXPECT_TRUE(sheet.GetCellRect(3, 6, 1, &rect, true));
  EXPECT_EQ(rect, (ui::Rect{287, 27, 337, 47}));
  EXPECT_FALSE(sheet.GetCellRect(3, 9, 1, &rect));
  EXPECT_TRUE(rect.IsEmpty());
  EXPECT_FALSE(sheet.GetCellRect(0, 1, 1, &rect));
  // The corners may come in either order: columns 3 to 2 and rows 2 to 1 cover 87 to 187 and 27 to
  // 67. A range that runs out of the pane is cut at its edge, 384.
  EXPECT_EQ(sheet.GetRangeRect(3, 3, 2, 2, 1), (ui::Rect{87, 27, 187, 67}));
  EXPECT_EQ(sheet.GetRangeRect(3, 6, 1, 9, 1), (ui::Rect{287, 27, 384, 47}));
  EXPECT_TRUE(sheet.GetRangeRect(3, 9, 1, 10, 1).IsEmpty());
}

TEST_F(LayoutTest, TheRecordNumberColumnMeasuresItsWidestNumber) {
  Build(3, 5000);
  ui::RecordingCanvas canvas;  // 8 pixels a character
  sheet.AutoSizeRecordColumn(canvas);
  EXPECT_EQ(sheet.GetColumnWidth(0), 32);  // "4444" for up to 3 digits
  EXPECT_EQ(sheet.PaneRect(3).left, 32 + 7);
  // The width follows the numbers in view, not the table's 5000 records, so it grows only after
  // scrolling to four digits.
  sheet.ScrollTo(4990, kLowerBar);
  sheet.AutoSizeRecordColumn(canvas);
  EXPECT_EQ(sheet.GetColumnWidth(0), 40);  // "44444" for 4 digits
  // Two rows a record: the count halves.
  Build(3, 500, 2);
  sheet.AutoSizeRecordColumn(canvas);
  EXPECT_EQ(sheet.GetColumnWidth(0), 32);
  // 10 differs from the measured 32, so it would show if the column were measured although no row
  // has a height.
  sheet.SetColumnWidth(0, 10);
  sheet.SetCellHeight(0);
  sheet.AutoSizeRecordColumn(canvas);
  EXPECT_EQ(sheet.GetColumnWidth(0), 10);
}

TEST_F(LayoutTest, AutoFitMeasuresHeadersAndCells) {
  Build(3, 4);
  ui::RecordingCanvas canvas;
  // With the header emptied and no cell texts, nothing is left to measure, and the column shrinks
  // to 0 without the usual 8 pixels of margin.
  sheet.SetHeaderText(2, 0, 1, 1, "");
  sheet.AutoFitColumn(canvas, 2);
  EXPECT_EQ(sheet.GetColumnWidth(2), 0);
  owner.texts[{2, 3}] = "abcdef";
  sheet.AutoFitColumn(canvas, 2);
  EXPECT_EQ(sheet.GetColumnWidth(2), 6 * 8 + 8);
  // A span's text is shared with the other columns it covers.
  sheet.SetHeaderText(1, 0, 2, 1, std::string(20, 'h'));
  // Puts column 2 back to 50, since its width is taken off the 160 pixels of the spanning text;
  // column 1 gets the rest plus the margin, 118.
  sheet.SetColumnWidth(2, 50);
  sheet.AutoFitColumn(canvas, 1);
  EXPECT_EQ(sheet.GetColumnWidth(1), 160 - 50 + 8);
  // Never wider than the cell area less the labels and the splitter.
  owner.texts[{3, 1}] = std::string(100, 'w');
  sheet.AutoFitColumn(canvas, 3);
  EXPECT_EQ(sheet.GetColumnWidth(3), 384 - 30 - 7);
}

// The new height is the distance from the top of row 1, at 27, to the drag position. 138 is the
// largest one accepted: 7 + 138 x 2 = 283 stays below 284. A refused drag leaves the height from
// the case before.
TEST_F(LayoutTest, RowHeightsAreRefusedWhenTheyFillTheCellArea) {
  Build(3, 20);
  const struct {
    int y, height;
  } cases[] = {
      {27 + 30, 30},   // row 1 dragged to 30 pixels
      {27, 30},        // not positive: kept
      {27 + 139, 30},  // 7 + 139 x 2 = 285 reaches the area's 284
      {27 + 138, 138},
  };
  for (const auto& c : cases) {
    sheet.ResizeRows(0, 1, c.y, 3);
    EXPECT_EQ(sheet.GetCellHeight(), c.height) << c.y;
  }
  sheet.SetCellHeight(20);
  ui::RecordingCanvas canvas;
  // A text height other than the canvas's usual one, so a measured row cannot be mistaken for an
  // unchanged one: the row becomes 30 + 3 = 33, while an empty row keeps its 20.
  canvas.text_height = 30;
  sheet.AutoFitRows(canvas, 1);
  EXPECT_EQ(sheet.GetCellHeight(), 20);  // empty row
  owner.texts[{2, 1}] = "x";
  sheet.AutoFitRows(canvas, 1);
  EXPECT_EQ(sheet.GetCellHeight(), 33);
}

TEST_F(LayoutTest, DraggedColumnBorders) {
  Build(6, 5);
  // Column 2 starts at 87, so its border dragged to 150 gives 63, and to 120 gives 33.
  sheet.ResizeColumn(kBeyondLeft, 2, 150, 3);  // column 2 ends at 137
  EXPECT_EQ(sheet.GetColumnWidth(2), 63);
  sheet.ResizeColumn(0, 2, 120, 3);
  EXPECT_EQ(sheet.GetColumnWidth(2), 33);
  // Dragging over column 2 onto column 1 collapses the columns between.
  sheet.ResizeColumn(0, 3, 60, 3);
  EXPECT_EQ(sheet.GetColumnWidth(1), 23);
  EXPECT_EQ(sheet.GetColumnWidth(2), 0);
  EXPECT_EQ(sheet.GetColumnWidth(3), 0);
  // Beyond the pane with a beyond-pane bit: nothing.
  sheet.ResizeColumn(kBeyondLeft, 4, 500, 3);
  EXPECT_EQ(sheet.GetColumnWidth(4), 50);
}

TEST_F(LayoutTest, ScrollStateRoundTrips) {
  Build(10, 50);
  sheet.SetSplitPos(130, 120);
  sheet.ScrollTo(5, kUpperBar);
  sheet.ScrollTo(3, kRightBar);
  const GridScrollState state = sheet.GetScrollState();
  // The state lists the first column and row of panes 0 to 3 in turn. The upper bar's 5 shows in
  // panes 0 and 1, the right bar's 3 in panes 1 and 3.
  EXPECT_EQ(state, (GridScrollState{1, 5, 3, 5, 1, 1, 3, 1}));
  // Row 999 is past the end and becomes row 50, and the thumb of the lower bar follows the
  // corrected row.
  sheet.SetScrollState({2, 2, 2, 2, 9, 999, 9, 999});
  EXPECT_EQ(sheet.FirstVisible(3), (GridCell{9, 50}));
  EXPECT_EQ(sheet.FirstVisible(0), (GridCell{2, 2}));
  EXPECT_EQ(bars.positions[kLowerBar], 50);
}

TEST_F(LayoutTest, StatusBarTakesItsHeightAndNamesThePane) {
  Build(10, 50);
  sheet.SetStatusBarObject(&status);
  sheet.ShowStatusBar(true);
  EXPECT_EQ(sheet.client_rect(), (ui::Rect{0, 0, 400, 280}));
  EXPECT_EQ(sheet.cell_area(), (ui::Rect{0, 0, 384, 264}));
  // "入力モード" is 5 characters and "左上" 2, at 8 pixels each.
  EXPECT_EQ(status.parts, (std::array<int, 3>{400 - 40 - 16 - 16, 400 - 16 - 16, 400 - 16}));
  EXPECT_EQ(status.texts[2], "右下");
  sheet.ShowEditMode(1);
  EXPECT_EQ(status.texts[1], "編集モード");
  sheet.ShowEditMode(0);
  EXPECT_EQ(status.texts[1], "入力モード");
  sheet.ShowEditMode(2);
  EXPECT_EQ(status.texts[1], "");
  // If the bar cannot be destroyed, it still counts as shown and keeps its 20 pixels; the cells
  // get the room back only once the second attempt succeeds.
  status.refuse_destroy = true;
  sheet.SetStatusBarShown(false);
  EXPECT_TRUE(sheet.status_bar_shown());
  EXPECT_EQ(sheet.status_bar_height(), 20);
  status.refuse_destroy = false;
  sheet.SetStatusBarShown(false);
  EXPECT_FALSE(sheet.status_bar_shown());
  EXPECT_EQ(sheet.cell_area(), (ui::Rect{0, 0, 384, 284}));
}

TEST_F(LayoutTest, HidingTheScrollBarsGivesTheirRoomToTheCells) {
  Build(10, 50);
  // The first argument is for the horizontal bars, the second for the vertical ones. Only the 16
  // pixels at the bottom are freed, so the width stays 384.
  sheet.ShowScrollBars(false, true);
  EXPECT_FALSE(bars.shown[kRightBar]);
  EXPECT_TRUE(bars.shown[kLowerBar]);
  EXPECT_EQ(sheet.cell_area(), (ui::Rect{0, 0, 384, 300}));
  EXPECT_EQ(sheet.PaneRect(3).bottom, 300);
}

}  // namespace
}  // namespace grid
