/*
 * Keeps a fog record, the dialog's controls and the curve in step. Typed text, slider moves, zero
 * and evaluate buttons, the chosen colour and curve drags end in OnControlChanged, which stores
 * the value in the record and asks for repaints through callbacks the widgets may set. While the
 * dialog writes its own controls, filling_ is raised so that those writes do not count as edits.
 * The curve takes its type and numbers from the controls, not from the record. Spin steps and the
 * greatest distance are saved when the window is destroyed.
 */
#include "render/fog/fog_dialog.h"

#include <algorithm>

#include "geometry/format_double.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "render/lights/curve_layout.h"
#include "render/preview/edit_number.h"
#include "ui/controls.h"
#include "ui/modal_dialog.h"
#include "ui/spin.h"

namespace render::fog {

using preview::EditNumber;

namespace {
constexpr char kSection[] = "Fog";

// Ties a channel's edit, slider and profile key to its byte in the colour, so that filling,
// editing and saving run over the same rows.
struct ChannelRow {
  int edit, slider;
  const char* step_key;
  std::uint8_t ColorBlock::*channel;
};
constexpr ChannelRow kChannels[] = {
    {kFogRed, kFogRedSlider, "incRed", &ColorBlock::R},
    {kFogGreen, kFogGreenSlider, "incGreen", &ColorBlock::G},
    {kFogBlue, kFogBlueSlider, "incBlue", &ColorBlock::B},
};

struct TypeRow {
  int radio, mode;
};
constexpr TypeRow kTypes[] = {{kFogLinear, kLinearFog}, {kFogExp, kExpFog}, {kFogExp2, kExp2Fog}};

// A colour edit as a number: its leading integer (0 without one), held to
// the 0..255 of a channel.
int ChannelOfText(const std::string& text) {
  // The clamp works on the long, so the narrowing casts that follow cannot overflow: "300" gives
  // 255, "-5" gives 0.
  return static_cast<int>(std::clamp(platform::ParseLong(text), 0L, 255L));
}

// Read from the profile at each call, so a changed setting takes effect while the dialog is open.
bool EditCheckOn() { return platform::AppProfile().GetInt("General", "bEditCheck", 1) != 0; }
}  // namespace

const ui::DialogTemplate& CFogDlg::Template() {
  using ui::ControlKind;
  constexpr unsigned kRow = ui::kControlSameRow;
  static const ui::DialogTemplate kTemplate{
      kFogDialog,
      "フォグ設定",
      {
          {ControlKind::CheckBox, kFogOn, "有効(&E)", "fog on", 0, 0, 0, 0},
          {ControlKind::GroupBegin, -1, "タイプ", "", 0, 0, 0, 0},
          {ControlKind::Radio, kFogLinear, "&LINEAR", "linear fog", 0, 0, 0, 0},
          {ControlKind::Radio, kFogExp, "EX&P", "exponential fog", kRow, 0, 0, 0},
          {ControlKind::Radio, kFogExp2, "EXP&2", "squared exponential fog", kRow, 0, 0, 0},
          {ControlKind::GroupEnd, -1, "", "", 0, 0, 0, 0},
          {ControlKind::Picture, kFogCurveFrame, "", "fog curve", 0, 40, 8, 0},
          {ControlKind::Label, -1, "赤(&R)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kFogRed, "", "red of the fog colour", kRow, 6, 0, 0},
          {ControlKind::Picture, kFogRedSlider, "", "red", kRow, 20, 0, 0},
          {ControlKind::Label, -1, "緑(&G)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kFogGreen, "", "green of the fog colour", kRow, 6, 0, 0},
          {ControlKind::Picture, kFogGreenSlider, "", "green", kRow, 20, 0, 0},
          {ControlKind::Label, -1, "青(&B)", "", 0, 0, 0, 0},
          {ControlKind::SpinEdit, kFogBlue, "", "blue of the fog colour", kRow, 6, 0, 0},
          {ControlKind::Picture, kFogBlueSlider, "", "blue", kRow, 20, 0, 0},
          {ControlKind::Picture, kFogSwatch, "", "the fog colour", 0, 10, 2, 0},
          {ControlKind::Button, kFogChooseColor, "参照(&F)", "the system colour dialog", kRow, 0, 0, 0},
          // Captions that come and go with the type: drawn by the dialog's
          // widgets, which give them their edit as the mnemonic's target.
          {ControlKind::Picture, kFogStartLabel, "&Start", "", 0, 0, 0, 0},
          {ControlKind::Picture, kFogDensityLabel, "&Density", "", kRow, 0, 0, 0},
          {ControlKind::Edit, kFogFirst, "", "start or density", kRow, 14, 0, 0},
          {ControlKind::Button, kFogZeroFirst, "0", "set to 0", kRow, 0, 0, 0},
          {ControlKind::Button, kFogEvaluateFirst, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Picture, kFogEndLabel, "E&nd", "", 0, 0, 0, 0},
          {ControlKind::Edit, kFogEnd, "", "end", kRow, 14, 0, 0},
          {ControlKind::Button, kFogZeroEnd, "0", "set to 0", kRow, 0, 0, 0},
          {ControlKind::Button, kFogEvaluateEnd, "A", "evaluate the expression", kRow, 0, 0, 0},
          {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
          {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", 0, 0, 0, 0},
      }};
  return kTemplate;
}

CFogDlg::CFogDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

ui::Rgb CFogDlg::SwatchColor() const {
  return ui::MakeRgb(fog.Color.R, fog.Color.G, fog.Color.B);
}

// With no button pressed the mode stays kNoFogMode, for which FogRatio gives 0. The end edit is
// read for the exponential types too, which do not use it.
FogCurveInput CFogDlg::CurveInput() const {
  FogCurveInput input;
  for (const TypeRow& type : kTypes)
    if (Checked(type.radio)) input.mode = type.mode;
  input.first = EditNumber(Text(kFogFirst));
  input.end = EditNumber(Text(kFogEnd));
  return input;
}

void CFogDlg::OnInitDialog() {
  // OnControlChanged drops whatever arrives until this is lowered; otherwise filling the edits
  // could switch the fog on.
  filling_ = true;
  curve.Create();
  const platform::Profile& profile = platform::AppProfile();
  for (const ChannelRow& row : kChannels) {
    const int value = fog.Color.*row.channel;
    SetMaximum(row.slider, 255);
    SetPosition(row.slider, value);
    ui::SpinEditState& spin = Spin(row.edit);
    spin.SetValueType(ui::kSpinInteger);
    spin.int_step = profile.GetInt(kSection, row.step_key, 1);
    spin.SetRange(0.0, 255.0);
    SetText(row.edit, platform::FormatC("%d", value));
  }
  // A mode outside the table, such as 3, presses no button, and LayOut then returns without
  // touching the controls.
  for (const TypeRow& type : kTypes) SetChecked(type.radio, fog.Mode == type.mode);
  LayOut(fog.Mode);
  SetChecked(kFogOn, fog.On != 0);
  filling_ = false;
  if (repaint_swatch) repaint_swatch();
}

// The first edit is shared: it shows the start for a linear fog and the density for the others. It
// is refilled from the record at each change of type, so both values survive switching back and
// forth.
void CFogDlg::LayOut(int mode) {
  const bool linear = mode == kLinearFog;
  if (!linear && mode != kExpFog && mode != kExp2Fog) return;
  // OnInitDialog calls this with the flag already raised. Restoring the old value instead of
  // writing false keeps its guard up until the fog switch is set.
  const bool was_filling = filling_;
  filling_ = true;
  SetVisible(kFogStartLabel, linear);
  SetVisible(kFogEndLabel, linear);
  SetVisible(kFogDensityLabel, !linear);
  for (int id : {kFogEnd, kFogZeroEnd, kFogEvaluateEnd}) SetVisible(id, linear);
  for (int id : {kFogFirst, kFogZeroFirst, kFogEvaluateFirst}) SetVisible(id, true);
  if (linear) {
    SetText(kFogFirst, geometry::FormatDoubleString(fog.Start, geometry::kDecimalsTrimKeepPoint));
    SetText(kFogEnd, geometry::FormatDoubleString(fog.End, geometry::kDecimalsTrimKeepPoint));
  } else {
    SetText(kFogFirst, geometry::FormatDoubleString(fog.Density, geometry::kDecimalsTrimKeepPoint));
  }
  filling_ = was_filling;
  RepaintCurve();
}

// Ticks the fog switch after an edit by the user, unless bEditCheck is 0 in the profile.
void CFogDlg::EditChecked() {
  if (filling_ || !EditCheckOn()) return;
  fog.On = 1;
  SetChecked(kFogOn, true);
}

void CFogDlg::RepaintCurve() {
  if (repaint_curve) repaint_curve();
}

void CFogDlg::OnControlChanged(int id) {
  if (filling_) return;
  for (const ChannelRow& row : kChannels) {
    if (id == row.edit) {
      const int value = ChannelOfText(Text(id));
      // The record is written before the repaint, because the swatch takes its colour from the
      // record.
      fog.Color.*row.channel = static_cast<std::uint8_t>(value);
      SetPosition(row.slider, value);
      if (repaint_swatch) repaint_swatch();
      if (!(slider_dragging && slider_dragging())) RepaintCurve();
      EditChecked();
      return;
    }
    if (id == row.slider) {
      // Only the text is set here. The change comes back under the edit's id, and the branch above
      // stores the channel, so a slider and a typed number share one path.
      UserSetText(row.edit, platform::FormatC("%d", Control(row.slider).position));
      EditChecked();
      return;
    }
  }
  for (const TypeRow& type : kTypes) {
    if (id != type.radio) continue;
    // A button that is being released changes nothing; the type follows the button that is now
    // pressed.
    if (!Checked(id)) return;
    for (const TypeRow& other : kTypes)
      if (other.radio != id) SetChecked(other.radio, false);
    fog.Mode = type.mode;
    LayOut(type.mode);
    EditChecked();
    return;
  }
  if (id == kFogOn) {
    // The user's own choice stands: EditChecked is not called, as it would tick the switch again
    // at once.
    fog.On = Checked(kFogOn) ? 1 : 0;
    return;
  }
  if (id == kFogFirst || id == kFogEnd) {
    const double value = EditNumber(Text(id));
    // The record's mode decides which field the shared edit fills. With an unknown mode such as 3,
    // typing 99 leaves start, end and density as they were.
    if (id == kFogFirst && fog.Mode == kLinearFog) fog.Start = value;
    if (id == kFogFirst && (fog.Mode == kExpFog || fog.Mode == kExp2Fog)) fog.Density = value;
    if (id == kFogEnd && fog.Mode == kLinearFog) fog.End = value;
    RepaintCurve();
    EditChecked();
  }
}

void CFogDlg::OnCommand(int id) {
  if (id == kFogChooseColor) {
    if (!choose_color) return;
    const std::optional<ui::Rgb> chosen = choose_color(SwatchColor());
    if (!chosen) return;
    // Each channel goes through its edit, so record, slider and swatch follow as if the number had
    // been typed.
    UserSetText(kFogRed, platform::FormatC("%d", ui::RedOf(*chosen)));
    UserSetText(kFogGreen, platform::FormatC("%d", ui::GreenOf(*chosen)));
    UserSetText(kFogBlue, platform::FormatC("%d", ui::BlueOf(*chosen)));
    EditChecked();
    return;
  }
  // 0 stands for "not a zero button", which works because no edit has the id 0.
  const int zero_target = id == kFogZeroFirst ? kFogFirst : id == kFogZeroEnd ? kFogEnd : 0;
  if (zero_target) {
    UserSetText(zero_target, "0");
    return;
  }
  const int evaluate_target = id == kFogEvaluateFirst ? kFogFirst : id == kFogEvaluateEnd ? kFogEnd : 0;
  if (evaluate_target) {
    std::string text;
    // An expression that cannot be evaluated leaves the text as it is; "2*50+1" becomes 101.
    if (ui::EvaluateFieldText(Text(evaluate_target), false, ui::kSpinReal, &text))
      UserSetText(evaluate_target, text);
  }
}

void CFogDlg::CurveHover(int x, int y) { curve.Hover(x, y, CurveInput().mode); }

void CFogDlg::CurvePress(int x, int y) {
  // The text is written as user input, so OnControlChanged carries the dragged value into the
  // record.
  if (const std::optional<FogEditText> edit = curve.Press(x, y, CurveInput().mode))
    UserSetText(edit->edit, edit->text);
  RepaintCurve();
}

void CFogDlg::CurveMove(int x, int y) {
  // Moves without a drag choose the grab that the next press uses, so a press relies on an earlier
  // move.
  if (!curve.dragging) {
    CurveHover(x, y);
    RepaintCurve();
    return;
  }
  // A point that gives no value leaves the edit with its last text.
  if (const std::optional<FogEditText> edit = curve.Drag(x, y, CurveInput().mode))
    UserSetText(edit->edit, edit->text);
  RepaintCurve();
}

void CFogDlg::CurveRelease() {
  curve.Release();
  RepaintCurve();
}

void CFogDlg::CurveEditMaximum() {
  lights::CValueEditDlg dialog;
  dialog.value = curve.layout.max_distance;
  // Any result but OK (1) keeps the old greatest distance.
  if (ui::RunModalDialog(dialog) != 1) return;
  curve.SetMaxDistance(dialog.value);
  RepaintCurve();
}

void CFogDlg::DestroyWindow() {
  // Without a window nothing is saved. The steps are read before the base class destroys the
  // window.
  if (window_exists()) {
    platform::Profile& profile = platform::AppProfile();
    for (const ChannelRow& row : kChannels)
      profile.WriteInt(kSection, row.step_key, Spin(row.edit).int_step);
    curve.Destroy();
  }
  ui::CCommandDialog::DestroyWindow();
}

}  // namespace render::fog
