// The mode-choice dialogs of the drawing commands: a narrow column of push
// buttons, one for each mode, and Cancel. The dialog opens at the cursor
// with the button of the current mode focused; every button tells the
// dialog when it gets the keyboard focus, so that Enter chooses the focused
// mode, and Enter on Cancel cancels. A click on a mode button chooses it.
#pragma once

#include <string>
#include <vector>

#include "ui/command_dialog.h"

namespace commands::draw {

struct ModeButton {
  int id = 0;
  std::string caption;  // UTF-8
};

// The template of a chooser: the mode buttons in order (each notifying its
// focus), then Cancel (id 2).
ui::DialogTemplate MakeModeChooserTemplate(int template_id, std::string caption,
                                           const std::vector<ModeButton>& buttons);

class CModeChooserDlg : public ui::CCommandDialog {
 public:
  // `dialog_template` must outlive the dialog; the modes are the template's
  // focus-notify buttons in order.
  explicit CModeChooserDlg(const ui::DialogTemplate& dialog_template);

  // In: the command's current mode (its button gets the focus at opening;
  // any other value focuses the first). Out after OK: the chosen mode.
  int choice = -1;
  // The mode of the button that has or last had the focus; -1 for Cancel.
  int focused_choice = -1;

  // The mode of a button id, -1 for Cancel and any other control.
  int ModeOfButton(int id) const;
  int ButtonOfMode(int mode) const;
  int mode_count() const { return static_cast<int>(buttons_.size()); }

 protected:
  void OnInitDialog() override;
  void OnCommand(int id) override;
  void OnOK() override;
  void OnFocusControl(int id) override;

 private:
  friend void TrackModeButtonFocus(CModeChooserDlg& dialog, int focused_id);
  std::vector<int> buttons_;
};

// The focus handler of the chooser buttons: the focused choice becomes the
// mode of the focused button, -1 for Cancel; another control leaves it.
void TrackModeButtonFocus(CModeChooserDlg& dialog, int focused_id);

}  // namespace commands::draw
