// The Qt side of the 3D modelling commands' dialogs: the plane-kind
// picture buttons of MIRROR3D as one checkable, exclusive button group.
#pragma once

namespace commands::model3d {

// Registers the widget factories (once; later calls do nothing more).
void InstallModel3dDialogWidgets();

}  // namespace commands::model3d
