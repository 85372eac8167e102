#include "ui/dialog_model.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/user_services.h"
#include "ui/spin.h"
#include "ui/tests/ui_test_support.h"

namespace ui {
namespace {

// A dialog of the kind later dialogs declare: a labelled spin field, a check
// box that enables it, OK and Cancel.
const DialogTemplate kLengthDialog{
    9001,
    "長さ",
    {
        {ControlKind::CheckBox, 10, "長さを指定(&L)", "", 0, 0, 0},
        {ControlKind::Label, -1, "長さ(&N)", "", 0, 0, 0},
        {ControlKind::SpinEdit, 11, "", "", 0, 10, 0},
        {ControlKind::Button, 1, "OK", "", kControlDefault, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0},
    }};

class LengthDialog : public DialogModel {
 public:
  LengthDialog() : DialogModel(kLengthDialog) {
    Spin(11).SetValueType(kSpinReal);
    Spin(11).real_step = 0.5;
    Spin(11).SetRange(0, 100);
  }
  int use_length = 1;
  double length = 10;
  int changes = 0;

 protected:
  void OnInitDialog() override {
    DialogModel::OnInitDialog();
    SetEnabled(11, use_length != 0);
  }
  bool ExchangeData(bool save) override {
    ExchangeCheck(save, 10, &use_length);
    return ExchangeDouble(save, 11, &length);
  }
  void OnControlChanged(int id) override {
    if (id == 10) SetEnabled(11, Checked(10));
    if (id == 11) ++changes;
  }
};

using DialogModelTest = ProfileTest;

TEST_F(DialogModelTest, SpinFieldStepsEvaluatesAndGuardsEnter) {
  LengthDialog dialog;
  dialog.Open();
  EXPECT_EQ(dialog.Text(11), "10");
  dialog.UserStep(11, kLineUp);
  EXPECT_EQ(dialog.Text(11), "10.5");
  EXPECT_EQ(dialog.changes, 1);
  dialog.UserSetText(11, "99.8");
  dialog.UserStep(11, kLineUp);
  EXPECT_EQ(dialog.Text(11), "100.");
  // Enter on an empty field presses nothing.
  dialog.UserSetText(11, "");
  dialog.UserEnter(11);
  EXPECT_TRUE(dialog.is_open());
  // Enter on an expression evaluates it and keeps the dialog open.
  dialog.UserSetText(11, "2*3.5=");
  dialog.UserEnter(11);
  EXPECT_EQ(dialog.Text(11), "7");
  EXPECT_TRUE(dialog.is_open());
  // A failed expression beeps and lets Enter press the default button, whose
  // data exchange then refuses the text.
  dialog.UserSetText(11, "2*=");
  dialog.UserEnter(11);
  EXPECT_EQ(services.beeps.size(), 1u);
  ASSERT_EQ(services.messages.size(), 1u);
  // A real field that does not read as a number gets the framework's own
  // message for real fields, 61713.
  EXPECT_EQ(services.messages[0].text, "数字を入力してください。");
  EXPECT_TRUE(dialog.is_open());
  dialog.UserSetText(11, "7");
  dialog.UserEnter(11);
  EXPECT_FALSE(dialog.is_open());
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_DOUBLE_EQ(dialog.length, 7.0);
}

TEST_F(DialogModelTest, EnablingRulesAndDisabledControls) {
  LengthDialog dialog;
  dialog.use_length = 0;
  dialog.Open();
  EXPECT_FALSE(dialog.Enabled(11));
  dialog.UserStep(11, kLineUp);  // a disabled field does not step
  EXPECT_EQ(dialog.Text(11), "10");
  dialog.UserSetChecked(10, true);
  EXPECT_TRUE(dialog.Enabled(11));
  dialog.SetEnabled(1, false);
  dialog.PressButton(1);  // a disabled button does nothing
  EXPECT_TRUE(dialog.is_open());
  dialog.PressButton(2);
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_EQ(dialog.use_length, 0);  // Cancel takes no values
}

// A check box kept for its value alone (declared hidden and disabled):
// never shown, and its value still goes in and out with the dialog's.
TEST_F(DialogModelTest, AHiddenControlKeepsItsValueUnseen) {
  static const DialogTemplate kKeptValue{
      9002,
      "幅",
      {
          {ControlKind::CheckBox, 10, "幅(&W)", "", kControlDisabled | kControlHidden, 0, 0},
          {ControlKind::CheckBox, 12, "表示(&S)", "", 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", kControlDefault, 0, 0},
      }};
  class KeptValueDialog : public DialogModel {
   public:
    KeptValueDialog() : DialogModel(kKeptValue) {}
    int kept = 1;

   protected:
    bool ExchangeData(bool save) override {
      ExchangeCheck(save, 10, &kept);
      return true;
    }
  } dialog;
  dialog.Open();
  EXPECT_FALSE(dialog.Visible(10));
  EXPECT_FALSE(dialog.Enabled(10));
  EXPECT_TRUE(dialog.Visible(12));
  EXPECT_TRUE(dialog.Checked(10));
  dialog.SetChecked(10, false);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.kept, 0);
}

TEST(EditSelection, KeptInCharactersWithinTheText) {
  DialogTemplate t{9002, "", {{ControlKind::MultiEdit, 5, "", "", 0, 0, 0}}};
  DialogModel dialog(t);
  dialog.SetText(5, "引出線ABC");
  dialog.SetEditSelection(5, 4, 1);  // either order
  EXPECT_EQ(dialog.Control(5).selection_start, 1);
  EXPECT_EQ(dialog.Control(5).selection_end, 4);
  dialog.UserSetEditSelection(5, -3, 99);
  EXPECT_EQ(dialog.Control(5).selection_start, 0);
  EXPECT_EQ(dialog.Control(5).selection_end, 6);
  const std::string text = dialog.Text(5);
  EXPECT_EQ(Utf8CharOffset(text, 1), 3u);
  EXPECT_EQ(Utf8CharOffset(text, 4), 10u);
  EXPECT_EQ(Utf8CharOffset(text, 60), text.size());
  EXPECT_EQ(Utf8CharOffset(text, -1), 0u);
  EXPECT_EQ(Utf8CharCount(text), 6);
}

TEST(DialogTemplates, MnemonicsAndLookup) {
  EXPECT_EQ(StripMnemonic("数値(&N)"), "数値");
  EXPECT_EQ(StripMnemonic("書込(&W)..."), "書込...");
  EXPECT_EQ(StripMnemonic("A&&B"), "A&B");
  EXPECT_EQ(StripMnemonic("&Save"), "Save");
  ASSERT_NE(FindUiDialogTemplate(148), nullptr);
  EXPECT_EQ(FindUiDialogTemplate(148)->caption, "ｽﾋﾟﾝﾎﾞﾀﾝの設定");
  EXPECT_EQ(FindUiDialogTemplate(1), nullptr);
  // Every declared template has distinct control ids.
  for (const DialogTemplate* t : UiDialogTemplates()) {
    for (const ControlDecl& control : t->controls) {
      if (control.id == -1) continue;
      EXPECT_EQ(t->Find(control.id), &control) << t->id << " " << control.id;
    }
  }
}

TEST_F(DialogModelTest, ThreeStateCheckBox) {
  LengthDialog dialog;
  dialog.Open();
  // Two-state: a click sets what it says; the third state cannot be set.
  dialog.UserSetChecked(10, true);
  EXPECT_EQ(dialog.GetCheckState(10), kChecked);
  dialog.SetCheckState(10, kIndeterminate);
  EXPECT_EQ(dialog.GetCheckState(10), kUnchecked);
  // Three-state: clicks step clear, ticked, indeterminate, clear, and the
  // control handler sees each step.
  dialog.SetThreeState(10, true);
  dialog.SetCheckState(10, kIndeterminate);
  EXPECT_EQ(dialog.GetCheckState(10), kIndeterminate);
  EXPECT_FALSE(dialog.Checked(10));
  const int steps[] = {kUnchecked, kChecked, kIndeterminate, kUnchecked};
  for (int expected : steps) {
    dialog.UserSetChecked(10, true);
    EXPECT_EQ(dialog.GetCheckState(10), expected);
    EXPECT_EQ(dialog.Enabled(11), expected == kChecked);
  }
  // Ticking or clearing leaves the third state; so does going two-state.
  dialog.SetCheckState(10, kIndeterminate);
  dialog.SetChecked(10, true);
  EXPECT_EQ(dialog.GetCheckState(10), kChecked);
  dialog.SetCheckState(10, kIndeterminate);
  dialog.SetThreeState(10, false);
  EXPECT_EQ(dialog.GetCheckState(10), kUnchecked);
  // Data exchange carries the third state as 2.
  dialog.SetThreeState(10, true);
  dialog.SetCheckState(10, kIndeterminate);
  ASSERT_TRUE(dialog.UpdateData(true));
  EXPECT_EQ(dialog.use_length, 2);
  dialog.use_length = 1;
  dialog.UpdateData(false);
  EXPECT_EQ(dialog.GetCheckState(10), kChecked);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// A radio button the user checks clears the others of its container, as
// the window does: two groups, radios on the dialog itself and on two tab
// pages, each exclusive on its own.
TEST(DialogRadios, AUserCheckClearsTheOthersOfItsContainerOnly) {
  const DialogTemplate t{9100, "", {
      {ControlKind::Radio, 1, "top a"},
      {ControlKind::GroupBegin, -1, "first"},
      {ControlKind::Radio, 11, "a"},
      {ControlKind::Edit, 19, ""},
      {ControlKind::Radio, 12, "b"},
      {ControlKind::GroupEnd},
      {ControlKind::GroupBegin, -1, "second"},
      {ControlKind::Radio, 21, "c"},
      {ControlKind::Radio, 22, "d"},
      {ControlKind::GroupEnd},
      {ControlKind::TabPage, 30, "page 1"},
      {ControlKind::Radio, 31, "e"},
      {ControlKind::Radio, 32, "f"},
      {ControlKind::TabPage, 30, "page 2"},
      {ControlKind::Radio, 41, "g"},
      {ControlKind::TabEnd},
      {ControlKind::Radio, 2, "top b"},
  }};
  DialogModel dialog(t);
  dialog.Open();
  for (int id : {1, 11, 21, 31, 41}) dialog.SetChecked(id, true);
  std::vector<int> changed;
  dialog.SetObserver([&changed](int id) { changed.push_back(id); });
  const struct {
    int click;
    std::vector<int> checked;
  } cases[] = {
      {12, {1, 12, 21, 31, 41}},
      {11, {1, 11, 21, 31, 41}},
      {22, {1, 11, 22, 31, 41}},
      {32, {1, 11, 22, 32, 41}},
      {2, {2, 11, 22, 32, 41}},
  };
  for (const auto& c : cases) {
    changed.clear();
    dialog.UserSetChecked(c.click, true);
    std::vector<int> checked;
    for (int id : {1, 2, 11, 12, 21, 22, 31, 32, 41})
      if (dialog.Checked(id)) checked.push_back(id);
    std::sort(checked.begin(), checked.end());
    EXPECT_EQ(checked, c.checked) << "click " << c.click;
    EXPECT_EQ(changed.size(), 1u) << "click " << c.click;  // the one cleared
  }
  // A check box, or a radio the program sets, clears nothing.
  EXPECT_EQ(dialog.RadioSiblings(11), (std::vector<int>{12}));
  EXPECT_EQ(dialog.RadioSiblings(1), (std::vector<int>{2}));
  EXPECT_TRUE(dialog.RadioSiblings(41).empty());
  dialog.SetChecked(12, true);
  EXPECT_TRUE(dialog.Checked(11));
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// An item the user picks from a combo's list: an edit combo's field takes
// its text, as the dialog reads the field; a plain list combo keeps its
// text, and a pick of nothing leaves the field as typed.
TEST(DialogModelCombos, AnItemPickedFromAnEditCombosListBecomesItsText) {
  const DialogTemplate t{9006,
                         "",
                         {{ControlKind::EditCombo, 5, "", "", 0, 0, 0},
                          {ControlKind::ComboBox, 6, "", "", 0, 0, 0},
                          {ControlKind::Button, 1, "OK", "", kControlDefault, 0, 0}}};
  DialogModel dialog(t);
  dialog.Open();
  for (int id : {5, 6}) {
    dialog.SetItems(id, {"1:壁", "2:柱", "3:"});
    dialog.SetText(id, "typed");
  }
  dialog.UserSelect(5, 1);
  dialog.UserSelect(6, 1);
  EXPECT_EQ(dialog.Text(5), "2:柱");
  EXPECT_EQ(dialog.Text(6), "typed");
  dialog.UserSetText(5, "7");
  dialog.UserSelect(5, -1);
  EXPECT_EQ(dialog.Text(5), "7");
  EXPECT_EQ(dialog.Control(5).selection, -1);
}

}  // namespace
}  // namespace ui
