// The eighteen kinds commands are listed by in the tool-bar dialog and in
// key assignment: 0 every command, 1-16 the menu groups of the command
// table, 17 the registered option commands.
#pragma once

#include <string>
#include <vector>

#include "app/option_command.h"

inline constexpr int kCommandCategoryCount = 18;
inline constexpr int kCategoryAll = 0;
inline constexpr int kCategoryOptionCommands = 17;
inline constexpr int kCategoryNameBase = 51040;  // names 51040-51057

// One row of a category's command list.
struct CategoryCommand {
  int id = 0;
  int table_index = -1;  // entry number in the command table; -1 for an option command
  std::string text;      // the command's short name, or an option command's "Name"
};

// The category names in order.
std::vector<std::string> CommandCategoryNames();

// The commands of category `category`: the table's entries of that group
// in table order; for 0 every entry after the first, then the registered
// option commands (those with a ProgID, in slot order); for 17 only those.
// Empty for a category outside 0-17.
std::vector<CategoryCommand> CommandsOfCategory(int category, const OptionCommandRecord* options,
                                                int option_count);

// Option commands are the 640 ids 34100-34739.
bool IsOptionCommandId(int id);
