/*
 * Works out new point, line and curve figures from coordinates and read-only records; nothing here
 * touches a drawing or keeps state between calls. Curve records are first read into a NewFigure
 * holding centre, radii, rotation and angles, which the division, marking and inside tests then
 * share. PairLines sets the order of the segment ends in place, and the functions that divide
 * between two lines join end `a` to `a` and `b` to `b`, so it has to run before them when the
 * order is not already right. Results come back as vectors, and an empty one means there was
 * nothing to draw.
 */
#include "commands/edit/divide_geometry.h"

#include <cmath>
#include <utility>

#include "commands/edit/arc_segments.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;

constexpr double kDegree = 0.017453292519943295;

// Exact comparison without tolerance: it filters out figures whose two ends are identical, not
// ones that are merely very short.
bool Same(Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; }
Point2d Lerp(Point2d a, Point2d b, double t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
// Angles are in degrees. A negative length goes the opposite way, which MarkSegment uses for the
// first half of a centred mark.
Point2d Along(Point2d p, double angle, double length) {
  return {p.x + length * std::cos(angle * kDegree), p.y + length * std::sin(angle * kDegree)};
}
double Distance(Point2d a, Point2d b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Direction(Point2d from, Point2d to) {
  const double a = geometry::CalcAngleDeg(to.x - from.x, to.y - from.y);
  // Folds a full turn to 0, so callers can compare and sort directions below 360.
  return a >= 360.0 ? 0.0 : a;
}

NewFigure PointFigure(Point2d p) {
  NewFigure f;
  f.type = geometry::OBJ_POINT;
  f.p1 = p;
  return f;
}
NewFigure LineFigure(Point2d a, Point2d b) {
  NewFigure f;
  f.type = geometry::OBJ_LINE;
  f.p1 = a;
  f.p2 = b;
  return f;
}

bool IsElliptic(int type) { return type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC; }
bool IsWhole(int type) { return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE; }

// A curve record read as centre, radii, rotation and angles (parametric
// for ellipses); whole curves run from 0 to 360.
NewFigure CurveOf(const PrimitiveRecord* r) {
  // The centre and the arc angles are read through the circle field names for elliptic types too,
  // so this relies on those fields being common to all the curve records passed in.
  NewFigure c;
  c.type = r->type();
  c.cx = Get(r, circle::x);
  c.cy = Get(r, circle::y);
  if (IsElliptic(c.type)) {
    c.a = Get(r, ellipse::xr);
    c.b = Get(r, ellipse::yr);
    c.rotation = Get(r, ellipse::rotate);
  } else {
    // Circles and arcs get both radii set alike, so code that interpolates `a` and `b` needs no
    // separate case for them.
    c.a = c.b = Get(r, circle::r);
  }
  c.start = 0;
  c.end = 360;
  if (!IsWhole(c.type)) {
    c.start = Get(r, circle::sdeg);
    c.end = Get(r, circle::edeg);
  }
  return c;
}

// The point of the curve in the polar direction `angle`.
Point2d OnCurve(const NewFigure& c, double angle) {
  if (IsElliptic(c.type)) return EllipsePointAtPolar(c.cx, c.cy, c.a, c.b, c.rotation, angle);
  return Along({c.cx, c.cy}, angle, c.a);
}

// The polar angles of the division points: N for whole curves (the last at
// the start again), N - 1 inner ones for arcs.
std::vector<double> DivisionAngles(const NewFigure& c, int n) {
  // For arcs the end is lifted by 360 when the sweep passes 0: from 350 to 20 becomes 350 to 380,
  // and n = 3 gives 360 and 370. Elliptic arcs are converted from parametric to polar angles
  // before the rotation is added, so equal steps are equal polar angles, not equal parametric
  // ones.
  double s = c.start, e = c.end;
  if (c.type == geometry::OBJ_CIRCLE) {
    s = 0;
    e = 360;
  } else if (c.type == geometry::OBJ_ELLIPSE) {
    s = c.rotation;
    e = c.rotation + 360;
  } else if (c.type == geometry::OBJ_EARC) {
    s = geometry::ConvertEllipseAngle(c.a, c.b, c.start, 1, 0) + c.rotation;
    e = geometry::ConvertEllipseAngle(c.a, c.b, c.end, 1, 0) + c.rotation;
    if (e <= s) e += 360;
  } else if (e < s) {
    e += 360;
  }
  std::vector<double> angles;
  if (n < 1) return angles;
  const double step = (e - s) / n;
  const int last = IsWhole(c.type) ? n : n - 1;
  // The last point of a whole curve reuses `s` itself rather than s + 360, so a circle with n = 4
  // gives 90, 180, 270, 0.
  for (int i = 1; i <= last; ++i) angles.push_back(i == n ? s : s + i * step);
  return angles;
}

// Interpolation step of an angle difference taken the short way round.
double AngleDifference(double from, double to) {
  // From 350 to 10 the plain difference is -340, which becomes +20; from 10 to 350 it becomes -20.
  // A difference of exactly 180 keeps its sign.
  geometry::NormalizeAngleDeg(&from);
  geometry::NormalizeAngleDeg(&to);
  if (from >= 360) from = 0;
  if (to >= 360) to = 0;
  double d = to - from;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

// Accepts only the result 1 and leaves `at` untouched otherwise; DivideBetweenLinesByAngle depends
// on that to keep its default end points.
bool Crossing(Point2d a, Point2d b, Point2d c, Point2d d, Point2d* at) {
  Point2d p;
  if (geometry::IntersectLineLine(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y, &p.x, &p.y) != 1)
    return false;
  if (at) *at = p;
  return true;
}

// Looser than Crossing: any non-zero result counts, once parallel segments have been ruled out.
bool MeetingPoint(const Segment& s, const Segment& t, Point2d* x) {
  if (geometry::IsParallelByAngle(s.a.x, s.a.y, s.b.x, s.b.y, t.a.x, t.a.y, t.b.x, t.b.y))
    return false;
  return geometry::IntersectLineLine(s.a.x, s.a.y, s.b.x, s.b.y, t.a.x, t.a.y, t.b.x, t.b.y,
                                     &x->x, &x->y) != 0;
}

}  // namespace

// Orders the ends so that the stretch from each `a` to the meeting point passes the line between
// the picks q1 and q2. Parallel segments skip that part and get only the final check.
void PairLines(Segment* first, Point2d q1, Segment* second, Point2d q2) {
  Point2d x;
  if (MeetingPoint(*first, *second, &x)) {
    // Lengthens the pick line by 1% past q1, so that q1 lies within it rather than at its very
    // end. With q1 = (0,0) and q2 = (100,0) it starts at (-1,0).
    const Point2d beyond1{q1.x + 0.01 * (q1.x - q2.x), q1.y + 0.01 * (q1.y - q2.y)};
    if (!Crossing(first->a, x, beyond1, q2, nullptr) && !Same(first->a, q1))
      std::swap(first->a, first->b);
    const Point2d beyond2{q2.x + 0.01 * (q2.x - q1.x), q2.y + 0.01 * (q2.y - q1.y)};
    if (!Crossing(second->a, x, beyond2, q1, nullptr) && !Same(second->a, q2))
      std::swap(second->a, second->b);
  }
  // If the joins a-a and b-b cross, the interpolated lines would twist over between the segments;
  // swapping one pair of ends undoes that.
  if (Crossing(first->a, second->a, first->b, second->b, nullptr)) std::swap(second->a, second->b);
}

std::vector<NewFigure> DividePoints(Point2d p1, Point2d p2, int n) {
  std::vector<NewFigure> out;
  // The ends themselves get no point: from 0 to 100 with n = 4 gives 25, 50 and 75.
  for (int i = 1; i < n; ++i) out.push_back(PointFigure(Lerp(p1, p2, double(i) / n)));
  return out;
}

std::vector<NewFigure> DivideBetweenLines(const Segment& first, const Segment& second, int n) {
  std::vector<NewFigure> out;
  const bool first_empty = Same(first.a, first.b), second_empty = Same(second.a, second.b);
  if (first_empty && second_empty) return out;
  // One segment may be a single point, and the lines then shrink towards it. If that point is in
  // line with the other segment, every result would lie on that same line, so nothing is drawn.
  if (first_empty && geometry::IsParallelByAngle(first.a.x, first.a.y, second.a.x, second.a.y,
                                                 second.a.x, second.a.y, second.b.x, second.b.y))
    return out;
  if (second_empty && geometry::IsParallelByAngle(second.a.x, second.a.y, first.a.x, first.a.y,
                                                  first.a.x, first.a.y, first.b.x, first.b.y))
    return out;
  if (Same(first.a, second.a) && Same(first.b, second.b)) return out;
  for (int i = 1; i < n; ++i) {
    const Point2d a = Lerp(first.a, second.a, double(i) / n);
    const Point2d b = Lerp(first.b, second.b, double(i) / n);
    if (!Same(a, b)) out.push_back(LineFigure(a, b));
  }
  return out;
}

std::vector<NewFigure> DivideBetweenCurves(const PrimitiveRecord* first,
                                           const PrimitiveRecord* second, int n) {
  std::vector<NewFigure> out;
  const NewFigure c1 = CurveOf(first), c2 = CurveOf(second);
  // Start, end and rotation each turn their own short way. Results are not brought back below 360:
  // ends at 350 and 10 with n = 2 give 360.
  const double ds = AngleDifference(c1.start, c2.start), de = AngleDifference(c1.end, c2.end),
               dr = AngleDifference(c1.rotation, c2.rotation);
  for (int i = 1; i < n; ++i) {
    const double t = double(i) / n;
    // Type comes from the first curve, so both records are expected to be of the same kind. Radii
    // 10 and 20 with n = 4 give 12.5, 15 and 17.5.
    NewFigure f = c1;
    f.cx = c1.cx + (c2.cx - c1.cx) * t;
    f.cy = c1.cy + (c2.cy - c1.cy) * t;
    f.a = c1.a + (c2.a - c1.a) * t;
    f.b = c1.b + (c2.b - c1.b) * t;
    f.rotation = c1.rotation + dr * t;
    if (!IsWhole(f.type)) {
      f.start = c1.start + ds * t;
      f.end = c1.end + de * t;
    }
    out.push_back(f);
  }
  return out;
}

std::vector<NewFigure> DivideBetweenLinesByAngle(const Segment& first, const Segment& second,
                                                 int n, bool ctrl) {
  Point2d x;
  // Without a meeting point there is no angle to divide, so the division falls back to equal
  // distances.
  if (!MeetingPoint(first, second, &x)) return DivideBetweenLines(first, second, n);
  std::vector<NewFigure> out;
  double a1 = Direction(x, first.a), a2 = Direction(x, second.a);
  // Picks the sector under 180 degrees between the two `a` ends. Directions 10 and 350 differ by
  // 340, so the sector becomes 350 to 370.
  if (a1 > a2) std::swap(a1, a2);
  if (a2 - a1 > 180) {
    std::swap(a1, a2);
    a2 += 360;
  }
  // 10% longer than the farthest end, so that a ray from the meeting point reaches past all four
  // ends.
  double radius = std::max(std::max(Distance(x, first.a), Distance(x, first.b)),
                           std::max(Distance(x, second.a), Distance(x, second.b))) *
                  1.1;
  // Takes the remaining sector instead: 10 to 80 becomes 80 to 370, a span of 290. The lines then
  // start at the meeting point and are as long as the nearer `a` end is far.
  if (ctrl) {
    std::swap(a1, a2);
    if (a1 > a2) a2 += 360;
    radius = std::min(Distance(x, first.a), Distance(x, second.a));
  }
  const double step = (a2 - a1) / n;
  // Written as a negation so that a NaN step is rejected along with zero and negative ones.
  if (!(step > 0)) return out;
  for (int i = 1; i < n; ++i) {
    const double a = a1 + i * step;
    const Point2d far = Along(x, a, radius);
    if (ctrl) {
      if (!Same(x, far)) out.push_back(LineFigure(x, far));
      continue;
    }
    // The ray is extended backwards through the meeting point, because the `b` ends may lie on its
    // other side. Each line is cut where it crosses the joins a-a and b-b; when the b-b join is
    // not crossed, it ends at the meeting point.
    const Point2d near = Along(x, a + 180, radius);
    Point2d p = first.a, q = x;
    Crossing(near, far, first.a, second.a, &p);
    Crossing(near, far, first.b, second.b, &q);
    if (!Same(p, q)) out.push_back(LineFigure(p, q));
  }
  return out;
}

std::vector<NewFigure> DivideCurveRadially(const PrimitiveRecord* curve, int n) {
  std::vector<NewFigure> out;
  const NewFigure c = CurveOf(curve);
  const Point2d centre{c.cx, c.cy};
  for (double angle : DivisionAngles(c, n)) {
    const Point2d p = OnCurve(c, angle);
    // Skips the zero-length line that a curve of zero radius would give.
    if (!Same(p, centre)) out.push_back(LineFigure(p, centre));
  }
  return out;
}

std::vector<NewFigure> MarkSegment(Point2d p1, Point2d p2, int n, const MarkOptions& options) {
  std::vector<NewFigure> out;
  if (options.mark == DivisionMark::kToBase) {
    const Point2d d = options.base;
    // With the base in line with the segment all marks would fall on that line, so none are drawn.
    // Testing from both ends covers a base that coincides with one of them.
    if (geometry::IsParallelByAngle(d.x, d.y, p1.x, p1.y, p1.x, p1.y, p2.x, p2.y) ||
        geometry::IsParallelByAngle(d.x, d.y, p2.x, p2.y, p1.x, p1.y, p2.x, p2.y))
      return out;
  }
  const double direction = Direction(p1, p2);
  const double half = options.length / 2;
  for (int i = 1; i < n; ++i) {
    const Point2d p = Lerp(p1, p2, double(i) / n);
    switch (options.mark) {
      case DivisionMark::kPoints: out.push_back(PointFigure(p)); break;
      case DivisionMark::kCentred:
        out.push_back(LineFigure(Along(p, direction + 90, -half), Along(p, direction + 90, half)));
        break;
      case DivisionMark::kOneSided:
        // Left is relative to the direction from p1 to p2, so exchanging the ends moves the marks
        // to the other side.
        out.push_back(LineFigure(
            p, Along(p, direction + (options.left_or_inside ? 90 : -90), options.length)));
        break;
      case DivisionMark::kToBase:
        if (!Same(p, options.base)) out.push_back(LineFigure(p, options.base));
        break;
    }
  }
  return out;
}

std::vector<NewFigure> MarkCurve(const PrimitiveRecord* curve, int n, const MarkOptions& options) {
  std::vector<NewFigure> out;
  const NewFigure c = CurveOf(curve);
  const Point2d centre{c.cx, c.cy};
  const double length = options.length;
  for (double angle : DivisionAngles(c, n)) {
    const Point2d p = OnCurve(c, angle);
    switch (options.mark) {
      case DivisionMark::kPoints: out.push_back(PointFigure(p)); break;
      case DivisionMark::kToBase:
        if (!Same(p, options.base)) out.push_back(LineFigure(p, options.base));
        break;
      case DivisionMark::kCentred:
      case DivisionMark::kOneSided: {
        const bool centred = options.mark == DivisionMark::kCentred;
        if (!IsElliptic(c.type)) {
          // Circle marks are measured along the radius. An inside mark longer than the radius runs
          // through the centre: radius 10 and length 15 end 5 beyond it.
          const double inner = centred ? c.a - length / 2 : c.a;
          const double outer = centred ? c.a + length / 2 : c.a + length;
          if (centred)
            out.push_back(LineFigure(Along(centre, angle, inner), Along(centre, angle, outer)));
          else if (options.left_or_inside)
            out.push_back(LineFigure(p, Along(centre, angle, c.a - length)));
          else
            out.push_back(LineFigure(p, Along(centre, angle, outer)));
          break;
        }
        Point2d a, b;
        const double r = centred ? length / 2 : length;
        // Marks on ellipses follow the line from the centre through the point, not the normal to
        // the curve. Their ends are where that line cuts a circle of radius `r` about the point;
        // without two cuts the mark is left out.
        if (geometry::IntersectLineCircle(p.x, p.y, r, centre.x, centre.y, p.x, p.y, &a.x, &a.y,
                                          &b.x, &b.y) < 2)
          break;
        // `a` lies nearer the centre (the smaller parameter from it).
        if (centred)
          out.push_back(LineFigure(a, b));
        else
          out.push_back(LineFigure(p, options.left_or_inside ? a : b));
        break;
      }
    }
  }
  return out;
}

int IsInsideCurve(const PrimitiveRecord* curve, Point2d p) {
  const NewFigure c = CurveOf(curve);
  const double dx = p.x - c.cx, dy = p.y - c.cy;
  // The comparison is strict, so a point exactly on the curve counts as outside. Arcs are tested
  // as their full circle or ellipse, whatever their sweep.
  if (!IsElliptic(c.type)) return std::hypot(dx, dy) < c.a ? 1 : 0;
  // Keeps the divisions below away from a zero radius; such an ellipse has no inside.
  if (!(c.a > 0) || !(c.b > 0)) return 0;
  const double cr = std::cos(c.rotation * kDegree), sr = std::sin(c.rotation * kDegree);
  // Turns the offset into the ellipse's own axes. With radii 10 and 5, rotation 90 and an offset
  // of (0,8), u is 8 and v is 0, giving 0.64, which is inside.
  const double u = dx * cr + dy * sr, v = -dx * sr + dy * cr;
  return u * u / (c.a * c.a) + v * v / (c.b * c.b) < 1 ? 1 : 0;
}

}  // namespace commands::edit
