// The geometry of JOIN: two lines, arcs, circles, ellipses or elliptic arcs
// (or polyline end segments) extended or trimmed to meet at their
// intersection. Pure functions of the two elements and the points picked on
// them.
#pragma once

#include <vector>

namespace commands::edit {

struct JoinElement {
  // In the order a pair is joined: a line before a circle or arc, a circle
  // or arc before an ellipse.
  enum Kind { kLine, kArc, kEllipse } kind = kLine;
  // A line from (x1, y1) to (x2, y2); in a polyline end segment
  // (`moving_end` >= 0) only that end (0 start, 1 end) moves.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int moving_end = -1;
  // An arc counter-clockwise from `start` to `end` degrees; a full circle
  // counts as 0 to 360. In a polyline end segment `moving_end` 0 moves the
  // start angle, 1 the end angle.
  double cx = 0, cy = 0, r = 0, start = 0, end = 360;
  bool full = false;
  // An ellipse (centre cx, cy): semi-axes a along its own x axis and b, its
  // rotation in degrees; `start` and `end` are parametric angles.
  double a = 0, b = 0, rotation = 0;
  // The point of the element nearest to the click.
  double qx = 0, qy = 0;
};

// Moves a nearly axis-parallel segment's second end (within 1e-6 degree)
// onto the axis through its first end.
void SquareSegmentEnd(double ax, double ay, double* bx, double* by);

// Joins the two elements at their meeting point (the caller orders them by
// kind). 1 with both elements changed: lines get their new ends, curves
// their new angles (a curve whose angles meet becomes full again). 0 when
// they cannot meet (parallel lines within 1e-6 degree, no meeting point
// even with radii and semi-axes 1e-6 larger).
int JoinElements(JoinElement* a, JoinElement* b);

// Breaking one figure between two picked points (feet on the line, or
// angles about the centre). A piece of a line is two points; a piece of a
// curve is a start and end angle (0 and 360: the full figure).
struct JoinPiece {
  double a = 0, b = 0, c = 0, d = 0;  // line: (a, b) to (c, d); curve: a start, b end
};
// The pieces of a line without the part between the two feet: the four
// points ordered along the line, the first two and the last two. Pieces of
// no length are left out.
std::vector<JoinPiece> BreakLinePieces(double x1, double y1, double x2, double y2, double f1x,
                                       double f1y, double f2x, double f2y);
// The pieces of a circle (`full`) or arc without the part between the two
// angles: a circle keeps the part of at least 180 degrees from one pick to
// the other, an arc the parts from its start to the first pick and from the
// second to its end. Nothing when the picks lie at one angle of a circle
// (the circle stays as it is).
// The parametric angle of the ellipse element's point in the direction of
// (x, y) from its centre.
double EllipseAngleOf(const JoinElement& e, double x, double y);

std::vector<JoinPiece> BreakCurvePieces(bool full, double start, double end, double a1,
                                        double a2);

}  // namespace commands::edit
