// The segments along which two faces cut each other.
//
// A face is a closed OBJ_3DPOLY (one loop of OBJ_3DLINE members) or an
// OBJ_3DHOLE (its outer loop, then the hole loops). The common line of the
// two faces' planes is crossed by each face's loops; consecutive crossings
// along the line bound the intervals that lie inside the face (holes are
// openings), and where an interval of one face overlaps one of the other
// the common part is a segment. Intervals that only touch give a segment of
// length 0.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace geometry {

struct FaceIntersectionOptions {
  // 1: boundary parts of one face lying in the other face's plane also
  // bound intervals (faces resting on each other meet along the contact).
  int contact = 0;
  // Distance from a plane within which a vertex counts as lying in it.
  double roff = 1e-06;
};

struct FaceSegment {
  double x1, y1, z1, x2, y2, z2;
};

// Kinds of a crossing of a loop with the other face's plane.
enum class CrossingKind : int {
  kThrough = 0,   // an edge passes through the plane between its ends
  kTouchEnd = 1,  // an edge ends in the plane and the boundary goes on to the other side
  kRunEnd = 2,    // an edge ends in the plane and so does the next one (contact only)
  kInPlane = 3,   // an edge lies wholly in the plane (contact only)
};

struct FaceCrossing {
  CrossingKind kind;
  double x, y, z;
  double position;  // along the common line
};

// The segments of faces `a` and `b` (heads with the number of records
// readable from each). Nothing for other kinds, parallel or degenerate
// faces, faces whose extents do not meet, loops of fewer than 3 edges,
// non-finite coordinates and faces whose counts run past `available`.
std::vector<FaceSegment> IntersectFaces(const PrimitiveRecord* a, int available_a,
                                        const PrimitiveRecord* b, int available_b,
                                        const FaceIntersectionOptions& options = {});

// The crossings of the loops of `face` with the plane through `p` with unit
// normal `n`, in order of their position along the line (point `l0`, unit
// direction `d`). Exposed for the tests of the crossing kinds.
std::vector<FaceCrossing> CollectFaceCrossings(const PrimitiveRecord* face, int available,
                                               const double p[3], const double n[3],
                                               const double l0[3], const double d[3],
                                               const FaceIntersectionOptions& options);

}  // namespace geometry
