// The menu's side of the option commands placed on the command popup
// window: one submenu per page that holds any of the ids 34100-34419, and
// the renumbering of the records after the popup editor closes with OK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/command_popup.h"
#include "app/option_command_slots.h"

namespace app {

inline constexpr int kLastMenuOptionCommandId = 34419;

struct OptionCommandMenuItem {
  int id = 0;
  std::string text;  // "&k " and the record's Name
};

struct OptionCommandSubmenu {
  int page = 0;
  std::string title;  // "page name(&c) "
  std::vector<OptionCommandMenuItem> items;
};

// The submenus in page order; pages without option commands give none, and
// nothing at all while no option command is registered.
std::vector<OptionCommandSubmenu> BuildOptionCommandSubmenus(const CommandPopupMenu& popup,
                                                             const OptionCommandRecords& records,
                                                             int registered_count);

// Every slot becomes kind 1 with the id of its slot when it has a ProgID
// and id 0 otherwise; answers the number of slots with a ProgID.
int RenumberOptionCommands(OptionCommandRecords& records);

// The popup editor over the popup window's pages and the records, with
// General "IconSize" and "3D" "nUse3d"; registered by the option-command
// library. RunPopupEditor gives 1 (OK), 2 (Cancel) or 0 when none is
// registered.
using PopupEditorDialog =
    std::function<int(CommandPopupMenu& popup, OptionCommandRecords& records, int icon_size, int use_3d)>;
void RegisterPopupEditorDialog(PopupEditorDialog dialog);
int RunPopupEditor(CommandPopupMenu& popup, OptionCommandRecords& records, int icon_size, int use_3d);

}  // namespace app
