// A ".jpg" file read as the raster picture (always 24 bits).
#include <cstdlib>

#include "exchange/raster/dib_image.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exchange::raster::CDibImage image;
  if (image.ReadJpeg(fuzz::BytesView(data, size)) && image.bit_count() != 24) std::abort();
  return 0;
}
