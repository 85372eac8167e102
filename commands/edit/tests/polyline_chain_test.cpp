// Chaining loose pieces into one polyline: the nearest piece, ordering,
// joining, closing and the clean-up; and MAKEPLINE through the command
// harness.
#include <gtest/gtest.h>

#include "commands/edit/make_polyline_command.h"
#include "commands/edit/polyline_chain.h"
#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

// Menu number that opens the standard dialog; the special one is reached from there.
constexpr int kMakePolyline = 32972;

// A loose line, arc or 3D line as a piece: the segment of a one-segment run
// turned into a primitive of its own.
RecordRun Loose(const RecordRun& one_segment_run) {
  // Skips the header and keeps the rest: one record for a line, two for an arc with its mark.
  RecordRun piece(one_segment_run.begin() + 1, one_segment_run.end());
  // Without the member flag the record stands for a primitive of its own. The cast brings the
  // result of the bit operation, an int, back to the width of the flag.
  piece[0].set_flag(static_cast<std::uint8_t>(piece[0].flag() & ~geometry::kFlagMember));
  return piece;
}
RecordRun LineP(double x1, double y1, double x2, double y2) { return Loose(Poly().Line(x1, y1, x2, y2).Done()); }
RecordRun ArcP(double cx, double cy, double r, double s, double e) { return Loose(Poly().Arc(cx, cy, r, s, e).Done()); }
RecordRun Line3P(double x1, double y1, double z1, double x2, double y2, double z2) {
  return Loose(Poly(geometry::OBJ_3DPOLY).Line3(x1, y1, z1, x2, y2, z2).Done());
}

// Runs the three steps in the order they depend on: the pieces are put into travel order from the
// start point, then neighbouring ends are brought together and the run closed if asked, and last
// the finished run is cleaned up.
RecordRun Chain(const std::vector<RecordRun>& pieces, Point3d start, bool close,
                int kind = geometry::OBJ_POLYLINE) {
  RecordRun run = OrderPieces(pieces, start, kind);
  JoinChainRun(&run, close);
  return CleanChainRun(run);
}

