// Reshaping polylines: the segment reader, division into pieces, the merges
// of lines, arcs and polylines, and PDIVIDE through the command harness.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/poly_divide_command.h"
#include "commands/edit/polyline_edit.h"
#include "commands/edit/polyline_join_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

// Offsets here count records, not segments. An arc takes two records, so this run is the header at
// 0, the line at 1 and the arc at 2 and 3, and the reader returns 1 and 2. With a count of 3 the
// arc's second record lies outside the run, and the whole run is refused.
TEST(PolylineSegments, RefusesRunsThatCannotBeReadSafely) {
  RecordRun good = Poly().Line(0, 0, 10, 0).Arc(10, 5, 5, 270, 90).Done();
  std::vector<int> segs;
  ASSERT_TRUE(ListSegments(good.data(), 4, &segs));
  EXPECT_EQ(segs, (std::vector<int>{1, 2}));
  // The count runs past the records there are.
  EXPECT_FALSE(ListSegments(good.data(), 3, &segs));
  // A zero or negative radius fails the whole run, even though the line before the arc could be
  // read by itself.
  RecordRun flat = Poly().Line(0, 0, 10, 0).Arc(10, 5, 0, 270, 90).Done();
  EXPECT_FALSE(ListSegments(flat.data(), 4, &segs));
  RecordRun negative = Poly().Arc(0, 0, -1, 0, 90).Done();
  EXPECT_FALSE(ListSegments(negative.data(), 3, &segs));
  // A header without segments is refused too, so a caller that gets true has at least one segment
  // to work on.
  RecordRun head_only = Poly().Done();
  EXPECT_FALSE(ListSegments(head_only.data(), 1, &segs));
}

TEST(DividePolyline, OpenPolylinesGiveTheTwoPartsAroundTheCut) {
  // The last argument of the first line is its link number. It has to be nonzero for the check at
  // the end of the test to mean anything.
  RecordRun p = Poly().Line(0, 0, 10, 0, 9).Line(10, 0, 10, 10).Line(10, 10, 0, 10).Done();
  struct Case {
    const char* name;
    // The record offset of the segment that is cut, then the point on it. With lines only, offset
    // 2 is the second line, from (10, 0) to (10, 10).
    CutPoint cut;
    std::vector<Point3d> a, b;
  } cases[] = {
      {"inside a segment", {2, {10, 4, 0}}, {{0, 0}, {10, 0}, {10, 4}}, {{10, 4}, {10, 10}, {0, 10}}},
      {"at an inner vertex", {1, {10, 0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}, {0, 10}}},
      {"at the same vertex from the next segment",
       {2, {10, 0, 0}}, {{0, 0}, {10, 0}}, {{10, 0}, {10, 10}, {0, 10}}},
  };
  // The two vertex cases name the same point, once as the end of segment 1 and once as the start
  // of segment 2. Both must give the same pieces, with no zero-length line left at the cut.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<RecordRun> pieces =
        DividePolyline(p.data(), static_cast<int>(p.size()), false, c.cut, {}, true);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectPoints(Vertices(pieces[0]), c.a);
    ExpectPoints(Vertices(pieces[1]), c.b);
    // Each piece has to stand as a polyline of its own: its header counts its own records, keeps
    // the colour 5 of the source header and carries no polyline flags.
    for (const RecordRun& piece : pieces) {
      EXPECT_EQ(piece[0].nrec(), piece.size());
      EXPECT_EQ(piece[0].color(), 5);
      EXPECT_EQ(Get(piece.data(), polyline::polyflag), 0);
    }
  }
  // The cut segment loses its link number.
  const auto pieces = DividePolyline(p.data(), 4, false, {1, {4, 0, 0}}, {}, true);
  // Record 0 of a piece is its header, so this is the near part of the cut line, (0, 0) to (4, 0),
  // which was built with link number 9.
  EXPECT_EQ(pieces[0][1].linkno(), 0);
}

