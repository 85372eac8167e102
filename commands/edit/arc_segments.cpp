/*
 * Replaces a circular or elliptic figure by straight chords in three steps that must be given the
 * same division. SegmentCount works out the number of chords and the angle step, SegmentVertices
 * turns these into points, and AppendSegments writes a line record for each pair of differing
 * neighbours. Ellipses divided by length have no fixed step, so EllipseWalk runs twice, once to
 * count and once to place. For polyline output MakePolylineHead builds the record that goes before
 * the segments.
 */
#include "commands/edit/arc_segments.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"

namespace commands::edit {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;
namespace line = geometry::fields::line;

constexpr double kDegree = 0.017453292519943295;

bool IsCircular(int type) { return type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC; }
bool IsElliptic(int type) { return type == geometry::OBJ_ELLIPSE || type == geometry::OBJ_EARC; }

// A direction in 0 up to 360 (360 read as 0).
double Direction(double dx, double dy) {
  const double a = geometry::CalcAngleDeg(dx, dy);
  return a >= 360.0 ? 0.0 : a;
}

struct Ellipse {
  double cx, cy, a, b, rotation;
  double start, end;  // parametric, end 360 for a whole ellipse
};

Ellipse EllipseOf(const PrimitiveRecord* r) {
  Ellipse e{Get(r, ellipse::x), Get(r, ellipse::y), Get(r, ellipse::xr), Get(r, ellipse::yr),
            Get(r, ellipse::rotate), 0.0, 360.0};
  if (r->type() == geometry::OBJ_EARC) {
    e.start = Get(r, ellipse::sdeg);
    e.end = Get(r, ellipse::edeg);
  }
  return e;
}

Point2d PointAt(const Ellipse& e, double t) {
  Point2d p;
  geometry::CalcPointOnEllipse(e.cx, e.cy, e.a, e.b, e.rotation, t, &p.x, &p.y);
  return p;
}

// The polar angle (from the drawing's x axis) of the point at parametric t.
double PolarOf(const Ellipse& e, double t) {
  // Mode 1 converts from parametric to polar within the ellipse's own axes, so the rotation is
  // added afterwards; EllipsePointAtPolar goes the other way with mode 0.
  double polar = geometry::ConvertEllipseAngle(e.a, e.b, t, 1, 0) + e.rotation;
  return geometry::NormalizeAngleDeg(&polar);
}

// The polar span of a circle, arc, ellipse or elliptic arc; its radius for
// circles and arcs.
double SpanOf(const PrimitiveRecord* r) {
  switch (r->type()) {
    case geometry::OBJ_ARC: {
      const double s = Get(r, circle::sdeg);
      double e = Get(r, circle::edeg);
      // An arc through 0 has its end raised by a turn: from 350 to 10 the span is 370 - 350 = 20.
      if (e < s) e += 360.0;
      return e - s;
    }
    case geometry::OBJ_EARC: {
      const Ellipse el = EllipseOf(r);
      // Ellipses are divided by polar angle, so the parametric ends are converted first: with a =
      // 20 and b = 10 the range 0 to 45 spans about 26.6 degrees. The rotation would cancel out
      // and is left off.
      const double s = geometry::ConvertEllipseAngle(el.a, el.b, el.start, 1, 0);
      double e = geometry::ConvertEllipseAngle(el.a, el.b, el.end, 1, 0);
      if (e < s) e += 360.0;
      return e - s;
    }
    default:
      return 360.0;
  }
}

// A ceiling as a count, or one above the cap when it is larger (or not a
// number), so that the caller refuses it.
int CappedCeiling(double value) {
  // The negated test also catches NaN, and it comes before the cast because a double too large for
  // int has no defined conversion. A value of 3.33 gives 4, and 0 still gives 1.
  if (!(value <= kMaxSegments)) return kMaxSegments + 1;
  return std::max(1, static_cast<int>(std::ceil(value)));
}

// The vertices of chords of length `length` walked along the ellipse from
// its start: each next vertex is where the circle of that radius about the
// current one meets the curve ahead (the smallest counter-clockwise turn
// from the tangent). The walk ends when no such point is left or when the
// next step would pass the end; each step's polar advance is taken off the
// remaining span, so that a whole ellipse ends after one round. At most
// `limit` vertices.
std::vector<Point2d> EllipseWalk(const Ellipse& e, double length, double span, int limit) {
  std::vector<Point2d> walked;
  Point2d current = PointAt(e, e.start);
  double angle = Direction(current.x - e.cx, current.y - e.cy);
  double remaining = span;
  double xs[4], ys[4];
  while (static_cast<int>(walked.size()) < limit) {
    const int n = geometry::IntersectCircleEllipticArc(e.cx, e.cy, e.a, e.b, e.rotation, e.start,
                                                       e.end, current.x, current.y, length, xs,
                                                       ys);
    if (n <= 0) break;
    const double tangent =
        CalcEllipseTangentAngle(e.cx, e.cy, e.a, e.b, e.rotation, current.x, current.y);
    int best = -1;
    double best_turn = 0;
    // The curve lies to the left of its tangent, so a point just ahead has a small turn and one
    // just behind a turn near 180. Taking the smallest keeps the walk from stepping back.
    for (int i = 0; i < n; ++i) {
      double turn = Direction(xs[i] - current.x, ys[i] - current.y) - tangent;
      if (turn < 0) turn += 360.0;
      if (best < 0 || turn < best_turn) {
        best = i;
        best_turn = turn;
      }
    }
    const double next_angle = Direction(xs[best] - e.cx, ys[best] - e.cy);
    double advance = next_angle - angle;
    // Passing 0, as from 350 to 5, gives -345 and so an advance of 15.
    if (advance < 0) advance += 360.0;
    // A step without progress would repeat on the spot, and one larger than the remaining span
    // would pass the end. The caller closes the rest with a last chord to the end point.
    if (!(advance > 0) || remaining - advance < 0) break;
    remaining -= advance;
    current = {xs[best], ys[best]};
    angle = next_angle;
    walked.push_back(current);
  }
  return walked;
}

double LengthOrZero(const SegmentDivision& d) { return std::isfinite(d.length) ? d.length : 0; }

}  // namespace

