// Arcs and circles made of straight sides: side counts by plan, the vertex
// walks, the turning direction that follows the pointer, and the value
// checks made before a figure is built.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/polygonal_figures.h"
#include "geometry/angles.h"

namespace commands::draw {
namespace {

// Checks the maths behind arcs and circles drawn as straight sides, with no command or drawing
// involved. A plan (angle, side count or side length) is first turned into a number of sides and a
// side angle, and the builders then walk that angle around a centre to produce segments. An arc
// also needs a turning direction: it comes from a tracker that is started and fed pointer
// positions before the build, or from the third point of a three-point arc. The option checks are
// stricter than the maths: an arc angle of 0 counts as 360 in the side count, yet is refused as an
// option.
constexpr double kTol = 1e-6;

void ExpectPoint(Point2d p, double x, double y, double tolerance = kTol) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
}

// Angle of p as seen from the centre, in degrees, so a test can check where a vertex lies without
// fixing its distance. A vertex just below the positive x axis is expected at 350, not at -10.
double Direction(Point2d centre, Point2d p) {
  return geometry::CalcAngleDeg(p.x - centre.x, p.y - centre.y);
}

// Sets only the kind of plan and the one value that kind reads; the other fields keep their
// defaults. Tests that need more, such as circumscribe, set it on the result.
PolygonalPlan ByAngle(double angle) {
  PolygonalPlan plan;
  plan.plan = PolygonalPlan::kByAngle;
  plan.angle = angle;
  return plan;
}

PolygonalPlan BySideCount(int count) {
  PolygonalPlan plan;
  plan.plan = PolygonalPlan::kBySideCount;
  plan.side_count = count;
  return plan;
}

PolygonalPlan ByLength(double length) {
  PolygonalPlan plan;
  plan.plan = PolygonalPlan::kByLength;
  plan.side_length = length;
  return plan;
}

// By angle and by length, an arc's count is that of a full turn and does not depend on the sweep:
// 30 degrees gives 360 / 30 = 12 although the arc covers only 90. By side count the sweep itself
// is divided, so 4 sides on 90 degrees are 22.5 each. A length becomes an angle through its chord:
// 10 on radius 10 is 2 * asin(10 / 20) = 60 degrees, hence 6 sides.
TEST(PolygonalSideCount, PlansOfArcsAndCircles) {
  const struct {
    const char* name;
    PolygonalPlan plan;
    double radius, sweep;
    bool circle;
    int count;
    // Angle of one full side, not an average. A circle by angle 70 has 360 / 70 = 5.14, rounded up
    // to 6 sides, and still reports 70; the last side takes the remainder.
    double side_angle;
  } cases[] = {
      {"arc by angle 30", ByAngle(30), 10, 90, false, 12, 30},
      {"arc angle 0 counts as 360", ByAngle(0), 10, 90, false, 1, 360},
      {"arc by length of a 60 degree chord", ByLength(10), 10, 90, false, 6, 60},
      {"arc side as long as the diameter", ByLength(20), 10, 90, false, 2, 180},
      {"arc side longer than the diameter", ByLength(25), 10, 90, false, 1, 360},
      {"arc by length without radius", ByLength(10), 0, 90, false, 0, 0},
      {"arc by count 4 on 90", BySideCount(4), 10, 90, false, 4, 22.5},
      {"arc count 0 counts as 1", BySideCount(0), 10, 90, false, 1, 90},
      {"circle by count 6", BySideCount(6), 10, 0, true, 6, 60},
      {"circle count 0 means 360", BySideCount(0), 10, 0, true, 360, 1},
      {"circle by angle 70", ByAngle(70), 10, 0, true, 6, 70},
      {"circle by length without radius", ByLength(10), 0, 0, true, 3, 120},
      {"negative angle gives nothing", ByAngle(-5), 10, 90, false, 0, 0},
  };
  for (const auto& c : cases) {
    // The sweep goes only to the arc function, which is why the circle rows leave it at 0.
    const SideCount sides =
        c.circle ? CircleSideCount(c.plan, c.radius) : ArcSideCount(c.plan, c.radius, c.sweep);
    EXPECT_EQ(sides.count, c.count) << c.name;
    EXPECT_NEAR(sides.side_angle, c.side_angle, 1e-9) << c.name;
  }
}

// The quotient has to be tested against the limit before it becomes an integer: 360 / 1e-300 is a
// valid double but far outside the range of int, and converting it would be undefined. 0.03 is the
// mild case, with 12000 sides.
TEST(PolygonalSideCount, TinyAnglesAreTooManyWithoutOverflow) {
  for (double angle : {0.03, 1e-6, 1e-300}) {
    EXPECT_TRUE(ArcSideCount(ByAngle(angle), 10, 90).too_many()) << angle;
    EXPECT_TRUE(CircleSideCount(ByAngle(angle), 10).too_many()) << angle;
  }
  // Reaches the limit through a length: the chord is so short against the radius that its angle is
  // almost zero.
  EXPECT_TRUE(CircleSideCount(ByLength(1e-9), 1e6).too_many());
  EXPECT_TRUE(ArcSideCount(BySideCount(20000), 10, 90).too_many());
  // 10000 sides are still allowed, so the limit lies at or above this count and below the 12000 of
  // the 0.03 degree case.
  EXPECT_FALSE(CircleSideCount(BySideCount(10000), 10).too_many());
  // Nothing is built for too many sides.
  EXPECT_TRUE(PolygonSides({0, 0}, 10, CircleSideCount(ByAngle(1e-6), 10), {}).empty());
}

TEST(PolygonalGeometry, ChordsSweepsAndCrossings) {
  EXPECT_NEAR(ChordCentralAngle(10, 10), 60, 1e-9);
  EXPECT_NEAR(ChordCentralAngle(10, 20), 180, 1e-9);
  // No chord is longer than the diameter. The result is 0 rather than the NaN that asin(25 / 20)
  // would give, and the arc side count then treats that 0 as 360, which is the single side in the
  // table above.
  EXPECT_EQ(ChordCentralAngle(10, 25), 0);
  EXPECT_EQ(SweepAngle(30, 90, true), 60);
  // Counter-clockwise from 90 to 30 passes through 0: 30 - 90 = -60, brought into range as 300.
  EXPECT_EQ(SweepAngle(90, 30, true), 300);
  EXPECT_EQ(SweepAngle(30, 90, false), 300);
  // Equal angles are an empty sweep, not a full turn; an arc whose end direction repeats its start
  // direction is refused on this ground.
  EXPECT_EQ(SweepAngle(45, 45, false), 0);
  ExpectPoint(CrossingOfLines({0, 0}, {0, 10}, {-5, 5}, {5, 5}), 0, 5);
  // Parallel lines give the third point.
  ExpectPoint(CrossingOfLines({0, 0}, {10, 0}, {3, 4}, {13, 4}), 3, 4);
}

// Type 0, "Angle" 30, radius 100, centre (0, 0), start direction (10, 0),
// end direction (0, 10) reached by the given pointer path.
PolygonalArc FixedRadiusArcAfter(std::initializer_list<Point2d> path) {
  PolygonalArcInput input;
  input.type = kArcFixedRadius;
  input.first = {0, 0};
  // Gives a direction only. The radius is fixed_radius, so the arc starts at (100, 0), not at this
  // point.
  input.second = {10, 0};
  input.fixed_radius = 100;
  // The tracker has to begin with the same centre and start direction that Follow receives later,
  // and it must see the path in order, since the direction depends on the way the pointer came and
  // not just on where it ended.
  ArcDirectionTracker tracker = ArcDirectionTracker::Begin(input.first, input.second);
  for (Point2d p : path) tracker.Follow(input.first, input.second, p);
  input.third = {0, 10};
  return BuildPolygonalArc(input, ByAngle(30), &tracker);
}

// Both arcs end in the same direction, so only the path tells them apart. Counter-clockwise the
// sweep is 90 degrees, 90 / 30 = 3 sides; clockwise it is 270, 270 / 30 = 9 sides.
TEST(PolygonalArc, TheDirectionFollowsThePointer) {
  const PolygonalArc ccw = FixedRadiusArcAfter({{10, 5}, {5, 10}});
  ASSERT_EQ(ccw.status, PolygonalArc::kOk);
  EXPECT_TRUE(ccw.counter_clockwise);
  ASSERT_EQ(ccw.segments.size(), 3u);
  ExpectPoint(ccw.segments[0].start, 100, 0);
  ExpectPoint(ccw.segments[1].start, 100 * std::cos(M_PI / 6), 50);
  ExpectPoint(ccw.segments.back().end, 0, 100);

  // Starts below the x axis and goes round through 270 and 180 degrees, so the direction is
  // settled as clockwise before the pointer reaches the second quadrant.
  const PolygonalArc cw = FixedRadiusArcAfter({{10, -5}, {0, -10}, {-10, 0}, {-5, 10}});
  ASSERT_EQ(cw.status, PolygonalArc::kOk);
  EXPECT_FALSE(cw.counter_clockwise);
  ASSERT_EQ(cw.segments.size(), 9u);
  ExpectPoint(cw.segments[0].end, 100 * std::cos(M_PI / 6), -50);
  ExpectPoint(cw.segments.back().end, 0, 100);

  // Far from the start direction the direction does not change: coming back
  // over the second quadrant keeps it clockwise.
  const PolygonalArc stays = FixedRadiusArcAfter({{10, -5}, {-10, 0}, {-10, 10}});
  EXPECT_FALSE(stays.counter_clockwise);
}

TEST(PolygonalArc, PlansCircumscribingAndRefusals) {
  PolygonalArcInput quarter;  // type 1: centre (0, 0), start point (10, 0), end towards +y
  quarter.type = kArcRadiusByPoint;
  quarter.first = {0, 0};
  quarter.second = {10, 0};
  // Only the direction counts here too: the radius is the distance to the start point, so the arc
  // ends at (0, 10) and not at (0, 3).
  quarter.third = {0, 3};
  ArcDirectionTracker tracker = ArcDirectionTracker::Begin(quarter.first, quarter.second);
  tracker.Follow(quarter.first, quarter.second, {10, 1});

  // Builds take the tracker by pointer, so each one gets its own copy and cannot influence the
  // next case.
  ArcDirectionTracker by_count = tracker;
  const PolygonalArc four = BuildPolygonalArc(quarter, BySideCount(4), &by_count);
  ASSERT_EQ(four.status, PolygonalArc::kOk);
  ASSERT_EQ(four.segments.size(), 4u);
  EXPECT_NEAR(four.sides.side_angle, 22.5, 1e-9);
  EXPECT_NEAR(Direction(four.centre, four.segments[0].end), 22.5, 1e-9);
  ExpectPoint(four.segments.back().end, 0, 10);

  // With circumscribe the middles of the sides touch the circle and the vertices move outwards to
  // radius / cos(half the side angle): 10 / cos(45) = 14.14. The first vertex stays on the start
  // direction but lies beyond the start point.
  PolygonalPlan touching = ByAngle(90);
  touching.circumscribe = true;
  ArcDirectionTracker outside = tracker;
  const PolygonalArc square = BuildPolygonalArc(quarter, touching, &outside);
  ASSERT_EQ(square.status, PolygonalArc::kOk);
  EXPECT_NEAR(square.vertex_radius, 10 / std::cos(M_PI / 4), 1e-9);
  ExpectPoint(square.segments[0].start, 10 / std::cos(M_PI / 4), 0);

  // The side count alone would answer one side of 360 degrees for a length of 25 on radius 10. The
  // build reports a status of its own, so the caller can tell a side longer than the diameter from
  // an arc with no sides.
  ArcDirectionTracker too_long = tracker;
  EXPECT_EQ(BuildPolygonalArc(quarter, ByLength(25), &too_long).status,
            PolygonalArc::kSideTooLong);
  ArcDirectionTracker tiny = tracker;
  EXPECT_EQ(BuildPolygonalArc(quarter, ByAngle(1e-6), &tiny).status,
            PolygonalArc::kTooManySides);

  PolygonalArcInput bad = quarter;
  bad.third = {5, 0};  // the start direction again
  EXPECT_EQ(BuildPolygonalArc(bad, ByAngle(30), nullptr).status, PolygonalArc::kNoArc);
  bad.third = {NAN, 1};
  EXPECT_EQ(BuildPolygonalArc(bad, ByAngle(30), nullptr).status, PolygonalArc::kNoArc);
}

// The first two points are the ends and the third is passed on the way. That point decides the
// direction, so no tracker is given.
TEST(PolygonalArc, ThreePoints) {
  PolygonalArcInput input;
  input.type = kArcThreePoints;
  input.first = {10, 0};
  input.second = {-10, 0};
  input.third = {0, 10};
  const PolygonalArc upper = BuildPolygonalArc(input, ByAngle(45), nullptr);
  ASSERT_EQ(upper.status, PolygonalArc::kOk);
  EXPECT_TRUE(upper.counter_clockwise);
  ASSERT_EQ(upper.segments.size(), 4u);
  ExpectPoint(upper.segments[0].start, 10, 0);
  ExpectPoint(upper.segments[1].start, 10 * std::cos(M_PI / 4), 10 * std::sin(M_PI / 4));
  ExpectPoint(upper.segments.back().end, -10, 0);

  // Same ends, but now passing below: the half circle runs clockwise and its first side goes down
  // from (10, 0).
  input.third = {0, -10};
  const PolygonalArc lower = BuildPolygonalArc(input, ByAngle(45), nullptr);
  EXPECT_FALSE(lower.counter_clockwise);
  EXPECT_LT(lower.segments[0].end.y, 0);

  // An arc shorter than one side, and a single side, draw nothing.
  EXPECT_EQ(BuildPolygonalArc(input, ByAngle(200), nullptr).status, PolygonalArc::kNoSides);
  EXPECT_EQ(BuildPolygonalArc(input, BySideCount(1), nullptr).status, PolygonalArc::kNoSides);

  input.third = {0, 0};  // on the line through the first two
  EXPECT_EQ(BuildPolygonalArc(input, ByAngle(45), nullptr).status, PolygonalArc::kNoArc);
}

TEST(PolygonalCircle, PolygonsSqueezedAndTurned) {
  const std::vector<Segment2d> hexagon =
      PolygonSides({0, 0}, 10, CircleSideCount(BySideCount(6), 10), {});
  ASSERT_EQ(hexagon.size(), 6u);
  ExpectPoint(hexagon[0].start, 10, 0);
  ExpectPoint(hexagon[0].end, 5, 10 * std::sin(M_PI / 3));
  ExpectPoint(hexagon.back().end, 10, 0);

  // Vertices lie at 0, 70, 140, 210, 280 and 350 degrees. The sixth side covers only the last 10
  // degrees and ends on the first vertex, so the polygon is closed.
  const std::vector<Segment2d> by70 =
      PolygonSides({0, 0}, 10, CircleSideCount(ByAngle(70), 10), {});
  ASSERT_EQ(by70.size(), 6u);
  EXPECT_NEAR(Direction({0, 0}, by70.back().start), 350, 1e-9);
  ExpectPoint(by70.back().end, 10, 0);

  PolygonShape squeezed;
  squeezed.vertical_ratio = 0.5;
  ExpectPoint(PolygonVertex({1, 2}, 10, 90, squeezed), 1, 7);
  ExpectPoint(PolygonVertex({1, 2}, 10, 0, squeezed), 11, 2);
  // The squeeze is applied before the rotation. The vertex at 90 degrees is (0, 10), squeezed to
  // (0, 5), turned to (-5, 0) and moved by the centre to (-4, 2). Rotating first would leave it at
  // (-9, 2).
  squeezed.rotation = 90;  // the squeeze becomes horizontal
  ExpectPoint(PolygonVertex({1, 2}, 10, 90, squeezed), -4, 2);
  ExpectPoint(PolygonVertex({1, 2}, 10, 0, squeezed), 1, 12);
}

TEST(PolygonalCircle, CirclesOfPoints) {
  Point2d centre;
  double radius = 0;
  // Type 1 takes a centre and a point on the circle, a 3-4-5 triangle here, and needs no third
  // point. Type 2 takes three points on the circle, so points in one line fail, just as coinciding
  // points do for type 1.
  ASSERT_TRUE(PolygonalCircleOfPoints(1, {1, 1}, {4, 5}, {}, &centre, &radius));
  ExpectPoint(centre, 1, 1);
  EXPECT_DOUBLE_EQ(radius, 5);
  ASSERT_TRUE(PolygonalCircleOfPoints(2, {10, 0}, {0, 10}, {-10, 0}, &centre, &radius));
  ExpectPoint(centre, 0, 0);
  EXPECT_NEAR(radius, 10, kTol);
  EXPECT_FALSE(PolygonalCircleOfPoints(1, {1, 1}, {1, 1}, {}, &centre, &radius));
  EXPECT_FALSE(PolygonalCircleOfPoints(2, {0, 0}, {1, 1}, {2, 2}, &centre, &radius));
}

// An expected message of 0 means the values are accepted; otherwise it is the number of the
// message to show. NaN needs its own row because every ordered comparison with it is false, so a
// plain range test could let it pass.
TEST(PolygonalValueChecks, ArcAndCircleOptions) {
  const struct {
    const char* name;
    bool circle;
    int type;
    double radius;
    PolygonalPlan plan;
    // Read only for circles: the ratio matters when the squeeze is switched on, and a ratio of 0
    // is accepted while it is off.
    bool squeeze;
    double ratio;
    int message;
  } cases[] = {
      {"arc angle 30", false, 0, 10, ByAngle(30), false, 1, 0},
      {"arc angle 360", false, 0, 10, ByAngle(360), false, 1, 43108},
      {"arc angle 0", false, 0, 10, ByAngle(0), false, 1, 43108},
      {"arc angle tiny", false, 0, 10, ByAngle(0.01), false, 1, 43113},
      {"arc angle NaN", false, 0, 10, ByAngle(NAN), false, 1, 43108},
      {"arc length 0", false, 1, 10, ByLength(0), false, 1, 43109},
      {"arc side count 1", false, 0, 10, BySideCount(1), false, 1, 43110},
      {"arc side count 20000", false, 0, 10, BySideCount(20000), false, 1, 43113},
      {"arc radius 0", false, 0, 0, ByAngle(30), false, 1, 43111},
      {"arc radius 10 length 20", false, 0, 10, ByLength(20), false, 1, 43112},
      {"arc type 1 skips the radius", false, 1, 0, ByLength(20), false, 1, 0},
      {"circle angle 90", true, 0, 10, ByAngle(90), false, 1, 0},
      {"circle angle 180", true, 0, 10, ByAngle(180), false, 1, 43089},
      {"circle angle 0.03", true, 0, 10, ByAngle(0.03), false, 1, 43095},
      {"circle length negative", true, 0, 10, ByLength(-1), false, 1, 43090},
      {"circle side count 2", true, 0, 10, BySideCount(2), false, 1, 43091},
      {"circle side count 20000", true, 0, 10, BySideCount(20000), false, 1, 43095},
      {"circle radius negative", true, 0, -3, ByAngle(30), false, 1, 43092},
      {"circle radius 10 length 25", true, 0, 10, ByLength(25), false, 1, 43093},
      {"circle tiny chord", true, 0, 1e6, ByLength(1e-3), false, 1, 43095},
      {"circle ratio 0 ticked", true, 0, 10, ByAngle(30), true, 0, 43094},
      {"circle ratio 0 not ticked", true, 0, 10, ByAngle(30), false, 0, 0},
  };
  for (const auto& c : cases) {
    const int message =
        c.circle ? CheckPolygonalCircleValues(c.type, c.radius, c.plan, c.squeeze, c.ratio)
                 : CheckPolygonalArcValues(c.type, c.radius, c.plan);
    EXPECT_EQ(message, c.message) << c.name;
  }
}

}  // namespace
}  // namespace commands::draw
