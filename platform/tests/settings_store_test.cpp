/*
 * Exercises the settings store in memory, through its registry-style text and through its file,
 * and then the profile layer that maps sections onto keys below one application key. Most of the
 * store tests fill a store with one fixed set of values, act on it and compare names, values or
 * the number of change notices. A store given a path loads that file when it is built and writes
 * it at Save; one built without a path serves the tests that need no disk. Tests that save work in
 * a folder that goes when they end.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/atomic_file.h"

namespace platform {
namespace {

constexpr const char* kApp = "Software\\TeskSystem\\VEL-MOR4";

// A folder for the running test, named after it and removed with the object. It has to be made
// inside a test body, since current_test_info() is null outside one. Declare it before the stores
// that use it, so that it is destroyed after them.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("orv-settings-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left its folder behind, and a store would load the old file
    // in it.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Gives a store the same content each time, so that two filled stores can be compared by their
// text. The order counts: other tests expect General, Printer, Empty as the sub keys and nMaxMRU
// as the first value of General.
void FillEveryKind(SettingsStore& store) {
  const std::string general = std::string(kApp) + "\\General";
  store.SetValue(general, "nMaxMRU", SettingValue::OfNumber(16));
  store.SetValue(general, "nNegative", SettingValue::OfNumber(0xFFFFFFFF));
  store.SetValue(general, "TmpPath", SettingValue::OfString("C:\\TEMP\\"));
  // Quote, backslash, line feed, tab, a control character and Japanese text: written raw, the
  // quote or the line feed would end the value early in a text form made of quoted strings on
  // lines.
  store.SetValue(general, "Tricky", SettingValue::OfString("a\"b\\c\nd\te\x01 ｷｬﾝｾﾙ 表"));
  store.SetValue(general, "", SettingValue::OfString("default value"));
  store.SetValue(std::string(kApp) + "\\Printer", "hDevMode",
                 SettingValue::OfBinary({0, 1, 0x7F, 0x80, 0xFF}));
  // There, but without bytes; reading it must differ from reading a missing value.
  store.SetValue(std::string(kApp) + "\\Printer", "hDevNames", SettingValue::OfBinary({}));
  // Makes Empty on the way to Below. Neither holds a value, so they last only if keys are kept for
  // their own sake.
  store.CreateKey(std::string(kApp) + "\\Empty\\Below");
}

TEST(SettingsStore, TypedValuesReadBackWithDefaults) {
  SettingsStore store;
  FillEveryKind(store);
  const std::string general = std::string(kApp) + "\\General";
  EXPECT_EQ(store.GetNumber(general, "NMAXMRU", 4), 16u);     // names ignore case
  EXPECT_EQ(store.GetNumber(general, "missing", 4), 4u);
  EXPECT_EQ(store.GetNumber(general, "TmpPath", 4), 4u);       // wrong type: the default
  EXPECT_EQ(store.GetString(general, "nMaxMRU", "x"), "x");
  // Case is ignored in every part of the key path as well as in the value name.
  EXPECT_EQ(store.GetString("software\\teSKsystem\\vel-mor4\\general", "tmppath", ""),
            "C:\\TEMP\\");
  EXPECT_FALSE(store.GetBinary(general, "TmpPath").has_value());
  // GetBinary returns an optional, and an optional without a value never equals a vector, so this
  // also proves that the empty block was found.
  EXPECT_EQ(store.GetBinary(std::string(kApp) + "\\Printer", "hDevNames"),
            std::vector<std::uint8_t>{});
  // A value set again keeps its place and the case it was created with.
  store.SetValue(general, "NMAXMRU", SettingValue::OfNumber(8));
  EXPECT_EQ(store.ValueNames(general).front(), "nMaxMRU");
  EXPECT_EQ(store.GetNumber(general, "nMaxMRU", 0), 8u);
}

TEST(SettingsStore, EnumeratesAndDeletesTrees) {
  SettingsStore store;
  FillEveryKind(store);
  // Sub keys come in the order they were created; sorted by name, Empty would be first.
  EXPECT_EQ(store.SubKeyNames(kApp), (std::vector<std::string>{"General", "Printer", "Empty"}));
  EXPECT_EQ(store.ValueNames(std::string(kApp) + "\\Printer"),
            (std::vector<std::string>{"hDevMode", "hDevNames"}));
  EXPECT_TRUE(store.KeyExists(std::string(kApp) + "\\EMPTY\\below"));
  EXPECT_TRUE(store.DeleteKeyTree(std::string(kApp) + "\\Empty"));
  EXPECT_FALSE(store.KeyExists(std::string(kApp) + "\\Empty\\Below"));
  // The tree went two lines above, so there is nothing left to delete and the answer is false.
  EXPECT_FALSE(store.DeleteKeyTree(std::string(kApp) + "\\Empty"));
  EXPECT_FALSE(store.DeleteKeyTree(""));  // the root stays
  EXPECT_TRUE(store.DeleteValue(std::string(kApp) + "\\General", "tmppath"));
  EXPECT_FALSE(store.GetValue(std::string(kApp) + "\\General", "TmpPath"));
  EXPECT_TRUE(store.SubKeyNames("No\\Such\\Key").empty());
}

TEST(SettingsStore, ReplaceKeyTreeSwapsASectionInOneStep) {
  SettingsStore store;
  const std::string keys = std::string(kApp) + "\\KeyAssign";
  store.SetValue(keys, "Old", SettingValue::OfNumber(1));
  store.CreateKey(keys + "\\OldSub");
  SettingsStore fresh;
  fresh.SetValue("Work", "New", SettingValue::OfString("x"));
  // What lies below Work in the other store takes the place of what lay below KeyAssign. Both the
  // value Old and the sub key OldSub must go, where a mere merge would keep them.
  store.ReplaceKeyTree(keys, fresh, "Work");
  EXPECT_EQ(store.ValueNames(keys), std::vector<std::string>{"New"});
  EXPECT_TRUE(store.SubKeyNames(keys).empty());
}

// A section of hundreds of values (the JWC tables) keeps finding each one
// by its name, whatever case, after values were deleted before it, set
// again, merged in from text and the section copied over another.
TEST(SettingsStore, ManyValuesOfAKeyStayFoundByName) {
  SettingsStore store;
  const std::string table = std::string(kApp) + "\\JWCWrite";
  const std::string copy = std::string(kApp) + "\\Copy";
  for (int i = 1; i <= 300; ++i)
    store.SetValue(table, "Layer" + std::to_string(i), SettingValue::OfNumber(i));
  // Each deletion shifts the values after it, so a lookup that remembers positions has to follow:
  // Layer101 drops from index 100 to 99, and to 98 after the next line.
  EXPECT_TRUE(store.DeleteValue(table, "layer100"));
  EXPECT_TRUE(store.DeleteValue(table, "LAYER1"));
  store.SetValue(table, "LAYER5", SettingValue::OfNumber(555));
  // The digits after dword: are hexadecimal, so layer7 becomes 0x309, which is 777. It matches the
  // existing Layer7 despite its case, while Extra is new and goes to the end.
  store.MergeText("[" + table + "]\n\"layer7\"=dword:00000309\n\"Extra\"=dword:00000001\n",
                  nullptr);
  // Source and target are in the same store. The copy is taken after the deletions and the merge,
  // so it lacks Layer100 and has Extra, but before Layer9 changes.
  store.ReplaceKeyTree(copy, store, table);
  store.SetValue(table, "Layer9", SettingValue::OfNumber(99));  // the copy keeps 9

  const struct {
    const char* key;
    const char* name;
    int value;  // -1: missing
  } cases[] = {
      {"JWCWrite", "Layer1", -1},   {"JWCWrite", "Layer2", 2},     {"JWCWrite", "layer99", 99},
      {"JWCWrite", "Layer100", -1}, {"JWCWrite", "LAYER101", 101}, {"JWCWrite", "Layer300", 300},
      {"JWCWrite", "Layer5", 555},  {"JWCWrite", "Layer7", 0x309}, {"JWCWrite", "extra", 1},
      {"JWCWrite", "Layer9", 99},   {"Copy", "Layer9", 9},         {"Copy", "LAYER101", 101},
      {"Copy", "Layer100", -1},     {"Copy", "EXTRA", 1},          {"Copy", "Layer300", 300},
  };
  for (const auto& c : cases) {
    const std::string key = std::string(kApp) + "\\" + c.key;
    const std::optional<SettingValue> value = store.GetValue(key, c.name);
    EXPECT_EQ(value.has_value(), c.value >= 0) << c.key << " " << c.name;
    if (value && c.value >= 0) EXPECT_EQ(value->number, static_cast<std::uint32_t>(c.value)) << c.name;
  }
  // Set again, each kept its place and case; the merged one came last.
  const std::vector<std::string> names = store.ValueNames(table);
  // 300 values, less the two deleted, plus Extra make 299. With Layer1 gone the list starts
  // Layer2, Layer3, Layer4, Layer5, which puts Layer5 at index 3, still spelled as created
  // although it was set as LAYER5.
  ASSERT_EQ(names.size(), 299u);
  EXPECT_EQ(names[0], "Layer2");
  EXPECT_EQ(names[3], "Layer5");
  EXPECT_EQ(names.back(), "Extra");
}

// The program saves its file when the store tells it of a change: every
// change tells it once, a read or a write of the value already held never.
TEST(SettingsStore, TellsOfEveryChangeAndOfNothingElse) {
  const std::string general = std::string(kApp) + "\\General";
  struct Case {
    const char* what;
    std::function<void(SettingsStore&)> act;
    int changes;
  };
  // One call counts as one change however much it touches: the merged text brings two keys and a
  // value, yet tells once. The number 16 set again under another case is no change, but the text
  // 16 in its place is one.
  const Case cases[] = {
      {"a new value", [&](SettingsStore& s) { s.SetValue(general, "New", SettingValue::OfNumber(1)); }, 1},
      {"another value", [&](SettingsStore& s) { s.SetValue(general, "nMaxMRU", SettingValue::OfNumber(9)); }, 1},
      {"the same value", [&](SettingsStore& s) { s.SetValue(general, "NMAXMRU", SettingValue::OfNumber(16)); }, 0},
      {"another type", [&](SettingsStore& s) { s.SetValue(general, "nMaxMRU", SettingValue::OfString("16")); }, 1},
      {"reads", [&](SettingsStore& s) { s.GetNumber(general, "nMaxMRU", 0); s.SubKeyNames(kApp); }, 0},
      {"a deleted value", [&](SettingsStore& s) { s.DeleteValue(general, "TmpPath"); }, 1},
      {"a missing value", [&](SettingsStore& s) { s.DeleteValue(general, "Missing"); }, 0},
      {"a new key", [&](SettingsStore& s) { s.CreateKey(general + "\\Sub"); }, 1},
      {"a key there", [&](SettingsStore& s) { s.CreateKey(general); }, 0},
      {"a deleted tree", [&](SettingsStore& s) { s.DeleteKeyTree(std::string(kApp) + "\\Printer"); }, 1},
      {"a replaced tree", [&](SettingsStore& s) { s.ReplaceKeyTree(general, SettingsStore(), "X"); }, 1},
      {"merged text", [&](SettingsStore& s) { s.MergeText("[A]\n\"v\"=dword:00000001\n[B]\n", nullptr); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SettingsStore store;
    FillEveryKind(store);
    int changes = 0;
    // Set only after the filling, whose own changes would be counted otherwise.
    store.set_on_change([&] { ++changes; });
    c.act(store);
    EXPECT_EQ(changes, c.changes);
  }
}

TEST(SettingsStore, EveryValueSurvivesTheFile) {
  TempFolder folder;
  // The folder sub does not exist yet, so Save has to create it.
  const auto file = folder.path() / "sub" / "settings.reg";
  {
    // This store is gone before the file is read again, so what the next one holds can only come
    // from the file.
    SettingsStore store(file);
    FillEveryKind(store);
    ASSERT_TRUE(store.Save());
  }
  SettingsStore again(file);
  EXPECT_FALSE(again.load_had_problems());
  SettingsStore expected;
  FillEveryKind(expected);
  // The text covers all keys and values at once. A loss made by ToText itself would be the same on
  // both sides, so the delicate values are also read one by one below.
  EXPECT_EQ(again.ToText(), expected.ToText());
  const std::string general = std::string(kApp) + "\\General";
  EXPECT_EQ(again.GetString(general, "Tricky", ""), "a\"b\\c\nd\te\x01 ｷｬﾝｾﾙ 表");
  EXPECT_EQ(again.GetNumber(general, "nNegative", 0), 0xFFFFFFFFu);
  EXPECT_EQ(again.GetString(general, "", ""), "default value");
  EXPECT_TRUE(again.KeyExists(std::string(kApp) + "\\Empty\\Below"));
}

TEST(SettingsStore, DamagedFileKeepsWhatIsReadableAndACopy) {
  TempFolder folder;
  const auto file = folder.path() / "settings.reg";
  // Good is whole; then come a number that is not hexadecimal, a line of no known form, a text
  // without its closing quote and a key header without its bracket. AlsoGood follows them all, so
  // it is found only if reading goes on past each bad line.
  const std::string damaged =
      "[Software\\A]\n\"Good\"=dword:00000005\n\"Bad\"=dword:zz\ngarbage line\n"
      "\"Cut\"=\"no end\n[Software\\B\n\"Orphan\"=\"x\"\n[Software\\C]\n\"AlsoGood\"=\"yes\"\n";
  ASSERT_TRUE(WriteFileAtomically(file, damaged));
  SettingsStore store(file);
  EXPECT_TRUE(store.load_had_problems());
  EXPECT_EQ(store.GetNumber("Software\\A", "Good", 0), 5u);
  EXPECT_EQ(store.GetString("Software\\C", "AlsoGood", ""), "yes");
  EXPECT_FALSE(store.GetValue("Software\\A", "Bad"));
  ASSERT_TRUE(store.Save());
  std::string kept;
  // Once Save has returned, the bytes as they were found lie beside the settings file, so nothing
  // unreadable is lost by the saving.
  ASSERT_TRUE(ReadWholeFile(folder.path() / "settings.reg.damaged", &kept));
  EXPECT_EQ(kept, damaged);
}

TEST(SettingsStore, DefaultFileFollowsXdgConfigHome) {
  setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(SettingsStore::DefaultFile("orvane"), "/tmp/xdg-test/orvane/settings.reg");
  setenv("XDG_CONFIG_HOME", "relative", 1);  // not absolute: ignored, as XDG requires
  // With the relative path ignored, the file falls back to .config below HOME.
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(SettingsStore::DefaultFile("qrx"), "/home/someone/.config/qrx/settings.reg");
}

TEST(Profile, ReadsAndWritesSectionsOfTheApplicationKey) {
  SettingsStore store;
  Profile profile(store, kApp);
  // The store's numbers are unsigned 32-bit, so a negative one has to come back through GetInt
  // with its sign.
  profile.WriteInt("General", "nDigit", -3);
  profile.WriteString("Wline", "Width", "100.");
  profile.WriteBinary("Printer", "hDevMode", {1, 2, 3});
  EXPECT_EQ(profile.GetInt("General", "nDigit", 0), -3);
  EXPECT_EQ(profile.GetInt("General", "Missing", 7), 7);
  EXPECT_EQ(profile.GetInt("Wline", "Width", 7), 7);  // a text is not a number
  EXPECT_EQ(profile.GetString("Wline", "Width"), "100.");
  EXPECT_EQ(profile.GetBinary("Printer", "hDevMode"), (std::vector<std::uint8_t>{1, 2, 3}));
  // Read past the profile: a section is a key directly below the application key, in the very
  // store the profile was given.
  EXPECT_EQ(store.GetString(std::string(kApp) + "\\Wline", "Width", ""), "100.");
  EXPECT_TRUE(profile.DeleteSection("Wline"));
  EXPECT_EQ(profile.GetString("Wline", "Width", "gone"), "gone");
}

}  // namespace
}  // namespace platform
