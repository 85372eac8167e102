#include <gtest/gtest.h>

#include <algorithm>

#include "app/environment_commands.h"
#include "app/tests/app_test_support.h"
#include "platform/user_services.h"

namespace {

using EnvironmentCommandsTest = AppTest;

bool Called(const FakeHost& host, const std::string& name) {
  return std::find(host.calls.begin(), host.calls.end(), name) != host.calls.end();
}

TEST_F(EnvironmentCommandsTest, OrDrawingOnWhiteIsToldTurnsBlackAndIsSaved) {
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  app->settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  profile.WriteInt("General", "nRecentFont", 8);
  auto record = app::GetEnvironmentSettings(app->settings);
  record.bDrawOR = 1;
  record.nMaxRecentFont = 3;
  record.bUseSysTextStyle = 1;
  record.ScaleText = "50";
  host.calls.clear();
  const auto result = app::ApplyEnvironmentSheet(*app, record);
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[0].text,
            "OR描画が選択されました。\n背景色が白では表示できません。\n背景色を黒に変更します。");
  EXPECT_EQ(services.messages[1].text,
            "「文字スタイルを図面ごとに保持の変更」はVEL-MORの再起動後に有効になります。");
  EXPECT_EQ(app->settings.BackColor, 0x02000000u);
  EXPECT_EQ(app->cursor_xor_color(),
            XorPaletteColor(app->settings.CursorColor, app->settings.BackColor));
  EXPECT_EQ(profile.GetInt("General", "nRecentFont", 0), 3);
  EXPECT_EQ(profile.GetInt("Text", "bUseSysTextStyleDelay", -1), 1);
  EXPECT_EQ(app->settings.bUseSysTextStyle, 0);
  EXPECT_EQ(profile.GetString("General", "PlotScale", ""), "0.02");
  EXPECT_TRUE(result.redraw);
  EXPECT_TRUE(Called(host, "RepaintMainFrame"));
}

TEST_F(EnvironmentCommandsTest, AnUnchangedCopyRepaintsNothing) {
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  host.calls.clear();
  const auto result = app::ApplyEnvironmentSheet(*app, app::GetEnvironmentSettings(app->settings));
  EXPECT_FALSE(result.redraw);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(Called(host, "RepaintMainFrame"));
}

TEST(OleItemName, FourDigits) {
  EXPECT_EQ(app::MakeOleItemName(7), "O'Client #0007");
  EXPECT_EQ(app::MakeOleItemName(12345), "O'Client #12345");
}

}  // namespace
