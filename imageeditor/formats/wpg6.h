// WordPerfect graphics of the 6.0 form, which the 5.x reader and writer hand
// on to (same header, major version 2).
#pragma once

#include <string>
#include <string_view>

#include "imageeditor/formats/format_library.h"

namespace imageeditor {

Status InfoWPG6(std::string_view bytes, ImageFileInfoRecord* info);
Status DecodeWPG6(std::string_view bytes, DecodedImage* out);
// 1, 4 and 8 bits with the colour table as the palette, 24 bits as RGB
// samples; `dpi` is the picture's resolution.
Status EncodeWPG6(const HDIB& dib, int dpi, std::string* out);

// What both forms write: a record length (one byte below 0xFF, else 0xFF
// and a word, or two words when the top bit of the first is set), and the
// body of a colour map record of the image's colour table (first index 0,
// the count, red, green and blue, and a zero fourth byte in the 6.0 form).
void AppendWpgNumber(std::string* to, std::size_t value);
std::string WpgColourMap(const HDIB& dib, bool fourth_byte);

}  // namespace imageeditor
