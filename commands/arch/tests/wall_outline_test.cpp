/*
 * Builds walls from small hand-made sources, without a document, and compares the generated
 * records with worked coordinates. A source of lines, an arc or a circle is copied into an outline
 * together with a shape, the build fills the wall and probes buffers, and the tests read those by
 * index. Record order is therefore part of what is checked: right edge before left, caps in
 * between, the interval pair last. The last test swaps the real clean-up for a recording hook.
 */
#include "commands/arch/wall_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw/draw_kit.h"
#include "geometry/chain.h"

namespace commands::arch {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// The colour is there for the segment test, which looks for 3 on the first edge to see that
// attributes carry over from the source.
PrimitiveRecord Line(double x1, double y1, double x2, double y2) {
  PrimitiveRecord r = draw::LineRecord({x1, y1}, {x2, y2}, 0);
  r.set_color(3);
  return r;
}

// Reversed changes the direction of travel, not the angles: the same 0 to 90 degrees is then run
// clockwise, which swaps the right and left side of the wall.
std::vector<PrimitiveRecord> Arc(double cx, double cy, double r, double s, double e,
                                 bool reversed = false) {
  std::vector<PrimitiveRecord> a(2);
  a[0].set_type(geometry::OBJ_ARC);
  a[0].set_nrec(2);
  if (reversed) a[0].set_flag(geometry::kFlagReversed);
  a[1].set_type(geometry::CMARK);
  Set(&a[0], circle::x, cx);
  Set(&a[0], circle::y, cy);
  Set(&a[0], circle::r, r);
  Set(&a[0], circle::sdeg, s);
  Set(&a[0], circle::edeg, e);
  return a;
}

// Reuses the two-record arc layout with a full turn of 0 to 360, so circles also take two records
// each in the wall buffer.
std::vector<PrimitiveRecord> Circle(double cx, double cy, double r) {
  std::vector<PrimitiveRecord> c = Arc(cx, cy, r, 0, 360);
  c[0].set_type(geometry::OBJ_CIRCLE);
  return c;
}

struct Seg {
  double x1, y1, x2, y2;
};

void ExpectLine(const PrimitiveRecord& r, Seg s, const char* what) {
  ASSERT_EQ(r.type(), geometry::OBJ_LINE) << what;
  EXPECT_NEAR(Get(&r, line::x1), s.x1, 1e-9) << what;
  EXPECT_NEAR(Get(&r, line::y1), s.y1, 1e-9) << what;
  EXPECT_NEAR(Get(&r, line::x2), s.x2, 1e-9) << what;
  EXPECT_NEAR(Get(&r, line::y2), s.y2, 1e-9) << what;
}

// Leaves junctions and open_undo_step for the test to set. The end marker closes the source but is
// not counted: two lines give a source count of 2.
WallOutline OutlineOf(const std::vector<PrimitiveRecord>& source, WallShape shape = {}) {
  WallOutline o;
  o.shape = shape;
  o.source.Append(source.data(), static_cast<int>(source.size()));
  o.source.AppendEndMarker();
  return o;
}

// ----- Straight walls: a line (0, 0)-(1000, 0), thickness 200.
struct SegmentCase {
  const char* name;
  WallShape shape;
  std::vector<Seg> expected;  // every wall record, all lines
};

// The centre line lies on y = 0, so the edges are at -100 and 100. The end gap case uses the
// shape's default gap, which shortens both ends by 100. With 600 the start moves to 600 and the
// end to 1000 - 600 = 400, so the edges run backwards and the build still succeeds. The interval
// of 400 adds lines at -200 and 200.
TEST(WallOutlineTest, SegmentWallsAreTheirRecords) {
  WallShape plain;
  WallShape caps;
  caps.caps = true;
  WallShape gap;
  gap.end_gap_on = true;
  WallShape long_gap = gap;
  long_gap.end_gap = 600;
  WallShape interval;
  interval.interval_on = true;
  interval.interval = 400;
  const SegmentCase cases[] = {
      {"plain", plain, {{0, -100, 1000, -100}, {0, 100, 1000, 100}}},
      // Start cap, right edge, end cap, left edge.
      {"caps",
       caps,
       {{0, 100, 0, -100}, {0, -100, 1000, -100}, {1000, -100, 1000, 100}, {0, 100, 1000, 100}}},
      {"end gap", gap, {{100, -100, 900, -100}, {100, 100, 900, 100}}},
      // Shorter than twice the gap: reversed, without an error.
      {"long gap", long_gap, {{600, -100, 400, -100}, {600, 100, 400, 100}}},
      {"interval",
       interval,
       {{0, -100, 1000, -100}, {0, 100, 1000, 100}, {0, -200, 1000, -200}, {0, 200, 1000, 200}}},
  };
  for (const SegmentCase& c : cases) {
    WallOutline o = OutlineOf({Line(0, 0, 1000, 0)}, c.shape);
    int undo_steps = 0;
    o.open_undo_step = [&] { ++undo_steps; };
    ASSERT_TRUE(o.BuildWall(0, true)) << c.name;
    // One build opens exactly one undo step, however many records the shape asks for.
    EXPECT_EQ(undo_steps, 1) << c.name;
    ASSERT_EQ(o.wall.count(), static_cast<int>(c.expected.size())) << c.name;
    for (int i = 0; i < o.wall.count(); ++i) ExpectLine(o.wall[i], c.expected[i], c.name);
    // The marker sits just past the counted records, so the buffer needs room for one more than
    // count().
    EXPECT_EQ(o.wall[o.wall.count()].type(), geometry::EMARK) << c.name;
    // The edges keep the source's attributes.
    EXPECT_EQ(o.wall[0].color(), 3) << c.name;
  }
}

// The probe distance is the edge distance less its share by search_err: 100 - 100 / 100 = 99.
// BuildSegmentWall is called directly here and fills the probes on its own.
TEST(WallOutlineTest, ProbesLieJustInsideTheEdges) {
  WallShape shape;
  shape.search_err = 100;
  WallOutline o = OutlineOf({Line(0, 0, 1000, 0)}, shape);
  ASSERT_TRUE(o.BuildSegmentWall(false));
  ExpectLine(o.probes[0], {0, -99, 1000, -99}, "right probe");
  ExpectLine(o.probes[1], {0, 99, 1000, 99}, "left probe");
  // A divisor that is no positive number is taken as its default.
  for (double bad : {0.0, -5.0, std::nan("")}) {
    o.shape.search_err = bad;
    EXPECT_DOUBLE_EQ(o.ProbeDistance(100), 100 - 100 / kDefaultSearchErr) << bad;
  }
}

TEST(WallOutlineTest, ArcAndCircleWallsRefuseRadiiThatVanish) {
  // A counter-clockwise arc: the right edge is the outer one.
  WallOutline arc = OutlineOf(Arc(0, 0, 1000, 0, 90));
  ASSERT_TRUE(arc.BuildWall(0, false));
  ASSERT_EQ(arc.wall.count(), 4);
  EXPECT_DOUBLE_EQ(Get(&arc.wall[0], circle::r), 1100);
  EXPECT_DOUBLE_EQ(Get(&arc.wall[2], circle::r), 900);
  // Clockwise: the right edge is the inner one.
  WallOutline cw = OutlineOf(Arc(0, 0, 1000, 0, 90, true));
  ASSERT_TRUE(cw.BuildWall(0, false));
  EXPECT_DOUBLE_EQ(Get(&cw.wall[0], circle::r), 900);

  // Half the thickness is 100, so the inner edge would get the radius 50 - 100 = -50 and the build
  // must return false.
  WallOutline small = OutlineOf(Arc(0, 0, 50, 0, 90));
  EXPECT_FALSE(small.BuildWall(0, false));
  for (bool interval : {false, true}) {
    WallShape shape;
    shape.interval_on = interval;
    // The interval pair alone would fit, with an inner radius of 50 - 30 = 20. The wall is refused
    // all the same, because its edges do not fit.
    shape.interval = 60;
    WallOutline c = OutlineOf(Circle(0, 0, 50), shape);
    EXPECT_FALSE(c.BuildWall(0, false)) << interval;
  }
  WallShape fine;
  fine.interval_on = true;
  fine.interval = 400;
  WallOutline c = OutlineOf(Circle(0, 0, 1000), fine);
  ASSERT_TRUE(c.BuildWall(0, false));
  ASSERT_EQ(c.wall.count(), 8);
  // Edges first, outer before inner, then the interval pair in the same order. Each ring takes two
  // records, so ring k starts at wall[2 * k].
  const double radii[] = {1100, 900, 1200, 800};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(c.wall[2 * k].type(), geometry::OBJ_CIRCLE);
    EXPECT_DOUBLE_EQ(Get(&c.wall[2 * k], circle::r), radii[k]);
  }
}

