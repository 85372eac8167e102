/*
 * Drives the search dialog, its text matcher, several smaller grid dialogs and the sort-key grid
 * through button and text calls, then reads back the outcome. The fixture's owner serves cell
 * texts from maps keyed by column and row, both counted from 1, and logs writes, while user logs
 * messages. Both logs grow through a test, so a later step that expects silence must clear them
 * first. Tables and stored settings are arranged before a dialog opens, because opening reads
 * them.
 */
#include <gtest/gtest.h>

#include "grid/sheet/grid_text_match.h"
#include "grid/tests/grid_window_fixture.h"
#include "grid/window/grid_dialogs.h"
#include "platform/messages.h"
#include "platform/settings_store.h"

namespace grid {
namespace {

using testing::CellWrite;

// The store is declared before the profile that is built on it. The destructor body runs before
// the members are destroyed, so the global pointer is cleared while the profile still exists.
class SearchTest : public GridWindowFixture {
 protected:
  SearchTest() { platform::SetAppProfile(&profile); }
  ~SearchTest() override { platform::SetAppProfile(nullptr); }

  // Opens the dialog on the window's table with a search text.
  void Open(const std::string& search, const std::string& replacement = "") {
    // Builds a fresh dialog, so a direction or progress object set on the previous one is lost.
    // The texts are set after Open() so that they replace what loading put there.
    dialog = std::make_unique<CSearchDlg>();
    dialog->window = &owner;
    dialog->table = table;
    dialog->Open();
    dialog->SetText(kSearchText, search);
    dialog->SetText(kSearchReplacement, replacement);
  }
  void SetDirection(int id) {
    // Relies on the direction ids being consecutive. Writing all of them clears the earlier
    // choice, so one stays checked.
    for (int i = kSearchUp; i <= kSearchFromBottom; ++i) dialog->SetChecked(i, i == id);
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const auto& m : user.messages) texts.push_back(m.text);
    return texts;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  std::unique_ptr<CSearchDlg> dialog;
};

TEST(GridTextMatch, FoldsLettersAndReplacesLeftToRight) {
  struct Case {
    const char *text, *search;
    bool whole, match_case, matches;
  } cases[] = {
      {"xxABCyy", "abc", false, false, true},   {"xxABCyy", "abc", false, true, false},
      {"xxＡＢＣyy", "ａｂｃ", false, false, true}, {"xxABCyy", "abc", true, false, false},
      {"ABC", "abc", true, false, true},        {"長さ", "さ", false, true, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridTextMatches(c.text, c.search, c.whole, c.match_case), c.matches) << c.text;
  std::string out;
  // The scan continues behind each inserted text. If it looked at its own output, replacing a by
  // aa would never run out of matches.
  ASSERT_TRUE(ReplaceGridText("a-a-a", "a", "aa", false, true, &out));
  EXPECT_EQ(out, "aa-aa-aa");
  ASSERT_TRUE(ReplaceGridText("xAx", "a", "b", false, false, &out));
  EXPECT_EQ(out, "xbx");
  EXPECT_FALSE(ReplaceGridText("xAx", "a", "b", true, false, &out));
  EXPECT_FALSE(ReplaceGridText("xAx", "", "b", false, false, &out));
}

TEST_F(SearchTest, FindDownWalksLaterCellsAndDoesNotWrap) {
  Build(4, 5);
  owner.store.texts[{1, 1}] = "hit";
  owner.store.texts[{3, 2}] = "a hit";
  owner.store.texts[{2, 4}] = "HIT";
  Select(2, 2, 2, 2);
  Open("hit");
  // The scan runs along a row before going to the next one: from (2,2) it meets (3,2), then (2,4).
  // The hit at (1,1) lies behind the start.
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{3, 2}));
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 4}));
  EXPECT_TRUE(user.messages.empty());
  // Past the last hit, each press adds message 10002 and leaves the current cell where it was.
  dialog->PressButton(kSearchFind);
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 4}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(platform::MessageText(10002)),
                                                  std::string(platform::MessageText(10002))}));
  EXPECT_EQ(dialog->Control(kSearchText).items, (std::vector<std::string>{"hit"}));
}

