/*
 * Builds parallel copies of lines, arcs and circles, decides on which side of an element a point
 * lies, and shifts a whole chain sideways with its corners joined again. The side codes double as
 * copy numbers, so a side test's result can index a pair directly; only a clockwise arc needs the
 * code flipped first. OffsetChain turns the picked point into one copy number, walks the run,
 * builds each copy with OffsetCopy in a work array and lets JoinElements fit it to the last copy
 * kept. The joins work on the infinite lines and full circles behind the elements, then move the
 * end point or angle at the shared corner. The chain has to be oriented beforehand, because one
 * copy number means one side only while all elements run the same way.
 */
#include "geometry/chain_offset.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_internal.h"
#include "geometry/intersections.h"

namespace geometry {

using namespace chain_detail;
namespace line_f = fields::line;
namespace circle_f = fields::circle;

namespace {

// Right-hand unit normal of a segment; (0, 0) for a zero-length one.
void RightNormal(double x1, double y1, double x2, double y2, double* nx, double* ny) {
  // For (0, 0) to (10, 0) this gives dx = 10, dy = 0 and the normal (0, -1), which points down, to
  // the right of the travel direction.
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  if (length == 0) {
    *nx = *ny = 0;
    return;
  }
  *nx = dy / length;
  *ny = -dx / length;
}

void SetLinePoints(PrimitiveRecord* r, double x1, double y1, double x2, double y2) {
  Set(r, line_f::x1, x1);
  Set(r, line_f::y1, y1);
  Set(r, line_f::x2, x2);
  Set(r, line_f::y2, y2);
}

// Fills output[0] (right) and output[1] (left) from records already set up.
void MoveLinePair(double x1, double y1, double x2, double y2, double distance,
                  PrimitiveRecord* output) {
  double nx, ny;
  RightNormal(x1, y1, x2, y2, &nx, &ny);
  // The sign of s picks the side. With distance 2 on the segment (0, 0) to (10, 0), copy 0 lands
  // on y = -2 and copy 1 on y = 2.
  for (int k = 0; k < 2; ++k) {
    const double s = k == 0 ? distance : -distance;
    // Type and count are set here because callers may hand over zeroed records or records filled
    // from raw words; other header bytes stay as the caller left them.
    output[k].set_type(OBJ_LINE);
    output[k].set_nrec(1);
    SetLinePoints(&output[k], x1 + s * nx, y1 + s * ny, x2 + s * nx, y2 + s * ny);
  }
}

}  // namespace

void MakeOffsetLinePairFromRecord(PrimitiveRecord line, double distance,
                                  PrimitiveRecord* output) {
  output[0] = line;
  output[1] = line;
  MoveLinePair(Get(&line, line_f::x1), Get(&line, line_f::y1), Get(&line, line_f::x2),
               Get(&line, line_f::y2), distance, output);
}

void MakeOffsetLinePair(double x1, double y1, double x2, double y2, double distance,
                        PrimitiveRecord* output) {
  output[0].Clear();
  output[1].Clear();
  MoveLinePair(x1, y1, x2, y2, distance, output);
}

void MakeOffsetLinePairWithAttributes(double x1, double y1, double x2, double y2,
                                      double distance, PrimitiveRecord* output,
                                      const std::uint32_t words[16]) {
  // Sixteen words at byte offsets 0 to 60 fill the record. This has to come before MoveLinePair,
  // which then overwrites the type, the count and the four coordinates.
  for (int k = 0; k < 2; ++k)
    for (int w = 0; w < 16; ++w) output[k].Set<std::uint32_t>(4 * w, words[w]);
  MoveLinePair(x1, y1, x2, y2, distance, output);
}

void CalcPerpendicularPointsAtEnd(double x1, double y1, double x2, double y2, double distance,
                                  double* left_x, double* left_y, double* right_x,
                                  double* right_y) {
  double nx, ny;
  RightNormal(x1, y1, x2, y2, &nx, &ny);
  *left_x = x2 - distance * nx;
  *left_y = y2 - distance * ny;
  *right_x = x2 + distance * nx;
  *right_y = y2 + distance * ny;
}

void MakeOffsetArcPair(const PrimitiveRecord* arc, double distance, PrimitiveRecord* output) {
  const double r = Get(arc, circle_f::r);
  const bool reversed = HasFlag(*arc, kFlagReversed);
  for (int k = 0; k < 2; ++k) {
    output[2 * k] = arc[0];
    output[2 * k + 1] = arc[1];
    // A counter-clockwise arc has its centre on the left, so its right-hand copy is the larger
    // one; a clockwise arc has the centre on the right. With r = 10 and distance 2, copy 0 gets 12
    // when counter-clockwise and 8 when reversed.
    const bool outward = (k == 0) != reversed;
    // Only the radius changes; centre, angles and direction mark are kept. The result is zero or
    // negative once the distance reaches the radius, so callers must test it before using the
    // copy.
    Set(&output[2 * k], circle_f::r, outward ? r + distance : r - distance);
  }
}

void MakeOffsetCirclePair(const PrimitiveRecord* circle, double distance,
                          PrimitiveRecord* output) {
  const double r = Get(circle, circle_f::r);
  for (int k = 0; k < 2; ++k) {
    output[2 * k] = circle[0];
    output[2 * k + 1] = circle[1];
    Set(&output[2 * k], circle_f::r, k == 0 ? r + distance : r - distance);
  }
}

// Shortening (0, 0) to (10, 0) by 2 gives (2, 0) to (8, 0). The distance is not limited: beyond
// half the length the ends pass each other, so 6 gives (6, 0) to (4, 0) and the direction turns
// round.
void ShortenSegment(double* x1, double* y1, double* x2, double* y2, double distance) {
  const double dx = *x2 - *x1, dy = *y2 - *y1;
  const double length = std::hypot(dx, dy);
  if (length == 0) return;
  const double ux = dx / length * distance, uy = dy / length * distance;
  *x1 += ux;
  *y1 += uy;
  *x2 -= ux;
  *y2 -= uy;
}

// The distance is not clamped to the segment: a value above its length gives a point past (x2,
// y2), a negative one a point behind (x1, y1).
void CalcPointAlongLine(double x1, double y1, double x2, double y2, double* x, double* y,
                        double distance) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double length = std::hypot(dx, dy);
  if (length == 0) {
    *x = x1;
    *y = y1;
    return;
  }
  *x = x1 + dx / length * distance;
  *y = y1 + dy / length * distance;
}

