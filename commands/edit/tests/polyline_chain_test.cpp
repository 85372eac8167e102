// Chaining loose pieces into one polyline: the nearest piece, ordering,
// joining, closing and the clean-up; and MAKEPLINE through the command
// harness.
#include <gtest/gtest.h>

#include "commands/edit/make_polyline_command.h"
#include "commands/edit/polyline_chain.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

constexpr int kMakePolyline = 32972;

// A loose line, arc or 3D line as a piece: the segment of a one-segment run
// turned into a primitive of its own.
RecordRun Loose(const RecordRun& one_segment_run) {
  RecordRun piece(one_segment_run.begin() + 1, one_segment_run.end());
  piece[0].set_flag(static_cast<std::uint8_t>(piece[0].flag() & ~geometry::kFlagMember));
  return piece;
}
RecordRun LineP(double x1, double y1, double x2, double y2) { return Loose(Poly().Line(x1, y1, x2, y2).Done()); }
RecordRun ArcP(double cx, double cy, double r, double s, double e) { return Loose(Poly().Arc(cx, cy, r, s, e).Done()); }
RecordRun Line3P(double x1, double y1, double z1, double x2, double y2, double z2) {
  return Loose(Poly(geometry::OBJ_3DPOLY).Line3(x1, y1, z1, x2, y2, z2).Done());
}

RecordRun Chain(const std::vector<RecordRun>& pieces, Point3d start, bool close,
                int kind = geometry::OBJ_POLYLINE) {
  RecordRun run = OrderPieces(pieces, start, kind);
  JoinChainRun(&run, close);
  return CleanChainRun(run);
}

TEST(FindNearestPiece, ToleranceIsInclusiveAndTiesGoToTheFirst) {
  RecordRun records;
  for (const RecordRun& p : {LineP(10, 0, 20, 0), LineP(0, 5, 0, 20), LineP(-5, 0, -20, 0),
                             ArcP(0, 0, 1, 0, 90)})
    records.insert(records.end(), p.begin(), p.end());
  records.push_back(geometry::EndMarkerRecord());
  const int n = static_cast<int>(records.size()) - 1;
  struct Case {
    double tolerance;
    int index;  // record index of the winner, -1 none
  } cases[] = {{0.5, -1}, {1, 3}, {5, 3}, {-1, 3}};
  for (const Case& c : cases) {
    const NearestPiece found = FindNearestPiece(records.data(), n, geometry::OBJ_POLYLINE, {0, 0, 0}, c.tolerance, nullptr);
    EXPECT_EQ(found.index, c.index) << c.tolerance;
  }
  // Without the arc, two lines at exactly 5: the earlier wins, nearer end first.
  const NearestPiece tie = FindNearestPiece(records.data(), 3, geometry::OBJ_POLYLINE, {0, 0, 0}, 5, nullptr);
  EXPECT_EQ(tie.index, 1);
  ExpectPoints({tie.nearer, tie.far}, {{0, 5}, {0, 20}});
  // One beyond the tolerance is not taken.
  EXPECT_EQ(FindNearestPiece(records.data(), 3, geometry::OBJ_POLYLINE, {0, 0, 0}, 4.999999, nullptr).index, -1);
  // A 3D chain takes no 2D pieces.
  EXPECT_EQ(FindNearestPiece(records.data(), n, geometry::OBJ_3DPOLY, {0, 0, 0}, -1, nullptr).index, -1);
}

