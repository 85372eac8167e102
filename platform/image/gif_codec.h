// GIF files through giflib: the header, the first picture, and encoding.
#pragma once

#include <string>
#include <string_view>

#include "platform/image/raster.h"

namespace platform::image {

struct GifInfo {
  std::uint32_t width = 0, height = 0;  // of the picture read
  bool version89a = false;
  bool interlaced = false;              // of the first picture
  int bits_per_pixel = 0;               // of its colour table
  int transparent_index = -1;
};

CodecResult ReadGifInfo(std::string_view bytes, GifInfo* info);

// The first picture on its logical screen as kIndexed; the transparent
// index of its graphic control extension in `info`.
CodecResult DecodeGif(std::string_view bytes, Raster* raster, GifInfo* info = nullptr);

struct GifEncodeOptions {
  bool version89a = true;
  bool interlaced = false;
  int transparent_index = -1;  // written only for 89a
};

// Encodes a kIndexed raster (at most 256 palette entries).
CodecResult EncodeGif(const Raster& raster, const GifEncodeOptions& options, std::string* out);

}  // namespace platform::image
