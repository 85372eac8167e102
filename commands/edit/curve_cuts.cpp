/*
 * Gives circles, arcs, ellipses and elliptic arcs one common shape and finds where they meet lines
 * or each other. CurveOf reads a record into a Curve without checking its type, so IsCurveType
 * belongs before it. LineCurve and CurveCurve choose the geometry routine by whether each curve is
 * elliptic and whether it counts as open, and hand back Points with a count already brought into
 * range. AngleOf and PointAt convert between points and record angles. There is no shared state;
 * the functions depend on their arguments alone.
 */
#include "commands/edit/curve_cuts.h"

#include <cmath>
#include <utility>

#include "commands/edit/edit_kit.h"
#include "commands/edit/piece_split.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"

namespace commands::edit::cuts {

using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;

// The distance stays squared: good for comparing with other squared distances, not with a plain
// length.
double Dist2(double ax, double ay, double bx, double by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

// A direction with 360 read as 0.
double Direction(double dx, double dy) {
  const double d = geometry::CalcAngleDeg(dx, dy);
  return d == 360.0 ? 0.0 : d;
}

// 1 when two directions point more than 90 and less than 270 degrees apart.
bool Opposed(double d, double e) {
  // The plain difference works for directions within one turn: 10 and 350 differ by 340, really 20
  // apart, and are not opposed, while 10 and 200 are. Exactly 90 or 270 counts as not opposed.
  const double l = std::fabs(d - e);
  return l > 90 && l < 270;
}

// A zero or negative count gives no points, so failure results of the intersection routines need
// no test by the caller; a count above 2 still gives two points.
Points FromPair(int count, double xa, double ya, double xb, double yb) {
  Points p;
  if (count >= 1) p.x[0] = xa, p.y[0] = ya, p.n = 1;
  if (count >= 2) p.x[1] = xb, p.y[1] = yb, p.n = 2;
  return p;
}

Points FromFour(int count, const double xs[4], const double ys[4]) {
  Points p;
  // The clamp keeps the copy inside the four slots and reads a negative result as no points.
  p.n = count < 0 ? 0 : (count > 4 ? 4 : count);
  for (int i = 0; i < p.n; ++i) p.x[i] = xs[i], p.y[i] = ys[i];
  return p;
}

bool IsCurveType(int type) {
  return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC ||
         type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
}

// Expects r to be one of the types IsCurveType accepts; any other type would be read through the
// circle fields.
Curve CurveOf(const PrimitiveRecord* r) {
  Curve c;
  const int type = r->type();
  c.ellipse = type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC;
  c.open = type == geometry::OBJ_ARC || type == geometry::OBJ_EARC;
  if (c.ellipse) {
    c.cx = Get(r, ellipse::x), c.cy = Get(r, ellipse::y), c.h = Get(r, ellipse::h);
    c.a = Get(r, ellipse::xr), c.b = Get(r, ellipse::yr), c.rotation = Get(r, ellipse::rotate);
    if (c.open) c.start = Get(r, ellipse::sdeg), c.end = Get(r, ellipse::edeg);
  } else {
    c.cx = Get(r, circle::x), c.cy = Get(r, circle::y), c.h = Get(r, circle::h);
    // Both radii are set for a circle, and the code for circles reads its radius from `a`.
    c.a = c.b = Get(r, circle::r);
    if (c.open) c.start = Get(r, circle::sdeg), c.end = Get(r, circle::edeg);
  }
  if (!c.open) {
    // A closed curve is given the whole turn, and no angles are read from its record.
    c.start = 0, c.end = 360;
  } else {
    // The passes order their cuts from the start on by raising what lies
    // below it by one turn, which holds only for angles within one turn; a
    // record may carry any angle (DIVIDE between two arcs stores -5).
    geometry::NormalizeAngleDeg(&c.start);
    // The end may now lie below the start: -5 to 40 becomes 355 to 40. Such a curve runs
    // counter-clockwise through 0, so start and end must not be compared as plain numbers.
    geometry::NormalizeAngleDeg(&c.end);
  }
  return c;
}

// The point at a record angle.
void PointAt(const Curve& c, double t, double* x, double* y) {
  if (c.ellipse)
    EllipsePointAtAngle(c.cx, c.cy, c.a, c.b, c.rotation, t, x, y);
  else
    CalcPolarPoint(c.cx, c.cy, c.a, t, x, y);
}

// The record angle of a point on the curve.
double AngleOf(const Curve& c, double x, double y) {
  const double polar = geometry::CalcAngleDeg(x - c.cx, y - c.cy);
  if (!c.ellipse) return polar;
  // The parametric angle differs from the polar one unless the radii are equal. With radii 2 and 1
  // and no rotation, a point at polar angle 26.57 has record angle 45.
  return geometry::ConvertEllipseAngleRotated(c.a, c.b, c.rotation, polar, 0, 0);
}

// Whether a point of the full curve lies on the drawn figure.
bool OnFigure(const Curve& c, double x, double y) {
  if (!c.open) return true;
  if (c.ellipse)
    return geometry::IsPointOnEllipticArc(x, y, c.cx, c.cy, c.a, c.b, c.rotation, c.start, c.end);
  // For a circular arc only the direction from the centre is tested, not the distance, so the
  // point must already be on the full circle.
  double polar = geometry::CalcAngleDeg(x - c.cx, y - c.cy);
  if (polar == 360.0) polar = 0.0;
  return geometry::IsAngleOnArc(c.start, c.end, polar) != 0;
}

// The curve (its full curve with `full`, else as drawn, or only the record
// angles from..to with `ranged`) against the line p1-p2 (as a segment with
// `segment`).
Points LineCurve(const Curve& c, bool full, bool segment, double x1, double y1, double x2,
                 double y2, bool ranged, double from, double to) {
  double xa = 0, ya = 0, xb = 0, yb = 0;
  int n = 0;
  // `ranged` outranks `full` and also limits a closed curve. Without it, only an open curve that
  // is not asked for in full is limited to its angles.
  const bool arc = ranged || (c.open && !full);
  const double s = ranged ? from : c.start, e = ranged ? to : c.end;
  if (c.ellipse) {
    if (arc)
      n = segment ? geometry::IntersectSegmentEllipticArc(c.cx, c.cy, c.a, c.b, c.rotation, s, e,
                                                         x1, y1, x2, y2, &xa, &ya, &xb, &yb)
                  : geometry::IntersectLineEllipticArc(c.cx, c.cy, c.a, c.b, c.rotation, s, e, x1,
                                                      y1, x2, y2, &xa, &ya, &xb, &yb);
    else
      n = segment ? geometry::IntersectSegmentEllipse(c.cx, c.cy, c.a, c.b, c.rotation, x1, y1,
                                                     x2, y2, &xa, &ya, &xb, &yb)
                  : geometry::IntersectLineEllipse(c.cx, c.cy, c.a, c.b, c.rotation, x1, y1, x2,
                                                  y2, &xa, &ya, &xb, &yb);
  } else {
    if (arc)
      n = segment ? geometry::IntersectSegmentArc(c.cx, c.cy, c.a, s, e, x1, y1, x2, y2, &xa, &ya,
                                                 &xb, &yb)
                  : geometry::IntersectLineArc(c.cx, c.cy, c.a, s, e, x1, y1, x2, y2, &xa, &ya,
                                              &xb, &yb);
    else
      n = segment ? geometry::IntersectSegmentCircle(c.cx, c.cy, c.a, x1, y1, x2, y2, &xa, &ya,
                                                    &xb, &yb)
                  : geometry::IntersectLineCircle(c.cx, c.cy, c.a, x1, y1, x2, y2, &xa, &ya, &xb,
                                                 &yb);
  }
  Points p = FromPair(n, xa, ya, xb, yb);
  // Nearer to p1 along the line first.
  if (p.n == 2) {
    // The order follows the projection on the direction from p1 to p2, not scaled to a length.
    // With p1 (0,0) and p2 (10,0), points at x = 7 and x = 3 give 70 and 30 and are swapped. On an
    // unbounded line a point behind p1 gives a negative value and comes first.
    const double ta = (p.x[0] - x1) * (x2 - x1) + (p.y[0] - y1) * (y2 - y1);
    const double tb = (p.x[1] - x1) * (x2 - x1) + (p.y[1] - y1) * (y2 - y1);
    if (tb < ta) std::swap(p.x[0], p.x[1]), std::swap(p.y[0], p.y[1]);
  }
  return p;
}

// Two curves, each as its full curve or as drawn.
Points CurveCurve(const Curve& t, bool t_full, const Curve& b, bool b_full) {
  double xs[4] = {}, ys[4] = {};
  double xa = 0, ya = 0, xb = 0, yb = 0;
  // An open curve asked for in full is treated like a closed one, so its angles drop out of the
  // choice of routine.
  const bool t_arc = t.open && !t_full, b_arc = b.open && !b_full;
  if (!t.ellipse && !b.ellipse) {
    int n;
    if (!t_arc && !b_arc)
      n = geometry::IntersectCircleCircle(t.cx, t.cy, t.a, b.cx, b.cy, b.a, &xa, &ya, &xb, &yb);
    else if (!t_arc)
      n = geometry::IntersectCircleArc(t.cx, t.cy, t.a, b.cx, b.cy, b.a, b.start, b.end, &xa, &ya,
                                       &xb, &yb);
    else if (!b_arc)
      n = geometry::IntersectCircleArc(b.cx, b.cy, b.a, t.cx, t.cy, t.a, t.start, t.end, &xa, &ya,
                                       &xb, &yb);
    else
      n = geometry::IntersectArcArc(t.cx, t.cy, t.a, t.start, t.end, b.cx, b.cy, b.a, b.start,
                                    b.end, &xa, &ya, &xb, &yb);
    // Two circles meet in at most two points, so the pair form is enough here; the branches with
    // an ellipse can give four.
    return FromPair(n, xa, ya, xb, yb);
  }
  if (t.ellipse != b.ellipse) {
    // The mixed routines take the ellipse first whichever argument it was, so the arc flags have
    // to be swapped along with the curves.
    const Curve& e = t.ellipse ? t : b;
    const Curve& c = t.ellipse ? b : t;
    const bool e_arc = t.ellipse ? t_arc : b_arc, c_arc = t.ellipse ? b_arc : t_arc;
    int n;
    if (!e_arc && !c_arc)
      n = geometry::IntersectCircleEllipse(e.cx, e.cy, e.a, e.b, e.rotation, c.cx, c.cy, c.a, xs,
                                           ys);
    else if (!e_arc)
      n = geometry::IntersectArcEllipse(e.cx, e.cy, e.a, e.b, e.rotation, c.cx, c.cy, c.a,
                                        c.start, c.end, xs, ys);
    else if (!c_arc)
      n = geometry::IntersectCircleEllipticArc(e.cx, e.cy, e.a, e.b, e.rotation, e.start, e.end,
                                               c.cx, c.cy, c.a, xs, ys);
    else
      n = geometry::IntersectArcEllipticArc(e.cx, e.cy, e.a, e.b, e.rotation, e.start, e.end,
                                            c.cx, c.cy, c.a, c.start, c.end, xs, ys);
    return FromFour(n, xs, ys);
  }
  int n;
  if (!t_arc && !b_arc)
    n = geometry::IntersectEllipseEllipse(t.cx, t.cy, t.a, t.b, t.rotation, b.cx, b.cy, b.a, b.b,
                                          b.rotation, xs, ys);
  else if (!t_arc)
    n = geometry::IntersectEllipseEllipticArc(t.cx, t.cy, t.a, t.b, t.rotation, b.cx, b.cy, b.a,
                                              b.b, b.rotation, b.start, b.end, xs, ys);
  else if (!b_arc)
    n = geometry::IntersectEllipseEllipticArc(b.cx, b.cy, b.a, b.b, b.rotation, t.cx, t.cy, t.a,
                                              t.b, t.rotation, t.start, t.end, xs, ys);
  else
    n = geometry::IntersectEllipticArcEllipticArc(t.cx, t.cy, t.a, t.b, t.rotation, t.start,
                                                  t.end, b.cx, b.cy, b.a, b.b, b.rotation,
                                                  b.start, b.end, xs, ys);
  // When only t is limited to an arc, the two curves change places in the call. The points are the
  // same, but their order is not tied to t or b.
  return FromFour(n, xs, ys);
}

bool Finite(const PrimitiveRecord* r, int records) {
  for (int k = 0; k < records; ++k)
    for (int off = 16; off < 64; off += 8)
      if (!std::isfinite(r[k].Get<double>(off))) return false;
  return true;
}

}  // namespace commands::edit::cuts
