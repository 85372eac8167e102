/*
 * Checks the curve-point, spline-fit, arc and nearest-point functions, mostly against values that
 * can be worked out by hand. The spline fit is tested in two ways: ordinary curves have their
 * control points compared bit for bit, while for huge coordinates the curve is evaluated back at
 * its joints, with SplineJoint supplying the neighbours beyond the ends. For fits and arcs, an
 * ASSERT on the return value comes before the outputs are read, because the output variables start
 * unset or hold results of an earlier call. The tests share no state and can run in any order.
 */
#include "geometry/curve_points.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace geometry {
namespace {

TEST(CurvePointsTest, EllipseAnglesConvertBothWays) {
  // A point at parametric angle t is (a cos t, b sin t), so its polar angle p satisfies tan p = (b
  // / a) tan t. to_polar = 1 goes from t to p, 0 from p to t.
  struct Case {
    double a, b, angle;
    int to_polar;
    double expected;
  };
  // With a = 2, b = 1 the parametric angle 45 is the point (1.414, 0.707), whose polar angle is
  // about 26.565.
  const double polar45 = std::atan2(std::sqrt(2.0) / 2, std::sqrt(2.0)) * 180 / M_PI;
  // On the axes (90, 270) and on a circle (a = b = 3) both measures agree. The tangent is infinite
  // at 90 and 270, so these rows also check that the quadrant survives the conversion.
  const Case cases[] = {
      {2, 1, 45, 1, polar45},  {2, 1, polar45, 0, 45}, {2, 1, 270, 0, 270},
      {2, 1, 90, 1, 90},       {2, 1, 200, 0, 0},      {3, 3, 123, 0, 123},
  };
  for (const Case& c : cases) {
    double expected = c.expected;
    // This row is checked by range and round trip, and its expected field is not compared. Here
    // tan t = 2 tan 200° ≈ 0.728, so t ≈ 216.05; a plain arctangent would give 36.05, half a turn
    // away.
    if (c.angle == 200) {
      // The polar direction 200 lies below the x axis: its parametric angle
      // also lies in 180..270.
      const double t = ConvertEllipseAngle(c.a, c.b, c.angle, 0, 0);
      EXPECT_GT(t, 180);
      EXPECT_LT(t, 270);
      EXPECT_NEAR(ConvertEllipseAngle(c.a, c.b, t, 1, 0), 200, 1e-9);
      continue;
    }
    EXPECT_NEAR(ConvertEllipseAngle(c.a, c.b, c.angle, c.to_polar, 0), expected, 1e-9)
        << c.angle;
    // With the last argument 1 both the angle passed in and the result are in radians.
    EXPECT_NEAR(ConvertEllipseAngle(c.a, c.b, c.angle * M_PI / 180, c.to_polar, 1),
                expected * M_PI / 180, 1e-9);
  }
  // The rotated form measures from the ellipse's own axis.
  EXPECT_NEAR(ConvertEllipseAngleRotated(2, 1, 30, 75, 1, 0), polar45, 1e-9);
  // The rotation stays in degrees even when the angle is in radians. 75° - 30° leaves the
  // parametric angle 45°, and the result is not turned back by 30°.
  EXPECT_NEAR(ConvertEllipseAngleRotated(2, 1, 30, 75 * M_PI / 180, 1, 1), polar45 * M_PI / 180,
              1e-9);
}

TEST(CurvePointsTest, PointsOnCirclesAndEllipses) {
  double x = 0, y = 0;
  CalcPointOnCircle(1, 2, 3, 90, &x, &y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 5, 1e-12);
  // The rotation comes before the angle: angle 0 is the point (2, 0), which a rotation of 90 takes
  // to (0, 2) and the centre to (10, 2). With the two exchanged the result would be (10, 1).
  CalcPointOnEllipse(10, 0, 2, 1, 90, 0, &x, &y);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  // The tables hold one entry per whole degree, 0 to 360 inclusive, hence 361 and not 360 slots.
  double sine[361], cosine[361];
  InitSinCosTables(sine, cosine);
  EXPECT_NEAR(sine[30], 0.5, 1e-15);
  EXPECT_NEAR(cosine[60], 0.5, 1e-15);
  // Exact on purpose: std::sin(2 * M_PI) is about -2.4e-16 in doubles, so a last entry computed
  // that way would not equal sine[0].
  EXPECT_EQ(sine[360], sine[0]);
  EXPECT_EQ(cosine[360], 1.0);
}

TEST(CurvePointsTest, SplineSegmentEndsAreMidpointsAndJoints) {
  double x = 0, y = 0;
  // Quadratic: the ends are the midpoints of the control legs.
  CalcQuadBSplinePoint(0, 0, 2, 2, 4, 0, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 1);
  EXPECT_DOUBLE_EQ(y, 1);
  CalcQuadBSplinePoint(0, 0, 2, 2, 4, 0, 1, &x, &y);
  EXPECT_DOUBLE_EQ(x, 3);
  EXPECT_DOUBLE_EQ(y, 1);
  // Cubic: the ends are (P0 + 4 P1 + P2) / 6 and (P1 + 4 P2 + P3) / 6.
  CalcCubicBSplinePoint(0, 0, 6, 6, 12, 0, 18, 6, 0, &x, &y);
  // x = (0 + 4 * 6 + 12) / 6 = 6 and y = (0 + 4 * 6 + 0) / 6 = 4.
  EXPECT_DOUBLE_EQ(x, 6);
  EXPECT_DOUBLE_EQ(y, 4);
  CalcCubicBSplinePoint(0, 0, 6, 6, 12, 0, 18, 6, 1, &x, &y);
  EXPECT_DOUBLE_EQ(x, 12);
  EXPECT_DOUBLE_EQ(y, 2);
  // Bezier: the ends are the first and last control points.
  CalcBezierPoint(0, 0, 1, 2, 3, 2, 4, 0, 0, &x, &y);
  EXPECT_DOUBLE_EQ(x, 0);
  CalcBezierPoint(0, 0, 1, 2, 3, 2, 4, 0, 1, &x, &y);
  EXPECT_DOUBLE_EQ(x, 4);
  CalcBezierPoint(0, 0, 1, 2, 3, 2, 4, 0, 0.5, &x, &y);
  // The weights at t = 0.5 are 1/8, 3/8, 3/8, 1/8: x = (0 + 3 + 9 + 4) / 8 = 2, y = (0 + 6 + 6 +
  // 0) / 8 = 1.5.
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 1.5);
}

