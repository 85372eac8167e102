/*
 * Drives a plug-in command through the harness from registration to end. SetUp checks the sample
 * file and fills option command slot 3, and the preparer lambda passes this fixture's registry to
 * PrepareOptionCommand whenever a command is prepared. Each test then starts id 34103, which runs
 * slot 3, or 34104, whose slot was left unfilled.
 */
#include <gtest/gtest.h>

#include "app/option_command_start.h"
#include "command/optcmd/opt_command.h"
#include "command/optcmd/option_commands_setup.h"
#include "command/testing/command_harness.h"

namespace command::optcmd {
namespace {

class OptionCommandStart : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterOptionCommandPreparer([this](CCommand& command, const OptionCommandRecord& record) {
      PrepareOptionCommand(command, record, registry);
    });
    const PluginCheck check = CheckPluginFile(OPTCMD_SAMPLE_120);
    ASSERT_TRUE(check) << check.why;
    FillOptionCommandRecord(h.app().option_commands[3], 3, *check.info);
  }
  // The preparer captured this, so it must be cleared before the fixture is destroyed.
  void TearDown() override { RegisterOptionCommandPreparer(nullptr); }
  COptCommand* PutCommand() {
    for (int slot = 0; slot < kCommandSlots; ++slot)
      if (CommandSlotKeyword(slot) == kOptionCommandKeyword) return h.Put<COptCommand>(slot);
    return nullptr;
  }
  command::testing::CommandHarness h;
  platform::SettingsStore store;
  // Built from store, so store has to stay declared above it.
  PluginRegistry registry{store};
};

TEST_F(OptionCommandStart, AnIdRunsItsSlotsPluginFromTheRegisteredPath) {
  COptCommand* command = PutCommand();
  ASSERT_EQ(registry.RegisterControlServer(OPTCMD_SAMPLE_120, 1), 1);
  EXPECT_TRUE(h.Start(34103));
  EXPECT_TRUE(command->session().running()) << command->session().why();
  EXPECT_EQ(command->ProgId, "Orvane.SampleVelOptCmd120");
  command->ExitControls();
  command->End();
  EXPECT_FALSE(command->session().running());
}

TEST_F(OptionCommandStart, AnUnregisteredFileIsRegisteredAgainAndRetriedOnce) {
  COptCommand* command = PutCommand();
  // Nothing was registered beforehand; the Find below shows that starting the command did it.
  EXPECT_TRUE(h.Start(34103));
  EXPECT_TRUE(command->session().running());
  EXPECT_TRUE(registry.Find("Orvane.SampleVelOptCmd120"));
  command->End();

  // A file that no longer passes the check is neither registered nor run.
  h.app().option_commands[3].Path = "/nonexistent/sample.so";
  // Passing 0 takes the registration away, as the empty registry below confirms.
  registry.RegisterControlServer(OPTCMD_SAMPLE_120, 0);
  h.Start(34103);
  EXPECT_FALSE(command->session().running());
  EXPECT_TRUE(registry.All().empty());
}

TEST_F(OptionCommandStart, AnEmptySlotBeepsAndAMissingCommandIsReported) {
  EXPECT_FALSE(h.Start(34104));
  EXPECT_FALSE(h.user().beeps.empty());
  // PutCommand was not called here, so slot 3 has a record but no command to run it.
  EXPECT_FALSE(h.Start(34103));
  bool reported = false;
  for (const auto& m : h.user().messages) reported |= m.text == "ID_OPTCOMMAND Command Error !!";
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace command::optcmd
