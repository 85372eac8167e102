// A Windows metafile drawn as the image editor opens it, at a small size.
#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::FuzzDecoder(fuzz::BytesView(data, size), imageeditor::InfoWMF,
                           [](std::string_view bytes, imageeditor::DecodedImage* out) {
                             return imageeditor::DecodeWMF(bytes, 64, 48, out);
                           });
}
