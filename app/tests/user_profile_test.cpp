/*
 * Follows a user profile from settings key to registry text, to file, and up to the dialog that
 * manages the files. The dump and parse tests need just a settings store; ProfileFolder adds a
 * temporary folder, and UserProfileCommandTest puts a running command harness on top, with that
 * folder set as the profile path. Many checks read the log text as well as the result. In the
 * command tests a load or a close takes effect after RunUntilIdle, so the final settings are
 * examined after it.
 */
#include "app/user_profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/command_dispatch.h"
#include "app/environment_commands.h"
#include "app/orvane_app.h"
#include "app/user_profile_dialog.h"
#include "command/testing/command_harness.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "text/dialogs/text_dialog_templates.h"
#include "ui/command_dialog.h"

namespace {

namespace uc = app::user_profile_control;
using platform::SettingValue;
// A view does not join with a string literal, which is why sub-key paths are built through
// `std::string(kKey)`.
constexpr std::string_view kKey = app::kProfileApplicationKey;

// Splits at CR LF pairs alone, so a lone LF stays inside its line. Blank lines are kept, but a
// closing line break adds no empty entry: "a", a blank line and "b" give three entries with or
// without a final break.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // Takes a last line that has no break after it.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The result of the read is dropped, so a file that cannot be read shows up in the caller's
// comparison and not here.
std::string Read(const std::filesystem::path& path) {
  std::string bytes;
  platform::ReadWholeFile(path, &bytes);
  return bytes;
}

// Gives each test a folder of its own, named after the process id and the test, so that parallel
// runs do not meet. Members of a derived fixture are destroyed before this base, so the harness is
// gone by the time the folder is removed.
class ProfileFolder : public ::testing::Test {
 protected:
  ProfileFolder() {
    folder = std::filesystem::temp_directory_path() /
             ("orv_user_profile_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a run that was cut short may have left a folder of the same name.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  ~ProfileFolder() override { std::filesystem::remove_all(folder); }
  std::filesystem::path folder;
};

TEST(UserProfileDump, ValueFormsKeyOrderAndHeaders) {
  platform::SettingsStore store;
  const std::string general = std::string(kKey) + "\\General";
  // Backslashes are written singly, unlike in regedit's own exports, where they are doubled.
  store.SetValue(general, "Path", SettingValue::OfString("C:\\Plans\\A100.mpz"));
  store.SetValue(general, "Mask", SettingValue::OfNumber(0xFFFFFFFFu));
  store.SetValue(general, "Small", SettingValue::OfNumber(0x2A));
  store.SetValue(general, "Empty", SettingValue::OfBinary({}));
  store.SetValue(general, "Name", SettingValue::OfString("線幅"));
  // A key without values gets no header; its sub-key still does.
  store.SetValue(std::string(kKey) + "\\ToolBar\\Bar0", "n", SettingValue::OfNumber(3));
  std::string log;
  const std::string text = app::DumpProfileText(store, kKey, &log);
  // Values appear in the order they were set, not sorted by name. Strings are held as UTF-8 in the
  // store and written as CP932, hence the conversion in the expected "Name" line.
  const std::vector<std::string> expected = {
      "REGEDIT4",
      "",
      "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\General]",
      "\"Path\"=\"C:\\Plans\\A100.mpz\"",
      "\"Mask\"=dword:ffffffff",
      "\"Small\"=dword:0000002a",
      "\"Empty\"=hex:",
      "\"Name\"=\"" + platform::Utf8ToCp932("線幅") + "\"",
      "",
      "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\ToolBar\\Bar0]",
      "\"n\"=dword:00000003",
  };
  EXPECT_EQ(Lines(text), expected);
  // Lines gives the same result with or without a final line break, so the break is checked
  // separately.
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  // The log: the store's calls with their result codes, "%s=%8lx".
  EXPECT_EQ(log.substr(0, log.find("\r\n")), "WriteUserProfile::RegOpenKeyEx=       0");
  // The codes are hexadecimal: 103 is 259, the Windows code for no more items, which marks the
  // normal end of the enumeration.
  EXPECT_NE(log.find("SaveRegistryKey::RegEnumValue=     103\r\n"), std::string::npos);
  EXPECT_NE(log.find("[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\General]\r\n"),
            std::string::npos);
}

TEST(UserProfileDump, ByteDataWrapsBefore80CharactersAndReadsBackJoined) {
  platform::SettingsStore store;
  std::vector<std::uint8_t> bytes;
  // The products pass 255 from i = 37 on, where 259 is cut to 3, so the data covers high and low
  // bytes.
  for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  const std::string key = std::string(kKey) + "\\Data";
  store.SetValue(key, "data", SettingValue::OfBinary(bytes));
  const std::vector<std::string> lines = Lines(app::DumpProfileText(store, kKey, nullptr));
  // The signature, a blank line, the key header and two lines of data.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[3].substr(0, 11), "\"data\"=hex:");
  EXPECT_EQ(lines[3].back(), '\\');
  EXPECT_LE(lines[3].size(), 80u);
  // The length is 11 + 66 + 1 = 78. One more byte would add three characters and reach 81, over
  // the limit of 80.
  EXPECT_EQ(lines[3].size(), 11u + 22 * 3 + 1);  // 22 bytes fit on the first line
  EXPECT_EQ(lines[4].substr(0, 2), "  ");
  // The remaining 18 bytes end the value, so no comma may follow the last one.
  EXPECT_NE(lines[4].back(), ',');

  platform::SettingsStore back;
  ASSERT_TRUE(app::ParseProfileText(app::DumpProfileText(store, kKey, nullptr), kKey, back, nullptr));
  EXPECT_EQ(back.GetBinary(key, "data"), bytes);
}

TEST(UserProfileDump, EveryValueKindRoundTrips) {
  platform::SettingsStore store;
  const std::string key = std::string(kKey) + "\\Jump";
  // The value contains quotes and ends in a backslash right before the closing quote. Since
  // nothing is escaped, a reader that took that backslash as an escape would lose the end of the
  // string.
  store.SetValue(key, "Folder", SettingValue::OfString("D:\\図面\\\"x\"\\"));
  store.SetValue(key, "All", SettingValue::OfNumber(0xFFFFFFFFu));
  store.SetValue(key, "Zero", SettingValue::OfNumber(0));
  // "None" and "Blank" are both empty but of different kinds, and the comparison below expects
  // each to come back as it was.
  store.SetValue(key, "None", SettingValue::OfBinary({}));
  store.SetValue(key, "Some", SettingValue::OfBinary({0, 0xFF, 0x10}));
  store.SetValue(key, "Blank", SettingValue::OfString(""));
  platform::SettingsStore back;
  ASSERT_TRUE(app::ParseProfileText(app::DumpProfileText(store, kKey, nullptr), kKey, back, nullptr));
  for (const std::string& name : store.ValueNames(key)) {
    SCOPED_TRACE(name);
    EXPECT_EQ(back.GetValue(key, name), store.GetValue(key, name));
  }
}

TEST(UserProfileParse, LinesTheReaderTakesAndLeaves) {
  // The second header differs from the key in case alone and is accepted. "Broken" and "Two" have
  // no closing quote on their line, "Big" has nine hex digits where a dword holds eight, "Odd" is
  // a typed hex form, "Bad" has no hex digits, and the next two lack a name or its quotes. Each of
  // these is skipped without ending the parse.
  const std::string text =
      "REGEDIT4\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\r\n"
      "\"Foreign\"=dword:00000001\r\n"
      "[HKEY_CURRENT_USER\\software\\tesksystem\\vel-mor4\\General]\r\n"
      "\"Text\"=\"a \"quoted\" word\"\r\n"
      "\"Broken\"=\"no end\r\n"
      "\"Big\"=dword:123456789\r\n"
      "\"Odd\"=hex(2):41,00\r\n"
      "\"Bad\"=hex:zz\r\n"
      "\"\"=dword:00000005\r\n"
      "NoQuote=dword:00000001\r\n"
      "\"Two\"=\"line one\r\n"
      "line two\"\r\n"
      "\"Hex\"=hex:01,\\\r\n"
      "    02,,03\r\n"
      // A lone lead byte before the line break ends the line all the same.
      "\"Lead\"=\"ab\x90\n"
      "\"After\"=\"x\"\r\n";
  platform::SettingsStore back;
  std::string log;
  ASSERT_TRUE(app::ParseProfileText(text, kKey, back, &log));
  const std::string general = "Software\\TeskSystem\\VEL-MOR4\\General";
  // The foreign header is logged further down, yet neither its key nor its value reaches the
  // store.
  EXPECT_FALSE(back.KeyExists("Software\\Other"));
  // The string runs to the last quote on the line, so inner quotes belong to the value.
  EXPECT_EQ(back.GetString(general, "Text", "-"), "a \"quoted\" word");
  EXPECT_EQ(back.ValueNames(general), (std::vector<std::string>{"Text", "Hex", "After"}));
  // The backslash joins the two lines, and the empty item between the commas is passed over
  // instead of being read as a zero.
  EXPECT_EQ(back.GetBinary(general, "Hex"), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_NE(log.find("LoadRegistryKey::[HKEY_CURRENT_USER\\Software\\Other]\r\n"), std::string::npos);
  EXPECT_NE(log.find("SetRegInfoRegistry::RegSetValueEx=       0"), std::string::npos);
}

// Names are written back as they were read, so two names never become one
// in the next dump: a key or value name with a byte CP932 does not define,
// or with the second code of a character CP932 codes twice, is left out.
TEST(UserProfileParse, NamesThatWouldBeWrittenBackOtherwiseAreLeftOut) {
  const std::string general = "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\General]\r\n";
  const std::string text = "REGEDIT4\r\n\r\n" + general +
                           "\"Kept\x95\xc7\"=dword:00000001\r\n"    // 壁, written back alike
                           "\"Undefined\xfe\"=dword:00000002\r\n"   // no CP932 byte
                           "\"Undefined?\"=dword:00000003\r\n"       // what the one above would become
                           "\"Second\xed\x40\"=dword:00000004\r\n"  // 纊 by its second code
                           "\"Text\"=\"value \xfe stays\"\r\n"
                           "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\Bad\xfe]\r\n"
                           "\"InBadKey\"=dword:00000005\r\n";
  platform::SettingsStore back;
  ASSERT_TRUE(app::ParseProfileText(text, kKey, back, nullptr));
  const std::string key = "Software\\TeskSystem\\VEL-MOR4\\General";
  // "Undefined?" stays because it is written back exactly as it was read. Had the name with byte
  // FE been taken too, the next dump would hold two values called "Undefined?".
  EXPECT_EQ(back.ValueNames(key), (std::vector<std::string>{"Kept壁", "Undefined?", "Text"}));
  // The refused key takes its value with it: "InBadKey" is not moved to the key read before.
  EXPECT_EQ(back.SubKeyNames("Software\\TeskSystem\\VEL-MOR4"), (std::vector<std::string>{"General"}));
  // The three bytes are U+FFFD in UTF-8, the replacement for the byte that CP932 does not define.
  EXPECT_EQ(back.GetString(key, "Text", "-"), "value \xef\xbf\xbd stays");  // values are still read
  // What was read dumps and reads back to the same dump.
  const std::string dump = app::DumpProfileText(back, kKey, nullptr);
  platform::SettingsStore again;
  ASSERT_TRUE(app::ParseProfileText(dump, kKey, again, nullptr));
  // Dumps are compared with each other and not with the first text, since the undefined byte in
  // "Text" was already replaced on reading.
  EXPECT_EQ(app::DumpProfileText(again, kKey, nullptr), dump);
}

TEST(UserProfileParse, RefusesTextsThatAreNoProfileOfTheApplication) {
  // A text needs the signature and at least one complete header of the application's key. The
  // fifth entry shows that the path must end or go on with a backslash after the key; a longer
  // name with the same beginning does not count. The last lacks its closing bracket.
  const char* refused[] = {
      "",
      "\x01\xff\xfe garbage",
      "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\General]\r\n\"a\"=dword:1\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n\"a\"=dword:1\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR45]\r\n",
      "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\r\n",
  };
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    platform::SettingsStore back;
    EXPECT_FALSE(app::ParseProfileText(text, kKey, back, nullptr));
  }
}

TEST_F(ProfileFolder, WriteKeepsABackupAndLogsAndAMissingKeyWritesNothing) {
  platform::SettingsStore store;
  store.SetValue(std::string(kKey) + "\\General", "A", SettingValue::OfNumber(1));
  const auto file = folder / "taro.usr";
  ASSERT_EQ(app::WriteUserProfile(store, file), 0);
  // Kept so that the backup can be compared byte for byte after the second write.
  const std::string first = Read(file);
  EXPECT_EQ(first.substr(0, 10), "REGEDIT4\r\n");
  store.SetValue(std::string(kKey) + "\\General", "A", SettingValue::OfNumber(2));
  ASSERT_EQ(app::WriteUserProfile(store, file), 0);
  // The second write moves the earlier content to the same name with another extension.
  EXPECT_EQ(Read(folder / "taro.~wup"), first);
  EXPECT_NE(Read(file).find("dword:00000002"), std::string::npos);
  const std::string log = Read(folder / "taro.log");
  EXPECT_NE(log.find("WriteUserProfile::Write strBuffer=       0\r\n"), std::string::npos);
  // The log also reports its own writing, so this line has to be in the very file it speaks of.
  EXPECT_NE(log.find("WriteUserProfile::Write logBuffer=       0\r\n"), std::string::npos);

  platform::SettingsStore empty;
  // The code for a missing key, 2, is both returned and logged. The log is written even though
  // there is no profile to go with it.
  EXPECT_EQ(app::WriteUserProfile(empty, folder / "hanako.usr"), 2);
  EXPECT_FALSE(std::filesystem::exists(folder / "hanako.usr"));
  EXPECT_NE(Read(folder / "hanako.log").find("WriteUserProfile::RegOpenKeyEx=       2\r\n"),
            std::string::npos);
}

TEST_F(ProfileFolder, AWriteThatCannotBeDoneIsReportedAndKeepsWhatWasThere) {
  platform::SettingsStore store;
  store.SetValue(std::string(kKey) + "\\General", "A", SettingValue::OfNumber(1));
  // A folder where the file should go: the rename over it fails.
  std::filesystem::create_directories(folder / "busy.usr" / "inside");
  // A failed write gives a negative result, unlike the positive code 2 for a key that is not
  // there.
  EXPECT_LT(app::WriteUserProfile(store, folder / "busy.usr"), 0);
  // The folder still stands under its own name, so the backup step did not move it away.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "busy.usr" / "inside"));
  EXPECT_NE(Read(folder / "busy.log").find("WriteFileFromBuffer::"), std::string::npos);
  // A folder that cannot be made at all.
  platform::WriteFileAtomically(folder / "plain", "x");
  // "plain" is a file and cannot be a parent folder. There is no place for a log either, so the
  // return value has to carry the failure.
  EXPECT_EQ(app::WriteUserProfile(store, folder / "plain" / "x.usr"), app::kProfileCreateFailed);
  EXPECT_EQ(Read(folder / "plain"), "x");
}

TEST_F(ProfileFolder, ReadReplacesTheKeyInOneChangeOrChangesNothing) {
  platform::SettingsStore store;
  const std::string general = std::string(kKey) + "\\General";
  store.SetValue(general, "Kept", SettingValue::OfNumber(7));
  store.SetValue(general, "Gone", SettingValue::OfString("x"));
  store.SetValue("Software\\Beside", "Plugin", SettingValue::OfString("y"));
  // The text of the whole store, so that a change under any key would show in the comparisons
  // below.
  const std::string before = store.ToText();

  // A missing file is never created and nothing is cleared.
  const auto missing = folder / "nobody.usr";
  EXPECT_EQ(app::ReadUserProfile(store, missing), app::kProfileReadFailed);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Reading logs to `.log2`, apart from the `.log` of a write. The value ffffffff is -1, the
  // invalid handle that Windows returns for a failed open.
  EXPECT_NE(Read(folder / "nobody.log2").find("ReadFileToBuffer::CreateFile=ffffffff"),
            std::string::npos);
  // Foreign, truncated or damaged files are refused whole.
  for (const std::string& bytes :
       {std::string("REGEDIT"), std::string("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Other]\r\n"),
        std::string("\0REGEDIT4", 9), std::string(300, '\xff')}) {
    // One of these texts starts with a zero byte and is built with its length of 9, because a
    // plain literal would end at that byte and be empty.
    platform::WriteFileAtomically(folder / "bad.usr", bytes);
    EXPECT_EQ(app::ReadUserProfile(store, folder / "bad.usr"), app::kProfileNotAProfile);
    EXPECT_EQ(store.ToText(), before);
  }

  platform::WriteFileAtomically(
      folder / "good.usr",
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\General]\r\n"
      "\"Kept\"=dword:00000008\r\n\"New\"=\"z\"\r\n");
  EXPECT_EQ(app::ReadUserProfile(store, folder / "good.usr"), 0);
  EXPECT_EQ(store.GetNumber(general, "Kept", 0), 8u);
  EXPECT_EQ(store.GetString(general, "New", ""), "z");
  // The file does not mention "Gone", so its absence shows that the key is replaced and not
  // merged.
  EXPECT_FALSE(store.GetValue(general, "Gone"));
  EXPECT_EQ(store.GetString("Software\\Beside", "Plugin", ""), "y");  // outside the key
  EXPECT_NE(Read(folder / "good.log2").find("ReadUserProfile::Write logBuffer=       0"),
            std::string::npos);
}

// A single dot inside a name is accepted, but not one at the start or two in a row. Both kinds of
// slash and control characters, including 7F, are refused. "a~1" must pass, since pasting a copied
// user creates names of that form.
TEST(UserNames, ThoseThatCannotChooseWhereAFileGoesAreRefused) {
  struct Case {
    const char* name;
    bool accepted;
  } cases[] = {{"taro", true},      {"山田 太郎", true}, {"a.b", true},    {"a~1", true},
               {"", false},         {".hidden", false},  {"..", false},    {"a..b", false},
               {"a/b", false},      {"a\\b", false},     {"tab\there", false}, {"x\ny", false},
               {"\x7f", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::IsAcceptableUserName(c.name), c.accepted);
  }
}

// The caller has to use the returned path, which may differ from the wanted one. A file in the way
// adds ".profile" to the name, and if that is taken as well a number follows, starting at 1.
TEST_F(ProfileFolder, AFileInTheWayGivesTheFirstFreeProfileFolder) {
  const auto wanted = folder / "Users";
  EXPECT_EQ(app::MakeUserProfileFolder(wanted), wanted);
  EXPECT_TRUE(std::filesystem::is_directory(wanted));
  const auto blocked = folder / "Blocked";
  platform::WriteFileAtomically(blocked, "x");
  EXPECT_EQ(app::MakeUserProfileFolder(blocked), folder / "Blocked.profile");
  const auto twice = folder / "Twice";
  platform::WriteFileAtomically(twice, "x");
  platform::WriteFileAtomically(folder / "Twice.profile", "x");
  EXPECT_EQ(app::MakeUserProfileFolder(twice), folder / "Twice.profile1");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Twice.profile1"));
}

// The name dialog answered with a typed name, or cancelled.
struct ScriptedName {
  // Replaces the runner of modal dialogs for as long as the object lives, so it must exist before
  // the button that opens the name dialog is pressed. The name is captured by value because the
  // runner is called later. An empty name presses Cancel, button 2; otherwise the text is set
  // first and then OK, button 1, is pressed.
  explicit ScriptedName(std::string name) {
    ui::SetModalRunner([name](ui::DialogModel& dialog) {
      dialog.Open();
      if (name.empty()) {
        dialog.PressButton(2);
      } else {
        dialog.UserSetText(text::kSrName, name);
        dialog.PressButton(1);
      }
      return dialog.result();
    });
  }
  // The runner is shared state. The tests put the object in a block of its own so that later
  // dialogs do not get the scripted answer.
  ~ScriptedName() { ui::SetModalRunner(nullptr); }
};

// Finds a command's slot by its keyword, so the tests do not depend on slot numbers. The first
// match wins, and -1 means that no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// Runs the command inside the harness with its profile files in the temporary folder.
class UserProfileCommandTest : public ProfileFolder {
 protected:
  void SetUp() override {
    // A pointer to the harness's profile, shared by the whole program. TearDown clears it before
    // `h` is destroyed, so it does not outlive its target.
    platform::SetAppProfile(&h.profile());
    // Has to be set before the dialog opens, so that the users come from the temporary folder.
    h.profile().WriteString("General", "UserProfilePath", folder.string());
    command = h.Put<app::CUserProfile>(SlotOf("USERPROFILE"));
    ASSERT_NE(command, nullptr);
  }
  void TearDown() override { platform::SetAppProfile(nullptr); }
  // Starts the command through its menu id and lets the harness settle, after which the dialog
  // must be the application's current one. The reference belongs to the command's own dialog.
  app::CUserProfileDlg& Open() {
    EXPECT_TRUE(h.app().OnMenuCommand(app::CUserProfile::kCommandId));
    h.RunUntilIdle();
    EXPECT_EQ(h.app().CurrentOptionDialog(), command->dialog());
    return *command->dialog();
  }
  // Selects by name, looking up the row each time because pasting, renaming and sorting shift the
  // rows. The ASSERT leaves this helper alone, and the calling test goes on after a failure.
  void Select(app::CUserProfileDlg& dialog, const std::string& user) {
    const auto& users = dialog.users();
    const auto found = std::find(users.begin(), users.end(), user);
    ASSERT_NE(found, users.end()) << user;
    dialog.UserSelect(uc::kList, static_cast<int>(found - users.begin()));
  }
  command::testing::CommandHarness h;
  app::CUserProfile* command = nullptr;
};

TEST_F(UserProfileCommandTest, NewSaveAndLoadCarryTheConfiguration) {
  app::CUserProfileDlg& dialog = Open();
  EXPECT_TRUE(dialog.users().empty());
  h.app().settings.AutoSaveTime = 600;
  {
    ScriptedName name("taro");
    dialog.PressButton(uc::kNew);
  }
  EXPECT_EQ(dialog.users(), std::vector<std::string>{"taro"});
  EXPECT_EQ(dialog.current_user, "taro");
  // 600 is 0x258. The setting was changed in the running program just before, so New writes the
  // live settings, not those stored earlier.
  EXPECT_NE(Read(folder / "taro.usr").find("\"AutoSaveTime\"=dword:00000258"), std::string::npos);
  {
    // A name that would choose another folder is refused.
    ScriptedName name("../evil");
    dialog.PressButton(uc::kNew);
  }
  EXPECT_EQ(dialog.users().size(), 1u);
  // With "../evil" joined to the folder, the file would have landed one level up.
  EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "evil.usr"));

