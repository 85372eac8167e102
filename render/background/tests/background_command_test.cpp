/*
 * Runs the BACKGROUND command in a test harness, typing into the dialog's pages as a user would
 * and comparing the dialog's copy with the record in the drawing. The fixture stores a known
 * record before the command is opened, so each expected value follows from it or from the edits of
 * the test. The tests check how the controls follow the record, how edits switch modes, and what
 * OK, Cancel and the measuring buttons leave behind.
 */
#include "render/background/background_command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace render::background {
namespace {

using command::testing::CommandHarness;

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

class BackgroundCommandTest : public ::testing::Test {
 protected:
  BackgroundCommandTest() {
    // Settings go to the harness's own profile, set before any dialog is opened, so that the steps
    // and folders written can be read back here.
    platform::SetAppProfile(&h.profile());
    h.Put<CBackGround>(SlotOf("BACKGROUND"));
    BackgroundRecord r{};
    InitBackground(&r);
    r.BackColor = {3, 10, 20, 30};
    // Neither 0 nor 128, so that the conversion on opening can be seen.
    r.BackKind = 16;
    r.BackTilesX = r.BackTilesY = 2;
    // Kind 4 is item 3 of the combo and kind 32 below is item 6, which gives each hemisphere a
    // different layout.
    r.UpperKind = 4;
    r.UpperWidth[0] = 1000;
    r.LowerKind = 32;
    RecordToBytes(r, Bytes());
  }
  // The harness is destroyed after this body, so the global profile pointer is cleared while its
  // target still exists.
  ~BackgroundCommandTest() override { platform::SetAppProfile(nullptr); }

  std::uint8_t* Bytes() { return h.doc().reference_expansion().tables.background.data(); }
  // Decodes the stored bytes anew at each call, so it shows what was written to the drawing and
  // not the dialog's copy.
  BackgroundRecord InDrawing() { return RecordFromBytes<BackgroundRecord>(Bytes()); }

  CBackGround* Open() {
    if (!h.app().OnMenuCommand(CBackGround::kCommandId)) return nullptr;
    // The dialog is expected to be up only after the pending work has run. The result is null if
    // the command was refused or is not the current one.
    h.RunUntilIdle();
    auto* cmd = dynamic_cast<CBackGround*>(h.app().current_command());
    if (cmd) EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
    return cmd;
  }

