/*
 * Drives the ARROW command through a fake application: settings go into a profile, the menu item
 * starts the command, dialog answers, clicks and keys follow, and the records, prompts, beeps and
 * undo steps that result are checked. The command works in two ways, chosen by "Opl": 1 draws a
 * shaft through clicked points, 0 adds heads to a picked figure. The settings have to be in the
 * profile before the command starts, since it reads them as it opens. Each test has its own
 * harness, with its own drawing and profile.
 */
#include "commands/annotation/arrow_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "geometry/tests/chain_fixtures.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::annotation {
namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// End points in stored order, so a comparison also fails when a line runs the wrong way: the barbs
// run from their outer end to the tip.
struct Seg {
  double x1, y1, x2, y2;
};

class ArrowTest : public ::testing::Test {
 protected:
  ArrowTest() {
    RegisterAnnotationCommands();
    h.app().CreateCommands();
    platform::SetAppProfile(&h.profile());
  }
  // The application profile is a global pointer into `h`. It is cleared here because `h` is
  // destroyed right after this body, and the pointer would otherwise outlive the profile.
  ~ArrowTest() override { platform::SetAppProfile(nullptr); }

  // Null when no dialog is open and also when the open one is of another class, so the tests read
  // a null as ARROW's dialog being gone.
  CArrowDlg* Dialog() { return dynamic_cast<CArrowDlg*>(h.app().CurrentOptionDialog()); }
  // Null once ARROW has ended, which is how the tests tell an ended command from one that waits
  // for input.
  CArrow* Running() { return dynamic_cast<CArrow*>(h.app().current_command()); }
  // Starts ARROW from its menu item with these settings and confirms the
  // dialog as it opens.
  CArrow* StartWith(int figure, int an_end, double length = 10, double angle = 90,
                    bool ok = true) {
    h.profile().WriteInt("Arrow", "Figure", figure);
    h.profile().WriteInt("Arrow", "AnEnd", an_end);
    // By points. "OutSizeChk" and "ActiveChk" are left alone here, so a test that needs them
    // writes them before the call.
    h.profile().WriteInt("Arrow", "Opl", 1);
    h.app().WriteProfileDouble("Arrow", "Length", length);
    h.app().WriteProfileDouble("Arrow", "Angle", angle);
    EXPECT_TRUE(h.app().OnMenuCommand(CArrow::kCommandId));
    h.RunUntilIdle();
    // With `ok` false the dialog stays open for the test to work on.
    if (ok) h.DialogOk();
    return Running();
  }
  // Starts ARROW on data ("Opl" 0) with these settings and confirms the
  // dialog.
  CArrow* StartOnData(int figure, int an_end, int polyline_chk = 0, int active = 0,
                      double length = 10, int out_size = 0) {
    // The options are written even at their default values, so a second start in the same test
    // does not inherit those of the first.
    h.profile().WriteInt("Arrow", "Figure", figure);
    h.profile().WriteInt("Arrow", "AnEnd", an_end);
    h.profile().WriteInt("Arrow", "Opl", 0);
    h.profile().WriteInt("Arrow", "PolyLineChk", polyline_chk);
    h.profile().WriteInt("Arrow", "ActiveChk", active);
    h.profile().WriteInt("Arrow", "OutSizeChk", out_size);
    h.app().WriteProfileDouble("Arrow", "Length", length);
    // A head opening of 90 degrees puts each barb length * tan(45) off the shaft, so for a length
    // of 10 the barbs end 10 along and 10 to either side.
    h.app().WriteProfileDouble("Arrow", "Angle", 90);
    EXPECT_TRUE(h.app().OnMenuCommand(CArrow::kCommandId));
    h.RunUntilIdle();
    h.DialogOk();
    return Running();
  }
  int AddRecords(const geometry::testing::Records& records) {
    // The result is the figure's index in the drawing, which PickAt takes.
    return h.doc().AddPrimitive(static_cast<int>(records.size()), records.data());
  }
  // A polyline of line members through the points.
  int AddPolyline(std::initializer_list<std::pair<double, double>> points) {
    geometry::testing::Records r;
    geometry::testing::AddPolyline(&r, points);
    return AddRecords(r);
  }
  // The user picks the figure at `index` at a drawing point (and on a
  // polyline its member at `member`).
  void PickAt(double x, double y, int index, int member = -1) {
    h.ScriptPick(x, y, index);
    // The member is filed under the same point as the click. Members count from 1, as record 0 of
    // a polyline is its header, so 0 and -1 both leave the member unset.
    if (member > 0) h.view().picks_script.segments[command::testing::FakePicks::At({x, y})] = member;
    h.ClickAt(x, y);
  }
  int LivePolylines() {
    int n = 0;
    for (const PrimitiveRecord* r : Live()) n += r->type() == geometry::OBJ_POLYLINE;
    return n;
  }
  std::vector<const PrimitiveRecord*> Live() { return h.Live(); }
  // Live() gives one pointer per figure, so the line members of a polyline do not appear here;
  // they are reached by offset from the polyline's first record.
  std::vector<Seg> Lines() {
    std::vector<Seg> out;
    for (const PrimitiveRecord* r : Live())
      if (r->type() == geometry::OBJ_LINE)
        out.push_back({Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)});
    return out;
  }
  void ExpectLines(const std::vector<Seg>& want) {
    const std::vector<Seg> got = Lines();
    // A wrong count leaves only this helper, not the calling test, and keeps the loop from reading
    // past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x1, want[i].x1, 1e-9);
      EXPECT_NEAR(got[i].y1, want[i].y1, 1e-9);
      EXPECT_NEAR(got[i].x2, want[i].x2, 1e-9);
      EXPECT_NEAR(got[i].y2, want[i].y2, 1e-9);
    }
  }

  draw::testing::DrawHarness h;
};

