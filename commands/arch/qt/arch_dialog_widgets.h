// The drawn controls of the architectural commands' option dialogs on
// screen: the tab pages of the door and sliding door dialogs, and the kind
// buttons of their size pages, each showing its kind's picture, held down
// while it is the chosen kind; the stair wizard's Tab map.
#pragma once

namespace commands::arch {

// Installs the picture factories of the page templates (once, before a
// dialog is shown).
void InstallArchDialogWidgets();

}  // namespace commands::arch
