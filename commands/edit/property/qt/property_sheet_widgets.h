// The Qt side of the entity property sheet: its pages in a tab widget.
#pragma once

namespace commands::edit::property {

// Registers the widget factory of the sheet's tab control (once).
void InstallPropertySheetWidgets();

// The widgets of the dimension and leader pages (run by the above).
void InstallDimensionPageWidgets();

}  // namespace commands::edit::property