TEST_F(ArrowTest, OneHeadIsOneUndoStepAndTheCommandGoesOn) {
  CArrow* cmd = StartWith(0, 0);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "矢印：第１点");
  const int steps = h.undo_steps();
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "矢印：第２点");
  // Three lines of the closed head and the shaft: the preview holds as many records as the second
  // click adds.
  EXPECT_EQ(cmd->request().rubber_count, 4);
  EXPECT_EQ(cmd->request().document, &h.doc());
  h.ClickAt(100, 0);
  // The tip is at the first point. The barbs start 10 along the shaft and 10 to each side, the
  // third line closes them, and the shaft comes last at full length.
  ExpectLines({{10, -10, 0, 0}, {10, 10, 0, 0}, {10, -10, 10, 10}, {0, 0, 100, 0}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(cmd->Step, 0);
  EXPECT_EQ(h.last_prompt(), "矢印：第１点");
  // StartWith does not write "ActiveChk", so the 1 is not put there by the test.
  EXPECT_EQ(cmd->ActiveChk, 1);
  // One undo has to take away all four lines, since they went in as one step.
  h.doc().OnEditUndo();
  EXPECT_TRUE(Live().empty());
}

// With a head at both ends the trimmed shaft loses the head length twice: 0 to 100 becomes 10 to
// 90. The second head looks back from (100, 0), so its first barb lies above the shaft where that
// of the first head lies below.
TEST_F(ArrowTest, TwoHeadsOfTheTrimmedFigure) {
  StartWith(1, 1);
  h.ClickAt(0, 0);
  h.ClickAt(100, 0);
  ExpectLines({{10, -10, 0, 0},
               {10, 10, 0, 0},
               {10, -10, 10, 10},
               {90, 10, 100, 0},
               {90, -10, 100, 0},
               {90, 10, 90, -10},
               {10, 0, 90, 0}});
}

// Figures 2 and 8 ask on which side the head lies; the right button there
// goes back to the second point with the first kept.
TEST_F(ArrowTest, DirectionStepOfTheSidedFigures) {
  struct Case {
    int figure;
    double dir_y;
    std::vector<Seg> lines;
  };
  // The direction point is clicked at x 50, and the sign of its y picks the side: 20 gives the
  // barb from (10, 10), -20 the one from (10, -10). Figure 2 adds the line from the barb's outer
  // end back to the shaft at (10, 0).
  const Case cases[] = {
      {8, 20, {{10, 10, 0, 0}, {0, 0, 100, 0}}},
      {8, -20, {{10, -10, 0, 0}, {0, 0, 100, 0}}},
      {2, -20, {{10, -10, 0, 0}, {10, -10, 10, 0}, {0, 0, 100, 0}}},
  };
  for (const Case& c : cases) {
    // Gives each case its own number in the trace: 820, 780 and 180.
    SCOPED_TRACE(c.figure * 100 + c.dir_y);
    CArrow* cmd = StartWith(c.figure, 0);
    ASSERT_NE(cmd, nullptr);
    h.ClickAt(0, 0);
    h.ClickAt(100, 0);
    EXPECT_EQ(cmd->Step, 2);
    EXPECT_EQ(h.last_prompt(), "矢印：方向");
    EXPECT_EQ(cmd->request().shape, command::kShapeLine2D);
    // The rubber line starts at the middle of the shaft, (0 + 100) / 2 = 50.
    EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 50);
    // Button 2 is the right button. Only the second point is given up, so one more click is enough
    // to reach the direction step again.
    h.ClickAt(30, 30, 2);
    EXPECT_EQ(cmd->Step, 1);
    EXPECT_DOUBLE_EQ(cmd->FirstPoint.x, 0);
    h.ClickAt(100, 0);
    const int beeps = h.beeps();
    h.ClickAt(100, 0);  // the direction point may not be an end of the shaft
    EXPECT_EQ(h.beeps(), beeps + 1);
    EXPECT_EQ(cmd->Step, 2);
    h.ClickAt(50, c.dir_y);
    ExpectLines(c.lines);
    // Escape leads to the dialog, and its Cancel ends the command. The undo loop below empties the
    // drawing, since lines left over would be counted in the next case.
    h.Key(command::kKeyEscape);
    h.DialogCancel();
    EXPECT_EQ(Running(), nullptr);
    while (!Live().empty()) h.doc().OnEditUndo();
  }
}

