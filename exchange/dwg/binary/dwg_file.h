// The DWG side of the layer: recognises a DWG file's version and reads it
// into the same drawing the DXF reader makes, or writes a drawing as DWG.
//
// AC1002 to AC1009 are read and AC1006 and AC1009 written by the reader
// and writer of that family (r12_reader.h, r12_writer.h); AC1012, AC1014
// and AC1015 are read by r2000_reader.h, and AC1012 and AC1014 written by
// r2000_writer.h. Later versions are refused with the layer's error for DWG
// content still to be read, any other version with a message naming the
// version found. A file that
// cannot be read leaves the drawing it was read into to be thrown away:
// callers read into a fresh drawing and keep it only on success. A file
// that reads with objects it could not decode lists them in the drawing's
// left_out, for the person to be told.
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

// True when `version` ("AC1009") is one the layer writes as DWG.
bool WritesDwgVersion(std::string_view version);
// Writes the drawing as DWG of the version its $ACADVER names. False with
// *error set (nothing in *out to keep) when the version is not written or
// a value cannot be stored.
bool WriteDwg(const toolkit::DwgDrawing& drawing, std::string* out, DwgError* error);

}  // namespace exchange::dwg::binary