int IsLeftOfOrOnLine(double x1, double y1, double x2, double y2, double px, double py) {
  // The sign of the cross product gives the side. For (0, 0) to (10, 0) and the point (5, 3) it is
  // 10 * 3 - 5 * 0 = 30, so the point is left. A zero-length segment yields 0 and therefore 1 for
  // every finite point.
  return (x2 - x1) * (py - y1) - (px - x1) * (y2 - y1) >= 0 ? 1 : 0;
}

int GetSideOfLineRecord(const PrimitiveRecord* line, double px, double py) {
  return IsLeftOfOrOnLine(Get(line, line_f::x1), Get(line, line_f::y1), Get(line, line_f::x2),
                          Get(line, line_f::y2), px, py);
}

int IsPointInCircleRecord(const PrimitiveRecord* circle, double px, double py) {
  if (circle == nullptr) return -1;
  return Distance(Get(circle, circle_f::x), Get(circle, circle_f::y), px, py) <=
                 Get(circle, circle_f::r)
             ? 1
             : 0;
}

int GetSideOfArc(const PrimitiveRecord* arc, double px, double py) {
  if (arc == nullptr) return -1;
  const double cx = Get(arc, circle_f::x), cy = Get(arc, circle_f::y);
  const double r = Get(arc, circle_f::r);
  const double start = Get(arc, circle_f::sdeg), end = Get(arc, circle_f::edeg);
  // Points within the radius are settled here, so the segment test below only sees points outside
  // the circle. Take an arc from 0 to 180 degrees with radius 10 about the origin, whose middle is
  // (0, 10): the segment to (0, -20) crosses the lower half and gives 1, the one to (0, 20) does
  // not and gives 0.
  if (Distance(cx, cy, px, py) <= r) return 1;
  double mx, my;
  CalcArcMidPoint(arc, &mx, &my);
  double xa, ya, xb, yb;
  // The segment from the arc's middle to the point crosses the rest of the
  // circle only when the point lies on the concave side.
  return IntersectSegmentArc(cx, cy, r, end, start, mx, my, px, py, &xa, &ya, &xb, &yb) >= 1
             ? 1
             : 0;
}

