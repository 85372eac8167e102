// A ".tif" file read as the raster picture, and written back when it loads.
#include <string>

#include "exchange/raster/dib_image.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exchange::raster::CDibImage image;
  if (image.ReadTiff(fuzz::BytesView(data, size))) {
    std::string out;
    image.TiffBytes(-1, &out);
  }
  return 0;
}
