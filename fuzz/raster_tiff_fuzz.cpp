// A ".tif" file read as the raster picture, and written back when it loads.
// A few bytes of fax or LZW data may stand for a picture of tens of millions
// of pixels, which takes seconds to walk under the fuzzer's instrumentation
// and shows nothing new; the unit tests read such pictures, and the fuzzer
// passes over those its header declares beyond 2^24 pixels.
#include <cstdint>
#include <string>

#include "exchange/raster/dib_image.h"
#include "fuzz/fuzz_input.h"
#include "platform/image/tiff_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::BytesView(data, size);
  platform::image::TiffInfo info;
  if (platform::image::ReadTiffInfo(bytes, &info) == platform::image::CodecResult::kOk &&
      static_cast<std::uint64_t>(info.width) * info.height > (std::uint64_t{1} << 24))
    return 0;
  exchange::raster::CDibImage image;
  if (image.ReadTiff(bytes)) {
    std::string out;
    image.TiffBytes(-1, &out);
  }
  return 0;
}
