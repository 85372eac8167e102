// The line-width table dialog (174 "線幅の設定") as a headless model: the
// first sixteen widths of a drawing's width table in a check list, one line
// "%3d : %5.2f" per entry, the checked line the current width number, an
// edit for the selected entry's width in millimetres.
//
// Only the unsigned 16-bit width at byte 2 of entries 1-16 (hundredths of a
// millimetre) is ever changed; every other byte comes back as it went in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace app {

class LineWidthTableModel {
 public:
  static constexpr int kEntries = 256;
  static constexpr int kEntryBytes = 64;
  static constexpr int kShown = 16;
  static constexpr double kMaxWidthMm = 320.0;
  using Table = std::array<std::uint8_t, kEntries * kEntryBytes>;

  // The caller's copy of the table and its current width number (1-16).
  LineWidthTableModel(const Table& table, int current_number);

  const Table& table() const { return table_; }
  int current_number() const { return current_; }
  int edited_number() const { return edited_; }
  const std::array<std::string, kShown>& lines() const { return lines_; }
  // Which line (0-15) carries the check; -1 when none.
  int checked_line() const { return checked_; }
  const std::string& edit_text() const { return edit_text_; }

  std::uint16_t WidthOf(int number) const;  // hundredths of a millimetre

  // The list's selection moved to line 0-15.
  void SelectLine(int line);
  // Every change of the edit shows the raw text in the edited entry's line.
  void EditChanged(const std::string& text);
  // The edit lost the focus (and OK): stores a width of 0-320 mm; anything
  // else puts the stored width back and returns false (the caller beeps).
  // A text that is not a number reads as 0.
  bool CommitEdit();
  // The user ticked or cleared line 0-15: ticking another line moves the
  // check and the current number there; clearing the current line leaves
  // none ticked and the number as it was.
  void SetCheck(int line, bool checked);

 private:
  void SetWidth(int number, std::uint16_t width);
  std::string StoredLine(int number) const;
  std::string EditTextOf(int number) const;

  Table table_;
  int current_ = 1;
  int edited_ = 1;
  int checked_ = 0;
  std::array<std::string, kShown> lines_;
  std::string edit_text_;
};

}  // namespace app
