/*
 * Drives the colour, transparency and picture pages of a material dialog through simulated typing,
 * ticking and button presses, with no real window or drawing behind them. A fake owner holds the
 * material records, and the pages reach the current record through it. The tests therefore check
 * two ends of each edit: the text and slider positions on the page, and the field in the owner's
 * table. Calls back to the owner are counted or collected so that a test can read them afterwards.
 * A page is opened first and then given a material number; edits follow.
 */
#include "render/materials/material_pages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "render/materials/material_color_dialog.h"
#include "ui/command_dialog.h"

namespace render::materials {
namespace {

// The property dialog's side: a table of materials 0-200 by number. The
// library owner (one record, no number) is the same with `numbered` off.
class FakeMaterialOwner : public MaterialPageOwner {
 public:
  // Slot 0 gets its own initialiser because the base material differs from the numbered ones; the
  // rest share the ordinary defaults.
  FakeMaterialOwner() {
    InitBaseMaterial(&table[0]);
    for (int i = 1; i < kMaterialTableSlots; ++i) InitMaterial(&table[i]);
  }
  // Returns null for a number outside 0 to 200, so an unknown number has no record to edit. The
  // unnumbered library record takes no account of `current`.
  MaterialRecord* EditedMaterial() override {
    if (!numbered) return &library;
    return current >= 0 && current <= 200 ? &table[current] : nullptr;
  }
  bool Numbered() const override { return numbered; }
  int CurrentNumber() const override { return current; }
  void SetCurrentNumber(int n) override { current = n; }
  void UpdatePreview(bool) override { ++previews; }
  void RequestPick(int index) override { picks.push_back(index); }
  const char* SettingsSection() const override { return numbered ? "MaterialProperty" : "MaterialLibrary"; }
  void MaterialLabelChanged() override { ++labels; }
  void MaterialIconStale() override { ++stale_icons; }
  void ShowCurrentInList() override { ++shown_in_list; }
  void EnablePreview(bool on) override { preview_enabled = on; }

