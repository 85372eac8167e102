// Small steps the view commands share: a numbered prompt cut to the prompt
// line's length and posted with its request, the answers that cancel a
// step, the application's settings, and the navigation sides of a view.
#pragma once

#include "command/command.h"

struct AppSettings;

namespace view::navigation {

class NavigationTarget;
class ViewSettingsTarget;

using command::PromptText;
// Shows the prompt of `id` and begins the request.
void PostPrompted(command::CCommand& command, command::InputRequest* request, int id);
// The right button or Escape.
bool CancelsInput(const command::InputRequest& request);
// The running application's settings, or null without one.
const AppSettings* CurrentSettings();
// A double of the settings store, and writing one back.
double ReadSettingDouble(const char* section, const char* key, double default_value);
void WriteSettingDouble(const char* section, const char* key, double value);

}  // namespace view::navigation
