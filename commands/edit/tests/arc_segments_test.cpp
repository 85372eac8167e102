// The division rules of C2LINE and the arc geometry of C2ARC, as tables.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/arc_segments.h"
#include "commands/edit/line_to_arc.h"

namespace commands::edit {
namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;

// Builds the records of a circle or arc: the head, the CMARK record that continues it, and an end
// marker. nrec is 2 because the marker does not count as part of the primitive. The default angles
// 0 to 360 go with a whole circle; arcs pass their own.
std::vector<PrimitiveRecord> Curve(int type, double cx, double cy, double r, double s = 0,
                                   double e = 360) {
  std::vector<PrimitiveRecord> rec(3);
  rec[0].set_type(static_cast<std::uint8_t>(type));
  rec[0].set_nrec(2);
  rec[1].set_type(geometry::CMARK);
  Set(rec.data(), circle::x, cx);
  Set(rec.data(), circle::y, cy);
  Set(rec.data(), circle::r, r);
  Set(rec.data(), circle::sdeg, s);
  Set(rec.data(), circle::edeg, e);
  rec[2] = geometry::EndMarkerRecord();
  return rec;
}

// Uses the same three-record layout as Curve, with the two semi-axes and the rotation in place of
// the radius.
std::vector<PrimitiveRecord> Ellipse(double a, double b, double rotation, int type = geometry::OBJ_ELLIPSE,
                                     double s = 0, double e = 360) {
  std::vector<PrimitiveRecord> rec(3);
  rec[0].set_type(static_cast<std::uint8_t>(type));
  rec[0].set_nrec(2);
  rec[1].set_type(geometry::CMARK);
  Set(rec.data(), ellipse::xr, a);
  Set(rec.data(), ellipse::yr, b);
  Set(rec.data(), ellipse::rotate, rotation);
  Set(rec.data(), ellipse::sdeg, s);
  Set(rec.data(), ellipse::edeg, e);
  rec[2] = geometry::EndMarkerRecord();
  return rec;
}

// The value goes into the angle, the length and the side count at once, so the tables need one
// number per row and the type picks the field that counts: 0 divides by angle, 1 by chord length,
// 2 by number of sides. The side count is cut to a whole number, which does no harm for the other
// two types.
SegmentDivision By(int type, double value) {
  SegmentDivision d;
  d.type = type;
  d.angle = value;
  d.length = value;
  d.sides = static_cast<int>(value);
  return d;
}

// SegmentCount has to run first, because SegmentVertices takes both the count and the step it
// worked out. The count can be handed back so that a test can compare it with the number of
// vertices.
std::vector<Point2d> Vertices(const std::vector<PrimitiveRecord>& figure, const SegmentDivision& d,
                              int* count = nullptr) {
  double step = 0;
  const int n = SegmentCount(figure.data(), d, &step);
  if (count) *count = n;
  return SegmentVertices({figure.data(), 0, true}, n, step, d, nullptr);
}

TEST(SegmentCountTest, CountsAndStepsByMethod) {
  // The angle at the centre under a chord of 5 in a circle of radius 10: 2 asin(5 / 20), about
  // 28.96 degrees. 360 / 28.96 is 12.4, so the "by length 5" row expects 13 segments.
  const double theta = 2 * std::asin(0.25) * 180 / M_PI;
  const struct {
    const char* what;
    std::vector<PrimitiveRecord> figure;
    SegmentDivision division;
    // A division that does not come out even is rounded up: 360 / 25 = 14.4 gives 15 segments.
    int count;
    // In degrees, and not evened out when the count is rounded up: 15 segments keep the step 25
    // and the last one is shorter. When one segment covers everything the step is the whole span,
    // 90 for the arc from 10 to 100. A chord as long as the diameter also counts as one segment
    // with step 360, whereas the angle 180 gives two.
    double step;
  } cases[] = {
      {"circle by 30", Curve(geometry::OBJ_CIRCLE, 0, 0, 10), By(0, 30), 12, 30},
      {"circle by 25", Curve(geometry::OBJ_CIRCLE, 0, 0, 10), By(0, 25), 15, 25},
      {"arc 10-100 by 120: its chord", Curve(geometry::OBJ_ARC, 0, 0, 10, 10, 100), By(0, 120), 1,
       90},
      {"arc 350-20 spans 30", Curve(geometry::OBJ_ARC, 0, 0, 10, 350, 20), By(0, 10), 3, 10},
      {"circle r 10 by length 5", Curve(geometry::OBJ_CIRCLE, 0, 0, 10), By(1, 5), 13, theta},
      {"length of the diameter: one", Curve(geometry::OBJ_CIRCLE, 0, 0, 10), By(1, 20), 1, 360},
      {"arc of 90 by 6 sides", Curve(geometry::OBJ_ARC, 0, 0, 10, 0, 90), By(2, 6), 6, 15},
      {"ellipse by 90", Ellipse(20, 10, 0), By(0, 90), 4, 90},
      {"circle by 180: two", Curve(geometry::OBJ_CIRCLE, 0, 0, 10), By(0, 180), 2, 180},
  };
  for (const auto& c : cases) {
    double step = 0;
    EXPECT_EQ(SegmentCount(c.figure.data(), c.division, &step), c.count) << c.what;
    EXPECT_NEAR(step, c.step, 1e-9) << c.what;
  }
}

// An angle of 1e-6 degree would ask for 3.6e8 segments: every method's
// count above 10,000 is reported as too many, without building anything.
TEST(SegmentCountTest, CountsAboveTheCapAreRefused) {
  const auto full = Curve(geometry::OBJ_CIRCLE, 0, 0, 10);
  double step = 0;
  // The values sit on both sides of the cap or far beyond it: 360 / 0.0359 is about 10,028 and
  // 10001 sides is one too many. Chords of 1e-9 on a circumference of 62.8 would make about 6e10
  // segments, more than a 32-bit int holds, so the comparison with the cap must not depend on a
  // count that has already overflowed.
  for (const SegmentDivision& d : {By(0, 1e-6), By(0, 0.0359), By(2, 10001), By(1, 1e-9)})
    EXPECT_GT(SegmentCount(full.data(), d, &step), kMaxSegments) << d.type;
  // 360 / 0.0361 is 9972.3, rounded up to 9973: just under the cap, so the true count comes back.
  EXPECT_EQ(SegmentCount(full.data(), By(0, 0.0361), &step), 9973);
  // This ellipse is about 97 round, so chords of 1e-6 would need some 97 million steps.
  EXPECT_GT(SegmentCount(Ellipse(20, 10, 0).data(), By(1, 1e-6), &step), kMaxSegments);
}

TEST(SegmentVerticesTest, CircleByAngleEndsExactlyAtItsStart) {
  const auto full = Curve(geometry::OBJ_CIRCLE, 5, 5, 10);
  const std::vector<Point2d> v = Vertices(full, By(0, 25));
  // Fifteen chords have sixteen vertices, the start being repeated at the end.
  ASSERT_EQ(v.size(), 16u);
  // The ends are compared exactly on purpose. Worked out from the sine of a full turn, the last y
  // would miss 5 by a few 1e-15 and the figure would not close on its own first point.
  EXPECT_EQ(v.front().x, 15.0);
  EXPECT_EQ(v.back().x, 15.0);
  EXPECT_EQ(v.back().y, 5.0);
  // A chord over the angle t is 2 r sin(t / 2). Fourteen steps of 25 degrees cover 350, which
  // leaves 10 degrees for the last chord.
  const double chord25 = 2 * 10 * std::sin(12.5 * M_PI / 180);
  const double chord10 = 2 * 10 * std::sin(5 * M_PI / 180);
  for (std::size_t i = 1; i < 15; ++i)
    EXPECT_NEAR(std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y), chord25, 1e-9);
  EXPECT_NEAR(std::hypot(v[15].x - v[14].x, v[15].y - v[14].y), chord10, 1e-9);
}