TEST(DividePolyline, ClosedPolylinesTakeTwoPoints) {
  RecordRun square =
      Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 10).Line(0, 10, 0, 0).Done();
  const int n = static_cast<int>(square.size());
  // Given in either order, the first piece runs through the start vertex.
  for (bool swapped : {false, true}) {
    // The points lie on the bottom and top sides. The piece through the start vertex goes from (5,
    // 10) round by (0, 0) to (5, 0), and the other one covers the right half.
    CutPoint p1{1, {5, 0, 0}}, p2{3, {5, 10, 0}};
    if (swapped) std::swap(p1, p2);
    const auto pieces = DividePolyline(square.data(), n, true, p1, p2, true);
    ASSERT_EQ(pieces.size(), 2u);
    ExpectPoints(Vertices(pieces[0]), {{5, 10}, {0, 10}, {0, 0}, {5, 0}});
    ExpectPoints(Vertices(pieces[1]), {{5, 0}, {10, 0}, {10, 10}, {5, 10}});
  }
  // Two points on one segment: that stretch, and the rest holding the
  // segment at both ends.
  auto pieces = DividePolyline(square.data(), n, true, {1, {8, 0, 0}}, {1, {2, 0, 0}}, true);
  ASSERT_EQ(pieces.size(), 2u);
  // Segment 1 gives two lines to this piece, (8, 0) to (10, 0) at its beginning and (0, 0) to (2,
  // 0) at its end, with the three uncut sides between them.
  ExpectPoints(Vertices(pieces[0]), {{8, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {2, 0}});
  ExpectPoints(Vertices(pieces[1]), {{2, 0}, {8, 0}});
  // The same point twice: one open polyline starting and ending there.
  pieces = DividePolyline(square.data(), n, true, {2, {10, 5, 0}}, {2, {10, 5, 0}}, true);
  // Four sides become five lines and six vertices, because the right side is split at (10, 5) and
  // its halves end up at opposite ends of the run.
  ASSERT_EQ(pieces.size(), 1u);
  ExpectPoints(Vertices(pieces[0]), {{10, 5}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 5}});
}

TEST(DividePolyline, ArcsAreCutAlongTheirDirectionOfTravel) {
  // Runs from (10, 0) clockwise over the arc's top to (-10, 0)... then on.
  RecordRun cw = Poly().Arc(0, 0, 10, 0, 180, true).Line(10, 0, 20, 0).Done();
  // The clockwise arc runs from 180 degrees to 0: (-10, 0) over the top to (10, 0).
  const auto pieces = DividePolyline(cw.data(), static_cast<int>(cw.size()), false,
                                     {1, {0, 10, 0}}, {}, true);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectPoints(Vertices(pieces[0]), {{-10, 0}, {0, 10}});
  ExpectPoints(Vertices(pieces[1]), {{0, 10}, {10, 0}, {20, 0}});
  // Stored angles go counterclockwise whatever the direction of travel. The piece travelled from
  // 180 down to 90 degrees is therefore kept as 90 to 180 with the reversed bit set. Swapping the
  // angles instead would describe the other 270 degrees of the circle.
  EXPECT_TRUE(pieces[0][1].flag() & geometry::kFlagReversed);
  EXPECT_DOUBLE_EQ(Get(&pieces[0][1], circle::sdeg), 90);
  EXPECT_DOUBLE_EQ(Get(&pieces[0][1], circle::edeg), 180);
}

