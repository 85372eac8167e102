// The plane events generations 2 and 3 serve at their own dispids: the same
// answers from generation 2's dispids as from generation 3's.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <tuple>

#include "app/orvane_app.h"
#include "commands/optcmd/opt_command.h"
#include "commands/optcmd/optcmd_buffer_events.h"
#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"
#include "command/testing/command_harness.h"
#include "document/orvane_doc.h"

namespace command::optcmd {
namespace {

using geometry::PrimitiveRecord;
using testing::Args;
namespace g = geometry;

struct GenerationCase {
  const char* sample;
  std::map<std::string, std::int32_t> dispids;
};

const GenerationCase kGeneration2{OPTCMD_SAMPLE_130,
                                  {{"dot", 420}, {"cross", 422}, {"length", 430}, {"write", 434}, {"read", 435},
                                   {"absent", 436}, {"selected", 437}, {"buffer count", 439}, {"move", 406},
                                   {"scale", 407}, {"scale buffer", 411}, {"first selected", 443},
                                   {"nearest", 373}, {"hit", 376}, {"view", 457},
                                   {"pick", 453}, {"last point", 456}}};
const GenerationCase kGeneration3{OPTCMD_SAMPLE_200,
                                  {{"dot", 389}, {"cross", 390}, {"length", 391}, {"write", 392}, {"read", 393},
                                   {"absent", 394}, {"selected", 395}, {"buffer count", 396}, {"move", 386},
                                   {"scale", 387}, {"scale buffer", 388}, {"first selected", 398},
                                   {"nearest", 382}, {"hit", 383}, {"view", 401},
                                   {"pick", 399}, {"last point", 400}}};

class PlaneEvents : public ::testing::TestWithParam<const GenerationCase*> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, GetParam()->sample));
    ASSERT_TRUE(run.Run(0));
    MakeLineRecord(&doc(), 0, 0, 10, 5, 0, 0, &line);
    MakeCircleRecord(&doc(), 20, 0, 2, 0, 0, circle);
    PrimitiveRecord gone = line;
    gone.set_delundo(1);
    deleted_at = doc().AddPrimitive(1, &gone);
    line_at = doc().AddPrimitive(1, &line);
    circle_at = doc().AddPrimitive(2, circle);
    doc().records()[circle_at].set_flag(doc().records()[circle_at].flag() | g::kFlagSelected);
  }
  std::int32_t Dispid(const char* name) { return GetParam()->dispids.at(name); }
  document::COrvaneDoc& doc() { return run.h().doc(); }
  testing::OptionCommandHarness run;
  PrimitiveRecord line, circle[2];
  int deleted_at = 0, line_at = 0, circle_at = 0;
};

TEST_P(PlaneEvents, VectorArithmeticOfTwoDimensions) {
  struct Case {
    const char* event;
    std::vector<double> in;
    double out;
  };
  for (const Case& c : {Case{"dot", {1, 2, 3, 4}, 11}, Case{"cross", {1, 2, 3, 4}, -2}, Case{"length", {3, 4}, 5},
                        Case{"length", {-3, 0}, 3}}) {
    Args a;
    for (double v : c.in) a.R8(v);
    a.R8(-99);
    ASSERT_EQ(a.Fire(run, Dispid(c.event)), ORV_OPTCMD_DONE) << c.event;
    EXPECT_EQ(a.r8(static_cast<int>(c.in.size())), c.out) << c.event;
  }
}

TEST_P(PlaneEvents, ProfileDoublesGoBackAndForthAndAnAbsentKeyGivesTheDefault) {
  Args write;
  write.Str("OptCmd").Str("Ratio").R8(0.125);
  ASSERT_EQ(write.Fire(run, Dispid("write")), ORV_OPTCMD_DONE);
  Args read;
  read.Str("OptCmd").Str("Ratio").R8(7).R8(0);
  ASSERT_EQ(read.Fire(run, Dispid("read")), ORV_OPTCMD_DONE);
  EXPECT_EQ(read.r8(3), 0.125);
  Args absent;
  absent.Str("OptCmd").Str("NoSuchKey").R8(7).R8(0);
  ASSERT_EQ(absent.Fire(run, Dispid("read")), ORV_OPTCMD_DONE);
  EXPECT_EQ(absent.r8(3), 7);
}

