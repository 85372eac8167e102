// Writing the primitives of a drawing as the entries of an MPP or MPW file.
#pragma once

#include <array>

namespace document {
class COrvaneDoc;
}

namespace fileio {

class CMppConverter;
class CMpwConverter;

struct MppExportOptions {
  // MPP colour for each drawing colour and MPP line type for each drawing
  // line type.
  std::array<int, 253> colors;
  std::array<int, 33> line_types;
  // 1: points are written as circles of radius 1 MPP unit.
  int point_conversion = 0;
  // Threshold of the scale choice: arcs whose centres would shrink the
  // drawing by more than this factor are left out of the extents and cut.
  double arc_clip = 5.0;
  // 1: write at 1 / the converter's scale instead of choosing a scale.
  int use_converter_scale = 0;
  // 1: a text in an outline font whose character width is 0 gets, line by
  // line, the width that keeps the line's measured length.
  int text_width = 0;

  MppExportOptions();
};

// The MPW defaults: colours 0 to 9 kept, others 5; scale threshold 10.
MppExportOptions MpwExportOptions();

// MPP units per drawing unit for the current extents: 31,900 over half the
// larger side, halved when that leaves more than 5; with `round`, brought
// down to 1, 2, 4, 5 or 10 times a power of ten. `arc_centre` counts arcs
// with their centres.
double CalcMppScale(document::COrvaneDoc* doc, bool round, int arc_centre);

// The largest usable scale and the rounded scale to propose.
void ChooseMppScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded);

// Cohen-Sutherland clipping of a segment to a rectangle: 0 when it lies
// outside, 1 when it lies inside, -1 when it was cut (end points moved).
int ClipLineToRect(double* x1, double* y1, double* x2, double* y2, double xmin, double ymin,
                   double xmax, double ymax);

// Fills the converter's columns from the document's live lines, points,
// circles and arcs from record `first` on, chooses scale and centre and sets
// the converter's version, scale and export centre (the caller fills the
// other header values and builds the header). Items beyond the coordinate
// range are cut to it: lines and 3D lines are clipped, circles and arcs
// become chords of one degree, points are left out. The entries end with
// 0xFFFF. Returns 1, or 0 when the columns cannot hold the entries.
int ExportMppEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                     CMppConverter* mpp);

// The MPW twins: the scale is 2,147,400,000 over half the larger side,
// capped at 100,000; the entries keep the links between lines and their
// length texts, circle centres beyond 32 bits are split into a high and a low
// part, angles are in millionths of a degree, small drawings sit up to
// 750,000,000 units above the file's origin, the extents are counted from
// `first` and stored in the converter, and the version is 6. The entries
// end with 0x0000FFFF.
double CalcMpwScale(document::COrvaneDoc* doc, bool round, int arc_centre);
void ChooseMpwScale(document::COrvaneDoc* doc, double arc_clip, double* largest, double* rounded);
int ExportMpwEntries(document::COrvaneDoc* doc, int first, const MppExportOptions& options,
                     CMpwConverter* mpw);

}  // namespace fileio
