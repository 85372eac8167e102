// A Photo CD image pack read at the base size its first byte chooses.
#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const int picture_size = 1 + data[0] % 3;
  return fuzz::FuzzDecoder(fuzz::BytesView(data + 1, size - 1), imageeditor::InfoPCD,
                           [&](std::string_view bytes, imageeditor::DecodedImage* out) {
                             return imageeditor::DecodePCD(bytes, picture_size, out);
                           });
}
