/*
 * Checks how a stretch is cut out of lines, arcs, circles and polylines, at two levels. The
 * geometry tests call the split functions with plain numbers and look at the pieces that stay. The
 * command tests drive CBreak through EditHarness: they script which primitive a click finds, send
 * the clicks, then read the prompts, the live records and the undo steps. The single break asks
 * for a target and two points, and for a side when a closed figure could lose either part. The
 * continuous break opens a dialog first and then works from base lines or a drawn crossing line.
 */
#include "commands/edit/break_command.h"

#include "commands/edit/polyline_break.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/edit/tests/edit_test_support.h"
#include "commands/edit/tests/polyline_fixtures.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"

namespace commands::edit::testing {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// Menu number of the single break, which asks for its target at once. The continuous break has its
// own number further down and starts with a dialog.
constexpr int kBreakSingle = 32822;

// One kept piece: from and to x for the horizontal test lines, start and end angle in degrees for
// arcs.
struct Span {
  double a, b;
};

// The pieces a split keeps (flag 0, not empty), in order.
std::vector<Span> KeptLines(const PieceSplit& s) {
  std::vector<Span> out;
  // Four points bound three pieces, piece i running from xs[i] to xs[i + 1]. Emptiness is judged
  // by x alone, which is enough for the horizontal lines used here.
  for (int i = 0; i < 3; ++i)
    if (s.keep[i] == 0 && s.xs[i] != s.xs[i + 1]) out.push_back({s.xs[i], s.xs[i + 1]});
  return out;
}
std::vector<Span> KeptArcs(const PieceSplit& s) {
  std::vector<Span> out;
  for (int k = 0; k < 5; ++k) {
    // Arc pieces do not share their bounds as line pieces do: piece k has its own pair at 2k and
    // 2k + 1, ten values for five pieces.
    const double a = s.bounds[2 * k], b = s.bounds[2 * k + 1];
    if (s.keep[k] != 0 || geometry::AnglesEqual(a, b)) continue;
    out.push_back({a, b});
  }
  return out;
}

TEST(BreakGeometryTest, LinePointsOrderedAlongTheLine) {
  // The line runs from 0 to 10. What is cut is the middle of the four ordered points, wherever the
  // line ends: 5 and 15 give the order 0, 5, 10, 15, so 5 to 10 goes and 10 to 15 is gained. With
  // 12 and 15 the middle is the gap from 10 to 12, and the line stays whole beside a new piece.
  // Two equal points cut nothing away but leave two lines.
  struct Case {
    double a, b;
    std::vector<Span> kept;
  } cases[] = {
      {5, 15, {{0, 5}, {10, 15}}},
      {12, 15, {{0, 10}, {12, 15}}},
      {5, 5, {{0, 5}, {5, 10}}},
      {7, 3, {{0, 3}, {7, 10}}},
  };
  for (const Case& c : cases) {
    PieceSplit s;
    OrderLinePoints(0, 0, 10, 0, c.a, 0, c.b, 0, s.xs, s.ys);
    // The first three flags belong to the pieces of a line: keep, drop, keep. The two others fill
    // the slots that a line does not use.
    SetPieceFlags(s, 0, 1, 0, 1, 1);
    const auto kept = KeptLines(s);
    ASSERT_EQ(kept.size(), c.kept.size()) << c.a << " " << c.b;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].a, c.kept[i].a) << c.a << " " << c.b;
      EXPECT_EQ(kept[i].b, c.kept[i].b) << c.a << " " << c.b;
    }
  }
  // A line running the other way keeps its own order.
  double xs[4], ys[4];
  // The order follows the line's own direction, here 10, 8, 2, 0, so the pieces keep running from
  // its first end to its second.
  OrderLinePoints(10, 0, 0, 0, 2, 0, 8, 0, xs, ys);
  EXPECT_EQ(xs[0], 10);
  EXPECT_EQ(xs[1], 8);
  EXPECT_EQ(xs[3], 0);
}

