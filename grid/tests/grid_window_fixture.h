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

// A window of one table: 6 columns, 10 records (2 rows each with
// `rows_per_record` 2), on a 400 x 300 client area.
class GridWindowFixture : public ::testing::Test {
 protected:
  void Build(int columns = 6, int records = 10, int rows_per_record = 1, int label_columns = 0) {
    owner.SetPorts(&window, &bars, &status);
    owner.SetMeasureCanvas(&canvas);
    owner.SetDialogs(&dialogs);
    owner.AddSheet(1, 1, "one", "", true);
    owner.SelectSheet(1, 1);
    owner.SetupSheet(0, columns, records, 0, 0, 1, 1, label_columns, rows_per_record);
    for (int c = 0; c <= columns; ++c) owner.SetColumnWidth(c, c == 0 ? 30 : 50);
    owner.SetLabelHeight(20);
    owner.SetCellHeight(20);
    owner.RecalcLayout();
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
  static testing::CellWrite W(int flags, int l = 0, int t = 0, int r = 0, int b = 0, int further = 0) {
    return {flags, l, t, r, b, "", -1, further};
  }

  testing::RecordingWindow window;
  testing::RecordingScrollBars bars;
  testing::RecordingStatusBar status;
  ui::RecordingCanvas canvas;
  testing::ScriptedGridDialogs dialogs;
  testing::FakeClipboardText clipboard;
  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped_user{&user};
  testing::StoreGridWindow owner;
  CGridSheet* table = nullptr;
};

}  // namespace grid
