#include "commands/model3d/duplicate3d_geometry.h"

#include <cmath>

#include "commands/edit/duplicate_geometry.h"
#include "geometry/angles.h"

namespace commands::model3d {

command::Point3d FootOnLine(command::Point3d a, command::Point3d b, command::Point3d p) {
  const command::Point3d ab = Minus(b, a), ap = Minus(p, a);
  const double d2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
  if (d2 == 0) return a;
  const double t = (ap.x * ab.x + ap.y * ab.y + ap.z * ab.z) / d2;
  return {a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z};
}

command::Point3d TextMoveDirection(command::Point3d offset, double text_angle) {
  const double a = edit::SnapTextDirection(geometry::CalcAngleDeg(offset.x, offset.y), text_angle) *
                   geometry::kDegToRad;
  return {std::cos(a), std::sin(a), 0};
}

command::Point3d UnitVector(command::Point3d d) {
  const double n = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (n == 0) return {};
  return {d.x / n, d.y / n, d.z / n};
}

}  // namespace commands::model3d
