/*
 * Drives the popup editor without a window: placing, exchanging and clearing cells, undo, layout
 * arithmetic, folder listing and the registration done on OK. A model copies the popup when it is
 * built, so tests fill the popup first, edit through the model and read cells back from it.
 * Dropped plug-in files take slots in the shared record table, and a cell holds 34100 plus the
 * slot number. Questions go through a callback that the fixture scripts, while beeps and messages
 * land in a recording service. The closing tests build the option command submenus and renumber
 * records directly.
 */
#include "commands/optcmd/popup_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/option_command_menus.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;
namespace m = popup_editor_message;

constexpr int kLine = 32785, kCircle = 32786, kArc = 32787;

// Page p and cell k as the user counts them (pages from 1).
struct At {
  int page, cell;
};

class PopupEditor : public ::testing::Test {
 protected:
  // Starts from 64 pages with nothing on them but the page turn in cell 0, so a test has to set
  // just the cells it cares about, and do so before it builds its model.
  void SetUp() override {
    platform::SetUserServices(&user);
    for (auto& page : popup.pages) page.fill(kEmptyPopupCell);
    for (auto& page : popup.pages) page[0] = app::kPageTurnId;
  }
  void TearDown() override { platform::SetUserServices(nullptr); }

  // Returns a callback that notes the id of each question and gives the same answer to all. It
  // captures the fixture, so it must not outlive the test.
  PopupEditorQuestion Answer(bool yes) {
    return [this, yes](int id) {
      asked.push_back(id);
      return yes;
    };
  }
  // The texts are made up and no such file exists on disk; dropping works from these texts alone.
  // The third one, the description, becomes the Caption of the record.
  static PluginFileTexts File(const std::string& name, const std::string& version = "1.0") {
    return {"/opt/plugins/" + name + ".so", name, name + " does things", "Maker", version, "Suite"};
  }

  platform::RecordingUserServices user;
  app::CommandPopupMenu popup;
  app::OptionCommandRecords records{};
  std::vector<int> asked;
};

TEST_F(PopupEditor, ThreeFilesFillTheDropCellAndTheNextEmptyOnesEachUndoneOnItsOwn) {
  // With cells 6 and 7 in use, three files dropped on cell 5 have to land on 5, 8 and 9, in slots
  // 0, 1 and 2.
  popup.pages[1][6] = kLine;
  popup.pages[1][7] = kCircle;
  PopupEditorModel model(popup);
  const std::vector<PluginFileTexts> files{File("a"), File("b"), File("c")};
  EXPECT_EQ(model.DropFiles(1, 5, files, records, Answer(true)), 3);
  EXPECT_TRUE(asked.empty()) << "an empty drop cell asks nothing";
  EXPECT_EQ(model.Cell(1, 5), 34100);
  EXPECT_EQ(model.Cell(1, 6), kLine);
  EXPECT_EQ(model.Cell(1, 7), kCircle);
  EXPECT_EQ(model.Cell(1, 8), 34101);
  EXPECT_EQ(model.Cell(1, 9), 34102);
  EXPECT_EQ(records[2].Path, "/opt/plugins/c.so");
  EXPECT_EQ(records[2].Caption, "c does things");
  EXPECT_TRUE(records[2].ProgID.empty()) << "dropping records only; OK registers";

  // The steps come back last first: cell 9, then 8, then 5.
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Cell(1, 9), kEmptyPopupCell);
  EXPECT_EQ(model.Cell(1, 8), 34101);
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Cell(1, 8), kEmptyPopupCell);
  EXPECT_EQ(model.Cell(1, 5), 34100);
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Cell(1, 5), kEmptyPopupCell);
  EXPECT_FALSE(model.CanUndo());
  // Redo brings back the step undone last, which is the drop on cell 5, and leaves the others
  // undone.
  ASSERT_TRUE(model.Redo());
  EXPECT_EQ(model.Cell(1, 5), 34100);
  EXPECT_EQ(model.Cell(1, 8), kEmptyPopupCell);
}

