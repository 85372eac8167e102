// Values by number: integers, doubles and strings of the settings, the
// drawing and the option command, the numbers whose writing runs an
// action, and numbers without a value.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>

#include "app/orvane_app.h"
#include "command/optcmd/optcmd_buffer_events.h"
#include "command/optcmd/testing/event_args.h"
#include "command/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "platform/cp932.h"
#include "text/font_list.h"
#include "view/print/print_range_commands.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

class NumberedValues : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_300));
    ASSERT_TRUE(run.Run(0));
  }
  AppSettings& settings() { return run.h().app().settings; }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  // The second argument starts at -99, so a result of 0 was really written by the event.
  std::int32_t GetInt(std::int32_t number) {
    Args a;
    a.I4(number).I4(-99);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_INTEGER), ORV_OPTCMD_DONE);
    return a.i4(1);
  }
  void SetInt(std::int32_t number, std::int32_t value) {
    Args a;
    a.I4(number).I4(value);
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_INTEGER), ORV_OPTCMD_DONE);
  }
  // The text passed in comes back unchanged when the number has no string to read, which the tests
  // use to recognise that case.
  std::string GetString(std::int32_t number) {
    Args a;
    a.I4(number).Str("as passed");
    EXPECT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_STRING), ORV_OPTCMD_DONE);
    return a.str(1);
  }
  // Returns the event's answer instead of checking it, because some of these numbers run an action
  // whose outcome the caller asserts.
  std::int32_t SetString(std::int32_t number, const std::string& text) {
    Args a;
    a.I4(number).Str(text);
    return a.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_STRING);
  }
  testing::OptionCommandHarness run;
};

TEST_F(NumberedValues, IntegersReadAndWriteTheirSettings) {
  struct Case {
    std::int32_t number;
    int AppSettings::*field;
  };
  const Case cases[] = {{1011, &AppSettings::nUndoMax}, {1119, &AppSettings::nDiv3DCircle},
                        {1705, &AppSettings::nEdit2D},  {1805, &AppSettings::nSnapMarkerSize},
                        {6001, &AppSettings::Mode3D},   {6003, &AppSettings::bGrid3DDrawLine}};
  // -70000 does not fit into 16 bits, so reading it back from the field shows that the whole I4 is
  // stored, without narrowing or clamping.
  for (const Case& c : cases) {
    settings().*c.field = 5;
    EXPECT_EQ(GetInt(c.number), 5) << c.number;
    SetInt(c.number, -70000);
    EXPECT_EQ(settings().*c.field, -70000) << c.number;
  }
  SetInt(9, 0x1234);
  EXPECT_EQ(doc().current_attributes().material, 0x34) << "the material takes the low byte";
  EXPECT_EQ(GetInt(9), 0x34);
  // Actions and numbers without a value read 0 and change nothing.
  for (const std::int32_t number : {1902, 1903, 1951, 4101, 7001, 0, -1, INT_MAX}) EXPECT_EQ(GetInt(number), 0);
  // A number without a value still answers DONE, which SetInt checks.
  SetInt(12345, 1);
  // 1952 and 1953 are one switch.
  SetInt(1953, 7);
  EXPECT_EQ(GetInt(1952), 1);
  SetInt(1952, 0);
  EXPECT_EQ(GetInt(1953), 0);
  // Switches store 0 or 1 whatever nonzero value is written: here -2 becomes 1, as 7 did for 1953
  // above.
  SetInt(1954, -2);
  EXPECT_EQ(run.command().FollowDrafter, 1);
  // The main frame locked for the plug-in's dialog and given back.
  const int mode = run.h().app().view_mode();
  // A nonzero value puts the application into view mode 0x7FFA and 0 restores the mode that was
  // active before, which is why `mode` is read first.
  SetInt(4101, 3);
  EXPECT_EQ(run.h().app().view_mode(), 0x7FFA);
  SetInt(4101, 0);
  EXPECT_EQ(run.h().app().view_mode(), mode) << "the kept mode back";
}

// Writing 7002 appends to the list, 7003 reads its length, 10000 plus an index reads one entry,
// and writing 7001 empties it.
TEST_F(NumberedValues, DrawingCountsAndTheStringList) {
  PrimitiveRecord line;
  MakeLineRecord(&doc(), 0, 0, 1, 1, 0, 0, &line);
  ASSERT_GE(doc().AddPrimitive(1, &line), 0);
  EXPECT_EQ(GetInt(3001), doc().used_count());
  SetInt(3001, 99);
  EXPECT_EQ(GetInt(3001), doc().used_count()) << "read only";
  EXPECT_EQ(GetInt(3010), doc().block_table().count());
  EXPECT_EQ(SetString(7002, "一"), ORV_OPTCMD_DONE);
  EXPECT_EQ(SetString(7002, "two"), ORV_OPTCMD_DONE);
  EXPECT_EQ(GetInt(7003), 2);
  EXPECT_EQ(GetString(10000), "一");
  EXPECT_EQ(GetString(10001), "two");
  EXPECT_EQ(GetString(10002), "as passed") << "no such slot";
  SetInt(7001, 0);
  EXPECT_EQ(GetInt(7003), 0);
  // Replaces the font list until the end of the test. Writing 1951 then fills the string list with
  // "VEL-MOR" followed by the faces that do not start with @, so three fonts give 1 + 2 entries.
  text::ScopedFontList fonts({{"IPAGothic"}, {"@IPAGothic"}, {"DejaVu Sans"}});
  SetInt(1951, 0);
  ASSERT_EQ(GetInt(7003), 3);
  EXPECT_EQ(GetString(10000), "VEL-MOR");
  EXPECT_EQ(GetString(10001), "IPAGothic");
  EXPECT_EQ(GetString(10002), "DejaVu Sans") << "no face starting with @";
}