// The gap is measured along the straight direction at the arc's end, not along each edge. Both
// edges are cut by the line y = 100, which falls at about 5.2 degrees on the outer arc and 6.4 on
// the inner one. A cap can then join the two ends as one straight line.
TEST(WallOutlineTest, ArcEndGapsCutBothEdgesAtOneStraightLine) {
  WallShape shape;
  shape.end_gap_on = true;
  shape.end_gap = 100;
  shape.caps = true;
  WallOutline o = OutlineOf(Arc(0, 0, 1000, 0, 90), shape);
  ASSERT_TRUE(o.BuildWall(0, false));
  // Start cap, outer arc (2 records), end cap, inner arc.
  ASSERT_EQ(o.wall.count(), 6);
  const PrimitiveRecord& outer = o.wall[1];
  const PrimitiveRecord& inner = o.wall[4];
  ASSERT_EQ(outer.type(), geometry::OBJ_ARC);
  ASSERT_EQ(inner.type(), geometry::OBJ_ARC);
  // The first ends lie on y = 100, the last ends on x = 100.
  double x, y;
  ElementFirstEnd(&outer, &x, &y);
  EXPECT_NEAR(y, 100, 1e-9);
  ElementFirstEnd(&inner, &x, &y);
  EXPECT_NEAR(y, 100, 1e-9);
  ElementLastEnd(&outer, &x, &y);
  EXPECT_NEAR(x, 100, 1e-9);
  ElementLastEnd(&inner, &x, &y);
  EXPECT_NEAR(x, 100, 1e-9);
  // The caps join the cut ends.
  ExpectLine(o.wall[0], {std::sqrt(900.0 * 900 - 100 * 100), 100,
                         std::sqrt(1100.0 * 1100 - 100 * 100), 100},
             "start cap");
}

