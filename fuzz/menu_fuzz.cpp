// An installation's menu file: cleaned into lines, then each of the four
// main menus read from it, as the main window does at start.
#include "app/menu_file.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = CleanMenuLines(fuzz::BytesView(data, size));
  for (const char* name : kMainMenuNames) {
    MenuNode menu;
    ReadMenu(lines, name, &menu);
  }
  for (const std::string& line : lines) SplitMenuLine(line);
  return 0;
}
