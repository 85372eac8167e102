// The option-command submenus of the menu that holds the item ending the
// running command: taken out and built again each time that menu opens,
// one per command popup page that holds option commands.
#pragma once

#include <functional>

#include "app/option_command_menus.h"

class QMenu;

// Removes the submenus and option-command items put in before and appends
// the current ones; `run` runs an item's id, `opening` hears when one of
// the submenus is about to show.
void RebuildOptionCommandSubmenus(QMenu* menu, const app::CommandPopupMenu& popup,
                                  const app::OptionCommandRecords& records, int registered_count,
                                  const std::function<void(int)>& run,
                                  const std::function<void(QMenu*)>& opening);