// The second click is 100 across and 10 up, so the larger part wins and y is pulled back to 0.
// Figure 9 is a single stroke centred on the first point: half the length, 5, each way, and 5 *
// tan(45) = 5 up and down.
TEST_F(ArrowTest, ShiftMakesTheShaftHorizontalOrVertical) {
  StartWith(9, 0, 10, 45);
  h.ClickAt(0, 0);
  h.ClickAt(100, 10, 1, command::kFlagShift);
  ExpectLines({{-5, -5, 5, 5}, {0, 0, 100, 0}});
}

// Two equal points give a shaft without a direction, so nothing is built. The first point is kept
// and the command still waits for the second.
TEST_F(ArrowTest, EqualPointsBeepAndAskAgain) {
  CArrow* cmd = StartWith(0, 0);
  h.ClickAt(5, 5);
  const int beeps = h.beeps();
  h.ClickAt(5, 5);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(cmd->Step, 1);
  EXPECT_TRUE(Live().empty());
}

// At the second point the right button drops the first one; with no point left to drop it brings
// the dialog back, and Cancel there ends the command.
TEST_F(ArrowTest, RightButtonStepsBackThenShowsTheDialog) {
  CArrow* cmd = StartWith(0, 0);
  h.ClickAt(0, 0);
  h.ClickAt(0, 0, 2);
  EXPECT_EQ(cmd->Step, 0);
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
  h.DialogCancel();
  EXPECT_EQ(Running(), nullptr);
}

