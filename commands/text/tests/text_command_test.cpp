/*
 * Drives the text placing command as a user does, through its menu item, entry dialog and mouse
 * clicks, and then checks the drawing's records, prompts, messages, beeps and undo steps. The
 * fixture's helpers follow that path: the command is started and the dialog filled before a click
 * can place text, because the preview and the placing steps come after OK. Later tests also swap
 * the installed file, menu and modal hooks, and a small guard object takes these back when the
 * test ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/text_command.h"
#include "commands/text/text_editor_dialog.h"
#include "commands/text/text_entry_dialog.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/field_codes.h"
#include "text/string_utils.h"
#include "ui/command_dialog.h"
#include "text/style_record.h"
#include "text/text_layout.h"
#include <algorithm>
#include <filesystem>

namespace commands::text {
namespace {

namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;
constexpr unsigned kCtrl = command::kFlagCtrl;

// GoogleTest builds a new fixture object for each test, so the harness, its drawings and its
// settings start afresh and no test sees the texts of another.
class TextCommandTest : public ::testing::Test {
 protected:
  TextCommandTest() {
    // The command is registered before CreateCommands runs, so that it is known by the time the
    // application builds its commands.
    RegisterTextCommand();
    h.app().CreateCommands();
    // The Ctrl clicks turn the text by this many degrees, so two left ones give 90 and a right one
    // after them gives 45.
    h.app().settings.CtrlRAngle = 45;
    // The current setting is what the entry dialog starts from. A known style here lets the tests
    // expect a height of 3.5 without typing one.
    h.app().current_text_setting.style = Plain();
  }

  // A vector-font style 3.5 high and wide.
  static ::text::TextStyle Plain() {
    ::text::TextStyle style{};
    ::text::SetStyleDouble(&style, sf::kHeight, 3.5);
    ::text::SetStyleDouble(&style, sf::kWidth, 3.5);
    ::text::SetStyleFaceName(&style, ::text::kVectorFontFace);
    // The other fields stay value-initialised. A test that needs spacing, a size on paper or a
    // style name sets it on its own copy and installs that copy before Start.
    return style;
  }

  // Returns null when the command that runs is of another class. The check inside is an EXPECT
  // because ASSERT macros cannot be used in a function that returns a value. The idle run lets the
  // command reach its first step, so the entry dialog is open on return.
  CText* Start() {
    EXPECT_TRUE(h.app().OnMenuCommand(CText::kCommandId));
    h.RunUntilIdle();
    return dynamic_cast<CText*>(h.app().current_command());
  }
  // Null both when no option dialog is open and when the open one is of another class. The tests
  // compare it with null to see whether the dialog has closed or come back.
  CTextEntryDlg* Dialog() { return dynamic_cast<CTextEntryDlg*>(h.app().CurrentOptionDialog()); }
  // Types into the entry dialog and presses one of its buttons (OK by
  // default), as the user does.
  void Enter(const std::string& text, int button = 1,
             const std::map<int, std::string>& values = {},
             const std::map<int, bool>& checks = {}) {
    CTextEntryDlg* d = Dialog();
    // A failed ASSERT leaves this helper, not the test that called it, which then carries on with
    // its own checks.
    ASSERT_NE(d, nullptr);
    d->UserSetText(CTextEntryDlg::kText, text);
    // The maps are walked by ascending control id, so the order in which a test writes its values
    // does not matter. Fields are filled before the boxes are ticked, and the button comes last
    // because it reads what they hold.
    for (const auto& [id, value] : values) d->UserSetText(id, value);
    for (const auto& [id, on] : checks) d->UserSetChecked(id, on);
    d->PressButton(button);
    h.RunUntilIdle();
  }
  // Writes the point straight into the request's world coordinates and redraws the rubber band,
  // without going through a view as the harness's MoveAt does. With no request waiting it does
  // nothing.
  void MoveTo(double x, double y) {
    command::InputRequest* r = h.app().current_request();
    if (!r) return;
    r->world = {x, y, 0};
    if (command::CCommand* c = h.app().current_command()) c->UpdateRubberBand();
  }
  // Gives the live texts of the first drawing in record order, so a text just written is the last
  // one. The pointers lead into the document's own records, so call this again after a write
  // instead of keeping an earlier result.
  std::vector<const PrimitiveRecord*> Texts() {
    std::vector<const PrimitiveRecord*> texts;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const PrimitiveRecord* r = h.doc().records() + p.index;
      if (r->type() == geometry::OBJ_TEXT) texts.push_back(r);
    }
    return texts;
  }
  // The string comes back in the drawing's CP932 bytes. Plain ASCII can be compared as it stands,
  // but Japanese has to be converted before comparing.
  std::string StringOf(const PrimitiveRecord* t) {
    std::string s;
    h.doc().GetTextString(t, &s, nullptr);
    return s;
  }

  command::testing::CommandHarness h;
};

// The preview follows the cursor into a view of another drawing and takes
// that drawing's current attributes and text sizes; a click there writes
// the text into that drawing, and back in the first drawing the preview
// takes its attributes again.
TEST_F(TextCommandTest, PreviewFollowsTheCursorIntoAViewOfAnotherDrawing) {
  // The two drawings get different colours, and the second a layer and factor of its own, so each
  // preview check shows which drawing the values were taken from.
  document::COrvaneDoc& other = h.other_doc();
  other.current_attributes().color = 5;
  other.current_attributes().layer = 3;
  // The factor multiplies the style's height in this drawing: 3.5 * 10 = 35, against 3.5 in the
  // first one.
  other.text_values().annotation_factor = 10;
  h.doc().current_attributes().color = 2;
  CText* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  Enter("ABC");
  h.MoveAt(50, 60);
  ASSERT_NE(cmd->preview(), nullptr);
  EXPECT_EQ(cmd->preview()[0].color(), 2);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::takasa), 3.5);

  h.MoveAtIn(h.other_view(), 120, 80);
  ASSERT_NE(cmd->preview(), nullptr);
  // The request draws the command's own preview records and not a copy, so both pointers have to
  // be the same after the preview is rebuilt for the other drawing.
  EXPECT_EQ(h.app().current_request()->rubber_records, cmd->preview());
  EXPECT_EQ(cmd->preview()[0].color(), 5);
  EXPECT_EQ(cmd->preview()[0].attr() & geometry::kLayerMask, 3);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::takasa), 35);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::x), 120);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::y), 80);

  h.ClickAtIn(h.other_view(), 120, 80);
  // Texts() walks the first drawing only, so an empty result shows that the click did not write
  // there as well.
  EXPECT_TRUE(Texts().empty());
  // Stays -1 when the other drawing holds no text, which the ASSERT below turns into a stop before
  // RecordAt is called with it.
  int written = -1;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(other.records(), other.used_count()))
    if (other.RecordAt(p.index)->type() == geometry::OBJ_TEXT) written = p.index;
  ASSERT_GE(written, 0);
  EXPECT_EQ(other.RecordAt(written)->color(), 5);
  EXPECT_DOUBLE_EQ(Get(other.RecordAt(written), tf::x), 120);
  EXPECT_EQ(other.undo_count(), 1);
  // Step 4 is the free placing step. The command stays in it after a write, whichever drawing took
  // the text.
  EXPECT_EQ(cmd->step(), 4);

  h.MoveAt(10, 20);
  EXPECT_EQ(cmd->preview()[0].color(), 2);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::takasa), 3.5);
  h.ClickAt(10, 20);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(h.beeps(), 0);
}

// The cases fit four records plus one for each full 48 bytes, with at least five: 480 / 48 + 4 =
// 14 and 96 / 48 + 4 = 6, while 0 and 47 bytes still get 5.
TEST(TextPreviewRoom, GrowsWithTheTextFrom48Bytes) {
  const std::pair<std::size_t, int> cases[] = {{0, 5}, {47, 5}, {48, 5}, {96, 6}, {480, 14}};
  for (const auto& [bytes, records] : cases)
    EXPECT_EQ(CText::PreviewRecords(bytes), records) << bytes;
}

TEST_F(TextCommandTest, FreePlacementWritesOneTextPerClickEachItsOwnUndoStep) {
  CText* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(Dialog(), nullptr);
  Enter("ABC");
  EXPECT_EQ(h.last_prompt(), "文字の位置を指示");
  ASSERT_NE(cmd->preview(), nullptr);
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_TEXT);

  // The preview follows the cursor.
  MoveTo(120, 80);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::x), 120);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::y), 80);

  // Counted after the dialog and the cursor move, so the difference of two below comes from the
  // two clicks alone.
  const int steps = h.undo_steps();
  h.ClickAt(100, 200);
  h.ClickAt(300, 400);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(h.undo_steps(), steps + 2);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::x), 100);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::y), 200);
  EXPECT_DOUBLE_EQ(Get(Texts()[1], tf::x), 300);
  EXPECT_EQ(StringOf(Texts()[0]), "ABC");
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::takasa), 3.5);
  EXPECT_EQ(cmd->step(), 4);
  EXPECT_EQ(h.beeps(), 0);

  // The right button brings the dialog back with the text kept.
  h.ClickAt(0, 0, 2);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->Control(CTextEntryDlg::kText).text, "ABC");
}

// With Ctrl held a click turns the text and places nothing: the left button adds the set angle,
// the right button takes it off. 45 + 45 = 90, then 90 - 45 = 45, and the plain click writes the
// text at 45.
TEST_F(TextCommandTest, CtrlClicksTurnThePreviewAndTheTextsWritten) {
  CText* cmd = Start();
  Enter("AB");
  h.ClickAt(10, 10, 1, kCtrl);
  h.ClickAt(10, 10, 1, kCtrl);
  EXPECT_EQ(Texts().size(), 0u);
  EXPECT_DOUBLE_EQ(cmd->extra_angle(), 90);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::kaiten), 90);
  h.ClickAt(10, 10, 2, kCtrl);
  EXPECT_DOUBLE_EQ(cmd->extra_angle(), 45);
  // Without Ctrl the right button would have brought the dialog back. Here it has to stay closed.
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(50, 60);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::kaiten), 45);
  // A new OK starts unturned.
  h.ClickAt(0, 0, 2);
  Enter("AB");
  EXPECT_DOUBLE_EQ(cmd->extra_angle(), 0);
}

TEST_F(TextCommandTest, RotationAndOffsetsMoveTheTextAlongItsOwnAxes) {
  Start();
  // The Y offset is typed but its box is left off, so it must not count. The text's own X axis
  // points up at 90 degrees, so the X offset of 10 moves the text from (100, 100) to (100, 110). A
  // Y offset of 5 in force would have moved x to 95.
  Enter("AB", 1,
        {{CTextEntryDlg::kRotation, "90"}, {CTextEntryDlg::kOffsetX, "10"},
         {CTextEntryDlg::kOffsetY, "5"}},
        {{CTextEntryDlg::kRotateOn, true}, {CTextEntryDlg::kOffsetXOn, true},
         {CTextEntryDlg::kOffsetYOn, false}});
  h.ClickAt(100, 100);
  ASSERT_EQ(Texts().size(), 1u);
  // Compared with a tolerance, because the cosine of 90 degrees does not come out as exactly zero
  // in floating point.
  EXPECT_NEAR(Get(Texts()[0], tf::x), 100, 1e-9);
  EXPECT_NEAR(Get(Texts()[0], tf::y), 110, 1e-9);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::kaiten), 90);
}

TEST_F(TextCommandTest, AnEmptyTextIsRefusedAndTheDialogComesBack) {
  Start();
  Enter("");
  EXPECT_EQ(h.last_message(), "文字列が入力されていません");
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.records(), 0);
}

// Zero reads well as a number, so it gets the message about the height's range and not the one for
// a field that holds no number.
TEST_F(TextCommandTest, HeightZeroIsRefusedByTheDialog) {
  Start();
  Enter("AB", 1, {{::text::kTsHeight, "0"}});
  EXPECT_EQ(h.last_message(), "文字高さには０以下の数は入力できません");
  EXPECT_NE(Dialog(), nullptr);
}

// A size or slant beyond the numbers is refused by the dialog as a field
// that holds no number, and nothing is written; a rotation or offset
// beyond them reads as one that does not read: the text keeps the values
// held and stands where it is clicked.
TEST_F(TextCommandTest, ValuesBeyondTheNumbersNeverReachTheText) {
  struct Case {
    int field;
    const char* typed;
  };
  const Case refused[] = {{::text::kTsHeight, "inf"}, {::text::kTsWidth, "nan"},
                          {::text::kTsSpacing, "1e999"}, {::text::kTsSlant, "-1e999"},
                          {::text::kTsLineSpacing, "inf"}};
  // The command is started once for all the refused cases. Each refusal leaves the same dialog
  // open, and the next round types into it.
  Start();
  for (const Case& c : refused) {
    SCOPED_TRACE(c.typed);
    Enter("AB", 1, {{c.field, c.typed}});
    EXPECT_EQ(h.last_message(), "数字を入力してください。");
    ASSERT_NE(Dialog(), nullptr);
    // The dialog asks for the focus to go to the field it refused, so the user lands on the value
    // to correct.
    EXPECT_EQ(Dialog()->focus_request(), c.field);
    // A readable value goes back into the field, so that the next round is refused for its own
    // field and not for the one before.
    Dialog()->UserSetText(c.field, "2.5");
  }
  EXPECT_EQ(h.records(), 0);
  // The three boxes are ticked, so the unreadable rotation and offsets would be used if they were
  // taken. The good height of 4.5 shows that the rest of the dialog still counts.
  Enter("AB", 1,
        {{::text::kTsHeight, "4.5"}, {CTextEntryDlg::kRotation, "1e999"},
         {CTextEntryDlg::kOffsetX, "inf"}, {CTextEntryDlg::kOffsetY, "nan"}},
        {{CTextEntryDlg::kRotateOn, true}, {CTextEntryDlg::kOffsetXOn, true},
         {CTextEntryDlg::kOffsetYOn, true}});
  h.ClickAt(100, 200);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::x), 100);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::y), 200);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::kaiten), 0);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::takasa), 4.5);
}

TEST_F(TextCommandTest, DrawingRangeGivesTheSameBoxFromEitherCornerAndDropsTheRotation) {
  CText* cmd = Start();
  // The range and the rotation exclude each other. The dialog's OK goes through with a message,
  // and the placing angle is dropped to 0 instead of the 30 typed.
  Enter("AB", 1, {{CTextEntryDlg::kRotation, "30"}},
        {{::text::kTsDrawingRange, true}, {CTextEntryDlg::kRotateOn, true}});
  EXPECT_EQ(h.last_message(), "作図範囲指定のため回転角度は指示できません");
  EXPECT_DOUBLE_EQ(cmd->placing_angle(), 0);
  EXPECT_EQ(h.last_prompt(), "文字を記入する範囲の基点を指示");
  h.ClickAt(10, 20);
  EXPECT_EQ(h.last_prompt(), "文字を記入する範囲の目的点を指示");
  // Counted after the base point is clicked. The one step that follows belongs to the end point,
  // which writes the text.
  const int steps = h.undo_steps();
  h.ClickAt(110, 70);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The dialog returns after each range.
  ASSERT_NE(Dialog(), nullptr);
  // No box is passed this time. The dialog still holds the drawing range from the first round, so
  // two clicks again make one text.
  Enter("AB");
  // The same rectangle from the opposite corner. Both times the text stands at the upper left
  // corner (10, 70), with a box 110 - 10 = 100 wide and 70 - 20 = 50 high.
  h.ClickAt(110, 70);
  h.ClickAt(10, 20);
  ASSERT_EQ(Texts().size(), 2u);
  for (int field : {0, 1}) {
    const geometry::RecordField<double> f = field == 0 ? tf::x : tf::y;
    EXPECT_DOUBLE_EQ(Get(Texts()[0], f), Get(Texts()[1], f));
  }
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::x), 10);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::y), 70);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::kaiten), 0);
  // Same corner, same box.
  for (const PrimitiveRecord* t : Texts()) {
    EXPECT_DOUBLE_EQ(Get(t, tf::x1), 100);
    EXPECT_DOUBLE_EQ(Get(t, tf::y1), 50);
  }
}

TEST_F(TextCommandTest, ARangeLiesSquareToATurnedDrafter) {
  h.view().drafter = true;
  h.view().drafter_angle = 90;
  Start();
  Enter("AB", 1, {}, {{::text::kTsDrawingRange, true}});
  // The clicks are given in the turned frame, (0, 0) and (10, 20): in the
  // world they lie at (0, 0) and (-20, 10).
  h.ClickAt(0, 0);
  h.ClickAt(10, 20);
  ASSERT_EQ(Texts().size(), 1u);
  const PrimitiveRecord* t = Texts()[0];
  // The box is 10 across and 20 up in that frame (not 20 by 10 in the world).
  EXPECT_NEAR(Get(t, tf::x1), 10, 1e-9);
  EXPECT_NEAR(Get(t, tf::y1), 20, 1e-9);
  // Its top-left corner (0, 20) of that frame, back in the world.
  EXPECT_NEAR(Get(t, tf::x), -20, 1e-9);
  // Turning (0, 20) by 90 degrees gives x = 0 * cos - 20 * sin = -20 and y = 0 * sin + 20 * cos =
  // 0.
  EXPECT_NEAR(Get(t, tf::y), 0, 1e-9);
  EXPECT_NEAR(Get(t, tf::kaiten), 90, 1e-9);
}

TEST_F(TextCommandTest, RangeStepsGoBackOneStepWithTheRightButton) {
  CText* cmd = Start();
  Enter("AB", 1, {}, {{::text::kTsDrawingRange, true}});
  h.ClickAt(10, 20);
  // Step 3 waits for the range's end point and step 2 for its base. A right click at 3 gives up
  // the base only, and one at 2 returns to the dialog.
  EXPECT_EQ(cmd->step(), 3);
  h.ClickAt(10, 20, 2);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(10, 20, 2);
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(TextCommandTest, EvenlySpacedStyleAsksBaseAndEndAndFitsTheText) {
  CText* cmd = Start();
  Enter("ABCD", 1, {}, {{::text::kTsFitWidth, true}});
  EXPECT_EQ(h.last_prompt(), "均等記入文字の基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "均等記入文字の目的点を指示");
  // The band from A to the cursor: four lines.
  MoveTo(0, 100);
  ASSERT_NE(cmd->preview(), nullptr);
  // Four lines for the band and one text record, which is the least room that PreviewRecords
  // gives. The lines come first, so record 0 is a line here and not the text as in free placement.
  EXPECT_EQ(cmd->preview_count(), 5);
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_LINE);
  // The angle follows from the two points: straight up from (0, 0) to (0, 100) is 90 degrees, with
  // no rotation typed.
  EXPECT_DOUBLE_EQ(cmd->placing_angle(), 90);
  h.ClickAt(0, 100);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_DOUBLE_EQ(Get(Texts()[0], tf::kaiten), 90);
  EXPECT_EQ(cmd->step(), 0);
}

// A text kept fitted between its base and end point runs from the one to
// the other: clicked straight up in a view whose drafter is turned by 30
// degrees, it runs at 120 degrees in the drawing, not turned once more.
TEST_F(TextCommandTest, AnEvenlySpacedTextRunsFromBaseToEndUnderATurnedDrafter) {
  h.view().drafter = true;
  // Straight up is 90 degrees in the turned view, so the drawing's angle is 90 + 30 = 120. Adding
  // the drafter's angle a second time would give 150.
  h.view().drafter_angle = 30;
  Start();
  Enter("ABCD", 1, {}, {{::text::kTsFitWidth, true}});
  h.ClickAt(10.5, 20.25);
  MoveTo(10.5, 120.25);
  h.ClickAt(10.5, 120.25);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NEAR(Get(Texts()[0], tf::kaiten), 120, 1e-9);
}

// The dialog's offsets of a text sized on paper are paper lengths: at
// 1:50 they move the text fifty times as far in the drawing.
TEST_F(TextCommandTest, OffsetsOfATextSizedOnPaperAreScaledToTheDrawing) {
  ::text::TextStyle style = Plain();
  // This byte marks the style's sizes as paper sizes. The offsets typed below then go by the
  // drawing's scale as well.
  style.bytes[sf::kScaleIndependent] = 1;
  h.app().current_text_setting.style = style;
  h.doc().page_settings().drawing_scale = 1.0 / 50;
  Start();
  // At 1:50 the offsets become 2 * 50 = 100 and 1.5 * 50 = 75, so a click at (100, 100) puts the
  // text at (200, 175).
  Enter("AB", 1, {{CTextEntryDlg::kOffsetX, "2"}, {CTextEntryDlg::kOffsetY, "1.5"}},
        {{CTextEntryDlg::kOffsetXOn, true}, {CTextEntryDlg::kOffsetYOn, true}});
  h.ClickAt(100, 100);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_NEAR(Get(Texts()[0], tf::x), 200, 1e-9);
  EXPECT_NEAR(Get(Texts()[0], tf::y), 175, 1e-9);
}

TEST_F(TextCommandTest, AMeasuredRotationComesBackIntoTheDialog) {
  Start();
  // Typed before the measuring starts. The dialog closes for the two points, and the text has to
  // be there again when it reopens.
  Dialog()->UserSetText(CTextEntryDlg::kText, "AB");
  Dialog()->PressButton(CTextEntryDlg::kPickRotation);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(0, 0);
  h.ClickAt(10, 10);
  ASSERT_NE(Dialog(), nullptr);
  // From (0, 0) to (10, 10) is 45 degrees. Only the first two characters are compared, which
  // leaves the decimals of the field open.
  EXPECT_EQ(Dialog()->Control(CTextEntryDlg::kRotation).text.substr(0, 2), "45");
  EXPECT_EQ(Dialog()->Control(CTextEntryDlg::kText).text, "AB");
}

TEST_F(TextCommandTest, CancelEndsTheCommandWithoutWriting) {
  Start();
  Dialog()->UserSetText(::text::kTsHeight, "7");
  // Button 2 cancels. The height typed just before must leave no trace, and the command ends
  // instead of waiting for another click.
  Dialog()->PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(h.records(), 0);
}


TEST_F(TextCommandTest, JapaneseTextIsStoredInTheDrawingsCodePage) {
  Start();
  Enter("平面図");
  h.ClickAt(10, 10);
  ASSERT_EQ(Texts().size(), 1u);
  // The dialog works in UTF-8 and the record holds CP932, so the expected string is converted
  // before it is compared.
  EXPECT_EQ(StringOf(Texts()[0]), platform::Utf8ToCp932("平面図"));
}

TEST_F(TextCommandTest, ReplaceModeGivesPickedTextsTheDialogsStringAndBeepsOnAMiss) {
  const int old_text = h.doc().AddText("OLD", 50, 50, 0);
  ASSERT_GE(old_text, 0);
  // The scripted picks are keyed by the clicked point. A click at (50, 50) hits this text, and a
  // point with no entry is a miss.
  h.view().picks_script.texts[command::testing::FakePicks::At({50, 50})] = old_text;
  CText* cmd = Start();
  Dialog()->UserSetText(CTextEntryDlg::kText, "NEW");
  Dialog()->PressButton(CTextEntryDlg::kReplace);
  h.RunUntilIdle();
  // Step 5 is the replace step. The command stays in it after a hit and after a miss alike, until
  // the right button brings the dialog back.
  EXPECT_EQ(cmd->step(), 5);
  EXPECT_EQ(h.last_prompt(), "文字の位置を指示");
  const int steps = h.undo_steps();
  h.ClickAt(50, 50);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(StringOf(Texts()[0]), "NEW");
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.beeps(), 0);
  h.ClickAt(400, 400);
  EXPECT_EQ(h.beeps(), 1);
  EXPECT_EQ(cmd->step(), 5);
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
}

// A text of a block reference's package stays as it is, without a beep.
TEST_F(TextCommandTest, ReplaceModeLeavesATextOfABlockReferenceUnchanged) {
  const int t = h.doc().AddText("IN BLOCK", 0, 0, 0);
  h.doc().SetPrimitiveFlags(t, geometry::kFlagSelected, 1);
  ASSERT_EQ(h.doc().DefineBlock(t, "B", 0, 0, 0, 0), 1);
  const int ref = h.doc().AddBlockReference("B", 60, 60, 0, 1, 1, 0);
  ASSERT_GE(ref, 0);
  const int package = h.doc().ExpandBlockReference(ref);
  ASSERT_GE(package, 0);
  int inside = -1;
  // The package's record count includes its own header, so its contents run from package + 1 up
  // to, but not including, package + nrec.
  for (int i = package + 1; i < package + h.doc().RecordAt(package)->nrec(); ++i)
    if (h.doc().RecordAt(i)->type() == geometry::OBJ_TEXT) inside = i;
  ASSERT_GT(inside, package);
  auto& picks = h.view().picks_script;
  // The pick has to report both the text and the package around it at this point, since the
  // package is what marks the text as part of a block reference.
  picks.texts[command::testing::FakePicks::At({60, 60})] = inside;
  picks.packages[command::testing::FakePicks::At({60, 60})] = package;
  CText* cmd = Start();
  Dialog()->UserSetText(CTextEntryDlg::kText, "NEW");
  Dialog()->PressButton(CTextEntryDlg::kReplace);
  h.RunUntilIdle();
  const int used = h.doc().used_count(), steps = h.undo_steps();
  h.ClickAt(60, 60);
  // An unchanged count of used records shows that nothing was appended at all, which the undo
  // count by itself would not prove.
  EXPECT_EQ(h.doc().used_count(), used);
  EXPECT_EQ(h.undo_steps(), steps);
  EXPECT_EQ(StringOf(h.doc().RecordAt(inside)), "IN BLOCK");
  EXPECT_EQ(h.beeps(), 0);
  EXPECT_EQ(cmd->step(), 5);
}

TEST_F(TextCommandTest, ReplaceWithAnEmptyTextIsRefused) {
  Start();
  Dialog()->PressButton(CTextEntryDlg::kReplace);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_message(), "文字列が入力されていません");
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(TextCommandTest, CtrlReplaceWithAFitBoxAsksToFitNowAndClearsTheBox) {
  Start();
  CTextEntryDlg* d = Dialog();
  d->UserSetText(CTextEntryDlg::kText, "AB");
  d->UserSetChecked(::text::kTsFitSpacing, true);
  // Ctrl changes what the replace button does while a fit box is ticked: the command goes on to
  // ask for a base and an end point instead of a text to replace.
  d->PressButton(CTextEntryDlg::kReplace, /*ctrl_held=*/true);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  // The dialog is closed by now and is read through the pointer taken earlier, so the test needs
  // the dialog object to outlive its closing.
  EXPECT_EQ(d->Style.bytes[::text::style_field::kFitKind], 0);
  EXPECT_EQ(h.last_prompt(), "均等記入文字の基点を指示");
}

