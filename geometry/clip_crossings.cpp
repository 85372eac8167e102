/*
 * Computes where a line, circle, arc or ellipse is cut by the edges of a polygon or by a circle,
 * and returns the cuts sorted along the element. Each function reads the element from its record,
 * asks an intersection routine for points, gives each point a position and collects it in a
 * CrossingList, whose Finish sorts and counts. Positions are fractions from 0 to 1 on a line and
 * angles in degrees on curves; on arcs they are raised to lie at or after the start angle. Polygon
 * points are taken as an open list, so the closing edge is tested only if the last point repeats
 * the first.
 */
#include "geometry/clip_crossings.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"
#include "geometry/utilities.h"

namespace geometry {
namespace {

// Writes straight into the caller's three arrays, which stay parallel: index i is one crossing in
// all of them. It does not know their size, so the caller has to provide room for the largest
// possible number.
struct CrossingList {
  double* xs;
  double* ys;
  double* positions;
  int count = 0;

  // Compares positions only, not points, and looks through all entries, since they are unsorted
  // until Finish.
  bool Seen(double position) const {
    for (int i = 0; i < count; ++i)
      if (std::fabs(positions[i] - position) < kSameCrossing) return true;
    return false;
  }
  void Add(double x, double y, double position) {
    xs[count] = x;
    ys[count] = y;
    positions[count] = position;
    ++count;
  }
  // Adds unless the position was recorded already.
  void AddOnce(double x, double y, double position) {
    if (!Seen(position)) Add(x, y, position);
  }
  // Has to come last: the entries are in the order they were found until this sorts them.
  int Finish() {
    SortCrossings(count, xs, ys, positions);
    return count;
  }
};

// Parameter of a point of the line a-b along its dominant axis.
double DominantParameter(double x, double y, double xa, double ya, double xb, double yb) {
  // Dividing by the larger extent keeps the quotient stable on steep lines: for (0,0)-(2,10) the
  // point (1,5) gives 5 / 10 = 0.5.
  if (std::fabs(yb - ya) > std::fabs(xb - xa)) return (y - ya) / (yb - ya);
  // Reached with equal x only if the y values are equal too, so a line of zero length gives 0
  // instead of a division by zero.
  if (xb == xa) return 0;
  return (x - xa) / (xb - xa);
}

// Expects a point already on the line through a and b and checks only its range. Both ends count,
// so a polygon corner belongs to both of its edges.
bool OnEdge(double x, double y, double xa, double ya, double xb, double yb) {
  const double t = DominantParameter(x, y, xa, ya, xb, yb);
  return t >= 0 && t <= 1;
}

struct Circle {
  double cx, cy, r, start, end;
};

// Serves circles and arcs alike; the functions for full circles ignore the two angles.
Circle ReadCircle(const PrimitiveRecord* head) {
  namespace c = fields::circle;
  return {Get(head, c::x), Get(head, c::y), Get(head, c::r), Get(head, c::sdeg),
          Get(head, c::edeg)};
}

struct Ellipse {
  double cx, cy, a, b, rotation, start, end;
};

Ellipse ReadEllipse(const PrimitiveRecord* head) {
  namespace e = fields::ellipse;
  return {Get(head, e::x),      Get(head, e::y),    Get(head, e::xr),  Get(head, e::yr),
          Get(head, e::rotate), Get(head, e::sdeg), Get(head, e::edeg)};
}

// A position not smaller than the start angle.
double FromStart(double angle, double start) { return angle < start ? angle + 360 : angle; }

// The start is normalized so that FromStart compares it with angles of the same turn.
double StartAngle(double start) {
  NormalizeAngleDeg(&start);
  return start;
}

// The direction from the centre is converted with the axes and the rotation, because the result is
// compared with the stored start angle and both have to be on one scale.
double ParametricOf(const Ellipse& e, double x, double y) {
  return ConvertEllipseAngleRotated(e.a, e.b, e.rotation, CalcAngleDeg(x - e.cx, y - e.cy), 0, 0);
}

}  // namespace



void SortCrossings(int n, double* xs, double* ys, double* positions) {
  // Insertion sort: stable, so crossings at equal positions keep the order
  // in which they were found.
  for (int i = 1; i < n; ++i) {
    // The entry is held aside because the shifting below overwrites its slot; all three arrays
    // move together so that a point keeps its position.
    const double p = positions[i], x = xs[i], y = ys[i];
    int j = i;
    for (; j > 0 && positions[j - 1] > p; --j) {
      positions[j] = positions[j - 1];
      xs[j] = xs[j - 1];
      ys[j] = ys[j - 1];
    }
    positions[j] = p;
    xs[j] = x;
    ys[j] = y;
  }
}

// Needs room for n - 1 crossings. A line (0,0)-(10,0) through a square spanning x from 2 to 4
// gives the positions 0.2 and 0.4.
int CalcLinePolygonCrossings(const PrimitiveRecord* line, const double* px, const double* py,
                             int n, double* xs, double* ys, double* ts) {
  namespace l = fields::line;
  const double x1 = Get(line, l::x1), y1 = Get(line, l::y1), x2 = Get(line, l::x2),
               y2 = Get(line, l::y2);
  CrossingList list{xs, ys, ts};
  for (int i = 0; i + 1 < n; ++i) {
    double x, y;
    if (IntersectLineLine(x1, y1, x2, y2, px[i], py[i], px[i + 1], py[i + 1], &x, &y) != 1)
      continue;
    // A line through a corner meets two edges at the same position, and AddOnce keeps one of them.
    list.AddOnce(x, y, DominantParameter(x, y, x1, y1, x2, y2));
  }
  return list.Finish();
}

// Needs room for 2 * (n - 1) crossings, as each edge adds at most two. Points are added without a
// check for repeats, so one shared by two edges is listed for each.
int CalcCirclePolygonCrossings(const PrimitiveRecord* circle, const double* px,
                               const double* py, int n, double* xs, double* ys,
                               double* angles) {
  const Circle c = ReadCircle(circle);
  CrossingList list{xs, ys, angles};
  for (int i = 0; i + 1 < n; ++i) {
    double xa, ya, xb, yb;
    const int found =
        IntersectLineCircle(c.cx, c.cy, c.r, px[i], py[i], px[i + 1], py[i + 1], &xa, &ya, &xb, &yb);
    if (found >= 1 && OnEdge(xa, ya, px[i], py[i], px[i + 1], py[i + 1])) {
      const double angle = CalcAngleDeg(xa - c.cx, ya - c.cy);
      list.Add(xa, ya, angle);
      // A single point is where the edge touches the circle; it is listed twice, so that it counts
      // as two crossings at one angle.
      if (found == 1) list.Add(xa, ya, angle);
    }
    if (found == 2 && OnEdge(xb, yb, px[i], py[i], px[i + 1], py[i + 1]))
      list.Add(xb, yb, CalcAngleDeg(xb - c.cx, yb - c.cy));
  }
  return list.Finish();
}

// Needs room for 2 * (n - 1) crossings. Unlike on a full circle, a touching point is listed once,
// and repeats at corners are dropped.
int CalcArcPolygonCrossings(const PrimitiveRecord* arc, const double* px, const double* py,
                            int n, double* xs, double* ys, double* angles) {
  const Circle c = ReadCircle(arc);
  const double start = StartAngle(c.start);
  CrossingList list{xs, ys, angles};
  for (int i = 0; i + 1 < n; ++i) {
    double pts[4];
    // The routine gets the stored start angle; the normalized one is used only for the positions.
    const int found = IntersectLineArc(c.cx, c.cy, c.r, c.start, c.end, px[i], py[i], px[i + 1],
                                       py[i + 1], &pts[0], &pts[1], &pts[2], &pts[3]);
    for (int k = 0; k < found && k < 2; ++k) {
      const double x = pts[2 * k], y = pts[2 * k + 1];
      if (!OnEdge(x, y, px[i], py[i], px[i + 1], py[i + 1])) continue;
      list.AddOnce(x, y, FromStart(CalcAngleDeg(x - c.cx, y - c.cy), start));
    }
  }
  return list.Finish();
}

namespace {

// Shared by full ellipses and elliptic arcs, which differ in the intersection routine and in
// whether angles are counted from the start. Each edge adds at most two crossings.
int EllipsePolygonCrossings(const PrimitiveRecord* head, bool is_arc, const double* px,
                            const double* py, int n, double* xs, double* ys, double* angles) {
  const Ellipse e = ReadEllipse(head);
  const double start = StartAngle(e.start);
  CrossingList list{xs, ys, angles};
  for (int i = 0; i + 1 < n; ++i) {
    double pts[4];
    const int found =
        is_arc ? IntersectSegmentEllipticArc(e.cx, e.cy, e.a, e.b, e.rotation, e.start, e.end,
                                             px[i], py[i], px[i + 1], py[i + 1], &pts[0],
                                             &pts[1], &pts[2], &pts[3])
               : IntersectSegmentEllipse(e.cx, e.cy, e.a, e.b, e.rotation, px[i], py[i],
                                         px[i + 1], py[i + 1], &pts[0], &pts[1], &pts[2],
                                         &pts[3]);
    for (int k = 0; k < found && k < 2; ++k) {
      const double x = pts[2 * k], y = pts[2 * k + 1];
      if (!OnEdge(x, y, px[i], py[i], px[i + 1], py[i + 1])) continue;
      const double t = ParametricOf(e, x, y);
      list.AddOnce(x, y, is_arc ? FromStart(t, start) : t);
    }
  }
  return list.Finish();
}

}  // namespace

int CalcEllipsePolygonCrossings(const PrimitiveRecord* ellipse, const double* px,
                                const double* py, int n, double* xs, double* ys,
                                double* angles) {
  return EllipsePolygonCrossings(ellipse, false, px, py, n, xs, ys, angles);
}

int CalcEllipticArcPolygonCrossings(const PrimitiveRecord* arc, const double* px,
                                    const double* py, int n, double* xs, double* ys,
                                    double* angles) {
  return EllipsePolygonCrossings(arc, true, px, py, n, xs, ys, angles);
}

// Gives at most two cuts. A line (0,0)-(10,0) and a circle of radius 2 around (5,0) meet at x = 3
// and x = 7, so the positions are 0.3 and 0.7.
int CalcLineCircleCuts(const PrimitiveRecord* line, double cx, double cy, double r, double* xs,
                       double* ys, double* ts) {
  namespace l = fields::line;
  const double x1 = Get(line, l::x1), y1 = Get(line, l::y1), x2 = Get(line, l::x2),
               y2 = Get(line, l::y2);
  CrossingList list{xs, ys, ts};
  double pts[4];
  const int found = IntersectLineCircle(cx, cy, r, x1, y1, x2, y2, &pts[0], &pts[1], &pts[2],
                                        &pts[3]);
  // Along the dominant axis, x when |dx| >= |dy|.
  auto parameter = [&](double x, double y) {
    // Equal x values get here only when the line has no length, and the position is then 0.
    if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) return x2 == x1 ? 0.0 : (x - x1) / (x2 - x1);
    return (y - y1) / (y2 - y1);
  };
  for (int k = 0; k < found && k < 2; ++k) {
    const double t = parameter(pts[2 * k], pts[2 * k + 1]);
    // Cuts beyond the ends of the line are dropped; those exactly at an end stay.
    if (t < 0 || t > 1) continue;
    list.Add(pts[2 * k], pts[2 * k + 1], t);
    // A touching circle is listed twice: centre (5,2) and radius 2 give 0.5 two times on the line
    // above.
    if (found == 1) list.Add(pts[0], pts[1], t);
  }
  return list.Finish();
}

