// The drawing's attribute tables: 256 entries of 64 bytes each for layers,
// colours, line types and widths, stored byte for byte in native files, and
// their default contents.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/primitive_record.h"

namespace document {

inline constexpr int kAttributeEntrySize = 64;
inline constexpr int kAttributeTableSize = 256;

// One 64-byte table entry with little-endian accessors.
struct AttributeEntry {
  std::uint8_t bytes[kAttributeEntrySize];

  template <typename T>
  T Get(int offset) const { return geometry::le::Load<T>(bytes + offset); }
  template <typename T>
  void Set(int offset, T value) { geometry::le::Store<T>(bytes + offset, value); }
  // The zero-terminated name at offset 32 (at most kNameBytes bytes).
  static constexpr int kNameBytes = 31;
  std::string name() const;
  void set_name(std::string_view cp932);
};
static_assert(sizeof(AttributeEntry) == kAttributeEntrySize);

// Field offsets.
namespace layer_entry {
inline constexpr int kFlags = 1;  // bit 0 hidden, bit 1 locked, bit 2 in use
inline constexpr int kColor = 4;  // uint16
inline constexpr int kLineType = 6;  // uint16
inline constexpr int kNumber = 10;  // uint16, the layer's own number
inline constexpr std::uint8_t kHidden = 0x01, kLocked = 0x02, kInUse = 0x04;
}  // namespace layer_entry
namespace color_entry {
inline constexpr int kPenWidth = 2;  // uint16
inline constexpr int kColor = 4;     // uint32, 0x02BBGGRR
inline constexpr int kColorCopy = 8;  // uint32
}  // namespace color_entry
namespace ltype_entry {
inline constexpr int kClass = 2;    // int16, 0 for solid
inline constexpr int kPattern = 4;  // 14 x uint16, ended by 0
inline constexpr int kPatternLength = 14;
}  // namespace ltype_entry
namespace width_entry {
inline constexpr int kPenWidth = 2;  // uint16
inline constexpr int kValue = 4;     // uint16
}  // namespace width_entry

// A palette-relative RGB value: high byte 0x02, then blue, green, red.
inline constexpr std::uint32_t PaletteRgb(int red, int green, int blue) {
  return 0x02000000u | static_cast<std::uint32_t>(blue) << 16 |
         static_cast<std::uint32_t>(green) << 8 | static_cast<std::uint32_t>(red);
}

// The default colour value of entry 1-252 (0 for 253-255).
std::uint32_t DefaultColorValue(int entry);

// Default contents; every entry is cleared first. `count` entries of the
// layer table are reset (0-255 get their defaults, further ones zeros).
void ResetLayerTable(AttributeEntry* table, int count = kAttributeTableSize);
// Entry 0 gets the background colour (as the application gives it).
void ResetColorTable(AttributeEntry* table, std::uint32_t background);
void ResetLineTypeTable(AttributeEntry* table);
void ResetWidthTable(AttributeEntry* table);

}  // namespace document
