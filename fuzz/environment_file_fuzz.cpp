// An environment file (the customisation tables of another installation)
// read into a full set of tables, option commands included.
#include <array>
#include <vector>

#include "app/command_popup.h"
#include "app/environment_file.h"
#include "app/toolbars.h"
#include "fuzz/fuzz_input.h"
#include "platform/settings_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  std::array<std::string, kCommandAliasSlots> names1, names2;
  // Static like the option records below, so it is built once and not reset between inputs: a run
  // may start with entries an earlier one read.
  static KeyAssignTables keys;
  app::CommandPopupMenu popup;
  static std::array<OptionCommandRecord, OptionCommandRecord::kSlots> options;
  int option_count = 0;
  std::array<AttributeSet, 255> sets{};
  OldFormatMaps mpp, mpw;
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Fuzz");
  app::ToolBarSet bars;
  std::vector<TextStyle> styles;
  int style_count = 0;
  // Holds only the addresses of the tables above, which must therefore outlive both the read and
  // the write below.
  app::EnvironmentTables t;
  t.names1 = &names1;
  t.names2 = &names2;
  t.keys = &keys;
  t.popup = &popup;
  t.option_commands = &options;
  t.option_command_count = &option_count;
  t.attribute_sets = &sets;
  t.mpp = &mpp;
  t.mpw = &mpw;
  t.profile = &profile;
  t.toolbars = &bars;
  t.text_styles = &styles;
  t.text_style_count = &style_count;
  // Stands in for registration: a record with an empty Path answers -1, one with a path 0, so
  // input decides which answer the reader gets.
  t.reregister_option_command = [](OptionCommandRecord& r) { return r.Path.empty() ? -1 : 0; };
  app::ReadEnvironmentText(bytes, t, true);
  // What was read writes out again.
  app::EnvironmentExportChoices all;
  all.bOptionCommand = 1;
  (void)app::EnvironmentFileText(t, all, "4, 0, 0, 0");
  // No result is compared, so only a crash or a sanitizer report fails a run.
  return 0;
}
