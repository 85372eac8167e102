// Requests for selections and points (answered at once as cancelled
// without a drawing), clearing the drag image, and debug lines to the log
// file or the Debug Print window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "document/orvane_doc.h"
#include "platform/wait_cursor.h"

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
  std::int32_t Fire(std::int32_t dispid) {
    Args none;
    return none.Fire(run, dispid);
  }
  testing::OptionCommandHarness run;
};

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
  run.h().doc().set_selected_count(5);
  ASSERT_EQ(Fire(ORV_OPTCMD_EVENT_REQUEST_SELECTION), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().doc().selected_count(), 0);
  EXPECT_EQ(run.h().app().input_mode(), 1) << "selection";
  Args points;
  points.I4(2).I2(0);
  ASSERT_EQ(points.Fire(run, ORV_OPTCMD_EVENT_REQUEST_POINTS), ORV_OPTCMD_DONE);
  EXPECT_EQ(run.h().app().input_mode(), 2) << "points";
}

TEST_F(InputEvents, ClearingTheDragImageFreesItsRecords) {
  PrimitiveRecord line;
  MakeLineRecord(nullptr, 0, 0, 1, 1, 0, 0, &line);
  COptCommand& command = run.command();
  ASSERT_TRUE(command.RubberBandBuffer.Append(&line, 1));
  command.Request.rubber_records = command.RubberBandBuffer.data();
  command.Request.rubber_count = 1;
  command.LastDragPoint = {5, 6, 7};
  ASSERT_EQ(Fire(ORV_OPTCMD_EVENT_CLEAR_DRAG_IMAGE), ORV_OPTCMD_DONE);
  EXPECT_EQ(command.RubberBandBuffer.count(), 0);
  EXPECT_EQ(command.Request.rubber_records, nullptr) << "the view must not draw freed records";
  EXPECT_EQ(command.LastDragPoint.x, 0);
}

TEST_F(InputEvents, DebugLinesGoToTheLogFileOrTheWindow) {
  Args first;
  first.Str("to the window");
  ASSERT_EQ(first.Fire(run, ORV_OPTCMD_EVENT_DEBUG_LINE), ORV_OPTCMD_DONE);
  EXPECT_TRUE(run.command().debug_window().open());
  const std::filesystem::path log = std::filesystem::temp_directory_path() / "optcmd_debug_line_test.html";
  std::ofstream(log) << "kept";
  run.command().DebugOutputMode = 1;
  run.command().DebugLogPath = log;
  Args line;
  line.Str("点 1");
  ASSERT_EQ(line.Fire(run, ORV_OPTCMD_EVENT_DEBUG_LINE), ORV_OPTCMD_DONE);
  std::ostringstream text;
  text << std::ifstream(log, std::ios::binary).rdbuf();
  EXPECT_EQ(text.str(), "kept<br>\x93\x5F 1\r\n") << "CP932, appended";
  std::filesystem::remove(log);
  run.command().DebugLogPath = "/no/such/folder/debuglog.html";
  EXPECT_EQ(line.Fire(run, ORV_OPTCMD_EVENT_DEBUG_LINE), ORV_OPTCMD_DONE) << "a log that cannot be opened loses the line";
}

TEST_F(InputEvents, TheViewsDrafterTurnsAndConstrainsPoints) {
  command::testing::FakeView& view = run.h().view();
  view.drafter = true;
  view.drafter_angle = 90;
  view.projection = 3;
  Args on;
  on.I2(-1);
  on.Fire(run, ORV_OPTCMD_EVENT_IS_DRAFTER_ON);
  EXPECT_EQ(on.i2(0), 1);
  Args angle;
  angle.R8(-1);
  angle.Fire(run, ORV_OPTCMD_EVENT_GET_DRAFTER_ANGLE);
  EXPECT_EQ(angle.r8(0), 90);
  Args kind;
  kind.I4(-1);
  kind.Fire(run, ORV_OPTCMD_EVENT_GET_PROJECTION);
  EXPECT_EQ(kind.i4(0), 3);
  Args turned;
  turned.R8(1).R8(0).R8(0).R8(0);
  turned.Fire(run, ORV_OPTCMD_EVENT_ROTATE_TO_VIEW);
  Args back;
  back.R8(turned.r8(2)).R8(turned.r8(3)).R8(0).R8(0);
  back.Fire(run, ORV_OPTCMD_EVENT_ROTATE_TO_WORLD);
  EXPECT_NEAR(back.r8(2), 1, 1e-9) << "there and back";
  EXPECT_NEAR(back.r8(3), 0, 1e-9);
  view.drafter = false;
  Args ortho;
  ortho.R8(0).R8(0).R8(10).R8(2).R8(-1).R8(-1);
  ortho.Fire(run, ORV_OPTCMD_EVENT_CONSTRAIN_ORTHO);
  EXPECT_NEAR(ortho.r8(5), 0, 1e-9) << "made horizontal";
  EXPECT_NEAR(ortho.r8(4), 10, 1e-9);
  run.command().session().view_bound = false;
  Args unbound;
  unbound.R8(-1);
  EXPECT_EQ(unbound.Fire(run, ORV_OPTCMD_EVENT_GET_DRAFTER_ANGLE), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(unbound.r8(0), -1) << "the output keeps the plug-in's value";
}

TEST_F(InputEvents, TheStepsValuesReadBackAsThePointMethodGetsThem) {
  InputRequest& request = run.command().Request;
  request.cursor.x = 31;
  request.text = "12";
  Args result;
  for (int i = 0; i < 4; ++i) result.I4(-1);
  for (int i = 0; i < 8; ++i) result.R8(-1);
  for (int i = 0; i < 4; ++i) result.I4(-1);
  result.Str("old");
  ASSERT_EQ(result.Fire(run, ORV_OPTCMD_EVENT_GET_STEP_RESULT), ORV_OPTCMD_DONE);
  EXPECT_EQ(result.i4(0), 31);
  EXPECT_EQ(result.str(16), "12") << "the typed text";
  Args values;
  for (int i = 0; i < 14; ++i) values.R8(-1);
  ASSERT_EQ(values.Fire(run, ORV_OPTCMD_EVENT_GET_STEP_COORDINATES), ORV_OPTCMD_DONE);
  EXPECT_EQ(values.r8(13), 0) << "value 22 is 0";
}

TEST_F(InputEvents, BusyCursorsGoDownWithTheRun) {
  int shown = 0;
  platform::SetWaitCursorHandler([&shown](bool on) { shown += on ? 1 : -1; });
  for (const std::int16_t value : {1, 1, 0, 1}) {
    Args busy;
    busy.I2(value);
    ASSERT_EQ(busy.Fire(run, ORV_OPTCMD_EVENT_BUSY_CURSOR), ORV_OPTCMD_DONE);
  }
  EXPECT_GT(shown, 0);
  EXPECT_EQ(run.command().WaitCursors.size(), 2u);
  run.command().End();
  EXPECT_EQ(shown, 0) << "no busy cursor outlives the run";
  platform::SetWaitCursorHandler({});
}

}  // namespace
}  // namespace command::optcmd
