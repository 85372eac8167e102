/*
 * Runs the material property command end to end in a command harness: select primitives, open the
 * dialog, edit, then accept or cancel. The dialog works on its own copy of the materials, so the
 * tests compare that copy with the drawing's table before and after OK. OK has two effects,
 * checked separately: it writes the table, and it puts the chosen number into the selected
 * records. Menu commands and button presses that open or close a window are followed by an idle
 * run, which lets the pending work happen before a test looks at the result.
 */
#include "render/materials/material_property.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/settings_store.h"

namespace render::materials {
namespace {

using command::testing::CommandHarness;

// Looks the slot up by keyword, so the tests don't depend on the numbering of the command table.
// Returns -1 if no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

constexpr int kHiddenLayer = 3;

class MaterialCommandTest : public ::testing::Test {
 protected:
  // The profile is registered before the command is installed, and the drawing's tables are reset
  // so that the tests start from default materials. The hidden bit is or-ed in, which leaves the
  // layer's other flags as they were.
  MaterialCommandTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CMaterialProperty>(SlotOf("MATERIALPROPERTY"));
    h.doc().reference_expansion().tables.Reset();
    document::AttributeEntry* layers = h.doc().layer_table();
    layers[kHiddenLayer].bytes[document::layer_entry::kFlags] |= document::layer_entry::kHidden;
  }
  ~MaterialCommandTest() override { platform::SetAppProfile(nullptr); }