int GetSideOfPrimitive(const PrimitiveRecord* records, int index, double px, double py) {
  if (records == nullptr || index < 0) return -1;
  const PrimitiveRecord* e = records + index;
  // This start value is also the answer for a type without a case, and for a polyline that has no
  // members or whose first member is neither line nor arc.
  int side = 1;
  switch (e->type()) {
    case OBJ_LINE:
      side = GetSideOfLineRecord(e, px, py);
      break;
    case OBJ_CIRCLE:
      side = IsPointInCircleRecord(e, px, py);
      break;
    case OBJ_ARC:
      side = GetSideOfArc(e, px, py);
      break;
    case OBJ_POLYLINE:
      if (e->nrec() >= 2) {
        const PrimitiveRecord* m = e + 1;
        if (m->type() == OBJ_LINE) side = GetSideOfLineRecord(m, px, py);
        if (m->type() == OBJ_ARC) side = GetSideOfArc(m, px, py);
      }
      break;
    default:
      break;
  }
  return side < 0 ? -1 : side;
}

int OffsetLineToSide(PrimitiveRecord* line, double distance, double px, double py) {
  PrimitiveRecord pair[2];
  // Both copies are built before the line is overwritten. The side code is the copy number, so a
  // point exactly on the line selects the left copy.
  MakeOffsetLinePairFromRecord(*line, distance, pair);
  *line = pair[GetSideOfLineRecord(line, px, py)];
  return 1;
}

int OffsetArcToSide(PrimitiveRecord* arc, double distance, double px, double py) {
  int side = GetSideOfArc(arc, px, py);
  if (side < 0) return 0;
  // Copy 1 of a clockwise arc lies outside, so the inside is copy 0.
  if (HasFlag(*arc, kFlagReversed)) side = 1 - side;
  PrimitiveRecord pair[4];
  MakeOffsetArcPair(arc, distance, pair);
  const PrimitiveRecord* copy = pair + 2 * side;
  // The test comes before anything is written, which keeps the arc unchanged on failure. With
  // radius 5 and distance 8 towards the inside the copy has radius -3 and is refused; the negated
  // comparison also refuses a NaN radius.
  if (!(Get(copy, circle_f::r) > 0) || Get(copy, circle_f::sdeg) == Get(arc, circle_f::edeg))
    return 0;
  arc[0] = copy[0];
  arc[1] = copy[1];
  return 1;
}

void CalcAngleGaps(double* a, double* b, double reference) {
  for (double* angle : {a, b}) {
    // Angles on both sides of zero are handled by the fold: 350 against a reference of 10 differs
    // by 340 and becomes 20. The inputs must lie within 360 degrees of each other, or the result
    // turns negative.
    const double d = std::fabs(*angle - reference);
    *angle = d > 180 ? 360 - d : d;
  }
}

void CalcAngleGapsCW(double* a, double* b, double reference) {
  // The unsigned gap does not depend on the turning direction.
  CalcAngleGaps(a, b, reference);
}

