#include "analysis/takeoff/takeoff_settings.h"

#include "app/orvane_app.h"

namespace analysis::takeoff {

platform::Profile* TakeOffSettings() {
  COrvaneApp* app = TheApp();
  return app ? &app->profile() : nullptr;
}

}  // namespace analysis::takeoff
