// The "PopupMenu" section of a profile (from a user profile or an imported
// environment file): lines "key=value" stored into the section, then read
// into the command popup pages. The pages must come out sound, and what is
// written reads back the same once the stored form has settled.
#include <cstdlib>

#include "app/command_popup.h"
#include "fuzz/fuzz_input.h"
#include "platform/settings_store.h"

namespace {

bool Sound(const app::CommandPopupMenu& popup) {
  if (popup.extension_columns < 0 || popup.extension_columns > app::kMaxExtensionColumns) return false;
  if (popup.extension_page < 0 || popup.extension_page >= app::kPopupPages) return false;
  if (popup.current_page() < 0 || popup.current_page() >= app::kPopupPages) return false;
  for (const auto& page : popup.pages) {
    if (page[0] != app::kPageTurnId) return false;
    for (int id : page) {
      if (id == 0) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text = fuzz::BytesView(data, size);
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\TeskSystem\\VEL-MOR4");
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos)
      profile.WriteString("PopupMenu", line.substr(0, equals), line.substr(equals + 1));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  app::CommandPopupMenu popup;
  popup.LoadSettings(profile);
  if (!Sound(popup)) std::abort();
  popup.Layout();

  // Saved and read twice: the second reading gives what the first did.
  popup.SaveSettings(profile);
  app::CommandPopupMenu first;
  first.LoadSettings(profile);
  first.SaveSettings(profile);
  app::CommandPopupMenu second;
  second.LoadSettings(profile);
  if (first.pages != second.pages || first.shown_2d != second.shown_2d ||
      first.page_names != second.page_names || !Sound(second))
    std::abort();
  return 0;
}
