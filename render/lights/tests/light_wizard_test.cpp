/*
 * Walks the light wizard through its pages, first on its own and then started from the light grid.
 * The pages run from name to kind to colour, and a spot light goes on to a cone page, so the kind
 * decides where Next ends and Finish becomes possible. While the user types, values go into the
 * preview's light; the caller's data is checked after Finish. In the grid, a finished wizard is
 * written into the selected rows as one undo step.
 */
#include "render/lights/light_wizard.h"

#include <gtest/gtest.h>

#include <cstring>

#include "grid/testing/recording_grid_window.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/lights/light_grid.h"
#include "render/lights/light_table.h"

namespace render::lights {
namespace {

class LightWizardTest : public ::testing::Test {
 protected:
  LightWizardTest() { platform::SetAppProfile(&profile); }
  // Runs before the members are destroyed, so the global pointer never refers to a dead profile.
  ~LightWizardTest() override { platform::SetAppProfile(nullptr); }

  platform::SettingsStore store;
  // Built on the store, which therefore has to be declared before it.
  platform::Profile profile{store, "Software\\Test"};
  LightPreview preview;
};

TEST_F(LightWizardTest, AParallelLightEndsOnTheColourPage) {
  // Kind 0 is no choice yet; the wizard shows it as parallel, and Next accepts that without a
  // click.
  LightWizardData data;  // kind 0
  LightWizard wizard(&data, &preview);
  EXPECT_EQ(wizard.kind(), kParallelPicture) << "the parallel button starts sunken";
  EXPECT_FALSE(wizard.CanBack());
  wizard.name = "sun";
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(data.name, "sun");
  EXPECT_EQ(wizard.page(), LightWizard::kKindPage);
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.page(), LightWizard::kColorPage);
  EXPECT_FALSE(wizard.CanNext());
  EXPECT_TRUE(wizard.CanFinish());

