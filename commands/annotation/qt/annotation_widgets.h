// The Qt side of the annotation dialogs: the tab pages of the tabbed
// option frame, the picture buttons of the size pages and the buttons of
// the shape picker.
#pragma once

namespace commands::annotation {

// Registers the pictures and the widget factories of the dialogs' picture
// controls (once; later calls do nothing more).
void InstallQtAnnotationDialogs();

}  // namespace commands::annotation
