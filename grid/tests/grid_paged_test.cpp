/*
 * Checks the paged grid window and the undo stack that records its changes. EditorGrid plays the
 * owner: it logs each page-addressed write and, when a stack is attached, passes it on as the
 * begin, a cell or the end of an action. PagedTest builds a grid whose last page shows all columns
 * while the earlier ones are the split pages. UndoTest adds a dialog that owns the stack and a
 * profile that holds the number of undo levels. Undo and redo come back through the same
 * SetPageCellText, so the log also shows what a replay does.
 */
#include <gtest/gtest.h>

#include <memory>

#include "grid/tests/grid_window_fixture.h"
#include "grid/window/grid_undo.h"
#include "grid/window/paged_grid.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"

namespace grid {
namespace {

// One page-addressed call as the paged owner received it.
struct PageWrite {
  // The defaulted comparison below lets a test compare a whole log with the expected calls at
  // once, in order.
  int flags, page, sheet, column, row, column2, row2;
  std::string text;
  int choice;
  bool operator==(const PageWrite&) const = default;
};

// An owner as the editors are: one table of texts for every page, every
// accepted change recorded in the dialog's undo stack.
class EditorGrid : public CPagedGridWnd {
 public:
  // The page and sheet are ignored, so the pages share one table of texts; a cell that was never
  // written reads as empty.
  std::string GetPageCellText(int, int, int column, int row, int, int, std::string*) override {
    const auto it = texts.find({column, row});
    return it == texts.end() ? std::string() : it->second;
  }
  bool SetPageCellText(int flags, int page, int sheet, int column, int row, int column2, int row2,
                       std::string text, int choice, int) override {
    // Logging comes first, so a test sees the write even when no stack is attached or no branch
    // below matches.
    writes.push_back({flags, page, sheet, column, row, column2, row2, text, choice});
    if (!stack) return true;
    if (flags & 0x10000) {
      // The action takes its place from the current cell, not from the column and row passed in.
      // Removing 0x10000 leaves the kind of action: 0x10010 becomes 0x10.
      const GridCell at = GetCurrentCell();
      stack->BeginAction(flags & ~0x10000, page, sheet, at.column, at.row);
    } else if (flags == 0x20000) {
      stack->EndAction();
    } else if (flags & 0x10) {
      // The old text has to be recorded before the table is overwritten, or undo would bring back
      // the new one. Flags without 0x10, such as 0x21 or 0x40, reach neither the stack nor the
      // table.
      stack->RecordCell(flags, GetPageCellText(page, sheet, column, row, 0, 0, nullptr), text, -1,
                        choice, page, sheet, column, row, column2, row2);
      texts[{column, row}] = text;
    }
    return true;
  }
  bool CopyRows(int l, int t, int r, int b) override {
    copied.push_back(ui::Rect{l, t, r, b});
    return true;
  }
  bool PasteRows(int flag) override {
    pasted.push_back(flag);
    return true;
  }

  // Not owned. It stays null in the plain page tests; UndoTest points it at the stack inside its
  // dialog.
  CGridUndoStack* stack = nullptr;
  std::map<std::pair<int, int>, std::string> texts;
  std::vector<PageWrite> writes;
  std::vector<ui::Rect> copied;
  std::vector<int> pasted;
};

class PagedTest : public ::testing::Test, public GridTestPorts {
 protected:
  void Build(int pages) {
    Connect(grid);
    // Page k gets 3 + k columns and 10 records, and all pages but the last are split pages. The
    // differing widths let a test tell from a column number which page a call was meant for.
    for (int page = 1; page <= pages; ++page)
      AddTablePage(grid, page, page < pages, 3 + page, 10, 1, 0, 40);
    grid.SelectSheet(1, 1);
    grid.SetLinkedPages(true);
    grid.SetStyle(kStyleTabStrip);
    grid.Initialize();
  }
  void CheckCutRows(int pages);

