/*
 * Holds the pen table's edits on its own copy of the colour entries and moves the standard widths
 * to and from the profile. Widths are hundredths of a millimetre throughout. Edits by row go
 * through RowColor, so their target depends on the last ScrollTo. Changes stay in the copy until
 * the caller fetches them with entries() or Widths().
 */
#include "view/print/pen_table.h"

#include <algorithm>
#include <cmath>

#include "document/dash_patterns.h"
#include "platform/numbers.h"
#include "platform/settings_store.h"

namespace view::print {
namespace ce = document::color_entry;

constexpr char kPenSection[] = "PenWidthByColor";

PenWidths BuiltInPenWidths() {
  PenWidths w;
  w.fill(10);
  w[0] = 1;
  // Steps of 0.05 mm: colour 1 gets 10 and colour 9 gets 50.
  for (int c = 1; c <= 9; ++c) w[c] = static_cast<std::uint16_t>(5 + 5 * c);
  return w;
}

PenWidths ReadStandardPenWidths(const platform::Profile& profile) {
  PenWidths w = BuiltInPenWidths();
  for (int c = 0; c <= kLastPenColor; ++c) {
    const int v = profile.GetInt(kPenSection, std::to_string(c), w[c]);
    // Clamped before the cast, since 70000 would otherwise wrap to 4464.
    w[c] = static_cast<std::uint16_t>(std::clamp(v, 0, 65535));
  }
  return w;
}

void WriteStandardPenWidths(platform::Profile& profile, const PenWidths& widths) {
  for (int c = 0; c <= kLastPenColor; ++c) profile.WriteInt(kPenSection, std::to_string(c), widths[c]);
}

std::optional<std::uint16_t> PenWidthFromText(std::string_view text) {
  const double x = platform::ParseDouble(text);
  // The upper limit of 320 mm is 32000 hundredths, which fits the 16-bit result.
  if (!std::isfinite(x) || x < 0 || x > kMaxPenWidthMm) return std::nullopt;
  // Whole millimetres and the first two decimals as typed: no rounding.
  return document::ParseDashLength(text);
}

PenTable::PenTable(const document::AttributeEntry* colors) {
  // The pointer must lead to a full table of kAttributeTableSize entries.
  std::copy(colors, colors + document::kAttributeTableSize, entries_.begin());
}

std::uint16_t PenTable::width(int color) const {
  // The mask wraps the index instead of refusing it: 256 reads entry 0.
  return entries_[color & 255].Get<std::uint16_t>(ce::kPenWidth);
}
std::uint32_t PenTable::screen_color(int color) const {
  return entries_[color & 255].Get<std::uint32_t>(ce::kColor);
}
std::uint32_t PenTable::print_color(int color) const {
  return entries_[color & 255].Get<std::uint32_t>(ce::kColorCopy);
}
void PenTable::set_print_color(int color, std::uint32_t rgb) {
  // Colour 0 and the entries above 252 are left alone here, while AllBlack and AllPrintToScreen
  // write them too.
  if (color < kFirstPenColor || color > kLastPenColor) return;
  entries_[color].Set<std::uint32_t>(ce::kColorCopy, rgb);
}

void PenTable::ScrollTo(int first) { first_ = std::clamp(first, 1, kLastFirstRow); }

bool PenTable::SetWidthText(int row, std::string_view text) {
  const int color = RowColor(row);
  // True here means there was nothing to refuse, not that a width was stored.
  if (row < 0 || row >= kPenRows || color > kLastPenColor) return true;
  const std::optional<std::uint16_t> w = PenWidthFromText(text);
  if (!w) return false;
  entries_[color].Set<std::uint16_t>(ce::kPenWidth, *w);
  return true;
}

void PenTable::TakeScreenColor(int row) {
  const int color = RowColor(row);
  if (row < 0 || row >= kPenRows) return;
  set_print_color(color, screen_color(color));
}

void PenTable::AllPrintToScreen() {
  for (auto& e : entries_) e.Set<std::uint32_t>(ce::kColorCopy, e.Get<std::uint32_t>(ce::kColor));
}
void PenTable::AllBlack() {
  for (auto& e : entries_) e.Set<std::uint32_t>(ce::kColorCopy, 0);
}
void PenTable::AllZeroWidth() {
  for (auto& e : entries_) e.Set<std::uint16_t>(ce::kPenWidth, 0);
}
void PenTable::Standard(const PenWidths& standard) {
  // Entries above 252 have no place in PenWidths, so this pass is what gives them a width.
  for (auto& e : entries_) e.Set<std::uint16_t>(ce::kPenWidth, 10);
  for (int c = 0; c <= kLastPenColor; ++c) entries_[c].Set<std::uint16_t>(ce::kPenWidth, standard[c]);
}
PenWidths PenTable::Widths() const {
  PenWidths w;
  for (int c = 0; c <= kLastPenColor; ++c) w[c] = width(c);
  return w;
}

}  // namespace view::print
