// The popup menu file: an installation's text description of the four main
// menus ("2D", "3D", "BOTH2D", "BOTH3D"), and the tree a menu is built from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One entry of a menu: a popup with children, a separator or a command item.
struct MenuNode {
  enum Kind { kPopup, kSeparator, kItem };
  Kind kind = kPopup;
  std::string text;  // UTF-8
  int id = 0;
  std::vector<MenuNode> children;
};

// Cleans raw file text into menu lines: everything from the first "'" and
// then from the first "//" is dropped, white space trimmed, empty lines
// dropped. Carriage returns are removed.
std::vector<std::string> CleanMenuLines(std::string_view file_text);

// One cleaned line split into its parts.
struct MenuLine {
  std::string keyword, text, rest;
  int id = 0;
  bool unclosed_quote = false;
};
MenuLine SplitMenuLine(std::string_view line);

// The menu titled `title` (case-sensitive) read from `lines`: true and the
// root popup (its children are the bar's menus) when the file holds the
// title, else false and `menu` untouched.
bool ReadMenu(const std::vector<std::string>& lines, std::string_view title, MenuNode* menu);

// The built-in menus in the file format (compiled in).
std::vector<std::string> BuiltinMenuLines();

// The four menu names.
inline constexpr const char* kMainMenuNames[4] = {"2D", "3D", "BOTH2D", "BOTH3D"};
