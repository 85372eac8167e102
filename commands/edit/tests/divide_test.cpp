// DIVIDE: its geometry as tables, its dialog's checks and scripted runs.
#include <gtest/gtest.h>

#include <cmath>

#include "commands/edit/divide_command.h"
#include "commands/edit/divide_geometry.h"
#include "commands/edit/tests/edit_test_support.h"
#include "document/link_lookup.h"
#include "document/orvane_doc.h"
#include "geometry/intersections.h"
#include "platform/settings_store.h"

namespace commands::edit::testing {
namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace point = geometry::fields::point;

constexpr int kDivide = 32830;

// Builds a circle, or for any other type an arc, as records for the geometry functions. The first
// two hold the figure and the third is overwritten with the end marker. The angles s and e are in
// degrees and reach only the arc. The drawing is a scratch object; the records are returned in
// their own vector.
std::vector<PrimitiveRecord> Curve(int type, double cx, double cy, double r, double s = 0,
                                   double e = 360) {
  document::COrvaneDoc doc;
  std::vector<PrimitiveRecord> rec(3);
  if (type == geometry::OBJ_CIRCLE)
    doc.MakeCircle(rec.data(), cx, cy, r, 0, 0);
  else
    doc.MakeArc(rec.data(), cx, cy, r, s, e, 0, 0);
  rec[2] = geometry::EndMarkerRecord();
  return rec;
}

// An open run cut into n parts has n - 1 inner division points, while a full circle has no ends
// and needs n. For n = 5 the segment, the line pair and the arc give 4 figures and the circle
// gives 5.
TEST(DivideGeometryTest, CountsOfNewFigures) {
  const auto circle = Curve(geometry::OBJ_CIRCLE, 0, 0, 10);
  const auto arc = Curve(geometry::OBJ_ARC, 0, 0, 10, 0, 90);
  const Segment a{{0, 0}, {10, 0}}, b{{0, 10}, {10, 10}};
  for (int n : {2, 5}) {
    EXPECT_EQ(DividePoints({0, 0}, {10, 0}, n).size(), std::size_t(n - 1));
    EXPECT_EQ(DivideBetweenLines(a, b, n).size(), std::size_t(n - 1));
    EXPECT_EQ(DivideCurveRadially(circle.data(), n).size(), std::size_t(n));
    EXPECT_EQ(DivideCurveRadially(arc.data(), n).size(), std::size_t(n - 1));
    EXPECT_EQ(MarkSegment({0, 0}, {10, 0}, n, {}).size(), std::size_t(n - 1));
    EXPECT_EQ(MarkCurve(circle.data(), n, {}).size(), std::size_t(n));
    EXPECT_EQ(MarkCurve(arc.data(), n, {}).size(), std::size_t(n - 1));
  }
  // Two: one line between, one mark in the middle.
  const auto between = DivideBetweenLines(a, b, 2);
  EXPECT_EQ(between[0].p1.y, 5.0);
  MarkOptions centred;
  centred.mark = DivisionMark::kCentred;
  // A centred mark of length 4 reaches 2 to each side of the point (5, 0), hence y from -2 to 2.
  centred.length = 4;
  const auto mark = MarkSegment({0, 0}, {10, 0}, 2, centred);
  EXPECT_EQ(mark[0].p1.x, 5.0);
  EXPECT_NEAR(mark[0].p1.y, -2, 1e-12);
  EXPECT_NEAR(mark[0].p2.y, 2, 1e-12);
}

TEST(DivideGeometryTest, AngleDivisionOfAFullCircleEndsAtTheStartAngle) {
  const auto circle = Curve(geometry::OBJ_CIRCLE, 1, 1, 10);
  const auto lines = DivideCurveRadially(circle.data(), 4);
  ASSERT_EQ(lines.size(), 4u);
  // With centre (1, 1), radius 10 and a step of 360 / 4 = 90 degrees, the first line stands at 90
  // degrees, at (1, 11), and the last comes round to 0 degrees, at (11, 1).
  const Point2d ends[] = {{1, 11}, {-9, 1}, {1, -9}, {11, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(lines[i].p1.x, ends[i].x, 1e-9) << i;
    EXPECT_NEAR(lines[i].p1.y, ends[i].y, 1e-9) << i;
    EXPECT_EQ(lines[i].p2.x, 1.0);
  }
  // The comparison is exact: the sine of a full turn in doubles is about -2.4e-16, which at radius
  // 10 would already leave this value just under 1.
  EXPECT_EQ(lines[3].p1.y, 1.0);  // exactly the start
}

// The ends of the second line are exchanged when A1 would run toward B2,
// so that the lines between do not cross each other.
TEST(DivideGeometryTest, LinePairingKeepsTheLinesBetweenFromCrossing) {
  // In the first row the second line runs right to left, so joining first ends to first ends would
  // cross the lines between, and its ends are swapped. The second row already runs the same way
  // and keeps its order. In the third the lines meet at (0, 0), and the second line's first end
  // moves from there to (10, 10).
  const struct {
    Segment first, second;
    Point2d q1, q2;
    Segment paired_second;
  } cases[] = {
      {{{0, 0}, {10, 0}}, {{10, 10}, {0, 10}}, {5, 0}, {5, 10}, {{0, 10}, {10, 10}}},
      {{{0, 0}, {10, 0}}, {{0, 10}, {10, 10}}, {5, 0}, {5, 10}, {{0, 10}, {10, 10}}},
      // Meeting lines: each first end on the picked side of the meeting point.
      {{{20, 0}, {10, 0}}, {{0, 0}, {10, 10}}, {15, 0}, {5, 5}, {{10, 10}, {0, 0}}},
  };
  for (const auto& c : cases) {
    Segment a = c.first, b = c.second;
    PairLines(&a, c.q1, &b, c.q2);
    EXPECT_EQ(b.a.x, c.paired_second.a.x);
    EXPECT_EQ(b.a.y, c.paired_second.a.y);
    // The lines between do not cross one another.
    const std::vector<NewFigure> lines = DivideBetweenLines(a, b, 4);
    ASSERT_EQ(lines.size(), 3u);
    // Each pair is tested once, as j starts after i. The return value 1 counts as a crossing; x
    // and y are not read.
    for (std::size_t i = 0; i < lines.size(); ++i)
      for (std::size_t j = i + 1; j < lines.size(); ++j) {
        double x, y;
        EXPECT_NE(geometry::IntersectLineLine(lines[i].p1.x, lines[i].p1.y, lines[i].p2.x,
                                              lines[i].p2.y, lines[j].p1.x, lines[j].p1.y,
                                              lines[j].p2.x, lines[j].p2.y, &x, &y),
                  1);
      }
  }
}

TEST(DivideGeometryTest, AngleBetweenLinesAndTheRaysOfTheLargerAngle) {
  // Lines from the meeting point (0, 0) along 0 and 90 degrees.
  const Segment a{{10, 0}, {0, 0}}, b{{0, 10}, {0, 0}};
  // Without rays the result is cut off at the chord from (10, 0) to (0, 10); the 45 degree line
  // meets it at (5, 5).
  const auto lines = DivideBetweenLinesByAngle(a, b, 2, false);
  ASSERT_EQ(lines.size(), 1u);
  // From chord A1-A2 to the meeting point, at 45 degrees.
  EXPECT_NEAR(lines[0].p1.x, 5, 1e-9);
  EXPECT_NEAR(lines[0].p1.y, 5, 1e-9);
  // The larger angle starts at 90 degrees, so its half lies at 90 + 135 = 225 degrees. With length
  // 10 both coordinates come to about -7.07.
  const auto rays = DivideBetweenLinesByAngle(a, b, 2, true);
  ASSERT_EQ(rays.size(), 1u);
  EXPECT_EQ(rays[0].p1.x, 0.0);
  // The larger angle (270 degrees) halved: the ray at 225 degrees, as long
  // as the nearer first end.
  EXPECT_NEAR(rays[0].p2.x, -10 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(rays[0].p2.y, -10 / std::sqrt(2.0), 1e-9);
  // Parallel lines are divided by distance.
  EXPECT_EQ(DivideBetweenLinesByAngle({{0, 0}, {10, 0}}, {{0, 4}, {10, 4}}, 2, false)[0].p1.y, 2.0);
}

TEST(DivideGeometryTest, MarksOnCurvesAndLinesToABasePoint) {
  const auto circle = Curve(geometry::OBJ_CIRCLE, 0, 0, 10);
  MarkOptions o;
  o.length = 2;
  o.mark = DivisionMark::kOneSided;
  o.left_or_inside = true;
  const auto inner = MarkCurve(circle.data(), 4, o);
  EXPECT_NEAR(inner[0].p2.y, 8, 1e-9);  // inward from (0, 10)
  o.left_or_inside = false;
  EXPECT_NEAR(MarkCurve(circle.data(), 4, o)[0].p2.y, 12, 1e-9);
  o.mark = DivisionMark::kToBase;
  o.base = {5, 0};
  EXPECT_TRUE(MarkSegment({0, 0}, {10, 0}, 3, o).empty());  // base in line: nothing
  o.base = {5, 5};
  EXPECT_EQ(MarkSegment({0, 0}, {10, 0}, 3, o).size(), 2u);
  EXPECT_EQ(IsInsideCurve(circle.data(), {1, 1}), 1);
  EXPECT_EQ(IsInsideCurve(circle.data(), {11, 1}), 0);
}

// ----- The dialog

class DivideTest : public ::testing::Test {
 protected:
  CDivide* Command() { return dynamic_cast<CDivide*>(h.app().current_command()); }
  CDivideDlg& Dialog() { return Command()->dialog(); }
  // The mask has all its bits set, so the figure is offered whatever kinds a pick asks for. A
  // second call for the same point replaces the first.
  void Pick(double x, double y, int index) {
    h.view().picks_script.nearest[command::testing::FakePicks::At({x, y})] = {
        0xFFFFFFFF, {{index, 0.0}}};
  }
  int Count(int type) {
    int n = 0;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == type) ++n;
    return n;
  }
  // Stores the settings the command reads at its start, so it has to be called before StartMenu.
  // The arguments line up with the profile keys in order: type, number of parts, line switch,
  // length and side. std::to_string writes the length with six decimals, so 2 is stored as
  // 2.000000.
  void Settings(int type, int count, int line_on = 0, double length = 1000, int side = 0) {
    h.profile().WriteInt("Divide", "Type", type);
    h.profile().WriteInt("Divide", "DivideNum", count);
    h.profile().WriteInt("Divide", "Line", line_on);
    h.profile().WriteString("Divide", "Length", std::to_string(length));
    h.profile().WriteInt("Divide", "Side", side);
  }
  EditHarness h;
};

// Each row fills the dialog, presses OK and states whether it closes. Refused input is corrected
// in the field, with one beep: a count of 1 or abc becomes 2, 70000 becomes 64000 without a
// message, and a length of -1 becomes 0. The length is checked only when its method uses it and
// the line switch is on.
TEST_F(DivideTest, DialogChecksTheCountAndTheLength) {
  ASSERT_TRUE(h.StartMenu(kDivide));
  ASSERT_NE(Command(), nullptr);
  CDivideDlg& d = Dialog();
  ASSERT_TRUE(d.window_exists());
  const struct {
    int method;
    std::string count, length;
    bool line;
    bool closes;
    std::string message, count_after, length_after;
  } cases[] = {
      {0, "1", "5", false, false, "分割数には２以上の整数値をセットしてください。", "2", "5"},
      {0, "abc", "5", false, false, "分割数には２以上の整数値をセットしてください。", "2", "5"},
      {0, "70000", "5", false, false, "", "64000", "5"},
      {2, "3", "-1", true, false, "線分長の数値が無効です。", "3", "0"},
      {0, "3", "-1", true, true, "", "3", "-1"},  // disabled and not checked
      {2, "3", "-1", false, true, "", "3", "-1"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(d.window_exists()) << c.count;
    d.UserSetChecked(CDivideDlg::kMethods[c.method], true);
    EXPECT_EQ(d.Enabled(CDivideDlg::kLength), c.method >= 2);
    d.UserSetText(CDivideDlg::kCount, c.count);
    d.UserSetChecked(CDivideDlg::kLine, c.line);
    d.UserSetText(CDivideDlg::kLength, c.length);
    const int beeps = h.beeps();
    h.user().messages.clear();
    d.PressButton(1);
    h.RunUntilIdle();
    EXPECT_EQ(!d.window_exists(), c.closes) << c.count;
    if (c.closes) {
      // An accepted row leaves the command waiting for points; Escape reopens the dialog that the
      // next row needs.
      h.Key(27);  // back to the dialog
      continue;
    }
    EXPECT_EQ(h.beeps(), beeps + 1) << c.count;
    EXPECT_EQ(d.Text(CDivideDlg::kCount), c.count_after);
    EXPECT_EQ(d.Text(CDivideDlg::kLength), c.length_after);
    EXPECT_EQ(h.last_message(), c.message);
  }
}

TEST_F(DivideTest, TheTwoButtonAndMeasuringSkipTheChecks) {
  h.doc().page_settings().unit_ratio = 100;
  ASSERT_TRUE(h.StartMenu(kDivide));
  CDivideDlg& d = Dialog();
  d.UserSetText(CDivideDlg::kCount, "1");
  d.PressButton(CDivideDlg::kTwo);
  EXPECT_EQ(d.Text(CDivideDlg::kCount), "2");
  // A count of 0 would fail the check made by OK, so the closing below shows that the measuring
  // button bypasses it.
  d.UserSetText(CDivideDlg::kCount, "0");
  d.UserSetChecked(CDivideDlg::kMethods[2], true);
  d.PressButton(CDivideDlg::kPick);  // closes without any check
  h.RunUntilIdle();
  EXPECT_FALSE(d.window_exists());
  h.ClickAt(0, 0);
  h.ClickAt(25, 0);
  // The 25 units measured are divided by the ratio of 100.
  EXPECT_DOUBLE_EQ(Command()->settings().Length, 0.25);
  EXPECT_TRUE(Dialog().window_exists());
  h.DialogCancel();
}

// A count stored outside 2-64000 (by hand, or by an older close that
// skipped the checks) is brought into range at start.
TEST_F(DivideTest, StoredCountsAreClampedAtStart) {
  for (const auto& [stored, used] : {std::pair{0, 2}, std::pair{-5, 2}, std::pair{99999, 64000},
                                     std::pair{7, 7}}) {
    h.profile().WriteInt("Divide", "DivideNum", stored);
    ASSERT_TRUE(h.StartMenu(kDivide));
    EXPECT_EQ(Command()->settings().DivideNum, used) << stored;
    // Cancelling ends the command, so the next round starts it anew and reads the newly stored
    // count.
    h.DialogCancel();
  }
}

// ----- Runs

TEST_F(DivideTest, TwoPointsWithLineAndLengthZeroDrawsPointsAtOnce) {
  Settings(2, 4, 1, 0);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "等分割の第１点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "等分割の第２点を指示");
  h.ClickAt(40, 0);
  // Four parts of 40 units put points at x = 10, 20 and 30; a length of 0 leaves points in place
  // of marks.
  EXPECT_EQ(Count(geometry::OBJ_POINT), 3);
  EXPECT_EQ(h.undo_steps(), 1);
  EXPECT_EQ(h.last_prompt(), "等分割の第１点を指示");  // no base point asked
  h.doc().OnEditUndo();
  EXPECT_EQ(Count(geometry::OBJ_POINT), 0);
}

TEST_F(DivideTest, TwoPointsToABasePoint) {
  Settings(2, 2);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);  // the same point: refused
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "基点または方向を指示");
  h.ClickAt(5, 7);
  ASSERT_EQ(Count(geometry::OBJ_LINE), 1);
  const PrimitiveRecord* l = h.Live()[0];
  EXPECT_EQ(Get(l, line::x1), 5.0);
  EXPECT_EQ(Get(l, line::y2), 7.0);
}

TEST_F(DivideTest, DistanceBetweenTwoLinesAndAngleOfACircle) {
  const int a = h.doc().AddLine(0, 0, 10, 0, 0, 0);
  // This line runs against the first one, yet the line between comes out level at y = 5 because
  // the ends are paired first.
  const int b = h.doc().AddLine(10, 10, 0, 10, 0, 0);
  Pick(5, 0, a);
  Pick(5, 10, b);
  Settings(0, 2);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "点またはラインを指示");
  h.ClickAt(5, 0);
  EXPECT_EQ(h.last_prompt(), "ラインを指示");
  EXPECT_EQ(Command()->OnUndo(0), 0);  // the held line was not made by the last step
  h.ClickAt(5, 0);                     // the same line again: refused
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(5, 10);
  EXPECT_EQ(h.LinesAt(5), 1);
  EXPECT_EQ(h.undo_steps(), 1);
  // Escape returns to the dialog and cancelling it ends the command, so the settings for the
  // circle are read by a new start.
  h.Key(27);
  h.DialogCancel();

