// The Qt side of the editing commands' dialogs: the pages of COPY's and
// COPYPASTE's tabbed option dialogs in tab widgets, the file previews of
// COPYPASTE's pages and its file, folder and colour choosers.
#pragma once

namespace commands::edit {

// Registers the widget factories (once; later calls do nothing more).
void InstallEditDialogWidgets();

}  // namespace commands::edit
