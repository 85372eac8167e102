/*
 * Drives the colour list dialog and its table by simulated user input and checks the table, the
 * list items, the profile and the recorded messages. Data goes round: opening a dialog fills its
 * table from the ColorList section of the profile, buttons and edits change the table, and closing
 * writes it back, so a later dialog or a bare table in the same test sees what was saved. Table
 * entries count from 0, profile keys from 1. Order matters: a reply is queued before the press
 * that asks for it, and later checks build on the state left by earlier lines.
 */
#include "ui/color_list.h"

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "ui/tests/ui_test_support.h"

namespace ui {
namespace {

class ColorListTest : public ProfileTest {
 protected:
  void SetUp() override {
    folder = std::filesystem::path(::testing::TempDir()) / "color_list";
    // Files of an earlier test or run must go, because the file test counts on missing.txt and the
    // subfolder "no" not existing. Removing a folder that is not there is no error.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  // The result of the read is dropped, so a failed read shows up in the byte comparisons of the
  // caller.
  std::string Read(const std::filesystem::path& path) {
    std::string bytes;
    platform::ReadWholeFile(path, &bytes);
    return bytes;
  }
  std::filesystem::path folder;
};

TEST_F(ColorListTest, FirstUseShowsTheBuiltInListAndAFreeItem) {
  ColorListDialog dialog;
  dialog.Open();
  // 97 built-in colours plus one free item at the end, which is where a new colour can go.
  EXPECT_EQ(dialog.Control(kColorListBox).items.size(), 98u);
  EXPECT_EQ(dialog.table.UsedCount(), 97);
  EXPECT_EQ(dialog.table.entries[0], (ColorListEntry{true, MakeRgb(255, 255, 255), "白"}));
  EXPECT_EQ(dialog.table.entries[33].name, "黒");
  EXPECT_EQ(dialog.table.entries[34].color, MakeRgb(255, 128, 128));
  EXPECT_EQ(dialog.table.entries[81].color, MakeRgb(255, 255, 255));
  // The greys fill the end of the list: 16 to 240 in steps of 16 makes 15 of them, matching
  // indexes 82 to 96.
  EXPECT_EQ(dialog.table.entries[82], (ColorListEntry{true, MakeRgb(16, 16, 16), "グレー16/256"}));
  EXPECT_EQ(dialog.table.entries[96].name, "グレー240/256");
  EXPECT_EQ(dialog.Selection(kColorListBox), -1);
  // Closing writes all 200 keys and the index.
  dialog.PressButton(2);
  EXPECT_EQ(dialog.result(), 2);
  // Entry 0 is stored under key "1" as used flag, red, green, blue and name; key "98" is therefore
  // entry 97, the first free one.
  EXPECT_EQ(profile.GetString("ColorList", "1"), "1,255,255,255,白");
  EXPECT_EQ(profile.GetString("ColorList", "98"), "0,0,0,0,");
  EXPECT_EQ(profile.GetString("ColorList", "200"), "0,0,0,0,");
  // The default of 5 differs from the expected value, so a key that was never written would fail
  // here.
  EXPECT_EQ(profile.GetInt("ColorList", "Index", 5), -1);
}

TEST_F(ColorListTest, DeletedColoursStayDeleted) {
  ColorListDialog dialog;
  dialog.Open();
  // Index 96 is the last built-in entry. Its key is saved as an unused entry rather than left out,
  // which keeps the built-in colour from coming back at the next load.
  dialog.UserSelect(kColorListBox, 96);
  dialog.PressButton(kColorListDelete);
  EXPECT_EQ(dialog.table.UsedCount(), 96);
  dialog.PressButton(2);
  // Next time: the deleted entry does not come back, even after adding.
  ColorListDialog again;
  again.color_in_hand = MakeRgb(1, 2, 3);
  again.Open();
  EXPECT_EQ(again.table.UsedCount(), 96);
  // With nothing selected, Add appends without asking; a selected used entry would bring up the
  // replace question instead.
  again.UserSelect(kColorListBox, -1);
  again.PressButton(kColorListAdd);
  EXPECT_EQ(again.table.UsedCount(), 97);
  EXPECT_EQ(again.table.entries[96].color, MakeRgb(1, 2, 3));
  EXPECT_FALSE(again.table.entries[97].used);
  EXPECT_EQ(again.Selection(kColorListBox), 96);
  again.PressButton(2);
  // A bare table reads the same keys without a dialog, which shows that the state lives in the
  // profile and not in the dialog object.
  ColorListTable reloaded;
  reloaded.LoadFromProfile();
  EXPECT_EQ(reloaded.UsedCount(), 97);
  EXPECT_FALSE(reloaded.entries[97].used);
  EXPECT_FALSE(reloaded.entries[150].used);
}

TEST_F(ColorListTest, AddReplaceFullAndTake) {
  ColorListDialog dialog;
  // The extra high byte marks a palette colour in Windows. It must not reach the text or the
  // stored entry, which are both compared with the plain 10,20,30.
  dialog.color_in_hand = MakeRgb(10, 20, 30) | 0x02000000;
  dialog.Open();
  EXPECT_EQ(dialog.Text(kColorListInHandText), "10,20,30");
  // Yes replaces the selected entry.
  dialog.UserSelect(kColorListBox, 3);
  services.QueueReply(platform::kIdYes);
  dialog.PressButton(kColorListAdd);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, platform::MessageText(47050));
  EXPECT_EQ(dialog.table.entries[3].color, MakeRgb(10, 20, 30));
  EXPECT_EQ(dialog.table.UsedCount(), 97);
  // No appends after the last used entry.
  services.QueueReply(platform::kIdNo);
  // Entry 3 is still selected, so the question comes again. The answer No leaves it alone and
  // takes the free item, giving 98 used entries and 99 items.
  dialog.PressButton(kColorListAdd);
  EXPECT_EQ(dialog.table.UsedCount(), 98);
  EXPECT_EQ(dialog.Control(kColorListBox).items.size(), 99u);
  // Fill to 200, then one more is refused with 47051.
  for (int i = 98; i < 200; ++i) {
    dialog.UserSelect(kColorListBox, -1);
    dialog.PressButton(kColorListAdd);
  }
  EXPECT_EQ(dialog.table.UsedCount(), 200);
  // A full table has no free item, so the item count equals the used count here.
  EXPECT_EQ(dialog.Control(kColorListBox).items.size(), 200u);
  // Drops the two replace questions recorded above, so that the refusal is message 0.
  services.Clear();
  dialog.UserSelect(kColorListBox, -1);
  dialog.PressButton(kColorListAdd);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "ﾘｽﾄがいっぱいです。追加できません。");
  // Deleting from the full list leaves 199 and a free last entry.
  dialog.UserSelect(kColorListBox, 0);
  dialog.PressButton(kColorListDelete);
  EXPECT_EQ(dialog.table.UsedCount(), 199);
  EXPECT_FALSE(dialog.table.entries[199].used);
  // The entries after a deleted one move up by one and the selection stays at index 0, which now
  // holds the former entry 1. That is why Take further down returns 128,128,255 and its name.
  EXPECT_EQ(dialog.Selection(kColorListBox), 0);
  // Take without a used entry beeps; with one it returns colour and name.
  dialog.UserSelect(kColorListBox, 199);
  dialog.PressButton(kColorListTake);
  EXPECT_EQ(services.beeps.size(), 1u);
  EXPECT_TRUE(dialog.is_open());
  dialog.UserSelect(kColorListBox, 0);
  dialog.PressButton(kColorListTake);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.color_in_hand, MakeRgb(128, 128, 255));
  EXPECT_EQ(dialog.name, "あわい青");
  EXPECT_EQ(profile.GetInt("ColorList", "Index", -1), 0);
}

