/*
 * Tests parallel offsetting from the bottom up: pairs of copies on both sides of a line, arc or
 * circle, then the choice of side from a point, then single elements, and finally whole chains.
 * OffsetChain rewrites the records in place and returns the new record count, or -1 when it
 * refuses. The point passed in only selects the side, while the distance sets how far the elements
 * move. Expected joints are crossings of the moved lines and circles, worked out by hand.
 */
#include "geometry/chain_offset.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/angles.h"
#include "geometry/tests/chain_fixtures.h"

namespace geometry {
namespace {

using namespace testing;

constexpr double kEps = 1e-9;

// The first copy lies to the right of the direction from start to end and the second to the left.
// For a line along +x and distance 1 that is y = -1 and y = 1.
TEST(OffsetPairs, LinesMoveAlongTheirNormal) {
  PrimitiveRecord pair[2];
  MakeOffsetLinePair(0, 0, 10, 0, 1, pair);
  ExpectLine(pair[0], 0, -1, 10, -1, "right copy");
  ExpectLine(pair[1], 0, 1, 10, 1, "left copy");
  EXPECT_EQ(pair[0].nrec(), 1);
  EXPECT_EQ(pair[0].color(), 0);

  PrimitiveRecord line = Line(0, 0, 0, 4);
  line.set_color(6);
  Set(&line, fields::line::h, 2.5);
  // This form copies the other fields of the source record, so its colour and h must appear in the
  // result.
  MakeOffsetLinePairFromRecord(line, 2, pair);
  ExpectLine(pair[0], 2, 0, 2, 4, "right of a line going up");
  ExpectLine(pair[1], -2, 0, -2, 4, "left of a line going up");
  EXPECT_EQ(pair[1].color(), 6);
  EXPECT_EQ(Get(&pair[1], fields::line::h), 2.5);

  std::uint32_t words[16] = {};
  words[0] = 0x00030100u | 2;  // type 2, flag 1, attribute word 3
  words[1] = 0x00000005u;      // colour 5
  MakeOffsetLinePairWithAttributes(0, 0, 3, 0, 1, pair, words);
  EXPECT_EQ(pair[0].flag(), 1);
  EXPECT_EQ(pair[0].attr(), 3);
  EXPECT_EQ(pair[0].color(), 5);
  // No other word of the image is set, so this count comes from the function and not from the
  // input.
  EXPECT_EQ(pair[0].nrec(), 1);
  ExpectLine(pair[0], 0, -1, 3, -1, "record image copy");

  // A line of zero length has no direction and so no normal; it must come back unmoved rather than
  // as NaN.
  MakeOffsetLinePair(1, 1, 1, 1, 5, pair);
  ExpectLine(pair[0], 1, 1, 1, 1, "a point stays");

  double lx, ly, rx, ry;
  CalcPerpendicularPointsAtEnd(0, 0, 10, 0, 2, &lx, &ly, &rx, &ry);
  EXPECT_NEAR(lx, 10, kEps);
  EXPECT_NEAR(ly, 2, kEps);
  EXPECT_NEAR(rx, 10, kEps);
  EXPECT_NEAR(ry, -2, kEps);
}

TEST(OffsetPairs, ArcsAndCirclesChangeTheirRadius) {
  Records arc;
  AddArc(&arc, 1, 2, 3, 10, 80);
  PrimitiveRecord pair[4];
  // Each arc takes two records, so the second copy begins at index 2. To the right of a
  // counterclockwise arc is outward: radius 3 becomes 4, and the left copy becomes 2.
  MakeOffsetArcPair(arc.data(), 1, pair);
  EXPECT_EQ(Radius(&pair[0]), 4);
  EXPECT_EQ(Radius(&pair[2]), 2);
  EXPECT_EQ(Sdeg(&pair[2]), 10);
  EXPECT_EQ(pair[3].type(), CMARK);

  // Reversed means running clockwise, which puts the centre on the right, so the two radii change
  // places.
  arc[0].set_flag(kFlagReversed);
  MakeOffsetArcPair(arc.data(), 1, pair);
  EXPECT_EQ(Radius(&pair[0]), 2);
  EXPECT_EQ(Radius(&pair[2]), 4);
  EXPECT_EQ(pair[2].flag(), kFlagReversed);

  Records circle;
  AddCircle(&circle, 0, 0, 3);
  MakeOffsetCirclePair(circle.data(), 1, pair);
  EXPECT_EQ(Radius(&pair[0]), 4);
  EXPECT_EQ(Radius(&pair[2]), 2);
}

TEST(OffsetPairs, ShortenAndPointAlong) {
  struct Case {
    double x1, y1, x2, y2, d;
    double ex1, ey1, ex2, ey2;
  };
  const Case cases[] = {
      {0, 0, 10, 0, 5, 5, 0, 5, 0},      // half the length: both at the midpoint
      {0, 0, 0, 4, -1, 0, -1, 0, 5},     // a negative distance lengthens
      {2, 2, 2, 2, 1, 2, 2, 2, 2},       // a point stays
  };
  for (const Case& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    // The distance is taken off each end, not shared between them, so a line of length 10
    // shortened by 5 collapses to its midpoint.
    ShortenSegment(&x1, &y1, &x2, &y2, c.d);
    EXPECT_NEAR(x1, c.ex1, kEps);
    EXPECT_NEAR(y1, c.ey1, kEps);
    EXPECT_NEAR(x2, c.ex2, kEps);
    EXPECT_NEAR(y2, c.ey2, kEps);
  }
  double x, y;
  // The last argument is a length from the start, not a fraction, and may run past the end: the
  // line is 5 long, so 10 gives twice (3, 4).
  CalcPointAlongLine(0, 0, 3, 4, &x, &y, 10);
  EXPECT_NEAR(x, 6, kEps);
  EXPECT_NEAR(y, 8, kEps);
  CalcPointAlongLine(1, 2, 1, 2, &x, &y, 10);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 2);
}

TEST(OffsetSides, SideCodes) {
  // The numbers beside the lines below are record indexes. Circle and arc take two records and the
  // polyline a head and one line, so the elements start at 0, 1, 3, 5 and 7.
  Records run;
  AddLine(&run, 0, 0, 10, 0);           // 0
  AddCircle(&run, 0, 0, 2);             // 1
  AddArc(&run, 0, 0, 1, 0, 90);         // 3
  AddPolyline(&run, {{0, 0}, {0, 5}});  // 5
  PrimitiveRecord text{};
  text.set_type(OBJ_TEXT);
  run.push_back(text);                  // 7
  struct Case {
    int index;
    double px, py;
    int side;
  };
  // The point (-1, -1) is 1.41 from the arc's centre, beyond its radius of 1, yet gets 1 because
  // it lies on the concave side. A type with no side of its own, such as text, also gives 1.
  const Case cases[] = {
      {0, 5, 1, 1},  {0, 5, 0, 1},  {0, 5, -1, 0},     // on the line counts as left
      {1, 2, 0, 1},  {1, 0, 1, 1},  {1, 3, 0, 0},      // on the circle counts as inside
      {3, 0.2, 0.2, 1}, {3, -1, -1, 1}, {3, 2, 2, 0},  // concave side, outside radius too
      {5, -1, 1, 1}, {5, 1, 1, 0},                     // polyline by its first member
      {7, 0, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetSideOfPrimitive(run.data(), c.index, c.px, c.py), c.side)
        << c.index << " (" << c.px << ", " << c.py << ")";
  // A null record gives -1, which keeps it apart from the two real sides.
  EXPECT_EQ(IsPointInCircleRecord(nullptr, 0, 0), -1);
  EXPECT_EQ(GetSideOfArc(nullptr, 0, 0), -1);
  EXPECT_EQ(IsLeftOfOrOnLine(0, 0, 1, 1, 2, 2), 1);
}

TEST(OffsetSides, SingleElementsToTheSide) {
  PrimitiveRecord line = Line(0, 0, 10, 0);
  // The point is 3 below the line but merely picks the side; the line moves by the distance 2.
  EXPECT_EQ(OffsetLineToSide(&line, 2, 5, -3), 1);
  ExpectLine(line, 0, -2, 10, -2, "line to the right");

  struct Case {
    std::uint8_t flag;
    double distance, px, py;
    int result;
    double radius;
  };
  // Starting from radius 2, moving inward by 3 would give -1, so the call returns 0 and leaves the
  // arc as it was. The reversed flag must not change which way the arc moves.
  const Case cases[] = {
      {0, 1, 5, 5, 1, 3},                  // outside
      {0, 1, 0.5, 0.5, 1, 1},              // towards the centre
      {0, 3, 0.5, 0.5, 0, 2},              // more than the radius: refused, unchanged
      {kFlagReversed, 1, 0.5, 0.5, 1, 1},  // a clockwise arc still goes inward
      {kFlagReversed, 1, 5, 5, 1, 3},
  };
  for (const Case& c : cases) {
    Records arc;
    AddArc(&arc, 0, 0, 2, 0, 90, c.flag);
    EXPECT_EQ(OffsetArcToSide(arc.data(), c.distance, c.px, c.py), c.result);
    EXPECT_EQ(Radius(arc.data()), c.radius);
  }
}

TEST(OffsetAngles, GapsFoldIntoHalfTurn) {
  struct Case {
    double angle, reference, gap;
  };
  // The plain difference of 10 and 350 is 340, which folds to 20. A gap of exactly 180 is kept.
  const Case cases[] = {{10, 350, 20}, {350, 10, 20}, {90, 0, 90}, {270, 0, 90}, {180, 0, 180}};
  for (const Case& c : cases) {
    double a = c.angle, b = c.angle;
    CalcAngleGaps(&a, &b, c.reference);
    EXPECT_NEAR(a, c.gap, kEps);
    // The first call replaced the angle with its gap, so it has to be loaded again.
    a = c.angle;
    CalcAngleGapsCW(&a, &b, c.reference);
    EXPECT_NEAR(a, c.gap, kEps);
  }
}

// Counts the records before adding the end marker, because the marker is not part of the chain.
// The caller's records are changed in place, and the result is the count after offsetting.
int Offset(Records* run, int picked, double distance, double px, double py) {
  const int count = static_cast<int>(run->size());
  run->push_back(EndMarkerRecord());
  return OffsetChain(run->data(), picked, count, distance, px, py, 1e-6);
}

TEST(OffsetChainTest, LinesJoinAtTheirCrossings) {
  Records l;
  AddLine(&l, 0, 0, 10, 0);
  AddLine(&l, 10, 0, 10, 10);
  // (5, 5) is left of the first line, so the lines move to y = 1 and x = 9 and meet at (9, 1). The
  // free ends have no neighbour and simply move along their normals.
  ASSERT_EQ(Offset(&l, 0, 1, 5, 5), 2);
  ExpectLine(l[0], 0, 1, 9, 1, "L first");
  ExpectLine(l[1], 9, 1, 9, 10, "L second");
  EXPECT_EQ(l[2].type(), EMARK);

  Records straight;
  AddLine(&straight, 0, 0, 5, 0);
  AddLine(&straight, 5, 0, 10, 0);
  // Collinear neighbours stay parallel and have no crossing, so the joint must move straight down
  // to (5, -1). The second line is the one picked here, and the chain still moves as a whole.
  ASSERT_EQ(Offset(&straight, 1, 1, 5, -5), 2);
  ExpectLine(straight[0], 0, -1, 5, -1, "collinear first");
  ExpectLine(straight[1], 5, -1, 10, -1, "collinear second");

  Records square;
  AddLine(&square, 0, 0, 10, 0);
  AddLine(&square, 10, 0, 10, 10);
  AddLine(&square, 10, 10, 0, 10);
  AddLine(&square, 0, 10, 0, 0);
  // The last line ends where the first begins, so that corner is joined too: every side grows from
  // 10 to 12 instead of keeping two free ends.
  ASSERT_EQ(Offset(&square, 0, 1, 5, -5), 4);
  ExpectLine(square[0], -1, -1, 11, -1, "square bottom");
  ExpectLine(square[1], 11, -1, 11, 11, "square right");
  ExpectLine(square[2], 11, 11, -1, 11, "square top");
  ExpectLine(square[3], -1, 11, -1, -1, "square left");

  Records poly;
  AddPolyline(&poly, {{0, 0}, {10, 0}, {10, 10}});
  // Index 0 is the polyline's head. The returned 3 counts it along with both member lines.
  ASSERT_EQ(Offset(&poly, 0, 1, 5, 5), 3);
  EXPECT_EQ(poly[0].type(), OBJ_POLYLINE);
  EXPECT_EQ(poly[0].nrec(), 3);
  ExpectLine(poly[1], 0, 1, 9, 1, "polyline first");
  ExpectLine(poly[2], 9, 1, 9, 10, "polyline second");
}

TEST(OffsetChainTest, ArcsJoinAndDisappear) {
  // A line running into a quarter arc: the arc inside its radius vanishes.
  Records gone;
  AddLine(&gone, 1, -5, 1, 0);
  AddArc(&gone, 0, 0, 1, 0, 90);
  // Moving by 2 takes the line from x = 1 to x = -1 and would leave the arc with radius 1 - 2 =
  // -1. Both arc records go, and the end marker moves up to index 1.
  ASSERT_EQ(Offset(&gone, 0, 2, 0, 0), 1);
  ExpectLine(gone[0], -1, -5, -1, 0, "the line stays");
  EXPECT_EQ(gone[1].type(), EMARK);

  // The line meets the offset circle twice; the crossing nearer the arc's
  // old joining point is taken.
  Records twice;
  AddArc(&twice, 0, 0, 2, 0, 90);
  AddLine(&twice, 0, 2, -3, 5);
  ASSERT_EQ(Offset(&twice, 0, 0.5, 5, 5), 3);
  EXPECT_NEAR(Radius(twice.data()), 2.5, kEps);
  const double joint = Edeg(twice.data()) * kDegToRad;
  // The moved line is x + y = 2.707, which is 1.914 from the centre, so it cuts the circle of
  // radius 2.5 at 45 plus or minus 40.03 degrees. The old joint was at 90, so 85.03 is taken and
  // not 4.97.
  EXPECT_NEAR(Edeg(twice.data()), 85.03, 0.01);
  EXPECT_NEAR(X1(twice[2]), 2.5 * std::cos(joint), kEps);
  EXPECT_NEAR(Y1(twice[2]), 2.5 * std::sin(joint), kEps);

  // Two arcs at a corner meet where their offset circles cross.
  Records corner;
  AddArc(&corner, 0, 0, 1, 0, 90);
  AddArc(&corner, -1, 1, 1, 0, 90);
  ASSERT_EQ(Offset(&corner, 0, 0.1, 0.1, 0.1), 4);
  EXPECT_NEAR(Radius(&corner[0]), 0.9, kEps);
  // The crossing nearer the first arc's old end: (-0.5 + h, 0.5 + h).
  const double h = std::sqrt(0.9 * 0.9 - 0.5) / std::sqrt(2.0);
  // Both radii are 0.9 and the centres 1.414 apart. h comes to about 0.394, which puts the joint
  // near (-0.106, 0.894).
  const double jx = -0.5 + h, jy = 0.5 + h;
  EXPECT_NEAR(Edeg(&corner[0]), std::atan2(jy, jx) * kRadToDeg, 1e-9);
  // Seen from the second centre the joint lies about 6.8 degrees below the x axis; the start angle
  // is expected as about 353.2, not as a negative value.
  EXPECT_NEAR(Sdeg(&corner[2]), 360 + std::atan2(jy - 1, jx + 1) * kRadToDeg, 1e-9);

  // Circles that no longer meet: the chain cannot be offset.
  Records apart;
  AddArc(&apart, 0, 0, 1, 0, 90);
  AddArc(&apart, -1, 1, 1, 0, 90);
  apart.push_back(EndMarkerRecord());
  // Copied after the end marker is added, so the comparison covers it too. Radii of 0.2 cannot
  // span centres 1.414 apart, and a refused offset must leave all records unchanged.
  const Records before = apart;
  EXPECT_EQ(OffsetChain(apart.data(), 0, 4, 0.8, 0.1, 0.1, 1e-6), -1);
  EXPECT_EQ(apart, before);
}

TEST(OffsetChainTest, ClockwiseArcsOffsetTowardsThePoint) {
  struct Case {
    bool in_polyline;
    double px, py;
    double radius;
  };
  const Case cases[] = {{false, 0.5, 0.5, 1}, {false, 5, 5, 3}, {true, 0.5, 0.5, 1},
                        {true, 5, 5, 3}};
  for (const Case& c : cases) {
    Records run;
    if (c.in_polyline) AddPolyline(&run, {{0, 2}});
    AddArc(&run, 0, 0, 2, 0, 90, kFlagReversed | (c.in_polyline ? kFlagMember : 0));
    // The single-point polyline is a bare head, so its count is raised by hand to cover itself and
    // the two arc records.
    if (c.in_polyline) run[0].set_nrec(3);
    const int count = static_cast<int>(run.size());
    ASSERT_EQ(Offset(&run, 0, 1, c.px, c.py), count);
    EXPECT_EQ(Radius(&run[c.in_polyline ? 1 : 0]), c.radius) << c.in_polyline << " " << c.px;
  }
}

TEST(OffsetChainTest, RefusesWhatItCannotOffset) {
  Records text;
  AddLine(&text, 0, 0, 1, 0);
  PrimitiveRecord t{};
  t.set_type(OBJ_TEXT);
  text.push_back(t);
  // One element that cannot be offset refuses the run, even though the picked line could be moved
  // by itself.
  EXPECT_EQ(Offset(&text, 0, 1, 0, 1), -1);

  Records line;
  AddLine(&line, 0, 0, 1, 0);
  // The picked index 5 lies beyond the single record.
  EXPECT_EQ(Offset(&line, 5, 1, 0, 1), -1);
}

}  // namespace
}  // namespace geometry
