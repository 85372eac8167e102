/*
 * Runs the FOG command through a test harness, from the menu command to the closed dialog, and
 * checks what reaches the drawing and the profile. The fixture plants a record with recognisable
 * bytes in the document; a test opens the dialog, acts as the user and presses OK (1) or Cancel
 * (2). The record is then read back from the document's bytes, not from the dialog.
 */
#include "render/fog/fog_command.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "ui/command_dialog.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace render::fog {
namespace {

using command::testing::CommandHarness;

// Gives -1 when no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

class FogCommandTest : public ::testing::Test {
 protected:
  FogCommandTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CFog>(SlotOf("FOG"));
    FogRecord fog{};
    InitFog(&fog);
    // This value and the colour's kind 9 have no control in the dialog, so they show whether the
    // command carries unedited bytes through.
    fog.Reserved = 0x01020304;
    fog.Mode = kLinearFog;
    fog.Color = {9, 40, 50, 60};
    fog.Start = 10;
    fog.End = 500;
    fog.Density = 0.01;
    RecordToBytes(fog, Bytes());
  }
  // The profile belongs to the harness, a member destroyed after this body, so the global pointer
  // is cleared first.
  ~FogCommandTest() override { platform::SetAppProfile(nullptr); }

  std::uint8_t* Bytes() { return h.doc().reference_expansion().tables.fog.data(); }
  FogRecord InDrawing() { return RecordFromBytes<FogRecord>(Bytes()); }

  // Null when the menu command is refused or another command is current; tests assert on it before
  // using the dialog.
  CFog* Open() {
    if (!h.app().OnMenuCommand(CFog::kCommandId)) return nullptr;
    h.RunUntilIdle();
    auto* cmd = dynamic_cast<CFog*>(h.app().current_command());
    if (cmd) {
      EXPECT_EQ(h.app().CurrentOptionDialog(), &cmd->dialog());
      EXPECT_TRUE(cmd->dialog().is_open());
    }
    return cmd;
  }
  // OK and Cancel end the command, so the tests do not use cmd again after pressing either.
  void Press(CFog* cmd, int id) {
    cmd->dialog().PressButton(id);
    h.RunUntilIdle();
  }

  CommandHarness h;
};

TEST_F(FogCommandTest, OkWithoutChangesLeavesTheDrawingUnmodified) {
  h.doc().SetModifiedFlag(false);
  std::uint8_t before[kFogRecordBytes];
  std::memcpy(before, Bytes(), kFogRecordBytes);
  CFog* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().Text(kFogFirst), "10.");
  Press(cmd, 1);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_FALSE(h.doc().IsModified());
  EXPECT_EQ(std::memcmp(before, Bytes(), kFogRecordBytes), 0);
}

TEST_F(FogCommandTest, OkCopiesTheEditedRecordAndMarksTheDrawing) {
  h.doc().SetModifiedFlag(false);
  CFog* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CFogDlg& d = cmd->dialog();
  // The type comes first: the shared edit then writes the density, and the start keeps its 10.
  d.UserSetChecked(kFogExp, true);
  d.UserSetText(kFogFirst, "0.002");
  d.UserSetText(kFogRed, "300");
  Press(cmd, 1);
  EXPECT_TRUE(h.doc().IsModified());
  const FogRecord fog = InDrawing();
  EXPECT_EQ(fog.Reserved, 0x01020304) << "bytes the dialog does not edit are carried";
  EXPECT_EQ(fog.On, 1);
  EXPECT_EQ(fog.Mode, kExpFog);
  EXPECT_EQ(fog.Density, 0.002);
  EXPECT_EQ(fog.Start, 10);
  EXPECT_EQ(fog.Color.Kind, 9);
  EXPECT_EQ(fog.Color.R, 255);
  EXPECT_EQ(h.undo_steps(), 0) << "no undo step";
}

TEST_F(FogCommandTest, CancelLeavesTheDrawingUntouched) {
  h.doc().SetModifiedFlag(false);
  CFog* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().UserSetText(kFogEnd, "42");
  Press(cmd, 2);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_FALSE(h.doc().IsModified());
  EXPECT_EQ(InDrawing().End, 500);
}

TEST_F(FogCommandTest, StepsAndTheGreatestDistanceOutliveTheDialog) {
  // Stands in for the modal loop: it opens the value dialog, types 500 and presses OK.
  ui::SetModalRunner([](ui::DialogModel& model) {
    model.Open();
    model.UserSetText(lights::kValueEdit, "500");
    model.PressButton(1);
    return model.result();
  });
  CFog* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().Spin(kFogGreen).int_step = 5;
  cmd->dialog().curve.Resize(300, 150);
  cmd->dialog().CurveEditMaximum();
  // Cancel drops the record's changes, but steps and greatest distance are still saved, since that
  // happens as the window is destroyed.
  Press(cmd, 2);
  ui::SetModalRunner(nullptr);
  EXPECT_EQ(h.profile().GetInt("Fog", "incGreen", 0), 5);
  // The step was never changed; reading 1 against a fallback of 0 proves that it was written.
  EXPECT_EQ(h.profile().GetInt("Fog", "incRed", 0), 1);
  EXPECT_EQ(h.profile().GetString("Fog", "Max", ""), "500.000000");

  // The next run, as after a restart, reads them back.
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(cmd->dialog().Spin(kFogGreen).int_step, 5);
  EXPECT_EQ(cmd->dialog().curve.layout.max_distance, 500);
  Press(cmd, 2);
}

}  // namespace
}  // namespace render::fog
