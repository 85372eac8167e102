/*
 * Holds the options of the polyline command and the two dialogs that edit them. Each dialog works
 * on its own `values`, which the command fills before showing it, and reports in `how` whether it
 * closed for OK, for a range to be measured, or to give way to the other dialog. Switches and
 * radio buttons are simply copied, while typed numbers are accepted only in OnOK, where a bad
 * entry keeps the dialog open.
 */
#include "commands/edit/make_polyline_dialog.h"

#include <algorithm>
#include <cmath>

#include "commands/draw/box_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::edit {

namespace {

// Shared by Clamp and the check in OnOK, so a range the dialog accepts is not altered by Clamp
// afterwards.
constexpr double kLargestRange = 8.988465674311579e307;
constexpr int kDetailClosed = 52150, kDetailOpen = 52151;

using D = CPolypackDlg;
using S = CPolypackSpecialDlg;

// The controls of the lower part, hidden in the short layout.
constexpr int kDetailControls[] = {D::kScope, D::kScopeSpin, D::kEval,   D::kPickRange,
                                   D::kLayer, D::kColor,     D::kLtype,  D::kWidth,
                                   D::kThickness, D::kHeight, D::kGroup, D::kDefaults};

int ZeroOrOne(int v) { return v != 0 ? 1 : 0; }

}  // namespace

// The entries point at this object's members, so the list must not outlive it. The names identify
// the stored values; renaming one cuts it off from what was saved.
std::vector<draw::SettingBinding> PolyPackSettings::Bindings() {
  return {{"Detail", &Detail, 0},       {"Scope", &Scope, 1.0},       {"Attribute", &Attribute, 0},
          {"Delete", &Delete, 0},       {"Close", &Close, 0},         {"Layer", &Layer, 1},
          {"Color", &Color, 1},         {"Ltype", &Ltype, 1},         {"Width", &Width, 1},
          {"Group", &Group, 0},         {"Height", &Height, 1},       {"Thickness", &Thickness, 1},
          {"Increment", &Increment, 1}, {"Type", &Type, 0},           {"Divide", &Divide, 10},
          {"IncrementD", &IncrementD, 1}};
}

void PolyPackSettings::Clamp() {
  // Any non-zero switch becomes 1, so later code can rely on just two values.
  for (int* v : {&Detail, &Attribute, &Delete, &Close, &Layer, &Color, &Ltype, &Width, &Group,
                 &Height, &Thickness})
    *v = ZeroOrOne(*v);
  // A negative, infinite or undefined range becomes 0, so infinity is not cut down to the largest
  // range.
  if (!std::isfinite(Scope) || Scope < 0) Scope = 0;
  Scope = std::min(Scope, kLargestRange);
  Type = std::clamp(Type, 0, 2);
  Divide = std::clamp(Divide, 1, 255);
  Increment = std::max(1, Increment);
  IncrementD = std::max(1, IncrementD);
}

geometry::ChainFilterSwitches PolyPackSettings::Compared() const {
  geometry::ChainFilterSwitches on;
  on.layer = Layer != 0;
  on.color = Color != 0;
  on.ltype = Ltype != 0;
  on.width = Width != 0;
  on.group = Group != 0;
  // The names cross here: the `Height` option drives the filter's elevation, and `Thickness`
  // drives its height.
  on.elevation = Height != 0;
  on.height = Thickness != 0;
  return on;
}

// ----- The standard dialog

const ui::DialogTemplate& CPolypackDlg::Template() {
  // Built at the first call and then kept, so the reference returned stays valid for later
  // dialogs.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ポリライン化";
    t.controls = {
        {ControlKind::GroupBegin, -1, "オプション"},
        {ControlKind::CheckBox, kAttribute, "指定プリミティブの属性を設定(&P)"},
        {ControlKind::CheckBox, kDelete, "元データを削除(&D)"},
        {ControlKind::CheckBox, kClose, "図形を閉じる(&Z)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kSpecial, "特殊変換(&S)>>"},
        {ControlKind::Button, kDetail, "詳細設定(&M)>>"},
        // The short layout ends at the top of this group.
        {ControlKind::GroupBegin, kCompareGroup, "検索時の比較属性"},
        {ControlKind::Label, -1, "誤差(&Q)"},
        {ControlKind::SpinEdit, kScope, "", "search range", kRow},
        {ControlKind::Button, kEval, "A", "evaluate the expression", kRow},
        {ControlKind::Button, kPickRange, "図面", "measure the range in the drawing", kRow | kOwner},
        {ControlKind::CheckBox, kLayer, "レイヤ(&L)"},
        {ControlKind::CheckBox, kColor, "カラー(&C)", "", kRow},
        {ControlKind::CheckBox, kLtype, "線種(&T)", "", kRow},
        {ControlKind::CheckBox, kWidth, "線幅(&W)", "", kRow},
        {ControlKind::CheckBox, kGroup, "グループ(&G)"},
        {ControlKind::CheckBox, kHeight, "高さ(&H)", "", kRow},
        {ControlKind::CheckBox, kThickness, "厚み(&A)", "", kRow},
        {ControlKind::Button, kDefaults, "既定値に戻す(&I)"},
        {ControlKind::GroupEnd, -1, ""},
    };
    return t;
  }();
  return kTemplate;
}

