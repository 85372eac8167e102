#include "commands/edit/join_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/edit/curve_cuts.h"
#include "commands/edit/piece_split.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

constexpr double kGrow = 1e-6;

using cuts::Direction;
using cuts::Dist2;
using cuts::Opposed;

// The line rule: the kept part runs from the staying end through the
// picked point to P, and the line keeps its direction.
void LinePiece(JoinElement* e, double px, double py, double p1x, double p1y, double p2x,
               double p2y) {
  if (e->moving_end >= 0) {
    const int fixed = 1 - e->moving_end;
    const double ax = fixed ? e->x2 : e->x1, ay = fixed ? e->y2 : e->y1;
    double bx = px, by = py;
    SquareSegmentEnd(ax, ay, &bx, &by);
    (e->moving_end ? e->x2 : e->x1) = bx;
    (e->moving_end ? e->y2 : e->y1) = by;
    return;
  }
  double ax = e->x1, ay = e->y1, bx = e->x2, by = e->y2;
  const double d0 = Direction(bx - ax, by - ay);
  double x = 0, y = 0;
  if (geometry::IntersectLineLine(ax, ay, px, py, p1x, p1y, p2x, p2y, &x, &y) != 1) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  bx = px;
  by = py;
  SquareSegmentEnd(ax, ay, &bx, &by);
  if (Opposed(d0, Direction(bx - ax, by - ay))) {
    std::swap(ax, bx);
    std::swap(ay, by);
  }
  e->x1 = ax;
  e->y1 = ay;
  e->x2 = bx;
  e->y2 = by;
}

// The point of a curve element at one of its angles.
void CurvePointAt(const JoinElement& e, double angle, double* x, double* y) {
  if (e.kind == JoinElement::kEllipse)
    geometry::CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rotation, angle, x, y);
  else
    geometry::CalcPointOnCircle(e.cx, e.cy, e.r, angle, x, y);
}

// The angle of a point about a curve element's centre: its direction for a
// circle, its parametric angle for an ellipse.
double CurveAngleOf(const JoinElement& e, double x, double y) {
  if (e.kind == JoinElement::kEllipse) return EllipseAngleOf(e, x, y);
  return geometry::CalcAngleDeg(x - e.cx, y - e.cy);
}

// The curve rule: the end nearer the picked point moves to P, unless the
// picked point would then fall off the arc.
void CurvePiece(JoinElement* e, double px, double py) {
  const double ap = CurveAngleOf(*e, px, py);
  const double aq = CurveAngleOf(*e, e->qx, e->qy);
  double start = e->full ? 0 : e->start, end = e->full ? 360 : e->end;
  if (e->moving_end == 0) {
    start = ap;
  } else if (e->moving_end == 1) {
    end = ap;
  } else {
    double sx = 0, sy = 0, ex = 0, ey = 0;
    CurvePointAt(*e, start, &sx, &sy);
    CurvePointAt(*e, end, &ex, &ey);
    if (Dist2(sx, sy, e->qx, e->qy) <= Dist2(ex, ey, e->qx, e->qy)) {
      if (geometry::IsAngleOnArc(ap, end, aq))
        start = ap;
      else
        end = ap;
    } else {
      if (geometry::IsAngleOnArc(start, ap, aq))
        end = ap;
      else
        start = ap;
    }
  }
  geometry::NormalizeAngleDeg(&start);
  geometry::NormalizeAngleDeg(&end);
  e->full = geometry::AnglesEqual(start, end) != 0;
  e->start = e->full ? 0 : start;
  e->end = e->full ? 360 : end;
}

// The crossings of the infinite line with the full curve (grown by `grow`).
int LineCurve(const JoinElement& l, const JoinElement& c, double grow, double* xs, double* ys) {
  if (c.kind == JoinElement::kEllipse)
    return geometry::IntersectLineEllipse(c.cx, c.cy, c.a + grow, c.b + grow, c.rotation, l.x1,
                                          l.y1, l.x2, l.y2, &xs[0], &ys[0], &xs[1], &ys[1]);
  return geometry::IntersectLineCircle(c.cx, c.cy, c.r + grow, l.x1, l.y1, l.x2, l.y2, &xs[0],
                                       &ys[0], &xs[1], &ys[1]);
}

