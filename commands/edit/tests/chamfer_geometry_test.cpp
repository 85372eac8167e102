// The corner figures of CHAMFER and its chains, over small line fixtures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "commands/edit/chamfer_chain.h"
#include "commands/edit/chamfer_corner.h"

namespace commands::edit {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

PrimitiveRecord Line(double x1, double y1, double x2, double y2, std::uint8_t flag = 0) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_LINE);
  r.set_flag(flag);
  r.set_nrec(1);
  r.set_color(5);
  r.set_linkno(7);
  Set(&r, line::x1, x1);
  Set(&r, line::y1, y1);
  Set(&r, line::x2, x2);
  Set(&r, line::y2, y2);
  return r;
}

struct Seg {
  double x1, y1, x2, y2;
};
Seg Ends(const PrimitiveRecord& r) {
  return {Get(&r, line::x1), Get(&r, line::y1), Get(&r, line::x2), Get(&r, line::y2)};
}
void ExpectSeg(const PrimitiveRecord& r, Seg s, const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(r.type(), geometry::OBJ_LINE);
  const Seg e = Ends(r);
  EXPECT_NEAR(e.x1, s.x1, 1e-9);
  EXPECT_NEAR(e.y1, s.y1, 1e-9);
  EXPECT_NEAR(e.x2, s.x2, 1e-9);
  EXPECT_NEAR(e.y2, s.y2, 1e-9);
}

ChamferCornerOptions Options(int figure, double d1, ChamferPoint p1, ChamferPoint p2) {
  ChamferCornerOptions o;
  o.figure = figure;
  o.d1 = o.d2 = d1;
  o.pick1 = p1;
  o.pick2 = p2;
  return o;
}

