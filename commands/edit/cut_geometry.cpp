/*
 * Works out how a cut or an extension divides a figure, and leaves the drawing itself untouched.
 * SplitTargetAtBoundary is the general entry: it turns away unusable records and picks the line or
 * curve routine by record type, while SplitLineAtPosition, SplitCurveAtPosition and
 * SplitCurveByPreview serve a position instead of a boundary. Each splitter fills a PieceSplit
 * with bounds and one flag per piece between neighbouring bounds. Flag 0 marks a piece of the
 * resulting figure, flag 1 a piece on the chosen side, an added stretch reported separately under
 * the attribute option, or an unused slot. Functions that return 0 may already have reset the
 * split, so it is meaningful only after a 1.
 */
#include "commands/edit/cut_geometry.h"

#include <cmath>
#include <utility>

#include "command/command_view.h"
#include "commands/edit/curve_cuts.h"
#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"

namespace commands::edit {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace ellipse = geometry::fields::ellipse;

namespace {

// Serves as a length, as an angle in degrees and as a squared distance. Against Dist2 it therefore
// means 0.001 units, not 0.000001.
constexpr double kTiny = 1e-6;

using namespace cuts;  // NOLINT: the shared curve shapes

// The boundary: a line record or a curve.
struct Boundary {
  // Borrowed from the caller, so a Boundary must not outlive the record it was built from.
  const PrimitiveRecord* record = nullptr;
  bool is_line = false;
  // Filled only when is_line is set; otherwise `curve` holds the shape and these stay 0.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  Curve curve;
};

Boundary BoundaryOf(const PrimitiveRecord* r) {
  Boundary b;
  b.record = r;
  b.is_line = r->type() == geometry::OBJ_LINE;
  if (b.is_line) {
    b.x1 = Get(r, line::x1), b.y1 = Get(r, line::y1);
    b.x2 = Get(r, line::x2), b.y2 = Get(r, line::y2);
  } else {
    b.curve = CurveOf(r);
  }
  return b;
}

// ----- Line targets against a circle or ellipse boundary.
int SplitLineAtCurveBoundary(const CutOptions& o, const PrimitiveRecord* boundary,
                             const PrimitiveRecord* target, PieceSplit* split) {
  // bc.open tells a drawn arc from a closed figure. The crossings are first taken on the full
  // curve with the endless line, and the drawn part is consulted only afterwards.
  const Curve bc = CurveOf(boundary);
  double p1x = Get(target, line::x1), p1y = Get(target, line::y1);
  double p2x = Get(target, line::x2), p2y = Get(target, line::y2);
  // With Auto the segment as drawn must meet the curve as drawn, so a target that would first need
  // lengthening is passed over.
  if (o.automatic && LineCurve(bc, false, true, p1x, p1y, p2x, p2y).n == 0) return 0;
  const Points full = LineCurve(bc, true, false, p1x, p1y, p2x, p2y);
  // A line that misses the full curve or only touches it has no inside stretch to bound, so the
  // target stays as it is.
  if (full.n != 2) return 0;
  double ax = full.x[0], ay = full.y[0], bx = full.x[1], by = full.y[1];
  split->Reset();
  const int side = o.side, kind = o.edit_kind;
  if (bc.open) {
    const Points on = LineCurve(bc, false, false, p1x, p1y, p2x, p2y);
    if (on.n == 0) return 0;
    // With one crossing on the drawn arc there is no inside interval, so the sides are judged by
    // the tangent at that crossing. With two, the code below treats the arc like a closed curve.
    if (on.n == 1) {
      ax = on.x[0], ay = on.y[0];
      const int u1 = SideOfTangent(boundary, ax, ay, p1x, p1y);
      const int u2 = SideOfTangent(boundary, ax, ay, p2x, p2y);
      // Puts the end on side 1 first, so that the piece P1 to A is the one flagged when side is 1,
      // and A to P2 when side is 2.
      if (u1 == 2 && u2 == 1) std::swap(p1x, p2x), std::swap(p1y, p2y);
      // Both ends lie on one side of the tangent, so the segment stops short of the crossing. P1
      // becomes the nearer end, which makes A to P1 the gap.
      if (u1 == u2) {
        if (Dist2(ax, ay, p2x, p2y) < Dist2(ax, ay, p1x, p1y))
          std::swap(p1x, p2x), std::swap(p1y, p2y);
        if (kind == 0) return 0;
        // The target itself is on the chosen side: the gap from A to P1 gets flag 0 and the old
        // segment gets flag 1.
        if (u1 == side) {
          SetPieceFlags(*split, 0, 1, 1, 1, 1);
          SetPiecePoints(*split, ax, ay, p1x, p1y, p2x, p2y, p2x, p2y);
        } else {
          SetPieceFlags(*split, 1, 0, 1, 1, 1);
          // With the attribute option the added stretch is a piece of its own, flagged 1. Without
          // it the first piece has no length and one piece runs from A straight to P2.
          if (o.attribute)
            SetPiecePoints(*split, ax, ay, p1x, p1y, p2x, p2y, p2x, p2y);
          else
            SetPiecePoints(*split, ax, ay, ax, ay, p2x, p2y, p2x, p2y);
        }
        return 1;
      }
      if (kind == 1) return 0;
      SetPiecePoints(*split, p1x, p1y, ax, ay, p2x, p2y, p2x, p2y);
      if (side == 1)
        SetPieceFlags(*split, 1, 0, 1, 1, 1);
      else
        SetPieceFlags(*split, 0, 1, 1, 1, 1);
      return 1;
    }
    ax = on.x[0], ay = on.y[0], bx = on.x[1], by = on.y[1];
  }
  // From here on A to B must run the same way as P1 to P2, since the pieces are listed in order
  // along the line.
  if (Opposed(Direction(bx - ax, by - ay), Direction(p2x - p1x, p2y - p1y)))
    std::swap(ax, bx), std::swap(ay, by);
  const int s1 = SideOfCurve(boundary, p1x, p1y, o.view);
  const int s2 = SideOfCurve(boundary, p2x, p2y, o.view);
  // Both ends are inside, so only lengthening can apply. For a circle of radius 10 about the
  // origin and a target from (-5,0) to (5,0), side 2 gives one piece from -10 to 10. With the
  // attribute option it gives three: -10 to -5, -5 to 5 and 5 to 10. Side 1 flags only the middle
  // one.
  if (s1 == 1 && s2 == 1) {
    if (kind == 0) return 0;
    if (side == 1) {
      SetPieceFlags(*split, 0, 1, 0, 1, 1);
      SetPiecePoints(*split, ax, ay, p1x, p1y, p2x, p2y, bx, by);
    } else {
      SetPieceFlags(*split, 1, 0, 1, 1, 1);
      if (o.attribute)
        SetPiecePoints(*split, ax, ay, p1x, p1y, p2x, p2y, bx, by);
      else
        SetPiecePoints(*split, ax, ay, ax, ay, bx, by, bx, by);
    }
    return 1;
  }
  if (s1 != s2) {
    // P1 the outside end, P2 the inside end.
    if (s1 == 1) {
      std::swap(p1x, p2x), std::swap(p1y, p2y);
      // The crossings turn round together with the ends. Afterwards A lies between P1 and P2, and
      // B beyond P2.
      std::swap(ax, bx), std::swap(ay, by);
    }
    if (side == 1) {
      if (kind == 1) return 0;
      SetPieceFlags(*split, 0, 1, 1, 1, 1);
      if (o.attribute)
        SetPiecePoints(*split, p1x, p1y, ax, ay, ax, ay, p2x, p2y);
      else
        SetPiecePoints(*split, p1x, p1y, ax, ay, ax, ay, ax, ay);
      return 1;
    }
    // The outside part is the chosen one. With P1 = -20, P2 = 0, A = -10 and B = 10 along the
    // line, kind 0 leaves -10 to 0, kind 1 leaves -20 to 10, and kind 2 does both and leaves -10
    // to 10.
    SetPieceFlags(*split, 1, 0, 1, 1, 1);
    if (kind == 0) {
      if (o.attribute)
        SetPiecePoints(*split, p1x, p1y, ax, ay, p2x, p2y, p2x, p2y);
      else
        SetPiecePoints(*split, ax, ay, ax, ay, p2x, p2y, p2x, p2y);
    } else if (kind == 1) {
      if (o.attribute)
        SetPiecePoints(*split, p1x, p1y, p1x, p1y, p2x, p2y, bx, by);
      else
        SetPiecePoints(*split, p1x, p1y, p1x, p1y, bx, by, bx, by);
    } else {
      if (o.attribute)
        SetPiecePoints(*split, p1x, p1y, ax, ay, p2x, p2y, bx, by);
      else
        SetPiecePoints(*split, ax, ay, ax, ay, bx, by, bx, by);
    }
    return 1;
  }
  // Both ends outside.
  if (LineCurve(bc, true, true, p1x, p1y, p2x, p2y).n != 0) {
    if (kind == 1) return 0;
    // The segment passes right through, giving three pieces: outside, inside, outside. Side 1
    // flags the middle one, side 2 the two outer ones.
    SetPieceFlags(*split, side == 1 ? 0 : 1, side == 1 ? 1 : 0, side == 1 ? 0 : 1, 1, 1);
    SetPiecePoints(*split, p1x, p1y, ax, ay, bx, by, p2x, p2y);
    return 1;
  }
  if (kind == 0) return 0;
  // The segment stops short of the curve. P1 becomes the end nearer the centre, and swapping A and
  // B with it makes B the crossing that faces the target. For a target from 20 to 30 and a radius
  // of 10, B is 10 and side 1 yields 10 to 30.
  if (Dist2(p2x, p2y, bc.cx, bc.cy) < Dist2(p1x, p1y, bc.cx, bc.cy)) {
    std::swap(p1x, p2x), std::swap(p1y, p2y);
    std::swap(ax, bx), std::swap(ay, by);
  }
  if (side == 1) {
    SetPieceFlags(*split, 1, 0, 1, 1, 1);
    if (o.attribute)
      SetPiecePoints(*split, bx, by, p1x, p1y, p2x, p2y, p2x, p2y);
    else
      SetPiecePoints(*split, bx, by, bx, by, p2x, p2y, p2x, p2y);
  } else {
    SetPieceFlags(*split, 0, 1, 1, 1, 1);
    SetPiecePoints(*split, bx, by, p1x, p1y, p2x, p2y, p2x, p2y);
  }
  return 1;
}

// ----- Curve targets against any boundary.

// The side of a point of the target against the boundary.
int SideAgainst(const CutOptions& o, const Boundary& b, double x, double y) {
  // A line boundary can answer 0 for a point exactly on it; a curve boundary answers only 1 or 2.
  // Callers that compare two sides have to allow for the 0.
  return b.is_line ? ClassifyPointSide(b.record, x, y) : SideOfCurve(b.record, x, y, o.view);
}

// Full target curve (or drawn) against the boundary (a line boundary as
// its infinite line with `infinite`, else as its segment; a curve boundary
// full or drawn).
Points TargetAgainst(const Curve& t, bool t_full, const Boundary& b, bool b_full) {
  if (b.is_line) return LineCurve(t, t_full, !b_full, b.x1, b.y1, b.x2, b.y2);
  return CurveCurve(t, t_full, b.curve, b_full);
}

// Whether a carrier point qualifies as lying on a line boundary: near one of
// its ends, or the segment meets the target's full curve exactly once within
// the record angles from..to.
bool OnLineBoundary(const Curve& t, const Boundary& b, double x, double y, double from,
                    double to) {
  // An end of the boundary that just touches the target's curve counts as lying on it, within
  // 0.001 units because Dist2 is squared. This comes first, as rounding could make the
  // intersection test below miss such a point.
  if (Dist2(x, y, b.x1, b.y1) <= kTiny || Dist2(x, y, b.x2, b.y2) <= kTiny) return true;
  geometry::NormalizeAngleDeg(&from);
  geometry::NormalizeAngleDeg(&to);
  return LineCurve(t, true, true, b.x1, b.y1, b.x2, b.y2, true, from, to).n == 1;
}

// Handles closed targets first, then open ones by the number of crossings between the drawn
// figures: two or more divide the arc, one cuts and may lengthen it, none can only lengthen it.
// Angles are those of the target's own record, as AngleOf returns them. Neither figure is checked
// here, so both must already satisfy IsUsableCutFigure.
int SplitCurveAtBoundary(const CutOptions& o, const PrimitiveRecord* boundary,
                         const PrimitiveRecord* target, PieceSplit* split) {
  const Boundary b = BoundaryOf(boundary);
  const Curve t = CurveOf(target);
  const int side = o.side, kind = o.edit_kind;
  if (o.automatic && TargetAgainst(t, false, b, false).n == 0) return 0;
  const Points carrier = TargetAgainst(t, true, b, true);
  const bool any_ellipse = t.ellipse || (!b.is_line && b.curve.ellipse);
  // Lines and circles meet a curve in two points at most, so anything but two is a miss or a
  // touch. Two curves of which one is an ellipse can meet in up to four points, hence the looser
  // test.
  if (b.is_line || !any_ellipse) {
    if (carrier.n != 2) return 0;
  } else if (carrier.n < 2) {
    return 0;
  }
  split->Reset();
  double mx = 0, my = 0;
  if (!t.open) {
    // A closed curve has no ends to lengthen.
    if (kind == 1) return 0;
    if (b.is_line) {
      double x1 = carrier.x[0], y1 = carrier.y[0], x2 = carrier.x[1], y2 = carrier.y[1];
      // Orders the crossings along the boundary's direction, so that the arc counter-clockwise
      // from the second to the first is its left side. For a circle of radius 10 and a boundary
      // along +x through the centre, a1 is 180 and a2 is 0. Side 1 flags 0 to 180 and leaves the
      // lower half.
      if (Opposed(Direction(x2 - x1, y2 - y1), Direction(b.x2 - b.x1, b.y2 - b.y1)))
        std::swap(x1, x2), std::swap(y1, y2);
      const double a1 = AngleOf(t, x1, y1), a2 = AngleOf(t, x2, y2);
      SetPieceFlags(*split, 1, 0, 1, 1, 1);
      if (side == 1)
        SetPieceBounds(*split, a2, a1, a2, a2, a2, a2);
      else
        SetPieceBounds(*split, a1, a2, a1, a1, a1, a1);
      return 1;
    }
    Points points = carrier;
    if (b.curve.open) {
      points = CurveCurve(t, true, b.curve, false);
      if (points.n < 2) return 0;
    }
    double angles[6];
    const int n = points.n;
    for (int i = 0; i < n; ++i) {
      angles[i] = AngleOf(t, points.x[i], points.y[i]);
      // 0 and 360 are the same point; one spelling keeps the sort from placing it last.
      if (angles[i] == 360.0) angles[i] = 0.0;
    }
    SortArcAngles(angles, n, 0, 360, 1);
    // Closes the ring: the last piece runs past 360 back to the first crossing. With crossings at
    // 60 and 300 the pieces are 60 to 300 and 300 to 420, probed at 180 and 360. Slots after that
    // have no length or are flagged 1. At most four crossings plus this bound fit the array.
    angles[n] = angles[0] + 360.0;
    for (int i = n + 1; i < 6; ++i) angles[i] = angles[0];
    for (int k = 0; k < 5; ++k) split->keep[k] = 1;
    for (int k = 0; k < n; ++k) {
      PointAt(t, (angles[k] + angles[k + 1]) / 2, &mx, &my);
      split->keep[k] = SideOfCurve(boundary, mx, my, o.view) == side ? 1 : 0;
    }
    SetPieceBounds(*split, angles[0], angles[1], angles[2], angles[3], angles[4], angles[5]);
    return 1;
  }

  const Points crossings = TargetAgainst(t, false, b, false);
  const int m = crossings.n;
  if (m >= 2) {
    if (kind == 1) return 0;
    // Room for the two arc ends and at most four crossings, which make the five pieces a split can
    // hold.
    double values[6];
    values[0] = t.start;
    values[1] = t.end;
    for (int i = 0; i < m; ++i) values[2 + i] = AngleOf(t, crossings.x[i], crossings.y[i]);
    const int count = m + 2;
    SortArcAngles(values, count, t.start, t.end, 1);
    for (int i = count; i < 6; ++i) values[i] = values[count - 1];
    for (int k = 0; k < 5; ++k) split->keep[k] = 1;
    // No crossing lies inside a piece, so the side of its middle point holds for the whole piece.
    for (int k = 0; k + 1 < count; ++k) {
      PointAt(t, (values[k] + values[k + 1]) / 2, &mx, &my);
      split->keep[k] = SideAgainst(o, b, mx, my) == side ? 1 : 0;
    }
    SetPieceBounds(*split, values[0], values[1], values[2], values[3], values[4], values[5]);
    return 1;
  }

  if (m == 1) {
    // The cut angle and the other carrier points.
    int ci = 0;
    // Finds which full-curve crossing is the one on the drawn arc. For a line it compares
    // directions from the target's centre, for a curve it takes the first crossing within the
    // arc's extent. The remaining crossings are candidates for lengthening.
    if (b.is_line) {
      const double polar = geometry::CalcAngleDeg(crossings.x[0] - t.cx, crossings.y[0] - t.cy);
      for (int i = 0; i < carrier.n; ++i)
        if (geometry::AnglesEqual(
                geometry::CalcAngleDeg(carrier.x[i] - t.cx, carrier.y[i] - t.cy), polar)) {
          ci = i;
          break;
        }
    } else {
      for (int i = 0; i < carrier.n; ++i)
        if (geometry::IsAngleOnArc(t.start, t.end, AngleOf(t, carrier.x[i], carrier.y[i]))) {
          ci = i;
          break;
        }
    }
    const double c = AngleOf(t, carrier.x[ci], carrier.y[ci]);
    double px = 0, py = 0;
    int probe;
    // Probes a point just before the cut. If it is on the chosen side, the start part goes and the
    // end part stays, which is `forward`; otherwise the reverse.
    if (b.is_line) {
      PointAt(t, c - kTiny, &px, &py);
      probe = ClassifyPointSide(boundary, px, py);
    } else {
      PointAt(t, c - 0.001, &px, &py);
      probe = SideOfTangent(boundary, carrier.x[ci], carrier.y[ci], px, py);
    }
    const bool forward = probe == side;
    // The end that stays is the arc's own unless another qualifying crossing is found further
    // along. The nearest one in the direction of travel wins, with the distance wrapped into one
    // turn.
    double x = forward ? t.end : t.start;
    double best = -1;
    for (int i = 0; i < carrier.n; ++i) {
      if (i == ci) continue;
      const double ax = carrier.x[i], ay = carrier.y[i];
      const double a = AngleOf(t, ax, ay);
      bool qualifies;
      if (b.is_line)
        qualifies = forward ? OnLineBoundary(t, b, ax, ay, c + kTiny, a + kTiny)
                            : OnLineBoundary(t, b, ax, ay, a - kTiny, c - kTiny);
      else
        qualifies = OnFigure(b.curve, ax, ay);
      if (!qualifies) continue;
      double d = forward ? a - c : c - a;
      if (d < 0) d += 360;
      if (best < 0 || d < best) best = d, x = a;
    }
    double cut = c;
    // For an arc from 0 to 90 cut at 30, with another crossing at 150 and `forward` set, kind 0
    // leaves 30 to 90. Kind 1 puts the cut back at the start and gives 0 to 150, and kind 2 gives
    // 30 to 150.
    if (kind == 0) x = forward ? t.end : t.start;
    if (kind == 1) cut = forward ? t.start : t.end;
    SetPieceFlags(*split, 1, 0, 1, 1, 1);
    if (forward) {
      if (o.attribute)
        SetPieceBounds(*split, t.start, cut, t.end, x, x, x);
      else
        SetPieceBounds(*split, cut, cut, x, x, x, x);
    } else {
      if (o.attribute)
        SetPieceBounds(*split, x, t.start, cut, t.end, t.end, t.end);
      else
        SetPieceBounds(*split, x, x, cut, cut, cut, cut);
    }
    return 1;
  }

  // The target does not reach the boundary: lengthen it.
  if (kind == 0) return 0;
  const int k = TargetAgainst(t, true, b, false).n;
  double sx, sy, ex, ey;
  PointAt(t, t.start, &sx, &sy);
  PointAt(t, t.end, &ex, &ey);
  int s1 = SideAgainst(o, b, sx, sy), s2 = SideAgainst(o, b, ex, ey);
  // An end exactly on a line boundary has no side of its own and takes that of the other end. If
  // both are on it, there is nothing to decide by.
  if (s1 == 0) s1 = s2;
  if (s2 == 0) s2 = s1;
  if (s1 == 0) return 0;
  if (k >= 2 && s1 == side && s2 == side) return 0;
  const double delta = t.ellipse ? 0.001 : kTiny;
  double xs = t.start, xe = t.end;
  double best_s = -1, best_e = -1;
  for (int i = 0; i < carrier.n; ++i) {
    const double px = carrier.x[i], py = carrier.y[i];
    const double a = AngleOf(t, px, py);
    const bool on = b.is_line ? OnLineBoundary(t, b, px, py, a - delta, a + delta)
                              : OnFigure(b.curve, px, py);
    if (!on) continue;
    // Measures forward from the arc's end and backward from its start, each within one turn. For
    // an arc from 40 to 90 with crossings at 0 and 180, the end needs 90 degrees to reach 180 and
    // the start 40 to reach 0, so the result is 0 to 180.
    const double de = (a < t.end ? a + 360 : a) - t.end;
    if (best_e < 0 || de < best_e) best_e = de, xe = a;
    const double ds = t.start - (a > t.start ? a - 360 : a);
    if (best_s < 0 || ds < best_s) best_s = ds, xs = a;
  }
  // Both ends found the same crossing, so only one may move. When the curve just past it is on the
  // chosen side, the arc must arrive from before it: the end moves and the start is restored.
  // Otherwise the start moves.
  if (geometry::AnglesEqual(xs, xe)) {
    double px, py, qx, qy;
    PointAt(t, xs + 0.001, &px, &py);
    PointAt(t, xs, &qx, &qy);
    const int probe = b.is_line ? ClassifyPointSide(boundary, px, py)
                                : SideOfTangent(boundary, qx, qy, px, py);
    if (probe == side)
      xs = t.start;
    else
      xe = t.end;
  }
  // The lengthened arc must still contain the middle of the old one; if it does not, the two ends
  // are the wrong way round. An arc from 300 to 60 is unrolled to 300 to 420, so its middle is 360
  // and not 180.
  const double end2 = t.end < t.start ? t.end + 360 : t.end;
  if (!geometry::IsAngleOnArc(xs, xe, t.start + (end2 - t.start) / 2)) std::swap(xs, xe);
  if (!b.is_line) {
    double px, py;
    PointAt(t, xs, &px, &py);
    // An end that did not land on the drawn part of a curve boundary falls back to the target's
    // own end.
    if (!OnFigure(b.curve, px, py)) xs = t.start;
    PointAt(t, xe, &px, &py);
    if (!OnFigure(b.curve, px, py)) xe = t.end;
  }
  SetPieceFlags(*split, 1, 0, 1, 1, 1);
  if (o.attribute)
    SetPieceBounds(*split, xs, t.start, t.end, xe, xe, xe);
  else
    SetPieceBounds(*split, xs, xs, xe, xe, xe, xe);
  return 1;
}

}  // namespace

// Kinds are 0 for cut, 1 for extend and 2 for both. With neither option set the current kind
// stays, and Auto or Bline override everything with 0.
int EditKindOf(int cut, int stretch, int automatic, int bline, int current) {
  int kind = current;
  if (cut == 1 && stretch == 0) kind = 0;
  if (cut == 0 && stretch == 1) kind = 1;
  if (cut == 1 && stretch == 1) kind = 2;
  if (automatic || bline) kind = 0;
  return kind;
}

// Accepts lines, circles, arcs, ellipses and elliptic arcs with finite values and a size of at
// least kTiny; null and other types give 0. A line fails only when both its x and y extents are
// too small, so horizontal and vertical lines pass.
int IsUsableCutFigure(const PrimitiveRecord* r) {
  if (!r) return 0;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      if (!Finite(r, 1)) return 0;
      return std::fabs(Get(r, line::x2) - Get(r, line::x1)) >= kTiny ||
                     std::fabs(Get(r, line::y2) - Get(r, line::y1)) >= kTiny
                 ? 1
                 : 0;
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC:
      // Curves need a second record, so the count is tested before the values are read.
      if (r->nrec() < 2 || !Finite(r, 2)) return 0;
      return Get(r, circle::r) >= kTiny ? 1 : 0;
    case geometry::OBJ_ELLIPSE:
    case geometry::OBJ_EARC:
      if (r->nrec() < 2 || !Finite(r, 2)) return 0;
      return Get(r, ellipse::xr) >= kTiny && Get(r, ellipse::yr) >= kTiny ? 1 : 0;
    default:
      return 0;
  }
}

