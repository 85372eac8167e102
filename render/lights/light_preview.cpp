/*
 * Loads and saves the settings of the light preview, shades its floor and runs its settings
 * dialog. UpdateLayout turns the client size and area_size into the drawing square, the scale and
 * the origin, and Paint reads these through FloorColor, which leaves the lighting itself to
 * FloorShade. UpdateLayout therefore has to run after a change of window size or area_size and
 * before the next Paint. EditLightPreviewSettings does that itself after OK, but leaves repainting
 * and saving to its caller.
 */
#include "render/lights/light_preview.h"

#include <cmath>

#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/preview/channel_math.h"
#include "ui/modal_dialog.h"

namespace render::lights {

using preview::ChannelFromDouble;

void LightPreviewSettings::Read(std::string_view section) {
  const platform::Profile& profile = platform::AppProfile();
  // The fallbacks 500, 100 and 1 repeat the member defaults in the struct, so a section without
  // these keys gives a default preview.
  area_size = profile.GetInt(section, "PreviewDis", 500);
  light_height = profile.GetInt(section, "PreviewLightpos", 100);
  show_preview = profile.GetInt(section, "Preview", 1);
}

void LightPreviewSettings::Write(std::string_view section) const {
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(section, "PreviewDis", area_size);
  profile.WriteInt(section, "PreviewLightpos", light_height);
  profile.WriteInt(section, "Preview", show_preview);
}

void LightPreview::UpdateLayout(int width, int height) {
  // An empty window returns early and keeps the previous layout.
  if (width <= 0 || height <= 0) return;
  client_rect_ = {0, 0, width, height};
  ui::Rect r = client_rect_.Inset(10);
  deg_to_rad_ = M_PI / 180.0;
  // Half the surplus of the longer side comes off both of its ends. A 220 x 120 window gives
  // 10..210 by 10..110, d is 50, and the square spans x 60..160.
  const int d = static_cast<int>((r.width() - r.height()) * 0.5);
  if (d > 0) {
    r.left += d;
    r.right -= d;
  } else if (d < 0) {
    // d is negative here, so subtracting it moves the top down.
    r.top -= d;
    r.bottom += d;
  }
  draw_rect_ = r;
  // The + 1 counts both edge pixels, since painting includes them: 500 units over 60..160 give 500
  // / 101 = 4.95 units per pixel. A square of no width keeps the old scale.
  if (r.right != r.left) scale_ = settings.area_size / static_cast<double>(r.right - r.left + 1);
  origin_x_ = origin_y_ = static_cast<int>(settings.area_size * 0.5);
}

// u and v are floor offsets from the point under the light and h is its height. The light looks
// straight down on a flat floor, so the one cosine h / d serves both as the angle of incidence and
// as the angle from the cone's axis.
double FloorShade(const LightRecord& light, double u, double v, double h, bool* skipped) {
  const double d = std::sqrt(h * h + u * u + v * v);
  *skipped = d == 0;
  // d is 0 only if the light has height 0 and the point lies right under it; leaving here avoids 0
  // / 0.
  if (*skipped) return 0;
  const double c = h / d;
  const double lambert = c >= 0 ? c : 0;
  // All three coefficients at 0 divide by zero and give +inf, which goes on into the returned
  // shade.
  double attenuation = 1.0 / (light.Kq * d * d + light.Kl * d + light.Kc);
  if (attenuation < 0) attenuation = 0;
  double spot = lambert;
  if (light.Kind == 4) {
    constexpr double kDegToRad = M_PI / 180.0;
    const double ca = std::cos(light.ConeA * kDegToRad);
    const double cb = std::cos(light.ConeB * kDegToRad);
    // Cosines fall as angles grow, so c < cb means outside cone B. Between the cones the light
    // fades linearly in the cosine: with A 30, B 60 and a point at 45 degrees, (0.707 - 0.5) /
    // (0.866 - 0.5) = 0.57 of the Lambert value.
    if (c < cb)
      spot = 0;
    else if (cb < c && c < ca && ca != cb)
      spot = (c - cb) / (ca - cb) * lambert;
  }
  return spot * light.Intensity * attenuation;
}

bool LightPreview::FloorColor(int x, int y, ui::Rgb* color) const {
  // Moves the origin to the middle of the area: with area 500 and left 60, pixel 60 gives u = -250
  // and pixel 160 gives 245.
  const double u = (x - draw_rect_.left) * scale_ - origin_x_;
  const double v = (y - draw_rect_.top) * scale_ - origin_y_;
  bool skipped = false;
  const double f = FloorShade(light, u, v, settings.light_height, &skipped);
  if (skipped) return false;
  // A shade of +inf times a black channel is NaN: that channel stays 0.
  *color = ui::MakeRgb(ChannelFromDouble(f * light.Diffuse.R), ChannelFromDouble(f * light.Diffuse.G),
                       ChannelFromDouble(f * light.Diffuse.B));
  return true;
}

ui::Picture LightPreview::Paint() const {
  ui::Picture picture(client_rect_.width(), client_rect_.height(), ui::kWhite);
  if (picture.empty() || settings.show_preview == 0 || !enabled) return picture;
  // Pixels outside the window are never touched, whatever the layout says.
  const ui::Rect area = ui::Intersect(draw_rect_, client_rect_);
  // Kind 1 has no position, so height, distance and cone play no part and one colour fills the
  // square.
  if (light.Kind == 1) {
    const double f = light.Intensity;
    picture.FillRect(area.left, area.top, area.right - 1, area.bottom - 1,
                     ui::MakeRgb(ChannelFromDouble(f * light.Diffuse.R),
                                 ChannelFromDouble(f * light.Diffuse.G),
                                 ChannelFromDouble(f * light.Diffuse.B)));
    return picture;
  }
  if (light.Kind != 2 && light.Kind != 4) return picture;
  // The loops include right and bottom, hence the - 1 that keeps them inside the picture.
  const int right = std::min(draw_rect_.right, client_rect_.right - 1);
  const int bottom = std::min(draw_rect_.bottom, client_rect_.bottom - 1);
  for (int y = std::max(draw_rect_.top, 0); y <= bottom; ++y)
    for (int x = std::max(draw_rect_.left, 0); x <= right; ++x) {
      ui::Rgb color;
      if (FloorColor(x, y, &color)) picture.SetPixel(x, y, color);
    }
  return picture;
}

const ui::DialogTemplate& CLightPreviewSettingsDlg::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate{
      kLightPreviewSettingsDialog,
      "プレビューウィンドウの設定",
      {
          {ControlKind::Label, -1, "幅と高さ(&G)", "", 0, 0, 0, 0},
          {ControlKind::Edit, kPreviewAreaEdit, "", "side of the floor shown", ui::kControlSameRow, 8, 0, 0},
          {ControlKind::Label, -1, "光源位置(&P)", "", 0, 0, 0, 0},
          {ControlKind::Edit, kPreviewHeightEdit, "", "height of the light", ui::kControlSameRow, 8, 0, 0},
          {ControlKind::CheckBox, kPreviewShowCheck, "プレビューを表示(&V)", "", 0, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CLightPreviewSettingsDlg::CLightPreviewSettingsDlg() : ui::DialogModel(Template()) {
  place_at_cursor = 0;
}

void CLightPreviewSettingsDlg::OnInitDialog() {
  SetChecked(kPreviewShowCheck, values.show_preview != 0);
  SetText(kPreviewAreaEdit, platform::FormatC("%d", values.area_size));
  SetText(kPreviewHeightEdit, platform::FormatC("%d", values.light_height));
}

namespace {
// Where long is 64 bits wide a plain cast could wrap, so the value is clamped first: 3000000000
// becomes 2147483647.
int LeadingInt(const std::string& text) {
  const long value = platform::ParseLong(text);
  return value > 0x7FFFFFFFL ? 0x7FFFFFFF : value < -0x7FFFFFFFL ? -0x7FFFFFFF : static_cast<int>(value);
}
}  // namespace

void CLightPreviewSettingsDlg::OnOK() {
  values.show_preview = Checked(kPreviewShowCheck) ? 1 : 0;
  values.area_size = LeadingInt(Text(kPreviewAreaEdit));
  values.light_height = LeadingInt(Text(kPreviewHeightEdit));
  EndDialog(1);
}

bool EditLightPreviewSettings(LightPreview& preview) {
  CLightPreviewSettingsDlg dialog;
  // The dialog works on a copy, so any result but 1 leaves the preview as it was.
  dialog.values = preview.settings;
  if (ui::RunModalDialog(dialog) != 1) return false;
  preview.settings = dialog.values;
  // Scale and origin derive from area_size and would be stale without a new layout at the same
  // window size.
  preview.UpdateLayout(preview.client_rect().width(), preview.client_rect().height());
  return true;
}

}  // namespace render::lights
