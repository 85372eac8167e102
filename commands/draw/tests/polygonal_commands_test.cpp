/*
 * Runs the commands that draw arcs and circles as chains of straight sides, from the type chooser
 * and option dialogs to the records they leave. Values written to the profile before a start fill
 * the dialog; OK applies them, clicks then supply the points, and a plain right button steps back
 * or returns to the dialog. Tests read the sides through one helper, whether they were stored as
 * separate lines or as one polyline. The fixture supplies a harness per test, while table-driven
 * tests build a new one per row so that no setting carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "commands/draw/polygonal_arc_command.h"
#include "commands/draw/polygonal_circle_command.h"
#include "commands/draw/tests/draw_test_support.h"

namespace commands::draw::testing {
namespace {

namespace line = geometry::fields::line;
namespace poly = geometry::fields::polyline;
using command::Point2d;
using geometry::PrimitiveRecord;

// The chooser items open the type dialog first; the other items go straight to the option dialog
// of their type.
constexpr int kArcChooser = 32789, kArcThree = 32930, kArcCentre = 32931;
constexpr int kCircleChooser = 32788, kCircleFixed = 32926, kCircleThree = 32928,
              kCircleCentre = 32929;
// Passed as the fourth argument of ClickAt to mark a click made with Ctrl held.
constexpr unsigned kCtrl = 8;
using D = CPolygonalOptionDlg;

// The chain of sides of the live primitives: separate lines in the order
// of the drawing, or the members of one polyline.
std::vector<std::pair<Point2d, Point2d>> Sides(DrawHarness& h) {
  std::vector<std::pair<Point2d, Point2d>> sides;
  for (const PrimitiveRecord* head : h.Live()) {
    // A polyline's nrec counts its head, so a polyline of 5 records has 4 sides, starting at head
    // + 1. A single line is its own only side.
    const int count = head->type() == geometry::OBJ_POLYLINE ? head->nrec() - 1 : 1;
    const PrimitiveRecord* first = head->type() == geometry::OBJ_POLYLINE ? head + 1 : head;
    for (int k = 0; k < count; ++k) {
      const PrimitiveRecord* r = first + k;
      sides.push_back({{Get(r, line::x1), Get(r, line::y1)}, {Get(r, line::x2), Get(r, line::y2)}});
    }
  }
  return sides;
}

// The result lies between -180 and 180 degrees, so a direction of 350 comes back as -10.
double AngleOf(Point2d p) { return std::atan2(p.y, p.x) * 180 / M_PI; }

class PolygonalTest : public ::testing::Test {
 protected:
  // Yields null when the running command is not a T; callers that go on to use the pointer rely on
  // the id and the type matching.
  template <typename T>
  T* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<T*>(h.app().current_command());
  }
  // Starts a command whose option dialog comes at once and presses OK.
  template <typename T>
  T* StartAndOk(int id, const std::map<int, std::string>& values = {}) {
    // The id must be one that opens an option dialog directly. With a chooser id, Dialog() would
    // find the chooser, which is not a D, and return null.
    T* cmd = Start<T>(id);
    EXPECT_NE(Dialog(), nullptr);
    h.DialogOk(values);
    return cmd;
  }
  D* Dialog() { return dynamic_cast<D*>(h.app().CurrentOptionDialog()); }
  // Writes into the arc section of the profile. The tests call it before the command starts, so
  // that the dialog opens with the value.
  void Arc(const char* key, double v) { h.app().WriteProfileDouble("PArc", key, v); }
  void Circle(const char* key, double v) { h.app().WriteProfileDouble("PCircle", key, v); }
  DrawHarness h;
};

// ----- Dialogs

TEST(PolygonalChooserTest, TemplatesAndTheThreeDFlag) {
  const ui::DialogTemplate& plain = CPArcDlg::Template(false);
  const ui::DialogTemplate& wide = CPArcDlg::Template(true);
  EXPECT_EQ(plain.caption, "線分円弧");
  EXPECT_EQ(CPCircleDlg::Template().caption, "線分円");
  ASSERT_EQ(plain.controls.size(), 4u);
  EXPECT_EQ(plain.controls[2].text, "３点指定(&3)");
  EXPECT_EQ(plain.controls[3].id, 2);
  // The multiplication comes first, since in whole numbers 12 / 10 alone would be 1 and the widths
  // would be equal.
  EXPECT_EQ(wide.controls[0].width, plain.controls[0].width * 12 / 10);
  CPArcDlg three_d(true);
  // The choice set before Open decides which button has the focus, and Enter then has to give the
  // same choice back.
  three_d.choice = 2;
  three_d.Open();
  EXPECT_EQ(three_d.caption(), "3D線分円弧");
  EXPECT_EQ(three_d.focus_request(), CPArcDlg::kThreePoints);
  // Enter on the focused button takes its type.
  three_d.PressButton(1);
  EXPECT_EQ(three_d.choice, 2);
}

TEST_F(PolygonalTest, ChooserLeadsToTheOptionDialogOfTheChosenType) {
  Start<CPArc>(kArcChooser);
  auto* chooser = dynamic_cast<CPArcDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->caption(), "線分円弧");
  chooser->PressButton(CPArcDlg::kRadiusByPoint);
  // The option dialog appears only once the queue has run, so Dialog() is not asked before this.
  h.RunUntilIdle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->caption(), "線分円弧(半径指定)");
  // The default of -1 tells a type that was never stored from a stored 1.
  EXPECT_EQ(h.profile().GetInt("PArc", "Type", -1), 1);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());
}

TEST_F(PolygonalTest, CaptionRadiusRowAndFocusByType) {
  const struct {
    int id;
    int plan;
    const char* caption;
    bool radius_row;
    int focus;
  } cases[] = {
      {kArcThree, 1, "線分円弧(３点指定)", false, D::kLength},
      {kArcCentre, 2, "線分円弧(半径指定)", false, D::kCount},
      {kCircleFixed, 0, "線分円(半径固定)", true, -1},
      {kCircleCentre, 0, "線分円(半径指定)", false, D::kAngle},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    // Both sections get the plan, so that one table can serve arc and circle rows alike.
    hh.profile().WriteInt("PArc", "Plan", c.plan);
    hh.profile().WriteInt("PCircle", "Plan", c.plan);
    // The command keeps its dialog: each opening shows the caption once.
    for (int opening = 1; opening <= 3; ++opening) {
      ASSERT_TRUE(hh.StartMenu(c.id));
      auto* d = dynamic_cast<D*>(hh.app().CurrentOptionDialog());
      ASSERT_NE(d, nullptr) << c.caption;
      EXPECT_EQ(d->caption(), c.caption) << "opening " << opening;
      if (opening < 3) hh.DialogCancel();
    }
    // The third opening was not cancelled, so its dialog is still up and its controls can be
    // examined.
    auto* d = dynamic_cast<D*>(hh.app().CurrentOptionDialog());
    for (int id : {D::kRadiusLabel, D::kRadius, D::kRadiusEval, D::kRadiusPick}) {
      EXPECT_EQ(d->Visible(id), c.radius_row) << c.caption;
      EXPECT_EQ(d->Enabled(id), c.radius_row) << c.caption;
    }
    // A focus of -1 marks a row whose focus is not checked.
    if (c.focus > 0) EXPECT_EQ(d->focus_request(), c.focus) << c.caption;
  }
}

TEST_F(PolygonalTest, OptionDialogsRefuseWithTheirMessages) {
  // Both ends of the angle range are excluded, hence the rows with 360 and 0. An arc of radius 10
  // refuses a side of 20, which is the diameter itself, and the circle row uses 25, longer than
  // any chord of that circle. An angle of 0.03 would need 360 / 0.03 = 12000 sides, above the
  // limit of 10000. The circle's refused angles keep their text, whereas the arc's 360 is reset to
  // 0.
  const struct {
    int id;  // the command's menu item (type 0 for the radius rules)
    std::map<int, std::string> fields;
    int plan_radio;
    const char* message;
    int corrected;  // the field reset or corrected (0: none)
    const char* text;
  } cases[] = {
      {kArcChooser, {{D::kAngle, "360"}}, D::kByAngle,
       "角度には０より大きく３６０より小さい値をセットしてください。", D::kAngle, "0"},
      {kArcChooser, {{D::kAngle, "0"}}, D::kByAngle,
       "角度には０より大きく３６０より小さい値をセットしてください。", D::kAngle, "0"},
      {kArcChooser, {{D::kLength, "0"}}, D::kByLength, "長さの数値が無効です。", D::kLength, "0"},
      {kArcChooser, {{D::kCount, "1"}}, D::kByCount,
       "辺数には2以上の整数値をセットしてください。", D::kCount, "2"},
      {kArcChooser, {{D::kCount, "20000"}}, D::kByCount, "線分円弧の線本数.が大きすぎます。",
       D::kCount, "10000"},
      {kArcChooser, {{D::kRadius, "10"}, {D::kLength, "20"}}, D::kByLength,
       "半径と辺の長さの関係が無効です。", 0, ""},
      {kArcChooser, {{D::kRadius, "-1"}}, D::kByAngle, "半径の数値が無効です。", D::kRadius, "0"},
      {kCircleFixed, {{D::kAngle, "180"}}, D::kByAngle,
       "角度には０より大きく１８０より小さい値をセットしてください。", D::kAngle, "180"},
      {kCircleFixed, {{D::kAngle, "0.03"}}, D::kByAngle, "線分円の線本数.が大きすぎます。",
       D::kAngle, "0.03"},
      {kCircleFixed, {{D::kCount, "2"}}, D::kByCount,
       "辺数には３以上の整数値をセットしてください。", D::kCount, "3"},
      {kCircleFixed, {{D::kRadius, "10"}, {D::kLength, "25"}}, D::kByLength,
       "半径と辺の長さの関係が無効です。", 0, ""},
      {kCircleFixed, {{CPCircleOptionDlg::kRatio, "0"}}, D::kByAngle,
       "縦倍率の数値が無効です。", CPCircleOptionDlg::kRatio, "0"},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    // Opens the circle dialog with its detail part showing, which holds the ratio row used by the
    // last case.
    hh.profile().WriteInt("PCircle", "Detail", 1);
    ASSERT_TRUE(hh.StartMenu(c.id));
    if (c.id == kArcChooser) hh.DialogOk();  // fixed radius
    auto* d = dynamic_cast<D*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr) << c.message;
    // Sets all three radios, not just the wanted one, so exactly one plan is checked whatever the
    // dialog opened with.
    for (int radio : {D::kByAngle, D::kByLength, D::kByCount})
      d->UserSetChecked(radio, radio == c.plan_radio);
    for (const auto& [id, text] : c.fields) d->UserSetText(id, text);
    if (c.corrected == CPCircleOptionDlg::kRatio) d->UserSetChecked(CPCircleOptionDlg::kSqueeze, true);
    d->PressButton(1);
    EXPECT_EQ(hh.last_message(), c.message);
    // Exactly one beep per refusal; a second would mean that two rules had answered the same
    // press.
    EXPECT_EQ(hh.beeps(), 1) << c.message;
    EXPECT_TRUE(d->is_open()) << c.message;
    if (c.corrected != 0) {
      EXPECT_EQ(d->Text(c.corrected), c.text) << c.message;
      EXPECT_EQ(d->focus_request(), c.corrected) << c.message;
    }
  }
}

TEST_F(PolygonalTest, GroupNumberRulesOfTheOptionDialog) {
  // Occupies groups 1 to 3, so the search for a free number has to arrive at 4.
  for (int g : {1, 2, 3}) {
    const int index = h.doc().AddLine(500, 500, 600, 600, 0, 0);
    h.doc().RecordAt(index)->set_group(static_cast<std::uint16_t>(g));
  }
  Start<CPArc>(kArcThree);
  D* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetText(D::kGroupNo, "1");
  d->PressButton(D::kGroupFree);
  EXPECT_EQ(d->Text(D::kGroupNo), "4");
  // Typing the number ticks the group switch (General "bEditCheck").
  EXPECT_TRUE(d->Checked(D::kGroupCheck));
  // Group numbers are stored in 16 bits, so 70000 lies beyond the largest possible value, 65535.
  d->UserSetText(D::kGroupNo, "70000");
  d->PressButton(1);
  EXPECT_EQ(h.last_message(), "グループ番号の数値が無効です。");
  EXPECT_TRUE(d->is_open());
  // Not ticked, the number is not looked at.
  d->UserSetChecked(D::kGroupCheck, false);
  d->PressButton(1);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), "線分円弧の開始点を指示");
}

TEST_F(PolygonalTest, CircleDetailPartShowsHidesAndIsRemembered) {
  Start<CPCircle>(kCircleFixed);
  auto* d = dynamic_cast<CPCircleOptionDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CPCircleOptionDlg::kDetail), "詳細設定(&M)>>");
  EXPECT_FALSE(d->Visible(CPCircleOptionDlg::kRatio));
  EXPECT_FALSE(d->Visible(D::kCircumscribe));
  d->PressButton(CPCircleOptionDlg::kDetail);
  EXPECT_EQ(d->Text(CPCircleOptionDlg::kDetail), "標準設定(&M)>>");
  EXPECT_TRUE(d->Visible(CPCircleOptionDlg::kRatio));
  EXPECT_TRUE(d->Visible(CPCircleOptionDlg::kRotation));
  // Typing a rotation ticks its switch.
  d->UserSetText(CPCircleOptionDlg::kRotation, "15");
  EXPECT_TRUE(d->Checked(CPCircleOptionDlg::kRotate));
  d->PressButton(1);
  h.RunUntilIdle();
  // OK has written the state of the detail part and the rotation to the profile, along with the
  // switch that was ticked only by typing.
  EXPECT_EQ(h.profile().GetInt("PCircle", "Detail", 0), 1);
  EXPECT_EQ(h.profile().GetInt("PCircle", "Rotate", 0), 1);
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("PCircle", "RotateA", 0), 15);
  h.ClickAt(0, 0, 2);  // the dialog again, with the detail shown
  d = dynamic_cast<CPCircleOptionDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->Visible(CPCircleOptionDlg::kRatio));
}

// ----- ARCP

TEST_F(PolygonalTest, ArcTurnsTheWayThePointerCrossedTheStart) {
  // Both paths end at (0, 10). The first leaves the start upwards and spans 90 degrees, 3 sides of
  // 30; the second leaves it downwards and goes the long way round, 270 degrees and 9 sides.
  const struct {
    std::vector<Point2d> path;
    int sides;
    bool counter_clockwise;
  } cases[] = {
      {{{10, 5}, {5, 10}}, 3, true},
      {{{10, -5}, {-5, -10}, {-10, 0}, {-5, 10}}, 9, false},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    hh.app().WriteProfileDouble("PArc", "Radius", 10);
    ASSERT_TRUE(hh.StartMenu(kArcChooser));
    // Two dialogs are confirmed in turn: this OK accepts the chooser's type, the next one the
    // options.
    hh.DialogOk();  // fixed radius
    hh.DialogOk();
    auto* cmd = dynamic_cast<CPArc*>(hh.app().current_command());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(hh.last_prompt(), "線分円弧の中心を指示");
    hh.ClickAt(0, 0);
    hh.ClickAt(100, 0);  // the start direction only
    EXPECT_EQ(hh.last_prompt(), "線分円弧の終了点を指示");
    // The end click alone cannot tell the two arcs apart; the side on which the pointer left the
    // start direction does, so the moves must come before it.
    for (Point2d p : c.path) hh.MoveTo(p.x, p.y);
    hh.MoveTo(0, 10);
    EXPECT_EQ(cmd->tracker().counter_clockwise, c.counter_clockwise);
    // The preview shows the sides.
    ASSERT_EQ(static_cast<int>(cmd->preview().size()), c.sides + 1);
    hh.ClickAt(0, 10);
    const auto sides = Sides(hh);
    ASSERT_EQ(static_cast<int>(sides.size()), c.sides);
    EXPECT_NEAR(sides.front().first.x, 10, 1e-9);
    EXPECT_NEAR(sides.front().first.y, 0, 1e-9);
    EXPECT_NEAR(AngleOf(sides.front().second), c.counter_clockwise ? 30 : -30, 1e-9);
    EXPECT_NEAR(sides.back().second.x, 0, 1e-9);
    EXPECT_NEAR(sides.back().second.y, 10, 1e-9);
    // One undo step for all the lines.
    hh.doc().OnEditUndo();
    EXPECT_TRUE(hh.Live().empty());
    // The arc is complete and the command waits for the centre of the next one; undo does not
    // disturb that.
    EXPECT_EQ(cmd->step(), 0);
  }
}

TEST_F(PolygonalTest, ArcBySideCountAndAsOneOpenPolyline) {
  h.profile().WriteInt("PArc", "Plan", 2);
  h.profile().WriteInt("PArc", "SideNum", 4);
  h.profile().WriteInt("PArc", "Polyline", 1);
  h.doc().current_attributes().fillcolor = 7;
  StartAndOk<CPArc>(kArcCentre);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.MoveTo(10, 5);
  // Only the direction of the end click counts: at (0, 20) it still ends the arc at (0, 10), on
  // the radius of 10 set by the second click.
  h.ClickAt(0, 20);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(live[0]->nrec(), 5);
  EXPECT_EQ(Get(live[0], poly::polyflag), 0);
  // The current fill of 7 is not taken over, because this polyline is open.
  EXPECT_EQ(Get(live[0], poly::fillcolor), 0);
  EXPECT_EQ((live[0] + 1)->flag(), 8);
  const auto sides = Sides(h);
  // Four sides share the 90 degrees, so the vertices lie at 22.5, 45, 67.5 and 90.
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(AngleOf(sides[k].second), 22.5 * (k + 1), 1e-9);
  EXPECT_NEAR(sides[3].second.y, 10, 1e-9);
  h.doc().OnEditUndo();
  EXPECT_TRUE(h.Live().empty());
}

TEST_F(PolygonalTest, ArcRefusesPointsThatGiveNoArc) {
  CPArc* cmd = StartAndOk<CPArc>(kArcThree);
  h.ClickAt(0, 0);
  // A refused point does not advance the step, so the next click is again taken as the end point.
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "開始点と終了点が同じです");
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "線分円弧上の通過点を指示");
  // (20, 0) lies on the line through (0, 0) and (10, 0), and no circle passes through three points
  // on one line.
  h.ClickAt(20, 0);
  EXPECT_EQ(h.last_message(), "３点目で円弧が決まりません");
  EXPECT_EQ(cmd->step(), 2);
  // The right button steps back to the end point, then to the start.
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->step(), 1);
  EXPECT_EQ(h.last_prompt(), "線分円弧の終了点を指示");
  EXPECT_EQ(h.records(), 0);

  DrawHarness hh;
  ASSERT_TRUE(hh.StartMenu(kArcCentre));
  hh.DialogOk();
  hh.ClickAt(0, 0);
  hh.ClickAt(0, 0);
  EXPECT_EQ(hh.last_message(), "中心と円周上の点が同じです");
  hh.ClickAt(10, 0);
  // The distance does not matter here: (30, 0) has the same direction as (10, 0), so the arc would
  // have no extent.
  hh.ClickAt(30, 0);  // the start direction again
  EXPECT_EQ(hh.last_message(), "開始点と終了点が同じです");
  EXPECT_EQ(hh.records(), 0);
}

TEST_F(PolygonalTest, ArcOfTooManySidesIsRefusedBeforeAnythingIsBuilt) {
  h.profile().WriteInt("PArc", "Plan", 1);
  // A quarter arc of radius 1000 is about 1571 long, which at 0.001 a side means over a million
  // sides against a limit of 10000.
  Arc("Length", 0.001);
  CPArc* cmd = StartAndOk<CPArc>(kArcCentre);
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  h.MoveTo(500, 500);
  EXPECT_EQ(cmd->preview().size(), 1u);  // nothing to show
  h.ClickAt(0, 1000);
  EXPECT_EQ(h.last_message(), "線分円弧の線本数.が大きすぎます。");
  EXPECT_EQ(h.records(), 0);
  // Refusing the arc does not end the command; it starts over at the first point, with nothing in
  // the drawing.
  EXPECT_EQ(cmd->step(), 0);  // the next arc
  EXPECT_TRUE(h.Running());
}

TEST_F(PolygonalTest, ArcPreviewIsTheTrueArcFromFiftySides) {
  // The points give a half circle, so one degree a side makes 180 sides. The preview replaces them
  // by a true arc, while the drawing still gets all 180 lines.
  Arc("Angle", 1);
  CPArc* cmd = StartAndOk<CPArc>(kArcThree);
  h.ClickAt(10, 0);
  h.ClickAt(-10, 0);
  h.MoveTo(0, 10);
  ASSERT_EQ(cmd->preview().size(), 3u);
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_ARC);
  EXPECT_NEAR(Get(&cmd->preview()[0], geometry::fields::circle::r), 10, 1e-9);
  h.ClickAt(0, 10);
  EXPECT_EQ(Sides(h).size(), 180u);
}

TEST_F(PolygonalTest, ContinuedGroupsAndCircumscribedVertices) {
  // Groups 5 and 6 are taken by two lines, which are also live[0] and live[1]; the first arc's
  // sides therefore start at live[2], with group 7.
  for (int g : {5, 6}) {
    const int index = h.doc().AddLine(500, 500, 600, 600, 0, 0);
    h.doc().RecordAt(index)->set_group(static_cast<std::uint16_t>(g));
  }
  h.profile().WriteInt("PArc", "Group", 1);
  h.profile().WriteInt("PArc", "GroupCont", 1);
  h.profile().WriteInt("PArc", "GroupNo", 5);
  h.profile().WriteInt("PArc", "Plan2", 1);
  Arc("Angle", 90);
  StartAndOk<CPArc>(kArcCentre);
  for (int arc = 0; arc < 2; ++arc) {
    h.ClickAt(0, 0);
    h.ClickAt(10, 0);
    // Moves upwards from the start direction first, so that the arc runs counter-clockwise to the
    // end click.
    h.MoveTo(10, 5);
    h.ClickAt(-10, 1);
  }
  const auto live = h.Live();
  ASSERT_GE(live.size(), 4u);
  EXPECT_EQ(live[2]->group(), 7);
  EXPECT_EQ(live.back()->group(), 8);
  // The sides touch the arc: the vertices lie at radius / cos 45.
  EXPECT_NEAR(Get(live[2], line::x1), 10 / std::cos(M_PI / 4), 1e-9);
}

TEST_F(PolygonalTest, MeasuringFillsTheDialogAgain) {
  StartAndOk<CPArc>(kArcThree);
  h.ClickAt(0, 0, 2);  // back to the dialog
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(D::kAnglePick);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  // The angle is taken from a vertex and a point on each arm: (10, 0) and (0, 10) seen from (0, 0)
  // are 90 degrees apart.
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, 10);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(D::kAngle), "90");
  Dialog()->PressButton(D::kLengthPick);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  // The length is the distance between the two points: the root of 3 * 3 + 4 * 4, which is 5.
  h.ClickAt(3, 4);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(D::kLength), "5");
  // The measured angle has to survive the second measurement, and by now it is in the profile as
  // well.
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("PArc", "Angle", 0), 90);

  // The group number of a picked primitive; a pick of nothing beeps and
  // asks again.
  const int line_index = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  h.doc().RecordAt(line_index)->set_group(42);
  // The fake view finds picks by exact screen position, so the world point is converted before it
  // is registered. The later click at (50, 0) hits that entry and the one at (500, 500) does not.
  const command::Point2i at = command::testing::FakeView::WorldToScreen(50, 0);
  h.view().picks[{at.x, at.y}] = line_index;
  Dialog()->PressButton(D::kGroupPick);
  h.RunUntilIdle();
  const int beeps = h.beeps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(50, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Text(D::kGroupNo), "42");
  EXPECT_TRUE(Dialog()->Checked(D::kGroupCheck));
  // The one record is the line added by the test itself; none of the measuring clicks drew
  // anything.
  EXPECT_EQ(h.records(), 1);  // nothing drawn
}

TEST_F(PolygonalTest, BadSettingsAreRefusedBeforeAFigureIsBuilt) {
  // A side count that no dialog let through, from the settings.
  h.profile().WriteInt("PCircle", "Plan", 2);
  h.profile().WriteInt("PCircle", "SideNum", 2);
  // Together with the tool bar button 2 these settings start the command without its dialog. The
  // button is set only around the start and then put back to 0. The side count of 2 from the
  // profile thus gets past the dialog's check and has to be refused at the click.
  h.app().settings.bExecCommand = 1;
  h.app().settings.bNoDialogExec = 1;
  h.app().settings.nNoDialogExecButton = 2;
  h.app().set_tool_bar_button(2);
  h.StartMenu(kCircleFixed);
  h.app().set_tool_bar_button(0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "辺数には３以上の整数値をセットしてください。");
  EXPECT_EQ(h.records(), 0);
}

// ----- CIRCLEP

TEST_F(PolygonalTest, CircleHexagonSqueezedAndTurned) {
  // The squeeze is applied to y before the turn. The second vertex (5, 8.660254) becomes (5,
  // 4.330127) at ratio 0.5, and turning that by 90 degrees gives (-4.330127, 5). In the opposite
  // order the first vertex of the last row would end at (0, 5) instead of (0, 10).
  const struct {
    int squeeze;
    double ratio;
    int rotate;
    double rotation;
    Point2d v0, v1;  // the first two vertices about (0, 0)
  } cases[] = {
      {0, 1, 0, 0, {10, 0}, {5, 8.660254}},
      {1, 0.5, 0, 0, {10, 0}, {5, 4.330127}},
      {1, 0.5, 1, 90, {0, 10}, {-4.330127, 5}},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    hh.profile().WriteInt("PCircle", "Plan", 2);
    hh.profile().WriteInt("PCircle", "SideNum", 6);
    hh.app().WriteProfileDouble("PCircle", "Radius", 10);
    hh.profile().WriteInt("PCircle", "Magnify", c.squeeze);
    hh.app().WriteProfileDouble("PCircle", "MagnifyA", c.ratio);
    hh.profile().WriteInt("PCircle", "Rotate", c.rotate);
    hh.app().WriteProfileDouble("PCircle", "RotateA", c.rotation);
    ASSERT_TRUE(hh.StartMenu(kCircleFixed));
    hh.DialogOk();
    hh.MoveTo(0, 0);
    auto* cmd = dynamic_cast<CPCircle*>(hh.app().current_command());
    ASSERT_EQ(cmd->preview().size(), 7u);
    hh.ClickAt(0, 0);
    const auto sides = Sides(hh);
    ASSERT_EQ(sides.size(), 6u);
    EXPECT_NEAR(sides[0].first.x, c.v0.x, 1e-6);
    EXPECT_NEAR(sides[0].first.y, c.v0.y, 1e-6);
    EXPECT_NEAR(sides[0].second.x, c.v1.x, 1e-6);
    EXPECT_NEAR(sides[0].second.y, c.v1.y, 1e-6);
    // Exact on purpose: the last side must end on the very first vertex.
    EXPECT_EQ(sides[5].second.x, sides[0].first.x);
    EXPECT_TRUE(hh.Running());  // the next figure
  }
}

TEST_F(PolygonalTest, CircleByAngleClosesWithAShortSide) {
  Circle("Radius", 10);
  // 360 is not a multiple of 70: five sides reach 350 degrees and a sixth of only 10 closes the
  // circle.
  Circle("Angle", 70);
  StartAndOk<CPCircle>(kCircleFixed);
  h.ClickAt(0, 0);
  const auto sides = Sides(h);
  ASSERT_EQ(sides.size(), 6u);
  EXPECT_NEAR(AngleOf(sides[4].second), 350 - 360, 1e-9);
  EXPECT_EQ(sides[5].second.x, sides[0].first.x);
  EXPECT_EQ(sides[5].second.y, sides[0].first.y);
}

TEST_F(PolygonalTest, CtrlClicksTurnThePreviewAndAddNothing) {
  Circle("Radius", 10);
  h.profile().WriteInt("PCircle", "Plan", 2);
  h.profile().WriteInt("PCircle", "SideNum", 4);
  CPCircle* cmd = StartAndOk<CPCircle>(kCircleFixed);
  h.ClickAt(0, 0, 1, kCtrl);
  EXPECT_EQ(h.records(), 0);
  // One Ctrl click turns the figure by half a step: a square has 90 degrees per side, so 45. The
  // vertex (10, 0) moves to (7.0710678, 7.0710678).
  EXPECT_NEAR(cmd->ctrl_turn(), 45, 1e-12);
  h.MoveTo(0, 0);
  EXPECT_NEAR(Get(&cmd->preview()[0], line::x1), 7.0710678, 1e-6);
  // Ctrl with the right button turns back by the same amount instead of opening the dialog.
  h.ClickAt(0, 0, 2, kCtrl);
  EXPECT_NEAR(cmd->ctrl_turn(), 0, 1e-12);
  h.ClickAt(0, 0, 1, kCtrl);
  // Without Ctrl the click draws the figure, and it does so with the turn built up so far.
  h.ClickAt(0, 0);
  const auto sides = Sides(h);
  ASSERT_EQ(sides.size(), 4u);
  EXPECT_NEAR(sides[0].first.y, 7.0710678, 1e-6);
  // A plain right button leaves the preview for the dialog.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
  h.DialogOk();
  EXPECT_EQ(cmd->ctrl_turn(), 0);  // the options applied again
}

TEST_F(PolygonalTest, CirclePolylineIsClosedAndTakesTheFill) {
  h.profile().WriteInt("PCircle", "Polyline", 1);
  h.doc().current_attributes().fillcolor = 7;
  StartAndOk<CPCircle>(kCircleCentre);
  h.ClickAt(0, 0);
  // A point on the centre gives no radius; it is refused and the centre is kept, so the next click
  // completes the circle.
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "中心と円周上の点が同じです");
  h.ClickAt(10, 0);
  const auto live = h.Live();
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0]->nrec(), 13);  // 12 sides of 30 degrees
  EXPECT_EQ(Get(live[0], poly::polyflag), 1);
  // Being closed, this polyline takes the current fill, unlike the open one of an arc, which gets
  // 0.
  EXPECT_EQ(Get(live[0], poly::fillcolor), 7);
}

TEST_F(PolygonalTest, CircleThroughThreePointsAndItsPreview) {
  // 360 / 5 gives 72 sides, enough for the preview to show a true circle.
  Circle("Angle", 5);
  CPCircle* cmd = StartAndOk<CPCircle>(kCircleThree);
  h.ClickAt(10, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_message(), "１点目と２点目の点が同じです");
  h.ClickAt(-10, 0);
  h.MoveTo(0, 10);
  ASSERT_EQ(cmd->preview().size(), 3u);  // 72 sides: the true circle
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_CIRCLE);
  // The third point is on the line through the first two, so it is refused and only that point is
  // asked for again. With (0, 10) the circle is the one about (0, 0) with radius 10.
  h.ClickAt(20, 0);
  EXPECT_EQ(h.last_message(), "３点目で円が決まりません");
  h.ClickAt(0, 10);
  const auto sides = Sides(h);
  ASSERT_EQ(sides.size(), 72u);
  EXPECT_NEAR(std::hypot(sides[10].first.x, sides[10].first.y), 10, 1e-9);
}

TEST_F(PolygonalTest, FullDrawingEndsWithNothingAdded) {
  // The circle has more sides than the two records left. It must be refused whole, so the drawing
  // stays empty.
  h.LimitStore(2);
  Circle("Radius", 10);
  StartAndOk<CPCircle>(kCircleFixed);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。線分円コマンドを中断します。");
  EXPECT_FALSE(h.Running());
}

TEST_F(PolygonalTest, CircleMeasuresRatioAndRotation) {
  StartAndOk<CPCircle>(kCircleFixed);
  h.ClickAt(0, 0, 2);
  auto* d = dynamic_cast<CPCircleOptionDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  // The ratio and rotation rows belong to the detail part, which is hidden when the dialog opens
  // with default settings.
  d->PressButton(CPCircleOptionDlg::kDetail);
  d->PressButton(CPCircleOptionDlg::kRatioPick);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  // The ratio is the distance of the third point from the first divided by that of the second: 5 /
  // 10 = 0.5. Filling it in also ticks its switch.
  h.ClickAt(0, 5);
  d = dynamic_cast<CPCircleOptionDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CPCircleOptionDlg::kRatio), "0.5");
  EXPECT_TRUE(d->Checked(CPCircleOptionDlg::kSqueeze));
  h.view().drafter = true;
  h.view().drafter_angle = 30;
  d->PressButton(CPCircleOptionDlg::kRotationPick);
  h.RunUntilIdle();
  // The points are entered in the drafter's frame; the rotation is its
  // direction there, not in the drawing (120 degrees).
  h.ClickAt(0, 0);
  h.ClickAt(0, 10);
  d = dynamic_cast<CPCircleOptionDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CPCircleOptionDlg::kRotation), "90");
  EXPECT_TRUE(d->Checked(CPCircleOptionDlg::kRotate));
}

}  // namespace
}  // namespace commands::draw::testing
