/*
 * Steps through five pages that edit one MaterialWizardData while a preview follows the input.
 * Enter loads a page's fields from the data and Leave stores them; Next, Back, Finish and
 * PickLength all go through Leave. On the colour, gloss and mirror pages the texts hold the
 * values: a slider move is turned into a text, and the text setter places the slider and updates
 * the preview. The run lasts while result_ is kRunning.
 */
#include "render/materials/material_wizard.h"

#include <algorithm>
#include <cstring>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/materials/material_pages.h"
#include "render/preview/edit_number.h"

namespace render::materials {
namespace {

using preview::EditNumber;

constexpr const char* kSection = "MaterialWizard";
constexpr const char* kChannelKeys[3] = {"incDiffuseRed", "incDiffuseGreen", "incDiffuseBlue"};
constexpr const char* kSizeKeys[2] = {"incTexWidth", "incTexHeight"};

// Clamps to the int range before narrowing, so where long has 64 bits 3000000000 becomes
// 2147483647 instead of wrapping.
int Integer(std::string_view text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), -0x7FFFFFFFL - 1, 0x7FFFFFFFL));
}
// Hundredths for a slider, truncated.
int Percent(double value) { return static_cast<int>(std::clamp(value * 100, -1e9, 1e9)); }
// Truncates, then keeps the low byte: 127.5 gives 127 and 382.5 gives 126. The clamp keeps huge
// values within what long long can hold.
std::uint8_t LowByte(double value) { return static_cast<std::uint8_t>(static_cast<long long>(std::clamp(value, -1e15, 1e15)) & 0xFF); }
// Returns a pointer so that the same helper reads and writes a channel. Every index other than 0
// and 1 means blue, so callers keep to 0 to 2.
std::uint8_t* Channel(ColorBlock& c, int channel) { return channel == 0 ? &c.R : channel == 1 ? &c.G : &c.B; }

}  // namespace

// Both pointers are kept and may be null, so the objects behind them must outlive the wizard.
// Starting on a later page lets a run resume where a measurement interrupted it.
MaterialWizard::MaterialWizard(MaterialWizardData* data, preview::ImagePreview* preview, Page first)
    : data_(data), preview_(preview) {
  Enter(first);
}

bool MaterialWizard::Next() {
  if (!CanNext()) return false;
  // Leave must come before Enter, since it stores by page_, which Enter overwrites. Passing true
  // also saves the page's step settings.
  Leave(true);
  Enter(static_cast<Page>(page_ + 1));
  return true;
}

bool MaterialWizard::Back() {
  if (!CanBack()) return false;
  Leave(true);
  Enter(static_cast<Page>(page_ - 1));
  return true;
}

bool MaterialWizard::Finish() {
  if (!CanFinish()) return false;
  Leave(false);
  result_ = kFinished;
  return true;
}

void MaterialWizard::Cancel() {
  // A result already set by Finish or PickLength is not overwritten. Cancel does not undo
  // anything: values stored when earlier pages were left remain in the data.
  if (result_ == kRunning) result_ = kCancelled;
}

void MaterialWizard::PickLength(bool height) {
  if (page_ != kTexturePage || result_ != kRunning) return;
  // CMaterial::OnInputDone reads this code to choose between textureWidth and textureHeight, and a
  // nonzero code is also what marks the measurement as the wizard's.
  if (data_) data_->restartCode = height ? kPickTextureHeight : kPickTextureWidth;
  // The values of the page are kept; the wizard ends without Finish.
  Leave(false);
  result_ = height ? kPickHeight : kPickWidth;
}

void MaterialWizard::Enter(Page page) {
  page_ = page;
  platform::Profile& profile = platform::AppProfile();
  switch (page) {
    case kNamePage:
      if (data_) name = data_->name;
      return;
    case kColorPage:
      // The steps are user settings rather than material values, so they are loaded even without
      // data; a missing entry gives 1.
      for (int c = 0; c < 3; ++c) channel_step[c] = profile.GetInt(kSection, kChannelKeys[c], 1);
      if (!data_) return;
      ambient_text = geometry::FormatDoubleString(data_->ambient, -2);
      ambient_slider = Percent(data_->ambient);
      // The ambient text has to be in place already, because SetChannelText recalculates the
      // swatch and the preview from it. Both are complete after the third channel.
      for (int c = 0; c < 3; ++c) SetChannelText(c, platform::FormatC("%d", *Channel(data_->diffuseColor, c)));
      return;
    case kGlossPage:
      if (data_) SetGlossText(geometry::FormatDoubleString(data_->gloss, -3));
      return;
    case kMirrorPage:
      if (!data_) return;
      SetReflectanceText(geometry::FormatDoubleString(data_->reflectance, -2));
      SetTransmittanceText(geometry::FormatDoubleString(data_->transmittance, -2));
      return;
    case kTexturePage:
      for (int s = 0; s < 2; ++s) size_step[s] = profile.GetInt(kSection, kSizeKeys[s], 1);
      if (!data_) return;
      // Keeps the three bits that SetFlag can change; Leave stores the result, so other bits do
      // not survive a visit to this page.
      flags = data_->textureFlags & 0x07;
      width_text = geometry::FormatDoubleString(data_->textureWidth, -3);
      height_text = geometry::FormatDoubleString(data_->textureHeight, -3);
      // Comes last because it sends the path, both sizes and the flags to the preview together.
      SetPathText(data_->texturePath);
      return;
  }
}

