// The faces of a 3D wall raised along a base line given in work-plane
// coordinates: boxes with mitred corners per segment, thin walls of single
// faces, flat strips, or the plain 3D polyline when the wall has neither
// height nor width.
#pragma once

#include <optional>
#include <vector>

#include "command/input_request.h"
#include "commands/model3d/solid_kit.h"

namespace commands::arch {

using command::Point2d;
using command::Point3d;
using model3d::Loop;
using model3d::Piece;

struct Wall3DShape {
  double height = 0;  // along the plane's normal; negative builds downwards
  double width = 0;   // 0: thin walls of single faces
  bool closed = false;
  bool each_package = true;  // one package per segment, else one for the wall
};

// Both ends of a segment moved by d to the right of its direction; false
// for a segment of no length.
bool OffsetSegment(double d, Point2d a, Point2d b, Point2d* a_out, Point2d* b_out);

// The right and left corners at `current` between the segments from
// `previous` and to `next`: the crossings of their offsets by +w/2 and
// -w/2 (the end of the first offset segment where they are parallel);
// false for a segment of no length.
bool CalcMitreCorners(double w, Point2d previous, Point2d current, Point2d next, Point2d* right,
                      Point2d* left);

// The faces of one segment from its start corners A (right), B (left) at
// z0 to its end corners C, D at z1, raised by h; cap bits 1 start, 2 end.
// A height of 0 gives the flat strip alone. Faces run outwards for either
// sign of h.
std::vector<Loop> SegmentFaces(Point2d a, Point2d b, double z0, Point2d c, Point2d d, double z1,
                               double h, int caps);

// The pieces of the wall through `points` (work-plane coordinates, with
// closing the first point appended unless the last equals it; a closing
// segment of no length in the plane is left out). Empty when a segment has
// no length in the plane.
std::optional<std::vector<Piece>> WallPieces(std::vector<Point3d> points, const Wall3DShape& shape);

// Two points that coincide in the plane (a segment of no length).
bool SamePlanPoint(Point3d a, Point3d b);

}  // namespace commands::arch
