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

}  // namespace imageeditor
