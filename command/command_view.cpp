/*
 * Holds a point to a horizontal, vertical or 45-degree direction from an anchor, leaving z as it
 * was, and answers the default cancel poll from the shared Escape flag.
 */
#include "command/command_view.h"

#include <cmath>

#include "geometry/system_utilities.h"

namespace command {

Point3d CommandView::ConstrainOrtho(Point3d anchor, Point3d p) const {
  // Equal offsets count as horizontal: (5, 5) from the origin becomes (5, 0).
  if (std::fabs(p.x - anchor.x) >= std::fabs(p.y - anchor.y)) {
    p.y = anchor.y;
  } else {
    p.x = anchor.x;
  }
  return p;
}

Point3d CommandView::Constrain45(Point3d anchor, Point3d p) const {
  // The nearest of the eight directions at multiples of 45 degrees.
  const double dx = p.x - anchor.x, dy = p.y - anchor.y;
  const double length = std::hypot(dx, dy);
  if (length == 0.0) return p;
  const double step = std::atan(1.0);  // 45 degrees
  const double angle = std::round(std::atan2(dy, dx) / step) * step;
  // Only the component along the rounded direction stays: from the origin, (10, 4) lies at about
  // 21.8 degrees, rounds to 0 and becomes (10, 0).
  const double projected = dx * std::cos(angle) + dy * std::sin(angle);
  p.x = anchor.x + projected * std::cos(angle);
  p.y = anchor.y + projected * std::sin(angle);
  return p;
}

bool CommandView::CheckCancel() { return geometry::IsEscapePressed() != 0; }

}  // namespace command
