// Turning an SXF file into a drawing: the tables become the drawing's
// layers, colours, line types and widths; the sheet its paper; composite
// curves "CORG:%d" outlines for the fills; drawing groups packages; drawing
// parts block definitions with their references; partial drawings are
// placed onto the sheet (exploded) at the scale of the first one; every
// feature becomes primitive records.
#pragma once

#include <string>
#include <vector>

#include "exchange/sxf/sxf_file.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::sxf {

// The drawing's colours 1-16 that the predefined SXF colours 1-16 map to.
int DrawingColourOfPredefined(int code);
// The drawing line type and pattern kind (0 solid .. 4 two-dot chain) of a
// predefined SXF line type code 1-15.
int DrawingLineTypeOfPredefined(int code);
int PatternKindOfPredefined(int code);
// The pattern kind of a user line type by the first of "continuous_",
// "dashed_", "dotted_", "chain_", "chain double dash_", "chain triple dash_"
// in its name (0 when none).
int PatternKindOfName(std::string_view name);
// The drawing's arrow shape of an SXF arrow code (0 for unknown codes).
int ArrowShapeOfCode(int code);
// The drawing point style of an SXF marker code (0 for unknown codes).
int PointStyleOfMarker(int marker);

struct SxfImportReport {
  int features = 0;                    // features converted
  std::vector<std::string> dropped;    // features that gave nothing, and why
};

// Fills the document, which the caller has reset, from the file open for
// reading. 1, or 0 when memory ran out.
int ImportSxfDrawing(SxfFile* file, document::COrvaneDoc* doc, SxfImportReport* report);

}  // namespace exchange::sxf
