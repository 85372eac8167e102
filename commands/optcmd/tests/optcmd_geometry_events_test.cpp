// The geometry events: they run without a drawing or view, give their
// results in the output arguments and leave their inputs as passed.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/optcmd/testing/event_args.h"
#include "commands/optcmd/testing/optcmd_harness.h"

namespace command::optcmd {
namespace {

using testing::Args;

class GeometryEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Register(0, OPTCMD_SAMPLE_130));
    ASSERT_TRUE(run.Run(0));
    // Nothing bound: the geometry still answers.
    run.command().session().document_bound = false;
    run.command().session().view_bound = false;
  }
  testing::OptionCommandHarness run;
};

TEST_F(GeometryEvents, AnglesKeepTheirInput) {
  Args normalize;
  normalize.R8(-30).R8(0);
  ASSERT_EQ(normalize.Fire(run, ORV_OPTCMD_EVENT_NORMALIZE_ANGLE), ORV_OPTCMD_DONE);
  EXPECT_EQ(normalize.r8(1), 330);
  EXPECT_EQ(normalize.r8(0), -30) << "the input keeps its value";
  Args deg;
  deg.R8(0).R8(-1).R8(0);
  deg.Fire(run, ORV_OPTCMD_EVENT_ANGLE_DEG);
  EXPECT_EQ(deg.r8(2), 270);
  Args rad;
  rad.R8(-1).R8(0).R8(0);
  rad.Fire(run, ORV_OPTCMD_EVENT_ANGLE_RAD);
  EXPECT_NEAR(rad.r8(2), M_PI, 1e-12);
  Args on;
  on.R8(350).R8(10).R8(5).I2(-1);
  on.Fire(run, ORV_OPTCMD_EVENT_IS_ANGLE_ON_ARC);
  EXPECT_EQ(on.i2(3), 1) << "an arc across 0 degrees";
  Args point;
  point.R8(1).R8(2).R8(10).R8(90).R8(0).R8(0);
  point.Fire(run, ORV_OPTCMD_EVENT_POINT_ON_CIRCLE);
  EXPECT_NEAR(point.r8(4), 1, 1e-12);
  EXPECT_NEAR(point.r8(5), 12, 1e-12);
}

TEST_F(GeometryEvents, LinesCrossOrLeaveTheFirstPoint) {
  struct Case {
    double l[8];
    std::int32_t result;
    double x, y;
  };
  const Case cases[] = {
      {{0, 0, 10, 0, 0, 5, 10, 5}, 0, 0, 0},     // parallel: the first line's first point
      {{3, 4, 13, 4, 0, 9, 10, 9}, 0, 3, 4},
      {{0, 0, 10, 10, 0, 10, 10, 0}, 1, 5, 5},   // within both
      {{0, 0, 1, 1, 0, 10, 10, 0}, -1, 5, 5},    // outside the first
  };
  for (const Case& c : cases) {
    Args a;
    for (double v : c.l) a.R8(v);
    a.R8(-7).R8(-7).I4(9);
    ASSERT_EQ(a.Fire(run, ORV_OPTCMD_EVENT_INTERSECT_LINE_LINE), ORV_OPTCMD_DONE);
    EXPECT_EQ(a.i4(10), c.result) << c.l[0];
    EXPECT_NEAR(a.r8(8), c.x, 1e-12) << c.l[0];
    EXPECT_NEAR(a.r8(9), c.y, 1e-12) << c.l[0];
  }
  Args parallel;
  for (double v : {0, 0, 1, 1, 5, 0, 6, 1}) parallel.R8(v);
  parallel.I2(-1);
  parallel.Fire(run, ORV_OPTCMD_EVENT_IS_PARALLEL);
  EXPECT_EQ(parallel.i2(8), 1);
  Args foot;
  for (double v : {3, 7, 0, 0, 10, 0}) foot.R8(v);
  foot.R8(0).R8(0).I2(-1);
  foot.Fire(run, ORV_OPTCMD_EVENT_PERPENDICULAR_FOOT);
  EXPECT_EQ(foot.i2(8), 1);
  EXPECT_EQ(foot.r8(6), 3);
  EXPECT_EQ(foot.r8(7), 0);
}

TEST_F(GeometryEvents, CirclesAndArcsGiveTheirCrossings) {
  Args circles;
  for (double v : {0, 0, 5, 8, 0, 5}) circles.R8(v);
  circles.R8(0).R8(0).R8(0).R8(0).I4(-1);
  circles.Fire(run, ORV_OPTCMD_EVENT_INTERSECT_CIRCLE_CIRCLE);
  EXPECT_EQ(circles.i4(10), 2);
  EXPECT_NEAR(circles.r8(6), 4, 1e-9);
  Args segment;
  for (double v : {0, 0, 5, -10, 0, 0, 0}) segment.R8(v);
  segment.R8(0).R8(0).R8(0).R8(0).I4(-1);
  segment.Fire(run, ORV_OPTCMD_EVENT_INTERSECT_SEGMENT_CIRCLE);
  EXPECT_EQ(segment.i4(11), 1) << "the segment reaches the circle once";
  Args arc;  // the upper half circle against the x axis, as an infinite line
  for (double v : {0, 0, 5, 0, 180, -1, 0, 1, 0}) arc.R8(v);
  arc.R8(0).R8(0).R8(0).R8(0).I4(-1);
  arc.Fire(run, ORV_OPTCMD_EVENT_INTERSECT_LINE_ARC);
  EXPECT_EQ(arc.i4(13), 2);
  Args arcs;
  for (double v : {0, 0, 5, 0, 90, 8, 0, 5, 90, 270}) arcs.R8(v);
  arcs.R8(0).R8(0).R8(0).R8(0).I4(-1);
  arcs.Fire(run, ORV_OPTCMD_EVENT_INTERSECT_ARC_ARC);
  EXPECT_EQ(arcs.i4(14), 1) << "only the upper crossing lies on both";
  Args code;
  for (double v : {-1, 20, 0, 10, 0, 10}) code.R8(v);
  code.I4(-1);
  code.Fire(run, ORV_OPTCMD_EVENT_OUTCODE);
  EXPECT_EQ(code.i4(6), 1 | 8);
}

}  // namespace
}  // namespace command::optcmd