// Fitted now between A and B: the first line, as the layout measures it
// (double-byte characters at full width, single-byte ones at the
// half-width ratio), runs from A to B.
TEST_F(TextCommandTest, FitNowMakesAMixedLineRunFromAToB) {
  for (int request : {CTextEntryDlg::kRequestFitWidth, CTextEntryDlg::kRequestFitSpacing}) {
    SCOPED_TRACE(request);
    // Fitting changes the width or the spacing, so the plain style is put back for each round and
    // the second fit does not start from the first one's result.
    h.app().current_text_setting.style = Plain();
    CText* cmd = Start();
    CTextEntryDlg* d = Dialog();
    d->UserSetText(CTextEntryDlg::kText, "AB平面");
    d->UserSetChecked(request == CTextEntryDlg::kRequestFitWidth ? ::text::kTsFitWidth
                                                                 : ::text::kTsFitSpacing,
                      true);
    d->PressButton(CTextEntryDlg::kReplace, /*ctrl_held=*/true);
    h.RunUntilIdle();
    const std::size_t before = Texts().size();
    h.ClickAt(0, 0);
    h.ClickAt(100, 0);
    ASSERT_EQ(Texts().size(), before + 1);
    EXPECT_EQ(cmd->step(), 0);
    const PrimitiveRecord* t = Texts().back();
    ::text::TextLayoutContext context;
    // The outline is measured with the drawing's own ratio for single-byte characters. With
    // another ratio "AB" would come out at another width and the ends would miss 0 and 100.
    context.half_width_ratio = h.doc().text_values().single_byte_width_ratio;
    double xs[5], ys[5];
    ::text::GetTextOutline(t, 8, context, xs, ys);
    EXPECT_NEAR(std::min({xs[0], xs[1], xs[2], xs[3]}), 0, 1e-6);
    EXPECT_NEAR(std::max({xs[0], xs[1], xs[2], xs[3]}), 100, 1e-6);
    // The right button brings the dialog back and cancelling it ends the command, so that the next
    // round can start a new one.
    h.ClickAt(0, 0, 2);
    h.DialogCancel();
  }
}

