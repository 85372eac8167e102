// The points each primitive type offers to snapping: end points, mid
// points, centres, perpendicular feet, tangent points, nearest points and
// segment ends, intersections of the cached candidates, and faces.
#include <algorithm>
#include <cfloat>
#include <cmath>

#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/feet_tangents.h"
#include "geometry/intersections.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"
#include "view/pick/pick_internal.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace view::pick {

using namespace geometry;

namespace {

bool IsCompound(int type) {
  return type == OBJ_POLYLINE || type == OBJ_3DPOLY || type == OBJ_3DHOLE || type == OBJ_PACKAGE;
}

// The member at `offset` of a compound record; the record itself for other
// types or offset 0. False for a negative offset or one outside the record.
bool MemberAt(const PrimitiveRecord** r, int* count, int offset) {
  if (!IsCompound((*r)->type()) || offset == 0) return true;
  if (offset < 0 || offset >= *count) return false;
  *r += offset;
  *count = std::min(RecordStep(**r), *count - offset);
  return true;
}

// A positive modulo into 0..360.
double Mod360(double a) {
  double m = std::fmod(a, 360.0);
  if (m < 0) m += 360.0;
  return m;
}

struct Circle {
  double cx, cy, r, s, e, h;
};
bool ReadCircle(const PrimitiveRecord* r, int count, Circle* c) {
  if (count < 2) return false;
  namespace f = fields::circle;
  *c = {Get(r, f::x), Get(r, f::y), Get(r, f::r), Get(r, f::sdeg), Get(r, f::edeg), Get(r, f::h)};
  if (r->type() == OBJ_CIRCLE) c->s = 0, c->e = 360;
  return std::isfinite(c->cx) && std::isfinite(c->cy) && std::isfinite(c->r);
}

struct Ellipse {
  double cx, cy, a, b, rot, s, e, h;
};
bool ReadEllipse(const PrimitiveRecord* r, int count, Ellipse* el) {
  if (count < 2 || !AllFinite(r, 2)) return false;
  namespace f = fields::ellipse;
  *el = {Get(r, f::x),      Get(r, f::y),    Get(r, f::xr),   Get(r, f::yr),
         Get(r, f::rotate), Get(r, f::sdeg), Get(r, f::edeg), Get(r, f::h)};
  if (r->type() == OBJ_ELLIPSE) el->s = 0, el->e = 360;
  return true;
}

}  // namespace

bool PickView::Nearest3DSegment(const PrimitiveRecord* r, int count, double x, double y,
                                double a[3], double b[3]) const {
  if (r->type() == OBJ_3DLINE) {
    namespace f = fields::line3d;
    a[0] = Get(r, f::x1), a[1] = Get(r, f::y1), a[2] = Get(r, f::z1);
    b[0] = Get(r, f::x2), b[1] = Get(r, f::y2), b[2] = Get(r, f::z2);
    return true;
  }
  std::vector<double> pts;
  bool closed;
  if (!Make3DCopy(r, count, s_.curve_divisions, &pts, &closed)) return false;
  double d;
  int seg;
  if (!HitPoints3D(pts, closed, x, y, &d, &seg)) return false;
  const int n = static_cast<int>(pts.size() / 3);
  std::copy(&pts[3 * seg], &pts[3 * seg] + 3, a);
  std::copy(&pts[3 * ((seg + 1) % n)], &pts[3 * ((seg + 1) % n)] + 3, b);
  return true;
}

// ---------------------------------------------------------------------------
// Mid points, centres, feet, tangents, nearest points, segment ends.

int PickView::MidPointOfRecord(const PrimitiveRecord* r, int count, int offset, double x,
                               double y, double* ox, double* oy, double* oz) {
  if (r == nullptr || count < 1 || !MemberAt(&r, &count, offset)) return 0;
  const bool plan = t_.m_nProjection == 0;
  if (!plan) {
    double a[3], b[3];
    if (!Nearest3DSegment(r, count, x, y, a, b)) return 0;
    *ox = (a[0] + b[0]) / 2, *oy = (a[1] + b[1]) / 2, *oz = (a[2] + b[2]) / 2;
    return 1;
  }
  *oz = 0;
  switch (r->type()) {
    case OBJ_LINE: {
      namespace f = fields::line;
      *ox = (Get(r, f::x1) + Get(r, f::x2)) / 2, *oy = (Get(r, f::y1) + Get(r, f::y2)) / 2;
      return 1;
    }
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      *ox = (Get(r, f::x1) + Get(r, f::x2)) / 2, *oy = (Get(r, f::y1) + Get(r, f::y2)) / 2;
      return 1;
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle c;
      if (!ReadCircle(r, count, &c)) return 0;
      if (r->type() == OBJ_CIRCLE) {
        *ox = c.cx - c.r, *oy = c.cy;
        return 1;
      }
      double m = (c.s + c.e) / 2;
      if (c.s >= c.e) {
        m += 180;
        NormalizeAngleDeg(&m);
      }
      CalcPointOnCircle(c.cx, c.cy, c.r, m, ox, oy);
      return 1;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      Ellipse e;
      if (!ReadEllipse(r, count, &e)) return 0;
      if (r->type() == OBJ_ELLIPSE) {
        *ox = e.cx - e.a * std::cos(e.rot * kDegToRad);
        *oy = e.cy - e.a * std::sin(e.rot * kDegToRad);
        return 1;
      }
      double m = (e.s + e.e) / 2;
      if (e.s >= e.e) {
        m += 180;
        NormalizeAngleDeg(&m);
      }
      CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rot, m, ox, oy);
      return 1;
    }
    default:
      return 0;
  }
}