TEST_F(SearchTest, FromTheTopAndFromTheBottomTurnIntoDownAndUp) {
  Build(4, 5);
  owner.store.texts[{1, 1}] = "hit";
  owner.store.texts[{2, 3}] = "hit";
  owner.store.texts[{4, 5}] = "hit";
  Select(3, 3, 3, 3);
  Open("hit");
  SetDirection(kSearchFromTop);
  // The scan starts at the first cell and tests that cell too. The direction then changes to down;
  // otherwise the next press would find (1,1) again instead of (2,3).
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{1, 1}));
  EXPECT_TRUE(dialog->Checked(kSearchDown));
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 3}));

  Select(3, 3, 3, 3);
  Open("hit");
  SetDirection(kSearchFromBottom);
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{4, 5}));
  EXPECT_TRUE(dialog->Checked(kSearchUp));
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 3}));

  // Several cells selected: only up and down.
  Select(1, 1, 2, 2);
  Open("hit");
  EXPECT_FALSE(dialog->Enabled(kSearchFromTop));
  EXPECT_FALSE(dialog->Enabled(kSearchFromBottom));
}

TEST_F(SearchTest, CellsAreSearchedPartByPart) {
  Build(4, 5);
  table->ShowSecondFrame(true);
  owner.part_counts[{2, 3}] = 3;
  owner.part_texts[{2, 3, 1}] = "red";
  owner.part_texts[{2, 3, 2}] = "green";
  owner.part_texts[{2, 3, 3}] = "blue";
  Select(1, 1, 1, 1);
  Open("GREEN");
  // Only part 2 of the three matches, so the search has to set the current part as well as the
  // cell.
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 3}));
  EXPECT_EQ(table->GetCurrentPart().part, 2);
}

TEST_F(SearchTest, ASelectionIsSearchedThenTheExtraRanges) {
  Build(6, 6);
  owner.store.texts[{5, 5}] = "hit";
  owner.store.texts[{2, 2}] = "hit";  // the current cell, where the scan starts
  owner.store.texts[{3, 3}] = "hit";
  owner.store.texts[{1, 1}] = "hit";  // outside both ranges
  Select(4, 4, 5, 5);
  // Keeps (4,4) to (5,5) as an extra range, so it must come before the new block is started at
  // (2,2).
  table->PushSelection();
  table->SetCurrentCell(3, 2, 2);
  table->ExtendSelectionTo(3, 3);
  Open("hit");
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{3, 3}));
  // The main selection holds nothing after (3,3), so the scan moves on to the extra range and
  // resume_range becomes 1.
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{5, 5}));
  EXPECT_EQ(dialog->resume_range, 1);
}

TEST_F(SearchTest, ACancelledScanSaysSo) {
  Build(4, 5);
  owner.store.texts[{4, 5}] = "hit";
  // Reports a cancel from the third Pump() on. The only hit is in the last of 20 cells, so the
  // scan must poll often enough to stop before it.
  struct Cancelling : SilentScanProgress {
    void Pump() override { ++pumps; }
    bool Cancelled() const override { return pumps >= 3; }
    int pumps = 0;
  } cancelling;
  Select(1, 1, 1, 1);
  Open("hit");
  dialog->progress = &cancelling;
  dialog->PressButton(kSearchFind);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{1, 1}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(platform::MessageText(10010))}));
}

TEST_F(SearchTest, ReplaceChangesTheCurrentCellInOneAction) {
  Build(4, 5);
  owner.store.texts[{2, 2}] = "a-a-a";
  Select(2, 2, 2, 2);
  Open("a", "aa");
  dialog->PressButton(kSearchReplace);
  // An opening and a closing write bracket the cell's own write. The -1 stands where a choice cell
  // would get its index.
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x11000), {0x10, 2, 2, 0, 0, "aa-aa-aa", -1, 0},
                                              W(0x20000)}));
  EXPECT_EQ(dialog->Control(kSearchReplacement).items, (std::vector<std::string>{"aa"}));

  writes().clear();
  Select(3, 3, 3, 3);
  // Cell (3,3) is empty, so nothing matches: message 10003 appears and not even the bracketing
  // writes go out.
  dialog->PressButton(kSearchReplace);
  EXPECT_TRUE(writes().empty());
  EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(platform::MessageText(10003))}));

  // Equal or empty texts do nothing.
  user.messages.clear();
  dialog->SetText(kSearchReplacement, "a");
  dialog->PressButton(kSearchReplace);
  dialog->PressButton(kSearchReplaceAll);
  dialog->SetText(kSearchText, "");
  dialog->PressButton(kSearchFind);
  EXPECT_TRUE(writes().empty());
  EXPECT_TRUE(user.messages.empty());
}

