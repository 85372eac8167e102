// Where circles, ellipses and segments meet the view's clip window: the
// parameters at which a turned ellipse crosses the window's edges, and the
// stretches of a curve that lie inside it.
#pragma once

#include <utility>
#include <vector>

#include "view/view_transform.h"

namespace view {

// A window in world units.
struct ClipWindow {
  double xmin, xmax, ymin, ymax;
  // The view's clip window widened by `margin` on every side.
  static ClipWindow Of(const ViewTransform& t, double margin);
  bool Contains(double x, double y) const {
    return x >= xmin && x <= xmax && y >= ymin && y <= ymax;
  }
  // The part of the segment inside, as fractions 0 <= t0 <= t1 <= 1 of it;
  // false when it misses.
  bool SegmentSpan(double x1, double y1, double x2, double y2, double* t0, double* t1) const;
};

// An ellipse: centre, radii along its own first and second axes, and the
// turn of the first axis in radians. The point of parameter t is the
// centre + xr cos t along the first axis + yr sin t along the second.
struct EllipseShape {
  double cx, cy, xr, yr, rotation;
  void PointAt(double t, double* x, double* y) const;
  // True when (x, y) lies inside or on the ellipse.
  bool Encloses(double x, double y) const;
  // Parameters (radians, 0 .. 2 pi) where the ellipse meets the vertical
  // line x = value (vertical) or the horizontal line y = value.
  int Crossings(bool vertical, double value, double out[2]) const;
};

// A polyline member arc (centre and angles in degrees) in the frame of a
// turned drafter: the centre turned, the angles moved by the drafter's
// angle into 0 .. 360; a whole circle (0 to 360) keeps its angles.
void TurnArcToView(const ViewTransform& t, double* x, double* y, double* start, double* end);

using Interval = std::pair<double, double>;

// The stretches of the arc from `start` over `sweep` (radians) that lie in
// the window, as distances along the arc measured by parameter x `unit`,
// sorted and apart.
std::vector<Interval> VisibleParameterSpans(const EllipseShape& e, double start, double sweep,
                                            const ClipWindow& clip, double unit);

}  // namespace view
