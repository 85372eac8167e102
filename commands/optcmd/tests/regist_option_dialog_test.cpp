/*
 * Tests the dialog that lists, adds and removes registered option commands by pressing its
 * controls through the dialog model, with no window shown. A callback stands in for the file
 * chooser, a real registry over a private store does the registering, and a recording service
 * collects the messages. Another test reaches the dialog through the application hook, with a
 * scripted modal runner in place of the user. The last one covers how records turn into picture
 * slots and message texts.
 */
#include "commands/optcmd/regist_option_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "app/option_command_slots.h"
#include "app/option_command_start.h"
#include "commands/optcmd/option_commands_setup.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;
namespace c = regist_option_control;

// Runs the next modal dialogs with a script instead of a window.
class ScriptedRunner {
 public:
  // Installs a runner that opens the model, lets the script act on it and returns its result. It
  // applies to every modal dialog until this object is destroyed, so whatever the script captures
  // by reference must live at least as long.
  explicit ScriptedRunner(std::function<void(ui::DialogModel&)> script) {
    ui::SetModalRunner([script](ui::DialogModel& model) {
      model.Open();
      script(model);
      return model.result();
    });
  }
  // The runner is global, so leaving it installed would hand later tests a script whose captured
  // variables are gone.
  ~ScriptedRunner() { ui::SetModalRunner({}); }
};

class RegistOption : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/optcmd_regist_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    ::chmod(folder.c_str(), 0755);
    for (const char* source : {OPTCMD_SAMPLE_120, OPTCMD_SAMPLE_300}) {
      const std::string copy = folder + "/" + fs::path(source).filename().string();
      fs::copy_file(source, copy);
      ::chmod(copy.c_str(), 0755);
    }
    platform::SetUserServices(&user);
  }
  void TearDown() override {
    // The services are a member of the fixture and the global pointer would outlive them, so it is
    // cleared first.
    platform::SetUserServices(nullptr);
    fs::remove_all(folder);
  }
  std::string File(const char* name) const { return folder + "/" + name; }

  std::string folder;
  platform::RecordingUserServices user;
  platform::SettingsStore store;
  PluginRegistry registry{store};
  app::OptionCommandRecords records{};
};

TEST_F(RegistOption, AddingRegistersTheChosenFileAndListsItChecked) {
  ASSERT_EQ(registry.RegisterControlServer(File("sample300.so"), 1), 1);
  // The check mark depends on a record carrying the ProgID, not on the registry entry alone. Slot
  // 17 shows that the search goes beyond the first few records.
  records[17].ProgID = "Orvane.SampleVelOptCmd300";  // a record far from the first slots
  std::vector<std::string> asked;
  // Keeps the filter and the initial name it is asked with, then answers as if the user had picked
  // the other sample.
  CRegistOptionDlg dialog(registry, records, [&](std::string_view filter, std::string_view name) {
    asked = {std::string(filter), std::string(name)};
    return File("sample120.so");
  });
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "オプションコマンドの登録");
  ASSERT_EQ(dialog.Control(c::kList).items.size(), 1u);
  EXPECT_TRUE(dialog.LineChecked(0));

  dialog.PressButton(c::kAdd);
  EXPECT_EQ(asked, (std::vector<std::string>{"SOﾌｧｲﾙ(*.so)|*.so|すべてのﾌｧｲﾙ(*.*)|*.*||", "*.so"}));
  EXPECT_TRUE(user.messages.empty());
  ASSERT_TRUE(registry.Find("Orvane.SampleVelOptCmd120"));
  ASSERT_EQ(dialog.entries().size(), 2u);
  // Both samples carry the same Name, so the ProgIDs keep their order.
  EXPECT_EQ(dialog.entries()[0].prog_id, "Orvane.SampleVelOptCmd120");
  EXPECT_FALSE(dialog.LineChecked(0));
  EXPECT_TRUE(dialog.LineChecked(1));
  EXPECT_EQ(dialog.Control(c::kList).items[1], "☑ Sample command");

  // Selecting a line fills the detail fields from its registry entry; the path shown is the
  // canonical one.
  dialog.UserSelect(c::kList, 0);
  EXPECT_EQ(dialog.Text(c::kProgId), "Orvane.SampleVelOptCmd120");
  EXPECT_EQ(dialog.Text(c::kPath), fs::canonical(File("sample120.so")).string());
  EXPECT_EQ(dialog.Text(c::kDescription), "Logs its calls and fires scripted events");
  EXPECT_EQ(dialog.Text(c::kCompany), "ORVANE tests");
  EXPECT_EQ(dialog.Text(c::kVersion), "1.0");
  EXPECT_EQ(dialog.Text(c::kProduct), "Sample");
  EXPECT_EQ(records[17].ProgID, "Orvane.SampleVelOptCmd300") << "the dialog changes no record";
}

