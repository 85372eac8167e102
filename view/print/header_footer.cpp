/*
 * Turns the header and footer settings of a drawing into lines ready to draw, each with its text,
 * face, pixel height and anchor. One lambda builds both, header first, so the result holds at most
 * two lines in that order. No text is measured here, so x and y are anchors and not the corner of
 * the text.
 */
#include "view/print/header_footer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace view::print {
namespace {

// strnlen stops at 256 bytes, so a field filled to the end without a terminator is still read
// within its bounds.
std::string FieldText(const std::array<char, 256>& field) {
  return std::string(field.data(), strnlen(field.data(), field.size()));
}

std::string FaceOf(const fileio::PageFont& font) {
  return std::string(font.face.data(), strnlen(font.face.data(), font.face.size()));
}

}  // namespace

std::vector<HeaderFooterLine> LayOutHeaderFooter(const fileio::DrawingSettings& s,
                                                 const fileio::PageFieldContext& fields,
                                                 int width, int height, int dpi_y) {
  std::vector<HeaderFooterLine> lines;
  if (!s.print_header_footer) return lines;
  auto add = [&](const std::array<char, 256>& field, const fileio::PageFont& font, int align,
                 bool bottom) {
    const std::string text = FieldText(field);
    // Tested before the expansion.
    if (text.empty()) return;
    HeaderFooterLine line;
    line.text = fileio::ExpandHeaderFieldCodes(text, fields);
    line.face = FaceOf(font);
    // A height from a damaged file prints at the default 5 mm.
    const double mm = std::isfinite(font.height_mm) && font.height_mm > 0 && font.height_mm < 1000
                          ? font.height_mm
                          : 5.0;
    line.pixel_height = fileio::HeaderFontPixelHeight(dpi_y, mm);
    line.align = std::clamp(align, 0, 2);
    // With a width of 2000, align 1 anchors at 1000 and align 2 at 2000.
    line.x = line.align == 0 ? 0 : line.align == 1 ? width / 2 : width;
    line.y = bottom ? height : 0;
    line.bottom = bottom;
    lines.push_back(line);
  };
  add(s.page_header, s.header_font, s.header_align, false);
  add(s.page_footer, s.footer_font, s.footer_align, true);
  return lines;
}

}  // namespace view::print
