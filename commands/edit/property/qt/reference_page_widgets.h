// The Qt side of the overlay, symbol and image pages: the file dialog, the
// folder browser and the colour dialog behind their buttons, and the
// mask-colour button of the image page.
#pragma once

namespace commands::edit::property {

// Installs the choosers as the pages' defaults and the image page's
// colour button (once).
void InstallReferencePageWidgets();

}  // namespace commands::edit::property
