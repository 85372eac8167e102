// A grid window whose owner keeps its cells in a CellStore: the test owner
// of the window and widget tests. Cells may have several parts with texts
// of their own.
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "grid/testing/recording_grid_window.h"
#include "grid/window/grid_window.h"

namespace grid::testing {

class StoreGridWindow : public CGridWnd {
 public:
  std::string GetCellText(int column, int row, int part, int, std::string* choices) override {
    const auto it = part_texts.find({column, row, part});
    if (part > 0 && it != part_texts.end()) return it->second;
    return store.Text(column, row, choices);
  }
  bool SetCellText(int flags, int column, int row, int column2, int row2, std::string text,
                   int choice, int further) override {
    store.Record({flags, column, row, column2, row2, text, choice, further});
    return accept_writes;
  }
  int GetCellPartCount(int column, int row, int, int) override {
    const auto it = part_counts.find({column, row});
    return it == part_counts.end() ? 1 : it->second;
  }
  CellStore store;
  std::map<std::pair<int, int>, int> part_counts;
  std::map<std::tuple<int, int, int>, std::string> part_texts;  // (column, row, part)
  bool accept_writes = true;
};

}  // namespace grid::testing