int SegmentCount(const PrimitiveRecord* figure, const SegmentDivision& division, double* step) {
  const int type = figure->type();
  // The step is not written here, so it has no meaning after a count of 0.
  if (!IsCircular(type) && !IsElliptic(type)) return 0;
  const double span = SpanOf(figure);
  *step = span;
  switch (division.type) {
    case 0: {
      if (!(division.angle > 0)) return kMaxSegments + 1;
      const int count = CappedCeiling(span / division.angle);
      // The step stays the full angle, not span / count, and the last piece takes what is left: a
      // span of 100 at 30 gives 30, 30, 30 and 10.
      if (count > 1) *step = division.angle;
      return count;
    }
    case 2:
      if (division.sides < 1 || division.sides > kMaxSegments) return kMaxSegments + 1;
      *step = span / division.sides;
      return division.sides;
    case 1: {
      const double length = LengthOrZero(division);
      if (!(length > 0)) return kMaxSegments + 1;
      if (IsCircular(type)) {
        // The angle at the centre of a chord of length L.
        const double r = Get(figure, circle::r);
        // From the diameter upwards no second chord fits, and beyond it asin has no value.
        if (!(length < 2 * r)) return 1;
        // With r = 10 and length 10, theta is 2 * asin(0.5) = 60 degrees; a 90 degree arc then
        // gets ceil(1.5) = 2 chords, the second spanning 30.
        const double theta = 2 * std::asin(length / (2 * r)) / kDegree;
        if (!(theta > 0)) return kMaxSegments + 1;
        if (theta > span) return 1;
        *step = theta;
        return CappedCeiling(span / theta);
      }
      const Ellipse e = EllipseOf(figure);
      // Chords are shorter than the curve: a curve longer than the cap's
      // chords asks for too many without walking it.
      const double h = (e.a - e.b) * (e.a - e.b) / ((e.a + e.b) * (e.a + e.b));
      const double perimeter =
          M_PI * (e.a + e.b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h))) * span / 360.0;
      if (!(perimeter / length <= kMaxSegments)) return kMaxSegments + 1;
      const std::vector<Point2d> walked = EllipseWalk(e, length, span, kMaxSegments);
      if (static_cast<int>(walked.size()) >= kMaxSegments) return kMaxSegments + 1;
      // The walk leaves out the start and the end, so 7 walked vertices mean 8 chords.
      // SegmentVertices relies on this when it walks again with a limit of count - 1.
      return static_cast<int>(walked.size()) + 1;
    }
    default:
      return 1;
  }
}

