/*
 * Moves the OFFSET settings between their stored values and the dialog controls, and keeps the
 * controls consistent while the user edits them. Opening the dialog fills the controls from
 * `values`; edits arrive through OnCommand and OnControlChanged, and OnOK takes everything in once
 * more before closing. ExchangeData carries numbers and switches, ExchangeSwitches the switches
 * alone. While an exchange runs, exchanging_ mutes OnControlChanged, so filled-in controls do not
 * count as edits.
 */
#include "commands/edit/offset_dialog.h"

#include <cmath>

#include "command/command_app.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

// The controls of the lower part, hidden in the standard view.
constexpr int kDetailControls[] = {
    COffsetDlg::kKeepBase, COffsetDlg::kAutomatic, COffsetDlg::kErrZero, COffsetDlg::kErr,
    COffsetDlg::kErrEval,  COffsetDlg::kDefaults,  COffsetDlg::kLayer,   COffsetDlg::kColor,
    COffsetDlg::kLType,    COffsetDlg::kWidth,     COffsetDlg::kGroup,   COffsetDlg::kHeight,
    COffsetDlg::kThickness};
// Boxes naming the attributes that connected lines must share. OnControlChanged treats a click on
// one of them as a group, and the defaults button rewrites them together.
constexpr int kMatchBoxes[] = {COffsetDlg::kLayer, COffsetDlg::kColor,  COffsetDlg::kLType,
                               COffsetDlg::kWidth, COffsetDlg::kGroup,  COffsetDlg::kHeight,
                               COffsetDlg::kThickness};

int ZeroOrOne(int v) { return v != 0 ? 1 : 0; }

}  // namespace

// The entries point at the fields of this object, so the returned list must not outlive it. The
// third member is the default value.
std::vector<draw::SettingBinding> OffsetSettings::OffsetBindings() {
  return {{"Offset", &Offset, 1000.0},     {"FreeModeChk", &FreeModeChk, 0},
          {"AutomaticChk", &AutomaticChk, 0}, {"PolyLineChk", &PolyLineChk, 0},
          {"ActiveChk", &ActiveChk, 0},    {"BaseChk", &BaseChk, 1},
          {"OffsetInc", &OffsetInc, 1.0}};
}

std::vector<draw::SettingBinding> OffsetSettings::AtrBindings() {
  return {{"Layer", &Layer, 1}, {"Color", &Color, 1},   {"LType", &LType, 1},
          {"Width", &Width, 1}, {"Group", &Group, 0},   {"Height", &Height, 1},
          {"Thickness", &Thickness, 1}, {"Err", &Err, 1.0}};
}

void OffsetSettings::Clamp() {
  // A negative distance is kept; only NaN and infinity are replaced.
  if (!std::isfinite(Offset)) Offset = 1000.0;
  // The finiteness test is needed beside the comparison because NaN < 0 is false. A tolerance of 0
  // stays 0, while a spin step of 0 becomes 1.
  if (!std::isfinite(Err) || Err < 0) Err = 1.0;
  if (!std::isfinite(OffsetInc) || OffsetInc <= 0) OffsetInc = 1.0;
  for (int* v : {&FreeModeChk, &AutomaticChk, &PolyLineChk, &ActiveChk, &BaseChk, &Layer,
                 &Color, &LType, &Width, &Group, &Height, &Thickness})
    *v = ZeroOrOne(*v);
}

