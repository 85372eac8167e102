// Intersections of lines, segments, circles and circular arcs in the plane,
// perpendicular feet and region codes.
//
// Points are passed as separate x and y doubles; found points are written
// into the caller's slots, first (xa, ya) then (xb, yb), and the result says
// how many of them mean something (a slot beyond the count may have been
// written). Degenerate cases are decided by exact comparison with 0: only an
// exactly-zero discriminant gives a single touching point.
//
// Two-point rule of the filtered intersections (segments, arcs): a point
// that fails its test is dropped; when only the second passes it is copied
// into the first slot.
#pragma once

#include <cstdint>

namespace geometry {

// 1 when line p1-p2 is parallel to line p3-p4 (a degenerate line is parallel
// to everything), else 0.
int IsParallel(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
               double y4);

// Foot of (px, py) on the infinite line p1-p2 (not limited to the segment);
// 1, or 0 without writing when p1 == p2. Vertical and horizontal lines keep
// the point's other coordinate exactly.
int CalcPerpendicularFoot(double px, double py, double x1, double y1, double x2, double y2,
                          double* fx, double* fy);

// Crossing of the lines p1-p2 and p3-p4: 0 when parallel (nothing written),
// 1 when it lies within both segments (ends included), -1 when outside one
// of them; the crossing is written in both cases.
std::int16_t IntersectLineLine(double x1, double y1, double x2, double y2, double x3,
                               double y3, double x4, double y4, double* x, double* y);

// The infinite line p1-p2 and the circle: 0, 1 (touching) or 2 points, the
// one with the smaller line parameter first.
std::int16_t IntersectLineCircle(double cx, double cy, double r, double x1, double y1,
                                 double x2, double y2, double* xa, double* ya, double* xb,
                                 double* yb);

// The segment p1-p2 and the circle.
std::int16_t IntersectSegmentCircle(double cx, double cy, double r, double x1, double y1,
                                    double x2, double y2, double* xa, double* ya, double* xb,
                                    double* yb);

// The infinite line and the counter-clockwise arc from start to end degrees.
std::int16_t IntersectLineArc(double cx, double cy, double r, double start, double end,
                              double x1, double y1, double x2, double y2, double* xa,
                              double* ya, double* xb, double* yb);

// The segment p1-p2 and the arc.
std::int16_t IntersectSegmentArc(double cx, double cy, double r, double start, double end,
                                 double x1, double y1, double x2, double y2, double* xa,
                                 double* ya, double* xb, double* yb);

// Two circles: 0 (concentric, apart or nested), 1 (touching) or 2; the first
// point lies left of the directed line from the first centre to the second.
std::int16_t IntersectCircleCircle(double cx1, double cy1, double r1, double cx2, double cy2,
                                   double r2, double* xa, double* ya, double* xb, double* yb);

// A circle (first) and an arc (second).
std::int16_t IntersectCircleArc(double cx1, double cy1, double r1, double cx2, double cy2,
                                double r2, double start2, double end2, double* xa, double* ya,
                                double* xb, double* yb);

// Two arcs: the points on both.
std::int16_t IntersectArcArc(double cx1, double cy1, double r1, double start1, double end1,
                             double cx2, double cy2, double r2, double start2, double end2,
                             double* xa, double* ya, double* xb, double* yb);

// Region code of a point against a rectangle: 1 left (x < xmin), 2 right,
// 4 below, 8 above; a point on an edge is inside that edge. Both x bounds
// come before both y bounds.
enum Outcode : std::int16_t { kOutLeft = 1, kOutRight = 2, kOutBelow = 4, kOutAbove = 8 };
std::int16_t CalcOutcode(double x, double y, double xmin, double xmax, double ymin, double ymax);

}  // namespace geometry