// Up to four crossings of a full circle (a) or ellipse with a full ellipse
// (b), the sizes grown by `ga` and `gb`.
int CurveEllipse(const JoinElement& a, const JoinElement& b, double ga, double gb, double xs[4],
                 double ys[4]) {
  if (a.kind == JoinElement::kEllipse)
    return geometry::IntersectEllipseEllipse(a.cx, a.cy, a.a + ga, a.b + ga, a.rotation, b.cx,
                                             b.cy, b.a + gb, b.b + gb, b.rotation, xs, ys);
  return geometry::IntersectCircleEllipse(b.cx, b.cy, b.a + gb, b.b + gb, b.rotation, a.cx, a.cy,
                                          a.r + ga, xs, ys);
}

// The first of the points nearest to (x, y).
int NearestOf(int n, const double* xs, const double* ys, double x, double y) {
  int best = 0;
  for (int k = 1; k < n; ++k)
    if (Dist2(xs[k], ys[k], x, y) < Dist2(xs[best], ys[best], x, y)) best = k;
  return best;
}

}  // namespace

double EllipseAngleOf(const JoinElement& e, double x, double y) {
  return geometry::ConvertEllipseAngleRotated(e.a, e.b, e.rotation,
                                              geometry::CalcAngleDeg(x - e.cx, y - e.cy), 0, 0);
}

void SquareSegmentEnd(double ax, double ay, double* bx, double* by) {
  const double d = geometry::CalcAngleDeg(*bx - ax, *by - ay);
  for (double axis : {0.0, 90.0, 180.0, 270.0, 360.0}) {
    if (std::fabs(d - axis) >= 1e-6) continue;
    if (axis == 90.0 || axis == 270.0)
      *bx = ax;
    else
      *by = ay;
    return;
  }
}

int JoinElements(JoinElement* a, JoinElement* b) {
  double px = 0, py = 0;
  if (a->kind == JoinElement::kLine && b->kind == JoinElement::kLine) {
    if (geometry::IntersectLineLine(a->x1, a->y1, a->x2, a->y2, b->x1, b->y1, b->x2, b->y2, &px,
                                    &py) == 0 ||
        geometry::IsParallelByAngle(a->x1, a->y1, a->x2, a->y2, b->x1, b->y1, b->x2, b->y2))
      return 0;
  } else if (a->kind == JoinElement::kLine) {
    double xs[2], ys[2];
    int n = LineCurve(*a, *b, 0, xs, ys);
    if (n == 0) {
      if (LineCurve(*a, *b, kGrow, xs, ys) == 0) return 0;
      // Passing just outside: the foot of the perpendicular from the centre.
      if (!geometry::CalcPerpendicularFoot(b->cx, b->cy, a->x1, a->y1, a->x2, a->y2, &px, &py))
        return 0;
    } else {
      int k = 0;
      if (n == 2 && Dist2(xs[1], ys[1], b->qx, b->qy) < Dist2(xs[0], ys[0], b->qx, b->qy)) k = 1;
      px = xs[k];
      py = ys[k];
    }
  } else if (a->kind == JoinElement::kArc && b->kind == JoinElement::kArc) {
    double xs[2], ys[2];
    int n = 0;
    const double grow[4][2] = {{0, 0}, {kGrow, 0}, {0, kGrow}, {kGrow, kGrow}};
    for (const auto& g : grow) {
      n = geometry::IntersectCircleCircle(a->cx, a->cy, a->r + g[0], b->cx, b->cy, b->r + g[1],
                                          &xs[0], &ys[0], &xs[1], &ys[1]);
      if (n > 0) break;
    }
    if (n == 0) return 0;
    auto nearness = [&](int k) {
      return std::min(Dist2(xs[k], ys[k], a->qx, a->qy), Dist2(xs[k], ys[k], b->qx, b->qy));
    };
    const int k = n == 2 && nearness(1) < nearness(0) ? 1 : 0;
    px = xs[k];
    py = ys[k];
  } else if (b->kind == JoinElement::kEllipse) {
    // Grown by turns: the ellipse (the first of two ellipses), the other,
    // both.
    const bool two_ellipses = a->kind == JoinElement::kEllipse;
    const double grow[4][2] = {{0, 0},
                               {two_ellipses ? kGrow : 0, two_ellipses ? 0 : kGrow},
                               {two_ellipses ? 0 : kGrow, two_ellipses ? kGrow : 0},
                               {kGrow, kGrow}};
    double xs[4], ys[4];
    int n = 0;
    for (const auto& g : grow) {
      n = CurveEllipse(*a, *b, g[0], g[1], xs, ys);
      if (n > 0) break;
    }
    if (n <= 0) return 0;
    n = std::min(n, 4);
    const int k1 = NearestOf(n, xs, ys, a->qx, a->qy);
    const int k2 = NearestOf(n, xs, ys, b->qx, b->qy);
    const int k = Dist2(xs[k2], ys[k2], b->qx, b->qy) <= Dist2(xs[k1], ys[k1], a->qx, a->qy)
                      ? k2
                      : k1;
    px = xs[k];
    py = ys[k];
  } else {
    return 0;  // the caller orders the pair by kind
  }
  if (!std::isfinite(px) || !std::isfinite(py)) return 0;
  if (a->kind == JoinElement::kLine) {
    const double q1x = a->qx, q1y = a->qy, q2x = b->qx, q2y = b->qy;
    LinePiece(a, px, py, q2x, q2y, q1x + 0.1 * (q1x - q2x), q1y + 0.1 * (q1y - q2y));
    if (b->kind == JoinElement::kLine)
      LinePiece(b, px, py, q1x, q1y, q2x + 0.1 * (q2x - q1x), q2y + 0.1 * (q2y - q1y));
    else
      CurvePiece(b, px, py);
  } else {
    CurvePiece(a, px, py);
    CurvePiece(b, px, py);
  }
  return 1;
}