TEST_F(PopupEditor, FilesRunOnToCellOneOfTheNextPageAndBeepPastTheLastPage) {
  // Pages are counted from 0 here, so index 2 is page 3. The loop starts at 1 because cell 0
  // already holds the page turn.
  for (int cell = 1; cell < app::kPopupCells; ++cell) popup.pages[2][cell] = kLine;
  {
    PopupEditorModel model(popup);
    EXPECT_EQ(model.DropFiles(1, 19, {File("a"), File("b")}, records, Answer(true)), 2);
    EXPECT_EQ(model.Cell(1, 19), 34100);
    EXPECT_EQ(model.Cell(3, 1), 34101) << "page 3 is full, page 4 starts at cell 1";
    EXPECT_TRUE(user.beeps.empty());
  }
  PopupEditorModel model(popup);
  // Page index 63, cell 19 is the very last cell, so the second file has nowhere to go. This model
  // starts from the unchanged popup, but the records persist from the block above: file a finds
  // its record in slot 0 again and gets 34100.
  EXPECT_EQ(model.DropFiles(63, 19, {File("a"), File("b")}, records, Answer(true)), 1);
  EXPECT_EQ(model.Cell(63, 19), 34100);
  EXPECT_EQ(user.beeps.size(), 1u) << "places the first and beeps for the second";
  EXPECT_EQ(model.CountOf(34101), 0);
}

TEST_F(PopupEditor, OutsideDropsRefuseCellZeroAndAskBeforeReplacing) {
  popup.pages[0][3] = kLine;
  popup.pages[0][4] = kPopupEditCommand;
  PopupEditorModel model(popup);
  // Cell 0 is refused with a beep before any question, which is why the list of questions checked
  // below has just two entries.
  EXPECT_FALSE(model.DropCommand(0, 0, kArc, Answer(true)));
  EXPECT_EQ(user.beeps.size(), 1u);
  EXPECT_EQ(model.Cell(0, 0), app::kPageTurnId);

  EXPECT_FALSE(model.DropCommand(0, 3, kArc, Answer(false)));
  EXPECT_EQ(model.Cell(0, 3), kLine);
  // The cell holding the edit command has a question of its own, different from the one for an
  // ordinary icon.
  EXPECT_FALSE(model.DropCommand(0, 4, kArc, Answer(false)));
  EXPECT_EQ(model.Cell(0, 4), kPopupEditCommand);
  EXPECT_EQ(asked, (std::vector<int>{m::kReplaceIcon, m::kReplaceEditCommand}));
  // The question has to come before the record is created, otherwise a refusal would use up a slot
  // that no cell refers to.
  EXPECT_FALSE(model.DropFiles(0, 3, {File("a")}, records, Answer(false)));
  EXPECT_TRUE(records[0].Path.empty()) << "a refused drop creates no record";

  EXPECT_TRUE(model.DropCommand(0, 3, kArc, Answer(true)));
  EXPECT_EQ(model.Cell(0, 3), kArc);
  EXPECT_TRUE(model.DropCommand(0, 5, kCircle, Answer(true)));
  EXPECT_EQ(model.Cell(0, 5), kCircle);
}

