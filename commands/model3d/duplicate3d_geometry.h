// The numbers of the 3D parallel copy that are plain vector work: the foot
// of a point on a line in space and the offset a copy goes by.
#pragma once

#include "command/input_request.h"

namespace commands::model3d {

// The foot of the perpendicular from p on the line through a and b (not
// limited to the segment); a when a and b coincide.
command::Point3d FootOnLine(command::Point3d a, command::Point3d b, command::Point3d p);

// The direction a text moves in when pointed at from its reference point
// by `offset`: the text's own axis (angle `text_angle` degrees, or that
// plus 90, 180 or 270) nearest to the offset in plan, as a unit vector in
// plan.
command::Point3d TextMoveDirection(command::Point3d offset, double text_angle);

// The unit vector along d; zero for a zero vector.
command::Point3d UnitVector(command::Point3d d);

inline command::Point3d Minus(command::Point3d a, command::Point3d b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline bool IsZeroVector(command::Point3d d) { return d.x == 0 && d.y == 0 && d.z == 0; }

}  // namespace commands::model3d
