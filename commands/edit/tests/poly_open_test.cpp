// POPEN through the command harness: closing and opening the selected
// polylines after a confirming click.
#include <gtest/gtest.h>

#include "commands/edit/poly_open_command.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"

namespace commands::edit::testing {
namespace {

namespace polyline = geometry::fields::polyline;

// Menu numbers handed to StartMenu. The tests tell the three actions apart by the confirming
// prompt that follows.
constexpr int kClose = 32982, kOpen = 32983, kToLines = 32973;

TEST(OpenOrClose, ClosingLineOnlyWhenTheEndsAreApart) {
  RecordRun l = Poly().Line(0, 0, 10, 0).Line(10, 0, 10, 10).Done();
  // The count passed in, 3, includes the header record: one header and two lines. The ends (0, 0)
  // and (10, 10) are apart, so a line back to the start is appended and the run grows to 4
  // records.
  RecordRun closed = OpenOrClosePolyline(l.data(), 3, true);
  ASSERT_EQ(closed.size(), 4u);
  EXPECT_EQ(Get(closed.data(), polyline::polyflag), 1);
  ExpectPoints(Vertices(closed), {{0, 0}, {10, 0}, {10, 10}, {0, 0}});
  // The last point lies 1e-7 from the first, near enough to count as the same point, so the run
  // keeps its 3 records and gains no tiny closing line.
  RecordRun ring = Poly().Line(0, 0, 10, 0).Line(10, 0, 0, 1e-7).Done();
  EXPECT_EQ(OpenOrClosePolyline(ring.data(), 3, true).size(), 3u);
  // A single arc closes with a chord; a 3D polyline with a 3D line.
  RecordRun arc = Poly().Arc(0, 0, 10, 0, 180).Done();
  // An arc takes two records, itself and a mark, so header plus one arc also gives the count 3.
  ExpectPoints(Vertices(OpenOrClosePolyline(arc.data(), 3, true)), {{10, 0}, {-10, 0}, {10, 0}});
  RecordRun p3 = Poly(geometry::OBJ_3DPOLY).Line3(0, 0, 0, 10, 0, 5).Line3(10, 0, 5, 10, 10, 5).Done();
  const RecordRun c3 = OpenOrClosePolyline(p3.data(), 3, true);
  ASSERT_EQ(c3.size(), 4u);
  EXPECT_EQ(c3[3].type(), geometry::OBJ_3DLINE);
  // Opening keeps every segment.
  const RecordRun opened = OpenOrClosePolyline(closed.data(), 4, false);
  EXPECT_EQ(opened.size(), 4u);
  // Only the flag is cleared; the line that closing added stays behind as an ordinary segment.
  EXPECT_EQ(Get(opened.data(), polyline::polyflag), 0);
}

class PolyOpenTest : public ::testing::Test {
 protected:
  int Add(const RecordRun& run) { return h.doc().AddPrimitive(static_cast<int>(run.size()), run.data()); }
  // Copies nrec records from each header on, so a result can still be read after the document has
  // changed.
  std::vector<RecordRun> Polylines() {
    std::vector<RecordRun> out;
    for (const geometry::PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POLYLINE) out.emplace_back(r, r + r->nrec());
    return out;
  }
  EditHarness h;
};

TEST_F(PolyOpenTest, ClosesTheSelectionInOneUndoStep) {
  h.Select(Add(Poly().Line(0, 0, 10, 0).Line(10, 0, 10, 10).Done()));
  h.Select(Add(Poly().Line(0, 50, 10, 50).Done()));  // a single line: not closed
  ASSERT_TRUE(h.StartMenu(kClose));
  EXPECT_EQ(h.last_prompt(), "ポリラインを閉じてもよろしいですか？");
  // Read once the command is waiting, so the difference below comes from the confirming click
  // alone.
  const int steps = h.undo_steps();
  h.ClickAt(500, 500);
  int closed = 0;
  // The flag is 0 or 1, so the sum is the number of closed polylines.
  for (const RecordRun& r : Polylines()) closed += Get(r.data(), polyline::polyflag);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.Key(27);
  h.doc().OnEditUndo();
  closed = 0;
  for (const RecordRun& r : Polylines()) closed += Get(r.data(), polyline::polyflag);
  EXPECT_EQ(closed, 0);
}

TEST_F(PolyOpenTest, NothingEligibleAsksForAnotherSelection) {
  // The third Poly argument marks the run closed, so the selection holds nothing left to close: no
  // confirming prompt appears and the selection is dropped.
  h.Select(Add(Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 0, 10, 0).Line(10, 0, 0, 0).Done()));
  ASSERT_TRUE(h.StartMenu(kClose));
  EXPECT_NE(h.last_prompt(), "ポリラインを閉じてもよろしいですか？");
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(PolyOpenTest, ClosingACurveReplacesBothUnderOneNewNumber) {
  RecordRun c = Poly(geometry::OBJ_POLYLINE, 2).Line(0, 0, 50, 100).Line(50, 100, 100, 0).Done();
  Set(&c[0], polyline::ndivide, 8);
  const int ci = Add(c);
  const int g = h.doc().GenerateCurve(ci);
  ASSERT_GE(g, 0);
  // A known old number, so that the check at the end can tell a newly given number from a kept
  // one.
  Set(h.doc().RecordAt(g), polyline::refno, 7);
  // Only the control polygon is selected, yet its generated curve has to be replaced along with
  // it.
  h.Select(ci);
  ASSERT_TRUE(h.StartMenu(kClose));
  h.ClickAt(500, 500);
  // -1 means no number seen yet; the first polyline found sets it and the other must match.
  int refno = -1, pairs = 0;
  for (const RecordRun& r : Polylines()) {
    const int kind = Get(r.data(), polyline::polyid);
    EXPECT_EQ(Get(r.data(), polyline::polyflag), 1) << kind;
    if (refno < 0) refno = Get(r.data(), polyline::refno);
    EXPECT_EQ(Get(r.data(), polyline::refno), refno);
    ++pairs;
  }
  EXPECT_EQ(pairs, 2);
  EXPECT_NE(refno, 7);
  EXPECT_FALSE(h.IsLive(ci));
  EXPECT_FALSE(h.IsLive(g));
}

TEST_F(PolyOpenTest, OpensClosedPolylines) {
  h.Select(Add(Poly(geometry::OBJ_POLYLINE, 0, true).Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 0).Done()));
  ASSERT_TRUE(h.StartMenu(kOpen));
  EXPECT_EQ(h.last_prompt(), "ポリラインを開いてもよろしいですか？");
  h.ClickAt(500, 500);
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(Get(polys[0].data(), polyline::polyflag), 0);
  // Header and three lines: the segment that returns to the start is not removed.
  EXPECT_EQ(polys[0].size(), 4u);
}

TEST_F(PolyOpenTest, BreaksPolylinesIntoTheirSegments) {
  // Closed, with a clockwise arc: only its segments, the arc plain.
  h.Select(Add(Poly(geometry::OBJ_POLYLINE, 0, true)
                   .Line(-10, 0, 10, 0).Arc(0, 0, 10, 0, 180, true).Done()));
  RecordRun control = Poly(geometry::OBJ_POLYLINE, 3).Line(0, 100, 50, 150).Line(50, 150, 100, 100).Done();
  h.Select(Add(control));  // a control polygon alone stays
  ASSERT_TRUE(h.StartMenu(kToLines));
  EXPECT_EQ(h.last_prompt(), "線分化してよろしいですか？");
  const int steps = h.undo_steps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  int lines = 0, arcs = 0;
  for (const geometry::PrimitiveRecord* r : h.Live()) {
    if (r->type() == geometry::OBJ_LINE) ++lines;
    if (r->type() == geometry::OBJ_ARC) {
      ++arcs;
      // The arc loses its direction flag but keeps its angles 0 and 180, so it still covers the
      // same half circle.
      EXPECT_EQ(r->flag() & geometry::kFlagReversed, 0);
      EXPECT_EQ(Get(r, geometry::fields::circle::sdeg), 0);
      EXPECT_EQ(Get(r, geometry::fields::circle::edeg), 180);
    }
  }
  // One line, not two: the closed flag itself does not produce an extra line.
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(arcs, 1);
  EXPECT_EQ(Polylines().size(), 1u);  // the control polygon
  h.Key(27);
  h.doc().OnEditUndo();
  // The broken polyline is back beside the control polygon.
  EXPECT_EQ(Polylines().size(), 2u);
}

}  // namespace
}  // namespace commands::edit::testing