TEST_F(PopupEditor, ExchangingTwoCellsIsOneUndoStepAndCopyingFillsOnlyAnEmptyTarget) {
  popup.pages[0][1] = kLine;
  popup.pages[5][2] = kCircle;
  PopupEditorModel model(popup);
  // The last argument selects copying. With false the two cells swap contents, even across pages.
  EXPECT_TRUE(model.DropCell(0, 1, 5, 2, false));
  EXPECT_EQ(model.Cell(0, 1), kCircle);
  EXPECT_EQ(model.Cell(5, 2), kLine);
  ASSERT_TRUE(model.Undo());
  EXPECT_EQ(model.Cell(0, 1), kLine);
  EXPECT_EQ(model.Cell(5, 2), kCircle);
  EXPECT_FALSE(model.CanUndo()) << "UNDO once restores both";

  // Copying onto an empty cell leaves the source as it was. It also discards the exchange undone
  // above, so there is nothing left to redo.
  EXPECT_TRUE(model.DropCell(0, 1, 0, 7, true));
  EXPECT_EQ(model.Cell(0, 1), kLine);
  EXPECT_EQ(model.Cell(0, 7), kLine);
  EXPECT_FALSE(model.CanRedo()) << "a new action drops what was undone";
  // Copying onto a cell in use exchanges them.
  EXPECT_TRUE(model.DropCell(5, 2, 0, 7, true));
  EXPECT_EQ(model.Cell(0, 7), kCircle);
  EXPECT_EQ(model.Cell(5, 2), kLine);
  // Neither cell 0 nor the source itself is a target.
  EXPECT_FALSE(model.DropCell(0, 1, 0, 0, false));
  EXPECT_FALSE(model.DropCell(0, 1, 0, 1, false));
  // Cell 0 cannot be a source either, or the page turn could be dragged away.
  EXPECT_FALSE(model.DropCell(0, 0, 0, 1, false));
}

TEST_F(PopupEditor, ClearingTheOnlyCellOfACommandAsksAndOneOfTwoAsksNothing) {
  popup.pages[0][1] = kLine;
  // This command sits on page indexes 0 and 9, so counting its cells has to cover all pages and
  // not just the one being edited.
  popup.pages[0][2] = kCircle;
  popup.pages[9][2] = kCircle;
  PopupEditorModel model(popup);
  EXPECT_FALSE(model.ClearCell(0, 1, Answer(false)));
  EXPECT_EQ(asked, std::vector<int>{m::kOnlyIcon});
  EXPECT_EQ(model.Cell(0, 1), kLine);
  EXPECT_EQ(platform::MessageText(m::kOnlyIcon), "このｱｲｺﾝは一つしかありません。\n削除しますか？");
  asked.clear();
  // The callback would answer no, so a successful clear shows that it was not consulted.
  EXPECT_TRUE(model.ClearCell(0, 2, Answer(false)));
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(model.Cell(0, 2), kEmptyPopupCell);
  EXPECT_FALSE(model.ClearCell(0, 2, Answer(true))) << "an empty cell stays";
  EXPECT_FALSE(model.ClearCell(0, 0, Answer(true))) << "the page turn stays";
  EXPECT_TRUE(model.ClearCell(0, 1, Answer(true)));
  EXPECT_EQ(model.Cell(0, 1), kEmptyPopupCell);
}

TEST_F(PopupEditor, TheSameFileAndVersionReusesItsRecordAndANewerVersionGetsAnother) {
  PopupEditorModel model(popup);
  // Occupies slot 0 with some other file, which pushes the first drop to slot 1 and its id to
  // 34101.
  records[0].Path = "/other.so";
  records[0].nID = 34100;
  ASSERT_EQ(model.DropFiles(0, 1, {File("tool", "1.0")}, records, Answer(true)), 1);
  EXPECT_EQ(model.Cell(0, 1), 34101);
  PluginFileTexts again = File("tool", "1.0");
  // Differs from the recorded path in letter case alone and still counts as the same file.
  again.path = "/OPT/plugins/TOOL.so";
  ASSERT_EQ(model.DropFiles(0, 2, {again}, records, Answer(true)), 1);
  EXPECT_EQ(model.Cell(0, 2), 34101) << "reuses its record and command id";
  // Same path, other version: a new record in slot 2, id 34102, so cells placed earlier keep
  // pointing at the record for 1.0.
  ASSERT_EQ(model.DropFiles(0, 3, {File("tool", "2.0")}, records, Answer(true)), 1);
  EXPECT_EQ(model.Cell(0, 3), 34102);
  EXPECT_EQ(records[2].Version, "2.0");

  PluginFileTexts deep = File("deep");
  // The path is 1 + 300 + 3 = 304 bytes long. A shortened path would name another file, so the
  // call fails with -1 and does not cut it.
  deep.path = "/" + std::string(300, 'd') + ".so";
  EXPECT_EQ(FindOrCreateOptionRecord(records, deep), -1) << "a path the record cannot hold whole";
  PluginFileTexts wordy = File("wordy");
  wordy.description.clear();
  // This character takes three bytes in UTF-8, so the text has 300 bytes. A description may be
  // cut, but only between characters: 258 is 86 whole characters, and one more would end at 261.
  for (int i = 0; i < 100; ++i) wordy.description += "説";
  const int slot = FindOrCreateOptionRecord(records, wordy);
  ASSERT_GE(slot, 0);
  EXPECT_EQ(records[slot].Caption.size(), 258u) << "cut at a character boundary";

  // Gives every free record a path, so no slot is left for another file. The drop then places
  // nothing and the cell stays empty.
  for (auto& record : records)
    if (record.Path.empty()) record.Path = "/full.so";
  EXPECT_EQ(model.DropFiles(0, 4, {File("late")}, records, Answer(true)), 0) << "no free record";
  EXPECT_EQ(model.Cell(0, 4), kEmptyPopupCell);
}

