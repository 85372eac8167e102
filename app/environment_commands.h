// The environment settings sheet (SETENV, 32879) run against the
// application: the copy is filled from its settings, and on OK applied with
// the messages, the drawings' redraw, the menu and the saved sections.
#pragma once

#include <string>

#include "app/environment_settings.h"

class COrvaneApp;

namespace app {

// Applies a confirmed copy: the settings rules, messages 40229 and 40231,
// "Text"/"bUseSysTextStyleDelay" and "General"/"nRecentFont" in the profile,
// the drawings deselected and repainted when needed, the main frame
// repainted (its menu follows the 3D mode), "General", "3D" and
// "HiddenSurface" saved.
EnvironmentApplyResult ApplyEnvironmentSheet(COrvaneApp& app,
                                             const EnvironmentSettingsRecord& record);

// Runs the sheet over the application's settings; true on OK.
bool RunEnvironmentSheet(COrvaneApp* app);

// The name of an embedded item: "O'Client #" and its number in four digits.
std::string MakeOleItemName(int number);

}  // namespace app
