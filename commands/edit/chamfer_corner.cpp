/*
 * Builds the geometry that replaces the corner of two lines. MakeCornerFigure works on its own
 * copies of the two records: TrimToCorner brings them to their common point and returns the corner
 * code, then CutBackTwo or CalcFilletArc moves the corner ends back to make room for the figure.
 * The results go to the output in drawing order: first line, figure, second line. The corner code
 * links the steps, since it tells the later ones which end of each record to move. Nothing is
 * appended until the last check that can fail has passed, so a refused corner leaves the output as
 * it was.
 */
#include "commands/edit/chamfer_corner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain_offset.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

constexpr double kPi = 3.141592653589793;
// 180 / pi: multiply radians by it to get degrees, divide degrees by it to get radians.
constexpr double kDegPerRad = 57.29577951308232;

// The two ends of a line record; end 0 is (x1, y1), end 1 (x2, y2).
ChamferPoint End(const PrimitiveRecord& r, int end) {
  return end ? ChamferPoint{Get(&r, line::x2), Get(&r, line::y2)}
             : ChamferPoint{Get(&r, line::x1), Get(&r, line::y1)};
}
void SetEnd(PrimitiveRecord* r, int end, ChamferPoint p) {
  Set(r, end ? line::x2 : line::x1, p.x);
  Set(r, end ? line::y2 : line::y1, p.y);
}

