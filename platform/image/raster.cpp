/*
 * Sizes, allocates and turns the byte-packed pictures the codecs share. ChannelsOf gives the bytes
 * per pixel on which the allocation and every row offset rest.
 */
#include "platform/image/raster.h"

#include <cstring>
#include <new>
#include <utility>

namespace platform::image {

int ChannelsOf(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kGrey:
    case PixelLayout::kIndexed: return 1;
    case PixelLayout::kGreyAlpha: return 2;
    case PixelLayout::kRgb: return 3;
    case PixelLayout::kRgba: return 4;
  }
  return 1;
}

// Sides and layout are set before the allocation, so after kOutOfMemory they no longer match the
// pixels and the caller must clear the raster. Palette and resolution are not touched.
CodecResult AllocateRaster(Raster* raster, std::uint32_t width, std::uint32_t height,
                           PixelLayout layout) {
  if (width == 0 || height == 0) return CodecResult::kDamaged;
  if (width > kMaxRasterSide || height > kMaxRasterSide) return CodecResult::kTooLarge;
  // Widened before multiplying, as 40,000 x 40,000 x 4 would wrap in 32 bits.
  const std::size_t bytes = static_cast<std::size_t>(width) * height * ChannelsOf(layout);
  if (bytes > kMaxRasterBytes) return CodecResult::kTooLarge;
  raster->width = width;
  raster->height = height;
  raster->layout = layout;
  try {
    raster->pixels.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    return CodecResult::kOutOfMemory;
  }
  return CodecResult::kOk;
}

CodecResult OrientRaster(Raster* raster, int orientation) {
  if (orientation < 2 || orientation > 8) return CodecResult::kOk;
  const std::uint32_t width = raster->width, height = raster->height;
  const bool quarter = orientation >= 5;
  const std::uint32_t turned_width = quarter ? height : width, turned_height = quarter ? width : height;
  const std::size_t channels = static_cast<std::size_t>(ChannelsOf(raster->layout));
  // Pixels move to places not yet read, so they go to a second buffer; the raster changes only
  // once all are copied.
  std::vector<std::uint8_t> turned;
  try {
    turned.resize(raster->pixels.size());
  } catch (const std::bad_alloc&) {
    return CodecResult::kOutOfMemory;
  }
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* from = raster->row(y);
    for (std::uint32_t x = 0; x < width; ++x, from += channels) {
      std::uint32_t to_x = x, to_y = y;
      switch (orientation) {
        case 2: to_x = width - 1 - x; break;
        case 3: to_x = width - 1 - x; to_y = height - 1 - y; break;
        case 4: to_y = height - 1 - y; break;
        case 5: to_x = y; to_y = x; break;
        case 6: to_x = height - 1 - y; to_y = x; break;
        case 7: to_x = height - 1 - y; to_y = width - 1 - x; break;
        case 8: to_x = y; to_y = width - 1 - x; break;
      }
      // Rows are now turned_width long. In a 3 x 2 picture with orientation 6, the top left pixel
      // goes to to_x = 2 - 1 - 0 = 1, to_y = 0, the top right of a 2 x 3 picture.
      std::memcpy(turned.data() + (static_cast<std::size_t>(to_y) * turned_width + to_x) * channels, from, channels);
    }
  }
  raster->pixels = std::move(turned);
  raster->width = turned_width;
  raster->height = turned_height;
  if (quarter) std::swap(raster->x_dpi, raster->y_dpi);
  return CodecResult::kOk;
}

}  // namespace platform::image
