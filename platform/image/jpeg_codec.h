// JPEG files through libjpeg-turbo: the header, decoding and encoding.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/image/raster.h"

namespace platform::image {

enum class JpegDct { kIntegerSlow = 0, kIntegerFast = 1, kFloat = 2 };

struct JpegInfo {
  std::uint32_t width = 0, height = 0;
  int components = 0;  // 1 grey, 3 colour, 4 CMYK
  bool progressive = false;
  bool arithmetic = false;
  double x_dpi = 0, y_dpi = 0;
  // The size the rows come in: the picture's, or a shrunk decode's.
  std::uint32_t output_width = 0, output_height = 0;
};

CodecResult ReadJpegInfo(std::string_view bytes, JpegInfo* info);

// The Orientation a camera wrote into the file's Exif block (1 to 8, as
// OrientRaster takes it); 1 when there is none or it cannot be read. The
// decoders give the rows as stored.
int JpegExifOrientation(std::string_view bytes);

// Decodes to kGrey (one component) or kRgb; CMYK pictures become kRgb.
CodecResult DecodeJpeg(std::string_view bytes, JpegDct dct, Raster* raster,
                       JpegInfo* info = nullptr);

// Decodes straight into rows the caller holds: `begin` sees the header
// (and may refuse with its own result), `row_of(y)` gives row y from the
// top, width x 3 bytes (blue first with `blue_first`) or width bytes for
// grey pictures. Saves a copy of large pictures. A large sequential picture
// is decoded in parts on several threads, so `row_of` may be called from
// several threads at once, each time for another row, and must only work
// out where the row is; a row may be written twice (a damaged file is
// decoded again from the start on one thread), but holds what one decoder
// gives once the call returns.
CodecResult DecodeJpegRows(std::string_view bytes, JpegDct dct, bool blue_first,
                           const std::function<CodecResult(const JpegInfo&)>& begin,
                           const std::function<std::uint8_t*(std::uint32_t)>& row_of,
                           JpegInfo* info = nullptr);

// The same, shrunk while decoding by libjpeg's scaling to 1/`scale_denom`
// (1, 2, 4 or 8; rounded up per side): far less work for thumbnails. The
// rows are output_width wide.
CodecResult DecodeJpegRowsScaled(std::string_view bytes, JpegDct dct, bool blue_first, int scale_denom,
                                 const std::function<CodecResult(const JpegInfo&)>& begin,
                                 const std::function<std::uint8_t*(std::uint32_t)>& row_of,
                                 JpegInfo* info = nullptr);

struct JpegEncodeOptions {
  int quality = 85;  // 1-100
  bool progressive = false;
  JpegDct dct = JpegDct::kIntegerSlow;
  int dpi = 0;  // 0: no resolution stored
};

// Encodes a kGrey or kRgb raster.
CodecResult EncodeJpeg(const Raster& raster, const JpegEncodeOptions& options, std::string* out);
// The same from rows handed out top first (`header` gives the fields, its
// pixels are not read), so that a picture held in another layout needs no
// whole copy; `blue_first`: colour rows in blue, green, red order.
CodecResult EncodeJpegRows(const Raster& header, bool blue_first,
                           const std::function<const std::uint8_t*(std::uint32_t)>& row_of,
                           const JpegEncodeOptions& options, std::string* out);

}  // namespace platform::image
