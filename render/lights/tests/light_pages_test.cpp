/*
 * Drives the two pages of light settings through a fake owner, with no real dialog around them.
 * The pages ask the owner for the record being edited, write the user's input into it and report
 * label, icon, scroll and pick events back, which the fake counts or lists. Showing a light must
 * only fill the controls; storing happens on user input alone. Numbered and unnumbered owners are
 * both covered, and modal dialogs are replaced by a runner function that plays the user's part.
 */
#include "render/lights/light_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "render/lights/attenuation_dialog.h"
#include "ui/command_dialog.h"
#include "ui/spin.h"

namespace render::lights {
namespace {

// The property variant's owner: a table of lights chosen by number.
class FakeLightOwner : public LightPageOwner {
 public:
  // Slot 0 is skipped and stays all zero: it is the record edited when the owner has no numbers,
  // while numbered lights start at 1.
  FakeLightOwner() {
    for (int i = 1; i < kLightTableSlots; ++i) InitLight(&lights[i]);
  }
  // Null for a number outside 1 to 200 is how a test puts the pages into the state of having no
  // light to edit.
  LightRecord* EditedLight() override {
    if (!numbered) return &lights[0];
    return current >= 1 && current <= 200 ? &lights[current] : nullptr;
  }
  bool Numbered() const override { return numbered; }
  int CurrentNumber() const override { return current; }
  void SetCurrentNumber(int n) override { current = n; }
  void UpdatePreview(bool) override { ++previews; }
  void RequestPick(int angle) override { picks.push_back(angle); }
  void LightLabelChanged() override { ++labels; }
  void LightIconChanged() override { ++icons; }
  void ScrollListToCurrent() override { ++scrolls; }

