// Clipboard text pasted into a grid table: the text may come from any other
// program. The first byte picks the selection the block is pasted over; the
// rest is the clipboard's text (CP932). Every cell written lies inside the
// table.
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "grid/sheet/grid_sheet.h"
#include "grid/testing/recording_grid_window.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  constexpr int kColumns = 6, kRecords = 8;
  grid::testing::RecordingWindow window;
  grid::testing::RecordingScrollBars bars;
  grid::testing::RecordingOwner owner;
  grid::testing::FakeClipboardText clipboard;
  grid::CGridSheet sheet;
  sheet.Create(1, 1, 0, &owner, kColumns, kRecords, 0, 0, 1, 1, 0, 1);
  sheet.SetWindow(&window);
  sheet.SetScrollBars(&bars);
  sheet.SetLabelHeight(20);
  sheet.SetCellHeight(20);
  for (int c = 1; c <= kColumns; ++c) sheet.SetColumnWidth(c, 50);
  sheet.SetOwnerCallsSuspended(false);
  sheet.Layout(window.client);
  sheet.EnableCell(3, 1, false);

  const int pick = data[0];
  sheet.MoveCurrentCell(1 + (pick & 3), 1 + ((pick >> 2) & 3), false, false);
  if (pick & 0x10) sheet.ExtendSelectionTo(kColumns, kRecords);
  clipboard.text = fuzz::Bytes(data + 1, size - 1);
  if (pick & 0x20)
    sheet.PasteRows(clipboard.text, 1 + (pick & 3), 1 + ((pick >> 2) & 3));
  else
    sheet.PasteFromClipboard(pick & 0x40);
  for (const grid::testing::CellWrite& write : owner.store.writes)
    if (write.flags == 0x10 &&
        (write.column < 1 || write.column > kColumns || write.row < 1 || write.row > kRecords))
      std::abort();
  return 0;
}