TEST(SegmentVerticesTest, EllipseByAngleTakesEqualPolarSteps) {
  const std::vector<Point2d> v = Vertices(Ellipse(20, 10, 0), By(0, 90));
  // Steps of 90 degrees land on the ends of the axes, so the expected points can be read off the
  // semi-axes 20 and 10. The fifth is the first again.
  const Point2d expected[] = {{20, 0}, {0, 10}, {-20, 0}, {0, -10}, {20, 0}};
  ASSERT_EQ(v.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(v[i].x, expected[i].x, 1e-9) << i;
    EXPECT_NEAR(v[i].y, expected[i].y, 1e-9) << i;
  }
}

// The walk along a whole ellipse by chord length ends after one round: the
// advance of every step is taken off the remaining span. All chords but
// the last have the given length and none has zero length.
TEST(SegmentVerticesTest, EllipseByLengthWalkEndsAfterOneRound) {
  const struct {
    double a, b, rotation, length;
  } cases[] = {{20, 10, 0, 5}, {20, 10, 30, 3}, {10, 20, 0, 7}, {30, 5, 45, 2}};
  for (const auto& c : cases) {
    const auto figure = Ellipse(c.a, c.b, c.rotation);
    int count = 0;
    const std::vector<Point2d> v = Vertices(figure, By(1, c.length), &count);
    // The bounds catch a walk that stops at once or runs on past its start. The most finely
    // divided case, semi-axes 30 and 5 by length 2, is about 124 round and needs some 63 chords,
    // well under 200.
    ASSERT_GT(count, 2) << c.a;
    ASSERT_LT(count, 200) << c.a;
    ASSERT_EQ(static_cast<int>(v.size()), count + 1);
    for (std::size_t i = 1; i < v.size(); ++i) {
      const double d = std::hypot(v[i].x - v[i - 1].x, v[i].y - v[i - 1].y);
      // The last chord takes what is left of the round, so it may be shorter than the given length
      // but not longer.
      if (i + 1 < v.size())
        EXPECT_NEAR(d, c.length, 1e-6) << i;
      else
        EXPECT_LE(d, c.length + 1e-6);
    }
    EXPECT_NEAR(v.back().x, v.front().x, 1e-9);
    std::vector<PrimitiveRecord> out;
    const int written = AppendSegments({figure.data(), 0, true}, v, By(1, c.length), &out);
    // AppendSegments leaves out chords of zero length, so equal numbers show that the walk
    // produced none.
    EXPECT_EQ(written, count);
    EXPECT_EQ(static_cast<int>(out.size()), written);
    for (const PrimitiveRecord& r : out)
      EXPECT_FALSE(Get(&r, line::x1) == Get(&r, line::x2) && Get(&r, line::y1) == Get(&r, line::y2));
  }
}

