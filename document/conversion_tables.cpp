/*
 * Puts the conversion maps, names and target tables back to their starting state, so that values
 * from an earlier exchange do not carry over.
 */
#include "document/conversion_tables.h"

#include <algorithm>

namespace document {

void ConversionTables::Reset(const AttributeEntry* drawing_colors, std::uint32_t background) {
  for (int n = 0; n < kLayerMapSize; ++n)
    layer_map[n] = n < kAttributeTableSize ? static_cast<std::uint32_t>(n) : 0;
  for (int n = 0; n < kAttributeTableSize; ++n)
    color_map[n] = ltype_map[n] = width_map[n] = static_cast<std::uint32_t>(n);
  for (std::vector<char>* names : {&layer_names, &color_names, &ltype_names, &width_names})
    std::fill(names->begin(), names->end(), '\0');
  ResetLayerTable(layers.data(), kLayerMapSize);
  ResetColorTable(colors.data(), background);
  ResetLineTypeTable(ltypes.data());
  ResetWidthTable(widths.data());
  // Runs after ResetColorTable so the copies go into freshly reset entries; `drawing_colors` must
  // hold kAttributeTableSize entries.
  for (int n = 0; n < kAttributeTableSize; ++n)
    colors[n].Set<std::uint32_t>(color_entry::kColorCopy,
                                 drawing_colors[n].Get<std::uint32_t>(color_entry::kColor));
}

}  // namespace document