void MaterialWizard::Leave(bool write_steps) {
  platform::Profile& profile = platform::AppProfile();
  switch (page_) {
    case kNamePage:
      if (data_) data_->name = name;
      return;
    case kColorPage:
      if (data_) {
        // Only the low byte of a channel is stored: 300 becomes 44, although the slider stops at
        // 255.
        for (int c = 0; c < 3; ++c)
          *Channel(data_->diffuseColor, c) = static_cast<std::uint8_t>(Integer(channel_text[c]) & 0xFF);
        data_->ambient = EditNumber(ambient_text);
      }
      if (write_steps)
        for (int c = 0; c < 3; ++c) profile.WriteInt(kSection, kChannelKeys[c], channel_step[c]);
      return;
    case kGlossPage:
      if (data_) data_->gloss = EditNumber(gloss_text);
      return;
    case kMirrorPage:
      if (data_) {
        data_->reflectance = EditNumber(reflectance_text);
        data_->transmittance = EditNumber(transmittance_text);
      }
      return;
    case kTexturePage:
      if (data_) {
        data_->texturePath = path_text;
        data_->textureWidth = EditNumber(width_text);
        data_->textureHeight = EditNumber(height_text);
        data_->textureFlags = flags;
      }
      // The size steps are kept only when the page is left with Back.
      if (write_steps)
        for (int s = 0; s < 2; ++s) profile.WriteInt(kSection, kSizeKeys[s], size_step[s]);
      return;
  }
}

void MaterialWizard::Repaint() const {
  if (repaint_preview) repaint_preview();
}

// ---- Page 2 ----

void MaterialWizard::SetChannelText(int channel, std::string_view text) {
  if (channel < 0 || channel > 2) return;
  channel_text[channel] = std::string(text);
  // Only the slider is limited; the text stays as typed. The ambient text is then set again
  // unchanged, because the swatch and the preview colour depend on both.
  slider[channel] = std::clamp(Integer(text), 0, 255);
  SetAmbientText(ambient_text);
}

void MaterialWizard::MoveSlider(int channel, int position) {
  if (channel < 0 || channel > 2) return;
  const std::string text = platform::FormatC("%d", std::clamp(position, 0, 255));
  // A slider that merely follows its text yields the same text again, and stopping here keeps the
  // two from calling each other endlessly.
  if (text != channel_text[channel]) SetChannelText(channel, text);
}

void MaterialWizard::SetAmbientText(std::string_view text) {
  ambient_text = std::string(text);
  const double a = EditNumber(text);
  ambient_slider = std::clamp(Percent(a), 0, 100);
  ColorBlock colour{};
  // The swatch shows each channel times the ambient factor, so 200 at 0.5 gives 100. It is
  // calculated even when there is no preview.
  for (int c = 0; c < 3; ++c) {
    const int value = Integer(channel_text[c]);
    *Channel(ambient_swatch, c) = LowByte(value * a);
    *Channel(colour, c) = static_cast<std::uint8_t>(value & 0xFF);
  }
  if (!preview_) return;
  preview_->mode = preview::kPreviewBall;
  preview_->material.Diffuse.R = colour.R;
  preview_->material.Diffuse.G = colour.G;
  preview_->material.Diffuse.B = colour.B;
  preview_->material.Ambient = a;
  Repaint();
}

void MaterialWizard::MoveAmbientSlider(int position) {
  const double value = std::clamp(position, 0, 100) * 0.01;
  // Compared as numbers, so position 50 leaves a text of 0.50 as it is.
  if (EditNumber(ambient_text) != value) SetAmbientText(geometry::FormatDoubleString(value, -2));
}

void MaterialWizard::ChooseColor() {
  if (!data_ || !choose_color) return;
  const ColorBlock& c = data_->diffuseColor;
  const std::optional<ui::Rgb> chosen = choose_color(ui::MakeRgb(c.R, c.G, c.B));
  if (!chosen) return;
  // A chosen colour goes into the data at once, whereas typed channels wait for Leave. The texts
  // are then refilled from it, which also moves the sliders and updates the preview.
  data_->diffuseColor.R = static_cast<std::uint8_t>(ui::RedOf(*chosen));
  data_->diffuseColor.G = static_cast<std::uint8_t>(ui::GreenOf(*chosen));
  data_->diffuseColor.B = static_cast<std::uint8_t>(ui::BlueOf(*chosen));
  for (int ch = 0; ch < 3; ++ch) SetChannelText(ch, platform::FormatC("%d", *Channel(data_->diffuseColor, ch)));
}

// ---- Page 3 ----

