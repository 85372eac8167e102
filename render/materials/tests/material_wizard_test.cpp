/*
 * Steps a material wizard through its pages and checks that its controls, the preview material and
 * the caller's data agree. Edits reach the preview at once, and moving to another page also stores
 * them in the data. The last test runs the wizard from inside the material table, where measuring
 * a length ends the wizard, closes the editor for two clicks and later resumes on the texture
 * page. The data object has to outlive each wizard, since it carries the values and the restart
 * code from one run to the next.
 */
#include "render/materials/material_wizard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/command_dispatch.h"
#include "command/testing/command_harness.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "platform/settings_store.h"
#include "render/materials/material_grid.h"
#include "render/materials/material_table.h"

namespace render::materials {
namespace {

// The registered profile is a member, so it is unregistered in the destructor body, before the
// members are destroyed.
class MaterialWizardTest : public ::testing::Test {
 protected:
  MaterialWizardTest() { platform::SetAppProfile(&profile); }
  ~MaterialWizardTest() override { platform::SetAppProfile(nullptr); }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  preview::ImagePreview preview;
};

TEST_F(MaterialWizardTest, ColourAmbientAndGlossShowInTheirControlsAndThePreview) {
  MaterialWizardData data;
  data.diffuseColor = {2, 200, 100, 50};
  data.ambient = 0.2;
  MaterialWizard wizard(&data, &preview);
  EXPECT_FALSE(wizard.CanBack());
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.ambient_slider, 20);
  EXPECT_EQ(wizard.ambient_text, "0.2");
  // The swatch is the colour times ambient: 200, 100 and 50 at 0.2 give 40, 20 and 10. At 0.5 the
  // red part becomes 100.
  EXPECT_EQ((std::array<int, 3>{wizard.ambient_swatch.R, wizard.ambient_swatch.G, wizard.ambient_swatch.B}),
            (std::array<int, 3>{40, 20, 10}));
  wizard.SetAmbientText("0.5");
  EXPECT_EQ(wizard.ambient_slider, 50);
  EXPECT_EQ(wizard.ambient_swatch.R, 100);
  EXPECT_DOUBLE_EQ(preview.material.Ambient, 0.5);
  // Slider and colour treat 300 differently: the slider stops at 255, while the colour keeps the
  // low eight bits, 300 - 256 = 44. The data receives that 44 on the next page change.
  wizard.SetChannelText(0, "300");
  EXPECT_EQ(wizard.slider[0], 255);
  EXPECT_EQ(preview.material.Diffuse.R, 44);

  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(data.diffuseColor.R, 44);
  EXPECT_EQ(wizard.gloss_text, "1") << "gloss starts at 1";
  EXPECT_EQ(wizard.gloss_slider, 100);
  // Gloss scales the specular colour: 255 * 0.5 = 127.5, cut to 127.
  wizard.SetGlossText("0.5");
  EXPECT_EQ(preview.material.Specular.G, 127);
  EXPECT_DOUBLE_EQ(preview.material.SpecularExponent, 200);
  // 255 * 1.5 = 382.5, cut to 382, and 382 - 256 = 126.
  wizard.SetGlossText("1.5");
  EXPECT_EQ(preview.material.Specular.R, 126) << "the low eight bits of 382";

  ASSERT_TRUE(wizard.Next());
  wizard.MoveMirrorSlider(false, 35);
  EXPECT_EQ(wizard.reflectance_text, "0.35");
  EXPECT_DOUBLE_EQ(preview.material.Reflectivity, 0.35);
  ASSERT_TRUE(wizard.Next());
  EXPECT_TRUE(wizard.CanFinish());
  EXPECT_FALSE(wizard.CanNext());
}

TEST_F(MaterialWizardTest, TheTexturePage) {
  MaterialWizardData data;
  // The height is given and the width is not, so the picture's 640 by 480 may fill only the width.
  data.textureHeight = 100;
  MaterialWizard wizard(&data, &preview, MaterialWizard::kTexturePage);
  EXPECT_EQ(preview.mode, preview::kPreviewTexture);
  wizard.choose_picture = [](const std::string&) { return std::optional<std::filesystem::path>("/pics/wood.bmp"); };
  wizard.picture_size = [](const std::string&) { return std::optional<std::pair<int, int>>({640, 480}); };
  wizard.ChoosePicture();
  EXPECT_EQ(wizard.width_text, "640");
  EXPECT_EQ(wizard.height_text, "100") << "a size already given stays";
  EXPECT_EQ(profile.GetString("Material", "Path"), "/pics/");
  EXPECT_EQ(preview.material.Texture.On, 1);
  // The flags combine, 0x02 | 0x04 = 6, rather than replacing each other.
  wizard.SetFlag(0x02, true);
  wizard.SetFlag(0x04, true);
  EXPECT_EQ(preview.material.Texture.MapFlags, 6);
  // An empty path switches the texture off again.
  wizard.SetPathText("");
  EXPECT_EQ(preview.material.Texture.On, 0);

  wizard.size_step[0] = 10;
  // Leaving the page is what writes the step to the profile. The wizard created after the measure
  // would otherwise start with the old step.
  ASSERT_TRUE(wizard.Back());
  EXPECT_EQ(profile.GetInt("MaterialWizard", "incTexWidth", 0), 10);
  EXPECT_EQ(data.textureFlags, 6);
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.size_step[0], 10);
  // This step is changed after the last page change, so the profile still holds 1 when the measure
  // ends the wizard.
  wizard.size_step[1] = 7;
  wizard.PickLength(false);
  EXPECT_EQ(wizard.result(), MaterialWizard::kPickWidth);
  EXPECT_EQ(data.restartCode, kPickTextureWidth);
  EXPECT_EQ(profile.GetInt("MaterialWizard", "incTexHeight", 0), 1) << "a measure writes no step (1 from Back)";
}

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot)
    if (CommandSlotKeyword(slot) == keyword) return slot;
  return -1;
}