  const int c = h.doc().AddCircle(100, 100, 10, 0, 0);
  Pick(110, 100, c);
  Settings(1, 6);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  EXPECT_EQ(h.last_prompt(), "ラインまたは円･円弧を指示");
  const int before = Count(geometry::OBJ_LINE);
  h.ClickAt(110, 100);
  EXPECT_EQ(Count(geometry::OBJ_LINE), before + 6);
  EXPECT_EQ(h.undo_steps(), 2);
}

// A 3D line divides by its plan; one standing upright is refused.
TEST_F(DivideTest, ThreeDLinesDivideByTheirPlan) {
  // In plan this line is 30 long whatever its rise of 9, so three parts put points at x = 10 and
  // 20. The upright one shrinks to the single point (50, 50) and has no length to divide.
  const int slanted = h.doc().Add3DLine(0, 0, 0, 30, 0, 9);
  const int upright = h.doc().Add3DLine(50, 50, 0, 50, 50, 9);
  Pick(15, 0, slanted);
  Pick(50, 50, upright);
  Settings(3, 3, 1, 0);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  h.ClickAt(50, 50);
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(15, 0);
  ASSERT_EQ(Count(geometry::OBJ_POINT), 2);
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_POINT) EXPECT_EQ(Get(r, point::y), 0.0);
}

