// The services a running option command gets from the program: the input
// step's values, the rubber band and drag image, the record stores drawn
// under and over the drawing, the Debug Print window, and teardown asked
// for while a plug-in call is on the stack.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/testing/sample_library.h"
#include "command/record_drawing.h"
#include "command/testing/command_harness.h"

namespace command::optcmd {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

PrimitiveRecord Line(double x1, double y1, double x2, double y2, int color = 1) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_attr(1);
  r.set_color(static_cast<std::uint8_t>(color));
  r.set_ltype(1);
  r.set_nrec(1);
  Set(&r, f::line::x1, x1);
  Set(&r, f::line::y1, y1);
  Set(&r, f::line::x2, x2);
  Set(&r, f::line::y2, y2);
  return r;
}

// A view that draws records in their own colours: it keeps what it drew.
class DrawingView : public testing::FakeView, public OwnColourRecordDrawing {
 public:
  using FakeView::FakeView;
  void DrawRecordsInOwnColours(void*, const PrimitiveRecord* records, int count) override {
    drawn.push_back({records[0].color(), count});
  }
  std::vector<std::pair<int, int>> drawn;  // colour, records
};

class OptCommandServices : public ::testing::Test {
 protected:
  bool Run(const char* sample_path, const char* prog_id) {
    sample = std::make_unique<Sample>(sample_path);
    if (!sample->loaded()) return false;
    command.ProgId = prog_id;
    command.Path = sample_path;
    return command.Start(&view, &h.doc(), 0) == kStarted;
  }
  // Fills the step's values with numbers that tell where they came from.
  void FillRequest() {
    InputRequest& r = command.Request;
    r.cursor = {1, 2};
    r.prev_cursor = {3, 4};
    r.view_point = {101, 102};
    r.prev_view_point = {103, 104};
    r.drafter_point = {5, 6, 7};
    r.prev_drafter_point = {8, 9, 10};
    r.world = {11, 12, 13};
    r.prev_world = {14, 15, 16};
    r.anchor2d = {17, 18};
    r.anchor3d = {19, 20, 21};
    r.button = 1;
    r.flags = 4;
    r.prev_flags = 0;
    r.key = 13;
    r.text = "12,34";
  }
  testing::CommandHarness h;
  DrawingView view{&h.doc()};
  std::unique_ptr<Sample> sample;
  COptCommand command;
};

constexpr const char* kPointLine =
    "invoke 0x60030002 n=17 i4:1 i4:2 i4:3 i4:4 r8:11 r8:12 r8:14 r8:15 r8:5 r8:6 r8:8 r8:9 "
    "i4:1 i4:4 i4:0 i4:13 str:12,34\n";