TEST_F(TextCommandTest, FitNowFixedSpacingTooShortTakesTheHeightAsWidth) {
  ::text::TextStyle style = Plain();
  ::text::SetStyleDouble(&style, ::text::style_field::kSpacing, 10);
  h.app().current_text_setting.style = style;
  CText* cmd = Start();
  CTextEntryDlg* d = Dialog();
  d->UserSetText(CTextEntryDlg::kText, "ABCD");
  d->UserSetChecked(::text::kTsFitSpacing, true);
  d->PressButton(CTextEntryDlg::kReplace, /*ctrl_held=*/true);
  h.RunUntilIdle();
  // The three gaps of 10 in "ABCD" alone take 30, but the clicks lie only 5 apart, so that spacing
  // cannot be kept. The width then equals the height of 3.5 and the spacing is the same amount
  // below zero.
  h.ClickAt(0, 0);
  h.ClickAt(5, 0);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(cmd->style(), ::text::style_field::kWidth), 3.5);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(cmd->style(), ::text::style_field::kSpacing), -3.5);
}

TEST_F(TextCommandTest, StringAndRotationTakenFromATextOfTheDrawing) {
  ::text::TextStyle style = h.app().current_text_setting.style;
  const int picked = h.doc().AddTextInBoxWithStyle("DOOR", 70, 30, 0, 0, 30, 0, style);
  ASSERT_GE(picked, 0);
  h.view().picks_script.texts[command::testing::FakePicks::At({70, 30})] = picked;
  Start();
  Dialog()->UserSetText(CTextEntryDlg::kText, "NO.");
  Dialog()->PressButton(1);  // an OK first, so that the dialog can be asked back
  h.RunUntilIdle();
  h.ClickAt(0, 0, 2);

  for (int request : {CText::kRequestTextFromDrawing, CText::kRequestTextRotation}) {
    CTextEntryDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    // The dialog's menu items close it with their request code.
    d->Request = request;
    // Both members are set, as the menu path would leave them, before OK closes the dialog with
    // the request.
    d->PickRequest = request;
    d->PressButton(1);
    h.RunUntilIdle();
    EXPECT_EQ(Dialog(), nullptr);
    // Nothing at the first point: a beep and the point again.
    h.ClickAt(300, 300);
    EXPECT_EQ(h.beeps(), 1);
    EXPECT_EQ(Dialog(), nullptr);
    h.ClickAt(70, 30);
    // Cleared so that the second round also expects exactly one beep for its miss.
    h.user().beeps.clear();
  }
  ASSERT_NE(Dialog(), nullptr);
  // The picked string is added to what was typed, "NO." + "DOOR", and the second round brings the
  // picked text's angle of 30 into the rotation field.
  EXPECT_EQ(Dialog()->Control(CTextEntryDlg::kText).text, "NO.DOOR");
  EXPECT_EQ(Dialog()->Control(CTextEntryDlg::kRotation).text.substr(0, 2), "30");
}


