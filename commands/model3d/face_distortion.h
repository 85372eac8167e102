// The check of distorted faces: a closed 3D polygon whose corners do not
// share one plane, or a face with holes whose loops do not. The result is
// a set of bits; 0 means the face is flat.
#pragma once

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

}  // namespace commands::model3d
