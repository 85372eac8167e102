// The Qt side of the annotation dialogs: the tab pages of the tabbed
// option frame, the picture buttons of the size pages and the buttons of
// the shape picker.
#pragma once

namespace commands::annotation {

// Registers the pictures and the widget factories of the dialogs' picture
// controls (once; later calls do nothing more).
void InstallQtAnnotationDialogs();

// Shows the tab pages of another dialog built on the tabbed option frame
// (its template id), placed and watched like those of the annotation
// dialogs.
void InstallTabbedOptionFrame(int dialog_template_id);

}  // namespace commands::annotation
