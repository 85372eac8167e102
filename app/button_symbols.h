// The built-in button image table: the symbols that name command ids in the
// popup menu file and the order of the button images.
#pragma once

#include <cstddef>
#include <string_view>

struct ButtonSymbol {
  const char* symbol;
  int id;
};

inline constexpr std::size_t kButtonSymbolCount = 427;

const ButtonSymbol* ButtonSymbols();

// The command id of the first row named `name` (case-sensitive); 0 when the
// table has no such symbol.
int CommandIdBySymbol(std::string_view name);
