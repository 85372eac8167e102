// The reader of DWG files of AC1012, AC1014 and AC1015: the file header
// with its section locators, the header variables' section, the classes,
// the object map and the objects it places, into the same drawing the DXF
// reader makes.
//
// Tables (layers, line types, text styles, dimension styles, applications,
// block records) and the entities the layer converts are read; any other
// object is passed over by the size it gives. Check sums (file header,
// sections, object map, every object) must match. A locator or map entry
// outside the file, an object map entry that points into another object,
// an object running past its size or a check sum that differs refuses the
// whole file.
#pragma once

#include <string_view>

#include "exchange/dwg/binary/dwg_file.h"

namespace exchange::dwg::binary {

// `version` is "AC1012", "AC1014" or "AC1015".
bool ReadDwgR2000(std::string_view bytes, std::string_view version, toolkit::DwgDrawing* drawing,
                  DwgError* error);

}  // namespace exchange::dwg::binary
