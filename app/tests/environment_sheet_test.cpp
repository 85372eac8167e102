/*
 * Works the environment sheet as a user would, by ticking boxes, typing, changing pages and
 * pressing OK or Cancel, without a window. The sheet edits its own copy of the settings record; a
 * page's input reaches that copy when the page is left or OK is pressed. Settings change only when
 * the caller applies the copy, which some tests do to see the final limits. What the sheet
 * remembers for itself, such as its last page and its spin steps, goes to the profile even on
 * Cancel.
 */
#include <gtest/gtest.h>

#include "app/environment_sheet.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace {

using app::EnvironmentPage;
using app::EnvironmentSheet;

// Member order matters: the profile needs the store and the scoped installer needs the services,
// so each is declared after what it uses and destroyed before it.
struct SheetFixture : ::testing::Test {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped{&services};
  AppSettings settings;

  // The sheet copies the settings as they are now, so a test has to set them first. The page is
  // chosen after opening, because opening shows the remembered one. The sheet uses the fixture's
  // profile and must not outlive it.
  std::unique_ptr<EnvironmentSheet> Open(int page) {
    auto sheet = std::make_unique<EnvironmentSheet>(app::GetEnvironmentSettings(settings), &profile);
    sheet->Open();
    sheet->UserSelect(app::kEnvironmentSheetTab, page);
    return sheet;
  }
};

