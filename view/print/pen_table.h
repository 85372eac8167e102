// The print colour and print width of each drawing colour, as the pen
// table dialog edits them on a copy of the drawing's colour table, and the
// standard widths kept in the settings.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/attribute_tables.h"

namespace platform {
class Profile;
}

namespace view::print {

inline constexpr int kFirstPenColor = 1, kLastPenColor = 252;
inline constexpr int kPenRows = 10;
inline constexpr int kLastFirstRow = kLastPenColor - kPenRows + 1;  // 243
inline constexpr double kMaxPenWidthMm = 320.0;

// Standard widths of colours 0-252 in hundredths of a millimetre.
using PenWidths = std::array<std::uint16_t, kLastPenColor + 1>;

// The built-in standard: colour 0 0.01 mm, colours 1-9 0.10 to 0.50 mm,
// all others 0.10 mm.
PenWidths BuiltInPenWidths();
// "PenWidthByColor", keys "0" to "252", over the built-in standard.
PenWidths ReadStandardPenWidths(const platform::Profile& profile);
void WriteStandardPenWidths(platform::Profile& profile, const PenWidths& widths);

// A typed width: millimetres, leading digits only (text that is no number
// reads 0), kept to two decimals without rounding ("3.999" is 399). Empty
// when the number is below 0 or above 320.
std::optional<std::uint16_t> PenWidthFromText(std::string_view text);

// The pen table on a copy of the 256 colour entries.
class PenTable {
 public:
  explicit PenTable(const document::AttributeEntry* colors);

  const document::AttributeEntry* entries() const { return entries_.data(); }
  std::uint16_t width(int color) const;
  std::uint32_t screen_color(int color) const;
  std::uint32_t print_color(int color) const;
  void set_print_color(int color, std::uint32_t rgb);

  // The colour shown in row 0-9, and the first row (1 to 243).
  int first_row() const { return first_; }
  int RowColor(int row) const { return first_ + row; }
  // Scrolls to `first`, held to 1 .. 243.
  void ScrollTo(int first);

  // A width typed in a row: false (beep, width kept) when refused.
  bool SetWidthText(int row, std::string_view text);
  // Clicking the screen colour: the print colour takes it.
  void TakeScreenColor(int row);

  void AllPrintToScreen();  // every entry's print colour = its screen colour
  void AllBlack();          // every print colour black
  void AllZeroWidth();      // every width 0
  void Standard(const PenWidths& standard);  // every width 0.10 mm, then the standard
  PenWidths Widths() const;                  // colours 0-252, to register

 private:
  std::array<document::AttributeEntry, document::kAttributeTableSize> entries_;
  int first_ = 1;
};

}  // namespace view::print
