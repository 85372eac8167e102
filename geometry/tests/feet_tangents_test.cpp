// Normal feet, tangent points and 3D lines.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "geometry/ellipse_intersections.h"
#include "geometry/tests/point_matchers.h"
#include "geometry/feet_tangents.h"

namespace geometry {
namespace {

using testing::ExpectSamePoints;
using testing::Pt;

TEST(NormalFeet, EllipseTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* label;
    double px, py, cx, cy, a, b, rot;
    std::vector<Pt> feet;
    double tol;
  };
  // For the point (0, 0.5) inside the 2 by 1 ellipse, the normal condition gives y = -1/6 and x =
  // ±2·sqrt(35/36) = ±1.97203, besides the two feet at x = 0. The third row is the same figure
  // turned by 90 and moved to (3, 4): local (x, y) becomes (3 - y, 4 + x). Every point of a circle
  // is a foot for its centre, so that row expects a count of 0 and not some arbitrary choice.
  const Case cases[] = {
      {"far on the axis", 10, 0, 0, 0, 4, 1, 0, {{4, 0}, {-4, 0}}, 1e-12},
      {"inside", 0, 0.5, 0, 0, 2, 1, 0,
       {{1.9720266, -0.1666667}, {-1.9720266, -0.1666667}, {0, 1}, {0, -1}}, 1e-7},
      {"placed and turned", 3 - 0.5, 4, 3, 4, 2, 1, 90,
       {{3 + 0.1666667, 4 + 1.9720266}, {3 + 0.1666667, 4 - 1.9720266}, {2, 4}, {4, 4}}, 1e-7},
      {"centre of a circle", 1, 1, 1, 1, 2, 2, 0, {}, 0},
      {"zero axis", 5, 5, 0, 0, 0, 1, 0, {}, 0},
      {"not a number", nan, 0, 0, 0, 2, 1, 0, {}, 0},
  };
  for (const Case& c : cases) {
    double xs[4] = {}, ys[4] = {};
    const int n = CalcEllipseNormalFeet(c.px, c.py, c.cx, c.cy, c.a, c.b, c.rot, xs, ys);
    ExpectSamePoints(n, xs, ys, c.feet, c.tol, c.label);
  }
}

TEST(NormalFeet, EllipticArcKeepsFeetOnTheArc) {
  // Ellipse a = 4, b = 1 turned by 30 at (2, 1); the arc 0..90.
  const double px = 2.5, py = 1.5;
  double all[2][4];
  // The feet of the whole ellipse serve as the reference. The arc version must return exactly
  // those that IsPointOnEllipticArc accepts, in the same order.
  const int n = CalcEllipseNormalFeet(px, py, 2, 1, 4, 1, 30, all[0], all[1]);
  ASSERT_GT(n, 1);
  double xs[4], ys[4];
  const int kept = CalcEllipticArcNormalFeet(px, py, 2, 1, 4, 1, 30, 0, 90, xs, ys);
  int expected = 0;
  for (int i = 0; i < n; ++i) {
    if (IsPointOnEllipticArc(all[0][i], all[1][i], 2, 1, 4, 1, 30, 0, 90)) {
      // Stops before a slot of xs and ys is read that the arc call did not count as filled.
      ASSERT_LT(expected, kept);
      // Exact equality is intended: a foot kept on the arc must be the very value found for the
      // whole ellipse, not one computed anew with different rounding.
      EXPECT_EQ(xs[expected], all[0][i]);
      EXPECT_EQ(ys[expected], all[1][i]);
      ++expected;
    }
  }
  EXPECT_EQ(kept, expected);
  // These two bounds keep the test meaningful. At least one foot must be dropped and at least one
  // kept, or the filter would not have been exercised.
  EXPECT_LT(kept, n);
  EXPECT_GT(kept, 0);
}

TEST(TangentPoints, Cases) {
  double xa, ya, xb, yb;
  // The first two arguments are the outside point and the next two the axes. For a unit circle
  // seen from distance 2 the tangent points lie at x = 1/2 and y = ±sqrt(3/4), and the lower one
  // fills the first slot.
  ASSERT_EQ(CalcEllipseTangentPointsAtOrigin(2, 0, 1, 1, &xa, &ya, &xb, &yb), 2);
  EXPECT_NEAR(xa, 0.5, 1e-15);
  EXPECT_NEAR(ya, -std::sqrt(0.75), 1e-15);
  EXPECT_NEAR(xb, 0.5, 1e-15);
  EXPECT_NEAR(yb, std::sqrt(0.75), 1e-15);
  // On the ellipse: one point, both slots.
  ASSERT_EQ(CalcEllipseTangentPointsAtOrigin(2, 0, 2, 1, &xa, &ya, &xb, &yb), 1);
  EXPECT_EQ(xa, 2);
  EXPECT_EQ(xb, 2);
  // From the centre, and from (1, 0) inside the 2 by 1 ellipse, no tangent exists, so the count is
  // 0.
  EXPECT_EQ(CalcEllipseTangentPointsAtOrigin(0, 0, 2, 1, &xa, &ya, &xb, &yb), 0);
  EXPECT_EQ(CalcEllipseTangentPointsAtOrigin(1, 0, 2, 1, &xa, &ya, &xb, &yb), 0);

  // Rotation 360 goes through the rotation and gives the points of rotation 0.
  double pa[4], pb[4];
  ASSERT_EQ(CalcEllipseTangentPoints(7, 5, 1, 2, 3, 1, 0, &pa[0], &pa[1], &pa[2], &pa[3]), 2);
  ASSERT_EQ(CalcEllipseTangentPoints(7, 5, 1, 2, 3, 1, 360, &pb[0], &pb[1], &pb[2], &pb[3]), 2);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(pa[i], pb[i], 1e-12);
  // Each tangent point of a turned ellipse lies on it, and the line from the
  // point to it is tangent there: perpendicular to the gradient of the
  // ellipse's equation in its own frame.
  ASSERT_EQ(CalcEllipseTangentPoints(7, 5, 1, 2, 3, 1, 25, &xa, &ya, &xb, &yb), 2);
  const double rho = 25 * std::acos(-1.0) / 180;
  for (const Pt& t : {Pt{xa, ya}, Pt{xb, yb}}) {
    // Undoes the placement: subtract the centre (1, 2), then turn by -25 degrees. In that frame
    // the ellipse is x²/9 + y² = 1.
    const double lx = std::cos(rho) * (t.x - 1) + std::sin(rho) * (t.y - 2);
    const double ly = std::cos(rho) * (t.y - 2) - std::sin(rho) * (t.x - 1);
    EXPECT_NEAR(lx * lx / 9 + ly * ly, 1, 1e-12);
    // The direction from the tangent point to (7, 5), turned into the same frame. No centre is
    // subtracted because this is a difference of two points.
    const double dx = std::cos(rho) * (7 - t.x) + std::sin(rho) * (5 - t.y);
    const double dy = std::cos(rho) * (5 - t.y) - std::sin(rho) * (7 - t.x);
    // The gradient is (2·lx/9, 2·ly). The common factor 2 is left out, as it does not matter for a
    // product that must be zero.
    EXPECT_NEAR(dx * lx / 9 + dy * ly, 0, 1e-12);
  }
  EXPECT_EQ(CalcEllipseTangentPoints(std::numeric_limits<double>::infinity(), 0, 0, 0, 2, 1, 0, &xa, &ya, &xb, &yb), 0);
}

TEST(Lines3D, ParallelAndFoot) {
  EXPECT_EQ(IsParallel3D(0, 0, 0, 1, 2, 3, 5, 5, 5, 3, 1, -1), 1);  // opposite directions
  EXPECT_EQ(IsParallel3D(0, 0, 0, 0, 0, 0, 5, 5, 5, 3, 1, -1), 0);  // zero length
  // A slope of 0.01 between the directions is already enough to count as not parallel.
  EXPECT_EQ(IsParallel3D(0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0.01, 0), 0);

  double fx, fy, fz;
  // The foot is taken on the endless line through the two points, so it may lie outside them, as
  // the next call shows. Two equal points define no direction and give 0.
  ASSERT_EQ(CalcPerpendicularFoot3D(1, 5, 7, 0, 0, 0, 2, 0, 0, &fx, &fy, &fz), 1);
  EXPECT_EQ(fx, 1);
  EXPECT_EQ(fy, 0);
  EXPECT_EQ(fz, 0);
  ASSERT_EQ(CalcPerpendicularFoot3D(9, 0, 0, 0, 0, 0, 2, 0, 0, &fx, &fy, &fz), 1);
  EXPECT_EQ(fx, 9);  // beyond the segment
  EXPECT_EQ(CalcPerpendicularFoot3D(1, 1, 1, 2, 2, 2, 2, 2, 2, &fx, &fy, &fz), 0);
}

TEST(Lines3D, IntersectTable) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The array p holds four points of three coordinates each: two on the first line, then two on
  // the second. In these rows 1 means a common point was found, 0 parallel lines, and -1 covers
  // skew lines, a line that is too short and non-finite input.
  struct Case {
    const char* label;
    double p[12];
    int result;
    double x, y, z;
  };
  const Case cases[] = {
      {"plane z = 5", {0, 0, 5, 2, 4, 5, 0, 4, 5, 2, 0, 5}, 1, 1, 2, 5},
      {"shared end point", {1, 1, 1, 2, 3, 4, 1, 1, 1, 0, 5, 2}, 1, 1, 1, 1},
      {"shared second end", {0, 0, 0, 2, 3, 4, 7, 7, 7, 2, 3, 4}, 1, 2, 3, 4},
      {"skew 0.01 apart", {0, 0, 0, 1, 0, 0, 0.5, -1, 0.01, 0.5, 1, 0.01}, -1, 0, 0, 0},
      {"parallel", {0, 0, 0, 1, 1, 1, 0, 1, 0, 2, 3, 2}, 0, 0, 0, 0},
      {"too short", {0, 0, 0, 0.00001, 0, 0, 0, 1, 0, 1, 1, 0}, -1, 0, 0, 0},
      {"oblique plane", {0, 0, 0, 2, 2, 2, 0, 2, 0, 2, 0, 2}, 1, 1, 1, 1},
      {"plane x = 3", {3, 0, 0, 3, 2, 2, 3, 0, 2, 3, 2, 0}, 1, 3, 1, 1},
      {"not a number", {nan, 0, 0, 1, 0, 0, 0, 1, 0, 0, -1, 0}, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // The value -99 occurs in no row as an expected coordinate, so finding it afterwards shows
    // that a call without a result left x alone.
    double x = -99, y = -99, z = -99;
    const double* p = c.p;
    const int result = IntersectLine3DLine3D(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8],
                                             p[9], p[10], p[11], &x, &y, &z);
    EXPECT_EQ(result, c.result) << c.label;
    if (c.result == 1) {
      EXPECT_NEAR(x, c.x, 1e-12) << c.label;
      EXPECT_NEAR(y, c.y, 1e-12) << c.label;
      EXPECT_NEAR(z, c.z, 1e-12) << c.label;
    } else {
      EXPECT_EQ(x, -99) << c.label << ": nothing written";
    }
  }
  // p3 on the first line: p3 is written and the result is -1.
  double x, y, z;
  EXPECT_EQ(IntersectLine3DLine3D(0, 0, 0, 4, 0, 0, 1, 0, 0, 1, 3, 0, &x, &y, &z), -1);
  EXPECT_EQ(x, 1);
}

}  // namespace
}  // namespace geometry