TEST(EnvironmentSheetLists, FrameDrawingListMovesTheNameToTheFront) {
  using List = std::array<std::string, 5>;
  struct Case {
    List list;
    std::string name;
    List expected;
  } cases[] = {
      {{"a", "b", "c", "", ""}, "B", {"B", "a", "c", "", ""}},
      {{"a", "b", "c", "", ""}, "d", {"d", "a", "b", "c", ""}},
      {{"a", "b", "c", "d", "e"}, "f", {"f", "a", "b", "c", "d"}},
      {{"a", "b", "c", "", ""}, "", {"a", "b", "c", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(app::UpdateFrameDrawingList(c.list, c.name), c.expected) << c.name;
  EXPECT_EQ(app::PointTypeNames()[7], "四角と十字");
}

TEST_F(SheetFixture, CancelAppliesNothingButKeepsTheSheetsOwnValues) {
  // The name of the initial drawing must show up in the sheet's own list although the sheet is
  // cancelled.
  settings.InitDrawing = "waku.mpz";
  auto sheet = Open(3);
  EnvironmentPage* page = sheet->shown_page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->template_id(), 30737);
  page->UserSetChecked(1181, true);
  sheet->PressButton(2);
  EXPECT_EQ(sheet->result(), 2);
  EXPECT_EQ(profile.GetInt("SetEnv", "EnvDialogPage", -1), 3);
  EXPECT_EQ(profile.GetString("SetEnv", "InitDrawList1", ""), "waku.mpz");
  // The step was not in the profile before, so 1 is the sheet's own default written on closing.
  EXPECT_EQ(profile.GetInt("SetEnv", "nUndoMaxInc", 0), 1);
  EXPECT_EQ(settings.AutoBackUp, 0);  // the caller applies only on OK
}

TEST_F(SheetFixture, TheSheetReopensOnItsLastPageAndAnOutOfRangePageGivesTheFirst) {
  // Written before the sheet is built, which picks its first page from this value.
  profile.WriteInt("SetEnv", "EnvDialogPage", 4);
  EnvironmentSheet sheet(app::GetEnvironmentSettings(settings), &profile);
  sheet.Open();
  EXPECT_EQ(sheet.shown_page()->template_id(), 324);
  // 9 lies past the last page, so the sheet falls back to page 0.
  profile.WriteInt("SetEnv", "EnvDialogPage", 9);
  EnvironmentSheet other(app::GetEnvironmentSettings(settings), &profile);
  other.Open();
  EXPECT_EQ(other.shown_page()->template_id(), 30734);
}

TEST_F(SheetFixture, OperationPagePresetsAndEnabling) {
  auto sheet = Open(0);
  EnvironmentPage* page = sheet->shown_page();
  EXPECT_FALSE(page->Enabled(222));  // IdleSel 0
  // A preset button sets several boxes at once; this one also turns on 219, which makes 222
  // available. Button 125 below undoes all of it.
  page->PressButton(126);
  EXPECT_TRUE(page->Checked(219));
  EXPECT_TRUE(page->Checked(222));
  EXPECT_TRUE(page->Enabled(222));
  EXPECT_FALSE(page->Checked(226));
  EXPECT_FALSE(page->Checked(228));
  page->PressButton(125);
  EXPECT_TRUE(page->Checked(218));
  EXPECT_FALSE(page->Checked(219));
  EXPECT_FALSE(page->Enabled(222));
  EXPECT_TRUE(page->Checked(226));
  EXPECT_TRUE(page->Checked(228));

  // Box 2011 depends on 2010: ticking it ticks 2010 as well, and clearing 2010 clears it again.
  page->UserSetChecked(2011, true);
  EXPECT_TRUE(page->Checked(2010));
  page->UserSetChecked(2010, false);
  EXPECT_FALSE(page->Checked(2011));

  page->UserSetText(132, "500");
  sheet->PressButton(1);
  EXPECT_EQ(sheet->values().nUndoMax, 500);  // clamped when applied
  AppSettings applied = settings;
  // The sheet passes 500 on as typed; the limit of 127 takes effect only here.
  app::SetEnvironmentSettings(sheet->values(), applied, 0);
  EXPECT_EQ(applied.nUndoMax, 127);
  EXPECT_EQ(applied.RButtonPMenu, 0);
}

TEST_F(SheetFixture, KeepSelWithLineDrawingIsStoredAsZero) {
  auto sheet = Open(0);
  EnvironmentPage* page = sheet->shown_page();
  // IdleSel is still 0, so the tick has no effect once the values are applied.
  page->UserSetChecked(222, true);
  sheet->PressButton(1);
  AppSettings applied = settings;
  app::SetEnvironmentSettings(sheet->values(), applied, 0);
  EXPECT_EQ(applied.KeepSel, 0);
}

TEST_F(SheetFixture, PaperOrientationAndFreeSizes) {
  settings.PaperType = 5;
  settings.PaperDirection = 0;
  auto sheet = Open(3);
  EnvironmentPage* page = sheet->shown_page();
  EXPECT_EQ(page->Selection(162), 5);
  EXPECT_EQ(page->Text(130), "297");
  EXPECT_EQ(page->Text(163), "210");
  // Turning the sheet upright swaps the two sizes: 297 x 210 becomes 210 x 297.
  page->UserSetChecked(126, true);
  EXPECT_EQ(page->Text(130), "210");
  EXPECT_EQ(page->Text(163), "297");
  EXPECT_FALSE(page->Checked(125));
  // 300 fits no listed paper, so the selection goes to entry 0, the free size, where a direction
  // has no meaning and both buttons are disabled.
  page->UserSetText(130, "300");
  EXPECT_EQ(page->Selection(162), 0);
  EXPECT_FALSE(page->Enabled(125));
  EXPECT_FALSE(page->Enabled(126));
  page->UserSelect(162, 4);  // A3 in the direction chosen
  EXPECT_EQ(page->Text(130), "297");
  // The upright direction outlived the free size, so the short side, 297, is the width.
  EXPECT_EQ(page->Text(163), "420");
  EXPECT_TRUE(page->Enabled(126));
  sheet->PressButton(1);
  EXPECT_EQ(sheet->values().PaperType, 4);
  EXPECT_EQ(sheet->values().PaperDirection, 1);
}

TEST_F(SheetFixture, MinutesAndFontHeightShowAsTheyAreKept) {
  settings.AutoSaveTime = 90;
  settings.FontHeightX = 12.5;
  auto sheet = Open(3);
  EXPECT_EQ(sheet->shown_page()->Text(1186), "1");
  sheet->UserSelect(app::kEnvironmentSheetTab, 1);
  EXPECT_EQ(sheet->shown_page()->Text(137), "12");
  sheet->PressButton(1);
  AppSettings applied = settings;
  app::SetEnvironmentSettings(sheet->values(), applied, 0);
  // Pressing OK rounds even untouched fields: 90 seconds were shown as 1 minute and are stored as
  // 60.
  EXPECT_EQ(applied.AutoSaveTime, 60);
  EXPECT_EQ(applied.FontHeightX, 12.0);
}

TEST_F(SheetFixture, AValueThatIsNoNumberIsRefusedAndTheSwitchGoesOn) {
  auto sheet = Open(1);
  EnvironmentPage* page = sheet->shown_page();
  page->UserSetText(1184, "abc");
  // Two fields are wrong but only one message comes, because taking over the page stops at the
  // first bad value.
  page->UserSetText(1192, "x");
  page->UserSetChecked(224, true);  // bound before the refused edit: taken
  sheet->UserSelect(app::kEnvironmentSheetTab, 2);
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_EQ(services.messages[0].text, "整数を入力してください。");
  // The refused value does not hold the user back; the next page is shown all the same.
  EXPECT_EQ(sheet->shown_page()->template_id(), 30736);
  EXPECT_EQ(sheet->values().HighLight, 1);
  EXPECT_EQ(sheet->values().CtrlBoxSize, settings.CtrlBoxSize);
  EXPECT_EQ(sheet->values().ZoomRatio, settings.ZoomRatio);  // bound after it: kept
}

TEST_F(SheetFixture, InvertedBoxesAndThreeDEnabling) {
  settings.bUseSysTextStyle = 0;
  settings.nHideSurface = 0;
  auto sheet = Open(4);
  // The box shows the opposite of the setting: 0 appears ticked, and clearing it stores 1.
  EXPECT_TRUE(sheet->shown_page()->Checked(1203));
  sheet->shown_page()->UserSetChecked(1203, false);
  // Leaving the page must carry the cleared box into the sheet's copy, since OK is pressed on
  // another page.
  sheet->UserSelect(app::kEnvironmentSheetTab, 5);
  EnvironmentPage* page = sheet->shown_page();
  EXPECT_FALSE(page->Enabled(1078));
  EXPECT_FALSE(page->Enabled(1671));
  // 2019, 2020 and 2021 exclude one another and stand for nHideSurface 0, 1 and 2; the fields
  // below follow the choice.
  page->UserSetChecked(2020, true);
  EXPECT_FALSE(page->Checked(2019));
  EXPECT_TRUE(page->Enabled(1078));
  page->UserSetChecked(2021, true);
  EXPECT_FALSE(page->Enabled(1079));
  EXPECT_TRUE(page->Enabled(1671));
  sheet->PressButton(1);
  EXPECT_EQ(sheet->values().bUseSysTextStyle, 1);
  EXPECT_EQ(sheet->values().nHideSurface, 2);
}

}  // namespace

namespace {

TEST_F(SheetFixture, SpinStepsComeFromSetEnvAndGoBackOnClosing) {
  profile.WriteInt("SetEnv", "SearchDotInc", 5);
  // Real steps are kept as text, and the trailing point is accepted: "15." gives 15.0.
  profile.WriteString("SetEnv", "CtrlRAngleInc", "15.");
  auto sheet = Open(0);
  EnvironmentPage* page = sheet->shown_page();
  EXPECT_EQ(page->Spin(130).int_step, 5);
  EXPECT_EQ(page->Spin(133).real_step, 15.0);
  // Only this step is changed; the sheet is then cancelled, yet the 10 must reach the profile, and
  // the 5 of the other field must be kept.
  page->Spin(132).int_step = 10;
  sheet->PressButton(2);
  EXPECT_EQ(profile.GetInt("SetEnv", "nUndoMaxInc", 0), 10);
  EXPECT_EQ(profile.GetInt("SetEnv", "SearchDotInc", 0), 5);
  // Every page is there for the window side for as long as the sheet lives.
  for (int i = 0; i < app::kEnvironmentPageCount; ++i)
    EXPECT_EQ(sheet->TabPageModel(app::kEnvironmentSheetTab, i)->template_id(),
              app::kEnvironmentPageTemplates[i]);
}

}  // namespace
