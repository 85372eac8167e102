// The Qt side of the overlay dialog: the report list of overlays with its
// seven columns, several selected rows and a combo box over a clicked
// cell; the check boxes that show mixed states; the kept placement.
#pragma once

namespace document {

void InstallQtOverlayDialog();

}  // namespace document
