// The Qt side of the text commands' dialogs: the tab pages of the text size
// change dialog, the base-point picker of the numeric text dialog, and the
// file dialogs, popup menus and template picker the entry dialog's menus
// open.
#pragma once

namespace commands::text {

// Registers the widget factories of the dialogs' picture controls and the
// choosers (once; later calls do nothing more).
void InstallQtTextCommandDialogs();

}  // namespace commands::text