TEST(BreakGeometryTest, ArcSplitsKeepWhatLiesOnOneOfArcAndRange) {
  // The arc covers 0 to 90. A range from 60 to 120 removes the shared part 60 to 90 and adds 90 to
  // 120. A range from 120 to 200 shares nothing, so the arc stays whole and the range becomes a
  // second arc. Giving 60 before 30 has the same result as 30 before 60.
  struct Case {
    double from, to;
    std::vector<Span> kept;
  } cases[] = {
      {30, 60, {{0, 30}, {60, 90}}},
      {60, 120, {{0, 60}, {90, 120}}},
      {120, 200, {{0, 90}, {120, 200}}},
      {60, 30, {{0, 30}, {60, 90}}},
  };
  for (const Case& c : cases) {
    PieceSplit s;
    SplitCurveByAngles(0, 90, c.from, c.to, false, &s);
    EXPECT_EQ(s.keep[0], 0);
    EXPECT_EQ(s.keep[1], 1);
    const auto kept = KeptArcs(s);
    ASSERT_EQ(kept.size(), c.kept.size()) << c.from << " " << c.to;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      EXPECT_EQ(kept[i].a, c.kept[i].a) << c.from << " " << c.to;
      EXPECT_EQ(kept[i].b, c.kept[i].b) << c.from << " " << c.to;
    }
  }
  PieceSplit s;
  // On a whole circle two pieces are flagged as kept, but one of them is empty, so a single arc
  // starting at 30 is left. The command tests below show how the side point decides between the
  // two possible arcs.
  SplitCurveByAngles(0, 360, 30, 60, true, &s);
  EXPECT_EQ(s.keep[0], 0);
  EXPECT_EQ(s.keep[2], 0);
  EXPECT_EQ(s.keep[1], 1);
  ASSERT_EQ(KeptArcs(s).size(), 1u);
  EXPECT_EQ(KeptArcs(s)[0].a, 30);
  SplitCurveByAngles(0, 360, 45, 45, true, &s);
  ASSERT_EQ(KeptArcs(s).size(), 2u);  // two arcs meeting at 45 and at 0
  EXPECT_EQ(KeptArcs(s)[0].b, 45);
  // The end is stored as 360 and not as 0, so the second arc runs from 45 up to 360.
  EXPECT_EQ(KeptArcs(s)[1].b, 360);
}

// Fixture of the command tests, also the base of the polyline fixture below. GoogleTest builds a
// new object for every test, so the drawing, the pick script and the undo steps in the harness
// start afresh.
class BreakTest : public ::testing::Test {
 protected:
  // Null when no command runs or another one does, so tests that use the result have to have the
  // break running.
  CBreak* Command() { return dynamic_cast<CBreak*>(h.app().current_command()); }
  void Pickable(double x, double y, int index) {
    // The answer is stored under the point, so the later click must be at the same coordinates. A
    // second call for the same point replaces the first.
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {
        0xFFFFFFFF, {{index, 0.5}}};
  }
  // Collects pointers to the records themselves, in the order in which the harness lists them.
  // Tests fetch the list again after an undo instead of using the old one.
  std::vector<const PrimitiveRecord*> LiveOf(int type) {
    std::vector<const PrimitiveRecord*> out;
    for (const PrimitiveRecord* p : h.Live())
      if (p->type() == type) out.push_back(p);
    return out;
  }
  EditHarness h;
};

TEST_F(BreakTest, LineLosesItsMiddleAndUndoBringsItBack) {
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, target);
  ASSERT_TRUE(h.StartMenu(kBreakSingle));
  EXPECT_EQ(h.last_prompt(), "中抜きするラインまたは円・円弧を指示");
  h.ClickAt(5, 0);
  EXPECT_EQ(h.last_prompt(), "どこから");
  // The two points lie off the line at (3, 2) and (6, -1). They are dropped onto it at a right
  // angle, so the cut runs from x = 3 to x = 6.
  h.ClickAt(3, 2);
  EXPECT_EQ(h.last_prompt(), "どこまで");
  h.ClickAt(6, -1);
  const auto lines = LiveOf(geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Get(lines[0], line::x2), 3);
  EXPECT_EQ(Get(lines[1], line::x1), 6);
  // Removing the old line and adding the two pieces form one undo step, so a single undo brings
  // back the whole line.
  EXPECT_EQ(h.undo_steps(), 1);
  // The command does not end after a break but asks for the next target.
  EXPECT_EQ(h.last_prompt(), "中抜きするラインまたは円・円弧を指示");
  h.doc().OnEditUndo();
  ASSERT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  EXPECT_EQ(Get(LiveOf(geometry::OBJ_LINE)[0], line::x2), 10);
}

TEST_F(BreakTest, FullCircleAsksForTheSideAndRemovesThatPiece) {
  // The range points lie at 30 and 60 degrees. A side point near 45 lies between them, so that
  // piece goes and the arc from 60 through 0 to 30 stays. A side point at 225 degrees removes the
  // long part and leaves 30 to 60.
  struct Case {
    double side_x, side_y;
    double start, end;
  } cases[] = {
      {7.07, 7.07, 60, 30},  // the side point near 45 degrees
      {-5, -5, 30, 60},
  };
  for (const Case& c : cases) {
    // Each case has its own harness, so the count of one live primitive at the end is not
    // disturbed by the case before. The fixture's Pickable works on the other harness, hence the
    // pick script written out here.
    EditHarness local;
    const int target = local.doc().AddCircle(0, 0, 10, 0, 0);
    local.view().picks_script.nearest[command::testing::FakePicks::At({10, 0})] = {
        0xFFFFFFFF, {{target, 0.5}}};
    ASSERT_TRUE(local.StartMenu(kBreakSingle));
    local.ClickAt(10, 0);
    // The point is at distance 20 although the radius is 10: just its angle about the centre
    // matters.
    local.ClickAt(std::cos(30 * geometry::kDegToRad) * 20, std::sin(30 * geometry::kDegToRad) * 20);
    local.ClickAt(std::cos(60 * geometry::kDegToRad) * 20, std::sin(60 * geometry::kDegToRad) * 20);
    EXPECT_EQ(local.last_prompt(), "中抜き方向を指示");
    local.ClickAt(c.side_x, c.side_y);
    std::vector<const PrimitiveRecord*> arcs;
    for (const PrimitiveRecord* p : local.Live())
      if (p->type() == geometry::OBJ_ARC) arcs.push_back(p);
    ASSERT_EQ(arcs.size(), 1u);
    // Half a degree of tolerance, because clicks land on whole pixels and the angles come out
    // slightly off.
    EXPECT_NEAR(Get(arcs[0], circle::sdeg), c.start, 0.5);
    EXPECT_NEAR(Get(arcs[0], circle::edeg), c.end, 0.5);
    EXPECT_EQ(local.LiveCount(), 1);
  }
}