// How the two lines meet decides which ends move to the corner.
TEST(ChamferCorner, TrimKeepsPickedArmsAndLengthensShortLines) {
  struct Case {
    const char* name;
    PrimitiveRecord a, b;
    ChamferPoint p1, p2;
    int code;
    Seg a_after, b_after;
  };
  const Case cases[] = {
      {"X, picks on the positive arms", Line(-10, 0, 10, 0), Line(0, -10, 0, 10), {5, 0}, {0, 5},
       0, {0, 0, 10, 0}, {0, 0, 0, 10}},
      {"X, picks on the negative arms", Line(-10, 0, 10, 0), Line(0, -10, 0, 10), {-5, 0},
       {0, -5}, 3, {-10, 0, 0, 0}, {0, -10, 0, 0}},
      {"L with a gap", Line(10, 0, 3, 0), Line(0, 3, 0, 10), {5, 0}, {0, 5}, 2,
       {10, 0, 0, 0}, {0, 0, 0, 10}},
      {"T: the crossing line keeps its picked arm", Line(-10, 0, 10, 0), Line(0, 3, 0, 10),
       {5, 0}, {0, 5}, 0, {0, 0, 10, 0}, {0, 0, 0, 10}},
      {"corner already at the ends", Line(10, 0, 0, 0), Line(0, 0, 0, 10), {5, 0}, {0, 5}, 2,
       {10, 0, 0, 0}, {0, 0, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrimitiveRecord a = c.a, b = c.b;
    EXPECT_EQ(TrimToCorner(&a, &b, c.p1, c.p2), c.code);
    ExpectSeg(a, c.a_after, "A");
    ExpectSeg(b, c.b_after, "B");
  }
}

TEST(ChamferCorner, ParallelDegenerateAndBrokenLinesMakeNoCorner) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double tilt = std::tan(0.005 / 57.29577951308232) * 100;  // 0.005 degree apart
  const double wide = std::tan(0.02 / 57.29577951308232) * 100;   // 0.02 degree apart
  struct Case {
    const char* name;
    PrimitiveRecord a, b;
    int made;
  };
  const Case cases[] = {
      {"parallel", Line(0, 0, 10, 0), Line(0, 5, 10, 5), 0},
      {"0.005 degree apart", Line(0, 0, 100, 0), Line(0, 5, 100, 5 + tilt), 0},
      {"0.02 degree apart", Line(0, 0, 100, 0), Line(0, 5, 100, 5 + wide), 1},
      {"zero length", Line(0, 0, 0, 0), Line(0, 0, 0, 10), 0},
      {"not finite", Line(0, 0, nan, 0), Line(0, 0, 0, 10), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<PrimitiveRecord> out;
    ChamferCornerOptions o = Options(kChamferLine, 1, {50, 0}, {50, 5});
    EXPECT_EQ(MakeCornerFigure(c.a, c.b, o, &out), c.made);
    if (!c.made) {
      EXPECT_TRUE(out.empty());
    }
  }
  std::vector<PrimitiveRecord> out;
  EXPECT_EQ(MakeCornerFigure(Line(0, 0, 10, 0), Line(0, 0, 0, 10),
                             Options(kChamferFillet, 0, {5, 0}, {0, 5}), &out),
            0);
}

TEST(ChamferCorner, ChamferLineCutsBothLinesAndClearsLinks) {
  struct Case {
    const char* name;
    bool two;
    double d1, d2;
    Seg a, figure, b;
  };
  const Case cases[] = {
      {"one distance", false, 2, 9, {2, 0, 10, 0}, {2, 0, 0, 2}, {0, 2, 0, 10}},
      {"two distances", true, 2, 3, {2, 0, 10, 0}, {2, 0, 0, 3}, {0, 3, 0, 10}},
      // The cut lies beyond the far end: the line runs back from there.
      {"longer than the line", false, 12, 0, {12, 0, 10, 0}, {12, 0, 0, 12}, {0, 12, 0, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChamferCornerOptions o = Options(kChamferLine, c.d1, {5, 0}, {0, 5});
    o.two_distances = c.two;
    o.d2 = c.d2;
    std::vector<PrimitiveRecord> out;
    ASSERT_EQ(MakeCornerFigure(Line(-10, 0, 10, 0), Line(0, -10, 0, 10), o, &out), 1);
    ASSERT_EQ(out.size(), 3u);
    ExpectSeg(out[0], c.a, "A");
    ExpectSeg(out[1], c.figure, "figure");
    ExpectSeg(out[2], c.b, "B");
    EXPECT_EQ(out[0].linkno(), 0);
    EXPECT_EQ(out[2].linkno(), 0);
    EXPECT_EQ(out[1].color(), 5);  // a copy of the first line
  }
}

TEST(ChamferCorner, FilletAtARightAngle) {
  const double r = 2;
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(MakeCornerFigure(Line(10, 0, 0, 0), Line(0, 0, 0, 10),
                             Options(kChamferFillet, r, {5, 0}, {0, 5}), &out),
            1);
  ASSERT_EQ(out.size(), 4u);
  ExpectSeg(out[0], {10, 0, r, 0}, "A ends at its tangent point");
  ExpectSeg(out[3], {0, r, 0, 10}, "B starts at its tangent point");
  const PrimitiveRecord* arc = &out[1];
  ASSERT_EQ(arc->type(), geometry::OBJ_ARC);
  EXPECT_EQ(arc->nrec(), 2);
  EXPECT_EQ(out[2].type(), geometry::CMARK);
  const double cx = Get(arc, circle::x), cy = Get(arc, circle::y);
  EXPECT_NEAR(std::hypot(cx, cy), r * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(cx, r, 1e-9);
  EXPECT_NEAR(cy, r, 1e-9);
  EXPECT_DOUBLE_EQ(Get(arc, circle::r), r);
  EXPECT_NEAR(Get(arc, circle::sdeg), 180, 1e-9);
  EXPECT_NEAR(Get(arc, circle::edeg), 270, 1e-9);
  EXPECT_FALSE(arc->flag() & geometry::kFlagReversed);
}

TEST(ChamferCorner, FilletOfPolylineMembersRunsFromAToB) {
  std::vector<PrimitiveRecord> out;
  ChamferCornerOptions o = Options(kChamferFillet, 2, {5, 0}, {0, 5});
  // A ends at the corner, B starts there (code 2); the arc's end-angle point
  // (270 degrees, at (2, 0)) is A's end, so the member runs clockwise.
  ASSERT_EQ(MakeCornerFigure(Line(10, 0, 0, 0, geometry::kFlagMember),
                             Line(0, 0, 0, 10, geometry::kFlagMember), o, &out),
            1);
  EXPECT_TRUE(out[1].flag() & geometry::kFlagReversed);
  EXPECT_TRUE(out[1].flag() & geometry::kFlagMember);
}

TEST(ChamferCorner, ConcaveArcIsAQuarterInsideTheCorner) {
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(MakeCornerFigure(Line(0, 0, 10, 0), Line(0, 0, 0, 10),
                             Options(kChamferConcave, 3, {5, 0}, {0, 5}), &out),
            1);
  ASSERT_EQ(out.size(), 4u);
  const PrimitiveRecord* arc = &out[1];
  EXPECT_DOUBLE_EQ(Get(arc, circle::x), 0);
  EXPECT_DOUBLE_EQ(Get(arc, circle::y), 0);
  EXPECT_DOUBLE_EQ(Get(arc, circle::r), 3);
  EXPECT_NEAR(Get(arc, circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(arc, circle::edeg), 90, 1e-9);
  ExpectSeg(out[0], {3, 0, 10, 0}, "A");
  ExpectSeg(out[3], {0, 3, 0, 10}, "B");
}

TEST(ChamferCorner, StepWithTwoDistances) {
  ChamferCornerOptions o = Options(kChamferStep, 10, {50, 0}, {0, 50});
  o.two_distances = true;
  o.d2 = 20;
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(MakeCornerFigure(Line(0, 0, 100, 0), Line(0, 0, 0, 100), o, &out), 1);
  ASSERT_EQ(out.size(), 4u);
  ExpectSeg(out[1], {10, 0, 10, 20}, "from pa");
  ExpectSeg(out[2], {10, 20, 0, 20}, "into pb");
  const Seg s1 = Ends(out[1]), s2 = Ends(out[2]);
  EXPECT_NEAR(std::hypot(s1.x2 - s1.x1, s1.y2 - s1.y1), 20, 1e-9);
  EXPECT_NEAR(std::hypot(s2.x2 - s2.x1, s2.y2 - s2.y1), 10, 1e-9);
}

PrimitiveRecord Head(int members, bool closed = false) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_POLYLINE);
  r.set_nrec(static_cast<std::uint16_t>(members + 1));
  if (closed) Set(&r, polyline::polyflag, polyline::kClosed);
  return r;
}

// An open polyline along x = 0..40 stepping up and down: five members.
std::vector<PrimitiveRecord> Zigzag() {
  const std::uint8_t m = geometry::kFlagMember;
  return {Head(5),
          Line(0, 0, 10, 0, m),
          Line(10, 0, 10, 10, m),
          Line(10, 10, 20, 10, m),
          Line(20, 10, 20, 0, m),
          Line(20, 0, 30, 0, m)};
}

TEST(ChamferChainTest, ThreeLinesGetTwoCornersTheMiddleShortenedAtBothEnds) {
  const std::vector<PrimitiveRecord> chain = {Line(0, 0, 10, 0), Line(10, 0, 10, 10),
                                              Line(10, 10, 20, 10)};
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(ChamferChain(chain, 0, 3, true, Options(kChamferLine, 1, {}, {}), &out), 1);
  ASSERT_EQ(out.size(), 5u);
  ExpectSeg(out[0], {0, 0, 9, 0}, "first");
  ExpectSeg(out[1], {9, 0, 10, 1}, "corner 1");
  ExpectSeg(out[2], {10, 1, 10, 9}, "middle");
  ExpectSeg(out[3], {10, 9, 11, 10}, "corner 2");
  ExpectSeg(out[4], {11, 10, 20, 10}, "last");
}

TEST(ChamferChainTest, ClosedRectangleGetsFourCorners) {
  const std::vector<PrimitiveRecord> chain = {Line(0, 0, 10, 0), Line(10, 0, 10, 10),
                                              Line(10, 10, 0, 10), Line(0, 10, 0, 0)};
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(ChamferChain(chain, 0, 4, true, Options(kChamferLine, 1, {}, {}), &out), 1);
  ASSERT_EQ(out.size(), 8u);
  ExpectSeg(out[0], {1, 0, 9, 0}, "first side, cut at both ends");
  ExpectSeg(out[6], {0, 9, 0, 1}, "last side");
  ExpectSeg(out[7], {0, 1, 1, 0}, "closing corner");
}

TEST(ChamferChainTest, LineArcLineMakesNoCorner) {
  PrimitiveRecord arc{};
  arc.set_type(geometry::OBJ_ARC);
  arc.set_nrec(2);
  PrimitiveRecord second{};
  second.set_type(geometry::CMARK);
  std::vector<PrimitiveRecord> chain = {Line(0, 0, 10, 0), arc, second, Line(10, 10, 0, 10)};
  Set(&chain[1], circle::x, 10.0);
  Set(&chain[1], circle::y, 5.0);
  Set(&chain[1], circle::r, 5.0);
  Set(&chain[1], circle::sdeg, 270.0);
  Set(&chain[1], circle::edeg, 90.0);
  std::vector<PrimitiveRecord> out;
  EXPECT_EQ(ChamferChain(chain, 0, 4, true, Options(kChamferLine, 1, {}, {}), &out), 0);
  EXPECT_TRUE(out.empty());
}

TEST(ChamferChainTest, PolylineSpanIsTheSameInEitherPickOrder) {
  const std::vector<PrimitiveRecord> zigzag = Zigzag();
  std::vector<PrimitiveRecord> forward, backward;
  // Segments 2 and 4 (record offsets 2 and 4): corners 2-3 and 3-4.
  ASSERT_EQ(ChamferPolylineSpan(zigzag, 2, 4, Options(kChamferLine, 1, {}, {}), &forward), 1);
  ASSERT_EQ(ChamferPolylineSpan(zigzag, 4, 2, Options(kChamferLine, 1, {}, {}), &backward), 1);
  ASSERT_EQ(forward.size(), 8u);
  EXPECT_EQ(forward[0].nrec(), 8);
  ExpectSeg(forward[1], {0, 0, 10, 0}, "segment 1 unchanged");
  ExpectSeg(forward[2], {10, 0, 10, 9}, "segment 2 cut at its end");
  ExpectSeg(forward[3], {10, 9, 11, 10}, "corner 2-3");
  ExpectSeg(forward[4], {11, 10, 19, 10}, "segment 3 cut at both ends");
  ExpectSeg(forward[5], {19, 10, 20, 9}, "corner 3-4");
  ExpectSeg(forward[6], {20, 9, 20, 0}, "segment 4 cut at its start");
  ExpectSeg(forward[7], {20, 0, 30, 0}, "segment 5 unchanged");
  ASSERT_EQ(backward.size(), forward.size());
  for (std::size_t k = 1; k < forward.size(); ++k) {
    SCOPED_TRACE(k);
    ExpectSeg(backward[k], Ends(forward[k]), "same direction");
    EXPECT_EQ(backward[k].flag() & 0x60, 0);
    EXPECT_TRUE(backward[k].flag() & geometry::kFlagMember);
  }
  std::vector<PrimitiveRecord> none;
  EXPECT_EQ(ChamferPolylineSpan(zigzag, 3, 3, Options(kChamferLine, 1, {}, {}), &none), 0);
}

TEST(ChamferChainTest, ClosedPolylineClosesAtItsLastMember) {
  const std::uint8_t m = geometry::kFlagMember;
  const std::vector<PrimitiveRecord> square = {Head(4, true), Line(0, 0, 10, 0, m),
                                               Line(10, 0, 10, 10, m), Line(10, 10, 0, 10, m),
                                               Line(0, 10, 0, 0, m)};
  std::vector<PrimitiveRecord> out;
  ASSERT_EQ(ChamferChain(square, 0, 5, true, Options(kChamferFillet, 1, {}, {}), &out), 1);
  // Four members, four arcs of two records.
  ASSERT_EQ(out.size(), 13u);
  EXPECT_EQ(out[0].nrec(), 13);
  ExpectSeg(out[1], {1, 0, 9, 0}, "first side");
  EXPECT_EQ(out[11].type(), geometry::OBJ_ARC);
}

}  // namespace
}  // namespace commands::edit
