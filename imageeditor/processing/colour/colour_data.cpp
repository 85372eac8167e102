/*
 * Builds the inverse colour tables and finds the stored file at run time. MakeInverseTable fills
 * one table per palette. ColourDataBytes joins three of them, in the order that the readers'
 * offsets expect.
 */
#include "imageeditor/processing/colour/colour_data.h"

#include <system_error>
#include <vector>

#include "imageeditor/processing/colour/browser_palette.h"

namespace imageeditor {

std::array<std::uint8_t, kInverseTableSize> MakeInverseTable(const ColourTable& palette,
                                                             std::uint32_t entries) {
  std::array<std::uint8_t, kInverseTableSize> table{};
  NearestColourCache cache;
  // A key covers 8 levels a channel and is looked up at the lowest: key 0x7FFF is searched as 248,
  // 248, 248. On equal distance the lower index wins, so black in the cube gives 0 and not an
  // unused entry from 216 on.
  for (std::uint32_t key = 0; key < kInverseTableSize; ++key)
    table[key] = static_cast<std::uint8_t>(
        cache.Lookup(palette.data(), entries, static_cast<std::uint8_t>((key >> 10) * 8),
                     static_cast<std::uint8_t>((key >> 5 & 31) * 8),
                     static_cast<std::uint8_t>((key & 31) * 8)));
  return table;
}

std::string ColourDataBytes() {
  std::string bytes;
  for (const auto& table : {MakeInverseTable(StandardSixteenTable(), 16),
                            MakeInverseTable(StandardCubeTable(), 256),
                            MakeInverseTable(BrowserPaletteTable(), 256)})
    bytes.append(reinterpret_cast<const char*>(table.data()), table.size());
  return bytes;
}

std::filesystem::path FindColourDataFile() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Saved now because the later calls reuse error.
  const bool known = !error;
  std::vector<std::filesystem::path> places;
  if (known) places.push_back(program.parent_path() / kColourDataFileName);
  places.push_back(std::filesystem::current_path(error) / kColourDataFileName);
  if (known)
    places.push_back(program.parent_path().parent_path() / "share" / "qrx" / kColourDataFileName);
  for (const auto& place : places)
    if (std::filesystem::is_regular_file(place, error)) return place;
  return {};
}

}  // namespace imageeditor
