// A small table on fixed geometry: a 400 x 300 client area, 16-pixel scroll
// bars, a record-number column of 30 pixels, cell columns of 50, header and
// cell rows of 20 and a 7-pixel splitter. Without a split the cells begin
// at (37, 27) and the cell area ends at (384, 284).
#pragma once

#include <gtest/gtest.h>

#include "grid/sheet/grid_sheet.h"
#include "grid/testing/recording_grid_window.h"

namespace grid {

class GridFixture : public ::testing::Test {
 protected:
  void Build(int columns, int records, int rows_per_record = 1, int label_columns = 0,
             int header_rows = 1, int extra_records = 0) {
    sheet.Create(1, 1, 0, &owner, columns, records, 0, extra_records, header_rows, 1,
                 label_columns, rows_per_record);
    sheet.SetWindow(&window);
    sheet.SetScrollBars(&bars);
    sheet.SetLabelHeight(20);
    sheet.SetCellHeight(20);
    sheet.SetColumnWidth(0, 30);
    for (int c = 1; c <= columns; ++c) sheet.SetColumnWidth(c, 50);
    sheet.SetOwnerCallsSuspended(false);
    sheet.Layout(window.client);
    window.invalidated.clear();
    window.validated.clear();
  }

  bool Invalidated(const ui::Rect& rect) const {
    for (const ui::Rect& r : window.invalidated)
      if (r == rect) return true;
    return false;
  }

  testing::RecordingWindow window;
  testing::RecordingScrollBars bars;
  testing::RecordingStatusBar status;
  testing::RecordingOwner owner;
  CGridSheet sheet;
};

}  // namespace grid