TEST_F(BreakTest, CtrlAtFromSplitsACircleAndBothPointsAtZeroChangeNothing) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pickable(10, 0, c);
  ASSERT_TRUE(h.StartMenu(kBreakSingle));
  h.ClickAt(10, 0);
  h.ClickAt(20, 0);
  h.ClickAt(30, 0);  // both at angle 0
  EXPECT_EQ(LiveOf(geometry::OBJ_CIRCLE).size(), 1u);
  // A cut from angle 0 to angle 0 would leave the whole circle, so the circle is kept as it is and
  // no undo step is opened. The command is back at its first question, which is why the circle is
  // clicked again next.
  EXPECT_EQ(h.undo_steps(), 0);
  h.ClickAt(10, 0);
  // With Ctrl held, the first point serves as both ends of the range. No second point is asked
  // for, and the circle is divided at 90 and at 0 without losing anything.
  h.ClickAt(0, 20, 1, command::kFlagCtrl);
  const auto arcs = LiveOf(geometry::OBJ_ARC);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(Get(arcs[0], circle::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(arcs[0], circle::edeg), 90, 1e-9);
  EXPECT_NEAR(Get(arcs[1], circle::sdeg), 90, 1e-9);
  EXPECT_NEAR(Get(arcs[1], circle::edeg), 360, 1e-9);
  EXPECT_TRUE(LiveOf(geometry::OBJ_CIRCLE).empty());
}

TEST_F(BreakTest, ArcBeyondItsEndGainsTheStretch) {
  const int a = h.doc().AddArc(0, 0, 10, 0, 90, 0, 0);
  Pickable(0, 10, a);
  ASSERT_TRUE(h.StartMenu(kBreakSingle));
  h.ClickAt(0, 10);
  // Clicks land on whole pixels: far out, the angles are near enough.
  h.ClickAt(500, 866);
  h.ClickAt(-500, 866);
  const auto arcs = LiveOf(geometry::OBJ_ARC);
  ASSERT_EQ(arcs.size(), 2u);
  EXPECT_NEAR(Get(arcs[0], circle::edeg), 60, 0.01);
  // Compared closely, since this angle is the end of the arc itself and not taken from a click.
  EXPECT_NEAR(Get(arcs[1], circle::sdeg), 90, 1e-9);
  EXPECT_NEAR(Get(arcs[1], circle::edeg), 120, 0.01);
}

TEST_F(BreakTest, AFullDrawingEndsWithTheMessageAndUndoRestores) {
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, target);
  // Holds the limit at the present capacity so that the drawing cannot grow. The points added next
  // fill it until at most 1002 records are free, and the break then has to give up.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  while (h.records() + 1 + 1000 < h.doc().capacity() - 1) h.doc().AddPoint(100, 100, 0, 0);
  ASSERT_TRUE(h.StartMenu(kBreakSingle));
  h.ClickAt(5, 0);
  h.ClickAt(3, 0);
  h.ClickAt(6, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。中抜きコマンドを中断します。");
  EXPECT_FALSE(h.Running());
  // The test limit is reset before the undo, which has to bring back the line at its full length
  // after the command has stopped halfway.
  h.doc().SetRecordLimitForTesting(0);
  h.doc().OnEditUndo();
  ASSERT_EQ(LiveOf(geometry::OBJ_LINE).size(), 1u);
  EXPECT_EQ(Get(LiveOf(geometry::OBJ_LINE)[0], line::x2), 10);
}

TEST_F(BreakTest, RightButtonStepsBack) {
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  Pickable(5, 0, target);
  ASSERT_TRUE(h.StartMenu(kBreakSingle));
  h.ClickAt(5, 0);
  h.ClickAt(3, 0);
  // Step 0 waits for the target, 1 for the first point and 2 for the second.
  EXPECT_EQ(Command()->step(), 2);
  // Button 2 is the right button. It goes back one question at a time, and at step 0 it ends the
  // command; the line is not touched on the way.
  h.ClickAt(3, 0, 2);
  EXPECT_EQ(Command()->step(), 1);
  h.ClickAt(3, 0, 2);
  EXPECT_EQ(Command()->step(), 0);
  h.ClickAt(3, 0, 2);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.LiveCount(), 1);
}

}  // namespace
}  // namespace commands::edit::testing