// Answers 1 for left of the segment as seen in the view and 2 otherwise. A point exactly in line
// with it counts as 2, unlike in ClassifyPointSide.
int SideOfSegmentInView(const command::CommandView* view, double x1, double y1, double z1,
                        double x2, double y2, double z2, double px, double py) {
  SegmentToViewCoords(view, x1, y1, z1, x2, y2, z2);
  // The point goes into the same plane as the segment.
  double pz = z1, qx = px, qy = py, qz = z1;
  // The helper converts two points at a time, so the point is handed over as a segment of no
  // length.
  SegmentToViewCoords(view, px, py, pz, qx, qy, qz);
  const double c = px * (y1 - y2) + x1 * (y2 - py) + x2 * (py - y1);
  if (c == 0) return 2;
  const double d = geometry::CalcAngleDeg(x2 - x1, y2 - y1);
  return geometry::IsAngleOnArc(d, d + 180, geometry::CalcAngleDeg(px - x1, py - y1)) ? 1 : 2;
}

// For a line the answer is 1 on the left, 2 on the right and 0 exactly on its endless extension.
// For a circle it is 1 inside, 2 outside and 0 on it. Any record that is not a line is read
// through the circle fields.
int ClassifyPointSide(const PrimitiveRecord* r, double x, double y,
                      const command::CommandView* view) {
  if (r->type() == geometry::OBJ_LINE) {
    const double x1 = Get(r, line::x1), y1 = Get(r, line::y1);
    const double x2 = Get(r, line::x2), y2 = Get(r, line::y2);
    const double c = x * (y1 - y2) + x1 * (y2 - y) + x2 * (y - y1);
    if (c == 0) return 0;
    // The half turn counter-clockwise from the line's direction is its left side. For (0,0) to
    // (10,0) and the point (5,3), d is 0 and the point lies at about 31 degrees, so the answer is
    // 1.
    const double d = geometry::CalcAngleDeg(x2 - x1, y2 - y1);
    return geometry::IsAngleOnArc(d, d + 180, geometry::CalcAngleDeg(x - x1, y - y1)) ? 1 : 2;
  }
  const double cx = Get(r, circle::x), cy = Get(r, circle::y), radius = Get(r, circle::r);
  const double q = Dist2(x, y, cx, cy), r2 = radius * radius;
  if (r->type() == geometry::OBJ_CIRCLE) return q == r2 ? 0 : (q > r2 ? 2 : 1);
  if (q == r2 && geometry::IsAngleOnArc(Get(r, circle::sdeg), Get(r, circle::edeg),
                                        geometry::CalcAngleDeg(x - cx, y - cy)))
    return 0;
  // For an arc, being beyond the radius is not enough: the point must also fail the chord test.
  // Points past the open side of the arc can thus still count as 1.
  return q > r2 && SideOfCurve(r, x, y, view) == 2 ? 2 : 1;
}

