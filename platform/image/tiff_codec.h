// TIFF files through libtiff: the first directory's header, decoding and
// encoding in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/image/raster.h"

namespace platform::image {

struct TiffInfo {
  std::uint32_t width = 0, height = 0;
  int bits_per_sample = 0;
  int samples_per_pixel = 0;
  int compression = 1;  // the Compression tag: 1 none, 2 CCITT RLE, 3, 4 fax, 5 LZW, 32773 PackBits
  int photometric = 0;
  bool has_alpha = false;
  double x_dpi = 0, y_dpi = 0;
};

CodecResult ReadTiffInfo(std::string_view bytes, TiffInfo* info);

// Bilevel and 4-bit pictures decode to kIndexed (source_bits 1 or 4),
// palette ones to kIndexed, 8-bit grey to kGrey, colour to kRgb, and those
// with an alpha sample to kGreyAlpha or kRgba, CMYK strips of 8 or 16 bits
// to kRgb, 16-bit grey to kGrey or kGreyAlpha (source_bits 16, each sample
// its high byte). Other variants (16-bit colour, YCbCr, tiles) go through
// libtiff's RGBA reader; one it has no conversion for is kUnsupported.
CodecResult DecodeTiff(std::string_view bytes, Raster* raster, TiffInfo* info = nullptr);
// The same decoding with the rows handed over one at a time, for callers
// that keep pixels in their own storage: `begin(header)` gets the fields,
// layout and palette (no pixels) before the first row and may refuse with
// its own result; `take_row(y, row)` then gets each row, top first, in the
// header's layout.
CodecResult DecodeTiffRows(std::string_view bytes, const std::function<CodecResult(const Raster&)>& begin,
                           const std::function<void(std::uint32_t, const std::uint8_t*)>& take_row,
                           TiffInfo* info = nullptr);

struct TiffEncodeOptions {
  int compression = 1;  // 1, 2, 3, 4 (bilevel only), 5, 32773
  double dpi = 0;       // 0: none stored
};

// Encodes kIndexed (source_bits 1, 4 or 8), kGrey, kGreyAlpha, kRgb or kRgba.
CodecResult EncodeTiff(const Raster& raster, const TiffEncodeOptions& options, std::string* out);
// The same with the rows handed over one at a time: `header` gives the
// fields and palette (its pixels are not read), `row_of(y)` row y.
CodecResult EncodeTiffRows(const Raster& header, const std::function<const std::uint8_t*(std::uint32_t)>& row_of,
                           const TiffEncodeOptions& options, std::string* out);

}  // namespace platform::image