TEST(OrderPieces, PiecesTakenBackwardsAreTurned) {
  // From (0,0): a line, an arc met at its end angle, then a polyline met at
  // its end whose clockwise arc flips direction.
  const RecordRun poly = Poly().Line(50, 10, 50, 0).Arc(40, 0, 10, 180, 0, true).Done();
  const RecordRun run = OrderPieces({LineP(0, 0, 10, 0), ArcP(20, 0, 10, 0, 180), poly}, {0, 0, 0},
                                    geometry::OBJ_POLYLINE);
  ASSERT_EQ(run.size(), 1u + 1 + 2 + 2 + 1);
  EXPECT_EQ(run[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(run[0].nrec(), run.size());
  ExpectPoints(Vertices(run), {{0, 0}, {10, 0}, {30, 0}, {50, 0}, {50, 10}});
  EXPECT_NE(run[2].flag() & geometry::kFlagReversed, 0);  // the loose arc backwards
  EXPECT_EQ(run[4].flag() & geometry::kFlagReversed, 0);  // the polyline's clockwise arc inverted
  for (std::size_t i = 1; i < run.size(); ++i)
    if (run[i].type() != geometry::CMARK) EXPECT_NE(run[i].flag() & geometry::kFlagMember, 0) << i;
}

TEST(JoinChainRun, RectanglesUShapesCollinearLinesAnd3D) {
  struct Case {
    const char* name;
    std::vector<RecordRun> pieces;
    Point3d start;
    bool close;
    int kind;
    std::vector<Point3d> vertices;
    int closed;
  } cases[] = {
      {"rectangle with small gaps closes at the corners",
       {LineP(0.1, 0, 9.9, 0), LineP(10, 0.1, 10, 9.9), LineP(9.9, 10, 0.1, 10), LineP(0, 9.9, 0, 0.1)},
       {0.1, 0, 0}, true, geometry::OBJ_POLYLINE,
       {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1},
      {"U shape gets a closing line",
       {LineP(0, 10, 0, 0), LineP(0, 0, 10, 0), LineP(10, 0, 10, 10)}, {0, 10, 0}, true,
       geometry::OBJ_POLYLINE, {{0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1},
      {"two collinear lines become one", {LineP(0, 0, 5, 0), LineP(5, 0, 12, 0)}, {0, 0, 0}, false,
       geometry::OBJ_POLYLINE, {{0, 0}, {12, 0}}, 0},
      {"a gap between lines closed at their crossing", {LineP(0, 0, 9, 0), LineP(10, 1, 10, 10)},
       {0, 0, 0}, false, geometry::OBJ_POLYLINE, {{0, 0}, {10, 0}, {10, 10}}, 0},
      {"line into an arc meets its circle", {LineP(0, 0, 9, 0), ArcP(20, 0, 10, 90, 180)},
       {0, 0, 0}, false, geometry::OBJ_POLYLINE, {{0, 0}, {10, 0}, {20, 10}}, 0},
      {"skew 3D lines: the next start moves to the end",
       {Line3P(0, 0, 0, 10, 0, 0), Line3P(10, 1, 5, 10, 10, 5)}, {0, 0, 0}, false,
       geometry::OBJ_3DPOLY, {{0, 0, 0}, {10, 0, 0}, {10, 10, 5}}, 0},
      {"crossing 3D lines meet", {Line3P(0, 0, 0, 9, 0, 0), Line3P(10, 1, 0, 10, 10, 0)},
       {0, 0, 0}, false, geometry::OBJ_3DPOLY, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordRun run = Chain(c.pieces, c.start, c.close, c.kind);
    ASSERT_FALSE(run.empty());
    EXPECT_EQ(run[0].type(), c.kind);
    ExpectPoints(Vertices(run), c.vertices);
    EXPECT_EQ(Get(run.data(), polyline::polyflag), c.closed);
  }
}

TEST(JoinSegments, ClosingTestNeedsTheCrossingAhead) {
  // The U's open ends point away from each other: no closing join.
  RecordRun a = Poly().Line(10, 0, 10, 10).Done(), b = Poly().Line(0, 10, 0, 0).Done();
  EXPECT_FALSE(JoinSegments(&a[1], &b[1], true));
  ExpectPoints(Vertices(a), {{10, 0}, {10, 10}});
  // Arcs of circles that do not meet cannot close.
  RecordRun c = Poly().Arc(0, 0, 1, 0, 90).Done(), d = Poly().Arc(10, 0, 1, 90, 180).Done();
  EXPECT_FALSE(JoinSegments(&c[1], &d[1], true));
  // Arcs of concentric circles are joined by refitting the second.
  EXPECT_TRUE(JoinSegments(&c[1], &d[1], false));
  Point3d a_end, b_start, unused;
  SegmentTravelEnds(&c[1], &unused, &a_end);
  SegmentTravelEnds(&d[1], &b_start, &unused);
  ExpectPoints({a_end}, {b_start});
}

TEST(CircleToPolyline, TwoSemicircles) {
  RecordRun c = ArcP(5, 6, 7, 0, 0);
  c[0].set_type(geometry::OBJ_CIRCLE);
  for (bool close : {false, true}) {
    const RecordRun run = CircleToPolyline(c.data(), close);
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(Get(run.data(), polyline::polyflag), close ? 1 : 0);
    EXPECT_EQ(Get(&run[1], circle::sdeg), 0);
    EXPECT_EQ(Get(&run[1], circle::edeg), 180);
    EXPECT_EQ(Get(&run[3], circle::sdeg), 180);
    EXPECT_EQ(Get(&run[3], circle::edeg), 360);
    EXPECT_EQ(Get(&run[3], circle::r), 7);
    EXPECT_EQ(run[1].type(), geometry::OBJ_ARC);
  }
}

class MakePolylineTest : public ::testing::Test {
 protected:
  void Pick(double x, double y, int index) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0.0}}};
  }
  std::vector<RecordRun> Polylines() {
    std::vector<RecordRun> out;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POLYLINE) out.emplace_back(r, r + r->nrec());
    return out;
  }
  int Lines() { return static_cast<int>(h.Live().size()) - static_cast<int>(Polylines().size()); }
  void Option(const char* key, int value) { h.profile().WriteInt("PolyPack", key, value); }
  EditHarness h;
};

TEST_F(MakePolylineTest, SelectedRectangleBecomesOneClosedPolylineUndoBringsTheLinesBack) {
  Option("Close", 1);
  Option("Delete", 1);
  const int first = h.doc().AddLine(0.2, 0, 9.8, 0, 0, 0);
  for (int i : {first, h.doc().AddLine(10, 0.2, 10, 9.8, 0, 0), h.doc().AddLine(9.8, 10, 0.2, 10, 0, 0),
                h.doc().AddLine(0, 9.8, 0, 0.2, 0, 0)})
    h.Select(i);
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  EXPECT_EQ(h.last_prompt(), "ポリライン化するための基準線分を指示");
  const int steps = h.undo_steps();
  Pick(5, 0, first);
  h.ClickAt(5, 0);
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  EXPECT_EQ(Get(polys[0].data(), polyline::polyflag), 1);
  EXPECT_EQ(Lines(), 0);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.doc().selected_count(), 0);
  h.Key(27);
  h.doc().OnEditUndo();
  EXPECT_EQ(Polylines().size(), 0u);
  EXPECT_EQ(Lines(), 4);
}

