// The Shift constraints of point input: horizontal or vertical from an
// anchor, or onto a diagonal through it, in the drafter's frame and on the
// work plane.
#pragma once

#include "command/input_request.h"
#include "view/view_transform.h"

namespace view::input {

using command::Point2d;
using command::Point3d;

// The plain rules: (A.x, P.y) when |A.y - P.y| > |A.x - P.x|, else (P.x, A.y)
// (a tie is horizontal); and the point on a diagonal through A at the
// larger of the two distances, on P's side.
Point2d OrthoRule(Point2d a, Point2d p);
Point2d DiagonalRule(Point2d a, Point2d p);

// A world anchor and a point of the view frame; the result is in the view
// frame. Under the turned cross-hair both are taken into the drafter frame
// and the result turned back; under the rotated display only the anchor is
// turned.
Point2d ConstrainOrtho(const ViewTransform& t, Point2d anchor, Point2d p);
Point2d Constrain45(const ViewTransform& t, Point2d anchor, Point2d p);

// The same rules on the work plane's u and v; the plane height of `p`
// stays.
Point3d ConstrainOrthoInWorkPlane(const ViewTransform& t, Point3d anchor, Point3d p);
Point3d Constrain45InWorkPlane(const ViewTransform& t, Point3d anchor, Point3d p);

}  // namespace view::input