TEST_F(ColorListTest, EditsTakeEffectOnLeaving) {
  ColorListDialog dialog;
  dialog.Open();
  dialog.UserSelect(kColorListBox, 1);
  EXPECT_EQ(dialog.Text(kColorListColorEdit), "128,128,255");
  EXPECT_EQ(dialog.Text(kColorListNameEdit), "あわい青");
  dialog.UserSetText(kColorListNameEdit, "新しい名前");
  dialog.UserLeaveControl(kColorListNameEdit);
  EXPECT_EQ(dialog.table.entries[1].name, "新しい名前");
  // The cases run in order on one entry, and refused text keeps the colour before it: 300 is out
  // of range and "4,5" lacks a number, so both leave 1,2,3. In "7.9, 8, 9" the fraction is cut off
  // and the blanks are accepted.
  const struct {
    const char* text;
    Rgb expected;
  } cases[] = {{"1,2,3", MakeRgb(1, 2, 3)}, {"300,2,3", MakeRgb(1, 2, 3)},
               {"4,5", MakeRgb(1, 2, 3)},   {"7.9, 8, 9", MakeRgb(7, 8, 9)}};
  for (const auto& c : cases) {
    dialog.UserSetText(kColorListColorEdit, c.text);
    dialog.UserLeaveControl(kColorListColorEdit);
    EXPECT_EQ(dialog.table.entries[1].color, c.expected) << c.text;
  }
  // The colour column of the free item: chosen colour, one more free item.
  dialog.choose_color = [](Rgb) { return std::optional<Rgb>(MakeRgb(9, 9, 9)); };
  // The message carries the item index. Index 97 is the free item, so it becomes used and another
  // free one follows, making 99 items.
  dialog.OnMessage(kPickerNotify, 97, 0);
  EXPECT_TRUE(dialog.table.entries[97].used);
  EXPECT_EQ(dialog.Control(kColorListBox).items.size(), 99u);
  dialog.OnMessage(kPickerNotify, 500, 0);  // beyond the items: nothing
}