TEST(DividePolyline, ThreeDAndGeneratedPolylines) {
  RecordRun p3 = Poly(geometry::OBJ_3DPOLY).Line3(0, 0, 0, 10, 0, 10).Line3(10, 0, 10, 10, 10, 10).Done();
  // The cut point brings its own z, and both pieces must meet at that height, here 5, halfway up
  // the sloping first line.
  auto pieces = DividePolyline(p3.data(), 3, false, {1, {5, 0, 5}}, {}, true);
  ASSERT_EQ(pieces.size(), 2u);
  ExpectPoints(Vertices(pieces[0]), {{0, 0, 0}, {5, 0, 5}});
  ExpectPoints(Vertices(pieces[1]), {{5, 0, 5}, {10, 0, 10}, {10, 10, 10}});

  // A nonzero second argument also makes the builder fill in a reference number, so both zero
  // checks below test fields that started out nonzero.
  RecordRun generated = Poly(geometry::OBJ_POLYLINE, 1).Line(0, 0, 10, 0).Line(10, 0, 20, 5).Done();
  pieces = DividePolyline(generated.data(), 3, false, {1, {10, 0, 0}}, {}, false);
  ASSERT_EQ(pieces.size(), 2u);
  for (const RecordRun& piece : pieces) {
    EXPECT_EQ(Get(piece.data(), polyline::polyid), 0);
    EXPECT_EQ(Get(piece.data(), polyline::refno), 0);
  }
}

// Gives the point at an angle in degrees on the circle of radius 10 about the origin. It serves
// both as the callback handed to MergeArcs and as the source of the pick points, so the two agree
// on the circle. The context pointer is not used.
Point2d CirclePoint(const void*, double angle) {
  return {10 * std::cos(angle * M_PI / 180), 10 * std::sin(angle * M_PI / 180)};
}

TEST(Merge, LinesJoinTheirFarEnds) {
  Point2d p, q;
  // The gap from 10 to 12 is swallowed: the result covers 0 to 20.
  MergeLines({0, 0}, {10, 0}, {12, 0}, {20, 0}, {5, 0}, &p, &q);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(q.x, 20);
  // With both lines drawn backwards the same stretch must come out, but which end lands in p is
  // left open, hence the minimum and maximum.
  MergeLines({10, 0}, {0, 0}, {20, 0}, {12, 0}, {5, 0}, &p, &q);
  EXPECT_EQ(std::min(p.x, q.x), 0);
  EXPECT_EQ(std::max(p.x, q.x), 20);
}

TEST(Merge, ArcsOfOneCircle) {
  struct Case {
    double s1, e1;
    // Where the first arc was picked. The picks matter because two arcs of one circle can be
    // joined across either gap. In the last case arc 0-90 picked at 10 keeps its end at 90, arc
    // 180-270 picked at 260 keeps 180, and the result runs from 180 through 360 to 90.
    Point2d f1;
    double s2, e2;
    Point2d f2;
    // Set when both picks fall on one and the same arc, the case that gives the full 0 to 360.
    bool same;
    double start, end;
  } cases[] = {
      {0, 90, CirclePoint(nullptr, 80), 90, 180, CirclePoint(nullptr, 100), false, 0, 180},
      {90, 180, CirclePoint(nullptr, 100), 0, 90, CirclePoint(nullptr, 80), false, 0, 180},
      // Picked near the outer ends: still the arc over both, never a circle.
      {0, 90, CirclePoint(nullptr, 10), 90, 180, CirclePoint(nullptr, 170), false, 0, 180},
      {0, 90, CirclePoint(nullptr, 45), 90, 180, CirclePoint(nullptr, 135), false, 0, 180},
      {0, 90, CirclePoint(nullptr, 45), 0, 90, CirclePoint(nullptr, 45), true, 0, 360},
      // Each keeps its end away from the pick; the arc runs through the first pick.
      {0, 90, CirclePoint(nullptr, 10), 180, 270, CirclePoint(nullptr, 260), false, 180, 90},
  };
  for (const Case& c : cases) {
    double s = 0, e = 0;
    MergeArcs(c.s1, c.e1, c.f1, c.s2, c.e2, c.f2, c.same, 0, 0, CirclePoint, nullptr, &s, &e);
    EXPECT_DOUBLE_EQ(s, c.start) << c.s1 << "-" << c.e1;
    EXPECT_DOUBLE_EQ(e, c.end) << c.s1 << "-" << c.e1;
  }
}

