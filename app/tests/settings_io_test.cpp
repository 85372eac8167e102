/*
 * Checks how settings pass between the application's fields and the stored profile, with the
 * defaults, clamps, cuts and column rules applied on the way. Most tests put raw values into the
 * profile, call one of the load functions and look at the fields, or save and look at the store.
 * The fixture's application, profile and store belong together; where leftovers would blur a
 * result, a test makes another application or switches to an empty store with set_profile.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/tests/app_test_support.h"
#include "geometry/settings_values.h"
#include "platform/numbers.h"

namespace {

using platform::SettingType;
using platform::SettingValue;

// Calls `visit` for every value under `key`, with the value's full key.
void ForEachValue(const platform::SettingsStore& store, const std::string& key,
                  const std::function<void(const std::string&, const std::string&,
                                           const SettingValue&)>& visit) {
  // The values of a key come before its sub-keys. The names are listed from the same store just
  // before, so each lookup has a value to dereference. A visitor should write to another store,
  // not the one being walked.
  for (const std::string& name : store.ValueNames(key)) visit(key, name, *store.GetValue(key, name));
  for (const std::string& sub : store.SubKeyNames(key)) ForEachValue(store, key + "\\" + sub, visit);
}

// The lines of `after` that `before` lacks, for failure messages.
std::string DiffLines(const std::string& before, const std::string& after) {
  // A line counts as present wherever its text stands in `before`, so lines that only changed
  // places are not listed.
  std::string diff;
  std::size_t start = 0;
  while (start < after.size()) {
    std::size_t end = after.find('\n', start);
    // The last line may lack a newline; it then runs to the end of the text.
    if (end == std::string::npos) end = after.size();
    std::string line = after.substr(start, end - start);
    if (before.find(line) == std::string::npos) diff += line + "\n";
    start = end + 1;
  }
  return diff;
}

// Two texts that both parse fully as numbers are compared by value, so "42000.5000" equals
// "42000.5". Other values must agree in type and content.
bool SameSetting(const SettingValue& a, const SettingValue& b) {
  double x, y;
  if (a.type == SettingType::String && b.type == SettingType::String &&
      platform::ParseDoubleExact(a.text, &x) && platform::ParseDoubleExact(b.text, &y))
    return x == y;
  return a == b;
}

TEST(DoubleText, WritesTheDigitsWithThePointKept) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{1.0, "1."},   {45.0, "45."},  {0.25, "0.25"},    {0.01, "0.01"},
                        {-2.5, "-2.5"}, {0.0, "0."},   {42000.0, "42000."}, {0.1 + 0.2, "0.3"}};
  // Trailing zeros go but the point stays: 45.0 is written "45.". The sum 0.1 + 0.2 is a little
  // above 0.3 and is written "0.3", so the value read back may differ in its last bits, which
  // EXPECT_DOUBLE_EQ allows.
  for (const Case& c : cases) {
    platform::SettingsStore store;
    platform::Profile profile(store, std::string(kAppRegistryPath));
    COrvaneApp app;
    app.set_profile(&profile);
    app.WriteProfileDouble("Any", "Value", c.value);
    EXPECT_EQ(profile.GetString("Any", "Value"), c.text) << c.value;
    // The default 99 equals none of the cases, so a value that was not found would show.
    EXPECT_DOUBLE_EQ(app.GetProfileDouble("Any", "Value", 99.0), c.value);
  }
}

// The default stands in only for a missing value. A text that is no number, or a value stored with
// the number type, reads as 0.
TEST_F(AppTest, GetProfileDoubleReadsMissingBadAndWrongTypedValues) {
  EXPECT_EQ(app->GetProfileDouble("S", "Missing", 2.5), 2.5);
  profile.WriteString("S", "Text", "abc");
  EXPECT_EQ(app->GetProfileDouble("S", "Text", 2.5), 0.0);
  profile.WriteInt("S", "Number", 7);
  EXPECT_EQ(app->GetProfileDouble("S", "Number", 2.5), 0.0);
}

TEST_F(AppTest, FirstSaveWritesTheDefaultsAndEveryKeyRoundTrips) {
  app->SaveSettings();
  const std::string root(kAppRegistryPath);
  EXPECT_EQ(profile.GetInt("General", "nMaxMRU", -5), 4);
  EXPECT_EQ(profile.GetString("General", "PaperOrgY"), "42000.");
  EXPECT_EQ(profile.GetString("General", "Color15"), "255,255,255");
  EXPECT_EQ(profile.GetString("HiddenSurface", "DefLightVz"), "0.91747714");
  EXPECT_FALSE(store.GetValue(Section("General"), "nMaxAllocate9X"));
  // The lists are not sorted, so this comparison fixes the order of the sections as well as their
  // names.
  EXPECT_EQ(store.SubKeyNames(root),
            (std::vector<std::string>{"General", "ToolBar", "Save", "Symbol", "View", "Render",
                                      "MppWrite", "MpwWrite", "MppRead", "MpwRead", "Snap", "Text",
                                      "TextStyle", "CommandName", "KeyAssign", "Jump",
                                      "AttribSet", "OptionCommand", "3D", "HiddenSurface"}));
  std::vector<std::string> general = store.ValueNames(Section("General"));
  // The order inside the section is checked too: 52 values, from IdleSel to bAutoLinkCheck, stand
  // before the first colour.
  EXPECT_EQ(general.front(), "IdleSel");
  EXPECT_EQ(general[52], "Color0");  // after bAutoLinkCheck
  EXPECT_EQ(general[51], "bAutoLinkCheck");

  // Change every stored value into another valid one.
  platform::SettingsStore changed;
  // A field that is not loaded, or not saved, would keep its default and so differ from the
  // changed value in the comparison at the end.
  ForEachValue(store, root, [&](const std::string& key, const std::string& name,
                                const SettingValue& value) {
    SettingValue next = value;
    double number;
    // These are copied as they are. A path with a letter added could name a folder that does not
    // exist, and loading would refuse it.
    if (key == Section("TextStyle") || name == "TmpPath" || name == "FilePath" ||
        name == "nOptionCommand") {  // the count follows the slots found
    } else if (value.type == SettingType::Number) {
      next.number = value.number + 1;
      // The bit count passes loading unchanged only for certain values: 24 stays, while 8 becomes
      // 16. Adding one would not survive.
      if (name == "nPrintRasBitCount") next.number = 24;
    } else if (value.type == SettingType::String) {
      // A number kept as text moves by a half, "42000." to "42000.5000". Texts with commas hold
      // several columns and stay unchanged, as do texts of one character; an "x" is added to the
      // rest.
      if (platform::ParseDoubleExact(value.text, &number))
        next.text = platform::FormatC("%.4f", number + 0.5);
      else if (value.text.find(',') == std::string::npos && value.text.size() != 1)
        next.text = value.text + "x";
    }
    changed.SetValue(key, name, next);
  });
  platform::Profile changed_profile(changed, root);
  // Taken before the loads, because loading can itself write to the profile, as it does with the
  // recent font count.
  const std::string before = changed.ToText();

  COrvaneApp second(&host);
  second.set_profile(&changed_profile);
  second.LoadAllSettings();
  second.LoadAllSettings();  // a second load changes nothing
  EXPECT_EQ(changed.ToText(), before) << DiffLines(before, changed.ToText());

  // The save goes into an empty store, so whatever is found there was written by the second
  // application.
  platform::SettingsStore written;
  platform::Profile written_profile(written, root);
  second.set_profile(&written_profile);
  second.SaveSettings();
  ForEachValue(changed, root, [&](const std::string& key, const std::string& name,
                                  const SettingValue& value) {
    auto back = written.GetValue(key, name);
    // A failed ASSERT leaves only this lambda: `back` is not dereferenced when empty, and the walk
    // goes on with the next value.
    ASSERT_TRUE(back) << key << "\\" << name;
    EXPECT_TRUE(SameSetting(*back, value)) << key << "\\" << name << " " << back->text;
  });
}

TEST_F(AppTest, LoadingAppliesTheClampsOfGeneral) {
  struct Case {
    const char* key;
    int stored;
    // A pointer to member lets each row name the field that its key loads into.
    int AppSettings::*field;
    int loaded;
  };
  const Case cases[] = {
      {"nMaxMRU", 20, &AppSettings::nMaxMRU, 16},
      {"nMaxMRU", -1, &AppSettings::nMaxMRU, 16},
      {"nMaxMRU", 9, &AppSettings::nMaxMRU, 9},
      {"nMaxAllocate9X", 300, &AppSettings::nMaxAllocate9X, 255},
      {"nPrintRasBitCount", 8, &AppSettings::nPrintRasBitCount, 16},
      {"nPrintRasBitCount", 24, &AppSettings::nPrintRasBitCount, 24},
  };
  for (const Case& c : cases) {
    profile.WriteInt("General", c.key, c.stored);
    // A new application for each row keeps a value loaded earlier from passing for this row's
    // result.
    auto fresh = MakeApp();
    fresh->LoadGeneralSettings();
    EXPECT_EQ(fresh->settings.*c.field, c.loaded) << c.key << " " << c.stored;
  }
  auto fresh = MakeApp();
  fresh->LoadGeneralSettings();
  // This application loaded the value while it was stored. Saving must still not bring the deleted
  // value back.
  store.DeleteValue(Section("General"), "nMaxAllocate9X");
  fresh->SaveGeneralSettings();
  EXPECT_FALSE(store.GetValue(Section("General"), "nMaxAllocate9X"));
}

// Loading can change what was stored: a recent font count of 6 is written back as 4. With
// bNoDialogExec set, a stored bExecDown of 0 loads as 1.
TEST_F(AppTest, LoadingRewritesTheRecentFontCountAndForcesExecDown) {
  profile.WriteInt("General", "nRecentFont", 6);
  profile.WriteInt("ToolBar", "bNoDialogExec", 1);
  profile.WriteInt("ToolBar", "bExecDown", 0);
  app->LoadGeneralSettings();
  EXPECT_EQ(profile.GetInt("General", "nRecentFont", 0), 4);
  EXPECT_EQ(app->settings.bExecDown, 1);
}

TEST_F(AppTest, LoadingReadsBadValuesAsZeroThenClamps) {
  profile.WriteString("General", "Grid3DRatio", "-1.");
  profile.WriteString("General", "ZoomRatio", "not a number");
  profile.WriteString("General", "IdleSel", "7");    // a text where a number belongs
  profile.WriteInt("General", "PanRatio", 3);         // a number where a text belongs
  profile.WriteString("General", "Color3", "10,20,300");
  profile.WriteString("General", "Color4", "1e300,-5,nonsense");
  // The preset 5 tells the two outcomes apart: the wrong-typed value must load as 0, not leave the
  // field as it was.
  app->settings.IdleSel = 5;
  app->LoadGeneralSettings();
  EXPECT_EQ(app->settings.Grid3DRatio, 0.0);
  EXPECT_EQ(app->settings.ZoomRatio, 0.0);
  EXPECT_EQ(app->settings.IdleSel, 0);
  EXPECT_EQ(app->settings.PanRatio, 0.0);
  // Only the low byte of a part is kept, so 300 becomes 44.
  EXPECT_EQ(app->settings.CustomColors[3], Rgb(10, 20, 300 & 0xFF));
  // A part too large for an integer gives 255, -5 gives its low byte 251, and a word gives 0.
  EXPECT_EQ(app->settings.CustomColors[4], Rgb(0xFF, -5 & 0xFF, 0));
}

TEST_F(AppTest, PathSettingsAreTakenOnlyWhenUsable) {
  namespace fs = std::filesystem;
  fs::path folder = fs::path(testing::TempDir()) / "orvane-app-tmppath";
  fs::create_directories(folder);
  const std::string start = app->settings.TmpPath = "/start/";
  struct Case {
    std::string stored;
    bool taken;
  };
  const Case cases[] = {
      {folder.string() + "/", true},
      {folder.string(), true},
      {(folder / "gone").string(), false},
      {"", false},
      {"C:\\", true},  // the host calls every drive fixed
  };
  for (const Case& c : cases) {
    profile.WriteString("General", "TmpPath", c.stored);
    // The field is reset for each row, as a path taken in the row before would hide a refusal in
    // this one.
    app->settings.TmpPath = start;
    app->LoadGeneralSettings();
    // An existing folder is taken exactly as stored, with or without its final slash. A missing
    // folder or an empty text leaves the earlier path in place.
    EXPECT_EQ(app->settings.TmpPath, c.taken ? c.stored : start) << c.stored;
  }
  // Differs from the fixture's host only in its answer about drives, so the root of a drive, taken
  // above, is now refused.
  struct RemovableHost : FakeHost {
    bool IsFixedOrNetworkDrive(std::string_view) const override { return false; }
  } removable;
  COrvaneApp other(&removable);
  other.set_profile(&profile);
  profile.WriteString("General", "TmpPath", "D:\\");
  profile.WriteString("General", "FilePath", "D:");
  other.settings.TmpPath = start;
  other.LoadGeneralSettings();
  EXPECT_EQ(other.settings.TmpPath, start);
  EXPECT_EQ(other.settings.FilePath, "D:");  // a bare drive is always taken here
}

TEST_F(AppTest, ListsAndTextsOfGeneralFollowTheirRules) {
  profile.WriteString("Save", "AttribTableFileName2", "two.tbl");
  profile.WriteString("Save", "AttribTableFileName3", "");
  profile.WriteString("General", "BackupPre", "");
  profile.WriteString("Symbol", "DefSymbolPath", "");
  profile.WriteString("General", "InitDrawing", std::string(300, 'a'));
  app->settings.AttribTableFileNames[3] = "kept.tbl";
  app->LoadGeneralSettings();
  EXPECT_EQ(app->settings.AttribTableFileNames[2], "two.tbl");
  // An empty stored name does not clear the entry, so the name set before loading stays.
  EXPECT_EQ(app->settings.AttribTableFileNames[3], "kept.tbl");
  // For these two an empty text means the default: a fixed prefix here, the host's program file
  // for the symbol path.
  EXPECT_EQ(app->settings.BackupPre, "Backup~");
  EXPECT_EQ(app->settings.DefSymbolPath, host.program_file);
  EXPECT_EQ(app->settings.InitDrawing.size(), 259u);

  platform::SettingsStore other;
  platform::Profile other_profile(other, std::string(kAppRegistryPath));
  app->set_profile(&other_profile);
  app->SaveGeneralSettings();
  EXPECT_EQ(other_profile.GetString("Save", "AttribTableFileName2"), "two.tbl");
  // Only entries with a name are written; entry 0 is empty and gets no value.
  EXPECT_FALSE(other.GetValue(other_profile.SectionKey("Save"), "AttribTableFileName0"));
}

// The checks sit at the edges of the maps. The first colour map keeps its numbers up to 6 and
// gives 5 for 7; the second keeps them up to 9 and gives 5 for 10.
TEST_F(AppTest, OlderFormatMapsHaveTheirDefaults) {
  const AppSettings& s = app->settings;
  EXPECT_EQ(s.Mpp.ColorMap[6], 6);
  EXPECT_EQ(s.Mpp.ColorMap[7], 5);
  EXPECT_EQ(s.Mpw.ColorMap[9], 9);
  EXPECT_EQ(s.Mpw.ColorMap[10], 5);
  EXPECT_EQ(s.Mpp.LTypeMap[5], 5);
  EXPECT_EQ(s.Mpw.LTypeMap[6], 1);
  EXPECT_EQ(s.Mpp.Fonts[19].bVelFont, 1);
  // The default layer is the index plus one, from 1 at index 0 to 255 at index 254. The colour
  // does not climb with it: index 32 has colour 1.
  EXPECT_EQ(s.AttribSets[0].layer, 1);
  EXPECT_EQ(s.AttribSets[32].color, 1);  // set 33
  EXPECT_EQ(s.AttribSets[254].layer, 255);
}

// A value is named by its key number and holds four ids, then four texts. The flags of the same
// key are in a second value with "ND:" before the number.
TEST_F(AppTest, KeyAssignValuesLoadByColumns) {
  profile.WriteString("KeyAssign", "83", "0,0,57603,0,,,,");
  profile.WriteString("KeyAssign", "50", "1,2,3,4,first second");
  profile.WriteString("KeyAssign", "51", "7");
  profile.WriteString("KeyAssign", "52", "0,0,0,0,a,b,c,d,e");
  profile.WriteString("KeyAssign", "ND:83", "0,0,1,300");
  app->LoadKeyAssignments();
  const KeyAssignTables& t = app->key_assignments;
  EXPECT_EQ(t.ids[83][2], 57603);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(t.texts[83][c], "");
  EXPECT_EQ(t.ids[50][3], 4);
  // A text column ends at the first blank, so only "first" is kept and the next column stays
  // empty.
  EXPECT_EQ(t.texts[50][0], "first");
  EXPECT_EQ(t.texts[50][1], "");
  EXPECT_EQ(t.ids[51][0], 7);
  // Columns missing at the end read as zero; a column past the eighth, like "e" for key 52, is
  // dropped.
  EXPECT_EQ(t.ids[51][1], 0);
  EXPECT_EQ(t.texts[52][3], "d");
  EXPECT_EQ(t.flags[83][2], 1);
  // A flag holds one byte: 300 loads as 44.
  EXPECT_EQ(t.flags[83][3], 300 & 0xFF);
  EXPECT_EQ(t.texts[120][0], "L*");  // a key without a value keeps its default
}

TEST_F(AppTest, KeyAssignIsRebuiltWholeOnSave) {
  profile.WriteString("KeyAssign", "200", "1,0,0,0,,,,");
  app->key_assignments.ids[33][0] = 0;  // Page Up loses its assignment
  app->key_assignments.flags[65][2] = 1;
  app->SaveKeyAssignments();
  // Key 200 was put in the store but never loaded, and key 33 has lost its id. Neither may be left
  // in the section after a save.
  EXPECT_FALSE(store.GetValue(Section("KeyAssign"), "200"));
  EXPECT_FALSE(store.GetValue(Section("KeyAssign"), "33"));
  EXPECT_EQ(profile.GetString("KeyAssign", "120"), "0,32871,0,0,L*,,,");
  EXPECT_EQ(profile.GetString("KeyAssign", "65"), "0,0,57644,0,,,,");
  // The flags go into their own value, beside the row of ids and texts for key 65.
  EXPECT_EQ(profile.GetString("KeyAssign", "ND:65"), "0,0,1,0");
}

TEST_F(AppTest, RewritingASectionIsOneStep) {
  profile.WriteString("KeyAssign", "65", "0,0,57644,0,,,,");
  profile.WriteString("KeyAssign\\Old", "x", "sub-key");
  // The writer adds a value and then fails. The old section must be back whole, without the new
  // value.
  EXPECT_THROW(settings_values::ReplaceProfileSection(profile, "KeyAssign",
                                                      [](platform::Profile& p) {
                                                        p.WriteString("KeyAssign", "1", "new");
                                                        throw std::runtime_error("disk full");
                                                      }),
               std::runtime_error);
  EXPECT_EQ(profile.GetString("KeyAssign", "65"), "0,0,57644,0,,,,");
  EXPECT_FALSE(store.GetValue(Section("KeyAssign"), "1"));

  settings_values::ReplaceProfileSection(profile, "KeyAssign", [](platform::Profile& p) {
    p.WriteString("KeyAssign", "1", "new");
  });
  EXPECT_EQ(store.ValueNames(Section("KeyAssign")), std::vector<std::string>{"1"});
  // A successful rewrite replaces everything under the section, the sub-key written above
  // included.
  EXPECT_TRUE(store.SubKeyNames(Section("KeyAssign")).empty());
}

TEST_F(AppTest, CommandNamesSplitAtTheFirstComma) {
  const CommandIdRow* rows = CommandIdTable();
  profile.WriteString("CommandName", std::to_string(rows[1].number), "NEUE,NEU");
  profile.WriteString("CommandName", std::to_string(rows[2].number), ",OFFEN");
  app->command_alias1[5] = "kept";
  app->LoadCommandNames();
  // Row 0 of the table is a leading entry, so the aliases of row 1 are at index 0.
  EXPECT_EQ(app->command_alias1[0], "NEUE");
  EXPECT_EQ(app->command_alias2[0], "NEU");
  // The part before the comma may be empty: the first alias is then empty and the second still
  // loads.
  EXPECT_EQ(app->command_alias1[1], "");
  EXPECT_EQ(app->command_alias2[1], "OFFEN");
  // No value is stored for this command, so its alias is not touched.
  EXPECT_EQ(app->command_alias1[5], "kept");

  profile.WriteString("CommandName", "9999", "stale");
  app->command_alias1[5].clear();
  app->SaveCommandNames();
  // The section is written anew, so the stale number is gone. Alias 5 was cleared, which leaves
  // the two commands loaded above.
  EXPECT_EQ(store.ValueNames(Section("CommandName")).size(), 2u);
  EXPECT_EQ(profile.GetString("CommandName", std::to_string(rows[2].number)), ",OFFEN");
}

TEST_F(AppTest, TextsLongerThanTheirFieldsAreCut) {
  const CommandIdRow* rows = CommandIdTable();
  // 16 double-byte characters are 32 bytes in CP932: 15 fit in 31.
  std::string japanese;
  for (int i = 0; i < 16; ++i) japanese += "図";
  profile.WriteString("CommandName", std::to_string(rows[1].number),
                      std::string(40, 'a') + "," + japanese);
  profile.WriteString("KeyAssign", "65", "1,0,0,0," + std::string(200, 'k'));
  profile.WriteString("AttribSet", "3", std::string(50, 'n') + ",1,1,1,1,1,0");
  profile.WriteInt("General", "SnapMode", 70000);
  profile.WriteInt("General", "SearchDot", -1);
  app->LoadAllSettings();
  EXPECT_EQ(app->command_alias1[0], std::string(31, 'a'));
  // The limit of 31 counts CP932 bytes, but the loaded text is UTF-8 with three bytes to the
  // character: 15 characters are 45 bytes here.
  EXPECT_EQ(app->command_alias2[0], japanese.substr(0, 15 * 3));
  EXPECT_EQ(app->key_assignments.texts[65][0].size(), 127u);
  EXPECT_EQ(app->settings.AttribSets[3].name.size(), 31u);
  // The field takes 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(app->settings.SnapMode, static_cast<std::int16_t>(70000));
  EXPECT_EQ(app->settings.SearchDot, -1);
  app->SaveGeneralSettings();
  // The cast turns the stored number back into a signed one, so -1 must survive the save.
  EXPECT_EQ(static_cast<int>(store.GetNumber(Section("General"), "SearchDot", 0)), -1);
}

TEST(CommandIds, TableHoldsEveryRowOnce) {
  const CommandIdRow* rows = CommandIdTable();
  EXPECT_EQ(rows[0].id, 0);
  // The real rows run from 1 to kCommandIdRowCount, between a first entry with id 0 and a last one
  // with id -1. Loops must start at 1.
  EXPECT_EQ(rows[kCommandIdRowCount + 1].id, -1);
  int with_keyword = 0;
  for (std::size_t i = 1; i <= kCommandIdRowCount; ++i) with_keyword += rows[i].keyword[0] != 0;
  EXPECT_EQ(with_keyword, 203);
  auto number_of = [&](int id) {
    for (std::size_t i = 1; i <= kCommandIdRowCount; ++i)
      if (rows[i].id == id) return rows[i].number;
    // Zero stands for an id that is not in the table and is none of the numbers expected below.
    return 0;
  };
  EXPECT_EQ(number_of(32853), 10);  // SNF
  EXPECT_EQ(number_of(57601), 201);
}

TEST_F(AppTest, AttributeSetsParseNameAndNumbers) {
  profile.WriteString("AttribSet", "0", "A,3,5,1,2,1,0");
  profile.WriteString("AttribSet", "1", ",9,8");
  app->LoadAttributeSets();
  const AttributeSet& first = app->settings.AttribSets[0];
  EXPECT_EQ(first.name, "A");
  EXPECT_EQ(first.layer, 3);
  EXPECT_EQ(first.color, 5);
  EXPECT_EQ(first.line_type, 1);
  EXPECT_EQ(first.width, 2);
  EXPECT_EQ(first.group, 1);
  EXPECT_EQ(first.material, 0);
  const AttributeSet& second = app->settings.AttribSets[1];
  // A leading comma gives an empty name, and the numbers after it still load into their own
  // columns.
  EXPECT_EQ(second.name, "");
  EXPECT_EQ(second.layer, 9);
  EXPECT_EQ(second.color, 8);
  EXPECT_EQ(second.line_type, 1);  // missing at the end: kept
  app->SaveAttributeSets();
  // Two sets were stored before, but saving writes all 255.
  EXPECT_EQ(store.ValueNames(Section("AttribSet")).size(), 255u);
  EXPECT_EQ(profile.GetString("AttribSet", "0"), "A,3,5,1,2,1,0");
}

TEST_F(AppTest, OptionCommandsKeepTheirSlots) {
  for (const char* slot : {"0", "5"}) {
    std::string key = std::string("OptionCommand\\") + slot;
    profile.WriteString(key, "ProgID", std::string("Opt.Prog") + slot);
    profile.WriteString(key, "Path", "/opt/x.so");
    profile.WriteInt(key, "nID", 34100 + std::atoi(slot));
  }
  profile.WriteInt("OptionCommand", "nOptionCommand", 9);
  app->LoadOptionCommands();
  // The stored count of 9 is ignored: the slots with a command are counted, here 0 and 5.
  EXPECT_EQ(app->option_command_count, 2);
  EXPECT_EQ(app->option_commands[5].ProgID, "Opt.Prog5");
  EXPECT_EQ(app->option_commands[5].nID, 34105);
  // Gaps are not closed up. A command keeps its slot number, and saving uses it again as the name
  // of the sub-key.
  EXPECT_TRUE(app->option_commands[1].ProgID.empty());

  app->SaveOptionCommands();
  EXPECT_EQ(profile.GetInt("OptionCommand", "nOptionCommand", 0), 2);
  std::vector<std::string> subs = store.SubKeyNames(Section("OptionCommand"));
  EXPECT_EQ(subs, (std::vector<std::string>{"0", "5"}));
  EXPECT_EQ(profile.GetString("OptionCommand\\5", "ProgID"), "Opt.Prog5");
}

TEST_F(AppTest, TextSettingsLoadAtMost128StylesAndTheDelayedSwitch) {
  profile.WriteInt("TextStyle", "SystemTextStyleCount", 500);
  profile.WriteString("TextStyle", "(127) StyleName", "last");
  profile.WriteInt("Text", "bUseSysTextStyleDelay", 1);
  app->LoadTextSettings();
  // The stored 500 is cut to 128, so 127 is the last index that can hold a style. The room is
  // larger than the count, 160 for 128.
  EXPECT_EQ(app->system_text_style_count(), 128);
  EXPECT_EQ(app->system_text_style_room(), 160);
  // The delayed switch is carried out by loading: its value moves into bUseSysTextStyle, in the
  // field and in the profile, and the delayed value is deleted so that it acts once.
  EXPECT_EQ(app->settings.bUseSysTextStyle, 1);
  EXPECT_EQ(profile.GetInt("Text", "bUseSysTextStyle", 0), 1);
  EXPECT_FALSE(store.GetValue(Section("Text"), "bUseSysTextStyleDelay"));
  TextStyle style{};
  ASSERT_EQ(app->GetTextStyle(127, &style), 127);
  EXPECT_EQ(style.name(), "last");
  // Only the name was stored for this style; face and height offset come from the defaults.
  EXPECT_EQ(StyleFace(style), "VEL-MOR");
  EXPECT_EQ(StyleReal(style, kStyleHeightOffset), 1000.0);

  profile.WriteInt("TextStyle", "SystemTextStyleCount", -3);
  app->LoadTextSettings();
  // A negative count loads as no styles, and the 128 from the load before do not remain.
  EXPECT_EQ(app->system_text_style_count(), 0);
}

}  // namespace