  MaterialRecord table[kMaterialTableSlots]{};
  MaterialRecord library{};
  bool numbered = true;
  int current = 1;
  int previews = 0, labels = 0, stale_icons = 0, shown_in_list = 0;
  bool preview_enabled = true;
  std::vector<int> picks;
};

// Registers a profile for the whole process, so the destructor has to unregister it before `store`
// and `profile` are destroyed. It also drops the modal runner, which would otherwise carry over
// into the next test. `store` is declared ahead of `profile` because the profile is built on it.
class MaterialPagesTest : public ::testing::Test {
 protected:
  MaterialPagesTest() : profile(store, "test") { platform::SetAppProfile(&profile); }
  ~MaterialPagesTest() override {
    platform::SetAppProfile(nullptr);
    ui::SetModalRunner(nullptr);
  }
  platform::SettingsStore store;
  platform::Profile profile;
  FakeMaterialOwner owner;
};

TEST_F(MaterialPagesTest, TheBaseMaterialEnablesOnlyItsOwnControls) {
  CMaterialColorPage color(owner);
  CMaterialTransparencyPage transparency(owner);
  CMaterialPicturePage texture(PictureKind::kTexture, owner);
  color.Open();
  transparency.Open();
  texture.Open();
  // Starts from another number so that the later check for 0 proves that showing a material moves
  // the owner's number.
  owner.current = 5;
  color.ShowNumber(0);
  transparency.ShowNumber(0);
  texture.ShowNumber(0);
  EXPECT_EQ(owner.current, 0);
  EXPECT_TRUE(color.Enabled(kAmbient));
  EXPECT_TRUE(color.Enabled(kAmbientSlider));
  EXPECT_FALSE(color.Enabled(kMatName));
  EXPECT_FALSE(color.Enabled(kDiffuseRed));
  EXPECT_FALSE(color.Enabled(kNoShading));
  EXPECT_FALSE(owner.preview_enabled);
  EXPECT_TRUE(transparency.Enabled(kMatCastsShadow));
  EXPECT_FALSE(transparency.Enabled(kTransmittance));
  EXPECT_FALSE(texture.Enabled(kPicturePath));
  // The number field stays usable on a page whose other controls are off, so the user can still
  // move on to another material.
  EXPECT_TRUE(texture.Enabled(kMaterialNumber));
  transparency.UserSetChecked(kMatCastsShadow, false);
  EXPECT_EQ(owner.table[0].CastsShadow, 0);

  // Numbers outside 0..200 are ignored; an emptied field is material 0.
  color.UserSetText(kMaterialNumber, "12");
  EXPECT_EQ(owner.current, 12);
  EXPECT_TRUE(color.Enabled(kMatName));
  color.UserSetText(kMaterialNumber, "201");
  color.UserSetText(kMaterialNumber, "-1");
  EXPECT_EQ(owner.current, 12);
  color.UserSetText(kMaterialNumber, "");
  EXPECT_EQ(owner.current, 0);
}

TEST_F(MaterialPagesTest, ColourPageSlidersSwatchesAndClamping) {
  CMaterialColorPage color(owner);
  color.Open();
  MaterialRecord& m = owner.table[3];
  // 0.29 has no exact binary form: times 100 it is slightly under 29, so plain truncation gives
  // 28. The typed path adds 0.1 first, reaching about 29.1, and truncates to 29.
  m.Ambient = 0.29;
  m.Specular = {2, 9, 8, 7};
  const MaterialRecord before = m;
  color.ShowNumber(3);
  EXPECT_EQ(std::memcmp(&before, &m, sizeof m), 0) << "showing stores nothing";
  EXPECT_EQ(color.Text(kAmbient), "0.29");
  EXPECT_EQ(color.Control(kAmbientSlider).position, 28) << "loaded: trunc(28.99...)";
  // The field already reads 0.29, so 0.3 goes in first to make the second entry a real change.
  color.UserSetText(kAmbient, "0.3");
  color.UserSetText(kAmbient, "0.29");
  EXPECT_EQ(color.Control(kAmbientSlider).position, 29) << "typed: trunc(x * 100 + 0.1)";
  color.UserSetPosition(kAmbientSlider, 35);
  EXPECT_EQ(color.Text(kAmbient), "0.35");
  EXPECT_DOUBLE_EQ(m.Ambient, 0.35);

  // The swatch shows the diffuse colour scaled by ambient: 128 * 0.5 = 64.
  color.UserSetText(kAmbient, "0.5");
  color.UserSetText(kDiffuseRed, "128");
  EXPECT_EQ(ui::RedOf(color.ambient_swatch), 64);
  EXPECT_GE(owner.stale_icons, 1);
  color.UserSetText(kDiffuseGreen, "300");
  EXPECT_EQ(m.Diffuse.G, 255) << "held, not wrapped to 44";

  // The material colour dialog's unclamped results are held to 0..255.
  ui::SetModalRunner([](ui::DialogModel& d) {
    // The cast to a reference throws if the button opens some other dialog, so the test cannot
    // pass by accident. Returning 1 makes the page accept the colours.
    auto& dialog = dynamic_cast<CMaterialColorDlg&>(d);
    dialog.diffuse = {300, -4, 10};
    dialog.specular = {1, 2, 3};
    return 1;
  });
  color.PressButton(kMatColorDialog);
  EXPECT_EQ(m.Diffuse.R, 255);
  EXPECT_EQ(m.Diffuse.G, 0);
  EXPECT_EQ(m.Specular.B, 3);

  color.UserSetText(kMatName, "いろはにほへとちりぬるをわかよたれそつね");
  EXPECT_EQ(std::strlen(m.Name), 30u) << "cut on a character boundary";
  // The colour and ambient edits above raised no label change; the name edit alone accounts for
  // the one.
  EXPECT_EQ(owner.labels, 1);
}

TEST_F(MaterialPagesTest, TransparencySliders) {
  CMaterialTransparencyPage page(owner);
  page.Open();
  page.ShowNumber(4);
  page.UserSetText(kTransmittance, "0.29");
  EXPECT_EQ(page.Control(kTransmittanceSlider).position, 29);
  // The record keeps the typed 1.5 while the slider stops at its end, 100. The copy button below
  // passes on the stored value, not the slider's, so transparency becomes 1.5 too.
  page.UserSetText(kReflectance, "1.5");
  EXPECT_EQ(owner.table[4].Reflectivity, 1.5);
  EXPECT_EQ(page.Control(kReflectanceSlider).position, 100);
  page.PressButton(kTransmittanceCopy);
  EXPECT_EQ(owner.table[4].Transparency, 1.5);
}

TEST_F(MaterialPagesTest, PicturePagesBrowseTickAndMeasure) {
  profile.WriteInt("General", "bEditCheck", 1);
  CMaterialPicturePage texture(PictureKind::kTexture, owner);
  CMaterialPicturePage alpha(PictureKind::kAlpha, owner);
  // Collects the start string that each browse receives, in order: the texture page's first, then
  // the alpha page's.
  std::vector<std::string> starts;
  for (CMaterialPicturePage* p : {&texture, &alpha}) {
    p->services.choose_picture = [&starts](const std::string& start) -> std::optional<std::string> {
      starts.push_back(start);
      return "/pics/wood.jpg";
    };
    p->services.picture_size = [](const std::string&) -> std::optional<std::pair<int, int>> {
      return std::pair{640, 480};
    };
    p->Open();
  }
  MaterialRecord& m = owner.table[6];
  // A zero width is filled from the picture's 640 pixels, while the height of 25 counts as already
  // given and survives the browse.
  m.Texture.TileWidth = 0;
  m.Texture.TileHeight = 25;
  m.Texture.On = 0;
  texture.ShowNumber(6);
  EXPECT_EQ(m.Texture.On, 0) << "no tick while filling";
  texture.PressButton(kPictureBrowse);
  EXPECT_EQ(FieldText(m.Texture.Path), "/pics/wood.jpg");
  EXPECT_EQ(m.Texture.TileWidth, 640);
  EXPECT_EQ(m.Texture.TileHeight, 25);
  EXPECT_EQ(m.Texture.On, 1);
  // The alpha page starts where the texture page's browse ended.
  alpha.ShowNumber(6);
  alpha.PressButton(kPictureBrowse);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[1], "/pics/*.bmp;*.jpg;*.jpeg");