namespace geometry {
namespace {

// Configurations where the closed form alone loses feet: points near an axis
// (a root at ±1 picks up an imaginary part) and points seen through a nearly
// circular ellipse (the normal condition misses the 1e-10 tolerance).
TEST(NormalFeet, IllConditionedConfigurationsKeepEveryFoot) {
  struct Case { double px, py, cx, cy, a, b, rot; int feet; };
  const Case cases[] = {
      {28.2005, 2.75423, 15.9597, -7.98732, 7.61023, 6.24211, 216.889, 2},
      {13.1667, 30.1099, 5.30766, 26.4528, 9.65759, 1.64253, 25.0747, 4},
      {43.8731, 25.4956, 43.6778, 25.6859, 0.426329, 0.361285, 225.775, 2},
      {-51.3966, 13.1397, -46.3058, 5.99475, 5.21421, 5.19855, 34.3514, 2},
      {-34.3387, -12.1988, -34.3483, -12.3284, 1.79464, 0.254322, 83.588, 4},
      {3.35212, -33.4164, 6.03176, -30.5272, 6.87619, 4.52062, 47.1094, 2},
  };
  // The rows give only the number of feet. Each foot is then checked against the definition: it
  // lies on the ellipse, the line to the point is normal there, and it differs from the feet
  // before it.
  for (const Case& c : cases) {
    double xs[4], ys[4];
    ASSERT_EQ(CalcEllipseNormalFeet(c.px, c.py, c.cx, c.cy, c.a, c.b, c.rot, xs, ys), c.feet)
        << c.px << ", " << c.py;
    const double rho = c.rot * std::acos(-1.0) / 180;
    const double co = std::cos(rho), si = std::sin(rho);
    // The point itself in the ellipse's frame, so that it can be compared with lx and ly below.
    const double qx = co * (c.px - c.cx) + si * (c.py - c.cy), qy = co * (c.py - c.cy) - si * (c.px - c.cx);
    for (int i = 0; i < c.feet; ++i) {
      const double lx = co * (xs[i] - c.cx) + si * (ys[i] - c.cy);
      const double ly = co * (ys[i] - c.cy) - si * (xs[i] - c.cx);
      EXPECT_NEAR(lx * lx / (c.a * c.a) + ly * ly / (c.b * c.b), 1, 1e-9);
      // The tangent (−a sin φ, b cos φ) is perpendicular to foot − point.
      const double phi = std::atan2(ly / c.b, lx / c.a);
      const double tx = -c.a * std::sin(phi), ty = c.b * std::cos(phi);
      // Dividing by the tangent's length leaves the part of foot minus point that runs along the
      // curve, as a distance. The tolerance then means the same for an axis of 0.25 as for one of
      // 9.
      EXPECT_NEAR(((lx - qx) * tx + (ly - qy) * ty) / std::hypot(tx, ty), 0, 1e-9) << i;
      // Keeps the count from being reached by reporting one foot twice.
      for (int j = 0; j < i; ++j) EXPECT_GT(std::hypot(xs[i] - xs[j], ys[i] - ys[j]), 1e-6);
    }
  }
}

}  // namespace
}  // namespace geometry
