/*
 * Drives the measure dialog without a screen: each test sets the public fields, calls Open, then
 * acts as the user through the UserSet methods and PressButton. Results are read back from the
 * controls and from fields such as exit_button and text_to_write. A dialog closed by a button is
 * opened again before further use.
 */
#include "analysis/measure/measure_dialog.h"

#include <gtest/gtest.h>

#include "analysis/measure/tests/measure_test_support.h"
#include "text/dialogs/text_dialog_templates.h"

namespace analysis::measure {
namespace {

using D = CMeasureDlg;

class MeasureDialogTest : public ::testing::Test {
 protected:
  // Declared before the dialog, so it is constructed first and destroyed last.
  testing::MeasureHarness h;  // the application the dialog reads its styles from
  D d;
  // Gives the checked kind as 0 to 5, or -1 when none is checked.
  int Kind() {
    int k = -1;
    for (int i = 0; i < 6; ++i)
      if (d.Checked(D::kKindFirst + i)) k = i;
    return k;
  }
};

TEST_F(MeasureDialogTest, PrimitiveOptionMovesTheKindAndGatesTheReference) {
  d.kind = 0;
  d.Open();
  EXPECT_TRUE(d.Enabled(D::kReference) == false);
  EXPECT_FALSE(d.Visible(D::kVolume));
  d.UserSetChecked(D::kPrimitive, true);
  EXPECT_EQ(Kind(), 1);
  EXPECT_FALSE(d.Enabled(D::kKindFirst));
  EXPECT_TRUE(d.Enabled(D::kKindFirst + 5));
  EXPECT_FALSE(d.Enabled(D::kReference));
  d.UserSetChecked(D::kKindFirst + 5, true);
  EXPECT_EQ(Kind(), 5);
  // Kind 5 is offered only with the primitive option here, so switching that off falls back to 1.
  d.UserSetChecked(D::kPrimitive, false);
  EXPECT_EQ(Kind(), 1);
  EXPECT_TRUE(d.Enabled(D::kReference));
  d.UserSetChecked(D::kKindFirst + 2, true);
  EXPECT_EQ(Kind(), 2);
  EXPECT_FALSE(d.Enabled(D::kReference));
  EXPECT_FALSE(d.Visible(D::kVolume));
}

TEST_F(MeasureDialogTest, StoredVolumeOpensOnCoordinates) {
  d.kind = 4;
  d.Open();
  EXPECT_EQ(Kind(), 0);
}

TEST_F(MeasureDialogTest, LongListsOpenScrolledToTheirEnd) {
  const struct {
    int lines;
    // An edit counts the empty line after the last CR LF, so 12 lines count as 13, and 13 minus 8
    // visible ones gives 5.
    int first;
  } cases[] = {{0, 0}, {7, 0}, {8, 1}, {12, 5}};
  for (const auto& c : cases) {
    d.list.clear();
    for (int i = 0; i < c.lines; ++i) d.list += "1\r\n";
    d.Open();
    EXPECT_EQ(d.first_visible_line, c.first) << c.lines;
    d.PressButton(2);
  }
}

TEST_F(MeasureDialogTest, InformationShowsTheStyleOfTheKind) {
  // Different decimals, 2 and 4, reveal which style the text comes from: kind 1 reads styles[0],
  // kind 3 styles[1].
  d.styles[0] = testing::PlainStyle(2);
  d.styles[1] = testing::PlainStyle(4);
  d.kind = 1;
  d.Open();
  EXPECT_EQ(d.Text(D::kInformation), "mm  小数点以下桁数:2");
  d.UserSetChecked(D::kKindFirst + 3, true);
  EXPECT_EQ(d.Text(D::kInformation), "mm  小数点以下桁数:4");
}

TEST_F(MeasureDialogTest, NumberSettingsEditTheStyleOfTheKind) {
  d.styles[0] = testing::PlainStyle(2);
  d.styles[1] = testing::PlainStyle(2);
  d.kind = 3;
  d.Open();
  for (int result : {2, 1}) {
    // Stands in for the nested number dialog: it types 5 decimals, then cancels in the first round
    // and confirms in the second.
    ui::SetModalRunner([result](ui::DialogModel& model) {
      model.Open();
      model.UserSetText(text::kNtDecimals, "5");
      model.PressButton(result);
      return model.result();
    });
    d.PressButton(D::kNumberSettings);
  }
  // The runner is set outside this fixture, so it is reset before it can reach later tests.
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(d.styles[1].bytes[text::style_field::kDecimalCount], 5);
  EXPECT_EQ(d.styles[0].bytes[text::style_field::kDecimalCount], 2);
  EXPECT_EQ(d.Text(D::kInformation), "mm  小数点以下桁数:5");
}

TEST_F(MeasureDialogTest, ClearEmptiesTheListAndWriteTakesTheSelection) {
  d.list = "12.5\r\n7\r\n";
  d.Open();
  // "12.5" and its CR LF fill positions 0 to 5, so 6 to 7 selects just the "7".
  d.UserSetEditSelection(D::kList, 6, 7);
  d.PressButton(D::kWrite);
  EXPECT_EQ(d.exit_button, D::kWrite);
  EXPECT_EQ(d.text_to_write, "7");
  d.Open();
  d.PressButton(D::kWrite);
  EXPECT_EQ(d.text_to_write, "12.5\r\n7\r\n");
  d.Open();
  d.PressButton(D::kClear);
  EXPECT_EQ(d.Text(D::kList), "");
}

}  // namespace
}  // namespace analysis::measure
