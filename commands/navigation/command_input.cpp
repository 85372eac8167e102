/*
 * Shared plumbing for the view commands: it posts prompted input requests, tests answers for a
 * cancel, and reaches the settings and the view's settings side. The lookups tolerate a missing
 * application or view side, so callers test results for null instead of checking beforehand.
 */
#include "commands/navigation/command_input.h"

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_app.h"
#include "platform/settings_store.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"

namespace view::navigation {

void PostPrompted(command::CCommand& command, command::InputRequest* request, int id) {
  request->prompt = PromptText(id);
  command.ShowPrompt(request->prompt);
  // The commands read the answer back from this same request in OnPoint, so it has to outlive the
  // call; they pass a member, not a local.
  command.StartInput(request);
}

bool CancelsInput(const command::InputRequest& r) {
  // The key counts only when no button came with the answer.
  return r.button == 2 || (r.button == 0 && r.key == command::kKeyEscape);
}

const AppSettings* CurrentSettings() {
  return TheAppSettings();
}

double ReadSettingDouble(const char* section, const char* key, double default_value) {
  command::CommandApp* app = command::TheCommandApp();
  return app ? app->GetProfileDouble(section, key, default_value) : default_value;
}

void WriteSettingDouble(const char* section, const char* key, double value) {
  if (command::CommandApp* app = command::TheCommandApp())
    app->WriteProfileDouble(section, key, value);
}

ViewSettingsTarget* ViewSettingsOf(command::CommandView* view) {
  return dynamic_cast<ViewSettingsTarget*>(NavigationOf(view));
}

}  // namespace view::navigation
