/*
 * Measures primitives straight from their records: lengths, areas, surface and edge lengths of
 * extruded figures, and tests whether points or angles lie inside. The GetRecord functions set the
 * result to 0 first, then return 0 on success, 1 for a kind or state they can't measure and -1 for
 * a missing record. Compound kinds are walked member by member, often by calling the same function
 * on each member. `available` bounds what may be read and is passed down as each member's own
 * count. Nothing here changes a record or keeps state between calls.
 */
#include "document/record_measures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/angles.h"
#include "geometry/bounds.h"
#include "geometry/elliptic_arc_length.h"
#include "geometry/intersections.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using namespace geometry;

constexpr double kPi = 3.14159265358979323846;
// A crossing this close to an edge's end point belongs to the next edge.
constexpr double kSameEnd = 2.220446e-14;

// The smaller of what the caller has and what the record claims, where a claim below 1 counts as
// 1. This keeps walks from running into the next primitive or past the caller's array.
int Readable(const PrimitiveRecord* record, int available) {
  return std::min<int>(available, std::max<int>(record->nrec(), 1));
}

// The extrusion height without its sign; anything smaller than kMinHeight counts as flat, so
// callers can simply test for more than 0.
double Height(const PrimitiveRecord* record) {
  const double t = record->Get<double>(56);
  return std::fabs(t) >= kMinHeight ? std::fabs(t) : 0.0;
}

bool IsClosed(const PrimitiveRecord* record) {
  return Get(record, fields::polyline::polyflag) & fields::polyline::kClosed;
}

double ArcLength(const PrimitiveRecord* arc) {
  namespace c = fields::circle;
  double s = Get(arc, c::sdeg), e = Get(arc, c::edeg);
  // An arc through 0 degrees is unrolled: 350 to 20 becomes 350 to 380, so with radius 10 the
  // length is 10 * 30 * pi / 180, about 5.24.
  if (s > e) e += 360;
  return Get(arc, c::r) * (e - s) * kPi / 180;
}

double LineLength(const PrimitiveRecord* line) {
  namespace l = fields::line;
  return std::hypot(Get(line, l::x2) - Get(line, l::x1), Get(line, l::y2) - Get(line, l::y1));
}

double Line3DLength(const PrimitiveRecord* line) {
  namespace l = fields::line3d;
  const double dx = Get(line, l::x2) - Get(line, l::x1), dy = Get(line, l::y2) - Get(line, l::y1),
               dz = Get(line, l::z2) - Get(line, l::z1);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Half the length of the Newell normal of a 3D polyline.
double LoopArea(const PrimitiveRecord* loop, int available) {
  double nx, ny, nz;
  // A loop for which no normal can be formed has area 0. The result is never negative, so it
  // doesn't tell which way the loop runs.
  if (!CalcPolylineNormal(loop, available, &nx, &ny, &nz)) return 0;
  return std::sqrt(nx * nx + ny * ny + nz * nz) / 2;
}

// The box of a polyline's line and arc segments (x and y only).
void SegmentBox(const PrimitiveRecord* record, int available, double box[6]) {
  // The box starts empty and grows with each segment. Callers use box[1] as the lowest y, box[3]
  // as the largest x and box[4] as the largest y.
  InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
  for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
    const PrimitiveRecord* r = record + m.index;
    if (r->type() == OBJ_LINE) {
      CalcLineRecordBounds(r, box[0], box[1], box[2], box[3], box[4], box[5]);
    } else if (r->type() == OBJ_ARC && m.count >= 2) {
      CalcArcRecordBounds(r, m.count, box[0], box[1], box[2], box[3], box[4], box[5]);
    }
  }
}

