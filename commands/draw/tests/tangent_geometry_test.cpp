/*
 * Checks the low-level tangent geometry behind the circle constructions, then the constructions
 * themselves, against figures small enough to work out by hand. The first tests pin the tie rules,
 * the tolerance and the failure results of the point, line and circle helpers. The later ones
 * build candidate circles for three lines or two figures and compare status, count and centres.
 * Where a slot order or an exact count is not the point, they measure instead that a candidate
 * really touches its figures, using the helpers tested earlier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "commands/draw/circle_tangents.h"
#include "commands/draw/tangent_geometry.h"
#include "geometry/primitive_record.h"

namespace commands::draw {
namespace {

namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
using geometry::PrimitiveRecord;

// The default tolerance is tight because the expected coordinates are exact. A larger one would
// hide, for instance, the 2.5e-7 shift of the narrow gap case further down.
void ExpectPoint(Point2d p, double x, double y, double tolerance = 1e-9) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
}

TEST(TangentGeometry, TieRulesOfTheNearestPoint) {
  // Exactly between A and B: B.
  ExpectPoint(NearerOfTwoPoints({0, 0}, {-1, 0}, {1, 0}), 1, 0);
  ExpectPoint(NearerOfTwoPoints({0, 0}, {-1, 0}, {2, 0}), -1, 0);
  // Four points at one distance: the last.
  ExpectPoint(NearestOfFourPoints({0, 0}, {Point2d{1, 0}, {0, 1}, {-1, 0}, {0, -1}}), 0, -1);
  ExpectPoint(NearestOfFourPoints({0, 0}, {Point2d{1, 0}, {0, 0.5}, {-1, 0}, {0, -1}}), 0, 0.5);
  // The distances 4, 1, 3 and 2 must come back ascending, so slot k holds the point with x = k +
  // 1.
  const std::array<Point2d, 4> sorted =
      SortFourPointsByDistance({0, 0}, {Point2d{4, 0}, {1, 0}, {3, 0}, {2, 0}});
  for (int k = 0; k < 4; ++k) EXPECT_EQ(sorted[k].x, k + 1);
  EXPECT_DOUBLE_EQ(PointDistance(0, 0, 3, 4), 5);
}

TEST(TangentGeometry, ClassifyCirclePairTestsInOrderWithItsTolerance) {
  // With radii 2 and 8 the limits are the sum 10 and the difference 6. A distance 5e-7 off a limit
  // still counts as touching, while 2e-6 off does not. Equal circles have distance 0 and
  // difference 0, so they land on the inside-touching limit and not on "inside".
  const struct {
    double d, r1, r2;
    int expected;
  } cases[] = {
      {10.1, 2, 8, kCirclesApart},
      {10 + 2e-6, 2, 8, kCirclesApart},
      {10 + 5e-7, 2, 8, kCirclesTouchOutside},
      {10, 2, 8, kCirclesTouchOutside},
      {3, 2, 8, kCircleInside},
      {6 - 2e-6, 2, 8, kCircleInside},
      {6 - 5e-7, 2, 8, kCirclesTouchInside},
      {6, 2, 8, kCirclesTouchInside},
      {0, 5, 5, kCirclesTouchInside},  // equal circles
      {8, 2, 8, kCirclesCross},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyCirclePair({0, 0}, c.r1, {c.d, 0}, c.r2), c.expected) << c.d;
  }
}

// Left is relative to the direction from a to b: for a segment running along +x it is +y, so the
// first offset lies at y = 2.
TEST(TangentGeometry, OffsetsLeftThenRightAndDistanceToLine) {
  const std::array<Line2d, 2> o = OffsetSegmentBothSides({{0, 0}, {10, 0}}, 2);
  ExpectPoint(o[0].a, 0, 2);
  ExpectPoint(o[0].b, 10, 2);
  ExpectPoint(o[1].a, 0, -2);
  double d = -1;
  EXPECT_TRUE(DistanceToLine({{0, 0}, {10, 0}}, {3, -7}, &d));
  EXPECT_DOUBLE_EQ(d, 7);
  // The -1 is a marker: a segment of zero length has no direction, so the call returns false and
  // must leave the output as it was.
  d = -1;
  EXPECT_FALSE(DistanceToLine({{1, 1}, {1, 1}}, {3, -7}, &d));
  EXPECT_EQ(d, -1);
}

TEST(TangentGeometry, ProjectPointOntoFigures) {
  PrimitiveRecord c[2] = {};
  c[0].set_type(geometry::OBJ_CIRCLE);
  // A circle takes two records here, hence the array. The centre stays at (0, 0) from the zero
  // initialisation.
  c[0].set_nrec(2);
  Set(c, circle::r, 5.0);
  Point2d p{0, 0};
  // A point on the centre gives no direction to project along; the result is then the point at
  // angle 0, (5, 0), and not a division by zero.
  ProjectPointOntoFigure(c, &p);
  ExpectPoint(p, 5, 0);
  // Away from the centre the point moves along its own radius: (0, -2) is scaled by 5 / 2 to (0,
  // -5).
  p = {0, -2};
  ProjectPointOntoFigure(c, &p);
  ExpectPoint(p, 0, -5);

  PrimitiveRecord l = {};
  l.set_type(geometry::OBJ_LINE);
  Set(&l, line::x1, 0.0);
  Set(&l, line::y1, 0.0);
  Set(&l, line::x2, 10.0);
  Set(&l, line::y2, 10.0);
  p = {10, 0};
  ProjectPointOntoFigure(&l, &p);
  ExpectPoint(p, 5, 5);
  // A polyline head holds no coordinates: it leaves the point.
  PrimitiveRecord poly = {};
  poly.set_type(geometry::OBJ_POLYLINE);
  p = {10, 0};
  ProjectPointOntoFigure(&poly, &p);
  ExpectPoint(p, 10, 0);
}

// ----- Three lines

TEST(CircleTangents, TriangleGivesThreeExcirclesThenTheIncircle) {
  // The 3-4-5 triangle: inradius 1 at (1, 1); exradii 2, 3 and 6.
  const Line2d a{{0, 0}, {4, 0}}, b{{4, 0}, {0, 3}}, c{{0, 3}, {0, 0}};
  const ThreeLineCircles t = CirclesTangentToThreeLines(a, b, c);
  ASSERT_EQ(t.status, ThreeLineStatus::kOk);
  ASSERT_EQ(t.count, 4);
  EXPECT_FALSE(t.two_candidates);
  ExpectPoint(t.candidates[3].centre, 1, 1, 1e-9);
  EXPECT_NEAR(t.candidates[3].radius, 1, 1e-9);
  // The radii are sorted because this test does not fix which excircle takes which slot. With area
  // 6 and half perimeter 6 they are 6 / (6 - 3) = 2, 6 / (6 - 4) = 3 and 6 / (6 - 5) = 6.
  double radii[3] = {t.candidates[0].radius, t.candidates[1].radius, t.candidates[2].radius};
  std::sort(radii, radii + 3);
  EXPECT_NEAR(radii[0], 2, 1e-9);
  EXPECT_NEAR(radii[1], 3, 1e-9);
  EXPECT_NEAR(radii[2], 6, 1e-9);
  // Every candidate touches every line.
  for (int k = 0; k < 4; ++k) {
    for (const Line2d& l : {a, b, c}) {
      double d = 0;
      // The distance is to the unbounded line. The excircle of radius 6 touches y = 0 at (6, 0),
      // beyond the end of the side at (4, 0).
      ASSERT_TRUE(DistanceToLine(l, t.candidates[k].centre, &d));
      EXPECT_NEAR(d, t.candidates[k].radius, 1e-9);
    }
  }
  // The pointer inside the triangle shows the incircle.
  const Circle2d chosen = ChooseThreeLineCircle(t, {1.2, 0.9});
  ExpectPoint(chosen.centre, 1, 1, 1e-9);
}

TEST(CircleTangents, TwoParallelsGiveTwoCirclesBetweenThem) {
  const Line2d p1{{0, 0}, {100, 0}}, p2{{0, 10}, {100, 10}}, cross{{50, -20}, {60, 30}};
  // The parallel pair must be found in whichever two positions it was picked, so the crossing line
  // comes last, second and first.
  for (const auto& order : {std::array<Line2d, 3>{p1, p2, cross}, {p1, cross, p2},
                            {cross, p1, p2}}) {
    const ThreeLineCircles t = CirclesTangentToThreeLines(order[0], order[1], order[2]);
    ASSERT_EQ(t.status, ThreeLineStatus::kOk);
    ASSERT_TRUE(t.two_candidates);
    ASSERT_EQ(t.count, 2);
    for (int k = 0; k < 2; ++k) {
      // The radius is half the gap of 10. At y = 5 the crossing line passes x = 55, and the
      // centres lie about 5.099 to either side, which is 5 measured square to the line.
      EXPECT_DOUBLE_EQ(t.candidates[k].radius, 5);
      EXPECT_NEAR(t.candidates[k].centre.y, 5, 1e-9);
    }
    // One on each side of the third line.
    double side[2];
    for (int k = 0; k < 2; ++k) {
      const Point2d c = t.candidates[k].centre;
      // The sign of this cross product tells the side of the crossing line, so a negative product
      // of the two means opposite sides, whichever candidate comes first.
      side[k] = (cross.b.x - cross.a.x) * (c.y - cross.a.y) - (cross.b.y - cross.a.y) * (c.x - cross.a.x);
    }
    EXPECT_LT(side[0] * side[1], 0);
  }
}

TEST(CircleTangents, DegenerateThreeLineCases) {
  const Line2d h1{{0, 0}, {10, 0}}, h2{{0, 5}, {10, 5}}, h3{{0, 9}, {10, 9}};
  EXPECT_EQ(CirclesTangentToThreeLines(h1, h2, h3).status, ThreeLineStatus::kAllParallel);
  // Three lines through the origin leave no triangle: never NaN centres.
  const ThreeLineCircles t =
      CirclesTangentToThreeLines({{-1, 0}, {1, 0}}, {{0, -1}, {0, 1}}, {{-1, -1}, {1, 1}});
  EXPECT_EQ(t.status, ThreeLineStatus::kConcurrent);
  EXPECT_EQ(t.count, 0);
}

// ----- Two figures

TangentFigure CircleFigure(double x, double y, double r) {
  // The figure counts as a circle only because is_line keeps its default.
  TangentFigure f;
  f.circle = {{x, y}, r};
  return f;
}
TangentFigure LineFigure(Point2d a, Point2d b) {
  TangentFigure f;
  f.is_line = true;
  f.line = {a, b};
  return f;
}

// Each candidate circle of radius r touches both figures.
void ExpectTouches(const TwoFigureCircles& t, const TangentFigure& a, const TangentFigure& b) {
  for (const std::optional<Point2d>& c : t.centres) {
    // Empty slots are skipped, so a refused result without centres passes here; the callers check
    // status and count themselves.
    if (!c) continue;
    for (const TangentFigure* f : {&a, &b}) {
      if (f->is_line) {
        double d = 0;
        ASSERT_TRUE(DistanceToLine(f->line, *c, &d));
        EXPECT_NEAR(d, t.radius, 1e-6);
      } else {
        const double d = PointDistance(*c, f->circle.centre);
        // Touching from outside puts the centres at the sum of the radii, touching from inside at
        // their difference, whichever circle is the larger. The 1e-6 leaves room for pairs
        // accepted by tolerance.
        const bool outside = std::fabs(d - (f->circle.radius + t.radius)) < 1e-6;
        const bool inside = std::fabs(d - std::fabs(f->circle.radius - t.radius)) < 1e-6;
        EXPECT_TRUE(outside || inside) << c->x << "," << c->y;
      }
    }
  }
}

TEST(CircleTangents, TwoCrossingLinesGiveOneCircleInEachQuadrant) {
  const TangentFigure a = LineFigure({-10, 0}, {10, 0}), b = LineFigure({0, -10}, {0, 10});
  const TwoFigureCircles t = CirclesTangentToTwoFigures(a, b, 1);
  ASSERT_EQ(t.status, TwoFigureStatus::kOk);
  ASSERT_EQ(t.count(), 4);
  ExpectTouches(t, a, b);
  // The centres are (1, 1) and its mirror images, so the pointer's quadrant decides.
  ExpectPoint(*ChooseTwoFigureCentre(t, {3, -2}), 1, -1);
  EXPECT_EQ(CirclesTangentToTwoFigures(a, LineFigure({0, 3}, {5, 3}), 1).status,
            TwoFigureStatus::kParallel);
}

TEST(CircleTangents, TwoCirclesByTheirRelation) {
  // For the circle of radius 10 inside the one of 30, the gaps along the line of centres are 15
  // and 25. The diameter is held against them: 12 is too small, 40 too large and 16 fits. Apart,
  // the gap of 20 is likewise too wide for a diameter of 4.
  const struct {
    const char* name;
    TangentFigure a, b;
    double r;
    TwoFigureStatus status;
    int count;  // -1: at least one
  } cases[] = {
      {"apart, gap too wide", CircleFigure(0, 0, 5), CircleFigure(30, 0, 5), 2,
       TwoFigureStatus::kRadiusTooSmall, 0},
      {"gap wider by less than 1e-6", CircleFigure(0, 0, 5), CircleFigure(14.0000005, 0, 5), 2,
       TwoFigureStatus::kOk, 1},
      {"inside, wide gap too narrow", CircleFigure(5, 0, 10), CircleFigure(0, 0, 30), 20,
       TwoFigureStatus::kRadiusTooLarge, 0},
      {"inside, narrow gap too wide", CircleFigure(5, 0, 10), CircleFigure(0, 0, 30), 6,
       TwoFigureStatus::kRadiusTooSmall, 0},
      {"inside, fits", CircleFigure(5, 0, 10), CircleFigure(0, 0, 30), 8, TwoFigureStatus::kOk,
       -1},
      {"crossing", CircleFigure(0, 0, 5), CircleFigure(8, 0, 5), 1, TwoFigureStatus::kOk, -1},
      {"touching outside", CircleFigure(0, 0, 5), CircleFigure(10, 0, 5), 2,
       TwoFigureStatus::kOk, -1},
      {"touching inside", CircleFigure(20, 0, 10), CircleFigure(0, 0, 30), 3,
       TwoFigureStatus::kOk, -1},
      {"apart, bridged", CircleFigure(0, 0, 5), CircleFigure(20, 0, 5), 6, TwoFigureStatus::kOk,
       -1},
  };
  for (const auto& c : cases) {
    const TwoFigureCircles t = CirclesTangentToTwoFigures(c.a, c.b, c.r);
    EXPECT_EQ(t.status, c.status) << c.name;
    if (c.count >= 0) EXPECT_EQ(t.count(), c.count) << c.name;
    else EXPECT_GT(t.count(), 0) << c.name;
    ExpectTouches(t, c.a, c.b);
  }
  // The one candidate of the narrow gap is its middle.
  const TwoFigureCircles gap =
      CirclesTangentToTwoFigures(CircleFigure(0, 0, 5), CircleFigure(14.0000005, 0, 5), 2);
  // The gap runs from 5 to 9.0000005, so its middle is 7.00000025. With a single candidate the far
  // pointer has no influence.
  ExpectPoint(*ChooseTwoFigureCentre(gap, {100, 100}), 7.00000025, 0, 1e-9);
}

TEST(CircleTangents, CircleAndLine) {
  const TangentFigure c = CircleFigure(0, 0, 5);
  const TangentFigure crossing = LineFigure({-10, 3}, {10, 3});
  TwoFigureCircles t = CirclesTangentToTwoFigures(c, crossing, 1);
  EXPECT_EQ(t.status, TwoFigureStatus::kOk);
  // Centres lie at y = 2 or 4 and at distance 4 or 6 from the origin. That gives three mirrored
  // pairs plus (0, 4), where the two conditions just meet, so the test asks for at least six and
  // leaves open how that one is counted.
  EXPECT_GE(t.count(), 6);
  ExpectTouches(t, c, crossing);
  // The line far from the circle: no circle of this radius touches both.
  const TangentFigure far = LineFigure({-10, 20}, {10, 20});
  // The line is 15 away from the circle's edge, so a diameter of 2 cannot bridge it, while the
  // diameter of 20 below can. The line is passed first here to cover the other order of the
  // figures.
  EXPECT_EQ(CirclesTangentToTwoFigures(far, c, 1).status, TwoFigureStatus::kRadiusTooSmall);
  t = CirclesTangentToTwoFigures(far, c, 10);
  EXPECT_EQ(t.status, TwoFigureStatus::kOk);
  EXPECT_GT(t.count(), 0);
  ExpectTouches(t, far, c);
  // A line whose ends coincide has no direction, which gives its own status and not a complaint
  // about the radius.
  EXPECT_EQ(CirclesTangentToTwoFigures(LineFigure({1, 1}, {1, 1}), c, 1).status,
            TwoFigureStatus::kNoTangent);
}

}  // namespace
}  // namespace commands::draw
