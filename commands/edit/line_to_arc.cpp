/*
 * Rewrites a segment's records in a work copy as an arc or as its straight chord. GetSegmentEnds
 * reads the ends, and MakeBendCopy makes room for the second record that both results fill.
 * ComputeArc then sets a circle's radius, fits an arc through the point or builds one of given
 * radius, falling back on the chord where no arc results. The ends must be read before the copy is
 * rewritten, because a pass that is not final leaves an arc's direction bit as it was.
 */
#include "commands/edit/line_to_arc.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;

// The member's record and its continuation as an arc.
void WriteArc(PrimitiveRecord* member, double cx, double cy, double r, double start, double end) {
  // The second record's type is not set here, so it must come in as a continuation, like the one
  // MakeBendCopy inserts.
  member[0].set_type(geometry::OBJ_ARC);
  member[0].set_nrec(2);
  std::fill(member[0].bytes + 32, member[0].bytes + 48, std::uint8_t{0});
  Set(member, circle::x, cx);
  Set(member, circle::y, cy);
  Set(member, circle::r, r);
  Set(member, circle::sdeg, start);
  Set(member, circle::edeg, end);
}

void SetReversed(PrimitiveRecord* member, bool on) {
  const std::uint8_t flag = member->flag();
  member->set_flag(on ? flag | geometry::kFlagReversed : flag & ~geometry::kFlagReversed);
}

// The conversion works on a whole segment, so the point serves as both ends and the second result
// is dropped.
Point2d InView(const command::CommandView* view, Point2d p) {
  double z = 0, x2 = p.x, y2 = p.y, z2 = 0;
  SegmentToViewCoords(view, p.x, p.y, z, x2, y2, z2);
  return p;
}

}  // namespace

BendEnds GetSegmentEnds(const PrimitiveRecord* member) {
  BendEnds e;
  const double z = Get(member, circle::h);
  switch (member->type()) {
    case geometry::OBJ_LINE:
      e.p1 = {Get(member, line::x1), Get(member, line::y1), z};
      e.p2 = {Get(member, line::x2), Get(member, line::y2), z};
      break;
    case geometry::OBJ_ARC: {
      const double cx = Get(member, circle::x), cy = Get(member, circle::y),
                   r = Get(member, circle::r);
      double s = Get(member, circle::sdeg), t = Get(member, circle::edeg);
      // Stored angles run counter-clockwise whatever the polyline's direction: an arc from 0 to 90
      // with the bit set is entered at 90, so P1 lies there.
      if (member->flag() & geometry::kFlagReversed) std::swap(s, t);
      geometry::CalcPointOnCircle(cx, cy, r, s, &e.p1.x, &e.p1.y);
      geometry::CalcPointOnCircle(cx, cy, r, t, &e.p2.x, &e.p2.y);
      e.p1.z = e.p2.z = z;
      break;
    }
    default:
      e.p1 = e.p2 = e.ref = {Get(member, circle::x), Get(member, circle::y), z};
      return e;
  }
  e.ref = {(e.p1.x + e.p2.x) / 2, (e.p1.y + e.p2.y) / 2, z};
  return e;
}

std::vector<PrimitiveRecord> MakeBendCopy(const PrimitiveRecord* primitive, int count,
                                          int member_offset) {
  std::vector<PrimitiveRecord> work(primitive, primitive + count);
  if (member_offset < count && work[member_offset].type() == geometry::OBJ_LINE) {
    PrimitiveRecord cont = work[member_offset];
    cont.set_type(geometry::CMARK);
    cont.set_flag(0);
    std::fill(cont.bytes + 16, cont.bytes + 40, std::uint8_t{0});
    work[member_offset].set_type(geometry::OBJ_ARC);
    work[member_offset].set_nrec(2);
    work.insert(work.begin() + member_offset + 1, cont);
    ++count;
  }
  // Set after the insertion and before the end marker, which is not counted: a lone line goes from
  // 1 to 2 while the vector holds 3 records.
  work[0].set_nrec(static_cast<std::uint16_t>(count));
  work.push_back(geometry::EndMarkerRecord());
  return work;
}

void MakeChordLine(PrimitiveRecord* member, const BendEnds& ends) {
  member[0].set_type(geometry::OBJ_LINE);
  member[0].set_nrec(1);
  SetReversed(member, false);
  Set(member, line::x1, ends.p1.x);
  Set(member, line::y1, ends.p1.y);
  Set(member, line::x2, ends.p2.x);
  Set(member, line::y2, ends.p2.y);
  // Copied once the line is complete, so moving the copy's start to P2 is enough to give it no
  // length.
  member[1] = member[0];
  Set(member + 1, line::x1, ends.p2.x);
  Set(member + 1, line::y1, ends.p2.y);
}

