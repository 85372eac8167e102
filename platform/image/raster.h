// The neutral picture the image-file codecs hand over and take: rows from
// the top, each sample one byte, packed without padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform::image {

enum class PixelLayout {
  kGrey,       // 1 byte per pixel
  kGreyAlpha,  // grey, alpha
  kRgb,        // red, green, blue
  kRgba,       // red, green, blue, alpha
  kIndexed,    // 1 byte per pixel: an index into `palette`
};

int ChannelsOf(PixelLayout layout);

struct Raster {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  PixelLayout layout = PixelLayout::kRgb;
  // Bits per sample in the file (1, 2, 4, 8, 16): a 1-bit picture is kept
  // as kIndexed or kGrey with values 0 and 1.
  int source_bits = 8;
  std::vector<std::uint8_t> pixels;
  std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue
  std::vector<std::uint8_t> palette_alpha;           // per entry; may be shorter
  double x_dpi = 0, y_dpi = 0;                        // 0: not stored

  std::size_t row_bytes() const { return static_cast<std::size_t>(width) * ChannelsOf(layout); }
  std::uint8_t* row(std::uint32_t y) { return pixels.data() + y * row_bytes(); }
  const std::uint8_t* row(std::uint32_t y) const { return pixels.data() + y * row_bytes(); }
};

enum class CodecResult {
  kOk,
  kNotThisFormat,  // the signature or header is not the codec's
  kDamaged,        // the data end early or contradict the header
  kTooLarge,       // a side above 65,535, or too large to hold
  kUnsupported,    // a valid variant this codec does not read or write
  kOutOfMemory,
};

// The largest picture a decoder allocates, so that a damaged header cannot
// ask for more memory than any image the programs open.
constexpr std::uint32_t kMaxRasterSide = 65535;
constexpr std::size_t kMaxRasterBytes = std::size_t{1} << 30;

// Checks the sides and allocates the pixels; kTooLarge or kOutOfMemory.
CodecResult AllocateRaster(Raster* raster, std::uint32_t width, std::uint32_t height,
                           PixelLayout layout);

// Turns and mirrors the picture as an EXIF Orientation value (2 to 8) asks,
// so that it stands as the camera was held: 2 mirrored left to right, 3
// turned half round, 4 mirrored top to bottom, 5 mirrored about the
// diagonal from the top left, 6 turned a quarter clockwise, 7 mirrored
// about the other diagonal, 8 turned a quarter anticlockwise. A quarter
// turn swaps the sides and the resolution. 1 and any other value leave the
// picture; kOutOfMemory leaves it as it was.
CodecResult OrientRaster(Raster* raster, int orientation);

}  // namespace platform::image
