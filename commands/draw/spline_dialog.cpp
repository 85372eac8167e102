#include "commands/draw/spline_dialog.h"

#include "commands/draw/curve_drawing.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

const ui::DialogTemplate& CSplineDlg::Template() {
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

CSplineDlg::CSplineDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CSplineDlg::OnInitDialog() {
  ui::SpinEditState& n = Spin(kDivide);
  n.SetValueType(ui::kSpinInteger);
  n.int_step = divide_step;
  n.SetRange(0, kMaxCurveDivision);
  // The pass-point switch is kept for the layout only; it does nothing.
  SetVisible(kPassPoints, false);
  UpdateData(false);
}

bool CSplineDlg::ExchangeData(bool save) {
  if (!save) {
    SetChecked(kQuadratic, type == 0);
    SetChecked(kCubic, type == 1);
    SetText(kDivide, platform::FormatC("%d", divide));
  } else {
    if (Checked(kQuadratic)) type = 0;
    if (Checked(kCubic)) type = 1;
    DivisionCountReads(Text(kDivide), &divide);
  }
  ExchangeCheck(save, kClosed, &closed);
  ExchangeCheck(save, kPassPoints, &pass_points);
  return true;
}

void CSplineDlg::OnOK() {
  if (!DivisionCountReads(Text(kDivide))) {
    // The field keeps its text, selected, so that it can be typed over.
    RequestFocus(kDivide);
    platform::ErrorBeep();
    return;
  }
  divide_step = Spin(kDivide).int_step;
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
