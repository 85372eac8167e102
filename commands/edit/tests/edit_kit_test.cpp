/*
 * Checks the numeric and record helpers of the editing commands: angle and side tests, arc end
 * points, clean-up of polyline runs, stable sorts, pick cycling and work buffers. Each test calls
 * its helper directly on plain numbers or hand-built records, so no document or running command is
 * involved. The arc helpers answer in arrays of three, with the ends at indices 0 and 1 and the
 * middle at 2.
 */
#include "commands/edit/edit_kit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/clip_crossings.h"

namespace commands::edit {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

TEST(EditKitTest, AnglesEqualByDirection) {
  struct Case {
    double a, b;
    int equal;
  } cases[] = {
      {0, 360, 1},           {359.9999999, 0.0000001, 1}, {10, 190, 0},
      {-90, 270, 1},         {45, 45.00001, 0},           {720, 0, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(AnglesEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
}

// With the line running from (0, 0) to (10, 0), left is positive y. Points on its extension, such
// as (-3, 0) and (20, 0), give 0 as well.
TEST(EditKitTest, IsLeftOfLineStrictly) {
  struct Case {
    double x3, y3;
    int left;
  } cases[] = {
      {5, 1, 1}, {5, -1, 0}, {5, 0, 0}, {-3, 0, 0}, {20, 0, 0}, {-5, 0.5, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsLeftOfLine(0, 0, 10, 0, c.x3, c.y3), c.left) << c.x3 << "," << c.y3;
  // Collinear in any order.
  EXPECT_EQ(IsLeftOfLine(10, 0, 0, 0, 5, 0), 0);
}

// The limit is a distance of about 0.001, compared as squares: 0.0011 squared is 1.21e-6, just
// over 1e-6. Setting the squared distance against a plain 0.001 would move the limit out to about
// 0.032.
TEST(EditKitTest, PointAwayFromEndsUsesSquaredTolerance) {
  EXPECT_EQ(PointAwayFromEnds(0, 0, 10, 0, 0.0009, 0), 0);
  EXPECT_EQ(PointAwayFromEnds(0, 0, 10, 0, 10, 0.0009), 0);
  EXPECT_EQ(PointAwayFromEnds(0, 0, 10, 0, 0.0011, 0), 1);
  EXPECT_EQ(PointAwayFromEnds(0, 0, 0.0022, 0, 0.0011, 0), 1);
}

TEST(EditKitTest, IsParallel3DByAngle) {
  // The second direction is (-2, -4, -6), which is -2 times (1, 2, 3).
  EXPECT_EQ(IsParallel3DByAngle(0, 0, 0, 1, 2, 3, 5, 5, 5, 3, 1, -1), 1);  // opposite
  EXPECT_EQ(IsParallel3DByAngle(0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0), 0);   // z and x
  EXPECT_EQ(IsParallel3DByAngle(0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0), 1);
}

// From 270 counter-clockwise to 90 the arc passes through 0, so its middle is (10, 0). Averaging
// the two angles as they stand would give 180, on the wrong side.
TEST(EditKitTest, ArcMiddleLiesOnTheCounterClockwiseArc) {
  double xs[3], ys[3];
  CalcArcStartEndMid(0, 0, 10, 270, 90, xs, ys);
  EXPECT_NEAR(xs[2], 10, 1e-9);
  EXPECT_NEAR(ys[2], 0, 1e-9);
  EXPECT_NEAR(ys[0], -10, 1e-9);
  EXPECT_NEAR(ys[1], 10, 1e-9);
}


// The caller must supply two consecutive records. The centre is not set after Clear, so the
// expected points are measured from the origin.
void MakeArc(PrimitiveRecord* a, int type, double start, double end, bool clockwise) {
  a[0].Clear();
  a[1].Clear();
  a[0].set_type(static_cast<std::uint8_t>(type));
  a[0].set_nrec(2);
  a[0].set_flag(clockwise ? geometry::kFlagReversed : 0);
  Set(a, circle::r, 10.0);
  Set(a, circle::sdeg, start);
  Set(a, circle::edeg, end);
}

TEST(EditKitTest, ArcSegmentEndsByPieceAndSide) {
  PrimitiveRecord a[2];
  double xs[3], ys[3];
  // 350 to 10: the end counts as 370, the middle is at 0.
  MakeArc(a, geometry::OBJ_ARC, 350, 10, false);
  // The last two arguments are the side and the piece: piece 0 is the whole arc, 1 and 2 are its
  // halves.
  CalcArcSegmentEnds(a, xs, ys, 0, 0);
  EXPECT_NEAR(xs[2], 10, 1e-9);
  EXPECT_NEAR(ys[2], 0, 1e-9);
  // First half of a counter-clockwise arc 0..90 ends at 45.
  MakeArc(a, geometry::OBJ_ARC, 0, 90, false);
  CalcArcSegmentEnds(a, xs, ys, 0, 1);
  EXPECT_NEAR(xs[0], 10, 1e-9);
  EXPECT_NEAR(xs[1], 10 * std::cos(M_PI / 4), 1e-9);
  // Side 1 puts the end touching the vertex (the start) at index 1.
  CalcArcSegmentEnds(a, xs, ys, 1, 0);
  EXPECT_NEAR(xs[1], 10, 1e-9);
  EXPECT_NEAR(ys[0], 10, 1e-9);
  // Clockwise: the first half in the direction of travel is 45..90.
  MakeArc(a, geometry::OBJ_ARC, 0, 90, true);
  CalcArcSegmentEnds(a, xs, ys, 0, 1);
  EXPECT_NEAR(ys[1], 10, 1e-9);
  EXPECT_NEAR(xs[0], 10 * std::cos(M_PI / 4), 1e-9);
  // A circle's second half runs from 360 back to 180 after the swap.
  MakeArc(a, geometry::OBJ_CIRCLE, 0, 360, false);
  CalcArcSegmentEnds(a, xs, ys, 0, 2);
  EXPECT_NEAR(xs[0], 10, 1e-9);
  EXPECT_NEAR(xs[1], -10, 1e-9);
}

void Line(PrimitiveRecord* r, double x1, double y1, double x2, double y2) {
  r->Clear();
  r->set_type(geometry::OBJ_LINE);
  r->set_flag(geometry::kFlagMember);
  Set(r, line::x1, x1);
  Set(r, line::y1, y1);
  Set(r, line::x2, x2);
  Set(r, line::y2, y2);
}

// The run holds a head, three lines and an arc of two records, six in all. One line survives, so
// the count drops to 2 and the record after it must read as the end mark.
TEST(EditKitTest, RemoveDegenerateSegmentsCompactsTheRun) {
  PrimitiveRecord run[8] = {};
  run[0].set_type(geometry::OBJ_POLYLINE);
  run[0].set_nrec(6);
  Line(&run[1], 0, 0, 0, 0);            // degenerate
  Line(&run[2], 0, 0, 10, 0);
  MakeArc(&run[3], geometry::OBJ_ARC, 30, 30.0000001, false);  // degenerate arc
  Line(&run[5], 10, 0, 10, 1e-7);       // degenerate
  RemoveDegenerateSegments(run);
  EXPECT_EQ(run[0].nrec(), 2);
  EXPECT_EQ(run[1].type(), geometry::OBJ_LINE);
  EXPECT_EQ(Get(&run[1], line::x2), 10.0);
  EXPECT_EQ(run[2].type(), geometry::EMARK);

  // Every segment degenerate: the run reads as empty.
  PrimitiveRecord empty[4] = {};
  empty[0].set_type(geometry::OBJ_POLYLINE);
  empty[0].set_nrec(3);
  Line(&empty[1], 1, 1, 1, 1);
  Line(&empty[2], 2, 2, 2, 2);
  RemoveDegenerateSegments(empty);
  EXPECT_EQ(empty[0].type(), geometry::EMARK);
  EXPECT_EQ(empty[0].nrec(), 0);

  // A record count past the run's room is cut to what is there.
  PrimitiveRecord lone[3] = {};
  lone[0].set_type(geometry::OBJ_3DPOLY);
  lone[0].set_nrec(2);
  lone[1].set_type(geometry::OBJ_3DLINE);
  // The ends differ in z alone, so the segment survives only if its length is measured in three
  // dimensions.
  Set(&lone[1], geometry::fields::line3d::z2, 5.0);
  RemoveDegenerate3DSegments(lone);
  EXPECT_EQ(lone[0].nrec(), 2);
  EXPECT_EQ(lone[2].type(), geometry::EMARK);
}

TEST(EditKitTest, SortsKeepEqualKeysInOrder) {
  std::vector<double> values{2, 2, 1};
  std::vector<int> items{10, 20, 30};
  SortByValue(values, items);
  EXPECT_EQ(items, (std::vector<int>{30, 10, 20}));
  EXPECT_EQ(values, (std::vector<double>{1, 2, 2}));

  // The third array holds the keys; the points move along with it.
  double xs[3] = {1, 2, 3}, ys[3] = {0, 0, 0}, pos[3] = {2, 2, 1};
  SortIntersections(3, xs, ys, pos);
  EXPECT_EQ(xs[0], 3);
  EXPECT_EQ(xs[1], 1);
  EXPECT_EQ(xs[2], 2);
}

// Distances 0.5 and 0.5 + 1e-8 count as a tie, so repeated picks alternate between 4 and 9, while
// the candidate at 3.0 is never offered.
TEST(EditKitTest, PickCyclingTakesTheNextOfEquallyNearCandidates) {
  PickCycler cycler;
  const std::vector<PickCycler::Candidate> overlapping{{4, 0.5}, {9, 0.5 + 1e-8}, {2, 3.0}};
  EXPECT_EQ(cycler.Choose(overlapping), 4);
  EXPECT_EQ(cycler.Choose(overlapping), 9);
  EXPECT_EQ(cycler.Choose(overlapping), 4);
  cycler.Reset();
  EXPECT_EQ(cycler.Choose(overlapping), 4);
  // Another place starts again at the nearest.
  EXPECT_EQ(cycler.Choose({{7, 1.0}}), 7);
  EXPECT_EQ(cycler.Choose({}), -1);
}

TEST(EditKitTest, WorkBuffers) {
  geometry::RecordBuffer buffer;
  ASSERT_TRUE(AllocRecordBuffer(&buffer, 5));
  EXPECT_EQ(buffer.capacity(), 5);
  EXPECT_EQ(buffer[4].type(), 0);
  FreeWorkBuffer(&buffer);
  EXPECT_EQ(buffer.capacity(), 0);
  FreeWorkBuffer(&buffer);  // nothing held: nothing happens
  EXPECT_FALSE(AllocRecordBuffer(&buffer, 0));
}

}  // namespace
}  // namespace commands::edit
