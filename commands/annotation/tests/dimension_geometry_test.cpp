#include "commands/annotation/dimension_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace commands::annotation {
namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

constexpr double kTol = 1e-9;

void ExpectPoint(Point actual, Point expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-6) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-6) << what;
}

// A classic linear dimension of a horizontal segment: length 1 = 200,
// length 2 = 100, length 3 = 50, mark size 20.
DimensionParams Linear(int lflag1, int lflag3) {
  DimensionParams p;
  p.Mode = 0;
  p.Kind = 1;
  p.LFlag1 = lflag1;
  p.LFlag3 = lflag3;
  p.DrawLength1 = 200;
  p.DrawLength2 = 100;
  p.DrawLength3 = 50;
  p.DrawSize = 20;
  return p;
}

TEST(DimensionGeometry, EndMarkAngleFollowsTheMarkKind) {
  struct Case {
    int type2;
    double angle, expected;
  };
  const Case cases[] = {
      {0, 45, 22.5}, {1, 0, 0},    {1, 180, 0},  {4, 540, 0},  {0, 90, 45},
      {5, 90, 0},    {6, 270, 0},  {5, 0, 0},    {6, 180, 0},  {5, 30, 30},
      {2, 90, 90},   {7, 180, 180}, {3, 0, 0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(EndMarkAngleOf(c.type2, c.angle), c.expected) << c.type2 << " " << c.angle;
}

TEST(DimensionGeometry, SideOfTheLineAndOfACircle) {
  const Point p1{0, 0}, p2{1000, 0};
  EXPECT_EQ(GetSideOfLine(p1, p2, {500, 0}), 0);
  EXPECT_EQ(GetSideOfLine(p1, p2, {-500, 0}), 0);
  EXPECT_EQ(GetSideOfLine(p1, p2, {500, 10}), 1);
  EXPECT_EQ(GetSideOfLine(p1, p2, {500, -10}), 2);
  EXPECT_EQ(GetSideOfLine(p2, p1, {500, 10}), 2);
  EXPECT_EQ(GetSideOfCircle({0, 0}, 5, {3, 4}), 0);
  EXPECT_EQ(GetSideOfCircle({0, 0}, 5, {3, 3}), 1);
  EXPECT_EQ(GetSideOfCircle({0, 0}, 5, {4, 4}), 2);
}

// Every combination of the length flags, unlocked: LFlag1 fixes the
// extension line's length from the dimension line, LFlag3 the gap at the
// point, both together the distance of the dimension line.
TEST(DimensionGeometry, LinearLinesForEveryLengthFlag) {
  struct Case {
    int lflag1, lflag3;
    Point q;
    Point e1, e2, n1, n2;
  };
  const Case cases[] = {
      {1, 1, {500, 3000}, {0, 250}, {1000, 250}, {0, 50}, {1000, 50}},
      {1, 1, {500, 1}, {0, 250}, {1000, 250}, {0, 50}, {1000, 50}},
      {1, 1, {500, -7}, {0, -250}, {1000, -250}, {0, -50}, {1000, -50}},
      {1, 0, {500, 3000}, {0, 3000}, {1000, 3000}, {0, 2800}, {1000, 2800}},
      {0, 1, {500, 3000}, {0, 3000}, {1000, 3000}, {0, 50}, {1000, 50}},
      {0, 0, {500, 3000}, {0, 3000}, {1000, 3000}, {0, 0}, {1000, 0}},
      {0, 0, {500, -300}, {0, -300}, {1000, -300}, {0, 0}, {1000, 0}},
      // On the line: side 0 offsets like side 1.
      {1, 1, {500, 0}, {0, 250}, {1000, 250}, {0, 50}, {1000, 50}},
  };
  for (const Case& c : cases) {
    const DimensionParams p = Linear(c.lflag1, c.lflag3);
    const int side = GetSideOfLine({0, 0}, {1000, 0}, c.q);
    const LinearLines l = CalcLinearLines(p, {0, 0}, {1000, 0}, c.q, side);
    SCOPED_TRACE(testing::Message() << c.lflag1 << c.lflag3 << " q " << c.q.x << "," << c.q.y);
    ExpectPoint(l.e1, c.e1, "e1");
    ExpectPoint(l.e2, c.e2, "e2");
    ExpectPoint(l.f1, c.e1, "f1");
    ExpectPoint(l.f2, c.e2, "f2");
    ExpectPoint(l.n1, c.n1, "n1");
    ExpectPoint(l.n2, c.n2, "n2");
    EXPECT_FALSE(l.has_inner);
  }
}

TEST(DimensionGeometry, OverrunMarksCarryTheExtensionLinesPastTheDimensionLine) {
  struct Case {
    int lflag1, lflag3;
    Point q;
    Point f1;
  };
  const Case cases[] = {
      {1, 1, {500, 3000}, {0, 270}},  // D 250 + size
      {0, 0, {500, 30}, {0, 50}},     // D 30 + size
      {0, 1, {500, 100}, {0, 120}},   // D above length 3: + size
      {0, 1, {500, 30}, {0, 10}},     // D below length 3: - size
  };
  for (const Case& c : cases) {
    for (int type2 : {6, 7}) {
      DimensionParams p = Linear(c.lflag1, c.lflag3);
      p.Type2 = type2;
      const LinearLines l = CalcLinearLines(p, {0, 0}, {1000, 0}, c.q, 1);
      ExpectPoint(l.f1, c.f1, "f1");
      ExpectPoint(l.f2, {1000, c.f1.y}, "f2");
    }
  }
}

TEST(DimensionGeometry, InnerLineOfKindZero) {
  DimensionParams p = Linear(1, 1);
  p.Kind = 0;
  const LinearLines l = CalcLinearLines(p, {0, 0}, {1000, 0}, {0, 99}, 1);
  ASSERT_TRUE(l.has_inner);
  ExpectPoint(l.i1, {0, 150}, "i1");
  ExpectPoint(l.i2, {1000, 150}, "i2");
}

// Figures with extension lines from the given points: the near ends lie
// at length 3, or length 1 short of the dimension line, or at the points.
TEST(DimensionGeometry, ExtensionLinesFromThePoints) {
  struct Case {
    int lflag1, lflag3;
    Point q;
    Point n1;
  };
  const Case cases[] = {
      {1, 1, {500, 3000}, {0, 50}},
      {0, 1, {500, 3000}, {0, 50}},
      {1, 0, {500, 3000}, {0, 2800}},
      {0, 0, {500, 3000}, {0, 0}},
      {1, 0, {500, -3000}, {0, -2800}},
  };
  for (const Case& c : cases) {
    DimensionParams p = Linear(c.lflag1, c.lflag3);
    p.Mode = 1;
    p.ExtensionMode = 1;
    const int side = GetSideOfLine({0, 0}, {1000, 0}, c.q);
    const LinearLines l = CalcLinearLines(p, {0, 0}, {1000, 0}, c.q, side);
    ExpectPoint(l.n1, c.n1, "n1");
    ExpectPoint(l.n2, {1000, c.n1.y}, "n2");
  }
}

// Figures locked horizontal or vertical measure along the drafter's axes.
TEST(DimensionGeometry, AxisLockedLinearLines) {
  struct Case {
    int xonly, yonly, lflag1, lflag3;
    Point q, e1, e2, n1, n2;
  };
  const Point p1{0, 0}, p2{1000, 500};
  const Case cases[] = {
      // Fixed distance: the base line runs through P2, then 250 up.
      {1, 0, 1, 1, {500, 3000}, {0, 750}, {1000, 750}, {0, 550}, {1000, 550}},
      // Through Q; both extension lines as long as the shorter, less 50.
      {1, 0, 0, 1, {500, 3000}, {0, 3000}, {1000, 3000}, {0, 550}, {1000, 550}},
      {1, 0, 0, 0, {500, 3000}, {0, 3000}, {1000, 3000}, {0, 500}, {1000, 500}},
      // Vertical: the dimension line lies to the left, through Q, both
      // extension lines as long as the shorter.
      {0, 1, 0, 0, {-300, 3000}, {-300, 0}, {-300, 500}, {0, 0}, {0, 500}},
  };
  for (const Case& c : cases) {
    DimensionParams p = Linear(c.lflag1, c.lflag3);
    p.Mode = 1;
    p.Xonly = c.xonly;
    p.Yonly = c.yonly;
    const LinearLines l = CalcLinearLines(p, p1, p2, c.q, GetSideOfLine(p1, p2, c.q));
    SCOPED_TRACE(testing::Message() << "x " << c.xonly << " y " << c.yonly << " flags "
                                    << c.lflag1 << c.lflag3);
    ExpectPoint(l.e1, c.e1, "e1");
    ExpectPoint(l.e2, c.e2, "e2");
    ExpectPoint(l.n1, c.n1, "n1");
    ExpectPoint(l.n2, c.n2, "n2");
  }
  // Classic dimensions are never locked.
  DimensionParams classic = Linear(0, 0);
  classic.Xonly = 1;
  EXPECT_NEAR(OffsetDirection(classic, p1, p2, 1), 116.56505117707799, 1e-9);
}

TEST(DimensionGeometry, StackedSecondLine) {
  DimensionParams p = Linear(1, 1);
  p.Kind = 3;
  StackedLines s = CalcStackedLines(p, {0, 0}, {1000, 0}, {0, 500}, 1);
  ASSERT_TRUE(s.has_second);
  ExpectPoint(s.h1, {0, 100}, "by length 2");
  p.LFlag2 = 0;
  s = CalcStackedLines(p, {0, 0}, {1000, 0}, {0, -700}, 2);
  ExpectPoint(s.h2, {1000, -700}, "through the cursor");
  s = CalcStackedLines(p, {0, 0}, {1000, 0}, {300, 0}, 0);
  EXPECT_FALSE(s.has_second);  // distance 0
  p.LFlag2 = 1;
  p.DrawLength2 = 0;
  EXPECT_FALSE(CalcStackedLines(p, {0, 0}, {1000, 0}, {0, 500}, 1).has_second);
}

TEST(DimensionGeometry, ArcLengthLines) {
  DimensionParams p = Linear(1, 1);
  // Outside with the fixed distance 250: radius 350, extension lines from
  // 50 to 250 beyond the circle.
  ArcLines a = CalcArcLengthLines(p, {0, 0}, 100, 0, 90, {0, 150}, 2);
  EXPECT_NEAR(a.radius, 350, kTol);
  ExpectPoint(a.ext1a, {150, 0}, "ext1a");
  ExpectPoint(a.ext1b, {350, 0}, "ext1b");
  ExpectPoint(a.ext2b, {0, 350}, "ext2b");
  // Inside, the fixed distance goes past the centre: nothing to draw.
  a = CalcArcLengthLines(p, {0, 0}, 100, 0, 90, {0, 50}, 1);
  EXPECT_LT(a.radius, 0);
  ExpectPoint(a.ext1a, {0, 0}, "zeroed");
  // Inside without flags: the cursor's distance; extension lines inwards.
  p = Linear(0, 0);
  a = CalcArcLengthLines(p, {0, 0}, 100, 0, 90, {0, 60}, 1);
  EXPECT_NEAR(a.radius, 60, kTol);
  ExpectPoint(a.ext1a, {100, 0}, "ext1a");
  ExpectPoint(a.ext1b, {60, 0}, "ext1b");

  EXPECT_DOUBLE_EQ(ArcSweep(0, 360), 360);
  EXPECT_DOUBLE_EQ(ArcSweep(90, 90), 360);
  EXPECT_DOUBLE_EQ(ArcSweep(350, 10), 20);
  EXPECT_DOUBLE_EQ(ArcSweep(10, 100), 90);
}

TEST(DimensionGeometry, ElementPointsAndSnapping) {
  geometry::PrimitiveRecord r[2] = {};
  r[0].set_type(geometry::OBJ_ARC);
  Set(r, circle::x, 10.0);
  Set(r, circle::y, 0.0);
  Set(r, circle::r, 10.0);
  Set(r, circle::sdeg, 270.0);
  Set(r, circle::edeg, 90.0);
  ElementPoints e = GetElementPoints(r);
  ExpectPoint(e.start, {10, -10}, "arc start");
  ExpectPoint(e.end, {10, 10}, "arc end");
  ExpectPoint(e.mid, {20, 0}, "arc middle through 0");
  r[0].set_type(geometry::OBJ_CIRCLE);
  e = GetElementPoints(r);
  ExpectPoint(e.start, {20, 0}, "circle start");
  ExpectPoint(e.mid, {0, 0}, "circle middle");

  DimensionParams p;
  ExpectPoint(SnapToElement(p, r, {10, 30}), {10, 10}, "nearer crossing");
  ExpectPoint(SnapToElement(p, r, {10, -3}), {10, -10}, "inside");
  p.Mode = 1;
  p.Kind = 6;
  p.Xonly = 1;
  ExpectPoint(SnapToElement(p, r, {12, 30}), {20, 0}, "locked to the drafter's axis");

  r[0].set_type(geometry::OBJ_LINE);
  Set(r, line::x1, 0.0);
  Set(r, line::y1, 0.0);
  Set(r, line::x2, 100.0);
  Set(r, line::y2, 0.0);
  ExpectPoint(SnapToElement(p, r, {40, 30}), {40, 0}, "foot on a line");
  r[0].set_type(geometry::OBJ_TEXT);
  e = GetElementPoints(r);
  ExpectPoint(e.start, {0, 0}, "other records");
}

TEST(DimensionGeometry, SweepQuadrantsAndDirection) {
  struct Quadrant {
    double x, g;
    int q;
  };
  const Quadrant quadrants[] = {
      {10, 0, 0}, {100, 0, 1}, {350, 0, 3}, {-10, 0, 3}, {0, 10, 3},
      {10, 350, 0}, {370, 0, 0}, {-400, 0, 0}, {180, 0, 2},
  };
  for (const Quadrant& c : quadrants) EXPECT_EQ(SweepQuadrant(c.x, c.g), c.q) << c.x << " " << c.g;

  // The cursor crossing the start direction anticlockwise turns the sweep
  // anticlockwise, and back.
  AngleSweep s;
  s.LastSweepAngle = -45 + 360;
  double g = 0, h = 0;
  TrackAngleSweep(&s, {0, 0}, {10, 0}, {10, 1}, &g, &h);
  EXPECT_EQ(s.SweepCounterClockwise, 1);
  EXPECT_DOUBLE_EQ(g, 0);
  TrackAngleSweep(&s, {0, 0}, {10, 0}, {10, 5}, &g, &h);
  EXPECT_EQ(s.SweepCounterClockwise, 1);
  // Back across the start direction: clockwise.
  TrackAngleSweep(&s, {0, 0}, {10, 0}, {10, -1}, &g, &h);
  EXPECT_EQ(s.SweepCounterClockwise, 0);
  // Jumps that do not pass the start direction keep the sweep.
  s.SweepCounterClockwise = 1;
  s.LastSweepAngle = 100;
  TrackAngleSweep(&s, {0, 0}, {10, 0}, {10, -1}, &g, &h);
  EXPECT_EQ(s.SweepCounterClockwise, 1);
  TrackAngleSweep(&s, {0, 0}, {10, 0}, {-10, -1}, &g, &h);
  EXPECT_EQ(s.SweepCounterClockwise, 1);
}

TEST(DimensionGeometry, ReadingAngleOfTheValueText) {
  struct Case {
    double direction;  // of the segment
    int ntype, dim_draft;
    double drafter;
    double expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},        {90, 0, 0, 0, 90},       {180, 0, 0, 0, 0},
      {270, 0, 0, 0, 90},     {300, 0, 0, 0, 300},     {300, 1, 0, 0, 120},
      {315, 1, 0, 0, 135},    {316, 1, 0, 0, 316},     {270, 1, 0, 0, 90},
      {270.00001, 1, 0, 0, 90.00001}, {270.00001, 0, 0, 0, 270.00001},
      {135, 0, 0, 0, 315},    {135, 0, 0, 30, 315},    {135, 0, 0, 60, 135},
      {135, 0, 1, 60, 315},   {200, 0, 0, 300, 20},
  };
  for (const Case& c : cases) {
    DimensionParams p;
    p.NType = c.ntype;
    p.dim_draft = c.dim_draft;
    p.drafter_angle = c.drafter;
    const Point b = Add({0, 0}, Dir(c.direction), 1000);
    EXPECT_NEAR(CalcTextAngle(p, {0, 0}, b), c.expected, 1e-6)
        << c.direction << " ntype " << c.ntype << " draft " << c.dim_draft << " u " << c.drafter;
  }
  // A vertical segment reads upwards whatever its direction.
  DimensionParams p;
  EXPECT_DOUBLE_EQ(CalcTextAngle(p, {5, 100}, {5, 0}), 90);
}

TEST(DimensionGeometry, SectorsSpotsAndCodes) {
  struct Case {
    Point cursor;
    int sector;
  };
  const Case cases[] = {
      {{10, 1}, 0}, {{0, 10}, 1}, {{-10, 1}, 2}, {{-10, -1}, 3}, {{0, -10}, 4}, {{10, -1}, 5},
  };
  for (const Case& c : cases) EXPECT_EQ(TextSector({0, 0}, 0, c.cursor), c.sector);
  EXPECT_EQ(TextSector({0, 0}, 90, {0, 10}), 0);
  const int justification[] = {0, 1, 2, 10, 9, 8};
  const int position[] = {53, 51, 49, 17, 19, 21};
  for (int s = 0; s < 6; ++s) {
    EXPECT_EQ(SectorJustification(s), justification[s]);
    EXPECT_EQ(SectorPositionCode(s), position[s]);
  }
  EXPECT_EQ(SectorJustification(6), 1);
  EXPECT_EQ(SectorPositionCode(-1), 51);

  // A quarter arc from 0 to 90, read along its middle (45 - 90): spots
  // outside first; read the other way, the inner spots come first.
  TextSpots spots = CalcTextSpots({0, 0}, 100, 0, 90, 315);
  EXPECT_GT(std::hypot(spots.x[1], spots.y[1]), 100);
  EXPECT_NEAR(spots.x[1], 100 * std::cos(M_PI / 4), 1e-5);
  EXPECT_EQ(NearestSpot(spots, {0, 120}), 2);
  EXPECT_EQ(NearestSpot(spots, {0, 80}), 3);
  spots = CalcTextSpots({0, 0}, 100, 0, 90, 135);
  EXPECT_LT(std::hypot(spots.x[1], spots.y[1]), 100);
  // An arc through 0: the middle lies at 0 degrees, on the arc's side of
  // the centre (the point at 180 degrees has the same y), read outside.
  spots = CalcTextSpots({0, 0}, 100, 270, 90, 270);
  EXPECT_NEAR(spots.y[1], 0, 1e-9);
  EXPECT_NEAR(spots.x[1], 100, 1e-5);
}

TEST(DimensionGeometry, AxisLockAndChains) {
  DimensionParams p;
  EXPECT_EQ(HasAxisLength(p, {0, 0}, {0, 10}), 1);
  p.Xonly = 1;
  EXPECT_EQ(HasAxisLength(p, {0, 0}, {0, 10}), 0);
  EXPECT_EQ(HasAxisLength(p, {0, 0}, {0, -10}), 0);
  EXPECT_EQ(HasAxisLength(p, {0, 0}, {1, 10}), 1);
  ExpectPoint(ProjectToAxisLine(p, {0, 5}, {30, 40}), {30, 5}, "horizontal");
  p.Xonly = 0;
  p.Yonly = 1;
  EXPECT_EQ(HasAxisLength(p, {0, 0}, {10, 0}), 0);
  ExpectPoint(ProjectToAxisLine(p, {5, 0}, {30, 40}), {5, 40}, "vertical");

  std::vector<Point> points = {{0, 0}, {10, 0}, {20, 0}};
  EXPECT_EQ(IsNewChainPoint(points, 0, 2, {10, 0.0005}), 0);
  EXPECT_EQ(IsNewChainPoint(points, 0, 2, {10, 0.002}), 1);
  EXPECT_EQ(IsNewChainPoint(points, 0, 0, {10, 0}), 1);

  points = {{30, 0}, {10, 5}, {20, 0}, {0, 0}};
  std::vector<Point> bases = {{3, 0}, {1, 0}, {2, 0}, {0, 0}};
  SortChainPoints(&points, &bases, 0, 3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(points[i].x, 10.0 * i);
    EXPECT_DOUBLE_EQ(bases[i].x, i);
  }
  points = {{5, 30}, {5, 10}, {5, 20}};
  SortChainPoints(&points, nullptr, 0, 2);
  EXPECT_DOUBLE_EQ(points[0].y, 10);
  EXPECT_DOUBLE_EQ(points[2].y, 30);
}

}  // namespace
}  // namespace commands::annotation