double Dist(ChamferPoint a, ChamferPoint b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Exact comparison without a tolerance, so only truly coincident points count as a zero-length
// line.
bool Same(ChamferPoint a, ChamferPoint b) { return a.x == b.x && a.y == b.y; }
bool Finite(ChamferPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool UsableLine(const PrimitiveRecord& r) {
  const ChamferPoint p1 = End(r, 0), p2 = End(r, 1);
  return r.type() == geometry::OBJ_LINE && Finite(p1) && Finite(p2) && !Same(p1, p2);
}

// Which end the pick keeps when the corner lies inside the segment: the
// part from end 1 stays (end 2 moves) when the pick's foot is nearer end 1
// than the corner is.
int EndMovedByPick(const PrimitiveRecord& r, ChamferPoint corner, ChamferPoint pick) {
  const ChamferPoint p1 = End(r, 0), p2 = End(r, 1);
  // Starts as the pick itself, so the distance below has a defined value even if no foot is
  // written.
  ChamferPoint foot = pick;
  geometry::CalcPerpendicularFoot(pick.x, pick.y, p1.x, p1.y, p2.x, p2.y, &foot.x, &foot.y);
  // On the line (0,0)-(10,0) with the corner at (6,0), a pick at (2,1) has its foot at 2; 6 > 2
  // gives 1, so (x2, y2) moves and 0..6 stays. A pick at (8,1) gives 0 and 6..10 stays.
  return Dist(corner, p1) > Dist(foot, p1) ? 1 : 0;
}

// The end nearer to the corner (end 2 only when end 1 is strictly farther).
int NearerEnd(const PrimitiveRecord& r, ChamferPoint corner) {
  return Dist(corner, End(r, 0)) > Dist(corner, End(r, 1)) ? 1 : 0;
}

// Corner end of A and B for a corner code.
int CornerEndA(int code) { return code >> 1; }
// Code 2 splits into end 1 for A and end 0 for B; code 1 into end 0 for A and end 1 for B.
int CornerEndB(int code) { return code & 1; }

// The point at distance d from the corner end, toward the far end and past
// it when the line is shorter.
bool CutPoint(const PrimitiveRecord& r, int corner_end, double d, ChamferPoint* p) {
  const ChamferPoint c = End(r, corner_end), e = End(r, 1 - corner_end);
  // Written as !(d > 0) so that a NaN distance is refused together with zero and negative ones.
  if (Same(c, e) || !(d > 0) || !std::isfinite(d)) return false;
  geometry::CalcPointAlongLine(c.x, c.y, e.x, e.y, &p->x, &p->y, d);
  return Finite(*p);
}

// A new record of the figure: a copy of the first line's whole record with
// the current attributes when asked for and both lines stand alone.
PrimitiveRecord NewRecord(const PrimitiveRecord& a, const PrimitiveRecord& b,
                          const ChamferCornerOptions& o) {
  PrimitiveRecord r = a;
  const bool member = (a.flag() & geometry::kFlagMember) || (b.flag() & geometry::kFlagMember);
  // One polyline member among the two is enough to keep the first line's attributes.
  if (o.current_attributes_from && !member) o.current_attributes_from->GetCurrentAttributes(&r);
  return r;
}

PrimitiveRecord NewLine(const PrimitiveRecord& a, const PrimitiveRecord& b,
                        const ChamferCornerOptions& o, ChamferPoint p, ChamferPoint q) {
  PrimitiveRecord r = NewRecord(a, b, o);
  r.set_type(geometry::OBJ_LINE);
  // The copy may come from any source record, so type, record count and both ends are set anew;
  // the remaining fields stay those of NewRecord.
  r.set_nrec(1);
  SetEnd(&r, 0, p);
  SetEnd(&r, 1, q);
  return r;
}

void AppendArc(const PrimitiveRecord& a, const PrimitiveRecord& b, const ChamferCornerOptions& o,
               ChamferPoint centre, double r, double start, double end, bool reversed,
               std::vector<PrimitiveRecord>* out) {
  PrimitiveRecord head = NewRecord(a, b, o);
  head.set_type(geometry::OBJ_ARC);
  head.set_nrec(2);
  Set(&head, circle::x, centre.x);
  Set(&head, circle::y, centre.y);
  // The copied line's end point means nothing for an arc and is cleared.
  Set(&head, line::x2, 0.0);
  Set(&head, line::y2, 0.0);
  std::uint8_t flag = head.flag() & ~geometry::kFlagReversed;
  if (reversed) flag |= geometry::kFlagReversed;
  head.set_flag(flag);
  PrimitiveRecord second{};
  second.set_type(geometry::CMARK);
  out->push_back(head);
  out->push_back(second);
  // Taken only after both push_back calls, because growth of the vector would invalidate an
  // earlier pointer. Radius and angles are set once the two records of the arc lie side by side.
  PrimitiveRecord* h = &(*out)[out->size() - 2];
  Set(h, circle::r, r);
  Set(h, circle::sdeg, start);
  Set(h, circle::edeg, end);
}

// Corner code 2 of two polyline members: the arc runs from A to B, so it is
// marked clockwise when its end-angle point lies at A's corner end.
bool ArcRunsClockwise(int code, const PrimitiveRecord& a, const PrimitiveRecord& b,
                      ChamferPoint centre, double r, double end, double tolerance) {
  if (code != 2 || !(a.flag() & geometry::kFlagMember) || !(b.flag() & geometry::kFlagMember))
    return false;
  // A and B must already be cut back here. For A (0,0)-(10,0), B (10,0)-(10,-10) and a fillet of
  // radius 2, the centre is (8,-2) and the arc runs from 0 to 90 degrees; its end point (8,0) is
  // A's end, so travel from A to B is clockwise.
  const ChamferPoint e{centre.x + r * std::cos(end / kDegPerRad),
                      centre.y + r * std::sin(end / kDegPerRad)};
  return Dist(e, End(a, CornerEndA(code))) <= tolerance;
}

}  // namespace

int IsPointOnSegment(ChamferPoint p, double x1, double y1, double x2, double y2) {
  double xa = 0, ya = 0, xb = 0, yb = 0;
  // Tests a circle of radius 1e-10 around the point against the segment; any intersection counts
  // as lying on it.
  return geometry::IntersectSegmentCircle(p.x, p.y, 1e-10, x1, y1, x2, y2, &xa, &ya, &xb, &yb) >
                 0
             ? 1
             : 0;
}

int TrimToCorner(PrimitiveRecord* a, PrimitiveRecord* b, ChamferPoint pick1, ChamferPoint pick2) {
  if (!UsableLine(*a) || !UsableLine(*b)) return -1;
  const ChamferPoint a1 = End(*a, 0), a2 = End(*a, 1), b1 = End(*b, 0), b2 = End(*b, 1);
  ChamferPoint corner;
  const int crossing = geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y,
                                                   &corner.x, &corner.y);
  if (crossing == 0 || !Finite(corner)) return -1;
  // Folds the difference of the two directions to the angle between undirected lines: 359.995
  // becomes 0.005 and 180 becomes 0, both refused as parallel.
  double f = std::fabs(geometry::CalcAngleDeg(a1.x - a2.x, a1.y - a2.y) -
                       geometry::CalcAngleDeg(b1.x - b2.x, b1.y - b2.y));
  if (f >= 270)
    f = std::fabs(f - 360);
  else if (f >= 90)
    f = std::fabs(f - 180);
  if (f < 0.01) return -1;

  int end_a = -1, end_b = -1;
  if (crossing == 1) {
    end_a = EndMovedByPick(*a, corner, pick1);
    end_b = EndMovedByPick(*b, corner, pick2);
  } else {
    // The corner is not inside both segments, but may still be inside one. That one is trimmed by
    // its pick, while the other is lengthened.
    if (IsPointOnSegment(corner, a1.x, a1.y, a2.x, a2.y))
      end_a = EndMovedByPick(*a, corner, pick1);
    if (IsPointOnSegment(corner, b1.x, b1.y, b2.x, b2.y))
      end_b = EndMovedByPick(*b, corner, pick2);
    // A line that does not reach the corner is lengthened at its nearer end.
    if (end_a < 0) end_a = NearerEnd(*a, corner);
    if (end_b < 0) end_b = NearerEnd(*b, corner);
  }
  SetEnd(a, end_a, corner);
  SetEnd(b, end_b, corner);
  // A line can shrink to a point: with the corner at (10,0) on (0,0)-(10,0) and the pick's foot
  // also there, end 0 is moved onto end 1. The records have been changed by then, so a caller that
  // needs the originals must pass copies.
  if (Same(End(*a, 0), End(*a, 1)) || Same(End(*b, 0), End(*b, 1))) return -1;
  return 2 * end_a + end_b;
}