  // Setting the flag alone doesn't update the document's selection count, so the recount follows
  // each change.
  void Select(int index) {
    h.doc().SetPrimitiveFlags(index, geometry::kFlagSelected, 1);
    h.doc().CountSelected();
  }
  // Returns the index it was given, so a call can wrap the one that adds the primitive.
  int WithMaterial(int index, int material, int layer = 0) {
    geometry::PrimitiveRecord* r = h.doc().RecordAt(index);
    r->set_material(static_cast<std::uint8_t>(material));
    r->set_attr(static_cast<std::uint16_t>(layer));
    return index;
  }
  // MakePolyline fills the buffer and returns how many records it used; that count, not the four
  // points, is what AddPrimitive needs.
  int AddPolyline() {
    geometry::PrimitiveRecord buffer[8]{};
    const double xs[4] = {0, 10, 10, 0}, ys[4] = {0, 0, 10, 10};
    const int n = h.doc().MakePolyline(buffer, 4, xs, ys, 0, 0, 0, 0, 0);
    return h.doc().AddPrimitive(n, buffer);
  }
  // Every live record (heads and members) by type and material byte.
  std::vector<std::pair<int, int>> LiveRecords() {
    std::vector<std::pair<int, int>> out;
    const geometry::PrimitiveRecord* r = static_cast<const document::COrvaneDoc&>(h.doc()).records();
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(r, h.doc().used_count()))
      for (int i = p.index; i < p.index + p.count; ++i) out.emplace_back(r[i].type(), r[i].material());
    return out;
  }
  // Reads the drawing's table rather than the dialog's copy, which is how the tests tell applied
  // edits from pending ones.
  MaterialRecord InDrawing(int n) {
    return RecordFromBytes<MaterialRecord>(h.doc().reference_expansion().tables.material(n));
  }
  // Returns null if the menu command is refused or if another command ends up current. A non-null
  // result doesn't mean the window is showing: with nothing selected the command waits for a
  // selection.
  CMaterialProperty* Open() {
    if (!h.app().OnMenuCommand(CMaterialProperty::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CMaterialProperty*>(h.app().current_command());
  }

  CommandHarness h;
};

TEST_F(MaterialCommandTest, OkSetsByteSevenOnTypesThatTakeAMaterialInOneStep) {
  // The hidden line is added and selected first. If layers were ignored, the dialog would open on
  // its material 2 instead of the visible line's 4.
  const int hidden = WithMaterial(h.doc().AddLine(0, 50, 10, 50, 0, 0), 2, kHiddenLayer);
  Select(hidden);
  const int line = WithMaterial(h.doc().AddLine(0, 0, 10, 0, 0, 0), 4);
  const int ellipse = WithMaterial(h.doc().AddEllipse(0, 0, 4, 2, 0, 0, 0), 6);
  const int light = WithMaterial(h.doc().AddLight(0, 0, 0, 0, 0, 0, 1), 6);
  const int poly = AddPolyline();
  for (int i : {line, ellipse, light, poly}) Select(i);
  CMaterialProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialPropertyDlg& d = cmd->dialog();
  EXPECT_EQ(d.currentMaterial, 4) << "the first selected on a visible layer";
  EXPECT_EQ(d.color_page().Text(kMaterialNumber), "4");
  d.ChooseItem(9);
  EXPECT_EQ(d.currentMaterial, 9);
  d.color_page().UserSetText(kMatName, "stone");
  const int steps = h.undo_steps();
  h.DialogOk();
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(FieldText(InDrawing(9).Name), "stone");
  // The light is tested before the other branches because it must keep exactly 6. Records with
  // material 2 are left out here, as that is the hidden line, and are counted below.
  for (auto [type, material] : LiveRecords()) {
    if (type == 50) EXPECT_EQ(material, 6) << "a light keeps its byte";
    else if (TakesMaterial(type) && material != 2) EXPECT_EQ(material, 9) << "type " << type;
    else if (!TakesMaterial(type)) EXPECT_NE(material, 9) << "type " << type;
  }
  int hidden_kept = 0, members = 0;
  for (auto [type, material] : LiveRecords()) {
    if (material == 2) ++hidden_kept;
    if (material == 9) ++members;
  }
  EXPECT_EQ(hidden_kept, 1) << "the hidden layer's line keeps material 2";
  EXPECT_GE(members, 3) << "the line, the polyline's head and members";

  // One undo brings back the line's material byte, 4, but the name typed for material 9 stays in
  // the table.
  h.doc().OnEditUndo();
  EXPECT_EQ(h.doc().RecordAt(line)->material(), 4);
  EXPECT_EQ(FieldText(InDrawing(9).Name), "stone") << "the table is no undo step";
}

TEST_F(MaterialCommandTest, BaseMaterialPagesAndTheMeasuredPictureLength) {
  Select(WithMaterial(h.doc().AddLine(0, 0, 10, 0, 0, 0), 0));
  CMaterialProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialPropertyDlg& d = cmd->dialog();
  EXPECT_EQ(d.currentMaterial, 0);
  EXPECT_TRUE(d.color_page().Enabled(kAmbient));
  EXPECT_FALSE(d.color_page().Enabled(kDiffuseRed));
  d.UserSelect(kMaterialTabs, 1);
  EXPECT_TRUE(d.transparency_page().Enabled(kMatCastsShadow));
  EXPECT_FALSE(d.transparency_page().Enabled(kReflectance));

  // Moves off the base material to a numbered one before working on the alpha tab.
  d.ChooseItem(7);
  d.UserSelect(kMaterialTabs, 3);
  EXPECT_EQ(d.preview().mode, preview::kPreviewAlpha);
  d.picture_page(PictureKind::kAlpha).UserSetText(kPictureHeight, "4");
  // Picking closes the window while two points are taken from the drawing. The points (0, 0) and
  // (30, 40) are 50 apart, and that distance lands in the field when the window returns.
  d.picture_page(PictureKind::kAlpha).PressButton(kPictureWidthPick);
  h.RunUntilIdle();
  ASSERT_FALSE(d.window_exists());
  EXPECT_EQ(h.last_prompt(), "参照する一点目を指示");
  h.ClickAt(0, 0);
  h.ClickAt(30, 40);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  EXPECT_EQ(d.current_tab(), 3) << "the same tab";
  EXPECT_DOUBLE_EQ(d.materials[7].Alpha.TileWidth, 50);
  EXPECT_EQ(d.materials[7].Alpha.TileHeight, 4) << "other edits kept";
  EXPECT_EQ(d.picture_page(PictureKind::kAlpha).Text(kPictureWidth), "50");
  EXPECT_EQ(InDrawing(7).Alpha.TileWidth, 0) << "nothing written to the drawing yet";
  h.DialogCancel();
}

TEST_F(MaterialCommandTest, CancelDropsEditsAndNothingSelectedAsksFirst) {
  CMaterialProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_FALSE(cmd->dialog().window_exists()) << "a selection first";
  // The first argument tells how the selection ended: 2 is cancelled, and 1, used below, is
  // accepted.
  cmd->OnSelectionDone(2, &h.view());
  h.RunUntilIdle();
  EXPECT_EQ(h.app().current_command(), nullptr) << "a cancelled selection ends the command";

  const int line = WithMaterial(h.doc().AddLine(0, 0, 10, 0, 0, 0), 5);
  Select(line);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().color_page().UserSetText(kAmbient, "0.7");
  h.DialogCancel();
  Select(line);
  // The same command object is used again after the cancel, so edits left in its dialog would show
  // up here. Ambient is back at the default 0.2, not the typed 0.7.
  cmd->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  ASSERT_TRUE(cmd->dialog().window_exists());
  EXPECT_DOUBLE_EQ(cmd->dialog().materials[5].Ambient, 0.2) << "the cancelled edits are gone";
  h.DialogCancel();
}

TEST_F(MaterialCommandTest, WithoutRoomForTheUndoCopyTheMaterialIsStillGiven) {
  // A store too full for a copy of the selection.
  for (int i = 0; h.doc().used_count() * 2 <= h.doc().capacity() + 10; ++i)
    Select(WithMaterial(h.doc().AddLine(0, i, 10, i, 0, 0), 1));
  // Pins the limit at the present capacity so that the store can't make room by growing.
  h.doc().SetRecordLimitForTesting(h.doc().capacity());
  CMaterialProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().ChooseItem(3);
  h.DialogOk();
  EXPECT_EQ(h.last_message(), "UNDOのための領域確保に失敗しました。\nUNDOﾃﾞｰﾀを削除します。");
  for (auto [type, material] : LiveRecords()) EXPECT_EQ(material, 3);
}

TEST_F(MaterialCommandTest, TheWindowKeepsItsSizeAcrossShowings) {
  platform::Profile& p = h.profile();
  p.WriteInt("MaterialProperty", "cx", 800);
  p.WriteInt("MaterialProperty", "cy", 600);
  const int line = WithMaterial(h.doc().AddLine(0, 0, 10, 0, 0, 0), 5);
  Select(line);
  CMaterialProperty* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialPropertyDlg& d = cmd->dialog();
  EXPECT_EQ(d.window_place.width, 800);
  EXPECT_EQ(d.window_place.height, 600);
  // No x or y has been stored at this point, only a size, so the window isn't moved.
  EXPECT_FALSE(d.window_place.move);
  // The saved size comes from the edges: 880 - (-20) = 900 wide and 715 - 15 = 700 high. The
  // negative left edge is stored as it is.
  d.window_place.rect = {-20, 15, 880, 715};
  h.DialogOk();
  EXPECT_EQ(p.GetInt("MaterialProperty", "x", 0), -20);
  EXPECT_EQ(p.GetInt("MaterialProperty", "y", 0), 15);
  EXPECT_EQ(p.GetInt("MaterialProperty", "cx", 0), 900);
  EXPECT_EQ(p.GetInt("MaterialProperty", "cy", 0), 700);
}

}  // namespace
}  // namespace render::materials