TEST(SegmentVerticesTest, ZeroLengthChordsAreNotWritten) {
  const auto figure = Curve(geometry::OBJ_ARC, 0, 0, 10, 0, 90);
  // The second and third vertex coincide: of the three chords the middle one has no length, and
  // two lines are expected.
  const std::vector<Point2d> v = {{10, 0}, {5, 5}, {5, 5}, {0, 10}};
  std::vector<PrimitiveRecord> out;
  EXPECT_EQ(AppendSegments({figure.data(), 0, true}, v, By(0, 30), &out), 2);
  ASSERT_EQ(out.size(), 2u);
  // The second line written is the chord after the gap, from (5, 5) to (0, 10), so the path stays
  // connected although a chord was dropped.
  EXPECT_EQ(Get(&out[1], line::x1), 5.0);
  EXPECT_EQ(Get(&out[1], line::y2), 10.0);
}

TEST(EllipseTangentTest, CounterClockwiseTangent) {
  const struct {
    // The angle is in degrees, and the tangent at the bottom must come out as 0, not 360. In the
    // last row the ellipse is turned by 90, so (0, 20) is the end of its long axis and the tangent
    // there is 90 + 90 = 180.
    double a, b, rotation, x, y, angle;
  } cases[] = {{20, 10, 0, 20, 0, 90},  {20, 10, 0, 0, 10, 180}, {20, 10, 0, -20, 0, 270},
               {20, 10, 0, 0, -10, 0},  {10, 10, 0, 0, 10, 180},  {20, 10, 90, 0, 20, 180}};
  for (const auto& c : cases)
    EXPECT_NEAR(CalcEllipseTangentAngle(0, 0, c.a, c.b, c.rotation, c.x, c.y), c.angle, 1e-9)
        << c.x << "," << c.y;
}