int CutBackTwo(PrimitiveRecord* a, PrimitiveRecord* b, int code, double d1, double d2,
               ChamferPoint* pa, ChamferPoint* pb) {
  const int ea = CornerEndA(code), eb = CornerEndB(code);
  // Both cut points are found before either line is touched, so a refusal leaves the two records
  // unchanged.
  if (!CutPoint(*a, ea, d1, pa) || !CutPoint(*b, eb, d2, pb)) return 0;
  SetEnd(a, ea, *pa);
  SetEnd(b, eb, *pb);
  return 1;
}

int CalcFilletArc(ChamferPoint corner, double r, PrimitiveRecord* a, PrimitiveRecord* b,
                  ChamferPoint* centre, double* start, double* end) {
  if (!(r > 0) || !std::isfinite(r)) return 0;
  // Each line seen from the corner: its corner end and its far end.
  const int ca = Dist(End(*a, 0), corner) < Dist(End(*a, 1), corner) ? 0 : 1;
  const int cb = Dist(End(*b, 0), corner) < Dist(End(*b, 1), corner) ? 0 : 1;
  const ChamferPoint fa = End(*a, 1 - ca), fb = End(*b, 1 - cb);
  if (Same(fa, corner) || Same(fb, corner)) return 0;
  double c = std::fabs(geometry::CalcAngleDeg(fa.x - corner.x, fa.y - corner.y) -
                       geometry::CalcAngleDeg(fb.x - corner.x, fb.y - corner.y));
  if (c > 180) c = 360 - c;
  // With no angle between the lines, or a straight run, no tangent arc exists.
  if (c == 0 || c >= 180) return 0;
  // Distance from the corner to each tangent point. For a right angle and radius 2 it is 2 / tan
  // 45 = 2. It is not limited to the line's length, so a tangent point may lie past the far end.
  const double t = r / std::tan(c / 2 / kDegPerRad);
  ChamferPoint ta, tb;
  geometry::CalcPointAlongLine(corner.x, corner.y, fa.x, fa.y, &ta.x, &ta.y, t);
  geometry::CalcPointAlongLine(corner.x, corner.y, fb.x, fb.y, &tb.x, &tb.y, t);
  if (!Finite(ta) || !Finite(tb)) return 0;

  double m = geometry::CalcAngleRad(ta.x - corner.x, ta.y - corner.y);
  double o = geometry::CalcAngleRad(tb.x - corner.x, tb.y - corner.y);
  if (m > o) std::swap(m, o);
  double s = o - m;
  // The bisector must lie in the smaller angle. Directions of 0 and 270 degrees become 0 and -90,
  // so the centre lies at -45 rather than at 135.
  if (s > kPi) {
    o -= 2 * kPi;
    s = 2 * kPi - s;
  }
  const double distance = std::fabs(r / std::sin(s / 2));
  const double direction = (m + o) / 2;
  centre->x = corner.x + distance * std::cos(direction);
  centre->y = corner.y + distance * std::sin(direction);
  double sa = geometry::CalcAngleRad(ta.x - centre->x, ta.y - centre->y) * kDegPerRad;
  double sb = geometry::CalcAngleRad(tb.x - centre->x, tb.y - centre->y) * kDegPerRad;
  // Sorts the angles, then swaps them back if the counter-clockwise way between them is the long
  // one: 0 and 270 become start 270, end 0, an arc of 90 degrees.
  if (sa > sb) std::swap(sa, sb);
  if (sb - sa > 180) std::swap(sa, sb);
  if (sa == 0 && sb == 0) return 0;
  if (!Finite(*centre)) return 0;
  *start = sa;
  *end = sb;
  // The lines are changed only now, after all checks.
  SetEnd(a, ca, ta);
  SetEnd(b, cb, tb);
  return 1;
}