TEST_F(ArrowTest, PreviewFollowsTheCursor) {
  CArrow* cmd = StartWith(7, 1);
  h.ClickAt(0, 0);
  command::InputRequest* r = h.app().current_request();
  ASSERT_NE(r, nullptr);
  // The cursor is moved by writing the request directly, without a click, so the band has to be
  // refreshed by hand.
  r->world = {0, 50, 0};
  cmd->UpdateRubberBand();
  // Two open heads of two lines each and the shaft make 5; the shaft is the last one, at index 4,
  // and ends at the cursor.
  EXPECT_EQ(cmd->request().rubber_count, 5);
  const PrimitiveRecord* p = cmd->request().rubber_records;
  ASSERT_NE(p, nullptr);
  EXPECT_DOUBLE_EQ(Get(&p[4], line::y2), 50);
}

// OK refuses a length not above 0 and the angles that give no head, and
// keeps the stored settings until the values pass.
TEST_F(ArrowTest, RefusedValuesBringTheDialogBack) {
  struct Case {
    int figure;
    const char* length;
    const char* angle;
    const char* message;  // empty: accepted
  };
  // The width of figure 0 follows tan(angle / 2): 0 and 360 give none, and 180 has no finite one.
  // The stroke of figure 9 follows tan(angle) and so fails at 90 and 270. 390 passes, as its half,
  // 195, has the tangent of 15.
  const Case cases[] = {
      {0, "0", "30", "０より大きい数値を入力してください。"},
      {0, "-3", "30", "０より大きい数値を入力してください。"},
      {0, "10", "180", "別の角度を指定してください。"},
      {0, "10", "360", "別の角度を指定してください。"},
      {0, "10", "0", "別の角度を指定してください。"},
      {9, "10", "90", "別の角度を指定してください。"},
      {9, "10", "270", "別の角度を指定してください。"},
      {0, "10", "90", ""},
      {0, "10", "390", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.length) + " " + c.angle);
    h.app().WriteProfileDouble("Arrow", "Length", 7);
    StartWith(c.figure, 0, 7, 30, false);
    CArrowDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    const size_t messages = h.user().messages.size();
    h.DialogOk({{CArrowDlg::kLength, c.length}, {CArrowDlg::kAngle, c.angle}});
    if (*c.message) {
      ASSERT_GT(h.user().messages.size(), messages);
      EXPECT_EQ(h.last_message(), c.message);
      EXPECT_NE(Dialog(), nullptr);
      // A refused OK must leave the profile as it was, with the 7 written before the start.
      EXPECT_EQ(h.app().GetProfileDouble("Arrow", "Length", 0), 7);
      h.DialogCancel();
    } else {
      EXPECT_EQ(h.user().messages.size(), messages);
      EXPECT_EQ(h.last_prompt(), "矢印：第１点");
      // The angle is stored as typed: 390 stays 390 and is not reduced to 30.
      EXPECT_EQ(h.app().GetProfileDouble("Arrow", "Angle", 0), std::stod(c.angle));
      // An accepted OK has closed the dialog, so Escape has to bring it back before it can be
      // cancelled; in the refused branch it is still open.
      h.Key(command::kKeyEscape);
      h.DialogCancel();
    }
    EXPECT_EQ(Running(), nullptr);
  }
}

TEST_F(ArrowTest, OutOfRangeSettingsAreClampedOnRead) {
  h.profile().WriteInt("Arrow", "Figure", 42);
  h.profile().WriteInt("Arrow", "AnEnd", -5);
  ASSERT_TRUE(h.app().OnMenuCommand(CArrow::kCommandId));
  h.RunUntilIdle();
  CArrow* cmd = Running();
  ASSERT_NE(cmd, nullptr);
  // Both values are brought to the nearest end of their range: 42 becomes the last figure, 9, and
  // -5 becomes 0.
  EXPECT_EQ(cmd->Figure, 9);
  EXPECT_EQ(cmd->AnEnd, 0);
  ASSERT_NE(Dialog(), nullptr);
  // Buttons are numbered from 1 here while figures start at 0, so figure 9 is button 10.
  EXPECT_EQ(Dialog()->m_nPressedButton, 10);
}