TEST_F(PopupEditor, RestoringTheBuiltInPagesKeepsTheUndoListAndWriteBackFillsThePopup) {
  popup.pages[0][1] = kLine;
  popup.page_names[4] = "mine";
  PopupEditorModel model(popup);
  model.SetPageName(7, "seven");
  model.SetPageFlags(7, true, false);
  ASSERT_TRUE(model.DropCommand(0, 2, kArc, Answer(true)));
  // Resets pages and page names alike, including the name set for page index 7 above, but the
  // earlier drop can still be undone.
  model.RestoreDefaults();
  app::CommandPopupMenu defaults;
  defaults.SetDefaultPages();
  EXPECT_EQ(model.working().pages, defaults.pages);
  EXPECT_EQ(model.working().page_names, defaults.page_names);
  EXPECT_TRUE(model.CanUndo());

  app::CommandPopupMenu target = popup;
  // Restoring has taken this name back, so it is set again to show that write-back carries names
  // as well as cells.
  model.SetPageName(7, "seven");
  model.WriteBack(target);
  EXPECT_EQ(target.pages, defaults.pages);
  EXPECT_EQ(target.page_names[7], "seven");
  EXPECT_EQ(popup.page_names[4], "mine") << "the editor works on its own copy";
}

TEST(PopupEditorGeometry, CellsAndPagesLieWhereTheHitTestFindsThem) {
  // The first argument is the icon size choice, the second the screen width. A narrow screen
  // overrides the choice: size 2 at width 1000 gets the same 22 pixel cells as size 0 at 1280.
  const PopupEditorSizes normal = PopupEditorSizesFor(0, 1280);
  EXPECT_EQ(normal.cell, 22);
  EXPECT_EQ(PopupEditorSizesFor(1, 1280).cell, 30);
  EXPECT_EQ(PopupEditorSizesFor(2, 1280).image, 32);
  EXPECT_EQ(PopupEditorSizesFor(2, 1000).cell, 22) << "narrow screens take the small icons";
  EXPECT_EQ(PopupEditorSizesFor(2, 1000).margin, 6);
  EXPECT_EQ(PopupEditorSizesFor(0, 640).cell, 18);

  const int tab = 20;
  // Page 10 of a tab: column 1, row 1; cell 6: column 2, row 1.
  const EditorRect cell = EditorCellRect(9, 6, normal, tab);
  EXPECT_EQ(cell.x, 12 + (12 + 88) + 2 * 22);
  EXPECT_EQ(cell.y, 24 + 22 + (24 + 110) + tab);
  EXPECT_EQ(EditorPageHeader(9, normal, tab).y, 6 + 134 + tab);
  EXPECT_EQ(EditorPageAreaWidth(normal), 32 * 22 + 9 * 12 + 6);
  // Takes the four corner pages of a tab and, in each, both ends of the first cell row, the start
  // of the second and the last cell. Probing the bottom pixel line of a cell catches a row that is
  // off by one.
  for (int page : {0, 7, 8, 15})
    for (int k : {0, 3, 4, 19}) {
      const EditorRect r = EditorCellRect(page, k, normal, tab);
      const EditorCellHit hit = HitEditorCell(r.x + r.width / 2, r.y + r.height - 1, normal, tab);
      EXPECT_EQ(hit.tab_page, page);
      EXPECT_EQ(hit.cell, k);
    }
  EXPECT_EQ(HitEditorCell(5, tab + 30, normal, tab).tab_page, -1) << "the margin is no cell";
  // Cells of the top pages begin at tab + 24, so tab + 10 is still inside the header.
  EXPECT_EQ(HitEditorCell(20, tab + 10, normal, tab).tab_page, -1) << "the header line is no cell";
  EXPECT_EQ(EditorTabTitle(0), "Page  1-Page 16");
  EXPECT_EQ(EditorTabTitle(3), "Page 49-Page 64");
}

