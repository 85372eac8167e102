// The attribute conversion table a save can apply: an INI file with the
// sections "LayerTable", "ColorTable", "LTypeTable" (number maps) and
// "LayerName", "LTypeName" (new names).
#pragma once

#include <filesystem>

#include "document/conversion_tables.h"
#include "fileio/native_drawing.h"
#include "platform/ini_file.h"

namespace fileio {

// Reads the table into the maps and name lists (reset by the caller). A key
// that is missing, 0 or out of range (layers 1-255, colours 1-252, line
// types 1-32) leaves its map entry as it was. False when the file does not
// exist.
bool LoadConversionTable(const std::filesystem::path& path, document::ConversionTables* tables);
// The same from a loaded file.
void ReadConversionTable(const platform::IniFile& ini, document::ConversionTables* tables);

// Maps the layer, colour, line type and width of every primitive record of
// the drawing and of its block definitions, where the map gives a number in
// range (1-255, 1-252, 1-32, 1-16). Packages are entered record by record.
void ApplyConversionTable(const document::ConversionTables& tables, NativeDrawing* drawing);

// Gives every layer 1-255 and line type 1-32 with a non-empty name in the
// lists that name, cut to 31 bytes.
void ApplyConversionNames(const document::ConversionTables& tables, NativeDrawing* drawing);

}  // namespace fileio
