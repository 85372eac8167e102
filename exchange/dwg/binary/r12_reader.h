// The reader of DWG files of AC1002 to AC1009: the header variables, the
// block, layer, style, line type, view, coordinate system, viewport,
// application and dimension style tables, the block definitions and the
// entities, each entity into the groups its DXF form carries, so that
// everything above the layer reads DWG and DXF alike.
//
// Entities of the kinds the family has (types 1 to 24) are kept; erased
// ones and the jumps that chain the entity list are followed and left out.
// AC1009 check sums (header, table records, entities, the closing copy of
// the section addresses) must match. A section address outside the file,
// a record running past its section, a check sum that differs or a list
// that loops refuses the whole file.
#pragma once

#include <string_view>

#include "exchange/dwg/binary/dwg_file.h"

namespace exchange::dwg::binary {

// `version` is the family index (r12_layout.h Version).
bool ReadDwgR12(std::string_view bytes, int version, toolkit::DwgDrawing* drawing,
                DwgError* error);

}  // namespace exchange::dwg::binary