// Ctrl on the second pick divides the larger angle with rays.
TEST_F(DivideTest, CtrlOnTheSecondPickDrawsRays) {
  const int a = h.doc().AddLine(10, 0, 0, 0, 0, 0);
  const int b = h.doc().AddLine(0, 10, 0, 0, 0, 0);
  Pick(5, 0, a);
  Pick(0, 5, b);
  Settings(1, 3);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  h.ClickAt(5, 0);
  h.ClickAt(0, 5, 1, command::kFlagCtrl);
  // The larger angle runs from 90 to 360 degrees: rays at 180 and 270, as
  // long as the nearer first end.
  std::vector<Point2d> ends;
  // The two given lines start at (10, 0) and (0, 10), so a start at the origin picks out the rays.
  // They are expected in the order they were added, 90 + 270 / 3 = 180 degrees first.
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_LINE && Get(r, line::x1) == 0 && Get(r, line::y1) == 0)
      ends.push_back({Get(r, line::x2), Get(r, line::y2)});
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_NEAR(ends[0].x, -10, 1e-9);
  EXPECT_NEAR(ends[0].y, 0, 1e-9);
  EXPECT_NEAR(ends[1].x, 0, 1e-9);
  EXPECT_NEAR(ends[1].y, -10, 1e-9);
}

