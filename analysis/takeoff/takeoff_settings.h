// The settings section the take-off windows and commands share.
#pragma once

#include <string_view>
#include <vector>

#include "ui/canvas.h"

namespace platform {
class Profile;
}

namespace analysis::takeoff {

inline constexpr const char* kTakeOffSection = "Adding";

// The application's profile; null without an application.
platform::Profile* TakeOffSettings();

// A window rectangle kept as <prefix>"X", "Y", "W", "H" in "Adding". Load
// leaves *rect alone unless all four are stored with a size above 0.
void LoadWindowRect(std::string_view prefix, ui::Rect* rect);
void SaveWindowRect(std::string_view prefix, const ui::Rect& rect);

// Column widths kept as <prefix>"00", "01", ... in "Adding"; Load reads over
// the defaults the vector holds (a stored width below 0 is ignored).
void LoadColumnWidths(std::string_view prefix, std::vector<int>* widths);
void SaveColumnWidths(std::string_view prefix, const std::vector<int>& widths);

}  // namespace analysis::takeoff