int PickView::CentreOfRecord(const PrimitiveRecord* r, int count, int offset, double x, double y,
                             double* ox, double* oy, double* oz) {
  if (r == nullptr || count < 1 || !MemberAt(&r, &count, offset)) return 0;
  const int type = r->type();
  if (type != OBJ_CIRCLE && type != OBJ_ARC && type != OBJ_ELLIPSE && type != OBJ_EARC) return 0;
  if (count < 2) return 0;
  *ox = r->Get<double>(16), *oy = r->Get<double>(24);
  *oz = t_.m_nProjection != 0 ? r->Get<double>(48) : 0;
  return std::isfinite(*ox) && std::isfinite(*oy) ? 1 : 0;
}

int PickView::PerpendicularFootOfRecord(const PrimitiveRecord* r, int count, int offset,
                                        double x, double y, double* ox, double* oy,
                                        double* oz) {
  if (r == nullptr || count < 1 || !MemberAt(&r, &count, offset)) return 0;
  const double* R = state_.last_reference_point;
  if (t_.m_nProjection != 0) {
    double a[3], b[3];
    if (!Nearest3DSegment(r, count, x, y, a, b)) return 0;
    return CalcPerpendicularFoot3D(R[0], R[1], R[2], a[0], a[1], a[2], b[0], b[1], b[2], ox, oy,
                                   oz);
  }
  *oz = 0;
  switch (r->type()) {
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle c;
      if (!ReadCircle(r, count, &c)) return 0;
      if (R[0] == c.cx && R[1] == c.cy) return 0;
      const double t = CalcAngleRad(R[0] - c.cx, R[1] - c.cy);
      *ox = c.cx + c.r * std::cos(t), *oy = c.cy + c.r * std::sin(t);
      *oz = c.h;
      return 1;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      Ellipse e;
      if (!ReadEllipse(r, count, &e)) return 0;
      double xs[4], ys[4];
      const int n = CalcEllipseNormalFeet(R[0], R[1], e.cx, e.cy, e.a, e.b, e.rot, xs, ys);
      if (n <= 0) return 0;
      return FindNearestVertex(n, x, y, xs, ys, ox, oy) >= 0 ? 1 : 0;
    }
    case OBJ_LINE: {
      namespace f = fields::line;
      return CalcPerpendicularFoot(R[0], R[1], Get(r, f::x1), Get(r, f::y1), Get(r, f::x2),
                                   Get(r, f::y2), ox, oy);
    }
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      return CalcPerpendicularFoot(R[0], R[1], Get(r, f::x1), Get(r, f::y1), Get(r, f::x2),
                                   Get(r, f::y2), ox, oy);
    }
    default:
      return 0;
  }
}

