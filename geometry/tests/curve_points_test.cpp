#include "geometry/curve_points.h"

#include <cmath>

#include <gtest/gtest.h>

namespace geometry {
namespace {

TEST(CurvePointsTest, EllipseAnglesConvertBothWays) {
  struct Case {
    double a, b, angle;
    int to_polar;
    double expected;
  };
  const double polar45 = std::atan2(std::sqrt(2.0) / 2, std::sqrt(2.0)) * 180 / M_PI;
  const Case cases[] = {
      {2, 1, 45, 1, polar45},  {2, 1, polar45, 0, 45}, {2, 1, 270, 0, 270},
      {2, 1, 90, 1, 90},       {2, 1, 200, 0, 0},      {3, 3, 123, 0, 123},
  };
  for (const Case& c : cases) {
    double expected = c.expected;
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
    EXPECT_NEAR(ConvertEllipseAngle(c.a, c.b, c.angle * M_PI / 180, c.to_polar, 1),
                expected * M_PI / 180, 1e-9);
  }
  // The rotated form measures from the ellipse's own axis.
  EXPECT_NEAR(ConvertEllipseAngleRotated(2, 1, 30, 75, 1, 0), polar45, 1e-9);
  EXPECT_NEAR(ConvertEllipseAngleRotated(2, 1, 30, 75 * M_PI / 180, 1, 1), polar45 * M_PI / 180,
              1e-9);
}

TEST(CurvePointsTest, PointsOnCirclesAndEllipses) {
  double x = 0, y = 0;
  CalcPointOnCircle(1, 2, 3, 90, &x, &y);
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 5, 1e-12);
  CalcPointOnEllipse(10, 0, 2, 1, 90, 0, &x, &y);
  EXPECT_NEAR(x, 10, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  double sine[361], cosine[361];
  InitSinCosTables(sine, cosine);
  EXPECT_NEAR(sine[30], 0.5, 1e-15);
  EXPECT_NEAR(cosine[60], 0.5, 1e-15);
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
  EXPECT_DOUBLE_EQ(x, 2);
  EXPECT_DOUBLE_EQ(y, 1.5);
}

TEST(CurvePointsTest, InterpolatingSplinePassesThroughThePoints) {
  const double line_x[3] = {0, 1, 2}, line_y[3] = {0, 2, 4};
  double cx[3], cy[3];
  int count = 0;
  ASSERT_EQ(CalcInterpolatingBSplineControlPoints(3, line_x, line_y, 0, &count, cx, cy, 0.001), 0);
  EXPECT_EQ(count, 3);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(cy[i], 2 * cx[i], 1e-9);

  const double xs[4] = {0, 10, 20, 10}, ys[4] = {0, -5, 0, 10};
  double kx[4], ky[4];
  ASSERT_EQ(CalcInterpolatingBSplineControlPoints(4, xs, ys, 1, &count, kx, ky, 1e-9), 0);
  for (int i = 0; i < 4; ++i) {
    const int p = (i + 3) % 4, n = (i + 1) % 4;
    double x = 0, y = 0;
    CalcCubicBSplinePoint(kx[p], ky[p], kx[i], ky[i], kx[n], ky[n], 0, 0, 0, &x, &y);
    EXPECT_NEAR(x, xs[i], 1e-6);
    EXPECT_NEAR(y, ys[i], 1e-6);
  }
  EXPECT_EQ(CalcInterpolatingBSplineControlPoints(1, xs, ys, 0, &count, kx, ky, 0.001), -1);
}

TEST(CurvePointsTest, ArcsFromTangentAndFromThreePoints) {
  double cx, cy, r, a1, a2;
  int flag;
  ASSERT_EQ(CalcArcFromTangent(0, 0, 1, 0, 1, 1, &cx, &cy, &r, &a1, &a2, &flag), 1);
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 1, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(a1, 270, 1e-9);
  EXPECT_NEAR(a2, 0, 1e-9);
  EXPECT_EQ(flag, 0);
  ASSERT_EQ(CalcArcFromTangent(0, 0, 1, 0, 1, -1, &cx, &cy, &r, &a1, &a2, &flag), 1);
  EXPECT_NEAR(cy, -1, 1e-12);
  EXPECT_NEAR(a1, 0, 1e-9);
  EXPECT_NEAR(a2, 90, 1e-9);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(CalcArcFromTangent(0, 0, 1, 0, 5, 0, &cx, &cy, &r, &a1, &a2, &flag), 0);

  ASSERT_EQ(CalcArcFrom3Points(1, 0, -1, 0, 0, 1, &cx, &cy, &r, &a1, &a2), 1);
  EXPECT_NEAR(cx, 0, 1e-12);
  EXPECT_NEAR(cy, 0, 1e-12);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(a1, 0, 1e-9);
  EXPECT_NEAR(a2, 180, 1e-9);
  ASSERT_EQ(CalcArcFrom3PointsDir(1, 0, -1, 0, 0, -1, &cx, &cy, &r, &a1, &a2, &flag), 1);
  EXPECT_NEAR(a1, 180, 1e-9);
  EXPECT_NEAR(a2, 0, 1e-9);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(CalcArcFrom3Points(0, 0, 1, 1, 2, 2, &cx, &cy, &r, &a1, &a2), 0);
}

TEST(CurvePointsTest, NearestPointTiesKeepFirstOrLast) {
  const double xs[3] = {1, -1, 0.5}, ys[3] = {0, 0, 3};
  double x = 0, y = 0;
  EXPECT_EQ(FindNearestVertex(3, 0, 0, xs, ys, &x, &y), 0);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(FindNearestVertex(1, 9, 9, xs, ys, &x, &y), 0);
  EXPECT_EQ(FindNearestVertex(0, 9, 9, xs, ys, &x, &y), -1);
  FindNearestOf4Points(0, 0, 1, 0, 0, 1, 5, 5, -1, 0, &x, &y);
  EXPECT_EQ(x, -1);
  EXPECT_EQ(y, 0);
  EXPECT_DOUBLE_EQ(CalcDistance2D(0, 0, 3, 4), 5);
}

}  // namespace
}  // namespace geometry
