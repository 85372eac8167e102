// The drawn controls of the drawing commands' option dialogs on screen: the
// picture of the arc kind, the origin controls of the circle, ellipse and
// box dialogs, the figure buttons of the box and break-line dialogs, and the
// pattern previews and choosers of the custom hatch dialogs.
#pragma once

namespace commands::draw {

// Installs the picture factories of the dialog templates (once, before a
// dialog is shown).
void InstallDrawDialogWidgets();

}  // namespace commands::draw
