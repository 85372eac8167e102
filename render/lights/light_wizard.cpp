/*
 * Keeps the wizard's page state and moves values between the pages, the caller's data and the
 * preview. Enter loads a page's fields from the data, the setters keep text, swatch, slider and
 * preview in step, and Leave parses the text back into the data; Next and Back are a Leave
 * followed by an Enter. Data and preview may each be null: the pages can still be turned, but
 * nothing is stored or shown there.
 */
#include "render/lights/light_wizard.h"

#include <algorithm>

#include "geometry/format_double.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/preview/edit_number.h"

namespace render::lights {
namespace {

constexpr const char* kSection = "LightWizard";
constexpr const char* kChannelKeys[3] = {"incDiffuseRed", "incDiffuseGreen", "incDiffuseBlue"};
constexpr const char* kAngleKeys[2] = {"incA", "incB"};

// Clamps to the range of a 32-bit int before narrowing, so that a huge number stops at the limit
// instead of wrapping.
int Integer(std::string_view text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), -0x7FFFFFFFL - 1, 0x7FFFFFFFL));
}

// Any index other than 0 and 1 selects blue, so callers must keep to 0 to 2.
std::uint8_t* Channel(ColorBlock& c, int channel) { return channel == 0 ? &c.R : channel == 1 ? &c.G : &c.B; }

}  // namespace

// Matches single kinds only: a value with two bits set, such as 3, has no picture and gives 0.
int KindPicture(int kind) {
  switch (kind) {
    case 1: return kParallelPicture;
    case 2: return kPointPicture;
    case 4: return kSpotPicture;
    default: return 0;
  }
}

int PictureKind(int picture) {
  switch (picture) {
    case kParallelPicture: return 1;
    case kPointPicture: return 2;
    case kSpotPicture: return 4;
    default: return 0;
  }
}

// The default kind has to be set before the preview reads it: a kind of 0 becomes picture 471, and
// the preview light gets kind 1.
LightWizard::LightWizard(LightWizardData* data, LightPreview* preview) : data_(data), preview_(preview) {
  // A light without a kind starts as a parallel light.
  if (data_ && data_->kind == 0) data_->kind = kParallelPicture;
  if (preview_) preview_->light.Kind = PictureKind(kind());
  Enter(kNamePage);
}

// The colour page leads on only for a spot light; for other kinds CanFinish offers the end there
// instead.
bool LightWizard::CanNext() const {
  return page_ == kNamePage || page_ == kKindPage || (page_ == kColorPage && kind() == kSpotPicture);
}

bool LightWizard::CanFinish() const {
  return page_ == kConePage || (page_ == kColorPage && kind() != kSpotPicture);
}

bool LightWizard::Next() {
  if (!CanNext() || finished_) return false;
  // Leave works on page_, so it must run before Enter changes it. The step to the next page relies
  // on the order of the Page values.
  Leave(true);
  Enter(static_cast<Page>(page_ + 1));
  return true;
}

bool LightWizard::Back() {
  if (!CanBack() || finished_) return false;
  Leave(true);
  Enter(static_cast<Page>(page_ - 1));
  return true;
}

bool LightWizard::Finish() {
  if (!CanFinish() || finished_) return false;
  Leave(false);
  finished_ = true;
  return true;
}

void LightWizard::Enter(Page page) {
  // Set before the fields are filled, because the setters below call UpdatePreview, which chooses
  // what to copy by page_.
  page_ = page;
  platform::Profile& profile = platform::AppProfile();
  switch (page) {
    case kNamePage:
      if (data_) name = data_->name;
      return;
    case kKindPage:
      return;
    case kColorPage:
      // The spin steps come from the profile and not from the data, so they are loaded even when
      // there is no data.
      for (int c = 0; c < 3; ++c) channel_step[c] = profile.GetInt(kSection, kChannelKeys[c], 1);
      if (!data_) return;
      for (int c = 0; c < 3; ++c) SetChannelText(c, platform::FormatC("%d", *Channel(data_->diffuseColor, c)));
      SetCastShadow(data_->castShadow != 0);
      return;
    case kConePage:
      for (int a = 0; a < 2; ++a) angle_step[a] = profile.GetInt(kSection, kAngleKeys[a], 1);
      if (!data_) return;
      SetAngleText(0, geometry::FormatDoubleString(data_->coneAngleA, -3));
      SetAngleText(1, geometry::FormatDoubleString(data_->coneAngleB, -3));
      return;
  }
}