TEST(PopupEditorFiles, OnlyPluginsWithABitmapOfTheSameNameAreListed) {
  char pattern[] = "/tmp/popup_editor_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  // Two complete pairs, created in the order b, a to show that the listing sorts. The others fail
  // the pairing: a plug-in without a bitmap, a bitmap without a plug-in, and a bitmap whose stem
  // merely ends in .so.
  for (const char* name : {"b.so", "b.bmp", "a.so", "a.bmp", "lonely.so", "c.bmp", "d.so.bmp"})
    std::ofstream(folder / name) << "x";
  const std::vector<PluginFileEntry> files = ListPluginFiles(folder);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].base_name, "a");
  EXPECT_EQ(files[1].base_name, "b");
  EXPECT_EQ(files[1].bitmap, folder / "b.bmp");
  // A file that is no plug-in gives its path and nothing else.
  const PluginFileTexts texts = ReadPluginFileTexts(files[0].path);
  EXPECT_EQ(texts.path, (folder / "a.so").string());
  EXPECT_TRUE(texts.name.empty());
  EXPECT_TRUE(PluginFileDescription(texts).empty());
  fs::remove_all(folder);
  // A folder that no longer exists gives an empty list and no exception.
  EXPECT_TRUE(ListPluginFiles(folder).empty());
}

// Adds real files and a registry to the editor fixture, because OK registers what is placed. One
// file is a working sample, the other has the right suffix and mode but no valid contents, so its
// registration has to fail.
class PopupEditorOk : public PopupEditor {
 protected:
  // The base part runs first to install the recording services and empty the pages; tear-down goes
  // the other way round.
  void SetUp() override {
    PopupEditor::SetUp();
    char pattern[] = "/tmp/popup_editor_ok_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    ::chmod(folder.c_str(), 0755);
    plugin = folder / "sample.so";
    fs::copy_file(OPTCMD_SAMPLE_120, plugin);
    ::chmod(plugin.c_str(), 0755);
    broken = folder / "broken.so";
    std::ofstream(broken) << "not a shared object";
    ::chmod(broken.c_str(), 0755);
  }
  void TearDown() override {
    fs::remove_all(folder);
    PopupEditor::TearDown();
  }
  fs::path folder, plugin, broken;
  platform::SettingsStore store;
  PluginRegistry registry{store};
};