  LightRecord lights[kLightTableSlots]{};
  bool numbered = true;
  int current = 1;
  int previews = 0, labels = 0, icons = 0, scrolls = 0;
  std::vector<int> picks;
};

// The profile is built on the store, so the store must be declared before it. The modal runner is
// global and is reset here so that one test's script cannot answer a dialog in the next.
class LightPagesTest : public ::testing::Test {
 protected:
  LightPagesTest() : profile(store, "test") { platform::SetAppProfile(&profile); }
  ~LightPagesTest() override {
    platform::SetAppProfile(nullptr);
    ui::SetModalRunner(nullptr);
  }
  platform::SettingsStore store;
  platform::Profile profile;
  FakeLightOwner owner;
};

TEST_F(LightPagesTest, ShowingALightStoresNothingBack) {
  LightRecord& l = owner.lights[4];
  l.Diffuse = {2, 10, 20, 30};
  l.Specular = {2, 200, 100, 50};
  // One third cannot survive a trip through the field's 8 decimals, so the comparison of bytes
  // below would catch a page that stores back what it shows.
  l.Kc = 1.0 / 3.0;
  l.Kl = 0.123456789123;
  l.ShadowCoefficient = 0.3;
  const LightRecord before = l;
  CLightPage1 p1(owner);
  CLightPage2 p2(owner);
  p1.Open();
  p2.Open();
  p1.ShowNumber(4);
  p2.ShowNumber(4);
  EXPECT_EQ(owner.current, 4);
  EXPECT_EQ(p1.Text(kLightRed), "10");
  EXPECT_EQ(p1.Control(kLightGreenSlider).position, 20);
  EXPECT_EQ(p2.Text(kAttKcEdit), "0.33333333");
  EXPECT_EQ(p2.Text(kConeA), "45");
  EXPECT_EQ(std::memcmp(&before, &l, sizeof l), 0) << "the specular colour and kc kept";

  // The user's typing stores: one colour sets both; held to 0..255.
  p1.UserSetText(kLightRed, "300");
  EXPECT_EQ(l.Diffuse.R, 255) << "held, not wrapped to 44";
  EXPECT_EQ(l.Specular.R, 255);
  EXPECT_EQ(p1.Control(kLightRedSlider).position, 255);
  p1.UserSetText(kLightGreen, "-7");
  EXPECT_EQ(l.Diffuse.G, 0);
  EXPECT_EQ(ui::GreenOf(p1.swatch), 0);
  p1.UserSetPosition(kLightBlueSlider, 77);
  EXPECT_EQ(p1.Text(kLightBlue), "77");
  EXPECT_EQ(l.Specular.B, 77);
}

TEST_F(LightPagesTest, NamesKindsShadowAndTheNumberField) {
  profile.WriteInt("General", "bEditCheck", 1);
  CLightPage1 p1(owner);
  p1.Open();
  p1.ShowNumber(2);
  // 40 bytes of double-byte characters: cut at 30, never inside one.
  const std::string name = "ああああああああああああああああああああ";
  p1.UserSetText(kLightName, name);
  // Each character takes 2 bytes in the record's code page, so 30 bytes hold 15 of the 20 typed.
  EXPECT_EQ(std::strlen(owner.lights[2].Name), 30u);
  EXPECT_EQ(platform::Cp932ToUtf8(owner.lights[2].Name), "あああああああああああああああ");
  EXPECT_EQ(owner.labels, 1);

  p1.UserSelect(kLightKind, 3);
  EXPECT_EQ(owner.lights[2].Kind, 4);
  EXPECT_EQ(owner.icons, 1);

  owner.lights[2].CastsShadow = 0;
  owner.lights[3].CastsShadow = 0;
  // Both the light being left and the one being shown have the box cleared, with bEditCheck on.
  // Filling the shadow field on a switch must not pass for typing.
  p1.ShowNumber(3);
  EXPECT_EQ(owner.lights[3].CastsShadow, 0) << "switching lights ticks nothing";
  p1.UserSetText(kLightShadowFactor, "0.5");
  EXPECT_EQ(owner.lights[3].ShadowCoefficient, 0.5);
  EXPECT_EQ(owner.lights[3].CastsShadow, 1) << "bEditCheck ticks the box";
  EXPECT_TRUE(p1.Checked(kLightShadow));

  // 0 and 201 are not lights: ignored.
  p1.UserSetText(kLightNumber, "0");
  EXPECT_EQ(owner.current, 3);
  p1.UserSetText(kLightNumber, "201");
  EXPECT_EQ(owner.current, 3);
  p1.UserSetText(kLightNumber, "7");
  EXPECT_EQ(owner.current, 7);
  EXPECT_GE(owner.scrolls, 1);

  // Without an edited light the page's controls move, nothing is stored.
  owner.current = 250;
  const LightRecord before = owner.lights[7];
  p1.UserSetText(kLightRed, "12");
  p1.UserSetText(kLightIntensity, "3");
  EXPECT_EQ(std::memcmp(&before, &owner.lights[7], sizeof before), 0);
  EXPECT_EQ(p1.Control(kLightRedSlider).position, 12);
}

TEST_F(LightPagesTest, ConesAttenuationAndPicks) {
  CLightPage2 p2(owner);
  p2.Open();
  p2.ShowNumber(5);
  p2.UserSetText(kConeB, "60");
  p2.UserSetText(kConeA, "70");
  EXPECT_EQ(owner.lights[5].ConeA, 70) << "(a) may lie above (b)";
  // Text with no number in it is stored as 0.
  p2.UserSetText(kAttKlEdit, "abc");
  EXPECT_EQ(owner.lights[5].Kl, 0);

  // "参照(&A)": Cancel leaves the coefficients, OK writes 8 decimals.
  owner.lights[5].Kq = 0.25;
  // The runner stands in for the modal loop: it opens the dialog, types, presses button 2 and
  // returns that as the result.
  ui::SetModalRunner([](ui::DialogModel& d) {
    d.Open();
    d.UserSetText(kAttKq, "0.5");
    d.PressButton(2);
    return 2;
  });
  p2.PressButton(kAttDialogButton);
  EXPECT_EQ(owner.lights[5].Kq, 0.25);
  ui::SetModalRunner([](ui::DialogModel& d) {
    d.Open();
    d.UserSetText(kAttKq, "0.123456789");
    d.PressButton(1);
    return 1;
  });
  p2.PressButton(kAttDialogButton);
  EXPECT_EQ(p2.Text(kAttKqEdit), "0.12345679");
  // The record holds the rounded value from the edit field, not the 0.123456789 typed in the
  // dialog.
  EXPECT_DOUBLE_EQ(owner.lights[5].Kq, 0.12345679);

  p2.PressButton(kConeBPick);
  p2.PressButton(kConeAPick);
  // The owner is told 1 for the (b) angle and 0 for (a), in the order pressed.
  EXPECT_EQ(owner.picks, (std::vector<int>{1, 0}));
}

TEST_F(LightPagesTest, TheLibraryVariantHasNoNumber) {
  owner.numbered = false;
  CLightPage1 p1(owner);
  p1.Open();
  EXPECT_FALSE(p1.Visible(kLightNumber));
  EXPECT_EQ(p1.Spin(kLightIntensity).value_type, ui::kSpinInteger);
  p1.Refresh();
  // The spin steps in whole numbers, but a typed fraction is still stored as it is.
  p1.UserSetText(kLightIntensity, "2.5");
  EXPECT_EQ(owner.lights[0].Intensity, 2.5);
  p1.WriteSteps();
  EXPECT_EQ(profile.GetInt("Light", "incIntense", 0), 1);
}

}  // namespace
}  // namespace render::lights
