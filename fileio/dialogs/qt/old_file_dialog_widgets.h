// The on-screen parts of the MPP and MPW dialogs that the generic dialog
// window does not build itself: the colour swatches of the read dialogs.
#pragma once

namespace fileio {

// Registers the swatches with the dialog window (call once at start-up,
// before the dialogs are shown).
void RegisterOldFileDialogWidgets();

}  // namespace fileio
