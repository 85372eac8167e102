// The attribute-list text file: one line per attribute set,
// "layer,colour,line type,width,group,name,material" with CR LF, names in
// CP932. Reading fills the rows from the first, replacing values out of
// their ranges by the row's defaults.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/app_settings.h"

namespace commands::layer {

using AttributeSetRecord = AttributeSet;
inline constexpr int kAttributeSetCount = 255;
using AttributeSetTable = std::array<AttributeSetRecord, kAttributeSetCount>;

// The ranges of the set's values.
inline constexpr int kMaxLayer = 255, kMaxColor = 252, kMaxLineType = 32, kMaxWidth = 16,
                     kMaxGroup = 65535, kMaxMaterial = 200;

// Replaces each value of row `row` that lies outside its range: layer by
// row + 1, colour by (row mod 32) + 1, line type, width and group by 1,
// material by 0.
void ValidateAttributeSet(int row, AttributeSetRecord* set);

// All sets as the file's bytes.
std::string FormatAttributeSetFile(const AttributeSetTable& table);

// One line (without its line end) into row `row`: the name is cleared, the
// five numbers that parse are taken, the rest of the line is the name,
// with the material after its last comma; then the row is validated.
void ParseAttributeSetLine(std::string_view cp932_line, int row, AttributeSetRecord* set);

// The file's lines into the rows from the first, up to 255 of them or the
// first empty line; returns the number of rows read. Later rows keep their
// values.
int ParseAttributeSetFile(std::string_view bytes, AttributeSetTable* table);

// The same on files; false when the file could not be written or read (the
// table is then unchanged and a file already there is kept).
bool WriteAttributeSetFile(const std::filesystem::path& path, const AttributeSetTable& table);
bool ReadAttributeSetFile(const std::filesystem::path& path, AttributeSetTable* table);

}  // namespace commands::layer
