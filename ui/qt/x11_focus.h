// The X server's keyboard focus moved to one of the program's windows at
// once, for a dialog that goes and passes its focus back: Qt asks with the
// time of the last event it saw, and the server ignores a request older than
// its last change of the focus (a dialog's own unmapping is one). Without a
// window manager nothing else would give the focus back.
#pragma once

class QWidget;

namespace ui {

// Sets the X focus to `window`'s top-level window at the server's current
// time; nothing on other platforms or without an X display.
void GiveX11FocusNow(QWidget* window);

}  // namespace ui