TEST(CurvePointsTest, InterpolatingSplinePassesThroughThePoints) {
  const double line_x[3] = {0, 1, 2}, line_y[3] = {0, 2, 4};
  double cx[3], cy[3];
  int count = 0;
  ASSERT_EQ(CalcInterpolatingBSplineControlPoints(3, line_x, line_y, 0, &count, cx, cy, 0.001), 0);
  EXPECT_EQ(count, 3);
  // Checks that the control points of a straight row of points stay on the same line, y = 2x.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cy[i], 2 * cx[i], 1e-9);

  const double xs[4] = {0, 10, 20, 10}, ys[4] = {0, -5, 0, 10};
  double kx[4], ky[4];
  ASSERT_EQ(CalcInterpolatingBSplineControlPoints(4, xs, ys, 1, &count, kx, ky, 1e-9), 0);
  for (int i = 0; i < 4; ++i) {
    // The curve is closed, so neighbours wrap: point 0 has 3 before it and 1 after it. Adding 3
    // instead of subtracting 1 keeps the index from going negative.
    const int p = (i + 3) % 4, n = (i + 1) % 4;
    double x = 0, y = 0;
    // At t = 0 the fourth control point has weight zero, so (0, 0) can be passed for it. The
    // result is the joint (P0 + 4 P1 + P2) / 6, which must be the fitted point.
    CalcCubicBSplinePoint(kx[p], ky[p], kx[i], ky[i], kx[n], ky[n], 0, 0, 0, &x, &y);
    EXPECT_NEAR(x, xs[i], 1e-6);
    EXPECT_NEAR(y, ys[i], 1e-6);
  }
  // One point is too few for a curve and is reported as -1.
  EXPECT_EQ(CalcInterpolatingBSplineControlPoints(1, xs, ys, 0, &count, kx, ky, 0.001), -1);
}

