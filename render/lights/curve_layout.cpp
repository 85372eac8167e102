/*
 * Turns a client size and a greatest distance into nested rectangles and the scale from pixels to
 * distance, and keeps that distance in the application profile. Resize and SetMaxDistance may come
 * in either order, since each works the scale out again from what the other stored. The dialog and
 * the profile functions know no CurveLayout; the caller carries the value between them.
 */
#include "render/lights/curve_layout.h"

#include <cmath>

#include "geometry/format_double.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/preview/edit_number.h"

namespace render::lights {

void CurveLayout::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  client_rect = {0, 0, width, height};
  // Rounded down: a width of 400 gives margins of 26, a plot 296 wide and, at 10000, about 33.78
  // per pixel.
  margin_x = static_cast<int>(width * (1.0 / 15));
  margin_y = static_cast<int>(height * (1.0 / 15));
  axis_rect = client_rect.Inset(margin_x, margin_y, margin_x, margin_y);
  plot_rect = axis_rect.Inset(margin_x, margin_y, margin_x, margin_y);
  plot_width = plot_rect.width();
  plot_height = plot_rect.height();
  if (plot_width != 0) distance_per_pixel = max_distance / plot_width;
}

void CurveLayout::SetMaxDistance(double value) {
  max_distance = value;
  if (plot_width != 0) distance_per_pixel = value / plot_width;
}

std::string CurveLayout::ShortNumber(double value) {
  std::string text = platform::FormatC("%.8lf", value);
  // Zeros go only after a decimal point, so 10000 keeps its own; 0.000000001 ends as "0".
  if (text.find('.') != std::string::npos) {
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
  }
  return text;
}

double ReadMaxDistance(std::string_view section, double default_value) {
  const std::string text = platform::AppProfile().GetString(section, "Max", "");
  if (text.empty()) return default_value;
  double value = 0;
  std::size_t used = 0;
  value = platform::ParseDouble(text, &used);
  return used > 0 && std::isfinite(value) ? value : default_value;
}

void WriteMaxDistance(std::string_view section, double value) {
  // Six decimals are kept, so 0.12345678 comes back as 0.123457.
  platform::AppProfile().WriteString(section, "Max", platform::FormatC("%lf", value));
}

const ui::DialogTemplate& CValueEditDlg::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate{
      kValueEditDialog,
      "最大値設定",
      {
          {ControlKind::Edit, kValueEdit, "", "greatest value", 0, 12, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CValueEditDlg::CValueEditDlg() : ui::DialogModel(Template()) {}

void CValueEditDlg::OnInitDialog() {
  SetText(kValueEdit, geometry::FormatDoubleString(value, geometry::kDecimalsTrim));
}

void CValueEditDlg::OnOK() {
  value = preview::EditNumber(Text(kValueEdit));
  EndDialog(1);
}

void CValueEditDlg::OnCancel() {
  value = preview::EditNumber(Text(kValueEdit));
  EndDialog(2);
}

}  // namespace render::lights
