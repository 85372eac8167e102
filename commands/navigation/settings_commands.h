// The view's settings commands in the application's command table:
// SETDRAFT, SETGRID, SETWP, GRIDORG and VIEWSTORE.
#pragma once

namespace view::navigation {

void RegisterViewSettingsCommands();

}  // namespace view::navigation
