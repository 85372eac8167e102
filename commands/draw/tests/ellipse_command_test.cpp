/*
 * Checks ellipse drawing at two levels. The geometry tests call static functions of CEllipse with
 * tables of worked numbers and need no drawing. The command tests start a mode by its menu id on a
 * DrawHarness, feed it clicks, cursor moves and dialog buttons, then read back messages, the
 * command's state, the preview and the stored records. Order matters there: profile values and
 * settings are written before the start, because the start is expected to act on them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "commands/draw/circle_dialogs.h"
#include "commands/draw/ellipse_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace ellipse = geometry::fields::ellipse;
using command::Point2d;
using geometry::PrimitiveRecord;

constexpr int kEllipse = 33287, kFixed = 33289, kThreePoints = 33290, kCentre = 33291,
              kArc = 33288, kArcThreePoints = 33293;

// Origins count cells from the bottom left, three to a row: 0 is bottom left, 4 the centre, 5
// right middle, 8 top right. The offset leads from the picked point to the centre, so origin 0
// with radii 10 and 5 gives (10, 5). Rotation and drafter angle both turn that vector: 90 degrees
// from either makes it (-5, 10).
TEST(EllipseGeometryTest, BaseOffsetByOriginRotationAndDrafter) {
  const struct {
    int origin;
    double angle, drafter;
    Point2d offset;
  } cases[] = {
      {0, 0, 0, {10, 5}},  {0, 90, 0, {-5, 10}}, {4, 0, 0, {0, 0}},
      {8, 0, 0, {-10, -5}}, {5, 0, 0, {-10, 0}}, {0, 0, 90, {-5, 10}},
  };
  for (const auto& c : cases) {
    EllipsePlacement p;
    p.x_radius = 10;
    p.y_radius = 5;
    p.origin = c.origin;
    const Point2d o = CEllipse::CalcBaseOffset(p, c.angle, 1, c.drafter);
    EXPECT_NEAR(o.x, c.offset.x, 1e-9) << c.origin << " " << c.angle;
    EXPECT_NEAR(o.y, c.offset.y, 1e-9) << c.origin << " " << c.angle;
  }
  // The expected 200 is the offset 2 times the scale 100; the radius of 1 adds nothing in x at the
  // default origin.
  EllipsePlacement p;
  p.x_radius = 1;
  p.y_radius = 1;
  p.x_on = 1;
  p.x_offset = 2;
  const Point2d o = CEllipse::CalcBaseOffset(p, 0, 100, 0);
  EXPECT_NEAR(o.x, 200, 1e-9);
}

TEST(EllipseGeometryTest, ThirdPointRadius) {
  const struct {
    double x3, y3;
    bool ok;
    double b;
    double x2 = 10, y2 = 0;  // the major axis from the origin
  } cases[] = {{0, 3, false, 0}, {5, 3, true, 3}, {5, -3, true, 3}, {12, 0, false, 0},
               {8, 4, true, 5},
               // A turned major axis (0, 0)-(6, 8): the point lies 3 along
               // it from the centre (3, 4) and 2.4 across it.
               {2.88, 7.84, true, 3, 6, 8},
               {3 + 1.8 + 1.92, 4 + 2.4 - 1.44, true, 3, 6, 8}};
  for (const auto& c : cases) {
    double b = -1;
    EXPECT_EQ(CEllipse::CalcThirdPointRadius(0, 0, c.x2, c.y2, c.x3, c.y3, &b), c.ok) << c.x3;
    if (c.ok) EXPECT_NEAR(b, c.b, 1e-9) << c.x3;
  }
}

// The point is turned back by the rotation, then each coordinate is divided by its radius before
// the angle is taken. With radii 10 and 5, (5, 5) becomes (0.5, 1), which gives 63.43 degrees and
// not 45. The point need not lie on the ellipse, as (-1, 0) shows.
TEST(EllipseGeometryTest, ArcAngleIsEccentric) {
  const struct {
    double a, b, rotation;
    Point2d point;
    double angle;
  } cases[] = {
      {10, 5, 0, {10, 0}, 0},   {10, 5, 0, {0, 5}, 90},       {10, 5, 0, {-1, 0}, 180},
      {10, 10, 0, {1, 1}, 45},  {10, 5, 90, {0, 10}, 0},      {10, 5, 0, {5, 5}, 63.434948822922},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(CEllipse::CalcArcAngle({0, 0}, c.a, c.b, c.rotation, c.point), c.angle, 1e-6);
  }
}

TEST(EllipseGeometryTest, ArcEndFollowsTheWayTheCursorTurned) {
  // On a circle (a = b) the eccentric angle is the direction.
  auto at = [](double degrees) {
    return Point2d{std::cos(degrees * M_PI / 180), std::sin(degrees * M_PI / 180)};
  };
  ArcEndTracking t;
  // Tracking begins at the start angle of 30, before the cursor has turned either way.
  t.last_end = 30;
  double s = 0, e = 0;
  const struct {
    double cursor;
    double start, end;
    int reversed;
  } moves[] = {
      {60, 30, 60, 0},    // counter-clockwise from the start
      {20, 20, 30, 1},    // crossed the start backwards: reversed
      {300, 300, 30, 1},  // stays reversed
      {40, 30, 40, 0},    // crossed forwards again: restored
      {150, 30, 150, 0},
      {250, 30, 250, 0},
      {20, 30, 20, 0},    // all the way round counter-clockwise
  };
  // One tracking state runs through all the moves, so the rows depend on their order: the cursor
  // at 20 gives a reversed arc in the second row but a nearly full one in the last.
  for (const auto& m : moves) {
    CEllipse::CalcArcEnd({0, 0}, 1, 1, 0, 30, at(m.cursor), &t, &s, &e);
    EXPECT_NEAR(s, m.start, 1e-9) << m.cursor;
    EXPECT_NEAR(e, m.end, 1e-9) << m.cursor;
    EXPECT_EQ(t.reversed, m.reversed) << m.cursor;
  }
}

class EllipseTest : public ::testing::Test {
 protected:
  CEllipse* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<CEllipse*>(h.app().current_command());
  }
  // Null when no option dialog is open or another kind is, which lets a test use it to check that
  // the dialog has closed.
  CEllipseFixedDlg* Fixed() {
    return dynamic_cast<CEllipseFixedDlg*>(h.app().CurrentOptionDialog());
  }
  const PrimitiveRecord* Last() {
    const auto live = h.Live();
    return live.empty() ? nullptr : live.back();
  }
  DrawHarness h;
};

TEST_F(EllipseTest, ThreePointsRefusesAPointAboveTheAxisEnd) {
  CEllipse* cmd = Start(kThreePoints);
  ASSERT_NE(cmd, nullptr);
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "１点目と２点目が同じです。");
  h.ClickAt(10, 0);
  h.MoveTo(5, 2);
  EXPECT_NEAR(Get(cmd->preview(), ellipse::yr), 2, 1e-9);
  // This point is level with the end of the major axis, so no b fits. The step stays at 2 and the
  // first two points are kept, so one more click completes the ellipse.
  h.ClickAt(0, 3);
  EXPECT_EQ(h.last_message(), "３点目で楕円が決まりません。");
  EXPECT_EQ(cmd->state(), 2);
  EXPECT_EQ(h.records(), 0);
  h.ClickAt(5, 3);
  const PrimitiveRecord* e = Last();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->type(), geometry::OBJ_ELLIPSE);
  EXPECT_NEAR(Get(e, ellipse::x), 5, 1e-9);
  EXPECT_NEAR(Get(e, ellipse::xr), 5, 1e-9);
  EXPECT_NEAR(Get(e, ellipse::yr), 3, 1e-9);
}

TEST_F(EllipseTest, CentreAndTwoPoints) {
  CEllipse* cmd = Start(kCentre);
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "中心と通過点が同じです。");
  h.ClickAt(0, 10);
  EXPECT_NEAR(cmd->rotation(), 90, 1e-9);
  h.ClickAt(0, 10);
  EXPECT_EQ(h.last_message(), "中心または半径位置と通過点が同じです。");
  h.ClickAt(3, 4);  // not across the axis: b is the distance
  const PrimitiveRecord* e = Last();
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(Get(e, ellipse::xr), 10, 1e-9);
  // The distance from the centre to (3, 4) is 5; measured across the upright axis it would be 3.
  EXPECT_NEAR(Get(e, ellipse::yr), 5, 1e-9);
  // The right button steps back and ends at the first point.
  h.ClickAt(1, 1);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->state(), 0);
  h.ClickAt(0, 0, 2);
  EXPECT_FALSE(h.Running());
}

TEST_F(EllipseTest, FixedRadiusPlacesByOriginAndRotation) {
  for (double rotate : {0.0, 90.0}) {
    // A fresh harness for each angle keeps the first ellipse out of the count of live records.
    DrawHarness hh;
    hh.profile().WriteInt("Ellipse", "Origin", 0);
    hh.app().WriteProfileDouble("Ellipse", "Rotate", rotate);
    ASSERT_TRUE(hh.StartMenu(kFixed));
    auto* d = dynamic_cast<CEllipseFixedDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    d->UserSetText(CEllipseFixedDlg::kXRadius, "10");
    d->UserSetText(CEllipseFixedDlg::kYRadius, "5");
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.ClickAt(0, 0);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u);
    // Origin 0 puts the centre at (10, 5) from the click; turned by 90 degrees that is (-5, 10).
    EXPECT_NEAR(Get(live[0], ellipse::x), rotate == 0 ? 10 : -5, 1e-9);
    EXPECT_NEAR(Get(live[0], ellipse::y), rotate == 0 ? 5 : 10, 1e-9);
    EXPECT_NEAR(Get(live[0], ellipse::rotate), rotate, 1e-9);
  }
}

TEST_F(EllipseTest, FixedDialogChecksRadiiUnlessAPickCloses) {
  // The profile and the dialog number the cells differently: stored 5 shows as code 6, and
  // choosing 8 is stored as 6.
  h.profile().WriteInt("Ellipse", "Origin", 5);
  Start(kFixed);
  CEllipseFixedDlg* d = Fixed();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->origin().code(), 6);  // right middle cell
  d->origin().Choose(8);             // top left
  d->PressButton(1);
  EXPECT_EQ(h.last_message(), "半径は0より大きな値にしてください。");
  EXPECT_EQ(d->focus_request(), CEllipseFixedDlg::kXRadius);
  EXPECT_EQ(Fixed(), d);
  // Leaving for a pick skips the radius check that has just refused OK, yet still stores the
  // chosen origin.
  d->PressButton(CEllipseFixedDlg::kXRadiusPick);
  h.RunUntilIdle();
  EXPECT_EQ(Fixed(), nullptr);
  EXPECT_EQ(h.profile().GetInt("Ellipse", "Origin", -1), 6);
}

TEST_F(EllipseTest, NoDialogFixedStartWithZeroRadiusEnds) {
  h.app().settings.bExecCommand = 1;
  h.app().settings.bNoDialogExec = 1;
  // This must match the button set below, or the start would not count as one without a dialog.
  h.app().settings.nNoDialogExecButton = 2;
  // The menu item's start with the tool bar's no-dialog button held.
  h.app().set_tool_bar_button(2);
  h.StartMenu(kFixed);
  h.app().set_tool_bar_button(0);
  EXPECT_EQ(h.last_message(), "半径は0より大きな値にしてください。");
  EXPECT_FALSE(h.Running());
}

TEST_F(EllipseTest, ArcModesCaptionAndArcDrawing) {
  Start(kArc);
  auto* chooser = dynamic_cast<CEllipseTypeDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->caption(), "楕円弧");
  h.DialogCancel();

  CEllipse* cmd = Start(kArcThreePoints);
  h.ClickAt(-10, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, 5);
  // Three points settle the ellipse but add no record in arc mode; two more clicks give the start
  // and end angles.
  EXPECT_EQ(cmd->state(), 4);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_EARC);
  h.ClickAt(10, 0);
  EXPECT_EQ(cmd->state(), 5);
  h.MoveTo(0, 5);
  h.ClickAt(0, 5);
  const PrimitiveRecord* e = Last();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->type(), geometry::OBJ_EARC);
  EXPECT_NEAR(Get(e, ellipse::sdeg), 0, 1e-9);
  EXPECT_NEAR(Get(e, ellipse::edeg), 90, 1e-9);
}

}  // namespace
}  // namespace commands::draw::testing