TEST(Merge, PolylinesJoinInTheOrderOfTheirPickedEnds) {
  RecordRun a = Poly().Line(0, 0, 10, 0).Done();
  RecordRun b = Poly().Line(20, 0, 30, 0).Done();
  // The odd colour shows that the join repaints segments: each record after the header must come
  // out with the header's 5, this one included.
  b[1].set_color(9);
  struct Case {
    // The first polyline keeps its direction in all four cases. Picked at its end it comes first,
    // picked at its start it comes last, and the second polyline is turned round where needed so
    // that the picked ends face each other.
    int end1, end2;
    std::vector<Point3d> want;
  } cases[] = {
      {kPolylineEnd, kPolylineStart, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},
      {kPolylineEnd, kPolylineEnd, {{0, 0}, {10, 0}, {30, 0}, {20, 0}}},
      {kPolylineStart, kPolylineEnd, {{20, 0}, {30, 0}, {0, 0}, {10, 0}}},
      {kPolylineStart, kPolylineStart, {{30, 0}, {20, 0}, {0, 0}, {10, 0}}},
  };
  for (const Case& c : cases) {
    const RecordRun out = JoinPolylines(a.data(), 2, c.end1, b.data(), 2, c.end2, false, JoinGap::kAnyAxis);
    ASSERT_EQ(out.size(), 4u);  // a bridge between the picked ends
    ExpectPoints(Vertices(out), c.want);
    for (std::size_t i = 1; i < out.size(); ++i) EXPECT_EQ(out[i].color(), 5);
  }
  // Ends that meet need no bridge; one polyline picked at both ends closes.
  RecordRun touching = Poly().Line(10, 0, 10, 10).Done();
  // Header and two lines: the end of one and the start of the other are both (10, 0).
  EXPECT_EQ(JoinPolylines(a.data(), 2, kPolylineEnd, touching.data(), 2, kPolylineStart, false, JoinGap::kAnyAxis).size(), 3u);
  RecordRun open = Poly().Line(0, 0, 10, 0).Line(10, 0, 10, 10).Done();
  const RecordRun closed = JoinPolylines(open.data(), 3, kPolylineStart, open.data(), 3, kPolylineEnd, true, JoinGap::kAnyAxis);
  // Header, the two lines, and a closing line from (10, 10) back to (0, 0).
  ASSERT_EQ(closed.size(), 4u);
  // Bit 0 of the flag field marks a closed polyline; the mask leaves the other bits out of the
  // check.
  EXPECT_EQ(Get(closed.data(), polyline::polyflag) & 1, 1);
  ExpectPoints(Vertices(closed), {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
}

TEST(Merge, ReversedArcsAndThreeDPolylines) {
  // Joined end to end, the second runs backwards: its arc's direction bit
  // is toggled and the figure stays.
  RecordRun a = Poly().Line(0, 0, 10, 0).Done();
  // Forwards this runs (30, 0), (20, 0), then counterclockwise to (30, 10). It is picked at its
  // end, so the joined run enters it at (30, 10) and leaves it at (30, 0).
  RecordRun b = Poly().Line(30, 0, 20, 0).Arc(20, 10, 10, 270, 0).Done();
  const RecordRun out = JoinPolylines(a.data(), 2, kPolylineEnd, b.data(), 4, kPolylineEnd, false,
                                      JoinGap::kAnyAxis);
  ExpectPoints(Vertices(out), {{0, 0}, {10, 0}, {30, 10}, {20, 0}, {30, 0}});
  // Offset 3 is the arc: header, first line and bridge come before it.
  EXPECT_TRUE(out[3].flag() & geometry::kFlagReversed);
  // 3D polylines are bridged by a 3D line; a gap in z alone counts.
  RecordRun p = Poly(geometry::OBJ_3DPOLY).Line3(0, 0, 0, 10, 0, 0).Done();
  // Starts directly above the end of the first one: x and y agree and only z differs, by 5.
  RecordRun q = Poly(geometry::OBJ_3DPOLY).Line3(10, 0, 5, 20, 0, 5).Done();
  const RecordRun joined = JoinPolylines(p.data(), 2, kPolylineEnd, q.data(), 2, kPolylineStart,
                                         false, JoinGap::kAnyAxis);
  ASSERT_EQ(joined.size(), 4u);
  EXPECT_EQ(joined[2].type(), geometry::OBJ_3DLINE);
  ExpectPoints(Vertices(joined), {{0, 0, 0}, {10, 0, 0}, {10, 0, 5}, {20, 0, 5}});
}

// ----- PDIVIDE through the harness.

constexpr int kDivideVertex = 32999, kDivideLine = 32980;

// Drives the commands through the harness: Add puts a run into the drawing, Pick prepares what a
// later click will find, and Polylines reads back the result. The tests fetch the polylines again
// after an edit or undo instead of keeping earlier pointers.
class PolyDivideTest : public ::testing::Test {
 protected:
  // Returns the index of the run's header in the drawing, the value Pick and IsLive take.
  int Add(const RecordRun& run) {
    return h.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
  }
  // Only scripts the answer for this point; nothing is clicked. The call has to come before
  // ClickAt, with the same coordinates.
  void Pick(double x, double y, int index) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0.0}}};
  }
  std::vector<const PrimitiveRecord*> Polylines() {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POLYLINE || r->type() == geometry::OBJ_3DPOLY) out.push_back(r);
    return out;
  }
  EditHarness h;
};

