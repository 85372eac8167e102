// Palette files: the program's own text palette ("TARQ-PAL", version
// "0100", lines ending CR LF) and the RIFF palette ("PAL " form with one
// "data" chunk). Loaded palettes are colour-table entries (blue, green, red,
// 0) written into the caller's 256-entry array.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "imageeditor/dib.h"
#include "imageeditor/processing/colour/depth_conversion.h"

namespace imageeditor {

constexpr Status kNotPaletteFile = 312;
constexpr Status kBadColourCount = 528;
constexpr Status kPaletteVersion = 529;

// The colour table of an image whose colours-used field is 16 or 256 (else
// 101). The text writer gives 200 when the file cannot be created, the RIFF
// writer 203; a failed write gives 203 and leaves any old file as it was.
Status SavePaletteText(const std::filesystem::path& path, const HDIB& dib);
Status SavePaletteRiff(const std::filesystem::path& path, const HDIB& dib);

// The bytes the writers put in the file.
std::string PaletteTextBytes(const std::uint8_t* table, std::uint32_t count);
std::string PaletteRiffBytes(const std::uint8_t* table, std::uint32_t count);

// Readers of a whole file's bytes: the count is 16 or 256. On failure the
// count is 0; the text reader answers 202, 312, 528 or 529, the RIFF reader
// 202, 312 or 528. A RIFF palette sets only its own entries.
Status ParsePaletteText(std::string_view bytes, ColourTable* entries, std::uint32_t* count);
Status ParsePaletteRiff(std::string_view bytes, ColourTable* entries, std::uint32_t* size);

// The same from a file: 201 when it cannot be opened.
Status LoadPaletteText(const std::filesystem::path& path, ColourTable* entries,
                       std::uint32_t* count);
Status LoadPaletteRiff(const std::filesystem::path& path, ColourTable* entries,
                       std::uint32_t* size);

}  // namespace imageeditor
