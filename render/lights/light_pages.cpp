/*
 * Fills and reads the two tab pages that edit a single light. Refresh copies the owner's light
 * into the controls with filling_ set, and the change handlers write a control's value back into
 * the light and then update the preview. Buttons that evaluate, zero, choose a colour or open a
 * sub-dialog store nothing themselves: they put text into an edit as user input and leave the
 * storing to the change handler. Spin steps are loaded from the owner's settings section on
 * opening and go back through WriteSteps. Where the owner has numbered lights, a shared number
 * field switches between them.
 */
#include "render/lights/light_pages.h"

#include <algorithm>
#include <string>

#include "geometry/format_double.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/lights/attenuation_dialog.h"
#include "render/lights/spot_light_dialog.h"
#include "render/preview/edit_number.h"
#include "ui/controls.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace render::lights {

using preview::EditNumber;

namespace {

constexpr unsigned kRow = ui::kControlSameRow;

bool EditCheckOn() { return platform::AppProfile().GetInt("General", "bEditCheck", 1) != 0; }

// A colour edit as a channel: its leading integer held to 0..255 (300 is
// 255, never the low byte 44).
int ChannelOfText(const std::string& text) {
  return static_cast<int>(std::clamp(platform::ParseLong(text), 0L, 255L));
}

// Six decimals, so 0.5 shows as 0.500000. Eight keeps two more for the attenuation coefficients,
// where 0.00012345 would otherwise show as 0.000123.
std::string Lf(double value) { return platform::FormatC("%lf", value); }
std::string Eight(double value) { return platform::FormatC("%.8lf", value); }
std::string Trimmed(double value) { return geometry::FormatDoubleString(value, geometry::kDecimalsTrim); }

// Works out the expression typed in a field and replaces it with the result. The template tells
// whether the field is a spin edit, and the evaluation is given that along with the value type. If
// it fails, the typed text stays and the light is not changed.
void EvaluateInto(ui::DialogModel& page, int edit, bool integer) {
  std::string text;
  const bool spin = page.dialog_template().Find(edit) &&
                    page.dialog_template().Find(edit)->kind == ui::ControlKind::SpinEdit;
  if (ui::EvaluateFieldText(page.Text(edit), spin, integer ? ui::kSpinInteger : ui::kSpinReal, &text))
    page.UserSetText(edit, text);
}

// Ties a colour channel's controls to its settings key and its byte. The member pointer works on
// any ColorBlock, so ChannelChanged uses it to write the same channel of both Diffuse and
// Specular.
struct Channel {
  int edit, slider;
  const char* step_key;
  std::uint8_t ColorBlock::*field;
};
// The order red, green, blue is relied on: ChannelChanged uses the index to pick the part of the
// swatch colour, and the page template pairs it with its labels.
constexpr Channel kChannels[3] = {
    {kLightRed, kLightRedSlider, "incDiffuseRed", &ColorBlock::R},
    {kLightGreen, kLightGreenSlider, "incDiffuseGreen", &ColorBlock::G},
    {kLightBlue, kLightBlueSlider, "incDiffuseBlue", &ColorBlock::B},
};

void AddNumberRow(std::vector<ui::ControlDecl>& c) {
  c.push_back({ui::ControlKind::SpinEdit, kLightNumber, "", "light number", 0, 5, 0, 0});
}

}  // namespace

// Item 3 is kind 4, so item and kind are not interchangeable; an item outside the list, such as
// -1, gives kind 0.
int LightKindOfItem(int item) {
  constexpr int kKinds[4] = {0, 1, 2, 4};
  return item >= 0 && item < 4 ? kKinds[item] : 0;
}

