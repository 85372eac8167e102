// The area features of an SXF drawing as primitives: a colour fill becomes
// one filled closed polyline; a hatching loose lines clipped to the area; a
// tile fill copies of a built-in tile shape clipped alike. Boundaries are
// the records of composite curves ("CORG:%d"), already converted.
//
// Clipping cuts each line where it crosses a member of the outer boundary or
// of a hole (exact crossings with lines, arcs, circles, ellipses) and keeps
// the pieces whose middle lies inside the outer boundary and inside no hole.
// Inside is decided on the boundary approximated by a closed polyline (arcs
// divided into 360 parts per turn), by its winding number (inside when not
// 0), for all pieces of a line from one walk over the polyline's edges near
// that line: a pattern's lines sweep the edges in the order of their
// offsets, so each edge is looked at for the lines it comes near.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace exchange::sxf {

struct SxfCurveRecords {
  std::vector<geometry::PrimitiveRecord> records;  // the curve's members
  bool shown = true;                               // the curve's shown flag
};

// One closed polyline filled with `fill_colour` on `layer`; empty when the
// boundary has an elliptic arc, or only curve polylines, or no member.
std::vector<geometry::PrimitiveRecord> MakeColourFill(const document::COrvaneDoc& doc,
                                                      const SxfCurveRecords& outer, int layer,
                                                      int fill_colour);

struct HatchLinePattern {
  double start_x = 0, start_y = 0, spacing = 0, angle = 0;
  int colour = 1, line_type = 1, width = 1;
};

// Lines above this count for one pattern or tile fill are not drawn: a
// spacing too fine for its area would never end.
inline constexpr long long kMaxHatchLines = 200000;

// What clipping cost: the edges of the boundaries' approximations looked
// at, summed over every line clipped.
struct ClipWork {
  long long edges_visited = 0;
};

// The hatch lines kept inside the area, then the outlines of the outer
// boundary and the holes when the outer curve is shown. A pattern whose
// spacing is not above 0 (or too fine, see kMaxHatchLines) is skipped.
// `work`, when given, adds what the clipping cost.
std::vector<geometry::PrimitiveRecord> MakeHatching(const document::COrvaneDoc& doc,
                                                    const SxfCurveRecords& outer,
                                                    const std::vector<const SxfCurveRecords*>& holes,
                                                    const std::vector<HatchLinePattern>& patterns, int layer,
                                                    ClipWork* work = nullptr);

struct TileFill {
  std::string_view name;
  double origin_x = 0, origin_y = 0;
  double vector1_length = 0, vector1_angle = 0, vector2_length = 0, vector2_angle = 0;
  double scale_x = 1, scale_y = 1, angle = 0;
  int colour = 1;
};

// The segments of a built-in tile shape in drawing units; empty for a name
// that is no built-in tile.
std::vector<std::array<double, 4>> TileShape(std::string_view name);

// Copies of the tile clipped to the area, then the outlines when shown. A
// tile whose vectors have no length or are parallel gives only the outlines.
std::vector<geometry::PrimitiveRecord> MakeTiles(const document::COrvaneDoc& doc, const SxfCurveRecords& outer,
                                                 const std::vector<const SxfCurveRecords*>& holes,
                                                 const TileFill& tile, int layer);

}  // namespace exchange::sxf
