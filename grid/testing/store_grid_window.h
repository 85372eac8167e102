// A grid window whose owner keeps its cells in a CellStore: the test owner
// of the window and widget tests.
#pragma once

#include <string>

#include "grid/testing/recording_grid_window.h"
#include "grid/window/grid_window.h"

namespace grid::testing {

class StoreGridWindow : public CGridWnd {
 public:
  std::string GetCellText(int column, int row, int, int, std::string* choices) override {
    return store.Text(column, row, choices);
  }
  bool SetCellText(int flags, int column, int row, int column2, int row2, std::string text,
                   int choice, int further) override {
    store.Record({flags, column, row, column2, row2, text, choice, further});
    return true;
  }
  CellStore store;
};

}  // namespace grid::testing
