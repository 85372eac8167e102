/*
 * Starts option-command sessions on sample plug-in libraries and checks what each plug-in was
 * told, which status its fired events got and when the run ended. Most tests open a Sample on the
 * file the session will load, drive the session with Start, Invoke and Fire, and compare the
 * sample's log text. The ended callback is set before Start because a plug-in can finish its run
 * while it is still being created. Tests of the argument check and the event table call
 * CheckEventArguments and FindEvent without a session. The death test runs its faults in child
 * processes, so a crash there does not stop the test program.
 */
#include "commands/optcmd/optcmd_session.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "commands/optcmd/optcmd_events.h"
#include "commands/optcmd/plugin_fault.h"
#include "commands/optcmd/testing/sample_library.h"

namespace command::optcmd {
namespace {

TEST(OptionCommandRun, EachGenerationStartsAndIsToldItWasCreated) {
  const struct {
    const char* path;
    const char* prog_id;
    int version;
  } samples[] = {
      {OPTCMD_SAMPLE_120, "Orvane.SampleVelOptCmd120", 120},
      {OPTCMD_SAMPLE_130, "Orvane.SampleVelOptCmd130", 130},
      {OPTCMD_SAMPLE_200, "Orvane.SampleVelOptCmd200", 200},
      {OPTCMD_SAMPLE_300, "Orvane.SampleVelOptCmd300", 300},
  };
  for (const auto& s : samples) {
    Sample sample(s.path);
    ASSERT_TRUE(sample.loaded());
    OptionCommandSession session;
    int ended = 0;
    session.on_ended = [&] { ++ended; };
    ASSERT_EQ(session.Start(s.prog_id, s.path), kStarted) << session.why();
    EXPECT_TRUE(session.running());
    EXPECT_EQ(session.interface_version(), s.version);
    session.Invoke(ORV_OPTCMD_EXIT);
    // Outside a plug-in call the end takes effect at once, so running() is already false on the
    // next line and the log already holds the destroy.
    session.RequestEnd();
    EXPECT_FALSE(session.running());
    EXPECT_EQ(ended, 1);
    // Start itself sends 0x60030000, so the exit call made above is the second invoke. The whole
    // log is compared, so an extra, missing or reordered call fails as well.
    EXPECT_EQ(sample.log(), "create\ninvoke 0x60030000 n=0\ninvoke 0x60030006 n=0\ndestroy\n");
  }
}

TEST(OptionCommandRun, StartRefusalsLoadNothing) {
  OptionCommandSession session;
  EXPECT_EQ(session.Start("", OPTCMD_SAMPLE_120), kEmptyProgId);
  // Only the lower-case c in Optcmd differs from a ProgID that starts, so the generation is
  // matched with regard to case.
  EXPECT_EQ(session.Start("Orvane.SampleVelOptcmd120", OPTCMD_SAMPLE_120), kUnknownGeneration);
  EXPECT_EQ(session.Start("Orvane.SampleVelOptCmd120", "/nonexistent/sample.so"), kNotLoaded);
  EXPECT_EQ(session.why(), "the file does not exist");
  // The registered ProgID must still be the file's.
  EXPECT_EQ(session.Start("Orvane.OtherVelOptCmd120", OPTCMD_SAMPLE_120), kNotLoaded);
  EXPECT_EQ(session.why(), "the file now holds Orvane.SampleVelOptCmd120");
  // One session takes all the refused starts in a row; none of them may leave it half started.
  EXPECT_FALSE(session.running());
}

TEST(OptionCommandRun, APluginEndingItselfIsTornDownOnlyAfterItsCallReturns) {
  Sample sample(OPTCMD_SAMPLE_300);
  ASSERT_TRUE(sample.loaded());
  // End the run, then fire again and touch its own memory inside the same call.
  sample.Script(ORV_OPTCMD_POINT, ORV_OPTCMD_EVENT_END_RUN);
  sample.Script(ORV_OPTCMD_POINT, ORV_OPTCMD_EVENT_END_RUN);
  OptionCommandSession session;
  int ended = 0;
  session.on_ended = [&] { ++ended; };
  ASSERT_EQ(session.Start("Orvane.SampleVelOptCmd300", sample.path), kStarted);
  session.Invoke(ORV_OPTCMD_POINT);
  EXPECT_FALSE(session.running());
  EXPECT_EQ(ended, 1);
  // The first end request is answered 0 and the second, made in the same call, 4. The destroy
  // comes after both, since removing the plug-in earlier would pull its code and memory from under
  // the call still in progress.
  EXPECT_EQ(sample.log(),
            "create\ninvoke 0x60030000 n=0\ninvoke 0x60030002 n=0\n"
            "fire 1 -> 0\nfire 1 -> 4\ndestroy\n");
  // Methods after the end reach nothing.
  session.Invoke(ORV_OPTCMD_POINT);
  // A finished session still answers with a status, so a late event needs no plug-in to be
  // present.
  EXPECT_EQ(session.Fire(ORV_OPTCMD_EVENT_END_RUN, nullptr, 0), ORV_OPTCMD_NOTHING_BOUND);
}

TEST(OptionCommandRun, ACPluginBuiltFromTheHeaderAloneEndsItselfWhenCreated) {
  OptionCommandSession session;
  int ended = 0;
  session.on_ended = [&] { ++ended; };
  // Start reports kStarted even though the run is over by the time it returns. A caller has to ask
  // running() afterwards and not take the result as proof of a live plug-in.
  EXPECT_EQ(session.Start("Orvane.CSampleVelOptCmd200", OPTCMD_C_SAMPLE), kStarted) << session.why();
  EXPECT_FALSE(session.running());
  EXPECT_EQ(ended, 1);
}

TEST(OptionCommandRun, MethodArgumentsArriveByReference) {
  Sample sample(OPTCMD_SAMPLE_120);
  ASSERT_TRUE(sample.loaded());
  OptionCommandSession session;
  ASSERT_EQ(session.Start("Orvane.SampleVelOptCmd120", sample.path), kStarted);
  // Each variable's width must match the type tag that points at it: delta is 16 bits wide because
  // it travels as ORV_OPTCMD_I2.
  std::int32_t flags = 8, x = 100, y = 200, result = 100;
  std::int16_t delta = -120;
  OrvOptCmdArg wheel[] = {{ORV_OPTCMD_I4, 0, &flags}, {ORV_OPTCMD_I2, 0, &delta}, {ORV_OPTCMD_I4, 0, &x},
                          {ORV_OPTCMD_I4, 0, &y}, {ORV_OPTCMD_I4, 0, &result}};
  session.Invoke(ORV_OPTCMD_MOUSE_WHEEL, wheel, 5);
  double r = 1.5;
  // A string argument comes from the host's own allocator and is passed as the address of its
  // pointer. The caller keeps ownership and gives it back to the same host after the call.
  char* text = session.host()->new_string(session.host(), "線");
  OrvOptCmdArg point[] = {{ORV_OPTCMD_R8, 0, &r}, {ORV_OPTCMD_STR, 0, &text}};
  session.Invoke(ORV_OPTCMD_POINT, point, 2);
  session.host()->free_string(session.host(), text);
  EXPECT_NE(sample.log().find("invoke 0x60030011 n=5 i4:8 i2:-120 i4:100 i4:200 i4:100\n"), std::string::npos)
      << sample.log();
  EXPECT_NE(sample.log().find("invoke 0x60030002 n=2 r8:1.5 str:線\n"), std::string::npos);
}

TEST(OptionCommandEvents, BadDispidsAndListsGetAStatusAndChangeNothing) {
  Sample sample(OPTCMD_SAMPLE_200);
  OptionCommandSession session;
  ASSERT_EQ(session.Start("Orvane.SampleVelOptCmd200", sample.path), kStarted);
  std::int32_t value = 0;
  OrvOptCmdArg one[] = {{ORV_OPTCMD_I4, 0, &value}};
  EXPECT_EQ(session.Fire(0, nullptr, 0), ORV_OPTCMD_UNKNOWN_EVENT);
  EXPECT_EQ(session.Fire(-1, nullptr, 0), ORV_OPTCMD_UNKNOWN_EVENT);
  EXPECT_EQ(session.Fire(0x7FFFFFFF, one, 1), ORV_OPTCMD_UNKNOWN_EVENT);
  EXPECT_EQ(session.Fire(ORV_OPTCMD_EVENT_END_RUN, one, 1), ORV_OPTCMD_WRONG_ARGUMENTS);
  // A null list with a count of -1 or 3 must be refused on the count alone, before any element is
  // read.
  EXPECT_EQ(session.Fire(ORV_OPTCMD_EVENT_END_RUN, nullptr, -1), ORV_OPTCMD_WRONG_ARGUMENTS);
  EXPECT_EQ(session.Fire(ORV_OPTCMD_EVENT_END_RUN, nullptr, 3), ORV_OPTCMD_WRONG_ARGUMENTS);
  EXPECT_TRUE(session.running());
  EXPECT_EQ(session.Fire(ORV_OPTCMD_EVENT_END_RUN, nullptr, 0), ORV_OPTCMD_DONE);
  EXPECT_FALSE(session.running());
}

TEST(OptionCommandEvents, ArgumentCheckCoversTypesPointersAndUtf8) {
  // This row is made by hand and is not looked up in the table, so the check depends only on the
  // row it is given: an I4, then a string.
  const EventRow row{9999, kAllGenerations, "TEST", nullptr, 2, {ORV_OPTCMD_I4, ORV_OPTCMD_STR}};
  std::int32_t value = 0;
  // The refused texts are not valid UTF-8. One has good ASCII before its bad byte, so the check
  // has to read to the end of the text and not stop at a sound beginning.
  const struct {
    const char* text;
    std::int32_t status;
  } texts[] = {
      {"plain", ORV_OPTCMD_DONE},          {"図面", ORV_OPTCMD_DONE},
      {"\xC0\x80", ORV_OPTCMD_REFUSED},    {"\xED\xA0\x80", ORV_OPTCMD_REFUSED},
      {"\xE3\x81", ORV_OPTCMD_REFUSED},    {"\xF4\x90\x80\x80", ORV_OPTCMD_REFUSED},
      {"\xFF", ORV_OPTCMD_REFUSED},        {"ok\x80", ORV_OPTCMD_REFUSED},
  };
  for (const auto& t : texts) {
    char* text = const_cast<char*>(t.text);
    OrvOptCmdArg args[] = {{ORV_OPTCMD_I4, 0, &value}, {ORV_OPTCMD_STR, 0, &text}};
    EXPECT_EQ(CheckEventArguments(row, args, 2), t.status) << t.text;
  }
  char* null_text = nullptr;
  OrvOptCmdArg null_string[] = {{ORV_OPTCMD_I4, 0, &value}, {ORV_OPTCMD_STR, 0, &null_text}};
  EXPECT_EQ(CheckEventArguments(row, null_string, 2), ORV_OPTCMD_REFUSED);
  // This list has two faults, a missing value pointer and a null string. The answer is the
  // wrong-list status, so the pointers are judged before the text they lead to.
  OrvOptCmdArg null_value[] = {{ORV_OPTCMD_I4, 0, nullptr}, {ORV_OPTCMD_STR, 0, &null_text}};
  EXPECT_EQ(CheckEventArguments(row, null_value, 2), ORV_OPTCMD_WRONG_ARGUMENTS);
  OrvOptCmdArg swapped[] = {{ORV_OPTCMD_STR, 0, &null_text}, {ORV_OPTCMD_I4, 0, &value}};
  EXPECT_EQ(CheckEventArguments(row, swapped, 2), ORV_OPTCMD_WRONG_ARGUMENTS);
  EXPECT_EQ(CheckEventArguments(row, nullptr, 2), ORV_OPTCMD_WRONG_ARGUMENTS);
}

TEST(OptionCommandEvents, EveryRowIsServedInTheGenerationsItNames) {
  for (const EventRow& row : EventTable()) {
    for (int g = 1; g <= 4; ++g) {
      // Bit g of the mask stands for generation g, so a mask with only bit 3 set (value 8) is
      // served to generation 3 alone. Comparing addresses also shows up two rows that share a
      // dispid within one generation.
      const bool has = (row.generations >> g & 1u) != 0;
      EXPECT_EQ(FindEvent(static_cast<Generation>(g), row.dispid) == &row, has) << row.sdk_name;
    }
    EXPECT_EQ(FindEvent(Generation::kNone, row.dispid), nullptr);
  }
}

}  // namespace
}  // namespace command::optcmd