namespace {

// The arc's chain-start angle slot (sdeg, or edeg when it runs clockwise)
// and its chain-end slot.
double* ChainStartAngle(bool reversed, double* start, double* end) {
  return reversed ? end : start;
}
double* ChainEndAngle(bool reversed, double* start, double* end) {
  return reversed ? start : end;
}

// Moves the arc's joining angle to where the infinite line meets its circle
// (the crossing nearer the joining point before the join) and puts the
// line's end point `lx, ly` exactly on the arc there.
void JoinLineAndArc(double joining_before, double cx, double cy, double r, double* joining,
                    double line_x1, double line_y1, double line_x2, double line_y2,
                    double* lx, double* ly) {
  double xa, ya, xb, yb;
  const int found = IntersectLineCircle(cx, cy, r, line_x1, line_y1, line_x2, line_y2, &xa, &ya,
                                        &xb, &yb);
  // With two crossings the one nearer the old joint is kept. The old angle is still usable because
  // offsetting changes only the radius. For radius 13 about the origin, the line y = 5 and an old
  // joint at 0 degrees, (12, 5) is about 5.1 away from (13, 0) and (-12, 5) about 25.5, so the
  // joint moves to about 22.6 degrees.
  if (found == 2) {
    double qx, qy;
    PointAtAngle(cx, cy, r, joining_before, &qx, &qy);
    if (Distance(xb, yb, qx, qy) < Distance(xa, ya, qx, qy)) {
      xa = xb;
      ya = yb;
    }
  }
  if (found >= 1) *joining = CalcAngleDeg(xa - cx, ya - cy);
  // Without a crossing the joining angle keeps its value, and the line end is still placed on the
  // circle there. Computing the point from the angle makes the line meet the arc exactly where the
  // arc's stored angle puts it.
  PointAtAngle(cx, cy, r, *joining, lx, ly);
}

}  // namespace

int JoinArcAfterLine(double original_start, double original_end, bool reversed, double cx,
                     double cy, double r, double* start, double* end, double* x1, double* y1,
                     double* x2, double* y2) {
  // The arc follows the line, so the joint is the arc's chain start and the line's second point; a
  // clockwise arc is entered at its end angle.
  const double before = reversed ? original_end : original_start;
  JoinLineAndArc(before, cx, cy, r, ChainStartAngle(reversed, start, end), *x1, *y1, *x2, *y2,
                 x2, y2);
  return 1;
}

int JoinLineAfterArc(double original_start, double original_end, bool reversed, double cx,
                     double cy, double r, double* start, double* end, double* x1, double* y1,
                     double* x2, double* y2) {
  // Mirror case: the joint is where the chain leaves the arc, and the line's first point moves to
  // it.
  const double before = reversed ? original_start : original_end;
  JoinLineAndArc(before, cx, cy, r, ChainEndAngle(reversed, start, end), *x1, *y1, *x2, *y2,
                 x1, y1);
  return 1;
}

int JoinArcAfterArc(bool previous_reversed, double pcx, double pcy, double pr,
                    double* previous_start, double* previous_end, bool next_reversed,
                    double ncx, double ncy, double nr, double* next_start, double* next_end) {
  double xa, ya, xb, yb;
  const int found = IntersectCircleCircle(pcx, pcy, pr, ncx, ncy, nr, &xa, &ya, &xb, &yb);
  // Nothing has been written yet, so all four angles are unchanged when the circles do not meet.
  if (found == 0) return 0;
  double* previous_joint = ChainEndAngle(previous_reversed, previous_start, previous_end);
  // The crossing with the smaller turn from the previous arc's present joint wins, measured about
  // that arc's centre. For a joint at 10 degrees and crossings at 350 and 90 the gaps are 20 and
  // 80, so the first is taken; a tie also keeps the first. The joint must be read here, before it
  // is overwritten below.
  if (found == 2) {
    double ga = CalcAngleDeg(xa - pcx, ya - pcy);
    double gb = CalcAngleDeg(xb - pcx, yb - pcy);
    if (previous_reversed) {
      CalcAngleGapsCW(&ga, &gb, *previous_joint);
    } else {
      CalcAngleGaps(&ga, &gb, *previous_joint);
    }
    if (gb < ga) {
      xa = xb;
      ya = yb;
    }
  }
  *previous_joint = CalcAngleDeg(xa - pcx, ya - pcy);
  *ChainStartAngle(next_reversed, next_start, next_end) = CalcAngleDeg(xa - ncx, ya - ncy);
  return 1;
}