// The text takes the last matching entry's layer, colour, line type and
// width, and its group only where the list's groups are used; the
// drawing's own attributes come back after each text.
TEST_F(TextCommandTest, AttributeListEntriesNamedLikeTheStyleColourTheTextOnly) {
  // The two entries and the style below differ in letter case only, so the match has to ignore
  // case. Both entries fit, and the one at the higher index is the one used.
  auto& sets = h.app().settings.AttribSets;
  sets[4].name = "plan";
  sets[4].layer = 3, sets[4].color = 5, sets[4].line_type = 2, sets[4].width = 2, sets[4].group = 8;
  sets[9].name = "PLAN";
  sets[9].layer = 7, sets[9].color = 9, sets[9].line_type = 4, sets[9].width = 3, sets[9].group = 12;
  ::text::TextStyle style = Plain();
  style.set_name("Plan");
  h.app().settings.bUseSysTextStyle = 1;
  ASSERT_GE(h.app().AddTextStyle(style), 0);
  h.app().current_text_setting.style = style;
  // A group of its own for the drawing, unlike the 8 and 12 of the list, shows where the text's
  // group came from while the list's groups are not used.
  h.doc().current_attributes().group = 5;
  const auto before = h.doc().current_attributes();
  Start();
  Enter("AB", 1, {}, {{CTextEntryDlg::kAttributeList, true}});
  for (int use_group : {0, 1}) {
    SCOPED_TRACE(use_group);
    // Changed while the command is already placing texts, so the setting has to be read again at
    // the click and not just once when the command starts.
    h.profile().WriteInt("AtrList", "bUseGroup", use_group);
    h.ClickAt(10, 10 + 100 * use_group);
    ASSERT_EQ(Texts().size(), static_cast<std::size_t>(use_group + 1));
    const PrimitiveRecord* text = Texts().back();
    // The last matching entry wins.
    EXPECT_EQ(text->layer(), 7);
    EXPECT_EQ(text->color(), 9);
    EXPECT_EQ(text->ltype(), 4);
    EXPECT_EQ(text->width(), 3);
    EXPECT_EQ(text->group(), use_group ? 12 : 5);
    const auto after = h.doc().current_attributes();
    EXPECT_EQ(after.layer, before.layer);
    EXPECT_EQ(after.color, before.color);
    EXPECT_EQ(after.ltype, before.ltype);
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.group, before.group);
  }
}