TEST_P(PlaneEvents, RecordStatesAndCountsOfOnePrimitive) {
  struct Case {
    const char* event;
    int index;
    std::int32_t status, answer;
  };
  ASSERT_TRUE(run.command().CommandRecordBuffer.Append(circle, 2));
  for (const Case& c : {Case{"absent", deleted_at, ORV_OPTCMD_DONE, 1}, Case{"absent", line_at, ORV_OPTCMD_DONE, 0},
                        Case{"selected", circle_at, ORV_OPTCMD_DONE, 1}, Case{"selected", line_at, ORV_OPTCMD_DONE, 0},
                        Case{"buffer count", 0, ORV_OPTCMD_DONE, 2},
                        Case{"absent", circle_at + 1, ORV_OPTCMD_REFUSED, -5},
                        Case{"selected", -1, ORV_OPTCMD_REFUSED, -5},
                        Case{"buffer count", 1, ORV_OPTCMD_REFUSED, -5}}) {
    Args a;
    a.I4(c.index).I4(-5);
    EXPECT_EQ(a.Fire(run, Dispid(c.event)), c.status) << c.event << " " << c.index;
    EXPECT_EQ(a.i4(1), c.answer) << c.event << " " << c.index;
  }
}

TEST_P(PlaneEvents, MovingAndScalingRunsOfRecordsStayInsideTheirRecords) {
  Args move;
  move.I4(line_at).I4(1).R8(1).R8(2).R8(0);
  ASSERT_EQ(move.Fire(run, Dispid("move")), ORV_OPTCMD_DONE);
  EXPECT_EQ(doc().records()[line_at].Get<double>(32), 11);
  EXPECT_EQ(doc().records()[line_at].Get<double>(40), 7);
  Args scale;
  scale.I4(line_at).I4(1).R8(0).R8(0).R8(0).R8(2).R8(2).R8(1).I4(0);
  ASSERT_EQ(scale.Fire(run, Dispid("scale")), ORV_OPTCMD_DONE);
  EXPECT_EQ(doc().records()[line_at].Get<double>(32), 22);
  const int used = doc().used_count();
  for (auto [index, count] : {std::pair{-1, 1}, {0, used + 1}, {used, 1}, {1, -1}}) {
    Args outside;
    outside.I4(index).I4(count).R8(1).R8(1).R8(1);
    EXPECT_EQ(outside.Fire(run, Dispid("move")), ORV_OPTCMD_REFUSED) << index << " " << count;
    Args buffer;
    buffer.I4(index).I4(count).R8(0).R8(0).R8(0).R8(2).R8(2).R8(2).I4(0);
    EXPECT_EQ(buffer.Fire(run, Dispid("scale buffer")), ORV_OPTCMD_REFUSED) << index << " " << count;
  }
  EXPECT_EQ(doc().ValidateRecords(0), 0);
}

TEST_P(PlaneEvents, TheFirstSelectedPrimitiveFromAStartUpToAnEnd) {
  struct Case {
    std::int32_t source, start, end, found;
  };
  for (const Case& c : {Case{0, 0, 0, 2}, Case{0, 2, 2, 2}, Case{0, 0, 1, -1}, Case{0, 3, 0, -1}, Case{0, -1, 0, -1},
                        Case{1, 0, 0, -1}, Case{7, 0, 0, -1}}) {
    Args a;
    a.I4(c.source).I4(c.start).I4(c.end).I4(99);
    ASSERT_EQ(a.Fire(run, Dispid("first selected")), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i4(3), c.found == 2 ? circle_at : -1) << c.source << " " << c.start << " " << c.end;
  }
}

