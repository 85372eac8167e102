// A PC Paint / Pictor picture read as the image editor opens it.
#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::FuzzDecoder(fuzz::BytesView(data, size), imageeditor::InfoPIC, imageeditor::DecodePIC);
}
