/*
 * Checks the conversion between the application's settings and the record the environment sheet
 * edits, in both directions. Giving out a record rounds, inverts or reformats some values; taking
 * it back limits them, enforces rules between settings and reports what the caller still has to
 * do. The report carries message numbers, redraw and menu flags, and values meant for the profile,
 * so the conversion itself needs no dialog.
 */
#include <gtest/gtest.h>

#include "app/environment_settings.h"

namespace {

using app::EnvironmentSettingsRecord;
using app::GetEnvironmentSettings;
using app::SetEnvironmentSettings;

TEST(EnvironmentSettings, GivingOutAndTakingBackUnchangedChangesNothing) {
  AppSettings s;
  s.bImageFast = 1;
  s.nOverlayUpdate = s.nSymbolUpdate = s.nImageUpdate = 2;
  // The record counts whole minutes. 600 seconds are exactly 10 minutes and come back unchanged,
  // which 90 would not.
  s.OverlayUpdateTime = s.SymbolUpdateTime = s.ImageUpdateTime = 600;
  const AppSettings before = s;
  // The last argument is the number of recent fonts now recorded; 0 leaves nothing to cut.
  const auto result = SetEnvironmentSettings(GetEnvironmentSettings(s), s, 0);
  EXPECT_FALSE(result.redraw);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_FALSE(result.rebuild_menu);
  EXPECT_FALSE(result.scale_kept);
  EXPECT_EQ(s.PlotScale, before.PlotScale);
  EXPECT_EQ(s.PaperOrgY, before.PaperOrgY);
  EXPECT_EQ(s.nUndoMax, before.nUndoMax);
  EXPECT_EQ(s.bImageFast, 1);
  EXPECT_EQ(s.FontHeightX, before.FontHeightX);
}

TEST(EnvironmentSettings, ConversionsOfTheRecord) {
  AppSettings s;
  s.FontHeightX = 12.5;
  // The record counts the buttons from 0 and the setting from 1, so 3 goes out as 2 and comes back
  // as 3.
  s.nNoDialogExecButton = 3;
  s.OverlayUpdateTime = 90;
  // This flag and the next two go out inverted, so 0 here becomes ImageSlow 1.
  s.bImageFast = 0;
  s.bFontUseWidth = 1;
  s.bPointSizeFix = 0;
  s.PaperType = 5;
  s.PaperDirection = 1;
  s.PlotScale = 0.02;
  EnvironmentSettingsRecord r = GetEnvironmentSettings(s);
  EXPECT_EQ(r.FontHeightX, 12);
  EXPECT_EQ(r.NoDialogExecButton, 2);
  EXPECT_EQ(r.LinkUpdateMinutes, 1);
  EXPECT_EQ(r.ImageSlow, 1);
  EXPECT_EQ(r.FontNoWidth, 0);
  EXPECT_EQ(r.PointSizeFree, 1);
  EXPECT_EQ(r.PaperWidth, 210);
  EXPECT_EQ(r.PaperHeight, 297);
  // 1 / 0.02 gives 50, and the text keeps its decimal point.
  EXPECT_EQ(r.ScaleText, "50.");

  SetEnvironmentSettings(r, s, 0);
  EXPECT_EQ(s.FontHeightX, 12.0);
  EXPECT_EQ(s.nNoDialogExecButton, 3);
  // 90 seconds go out as 1 minute and return as 60, so a trip through the record drops the part
  // below a minute.
  EXPECT_EQ(s.OverlayUpdateTime, 60);
  // The record has a single link time, which is given to overlays, symbols and images alike.
  EXPECT_EQ(s.SymbolUpdateTime, 60);
  EXPECT_EQ(s.ImageUpdateTime, 60);
  EXPECT_EQ(s.PaperSizeX, 210);
  EXPECT_EQ(s.PaperSizeY, 297);
  EXPECT_EQ(s.PaperOrgX, 0);
  // The vertical origin is the paper height in drawing units: 297 / 0.02 = 14850.
  EXPECT_DOUBLE_EQ(s.PaperOrgY, 297 / 0.02);
}

TEST(EnvironmentSettings, ClampsScaleAndSelectionRules) {
  struct Case {
    int undo;
    // The undo limit is held between 1 and 127: 500 gives 127, 0 and -3 give 1, and 64 passes.
    int expected;
  } cases[] = {{0, 1}, {500, 127}, {-3, 1}, {64, 64}};
  for (const Case& c : cases) {
    AppSettings s;
    auto r = GetEnvironmentSettings(s);
    r.nUndoMax = c.undo;
    SetEnvironmentSettings(r, s, 0);
    EXPECT_EQ(s.nUndoMax, c.expected) << c.undo;
  }
  AppSettings s;
  auto r = GetEnvironmentSettings(s);
  // KeepSel cannot be on while IdleSel is 0, so it is turned off when applied.
  r.IdleSel = 0;
  r.KeepSel = 1;
  r.ScaleText = "50";
  SetEnvironmentSettings(r, s, 0);
  EXPECT_EQ(s.KeepSel, 0);
  EXPECT_DOUBLE_EQ(s.PlotScale, 0.02);

  // A denominator of 0 or one that is no number keeps the scale.
  for (const char* bad : {"0", "abc", "", "-5", "inf"}) {
    AppSettings t;
    t.PlotScale = 0.01;
    auto rec = GetEnvironmentSettings(t);
    rec.ScaleText = bad;
    const auto result = SetEnvironmentSettings(rec, t, 0);
    EXPECT_TRUE(result.scale_kept) << bad;
    EXPECT_EQ(t.PlotScale, 0.01) << bad;
    // The origin is still computed when the scale is refused, using the scale that was kept.
    EXPECT_DOUBLE_EQ(t.PaperOrgY, t.PaperSizeY / 0.01) << bad;
  }
}

TEST(EnvironmentSettings, RedrawOnlyForSettingsDrawingsShow) {
  {
    AppSettings s;
    auto r = GetEnvironmentSettings(s);
    // The autosave time is not visible in a drawing, so changing it asks for no redraw.
    r.AutoSaveTime = 999;
    EXPECT_FALSE(SetEnvironmentSettings(r, s, 0).redraw);
  }
  {
    AppSettings s;
    auto r = GetEnvironmentSettings(s);
    r.BlockRect = 1;
    EXPECT_TRUE(SetEnvironmentSettings(r, s, 0).redraw);
  }
  {
    AppSettings s;
    auto r = GetEnvironmentSettings(s);
    r.PointSizeFree = 1;
    EXPECT_TRUE(SetEnvironmentSettings(r, s, 0).redraw);
    EXPECT_EQ(s.bPointSizeFix, 0);
  }
}

TEST(EnvironmentSettings, OrDrawingOnWhiteTurnsTheBackgroundBlackOnce) {
  AppSettings s;
  s.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  // Black would vanish on the new background, so the highlight has to turn white along with it.
  s.HighlightColor = MakePaletteColor(Rgb(0, 0, 0));
  auto r = GetEnvironmentSettings(s);
  r.bDrawOR = 1;
  r.bPaintOR = 1;
  const auto result = SetEnvironmentSettings(r, s, 0);
  // Both OR options are switched on, yet the user is told only once.
  EXPECT_EQ(result.messages, std::vector<int>{40229});
  EXPECT_EQ(s.BackColor, 0x02000000u);
  EXPECT_EQ(s.CursorColor, 0x02FFFFFFu);
  EXPECT_EQ(s.HighlightColor, 0x02FFFFFFu);
  EXPECT_TRUE(result.colors_changed);
  EXPECT_TRUE(result.redraw);
  // On black nothing more is said.
  EXPECT_TRUE(SetEnvironmentSettings(GetEnvironmentSettings(s), s, 0).messages.empty());
}

TEST(EnvironmentSettings, SystemStylesWaitForARestartAndRecentFontsShrink) {
  AppSettings s;
  auto r = GetEnvironmentSettings(s);
  r.bUseSysTextStyle = 1;
  r.nMaxRecentFont = 2;
  // Four fonts are recorded and two allowed, so the result carries the new count 2.
  const auto result = SetEnvironmentSettings(r, s, 4);
  EXPECT_EQ(result.messages, std::vector<int>{40231});
  EXPECT_EQ(result.use_sys_text_style_delay, 1);
  EXPECT_EQ(s.bUseSysTextStyle, 0);
  EXPECT_EQ(result.recent_font, 2);
  // With the count already at the limit there is nothing to store, and the value stays empty.
  EXPECT_FALSE(SetEnvironmentSettings(r, s, 2).recent_font.has_value());
}

TEST(EnvironmentSettings, ThreeDimensionalStateFollowsNUse3d) {
  AppSettings s;
  s.nUse3d = 1;
  auto r = GetEnvironmentSettings(s);
  // nUse3d sets the mode: 3 gives Mode3D 1, 2 gives 2 and 1 gives 0.
  r.nUse3d = 3;
  r.Edit3D = 0;
  r.View3D = 0;
  const auto result = SetEnvironmentSettings(r, s, 0);
  EXPECT_TRUE(result.rebuild_menu);
  EXPECT_EQ(s.Mode3D, 1);
  EXPECT_EQ(s.nEdit3D, 1);  // forced on in the 3D mode
  EXPECT_EQ(s.nView3D, 1);
  EXPECT_EQ(s.nEdit3DKeep, 0);  // the preference stays as chosen

  r = GetEnvironmentSettings(s);
  r.nUse3d = 2;
  SetEnvironmentSettings(r, s, 0);
  EXPECT_EQ(s.Mode3D, 2);
  r = GetEnvironmentSettings(s);
  r.nUse3d = 1;
  r.Edit2D = 0;
  SetEnvironmentSettings(r, s, 0);
  EXPECT_EQ(s.Mode3D, 0);
  // The 2D mode forces 2D editing on, though the record asked for 0.
  EXPECT_EQ(s.nEdit2D, 1);
  // The menu is rebuilt for a change of nUse3d, not each time a record is applied.
  EXPECT_FALSE(SetEnvironmentSettings(GetEnvironmentSettings(s), s, 0).rebuild_menu);
}

}  // namespace
