/*
 * Checks the geometry behind the break line directly, with no dialog or document. BreakLineFigures
 * turns a shape, a pen record and either two points, a line record or a polyline into output
 * records closed by an EMARK. BuildFigure is the base case, BuildOnLineRecord adds the attributes
 * of the picked line, and SplitPolyline places the strokes between two open polylines. Failure
 * shows as -1, as 0 or as an empty vector, depending on the function and the reason.
 */
#include <gtest/gtest.h>

#include <vector>

#include "commands/draw/break_line.h"

namespace commands::draw {
namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;
using geometry::PrimitiveRecord;

struct Seg {
  double x1, y1, x2, y2;
};

// The count is asserted first because the loop indexes both arrays by it. The record after the
// last stroke must be the end marker, so the caller's buffer needs count + 1 records.
void ExpectStrokes(const PrimitiveRecord* out, int count, const std::vector<Seg>& expected) {
  ASSERT_EQ(count, static_cast<int>(expected.size()));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(out[i].type(), geometry::OBJ_LINE);
    EXPECT_EQ(out[i].nrec(), 1);
    EXPECT_NEAR(Get(&out[i], line::x1), expected[i].x1, 1e-9);
    EXPECT_NEAR(Get(&out[i], line::y1), expected[i].y1, 1e-9);
    EXPECT_NEAR(Get(&out[i], line::x2), expected[i].x2, 1e-9);
    EXPECT_NEAR(Get(&out[i], line::y2), expected[i].y2, 1e-9);
  }
  EXPECT_EQ(out[count].type(), geometry::EMARK);
}

// The values differ from those in LineRec, so a result tells which of the two records an attribute
// came from.
PrimitiveRecord Pen() {
  PrimitiveRecord pen{};
  pen.set_attr(0x1003);
  pen.set_color(5);
  pen.set_ltype(2);
  pen.set_width(1);
  pen.set_material(7);
  pen.set_group(9);
  return pen;
}

TEST(BreakLineFigure, StrokesByFigureWidthAndLength) {
  // With width_on at 0 the stored 1000 is ignored and the span of 100 is the width, giving heights
  // of 50 and -50. The figures differ in where the slanted stroke runs: x from 0 to 100, upright
  // at 50, or from 25 to 75. A negative width mirrors the symbol across the line.
  const struct {
    const char* name;
    int figure;
    int length_on, width_on;
    double length, width;
    std::vector<Seg> strokes;
  } cases[] = {
      {"figure 0", 0, 0, 0, 0, 1000, {{0, 0, 0, 50}, {0, 50, 100, -50}, {100, -50, 100, 0}}},
      {"figure 1", 1, 0, 0, 0, 1000, {{0, 0, 50, 50}, {50, 50, 50, -50}, {50, -50, 100, 0}}},
      {"figure 2", 2, 0, 0, 0, 1000, {{0, 0, 25, 50}, {25, 50, 75, -50}, {75, -50, 100, 0}}},
      {"width 20", 0, 0, 1, 0, 20, {{0, 0, 0, 10}, {0, 10, 100, -10}, {100, -10, 100, 0}}},
      {"width -20", 0, 0, 1, 0, -20, {{0, 0, 0, -10}, {0, -10, 100, 10}, {100, 10, 100, 0}}},
      {"length 40, width 20", 0, 1, 1, 40, 20,
       {{0, 0, 30, 0}, {30, 0, 30, 10}, {30, 10, 70, -10}, {70, -10, 70, 0}, {70, 0, 100, 0}}},
      // The length option switches the width on: the stored 1000 sets the
      // height.
      {"length without width", 0, 1, 0, 40, 1000,
       {{0, 0, 30, 0}, {30, 0, 30, 500}, {30, 500, 70, -500}, {70, -500, 70, 0}, {70, 0, 100, 0}}},
      // A length of the whole span: no connecting lines of no length.
      {"length of the span", 0, 1, 1, 100, 20,
       {{0, 0, 0, 10}, {0, 10, 100, -10}, {100, -10, 100, 0}}},
  };
  // A length of 40 on the span of 100 leaves (100 - 40) / 2 = 30 at each end, so connecting lines
  // run from 0 to 30 and from 70 to 100. At length 100 the rest is 0 and both are dropped, leaving
  // three strokes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    BreakLineShape shape;
    shape.figure = c.figure;
    shape.length_on = c.length_on;
    shape.width_on = c.width_on;
    shape.length = c.length;
    shape.width = c.width;
    PrimitiveRecord out[kBreakLineRecords];
    // The shape goes in by address because BuildFigure may change it: a set length switches
    // width_on to 1, which is checked below.
    const int n = BreakLineFigures::BuildFigure(&shape, Pen(), out, {0, 0}, {100, 0});
    ExpectStrokes(out, n, c.strokes);
    EXPECT_EQ(out[0].color(), 5);
    EXPECT_EQ(out[0].group(), 9);
    if (c.length_on) EXPECT_EQ(shape.width_on, 1);
  }
}