// A polyline: a line from (0, 0) to (10, 0), then an arc member with the
// direction bit (stored from 90 to 270 about (10, 5), run from 270 to 90
// through (5, 5)), then a line on to (0, 20).
std::vector<PrimitiveRecord> PolylineWithReversedArc() {
  std::vector<PrimitiveRecord> p(6);
  p[0].set_type(geometry::OBJ_POLYLINE);
  // Counts the head, the first line, the two records of the arc and the last line. The end marker
  // at index 5 is left out.
  p[0].set_nrec(5);
  p[1].set_type(geometry::OBJ_LINE);
  p[1].set_nrec(1);
  p[1].set_flag(geometry::kFlagMember);
  Set(&p[1], line::x2, 10.0);
  p[2].set_type(geometry::OBJ_ARC);
  p[2].set_nrec(2);
  p[2].set_flag(geometry::kFlagMember | geometry::kFlagReversed);
  p[3].set_type(geometry::CMARK);
  Set(&p[2], circle::x, 10.0);
  Set(&p[2], circle::y, 5.0);
  Set(&p[2], circle::r, 5.0);
  // The angles are stored counter-clockwise whichever way the path runs. With the direction bit
  // the member is entered at 270 degrees, which is (10, 0), and left at 90, which is (10, 10), so
  // it meets both neighbours.
  Set(&p[2], circle::sdeg, 90.0);
  Set(&p[2], circle::edeg, 270.0);
  p[4].set_type(geometry::OBJ_LINE);
  p[4].set_nrec(1);
  p[4].set_flag(geometry::kFlagMember);
  Set(&p[4], line::x1, 10.0);
  Set(&p[4], line::y1, 10.0);
  Set(&p[4], line::y2, 20.0);
  p[5] = geometry::EndMarkerRecord();
  return p;
}

TEST(SegmentVerticesTest, ReversedArcMemberRunsInThePolylinesDirection) {
  const auto p = PolylineWithReversedArc();
  double step = 0;
  const int n = SegmentCount(&p[2], By(0, 60), &step);
  ASSERT_EQ(n, 3);
  // Takes the head of the run and the member's index, unlike SegmentCount above, which gets the
  // member itself.
  const std::vector<Point2d> v = SegmentVertices({p.data(), 2, true}, n, step, By(0, 60), nullptr);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v.front().x, 10.0);  // exactly the line's end
  EXPECT_EQ(v.front().y, 0.0);
  // The first step goes back from 270 to 210 degrees: x = 10 + 5 cos 210, about 5.67. Run the
  // stored way round, the arc would enter from the wrong end.
  EXPECT_NEAR(v[1].x, 10 - 5 * std::sin(60 * M_PI / 180), 1e-9);
  EXPECT_EQ(v.back().x, 10.0);  // exactly the next line's start
  EXPECT_EQ(v.back().y, 10.0);
  std::vector<PrimitiveRecord> out;
  AppendSegments({p.data(), 2, true}, v, By(0, 60), &out);
  for (const PrimitiveRecord& r : out) {
    EXPECT_EQ(r.type(), geometry::OBJ_LINE);
    EXPECT_EQ(r.flag(), geometry::kFlagMember);  // the direction bit is cleared
  }
}

TEST(PolylineHeadTest, WholeCurvesCloseAndKeepTheirFill) {
  auto full = Curve(geometry::OBJ_CIRCLE, 1, 2, 10);
  Set(full.data(), circle::fillcolor, 7);
  Set(full.data(), circle::fillrgb, 0x123456u);
  Set(full.data(), circle::h, 3.5);
  full[0].set_linkno(9);
  const PrimitiveRecord head = MakePolylineHead(full.data(), 12);
  namespace poly = geometry::fields::polyline;
  EXPECT_EQ(head.type(), geometry::OBJ_POLYLINE);
  // Twelve segments and the head itself. The argument is the number of segments, not of records.
  EXPECT_EQ(head.nrec(), 13);
  // The link number 9 of the circle is not carried over to the new head.
  EXPECT_EQ(head.linkno(), 0);
  EXPECT_EQ(Get(&head, poly::polyflag), poly::kClosed);
  EXPECT_EQ(Get(&head, poly::fillcolor), 7);
  EXPECT_EQ(Get(&head, poly::fillrgb), 0x123456u);
  EXPECT_EQ(Get(&head, poly::h), 3.5);
  // An arc has two separate ends, so its polyline stays open, and with no fill set on the arc the
  // fill colour stays 0.
  const PrimitiveRecord open = MakePolylineHead(Curve(geometry::OBJ_ARC, 0, 0, 5, 0, 90).data(), 3);
  EXPECT_EQ(Get(&open, poly::polyflag), 0);
  EXPECT_EQ(Get(&open, poly::fillcolor), 0);
}