namespace {
// 1 when `left_of_chord` holds for every one of the 360 chords of the curve
// run counter-clockwise over its extent, else 2 (at the first that fails).
template <typename LeftOfChord>
int SideOfCurveChords(const PrimitiveRecord* r, LeftOfChord left_of_chord) {
  // Null and non-curve records answer 1, so a caller that needs a "no" for them must test first,
  // as IsInsideCurveInView does.
  if (!r || !IsCurveType(r->type())) return 1;
  const Curve c = CurveOf(r);
  double from, to;
  if (!c.ellipse) {
    from = c.start, to = c.end;
    if (c.open) {
      geometry::NormalizeAngleDeg(&from);
      geometry::NormalizeAngleDeg(&to);
      if (from == 360) from = 0;
      if (to == 360) to = 0;
      // Keeps the sweep counter-clockwise through 0: an arc from 300 to 30 runs from 300 to 390 in
      // steps of 0.25 degrees.
      if (from > to) to += 360;
    }
  } else if (!c.open) {
    from = c.rotation, to = c.rotation + 360;
  } else {
    // Elliptic arcs store angles in the ellipse's own measure. They become true directions here so
    // that the steps are even as seen from the centre, and `point` converts each one back.
    from = geometry::ConvertEllipseAngle(c.a, c.b, c.start, 1, 0) + c.rotation;
    to = geometry::ConvertEllipseAngle(c.a, c.b, c.end, 1, 0) + c.rotation;
    if (to < from) to += 360;
  }
  const double step = (to - from) / 360.0;
  auto point = [&](double polar, double* px, double* py) {
    if (!c.ellipse) {
      geometry::CalcPointOnCircle(c.cx, c.cy, c.a, polar, px, py);
    } else {
      const double t = geometry::ConvertEllipseAngleRotated(c.a, c.b, c.rotation, polar, 0, 0);
      EllipsePointAtAngle(c.cx, c.cy, c.a, c.b, c.rotation, t, px, py);
    }
  };
  double px, py;
  point(from, &px, &py);
  // Only chords along the curve are tested, with no closing chord for an arc. The sliver between
  // chord and curve counts as side 2; on a circle of radius 100 it is about 0.004 deep.
  for (int i = 1; i <= 360; ++i) {
    double qx, qy;
    point(from + step * i, &qx, &qy);
    if (!left_of_chord(command::Point3d{px, py, c.h}, command::Point3d{qx, qy, c.h})) return 2;
    px = qx, py = qy;
  }
  return 1;
}
}  // namespace