TEST(BreakLineFigure, UnitRatioAndNoSymbol) {
  BreakLineShape shape;
  shape.width_on = 1;
  shape.width = 0.2;
  // The width is scaled by the ratio: 0.2 * 100 = 20, so the strokes reach 10 to either side.
  shape.unit_ratio = 100;
  PrimitiveRecord out[kBreakLineRecords];
  ExpectStrokes(out, BreakLineFigures::BuildFigure(&shape, Pen(), out, {0, 0}, {100, 0}),
                {{0, 0, 0, 10}, {0, 10, 100, -10}, {100, -10, 100, 0}});
  // Two equal points have no span.
  EXPECT_EQ(BreakLineFigures::BuildFigure(&shape, Pen(), out, {5, 5}, {5, 5}), -1);
}

TEST(BreakLineFigure, ArcsOfFigureThree) {
  BreakLineShape shape;
  shape.figure = 3;
  shape.arc_ratio = 0.5;
  shape.direction = {1, 3};  // above the line, on P1's half
  PrimitiveRecord out[kBreakLineRecords];
  // Each arc takes two records, the arc itself and a CMARK, so three arcs return 6 and the end
  // marker sits at index 6.
  ASSERT_EQ(BreakLineFigures::BuildFigure(&shape, Pen(), out, {0, 0}, {4, 0}), 6);
  // The centres lie at the quarter points of the span of 4, and each arc bridges a half of length
  // 2. The radius is the ratio times that half: 0.5 * 2 = 1. The two arcs at x = 3 complete each
  // other to a circle.
  const struct {
    double x, y, start, end;
  } arcs[3] = {{1, 0, 180, 0}, {3, 0, 0, 180}, {3, 0, 180, 0}};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const PrimitiveRecord* a = out + 2 * k;
    ASSERT_EQ(a[0].type(), geometry::OBJ_ARC);
    EXPECT_EQ(a[0].nrec(), 2);
    EXPECT_EQ(a[1].type(), geometry::CMARK);
    EXPECT_NEAR(Get(a, circle::x), arcs[k].x, 1e-9);
    EXPECT_NEAR(Get(a, circle::y), arcs[k].y, 1e-9);
    EXPECT_NEAR(Get(a, circle::r), 1, 1e-9);
    EXPECT_NEAR(Get(a, circle::sdeg), arcs[k].start, 1e-9);
    EXPECT_NEAR(Get(a, circle::edeg), arcs[k].end, 1e-9);
  }
  EXPECT_EQ(out[6].type(), geometry::EMARK);
  // Below 0.5 no arc fits: only the end marker.
  shape.arc_ratio = 0.49;
  // A radius of 0.49 * 2 = 0.98 cannot span a chord of 2. The result is 0, unlike the -1 for
  // points without a span.
  EXPECT_EQ(BreakLineFigures::BuildFigure(&shape, Pen(), out, {0, 0}, {4, 0}), 0);
  EXPECT_EQ(out[0].type(), geometry::EMARK);
}

// The material is left at zero, so a 7 in the result can only be the pen's.
PrimitiveRecord LineRec(Seg s, std::uint8_t flag = 0) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_nrec(1);
  r.set_flag(flag);
  r.set_attr(0x0002);
  r.set_color(3);
  r.set_ltype(4);
  r.set_width(6);
  r.set_group(11);
  Set(&r, line::x1, s.x1);
  Set(&r, line::y1, s.y1);
  Set(&r, line::x2, s.x2);
  Set(&r, line::y2, s.y2);
  return r;
}

