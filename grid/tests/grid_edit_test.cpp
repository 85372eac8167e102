/*
 * Drives the cell editor of a CGridSheet through BeginEdit and the key, focus and list-end
 * handlers, with recording objects standing in for the editor view, the owner and the status bar.
 * The tests start with cell (2, 2) current and holding "abc". They play the user by changing
 * view.text or view.selected between BeginEdit and the call that closes the editor, then read
 * owner.store.writes to see what reached the cell. A finished edit leaves three entries there and
 * an abandoned one none, so comparing the whole list also catches a second write.
 */
#include <gtest/gtest.h>

#include "grid/tests/grid_fixture.h"
#include "platform/messages.h"

namespace grid {
namespace {

using testing::CellWrite;

class EditTest : public GridFixture {
 protected:
  // The view is attached after Build has created the sheet, and the text is in place before the
  // cell becomes current.
  void SetUp() override {
    Build(5, 10);
    sheet.SetEditorView(&view);
    owner.texts[{2, 2}] = "abc";
    sheet.MoveCurrentCell(2, 2, false, false);
  }
  // Joins one-letter choices with line breaks, so a count of 3 gives "a\nb\nc". The text goes to
  // cell (2, 2) alone; other cells still open a plain text editor.
  void GiveChoices(int count) {
    std::string choices;
    for (int i = 0; i < count; ++i) choices += (i ? "\n" : "") + std::string(1, static_cast<char>('a' + i));
    owner.store.choices[{2, 2}] = choices;
  }
  // The full record of one finished edit of cell (2, 2): an entry that names no cell, the write
  // itself, and a closing entry. A text edit passes its text and choice -1; a list edit passes ""
  // and the choice counted from 0.
  std::vector<CellWrite> Writes(const std::string& text, int choice) const {
    return {{0x10010, 0, 0, 0, 0, "", -1, 0},
            {0x10, 2, 2, 0, 0, text, choice, 0},
            {0x20000, 0, 0, 0, 0, "", -1, 0}};
  }
  testing::RecordingEditorView view;
};

TEST_F(EditTest, StartTextFollowsWhatOpenedTheEditor) {
  struct Case {
    bool f2;
    std::string typed;
    bool f2_flag;
    std::string text;
    int mode;
    bool caret_at_end;
  } cases[] = {
      {false, "\b", false, "", 0, true},    // Backspace: empty, input mode
      {true, "", true, "abc", 1, false},    // F2 keeps the text, editing mode
      {false, "x", false, "x", 0, true},    // a character replaces it
      {false, "", false, "abc", 0, false},  // a double click keeps it
  };
  // Escape closes the editor at the end of each round, so the next BeginEdit starts from a closed
  // editor and the unchanged "abc".
  for (const Case& c : cases) {
    ASSERT_TRUE(sheet.BeginEdit(c.f2, c.typed, c.f2_flag));
    EXPECT_TRUE(view.open);
    EXPECT_FALSE(view.list);
    EXPECT_EQ(view.text, c.text) << c.typed;
    EXPECT_EQ(sheet.editor_mode(), c.mode) << c.typed;
    EXPECT_EQ(view.caret_at_end, c.caret_at_end) << c.typed;
    // The edit sits inside the cell, 2 pixels in at the top left, 3 at the
    // bottom right.
    EXPECT_EQ(view.rect, sheet.CurrentCellRect(sheet.GetActivePane()).Inset(2, 2, 3, 3));
    sheet.OnEditorKeyDown(kKeyEscape);
    EXPECT_FALSE(view.open);
  }
  EXPECT_TRUE(owner.store.writes.empty());  // Escape never writes
}

// Enter closes the editor, and a real window then reports the focus loss as well. That second call
// must find no open editor; otherwise the list would hold six entries, not three. The flag that
// sends Enter to the right is on by default, hence cell (3, 2).
TEST_F(EditTest, EnterWritesOnceAsOneActionAndMovesOn) {
  sheet.BeginEdit(false, "7", false);
  view.text = "78";
  EXPECT_TRUE(sheet.OnEditorKeyDown(kKeyEnter));
  sheet.OnEditFocusLost();  // the focus loss after the key closed it
  EXPECT_EQ(owner.store.writes, Writes("78", -1));
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{3, 2}));
  EXPECT_EQ(view.compositions_cancelled, 1);
  EXPECT_EQ(sheet.editor(), CGridSheet::kNoEditor);
}

TEST_F(EditTest, FocusLossWritesTheEdit) {
  sheet.BeginEdit(false, "q", false);
  sheet.OnEditFocusLost();
  EXPECT_EQ(owner.store.writes, Writes("q", -1));
}