int SideOfCurve(const PrimitiveRecord* r, double x, double y, const command::CommandView* view) {
  return SideOfCurveChords(r, [&](command::Point3d a, command::Point3d b) {
    return SideOfSegmentInView(view, a.x, a.y, a.z, b.x, b.y, b.z, x, y) != 2;
  });
}

int IsInsideCurveInView(const PrimitiveRecord* r, const command::CommandView* view,
                        command::Point2d point) {
  if (!r || !IsCurveType(r->type())) return 0;
  return SideOfCurveChords(r, [&](command::Point3d a, command::Point3d b) {
           return IsLeftOfLineInView(view, a, b, point) != 0;
         }) == 1
             ? 1
             : 0;
}

// Tells on which side of the tangent at A, a point on the curve, P lies: 1 towards the inside, 2
// away from it, 0 when P is A itself.
int SideOfTangent(const PrimitiveRecord* r, double ax, double ay, double px, double py) {
  if (px == ax && py == ay) return 0;
  const Curve c = CurveOf(r);
  double nx = c.cx, ny = c.cy;
  if (c.ellipse) {
    // The normal of an ellipse halves the angle between the lines from A to the foci. A point is
    // taken on the longer line at the shorter one's length, and its midpoint with the nearer focus
    // lies on the normal. For half axes 5 and 3 and A = (4, 1.8), the foci are at 4 and -4 and the
    // midpoint is about (3.12, 0.70).
    const double d = c.a * c.a - c.b * c.b;
    const double f = d == 0 ? 0 : std::sqrt(std::fabs(d));
    double f1x = c.a >= c.b ? f : 0, f1y = c.a >= c.b ? 0 : f;
    const double cs = std::cos(c.rotation * geometry::kDegToRad),
                 sn = std::sin(c.rotation * geometry::kDegToRad);
    const double rx = f1x * cs - f1y * sn, ry = f1x * sn + f1y * cs;
    const double g1x = c.cx + rx, g1y = c.cy + ry, g2x = c.cx - rx, g2y = c.cy - ry;
    const double r1 = std::sqrt(Dist2(ax, ay, g1x, g1y)), r2 = std::sqrt(Dist2(ax, ay, g2x, g2y));
    // With equal distances the normal runs through the centre, which nx and ny already hold.
    if (r1 != r2) {
      const double near_x = r1 < r2 ? g1x : g2x, near_y = r1 < r2 ? g1y : g2y;
      const double far_x = r1 < r2 ? g2x : g1x, far_y = r1 < r2 ? g2y : g1y;
      const double rmin = std::fmin(r1, r2), rmax = std::fmax(r1, r2);
      // The point of the segment to the farther focus at the nearer
      // focus's distance from A.
      const double xx = ax + (far_x - ax) * rmin / rmax, xy = ay + (far_y - ay) * rmin / rmax;
      nx = (xx + near_x) / 2, ny = (xy + near_y) / 2;
    }
  }
  // The outward normal turned by 90 is the counter-clockwise tangent, whose left half plane holds
  // the centre. For a circle about the origin and A = (10,0), t is 90, and P = (5,0) at 180 gives
  // 1.
  double t = geometry::CalcAngleDeg(ax - nx, ay - ny) + 90;
  geometry::NormalizeAngleDeg(&t);
  return geometry::IsAngleOnArc(t, t + 180, geometry::CalcAngleDeg(px - ax, py - ay)) ? 1 : 2;
}

