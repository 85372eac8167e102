// Intersections with ellipses and elliptic arcs at drawing level.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/ellipse_intersections.h"
#include "geometry/tests/point_matchers.h"
#include "geometry/intersections.h"

namespace geometry {
namespace {

using testing::ExpectSamePoints;
using testing::Pt;

TEST(LineEllipse, PointOrderAndTouching) {
  double xa, ya, xb, yb;
  // Left to right through the centre: the right-hand point comes first.
  ASSERT_EQ(IntersectLineEllipse(5, 3, 2, 1, 0, 0, 3, 10, 3, &xa, &ya, &xb, &yb), 2);
  EXPECT_NEAR(xa, 7, 1e-12);
  EXPECT_NEAR(ya, 3, 1e-12);
  EXPECT_NEAR(xb, 3, 1e-12);
  // The circle functions put the nearer point first.
  double cxa, cya, cxb, cyb;
  ASSERT_EQ(IntersectLineCircle(5, 3, 2, 0, 3, 10, 3, &cxa, &cya, &cxb, &cyb), 2);
  EXPECT_NEAR(cxa, 3, 1e-12);

  // Tangent: one point, both slots hold it.
  ASSERT_EQ(IntersectLineEllipseAtOrigin(2, 1, -5, 1, 5, 1, &xa, &ya, &xb, &yb), 1);
  EXPECT_EQ(xa, xb);
  EXPECT_EQ(ya, yb);
  EXPECT_NEAR(xa, 0, 1e-15);
  EXPECT_NEAR(ya, 1, 1e-15);

  // Rotation 90 is the ellipse with a and b exchanged.
  double rxa, rya, rxb, ryb, sxa, sya, sxb, syb;
  ASSERT_EQ(IntersectLineEllipse(1, 1, 2, 1, 90, -3, 0, 4, 2.5, &rxa, &rya, &rxb, &ryb), 2);
  ASSERT_EQ(IntersectLineEllipse(1, 1, 1, 2, 0, -3, 0, 4, 2.5, &sxa, &sya, &sxb, &syb), 2);
  EXPECT_NEAR(rxa, sxa, 1e-12);
  EXPECT_NEAR(rya, sya, 1e-12);
  EXPECT_NEAR(rxb, sxb, 1e-12);
  EXPECT_NEAR(ryb, syb, 1e-12);
}

TEST(LineEllipse, DegenerateAndNonFiniteInputGiveNothing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double cx, cy, a, b, rot, x1, y1, x2, y2; };
  const Case cases[] = {
      {0, 0, 2, 1, 0, 1, 1, 1, 1},       // zero-length line
      {0, 0, 2, 1, 0, -5, 3, 5, 3},      // misses
      {0, 0, 0, 0, 0, -5, 0, 5, 0},      // no ellipse
      {nan, 0, 2, 1, 0, -5, 0, 5, 0},    {0, 0, 2, 1, 0, -5, inf, 5, 0},
      {0, 0, 2, 1, nan, -5, 0, 5, 0},    {0, 0, inf, 1, 0, -5, 0, 5, 0},
  };
  for (const Case& c : cases) {
    double xa = 0, ya = 0, xb = 0, yb = 0;
    EXPECT_EQ(IntersectLineEllipse(c.cx, c.cy, c.a, c.b, c.rot, c.x1, c.y1, c.x2, c.y2, &xa, &ya, &xb, &yb), 0);
    EXPECT_EQ(IntersectSegmentEllipse(c.cx, c.cy, c.a, c.b, c.rot, c.x1, c.y1, c.x2, c.y2, &xa, &ya, &xb, &yb), 0);
  }
}

TEST(SegmentEllipse, KeepsOnlyPointsOnTheSegment) {
  double xa, ya, xb, yb;
  // Ends inside: only the crossing at x = 2 lies on the segment; it is the
  // first of the line's points.
  ASSERT_EQ(IntersectSegmentEllipse(0, 0, 2, 1, 0, 0, 0, 5, 0, &xa, &ya, &xb, &yb), 1);
  EXPECT_NEAR(xa, 2, 1e-12);
  // Drawn the other way the crossing is the line's second point and moves to
  // the first slot.
  ASSERT_EQ(IntersectSegmentEllipse(0, 0, 2, 1, 0, 0, 0, -5, 0, &xa, &ya, &xb, &yb), 1);
  EXPECT_NEAR(xa, -2, 1e-12);
  // Wholly inside, and far outside the box.
  EXPECT_EQ(IntersectSegmentEllipse(0, 0, 2, 1, 0, -1, 0, 1, 0, &xa, &ya, &xb, &yb), 0);
  EXPECT_EQ(IntersectSegmentEllipse(0, 0, 2, 1, 30, 10, 10, 12, 12, &xa, &ya, &xb, &yb), 0);
  // Across a rotated ellipse.
  ASSERT_EQ(IntersectSegmentEllipse(1, 2, 3, 1, 45, -9, 2, 9, 2, &xa, &ya, &xb, &yb), 2);
  EXPECT_NEAR(ya, 2, 1e-12);
}

TEST(EllipticArc, ParametricAngleTest) {
  // a = 4, b = 1: the polar angle 60 is the parametric angle ≈ 81.8, on the
  // arc 0..90; the polar angle 100 is not.
  const double r60 = std::acos(-1.0) / 3, r100 = 100 * std::acos(-1.0) / 180;
  const double t60 = std::atan2(std::sin(r60) * 4, std::cos(r60));
  const double x60 = 4 * std::cos(t60), y60 = std::sin(t60);
  EXPECT_NEAR(t60 * 180 / std::acos(-1.0), 81.79, 0.01);
  EXPECT_TRUE(IsPointOnEllipticArc(x60, y60, 0, 0, 4, 1, 0, 0, 90));
  const double t100 = std::atan2(std::sin(r100) * 4, std::cos(r100));
  EXPECT_FALSE(IsPointOnEllipticArc(4 * std::cos(t100), std::sin(t100), 0, 0, 4, 1, 0, 0, 90));
  // Placed and rotated, and an arc through 0.
  const double rot = 30 * std::acos(-1.0) / 180;
  auto place = [&](double tDeg, double* x, double* y) {
    const double t = tDeg * std::acos(-1.0) / 180;
    const double lx = 4 * std::cos(t), ly = std::sin(t);
    *x = 5 + lx * std::cos(rot) - ly * std::sin(rot);
    *y = -2 + lx * std::sin(rot) + ly * std::cos(rot);
  };
  struct Case { double t, start, end; bool on; };
  const Case cases[] = {{45, 0, 90, true},   {135, 0, 90, false}, {350, 300, 20, true},
                        {10, 300, 20, true}, {200, 300, 20, false}, {270, 270, 270, true}};
  for (const Case& c : cases) {
    double x, y;
    place(c.t, &x, &y);
    EXPECT_EQ(IsPointOnEllipticArc(x, y, 5, -2, 4, 1, 30, c.start, c.end), c.on) << c.t;
  }
}

TEST(LineEllipticArc, FiltersByParametricAngle) {
  double xa, ya, xb, yb;
  // The upper half of the ellipse: the vertical line x = 1 meets it once.
  ASSERT_EQ(IntersectLineEllipticArc(0, 0, 2, 1, 0, 0, 180, 1, -5, 1, 5, &xa, &ya, &xb, &yb), 1);
  EXPECT_NEAR(xa, 1, 1e-12);
  EXPECT_NEAR(ya, std::sqrt(0.75), 1e-12);
  // The segment from the centre upwards misses the lower half.
  EXPECT_EQ(IntersectSegmentEllipticArc(0, 0, 2, 1, 0, 180, 360, 1, 0, 1, 5, &xa, &ya, &xb, &yb), 0);
  ASSERT_EQ(IntersectSegmentEllipticArc(0, 0, 2, 1, 0, 0, 180, 1, 0, 1, 5, &xa, &ya, &xb, &yb), 1);
  EXPECT_NEAR(ya, std::sqrt(0.75), 1e-12);
}

TEST(EllipseEllipse, TableOfPairs) {
  struct Case {
    const char* label;
    double cx1, cy1, a1, b1, r1, cx2, cy2, a2, b2, r2;
    std::vector<Pt> points;
  };
  const double q = 0.894427191;
  const Case cases[] = {
      {"shifted up", 0, 0, 2, 1, 0, 0, 0.5, 2, 1, 0, {{1.9364917, 0.25}, {-1.9364917, 0.25}}},
      {"crossed", 0, 0, 2, 1, 0, 0, 0, 2, 1, 90, {{q, q}, {q, -q}, {-q, q}, {-q, -q}}},
      {"placed crossed", 10, -4, 2, 1, 0, 10, -4, 1, 2, 0,
       {{10 + q, -4 + q}, {10 + q, -4 - q}, {10 - q, -4 + q}, {10 - q, -4 - q}}},
      {"far apart", 0, 0, 2, 1, 0, 5, 0, 1, 1, 0, {}},
      {"zero axis", 0, 0, 0, 1, 0, 0, 0, 2, 1, 0, {}},
      {"tiny axis", 0, 0, 2, 1e-9, 0, 0, 0, 2, 1, 0, {}},
      {"same ellipse", 1, 1, 2, 1, 0, 1, 1, 2, 1, 0, {}},
  };
  for (const Case& c : cases) {
    double xs[4] = {}, ys[4] = {};
    const int n = IntersectEllipseEllipse(c.cx1, c.cy1, c.a1, c.b1, c.r1, c.cx2, c.cy2, c.a2, c.b2, c.r2, xs, ys);
    ExpectSamePoints(n, xs, ys, c.points, 1e-7, c.label);
  }
}

TEST(EllipseEllipse, CircleAsEllipseMatchesCircleCircle) {
  double xs[4], ys[4];
  const int n = IntersectCircleEllipse(0, 0, 1.5, 1.5, 0, 1, 0.5, 1, xs, ys);
  double xa, ya, xb, yb;
  ASSERT_EQ(IntersectCircleCircle(0, 0, 1.5, 1, 0.5, 1, &xa, &ya, &xb, &yb), 2);
  ExpectSamePoints(n, xs, ys, {{xa, ya}, {xb, yb}}, 1e-9, "circle pair");
}

TEST(EllipseEllipse, NeverWritesBeyondFourSlots) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Guard slots around the four output slots stay untouched.
  double xs[6], ys[6];
  for (int i = 0; i < 6; ++i) xs[i] = ys[i] = -777;
  const int n = IntersectEllipseEllipse(0, 0, 2, 1, 0, 0, 0, 1, 2, 0, xs + 1, ys + 1);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(xs[0], -777);
  EXPECT_EQ(xs[5], -777);
  EXPECT_EQ(ys[5], -777);
  EXPECT_EQ(IntersectEllipseEllipse(nan, 0, 2, 1, 0, 0, 0, 1, 2, 0, xs + 1, ys + 1), 0);
  EXPECT_EQ(IntersectEllipseEllipse(0, 0, 2, 1, 0, 0, 0, 1, 2, std::numeric_limits<double>::infinity(),
                                    xs + 1, ys + 1), 0);
}

