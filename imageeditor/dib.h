// The packed image every image, mask and floating selection of the image
// editor is held in.
//
// An HDIB owns exactly one packed block, without gaps: the 40-byte bitmap
// information header (little-endian), the colour table (blue, green, red, 0
// per entry; colours-used entries, or 2^bits when that field is 0 and the
// depth is 8 or less; none at 24 bits) and the pixel rows, bottom row first,
// each padded to a multiple of 4 bytes. Coordinates handed to the routines
// count rows from the top.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/byte_order.h"
#include "platform/fresh_memory.h"

#include "imageeditor/engine_status.h"
#include "platform/image/raster.h"

namespace imageeditor {

constexpr std::uint32_t kDibHeaderSize = 40;
constexpr std::uint32_t kMaxDibSide = 65535;
// The most pixel bytes one image may take, whatever reads or makes it: the
// limit of the shared codecs, so that a header that claims a huge picture
// is refused alike in every format before anything is allocated or decoded.
constexpr std::size_t kMaxDibPixelBytes = platform::image::kMaxRasterBytes;

// A picture's bytes: large blocks come mapped with large pages and present,
// so making and filling a picture faults no small page after small page.
using DibBytes = platform::PresentBytes;

class HDIB {
 public:
  HDIB() = default;  // none
  explicit HDIB(DibBytes block) : block_(std::move(block)) {}
  explicit HDIB(const std::vector<std::uint8_t>& block) : block_(block.begin(), block.end()) {}

  explicit operator bool() const { return !block_.empty(); }
  bool empty() const { return block_.empty(); }
  void reset() { block_.clear(); block_.shrink_to_fit(); }

  std::uint8_t* data() { return block_.data(); }
  const std::uint8_t* data() const { return block_.data(); }
  std::size_t size() const { return block_.size(); }
  const DibBytes& bytes() const { return block_; }
  DibBytes& bytes() { return block_; }

  bool operator==(const HDIB& other) const { return block_ == other.block_; }