  // Loading takes the profile into the running program.
  h.app().settings.AutoSaveTime = 60;
  // Stores 60 over whatever New left in the settings, so the 600 seen after the load has to come
  // from the file.
  h.app().SaveSettings();
  Select(dialog, "taro");
  dialog.PressButton(uc::kLoad);
  h.RunUntilIdle();
  // A successful load closes the dialog and ends the command, in contrast to the failed one in the
  // next test.
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.app().settings.AutoSaveTime, 600);
  EXPECT_EQ(h.profile().GetString("General", "UserProfileName"), "taro");
  // 32 is stored for the untouched ascending order; the sorting test finds 16 after one toggle.
  EXPECT_EQ(h.profile().GetInt("General", "UserProfileListSort", 0), 32);
}

TEST_F(UserProfileCommandTest, AFailedLoadIsToldAndChangesNothing) {
  platform::WriteFileAtomically(folder / "broken.usr", std::string("\x89PNG\r\n", 6));
  h.app().settings.AutoSaveTime = 120;
  // Saved before the snapshot, so that the store already holds 120 and any difference afterwards
  // comes from the load.
  h.app().SaveSettings();
  const std::string before = h.profile().store().ToText();
  app::CUserProfileDlg& dialog = Open();
  Select(dialog, "broken");
  const std::size_t messages = h.user().messages.size();
  dialog.PressButton(uc::kLoad);
  EXPECT_EQ(h.user().messages.size(), messages + 1);
  // The dialog stays open with no closing action set, so another user can be chosen after the
  // message.
  EXPECT_TRUE(dialog.is_open());
  EXPECT_EQ(dialog.closing_action, 0);
  EXPECT_EQ(h.profile().store().ToText(), before);
  dialog.PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().settings.AutoSaveTime, 120);
}