TEST_F(MakePolylineTest, OneSelectedLineSearchesTheDrawingAndTheOtherBranchStays) {
  // A T junction at (10, 0): the nearer piece continues the chain.
  const int base = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().AddLine(10, 0.5, 10, 10, 0, 0);
  h.doc().AddLine(10.2, 0, 20, 0, 0, 0);
  h.doc().AddLine(100, 100, 200, 100, 0, 0);  // far away
  h.Select(base);
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {20, 0}});
  EXPECT_EQ(Lines(), 4);  // without Delete the pieces stay
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(MakePolylineTest, ComparedAttributesKeepOtherLayersOut) {
  const int base = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int other = h.doc().AddLine(10, 0, 20, 0, 0, 0);
  h.doc().RecordAt(other)->set_color(9);
  h.Select(base);
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  ASSERT_EQ(Polylines().size(), 1u);
  ExpectPoints(Vertices(Polylines()[0]), {{0, 0}, {10, 0}});
}

TEST_F(MakePolylineTest, SingleCircleGivesTwoSemicircles) {
  h.Select(h.doc().AddCircle(5, 5, 3, 0, 0));
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  ASSERT_EQ(polys[0].size(), 5u);
  EXPECT_EQ(Get(&polys[0][1], circle::edeg), 180);
  EXPECT_EQ(Get(&polys[0][3], circle::edeg), 360);
  EXPECT_EQ(Get(&polys[0][3], circle::r), 3);
}

TEST_F(MakePolylineTest, EscapeDuringTheSearchLeavesNothingToUndoOrRedo) {
  Option("Delete", 1);
  const int base = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().AddLine(10, 0, 20, 0, 0, 0);
  h.doc().AddLine(20, 0, 30, 0, 0, 0);
  h.Select(base);
  const int steps = h.undo_steps();
  h.view().cancel_at_check = 1;
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  EXPECT_EQ(Polylines().size(), 0u);
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.doc().redo_count(), 0);
}

}  // namespace
}  // namespace commands::edit::testing
