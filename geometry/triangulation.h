// Triangulation of planar polygons and faces with holes in any plane.
#pragma once

#include <cstdint>
#include <optional>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace geometry {

// Splits the OBJ_3DPOLY (a closed loop of OBJ_3DLINE members) or OBJ_3DHOLE
// (its first loop the outer boundary, the others holes) whose head is `head`
// into triangles, each a closed OBJ_3DPOLY of 4 records: the head carries
// the input's attributes, the members run counter-clockwise seen against the
// polygon's normal, in the input's own world coordinates, and members that
// lie on a diagonal (inside the polygon) carry `edge_mask` in their flag.
//
// Diagonals are chosen greedily in vertex order, so the same input always
// gives the same triangles. Triangles with an area below 1e-5 are left out.
// With `area_check` the triangles must cover the polygon's area (relative
// 1e-5); when they do not, the loops' vertex lists are rotated by one and the
// search starts over, as often as the longest loop has vertices.
//
// The caller owns the result; its count is the number of records. Null for
// other kinds, degenerate faces (a loop of fewer than 3 vertices, a zero
// normal), when every attempt fails the area check (or, with the check off,
// finds fewer triangles than a complete triangulation has), or when memory
// runs out; never a partial triangulation. A triangle input has no diagonal: with the
// area check off it gives an empty buffer.
std::optional<RecordBuffer> TriangulatePolygon(const PrimitiveRecord* head, int available,
                                               std::uint8_t edge_mask, int area_check);

}  // namespace geometry
