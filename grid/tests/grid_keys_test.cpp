/*
 * Sends keys to a CGridSheet through OnKey and MoveByKey and checks where the current cell, the
 * selection and the first visible row end up. Most tests first place the current cell with
 * MoveCurrentCell, which also scrolls it into view, so later expectations build on that scroll
 * position. Selection rectangles hold cell numbers with both ends included: {2, 3, 3, 6} is
 * columns 2 to 3, rows 3 to 6.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_fixture.h"

namespace grid {
namespace {

using KeysTest = GridFixture;

// The flag swaps the directions of Enter and Tab. With it on, Tab halts on row 4. With it off,
// Down runs from the foot of column 2 to the top of column 3, and Up takes the same way back.
TEST_F(KeysTest, EnterMovesRightFlagDecidesTheEndsOfAColumn) {
  Build(3, 4);
  sheet.MoveCurrentCell(2, 4, false, false);
  sheet.OnKey(kKeyTab, 0);  // flag on: Tab goes down, and stops on the last row
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 4}));
  sheet.OnKey(kKeyEnter, 0);  // Enter goes right
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{3, 4}));

  sheet.SetEnterMovesRight(false);
  sheet.MoveCurrentCell(2, 4, false, false);
  sheet.OnKey(kKeyDown, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{3, 1}));
  sheet.OnKey(kKeyUp, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 4}));
  // Tab wraps at the row's end.
  sheet.MoveCurrentCell(3, 2, false, false);
  // With the flag off Tab goes right, so from the last column it continues in the first column of
  // the next row, and Shift+Tab undoes that.
  sheet.OnKey(kKeyTab, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{1, 3}));
  sheet.OnKey(kKeyTab, kModShift);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{3, 2}));
}

TEST_F(KeysTest, ArrowMovesOverHiddenAndDisabledCells) {
  Build(5, 5);
  sheet.ShowColumn(3, false);
  sheet.EnableCell(4, 1, false);
  const struct {
    GridCell from;
    int key, flags;
    // Passed to SetSelectable: when selection is allowed, disabled cells can be entered. Right
    // from column 2 then passes only the hidden column 3 and stops on 4; otherwise it goes on to
    // 5.
    bool enterable;
    GridCell to;
  } cases[] = {
      {{2, 1}, kKeyRight, 0, true, {4, 1}},
      {{2, 1}, kKeyRight, 0, false, {5, 1}},
      {{5, 1}, kKeyLeft, 0, false, {2, 1}},
      {{5, 1}, kKeyLeft, kModCtrl, true, {1, 1}},
      {{1, 3}, kKeyRight, kModCtrl, true, {5, 3}},
      {{2, 3}, kKeyDown, kModCtrl, true, {2, 5}},
      {{2, 3}, kKeyUp, kModCtrl, true, {2, 1}},
      {{4, 3}, kKeyUp, kModCtrl, false, {4, 3}},  // column 4 is disabled in every row
      {{1, 1}, kKeyLeft, 0, true, {1, 1}},
      {{1, 2}, kKeyLeft, kModWrap, true, {5, 1}},
      {{5, 5}, kKeyRight, kModWrap, true, {5, 5}},
  };
  for (const auto& c : cases) {
    sheet.SetSelectable(c.enterable);
    // Placing the cell this way leaves no selection, so what is found after the key comes from the
    // key alone. A left edge of 0 means no selection.
    sheet.MoveCurrentCell(c.from.column, c.from.row, false, false);
    sheet.MoveByKey(c.key, c.flags);
    EXPECT_EQ(sheet.GetCurrentCell(), c.to) << c.from.column << "," << c.from.row << " key "
                                            << c.key;
    // A key move leaves a one-cell selection at the new cell; no move, none.
    EXPECT_EQ(sheet.IsSingleCellSelection(), !(c.from == c.to));
    EXPECT_EQ(sheet.selection().rect.left, c.from == c.to ? 0 : c.to.column);
  }
}

// The three parts of cell (2, 1) take three presses of Right to cross, while the other cells take
// one.
TEST_F(KeysTest, PartsOfMultiPartCellsAreStepsOfTheirOwn) {
  Build(4, 3);
  owner.part_counts[{2, 1}] = 3;
  sheet.ShowSecondFrame(true);
  sheet.MoveCurrentCell(1, 1, false, false);
  std::vector<std::pair<int, int>> steps;
  for (int i = 0; i < 5; ++i) {
    sheet.OnKey(kKeyRight, 0);
    steps.push_back({sheet.GetCurrentCell().column, sheet.GetCurrentPart().part});
  }
  EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}, {3, 1}, {4, 1}}));
  // Coming from the right, Left enters at the last part. That part is 50 / 3 = 16 whole pixels
  // wide and starts at 87 + 2 x 16 = 119.
  sheet.MoveCurrentCell(3, 1, false, false);
  sheet.OnKey(kKeyLeft, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 1}));
  EXPECT_EQ(sheet.GetCurrentPart().part, 3);
  // The part rectangle follows: the last third of 87..137.
  EXPECT_EQ(sheet.PartRect(), (ui::Rect{119, 27, 135, 47}));
  // Enter with the flag off walks the parts before leaving the cell.
  sheet.SetEnterMovesRight(false);
  sheet.SetCurrentPart({2, 1});
  sheet.OnKey(kKeyEnter, 0);
  EXPECT_EQ(sheet.GetCurrentPart().part, 3);
  sheet.OnKey(kKeyEnter, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 2}));
}

// Shift keys move the far side of the selection while the saved block, column 2 and rows 3 to 4,
// stays inside it. Up shrinks the bottom from 5 to 4, and two Downs take it to 6. Ctrl+Left swings
// over to columns 1 to 2, and Ctrl+End goes back across column 2 to the last cell (4, 10).
TEST_F(KeysTest, ShiftExtensionStopsAtTheAnchorBlock) {
  Build(4, 10);
  sheet.MoveCurrentCell(2, 3, false, false);
  sheet.SetSavedSelection(2, 3, 2, 4);  // a two-row anchor block
  sheet.ExtendSelectionTo(2, 5);
  sheet.OnKey(kKeyUp, kModShift);
  EXPECT_EQ(sheet.selection().rect.bottom, 4);
  sheet.OnKey(kKeyDown, kModShift);
  sheet.OnKey(kKeyDown, kModShift);
  EXPECT_EQ(sheet.selection().rect.bottom, 6);
  sheet.OnKey(kKeyRight, kModShift);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{2, 3, 3, 6}));
  sheet.OnKey(kKeyLeft, kModShift | kModCtrl);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 3, 2, 6}));
  sheet.OnKey(kKeyEnd, kModShift | kModCtrl);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{2, 3, 4, 10}));
}

TEST_F(KeysTest, SelectionKeysNeedSelectionAllowed) {
  Build(4, 10);
  sheet.MoveCurrentCell(2, 3, false, false);
  sheet.SetSelectable(false);
  // Taken after selection was switched off, so the comparison covers only what the three keys do.
  const CGridRange before = sheet.selection();
  sheet.OnKey(kKeyF8, 0);
  sheet.OnKey(kKeyF9, 0);
  sheet.OnKey(kKeyDown, kModShift);
  EXPECT_EQ(sheet.selection().kind, before.kind);
  EXPECT_EQ(sheet.selection().rect, before.rect);
  sheet.SetSelectable(true);
  // F8 takes the whole row of the current cell, columns 1 to 4, and F9 the whole column, rows 1 to
  // 10.
  sheet.OnKey(kKeyF8, 0);
  EXPECT_EQ(sheet.selection().kind, kRangeRows);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{1, 3, 4, 3}));
  sheet.OnKey(kKeyF9, 0);
  EXPECT_EQ(sheet.GetSelectionRect(), (ui::Rect{2, 1, 2, 10}));
}

TEST_F(KeysTest, HomeEndAndPages) {
  Build(12, 60);
  sheet.MoveCurrentCell(3, 5, false, false);
  sheet.OnKey(kKeyEnd, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{12, 5}));
  EXPECT_TRUE(sheet.IsCurrentCellVisible());
  sheet.OnKey(kKeyHome, kModCtrl);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{1, 1}));
  sheet.OnKey(kKeyEnd, kModCtrl);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{12, 60}));
  sheet.OnKey(kKeyHome, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{1, 60}));

  // Coming from row 60, row 2 is above the view and becomes its first row. The pane is 257 pixels
  // high, so 12 rows of 20 are whole and a thirteenth, row 14, is cut off.
  sheet.MoveCurrentCell(1, 2, false, false);
  ASSERT_EQ(sheet.FirstVisible(3).row, 2);
  sheet.OnKey(kKeyPageDown, 0);  // the last, cut-off row becomes the first
  EXPECT_EQ(sheet.FirstVisible(3).row, 14);
  EXPECT_EQ(sheet.GetCurrentCell().row, 14);
  sheet.OnKey(kKeyPageDown, kModCtrl);  // Ctrl alone does nothing
  EXPECT_EQ(sheet.FirstVisible(3).row, 14);
  // With Shift the view moves 12 rows, from 14 to 26, and the selection grows with it, but the
  // current cell stays on row 14. The plain PageUp that follows moves both back by 12.
  sheet.OnKey(kKeyPageDown, kModShift);
  EXPECT_EQ(sheet.FirstVisible(3).row, 26);
  EXPECT_EQ(sheet.GetCurrentCell().row, 14);
  EXPECT_EQ(sheet.selection().rect.bottom, 26);
  sheet.OnKey(kKeyPageUp, 0);
  EXPECT_EQ(sheet.FirstVisible(3).row, 14);
  EXPECT_EQ(sheet.GetCurrentCell().row, 2);
}

TEST_F(KeysTest, MovingOneRowPastTheBottomScrollsOneLine) {
  Build(3, 40);
  sheet.MoveCurrentCell(1, 12, false, false);
  ASSERT_EQ(sheet.FirstVisible(3).row, 1);
  sheet.OnKey(kKeyDown, 0);  // row 13 is cut off at the bottom of the 257-pixel pane
  EXPECT_EQ(sheet.FirstVisible(3).row, 2);
  sheet.OnKey(kKeyDown, kModCtrl);
  EXPECT_EQ(sheet.GetCurrentCell().row, 40);
  EXPECT_TRUE(sheet.IsCurrentCellVisible());
  // Twelve whole rows fit, so the view starts at 29 and row 40 is the last one shown in full.
  EXPECT_EQ(sheet.FirstVisible(3).row, 40 - 12 + 1);
}

TEST_F(KeysTest, F7MovesTheCurrentCellToTheNextPane) {
  Build(10, 40);
  // A split inside the cell area gives all four panes room, so the pane after 0 is 1.
  sheet.SetSplitPos(137, 120);
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.SetActivePane(0);
  sheet.OnKey(kKeyF7, 0);
  EXPECT_EQ(sheet.GetActivePane(), 1);
}

}  // namespace
}  // namespace grid
