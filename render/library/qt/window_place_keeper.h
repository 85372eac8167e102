// Keeps a dialog window's place for its DialogWindowPlace: on the first
// showing the window takes the saved size (at the cursor, kept on the
// screen, or at the saved place), and every move or resize renews the
// rectangle the dialog writes when it is destroyed.
#pragma once

class QWidget;

namespace render::library {

struct DialogWindowPlace;

// `inside` is any widget of the dialog window (the window is found from it
// once it is shown). The place must outlive the window.
void KeepWindowPlace(QWidget* inside, DialogWindowPlace* place);

}  // namespace render::library