std::vector<JoinPiece> BreakLinePieces(double x1, double y1, double x2, double y2, double f1x,
                                       double f1y, double f2x, double f2y) {
  // Ordered by their position along the line from its start.
  struct At {
    double t, x, y;
  };
  const double dx = x2 - x1, dy = y2 - y1;
  auto along = [&](double x, double y) { return (x - x1) * dx + (y - y1) * dy; };
  std::vector<At> points = {{along(x1, y1), x1, y1},
                            {along(f1x, f1y), f1x, f1y},
                            {along(f2x, f2y), f2x, f2y},
                            {along(x2, y2), x2, y2}};
  std::stable_sort(points.begin(), points.end(),
                   [](const At& p, const At& q) { return p.t < q.t; });
  std::vector<JoinPiece> pieces;
  for (int k : {0, 2}) {
    const At& p = points[k];
    const At& q = points[k + 1];
    if (p.x != q.x || p.y != q.y) pieces.push_back({p.x, p.y, q.x, q.y});
  }
  return pieces;
}

std::vector<JoinPiece> BreakCurvePieces(bool full, double start, double end, double a1,
                                        double a2) {
  if (a1 == 360) a1 = 0;
  if (a2 == 360) a2 = 0;
  std::vector<JoinPiece> pieces;
  auto add = [&](double s, double e) {
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
    if (!geometry::AnglesEqual(s, e)) pieces.push_back({s, e, 0, 0});
  };
  if (full) {
    if (geometry::AnglesEqual(a1, a2)) return pieces;
    if (a2 < a1) a2 += 360;
    if (a2 - a1 < 180) std::swap(a1, a2);
    add(a1, a2);
    return pieces;
  }
  // The picks are ordered from the start on within one turn, which an arc
  // stored past 0 or a full turn (-60 to 60) would leave.
  geometry::NormalizeAngleDeg(&start);
  geometry::NormalizeAngleDeg(&end);
  double angles[4] = {a1, a2, start, end};
  SortArcAngles(angles, 4, start, end, 1);
  add(angles[0], angles[1]);
  add(angles[2], angles[3]);
  return pieces;
}

}  // namespace commands::edit