double CalcEllipseTangentAngle(double cx, double cy, double a, double b, double rotation,
                               double px, double py) {
  // The normal of an ellipse halves the angle between the lines to the two foci, so a point m on
  // that bisector is found and the direction from m to P is turned by 90.
  const double f = std::sqrt(std::fabs(a * a - b * b));
  double f1x = 0, f1y = 0, f2x = 0, f2y = 0;
  // The foci lie on the longer axis, which is the local y axis when a < b.
  if (a < b) {
    f1y = f;
    f2y = -f;
  } else {
    f1x = f;
    f2x = -f;
  }
  const double c = std::cos(rotation * kDegree), s = std::sin(rotation * kDegree);
  const Point2d F1{cx + f1x * c - f1y * s, cy + f1x * s + f1y * c};
  const Point2d F2{cx + f2x * c - f2y * s, cy + f2x * s + f2y * c};
  const double d1 = std::hypot(px - F1.x, py - F1.y), d2 = std::hypot(px - F2.x, py - F2.y);
  // At equal distances, as on a circle, the normal runs through the centre, which then serves as
  // m.
  Point2d m{cx, cy};
  if (d1 != d2) {
    const Point2d nearer = d1 < d2 ? F1 : F2, farther = d1 < d2 ? F2 : F1;
    const double near = std::min(d1, d2), far = std::max(d1, d2);
    // The point of the segment to the farther focus at the nearer distance.
    const Point2d q{px + (farther.x - px) * near / far, py + (farther.y - py) * near / far};
    // q and the nearer focus are equally far from P, so their middle lies on the bisector.
    m = {(q.x + nearer.x) / 2, (q.y + nearer.y) / 2};
  }
  double angle = geometry::CalcAngleDeg(px - m.x, py - m.y) + 90.0;
  geometry::NormalizeAngleDeg(&angle);
  return angle >= 360.0 ? 0.0 : angle;
}

void GetArcEndPoints(const PrimitiveRecord* figure, Point2d* start, Point2d* end) {
  const double cx = Get(figure, circle::x), cy = Get(figure, circle::y),
               r = Get(figure, circle::r);
  if (figure->type() == geometry::OBJ_CIRCLE) {
    *start = *end = {cx + r, cy};
    return;
  }
  // The record is read through the circle fields, so it must be a circle or an arc.
  double s = Get(figure, circle::sdeg), e = Get(figure, circle::edeg);
  geometry::NormalizeAngleDeg(&s);
  geometry::NormalizeAngleDeg(&e);
  geometry::CalcPointOnCircle(cx, cy, r, s, &start->x, &start->y);
  geometry::CalcPointOnCircle(cx, cy, r, e, &end->x, &end->y);
}

std::vector<Point2d> SegmentVertices(const SegmentSource& source, int count, double step,
                                     const SegmentDivision& division, Point2d* last_vertex) {
  std::vector<Point2d> v;
  const PrimitiveRecord* head = source.primitive;
  const PrimitiveRecord* figure = head + source.member_offset;
  if (count < 1) return v;
  if (IsCircular(figure->type())) {
    const double cx = Get(figure, circle::x), cy = Get(figure, circle::y),
                 r = Get(figure, circle::r);
    Point2d start, end;
    GetArcEndPoints(figure, &start, &end);
    double angle = figure->type() == geometry::OBJ_ARC ? Get(figure, circle::sdeg) : 0.0;
    if (head->type() == geometry::OBJ_POLYLINE && source.member_offset > 0) {
      // A reversed member runs from its end angle back to its start. The ends, the first angle and
      // the sign of the step must change together, or the chords would not lead to the end point.
      if (figure->flag() & geometry::kFlagReversed) {
        angle = Get(figure, circle::edeg);
        std::swap(start, end);
        step = -step;
      }
      // Taking the neighbour's own end point keeps the polyline joined without rounding gaps. An
      // arc member is followed by a CMARK record, so the next figure is two records on. For
      // last_vertex to fit, the members must be passed in their order.
      const int offset = source.member_offset;
      const PrimitiveRecord& before = head[offset - 1];
      if (offset > 1 && before.type() == geometry::OBJ_LINE)
        start = {Get(&before, line::x2), Get(&before, line::y2)};
      else if (offset > 2 && before.type() == geometry::CMARK &&
               head[offset - 2].type() == geometry::OBJ_ARC && !source.element_mode &&
               last_vertex)
        start = *last_vertex;
      // The record count is tested first, because a last member has nothing behind it to read.
      if (offset + 2 < geometry::RecordStep(*head) && head[offset + 2].type() == geometry::OBJ_LINE)
        end = {Get(head + offset + 2, line::x1), Get(head + offset + 2, line::y1)};
    }
    v.push_back(start);
    for (int k = 1; k <= count; ++k) {
      angle += step;
      v.push_back({cx + r * std::cos(angle * kDegree), cy + r * std::sin(angle * kDegree)});
    }
    // The last computed point gives way to the true end: with a span of 100 at 30 it stood at 120.
    // Summed rounding goes with it.
    v.back() = end;
  } else if (IsElliptic(figure->type())) {
    const Ellipse e = EllipseOf(figure);
    const Point2d start = PointAt(e, e.start), end = PointAt(e, e.end);
    v.push_back(start);
    if (division.type == 1) {
      const std::vector<Point2d> walked = EllipseWalk(e, LengthOrZero(division), SpanOf(figure),
                                                      count - 1);
      v.insert(v.end(), walked.begin(), walked.end());
      v.push_back(end);
    } else {
      // The stored start is parametric but the step is polar, so the two can be added only after
      // this conversion.
      double angle = PolarOf(e, e.start);
      for (int k = 1; k <= count; ++k) {
        angle += step;
        v.push_back(EllipsePointAtPolar(e.cx, e.cy, e.a, e.b, e.rotation, angle));
      }
      v.back() = end;
    }
  }
  if (last_vertex && !v.empty()) *last_vertex = v.back();
  return v;
}

