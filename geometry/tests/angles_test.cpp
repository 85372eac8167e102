/*
 * Pins the angle helpers where rounding and wrap-around matter: whole turns, directions a hair
 * below zero, infinities and NaN, arcs that cross 0, and exact quarter turns. Tables of inputs and
 * expected results drive the larger tests, and exact comparison is used wherever a tiny residue
 * would count as an error.
 */
#include "geometry/angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace geometry {
namespace {

TEST(Angles, NormalizeAngleDegKeepsTheClosedRange) {
  struct Case {
    double in, out;
  };
  // Positive whole turns end at 360, while zero and negative whole turns end at 0, so both ends of
  // the range occur: 720 gives 360 and -720 gives 0.
  const Case cases[] = {
      {360, 360}, {0, 0},       {-90, 270},  {-360, 0},  {720, 360}, {725, 5},
      {361, 1},   {-720, 0},    {-1, 359},   {359.5, 359.5},     {1080, 360},
      {-450, 270}, {3.6e6 + 90, 90},
  };
  for (const Case& c : cases) {
    double a = c.in;
    EXPECT_EQ(NormalizeAngleDeg(&a), c.out) << c.in;
    EXPECT_EQ(a, c.out) << c.in;
    // Negative zero compares equal to 0, so the checks above would accept it; the sign bit has to
    // be tested separately.
    EXPECT_FALSE(std::signbit(a)) << c.in;
  }
}

TEST(Angles, NormalizeAngleDegReturnsForAnyDouble) {
  for (double in : {1e300, -1e300, std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::infinity(),
                    -std::numeric_limits<double>::infinity(),
                    std::numeric_limits<double>::quiet_NaN()}) {
    double a = in;
    const double out = NormalizeAngleDeg(&a);
    // NaN fails both comparisons, so these two bounds also prove that the result is a number, even
    // for a NaN input.
    EXPECT_GE(out, 0) << in;
    EXPECT_LE(out, 360) << in;
  }
}

TEST(Angles, DirectionAngles) {
  EXPECT_EQ(CalcAngleDeg(0, 0), 0);
  EXPECT_EQ(CalcAngleDeg(1, 0), 0);
  EXPECT_EQ(CalcAngleDeg(0, -1), 270);
  EXPECT_DOUBLE_EQ(CalcAngleDeg(-1, 1), 135);
  EXPECT_EQ(CalcAngleRad(0, 0), 0);
  EXPECT_DOUBLE_EQ(CalcAngleRad(0, -1), 3 * M_PI / 2);
  // The direction lies a hair below the positive x axis; a raw arctangent would be negative here.
  EXPECT_GE(CalcAngleRad(1, -1e-300), 0);
  // A hair below the positive x axis: 360, not 0.
  EXPECT_EQ(CalcAngleDeg(1, -1e-17), 360);
}

TEST(Angles, IsAngleOnArc) {
  struct Case {
    double start, end, angle;
    int on;
  };
  // Arcs run counterclockwise and include both ends: 270 to 90 crosses 0, so 300 is on it and 180
  // is not. Equal ends mean the whole circle. An angle of 360 stays 360 and misses the arc 0 to
  // 90, whereas 450 folds to 90 and hits it.
  const Case cases[] = {
      {0, 90, 90, 1},    {0, 90, 0, 1},      {0, 90, 360, 0},  {0, 90, 45, 1},
      {0, 90, 91, 0},    {270, 90, 0, 1},    {270, 90, 300, 1}, {270, 90, 180, 0},
      {45, 45, 200, 1},  {-90, 90, 0, 1},    {0, 360, 360, 1}, {90, 0, 0, 1},
      {90, 0, 45, 0},    {0, 90, -270, 1},   {0, 90, 450, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsAngleOnArc(c.start, c.end, c.angle), c.on)
        << c.start << " " << c.end << " " << c.angle;
}

TEST(Angles, AnglesEqualAndParallelSegments) {
  struct Equal {
    double a, b;
    int equal;
  };
  // The tolerance lies between 0.0000009 and 0.000002 degrees and is applied across the full-turn
  // seam, so 359.9999995 equals 0. NaN equals nothing, not even itself.
  const Equal equal[] = {
      {0, 360, 1},         {180, -180, 1},    {90, 90.0000009, 1}, {90, 90.000002, 0},
      {0, 359.9999995, 1}, {0, 720.0000001, 1}, {10, 190, 0},      {NAN, NAN, 0},
      {0, INFINITY, 0},
  };
  for (const Equal& c : equal) EXPECT_EQ(AnglesEqual(c.a, c.b), c.equal) << c.a << " " << c.b;

  struct Parallel {
    double x1, y1, x2, y2, x3, y3, x4, y4;
    int parallel;
  };
  // Direction alone decides, with a half turn counted as parallel. In the fourth row the slope of
  // 0.0001 is about 0.0057 degrees, far more than the angle tolerance.
  const Parallel parallel[] = {
      {0, 0, 0, 5, 0, 0, 0, 10000, 1},     // same direction
      {0, 5, 0, 0, 0, 0, 0, 10000, 1},     // opposite direction
      {0, 0, 1, 1, 5, 5, 3, 3, 1},         // opposite, off the line
      {0, 0, 10, 0.001, 0, 0, 10, 0, 0},   // a few thousandths of a degree
      {0, 0, 1, -1e-17, 0, 0, 1, 0, 1},    // 360 and 0
  };
  for (const Parallel& c : parallel)
    EXPECT_EQ(IsParallelByAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3, c.x4, c.y4), c.parallel)
        << c.x1 << " " << c.y1 << " " << c.x2 << " " << c.y2;
}

// Whole quarter turns, either way and past a full turn, give exact zeros
// and ones (the drafter and the turns of edits lean on it); other angles
// their cosine and sine.
TEST(Angles, CosSinOfTurnIsExactAtQuarterTurns) {
  const struct {
    double angle, cos, sin;
  } cases[] = {
      {0, 1, 0},    {90, 0, 1},    {180, -1, 0}, {270, 0, -1},  {360, 1, 0},
      {-90, 0, -1}, {-180, -1, 0}, {-270, 0, 1}, {450, 0, 1},   {-450, 0, -1},
      {1e6 * 90, 1, 0},
  };
  for (const auto& c : cases) {
    // 2 is outside the range of both functions, so an output left unwritten fails the checks.
    double cos = 2, sin = 2;
    CosSinOfTurn(c.angle, &cos, &sin);
    // Compared exactly on purpose: the library cosine of 90 degrees in radians is about 6e-17, not
    // 0, and would fail here.
    EXPECT_EQ(cos, c.cos) << c.angle;
    EXPECT_EQ(sin, c.sin) << c.angle;
  }
  double cos = 0, sin = 0;
  CosSinOfTurn(30.5, &cos, &sin);
  EXPECT_DOUBLE_EQ(cos, std::cos(30.5 * kDegToRad));
  EXPECT_DOUBLE_EQ(sin, std::sin(30.5 * kDegToRad));
}

}  // namespace
}  // namespace geometry
