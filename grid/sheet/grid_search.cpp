// Finding and replacing a text in a range of a table, cell by cell and
// part by part, with one event handled per cell.
#include "grid/sheet/grid_sheet.h"
#include "grid/sheet/grid_text_match.h"

namespace grid {

// Returns 1 for a hit, 0 for none and -1 when cancelled. All bounds are inclusive. A start outside
// the range answers 0 before Begin, so no progress is shown.
int CGridSheet::FindInRange(GridScanProgress& progress, const std::string& search, int left,
                            int top, int right, int bottom, int start_column, int start_row,
                            bool whole_cell, bool match_case, bool forward) {
  if (start_column < left || start_column > right || start_row < top || start_row > bottom)
    return 0;
  progress.Begin();
  progress.SetRange(start_row, forward ? bottom : top);
  int answer = 0;
  const auto scan_cell = [&](int column, int row, bool start_cell) {
    const GridCell data = MakeCellPos(column, row);
    // A cell reported with no parts is still searched once.
    const int parts = std::max(1, GetCellPartCount(data.column, data.row));
    if (forward) {
      // Only the start cell resumes at the current part: at part 2 of 3, a forward scan tests 2
      // and 3, a backward one 2 and 1. Other cells are searched through all parts.
      for (int part = start_cell ? std::max(1, part_.part) : 1; part <= parts; ++part)
        if (FindInCell(search, column, row, part, 1, whole_cell, match_case)) return true;
    } else {
      for (int part = start_cell ? std::min(parts, part_.part) : parts; part >= 1; --part)
        if (FindInCell(search, column, row, part, 1, whole_cell, match_case)) return true;
    }
    return false;
  };
  const int step = forward ? 1 : -1;
  for (int row = start_row; answer == 0 && (forward ? row <= bottom : row >= top); row += step) {
    progress.SetPos(row);
    // Going forward from column 4 in a range of 2 to 6, the start row covers 4 to 6 and later rows
    // 2 to 6.
    const int first = row == start_row ? start_column : (forward ? left : right);
    for (int column = first; forward ? column <= right : column >= left; column += step) {
      // Comes before the visibility test so that Cancel also works across a run of hidden columns.
      progress.Pump();
      if (progress.Cancelled()) {
        answer = -1;
        break;
      }
      if (!IsColumnVisible(column)) continue;
      if (scan_cell(column, row, row == start_row && column == start_column)) {
        answer = 1;
        break;
      }
    }
  }
  progress.End();
  // A cancel outranks a hit. Cancelled() must therefore keep its answer after End().
  return progress.Cancelled() ? -1 : answer;
}

// Rewrites whole cell texts, not single parts, and returns true if at least one write was
// accepted. Writes made before a cancel are not taken back here.
bool CGridSheet::ReplaceInRange(GridScanProgress& progress, const std::string& search,
                                const std::string& replacement, int left, int top, int right,
                                int bottom, bool whole_cell, bool match_case, bool* cancelled) {
  progress.Begin();
  progress.SetRange(top, bottom);
  bool accepted = false, bracket_open = false;
  for (int row = top; row <= bottom && !progress.Cancelled(); ++row) {
    progress.SetPos(row);
    for (int column = left; column <= right; ++column) {
      progress.Pump();
      if (progress.Cancelled()) break;
      const GridCell data = MakeCellPos(column, row);
      std::string choices;
      const std::string text = GetCellText(data.column, data.row, 0, 0, &choices);
      std::string replaced;
      if (!ReplaceGridText(text, search, replacement, whole_cell, match_case, &replaced)) continue;
      int choice = -1;
      if (!choices.empty()) {
        // A cell with choices takes only one of them.
        choice = FindChoiceIndex(replaced, choices);
        if (choice < 0) continue;
        // The choice index now carries the new value, so no text goes with it.
        replaced.clear();
      }
      // One action for the whole range, opened before its first write and
      // always closed, whatever the owner answers.
      if (!bracket_open) {
        PutCellText(0x11000, 0, 0, 0, 0, std::string(), -1, 0, 1);
        bracket_open = true;
      }
      if (PutCellText(0x10, column, row, 0, 0, replaced, choice, 0, 1)) accepted = true;
    }
  }
  progress.End();
  // Closed only if opened: a scan that finds nothing to replace writes nothing, not even an empty
  // action.
  if (bracket_open) PutCellText(0x20000, 0, 0, 0, 0, std::string(), -1, 0, 1);
  if (cancelled) *cancelled = progress.Cancelled();
  // One repaint at the end covers all writes, and none is asked for when every write was refused.
  if (accepted && window_) window_->Invalidate(window_->ClientRect());
  return accepted;
}

}  // namespace grid