CPolypackDlg::CPolypackDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CPolypackDlg::OnInitDialog() {
  // The dialog object is reused, so the reason for its previous closing has to be cleared.
  how = PolyPackClose::kOk;
  draw::SetUpRealFields(*this, std::initializer_list<draw::RealField>{
                                   {kScope, static_cast<double>(values.Increment), draw::kLengthTemplates}});
  Spin(kScope).minimum = 0;
  ApplyDetail();
  UpdateData(false);
}

// Works from `values.Detail` alone, so it serves both the opening of the dialog and a click on the
// detail button. The caption changes together with the visible controls.
void CPolypackDlg::ApplyDetail() {
  const bool detail = values.Detail != 0;
  SetText(kDetail, platform::MessageText(detail ? kDetailOpen : kDetailClosed));
  for (int id : kDetailControls) draw::ShowDlgItem(*this, id, detail);
}

// With `save` the boxes are read into `values`, without it they are set from them. `Scope` is left
// out because its text can be invalid, and `Detail` because it is a button and not a box.
void CPolypackDlg::ExchangeSwitches(bool save) {
  PolyPackSettings& v = values;
  ExchangeCheck(save, kAttribute, &v.Attribute);
  ExchangeCheck(save, kDelete, &v.Delete);
  ExchangeCheck(save, kClose, &v.Close);
  ExchangeCheck(save, kLayer, &v.Layer);
  ExchangeCheck(save, kColor, &v.Color);
  ExchangeCheck(save, kLtype, &v.Ltype);
  ExchangeCheck(save, kWidth, &v.Width);
  ExchangeCheck(save, kGroup, &v.Group);
  ExchangeCheck(save, kHeight, &v.Height);
  ExchangeCheck(save, kThickness, &v.Thickness);
}

bool CPolypackDlg::ExchangeData(bool save) {
  ExchangeSwitches(save);
  // Only the way out to the field is handled here; OnOK reads the text back, since it can refuse
  // it.
  if (!save) SetText(kScope, platform::FormatC("%g", values.Scope));
  return true;
}

void CPolypackDlg::OnCommand(int id) {
  switch (id) {
    case kDetail:
      values.Detail = values.Detail ? 0 : 1;
      ApplyDetail();
      return;
    case kDefaults:
      // Sets the same state as the defaults in Bindings: range 1 and all comparisons on except the
      // group. Only the controls change, so cancelling the dialog discards the reset.
      SetText(kScope, "1");
      for (int box : {kLayer, kColor, kLtype, kWidth, kHeight, kThickness}) SetChecked(box, true);
      SetChecked(kGroup, false);
      return;
    case kEval:
      draw::EvaluateField(*this, kScope);
      return;
    case kPickRange:
    case kSpecial:
      // Closes as OK without the checks: the range is measured, or the
      // other dialog is shown in its place.
      how = id == kPickRange ? PolyPackClose::kPickRange : PolyPackClose::kSwap;
      // The base class's OnOK is called directly, because this class's own would set `how` back to
      // plain OK. The boxes are read here, as that handler no longer does it.
      ExchangeSwitches(true);
      ui::CCommandDialog::OnOK();
      return;
    default:
      return;
  }
}