TEST(CurvedPairs, ArcAndEllipticArcFilters) {
  const double q = 0.894427191;
  // Ellipse a = 2, b = 1 against a circle of radius √1.6 at the origin: the
  // four points (±q, ±q).
  const double r = std::sqrt(2 * q * q);
  struct Case { const char* label; int which; std::vector<Pt> points; };
  const Case cases[] = {
      {"circle", 0, {{q, q}, {q, -q}, {-q, q}, {-q, -q}}},
      {"arc 0..90 of the circle", 1, {{q, q}}},
      {"elliptic arc 90..270 of the ellipse", 2, {{-q, q}, {-q, -q}}},
      {"elliptic arc 90..270 and circular arc 0..180", 3, {{-q, q}}},
      {"ellipse and elliptic arc 270..90 of the crossed ellipse", 4, {{q, q}, {q, -q}}},
      {"two elliptic arcs", 5, {{q, -q}}},
  };
  for (const Case& c : cases) {
    double xs[4] = {}, ys[4] = {};
    int n = -1;
    switch (c.which) {
      case 0: n = IntersectCircleEllipse(0, 0, 2, 1, 0, 0, 0, r, xs, ys); break;
      case 1: n = IntersectArcEllipse(0, 0, 2, 1, 0, 0, 0, r, 0, 90, xs, ys); break;
      case 2: n = IntersectCircleEllipticArc(0, 0, 2, 1, 0, 90, 270, 0, 0, r, xs, ys); break;
      case 3: n = IntersectArcEllipticArc(0, 0, 2, 1, 0, 90, 270, 0, 0, r, 0, 180, xs, ys); break;
      // The crossed ellipse a = 1, b = 2: its parametric 270..90 is x ≥ 0.
      case 4: n = IntersectEllipseEllipticArc(0, 0, 2, 1, 0, 0, 0, 1, 2, 0, 270, 90, xs, ys); break;
      // ... and the first ellipse's 180..360 is y ≤ 0.
      case 5:
        n = IntersectEllipticArcEllipticArc(0, 0, 2, 1, 0, 180, 360, 0, 0, 1, 2, 0, 270, 90, xs, ys);
        break;
    }
    ExpectSamePoints(n, xs, ys, c.points, 1e-7, c.label);
  }
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

// Configurations where the pencil's rounding leaves the points a few 1e-8
// off the ellipses (thin, nearly concentric or congruent ellipses): they are
// refined instead of dropped.
TEST(EllipseEllipse, IllConditionedPairsKeepTheirPoints) {
  // Each ellipse: centre x, centre y, a, b, rotation.
  struct Case { double e1[5], e2[5]; int points; };
  const Case cases[] = {
      {{0.467744, -1.50705, 5.15638, 0.704159, 92.1489}, {-1.80699, -1.8019, 4.67948, 1.67881, 271.366}, 2},
      {{0.473225, 3.3558, 4.81749, 3.43266, 180.35}, {0.23396, 0.798379, 2.75637, 0.20831, 262.968}, 2},
      {{4.40232, 3.68655, 3.71849, 2.1465, 241.651}, {6.40776, 1.54867, 0.944972, 0.293702, 108.927}, 2},
      {{-2.61373, 4.30555, 3.97799, 4.3968, 148.753}, {-0.952455, 5.6426, 2.62905, 3.9685, 31.5907}, 2},
      {{1, 2, 3, 1, 10}, {1, 2, 3, 1, 60}, 4},
  };
  for (const Case& c : cases) {
    double xs[4], ys[4];
    ASSERT_EQ(IntersectEllipseEllipse(c.e1[0], c.e1[1], c.e1[2], c.e1[3], c.e1[4], c.e2[0], c.e2[1],
                                      c.e2[2], c.e2[3], c.e2[4], xs, ys),
              c.points)
        << c.e1[0] << ", " << c.e1[1];
    for (int i = 0; i < c.points; ++i) {
      for (const double* e : {c.e1, c.e2}) {
        const double rho = e[4] * std::acos(-1.0) / 180;
        const double lx = std::cos(rho) * (xs[i] - e[0]) + std::sin(rho) * (ys[i] - e[1]);
        const double ly = std::cos(rho) * (ys[i] - e[1]) - std::sin(rho) * (xs[i] - e[0]);
        EXPECT_NEAR(lx * lx / (e[2] * e[2]) + ly * ly / (e[3] * e[3]), 1, 1e-8) << i;
      }
    }
  }
}

}  // namespace
}  // namespace geometry
