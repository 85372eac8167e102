// A palette file read as the load-palette command reads it: the text reader
// first, the RIFF reader when the text reader says it is not its kind. What
// loads writes back and reads again to the same entries.
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "imageeditor/processing/colour/palette_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace imageeditor;
  const std::string_view bytes = fuzz::BytesView(data, size);
  ColourTable entries{};
  std::uint32_t count = 0;
  Status status = ParsePaletteText(bytes, &entries, &count);
  bool text = true;
  if (status == kNotPaletteFile) {
    status = ParsePaletteRiff(bytes, &entries, &count);
    text = false;
  }
  if (Failed(status)) {
    if (count != 0) std::abort();
    return 0;
  }
  if (count != 16 && count != 256) std::abort();
  const std::string again = text ? PaletteTextBytes(entries.data(), count)
                                 : PaletteRiffBytes(entries.data(), count);
  ColourTable reread{};
  std::uint32_t reread_count = 0;
  const Status second = text ? ParsePaletteText(again, &reread, &reread_count)
                             : ParsePaletteRiff(again, &reread, &reread_count);
  if (Failed(second) || reread_count != count) std::abort();
  for (std::uint32_t i = 0; i < count; ++i)
    if (std::memcmp(reread.data() + 4 * i, entries.data() + 4 * i, 3) != 0) std::abort();
  return 0;
}