// ----- C2ARC

BendEnds Ends(double x1, double y1, double x2, double y2) {
  std::vector<PrimitiveRecord> r(1);
  r[0].set_type(geometry::OBJ_LINE);
  Set(r.data(), line::x1, x1);
  Set(r.data(), line::y1, y1);
  Set(r.data(), line::x2, x2);
  Set(r.data(), line::y2, y2);
  // Goes through GetSegmentEnds instead of filling BendEnds by hand, so the bend tests also cover
  // how the ends of a line are read.
  return GetSegmentEnds(r.data());
}

std::vector<PrimitiveRecord> LineCopy(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  // The copy has room for one record more than the source, because an arc takes two records where
  // a line takes one. ComputeArc can then change the type in place.
  return MakeBendCopy(&r, 1, 0);
}

TEST(BendTest, ArcsByRadiusAndByPoint) {
  const struct {
    const char* what;
    // In order: whether a radius is given, the radius, the factor it is multiplied by, and whether
    // the longer arc is wanted. Empty options bend the line through the point; 0.13 with the
    // factor 100 is a radius of 13.
    BendOptions options;
    Point2d point;
    int type;           // of the result
    // With radius 13 and half a chord of 5 the centre lies sqrt(169 - 25) = 12 from the chord. For
    // a cursor above, the shorter arc has its centre below at (5, -12) and its top at y = 1; the
    // longer one has its centre at (5, 12) and reaches y = 25.
    double cx, cy, r;   // of an arc
    Point2d through;    // a point the arc passes
  } cases[] = {
      {"through the point", {}, {5, 5}, geometry::OBJ_ARC, 5, 0, 5, {5, 5}},
      {"through a point below", {}, {5, -5}, geometry::OBJ_ARC, 5, 0, 5, {5, -5}},
      {"radius below half the chord: the chord", {true, 4, 1, false}, {5, 5}, geometry::OBJ_LINE},
      {"half the chord: a half circle on the cursor's side", {true, 5, 1, false}, {5, 1},
       geometry::OBJ_ARC, 5, 0, 5, {5, 5}},
      {"larger: the shorter arc on the cursor's side", {true, 13, 1, false}, {5, 1},
       geometry::OBJ_ARC, 5, -12, 13, {5, 1}},
      {"Ctrl: the longer arc on that side", {true, 13, 1, true}, {5, 1}, geometry::OBJ_ARC, 5, 12,
       13, {5, 25}},
      {"entered length times the factor", {true, 0.13, 100, false}, {5, -1}, geometry::OBJ_ARC, 5,
       12, 13, {5, -1}},
  };
  for (const auto& c : cases) {
    // A fresh copy for every row, since ComputeArc rewrites the records it is given.
    std::vector<PrimitiveRecord> work = LineCopy(0, 0, 10, 0);
    ComputeArc(work.data(), 0, Ends(0, 0, 10, 0), c.point, c.options, true, nullptr);
    ASSERT_EQ(work[0].type(), c.type) << c.what;
    // A radius of 4 cannot span a chord of 10, which needs at least 5, so the record stays a line
    // with a single record.
    if (c.type == geometry::OBJ_LINE) {
      EXPECT_EQ(work[0].nrec(), 1) << c.what;
      EXPECT_EQ(Get(work.data(), line::x2), 10.0) << c.what;
      continue;
    }
    EXPECT_EQ(work[0].nrec(), 2);
    EXPECT_NEAR(Get(work.data(), circle::x), c.cx, 1e-9) << c.what;
    EXPECT_NEAR(Get(work.data(), circle::y), c.cy, 1e-9) << c.what;
    EXPECT_NEAR(Get(work.data(), circle::r), c.r, 1e-9) << c.what;
    // The counter-clockwise arc from start to end passes the point.
    const double s = Get(work.data(), circle::sdeg), e = Get(work.data(), circle::edeg);
    double a = std::atan2(c.through.y - c.cy, c.through.x - c.cx) * 180 / M_PI;
    // Brings the difference into 0 to under 360, also when it is negative: from 350 to 10 gives
    // -340 and then 20. atan2 answers between -180 and 180, so the angle of a point below the
    // centre needs this before it can be compared.
    auto ccw = [](double from, double to) { return std::fmod(std::fmod(to - from, 360) + 360, 360); };
    EXPECT_LE(ccw(s, a), ccw(s, e) + 1e-9) << c.what;
  }
}

