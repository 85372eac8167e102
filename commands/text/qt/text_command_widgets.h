// The Qt side of the text commands' dialogs: the tab pages of the text size
// change dialog and the base-point picker of the numeric text dialog.
#pragma once

namespace commands::text {

// Registers the widget factories of the dialogs' picture controls (once;
// later calls do nothing more).
void InstallQtTextCommandDialogs();

}  // namespace commands::text
