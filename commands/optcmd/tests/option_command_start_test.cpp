/*
 * Drives plug-in commands through the application's start, replace and end paths, using sample
 * plug-ins and a command harness. An id from 34100 up selects a record in option_commands, the
 * registered preparer passes that record and the registry to PrepareOptionCommand, and the
 * command's session then runs the plug-in. The hooks are set through free functions and outlive a
 * test body, so the tests that set them clear them again. Later tests cover menu greying and
 * plug-in paths read from a menu file.
 */
#include <gtest/gtest.h>

#include "app/command_starts.h"
#include "app/menu_file.h"
#include "app/option_command_start.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/option_commands_setup.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "commands/optcmd/testing/sample_library.h"
#include "command/testing/command_harness.h"

namespace command::optcmd {
namespace {

// Fills record 3 but leaves registering the file and placing the command to the test, so a test
// can omit the step whose absence it examines. The store is declared ahead of the registry built
// on it, and so is destroyed after it.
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
  // The hook captures this fixture, so it has to be cleared before the fixture goes away.
  void TearDown() override { RegisterOptionCommandPreparer(nullptr); }
  COptCommand* PutCommand() {
    for (int slot = 0; slot < kCommandSlots; ++slot)
      if (CommandSlotKeyword(slot) == kOptionCommandKeyword) return h.Put<COptCommand>(slot);
    return nullptr;
  }
  command::testing::CommandHarness h;
  platform::SettingsStore store;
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
  // Nothing is registered yet, so this start has to add the file to the registry itself before the
  // plug-in can run.
  EXPECT_TRUE(h.Start(34103));
  EXPECT_TRUE(command->session().running());
  EXPECT_TRUE(registry.Find("Orvane.SampleVelOptCmd120"));
  command->End();

