// The window that was active when a dialog or message box came up becomes
// active again when it goes, with its focus where it was (in a drawing view,
// whose next click then counts). A window manager does so by itself; on an X
// display without one the focus would go nowhere, and the first click into
// the drawing would only activate its window.
#pragma once

class QWidget;

namespace platform {

// Activates `owner` (nothing when it is null or hidden). On X the server's
// focus is also set at the server's current time: Qt asks with the time of
// the last event it saw, older than the dialog's own unmapping, and the
// server ignores a focus request older than its last change of the focus.
void ActivateWindowAgain(QWidget* owner);

}  // namespace platform