namespace command::optcmd {
namespace {

// A plug-in runs inside the program, so its fault ends the program; the
// last line it writes names the plug-in and the signal and says where the
// auto-saved drawings are. A fault of the program's own code after a
// plug-in ran, or while it serves an event the plug-in fired, takes its old
// course and blames no plug-in.
TEST(OptionCommandFaultDeathTest, AFaultInAPluginEndsTheProgramNamingThePlugin) {
  // The threadsafe style runs the test program again for each child instead of only forking it, so
  // threads of the parent cannot disturb the child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Any end but a normal exit with status 0 counts as death. Each child finishes with exit(0), so
  // a fault that was swallowed fails the test.
  const auto died = [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); };
  EXPECT_EXIT(
      {
        SetPluginFaultNote([] { return std::string("the copies are in /saved"); });
        OptionCommandSession session;
        session.Start("Orvane.FaultingSampleVelOptCmd300", OPTCMD_FAULTING_SAMPLE);
        std::fprintf(stderr, "the program went on\n");
        std::exit(0);
      },
      died,
      ::testing::HasSubstr("orvane: the option command " +
                           std::filesystem::canonical(OPTCMD_FAULTING_SAMPLE).string() +
                           " failed (SIGSEGV) and the program ends; the copies are in /saved\n"));
  // The plug-in has already ended itself inside Start when the signal is raised, so the message
  // must no longer name it.
  EXPECT_EXIT(
      {
        OptionCommandSession session;
        session.Start("Orvane.CSampleVelOptCmd200", OPTCMD_C_SAMPLE);
        std::raise(SIGSEGV);
        std::exit(0);
      },
      died, ::testing::Not(::testing::HasSubstr("option command")));
  // The program's own code that serves an event the plug-in fired.
  EXPECT_EXIT(
      {
        Sample sample(OPTCMD_SAMPLE_300);
        sample.Script(ORV_OPTCMD_CREATED, ORV_OPTCMD_EVENT_END_RUN);
        OptionCommandSession session;
        session.on_event = [](std::int32_t) { std::raise(SIGSEGV); };
        session.Start("Orvane.SampleVelOptCmd300", sample.path);
        std::exit(0);
      },
      died, ::testing::Not(::testing::HasSubstr("option command")));
}

}  // namespace
}  // namespace command::optcmd