// The search point (0, 0) is the centre of the arc of radius 1, so both arc ends are exactly 1
// away, while the lines start 10, 5 and 5 away. Tolerance 0.5 finds nothing, 1 finds the arc
// because the limit itself counts, and a negative tolerance sets no limit.
TEST(FindNearestPiece, ToleranceIsInclusiveAndTiesGoToTheFirst) {
  RecordRun records;
  for (const RecordRun& p : {LineP(10, 0, 20, 0), LineP(0, 5, 0, 20), LineP(-5, 0, -20, 0),
                             ArcP(0, 0, 1, 0, 90)})
    records.insert(records.end(), p.begin(), p.end());
  records.push_back(geometry::EndMarkerRecord());
  // The end marker is not counted. The lines are records 0 to 2 and the arc with its mark 3 and 4,
  // so n is 5 and the arc is found as index 3.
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
  // Records 1 and 2 are both 5 away; record 0, at 10, is out of reach.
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
  // The line ends at (10, 0), which is the 180 degree end of the loose arc, so that arc is
  // travelled backwards to (30, 0). There the polyline's last point is met, so its segments are
  // taken in reverse: its arc first, then its line up to (50, 10).
  const RecordRun run = OrderPieces({LineP(0, 0, 10, 0), ArcP(20, 0, 10, 0, 180), poly}, {0, 0, 0},
                                    geometry::OBJ_POLYLINE);
  // One header, the line, two records for each arc with its mark, and the last line. The
  // polyline's own header is not carried over.
  ASSERT_EQ(run.size(), 1u + 1 + 2 + 2 + 1);
  EXPECT_EQ(run[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(run[0].nrec(), run.size());
  ExpectPoints(Vertices(run), {{0, 0}, {10, 0}, {30, 0}, {50, 0}, {50, 10}});
  EXPECT_NE(run[2].flag() & geometry::kFlagReversed, 0);  // the loose arc backwards
  EXPECT_EQ(run[4].flag() & geometry::kFlagReversed, 0);  // the polyline's clockwise arc inverted
  // The loose pieces came in without the member flag, so it has to be set as they enter the run.
  // Arc marks are left out of the check.
  for (std::size_t i = 1; i < run.size(); ++i)
    if (run[i].type() != geometry::CMARK) EXPECT_NE(run[i].flag() & geometry::kFlagMember, 0) << i;
}

// Lines with a gap are extended to their crossing: (9, 0) and (10, 1) meet at (10, 0). A line
// running into an arc stops where it first reaches the circle, x = 10 for centre 20 and radius 10.
// Skew 3D lines have no crossing, so the first keeps its end and the next one starts there.
TEST(JoinChainRun, RectanglesUShapesCollinearLinesAnd3D) {
  struct Case {
    const char* name;
    std::vector<RecordRun> pieces;
    Point3d start;
    // Closing takes one of two ways. The rectangle's last and first lines cross at (0, 0), so both
    // are trimmed to that corner and no segment is added. The upright sides of the U are parallel,
    // so a fourth line joins (10, 10) to (0, 10).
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
    // The cases run through all three steps, so merged lines such as 0 to 5 and 5 to 12 show up as
    // a single segment from 0 to 12.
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
  // With true as the last argument the join is made only if the segments can meet ahead. A refusal
  // must leave them untouched, since the chain goes on using them.
  EXPECT_FALSE(JoinSegments(&a[1], &b[1], true));
  ExpectPoints(Vertices(a), {{10, 0}, {10, 10}});
  // Arcs of circles that do not meet cannot close.
  RecordRun c = Poly().Arc(0, 0, 1, 0, 90).Done(), d = Poly().Arc(10, 0, 1, 90, 180).Done();
  // Two circles of radius 1 with centres 10 apart leave a gap of 8 between them.
  EXPECT_FALSE(JoinSegments(&c[1], &d[1], true));
  // Arcs of concentric circles are joined by refitting the second.
  EXPECT_TRUE(JoinSegments(&c[1], &d[1], false));
  Point3d a_end, b_start, unused;
  // Gives the ends in the direction of travel, so the end of the first segment and the start of
  // the second are the pair that must now coincide.
  SegmentTravelEnds(&c[1], &unused, &a_end);
  SegmentTravelEnds(&d[1], &b_start, &unused);
  ExpectPoints({a_end}, {b_start});
}

TEST(CircleToPolyline, TwoSemicircles) {
  // A circle uses the same records as an arc here, so an arc whose type is changed serves as the
  // input.
  RecordRun c = ArcP(5, 6, 7, 0, 0);
  c[0].set_type(geometry::OBJ_CIRCLE);
  // Both runs go all the way round; closing changes only the flag, not the number of segments.
  for (bool close : {false, true}) {
    const RecordRun run = CircleToPolyline(c.data(), close);
    // A header and two arcs, each followed by its mark, which puts the arcs at 1 and 3.
    ASSERT_EQ(run.size(), 5u);
    EXPECT_EQ(Get(run.data(), polyline::polyflag), close ? 1 : 0);
    EXPECT_EQ(Get(&run[1], circle::sdeg), 0);
    EXPECT_EQ(Get(&run[1], circle::edeg), 180);
    EXPECT_EQ(Get(&run[3], circle::sdeg), 180);
    // The second half ends at 360, not 0, so its end angle stays above its start angle.
    EXPECT_EQ(Get(&run[3], circle::edeg), 360);
    EXPECT_EQ(Get(&run[3], circle::r), 7);
    EXPECT_EQ(run[1].type(), geometry::OBJ_ARC);
  }
}

class MakePolylineTest : public PolylineCommandTest {
 protected:
  // Counts whatever is live and not a polyline, so it equals the number of lines only in drawings
  // made of lines and polylines. The sizes are cast before subtracting to keep the arithmetic
  // signed.
  int Lines() { return static_cast<int>(h.Live().size()) - static_cast<int>(Polylines().size()); }
  // Stores an option in the profile. The tests call it before the command starts, so that the
  // dialog comes up with the value.
  void Option(const char* key, int value) { h.profile().WriteInt("PolyPack", key, value); }
  // Null when no command runs or a different one is current.
  CPolypack* Command() { return dynamic_cast<CPolypack*>(h.app().current_command()); }
  // Ends the command from its dialog or its input.
  void Stop() {
    // Cancelling one stage may lead back to another, so several rounds can be needed. The limit of
    // 4 keeps a command that does not end from hanging the test; a caller that depends on the end
    // checks Running afterwards.
    for (int i = 0; i < 4 && h.Running(); ++i) {
      if (h.app().CurrentOptionDialog())
        h.DialogCancel();
      else
        h.ClickAt(500, 500, 2);  // the selection cancelled
    }
  }
  // The command started and its dialog confirmed.
  void Start() {
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(h.StartMenu(kMakePolyline));
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    h.DialogOk();
  }
};

// With several pieces selected the command asks for the base line among them and chains from
// there. Neighbouring ends are 0.2 short of the corners, so the expected whole numbers prove that
// the lines were extended to their crossings.
TEST_F(MakePolylineTest, SelectedRectangleBecomesOneClosedPolylineUndoBringsTheLinesBack) {
  Option("Close", 1);
  Option("Delete", 1);
  const int first = h.doc().AddLine(0.2, 0, 9.8, 0, 0, 0);
  for (int i : {first, h.doc().AddLine(10, 0.2, 10, 9.8, 0, 0), h.doc().AddLine(9.8, 10, 0.2, 10, 0, 0),
                h.doc().AddLine(0, 9.8, 0, 0.2, 0, 0)})
    h.Select(i);
  Start();
  EXPECT_EQ(h.last_prompt(), "ポリライン化するための基準線分を指示");
  // Read before the pick: creating the polyline and deleting the four lines must together form one
  // undo step.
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
  // Undo takes the polyline away and returns the deleted lines in the same step.
  EXPECT_EQ(Lines(), 4);
}

TEST_F(MakePolylineTest, OneSelectedLineSearchesTheDrawingAndTheOtherBranchStays) {
  // A T junction at (10, 0): the nearer piece continues the chain.
  const int base = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().AddLine(10, 0.5, 10, 10, 0, 0);
  h.doc().AddLine(10.2, 0, 20, 0, 0, 0);
  h.doc().AddLine(100, 100, 200, 100, 0, 0);  // far away
  // A single selected line is itself the base, so no pick follows and the rest of the drawing is
  // searched.
  h.Select(base);
  Start();
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  // The piece starting at (10.2, 0) is 0.2 from the base's end and the one at (10, 0.5) is 0.5
  // away, so the first continues the chain. It is collinear with the base, and the two merge into
  // one segment.
  ExpectPoints(Vertices(polys[0]), {{0, 0}, {20, 0}});
  EXPECT_EQ(Lines(), 4);  // without Delete the pieces stay
  EXPECT_EQ(h.doc().selected_count(), 0);
}

TEST_F(MakePolylineTest, ComparedAttributesKeepOtherLayersOut) {
  const int base = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  const int other = h.doc().AddLine(10, 0, 20, 0, 0, 0);
  // The second line touches the base exactly, so the colour alone can keep it out. The base then
  // becomes a polyline with one segment.
  h.doc().RecordAt(other)->set_color(9);
  h.Select(base);
  Start();
  ASSERT_EQ(Polylines().size(), 1u);
  ExpectPoints(Vertices(Polylines()[0]), {{0, 0}, {10, 0}});
}

// A lone circle has no ends to search from; it is converted directly, without a pick.
TEST_F(MakePolylineTest, SingleCircleGivesTwoSemicircles) {
  h.Select(h.doc().AddCircle(5, 5, 3, 0, 0));
  Start();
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
  // Makes the first cancel check report Escape. It has to be set before Start, because the search
  // already runs when the dialog is confirmed.
  h.view().cancel_at_check = 1;
  Start();
  // A single check shows that the search stopped at once instead of trying further pieces.
  EXPECT_EQ(h.view().cancel_checks, 1);
  EXPECT_EQ(Polylines().size(), 0u);
  EXPECT_EQ(Lines(), 3);
  // The abandoned work leaves neither an undo step nor a redo entry, and with Delete on the three
  // lines are still there.
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(h.doc().redo_count(), 0);
}

TEST_F(MakePolylineTest, StandardDialogRefusesABadRangeAndKeepsItsOptions) {
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  auto* d = dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CPolypackDlg::kDetail), "詳細設定(&M)>>");
  // The range field is hidden in the standard layout, and the button text names the layout it
  // switches to.
  EXPECT_FALSE(d->Visible(CPolypackDlg::kScope));
  d->PressButton(CPolypackDlg::kDetail);
  EXPECT_TRUE(d->Visible(CPolypackDlg::kScope));
  EXPECT_EQ(d->Text(CPolypackDlg::kDetail), "標準設定(&M)>>");
  // A negative number and text that is no number are refused alike: the message appears, the field
  // goes back to 0 and the same dialog stays open.
  for (const char* bad : {"-1", "abc"}) {
    d->SetText(CPolypackDlg::kScope, bad);
    d->PressButton(1);
    EXPECT_EQ(h.last_message(), "検索範囲には０以上の値をセットしてください。") << bad;
    EXPECT_EQ(d->Text(CPolypackDlg::kScope), "0") << bad;
    EXPECT_EQ(h.app().CurrentOptionDialog(), d) << bad;
  }
  d->SetText(CPolypackDlg::kScope, "2.5");
  d->UserSetChecked(CPolypackDlg::kClose, true);
  d->PressButton(1);
  EXPECT_EQ(h.app().CurrentOptionDialog(), nullptr);
  // An accepted range reaches the command's settings, and the options, the opened detail layout
  // among them, are stored in the profile.
  EXPECT_EQ(Command()->settings().Scope, 2.5);
  EXPECT_EQ(h.profile().GetInt("PolyPack", "Close", 0), 1);
  EXPECT_EQ(h.profile().GetInt("PolyPack", "Detail", 0), 1);
  EXPECT_EQ(h.app().GetProfileDouble("PolyPack", "Scope", 0), 2.5);
}

// The measured range is in entered units whatever the drawing's scale: the
// distance of the two points over the unit ratio.
TEST(MakePolylineRange, MeasuredInEnteredUnitsAtEveryScale) {
  // The points (0, 0) and (30, 40) are 50 apart. Ratio 1 gives 50 at any of the three scales, and
  // ratio 2 gives 25.
  struct Case {
    double drawing_scale, unit_ratio, expect;
  } cases[] = {{1.0, 1.0, 50}, {0.01, 1.0, 50}, {2.0, 1.0, 50}, {0.02, 2.0, 25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawing_scale);
    // A fresh harness for each row, so neither page settings nor stored options carry over to the
    // next.
    EditHarness h;
    h.doc().page_settings().drawing_scale = c.drawing_scale;
    h.doc().page_settings().unit_ratio = c.unit_ratio;
    ASSERT_TRUE(h.StartMenu(kMakePolyline));
    auto* d = dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    d->PressButton(CPolypackDlg::kDetail);  // the range and its button shown
    d->SetText(CPolypackDlg::kScope, "not a number");  // not checked when measuring
    d->PressButton(CPolypackDlg::kPickRange);
    // The dialog gives way to two point prompts and comes back after the second point, with the
    // measured value in the settings.
    h.RunUntilIdle();
    EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
    h.ClickAt(0, 0);
    EXPECT_EQ(h.last_prompt(), "参照する二点目を指示");
    h.ClickAt(30, 40);
    ASSERT_NE(h.app().CurrentOptionDialog(), nullptr);
    auto* command = dynamic_cast<CPolypack*>(h.app().current_command());
    ASSERT_NE(command, nullptr);
    EXPECT_DOUBLE_EQ(command->settings().Scope, c.expect);
  }
}

TEST_F(MakePolylineTest, DialogsSwapAndTheSpecialCountIsChecked) {
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  auto* d = dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  d->PressButton(CPolypackDlg::kSpecial);
  // The swap takes place when the pending work is run. The special dialog is a different object,
  // so the current dialog is fetched again.
  h.RunUntilIdle();
  auto* s = dynamic_cast<CPolypackSpecialDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Command()->method(), CPolypack::kSpecial);
  EXPECT_FALSE(s->Enabled(CPolypackSpecialDlg::kDivide));  // curve to polyline: no count
  // The count matters only when a spline is made: 0, 256 and text are refused there, while the
  // same 0 passes for the conversion to a polyline.
  struct Case {
    int radio;
    const char* count;
    bool refused;
  } cases[] = {{CPolypackSpecialDlg::kToQuadratic, "0", true},
               {CPolypackSpecialDlg::kToCubic, "256", true},  // one byte holds the count
               {CPolypackSpecialDlg::kToCubic, "x", true},
               {CPolypackSpecialDlg::kToPolyline, "0", false}};
  for (const Case& c : cases) {
    // The first row uses the dialog opened above. Each row ends the command, so the later ones
    // have to open it again.
    if (!h.app().CurrentOptionDialog()) {
      ASSERT_TRUE(h.StartMenu(kMakePolyline));
      dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog())->PressButton(CPolypackDlg::kSpecial);
      h.RunUntilIdle();
    }
    s = dynamic_cast<CPolypackSpecialDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(s, nullptr);
    s->UserSetChecked(c.radio, true);
    EXPECT_EQ(s->Enabled(CPolypackSpecialDlg::kDivide), c.radio != CPolypackSpecialDlg::kToPolyline);
    s->SetText(CPolypackSpecialDlg::kDivide, c.count);
    // Clears earlier messages; otherwise a refusal from a previous row would be taken for one in
    // this row.
    h.user().messages.clear();
    s->PressButton(1);
    h.RunUntilIdle();
    EXPECT_EQ(h.last_message() == "スプライン分割数には１以上の整数値をセットしてください。", c.refused) << c.count;
    // On a refusal the very same dialog stays open; on acceptance it is gone.
    EXPECT_EQ(h.app().CurrentOptionDialog() == s, c.refused) << c.count;
    Stop();
    ASSERT_FALSE(h.Running()) << c.count;
  }
  // The standard button brings the first dialog back.
  ASSERT_TRUE(h.StartMenu(kMakePolyline));
  dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog())->PressButton(CPolypackDlg::kSpecial);
  h.RunUntilIdle();
  dynamic_cast<CPolypackSpecialDlg*>(h.app().CurrentOptionDialog())->PressButton(CPolypackSpecialDlg::kStandard);
  h.RunUntilIdle();
  EXPECT_NE(dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog()), nullptr);
  EXPECT_EQ(Command()->method(), CPolypack::kStandard);
}

