// The DWG side of the layer: recognises a DWG file's version and reads it
// into the same drawing the DXF reader makes.
//
// AC1002 to AC1009 are read by the reader of that family (r12_reader.h). AC1012 to AC1015
// are refused with the layer's error for DWG content still to be read, any
// other version with a message naming the version found. A file that
// cannot be read leaves the drawing it was read into to be thrown away:
// callers read into a fresh drawing and keep it only on success.
#pragma once

#include <string>
#include <string_view>

#include "exchange/dwg/toolkit/dwg_drawing.h"

namespace exchange::dwg::binary {

struct DwgError {
  int error = 0;  // a toolkit::ToolkitError
  std::string text;
};

// The version text a DWG file opens with ("AC1009"), at most 6 bytes.
std::string DwgVersionText(std::string_view bytes);

// Reads DWG bytes into *drawing (a new, empty one). False with *error set.
bool ReadDwg(std::string_view bytes, toolkit::DwgDrawing* drawing, DwgError* error);

}  // namespace exchange::dwg::binary