TEST_F(PolyDivideTest, DividesAnOpenPolylineOnASegmentAsOneUndoStep) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  ASSERT_TRUE(h.StartMenu(kDivideLine));
  EXPECT_EQ(h.last_prompt(), "線分分割するポリラインを指示");
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  EXPECT_EQ(h.last_prompt(), "分割位置を指示");
  // Counted after the polyline is picked, so the difference below belongs to the division alone.
  const int steps = h.undo_steps();
  h.ClickAt(100, 40);
  ASSERT_EQ(Polylines().size(), 2u);
  ExpectPoints(Vertices(RecordRun(Polylines()[0], Polylines()[0] + Polylines()[0]->nrec())),
               {{0, 0}, {100, 0}, {100, 40}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.last_prompt(), "線分分割するポリラインを指示");
  // Live records, not polylines: header and two lines for the first piece, header and one line for
  // the second. The three records of the source no longer count.
  EXPECT_EQ(h.doc().live_count(), 3 + 2);
  h.Key(27);
  EXPECT_FALSE(h.Running());
  // One undo has to remove both pieces and bring the source back.
  h.doc().OnEditUndo();
  ASSERT_EQ(Polylines().size(), 1u);
  EXPECT_EQ(Polylines()[0]->nrec(), 3);
}

TEST_F(PolyDivideTest, VertexDivisionRefusesEndVerticesAndSingleSegments) {
  const int single = Add(Poly().Line(0, 500, 100, 500).Done());
  const int p = Add(Poly().Line(0, 0, 100, 0).Arc(100, 50, 50, 270, 90).Done());
  ASSERT_TRUE(h.StartMenu(kDivideVertex));
  // A polyline with one segment has no inner vertex, so it is refused at the pick and the first
  // prompt stays.
  Pick(50, 500, single);
  int beeps = h.beeps();
  h.ClickAt(50, 500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.last_prompt(), "頂点分割するポリラインを指示");
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  ASSERT_EQ(h.last_prompt(), "分割位置を指示");
  beeps = h.beeps();
  // Dividing at an end vertex would leave a piece without segments. Each refused click beeps and
  // leaves the polyline held, so the later click at (80, 0) still works on it.
  h.ClickAt(10, 0);     // nearest the first vertex
  h.ClickAt(135, 85);   // on the arc, nearest its far end (the last vertex)
  EXPECT_EQ(h.beeps(), beeps + 2);
  EXPECT_EQ(Polylines().size(), 2u);  // nothing divided yet
  h.ClickAt(80, 0);     // nearest the inner vertex
  // The untouched single line and the two pieces.
  ASSERT_EQ(Polylines().size(), 3u);
  for (const PrimitiveRecord* r : Polylines()) EXPECT_GE(r->nrec(), 2);
}