 private:
  DibBytes block_;
};

// Little-endian field access for packed headers.
inline std::uint16_t ReadLe16(const std::uint8_t* p) { return platform::LoadU16(p); }
inline std::uint32_t ReadLe32(const std::uint8_t* p) { return platform::LoadU32(p); }
inline void WriteLe16(std::uint8_t* p, std::uint32_t v) {
  platform::StoreU16(p, static_cast<std::uint16_t>(v));
}
inline void WriteLe32(std::uint8_t* p, std::uint32_t v) { platform::StoreU32(p, v); }

// The grey level of a colour: 30 % red, 59 % green, 11 % blue, truncated.
inline std::uint8_t GreyLevel(int red, int green, int blue) {
  return static_cast<std::uint8_t>((30 * red + 59 * green + 11 * blue) / 100);
}

// Bytes of one padded row.
inline std::size_t DibStride(std::uint32_t width, std::uint32_t bits) {
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

// The palette index of pixel x of a packed row of 1, 4 or 8 bits: bits
// most significant first, the left pixel of a 4-bit byte in its high nibble.
inline std::uint32_t RowIndex(const std::uint8_t* row, std::uint32_t x, std::uint32_t bits) {
  switch (bits) {
    case 1: return row[x / 8] >> (7 - x % 8) & 1;
    case 4: return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0F;
    default: return row[x];
  }
}

inline void SetRowIndex(std::uint8_t* row, std::uint32_t x, std::uint32_t bits,
                        std::uint32_t index) {
  switch (bits) {
    case 1: {
      const auto bit = static_cast<std::uint8_t>(0x80 >> (x % 8));
      row[x / 8] = index ? row[x / 8] | bit : row[x / 8] & ~bit;
      break;
    }
    case 4:
      row[x / 2] = x % 2 == 0 ? static_cast<std::uint8_t>((row[x / 2] & 0x0F) | index << 4)
                              : static_cast<std::uint8_t>((row[x / 2] & 0xF0) | (index & 0x0F));
      break;
    default: row[x] = static_cast<std::uint8_t>(index);
  }
}

// The layout of a block, checked against its size. A view of a block that is
// not a whole uncompressed packed image of 1, 4, 8 or 24 bits is not valid,
// and every routine refuses such a block with 101.
struct DibLayout {
  bool valid = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t bits = 0;
  std::uint32_t colours = 0;  // entries of the colour table
  std::size_t stride = 0;
  std::size_t table_offset = kDibHeaderSize;
  std::size_t pixel_offset = 0;
};
DibLayout LayoutOf(const HDIB& dib);

// Colour-table entries a header declares (the colours-used rule above).
std::uint32_t ColourTableEntries(std::uint32_t bits, std::uint32_t colours_used);

// Mutable and read-only access to a valid block's parts.
class DibAccess {
 public:
  explicit DibAccess(HDIB& dib) : dib_(&dib), layout_(LayoutOf(dib)) {}
  bool valid() const { return layout_.valid; }
  const DibLayout& layout() const { return layout_; }
  std::uint32_t width() const { return layout_.width; }
  std::uint32_t height() const { return layout_.height; }
  std::uint32_t bits() const { return layout_.bits; }
  std::uint8_t* table() { return dib_->data() + layout_.table_offset; }
  // Row y counted from the top of the picture.
  std::uint8_t* row(std::uint32_t y) {
    return dib_->data() + layout_.pixel_offset + (layout_.height - 1 - y) * layout_.stride;
  }

 private:
  HDIB* dib_;
  DibLayout layout_;
};

struct RgbColour {
  std::uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const RgbColour&) const = default;
};

// True when an image of these sides, with `bits` per pixel (counted as the
// next depth an image has: 1, 4, 8 or 24), keeps within kMaxDibSide and
// kMaxDibPixelBytes.
bool DibWithinLimit(std::uint32_t width, std::uint32_t height, std::uint32_t bits);

// A new packed block with a 40-byte header of the given size and depth,
// `colours` table entries (all zero) and zeroed pixels; colours used and
// important are set to `colours` (0 at 24 bits). Empty on a bad size or
// one beyond DibWithinLimit.
HDIB AllocateDib(std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                 std::uint32_t colours);
// The same for a reader: 101 for a size beyond DibWithinLimit (the reader
// refuses the picture before decoding it), 102 when out of memory.
Status AllocateDib(HDIB* out, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                   std::uint32_t colours);

// A new image filled with one colour; the table is black and white (1 bit),
// the 16 standard colours (4 bits), a grey ramp (8 bits, grey) or the
// 6 x 6 x 6 cube (8 bits). 101 for a zero side, a size beyond
// DibWithinLimit, another depth, or grey with a depth other than 8; 102 when
// out of memory.
Status CreateDIB(HDIB* result, std::uint32_t width, std::uint32_t height, std::uint32_t bits,
                 bool grey, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

// A copy of a block: 101 for a missing source or out place.
Status DuplicateGlobalBlock(const HDIB& source, HDIB* copy);

// The colour-table index nearest to the colour (sum of squared differences;
// an exact match ends the search; ties go to the lower index). With `replace`
// the colour becomes that entry's. 0xFFFF for a 24-bit image, 101 without
// an image (or one that is not a valid block).
std::uint32_t FindNearestPaletteIndex(const HDIB& dib, std::uint8_t& red, std::uint8_t& green,
                                      std::uint8_t& blue, bool replace);

// The colour of a pixel (x from the left, y from the top) as 0x00BBGGRR, and
// its palette index (-1 for 24 bits) when `index` is given. 0 outside.
std::uint32_t GetDIBPixelColor(std::uint32_t x, std::uint32_t y, const HDIB& dib,
                               int* index = nullptr);

// The 16 standard colours of a 4-bit image and the 6 x 6 x 6 cube entry
// of the 8-bit colour table.
const RgbColour* StandardSixteenColours();

}  // namespace imageeditor
