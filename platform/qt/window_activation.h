// The window that was active when a dialog, message box or file dialog came
// up becomes active again when it goes, with its focus where it was (in a
// drawing view, whose next click then counts). A window manager does so by
// itself; on an X display without one the focus would go nowhere, and the
// first click into the drawing would only activate its window.
#pragma once

class QApplication;
class QWidget;

namespace platform {

// Keeps that rule for every top-level window of the program (floating tool
// windows, menus and tool tips excepted); installing it twice changes
// nothing. Such a window that comes up while the program has the
// activation takes it, as a window manager would see to. A window gives
// the activation back when it goes while it was active, or while its own
// activation had not arrived yet (a click right after it came up): the
// program then still counts its owner active. A window that comes up while
// nothing is active takes the owner of the window activated last, if that
// one went (a dialog that comes back at once after its OK, before the
// activation it gave back arrived: the new one then gets the activation),
// or else the window it belongs to (no window of the program was ever
// active).
void KeepActivationAcrossDialogs(QApplication& application);

// Activates `owner` (nothing when it is null or hidden). On X the server's
// focus is also set at the server's current time: Qt asks with the time of
// the last event it saw, older than the dialog's own unmapping, and the
// server ignores a focus request older than its last change of the focus.
void ActivateWindowAgain(QWidget* owner);

// Whether a mouse button is held down now, as the window system sees it. A
// window manager that activates a window on a press hands the press on
// after the activation, so while the activation is being handled the
// program has not seen the press yet: on X the server's pointer state
// tells; elsewhere the buttons the program has seen.
bool PointerButtonHeld();

}  // namespace platform
