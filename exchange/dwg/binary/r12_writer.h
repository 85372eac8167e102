// The writer of DWG files of AC1006 and AC1009: the header with its section
// addresses and the header variables the drawing gives (extents, limits,
// current layer, dimension variables, code page), the block, layer, style,
// line type, view, coordinate system and viewport tables (AC1009 also the
// application, dimension style and viewport reference tables), the block
// definitions and the entities of model space, each from the groups the
// drawing holds as for DXF. AC1009 gets its sentinels and every check sum.
// Kinds the family lacks (ELLIPSE, MTEXT, LWPOLYLINE, ...) are left out and
// counted.
#pragma once

#include <string>

#include "exchange/dwg/binary/dwg_file.h"

namespace exchange::dwg::binary {

struct R12WriteReport {
  int entities = 0;
  int left_out = 0;  // entities of kinds the version cannot hold
  int names_left_out = 0;  // table entries and blocks whose names it cannot hold
};

// `version` is r12::kAC1006 or r12::kAC1009.
bool WriteDwgR12(const toolkit::DwgDrawing& drawing, int version, std::string* out,
                 DwgError* error, R12WriteReport* report = nullptr);

}  // namespace exchange::dwg::binary