// A false result leaves the key to the edit control, a true one means that the sheet used it. The
// edit opens in mode 1, where Right belongs to the caret; after F2 sets mode 0, Down closes the
// edit and moves on. Closing writes "abc" even though the text was not changed.
TEST_F(EditTest, ArrowsCloseInInputModeAndStayInEditingMode) {
  sheet.BeginEdit(true, "", true);
  EXPECT_FALSE(sheet.OnEditorKeyDown(kKeyRight));  // the caret's
  EXPECT_TRUE(view.open);
  EXPECT_FALSE(sheet.OnEditorKeyDown(kKeyF2));  // flips to input mode
  EXPECT_EQ(sheet.editor_mode(), 0);
  EXPECT_TRUE(sheet.OnEditorKeyDown(kKeyDown));
  EXPECT_FALSE(view.open);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 3}));
  EXPECT_EQ(owner.store.writes, Writes("abc", -1));
}

TEST_F(EditTest, TabMovesDownWithEnterMovesRightAndInAListAlways) {
  sheet.BeginEdit(false, "x", false);
  sheet.OnEditorKeyDown(kKeyTab);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 3}));

  sheet.SetEnterMovesRight(false);
  sheet.MoveCurrentCell(2, 2, false, false);
  sheet.BeginEdit(false, "x", false);
  sheet.OnEditorKeyDown(kKeyTab);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{3, 2}));

  // The flag is still off from the step above, where Tab went right, yet from a list it goes down
  // to (2, 3).
  GiveChoices(3);
  sheet.MoveCurrentCell(2, 2, false, false);
  ASSERT_TRUE(sheet.BeginEdit(false, "", false));
  ASSERT_TRUE(view.list);
  sheet.OnEditorKeyDown(kKeyTab);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 3}));
}

// With the flag off, Enter steps down, but the parts of a cell come first: from part 1 of 3 it
// stays in (2, 2) and goes to part 2, and only from part 3 does it reach (2, 3).
TEST_F(EditTest, EnterWalksThePartsOfACellWithoutEnterMovesRight) {
  sheet.SetEnterMovesRight(false);
  sheet.ShowSecondFrame(true);
  owner.part_counts[{2, 2}] = 3;
  sheet.MoveCurrentCell(2, 2, false, false);
  sheet.SetCurrentPart({1, 1});
  sheet.BeginEdit(false, "x", false);
  sheet.OnEditorKeyDown(kKeyEnter);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 2}));
  EXPECT_EQ(sheet.GetCurrentPart().part, 2);
  sheet.SetCurrentPart({3, 1});
  sheet.BeginEdit(false, "x", false);
  sheet.OnEditorKeyDown(kKeyEnter);
  EXPECT_EQ(sheet.GetCurrentCell(), (GridCell{2, 3}));
}

// A digit that names one of the five choices writes it at once and leaves the list closed. "2" is
// index 2 when counting from 0 and index 1 when counting from 1. A number out of range opens the
// list and writes nothing, while "*" does neither.
TEST_F(EditTest, TypedDigitsPickChoicesWithoutOpeningTheList) {
  struct Case {
    std::string key;
    bool from_one;
    bool opened;
    int choice;  // -1 nothing written
  } cases[] = {
      {"2", false, false, 2}, {"2", true, false, 1}, {"*", false, false, -1},
      {"9", false, true, -1}, {"0", true, true, -1},  // 0 is the tenth with numbers from 1
      {"", false, true, -1},
  };
  GiveChoices(5);
  for (const Case& c : cases) {
    owner.store.writes.clear();
    // Without this, the second case would add its "2" to the first one and read 22.
    sheet.ClearTypedChoice();  // typed digits add up while the cell stays
    sheet.SetChoicesFromOne(c.from_one);
    EXPECT_EQ(sheet.BeginEdit(false, c.key, false), c.opened) << c.key;
    EXPECT_EQ(view.open && view.shown, c.opened) << c.key;
    if (c.choice >= 0) {
      EXPECT_EQ(owner.store.writes, Writes("", c.choice)) << c.key;
    } else {
      EXPECT_TRUE(owner.store.writes.empty()) << c.key;
    }
    if (view.open) sheet.OnEditorKeyDown(kKeyEscape);
  }
}

// The digits join: "1" picks choice 1, then "11" picks choice 11, the last of twelve counted from
// 0. Both picks write at once, three entries each, so index 4 is the middle entry of the second
// write. The third digit gives 0 and empties the collected digits.
TEST_F(EditTest, TypedDigitsAddUpToTwoDigitChoices) {
  GiveChoices(12);
  EXPECT_EQ(sheet.PickChoiceByNumber("1", 12), 1);
  EXPECT_EQ(sheet.PickChoiceByNumber("1", 12), 1);
  ASSERT_EQ(owner.store.writes.size(), 6u);
  EXPECT_EQ(owner.store.writes[4].choice, 11);
  EXPECT_EQ(sheet.PickChoiceByNumber("1", 12), 0);  // 111: too many, starts again
  EXPECT_EQ(sheet.typed_choice(), "");
}

