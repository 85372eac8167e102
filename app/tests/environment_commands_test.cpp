/*
 * Drives the environment commands against an application on a fake host and checks what reaches
 * the settings, the profile, the host and the user. One path applies a settings record and looks
 * at the messages and the repaint it causes. Another writes the application's tables to a file and
 * reads them back, and the last runs the SETENV command with its modeless sheet. Messages are seen
 * through a recording service object, which has to be installed before the call under test. The
 * modal runner and the application profile are shared hooks that are set back to null after use.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_dispatch.h"
#include "app/environment_commands.h"
#include "command/testing/command_harness.h"
#include "app/tests/app_test_support.h"
#include "platform/atomic_file.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include <filesystem>

namespace {

using EnvironmentCommandsTest = AppTest;

// Only a whole-string match counts. The log grows from setup on, so a test clears it just before
// the call it wants to observe.
bool Called(const FakeHost& host, const std::string& name) {
  return std::find(host.calls.begin(), host.calls.end(), name) != host.calls.end();
}

TEST_F(EnvironmentCommandsTest, OrDrawingOnWhiteIsToldTurnsBlackAndIsSaved) {
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  app->settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  // Eight recorded fonts lie above the limit of 3 chosen below, so applying has to cut the stored
  // count to 3.
  profile.WriteInt("General", "nRecentFont", 8);
  auto record = app::GetEnvironmentSettings(app->settings);
  record.bDrawOR = 1;
  record.nMaxRecentFont = 3;
  record.bUseSysTextStyle = 1;
  // The text is the denominator of the scale: "50" means 1/50 and is stored as 0.02.
  record.ScaleText = "50";
  host.calls.clear();
  const auto result = app::ApplyEnvironmentSheet(*app, record);
  ASSERT_EQ(services.messages.size(), 2u);
  EXPECT_EQ(services.messages[0].text,
            "OR描画が選択されました。\n背景色が白では表示できません。\n背景色を黒に変更します。");
  EXPECT_EQ(services.messages[1].text,
            "「文字スタイルを図面ごとに保持の変更」はVEL-MORの再起動後に有効になります。");
  // Black in palette form: the top byte 02 marks a palette color and the three color bytes are 0.
  EXPECT_EQ(app->settings.BackColor, 0x02000000u);
  // The XOR color depends on the background, so it has to be computed again after the change from
  // white.
  EXPECT_EQ(app->cursor_xor_color(),
            XorPaletteColor(app->settings.CursorColor, app->settings.BackColor));
  EXPECT_EQ(profile.GetInt("General", "nRecentFont", 0), 3);
  // The choice goes to a delay key only; the running setting stays 0 until the next start.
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
  // The record comes from the very settings it is applied to, so no field differs and no repaint
  // is due.
  const auto result = app::ApplyEnvironmentSheet(*app, app::GetEnvironmentSettings(app->settings));
  EXPECT_FALSE(result.redraw);
  EXPECT_TRUE(services.messages.empty());
  EXPECT_FALSE(Called(host, "RepaintMainFrame"));
}

TEST(OleItemName, FourDigits) {
  // Numbers are padded to at least four digits but not cut: 7 gives 0007, 12345 keeps all five.
  EXPECT_EQ(app::MakeOleItemName(7), "O'Client #0007");
  EXPECT_EQ(app::MakeOleItemName(12345), "O'Client #12345");
}

}  // namespace

namespace {

// Dialog 355 answered by a script: the popup layout left out, then OK.
struct ScriptedWriteSelect {
  ScriptedWriteSelect() {
    // The dialog must be open before its controls are used; button 1 closes it, and its result is
    // handed back to the code that asked.
    ui::SetModalRunner([](ui::DialogModel& dialog) {
      dialog.Open();
      dialog.UserSetChecked(1337, false);
      dialog.PressButton(1);
      return dialog.result();
    });
  }
  // Without this, later modal dialogs would still be answered by the script.
  ~ScriptedWriteSelect() { ui::SetModalRunner(nullptr); }
};

TEST_F(EnvironmentCommandsTest, TheButtonsWriteWithTheChosenGroupsAndReadBack) {
  platform::RecordingUserServices services;
  platform::ScopedUserServices scoped(&services);
  ScriptedWriteSelect script;
  const auto dir = std::filesystem::temp_directory_path() / "orv_env_commands_test";
  // Clears what an earlier, aborted run may have left behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  app->command_alias1[0] = "せん";
  // The tables refer to the application's own data, so the same object serves the write and the
  // later reads.
  app::EnvironmentTables tables = app::ApplicationEnvironmentTables(*app);
  ASSERT_TRUE(app::WriteApplicationEnvironment(*app, tables, dir / "ORVANE.INI"));
  // Each default is the opposite of the expected value, so a key that was not saved makes the
  // check fail.
  EXPECT_EQ(profile.GetInt("SetEnv", "bWPopup", 1), 0);
  EXPECT_EQ(profile.GetInt("SetEnv", "bWKeyAssign", 0), 1);
  EXPECT_TRUE(services.messages.empty());

  // A failed write is told and leaves the good file alone.
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "ORVANE.INI", &before));
  EXPECT_FALSE(app::WriteApplicationEnvironment(*app, tables, dir / "no" / "ORVANE.INI"));
  ASSERT_EQ(services.messages.size(), 1u);
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(dir / "ORVANE.INI", &after));
  EXPECT_EQ(after, before);

  // Emptied first, so the name found after reading can only have come from the file.
  app->command_alias1[0] = "";
  EXPECT_TRUE(app::ReadApplicationEnvironment(*app, tables, dir / "ORVANE.INI"));
  EXPECT_TRUE(services.messages.size() == 1u) << "no message for a file of this program";
  EXPECT_EQ(app->command_alias1[0], "せん");
  EXPECT_FALSE(app::ReadApplicationEnvironment(*app, tables, dir / "none.ini"));

  // A file of an older program says where its popup pages went.
  services.messages.clear();
  ASSERT_TRUE(platform::WriteFileAtomically(dir / "old.ini", "[General]\r\nVersion=2, 0, 0, 0\r\n"));
  EXPECT_TRUE(app::ReadApplicationEnvironment(*app, tables, dir / "old.ini"));
  ASSERT_EQ(services.messages.size(), 1u);
  EXPECT_NE(services.messages[0].text.find("ver2.0以前"), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST_F(EnvironmentCommandsTest, SettingItemsReachTheApplicationFromTheMenu) {
  EXPECT_TRUE(app->OnMenuCommand(33295));
  EXPECT_EQ(app->settings.SnapMode, 99);
  EXPECT_TRUE(app->OnMenuCommand(32866));
  EXPECT_EQ(app->settings.SelectType, 3);
  app->settings.IdleSel = 0;
  EXPECT_TRUE(app->OnMenuCommand(32956));
  EXPECT_EQ(app->settings.PolylineMode, 1);
}

}  // namespace

namespace {

// Gives the first slot with exactly this keyword, or -1 if there is none.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// SETENV shows the sheet as its modeless option dialog; OK applies the
// copy, Cancel leaves the settings alone, both keep the sheet's memory.
TEST(SetEnvCommand, TheModelessSheetAppliesItsCopyOnOkOnly) {
  command::testing::CommandHarness h;
  platform::SetAppProfile(&h.profile());
  // Page 0 holds edit field 132, which the loop fills in.
  h.profile().WriteInt("SetEnv", "EnvDialogPage", 0);
  auto* command = h.Put<app::CSetEnv>(SlotOf("SETENV"));
  ASSERT_NE(command, nullptr);
  h.app().settings.nUndoMax = 20;
  // Cancel (2) runs before OK (1): the undo limit must still be 20 after the first round and 50
  // after the second. The other way round, Cancel would start from 50.
  for (int button : {2, 1}) {
    SCOPED_TRACE(button);
    ASSERT_TRUE(h.app().OnMenuCommand(app::CSetEnv::kCommandId));
    h.RunUntilIdle();
    app::EnvironmentSheet* sheet = command->sheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(h.app().CurrentOptionDialog(), sheet);
    EXPECT_FALSE(sheet->modal());
    sheet->shown_page()->UserSetText(132, "50");
    sheet->PressButton(button);
    h.RunUntilIdle();
    EXPECT_EQ(h.app().current_command(), nullptr);
    EXPECT_EQ(h.app().settings.nUndoMax, button == 1 ? 50 : 20);
    EXPECT_EQ(h.profile().GetInt("SetEnv", "EnvDialogPage", -1), 0);
  }
  // The profile belongs to the harness and dies with it, so the shared pointer must not keep it.
  platform::SetAppProfile(nullptr);
}

}  // namespace
