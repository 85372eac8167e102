/*
 * Checks the head-building functions by themselves, without a command or a drawing: a shaft or
 * curve record and a head shape go in, and the records written to a plain array are compared with
 * worked coordinates. Straight shafts come first, with their shapes, header fields, sides,
 * refusals and record counts; then come arcs and circles, where a head follows a chord cut off the
 * curve or a tangent. The small helpers turn numbers into records and back, so the tables can be
 * written in coordinates.
 */
#include "commands/annotation/arrow_heads.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/angles.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// The header fields get different values, so one that is lost or mixed up on the way to the heads
// shows.
PrimitiveRecord Shaft(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_attr(0x1005);
  r.set_color(3);
  r.set_ltype(2);
  r.set_width(4);
  r.set_group(7);
  r.set_linkno(9);
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  Set(&r, line::h, 12.0);
  Set(&r, line::t, 34.0);
  return r;
}

// A line or a dot as numbers: lines (x1, y1, x2, y2); dots (cx, cy, r, 0)
// with dot = true.
struct Shape {
  bool dot;
  double a, b, c, d;
};

// `count` is in records, not shapes: a circle or arc takes two, and the extra step of `i` passes
// over the second. The three records of a dot and its shaft thus give two shapes.
std::vector<Shape> Shapes(const PrimitiveRecord* out, int count) {
  std::vector<Shape> s;
  for (int i = 0; i < count; ++i) {
    const PrimitiveRecord* r = out + i;
    if (r->type() == geometry::OBJ_LINE) {
      s.push_back({false, Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)});
    } else if (r->type() == geometry::OBJ_CIRCLE || r->type() == geometry::OBJ_ARC) {
      s.push_back({true, Get(r, circle::x), Get(r, circle::y), Get(r, circle::r), 0});
      ++i;
    }
  }
  return s;
}

void ExpectShapes(const std::vector<Shape>& got, const std::vector<Shape>& want) {
  // Shapes are compared by position, so the order of the records is part of what is checked. The
  // counts must match first, as the loop indexes both lists.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].dot, want[i].dot);
    EXPECT_NEAR(got[i].a, want[i].a, 1e-9);
    EXPECT_NEAR(got[i].b, want[i].b, 1e-9);
    EXPECT_NEAR(got[i].c, want[i].c, 1e-9);
    EXPECT_NEAR(got[i].d, want[i].d, 1e-9);
  }
}

// `result` is the number of records and may be greater than the number of shapes, as for the dots.
struct LineCase {
  const char* name;
  int figure, both;
  double length, angle, dir_x, dir_y;
  int result;
  std::vector<Shape> shapes;
};