namespace {

// Working copy of an arc's geometry. The joins change start and end in it, and the record itself
// changes only through WriteArcAngles.
struct ArcView {
  double cx, cy, r, start, end;
  bool reversed;
};

ArcView ReadArc(const PrimitiveRecord* arc) {
  return {Get(arc, circle_f::x),    Get(arc, circle_f::y),    Get(arc, circle_f::r),
          Get(arc, circle_f::sdeg), Get(arc, circle_f::edeg), HasFlag(*arc, kFlagReversed)};
}

void WriteArcAngles(PrimitiveRecord* arc, double start, double end) {
  Set(arc, circle_f::sdeg, start);
  Set(arc, circle_f::edeg, end);
}

// Tangent direction of an offset arc at the point of its circle at `angle`.
double TangentAngle(const ArcView& arc, double angle) {
  double jx, jy, lx, ly, rx, ry;
  PointAtAngle(arc.cx, arc.cy, arc.r, angle, &jx, &jy);
  // The left perpendicular of the radius is the counter-clockwise tangent: at angle 0 the radius
  // points along +x and the result is 90 degrees. The direction mark plays no part, so a clockwise
  // arc gives the opposite of its travel direction.
  CalcPerpendicularPointsAtEnd(arc.cx, arc.cy, jx, jy, 1.0, &lx, &ly, &rx, &ry);
  return CalcAngleDeg(lx - jx, ly - jy);
}

// Joins the offset element `next` (with its input records `next_in`) to the
// offset element `previous` (input `previous_in`). false when two arcs
// cannot be joined.
bool JoinElements(PrimitiveRecord* previous, const PrimitiveRecord* previous_in,
                  PrimitiveRecord* next, const PrimitiveRecord* next_in, double tolerance) {
  const bool previous_line = previous->type() == OBJ_LINE;
  const bool next_line = next->type() == OBJ_LINE;
  // Both lines are cut or extended to their common crossing. Offsetting the corner (0, 0), (10,
  // 0), (10, 10) by 1 to the left gives the lines y = 1 and x = 9, and both ends move to (9, 1).
  if (previous_line && next_line) {
    double x, y;
    if (IntersectLineLine(Get(previous, line_f::x1), Get(previous, line_f::y1),
                          Get(previous, line_f::x2), Get(previous, line_f::y2),
                          Get(next, line_f::x1), Get(next, line_f::y1), Get(next, line_f::x2),
                          Get(next, line_f::y2), &x, &y) != 0) {
      Set(previous, line_f::x2, x);
      Set(previous, line_f::y2, y);
      Set(next, line_f::x1, x);
      Set(next, line_f::y1, y);
    } else {
      // No crossing was reported, as for parallel lines. The next line's start is pulled onto the
      // previous end so the chain stays connected; its far end does not move.
      Set(next, line_f::x1, Get(previous, line_f::x2));
      Set(next, line_f::y1, Get(previous, line_f::y2));
    }
    return true;
  }
  if (previous_line || next_line) {
    PrimitiveRecord* line = previous_line ? previous : next;
    PrimitiveRecord* arc = previous_line ? next : previous;
    const PrimitiveRecord* arc_in = previous_line ? next_in : previous_in;
    ArcView a = ReadArc(arc);
    double x1 = Get(line, line_f::x1), y1 = Get(line, line_f::y1);
    double x2 = Get(line, line_f::x2), y2 = Get(line, line_f::y2);
    // The angles come from the input arc, since they mark where the joint was before any join and
    // decide between two crossings.
    const double original_start = Get(arc_in, circle_f::sdeg);
    const double original_end = Get(arc_in, circle_f::edeg);
    if (previous_line) {
      JoinArcAfterLine(original_start, original_end, a.reversed, a.cx, a.cy, a.r, &a.start,
                       &a.end, &x1, &y1, &x2, &y2);
    } else {
      JoinLineAfterArc(original_start, original_end, a.reversed, a.cx, a.cy, a.r, &a.start,
                       &a.end, &x1, &y1, &x2, &y2);
    }
    SetLinePoints(line, x1, y1, x2, y2);
    WriteArcAngles(arc, a.start, a.end);
    return true;
  }
  ArcView p = ReadArc(previous);
  ArcView n = ReadArc(next);
  const double p_joint = p.reversed ? p.start : p.end;
  const double n_joint = n.reversed ? n.end : n.start;
  // The fold brings the difference into 0..90: 350 becomes 10, 200 becomes 20 and 170 becomes 10.
  // Differences near 180 count as tangent because TangentAngle ignores direction, so a
  // counter-clockwise arc running smoothly into a clockwise one shows opposite tangents.
  double u = std::fabs(TangentAngle(p, p_joint) - TangentAngle(n, n_joint));
  if (u >= 270) {
    u = std::fabs(u - 360);
  } else if (u >= 90) {
    u = std::fabs(u - 180);
  }
  // The tolerance is compared with degrees here. Tangent circles touch in a single point that
  // rounding can make them miss, so they are not sent to the intersection, where a miss would fail
  // the whole chain.
  if (u < tolerance) return true;  // tangent arcs stay as offset
  if (!JoinArcAfterArc(p.reversed, p.cx, p.cy, p.r, &p.start, &p.end, n.reversed, n.cx, n.cy,
                       n.r, &n.start, &n.end))
    return false;
  WriteArcAngles(previous, p.start, p.end);
  WriteArcAngles(next, n.start, n.end);
  return true;
}

// The copy number `side` of a line or arc element; false when the copy is
// degenerate.
bool OffsetCopy(const PrimitiveRecord* element, int side, double distance,
                PrimitiveRecord* copy) {
  if (element->type() == OBJ_LINE) {
    PrimitiveRecord pair[2];
    MakeOffsetLinePairFromRecord(*element, distance, pair);
    *copy = pair[side];
    // A copy is a pure shift, so it collapses when the input line has no length. The copy has been
    // written by then even if the result is false, and the caller must discard it.
    return !(Get(copy, line_f::x1) == Get(copy, line_f::x2) &&
             Get(copy, line_f::y1) == Get(copy, line_f::y2));
  }
  PrimitiveRecord pair[4];
  MakeOffsetArcPair(element, distance, pair);
  copy[0] = pair[2 * side];
  copy[1] = pair[2 * side + 1];
  return Get(copy, circle_f::r) > 0 && Get(copy, circle_f::sdeg) != Get(copy, circle_f::edeg);
}

}  // namespace

