// A user profile (".usr", a dump of the application's settings key) parsed
// and, when taken, written out again and parsed back to the same values.
#include <cstdlib>

#include "app/user_profile.h"
#include "fuzz/fuzz_input.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::SettingsStore parsed;
  std::string log;
  if (!app::ParseProfileText(fuzz::BytesView(data, size), app::kProfileApplicationKey, parsed, &log))
    return 0;
  // What was read dumps and reads back alike (strings without a line break).
  const std::string dump = app::DumpProfileText(parsed, app::kProfileApplicationKey, nullptr);
  platform::SettingsStore again;
  app::ParseProfileText(dump, app::kProfileApplicationKey, again, nullptr);
  if (app::DumpProfileText(again, app::kProfileApplicationKey, nullptr) != dump) std::abort();
  return 0;
}
