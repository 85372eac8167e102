/*
 * Builds a column of mode buttons and turns a click, a focus change or Enter into a mode index.
 * The constructor collects the mode buttons' ids in template order, so a button's position in
 * buttons_ is its mode. Focus changes and clicks both end up in focused_choice, which OnOK copies
 * to choice, or takes as a cancel when it is negative.
 */
#include "commands/draw/mode_chooser.h"

#include <utility>

namespace commands::draw {

namespace {
constexpr int kCancel = 2;
}

ui::DialogTemplate MakeModeChooserTemplate(int template_id, std::string caption,
                                           const std::vector<ModeButton>& buttons) {
  ui::DialogTemplate t;
  t.id = template_id;
  t.caption = std::move(caption);
  for (const ModeButton& b : buttons) {
    t.controls.push_back({ui::ControlKind::Button, b.id, b.caption, "", ui::kControlFocusNotify});
  }
  t.controls.push_back({ui::ControlKind::Button, kCancel, "ｷｬﾝｾﾙ", "", ui::kControlFocusNotify});
  return t;
}

CModeChooserDlg::CModeChooserDlg(const ui::DialogTemplate& dialog_template)
    : ui::CCommandDialog(dialog_template) {
  place_at_cursor = 0;
  for (const ui::ControlDecl& c : dialog_template.controls) {
    // Cancel carries the focus-notify flag too, so it has to be excluded by its id or it would
    // count as a mode.
    if (c.kind == ui::ControlKind::Button && (c.flags & ui::kControlFocusNotify) && c.id != kCancel)
      buttons_.push_back(c.id);
  }
}

int CModeChooserDlg::ModeOfButton(int id) const {
  for (int i = 0; i < mode_count(); ++i) {
    if (buttons_[i] == id) return i;
  }
  return -1;
}

// With no modes at all this gives Cancel, so the dialog opens with focused_choice at -1.
int CModeChooserDlg::ButtonOfMode(int mode) const {
  if (mode < 0 || mode >= mode_count()) return buttons_.empty() ? kCancel : buttons_[0];
  return buttons_[mode];
}

void CModeChooserDlg::OnInitDialog() {
  UpdateData(false);
  const int focus = ButtonOfMode(choice);
  focused_choice = ModeOfButton(focus);
  RequestFocus(focus);
}

void CModeChooserDlg::OnCommand(int id) {
  const int mode = ModeOfButton(id);
  if (mode < 0) return;
  // OnOK looks only at focused_choice, so the clicked mode is stored there first.
  focused_choice = mode;
  OnOK();
}

void CModeChooserDlg::OnOK() {
  if (focused_choice < 0) {
    ui::CCommandDialog::OnCancel();
    return;
  }
  choice = focused_choice;
  ui::CCommandDialog::OnOK();
}

void CModeChooserDlg::OnFocusControl(int id) { TrackModeButtonFocus(*this, id); }

void TrackModeButtonFocus(CModeChooserDlg& dialog, int focused_id) {
  if (focused_id == kCancel) {
    dialog.focused_choice = -1;
    return;
  }
  const int mode = dialog.ModeOfButton(focused_id);
  if (mode >= 0) dialog.focused_choice = mode;
}

}  // namespace commands::draw
