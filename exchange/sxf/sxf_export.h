// Writing a drawing as an SXF file: the used layers, colours, line types,
// widths and fonts as tables; filled areas as composite curves with colour
// fills; block definitions as drawing parts, placed where referenced (a
// reference mirrored, which no placing holds, as the figures it shows);
// groups (plain packages) as drawing groups "SXF_GROUP:%d"; and every
// primitive as a feature, in one
// partial drawing "図面" placed on the sheet at the drawing's scale (or on
// the sheet itself when symbols are written as partial drawings).
//
// The export only reads the drawing: group names, curve codes and mapped
// fill colours live in the exporter, so the drawing is the same after any
// save, good or failed.
#pragma once

#include <string>
#include <vector>

#include "exchange/sxf/sxf_file.h"
#include "exchange/sxf/sxf_settings.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::sxf {

struct SxfExportReport {
  int features = 0;
  std::vector<std::string> dropped;  // what was not written, and why
};

// The SXF width (mm) a drawing width in hundredths of a millimetre is
// written as: the nearest standard width, or w / 100 outside their bands.
double StandardSxfWidth(int hundredths);

// The SXF arrow code of a drawing arrow shape (1 for unknown shapes).
int ArrowCodeOfShape(int shape);

// The SXF marker code of a drawing point style.
int MarkerOfPointStyle(int style);

// The layer names written for the used layers (index = layer 1-255; empty
// for unused ones): a name equal (ignoring ASCII case) to an earlier one
// gets the smallest number appended that makes it unique; an empty name
// becomes the layer's number.
std::vector<std::string> UniqueLayerNames(const std::vector<std::string>& names, const std::vector<bool>& used);

// A user line type from the drawing's pattern (hundredths of a millimetre):
// the leading non-zero values (at most 8), an even count with the last odd
// value added to the first. segment 0 when fewer than 2 values.
SxfUserLineType UserLineTypeOfPattern(const std::string& name, int kind, int number,
                                      const std::vector<int>& pattern);

// Writes the drawing into the file open for writing. 1, or 0 when nothing
// could be written (memory).
int ExportSxfDrawing(const document::COrvaneDoc& doc, const SxfWriteSettings& settings, SxfFile* file,
                     SxfExportReport* report);

}  // namespace exchange::sxf