int PickView::NearestPointOnEntity(const PrimitiveRecord* r, int count, int offset, double x,
                                   double y, double* ox, double* oy, double* oz,
                                   int circleStep) {
  if (r == nullptr || count < 1 || !MemberAt(&r, &count, offset)) return 0;
  if (t_.m_nProjection != 0) {
    double a[3], b[3];
    if (!Nearest3DSegment(r, count, x, y, a, b)) return 0;
    double u1, v1, w1, u2, v2, w2;
    double ax = a[0], ay = a[1], bx = b[0], by = b[1];
    if (t_.DrafterRotates()) {
      t_.RotateToView(ax, ay, &ax, &ay);
      t_.RotateToView(bx, by, &bx, &by);
    }
    t_.ProjectToView(ax, ay, a[2], &u1, &v1, &w1);
    t_.ProjectToView(bx, by, b[2], &u2, &v2, &w2);
    if (t_.m_nProjection == kPerspective &&
        t_.ClipPerspectiveSegment(&u1, &v1, &w1, &u2, &v2, &w2) == 0)
      return 0;
    double fx, fy;
    if (!CalcPerpendicularFoot(x, y, u1, v1, u2, v2, &fx, &fy)) return 0;
    const double sx = u2 != u1 ? (fx - u1) / (u2 - u1) : DBL_MAX;
    const double sy = v2 != v1 ? (fy - v1) / (v2 - v1) : DBL_MAX;
    double s = std::fabs(sx) < std::fabs(sy) ? sx : sy;
    s = std::clamp(s, 0.0, 1.0);
    *ox = a[0] + s * (b[0] - a[0]), *oy = a[1] + s * (b[1] - a[1]), *oz = a[2] + s * (b[2] - a[2]);
    return 1;
  }
  *oz = 0;
  auto on_line = [&](double x1, double y1, double x2, double y2) {
    double px, py;
    if (!CalcPerpendicularFoot(x, y, x1, y1, x2, y2, &px, &py)) return 0;
    if (s_.bSearchStrictDist) {
      const double s = std::fabs(y2 - y1) > std::fabs(x2 - x1) ? (py - y1) / (y2 - y1)
                                                               : (px - x1) / (x2 - x1);
      if (s < 0) px = x1, py = y1;
      else if (s > 1) px = x2, py = y2;
    }
    *ox = px, *oy = py;
    return 1;
  };
  switch (r->type()) {
    case OBJ_LINE: {
      namespace f = fields::line;
      return on_line(Get(r, f::x1), Get(r, f::y1), Get(r, f::x2), Get(r, f::y2));
    }
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      return on_line(Get(r, f::x1), Get(r, f::y1), Get(r, f::x2), Get(r, f::y2));
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle c;
      if (!ReadCircle(r, count, &c)) return 0;
      if (x == c.cx && y == c.cy) return 0;
      double a = CalcAngleDeg(x - c.cx, y - c.cy);
      if (circleStep && s_.SnapCircleDegree != 0 && std::isfinite(s_.SnapCircleDegree)) {
        const double step = s_.SnapCircleDegree;
        const double turn = t_.DrafterRotates() ? t_.m_DraftAngle : 0;
        const double a1 = a + turn;
        const double n = std::trunc(a1 / step);
        const double lo = n * step, hi = (n + 1) * step;
        a = (std::fabs(a1 - lo) < std::fabs(hi - a1) ? lo : hi) - turn;
        NormalizeAngleDeg(&a);
      }
      if (r->type() == OBJ_ARC && !IsAngleOnArc(c.s, c.e, a)) {
        const double ds = Mod360(c.s - a), de = Mod360(a - c.e);
        a = de <= ds ? c.e : c.s;
      }
      CalcPointOnCircle(c.cx, c.cy, c.r, a, ox, oy);
      return 1;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      Ellipse e;
      if (!ReadEllipse(r, count, &e)) return 0;
      double xs[4], ys[4];
      const int n = CalcEllipseNormalFeet(x, y, e.cx, e.cy, e.a, e.b, e.rot, xs, ys);
      if (n <= 0) return 0;
      double fx, fy;
      if (FindNearestVertex(n, x, y, xs, ys, &fx, &fy) < 0) return 0;
      if (r->type() == OBJ_EARC) {
        const double t = ConvertEllipseAngleRotated(e.a, e.b, e.rot,
                                                    CalcAngleDeg(fx - e.cx, fy - e.cy), 0, 0);
        if (!IsAngleOnArc(e.s, e.e, t)) {
          double sx, sy, ex, ey;
          CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rot, e.s, &sx, &sy);
          CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rot, e.e, &ex, &ey);
          if (std::hypot(ex - fx, ey - fy) < std::hypot(sx - fx, sy - fy)) fx = ex, fy = ey;
          else fx = sx, fy = sy;
        }
      }
      *ox = fx, *oy = fy;
      return 1;
    }
    default:
      return 0;
  }
}