TEST_F(ArrowTest, PaperLengthsFollowTheDrawingScale) {
  // A paper length is divided by the scale: 3 / 0.01 = 300 in the drawing. The shaft comes from
  // the clicks and is not scaled.
  h.doc().page_settings().drawing_scale = 0.01;
  h.profile().WriteInt("Arrow", "OutSizeChk", 1);
  StartWith(7, 0, 3, 90);
  h.ClickAt(0, 0);
  h.ClickAt(1000, 0);
  ExpectLines({{300, -300, 0, 0}, {300, 300, 0, 0}, {0, 0, 1000, 0}});
}

TEST_F(ArrowTest, MeasuredLengthAndAngle) {
  h.doc().page_settings().drawing_scale = 0.01;
  h.profile().WriteInt("Arrow", "OutSizeChk", 1);
  CArrow* cmd = StartWith(0, 0, 3, 30, false);
  CArrowDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->PressButton(CArrowDlg::kLengthPick);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().reference_prompt(0), "参照する一点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(300, 400);
  EXPECT_DOUBLE_EQ(cmd->Length, 5);  // 500 drawing units at 1/100
  d = Dialog();
  ASSERT_NE(d, nullptr);
  // The angle is measured even while the length text does not read.
  d->UserSetText(CArrowDlg::kLength, "abc");
  d->PressButton(CArrowDlg::kAnglePick);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().reference_prompt(0), "角度の中心を指示");
  h.ClickAt(0, 0);
  h.ClickAt(10, 0);
  h.ClickAt(0, -10);  // 270 degrees between the rays
  // The smaller angle between the rays is taken, 360 - 270 = 90.
  EXPECT_DOUBLE_EQ(cmd->Angle, 90);
  EXPECT_DOUBLE_EQ(cmd->Length, 5);
  ASSERT_NE(Dialog(), nullptr);
  // Nothing is stored before the values pass an OK without measuring.
  EXPECT_EQ(h.app().GetProfileDouble("Arrow", "Length", 0), 3);
  // This OK passes and stores the measured 5, so the "abc" typed before the pick is gone from the
  // length field too.
  h.DialogOk();
  EXPECT_EQ(h.app().GetProfileDouble("Arrow", "Length", 0), 5);
  EXPECT_EQ(h.app().GetProfileDouble("Arrow", "Angle", 0), 90);
}

TEST_F(ArrowTest, DialogShowsTheFigureAndTheInvertedPickOption) {
  h.profile().WriteInt("Arrow", "Figure", 6);
  h.profile().WriteInt("Arrow", "Opl", 1);
  ASSERT_TRUE(h.app().OnMenuCommand(CArrow::kCommandId));
  h.RunUntilIdle();
  CArrowDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->place_at_cursor, 0);
  EXPECT_EQ(d->caption(), "矢印");
  // Exactly one button is down, that of the stored figure.
  for (int k = 0; k < kArrowFigures; ++k) {
    EXPECT_EQ(d->m_FigureButtons[k].m_bDown, k == 6 ? 1 : 0);
    EXPECT_FALSE(d->m_FigureButtons[k].picture().empty());
    EXPECT_EQ(d->m_FigureButtons[k].picture().width(), 16);
  }
  // The box is the inverse of "Opl": 1 shows it clear, and ticking it below makes OK store 0.
  EXPECT_FALSE(d->Checked(CArrowDlg::kPrimitive));
  // 1059 is the button of figure 0. Pressing it releases figure 6, whose number counted from 1 is
  // kept as the previous button, 7, and the dialog stays open.
  d->PressButton(1059);
  EXPECT_EQ(d->m_FigureButtons[6].m_bDown, 0);
  EXPECT_EQ(d->m_FigureButtons[0].m_bDown, 1);
  EXPECT_EQ(d->m_nPreviousButton, 7);
  EXPECT_TRUE(d->is_open());
  d->UserSetChecked(CArrowDlg::kPrimitive, true);
  ui::SpinEditState& s = d->Spin(CArrowDlg::kLength);
  // The step of the spin is a setting of its own, saved as "LengthInc" on OK.
  s.real_step = 2.5;
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("Arrow", "Opl", 1), 0);
  EXPECT_EQ(h.profile().GetInt("Arrow", "Figure", -1), 0);
  EXPECT_EQ(h.app().GetProfileDouble("Arrow", "LengthInc", 0), 2.5);
  // On data a click on nothing beeps, and the pick is asked again.
  EXPECT_EQ(h.last_prompt(), "矢印：データを選択");
  const int beeps = h.beeps();
  h.ClickAt(10, 10);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.last_prompt(), "矢印：データを選択");
  EXPECT_TRUE(Live().empty());
}

