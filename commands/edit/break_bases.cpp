/*
 * Works out which part of a target lies between two base lines, or inside one base curve, and is
 * to be removed. SplitTargetBetweenBases is the way in: it refuses unusable figures and chooses
 * one of four routines by the kinds of base and target. Each routine finds the crossings, orders
 * them along the target and fills a PieceSplit with consecutive pieces and their flags. A result
 * of 0 means that nothing is to be cut, and the split should then not be used.
 */
#include "commands/edit/break_bases.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "commands/edit/break_command.h"
#include "commands/edit/curve_cuts.h"
#include "commands/edit/cut_geometry.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
using namespace cuts;  // NOLINT: the shared curve shapes

namespace {

struct Segment {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

Segment SegmentOf(const PrimitiveRecord* r) {
  return {Get(r, line::x1), Get(r, line::y1), Get(r, line::x2), Get(r, line::y2)};
}

// Whether two directions lie within 90 degrees of each other (modulo 360).
bool Near90(double d, double e) { return !Opposed(d, e); }

// The line oriented as the between test wants it (see IsBetweenBaseLines).
Segment Oriented(Segment s, bool crossing, double qx, double qy, command::Point2d pick) {
  if (!crossing) return s;
  const double r1 = Dist2(s.x1, s.y1, qx, qy), r2 = Dist2(s.x2, s.y2, qx, qy);
  // An end lying on Q has no direction from there, so it is tested by distance first and counts as
  // one side.
  const bool one_side = r1 <= 1e-18 || r2 <= 1e-18 ||
                        Near90(Direction(s.x1 - qx, s.y1 - qy), Direction(s.x2 - qx, s.y2 - qy));
  if (one_side) {
    // Towards Q: the farther end first.
    if (r2 > r1) std::swap(s.x1, s.x2), std::swap(s.y1, s.y2);
    return s;
  }
  // The line runs through Q, so the pick decides: the end on the picked side becomes the first,
  // and the line points from there towards Q.
  if (Near90(Direction(s.x2 - qx, s.y2 - qy), Direction(pick.x - qx, pick.y - qy)))
    std::swap(s.x1, s.x2), std::swap(s.y1, s.y2);
  return s;
}

// Left of the line's direction (the direction to the point, measured from
// the line's, below 180).
bool LeftOf(const Segment& s, double px, double py) {
  // A point on the line ahead of the first end gives 0 and counts as left; one behind it gives 180
  // and does not.
  double d = Direction(px - s.x1, py - s.y1) - Direction(s.x2 - s.x1, s.y2 - s.y1);
  if (d < 0) d += 360;
  return d < 180;
}

bool Parallel(const Segment& a, const Segment& b) {
  // Either test is enough. Callers intersect the two lines only when both fail.
  return geometry::IsParallel(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2) ||
         geometry::IsParallelByAngle(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2);
}

// The parameter of P along the segment (0 at its first end, 1 at its
// second).
double ParamOn(const Segment& s, double px, double py) {
  const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
  // The foot of the perpendicular counts: on (0,0)-(10,0) the point (4,3) gives 40 / 100 = 0.4.
  // The segment must have a length, or this divides by 0.
  return ((px - s.x1) * dx + (py - s.y1) * dy) / (dx * dx + dy * dy);
}

// Angles along an arc from its start, raised by 360 where the arc runs
// through 0, so they can be sorted and averaged.
double Unwrapped(const Curve& c, double angle) {
  if (!c.open) return angle;
  // On an arc from 300 to 60 the angle 30 becomes 390, before the end at 420. The tolerance keeps
  // a cut right at the start from being raised by a whole turn.
  double a = angle;
  while (a < c.start - 1e-9) a += 360;
  while (a > c.start + 360 + 1e-9) a -= 360;
  return a;
}

// Equal start and end count as a full turn.
double UnwrappedEnd(const Curve& c) { return c.end <= c.start ? c.end + 360 : c.end; }

// Fills the split with consecutive pieces between the sorted cuts (the last
// wrapping to the first plus 360 on a full curve, start and end added on an
// arc), each flagged by `removed` of its middle. 0 when nothing goes.
template <class Removed>
int PiecesBetweenCuts(const Curve& t, std::vector<double> cuts, Removed removed,
                      PieceSplit* split) {
  split->Reset();
  for (double& a : cuts) a = Unwrapped(t, a);
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> bounds;
  if (t.open) {
    bounds.push_back(t.start);
    for (double a : cuts) bounds.push_back(a);
    bounds.push_back(UnwrappedEnd(t));
  } else {
    // A full curve has no ends of its own, so the cuts alone bound it and there must be at least
    // one. Cuts at 20 and 100 give the pieces 20 to 100 and 100 to 380.
    bounds = cuts;
    bounds.push_back(cuts.front() + 360);
  }
  // The split has room for five pieces, just what an arc with four cuts needs.
  const int pieces = std::min<int>(5, static_cast<int>(bounds.size()) - 1);
  int any = 0;
  for (int k = 0; k < pieces; ++k) {
    const double s = bounds[k], e = bounds[k + 1];
    double mx = 0, my = 0;
    // No cut lies inside a piece, so its middle can answer for the whole of it.
    PointAt(t, (s + e) / 2, &mx, &my);
    // Despite the field's name, 1 marks a piece that goes and 0 one that stays.
    split->keep[k] = removed(mx, my) ? 1 : 0;
    any |= split->keep[k];
    split->bounds[2 * k] = s;
    split->bounds[2 * k + 1] = e;
  }
  for (int k = pieces; k < 5; ++k) {
    // Unused places are pieces of no length flagged as going, so they leave nothing behind.
    split->keep[k] = 1;
    split->bounds[2 * k] = split->bounds[2 * k + 1] = bounds.back();
  }
  return any;
}

// The arc keeps its two ends and loses the part between two cuts a and b:
// flags (0, 1, 0, 1, 1) over the four sorted values.
void RemoveBetween(const Curve& t, double a, double b, PieceSplit* split) {
  split->Reset();
  double s[4] = {t.start, Unwrapped(t, a), Unwrapped(t, b), UnwrappedEnd(t)};
  if (!t.open) s[1] = a, s[2] = b, s[3] = 360;
  // Only the two cuts are sorted; the ends stay outermost. On an arc from 300 to 60, cuts at 30
  // and 330 give 300, 330, 390, 420, and 330 to 390 goes.
  std::sort(s + 1, s + 3);
  SetPieceFlags(*split, 0, 1, 0, 1, 1);
  SetPieceBounds(*split, s[0], s[1], s[2], s[3], s[3], s[3]);
}

}  // namespace

int IsBetweenBaseLines(const BreakBases& bases, double px, double py) {
  Segment a = SegmentOf(bases.first), b = SegmentOf(bases.second);
  if (Parallel(a, b)) {
    // Parallel lines must point the same way, or a point between them would be on the same side of
    // both.
    if (Opposed(Direction(a.x2 - a.x1, a.y2 - a.y1), Direction(b.x2 - b.x1, b.y2 - b.y1)))
      std::swap(b.x1, b.x2), std::swap(b.y1, b.y2);
  } else {
    double qx = 0, qy = 0;
    geometry::IntersectLineLine(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, &qx, &qy);
    a = Oriented(a, true, qx, qy, bases.pick1);
    b = Oriented(b, true, qx, qy, bases.pick2);
  }
  // Both crossing lines now point towards Q. With one from (10,0) and one from (0,10) to the
  // origin, (5,5) is right of the first and left of the second, hence between; (-5,5) is right of
  // both. The wedge opposite, as at (-5,-5), counts as between too.
  const int between = LeftOf(a, px, py) != LeftOf(b, px, py) ? 1 : 0;
  return bases.invert ? 1 - between : between;
}

int SplitLineAtBaseLines(const BreakBases& bases, const PrimitiveRecord* target,
                         PieceSplit* split) {
  const Segment t = SegmentOf(target);
  double tp[2] = {};
  const PrimitiveRecord* base[2] = {bases.first, bases.second};
  for (int i = 0; i < 2; ++i) {
    const Segment s = SegmentOf(base[i]);
    if (geometry::IsParallelByAngle(t.x1, t.y1, t.x2, t.y2, s.x1, s.y1, s.x2, s.y2)) return 0;
    double x = 0, y = 0;
    const int hit =
        geometry::IntersectLineLine(t.x1, t.y1, t.x2, t.y2, s.x1, s.y1, s.x2, s.y2, &x, &y);
    // In automatic mode a crossing counts only with result 1; otherwise any result but 0 will do.
    if (hit == 0 || (bases.automatic && hit != 1)) return 0;
    tp[i] = ParamOn(t, x, y);
  }
  // Only what lies on the target goes: nothing is added beyond its ends.
  const double lo = std::max(0.0, std::min(tp[0], tp[1]));
  // Crossings at -0.2 and 0.4 along the target remove 0 to 0.4. With 1.2 and 1.5 the low end
  // becomes 1.2 and the high end 1, so there is nothing to cut.
  const double hi = std::min(1.0, std::max(tp[0], tp[1]));
  if (!(hi > lo)) return 0;
  split->Reset();
  const double dx = t.x2 - t.x1, dy = t.y2 - t.y1;
  OrderLinePoints(t.x1, t.y1, t.x2, t.y2, t.x1 + lo * dx, t.y1 + lo * dy, t.x1 + hi * dx,
                  t.y1 + hi * dy, split->xs, split->ys);
  SetPieceFlags(*split, 0, 1, 0, 1, 1);
  return 1;
}

int SplitLineAtBaseCurve(const BreakBases& bases, const PrimitiveRecord* target,
                         PieceSplit* split) {
  const Segment t = SegmentOf(target);
  const Curve c = CurveOf(bases.first);
  // In automatic mode the target as drawn must meet the base as drawn, before its full extension
  // is considered.
  if (bases.automatic && LineCurve(c, false, true, t.x1, t.y1, t.x2, t.y2).n == 0) return 0;
  // The full curve's two points, in the target's direction.
  const Points p = LineCurve(c, true, false, t.x1, t.y1, t.x2, t.y2);
  if (p.n != 2) return 0;
  // Both ends of the target must lie outside the curve.
  if (SideOfTangent(bases.first, p.x[0], p.y[0], t.x1, t.y1) == 1 ||
      SideOfTangent(bases.first, p.x[1], p.y[1], t.x2, t.y2) == 1)
    return 0;
  // Both points were found on the full curve, so an arc must really reach each of them.
  if (c.open && (!OnFigure(c, p.x[0], p.y[0]) || !OnFigure(c, p.x[1], p.y[1]))) return 0;
  split->Reset();
  SetPiecePoints(*split, t.x1, t.y1, p.x[0], p.y[0], p.x[1], p.y[1], t.x2, t.y2);
  SetPieceFlags(*split, 0, 1, 0, 1, 1);
  return 1;
}

int SplitCurveAtBaseCurve(const BreakBases& bases, const PrimitiveRecord* target,
                          PieceSplit* split) {
  const Curve t = CurveOf(target), b = CurveOf(bases.first);
  const Points p = CurveCurve(t, false, b, false);
  // One common point cannot bound a piece.
  if (p.n < 2) return 0;
  std::vector<double> cuts;
  for (int i = 0; i < p.n; ++i) cuts.push_back(AngleOf(t, p.x[i], p.y[i]));
  return PiecesBetweenCuts(
      t, cuts,
      [&](double x, double y) { return SideOfCurve(bases.first, x, y, bases.view) == 1; },
      split);
}

int SplitCurveAtBaseLines(const BreakBases& bases, const PrimitiveRecord* target,
                          PieceSplit* split) {
  const Curve t = CurveOf(target);
  BreakBases b = bases;
  Segment l1 = SegmentOf(b.first), l2 = SegmentOf(b.second);
  // s1 and s2 hold the crossings of the figures as drawn, m1 and m2 the counts for the full curve
  // and the endless line. A count of 1 there means that the line is a tangent.
  Points s1 = LineCurve(t, false, true, l1.x1, l1.y1, l1.x2, l1.y2);
  Points s2 = LineCurve(t, false, true, l2.x1, l2.y1, l2.x2, l2.y2);
  int m1 = LineCurve(t, true, false, l1.x1, l1.y1, l1.x2, l1.y2).n;
  int m2 = LineCurve(t, true, false, l2.x1, l2.y1, l2.x2, l2.y2).n;
  if (m1 == 0 && m2 == 0) return 0;
  if (s1.n == 0 || s2.n == 0) return 0;
  auto between = [&](double x, double y) { return IsBetweenBaseLines(b, x, y) == 1; };
  // For a circle of radius 10 about the origin and the lines y = 5 and y = -5, the cuts are 30,
  // 150, 210 and 330. The pieces around 180 and 360 go, those around 90 and 270 stay.
  if (s1.n == 2 && s2.n == 2) {
    std::vector<double> cuts;
    for (const Points* s : {&s1, &s2})
      for (int i = 0; i < 2; ++i) cuts.push_back(AngleOf(t, s->x[i], s->y[i]));
    return PiecesBetweenCuts(t, cuts, between, split);
  }
  if (s1.n == 1 && s2.n == 1) {
    split->Reset();
    if (m1 == 1 && m2 == 1) {
      // Two tangents: the whole target goes.
      SetPieceFlags(*split, 1, 1, 1, 1, 1);
      SetPieceBounds(*split, t.start, t.end, t.end, t.end, t.end, t.end);
      return 1;
    }
    const double a = AngleOf(t, s1.x[0], s1.y[0]), c = AngleOf(t, s2.x[0], s2.y[0]);
    if (!t.open && !geometry::AnglesEqual(a, c)) {
      if (geometry::AnglesEqual(a, 0) && geometry::AnglesEqual(c, 0)) return 0;
      double x = 0, y = 0;
      auto flag_at = [&](double angle) {
        PointAt(t, angle, &x, &y);
        return between(x, y) ? 1 : 0;
      };
      if (m1 == 1 || m2 == 1) {
        // Beside the tangent point the between test is unsure: the flags are
        // taken just either side of the other line's crossing.
        const double o = m1 == 1 ? c : a;
        // The first piece runs from a to c. It ends at o when o is c, so it is probed just before
        // o, and it starts at o when o is a, so it is probed just after.
        const int sign = m1 == 1 ? -1 : 1;
        SetPieceFlags(*split, flag_at(o + sign * 0.01), flag_at(o - sign * 0.01), 1, 1, 1);
        SetPieceBounds(*split, a, c, a, a, a, a);
        return 1;
      }
      double lo = std::min(a, c), hi = std::max(a, c);
      // The two pieces are tested at opposite middles: for 40 and 100 these are 70 and 250. Equal
      // answers mean that the lines do not divide the curve.
      const int f0 = flag_at((lo + hi) / 2), f1 = flag_at((hi + lo + 360) / 2);
      if (f0 == f1) return 0;
      SetPieceFlags(*split, f0, f1, 1, 1, 1);
      SetPieceBounds(*split, lo, hi, lo, lo, lo, lo);
      return 1;
    }
    RemoveBetween(t, a, c, split);
    return 1;
  }
  // One line crosses twice, the other once: the first base is made the one
  // with two points.
  if (s1.n == 1) {
    // Points, counts, lines, bases and picks change places together; the between test reads b and
    // would otherwise match a line with the other one's pick.
    std::swap(s1, s2), std::swap(m1, m2), std::swap(l1, l2);
    std::swap(b.first[0], b.second[0]), std::swap(b.pick1, b.pick2);
  }
  const double a0 = AngleOf(t, s1.x[0], s1.y[0]), a1 = AngleOf(t, s1.x[1], s1.y[1]);
  const double x = AngleOf(t, s2.x[0], s2.y[0]);
  split->Reset();
  // The second line is the tangent here and cuts nothing off, so only the first line's two points
  // bound the pieces.
  if (m1 == 1 || m2 == 1) {
    if (!t.open) {
      std::vector<double> cuts = {a0, a1};
      return PiecesBetweenCuts(t, cuts, between, split);
    }
    double s[4] = {t.start, Unwrapped(t, a0), Unwrapped(t, a1), UnwrappedEnd(t)};
    std::sort(s + 1, s + 3);
    // The part of the arc holding the tangent point goes: with an arc from 0 to 180, cuts at 40
    // and 100 and the tangent at 20, that is 0 to 40.
    if (geometry::IsAngleOnArc(s[0], s[1], x)) {
      SetPieceFlags(*split, 1, 0, 1, 1, 1);
      SetPieceBounds(*split, s[0], s[1], s[3], s[3], s[3], s[3]);
    } else if (geometry::IsAngleOnArc(s[2], s[3], x)) {
      SetPieceFlags(*split, 0, 1, 1, 1, 1);
      SetPieceBounds(*split, s[0], s[2], s[3], s[3], s[3], s[3]);
    } else {
      SetPieceFlags(*split, 0, 1, 0, 1, 1);
      SetPieceBounds(*split, s[0], s[1], s[2], s[3], s[3], s[3]);
    }
    return 1;
  }
  // Which of the first line's two points pairs with the second line's.
  int pick = 0;
  const double px = s2.x[0], py = s2.y[0];
  if (Parallel(l1, l2)) {
    // Between parallel lines the nearer point is on the same side of the curve.
    pick = Dist2(s1.x[1], s1.y[1], px, py) < Dist2(s1.x[0], s1.y[0], px, py) ? 1 : 0;
  } else {
    double qx = 0, qy = 0;
    geometry::IntersectLineLine(l1.x1, l1.y1, l1.x2, l1.y2, l2.x1, l2.y1, l2.x2, l2.y2, &qx, &qy);
    // Q is outside when the way to it from the centre crosses the full curve.
    const bool q_outside = LineCurve(t, true, true, t.cx, t.cy, qx, qy).n == 1;
    const int farther = Dist2(s1.x[1], s1.y[1], qx, qy) > Dist2(s1.x[0], s1.y[0], qx, qy) ? 1 : 0;
    if (q_outside) {
      // Seen from outside, far pairs with far and near with near. The farther point is assumed
      // until the second line's point proves to be the nearer of its two full crossings.
      pick = farther;
      const Points full2 = LineCurve(t, true, false, l2.x1, l2.y1, l2.x2, l2.y2);
      if (full2.n == 2) {
        const int nearer2 =
            Dist2(full2.x[1], full2.y[1], qx, qy) < Dist2(full2.x[0], full2.y[0], qx, qy) ? 1 : 0;
        if (Dist2(full2.x[nearer2], full2.y[nearer2], px, py) <
            Dist2(full2.x[1 - nearer2], full2.y[1 - nearer2], px, py))
          pick = 1 - farther;
      }
    } else {
      // With Q inside, the two points lie on either side of it, and the one towards the first pick
      // is taken.
      const double toward = Direction(b.pick1.x - qx, b.pick1.y - qy);
      pick = Near90(Direction(s1.x[1] - qx, s1.y[1] - qy), toward) ? 1 : 0;
    }
  }
  const double a = pick ? a1 : a0;
  if (!t.open) {
    std::vector<double> cuts = {a, x};
    if (geometry::AnglesEqual(a, x)) return 0;
    return PiecesBetweenCuts(t, cuts, between, split);
  }
  RemoveBetween(t, a, x, split);
  return 1;
}

int SplitTargetBetweenBases(const BreakBases& bases, const PrimitiveRecord* target,
                            PieceSplit* split) {
  const int base_type = bases.first[0].type();
  const bool base_line = base_type == geometry::OBJ_LINE;
  if (!base_line && !IsCurveType(base_type)) return 0;
  // The second base is checked only for lines, since a base curve stands alone.
  if (!IsUsableCutFigure(bases.first) || (base_line && !IsUsableCutFigure(bases.second)) ||
      !IsUsableCutFigure(target))
    return 0;
  const int type = target->type();
  if (type == geometry::OBJ_LINE) {
    // A line of no length has no direction, and ParamOn would divide by 0.
    if (Get(target, line::x1) == Get(target, line::x2) &&
        Get(target, line::y1) == Get(target, line::y2))
      return 0;
    return base_line ? SplitLineAtBaseLines(bases, target, split)
                     : SplitLineAtBaseCurve(bases, target, split);
  }
  if (!IsCurveType(type)) return 0;
  return base_line ? SplitCurveAtBaseLines(bases, target, split)
                   : SplitCurveAtBaseCurve(bases, target, split);
}

}  // namespace commands::edit
