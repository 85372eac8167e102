// Moving, scaling and rotating primitives in place, one primitive or a run.
//
// Each transform knows per type code which fields are positions
// (transformed), lengths (multiplied by a factor) and angles (turned).
// Compound primitives (polylines, 3D polylines, faces with holes, packages)
// pass the transform to their members; dimensions and leaders transform
// their system sub-records and texts; overlays are never touched. A single
// primitive is read only within its own record count; the run forms also
// cut every primitive at the end of the run, and stop at an end marker.
#pragma once

#include "geometry/primitive_record.h"

namespace geometry {

// Copies `count` records one at a time in ascending order; the destination.
PrimitiveRecord* CopyPrimitiveRecords(const PrimitiveRecord* source,
                                      PrimitiveRecord* destination, int count);

// Adds (dx, dy, dz).
void MovePrimitive(PrimitiveRecord* record, double dx, double dy, double dz);
// Scales about (bx, by, bz) by signed factors. With keep_paper_sizes 1,
// texts in paper units keep their character sizes and elevation.
void ScalePrimitive(PrimitiveRecord* record, double bx, double by, double bz, double sx,
                    double sy, double sz, int keep_paper_sizes);
// A placement in the plane: scale about the origin by (sx, sy, 1), turn
// about it by `angle` degrees (whose cosine and sine are kept) unless the
// angle is 0, move by (dx, dy, 0), and when `lift` move again by (0, 0, dz).
struct Placement2D {
  double sx, sy, angle, cos, sin, dx, dy;
  bool lift = false;
  double dz = 0;
};
// ScalePrimitive, RotatePrimitive and MovePrimitive (twice when lifted) by
// a placement in one call, with their results bit for bit.
void PlacePrimitive2D(PrimitiveRecord* record, const Placement2D& placement);
// Turns in the XY plane about (cx, cy) by `angle` degrees whose cosine and
// sine are passed too; z values are never changed, cz is not used.
void RotatePrimitive(PrimitiveRecord* record, double cx, double cy, double cz, double angle,
                     double cos, double sin);
// Turns about the axis through (bx, by, bz) parallel to x, y or z. Only 3D
// kinds take part; 2D kinds stay as they are.
void RotatePrimitiveX(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                      double cos, double sin);
void RotatePrimitiveY(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                      double cos, double sin);
void RotatePrimitiveZ(PrimitiveRecord* record, double bx, double by, double bz, double angle,
                      double cos, double sin);

// The run forms: every primitive (type 1-63, whatever its undo levels) of
// the first `count` records, up to an end marker.
void MovePrimitives(PrimitiveRecord* run, int count, double dx, double dy, double dz);
void ScalePrimitives(PrimitiveRecord* run, int count, double bx, double by, double bz,
                     double sx, double sy, double sz, int keep_paper_sizes);
void RotatePrimitives(PrimitiveRecord* run, int count, double cx, double cy, double cz,
                      double angle, double cos, double sin);
void RotatePrimitivesX(PrimitiveRecord* run, int count, double bx, double by, double bz,
                       double angle, double cos, double sin);
void RotatePrimitivesY(PrimitiveRecord* run, int count, double bx, double by, double bz,
                       double angle, double cos, double sin);
void RotatePrimitivesZ(PrimitiveRecord* run, int count, double bx, double by, double bz,
                       double angle, double cos, double sin);

// Semi-axes and rotation (degrees) of an ellipse after scaling by (sx, sy),
// by scaling its two axis vectors: when sx != sy and the rotation is not 0
// the new axes are the scaled vectors' lengths and the rotation is the
// direction of the first; otherwise a × sx and b × sy. Returns 0.
int ScaleEllipseAxes(double sx, double sy, double* a, double* b, double* rotation);

// The exact image of an ellipse or elliptic arc under the scale (sx, sy):
// the semi-axes, rotation and parametric start and end angles of the same
// curve. An unrotated ellipse scaled without a mirror keeps its rotation and
// angles and gets xr × |sx|, yr × |sy|.
struct EllipseShape {
  double xr, yr, rotate, sdeg, edeg;
};
EllipseShape ScaleEllipseShape(const EllipseShape& shape, double sx, double sy, bool is_arc);

}  // namespace geometry