namespace commands::edit::testing {
namespace {

constexpr int kBreakContinuous = 32823;

TEST_F(BreakTest, DialogKeepsOneAutomaticChoice) {
  // Written before the command starts, because the dialog takes its boxes from the profile as it
  // opens. Both choices are stored as on, and the dialog has to settle this by keeping the
  // automatic target.
  h.profile().WriteInt("Break", "Auto", 1);
  h.profile().WriteInt("Break", "Bline", 1);
  ASSERT_TRUE(h.StartMenu(kBreakContinuous));
  auto* d = dynamic_cast<CBreakDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Checked(CBreakDlg::kAutoTarget));
  EXPECT_FALSE(d->Checked(CBreakDlg::kCrossLine));
  // Checking one box must clear the other, as the two choices exclude each other.
  d->UserSetChecked(CBreakDlg::kCrossLine, true);
  EXPECT_FALSE(d->Checked(CBreakDlg::kAutoTarget));
}

TEST_F(BreakTest, CrossingLineBreaksBetweenTheNearestCrossings) {
  // A vertical line crossed by the drawn line at (5, 7); lines at y = -4
  // and 4 cross it. Towards its first end the nearest crossing is at 4;
  // towards its second end there is none, so the break runs to that end.
  const int vertical = h.doc().AddLine(5, -10, 5, 10, 0, 0);
  h.doc().AddLine(2, -4, 10, -4, 0, 0);
  h.doc().AddLine(2, 4, 10, 4, 0, 0);
  // Starts from a known selection type, so that both the switch to 4 for the crossing line and its
  // return to 1 at the end can be seen.
  TheApp()->settings.SelectType = 1;
  ASSERT_TRUE(h.StartMenu(kBreakContinuous));
  auto* d = dynamic_cast<CBreakDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CBreakDlg::kCrossLine, true);
  d->PressButton(1);
  // Lets the command act on the button before its state is read.
  h.RunUntilIdle();
  EXPECT_EQ(TheApp()->settings.SelectType, 4);
  h.ClickAt(3, 7);
  h.ClickAt(7, 7);
  EXPECT_FALSE(h.IsLive(vertical));
  // The break runs from y = 4 to the end at y = 10, so a single vertical piece from -10 to 4 must
  // be left. The two horizontal lines have no end at x = 5 and are passed over.
  int kept = 0;
  for (const PrimitiveRecord* p : h.Live())
    if (Get(p, line::x1) == 5 && Get(p, line::x2) == 5) {
      ++kept;
      // Taken as minimum and maximum, so the check does not depend on the direction of the piece.
      EXPECT_EQ(std::min(Get(p, line::y1), Get(p, line::y2)), -10);
      EXPECT_EQ(std::max(Get(p, line::y1), Get(p, line::y2)), 4);
    }
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(h.app().input_mode(), 1);  // the next crossing line
  // Cancelling the selection goes back to the dialog with the selection
  // type given back.
  h.ClickAt(50, 50, 2);
  EXPECT_EQ(TheApp()->settings.SelectType, 1);
}


TEST_F(BreakTest, TwoBaseLinesThenASelectionBreakTheTargetInOneUndoStep) {
  // The bases stand at x = 3 and x = 6 and cross the target at y = 0, so the target should keep 0
  // to 3 and 6 to 10.
  const int base1 = h.doc().AddLine(3, -5, 3, 5, 0, 0);
  const int base2 = h.doc().AddLine(6, -5, 6, 5, 0, 0);
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  h.doc().AddLine(0, 20, 10, 20, 0, 0);  // not selected: stays
  Pickable(3, 4, base1);
  Pickable(6, 4, base2);
  TheApp()->settings.SelectType = 1;
  ASSERT_TRUE(h.StartMenu(kBreakContinuous));
  dynamic_cast<CBreakDlg*>(h.app().CurrentOptionDialog())->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), "中抜きの基準となるライン１または円・円弧を指示");
  h.ClickAt(3, 4);
  EXPECT_EQ(h.last_prompt(), "中抜きの基準となるライン２を指示");
  h.ClickAt(6, 4);
  EXPECT_EQ(h.app().input_mode(), 1);  // the targets
  // The click is right of both bases. It selects the target but does not say where to cut: the
  // part between the bases goes.
  h.ClickAt(8, 0);
  EXPECT_FALSE(h.IsLive(target));
  EXPECT_TRUE(h.IsLive(base1));
  EXPECT_TRUE(h.IsLive(base2));
  std::vector<Span> pieces;
  for (const PrimitiveRecord* p : LiveOf(geometry::OBJ_LINE))
    if (Get(p, line::y1) == 0 && Get(p, line::y2) == 0)
      pieces.push_back({Get(p, line::x1), Get(p, line::x2)});
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].a, 0);
  EXPECT_EQ(pieces[0].b, 3);
  EXPECT_EQ(pieces[1].a, 6);
  EXPECT_EQ(pieces[1].b, 10);
  EXPECT_EQ(h.LinesAt(20), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  // The same bases wait for more targets; the right button gives a new
  // first base.
  EXPECT_EQ(h.app().input_mode(), 1);
  h.ClickAt(50, 50, 2);
  EXPECT_EQ(h.last_prompt(), "中抜きの基準となるライン１または円・円弧を指示");
  h.doc().OnEditUndo();
  // The two bases, the restored target and the line that was not selected.
  EXPECT_EQ(h.LiveCount(), 4);
}

