// A colour list file ("%d,%d,%d,%s" lines), and one entry in the settings'
// text form.
#include "fuzz/fuzz_input.h"
#include "ui/color_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  ui::ColorListTable table;
  table.ReadText(bytes);
  ui::ColorListEntry entry;
  ui::ParseColorListSetting(std::string(bytes), &entry);
  return 0;
}