int MakeCornerFigure(PrimitiveRecord a, PrimitiveRecord b, const ChamferCornerOptions& o,
                     std::vector<PrimitiveRecord>* out) {
  a.set_linkno(0);
  b.set_linkno(0);
  const int code = TrimToCorner(&a, &b, o.pick1, o.pick2);
  if (code < 0) return 0;
  // Must be read before the cut, which moves this end away from the corner.
  const ChamferPoint corner = End(a, CornerEndA(code));
  const double d2 = o.two_distances ? o.d2 : o.d1;
  ChamferPoint pa, pb;
  switch (o.figure) {
    case kChamferLine: {
      if (!CutBackTwo(&a, &b, code, o.d1, d2, &pa, &pb)) return 0;
      out->push_back(a);
      out->push_back(NewLine(a, b, o, pa, pb));
      out->push_back(b);
      return 1;
    }
    case kChamferFillet: {
      ChamferPoint centre;
      double start = 0, end = 0;
      if (!CalcFilletArc(corner, o.d1, &a, &b, &centre, &start, &end)) return 0;
      const bool cw = ArcRunsClockwise(code, a, b, centre, o.d1, end, o.tolerance);
      out->push_back(a);
      AppendArc(a, b, o, centre, o.d1, start, end, cw, out);
      out->push_back(b);
      return 1;
    }
    case kChamferConcave: {
      // The arc is centred on the corner, so both lines are cut back by the same radius; the
      // second distance is not used.
      if (!CutBackTwo(&a, &b, code, o.d1, o.d1, &pa, &pb)) return 0;
      double start = geometry::CalcAngleDeg(pa.x - corner.x, pa.y - corner.y);
      double end = geometry::CalcAngleDeg(pb.x - corner.x, pb.y - corner.y);
      // Keeps the counter-clockwise sweep at 180 degrees or less: start 180 and end 90 would sweep
      // 270, so they are swapped to 90 and 180.
      if ((end < start ? end + 360 : end) - start > 180) std::swap(start, end);
      const bool cw = ArcRunsClockwise(code, a, b, corner, o.d1, end, o.tolerance);
      out->push_back(a);
      AppendArc(a, b, o, corner, o.d1, start, end, cw, out);
      out->push_back(b);
      return 1;
    }
    case kChamferStep: {
      if (!CutBackTwo(&a, &b, code, o.d1, d2, &pa, &pb)) return 0;
      // The perpendiculars to A through pa and to B through pb meet at q.
      const ChamferPoint a1 = End(a, 0), a2 = End(a, 1), b1 = End(b, 0), b2 = End(b, 1);
      // A second point on the perpendicular, made by turning the line's direction by 90 degrees.
      // With the corner at (10,0), pa (8,0) and pb (10,3) on lines at right angles, q becomes
      // (8,3).
      const ChamferPoint na{pa.x - (a2.y - a1.y), pa.y + (a2.x - a1.x)};
      const ChamferPoint nb{pb.x - (b2.y - b1.y), pb.y + (b2.x - b1.x)};
      ChamferPoint q;
      if (geometry::IntersectLineLine(pa.x, pa.y, na.x, na.y, pb.x, pb.y, nb.x, nb.y, &q.x,
                                      &q.y) == 0 ||
          !Finite(q))
        return 0;
      out->push_back(a);
      out->push_back(NewLine(a, b, o, pa, q));
      out->push_back(NewLine(a, b, o, q, pb));
      out->push_back(b);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace commands::edit