TEST_P(PlaneEvents, TheViewsFootAndHitTestOnOneDrawingPrimitive) {
  Args nearest;
  nearest.I4(line_at).I4(0).R8(5).R8(0).R8(-1).R8(-1).R8(-1).I2(-1);
  ASSERT_EQ(nearest.Fire(run, Dispid("nearest")), ORV_OPTCMD_DONE);
  EXPECT_EQ(nearest.i2(7), 1);
  EXPECT_NEAR(nearest.r8(4), 4, 1e-9);
  EXPECT_NEAR(nearest.r8(5), 2, 1e-9);
  Args hit;
  hit.I4(line_at).R8(4).R8(2).R8(-1).I4(0).I4(0).I4(-5).I4(-5);
  ASSERT_EQ(hit.Fire(run, Dispid("hit")), ORV_OPTCMD_DONE);
  EXPECT_EQ(hit.i4(7), 1);
  EXPECT_NEAR(hit.r8(3), 0, 1e-9);
  // A negative member and an index inside a primitive are refused.
  for (auto [index, member] : {std::pair{line_at, -1}, {circle_at + 1, 0}}) {
    Args refused;
    refused.I4(index).I4(member).R8(5).R8(0).R8(-1).R8(-1).R8(-1).I2(-1);
    EXPECT_EQ(refused.Fire(run, Dispid("nearest")), ORV_OPTCMD_REFUSED);
    EXPECT_EQ(refused.i2(7), -1);
  }
}

TEST_P(PlaneEvents, ViewOperationsGiveTheFrameTheMenusZoomAndPanCommands) {
  std::vector<int>& posted = run.h().frame().posted_ids;
  posted.clear();
  for (std::int32_t code : {31001, 31002, 31003, 31004, 31005, 31006, 31000, 31007, 5006, -1}) {
    Args a;
    a.I4(code);
    EXPECT_EQ(a.Fire(run, Dispid("view")), ORV_OPTCMD_DONE) << code;
  }
  EXPECT_EQ(posted, (std::vector<int>{32773, 32959, 32776, 32775, 32777, 32778}));
}

// One not read, Start, X, Y, A-F, the answer: A, B and F reach the search
// as 16 bits, C and E only as 1, D is the plain pick's start index; another
// Start than -1 searches from itself.
TEST_P(PlaneEvents, APickPassesItsFiltersToTheViewsSearchAndAPackageMayAnswerItsMember) {
  command::testing::FakePicks& picks = run.h().view().picks_script;
  picks.nearest[{10, 20}] = {0xFFFFFFFF, {{line_at, 1.0}}};
  picks.nearest[{30, 20}] = {0xFFFFFFFF, {{circle_at, 5.0}}};  // beyond the tolerance of 3
  struct Case {
    std::int32_t start;
    double x;
    std::int32_t a, b, c, d, e, f;
    int found;  // 0 none, 1 the line, 2 the circle
    int state, lock, tolerance, from, edit;
  } cases[] = {
      {-1, 10, 0x10003, 0x20001, 1, 0, 0, 0x10003, 1, 3, 1, 1, 0, 3},
      {-1, 10, 2, 0xFFFF, 2, 0, 1, 1, 1, 2, -1, 0, 0, 1},            // C of 2 is no flag
      {-1, 10, 3, 3, 1, line_at + 1, 0, 3, 0, 3, 3, 1, line_at + 1, 3},  // D starts the plain pick
      {line_at + 1, 10, 3, 3, 1, 0, 0, 3, 0, 3, 3, 1, line_at + 1, 3},   // Start, not D
      {line_at, 10, 3, 3, 1, 99, 1, 3, 1, 3, 3, 1, line_at, 3},
      {-1, 30, 3, 3, 1, 0, 0, 3, 0, 3, 3, 1, 0, 3},  // the tolerance holds
      {-1, 30, 3, 3, 0, 0, 0, 3, 2, 3, 3, 0, 0, 3},
      {-1, 50, 3, 3, 1, 0, 0, 3, 0, 3, 3, 1, 0, 3},  // nothing there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " x " << c.x << " c " << c.c << " d " << c.d);
    picks.filters_asked.clear();
    Args a;
    a.I4(77).I4(c.start).R8(c.x).R8(20).I4(c.a).I4(c.b).I4(c.c).I4(c.d).I4(c.e).I4(c.f).I4(-5);
    ASSERT_EQ(a.Fire(run, Dispid("pick")), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i4(10), c.found == 1 ? line_at : c.found == 2 ? circle_at : -1);
    ASSERT_EQ(picks.filters_asked.size(), 1u);
    const view::pick::PickFilter& asked = picks.filters_asked[0];
    EXPECT_EQ(asked.typeMask, 0xFFFFFFFFu) << "every type";
    EXPECT_EQ(asked.expandMask, 0u) << "compounds whole";
    EXPECT_EQ(asked.stateFilter, c.state);
    EXPECT_EQ(asked.lockFilter, c.lock);
    EXPECT_EQ(asked.checkTolerance, c.tolerance);
    EXPECT_EQ(asked.startIndex, c.from);
    EXPECT_EQ(asked.editFilter, c.edit);
  }

  // A package hit answers the record of the member under the point only in
  // the plain pick with E set.
  doc().records()[line_at].set_type(geometry::OBJ_PACKAGE);
  picks.entities[{10, 20}] = {line_at, circle_at};
  for (auto [start, e, answer] : {std::tuple{-1, 1, circle_at}, {-1, 0, line_at}, {0, 1, line_at}}) {
    Args a;
    a.I4(0).I4(start).R8(10).R8(20).I4(3).I4(3).I4(1).I4(0).I4(e).I4(3).I4(-5);
    ASSERT_EQ(a.Fire(run, Dispid("pick")), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i4(10), answer) << "start " << start << " e " << e;
  }
}