TEST_F(PolyDivideTest, ClosedPolylineNeedsTwoPoints) {
  const int p = Add(Poly(geometry::OBJ_POLYLINE, 0, true)
                        .Line(0, 0, 100, 0).Line(100, 0, 100, 100).Line(100, 100, 0, 100).Line(0, 100, 0, 0)
                        .Done());
  ASSERT_TRUE(h.StartMenu(kDivideLine));
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  // The same spot again, now as the first dividing point; the click before it only picked the
  // polyline. One point does not divide a closed polyline, so the count stays at one.
  h.ClickAt(50, 0);
  EXPECT_EQ(Polylines().size(), 1u);
  ASSERT_FALSE(h.frame().posted_requests.empty());
  EXPECT_EQ(h.frame().posted_requests.back()->shape, 1);  // the band from the first point
  h.ClickAt(50, 100);
  ASSERT_EQ(Polylines().size(), 2u);
  // Both pieces are open, so the closed bit of the source must not be carried over.
  for (const PrimitiveRecord* r : Polylines()) EXPECT_EQ(Get(r, polyline::polyflag), 0);
}

TEST_F(PolyDivideTest, GeneratedPolylineComesOutPlainAndItsCurveGoes) {
  Poly curve(geometry::OBJ_POLYLINE, 2);
  const int c = Add(curve.Line(0, 0, 50, 50).Line(50, 50, 100, 0).Done());
  // The builder gives the curve and this polyline the same reference number, which is what ties
  // them together. Dividing this one therefore has to remove the curve as well.
  const int g = Add(Poly(geometry::OBJ_POLYLINE, 1).Line(0, 0, 50, 30).Line(50, 30, 100, 0).Done());
  ASSERT_TRUE(h.StartMenu(kDivideLine));
  Pick(25, 15, g);
  h.ClickAt(25, 15);
  h.ClickAt(75, 15);
  EXPECT_FALSE(h.IsLive(c));
  ASSERT_EQ(Polylines().size(), 2u);
  for (const PrimitiveRecord* r : Polylines()) {
    EXPECT_EQ(Get(r, polyline::polyid), 0);
    EXPECT_EQ(Get(r, polyline::refno), 0);
  }
  // A control polygon itself cannot be picked.
  h.doc().OnEditUndo();
  int curve_index = -1;
  // Looks the curve up by its kind after the undo instead of relying on its earlier index. The
  // drawing holds only polylines, so the field can be read from each primitive the walk returns.
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    if (Get(h.doc().records() + s.index, polyline::polyid) == 2) curve_index = s.index;
  ASSERT_GE(curve_index, 0);
  Pick(10, 10, curve_index);
  const int beeps = h.beeps();
  h.ClickAt(10, 10);
  EXPECT_EQ(h.beeps(), beeps + 1);
}

TEST_F(PolyDivideTest, FullStoreEndsWithItsMessageAndKeepsThePolyline) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  // Leaves room for two more records, while the cut at (30, 0) needs five: two for the first piece
  // and three for the second. The resize must come first, because the limit is then taken from the
  // new capacity.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 2);
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  ASSERT_TRUE(h.StartMenu(kDivideLine));
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  h.ClickAt(30, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。ポリライン線分分割コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  // The source must survive a failed division, so it cannot be given up before the pieces are
  // stored.
  ASSERT_EQ(Polylines().size(), 1u);
  EXPECT_TRUE(h.IsLive(p));
}

TEST_F(PolyDivideTest, UndoIsRefusedWhileThePolylineIsHeld) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  ASSERT_TRUE(h.StartMenu(kDivideLine));
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  h.ClickAt(30, 0);  // divided: the pieces are the latest step
  // The cut at (30, 0) leaves pieces of two and three records at the end of the store. Three back
  // from the end is the header of the second piece, which contains the next pick at (50, 0).
  const int q = h.doc().used_count() - 3;
  Pick(50, 0, q);
  h.ClickAt(50, 0);
  ASSERT_EQ(h.app().current_command()->GetRuntimeClass(), std::string("CPolyDivide"));
  const int beeps = h.beeps();
  // The latest step made the piece that the command now holds. Undoing it would take that piece
  // away from under the command, so the request is answered with 1 and a beep.
  EXPECT_EQ(h.app().current_command()->OnUndo(0), 1);
  EXPECT_EQ(h.beeps(), beeps + 1);
}

