/*
 * Runs both settings commands with a lambda in place of the modal loop. The lambda receives the
 * sheet already filled by the command, opens it, presses buttons and returns the result, which
 * decides whether the command writes and applies anything. The effects only add lines to a log, so
 * one comparison checks which of them ran, in what order and with which values.
 */
#include "imageeditor/settings/settings_commands.h"

#include <gtest/gtest.h>

#include "imageeditor/settings/format_pages.h"
#include "imageeditor/settings/preferences_pages.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"

namespace imageeditor {
namespace {

class SettingsCommandsTest : public ::testing::Test {
 protected:
  // The runner is global and its lambdas refer to locals of a test, so it must not outlast that
  // test.
  ~SettingsCommandsTest() override { ui::SetModalRunner(nullptr); }
  // The effects in the order they come.
  PreferenceEffects Recorder() {
    PreferenceEffects e;
    e.set_undo_mode = [this](int mode) { log.push_back("undo " + std::to_string(mode)); };
    e.rescan_plugins = [this] { log.push_back("plugins"); };
    e.rebuild_registry = [this] { log.push_back("registry"); };
    e.rebuild_style_bar = [this] { log.push_back("style bar"); };
    e.set_palette_format = [this](int colour, int number, bool changed) {
      // The two numbers stand side by side: "palette 10" is colour mode 1 and number format 0.
      log.push_back("palette " + std::to_string(colour) + std::to_string(number) + (changed ? " repaint" : ""));
    };
    e.set_mask_view = [this](int view, bool changed) {
      log.push_back("mask " + std::to_string(view) + (changed ? " repaint" : ""));
    };
    e.reload_browser = [this] { log.push_back("browser"); };
    return e;
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "QRX"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  std::vector<std::string> log;
};

TEST_F(SettingsCommandsTest, PreferencesWriteAndApplyAfterOkOnlyInTheirOrder) {
  profile.WriteInt("Album", "StampSize", 90);
  int shown_page = -1;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    // The cast is unchecked and relies on ShowPreferences running a CPreferences.
    auto& sheet = static_cast<CPreferences&>(model);
    sheet.Open();
    shown_page = sheet.active_page();
    EXPECT_TRUE(sheet.page5.Checked(1077));  // the stored 90 shows the 80 choice
    sheet.PressButton(2);
    return sheet.result();
  });
  EXPECT_FALSE(ShowPreferences(profile, 1, 4, Recorder()));
  EXPECT_EQ(shown_page, 4);
  EXPECT_TRUE(log.empty());
  // Showing 90 as the 80 choice must not alter the stored value when the sheet is cancelled.
  EXPECT_EQ(profile.GetInt("Album", "StampSize", 0), 90);

  ui::SetModalRunner([&](ui::DialogModel& model) -> int {
    auto& sheet = static_cast<CPreferences&>(model);
    sheet.Open();
    EXPECT_TRUE(sheet.SetActivePage(1));
    sheet.page2.UserSetChecked(CPreferencesPage2::kEnable, false);
    EXPECT_TRUE(sheet.SetActivePage(3));
    sheet.page4.UserSetChecked(1077, true);  // HSL
    sheet.PressButton(1);
    return sheet.result();
  });
  EXPECT_TRUE(ShowPreferences(profile, 2, 0, Recorder()));
  // No import filter or style bar title changed, so "registry" and "style bar" are missing, while
  // the mask view is reported without a repaint.
  EXPECT_EQ(log, (std::vector<std::string>{"undo 2", "plugins", "palette 10 repaint", "mask 0", "browser"}));
  // The browser page was not opened this time; the 80 comes from reading the settings and is
  // written with the other fields.
  EXPECT_EQ(profile.GetInt("Album", "StampSize", 0), 80);
  EXPECT_EQ(profile.GetInt("ColorPalette", "ColorMode", 0), 1);
}

TEST_F(SettingsCommandsTest, FormatSettingsWriteTheirKeysAfterOkOnly) {
  int shown_page = -1;
  int answer = 2;
  // `answer` is captured by reference, so the same runner cancels first and presses OK after the
  // change below.
  ui::SetModalRunner([&](ui::DialogModel& model) {
    auto& sheet = static_cast<CFormatPropertySheet&>(model);
    sheet.Open();
    shown_page = sheet.active_page();
    sheet.PressButton(answer);
    return sheet.result();
  });
  EXPECT_FALSE(ShowFormatSettings(profile, 3));
  EXPECT_EQ(shown_page, 3);
  // The fallback of -1 shows that the key does not exist after Cancel.
  EXPECT_EQ(profile.GetInt("Format", "PCXDPI", -1), -1);
  answer = 1;
  EXPECT_TRUE(ShowFormatSettings(profile, 0));
  EXPECT_EQ(shown_page, 0);
  // Without a stored value the sheet proposes 300, written after OK.
  EXPECT_EQ(profile.GetInt("Format", "PCXDPI", -1), 300);
}

}  // namespace
}  // namespace imageeditor