TEST_F(DivideTest, AFullDrawingEndsWithTheMessage) {
  const int c = h.doc().AddCircle(0, 0, 10, 0, 0);
  Pick(10, 0, c);
  Settings(1, 50);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  // The array is given spare room first and the limit is then taken from its new capacity, so the
  // drawing can grow no further and fills up while the lines are being added.
  h.doc().ResizePrimitiveArray(h.doc().used_count() + 1005);
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。等分割コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  EXPECT_GT(Count(geometry::OBJ_LINE), 0);  // what was added stays in the step
  EXPECT_EQ(h.undo_steps(), 1);
}

TEST_F(DivideTest, OneFigureWithOneSidedMarks) {
  const int l = h.doc().AddLine(0, 0, 30, 0, 0, 0);
  Pick(15, 0, l);
  Settings(3, 3, 1, 2, 1);
  h.doc().page_settings().unit_ratio = 2;
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  h.ClickAt(15, 0);
  EXPECT_EQ(h.last_prompt(), "基点または方向を指示");
  h.ClickAt(15, -3);  // below: marks go down, L = 2 x 2
  ASSERT_EQ(Count(geometry::OBJ_LINE), 3);
  int marks = 0;
  for (const PrimitiveRecord* r : h.Live())
    if (r->type() == geometry::OBJ_LINE && Get(r, line::y2) == -4.0) ++marks;
  EXPECT_EQ(marks, 2);
}

