// Saved copies of the current attributes and of whole attribute tables,
// kept by the document around temporary changes.
#pragma once

#include <array>
#include <vector>

#include "document/attribute_tables.h"

namespace document {

inline constexpr int kTableStackDepth = 4;

// Four saved copies of one 256-entry table.
struct TableStack {
  int depth = 0;
  std::array<std::array<AttributeEntry, kAttributeTableSize>, kTableStackDepth> copies;
};

enum class StackedTable { kLayer, kColor, kLineType, kWidth };

struct AttributeStacks {
  std::array<TableStack, 4> tables;
};

}  // namespace document