class SpecialConversionTest : public MakePolylineTest {
 protected:
  // The special dialog with `type`, confirmed.
  void StartSpecial(int radio, const char* count = "6") {
    // The special dialog is reached only through the standard one. The radio button is set before
    // the count because it decides whether the count field is enabled.
    ASSERT_TRUE(h.StartMenu(kMakePolyline));
    dynamic_cast<CPolypackDlg*>(h.app().CurrentOptionDialog())->PressButton(CPolypackDlg::kSpecial);
    h.RunUntilIdle();
    auto* s = dynamic_cast<CPolypackSpecialDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(s, nullptr);
    s->UserSetChecked(radio, true);
    s->SetText(CPolypackSpecialDlg::kDivide, count);
    s->PressButton(1);
    // Lets the confirmed dialog close and the command go on to its next prompt.
    h.RunUntilIdle();
  }
};

TEST_F(SpecialConversionTest, CurveBecomesAPlainPolylineAndLosesItsPolygon) {
  RecordRun c = Poly(geometry::OBJ_POLYLINE, 2).Line(0, 0, 50, 100).Line(50, 100, 100, 0).Done();
  Set(&c[0], polyline::ndivide, 8);
  const int ci = Add(c);
  const int g = h.doc().GenerateCurve(ci);
  ASSERT_GE(g, 0);
  // The record count of the generated curve, taken before conversion: the segments must carry over
  // one for one.
  const int divided = h.doc().RecordAt(g)->nrec();
  // Only the curve is selected; its control polygon has to disappear with it.
  h.Select(g);
  StartSpecial(CPolypackSpecialDlg::kToPolyline);
  EXPECT_EQ(h.last_prompt(), "ポリラインに変換してもよろしいですか？");
  const int steps = h.undo_steps();
  h.ClickAt(500, 500);
  const auto polys = Polylines();
  ASSERT_EQ(polys.size(), 1u);
  EXPECT_EQ(Get(polys[0].data(), polyline::polyid), 0);
  EXPECT_EQ(Get(polys[0].data(), polyline::refno), 0);
  EXPECT_EQ(polys[0].size(), static_cast<std::size_t>(divided));
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.Key(27);
  h.doc().OnEditUndo();
  // Undo brings back the pair, the curve and its control polygon.
  EXPECT_EQ(Polylines().size(), 2u);
}