TEST(BreakLineFigure, OnALineTheStrokesTakeItsAttributes) {
  BreakLineShape shape;
  shape.primitive_mode = true;
  shape.foot = {50, 0};
  PrimitiveRecord out[kBreakLineRecords];
  const int n = BreakLineFigures::BuildOnLineRecord(&shape, Pen(), LineRec({0, 0, 100, 0}), out);
  ExpectStrokes(out, n, {{0, 0, 0, 50}, {0, 50, 100, -50}, {100, -50, 100, 0}});
  for (int i = 0; i < n; ++i) {
    // The low part of the attribute word comes from the line, replacing the pen's 3, while the
    // high part is kept from the pen.
    EXPECT_EQ(out[i].layer(), 2);
    EXPECT_EQ(out[i].svalue(), 1);  // the pen's high bits stay
    EXPECT_EQ(out[i].color(), 3);
    EXPECT_EQ(out[i].ltype(), 4);
    EXPECT_EQ(out[i].width(), 6);
    EXPECT_EQ(out[i].group(), 11);
    EXPECT_EQ(out[i].material(), 7);  // the pen's
  }
  // No stroke (an arc ratio too small) or no span: none.
  shape.figure = 3;
  shape.arc_ratio = 0.3;
  // BuildFigure reports 0 for a ratio this small. Here it becomes -1, so a caller has one value
  // for "nothing to place".
  EXPECT_EQ(BreakLineFigures::BuildOnLineRecord(&shape, Pen(), LineRec({0, 0, 100, 0}), out), -1);
  shape.figure = 0;
  EXPECT_EQ(BreakLineFigures::BuildOnLineRecord(&shape, Pen(), LineRec({1, 1, 1, 1}), out), -1);
}

TEST(BreakLineFigure, APolylineSplitsIntoTwoOpenOnesAroundTheSymbol) {
  // A closed filled polyline of three segments, split at the second.
  PrimitiveRecord p[4];
  p[0] = PrimitiveRecord{};
  p[0].set_type(geometry::OBJ_POLYLINE);
  p[0].set_nrec(4);
  Set(&p[0], poly::polyflag, poly::kClosed);
  Set(&p[0], poly::fillcolor, std::uint8_t{12});
  Set(&p[0], poly::fillrgb, std::uint32_t{0x123456});
  // The members carry flag 8, which marks them as belonging to the head before them.
  p[1] = LineRec({0, 0, 100, 0}, 8);
  p[2] = LineRec({100, 0, 100, 100}, 8);
  p[3] = LineRec({100, 100, 0, 0}, 8);
  BreakLineShape shape;
  shape.primitive_mode = true;
  shape.foot = {100, 50};
  const std::vector<PrimitiveRecord> out = BreakLineFigures::SplitPolyline(&shape, Pen(), p, 4, 2);
  // Two polylines of 3 records, the lone middle stroke and the end marker make 3 + 1 + 3 + 1 = 8.
  // The marker counts in the vector's size.
  ASSERT_EQ(out.size(), 8u);
  // Head, the first segment, the symbol's first stroke.
  EXPECT_EQ(out[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(out[0].nrec(), 3);
  // Segments not picked are copied whole, attributes included, so the records compare equal.
  EXPECT_EQ(out[1], p[1]);
  EXPECT_EQ(out[2].flag(), 8);
  // The middle stroke alone.
  EXPECT_EQ(out[3].type(), geometry::OBJ_LINE);
  // The middle stroke stands alone between the polylines, so it must not carry the member flag.
  EXPECT_EQ(out[3].flag(), 0);
  // Head, the symbol's last stroke, the last segment.
  EXPECT_EQ(out[4].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(out[4].nrec(), 3);
  EXPECT_EQ(out[5].flag(), 8);
  // The last stroke ends at (100, 100), where p[3] begins, which keeps the second polyline
  // connected.
  EXPECT_NEAR(Get(&out[5], line::y2), 100, 1e-9);
  EXPECT_EQ(out[6], p[3]);
  EXPECT_EQ(out[7].type(), geometry::EMARK);
  for (int head : {0, 4}) {
    EXPECT_EQ(Get(&out[head], poly::polyflag) & poly::kClosed, 0) << head;
    EXPECT_EQ(Get(&out[head], poly::fillcolor), 0) << head;
    EXPECT_EQ(Get(&out[head], poly::fillrgb), 0u) << head;
  }
  // The strokes run from (100, 0) up the picked segment.
  EXPECT_NEAR(Get(&out[2], line::x1), 100, 1e-9);
  EXPECT_NEAR(Get(&out[2], line::y1), 0, 1e-9);
  // Figure 3 is not placed into a polyline; a member that is no line
  // neither.
  shape.figure = 3;
  EXPECT_TRUE(BreakLineFigures::SplitPolyline(&shape, Pen(), p, 4, 2).empty());
  shape.figure = 0;
  // Offset 0 is the head itself and not a line, so there is no segment to replace and the result
  // is empty.
  EXPECT_TRUE(BreakLineFigures::SplitPolyline(&shape, Pen(), p, 4, 0).empty());
}

}  // namespace
}  // namespace commands::draw
