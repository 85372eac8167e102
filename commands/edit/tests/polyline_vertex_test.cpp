// Vertex edits of polylines: moving, adding and deleting on work copies,
// and PMOVE through the command harness.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/poly_insert_command.h"
#include "commands/edit/poly_move_command.h"
#include "commands/edit/poly_move_line_command.h"
#include "commands/edit/polyline_vertex.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

// The two ends of the segment at offset k, in the direction of travel.
std::vector<Point3d> Ends(const RecordRun& run, int k) {
  Point3d a, b;
  SegmentTravelEnds(&run[k], &a, &b);
  return {a, b};
}

TEST(PolylineVertex, NeighboursWrapRoundOnClosedRuns) {
  RecordRun open = Poly().Line(0, 0, 10, 0).Arc(10, 5, 5, 270, 90).Line(10, 10, 0, 10).Done();
  RecordRun closed = Poly(geometry::OBJ_POLYLINE, 0, true)
                         .Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 0).Done();
  struct Case {
    const RecordRun* run;
    int hit;
    bool at_end;
    int prev, next;
  } cases[] = {
      {&open, 1, false, 0, 1}, {&open, 1, true, 1, 2},   {&open, 2, true, 2, 4},
      {&open, 4, true, 4, 0},  {&closed, 1, false, 3, 1}, {&closed, 3, true, 3, 1},
  };
  for (const Case& c : cases) {
    const PolyVertex v = VertexOf(c.run->data(), static_cast<int>(c.run->size()), c.hit, c.at_end);
    EXPECT_EQ(v.prev, c.prev) << c.hit << c.at_end;
    EXPECT_EQ(v.next, c.next) << c.hit << c.at_end;
  }
}

TEST(PolylineVertex, MovingMovesBothSegmentsAndRefitsArcs) {
  RecordRun p = Poly().Line(0, 0, 10, 0).Line(10, 0, 10, 10).Done();
  RecordRun out;
  MoveVertexInRun(p, VertexOf(p.data(), 3, 1, true), {2, 3, 0}, &out);
  ExpectPoints(Vertices(out), {{0, 0}, {12, 3}, {10, 10}});
  // A closed polyline's start vertex moves the first and the last segment.
  RecordRun c = Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 0, 10, 0).Line(10, 0, 0, 10).Line(0, 10, 0, 0).Done();
  MoveVertexInRun(c, VertexOf(c.data(), 4, 1, false), {-1, -1, 0}, &out);
  ExpectPoints(Vertices(out), {{-1, -1}, {10, 0}, {0, 10}, {-1, -1}});
  // The arc after the moved vertex runs through its far end and middle.
  RecordRun a = Poly().Line(0, 0, 10, 0).Arc(10, 5, 5, 270, 90).Done();
  MoveVertexInRun(a, VertexOf(a.data(), 4, 1, true), {0, -2, 0}, &out);
  ExpectPoints(Vertices(out), {{0, 0}, {10, -2}, {10, 10}});
  Point3d s, e;
  SegmentTravelEnds(&out[2], &s, &e);
  const double r = Get(&out[2], circle::r);
  EXPECT_NEAR(std::hypot(15 - Get(&out[2], circle::x), 5 - Get(&out[2], circle::y)), r, 1e-9);
  // Straightened the other way: the arc now runs clockwise.
  RecordRun cw = Poly().Arc(0, 0, 10, 0, 180).Done();
  MoveVertexInRun(cw, VertexOf(cw.data(), 3, 1, false), {-20, 0, 0}, &out);
  ExpectPoints(Vertices(out), {{-10, 0}, {-10, 0}});
}

