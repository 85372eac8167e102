// The page header and footer of a printed sheet: expanded texts, font
// height on the device and where each line is anchored.
#pragma once

#include <string>
#include <vector>

#include "fileio/native_drawing.h"
#include "fileio/page_fields.h"

namespace view::print {

struct HeaderFooterLine {
  std::string text;      // expanded, CP932 as the drawing keeps it
  std::string face;      // CP932
  int pixel_height = 0;  // font height in device pixels
  int x = 0, y = 0;      // anchor on the printable area
  int align = 0;         // 0 left of the anchor, 1 centred on it, 2 right of it
  bool bottom = false;   // the anchor is the text's bottom (footer) or top (header)
};

// The lines to draw on a printable area of width x height pixels at
// `dpi_y` pixels per inch vertically: none unless the drawing prints its
// header and footer; an empty text gives no line.
std::vector<HeaderFooterLine> LayOutHeaderFooter(const fileio::DrawingSettings& s,
                                                 const fileio::PageFieldContext& fields,
                                                 int width, int height, int dpi_y);

}  // namespace view::print