// Signed area of a closed polyline of line and arc segments.
double PolylineSignedArea(const PrimitiveRecord* record, int available) {
  // Adds up the trapezoids between each segment and a base line, counter-clockwise positive. In a
  // unit square run that way the bottom edge gives 0, the upright edges 0 and the top edge, which
  // runs left, +1. Arcs add or take away the piece between chord and arc.
  double box[6];
  SegmentBox(record, available, box);
  // Measuring heights from the lowest y keeps the terms small for a figure far from the origin;
  // the base cancels out over a closed outline.
  const double base = box[1];
  double area = 0;
  for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
    const PrimitiveRecord* r = record + m.index;
    if (r->type() == OBJ_LINE) {
      namespace l = fields::line;
      const double x1 = Get(r, l::x1), y1 = Get(r, l::y1), x2 = Get(r, l::x2), y2 = Get(r, l::y2);
      // An edge running right is subtracted and one running left is added, because x2 - x1 carries
      // the sign.
      area -= (y1 - base + y2 - base) * (x2 - x1) / 2;
      continue;
    }
    if (r->type() != OBJ_ARC || m.count < 2) continue;
    namespace c = fields::circle;
    const double cx = Get(r, c::x), cy = Get(r, c::y), radius = Get(r, c::r);
    double s = Get(r, c::sdeg), e = Get(r, c::edeg);
    NormalizeAngleDeg(&s);
    NormalizeAngleDeg(&e);
    // Equal angles become a full turn here, so the arc isn't lost as an empty one.
    if (e <= s) e += 360;
    // Cut where the arc passes strictly through 0 and 180 degrees, so that
    // each piece runs within one half of the circle.
    std::vector<double> cuts = {s};
    // The end can lie up to 360 beyond the start, hence 540. An arc from 300 to 560 is cut at 360
    // and 540 into three pieces.
    for (double at : {180.0, 360.0, 540.0})
      if (at > s && at < e) cuts.push_back(at);
    cuts.push_back(e);
    // The angles are stored counter-clockwise even when the polyline runs through the arc the
    // other way; this flag tells the direction.
    const bool reversed = r->flag() & kFlagReversed;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
      const double ps = cuts[k], pe = cuts[k + 1];
      double p1x = cx + radius * std::cos(ps * kDegToRad), p1y = cy + radius * std::sin(ps * kDegToRad);
      double p2x = cx + radius * std::cos(pe * kDegToRad), p2y = cy + radius * std::sin(pe * kDegToRad);
      // The piece between chord and arc is the same whichever way the
      // segment runs, so its triangle is taken counter-clockwise, before a
      // clockwise segment's ends are exchanged: taken after, a clockwise
      // piece shorter than a half circle added its triangle instead of
      // taking it away.
      const double segment = radius * radius * std::fabs(pe - ps) * kPi / 360 -
                             ((p1x - cx) * (p2y - cy) - (p1y - cy) * (p2x - cx)) / 2;
      if (reversed) std::swap(p1x, p2x), std::swap(p1y, p2y);
      const double trapezoid = std::fabs(p2x - p1x) * (p1y - base + p2y - base) / 2;
      const double mid = (ps + pe) / 2;
      const double mx = cx + radius * std::cos(mid * kDegToRad);
      const double my = cy + radius * std::sin(mid * kDegToRad);
      // Height of the chord below or above the arc's middle point. A chord with almost no width
      // would divide by zero, so its end's y is taken instead.
      const double chord_y = std::fabs(p2x - p1x) < kSameEnd
                                 ? p1y
                                 : p1y + (mx - p1x) * (p2y - p1y) / (p2x - p1x);
      // An arc above its chord encloses more down to the base line than the trapezoid does, an arc
      // below it less.
      const double x = my > chord_y ? trapezoid + segment : trapezoid - segment;
      // Same sign rule as for lines; the width was taken without sign above, so the direction is
      // applied here.
      if (p2x - p1x >= 0) area -= x;
      else area += x;
    }
  }
  return area;
}

}  // namespace

// A distance equal to the tolerance counts as within.
int IsWithinDistance(double x1, double y1, double x2, double y2, double tolerance) {
  return std::hypot(x2 - x1, y2 - y1) <= tolerance ? 1 : 0;
}

