// Format codes of opened files, save format numbers (1-28) and the drawing
// colour choices that the editor's parts share.
#pragma once

#include <cstdint>

#include "imageeditor/dib.h"

namespace imageeditor {

constexpr std::uint16_t kNoFormat = 1000;

// A document's file-type code for a save format number (1000 for none), and
// back (0 for none).
std::uint16_t SaveFormatToFileType(int save_format);
int FileTypeToSaveFormat(std::uint16_t file_type);

// The application's two colours, as the drawing colour choices read them.
struct DrawColours {
  RgbColour foreground{0, 0, 0};
  RgbColour background{255, 255, 255};
};

// Choice 0 foreground, 1 background, 2 white, 3 black, 4 red, 5 green,
// 6 blue; any other choice leaves the outputs as they were.
void GetDrawColor(const DrawColours& colours, int choice, std::uint8_t& red,
                  std::uint8_t& green, std::uint8_t& blue);

}  // namespace imageeditor