// Members of packages, of the packages of block references and segments of
// 3D polylines are divided like figures of their own.
TEST_F(DivideTest, CompoundsAreDividedByTheMemberUnderThePoint) {
  // Adds a two-record package, a head and one line from x = 0 to 30 at height y. The kind and the
  // number decide how the head is linked: kind 0 with number 0 stands alone, and kind 1 with
  // number 5 belongs to the block reference made below with the same number.
  auto add_package = [&](int kind, int number, double y) {
    PrimitiveRecord p[2] = {};
    p[0].set_type(geometry::OBJ_PACKAGE);
    p[0].set_nrec(2);
    p[0].bytes[document::kKindOffset] = static_cast<std::uint8_t>(kind);
    p[0].Set<std::uint16_t>(document::kRefNoOffset, static_cast<std::uint16_t>(number));
    h.doc().MakeLine(p + 1, 0, y, 30, y, 0, 0);
    return h.doc().AddPrimitive(2, p);
  };
  const int plain = add_package(0, 0, 0);
  // A block reference (number 5) and its generated package.
  PrimitiveRecord block[1] = {};
  block[0].set_type(geometry::OBJ_BLOCK);
  block[0].set_nrec(1);
  block[0].Set<std::uint16_t>(document::kRefNoOffset, 5);
  const int reference = h.doc().AddPrimitive(1, block);
  const int generated = add_package(1, 5, 100);
  const double xs[] = {100, 130, 130}, ys[] = {0, 0, 30}, zs[] = {0, 3, 6};
  const int poly3d = h.doc().Add3DPolyline(3, xs, ys, zs, 0);
  ASSERT_GE(poly3d, 0);
  // The picks find the compound first, then its member from the record
  // after the package's head on.
  h.view().picks_script.nearest[command::testing::FakePicks::At({15, 0})] = {
      0xFFFFFFFF, {{plain, 0.0}, {plain + 1, 0.0}}};
  // The reference record itself holds no line, so the second hit is the member line inside its
  // generated package.
  h.view().picks_script.nearest[command::testing::FakePicks::At({15, 100})] = {
      0xFFFFFFFF, {{reference, 0.0}, {generated + 1, 0.0}}};
  Pick(115, 0, poly3d);
  Settings(3, 3, 1, 0);  // one figure, points
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  struct Case {
    double x, y;
    std::vector<double> point_xs;
  } cases[] = {{15, 0, {10, 20}}, {15, 100, {10, 20}}, {115, 0, {110, 120}}};
  for (const Case& c : cases) {
    const int beeps = h.beeps();
    h.ClickAt(c.x, c.y);
    EXPECT_EQ(h.beeps(), beeps) << c.x << "," << c.y;
    // Points from earlier rows stay in the drawing. Rows one and three share y = 0, so only points
    // within 15 of the first expected x count: 20 is 10 away from 10, while 110 is 100 away.
    std::vector<double> found;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_POINT && Get(r, point::y) == c.y &&
          std::fabs(Get(r, point::x) - c.point_xs[0]) < 15)
        found.push_back(Get(r, point::x));
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), c.point_xs.size()) << c.x << "," << c.y;
    for (std::size_t i = 0; i < found.size(); ++i) EXPECT_NEAR(found[i], c.point_xs[i], 1e-9);
  }
  // With blocks picked by their box the reference is no figure to divide.
  TheApp()->settings.BlockRect = 1;
  const int beeps = h.beeps();
  h.ClickAt(15, 100);
  EXPECT_EQ(h.beeps(), beeps + 1);
  TheApp()->settings.BlockRect = 0;
}

