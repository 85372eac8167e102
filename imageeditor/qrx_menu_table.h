// The menus of the image editor's main window that its own commands fill:
// "ﾌｧｲﾙ(&F)", "編集(&E)", "表示(&V)", "ｳｲﾝﾄﾞｳ(&W)" and "ﾍﾙﾌﾟ(&H)", with
// their submenus, texts, accelerators and further keys. The image and
// colour menus are built from their own command tables, the capture menu
// by the frame; the program puts them between "表示(&V)" and "ｳｲﾝﾄﾞｳ(&W)".
#pragma once

#include <span>
#include <string>
#include <vector>

namespace imageeditor {

struct QrxMenuItem {
  const char* menu;     // the menu bar's title; "" for keys without an item
  const char* submenu;  // "" or a path of submenu titles joined by "/"
  int id;               // 0: a separator
  const char* text;     // the item's text; an accelerator follows a tab
  const char* keys;     // further keys of the same command, ";" between
};

// The main window's items, in menu order.
std::span<const QrxMenuItem> QrxMainMenuItems();

// The text before the tab, and the accelerator after it ("" without one).
std::string MenuItemLabel(const QrxMenuItem& item);
std::string MenuItemAccelerator(const QrxMenuItem& item);
// The further keys, one a string.
std::vector<std::string> MenuItemKeys(const QrxMenuItem& item);

// Commands of the frame the menus and keys reach beyond the documents'.
enum QrxMenuCommand : int {
  kCmdFileClose = 57602,
  kCmdAppExit = 57665,
  kCmdFileBrowse = 32808,
  kCmdBatchConversion = 32810,
  kCmdEmptyClipboard = 32820,
  kCmdViewGrid = 32821,
  kCmdCloseAll = 32864,
  kCmdWindowArrange = 57649,
  kCmdWindowCascade = 57650,
  kCmdWindowTile = 57651,
  kCmdHelpTopics = 57667,
  kCmdContextHelp = 57669,
  kCmdHelp = 57670,
  kCmdFirstRecentFile = 57616,  // up to 57631: "General", "MRUSize" names
};

}  // namespace imageeditor
