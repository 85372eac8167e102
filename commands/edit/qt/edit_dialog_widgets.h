// The Qt side of the editing commands' dialogs: the pages of COPY's tabbed
// option dialog in a tab widget.
#pragma once

namespace commands::edit {

// Registers the widget factories (once; later calls do nothing more).
void InstallEditDialogWidgets();

}  // namespace commands::edit