TEST_F(UserProfileCommandTest, CopyPasteRenameDeleteAndSorting) {
  // The signature alone is enough here, since listing goes by the `.usr` extension; `notes.txt`
  // does not appear.
  platform::WriteFileAtomically(folder / "a.usr", "REGEDIT4\r\n");
  platform::WriteFileAtomically(folder / "b.usr", "REGEDIT4\r\n");
  platform::WriteFileAtomically(folder / "notes.txt", "");
  app::CUserProfileDlg& dialog = Open();
  EXPECT_EQ(dialog.users(), (std::vector<std::string>{"a", "b"}));

  // A copied user pasted twice: "%s~%d" with 1, then 2.
  Select(dialog, "a");
  // The second argument says whether Ctrl is held: C copies and V pastes.
  dialog.ListKey('C', true);
  dialog.ListKey('V', true);
  dialog.ListKey('V', true);
  // The pasted users take their sorted places, which moves "b" from row 1 to row 3.
  EXPECT_EQ(dialog.users(), (std::vector<std::string>{"a", "a~1", "a~2", "b"}));
  EXPECT_EQ(Read(folder / "a~2.usr"), "REGEDIT4\r\n");

  // Renaming onto an existing user is refused with 44252; a free name works.
  Select(dialog, "a~1");
  EXPECT_FALSE(dialog.RenameSelected("b"));
  EXPECT_EQ(h.user().messages.back().text, "ユーザー名の変更に失敗しました.");
  // A refused rename leaves the source file where it was.
  EXPECT_TRUE(std::filesystem::exists(folder / "a~1.usr"));
  {
    ScriptedName name("c");
    dialog.ListKey(app::kUserListRenameKey, false);
  }
  EXPECT_TRUE(std::filesystem::exists(folder / "c.usr"));
  EXPECT_FALSE(std::filesystem::exists(folder / "a~1.usr"));

  // Delete asks first; No keeps the user.
  Select(dialog, "b");
  // The reply is queued first because the question is asked and answered inside the ListKey call.
  h.user().QueueReply(platform::kIdNo);
  dialog.ListKey(app::kUserListDeleteKey, false);
  EXPECT_TRUE(std::filesystem::exists(folder / "b.usr"));
  EXPECT_EQ(h.user().messages.back().text, "ユーザーを削除します.よろしいですか？\n[b]");
  h.user().QueueReply(platform::kIdYes);
  dialog.PressButton(uc::kDelete);
  EXPECT_FALSE(std::filesystem::exists(folder / "b.usr"));

  dialog.ToggleSort();
  // What is left is "a", "a~2" and "c", which was "a~1" before the rename. One toggle turns the
  // order round.
  EXPECT_EQ(dialog.users(), (std::vector<std::string>{"c", "a~2", "a"}));
  dialog.PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.profile().GetInt("General", "UserProfileListSort", 0), 16);
}

