// Requests for selections and points (answered at once as cancelled
// without a drawing), clearing the drag image, and debug lines to the log
// file or the Debug Print window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "command/optcmd/optcmd_buffer_events.h"
#include "command/optcmd/testing/event_args.h"
#include "command/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;

class InputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_200));
    ASSERT_TRUE(run.Run(0));
  }
  // For events without arguments; the answer is returned unchecked so that each test can judge it.
  std::int32_t Fire(std::int32_t dispid) {
    Args none;
    return none.Fire(run, dispid);
  }
  testing::OptionCommandHarness run;
};

// Both answers must already be in the call log when the events have returned, since without a
// drawing no user input could deliver them later. The second search text covers only the first
// eight of the 13 arguments.
TEST_F(InputEvents, RequestsWithoutADrawingAreAnsweredAtOnceAsCancelled) {
  run.command().session().document_bound = false;
  ASSERT_EQ(Fire(ORV_OPTCMD_EVENT_REQUEST_SELECTION), ORV_OPTCMD_DONE);
  Args points;
  points.I4(2).I2(2);
  ASSERT_EQ(points.Fire(run, ORV_OPTCMD_EVENT_REQUEST_POINTS), ORV_OPTCMD_DONE);
  const std::string log = run.CallLog();
  EXPECT_NE(log.find("invoke 0x60030001 n=2 i2:2 i4:0"), std::string::npos) << log;
  EXPECT_NE(log.find("invoke 0x60030005 n=13 i4:2 i4:0 i4:0 i4:0 i4:0 i4:0 i4:0 r8:0"), std::string::npos) << log;
  EXPECT_EQ(run.h().app().input_mode(), 0) << "nothing was asked of the user";
}

TEST_F(InputEvents, RequestsWithADrawingStartTheInput) {
  PrimitiveRecord line;
  MakeLineRecord(&run.h().doc(), 0, 0, 1, 1, 0, 0, &line);
  ASSERT_GE(run.h().doc().AddPrimitive(1, &line), 0);
  // Sets the count by hand, without selecting anything, to show that a new request starts from a
  // selection count of 0.
  run.h().doc().set_selected_count(5);
  ASSERT_EQ(Fire(ORV_OPTCMD_EVENT_REQUEST_SELECTION), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().doc().selected_count(), 0);
  EXPECT_EQ(run.h().app().input_mode(), 1) << "selection";
  Args points;
  points.I4(2).I2(0);
  // Fired while the selection request is still open; the input mode moves from 1 to 2.
  ASSERT_EQ(points.Fire(run, ORV_OPTCMD_EVENT_REQUEST_POINTS), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().app().input_mode(), 2) << "points";
}

TEST_F(InputEvents, ClearingTheDragImageFreesItsRecords) {
  PrimitiveRecord line;
  MakeLineRecord(nullptr, 0, 0, 1, 1, 0, 0, &line);
  COptCommand& command = run.command();
  ASSERT_TRUE(command.RubberBandBuffer.Append(&line, 1));
  // The request borrows the buffer's memory, so the pointer is taken after the append and must be
  // dropped when the event frees the records.
  command.Request.rubber_records = command.RubberBandBuffer.data();
  command.Request.rubber_count = 1;
  command.LastDragPoint = {5, 6, 7};
  ASSERT_EQ(Fire(ORV_OPTCMD_EVENT_CLEAR_DRAG_IMAGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(command.RubberBandBuffer.count(), 0);
  EXPECT_EQ(command.Request.rubber_records, nullptr) << "the view must not draw freed records";
  EXPECT_EQ(command.LastDragPoint.x, 0);
}

// The first line is fired with the output mode untouched and opens the window; mode 1 sends later
// lines to the file.
TEST_F(InputEvents, DebugLinesGoToTheLogFileOrTheWindow) {
  Args first;
  first.Str("to the window");
  ASSERT_EQ(first.Fire(run, ORV_OPTCMD_EVENT_DEBUG_LINE), ORV_OPTCMD_DONE);
  EXPECT_TRUE(run.command().debug_window().open());
  const std::filesystem::path log = std::filesystem::temp_directory_path() / "optcmd_debug_line_test.html";
  // The temporary stream closes at the end of the statement, so "kept" is on disk before the event
  // appends to the file.
  std::ofstream(log) << "kept";
  run.command().DebugOutputMode = 1;
  run.command().DebugLogPath = log;
  Args line;
  line.Str("点 1");
  ASSERT_EQ(line.Fire(run, ORV_OPTCMD_EVENT_DEBUG_LINE), ORV_OPTCMD_DONE);
  std::ostringstream text;
  // Read in binary so that the CP932 bytes and the \r\n are compared as written.
  text << std::ifstream(log, std::ios::binary).rdbuf();
  EXPECT_EQ(text.str(), "kept<br>\x93\x5F 1\r\n") << "CP932, appended";
  std::filesystem::remove(log);
  run.command().DebugLogPath = "/no/such/folder/debuglog.html";
  EXPECT_EQ(line.Fire(run, ORV_OPTCMD_EVENT_DEBUG_LINE), ORV_OPTCMD_DONE) << "a log that cannot be opened loses the line";
}

}  // namespace
}  // namespace command::optcmd
