// Windows metafiles drawn into a picture by libwmf: the metafile's frame
// (its placeable header's, or what its records reach) stretched over width
// x height pixels on white.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/image/raster.h"

namespace platform::image {

// kNotThisFormat for bytes that are no metafile, kDamaged for one libwmf
// cannot play, kTooLarge for a side of 0 or above 65,535 or a drawing
// surface (four bytes a pixel) beyond kMaxRasterBytes.
CodecResult PlayMetafile(std::string_view bytes, std::uint32_t width, std::uint32_t height, Raster* out);

}  // namespace platform::image