Point2d EllipsePointAtPolar(double cx, double cy, double a, double b, double rotation,
                            double polar) {
  // CalcPointOnEllipse wants a parametric angle, so the rotation comes off and the rest is
  // converted. With a = 20, b = 10 and no rotation, polar 45 becomes about 63.4 and the point
  // about (8.94, 8.94), which does lie at 45.
  double local = polar - rotation;
  geometry::NormalizeAngleDeg(&local);
  const double t = geometry::ConvertEllipseAngle(a, b, local, 0, 0);
  Point2d p;
  geometry::CalcPointOnEllipse(cx, cy, a, b, rotation, t, &p.x, &p.y);
  return p;
}

int AppendSegments(const SegmentSource& source, const std::vector<Point2d>& vertices,
                   const SegmentDivision& division, std::vector<PrimitiveRecord>* out) {
  const PrimitiveRecord* figure = source.primitive + source.member_offset;
  // Counted ahead because the link number depends on the total: a single chord keeps the figure's,
  // several get 0.
  int chords = 0;
  for (std::size_t i = 1; i < vertices.size(); ++i)
    if (vertices[i].x != vertices[i - 1].x || vertices[i].y != vertices[i - 1].y) ++chords;
  int written = 0;
  for (std::size_t i = 1; i < vertices.size(); ++i) {
    const Point2d a = vertices[i - 1], b = vertices[i];
    if (a.x == b.x && a.y == b.y) continue;
    PrimitiveRecord r = *figure;
    r.set_type(geometry::OBJ_LINE);
    r.set_nrec(1);
    Set(&r, line::x1, a.x);
    Set(&r, line::y1, a.y);
    Set(&r, line::x2, b.x);
    Set(&r, line::y2, b.y);
    if (chords > 1) r.set_linkno(0);
    // The flag tells which way an arc runs; a line already has its direction in the order of its
    // ends.
    if (IsCircular(figure->type())) r.set_flag(r.flag() & ~geometry::kFlagReversed);
    // Only a standalone figure turned into a polyline needs its segments made members here; an arc
    // member's copy keeps its own flags and undo numbers.
    if (division.polyline && source.member_offset == 0) {
      r.set_flag((r.flag() | geometry::kFlagMember) & ~geometry::kFlagSelected);
      r.set_delundo(0);
      r.set_creundo(0);
    }
    out->push_back(r);
    ++written;
  }
  return written;
}

PrimitiveRecord MakePolylineHead(const PrimitiveRecord* figure, int count) {
  namespace poly = geometry::fields::polyline;
  PrimitiveRecord head = figure[0];
  // The figure's geometry is cleared before polyline fields are set, which is why the fill below
  // is read from the figure and not from the head.
  std::fill(head.bytes + 16, head.bytes + 48, std::uint8_t{0});
  head.set_type(geometry::OBJ_POLYLINE);
  head.set_linkno(0);
  // The head counts itself, so 12 segments give 13. The count has to match the records really
  // appended, which can be fewer than SegmentCount returned.
  head.set_nrec(static_cast<std::uint16_t>(count + 1));
  const bool closed =
      figure->type() == geometry::OBJ_CIRCLE || figure->type() == geometry::OBJ_ELLIPSE;
  Set(&head, poly::polyflag, closed ? poly::kClosed : 0);
  if (closed) {
    Set(&head, poly::fillcolor, Get(figure, circle::fillcolor));
    Set(&head, poly::fillrgb, Get(figure, circle::fillrgb));
  }
  return head;
}

bool HasArcMember(const PrimitiveRecord* head) {
  if (head->type() != geometry::OBJ_POLYLINE || Get(head, geometry::fields::polyline::polyid) != 0)
    return false;
  const int count = geometry::RecordStep(*head);
  // Record 0 is the head itself, so the search starts at 1.
  for (int i = 1; i < count; ++i)
    if (head[i].type() == geometry::OBJ_ARC) return true;
  return false;
}

}  // namespace commands::edit