TEST_F(SearchTest, ReplaceAllWritesChoicesOnlyWhenTheyAreChoices) {
  Build(3, 3);
  owner.store.texts[{1, 1}] = "red";
  owner.store.texts[{2, 1}] = "red";
  owner.store.choices[{2, 1}] = "red\ngreen";
  owner.store.texts[{3, 1}] = "red";
  owner.store.choices[{3, 1}] = "red\nblue";
  Select(3, 3, 1, 1);  // dragged bottom-right to top-left
  Open("red", "green");
  // Each filled cell takes another path. (1,1) has no choice list and gets the text green. (2,1)
  // offers red and green, so it gets index 1, counted from 0, and an empty text. (3,1) offers no
  // green and is left out.
  dialog->PressButton(kSearchReplaceAll);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x11000), {0x10, 1, 1, 0, 0, "green", -1, 0},
                                              {0x10, 2, 1, 0, 0, "", 1, 0}, W(0x20000)}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{std::string(platform::MessageText(10002))}));
}

TEST_F(SearchTest, RefusedWritesStillCloseTheirAction) {
  Build(3, 3);
  owner.accept_writes = false;
  owner.store.texts[{1, 1}] = "x";
  owner.store.texts[{2, 2}] = "x";
  Open("x", "y");
  dialog->PressButton(kSearchReplaceAll);
  // Opening write, two refused cells, closing write: a refusal neither ends the loop nor skips the
  // close.
  ASSERT_EQ(writes().size(), 4u);
  EXPECT_EQ(writes().front().flags, 0x11000);
  EXPECT_EQ(writes().back().flags, 0x20000);
  // Nothing accepted: the histories stay as they were.
  EXPECT_TRUE(dialog->Control(kSearchText).items.empty());
}

TEST_F(SearchTest, HistoriesKeepTheTenLatestAndLiveInTheSettings) {
  Build(2, 2);
  for (int i = 0; i < 12; ++i) profile.WriteString("GRID", "S:" + std::to_string(i), "old" + std::to_string(i));
  profile.WriteInt("GRID", "Agree", 1);
  Open("x");
  EXPECT_EQ(dialog->Control(kSearchText).items.size(), 10u);
  EXPECT_TRUE(dialog->Checked(kSearchWholeCell));
  // New texts go to the front and the list is cut at ten, so after text0 to text10 the last one
  // left is text1.
  for (int i = 0; i < 11; ++i) dialog->AddToHistory(kSearchText, "text" + std::to_string(i));
  std::vector<std::string> items = dialog->Control(kSearchText).items;
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items.front(), "text10");
  EXPECT_EQ(items.back(), "text1");
  // Duplicates are compared without regard to case, so TEXT5 replaces text5 instead of standing
  // beside it.
  dialog->AddToHistory(kSearchText, "TEXT5");
  items = dialog->Control(kSearchText).items;
  EXPECT_EQ(items.front(), "TEXT5");
  EXPECT_EQ(std::count(items.begin(), items.end(), "text5"), 0);
  dialog->SetChecked(kSearchMatchCase, true);
  // Button 2 saves the histories and check boxes. Ten items fill S:0 to S:9, so higher keys keep
  // their old values.
  dialog->PressButton(2);
  EXPECT_EQ(profile.GetString("GRID", "S:0"), "TEXT5");
  EXPECT_EQ(profile.GetInt("GRID", "Character", 0), 1);
  EXPECT_EQ(profile.GetString("GRID", "S:11"), "old11");  // beyond the items: untouched
}

