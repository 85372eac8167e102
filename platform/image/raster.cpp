#include "platform/image/raster.h"

#include <new>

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

CodecResult AllocateRaster(Raster* raster, std::uint32_t width, std::uint32_t height,
                           PixelLayout layout) {
  if (width == 0 || height == 0) return CodecResult::kDamaged;
  if (width > kMaxRasterSide || height > kMaxRasterSide) return CodecResult::kTooLarge;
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

}  // namespace platform::image
