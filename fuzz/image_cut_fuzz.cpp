// A Dr. Halo picture with its palette file: the first two bytes give the
// palette file's length, its bytes follow, then the picture's.
#include <algorithm>

#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t palette_size = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
  const std::string_view palette = fuzz::BytesView(data + 2, palette_size);
  return fuzz::FuzzDecoder(fuzz::BytesView(data + 2 + palette_size, size - 2 - palette_size), imageeditor::InfoCUT,
                           [&](std::string_view bytes, imageeditor::DecodedImage* out) {
                             return imageeditor::DecodeCUT(bytes, palette, out);
                           });
}
