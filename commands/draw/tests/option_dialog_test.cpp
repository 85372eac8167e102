/*
 * Drives the draw commands' option dialogs and the small helper functions around them, checking
 * what a user's action leaves behind. Most dialog tests follow one path: fill the dialog's public
 * fields, call Open to load them into the controls, act through the User... calls or PressButton,
 * then read the result and the fields back. A result of 1 means accepted, 2 cancelled, and 0 that
 * the dialog is still open. The fixture records messages and beeps so that refusals can be
 * checked, while tests that depend on application settings build a DrawHarness instead.
 */
#include <gtest/gtest.h>

#include "commands/draw/arc_dialog.h"
#include "commands/draw/circle_dialogs.h"
#include "commands/draw/mode_chooser.h"
#include "commands/draw/option_dialog.h"
#include "commands/draw/tests/draw_test_support.h"
#include "geometry/angles.h"
#include "ui/spin.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {
namespace {

// Dialogs alone: messages and beeps are recorded.
class DialogTest : public ::testing::Test {
 protected:
  platform::RecordingUserServices user;
  // Declared after the recorder because it holds a pointer to it: members are built in order and
  // destroyed in reverse, so the recorder outlives the scope.
  platform::ScopedUserServices scope{&user};
};

// ----- Mode chooser

using ModeChooserTest = DialogTest;

TEST_F(ModeChooserTest, OpensOnTheCurrentTypeAndEnterTakesTheFocusedButton) {
  // Choices 0 to 3 focus their own button. The values just outside that range, 4 and -1, fall back
  // to the first button, 121.
  const struct {
    int current, focused_button;
  } opening[] = {{0, 121}, {1, 122}, {2, 123}, {3, 2016}, {4, 121}, {-1, 121}};
  for (const auto& c : opening) {
    CCircleTypeDlg d;
    d.choice = c.current;
    d.Open();
    EXPECT_EQ(d.focus_request(), c.focused_button) << c.current;
  }
  CCircleTypeDlg d;
  d.choice = 0;
  d.Open();
  d.UserFocus(123);  // an arrow key moved the focus
  // Enter takes the button that has the focus, not the choice the dialog opened with: 123 is mode
  // 2, so choice goes from 0 to 2.
  d.UserEnter(123);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.choice, 2);
}

TEST_F(ModeChooserTest, EnterOnCancelCancelsAndAClickChooses) {
  CCircleTypeDlg d;
  d.choice = 1;
  d.Open();
  d.UserFocus(2);
  // Cancel is not a mode, so focusing it clears the tracked mode to -1. Enter then gives result 2
  // and leaves choice at the 1 it was opened with.
  EXPECT_EQ(d.focused_choice, -1);
  d.UserEnter(2);
  EXPECT_EQ(d.result(), 2);
  EXPECT_EQ(d.choice, 1);

  // The same object is opened again after a cancel, and a click chooses at once without Enter.
  d.Open();
  d.PressButton(CCircleTypeDlg::kThreeLines);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.choice, 3);
}

TEST_F(ModeChooserTest, TrackModeButtonFocusMapsButtonsToModes) {
  CModeChooserDlg d(CCircleTypeDlg::Template());
  const struct {
    int id, mode;
  } cases[] = {{121, 0}, {122, 1}, {123, 2}, {2016, 3}, {2, -1}};
  for (const auto& c : cases) {
    // One dialog serves all the rows, so each call has to replace the mode left by the row before,
    // including the change from 3 to -1 on Cancel.
    TrackModeButtonFocus(d, c.id);
    EXPECT_EQ(d.focused_choice, c.mode) << c.id;
  }
  TrackModeButtonFocus(d, 121);
  TrackModeButtonFocus(d, 999);  // not a mode button: unchanged
  EXPECT_EQ(d.focused_choice, 0);
  // Every button of the template notifies its focus.
  for (const ui::ControlDecl& c : CCircleTypeDlg::Template().controls) {
    // Focus tracking depends on this flag: a button without it would not report its focus, and
    // Enter could then act on an old mode.
    EXPECT_TRUE(c.flags & ui::kControlFocusNotify) << c.id;
  }
}

// ----- Arc dialog

