/*
 * Lays out the spline options as a control template and moves the type and the pass-point switch
 * between controls and members. The division and closed controls are handed to the CCurveDlg base
 * by id, so they are not exchanged here.
 */
#include "commands/draw/spline_dialog.h"

namespace commands::draw {

const ui::DialogTemplate& CSplineDlg::Template() {
  // Built on the first call and then shared, so the returned reference stays valid.
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "スプライン";
    t.controls = {
        {ControlKind::GroupBegin, -1, "タイプ"},
        {ControlKind::Radio, kQuadratic, "&2次スプライン"},
        {ControlKind::Radio, kCubic, "&3次スプライン"},
        {ControlKind::GroupEnd, -1, ""},
        {ControlKind::Label, -1, "分割数(&N)"},
        {ControlKind::SpinEdit, kDivide, "", "number of divisions", ui::kControlSameRow},
        {ControlKind::CheckBox, kClosed, "閉じたスプライン(&C)"},
        {ControlKind::CheckBox, kPassPoints, "通過点を指示(&T)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CSplineDlg::CSplineDlg() : CCurveDlg(Template(), kDivide, kClosed) {}

void CSplineDlg::InitMore() {
  // The pass-point switch is kept for the layout only; it does nothing.
  SetVisible(kPassPoints, false);
}

void CSplineDlg::ExchangeMore(bool save) {
  if (!save) {
    // A type of -1 leaves both radios clear, and saving in that state keeps the -1.
    SetChecked(kQuadratic, type == 0);
    SetChecked(kCubic, type == 1);
  } else {
    if (Checked(kQuadratic)) type = 0;
    if (Checked(kCubic)) type = 1;
  }
  ExchangeCheck(save, kPassPoints, &pass_points);
}

}  // namespace commands::draw
