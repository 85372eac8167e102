// The user-defined properties of a drawing file, read without opening it as
// a document (the import of the drawing settings sheet copies from them).
#pragma once

#include <string>

#include "document/property_records.h"
#include "fileio/native_drawing.h"

namespace document {

// Every property record of the native drawing at `path` (UTF-8), in array
// order; false when the file cannot be read as a drawing.
bool ReadDrawingFileProperties(const std::string& path, PropertySetItemArray* items);
// The same from a drawing read into memory.
void ReadNativeDrawingProperties(const fileio::NativeDrawing& drawing, PropertySetItemArray* items);

}  // namespace document