const ui::DialogTemplate& COffsetDlg::Template() {
  // Built on the first call and then shared by later dialogs; the static keeps the returned
  // reference valid.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "内外法線";
    t.controls = {
        {ControlKind::Label, -1, "距離(&D)"},
        {ControlKind::SpinEdit, kDistance, "", "offset distance", kRow},
        {ControlKind::Button, kDistanceEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kMeasure, "図面", "measure the distance in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kPickPrimitives, "プリミティブ指示(&R)"},
        {ControlKind::CheckBox, kActive, "アクティブ属性で作成(&Z)"},
        {ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"},
        // The buttons lie above the separator: the standard view ends there.
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kDetail, "詳細設定(&M)>>"},
        {ControlKind::Label, kSeparator, ""},
        {ControlKind::CheckBox, kKeepBase, "元データを残す(&N)"},
        {ControlKind::GroupBegin, -1, ""},
        {ControlKind::CheckBox, kAutomatic, "連続線の自動検索(&S)"},
        {ControlKind::Label, -1, "誤差(&Q)"},
        {ControlKind::SpinEdit, kErr, "", "connection tolerance", kRow},
        {ControlKind::Button, kErrZero, "0", "set the tolerance to 0", kRow},
        {ControlKind::Button, kErrEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kDefaults, "既定値に戻す(&I)"},
        {ControlKind::CheckBox, kLayer, "レイヤ(&L)"},
        {ControlKind::CheckBox, kColor, "カラー(&C)", "", kRow},
        {ControlKind::CheckBox, kLType, "線種(&T)", "", kRow},
        {ControlKind::CheckBox, kWidth, "線幅(&W)", "", kRow},
        {ControlKind::CheckBox, kGroup, "グループ(&G)"},
        {ControlKind::CheckBox, kHeight, "高さ(&H)", "", kRow},
        {ControlKind::CheckBox, kThickness, "厚み(&A)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
    };
    return t;
  }();
  return kTemplate;
}

COffsetDlg::COffsetDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void COffsetDlg::OnInitDialog() {
  // The spin step of the distance starts from the stored OffsetInc; OnOK reads the step back, so a
  // changed step is remembered.
  draw::SetUpRealFields(*this, std::initializer_list<draw::RealField>{
                                   {kDistance, values.OffsetInc, draw::kLengthTemplates}});
  ui::SpinEditState& err = Spin(kErr);
  err.SetValueType(ui::kSpinReal);
  err.int_step = 1;
  measure = 0;
  // Read before ApplyView, which depends on it. Without a stored entry the present view stays, and
  // a stored value other than 0 means the standard view.
  if (command::CommandApp* app = command::TheCommandApp())
    standard_view = app->CommandProfile().GetInt("Offset", "bSpecial", standard_view) != 0 ? 1 : 0;
  ApplyView();
  UpdateData(false);
  // ApplyView ran before the boxes were filled, and in the standard view it skips the enabling, so
  // it is done here from the final state of the pick box.
  EnablePickSwitches();
}

void COffsetDlg::ApplyView() {
  const bool detail = standard_view == 0;
  SetText(kDetail, platform::MessageText(detail ? kDetailOpen : kDetailClosed));
  for (int id : kDetailControls) draw::ShowDlgItem(*this, id, detail);
  if (detail) EnablePickSwitches();
}

void COffsetDlg::EnablePickSwitches() {
  const bool pick = Checked(kPickPrimitives);
  // Clearing the pick box means free mode, where these three boxes are greyed. Their checks are
  // not cleared, so they are back when picking is chosen again.
  for (int id : {kAutomatic, kActive, kKeepBase}) SetEnabled(id, pick);
  SetEnabled(kPolyline, true);
}

void COffsetDlg::ExchangeSwitches(bool save) {
  OffsetSettings& v = values;
  ExchangeCheck(save, kPolyline, &v.PolyLineChk);
  ExchangeCheck(save, kAutomatic, &v.AutomaticChk);
  ExchangeCheck(save, kActive, &v.ActiveChk);
  ExchangeCheck(save, kKeepBase, &v.BaseChk);
  ExchangeCheck(save, kColor, &v.Color);
  ExchangeCheck(save, kGroup, &v.Group);
  ExchangeCheck(save, kHeight, &v.Height);
  ExchangeCheck(save, kLayer, &v.Layer);
  ExchangeCheck(save, kLType, &v.LType);
  ExchangeCheck(save, kThickness, &v.Thickness);
  ExchangeCheck(save, kWidth, &v.Width);
  if (save) {
    // The box shows the opposite of the setting: checked is picking, FreeModeChk 0; clear is free
    // mode, FreeModeChk 1.
    v.FreeModeChk = Checked(kPickPrimitives) ? 0 : 1;
  } else {
    SetChecked(kPickPrimitives, v.FreeModeChk == 0);
  }
}

void COffsetDlg::SearchWanted() {
  // Value and box are set together, so a later exchange in either direction does not undo the
  // choice.
  values.AutomaticChk = 1;
  SetChecked(kAutomatic, true);
}

bool COffsetDlg::ExchangeData(bool save) {
  exchanging_ = true;
  OffsetSettings& v = values;
  // Measuring in the drawing takes the switches and leaves the numbers as
  // they were: the fields need not hold numbers then.
  bool ok = save && measure ? true
                            : ExchangeDouble(save, kDistance, &v.Offset) &&
                                  ExchangeDouble(save, kErr, &v.Err);
  // Reached with ok only after both numbers were read. The && stops at a bad distance, so neither
  // the tolerance nor the switches are taken in then.
  if (ok) ExchangeSwitches(save);
  exchanging_ = false;
  return ok;
}

void COffsetDlg::OnCommand(int id) {
  switch (id) {
    case kDetail:
      standard_view = standard_view ? 0 : 1;
      ApplyView();
      return;
    case kMeasure:
      // The distance is measured: the dialog closes at once, whatever the
      // fields hold.
      measure = 1;
      // Button 1 is OK and leads to OnOK, which reads `measure`; the flag therefore has to be set
      // before the press.
      PressButton(1);
      // A refused OK leaves the dialog up (a shown modeless dialog stays
      // open until its window goes) and the distance typed.
      if (modal() ? is_open() : window_exists()) measure = 0;
      return;
    case kDistanceEval:
      draw::EvaluateField(*this, kDistance);
      return;
    case kErrEval:
      draw::EvaluateField(*this, kErr);
      return;
    case kErrZero:
      // Writing the text is an edit of the tolerance even when it already
      // read 0.
      SetText(kErr, "0");
      SearchWanted();
      return;
    case kDefaults:
      values.Err = 1.0;
      values.Color = values.Height = values.Layer = values.LType = values.Thickness =
          values.Width = 1;
      values.Group = 0;
      // Mirrors the values set just above: six boxes are checked and the group box is cleared.
      for (int box : kMatchBoxes) SetChecked(box, box != kGroup);
      // The whole text is replaced, written the same in every locale; that
      // is an edit of the tolerance even when the text stays the same.
      SetText(kErr, platform::FormatC("%lf", 1.0));
      SearchWanted();
      return;
    default:
      return;
  }
}

void COffsetDlg::OnControlChanged(int id) {
  // Without this guard, filling the tolerance field would look like typing and SearchWanted would
  // switch the automatic search on each time the dialog is filled.
  if (exchanging_) return;
  if (id == kPickPrimitives) {
    ExchangeSwitches(true);
    EnablePickSwitches();
    return;
  }
  if (id == kErr) {
    // Typing, the spin arrows and the buttons beside the field all count.
    SearchWanted();
    return;
  }
  for (int box : kMatchBoxes) {
    if (id != box) continue;
    ExchangeSwitches(true);
    // Changing a match attribute can also ask for the connected-line search. The value alone is
    // set here; the exchange that follows brings the box into line with it.
    if (draw::EditCheckOn()) values.AutomaticChk = 1;
    // Writing the boxes back must not re-enter this method as new clicks.
    exchanging_ = true;
    ExchangeSwitches(false);
    exchanging_ = false;
    return;
  }
}

void COffsetDlg::OnOK() {
  // Measuring in the drawing closes whatever the number fields hold.
  if (!measure && !UpdateData(true)) return;
  // Only a negative tolerance is refused: 0 passes, -0.5 does not. The field is hidden in the
  // standard view, so the detailed view is opened before it gets the focus, and the dialog stays
  // up.
  if (values.Err < 0) {
    if (standard_view) {
      standard_view = 0;
      ApplyView();
    }
    RequestFocus(kErr);
    platform::ErrorBeep();
    return;
  }
  // Taken after the tolerance check, so a refused OK leaves the stored step alone.
  values.OffsetInc = Spin(kDistance).real_step;
  // The switches are taken in when measuring too (the numbers are then
  // left as they were).
  if (!UpdateData(true)) return;
  values.FreeModeChk = Checked(kPickPrimitives) ? 0 : 1;
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt("Offset", "bSpecial", standard_view);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::edit
