/*
 * Tests the material table command, whose dialog edits a copy of all materials in a grid and
 * writes it to the drawing on OK. The tests follow an edit from a grid cell to the dialog's
 * `materials`, and from there to the drawing's table. Length picks take a detour: the window
 * closes, two clicks give a distance, and the window reopens with the value in place. The page's
 * unit ratio is set to 0.5 in the pick tests, so a scaled distance can't be mistaken for a raw
 * one.
 */
#include "render/materials/material_table.h"

#include <gtest/gtest.h>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "render/materials/material_library.h"
#include "render/materials/material_pages.h"

namespace render::materials {
namespace {

using command::testing::CommandHarness;

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

class MaterialTableTest : public ::testing::Test {
 protected:
  MaterialTableTest() {
    platform::SetAppProfile(&h.profile());
    h.Put<CMaterial>(SlotOf("MATERIALTABLE"));
    h.doc().reference_expansion().tables.Reset();
  }
  ~MaterialTableTest() override { platform::SetAppProfile(nullptr); }

  // Decodes the record held by the drawing, so pending edits in the dialog don't appear in it.
  MaterialRecord InDrawing(int n) {
    return RecordFromBytes<MaterialRecord>(h.doc().reference_expansion().tables.material(n));
  }
  CMaterial* Open() {
    if (!h.app().OnMenuCommand(CMaterial::kCommandId)) return nullptr;
    h.RunUntilIdle();
    return dynamic_cast<CMaterial*>(h.app().current_command());
  }
  // Only the middle call carries the cell and its text; the calls before and after it frame the
  // edit with an empty text.
  static void Edit(CMaterialGridWnd& grid, int page, int column, int row, const std::string& text) {
    grid.SetPageCellText(0x10010, page, 1, 0, 0, 0, 0, "", -1, 0);
    grid.SetPageCellText(0x10, page, 1, column, row, 0, 0, text, -1, 0);
    grid.SetPageCellText(0x20000, page, 1, 0, 0, 0, 0, "", -1, 0);
  }

  CommandHarness h;
};

TEST_F(MaterialTableTest, OkWritesTheCopyAndTheLayerSwitch) {
  CMaterial* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  ASSERT_NE(cmd->dialog().grid(), nullptr);
  // Clears the flag so that whatever the set-up or an earlier step changed can't be taken for the
  // effect of this OK.
  h.doc().SetModifiedFlag(false);
  h.DialogOk();
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_FALSE(h.doc().IsModified()) << "OK without edits marks nothing";

  // Only the layer switch changed: the drawing is modified.
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  cmd->dialog().UserSetChecked(kMaterialTableLayerSync, true);
  h.DialogOk();
  EXPECT_EQ(h.doc().material_by_layer(), 1);
  EXPECT_TRUE(h.doc().IsModified());

  h.doc().SetModifiedFlag(false);
  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  EXPECT_TRUE(cmd->dialog().Checked(kMaterialTableLayerSync));
  // Column 3 of page 1 is ambient, and the row is the material number. The drawing still holds the
  // default 0.2 until OK.
  Edit(*cmd->dialog().grid(), 1, 3, 6, "0.75");
  EXPECT_DOUBLE_EQ(InDrawing(6).Ambient, 0.2);
  h.DialogOk();
  EXPECT_DOUBLE_EQ(InDrawing(6).Ambient, 0.75);
  EXPECT_TRUE(h.doc().IsModified());

  cmd = Open();
  ASSERT_NE(cmd, nullptr);
  // Changes a cell and the switch together, so Cancel has to drop both: ambient stays 0.75 and the
  // switch stays on.
  Edit(*cmd->dialog().grid(), 1, 3, 6, "0.1");
  cmd->dialog().UserSetChecked(kMaterialTableLayerSync, false);
  h.DialogCancel();
  EXPECT_DOUBLE_EQ(InDrawing(6).Ambient, 0.75);
  EXPECT_EQ(h.doc().material_by_layer(), 1);
}

TEST_F(MaterialTableTest, LengthPicksDivideByTheScaleAndReopenAsOneUndoStep) {
  h.doc().page_settings().unit_ratio = 0.5;
  // Texture width from page 3, alpha height from the all page.
  const int cases[][2] = {{3, 3}, {6, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0] * 100 + c[1]);
    CMaterial* cmd = Open();
    ASSERT_NE(cmd, nullptr);
    CMaterialDlg& d = cmd->dialog();
    CMaterialGridWnd& grid = *d.grid();
    if (c[0] == 6) grid.ToggleSplitAll();
    grid.SelectSheet(c[0], 1);
    grid.SetCurrentCell(c[1], 8);
    grid.PressCellButton(c[0], c[1], 8);
    h.RunUntilIdle();
    ASSERT_FALSE(d.window_exists());
    h.ClickAt(0, 0);
    h.ClickAt(0, 2000);
    h.RunUntilIdle();
    ASSERT_TRUE(d.window_exists());
    const double picked = c[0] == 3 ? d.materials[8].Texture.TileWidth : d.materials[8].Alpha.TileHeight;
    // The clicks are 2000 apart, and 2000 / 0.5 = 4000.
    EXPECT_DOUBLE_EQ(picked, 4000);
    // The grid is fetched again through the dialog, since the earlier reference was taken before
    // the window closed. One undo goes straight back to 0, and the redo restores the pick so that
    // OK has a change to write.
    ASSERT_TRUE(d.grid()->CanUndo());
    d.grid()->OnCommand(grid::kCmdUndo);
    EXPECT_DOUBLE_EQ(c[0] == 3 ? d.materials[8].Texture.TileWidth : d.materials[8].Alpha.TileHeight, 0);
    d.grid()->OnCommand(grid::kCmdRedo);
    h.doc().SetModifiedFlag(false);
    h.DialogOk();
    EXPECT_TRUE(h.doc().IsModified()) << "a pick is a change";
    // The chosen tab is remembered in the profile; putting it back to 1 gives the next case the
    // same start.
    platform::AppProfile().WriteInt("Material", "Tab", 1);
  }
}

TEST_F(MaterialTableTest, ALibraryPickStoresTheDistanceItself) {
  h.doc().page_settings().unit_ratio = 0.5;
  CMaterial* cmd = Open();
  ASSERT_NE(cmd, nullptr);
  CMaterialDlg& d = cmd->dialog();
  // This button opens the material library inside the table dialog; its tab 2 is the texture page.
  d.PressButton(33229);
  CMaterialLibraryDlg* library = d.library();
  ASSERT_NE(library, nullptr);
  library->UserSelect(kMaterialLibraryTabs, 2);
  library->page(2).PressButton(kPictureWidthPick);
  h.RunUntilIdle();
  ASSERT_FALSE(d.window_exists());
  h.ClickAt(0, 0);
  h.ClickAt(0, 2000);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  // The library must come back along with the table, on the same tab, because the pick started
  // there.
  ASSERT_NE(d.library(), nullptr);
  EXPECT_DOUBLE_EQ(d.library()->record.Texture.TileWidth, 2000) << "not divided by the scale";
  EXPECT_EQ(d.library()->tab, 2);
  h.DialogCancel();
  // Cancelling the table still leaves the library marked as open in the profile.
  EXPECT_EQ(h.profile().GetInt("Material", "Library", 0), 1);
}

}  // namespace
}  // namespace render::materials
