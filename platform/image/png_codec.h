// PNG files through libpng: the header, decoding and encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/image/raster.h"

namespace platform::image {

struct PngInfo {
  std::uint32_t width = 0, height = 0;
  int bit_depth = 0;   // per sample
  int colour_type = 0; // the file's: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
  bool interlaced = false;
  int channels = 0;
  double x_dpi = 0, y_dpi = 0;  // from pHYs; 0: not stored
};

CodecResult ReadPngInfo(std::string_view bytes, PngInfo* info);

// Palette pictures decode to kIndexed (with palette_alpha from tRNS), grey
// ones to kGrey (values 0 to 2^bits - 1 for depths below 8, source_bits
// telling the depth), colour to kRgb or kRgba; 16-bit samples keep their
// high byte.
CodecResult DecodePng(std::string_view bytes, Raster* raster, PngInfo* info = nullptr);

struct PngEncodeOptions {
  bool interlaced = false;
  int transparent_index = -1;  // kIndexed only: a tRNS making that entry clear
  int compression_level = 6;   // zlib's 0 to 9
};

// Encodes kIndexed (at source_bits 1, 4 or 8), kGrey, kGreyAlpha, kRgb or kRgba.
CodecResult EncodePng(const Raster& raster, const PngEncodeOptions& options, std::string* out);

}  // namespace platform::image