  EditorGrid grid;
};

TEST_F(PagedTest, PagesTurnOverTheSplitPagesOnly) {
  Build(4);
  struct Case {
    int from, command, to;
  } cases[] = {
      {1, kCmdNextPage, 2}, {3, kCmdNextPage, 1}, {4, kCmdNextPage, 1},
      {1, kCmdPreviousPage, 3}, {3, kCmdPreviousPage, 2}, {4, kCmdPreviousPage, 3},
      {1, kCmdPage3, 3}, {2, kCmdPage6, 2},
  };
  // With four pages, 1 to 3 are split pages and 4 shows all columns. Going on from 3 wraps to 1,
  // going back from 1 wraps to 3, and page 4 is left but not entered by these commands. Page 6
  // does not exist, so the page stays at 2.
  for (const Case& c : cases) {
    grid.SelectSheet(c.from, 1);
    grid.OnCommand(c.command);
    EXPECT_EQ(grid.current_page(), c.to) << c.from << " " << c.command;
  }
  grid.SelectSheet(3, 1);
  window.invalidated.clear();
  grid.OnCommand(kCmdPage3);  // already current: nothing
  EXPECT_TRUE(window.invalidated.empty());
}

TEST_F(PagedTest, ToggleSwitchesBetweenSplitAndAllPages) {
  Build(3);
  grid.OnCommand(kCmdSplitAll);
  EXPECT_FALSE(grid.split_mode());
  EXPECT_EQ(grid.current_page(), 3);
  EXPECT_FALSE(grid.GetSheet(1, 1)->tab_shown());
  EXPECT_TRUE(grid.GetSheet(3, 1)->tab_shown());
  // Selecting page 2 by hand does not bring split mode back; the command below does, and it lands
  // on page 1 rather than on page 2.
  grid.SelectSheet(2, 1);
  grid.OnCommand(kCmdChangePage);
  EXPECT_TRUE(grid.split_mode());
  EXPECT_EQ(grid.current_page(), 1);
  EXPECT_TRUE(grid.GetSheet(2, 1)->tab_shown());
  EXPECT_FALSE(grid.GetSheet(3, 1)->tab_shown());
  // Linked pages are on again: the row carries over to the next page.
  grid.SetCurrentCell(2, 7);
  // Row 7 was set on page 1, and the link takes it along to page 2.
  grid.OnCommand(kCmdNextPage);
  EXPECT_EQ(grid.GetCurrentCell().row, 7);
}

// Cut rows on a grid of `pages` pages clears the rows on the split pages,
// at most pages 1 to 4, between one begin and one end.
void PagedTest::CheckCutRows(int pages) {
  Build(pages);
  grid.current()->MoveCurrentCell(2, 3, false, false);
  // The selection covers columns 2 to 3 of rows 3 to 5. The copy keeps exactly this rectangle,
  // while the clearing below takes the rows over their full width.
  grid.current()->ExtendSelectionTo(3, 5);
  grid.OnCommand(kCmdCutRows);
  ASSERT_EQ(grid.copied.size(), 1u);
  EXPECT_EQ(grid.copied[0], (ui::Rect{2, 3, 3, 5}));
  std::vector<PageWrite> expected = {{0x10000, 1, 1, 0, 0, 0, 0, "", -1}};
  // Each page is cleared from column 1 to its last column, 3 + k: page 2 gets columns 1 to 5. With
  // six pages k stops at 4, with three pages at 2.
  for (int k = 1; k <= 4 && k < pages; ++k) expected.push_back({0x21, k, 1, 1, 3, 3 + k, 5, "", -1});
  expected.push_back({0x20000, 1, 1, 0, 0, 0, 0, "", -1});
  EXPECT_EQ(grid.writes, expected);
}

TEST_F(PagedTest, CutRowsOnSixPagesClearsPagesOneToFour) { CheckCutRows(6); }
TEST_F(PagedTest, CutRowsOnThreePagesClearsPagesOneAndTwo) { CheckCutRows(3); }

TEST_F(PagedTest, RowPasteNeedsClipboardTextAndTheEndCommandsEndTheDialog) {
  Build(3);
  grid.OnCommand(kCmdPasteRows);
  EXPECT_TRUE(grid.pasted.empty());
  // The command's enabled state follows the same rule as its execution: no clipboard text, no
  // paste.
  EXPECT_FALSE(grid.IsCommandEnabled(kCmdPasteRows));
  clipboard.text = "rows";
  grid.OnCommand(kCmdPasteRows);
  EXPECT_EQ(grid.pasted, (std::vector<int>{1}));

  struct Host : GridHostDialog {
    void PostEnd(int r) override { ended.push_back(r); }
    void FocusGrid() override { ++focused; }
    std::vector<int> ended;
    int focused = 0;
  } host;
  grid.OnCommand(kCmdSaveAndEnd);  // no dialog: nothing
  grid.SetOwnerDialog(&host);
  grid.OnCommand(kCmdSaveAndEnd);
  grid.OnCommand(kCmdCancelAndEnd);
  // Saving ends the dialog with 1 and cancelling with 2; the command sent before the dialog was
  // set has left nothing.
  EXPECT_EQ(host.ended, (std::vector<int>{1, 2}));
  grid.OnEraseBackground();
  grid.OnEraseBackground();
  // Only the first erase gives the focus to the grid, so later repaints do not take it from
  // another control.
  EXPECT_EQ(host.focused, 1);

  std::vector<GridMenuItem> menu = GridContextMenu();
  grid.UpdatePopupMenu(&menu);
  for (const GridMenuItem& item : menu) EXPECT_NE(item.id, kCmdFactorsFromColour);
}

TEST_F(PagedTest, ADisabledStripButtonChangesNothing) {
  // The size is set before Build so that the strip is laid out in the narrow client area.
  window.client = {0, 0, 80, 300};  // too narrow for the tabs
  Build(6);
  const GridStripButton& left = grid.strip().button(kScrollLeftButton);
  ASSERT_FALSE(left.enabled);  // on the first tab
  // The button is held by reference and changes with the strip, so the place to press is copied
  // out first.
  const ui::Rect at = left.rect;
  grid.OnLeftButtonDown(at.left + 2, at.top + 2, false, false);
  EXPECT_EQ(grid.strip().first_tab(), 1);
  EXPECT_EQ(left.state, 0);
  grid.OnLeftButtonUp(at.left + 2, at.top + 2);

  const GridStripButton& right = grid.strip().button(kScrollRightButton);
  ASSERT_TRUE(right.enabled);
  grid.OnLeftButtonDown(right.rect.left + 2, right.rect.top + 2, false, false);
  // The strip scrolls on the press, not on the release; the state 0x11 lasts until the button is
  // let go.
  EXPECT_EQ(grid.strip().first_tab(), 2);
  EXPECT_EQ(right.state, 0x11);
  grid.OnLeftButtonUp(right.rect.left + 2, right.rect.top + 2);
  EXPECT_EQ(right.state, 0);
  // Scrolling the tabs does not select a page.
  EXPECT_EQ(grid.current_page(), 1);
}

TEST_F(PagedTest, DropsAreRefusedWithoutAnOwnerOverride) {
  Build(2);
  struct Data : GridDragData {
    std::vector<std::string> Formats() const override { return {"text/plain"}; }
    // The data can be read and offers text, so the refusals below come from the grid and not from
    // the data.
    bool Read(std::string_view, std::string* bytes) const override {
      *bytes = "x";
      return true;
    }
  } data;
  EXPECT_EQ(grid.DragEnter(data, 50, 50), 0);
  // The drag is tracked even though it is refused, and the drop ends the tracking.
  EXPECT_TRUE(grid.drop_tracking());
  EXPECT_EQ(grid.DragOver(data, 60, 50), 0);
  EXPECT_FALSE(grid.Drop(data, 60, 50));
  EXPECT_FALSE(grid.drop_tracking());
  EXPECT_TRUE(grid.writes.empty());
}

// ---- The undo stack ----

class UndoTest : public PagedTest {
 protected:
  UndoTest() {
    // The profile must be in place before the dialog is used, since the stack reads its levels
    // from there when the dialog opens.
    platform::SetAppProfile(&profile);
    static const ui::DialogTemplate kEditorTemplate{9001, "editor", {}};
    dialog = std::make_unique<CGridEditDialog>(kEditorTemplate);
    grid.stack = &dialog->undo_stack();
    dialog->SetGridWindow(&grid);
  }
  ~UndoTest() override {
    // The dialog goes first because its stack writes the levels back to the profile when it is
    // destroyed. A test may have reset it already; a second reset does nothing.
    dialog.reset();
    platform::SetAppProfile(nullptr);
  }
  void OpenDialog() { dialog->Open(); }
  // One action that sets a cell of the current page.
  void SetCell(int column, int row, const std::string& text) {
    // Begin, one cell, end: EditorGrid turns these three calls into BeginAction with kind 0x10,
    // RecordCell and EndAction.
    grid.SetCellText(0x10010, 0, 0, 0, 0, "", -1, 0);
    grid.SetCellText(0x10, column, row, 0, 0, text, -1, 0);
    grid.SetCellText(0x20000, 0, 0, 0, 0, "", -1, 0);
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  std::unique_ptr<CGridEditDialog> dialog;
};

TEST_F(UndoTest, LevelsLimitWhatCanBeUndone) {
  profile.WriteInt("Grid", "Undo", 3);
  Build(3);
  CGridUndoStack& stack = dialog->undo_stack();
  SetCell(1, 1, "before the window");  // no limit yet
  EXPECT_EQ(stack.maximum_levels(), -1);
  OpenDialog();
  EXPECT_EQ(stack.maximum_levels(), 3);
  for (int i = 1; i <= 5; ++i) SetCell(1, 1, std::to_string(i));
  int undone = 0;
  while (stack.CanUndo()) {
    stack.Undo();
    ++undone;
  }
  // Five actions were made but only the last three kept, so undo goes from 5 over 4 and 3 to 2 and
  // stops there.
  EXPECT_EQ(undone, 3);
  EXPECT_EQ((grid.texts[{1, 1}]), "2");

  stack.Redo();
  EXPECT_EQ((grid.texts[{1, 1}]), "3");
  SetCell(2, 2, "new");
  EXPECT_FALSE(stack.CanRedo());
  // Undoing three and redoing one left one action done and two waiting. The new action discards
  // the two, which leaves the redone one and itself.
  EXPECT_EQ(stack.actions().size(), 2u);

  // Levels below -1 count as the default; the levels go back on destruction.
  profile.WriteInt("Grid", "Undo", -5);
  stack.ReadLevels(dialog.get());
  EXPECT_EQ(stack.maximum_levels(), 10);
  dialog.reset();
  // The value stored is the corrected 10, not the -5 that was read.
  EXPECT_EQ(profile.GetInt("Grid", "Undo", 0), 10);
}

TEST_F(UndoTest, NoLevelsRecordNothingAndCellsOutsideAnActionAreDropped) {
  profile.WriteInt("Grid", "Undo", 0);
  Build(3);
  OpenDialog();
  SetCell(1, 1, "x");
  EXPECT_FALSE(dialog->undo_stack().CanUndo());

  CGridUndoStack stack;
  stack.BeginAction(0x10, 1, 1, 1, 1);
  stack.EndAction();
  // The action is already closed, so the cell is dropped; the empty action itself stays in the
  // list.
  stack.RecordCell(0x10, "a", "b", -1, -1, 1, 1, 1, 1, 0, 0);
  EXPECT_TRUE(stack.actions().back().cells.empty());
}

TEST_F(UndoTest, CellsAreRecordedAtTheFrontForInsertsAndDeletes) {
  CGridUndoStack stack;
  for (int kind : {0x10, 0x40, 0x400}) {
    stack.BeginAction(kind, 1, 1, 1, 1);
    stack.RecordCell(0x10, "", "first", -1, -1, 1, 1, 1, 1, 0, 0);
    stack.RecordCell(0x10, "", "second", -1, -1, 1, 1, 1, 2, 0, 0);
    stack.EndAction();
    // Kind 0x10 appends its cells, while 0x40 and 0x400 put each new cell in front. As undo plays
    // the list from the front, those kinds are undone starting with the cell recorded last.
    EXPECT_EQ(stack.actions().back().cells.front().new_text, kind == 0x10 ? "first" : "second");
  }
}

TEST_F(UndoTest, ReplaysMapTheFlagsAndTheirOrder) {
  Build(3);
  OpenDialog();
  CGridUndoStack& stack = dialog->undo_stack();
  stack.BeginAction(0x10, 1, 1, 2, 2);
  // One cell for each sort of flag, placed in columns 1 to 5 so that the log shows which cell a
  // write came from.
  const int flags[] = {0x10 | 0x1, 0x20, 0x80, 0x40, 0x8};
  for (int i = 0; i < 5; ++i)
    stack.RecordCell(flags[i], "old" + std::to_string(i), "new" + std::to_string(i), 7, 9, 1, 1,
                     i + 1, 1, 0, 0);
  stack.EndAction();
  grid.writes.clear();
  stack.Undo();
  // Undo writes the old text and the old choice, 7. It turns 0x20 into 0x10, swaps 0x80 and 0x40,
  // and writes nothing for 0x8.
  EXPECT_EQ(grid.writes, (std::vector<PageWrite>{{0x11, 1, 1, 1, 1, 0, 0, "old0", 7},
                                                 {0x10, 1, 1, 2, 1, 0, 0, "old1", 7},
                                                 {0x40, 1, 1, 3, 1, 0, 0, "old2", 7},
                                                 {0x80, 1, 1, 4, 1, 0, 0, "old3", 7}}));
  grid.writes.clear();
  stack.Redo();
  // Redo runs from the back of the list with the new text and choice, 9. Here 0x40 and 0x80 keep
  // their meaning, and 0x20 again becomes 0x10.
  EXPECT_EQ(grid.writes, (std::vector<PageWrite>{{0x40, 1, 1, 4, 1, 0, 0, "new3", 9},
                                                 {0x80, 1, 1, 3, 1, 0, 0, "new2", 9},
                                                 {0x10, 1, 1, 2, 1, 0, 0, "new1", 9},
                                                 {0x11, 1, 1, 1, 1, 0, 0, "new0", 9}}));
}

TEST_F(UndoTest, AnActionOnTheAllColumnsPageSwitchesTheGridFirst) {
  Build(3);
  OpenDialog();
  grid.ToggleSplitAll();
  // The action remembers the current cell, so it is moved to the cell that is about to be written.
  grid.SetCurrentCell(4, 6);
  SetCell(4, 6, "all");
  grid.ToggleSplitAll();
  ASSERT_TRUE(grid.split_mode());
  grid.writes.clear();
  dialog->undo_stack().Undo();
  EXPECT_FALSE(grid.split_mode());
  EXPECT_EQ(grid.current_page(), 3);
  EXPECT_EQ(grid.GetCurrentCell(), (GridCell{4, 6}));
  // A replay writes the cell alone, without a begin and an end around it.
  ASSERT_EQ(grid.writes.size(), 1u);
  EXPECT_EQ(grid.writes[0].page, 3);

  // A recorded page that no longer exists is skipped.
  CGridUndoStack& stack = dialog->undo_stack();
  stack.BeginAction(0x10, 1, 1, 1, 1);
  stack.RecordCell(0x10, "a", "b", -1, -1, 9, 1, 1, 1, 0, 0);
  stack.EndAction();
  grid.writes.clear();
  stack.Undo();
  EXPECT_TRUE(grid.writes.empty());
}

TEST_F(UndoTest, TheDialogClearsItsStackWhenItsWindowGoes) {
  Build(2);
  OpenDialog();
  SetCell(1, 1, "x");
  EXPECT_TRUE(dialog->undo_stack().CanUndo());
  dialog->Create(nullptr);
  // The dialog object lives on; losing its window is enough to empty the stack.
  dialog->DestroyWindow();
  EXPECT_FALSE(dialog->undo_stack().CanUndo());
}

}  // namespace
}  // namespace grid
