// The contact sheet's page: one-inch pictures in cells of 1.5 inch with the
// file names below, the folder at the top and the page number at the
// bottom, inside margins kept in "PageSetup" ("BrwsLeft", "BrwsTop",
// "BrwsRight", "BrwsBottom"). Margins count in thousandths of an inch where
// the locale measures in inches, else in hundredths of a millimetre. The
// printing and the page setup's sample place everything with these rules.
#pragma once

#include <string>
#include <vector>

namespace platform {
class Profile;
}

namespace imageeditor {

constexpr const char* kPageNumberFormat = "%u ﾍﾟｰｼﾞ";  // 63526

// Units per inch of the stored margins.
inline int MarginUnitsPerInch(bool locale_uses_inches) { return locale_uses_inches ? 1000 : 2540; }

// "10mm", "12.5mm", "0.75\"": two decimals without trailing zeros.
std::string FormatMargin(int value, bool metric);

struct PageMargins {
  int left = 0, top = 0, right = 0, bottom = 0;  // margin units
};

// What the printer reports, in its pixels.
struct PrinterPage {
  int printable_width = 0, printable_height = 0;
  int dpi_x = 0, dpi_y = 0;
  int physical_width = 0, physical_height = 0;
  int offset_x = 0, offset_y = 0;  // physical offsets of the printable area
};

struct PageRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PageRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};

struct PageBox {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const PageBox& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
};

// "PageSetup" "BrwsLeft", "BrwsTop", "BrwsRight", "BrwsBottom" (0 each).
PageMargins ReadContactSheetMargins(const platform::Profile& settings);
void WriteContactSheetMargins(platform::Profile& settings, const PageMargins& margins);

// The page setup's sample of a contact sheet in sample pixels: a grey box
// per cell with a line for its name one pixel below, a line for the
// header at the top and one for the footer. Paper and margins in page
// units, `inch` one inch in those units, the sample w x h pixels. False
// when no cell fits (nothing is drawn).
struct SampleLine {
  int x0 = 0, x1 = 0, y = 0;  // x1 excluded
};
struct ContactSheetSample {
  std::vector<PageBox> boxes;  // x, y, width, height
  std::vector<SampleLine> lines;
};
bool MakeContactSheetSample(int paper_width, int paper_height, const PageMargins& margins, int inch,
                            int width, int height, ContactSheetSample* out);

// The printable rectangle inside the margins, in printer pixels relative to
// the printable area.
PageRect GetBrwsPrintArea(const PrinterPage& page, const PageMargins& margins, int units_per_inch);

class ContactSheetLayout {
 public:
  ContactSheetLayout(const PageRect& area, int dpi_x, int dpi_y);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  // One page when no cell fits, else enough pages for `count` entries.
  int PageCount(int count) const;
  // The picture box of a cell in printer pixels.
  PageBox PictureBox(int column, int row) const;
  // The centre x and top y of a cell's name.
  void NamePlace(int column, int row, int* centre_x, int* top) const;
  // The footer's base line.
  int FooterTop() const { return area_.bottom - dpi_y_ / 2; }
  // The 10-point font's character height.
  int FontHeight() const { return (10 * dpi_y_ + 36) / 72; }

 private:
  PageRect area_;
  int dpi_x_, dpi_y_;
  int cell_width_, cell_height_;
  int columns_ = 0, rows_ = 0, side_ = 0;
};

}  // namespace imageeditor