// A is the crossing; B only tells which way from A the chosen side lies. The target is first
// turned to run from A towards B, so the part before A gets flag 0 and the part after it flag 1.
void SplitLineAtPoint(const PrimitiveRecord* target, double ax, double ay, double bx, double by,
                      int attribute, PieceSplit* split) {
  double sx = Get(target, line::x1), sy = Get(target, line::y1);
  double ex = Get(target, line::x2), ey = Get(target, line::y2);
  if (Opposed(Direction(ex - sx, ey - sy), Direction(bx - ax, by - ay)))
    std::swap(sx, ex), std::swap(sy, ey);
  // Position along the line is compared by one coordinate, so a vertical or nearly vertical line
  // must use y, as its x values hardly differ.
  const bool vertical = sx == ex || geometry::IsParallelByAngle(sx, sy, ex, ey, 0, 0, 0, 10000);
  const double s = vertical ? sy : sx, e = vertical ? ey : ex, a = vertical ? ay : ax;
  auto exchange = [](double& x1, double& y1, double& x2, double& y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  };
  // With s = 0 and e = 10, a crossing at 4 needs no exchange: 0 to 4 stays and 4 to 10 is flagged.
  // A crossing at 20 gives 0 to 20, or with the attribute option 0 to 10 plus a flagged 10 to 20.
  // A crossing at -5 gives -5 to 0, with the old line flagged.
  if (e > s) {
    if (e <= a) {
      if (attribute) exchange(ax, ay, ex, ey);
    } else if (s > a) {
      exchange(ax, ay, sx, sy);
    }
  } else {
    if (a <= e) {
      if (attribute) exchange(ax, ay, ex, ey);
    } else if (a > s) {
      exchange(ax, ay, sx, sy);
    }
  }
  split->Reset();
  SetPieceFlags(*split, 0, 1, 1, 1, 1);
  SetPiecePoints(*split, sx, sy, ax, ay, ex, ey, ex, ey);
}