TEST_F(OptCommandServices, PointAndRubberBandCarryTheStepsValuesPerGeneration) {
  const struct {
    const char* path;
    const char* prog_id;
    const char* rubber_band;
  } cases[] = {
      {OPTCMD_SAMPLE_120, "Orvane.SampleVelOptCmd120",
       "invoke 0x60030003 n=17 i4:1 i4:2 i4:3 i4:4 r8:11 r8:12 r8:14 r8:15 r8:5 r8:6 r8:8 r8:9 "
       "i4:1 i4:4 i4:0 i4:13 str:12,34\n"},
      {OPTCMD_SAMPLE_200, "Orvane.SampleVelOptCmd200",
       "invoke 0x60030003 n=17 i4:1 i4:2 i4:3 i4:4 r8:11 r8:12 r8:14 r8:15 r8:5 r8:6 r8:8 r8:9 "
       "i4:1 i4:4 i4:0 i4:13 str:12,34\n"},
      {OPTCMD_SAMPLE_130, "Orvane.SampleVelOptCmd130",
       "invoke 0x60030018 n=31 i4:1 i4:2 i4:3 i4:4 r8:101 r8:102 r8:103 r8:104 r8:5 r8:6 r8:7 r8:8 r8:9 "
       "r8:10 r8:11 r8:12 r8:13 r8:14 r8:15 r8:16 r8:17 r8:18 r8:19 r8:20 r8:21 r8:0 "
       "i4:1 i4:4 i4:0 i4:13 str:12,34\n"},
      {OPTCMD_SAMPLE_300, "Orvane.SampleVelOptCmd300",
       "invoke 0x60030018 n=31 i4:1 i4:2 i4:3 i4:4 r8:101 r8:102 r8:103 r8:104 r8:5 r8:6 r8:7 r8:8 r8:9 "
       "r8:10 r8:11 r8:12 r8:13 r8:14 r8:15 r8:16 r8:17 r8:18 r8:19 r8:20 r8:21 r8:0 "
       "i4:1 i4:4 i4:0 i4:13 str:12,34\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prog_id);
    ASSERT_TRUE(Run(c.path, c.prog_id)) << command.session().why();
    command.DragImageOn = 0;
    FillRequest();
    command.UpdateRubberBand();
    command.OnPoint(&view);
    command.OnSelectionDone(2, &view);
    command.OnInputDone(1, &view);
    command.Resume(&view, &h.doc(), 5);
    command.End();
    EXPECT_EQ(sample->log(), std::string("create\ninvoke 0x60030000 n=0\n") + c.rubber_band + kPointLine +
                                 "invoke 0x60030001 n=2 i2:2 i4:0\n"
                                 "invoke 0x60030005 n=13 i4:1 i4:0 i4:0 i4:0 i4:0 i4:0 i4:0 "
                                 "r8:0 r8:0 r8:0 r8:0 r8:0 r8:0\n"
                                 "invoke 0x60030017 n=1 i4:5\ndestroy\n");
    sample.reset();
  }
}

TEST_F(OptCommandServices, TheDragImageFollowsTheStepAndACtrlClickTurnsIt) {
  ASSERT_TRUE(Run(OPTCMD_SAMPLE_120, "Orvane.SampleVelOptCmd120"));
  h.app().settings.CtrlRAngle = 90;
  const PrimitiveRecord line = Line(0, 0, 10, 0);
  ASSERT_TRUE(command.RubberBandBuffer.Append(&line, 1));
  command.Request.world = {100, 50, 0};
  command.UpdateRubberBand();
  const PrimitiveRecord* moved = command.RubberBandBuffer.data();
  EXPECT_EQ(command.Request.rubber_records, moved);
  EXPECT_EQ(command.Request.rubber_count, 1);
  EXPECT_DOUBLE_EQ(Get(moved, f::line::x1), 100);
  EXPECT_DOUBLE_EQ(Get(moved, f::line::x2), 110);

  // Ctrl + left click: a quarter turn about the point, no answer to the step.
  const std::size_t logged = sample->log().size();
  command.Request.flags = 8;
  command.Request.button = 1;
  command.Request.cursor = {100, 950};  // the harness view shows (100, 50) there
  command.OnPoint(&view);
  EXPECT_EQ(sample->log().size(), logged) << "the plug-in got the turning click";
  EXPECT_NEAR(Get(moved, f::line::x2), 100, 1e-9);
  EXPECT_NEAR(Get(moved, f::line::y2), 60, 1e-9);
  // Right: a quarter turn back.
  command.Request.button = 2;
  command.OnPoint(&view);
  EXPECT_NEAR(Get(moved, f::line::x2), 110, 1e-9);
  EXPECT_NEAR(Get(moved, f::line::y2), 50, 1e-9);

  // With Ctrl turning off the click answers the step.
  command.CtrlRotates = 0;
  command.OnPoint(&view);
  EXPECT_NE(sample->log().find("invoke 0x60030002"), std::string::npos);
  command.End();
  EXPECT_TRUE(command.RubberBandBuffer.empty()) << "the drag image goes with the run";
  EXPECT_EQ(command.Request.rubber_records, nullptr);
}

TEST_F(OptCommandServices, BanksAreDrawnUnderAndOverOnlyInTheCommandsDrawing) {
  ASSERT_TRUE(Run(OPTCMD_SAMPLE_300, "Orvane.SampleVelOptCmd300"));
  const PrimitiveRecord under[] = {Line(0, 0, 1, 1, 3), Line(1, 1, 2, 2, 4)};
  const PrimitiveRecord over = Line(5, 5, 6, 6, 7);
  ASSERT_TRUE(command.CommandRecordBanks[0].Append(under, 2));
  ASSERT_TRUE(command.CommandRecordBanks[999].Append(&over, 1));

  command.DrawUnder(nullptr, &view);
  command.DrawOver(nullptr, &view);
  EXPECT_TRUE(view.drawn.empty()) << "no bank is named at first";

  command.UnderBank = 0;
  command.OverBank = 999;
  command.DrawUnder(nullptr, &view);
  command.DrawOver(nullptr, &view);
  EXPECT_EQ(view.drawn, (std::vector<std::pair<int, int>>{{3, 1}, {4, 1}, {7, 1}}));

  // Another drawing's view draws nothing of this command's banks.
  DrawingView other(&h.other_doc());
  command.DrawOver(nullptr, &other);
  EXPECT_TRUE(other.drawn.empty());
  for (const int bank : {-1, 1000, -7}) {
    command.OverBank = bank;
    view.drawn.clear();
    command.DrawOver(nullptr, &view);
    EXPECT_TRUE(view.drawn.empty()) << bank;
  }

  // The banks and strings outlive the run; the record buffer and points do not.
  ASSERT_TRUE(command.CommandRecordBuffer.Append(&over, 1));
  ASSERT_EQ(command.PointList.Append({{1, 2, 3, 0, 0, 0}}), 0);
  ASSERT_EQ(command.StringList.Append("名前"), 0);
  command.End();
  EXPECT_EQ(command.CommandRecordBanks[0].count(), 2);
  EXPECT_EQ(command.StringList.count(), 1);
  EXPECT_TRUE(command.CommandRecordBuffer.empty());
  EXPECT_EQ(command.PointList.count(), 0);
}

TEST(RecordStores, GrowInStepsKeepTheEndMarkerAndFailWithoutChange) {
  RecordStore store;
  const PrimitiveRecord line = Line(0, 0, 1, 1);
  ASSERT_TRUE(store.Append(&line, 1));
  EXPECT_EQ(store.capacity(), kStoreGrowthStep) << "appends grow by a whole step";
  EXPECT_EQ(store.data()[1].type(), 255) << "end marker behind the last record";
  for (int i = 1; i < kStoreGrowthStep; ++i) ASSERT_TRUE(store.Append(&line, 1));
  EXPECT_EQ(store.capacity(), kStoreGrowthStep);

  // The next append needs memory; it is refused and nothing changes.
  const PrimitiveRecord* before = store.data();
  RecordStore::FailNextGrowth();
  EXPECT_FALSE(store.Append(&line, 1));
  EXPECT_EQ(store.count(), kStoreGrowthStep);
  EXPECT_EQ(store.data(), before);
  EXPECT_EQ(store.data()[kStoreGrowthStep].type(), 255);
  EXPECT_FALSE(store.Grow(-1));
  EXPECT_FALSE(store.Append(nullptr, 3));

  // A swap exchanges the records without copying them.
  RecordStore other;
  store.Swap(other);
  EXPECT_EQ(other.data(), before);
  EXPECT_TRUE(store.empty());

  CommandPointList points;
  RecordStore::FailNextGrowth();
  EXPECT_EQ(points.Append({}), -1);
  EXPECT_EQ(points.count(), 0);
  EXPECT_EQ(points.Append({}), 0);
  EXPECT_GE(points.capacity(), kStoreGrowthStep);

  // Strings are cut to 259 bytes of the program's code page, never inside
  // a double-byte character.
  CommandStringList strings;
  std::string long_text;
  for (int i = 0; i < 200; ++i) long_text += "あ";
  ASSERT_EQ(strings.Append(long_text), 0);
  EXPECT_EQ(strings.at(0).size(), 129u * 3) << "129 characters of two bytes";
}

TEST_F(OptCommandServices, TheDebugPrintWindowLivesForOneRun) {
  ASSERT_TRUE(Run(OPTCMD_SAMPLE_120, "Orvane.SampleVelOptCmd120"));
  EXPECT_FALSE(command.debug_window().open());
  command.AddDebugLine("first");
  command.AddDebugLine("second");
  EXPECT_TRUE(command.debug_window().open());
  EXPECT_EQ(command.debug_window().lines(), (std::vector<std::string>{"first", "second"}));
  command.End();
  EXPECT_FALSE(command.debug_window().open());
  ASSERT_TRUE(Run(OPTCMD_SAMPLE_120, "Orvane.SampleVelOptCmd120"));
  command.AddDebugLine("next run");
  EXPECT_EQ(command.debug_window().lines(), (std::vector<std::string>{"next run"}));
  command.End();
}

// Teardown asked for inside a plug-in call (by an event the plug-in fires)
// waits until the call has returned; the plug-in is told to exit first.
TEST_F(OptCommandServices, EndingOrReplacingInsideAPluginCallWaitsForItToReturn) {
  const struct {
    const char* name;
    std::function<void(COptCommand&)> act;
  } cases[] = {
      // The application ends or replaces the command: the exit call, then End.
      {"exit then end", [](COptCommand& c) { c.ExitControls(); c.End(); }},
      // The command's view is closed: End alone.
      {"view closed", [](COptCommand& c) { c.End(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Run(OPTCMD_SAMPLE_300, "Orvane.SampleVelOptCmd300"));
    sample->Script(ORV_OPTCMD_LBUTTON_DOWN, 9977);  // any event: the program acts while it arrives
    sample->Script(ORV_OPTCMD_LBUTTON_DOWN, ORV_OPTCMD_EVENT_END_RUN);
    int depth_seen = -1;
    bool acted = false;
    command.session().on_event = [&](std::int32_t) {
      if (acted) return;
      acted = true;
      depth_seen = command.session().call_depth();
      c.act(command);
      EXPECT_TRUE(command.session().running()) << "torn down under the plug-in's call";
    };
    command.OnLButtonDown(1, 2, 3);
    command.session().on_event = nullptr;
    EXPECT_EQ(depth_seen, 1);
    EXPECT_FALSE(command.session().running());
    EXPECT_EQ(command.mode(), 0);
    const std::string log = sample->log();
    // Later events inside the call get "nothing bound"; the exit call (if
    // asked) comes after the call returned and before the teardown.
    const std::string tail = std::string("fire 9977 -> 1\nfire 1 -> 4\n") +
                             (c.name == std::string("view closed") ? "" : "invoke 0x60030006 n=0\n") + "destroy\n";
    EXPECT_NE(log.find(tail), std::string::npos) << log;
    sample.reset();
  }
}

}  // namespace
}  // namespace command::optcmd