TEST(PolylineVertex, BezierAnchorsCarryHandlesAndHandlesMirror) {
  // Anchor (0,0) out to (0,5); in (10,5) to anchor (10,0); out to (10,-5); in (20,-5) to (20,0).
  RecordRun b = Poly(geometry::OBJ_POLYLINE, 4)
                    .Line(0, 0, 0, 5).Line(10, 5, 10, 0).Line(10, 0, 10, -5).Line(20, -5, 20, 0).Done();
  RecordRun out;
  // The inner anchor moves with both handles.
  MoveVertexInRun(b, VertexOf(b.data(), 5, 2, true), {1, 1, 0}, &out);
  ExpectPoints(Ends(out, 2), {{11, 6}, {11, 1}});
  ExpectPoints(Ends(out, 3), {{11, 1}, {11, -4}});
  // Its in-handle point moves; the out-handle mirrors through the anchor.
  const PolyVertex in = VertexOf(b.data(), 5, 2, false);
  EXPECT_EQ(in.bezier_kind, kBezierInHandle);
  MoveVertexInRun(b, in, {2, 0, 0}, &out);
  ExpectPoints(Ends(out, 2), {{12, 5}, {10, 0}});
  ExpectPoints(Ends(out, 3), {{10, 0}, {8, -5}});
  const PolyVertex o = VertexOf(b.data(), 5, 3, true);
  EXPECT_EQ(o.bezier_kind, kBezierOutHandle);
  EXPECT_EQ(VertexOf(b.data(), 5, 3, false).bezier_kind, kBezierAnchor);
}

TEST(PolylineVertex, AddingAndDeleting) {
  RecordRun p = Poly().Line(0, 0, 10, 0).Arc(10, 5, 5, 270, 90).Done();
  ExpectPoints(Vertices(AddVertexToRun(p, false, {0, 20, 0})), {{0, 0}, {10, 0}, {10, 10}, {0, 20}});
  ExpectPoints(Vertices(AddVertexToRun(p, true, {-5, 0, 0})), {{-5, 0}, {0, 0}, {10, 0}, {10, 10}});
  RecordRun closed = Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 0, 10, 0).Line(10, 0, 0, 0).Done();
  EXPECT_TRUE(AddVertexToRun(closed, false, {1, 1, 0}).empty());
  // An inner vertex joins a line and an arc into one straight line.
  ExpectPoints(Vertices(DeleteVertexFromRun(p, VertexOf(p.data(), 4, 1, true))), {{0, 0}, {10, 10}});
  // An end vertex drops its segment.
  ExpectPoints(Vertices(DeleteVertexFromRun(p, VertexOf(p.data(), 4, 1, false))), {{10, 0}, {10, 10}});
  // A single segment is not deleted away.
  RecordRun single = Poly().Line(0, 0, 10, 0).Done();
  EXPECT_TRUE(DeleteVertexFromRun(single, VertexOf(single.data(), 2, 1, true)).empty());
  // Bezier: an inner anchor joins its two pieces.
  RecordRun b = Poly(geometry::OBJ_POLYLINE, 4)
                    .Line(0, 0, 0, 5).Line(10, 5, 10, 0).Line(10, 0, 10, -5).Line(20, -5, 20, 0).Done();
  const RecordRun joined = DeleteVertexFromRun(b, VertexOf(b.data(), 5, 2, true));
  ExpectPoints(Ends(joined, 1), {{0, 0}, {0, 5}});
  ExpectPoints(Ends(joined, 2), {{20, -5}, {20, 0}});
  EXPECT_EQ(joined.size(), 3u);
}

TEST(PolylineVertex, DestinationChecks) {
  RecordRun single = Poly().Line(0, 0, 10, 0).Done();
  EXPECT_TRUE(MoveDestinationRefused(single, VertexOf(single.data(), 2, 1, true), {0, 0, 0}));
  EXPECT_FALSE(MoveDestinationRefused(single, VertexOf(single.data(), 2, 1, true), {5, 5, 0}));
  RecordRun a = Poly().Line(0, 0, 10, 0).Arc(10, 5, 5, 270, 90).Done();
  const PolyVertex v = VertexOf(a.data(), 4, 1, true);
  EXPECT_TRUE(MoveDestinationRefused(a, v, {15, 5, 0}));    // on the arc's middle
  EXPECT_TRUE(MoveDestinationRefused(a, v, {20, 0, 0}));    // in line with far end and middle
  EXPECT_FALSE(MoveDestinationRefused(a, v, {10, 10, 0}));  // onto the far end: the arc goes
  EXPECT_FALSE(MoveDestinationRefused(a, v, {12, -1, 0}));
}

