/*
 * Derives the fill's option dialog from the attribute change dialog by editing a copy of its
 * template and adding one check, whose state goes from confirm to the control on opening and back
 * when the checks are taken.
 */
#include "commands/draw/paint_dialog.h"

#include <algorithm>

namespace commands::draw {

namespace layer = commands::layer;

const ui::DialogTemplate& CPaintDlg::Template() {
  static const ui::DialogTemplate t = [] {
    ui::DialogTemplate t = layer::AtrChgTemplate();
    t.id = kTemplateId;
    t.caption = "塗りつぶし";
    // The fill colour is always applied: its row leads with a text.
    for (ui::ControlDecl& c : t.controls) {
      if (c.id == layer::kInsFillCheck) {
        c.kind = ui::ControlKind::Label;
        c.text = "塗りカラー(&F)：";
        c.role = "";
      }
    }
    const auto buttons = std::find_if(t.controls.begin(), t.controls.end(), [](const ui::ControlDecl& c) {
      return c.id == layer::kChgFromFigure;
    });
    const ui::ControlDecl extra[] = {
        {ui::ControlKind::CheckBox, kConfirm, "確認(&R)", "confirm each fill"},
        {ui::ControlKind::Label, -1,
         "閉領域を検索する前に 図面全体の交点リストを作成します．時間がかかりますので、必要な図形だけを選択することをお勧めします．",
         ""},
    };
    // The new rows go in front of the from-figure button; without such a control find_if gives
    // end() and they are appended.
    t.controls.insert(buttons, std::begin(extra), std::end(extra));
    return t;
  }();
  return t;
}

CPaintDlg::CPaintDlg() : layer::CAtrChgDlg(Template()) { boxes.step_section = kSection; }

void CPaintDlg::OnInitDialog() {
  layer::CAtrChgDlg::OnInitDialog();
  SetChecked(kConfirm, confirm);
}

bool CPaintDlg::TakeChecks() {
  // Stored before the base class runs, so confirm is updated even when the base returns false.
  confirm = Checked(kConfirm);
  return layer::CAtrChgDlg::TakeChecks();
}

}  // namespace commands::draw
