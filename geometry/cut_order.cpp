/*
 * Decides which of two cutters meets a chain of lines and arcs first. Different element indexes
 * settle the order at once; for equal ones CutPoint finds where both cutters meet that element and
 * PositionAlong turns the points into comparable positions. The answer is 1 when the first cut
 * lies further along, 0 when it does not, and -1 when it cannot be decided. The public functions
 * pick the cutter's first or last element and pass it on to Compare, which does the work.
 */
#include "geometry/cut_order.h"

#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_internal.h"
#include "geometry/intersections.h"

namespace geometry {

using namespace chain_detail;
namespace line_f = fields::line;
namespace circle_f = fields::circle;

namespace {

bool IsLine(const PrimitiveRecord* r) { return r->type() == OBJ_LINE; }
bool IsArcOrCircle(const PrimitiveRecord* r) {
  return r->type() == OBJ_ARC || r->type() == OBJ_CIRCLE;
}

// The reference point that picks one of two crossings: a line cutter's
// first (second) point, an arc cutter's chain-start (chain-end) point.
void CutterReference(const PrimitiveRecord* cutter, bool reverse, double* x, double* y) {
  if (IsLine(cutter)) {
    *x = Get(cutter, reverse ? line_f::x2 : line_f::x1);
    *y = Get(cutter, reverse ? line_f::y2 : line_f::y1);
    return;
  }
  // The chain start of a clockwise arc lies at its end angle.
  const bool at_end = HasFlag(*cutter, kFlagReversed) != reverse;
  // The flag and reverse cancel out: a counter-clockwise arc read forward and a clockwise arc read
  // in reverse both use the start angle, the other two cases the end angle.
  PointAtAngle(Get(cutter, circle_f::x), Get(cutter, circle_f::y), Get(cutter, circle_f::r),
               Get(cutter, at_end ? circle_f::edeg : circle_f::sdeg), x, y);
}

// Where the cutter meets the element; false when it misses or either is of
// another kind.
bool CutPoint(const PrimitiveRecord* element, const PrimitiveRecord* cutter, bool reverse,
              double* x, double* y) {
  double xa, ya, xb, yb;
  int found = 0;
  if (IsLine(cutter)) {
    const double c1x = Get(cutter, line_f::x1), c1y = Get(cutter, line_f::y1);
    const double c2x = Get(cutter, line_f::x2), c2y = Get(cutter, line_f::y2);
    if (IsLine(element)) {
      // The crossing of the infinite lines counts, also outside the segments.
      return IntersectLineLine(Get(element, line_f::x1), Get(element, line_f::y1),
                               Get(element, line_f::x2), Get(element, line_f::y2), c1x, c1y,
                               c2x, c2y, x, y) != 0;
    }
    // A full circle is not accepted as an element, only as a cutter.
    if (element->type() != OBJ_ARC) return false;
    found = IntersectLineArc(Get(element, circle_f::x), Get(element, circle_f::y),
                             Get(element, circle_f::r), Get(element, circle_f::sdeg),
                             Get(element, circle_f::edeg), c1x, c1y, c2x, c2y, &xa, &ya, &xb,
                             &yb);
  } else if (IsArcOrCircle(cutter)) {
    // Only centre and radius of the cutter are used, so an arc cutter cuts with its whole circle;
    // its angles matter just for choosing between two crossings.
    const double cx = Get(cutter, circle_f::x), cy = Get(cutter, circle_f::y);
    const double r = Get(cutter, circle_f::r);
    if (IsLine(element)) {
      found = IntersectSegmentCircle(cx, cy, r, Get(element, line_f::x1),
                                     Get(element, line_f::y1), Get(element, line_f::x2),
                                     Get(element, line_f::y2), &xa, &ya, &xb, &yb);
    } else if (element->type() == OBJ_ARC) {
      found = IntersectCircleArc(cx, cy, r, Get(element, circle_f::x), Get(element, circle_f::y),
                                 Get(element, circle_f::r), Get(element, circle_f::sdeg),
                                 Get(element, circle_f::edeg), &xa, &ya, &xb, &yb);
    } else {
      return false;
    }
  } else {
    return false;
  }
  if (found <= 0) return false;
  // With a single crossing the second pair is not looked at. For a line cutter from (0, 0) to (10,
  // 0) that crosses an arc at x = 3 and x = 7, the forward reference picks 3 and the reverse one
  // 7; a tie keeps the first.
  if (found == 2) {
    double rx, ry;
    CutterReference(cutter, reverse, &rx, &ry);
    if (Distance(xb, yb, rx, ry) < Distance(xa, ya, rx, ry)) {
      xa = xb;
      ya = yb;
    }
  }
  *x = xa;
  *y = ya;
  return true;
}

// Position of a point along an element: distance from a line's start, sweep
// from an arc's chain start.
double PositionAlong(const PrimitiveRecord* element, double x, double y) {
  // Positions are lengths on lines and degrees on arcs, so they can be compared only within one
  // element.
  if (IsLine(element)) return Distance(Get(element, line_f::x1), Get(element, line_f::y1), x, y);
  double angle = CalcAngleDeg(x - Get(element, circle_f::x), y - Get(element, circle_f::y));
  // The sweep helpers convert two angles at a time; the second is a dummy here.
  double unused = 0;
  // For an arc from 30 to 120 degrees, a point at 100 has position 70 when the chain runs
  // counter-clockwise, but 20 when it runs clockwise from 120.
  if (HasFlag(*element, kFlagReversed)) {
    CalcSweepsCW(&angle, &unused, Get(element, circle_f::edeg));
  } else {
    CalcSweepsCCW(&angle, &unused, Get(element, circle_f::sdeg));
  }
  return angle;
}

int Compare(const PrimitiveRecord* chain, int index1, int index2,
            const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2, bool reverse,
            bool line_cutters) {
  // Decided before the checks below, so cutters and chain may be null when the indexes differ.
  if (index1 > index2) return 1;
  if (index1 < index2) return 0;
  if (chain == nullptr || cutter1 == nullptr || cutter2 == nullptr || index1 < 0) return -1;
  const PrimitiveRecord* element = chain + index1;
  if (!IsLine(element) && element->type() != OBJ_ARC) return -1;
  // Both cutters must be of the announced family; a line paired with an arc is undecidable, not an
  // error of geometry.
  const bool cutters_fit = line_cutters ? IsLine(cutter1) && IsLine(cutter2)
                                        : IsArcOrCircle(cutter1) && IsArcOrCircle(cutter2);
  if (!cutters_fit) return -1;
  double x1, y1, x2, y2;
  if (!CutPoint(element, cutter1, reverse, &x1, &y1) ||
      !CutPoint(element, cutter2, reverse, &x2, &y2))
    return -1;
  const double p1 = PositionAlong(element, x1, y1);
  const double p2 = PositionAlong(element, x2, y2);
  // The distance from the start has no sign, and a line cutter can meet the element's extension.
  // On a line from (0, 0) to (10, 0), cuts at x = -2 and x = 2 both have position 2; their
  // distances to the end, 12 and 8, put the first one earlier.
  if (line_cutters && IsLine(element)) {
    if (p2 < p1) return 1;
    if (p1 < p2) return 0;
    const double ex = Get(element, line_f::x2), ey = Get(element, line_f::y2);
    return Distance(x2, y2, ex, ey) <= Distance(x1, y1, ex, ey) ? 0 : 1;
  }
  // Equal positions count as the first cut not being later.
  return p1 <= p2 ? 0 : 1;
}

// The cutter's first element: a polyline head is stepped over.
const PrimitiveRecord* FirstCutterElement(const PrimitiveRecord* cutter) {
  // A polyline head must be followed by at least one record, since the step is made without a
  // count.
  if (cutter != nullptr && cutter->type() == OBJ_POLYLINE) return cutter + 1;
  return cutter;
}

// The cutter's last element among its `count` records.
const PrimitiveRecord* LastCutterElement(const PrimitiveRecord* cutter, int count) {
  if (cutter == nullptr || count < 1) return nullptr;
  // An arc or circle may be followed by a CMARK record, which is no element of its own; the arc
  // before it is the last element then.
  if (count >= 2 && IsArcOrCircle(cutter + count - 2) && cutter[count - 1].type() == CMARK)
    return cutter + count - 2;
  return cutter + count - 1;
}

}  // namespace

int CompareLineJoinDistances(const PrimitiveRecord* chain, int index1, int index2,
                             PrimitiveRecord cutter1, PrimitiveRecord cutter2) {
  // The two flags are reverse and line_cutters; the other three wrappers differ only in these and
  // in how the cutters are passed.
  return Compare(chain, index1, index2, &cutter1, &cutter2, false, true);
}

int CompareLineJoinDistancesReverse(const PrimitiveRecord* chain, int index1, int index2,
                                    PrimitiveRecord cutter1, PrimitiveRecord cutter2) {
  return Compare(chain, index1, index2, &cutter1, &cutter2, true, true);
}

int CompareArcJoinDistances(const PrimitiveRecord* chain, int index1, int index2,
                            const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2) {
  return Compare(chain, index1, index2, cutter1, cutter2, false, false);
}

int CompareArcJoinDistancesReverse(const PrimitiveRecord* chain, int index1, int index2,
                                   const PrimitiveRecord* cutter1,
                                   const PrimitiveRecord* cutter2) {
  return Compare(chain, index1, index2, cutter1, cutter2, true, false);
}

int CompareJoinDistances(const PrimitiveRecord* chain, int index1, int index2,
                         const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2) {
  if (index1 != index2) return index1 > index2 ? 1 : 0;
  const PrimitiveRecord* c1 = FirstCutterElement(cutter1);
  const PrimitiveRecord* c2 = FirstCutterElement(cutter2);
  // Must come before the calls below, which dereference both pointers to copy line cutters.
  if (c1 == nullptr || c2 == nullptr) return -1;
  // The first cutter alone chooses the comparison; if the second is of the other family, Compare
  // answers -1.
  if (IsLine(c1)) return CompareLineJoinDistances(chain, index1, index2, *c1, *c2);
  if (IsArcOrCircle(c1)) return CompareArcJoinDistances(chain, index1, index2, c1, c2);
  return -1;
}

int CompareJoinDistancesReverse(const PrimitiveRecord* chain, int index1, int index2,
                                const PrimitiveRecord* cutter1, const PrimitiveRecord* cutter2,
                                int cutter_count) {
  if (index1 != index2) return index1 > index2 ? 1 : 0;
  // One count serves both cutters, so they must have the same number of records. Reverse changes
  // which end of a cutter is used, not the meaning of the result: 1 still says the first cut lies
  // further along the chain.
  const PrimitiveRecord* c1 = LastCutterElement(cutter1, cutter_count);
  const PrimitiveRecord* c2 = LastCutterElement(cutter2, cutter_count);
  if (c1 == nullptr || c2 == nullptr) return -1;
  if (IsLine(c1)) return CompareLineJoinDistancesReverse(chain, index1, index2, *c1, *c2);
  if (IsArcOrCircle(c1))
    return CompareArcJoinDistancesReverse(chain, index1, index2, c1, c2);
  return -1;
}

}  // namespace geometry
