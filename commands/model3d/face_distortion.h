// The check of distorted faces: a closed 3D polygon whose corners do not
// share one plane, or a face with holes whose loops do not. The result is
// a set of bits; 0 means the face is flat.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace commands::model3d {

// A corner plane of a loop deviates from the loop's normal.
inline constexpr int kDistortedCorner = 1;
// A hole's first vertex lies off the outer loop's plane (by more than 0.001).
inline constexpr int kHoleOffPlane = 2;
// A hole's normal deviates from the outer loop's normal.
inline constexpr int kHoleTilted = 4;
// A loop has no normal to speak of (|m|² < 1e-8): it cannot be repaired.
inline constexpr int kZeroNormal = 8;

// Two unit normals deviate by more than 0.1 degree: 1 - |a · b| > 1 - cos 0.1°.
bool NormalsDeviate(double ax, double ay, double az, double bx, double by, double bz);

// The bits of a closed OBJ_3DPOLY (`available` records readable). A loop
// of fewer than four edges is never distorted; the closing corner (last
// vertex, first, second) is not examined, and a corner whose vertices lie
// on one line has no plane and counts as deviating.
int CheckPolygon(const geometry::PrimitiveRecord* head, int available);

// The bits of an OBJ_3DHOLE: those of every loop, and the holes against
// the outer loop.
int CheckHoleFace(const geometry::PrimitiveRecord* head, int available);

// The repair onto one plane. Every corner of the closed OBJ_3DPOLY (of a
// face with holes: of its outline) scores the number of other corners
// whose plane deviates from its own; the lowest score wins, the first in
// edge order among equals, the closing corner only when strictly lower.
// -1 when no corner has a plane. Corner i is (Q(i-1), Q(i), Q(i+1)) for
// the edges i - 1 and i; corner 0 is the closing one (Qk, Q1, Q2).
int BestCorner(const geometry::PrimitiveRecord* head, int available);

// A copy of the closed OBJ_3DPOLY or OBJ_3DHOLE with every edge end moved
// perpendicularly onto the plane of the best corner and edges of length
// 1e-8 or less dropped (the counts of the loops and of the head lowered).
// Empty when no corner has a plane.
std::vector<geometry::PrimitiveRecord> FlattenFace(const geometry::PrimitiveRecord* head,
                                                   int available);

}  // namespace commands::model3d