TEST_F(ArrowTest, BSpecialIsReadAndWrittenBack) {
  h.profile().WriteInt("Arrow", "bSpecial", 3);
  StartWith(0, 0, 10, 30, false);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->m_bSpecial, 3);
  // The dialog has already read 3. Changing the profile to 0 under it shows that OK writes the
  // held value back rather than leaving the entry alone.
  h.profile().WriteInt("Arrow", "bSpecial", 0);
  h.DialogOk();
  EXPECT_EQ(h.profile().GetInt("Arrow", "bSpecial", -1), 3);
}

TEST_F(ArrowTest, AFullDrawingShowsTheMessageAndEndsTheCommand) {
  h.doc().InitDrawingData(1003);
  // The limit is the store's present capacity, so it cannot grow to take the arrow. The command
  // then ends with its message instead of asking again.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  StartWith(0, 0);
  h.ClickAt(0, 0);
  h.ClickAt(100, 0);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。矢印コマンドを終了します。");
  EXPECT_EQ(Running(), nullptr);
}

TEST_F(ArrowTest, AClickInAnotherDrawingsViewIsIgnored) {
  CArrow* cmd = StartWith(0, 0);
  h.ClickAt(0, 0);
  document::COrvaneDoc other;
  command::testing::FakeView other_view(&other);
  // The request is filled as a valid second point and OnPoint is called directly, so the foreign
  // view is the only reason left for the click to be ignored. Not even a beep is given.
  h.app().current_request()->button = 1;
  h.app().current_request()->world = {100, 0, 0};
  const int beeps = h.beeps();
  cmd->OnPoint(&other_view);
  EXPECT_EQ(h.beeps(), beeps);
  EXPECT_EQ(cmd->Step, 1);
  EXPECT_TRUE(Live().empty());
}

// ----- On data.

TEST_F(ArrowTest, HeadsOnAPickedLineAreOneUndoStepAndThePickGoesOn) {
  const int l = AddRecords({geometry::testing::Line(0, 0, 100, 0)});
  CArrow* cmd = StartOnData(0, 0);
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), "矢印：データを選択");
  const int steps = h.undo_steps();
  // 80 is nearer to the end at 100 than to the one at 0, so the head goes there with its barbs at
  // 90. The line itself is untouched and stays first.
  PickAt(80, 0, l);
  ExpectLines({{0, 0, 100, 0}, {90, 10, 100, 0}, {90, -10, 100, 0}, {90, 10, 90, -10}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.last_prompt(), "矢印：データを選択");
  EXPECT_EQ(Running(), cmd);
  h.doc().OnEditUndo();
  ExpectLines({{0, 0, 100, 0}});
  // A click on nothing beeps and adds nothing.
  const int beeps = h.beeps();
  h.ClickAt(500, 500);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Live().size(), 1u);
  // The right button goes back to the dialog.
  h.ClickAt(0, 0, 2);
  h.RunUntilIdle();
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(ArrowTest, ATrimmingFigureReplacesThePickedLineAndUndoBringsItBack) {
  const int l = AddRecords({geometry::testing::Line(0, 0, 100, 0)});
  StartOnData(1, 0);
  const int steps = h.undo_steps();
  // The pick near 0 puts the tip there, so the line is cut back to start at 10. Adding the cut
  // line and the head and deleting the old line share one step, which is why one undo restores it.
  PickAt(20, 0, l);
  ExpectLines({{10, 0, 100, 0}, {10, -10, 0, 0}, {10, 10, 0, 0}, {10, -10, 10, 10}});
  EXPECT_EQ(h.undo_steps(), steps + 1);
  h.doc().OnEditUndo();
  ExpectLines({{0, 0, 100, 0}});
}

