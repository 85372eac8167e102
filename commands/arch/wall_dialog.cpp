/*
 * Runs the option dialog of the double-line wall: it fills the controls from `values`, keeps
 * dependent controls in step while the user works, and stores the result on OK. OnInitDialog sets
 * up the number fields before it fills them and applies the layout last; after that
 * OnControlChanged and OnCommand answer ticks, typing and buttons. What is enabled is always
 * worked out afresh from the check boxes and `layout_compact`, never remembered separately.
 * Measuring buttons close the dialog through `pick`, which sends OnOK down a path that leaves the
 * number fields unread.
 */
#include "commands/arch/wall_dialog.h"

#include <cstdio>

#include "command/command_app.h"
#include "commands/draw/box_dialogs.h"
#include "commands/draw/option_dialog.h"
#include "platform/messages.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::arch {

namespace {

using D = CWLineDlg;

// The detail part: hidden and disabled in the compact layout.
constexpr int kDetailControls[] = {
    D::kIntervalCheck, D::kIntervalZero, D::kIntervalSign, D::kInterval, D::kIntervalEval,
    D::kIntervalPick,  D::kEndGapCheck,  D::kEndGapZero,   D::kEndGapSign, D::kEndGap,
    D::kEndGapEval,    D::kEndGapPick,   D::kLimitCheck,   D::kLimitZero, D::kLimit,
    D::kLimitEval,     D::kLimitPick,    D::kCaps,         D::kKeepBase,  D::kAutomatic,
    D::kDefaults,      D::kLayer,        D::kColor,        D::kLType,     D::kWidth,
    D::kGroup,         D::kHeight,       D::kThickness};
// These are in the detail list too, but they also depend on the envelope box, so EnableSearchLimit
// has to correct them after the layout has treated the whole detail part alike.
constexpr int kLimitControls[] = {D::kLimitCheck, D::kLimit, D::kLimitZero, D::kLimitEval,
                                  D::kLimitPick};
// The conditions of the automatic search: changing one can tick kAutomatic, and
// ResetSearchDefaults ticks all of them but kGroup.
constexpr int kConditions[] = {D::kLayer, D::kColor, D::kLType, D::kWidth,
                               D::kGroup, D::kHeight, D::kThickness};

// The last three columns are the field's zero, sign and eval buttons, and 0 stands for a button
// the field does not have. Thickness has neither zero nor sign; the limit and the tolerance have
// no sign.
constexpr draw::FieldButtons kFieldButtons[] = {
    {D::kThick, 0, 0, 0, 0, D::kThickEval},
    {D::kOffset, 0, 0, D::kOffsetZero, D::kOffsetSign, D::kOffsetEval},
    {D::kInterval, 0, 0, D::kIntervalZero, D::kIntervalSign, D::kIntervalEval},
    {D::kEndGap, 0, 0, D::kEndGapZero, D::kEndGapSign, D::kEndGapEval},
    {D::kLimit, 0, 0, D::kLimitZero, 0, D::kLimitEval},
    {D::kErr, 0, 0, D::kErrZero, 0, D::kErrEval}};

}  // namespace