void SplitLineAtPosition(const PrimitiveRecord* target, double fx, double fy,
                         PieceSplit* split) {
  const double sx = Get(target, line::x1), sy = Get(target, line::y1);
  const double ex = Get(target, line::x2), ey = Get(target, line::y2);
  split->Reset();
  const double l = geometry::CalcAngleDeg(fx - sx, fy - sy);
  const double m = geometry::CalcAngleDeg(fx - ex, fy - ey);
  // The position is seen in the same direction from both ends, so it lies beyond the segment. The
  // end nearer to it moves there. Between the ends the directions are opposite, and the line is
  // split into two pieces that both get flag 0.
  if (geometry::AnglesEqual(l, m)) {
    SetPieceFlags(*split, 0, 1, 1, 1, 1);
    if (Dist2(fx, fy, ex, ey) > Dist2(fx, fy, sx, sy))
      SetPiecePoints(*split, fx, fy, ex, ey, ex, ey, ex, ey);
    else
      SetPiecePoints(*split, sx, sy, fx, fy, fx, fy, fx, fy);
    return;
  }
  SetPieceFlags(*split, 0, 0, 1, 1, 1);
  SetPiecePoints(*split, sx, sy, fx, fy, ex, ey, ex, ey);
}

// The piece from c to d is the resulting curve and the only one flagged 0; a and b are compared
// with it to place the flagged rest. With a = c = 0, b = 90 and d = 60, the pieces are 0 to 60 and
// the flagged 60 to 90.
void SplitCurveByPreview(const PrimitiveRecord* curve, double a, double b, double c, double d,
                         PieceSplit* split) {
  split->Reset();
  SetPieceFlags(*split, 0, 1, 1, 1, 1);
  const int type = curve->type();
  if (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE) {
    SetPieceBounds(*split, c, d, c, c, c, c);
    return;
  }
  if (!geometry::AnglesEqual(a, c)) {
    if (geometry::IsAngleOnArc(a, b, c))
      SetPieceBounds(*split, c, d, a, c, c, c);
    else
      SetPieceBounds(*split, c, d, d, d, d, d);
  } else {
    if (geometry::IsAngleOnArc(a, b, d))
      SetPieceBounds(*split, c, d, b, b, b, b);
    else
      SetPieceBounds(*split, c, d, d, d, d, d);
  }
}