TEST_F(ArrowTest, HeadsTakeTheCurrentAttributesWithActiveChk) {
  geometry::testing::Records line = {geometry::testing::Line(0, 0, 100, 0)};
  line[0].set_color(5);
  const int l = AddRecords(line);
  h.doc().current_attributes().color = 9;
  StartOnData(6, 0, 0, 1);
  PickAt(20, 0, l);
  const std::vector<const PrimitiveRecord*> live = Live();
  // The dot counts once among the live figures although a circle takes two records, hence 2 in
  // all.
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0]->type(), geometry::OBJ_LINE);
  EXPECT_EQ(live[0]->color(), 5);  // the cut-back line keeps its own
  EXPECT_EQ(live[1]->type(), geometry::OBJ_CIRCLE);
  EXPECT_EQ(live[1]->color(), 9);
}

TEST_F(ArrowTest, APolylineMemberGetsTheHeadWithPolyLineChk) {
  const int p = AddPolyline({{0, 0}, {100, 0}, {100, 100}});
  StartOnData(0, 0, 1);
  // Member 2 runs from (100, 0) to (100, 100). The pick at y 70 is nearer its upper end, so the
  // tip is at (100, 100) and the barbs start at y 90, 10 to each side in x.
  PickAt(100, 70, p, 2);
  // The polyline stays; the head sits at the member's end near the pick.
  ExpectLines({{90, 90, 100, 100}, {110, 90, 100, 100}, {90, 90, 110, 90}});
  EXPECT_EQ(LivePolylines(), 1);
}

TEST_F(ArrowTest, ACutAtTheFirstMembersStartDropsTheBarePart) {
  const int p = AddPolyline({{0, 0}, {100, 0}, {100, 100}});
  StartOnData(1, 0, 1);
  PickAt(20, 0, p, 1);
  // The part before the member holds nothing and is not added.
  EXPECT_EQ(LivePolylines(), 1);
  ExpectLines({{10, -10, 0, 0}, {10, 10, 0, 0}, {10, -10, 10, 10}});
  const PrimitiveRecord* copy = Live()[0];
  // The header and both members: only the start of the first member has moved, from 0 to 10.
  EXPECT_EQ(copy->nrec(), 3);
  EXPECT_NEAR(Get(copy + 1, line::x1), 10, 1e-9);
  h.doc().OnEditUndo();
  ASSERT_EQ(LivePolylines(), 1);
  EXPECT_NEAR(Get(Live()[0] + 1, line::x1), 0, 1e-9);
}

