// A raw pixel file read with the options its first bytes choose (as the
// RAW options dialog would give them).
#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  imageeditor::RawLayout layout;
  layout.layout = data[0] % 15;
  layout.order = 1 + data[1] % 2;
  layout.flip = data[2] & 1;
  layout.width = 1 + data[3] % 64;
  layout.height = 1 + data[4] % 64;
  layout.header_size = data[5] | data[6] << 8;
  return fuzz::FuzzDecoder(fuzz::BytesView(data + 8, size - 8), imageeditor::InfoRAW,
                           [&](std::string_view bytes, imageeditor::DecodedImage* out) {
                             return imageeditor::DecodeRAW(bytes, layout, out);
                           });
}
