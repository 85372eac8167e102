/*
 * Edits a material's diffuse and specular colours as one colour with two coefficients, Kd and Ks.
 * On opening, the two colours are joined into that form and written into the edits; OK reads the
 * edits and splits them again into diffuse and specular. In between, each channel's edit and
 * slider follow each other, and the swatch is computed from the edit texts. The spin steps are
 * kept in the profile whether the dialog ends with OK or Cancel.
 */
#include "render/materials/material_color_dialog.h"

#include <algorithm>

#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/preview/channel_math.h"
#include "render/preview/edit_number.h"
#include "ui/spin.h"

namespace render::materials {

using preview::EditNumber;
using preview::PixelFromDouble;

namespace {
constexpr char kSection[] = "MaterialColor";

// Ties a channel's edit to its slider and to the profile key of its spin step, so that setup,
// change handling and saving run over the same table.
struct ChannelRow {
  int edit, slider;
  const char* step_key;
};
constexpr ChannelRow kChannels[] = {
    {kMcRed, kMcRedSlider, "incRed"},
    {kMcGreen, kMcGreenSlider, "incGreen"},
    {kMcBlue, kMcBlueSlider, "incBlue"},
};

// atoi as the edits are read: the leading integer, 0 without one.
int EditInt(const std::string& text) {
  // The limits keep the value inside an int before the cast, since long can be wider: 99999999999
  // becomes 1000000000.
  const long value = platform::ParseLong(text);
  return static_cast<int>(std::clamp(value, -1000000000L, 1000000000L));
}
}  // namespace

// The colour is the sum of both parts, cut at 255, and the coefficients are the shares of the
// parts in it. With red 200 and 100 the sum is cut to 255, Kd is 200/255 and Ks 100/255;
// multiplied by 255 they give 200 and 100 again.
MaterialColor MaterialColorOf(const ColorChannels& d, const ColorChannels& s) {
  MaterialColor m;
  m.color = {std::min(d.red + s.red, 255), std::min(d.green + s.green, 255),
             std::min(d.blue + s.blue, 255)};
  const int pairs[3][3] = {{m.color.red, d.red, s.red},
                           {m.color.green, d.green, s.green},
                           {m.color.blue, d.blue, s.blue}};
  for (const auto& p : pairs) {
    // A channel of 0 cannot be divided by. The first channel that is not 0, in the order red,
    // green, blue, sets both coefficients for all three; for black, the defaults of MaterialColor
    // stay.
    if (p[0] == 0) continue;
    m.kd = static_cast<double>(p[1]) / p[0];
    m.ks = static_cast<double>(p[2]) / p[0];
    break;
  }
  return m;
}

// The reverse of MaterialColorOf: one pair of coefficients is applied to all channels, so both
// results have the hue of the material colour.
void SplitMaterialColor(const MaterialColor& m, ColorChannels* d, ColorChannels* s) {
  *d = {PixelFromDouble(m.color.red * m.kd), PixelFromDouble(m.color.green * m.kd),
        PixelFromDouble(m.color.blue * m.kd)};
  *s = {PixelFromDouble(m.ks * m.color.red), PixelFromDouble(m.ks * m.color.green),
        PixelFromDouble(m.ks * m.color.blue)};
}

const ui::DialogTemplate& CMaterialColorDlg::Template() {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  // Built at the first call and shared by later dialogs; the constructor hands it to the base
  // class.
  static const ui::DialogTemplate kTemplate{
      kMaterialColorDialog,
      "材質色と係数",
      {
          {ControlKind::GroupBegin, -1, "材質色(&C)", "", 0, 0, 0, 0},
          {ControlKind::Label, -1, "赤", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kMcRed, "", "red of the material colour", kRow, 6, 0, 0},
          {ControlKind::Slider, kMcRedSlider, "", "red", kRow, 16, 0, 0},
          {ControlKind::Label, -1, "緑", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kMcGreen, "", "green of the material colour", kRow, 6, 0, 0},
          {ControlKind::Slider, kMcGreenSlider, "", "green", kRow, 16, 0, 0},
          {ControlKind::Label, -1, "青", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kMcBlue, "", "blue of the material colour", kRow, 6, 0, 0},
          {ControlKind::Slider, kMcBlueSlider, "", "blue", kRow, 16, 0, 0},
          {ControlKind::Picture, kMcSwatch, "", "the material colour", 0, 10, 2, 0},
          {ControlKind::Button, kMcChoose, "参照", "the system colour dialog", kRow, 0, 0, 0},
          {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Label, -1, "Kd(&D)", "", 0, 0, 0, 0},
          {ControlKind::Edit, kMcKd, "", "diffuse coefficient", kRow, 10, 0, 0},
          {ControlKind::Label, -1, "Ks(&S)", "", kRow, 0, 0, 0},
          {ControlKind::Edit, kMcKs, "", "specular coefficient", kRow, 10, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CMaterialColorDlg::CMaterialColorDlg() : ui::DialogModel(Template()) {}

ui::Rgb CMaterialColorDlg::SwatchColor() const {
  // Clamped because an edit can hold any text while it is being typed: 300 shows as 255 and an
  // empty edit as 0.
  auto channel = [this](int id) { return std::clamp(EditInt(Text(id)), 0, 255); };
  return ui::MakeRgb(channel(kMcRed), channel(kMcGreen), channel(kMcBlue));
}

// Limits and steps are set before the texts are written, because writing a text already moves its
// slider.
void CMaterialColorDlg::OnInitDialog() {
  const platform::Profile& profile = platform::AppProfile();
  for (const ChannelRow& row : kChannels) {
    SetMaximum(row.slider, 255);
    ui::SpinEditState& spin = Spin(row.edit);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(kSection, row.step_key, 1);
    spin.SetRange(0.0, 255.0);
  }
  const MaterialColor m = MaterialColorOf(diffuse, specular);
  // Written as typed, so that the sliders and the swatch follow.
  UserSetText(kMcRed, platform::FormatC("%d", m.color.red));
  UserSetText(kMcGreen, platform::FormatC("%d", m.color.green));
  UserSetText(kMcBlue, platform::FormatC("%d", m.color.blue));
  // Six decimals are shown, so 2/3 becomes 0.666667, and OK works with that text. Nothing follows
  // these two edits, so they are set without a change notice.
  SetText(kMcKd, platform::FormatC("%lf", m.kd));
  SetText(kMcKs, platform::FormatC("%lf", m.ks));
}

// An edit moves its slider and repaints the swatch; a slider only writes its edit, and the edit's
// own change then does the rest. Other controls are ignored.
void CMaterialColorDlg::OnControlChanged(int id) {
  for (const ChannelRow& row : kChannels) {
    if (id == row.edit) {
      SetPosition(row.slider, std::clamp(EditInt(Text(id)), 0, 255));
      if (repaint_swatch) repaint_swatch();
      return;
    }
    if (id == row.slider) {
      const std::string text = platform::FormatC("%d", Control(row.slider).position);
      // Writing only a differing text ends the exchange between the two: a slider that already
      // agrees with its edit causes no further change.
      if (Text(row.edit) != text) UserSetText(row.edit, text);
      return;
    }
  }
}

void CMaterialColorDlg::OnCommand(int id) {
  // Without a colour dialog installed, the button does nothing.
  if (id != kMcChoose || !choose_color) return;
  const std::optional<ui::Rgb> chosen = choose_color(SwatchColor());
  // No colour means the choice was cancelled, and the edits keep their texts.
  if (!chosen) return;
  // Written like typing, so sliders and swatch follow without extra code here.
  UserSetText(kMcRed, platform::FormatC("%d", ui::RedOf(*chosen)));
  UserSetText(kMcGreen, platform::FormatC("%d", ui::GreenOf(*chosen)));
  UserSetText(kMcBlue, platform::FormatC("%d", ui::BlueOf(*chosen)));
}

// The callers' colours are replaced only here, from the texts as they stand and not from the
// slider positions.
void CMaterialColorDlg::OnOK() {
  MaterialColor m;
  m.color = {EditInt(Text(kMcRed)), EditInt(Text(kMcGreen)), EditInt(Text(kMcBlue))};
  m.kd = EditNumber(Text(kMcKd));
  m.ks = EditNumber(Text(kMcKs));
  SplitMaterialColor(m, &diffuse, &specular);
  // The steps live in the spin controls, so they are saved before the dialog ends.
  WriteSteps();
  EndDialog(1);
}

// Leaves diffuse and specular as they were, but a changed spin step is a setting of the user and
// is kept.
void CMaterialColorDlg::OnCancel() {
  WriteSteps();
  EndDialog(2);
}

// Writes all three steps under the keys that OnInitDialog reads, where a missing key counts as 1.
void CMaterialColorDlg::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  for (const ChannelRow& row : kChannels) profile.WriteInt(kSection, row.step_key, Spin(row.edit).int_step);
}

}  // namespace render::materials