using ArcDialogTest = DialogTest;

TEST_F(ArcDialogTest, RadiosAndThePictureChooseTheKind) {
  CArcDlg d;
  d.kind = 0;
  d.Open();
  // Indexed by kind. The ids are not consecutive, since kind 1 is 1033, so a kind cannot be worked
  // out from its id by subtraction.
  const int radios[] = {121, 1033, 123, 124, 125};
  for (int k = 0; k < 5; ++k) {
    d.UserSetChecked(radios[k], true);
    EXPECT_EQ(d.kind, k);
    EXPECT_EQ(d.picture().kind(), k);
    EXPECT_EQ(d.picture().picture(), CArcKindButton::PictureOfKind(k));
  }
  // Enabling by kind.
  d.UserSetChecked(125, true);
  // Kind 4 takes an angle but no radius, kind 1 takes neither, and kind 3 takes a radius but no
  // angle.
  EXPECT_FALSE(d.Enabled(CArcDlg::kRadius));
  EXPECT_TRUE(d.Enabled(CArcDlg::kAngle));
  EXPECT_TRUE(d.Enabled(CArcDlg::kAnglePick));
  d.UserSetChecked(1033, true);
  EXPECT_FALSE(d.Enabled(CArcDlg::kRadius));
  EXPECT_FALSE(d.Enabled(CArcDlg::kAngleEval));
  d.UserSetChecked(124, true);
  EXPECT_TRUE(d.Enabled(CArcDlg::kRadiusPick));
  EXPECT_FALSE(d.Enabled(CArcDlg::kAngle));

  // Right on kind 0 goes to kind 4 and checks 125; five left clicks return.
  d.UserSetChecked(121, true);
  d.PictureClicked(true);
  EXPECT_EQ(d.kind, 4);
  EXPECT_TRUE(d.Checked(125));
  EXPECT_FALSE(d.Checked(121));
  EXPECT_EQ(d.picture().previous_kind(), 0);
  // There are five kinds, so five forward steps from 4 pass through 0, 1, 2 and 3 and end on 4
  // again. One more step wraps to 0.
  for (int i = 0; i < 5; ++i) d.PictureClicked(false);
  EXPECT_EQ(d.kind, 4);
  d.PictureClicked(false);
  EXPECT_EQ(d.kind, 0);
  EXPECT_TRUE(d.Checked(121));
}

// OK checks only the value that the chosen kind uses. Radio 125 refuses the angles 360, 0 and
// empty with a beep and puts 180 in the edit, but accepts a radius of 0. Radios 121 and 124 refuse
// a radius that is zero, negative or not a number, without a beep. Radios 1033 and 123 accept a
// radius of 0.
TEST_F(ArcDialogTest, OkChecksRadiusAndAngleByKind) {
  const struct {
    int radio;
    const char* radius;
    const char* angle;
    int result;      // 0: stays open
    int message;     // shown, 0 none
    bool beep;
    const char* angle_after;
  } cases[] = {
      {125, "10", "360", 0, 43108, true, "180"},
      {125, "10", "", 0, 43108, true, "180"},
      {125, "10", "0", 0, 43108, true, "180"},
      {125, "0", "90", 1, 0, false, "90"},
      {121, "0", "90", 0, 43048, false, "90"},
      {124, "-1", "90", 0, 43048, false, "90"},
      {121, "abc", "90", 0, 43048, false, "90"},
      {1033, "0", "90", 1, 0, false, "90"},
      {123, "0", "0", 1, 0, false, "0"},
  };
  for (const auto& c : cases) {
    // The recorder belongs to the fixture and lives through the whole loop, so the counts below
    // would include earlier rows without this.
    user.Clear();
    CArcDlg d;
    d.kind = 0;
    d.Open();
    d.UserSetChecked(c.radio, true);
    d.UserSetText(CArcDlg::kRadius, c.radius);
    d.UserSetText(CArcDlg::kAngle, c.angle);
    d.PressButton(1);
    EXPECT_EQ(d.result(), c.result) << c.radio << " " << c.radius << " " << c.angle;
    EXPECT_EQ(d.is_open(), c.result == 0);
    EXPECT_EQ(d.Text(CArcDlg::kAngle), c.angle_after);
    EXPECT_EQ(user.beeps.size(), c.beep ? 1u : 0u);
    if (c.message) {
      ASSERT_EQ(user.messages.size(), 1u);
      EXPECT_EQ(user.messages[0].text, std::string(platform::MessageText(c.message)));
    } else {
      EXPECT_TRUE(user.messages.empty());
    }
  }
}