// Shaft (0, 0)-(100, 0): u = (1, 0), the right-hand normal points down.
TEST(ArrowHeads, LineShapesOfEveryFigure) {
  // At 90 degrees the barbs lie 10 * tan(45) = 10 off the shaft. A dot has half the length as its
  // radius, 5, and the trimmed one cuts the shaft by that much. The stroke at 45 degrees reaches 5
  // along and 5 * tan(45) = 5 across. A direction point on the shaft itself counts as above.
  const LineCase cases[] = {
      {"closed", 0, 0, 10, 90, 0, 0, 4,
       {{false, 10, -10, 0, 0}, {false, 10, 10, 0, 0}, {false, 10, -10, 10, 10},
        {false, 0, 0, 100, 0}}},
      {"closed trimmed, both ends", 1, 1, 10, 90, 0, 0, 7,
       {{false, 10, -10, 0, 0}, {false, 10, 10, 0, 0}, {false, 10, -10, 10, 10},
        {false, 90, 10, 100, 0}, {false, 90, -10, 100, 0}, {false, 90, 10, 90, -10},
        {false, 10, 0, 90, 0}}},
      {"half closed, direction above", 2, 0, 10, 90, 50, 20, 3,
       {{false, 10, 10, 0, 0}, {false, 10, 10, 10, 0}, {false, 0, 0, 100, 0}}},
      {"open heads only, one", 3, 0, 10, 90, 0, 0, 2,
       {{false, 10, -10, 0, 0}, {false, 10, 10, 0, 0}}},
      {"open heads only, two", 3, 1, 10, 90, 0, 0, 4,
       {{false, 10, -10, 0, 0}, {false, 10, 10, 0, 0}, {false, 90, 10, 100, 0},
        {false, 90, -10, 100, 0}}},
      {"closed heads only, one", 4, 0, 10, 90, 0, 0, 3,
       {{false, 10, -10, 0, 0}, {false, 10, 10, 0, 0}, {false, 10, -10, 10, 10}}},
      {"dot", 5, 0, 10, 30, 0, 0, 3, {{true, 0, 0, 5, 0}, {false, 0, 0, 100, 0}}},
      {"dot trimmed", 6, 0, 10, 30, 0, 0, 3, {{true, 0, 0, 5, 0}, {false, 5, 0, 100, 0}}},
      {"open", 7, 0, 10, 90, 0, 0, 3,
       {{false, 10, -10, 0, 0}, {false, 10, 10, 0, 0}, {false, 0, 0, 100, 0}}},
      {"half, direction above", 8, 0, 10, 90, 50, 20, 2,
       {{false, 10, 10, 0, 0}, {false, 0, 0, 100, 0}}},
      {"half, direction below", 8, 0, 10, 90, 50, -20, 2,
       {{false, 10, -10, 0, 0}, {false, 0, 0, 100, 0}}},
      {"half, direction on the shaft", 8, 0, 10, 90, 50, 0, 2,
       {{false, 10, 10, 0, 0}, {false, 0, 0, 100, 0}}},
      // Both ends decide for themselves: both barbs lie above the shaft.
      {"half, both ends, direction above", 8, 1, 10, 90, 50, 20, 3,
       {{false, 10, 10, 0, 0}, {false, 90, 10, 100, 0}, {false, 0, 0, 100, 0}}},
      {"stroke", 9, 0, 10, 45, 0, 0, 2, {{false, -5, -5, 5, 5}, {false, 0, 0, 100, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    ArrowHeadShape head_shape{c.figure, c.both, c.length, c.angle, c.dir_x, c.dir_y};
    // The longest result is 7 records, two closed heads and a shaft, and the end mark needs one
    // more place after it.
    PrimitiveRecord out[16];
    const int n = MakeHeadsOnLine(head_shape, Shaft(0, 0, 100, 0), out);
    ASSERT_EQ(n, c.result);
    // The end mark follows the counted records and is not part of `n`.
    EXPECT_EQ(out[n].type(), geometry::EMARK);
    EXPECT_EQ(n, ArrowRecordCount(c.figure, c.both));
    ExpectShapes(Shapes(out, n), c.shapes);
  }
}

// Every head record keeps the shaft's header, elevation and height; the cut
// figures clear the link number.
TEST(ArrowHeads, HeadRecordsTakeTheShaftsHeader) {
  for (int figure = 0; figure < kArrowFigures; ++figure) {
    SCOPED_TRACE(figure);
    ArrowHeadShape head_shape{figure, 1, 10, 30, 50, 20};
    PrimitiveRecord out[16];
    const int n = MakeHeadsOnLine(head_shape, Shaft(0, 0, 100, 0), out);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
      // The second record of a dot has its own layout, so the header checks are skipped for it.
      // Its offsets 24 and 32 hold the start and end angles, a full turn from 0 to 360.
      if (out[i].type() == geometry::CMARK) {
        EXPECT_EQ(out[i].Get<double>(24), 0.0);
        EXPECT_EQ(out[i].Get<double>(32), 360.0);
        continue;
      }
      EXPECT_EQ(out[i].attr(), 0x1005);
      EXPECT_EQ(out[i].color(), 3);
      EXPECT_EQ(out[i].ltype(), 2);
      EXPECT_EQ(out[i].width(), 4);
      EXPECT_EQ(out[i].group(), 7);
      // Figures 1 and 6 cut the shaft, and the records they write, heads included, lose the link
      // number 9.
      EXPECT_EQ(out[i].linkno(), figure == 1 || figure == 6 ? 0 : 9);
      // Offsets 48 and 56 are where Shaft put 12 and 34 as `h` and `t`.
      EXPECT_EQ(out[i].Get<double>(48), 12.0);
      EXPECT_EQ(out[i].Get<double>(56), 34.0);
    }
  }
}

TEST(ArrowHeads, SidedVariantsTakeTheSideGiven) {
  ArrowHeadShape head_shape{8, 0, 10, 90, 50, 20};
  PrimitiveRecord out[8];
  // The direction point lies above the shaft, yet side 1 puts the barb below: the argument
  // overrides the point. Side 0, used for figure 2, is above.
  ASSERT_EQ(MakeHeadsOnLineSided(head_shape, Shaft(0, 0, 100, 0), out, 1), 2);
  ExpectShapes(Shapes(out, 1), {{false, 10, -10, 0, 0}});
  head_shape.figure = 2;
  ASSERT_EQ(MakeHeadsOnLineSided(head_shape, Shaft(0, 0, 100, 0), out, 0), 3);
  ExpectShapes(Shapes(out, 2), {{false, 10, 10, 0, 0}, {false, 10, 10, 10, 0}});
}

TEST(ArrowHeads, UnbuildableShaftsAndSizesGiveMinusOne) {
  struct Case {
    const char* name;
    int figure;
    double length, angle;
    PrimitiveRecord shaft;
  };
  // Only the type differs from a good shaft, so the refusal cannot come from the coordinates.
  PrimitiveRecord arc = Shaft(0, 0, 100, 0);
  arc.set_type(geometry::OBJ_ARC);
  // NaN compares false with every number, so a plain test for a length of 0 or less would not
  // catch it. Sizes that collapse to a width or offset of 0 are refused as well, rather than
  // giving head lines that lie on the shaft.
  const Case cases[] = {
      {"zero-length shaft", 0, 10, 30, Shaft(5, 5, 5, 5)},
      {"head length 0", 0, 0, 30, Shaft(0, 0, 100, 0)},
      {"angle 0 makes the width 0", 7, 10, 0, Shaft(0, 0, 100, 0)},
      {"angle 0 makes the stroke offset 0", 9, 10, 0, Shaft(0, 0, 100, 0)},
      {"dot of length 0", 5, 0, 30, Shaft(0, 0, 100, 0)},
      {"length not finite", 0, NAN, 30, Shaft(0, 0, 100, 0)},
      {"angle not finite", 7, 10, INFINITY, Shaft(0, 0, 100, 0)},
      {"figure out of range", 10, 10, 30, Shaft(0, 0, 100, 0)},
      {"figure negative", -1, 10, 30, Shaft(0, 0, 100, 0)},
      {"not a line", 0, 10, 30, arc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArrowHeadShape head_shape{c.figure, 1, c.length, c.angle, 0, 0};
    PrimitiveRecord out[16];
    EXPECT_EQ(MakeHeadsOnLine(head_shape, c.shaft, out), -1);
  }
}

TEST(ArrowHeads, RecordCountsPerFigure) {
  // Records for one head. The dots, 5 and 6, count 2 for a single circle because it takes two
  // records.
  const int heads[] = {3, 3, 2, 2, 3, 2, 2, 2, 1, 1};
  for (int f = 0; f < kArrowFigures; ++f) {
    SCOPED_TRACE(f);
    EXPECT_EQ(HeadRecordCount(f), heads[f]);
    for (int both = 0; both < 2; ++both) {
      // `n` is the number of ends with a head. Figures 3 and 4 have no shaft, so the + 1 is
      // missing: with two ends figure 1 gives 3 * 2 + 1 = 7 and figure 4 gives 3 * 2 = 6.
      const int n = both + 1;
      int want = 0;
      switch (f) {
        case 0: case 1: want = 3 * n + 1; break;
        case 2: case 5: case 6: case 7: want = 2 * n + 1; break;
        case 3: want = 2 * n; break;
        case 4: want = 3 * n; break;
        default: want = n + 1; break;
      }
      EXPECT_EQ(ArrowRecordCount(f, both), want);
    }
  }
  // A figure out of range counts 0 records here, while MakeHeadsOnLine answers it with -1.
  EXPECT_EQ(HeadRecordCount(10), 0);
}

// A curve takes two adjacent records and is passed on as a pointer to the first, so both have to
// live in one array.
struct CurvePair {
  PrimitiveRecord r[2];
};
CurvePair MakeCurve(int type, double cx, double cy, double r, double s, double e) {
  CurvePair p{};
  p.r[0].set_type(static_cast<std::uint8_t>(type));
  p.r[0].set_nrec(2);
  p.r[0].set_color(5);
  p.r[0].set_linkno(4);
  Set(p.r, circle::x, cx);
  Set(p.r, circle::y, cy);
  p.r[1].set_type(geometry::CMARK);
  Set(p.r, circle::r, r);
  Set(p.r, circle::sdeg, s);
  Set(p.r, circle::edeg, e);
  return p;
}

TEST(ArrowHeads, ChordFollowsTheArcInwardsOrFallsBackToTheTangent) {
  struct Case {
    const char* name;
    double r, s, e, angle;
    int direction;
    double qx, qy;
  };
  // Radius 100 about the origin; a head of 10 cuts a chord of 10.
  const double a = 2 * std::asin(0.05);  // the chord's angle at the centre
  // A chord of 10 in a radius of 100 spans 2 * asin(5 / 100), about 5.7 degrees. From the end of
  // the quarter it goes back to 90 minus that, which swaps sine and cosine; from the end of a full
  // circle it reaches a point just below the x axis. An arc of 2 degrees is too short for the
  // chord, so a tangent 100 long is taken: from (100, 0) up to (100, 100).
  const Case cases[] = {
      {"start of a quarter", 100, 0, 90, 0, 1, 100 * std::cos(a), 100 * std::sin(a)},
      {"end of a quarter", 100, 0, 90, 90, 0, 100 * std::sin(a), 100 * std::cos(a)},
      {"start of a full circle", 100, 0, 360, 0, 1, 100 * std::cos(a), 100 * std::sin(a)},
      {"end of a full circle", 100, 0, 360, 360, 0, 100 * std::cos(a), -100 * std::sin(a)},
      {"too short: tangent at the start", 100, 0, 2, 0, 1, 100, 100},
      {"too short: tangent at the end", 100, 0, 2, 2, 0,
       100 * std::cos(2 * geometry::kDegToRad) + 100 * std::sin(2 * geometry::kDegToRad),
       100 * std::sin(2 * geometry::kDegToRad) - 100 * std::cos(2 * geometry::kDegToRad)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurvePair arc = MakeCurve(geometry::OBJ_ARC, 0, 0, c.r, c.s, c.e);
    ArrowHeadShape head_shape{0, 0, 10, 30, 0, 0};
    PrimitiveRecord chord;
    // The last argument is the way along the curve: 1 goes forward from the start, 0 goes back
    // from the end.
    ASSERT_EQ(MakeArcEndChord(head_shape, arc.r, c.angle, 100.0, &chord, c.direction), 1);
    EXPECT_EQ(chord.type(), geometry::OBJ_LINE);
    EXPECT_EQ(chord.color(), 5);
    // The chord takes the curve's color but not its link number, which was 4.
    EXPECT_EQ(chord.linkno(), 0);
    EXPECT_NEAR(Get(&chord, line::x1), c.r * std::cos(c.angle * geometry::kDegToRad), 1e-9);
    EXPECT_NEAR(Get(&chord, line::x2), c.qx, 1e-9);
    EXPECT_NEAR(Get(&chord, line::y2), c.qy, 1e-9);
  }
}

TEST(ArrowHeads, ArcAndCircleFormsPutHeadsAtBothEndsThenTheCurve) {
  const int heads[] = {3, 3, 2, 2, 3, 2, 2, 2, 1, 1};
  for (int figure = 0; figure < kArrowFigures; ++figure) {
    SCOPED_TRACE(figure);
    const bool heads_only = figure == 3 || figure == 4;
    // Both ends get a head although `both` is 0 in the shape below. The curve adds its two records
    // unless the figure is heads only: figure 0 gives 2 * 3 + 2 = 8, figure 3 gives 2 * 2 = 4.
    const int want = 2 * heads[figure] + (heads_only ? 0 : 2);
    ArrowHeadShape head_shape{figure, 0, 10, 30, 0, 0};
    PrimitiveRecord out[16];
    CurvePair arc = MakeCurve(geometry::OBJ_ARC, 0, 0, 100, 0, 90);
    ASSERT_EQ(MakeHeadsOnArc(head_shape, arc.r, out), want);
    EXPECT_EQ(out[want].type(), geometry::EMARK);
    if (!heads_only) {
      EXPECT_EQ(out[want - 2].type(), geometry::OBJ_ARC);
      EXPECT_EQ(out[want - 2].linkno(), figure == 1 || figure == 6 ? 0 : 4);
      // The end angle stays 90 for figures 1 and 6 too, which do cut a straight shaft.
      EXPECT_EQ(Get(&out[want - 2], circle::edeg), 90.0);
    }
    CurvePair full = MakeCurve(geometry::OBJ_CIRCLE, 0, 0, 100, 0, 360);
    ASSERT_EQ(MakeHeadsOnCircle(head_shape, full.r, out), want);
  }
}

// On a circle both tips lie at angle 0 and the heads point away from each
// other along it; the half heads lie on the side of the direction point.
TEST(ArrowHeads, CircleHeadsSitAtAngleZeroAndPointApart) {
  CurvePair full = MakeCurve(geometry::OBJ_CIRCLE, 0, 0, 100, 0, 360);
  ArrowHeadShape head_shape{8, 0, 10, 30, 0, 0};  // direction point inside
  PrimitiveRecord out[16];
  // Two half heads of one line each and the two records of the circle. The curve follows the
  // heads, so the barbs are at 0 and 1.
  ASSERT_EQ(MakeHeadsOnCircle(head_shape, full.r, out), 4);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(Get(&out[i], line::x2), 100, 1e-9);
    EXPECT_NEAR(Get(&out[i], line::y2), 0, 1e-9);
    // Inside the circle: both barbs nearer the centre than the radius.
    EXPECT_LT(std::hypot(Get(&out[i], line::x1), Get(&out[i], line::y1)), 100);
  }
  EXPECT_GT(Get(&out[0], line::y1), 0);  // the start head runs counter-clockwise
  EXPECT_LT(Get(&out[1], line::y1), 0);  // the end head clockwise
  // Only the direction point moves, from the centre to beyond the radius, and both barbs change
  // sides with it.
  head_shape.dir_x = 500;                      // outside
  ASSERT_EQ(MakeHeadsOnCircle(head_shape, full.r, out), 4);
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(std::hypot(Get(&out[i], line::x1), Get(&out[i], line::y1)), 100);
}

TEST(ArrowHeads, ShortArcHeadsLieAlongTheFallbackTangents) {
  // The arc is about 3.5 long (100 * 2 * pi / 180), too short for a head of 10, so both heads
  // follow tangents. The 6 records are two open heads of two lines and the arc's pair.
  CurvePair arc = MakeCurve(geometry::OBJ_ARC, 0, 0, 100, 0, 2);
  ArrowHeadShape head_shape{7, 0, 10, 90, 0, 0};
  PrimitiveRecord out[16];
  ASSERT_EQ(MakeHeadsOnArc(head_shape, arc.r, out), 6);
  // The start head's barbs lie 10 along the upward tangent at (100, 0).
  EXPECT_NEAR(Get(&out[0], line::y1), 10, 1e-9);
  // The two barbs lie on opposite sides of the tangent, which runs straight up, so they differ in
  // x only and both have the head length as y.
  EXPECT_NEAR(Get(&out[1], line::y1), 10, 1e-9);
}

TEST(ArrowHeads, RefusedAngles) {
  struct Case {
    int figure;
    double angle;
    bool refused;
  };
  // Figure 0 fails at multiples of 180, in either sign and past a full turn, so at 540 and -180 as
  // well as 0. Figure 9 also fails at odd multiples of 90, such as 450 = 360 + 90. 270 passes for
  // figure 0, as tan(135) is -1 and the width is not 0.
  const Case cases[] = {
      {0, 0, true},    {0, 180, true},   {0, 360, true},  {0, 90, false},  {0, 270, false},
      {0, 390, false}, {0, 540, true},   {0, -180, true}, {9, 90, true},   {9, 270, true},
      {9, 0, true},    {9, 45, false},   {9, 450, true},  {3, NAN, true},  {3, INFINITY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.figure << " " << c.angle);
    EXPECT_EQ(IsArrowAngleRefused(c.figure, c.angle), c.refused);
  }
}

}  // namespace
}  // namespace commands::annotation
