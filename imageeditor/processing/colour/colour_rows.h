// Reading and writing the pixel rows of a packed image by colour and by
// index, shared by the colour engines.
#pragma once

#include <cstdint>
#include <vector>

#include "imageeditor/dib.h"

namespace imageeditor {

// A read-only view of a valid block.
class DibView {
 public:
  explicit DibView(const HDIB& dib) : dib_(&dib), layout_(LayoutOf(dib)) {}
  bool valid() const { return layout_.valid; }
  const DibLayout& layout() const { return layout_; }
  std::uint32_t width() const { return layout_.width; }
  std::uint32_t height() const { return layout_.height; }
  std::uint32_t bits() const { return layout_.bits; }
  std::uint32_t colours() const { return layout_.colours; }
  const std::uint8_t* table() const { return dib_->data() + layout_.table_offset; }
  // Row y counted from the top of the picture.
  const std::uint8_t* row(std::uint32_t y) const {
    return dib_->data() + layout_.pixel_offset + (layout_.height - 1 - y) * layout_.stride;
  }

 private:
  const HDIB* dib_;
  DibLayout layout_;
};

// Row y (from the top) of any valid image as blue, green, red triples; a
// palette index beyond the colour table reads as black.
void ReadRowBgr(const DibView& view, std::uint32_t y, std::uint8_t* bgr);

// Colour-table entry i of a table (blue, green, red, reserved).
inline void SetTableEntry(std::uint8_t* table, std::uint32_t i, std::uint8_t red,
                          std::uint8_t green, std::uint8_t blue) {
  table[4 * i] = blue;
  table[4 * i + 1] = green;
  table[4 * i + 2] = red;
  table[4 * i + 3] = 0;
}

// A byte-for-byte copy of a valid source; 101 for an invalid one, 102 when
// out of memory.
Status CopyValidDib(const HDIB& source, HDIB* copy);

// A new image of the source's size with the given depth and table size,
// the source's resolution fields kept.
HDIB AllocateLike(const DibView& source, std::uint32_t bits, std::uint32_t colours);

// The grey ramp (entry i = i, i, i) into a 256-entry table.
void FillGreyRamp(std::uint8_t* table);

inline std::uint8_t ClampByte(int v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

// The 15-bit colour key of histograms, caches and inverse tables.
inline std::uint32_t ColourKey(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
  return (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
}

}  // namespace imageeditor
