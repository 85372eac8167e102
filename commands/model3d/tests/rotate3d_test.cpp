// ROTATE3D: the direction angles and measured turns, and the command
// through the harness (typed turns about each kind of axis, reference
// points with the turning preview, reference lines with the angle choice,
// keep or move, groups, refusals) and its dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "commands/model3d/model3d_commands.h"
#include "commands/model3d/rotate3d_command.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"

namespace commands::model3d {
namespace {

using command::testing::FakePicks;
using geometry::PrimitiveRecord;
namespace line3d = geometry::fields::line3d;

constexpr int kRotate3D = 33148;
constexpr double kDeg = M_PI / 180;

Point3d Start(const PrimitiveRecord* r) {
  return {Get(r, line3d::x1), Get(r, line3d::y1), Get(r, line3d::z1)};
}
Point3d End(const PrimitiveRecord* r) {
  return {Get(r, line3d::x2), Get(r, line3d::y2), Get(r, line3d::z2)};
}
// The tolerance is absolute, since turned coordinates pass through sines and cosines. The checks
// are non-fatal, so one wrong axis still lets the other two report.
void ExpectPoint(Point3d got, Point3d want, const char* what = "") {
  EXPECT_NEAR(got.x, want.x, 1e-9) << what;
  EXPECT_NEAR(got.y, want.y, 1e-9) << what;
  EXPECT_NEAR(got.z, want.z, 1e-9) << what;
}

// About Z the angle counts from +X towards +Y, about X from +Y towards +Z, about Y from +Z towards
// +X. Results do not go negative: -Y seen about Z is 270, not -90.
TEST(RotateDirectionAngle3D, AnglesSeenDownEachAxis) {
  const struct {
    int axis;
    Point3d q, axis_dir;
    double angle;
  } cases[] = {
      {kRotateZ, {1, 0, 0}, {}, 0},        {kRotateZ, {0, 1, 0}, {}, 90},
      {kRotateZ, {0, -1, 0}, {}, 270},     {kRotateX, {0, 1, 0}, {}, 0},
      {kRotateX, {0, 0, 1}, {}, 90},       {kRotateY, {0, 0, 1}, {}, 0},
      {kRotateY, {1, 0, 0}, {}, 90},       {kRotateFree, {0, 1, 0}, {0, 0, 1}, 90},
      // Along X the frame leaves out the turn about X: Z shows as -X.
      {kRotateFree, {0, 0, 1}, {1, 0, 0}, 180},
      {kRotateFree, {0, 1, 0}, {1, 0, 0}, 90},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(RotateDirectionAngle(c.axis, {0, 0, 0}, c.q, c.axis_dir, nullptr), c.angle, 1e-9)
        << c.axis << " " << c.q.x << c.q.y << c.q.z;
  }
  // In a frame the axis lies on +Z and lengths stay.
  const Point3d d{1, 2, 3};
  // The direction is put into its own frame, so x and y must vanish and z must be its length,
  // sqrt(1 + 4 + 9).
  const Point3d on = IntoAxisFrame(d, d);
  ExpectPoint(on, {0, 0, std::sqrt(14.0)});
}

// The arguments are the centre, the point turned from and the point turned to; false means they
// span no plane. The view decides whether the turn is read with its sense or as the plain angle
// between the directions.
TEST(MeasuredTurn3DTest, PlanTurnsCounterClockwiseAndSpaceGivesTheAngleBetween) {
  command::testing::FakeView plan(nullptr), axo(nullptr);
  axo.projection = 6;
  double angle = 0;
  // 90 degrees clockwise: 270 in a plan, 90 in an axonometric view.
  ASSERT_TRUE(MeasuredTurn3D({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, &plan, &angle));
  EXPECT_NEAR(angle, 270, 1e-9);
  ASSERT_TRUE(MeasuredTurn3D({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, &axo, &angle));
  EXPECT_NEAR(angle, 90, 1e-9);
  // Points in a plane across X (normal along X) are measured too.
  ASSERT_TRUE(MeasuredTurn3D({0, 0, 0}, {0, 1, 0}, {0, std::cos(60 * kDeg), std::sin(60 * kDeg)},
                             &axo, &angle));
  EXPECT_NEAR(angle, 60, 1e-9);
  // Three points in a line give no plane.
  EXPECT_FALSE(MeasuredTurn3D({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, &axo, &angle));
}

// ----- The command through the harness.
class Rotate3DTest : public ::testing::Test {
 protected:
  // Registration comes before CreateCommands so that ROTATE3D can be started by its menu number.
  // The rows of a loop inside a test share this setup, profile and view included.
  Rotate3DTest() {
    RegisterModel3dCommands();
    h.app().CreateCommands();
    h.app().settings.nUse3d = 2;
  }
  CRotate3D* Command() { return dynamic_cast<CRotate3D*>(h.app().current_command()); }
  // Returns the record's index. CountSelected has to follow the flag, so that the drawing's count
  // of selected figures includes the new line before the command starts.
  int SelectedLine(Point3d a, Point3d b, int group = 0) {
    const int i = h.doc().Add3DLine(a.x, a.y, a.z, b.x, b.y, b.z);
    h.doc().RecordAt(i)->set_group(static_cast<std::uint16_t>(group));
    h.doc().SetPrimitiveFlags(i, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    return i;
  }
  // The pointers lead into the drawing's own records, so collect them again after each edit or
  // undo instead of keeping an older list.
  std::vector<const PrimitiveRecord*> Lines3D() {
    std::vector<const PrimitiveRecord*> v;
    for (const PrimitiveRecord* r : h.Live())
      if (r->type() == geometry::OBJ_3DLINE) v.push_back(r);
    return v;
  }
  // The click carries x and y alone, so the full point, with its z, has to be queued as the view's
  // snap answer first.
  void ClickAt3D(Point3d p) {
    h.view().snap_answers.push_back(p);
    h.ClickAt(p.x, p.y);
  }
  // The dialog takes its start values from the profile, so this has to run before StartMenu.
  // std::to_string writes six decimals: 90 is stored as 90.000000.
  void Typed(int axis, double angle) {
    h.profile().WriteInt("Rotate3D", "nRotateAxis", axis);
    h.profile().WriteInt("Rotate3D", "Rotation", 1);
    h.profile().WriteString("Rotate3D", "RotationAngle", std::to_string(angle));
  }
  // The scripted answer holds for exactly this point; a click at a point without a script finds
  // nothing.
  void LineAt(double x, double y, int index) {
    h.view().picks_script.nearest[FakePicks::At({x, y})] = {0xFFFFFFFF, {{index, 0}}};
  }
  draw::testing::DrawHarness h;
};

// The reference line is the one shown under the point: the view's pick
// takes its point in the plane the display shows, so on a plan the drafter
// turns the drawing point goes over turned as the display shows it (and
// the line that lies at the unturned point is not taken); a plan whose
// drafter turns only the cursor, and a view of its own, take it as it is.
TEST_F(Rotate3DTest, ReferenceLinePickTakesTheLineShownUnderThePoint) {
  const struct {
    const char* name;
    bool drafter;
    int mode, projection;
    bool turned;  // the pick gets the point as the turned display shows it
  } rows[] = {
      {"plan", false, 0, 0, false},
      {"plan the drafter turns", true, 0, 0, true},
      {"plan whose drafter turns only the cursor", true, 1, 0, false},
      {"axonometric view with the drafter on", true, 0, 6, false},
  };
  const command::Point2d p{1200.5, -300.25};
  // The line runs level through p, which is its middle. Its ends differ in height, 2.5 and 7.75,
  // so swapped ends or a lost elevation would show.
  const int shown_line = h.doc().Add3DLine(1000.5, -300.25, 2.5, 1400.5, -300.25, 7.75);
  // In the turned row this line is scripted at the unturned point, so a pick that left out the
  // turn would return it and fail the checks of the ends.
  const int other_line = h.doc().Add3DLine(0.5, 0.5, 0, 9.5, 0.5, 0);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    command::testing::FakeView& view = h.view();
    view.drafter = row.drafter;
    view.drafter_angle = 30.5;
    view.drafter_mode = row.mode;
    view.projection = row.projection;
    // The rows share the view. An answer left at the turned point by the second row would let a
    // later row pass even if its pick were wrongly turned.
    view.picks_script.nearest.clear();
    const Point3d turned = view.RotateToView({p.x, p.y, 0});
    if (row.turned) {
      LineAt(turned.x, turned.y, shown_line);
      LineAt(p.x, p.y, other_line);
    } else {
      LineAt(p.x, p.y, shown_line);
    }
    ReferenceLine3D line;
    ASSERT_TRUE(PickReferenceLine3D(&view, p, &line));
    ExpectPoint(line.a, {1000.5, -300.25, 2.5}, "start");
    ExpectPoint(line.b, {1400.5, -300.25, 7.75}, "end");
  }
}

TEST_F(Rotate3DTest, TypedTurnsAboutEveryKindOfAxisInOneUndoStep) {
  // About X by 90, y goes to z: (1, 1, 0) becomes (1, 0, 1). About Y by 90, x goes to -z: (2, 1,
  // 0) becomes (0, 1, -2). In the row about (1, 0) the centre's height of 5 must make no
  // difference: (2, 1) lies 1 right and 1 up of it and ends 1 left and 1 down, at (0, -1).
  const struct {
    const char* what;
    int axis;
    double angle;
    std::vector<Point3d> clicks;  // the centre, or the two axis points
    Point3d a, b;                 // the line (1, 1, 0)-(2, 1, 0) after the turn
  } cases[] = {
      {"X", kRotateX, 90, {{0, 0, 0}}, {1, 0, 1}, {2, 0, 1}},
      {"Y", kRotateY, 90, {{0, 0, 0}}, {0, 1, -1}, {0, 1, -2}},
      {"Z", kRotateZ, 90, {{0, 0, 0}}, {-1, 1, 0}, {-1, 2, 0}},
      {"Z about (1, 0)", kRotateZ, 180, {{1, 0, 5}}, {1, -1, 0}, {0, -1, 0}},
      {"free vertical", kRotateFree, 90, {{1, 1, 0}, {1, 1, 3}}, {1, 1, 0}, {1, 2, 0}},
      // A third of a turn about the diagonal: x to y, y to z, z to x.
      {"free diagonal", kRotateFree, 120, {{0, 0, 0}, {1, 1, 1}}, {0, 1, 1}, {0, 2, 1}},
      {"work plane across X", kRotateWorkPlane, 90, {{0, 0, 0}}, {1, 0, 1}, {2, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.doc().InitDrawingData(2000);
    // The work plane of the view: u = Y, v = Z, normal = X.
    h.view().view_plane_axes = {0, 1, 0, 0, 0, 1, 1, 0, 0};
    SelectedLine({1, 1, 0}, {2, 1, 0});
    Typed(c.axis, c.angle);
    const int steps = h.undo_steps();
    ASSERT_TRUE(h.StartMenu(kRotate3D));
    h.DialogOk();
    // A free axis needs two points, the other kinds one centre. With a typed angle no reference
    // points follow, so the last of these clicks makes the turn.
    if (c.axis == kRotateFree) {
      EXPECT_EQ(h.last_prompt(), "回転軸の１点目を指示");
      ClickAt3D(c.clicks[0]);
      EXPECT_EQ(h.last_prompt(), "回転軸の２点目を指示");
      ClickAt3D(c.clicks[1]);
    } else {
      EXPECT_EQ(h.last_prompt(), "回転の中心を指示");
      ClickAt3D(c.clicks[0]);
    }
    EXPECT_EQ(h.undo_steps(), steps + 1);
    const auto lines = Lines3D();
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(Start(lines[0]), c.a);
    ExpectPoint(End(lines[0]), c.b);
    EXPECT_TRUE(h.Running());  // "KeepSel" off: the next selection is asked for
    h.doc().OnEditUndo();
    ExpectPoint(Start(Lines3D()[0]), {1, 1, 0});
    h.app().current_command()->End();
  }
}

// Without a typed angle or reference lines the turn comes from four points: the first two give the
// starting direction, the last two the target direction, and the angle runs from one to the other.
// From (1, 0) to (0, -1) that is 270 degrees.
TEST_F(Rotate3DTest, ReferencePointsTurnWithoutNormalisingAndPreviewFollows) {
  const struct {
    Point3d target;
    double angle;
    Point3d end;  // of the line (1, 0, 0)-(2, 0, 0)
  } cases[] = {{{0, 1, 0}, 90, {0, 2, 0}}, {{0, -1, 0}, 270, {0, -2, 0}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    h.doc().InitDrawingData(2000);
    SelectedLine({1, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(h.StartMenu(kRotate3D));
    h.DialogOk();
    ClickAt3D({0, 0, 0});  // centre
    EXPECT_EQ(h.last_prompt(), "回転の参照点の１点目を指示");
    ClickAt3D({0, 0, 0});
    ClickAt3D({0, 0, 0});  // the same point again
    EXPECT_EQ(h.last_message(), "参照点の一点目と二点目が一致しています。");
    EXPECT_EQ(Command()->step(), 4);
    ClickAt3D({1, 0, 0});
    ClickAt3D({0, 0, 0});
    ASSERT_EQ(Command()->step(), 6);
    EXPECT_EQ(h.last_prompt(), "回転の参照点の４点目を指示");
    EXPECT_EQ(Command()->preview().capacity(), 1 + CRotate3D::kPreviewSpare);
    // Undo and Redo wait while the fourth point is placed.
    const int beeps = h.beeps();
    // 1 means the command has taken the request itself and answered with a beep; the 0 at the end
    // of this test lets it pass on.
    EXPECT_EQ(Command()->OnUndo(0), 1);
    EXPECT_EQ(Command()->OnRedo(0), 1);
    EXPECT_EQ(h.beeps(), beeps + 2);
    // The copy turns with the cursor: at (-1, 0) it lies half way round.
    h.MoveTo(-1, 0);
    // The cursor lies at 180 degrees as seen from the third point, so the end (2, 0, 0) shows at
    // (-2, 0, 0).
    ExpectPoint(End(Command()->preview().data()), {-2, 0, 0});
    ClickAt3D({0, 0, 0});
    EXPECT_EQ(h.last_message(), "参照点の三点目と四点目が一致しています。");
    ClickAt3D(c.target);
    const auto lines = Lines3D();
    ASSERT_EQ(lines.size(), 1u);
    ExpectPoint(End(lines[0]), c.end);
    h.app().current_command()->End();
  }
  // Undo is let through outside the fourth point's step.
  SelectedLine({1, 0, 0}, {2, 0, 0});
  ASSERT_TRUE(h.StartMenu(kRotate3D));
  h.DialogOk();
  EXPECT_EQ(Command()->OnUndo(0), 0);
}

// Two equal points give the axis no direction, so the second is asked for again (step 2). Once the
// axis stands, Escape goes back to its first point (step 1), not to its second.
TEST_F(Rotate3DTest, EqualAxisPointsAreRefusedAndBackFromTheLinePickGoesToTheAxis) {
  SelectedLine({1, 0, 0}, {2, 0, 0});
  h.profile().WriteInt("Rotate3D", "nRotateAxis", kRotateFree);
  h.profile().WriteInt("Rotate3D", "Line", 1);
  ASSERT_TRUE(h.StartMenu(kRotate3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  ClickAt3D({0, 0, 0});
  EXPECT_EQ(h.last_message(), "回転軸の始点と終点が一致しています。");
  EXPECT_EQ(Command()->step(), 2);
  ClickAt3D({0, 0, 1});
  EXPECT_EQ(h.last_prompt(), "回転の参照線分１：どのﾗｲﾝを");
  h.Key(27);
  EXPECT_EQ(Command()->step(), 1);
  EXPECT_EQ(h.last_prompt(), "回転軸の１点目を指示");
}

TEST_F(Rotate3DTest, ReferenceLinesOfferTwoTurnsAndACircleIsRefused) {
  // A line can be read from either end, so two lines allow two turns 180 degrees apart. From 30 to
  // 300 is 270, the same as -90, and half a turn more gives 90. Equal directions give 0 and -180.
  const struct {
    double a1, a2, first, second;
    int choice;
  } cases[] = {{30, 300, 90, -90, 1}, {10, 10, 0, -180, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a1 + c.a2);
    h.doc().InitDrawingData(2000);
    SelectedLine({1, 0, 0}, {2, 0, 0});
    // Two unselected lines: a 2D line at elevation 4 and a 3D line.
    const int first = h.doc().AddLine(100, 100, 100 + 10 * std::cos(c.a1 * kDeg),
                                      100 + 10 * std::sin(c.a1 * kDeg), 4, 0);
    const int second = h.doc().Add3DLine(200, 200, 7, 200 + 10 * std::cos(c.a2 * kDeg),
                                         200 + 10 * std::sin(c.a2 * kDeg), 7);
    const int circle = h.doc().AddCircle(300, 300, 5, 0, 0);
    h.profile().WriteInt("Rotate3D", "nRotateAxis", kRotateZ);
    h.profile().WriteInt("Rotate3D", "Line", 1);
    ASSERT_TRUE(h.StartMenu(kRotate3D));
    h.DialogOk();
    ClickAt3D({0, 0, 0});
    EXPECT_EQ(h.last_prompt(), "回転の参照線分１：どのﾗｲﾝを");
    const int beeps = h.beeps();
    LineAt(300, 305, circle);
    h.ClickAt(300, 305);
    EXPECT_EQ(h.beeps(), beeps + 1);
    h.ClickAt(50, 50);  // nothing there
    EXPECT_EQ(h.beeps(), beeps + 2);
    // Neither the circle nor the empty place counts as the first line, so the command still waits
    // in step 7.
    EXPECT_EQ(Command()->step(), 7);
    LineAt(101, 101, first);
    h.ClickAt(101, 101);
    EXPECT_EQ(h.last_prompt(), "回転の参照線分２：どのﾗｲﾝと");
    // The band starts at the first line's middle, at its elevation.
    EXPECT_NEAR(h.app().current_request()->anchor3d.z, 4, 1e-12);
    LineAt(201, 201, second);
    h.ClickAt(201, 201);
    ui::CCommandDialog* choice = h.app().CurrentOptionDialog();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice, &Command()->angle_dialog());
    EXPECT_NEAR(Command()->angle_dialog().candidates[0], c.first, 1e-9);
    EXPECT_NEAR(Command()->angle_dialog().candidates[1], c.second, 1e-9);
    if (c.choice == 1) choice->UserSetChecked(edit::CRotateDlg::kSecond, true);
    h.DialogOk();
    const double turn = c.choice == 1 ? c.second : c.first;
    // The turned line is told from the 3D reference line by its start height, 0 against 7. The
    // flag fails the test when no line matches, where the loop alone would check nothing.
    bool found = false;
    for (const PrimitiveRecord* r : Lines3D())
      if (std::fabs(Get(r, line3d::z1)) < 1e-12) {
        found = true;
        ExpectPoint(End(r), {2 * std::cos(turn * kDeg), 2 * std::sin(turn * kDeg), 0});
      }
    EXPECT_TRUE(found);
    h.app().current_command()->End();
  }
}

// One line serves as both references, so the turns are 0 and -180 and the choice still opens.
// Cancel there keeps the command running and asks for the first line again, not for the centre.
TEST_F(Rotate3DTest, CancelOfTheAngleChoiceGoesBackToTheFirstLine) {
  SelectedLine({1, 0, 0}, {2, 0, 0});
  const int a = h.doc().Add3DLine(100, 100, 0, 110, 100, 0);
  h.profile().WriteInt("Rotate3D", "Line", 1);
  ASSERT_TRUE(h.StartMenu(kRotate3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  LineAt(105, 100, a);
  h.ClickAt(105, 100);
  h.ClickAt(105, 100);
  ASSERT_EQ(h.app().CurrentOptionDialog(), &Command()->angle_dialog());
  h.DialogCancel();
  ASSERT_TRUE(h.Running());
  EXPECT_EQ(Command()->step(), 7);
  EXPECT_EQ(h.last_prompt(), "回転の参照線分１：どのﾗｲﾝを");
}

TEST_F(Rotate3DTest, KeepWithKeepSelEndsWithTheCopiesSelected) {
  h.app().settings.KeepSel = 1;
  SelectedLine({1, 0, 0}, {2, 0, 0});
  Typed(kRotateZ, 90);
  h.profile().WriteInt("Rotate3D", "Keep", 1);
  ASSERT_TRUE(h.StartMenu(kRotate3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  EXPECT_FALSE(h.Running());
  const auto lines = Lines3D();
  ASSERT_EQ(lines.size(), 2u);
  for (const PrimitiveRecord* r : lines) {
    // The turn takes the start from (1, 0) to (0, 1), so an x of 0 marks the copy and an x of 1
    // the original.
    const bool turned = std::fabs(Get(r, line3d::x1)) < 1e-9;
    EXPECT_EQ((r->flag() & geometry::kFlagSelected) != 0, turned);
  }
  EXPECT_EQ(h.doc().selected_count(), 1);
  h.doc().OnEditUndo();
  EXPECT_EQ(Lines3D().size(), 1u);
}

TEST_F(Rotate3DTest, GroupsChangeOnceAfterTheDialogOrOnEveryTurnWhenContinued) {
  const struct {
    // The first turn gives group 5 in both rows. Turned a second time, the line keeps 5 when cont
    // is 0 and gets 6 when it is 1.
    int cont;
    int first_group, second_group;
  } cases[] = {{0, 5, 3}, {1, 5, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cont);
    h.doc().InitDrawingData(2000);
    h.doc().Add3DLine(50, 50, 0, 60, 50, 0);  // an unselected line of group 3
    h.doc().RecordAt(0)->set_group(3);
    SelectedLine({1, 0, 0}, {2, 0, 0}, 3);
    Typed(kRotateZ, 90);
    h.profile().WriteInt("Rotate3D", "GroupChange", 1);
    h.profile().WriteInt("Rotate3D", "GroupNo", 5);
    h.profile().WriteInt("Rotate3D", "GroupContinue", c.cont);
    ASSERT_TRUE(h.StartMenu(kRotate3D));
    h.DialogOk();
    ClickAt3D({0, 0, 0});
    const PrimitiveRecord* turned = nullptr;
    // The end (2, 0) has turned to (0, 2); the unselected line has y2 = 50 and cannot match.
    for (const PrimitiveRecord* r : Lines3D())
      if (std::fabs(Get(r, line3d::y2) - 2) < 1e-9) turned = r;
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->group(), c.first_group);
    // The next selection, turned again without the dialog in between.
    const int again = static_cast<int>(turned - h.doc().records());
    h.doc().SetPrimitiveFlags(again, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
    // Hands the new selection to the running command directly. The queued work has to run out
    // before the next click can count as the centre.
    Command()->OnSelectionDone(1, &h.view());
    h.RunUntilIdle();
    ClickAt3D({0, 0, 0});
    // Reset so that the line found after the first turn cannot pass for the second, which takes
    // the end from (0, 2) to (-2, 0).
    turned = nullptr;
    for (const PrimitiveRecord* r : Lines3D())
      if (std::fabs(Get(r, line3d::x2) + 2) < 1e-9) turned = r;
    ASSERT_NE(turned, nullptr);
    // Without "連続" the group stays as the first turn gave it.
    EXPECT_EQ(turned->group(), c.cont ? c.second_group : c.first_group);
    h.app().current_command()->End();
  }
}

TEST_F(Rotate3DTest, AFullStoreEndsWithTheDataFullMessage) {
  // Fills more than half the store, so that copies of the lines cannot fit. With a capacity of
  // 2000 the loop would stop at 1006 records, leaving 994 for as many copies.
  while (h.doc().used_count() * 2 <= h.doc().capacity() + 10)
    SelectedLine({1, 0, 0}, {2, 0, 0});
  // Holds the store at its present size, so that it cannot grow to make room for the copies.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  Typed(kRotateZ, 90);
  h.profile().WriteInt("Rotate3D", "Keep", 1);
  const int live = h.doc().live_count();
  ASSERT_TRUE(h.StartMenu(kRotate3D));
  h.DialogOk();
  ClickAt3D({0, 0, 0});
  EXPECT_EQ(h.last_message(), "データがいっぱいです。回転コマンドを中断します。");
  EXPECT_FALSE(h.Running());
  // Copies made before the store ran out must not stay behind, and the originals keep their
  // places.
  EXPECT_EQ(h.doc().live_count(), live);
  for (const PrimitiveRecord* r : Lines3D()) ExpectPoint(End(r), {2, 0, 0});
}

// Nothing is turned here: the button leaves the dialog for three clicks, the centre, the point
// from and the point to, then the measured angle goes into the settings and the dialog shows
// again.
TEST_F(Rotate3DTest, MeasuredAngleGoesIntoTheDialogByTheViewKind) {
  const struct {
    int projection;
    double angle;
  } cases[] = {{0, 270}, {6, 90}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.projection);
    h.view().projection = c.projection;
    SelectedLine({1, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(h.StartMenu(kRotate3D));
    ASSERT_NE(Command(), nullptr);
    Command()->dialog().PressButton(CRotate3DDlg::kAnglePick);
    h.RunUntilIdle();
    EXPECT_EQ(h.last_prompt(), "角度の中心を指示");
    ClickAt3D({0, 0, 0});
    ClickAt3D({0, 10, 0});
    ClickAt3D({10, 0, 0});  // clockwise by 90
    EXPECT_NEAR(Command()->settings().RotationAngle, c.angle, 1e-9);
    // Measuring an angle also switches the typed angle on and the reference lines off.
    EXPECT_EQ(Command()->settings().Rotation, 1);
    EXPECT_EQ(Command()->settings().Line, 0);
    EXPECT_EQ(h.app().CurrentOptionDialog(), &Command()->dialog());
    // Cancel in the command's own dialog ends the command, unlike Cancel in the angle choice.
    h.DialogCancel();
    EXPECT_FALSE(h.Running());
  }
}

TEST_F(Rotate3DTest, DialogKeepsRotationAndLineApartAndStoresEveryKey) {
  // At 1, typing into a field also ticks the option it belongs to; at 0 the ticks stay. The passes
  // share the profile, so GroupChange is written back to 0 each time: the first pass stores it
  // ticked.
  for (int edit_check : {1, 0}) {
    SCOPED_TRACE(edit_check);
    SelectedLine({1, 0, 0}, {2, 0, 0});
    h.app().settings.bEditCheck = edit_check;
    h.profile().WriteInt("Rotate3D", "Line", 1);
    h.profile().WriteInt("Rotate3D", "Rotation", 0);
    h.profile().WriteInt("Rotate3D", "GroupChange", 0);
    ASSERT_TRUE(h.StartMenu(kRotate3D));
    CRotate3DDlg& d = Command()->dialog();
    EXPECT_TRUE(d.Checked(CRotate3DDlg::kLine));
    EXPECT_FALSE(d.Visible(CRotate3DDlg::kDrag));
    d.UserSetText(CRotate3DDlg::kAngle, "30");
    // Ticking Rotation takes the tick off Line, so these two checks are opposite in both passes.
    EXPECT_EQ(d.Checked(CRotate3DDlg::kRotation), edit_check == 1);
    EXPECT_EQ(d.Checked(CRotate3DDlg::kLine), edit_check == 0);
    d.UserSetChecked(CRotate3DDlg::kRotation, true);
    EXPECT_FALSE(d.Checked(CRotate3DDlg::kLine));
    d.UserSetChecked(CRotate3DDlg::kLine, true);
    EXPECT_FALSE(d.Checked(CRotate3DDlg::kRotation));
    d.UserSetChecked(CRotate3DDlg::kAxisButtons[4], true);
    EXPECT_FALSE(d.Checked(CRotate3DDlg::kAxisButtons[2]));
    d.UserSetText(CRotate3DDlg::kGroupNo, "9");
    EXPECT_EQ(d.Checked(CRotate3DDlg::kGroupChange), edit_check == 1);
    h.DialogOk();
    EXPECT_EQ(h.profile().GetInt("Rotate3D", "nRotateAxis", -1), kRotateWorkPlane);
    EXPECT_EQ(h.profile().GetInt("Rotate3D", "Line", -1), 1);
    // The number is stored even in the pass where typing it left the group change unticked.
    EXPECT_EQ(h.profile().GetInt("Rotate3D", "GroupNo", -1), 9);
    EXPECT_DOUBLE_EQ(std::stod(h.profile().GetString("Rotate3D", "RotationAngle", "0")), 30);
    EXPECT_EQ(h.last_prompt(), "回転の中心を指示");
    h.app().current_command()->End();
  }
}

}  // namespace
}  // namespace commands::model3d