void GetCurveEndPoints(const PrimitiveRecord* r, double* sx, double* sy, double* ex,
                       double* ey) {
  const Curve c = CurveOf(r);
  if (!c.ellipse) {
    double s = c.start, e = c.end;
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&e);
    CalcPolarPoint(c.cx, c.cy, c.a, s, sx, sy);
    CalcPolarPoint(c.cx, c.cy, c.a, e, ex, ey);
    return;
  }
  const double e = c.start > c.end ? c.end + 360 : c.end;
  geometry::CalcPointOnEllipse(c.cx, c.cy, c.a, c.b, c.rotation, c.start, sx, sy);
  geometry::CalcPointOnEllipse(c.cx, c.cy, c.a, c.b, c.rotation, e, ex, ey);
}

// p is a direction from the centre in degrees, also for ellipses, and is converted to the
// ellipse's own measure before it is stored as a bound.
void SplitCurveAtPosition(const PrimitiveRecord* r, double p, double pick_x, double pick_y,
                          PieceSplit* split) {
  split->Reset();
  geometry::NormalizeAngleDeg(&p);
  const Curve c = CurveOf(r);
  const int type = r->type();
  if (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ELLIPSE) {
    if (c.ellipse) p = geometry::ConvertEllipseAngleRotated(c.a, c.b, c.rotation, p, 0, 0);
    SetPieceFlags(*split, 0, 0, 1, 1, 1);
    // A closed curve is opened at 0 as well as at p, so p = 90 gives 0 to 90 and 90 to 360, both
    // flagged 0.
    SetPieceBounds(*split, 0, p, 360, 360, 360, 360);
    return;
  }
  bool on;
  double from_x = pick_x, from_y = pick_y;
  if (!c.ellipse) {
    on = geometry::IsAngleOnArc(c.start, c.end, p) != 0;
  } else {
    const double ps = geometry::ConvertEllipseAngle(c.a, c.b, c.start, 1, 0) + c.rotation;
    const double pe = geometry::ConvertEllipseAngle(c.a, c.b, c.end, 1, 0) + c.rotation;
    // This test needs p still as a direction, matching ps and pe; the conversion has to follow it.
    on = geometry::IsAngleOnArc(ps, pe, p) != 0;
    p = geometry::ConvertEllipseAngleRotated(c.a, c.b, c.rotation, p, 0, 0);
    geometry::CalcPointOnEllipse(c.cx, c.cy, c.a, c.b, c.rotation, p, &from_x, &from_y);
  }
  if (on) {
    SetPieceFlags(*split, 0, 0, 1, 1, 1);
    SetPieceBounds(*split, c.start, p, c.end, c.end, c.end, c.end);
    return;
  }
  double sx, sy, ex, ey;
  GetCurveEndPoints(r, &sx, &sy, &ex, &ey);
  SetPieceFlags(*split, 0, 1, 1, 1, 1);
  // p is off the arc, so the nearer end is moved to it. Nearness is measured from the pick point
  // for circular arcs and from the curve point at p for elliptic ones. An arc from 0 to 90 with p
  // = 120 nearer its end becomes 0 to 120.
  if (Dist2(from_x, from_y, ex, ey) > Dist2(from_x, from_y, sx, sy))
    SetPieceBounds(*split, p, c.end, c.end, c.end, c.end, c.end);
  else
    SetPieceBounds(*split, c.start, p, p, p, p, p);
}