// Sends one ray to the right and one upward and counts the edges they meet. Both counts must be
// odd. The points must repeat the first at the end, as no closing edge is added.
int IsPointInPolygon(double x, double y, const double* xs, const double* ys, int n) {
  if (n < 2 || xs == nullptr || ys == nullptr) return 0;
  double max_x = 0, max_y = 0;
  for (int i = 0; i < n; ++i) {
    max_x = std::max(max_x, xs[i]);
    max_y = std::max(max_y, ys[i]);
  }
  // The rays must end outside the polygon. For the point (5,5) in a square from 0 to 10 this gives
  // 10 + 5 + 1000 = 1015; with only negative coordinates the maximum stays 0, which is still
  // beyond the polygon.
  const double far_x = std::fabs(max_x) + std::fabs(x) + 1000;
  const double far_y = std::fabs(max_y) + std::fabs(y) + 1000;
  int count_x = 0, count_y = 0;
  for (int i = 1; i < n; ++i) {
    double cx, cy;
    // A ray through a corner would meet both edges that share it. A hit at an edge's end point is
    // ignored, so the corner counts once, for the edge that starts there. The crossing point is
    // looked at only when there is one.
    if (IntersectLineLine(x, y, far_x, y, xs[i - 1], ys[i - 1], xs[i], ys[i], &cx, &cy) == 1 &&
        (std::fabs(cx - xs[i]) >= kSameEnd || std::fabs(cy - ys[i]) >= kSameEnd))
      ++count_x;
    if (IntersectLineLine(x, y, x, far_y, xs[i - 1], ys[i - 1], xs[i], ys[i], &cx, &cy) == 1 &&
        (std::fabs(cx - xs[i]) >= kSameEnd || std::fabs(cy - ys[i]) >= kSameEnd))
      ++count_y;
  }
  return (count_x % 2 == 1 && count_y % 2 == 1) ? 1 : 0;
}

// The same two-ray test on a polyline's own segments, so arcs are followed exactly and not
// replaced by chords. Open polylines and other kinds contain no point.
int IsPointInPolylineRecord(double x, double y, const PrimitiveRecord* record, int available) {
  if (record == nullptr || available < 1 || record->type() != OBJ_POLYLINE || !IsClosed(record))
    return 0;
  available = Readable(record, available);
  double box[6];
  SegmentBox(record, available, box);
  // The box covers arcs that bulge beyond their end points, so the rays end clear of those too.
  const double far_x = std::fabs(std::max(box[3], 0.0)) + std::fabs(x) + 1000;
  const double far_y = std::fabs(std::max(box[4], 0.0)) + std::fabs(y) + 1000;
  int count_x = 0, count_y = 0;
  for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
    const PrimitiveRecord* r = record + m.index;
    double xa, ya, xb, yb;
    if (r->type() == OBJ_LINE) {
      namespace l = fields::line;
      const double x1 = Get(r, l::x1), y1 = Get(r, l::y1), x2 = Get(r, l::x2), y2 = Get(r, l::y2);
      count_x += IntersectLineLine(x, y, far_x, y, x1, y1, x2, y2, &xa, &ya) == 1;
      count_y += IntersectLineLine(x, y, x, far_y, x1, y1, x2, y2, &xa, &ya) == 1;
    } else if (r->type() == OBJ_ARC && m.count >= 2) {
      namespace c = fields::circle;
      double s = Get(r, c::sdeg), e = Get(r, c::edeg);
      NormalizeAngleDeg(&s);
      NormalizeAngleDeg(&e);
      const double cx = Get(r, c::x), cy = Get(r, c::y), radius = Get(r, c::r);
      // A ray can meet an arc twice, so the number of hits is added, not just one; a negative
      // return is held at 0 so that it can't upset the count.
      count_x += std::max<int>(0, IntersectSegmentArc(cx, cy, radius, s, e, x, y, far_x, y, &xa,
                                                      &ya, &xb, &yb));
      count_y += std::max<int>(0, IntersectSegmentArc(cx, cy, radius, s, e, x, y, x, far_y, &xa,
                                                      &ya, &xb, &yb));
    }
  }
  return (count_x % 2 == 1 && count_y % 2 == 1) ? 1 : 0;
}

