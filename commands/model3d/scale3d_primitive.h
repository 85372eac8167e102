// The rule by which SCALE3D scales one primitive about a base point by
// factors along X, Y and Z: coordinates about the base, sizes by a factor
// (radii and text sizes by the X factor), compounds member by member, and
// every other kind (ellipses, elliptic arcs, polygons, overlays, images,
// dimensions, leaders, property sets, system records) left as it is.
// Sizes are stored as magnitudes, so that a negative factor mirrors the
// positions without making a radius or a text size negative.
#pragma once

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::model3d {

// Scales the primitive at `record` (`available` records readable from it,
// its members within its own record count) in place.
void ScalePrimitive3D(geometry::PrimitiveRecord* record, int available, command::Point3d base,
                      double sx, double sy, double sz);

}  // namespace commands::model3d
