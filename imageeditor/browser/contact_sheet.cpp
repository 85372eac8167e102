#include "imageeditor/browser/contact_sheet.h"

#include "imageeditor/print_placement.h"

#include <algorithm>
#include <cstdint>

namespace imageeditor {

std::string FormatMargin(int value, bool metric) { return FormatPageLength(value, !metric); }

PageRect GetBrwsPrintArea(const PrinterPage& page, const PageMargins& margins, int units_per_inch) {
  const auto pixels = [units_per_inch](int margin, int dpi) {
    return static_cast<int>(std::int64_t{margin} * dpi / std::max(units_per_inch, 1));
  };
  PageRect r;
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
  if (cell_width_ > 0 && cell_height_ > 0 && width > 0) {
    columns_ = width / cell_width_;
    side_ = width % cell_width_ / 2;
    rows_ = std::max(0, (height - dpi_y) / cell_height_);
  }
}

int ContactSheetLayout::PageCount(int count) const {
  if (columns_ <= 0 || rows_ <= 0) return 1;
  const std::int64_t per_page = std::int64_t{columns_} * rows_;
  return static_cast<int>(std::max<std::int64_t>(1, (count + per_page - 1) / per_page));
}

PageBox ContactSheetLayout::PictureBox(int column, int row) const {
  const int x = area_.left + side_ + column * cell_width_ + dpi_x_ / 2 / 2;
  const int y = area_.top + dpi_y_ / 2 + row * cell_height_;
  return {x, y, dpi_x_, dpi_y_};
}

void ContactSheetLayout::NamePlace(int column, int row, int* centre_x, int* top) const {
  *centre_x = area_.left + side_ + column * cell_width_ + dpi_x_ / 2 / 2 + dpi_x_ / 2;
  *top = area_.top + (row + 1) * cell_height_ + dpi_y_ / 20;
}

}  // namespace imageeditor
