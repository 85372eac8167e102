// A JPEG file decoded shrunk as the browser decodes large photographs for
// their thumbnails: the first byte picks the scale (1/2, 1/4, 1/8), the
// rest is the file. The rows come in the shrunk size libjpeg announces.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/image/jpeg_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace platform::image;
  if (size < 1) return 0;
  const int denom = 2 << (data[0] % 3);
  const std::string_view bytes = fuzz::BytesView(data + 1, size - 1);
  std::vector<std::uint8_t> row;
  JpegInfo announced;
  DecodeJpegRowsScaled(
      bytes, JpegDct::kIntegerFast, true, denom,
      [&](const JpegInfo& info) {
        // libjpeg rounds each side up.
        if (info.output_width != (info.width + denom - 1) / denom ||
            info.output_height != (info.height + denom - 1) / denom)
          std::abort();
        if (std::uint64_t{info.output_width} * 3 > (1u << 26)) return CodecResult::kTooLarge;
        announced = info;
        row.assign(std::size_t{info.output_width} * 3, 0);
        return CodecResult::kOk;
      },
      [&](std::uint32_t y) {
        if (y >= announced.output_height) std::abort();
        return row.data();
      });
  return 0;
}