void LightWizard::Leave(bool write_steps) {
  platform::Profile& profile = platform::AppProfile();
  switch (page_) {
    case kNamePage:
      if (data_) data_->name = name;
      return;
    case kKindPage:
      return;
    case kColorPage:
      // The text is what gets stored, not the slider: a typed 300 is saved as 44, its low eight
      // bits.
      if (data_) {
        for (int c = 0; c < 3; ++c)
          *Channel(data_->diffuseColor, c) = static_cast<std::uint8_t>(Integer(channel_text[c]) & 0xFF);
        data_->castShadow = cast_shadow ? 1 : 0;
      }
      if (write_steps)
        for (int c = 0; c < 3; ++c) profile.WriteInt(kSection, kChannelKeys[c], channel_step[c]);
      return;
    case kConePage:
      if (data_) {
        data_->coneAngleA = preview::EditNumber(angle_text[0]);
        data_->coneAngleB = preview::EditNumber(angle_text[1]);
      }
      if (write_steps)
        for (int a = 0; a < 2; ++a) profile.WriteInt(kSection, kAngleKeys[a], angle_step[a]);
      return;
  }
}

void LightWizard::ChooseKind(int picture) {
  // An unknown picture id is ignored, so the data keeps its former kind.
  if (!data_ || PictureKind(picture) == 0) return;
  data_->kind = picture;
  if (preview_) preview_->light.Kind = PictureKind(picture);
  if (repaint_kinds) repaint_kinds();
  if (repaint_preview) repaint_preview();
}

// Parses the text once for both displays. For 300 the swatch gets 44 and the slider 255; for -1
// the swatch gets 255 and the slider 0.
void LightWizard::SetChannelText(int channel, std::string_view text) {
  if (channel < 0 || channel > 2) return;
  channel_text[channel] = std::string(text);
  const int value = Integer(text);
  *Channel(swatch, channel) = static_cast<std::uint8_t>(value & 0xFF);
  slider[channel] = std::clamp(value, 0, 255);
  UpdatePreview();
}

void LightWizard::MoveSlider(int channel, int position) {
  if (channel < 0 || channel > 2) return;
  // The slider goes through the text, so the edit, swatch and preview follow it.
  SetChannelText(channel, platform::FormatC("%d", std::clamp(position, 0, 255)));
}

void LightWizard::SetCastShadow(bool on) {
  cast_shadow = on;
  UpdatePreview();
}

void LightWizard::ChooseColor() {
  if (!data_ || !choose_color) return;
  const ColorBlock& c = data_->diffuseColor;
  const std::optional<ui::Rgb> chosen = choose_color(ui::MakeRgb(c.R, c.G, c.B));
  if (!chosen) return;
  // The chosen colour enters the data at once, without waiting for Leave; the texts are then
  // refilled from it. A cancelled choice changes neither.
  data_->diffuseColor.R = static_cast<std::uint8_t>(ui::RedOf(*chosen));
  data_->diffuseColor.G = static_cast<std::uint8_t>(ui::GreenOf(*chosen));
  data_->diffuseColor.B = static_cast<std::uint8_t>(ui::BlueOf(*chosen));
  for (int ch = 0; ch < 3; ++ch) SetChannelText(ch, platform::FormatC("%d", *Channel(data_->diffuseColor, ch)));
}

void LightWizard::SetAngleText(int which, std::string_view text) {
  if (which < 0 || which > 1) return;
  angle_text[which] = std::string(text);
  UpdatePreview();
}

void LightWizard::UpdatePreview() {
  if (!preview_) return;
  LightRecord& light = preview_->light;
  // Only the fields of the current page are copied, so the preview keeps what earlier pages gave
  // it. On the first two pages this is just a repaint.
  if (page_ == kColorPage) {
    light.Diffuse.R = swatch.R;
    light.Diffuse.G = swatch.G;
    light.Diffuse.B = swatch.B;
    light.CastsShadow = cast_shadow ? 1 : 0;
    light.ShadowCoefficient = 1.0;
  } else if (page_ == kConePage) {
    light.ConeA = preview::EditNumber(angle_text[0]);
    light.ConeB = preview::EditNumber(angle_text[1]);
  }
  if (repaint_preview) repaint_preview();
}

}  // namespace render::lights
