/*
 * Checks the environment file format by writing the tables of one simulated installation to text
 * and reading that text into another. The tables are reached through a set of pointers, so reading
 * changes the installation in place. Hand-written texts cover what the writer does not produce:
 * old versions, damaged lists, short lines and values over a limit. Most of the work is done on
 * strings in memory; a temporary directory is used only where failing writes and missing files
 * matter.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/command_dispatch.h"
#include "app/command_popup.h"
#include "app/environment_file.h"
#include "app/toolbars.h"
#include "geometry/utilities.h"
#include <cstring>
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"
#include "platform/settings_store.h"

namespace {

using app::EnvironmentExportChoices;
using app::EnvironmentTables;

// One installation's tables, wired into EnvironmentTables.
struct Installation {
  std::array<std::string, kCommandAliasSlots> names1, names2;
  KeyAssignTables keys;
  app::CommandPopupMenu popup;
  std::array<OptionCommandRecord, OptionCommandRecord::kSlots> options{};
  int option_count = 0;
  std::array<AttributeSet, 255> sets;
  OldFormatMaps mpp, mpw;
  platform::SettingsStore store;
  // Built from the store, so the store has to be declared before it.
  platform::Profile profile{store, "Software\\Test"};
  app::ToolBarSet bars;
  std::vector<TextStyle> styles;
  int style_count = 0;

  Installation() {
    // Gives each set the startup value for its index, so two new installations agree until a test
    // changes one.
    for (int i = 0; i < 255; ++i) sets[i] = StartupAttributeSet(i);
  }
  // The result holds pointers into this object, which therefore has to outlive it. Calling it
  // again is harmless, since nothing is copied.
  EnvironmentTables Tables() {
    EnvironmentTables t;
    t.names1 = &names1;
    t.names2 = &names2;
    t.keys = &keys;
    t.popup = &popup;
    t.option_commands = &options;
    t.option_command_count = &option_count;
    t.attribute_sets = &sets;
    t.mpp = &mpp;
    t.mpw = &mpw;
    t.profile = &profile;
    t.toolbars = &bars;
    t.text_styles = &styles;
    t.text_style_count = &style_count;
    // The host accepts every record whose file it is shown.
    t.reregister_option_command = [](OptionCommandRecord& r) { return r.Path.empty() ? -1 : 0; };
    return t;
  }
};

// Table entry 1 belongs to name slot 0 and entry 2 to name slot 1. The tables in memory hold
// command ids.
int FirstCommandId() { return CommandIdTable()[1].id; }
// The file holds command numbers instead of ids, so hand-written lines need this one.
int FirstCommandNumber() { return CommandIdTable()[1].number; }

// Builds the text without touching the disk. The default version is a current one, so the reader
// does not take the text for an old file.
std::string TextOf(Installation& in, const EnvironmentExportChoices& choices,
                   std::string_view version = "4, 0, 0, 1") {
  return app::EnvironmentFileText(in.Tables(), choices, version);
}

TEST(EnvironmentFile, EveryGroupChangedSurvivesARoundTripIntoAFreshInstallation) {
  Installation a;
  a.names1[0] = "線分";
  a.names2[0] = "LINE";
  a.names1[5] = "円";
  a.keys.ids[65][2] = FirstCommandId();
  a.keys.texts[65][0] = "abc";
  a.keys.texts[65][3] = "四";
  a.popup.page_names[3] = "作図";
  a.popup.shown_2d[40] = 1;
  a.popup.shown_3d[0] = 0;
  a.popup.pages[20][5] = FirstCommandId();
  // This is the id given to option slot 5 below; the cell survives only if that record travels
  // along and is accepted.
  a.popup.pages[20][6] = 34105;
  a.options[5].ProgID = "Plug.Five";
  a.options[5].Path = "/opt/plug/five.so";
  a.options[5].Name = "五";
  a.options[5].Caption = "cap";
  a.options[5].nVelOptCmdVer = 2;
  a.options[5].nType = 1;
  a.options[5].nID = 34105;
  a.option_count = 1;
  a.sets[7].name = "壁";
  a.sets[7].layer = 9;
  // A negative width and a group above 65535 would come back changed if either were squeezed into
  // 16 unsigned bits.
  a.sets[7].width = -3;
  a.sets[7].group = 70000;
  a.sets[7].material = 12;
  a.mpp.ColorMap[252] = 77;
  a.mpp.bTextWidth = 1;
  a.mpw.LTypeMap[32] = 5;
  a.mpw.bAnkKanji = 1;
  a.mpp.Fonts[19].FaceName = "ＭＳ 明朝";
  a.mpp.Fonts[19].CharSet = 128;
  a.mpw.Fonts[0].bWidth0 = 1;
  a.profile.WriteInt("DWGRead", "nDivEllipse", 48);
  a.profile.WriteString("DWGRead", "Shape:Test", "x.shx");
  a.profile.WriteInt("DWGWrite", "Color3", 4);
  a.profile.WriteString("DWGWrite", "LType:DASH", "破線");
  a.bars.bar(13).title = "私の";
  a.bars.bar(13).visible = 1;
  // The 0 between two ids is an item of its own and must keep its place.
  a.bars.bar(13).ids = {FirstCommandId(), 0, 32781};
  a.bars.bar(13).count = 3;
  // More room than the two styles counted; the spare entries do not travel.
  a.styles.resize(40);
  a.style_count = 2;
  a.styles[0] = MakeDefaultTextStyle();
  a.styles[1] = MakeDefaultTextStyle();
  a.styles[1].set_name("見出し");

  EnvironmentExportChoices all;
  // Option commands are off by default. Without this, slot 5 would be left out and its popup cell
  // written as 0.
  all.bOptionCommand = 1;
  const std::string text = TextOf(a, all);

  Installation b;
  EnvironmentTables tb = b.Tables();
  // The last argument lets the reader take option commands; the other tests mostly leave it off.
  const auto result = app::ReadEnvironmentText(text, tb, true);
  EXPECT_TRUE(result.read);
  EXPECT_FALSE(result.old_file);
  EXPECT_EQ(b.names1, a.names1);
  EXPECT_EQ(b.names2, a.names2);
  // Compared cell by cell so that a failure names the key and the column.
  for (int k = 0; k < KeyAssignTables::kKeys; ++k) {
    for (int c = 0; c < KeyAssignTables::kColumns; ++c) {
      EXPECT_EQ(b.keys.ids[k][c], a.keys.ids[k][c]) << k << "/" << c;
      EXPECT_EQ(b.keys.texts[k][c], a.keys.texts[k][c]) << k << "/" << c;
    }
  }
  EXPECT_EQ(b.popup.pages, a.popup.pages);
  EXPECT_EQ(b.popup.shown_2d, a.popup.shown_2d);
  EXPECT_EQ(b.popup.shown_3d, a.popup.shown_3d);
  EXPECT_EQ(b.popup.page_names, a.popup.page_names);
  EXPECT_TRUE(b.options[5] == a.options[5]);
  // Every other slot is checked again and left empty as a kind-1 record.
  EXPECT_EQ(b.options[6].nType, 1);
  EXPECT_EQ(b.options[6].nID, 0);
  EXPECT_TRUE(b.options[6].ProgID.empty());
  // Counted from the records the host accepts: only slot 5 has a path, so 1.
  EXPECT_EQ(b.option_count, 1);
  EXPECT_EQ(b.sets, a.sets);
  EXPECT_EQ(b.mpp, a.mpp);
  EXPECT_EQ(b.mpw, a.mpw);
  EXPECT_EQ(b.profile.GetInt("DWGRead", "nDivEllipse", 0), 48);
  EXPECT_EQ(b.profile.GetString("DWGRead", "Shape:Test", ""), "x.shx");
  EXPECT_EQ(b.profile.GetInt("DWGWrite", "Color3", 0), 4);
  EXPECT_EQ(b.profile.GetString("DWGWrite", "LType:DASH", ""), "破線");
  for (int i = 0; i < app::kToolBarCount; ++i) {
    EXPECT_EQ(b.bars.bar(i).title, a.bars.bar(i).title) << i;
    EXPECT_EQ(b.bars.bar(i).visible, a.bars.bar(i).visible) << i;
    ASSERT_EQ(b.bars.bar(i).count, a.bars.bar(i).count) << i;
    for (int k = 0; k < b.bars.bar(i).count; ++k) EXPECT_EQ(b.bars.bar(i).ids[k], a.bars.bar(i).ids[k]);
  }
  ASSERT_EQ(b.style_count, 2);
  // The reader sizes the list itself as the count plus 32, so 2 styles give 34 and not the 40 of
  // the source.
  EXPECT_EQ(b.styles.size(), 34u);
  EXPECT_EQ(b.styles[1].name(), a.styles[1].name());
  // Compares every byte, fields without an accessor included. This works only while TextStyle is a
  // flat record without pointers of its own.
  EXPECT_EQ(0, std::memcmp(&b.styles[1], &a.styles[1], sizeof(TextStyle)));

  // Writing the tables read gives the same bytes.
  EXPECT_EQ(TextOf(b, all), text);
}

TEST(EnvironmentFile, SectionsFollowTheFixedOrderWithCrLfAndOnlyChosenGroups) {
  Installation a;
  // One stored value is enough to bring the DWGRead section into the file.
  a.profile.WriteInt("DWGRead", "nDivEllipse", 1);
  EnvironmentExportChoices some;
  some.bWKeyAssign = 0;
  some.bWMpwRW = 0;
  const platform::IniFile ini = platform::IniFile::FromText(TextOf(a, some));
  // The groups switched off leave no section at all, and neither do the command names, since none
  // is set here.
  const std::vector<std::string> expected = {"General", "PopupMenu", "AttribSet", "DWGRead",
                                             "ToolBar", "TextStyle"};
  EXPECT_EQ(ini.SectionNames(), expected);
  const std::string text = TextOf(a, some);
  // A search that may start only at position 0 tests that the text begins with these lines.
  EXPECT_EQ(text.rfind("[General]\r\nVersion=4, 0, 0, 1\r\n[PopupMenu]\r\nDispPage=1,1,", 0), 0u);
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
  EXPECT_NE(text.find("\r\nID0="), std::string::npos);
}

TEST(EnvironmentFile, KeyAssignmentLineFormAndTextsCutAtTheFirstBlank) {
  Installation a;
  a.keys.ids[7][0] = FirstCommandId();
  a.keys.ids[7][1] = 999999;  // no command number: written as 0
  a.keys.texts[7][1] = "a b";
  const platform::IniFile ini = platform::IniFile::FromText(TextOf(a, {}));
  // Four command numbers come first, then four texts. Only the second text is set, so the empty
  // ones leave bare commas around "a b".
  EXPECT_EQ(ini.GetString("KeyAssign", "7"),
            std::to_string(FirstCommandNumber()) + ",0,0,0,,a b,,");

  Installation b;
  EnvironmentTables tb = b.Tables();
  // Written by hand for a blank inside a text, a line with only two numbers, and a line with five
  // texts after a leading blank.
  app::ReadEnvironmentText("[General]\r\nVersion=4\r\n[KeyAssign]\r\n7=" +
                               std::to_string(FirstCommandNumber()) + ",0,0,0,,a b,,\r\n"
                               "8=1,2\r\n9=0,0,0,0, x,y,z,w,v\r\n",
                           tb, false);
  EXPECT_EQ(b.keys.ids[7][0], FirstCommandId());
  EXPECT_EQ(b.keys.texts[7][1], "a");  // the blank ends the texts
  EXPECT_EQ(b.keys.texts[7][2], "");
  EXPECT_EQ(b.keys.ids[8][0], AppCommandCore::CommandIdByNumber(1));
  // Columns missing from a short line read as 0.
  EXPECT_EQ(b.keys.ids[8][2], 0);
  // A blank in front of the first text is skipped, unlike the one inside "a b", which ends the
  // texts.
  EXPECT_EQ(b.keys.texts[9][0], "x");
  EXPECT_EQ(b.keys.texts[9][3], "w");  // whatever follows a fourth comma is dropped
}

TEST(EnvironmentFile, OptionCommandsInPopupPagesTravelOnlyWhenChosen) {
  Installation a;
  // The cell names option slot 5, whose record is filled in below.
  a.popup.pages[2][4] = 34105;
  a.options[5].ProgID = "P";
  a.options[5].Path = "/p.so";
  const std::string without = TextOf(a, {});
  const platform::IniFile ini = platform::IniFile::FromText(without);
  EXPECT_FALSE(ini.HasSection("OptionCommand"));
  double cells[20] = {};
  // A page line carries 20 numbers, one for each item of the page.
  ASSERT_EQ(geometry::ParseDoubleList(ini.GetString("PopupMenu", "2"), cells, 20), 20);
  EXPECT_EQ(cells[4], 0);  // the option command is written as 0
  Installation b;
  b.popup.pages[2][4] = 34105;  // the reader's own option command is replaced too
  EnvironmentTables tb = b.Tables();
  app::ReadEnvironmentText(without, tb, false);
  EXPECT_EQ(b.popup.pages[2][4], app::kVoidId);
  // With option commands off the reader leaves the slots alone. With them on, an empty slot would
  // have come back with nType 1.
  EXPECT_EQ(b.options[5], OptionCommandRecord{});

  // An option id in a file read with option commands on stays an id until
  // the host refuses its record.
  EnvironmentExportChoices with;
  with.bOptionCommand = 1;
  const std::string text = TextOf(a, with);
  // Page 2 starts with number 1, the page-turn item.
  EXPECT_NE(text.find("\r\n2=1,"), std::string::npos);
  Installation c;
  EnvironmentTables tc = c.Tables();
  // Refuses each record, as a host would that cannot load the command.
  tc.reregister_option_command = [](OptionCommandRecord&) { return 1; };
  app::ReadEnvironmentText(text, tc, true);
  // Once the record is refused the id leads nowhere, so the cell becomes an empty item and the
  // slot is cleared to kind 1.
  EXPECT_EQ(c.popup.pages[2][4], app::kVoidId);
  EXPECT_EQ(c.option_count, 0);
  EXPECT_EQ(c.options[5].nType, 1);
  EXPECT_EQ(c.options[5].ProgID, "");
}

TEST(EnvironmentFile, AnOldFilePutsItsPagesAt32To47) {
  Installation b;
  // Set so that the check below can tell that pages outside 32 to 47 are switched off.
  b.popup.shown_2d[0] = 1;
  // Version 2 marks the file as old. It gives 18 flags although an old file has 16 pages, and page
  // 3 names only three items.
  const std::string old_file =
      "[General]\r\nVersion=2, 0, 0, 0\r\n[PopupMenu]\r\n"
      "DispPage=1,0,1,1,1,1,1,1,1,1,1,1,1,1,1,0,1,1\r\n"
      "3=1," + std::to_string(FirstCommandNumber()) + ",99999\r\n";
  const auto before3d = b.popup.shown_3d;
  const auto page35 = b.popup.pages[35];
  EnvironmentTables tb = b.Tables();
  const auto result = app::ReadEnvironmentText(old_file, tb, false);
  EXPECT_TRUE(result.old_file);
  EXPECT_EQ(b.popup.shown_2d[0], 0);
  // Flag 0 goes to page 32 and flag 1 to page 33, so these show 1 and 0.
  EXPECT_EQ(b.popup.shown_2d[32], 1);
  EXPECT_EQ(b.popup.shown_2d[33], 0);
  EXPECT_EQ(b.popup.shown_2d[47], 0);
  // The flags after the sixteenth are both 1 but do not spill over into page 48.
  EXPECT_EQ(b.popup.shown_2d[48], 0);
  EXPECT_EQ(b.popup.shown_3d, before3d);
  // Page 3 lands on 3 + 32 = 35, and its number 1 is the page-turn item.
  EXPECT_EQ(b.popup.pages[35][0], app::kPageTurnId);
  EXPECT_EQ(b.popup.pages[35][1], FirstCommandId());
  EXPECT_EQ(b.popup.pages[35][2], app::kVoidId);  // unknown number: empty item
  EXPECT_EQ(b.popup.pages[35][3], page35[3]);     // short list: the rest stays
  // No version at all is an old file too.
  EXPECT_TRUE(app::ReadEnvironmentText("", tb, false).old_file);
}

TEST(EnvironmentFile, CapsAndDwgRulesWhenReading) {
  Installation b;
  // Filled beforehand, so that the empty bar found below is the reader's doing.
  b.bars.bar(3).ids = {1, 2};
  b.bars.bar(3).count = 2;
  EnvironmentTables tb = b.Tables();
  app::ReadEnvironmentText(
      "[General]\r\nVersion=4\r\n"
      "[ToolBar]\r\nNumber3=2000\r\nID3=5,6,\r\nNumber4=-1\r\nNumber5=3\r\nID5=7,\r\n"
      "[DWGRead]\r\nnDivEllipse=-1\r\nbLayerNum=1\r\nShape:A=-1\r\nOther=5\r\n"
      "[DWGWrite]\r\nLType:X=dash\r\nShape:B=s\r\nColor252=9\r\nColor253=9\r\n"
      "[TextStyle]\r\nSystemTextStyleCount=200\r\n",
      tb, false);
  // 2000 is over the limit, and the whole bar is emptied instead of being cut down to the limit;
  // the ids in the file are not used either.
  EXPECT_EQ(b.bars.bar(3).count, 0);
  EXPECT_TRUE(b.bars.bar(3).ids.empty());
  EXPECT_EQ(b.bars.bar(4).count, 0);  // a negative count is a huge one
  EXPECT_EQ(b.bars.bar(5).count, 3);
  // The count decides the length: one id listed for a count of 3 is filled up with zeros.
  EXPECT_EQ(b.bars.bar(5).ids, (std::vector<int>{7, 0, 0}));
  // A numeric -1 is not stored, so the odd default 12345 comes back.
  EXPECT_EQ(b.profile.GetInt("DWGRead", "nDivEllipse", 12345), 12345);
  EXPECT_EQ(b.profile.GetInt("DWGRead", "bLayerNum", 0), 1);
  // Shape entries are texts, so here "-1" is an ordinary value and is kept.
  EXPECT_EQ(b.profile.GetString("DWGRead", "Shape:A", ""), "-1");
  // Keys the reader does not know are dropped and do not reach the profile.
  EXPECT_EQ(b.profile.GetString("DWGRead", "Other", "none"), "none");
  EXPECT_EQ(b.profile.GetString("DWGWrite", "LType:X", ""), "dash");
  EXPECT_EQ(b.profile.GetString("DWGWrite", "Shape:B", ""), "s");
  EXPECT_EQ(b.profile.GetInt("DWGWrite", "Color252", 0), 9);
  // Color keys are taken up to 252; the next one is ignored.
  EXPECT_EQ(b.profile.GetInt("DWGWrite", "Color253", 0), 0);
  // 200 styles are cut to 128, and the list gets 128 + 32 = 160 entries.
  EXPECT_EQ(b.style_count, 128);
  EXPECT_EQ(b.styles.size(), 160u);
}

TEST(EnvironmentFile, DamagedValuesKeepCurrentValuesAndLongNamesAreCutWhole) {
  Installation b;
  const auto shown = b.popup.shown_2d;
  const auto page0 = b.popup.pages[0];
  b.names1[0] = "keep";
  b.sets[3].layer = 44;
  EnvironmentTables tb = b.Tables();
  // 16 two-byte characters: 32 bytes do not fit a name of 31.
  std::string long_name;
  // Converted because names are measured in the file's encoding, where this character takes two
  // bytes.
  for (int i = 0; i < 16; ++i) long_name += platform::Utf8ToCp932("漢");
  app::ReadEnvironmentText(
      "[General]\r\nVersion=4\r\n[PopupMenu]\r\nDispPage=a,b\r\n0=1,x,3\r\n"
      "[CommandName]\r\n" + std::to_string(FirstCommandNumber()) + "=,second\r\n" +
          std::to_string(CommandIdTable()[2].number) + "=" + long_name + "\r\n"
      "[AttribSet]\r\n3=" + long_name + "\r\n",
      tb, false);
  EXPECT_EQ(b.popup.shown_2d, shown);
  // One bad item spoils the whole line, so even the good numbers around the x are not taken.
  EXPECT_EQ(b.popup.pages[0], page0);
  EXPECT_EQ(b.names1[0], "keep");  // an empty first name changes neither
  EXPECT_EQ(b.names2[0], "");
  // 15 characters take 30 bytes in the file and fit into 31; a sixteenth would need 32. In memory
  // the name is UTF-8 with three bytes for each, so 45.
  EXPECT_EQ(b.names1[1].size(), 15u * 3);  // 15 whole characters
  EXPECT_EQ(b.sets[3].name.size(), 15u * 3);
  EXPECT_EQ(b.sets[3].layer, 44);  // missing numbers stay
}

TEST(EnvironmentFile, AFailedWriteReportsAndKeepsNothingHalfWritten) {
  Installation a;
  const auto dir = std::filesystem::temp_directory_path() / "orv_env_file_test";
  std::filesystem::remove_all(dir);
  std::string error;
  // The parent directory does not exist, as the tree was just removed, so the file cannot be
  // created.
  EXPECT_FALSE(app::WriteEnvironmentFile(dir / "missing" / "ORVANE.INI", a.Tables(), {},
                                         "4, 0, 0, 0", &error));
  EXPECT_FALSE(error.empty());

  std::filesystem::create_directories(dir);
  const auto file = dir / "ORVANE.INI";
  ASSERT_TRUE(app::WriteEnvironmentFile(file, a.Tables(), {}, "4, 0, 0, 0", &error)) << error;
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(file, &bytes));
  // The file holds exactly the text built in memory, with no change of line ends or encoding on
  // the way.
  EXPECT_EQ(bytes, TextOf(a, {}, "4, 0, 0, 0"));
  // Reading a missing file changes nothing and says so.
  Installation b;
  EnvironmentTables tb = b.Tables();
  EXPECT_FALSE(app::ReadEnvironmentFile(dir / "none.ini", tb, false).read);
  EXPECT_TRUE(app::ReadEnvironmentFile(file, tb, false).read);
  std::filesystem::remove_all(dir);
}

TEST(EnvironmentFile, OurOwnFilesAreNeverTakenForOldOnes) {
  EXPECT_EQ(app::EnvironmentVersionText("4, 1, 0, 2"), "4, 1, 0, 2");
  // An empty version or one starting with 0 would make the reader treat the program's own file as
  // old, so 4, 0, 0, 0 is written instead.
  EXPECT_EQ(app::EnvironmentVersionText(""), "4, 0, 0, 0");
  EXPECT_EQ(app::EnvironmentVersionText("0.9.1"), "4, 0, 0, 0");
}

TEST(EnvironmentFile, ExportChoicesLiveUnderSetEnv) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test");
  EnvironmentExportChoices choices;
  choices.Load(profile);
  // Loading from an empty profile keeps the defaults.
  EXPECT_EQ(choices, EnvironmentExportChoices{});
  EXPECT_EQ(choices.bOptionCommand, 0);
  choices.bWDwgRW = 0;
  choices.bOptionCommand = 1;
  choices.Save(profile);
  // The default passed is 1, so the 0 must really have been saved.
  EXPECT_EQ(profile.GetInt("SetEnv", "bWDwgRW", 1), 0);
  EnvironmentExportChoices again;
  again.Load(profile);
  EXPECT_EQ(again, choices);
}

}  // namespace