int PickView::TangentPointOfRecord(const PrimitiveRecord* r, int count, int offset, double x,
                                   double y, double* ox, double* oy, double* oz) {
  if (r == nullptr || count < 1 || t_.m_nProjection != 0 || !MemberAt(&r, &count, offset))
    return 0;
  const double px = state_.last_point[0], py = state_.last_point[1];
  *oz = 0;
  switch (r->type()) {
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle c;
      if (!ReadCircle(r, count, &c)) return 0;
      const double dx = px - c.cx, dy = py - c.cy, F = dx * dx + dy * dy, r2 = c.r * c.r;
      if (F < r2 || F == 0) return 0;
      const double k = std::sqrt(F - r2);
      const double t1x = c.cx + c.r * (c.r * dx + k * dy) / F;
      const double t1y = c.cy + c.r * (c.r * dy - k * dx) / F;
      const double t2x = c.cx + c.r * (c.r * dx - k * dy) / F;
      const double t2y = c.cy + c.r * (c.r * dy + k * dx) / F;
      const bool second = std::hypot(t2x - x, t2y - y) < std::hypot(t1x - x, t1y - y);
      *ox = second ? t2x : t1x, *oy = second ? t2y : t1y;
      if (r->type() == OBJ_ARC && !IsAngleOnArc(c.s, c.e, CalcAngleDeg(*ox - c.cx, *oy - c.cy)))
        return 0;
      return 1;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      Ellipse e;
      if (!ReadEllipse(r, count, &e)) return 0;
      double xa, ya, xb, yb;
      const int n = CalcEllipseTangentPoints(px, py, e.cx, e.cy, e.a, e.b, e.rot, &xa, &ya, &xb, &yb);
      if (n <= 0) return 0;
      if (n == 1) {
        *ox = xa, *oy = ya;
      } else {
        const bool first = std::hypot(xa - x, ya - y) < std::hypot(xb - x, yb - y);
        *ox = first ? xa : xb, *oy = first ? ya : yb;
      }
      if (r->type() == OBJ_EARC) {
        double dx = *ox - e.cx, dy = *oy - e.cy;
        if (e.rot != 0) {
          const double c = std::cos(-e.rot * kDegToRad), s = std::sin(-e.rot * kDegToRad);
          const double rx = dx * c - dy * s, ry = dx * s + dy * c;
          dx = rx, dy = ry;
        }
        const double t = ConvertEllipseAngle(e.a, e.b, CalcAngleDeg(dx, dy), 0, 0);
        if (!IsAngleOnArc(e.s, e.e, t)) return 0;
      }
      return 1;
    }
    default:
      return 0;
  }
}