int OffsetChain(PrimitiveRecord* run, int picked, int count, double distance, double px,
                double py, double tolerance) {
  if (run == nullptr || count < 1 || picked < 0 || picked >= count) return -1;
  int side = GetSideOfPrimitive(run, picked, px, py);
  if (side < 0) return -1;
  int last = count - 1;
  const int closed = IsChainClosed(run, 0, last, tolerance);
  if (closed < 0) return -1;
  // Copy number `side` must lie on the point's side for every element: the
  // copies of a clockwise arc are numbered the other way round. A polyline
  // is decided by its first member, so that member counts here too.
  const int side_element = run[picked].type() == OBJ_POLYLINE && picked + 1 < count ? picked + 1
                                                                                      : picked;
  // Example: a point inside a clockwise arc gives side 1, but that arc's smaller copy is number 0.
  // After the flip the number means right or left of travel and fits the other elements of the
  // oriented chain too.
  if (run[side_element].type() == OBJ_ARC && HasFlag(run[side_element], kFlagReversed))
    side = 1 - side;

  std::vector<PrimitiveRecord> output;
  try {
    // The copies take at most `count` records; the spare three hold the second copy of the first
    // element used for closing (two records for an arc) and the end record. Working here lets
    // every failure before the final copy leave the run untouched.
    output.assign(static_cast<std::size_t>(count) + 3, EndMarkerRecord());
  } catch (const std::bad_alloc&) {
    return -1;
  }

  int out = 0;
  int previous = -1;       // output index of the element to join to
  int previous_in = -1;    // its input index
  int first_out = -1;      // output index of the first input element's copy
  int first_in = -1;       // input index of the first line or arc
  int head_out = -1;       // polyline head whose members are being offset
  int head_end = 0;        // input index where that polyline ends
  // A head is copied with its input record count, which is too large once a member has been
  // dropped. A head with four lines and count 5 that loses one line gets 4.
  auto close_head = [&](int i) {
    if (head_out >= 0 && i >= head_end) {
      output[head_out].set_nrec(static_cast<std::uint16_t>(out - head_out));
      head_out = -1;
    }
  };
  int i = 0;
  while (i < count) {
    // This must run before the current element is written, or a record behind the polyline would
    // be counted as its member.
    close_head(i);
    const PrimitiveRecord* e = run + i;
    const int type = e->type();
    if (type == EMARK) break;
    if (type == OBJ_POLYLINE) {
      head_out = out;
      // A count of 0 is taken as 1. Only the head is stepped over, so its members go through the
      // loop as ordinary elements, and `previous` is kept so the first member joins whatever came
      // before the polyline.
      head_end = i + std::max<int>(e->nrec(), 1);
      output[out++] = *e;
      i += 1;
      continue;
    }
    // Circles leave `previous` alone, so the elements before and after one are joined to each
    // other. A circle shrunk to nothing is left out.
    if (type == OBJ_CIRCLE && i + 1 < count) {
      PrimitiveRecord pair[4];
      MakeOffsetCirclePair(e, distance, pair);
      if (Get(&pair[2 * side], circle_f::r) > 0) {
        output[out++] = pair[2 * side];
        output[out++] = pair[2 * side + 1];
      }
      i += 2;
      continue;
    }
    if (type != OBJ_LINE && !(type == OBJ_ARC && i + 1 < count)) return -1;
    const int size = type == OBJ_ARC ? 2 : 1;
    // Set even if this element's copy turns out degenerate. In that case first_out stays -1 and
    // the closing step below is skipped.
    if (first_in < 0) first_in = i;
    if (OffsetCopy(e, side, distance, &output[out])) {
      // The join adjusts the end of the copy already stored as well as the start of the new one.
      // Since `previous` names the last copy kept, a dropped element is bridged by joining its
      // neighbours.
      if (previous >= 0 &&
          !JoinElements(&output[previous], run + previous_in, &output[out], e, tolerance))
        return -1;
      if (i == first_in) first_out = out;
      previous = out;
      previous_in = i;
      out += size;
    } else {
      // The degenerate copy was already written at this place. It is blanked and `out` stays, so
      // the next element reuses the slot.
      output[out] = EndMarkerRecord();
      if (size == 2) output[out + 1] = EndMarkerRecord();
    }
    i += size;
  }
  // Closes a polyline that reaches the end of the run, for which the loop has no further turn.
  close_head(count);

  // A single kept element has no other copy to join. For a counter-clockwise square of side 10
  // from the origin, offset by 1 to the left, the last copy runs down x = 1 and the extra copy
  // along y = 1; they meet in (1, 1), which becomes the last copy's end and the first copy's
  // start.
  if (closed > 0 && first_out >= 0 && previous >= 0 && previous != first_out) {
    // Offset the first element once more behind the last one, join it, and
    // give the first copy the joined start.
    PrimitiveRecord* extra = &output[out];
    // The result needs no test: the same element with the same side and distance already gave a
    // usable copy when first_out was set.
    OffsetCopy(run + first_in, side, distance, extra);
    if (!JoinElements(&output[previous], run + previous_in, extra, run + first_in, tolerance))
      return -1;
    PrimitiveRecord* first = &output[first_out];
    // Only the chain start is taken over, because the first copy's other end already carries its
    // join with the second element.
    if (first->type() == OBJ_LINE) {
      Set(first, line_f::x1, Get(extra, line_f::x1));
      Set(first, line_f::y1, Get(extra, line_f::y1));
    } else {
      // A clockwise arc starts the chain at its end angle, so that is the field to transfer.
      const bool reversed = HasFlag(*first, kFlagReversed);
      const auto field = reversed ? circle_f::edeg : circle_f::sdeg;
      Set(first, field, Get(extra, field));
    }
    extra[0] = EndMarkerRecord();
    extra[1] = EndMarkerRecord();
  }

  output[out] = EndMarkerRecord();
  // First write to the caller's records. It includes the end record, so the run needs room for one
  // more than the kept count.
  std::copy(output.begin(), output.begin() + out + 1, run);
  int kept = out;
  // Joins can move points until an element collapses, so the result is validated again and `kept`
  // shrinks by what is dropped. If validation runs out of memory, `kept` still holds the full
  // count and the offset records stand as they are.
  if (!ValidateRecordsInPlace(run, &kept)) return kept > 0 ? kept : -1;
  return kept > 0 ? kept : -1;
}

}  // namespace geometry
