/*
 * Checks where lines, circles, arcs and ellipses cross a polygon outline or a circle. Each
 * function fills parallel arrays with the points and their positions along the curve, in ascending
 * order, and returns the count. A line's position is a fraction from 0 at its start to 1 at its
 * end; curves use degrees. On arcs the degrees count up from the start angle, so a crossing past 0
 * degrees is reported above 360.
 */
#include "geometry/clip_crossings.h"
#include "geometry/curve_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/tests/polygon_builders.h"

namespace geometry {
namespace {

PrimitiveRecord LineRecord(double x1, double y1, double x2, double y2) {
  return testing::Line2(x1, y1, x2, y2);
}

std::vector<PrimitiveRecord> Curve(std::uint8_t type, double cx, double cy, double r, double s,
                                   double e) {
  std::vector<PrimitiveRecord> recs;
  testing::AppendArc(&recs, cx, cy, r, s, e, false, type);
  return recs;
}

// Builds the two records by hand: the type and count go into the first, and the second is marked
// as its continuation. The start and end angles are parametric, not directions seen from the
// centre.
std::vector<PrimitiveRecord> EllipseRec(std::uint8_t type, double cx, double cy, double a,
                                        double b, double rot, double s, double e) {
  std::vector<PrimitiveRecord> recs(2);
  recs[0].set_type(type);
  recs[0].set_nrec(2);
  recs[1].set_type(CMARK);
  namespace f = fields::ellipse;
  Set(recs.data(), f::x, cx);
  Set(recs.data(), f::y, cy);
  Set(recs.data(), f::xr, a);
  Set(recs.data(), f::yr, b);
  Set(recs.data(), f::rotate, rot);
  Set(recs.data(), f::sdeg, s);
  Set(recs.data(), f::edeg, e);
  return recs;
}

// Keeps x and y in separate arrays, the form in which the crossing functions take a polygon.
struct Polygon {
  std::vector<double> x, y;
  int n() const { return static_cast<int>(x.size()); }
};

// Repeats the first corner as a fifth point, because the functions join consecutive points and the
// last edge has to be given.
Polygon Square(double x0, double y0, double x1, double y1, bool clockwise) {
  Polygon p{{x0, x1, x1, x0, x0}, {y0, y0, y1, y1, y0}};
  if (clockwise) {
    // Exchanging the second and fourth corners reverses the direction while the start and end
    // point stay in place.
    std::swap(p.x[1], p.x[3]);
    std::swap(p.y[1], p.y[3]);
  }
  return p;
}

TEST(LineCrossings, OrderedWhateverTheSquaresDirection) {
  const PrimitiveRecord line = LineRecord(0, 0, 10, 0);
  const PrimitiveRecord back = LineRecord(10, 0, 0, 0);
  for (bool cw : {false, true}) {
    const Polygon sq = Square(2, -1, 8, 1, cw);
    double xs[8], ys[8], ts[8];
    // The sides at x = 2 and x = 8 cut a line of length 10, giving 0.2 and 0.8.
    ASSERT_EQ(CalcLinePolygonCrossings(&line, sq.x.data(), sq.y.data(), 5, xs, ys, ts), 2);
    EXPECT_DOUBLE_EQ(ts[0], 0.2);
    EXPECT_DOUBLE_EQ(ts[1], 0.8);
    EXPECT_DOUBLE_EQ(xs[0], 2);
    ASSERT_EQ(CalcLinePolygonCrossings(&back, sq.x.data(), sq.y.data(), 5, xs, ys, ts), 2);
    // Order follows the line, not the x axis: run backwards, it meets the side at x = 8 first.
    EXPECT_DOUBLE_EQ(xs[0], 8);
  }
}

TEST(LineCrossings, CornerOnceAndTooFewPoints) {
  // The diagonal passes exactly through two corners.
  const PrimitiveRecord line = LineRecord(-1, -1, 5, 5);
  const Polygon sq = Square(0, 0, 4, 4, false);
  double xs[8], ys[8], ts[8];
  // Each corner belongs to two edges but is counted once, so the result is 2 and not 4. The
  // positions are (0 + 1) / 6 and (4 + 1) / 6.
  ASSERT_EQ(CalcLinePolygonCrossings(&line, sq.x.data(), sq.y.data(), 5, xs, ys, ts), 2);
  EXPECT_NEAR(ts[0], 1.0 / 6, 1e-15);
  EXPECT_NEAR(ts[1], 5.0 / 6, 1e-15);
  // One point or none makes no edge, so there is nothing to cross.
  EXPECT_EQ(CalcLinePolygonCrossings(&line, sq.x.data(), sq.y.data(), 1, xs, ys, ts), 0);
  EXPECT_EQ(CalcLinePolygonCrossings(&line, sq.x.data(), sq.y.data(), 0, xs, ys, ts), 0);
  // A vertical line uses y as its parameter.
  const PrimitiveRecord up = LineRecord(1, -2, 1, 8);
  // With no extent in x, the position comes from y: (0 + 2) / 10 = 0.2 and (4 + 2) / 10 = 0.6.
  ASSERT_EQ(CalcLinePolygonCrossings(&up, sq.x.data(), sq.y.data(), 5, xs, ys, ts), 2);
  EXPECT_DOUBLE_EQ(ts[0], 0.2);
  EXPECT_DOUBLE_EQ(ts[1], 0.6);
}

TEST(CircleCrossings, CrossingAndTouchingEdges) {
  auto circle = Curve(OBJ_CIRCLE, 0, 0, 1, 0, 0);
  double xs[8], ys[8], as[8];
  // A square of half-width 0.8: each side crosses twice.
  Polygon sq = Square(-0.8, -0.8, 0.8, 0.8, false);
  // Eight crossings fill the arrays exactly; a polygon with more would need larger ones.
  ASSERT_EQ(CalcCirclePolygonCrossings(circle.data(), sq.x.data(), sq.y.data(), 5, xs, ys, as), 8);
  for (int i = 1; i < 8; ++i) EXPECT_LT(as[i - 1], as[i]);
  // A square touching the circle from outside with its left side at x = 1.
  sq = Square(1, -1, 3, 1, false);
  // A touch is reported as two equal crossings, which keeps the number of crossings even.
  ASSERT_EQ(CalcCirclePolygonCrossings(circle.data(), sq.x.data(), sq.y.data(), 5, xs, ys, as), 2);
  EXPECT_EQ(as[0], as[1]);
  EXPECT_DOUBLE_EQ(xs[0], 1);
}

TEST(ArcCrossings, PositionsGrowFromTheStart) {
  auto arc = Curve(OBJ_ARC, 0, 0, 1, 350, 10);
  // A thin polygon crossing the arc at 355 and 5 degrees.
  const double c5 = std::cos(5 * M_PI / 180), s5 = std::sin(5 * M_PI / 180);
  // Placeholder of the right size; the real corners follow in the next two lines.
  Polygon p{{0, 2, 2, 0, 0}, {0, 0, 0, 0, 0}};
  p.x = {c5 - 0.5, c5 + 0.5, c5 + 0.5, c5 - 0.5, c5 - 0.5};
  p.y = {-s5, -s5, s5, s5, -s5};
  double xs[8], ys[8], as[8];
  // The edges at -s5 and s5 meet the arc at 355 and 5 degrees. The upright edges miss it, and 5
  // becomes 365 because the arc starts at 350.
  const int n = CalcArcPolygonCrossings(arc.data(), p.x.data(), p.y.data(), 5, xs, ys, as);
  ASSERT_EQ(n, 2);
  EXPECT_NEAR(as[0], 355, 1e-9);
  EXPECT_NEAR(as[1], 365, 1e-9);
  // Arc from 300 to 60 crossed once at direction 20: position 380.
  auto wide = Curve(OBJ_ARC, 0, 0, 1, 300, 60);
  const double c20 = std::cos(20 * M_PI / 180), s20 = std::sin(20 * M_PI / 180);
  // Two points give a single open edge from the centre outwards, which crosses the arc once.
  Polygon ray{{0, 2 * c20}, {0, 2 * s20}};
  ASSERT_EQ(CalcArcPolygonCrossings(wide.data(), ray.x.data(), ray.y.data(), 2, xs, ys, as), 1);
  EXPECT_NEAR(as[0], 380, 1e-9);
}

TEST(EllipseCrossings, ParametricAngles) {
  // Ellipse a = 2, b = 1 turned by 90 degrees: its own x axis runs along +y.
  auto ellipse = EllipseRec(OBJ_ELLIPSE, 0, 0, 2, 1, 90, 0, 0);
  const Polygon sq = Square(-0.5, -5, 0.5, 5, false);
  double xs[8], ys[8], as[8];
  const int n = CalcEllipsePolygonCrossings(ellipse.data(), sq.x.data(), sq.y.data(), 5, xs, ys, as);
  // The upright sides cut the ellipse twice each; the others, at y = -5 and 5, lie beyond its
  // reach of 2.
  ASSERT_EQ(n, 4);
  for (int i = 0; i < n; ++i) {
    double x, y;
    // Turns each reported angle back into a point, which confirms that the angles are parametric
    // and measured in the turned frame.
    CalcPointOnEllipse(0, 0, 2, 1, 90, as[i], &x, &y);
    EXPECT_NEAR(x, xs[i], 1e-9);
    EXPECT_NEAR(y, ys[i], 1e-9);
  }
  // Elliptic arc from 300 to 60 (parametric): positions not below the start.
  auto earc = EllipseRec(OBJ_EARC, 0, 0, 2, 1, 0, 300, 60);
  const Polygon band = Square(1.5, -5, 2.5, 5, false);
  const int m = CalcEllipticArcPolygonCrossings(earc.data(), band.x.data(), band.y.data(), 5, xs,
                                                ys, as);
  ASSERT_EQ(m, 2);
  // The side at x = 1.5 requires 2 cos t = 1.5, so t is about 41.4 degrees either side of 0: about
  // 318.6 and 401.4.
  EXPECT_NEAR(as[0], 360 - std::acos(0.75) * 180 / M_PI, 1e-9);
  EXPECT_NEAR(as[1], 360 + std::acos(0.75) * 180 / M_PI, 1e-9);
  // Direction 135 is 45 in the ellipse's own frame; tan t = (a / b) tan 45.
  EXPECT_NEAR(ConvertEllipseAngleRotated(2, 1, 90, 135, 0, 0), std::atan(2.0) * 180 / M_PI, 1e-12);
}

TEST(CircleCuts, ByKind) {
  double xs[4], ys[4], ps[4];
  const PrimitiveRecord inside = LineRecord(-0.5, 0, 0.5, 0);
  // A line that ends inside the circle never reaches its rim, so there is no cut.
  EXPECT_EQ(CalcLineCircleCuts(&inside, 0, 0, 1, xs, ys, ps), 0);
  const PrimitiveRecord through = LineRecord(-2, 0, 2, 0);
  ASSERT_EQ(CalcLineCircleCuts(&through, 0, 0, 1, xs, ys, ps), 2);
  EXPECT_DOUBLE_EQ(ps[0], 0.25);
  EXPECT_DOUBLE_EQ(ps[1], 0.75);
  const PrimitiveRecord tangent = LineRecord(-2, 1, 2, 1);
  // The tangent point counts twice here as well, both times at the middle of the line.
  ASSERT_EQ(CalcLineCircleCuts(&tangent, 0, 0, 1, xs, ys, ps), 2);
  EXPECT_EQ(ps[0], ps[1]);

  auto circle = Curve(OBJ_CIRCLE, 2, 0, 2, 0, 0);
  ASSERT_EQ(CalcCircleCircleCuts(circle.data(), 0, 0, 2, xs, ys, ps), 2);
  // The circles meet at x = 1. Seen from the centre (2, 0) of the first, those points lie at 120
  // and 240 degrees.
  EXPECT_NEAR(ps[0], 120, 1e-9);
  EXPECT_NEAR(ps[1], 240, 1e-9);
  auto touching = Curve(OBJ_CIRCLE, 3, 0, 1, 0, 0);
  ASSERT_EQ(CalcCircleCircleCuts(touching.data(), 0, 0, 2, xs, ys, ps), 2);
  EXPECT_EQ(ps[0], ps[1]);

  auto arc = Curve(OBJ_ARC, 2, 0, 2, 100, 260);
  ASSERT_EQ(CalcArcCircleCuts(arc.data(), 0, 0, 2, xs, ys, ps), 2);
  EXPECT_NEAR(ps[0], 120, 1e-9);
  // Starting at 200, the arc meets 240 first and then 120, reported as 120 + 360 = 480, so the
  // order differs from that of the plain angles.
  auto arc0 = Curve(OBJ_ARC, 2, 0, 2, 200, 130);
  ASSERT_EQ(CalcArcCircleCuts(arc0.data(), 0, 0, 2, xs, ys, ps), 2);
  EXPECT_NEAR(ps[0], 240, 1e-9);
  EXPECT_NEAR(ps[1], 480, 1e-9);

  auto ellipse = EllipseRec(OBJ_ELLIPSE, 0, 0, 2, 1, 0, 0, 0);
  const int n = CalcEllipseCircleCuts(ellipse.data(), 0, 0, 1.5, xs, ys, ps);
  ASSERT_EQ(n, 4);
  for (int i = 1; i < n; ++i) EXPECT_LE(ps[i - 1], ps[i]);
  auto earc = EllipseRec(OBJ_EARC, 0, 0, 2, 1, 0, 300, 60);
  const int m = CalcEllipticArcCircleCuts(earc.data(), 0, 0, 1.5, xs, ys, ps);
  // Of the four cuts of the full ellipse, those near 50 and 310 degrees lie on the arc; the first
  // becomes about 410 and therefore comes last.
  ASSERT_EQ(m, 2);
  EXPECT_GE(ps[0], 300);
  EXPECT_GT(ps[1], 360);
}

}  // namespace
}  // namespace geometry
