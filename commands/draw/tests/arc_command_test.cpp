/*
 * Drives the arc command from its menu id to the stored record through a simulated drawing
 * session, by centre, by three points, and by two points with a radius or an opening angle. A test
 * starts the command, closes the options dialog where one opens, clicks in the order the prompts
 * ask, and then looks at prompts, beeps, profile values and the newest live record. The
 * table-driven tests build a harness per case, so a single arc is left to examine. Stored arcs run
 * counter-clockwise in degrees, whichever way they were drawn.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "commands/draw/arc_command.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/paper.h"
#include "fileio/drawing_io.h"
#include "fileio/native_header.h"
#include "geometry/angles.h"
#include "ui/spin.h"

namespace commands::draw::testing {
namespace {

namespace circle = geometry::fields::circle;
using geometry::PrimitiveRecord;

// In these tests kArc, kArcTwoRadius and kArcTwoAngle open the options dialog before the first
// point, while kArcCentre and kArcThree take points at once.
constexpr int kArc = 32787, kArcCentre = 32927, kArcThree = 32924, kArcTwoRadius = 33306,
              kArcTwoAngle = 33307;
constexpr unsigned kCtrl = command::kFlagCtrl;

class ArcTest : public ::testing::Test {
 protected:
  CArc* Start(int id) {
    EXPECT_TRUE(h.StartMenu(id));
    return dynamic_cast<CArc*>(h.app().current_command());
  }
  CArcDlg* Dialog() { return dynamic_cast<CArcDlg*>(h.app().CurrentOptionDialog()); }
  // The dialog's own OK with a kind and the two values typed.
  void Ok(int radio, const char* radius, const char* angle = "180") {
    CArcDlg* d = Dialog();
    // ASSERT_NE leaves just this helper, so the calling test goes on after a failure here.
    ASSERT_NE(d, nullptr);
    d->UserSetChecked(radio, true);
    d->UserSetText(CArcDlg::kRadius, radius);
    d->UserSetText(CArcDlg::kAngle, angle);
    d->PressButton(1);
    h.RunUntilIdle();
  }
  const PrimitiveRecord* Last() {
    const auto live = h.Live();
    return live.empty() ? nullptr : live.back();
  }
  // Angles are compared as stored, without normalising: an arc through 0 degrees is expected as
  // 300 to 30, not 300 to 390.
  void ExpectArc(double cx, double cy, double r, double start, double end) {
    const PrimitiveRecord* a = Last();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type(), geometry::OBJ_ARC);
    EXPECT_NEAR(Get(a, circle::x), cx, 1e-9);
    EXPECT_NEAR(Get(a, circle::y), cy, 1e-9);
    EXPECT_NEAR(Get(a, circle::r), r, 1e-9);
    EXPECT_NEAR(Get(a, circle::sdeg), start, 1e-9);
    EXPECT_NEAR(Get(a, circle::edeg), end, 1e-9);
  }

  DrawHarness h;
};

// The typed 10 is a length before scaling: 10 * 100 gives a stored radius of 1000, while the
// profile keeps the 10, so a later start does not scale it twice. The clicks at (5, 0) and (0, 7)
// lie off the circle and give just the directions 0 and 90 degrees.
TEST_F(ArcTest, FixedRadiusIsMultipliedByTheUnitRatioAndWrittenAsEntered) {
  h.doc().page_settings().unit_ratio = 100;
  CArc* cmd = Start(kArc);
  ASSERT_NE(cmd, nullptr);
  Ok(CArcDlg::kRadioFixed, "10");
  EXPECT_EQ(h.last_prompt(), "円弧の中心を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "円弧の開始点を指示");
  EXPECT_EQ(cmd->request().shape, command::kShapeLine2D);
  h.ClickAt(5, 0);
  EXPECT_EQ(h.last_prompt(), "円弧の終了点を指示");
  ASSERT_EQ(cmd->request().rubber_count, 2);
  h.MoveTo(0, 5);
  EXPECT_NEAR(Get(cmd->preview(), circle::r), 1000, 1e-9);
  EXPECT_NEAR(Get(cmd->preview(), circle::edeg), 90, 1e-9);
  const int steps = h.undo_steps();
  h.ClickAt(0, 7);
  ExpectArc(0, 0, 1000, 0, 90);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("Arc", "Radius", -1), 10);
  EXPECT_EQ(h.profile().GetInt("Arc", "Type", -1), 0);
}

// A drawing read from its file enters option lengths in its own length unit
// at its entry scale: a fixed radius of 10 at 1:100 with an entry scale of
// 1:50 is 10 units of the drawing at twice the size.
TEST_F(ArcTest, FixedRadiusOfADrawingReadInEachLengthUnit) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-arc-units-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (int unit = 0; unit <= 6; ++unit) {
    // Saved with the unit and the entry scale.
    document::PageSettings& page = h.doc().page_settings();
    page.drawing_scale = 0.01;
    page.length_unit_factor = fileio::UnitFactor(unit);
    document::SetAnnotationScale(h.doc(), 2.0);
    const std::filesystem::path path = folder / ("UNIT" + std::to_string(unit) + ".MPX");
    fileio::DrawingFileState written_state;
    ASSERT_TRUE(fileio::SaveDrawing(path, &h.doc(), &written_state)) << unit;
    // The reference points into the harness drawing, so this wipes the values just saved. The
    // ratio the arc uses below then has to come from the file, by way of the second document.
    page = document::PageSettings{};

    document::COrvaneDoc back;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::OpenDrawing(path, &back, &state)) << unit;
    // The entry scale of 2 divided by the unit's factor: a factor of 1 would give a ratio of 2 and
    // turn the typed 10 into a radius of 20.
    const double ratio = 2.0 / fileio::UnitFactor(unit);
    EXPECT_DOUBLE_EQ(back.page_settings().unit_ratio, ratio) << unit;
    // The command draws on the page as it was read.
    page = back.page_settings();
    h.doc().text_values() = back.text_values();
    Start(kArc);
    Ok(CArcDlg::kRadioFixed, "10");
    h.ClickAt(0, 0);
    h.ClickAt(5, 0);
    h.ClickAt(0, 7);
    const PrimitiveRecord* arc = Last();
    ASSERT_NE(arc, nullptr) << unit;
    EXPECT_NEAR(Get(arc, circle::r), 10 * ratio, 1e-9 * ratio) << unit;
    h.app().settings.bExecCommand = 1;  // ends the run without asking
    ASSERT_TRUE(h.app().EndAllCommands());
  }
  std::filesystem::remove_all(folder);
}

// The end point alone does not tell which of two arcs is meant, so the moves before it decide. In
// the second case the cursor crosses the start from above to below, and the click at 270 degrees
// gives the clockwise quarter, stored as 270 to 0.
TEST_F(ArcTest, CentreKindsFollowTheWayTheCursorLeftTheStart) {
  const struct {
    const char* name;
    std::vector<std::pair<double, double>> moves;
    std::pair<double, double> click;
    double start, end;
  } cases[] = {
      {"counter-clockwise", {{10, 1}, {0, 10}}, {0, 10}, 0, 90},
      {"clockwise past the start", {{10, 1}, {10, -1}}, {0, -10}, 270, 0},
      {"back across the start", {{10, -1}, {10, 1}}, {0, 10}, 0, 90},
  };
  for (const auto& c : cases) {
    DrawHarness hh;
    ASSERT_TRUE(hh.StartMenu(kArcCentre));  // kind 1, no dialog
    hh.ClickAt(0, 0);
    hh.ClickAt(10, 0);
    for (auto [x, y] : c.moves) hh.MoveTo(x, y);
    hh.ClickAt(c.click.first, c.click.second);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u) << c.name;
    EXPECT_NEAR(Get(live[0], circle::r), 10, 1e-9);
    EXPECT_NEAR(Get(live[0], circle::sdeg), c.start, 1e-9) << c.name;
    EXPECT_NEAR(Get(live[0], circle::edeg), c.end, 1e-9) << c.name;
  }
}

// With Ctrl the last click picks a side, not an end angle. The snapped point lies 2 units from the
// start along the tangent (-sin a, cos a). Side 1 gives an end of 300 + 90 = 390, stored as 30;
// side -1 gives a start of 300 - 90 = 210.
TEST_F(ArcTest, CtrlGivesAQuarterArcOnTheCursorSide) {
  Start(kArcCentre);
  const double a = 300 * geometry::kDegToRad;
  const double sx = 10 * std::cos(a), sy = 10 * std::sin(a);
  // The snap answers the exact start point at 300 degrees.
  for (int side : {1, -1}) {
    h.view().snap_answers = {{0, 0, 0}, {sx, sy, 0}};
    h.ClickAt(0, 0);
    h.ClickAt(sx, sy);
    h.view().snap_answers = {{sx + side * 2 * -std::sin(a), sy + side * 2 * std::cos(a), 0}};
    h.ClickAt(0, 0, 1, kCtrl);
    if (side == 1) ExpectArc(0, 0, 10, 300, 30);  // counter-clockwise: 300 to 30
    else ExpectArc(0, 0, 10, 210, 300);
  }
}

// A refused click beeps and leaves the command at the same step, so the next click answers the
// same question: the first (10, 0) becomes the start point and the second is turned down as the
// end.
TEST_F(ArcTest, CentreKindsRefuseCoincidingPoints) {
  Start(kArcCentre);
  h.ClickAt(0, 0);
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_message(), "中心と円周上の点が同じです");
  EXPECT_EQ(h.beeps(), 1);
  h.ClickAt(10, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_message(), "開始点と終了点が同じです");
  EXPECT_EQ(h.beeps(), 2);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.last_prompt(), "円弧の終了点を指示");
}

// The two ends come first, then the point that decides the arc. Through (5, -5) it is the lower
// half of the circle about (5, 0), stored as 180 to 0. With Ctrl, (3, 1) gives just the side of
// the chord, so the upper semicircle is stored although that point is not on it.
TEST_F(ArcTest, ThreePointsAndTheCtrlSemicircle) {
  CArc* cmd = Start(kArcThree);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  EXPECT_EQ(h.last_prompt(), "円弧上の通過点を指示");
  EXPECT_EQ(cmd->request().shape, command::kShapeTwoLines2D);
  EXPECT_DOUBLE_EQ(cmd->request().second_anchor2d.x, 10);
  h.MoveTo(20, 0);  // collinear: the preview has no radius
  EXPECT_EQ(Get(cmd->preview(), circle::r), 0);
  h.ClickAt(20, 0);
  EXPECT_EQ(h.last_message(), "３点目で円弧が決まりません");
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(5, -5);
  ExpectArc(5, 0, 5, 180, 0);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(3, 1, 1, kCtrl);
  ExpectArc(5, 0, 5, 0, 180);
}

// The chord is 10 long, so the smallest radius that fits is 5. A radius 0.0000005 short of that is
// still taken. One that is 0.01 short sends the command back to the first point with a message but
// no beep.
TEST_F(ArcTest, TwoPointsAndRadiusTakeTheClickItselfAndTheChordTolerance) {
  const struct {
    const char* radius;
    bool stored;
  } cases[] = {{"5", true}, {"4.9999995", true}, {"4.99", false}};
  for (const auto& c : cases) {
    DrawHarness hh;
    ASSERT_TRUE(hh.StartMenu(kArcTwoRadius));
    auto* d = dynamic_cast<CArcDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Checked(CArcDlg::kRadioTwoRadius));
    d->UserSetText(CArcDlg::kRadius, c.radius);
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.ClickAt(0, 0);
    hh.ClickAt(10, 0);
    if (!c.stored) {
      EXPECT_EQ(hh.last_message(), "半径が小さすぎます。");
      EXPECT_EQ(hh.beeps(), 0);
      EXPECT_EQ(hh.last_prompt(), "１点目を指示");
      continue;
    }
    EXPECT_EQ(hh.last_prompt(), "方向を指示");
    // A click below the chord without any move: the semicircle below.
    hh.ClickAt(5, -3);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u) << c.radius;
    EXPECT_NEAR(Get(live[0], circle::x), 5, 1e-5);
    EXPECT_NEAR(Get(live[0], circle::y), 0, 1e-3);
    EXPECT_NEAR(Get(live[0], circle::sdeg), 180, 1e-3);
    EXPECT_NEAR(Get(live[0], circle::edeg), 0, 1e-3);
  }
}

// Radius 10 over a chord of 10 allows centres at y = 8.66 and -8.66, the root of 100 - 25, with a
// short and a long arc about each. The long arc about the upper centre reaches y = 18.66, so it is
// the one nearest to (5, 18).
TEST_F(ArcTest, TwoPointsAndRadiusPickOneOfFourArcs) {
  Start(kArcTwoRadius);
  Ok(CArcDlg::kRadioTwoRadius, "10");
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  // Near the top of the long arc above the chord.
  h.ClickAt(5, 18);
  const PrimitiveRecord* a = Last();
  ASSERT_NE(a, nullptr);
  EXPECT_NEAR(Get(a, circle::r), 10, 1e-9);
  EXPECT_NEAR(Get(a, circle::x), 5, 1e-9);
  EXPECT_NEAR(Get(a, circle::y), std::sqrt(75.0), 1e-9);
}

// The radius follows from chord = 2 * r * sin(angle / 2). Angles of 90 and 270 share the radius
// 7.07, since sin 45 equals sin 135, so the sweep is checked as well.
TEST_F(ArcTest, TwoPointsAndOpeningAngle) {
  const struct {
    const char* angle;
    double r, sweep;
  } cases[] = {{"90", 10 / (2 * std::sin(M_PI / 4)), 90},
               {"270", 10 / (2 * std::sin(M_PI / 4)), 270},
               {"180", 5, 180}};
  for (const auto& c : cases) {
    DrawHarness hh;
    ASSERT_TRUE(hh.StartMenu(kArcTwoAngle));
    auto* d = dynamic_cast<CArcDlg*>(hh.app().CurrentOptionDialog());
    ASSERT_NE(d, nullptr);
    d->UserSetText(CArcDlg::kAngle, c.angle);
    d->PressButton(1);
    hh.RunUntilIdle();
    hh.ClickAt(0, 0);
    hh.ClickAt(10, 0);
    hh.MoveTo(5, 30);  // the preview follows; the click decides
    hh.ClickAt(5, -3);
    const auto live = hh.Live();
    ASSERT_EQ(live.size(), 1u) << c.angle;
    EXPECT_NEAR(Get(live[0], circle::r), c.r, 1e-9) << c.angle;
    double sweep = Get(live[0], circle::edeg) - Get(live[0], circle::sdeg);
    // The 270 degree arc runs from 135 to 45, a difference of -90, which becomes 270 here.
    if (sweep <= 0) sweep += 360;
    EXPECT_NEAR(sweep, c.sweep, 1e-6) << c.angle;
    // The arc bulges towards the click: its middle lies below the chord.
    const double mid = (Get(live[0], circle::sdeg) + sweep / 2) * geometry::kDegToRad;
    EXPECT_LT(Get(live[0], circle::y) + c.r * std::sin(mid), 0) << c.angle;
  }
}

TEST_F(ArcTest, SecondPointOnTheFirstIsRefused) {
  Start(kArcTwoAngle);
  Ok(CArcDlg::kRadioTwoAngle, "0", "120");
  h.ClickAt(3, 3);
  h.ClickAt(3, 3);
  EXPECT_EQ(h.last_message(), "開始点と終了点が同じです");
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(h.last_prompt(), "２点目を指示");
}

// A right click takes back one point at a time. With no point left it reopens the dialog, and
// cancelling that ends the command.
TEST_F(ArcTest, RightButtonStepsBackThenReturnsToTheDialogOrEnds) {
  Start(kArc);
  Ok(CArcDlg::kRadioCentre, "0");
  h.ClickAt(0, 0);
  h.ClickAt(5, 0);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.last_prompt(), "円弧の開始点を指示");
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.last_prompt(), "円弧の中心を指示");
  const size_t dialogs = h.frame().option_dialog_requests.size();
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(h.frame().option_dialog_requests.size(), dialogs + 1);
  EXPECT_NE(Dialog(), nullptr);
  h.DialogCancel();
  EXPECT_FALSE(h.Running());

  Start(kArcThree);
  h.Key(command::kKeyEscape);
  EXPECT_FALSE(h.Running());
}

// Measuring leaves the dialog for a few clicks and returns with the result filled in. From (10, 0)
// to (0, -10) about the origin the angle comes out as 90, not 270. A measured distance is divided
// by the unit ratio, the reverse of what drawing a fixed radius does.
TEST_F(ArcTest, MeasuringTheAngleAndTheRadius) {
  h.doc().page_settings().unit_ratio = 10;
  CArc* cmd = Start(kArc);
  CArcDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(CArcDlg::kRadioTwoAngle, true);
  d->PressButton(CArcDlg::kAnglePick);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().reference_prompt(0), "角度の中心を指示");
  EXPECT_EQ(h.app().reference_prompt(2), "角度の二点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, -10);
  EXPECT_DOUBLE_EQ(cmd->opening_angle(), 90);
  EXPECT_EQ(h.app().reference_prompt(0), "参照する図形を指示");
  d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Text(CArcDlg::kAngle), "90");

  d->UserSetChecked(CArcDlg::kRadioFixed, true);
  d->PressButton(CArcDlg::kRadiusPick);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().reference_prompt(0), "参照する一点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(30, 40);
  EXPECT_DOUBLE_EQ(cmd->radius(), 5);  // 50 drawing units at a ratio of 10

  // A cancelled measurement only returns to the dialog.
  Dialog()->PressButton(CArcDlg::kRadiusPick);
  h.RunUntilIdle();
  h.ClickAt(0, 0, 2);
  EXPECT_DOUBLE_EQ(cmd->radius(), 5);
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.app().reference_prompt(1), "参照する図形を指示");
}

// The angle's step is kept as "Increment" and the radius's as "IncrementR"; exchanging the keys
// would swap the two steps at the next start.
TEST_F(ArcTest, BothStepsSurviveOk) {
  Start(kArc);
  CArcDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->Spin(CArcDlg::kRadius).real_step = 2.5;
  d->Spin(CArcDlg::kAngle).real_step = 15;
  Ok(CArcDlg::kRadioCentre, "1");
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("Arc", "Increment", -1), 15);
  EXPECT_DOUBLE_EQ(h.app().GetProfileDouble("Arc", "IncrementR", -1), 2.5);
  h.Key(command::kKeyEscape);
  h.DialogCancel();
  CArc* cmd = Start(kArc);
  EXPECT_DOUBLE_EQ(cmd->radius_step(), 2.5);
  EXPECT_DOUBLE_EQ(cmd->angle_step(), 15);
}

// With no room for a record the finished arc is dropped, and the command goes back to its first
// step instead of ending.
TEST_F(ArcTest, AFullDrawingOnlyBeepsAndGoesOn) {
  h.LimitStore(0);
  CArc* cmd = Start(kArcCentre);
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, 10);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_TRUE(h.Running());
  EXPECT_EQ(cmd->step(), 0);
}

}  // namespace
}  // namespace commands::draw::testing