TEST_F(SpecialConversionTest, PlainPolylineBecomesASplineWithItsCount) {
  const int p = Add(Poly().Line(0, 0, 50, 100).Line(50, 100, 100, 0).Done());
  const int with_arc = Add(Poly().Line(0, 200, 50, 200).Arc(50, 250, 50, 270, 90).Done());
  h.Select(p);
  h.Select(with_arc);  // an arc segment: not converted
  StartSpecial(CPolypackSpecialDlg::kToCubic, "6");
  EXPECT_EQ(h.last_prompt(), "３次スプラインに変換してもよろしいですか？");
  ASSERT_NE(Command(), nullptr);
  // One header, two lines and the end marker.
  EXPECT_EQ(Command()->preview().size(), 4u);  // the new polygon and the end marker
  h.ClickAt(500, 500);
  int polygons = 0, curves = 0, refno = -1;
  for (const RecordRun& r : Polylines()) {
    const int kind = Get(r.data(), polyline::polyid);
    // Kind 3 marks the new control polygon and kind 1 the curve generated from it. The division
    // count is checked on the polygon.
    if (kind == 3) {
      ++polygons;
      EXPECT_EQ(Get(r.data(), polyline::ndivide), 6);
      refno = Get(r.data(), polyline::refno);
    }
    if (kind == 1) ++curves;
  }
  EXPECT_EQ(polygons, 1);
  EXPECT_EQ(curves, 1);
  // A second pass, because the curve may come before the polygon in the list, when the number to
  // compare with is not yet known.
  for (const RecordRun& r : Polylines())
    if (Get(r.data(), polyline::polyid) == 1) EXPECT_EQ(Get(r.data(), polyline::refno), refno);
  // The converted polyline is replaced by the new pair, while the one with an arc stays although
  // it was selected too.
  EXPECT_FALSE(h.IsLive(p));
  EXPECT_TRUE(h.IsLive(with_arc));
}

TEST_F(SpecialConversionTest, PlainPolylinesAreNotEligibleForCurveToPolyline) {
  h.Select(Add(Poly().Line(0, 0, 50, 100).Line(50, 100, 100, 0).Done()));
  StartSpecial(CPolypackSpecialDlg::kToPolyline);
  // Nothing in the selection is a curve, so no confirmation is asked and the selection is emptied.
  EXPECT_NE(h.last_prompt(), "ポリラインに変換してもよろしいですか？");
  EXPECT_EQ(h.doc().selected_count(), 0);
}

}  // namespace
}  // namespace commands::edit::testing
