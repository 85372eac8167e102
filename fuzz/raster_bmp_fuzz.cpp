// A ".bmp" file read as the raster picture: what loads holds rows of the
// size its header gives and writes back a file that reads the same.
#include <cstdlib>

#include "exchange/raster/dib_image.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  exchange::raster::CDibImage image;
  if (!image.ReadBmp(fuzz::BytesView(data, size))) {
    if (!image.empty()) std::abort();
    return 0;
  }
  if (image.row_bytes() != exchange::raster::CDibImage::GetRowBytes(image.width(), image.bit_count()))
    std::abort();
  const std::string saved = image.BmpBytes();
  exchange::raster::CDibImage again;
  if (!again.ReadBmp(saved) || again.BmpBytes() != saved) std::abort();
  return 0;
}
