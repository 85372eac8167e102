// The geometry of JOIN: two lines, arcs or circles (or polyline end
// segments) extended or trimmed to meet at their intersection. Pure
// functions of the two elements and the points picked on them.
#pragma once

namespace commands::edit {

struct JoinElement {
  enum Kind { kLine, kArc } kind = kLine;
  // A line from (x1, y1) to (x2, y2); in a polyline end segment
  // (`moving_end` >= 0) only that end (0 start, 1 end) moves.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int moving_end = -1;
  // An arc counter-clockwise from `start` to `end` degrees; a full circle
  // counts as 0 to 360. In a polyline end segment `moving_end` 0 moves the
  // start angle, 1 the end angle.
  double cx = 0, cy = 0, r = 0, start = 0, end = 360;
  bool full = false;
  // The point of the element nearest to the click.
  double qx = 0, qy = 0;
};

// Moves a nearly axis-parallel segment's second end (within 1e-6 degree)
// onto the axis through its first end.
void SquareSegmentEnd(double ax, double ay, double* bx, double* by);

// Joins the two elements at their meeting point (the line first when the
// kinds differ; the caller orders them). 1 with both elements changed:
// lines get their new ends, arcs their new angles (a full circle whose
// angles meet becomes full again). 0 when they cannot meet (parallel lines
// within 1e-6 degree, no meeting point even with radii 1e-6 larger).
int JoinElements(JoinElement* a, JoinElement* b);

}  // namespace commands::edit
