// What the image-file targets share: a decoded picture must be a whole
// packed image, and it must survive being written and read again.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "imageeditor/dib.h"
#include "imageeditor/formats/format_library.h"
#include "imageeditor/formats/metafile.h"
#include "platform/byte_order.h"

namespace fuzz {

inline void CheckDecoded(const imageeditor::DecodedImage& decoded) {
  using namespace imageeditor;
  const DibLayout layout = LayoutOf(decoded.image);
  if (!layout.valid) std::abort();
  if (decoded.alpha) {
    const DibLayout alpha = LayoutOf(decoded.alpha);
    if (!alpha.valid || alpha.width != layout.width || alpha.height != layout.height) std::abort();
  }
  // Small pictures go through the BMP writer and reader unchanged.
  if (static_cast<std::size_t>(layout.width) * layout.height > 4096) return;
  std::string bmp;
  if (EncodeBMP(decoded.image, 0, &bmp) != kOk) std::abort();
  DecodedImage back;
  if (DecodeBMP(bmp, &back) != kOk) std::abort();
  const DibLayout again = LayoutOf(back.image);
  if (again.width != layout.width || again.height != layout.height || again.bits != layout.bits) std::abort();
  for (std::uint32_t y = 0; y < layout.height; ++y)
    for (std::uint32_t x = 0; x < layout.width; ++x)
      if (GetDIBPixelColor(x, y, back.image) != GetDIBPixelColor(x, y, decoded.image)) std::abort();
}

// Pictures the header declares larger than this are only described when
// they stay within the one limit of every reader: a few bytes of RLE or
// deflate data may stand for hundreds of megabytes, which the unit tests
// cover and which would only slow the fuzzer down. Those beyond the limit
// are decoded, and must be refused at once and without an image.
constexpr std::uint64_t kMaxFuzzedPixels = 1u << 24;

// Whether the picture a description gives lies beyond the one limit, at the
// depth it describes (an image holds at least that many bits a pixel).
inline bool BeyondTheLimit(const imageeditor::ImageFileInfoRecord& record) {
  const std::uint32_t bits = static_cast<std::uint32_t>(record.bits_per_plane) * std::max<std::uint16_t>(record.planes, 1);
  return bits != 0 && !imageeditor::DibWithinLimit(record.width, record.height, bits);
}

// Stops the fuzzer when a picture declared beyond the limit was decoded.
inline void CheckRefused(imageeditor::Status status, const imageeditor::HDIB& image) {
  if (status == imageeditor::kOk || image) std::abort();
}

// The pixels the header of a packed picture declares (0 without one),
// whatever else the header says: the targets that take packed pictures skip
// those above kMaxFuzzedPixels.
inline std::uint64_t DeclaredPackedPixels(std::string_view packed) {
  if (packed.size() < 12) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(packed.data());
  if (platform::LoadU32(p) == 12)  // the core header
    return static_cast<std::uint64_t>(platform::LoadU16(p + 4)) * platform::LoadU16(p + 6);
  const std::int64_t width = platform::LoadI32(p + 4), height = platform::LoadI32(p + 8);
  return static_cast<std::uint64_t>(width < 0 ? -width : width) * static_cast<std::uint64_t>(height < 0 ? -height : height);
}

// Whether the 40-byte header of a packed picture declares one beyond the one
// limit (its rows' bytes, or a side above 65,535).
inline bool PackedBeyondTheLimit(std::string_view packed) {
  if (packed.size() < 16) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(packed.data());
  if (platform::LoadU32(p) != 40) return false;
  const std::int64_t width = platform::LoadI32(p + 4), height = platform::LoadI32(p + 8);
  const std::uint32_t bits = platform::LoadU16(p + 14);
  if (width <= 0 || height == 0 || bits == 0) return false;
  const std::int64_t rows = height < 0 ? -height : height;
  if (width > 65535 || rows > 65535) return true;
  return !imageeditor::DibWithinLimit(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(rows), bits);
}

template <typename Info, typename Decode>
int FuzzDecoder(std::string_view bytes, Info info, Decode decode) {
  imageeditor::ImageFileInfoRecord record;
  if (info(bytes, &record) == imageeditor::kOk &&
      static_cast<std::uint64_t>(record.width) * record.height > kMaxFuzzedPixels) {
    if (!BeyondTheLimit(record)) return 0;
    imageeditor::DecodedImage decoded;
    CheckRefused(decode(bytes, &decoded), decoded.image);
    return 0;
  }
  imageeditor::DecodedImage decoded;
  const imageeditor::Status status = decode(bytes, &decoded);
  if (status == imageeditor::kOk) CheckDecoded(decoded);
  else if (decoded.image) std::abort();  // no image comes with a failure
  return 0;
}

// A vector picture's reader: what it reads must have a size and draw, here
// small, to a whole picture.
template <typename Decode>
int FuzzVectorDecoder(std::string_view bytes, Decode decode) {
  imageeditor::Metafile meta;
  std::uint16_t width = 0, height = 0;
  if (decode(bytes, &meta, &width, &height) != imageeditor::kOk) return 0;
  if (width == 0 || height == 0) std::abort();
  imageeditor::DecodedImage drawn;
  if (imageeditor::MetaToDIB(meta, &drawn.image, imageeditor::kMapAnisotropic, 0, 0, width, height, 64, 48,
                             nullptr) != imageeditor::kOk)
    std::abort();
  CheckDecoded(drawn);
  return 0;
}

}  // namespace fuzz