// A polyline segment held as the first figure is the rubber-band record.
TEST_F(DivideTest, AHeldPolylineSegmentIsShownAsTheRubberBand) {
  const double xs[] = {0, 10, 10}, ys[] = {0, 0, 10};
  std::vector<PrimitiveRecord> run(3);
  h.doc().MakePolyline(run.data(), 3, xs, ys, 0, 0, 0, 0, 0);
  const int poly = h.doc().AddPrimitive(3, run.data());
  const int other = h.doc().AddLine(20, 0, 20, 10, 0, 0);
  Pick(10, 5, poly);
  Pick(20, 5, other);
  Settings(0, 2);
  ASSERT_TRUE(h.StartMenu(kDivide));
  h.DialogOk();
  h.ClickAt(10, 5);
  EXPECT_EQ(h.last_prompt(), "ラインを指示");
  const command::InputRequest* r = h.frame().posted_requests.back();
  ASSERT_NE(r->rubber_records, nullptr);
  // The segment is handed over as a line record followed by an end marker, not as the polyline's
  // own records.
  ASSERT_EQ(r->rubber_count, 2);
  EXPECT_EQ(r->rubber_records[0].type(), geometry::OBJ_LINE);
  EXPECT_EQ(Get(&r->rubber_records[0], line::y2), 10.0);
  EXPECT_EQ(r->rubber_records[1].type(), geometry::EMARK);
  h.ClickAt(20, 5);
  // The line halfway between the segment x = 10 and the line x = 20.
  int halfway = 0;
  for (const PrimitiveRecord* p : h.Live())
    if (p->type() == geometry::OBJ_LINE && Get(p, line::x1) == 15 && Get(p, line::x2) == 15)
      ++halfway;
  EXPECT_EQ(halfway, 1);
  // Once the line is made no figure is held, so the next request must not carry the old rubber
  // band.
  EXPECT_EQ(h.frame().posted_requests.back()->rubber_records, nullptr);
}

}  // namespace
}  // namespace commands::edit::testing