  // Ticking a flip ticks the enable box with bEditCheck on, not with it off.
  m.Alpha.On = 0;
  // The record was changed behind the page's back, so the page is shown again to load the cleared
  // enable box before the flip is ticked.
  alpha.ShowNumber(6);
  alpha.UserSetChecked(kPictureFlipH, true);
  EXPECT_EQ(m.Alpha.MapFlags & 0x02, 0x02);
  EXPECT_EQ(m.Alpha.On, 1);
  profile.WriteInt("General", "bEditCheck", 0);
  m.Alpha.On = 0;
  alpha.ShowNumber(6);
  alpha.UserSetChecked(kPictureRotate, true);
  EXPECT_EQ(m.Alpha.On, 0);
  EXPECT_FALSE(alpha.Checked(kPictureOn));

  // The sphere mapping edits its own pair.
  m.Texture.MapFlags = 0x80;
  texture.ShowNumber(6);
  // With the sphere bit set, the width field shows the repeat count, which is 1 by default,
  // instead of the tile width of 640. Typing 12.5 then leaves the tile width alone.
  EXPECT_EQ(texture.Text(kPictureWidth), "1");
  texture.UserSetText(kPictureWidth, "12.5");
  EXPECT_EQ(m.Texture.RepeatsAcross, 12.5);
  EXPECT_EQ(m.Texture.TileWidth, 640);

  // A path longer than the field is cut on a character boundary.
  texture.UserSetText(kPicturePath, "/" + std::string(140, 'x') + std::string(70, 'x') + "あああああああああああああああああああああああああ");
  EXPECT_LE(std::strlen(m.Texture.Path), 263u);
  // The single-byte part is 1 + 140 + 70 = 211 bytes, an odd number, and each kana adds two bytes
  // in CP932. A whole number of kana keeps the length odd; an even length would mean that one was
  // split.
  EXPECT_EQ(std::strlen(m.Texture.Path) % 2, 1u) << "no half character";
  EXPECT_EQ(platform::Utf8ToCp932(texture.Text(kPicturePath)), FieldText(m.Texture.Path));

  texture.PressButton(kPictureHeightPick);
  alpha.PressButton(kPictureWidthPick);
  // Texture height is index 1 and alpha width index 2. The index names the field on the page, and
  // the record's mapping decides which member it reaches: index 1 resolves to the repeat count
  // here because the sphere bit is still set.
  EXPECT_EQ(owner.picks, (std::vector<int>{1, 2}));
  EXPECT_EQ(PickedField(m, 1), &m.Texture.RepeatsDown) << "sphere: the sphere pair";
  EXPECT_EQ(FieldText(m.Reflection.Path), "") << "no page touches the reflection map";
}

}  // namespace
}  // namespace render::materials
