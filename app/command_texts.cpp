#include "app/command_texts.h"

#include <map>
#include <string_view>

#include "app/command_id_table.h"
#include "app/menu_file.h"
#include "ui/dialog_template.h"

namespace {

// A menu item's text as a name: no mnemonic, accelerator or trailing dots.
std::string ItemName(const std::string& text) {
  std::string name = ui::StripMnemonic(text.substr(0, text.find('\t')));
  while (!name.empty() && name.back() == '.') name.pop_back();
  return name;
}

void CollectItems(const MenuNode& node, std::map<int, std::string>* texts) {
  for (const MenuNode& child : node.children) {
    if (child.kind == MenuNode::kPopup) {
      CollectItems(child, texts);
    } else if (child.kind == MenuNode::kItem && child.id != 0 && !texts->count(child.id)) {
      const std::string name = ItemName(child.text);
      if (!name.empty()) (*texts)[child.id] = name + "\n" + name;
    }
  }
}

const std::map<int, std::string>& Texts() {
  static const std::map<int, std::string> texts = [] {
    std::map<int, std::string> t;
    t[38000] = "ポップアップメニューを改ページ(左:次ページ 右:前ページ)\n改ページ";
    t[300] = "なにもしません\n";
    // The numeric text command has no menu item and no typed name; a tool
    // bar that holds it names it by its own text.
    t[33001] = "数値の記入\n数値記入";
    const std::vector<std::string> lines = BuiltinMenuLines();
    for (const char* title : kMainMenuNames) {
      MenuNode menu;
      if (ReadMenu(lines, title, &menu)) CollectItems(menu, &t);
    }
    // Commands no menu holds are named by the name a user types for them.
    for (const CommandIdRow* row = CommandIdTable() + 1; row->id != -1; ++row) {
      if (!t.count(row->id) && row->typed_name && *row->typed_name)
        t[row->id] = std::string(row->typed_name) + "\n" + row->typed_name;
    }
    return t;
  }();
  return texts;
}

}  // namespace

std::string CommandStringText(int id) {
  const auto found = Texts().find(id);
  return found == Texts().end() ? std::string() : found->second;
}

std::string CommandShortName(int id) {
  const std::string text = CommandStringText(id);
  const std::size_t line_break = text.find('\n');
  if (line_break == std::string::npos || line_break == 0) return text;
  return text.substr(line_break + 1);
}

std::string CommandDescription(int id) {
  const std::string text = CommandStringText(id);
  return text.substr(0, text.find('\n'));
}
