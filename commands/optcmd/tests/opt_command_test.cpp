/*
 * Drives COptCommand directly, with no drawing or view, against sample plug-ins loaded from disk.
 * A test sets ProgId and Path, calls Start, sends view events and compares the answers with the
 * sample's call log. User messages go to a recorder, so the text of a refusal can be checked.
 */
#include "commands/optcmd/opt_command.h"

#include <gtest/gtest.h>

#include "commands/optcmd/testing/sample_library.h"
#include "platform/user_services.h"

namespace command::optcmd {
namespace {

class OptCommand : public ::testing::Test {
 protected:
  void SetUp() override { platform::SetUserServices(&user); }
  // Cleared because user is destroyed with the fixture.
  void TearDown() override { platform::SetUserServices(nullptr); }
  platform::RecordingUserServices user;
  COptCommand command;
};

TEST_F(OptCommand, ViewEventsReachThePluginWhichDecidesTheirResult) {
  Sample sample(OPTCMD_SAMPLE_120);
  ASSERT_TRUE(sample.loaded());
  command.ProgId = "Orvane.SampleVelOptCmd120";
  command.Path = sample.path;
  ASSERT_EQ(command.Start(nullptr, nullptr, 3), kStarted) << command.session().why();
  EXPECT_EQ(command.InterfaceVersion, 120);
  // The log below shows that the fourth argument, the result, goes in as 10, the value of x; the
  // sample changes it to 7.
  EXPECT_EQ(command.OnLButtonDown(1, 10, 20), 7);
  EXPECT_EQ(command.OnMouseMove(0, 30, 40), 30) << "the result starts as a copy of x";
  EXPECT_EQ(command.OnKeyDown(27, 1, 0x10001), 0x10001) << "the result starts as a copy of the flags";
  // The wheel delta travels as a 16-bit value, i2:-120 in the log, while the other arguments are
  // 32-bit.
  command.OnMouseWheel(8, -120, 5, 6);
  command.ExitControls();
  command.End();
  EXPECT_FALSE(command.session().running());
  EXPECT_EQ(sample.log(),
            "create\ninvoke 0x60030000 n=0\n"
            "invoke 0x60030007 n=4 i4:1 i4:10 i4:20 i4:10\n"
            "invoke 0x60030010 n=4 i4:0 i4:30 i4:40 i4:30\n"
            "invoke 0x60030013 n=4 i4:27 i4:1 i4:65537 i4:65537\n"
            "invoke 0x60030011 n=5 i4:8 i2:-120 i4:5 i4:6 i4:5\n"
            "invoke 0x60030006 n=0\ndestroy\n");
  EXPECT_EQ(command.OnLButtonDown(1, 10, 20), 0) << "no run, no plug-in";
}

TEST_F(OptCommand, RefusedStartsEndTheCommand) {
  command.ProgId = "";
  EXPECT_EQ(command.Start(nullptr, nullptr, 3), kEmptyProgId);
  EXPECT_EQ(command.mode(), 0);
  // Differs from the accepted ProgId only in the case of two letters, and the path is a good one,
  // so the generation is looked up with regard to case.
  command.ProgId = "Orvane.SampleVelOptCMD120";
  command.Path = OPTCMD_SAMPLE_120;
  EXPECT_EQ(command.Start(nullptr, nullptr, 3), kUnknownGeneration);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "このコマンドは新しいVEL-MORで実行して下さい。");
  EXPECT_EQ(command.mode(), 0);
  command.ProgId = "Orvane.SampleVelOptCmd120";
  command.Path = "/nonexistent.so";
  EXPECT_EQ(command.Start(nullptr, nullptr, 3), kNotLoaded);
  EXPECT_EQ(command.mode(), 0);
}

TEST_F(OptCommand, APluginEndingItselfEndsTheCommandOnce) {
  Sample sample(OPTCMD_SAMPLE_300);
  ASSERT_TRUE(sample.loaded());
  // Scripted twice to ask for the end two times within one call: the log must show 0 for the
  // first, 4 for the second, and a single destroy after both.
  sample.Script(ORV_OPTCMD_LBUTTON_DOWN, ORV_OPTCMD_EVENT_END_RUN);
  sample.Script(ORV_OPTCMD_LBUTTON_DOWN, ORV_OPTCMD_EVENT_END_RUN);
  command.ProgId = "Orvane.SampleVelOptCmd300";
  command.Path = sample.path;
  ASSERT_EQ(command.Start(nullptr, nullptr, 3), kStarted);
  EXPECT_EQ(command.mode(), 3);
  EXPECT_EQ(command.OnLButtonDown(1, 10, 20), 7);
  EXPECT_EQ(command.mode(), 0);
  EXPECT_FALSE(command.session().running());
  EXPECT_NE(sample.log().find("fire 1 -> 0\nfire 1 -> 4\ndestroy\n"), std::string::npos) << sample.log();

  // The C sample ends itself while being created.
  command.ProgId = "Orvane.CSampleVelOptCmd200";
  command.Path = OPTCMD_C_SAMPLE;
  // Start still answers kStarted, so mode() has to be read to learn that the run is already over.
  EXPECT_EQ(command.Start(nullptr, nullptr, 3), kStarted);
  EXPECT_EQ(command.mode(), 0);
}

}  // namespace
}  // namespace command::optcmd