int GetRecordLength(const PrimitiveRecord* record, int available, double* out) {
  *out = 0;
  // The result has been set to 0 by now, so `out` must be valid even when the record is missing.
  if (record == nullptr || available < 1) return -1;
  available = Readable(record, available);
  const std::uint8_t type = record->type();
  const bool two = available >= 2;
  switch (type) {
    case OBJ_LINE:
      *out = LineLength(record);
      return 0;
    case OBJ_CIRCLE:
      // The curve data need the second record; without it the kind is known but can't be measured.
      if (!two) return 1;
      *out = 2 * kPi * Get(record, fields::circle::r);
      return 0;
    case OBJ_ARC:
      if (!two) return 1;
      *out = ArcLength(record);
      return 0;
    case OBJ_ELLIPSE: {
      // A series for the ellipse's circumference: 2 * b / (1 + c) equals a + b, so this is pi * (a
      // + b) times a correction in c. Radii 5 and 3 give c = 0.25 and about 25.53.
      const double a = Get(record, fields::ellipse::yr), b = Get(record, fields::ellipse::xr);
      if (a + b == 0) return 0;
      const double c = (b - a) / (b + a);
      *out = 2 * kPi * b / (1 + c) * (1 + c * c / 4 + c * c * c * c / 64);
      return 0;
    }
    case OBJ_EARC:
      if (!two) return 1;
      *out = CalcEllipticArcLength(record, 128, 3);
      return 0;
    case OBJ_POLYLINE:
      // Only line and arc members have a share in the length; other members are passed over.
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        const PrimitiveRecord* r = record + m.index;
        if (r->type() == OBJ_LINE) *out += LineLength(r);
        else if (r->type() == OBJ_ARC && m.count >= 2) *out += ArcLength(r);
      }
      return 0;
    case OBJ_3DLINE:
      *out = Line3DLength(record);
      return 0;
    case OBJ_3DPOLY:
      for (PrimitiveSpan m : WalkMembers(record, 0, available))
        if (record[m.index].type() == OBJ_3DLINE) *out += Line3DLength(record + m.index);
      return 0;
    case OBJ_3DHOLE:
      // The outer loop and every hole are added, so this is the total length of all boundaries.
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        double part;
        if (record[m.index].type() == OBJ_3DPOLY &&
            GetRecordLength(record + m.index, m.count, &part) == 0)
          *out += part;
      }
      return 0;
    case OBJ_PACKAGE:
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        double part;
        // A member that can't be measured is left out, and the package still succeeds.
        if (GetRecordLength(record + m.index, m.count, &part) == 0) *out += part;
      }
      return 0;
    case OBJ_POINT:
    case OBJ_TEXT:
    case OBJ_BLOCK:
    case OBJ_NUMTEXT:
    case OBJ_RECTITEM:
      // These kinds have no length but are known, so the answer is a valid 0, unlike the 1 below.
      return 0;
    default:
      return 1;
  }
}

// Only a closed polyline's sign tells its direction, positive for counter-clockwise. An open
// outline encloses nothing and gives 1.
int GetRecordSignedArea(const PrimitiveRecord* record, int available, double* out) {
  *out = 0;
  if (record == nullptr || available < 1) return -1;
  available = Readable(record, available);
  switch (record->type()) {
    case OBJ_CIRCLE: {
      if (available < 2) return 1;
      const double r = Get(record, fields::circle::r);
      *out = kPi * r * r;
      return 0;
    }
    case OBJ_ARC: {
      if (available < 2) return 1;
      double s = Get(record, fields::circle::sdeg), e = Get(record, fields::circle::edeg);
      NormalizeAngleDeg(&s);
      NormalizeAngleDeg(&e);
      const double r = Get(record, fields::circle::r);
      *out = r * r * ((e >= s ? e : e + 360) - s) / 360 * kPi;
      return 0;
    }
    case OBJ_ELLIPSE:
      *out = kPi * Get(record, fields::ellipse::xr) * Get(record, fields::ellipse::yr);
      return 0;
    case OBJ_POLYLINE:
      if (!IsClosed(record)) return 1;
      *out = PolylineSignedArea(record, available);
      return 0;
    case OBJ_3DPOLY:
      if (!IsClosed(record)) return 1;
      *out = LoopArea(record, available);
      return 0;
    case OBJ_3DHOLE: {
      bool outer = true;
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        if (record[m.index].type() != OBJ_3DPOLY) continue;
        // The first loop is the outline and later ones are holes, whichever way they run: an
        // outline of 100 with a hole of 4 gives 96.
        const double part = std::fabs(LoopArea(record + m.index, m.count));
        *out += outer ? part : -part;
        outer = false;
      }
      return 0;
    }
    case OBJ_RECTITEM:
      *out = Get(record, fields::rectitem::x2) * Get(record, fields::rectitem::y2);
      return 0;
    case OBJ_PACKAGE:
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        double part;
        // Members are added by size, so a clockwise outline doesn't cancel a counter-clockwise
        // one.
        if (GetRecordSignedArea(record + m.index, m.count, &part) == 0) *out += std::fabs(part);
      }
      return 0;
    case OBJ_POINT:
    case OBJ_LINE:
    case OBJ_TEXT:
    case OBJ_BLOCK:
    case OBJ_3DLINE:
    case OBJ_NUMTEXT:
      return 0;
    default:
      return 1;
  }
}

