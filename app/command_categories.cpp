/*
 * Builds the lists from two sources, the static command table and the caller's option records,
 * which share one row type; an option row's id is its slot number above a fixed base.
 */
#include "app/command_categories.h"

#include "app/command_id_table.h"
#include "app/command_texts.h"
#include "platform/messages.h"

std::vector<std::string> CommandCategoryNames() {
  std::vector<std::string> names;
  for (int k = 0; k < kCommandCategoryCount; ++k)
    names.emplace_back(platform::MessageText(kCategoryNameBase + k));
  return names;
}

bool IsOptionCommandId(int id) {
  return id >= OptionCommandRecord::kFirstId &&
         id < OptionCommandRecord::kFirstId + OptionCommandRecord::kSlots;
}

std::vector<CategoryCommand> CommandsOfCategory(int category, const OptionCommandRecord* options,
                                                int option_count) {
  std::vector<CategoryCommand> rows;
  if (category < 0 || category >= kCommandCategoryCount) return rows;
  if (category != kCategoryOptionCommands) {
    const CommandIdRow* table = CommandIdTable();
    // Entry 0 is skipped unread and the id -1 ends the table, so that end row must stay.
    for (int index = 1; table[index].id != -1; ++index) {
      if (category == kCategoryAll || table[index].group == category)
        rows.push_back({table[index].id, index, CommandShortName(table[index].id)});
    }
  }
  if (category == kCategoryAll || category == kCategoryOptionCommands) {
    for (int slot = 0; options && slot < option_count && slot < OptionCommandRecord::kSlots; ++slot) {
      // An empty slot is passed over but still counts: with slot 0 empty, slot 1 keeps id 34101.
      // The 640-slot cap keeps each id within IsOptionCommandId's range.
      if (options[slot].ProgID.empty()) continue;
      rows.push_back({OptionCommandRecord::kFirstId + slot, -1, options[slot].Name});
    }
  }
  return rows;
}