// A control's text (the dialogs' members named Text hide the model's).
std::string Field(const ui::DialogModel& dialog, int id) { return dialog.Text(id); }

// The window side's questions answered by the test, taken back afterwards.
class ScriptedChoices {
 public:
  ScriptedChoices() = default;
  // The installed functions hold a pointer to this object, so they must not outlive it. The modal
  // runner that some tests set themselves is put back here too.
  ~ScriptedChoices() {
    InstalledTextFileChooser() = nullptr;
    InstalledPopupMenuChooser() = nullptr;
    ui::SetModalRunner(nullptr);
  }
  // Answers with the given path as if the user had chosen it, whether or not the file exists, and
  // keeps the question for checking.
  void File(std::string path) {
    InstalledTextFileChooser() = [this, path](const FileQuestion& q, std::string* out) {
      questions.push_back(q);
      *out = path;
      return true;
    };
  }
  // Answers with the given item. An answer of 0 stands for a menu closed without a choice.
  void Menu(int id) {
    InstalledPopupMenuChooser() = [this, id](const PopupMenuItems& items) {
      menus.push_back(items);
      return id;
    };
  }
  std::vector<FileQuestion> questions;
  std::vector<PopupMenuItems> menus;
};

TEST_F(TextCommandTest, ATextFileReplacesTheTextAndOneThatCannotBeReadKeepsIt) {
  ScriptedChoices choices;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "orv_text_entry_menu.txt";
  // The file is written in CP932 and the dialog has to show it in UTF-8. WriteTextFile returns 0
  // when it succeeds.
  ASSERT_EQ(::text::WriteTextFile(file, platform::Utf8ToCp932("一階\r\n平面")), 0);
  Start();
  CTextEntryDlg* d = Dialog();
  d->UserSetText(CTextEntryDlg::kText, "typed");
  choices.File(file.string());
  d->PressButton(CTextEntryDlg::kMenuTextFile);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "一階\r\n平面");
  ASSERT_EQ(choices.questions.size(), 1u);
  EXPECT_EQ(choices.questions[0].filter, 44020);
  EXPECT_FALSE(choices.questions[0].save);
  // The chooser goes on answering with this path, so the next press meets a file that is no longer
  // there.
  std::filesystem::remove(file);
  // Gone now: what was typed stays and the user is told.
  d->UserSetText(CTextEntryDlg::kText, "typed");
  d->PressButton(CTextEntryDlg::kMenuTextFile);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "typed");
  EXPECT_EQ(h.last_message(), "ﾌｧｲﾙが開けませんでした。");
}

