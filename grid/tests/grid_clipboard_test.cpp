/*
 * Tests of the sheet's copying and pasting, and of its range kinds, choice lists and search in a
 * cell. A typical test builds a table, places the current cell or a selection, fills the clipboard
 * fake and calls the sheet. It then compares the writes the owner received, in order, and the
 * messages shown to the user. A refused paste must leave the list of writes empty, without even
 * the entries that open and close an action.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_fixture.h"
#include "platform/user_services.h"

namespace grid {
namespace {

using testing::CellWrite;

class ClipboardTest : public GridFixture {
 protected:
  // The move has to come first: it sets the corner from which the selection is then extended.
  void Select(int left, int top, int right, int bottom) {
    sheet.MoveCurrentCell(left, top, false, false);
    sheet.ExtendSelectionTo(right, bottom);
  }
  // The cells written with flag 0x10, as (column, row, text).
  std::vector<std::tuple<int, int, std::string>> CellsWritten() const {
    std::vector<std::tuple<int, int, std::string>> cells;
    // The filter drops the entries that open and close the action (0x10100 and 0x20000 in a
    // paste), which name no cell.
    for (const CellWrite& w : owner.store.writes)
      if (w.flags == 0x10) cells.emplace_back(w.column, w.row, w.text);
    return cells;
  }

  testing::FakeClipboardText clipboard;
  platform::RecordingUserServices user;
  // Declared after user because it holds its address: members are destroyed in reverse order, so
  // it goes first.
  platform::ScopedUserServices scoped_user{&user};
};

TEST_F(ClipboardTest, CopyWritesVisibleColumnsTabSeparatedWithCrLf) {
  Build(4, 5);
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 2; ++r) owner.texts[{c, r}] = std::to_string(c) + std::to_string(r);
  // A hidden column in the middle leaves neither text nor tab: 11 and 31 end up one tab apart.
  sheet.ShowColumn(2, false);
  sheet.CopyToClipboard(1, 1, 3, 2);
  EXPECT_EQ(clipboard.text, "11\t31\r\n12\t32\r\n");

  // The last column hidden: a tab still follows the last visible cell.
  sheet.ShowColumn(2, true);
  sheet.ShowColumn(3, false);
  // The corners are given in reverse, yet the text still runs from the top left.
  EXPECT_EQ(sheet.CopyText(3, 2, 1, 1), "11\t21\t\r\n12\t22\t\r\n");
}

TEST_F(ClipboardTest, CopyConvertsToCp932AtTheBoundary) {
  Build(2, 1);
  // Three bytes in UTF-8 but two in CP932, so the comparison fails if the text is passed on
  // unconverted.
  owner.texts[{1, 1}] = "長";
  sheet.CopyToClipboard(1, 1, 1, 1);
  EXPECT_EQ(clipboard.text, "\x92\xb7\r\n");
}

TEST_F(ClipboardTest, PasteOnOneCellWritesTheBlockAsOnePasteAction) {
  Build(4, 5);
  sheet.MoveCurrentCell(2, 3, false, false);
  clipboard.text = "a\tb\r\n";
  EXPECT_EQ(sheet.PasteFromClipboard(true), 1);
  // The cell writes stand between one opening and one closing entry. The block starts at the
  // current cell (2, 3), so b lands one column to the right.
  const std::vector<CellWrite> expected = {
      {0x10100, 0, 0, 0, 0, "", -1, 0},
      {0x10, 2, 3, 0, 0, "a", -1, 0},
      {0x10, 3, 3, 0, 0, "b", -1, 0},
      {0x20000, 0, 0, 0, 0, "", -1, 0},
  };
  EXPECT_EQ(owner.store.writes, expected);
}

TEST_F(ClipboardTest, PasteTilesTheBlockOverASelectionItDivides) {
  Build(6, 6);
  Select(1, 1, 4, 3);  // 4 columns x 3 rows
  clipboard.text = "x\ty";  // no line end: one is added
  EXPECT_EQ(sheet.PasteFromClipboard(false), 1);
  std::vector<std::tuple<int, int, std::string>> expected;
  // The block is 2 x 1 and the selection 4 x 3, so it fits twice across and three times down: odd
  // columns get x, even ones y.
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 4; ++c) expected.emplace_back(c, r, c % 2 ? "x" : "y");
  EXPECT_EQ(CellsWritten(), expected);
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(ClipboardTest, PasteRefusesABlockThatDoesNotDivideTheSelection) {
  Build(6, 6);
  // Three columns are no multiple of the block's two, so the paste is refused as a whole rather
  // than cut off at the edge.
  Select(1, 1, 3, 3);
  clipboard.text = "x\ty\r\n";
  EXPECT_EQ(sheet.PasteFromClipboard(true), 0);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "クリップボードのデータ数と選択範囲のセル数が一致していません");
  EXPECT_TRUE(owner.store.writes.empty());
  ui::Rect rect{1, 1, 1, 1};
  // The same selection and clipboard are refused here too, so the two functions have to agree on
  // what fits.
  EXPECT_EQ(sheet.GetPasteRect(&rect), 0);
  EXPECT_TRUE(rect.IsEmpty());
}

TEST_F(ClipboardTest, PasteRefusesANonRectangularSelection) {
  Build(6, 6);
  Select(1, 1, 1, 1);
  // Sets the first cell aside as a range of its own; (3, 3) then becomes a second one, and the two
  // together form no rectangle.
  sheet.PushSelection();
  sheet.SetCurrentCell(3, 3, 3);
  sheet.ExtendSelectionTo(3, 3);
  clipboard.text = "x\r\n";
  EXPECT_EQ(sheet.PasteFromClipboard(true), 0);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "選択セルが矩形ではありません");
  EXPECT_TRUE(owner.store.writes.empty());
}

TEST_F(ClipboardTest, PasteSkipsDisabledAndHiddenCellsAndRaggedLines) {
  Build(5, 5);
  sheet.EnableCell(2, 1, false);
  sheet.ShowColumn(4, false);
  sheet.MoveCurrentCell(1, 1, false, false);
  // A disabled column uses up its value while a hidden one does not: b is lost at column 2, but d
  // moves on to column 5.
  clipboard.text = "a\tb\tc\td\r\ne\r\n";
  EXPECT_EQ(sheet.PasteFromClipboard(false), 1);
  // b lands on disabled column 2 and is dropped; column 4 is hidden and
  // takes nothing; the second line has one cell.
  const std::vector<std::tuple<int, int, std::string>> expected = {
      {1, 1, "a"}, {3, 1, "c"}, {5, 1, "d"}, {1, 2, "e"}};
  EXPECT_EQ(CellsWritten(), expected);
}

TEST_F(ClipboardTest, PasteOfTextThatIsNotCp932NeverShiftsCells) {
  Build(3, 2);
  sheet.MoveCurrentCell(1, 1, false, false);
  // The tab is no valid second byte for 0x81. A conversion that swallowed it would join both cells
  // into one, so the test checks that z still arrives in column 2; the text of the first cell is
  // left open.
  clipboard.text = std::string("\x81\tz\r\n");  // a lone lead byte
  EXPECT_EQ(sheet.PasteFromClipboard(false), 1);
  const auto cells = CellsWritten();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_EQ(std::get<0>(cells[1]), 2);
  EXPECT_EQ(std::get<2>(cells[1]), "z");
}

TEST_F(ClipboardTest, EmptyClipboardPastesNothing) {
  Build(3, 2);
  EXPECT_EQ(sheet.PasteFromClipboard(true), 0);
  EXPECT_TRUE(owner.store.writes.empty());
  ui::Rect rect;
  EXPECT_EQ(sheet.GetPasteRect(&rect), 0);
}

TEST_F(ClipboardTest, PasteRectIsTheBlockAtTheCurrentCellOrTheSelection) {
  Build(6, 6);
  sheet.MoveCurrentCell(2, 2, false, false);
  clipboard.text = "a\tb\tc\r\nd\r\n";
  ui::Rect rect;
  EXPECT_EQ(sheet.GetPasteRect(&rect), 1);
  // The longer line sets the width: 3 columns and 2 rows from (2, 2) end at column 2 + 3 - 1 = 4
  // and row 2 + 2 - 1 = 3.
  EXPECT_EQ(rect, (ui::Rect{2, 2, 4, 3}));
  // 6 x 4 cells hold the 3 x 2 block twice each way, so the whole selection is the target.
  Select(1, 1, 6, 4);
  EXPECT_EQ(sheet.GetPasteRect(&rect), 1);
  EXPECT_EQ(rect, (ui::Rect{1, 1, 6, 4}));
}

TEST_F(ClipboardTest, PutCellTextConvertsRowsAsTheModeSays) {
  Build(3, 4, 2);  // two rows per record
  sheet.ShowSubRow(1, false);  // display row r is data row 2r
  // The last argument is the mode. Display rows 2 and 1 are data rows 4 and 2: mode 0 converts
  // both rows, mode 1 only the first, and mode 2 passes 2 and 1 on unchanged.
  sheet.PutCellText(0x10, 1, 2, 3, 1, "t", -1, 0, 0);
  sheet.PutCellText(0x10, 1, 2, 3, 1, "t", -1, 0, 1);
  sheet.PutCellText(0x10, 1, 2, 3, 1, "t", -1, 0, 2);
  const std::vector<CellWrite> expected = {
      {0x10, 1, 4, 3, 2, "t", -1, 0}, {0x10, 1, 4, 3, 1, "t", -1, 0}, {0x10, 1, 2, 3, 1, "t", -1, 0}};
  EXPECT_EQ(owner.store.writes, expected);
}

TEST(ClassifyRange, WholeRowsColumnsAndTable) {
  struct Case {
    ui::Rect rect;
    int kind;
  } cases[] = {
      {{1, 1, 5, 9}, kRangeAll},  {{5, 9, 1, 1}, kRangeAll},     {{1, 5, 5, 7}, kRangeRows},
      {{2, 1, 2, 9}, kRangeColumns}, {{2, 2, 3, 3}, kRangeCells},
  };
  // The table is 5 columns by 9 rows. Full width alone makes rows, full height alone makes
  // columns, both together make the whole table, and the corners may come in reverse.
  for (const Case& c : cases) {
    CGridRange range(kRangeCells, c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
    CGridSheet::ClassifyRange(&range, 5, 9);
    EXPECT_EQ(range.kind, c.kind) << c.rect.left << "," << c.rect.top;
  }
  // A range already marked as columns keeps its kind, although it covers the whole table.
  CGridRange columns(kRangeColumns, 1, 1, 5, 9);
  CGridSheet::ClassifyRange(&columns, 5, 9);
  EXPECT_EQ(columns.kind, kRangeColumns);
  // Has no result to check; the call only has to return on null.
  CGridSheet::ClassifyRange(nullptr, 5, 9);
}

TEST_F(ClipboardTest, ChoicesByIndexAndByText) {
  Build(3, 3);
  // The empty line counts as choice 2, so the last text has index 3. An index past the end also
  // gives an empty text, so the text alone does not tell the two apart.
  owner.store.choices[{1, 1}] = "赤\n青\n\n緑";
  EXPECT_EQ(sheet.GetChoiceText(1, 1, 1), "青");
  EXPECT_EQ(sheet.GetChoiceText(1, 1, 2), "");
  EXPECT_EQ(sheet.GetChoiceText(1, 1, 3), "緑");
  EXPECT_EQ(sheet.GetChoiceText(1, 1, 4), "");
  EXPECT_EQ(CGridSheet::FindChoiceIndex("緑", "赤\n青\n\n緑"), 3);
  EXPECT_EQ(CGridSheet::FindChoiceIndex("", "赤\n\n緑"), 1);
  // A choice has to match as a whole; being the start of a longer one is not enough.
  EXPECT_EQ(CGridSheet::FindChoiceIndex("青", "赤\n青い"), -1);
  EXPECT_EQ(CGridSheet::FindChoiceIndex("赤", "赤"), 0);
}

TEST_F(ClipboardTest, FindInCellFoldsCaseUnlessAskedAndSkipsTheCurrentCell) {
  Build(4, 4);
  owner.texts[{1, 1}] = "ＡＢＣ abc";
  owner.texts[{3, 2}] = "ＡＢＣ abc";
  struct Case {
    std::string search;
    bool whole, match_case, found;
  } cases[] = {
      {"ａｂｃ", false, false, true}, {"ａｂｃ", false, true, false}, {"ABC", false, false, true},
      {"ＡＢＣ ABC", true, false, true}, {"ＡＢＣ", true, false, false}, {"xyz", false, false, false},
  };
  for (const Case& c : cases) {
    // A hit moves the current cell, so each case has to start from (1, 1) again.
    sheet.MoveCurrentCell(1, 1, false, false);
    EXPECT_EQ(sheet.FindInCell(c.search, 3, 2, 0, 0, c.whole, c.match_case), c.found) << c.search;
    EXPECT_EQ(sheet.GetCurrentCell(), (c.found ? GridCell{3, 2} : GridCell{1, 1})) << c.search;
  }
  sheet.MoveCurrentCell(1, 1, false, false);
  // The text is there, but the search must get past the cell it stands on, or repeating it would
  // never advance.
  EXPECT_FALSE(sheet.FindInCell("abc", 1, 1, 0, 0, false, false));

  // With cell parts another part of the current cell is a new place.
  sheet.ShowSecondFrame(true);
  // Two parts make (1, 1) two places: part 1 is the current one and is skipped, part 2 is found
  // and becomes current.
  owner.part_counts[{1, 1}] = 2;
  sheet.SetCurrentPart({1, 1});
  EXPECT_FALSE(sheet.FindInCell("abc", 1, 1, 1, 1, false, false));
  EXPECT_TRUE(sheet.FindInCell("abc", 1, 1, 2, 1, false, false));
  EXPECT_EQ(sheet.GetCurrentPart(), (CellPart{2, 1}));
  ui::Rect cell;
  sheet.GetCellRect(sheet.GetActivePane(), 1, 1, &cell);
  // Of two equal parts the second starts at half the cell's width.
  EXPECT_EQ(sheet.PartRect().left, cell.left + cell.width() / 2);

  // A cell beyond the pane is scrolled into view.
  Build(4, 300);
  owner.texts[{4, 250}] = "far";
  EXPECT_TRUE(sheet.FindInCell("FAR", 4, 250, 0, 0, false, false));
  EXPECT_TRUE(sheet.IsCurrentCellVisible());
}

}  // namespace
}  // namespace grid