  // The text and the slider treat 300 differently: the slider stops at 255, while the colour takes
  // the low eight bits, 300 - 256 = 44.
  wizard.SetChannelText(0, "300");
  EXPECT_EQ(wizard.slider[0], 255);
  EXPECT_EQ(wizard.swatch.R, 44);
  EXPECT_EQ(preview.light.Diffuse.R, 44);
  wizard.MoveSlider(1, 128);
  EXPECT_EQ(wizard.channel_text[1], "128");
  EXPECT_EQ(preview.light.Diffuse.G, 128);
  // A changed step that must not reach the profile: the steps are written by Next on the colour
  // page, and a parallel light finishes there without it.
  wizard.channel_step[0] = 5;
  ASSERT_TRUE(wizard.Finish());
  EXPECT_EQ(data.diffuseColor.R, 44) << "a typed channel keeps its low eight bits";
  EXPECT_EQ(profile.GetInt("LightWizard", "incDiffuseRed", 0), 0) << "Finish writes no step";
}

TEST_F(LightWizardTest, ASpotLightGoesOnToItsConeAndKeepsItsAnglesOverBack) {
  LightWizardData data;
  data.coneAngleA = 45;
  data.coneAngleB = 60;
  LightWizard wizard(&data, &preview);
  wizard.Next();
  wizard.ChooseKind(kSpotPicture);
  EXPECT_EQ(preview.light.Kind, 4);
  wizard.Next();
  // For a spot light the colour page is not the last one, so Next and Finish swap their state
  // compared with a parallel light.
  EXPECT_TRUE(wizard.CanNext());
  EXPECT_FALSE(wizard.CanFinish());
  wizard.channel_step[0] = 5;
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(profile.GetInt("LightWizard", "incDiffuseRed", 0), 5) << "Next writes the steps";
  EXPECT_EQ(wizard.page(), LightWizard::kConePage);
  EXPECT_EQ(wizard.angle_text[0], "45");
  wizard.SetAngleText(0, "30");
  wizard.SetAngleText(1, "50");
  EXPECT_DOUBLE_EQ(preview.light.ConeB, 50);
  // Going back and forth leaves the cone page and enters it again. It must show the typed 30, not
  // the 45 the data started with.
  ASSERT_TRUE(wizard.Back());
  ASSERT_TRUE(wizard.Next());
  EXPECT_EQ(wizard.angle_text[0], "30") << "the angles typed before come back";
  ASSERT_TRUE(wizard.Finish());
  EXPECT_DOUBLE_EQ(data.coneAngleB, 50);
}

TEST_F(LightWizardTest, TheColourButtonFillsTheChannels) {
  LightWizardData data;
  LightWizard wizard(&data, &preview);
  wizard.Next();
  wizard.Next();
  // Stands in for the colour dialog; it ignores the colour it is offered and answers pure blue.
  wizard.choose_color = [](ui::Rgb) { return std::optional<ui::Rgb>(ui::MakeRgb(0, 0, 255)); };
  wizard.ChooseColor();
  EXPECT_EQ(wizard.channel_text, (std::array<std::string, 3>{"0", "0", "255"}));
}

// The grid's wizard command: the wizard starts from the current row and
// its light goes into the selected rows in one undo step.
class GridWizardTest : public LightWizardTest {
 protected:
  void Open() {
    for (int i = 1; i <= 200; ++i) {
      InitLight(&dialog.lights[i]);
      dialog.lights[i].Kind = 2;
    }
    // The grid exists only once the dialog is open, so the recording window can be attached no
    // earlier; OnSize then lays the grid out for it.
    dialog.Open();
    grid = dialog.grid();
    grid->SetPorts(&window, nullptr, nullptr);
    grid->OnSize();
  }
  // Closes the dialog while the members it uses are still alive.
  ~GridWizardTest() override { dialog.DestroyWindow(); }

  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped_user{&user};
  // Declared before the dialog, so that it is destroyed after it: the grid draws into this window.
  grid::testing::RecordingWindow window;
  CLightDlg dialog;
  CLightGridWnd* grid = nullptr;
};

TEST_F(GridWizardTest, FinishWritesTheLightIntoTheSelectedRows) {
  Open();
  struct Case {
    int kind;
    double a, b;
  } cases[] = {{kSpotPicture, 20, 35}, {kPointPicture, 45, 60}};
  for (const Case& c : cases) {
    grid->current()->ClearSelection();
    grid->current()->MoveCurrentCell(1, 4, false, false);
    grid->current()->ExtendSelectionTo(1, 5);
    // Read before the command runs, because the command overwrites row 4.
    const int start_kind = KindPicture(dialog.lights[4].Kind);
    grid->services.run_wizard = [&](LightWizard& wizard, LightPreview&) {
      EXPECT_EQ(wizard.kind(), start_kind) << "from the current row";
      wizard.name = "made";
      wizard.Next();
      wizard.ChooseKind(c.kind);
      wizard.Next();
      wizard.SetChannelText(2, "7");
      if (c.kind == kSpotPicture) {
        wizard.Next();
        wizard.SetAngleText(0, "20");
        wizard.SetAngleText(1, "35");
      }
      return wizard.Finish();
    };
    const std::size_t steps = dialog.undo_stack().actions().size();
    grid->OnCommand(grid::kCmdWizard);
    // Two rows with several fields each still make a single step.
    EXPECT_EQ(dialog.undo_stack().actions().size(), steps + 1);
    for (int row : {4, 5}) {
      EXPECT_STREQ(dialog.lights[row].Name, "made");
      EXPECT_EQ(dialog.lights[row].Kind, c.kind == kSpotPicture ? 4 : 2);
      EXPECT_DOUBLE_EQ(dialog.lights[row].ConeA, c.a) << row;
      EXPECT_DOUBLE_EQ(dialog.lights[row].ConeB, c.b) << row;
      // The colour page's blue of 7 also arrives in the specular colour.
      EXPECT_EQ(dialog.lights[row].Specular.B, 7);
      EXPECT_DOUBLE_EQ(dialog.lights[row].ShadowCoefficient, 1.0);
    }
    EXPECT_STRNE(dialog.lights[6].Name, "made");
  }

  // A cancelled wizard writes nothing.
  grid->services.run_wizard = [](LightWizard&, LightPreview&) { return false; };
  // Counted afresh, since the two finished rounds have added steps.
  const std::size_t steps = dialog.undo_stack().actions().size();
  grid->OnCommand(grid::kCmdWizard);
  EXPECT_EQ(dialog.undo_stack().actions().size(), steps);
}

}  // namespace
}  // namespace render::lights