// Empty entries keep their places, so "\n\nabc" is three choices and the index of "abc" is 2.
// Dropping them would shift the numbers that get written.
TEST_F(EditTest, ListWithEmptyChoicesStillOpens) {
  owner.store.choices[{2, 2}] = "\n\nabc";
  ASSERT_TRUE(sheet.BeginEdit(false, "", false));
  EXPECT_EQ(view.choices, (std::vector<std::string>{"", "", "abc"}));
  EXPECT_EQ(view.selected, 2);  // the entry equal to the cell text
}

// Opened without F2, the list is in input mode: the highlighted choice 1 is dropped when the focus
// goes. The next test does the same in editing mode, where it is written.
TEST_F(EditTest, LeavingAListInInputModeKeepsTheValue) {
  GiveChoices(3);
  sheet.BeginEdit(false, "", false);
  view.selected = 1;
  sheet.OnListFocusLost();
  EXPECT_FALSE(view.open);
  EXPECT_TRUE(owner.store.writes.empty());
}

// Down returns false, so the list itself moves the highlight. That arrow also causes an end
// notice, which must not close the editor while the user is still browsing; the focus loss is what
// writes choice 2.
TEST_F(EditTest, BrowsingAListInEditingModeWritesOnFocusLoss) {
  GiveChoices(3);
  sheet.BeginEdit(true, "", true);
  EXPECT_FALSE(sheet.OnEditorKeyDown(kKeyDown));  // goes to the list
  view.selected = 2;
  sheet.OnListEnd(true);  // the end the arrow causes is ignored
  EXPECT_TRUE(view.open);
  sheet.OnListFocusLost();
  EXPECT_EQ(owner.store.writes, Writes("", 2));
}

// With no arrow key before it, the end notice takes the choice. Choice 0 is a real choice here;
// only -1 means none.
TEST_F(EditTest, AListEndWithAChoiceWritesIt) {
  GiveChoices(3);
  sheet.BeginEdit(false, "", false);
  view.selected = 0;
  sheet.OnListEnd(true);
  sheet.OnListEnd(true);  // arriving while closed: ignored
  sheet.OnListFocusLost();
  EXPECT_EQ(owner.store.writes, Writes("", 0));
}

// F3 works on the text in the view and leaves the cell alone. On failure the message is put after
// the "=" and selected: "1/0=" has 4 characters, so the selection starts at 4.
TEST_F(EditTest, F3ComputesTheEditsFormula) {
  sheet.BeginEdit(false, "x", false);
  view.text = "1/0";
  EXPECT_FALSE(sheet.OnEditorKeyDown(kKeyF3));
  EXPECT_EQ(view.text, "1/0=" + std::string(platform::MessageText(10034)));
  EXPECT_EQ(view.selection, (std::pair<std::size_t, std::size_t>{4, view.text.size()}));
  view.text = "2(3+4)";
  sheet.OnEditorKeyDown(kKeyF3);
  EXPECT_EQ(view.text, "14.000000");
  EXPECT_TRUE(owner.store.writes.empty());
}

// The call names row 1 while the current cell is in row 2: disabling a cell disables its column in
// all records.
TEST_F(EditTest, DisabledCellsOpenNoEditor) {
  sheet.EnableCell(2, 1, false);
  EXPECT_FALSE(sheet.BeginEdit(false, "x", false));
  EXPECT_FALSE(view.open);
}

TEST_F(EditTest, StatusBarClicksFlipTheModeOrSwitchPanes) {
  sheet.SetStatusBarObject(&status);
  sheet.ShowStatusBar(true);
  sheet.SetSplitPos(150, 120);
  sheet.SetActivePane(0);
  // Right edges of the three parts, copied once the bar is shown. One pixel less than an edge is
  // the last pixel inside that part.
  const std::array<int, 3> edges = status.parts;
  sheet.OnStatusBarClick(edges[1] - 1, true);  // part 1, no editor: nothing
  sheet.OnStatusBarClick(edges[0] - 1, true);  // part 0: nothing
  EXPECT_EQ(sheet.GetActivePane(), 0);
  sheet.OnStatusBarClick(edges[2] - 1, true);
  EXPECT_EQ(sheet.GetActivePane(), 1);
  sheet.OnStatusBarClick(edges[2] - 1, false);
  EXPECT_EQ(sheet.GetActivePane(), 0);

  // With an editor open the clicks change their effect: the pane part no longer switches panes,
  // and the mode part, which did nothing before, flips between modes 0 and 1. Closing the editor
  // clears the mode text.
  sheet.MoveCurrentCell(1, 1, false, false);
  sheet.BeginEdit(false, "x", false);
  EXPECT_EQ(status.texts[1], platform::MessageText(10001));
  sheet.OnStatusBarClick(edges[2] - 1, true);
  EXPECT_EQ(sheet.GetActivePane(), 0);
  sheet.OnStatusBarClick(edges[1] - 1, true);
  EXPECT_EQ(sheet.editor_mode(), 1);
  EXPECT_EQ(status.texts[1], platform::MessageText(10000));
  sheet.OnEditorKeyDown(kKeyEscape);
  EXPECT_EQ(status.texts[1], "");
}

}  // namespace
}  // namespace grid