// After a load the frame reloads its bars and popup pages, and every option
// command the profile names is checked again by the option-command host,
// which runs none of its code; a record the host refuses is dropped.
TEST_F(UserProfileCommandTest, ALoadReloadsTheFrameAndChecksOptionCommandsAgain) {
  platform::WriteFileAtomically(
      folder / "ops.usr",
      "REGEDIT4\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\OptionCommand\\0]\r\n"
      "\"ProgID\"=\"Good.VelOptCmd120\"\r\n\"Path\"=\"/opt/good.ocx\"\r\n\r\n"
      "[HKEY_CURRENT_USER\\Software\\TeskSystem\\VEL-MOR4\\OptionCommand\\1]\r\n"
      "\"ProgID\"=\"Evil.VelOptCmd120\"\r\n\"Path\"=\"/tmp/evil.ocx\"\r\n");
  std::vector<std::string> checked, frame_calls;
  // Stands in for the host: 0 accepts a record and any other path gets -1. Records with an empty
  // path are not noted, so `checked` lists just those the profile names.
  app::SetEnvironmentOptionCommandHost([&checked](OptionCommandRecord& record) {
    if (!record.Path.empty()) checked.push_back(record.Path);
    return record.Path == "/opt/good.ocx" ? 0 : -1;
  });
  // A reference to hooks shared by the program, so the assignments take effect for the command at
  // once.
  app::UserProfileFrameHooks& hooks = app::TheUserProfileFrameHooks();
  hooks.load_layout = [&frame_calls] { frame_calls.push_back("load"); };
  hooks.rebuild_layout = [&frame_calls] { frame_calls.push_back("rebuild"); };
  app::CUserProfileDlg& dialog = Open();
  Select(dialog, "ops");
  dialog.PressButton(uc::kLoad);
  h.RunUntilIdle();
  // The hooks and the host capture local vectors by reference and would dangle after the test.
  // They are cleared after RunUntilIdle, because the load still needs them until then.
  hooks = {};
  app::SetEnvironmentOptionCommandHost(nullptr);
  EXPECT_EQ(checked, (std::vector<std::string>{"/opt/good.ocx", "/tmp/evil.ocx"}));
  // The order matters: the layout is loaded from the new settings before the bars are rebuilt from
  // it.
  EXPECT_EQ(frame_calls, (std::vector<std::string>{"load", "rebuild"}));
  EXPECT_EQ(h.app().option_commands[0].ProgID, "Good.VelOptCmd120");
  EXPECT_EQ(h.app().option_commands[0].nID, OptionCommandRecord::kFirstId);
  // The refused record is emptied in its place, and the count covers just the one that was
  // accepted.
  EXPECT_TRUE(h.app().option_commands[1].ProgID.empty());
  EXPECT_EQ(h.app().option_command_count, 1);
}

}  // namespace