// A circle is enough as the only base, because a line through it has two crossings: x = -2 and 2
// at y = 0, about -1.73 and 1.73 at y = 1. The line at y = -1 stops at x = 1, inside the circle,
// so it has a single crossing and stays in one piece.
TEST_F(BreakTest, AutoWithABaseCircleBreaksEveryLineThroughItAndKeepSelEnds) {
  const int base = h.doc().AddCircle(0, 0, 2, 0, 0);
  h.doc().AddLine(-5, 0, 5, 0, 0, 0);
  h.doc().AddLine(-5, 1, 5, 1, 0, 0);
  h.doc().AddLine(-5, 10, 5, 10, 0, 0);  // misses the circle
  h.doc().AddLine(-5, -1, 1, -1, 0, 0);  // ends inside it
  Pickable(2, 0, base);
  TheApp()->settings.KeepSel = 1;
  h.profile().WriteInt("Break", "Auto", 1);
  ASSERT_TRUE(h.StartMenu(kBreakContinuous));
  dynamic_cast<CBreakDlg*>(h.app().CurrentOptionDialog())->PressButton(1);
  h.RunUntilIdle();
  // The one click on the base starts the pass; with the automatic target no selection follows. The
  // breaks of the pass share one undo step.
  h.ClickAt(2, 0);
  // The two lines through the circle are in two pieces each.
  EXPECT_EQ(h.LinesAt(0), 2);
  EXPECT_EQ(h.LinesAt(1), 2);
  EXPECT_EQ(h.LinesAt(10), 1);
  EXPECT_EQ(h.LinesAt(-1), 1);
  EXPECT_EQ(LiveOf(geometry::OBJ_CIRCLE).size(), 1u);
  EXPECT_EQ(h.undo_steps(), 1);
  // "KeepSel": the command ends after the pass.
  EXPECT_FALSE(h.Running());
}

TEST_F(BreakTest, UndoIsRefusedWhileABaseMadeByTheLastStepIsHeld) {
  // Puts the base line into an undo step of its own. Undoing that step would remove the very line
  // the command holds by its index.
  h.doc().BeginUndoStep();
  const int base1 = h.doc().AddLine(3, -5, 3, 5, 0, 0);
  h.doc().MarkPrimitiveCreated(base1, 1);
  Pickable(3, 4, base1);
  ASSERT_TRUE(h.StartMenu(kBreakContinuous));
  dynamic_cast<CBreakDlg*>(h.app().CurrentOptionDialog())->PressButton(1);
  h.RunUntilIdle();
  h.ClickAt(3, 4);
  ASSERT_EQ(Command()->first_base(), base1);
  // An answer other than 0 means that the command refuses the undo.
  EXPECT_NE(Command()->OnUndo(0), 0);
}


// ----- Polylines

namespace poly = geometry::fields::polyline;

// A polyline through the points, with the arc (centre, radius, start, end,
// reversed) put in as its segment number `arc_at` (1-based) when given.
std::vector<PrimitiveRecord> PolylineRun(std::vector<double> xs, std::vector<double> ys,
                                         int closed = 0, int arc_at = 0,
                                         std::vector<double> arc = {}, bool reversed = false) {
  static document::COrvaneDoc maker;
  // One record per point: n points give n - 1 lines and the head.
  std::vector<PrimitiveRecord> run(xs.size());
  maker.MakePolyline(run.data(), static_cast<int>(xs.size()), xs.data(), ys.data(), 0,
                     closed ? poly::kClosed : 0, 0, 0, 0);
  if (arc_at > 0) {
    PrimitiveRecord a[2] = {};
    maker.MakeArc(a, arc[0], arc[1], arc[2], arc[3], arc[4], 0, 0);
    if (reversed) a[0].set_flag(a[0].flag() | 0x10);
    // The arc is inserted and nothing is taken out, so the later records move up by two and the
    // head's count must be set again. A caller who wants the arc instead of a straight side has to
    // remove that side.
    run.insert(run.begin() + arc_at, a, a + 2);
    run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  }
  return run;
}

