/*
 * Checks the table model of CGridSheet without a window: row mapping, headers, visibility, owner
 * calls, linked fonts and the current cell. Each test makes its own sheet, changes it and reads
 * the result back through the getters. Cell columns and rows count from 1. Rows passed to the
 * sheet are displayed rows, and MakeCellPos turns one into the data row behind it, which differs
 * as soon as a sub-row is hidden.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_fixture.h"

namespace grid {
namespace {

TEST(GridModel, HiddenSubRowsMapDisplayRowsToDataRows) {
  CGridSheet sheet;
  // Two columns and four records of two sub-rows each give eight rows.
  sheet.Create(1, 1, 0, nullptr, 2, 4, 0, 0, 1, 1, 0, 2);
  EXPECT_EQ(sheet.GetSize(), (GridCell{2, 8}));
  EXPECT_EQ(sheet.MakeCellPos(1, 3), (GridCell{1, 3}));
  EXPECT_EQ(sheet.ShowSubRow(1, false), 1);
  EXPECT_EQ(sheet.visible_sub_rows(), 1);
  EXPECT_EQ(sheet.GetSize().row, 4);
  // With sub-row 1 hidden, each record shows one row, so display row 3 is sub-row 2 of record 3:
  // data row (3 - 1) * 2 + 2 = 6.
  EXPECT_EQ(sheet.MakeCellPos(1, 3).row, 6);
  EXPECT_EQ(sheet.SubRowOfRow(3), 2);
  sheet.ShowSubRow(1, true);
  EXPECT_EQ(sheet.GetSize().row, 8);
}

TEST(GridModel, TheLastVisibleSubRowStaysShown) {
  CGridSheet sheet;
  sheet.Create(1, 1, 0, nullptr, 2, 3, 0, 1, 1, 1, 0, 3);
  sheet.ShowSubRow(1, false);
  sheet.ShowSubRow(3, false);
  EXPECT_EQ(sheet.visible_sub_rows(), 1);
  // Sub-row 2 is the only one left, so this call is refused; otherwise the records would have no
  // row to show.
  sheet.ShowSubRow(2, false);
  EXPECT_EQ(sheet.IsSubRowVisible(2), 1);
  EXPECT_EQ(sheet.visible_sub_rows(), 1);
  // Three records with one visible sub-row each; the extra row is not added to the count.
  EXPECT_EQ(sheet.GetSize().row, 3);
  EXPECT_EQ(sheet.extra_rows(), 1);
  // Display row 2 is the second record's only visible sub-row.
  EXPECT_EQ(sheet.MakeCellPos(1, 2).row, 5);
}

TEST(GridModel, HeadersNumberTheColumnsAndSpansLeadToTheirAnchor) {
  CGridSheet sheet;
  sheet.Create(1, 1, nullptr, 3, 2);
  CGridLabelCell cell;
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(sheet.GetHeaderCell(c, 0, &cell), (GridCell{c, 0}));
    EXPECT_EQ(cell.text, std::to_string(c));
  }
  EXPECT_EQ(CGridLabelCell().text, "No Name");
  // The text covers columns 2 and 3, so a lookup at column 3 leads to the anchor (2, 0).
  EXPECT_EQ(sheet.SetHeaderText(2, 0, 2, 1, "幅"), 1);
  EXPECT_EQ(sheet.GetHeaderCell(3, 0, &cell), (GridCell{2, 0}));
  EXPECT_EQ(cell.text, "幅");
  EXPECT_EQ(cell.column_span, 2);
  EXPECT_EQ(sheet.SetHeaderText(1, 0, 0, 1, "x"), 0);
  // A span reaching beyond the table is cut at its edge.
  EXPECT_EQ(sheet.SetHeaderText(3, 0, 5, 1, "z"), 1);
  // Column 3 now has a header of its own instead of lying in the span from column 2.
  sheet.GetHeaderCell(3, 0, &cell);
  EXPECT_EQ(cell.column_span, 1);
}

TEST(GridModel, IndicesOutsideTheTableAnswerNeutrallyAndWriteNothing) {
  CGridSheet sheet;
  sheet.Create(1, 1, 0, nullptr, 3, 2, 0, 0, 1, 1, 1, 2);
  // The calls run in the written order while the array is filled, so the refused changes have been
  // tried before the loop compares anything. With three columns and two sub-rows, 4 is C+1 and 3
  // is P+1.
  const struct {
    const char* what;
    int got, want;
  } cases[] = {
      {"width of C+1", sheet.GetColumnWidth(4), -1},
      {"width of -1", sheet.GetColumnWidth(-1), -1},
      {"visible 0", sheet.IsColumnVisible(0), 0},
      {"visible C+1", sheet.IsColumnVisible(4), 0},
      {"resizable 0", sheet.IsColumnResizable(0), 1},
      {"resizable C+1", sheet.IsColumnResizable(4), 1},
      {"show column 0", sheet.ShowColumn(0, false), -1},
      {"show column C+1", sheet.ShowColumn(4, false), -1},
      {"sub-row 0 visible", sheet.IsSubRowVisible(0), 0},
      {"sub-row P+1 visible", sheet.IsSubRowVisible(3), 0},
      {"show sub-row P+1", sheet.ShowSubRow(3, false), 0},
      {"enabled C+1", sheet.IsCellEnabled(4, 1), 0},
      {"enabled sub-row P+1", sheet.IsCellEnabled(1, 3), 0},
      {"enabled column 0", sheet.IsCellEnabled(0, 1), 0},
      {"enable C+1", sheet.EnableCell(4, 1, false), 0},
      {"set width C+1", sheet.SetColumnWidth(4, 10), 0},
      {"header colour", sheet.SetHeaderColor(4, 0, 1), 0},
      {"row label colour", sheet.SetRowLabelColor(1, 2, 1), 0},
      {"label width", sheet.GetLabelColumnWidth(2), -1},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
  CGridLabelCell cell;
  EXPECT_EQ(sheet.GetHeaderCell(4, 0, &cell), (GridCell{0, -1}));
  // Sub-rows count from 0 in row labels, so with two sub-rows index 2 is the first one outside.
  EXPECT_EQ(sheet.GetRowLabelCell(1, 2, &cell), (GridCell{0, -1}));
}

TEST(GridModel, HidingAColumnZeroesItsWidthUntilSetAgain) {
  CGridSheet sheet;
  sheet.Create(1, 1, nullptr, 3, 2);
  sheet.SetColumnWidth(2, 40);
  sheet.ShowColumn(2, false);
  EXPECT_EQ(sheet.GetColumnWidth(2), 0);
  EXPECT_EQ(sheet.IsColumnVisible(2), 0);
  sheet.ShowColumn(2, true);
  EXPECT_EQ(sheet.IsColumnVisible(2), 1);
  // Showing a column restores its visibility but not the old width of 40; the caller has to set a
  // width again.
  EXPECT_EQ(sheet.GetColumnWidth(2), 0);
  sheet.SetColumnWidth(2, -5);
  EXPECT_EQ(sheet.GetColumnWidth(2), 0);
}

TEST(GridModel, OwnerCallsWaitForTheFirstLayout) {
  testing::RecordingOwner owner;
  owner.texts[{1, 1}] = "abc";
  owner.part_counts[{1, 1}] = 3;
  CGridSheet sheet;
  sheet.Create(1, 1, &owner, 2, 2);
  EXPECT_TRUE(sheet.owner_calls_suspended());
  // While calls are suspended the sheet gives fallback answers: empty text, one part, and a
  // refused write.
  EXPECT_EQ(sheet.GetCellText(1, 1, 0, 0, nullptr), "");
  EXPECT_EQ(sheet.GetCellPartCount(1, 1), 1);
  EXPECT_EQ(sheet.PutCellText(0x10, 1, 1, 0, 0, "x", -1, 0), 0);
  EXPECT_EQ(sheet.HitTestCellPart(1, 1, 0, 0, {}), (CellPart{1, 0}));
  EXPECT_TRUE(owner.calls.empty());
  sheet.SetOwnerCallsSuspended(false);
  EXPECT_EQ(sheet.GetCellText(1, 1, 0, 0, nullptr), "abc");
  EXPECT_EQ(sheet.GetCellPartCount(1, 1), 3);
  EXPECT_EQ(sheet.PutCellText(0x10, 1, 1, 0, 0, "x", -1, 0), 1);
  sheet.SetOwner(nullptr);
  EXPECT_EQ(sheet.GetCellText(1, 1, 0, 0, nullptr), "");
}

TEST(GridModel, LinkedFontsAndColoursFollowEachOther) {
  CGridSheet sheet;
  const ui::CanvasFont font{"IPAGothic", 14, 700, 128};
  sheet.SetCellFont(font);
  EXPECT_FALSE(sheet.GetHeaderFont() == font);
  sheet.SetFontsLinked(true);
  // Linking alone copies nothing that this test relies on; the font is set again so that the
  // header font follows.
  sheet.SetCellFont(font);
  EXPECT_EQ(sheet.GetHeaderFont(), font);
  sheet.SetTextColor(0x123456);
  EXPECT_EQ(sheet.colors().label_text, 0x123456u);
  EXPECT_EQ(sheet.colors().current_frame, 0x02000000u);
  EXPECT_EQ(sheet.colors().inner_frame, 0x020000FFu);
}

TEST(GridModel, CreatingAgainKeepsTheCurrentCellInTheTable) {
  CGridSheet sheet;
  sheet.Create(1, 1, nullptr, 5, 10);
  sheet.MoveCurrentCell(5, 10, false, false);
  sheet.Create(1, 1, nullptr, 3, 4);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{3, 4}));
  // An empty table has no cell to stand on, yet the current cell stays at (1, 1) rather than
  // dropping to 0.
  sheet.Create(1, 1, nullptr, 0, 0);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{1, 1}));
}

}  // namespace
}  // namespace grid