// A kind without an item, such as 3, shows as item 0, but the light keeps its 3 until the user
// selects a kind, because Refresh stores nothing.
int ItemOfLightKind(int kind) {
  switch (kind) {
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------

void CLightPage::OnInitDialog() {
  if (owner_.Numbered()) {
    ui::SpinEditState& spin = Spin(kLightNumber);
    spin.SetValueType(ui::kSpinInteger);
    spin.SetRange(owner_.FirstNumber(), owner_.LastNumber());
  } else {
    SetVisible(kLightNumber, false);
    SetVisible(kLightNumberSpin, false);
  }
}

// Two routes lead to the same light. If the text differs, writing it starts the change handler and
// HandleNumber does the rest; going on here would do it twice. If the text is already equal, no
// change can be counted on, so the number is set and the page refilled directly.
void CLightPage::ShowNumber(int number) {
  const std::string text = platform::FormatC("%d", number);
  if (Text(kLightNumber) != text) {
    SetText(kLightNumber, text);  // the field's handler takes it
    return;
  }
  if (number < owner_.FirstNumber() || number > owner_.LastNumber()) return;
  owner_.SetCurrentNumber(number);
  Refresh();
}

// True means the id was the number field's and needs no more handling, even when the number itself
// was refused.
bool CLightPage::HandleNumber(int id) {
  if (id != kLightNumber) return false;
  // Refresh writes this field too; without the filling_ test that write could start another
  // Refresh from inside the first.
  if (!owner_.Numbered() || filling_) return true;
  std::size_t used = 0;
  const std::string text = Text(id);
  const long n = platform::ParseLong(text, &used);
  // Empty or non-numeric text and numbers out of range leave the current light alone: with a range
  // of 1 to 8, an entry of 12 changes nothing.
  if (used == 0 || n < owner_.FirstNumber() || n > owner_.LastNumber()) return true;
  owner_.SetCurrentNumber(static_cast<int>(n));
  owner_.ScrollListToCurrent();
  Refresh();
  return true;
}

void CLightPage::OnControlChanged(int id) { HandleNumber(id); }

// ---------------------------------------------------------------------------
// Page 1.

const ui::DialogTemplate& CLightPage1::Template() {
  using ui::ControlKind;
  // Built once, on first use, and shared by all instances. Ids are unique within a page only: 1470
  // is the intensity here and cone angle (a) on page 2, so a handler must not be given the other
  // page's ids.
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kLightPage1Template, std::string(platform::MessageText(48300)), {}};
    auto& c = t.controls;
    AddNumberRow(c);
    c.push_back({ControlKind::Label, -1, "名前(&N)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::Edit, kLightName, "", "name of the light", kRow, 18, 0, 0});
    c.push_back({ControlKind::Label, -1, "ライトの種類", "", 0, 0, 0, 0});
    c.push_back({ControlKind::ComboBox, kLightKind, "", "kind of the light", kRow, 12, 0, 0});
    c.push_back({ControlKind::CheckBox, kLightShadow, "影生成(&S)", "the light casts shadows", 0, 0, 0, 0});
    c.push_back({ControlKind::Label, -1, "影係数(&C)", "", kRow, 0, 0, 0});
    c.push_back({ControlKind::Edit, kLightShadowFactor, "", "shadow coefficient", kRow, 10, 0, 0});
    c.push_back({ControlKind::Button, kLightShadowFactorEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Picture, kLightPreviewPlace, "", "light preview", 0, 12, 5, 0});
    c.push_back({ControlKind::GroupBegin, -1, "拡散光(&D)", "", kRow, 0, 0, 0});
    const char* labels[3] = {"赤", "緑", "青"};
    for (int i = 0; i < 3; ++i) {
      c.push_back({ControlKind::Label, -1, labels[i], "", 0, 0, 0, 0});
      c.push_back({ControlKind::SpinEdit, kChannels[i].edit, "", "", kRow, 6, 0, 0});
      c.push_back({ControlKind::Slider, kChannels[i].slider, "", "", kRow, 14, 0, 0});
    }
    c.push_back({ControlKind::Picture, kLightSwatch, "", "the light's colour", 0, 8, 1, 0});
    c.push_back({ControlKind::Button, kLightChooseColor, "参照", "the system colour dialog", kRow, 0, 0, 0});
    c.push_back({ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0});
    c.push_back({ControlKind::Label, 1776, "強度(&I)", "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, kLightIntensity, "", "intensity", kRow, 10, 0, 0});
    c.push_back({ControlKind::Button, kLightIntensityEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    return t;
  }();
  return kTemplate;
}

CLightPage1::CLightPage1(LightPageOwner& owner) : CLightPage(Template(), owner) {}

void CLightPage1::OnInitDialog() {
  filling_ = true;
  CLightPage::OnInitDialog();
  const platform::Profile& profile = platform::AppProfile();
  const char* section = owner_.SettingsSection();
  for (const Channel& ch : kChannels) {
    SetMaximum(ch.slider, 255);
    ui::SpinEditState& spin = Spin(ch.edit);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(section, ch.step_key, 1);
    spin.SetRange(0, 255);
  }
  ui::SpinEditState& intensity = Spin(kLightIntensity);
  // A numbered owner gets a real-valued step, kept in the settings as thousandths: 1000 means 1.0
  // and 250 means 0.25. Otherwise the intensity steps in whole numbers under a separate key, so
  // the two do not overwrite each other.
  if (owner_.Numbered()) {
    intensity.SetValueType(ui::kSpinReal);
    intensity.real_step = profile.GetInt(section, "incIntenseD", 1000) / 1000.0;
  } else {
    intensity.SetValueType(ui::kSpinInteger);
    intensity.int_step = profile.GetInt(section, "incIntense", 1);
  }
  intensity.minimum = 0;
  std::vector<std::string> kinds;
  // The four message texts must stay in the order of the kind items, since LightKindOfItem maps by
  // position.
  for (int id = 48342; id <= 48345; ++id) kinds.emplace_back(platform::MessageText(id));
  SetItems(kLightKind, std::move(kinds));
  filling_ = false;
}

void CLightPage1::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  const char* section = owner_.SettingsSection();
  for (const Channel& ch : kChannels) profile.WriteInt(section, ch.step_key, Spin(ch.edit).int_step);
  if (owner_.Numbered())
    profile.WriteInt(section, "incIntenseD", static_cast<int>(Spin(kLightIntensity).real_step * 1000));
  else
    profile.WriteInt(section, "incIntense", Spin(kLightIntensity).int_step);
}

void CLightPage1::Refresh() {
  const LightRecord* light = owner_.EditedLight();
  if (!light) return;
  filling_ = true;
  if (owner_.Numbered()) SetText(kLightNumber, platform::FormatC("%d", owner_.CurrentNumber()));
  // The record holds the name in CP932 while the controls use UTF-8; the name handler converts the
  // other way.
  SetText(kLightName, platform::Cp932ToUtf8(FieldText(light->Name)));
  for (const Channel& ch : kChannels) {
    SetText(ch.edit, platform::FormatC("%d", light->Diffuse.*ch.field));
    SetPosition(ch.slider, light->Diffuse.*ch.field);
  }
  SetSelection(kLightKind, ItemOfLightKind(light->Kind));
  SetText(kLightShadowFactor, Lf(light->ShadowCoefficient));
  SetText(kLightIntensity, Lf(light->Intensity));
  SetChecked(kLightShadow, light->CastsShadow != 0);
  swatch = ui::MakeRgb(light->Diffuse.R, light->Diffuse.G, light->Diffuse.B);
  if (repaint_swatch) repaint_swatch();
  filling_ = false;
}

// Reached by a typed channel value and, through the edit, by a slider move or a chosen colour.
// Only the changed part of the swatch is replaced: 200 for channel 1 turns (10, 20, 30) into (10,
// 200, 30).
void CLightPage1::ChannelChanged(int id, int channel) {
  const Channel& ch = kChannels[channel];
  const int value = ChannelOfText(Text(id));
  // The swatch and the slider follow the typed value, with or without a
  // light to store it in.
  const int rgb[3] = {ui::RedOf(swatch), ui::GreenOf(swatch), ui::BlueOf(swatch)};
  int next[3] = {rgb[0], rgb[1], rgb[2]};
  next[channel] = value;
  swatch = ui::MakeRgb(next[0], next[1], next[2]);
  SetPosition(ch.slider, value);
  if (repaint_swatch) repaint_swatch();
  // The filling check comes only here, so a refill still moves the slider and the swatch but
  // leaves the light alone.
  if (filling_) return;
  if (LightRecord* light = owner_.EditedLight()) {
    // One colour: the specular colour follows the diffuse one.
    light->Diffuse.*ch.field = static_cast<std::uint8_t>(value);
    light->Specular.*ch.field = static_cast<std::uint8_t>(value);
    owner_.UpdatePreview(true);
  }
}

void CLightPage1::OnControlChanged(int id) {
  if (HandleNumber(id)) return;
  for (int i = 0; i < 3; ++i) {
    if (id == kChannels[i].edit) return ChannelChanged(id, i);
    if (id == kChannels[i].slider) {
      const std::string text = platform::FormatC("%d", Control(id).position);
      // The comparison ends the loop between slider and edit: a move to 128 writes "128",
      // ChannelChanged sets the slider to 128, and the texts then agree.
      if (Text(kChannels[i].edit) != text) UserSetText(kChannels[i].edit, text);
      return;
    }
  }
  if (filling_) return;
  LightRecord* light = owner_.EditedLight();
  switch (id) {
    case kLightName:
      if (!light) return;
      SetFieldText(light->Name, platform::Utf8ToCp932(Text(id)));
      owner_.LightLabelChanged();
      owner_.UpdatePreview(true);
      return;
    case kLightKind:
      if (!light) return;
      light->Kind = LightKindOfItem(Selection(id));
      owner_.LightIconChanged();
      owner_.UpdatePreview(true);
      return;
    case kLightShadow:
      if (!light) return;
      light->CastsShadow = Checked(id) ? 1 : 0;
      owner_.UpdatePreview(true);
      return;
    case kLightShadowFactor:
      if (!light) return;
      light->ShadowCoefficient = EditNumber(Text(id));
      // With the setting on, which is the default, entering a shadow coefficient also turns the
      // shadow on. The record is set directly, so it does not depend on the check box raising a
      // change of its own.
      if (EditCheckOn()) {
        SetChecked(kLightShadow, true);
        light->CastsShadow = 1;
      }
      owner_.UpdatePreview(true);
      return;
    case kLightIntensity:
      if (!light) return;
      light->Intensity = EditNumber(Text(id));
      owner_.UpdatePreview(true);
      return;
    default: return;
  }
}

void CLightPage1::OnCommand(int id) {
  switch (id) {
    case kLightShadowFactorEval: EvaluateInto(*this, kLightShadowFactor, false); return;
    case kLightIntensityEval: EvaluateInto(*this, kLightIntensity, !owner_.Numbered()); return;
    case kLightChooseColor: {
      const LightRecord* light = owner_.EditedLight();
      if (!light || !services.choose_color) return;
      const std::optional<ui::Rgb> chosen =
          services.choose_color(ui::MakeRgb(light->Diffuse.R, light->Diffuse.G, light->Diffuse.B));
      // No colour chosen leaves the light as it is. Otherwise the three edits are set one by one,
      // and ChannelChanged stores each and carries it into the specular colour.
      if (!chosen) return;
      UserSetText(kLightRed, platform::FormatC("%d", ui::RedOf(*chosen)));
      UserSetText(kLightGreen, platform::FormatC("%d", ui::GreenOf(*chosen)));
      UserSetText(kLightBlue, platform::FormatC("%d", ui::BlueOf(*chosen)));
      return;
    }
    default: return;
  }
}

// ---------------------------------------------------------------------------
// Page 2.

const ui::DialogTemplate& CLightPage2::Template() {
  using ui::ControlKind;
  static const ui::DialogTemplate kTemplate = [] {
    ui::DialogTemplate t{kLightPage2Template, std::string(platform::MessageText(48302)), {}};
    auto& c = t.controls;
    AddNumberRow(c);
    c.push_back({ControlKind::Picture, kLightPreviewPlace, "", "light preview", 0, 12, 5, 0});
    c.push_back({ControlKind::GroupBegin, -1, "傘", "", kRow, 0, 0, 0});
    c.push_back({ControlKind::Label, -1, "&a", "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, kConeA, "", "cone angle (a), degrees", kRow, 8, 0, 0});
    c.push_back({ControlKind::Button, kConeAEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kConeAPick, "図面", "measure the angle in the drawing", kRow, 0, 0, 0});
    c.push_back({ControlKind::Label, -1, "&b", "", 0, 0, 0, 0});
    c.push_back({ControlKind::SpinEdit, kConeB, "", "cone angle (b), degrees", kRow, 8, 0, 0});
    c.push_back({ControlKind::Button, kConeBEval, "A", "evaluate the expression", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kConeBPick, "図面", "measure the angle in the drawing", kRow, 0, 0, 0});
    c.push_back({ControlKind::Button, kSpotDialogButton, "参照(&U)", "the spot-light dialog", 0, 0, 0, 0});
    c.push_back({ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0});
    c.push_back({ControlKind::GroupBegin, -1, "減衰", "", 0, 0, 0, 0});
    const struct {
      const char* label;
      int edit, eval, zero;
    } rows[3] = {{"k&c", kAttKcEdit, kAttKcEval, kAttKcZero},
                 {"k&l", kAttKlEdit, kAttKlEval, kAttKlZero},
                 {"k&q", kAttKqEdit, kAttKqEval, kAttKqZero}};
    for (const auto& r : rows) {
      c.push_back({ControlKind::Label, -1, r.label, "", 0, 0, 0, 0});
      c.push_back({ControlKind::Edit, r.edit, "", "attenuation coefficient", kRow, 14, 0, 0});
      c.push_back({ControlKind::Button, r.eval, "A", "evaluate the expression", kRow, 0, 0, 0});
      c.push_back({ControlKind::Button, r.zero, "0", "set to 0", kRow, 0, 0, 0});
    }
    c.push_back({ControlKind::Button, kAttDialogButton, "参照(&A)", "the attenuation dialog", 0, 0, 0, 0});
    c.push_back({ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0});
    return t;
  }();
  return kTemplate;
}

CLightPage2::CLightPage2(LightPageOwner& owner) : CLightPage(Template(), owner) {}

void CLightPage2::OnInitDialog() {
  filling_ = true;
  CLightPage::OnInitDialog();
  const platform::Profile& profile = platform::AppProfile();
  const char* section = owner_.SettingsSection();
  // Both cone angles are set up alike, with whole-number steps from the settings and a range of 0
  // to 180 degrees; nothing here ties (a) to (b).
  for (auto [id, key] : {std::pair{kConeA, "incA"}, std::pair{kConeB, "incB"}}) {
    ui::SpinEditState& spin = Spin(id);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(section, key, 1);
    spin.template_kind = 2;  // angles
    spin.SetRange(0, 180);
  }
  filling_ = false;
}

void CLightPage2::WriteSteps() {
  platform::Profile& profile = platform::AppProfile();
  profile.WriteInt(owner_.SettingsSection(), "incA", Spin(kConeA).int_step);
  profile.WriteInt(owner_.SettingsSection(), "incB", Spin(kConeB).int_step);
}

void CLightPage2::Refresh() {
  const LightRecord* light = owner_.EditedLight();
  if (!light) return;
  // The edits receive rounded text, and without this flag the handlers would store it back and cut
  // the light's values to the decimals shown.
  filling_ = true;
  if (owner_.Numbered()) SetText(kLightNumber, platform::FormatC("%d", owner_.CurrentNumber()));
  SetText(kConeA, Trimmed(light->ConeA));
  SetText(kConeB, Trimmed(light->ConeB));
  SetText(kAttKcEdit, Eight(light->Kc));
  SetText(kAttKlEdit, Eight(light->Kl));
  SetText(kAttKqEdit, Eight(light->Kq));
  filling_ = false;
}

void CLightPage2::OnControlChanged(int id) {
  // HandleNumber comes first, so that choosing another number works even when there is no current
  // light to edit.
  if (HandleNumber(id) || filling_) return;
  LightRecord* light = owner_.EditedLight();
  if (!light) return;
  double* field = nullptr;
  switch (id) {
    case kConeA: field = &light->ConeA; break;  // as typed: (a) may lie above (b)
    case kConeB: field = &light->ConeB; break;
    case kAttKcEdit: field = &light->Kc; break;
    case kAttKlEdit: field = &light->Kl; break;
    case kAttKqEdit: field = &light->Kq; break;
    default: return;
  }
  *field = EditNumber(Text(id));
  owner_.UpdatePreview(true);
}

void CLightPage2::OnCommand(int id) {
  switch (id) {
    case kConeAEval: EvaluateInto(*this, kConeA, true); return;
    case kConeBEval: EvaluateInto(*this, kConeB, true); return;
    case kAttKcEval: EvaluateInto(*this, kAttKcEdit, false); return;
    case kAttKlEval: EvaluateInto(*this, kAttKlEdit, false); return;
    case kAttKqEval: EvaluateInto(*this, kAttKqEdit, false); return;
    case kAttKcZero: UserSetText(kAttKcEdit, "0"); return;
    case kAttKlZero: UserSetText(kAttKlEdit, "0"); return;
    case kAttKqZero: UserSetText(kAttKqEdit, "0"); return;
    // The owner may close its window during this call, so nothing of the page is used after it.
    case kConeAPick: owner_.RequestPick(0); return;
    case kConeBPick: owner_.RequestPick(1); return;
    case kSpotDialogButton: {
      const LightRecord* light = owner_.EditedLight();
      if (!light) return;
      // The sub-dialog gets copies, so cancelling it changes nothing in the light. On a result of
      // 1 the angles return through the two edits, (a) first, each change storing its own value
      // and updating the preview.
      CSpotLightDlg spot;
      spot.light = *light;
      spot.coneA = light->ConeA;
      spot.coneB = light->ConeB;
      if (ui::RunModalDialog(spot) != 1) return;
      UserSetText(kConeA, Trimmed(spot.coneA));
      UserSetText(kConeB, Trimmed(spot.coneB));
      return;
    }
    case kAttDialogButton: {
      const LightRecord* light = owner_.EditedLight();
      if (!light) return;
      // Takes the same route as the spot-light dialog: copies in, text out. The coefficients come
      // back at eight decimals, so 0.123456789 is stored as 0.12345679.
      CAttenuationDlg att;
      att.light = *light;
      att.kc = light->Kc;
      att.kl = light->Kl;
      att.kq = light->Kq;
      if (ui::RunModalDialog(att) != 1) return;
      UserSetText(kAttKcEdit, Eight(att.kc));
      UserSetText(kAttKlEdit, Eight(att.kl));
      UserSetText(kAttKqEdit, Eight(att.kq));
      return;
    }
    default: return;
  }
}

}  // namespace render::lights
