// A grid window of one table whose owner keeps its cells in a CellStore,
// with scripted dialogs, a clipboard in memory and recorded messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grid/testing/scripted_grid_dialogs.h"
#include "grid/testing/store_grid_window.h"
#include "platform/user_services.h"

namespace grid {

// What a grid window under test is connected to: recording ports, a
// measuring canvas, scripted dialogs, a clipboard in memory and recorded
// messages.
struct GridTestPorts {
  void Connect(CGridWnd& grid) {
    grid.SetPorts(&window, &bars, &status);
    grid.SetMeasureCanvas(&canvas);
    grid.SetDialogs(&dialogs);
  }

  testing::RecordingWindow window;
  testing::RecordingScrollBars bars;
  testing::RecordingStatusBar status;
  ui::RecordingCanvas canvas;
  testing::ScriptedGridDialogs dialogs;
  testing::FakeClipboardText clipboard;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped_user{&user};
};

// Adds page `page` with one table: the record-number column 30 wide, the
// others `width`, header and cell rows 20 high.
inline void AddTablePage(CGridWnd& grid, int page, bool tab_shown, int columns, int records,
                         int rows_per_record = 1, int label_columns = 0, int width = 50) {
  grid.AddSheet(page, 1, "p" + std::to_string(page), "", tab_shown);
  grid.SelectSheet(page, 1);
  grid.SetupSheet(0, columns, records, 0, 0, 1, 1, label_columns, rows_per_record);
  for (int c = 0; c <= columns; ++c) grid.SetColumnWidth(c, c == 0 ? 30 : width);
  grid.SetLabelHeight(20);
  grid.SetCellHeight(20);
  grid.RecalcLayout();
}

// A window of one table (6 columns, 10 records by default) on a 400 x 300
// client area.
class GridWindowFixture : public ::testing::Test, public GridTestPorts {
 protected:
  void Build(int columns = 6, int records = 10, int rows_per_record = 1, int label_columns = 0) {
    Connect(owner);
    AddTablePage(owner, 1, true, columns, records, rows_per_record, label_columns);
    owner.SetStyle(kStyleNoStrips);
    owner.Initialize();
    table = owner.current();
  }
  void Select(int left, int top, int right, int bottom) {
    table->ClearSelection();
    table->MoveCurrentCell(left, top, false, false);
    table->ExtendSelectionTo(right, bottom);
  }
  std::vector<testing::CellWrite>& writes() { return owner.store.writes; }
  static testing::CellWrite W(int flags, int l = 0, int t = 0, int r = 0, int b = 0,
                              int further = 0) {
    return {flags, l, t, r, b, "", -1, further};
  }

  testing::StoreGridWindow owner;
  CGridSheet* table = nullptr;
};

}  // namespace grid