// ----- PJOIN and UNIFY through the harness.

constexpr int kJoin = 32984, kUnify = 32824;

// Reuses the helpers of the division fixture and adds lone lines and arcs, which the unify command
// works on. The tests of the base fixture are not run again for this class.
class PolylineJoinTest : public PolyDivideTest {
 protected:
  int AddLine(double x1, double y1, double x2, double y2, int color) {
    PrimitiveRecord r{};
    h.doc().MakeLine(&r, x1, y1, x2, y2, 0, 0);
    r.set_color(static_cast<std::uint8_t>(color));
    return h.doc().AddPrimitive(1, &r);
  }
  // An arc fills two consecutive records, so the array is handed over whole with a count of 2.
  int AddArc(double cx, double cy, double r, double s, double e) {
    PrimitiveRecord rec[2]{};
    h.doc().MakeArc(rec, cx, cy, r, s, e, 0, 0);
    return h.doc().AddPrimitive(2, rec);
  }
  std::vector<const PrimitiveRecord*> OfType(int type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) out.push_back(r);
    return out;
  }
};

TEST_F(PolylineJoinTest, JoinsTwoPolylinesAtThePickedEnds) {
  const int a = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  const int b = Add(Poly().Line(300, 0, 400, 0).Done());
  ASSERT_TRUE(h.StartMenu(kJoin));
  EXPECT_EQ(h.last_prompt(), "連結するポリラインの端部を指示");
  Pick(10, 0, a);    // first segment: the start
  h.ClickAt(10, 0);
  ASSERT_EQ(dynamic_cast<CPolyJoin*>(h.app().current_command())->step(), 1);
  // This polyline has one segment, so the segment hit cannot tell the ends apart. The nearer end
  // decides: 390 is 10 away from (400, 0) and 90 from (300, 0).
  Pick(390, 0, b);   // nearer its end
  h.ClickAt(390, 0);
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  // The second as it is, a bridge, then the first.
  ExpectPoints(Vertices(RecordRun(polys[0], polys[0] + polys[0]->nrec())),
               {{300, 0}, {400, 0}, {0, 0}, {100, 0}, {100, 100}});
  h.doc().OnEditUndo();
  EXPECT_EQ(Polylines().size(), 2u);
}

TEST_F(PolylineJoinTest, ClosesOnePolylineAndRefusesWhatCannotJoin) {
  const int arc = Add(Poly().Arc(0, 0, 100, 0, 180).Done());
  const int single = Add(Poly().Line(0, 500, 100, 500).Done());
  const int closed = Add(Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 900, 100, 900).Line(100, 900, 0, 900).Done());
  ASSERT_TRUE(h.StartMenu(kJoin));
  // A closed polyline cannot be picked.
  Pick(50, 900, closed);
  int beeps = h.beeps();
  h.ClickAt(50, 900);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // A single line cannot be closed on itself.
  Pick(10, 500, single);
  h.ClickAt(10, 500);
  Pick(90, 500, single);
  beeps = h.beeps();
  h.ClickAt(90, 500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // Drops the held first pick but leaves the command running: the arc below is picked without
  // starting the menu again.
  h.Key(27);
  // A single arc closes with a line across its ends.
  Pick(71, 71, arc);
  h.ClickAt(71, 71);
  Pick(-71, 71, arc);
  h.ClickAt(-71, 71);
  bool found = false;
  for (const PrimitiveRecord* r : Polylines()) {
    // Only the closed arc has four records: header, two for the arc and one for the line. The
    // others have two or three.
    if (r->nrec() != 4) continue;
    found = true;
    EXPECT_EQ(Get(r, polyline::polyflag) & 1, 1);
    ExpectPoints(Vertices(RecordRun(r, r + 4)), {{100, 0}, {-100, 0}, {100, 0}});
  }
  // Without this the test would pass even if no polyline had matched in the loop.
  EXPECT_TRUE(found);
}

