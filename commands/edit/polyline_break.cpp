/*
 * Cuts polylines at places given as a segment offset and a fraction t along that segment.
 * PlaceOnPolyline turns a point into such a place and PointAtPlace turns it back; PolylinePart
 * copies the stretch between two places into a new run, and BreakOpenPolyline calls it for the two
 * sides of a gap. The fraction follows the direction of travel, while arc angles are stored
 * counter-clockwise, so each conversion for a reversed arc swaps t for 1 - t.
 */
#include "commands/edit/polyline_break.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "commands/edit/edit_kit.h"
#include "commands/edit/piece_split.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace polyline = geometry::fields::polyline;

namespace {

// The reversed bit of an arc segment.
constexpr std::uint8_t kReversed = 0x10;

bool IsArc(const PrimitiveRecord* seg) { return seg->type() == geometry::OBJ_ARC; }
bool Reversed(const PrimitiveRecord* seg) { return (seg->flag() & kReversed) != 0; }

// The result lies above 0 and up to 360: a start of 350 and an end of 20 give -330 and then 30,
// and equal angles give a full circle of 360.
double Sweep(const PrimitiveRecord* seg) {
  double s = Get(seg, circle::edeg) - Get(seg, circle::sdeg);
  while (s <= 0) s += 360;
  while (s > 360) s -= 360;
  return s;
}

// The records of the segment at `member` (1 for a line, 2 for an arc).
int SegmentSize(const PrimitiveRecord* run, int member) { return IsArc(run + member) ? 2 : 1; }

// Appends the part t0..t1 of the segment at `member`.
void AppendTrimmed(const PrimitiveRecord* run, int member, double t0, double t1,
                   std::vector<PrimitiveRecord>* out) {
  const PrimitiveRecord* seg = run + member;
  if (IsArc(seg)) {
    PrimitiveRecord part[2] = {seg[0], seg[1]};
    // A segment kept whole keeps its angles as stored: the start plus the
    // sweep may round off the end by a last bit.
    if (t0 <= 0 && t1 >= 1) {
      out->push_back(part[0]);
      out->push_back(part[1]);
      return;
    }
    const double s = Get(seg, circle::sdeg), sweep = Sweep(seg);
    double a = s + t0 * sweep, b = s + t1 * sweep;
    // On a reversed arc the travel starts at the end angle. With a start of 0, a sweep of 90 and
    // the part 0 to 0.25, the kept angles are 67.5 to 90.
    if (Reversed(seg)) a = s + (1 - t1) * sweep, b = s + (1 - t0) * sweep;
    // Start plus sweep can pass 360: half of a 60 degree sweep from 350 gives 380, which has to be
    // stored as 20.
    geometry::NormalizeAngleDeg(&a);
    geometry::NormalizeAngleDeg(&b);
    Set(part, circle::sdeg, a);
    Set(part, circle::edeg, b);
    out->push_back(part[0]);
    out->push_back(part[1]);
    return;
  }
  PrimitiveRecord part = *seg;
  const double x1 = Get(seg, line::x1), y1 = Get(seg, line::y1);
  const double dx = Get(seg, line::x2) - x1, dy = Get(seg, line::y2) - y1;
  // The ends keep their exact values where the part reaches them.
  if (t0 > 0) Set(&part, line::x1, x1 + t0 * dx), Set(&part, line::y1, y1 + t0 * dy);
  // The second end is computed from the stored x1 and y1, not from part, whose first end may
  // already have moved.
  if (t1 < 1) Set(&part, line::x2, x1 + t1 * dx), Set(&part, line::y2, y1 + t1 * dy);
  out->push_back(part);
}

// Appends the segments from place a to place b in run order.
void AppendRange(const PrimitiveRecord* run, int count, PolylinePlace a, PolylinePlace b,
                 std::vector<PrimitiveRecord>* out) {
  for (int m = 1; m < count;) {
    const int size = SegmentSize(run, m);
    // An arc whose second record would lie beyond count ends the walk.
    if (m + size > count) break;
    if (m >= a.member && m <= b.member) {
      const double t0 = m == a.member ? a.t : 0, t1 = m == b.member ? b.t : 1;
      // A stretch of no length adds nothing, for example when place b sits at t 0 of its segment.
      if (t1 > t0) AppendTrimmed(run, m, t0, t1, out);
    }
    m += size;
  }
}

// The last offset depends on the kind of segment: in a run of 5 records it is 4 for a line and 3
// for an arc. Without a whole segment the result is 1.
int LastMember(const PrimitiveRecord* run, int count) {
  int last = 1;
  for (int m = 1; m < count;) {
    const int size = SegmentSize(run, m);
    if (m + size > count) break;
    last = m;
    m += size;
  }
  return last;
}

}  // namespace

