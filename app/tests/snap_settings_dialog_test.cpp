/*
 * Drives the snap settings dialog through its model, with no window. A scripted modal runner opens
 * the model, edits boxes and text by control id, presses a button and hands back the result, all
 * inside the RunSnapSettingsDialog call. The tests then compare the app's settings with what was
 * there before.
 */
#include "app/snap_settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/orvane_app.h"
#include "ui/command_dialog.h"

namespace {

// Runs the next modal dialogs with a script instead of a window.
class ScriptedRunner {
 public:
  // The script may capture the test's locals by reference, because it runs only while the dialog
  // call is on the stack.
  explicit ScriptedRunner(std::function<void(ui::DialogModel&)> script) {
    ui::SetModalRunner([script](ui::DialogModel& model) {
      model.Open();
      script(model);
      return model.result();
    });
  }
  // The runner is global, so leaving it set would carry this script into a later dialog.
  ~ScriptedRunner() { ui::SetModalRunner({}); }
};

TEST(SnapSettingsDialogTest, BoxesFollowTheModeBitsAndOkTakesThemBack) {
  COrvaneApp app;
  app.settings.nMultiSnapMode = 0x8B | 0x04;  // bit 2 has no box
  app.settings.nSnapMarkerSize = 10;
  app.settings.bDispSnapName = 1;
  bool seen = false;
  ScriptedRunner runner([&](ui::DialogModel& m) {
    EXPECT_EQ(m.caption(), "スナップの設定");
    EXPECT_TRUE(m.Checked(1519));
    EXPECT_TRUE(m.Checked(1520));
    EXPECT_TRUE(m.Checked(1522));
    EXPECT_FALSE(m.Checked(1523));
    EXPECT_FALSE(m.Checked(1216));
    EXPECT_TRUE(m.Checked(1525));
    EXPECT_FALSE(m.Checked(1217));
    EXPECT_TRUE(m.Checked(1526));
    EXPECT_EQ(m.Text(1470), "10");
    seen = true;
    m.UserSetChecked(1519, false);
    m.UserSetChecked(1217, true);
    m.UserSetChecked(1527, true);
    m.UserSetText(1470, "25");
    m.PressButton(1);
  });
  EXPECT_TRUE(RunSnapSettingsDialog(&app));
  EXPECT_TRUE(seen);
  // 0x8F loses bit 0 and gains 0x40, giving 0xCE; bit 2 survives although no box shows it.
  EXPECT_EQ(app.settings.nMultiSnapMode, (0x8F & ~0x01) | 0x40);
  EXPECT_EQ(app.settings.bSnapLimitWorkPlane, 1);
  EXPECT_EQ(app.settings.nSnapMarkerSize, 25);
}

TEST(SnapSettingsDialogTest, MarkerSizeOutsideItsRangeIsIgnored) {
  for (const char* typed : {"0", "50", "-3", "abc", ""}) {
    COrvaneApp app;
    app.settings.nSnapMarkerSize = 12;
    app.settings.bDispSnapMarker = 0;
    ScriptedRunner runner([&](ui::DialogModel& m) {
      m.UserSetText(1470, typed);
      m.UserSetChecked(1524, true);
      m.PressButton(1);
    });
    EXPECT_TRUE(RunSnapSettingsDialog(&app));
    EXPECT_EQ(app.settings.nSnapMarkerSize, 12) << typed;
    EXPECT_EQ(app.settings.bDispSnapMarker, 1) << "the other values are still taken";
  }
  // Cancel changes nothing.
  COrvaneApp app;
  const int mode = app.settings.nMultiSnapMode;
  ScriptedRunner runner([](ui::DialogModel& m) {
    // Toggling makes a real edit whatever the default mode is.
    m.UserSetChecked(1519, !m.Checked(1519));
    m.PressButton(2);
  });
  EXPECT_FALSE(RunSnapSettingsDialog(&app));
  EXPECT_EQ(app.settings.nMultiSnapMode, mode);
}

}  // namespace