// The cutting circle is passed first and the element second, but the angles are measured around
// the element's centre. At most two cuts result.
int CalcCircleCircleCuts(const PrimitiveRecord* circle, double cx, double cy, double r,
                         double* xs, double* ys, double* angles) {
  const Circle c = ReadCircle(circle);
  CrossingList list{xs, ys, angles};
  double pts[4];
  const int found =
      IntersectCircleCircle(cx, cy, r, c.cx, c.cy, c.r, &pts[0], &pts[1], &pts[2], &pts[3]);
  for (int k = 0; k < found && k < 2; ++k)
    list.Add(pts[2 * k], pts[2 * k + 1], CalcAngleDeg(pts[2 * k] - c.cx, pts[2 * k + 1] - c.cy));
  // The loop has just stored the touching point's angle in slot 0, so it is reused for the second
  // entry.
  if (found == 1) list.Add(pts[0], pts[1], angles[0]);
  return list.Finish();
}

// A touching point is listed once here, unlike in CalcCircleCircleCuts.
int CalcArcCircleCuts(const PrimitiveRecord* arc, double cx, double cy, double r, double* xs,
                      double* ys, double* angles) {
  const Circle c = ReadCircle(arc);
  const double start = StartAngle(c.start);
  CrossingList list{xs, ys, angles};
  double pts[4];
  const int found = IntersectCircleArc(cx, cy, r, c.cx, c.cy, c.r, c.start, c.end, &pts[0],
                                       &pts[1], &pts[2], &pts[3]);
  for (int k = 0; k < found && k < 2; ++k)
    list.Add(pts[2 * k], pts[2 * k + 1],
             FromStart(CalcAngleDeg(pts[2 * k] - c.cx, pts[2 * k + 1] - c.cy), start));
  return list.Finish();
}