TEST(PolylineInsert, LinesAndArcsSplitAtTheNewVertex) {
  RecordRun p = Poly().Line(0, 0, 10, 0, 4).Arc(10, 5, 5, 270, 90).Done();
  InsertCopy copy;
  ASSERT_TRUE(BuildInsertCopy(p, 1, {4, 0, 0}, &copy));
  RecordRun out;
  MoveInsertedVertex(copy, {4, 3, 0}, &out);
  ExpectPoints(Vertices(out), {{0, 0}, {4, 3}, {10, 0}, {10, 10}});
  EXPECT_EQ(out[1].linkno(), 0);
  // An arc: two arcs meeting at the new vertex, each through the middle of
  // its half of the old arc.
  ASSERT_TRUE(BuildInsertCopy(p, 2, {}, &copy));
  EXPECT_NEAR(copy.start.x, 15, 1e-9);
  EXPECT_NEAR(copy.start.y, 5, 1e-9);
  MoveInsertedVertex(copy, {17, 5, 0}, &out);
  ExpectPoints(Vertices(out), {{0, 0}, {10, 0}, {17, 5}, {10, 10}});
  const double q = 5 * std::sqrt(0.5);
  for (int k : {2, 4}) {
    const PrimitiveRecord* arc = &out[k];
    const double mx = 10 + q, my = k == 2 ? 5 - q : 5 + q;
    EXPECT_NEAR(std::hypot(mx - Get(arc, circle::x), my - Get(arc, circle::y)), Get(arc, circle::r), 1e-9);
  }
  EXPECT_FALSE(InsertDestinationRefused(copy, {17, 5, 0}));
  EXPECT_TRUE(InsertDestinationRefused(copy, {10 + q, 5 - q, 0}));  // onto a half's middle
}

TEST(PolylineInsert, BezierPolygonsGetAHandlePair) {
  RecordRun b = Poly(geometry::OBJ_POLYLINE, 4)
                    .Line(0, 0, 0, 5).Line(10, 5, 10, 0).Line(10, 0, 10, -5).Line(20, -5, 20, 0).Done();
  InsertCopy copy;
  // The first segment: tripled, the middle copy the handle mirrored through
  // the first anchor (from 2A - B to A).
  ASSERT_TRUE(BuildInsertCopy(b, 1, {}, &copy));
  ASSERT_EQ(copy.run.size(), 7u);
  ExpectPoints(Ends(copy.run, 2), {{0, -5}, {0, 0}});
  EXPECT_TRUE(InsertDestinationRefused(copy, {0, 0, 0}));
  RecordRun out;
  MoveInsertedVertex(copy, {5, 0, 0}, &out);
  ExpectPoints(Ends(out, 2), {{5, -5}, {5, 0}});
  ExpectPoints(Ends(out, 3), {{5, 0}, {5, 5}});
  // The last segment: the out-handle mirrored through the last anchor.
  ASSERT_TRUE(BuildInsertCopy(b, 4, {}, &copy));
  ExpectPoints(Ends(copy.run, 5), {{20, 0}, {20, 5}});
  // An inner even hit doubles the pair before it.
  ASSERT_TRUE(BuildInsertCopy(b, 2, {}, &copy));
  EXPECT_EQ(copy.run.size(), 7u);
  EXPECT_EQ(copy.first, 2);
  // The first segment of the last pair has no pair after it: refused, and
  // nothing past the run is read.
  EXPECT_FALSE(BuildInsertCopy(b, 3, {}, &copy));
}

