/*
 * Tests the paged grid window without a GUI: recording ports stand in for the window and its bars,
 * and a canvas with fixed text widths makes each tab position predictable. BuildThreePages sets up
 * three tables in the order an owner would, and the tests then click the strip, switch pages or
 * paint and compare the results. Text widths have to be in place before the pages are built,
 * because the tab ends are computed from them.
 */
#include <gtest/gtest.h>

#include <map>

#include "grid/testing/store_grid_window.h"
#include "grid/window/grid_window.h"

namespace grid {
namespace {

// Measures "長" as 18 x 16 and other texts by a table (8 pixels per byte
// otherwise).
class MeasureCanvas : public ui::RecordingCanvas {
 public:
  // An unlisted text falls back to its UTF-8 byte count, so a text with multi-byte characters
  // measures wider than its character count suggests.
  ui::Size MeasureText(std::string_view utf8) override {
    if (utf8 == "長") return {18, 16};
    const auto it = widths.find(std::string(utf8));
    return {it != widths.end() ? it->second : 8 * static_cast<int>(utf8.size()), 12};
  }
  std::map<std::string, int> widths;
};

class GridWindowTest : public ::testing::Test {
 protected:
  // The body runs once every member exists, so the owner can be given pointers to the ports and
  // the canvas here. The widths are filled in afterwards, through the same canvas object.
  GridWindowTest() {
    window.client = {0, 0, 400, 300};
    owner.SetPorts(&window, &bars, &status);
    owner.SetMeasureCanvas(&canvas);
    canvas.widths = {{"one", 30}, {"two", 40}, {"three", 50}};
  }

  // The set-up order of an owner: font, pages, each page's table, style,
  // initialise.
  void BuildThreePages(int style = kStyleTabStrip) {
    owner.SetFont(ui::CanvasFont{"MS UI Gothic", 12});
    owner.AddSheet(1, 1, "one", "", true);
    owner.AddSheet(2, 1, "two", "", true);
    owner.AddSheet(3, 1, "three", "", true);
    for (int page = 1; page <= 3; ++page) {
      // A failed ASSERT leaves only this helper, not the test that called it.
      ASSERT_NE(owner.SelectSheet(page, 1), nullptr);
      // The pages get 5, 6 and 7 columns, so a mix-up between pages can show.
      owner.SetupSheet(0, 4 + page, 20, 0, 0, 1, 1, 0, 1);
      owner.SetHeaderText(1, 1, "名前", 1, 1);
      for (int c = 0; c <= 4 + page; ++c) owner.SetColumnWidth(c, c == 0 ? 30 : 50);
      owner.SetLabelHeight(20);
      owner.SetCellHeight(20);
      owner.RecalcLayout();
    }
    // The loop leaves page 3 current; the tests expect to start on page 1.
    owner.SelectSheet(1, 1);
    owner.SetStyle(style);
    owner.Initialize();
  }

