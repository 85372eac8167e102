// Reflecting primitives in a plane in space. 3D kinds (3D lines and
// polygons, faces with holes, packages, cameras, lights, symbol and turned
// block references) are reflected exactly; flat 2D kinds, which carry an
// elevation and a height, are reflected in plan by a vertical plane and
// only displaced by any other; texts and images move to their mirrored
// place without becoming mirror writing.
#pragma once

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::model3d {

// The plane through p1, p2 and p3 with the normal (a, b, c) = (p3 - p2) x
// (p1 - p2), not made unit, and d = -(n . p1).
struct MirrorPlane {
  command::Point3d p1, p2, p3;
  double a = 0, b = 0, c = 0, d = 0;
  double norm_squared = 0;
  // The direction (0 <= angle < 180) of the line in which the plane meets
  // the XY plane; 90 for a horizontal plane.
  double trace_angle = 90;
  // |c| < 1e-6: the plane stands upright.
  bool vertical() const;
  command::Point3d Reflect(command::Point3d p) const;
  // The reflection of (x, y) at height z with only x and y taken.
  void ReflectInPlan(double* x, double* y, double z = 0) const;
};
// False (the plane left as it is) when the three points give a normal of
// length 0: collinear points, or a line and a point on it.
bool MakeMirrorPlane(command::Point3d p1, command::Point3d p2, command::Point3d p3,
                     MirrorPlane* plane);

// The type codes MIRROR3D reflects: 1-8, 10, 18, 19, 20, 22, 23, 25, 32,
// 48, 49 and 50.
bool IsMirror3DType(int type);

// The orientation of a reference turned by alpha about x, then beta about y
// and gamma about z (degrees), reflected in the plane of unit normal u:
// the new three angles, each in 0..360 (360 as 0).
struct EulerAngles {
  double alpha = 0, beta = 0, gamma = 0;
};
EulerAngles ReflectOrientation(command::Point3d u, const EulerAngles& angles);

// Reflects one primitive of which `available` records can be read, in
// place. `doc` (may be null) gives the height range of a block reference's
// contents. 1 when the primitive is a block reference whose generated
// package must be built again, else 0.
int MirrorPrimitive3D(geometry::PrimitiveRecord* record, int available, const MirrorPlane& plane,
                      const document::COrvaneDoc* doc);

// After a reflection, keeps the turning direction: a polyline (in a
// vertical plane only), a 3D polygon (in any plane), and the members of a
// face with holes or of a package that is not generated, have their
// members in reverse order with their ends exchanged.
void ReversePrimitive3D(geometry::PrimitiveRecord* record, int available, const MirrorPlane& plane);

}  // namespace commands::model3d