void CPolypackDlg::OnOK() {
  how = PolyPackClose::kOk;
  ExchangeSwitches(true);
  double range = 0;
  // Written as a negated comparison so that a value that is not a number is refused too. After the
  // message the field holds 0 and has the focus, and the dialog stays open with the old `Scope`.
  if (!platform::ParseDoubleExact(Text(kScope), &range) || !(range >= 0) || range > kLargestRange) {
    platform::ErrorBeep();
    platform::ShowMessage(kMessageRange);
    SetText(kScope, "0");
    RequestFocus(kScope);
    return;
  }
  values.Scope = range;
  // The step is stored as a whole number of at least 1: 2.7 becomes 2, and 0.5 is cut to 0 and
  // then raised to 1.
  values.Increment = std::max(1, static_cast<int>(Spin(kScope).real_step));
  ui::CCommandDialog::OnOK();
}

// ----- The special dialog

const ui::DialogTemplate& CPolypackSpecialDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ポリライン化（特殊変換）";
    t.controls = {
        {ControlKind::GroupBegin, -1, "変換方法"},
        {ControlKind::Radio, kToPolyline, "自由曲線をポリラインに(&F)"},
        {ControlKind::Radio, kToQuadratic, "ﾎﾟﾘﾗｲﾝ・自由曲線を２次ｽﾌﾟﾗｲﾝに(&2)"},
        {ControlKind::Radio, kToCubic, "ﾎﾟﾘﾗｲﾝ・自由曲線を３次ｽﾌﾟﾗｲﾝに(&3)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Label, -1, "スプライン分割数(&N)"},
        {ControlKind::SpinEdit, kDivide, "", "division count of the spline", kRow},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
        {ControlKind::Button, kStandard, "標準変換(&D)>>"},
    };
    return t;
  }();
  return kTemplate;
}

CPolypackSpecialDlg::CPolypackSpecialDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CPolypackSpecialDlg::OnInitDialog() {
  how = PolyPackClose::kOk;
  ui::SpinEditState& divide = Spin(kDivide);
  divide.SetValueType(ui::kSpinInteger);
  divide.int_step = values.IncrementD;
  divide.SetRange(1, 10000);
  UpdateData(false);
  // Comes after UpdateData because it reads the radio buttons set there.
  EnableDivide();
}

// Gives 0, the plain polyline, also when no button is checked, so the result always fits the range
// of `Type`.
int CPolypackSpecialDlg::CheckedType() const {
  if (Checked(kToQuadratic)) return 1;
  if (Checked(kToCubic)) return 2;
  return 0;
}

void CPolypackSpecialDlg::EnableDivide() { SetEnabled(kDivide, !Checked(kToPolyline)); }

bool CPolypackSpecialDlg::ExchangeData(bool save) {
  if (save) {
    // The division count is not taken here; OnOK parses it because it can be refused.
    values.Type = CheckedType();
    return true;
  }
  // The position in this list is the value of `Type`, so the order must agree with CheckedType.
  const int ids[3] = {kToPolyline, kToQuadratic, kToCubic};
  for (int t = 0; t < 3; ++t) SetChecked(ids[t], values.Type == t);
  SetText(kDivide, platform::FormatC("%d", values.Divide));
  return true;
}

void CPolypackSpecialDlg::OnControlChanged(int id) {
  // Changes to other controls are ignored. The others are cleared only when the changed button is
  // now checked, so unchecking one does not touch them.
  if (id != kToPolyline && id != kToQuadratic && id != kToCubic) return;
  // One choice at a time.
  for (int other : {kToPolyline, kToQuadratic, kToCubic})
    if (other != id && Checked(id)) SetChecked(other, false);
  EnableDivide();
}

// Only the curve type is taken along. The division count is not read, so an invalid one cannot
// block the change to the standard dialog, and `Divide` keeps its value.
void CPolypackSpecialDlg::OnCommand(int id) {
  if (id != kStandard) return;
  how = PolyPackClose::kSwap;
  values.Type = CheckedType();
  ui::CCommandDialog::OnOK();
}

void CPolypackSpecialDlg::OnOK() {
  how = PolyPackClose::kOk;
  values.Type = CheckedType();
  // For a plain polyline the count field is disabled and its text is not looked at. For a spline
  // an entry such as 300 is refused and the dialog stays open.
  if (values.Type != 0) {
    long count = 0;
    // The count is kept in one byte of the curve: 1 to 255.
    if (!platform::ParseLongExact(Text(kDivide), &count) || count < 1 || count > 255) {
      platform::ErrorBeep();
      platform::ShowMessage(kMessageCount);
      RequestFocus(kDivide);
      return;
    }
    values.Divide = static_cast<int>(count);
  }
  // Kept at 1 or more, matching Clamp, so the spin buttons still move the value next time.
  values.IncrementD = std::max(1, Spin(kDivide).int_step);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::edit