// ---- The other dialogs ----

TEST(GridDialogs, RowsAfterFollowTheRowsToAdd) {
  CCellAddDialog dialog;
  dialog.rows_to_add = 2;
  dialog.current_rows = 10;
  dialog.rows_after = 12;
  dialog.Open();
  EXPECT_EQ(dialog.Text(kCellAddAfter), "12");
  // The total is worked out again from current_rows: 10 + 5 = 15. Text that is not a number keeps
  // the last total.
  dialog.UserSetText(kCellAddRows, "5");
  EXPECT_EQ(dialog.Text(kCellAddAfter), "15");
  dialog.UserSetText(kCellAddRows, "x");
  EXPECT_EQ(dialog.Text(kCellAddAfter), "15");
}

TEST(GridDialogs, AChoiceOfMinusOneSelectsNoRadio) {
  CDeleteDlg dialog;
  dialog.Open();
  for (int id = 1009; id <= 1012; ++id) EXPECT_FALSE(dialog.Checked(id));
  // Choices count from 0 at id 1009, so 1011 gives 2.
  dialog.SetChecked(1011, true);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.choice, 2);
}

TEST(GridDialogs, TheProgressBarFillsByItsRange) {
  struct Case {
    int start, end, position;
    bool painted;
    int filled;
    const char* text;
  } cases[] = {
      {1, 11, 6, true, 50, "50 %"},
      {11, 1, 6, true, 50, "50 %"},
      {5, 5, 5, false, 0, ""},
      {0, 3, 1, true, 33, "33 %"},
  };
  for (const Case& c : cases) {
    // The share is (position - start) / (end - start): 5/10 and, with swapped ends, -5/-10 both
    // give 50. Equal ends would divide by zero, so nothing is painted.
    const ProgressBarFill fill = ComputeProgressBarFill(c.start, c.end, c.position, 100);
    EXPECT_EQ(fill.painted, c.painted);
    EXPECT_EQ(fill.filled, c.filled);
    EXPECT_EQ(fill.text, c.text);
  }
  CGridPrgressDlg progress;
  progress.Open();
  progress.Begin();
  progress.PressButton(2);
  EXPECT_TRUE(progress.Cancelled());
}

class SubLabelTest : public GridWindowFixture {};

TEST_F(SubLabelTest, ItemsNameTheSubRowsAndOkAppliesTheTicks) {
  Build(3, 4, 3, 2);
  // Label sub-rows count from 0 here. The list joins a sub-row's labels with a dash; a label
  // spanning both columns appears once, while two separate c labels give c-c.
  table->SetRowLabelText(1, 0, 2, 1, "span");
  table->SetRowLabelText(1, 1, 1, 1, "a");
  table->SetRowLabelText(2, 1, 1, 1, "b");
  table->SetRowLabelText(1, 2, 1, 1, "c");
  table->SetRowLabelText(2, 2, 1, 1, "c");
  table->ShowSubRow(2, false);
  CSubLabelDlg dialog;
  dialog.window = &owner;
  dialog.table = table;
  dialog.Open();
  EXPECT_EQ(dialog.Control(kSubLabelList).items, (std::vector<std::string>{"span", "a-b", "c-c"}));
  EXPECT_EQ(dialog.ticks, (std::vector<bool>{true, false, true}));
  // With nothing ticked, button 1 only shows a message and the result stays 0, so the table keeps
  // a visible sub-row.
  dialog.ticks = {false, false, false};
  dialog.PressButton(1);
  EXPECT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(dialog.result(), 0);
  // Ticks count from 0 but sub-rows from 1: the first tick decides sub-row 1.
  dialog.ticks = {false, true, true};
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_FALSE(table->IsSubRowVisible(1));
  EXPECT_TRUE(table->IsSubRowVisible(2));
}

// ---- The sort-key grid ----

