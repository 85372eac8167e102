#include "exchange/sxf/sxf_settings.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace exchange::sxf {
namespace {

TEST(SxfSettings, DefaultsAndEveryKeyOfBothSections) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  SxfSettings settings;
  settings.read.nFigureConv = 7;
  LoadSxfSettings(profile, &settings);
  EXPECT_EQ(settings.read, SxfReadSettings{});
  EXPECT_EQ(settings.write, SxfWriteSettings{});

  settings.read = {3, 1, 0.5, 0.25, 0.125, 0, 1};
  settings.write = {2, 1, 0.01, 0.02, 0, 0, 1};
  SaveSxfSettings(profile, settings);
  EXPECT_EQ(profile.GetInt("SXFRead", "nFigureConv", -1), 0);
  EXPECT_EQ(profile.GetString("SXFWrite", "Tolerance1W", ""), "0.01");
  SxfSettings again;
  LoadSxfSettings(profile, &again);
  EXPECT_EQ(again.read, settings.read);
  EXPECT_EQ(again.write, settings.write);
}

TEST(SxfSettings, TolerancesAreShownWithoutTrailingZeros) {
  EXPECT_EQ(SxfToleranceText(0.0100), "0.01");
  EXPECT_EQ(SxfToleranceText(0.000001), "0.000001");
  EXPECT_EQ(SxfToleranceText(2), "2");
}

TEST(SxfReadDialog, ShowsTheSettingsAndTakesThemOnOk) {
  SxfReadSettings settings;
  settings.Tolerance1R = 0.0100;
  CSxfReadDlg dialog(&settings, "/some/folder/plan.sfc");
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "SXF読み込み:plan.sfc");
  EXPECT_EQ(dialog.Text(kSxfLengthTolerance), "0.01");
  EXPECT_TRUE(dialog.Checked(kSxfReadExplode));
  EXPECT_FALSE(dialog.Enabled(kSxfReadExplodeOne));  // only with symbols
  dialog.UserSetChecked(kSxfReadAsSymbol, true);
  EXPECT_FALSE(dialog.Checked(kSxfReadExplode));
  EXPECT_TRUE(dialog.Enabled(kSxfReadExplodeOne));
  EXPECT_EQ(dialog.working().nFigureConv, 0);  // taken at once
  dialog.UserSetChecked(kSxfReadExplodeOne, true);
  dialog.UserSetText(kSxfLengthTolerance, "0.5");
  dialog.UserSetText(kSxfAngleTolerance, "0.25");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(settings.nFigureConv, 0);
  EXPECT_EQ(settings.bExplodeOneFigure, 1);
  EXPECT_DOUBLE_EQ(settings.Tolerance1R, 0.5);
  EXPECT_DOUBLE_EQ(settings.Tolerance2R, 0.25);
}

TEST(SxfReadDialog, ZeroOrNoNumberKeepsTheToleranceAndCancelKeepsAll) {
  for (const char* typed : {"0", "abc", "", "0.0"}) {
    SxfReadSettings settings;
    settings.Tolerance1R = 0.03;
    CSxfReadDlg dialog(&settings, "");
    dialog.Open();
    EXPECT_EQ(dialog.caption(), "SXF読み込み");
    dialog.UserSetText(kSxfLengthTolerance, typed);
    dialog.PressButton(1);
    EXPECT_DOUBLE_EQ(settings.Tolerance1R, 0.03) << typed;
  }
  SxfReadSettings settings;
  CSxfReadDlg dialog(&settings, "");
  dialog.Open();
  dialog.UserSetChecked(kSxfReadAsSymbol, true);
  dialog.UserSetText(kSxfLengthTolerance, "5");
  dialog.PressButton(2);
  EXPECT_EQ(dialog.result(), 2);
  EXPECT_EQ(settings, SxfReadSettings{});
}

TEST(SxfWriteDialog, AScaledDrawingIsWrittenAsElements) {
  SxfWriteSettings settings;
  settings.nSymbolConv = 0;
  CSxfWriteDlg dialog(&settings, "a.sfc", 1.0 / 50);
  dialog.Open();
  EXPECT_EQ(dialog.caption(), "SXF書き込み:a.sfc");
  EXPECT_TRUE(dialog.Checked(kSxfWriteAsElements));
  EXPECT_FALSE(dialog.Checked(kSxfWriteAsPartial));
  EXPECT_FALSE(dialog.Enabled(kSxfWriteAsPartial));
  dialog.PressButton(1);
  EXPECT_EQ(settings.nSymbolConv, 1);
}

TEST(SxfWriteDialog, AtFullScaleThePartialDrawingsCanBeChosen) {
  SxfWriteSettings settings;
  CSxfWriteDlg dialog(&settings, "", 1);
  dialog.Open();
  EXPECT_TRUE(dialog.Enabled(kSxfWriteAsPartial));
  dialog.UserSetChecked(kSxfWriteAsPartial, true);
  EXPECT_FALSE(dialog.Checked(kSxfWriteAsElements));
  dialog.UserSetChecked(kSxfWriteOverlays, true);
  dialog.UserSetText(kSxfAngleTolerance, "0.5");
  dialog.PressButton(1);
  EXPECT_EQ(settings.nSymbolConv, 0);
  EXPECT_EQ(settings.bOverlayConv, 1);
  EXPECT_DOUBLE_EQ(settings.Tolerance2W, 0.5);
}

TEST(SxfDialogTemplates, CaptionsAndControlTexts) {
  const ui::DialogTemplate& read = SxfReadDialogTemplate();
  EXPECT_EQ(read.id, 514);
  EXPECT_EQ(read.Find(kSxfReadAsSymbol)->text, "シンボル(&S)");
  EXPECT_EQ(read.Find(kSxfReadExplode)->text, "要素に分解(&I)");
  EXPECT_EQ(read.Find(kSxfReadExplodeOne)->text, "部分図が一つだけの場合、用紙上に展開(&E)");
  const ui::DialogTemplate& write = SxfWriteDialogTemplate();
  EXPECT_EQ(write.id, 516);
  EXPECT_EQ(write.Find(kSxfWriteAsPartial)->text, "部分図(&F)");
  EXPECT_EQ(write.Find(kSxfWriteAsElements)->text, "用紙上の要素(&P)");
  EXPECT_EQ(write.Find(kSxfWriteOverlays)->text, "オーバーレイを部分図として変換(&O)");
  EXPECT_EQ(write.Find(2)->text, "ｷｬﾝｾﾙ");
}

}  // namespace
}  // namespace exchange::sxf
