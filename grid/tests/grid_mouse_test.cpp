/*
 * Drives the grid window with mouse events at fixed pixel positions and checks what the table, the
 * timer and the cursor do. HitTestWindow turns a point into a code and sets the cursor; a press
 * starts a drag from such a point, moves continue it and the release ends it. MouseTest builds the
 * window and puts a recording port in place of the real timer and cursor. The pixel positions hold
 * only for the fixture's default sizes and an unscrolled table.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_window_fixture.h"

namespace grid {
namespace {

// Records the timer and cursor the window asks for.
class RecordingMouse : public GridMousePort {
 public:
  void StartTimer(int id, int interval) override {
    timer = id;
    this->interval = interval;
  }
  void StopTimer() override { timer = 0; }
  void SetCursorShape(int shape) override { cursor = shape; }
  // A timer of 0 means that none is running, and a cursor of -1 that no shape has been set yet.
  int timer = 0, interval = 0, cursor = -1;
};

// The fixture's table without a split: the record-number column 0-32, the
// splitter 32-39 and 20-27, the cells from (39, 27), 50 x 20 each.
class MouseTest : public GridWindowFixture {
 protected:
  void Build(int columns = 6, int records = 10) {
    GridWindowFixture::Build(columns, records);
    // The port is set after the fixture's Build, and tests call this Build before sending an
    // event.
    owner.SetMousePort(&mouse);
  }
  // X and Y give a point inside a cell, clear of its borders: X(2) = 39 + 50 + 10 = 99 and Y(2) =
  // 27 + 20 + 5 = 52.
  static int X(int column) { return 39 + 50 * (column - 1) + 10; }
  static int Y(int row) { return 27 + 20 * (row - 1) + 5; }
  RecordingMouse mouse;
};

TEST_F(MouseTest, HitCodesAndCursors) {
  Build();
  table->SetRowResizable(true);
  struct Case {
    int x, y, code, cursor;
  } cases[] = {
      {35, 23, kHitSplitBox, kCursorSizeAll},
      {35, 150, kHitVerticalSplit, kCursorVerticalSplit},
      {150, 23, kHitHorizontalSplit, kCursorHorizontalSplit},
      {89, 10, kBeyondLeft, kCursorColumnBorder},   // right border of column 1
      {15, 47, kBeyondTop, kCursorRowBorder},       // between rows 1 and 2
      {15, 40, 0, kCursorArrow},
      {X(2), Y(2), 0, kCursorArrow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(owner.HitTestWindow(c.x, c.y), c.code) << c.x << "," << c.y;
    // The hit test just above has set the cursor, so it must be read before the next point is
    // tested.
    EXPECT_EQ(mouse.cursor, c.cursor) << c.x << "," << c.y;
  }
  table->SetColumnResizable(1, false);
  // Column 1 alone is locked here; the next switch turns off border dragging as a whole, rows
  // included.
  EXPECT_EQ(owner.HitTestWindow(89, 10), 0);
  table->SetMouseResizing(false);
  EXPECT_EQ(owner.HitTestWindow(15, 47), 0);
  table->SetMouseResizing(true);
  table->SetCellHeight(0);
  EXPECT_EQ(owner.HitTestWindow(15, 40), kBeyondBottom);
}

TEST_F(MouseTest, DraggingTheSplitBarMovesTheSplit) {
  Build();
  owner.OnLeftButtonDown(35, 150, false, false);
  EXPECT_EQ(owner.drag_kind(), kHitVerticalSplit);
  owner.OnMouseMove(150, 150);
  ui::RecordingCanvas paint;
  owner.Paint(paint);  // the track is drawn over the table
  owner.OnLeftButtonUp(150, 150);
  EXPECT_EQ(owner.GetSplitPos().x, 147);  // the press was 3 pixels into the bar
  // Before the drag the table was one pane; now there are cells on both sides of the bar.
  EXPECT_FALSE(table->IsPaneEmpty(2));
  EXPECT_FALSE(table->IsPaneEmpty(3));
  EXPECT_EQ(owner.drag_kind(), 0);
}

TEST_F(MouseTest, DraggingAColumnBorderResizesTheColumn) {
  Build();
  owner.OnLeftButtonDown(89, 10, false, false);
  owner.OnMouseMove(100, 10);
  owner.OnLeftButtonUp(109, 10);
  // The width grows by the distance from press to release, 50 + (109 - 89) = 70; the stop at 100
  // leaves no trace.
  EXPECT_EQ(table->GetColumnWidth(1), 70);
  // A press and release in place changes nothing.
  owner.OnLeftButtonDown(109, 10, false, false);
  // The border now lies at 39 + 70 = 109, where this press took hold of it.
  owner.OnLeftButtonUp(109, 10);
  EXPECT_EQ(table->GetColumnWidth(1), 70);
}

TEST_F(MouseTest, CellDragsSelectAndScrollBeyondThePane) {
  // Forty records do not fit into the window, so there are rows left to scroll to.
  Build(6, 40);
  owner.OnLeftButtonDown(X(2), Y(2), false, false);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 2}));
  owner.OnMouseMove(X(3), Y(4));
  EXPECT_EQ(table->GetSelectionRect(), (ui::Rect{2, 2, 3, 4}));
  EXPECT_EQ(mouse.timer, 0);
  owner.OnMouseMove(X(3), 295);  // below the cells
  EXPECT_EQ(mouse.timer, kBeyondBottom);
  const int first = table->FirstVisible(3).row;
  // The timer's id is the direction code, so a tick knows which way to scroll; this one moves the
  // pane down by one row.
  owner.OnTimer(mouse.timer);
  EXPECT_EQ(table->FirstVisible(3).row, first + 1);
  owner.OnLeftButtonUp(X(3), 295);
  EXPECT_EQ(mouse.timer, 0);

  // Shift extends from the current cell; Ctrl keeps the old range.
  owner.OnLeftButtonDown(X(4), Y(5), true, false);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 2}));
  owner.OnLeftButtonUp(X(4), Y(5));
  owner.OnLeftButtonDown(X(6), Y(8), false, true);
  owner.OnLeftButtonUp(X(6), Y(8));
  // The range made with Shift is the one kept. After the scrolling Y(8) no longer points at row 8,
  // so only the count is checked.
  EXPECT_EQ(table->extra_ranges().size(), 1u);
}

TEST_F(MouseTest, ClicksOnLabelsSelectLines) {
  Build();
  owner.OnLeftButtonDown(X(3), 10, false, false);  // header of column 3
  owner.OnLeftButtonUp(X(3), 10);
  EXPECT_EQ(table->selection().kind, kRangeColumns);
  owner.OnLeftButtonDown(10, Y(4), false, false);  // record number 4
  owner.OnLeftButtonUp(10, Y(4));
  EXPECT_EQ(table->selection().kind, kRangeRows);
  EXPECT_EQ(table->GetCurrentCell().row, 4);
}

TEST_F(MouseTest, DoubleClickOpensTheEditorInTheCurrentCell) {
  Build();
  testing::RecordingEditorView view;
  table->SetEditorView(&view);
  owner.store.texts[{2, 2}] = "text";
  owner.OnLeftButtonDown(X(2), Y(2), false, false);
  owner.OnLeftButtonUp(X(2), Y(2));
  // The single click before it made (2, 2) the current cell, whose text the editor then shows.
  owner.OnDoubleClick(X(2), Y(2));
  EXPECT_TRUE(view.open);
  EXPECT_EQ(view.text, "text");
}

TEST_F(MouseTest, MinimumSizeCoversLabelsBarsAndStrips) {
  Build();
  const ui::Size size = owner.MinimumClientSize(3, 3, 18);
  // The 7 is the thickness of the splitter bar; the third argument, 18, goes into the height only.
  EXPECT_EQ(size.width, 12 + 16 + 7 + table->label_area_width() + 1);
  EXPECT_EQ(size.height, 20 + 12 + 18 + 16 + 7 + table->header_area_height() + 1);
}

}  // namespace
}  // namespace grid
