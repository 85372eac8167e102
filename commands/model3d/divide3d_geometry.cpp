/*
 * Computes the figures of equal divisions as plain lists of Figure3D and leaves adding them to the
 * caller. Divisions between two figures add a constant step of 1/n of the difference to a running
 * value, while divisions of one curve step an angle that CurveAngles delimits and CurvePoint turns
 * into a point. DivideBetweenLines and DivideAngleBetweenLines join first end to first end and
 * second to second, so the two lines need to be in the order that OrientLinePair gives them.
 * DividePrimitive hands straight figures to DivideTwoPoints and handles curves itself. No function
 * here keeps state between calls.
 */
#include "commands/model3d/divide3d_geometry.h"

#include <algorithm>
#include <cmath>

#include "command/point3d_math.h"
#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/intersections.h"

namespace commands::model3d {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;

constexpr double kPi = 3.14159265358979323846;

double Squared(Point3d a) { return a.x * a.x + a.y * a.y + a.z * a.z; }
// Exact comparison without a tolerance: it catches ends that coincide to the last bit, not ends
// that are merely close.
bool Same(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
double Length2(Point2d a) { return std::hypot(a.x, a.y); }
Point2d Sub2(Point2d a, Point2d b) { return {a.x - b.x, a.y - b.y}; }
Point2d Polar(double r, double deg) {
  return {r * std::cos(deg * kPi / 180.0), r * std::sin(deg * kPi / 180.0)};
}

Figure3D PointFigure(Point3d p) {
  Figure3D f;
  f.type = geometry::OBJ_POINT;
  f.p1 = p;
  return f;
}

Figure3D LineFigure(Point3d a, Point3d b) {
  Figure3D f;
  f.type = geometry::OBJ_3DLINE;
  f.p1 = a;
  f.p2 = b;
  return f;
}

void AddLineUnlessPoint(std::vector<Figure3D>* out, Point3d a, Point3d b) {
  if (!Same(a, b)) out->push_back(LineFigure(a, b));
}

// Into 0..360 with 360 taken as 0.
double Normalized(double angle) {
  geometry::NormalizeAngleDeg(&angle);
  return angle == 360 ? 0 : angle;
}

// The step of an angle from `a1` to `a2` the short way round, in n parts.
double ShortWayStep(double* a1, double a2, int n) {
  *a1 = Normalized(*a1);
  // From 350 to 10 the difference is -340, which becomes 20, so four parts step by 5 through 0. A
  // difference of exactly 180 is left alone and keeps its sign. The start is normalized in place
  // because the caller goes on adding the step to it.
  double d = Normalized(a2) - *a1;
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d / n;
}

bool IsEllipseType(int type) { return type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC; }

// The angles over which a curve is divided, in the drawing's directions: a
// circle or ellipse all round, an arc or elliptic arc from start to end.
void CurveAngles(const PrimitiveRecord* r, double* s, double* e) {
  // The end is raised by a full turn where needed, so that (e - s) / n is a positive step for any
  // curve with a sweep.
  switch (r->type()) {
    case geometry::OBJ_CIRCLE:
      *s = 0;
      *e = 360;
      return;
    case geometry::OBJ_ARC:
      *s = Get(r, circle::sdeg);
      *e = Get(r, circle::edeg);
      // An arc from 350 to 20 becomes 350 to 380, a sweep of 30 across the zero direction.
      if (*e < *s) *e += 360;
      return;
    case geometry::OBJ_ELLIPSE:
      *s = Get(r, ellipse::rotate) + Get(r, ellipse::sdeg);
      *e = Get(r, ellipse::rotate) + Get(r, ellipse::edeg);
      break;
    default: {
      // CurvePoint takes its angle as a direction seen from the centre, so the stored angles of an
      // elliptic arc are converted with its semi-axes before the rotation is added.
      const double a = Get(r, ellipse::xr), b = Get(r, ellipse::yr), rho = Get(r, ellipse::rotate);
      *s = rho + geometry::ConvertEllipseAngle(a, b, Get(r, ellipse::sdeg), 1, 0);
      *e = rho + geometry::ConvertEllipseAngle(a, b, Get(r, ellipse::edeg), 1, 0);
      break;
    }
  }
  // Reached by ellipses and elliptic arcs only. Equal angles count as a full turn here, unlike for
  // an arc above.
  if (*e <= *s) *e += 360;
}

Point2d CurvePoint(const PrimitiveRecord* r, double angle) {
  if (IsEllipseType(r->type()))
    return EllipsePointAtPolarAngle(Get(r, ellipse::x), Get(r, ellipse::y), Get(r, ellipse::xr),
                                    Get(r, ellipse::yr), Get(r, ellipse::rotate), angle);
  Point2d p;
  geometry::CalcPointOnCircle(Get(r, circle::x), Get(r, circle::y), Get(r, circle::r), angle, &p.x,
                              &p.y);
  return p;
}

// Whether the whole round is divided (its last division falls on the start).
bool IsClosedCurve(int type) { return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE; }

void Swap(Line3* l) { std::swap(l->a, l->b); }

// The directions of a vector in the x-y, x-z and z-y projections.
void Directions(Point3d v, double out[3]) {
  out[0] = geometry::CalcAngleDeg(v.x, v.y);
  out[1] = geometry::CalcAngleDeg(v.x, v.z);
  out[2] = geometry::CalcAngleDeg(v.z, v.y);
}

// Compares directions through their three projections, so the lengths of the vectors play no part.
// OrientLinePair uses it to tell whether a line runs from its picked side towards the crossing.
bool SameDirections(Point3d u, Point3d v) {
  double a[3], b[3];
  Directions(u, a);
  Directions(v, b);
  for (int i = 0; i < 3; ++i)
    if (!geometry::AnglesEqual(a[i], b[i])) return false;
  return true;
}

// The points, or the segments of the segment modes, at division point d of
// the stretch s-e with the base point b.
void StraightMark(Point3d d, Point3d s, Point3d e, const DivisionOptions& o,
                  std::vector<Figure3D>* out) {
  if (o.points) {
    out->push_back(PointFigure(d));
    return;
  }
  if (o.mode == DivisionMode::kToBase) {
    out->push_back(LineFigure(d, o.base));
    return;
  }
  // The foot of the base point on the stretch gives the direction square to it. It does not depend
  // on d, so the marks of one stretch are parallel. Without a foot the start of the stretch stands
  // in for it.
  Point3d foot = s;
  if (!geometry::CalcPerpendicularFoot3D(o.base.x, o.base.y, o.base.z, s.x, s.y, s.z, e.x, e.y, e.z,
                                         &foot.x, &foot.y, &foot.z))
    foot = s;
  const Point3d across = Sub(o.base, foot);
  const double len = Length(across);
  // Scales the vector to the wanted length: with a base point 4 off the line and a length of 10, f
  // is 2.5, and a centred mark reaches 5 to each side of d. The zero test avoids a division by
  // zero when the base point is on the line.
  const double f = len == 0 ? 0 : o.length / len;
  if (o.mode == DivisionMode::kCentred)
    out->push_back(LineFigure(Add(d, Scale(f / 2, across)), Sub(d, Scale(f / 2, across))));
  else
    out->push_back(LineFigure(Add(d, Scale(f, across)), d));
}

}  // namespace

Line3 LineOf(const PrimitiveRecord* r) {
  if (r->type() == geometry::OBJ_3DLINE)
    return {{Get(r, line3d::x1), Get(r, line3d::y1), Get(r, line3d::z1)},
            {Get(r, line3d::x2), Get(r, line3d::y2), Get(r, line3d::z2)}};
  // Any type other than a 3D line is read with the layout of a plan line, so callers check the
  // type first. Both ends share the one elevation.
  const double h = Get(r, line::h);
  return {{Get(r, line::x1), Get(r, line::y1), h}, {Get(r, line::x2), Get(r, line::y2), h}};
}

Point2d EllipsePointAtPolarAngle(double cx, double cy, double a, double b, double rotation,
                                 double angle) {
  // CalcPointOnEllipse wants the ellipse's own angle, not the direction in the drawing, so the
  // direction is converted first. Without this the points of a flat ellipse would be off the
  // intended ray.
  const double t = geometry::ConvertEllipseAngleRotated(a, b, rotation, angle, 0, 0);
  Point2d p;
  geometry::CalcPointOnEllipse(cx, cy, a, b, rotation, t, &p.x, &p.y);
  return p;
}

std::vector<Figure3D> DividePointToPoint(Point3d a, Point3d b, int n) {
  std::vector<Figure3D> out;
  const Point3d step = Scale(1.0 / n, Sub(b, a));
  Point3d p = a;
  // Neither end is emitted: from 0 to 10 in 4 parts gives 2.5, 5 and 7.5, and n = 1 gives an empty
  // list.
  for (int k = 1; k < n; ++k) {
    p = Add(p, step);
    out.push_back(PointFigure(p));
  }
  return out;
}

std::vector<Figure3D> DivideBetweenCurves(const PrimitiveRecord* first, const PrimitiveRecord* second,
                                          int n) {
  std::vector<Figure3D> out;
  // Only the type of the first curve is looked at, and the second is read with the same layout.
  // The caller has to pair circles and arcs with each other and elliptic figures with each other.
  const int type = first->type();
  const bool elliptic = IsEllipseType(type);
  // Centre and height are at the same places in both layouts.
  Figure3D f;
  f.type = type;
  f.cx = Get(first, circle::x);
  f.cy = Get(first, circle::y);
  f.h = Get(first, circle::h);
  const double dcx = (Get(second, circle::x) - f.cx) / n, dcy = (Get(second, circle::y) - f.cy) / n;
  const double dh = (Get(second, circle::h) - f.h) / n;
  double da = 0, db = 0, drot = 0, ds = 0, de = 0;
  if (elliptic) {
    f.a = Get(first, ellipse::xr);
    f.b = Get(first, ellipse::yr);
    da = (Get(second, ellipse::xr) - f.a) / n;
    db = (Get(second, ellipse::yr) - f.b) / n;
    f.rotation = Get(first, ellipse::rotate);
    // Turning the short way keeps the curves between from spinning: rotations of 170 and -170
    // differ by 20 here, not by 340.
    drot = ShortWayStep(&f.rotation, Get(second, ellipse::rotate), n);
  } else {
    f.a = Get(first, circle::r);
    da = (Get(second, circle::r) - f.a) / n;
  }
  const bool arc = type == geometry::OBJ_ARC || type == geometry::OBJ_EARC;
  if (arc) {
    f.start = Get(first, circle::sdeg);
    f.end = Get(first, circle::edeg);
    ds = ShortWayStep(&f.start, Get(second, circle::sdeg), n);
    de = ShortWayStep(&f.end, Get(second, circle::edeg), n);
  } else {
    f.start = 0;
    f.end = 360;
  }
  // Fields that a type does not use have a zero step, so one loop serves all four types. Each push
  // copies f, which then runs on to the next curve.
  for (int k = 1; k < n; ++k) {
    f.cx += dcx;
    f.cy += dcy;
    f.h += dh;
    f.a += da;
    f.b += db;
    f.rotation += drot;
    f.start += ds;
    f.end += de;
    out.push_back(f);
  }
  return out;
}

std::vector<Figure3D> DivideCurveByAngle(const PrimitiveRecord* r, int n) {
  std::vector<Figure3D> out;
  double s = 0, e = 0;
  CurveAngles(r, &s, &e);
  const double step = (e - s) / n;
  const Point3d centre{Get(r, circle::x), Get(r, circle::y), Get(r, circle::h)};
  double theta = s;
  for (int k = 1; k <= n; ++k) {
    theta += step;
    // The last division of an open curve is its end and gets no line, while that of a closed curve
    // is its start and does. A circle in 4 parts gives 4 lines, an arc from 0 to 90 in 3 parts
    // gives two, at 30 and 60.
    if (k == n) {
      if (!IsClosedCurve(r->type())) break;
      // Puts the last ray exactly on the start angle and so drops the rounding gathered over n
      // additions.
      if (geometry::AnglesEqual(theta, s)) theta = s;
    }
    const Point2d p = CurvePoint(r, theta);
    // A point that coincides with the centre would give a line without length, so it is left out.
    if (p.x != centre.x || p.y != centre.y) out.push_back(LineFigure({p.x, p.y, centre.z}, centre));
  }
  return out;
}

int OrientLinePair(Line3* l1, Line3* l2, Point3d f1, Point3d f2, Point3d* x) {
  const int crossing = geometry::IntersectLine3DLine3D(
      l1->a.x, l1->a.y, l1->a.z, l1->b.x, l1->b.y, l1->b.z, l2->a.x, l2->a.y, l2->a.z, l2->b.x,
      l2->b.y, l2->b.z, &x->x, &x->y, &x->z);
  const bool parallel = edit::IsParallel3DByAngle(l1->a.x, l1->a.y, l1->a.z, l1->b.x, l1->b.y,
                                                  l1->b.z, l2->a.x, l2->a.y, l2->a.z, l2->b.x,
                                                  l2->b.y, l2->b.z) != 0;
  // The separate test by angle also sends nearly parallel lines this way, whatever the
  // intersection reported for them.
  if (crossing == 0 || parallel) {
    double d1[3], d2[3];
    Directions(Sub(l1->b, l1->a), d1);
    Directions(Sub(l2->b, l2->a), d2);
    for (int i = 0; i < 3; ++i) {
      const double d = Normalized(d2[i] - d1[i]);
      if (d > 90 && d < 270) {
        Swap(l2);
        break;
      }
    }
    return 0;
  }
  if (crossing < 0) {
    // Squared distances are enough for the comparison. On a tie the line keeps its order.
    if (Squared(Sub(l1->b, f1)) < Squared(Sub(l1->a, f1))) Swap(l1);
    if (Squared(Sub(l2->b, f2)) < Squared(Sub(l2->a, f2))) Swap(l2);
    return -1;
  }
  // From the nearest point of the pick to the crossing is the way each line has to run. A line
  // that runs against it is swapped, which puts its first end on the picked side.
  if (!SameDirections(Sub(l1->b, l1->a), Sub(*x, f1))) Swap(l1);
  if (!SameDirections(Sub(l2->b, l2->a), Sub(*x, f2))) Swap(l2);
  return 1;
}

std::vector<Figure3D> DivideBetweenLines(const Line3& l1, const Line3& l2, int n) {
  std::vector<Figure3D> out;
  const Point3d s1 = Scale(1.0 / n, Sub(l2.a, l1.a)), s2 = Scale(1.0 / n, Sub(l2.b, l1.b));
  if (Same(s1, {0, 0, 0}) && Same(s2, {0, 0, 0})) return out;
  Point3d a = l1.a, b = l1.b;
  for (int k = 1; k < n; ++k) {
    a = Add(a, s1);
    b = Add(b, s2);
    // The ends move by separate steps, so lines of different length or direction blend into each
    // other. Where both ends meet in one point, that line is dropped.
    AddLineUnlessPoint(&out, a, b);
  }
  return out;
}

// Distances of 3, 4, 5 and 2 give 3 with `outer` and 5.5 without. The factor 1.1 takes an inner
// ray past the farthest end, and d is filled in both cases because the caller places its points
// with it.
double CalcRayLength(const Line3& l1, const Line3& l2, Point3d x, double d[4], bool outer) {
  d[0] = Length(Sub(l1.a, x));
  d[1] = Length(Sub(l1.b, x));
  d[2] = Length(Sub(l2.a, x));
  d[3] = Length(Sub(l2.b, x));
  if (outer) return std::min(d[0], d[2]);
  return 1.1 * std::max(std::max(d[0], d[1]), std::max(d[2], d[3]));
}

std::vector<Figure3D> DivideAngleBetweenLines(const Line3& l1, const Line3& l2, Point3d x, double a,
                                              int n, bool outer) {
  std::vector<Figure3D> out;
  // An angle of 60 becomes 300, which 5 parts divide into steps of 60.
  if (outer) a = 360 - a;
  double d[4];
  const double m = CalcRayLength(l1, l2, x, d, outer);
  const Point2d origin{0, 0};
  if (!outer) {
    // The picture: X at the origin, line 1 along the x axis, line 2 at a.
    const Point2d a1 = Polar(d[0], 0), b1 = Polar(d[1], 180), a2 = Polar(d[2], a),
                  b2 = Polar(d[3], a + 180);
    const double step = a / n;
    double theta = 0;
    for (int k = 1; k < n; ++k) {
      theta += step;
      const Point2d r = Polar(m, theta);
      Point2d i1 = a1, i2 = origin;
      // The work is done in a flat picture and only the fraction along the chord is carried into
      // space. If the ray and the chord do not meet, the start of the chord is used.
      if (geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, r.x, r.y, -r.x, -r.y, &i1.x, &i1.y) == 0)
        i1 = a1;
      if (geometry::IntersectLineLine(b1.x, b1.y, b2.x, b2.y, i1.x, i1.y, -r.x, -r.y, &i2.x, &i2.y) == 0)
        i2 = origin;
      const double chord1 = Length2(Sub2(a2, a1)), chord2 = Length2(Sub2(b2, b1));
      // With both first ends 10 from the crossing, an angle of 90 and n = 2, the ray at 45 meets
      // the chord at (5, 5). That is 7.07 of 14.14, so v is 0.5 and the new line starts midway
      // between l1.a and l2.a.
      const double v = chord1 == 0 ? 0 : Length2(Sub2(i1, a1)) / chord1;
      const double w = chord2 == 0 ? 0 : Length2(Sub2(i2, b1)) / chord2;
      AddLineUnlessPoint(&out, Add(l1.a, Scale(v, Sub(l2.a, l1.a))),
                         Add(l1.b, Scale(w, Sub(l2.b, l1.b))));
    }
    return out;
  }
  // The outer angle: rays of length M fanning out from X.
  auto towards = [&](Point3d p, double dist) {
    return dist == 0 ? x : Add(x, Scale(m / dist, Sub(p, x)));
  };
  const Point3d p1 = towards(l1.a, d[0]), p2 = towards(l2.a, d[2]);
  const Point3d mid = Scale(0.5, Add(p1, p2));
  const double to_mid = Length(Sub(mid, x));
  // Lies opposite the bisector of the two lines, in the middle of the outer sweep. It splits a
  // sweep that may reach 360 into two halves of at most 180, each with a chord of its own.
  const Point3d q = to_mid == 0 ? x : Sub(x, Scale(m / to_mid, Sub(mid, x)));
  const Point2d s = {m, 0}, hh = Polar(m, a / 2), e = Polar(m, a);
  const double step = a / n;
  if (step == 0) return out;
  // One chord length serves both halves, as each spans a / 2 on the same circle.
  const double sh = Length2(Sub2(hh, s));
  double theta = 0;
  for (int k = 1; k < n; ++k) {
    theta += step;
    const Point2d r = Polar(m, theta);
    Point2d i = s;
    Point3d p;
    // Integer division picks the half: with n = 5 rays 1 and 2 cross the first chord and 3 and 4
    // the second; with n = 4 ray 2 falls on the middle and still counts to the first.
    if (k - 1 < n / 2) {
      if (geometry::IntersectLineLine(s.x, s.y, hh.x, hh.y, r.x, r.y, 0, 0, &i.x, &i.y) == 0) i = s;
      const double z = sh == 0 ? 0 : Length2(Sub2(i, s)) / sh;
      p = Add(p1, Scale(z, Sub(q, p1)));
    } else {
      if (geometry::IntersectLineLine(hh.x, hh.y, e.x, e.y, r.x, r.y, 0, 0, &i.x, &i.y) == 0) i = s;
      const double z = sh == 0 ? 0 : Length2(Sub2(i, hh)) / sh;
      p = Add(q, Scale(z, Sub(p2, q)));
    }
    const double to_p = Length(Sub(p, x));
    // p lies on a chord and so nearer to x than the circle; it is pushed out along its ray until
    // the length is m.
    const Point3d t = to_p == 0 ? x : Add(x, Scale(m / to_p, Sub(p, x)));
    AddLineUnlessPoint(&out, t, x);
  }
  return out;
}

