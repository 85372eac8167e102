/*
 * Drives the numeric text command and the numeric edit dialog through a harness that plays menu
 * calls, dialog input and clicks. The fixture registers the command and sets a known current
 * style. A typical test calls Start, fills the option dialog with Enter, clicks in the view and
 * reads the written records back through Numbers and Shown. Queued work has to run before results
 * are checked, hence the RunUntilIdle calls after starts and button presses. The step numbers
 * tested are 0 for the base point of a direction, 2 for a box's corners and 4 for placing the
 * number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/numeric_text_command.h"
#include "commands/text/numeric_text_dialog.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"
#include "text/text_string.h"
#include "ui/spin.h"

namespace commands::text {
namespace {

namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;
using D = CTextNumDlg;
constexpr unsigned kCtrl = command::kFlagCtrl;

class NumericTextTest : public ::testing::Test {
 protected:
  NumericTextTest() {
    RegisterNumericTextCommand();
    h.app().CreateCommands();
    // The turning step in degrees that the Ctrl click test counts on.
    h.app().settings.CtrlRAngle = 45;
    // Must be set before the command starts; tests that need another style replace it before
    // calling Start.
    h.app().current_text_setting.style = Style();
  }

  // Millimetres with two decimals, the vector font 3.5 high.
  static ::text::TextStyle Style() {
    ::text::TextStyle style{};
    ::text::SetStyleDouble(&style, sf::kHeight, 3.5);
    ::text::SetStyleDouble(&style, sf::kWidth, 3.5);
    ::text::SetStyleFaceName(&style, ::text::kVectorFontFace);
    style.bytes[sf::kUnit] = 19;
    style.bytes[sf::kDecimalCount] = 2;
    style.bytes[sf::kDigitCount] = 3;
    style.bytes[sf::kDecimalSymbol] = '.';
    style.bytes[sf::kDigitSymbol] = ',';
    return style;
  }

  // Null when the menu call left no numeric text command current.
  CTextNum* Start() {
    EXPECT_TRUE(h.app().OnMenuCommand(CTextNum::kCommandId));
    h.RunUntilIdle();
    return dynamic_cast<CTextNum*>(h.app().current_command());
  }
  // Null when no option dialog is open and also when another one, such as the size dialog, stands
  // in its place.
  D* Dialog() { return dynamic_cast<D*>(h.app().CurrentOptionDialog()); }
  // Sets fields of the option dialog, ticks boxes and presses a button.
  void Enter(const std::map<int, std::string>& values, const std::map<int, bool>& checks = {},
             int button = 1) {
    D* d = Dialog();
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_NE(d, nullptr);
    for (const auto& [id, on] : checks) d->UserSetChecked(id, on);
    for (const auto& [id, value] : values) d->UserSetText(id, value);
    d->PressButton(button);
    h.RunUntilIdle();
  }
  // The indices come in record order, so numbers[0] is the number written first.
  std::vector<int> Numbers() {
    std::vector<int> out;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (h.doc().RecordAt(p.index)->type() == geometry::OBJ_NUMTEXT) out.push_back(p.index);
    return out;
  }
  std::string Shown(int index) {
    std::string s;
    h.doc().GetTextString(h.doc().RecordAt(index), &s, nullptr);
    return s;
  }
  // Sets the request's world point directly and refreshes the rubber band, without going through a
  // view. Does nothing when no request is pending.
  void MoveTo(double x, double y) {
    command::InputRequest* r = h.app().current_request();
    if (!r) return;
    r->world = {x, y, 0};
    if (command::CCommand* c = h.app().current_command()) c->UpdateRubberBand();
  }

  command::testing::CommandHarness h;
};

// Into a view of another drawing the number's preview takes that
// drawing's attributes and units (the request draws the rebuilt preview,
// not the buffer it replaced), and the click writes it there.
TEST_F(NumericTextTest, PreviewFollowsTheCursorIntoAViewOfAnotherDrawing) {
  document::COrvaneDoc& other = h.other_doc();
  other.current_attributes().color = 6;
  other.page_settings().unit_ratio = 100;
  CTextNum* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  Enter({{D::kNumber, "12"}, {D::kOffsetX, "2"}}, {{D::kOffsetXOn, true}});
  ASSERT_EQ(cmd->step(), 4);
  h.MoveAt(10, 10);
  // 10 from the cursor plus the offset of 2 at this drawing's ratio: 12.
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::x), 12);

  h.MoveAtIn(h.other_view(), 100, 50);
  ASSERT_NE(cmd->preview(), nullptr);
  EXPECT_EQ(h.app().current_request()->rubber_records, cmd->preview());
  EXPECT_EQ(cmd->preview()[0].color(), 6);
  // The ratio of 100 turns the offset of 2 into 200, so 100 + 200 = 300.
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::x), 300);

  h.ClickAtIn(h.other_view(), 100, 50);
  // The first drawing, where the command was started, must stay without a number.
  EXPECT_TRUE(Numbers().empty());
  int written = -1;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(other.records(), other.used_count()))
    if (other.RecordAt(p.index)->type() == geometry::OBJ_NUMTEXT) written = p.index;
  ASSERT_GE(written, 0);
  EXPECT_DOUBLE_EQ(Get(other.RecordAt(written), tf::value), 12);
  EXPECT_DOUBLE_EQ(Get(other.RecordAt(written), tf::x), 300);
  EXPECT_EQ(other.RecordAt(written)->color(), 6);
  EXPECT_EQ(other.undo_count(), 1);
}

TEST_F(NumericTextTest, EachClickWritesTheNumberAsItsOwnUndoStep) {
  CTextNum* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  Enter({{D::kNumber, "1234.5"}});
  EXPECT_EQ(cmd->step(), 4);
  EXPECT_EQ(h.last_prompt(), "文字の位置を指示");
  ASSERT_NE(cmd->preview(), nullptr);
  EXPECT_EQ(cmd->preview()[0].type(), geometry::OBJ_NUMTEXT);
  MoveTo(70, 80);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::x), 70);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::y), 80);
  const int steps = h.undo_steps();
  h.ClickAt(100, 200);
  h.ClickAt(300, 400);
  // The command stays in the placing step after a click, so one entry can be placed many times.
  EXPECT_EQ(cmd->step(), 4);
  EXPECT_EQ(h.undo_steps(), steps + 2);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(numbers[0]), tf::value), 1234.5);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(numbers[1]), tf::x), 300);
  // The style's two decimals pad 1234.5 to 1234.50; the digit symbol is not expected in this
  // string.
  EXPECT_EQ(Shown(numbers[0]), "1234.50");
  // The right button goes back to the dialog.
  h.ClickAt(0, 0, 2);
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(NumericTextTest, ANumberInMetresKeepsItsValueInMillimetres) {
  ::text::TextStyle style = Style();
  style.bytes[sf::kUnit] = 17;  // m
  h.app().current_text_setting.style = style;
  Start();
  Enter({{D::kNumber, "2.5"}});
  h.ClickAt(10, 10);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 1u);
  // The record holds millimetres, 2.5 * 1000 = 2500, while the shown text goes back to the style's
  // unit.
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(numbers[0]), tf::value), 2500);
  EXPECT_EQ(Shown(numbers[0]), "2.50");
}

TEST_F(NumericTextTest, OffsetsAreOutputMillimetresAlongTheNumber) {
  h.doc().page_settings().unit_ratio = 100;
  Start();
  Enter({{D::kNumber, "7"}, {D::kAngle, "90"}, {D::kOffsetX, "2"}});
  EXPECT_TRUE(h.app().current_command() != nullptr);
  h.ClickAt(500, 500);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 1u);
  const PrimitiveRecord* r = h.doc().RecordAt(numbers[0]);
  // The offset of 2 at ratio 100 is 200 drawing units. At 90 degrees it runs along y, giving (500,
  // 500 + 200). The tolerance covers the rounding of the sine and cosine.
  EXPECT_NEAR(Get(r, tf::x), 500, 1e-9);
  EXPECT_NEAR(Get(r, tf::y), 700, 1e-9);
  EXPECT_DOUBLE_EQ(Get(r, tf::kaiten), 90);
}

TEST_F(NumericTextTest, TwoPointsGiveTheDirectionThenTheNumberIsDragged) {
  CTextNum* cmd = Start();
  // With the numeric angle unticked the command asks for two points before it places anything.
  Enter({{D::kNumber, "5"}}, {{D::kNumericAngle, false}});
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), "均等記入文字の基点を指示");
  h.ClickAt(0, 0);
  EXPECT_EQ(h.last_prompt(), "均等記入文字の目的点を指示");
  h.ClickAt(100, 100);
  EXPECT_EQ(cmd->step(), 4);
  // From (0, 0) to (100, 100) the direction is 45 degrees.
  EXPECT_DOUBLE_EQ(cmd->angle(), 45);
  h.ClickAt(40, 40);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(numbers[0]), tf::kaiten), 45);
}

TEST_F(NumericTextTest, ABoxTextDropsItsAngleAndIsWrittenIntoTheBox) {
  ::text::TextStyle style = Style();
  style.bytes[sf::kBoxText] = 1;
  h.app().current_text_setting.style = style;
  CTextNum* cmd = Start();
  Enter({{D::kNumber, "3"}, {D::kAngle, "30"}});
  EXPECT_EQ(h.last_message(), platform::MessageText(44046));
  // The 30 typed above is replaced by 0, and message 44046 tells the user.
  EXPECT_DOUBLE_EQ(cmd->angle(), 0);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(200, 50);  // the corners from right to left, bottom to top
  h.ClickAt(100, 80);
  const std::vector<int> numbers = Numbers();
  ASSERT_EQ(numbers.size(), 1u);
  const PrimitiveRecord* r = h.doc().RecordAt(numbers[0]);
  // Whatever the order of the corners, the record takes the smaller x (100) and the larger y (80)
  // as its point, and the sizes as positive values: 200 - 100 = 100 wide, 80 - 50 = 30 high.
  EXPECT_DOUBLE_EQ(Get(r, tf::x), 100);
  EXPECT_DOUBLE_EQ(Get(r, tf::y), 80);
  EXPECT_DOUBLE_EQ(Get(r, tf::x1), 100);
  EXPECT_DOUBLE_EQ(Get(r, tf::y1), 30);
  EXPECT_DOUBLE_EQ(Get(r, tf::kaiten), 0);
  // A box number is written once and the dialog returns, unlike a dragged number, which stays in
  // step 4.
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(NumericTextTest, CtrlClicksTurnBySnappedStepsAndBack) {
  CTextNum* cmd = Start();
  Enter({{D::kNumber, "1"}, {D::kAngle, "30"}});
  // 30 snaps down to 0, then one step on.
  h.ClickAt(10, 10, 1, kCtrl);
  EXPECT_DOUBLE_EQ(cmd->angle(), 45);
  h.ClickAt(10, 10, 1, kCtrl);
  EXPECT_DOUBLE_EQ(cmd->angle(), 90);
  EXPECT_DOUBLE_EQ(Get(cmd->preview(), tf::kaiten), 90);
  // With Ctrl the right button turns one step back, 90 to 45, where without Ctrl it would return
  // to the dialog.
  h.ClickAt(10, 10, 2, kCtrl);
  EXPECT_DOUBLE_EQ(cmd->angle(), 45);
  // Ctrl clicks only turn the preview; none of them writes a record.
  EXPECT_TRUE(Numbers().empty());
  EXPECT_EQ(cmd->step(), 4);
}

TEST_F(NumericTextTest, ANumberWithoutTextIsRefused) {
  Start();
  // 1e999 is beyond the range of a double. Either of two messages is accepted, but the dialog must
  // be open and no number written.
  Enter({{D::kNumber, "1e999"}});
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_TRUE(h.last_message() == platform::MessageText(44048) ||
              h.last_message() == ui::FormatMessage(ui::kMsgEnterNumber))
      << h.last_message();
  EXPECT_TRUE(Numbers().empty());
}

TEST_F(NumericTextTest, CancelLeavesTheChosenStyleCurrent) {
  ::text::TextStyle style = Style();
  style.set_name("NUM");
  ::text::SetStyleDouble(&style, sf::kHeight, 6);
  h.app().settings.bUseSysTextStyle = 1;
  const int index = h.app().AddTextStyle(style);
  ASSERT_GE(index, 0);
  Start();
  D* d = Dialog();
  const std::vector<std::string>& items = d->Control(D::kStyleList).items;
  // The row in the list need not equal the style's table index, so the row is looked up by name
  // and StyleIndex is compared with the index.
  int row = -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == "NUM") row = static_cast<int>(i);
  ASSERT_GE(row, 0);
  d->UserSelect(D::kStyleList, row);
  EXPECT_EQ(d->StyleIndex, index);
  d->PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
  // The height of 6 shows that choosing the style took effect although the dialog was cancelled.
  EXPECT_DOUBLE_EQ(::text::StyleDouble(h.app().current_text_setting.style, sf::kHeight), 6);
}

TEST_F(NumericTextTest, PicksTakeTheAngleOffsetsAndAText) {
  const int source = h.doc().AddTextInBoxWithStyle("S", 200, 300, 0, 0, 15, 6, Style());
  // The scripted view finds this text only for a pick at (200, 300); the click at (5, 5) below
  // therefore misses.
  h.view().picks_script.texts[{200, 300}] = source;
  CTextNum* cmd = Start();
  Dialog()->PressButton(D::kPickAngle);
  h.RunUntilIdle();
  EXPECT_EQ(h.last_prompt(), platform::MessageText(51428));
  h.ClickAt(0, 0);
  h.ClickAt(0, 10);
  ASSERT_NE(Dialog(), nullptr);
  // From (0, 0) to (0, 10) the direction is straight up, 90 degrees.
  EXPECT_EQ(Dialog()->Text(D::kAngle), "90");
  Dialog()->PressButton(D::kPickOffsetY);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(30, 40);
  ASSERT_NE(Dialog(), nullptr);
  // The offset is the distance between the points, not their difference in y: the root of 30² +
  // 40² is 50, not 40.
  EXPECT_EQ(Dialog()->Text(D::kOffsetY), "50");
  Dialog()->PressButton(D::kFromDrawing);
  h.RunUntilIdle();
  const int beeps = h.beeps();
  h.ClickAt(5, 5);  // no text there: asked again
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(200, 300);
  ASSERT_NE(Dialog(), nullptr);
  // The angle 15 and base point 6 are those the source text was made with.
  EXPECT_DOUBLE_EQ(cmd->angle(), 15);
  EXPECT_EQ(Dialog()->origin().code(), 6);
}

TEST_F(NumericTextTest, TheSizeDialogStandsInAndServesItsPicks) {
  CTextNum* cmd = Start();
  Dialog()->PressButton(D::kTextSize);
  h.RunUntilIdle();
  ASSERT_TRUE(cmd->size_dialog_shown());
  auto* size = dynamic_cast<::text::CTextSizeDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(size, nullptr);
  size->PressButton(::text::kPickHeight);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(0, 8);
  // The same dialog object must come back after the pick, so the pointers are compared.
  ASSERT_EQ(h.app().CurrentOptionDialog(), size);
  EXPECT_EQ(size->Text(::text::kTsHeight), "8");
  size->PressButton(1);
  h.RunUntilIdle();
  EXPECT_FALSE(cmd->size_dialog_shown());
  ASSERT_NE(Dialog(), nullptr);
  // OK in the size dialog hands its height on to the command's style.
  EXPECT_DOUBLE_EQ(::text::StyleDouble(cmd->style(), sf::kHeight), 8);
}

TEST_F(NumericTextTest, StepsAreWrittenOnOk) {
  Start();
  Dialog()->Spin(D::kNumber).real_step = 0.25;
  Enter({{D::kNumber, "1"}});
  // The step is stored in thousandths, 0.25 * 1000 = 250. The default of -1 would show that
  // nothing was written.
  EXPECT_EQ(h.profile().GetInt("Text", "NumTextInc", -1), 250);
}

TEST(NumericEditDialog, EvaluatesAndKeepsItsStep) {
  // The harness is needed even without a command: the dialog stores its step in the harness's
  // profile.
  command::testing::CommandHarness h;
  CNumEditDlg d;
  d.Value = 12.5;
  d.UnitSuffix = "m";
  d.Open();
  EXPECT_EQ(d.Text(CNumEditDlg::kValue), "12.5");
  EXPECT_EQ(d.Text(CNumEditDlg::kUnitSuffix), "m");
  EXPECT_EQ(CNumEditDlg::Template().Find(CNumEditDlg::kChangeToText)->text, "文字に変更(&C)");
  d.UserSetText(CNumEditDlg::kValue, "3*4=");
  // Enter evaluates the typed expression, and the field then shows its result, 12.
  d.UserEnter(CNumEditDlg::kValue);
  EXPECT_EQ(d.Text(CNumEditDlg::kValue), "12");
  d.Spin(CNumEditDlg::kValue).real_step = 0.0015;
  d.UserSetChecked(CNumEditDlg::kChangeToText, true);
  // Saving copies the fields into the members and writes the step to the profile.
  ASSERT_TRUE(d.UpdateData(true));
  EXPECT_DOUBLE_EQ(d.Value, 12);
  EXPECT_EQ(d.ChangeToText, 1);
  // 0.0015 is 1.5 thousandths and is kept as 1, since the profile holds whole numbers. The key is
  // the one the option dialog uses too.
  EXPECT_EQ(h.profile().GetInt("Text", "NumTextInc", -1), 1);
}

}  // namespace
}  // namespace commands::text