// The line segments of a run as (x1, y1, x2, y2).
std::vector<std::vector<double>> LinesOf(const std::vector<PrimitiveRecord>& run) {
  // Arc segments are left out, so a comparison with this list covers the straight parts alone.
  std::vector<std::vector<double>> out;
  for (std::size_t i = 1; i < run.size(); ++i)
    if (run[i].type() == geometry::OBJ_LINE)
      out.push_back({Get(&run[i], line::x1), Get(&run[i], line::y1), Get(&run[i], line::x2),
                     Get(&run[i], line::y2)});
  return out;
}

TEST(PolylineBreakGeometryTest, OpenPolylineKeepsTheStartAndTheEnd) {
  // (0,0)-(10,0), then an arc around (10,5) up to (10,10), then to (0,10).
  for (bool reversed : {false, true}) {
    // The same path with the arc stored the other way round.
    const auto run = reversed ? PolylineRun({0, 10, 10, 0}, {0, 0, 10, 10}, 0, 2,
                                            {10, 5, 5, 90, 270}, true)
                              : PolylineRun({0, 10, 10, 0}, {0, 0, 10, 10}, 0, 2,
                                            {10, 5, 5, 270, 90});
    // The arc has its centre at (10, 5) and radius 5. Stored from 270 to 90 it bulges right
    // through (15, 5), stored from 90 to 270 it passes (5, 5) on the left.
    const double to_x = reversed ? 5 : 15;  // the arc's middle
    // The arc sits between the two lines: the head, line 1, arc 2-3, line 4.
    std::vector<PrimitiveRecord> path = run;
    path.erase(path.begin() + 4);  // drop the straight side the arc replaces
    path[0].set_nrec(static_cast<std::uint16_t>(path.size()));
    const int n = static_cast<int>(path.size());
    const PolylinePlace from = PlaceOnPolyline(path.data(), 1, 5, 0);
    // A place is the index of the segment's record in the run and the fraction t along it. The arc
    // starts at record 2, and its middle has t = 0.5 whichever way round it is stored.
    const PolylinePlace to = PlaceOnPolyline(path.data(), 2, to_x, 5);
    EXPECT_NEAR(to.t, 0.5, 1e-12) << reversed;
    const auto parts = BreakOpenPolyline(path.data(), n, to, from);  // either order
    ASSERT_EQ(parts.size(), 2u) << reversed;
    ASSERT_EQ(parts[0].size(), 2u);
    EXPECT_EQ(LinesOf(parts[0])[0], (std::vector<double>{0, 0, 5, 0}));
    // The head, the two records of the remaining half arc and the last line. The first part is the
    // head with a single line.
    ASSERT_EQ(parts[1].size(), 4u);
    EXPECT_EQ(parts[1][0].nrec(), 4);
    // The angles stay stored counter-clockwise, so for the reversed arc the half still to run,
    // from 180 back to 90, is kept as 90 to 180 together with its direction bit.
    const PrimitiveRecord* arc = &parts[1][1];
    ASSERT_EQ(arc->type(), geometry::OBJ_ARC);
    // What stays of the arc runs from its middle on to (10, 10).
    EXPECT_TRUE(geometry::AnglesEqual(Get(arc, circle::sdeg), reversed ? 90 : 0)) << reversed;
    EXPECT_TRUE(geometry::AnglesEqual(Get(arc, circle::edeg), reversed ? 180 : 90)) << reversed;
    EXPECT_EQ((arc->flag() & 0x10) != 0, reversed);
    double x = 0, y = 0;
    // Fraction 0 of the first segment is the start of the path, also for a reversed arc, where
    // that is the stored end angle. It must be the point where the cut ended.
    PointAtPlace(parts[1].data(), {1, 0}, &x, &y);
    EXPECT_NEAR(x, to_x, 1e-9);
    EXPECT_NEAR(y, 5, 1e-9);
  }
}

