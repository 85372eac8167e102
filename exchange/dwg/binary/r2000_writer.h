// The writer of DWG files of AC1012 and AC1014: the file header with its
// section locators, every header variable in the version's order (the
// drawing's values for extents, limits, current layer, text style, line
// type, dimension style and dimension variables; defaults for the rest),
// the classes, the object map and the second header, each with its check
// sum; the control objects and entries of the line type, layer, style,
// application and dimension style tables, the root dictionaries, the block
// records with their BLOCK and ENDBLK, and the entities of model space,
// paper space and every block.
//
// Entities written: LINE, POINT, CIRCLE, ARC, ELLIPSE, TEXT, MTEXT, ATTDEF,
// ATTRIB, INSERT and MINSERT with their attributes, POLYLINE (2D, 3D, mesh,
// polyface) with VERTEX and SEQEND, LWPOLYLINE (AC1012: as a 2D POLYLINE),
// SOLID, TRACE, 3DFACE, SPLINE, LEADER and every DIMENSION kind, each with
// its extended data (the dimension style overrides). Any other kind, and an
// insert or dimension whose block the drawing lacks, is left out and
// counted.
#pragma once

#include <string>
#include <string_view>

#include "exchange/dwg/binary/dwg_file.h"

namespace exchange::dwg::binary {

struct R2000WriteReport {
  int entities = 0;
  int left_out = 0;  // entities of kinds the writer does not write
};

// `version` is "AC1012" or "AC1014".
bool WriteDwgR2000(const toolkit::DwgDrawing& drawing, std::string_view version, std::string* out,
                   DwgError* error, R2000WriteReport* report = nullptr);

}  // namespace exchange::dwg::binary