TEST_F(TextCommandTest, TheTextMenuAddsCodesAndFileNamesWhereTheCaretStands) {
  ScriptedChoices choices;
  Start();
  CTextEntryDlg* d = Dialog();
  d->UserSetText(CTextEntryDlg::kText, "A");
  // The drawing name's code from the menu.
  choices.Menu(33241);
  d->PressButton(CTextEntryDlg::kTextMenu);
  ASSERT_EQ(choices.menus.size(), 1u);
  EXPECT_EQ(choices.menus[0].front().first, CTextEntryDlg::kMenuEditor);
  // The code comes in the drawing's code page and is converted to compare it with the dialog's
  // UTF-8 text.
  const std::string code = platform::Cp932ToUtf8(::text::GetTextCodeForCommand(33241));
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "A" + code);
  choices.File("/drawings/plan.mpz");
  // The caret stands behind the code just added, so the file name follows it instead of replacing
  // the text.
  d->PressButton(CTextEntryDlg::kMenuJumpFile);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "A" + code + "/drawings/plan.mpz");
  EXPECT_EQ(choices.questions.back().filter, 40000);
  // Cancelled: nothing.
  InstalledPopupMenuChooser() = [](const PopupMenuItems&) { return 0; };
  d->PressButton(CTextEntryDlg::kTextMenu);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "A" + code + "/drawings/plan.mpz");
}

