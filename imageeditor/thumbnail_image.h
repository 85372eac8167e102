// The small image of one file in the folder browser: a fixed buffer of
// 6,440 bytes holding a 40-byte bitmap header and up to 6,400 bytes of
// pixel rows (an 8-bit image of at most 80 x 80 pixels), without a colour
// table. The browser's list and its cache file keep one per image.
#pragma once

#include <array>
#include <cstdint>

#include "imageeditor/dib.h"

namespace imageeditor {

class CThumbnailImage {
 public:
  static constexpr std::size_t kHeaderBytes = 40;
  static constexpr std::size_t kBytes = 6440;
  static constexpr std::size_t kColourTableBytes = 1024;

  // Takes the DIB's header and the pixel bytes after its colour table of 256
  // entries (when `colour_table_present`), as many as fit. A block too short
  // to hold the header (and the table) copies nothing and keeps the buffer.
  void LoadFromDIB(const HDIB& dib, bool colour_table_present);
  // Copies the buffer to the start of the DIB's block, as much as fits.
  void StoreToDIB(HDIB& dib) const;
  void CopyFrom(const CThumbnailImage& other) { bytes_ = other.bytes_; }

  const std::array<std::uint8_t, kBytes>& bytes() const { return bytes_; }
  // For readers that decode a stored thumbnail in place.
  std::array<std::uint8_t, kBytes>& mutable_bytes() { return bytes_; }

 private:
  std::array<std::uint8_t, kBytes> bytes_{};
};

}  // namespace imageeditor