TEST_F(ColorListTest, FilesRoundTripAndBadInput) {
  ColorListTable table;
  table.entries[0].name = "名前 空白";
  table.entries[2].name = "";
  const auto path = folder / "list.txt";
  ASSERT_TRUE(table.WriteFile(path));
  const std::string bytes = Read(path);
  // "255,255,255," takes 12 bytes and the next two are the first character of the name in code
  // page 932, whereas the strings in memory are UTF-8.
  EXPECT_EQ(bytes.substr(0, 14), "255,255,255,\x96\xbc");
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  ColorListTable read;
  ASSERT_TRUE(read.ReadFile(path));
  EXPECT_EQ(read.UsedCount(), 97);
  EXPECT_EQ(read.entries[0].name, "名前");  // cut at the space
  EXPECT_EQ(read.entries[2].name, "");
  EXPECT_EQ(read.entries[5].color, table.entries[5].color);
  // A fourth empty line ends the list; odd lines become black entries.
  ASSERT_TRUE(platform::WriteFileAtomically(path, "1,2,3,a\r\nnonsense\r\n4,5,x\n\r\n7,8,9,b\r\n"));
  ASSERT_TRUE(read.ReadFile(path));
  // The table held 97 entries before, so a count of 3 shows that reading replaces the list instead
  // of merging into it.
  EXPECT_EQ(read.UsedCount(), 3);
  EXPECT_EQ(read.entries[1], (ColorListEntry{true, 0, ""}));
  EXPECT_EQ(read.entries[2], (ColorListEntry{true, MakeRgb(4, 5, 0), ""}));
  // An unreadable file leaves the table as it was and shows 47053.
  ColorListDialog dialog;
  dialog.Open();
  dialog.choose_file = [&](bool) { return std::optional<std::filesystem::path>(folder / "missing.txt"); };
  dialog.PressButton(kColorListRead);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "ﾌｧｲﾙが開けませんでした。");
  EXPECT_EQ(dialog.table.UsedCount(), 97);
  // Writing fails because the parent folder does not exist. It is reported by a second message.
  dialog.choose_file = [&](bool) { return std::optional<std::filesystem::path>(folder / "no" / "dir.txt"); };
  dialog.PressButton(kColorListWrite);
  EXPECT_EQ(services.messages.size(), 2u);
}

TEST_F(ColorListTest, SettingsThatDoNotParseKeepTheEntry) {
  profile.WriteString("ColorList", "1", "garbage");
  // The name is cut to 31 bytes, but the colour before it still counts. An unreadable value such
  // as the one in key "1" leaves the built-in entry in place.
  profile.WriteString("ColorList", "2", "1,1,2,3,a name that is far too long for the list");
  profile.WriteString("ColorList", "Index", "x");
  ColorListTable table;
  EXPECT_EQ(table.LoadFromProfile(), -1);
  EXPECT_EQ(table.entries[0].name, "白");
  EXPECT_EQ(table.entries[1].color, MakeRgb(1, 2, 3));
  EXPECT_EQ(table.entries[1].name.size(), 31u);
}

}  // namespace
}  // namespace ui