TEST_F(TextCommandTest, TheSizeMenuClosesWithItsRequest) {
  ScriptedChoices choices;
  CText* cmd = Start();
  Dialog()->UserSetText(::text::kTsHeight, "0");  // not checked for a request
  choices.Menu(CTextEntryDlg::kMenuTakeRotation);
  Dialog()->PressButton(CTextEntryDlg::kSizeMenu);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  // Added after the dialog has closed and the pick is waiting. The script is looked up at the
  // click, so this is early enough.
  const int text = h.doc().AddTextInBoxWithStyle("R", 40, 40, 0, 0, 60, 0, Plain());
  h.view().picks_script.texts[{40, 40}] = text;
  h.ClickAt(40, 40);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Field(*Dialog(), CTextEntryDlg::kRotation), "60");
  (void)cmd;
}

TEST_F(TextCommandTest, StandardModeHoldsBackTheDetailFields) {
  Start();
  CTextEntryDlg* d = Dialog();
  // The button names the mode it switches to, so in standard mode it offers the detailed settings.
  EXPECT_EQ(Field(*d, CTextEntryDlg::kModeButton), "詳細設定(&M)>>");
  EXPECT_FALSE(d->Enabled(::text::kTsLineSpacing));
  EXPECT_FALSE(d->Enabled(CTextEntryDlg::kOffsetX));
  EXPECT_TRUE(d->Enabled(::text::kTsHeight));
  // The size rules a fit box runs do not bring them back.
  d->UserSetChecked(::text::kTsFitWidth, true);
  EXPECT_FALSE(d->Enabled(::text::kTsLineSpacing));
  d->PressButton(CTextEntryDlg::kModeButton);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kModeButton), "標準設定(&M)>>");
  EXPECT_TRUE(d->Enabled(::text::kTsLineSpacing));
  EXPECT_TRUE(d->Enabled(CTextEntryDlg::kOffsetX));
  // Even a cancelled dialog writes its mode to the settings, which is why the next opening starts
  // detailed.
  d->PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(h.profile().GetInt("Text", "DialogMode", -1), 1);
  // The next opening is detailed.
  Start();
  EXPECT_TRUE(Dialog()->Enabled(::text::kTsLineSpacing));
}

