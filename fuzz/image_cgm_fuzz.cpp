// A CGM file read as the image editor opens it, drawn at a small size.
#include "fuzz/fuzz_input.h"
#include "fuzz/image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz::FuzzVectorDecoder(fuzz::BytesView(data, size), imageeditor::DecodeCGM);
}