PolylinePlace PlaceOnPolyline(const PrimitiveRecord* run, int member, double x, double y) {
  PolylinePlace place{member, 0};
  const PrimitiveRecord* seg = run + member;
  if (IsArc(seg)) {
    const double s = Get(seg, circle::sdeg), sweep = Sweep(seg);
    // u is the angle past the arc's start. With a start of 0, a sweep of 90 and a point at 200
    // degrees, the end is 110 away and the start 160, so t becomes 1.
    double u = geometry::CalcAngleDeg(x - Get(seg, circle::x), y - Get(seg, circle::y)) - s;
    while (u < 0) u += 360;
    while (u >= 360) u -= 360;
    // Off the arc: the nearer end, the end angle on a tie.
    if (u > sweep) u = u - sweep <= 360 - u ? sweep : 0;
    place.t = sweep > 0 ? u / sweep : 0;
    if (Reversed(seg)) place.t = 1 - place.t;
    return place;
  }
  const double x1 = Get(seg, line::x1), y1 = Get(seg, line::y1);
  const double dx = Get(seg, line::x2) - x1, dy = Get(seg, line::y2) - y1;
  const double len2 = dx * dx + dy * dy;
  // A line without length has no direction to project on, so its place is its first end.
  place.t = len2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / len2, 0.0, 1.0) : 0;
  return place;
}

void PointAtPlace(const PrimitiveRecord* run, PolylinePlace place, double* x, double* y) {
  const PrimitiveRecord* seg = run + place.member;
  if (IsArc(seg)) {
    const double t = Reversed(seg) ? 1 - place.t : place.t;
    CalcPolarPoint(Get(seg, circle::x), Get(seg, circle::y), Get(seg, circle::r),
                   Get(seg, circle::sdeg) + t * Sweep(seg), x, y);
    return;
  }
  const double x1 = Get(seg, line::x1), y1 = Get(seg, line::y1);
  *x = x1 + place.t * (Get(seg, line::x2) - x1);
  *y = y1 + place.t * (Get(seg, line::y2) - y1);
}

std::vector<PrimitiveRecord> PolylinePart(const PrimitiveRecord* run, int count, PolylinePlace a,
                                          PolylinePlace b, bool wrap) {
  std::vector<PrimitiveRecord> out;
  PrimitiveRecord head = run[0];
  // The part is cut loose from any curve, so it no longer counts as a generated polyline or a
  // control polygon.
  Set(&head, polyline::polyid, 0);
  Set(&head, polyline::refno, 0);
  Set(&head, polyline::polyflag, 0);
  head.set_linkno(0);
  out.push_back(head);
  if (wrap) {
    // The order matters: the new run starts at b, passes the old end and continues from the old
    // start to a, so its segments stay in the direction of travel.
    AppendRange(run, count, b, {LastMember(run, count), 1}, &out);
    AppendRange(run, count, {1, 0}, a, &out);
  } else {
    AppendRange(run, count, a, b, &out);
  }
  const int n = static_cast<int>(out.size());
  // RemoveDegenerateSegments gets no length, so the run is closed off with an end marker; the
  // resize below cuts the marker off again.
  out.push_back(geometry::EndMarkerRecord());
  out[0].set_nrec(static_cast<std::uint16_t>(n));
  RemoveDegenerateSegments(out.data());
  if (out[0].type() != geometry::OBJ_POLYLINE) return {};
  out.resize(geometry::RecordStep(out[0]));
  return out;
}

std::vector<std::vector<PrimitiveRecord>> BreakOpenPolyline(const PrimitiveRecord* run,
                                                            int count, PolylinePlace from,
                                                            PolylinePlace to) {
  // PolylinePart needs its places in run order, and the callers may give them either way round.
  if (to < from) std::swap(from, to);
  std::vector<std::vector<PrimitiveRecord>> parts;
  for (auto part : {PolylinePart(run, count, {1, 0}, from, false),
                    PolylinePart(run, count, to, {LastMember(run, count), 1}, false)})
    if (!part.empty()) parts.push_back(std::move(part));
  return parts;
}

}  // namespace commands::edit
