#include "commands/text/command_profile.h"

#include "app/orvane_app.h"
#include "platform/settings_store.h"

namespace commands::text {

platform::Profile& CommandProfile() {
  COrvaneApp* app = TheApp();
  return app ? app->profile() : platform::AppProfile();
}

}  // namespace commands::text
