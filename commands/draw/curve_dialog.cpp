/*
 * Runs a dialog with a division count and a closed check box, which derived classes extend through
 * InitMore and ExchangeMore.
 */
#include "commands/draw/curve_dialog.h"

#include "commands/draw/curve_drawing.h"
#include "platform/numbers.h"
#include "platform/user_services.h"
#include "ui/spin.h"

namespace commands::draw {

CCurveDlg::CCurveDlg(const ui::DialogTemplate& dialog_template, int divide_id, int closed_id)
    : ui::CCommandDialog(dialog_template), divide_id_(divide_id), closed_id_(closed_id) {
  place_at_cursor = 0;
}

void CCurveDlg::OnInitDialog() {
  ui::SpinEditState& n = Spin(divide_id_);
  n.SetValueType(ui::kSpinInteger);
  n.int_step = divide_step;
  n.SetRange(0, kMaxCurveDivision);
  // Comes before UpdateData(false), so that the additional controls are set up when ExchangeMore
  // fills them.
  InitMore();
  UpdateData(false);
}

bool CCurveDlg::ExchangeData(bool save) {
  if (!save) {
    SetText(divide_id_, platform::FormatC("%d", divide));
  } else {
    // The result is not checked here because OnOK has already tested the same text.
    DivisionCountReads(Text(divide_id_), &divide);
  }
  ExchangeCheck(save, closed_id_, &closed);
  ExchangeMore(save);
  return true;
}

void CCurveDlg::OnOK() {
  if (!DivisionCountReads(Text(divide_id_))) {
    // The field keeps its text, selected, so that it can be typed over.
    RequestFocus(divide_id_);
    platform::ErrorBeep();
    return;
  }
  divide_step = Spin(divide_id_).int_step;
  ui::CCommandDialog::OnOK();
}

}  // namespace commands::draw
