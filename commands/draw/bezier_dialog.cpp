#include "commands/draw/bezier_dialog.h"

#include "commands/draw/curve_drawing.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

const ui::DialogTemplate& CBezierDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    ui::DialogTemplate t;
    t.id = kTemplateId;
    t.caption = "ベジェ";
    t.controls = {
        {ControlKind::Label, -1, "分割数(&N)"},
        {ControlKind::SpinEdit, kDivide, "", "number of divisions", ui::kControlSameRow},
        {ControlKind::CheckBox, kClosed, "閉じたベジェ(&C)"},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ"},
    };
    return t;
  }();
  return kTemplate;
}

CBezierDlg::CBezierDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CBezierDlg::OnInitDialog() {
  ui::SpinEditState& n = Spin(kDivide);
  n.SetValueType(ui::kSpinInteger);
  n.int_step = divide_step;
  n.SetRange(0, kMaxCurveDivision);
  UpdateData(false);
}

bool CBezierDlg::ExchangeData(bool save) {
  if (!save) {
    SetText(kDivide, platform::FormatC("%d", divide));
  } else {
    DivisionCountReads(Text(kDivide), &divide);
  }
  ExchangeCheck(save, kClosed, &closed);
  return true;
}

void CBezierDlg::OnOK() {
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
