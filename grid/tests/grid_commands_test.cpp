/*
 * Tests of the grid window's commands, keys, context menu and reading aloud. A test builds a
 * table, selects cells, queues answers in the scripted dialogs and sends a command or key to the
 * window. It then compares the writes the owner received, where an action's operations stand
 * between an opening entry and 0x20000. Since selections and earlier commands can leave traces,
 * the recorded lists are cleared before each step that is checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "grid/tests/grid_window_fixture.h"
#include "grid/window/say_text.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "platform/user_services.h"

namespace grid {
namespace {

using testing::CellWrite;
using CommandTest = GridWindowFixture;

TEST_F(CommandTest, CutAndClearSendTheClearOfTheRangeKindInOneAction) {
  Build();
  // The table has 6 columns and 10 rows. The clear flag follows from how much is selected: 0x22
  // for full columns, 0x24 for full rows, and 0x21 for loose cells and also for the whole table.
  struct Case {
    const char* what;
    int l, t, r, b, clear;
  } cases[] = {
      {"cells", 2, 3, 3, 4, 0x21},
      {"whole table", 1, 1, 6, 10, 0x21},
      {"whole columns", 2, 1, 3, 10, 0x22},
      {"whole rows", 1, 4, 6, 5, 0x24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Put in the top left cell of the range, so the clipboard must begin with it after the cut.
    owner.store.texts[{c.l, c.t}] = "x";
    Select(c.l, c.t, c.r, c.b);
    writes().clear();
    owner.OnCommand(kCmdCut);
    EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10000), W(c.clear, c.l, c.t, c.r, c.b),
                                                W(0x20000)}));
    EXPECT_EQ(clipboard.text.substr(0, 1), "x");
    writes().clear();
    owner.OnCommand(kCmdClear);
    EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10000), W(c.clear, c.l, c.t, c.r, c.b),
                                                W(0x20000)}));
  }
}

TEST_F(CommandTest, InsertAsksOnCellsOnlyAndCancelSendsNothing) {
  Build();
  Select(2, 3, 3, 4);
  // Choices 0 and 1 keep the selected cells and differ in the flag. Choice 2 widens the range to
  // full columns (rows 1 to 10), choice 3 to full rows (columns 1 to 6).
  struct Case {
    int choice;
    CellWrite op;
  } cases[] = {
      {0, W(0x8081, 2, 3, 3, 4)},
      {1, W(0x2081, 2, 3, 3, 4)},
      {2, W(0x82, 2, 1, 3, 10)},
      {3, W(0x84, 1, 3, 6, 4)},
  };
  for (const Case& c : cases) {
    writes().clear();
    // One answer per round: the fake takes it off the queue, so the queue is empty again
    // afterwards and the next question counts as cancelled.
    dialogs.choices = {c.choice};
    owner.OnCommand(kCmdInsert);
    EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10080), c.op, W(0x20000)}));
  }
  // The fake logs the value it was handed before replacing it, so the 0 is the choice the command
  // proposed.
  EXPECT_EQ(dialogs.asked.back(), "insert 0");  // opens on its first choice
  writes().clear();
  owner.OnCommand(kCmdInsert);  // cancelled
  EXPECT_TRUE(writes().empty());

  // Whole columns: no dialog.
  Select(2, 1, 2, 10);
  dialogs.asked.clear();
  // The key takes the same way as the command: the kind is already clear from the selection, and
  // the write carries the same 0x82 as choice 2 above.
  owner.OnKeyDown(kKeyInsert);
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10080), W(0x82, 2, 1, 2, 10), W(0x20000)}));
}

TEST_F(CommandTest, DeleteCopiesFirstAndDeleteCutOnlyAfterAChoice) {
  Build();
  owner.store.texts[{2, 3}] = "kept";
  Select(2, 3, 2, 3);
  // The copy happens before the question, so the text is on the clipboard even though the answer
  // was Cancel.
  owner.OnCommand(kCmdDelete);  // cancelled
  EXPECT_EQ(clipboard.text, "kept\r\n");
  EXPECT_TRUE(writes().empty());

  // Emptied so that the next check can show that a cancelled delete-cut leaves the clipboard
  // alone.
  clipboard.text.clear();
  owner.OnCommand(kCmdDeleteCut);  // cancelled
  EXPECT_EQ(clipboard.text, "");
  // With an answer the text is copied after all, and the action opens with 0x10800 instead of the
  // 0x10040 of a plain delete.
  dialogs.choices = {1};
  owner.OnCommand(kCmdDeleteCut);
  EXPECT_EQ(clipboard.text, "kept\r\n");
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10800), W(0x1041, 2, 3, 2, 3), W(0x20000)}));

  writes().clear();
  Select(1, 2, 6, 2);  // a whole row: no dialog
  owner.OnCommand(kCmdDelete);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10040), W(0x44, 1, 2, 6, 2), W(0x20000)}));
}

TEST_F(CommandTest, CopyIntoTheSelectionSendsItsDirectionPlusTheRangeUnit) {
  Build();
  Select(1, 1, 6, 10);
  // The whole table uses the same unit 1 as loose cells, so choice 3 gives 0x2000 + 1.
  dialogs.choices = {3};
  owner.OnCommand(kCmdCopyIntoSelection);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10000), W(0x2001, 1, 1, 6, 10), W(0x20000)}));
  writes().clear();
  owner.OnCommand(kCmdCopyIntoSelection);  // cancelled
  EXPECT_TRUE(writes().empty());
  Select(3, 1, 3, 10);
  // A full column has unit 2, and choice 4 adds nothing to it: the flag is plain 0x2.
  dialogs.choices = {4};
  owner.OnCommand(kCmdCopyIntoSelection);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10000), W(0x2, 3, 1, 3, 10), W(0x20000)}));
}

TEST_F(CommandTest, InsertRowsInsertsWholeRecordsBeforeTheCurrentOne) {
  Build(4, 10, 2);
  // With two rows per record, record 3 covers rows (3 - 1) * 2 + 1 = 5 to 6. Inserting one record
  // therefore sends rows 5 to 6 across all 4 columns.
  table->MoveCurrentCell(2, 5, false, false);  // record 3
  table->ExtendSelectionTo(2, 6);
  dialogs.choices = {1};
  owner.OnCommand(kCmdInsertRows);
  EXPECT_EQ(dialogs.asked.front(), "rows 1 10");
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10080), W(0x84, 1, 5, 4, 6), W(0x20000)}));
}

TEST_F(CommandTest, SortNeedsOneColumnAndSendsTheQualifyingKeys) {
  Build();
  // Two columns are refused before the dialog opens, so neither a question nor a write may follow
  // the message.
  Select(2, 1, 3, 4);
  owner.OnCommand(kCmdSort);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, platform::MessageText(10013));
  EXPECT_TRUE(dialogs.asked.empty());
  EXPECT_TRUE(writes().empty());

  Select(2, 1, 2, 4);
  dialogs.sort_ok = true;
  dialogs.sort_keys = CSortKeyList(1);
  dialogs.sort_keys.Set(1, 2, 0, true);
  owner.OnCommand(kCmdSort);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10008), W(0x1008, 2, 1, 2, 4, 1), W(0x20000)}));
  // The key list must be gone once the command has returned.
  EXPECT_EQ(owner.pending_sort_keys(), nullptr);
}

TEST_F(CommandTest, ANonRectangularSelectionIsRefusedWith10012) {
  Build();
  Select(1, 1, 2, 2);
  // Sets the first block aside so that the second one joins it; the two blocks together form no
  // rectangle.
  table->PushSelection();
  table->SetCurrentCell(3, 4, 4);
  table->ExtendSelectionTo(5, 5);
  for (int command : {kCmdCopy, kCmdCut, kCmdInsert, kCmdDelete, kCmdReadAloud}) {
    // Emptied in each round, so the check proves one message per command rather than one in total.
    user.messages.clear();
    owner.OnCommand(command);
    ASSERT_EQ(user.messages.size(), 1u) << command;
    EXPECT_EQ(user.messages[0].text, platform::MessageText(10012));
  }
  EXPECT_TRUE(writes().empty());
  // Clear works range by range, extra ranges first.
  owner.OnCommand(kCmdClear);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10000), W(0x21, 1, 1, 2, 2),
                                              W(0x21, 4, 4, 5, 5), W(0x20000)}));
}

TEST_F(CommandTest, KeysMoveOpenTheEditorAndRunCommands) {
  Build();
  testing::RecordingEditorView view;
  table->SetEditorView(&view);
  // Turns off moving right for Enter only; Tab still moves right further down.
  table->SetEnterMovesRight(false);
  table->MoveCurrentCell(2, 2, false, false);
  owner.OnKeyDown(kKeyControl);
  owner.OnKeyDown(kKeyTab);  // Ctrl+Tab: the Tab key itself, no move
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 2}));
  // Without the release the next Tab would still count as Ctrl+Tab and leave the cell where it is.
  owner.OnKeyUp(kKeyControl);
  EXPECT_EQ(owner.modifier_bits(), 0);
  owner.OnKeyDown(kKeyTab);
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{3, 2}));

  // A return arriving as a character must not open the editor, unlike the letter after it.
  owner.OnChar("\r", 13);
  EXPECT_FALSE(view.open);
  // Typing starts a new text with the typed letter, while F2 below starts from the stored one.
  owner.OnChar("a", 'a');
  EXPECT_TRUE(view.open);
  EXPECT_EQ(view.text, "a");
  owner.OnChar("b", 'b');  // ignored while the editor is open
  EXPECT_EQ(view.text, "a");
  // Closes the editor, so the next key reaches the table again.
  table->OnEditorKeyDown(kKeyEscape);

  owner.store.texts[{3, 2}] = "old";
  owner.OnKeyDown(kKeyF2);
  EXPECT_EQ(view.text, "old");
  table->OnEditorKeyDown(kKeyEscape);
  writes().clear();
  // The key clears the cell (0x21) and asks nothing; it is not the delete command, which would
  // send other flags.
  owner.OnKeyDown(kKeyDelete);
  EXPECT_EQ(writes(), (std::vector<CellWrite>{W(0x10000), W(0x21, 3, 2, 3, 2), W(0x20000)}));

  // The input method opens the editor empty so the composition goes in.
  owner.OnImeStartComposition();
  EXPECT_TRUE(view.open);
  // Empty although the cell holds "old".
  EXPECT_EQ(view.text, "");
}

TEST_F(CommandTest, TheContextMenuFollowsClipboardUndoAndRecordRows) {
  Build();
  owner.OnRightButtonDown(37 + 60, 27 + 30);  // cell (2, 2)
  std::vector<int> ids;
  for (const GridMenuItem& item : dialogs.menu) ids.push_back(item.id);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdCopyIntoSelection), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kCmdSubLabels), 0);
  // Nothing has been copied or changed yet, so these three must be greyed out but still present.
  for (const GridMenuItem& item : dialogs.menu) {
    if (item.id == kCmdPaste || item.id == kCmdUndo || item.id == kCmdRedo) {
      EXPECT_FALSE(item.enabled) << item.id;
    }
  }
  EXPECT_EQ(table->GetCurrentCell(), (GridCell{2, 2}));

  // A right click on a selected cell keeps the selection; the chosen
  // command runs.
  Select(1, 1, 3, 3);
  clipboard.text = "x";
  // The fake menu returns this as the picked item, and the window then runs it as a command.
  dialogs.menu_choice = kCmdClear;
  owner.OnRightButtonDown(37 + 60, 27 + 30);
  EXPECT_EQ(table->GetSelectionRect(), (ui::Rect{1, 1, 3, 3}));
  // Entry 0 opens the action, so the clear itself is entry 1; its range shows that the selection
  // survived the click.
  EXPECT_EQ(writes()[1], W(0x21, 1, 1, 3, 3));
  for (const GridMenuItem& item : dialogs.menu) {
    if (item.id == kCmdPaste) {
      EXPECT_TRUE(item.enabled);
    }
  }
}

TEST_F(CommandTest, SubLabelsStayInTheMenuForRecordsOfSeveralRows) {
  Build(4, 5, 2, 1);
  // Starts from the full menu, which UpdatePopupMenu changes in place; two rows per record must
  // leave the sub-label item in it.
  std::vector<GridMenuItem> menu = GridContextMenu();
  owner.UpdatePopupMenu(&menu);
  bool has = false;
  for (const GridMenuItem& item : menu) has |= item.id == kCmdSubLabels;
  EXPECT_TRUE(has);
}

TEST_F(CommandTest, FontAndDialogCommandsGoThroughTheDialogs) {
  Build();
  // font_ok is still false, so the fake answers Cancel and the font must stay as it was.
  owner.OnCommand(kCmdFont);  // cancelled
  EXPECT_NE(table->GetFont().face, "Sans");
  dialogs.font_ok = true;
  dialogs.new_font = ui::CanvasFont{"Sans", 14};
  dialogs.new_color = 0x0000FF;
  owner.OnCommand(kCmdFont);
  EXPECT_EQ(table->GetFont().face, "Sans");
  EXPECT_EQ(table->colors().cell_text, 0x0000FFu);
  owner.OnCommand(kCmdSearch);
  owner.OnCommand(kCmdSubLabels);
  // The fake logs a question before answering it, so the cancelled one counts too and font appears
  // twice.
  EXPECT_EQ(dialogs.asked, (std::vector<std::string>{"font", "font", "search", "sublabels"}));
}

// Gives each test a folder of its own with sound files and a recorder in place of real sound. The
// files only have to exist, since the recorder notes what would be played.
class ReadAloudTest : public CommandTest {
 protected:
  ReadAloudTest() {
    // The seed and the object's address keep folders of different runs and fixtures apart.
    folder = std::filesystem::temp_directory_path() /
             ("grid_say_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder / "wav");
    for (const char* name : {"a.wav", "beep.wav", "b.wav", "c.wav", "x.wav"})
      std::ofstream(folder / "wav" / name) << "RIFF";
    platform::SetSound(&sound);
  }
  ~ReadAloudTest() override {
    // The recorder is a member and dies with the fixture, so the global pointer has to be reset
    // first.
    platform::SetSound(nullptr);
    std::filesystem::remove_all(folder);
  }
  void WriteTable(const std::string& text) {
    // Binary mode keeps the line ends as given, since one test writes \n and another \r\n.
    std::ofstream(folder / "wav" / "saytext.dat", std::ios::binary) << text;
  }
  std::string Sound(const char* name) const {
    return "sync:" + (folder / "wav" / name).string();
  }

  std::filesystem::path folder;
  platform::RecordingSound sound;
};

TEST_F(ReadAloudTest, TheTablePlaysOneSoundPerByte) {
  // Keys are byte values: 65 is A, 66 is B, 67 is C. The number beyond a byte and the line without
  // an equals sign must not stop the loading, a folder before the name is dropped, and the name
  // ends at the space.
  WriteTable("65=a.wav\n0=beep.wav\n300=x.wav\nno equals\n66=sub\\b.wav\n67=c.wav rem\n"
             "68=missing.wav\n69=..\\..\\x.wav\n");
  ASSERT_TRUE(LoadSayTextTable(folder / "wav" / "saytext.dat"));
  SayText("AB");
  EXPECT_EQ(sound.played, (std::vector<std::string>{Sound("a.wav"), Sound("b.wav")}));
  sound.played.clear();
  SayText("CDE");  // D is missing: entry 0; E's folder is dropped
  EXPECT_EQ(sound.played,
            (std::vector<std::string>{Sound("c.wav"), Sound("beep.wav"), Sound("x.wav")}));
  sound.played.clear();
  // Neither byte has an entry of its own, so each falls back to entry 0.
  SayText("\x92\xb7");  // one full-width character: two bytes
  EXPECT_EQ(sound.played, (std::vector<std::string>{Sound("beep.wav"), Sound("beep.wav")}));
  sound.played.clear();
  // The callback says stop the second time it is asked: one sound is played, then playback is
  // stopped once.
  SayText("AAA", [n = 0]() mutable { return ++n == 2; });  // Escape after the first
  EXPECT_EQ(sound.played, (std::vector<std::string>{Sound("a.wav")}));
  EXPECT_EQ(sound.stops, 1);
  EXPECT_FALSE(LoadSayTextTable(folder / "none.dat"));
  // A failed load also empties the table, so the sounds of the earlier one cannot linger.
  EXPECT_TRUE(TheSayTextTable().empty());
}

TEST_F(ReadAloudTest, TheCommandReadsTheRectangleRowByRow) {
  WriteTable("65=a.wav\r\n66=b.wav\r\n0=beep.wav\r\n");
  Build();
  // The command looks for wav/saytext.dat below this folder, so it has to be set before the
  // command runs.
  owner.SetProgramFolder(folder);
  owner.store.texts[{1, 1}] = "A";
  owner.store.texts[{2, 1}] = "B";
  // Makes the order visible: row by row gives a, b, b, a, while column by column would give a, b,
  // a, b. The empty cell (2, 2) plays nothing.
  owner.store.texts[{1, 2}] = "BA";
  Select(1, 1, 2, 2);
  owner.OnCommand(kCmdReadAloud);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Sound("a.wav"), Sound("b.wav"),
                                                    Sound("b.wav"), Sound("a.wav")}));
  // Escape held: every following cell stops at once.
  sound.played.clear();
  // The first question is answered no and lowers the count to 0; from then on the answer stays
  // yes, so only the first cell is heard.
  dialogs.stop_after = 1;
  owner.OnCommand(kCmdReadAloud);
  EXPECT_EQ(sound.played, (std::vector<std::string>{Sound("a.wav")}));
}

}  // namespace
}  // namespace grid