// The wizard of the material table: Finish writes the material into the
// selected rows; "図面(&X)" closes the editor for two points and opens the
// wizard again on page 5 with the measured width and the selection.
TEST(MaterialTableWizard, FinishAndAMeasureFromTheTexturePage) {
  command::testing::CommandHarness h;
  platform::SetAppProfile(&h.profile());
  h.Put<CMaterial>(SlotOf("MATERIALTABLE"));
  h.doc().reference_expansion().tables.Reset();
  h.doc().page_settings().unit_ratio = 0.5;
  ASSERT_TRUE(h.app().OnMenuCommand(CMaterial::kCommandId));
  h.RunUntilIdle();
  auto* cmd = dynamic_cast<CMaterial*>(h.app().current_command());
  ASSERT_NE(cmd, nullptr);
  CMaterialDlg& d = cmd->dialog();
  // Row 5 starts with the bit set, so the final check shows that the wizard clears it instead of
  // merely leaving it alone.
  d.materials[5].Flags = 1;
  // Selects rows 4 to 5. The selection has to survive the closing and reopening, because the
  // second run applies its result to both rows.
  d.grid()->current()->MoveCurrentCell(1, 4, false, false);
  d.grid()->current()->ExtendSelectionTo(1, 5);
  int runs = 0;
  // Serves both runs. The first fills in the pages and ends with a width measure; the second
  // checks what came back and finishes.
  auto script = [&](MaterialWizard& wizard, preview::ImagePreview&) {
    ++runs;
    if (runs == 1) {
      wizard.name = "tile";
      wizard.Next();
      wizard.SetChannelText(0, "10");
      wizard.Next();
      wizard.SetGlossText("0.5");
      wizard.Next();
      wizard.Next();
      wizard.SetFlag(0x02, true);
      wizard.PickLength(false);
      return;
    }
    EXPECT_EQ(wizard.page(), MaterialWizard::kTexturePage);
    EXPECT_EQ(wizard.width_text, "4000");
    wizard.Finish();
  };
  d.grid()->services.run_wizard = script;
  d.grid()->OnCommand(grid::kCmdWizard);
  h.RunUntilIdle();
  ASSERT_FALSE(d.window_exists()) << "closed without applying for the points";
  EXPECT_STRNE(d.materials[4].Name, "tile");
  h.ClickAt(0, 0);
  h.ClickAt(0, 2000);
  h.RunUntilIdle();
  ASSERT_TRUE(d.window_exists());
  EXPECT_DOUBLE_EQ(d.wizard.textureWidth, 4000);
  // The hook is set again because the window, and the grid with it, was closed in between.
  d.grid()->services.run_wizard = script;
  d.grid()->ResumeWizard();
  EXPECT_EQ(runs, 2);
  for (int row : {4, 5}) {
    EXPECT_STREQ(d.materials[row].Name, "tile");
    EXPECT_EQ(d.materials[row].Diffuse.R, 10);
    EXPECT_EQ(d.materials[row].Specular.B, 127);
    EXPECT_DOUBLE_EQ(d.materials[row].SpecularExponent, 200);
    // Name, colour, gloss and flags come from the first run and the width from the measure, so
    // these checks cover everything carried across the restart.
    EXPECT_DOUBLE_EQ(d.materials[row].Texture.TileWidth, 4000);
    EXPECT_EQ(d.materials[row].Texture.MapFlags, 0x02);
    EXPECT_EQ(d.materials[row].Flags & 1, 0) << "the wizard's material is shaded";
  }
  // The restart code is cleared once the wizard finishes, so nothing is left to resume.
  EXPECT_EQ(d.wizard.restartCode, 0);
  h.DialogCancel();
  platform::SetAppProfile(nullptr);
}

}  // namespace
}  // namespace render::materials
