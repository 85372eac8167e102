// Grid dialogs answered from a script: each Ask records that it was asked
// and answers OK with the scripted choice, or Cancel when none is queued.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "grid/window/grid_commands.h"
#include "grid/window/sort_grid.h"

namespace grid::testing {

class ScriptedGridDialogs : public GridDialogs {
 public:
  bool AskInsert(int* choice) override { return Answer("insert", choice); }
  bool AskDelete(int* choice) override { return Answer("delete", choice); }
  bool AskCopyIntoSelection(int* choice) override { return Answer("copy", choice); }
  bool AskRowsToAdd(int* rows, int current) override {
    asked.push_back("rows " + std::to_string(*rows) + " " + std::to_string(current));
    return Answer("", rows);
  }
  bool AskSortKeys(CGridSheet&, CSortKeyList* keys) override {
    asked.push_back("sort");
    if (!sort_ok) return false;
    *keys = sort_keys;
    return true;
  }
  void RunSearch(CGridWnd&, CGridSheet&) override { asked.push_back("search"); }
  void RunSubLabels(CGridWnd&, CGridSheet&) override { asked.push_back("sublabels"); }
  bool AskFont(ui::CanvasFont* font, ui::Rgb* color) override {
    asked.push_back("font");
    if (!font_ok) return false;
    *font = new_font;
    *color = new_color;
    return true;
  }
  bool ReadAloudStopRequested() override {
    if (stop_after < 0) return false;
    if (stop_after == 0) return true;  // held down from here on
    --stop_after;
    return false;
  }
  int TrackPopupMenu(const std::vector<GridMenuItem>& items, int, int) override {
    menu = items;
    return menu_choice;
  }

  std::deque<int> choices;  // OK with these, in turn; Cancel when empty
  std::vector<std::string> asked;
  bool sort_ok = false, font_ok = false;
  CSortKeyList sort_keys;
  ui::CanvasFont new_font;
  ui::Rgb new_color = 0;
  int stop_after = -1;  // asks answered false before Escape is held
  std::vector<GridMenuItem> menu;
  int menu_choice = 0;

 private:
  bool Answer(const std::string& name, int* choice) {
    if (!name.empty()) asked.push_back(name + " " + std::to_string(*choice));
    if (choices.empty()) return false;
    *choice = choices.front();
    choices.pop_front();
    return true;
  }
};

}  // namespace grid::testing