bool ArcThroughPoint(PrimitiveRecord* member, const BendEnds& ends, Point2d point,
                     bool in_polyline, bool final) {
  double cx, cy, r, a1, a2;
  if (!geometry::CalcArcFrom3Points(ends.p1.x, ends.p1.y, ends.p2.x, ends.p2.y, point.x, point.y,
                                    &cx, &cy, &r, &a1, &a2))
    return false;
  // The negated comparison also turns away a radius that is not a number. Nothing has been written
  // yet, so the caller can still make the chord.
  if (geometry::AnglesEqual(a1, a2) || !(r >= 1e-6) || r > kLargestRadius) return false;
  WriteArc(member, cx, cy, r, a1, a2);
  // With P1 (0,0), P2 (10,0) and the point (5,5), the counter-clockwise arc runs from P2 at 0
  // degrees to P1 at 180, against the polyline, so the bit is set.
  if (in_polyline && final)
    SetReversed(member, IsLeftOfLine(ends.p1.x, ends.p1.y, ends.p2.x, ends.p2.y, point.x, point.y));
  return true;
}

void ComputeArc(PrimitiveRecord* work, int member_offset, const BendEnds& ends, Point2d point,
                const BendOptions& options, bool final, const command::CommandView* view) {
  PrimitiveRecord* member = work + member_offset;
  const bool in_polyline = work[0].type() == geometry::OBJ_POLYLINE;
  if (member->type() == geometry::OBJ_CIRCLE) {
    Set(member, circle::r, std::hypot(point.x - ends.ref.x, point.y - ends.ref.y));
    return;
  }
  if (!options.given_radius) {
    if (!ArcThroughPoint(member, ends, point, in_polyline, final)) MakeChordLine(member, ends);
    return;
  }
  // Divided by the factor to compare in entered units; r below is in drawing units.
  const double half = std::hypot(ends.p2.x - ends.p1.x, ends.p2.y - ends.p1.y) / 2 / options.factor;
  if (options.radius < half) {
    MakeChordLine(member, ends);
    return;
  }
  // The point is already in view coordinates, so only the ends are converted for the side test.
  const Point2d v1 = InView(view, {ends.p1.x, ends.p1.y});
  const Point2d v2 = InView(view, {ends.p2.x, ends.p2.y});
  const bool left = IsLeftOfLine(v1.x, v1.y, v2.x, v2.y, point.x, point.y) != 0;
  const double r = options.radius * options.factor;
  double cx, cy, start, end;
  // At exactly half the chord both possible centres fall on its midpoint, and the side alone picks
  // the semicircle.
  if (options.radius == half) {
    cx = ends.ref.x;
    cy = ends.ref.y;
    const double a1 = geometry::CalcAngleDeg(ends.p1.x - cx, ends.p1.y - cy);
    const double a2 = geometry::CalcAngleDeg(ends.p2.x - cx, ends.p2.y - cy);
    start = left ? a2 : a1;
    end = left ? a1 : a2;
  } else {
    Point2d c1, c2;
    if (geometry::IntersectCircleCircle(ends.p1.x, ends.p1.y, r, ends.p2.x, ends.p2.y, r, &c1.x,
                                        &c1.y, &c2.x, &c2.y) < 1) {
      MakeChordLine(member, ends);
      return;
    }
    // The two centres mirror each other across the chord, so testing one settles both.
    const Point2d w1 = InView(view, c1);
    const bool first_left = IsLeftOfLine(v1.x, v1.y, v2.x, v2.y, w1.x, w1.y) != 0;
    const Point2d left_centre = first_left ? c1 : c2, right_centre = first_left ? c2 : c1;
    // The shorter arc has its centre on the side away from the point. For P1 (0,0), P2 (6,0),
    // radius 5 and a point on the left, the centre is (3,-4) and the arc peaks at (3,1); with ctrl
    // it is (3,4) and the peak (3,9).
    Point2d c = left ? right_centre : left_centre;
    if (options.ctrl) c = left ? left_centre : right_centre;
    cx = c.x;
    cy = c.y;
    const double d1 = geometry::CalcAngleDeg(ends.p1.x - cx, ends.p1.y - cy);
    const double d2 = geometry::CalcAngleDeg(ends.p2.x - cx, ends.p2.y - cy);
    // A bulge to the left runs counter-clockwise from P2 to P1, whichever centre was taken.
    start = left ? d2 : d1;
    end = left ? d1 : d2;
  }
  WriteArc(member, cx, cy, r, start, end);
  if (in_polyline && final) SetReversed(member, left);
}

bool IsValidArcPoint(int picked_type, const BendEnds& ends, Point2d point, bool given_radius) {
  if (given_radius) return true;
  if ((point.x == ends.p1.x && point.y == ends.p1.y) ||
      (point.x == ends.p2.x && point.y == ends.p2.y))
    return false;
  if (picked_type != geometry::OBJ_ARC && point.x == ends.ref.x && point.y == ends.ref.y)
    return false;
  // Only a line is refused a point in line with its ends, as it would stay straight; for an arc
  // such a point is a way to straighten it.
  if (picked_type == geometry::OBJ_LINE) {
    double cx, cy, r, a1, a2;
    if (!geometry::CalcArcFrom3Points(ends.p1.x, ends.p1.y, ends.p2.x, ends.p2.y, point.x,
                                      point.y, &cx, &cy, &r, &a1, &a2) ||
        r > kLargestRadius || geometry::AnglesEqual(a1, a2))
      return false;
  }
  return true;
}

}  // namespace commands::edit