  // A file that no longer passes the check is neither registered nor run.
  h.app().option_commands[3].Path = "/nonexistent/sample.so";
  // Passing 0 takes the registration out again. With the record's path now bad, the next start
  // cannot put it back.
  registry.RegisterControlServer(OPTCMD_SAMPLE_120, 0);
  h.Start(34103);
  EXPECT_FALSE(command->session().running());
  EXPECT_TRUE(registry.All().empty());
}

// The two failures differ: 34104 means record 4, which is unfilled, and beeps; 34103 has its
// record, but no COptCommand was placed, and that gives a message.
TEST_F(OptionCommandStart, AnEmptySlotBeepsAndAMissingCommandIsReported) {
  EXPECT_FALSE(h.Start(34104));
  EXPECT_FALSE(h.user().beeps.empty());
  EXPECT_FALSE(h.Start(34103));
  bool reported = false;
  for (const auto& m : h.user().messages) reported |= m.text == "ID_OPTCOMMAND Command Error !!";
  EXPECT_TRUE(reported);
}


// A command that only counts its starts.
class CountingCommand : public CCommand {
 public:
  int Start(CommandView* view, COrvaneDoc* document, int mode) override {
    // Counted before the base class runs, so a start counts whatever the base returns.
    ++starts;
    return CCommand::Start(view, document, mode);
  }
  int starts = 0;
};

TEST(OptionCommandRegistrationItem, OnlyRecordsItsId) {
  command::testing::CommandHarness h;
  EXPECT_TRUE(h.Start(32934));
  EXPECT_EQ(h.app().current_command_id(), 32934);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(h.user().messages.empty());
}

TEST(OptionCommandReplaced, AReplacingCallInsideAPluginCallWaitsForTheCallToReturn) {
  // The command is replaced by LINE from inside the plug-in's event: by the
  // application's call, or by the plug-in calling the command by keyword.
  for (bool by_keyword : {false, true}) {
    // A fresh harness per pass keeps the expected number of LINE starts at 1 for both ways of
    // calling.
    testing::OptionCommandHarness run;
    CountingCommand* line = nullptr;
    for (int slot = 0; slot < kCommandSlots; ++slot)
      if (CommandSlotKeyword(slot) == "LINE") line = run.h().Put<CountingCommand>(slot);
    ASSERT_TRUE(line);
    ASSERT_TRUE(run.Register(3, OPTCMD_SAMPLE_120));
    ASSERT_TRUE(run.Run(3));
    // Two events for one button press: the first triggers the replacement, the second shows that
    // the plug-in's call carries on after it.
    run.sample()->Script(ORV_OPTCMD_LBUTTON_DOWN, 9977);
    run.sample()->Script(ORV_OPTCMD_LBUTTON_DOWN, 9977);
    COptCommand& command = run.command();
    bool called = false;
    command.session().on_event = [&](std::int32_t) {
      // Without this the second event would call LINE again and starts would reach 2.
      if (called) return;
      called = true;
      if (by_keyword) {
        testing::Args call;
        call.Str("LINE").I2(1).I4(0);
        EXPECT_EQ(call.Fire(run, ORV_OPTCMD_EVENT_CALL_COMMAND), ORV_OPTCMD_DONE);
      } else {
        command.CallCommand(32785, 1, 0);
      }
      // LINE has already started while the old plug-in is still on the call stack, so the old
      // session must stay up until OnLButtonDown unwinds.
      EXPECT_EQ(line->starts, 1) << by_keyword;
      EXPECT_TRUE(command.session().running()) << "torn down under the plug-in's call";
    };
    command.OnLButtonDown(1, 2, 3);
    // The handler refers to called and line, which go out of scope before run does.
    command.session().on_event = nullptr;
    EXPECT_FALSE(command.session().running()) << by_keyword;
    EXPECT_EQ(run.h().app().current_command(), line) << by_keyword;
    EXPECT_NE(run.CallLog().find("fire 9977 -> 1\nfire 9977 -> 1\ninvoke 0x60030006 n=0\ndestroy\n"), std::string::npos)
        << run.CallLog();
  }
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

// Types 0 and 2 follow 2D editing, type 3 follows 3D editing and type 1 is enabled in both. A
// use_3d of 0 or 3 settles the matter alone; with 1, mode_3d decides.
TEST(OptionCommandGreying, ByTheRecordsTypeAndTheEditingMode) {
  const struct {
    int use_3d, mode_3d;
    bool type0, type1, type2, type3;
  } cases[] = {
      {0, 0, true, true, true, false},  // 2D only
      {3, 0, false, true, false, true}, // 3D only
      {1, 0, true, true, true, false},  // both, 2D editing
      {1, 1, false, true, false, true}, // both, 3D editing
  };
  for (const auto& c : cases) {
    MenuContext context;
    context.use_3d = c.use_3d;
    context.mode_3d = c.mode_3d;
    EXPECT_EQ(OptionCommandItemEnabled(0, context), c.type0) << c.use_3d << c.mode_3d;
    EXPECT_EQ(OptionCommandItemEnabled(1, context), c.type1) << c.use_3d << c.mode_3d;
    EXPECT_EQ(OptionCommandItemEnabled(2, context), c.type2) << c.use_3d << c.mode_3d;
    EXPECT_EQ(OptionCommandItemEnabled(3, context), c.type3) << c.use_3d << c.mode_3d;
    EXPECT_TRUE(OptionCommandItemEnabled(7, context));
  }
}

TEST(OptionCommandEnd, TheEndItemTellsTheRunningPluginFirst) {
  command::testing::CommandHarness h;
  platform::SettingsStore store;
  PluginRegistry registry{store};
  RegisterOptionCommands(registry);
  Sample sample(OPTCMD_SAMPLE_200);
  ASSERT_TRUE(sample.loaded());
  const PluginCheck check = CheckPluginFile(OPTCMD_SAMPLE_200);
  ASSERT_TRUE(check);
  ASSERT_EQ(registry.RegisterControlServer(OPTCMD_SAMPLE_200, 1), 1);
  FillOptionCommandRecord(h.app().option_commands[0], 0, *check.info);
  COptCommand* command = nullptr;
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == kOptionCommandKeyword) command = h.Put<COptCommand>(slot);
  ASSERT_TRUE(command);
  ASSERT_TRUE(h.Start(34100));
  ASSERT_TRUE(command->session().running());
  // Has to come before End, while the session still runs. The exact log below also shows that the
  // two calls together send 0x60030006 once, not twice.
  ExitOptionCommandControls(*command);
  command->End();
  EXPECT_EQ(sample.log(), "create\ninvoke 0x60030000 n=0\ninvoke 0x60030006 n=0\ndestroy\n");
  RegisterOptionCommandPreparer(nullptr);
  RegisterOptionCommandExit(nullptr);
  RegisterOptionCommandFileRegistrar(nullptr);
}

// The second item names a file that does not exist: the menu still reads successfully, and the
// registry ends with one entry instead of two.
TEST(OptionCommandMenuFile, AQuotedPluginPathIsRecordedWithoutAnId) {
  platform::SettingsStore store;
  PluginRegistry registry{store};
  RegisterOptionCommands(registry);
  const std::string text = std::string("TITLE 2D\nMENUITEM \"plug-in\", \"") + OPTCMD_SAMPLE_300 +
                           "\"\nMENUITEM \"bad\", \"/nonexistent/x.so\"\n";
  MenuNode menu;
  ASSERT_TRUE(ReadMenu(CleanMenuLines(text), "2D", &menu));
  EXPECT_TRUE(registry.Find("Orvane.SampleVelOptCmd300"));
  EXPECT_EQ(registry.All().size(), 1u);
  RegisterOptionCommandPreparer(nullptr);
  RegisterOptionCommandExit(nullptr);
  RegisterOptionCommandFileRegistrar(nullptr);
}

}  // namespace
}  // namespace command::optcmd
