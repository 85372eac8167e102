#include "geometry/intersections.h"

#include <gtest/gtest.h>

#include <cmath>

namespace geometry {
namespace {

constexpr double kUntouched = 12345.0;
const double kHalfRoot3 = std::sqrt(3.0) / 2;

struct Points {
  double xa = kUntouched, ya = kUntouched, xb = kUntouched, yb = kUntouched;
};

TEST(Intersections, IsParallelAndPerpendicularFoot) {
  EXPECT_EQ(IsParallel(0, 0, 1, 1, 5, 0, 7, 2), 1);
  EXPECT_EQ(IsParallel(0, 0, 1, 1, 5, 0, 7, 3), 0);
  EXPECT_EQ(IsParallel(3, 3, 3, 3, 0, 0, 1, 5), 1);  // a degenerate line

  double fx = kUntouched, fy = kUntouched;
  EXPECT_EQ(CalcPerpendicularFoot(5, 0.1, 2, 0, 2, 1, &fx, &fy), 1);  // vertical
  EXPECT_EQ(fx, 2);
  EXPECT_EQ(fy, 0.1);
  EXPECT_EQ(CalcPerpendicularFoot(5, 7, 0, 3, 1, 3, &fx, &fy), 1);  // horizontal, beyond
  EXPECT_EQ(fx, 5);
  EXPECT_EQ(fy, 3);
  EXPECT_EQ(CalcPerpendicularFoot(2, 0, 0, 0, 1, 1, &fx, &fy), 1);
  EXPECT_DOUBLE_EQ(fx, 1);
  EXPECT_DOUBLE_EQ(fy, 1);
  fx = fy = kUntouched;
  EXPECT_EQ(CalcPerpendicularFoot(2, 0, 1, 1, 1, 1, &fx, &fy), 0);
  EXPECT_EQ(fx, kUntouched);
}

TEST(Intersections, LineLine) {
  struct Case {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int result;
    double x, y;
  };
  const Case cases[] = {
      {0, 0, 2, 0, 1, -1, 1, 1, 1, 1, 0},   // crossing
      {0, 0, 2, 0, 2, 0, 2, 5, 1, 2, 0},    // meeting at an end point
      {0, 0, 1, 0, 3, -1, 3, 1, -1, 3, 0},  // beyond the first segment's end
      {0, 0, 2, 0, 0, 1, 2, 1, 0, kUntouched, kUntouched},  // parallel
      {0, 0, 2, 0, 1, 0, 3, 0, 0, kUntouched, kUntouched},  // collinear, overlapping
      {0, 0, 0, 0, 1, 0, 3, 5, 0, kUntouched, kUntouched},  // degenerate
  };
  for (const Case& c : cases) {
    double x = kUntouched, y = kUntouched;
    EXPECT_EQ(IntersectLineLine(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4, &x, &y),
              c.result);
    EXPECT_DOUBLE_EQ(x, c.x);
    EXPECT_DOUBLE_EQ(y, c.y);
  }
}

TEST(Intersections, LineCircleOrdersByLineParameter) {
  Points p;
  EXPECT_EQ(IntersectLineCircle(0, 0, 1, -2, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 2);
  EXPECT_EQ(p.xa, -1);
  EXPECT_EQ(p.xb, 1);
  // Reversed direction: the point nearer p1 first.
  EXPECT_EQ(IntersectLineCircle(0, 0, 1, 2, 0, -2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 2);
  EXPECT_EQ(p.xa, 1);
  EXPECT_EQ(p.xb, -1);
  p = Points();
  EXPECT_EQ(IntersectLineCircle(0, 0, 1, -3, 1, 3, 1, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_EQ(p.xa, 0);
  EXPECT_EQ(p.ya, 1);
  EXPECT_EQ(p.xb, kUntouched);
  EXPECT_EQ(IntersectLineCircle(0, 0, 1, 1, 1, 1, 1, &p.xa, &p.ya, &p.xb, &p.yb), 0);
  EXPECT_EQ(IntersectLineCircle(0, 0, 1, -3, 2, 3, 2, &p.xa, &p.ya, &p.xb, &p.yb), 0);
}

TEST(Intersections, SegmentCircle) {
  struct Case {
    double x1, y1, x2, y2;
    int result;
    double xa, ya;
  };
  const Case cases[] = {
      {1, 0, 3, 0, 1, 1, 0},     // end exactly on the circle
      {-0.5, 0, 0.5, 0, 0, 0, 0},  // wholly inside
      {0, 0, 3, 0, 1, 1, 0},     // only the second point on the segment
      {-3, 0, 3, 0, 2, -1, 0},
      {5, 5, 6, 6, 0, 0, 0},     // boxes apart
      {2, 2, 2, 2, 0, 0, 0},     // zero length
      {1, -3, 1, 3, 1, 1, 0},    // touching, measured along y
  };
  for (const Case& c : cases) {
    Points p;
    const int result =
        IntersectSegmentCircle(0, 0, 1, c.x1, c.y1, c.x2, c.y2, &p.xa, &p.ya, &p.xb, &p.yb);
    EXPECT_EQ(result, c.result) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    if (result > 0) {
      EXPECT_DOUBLE_EQ(p.xa, c.xa);
      EXPECT_NEAR(p.ya, c.ya, 1e-12);
    }
  }
}

TEST(Intersections, LineAndSegmentWithArc) {
  Points p;
  // Upper half arc 0..180 of the unit circle; the x axis meets both ends.
  EXPECT_EQ(IntersectLineArc(0, 0, 1, 0, 180, -2, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 2);
  // Quarter arc 0..90: only (1, 0) passes, copied into the first slot.
  EXPECT_EQ(IntersectLineArc(0, 0, 1, 0, 90, -2, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_DOUBLE_EQ(p.xa, 1);
  // Arc 90..180: only (-1, 0), the first point.
  EXPECT_EQ(IntersectLineArc(0, 0, 1, 90, 180, -2, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_DOUBLE_EQ(p.xa, -1);
  EXPECT_EQ(IntersectLineArc(0, 0, 1, 200, 340, -2, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 0);
  // The segment from the centre to the right reaches only (1, 0).
  EXPECT_EQ(IntersectSegmentArc(0, 0, 1, 270, 90, 0, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_DOUBLE_EQ(p.xa, 1);
  EXPECT_EQ(IntersectSegmentArc(0, 0, 1, 90, 180, 0, 0, 2, 0, &p.xa, &p.ya, &p.xb, &p.yb), 0);
}

TEST(Intersections, CircleCircle) {
  Points p;
  EXPECT_EQ(IntersectCircleCircle(0, 0, 1, 1, 0, 1, &p.xa, &p.ya, &p.xb, &p.yb), 2);
  EXPECT_DOUBLE_EQ(p.xa, 0.5);
  EXPECT_DOUBLE_EQ(p.ya, kHalfRoot3);  // left of the line between the centres
  EXPECT_DOUBLE_EQ(p.xb, 0.5);
  EXPECT_DOUBLE_EQ(p.yb, -kHalfRoot3);
  p = Points();
  EXPECT_EQ(IntersectCircleCircle(0, 0, 1, 2, 0, 1, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_EQ(p.xa, 1);
  EXPECT_EQ(p.ya, 0);
  EXPECT_EQ(IntersectCircleCircle(0, 0, 1, 0, 0, 1, &p.xa, &p.ya, &p.xb, &p.yb), 0);
  EXPECT_EQ(IntersectCircleCircle(0, 0, 1, 0, 0, 2, &p.xa, &p.ya, &p.xb, &p.yb), 0);
  EXPECT_EQ(IntersectCircleCircle(0, 0, 1, 5, 0, 1, &p.xa, &p.ya, &p.xb, &p.yb), 0);
  EXPECT_EQ(IntersectCircleCircle(0, 0, 3, 0.5, 0, 1, &p.xa, &p.ya, &p.xb, &p.yb), 0);
}

TEST(Intersections, CircleArcAndArcArc) {
  Points p;
  // The arc (1, 0) r 1 from 90 to 270 holds both crossings with the unit circle.
  EXPECT_EQ(IntersectCircleArc(0, 0, 1, 1, 0, 1, 90, 270, &p.xa, &p.ya, &p.xb, &p.yb), 2);
  // Its lower half only the second point, which moves into the first slot.
  EXPECT_EQ(IntersectCircleArc(0, 0, 1, 1, 0, 1, 180, 270, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_DOUBLE_EQ(p.ya, -kHalfRoot3);
  EXPECT_DOUBLE_EQ(p.yb, -kHalfRoot3);
  // The point must lie on both arcs.
  EXPECT_EQ(IntersectArcArc(0, 0, 1, 0, 90, 1, 0, 1, 90, 270, &p.xa, &p.ya, &p.xb, &p.yb), 1);
  EXPECT_DOUBLE_EQ(p.ya, kHalfRoot3);
  EXPECT_EQ(IntersectArcArc(0, 0, 1, 180, 300, 1, 0, 1, 90, 180, &p.xa, &p.ya, &p.xb, &p.yb),
            0);
  EXPECT_EQ(IntersectArcArc(0, 0, 1, 0, 90, 0, 0, 1, 45, 200, &p.xa, &p.ya, &p.xb, &p.yb), 0);
}

TEST(Intersections, Outcode) {
  EXPECT_EQ(CalcOutcode(0, 5, 0, 10, 0, 5), 0);  // on edges
  EXPECT_EQ(CalcOutcode(-1, 6, 0, 10, 0, 5), kOutLeft | kOutAbove);
  EXPECT_EQ(CalcOutcode(-1, 6, 0, 10, 0, 5), 9);
  EXPECT_EQ(CalcOutcode(11, -1, 0, 10, 0, 5), kOutRight | kOutBelow);
}

}  // namespace
}  // namespace geometry