  CommandHarness h;
};

TEST_F(BackgroundCommandTest, KindsLayoutAndTheColourKindRule) {
  CBackGround* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CBackGroundDlg& d = cmd->dialog();
  CBackColorPage& color = d.color_page();
  CEnvMapPage& env = d.env_page();
  EXPECT_TRUE(color.Checked(kBackColorRadio));
  EXPECT_EQ(d.record.BackKind, 0) << "any kind but 128 is stored as 0";
  EXPECT_EQ(color.Text(kBackTilesX), "2");

  // The upper hemisphere's plane: picture 1 with the length labels.
  EXPECT_EQ(env.Selection(kUpperIds.combo), 3);
  EXPECT_TRUE(env.Visible(kUpperIds.path[0]));
  EXPECT_TRUE(env.Visible(kUpperIds.width_length_label[0]));
  EXPECT_TRUE(env.Visible(kUpperIds.height_length_label[0]));
  EXPECT_FALSE(env.Visible(kUpperIds.width_tiles_label[0]));
  EXPECT_FALSE(env.Visible(kUpperIds.path[1]));
  EXPECT_FALSE(env.Visible(kUpperIds.color[0][0]));
  EXPECT_EQ(env.Text(kUpperIds.width[0]), "1000");
  // The lower gradation: colours 1 and 2, height and position 1 and the
  // tile label of the height.
  EXPECT_TRUE(env.Visible(kLowerIds.color[0][0]));
  EXPECT_TRUE(env.Visible(kLowerIds.color[1][2]));
  EXPECT_TRUE(env.Visible(kLowerIds.gradient_swatch));
  EXPECT_FALSE(env.Visible(kLowerIds.swatch));
  EXPECT_TRUE(env.Visible(kLowerIds.height[0]));
  EXPECT_TRUE(env.Visible(kLowerIds.position[0]));
  EXPECT_TRUE(env.Visible(kLowerIds.height_tiles_label[0]));
  EXPECT_FALSE(env.Visible(kLowerIds.path[0]));

  // Items 0-6 give the kinds 0, 1, 2, 4, 8, 16, 32.
  constexpr int kKinds[] = {0, 1, 2, 4, 8, 16, 32};
  for (int index = 0; index < 7; ++index) {
    env.UserSelect(kUpperIds.combo, index);
    EXPECT_EQ(d.record.UpperKind, kKinds[index]);
  }
  // 64 would be the next power of two but is not in the table.
  EXPECT_EQ(KindIndex(64), -1);
  h.DialogCancel();
}

TEST_F(BackgroundCommandTest, EditCheckSwitchesTheEnvironmentMap) {
  CBackGround* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CBackGroundDlg& d = cmd->dialog();
  CBackColorPage& color = d.color_page();
  CEnvMapPage& env = d.env_page();
  EXPECT_EQ(d.record.EnvMapOn, 0);
  // The map starts switched off, so the 1 expected below comes from this edit of a position alone.
  env.UserSetText(kUpperIds.position[0], "12.5");
  EXPECT_EQ(d.record.UpperPosition[0], 12.5);
  EXPECT_EQ(d.record.EnvMapOn, 1);
  EXPECT_TRUE(env.Checked(kEnvMapOnCheck));

  // 300 is held at 255, where its low 8 bits would give 44. The same edit turns the map off again,
  // since it belongs to the plain background.
  color.UserSetText(kBackRed, "300");
  EXPECT_EQ(d.record.BackColor.R, 255) << "the limit, not the low 8 bits";
  EXPECT_EQ(color.Control(kBackRedSlider).position, 255);
  EXPECT_EQ(d.record.EnvMapOn, 0);
  EXPECT_FALSE(env.Checked(kEnvMapOnCheck));
  // Opening leaves the kind at 0, as the first test checks, so this 16 comes from typing a colour.
  EXPECT_EQ(d.record.BackKind, 16);

  color.UserSetText(kBackPath, "/pictures/sky.jpg");
  EXPECT_EQ(d.record.BackKind, 128);
  EXPECT_TRUE(color.Checked(kBackPictureRadio));
  EXPECT_EQ(FieldText(d.record.BackPath), "/pictures/sky.jpg");
  // 301 characters do not fit; both the record and the edit field go back to the earlier path.
  color.UserSetText(kBackPath, "/" + std::string(300, 'x'));
  EXPECT_EQ(FieldText(d.record.BackPath), "/pictures/sky.jpg") << "too long: refused, not cut";
  EXPECT_EQ(color.Text(kBackPath), "/pictures/sky.jpg");

  color.UserSetText(kBackTilesX, "0");
  EXPECT_EQ(d.record.BackTilesX, 2) << "below 1: refused";
  env.UserSetText(kUpperIds.width[0], "0");
  EXPECT_EQ(d.record.UpperWidth[0], 0) << "environment widths take 0";
  env.UserSetText(kUpperIds.height[0], "abc");
  EXPECT_EQ(d.record.UpperHeight[0], 0);

  // Both combos at "使用しない" switch the map off; one away switches it on.
  env.UserSelect(kUpperIds.combo, 0);
  EXPECT_EQ(d.record.EnvMapOn, 1);
  // The lower combo still stood at kind 32, so the map stayed on until now; with both at item 0 it
  // goes off.
  env.UserSelect(kLowerIds.combo, 0);
  EXPECT_EQ(d.record.EnvMapOn, 0);
  env.UserSelect(kLowerIds.combo, 1);
  EXPECT_EQ(d.record.EnvMapOn, 1);
  h.DialogCancel();
  EXPECT_EQ(InDrawing().BackKind, 16) << "Cancel drops the copy";
}

TEST_F(BackgroundCommandTest, OkWritesOnlyChangedRecordsAndTheTabIsKept) {
  CBackGround* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // Opening stored colour kind 16 as 0: that already differs.
  h.doc().SetModifiedFlag(false);
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_TRUE(h.doc().IsModified());
  EXPECT_EQ(InDrawing().BackKind, 0);

  // The drawing now holds kind 0, so this opening converts nothing, and choosing a tab is not an
  // edit of the record.
  h.doc().SetModifiedFlag(false);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().UserSelect(kBackgroundTabs, 1);
  h.DialogOk();
  EXPECT_FALSE(h.doc().IsModified()) << "nothing changed this time";
  EXPECT_EQ(h.undo_steps(), 0);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().Selection(kBackgroundTabs), 1) << "the last tab again";
  h.DialogCancel();
}

