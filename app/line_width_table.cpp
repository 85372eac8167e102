/*
 * Edits widths inside a private copy of the raw table, keeping display lines, edit text and check
 * mark in step. Typing changes only the text; CommitEdit parses it and writes the table, so it
 * must run before table() is read.
 */
#include "app/line_width_table.h"

#include <algorithm>
#include <cmath>

#include "platform/numbers.h"

namespace app {

LineWidthTableModel::LineWidthTableModel(const Table& table, int current_number)
    : table_(table), current_(std::clamp(current_number, 1, kShown)) {
  for (int n = 1; n <= kShown; ++n) lines_[n - 1] = StoredLine(n);
  edited_ = current_;
  checked_ = current_ - 1;
  edit_text_ = EditTextOf(edited_);
}

std::uint16_t LineWidthTableModel::WidthOf(int number) const {
  // Each entry spans 64 bytes: entry 3 has its width at 3 * 64 + 2 = 194, low byte first.
  const std::size_t at = static_cast<std::size_t>(number) * kEntryBytes + 2;
  return static_cast<std::uint16_t>(table_[at] | (table_[at + 1] << 8));
}

void LineWidthTableModel::SetWidth(int number, std::uint16_t width) {
  const std::size_t at = static_cast<std::size_t>(number) * kEntryBytes + 2;
  table_[at] = static_cast<std::uint8_t>(width & 0xFF);
  table_[at + 1] = static_cast<std::uint8_t>(width >> 8);
}

std::string LineWidthTableModel::StoredLine(int number) const {
  return platform::FormatC("%3d : %5.2f", number, WidthOf(number) * 0.01);
}

std::string LineWidthTableModel::EditTextOf(int number) const {
  return platform::FormatC("%.*g", 15, WidthOf(number) * 0.01);
}

void LineWidthTableModel::SelectLine(int line) {
  if (line < 0 || line >= kShown) return;
  edited_ = line + 1;
  edit_text_ = EditTextOf(edited_);
}

void LineWidthTableModel::EditChanged(const std::string& text) {
  edit_text_ = text;
  lines_[edited_ - 1] = platform::FormatC("%3d : %s", edited_, text.substr(0, 127).c_str());
}

bool LineWidthTableModel::CommitEdit() {
  const double value = platform::ParseDouble(edit_text_);
  // The upper limit also protects the 16-bit field: 320 mm becomes 32000, below 65535.
  // Not-a-number fails both comparisons and restores the stored width.
  if (value >= 0.0 && value <= kMaxWidthMm) {
    SetWidth(edited_, static_cast<std::uint16_t>(std::trunc(value * 100.0)));
    lines_[edited_ - 1] = StoredLine(edited_);
    return true;
  }
  edit_text_ = platform::FormatC("%5.2f", WidthOf(edited_) * 0.01);
  lines_[edited_ - 1] = StoredLine(edited_);
  return false;
}

void LineWidthTableModel::SetCheck(int line, bool checked) {
  if (line < 0 || line >= kShown) return;
  if (checked) {
    checked_ = line;
    current_ = line + 1;
  } else if (checked_ == line) {
    // Clearing a line other than the checked one changes nothing.
    checked_ = -1;
  }
}

}  // namespace app