// The chain turns left at (1000, 0), so the right edges meet outside the corner at (1100, -100)
// and the left ones inside it at (900, 100). Neighbouring edges share that point, which leaves no
// gap or overlap.
TEST(WallOutlineTest, ChainWallsOffsetEveryElement) {
  // An L of two lines: right edges first (outside the corner), then left.
  WallShape shape;
  WallOutline o = OutlineOf({Line(0, 0, 1000, 0), Line(1000, 0, 1000, 1000)}, shape);
  ASSERT_TRUE(o.BuildWall(0, false));
  ASSERT_EQ(o.wall.count(), 4);
  ExpectLine(o.wall[0], {0, -100, 1100, -100}, "right 1");
  ExpectLine(o.wall[1], {1100, -100, 1100, 1000}, "right 2");
  ExpectLine(o.wall[2], {0, 100, 900, 100}, "left 1");
  ExpectLine(o.wall[3], {900, 100, 900, 1000}, "left 2");
  EXPECT_EQ(o.probes.count(), 4);

  // With polylines: two open polylines of two members each.
  shape.polylines = true;
  shape.fill = 5;
  WallOutline p = OutlineOf({Line(0, 0, 1000, 0), Line(1000, 0, 1000, 1000)}, shape);
  ASSERT_TRUE(p.BuildWall(0, false));
  ASSERT_EQ(p.wall.count(), 6);
  // Each side becomes one head followed by its two members, so the second head stands at index 3.
  for (int head : {0, 3}) {
    EXPECT_EQ(p.wall[head].type(), geometry::OBJ_POLYLINE);
    EXPECT_EQ(p.wall[head].nrec(), 3);
    EXPECT_EQ(Get(&p.wall[head], poly::polyflag) & poly::kClosed, 0);
    EXPECT_EQ(Get(&p.wall[head], poly::fillcolor), 5);
  }
  // The caller's source is kept.
  EXPECT_EQ(p.source.count(), 2);
}

