/*
 * Checks editing, splitting and merging of texts that already stand in a drawing, together with
 * the dialogs and the character hit test these edits rest on. A bench starts the command from one
 * of its menu items, feeds it a selection or scripted picks, and reads the live texts back by
 * record index. An edit writes new records and marks the old ones deleted, so results are looked
 * up again after each edit, and a positive delundo shows that a record was replaced. Undo counts
 * show that an edit is one step, or none when nothing changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "command/testing/command_harness.h"
#include "commands/text/numeric_text_dialog.h"
#include "commands/text/text_edit_command.h"
#include "commands/text/text_entry_dialog.h"
#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "text/style_record.h"
#include "text/text_measure.h"
#include "text/text_string.h"

namespace commands::text {
namespace {

namespace sf = ::text::style_field;
namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;

// A vector-font style 10 high and wide without spacing: a single-byte
// character is 5 wide, a double-byte one 10.
::text::TextStyle Plain() {
  ::text::TextStyle style{};
  ::text::SetStyleDouble(&style, sf::kHeight, 10);
  ::text::SetStyleDouble(&style, sf::kWidth, 10);
  ::text::SetStyleFaceName(&style, ::text::kVectorFontFace);
  style.bytes[sf::kUnit] = 19;
  style.bytes[sf::kDecimalCount] = 1;
  return style;
}

// A harness with TEDIT in it; one at a time.
class TextEditBench {
 public:
  // Registration comes before CreateCommands here too, and the plain style is made current so that
  // character widths are round numbers.
  TextEditBench() {
    RegisterTextEditCommand();
    h.app().CreateCommands();
    h.app().current_text_setting.style = Plain();
    h.app().settings.IdleSel = 0;
    h.app().settings.KeepSel = 0;
  }

  int AddText(const std::string& s, double x, double y, bool selected = false, int origin = 0,
              double angle = 0) {
    const int i = h.doc().AddTextInBoxWithStyle(s, x, y, 0, 0, angle, origin, Plain());
    EXPECT_GE(i, 0);
    PrimitiveRecord* r = h.doc().RecordAt(i);
    // Colour, group and link get values of their own, so a test can tell whether an edit carried
    // them over to the new record.
    r->set_color(3);
    r->set_group(12);
    r->set_linkno(5);
    // Selects the text, as if the user had done so before starting the command.
    if (selected) h.doc().SetPrimitiveFlags(i, 1, 1);
    return i;
  }
  int AddNumber(double value, double x, double y, bool selected = false) {
    const int i = h.doc().AddNumericTextWithStyle(value, "", x, y, 0, 0, 0, 0, Plain());
    EXPECT_GE(i, 0);
    // A link other than the 5 of the plain texts, so the two kinds can be told apart after an
    // edit.
    h.doc().RecordAt(i)->set_linkno(9);
    if (selected) h.doc().SetPrimitiveFlags(i, 1, 1);
    return i;
  }
  // A text that a click at (x, y) picks.
  void PickableAt(int index, double x, double y) { h.view().picks_script.texts[{x, y}] = index; }

  // Passes on whether the menu command was accepted. Depending on the item, the settings and the
  // selection, a dialog, a pick step or a finished edit can be waiting after the idle run.
  bool Start(int id) {
    const bool started = h.app().OnMenuCommand(id);
    h.RunUntilIdle();
    return started;
  }
  CTextEdit* Command() { return dynamic_cast<CTextEdit*>(h.app().current_command()); }
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  CTextModifyDlg* Modify() { return dynamic_cast<CTextModifyDlg*>(Dialog()); }
  void Press(int id) {
    // Stops this helper if no dialog is open, but the test that called it goes on.
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(id);
    h.RunUntilIdle();
  }
  // Runs to idle after the click, so a dialog that the click opens or closes has settled before
  // the next check.
  void Click(double x, double y, int button = 1, unsigned flags = 0) {
    h.ClickAt(x, y, button, flags);
    h.RunUntilIdle();
  }
  // Does nothing when no command is running, so a test can call it without asking first.
  void EndCommand() {
    if (command::CCommand* c = h.app().current_command()) c->End();
    h.RunUntilIdle();
  }

  // Indices and not pointers, since the tests look the records up again after edits. Plain and
  // numeric texts are both listed, in record order, so a rebuilt text moves to the end.
  std::vector<int> LiveTexts() {
    std::vector<int> out;
    for (geometry::PrimitiveSpan p :
         geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
      const PrimitiveRecord* r = h.doc().RecordAt(p.index);
      if (r->type() == geometry::OBJ_TEXT || r->type() == geometry::OBJ_NUMTEXT)
        out.push_back(p.index);
    }
    return out;
  }
  std::vector<std::string> LiveStrings() {
    std::vector<std::string> out;
    for (int i : LiveTexts()) out.push_back(Raw(i));
    return out;
  }
  std::string Raw(int index) {
    std::string s;
    ::text::GetTextStringRaw(h.doc().RecordAt(index), h.doc().used_count() - index, &s);
    return s;
  }

  command::testing::CommandHarness h;
};

// The bench is kept apart from GoogleTest's fixture so that the looping tests can build a new one
// per case, while the other tests inherit it here.
class TextEditTest : public TextEditBench, public ::testing::Test {};

// Each of these menu items starts the command in its mode directly, without the dialog that asks
// for one.
constexpr int kModifyItem = 33279, kSplitItem = 33280, kMergeItem = 33281;
constexpr int kLineSplitItem = 33354, kLineMergeItem = 33355, kPackageItem = 33356;

// ----- The dialogs

TEST(TextEditModeDialog, NoModeChecksNothingAndOnlySplitAndMergeMayConfirm) {
  CTextEditModeDlg d;
  d.Open();
  for (int radio : CTextEditModeDlg::kModeRadios) EXPECT_FALSE(d.Checked(radio)) << radio;
  EXPECT_FALSE(d.Enabled(CTextEditModeDlg::kConfirm));
  EXPECT_EQ(d.caption(), "文字編集");
  EXPECT_EQ(d.dialog_template().Find(1514)->text, "確認(&R)");
  struct Case {
    int radio;
    bool confirm;
    int mode;
  };
  const Case cases[] = {{1503, true, 1}, {1502, false, 0}, {1504, true, 2},
                        {1506, false, 3}, {1505, false, 4}, {1507, false, 5}};
  // Ticked before a mode is chosen, to see that enabling and disabling the box leaves its tick
  // alone.
  d.UserSetChecked(CTextEditModeDlg::kConfirm, true);
  for (const Case& c : cases) {
    d.UserSetChecked(c.radio, true);
    EXPECT_EQ(d.Enabled(CTextEditModeDlg::kConfirm), c.confirm) << c.radio;
    // The check box keeps its state either way.
    EXPECT_TRUE(d.Checked(CTextEditModeDlg::kConfirm));
    // Counts the ticked radios, since choosing one must clear the one before it.
    int checked = 0;
    for (int radio : CTextEditModeDlg::kModeRadios) checked += d.Checked(radio);
    EXPECT_EQ(checked, 1);
  }
  // Radio 1506 stands for mode 3, so the modes do not run in the order of the control ids. Confirm
  // comes back as 1 although the box is disabled for this mode: the dialog hands the tick on as it
  // stands.
  d.UserSetChecked(1506, true);
  d.PressButton(1);
  EXPECT_EQ(d.Mode, 3);
  EXPECT_EQ(d.Confirm, 1);
}

TEST(TextModifyDialog, OkSplitsTheTextAtTheEditsSelection) {
  CTextModifyDlg d;
  d.Text = "ABCDEF";
  d.Open();
  EXPECT_EQ(d.caption(), "文字の修正");
  EXPECT_EQ(d.Control(CTextModifyDlg::kEdit).text, "ABCDEF");
  struct Case {
    int start, end;
    const char* before;
    const char* after;
  };
  // Opened without a move of the caret: it stands at the end.
  d.Text = "ABCDEF";
  d.Open();
  d.PressButton(1);
  EXPECT_EQ(d.TextBeforeCaret, "ABCDEF");
  EXPECT_EQ(d.TextAfterCaret, "");
  // What is selected falls into neither piece: from 1 to 4 "BCD" is left out, giving "A" and "EF".
  // A caret beyond the end counts as the end, and a selection made backwards, 5 to 2, is read as 2
  // to 5.
  const Case cases[] = {{2, 2, "AB", "CDEF"}, {1, 4, "A", "EF"}, {99, 99, "ABCDEF", ""},
                        {0, 0, "", "ABCDEF"}, {5, 2, "AB", "F"}};
  for (const Case& c : cases) {
    d.Text = "ABCDEF";
    d.Open();
    d.UserSetEditSelection(CTextModifyDlg::kEdit, c.start, c.end);
    d.PressButton(1);
    EXPECT_EQ(d.TextBeforeCaret, c.before) << c.start << "," << c.end;
    EXPECT_EQ(d.TextAfterCaret, c.after);
    // OK computes the two pieces beside the text and does not shorten it, so the whole string is
    // still there for a plain modify.
    EXPECT_EQ(d.Text, "ABCDEF");
  }
}

TEST(TextModifyDialog, ButtonsStayHalfAUnitAboveTheBottomOnResize) {
  struct Case {
    int cx, cy, height, unit;
    int top, edit_height;
  };
  // With a unit of 13 the button stands 13 / 2 = 6 above the bottom, and the edit gives up the
  // button and four units: 300 - 23 - 52 = 225. At a height of 30 the edit would come to -45 and
  // is held at 0. With a unit of 1 the half is cut to 0, so the top is 155 - 14 = 141.
  const Case cases[] = {{400, 300, 23, 13, 300 - 23 - 6, 300 - 23 - 52},
                        {100, 30, 23, 13, 1, 0},
                        {242, 155, 14, 1, 141, 137}};
  for (const Case& c : cases) {
    const ModifyDialogLayout l = LayoutModifyDialog(c.cx, c.cy, c.height, c.unit);
    EXPECT_EQ(l.button_top, c.top) << c.cy;
    EXPECT_EQ(l.edit_width, c.cx);
    EXPECT_EQ(l.edit_height, c.edit_height);
  }
}

TEST(TextModifyDialog, ASavedRectangleOffTheScreenComesBack) {
  const ui::Rect screen{0, 0, 1280, 1000};
  struct Case {
    ui::Rect saved, expected;
  };
  // The rectangle is moved and not cut, so its size is kept. One of 400 by 300 beyond the lower
  // right corner ends at (1280, 1000) and so starts at (880, 700), and one above and left of the
  // screen starts at (0, 0).
  const Case cases[] = {{{100, 100, 500, 400}, {100, 100, 500, 400}},
                        {{5000, 3000, 5400, 3300}, {880, 700, 1280, 1000}},
                        {{-900, -50, -500, 250}, {0, 0, 400, 300}}};
  for (const Case& c : cases) EXPECT_EQ(KeepRectOnScreen(c.saved, screen), c.expected);
}

TEST_F(TextEditTest, TheModifyDialogKeepsItsRectangleInTheSettings) {
  // A left edge of 9000 is beyond the work area, so the dialog should open moved to its right edge
  // with its width of 300. The top of 20 fits and is kept.
  h.profile().WriteInt("Text", "ModifyDialogX", 9000);
  h.profile().WriteInt("Text", "ModifyDialogY", 20);
  h.profile().WriteInt("Text", "ModifyDialogW", 300);
  h.profile().WriteInt("Text", "ModifyDialogH", 200);
  CTextModifyDlg d;
  d.Open();
  const ui::Rect area = d.WorkArea();
  EXPECT_EQ(d.WindowRect.right, area.right);
  EXPECT_EQ(d.WindowRect.right - d.WindowRect.left, 300);
  EXPECT_EQ(d.WindowRect.top, 20);
  d.WindowRect = {40, 50, 440, 350};
  // Cancelling saves the rectangle too. It is stored as position and size, so the width becomes
  // 440 - 40 = 400 and the height 350 - 50 = 300.
  d.PressButton(2);
  EXPECT_EQ(h.profile().GetInt("Text", "ModifyDialogX", 0), 40);
  EXPECT_EQ(h.profile().GetInt("Text", "ModifyDialogW", 0), 400);
  EXPECT_EQ(h.profile().GetInt("Text", "ModifyDialogH", 0), 300);
}

// The text menu of the entry dialog and the source menu of the modify
// dialog are one menu; the modify dialog puts its items at the selection.
TEST_F(TextEditTest, TheSourceMenuIsSharedAndReplacesTheSelection) {
  std::vector<PopupMenuItems> shown;
  int answer = 0;
  // The hook refers to this test's local variables, so it has to be taken out again before they
  // go.
  InstalledPopupMenuChooser() = [&](const PopupMenuItems& items) {
    shown.push_back(items);
    return answer;
  };
  CTextModifyDlg d;
  d.Text = "A-B";
  d.Open();
  // Selects the "-" of "A-B". The inserted code replaces it, and the letters on both sides stay.
  d.UserSetEditSelection(CTextModifyDlg::kEdit, 1, 2);
  answer = 33233;  // the user name code
  d.PressButton(CTextModifyDlg::kSourceButton);
  EXPECT_EQ(d.Control(CTextModifyDlg::kEdit).text, "A{TCODE:UserName}B");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], TextSourceMenuItems());
  EXPECT_EQ(shown[0].front().first, 33112);
  answer = 0;
  InstalledPopupMenuChooser() = nullptr;
}

TEST_F(TextEditTest, AnUnreadableFileKeepsTheTextAndSaysSo) {
  InstalledTextFileChooser() = [](const FileQuestion&, std::string* path) {
    *path = "/nonexistent/folder/none.txt";
    return true;
  };
  CTextModifyDlg d;
  d.Text = "kept";
  d.Open();
  d.PressButton(kSourceTextFile);
  EXPECT_EQ(d.Control(CTextModifyDlg::kEdit).text, "kept");
  EXPECT_FALSE(h.user().messages.empty());
  // The hook would otherwise stay installed for the tests that run after this one.
  InstalledTextFileChooser() = nullptr;
}

// ----- Modify

TEST_F(TextEditTest, ModifyChangesTwoTextsAndADimensionInOneStep) {
  const int a = AddText("ONE", 0, 100, true);
  const int b = AddText("TWO", 0, 200, true);
  // A dimension with a text of its own, so that the edit has to reach inside a dimension and not
  // only the plain texts.
  document::DimensionValues v = document::StraightDimensionValues();
  v.has_text = true;
  v.text = "1,000";
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(h.doc(), v, &run);
  const int d = h.doc().AddPrimitive(n, run.data());
  // Expanding gives the package that shows the dimension, and that package is what gets selected.
  // The edit must find its way back from there to the dimension at d.
  const int p = h.doc().ExpandDimension(d);
  ASSERT_GE(p, 0);
  h.doc().SetPrimitiveFlags(p, 1, 1);
  const int steps = h.undo_steps();
  ASSERT_TRUE(Start(kModifyItem));
  ASSERT_NE(Modify(), nullptr);
  // With several texts selected the dialog shows the first one's string, and OK gives the new
  // string to them all.
  EXPECT_EQ(Modify()->Control(CTextModifyDlg::kEdit).text, "ONE");
  Modify()->UserSetText(CTextModifyDlg::kEdit, "NEW");
  Press(1);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_GT(h.doc().RecordAt(a)->delundo(), 0);
  EXPECT_GT(h.doc().RecordAt(b)->delundo(), 0);
  EXPECT_GT(h.doc().RecordAt(d)->delundo(), 0);
  int new_texts = 0, new_dims = 0;
  for (geometry::PrimitiveSpan s :
       geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count())) {
    const PrimitiveRecord* r = h.doc().RecordAt(s.index);
    if (r->type() == geometry::OBJ_TEXT) {
      EXPECT_EQ(Raw(s.index), "NEW");
      EXPECT_EQ(r->linkno(), 5);
      ++new_texts;
    }
    if (r->type() == geometry::OBJ_DIM) {
      ++new_dims;
      // The walk gives a dimension as one primitive, so its text is looked for among the records
      // behind its header. Only the first text in there is checked.
      for (int i = s.index + 1; i < s.index + r->nrec(); ++i)
        if (h.doc().RecordAt(i)->type() == geometry::OBJ_TEXT ||
            h.doc().RecordAt(i)->type() == geometry::OBJ_NUMTEXT) {
          EXPECT_EQ(Raw(i), "NEW");
          break;
        }
    }
  }
  EXPECT_EQ(new_texts, 2);
  EXPECT_EQ(new_dims, 1);
  // The selection is cleared and the next one asked for.
  EXPECT_EQ(h.doc().CountSelected(), 0);
  ASSERT_NE(Command(), nullptr);
  // The command is ended first, so that the undo goes to the drawing. A single one brings back
  // both strings, because the edit was one step.
  EndCommand();
  h.doc().OnEditUndo();
  EXPECT_EQ(LiveStrings(), (std::vector<std::string>{"ONE", "TWO"}));
}

// OK on the string as it was is no edit: no undo step (Ctrl+Z then took
// back nothing the user could see, and the edit before needed a second
// one), the texts stay the same records, and the drawing stays unchanged.
// In a selection only the texts whose string differs are rebuilt.
TEST(TextEditUnchanged, OkOnTheStringAsItWasMakesNoStepAndRebuildsOnlyTextsThatDiffer) {
  struct Case {
    const char* name;
    bool use_selection;
    bool second_differs;  // a second selected text holds another string
  };
  const Case cases[] = {{"picked", false, false}, {"selection", true, false}, {"mixed selection", true, true}};
  const std::string shown = platform::Utf8ToCp932("壁 W-12.5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own bench, so the undo count, the modified flag and the settings are
    // not carried over.
    TextEditBench b;
    b.h.profile().WriteInt("Text", "EditUseSelect", c.use_selection ? 1 : 0);
    const int first = b.AddText(shown, 10.25, 20.5, c.use_selection);
    const int second = b.AddText(c.second_differs ? "OTHER" : shown, 10.25, 60.5, c.use_selection);
    b.PickableAt(first, 11, 21);
    // Adding the texts may have marked the drawing as modified, so the flag is cleared to let the
    // check below see the command's own doing.
    b.h.doc().SetModifiedFlag(false);
    const int steps = b.h.undo_steps();
    ASSERT_TRUE(b.Start(kModifyItem));
    // With the use of the selection switched off the command waits for a pick. In the other cases
    // the dialog is already open.
    if (!c.use_selection) b.Click(11, 21);
    ASSERT_NE(b.Modify(), nullptr);
    EXPECT_EQ(platform::Utf8ToCp932(b.Modify()->Control(CTextModifyDlg::kEdit).text), shown);
    b.Press(1);
    EXPECT_EQ(b.h.doc().RecordAt(first)->delundo(), 0) << "the unchanged text was rebuilt";
    if (c.second_differs) {
      EXPECT_EQ(b.h.undo_steps(), steps + 1);
      EXPECT_GT(b.h.doc().RecordAt(second)->delundo(), 0);
      EXPECT_TRUE(b.h.doc().IsModified());
      // The dialog showed the first text's string, so OK gives it to the second one. The first
      // already has it and keeps its record.
      EXPECT_EQ(b.LiveStrings(), (std::vector<std::string>{shown, shown}));
    } else {
      EXPECT_EQ(b.h.undo_steps(), steps) << "an undo step for no change";
      EXPECT_EQ(b.h.doc().RecordAt(second)->delundo(), 0);
      EXPECT_FALSE(b.h.doc().IsModified());
      EXPECT_EQ(b.LiveTexts(), (std::vector<int>{first, second}));
    }
    b.EndCommand();
  }
}

// The numeric edit dialog alike: OK on the value as it was makes no step
// and keeps the numeric texts; of a selection only those holding another
// value take the one given.
TEST(TextEditUnchanged, OkOnTheValueAsItWasMakesNoStepAndRebuildsOnlyValuesThatDiffer) {
  for (bool second_differs : {false, true}) {
    SCOPED_TRACE(second_differs ? "mixed selection" : "same values");
    TextEditBench b;
    // This setting sends numeric texts to the number dialog. Without it they are edited as strings
    // in the modify dialog.
    b.h.profile().WriteInt("Text", "NumTextEdit", 1);
    const int first = b.AddNumber(1234.56, 10.25, 20.5, true);
    const int second = b.AddNumber(second_differs ? 98.7 : 1234.56, 10.25, 60.5, true);
    b.h.doc().SetModifiedFlag(false);
    const int steps = b.h.undo_steps();
    ASSERT_TRUE(b.Start(kModifyItem));
    auto* d = dynamic_cast<CNumEditDlg*>(b.Dialog());
    ASSERT_NE(d, nullptr);
    b.Press(1);
    EXPECT_EQ(b.h.doc().RecordAt(first)->delundo(), 0) << "the unchanged numeric text was rebuilt";
    EXPECT_EQ(b.h.undo_steps(), steps + (second_differs ? 1 : 0));
    EXPECT_EQ(b.h.doc().RecordAt(second)->delundo() > 0, second_differs);
    EXPECT_EQ(b.h.doc().IsModified(), second_differs);
    b.EndCommand();
  }
}

TEST_F(TextEditTest, AnEmptyStringDeletesOnlyThePlainTextsOnYes) {
  AddText("A", 0, 0, true);
  const int number = AddNumber(1500, 0, 50, true);
  // "No" comes first, because it has to leave both texts in place for the round that answers
  // "yes".
  for (int reply : {platform::kIdNo, platform::kIdYes}) {
    SCOPED_TRACE(reply);
    if (!Command()) {
      ASSERT_TRUE(Start(kModifyItem));
    } else {
      // The next selection, after the first answer cleared it.
      for (int i : LiveTexts()) h.doc().SetPrimitiveFlags(i, 1, 1);
      // The command is still running and waiting for a selection, so the test reports the new one
      // to it directly instead of starting it again.
      Command()->OnSelectionDone(1, &h.view());
      h.RunUntilIdle();
    }
    ASSERT_NE(Modify(), nullptr);
    const int records = h.records();
    // The question is asked while the button press is being handled, so the answer has to be
    // queued before it.
    h.user().QueueReply(reply);
    Modify()->UserSetText(CTextModifyDlg::kEdit, "");
    Press(1);
    EXPECT_EQ(h.last_message(), "文字列を削除しますか？");
    if (reply == platform::kIdNo) {
      EXPECT_EQ(h.records(), records);
      EXPECT_EQ(LiveTexts().size(), 2u);
    } else {
      const std::vector<int> left = LiveTexts();
      ASSERT_EQ(left.size(), 1u);
      // An empty string means nothing to a numeric text, so even "yes" leaves it in the drawing,
      // as the same record.
      EXPECT_EQ(left[0], number);
    }
  }
}

TEST_F(TextEditTest, NumericEditChangedToTextFormatsTheValueWithLinkZero) {
  h.profile().WriteInt("Text", "NumTextEdit", 1);
  AddNumber(1500, 10, 20, true);
  ASSERT_TRUE(Start(kModifyItem));
  auto* d = dynamic_cast<CNumEditDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Value, 1500);
  d->UserSetText(CNumEditDlg::kValue, "2500");
  // Changing to text turns the number into an ordinary string record. It gives up its link and
  // becomes 0 instead of 9, because a plain text no longer follows a line's value.
  d->UserSetChecked(CNumEditDlg::kChangeToText, true);
  Press(1);
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  const PrimitiveRecord* r = h.doc().RecordAt(texts[0]);
  EXPECT_EQ(r->type(), geometry::OBJ_TEXT);
  EXPECT_EQ(r->linkno(), 0);
  // Only the digits in front are compared. How the style writes the decimals does not matter here.
  EXPECT_EQ(Raw(texts[0]).substr(0, 4), "2500");
  EXPECT_DOUBLE_EQ(Get(r, tf::x), 10);
}

// A numeric text standing off the defaults and raised to a height: the
// edited text keeps its layer, colour, line type, width, group and height,
// and its link to its line while it stays numeric.
TEST(TextEditNumeric, AnEditKeepsTheTextsAttributesHeightAndLink) {
  for (int change_to_text : {0, 1}) {
    SCOPED_TRACE(change_to_text);
    TextEditBench bench;
    bench.h.profile().WriteInt("Text", "NumTextEdit", 1);
    const int i = bench.AddNumber(1500, 10.5, 20.25, true);
    // This pointer is used only until the command starts. The edit writes a new record, which is
    // found again through LiveTexts.
    PrimitiveRecord* number = bench.h.doc().RecordAt(i);
    geometry::SetPrimitiveLayer(4, number);
    number->set_color(6), number->set_ltype(2), number->set_width(3), number->set_group(11);
    Set(number, tf::h, 250.5);
    ASSERT_TRUE(bench.Start(kModifyItem));
    auto* d = dynamic_cast<CNumEditDlg*>(bench.Dialog());
    ASSERT_NE(d, nullptr);
    d->UserSetText(CNumEditDlg::kValue, "2500");
    d->UserSetChecked(CNumEditDlg::kChangeToText, change_to_text != 0);
    bench.Press(1);
    const std::vector<int> texts = bench.LiveTexts();
    ASSERT_EQ(texts.size(), 1u);
    const PrimitiveRecord* r = bench.h.doc().RecordAt(texts[0]);
    EXPECT_EQ(r->type(), change_to_text ? geometry::OBJ_TEXT : geometry::OBJ_NUMTEXT);
    EXPECT_EQ(r->layer(), 4);
    EXPECT_EQ(r->color(), 6);
    EXPECT_EQ(r->ltype(), 2);
    EXPECT_EQ(r->width(), 3);
    EXPECT_EQ(r->group(), 11);
    EXPECT_DOUBLE_EQ(Get(r, tf::h), 250.5);
    EXPECT_EQ(r->linkno(), change_to_text ? 0 : 9);
  }
}

TEST_F(TextEditTest, WithoutNumTextEditANumericTextIsEditedAsItsString) {
  const int number = AddNumber(1500, 10, 20, true);
  const std::string shown = Raw(number);
  ASSERT_TRUE(Start(kModifyItem));
  ASSERT_NE(Modify(), nullptr);
  EXPECT_EQ(Modify()->Control(CTextModifyDlg::kEdit).text, shown);
  Modify()->UserSetText(CTextModifyDlg::kEdit, "約1500");
  Press(1);
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 1u);
  // Edited as a string it stays a numeric text record, even with a character in it that is no
  // digit.
  EXPECT_EQ(h.doc().RecordAt(texts[0])->type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(platform::Cp932ToUtf8(Raw(texts[0])), "約1500");
}

TEST_F(TextEditTest, ASelectionWithoutTextsBeepsAndAsksAgain) {
  const int line = h.doc().AddLine(0, 0, 10, 10, 0, 0);
  h.doc().SetPrimitiveFlags(line, 1, 1);
  const int beeps = h.beeps();
  // The command counts as started although the selection held nothing for it. It beeps, clears the
  // selection and waits for another one.
  ASSERT_TRUE(Start(kModifyItem));
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.doc().CountSelected(), 0);
  ASSERT_NE(Command(), nullptr);
}

TEST_F(TextEditTest, APickedTextTakesAStringFromTheDrawingAtTheSelection) {
  h.profile().WriteInt("Text", "EditUseSelect", 0);
  const int t = AddText("A-C", 0, 0);
  const int source = AddText("B", 100, 0);
  PickableAt(t, 1, 1);
  PickableAt(source, 101, 1);
  ASSERT_TRUE(Start(kModifyItem));
  // With the use of the selection off, step 5 waits for the text to edit.
  EXPECT_EQ(Command()->step(), 5);
  Click(1, 1);
  ASSERT_NE(Modify(), nullptr);
  // The "-" is selected before the dialog closes for the pick. The selection has to be kept
  // through that, since the picked "B" goes in its place and gives "ABC".
  Modify()->UserSetEditSelection(CTextModifyDlg::kEdit, 1, 2);
  Modify()->PressButton(kSourceFromDrawing);
  h.RunUntilIdle();
  EXPECT_EQ(Dialog(), nullptr);
  Click(101, 1);
  ASSERT_NE(Modify(), nullptr);
  EXPECT_EQ(Modify()->Control(CTextModifyDlg::kEdit).text, "ABC");
  Press(1);
  // The edited text was written anew behind the source, so it comes second although it was added
  // first.
  EXPECT_EQ(LiveStrings(), (std::vector<std::string>{"B", "ABC"}));
  // Back to picking; undo is the drawing's again at step 5? No: refused.
  EXPECT_EQ(Command()->step(), 5);
  EXPECT_EQ(Command()->OnUndo(0), 1);
}

TEST_F(TextEditTest, EditInPackageRefusesABlocksText) {
  // A package of kind 1 (block) around one text.
  std::vector<PrimitiveRecord> run(64);
  const int n = h.doc().MakeTextWithStyle(run.data() + 1, "BLK", 0, 0, 0, 0, 0, 0, Plain());
  run[0].Clear();
  run[0].set_type(geometry::OBJ_PACKAGE);
  run[0].set_nrec(1 + n);
  run[0].bytes[16] = 1;
  const int package = h.doc().AddPrimitive(1 + n, run.data());
  ASSERT_GE(package, 0);
  // The pick gives the text inside the package and not the package, so the command has to find the
  // enclosing block on its own.
  PickableAt(package + 1, 1, 1);
  ASSERT_TRUE(Start(kPackageItem));
  EXPECT_EQ(Command()->step(), 6);
  const int beeps = h.beeps();
  Click(1, 1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Command()->step(), 6);
  // Undo and redo are refused while a pick step runs.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  EXPECT_EQ(Command()->OnRedo(0), 1);
  // One beep for the refused block and one each for the refused undo and redo.
  EXPECT_EQ(h.beeps(), beeps + 3);
}

TEST_F(TextEditTest, LineSplitAndMergeRunAtOnceOnASelection) {
  AddText("L1\r\nL2", 0, 0, true);
  ASSERT_TRUE(Start(kLineSplitItem));
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(LiveStrings(), (std::vector<std::string>{"L1", "L2"}));
  EndCommand();
  // The split wrote new records, so both lines are found and selected again before they are
  // merged.
  for (int i : LiveTexts()) h.doc().SetPrimitiveFlags(i, 1, 1);
  ASSERT_TRUE(Start(kLineMergeItem));
  EXPECT_EQ(Dialog(), nullptr);
  ASSERT_NE(Command(), nullptr);
  // Merging needs a place for its result, so the command waits at step 7 with the joined string.
  // Splitting keeps its pieces where the lines were and is finished at once.
  EXPECT_EQ(Command()->step(), 7);
  EXPECT_EQ(Command()->text(), "L1\r\nL2");
}

TEST_F(TextEditTest, TheModeDialogStartsTheChosenMode) {
  ASSERT_TRUE(Start(CTextEdit::kCommandId));
  auto* d = dynamic_cast<CTextEditModeDlg*>(Dialog());
  ASSERT_NE(d, nullptr);
  d->UserSetChecked(1503, true);
  Press(1);
  ASSERT_NE(Command(), nullptr);
  EXPECT_EQ(Command()->edit_mode(), CTextEdit::kSplit);
  // The chosen mode starts at its first pick, step 0, with the prompt for the place to split.
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(h.last_prompt(), "文字の分割位置を指示");
  // The right button goes back to the dialog.
  Click(0, 0, 2);
  EXPECT_NE(dynamic_cast<CTextEditModeDlg*>(Dialog()), nullptr);
}

// ----- The character hit test

struct HitCase {
  const char* name;
  const char* text;  // CP932
  int origin;
  double angle;
  double x, y;  // the click, in the text's frame from its base point
  // The position counts bytes up to the boundary nearest the click, and the hit character is the
  // byte where the character under the click begins. A double-byte character counts 2 and a line
  // break 1, so in "AB\r\nCD" the D is at 4. Both are -1 off the text.
  int position, hit;
  double bx, by;  // the boundary, in the same frame
};

// Texts at (100, 50); the frame is turned by the text's angle.
void CheckHits(TextEditBench& bench, bool outline) {
  ::text::FixedMetricMeasurer measurer({"MS Gothic"});
  HitTestContext context;
  context.view_scale = 4;
  context.measurer = &measurer;
  // A single-byte character is 5 wide. At 6 the click is in B, which runs from 5 to 10, and left
  // of its middle at 7.5, so the boundary is 5. At 9 it is right of the middle, so the boundary is
  // 10. Centred, "ABCD" runs from -10 to 10, and right-aligned from -20 to 0.
  const HitCase cases[] = {
      {"left half of B", "ABC", 0, 0, 6, 2, 1, 1, 5, 0},
      {"right half of B", "ABC", 0, 0, 9, 2, 2, 1, 10, 0},
      {"right half of the last", "ABC", 0, 0, 14, 9, 3, 2, 15, 0},
      {"off the text", "ABC", 0, 0, 16, 2, -1, -1, 0, 0},
      {"below the text", "ABC", 0, 0, 6, -1, -1, -1, 0, 0},
      {"double-byte right half", "\x88\x9f\x88\xa0", 0, 0, 8, 2, 2, 0, 10, 0},
      {"double-byte left half", "\x88\x9f\x88\xa0", 0, 0, 12, 2, 2, 2, 10, 0},
      {"centred", "ABCD", 1, 0, -4, 2, 1, 1, -5, 0},
      {"right-aligned", "ABCD", 2, 0, -1, 2, 4, 3, 0, 0},
      // Two lines, the last one on the base point.
      {"first line", "AB\r\nCD", 0, 0, 6, 12, 1, 1, 5, 10},
      {"second line", "AB\r\nCD", 0, 0, 6, 2, 4, 4, 5, 0},
      {"turned 30 degrees", "ABC", 0, 30, 9, 2, 2, 1, 10, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ::text::TextStyle style = Plain();
    if (outline) {
      ::text::SetStyleFaceName(&style, "MS Gothic");
      // The font kind has to go with the face name, or the record would not count as an outline
      // text. The check of the font type below confirms that it does.
      style.bytes[sf::kFontKind] = 1;
      ::text::SetStyleDouble(&style, sf::kWidth, 0);
    }
    // The texts of all the cases pile up at the same point. That does no harm, because the hit
    // test is given one record and does not search the drawing.
    const int i = bench.h.doc().AddTextInBoxWithStyle(c.text, 100, 50, 0, 0, c.angle, c.origin,
                                                      style);
    ASSERT_GE(i, 0);
    const PrimitiveRecord* r = bench.h.doc().RecordAt(i);
    ASSERT_EQ(Get(r, tf::fonttype), outline ? 1 : 0);
    const double t = c.angle * geometry::kDegToRad;
    // Turns a point of the text's frame by the text's angle and moves it to the base point (100,
    // 50), so the turned case can use the same numbers as the level one.
    const auto world = [&](double u, double v) {
      return command::Point2d{100 + u * std::cos(t) - v * std::sin(t),
                              50 + u * std::sin(t) + v * std::cos(t)};
    };
    const CharHit hit =
        CharIndexAtPoint(r, bench.h.doc().used_count() - i, world(c.x, c.y), context);
    EXPECT_EQ(hit.position, c.position);
    EXPECT_EQ(hit.hit_char, c.hit);
    // A miss has no boundary, so the point is compared for hits alone.
    if (c.position >= 0) {
      const command::Point2d b = world(c.bx, c.by);
      EXPECT_NEAR(hit.point.x, b.x, 1e-9);
      EXPECT_NEAR(hit.point.y, b.y, 1e-9);
    }
  }
}

TEST_F(TextEditTest, HitTestOfAVectorFontText) { CheckHits(*this, false); }

// The fixed-metric measurer gives a single-byte character half the font
// height and a double-byte one the full height: the same cells.
TEST_F(TextEditTest, HitTestOfAnOutlineFontText) { CheckHits(*this, true); }

TEST_F(TextEditTest, HitTestOfABoxTextWrapsAtTheBoxWidth) {
  ::text::TextStyle style = Plain();
  style.bytes[sf::kBoxText] = 1;
  // The box is 12 wide and a character 5, so two fit and a third, at 15, goes to the next line.
  const int i = h.doc().AddTextInBoxWithStyle("ABCD", 0, 100, 12, 40, 0, 0, style);
  ASSERT_GE(i, 0);
  ASSERT_EQ(Get(h.doc().RecordAt(i), tf::rectflag), 1);
  HitTestContext context;
  // "AB" on the first line (baseline 90), "CD" on the second (80).
  struct Case {
    double x, y;
    // A wrap takes no position of its own, unlike a typed line break: the end of the first line
    // and the start of the second are both 2. At x = 11 the click is inside the box but past the
    // "B", and counts as off the text.
    int position;
  } cases[] = {{1, 91, 0}, {9, 91, 2}, {1, 81, 2}, {9, 81, 4}, {11, 91, -1}};
  for (const Case& c : cases) {
    const CharHit hit = CharIndexAtPoint(h.doc().RecordAt(i), h.doc().used_count() - i,
                                         {c.x, c.y}, context);
    EXPECT_EQ(hit.position, c.position) << c.x << "," << c.y;
  }
}

// ----- Split and merge

// The piece placed keeps the text's layer, colour, line type, width and
// group.
TEST_F(TextEditTest, SplitMovesThePieceAfterAndUndoRestoresTheText) {
  const int t = AddText("ABCD", 0, 0);
  geometry::SetPrimitiveLayer(4, h.doc().RecordAt(t));
  h.doc().RecordAt(t)->set_ltype(2);
  h.doc().RecordAt(t)->set_width(4);
  PickableAt(t, 9, 2);
  ASSERT_TRUE(Start(kSplitItem));
  EXPECT_EQ(h.last_prompt(), "文字の分割位置を指示");
  const int steps = h.undo_steps();
  Click(9, 2);  // the right half of B
  ASSERT_EQ(Command()->step(), 1);
  // The boundary behind B, at x = 10, becomes the last point, and the next click is judged
  // forwards or backwards from there.
  EXPECT_DOUBLE_EQ(h.view().LastPoint().x, 10);
  Click(50, 0);  // forwards
  ASSERT_EQ(Command()->step(), 2);
  EXPECT_EQ(Command()->text(), "CD");
  // Undo is refused while the piece is dragged.
  EXPECT_EQ(Command()->OnUndo(0), 1);
  Click(100, 100);
  EXPECT_EQ(Command()->step(), 0);
  // Taking the text apart and placing the piece count as one undo step, so a single undo later
  // gives "ABCD" again.
  EXPECT_EQ(h.undo_steps(), steps + 1);
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Raw(texts[0]), "AB");
  // The part that stays keeps the text's base point, and only the piece moves.
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(texts[0]), tf::x), 0);
  EXPECT_EQ(Raw(texts[1]), "CD");
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(texts[1]), tf::x), 100);
  const PrimitiveRecord* piece = h.doc().RecordAt(texts[1]);
  EXPECT_EQ(piece->layer(), 4);
  EXPECT_EQ(piece->color(), 3);
  EXPECT_EQ(piece->ltype(), 2);
  EXPECT_EQ(piece->width(), 4);
  EXPECT_EQ(piece->group(), 12);
  EndCommand();
  h.doc().OnEditUndo();
  EXPECT_EQ(LiveStrings(), std::vector<std::string>{"ABCD"});
}

TEST_F(TextEditTest, SplitDraggedBackwardsKeepsThePieceAfter) {
  const int t = AddText("ABCD", 0, 0, false, 2);  // right-aligned at (0, 0)
  PickableAt(t, -11, 2);
  ASSERT_TRUE(Start(kSplitItem));
  // Right-aligned at 0 the text runs from -20 to 0 and B from -15 to -10. A click at -11 is right
  // of B's middle, so the boundary lies behind "AB".
  Click(-11, 2);  // the right half of B: after "AB"
  ASSERT_EQ(Command()->step(), 1);
  Click(-100, 0);  // backwards
  ASSERT_EQ(Command()->step(), 2);
  EXPECT_EQ(Command()->text(), "AB");
  Click(-200, 50);
  const std::vector<int> texts = LiveTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(Raw(texts[0]), "CD");
  // "CD" keeps the base point and the right-aligned origin, so the end that stays does not shift
  // when "AB" is taken away.
  EXPECT_DOUBLE_EQ(Get(h.doc().RecordAt(texts[0]), tf::x), 0);
  EXPECT_EQ(Get(h.doc().RecordAt(texts[0]), tf::genten), 2);
}

TEST_F(TextEditTest, SplitRefusesEmptyPiecesAndNumericTexts) {
  const int t = AddText("ABC", 0, 0);
  const int number = AddNumber(12, 0, 100);
  PickableAt(t, 14, 2);
  PickableAt(number, 1, 101);
  ASSERT_TRUE(Start(kSplitItem));
  const int beeps = h.beeps();
  Click(14, 2);  // after the last character: the piece after is empty
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 0);
  // The numeric text is refused with a message and no beep, which is why the count below has risen
  // by two and not three.
  Click(1, 101);
  EXPECT_EQ(h.last_message(),
            "数値の分割／まとめはできません。\n文字編集の修正で通常文字に変換してから実行してください。");
  EXPECT_EQ(Command()->step(), 0);
  Click(50, 50);  // no text
  EXPECT_EQ(h.beeps(), beeps + 2);
  EXPECT_EQ(LiveTexts().size(), 2u);
}

TEST_F(TextEditTest, CancellingOrEndingThePlacementTakesTheSplitBack) {
  const int t = AddText("ABCD", 0, 0);
  PickableAt(t, 9, 2);
  ASSERT_TRUE(Start(kSplitItem));
  const int undo = h.doc().undo_count();
  Click(9, 2);
  Click(50, 0);
  ASSERT_EQ(Command()->step(), 2);
  Click(60, 60, 2);
  EXPECT_EQ(Command()->step(), 0);
  EXPECT_EQ(LiveStrings(), std::vector<std::string>{"ABCD"});
  // The split had already been made when the piece was being dragged. Taking it back is an undo,
  // so the undo count returns to its start and one redo is left.
  EXPECT_EQ(h.doc().undo_count(), undo);
  EXPECT_EQ(h.doc().redo_count(), 1);
  // Ending while the piece is dragged takes it back too.
  PickableAt(LiveTexts()[0], 9, 2);
  Click(9, 2);
  Click(50, 0);
  ASSERT_EQ(Command()->step(), 2);
  EndCommand();
  EXPECT_EQ(LiveStrings(), std::vector<std::string>{"ABCD"});
}

TEST(TextEditMerge, TheFirstTextGoesInFrontOrBehindAndTheSecondKeepsItsPlace) {
  struct Case {
    double x;
    const char* merged;
  } cases[] = {{1, "XYAB"}, {9, "ABXY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.merged);
    TextEditBench b;
    const int first = b.AddText("XY", 0, 100);
    const int second = b.AddText("AB", 0, 0);
    b.h.doc().RecordAt(second)->set_color(7);
    b.PickableAt(first, 1, 101);
    b.PickableAt(second, c.x, 2);
    ASSERT_TRUE(b.Start(kMergeItem));
    EXPECT_EQ(b.h.last_prompt(), "まとめる文字：どれを");
    b.Click(1, 101);
    ASSERT_EQ(b.Command()->step(), 1);
    EXPECT_EQ(b.h.last_prompt(), "まとめる文字：どれに");
    const int steps = b.h.undo_steps();
    b.Click(c.x, 2);
    EXPECT_EQ(b.Command()->step(), 0);
    EXPECT_EQ(b.h.undo_steps(), steps + 1);
    const std::vector<int> texts = b.LiveTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(b.Raw(texts[0]), c.merged);
    // The second text gives the merged one its colour and its place, and the first gives its
    // characters only.
    EXPECT_EQ(b.h.doc().RecordAt(texts[0])->color(), 7);
    EXPECT_DOUBLE_EQ(Get(b.h.doc().RecordAt(texts[0]), tf::y), 0);
  }
}

TEST_F(TextEditTest, MergeWithConfirmationAnsweredRightIsTakenBack) {
  h.profile().WriteInt("Text", "EditConfirmation", 1);
  const int first = AddText("XY", 0, 100);
  const int second = AddText("AB", 0, 0);
  PickableAt(first, 1, 101);
  PickableAt(second, 9, 2);
  ASSERT_TRUE(Start(kMergeItem));
  Click(1, 101);
  // The confirmation is asked while the second text's click is being handled, so the right click
  // that refuses it has to be queued beforehand.
  h.QueueClickAt(0, 0, 2);
  Click(9, 2);
  EXPECT_EQ(LiveStrings(), (std::vector<std::string>{"XY", "AB"}));
  EXPECT_EQ(h.doc().redo_count(), 1);
  // The same text twice beeps.
  const int beeps = h.beeps();
  PickableAt(LiveTexts()[0], 1, 101);
  Click(1, 101);
  // The text chosen to be merged cannot also be the one it goes into, so the same click again
  // beeps and the command goes on asking for the second text.
  Click(1, 101);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Command()->step(), 1);
}

TEST_F(TextEditTest, LineMergeOrdersByRowsAndPlacesOneText) {
  AddText("A", 10, 20, true);
  AddText("C", 10, 10, true);
  AddText("B", 50, 20, true);
  AddNumber(7, 90, 20, true);
  h.doc().extents()[4] = 100;
  ASSERT_TRUE(Start(kLineMergeItem));
  ASSERT_EQ(Command()->step(), 7);
  // A and B share the row at y = 20 and are joined by a tab in order of x. The row at 10 follows
  // after a line break. The numeric text in the first row is left out.
  EXPECT_EQ(Command()->text(), "A\tB\r\nC");
  EXPECT_EQ(h.last_prompt(), "文字の位置を指示");
  Click(200, 200);
  const std::vector<std::string> strings = LiveStrings();
  ASSERT_EQ(strings.size(), 2u);  // the numeric text stays as it was
  // The three plain texts were replaced by the one written last, so the untouched number now comes
  // first.
  EXPECT_EQ(h.doc().RecordAt(LiveTexts()[0])->type(), geometry::OBJ_NUMTEXT);
  EXPECT_EQ(strings[1], "A\tB\r\nC");
  const PrimitiveRecord* merged = h.doc().RecordAt(LiveTexts()[1]);
  EXPECT_DOUBLE_EQ(Get(merged, tf::kaiten), 0);
  EXPECT_DOUBLE_EQ(Get(merged, tf::x), 200);
}

TEST_F(TextEditTest, LineMergeToleranceIsPositiveAndExactlyTSeparatesRows) {
  AddText("P", 10, 0, true);
  AddText("Q", 50, 1, true);
  // S is 0.5 above P and 0.5 below Q, both within the tolerance of 1. It comes last by x, so it is
  // compared with Q and joins that line with a tab.
  AddText("S", 80, 0.5, true);
  // Extents that lie below zero would give a tolerance below zero; its
  // size here is 1/64000 of 64000.
  double* e = h.doc().extents();
  e[1] = -64000;
  e[4] = -1000;
  ASSERT_TRUE(Start(kLineMergeItem));
  ASSERT_NE(Command(), nullptr);
  // Q lies exactly t above P: the x order stays, and a new line starts.
  EXPECT_EQ(Command()->text(), "P\r\nQ\tS");
}

}  // namespace
}  // namespace commands::text