int PickView::SegmentEndOfRecord(const PrimitiveRecord* r, int count, int offset, double x,
                                 double y, double* ox, double* oy, double* oz) {
  if (r == nullptr || count < 1 || !MemberAt(&r, &count, offset)) return 0;
  if (t_.m_nProjection != 0) {
    double a[3], b[3], da, db;
    if (!Nearest3DSegment(r, count, x, y, a, b)) return 0;
    const bool ha = ProjectedDistance2(a[0], a[1], a[2], x, y, &da);
    const bool hb = ProjectedDistance2(b[0], b[1], b[2], x, y, &db);
    if (!ha && !hb) return 0;
    const double* p = (ha && (!hb || da < db)) ? a : b;
    *ox = p[0], *oy = p[1], *oz = p[2];
    return 1;
  }
  *oz = 0;
  switch (r->type()) {
    case OBJ_LINE:
    case OBJ_3DLINE: {
      double x1 = r->Get<double>(16), y1 = r->Get<double>(24), x2, y2;
      if (r->type() == OBJ_LINE) x2 = r->Get<double>(32), y2 = r->Get<double>(40);
      else x2 = r->Get<double>(40), y2 = r->Get<double>(48);
      const bool first = std::hypot(x1 - x, y1 - y) < std::hypot(x2 - x, y2 - y);
      *ox = first ? x1 : x2, *oy = first ? y1 : y2;
      return 1;
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle c;
      if (!ReadCircle(r, count, &c)) return 0;
      if (r->type() == OBJ_CIRCLE) {
        *ox = c.cx + c.r, *oy = c.cy;
        return 1;
      }
      double sx, sy, ex, ey;
      CalcPointOnCircle(c.cx, c.cy, c.r, c.s, &sx, &sy);
      CalcPointOnCircle(c.cx, c.cy, c.r, c.e, &ex, &ey);
      const bool start = std::hypot(sx - x, sy - y) < std::hypot(ex - x, ey - y);
      *ox = start ? sx : ex, *oy = start ? sy : ey;
      return 1;
    }
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// Faces.

namespace {

// The face record of a face, a face with holes or a package member.
const PrimitiveRecord* FaceOf(const PrimitiveRecord* r, int* count, int offset) {
  if (r->type() == OBJ_PACKAGE) {
    if (offset <= 0 || offset >= *count) return nullptr;
    r += offset;
    *count = std::min(RecordStep(*r), *count - offset);
  }
  if (r->type() == OBJ_3DHOLE) {
    if (*count < 2 || r[1].type() != OBJ_3DPOLY) return nullptr;
    const int n = std::min(RecordStep(r[1]), *count - 1);
    r += 1;
    *count = n;
    return r;
  }
  if (r->type() == OBJ_3DPOLY && (r->bytes[17] & 1)) return r;
  return nullptr;
}

bool FaceBasis(const PrimitiveRecord* face, int count, double n[3], double v0[3]) {
  if (!CalcPolylineNormal(face, count, &n[0], &n[1], &n[2])) return false;
  const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(len > 0) || !std::isfinite(len)) return false;
  for (int k = 0; k < 3; ++k) n[k] /= len;
  for (int k = 1; k < count; ++k) {
    if (face[k].type() != OBJ_3DLINE) continue;
    namespace f = fields::line3d;
    v0[0] = Get(&face[k], f::x1), v0[1] = Get(&face[k], f::y1), v0[2] = Get(&face[k], f::z1);
    return true;
  }
  return false;
}

}  // namespace

int PickView::FacePerpendicularFoot(const PrimitiveRecord* r, int count, int offset, double* ox,
                                    double* oy, double* oz) {
  if (r == nullptr || count < 1) return 0;
  const PrimitiveRecord* face = FaceOf(r, &count, offset);
  double n[3], v0[3];
  if (face == nullptr || !FaceBasis(face, count, n, v0)) return 0;
  const double* R = state_.last_reference_point;
  const double t = -(n[0] * (R[0] - v0[0]) + n[1] * (R[1] - v0[1]) + n[2] * (R[2] - v0[2]));
  *ox = R[0] + t * n[0], *oy = R[1] + t * n[1], *oz = R[2] + t * n[2];
  return 1;
}

int GetFaceCentroid(const PrimitiveRecord* r, int count, double* ox, double* oy, double* oz) {
  if (r == nullptr || count < 1) return 0;
  const PrimitiveRecord* face = FaceOf(r, &count, 0);
  double n[3], v0[3];
  if (face == nullptr || !FaceBasis(face, count, n, v0)) return 0;
  // Work in the coordinate plane that drops the normal's largest component.
  int drop = 2;
  if (std::max(std::fabs(n[0]), std::fabs(n[1])) >= std::fabs(n[2]))
    drop = std::fabs(n[0]) > std::fabs(n[1]) ? 0 : 1;
  const int i = drop == 0 ? 1 : 0, j = drop == 2 ? 1 : 2;
  double sum_e = 0, sum[3] = {0, 0, 0};
  bool first = true;
  for (int k = 1; k < count; ++k) {
    if (face[k].type() != OBJ_3DLINE) continue;
    if (first) {
      first = false;
      continue;
    }
    namespace f = fields::line3d;
    const double A[3] = {Get(&face[k], f::x1), Get(&face[k], f::y1), Get(&face[k], f::z1)};
    const double B[3] = {Get(&face[k], f::x2), Get(&face[k], f::y2), Get(&face[k], f::z2)};
    const double e = (A[i] - v0[i]) * (B[j] - v0[j]) - (A[j] - v0[j]) * (B[i] - v0[i]);
    sum_e += e;
    for (int c = 0; c < 3; ++c) sum[c] += e * (A[c] + B[c] + v0[c]);
  }
  if (sum_e == 0 || !std::isfinite(sum_e)) return 0;
  double p[3];
  p[i] = sum[i] / (3 * sum_e);
  p[j] = sum[j] / (3 * sum_e);
  // The dropped coordinate from the plane n . X = n . V0.
  const double d = n[0] * v0[0] + n[1] * v0[1] + n[2] * v0[2];
  p[drop] = (d - n[i] * p[i] - n[j] * p[j]) / n[drop];
  *ox = p[0], *oy = p[1], *oz = p[2];
  return 1;
}

// ---------------------------------------------------------------------------
// End points.

int PickView::CollectEndPoints(const PrimitiveRecord* records, int run, int index, double x,
                               double y, double* ox, double* oy, double* oz, double* best,
                               int* bestIndex) {
  if (records == nullptr || index < 0 || index >= run) return 0;
  const PrimitiveRecord* r = records + index;
  const int count = std::min(RecordStep(*r), run - index);
  const int type = r->type();
  const bool plan = t_.m_nProjection == 0;
  int found = 0;
  // A point compared through the view (volume test in perspective).
  auto offer = [&](double px, double py, double pz) {
    double d2;
    if (!ProjectedDistance2(px, py, pz, x, y, &d2) || !(d2 < *best)) return;
    *best = d2;
    *ox = px, *oy = py, *oz = plan ? 0 : pz;
    *bestIndex = index;
    found = 1;
  };
  // A point compared by its plan coordinates.
  auto offer_plan = [&](double px, double py) {
    const double d2 = (px - x) * (px - x) + (py - y) * (py - y);
    if (!std::isfinite(d2) || !(d2 < *best)) return;
    *best = d2;
    *ox = px, *oy = py, *oz = 0;
    *bestIndex = index;
    found = 1;
  };
  // Both ends of a 3D segment; a perspective view offers nothing of a
  // segment wholly outside it.
  auto offer_segment = [&](double x1, double y1, double z1, double x2, double y2, double z2) {
    if (t_.m_nProjection == kPerspective) {
      double a1 = x1, b1 = y1, a2 = x2, b2 = y2, u1, v1, w1, u2, v2, w2;
      if (t_.DrafterRotates()) {
        t_.RotateToView(a1, b1, &a1, &b1);
        t_.RotateToView(a2, b2, &a2, &b2);
      }
      t_.ProjectToView(a1, b1, z1, &u1, &v1, &w1);
      t_.ProjectToView(a2, b2, z2, &u2, &v2, &w2);
      if (t_.ClipPerspectiveSegment(&u1, &v1, &w1, &u2, &v2, &w2) == 0) return;
    }
    offer(x1, y1, z1);
    offer(x2, y2, z2);
  };
  auto members = [&]() {
    for (PrimitiveSpan m : WalkMembers(records, index, std::min(run, index + count)))
      CollectEndPoints(records, std::min(run, index + count), m.index, x, y, ox, oy, oz, best,
                       bestIndex);
  };
  if (!plan && (type == OBJ_LINE || type == OBJ_CIRCLE || type == OBJ_ARC ||
                type == OBJ_ELLIPSE || type == OBJ_EARC || type == OBJ_TEXT ||
                type == OBJ_NUMTEXT)) {
    std::vector<double> pts;
    bool closed;
    if (!Make3DCopy(r, count, s_.curve_divisions, &pts, &closed)) return 0;
    for (std::size_t k = 0; k + 2 < pts.size(); k += 3) offer(pts[k], pts[k + 1], pts[k + 2]);
    return found;
  }
  switch (type) {
    case OBJ_POINT: {
      namespace f = fields::point;
      offer(Get(r, f::x), Get(r, f::y), Get(r, f::h));
      break;
    }
    case OBJ_LINE: {
      namespace f = fields::line;
      offer(Get(r, f::x1), Get(r, f::y1), 0);
      offer(Get(r, f::x2), Get(r, f::y2), 0);
      break;
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle c;
      if (!ReadCircle(r, count, &c)) break;
      if (type == OBJ_CIRCLE) {
        offer(c.cx + c.r, c.cy, 0);
        break;
      }
      double px, py;
      CalcPointOnCircle(c.cx, c.cy, c.r, c.s, &px, &py);
      offer(px, py, 0);
      CalcPointOnCircle(c.cx, c.cy, c.r, c.e, &px, &py);
      offer(px, py, 0);
      break;
    }
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      offer(Get(r, fields::text::x), Get(r, fields::text::y), 0);
      break;
    case OBJ_BLOCK:
      if (s_.BlockRect && count >= 2) offer_plan(r[1].Get<double>(16), r[1].Get<double>(24));
      break;
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      Ellipse e;
      if (!ReadEllipse(r, count, &e)) break;
      if (type == OBJ_ELLIPSE) {
        offer(e.cx + e.a * std::cos(e.rot * kDegToRad), e.cy + e.a * std::sin(e.rot * kDegToRad),
              0);
        break;
      }
      double px, py;
      CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rot, e.s, &px, &py);
      offer(px, py, 0);
      CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rot, e.e, &px, &py);
      offer(px, py, 0);
      break;
    }
    case OBJ_POLYLINE: {
      const int kind = r->bytes[16];
      if (kind >= 2 && kind <= 4 && !s_.bSplineMasterDraw) break;
      members();
      break;
    }
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
      members();
      break;
    case OBJ_PACKAGE:
      if (r->bytes[16] == 1 && s_.BlockRect == 1) break;
      members();
      break;
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      offer_segment(Get(r, f::x1), Get(r, f::y1), Get(r, f::z1), Get(r, f::x2), Get(r, f::y2),
                    Get(r, f::z2));
      break;
    }
    case OBJ_SYMBOL: {
      const std::uint8_t flag = r->bytes[17];
      if (flag & 8) break;
      if ((flag & 1) || s_.bSymbolRect) {
        if (count >= 2) offer(r[1].Get<double>(16), r[1].Get<double>(24), r[1].Get<double>(32));
        break;
      }
      found |= CollectReferenceEndPoints(r, count, false, x, y, ox, oy, oz, best, bestIndex,
                                         index);
      break;
    }
    case OBJ_OVERLAY:
      if (r->bytes[17] & 9) break;
      found |= CollectReferenceEndPoints(r, count, true, x, y, ox, oy, oz, best, bestIndex, index);
      break;
    case OBJ_IMAGE: {
      double xs[4], ys[4];
      ImageCorners(r, count, xs, ys);
      static const int kOrder[4] = {0, 3, 2, 1};
      for (int k : kOrder) offer_plan(xs[k], ys[k]);
      break;
    }
    case OBJ_RECTITEM: {
      namespace f = fields::rectitem;
      const double px = Get(r, f::x1), py = Get(r, f::y1), w = Get(r, f::x2), h = Get(r, f::y2);
      offer_plan(px, py);
      offer_plan(px + w, py);
      offer_plan(px, py - h);
      offer_plan(px + w, py - h);
      break;
    }
    case OBJ_CAMERA: {
      if (count < 2) break;
      namespace f = fields::camera;
      offer_segment(Get(r, f::ex), Get(r, f::ey), Get(r, f::ez), Get(r, f::tx), Get(r, f::ty),
                    Get(r, f::tz));
      break;
    }
    case OBJ_LIGHT: {
      if (count < 2) break;
      namespace f = fields::light;
      if (LightPositionOnly(Get(r, f::refno)))
        offer_segment(Get(r, f::x0), Get(r, f::y0), Get(r, f::z0), Get(r, f::x0), Get(r, f::y0),
                      Get(r, f::z0));
      else
        offer_segment(Get(r, f::x0), Get(r, f::y0), Get(r, f::z0), Get(r, f::x1), Get(r, f::y1),
                      Get(r, f::z1));
      break;
    }
    default:
      break;
  }
  return found;
}

