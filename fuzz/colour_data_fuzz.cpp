// The start-up colour data file's three inverse tables (16 colours, the
// colour cube, the browser palette) read as the program reads them; a
// table that loads holds only indices of its palette.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/colour/browser_palette.h"
#include "imageeditor/processing/colour/depth_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::string_view bytes = fuzz::BytesView(data, size);
  std::array<std::uint8_t, kInverseTableSize> table{};
  for (const auto& [offset, entries] : {std::pair<std::uint32_t, std::uint32_t>{kSixteenInverseOffset, 16},
                                        {kCubeInverseOffset, 256},
                                        {kBrowserInverseOffset, 256}}) {
    if (Failed(ParseInverseTable(bytes, offset, entries, &table))) continue;
    for (std::uint8_t index : table)
      if (index >= entries) std::abort();
  }
  return 0;
}