TEST_F(PopupEditorOk, RegistersPlacedFilesClearsFailuresAndForgetsUnusedOnes) {
  PopupEditorModel model(popup);
  // Dropping accepts the broken file as well, since registration is tried later. The two files
  // take slots 0 and 1 in cells 1 and 2.
  ASSERT_EQ(model.DropFiles(0, 1, {ReadPluginFileTexts(plugin), ReadPluginFileTexts(broken)}, records, Answer(true)),
            2);
  ASSERT_FALSE(records[0].Name.empty()) << "a checked plug-in names itself";
  // The count equals the number of times the step callback runs below, so it can serve as the
  // total for a progress display.
  EXPECT_EQ(RegistrationWorkCount(records, model), 2);
  int steps = 0;
  RegisterPlacedOptionCommands(records, model, registry, [&] { ++steps; });
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(records[0].ProgID, "Orvane.SampleVelOptCmd120");
  EXPECT_EQ(records[0].nVelOptCmdVer, 0);
  EXPECT_EQ(records[0].nType, 1);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "登録に失敗しました:" + broken.string());
  EXPECT_TRUE(records[1].Path.empty()) << "a failed registration clears the record";
  EXPECT_EQ(records[1].nID, 0);
  EXPECT_FALSE(registry.FindOptionCommandProgId(plugin.string()).empty());

  // Taken off every page: forgotten on the next OK and its id free again.
  PopupEditorModel next(model.working());
  ASSERT_TRUE(next.ClearCell(0, 1, Answer(true)));
  // The step callback may be left out.
  RegisterPlacedOptionCommands(records, next, registry);
  EXPECT_TRUE(records[0].Path.empty());
  EXPECT_TRUE(records[0].ProgID.empty());
  EXPECT_TRUE(registry.FindOptionCommandProgId(plugin.string()).empty());
  ASSERT_EQ(next.DropFiles(0, 2, {File("new")}, records, Answer(true)), 1);
  EXPECT_EQ(next.Cell(0, 2), 34100);
}

TEST(OptionCommandMenus, OnePerPageWithOptionCommandsNumberedAndNamedWithMnemonics) {
  app::CommandPopupMenu popup;
  for (auto& page : popup.pages) page.fill(kEmptyPopupCell);
  app::OptionCommandRecords records{};
  records[0].Name = "Zero";
  records[319].Name = "Last";
  records[320].Name = "Beyond";
  popup.page_names[0] = "First";
  popup.page_names[9] = "Tenth";
  popup.pages[0][1] = 34100;
  popup.pages[0][2] = 32785;
  // Slot 319 is the last one the menus cover: 34100 + 319 = 34419. Eleven cells with it plus the
  // one with 34100 make twelve items; cell 2 holds an ordinary command and adds none.
  for (int cell = 3; cell < 14; ++cell) popup.pages[0][cell] = 34419;
  popup.pages[9][5] = 34420;  // beyond the menu's ids
  popup.pages[9][6] = 34100;
  // The last argument is the number of registered option commands. At 0 no menu is built, whatever
  // the cells hold.
  EXPECT_TRUE(app::BuildOptionCommandSubmenus(popup, records, 0).empty()) << "nothing while none is registered";
  const std::vector<app::OptionCommandSubmenu> menus = app::BuildOptionCommandSubmenus(popup, records, 2);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].title, "First(&1) ");
  ASSERT_EQ(menus[0].items.size(), 12u);
  EXPECT_EQ(menus[0].items[0].text, "&1 Zero");
  EXPECT_EQ(menus[0].items[9].text, "&0 Last") << "the tenth item counts modulo 10";
  EXPECT_EQ(menus[0].items[10].text, "&1 Last");
  // Page mnemonics go on with letters after 9, so page 10 gets A, whereas items start over at 0.
  // The submenu has one item, because 34420 lies past the last covered id.
  EXPECT_EQ(menus[1].title, "Tenth(&A) ");
  ASSERT_EQ(menus[1].items.size(), 1u);
  EXPECT_EQ(menus[1].items[0].id, 34100);
}

TEST(OptionCommandMenus, RenumberingGivesSlotIdsOnlyToRecordsWithAProgId) {
  app::OptionCommandRecords records{};
  // The wrong id is replaced by the one its slot dictates, 34100 + 3.
  records[3].ProgID = "A.VelOptCmd300";
  records[3].nID = 1;
  records[5].Path = "/dropped.so";  // never registered
  // A correct looking id does not help a record without a ProgID: it is set to 0 and the record is
  // left out of the returned count.
  records[5].nID = 34105;
  EXPECT_EQ(app::RenumberOptionCommands(records), 1);
  EXPECT_EQ(records[3].nID, 34103);
  EXPECT_EQ(records[5].nID, 0);
  EXPECT_EQ(records[5].nType, 1);
}

}  // namespace
}  // namespace command::optcmd
