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

class OffsetDialogTest : public ::testing::Test {
 protected:
  // The dialog shown modeless as the offset command shows it.
  void Open(D& d) {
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
  d.standard_view = 0;
  h.profile().WriteInt("Offset", "bSpecial", 0);
  Open(d);
  EXPECT_FALSE(d.Checked(D::kPickPrimitives));  // free mode 1 at first
  for (int id : {D::kSearch, D::kCurrentAttributes, D::kKeepSources}) EXPECT_FALSE(d.Enabled(id));
  EXPECT_TRUE(d.Enabled(D::kPolylines));
  d.UserSetChecked(D::kPickPrimitives, true);
  for (int id : {D::kSearch, D::kCurrentAttributes, D::kKeepSources}) EXPECT_TRUE(d.Enabled(id));
  EXPECT_EQ(d.free_mode, 0);
  d.UserSetChecked(D::kPickPrimitives, false);
  EXPECT_FALSE(d.Enabled(D::kSearch));
  EXPECT_TRUE(d.Enabled(D::kPolylines));
  EXPECT_EQ(d.free_mode, 1);
}

TEST_F(OffsetDialogTest, ToleranceEditsTickTheSearch) {
  const struct {
    const char* what;
    int button;         // pressed, or 0
    const char* typed;  // typed into the tolerance, or null
  } cases[] = {
      {"zero button", D::kToleranceZero, nullptr},
      {"typing", 0, "2.5"},
      {"restore defaults", D::kDefaults, nullptr},
  };
  for (const auto& c : cases) {
    D d;
    h.profile().WriteInt("Offset", "bSpecial", 0);
    d.search_continuous = 0;
    Open(d);
    ASSERT_FALSE(d.Checked(D::kSearch)) << c.what;
    if (c.button) d.PressButton(c.button);
    if (c.typed) d.UserSetText(D::kTolerance, c.typed);
    EXPECT_TRUE(d.Checked(D::kSearch)) << c.what;
  }
  D d;
  Open(d);
  d.PressButton(D::kToleranceZero);
  EXPECT_EQ(d.Text(D::kTolerance), "0");
}

TEST_F(OffsetDialogTest, RestoreDefaultsKeepsDistanceAndSwitches) {
  h.profile().WriteInt("Offset", "bSpecial", 0);
  D d;
  d.distance = 12.5;
  d.tolerance = 3;
  d.match_group = 1;
  d.match_color = 0;
  d.make_polylines = 1;
  Open(d);
  d.PressButton(D::kDefaults);
  EXPECT_EQ(d.Text(D::kTolerance), "1.000000");  // written locale-free
  EXPECT_FALSE(d.Checked(D::kMatchGroup));
  for (int id : {D::kMatchColor, D::kMatchHeight, D::kMatchLayer, D::kMatchLType,
                 D::kMatchThickness, D::kMatchWidth})
    EXPECT_TRUE(d.Checked(id)) << id;
  EXPECT_EQ(d.Text(D::kDistance), "12.5");
  EXPECT_TRUE(d.Checked(D::kPolylines));
}

TEST_F(OffsetDialogTest, MatchBoxesTickTheSearchOnlyWithEditCheck) {
  for (int edit_check : {0, 1}) {
    h.app().settings.bEditCheck = edit_check;
    D d;
    Open(d);
    d.UserSetChecked(D::kMatchGroup, true);
    EXPECT_EQ(d.Checked(D::kSearch), edit_check == 1);
    EXPECT_EQ(d.match_group, 1);
  }
}

TEST_F(OffsetDialogTest, NegativeToleranceOpensTheDetails) {
  h.profile().WriteInt("Offset", "bSpecial", 1);
  D d;
  Open(d);
  EXPECT_FALSE(d.Visible(D::kTolerance));
  EXPECT_EQ(d.Text(D::kViewSwitch), "詳細設定(&M)>>");
  d.SetText(D::kTolerance, "-1");
  const int beeps = h.beeps();
  d.PressButton(1);
  EXPECT_FALSE(Closed(d));
  EXPECT_EQ(d.standard_view, 0);
  EXPECT_TRUE(d.Visible(D::kTolerance));
  EXPECT_TRUE(d.Enabled(D::kMatchLayer));
  EXPECT_EQ(d.Text(D::kViewSwitch), "標準設定(&M)>>");
  EXPECT_EQ(d.focus_request(), D::kTolerance);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_TRUE(h.user().messages.empty());  // no message, only the beep
}

TEST_F(OffsetDialogTest, TheViewChoiceSurvivesReopening) {
  h.profile().WriteInt("Offset", "bSpecial", 1);
  {
    D d;
    Open(d);
    d.PressButton(D::kViewSwitch);
    EXPECT_TRUE(d.Visible(D::kKeepSources));
    d.PressButton(1);
    EXPECT_TRUE(Closed(d));
  }
  EXPECT_EQ(h.profile().GetInt("Offset", "bSpecial", -1), 0);
  D again;
  Open(again);
  EXPECT_EQ(again.standard_view, 0);
  EXPECT_TRUE(again.Visible(D::kKeepSources));
}

TEST_F(OffsetDialogTest, OkRules) {
  D d;
  d.distance_step = 0.5;
  Open(d);
  d.UserSetText(D::kDistance, "abc");
  d.PressButton(1);
  EXPECT_FALSE(Closed(d));  // a distance that is no number keeps it open
  EXPECT_EQ(h.last_message(), ui::FormatMessage(ui::kMsgEnterNumber));
  d.UserSetText(D::kDistance, "25");
  d.UserSetChecked(D::kPickPrimitives, true);
  d.PressButton(1);
  EXPECT_TRUE(Closed(d));
  EXPECT_EQ(d.distance, 25);
  EXPECT_EQ(d.free_mode, 0);
  EXPECT_EQ(d.distance_step, 0.5);

  D pick;
  Open(pick);
  pick.PressButton(D::kFromDrawing);
  EXPECT_TRUE(Closed(pick));
  EXPECT_EQ(pick.from_drawing, 1);
}

}  // namespace
}  // namespace commands::edit::testing