// The point the uniform cubic B-spline passes at joint i, the guards added
// as the readers add them.
void SplineJoint(const std::vector<double>& cx, const std::vector<double>& cy, int closed, int i,
                 double* x, double* y) {
  const int n = static_cast<int>(cx.size());
  auto at = [&](const std::vector<double>& c, int k) {
    // Adding n first keeps k = -1 in range: it becomes n - 1.
    if (closed) return c[(k + n) % n];
    // Reflecting the neighbour makes the curve start on c[0]. With c[0] = 5 and c[1] = 8 the guard
    // is 2, and (2 + 4 * 5 + 8) / 6 = 5. An open curve needs at least two control points for this.
    if (k < 0) return 2 * c[0] - c[1];
    if (k >= n) return 2 * c[n - 1] - c[n - 2];
    return c[k];
  };
  CalcCubicBSplinePoint(at(cx, i - 1), at(cy, i - 1), at(cx, i), at(cy, i), at(cx, i + 1),
                        at(cy, i + 1), 0, 0, 0, x, y);
}

TEST(CurvePointsTest, InterpolatingSplineKeepsTheControlPointsOfOrdinaryCurves) {
  struct Point {
    double x, y;
  };
  // The sweeps field is the exact number of refinement passes, so a change in the stopping rule
  // shows even when the points agree.
  struct Case {
    const char* name;
    int closed;
    double tolerance;
    int sweeps;
    std::vector<Point> fit, controls;
  };
  // Control points as the refinement gave them before it learnt to stop on
  // rounding: every curve that reached its tolerance keeps them bit for bit.
  const Case cases[] = {
      {"a straight line", 0, 0.001, 1,
       {{0, 0}, {1, 2}, {2, 4}},
       {{0, 0}, {1, 2}, {2, 4}}},
      {"a closed kite", 1, 0.001, 10,
       {{0, 0}, {10, -5}, {20, 0}, {10, 10}},
       {{-4.9999677795995057, -2.4997260019509064}, {9.9999792908065039, -6.2501973030795437},
        {25.000022620776193, -2.4998035288609555}, {9.9999757801701659, 16.249770554652226}}},
      {"an open wave of fractional values", 0, 0.001, 7,
       {{0.5, 0.25}, {3.75, 2.5}, {7.125, -1.375}, {10.5, 0.875}, {14.25, 3.125}, {18, -0.625}},
       {{0.5, 0.25}, {3.7093294970691204, 4.5519481040537357}, {7.1626777560450137, -3.4582296614535153},
        {10.389950704644434, 1.030390077852644}, {14.277510135812918, 4.5859939315996598},
        {17.999997946339136, -0.62514824326353846}}},
      {"a closed pentagon off the origin", 1, 0.001, 12,
       {{14500.75, -3400.75}, {12773.5, -1022.5}, {9977.25, -1931.25}, {9977.25, -4870.25}, {12773.5, -5779}},
       {{15248.52270902646, -3400.7497655272664}, {13005.20451236294, -310.61377215558582},
        {9371.6591119756886, -1491.7954180584793}, {9371.6590495399196, -5309.7044662376138},
        {13005.204547377933, -6490.8865312629605}}},
      {"two points", 0, 0.001, 1,
       {{100.5, 200.25}, {300.75, -50.5}},
       {{100.5, 200.25}, {300.75, -50.5}}},
      {"a point that repeats", 0, 0.001, 7,
       {{5, 5}, {5, 5}, {10, 0}, {12.5, -2.25}},
       {{5, 5}, {3.499910831451416, 6.5167617797851562}, {10.999909639358521, -1.0665702819824219},
        {12.499886453151703, -2.2498788833618164}}},
      {"a tighter tolerance", 0, 1e-09, 20,
       {{0, 0}, {1000, 250.5}, {2000, -125.25}, {3000, 500.75}, {4000, 0}},
       {{0, 0}, {1000, 509.91964285718956}, {2000, -536.67857142853654}, {3000, 885.29464285717688},
        {4000, 3.0382807381101884e-11}}},
      {"site coordinates", 0, 0.001, 10,
       {{1234567.5, 7654321.25}, {1234600.75, 7654350.5}, {1234650.25, 7654320.125}, {1234700, 7654380.875}},
       {{1234567.5, 7654321.25}, {1234596.433334783, 7654372.4749596845},
        {1234651.2666681185, 7654291.8499596175}, {1234700.0000018161, 7654380.8749494897}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.fit.size());
    std::vector<double> xs, ys;
    for (const Point& p : c.fit) xs.push_back(p.x), ys.push_back(p.y);
    std::vector<double> cx(n), cy(n);
    int count = 0, sweeps = 0;
    ASSERT_EQ(CalcInterpolatingBSplineControlPoints(n, xs.data(), ys.data(), c.closed, &count, cx.data(),
                                                    cy.data(), c.tolerance, &sweeps),
              0);
    ASSERT_EQ(count, n);
    // Evenly spaced points on a line are already their own control points, as (0 + 4 * 1 + 2) / 6
    // = 1, so one sweep is enough there.
    EXPECT_EQ(sweeps, c.sweeps);
    for (int i = 0; i < n; ++i) {
      // EXPECT_EQ leaves no room for rounding, so even reordering the arithmetic of the fit can
      // fail here. In the open rows the first control point equals the first fit point, while the
      // last may only come close: 17.999997946339136 for 18 in the wave.
      EXPECT_EQ(cx[i], c.controls[i].x) << "control point " << i;
      EXPECT_EQ(cy[i], c.controls[i].y) << "control point " << i;
    }
  }
}

TEST(CurvePointsTest, InterpolatingSplineStopsWhenRoundingAloneMovesThePoints) {
  struct Case {
    const char* name;
    int closed;
    std::vector<double> xs, ys;
  };
  std::vector<Case> cases;
  {
    Case c{"alternating far above and below the axis", 0, {}, {}};
    // Neighbouring doubles near 1e17 are 16 apart, so a coordinate either stays put or moves by
    // far more than the tolerance 0.001.
    for (int i = 0; i < 200; ++i) c.xs.push_back(i), c.ys.push_back(i % 2 ? 1e17 : -1e17);
    cases.push_back(c);
  }
  {
    Case c{"a small figure far from the origin", 0, {}, {}};
    // Doubles near 1e15 are 0.125 apart, so the steps of 0.25 are kept exactly while the tolerance
    // cannot be resolved.
    for (int i = 0; i < 50; ++i) c.xs.push_back(1e15 + i * 0.25), c.ys.push_back(3e14 + (i % 3) * 0.5);
    cases.push_back(c);
    // The vector already holds its own copy, so changing c here leaves the open case as it was.
    c.name = "the same figure closed", c.closed = 1;
    cases.push_back(c);
  }
  {
    Case c{"points at nearly the same place far out", 0, {}, {}};
    // The spacing near 1e13 is about 0.00195, so the 0.002 steps round to a single unit in the
    // last place.
    for (int i = 0; i < 40; ++i) c.xs.push_back(1e13 + (i % 2) * 0.002), c.ys.push_back(-1e13 + (i % 5) * 0.002);
    cases.push_back(c);
  }
  {
    Case c{"points that repeat far out", 0, {}, {}};
    // Integer division: x holds for three points in a row, then steps by 64.
    for (int i = 0; i < 30; ++i) c.xs.push_back(1e16 + (i / 3) * 64.0), c.ys.push_back(i % 2 ? 1e16 : -1e16);
    cases.push_back(c);
    c.name = "the same points closed", c.closed = 1;
    cases.push_back(c);
  }
  {
    Case c{"near the largest doubles", 0, {}, {}};
    for (int i = 0; i < 60; ++i) c.xs.push_back(i % 2 ? 1e300 : -1e300), c.ys.push_back(i % 3 ? 1e300 : -1e300);
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int n = static_cast<int>(c.xs.size());
    double size = 0;
    // The largest coordinate scales the error bound below: 1e17 allows 1000, 1e13 about 0.1.
    for (int i = 0; i < n; ++i) size = std::fmax(size, std::fmax(std::fabs(c.xs[i]), std::fabs(c.ys[i])));
    std::vector<double> cx(n), cy(n);
    int count = 0, sweeps = 0;
    ASSERT_EQ(CalcInterpolatingBSplineControlPoints(n, c.xs.data(), c.ys.data(), c.closed, &count, cx.data(),
                                                    cy.data(), 0.001, &sweeps),
              0);
    // Sweeping to the cap of 10,000 is what stalled the open of such files.
    EXPECT_LT(sweeps, 100);
    // Still the curve through the points, as near as doubles out there allow.
    for (int i = 0; i < n; ++i) {
      double x = 0, y = 0;
      SplineJoint(cx, cy, c.closed, i, &x, &y);
      ASSERT_TRUE(std::isfinite(x) && std::isfinite(y)) << "point " << i;
      // hypot does not overflow on the way, whereas squaring differences near 1e286 would.
      EXPECT_LE(std::hypot(x - c.xs[i], y - c.ys[i]), 1e-14 * size) << "point " << i;
    }
  }
}

TEST(CurvePointsTest, ArcsFromTangentAndFromThreePoints) {
  double cx, cy, r, a1, a2;
  int flag;
  // The centre lies on the normal at the start, (0, k), equally far from (1, 1): 1 + (1 - k)² = k²
  // gives k = 1. Seen from there the start is at 270 and the end at 0.
  ASSERT_EQ(CalcArcFromTangent(0, 0, 1, 0, 1, 1, &cx, &cy, &r, &a1, &a2, &flag), 1);
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 1, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(a1, 270, 1e-9);
  EXPECT_NEAR(a2, 0, 1e-9);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(CalcArcFromTangent(0, 0, 1, 0, 1, -1, &cx, &cy, &r, &a1, &a2, &flag), 1);
  EXPECT_NEAR(cy, -1, 1e-12);
  // The angles still run counter-clockwise, so the start, at 90, is now the second one; flag = 1
  // tells that the arc is travelled clockwise.
  EXPECT_NEAR(a1, 0, 1e-9);
  EXPECT_NEAR(a2, 90, 1e-9);
  EXPECT_EQ(flag, 1);
  // The end lies on the tangent itself, so no circle fits and the result is 0.
  EXPECT_EQ(CalcArcFromTangent(0, 0, 1, 0, 5, 0, &cx, &cy, &r, &a1, &a2, &flag), 0);

  // The order is start, end, then a point the arc passes through.
  ASSERT_EQ(CalcArcFrom3Points(1, 0, -1, 0, 0, 1, &cx, &cy, &r, &a1, &a2), 1);
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 0, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(a1, 0, 1e-9);
  EXPECT_NEAR(a2, 180, 1e-9);
  // Passing through (0, -1) takes the lower half, travelled clockwise, so the counter-clockwise
  // angles are 180 to 0 with flag 1.
  ASSERT_EQ(CalcArcFrom3PointsDir(1, 0, -1, 0, 0, -1, &cx, &cy, &r, &a1, &a2, &flag), 1);
  EXPECT_NEAR(a1, 180, 1e-9);
  EXPECT_NEAR(a2, 0, 1e-9);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(CalcArcFrom3Points(0, 0, 1, 1, 2, 2, &cx, &cy, &r, &a1, &a2), 0);
}

TEST(CurvePointsTest, NearestPointTiesKeepFirstOrLast) {
  const double xs[3] = {1, -1, 0.5}, ys[3] = {0, 0, 3};
  double x = 0, y = 0;
  // (1, 0) and (-1, 0) are equally near, and the earlier vertex wins.
  EXPECT_EQ(FindNearestVertex(3, 0, 0, xs, ys, &x, &y), 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(FindNearestVertex(1, 9, 9, xs, ys, &x, &y), 0);
  EXPECT_EQ(FindNearestVertex(0, 9, 9, xs, ys, &x, &y), -1);
  // The opposite tie rule: three of the points are at distance 1, and the last of them is taken.
  FindNearestOf4Points(0, 0, 1, 0, 0, 1, 5, 5, -1, 0, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 0);
  EXPECT_DOUBLE_EQ(CalcDistance2D(0, 0, 3, 4), 5);
}

}  // namespace
}  // namespace geometry