int PickView::CollectReferenceEndPoints(const PrimitiveRecord* ref, int count, bool overlay,
                                        double x, double y, double* ox, double* oy, double* oz,
                                        double* best, int* bestIndex, int ref_index) {
  std::vector<PrimitiveRecord> placed;
  const document::COrvaneDoc* drawing = nullptr;
  if (!FetchPlaced(ref, count, overlay, &placed, &drawing)) return 0;
  expanding_.push_back(drawing);
  const document::COrvaneDoc* saved = drawing_;
  drawing_ = drawing;
  int found = 0;
  const int n = static_cast<int>(placed.size()) - 1;
  for (PrimitiveSpan m : WalkPrimitives(placed.data(), n)) {
    const PrimitiveRecord& s = placed[m.index];
    if (s.type() == OBJ_FREE || s.type() >= kFirstSystemType) continue;
    if (!ReferenceMemberShown(ref, count, overlay, *drawing, s.layer())) continue;
    int local = -1;
    if (CollectEndPoints(placed.data(), n, m.index, x, y, ox, oy, oz, best, &local)) {
      found = 1;
      *bestIndex = ref_index;
    }
  }
  drawing_ = saved;
  expanding_.pop_back();
  return found;
}

// ---------------------------------------------------------------------------
// Intersections of the cached candidates.

