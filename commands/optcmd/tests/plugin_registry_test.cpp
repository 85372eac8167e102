/*
 * Registers a real sample plug-in, copied into a private temporary folder, and checks what the
 * registry stores about it and when it turns a file down. The fixture builds a fresh settings
 * store and registry for each test, so no entry carries over. Tests change the copy's mode, link
 * to it or delete it, then compare return codes, reason texts and the remaining entries. The last
 * test goes from a registry entry to an option record and back to a registration.
 */
#include "commands/optcmd/plugin_registry.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace command::optcmd {
namespace {

namespace fs = std::filesystem;

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/optcmd_registry_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder = pattern;
    ::chmod(folder.c_str(), 0755);
    file = folder + "/sample.so";
    fs::copy_file(OPTCMD_SAMPLE_130, file);
    ::chmod(file.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(folder); }
  std::string folder, file;
  platform::SettingsStore store;
  // Refers to the store, so it must stay declared after it: members are built in declaration order
  // and destroyed in reverse.
  PluginRegistry registry{store};
};

TEST_F(Registry, RegisteringChecksAndRecordsWithoutLoading) {
  std::string why;
  ASSERT_EQ(registry.RegisterControlServer(file, 1, &why), 1) << why;
  // RTLD_NOLOAD yields a handle only if the object is already in the process, so null here proves
  // that registering did not load it.
  EXPECT_EQ(::dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "registration loaded the file";
  const auto plugin = registry.Find("Orvane.SampleVelOptCmd130");
  ASSERT_TRUE(plugin);
  EXPECT_EQ(plugin->info.canonical_path, fs::canonical(file).string());
  EXPECT_EQ(plugin->info.caption, "Logs its calls and fires scripted events");
  EXPECT_EQ(plugin->info.generation, Generation::kV130);
  EXPECT_TRUE(store.KeyExists("OptionCommandPlugins\\Orvane.SampleVelOptCmd130"));
  EXPECT_FALSE(store.KeyExists("OptionCommand"));

  // Found again through another spelling of the same file.
  const std::string link = folder + "/link.so";
  fs::create_symlink(file, link);
  EXPECT_EQ(registry.FindOptionCommandProgId(link), "Orvane.SampleVelOptCmd130");
  EXPECT_EQ(registry.FindOptionCommandProgId(folder + "/./sample.so"), "Orvane.SampleVelOptCmd130");
  // The sample that was copied has the same contents but another path, and it is not found: the
  // lookup goes by file, not by content.
  EXPECT_EQ(registry.FindOptionCommandProgId(OPTCMD_SAMPLE_130), "");

  // Registering again replaces, never duplicates.
  EXPECT_EQ(registry.EnsureControlRegistered(link), 1);
  EXPECT_EQ(registry.All().size(), 1u);

  EXPECT_EQ(registry.RegisterControlServer(link, 0), 1);
  EXPECT_FALSE(registry.Find("Orvane.SampleVelOptCmd130"));
  EXPECT_EQ(registry.RegisterControlServer(file, 0, &why), 0);
  EXPECT_EQ(why, "not registered");
}

TEST_F(Registry, RefusedFilesLeaveTheRegistryAsItWas) {
  // This valid entry comes first so that the final count of 1 covers both refusals, including the
  // one for its own file after the mode change.
  ASSERT_EQ(registry.RegisterControlServer(file, 1), 1);
  const std::string text = folder + "/text.so";
  { FILE* f = std::fopen(text.c_str(), "w"); std::fputs("not a plug-in\n", f); std::fclose(f); }
  ::chmod(text.c_str(), 0644);
  std::string why;
  EXPECT_EQ(registry.RegisterControlServer(text, 1, &why), 0);
  EXPECT_EQ(why, "not a 64-bit ELF file");
  EXPECT_EQ(registry.EnsureControlRegistered(text, &why), 0);
  ::chmod(file.c_str(), 0777);
  EXPECT_EQ(registry.RegisterControlServer(file, 1, &why), 0);
  EXPECT_EQ(why, "writable by other users");
  EXPECT_EQ(registry.All().size(), 1u);
}

TEST_F(Registry, ReregisteringARecordNamesTheFileAndWhyItFailed) {
  ASSERT_EQ(registry.RegisterControlServer(file, 1), 1);
  OptionCommandRecord record;
  // The slot number decides the command id: slot 5 gives 34100 + 5 = 34105.
  FillOptionCommandRecord(record, 5, registry.Find("Orvane.SampleVelOptCmd130")->info);
  EXPECT_EQ(record.nID, 34105);
  EXPECT_EQ(record.nType, 1);
  EXPECT_EQ(record.nVelOptCmdVer, -1);
  EXPECT_EQ(record.Name, "Sample command");
  EXPECT_EQ(record.Path, fs::canonical(file).string());

  OptionCommandRecord again = record;
  // Without a ProgID the record still has its path, and a successful call (0) fills the ProgID in
  // again.
  again.ProgID.clear();
  std::string message;
  EXPECT_EQ(registry.ReregisterOptionCommand(again, &message), 0);
  EXPECT_EQ(again.ProgID, "Orvane.SampleVelOptCmd130");

  // A failed call resets the record it is given, so each case works on a copy and the message can
  // still be compared with the path in the untouched one. A refused file returns 1 and also loses
  // its registry entry; a missing file returns -1.
  OptionCommandRecord unsafe = record;
  ::chmod(file.c_str(), 0666);
  EXPECT_EQ(registry.ReregisterOptionCommand(unsafe, &message), 1);
  EXPECT_EQ(message, record.Path + "\nwritable by other users");
  EXPECT_EQ(unsafe, OptionCommandRecord{});
  EXPECT_FALSE(registry.Find("Orvane.SampleVelOptCmd130"));

  OptionCommandRecord vanished = record;
  fs::remove(file);
  EXPECT_EQ(registry.ReregisterOptionCommand(vanished, &message), -1);
  EXPECT_EQ(message, record.Path + "\nthe file does not exist");
  EXPECT_EQ(vanished, OptionCommandRecord{});
  OptionCommandRecord empty;
  EXPECT_EQ(registry.ReregisterOptionCommand(empty, &message), -1);
}

}  // namespace
}  // namespace command::optcmd