TEST(PolylineBreakGeometryTest, ClosedPolylineOpensIntoOnePart) {
  const auto square = PolylineRun({0, 10, 10, 0, 0}, {0, 0, 10, 10, 0}, 1);
  const int n = static_cast<int>(square.size());
  struct Case {
    double fx, fy, tx, ty;
    // Without it the part runs from the first place forward to the second. With it the part starts
    // at the second place, passes the closing corner (0, 0) and ends at the first.
    bool wrap;
    std::vector<std::vector<double>> lines;
  } cases[] = {
      {5, 0, 5, 10, false, {{5, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 5, 10}}},
      {5, 0, 5, 10, true, {{5, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 5, 0}}},
      // Both on one segment, the long way round: that segment comes twice.
      {2, 0, 8, 0, true,
       {{8, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 2, 0}}},
      // One point: the loop opens there.
      {10, 4, 10, 4, true,
       {{10, 4, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 10, 0}, {10, 0, 10, 4}}},
  };
  for (const Case& c : cases) {
    // Finds the side the point lies on: the bottom is segment 1, the right side 2 and the top 3.
    const int fm = c.fy == 0 ? 1 : (c.fx == 10 ? 2 : 3);
    const int tm = c.ty == 0 ? 1 : (c.tx == 10 ? 2 : 3);
    const PolylinePlace from = PlaceOnPolyline(square.data(), fm, c.fx, c.fy);
    const PolylinePlace to = PlaceOnPolyline(square.data(), tm, c.tx, c.ty);
    const auto part = PolylinePart(square.data(), n, from, to, c.wrap);
    EXPECT_EQ(LinesOf(part), c.lines) << c.fx << "," << c.fy << " wrap " << c.wrap;
    ASSERT_FALSE(part.empty());
    // A part of a closed polyline is open, so the closed flag must not be copied from the head.
    EXPECT_EQ(Get(part.data(), poly::polyflag), 0);
  }
  // Nothing between two equal places.
  const PolylinePlace p = PlaceOnPolyline(square.data(), 1, 5, 0);
  // Without the wrap the distance between equal places is nothing and the part is empty. With the
  // wrap, as in the last row above, the same places give the whole loop.
  EXPECT_TRUE(PolylinePart(square.data(), n, p, p, false).empty());
}

// A break elsewhere leaves the arc segments it does not reach as they
// were, byte for byte: fractional angles across 0, either way round.
TEST(PolylineBreakGeometryTest, ArcSegmentsTheBreakDoesNotReachKeepTheirBytes) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "clockwise" : "counter-clockwise");
    const auto run = Poly().Line(0.25, 0.5, 10.5, 0.5).Arc(10.5, 5.75, 5.25, 350.7, 10.2, reversed)
                         .Line(15.75, 5.75, 15.75, 20.25).Done();
    const int n = static_cast<int>(run.size());
    const PolylinePlace from = PlaceOnPolyline(run.data(), 1, 3.125, 0.5);
    // Record 4 and not 3: the arc takes records 2 and 3. The cut starts in the line before the arc
    // and ends in the line after it.
    const PolylinePlace to = PlaceOnPolyline(run.data(), 4, 15.75, 12.5);
    const auto part = PolylinePart(run.data(), n, from, to, false);
    ASSERT_EQ(part.size(), 5u);
    // Whole records are compared, because working out the angles 350.7 and 10.2 again could change
    // their last bits. The indexes match as the shortened first line still takes one record.
    EXPECT_EQ(part[2], run[2]);
    EXPECT_EQ(part[3], run[3]);
  }
}

TEST(PolylineBreakGeometryTest, PlacesOffAnArcGoToItsNearerEnd) {
  // The arc from 0 to 90 is put in front of the single line, so it is segment 1 and the line is
  // record 3.
  auto run = PolylineRun({0, 10}, {0, 0}, 0, 1, {0, 0, 5, 0, 90});
  // 100 degrees lies 10 past the end, 350 lies 10 before the start.
  EXPECT_EQ(PlaceOnPolyline(run.data(), 1, -1, 10).t, 1);
  EXPECT_EQ(PlaceOnPolyline(run.data(), 1, 10, -1).t, 0);
  // A line place stays within the segment.
  EXPECT_EQ(PlaceOnPolyline(run.data(), 3, 20, 3).t, 1);
}

class PolylineBreakTest : public BreakTest {
 protected:
  // For a closed polyline the caller repeats the first point at the end, since the flag alone adds
  // no side. Returns the index of the head in the drawing.
  int AddPolyline(std::vector<double> xs, std::vector<double> ys, int closed) {
    const auto run = PolylineRun(xs, ys, closed);
    return h.doc().AddPrimitive(static_cast<int>(run.size()), run.data());
  }
};

TEST_F(PolylineBreakTest, AnOpenPolylineBecomesTwo) {
  const int p = AddPolyline({0, 10, 10}, {0, 0, 10}, 0);
  Pickable(5, 0, p);
  ASSERT_TRUE(h.StartMenu(kBreakSingle));
  h.ClickAt(5, 0);
  // The same spot twice: the first click picks the polyline and this one gives the start of the
  // cut.
  h.ClickAt(5, 0);
  h.ClickAt(10, 5);
  EXPECT_FALSE(h.IsLive(p));
  const auto parts = LiveOf(geometry::OBJ_POLYLINE);
  ASSERT_EQ(parts.size(), 2u);
  // A polyline lies in consecutive records and its head counts itself, so the run can be copied
  // from the head by nrec.
  std::vector<PrimitiveRecord> a(parts[0], parts[0] + parts[0]->nrec());
  std::vector<PrimitiveRecord> b(parts[1], parts[1] + parts[1]->nrec());
  EXPECT_EQ(LinesOf(a), (std::vector<std::vector<double>>{{0, 0, 5, 0}}));
  EXPECT_EQ(LinesOf(b), (std::vector<std::vector<double>>{{10, 5, 10, 10}}));
  EXPECT_EQ(h.undo_steps(), 1);
  h.doc().OnEditUndo();
  ASSERT_EQ(LiveOf(geometry::OBJ_POLYLINE).size(), 1u);
  EXPECT_EQ(LiveOf(geometry::OBJ_POLYLINE)[0]->nrec(), 3);
}

