// The settings section the take-off windows and commands share.
#pragma once

namespace platform {
class Profile;
}

namespace analysis::takeoff {

inline constexpr const char* kTakeOffSection = "Adding";

// The application's profile; null without an application.
platform::Profile* TakeOffSettings();

}  // namespace analysis::takeoff