TEST(BendTest, LineMemberBecomesAnArcMemberWithTheDirectionBit) {
  std::vector<PrimitiveRecord> p(3);
  p[0].set_type(geometry::OBJ_POLYLINE);
  p[0].set_nrec(2);
  p[1].set_type(geometry::OBJ_LINE);
  p[1].set_nrec(1);
  p[1].set_flag(geometry::kFlagMember);
  Set(&p[1], line::x2, 10.0);
  for (const auto& [point, left] : {std::pair{Point2d{5, 5}, true}, std::pair{Point2d{5, -5}, false}}) {
    std::vector<PrimitiveRecord> work = MakeBendCopy(p.data(), 2, 1);
    // The head, the line, the spare record that the arc will take, and the end marker.
    ASSERT_EQ(work.size(), 4u);
    EXPECT_EQ(work[0].nrec(), 3);  // the polyline grows by one record
    EXPECT_EQ(work[3].type(), geometry::EMARK);
    ComputeArc(work.data(), 1, GetSegmentEnds(&p[1]), point, {}, true, nullptr);
    EXPECT_EQ(work[1].type(), geometry::OBJ_ARC);
    EXPECT_EQ(work[2].type(), geometry::CMARK);
    // Bent upwards, the path from (0, 0) to (10, 0) runs clockwise, against the stored direction,
    // and needs the bit. Bent downwards it runs counter-clockwise and does not.
    EXPECT_EQ((work[1].flag() & geometry::kFlagReversed) != 0, left);
    // Bending it back from the end where the run enters it.
    const BendEnds again = GetSegmentEnds(&work[1]);
    // For the upper arc the stored start angle lies at (10, 0). GetSegmentEnds has to heed the
    // direction bit to give (0, 0) as the first end.
    EXPECT_NEAR(again.p1.x, 0, 1e-9);
    EXPECT_NEAR(again.p2.x, 10, 1e-9);
  }
}

TEST(BendTest, PlacingPointsThatGiveNoArc) {
  const BendEnds e = Ends(0, 0, 10, 0);
  EXPECT_FALSE(IsValidArcPoint(geometry::OBJ_LINE, e, {0, 0}, false));
  EXPECT_FALSE(IsValidArcPoint(geometry::OBJ_LINE, e, {10, 0}, false));
  // A point on the chord, or on its extension as in the next check, is collinear with both ends,
  // and no circle passes through three such points.
  EXPECT_FALSE(IsValidArcPoint(geometry::OBJ_LINE, e, {5, 0}, false));
  EXPECT_FALSE(IsValidArcPoint(geometry::OBJ_LINE, e, {20, 0}, false));
  EXPECT_TRUE(IsValidArcPoint(geometry::OBJ_ARC, e, {5, 0}, false));  // straightens the arc
  EXPECT_TRUE(IsValidArcPoint(geometry::OBJ_LINE, e, {5, 3}, false));
  // With the last argument true, even the start point itself is accepted.
  EXPECT_TRUE(IsValidArcPoint(geometry::OBJ_LINE, e, {0, 0}, true));
  // An arc placed on its chord becomes the chord.
  std::vector<PrimitiveRecord> arc = Curve(geometry::OBJ_ARC, 5, 0, 5, 0, 180);
  // The ends are read before the call, because ComputeArc overwrites the arc record they come
  // from.
  const BendEnds ae = GetSegmentEnds(arc.data());
  ComputeArc(arc.data(), 0, ae, {5, 0}, {}, true, nullptr);
  EXPECT_EQ(arc[0].type(), geometry::OBJ_LINE);
  EXPECT_EQ(arc[0].nrec(), 1);
}

}  // namespace
}  // namespace commands::edit