class SortGridTest : public GridWindowFixture {
 protected:
  void Open() {
    // The ports, canvas and source sheet are handed over before OnCreate(), and the tests set up
    // headings, hidden columns and the current cell before calling this helper.
    keys.SetPorts(&window, &bars, &status);
    keys.SetMeasureCanvas(&canvas);
    keys.SetSourceSheet(table);
    ASSERT_EQ(keys.OnCreate(), 0);
  }
  CSortGridWnd keys;
};

TEST_F(SortGridTest, ColumnChoicesCountTheVisibleColumns) {
  Build(4, 5);
  table->SetHeaderText(1, 0, 1, 1, "A");
  table->SetHeaderText(2, 0, 1, 1, "B");
  table->SetHeaderText(3, 0, 1, 1, "C");
  table->SetHeaderText(4, 0, 1, 1, "D");
  table->ShowColumn(2, false);
  table->MoveCurrentCell(3, 2, false, false);
  Open();
  EXPECT_EQ(keys.keys().count(), 3);
  EXPECT_EQ(keys.keys().column(1), 3);
  EXPECT_EQ(keys.current()->GetColumnWidth(1), 180);
  EXPECT_EQ(keys.current()->GetFont().face, "ＭＳ ゴシック");
  std::string choices;
  EXPECT_EQ(keys.GetCellText(1, 1, 0, 0, &choices), "C");
  // Entry 0 means no key, and hidden column B gets no entry. Entry numbers therefore differ from
  // column numbers: entry 2 is C, which is column 3.
  EXPECT_EQ(choices, "指定しない\nA\nC\nD");
  keys.GetCellText(2, 1, 0, 0, &choices);
  EXPECT_EQ(choices, "指定しない");  // no label columns

  EXPECT_TRUE(keys.SetCellText(0x10, 1, 2, 0, 0, "", 2, 0));  // third entry
  EXPECT_EQ(keys.keys().column(2), 3);
  EXPECT_TRUE(keys.SetCellText(0x10, 1, 1, 0, 0, "", 0, 0));
  EXPECT_EQ(keys.GetCellText(1, 1, 0, 0, nullptr), "指定しない");
  EXPECT_FALSE(keys.SetCellText(0x11, 1, 1, 0, 0, "", 1, 0));
  keys.SetCellText(0x10, 3, 2, 0, 0, "", 1, 0);
  EXPECT_EQ(keys.GetCellText(3, 2, 0, 0, nullptr), "降順");

  // Key 1 was reset to no column and drops out, so key 2 moves up to first place with column 3,
  // descending.
  const CSortKeyList chosen = keys.QualifyingKeys();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.column(1), 3);
  EXPECT_TRUE(chosen.descending(1));
}

TEST_F(SortGridTest, RowChoicesNameTheSubRows) {
  Build(2, 6, 2, 1);
  table->SetRowLabelText(1, 0, 1, 1, "上");
  table->SetRowLabelText(1, 1, 1, 1, "下");
  table->MoveCurrentCell(1, 4, false, false);  // sub-row 2
  Open();
  EXPECT_EQ(keys.keys().row(1), 2);
  std::string choices;
  EXPECT_EQ(keys.GetCellText(2, 1, 0, 0, &choices), "下");
  EXPECT_EQ(choices, "指定しない\n上\n下");
  // With label columns a key needs both choices.
  keys.SetCellText(0x10, 1, 2, 0, 0, "", 1, 0);
  // Key 1 took both choices from the current cell; key 2 has just a column and is left out.
  EXPECT_EQ(keys.QualifyingKeys().count(), 1);
  ui::RecordingCanvas paint;
  keys.DrawCell(paint, 1, 2, {0, 0, 10, 10});
  ASSERT_FALSE(paint.ops.empty());
  EXPECT_EQ(paint.ops.front().kind, ui::CanvasOp::Fill);

  int record = 0;
  GridCell pair;
  // Two sub-rows make a record, so row 6 is in record (6 - 1) / 2 + 1 = 3.
  EXPECT_EQ(table->RecordOfRow(&record, &pair, 2, 6, false), 1);
  EXPECT_EQ(record, 3);
  EXPECT_EQ(pair, (GridCell{4, 2}));
}

}  // namespace
}  // namespace grid
