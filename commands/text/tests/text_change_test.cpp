/*
 * Runs the text attribute command on drawings built in memory and checks what becomes of the
 * selected texts. A test adds selected texts, starts the command, edits a dialog page and presses
 * OK. The command then appends changed copies to the record array and marks the old texts deleted,
 * so tests compare indexes and record counts from before and after. TextChangeBench holds the
 * harness and the steps the tests share. Other tests cover dimensions, leaders, undo, picking
 * values from the drawing, the dialog pages and the copying of a style's look.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/text_change_command.h"
#include "commands/text/text_change_dialog.h"
#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/tests/dimension_fixture.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/style_record.h"
#include "text/text_layout.h"
#include "text/text_string.h"
#include "ui/spin.h"

namespace commands::text {
namespace {

namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;
using Font = CTextAtrFontPage;
using Layout = CTextAtrLayoutPage;
using Number = CTextAtrNumberPage;

// A harness with TMODIFY in it; one at a time.
class TextChangeBench {
 public:
  TextChangeBench() {
    RegisterTextChangeCommand();
    h.app().CreateCommands();
    h.app().current_text_setting.style = Plain();
  }

  // A vector-font style 3.5 high and wide.
  static ::text::TextStyle Plain(double height = 3.5, double width = 3.5) {
    ::text::TextStyle style{};
    ::text::SetStyleDouble(&style, sf::kHeight, height);
    ::text::SetStyleDouble(&style, sf::kWidth, width);
    ::text::SetStyleDouble(&style, sf::kSpacing, 0.5);
    ::text::SetStyleFaceName(&style, ::text::kVectorFontFace);
    style.bytes[sf::kUnit] = 19;
    return style;
  }

  // A selected text with header attributes of its own.
  int AddText(const std::string& s, double x, double y, const ::text::TextStyle& style,
              double angle = 0, int origin = 0, double w = 0, double hgt = 0) {
    const int i = h.doc().AddTextInBoxWithStyle(s, x, y, w, hgt, angle, origin, style);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so cannot be
    // used in a function that returns an int.
    EXPECT_GE(i, 0);
    PrimitiveRecord* r = h.doc().RecordAt(i);
    // The four header values all differ, so a replacement that dropped one or mixed two up would
    // be noticed.
    r->set_attr(7);
    r->set_color(3);
    r->set_group(12);
    r->set_linkno(5);
    // Bit 0 of the flag is the selection mark; the KeepSel test reads the same bit back from the
    // new text.
    h.doc().SetPrimitiveFlags(i, 1, 1);
    return i;
  }

  // Null if some other command, or none, is current after the start. The dialog opens during the
  // run until idle, so Dialog() is of use only after this call.
  CTextAtr* Start() {
    EXPECT_TRUE(h.app().OnMenuCommand(CTextAtr::kCommandId));
    h.RunUntilIdle();
    return dynamic_cast<CTextAtr*>(h.app().current_command());
  }
  CTextAtrDlg* Dialog() { return dynamic_cast<CTextAtrDlg*>(h.app().CurrentOptionDialog()); }
  // A failed ASSERT in here leaves only this helper and not the calling test. What follows the
  // press, a change, a message or the dialog again, has happened by the time it returns.
  void Ok() {
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(1);
    h.RunUntilIdle();
  }

  // Gives indexes in array order. Deleted primitives stay in the array with a positive delundo and
  // are passed over, so after a change the replacements are found here and the old texts are not.
  std::vector<int> LiveTexts() {
    std::vector<int> out;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const PrimitiveRecord* r = h.doc().records() + p.index;
      if (r->type() == geometry::OBJ_TEXT || r->type() == geometry::OBJ_NUMTEXT)
        out.push_back(p.index);
    }
    return out;
  }
  // The second argument is the number of records from the text to the end of the used array, which
  // bounds the read.
  std::string Raw(int index) {
    std::string s;
    ::text::GetTextStringRaw(h.doc().RecordAt(index), h.doc().used_count() - index, &s);
    return s;
  }
  // Tests rely on the order of the corners: the side from 0 to 3 runs along the text, and corner 2
  // is the top right. The arrays need room for five points.
  void Outline(int index, double xs[5], double ys[5]) {
    ASSERT_TRUE(h.view().GetTextOutline(h.doc().RecordAt(index), h.doc().used_count() - index,
                                        xs, ys));
  }

  // The one live text or numeric text made last.
  int LastText() {
    // New primitives go to the end of the array, so the last live text is the newest. When nothing
    // was changed this is still the old text, which is why callers compare the result with the
    // index they started from.
    const std::vector<int> texts = LiveTexts();
    return texts.empty() ? -1 : texts.back();
  }
  // Ends the running command, as the user's Escape does.
  void EndCommand() {
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
  }

  command::testing::CommandHarness h;
};

// The bench is no gtest fixture itself, so table-driven tests can build a fresh one for each case
// inside a loop, while the other tests get one by inheritance.
class TextChangeTest : public TextChangeBench, public ::testing::Test {};

TEST_F(TextChangeTest, OnlyTheHeightChangesAndTheTextsBecomeNewPrimitivesInOneStep) {
  // The two texts differ in height and in width. With only the height ticked both must become 7
  // high, yet keep widths of 3.5 and 2; a width taken from the dialog would make them equal.
  const int a = AddText("ABC", 10, 20, Plain(3.5, 3.5), 30, 5);
  const int b = AddText("DEF", 100, 20, Plain(5, 2));
  const int records = h.records();
  const int steps = h.undo_steps();
  ASSERT_NE(Start(), nullptr);
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_TRUE(h.DialogSelectTab(0));
  // Typing ticks the height's box and nothing else.
  ASSERT_TRUE(h.DialogPageSetText(::text::kTsHeight, "7"));
  EXPECT_TRUE(Dialog()->font_page()->Checked(Font::kHeightBox));
  EXPECT_FALSE(Dialog()->font_page()->Checked(Font::kWidthBox));
  Ok();
  // Two texts were replaced, but the undo count grows by one, so a single undo has to restore
  // both.
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 2u);
  // Both are new, at the end of the array, in the order of the old ones.
  EXPECT_GE(texts[0], records);
  const PrimitiveRecord* na = h.doc().RecordAt(texts[0]);
  const PrimitiveRecord* nb = h.doc().RecordAt(texts[1]);
  EXPECT_EQ(Raw(texts[0]), "ABC");
  EXPECT_DOUBLE_EQ(Get(na, tf::takasa), 7);
  EXPECT_DOUBLE_EQ(Get(nb, tf::takasa), 7);
  EXPECT_DOUBLE_EQ(Get(na, tf::haba), 3.5);
  EXPECT_DOUBLE_EQ(Get(nb, tf::haba), 2);
  EXPECT_DOUBLE_EQ(Get(na, tf::kaiten), 30);
  EXPECT_EQ(Get(na, tf::genten), 5);
  EXPECT_DOUBLE_EQ(Get(na, tf::x), 10);
  for (const PrimitiveRecord* r : {na, nb}) {
    EXPECT_EQ(r->attr(), 7);
    EXPECT_EQ(r->color(), 3);
    EXPECT_EQ(r->group(), 12);
    EXPECT_EQ(r->linkno(), 5);
  }
  // The old ones are gone; the selection is cleared and the next asked.
  EXPECT_GT(h.doc().RecordAt(a)->delundo(), 0);
  EXPECT_GT(h.doc().RecordAt(b)->delundo(), 0);
  EXPECT_EQ(h.doc().CountSelected(), 0);
  // The command goes on after a change while KeepSel is off. Making a std::string of one side
  // compares the characters and not two pointers.
  EXPECT_EQ(h.app().current_command()->GetRuntimeClass(), std::string("CTextAtr"));
  // One undo brings both back.
  EndCommand();
  h.doc().OnEditUndo();
  const std::vector<int> back = LiveTexts();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(back[0]), tf::takasa), 3.5);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(back[1]), tf::takasa), 5);
}

TEST_F(TextChangeTest, ChoosingTheIndividualSettingTakesTheTextsOutOfTheirStyle) {
  ::text::TextStyle style = Plain(4, 3);
  style.set_name("WALL");
  h.app().settings.bUseSysTextStyle = 1;
  // The style has to be in the table before the text is made, so that the text can be tied to it.
  // A style field of 0 or more is such a tie; -1 means the text stands on its own values.
  ASSERT_GE(h.app().AddTextStyle(style), 0);
  const int t = AddText("W", 0, 0, style);
  ASSERT_GE(Get(h.doc().RecordAt(t), tf::style), 0);
  Start();
  Font* font = Dialog()->font_page();
  // The text's style is shown, its values locked.
  const ui::ControlState& list = font->Control(::text::kTsStyleList);
  ASSERT_GE(list.selection, 0);
  EXPECT_EQ(list.items[list.selection], "WALL");
  EXPECT_FALSE(font->Enabled(::text::kTsHeight));
  font->UserSelect(::text::kTsStyleList, 0);  // "個別設定"
  EXPECT_TRUE(font->Checked(Font::kStyleBox));
  EXPECT_TRUE(font->Enabled(::text::kTsHeight));
  Ok();
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_GT(texts[0], t);
  EXPECT_EQ(Get(h.doc().RecordAt(texts[0]), tf::style), -1);
  // Losing the tie must not alter the look: height 4 and width 3 are the values the text had from
  // WALL.
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(texts[0]), tf::takasa), 4);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(texts[0]), tf::haba), 3);
}

TEST_F(TextChangeTest, OkWithoutATickShowsTheDialogAgain) {
  AddText("ABC", 10, 20, Plain());
  const int records = h.records();
  Start();
  Ok();
  EXPECT_NE(Dialog(), nullptr);
  // A change would append records, so an equal count shows that the text was left alone.
  EXPECT_EQ(h.records(), records);
}

TEST(TextChangeChecks, TheValueChecksRefuseInOrder) {
  struct Case {
    int edit;
    const char* value;
    int message;  // 0: accepted
  };
  // Slants are refused between 75 and 285 degrees: 75 and 285 pass, 80 and 284 do not. As 285 is
  // 360 - 75, this allows a lean of up to 75 degrees to either side. A width of 0 is accepted, a
  // height of 0 is not.
  const Case cases[] = {
      {::text::kTsHeight, "0", 44049},  {::text::kTsWidth, "-1", 44050},
      {::text::kTsWidth, "0", 0},       {::text::kTsSlant, "80", 44051},
      {::text::kTsSlant, "75", 0},      {::text::kTsSlant, "285", 0},
      {::text::kTsSlant, "300", 0},     {::text::kTsSlant, "284", 44051},
      // Beyond the numbers: asked for as a field that holds no number.
      {::text::kTsHeight, "inf", 61713},     {::text::kTsHeight, "nan", 61713},
      {::text::kTsWidth, "1e999", 61713},    {::text::kTsSpacing, "inf", 61713},
      {::text::kTsSlant, "nan", 61713},      {::text::kTsLineSpacing, "-1e999", 61713},
      {::text::kTsHeight, "2.5mm", 0},
  };
  for (const Case& c : cases) {
    // A fresh bench for each case, so that a message, an open dialog or a changed text from one
    // case cannot affect the next.
    TextChangeBench b;
    b.AddText("A", 0, 0, TextChangeBench::Plain());
    ASSERT_NE(b.Start(), nullptr);
    ASSERT_TRUE(b.h.DialogPageSetText(c.edit, c.value));
    const int records = b.h.records();
    b.Ok();
    // A refusal must show its message, leave the record count as it was and keep the dialog up. An
    // accepted value is recognised by the records that the change appends.
    if (c.message) {
      EXPECT_EQ(b.h.last_message(), platform::MessageText(c.message)) << c.value;
      EXPECT_EQ(b.h.records(), records) << c.value;
      EXPECT_NE(b.Dialog(), nullptr);
    } else {
      EXPECT_GT(b.h.records(), records) << c.edit << " " << c.value;
    }
  }
}

// The layout page's angle and box sizes typed as what is no finite number:
// OK brings the message asking for a number, the dialog stays on the page
// and no text changes; a number then is taken.
TEST(TextChangeChecks, AnAngleOrABoxSizeThatIsNoNumberIsRefused) {
  // These fields are stricter than the height on the font page: "30deg" is refused here, while
  // "2.5mm" passes there. The value 1e999 is too large for a double.
  const std::pair<int, const char*> cases[] = {
      {Layout::kRotation, "nan"},    {Layout::kRotation, "inf"}, {Layout::kRotation, "30deg"},
      {Layout::kBoxWidth, "1e999"},  {Layout::kBoxHeight, ""},
  };
  for (const auto& [edit, value] : cases) {
    TextChangeBench b;
    const int t = b.AddText("A", 0, 0, TextChangeBench::Plain(), 10);
    ASSERT_NE(b.Start(), nullptr);
    ASSERT_TRUE(b.h.DialogSelectTab(1));
    // Ticks the angle with a valid number first. In the box size cases the only bad field is then
    // the box size; in the angle cases the next line overwrites this value.
    ASSERT_TRUE(b.h.DialogPageSetText(Layout::kRotation, "45.5"));
    ASSERT_TRUE(b.h.DialogPageSetText(edit, value));
    const int records = b.h.records();
    b.Ok();
    EXPECT_EQ(b.h.last_message(), "数字を入力してください。") << value;
    EXPECT_EQ(b.h.records(), records) << value;
    ASSERT_NE(b.Dialog(), nullptr) << value;
    // A bad box size has to be replaced too, or the second OK would be refused like the first. A
    // bad angle is replaced by the line after it.
    if (edit != Layout::kRotation) ASSERT_TRUE(b.h.DialogPageSetText(edit, "0"));
    ASSERT_TRUE(b.h.DialogPageSetText(Layout::kRotation, "45.5"));
    b.Ok();
    // The count dates from before the refused OK, so the growth comes from the second one.
    ASSERT_GT(b.h.records(), records) << value;
    EXPECT_GT(b.LastText(), t);
    EXPECT_DOUBLE_EQ(Get(b.h.doc().RecordAt(b.LastText()), tf::kaiten), 45.5) << value;
  }
}

TEST_F(TextChangeTest, ANumericTextKeepsItsCharactersUnlessANumberSettingChanges) {
  ::text::TextStyle style = Plain();
  style.bytes[sf::kDecimalCount] = 1;
  // Written with characters of its own.
  ::text::TextStyle given = style;
  // With this flag the text keeps the characters passed in, and they are not made from the value
  // 12.345.
  given.bytes[sf::kNumericFlags] |= sf::kTextGiven;
  const int n = h.doc().AddNumericTextWithStyle(12.345, "約12", 0, 0, 0, 0, 0, 0, given);
  ASSERT_GE(n, 0);
  // Cleared after the text is made, so that the check at the end can tell whether the stored flag
  // is carried over as it is.
  Set(h.doc().RecordAt(n), tf::textflag, std::uint8_t{0});
  h.doc().SetPrimitiveFlags(n, 1, 1);
  Start();
  h.DialogPageSetText(::text::kTsHeight, "9");
  Ok();
  std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(h.doc().RecordAt(texts[0])->type(), geometry::OBJ_NUMTEXT);
  // Formatting 12.345 again would give digits only, so the leading 約 shows that the old characters
  // were kept. The height is no number setting and must not cause a new formatting.
  EXPECT_EQ(Raw(texts[0]), "約12");
  EXPECT_EQ(Get(h.doc().RecordAt(texts[0]), tf::textflag), 0);
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(texts[0]), tf::value), 12.345);
}

TEST_F(TextChangeTest, ChangingTheDecimalsFormatsTheNumberAgain) {
  ::text::TextStyle given = Plain();
  given.bytes[sf::kNumericFlags] |= sf::kTextGiven;
  const int n = h.doc().AddNumericTextWithStyle(12.345, "約12", 0, 0, 0, 0, 0, 0, given);
  Set(h.doc().RecordAt(n), tf::textflag, std::uint8_t{0});
  h.doc().SetPrimitiveFlags(n, 1, 1);
  Start();
  // Page edits go to the page that is showing, so the number page has to be selected before the
  // decimals are typed.
  ASSERT_TRUE(h.DialogSelectTab(2));
  ASSERT_TRUE(h.DialogPageSetText(::text::kNtDecimals, "2"));
  EXPECT_TRUE(Dialog()->number_page()->Checked(Number::kDecimalsBox));
  Ok();
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  // The decimals are a number setting, so the given characters 約12 are dropped and the value is
  // written anew: 12.345 with two decimals is 12.35.
  EXPECT_EQ(Raw(texts[0]), "12.35");
}

TEST(TextChangeOrigin, KeepingThePositionLeavesTheTextWhereItWas) {
  for (int keep : {1, 0}) {
    TextChangeBench b;
    // Turned by 20 degrees, so that moving the base point from one corner to another changes both
    // x and y.
    const int t = b.AddText("ABCD", 50, 60, TextChangeBench::Plain(), 20, 0);
    double before_x[5], before_y[5];
    b.Outline(t, before_x, before_y);
    b.Start();
    ASSERT_TRUE(b.h.DialogSelectTab(1));
    // Top right (10); choosing it ticks the origin's box.
    b.Dialog()->layout_page()->origin().Choose(10);
    EXPECT_TRUE(b.Dialog()->layout_page()->Checked(Layout::kOriginBox));
    b.h.DialogPageSetChecked(Layout::kKeepPosition, keep != 0);
    b.Ok();
    const int made = b.LastText();
    ASSERT_GT(made, t);
    EXPECT_EQ(Get(b.h.doc().RecordAt(made), tf::genten), 10);
    double xs[5], ys[5];
    b.Outline(made, xs, ys);
    // When the position is kept, the base point moves to the top right corner and the outline
    // stays where it was. Otherwise the base point stays at (50, 60) and the text moves, so that
    // its top right corner, number 2, lands there.
    if (keep) {
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(xs[i], before_x[i], 1e-9) << i;
        EXPECT_NEAR(ys[i], before_y[i], 1e-9) << i;
      }
    } else {
      // The new base point (top right) lies on the old insertion point.
      EXPECT_NEAR(xs[2], 50, 1e-9);
      EXPECT_NEAR(ys[2], 60, 1e-9);
    }
  }
}

TEST_F(TextChangeTest, TheOriginOfAFittedBoxTextStays) {
  ::text::TextStyle style = Plain();
  style.bytes[sf::kBoxText] = 1;
  style.bytes[sf::kFitKind] = 1;
  const int t = AddText("AB", 0, 0, style, 0, 0, 40, 10);
  // Taken from the finished record and not assumed to be the 0 that was passed in; the comparison
  // at the end is with what the document really stored.
  const int before = Get(h.doc().RecordAt(t), tf::genten);
  Start();
  h.DialogSelectTab(1);
  Dialog()->layout_page()->origin().Choose(10);
  h.DialogPageSetText(Layout::kRotation, "0");  // one more tick, so something changes
  Ok();
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_GT(texts[0], t);
  EXPECT_EQ(Get(h.doc().RecordAt(texts[0]), tf::genten), before);
}

// Switching fitting on with no box width: the fitted text keeps the run it
// is drawn with, also turned by 90 degrees and at an output size at 1:100.
TEST(TextChangeBox, FittingOnKeepsTheRunTheTextIsDrawnWith) {
  struct Case {
    double angle;
    bool output;
  };
  for (const Case c : {Case{90, false}, Case{0, true}, Case{30, false}}) {
    TextChangeBench b;
    // At a drawing scale of 0.01 a scale-independent text is drawn at a size other than the one
    // stored. A box width taken straight from the stored sizes would then miss the drawn run.
    b.h.doc().page_settings().drawing_scale = c.output ? 0.01 : 1.0;
    ::text::TextStyle style = TextChangeBench::Plain();
    style.bytes[sf::kScaleIndependent] = c.output;
    const int t = b.AddText("ABCDE", 0, 0, style, c.angle, 0);
    double bx[5], by[5];
    b.Outline(t, bx, by);
    // The distance between corners 0 and 3 gives the length along the text at any angle; a
    // difference in x alone would be about 0 for the text turned by 90 degrees.
    const double run = std::hypot(bx[3] - bx[0], by[3] - by[0]);
    // Keeps the comparison at the end from passing on an outline that has no length.
    ASSERT_GT(run, 1);
    b.Start();
    ASSERT_TRUE(b.h.DialogSelectTab(1));
    ASSERT_TRUE(b.h.DialogPageSetChecked(Layout::kFitSpacing, true));
    // The width of the box is ticked, its value left at 0.
    ASSERT_TRUE(b.h.DialogPageSetChecked(Layout::kBoxWidthBox, true));
    EXPECT_TRUE(b.Dialog()->layout_page()->Checked(Layout::kRangeBox));
    b.Ok();
    const int made = b.LastText();
    ASSERT_GT(made, t);
    EXPECT_EQ(Get(b.h.doc().RecordAt(made), tf::fitflag), 2);
    double xs[5], ys[5];
    b.Outline(made, xs, ys);
    EXPECT_NEAR(std::hypot(xs[3] - xs[0], ys[3] - ys[0]), run, 1e-6)
        << c.angle << " " << c.output;
  }
}

TEST_F(TextChangeTest, ADimensionChangesOnlyItsValueTextAndUndoBringsItBack) {
  document::DimensionValues v = document::StraightDimensionValues();
  v.has_text = true;
  v.text = "1,000";
  geometry::RecordBuffer run;
  // A dimension is built in three steps: MakeDimension fills the buffer and returns the number of
  // records, AddPrimitive puts them into the document, and ExpandDimension makes the package that
  // is drawn from them. The package is what gets selected, but both must be replaced together.
  const int n = document::MakeDimension(h.doc(), v, &run);
  const int d = h.doc().AddPrimitive(n, run.data());
  const int p = h.doc().ExpandDimension(d);
  ASSERT_GE(p, 0);
  h.doc().SetPrimitiveFlags(p, 1, 1);
  // A second dimension marked to be passed over.
  geometry::RecordBuffer run2;
  const int n2 = document::MakeDimension(h.doc(), v, &run2);
  const int d2 = h.doc().AddPrimitive(n2, run2.data());
  h.doc().RecordAt(d2)->bytes[17] |= 0x04;
  const int p2 = h.doc().ExpandDimension(d2);
  ASSERT_GE(p2, 0);
  h.doc().SetPrimitiveFlags(p2, 1, 1);
  const int steps = h.undo_steps();
  Start();
  h.DialogPageSetText(::text::kTsHeight, "8");
  Ok();
  // Replacing the dimension and its package counts as one step, so one undo restores the pair.
  EXPECT_EQ(h.undo_steps(), steps + 1);
  // The old dimension and package are gone, the marked one stays.
  EXPECT_GT(h.doc().RecordAt(d)->delundo(), 0);
  EXPECT_GT(h.doc().RecordAt(p)->delundo(), 0);
  EXPECT_LE(h.doc().RecordAt(d2)->delundo(), 0);
  EXPECT_LE(h.doc().RecordAt(p2)->delundo(), 0);
  int new_dim = -1, new_package = -1;
  for (geometry::PrimitiveSpan s :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
    // The package p2 was the last primitive added before the change, so whatever lies behind it
    // was made by the command.
    if (s.index <= p2) continue;
    const PrimitiveRecord* r = h.doc().RecordAt(s.index);
    if (r->type() == geometry::OBJ_DIM) new_dim = s.index;
    if (r->type() == geometry::OBJ_PACKAGE) new_package = s.index;
  }
  ASSERT_GE(new_dim, 0);
  ASSERT_GE(new_package, 0);
  // The value text exists twice, once inside the dimension and once inside its package, and both
  // copies must get the new height. An owner's nrec counts its inner records as well, so the scan
  // stays within that owner.
  for (int owner : {new_dim, new_package}) {
    int text = -1;
    for (int i = owner + 1; i < owner + h.doc().RecordAt(owner)->nrec(); ++i)
      if (h.doc().RecordAt(i)->type() == geometry::OBJ_TEXT ||
          h.doc().RecordAt(i)->type() == geometry::OBJ_NUMTEXT) {
        text = i;
        break;
      }
    ASSERT_GE(text, 0);
    EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(text), tf::takasa), 8) << owner;
    EXPECT_EQ(Raw(text), "1,000");
  }
  // Both fields hold the same number, which ties the new package to the new dimension.
  EXPECT_EQ(h.doc().RecordAt(new_package)->Get<std::uint16_t>(20),
            h.doc().RecordAt(new_dim)->Get<std::uint16_t>(24));
  EndCommand();
  h.doc().OnEditUndo();
  // Two dimensions again, both with the old look.
  int dimensions = 0;
  for (geometry::PrimitiveSpan s :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
    const PrimitiveRecord* r = h.doc().RecordAt(s.index);
    if (r->type() != geometry::OBJ_DIM) continue;
    ++dimensions;
    for (int i = s.index + 1; i < s.index + r->nrec(); ++i)
      if (h.doc().RecordAt(i)->type() == geometry::OBJ_TEXT ||
          h.doc().RecordAt(i)->type() == geometry::OBJ_NUMTEXT) {
        EXPECT_NE(Get(h.doc().RecordAt(i), tf::takasa), 8);
        break;
      }
  }
  // These are the restored dimension and the marked one that never changed. A third would mean
  // that the undo had left the replacement alive.
  EXPECT_EQ(dimensions, 2);
}

TEST_F(TextChangeTest, ALeaderTextChangesWithItsOwner) {
  document::LeaderValues v;
  v.xs = {0, 10};
  v.ys = {0, 10};
  v.arrowstyle1 = 4;
  v.sa1 = 2;
  v.sa2 = 3;
  v.text = "NOTE";
  v.text_x = 30;
  v.text_y = 10;
  geometry::RecordBuffer run;
  const int n = document::MakeLeader(h.doc(), v, &run);
  const int l = h.doc().AddPrimitive(n, run.data());
  const int p = h.doc().ExpandLeader(l);
  ASSERT_GE(p, 0);
  h.doc().SetPrimitiveFlags(p, 1, 1);
  Start();
  h.DialogPageSetText(::text::kTsWidth, "6");
  Ok();
  EXPECT_GT(h.doc().RecordAt(l)->delundo(), 0);
  EXPECT_GT(h.doc().RecordAt(p)->delundo(), 0);
  int widths = 0;
  // Counts only texts behind the old package; those inside it belong to the deleted leader. After
  // a hit the index skips the rest of that text: one with 3 records at index 10 sets i to 12, and
  // the loop goes on at 13.
  for (int i = p + 1; i < h.doc().used_count(); ++i) {
    const PrimitiveRecord* r = h.doc().RecordAt(i);
    if (r->type() == geometry::OBJ_TEXT && i > p + h.doc().RecordAt(p)->nrec()) {
      EXPECT_DOUBLE_EQ(Get(r, tf::haba), 6);
      ++widths;
      i += r->nrec() - 1;
    }
  }
  EXPECT_EQ(widths, 2);  // in the leader and in its package
}

TEST_F(TextChangeTest, KeepSelEndsAfterOneChangeWithTheNewTextsSelected) {
  h.app().settings.KeepSel = 1;
  AddText("A", 0, 0, Plain());
  Start();
  h.DialogPageSetText(::text::kTsHeight, "6");
  Ok();
  // With KeepSel on, the command ends after one change; with it off, it stays active and asks for
  // the next selection.
  EXPECT_EQ(h.app().current_command(), nullptr);
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(h.doc().RecordAt(texts[0])->flag() & 1, 1);
  h.app().settings.KeepSel = 0;
}

TEST_F(TextChangeTest, WithoutASelectionOkAsksForOne) {
  // Added straight to the document, since the bench's AddText would select it.
  const int t = h.doc().AddTextInBoxWithStyle("A", 0, 0, 0, 0, 0, 0, Plain());
  Start();
  h.DialogPageSetText(::text::kTsHeight, "6");
  Ok();
  EXPECT_EQ(Dialog(), nullptr);
  // OK without a selection closes the dialog to wait for one, but must not touch the text yet.
  EXPECT_LE(h.doc().RecordAt(t)->delundo(), 0);
  // The selection ends with the text chosen: it changes.
  h.doc().SetPrimitiveFlags(t, 1, 1);
  auto* cmd = dynamic_cast<CTextAtr*>(h.app().current_command());
  ASSERT_NE(cmd, nullptr);
  // Stands in for the user's finished selection: 1 means it was accepted, 2 further down that it
  // was cancelled. The typed height of 6 is still held by the command and is applied now.
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  EXPECT_GT(h.doc().RecordAt(t)->delundo(), 0);
  // An empty selection that was cancelled brings the dialog back.
  cmd->OnSelectionDone(2, &h.view());
  h.RunUntilIdle();
  EXPECT_NE(Dialog(), nullptr);
}

TEST_F(TextChangeTest, TheStartTakesTheLastSelectedText) {
  AddText("A", 0, 0, Plain(3, 3), 10, 1);
  // Differs from the first text in height, angle and origin, so the values below show which of the
  // two was taken. Both are selected, and the later one sets the starting values.
  AddText("B", 0, 0, Plain(9, 4), 45, 6);
  CTextAtr* cmd = Start();
  ASSERT_NE(cmd, nullptr);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(cmd->Style, sf::kHeight), 9);
  EXPECT_DOUBLE_EQ(cmd->Rotation, 45);
  EXPECT_EQ(cmd->Origin, 6);
  EXPECT_EQ(Dialog()->font_page()->Text(::text::kTsHeight), "9");
}

TEST_F(TextChangeTest, TakingEverythingFromATextAndAMissThatBeeps) {
  const int source = h.doc().AddTextInBoxWithStyle("S", 200, 300, 0, 0, 15, 2, Plain(6, 5));
  AddText("A", 0, 0, Plain());
  // Scripts the view's picking: a click at (200, 300) finds the source text. No entry exists for
  // (50, 50), so the click there is a miss.
  h.view().picks_script.texts[{200, 300}] = source;
  CTextAtr* cmd = Start();
  Dialog()->PressButton(kTcFromDrawing);
  h.RunUntilIdle();
  const int beeps = h.beeps();
  h.ClickAt(50, 50);  // nothing there
  // A miss beeps once and leaves the pick running with the dialog still closed, so that the next
  // click can hit.
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(200, 300);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(cmd->Style, sf::kHeight), 6);
  EXPECT_DOUBLE_EQ(cmd->Rotation, 15);
  EXPECT_EQ(cmd->Origin, 2);
}

TEST_F(TextChangeTest, AMeasuredHeightComesBackInStyleUnits) {
  AddText("A", 0, 0, Plain());
  // The measured length is divided by this factor. The clicks at (0, 0) and (30, 40) are 50 apart,
  // and 50 / 10 gives the height of 5 expected below.
  h.doc().text_values().annotation_factor = 10;
  CTextAtr* cmd = Start();
  h.DialogPagePress(::text::kPickHeight);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(51421));
  h.ClickAt(0, 0);
  h.ClickAt(30, 40);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(cmd->Style, sf::kHeight), 5);
  EXPECT_EQ(Dialog()->font_page()->Text(::text::kTsHeight), "5");
}

// ----- The dialog's pages

TEST_F(TextChangeTest, ApplyAllTicksAndClearsAndTogglesItsCaption) {
  AddText("A", 0, 0, Plain());
  Start();
  Font* font = Dialog()->font_page();
  // The caption names what the next press does, so it changes with each press.
  EXPECT_EQ(font->Text(kTcApplyAll), "すべて適用(&A)");
  h.DialogPagePress(kTcApplyAll);
  for (int id : {Font::kStyleBox, Font::kFontBox, Font::kHeightBox, Font::kWidthBox,
                 Font::kPitchBox, Font::kSlantBox, Font::kLineSpaceBox, Font::kOptionBox})
    EXPECT_TRUE(font->Checked(id)) << id;
  EXPECT_EQ(font->Text(kTcApplyAll), "すべて解除(&A)");
  h.DialogPagePress(kTcApplyAll);
  EXPECT_FALSE(font->Checked(Font::kHeightBox));
  EXPECT_EQ(font->Text(kTcApplyAll), "すべて適用(&A)");
}

TEST_F(TextChangeTest, PointUnitConvertsTicksAndReadsBackTheShownValue) {
  ::text::TextStyle style = Plain(10, 10);
  AddText("A", 0, 0, style);
  Start();
  Font* font = Dialog()->font_page();
  // Ticked and cleared again, so the box is known to be off and the tick found below comes from
  // the point unit.
  h.DialogPageSetChecked(Font::kOptionBox, true);
  h.DialogPageSetChecked(Font::kOptionBox, false);
  ASSERT_TRUE(h.DialogPageSetChecked(::text::kTsPointUnit, true));
  // 10 mm are 10 * 72 / 25.4 = 28.346456693 points, shown with eight decimals.
  EXPECT_EQ(font->Text(::text::kTsHeight), "28.34645669");
  EXPECT_TRUE(font->Checked(Font::kOptionBox));
  // Leaving the page reads its fields back. The height comes from the rounded text and not from
  // the old value: 28.34645669 * 25.4 / 72 is slightly less than 10.
  h.DialogSelectTab(2);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(Dialog()->Style, sf::kHeight), 9.999999998972223);
}

TEST_F(TextChangeTest, StepsOfThePages) {
  AddText("A", 0, 0, Plain());
  Start();
  // Millimetre steps start at 100 on this page.
  EXPECT_DOUBLE_EQ(Dialog()->font_page()->Spin(::text::kTsHeight).real_step, 100);
  h.DialogSelectTab(1);
  Dialog()->layout_page()->Spin(Layout::kRotation).real_step = 0.5;
  Dialog()->layout_page()->Spin(Layout::kBoxWidth).real_step = 2.7;
  // Leaving the layout page writes its steps to the profile as whole numbers, cutting off the
  // fraction: 0.5 becomes 0, and 2.7 becomes 2 and not 3.
  h.DialogSelectTab(0);
  EXPECT_EQ(h.profile().GetInt("Text", "RotateInc", -1), 0);
  EXPECT_EQ(h.profile().GetInt("Text", "BoxWidthInc", -1), 2);
}

TEST_F(TextChangeTest, PagesKeepTypedValuesAndRememberTheTab) {
  AddText("A", 0, 0, Plain());
  Start();
  h.DialogPageSetText(::text::kTsHeight, "12.5");
  // Going to another tab and back must lose neither the typed text nor the tick it set.
  h.DialogSelectTab(2);
  h.DialogSelectTab(0);
  EXPECT_EQ(Dialog()->font_page()->Text(::text::kTsHeight), "12.5");
  EXPECT_TRUE(Dialog()->font_page()->Checked(Font::kHeightBox));
  h.DialogSelectTab(1);
  Dialog()->PressButton(2);
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr);
  // OK writes the tab; Cancel did not.
  EXPECT_EQ(h.profile().GetInt("Text", "SizeChgDialogPage", -1), -1);
  Start();
  h.DialogSelectTab(1);
  h.DialogPageSetText(Layout::kRotation, "30");
  // Pressed while the second page, index 1, is showing; that index is what gets stored.
  Ok();
  EXPECT_EQ(h.profile().GetInt("Text", "SizeChgDialogPage", -1), 1);
  // A saved tab outside the three opens the first.
  h.profile().WriteInt("Text", "SizeChgDialogPage", 7);
  // The command is still running after OK, so it can be asked for its dialog again. The stored 7
  // is read as the dialog opens and page 0 is shown instead.
  h.app().current_command()->RequestOptionDialog();
  h.RunUntilIdle();
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Dialog()->page_switcher().current(), 0);
}

TEST_F(TextChangeTest, TheLayoutPagesRangeBoxesExcludeEachOther) {
  AddText("A", 0, 0, Plain());
  Start();
  h.DialogSelectTab(1);
  Layout* layout = Dialog()->layout_page();
  // The width can be edited only while one of the three range boxes is ticked. Ticking one clears
  // the one before it and leaves the width enabled; clearing the last one disables it again.
  EXPECT_FALSE(layout->Enabled(Layout::kBoxWidth));
  h.DialogPageSetChecked(Layout::kBoxText, true);
  EXPECT_TRUE(layout->Enabled(Layout::kBoxWidth));
  h.DialogPageSetChecked(Layout::kFitWidth, true);
  EXPECT_FALSE(layout->Checked(Layout::kBoxText));
  EXPECT_TRUE(layout->Enabled(Layout::kBoxWidth));
  h.DialogPageSetChecked(Layout::kFitSpacing, true);
  EXPECT_FALSE(layout->Checked(Layout::kFitWidth));
  h.DialogPageSetChecked(Layout::kFitSpacing, false);
  EXPECT_FALSE(layout->Enabled(Layout::kBoxWidth));
  // The box height row never shows.
  EXPECT_FALSE(layout->Visible(Layout::kBoxHeight));
}

TEST_F(TextChangeTest, AUnitTheListLacksBecomesMillimetres) {
  ::text::TextStyle style = Plain();
  style.bytes[sf::kUnit] = 48;
  AddText("A", 0, 0, style);
  Start();
  h.DialogSelectTab(2);
  // 19 is the unit code that Plain sets, and it belongs to the first entry of the unit list. The
  // replacement is made in the dialog's own style.
  EXPECT_EQ(Dialog()->Style.bytes[sf::kUnit], 19);
  EXPECT_EQ(Dialog()->number_page()->Selection(::text::kNtUnit), 0);
}

TEST(TextStyleLook, CopiesTheLookAndKeepsTheNumbers) {
  ::text::TextStyle to{}, from{};
  from.set_name("S1");
  ::text::SetStyleDouble(&from, sf::kHeight, 4);
  ::text::SetStyleDouble(&from, sf::kSlant, 15);
  ::text::SetStyleFaceName(&from, ::text::kVectorFontFace);
  // Contradicts the vector face set above, so the copy has to work out the kind from the face;
  // copying this byte would give 1.
  from.bytes[sf::kFontKind] = 1;
  from.bytes[sf::kBold] = 1;
  from.bytes[sf::kUnit] = 17;
  from.bytes[sf::kDecimalCount] = 3;
  // Unit and decimals differ from those in the source, 19 against 17 and 1 against 3, so copying
  // the whole record would fail the last two checks.
  to.bytes[sf::kUnit] = 19;
  to.bytes[sf::kDecimalCount] = 1;
  CopyTextStyleLook(&to, from);
  EXPECT_EQ(to.name(), "S1");
  EXPECT_DOUBLE_EQ(::text::StyleDouble(to, sf::kHeight), 4);
  EXPECT_DOUBLE_EQ(::text::StyleDouble(to, sf::kSlant), 15);
  EXPECT_EQ(to.bytes[sf::kBold], 1);
  // The kind follows the face: the vector font is kind 0.
  EXPECT_EQ(to.bytes[sf::kFontKind], 0);
  EXPECT_EQ(to.bytes[sf::kUnit], 19);
  EXPECT_EQ(to.bytes[sf::kDecimalCount], 1);
}

}  // namespace
}  // namespace commands::text