TEST_F(PolylineBreakTest, AClosedPolylineLosesThePartOnTheSideOfThePoint) {
  // Two squares broken between the middles of their bottom and top sides,
  // the first with the point right of the chord, the second left of it.
  struct Case {
    // x0 is the left edge of the square, and the cut goes straight up at x0 + 5. In the first case
    // the side point at 12 is right of the cut, so the left half stays; in the second, 98 is left
    // of 105 and the right half stays.
    double x0, side_x;
    std::vector<std::vector<double>> kept;
  } cases[] = {
      {0, 12, {{5, 10, 0, 10}, {0, 10, 0, 0}, {0, 0, 5, 0}}},
      {100, 98, {{105, 0, 110, 0}, {110, 0, 110, 10}, {110, 10, 105, 10}}},
  };
  for (const Case& c : cases) {
    const double x0 = c.x0;
    const int p = AddPolyline({x0, x0 + 10, x0 + 10, x0, x0}, {0, 0, 10, 10, 0}, 1);
    Pickable(x0 + 5, 0, p);
    // Started once: the command is still running after the first square and takes the second as
    // its next target.
    if (!h.Running()) ASSERT_TRUE(h.StartMenu(kBreakSingle));
    h.ClickAt(x0 + 5, 0);
    h.ClickAt(x0 + 5, 0);
    h.ClickAt(x0 + 5, 10);
    EXPECT_EQ(h.last_prompt(), "中抜き方向を指示");
    // Two points do not yet decide which half goes, so the polyline must be untouched until the
    // side is given.
    EXPECT_TRUE(h.IsLive(p));
    // The preview follows the cursor: the open polyline that will stay.
    command::InputRequest* request = h.frame().posted_requests.back();
    // Puts the cursor on the side point by hand, so that the preview can be checked before the
    // click.
    request->world = {c.side_x, 5, 0};
    Command()->UpdateRubberBand();
    ASSERT_NE(request->rubber_records, nullptr);
    // The preview ends with an end marker that is included in its count, hence the 1 taken off.
    std::vector<PrimitiveRecord> preview(request->rubber_records,
                                         request->rubber_records + request->rubber_count - 1);
    EXPECT_EQ(LinesOf(preview), c.kept);
    EXPECT_EQ(request->rubber_records[request->rubber_count - 1].type(), geometry::EMARK);
    h.ClickAt(c.side_x, 5);
    EXPECT_FALSE(h.IsLive(p));
    // In the second case the half left from the first square is live too, so the expected polyline
    // is searched for and must be found once.
    int found = 0;
    for (const PrimitiveRecord* q : LiveOf(geometry::OBJ_POLYLINE)) {
      std::vector<PrimitiveRecord> run(q, q + q->nrec());
      if (LinesOf(run) != c.kept) continue;
      ++found;
      EXPECT_EQ(Get(q, poly::polyflag), 0);
    }
    EXPECT_EQ(found, 1) << x0;
  }
  EXPECT_EQ(h.undo_steps(), 2);
}

TEST_F(BreakTest, ABaseLineInsideAPackageIsPickedByItsMember) {
  // A package head with one member line behind it, so the member's index in the drawing is one
  // more than that of the package.
  PrimitiveRecord package[2] = {};
  package[0].set_type(geometry::OBJ_PACKAGE);
  package[0].set_nrec(2);
  h.doc().MakeLine(package + 1, 3, -5, 3, 5, 0, 0);
  const int p = h.doc().AddPrimitive(2, package);
  const int base2 = h.doc().AddLine(6, -5, 6, 5, 0, 0);
  const int target = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // The pick reports the package and its member at the same spot. The base has to be the member,
  // as that is the record with the line's coordinates.
  h.view().picks_script.nearest[command::testing::FakePicks::At({3, 4})] = {
      0xFFFFFFFF, {{p, 0.5}, {p + 1, 0.5}}};
  Pickable(6, 4, base2);
  h.profile().WriteInt("Break", "Auto", 1);
  ASSERT_TRUE(h.StartMenu(kBreakContinuous));
  dynamic_cast<CBreakDlg*>(h.app().CurrentOptionDialog())->PressButton(1);
  h.RunUntilIdle();
  h.ClickAt(3, 4);
  EXPECT_EQ(Command()->first_base(), p + 1);
  h.ClickAt(6, 4);
  EXPECT_FALSE(h.IsLive(target));
  // The package serves as a base and stays. The automatic target breaks the line at y = 0 as soon
  // as the second base is given.
  EXPECT_TRUE(h.IsLive(p));
  EXPECT_EQ(h.undo_steps(), 1);
}

}  // namespace
}  // namespace commands::edit::testing
