// Running any dialog model modally: through the modal runner the Qt layer
// installs (ui/command_dialog.h, SetModalRunner), or headless by opening it
// (tests install scripted runners).
#pragma once

namespace ui {

class DialogModel;

// The dialog's result: 1 OK, 2 Cancel, and 2 when it did not end with one.
int RunModalDialog(DialogModel& dialog);

}  // namespace ui
