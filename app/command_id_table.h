// The fixed binding of command ids (menu items, tool-bar buttons, assigned
// keys) to the names a user may type, the stable command numbers and the
// keywords of the command objects that run for them.
#pragma once

#include <cstddef>

struct CommandIdRow {
  int id;               // -1 closes the table
  int group;            // menu group 1-16 of the key-assignment dialog
  const char* typed_name;
  int number;           // unique stable number; key of the typed aliases
  const char* keyword;  // empty when the application handles the id itself
};

// Row 0 is the empty head (id 0); 374 command rows follow, then the closing
// row with id -1.
const CommandIdRow* CommandIdTable();
constexpr std::size_t kCommandIdRowCount = 374;  // without head and end

// Number of alias slots of the typed names (slot k belongs to row k + 1).
constexpr int kCommandAliasSlots = 400;