  testing::RecordingWindow window;
  testing::RecordingScrollBars bars;
  testing::RecordingStatusBar status;
  MeasureCanvas canvas;
  // Declared last and so destroyed first, while the ports and the canvas it points to still exist.
  testing::StoreGridWindow owner;
};

TEST_F(GridWindowTest, SheetsAreAddressedByPageAndSheetFromOne) {
  EXPECT_NE(owner.AddSheet(1, 1, "one", "", true), nullptr);
  EXPECT_EQ(owner.GetSheet(2, 1), nullptr);
  EXPECT_EQ(owner.GetSheet(1, 0), nullptr);
  EXPECT_EQ(owner.GetSheet(0, 1), nullptr);
  EXPECT_EQ(owner.AddSheet(0, 1, "x", "", true), nullptr);

  testing::StoreGridWindow empty;
  // Adding sheet 3 of page 2 to a grid with no pages makes the page count 2, but the places before
  // it stay empty and answer null.
  CGridSheet* added = empty.AddSheet(2, 3, "x", "", true);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(empty.page_count(), 2);
  EXPECT_EQ(empty.GetSheet(1, 1), nullptr);
  EXPECT_EQ(empty.GetSheet(2, 1), nullptr);
  EXPECT_EQ(empty.GetSheet(2, 2), nullptr);
  EXPECT_EQ(empty.GetSheet(2, 3), added);
  EXPECT_EQ(empty.GetSheet(2, 4), nullptr);
}

// No sheet is ever added here, so each call has to cope with a null current table. The neutral
// answer differs by method: pane 3, width -1, height 1, colour 0.
TEST_F(GridWindowTest, OperationsWithoutATableAnswerNeutralValues) {
  EXPECT_EQ(owner.SelectSheet(1, 1), nullptr);
  EXPECT_EQ(owner.GetCurrentCell(), (GridCell{1, 1}));
  EXPECT_EQ(owner.GetActivePane(), 3);
  EXPECT_EQ(owner.GetSplitPos(), (ui::Point{0, 0}));
  EXPECT_TRUE(owner.GetRangeRect(0, 1, 1, 2, 2).IsEmpty());
  EXPECT_EQ(owner.GetSheetColumnWidth(1, 1, 1), -1);
  EXPECT_EQ(owner.GetSheetLabelHeight(1, 1), 1);
  EXPECT_EQ(owner.GetSheetCellHeight(4, 1), 1);
  EXPECT_EQ(owner.IsColumnVisible(1, 1, 1), 1);
  EXPECT_EQ(owner.IsColumnResizable(1), 1);
  EXPECT_EQ(owner.ShowColumn(1, false), -1);
  EXPECT_EQ(owner.SetCornerColor(0x123456), 0u);
  EXPECT_EQ(owner.SetDoubleBuffer(true), 0);
  EXPECT_EQ(owner.ShowStatusBar(true), 0);
  EXPECT_EQ(owner.RecalcLayout(), 0);
  EXPECT_EQ(owner.Initialize(), 0);
  EXPECT_EQ(owner.ShowSheetTab(1, 1, false), 0);
  EXPECT_EQ(owner.SetSheetFocus(true), 0);
  GridScrollState state{};
  EXPECT_FALSE(owner.GetScrollState(&state));
  GridCell cell;
  ui::Rect rect;
  EXPECT_EQ(owner.DragSelect(4, 10, 10, 3, &cell, &rect), 0);
  ui::RecordingCanvas paint;
  owner.Paint(paint);
  EXPECT_FALSE(owner.DrawCell(paint, 1, 1, {0, 0, 10, 10}));
}

TEST_F(GridWindowTest, TabEndsFollowTheShownTabs) {
  BuildThreePages();
  EXPECT_EQ(owner.strip().band_width(), 0);
  EXPECT_EQ(owner.strip().strip_height(), 20);  // larger of 18 and 16, plus 2
  // Each tab is its text width plus 10: 30 + 10 = 40, 40 + 40 + 10 = 90, 90 + 50 + 10 = 150.
  EXPECT_EQ(owner.strip().tab_ends(), (std::vector<int>{40, 90, 150}));
  EXPECT_EQ(owner.ShowSheetTab(2, 1, false), 1);
  // A hidden tab keeps its entry with zero width, so the list can still be indexed by page: tab 2
  // ends where tab 1 does, and tab 3 ends at 40 + 60 = 100.
  EXPECT_EQ(owner.strip().tab_ends(), (std::vector<int>{40, 40, 100}));
  owner.ShowSheetTab(2, 1, false);
  EXPECT_EQ(owner.strip().tab_ends(), (std::vector<int>{40, 40, 100}));
  owner.ShowSheetTab(2, 1, true);
  EXPECT_EQ(owner.strip().tab_ends(), (std::vector<int>{40, 90, 150}));
}

TEST_F(GridWindowTest, StripButtonsSitAtTheRightEndOfTheStrip) {
  BuildThreePages();
  const GridTabStrip& strip = owner.strip();
  // The buttons are squares as high as the strip, 20, packed against the right edge of the 400
  // wide client area.
  EXPECT_EQ(strip.button(kScrollRightButton).rect, (ui::Rect{380, 0, 400, 20}));
  EXPECT_EQ(strip.button(kScrollLeftButton).rect, (ui::Rect{360, 0, 380, 20}));
  EXPECT_TRUE(strip.button(kScrollUpButton).rect.IsEmpty());  // no band
  EXPECT_FALSE(strip.button(kScrollLeftButton).enabled);      // on the first tab
  // The tabs end at 150, left of the buttons: nothing to scroll to.
  EXPECT_FALSE(strip.button(kScrollRightButton).enabled);
  EXPECT_TRUE(owner.ClickStrip(365, 5));  // disabled scroll-left: handled, nothing moves
  EXPECT_EQ(strip.first_tab(), 1);
}

TEST_F(GridWindowTest, ScrollingTheTabsStaysWithinThePages) {
  // Set before building, so that the tabs, at 210 each, run to 630 and pass under the buttons that
  // start at 360.
  canvas.widths = {{"one", 200}, {"two", 200}, {"three", 200}};
  BuildThreePages();
  GridTabStrip& strip = owner.strip();
  ASSERT_TRUE(strip.button(kScrollRightButton).enabled);
  EXPECT_TRUE(owner.ClickStrip(385, 5));
  EXPECT_EQ(strip.first_tab(), 2);
  EXPECT_TRUE(strip.button(kScrollLeftButton).enabled);
  owner.ClickStrip(385, 5);
  EXPECT_EQ(strip.first_tab(), 3);
  EXPECT_FALSE(strip.button(kScrollRightButton).enabled);
  // The click may or may not be reported as handled; what counts is that the first tab stays at 3.
  EXPECT_FALSE(owner.ClickStrip(385, 5) && strip.first_tab() != 3);
  // Tab 3 now starts at the left edge.
  EXPECT_EQ(strip.HitTest(kStyleTabStrip, 100, 10), 3);
}

TEST_F(GridWindowTest, TabClicksSelectPagesUnlessTabsAreOff) {
  BuildThreePages();
  EXPECT_EQ(owner.current(), owner.GetSheet(1, 1));
  EXPECT_TRUE(owner.ClickStrip(60, 10));  // inside tab 2 (40..90)
  EXPECT_EQ(owner.current_page(), 2);
  EXPECT_TRUE(owner.ClickStrip(120, 10));
  EXPECT_EQ(owner.current_page(), 3);
  // Over the slanted start of tab 2 near the top, the point belongs to none.
  EXPECT_EQ(owner.strip().HitTest(kStyleTabStrip, 41, 1), 0);
  // The same x near the bottom of the strip is inside tab 2, because the tab's side slants.
  EXPECT_EQ(owner.strip().HitTest(kStyleTabStrip, 41, 19), 2);
  EXPECT_FALSE(owner.ClickStrip(60, 25));  // below the strip

  // With tabs off the strip keeps its height and still takes clicks, but page 3 stays current and
  // no tab name is painted.
  owner.SetStyle(kStyleTabStrip | kStyleNoTabs);
  EXPECT_EQ(owner.strip().strip_height(), 20);
  EXPECT_TRUE(owner.ClickStrip(20, 10));
  EXPECT_EQ(owner.current_page(), 3);
  ui::RecordingCanvas paint;
  owner.Paint(paint);
  for (const ui::CanvasOp& op : paint.ops) EXPECT_NE(op.text, "one");

  // kStyleNoStrips wins over kStyleTabStrip when both are set.
  owner.SetStyle(kStyleNoStrips | kStyleTabStrip);
  EXPECT_EQ(owner.strip().strip_height(), 0);
  EXPECT_FALSE(owner.ClickStrip(20, 10));
}

TEST_F(GridWindowTest, TablesSitBelowTheStrip) {
  BuildThreePages();
  EXPECT_EQ(owner.current()->cell_area().top, 20);
  owner.SetStyle(kStyleTabStrip | kStyleBand);
  EXPECT_EQ(owner.strip().band_width(), 20);
  EXPECT_EQ(owner.current()->cell_area().left, 20);
  // The layout reaches pages that are not current as well.
  EXPECT_EQ(owner.GetSheet(2, 1)->cell_area().left, 20);
}

TEST_F(GridWindowTest, LinkedPagesCarryRowsButKeepColumns) {
  BuildThreePages();
  owner.SetLinkedPages(true);
  owner.SelectSheet(2, 1);
  // Gives page 2 a column of its own. After the switch it must still be in column 2 but take row 6
  // from page 1.
  owner.SetCurrentCell(2, 1);
  owner.SelectSheet(1, 1);
  owner.SetCellHeight(24);
  owner.SetCurrentCell(4, 6);
  owner.SetSplitPos(150, 120);
  owner.SetActivePane(1);
  GridScrollState state{};
  owner.GetScrollState(&state);
  const CGridSheet& first = *owner.GetSheet(1, 1);
  // A copy taken before the page changes, to compare with afterwards.
  const GridScrollState from = first.GetScrollState();

  owner.SelectSheet(2, 1);
  const CGridSheet& second = *owner.current();
  EXPECT_EQ(second.GetCurrentCell(), (GridCell{2, 6}));
  EXPECT_EQ(second.GetCellHeight(), 24);
  EXPECT_EQ(second.GetSplitPos(), first.GetSplitPos());
  EXPECT_EQ(second.GetActivePane(), 1);
  const GridScrollState to = second.GetScrollState();
  // Each pane has two slots in the state: the odd one has to match page 1, the even one stays at
  // 1.
  for (int pane = 0; pane < 4; ++pane) {
    EXPECT_EQ(to[2 * pane + 1], from[2 * pane + 1]) << pane;
    EXPECT_EQ(to[2 * pane], 1) << pane;
  }

  // Once unlinked, page 3 shows its own cell and height 20, although page 1 was set to 24.
  owner.SetLinkedPages(false);
  owner.SelectSheet(3, 1);
  EXPECT_EQ(owner.current()->GetCurrentCell(), (GridCell{1, 1}));
  EXPECT_EQ(owner.current()->GetCellHeight(), 20);
}

TEST_F(GridWindowTest, TheOwnerAnswersTheCellsOfEveryPage) {
  BuildThreePages();
  owner.store.texts[{1, 1}] = "セル";
  ui::RecordingCanvas paint;
  owner.Paint(paint);
  bool drawn = false, tab_drawn = false;
  for (const ui::CanvasOp& op : paint.ops) {
    drawn |= op.text == "セル";
    tab_drawn |= op.text == "three";
  }
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(tab_drawn);

  testing::FakeClipboardText clipboard;
  clipboard.text = "p\tq\r\n";
  owner.SetCurrentCell(2, 2);
  EXPECT_EQ(owner.current()->PasteFromClipboard(true), 1);
  // Two pasted cells make four writes, and the first cell's text is at index 1, after an opening
  // write.
  ASSERT_EQ(owner.store.writes.size(), 4u);
  EXPECT_EQ(owner.store.writes[1], (testing::CellWrite{0x10, 2, 2, 0, 0, "p", -1, 0}));
}

}  // namespace
}  // namespace grid