TEST_F(BackgroundCommandTest, DrawingButtonsMeasureAndKeepTheOtherEdits) {
  CBackGround* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CBackGroundDlg& d = cmd->dialog();
  // The fixture does not set this height, so its value is kept for the comparison after Cancel.
  const double height_before = InDrawing().UpperHeight[0];
  d.env_page().UserSetText(kUpperIds.position[0], "7");
  // The button closes the window but the dialog object lives on, which is why d and its record
  // stay usable during the measuring.
  d.env_page().PressButton(kUpperIds.height_pick[0]);
  h.RunUntilIdle();
  EXPECT_FALSE(d.window_exists());
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  h.ClickAt(0, 0);
  // The distance is the square root of 30² + 40², 50.
  h.ClickAt(30, 40);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists()) << "the dialog opens again";
  EXPECT_DOUBLE_EQ(d.record.UpperHeight[0], 50);
  EXPECT_EQ(d.env_page().Text(kUpperIds.height[0]), "50");
  EXPECT_EQ(d.record.UpperPosition[0], 7) << "other unsaved edits kept";
  // A flag left set would make the next OK look like another request to measure.
  EXPECT_EQ(d.FirstPick(), -1) << "flags cleared";

  // The same point twice: 0.
  d.env_page().PressButton(kLowerIds.width_pick[1]);
  h.RunUntilIdle();
  h.ClickAt(5, 5);
  h.ClickAt(5, 5);
  h.RunUntilIdle();
  EXPECT_EQ(d.record.LowerWidth[1], 0);

  // A cancelled input (the right button before any point): the field
  // unchanged, the dialog back.
  d.env_page().UserSetText(kUpperIds.width[1], "33");
  d.env_page().PressButton(kUpperIds.width_pick[1]);
  h.RunUntilIdle();
  h.ClickAt(0, 0, 2);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  EXPECT_EQ(d.record.UpperWidth[1], 33);

  // Cancel drops the measured distance with the rest.
  h.DialogCancel();
  // The measuring closed the dialog as OK with a flag, yet nothing reached the drawing; only an OK
  // without a flag writes the record.
  EXPECT_EQ(InDrawing().UpperHeight[0], height_before);
  EXPECT_EQ(h.app().current_command(), nullptr);
}

TEST_F(BackgroundCommandTest, BrowseAndStepsAreRemembered) {
  CBackGround* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CBackGroundDlg& d = cmd->dialog();
  std::string started;
  d.services.choose_picture = [&](const std::string& start) -> std::optional<std::string> {
    started = start;
    return std::string("/data/sky/clouds.bmp");
  };
  d.env_page().PressButton(kLowerIds.browse[1]);
  // No folder is remembered yet, so the start is the bare file pattern.
  EXPECT_EQ(started, "*.bmp;*.jpg;*.jpeg");
  EXPECT_EQ(FieldText(d.record.LowerPath[1]), "/data/sky/clouds.bmp");
  // The folder was chosen on the other page: both pages share one remembered folder.
  d.color_page().PressButton(kBackBrowse);
  EXPECT_EQ(started, "/data/sky/*.bmp;*.jpg;*.jpeg") << "the folder chosen last";
  // Index [1][2] is the blue of colour 2, stored under the zero-based name "incLowerBlue1".
  d.env_page().Spin(kLowerIds.color[1][2]).int_step = 7;
  d.color_page().Spin(kBackTilesY).int_step = 3;
  // The steps are written when the window is destroyed, so they survive Cancel although the
  // record's edits do not.
  h.DialogCancel();
  EXPECT_EQ(h.profile().GetInt("BackGround", "incLowerBlue1", 0), 7);
  EXPECT_EQ(h.profile().GetInt("BackGround", "incBackHeight", 0), 3);
  // This step was not touched; reading 1 where the fallback is 0 proves that unchanged steps are
  // written too.
  EXPECT_EQ(h.profile().GetInt("BackGround", "incUpperPosition0", 0), 1);
}

}  // namespace
}  // namespace render::background
