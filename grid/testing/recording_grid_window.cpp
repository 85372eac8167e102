/*
 * Bodies of the fakes that measure text, answer with stored cells and log what the table asked.
 * Cell texts and part counts come from maps keyed by (column, row); a cell without an entry has an
 * empty text and one part. Drawing calls are logged as strings or kept as labels in the order they
 * arrive, and report true.
 */
#include "grid/testing/recording_grid_window.h"

namespace grid::testing {

int RecordingWindow::WindowTextWidth(std::string_view utf8) {
  int characters = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte character
  // followed by an ASCII letter is 2 characters, 16 pixels.
  for (const char c : utf8) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return 8 * characters;
}

std::string RecordingOwner::GetCellText(int column, int row, int, int, std::string*) {
  const auto it = texts.find({column, row});
  return it == texts.end() ? std::string() : it->second;
}

bool RecordingOwner::SetCellText(int flags, int column, int row, int, int, std::string text, int,
                                 int) {
  // The log line leaves out the second corner, the choice and the last argument.
  calls.push_back("SetCellText " + std::to_string(flags) + " " + std::to_string(column) + " " +
                  std::to_string(row) + " " + text);
  return true;
}

bool RecordingOwner::DrawCell(ui::Canvas& canvas, int column, int row, const ui::Rect& inner) {
  calls.push_back("DrawCell " + std::to_string(column) + " " + std::to_string(row));
  canvas.Text(inner.left, inner.top, GetCellText(column, row, 0, 0, nullptr), 0);
  return true;
}

bool RecordingOwner::DrawColumnLabel(ui::Canvas&, int column, int header_row,
                                     const std::string& text, const ui::Rect& cell,
                                     const ui::Rect& clip) {
  column_labels.push_back({column, header_row, text, cell, clip});
  return true;
}

bool RecordingOwner::DrawRowLabel(ui::Canvas&, int label_column, int index,
                                  const std::string& text, const ui::Rect& cell,
                                  const ui::Rect& clip) {
  row_labels.push_back({label_column, index, text, cell, clip});
  return true;
}

int RecordingOwner::GetCellPartCount(int column, int row, int, int) {
  const auto it = part_counts.find({column, row});
  return it == part_counts.end() ? 1 : it->second;
}

void RecordingOwner::GetCellPartRect(int column, int row, int part, int, ui::Rect* rect) {
  const int count = GetCellPartCount(column, row, 0, 0);
  // A cell of one part, or a part number out of range, leaves the rectangle as the caller passed
  // it.
  if (count <= 1 || part < 1 || part > count) return;
  // The width has to be taken before left moves. A cell 100 wide in 3 parts gives 33 each: part 2
  // runs from left + 33 to left + 66, and the last pixel belongs to no part.
  const int width = rect->width() / count;
  rect->left += (part - 1) * width;
  rect->right = rect->left + width;
}

bool RecordingOwner::OnDrawCurrentCell(ui::Canvas&, int column, int row, const ui::Rect&,
                                       const ui::Rect&) {
  calls.push_back("OnDrawCurrentCell " + std::to_string(column) + " " + std::to_string(row));
  return true;
}

}  // namespace grid::testing