TEST_F(PolylineJoinTest, UnifiesCollinearLinesWithTheFirstLinesAttributes) {
  const int a = AddLine(0, 0, 10, 0, 3);
  const int b = AddLine(12, 0, 20, 0, 7);
  ASSERT_TRUE(h.StartMenu(kUnify));
  EXPECT_EQ(h.last_prompt(), "１本化するラインまたは円弧を指示");
  Pick(5, 0, a);
  h.ClickAt(5, 0);
  EXPECT_EQ(h.last_prompt(), "１本化するラインを指示");
  Pick(15, 0, b);
  h.ClickAt(15, 0);
  auto lines = OfType(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->color(), 3);
  // Which end comes first in the merged line is left open, so only the extent is checked, with the
  // gap from 10 to 12 filled.
  EXPECT_EQ(std::min(Get(lines[0], line::x1), Get(lines[0], line::x2)), 0);
  EXPECT_EQ(std::max(Get(lines[0], line::x1), Get(lines[0], line::x2)), 20);
  h.doc().OnEditUndo();
  EXPECT_EQ(OfType(geometry::OBJ_LINE).size(), 2u);
}

TEST_F(PolylineJoinTest, UnifiesArcsOfOneCircleOnly) {
  const int a = AddArc(0, 0, 100, 0, 90);
  const int b = AddArc(0, 0, 100, 90, 180);
  // A centre shifted by a billionth is enough to make it another circle: the command compares
  // without a tolerance that wide.
  const int off = AddArc(1e-9, 0, 100, 180, 270);
  ASSERT_TRUE(h.StartMenu(kUnify));
  Pick(70, 70, a);
  h.ClickAt(70, 70);
  EXPECT_EQ(h.last_prompt(), "１本化する円弧（中心・半径が同じもの）を指示");
  Pick(-70, -70, off);
  const int beeps = h.beeps();
  h.ClickAt(-70, -70);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // The refused pick leaves the first arc held, so the matching one can be picked straight away.
  Pick(-70, 70, b);
  h.ClickAt(-70, 70);
  auto arcs = OfType(geometry::OBJ_ARC);
  ASSERT_EQ(arcs.size(), 2u);  // the merged one and the one off centre
  bool merged = false;
  for (const PrimitiveRecord* r : arcs)
    if (Get(r, circle::sdeg) == 0 && Get(r, circle::edeg) == 180) merged = true;
  EXPECT_TRUE(merged);
  // The same arc twice: a full circle, counted off once.
  const int live = h.doc().live_count();
  int same = -1;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    if (Get(h.doc().records() + s.index, circle::edeg) == 270) same = s.index;
  Pick(-70, -70, same);
  h.ClickAt(-70, -70);
  h.ClickAt(-70, -70);
  ASSERT_EQ(OfType(geometry::OBJ_CIRCLE).size(), 1u);
  EXPECT_EQ(h.doc().live_count(), live);
}

TEST_F(PolylineJoinTest, FullStoreEndsUnifyAndKeepsBothLines) {
  const int a = AddLine(0, 0, 10, 0, 3);
  const int b = AddLine(12, 0, 20, 0, 7);
  // One free record is not enough for the command here, although a line fills only one.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 1);
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  ASSERT_TRUE(h.StartMenu(kUnify));
  Pick(5, 0, a);
  h.ClickAt(5, 0);
  Pick(15, 0, b);
  h.ClickAt(15, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分１本化コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  // Neither source line may be removed when the merged one cannot be stored.
  EXPECT_EQ(OfType(geometry::OBJ_LINE).size(), 2u);
}

}  // namespace
}  // namespace commands::edit::testing
