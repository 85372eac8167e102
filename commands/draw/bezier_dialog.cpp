/*
 * Describes the controls of the dialog and hands the ids of the division field and the check box
 * to the shared curve dialog.
 */
#include "commands/draw/bezier_dialog.h"

namespace commands::draw {

const ui::DialogTemplate& CBezierDlg::Template() {
  // Built on the first call and kept, so the returned reference stays valid.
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

CBezierDlg::CBezierDlg() : CCurveDlg(Template(), kDivide, kClosed) {}

}  // namespace commands::draw
