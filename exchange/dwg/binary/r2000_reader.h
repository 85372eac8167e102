// The reader of DWG files of AC1012, AC1014 and AC1015: the file header
// with its section locators, the header variables' section, the classes,
// the object map and the objects it places, into the same drawing the DXF
// reader makes.
//
// Tables (layers, line types, text styles, dimension styles, applications,
// block records) and the entities the layer converts are read; any other
// object is passed over by the size it gives.
//
// What refuses the whole file is damage to its frame: the file header and
// its section locators, the header variables' and class sections, the
// object map (an entry outside the file, or inside another object), or a
// check sum of any of them that differs. One object that cannot be read
// (its check sum differs, it runs past the file, or its bits run out
// before its fields do) is left out and noted in the drawing's left_out;
// the drawing holds everything else that reads.
#pragma once

#include <string_view>

#include "exchange/dwg/binary/dwg_file.h"

namespace exchange::dwg::binary {

// `version` is "AC1012", "AC1014" or "AC1015".
bool ReadDwgR2000(std::string_view bytes, std::string_view version, toolkit::DwgDrawing* drawing,
                  DwgError* error);

}  // namespace exchange::dwg::binary
