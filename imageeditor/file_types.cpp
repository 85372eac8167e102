/*
 * Converts between save format numbers and file-type codes through one table, and resolves drawing
 * colour choices.
 */
#include "imageeditor/file_types.h"

namespace imageeditor {

namespace {

// File-type code of save formats 1 to 28; 1000 where a format has none.
constexpr std::uint16_t kFileTypeOfSaveFormat[29] = {
    kNoFormat, 0,  2,  3,   0,  5,   6,  7,   8,   10,  11, 12, 13, 14, 107,
    kNoFormat, 16, 108, 17, 110, 109, 106, 18, 103, 19, 20, 21, 22, 23};

}  // namespace

std::uint16_t SaveFormatToFileType(int save_format) {
  if (save_format < 1 || save_format > 28) return kNoFormat;
  return kFileTypeOfSaveFormat[save_format];
}

int FileTypeToSaveFormat(std::uint16_t file_type) {
  // Save formats 1 and 4 both hold 0 in the table, so 0 is settled here as 1. Codes 1 and 4 are
  // not in the table at all.
  if (file_type == 0 || file_type == 1) return 1;
  if (file_type == 4) return 4;
  // Has to precede the search, which would otherwise match the empty slot of format 15.
  if (file_type == kNoFormat) return 0;
  for (int format = 2; format <= 28; ++format)
    if (format != 4 && kFileTypeOfSaveFormat[format] == file_type) return format;
  return 0;
}

void GetDrawColor(const DrawColours& colours, int choice, std::uint8_t& red,
                  std::uint8_t& green, std::uint8_t& blue) {
  RgbColour c;
  switch (choice) {
    case 0: c = colours.foreground; break;
    case 1: c = colours.background; break;
    case 2: c = {255, 255, 255}; break;
    case 3: c = {0, 0, 0}; break;
    case 4: c = {255, 0, 0}; break;
    case 5: c = {0, 255, 0}; break;
    case 6: c = {0, 0, 255}; break;
    // Leaves before the assignments below, so the outputs keep their values.
    default: return;
  }
  red = c.red;
  green = c.green;
  blue = c.blue;
}

}  // namespace imageeditor
