#include "commands/model3d/duplicate3d_geometry.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/duplicate_geometry.h"
#include "geometry/angles.h"

namespace commands::model3d {

command::Point3d FootOnLine(command::Point3d a, command::Point3d b, command::Point3d p) {
  const command::Point3d ab = Minus(b, a), ap = Minus(p, a);
  // Both vectors over the line's largest component: the squares of a line
  // longer than about 1e154 would pass the largest number (and of one
  // shorter than about 1e-162 fall to 0), which put the foot at a.
  const double s = std::max({std::fabs(ab.x), std::fabs(ab.y), std::fabs(ab.z)});
  if (s == 0) return a;
  const command::Point3d u{ab.x / s, ab.y / s, ab.z / s}, v{ap.x / s, ap.y / s, ap.z / s};
  const double t = (v.x * u.x + v.y * u.y + v.z * u.z) / (u.x * u.x + u.y * u.y + u.z * u.z);
  return {a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z};
}

command::Point3d TextMoveDirection(command::Point3d offset, double text_angle) {
  const double a = edit::SnapTextDirection(geometry::CalcAngleDeg(offset.x, offset.y), text_angle) *
                   geometry::kDegToRad;
  return {std::cos(a), std::sin(a), 0};
}

command::Point3d UnitVector(command::Point3d d) {
  // hypot, as the squares of lengths past about 1e154 overflow.
  const double n = std::hypot(d.x, d.y, d.z);
  if (n == 0 || !std::isfinite(n)) return {};
  return {d.x / n, d.y / n, d.z / n};
}

}  // namespace commands::model3d