// The last line ends where the first one starts, which makes the source a ring. Caps and end gap
// are switched on to show that they have no effect on it: 2 sides of 4 lines give 8 records, and
// 10 once each side has a polyline head. The closed flag stays clear even though the members form
// a ring.
TEST(WallOutlineTest, ClosedChainsHaveNoEndsAndNoClosedBit) {
  const std::vector<PrimitiveRecord> square = {Line(0, 0, 1000, 0), Line(1000, 0, 1000, 1000),
                                               Line(1000, 1000, 0, 1000), Line(0, 1000, 0, 0)};
  WallShape shape;
  shape.caps = true;
  shape.end_gap_on = true;
  WallOutline o = OutlineOf(square, shape);
  ASSERT_TRUE(o.BuildWall(0, false));
  // No caps, no gap: two closed rings of four lines.
  ASSERT_EQ(o.wall.count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(o.wall[i].type(), geometry::OBJ_LINE) << i;

  shape.polylines = true;
  WallOutline p = OutlineOf(square, shape);
  ASSERT_TRUE(p.BuildWall(0, false));
  ASSERT_EQ(p.wall.count(), 10);
  for (int head : {0, 5}) {
    EXPECT_EQ(p.wall[head].type(), geometry::OBJ_POLYLINE);
    EXPECT_EQ(Get(&p.wall[head], poly::polyflag) & poly::kClosed, 0);
  }
}

TEST(WallOutlineTest, LongChainsGrowTheProbeBuffer) {
  // More than a first allocation of 1024 probe records would hold.
  std::vector<PrimitiveRecord> zigzag;
  // Each line starts where the one before it ended, and the y values swap between 0 and 1000, so
  // the source is one connected chain with a corner at every joint.
  for (int i = 0; i < 700; ++i)
    zigzag.push_back(Line(i * 1000.0, (i % 2) * 1000.0, (i + 1) * 1000.0, ((i + 1) % 2) * 1000.0));
  WallShape shape;
  shape.interval_on = true;
  shape.interval = 100;
  WallOutline o = OutlineOf(zigzag, shape);
  // Starts the buffer too small on purpose. Two edges and two interval lines for 700 elements make
  // 2800 probes, and the end marker needs one more place, so the capacity must reach at least
  // 2801.
  o.probes.Reallocate(1024);
  ASSERT_TRUE(o.BuildWall(0, false));
  EXPECT_EQ(o.wall.count(), 4 * 700);
  EXPECT_EQ(o.probes.count(), 4 * 700);
  EXPECT_GE(o.probes.capacity(), 4 * 700 + 1);
}

TEST(WallOutlineTest, TheJunctionHookRunsOnlyWithTheEnvelopeOn) {
  // Notes the kind passed at each call and returns a preset answer, which shows when the hook is
  // reached and what the build does with its result.
  struct Hook : WallJunctions {
    std::vector<WallKind> kinds;
    bool answer = true;
    bool CleanUp(WallKind kind, WallOutline&) override {
      kinds.push_back(kind);
      return answer;
    }
  } hook;
  WallShape shape;
  WallOutline o = OutlineOf({Line(0, 0, 1000, 0)}, shape);
  o.junctions = &hook;
  ASSERT_TRUE(o.BuildWall(0, false));
  EXPECT_TRUE(hook.kinds.empty());
  o.shape.envelope = true;
  ASSERT_TRUE(o.BuildWall(0, false));
  // A hook that returns false makes the whole build fail, for straight walls and for arcs.
  hook.answer = false;
  EXPECT_FALSE(o.BuildWall(0, false));
  WallOutline a = OutlineOf(Arc(0, 0, 1000, 0, 90), o.shape);
  a.junctions = &hook;
  EXPECT_FALSE(a.BuildWall(0, false));
  // Circles and closed sources never clean up.
  WallOutline c = OutlineOf(Circle(0, 0, 1000), o.shape);
  c.junctions = &hook;
  // The hook would still answer false, so a successful build already shows that it was not asked;
  // the list of kinds, which has no entry for the circle, confirms it.
  EXPECT_TRUE(c.BuildWall(0, false));
  const std::vector<WallKind> expected = {WallKind::kSegment, WallKind::kSegment,
                                          WallKind::kArc};
  EXPECT_EQ(hook.kinds, expected);
}

}  // namespace
}  // namespace commands::arch