TEST_F(ArrowTest, ALongPolylineFitsTheBuffers) {
  // Far more records than the buffers' first size.
  std::vector<std::pair<double, double>> points;
  // Starts with the header alone; its record count can only be set once the members are in, at 1 +
  // 1500 = 1501.
  geometry::testing::Records r(1);
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_attr(1);
  // The ends alternate between y 0 and 5 while the starts are all at 0, which leaves gaps until
  // the next loop closes them.
  for (int i = 0; i < 1500; ++i)
    geometry::testing::AddLine(&r, i * 30.0, 0, i * 30.0 + 30, (i % 2) * 5.0,
                               geometry::kFlagMember);
  // Members join end to end.
  for (int i = 1; i < 1500; ++i) {
    // r[0] is the header, so r[i + 1] is member i and takes its start from the end of r[i], the
    // member before.
    Set(&r[i + 1], line::x1, Get(&r[i], line::x2));
    Set(&r[i + 1], line::y1, Get(&r[i], line::y2));
  }
  r[0].set_nrec(static_cast<std::uint16_t>(r.size()));
  const int p = AddRecords(r);
  StartOnData(0, 0);
  PickAt(3, 0, p, 1);
  EXPECT_EQ(Lines().size(), 3u);
  h.doc().OnEditUndo();
  // Ends the running command so that the next start reads the new settings.
  h.app().current_command()->End();
  StartOnData(1, 1);
  PickAt(3, 0, p, 1);
  ASSERT_EQ(LivePolylines(), 1);
  // Cutting at both ends moves end points only, so the count is unchanged. Two closed heads give
  // the 6 lines.
  EXPECT_EQ(Live()[0]->nrec(), 1501);
  EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(ArrowTest, AMemberShorterThanThePaperSizedHeadIsRefused) {
  // "Length" 3 on paper at 1/100 is a head of 300: too long for a member of
  // 200, so the member is not cut backwards.
  h.doc().page_settings().drawing_scale = 0.01;
  const int p = AddPolyline({{0, 0}, {200, 0}, {200, 1000}});
  StartOnData(1, 0, 0, 0, 3, 1);
  const int beeps = h.beeps();
  const int steps = h.undo_steps();
  PickAt(20, 0, p, 1);
  // A refusal is a beep and nothing else: no undo step, no moved member and no head.
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.undo_steps(), steps);
  ASSERT_EQ(LivePolylines(), 1);
  EXPECT_NEAR(Get(Live()[0] + 1, line::x1), 0, 1e-9);
  EXPECT_TRUE(Lines().empty());
}

TEST_F(ArrowTest, AFullDrawingLeavesThePickedFigureInPlace) {
  // Room for the cut-back line only, not for its heads: the picked line is
  // not deleted, and the user may pick again.
  h.LimitStore(2);
  // The limit is set first, so this line takes one of the two records and its cut copy would take
  // the other; the three lines of the head do not fit.
  const int l = AddRecords({geometry::testing::Line(0, 0, 100, 0)});
  StartOnData(1, 0);
  const int steps = h.undo_steps();
  const int beeps = h.beeps();
  PickAt(20, 0, l);
  EXPECT_EQ(h.beeps(), beeps + 1);
  // The cut copy that did fit has to be gone too, or two lines would be found.
  ExpectLines({{0, 0, 100, 0}});
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_NE(Running(), nullptr);
  EXPECT_EQ(h.last_prompt(), "矢印：データを選択");
  // Heads over a figure: the message, and ARROW ends, as by points.
  h.app().current_command()->End();
  StartOnData(0, 0);
  PickAt(20, 0, l);
  EXPECT_EQ(h.last_message(), "データがいっぱいです。矢印コマンドを終了します。");
  EXPECT_EQ(Running(), nullptr);
  ExpectLines({{0, 0, 100, 0}});
}

TEST_F(ArrowTest, ACurvePolylineStaysAndOnlyGetsHeads) {
  geometry::testing::Records generated, curve;
  geometry::testing::AddPolyline(&generated, {{0, 0}, {100, 0}, {200, 50}});
  Set(&generated[0], geometry::fields::polyline::polyid, std::uint8_t{1});
  Set(&generated[0], geometry::fields::polyline::refno, std::uint16_t{7});
  // Copied after the reference number is set, so both polylines carry 7 and differ only in polyid.
  curve = generated;
  Set(&curve[0], geometry::fields::polyline::polyid, std::uint8_t{2});
  const int g = AddRecords(generated);
  AddRecords(curve);
  StartOnData(1, 0);
  PickAt(20, 0, g, 1);
  // Figure 1 would cut a plain polyline. With this pair both stay as they are, and only the three
  // lines of the head are added.
  EXPECT_EQ(LivePolylines(), 2);
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_GE(Running()->PickedCurve, 0);
  h.doc().OnEditUndo();
  EXPECT_EQ(LivePolylines(), 2);
  EXPECT_TRUE(Lines().empty());
}

}  // namespace
}  // namespace commands::annotation