TEST_F(ArcDialogTest, PickButtonsCloseWithTheirFlagAndStepsAreReadBack) {
  CArcDlg d;
  d.kind = 0;
  d.radius_step = 2.5;
  d.Open();
  EXPECT_EQ(d.Spin(CArcDlg::kRadius).real_step, 2.5);
  d.Spin(CArcDlg::kAngle).real_step = 15;  // the field's own step dialog
  // OK would refuse this radius for kind 0, but the pick button closes the dialog because the
  // typed value is about to be replaced.
  d.UserSetText(CArcDlg::kRadius, "0");
  d.PressButton(CArcDlg::kRadiusPick);  // the radius will be measured
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.measure_radius, 1);
  // The step was changed on the control while the dialog was open; closing copies it back to the
  // field.
  EXPECT_EQ(d.angle_step, 15);
}

// ----- Fixed-radius circle dialog

using CircleDialogTest = DialogTest;

TEST_F(CircleDialogTest, OriginCodesAndCellCodes) {
  const struct {
    int origin, cell;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {7, 9}, {8, 10}};
  for (const auto& c : cases) {
    EXPECT_EQ(OriginCellOfCode(c.origin), c.cell);
    EXPECT_EQ(OriginCodeOfCell(c.cell), c.origin);
  }
  CCircleDlg d;
  d.origin_code = 7;
  d.radius = 5;
  d.Open();
  // The control reports the cell number, while origin_code holds the stored code; here 7 is shown
  // as 9.
  EXPECT_EQ(d.origin().code(), 9);
  d.origin().Choose(2);
  d.PressButton(1);
  EXPECT_EQ(d.origin_code, 2);
}

TEST_F(CircleDialogTest, TheTwoTypeChecksExcludeEachOtherAndGreyTheOffsets) {
  CCircleDlg d;
  d.type = 5;
  d.Open();
  EXPECT_TRUE(d.Checked(CCircleDlg::kTangentTwoFigures));
  EXPECT_FALSE(d.Enabled(CCircleDlg::kOrigin));
  d.UserSetChecked(CCircleDlg::kThroughTwoPoints, true);
  EXPECT_FALSE(d.Checked(CCircleDlg::kTangentTwoFigures));
  EXPECT_FALSE(d.Enabled(CCircleDlg::kXOffset));
  EXPECT_TRUE(d.Enabled(CCircleDlg::kRadius));
  // With neither type checked, the offset and origin controls become usable again.
  d.UserSetChecked(CCircleDlg::kThroughTwoPoints, false);
  for (int id : {CCircleDlg::kXOffset, CCircleDlg::kYPick, CCircleDlg::kOrigin,
                 CCircleDlg::kXSign, CCircleDlg::kYCopy}) {
    EXPECT_TRUE(d.Enabled(id)) << id;
  }
  d.UserSetChecked(CCircleDlg::kTangentTwoFigures, true);
  d.UserSetText(CCircleDlg::kRadius, "3");
  d.PressButton(1);
  EXPECT_EQ(d.type, 5);
  // "bFillColor" has no control.
  for (const ui::ControlDecl& c : CCircleDlg::Template().controls) {
    EXPECT_EQ(c.text.find("Fill"), std::string::npos);
  }
}

TEST_F(CircleDialogTest, RadiusZeroStaysOpenUnlessAValueIsMeasured) {
  CCircleDlg d;
  d.Open();
  d.UserSetText(CCircleDlg::kRadius, "0");
  d.PressButton(1);
  EXPECT_TRUE(d.is_open());
  EXPECT_EQ(d.focus_request(), CCircleDlg::kRadius);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "半径には０より大きな値を入力してください");
  // The edit still holds 0 from the refused OK, yet the pick button closes the same dialog.
  d.PressButton(CCircleDlg::kRadiusPick);
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(d.measure_radius, 1);
}