std::vector<Figure3D> DivideTwoPoints(Point3d s, Point3d e, int n, const DivisionOptions& o) {
  std::vector<Figure3D> out;
  const Point3d step = Scale(1.0 / n, Sub(e, s));
  Point3d d = s;
  for (int k = 1; k < n; ++k) {
    d = Add(d, step);
    StraightMark(d, s, e, o, &out);
  }
  return out;
}

std::vector<Figure3D> DividePrimitive(const PrimitiveRecord* r, int n, const DivisionOptions& o) {
  std::vector<Figure3D> out;
  const int type = r->type();
  // Straight figures leave here, so the `upright` and `inside` options act on curves only.
  if (type == geometry::OBJ_LINE || type == geometry::OBJ_3DLINE) {
    const Line3 l = LineOf(r);
    return DivideTwoPoints(l.a, l.b, n, o);
  }
  if (type != geometry::OBJ_CIRCLE && type != geometry::OBJ_ARC && !IsEllipseType(type)) return out;
  double s = 0, e = 0;
  CurveAngles(r, &s, &e);
  const double step = (e - s) / n;
  // A closed curve also gets a mark at its start, where its last division falls; an open one gets
  // none at its ends.
  const int count = IsClosedCurve(type) ? n : n - 1;
  const double h = Get(r, circle::h), cx = Get(r, circle::x), cy = Get(r, circle::y);
  const double len = o.length;
  double theta = s;
  for (int j = 1; j <= count; ++j) {
    theta += step;
    const Point2d d2 = CurvePoint(r, theta);
    const Point3d d{d2.x, d2.y, h};
    if (o.points) {
      out.push_back(PointFigure(d));
      continue;
    }
    if (o.mode == DivisionMode::kToBase) {
      out.push_back(LineFigure(d, o.base));
      continue;
    }
    // Tested before the shape of the curve, since an upright mark needs only the division point.
    // At height 2 with a length of 3, one-sided marks run from 2 to 5, or down to -1 if the base
    // point is lower than the curve; centred ones run from 0.5 to 3.5.
    if (o.upright) {
      if (o.mode == DivisionMode::kOneSided)
        out.push_back(LineFigure(d, {d.x, d.y, o.base.z >= h ? h + len : h - len}));
      else
        out.push_back(LineFigure({d.x, d.y, h - len / 2}, {d.x, d.y, h + len / 2}));
      continue;
    }
    if (!IsEllipseType(type)) {
      const double radius = Get(r, circle::r);
      Point2d q;
      if (o.mode == DivisionMode::kOneSided) {
        geometry::CalcPointOnCircle(cx, cy, radius + len, theta, &q.x, &q.y);
        // Mirrors the outer point through d: with radius 5 and length 2 the end moves from 7 to 3.
        // No negative radius arises when the length exceeds the radius; the mark then simply runs
        // on past the centre.
        if (o.inside) q = {2 * d.x - q.x, 2 * d.y - q.y};
        out.push_back(LineFigure(d, {q.x, q.y, h}));
      } else {
        geometry::CalcPointOnCircle(cx, cy, radius + len / 2, theta, &q.x, &q.y);
        out.push_back(LineFigure({2 * d.x - q.x, 2 * d.y - q.y, h}, {q.x, q.y, h}));
      }
      continue;
    }
    // Across an ellipse: on the line through its centre, of the exact length.
    const double radius = o.mode == DivisionMode::kOneSided ? len : len / 2;
    Point2d near, far;
    // Cuts the line from the centre through d with a circle about d, which gives the ends at the
    // exact length. A division point without two cuts gets no mark.
    if (geometry::IntersectLineCircle(d.x, d.y, radius, cx, cy, d.x, d.y, &near.x, &near.y, &far.x,
                                      &far.y) != 2)
      continue;
    // Sorts the cuts by distance from the centre, so the choice between inside and outside does
    // not depend on the order in which they were returned.
    if (std::hypot(near.x - cx, near.y - cy) > std::hypot(far.x - cx, far.y - cy)) std::swap(near, far);
    if (o.mode == DivisionMode::kOneSided)
      out.push_back(LineFigure(d, o.inside ? Point3d{near.x, near.y, h} : Point3d{far.x, far.y, h}));
    else
      out.push_back(LineFigure({near.x, near.y, h}, {far.x, far.y, h}));
  }
  return out;
}

}  // namespace commands::model3d