TEST(PolylineSegmentMove, NeighboursFollowTheMovedSegment) {
  RecordRun open = Poly().Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 10).Done();
  RecordRun out;
  MoveSegmentInRun(open, NeighboursOf(open.data(), 4, 2), {5, 0, 0}, &out);
  ExpectPoints(Vertices(out), {{0, 0}, {15, 0}, {15, 10}, {0, 10}});
  // The first segment of an open polyline has nothing before it.
  MoveSegmentInRun(open, NeighboursOf(open.data(), 4, 1), {0, -3, 0}, &out);
  ExpectPoints(Vertices(out), {{0, -3}, {10, -3}, {10, 10}, {0, 10}});
  // Closed: the first segment drags the end of the last one.
  RecordRun closed = Poly(geometry::OBJ_POLYLINE, 0, true)
                         .Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 0).Done();
  MoveSegmentInRun(closed, NeighboursOf(closed.data(), 4, 1), {0, -3, 0}, &out);
  ExpectPoints(Vertices(out), {{0, -3}, {10, -3}, {10, 10}, {0, -3}});
  // 3D polylines move in z too.
  RecordRun p3 = Poly(geometry::OBJ_3DPOLY).Line3(0, 0, 0, 10, 0, 0).Line3(10, 0, 0, 10, 10, 0).Done();
  MoveSegmentInRun(p3, NeighboursOf(p3.data(), 3, 2), {1, 0, 2}, &out);
  ExpectPoints(Vertices(out), {{0, 0, 0}, {11, 0, 2}, {11, 10, 2}});
}

TEST(PolylineSegmentMove, ArcNeighboursAndCurvePolygons) {
  RecordRun a = Poly().Arc(0, 5, 5, 270, 90, true).Line(0, 0, 10, 0).Done();
  // Clockwise arc from (0, 10) round the right to (0, 0), then the line.
  const SegmentNeighbours m = NeighboursOf(a.data(), 4, 3);
  EXPECT_EQ(m.prev, 1);
  EXPECT_FALSE(SegmentMoveRefused(a, m, {0, -2, 0}));
  EXPECT_TRUE(SegmentMoveRefused(a, m, {5, 5, 0}));  // the touching end onto the middle
  EXPECT_FALSE(SegmentMoveRefused(a, m, {0, 10, 0}));  // onto the far end: the arc goes
  RecordRun out;
  MoveSegmentInRun(a, m, {0, -2, 0}, &out);
  ExpectPoints(Vertices(out), {{0, 10}, {0, -2}, {10, -2}});
  // A two-segment spline polygon may not lose a segment; three may.
  RecordRun two = Poly(geometry::OBJ_POLYLINE, 2).Line(0, 0, 10, 0).Line(10, 0, 10, 10).Done();
  EXPECT_TRUE(SegmentMoveRefused(two, NeighboursOf(two.data(), 3, 1), {0, 10, 0}));
  RecordRun three = Poly(geometry::OBJ_POLYLINE, 3).Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 10).Done();
  EXPECT_FALSE(SegmentMoveRefused(three, NeighboursOf(three.data(), 4, 1), {0, 10, 0}));
  // Bezier: either segment of a tangent bar moves the bar; segment 1 alone.
  RecordRun b = Poly(geometry::OBJ_POLYLINE, 4)
                    .Line(0, 0, 0, 5).Line(10, 5, 10, 0).Line(10, 0, 10, -5).Line(20, -5, 20, 0).Done();
  for (int d : {2, 3}) {
    const SegmentNeighbours bar = NeighboursOf(b.data(), 5, d);
    EXPECT_EQ(bar.prev, 2);
    EXPECT_EQ(bar.next, 3);
  }
  MoveSegmentInRun(b, NeighboursOf(b.data(), 5, 1), {1, 0, 0}, &out);
  ExpectPoints(Ends(out, 1), {{1, 0}, {1, 5}});
  ExpectPoints(Ends(out, 2), {{10, 5}, {10, 0}});
}