TEST_F(CircleDialogTest, OffsetButtonsActOnTheirEdits) {
  CCircleDlg d;
  d.x_offset = 5;
  d.y_offset = 2;
  d.Open();
  d.PressButton(CCircleDlg::kXSign);
  EXPECT_EQ(d.Text(CCircleDlg::kXOffset), "-5");
  // Copies the X edit as it now stands, sign change included, so Y goes from 2 to -5. It has to
  // come before the X edit is zeroed.
  d.PressButton(CCircleDlg::kYCopy);
  EXPECT_EQ(d.Text(CCircleDlg::kYOffset), "-5");
  d.PressButton(CCircleDlg::kXZero);
  EXPECT_EQ(d.Text(CCircleDlg::kXOffset), "0");
}

// Typing an offset ticks its switch only while General "bEditCheck" is on.
TEST(CircleDialogEditCheck, TypingTicksTheSwitch) {
  for (int edit_check : {1, 0}) {
    testing::DrawHarness h;
    h.app().settings.bEditCheck = edit_check;
    CCircleDlg d;
    d.Open();
    d.UserSetText(CCircleDlg::kXOffset, "12");
    d.UserSetText(CCircleDlg::kYOffset, "3");
    EXPECT_EQ(d.Checked(CCircleDlg::kXCheck), edit_check == 1);
    EXPECT_EQ(d.Checked(CCircleDlg::kYCheck), edit_check == 1);
  }
}

// ----- Measuring, Ctrl and the first step

TEST(OptionRoad, MeasurePromptsAndPointCounts) {
  // The prompts are message ids, with 0 for none. The count is separate from them: kFigure needs
  // one point but has no prompt here.
  const struct {
    Measure what;
    int first, second, third, count;
  } cases[] = {
      {Measure::kDistance, 51421, 51422, 0, 2},
      {Measure::kSweepAngle, 51427, 51428, 51429, 3},
      {Measure::kDirectionAngle, 51428, 51429, 0, 2},
      {Measure::kRatio, 51430, 51431, 51432, 3},
      {Measure::kFigure, 0, 0, 0, 1},
      {Measure::kNone, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const MeasurePrompts m = PromptsOf(c.what);
    EXPECT_EQ(m.prompts[0], c.first);
    EXPECT_EQ(m.prompts[1], c.second);
    EXPECT_EQ(m.prompts[2], c.third);
    EXPECT_EQ(m.count, c.count);
  }
}

TEST(OptionRoad, CtrlTurnsByTheSettingBothWays) {
  testing::DrawHarness h;
  h.app().settings.CtrlRAngle = 90;
  EXPECT_DOUBLE_EQ(TurnByCtrl(0, false), 90);
  // Results wrap into one turn: 300 + 90 = 390 becomes 30, and 0 - 90 becomes 270.
  EXPECT_DOUBLE_EQ(TurnByCtrl(300, false), 30);
  EXPECT_DOUBLE_EQ(TurnByCtrl(0, true), 270);
  command::InputRequest r;
  r.flags = command::kFlagCtrl;
  EXPECT_TRUE(CtrlHeld(r));
  r.button = 2;
  EXPECT_TRUE(StepsBack(r));
  // The button is cleared so that Escape alone has to make StepsBack true.
  r.button = 0;
  r.key = command::kKeyEscape;
  EXPECT_TRUE(StepsBack(r));
  r.key = command::kKeyEnter;
  EXPECT_FALSE(StepsBack(r));
}

TEST(OptionRoad, UnitRatioGuardsUnusableValues) {
  document::COrvaneDoc doc;
  EXPECT_EQ(UnitRatio(nullptr), 1.0);
  // NaN needs its own case because every ordered comparison with it is false, so a plain "<= 0"
  // check would let it through.
  for (double bad : {0.0, -2.0, std::nan("")}) {
    doc.page_settings().unit_ratio = bad;
    EXPECT_EQ(UnitRatio(&doc), 1.0);
  }
  doc.page_settings().unit_ratio = 100;
  EXPECT_EQ(UnitRatio(&doc), 100.0);
}

}  // namespace
}  // namespace commands::draw