TEST_P(PlaneEvents, APickNeedsTheView) {
  run.command().session().view_bound = false;
  Args a;
  a.I4(0).I4(-1).R8(10).R8(20).I4(3).I4(3).I4(1).I4(0).I4(0).I4(3).I4(-5);
  EXPECT_EQ(a.Fire(run, Dispid("pick")), ORV_OPTCMD_NOTHING_BOUND);
  EXPECT_EQ(a.i4(10), -5);
}

// The points a plug-in asked for (235) stay readable after the input: the
// drawing points, then each pick's client pixel packed into one double.
TEST_P(PlaneEvents, TheLastPointInputIsKeptForThePlugin) {
  Args ask;
  ask.I4(2).I2(1);
  ASSERT_EQ(ask.Fire(run, ORV_OPTCMD_EVENT_REQUEST_POINTS), ORV_OPTCMD_DONE);
  run.h().RunUntilIdle();
  run.h().ClickAt(100, 200);
  run.h().ClickAt(300, 400);
  const std::string log = run.CallLog();
  EXPECT_NE(log.find("invoke 0x60030005 n=13 i4:1 i4:100 i4:800 i4:300 i4:600 i4:0 i4:0 r8:100 r8:200 r8:300 r8:400"),
            std::string::npos)
      << log;
  Args last;
  for (int i = 0; i < 9; ++i) last.R8(-1);
  ASSERT_EQ(last.Fire(run, Dispid("last point")), ORV_OPTCMD_DONE);
  const double points[] = {100, 200, 300, 400, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(last.r8(i), points[i]) << i;
  const std::int32_t pixels[3][2] = {{100, 800}, {300, 600}, {0, 0}};
  for (int i = 0; i < 3; ++i) {
    const double packed = last.r8(6 + i);
    std::int32_t pixel[2];
    std::memcpy(pixel, &packed, sizeof pixel);
    EXPECT_EQ(pixel[0], pixels[i][0]) << "pick " << i;
    EXPECT_EQ(pixel[1], pixels[i][1]) << "pick " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Generations, PlaneEvents, ::testing::Values(&kGeneration2, &kGeneration3));

// Generation 3's point search steps over compounds whole; generation 2's
// tests their records one by one. Both pass over deleted primitives.
TEST(PointSearch, FindsTheFirstLivePrimitiveAtThePointInEachGenerationsWalk) {
  struct Case {
    const char* sample;
    std::int32_t dispid;
    bool enters_compounds;
  };
  for (const Case& c : {Case{OPTCMD_SAMPLE_130, 441, true}, Case{OPTCMD_SAMPLE_200, 397, false},
                        Case{OPTCMD_SAMPLE_300, 397, false}}) {
    SCOPED_TRACE(c.sample);
    testing::OptionCommandHarness run;
    ASSERT_TRUE(run.Register(0, c.sample));
    ASSERT_TRUE(run.Run(0));
    document::COrvaneDoc& doc = run.h().doc();
    PrimitiveRecord line, gone, package[2];
    MakeLineRecord(&doc, 0, 0, 5, 5, 0, 0, &line);
    gone = line;
    gone.set_delundo(1);
    // A package holding one line at (7, 7)-(8, 8).
    package[0] = {};
    package[0].set_type(g::OBJ_PACKAGE);
    package[0].bytes[8] = 2;
    MakeLineRecord(&doc, 7, 7, 8, 8, 0, 0, &package[1]);
    ASSERT_EQ(doc.AddPrimitive(1, &gone), 0);
    const int line_at = doc.AddPrimitive(1, &line);
    const int package_at = doc.AddPrimitive(2, package);
    struct Search {
      std::int32_t use_x, use_y, use_z;
      double x, y;
      std::int32_t start, end, found, which;
    };
    for (const Search& s : {Search{1, 1, 0, 5, 5, 0, 0, line_at, 2}, Search{1, 1, 1, 0, 0, 0, 0, line_at, 1},
                            Search{0, 0, 0, 99, 99, 0, 0, line_at, 1}, Search{0, 1, 0, 0, 5, 0, 0, line_at, 2},
                            Search{1, 1, 0, 5, 5, line_at + 1, 0, -1, 0}, Search{1, 1, 0, 8, 8, 0, line_at, -1, 0},
                            Search{1, 1, 0, 8, 8, 0, 0, c.enters_compounds ? package_at + 1 : -1,
                                   c.enters_compounds ? 2 : 0},
                            Search{1, 1, 0, 5, 5, -1, 0, -1, 0}}) {
      Args a;
      a.I4(0).I4(s.use_x).I4(s.use_y).I4(s.use_z).R8(s.x).R8(s.y).R8(0).I4(7).I4(s.start).I4(s.end).I4(99);
      ASSERT_EQ(a.Fire(run, c.dispid), ORV_OPTCMD_DONE);
      EXPECT_EQ(a.i4(10), s.found) << s.x << "," << s.y << " from " << s.start;
      EXPECT_EQ(a.i4(7), s.which) << s.x << "," << s.y << " from " << s.start;
    }
  }
}

// The command's registration keeps the interface version the plug-in
// gives; generation 2's form also answers whether its kind fits the
// display's 2D/3D state.
TEST(Registration, TheInterfaceVersionIsKeptAndTheKindIsHeldToTheDisplay) {
  testing::OptionCommandHarness gen3;
  ASSERT_TRUE(gen3.Register(0, OPTCMD_SAMPLE_200));
  ASSERT_TRUE(gen3.Run(0));
  Args version;
  version.I4(7).I4(0);
  ASSERT_EQ(version.Fire(gen3, 384), ORV_OPTCMD_DONE);
  EXPECT_EQ(version.i4(1), 1);
  EXPECT_EQ(gen3.h().app().option_commands[0].nVelOptCmdVer, 7);

  testing::OptionCommandHarness run;
  ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_130));
  ASSERT_TRUE(run.Run(0));
  AppSettings& settings = run.h().app().settings;
  struct Case {
    int use_3d, mode_3d;
    std::int32_t kind, fits;
  };
  for (const Case& c : {Case{0, 0, 3, 0}, Case{1, 0, 3, 0}, Case{1, 1, 3, 1}, Case{2, 0, 3, 1}, Case{3, 0, 0, 0},
                        Case{1, 1, 2, 0}, Case{1, 0, 0, 1}, Case{0, 0, 2, 1}, Case{3, 1, 1, 1}, Case{0, 0, 1, 1}}) {
    settings.nUse3d = c.use_3d;
    settings.Mode3D = c.mode_3d;
    Args kind;
    kind.I4(c.kind).I4(-1);
    ASSERT_EQ(kind.Fire(run, 394), ORV_OPTCMD_DONE);
    EXPECT_EQ(kind.i4(1), c.fits) << "nUse3d " << c.use_3d << " 3D Mode " << c.mode_3d << " kind " << c.kind;
    EXPECT_EQ(run.h().app().option_commands[0].nVelOptCmdVer, c.kind);
  }
}

}  // namespace
}  // namespace command::optcmd
