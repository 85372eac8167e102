// The SDK as a plug-in writer meets it: its example is built outside the
// tree with the commands README.md gives, installed where README.md says,
// placed in the popup editor and run by its command id.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "app/option_command_menus.h"
#include "commands/optcmd/plugin_file.h"
#include "commands/optcmd/popup_editor.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "platform/cp932.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;

// A home folder of the test's own, with XDG_DATA_HOME unset, undone at the end.
class ScopedHome {
 public:
  explicit ScopedHome(const fs::path& home) {
    Save("HOME", home_);
    Save("XDG_DATA_HOME", data_);
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_DATA_HOME");
  }
  ~ScopedHome() {
    Restore("HOME", home_);
    Restore("XDG_DATA_HOME", data_);
  }

 private:
  static void Save(const char* name, std::optional<std::string>& into) {
    if (const char* value = std::getenv(name)) into = value;
  }
  static void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) setenv(name, value->c_str(), 1); else unsetenv(name);
  }
  std::optional<std::string> home_, data_;
};

// The shell blocks of the README, in order.
std::string ReadmeShellSteps(const fs::path& readme) {
  std::ifstream in(readme);
  std::string line, steps;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside && line == "```sh") inside = true;
    else if (inside && line == "```") inside = false;
    else if (inside) steps += line + "\n";
  }
  return steps;
}

class SdkExample : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/optcmd_sdk_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root / "home");
    fs::create_directories(root / "work");
    platform::SetUserServices(&user);
  }
  void TearDown() override {
    platform::SetUserServices(nullptr);
    fs::remove_all(root);
  }
  fs::path root;
  platform::RecordingUserServices user;
};

TEST_F(SdkExample, BuiltAndInstalledAsTheReadmeSaysItIsListedPlacedAndWritesItsText) {
  const fs::path sdk = OPTCMD_SDK_DIR;
  const std::string steps = ReadmeShellSteps(sdk / "README.md");
  ASSERT_NE(steps.find("cc "), std::string::npos) << "the README gives the build command";
  ASSERT_NE(steps.find("install "), std::string::npos) << "the README gives the install commands";
  ScopedHome home(root / "home");
  std::ofstream(root / "work" / "steps.sh") << steps;
  const std::string run_steps = "cd '" + (root / "work").string() + "' && ORV_SDK='" + sdk.string() +
                                "' sh -eu steps.sh > steps.log 2>&1";
  ASSERT_EQ(std::system(run_steps.c_str()), 0) << std::ifstream(root / "work" / "steps.log").rdbuf();

  // The editor opens in the folder the README installs into and lists the
  // plug-in there, picture and all.
  const fs::path folder = PrepareOptionCommandPluginFolder();
  EXPECT_EQ(folder, root / "home" / ".local" / "share" / "orvane" / "optcmd");
  const std::vector<PluginFileEntry> listed = ListPluginFiles(folder);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].base_name, "label");
  const PluginCheck check = CheckPluginFile(listed[0].path.string());
  ASSERT_TRUE(check) << check.why;

  // Dropped on cell 5 of the second page; OK registers it.
  testing::OptionCommandHarness run;
  app::OptionCommandRecords& records = run.h().app().option_commands;
  app::CommandPopupMenu popup;
  for (auto& page : popup.pages) page.fill(kEmptyPopupCell);
  PopupEditorModel model(popup);
  ASSERT_EQ(model.DropFiles(1, 5, {ReadPluginFileTexts(listed[0].path)}, records, [](int) { return true; }), 1);
  const int id = model.Cell(1, 5);
  ASSERT_GE(id, 34100);
  RegisterPlacedOptionCommands(records, model, run.registry());
  const OptionCommandRecord& record = records[static_cast<std::size_t>(id - 34100)];
  EXPECT_EQ(record.ProgID, "Example.LabelVelOptCmd200");
  EXPECT_EQ(record.Name, "Label");
  EXPECT_TRUE(user.messages.empty()) << user.messages[0].text;

  // Its command id runs it: a text 50 high at (100, 200) on elevation 0.
  ASSERT_TRUE(run.h().Start(id));
  EXPECT_FALSE(run.command().session().running()) << "the example ends itself";
  document::COrvaneDoc& doc = run.h().doc();
  ASSERT_GT(doc.used_count(), 0);
  const geometry::PrimitiveRecord* text = doc.records();
  namespace f = geometry::fields;
  ASSERT_EQ(text->type(), geometry::OBJ_TEXT);
  EXPECT_EQ(geometry::Get(text, f::text::x), 100.0);
  EXPECT_EQ(geometry::Get(text, f::text::y), 200.0);
  EXPECT_EQ(geometry::Get(text, f::text::takasa), 50.0) << "the height comes from the text setting";
  EXPECT_EQ(geometry::Get(text, f::text::h), 0.0) << "argument 4 is the elevation";
  EXPECT_EQ(platform::Cp932ToUtf8(geometry::ReadTextString(text, doc.used_count())), "ORVANE");
}

TEST_F(SdkExample, TheEditorsFolderIsMadeSoThatItsPluginsPassTheCheckWhateverTheUmask) {
  ScopedHome home(root / "home");
  const mode_t old_mask = ::umask(002);
  const fs::path folder = PrepareOptionCommandPluginFolder();
  ::umask(old_mask);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::group_write, fs::perms::none);
  fs::copy_file(OPTCMD_C_SAMPLE, folder / "c_sample.so");
  ::chmod((folder / "c_sample.so").c_str(), 0755);
  EXPECT_TRUE(CheckPluginFile((folder / "c_sample.so").string()));
  // An existing folder is the user's: left as it is.
  ::chmod(folder.c_str(), 0775);
  EXPECT_EQ(PrepareOptionCommandPluginFolder(), folder);
  EXPECT_NE(fs::status(folder).permissions() & fs::perms::group_write, fs::perms::none);
}

}  // namespace
}  // namespace command::optcmd