// The template is built on the first call and lives until the program ends, so the constructor can
// pass the reference on to its base class.
const ui::DialogTemplate& CWLineDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    constexpr unsigned kRow = ui::kControlSameRow;
    constexpr unsigned kOwner = ui::kControlOwnerDrawn;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ダブル線";
    // The two radio sets need their own GroupBegin and GroupEnd pairs, as method and figure type
    // are chosen independently. A new detail control must also be entered in kDetailControls,
    // because ApplyLayout shows and hides only what is listed there.
    t.controls = {
        {ControlKind::GroupBegin, -1, "作図方法"},
        {ControlKind::Radio, kSingle, "単発（直線で指示）(&1)"},
        {ControlKind::Radio, kContinuous, "連続（折れ線で指示）(&2)"},
        {ControlKind::Radio, kPick, "プリミティブ指示(&3)"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::GroupBegin, -1, "作図図形"},
        {ControlKind::Radio, kLine, "線分(&4)"},
        {ControlKind::Radio, kArc, "円弧(&5)", "", kRow},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Label, -1, "厚さ(&Y)"},
        {ControlKind::SpinEdit, kThick, "", "thickness", kRow},
        {ControlKind::Button, kThickEval, "A", "", kRow},
        {ControlKind::Button, kThickPick, "図面", "measure the thickness in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kOffsetCheck, "オフセット(&F)"},
        {ControlKind::Button, kOffsetZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kOffsetSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kOffset, "", "offset", kRow},
        {ControlKind::Button, kOffsetEval, "A", "", kRow},
        {ControlKind::Button, kOffsetPick, "図面", "measure the offset in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kEnvelope, "包絡処理(&X)"},
        {ControlKind::CheckBox, kActive, "アクティブ属性で作成(&S)"},
        {ControlKind::CheckBox, kPolyline, "ポリライン化(&P)"},
        {ControlKind::Label, kBoundary, ""},
        {ControlKind::CheckBox, kIntervalCheck, "間隔(&K)"},
        {ControlKind::Button, kIntervalZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kIntervalSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kInterval, "", "interval", kRow},
        {ControlKind::Button, kIntervalEval, "A", "", kRow},
        {ControlKind::Button, kIntervalPick, "図面", "measure the interval in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kEndGapCheck, "端空き(&E)"},
        {ControlKind::Button, kEndGapZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kEndGapSign, "+-", "", kRow | kOwner},
        {ControlKind::SpinEdit, kEndGap, "", "end gap", kRow},
        {ControlKind::Button, kEndGapEval, "A", "", kRow},
        {ControlKind::Button, kEndGapPick, "図面", "measure the end gap in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kLimitCheck, "包絡時の検索限度値(&R)"},
        {ControlKind::Button, kLimitZero, "0", "", kRow | kOwner},
        {ControlKind::SpinEdit, kLimit, "", "search limit", kRow},
        {ControlKind::Button, kLimitEval, "A", "", kRow},
        {ControlKind::Button, kLimitPick, "図面", "measure the search limit in the drawing",
         kRow | kOwner},
        {ControlKind::CheckBox, kCaps, "端部に蓋(&Z)"},
        {ControlKind::CheckBox, kKeepBase, "元データを残す(&N)"},
        {ControlKind::CheckBox, kAutomatic, "連続線の自動検索(&J)"},
        {ControlKind::Label, -1, "誤差(&Q)"},
        {ControlKind::SpinEdit, kErr, "", "tolerance", kRow},
        {ControlKind::Button, kErrZero, "0", "", kRow | kOwner},
        {ControlKind::Button, kErrEval, "A", "", kRow},
        {ControlKind::Button, kDefaults, "既定値に戻す(&I)", "", kRow},
        {ControlKind::CheckBox, kLayer, "レイヤ(&L)"},
        {ControlKind::CheckBox, kColor, "カラー(&C)", "", kRow},
        {ControlKind::CheckBox, kLType, "線種(&T)", "", kRow},
        {ControlKind::CheckBox, kWidth, "線幅(&W)", "", kRow},
        {ControlKind::CheckBox, kGroup, "グループ(&G)"},
        {ControlKind::CheckBox, kHeight, "高さ(&H)", "", kRow},
        {ControlKind::CheckBox, kThickness, "厚み(&A)", "", kRow},
        {ControlKind::Button, kDetail, "詳細設定(&M)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

// Nothing is read from `values` here; OnInitDialog does that, so settings stored after
// construction still reach the controls.
CWLineDlg::CWLineDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CWLineDlg::OnInitDialog() {
  // The spin steps come from the settings, where OnOK puts them back, so a step the user changed
  // is there again next time. The limit and the tolerance take no length templates.
  const draw::RealField fields[] = {{kThick, values.ThickInc, draw::kLengthTemplates},
                                    {kOffset, values.OffsetInc, draw::kLengthTemplates},
                                    {kInterval, values.IntervalInc, draw::kLengthTemplates},
                                    {kEndGap, values.AnEndInc, draw::kLengthTemplates},
                                    {kLimit, values.SearchLimitInc, 0},
                                    {kErr, 1.0, 0}};
  draw::SetUpRealFields(*this, fields);
  Spin(kErr).int_step = 1;
  if (command::CommandApp* app = command::TheCommandApp())
    layout_compact = app->CommandProfile().GetInt("Wline", "bSpecial", layout_compact);
  // The boxes must be filled before ApplyLayout, since the enabling it ends with reads their ticks
  // and not `values`.
  UpdateData(false);
  CheckMethod(values.Continue);
  CheckLineType(values.LineType);
  ApplyLayout();
}

// One pair of tables serves both directions. When saving, ticks are stored first and then the
// numbers in order, so a bad interval returns false with thickness and offset already overwritten;
// OnOK therefore keeps a copy to restore. The line type is missing here because CheckLineType
// stores it at each click.
bool CWLineDlg::ExchangeData(bool save) {
  WallSettings& v = values;
  if (save) {
    // With no method ticked the result is the single method, the same reading ApplyEnabling uses.
    v.Continue = Checked(kPick) ? kPickMethod : Checked(kContinuous) ? kContinuousMethod
                                                                      : kSingleMethod;
  } else {
    CheckMethod(v.Continue);
  }
  const struct {
    int id;
    int* member;
  } checks[] = {{kOffsetCheck, &v.OffsetChk},  {kEnvelope, &v.InclusionChk},
                {kActive, &v.ActiveChk},       {kPolyline, &v.PolyLineChk},
                {kIntervalCheck, &v.IntervalChk}, {kEndGapCheck, &v.AnEndChk},
                {kLimitCheck, &v.SearchLimitChk}, {kCaps, &v.CloseChk},
                {kKeepBase, &v.BaseChk},       {kAutomatic, &v.AutomaticChk},
                {kLayer, &v.Layer},            {kColor, &v.Color},
                {kLType, &v.LType},            {kWidth, &v.Width},
                {kGroup, &v.Group},            {kHeight, &v.Height},
                {kThickness, &v.Thickness}};
  for (const auto& c : checks) ExchangeCheck(save, c.id, c.member);
  const struct {
    int id;
    double* member;
  } numbers[] = {{kThick, &v.Thick},   {kOffset, &v.OffsetSize}, {kInterval, &v.Interval},
                 {kEndGap, &v.AnEnd},  {kLimit, &v.SearchLimit}, {kErr, &v.Err}};
  for (const auto& n : numbers)
    if (!ExchangeDouble(save, n.id, n.member)) return false;
  return true;
}

// Sets all three buttons, so at most one stays on. It changes only the controls; `values.Continue`
// follows when the dialog is saved.
void CWLineDlg::CheckMethod(int method) {
  SetChecked(kSingle, method == kSingleMethod);
  SetChecked(kContinuous, method == kContinuousMethod);
  SetChecked(kPick, method == kPickMethod);
}

// Any type other than 1 becomes 0, so a stored 2 shows as a line. The cleaned value is written to
// `values` at once, which is why a measurement does not lose it.
void CWLineDlg::CheckLineType(int type) {
  values.LineType = type == 1 ? 1 : 0;
  SetChecked(kLine, values.LineType == 0);
  SetChecked(kArc, values.LineType == 1);
}

void CWLineDlg::EnableSearchLimit() {
  // The limit belongs to the detail part, which the compact layout hides.
  const bool on = Checked(kEnvelope) && layout_compact == 0;
  for (int id : kLimitControls) SetEnabled(id, on);
}

// Works from the ticks alone and can be called at any time after they are set. With the pick
// method in the compact layout, for example, kActive is enabled while kKeepBase and kAutomatic are
// not.
void CWLineDlg::ApplyEnabling() {
  const bool single = Checked(kSingle) || (!Checked(kContinuous) && !Checked(kPick));
  const bool pick = Checked(kPick);
  SetEnabled(kLine, single);
  SetEnabled(kArc, single);
  const bool detail = layout_compact == 0;
  SetEnabled(kActive, pick);
  SetEnabled(kKeepBase, pick && detail);
  SetEnabled(kAutomatic, pick && detail);
  SetEnabled(kPolyline, true);
  SetEnabled(kEnvelope, true);
  EnableSearchLimit();
}

// The loop handles every detail control alike, so ApplyEnabling must come after it to switch off
// those that the method or the envelope box rules out.
void CWLineDlg::ApplyLayout() {
  const bool full = layout_compact == 0;
  for (int id : kDetailControls) draw::ShowDlgItem(*this, id, full);
  // The button names what the next press will do: the full layout offers to hide the details.
  SetText(kDetail, platform::MessageText(full ? kHideDetail : kShowDetail));
  ApplyEnabling();
  CheckLineType(values.LineType);
}

// Sets controls and `values` together, so both agree before the dialog is saved. The tolerance
// text becomes "1.000000".
void CWLineDlg::ResetSearchDefaults() {
  values.Err = 1.0;
  const std::string text = platform::FormatC("%lf", values.Err);
  // Replacing the text is a change of the field: it ticks the automatic
  // search as typing does.
  UserSetText(kErr, text);
  for (int id : kConditions) SetChecked(id, id != kGroup);
  values.Layer = values.Color = values.LType = values.Width = values.Height =
      values.Thickness = 1;
  values.Group = 0;
}

void CWLineDlg::OnControlChanged(int id) {
  switch (id) {
    case kSingle:
    case kContinuous:
    case kPick:
      // A button that has just lost its tick is ignored; the one that gained it settles the
      // method.
      if (!Checked(id)) return;
      CheckMethod(id == kPick ? kPickMethod : id == kContinuous ? kContinuousMethod
                                                                : kSingleMethod);
      ApplyEnabling();
      return;
    case kLine:
    case kArc:
      if (Checked(id)) CheckLineType(id == kArc ? 1 : 0);
      return;
    case kEnvelope:
      // The end gap and the envelope clean-up are never chosen together.
      if (Checked(kEnvelope)) SetChecked(kEndGapCheck, false);
      EnableSearchLimit();
      return;
    case kEndGapCheck:
      // Only ticking clears the other box; unticking leaves it alone, so both may be off.
      if (Checked(kEndGapCheck)) SetChecked(kEnvelope, false);
      // Clearing kEnvelope above also changes what the limit fields depend on, so they are worked
      // out again here.
      EnableSearchLimit();
      return;
    case kInterval:
      // A changed number ticks the box that puts it to use, but only while EditCheckOn() allows
      // it. Offset and end gap work the same way.
      if (draw::EditCheckOn()) SetChecked(kIntervalCheck, true);
      return;
    case kOffset:
      if (draw::EditCheckOn()) SetChecked(kOffsetCheck, true);
      return;
    case kEndGap:
      if (draw::EditCheckOn()) SetChecked(kEndGapCheck, true);
      return;
    case kErr:
      // Unlike the fields above, the tolerance ticks its box without asking EditCheckOn();
      // ResetSearchDefaults relies on this.
      SetChecked(kAutomatic, true);
      return;
    default:
      break;
  }
  // Any change counts, not just ticking: clearing kColor can turn the automatic search on as well.
  for (int c : kConditions) {
    if (id != c) continue;
    if (draw::EditCheckOn()) SetChecked(kAutomatic, true);
    return;
  }
}

void CWLineDlg::OnCommand(int id) {
  // The zero, sign and eval buttons are dealt with by the table; only ids it does not handle reach
  // the switch.
  if (draw::PressFieldButton(*this, id, kFieldButtons)) return;
  switch (id) {
    case kThickPick:
      draw::CloseToMeasure(*this, &pick, WallPick::kThick);
      return;
    case kOffsetPick:
      draw::CloseToMeasure(*this, &pick, WallPick::kOffset);
      return;
    case kIntervalPick:
      draw::CloseToMeasure(*this, &pick, WallPick::kInterval);
      return;
    case kEndGapPick:
      draw::CloseToMeasure(*this, &pick, WallPick::kEndGap);
      return;
    case kLimitPick:
      draw::CloseToMeasure(*this, &pick, WallPick::kSearchLimit);
      return;
    case kDefaults:
      ResetSearchDefaults();
      return;
    case kDetail:
      // The new layout goes to the profile only in OnOK.
      layout_compact = layout_compact ? 0 : 1;
      ApplyLayout();
      return;
    default:
      return;
  }
}

void CWLineDlg::OnOK() {
  // A measurement closes the dialog without reading the fields back.
  if (pick == WallPick::kNone) {
    // A failed read may have changed part of `values`, so the copy is put back and the dialog
    // stays open.
    WallSettings before = values;
    if (!UpdateData(true)) {
      values = before;
      return;
    }
    // Zero is accepted. A tolerance of -1 keeps the dialog open, unfolds the detail part if it was
    // compact, and moves the focus to the field.
    if (values.Err < 0) {
      if (layout_compact) {
        layout_compact = 0;
        ApplyLayout();
      }
      RequestFocus(kErr);
      platform::ErrorBeep();
      return;
    }
  } else {
    // Only the method is taken over before a measurement; the numbers and ticks in `values` stay
    // as they were.
    values.Continue = Checked(kPick) ? kPickMethod : Checked(kContinuous) ? kContinuousMethod
                                                                           : kSingleMethod;
  }
  // The steps are kept on both paths, measurement included. The tolerance has none to keep, as its
  // step is fixed in OnInitDialog.
  values.AnEndInc = Spin(kEndGap).real_step;
  values.IntervalInc = Spin(kInterval).real_step;
  values.OffsetInc = Spin(kOffset).real_step;
  values.ThickInc = Spin(kThick).real_step;
  values.SearchLimitInc = Spin(kLimit).real_step;
  if (command::CommandApp* app = command::TheCommandApp())
    app->CommandProfile().WriteInt("Wline", "bSpecial", layout_compact);
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::arch