namespace {

// A curve of the plan intersection table.
struct Curve {
  int kind = -1;  // 0 line, 1 circle, 2 arc, 3 ellipse, 4 elliptic arc
  double v[8] = {};
};

bool CurveOf(const PrimitiveRecord* r, int count, Curve* c) {
  switch (r->type()) {
    case OBJ_LINE:
      c->kind = 0;
      c->v[0] = r->Get<double>(16), c->v[1] = r->Get<double>(24);
      c->v[2] = r->Get<double>(32), c->v[3] = r->Get<double>(40);
      return true;
    case OBJ_3DLINE:
      c->kind = 0;
      c->v[0] = r->Get<double>(16), c->v[1] = r->Get<double>(24);
      c->v[2] = r->Get<double>(40), c->v[3] = r->Get<double>(48);
      return true;
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      Circle ci;
      if (!ReadCircle(r, count, &ci)) return false;
      c->kind = r->type() == OBJ_CIRCLE ? 1 : 2;
      c->v[0] = ci.cx, c->v[1] = ci.cy, c->v[2] = ci.r, c->v[3] = ci.s, c->v[4] = ci.e;
      return true;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      Ellipse e;
      if (!ReadEllipse(r, count, &e)) return false;
      c->kind = r->type() == OBJ_ELLIPSE ? 3 : 4;
      c->v[0] = e.cx, c->v[1] = e.cy, c->v[2] = e.a, c->v[3] = e.b, c->v[4] = e.rot;
      c->v[5] = e.s, c->v[6] = e.e;
      return true;
    }
    default:
      return false;
  }
}