int PrepareLineAtLine(const CutOptions& o, const PrimitiveRecord* boundary,
                      const PrimitiveRecord* target, double* ix, double* iy, double* px,
                      double* py) {
  const double x1 = Get(target, line::x1), y1 = Get(target, line::y1);
  const double x2 = Get(target, line::x2), y2 = Get(target, line::y2);
  const double bx1 = Get(boundary, line::x1), by1 = Get(boundary, line::y1);
  const double bx2 = Get(boundary, line::x2), by2 = Get(boundary, line::y2);
  const int meet = geometry::IntersectLineLine(x1, y1, x2, y2, bx1, by1, bx2, by2, ix, iy);
  // The cheap test first: with Auto most lines miss the boundary.
  if (meet == 0 || (o.automatic && meet != 1)) return 0;
  if (geometry::IsParallelByAngle(x1, y1, x2, y2, bx1, by1, bx2, by2)) return 0;
  const int s1 = ClassifyPointSide(boundary, x1, y1), s2 = ClassifyPointSide(boundary, x2, y2);
  // One end already lies on the boundary. There is something to remove only if the other end is on
  // the chosen side, and nothing to lengthen.
  if (s1 == 0 || s2 == 0) {
    if ((s1 != o.side && s2 != o.side) || o.edit_kind == 1) return 0;
    *px = (x1 + x2) / 2, *py = (y1 + y2) / 2;
  } else if (s1 == s2) {
    if (o.edit_kind == 0) return 0;
    // Both ends are on one side. If it is the chosen one, the target's own middle gives the
    // direction. Otherwise P is placed just past the crossing, by a hundredth of the way from P1:
    // with x1 = 10 and the crossing at 0 it is -0.1.
    if (s1 == o.side) {
      *px = (x1 + x2) / 2, *py = (y1 + y2) / 2;
    } else {
      *px = *ix + (*ix - x1) * 0.01;
      *py = *iy + (*iy - y1) * 0.01;
    }
  } else {
    if (o.edit_kind == 1) return 0;
    *px = s1 == o.side ? x1 : x2;
    *py = s1 == o.side ? y1 : y2;
  }
  // P on top of the crossing would give no direction to orient the split by.
  if (std::fabs(*ix - *px) < kTiny && std::fabs(*iy - *py) < kTiny) return 0;
  return 1;
}

// This and the wrappers after it, one for each pair of figure types, go straight to the shared
// routines without the usability check that SplitTargetAtBoundary makes.
int SplitLineAtCircle(const CutOptions& o, const PrimitiveRecord* boundary,
                      const PrimitiveRecord* target, PieceSplit* split) {
  return SplitLineAtCurveBoundary(o, boundary, target, split);
}
int SplitLineAtEllipse(const CutOptions& o, const PrimitiveRecord* boundary,
                       const PrimitiveRecord* target, PieceSplit* split) {
  return SplitLineAtCurveBoundary(o, boundary, target, split);
}
int SplitCircleAtLine(const CutOptions& o, const PrimitiveRecord* boundary,
                      const PrimitiveRecord* target, PieceSplit* split) {
  return SplitCurveAtBoundary(o, boundary, target, split);
}
int SplitEllipseAtLine(const CutOptions& o, const PrimitiveRecord* boundary,
                       const PrimitiveRecord* target, PieceSplit* split) {
  return SplitCurveAtBoundary(o, boundary, target, split);
}
int SplitCircleAtCircle(const CutOptions& o, const PrimitiveRecord* boundary,
                        const PrimitiveRecord* target, PieceSplit* split) {
  return SplitCurveAtBoundary(o, boundary, target, split);
}
int SplitEllipseAtCircle(const CutOptions& o, const PrimitiveRecord* boundary,
                         const PrimitiveRecord* target, PieceSplit* split) {
  return SplitCurveAtBoundary(o, boundary, target, split);
}
int SplitCircleAtEllipse(const CutOptions& o, const PrimitiveRecord* boundary,
                         const PrimitiveRecord* target, PieceSplit* split) {
  return SplitCurveAtBoundary(o, boundary, target, split);
}
int SplitEllipseAtEllipse(const CutOptions& o, const PrimitiveRecord* boundary,
                          const PrimitiveRecord* target, PieceSplit* split) {
  return SplitCurveAtBoundary(o, boundary, target, split);
}

int SplitTargetAtBoundary(const CutOptions& o, const PrimitiveRecord* boundary,
                          const PrimitiveRecord* target, PieceSplit* split) {
  if (target->type() == geometry::OBJ_LINE && boundary->type() == geometry::OBJ_LINE) {
    // The crossing first: most lines of a pass miss the boundary, and the
    // one intersection turns them away before both records are checked.
    // It is only arithmetic, so values that are not finite come to no harm
    // before the checks refuse them.
    double ix, iy, px, py;
    if (!PrepareLineAtLine(o, boundary, target, &ix, &iy, &px, &py)) return 0;
    if (!IsUsableCutFigure(boundary) || !IsUsableCutFigure(target)) return 0;
    SplitLineAtPoint(target, ix, iy, px, py, o.attribute, split);
    return 1;
  }
  if (!IsUsableCutFigure(boundary) || !IsUsableCutFigure(target)) return 0;
  // The boundary is a curve here, because a pair of lines has returned above.
  if (target->type() == geometry::OBJ_LINE)
    return SplitLineAtCurveBoundary(o, boundary, target, split);
  return SplitCurveAtBoundary(o, boundary, target, split);
}

}  // namespace commands::edit
