// Tables that map a drawing's attributes when it is exchanged with other
// formats: number maps, names, and target attribute tables.
#pragma once

#include <cstdint>
#include <vector>

#include "document/attribute_tables.h"

namespace document {

inline constexpr int kLayerMapSize = 1024;
inline constexpr int kConversionNameSize = 256;

struct ConversionTables {
  // Entry n gives the number that attribute n becomes.
  std::vector<std::uint32_t> layer_map = std::vector<std::uint32_t>(kLayerMapSize);
  std::vector<std::uint32_t> color_map = std::vector<std::uint32_t>(kAttributeTableSize);
  std::vector<std::uint32_t> ltype_map = std::vector<std::uint32_t>(kAttributeTableSize);
  std::vector<std::uint32_t> width_map = std::vector<std::uint32_t>(kAttributeTableSize);
  // Names of 256 bytes each: 1,024 for layers, 256 for the others.
  std::vector<char> layer_names = std::vector<char>(kLayerMapSize * kConversionNameSize);
  std::vector<char> color_names = std::vector<char>(kAttributeTableSize * kConversionNameSize);
  std::vector<char> ltype_names = std::vector<char>(kAttributeTableSize * kConversionNameSize);
  std::vector<char> width_names = std::vector<char>(kAttributeTableSize * kConversionNameSize);
  // Target tables in the drawing's own entry formats.
  std::vector<AttributeEntry> layers = std::vector<AttributeEntry>(kLayerMapSize);
  std::vector<AttributeEntry> colors = std::vector<AttributeEntry>(kAttributeTableSize);
  std::vector<AttributeEntry> ltypes = std::vector<AttributeEntry>(kAttributeTableSize);
  std::vector<AttributeEntry> widths = std::vector<AttributeEntry>(kAttributeTableSize);

  // Identity maps (the layer map beyond 255 is 0), empty names, default
  // target tables, and the drawing's colour values (offset 4 of
  // `drawing_colors`) copied into offset 8 of the target colours.
  void Reset(const AttributeEntry* drawing_colors, std::uint32_t background);
};

}  // namespace document
