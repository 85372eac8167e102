/*
 * Runs the circle command through its ways of making a circle: fixed radius, centre and point,
 * three points, three lines, two points with a radius, and two figures with a radius. A test
 * starts a menu id, fills in the dialog where there is one, clicks points or scripted picks, and
 * compares the newest record with a circle worked out by hand. Tables build a new harness for each
 * case, because profile values, records and prompts would otherwise carry over. Profile values and
 * page settings must be set before the menu starts the command.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "commands/draw/circle_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace circle = geometry::fields::circle;
using geometry::PrimitiveRecord;

// kCircle opens the chooser dialog first, while the other ids go straight to one kind of circle.
constexpr int kCircle = 32786, kFixed = 32921, kByPoint = 32923, kThreePoints = 32922,
              kThreeLines = 33357, kTwoPoints = 33308, kTwoFigures = 33359;
constexpr unsigned kCtrl = command::kFlagCtrl;

class CircleTest : public ::testing::Test {
 protected:
  CCircle* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<CCircle*>(h.app().current_command());
  }
  // Null when no dialog is open or when it is another one, such as the chooser, so tests also use
  // it to show that the dialog is closed.
  CCircleDlg* Fixed() { return dynamic_cast<CCircleDlg*>(h.app().CurrentOptionDialog()); }
  // The fixed-radius dialog's own OK with a radius typed.
  void FixedOk(const char* radius) {
    // The ASSERT returns from this helper alone, and the calling test continues without a radius
    // set.
    CCircleDlg* d = Fixed();
    ASSERT_NE(d, nullptr);
    d->UserSetText(CCircleDlg::kRadius, radius);
    d->PressButton(1);
    h.RunUntilIdle();
  }
  // Takes the last live record as the newest. It is null for an empty drawing, which callers check
  // before reading fields.
  const PrimitiveRecord* Last() {
    const auto live = h.Live();
    return live.empty() ? nullptr : live.back();
  }
  // Looks at the last record alone, so it does not show how many circles were added.
  void ExpectCircle(double cx, double cy, double r, double tolerance = 1e-9) {
    const PrimitiveRecord* c = Last();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type(), geometry::OBJ_CIRCLE);
    EXPECT_NEAR(Get(c, circle::x), cx, tolerance);
    EXPECT_NEAR(Get(c, circle::y), cy, tolerance);
    EXPECT_NEAR(Get(c, circle::r), r, tolerance);
  }
  // Adds the line and scripts the pick for it in one go. A later click must use the same pick
  // point to find the line.
  int AddLine(double x1, double y1, double x2, double y2, double pick_x, double pick_y) {
    const int index = h.doc().AddLine(x1, y1, x2, y2, 0, 0);
    h.ScriptPick(pick_x, pick_y, index);
    return index;
  }

  DrawHarness h;
};

TEST_F(CircleTest, ChooserThenFixedRadiusDialogThenClicks) {
  CCircle* cmd = Start(kCircle);
  ASSERT_NE(cmd, nullptr);
  auto* chooser = dynamic_cast<CCircleTypeDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(chooser, nullptr);
  chooser->PressButton(CCircleTypeDlg::kFixed);
  // The chooser's button leads on to the next dialog, which is open only after the harness has run
  // idle.
  h.RunUntilIdle();
  EXPECT_EQ(cmd->dialog_kind(), 1);
  FixedOk("10");
  EXPECT_EQ(h.last_prompt(), "円の中心を指示");
  EXPECT_EQ(cmd->request().accept_ctrl, 1);
  h.MoveTo(3, 4);
  // The preview follows the cursor before any click, with the radius from the dialog already
  // applied.
  EXPECT_NEAR(Get(cmd->preview(), circle::x), 3, 1e-9);
  EXPECT_NEAR(Get(cmd->preview(), circle::r), 10, 1e-9);
  const int steps = h.undo_steps();
  h.ClickAt(20, 30);
  ExpectCircle(20, 30, 10);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The values chosen are stored in the profile, so the next start can offer them again.
  EXPECT_EQ(h.profile().GetInt("Circle", "Type", -1), 0);
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("Circle", "Radius", -1), 10);
  // The right button brings the fixed-radius dialog back.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Fixed(), nullptr);
}

TEST_F(CircleTest, FixedRadiusPlacesTheCircleByItsOriginCode) {
  // The origin code counts a 3 by 3 grid from the lower left, row by row, and names the spot of
  // the circle that lands on the click. Code 0 puts the centre at (+10, +10), 4 on the click, 7
  // (top middle) at (0, -10) and 8 at (-10, -10). In the last case the unit ratio of 100 scales
  // both radius and offset: 10 becomes 1000 and 5 becomes 500.
  const struct {
    int origin;
    double ratio;
    int x_on;
    double x_offset;
    double cx, cy, r;
  } cases[] = {
      {0, 1, 0, 0, 10, 10, 10},  {4, 1, 0, 0, 0, 0, 10},      {8, 1, 0, 0, -10, -10, 10},
      {7, 1, 0, 0, 0, -10, 10},  {4, 100, 1, 5, 500, 0, 1000},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    hh.doc().page_settings().unit_ratio = c.ratio;
    hh.profile().WriteInt("Circle", "Origin", c.origin);
    hh.profile().WriteInt("Circle", "XCheck", c.x_on);
    hh.app().WriteProfileDouble("Circle", "XOffset", c.x_offset);
    ASSERT_TRUE(hh.StartMenu(kFixed));
    auto* d = dynamic_cast<CCircleDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    // The dialog numbers its cells differently from the stored code, so the two are compared
    // through OriginCellOfCode.
    EXPECT_EQ(d->origin().code(), OriginCellOfCode(c.origin));
    d->UserSetText(CCircleDlg::kRadius, "10");
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.ClickAt(0, 0);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u) << c.origin;
    EXPECT_NEAR(Get(live[0], circle::x), c.cx, 1e-9) << c.origin;
    EXPECT_NEAR(Get(live[0], circle::y), c.cy, 1e-9) << c.origin;
    EXPECT_NEAR(Get(live[0], circle::r), c.r, 1e-9) << c.origin;
  }
}

TEST_F(CircleTest, CtrlClicksTurnTheOffsetAndAddNothing) {
  h.app().settings.CtrlRAngle = 90;
  // Code 5 is the right middle, so the centre starts 10 to the left of the click, at (-10, 0).
  h.profile().WriteInt("Circle", "Origin", 5);
  CCircle* cmd = Start(kFixed);
  FixedOk("10");
  // Ctrl with the left button turns by the set 90 degrees and adds no record. The centre's shift
  // of (-10, 0) becomes (0, -10).
  h.ClickAt(0, 0, 1, kCtrl);
  EXPECT_EQ(h.records(), 0);
  EXPECT_DOUBLE_EQ(cmd->rotation(), 90);
  h.ClickAt(0, 0);
  ExpectCircle(0, -10, 10);  // the entered point is the top
  // Ctrl with the right button turns back by the same angle, so the next circle has its centre on
  // the left again.
  h.ClickAt(0, 0, 2, kCtrl);
  EXPECT_DOUBLE_EQ(cmd->rotation(), 0);
  EXPECT_EQ(Fixed(), nullptr);  // Ctrl with the right button opens no dialog
  h.ClickAt(0, 0);
  ExpectCircle(-10, 0, 10);
}

TEST_F(CircleTest, ByPointAndThreePoints) {
  CCircle* cmd = Start(kByPoint);
  h.ClickAt(1, 1);
  // A point equal to the centre would give radius 0. The message appears and the command stays at
  // step 1, keeping the centre.
  h.ClickAt(1, 1);
  EXPECT_EQ(h.last_message(), "中心と円周上の点が同じです");
  EXPECT_EQ(cmd->step(), 1);
  h.MoveTo(4, 5);
  // From (1, 1) to (4, 5) is 3 across and 4 up, so the radius is 5.
  EXPECT_NEAR(Get(cmd->preview(), circle::r), 5, 1e-9);
  h.ClickAt(4, 5);
  ExpectCircle(1, 1, 5);
  // With no point entered the right button ends this kind of circle, as it has no dialog to go
  // back to.
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());

  cmd = Start(kThreePoints);
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "１点目と２点目の点が同じです");
  h.ClickAt(10, 0);
  // (20, 0) lies on the line through the first two points, so no circle exists. The preview shows
  // that as radius 0, and the click is refused while step 2 is kept.
  h.MoveTo(20, 0);
  EXPECT_EQ(Get(cmd->preview(), circle::r), 0);
  h.ClickAt(20, 0);
  EXPECT_EQ(h.last_message(), "３点目で円が決まりません");
  EXPECT_EQ(cmd->step(), 2);
  // The first two points were kept through the refusals. With (5, 5) they fix the centre (5, 0)
  // and radius 5.
  h.ClickAt(5, 5);
  ExpectCircle(5, 0, 5);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  // With Ctrl the clicked position does not matter: (7, 9) is not on the resulting circle.
  h.ClickAt(7, 9, 1, kCtrl);  // the first two points are a diameter
  ExpectCircle(5, 0, 5);
  // The right button steps back: third -> second -> first -> end.
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.last_prompt(), "２点目を指示");
  h.ClickAt(0, 0, 2);
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());
}

// With the drafter turned the origin and the offsets lie along its axes:
// the lower-left origin and an X offset, turned by 90 degrees, put the
// centre up and to the left of the clicked point instead of up and right.
TEST_F(CircleTest, FixedRadiusOriginAndOffsetTurnWithTheDrafter) {
  // The lower-left origin shifts the centre by (10, 10) and the offset adds 5 in x, giving (15,
  // 10). Turned by 90 degrees, (x, y) becomes (-y, x), which is (-10, 15).
  const struct {
    double drafter;
    double cx, cy;
  } cases[] = {{0, 100.5 + 15, 200.25 + 10}, {90, 100.5 - 10, 200.25 + 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drafter);
    DrawHarness hh;
    hh.view().drafter = c.drafter != 0;
    hh.view().drafter_angle = c.drafter;
    hh.profile().WriteInt("Circle", "Origin", 0);
    hh.profile().WriteInt("Circle", "XCheck", 1);
    hh.app().WriteProfileDouble("Circle", "XOffset", 5);
    ASSERT_TRUE(hh.StartMenu(kFixed));
    auto* d = dynamic_cast<CCircleDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    d->UserSetText(CCircleDlg::kRadius, "10");
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.view().snap_answers = {{100.5, 200.25, 0}};  // the exact point clicked
    hh.ClickAt(100.5, 200.25);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(Get(live[0], circle::x), c.cx, 1e-9);
    EXPECT_NEAR(Get(live[0], circle::y), c.cy, 1e-9);
    EXPECT_NEAR(Get(live[0], circle::r), 10, 1e-9);
  }
}

TEST_F(CircleTest, TwoPointsAndRadius) {
  // Half the distance may not exceed the radius of 10. 20.0000005 is over by a hair and is
  // accepted as a diameter, with the centre on the line, while 20.1 is refused. At 12 the centre
  // lies sqrt(100 - 36) = 8 from the line, on either side.
  const struct {
    double distance;
    bool added;
  } cases[] = {{20.0000005, true}, {20.1, false}, {12, true}};
  for (const auto& c : cases) {
    DrawHarness hh;
    hh.profile().WriteInt("Circle", "Origin", 4);
    ASSERT_TRUE(hh.StartMenu(kTwoPoints));
    auto* d = dynamic_cast<CCircleDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Checked(CCircleDlg::kThroughTwoPoints));
    d->UserSetText(CCircleDlg::kRadius, "10");
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.view().snap_answers = {{0, 0, 0}, {c.distance, 0, 0}};  // exact points
    hh.ClickAt(0, 0);
    hh.ClickAt(c.distance, 0);
    if (!c.added) {
      // The refusal is a message without a beep, and the command starts again at the first point
      // instead of reopening the dialog.
      EXPECT_EQ(hh.last_message(), "半径が小さすぎます。");
      EXPECT_EQ(hh.beeps(), 0);
      EXPECT_EQ(hh.last_prompt(), "１点目を指示");
      continue;
    }
    EXPECT_EQ(hh.last_prompt(), "方向を指示");
    // No move before the click: the centre is chosen by the click.
    hh.ClickAt(c.distance / 2, -5);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_NEAR(Get(live[0], circle::x), c.distance / 2, 1e-6);
    const double y = c.distance == 12 ? -8 : 0;
    EXPECT_NEAR(Get(live[0], circle::y), y, 1e-3);
    EXPECT_NEAR(Get(live[0], circle::r), 10, 1e-9);
  }
}

TEST_F(CircleTest, ThreeLinesTriangleParallelsAndDegenerateCases) {
  // A right triangle with sides 30, 40 and 50, whose incircle has radius (30 + 40 - 50) / 2 = 10
  // and centre (10, 10).
  AddLine(0, 0, 40, 0, 20, 0);
  AddLine(40, 0, 0, 30, 20, 15);
  AddLine(0, 30, 0, 0, 0, 15);
  CCircle* cmd = Start(kThreeLines);
  EXPECT_EQ(h.last_prompt(), "接線の1本目を指示");
  EXPECT_EQ(cmd->request().point_input, 0);
  h.ClickAt(20, 0);
  h.ClickAt(20, 0);  // the same line again is ignored
  EXPECT_EQ(h.last_prompt(), "接線の2本目を指示");
  h.ClickAt(20, 15);
  // After two lines the request carries both of them as its shape while the third is awaited.
  EXPECT_EQ(cmd->request().shape, command::kShapeTwoLines2D);
  h.ClickAt(0, 15);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  h.MoveTo(12, 9);
  EXPECT_NEAR(Get(cmd->preview(), circle::r), 10, 1e-9);
  // The click chooses: near the incircle.
  h.ClickAt(11, 11);
  ExpectCircle(10, 10, 10);

  // Two parallels 10 apart and a crossing line: radius 5.
  DrawHarness hh;
  const int a = hh.doc().AddLine(-50, 0, 50, 0, 0, 0);
  const int b = hh.doc().AddLine(-50, 10, 50, 10, 0, 0);
  const int c = hh.doc().AddLine(0, -50, 0, 50, 0, 0);
  auto pick = [&](double x, double y, int index) {
    hh.ScriptPick(x, y, index);
  };
  pick(30, 0, a);
  pick(30, 10, b);
  pick(0, 30, c);
  ASSERT_TRUE(hh.StartMenu(kThreeLines));
  hh.ClickAt(30, 0);
  hh.ClickAt(30, 10);
  hh.ClickAt(0, 30);
  // The circles between the parallels have centres (5, 5) and (-5, 5). The click at (-4, 4) is
  // nearer the second.
  hh.ClickAt(-4, 4);
  const auto live = hh.Live();
  // The three lines plus one circle, which is why the circle is read at index 3.
  ASSERT_EQ(live.size(), 4u);
  EXPECT_NEAR(Get(live[3], circle::r), 5, 1e-9);
  EXPECT_NEAR(Get(live[3], circle::x), -5, 1e-9);
  EXPECT_NEAR(Get(live[3], circle::y), 5, 1e-9);
}

TEST_F(CircleTest, ThreeLinesThroughOnePointAskForTheThirdAgain) {
  // The first three lines meet at (0, 0), so no circle with a radius above 0 touches them. The
  // fourth is a usable third line.
  AddLine(-10, 0, 10, 0, 5, 0);
  AddLine(0, -10, 0, 10, 0, 5);
  AddLine(-10, -10, 10, 10, 5, 5);
  AddLine(0, 20, 20, 20, 10, 20);
  CCircle* cmd = Start(kThreeLines);
  h.ClickAt(5, 0);
  h.ClickAt(0, 5);
  h.ClickAt(5, 5);
  EXPECT_EQ(h.beeps(), 1);
  // Only the third line is given up. The first two stay picked, so one more pick completes the
  // set.
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), "接線の3本目を指示");
  h.ClickAt(10, 20);
  EXPECT_EQ(cmd->step(), 3);
  // The circles between y = 0 and y = 20 have centres (10, 10) and (-10, 10), equally far from
  // this click. The checks below therefore hold for either.
  h.ClickAt(0, 0);
  const PrimitiveRecord* last = Last();
  ASSERT_NE(last, nullptr);
  EXPECT_TRUE(std::isfinite(Get(last, circle::x)));
  EXPECT_TRUE(std::isfinite(Get(last, circle::r)));
}

TEST_F(CircleTest, ThreeParallelLinesAskForTheSecondAgain) {
  AddLine(0, 0, 10, 0, 5, 0);
  AddLine(0, 5, 10, 5, 5, 5);
  AddLine(0, 9, 10, 9, 5, 9);
  CCircle* cmd = Start(kThreeLines);
  h.ClickAt(5, 0);
  h.ClickAt(5, 5);
  h.ClickAt(5, 9);
  // Unlike lines through one point, parallels send the command back to the second line, because no
  // third line parallel to them could help. The first line is kept.
  EXPECT_EQ(h.last_message(), "3線分が平行です。");
  EXPECT_EQ(cmd->step(), 1);
}

TEST_F(CircleTest, APolylineStandsForItsPickedSegment) {
  // A polyline whose second segment is the line y = 10.
  geometry::PrimitiveRecord r[3] = {};
  h.doc().GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_nrec(3);
  h.doc().MakeLine(&r[1], 0, 0, 0, 10, 0, 0);
  r[1].set_flag(geometry::kFlagMember);
  // This segment ends at x = 40, short of the line x = 50 added below. The tangent circle still
  // comes out, since the picked segments count as endless lines.
  h.doc().MakeLine(&r[2], 0, 10, 40, 10, 0, 0);
  r[2].set_flag(geometry::kFlagMember);
  const int poly = h.doc().AddPrimitive(3, r);
  h.ScriptPick(20, 10, poly);
  // The view finds the second member (record offset 2) under the click.
  h.view().picks_script.segments[command::testing::FakePicks::At({20, 10})] = 2;
  AddLine(-50, 0, 50, 0, 30, 0);
  AddLine(50, -50, 50, 50, 50, 30);
  Start(kThreeLines);
  h.ClickAt(20, 10);
  h.ClickAt(30, 0);
  h.ClickAt(50, 30);
  // Between y = 0 and y = 10 the radius is 5, and next to x = 50 the centre is at 45 or 55. The
  // click at x = 46 takes 45.
  h.ClickAt(46, 4);
  ExpectCircle(45, 5, 5);
}

TEST_F(CircleTest, TwoFiguresAndRadius) {
  AddLine(-20, 0, 20, 0, 10, 0);
  AddLine(0, -20, 0, 20, 0, 10);
  CCircle* cmd = Start(kTwoFigures);
  FixedOk("1");
  EXPECT_EQ(h.last_prompt(), "1つめの図形を指示");
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "2つめの図形を指示");
  // The first pick becomes the anchor of the request for the second figure.
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 10);
  h.ClickAt(0, 10);
  EXPECT_EQ(h.last_prompt(), "方向を指示");
  // Circles of radius 1 touching both axes have centres at (±1, ±1). The click lies in the upper
  // left quarter, so (-1, 1) is chosen.
  h.ClickAt(-3, 2);
  ExpectCircle(-1, 1, 1);
}

// No circle of the radius fits: the message and the fixed-radius dialog.
TEST_F(CircleTest, TwoCirclesWithoutATangentCircleReturnToTheFixedRadiusDialog) {
  // In the first case the gap from x = 5 to x = 25 is 20 wide, and a circle of diameter 4 cannot
  // touch both sides. In the second the small circle lies inside the large one. The gap is widest
  // from x = -30 to x = -5, which is 25, and a diameter of 40 does not fit in it.
  const struct {
    double x1, r1, pick1, x2, r2, pick2;
    const char* radius;
    const char* message;
  } cases[] = {
      {0, 5, 5, 30, 5, 25, "2", "半径が小さすぎます。"},
      {5, 10, 15, 0, 30, 30, "20", "半径が大きすぎます。"},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    for (const auto [x, r, pick] : {std::array<double, 3>{c.x1, c.r1, c.pick1},
                                    std::array<double, 3>{c.x2, c.r2, c.pick2}}) {
      const int index = hh.doc().AddCircle(x, 0, r, 0, 0);
      // The pick point lies on the circle's right edge, and the clicks below repeat it exactly.
      hh.ScriptPick(pick, 0, index);
    }
    ASSERT_TRUE(hh.StartMenu(kTwoFigures));
    auto* d = dynamic_cast<CCircleDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    d->UserSetText(CCircleDlg::kRadius, c.radius);
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.ClickAt(c.pick1, 0);
    hh.ClickAt(c.pick2, 0);
    EXPECT_EQ(hh.last_message(), c.message);
    EXPECT_NE(dynamic_cast<CCircleDlg*>(hh.app().CurrentOptionDialog()), nullptr);
  }
}

TEST_F(CircleTest, FailedAddBeepsOrEndsByType) {
  // Types 0, 1, 2 and 4 beep and go on.
  h.LimitStore(0);
  Start(kByPoint);
  h.ClickAt(0, 0);
  h.ClickAt(5, 0);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_TRUE(h.Running());
  EXPECT_TRUE(h.user().messages.empty());

  // Type 5 ends the command.
  DrawHarness hh;
  // The limit is set before the lines are added, and they use up two of the three records. The
  // circle does not fit in the one that is left.
  hh.LimitStore(3);  // the two lines and one record more
  const int a = hh.doc().AddLine(-20, 0, 20, 0, 0, 0);
  const int b = hh.doc().AddLine(0, -20, 0, 20, 0, 0);
  hh.ScriptPick(10, 0, a);
  hh.ScriptPick(0, 10, b);
  ASSERT_TRUE(hh.StartMenu(kTwoFigures));
  auto* d = dynamic_cast<CCircleDlg*>(hh.app().CurrentOptionDialog());
  ASSERT_NE(d, nullptr);
  d->UserSetText(CCircleDlg::kRadius, "1");
  d->PressButton(1);
  hh.RunUntilIdle();
  hh.ClickAt(10, 0);
  hh.ClickAt(0, 10);
  hh.ClickAt(2, 2);
  EXPECT_FALSE(hh.Running());
  // The two lines are still there and no partial circle remains.
  EXPECT_EQ(hh.Live().size(), 2u);
}

TEST_F(CircleTest, FillColourSettingGivesNewCirclesTheCurrentFill) {
  h.profile().WriteInt("Circle", "bFillColor", 1);
  // The current fill is set before the command runs. With the profile switch on, both the colour
  // number and the RGB value must reach the new circle.
  h.doc().current_attributes().fillcolor = 253;
  h.doc().current_attributes().fillrgb = 0x123456;
  Start(kByPoint);
  h.ClickAt(0, 0);
  h.ClickAt(3, 4);
  const PrimitiveRecord* c = Last();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Get(c, circle::fillcolor), 253);
  EXPECT_EQ(Get(c, circle::fillrgb), 0x123456u);
}

TEST_F(CircleTest, MeasuringTheXOffsetTicksItsSwitch) {
  CCircle* cmd = Start(kFixed);
  ASSERT_NE(cmd, nullptr);
  // The button leaves the dialog to measure between two clicked points, and the prompt for the
  // second point is replaced for that time.
  Fixed()->PressButton(CCircleDlg::kXPick);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().reference_prompt(1), "参照する二点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(0, 7);
  CCircleDlg* d = Fixed();
  ASSERT_NE(d, nullptr);
  // The two points share x = 0 yet the result is 7, so the distance between them is taken and not
  // the difference in x.
  EXPECT_EQ(d->Text(CCircleDlg::kXOffset), "7");
  EXPECT_TRUE(d->Checked(CCircleDlg::kXCheck));
  // The prompt must not keep the measuring text, or later reference picks would show it.
  EXPECT_EQ(h.app().reference_prompt(1), "参照する図形を指示");
}

TEST(CircleCommandMissing, AMissingObjectShowsTheCommandError) {
  // The plain CommandHarness is used here because DrawHarness would have the command objects in
  // place. Starting must then fail with a message instead of using a missing object.
  command::testing::CommandHarness h;  // no command objects created
  EXPECT_FALSE(h.Start(kCircle));
  EXPECT_EQ(h.last_message(), "CIRCLE Command Error !!");
}

}  // namespace
}  // namespace commands::draw::testing