int GetRecordArea(const PrimitiveRecord* record, int available, double* out) {
  const int result = GetRecordSignedArea(record, available, out);
  *out = std::fabs(*out);
  return result;
}

// Surface of the figure extruded by its height: walls are length times height, and closed figures
// add a top and a bottom. Package members are measured one by one.
int GetRecordSurfaceArea(const PrimitiveRecord* record, int available, double* out) {
  *out = 0;
  if (record == nullptr || available < 1) return -1;
  available = Readable(record, available);
  double length = 0, area = 0;
  switch (record->type()) {
    case OBJ_LINE:
    case OBJ_ARC:
    case OBJ_EARC: {
      // An open curve has only its wall, counted on one side; without a height the surface is 0.
      const int result = GetRecordLength(record, available, &length);
      *out = length * Height(record);
      return result;
    }
    case OBJ_CIRCLE:
    case OBJ_ELLIPSE: {
      const int result = GetRecordSignedArea(record, available, &area);
      GetRecordLength(record, available, &length);
      *out = 2 * area + length * Height(record);
      return result;
    }
    case OBJ_POLYLINE:
      // The faces are counted only for a closed polyline; an open one has just the wall. The size
      // is taken because a clockwise outline has a negative area.
      if (IsClosed(record)) *out = 2 * std::fabs(PolylineSignedArea(record, available));
      GetRecordLength(record, available, &length);
      *out += length * Height(record);
      return 0;
    case OBJ_3DPOLY:
    case OBJ_3DHOLE:
    case OBJ_RECTITEM:
      // These kinds are flat, so their plain area counts once and no height is added.
      return GetRecordArea(record, available, out);
    case OBJ_PACKAGE:
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        double part;
        if (GetRecordSurfaceArea(record + m.index, m.count, &part) == 0) *out += std::fabs(part);
      }
      return 0;
    case OBJ_POINT:
    case OBJ_TEXT:
    case OBJ_BLOCK:
    case OBJ_3DLINE:
    case OBJ_NUMTEXT:
      return 0;
    default:
      return 1;
  }
}

// Length of all edges of the extruded figure. Without a height this is the plain length.
int GetRecordEdgeLength(const PrimitiveRecord* record, int available, double* out) {
  *out = 0;
  if (record == nullptr || available < 1) return -1;
  available = Readable(record, available);
  const double t = Height(record);
  switch (record->type()) {
    case OBJ_POINT:
      *out = t;
      // A raised point is a single upright edge as long as its height; a flat one has no edge to
      // measure.
      return t > 0 ? 0 : 1;
    case OBJ_LINE:
    case OBJ_ARC: {
      double length;
      const int result = GetRecordLength(record, available, &length);
      *out = t > 0 ? 2 * (length + t) : length;
      return result;
    }
    case OBJ_CIRCLE: {
      double length;
      const int result = GetRecordLength(record, available, &length);
      *out = t > 0 ? 2 * length : length;
      return result;
    }
    case OBJ_POLYLINE:
    case OBJ_PACKAGE:
      // With one record there are no members to walk, and the result stays 0. Otherwise each
      // member is measured with the height in its own record.
      if (record->nrec() <= 1) return 0;
      for (PrimitiveSpan m : WalkMembers(record, 0, available)) {
        double part;
        if (GetRecordEdgeLength(record + m.index, m.count, &part) == 0) *out += part;
      }
      return 0;
    default:
      return GetRecordLength(record, available, out);
  }
}

// Both ends are excluded, and all three angles are first brought into one turn so that they can be
// compared.
int IsAngleStrictlyOnArc(double start, double end, double angle) {
  NormalizeAngleDeg(&start);
  NormalizeAngleDeg(&end);
  NormalizeAngleDeg(&angle);
  if (start < end) return start < angle && angle < end ? 1 : 0;
  // The arc passes through 0 degrees: on 350 to 20 the angle 5 passes because it is below the end,
  // while 100 meets neither test. With equal ends every angle but that one lies on the arc.
  return angle > start || angle < end ? 1 : 0;
}

int IsAngleStrictlyInsideArc(double start, double end, double angle) {
  return IsAngleStrictlyOnArc(start, end, angle);
}

}  // namespace document
