// The start-up colour data file "QCD.DAT": inverse colour tables of 32,768
// bytes, one palette index per 15-bit colour key. This program makes the
// tables at offset 0 (the 16 standard colours), 32,768 (the 6 x 6 x 6
// cube) and 65,536 (the thumbnail browser's palette) at build time: each entry is the nearest palette entry to its key's
// colour taken at the lower end of the key's range.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "imageeditor/processing/colour/depth_conversion.h"

namespace imageeditor {

constexpr const char* kColourDataFileName = "QCD.DAT";

// The inverse table of a palette's first `entries` entries.
std::array<std::uint8_t, kInverseTableSize> MakeInverseTable(const ColourTable& palette,
                                                             std::uint32_t entries);

// The bytes the build writes into "QCD.DAT".
std::string ColourDataBytes();

// Where "QCD.DAT" is: the program's folder, the current folder, then the
// program's installed data folder (../share/qrx); empty when none has it.
std::filesystem::path FindColourDataFile();

}  // namespace imageeditor