void MaterialWizard::SetGlossText(std::string_view text) {
  gloss_text = std::string(text);
  const double value = EditNumber(text);
  gloss_slider = std::clamp(Percent(value), 0, 100);
  if (!preview_) return;
  preview_->mode = preview::kPreviewBall;
  // Gloss becomes a grey highlight: 0.5 puts 127 into all three channels. The exponent is fixed,
  // so gloss changes the strength of the highlight and not its size.
  const std::uint8_t specular = LowByte(value * 255);
  preview_->material.Specular.R = preview_->material.Specular.G = preview_->material.Specular.B = specular;
  preview_->material.SpecularExponent = 200.0;
  Repaint();
}

void MaterialWizard::MoveGlossSlider(int position) {
  const double value = std::clamp(position, 0, 100) * 0.01;
  if (EditNumber(gloss_text) != value) SetGlossText(geometry::FormatDoubleString(value, -3));
}

// ---- Page 4 ----

void MaterialWizard::SetReflectanceText(std::string_view text) {
  reflectance_text = std::string(text);
  // The slider is held to 0 to 100 while the preview takes the number as typed: 1.5 puts the
  // slider at 100 and the reflectivity at 1.5.
  reflectance_slider = std::clamp(Percent(EditNumber(text)), 0, 100);
  if (!preview_) return;
  preview_->mode = preview::kPreviewBall;
  preview_->material.Reflectivity = EditNumber(text);
  Repaint();
}

void MaterialWizard::SetTransmittanceText(std::string_view text) {
  transmittance_text = std::string(text);
  transmittance_slider = std::clamp(Percent(EditNumber(text)), 0, 100);
  if (!preview_) return;
  preview_->mode = preview::kPreviewBall;
  preview_->material.Transparency = EditNumber(text);
  Repaint();
}

void MaterialWizard::MoveMirrorSlider(bool transmittance, int position) {
  const double value = std::clamp(position, 0, 100) * 0.01;
  const std::string text = geometry::FormatDoubleString(value, -3);
  if (transmittance) {
    if (EditNumber(transmittance_text) != value) SetTransmittanceText(text);
  } else if (EditNumber(reflectance_text) != value) {
    SetReflectanceText(text);
  }
}

// ---- Page 5 ----

void MaterialWizard::SetPathText(std::string_view text) {
  path_text = std::string(text);
  // Setting the width to its present text is the way to refresh the preview, since SetSizeText
  // copies the whole texture block. SetFlag does the same.
  SetSizeText(false, width_text);
}

void MaterialWizard::SetSizeText(bool height, std::string_view text) {
  (height ? height_text : width_text) = std::string(text);
  if (!preview_) return;
  MaterialRecord& m = preview_->material;
  preview_->mode = preview::kPreviewTexture;
  const std::string cp932 = platform::Utf8ToCp932(path_text);
  // One byte is held back so that the cleared array always ends in a zero. Clearing it first also
  // removes the tail of a longer earlier path.
  const std::string_view cut = platform::TruncateCp932(cp932, sizeof m.Texture.Path - 1);
  std::memset(m.Texture.Path, 0, sizeof m.Texture.Path);
  std::memcpy(m.Texture.Path, cut.data(), cut.size());
  m.Texture.On = path_text.empty() ? 0 : 1;
  m.Texture.TileWidth = EditNumber(width_text);
  m.Texture.TileHeight = EditNumber(height_text);
  m.Texture.MapFlags = flags;
  Repaint();
}

void MaterialWizard::SetFlag(int bit, bool on) {
  // Accepts exactly one known bit per call; 0x03 or 0x08 changes nothing. Clearing 0x04 from 0x05
  // leaves 0x01.
  if (bit != 0x01 && bit != 0x02 && bit != 0x04) return;
  flags = on ? (flags | bit) : (flags & ~bit);
  SetSizeText(false, width_text);
}

void MaterialWizard::ChoosePicture() {
  if (!choose_picture) return;
  platform::Profile& profile = platform::AppProfile();
  const std::string initial = profile.GetString("Material", "Path") + std::string(platform::MessageText(48455));
  const std::optional<std::filesystem::path> chosen = choose_picture(initial);
  if (!chosen) return;
  if (data_) data_->texturePath = chosen->string();
  SetPathText(chosen->string());
  // A picture_size callback takes precedence over reading the file.
  const std::optional<std::pair<int, int>> size =
      picture_size ? picture_size(chosen->string()) : PictureFileSize(chosen->string());
  // An unknown size counts as 0 by 0. A field is empty when its value is below a thousandth, so
  // 0.0004 is replaced and 0.5 stays.
  const auto [w, h] = size.value_or(std::pair<int, int>{0, 0});
  // Only an empty size takes the picture's pixels.
  if (static_cast<long long>(EditNumber(width_text) * 1000) == 0) SetSizeText(false, platform::FormatC("%d", w));
  if (static_cast<long long>(EditNumber(height_text) * 1000) == 0) SetSizeText(true, platform::FormatC("%d", h));
  std::string folder = chosen->parent_path().string();
  // The separator is stored with the folder because the next call appends text directly to it.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  profile.WriteString("Material", "Path", folder);
}

}  // namespace render::materials