// Up to four points of two curves.
int IntersectCurves(Curve a, Curve b, double xs[4], double ys[4]) {
  if (a.kind > b.kind) std::swap(a, b);
  const double* p = a.v;
  const double* q = b.v;
  switch (a.kind * 5 + b.kind) {
    case 0: {  // line, line
      const int k = IntersectLineLine(p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3], &xs[0], &ys[0]);
      return k == 1 ? 1 : 0;
    }
    case 1: return IntersectSegmentCircle(q[0], q[1], q[2], p[0], p[1], p[2], p[3], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 2: return IntersectSegmentArc(q[0], q[1], q[2], q[3], q[4], p[0], p[1], p[2], p[3], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 3: return IntersectSegmentEllipse(q[0], q[1], q[2], q[3], q[4], p[0], p[1], p[2], p[3], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 4: return IntersectSegmentEllipticArc(q[0], q[1], q[2], q[3], q[4], q[5], q[6], p[0], p[1], p[2], p[3], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 6: return IntersectCircleCircle(p[0], p[1], p[2], q[0], q[1], q[2], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 7: return IntersectCircleArc(p[0], p[1], p[2], q[0], q[1], q[2], q[3], q[4], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 8: return IntersectCircleEllipse(q[0], q[1], q[2], q[3], q[4], p[0], p[1], p[2], xs, ys);
    case 9: return IntersectCircleEllipticArc(q[0], q[1], q[2], q[3], q[4], q[5], q[6], p[0], p[1], p[2], xs, ys);
    case 12: return IntersectArcArc(p[0], p[1], p[2], p[3], p[4], q[0], q[1], q[2], q[3], q[4], &xs[0], &ys[0], &xs[1], &ys[1]);
    case 13: return IntersectArcEllipse(q[0], q[1], q[2], q[3], q[4], p[0], p[1], p[2], p[3], p[4], xs, ys);
    case 14: return IntersectArcEllipticArc(q[0], q[1], q[2], q[3], q[4], q[5], q[6], p[0], p[1], p[2], p[3], p[4], xs, ys);
    case 18: return IntersectEllipseEllipse(p[0], p[1], p[2], p[3], p[4], q[0], q[1], q[2], q[3], q[4], xs, ys);
    case 19: return IntersectEllipseEllipticArc(p[0], p[1], p[2], p[3], p[4], q[0], q[1], q[2], q[3], q[4], q[5], q[6], xs, ys);
    case 24: return IntersectEllipticArcEllipticArc(p[0], p[1], p[2], p[3], p[4], p[5], p[6], q[0], q[1], q[2], q[3], q[4], q[5], q[6], xs, ys);
    default: return 0;
  }
}

}  // namespace

int PickView::IntersectPicked2D(double x, double y, double* ox, double* oy, double* oz) {
  struct Candidate {
    std::vector<PrimitiveRecord> storage;
    const PrimitiveRecord* rec = nullptr;
    int count = 0;
  };
  std::vector<Candidate> cands;
  for (int i = 0; i < kPickSlots; ++i) {
    if (cache_[i].index < 0) break;
    if (cache_[i].distance > t_.m_PickTolerance) {
      for (int k = i; k < kPickSlots; ++k) cache_[k] = PickEntry{};
      break;
    }
    Candidate c;
    int offset = 0;
    if (ResolveCandidate(i, &c.storage, &c.rec, &c.count, &offset) &&
        MemberAt(&c.rec, &c.count, offset))
      cands.push_back(std::move(c));
  }
  if (cands.size() < 2) return 0;
  double best = 2 * t_.m_PickTolerance;
  bool found = false;
  for (std::size_t i = 0; i < cands.size(); ++i) {
    Curve a;
    if (!CurveOf(cands[i].rec, cands[i].count, &a)) continue;
    for (std::size_t j = i + 1; j < cands.size(); ++j) {
      Curve b;
      if (!CurveOf(cands[j].rec, cands[j].count, &b)) continue;
      double xs[4], ys[4];
      const int n = std::clamp(IntersectCurves(a, b, xs, ys), 0, 4);
      for (int k = 0; k < n; ++k) {
        const double d = std::hypot(xs[k] - x, ys[k] - y);
        if (d < best) {
          best = d;
          *ox = xs[k], *oy = ys[k], *oz = 0;
          found = true;
        }
      }
    }
  }
  return found ? 1 : 0;
}

int PickView::IntersectPicked3D(double x, double y, double* ox, double* oy, double* oz) {
  struct Segment {
    double a[3], b[3];
  };
  std::vector<Segment> segs;
  int candidates = 0;
  for (int i = 0; i < kPickSlots; ++i) {
    if (cache_[i].index < 0 || cache_[i].distance > t_.m_PickTolerance) break;
    ++candidates;
    std::vector<PrimitiveRecord> storage;
    const PrimitiveRecord* rec;
    int count, offset = 0;
    if (!ResolveCandidate(i, &storage, &rec, &count, &offset) || !MemberAt(&rec, &count, offset))
      continue;
    Segment s;
    if (Nearest3DSegment(rec, count, x, y, s.a, s.b)) segs.push_back(s);
  }
  if (candidates < 2 || segs.size() < 2) return 0;
  double best = 2 * t_.m_PickTolerance;
  bool found = false;
  for (std::size_t i = 0; i < segs.size(); ++i)
    for (std::size_t j = i + 1; j < segs.size(); ++j) {
      const Segment& p = segs[i];
      const Segment& q = segs[j];
      double px, py, pz, d2;
      if (IntersectLine3DLine3D(p.a[0], p.a[1], p.a[2], p.b[0], p.b[1], p.b[2], q.a[0], q.a[1],
                                q.a[2], q.b[0], q.b[1], q.b[2], &px, &py, &pz) != 1)
        continue;
      if (!ProjectedDistance2(px, py, pz, x, y, &d2)) continue;
      const double d = std::sqrt(d2);
      if (d < best) {
        best = d;
        *ox = px, *oy = py, *oz = pz;
        found = true;
      }
    }
  return found ? 1 : 0;
}

}  // namespace view::pick