// ----- PMOVE through the harness.

constexpr int kMoveVertex = 32977, kAddVertex = 32997, kDeleteVertex = 32979;

class PolyMoveTest : public PolylineCommandTest {};

TEST_F(PolyMoveTest, MovesAVertexByBaseAndDestinationAsOneUndoStep) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  ASSERT_TRUE(h.StartMenu(kMoveVertex));
  EXPECT_EQ(h.last_prompt(), "頂点移動するポリラインの頂点を指示");
  Pick(90, 0, p);
  h.ClickAt(90, 0);
  EXPECT_EQ(h.last_prompt(), "移動の基点を指示");
  h.ClickAt(100, 0);
  EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
  ASSERT_FALSE(h.frame().posted_requests.empty());
  EXPECT_EQ(h.frame().posted_requests.back()->shape, command::kShapeLine2D);  // from the base
  h.MoveAt(120, 10);
  auto* command = dynamic_cast<CPolyMove*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  ASSERT_FALSE(command->preview().empty());
  ExpectPoints(Vertices(RecordRun(command->preview().begin(), command->preview().end() - 1)),
               {{0, 0}, {120, 10}, {100, 100}});
  const int steps = h.undo_steps();
  h.ClickAt(130, 20);
  auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {130, 20}, {100, 100}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.last_prompt(), "頂点移動するポリラインの頂点を指示");
  h.doc().OnEditUndo();
  polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {100, 0}, {100, 100}});
}

TEST_F(PolyMoveTest, AddsAtTheNearerEndAndDeletesInnerVertices) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  ASSERT_TRUE(h.StartMenu(kAddVertex));
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  EXPECT_EQ(h.last_prompt(), "頂点追加するポリラインの端部を指示");
  h.ClickAt(10, 0);  // the first segment: the start
  EXPECT_EQ(h.last_prompt(), "頂点の移動先を指示");
  h.ClickAt(-50, 0);
  auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{-50, 0}, {0, 0}, {100, 0}, {100, 100}});
  h.Key(27);
  ASSERT_TRUE(h.StartMenu(kDeleteVertex));
  int q = -1;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    if (h.doc().records()[s.index].type() == geometry::OBJ_POLYLINE) q = s.index;
  Pick(50, 0, q);
  h.ClickAt(50, 0);
  EXPECT_EQ(h.last_prompt(), "削除する頂点を指示");
  h.ClickAt(90, 0);  // the vertex at (100, 0)
  polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{-50, 0}, {0, 0}, {100, 100}});
}

TEST_F(PolyMoveTest, DeleteRefusesPolylinesThatWouldBecomeTooSmall) {
  const int single = Add(Poly().Line(0, 0, 100, 0).Done());
  const int closed = Add(Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 500, 100, 500).Line(100, 500, 50, 550).Line(50, 550, 0, 500).Done());
  ASSERT_TRUE(h.StartMenu(kDeleteVertex));
  for (auto [x, y, index] : {std::tuple{50.0, 0.0, single}, std::tuple{50.0, 500.0, closed}}) {
    Pick(x, y, index);
    const int beeps = h.beeps();
    h.ClickAt(x, y);
    EXPECT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(h.last_prompt(), "頂点削除するポリラインを指示");
  }
}

