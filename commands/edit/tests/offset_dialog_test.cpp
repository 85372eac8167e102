/*
 * Drives the offset dialog as a user would and compares its controls with its `values` and with
 * the stored profile. Tests that need a certain start write `values` and the profile entry
 * "bSpecial" before Open, then act through PressButton and the UserSet calls. With "bSpecial" at 1
 * the dialog opens in the standard view, with 0 it shows the details, among them the tolerance.
 */
#include <gtest/gtest.h>

#include "commands/edit/offset_dialog.h"
#include "commands/edit/tests/edit_test_support.h"
#include "platform/messages.h"

namespace commands::edit::testing {
namespace {

using D = COffsetDlg;

// Stands for the offset command: it owns the shown dialog.
struct Owner : ui::OptionDialogOwner {
  int OptionDialogClosed(int result) override {
    closed = result;
    return 0;
  }
  int closed = 0;
};

// The dialogs are locals of the test bodies, so the harness and the owner, being fixture members,
// outlive them.
class OffsetDialogTest : public ::testing::Test {
 protected:
  // The dialog shown modeless as the offset command shows it.
  void Open(D& d) {
    // A failed ASSERT leaves only this helper; the calling test body goes on.
    ASSERT_TRUE(d.Create(&owner));
    d.ShowWindow(true);
    ASSERT_TRUE(d.is_open());
  }
  // OK (or another button) took the dialog away.
  static bool Closed(const D& d) { return !d.window_exists(); }
  EditHarness h;
  Owner owner;
};

TEST_F(OffsetDialogTest, PickPrimitivesEnablesItsSwitches) {
  D d;
  // FreeModeChk is the inverse of the pick box: 1 opens with the box clear, checking it gives 0,
  // clearing it gives 1 again.
  d.values.FreeModeChk = 1;
  h.profile().WriteInt("Offset", "bSpecial", 0);
  Open(d);
  EXPECT_FALSE(d.Checked(D::kPickPrimitives));
  for (int id : {D::kAutomatic, D::kActive, D::kKeepBase}) EXPECT_FALSE(d.Enabled(id));
  EXPECT_TRUE(d.Enabled(D::kPolyline));
  d.UserSetChecked(D::kPickPrimitives, true);
  for (int id : {D::kAutomatic, D::kActive, D::kKeepBase}) EXPECT_TRUE(d.Enabled(id));
  EXPECT_EQ(d.values.FreeModeChk, 0);
  d.UserSetChecked(D::kPickPrimitives, false);
  EXPECT_FALSE(d.Enabled(D::kAutomatic));
  EXPECT_TRUE(d.Enabled(D::kPolyline));
  EXPECT_EQ(d.values.FreeModeChk, 1);
  // Switching the view back and forth keeps the boxes tied to the pick box.
  d.PressButton(D::kDetail);
  // The second press returns to the details. Showing the boxes again must not enable them while
  // the pick box is clear.
  d.PressButton(D::kDetail);
  EXPECT_TRUE(d.Visible(D::kAutomatic));
  EXPECT_FALSE(d.Enabled(D::kAutomatic));
  EXPECT_FALSE(d.Enabled(D::kKeepBase));
}

TEST_F(OffsetDialogTest, ToleranceEditsTickTheSearch) {
  // In the second case the tolerance is 0 before the press, so the tick cannot depend on the value
  // changing.
  const struct {
    const char* what;
    int button;         // pressed, or 0
    const char* typed;  // typed into the tolerance, or null
    double tolerance;   // the tolerance the dialog opens with
  } cases[] = {
      {"zero button", D::kErrZero, nullptr, 1.0},
      {"zero button on a zero tolerance", D::kErrZero, nullptr, 0.0},
      {"typing", 0, "2.5", 1.0},
      {"restore defaults", D::kDefaults, nullptr, 3.0},
  };
  for (const auto& c : cases) {
    D d;
    h.profile().WriteInt("Offset", "bSpecial", 0);
    // The search starts cleared, so the tick expected below has to come from the action of the
    // case.
    d.values.AutomaticChk = 0;
    d.values.Err = c.tolerance;
    Open(d);
    ASSERT_FALSE(d.Checked(D::kAutomatic)) << c.what;
    if (c.button) d.PressButton(c.button);
    if (c.typed) d.UserSetText(D::kErr, c.typed);
    EXPECT_TRUE(d.Checked(D::kAutomatic)) << c.what;
    EXPECT_EQ(d.values.AutomaticChk, 1) << c.what;
  }
  D d;
  Open(d);
  d.PressButton(D::kErrZero);
  EXPECT_EQ(d.Text(D::kErr), "0");
}

TEST_F(OffsetDialogTest, RestoreDefaultsTicksTheSearchEvenWhenTheTextStays) {
  h.profile().WriteInt("Offset", "bSpecial", 0);
  D d;
  Open(d);
  d.PressButton(D::kDefaults);
  ASSERT_EQ(d.Text(D::kErr), "1.000000");
  // Clearing the box leaves "1.000000" in the tolerance. The second press writes the same text, so
  // the tick must come from the button and not from a changed text.
  d.UserSetChecked(D::kAutomatic, false);
  d.PressButton(D::kDefaults);
  EXPECT_TRUE(d.Checked(D::kAutomatic));
}

TEST_F(OffsetDialogTest, RestoreDefaultsKeepsDistanceAndSwitches) {
  h.profile().WriteInt("Offset", "bSpecial", 0);
  D d;
  // Err, Group and Color start away from their defaults to show that they are reset; Offset and
  // PolyLineChk are the two that must survive.
  d.values.Offset = 12.5;
  d.values.Err = 3;
  d.values.Group = 1;
  d.values.Color = 0;
  d.values.PolyLineChk = 1;
  Open(d);
  d.PressButton(D::kDefaults);
  EXPECT_EQ(d.Text(D::kErr), "1.000000");  // written locale-free
  EXPECT_FALSE(d.Checked(D::kGroup));
  for (int id : {D::kColor, D::kHeight, D::kLayer, D::kLType, D::kThickness, D::kWidth})
    EXPECT_TRUE(d.Checked(id)) << id;
  EXPECT_EQ(d.Text(D::kDistance), "12.5");
  EXPECT_TRUE(d.Checked(D::kPolyline));
}

TEST_F(OffsetDialogTest, MatchBoxesTickTheSearchOnlyWithEditCheck) {
  for (int edit_check : {0, 1}) {
    h.app().settings.bEditCheck = edit_check;
    D d;
    Open(d);
    d.UserSetText(D::kDistance, "abc");  // the click needs no valid number
    d.UserSetChecked(D::kGroup, true);
    EXPECT_EQ(d.Checked(D::kAutomatic), edit_check == 1);
    EXPECT_EQ(d.values.AutomaticChk, edit_check);
    EXPECT_EQ(d.values.Group, 1);
    EXPECT_TRUE(h.user().messages.empty());
  }
}

TEST_F(OffsetDialogTest, NegativeToleranceOpensTheDetails) {
  h.profile().WriteInt("Offset", "bSpecial", 1);
  D d;
  Open(d);
  EXPECT_FALSE(d.Visible(D::kErr));
  // The caption names the view the button leads to, not the one shown.
  EXPECT_EQ(d.Text(D::kDetail), "詳細設定(&M)>>");
  // The field is hidden in the standard view, so its text is set directly and not as typing.
  d.SetText(D::kErr, "-1");
  const int beeps = h.beeps();
  // Button 1 is OK. The refusal has to bring up the details, because the focus goes to a field
  // that was hidden until then.
  d.PressButton(1);
  EXPECT_FALSE(Closed(d));
  EXPECT_EQ(d.standard_view, 0);
  EXPECT_TRUE(d.Visible(D::kErr));
  EXPECT_TRUE(d.Enabled(D::kLayer));
  EXPECT_EQ(d.Text(D::kDetail), "標準設定(&M)>>");
  EXPECT_EQ(d.focus_request(), D::kErr);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(h.user().messages.empty());  // no message, only the beep
}

TEST_F(OffsetDialogTest, TheViewChoiceSurvivesReopening) {
  h.profile().WriteInt("Offset", "bSpecial", 1);
  {
    D d;
    Open(d);
    d.PressButton(D::kDetail);
    EXPECT_TRUE(d.Visible(D::kKeepBase));
    d.PressButton(1);
    EXPECT_TRUE(Closed(d));
  }
  // 0 differs both from the 1 written above and from the default -1, so the dialog must have
  // stored it.
  EXPECT_EQ(h.profile().GetInt("Offset", "bSpecial", -1), 0);
  D again;
  Open(again);
  EXPECT_EQ(again.standard_view, 0);
  EXPECT_TRUE(again.Visible(D::kKeepBase));
}

TEST_F(OffsetDialogTest, OkRules) {
  D d;
  d.values.OffsetInc = 0.5;
  Open(d);
  d.UserSetText(D::kDistance, "abc");
  d.PressButton(1);
  EXPECT_FALSE(Closed(d));  // a distance that is no number keeps it open
  EXPECT_EQ(h.last_message(), ui::FormatMessage(ui::kMsgEnterNumber));
  d.UserSetText(D::kDistance, "25");
  d.UserSetChecked(D::kPickPrimitives, true);
  d.PressButton(1);
  EXPECT_TRUE(Closed(d));
  EXPECT_EQ(d.values.Offset, 25);
  EXPECT_EQ(d.values.FreeModeChk, 0);
  EXPECT_EQ(d.values.OffsetInc, 0.5);
}

TEST_F(OffsetDialogTest, MeasuringClosesAndKeepsTheSwitches) {
  D d;
  d.values.Offset = 40;
  d.values.PolyLineChk = 0;
  Open(d);
  d.UserSetText(D::kDistance, "abc");  // the distance is to be measured
  d.UserSetChecked(D::kPolyline, true);
  // Measuring takes over the switches but does not read the distance: "abc" raises no refusal and
  // Offset stays 40.
  d.PressButton(D::kMeasure);
  EXPECT_TRUE(Closed(d));
  EXPECT_EQ(d.measure, 1);
  EXPECT_EQ(d.values.Offset, 40);
  EXPECT_EQ(d.values.PolyLineChk, 1);
}

}  // namespace
}  // namespace commands::edit::testing