TEST_F(NumberedValues, DoublesAndStringsOfSettingsAndDrawing) {
  Args set;
  set.I4(1012).R8(30);
  ASSERT_EQ(set.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE), ORV_OPTCMD_DONE);
  EXPECT_EQ(settings().CtrlRAngle, 30);
  Args bad;
  bad.I4(1120).R8(std::nan(""));
  EXPECT_EQ(bad.Fire(run, ORV_OPTCMD_EVENT_SET_NUMBERED_DOUBLE), ORV_OPTCMD_REFUSED);
  doc().page_settings().origin_y = 7.5;
  Args origin;
  origin.I4(2002).R8(-1);
  ASSERT_EQ(origin.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE), ORV_OPTCMD_DONE);
  EXPECT_EQ(origin.r8(1), 7.5);
  Args unknown;
  unknown.I4(5).R8(-1);
  // An unknown number overwrites the double with 0, unlike an unknown string slot, which leaves
  // its argument alone.
  unknown.Fire(run, ORV_OPTCMD_EVENT_GET_NUMBERED_DOUBLE);
  EXPECT_EQ(unknown.r8(1), 0.0);
  // A comment longer than its 255 bytes is cut at a character boundary.
  std::string long_comment = "a";
  // In CP932 this makes 1 + 200 * 2 = 401 bytes. The leading "a" puts a character boundary at 255
  // = 1 + 127 * 2, so the cut can use the full length.
  for (int i = 0; i < 200; ++i) long_comment += "注";
  ASSERT_EQ(SetString(1501, long_comment), ORV_OPTCMD_DONE);
  const std::string comment = GetString(1501);
  std::string cp932;
  // GetString answers in UTF-8, so the text is converted back to count the bytes that the field
  // limits.
  ASSERT_TRUE(platform::TryUtf8ToCp932(comment, &cp932));
  EXPECT_EQ(cp932.size(), 255u);
  EXPECT_EQ(GetString(1511), "as passed") << "actions read nothing";
}

TEST_F(NumberedValues, DebugOutputGoesToAnEmptiedLogFile) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "optcmd_debuglog_test";
  std::filesystem::create_directories(dir / "data");
  // The harness has no program folder: the log goes to the user's data folder.
  setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
  // Writing 1 creates the log at once and leaves it empty, before any debug line is fired.
  SetInt(1902, 1);
  COptCommand& command = run.command();
  ASSERT_EQ(command.DebugOutputMode, 1);
  EXPECT_EQ(command.DebugLogPath.filename(), "debuglog.html");
  EXPECT_TRUE(std::filesystem::exists(command.DebugLogPath));
  EXPECT_EQ(std::filesystem::file_size(command.DebugLogPath), 0u);
  SetInt(1902, 2);
  EXPECT_EQ(command.DebugOutputMode, 0) << "any value but 1 turns it off";
  // The variable belongs to the whole process and would otherwise lead later tests to the folder
  // removed below.
  unsetenv("XDG_DATA_HOME");
  std::filesystem::remove_all(dir);
}

// 1511 writes the buffer to a file, 1513 appends the file's records to the buffer and 1512
// replaces the buffer with them. One record thus grows to two and returns to one, and the 64-byte
// end marker in the file is not counted as a record.
TEST_F(NumberedValues, RecordFileActionsWriteAndReadTheBuffer) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "optcmd_numbered_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "records.bin").string();
  RecordStore& buffer = run.command().CommandRecordBuffer;
  PrimitiveRecord line;
  MakeLineRecord(nullptr, 0, 0, 3, 4, 0, 0, &line);
  ASSERT_TRUE(buffer.Append(&line, 1));
  ASSERT_EQ(SetString(1511, path), ORV_OPTCMD_DONE);
  EXPECT_EQ(std::filesystem::file_size(path), 2u * 64) << "the record and the end marker";
  ASSERT_EQ(SetString(1513, path), ORV_OPTCMD_DONE);
  EXPECT_EQ(buffer.count(), 2);
  ASSERT_EQ(SetString(1512, path), ORV_OPTCMD_DONE);
  EXPECT_EQ(buffer.count(), 1);
  EXPECT_EQ(buffer.data()[0], line);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace command::optcmd