// A circle can meet an ellipse in four points, so the caller's arrays need room for four.
int CalcEllipseCircleCuts(const PrimitiveRecord* ellipse, double cx, double cy, double r,
                          double* xs, double* ys, double* angles) {
  const Ellipse e = ReadEllipse(ellipse);
  CrossingList list{xs, ys, angles};
  double px[4], py[4];
  const int found = IntersectCircleEllipse(e.cx, e.cy, e.a, e.b, e.rotation, cx, cy, r, px, py);
  for (int k = 0; k < found && k < 4; ++k) list.Add(px[k], py[k], ParametricOf(e, px[k], py[k]));
  return list.Finish();
}

int CalcEllipticArcCircleCuts(const PrimitiveRecord* arc, double cx, double cy, double r,
                              double* xs, double* ys, double* angles) {
  const Ellipse e = ReadEllipse(arc);
  const double start = StartAngle(e.start);
  CrossingList list{xs, ys, angles};
  double px[4], py[4];
  const int found = IntersectCircleEllipticArc(e.cx, e.cy, e.a, e.b, e.rotation, e.start, e.end,
                                               cx, cy, r, px, py);
  // Raising the angles to the start makes the sorted order follow the arc even where it passes
  // through 0.
  for (int k = 0; k < found && k < 4; ++k)
    list.Add(px[k], py[k], FromStart(ParametricOf(e, px[k], py[k]), start));
  return list.Finish();
}

}  // namespace geometry
