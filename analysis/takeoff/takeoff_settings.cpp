/*
 * Keeps window rectangles and column widths in the application's profile, under keys built from
 * the caller's prefix. Each function fetches the profile anew and does nothing when there is no
 * application, so a caller's defaults then stay in force.
 */
#include "analysis/takeoff/takeoff_settings.h"

#include <climits>
#include <string>

#include "command/command_app.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace analysis::takeoff {

platform::Profile* TakeOffSettings() {
  command::CommandApp* app = command::TheCommandApp();
  return app ? &app->CommandProfile() : nullptr;
}

namespace {

std::string Key(std::string_view prefix, std::string_view suffix) {
  return std::string(prefix) + std::string(suffix);
}

std::string ColumnKey(std::string_view prefix, int column) {
  // Column 2 under "ResultListColumn" becomes "ResultListColumn02".
  return std::string(prefix) + platform::FormatC("%02d", column);
}

}  // namespace

void LoadWindowRect(std::string_view prefix, ui::Rect* rect) {
  const platform::Profile* p = TakeOffSettings();
  if (!p) return;
  int v[4];
  const char* suffixes[4] = {"X", "Y", "W", "H"};
  for (int i = 0; i < 4; ++i) {
    // INT_MIN marks a missing key, because 0 and negative positions are valid screen coordinates.
    v[i] = p->GetInt(kTakeOffSection, Key(prefix, suffixes[i]), INT_MIN);
    if (v[i] == INT_MIN) return;
  }
  // The sizes are tested first, so the subtractions cannot overflow, and they in turn keep left +
  // width and top + height within int.
  if (v[2] <= 0 || v[3] <= 0 || v[0] > INT_MAX - v[2] || v[1] > INT_MAX - v[3]) return;
  *rect = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

void SaveWindowRect(std::string_view prefix, const ui::Rect& rect) {
  platform::Profile* p = TakeOffSettings();
  if (!p || rect.IsEmpty()) return;
  p->WriteInt(kTakeOffSection, Key(prefix, "X"), rect.left);
  p->WriteInt(kTakeOffSection, Key(prefix, "Y"), rect.top);
  // Sizes are stored instead of the far edges: left 5 and right 405 are kept as X 5 and W 400.
  p->WriteInt(kTakeOffSection, Key(prefix, "W"), rect.width());
  p->WriteInt(kTakeOffSection, Key(prefix, "H"), rect.height());
}

void LoadColumnWidths(std::string_view prefix, std::vector<int>* widths) {
  const platform::Profile* p = TakeOffSettings();
  if (!p) return;
  for (int c = 0; c < static_cast<int>(widths->size()); ++c) {
    // The present width is the fallback, so a missing key changes nothing.
    const int stored = p->GetInt(kTakeOffSection, ColumnKey(prefix, c), (*widths)[c]);
    if (stored >= 0) (*widths)[c] = stored;
  }
}

void SaveColumnWidths(std::string_view prefix, const std::vector<int>& widths) {
  platform::Profile* p = TakeOffSettings();
  if (!p) return;
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    p->WriteInt(kTakeOffSection, ColumnKey(prefix, c), widths[c]);
}

}  // namespace analysis::takeoff
