/*
 * Builds the menu's submenus from the ids on the popup window's pages, taking the item texts from
 * the records by slot. It also renumbers the records and keeps the popup editor's callback, which
 * must be registered before RunPopupEditor can give anything but 0.
 */
#include "app/option_command_menus.h"

#include <cstdio>

namespace app {

namespace {

PopupEditorDialog& PopupEditorSlot() {
  static PopupEditorDialog dialog;
  return dialog;
}

// '1'..'9' for the first nine pages, then 'A', 'B', ...
char PageMnemonic(int page) { return static_cast<char>(page < 9 ? page + 49 : page + 56); }

}  // namespace

std::vector<OptionCommandSubmenu> BuildOptionCommandSubmenus(const CommandPopupMenu& popup,
                                                             const OptionCommandRecords& records,
                                                             int registered_count) {
  std::vector<OptionCommandSubmenu> menus;
  if (registered_count == 0) return menus;
  for (int page = 0; page < kPopupPages; ++page) {
    OptionCommandSubmenu menu;
    menu.page = page;
    for (const int id : popup.pages[page]) {
      // The range check also guards the index below: 34100 is record 0 and 34419 is record 319.
      if (id < OptionCommandRecord::kFirstId || id > kLastMenuOptionCommandId) continue;
      char number[16];
      // Digits follow the position on the page: the first item gets 1, the tenth 0, the eleventh 1
      // again.
      std::snprintf(number, sizeof number, "&%d ", static_cast<int>((menu.items.size() + 1) % 10));
      menu.items.push_back({id, number + records[id - OptionCommandRecord::kFirstId].Name});
    }
    if (menu.items.empty()) continue;
    // The letter follows the page number, not the submenu count, so skipped pages leave gaps; page
    // 9 gets A.
    menu.title = popup.page_names[page] + "(&" + PageMnemonic(page) + ") ";
    menus.push_back(std::move(menu));
  }
  return menus;
}

int RenumberOptionCommands(OptionCommandRecords& records) {
  int count = 0;
  for (int slot = 0; slot < OptionCommandRecord::kSlots; ++slot) {
    OptionCommandRecord& r = records[slot];
    r.nType = 1;
    if (r.ProgID.empty()) {
      r.nID = 0;
    } else {
      r.nID = OptionCommandRecord::kFirstId + slot;
      ++count;
    }
  }
  return count;
}

void RegisterPopupEditorDialog(PopupEditorDialog dialog) { PopupEditorSlot() = std::move(dialog); }

int RunPopupEditor(CommandPopupMenu& popup, OptionCommandRecords& records, int icon_size, int use_3d) {
  return PopupEditorSlot() ? PopupEditorSlot()(popup, records, icon_size, use_3d) : 0;
}

}  // namespace app
