// The settings store's file ("settings.reg"), perhaps edited by hand: read,
// then written and read again. What the store writes it must read back
// unchanged and without complaint.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::SettingsStore store;
  std::vector<std::string> problems;
  store.MergeText(fuzz::BytesView(data, size), &problems);
  const std::string written = store.ToText();
  platform::SettingsStore back;
  std::vector<std::string> back_problems;
  back.MergeText(written, &back_problems);
  if (!back_problems.empty() || back.ToText() != written) std::abort();
  return 0;
}
