// The drawn controls of the drawing commands' option dialogs on screen: the
// picture of the arc kind and the circle's origin control.
#pragma once

namespace commands::draw {

// Installs the picture factories of the dialog templates (once, before a
// dialog is shown).
void InstallDrawDialogWidgets();

}  // namespace commands::draw