TEST_F(PolyMoveTest, EditsTheControlPolygonOfAGeneratedCurve) {
  Poly curve(geometry::OBJ_POLYLINE, 2);
  RecordRun c = curve.Line(0, 0, 50, 100).Line(50, 100, 100, 0).Done();
  Set(&c[0], geometry::fields::polyline::ndivide, 8);
  const int ci = Add(c);
  const int g = h.doc().GenerateCurve(ci);
  ASSERT_GE(g, 0);
  Set(h.doc().RecordAt(g), polyline::refno, 7);
  ASSERT_TRUE(h.StartMenu(kMoveVertex));
  // A point of the generated polyline near its start, where it runs close
  // to the control polygon.
  Point3d a, b;
  SegmentTravelEnds(h.doc().RecordAt(g + 1), &a, &b);
  const double x = std::round((a.x + b.x) / 2), y = std::round((a.y + b.y) / 2);
  Pick(x, y, g);
  h.ClickAt(x, y);
  ASSERT_EQ(h.last_prompt(), "移動の基点を指示");
  h.ClickAt(50, 100);
  h.ClickAt(50, 150);
  int curves = 0, generated = 0;
  for (const RecordRun& r : Polylines()) {
    const int kind = Get(r.data(), polyline::polyid);
    if (kind == 2) {
      ++curves;
      // The pick lies nearest the first vertex: it moves by base to destination.
      ExpectPoints(Vertices(r), {{0, 50}, {50, 100}, {100, 0}});
      EXPECT_NE(Get(r.data(), polyline::refno), 0);
    }
    if (kind == 1) ++generated;
  }
  EXPECT_EQ(curves, 1);
  EXPECT_EQ(generated, 1);
  EXPECT_FALSE(h.IsLive(ci));
}

TEST_F(PolyMoveTest, InsertsADraggedVertexAndDropsZeroLengthLines) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Done());
  ASSERT_TRUE(h.StartMenu(32978));
  EXPECT_EQ(h.last_prompt(), "頂点挿入するポリラインを指示");
  Pick(50, 0, p);
  h.ClickAt(50, 0);
  EXPECT_EQ(h.last_prompt(), "頂点挿入する位置を指示");
  h.ClickAt(40, 0);
  EXPECT_EQ(h.last_prompt(), "頂点の移動先を指示");
  // Right button: back to the position step.
  h.ClickAt(40, 0, 2);
  EXPECT_EQ(h.last_prompt(), "頂点挿入する位置を指示");
  h.ClickAt(40, 0);
  h.MoveAt(40, 30);
  auto* command = dynamic_cast<CPolyInsert*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  ExpectPoints(Vertices(RecordRun(command->preview().begin(), command->preview().end() - 1)),
               {{0, 0}, {40, 30}, {100, 0}, {100, 100}});
  h.ClickAt(40, 30);
  auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {40, 30}, {100, 0}, {100, 100}});
  // Dropped onto an existing vertex: the zero-length line goes.
  int q = -1;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
    if (h.doc().records()[s.index].type() == geometry::OBJ_POLYLINE) q = s.index;
  Pick(100, 50, q);
  h.ClickAt(100, 50);
  h.ClickAt(100, 50);
  h.ClickAt(100, 100);
  polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {40, 30}, {100, 0}, {100, 100}});
  EXPECT_EQ(polys[0].size(), 4u);
}

TEST_F(PolyMoveTest, MovesASegmentAsOneUndoStep) {
  const int p = Add(Poly().Line(0, 0, 100, 0).Line(100, 0, 100, 100).Line(100, 100, 0, 100).Done());
  ASSERT_TRUE(h.StartMenu(32981));
  EXPECT_EQ(h.last_prompt(), "線分移動するポリラインの線分を指示");
  Pick(100, 50, p);
  h.ClickAt(100, 50);
  EXPECT_EQ(h.last_prompt(), "移動の基点を指示");
  h.ClickAt(100, 50);
  EXPECT_EQ(h.last_prompt(), "移動の目的点を指示");
  h.MoveAt(120, 50);
  auto* command = dynamic_cast<CPolyMLine*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  ExpectPoints(Vertices(RecordRun(command->preview().begin(), command->preview().end() - 1)),
               {{0, 0}, {120, 0}, {120, 100}, {0, 100}});
  const int steps = h.undo_steps();
  h.ClickAt(150, 60);
  auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {150, 10}, {150, 110}, {0, 100}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {100, 0}, {100, 100}, {0, 100}});
}

}  // namespace
}  // namespace commands::edit::testing