TEST_F(RegistOption, RefusedFilesAndVanishedFilesGiveTheDialogsMessages) {
  const std::string text_file = folder + "/notes.so";
  { std::FILE* f = std::fopen(text_file.c_str(), "w"); std::fputs("not a plug-in\n", f); std::fclose(f); }
  ::chmod(text_file.c_str(), 0644);
  CRegistOptionDlg dialog(registry, records, [&](std::string_view, std::string_view) { return text_file; });
  dialog.Open();
  dialog.PressButton(c::kAdd);
  ASSERT_EQ(user.messages.size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so this tests a prefix. The
  // reason after the path is not pinned down.
  EXPECT_EQ(user.messages[0].text.rfind("Failed to Register this OCX\n" + text_file + "\n", 0), 0u)
      << user.messages[0].text;
  EXPECT_TRUE(dialog.Control(c::kList).items.empty());

  // A registered file that has gone is still removed, by its ProgID.
  ASSERT_EQ(registry.RegisterControlServer(File("sample120.so"), 1), 1);
  // The file was registered directly with the registry, and the dialog does not see that until it
  // refreshes its list.
  dialog.PressButton(c::kRefresh);
  ASSERT_EQ(dialog.Control(c::kList).items.size(), 1u);
  fs::remove(File("sample120.so"));
  dialog.UserSelect(c::kList, 0);
  dialog.PressButton(c::kRemove);
  // Still the one message from the refused file, so removing the vanished plug-in raised none.
  EXPECT_EQ(user.messages.size(), 1u);
  EXPECT_TRUE(dialog.Control(c::kList).items.empty());
  EXPECT_FALSE(registry.Find("Orvane.SampleVelOptCmd120"));

  // An entry removed behind the dialog's back: nothing to remove.
  ASSERT_EQ(registry.RegisterControlServer(File("sample300.so"), 1), 1);
  dialog.PressButton(c::kRefresh);
  dialog.UserSelect(c::kList, 0);
  // The list keeps showing the line after this, so Remove acts on an entry that no longer exists
  // and reports the failure.
  ASSERT_EQ(registry.DeleteControlKeys("Orvane.SampleVelOptCmd300"), 1);
  dialog.PressButton(c::kRemove);
  ASSERT_EQ(user.messages.size(), 2u);
  EXPECT_EQ(user.messages[1].text, "Failed to Unregister this OCX");
}

TEST_F(RegistOption, TheApplicationOpensItThroughTheRegisteredHook) {
  // The hook is process-wide and may be set already, so it is emptied to get a known start. With
  // no hook the call returns 0 and shows nothing.
  RegisterOptionRegistrationDialog({});
  EXPECT_EQ(RunOptionRegistration(records), 0) << "no dialog before the library registers it";
  RegisterOptionCommands(registry, {});
  bool seen = false;
  ScriptedRunner runner([&](ui::DialogModel& m) {
    seen = m.caption() == "オプションコマンドの登録";
    // Control 2 closes the dialog with 2 as its result, and that value comes back through the
    // hook.
    m.PressButton(2);
  });
  EXPECT_EQ(RunOptionRegistration(records), 2);
  EXPECT_TRUE(seen);
  // Cleared again because the registry given to the hook ends with this test.
  RegisterOptionRegistrationDialog({});
}

TEST(OptionCommandSlots, RegisteredSlotsGetPicturesAndTheirCaptionAsMessage) {
  app::OptionCommandRecords records{};
  records[0].ProgID = "A.BVelOptCmd120";
  records[0].Caption = "線を引く";
  // The last slot: 34100 + 639 = 34739. Its picture follows the built-in ones at the same offset,
  // while slots without a ProgID get none and answer -1.
  records[639].ProgID = "A.CVelOptCmd300";
  app::ButtonImageTable table;
  app::FillOptionSlots(table, records);
  EXPECT_EQ(table.FindImageIndex(34100), app::kBuiltinImageCount);
  EXPECT_EQ(table.FindImageIndex(34739), app::kBuiltinImageCount + 639);
  EXPECT_EQ(table.FindImageIndex(34101), -1);
  records[0] = OptionCommandRecord{};
  // Filling the same table again must also take away pictures, not just add them.
  app::FillOptionSlots(table, records);
  EXPECT_EQ(table.FindImageIndex(34100), -1) << "a cleared record loses its picture slot";

  // No ProgID is set here, and the caption still serves as the message text.
  records[5].Caption = "説明";
  EXPECT_EQ(app::GetMessageString(34105, records), "説明");
  EXPECT_EQ(app::GetMessageString(34106, records), "");
  // 34740 is one past the last slot, so the records must not influence the answer: it equals the
  // one given for empty records.
  EXPECT_EQ(app::GetMessageString(34740, records), app::GetMessageString(34740, {}));
}

}  // namespace
}  // namespace command::optcmd
