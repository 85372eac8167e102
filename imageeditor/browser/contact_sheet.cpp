/*
 * Works out where a contact sheet's pictures and names go, once as a small sample in sample pixels
 * and once for the printer. For printing, GetBrwsPrintArea turns the margins into a rectangle, and
 * ContactSheetLayout divides that rectangle into cells. Both ways use the same proportions: cells
 * of one and a half inches, and an inch of height kept free for header and footer.
 */
#include "imageeditor/browser/contact_sheet.h"

#include "imageeditor/print_placement.h"

#include <algorithm>
#include <cstdint>

#include "platform/settings_store.h"

namespace imageeditor {

std::string FormatMargin(int value, bool metric) { return FormatPageLength(value, !metric); }

PageMargins ReadContactSheetMargins(const platform::Profile& settings) {
  PageMargins m;
  m.left = settings.GetInt("PageSetup", "BrwsLeft", 0);
  m.top = settings.GetInt("PageSetup", "BrwsTop", 0);
  m.right = settings.GetInt("PageSetup", "BrwsRight", 0);
  m.bottom = settings.GetInt("PageSetup", "BrwsBottom", 0);
  return m;
}

void WriteContactSheetMargins(platform::Profile& settings, const PageMargins& m) {
  settings.WriteInt("PageSetup", "BrwsLeft", m.left);
  settings.WriteInt("PageSetup", "BrwsTop", m.top);
  settings.WriteInt("PageSetup", "BrwsRight", m.right);
  settings.WriteInt("PageSetup", "BrwsBottom", m.bottom);
}

bool MakeContactSheetSample(int paper_width, int paper_height, const PageMargins& m, int inch, int w,
                            int h, ContactSheetSample* out) {
  out->boxes.clear();
  out->lines.clear();
  const std::int64_t across = std::int64_t{paper_width} - m.left - m.right;
  const std::int64_t down = std::int64_t{paper_height} - m.top - m.bottom;
  // Paper of 8268 by 11693 with no margins and an inch of 1000 gives cells of 1500, so 5 columns
  // and, after one inch is set aside, 7 rows.
  const std::int64_t cell = std::int64_t{inch} * 3 / 2;
  if (across <= 0 || down <= 0 || cell <= 0) return false;
  const std::int64_t columns = across / cell;
  const std::int64_t rows = (down - inch) / cell;
  if (columns <= 0 || rows <= 0) return false;
  const double bw = double(inch) * w / double(across);
  const double bh = double(inch) * h / double(down);
  // Half of the width left over goes on each side, which centres the columns.
  const double side = double(across % cell / 2) * w / double(across);
  for (std::int64_t r = 0; r < rows; ++r)
    for (std::int64_t c = 0; c < columns; ++c) {
      const int x = static_cast<int>(double(c) * 1.5 * bw + side + bw / 4);
      const int right = static_cast<int>(x + bw);
      const int top = static_cast<int>(bh / 2 + double(r) * 1.5 * bh) + 1;
      const int bottom = static_cast<int>(bh / 2 + double(r) * 1.5 * bh + bh) - 1;
      out->boxes.push_back({x, top, right - x, bottom - top});
      out->lines.push_back({x + 1, right - 1, bottom + 1});
    }
  out->lines.push_back({w / 2 - 8, w / 2 + 7, 1});
  out->lines.push_back({w / 2 - 4, w / 2 + 3, static_cast<int>(h - bh / 2)});
  return true;
}

PageRect GetBrwsPrintArea(const PrinterPage& page, const PageMargins& margins, int units_per_inch) {
  // A margin of 1000 at 2540 units per inch and 600 dpi is 236 pixels; the 64-bit product keeps a
  // large margin from overflowing.
  const auto pixels = [units_per_inch](int margin, int dpi) {
    return static_cast<int>(std::int64_t{margin} * dpi / std::max(units_per_inch, 1));
  };
  PageRect r;
  // The result counts from the printable area, so the offset comes off; a margin smaller than the
  // unprintable edge becomes 0.
  r.left = std::max(0, pixels(margins.left, page.dpi_x) - page.offset_x);
  r.top = std::max(0, pixels(margins.top, page.dpi_y) - page.offset_y);
  r.right = std::min(page.printable_width, page.physical_width - pixels(margins.right, page.dpi_x) - page.offset_x);
  r.bottom = std::min(page.printable_height,
                      page.physical_height - pixels(margins.bottom, page.dpi_y) - page.offset_y);
  return r;
}

ContactSheetLayout::ContactSheetLayout(const PageRect& area, int dpi_x, int dpi_y)
    : area_(area), dpi_x_(dpi_x), dpi_y_(dpi_y), cell_width_(dpi_x + dpi_x / 2),
      cell_height_(dpi_y + dpi_y / 2) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // When no cell fits, columns_ or rows_ is 0, and PageCount then answers 1 instead of dividing by
  // zero.
  if (cell_width_ > 0 && cell_height_ > 0 && width > 0) {
    columns_ = width / cell_width_;
    side_ = width % cell_width_ / 2;
    rows_ = std::max(0, (height - dpi_y) / cell_height_);
  }
}

int ContactSheetLayout::PageCount(int count) const {
  if (columns_ <= 0 || rows_ <= 0) return 1;
  const std::int64_t per_page = std::int64_t{columns_} * rows_;
  // Rounded up: 71 entries at 35 a page make (71 + 34) / 35 = 3 pages, and an empty list still
  // makes 1.
  return static_cast<int>(std::max<std::int64_t>(1, (count + per_page - 1) / per_page));
}

PageBox ContactSheetLayout::PictureBox(int column, int row) const {
  const int x = area_.left + side_ + column * cell_width_ + dpi_x_ / 2 / 2;
  const int y = area_.top + dpi_y_ / 2 + row * cell_height_;
  return {x, y, dpi_x_, dpi_y_};
}

// At 600 dpi the first row's picture ends 900 pixels below the area's top, and its name starts at
// 930.
void ContactSheetLayout::NamePlace(int column, int row, int* centre_x, int* top) const {
  *centre_x = area_.left + side_ + column * cell_width_ + dpi_x_ / 2 / 2 + dpi_x_ / 2;
  *top = area_.top + (row + 1) * cell_height_ + dpi_y_ / 20;
}

}  // namespace imageeditor