TEST_F(TextCommandTest, TheEditorEditsTheTextAndKeepsItsPlace) {
  ScriptedChoices choices;
  Start();
  CTextEntryDlg* d = Dialog();
  d->UserSetText(CTextEntryDlg::kText, "one");
  // The runner takes the place of the modal loop, so it has to open the dialog itself, act as the
  // user and return the result.
  ui::SetModalRunner([](ui::DialogModel& model) {
    auto& editor = dynamic_cast<CTextEditorDlg&>(model);
    editor.WindowRect = {10, 20, 410, 320};
    model.Open();
    EXPECT_EQ(model.Text(CTextEditorDlg::kEdit), "one");
    model.UserSetText(CTextEditorDlg::kEdit, "one\r\ntwo");
    model.PressButton(CTextEditorDlg::kFileClose);
    return model.result();
  });
  d->PressButton(CTextEntryDlg::kMenuEditor);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "one\r\ntwo");
  EXPECT_EQ(h.profile().GetInt("Text", "LargeEditRight", 0), 410);
  // Escape keeps the text and the place.
  ui::SetModalRunner([](ui::DialogModel& model) {
    auto& editor = dynamic_cast<CTextEditorDlg&>(model);
    model.Open();
    // Opening restored the place saved in the first round. The rectangle set next must not replace
    // it, because Escape saves neither the place nor the text.
    EXPECT_EQ(editor.WindowRect.right, 410);
    editor.WindowRect = {0, 0, 50, 50};
    model.UserSetText(CTextEditorDlg::kEdit, "lost");
    model.PressButton(2);
    return model.result();
  });
  d->PressButton(CTextEntryDlg::kMenuEditor);
  EXPECT_EQ(Field(*d, CTextEntryDlg::kText), "one\r\ntwo");
  EXPECT_EQ(h.profile().GetInt("Text", "LargeEditRight", 0), 410);
}

TEST(TextEditor, OpensAndSavesTextFilesAndKeepsTheTextWhenAFileFails) {
  command::testing::CommandHarness h;
  ScriptedChoices choices;
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "orv_text_editor_file.txt";
  // A file left by an earlier run would make the first open succeed, and this test needs it to
  // fail.
  std::filesystem::remove(file);
  CTextEditorDlg editor;
  editor.Text = "kept";
  editor.Open();
  choices.File(file.string());
  editor.PressButton(CTextEditorDlg::kFileOpen);
  EXPECT_EQ(Field(editor, CTextEditorDlg::kEdit), "kept");
  EXPECT_EQ(h.last_message(), "ﾌｧｲﾙが開けませんでした。");
  editor.UserSetText(CTextEditorDlg::kEdit, "壁\r\n柱");
  editor.PressButton(CTextEditorDlg::kFileSaveAs);
  EXPECT_TRUE(choices.questions.back().save);
  std::string bytes;
  ASSERT_EQ(::text::ReadTextFile(file, &bytes), 0);
  EXPECT_EQ(platform::Cp932ToUtf8(bytes), "壁\r\n柱");
  // Emptied first, so that the text expected below can only have come from the file.
  editor.UserSetText(CTextEditorDlg::kEdit, "");
  editor.PressButton(CTextEditorDlg::kFileOpen);
  EXPECT_EQ(Field(editor, CTextEditorDlg::kEdit), "壁\r\n柱");
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace commands::text
