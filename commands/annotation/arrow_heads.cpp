/*
 * Computes arrowheads as plain records: each head is laid out from its tip T, a unit vector u
 * pointing into the shaft and a vector r to its right. BuildLineHeads does this for a line and
 * puts the shaft copy last. Arcs reuse it: MakeArcEndChord replaces each arc end by a short
 * straight shaft, the line builder makes one head on it, and MakeHeadsOnArc joins the two results
 * by overwriting the chord copies. A circle goes the same way as an arc from 0 to 360. Counts,
 * buffer size and overwriting all rely on that record order.
 */
#include "commands/annotation/arrow_heads.h"

#include <cmath>

#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/intersections.h"

namespace commands::annotation {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// These numbers must match what the switch in BuildLineHeads writes, because the buffer size is
// derived from them. A dot counts as 2, being a circle of two records.
constexpr int kHeadRecords[kArrowFigures] = {3, 3, 2, 2, 3, 2, 2, 2, 1, 1};
// The arc form's minimum results: after the first head, and in all.
constexpr int kArcFirstMinimum[kArrowFigures] = {4, 4, 3, 2, 3, 3, 3, 3, 2, 2};
// The total is twice the first minimum. For figure 0 each call gives 3 head lines and a chord
// copy, 4 + 4 = 8, which equals the final 3 + 3 head lines and 2 arc records.
constexpr int kArcTotalMinimum[kArrowFigures] = {8, 8, 6, 4, 6, 6, 6, 6, 4, 4};

struct Vec {
  double x = 0, y = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }

// Decides whether a shaft copy ends the output, which shifts the counts and the place of the
// second head on an arc.
bool HeadsOnly(int figure) { return figure == 3 || figure == 4; }
bool Trimmed(int figure) { return figure == 1 || figure == 6; }
bool Sided(int figure) { return figure == 2 || figure == 8; }

// A head line: the shaft record with new end points.
PrimitiveRecord HeadLine(const PrimitiveRecord& shaft, Vec a, Vec b) {
  PrimitiveRecord r = shaft;
  Set(&r, line::x1, a.x);
  Set(&r, line::y1, a.y);
  Set(&r, line::x2, b.x);
  Set(&r, line::y2, b.y);
  return r;
}

// The dot of radius `radius` centred on `centre`: two records.
void Dot(const PrimitiveRecord& shaft, Vec centre, double radius, PrimitiveRecord* out) {
  PrimitiveRecord head = shaft;
  for (int i = 32; i < 48; ++i) head.bytes[i] = 0;  // the line's second point
  head.set_type(geometry::OBJ_CIRCLE);
  head.set_nrec(2);
  Set(&head, circle::x, centre.x);
  Set(&head, circle::y, centre.y);
  PrimitiveRecord tail{};
  tail.set_type(geometry::CMARK);
  // The second record holds the radius, then the start and end angles; 0 to 360 makes the circle
  // full.
  tail.Set<double>(16, radius);
  tail.Set<double>(24, 0.0);
  tail.Set<double>(32, 360.0);
  out[0] = head;
  out[1] = tail;
}

// side: 1 right barb, 0 left barb, -1 decided by the direction point.
int BuildLineHeads(const ArrowHeadShape& head_shape, PrimitiveRecord shaft, PrimitiveRecord* out,
                   int side) {
  const int figure = head_shape.figure;
  if (figure < 0 || figure >= kArrowFigures || !out) return -1;
  double sx = 0, sy = 0, ex = 0, ey = 0;
  PrimitiveRecord probe = shaft;
  if (!geometry::GetChainEndPoints(&probe, 1, &sx, &sy, &ex, &ey)) return -1;
  if (probe.type() != geometry::OBJ_LINE) return -1;
  const Vec p0{sx, sy}, p1{ex, ey};
  const double shaft_length = std::hypot(p1.x - p0.x, p1.y - p0.y);
  // Written as a negated test so that a NaN length is refused along with zero, before the division
  // below.
  if (!(shaft_length > 0) || !std::isfinite(shaft_length)) return -1;

  const double L = head_shape.length;
  const double a = head_shape.angle * geometry::kDegToRad;
  // With L = 1000 and 30 degrees, e is about 267.9 and w about 288.7.
  const double e = L * std::tan(a / 2);      // half-width of a head
  const double w = L / 2 * std::tan(a);      // half-offset of the stroke
  const bool uses_w = figure == 3 || figure == 4 || figure == 5 || figure == 6 || figure == 9;
  if (!std::isfinite(L) || !std::isfinite(e) || (uses_w && !std::isfinite(w))) return -1;
  if (uses_w && w == 0) return -1;
  if ((!uses_w || HeadsOnly(figure)) && e == 0) return -1;

  // Cleared before any record is made, so the heads and the shaft copy alike lose the link number.
  if (Trimmed(figure)) shaft.set_linkno(0);
  int n = 0;
  for (int end = 0; end <= (head_shape.both_ends ? 1 : 0); ++end) {
    const Vec T = end == 0 ? p0 : p1;
    const Vec O = end == 0 ? p1 : p0;
    const Vec u = (1.0 / shaft_length) * (O - T);
    // r is u turned clockwise by 90 degrees. For a shaft from (0, 0) to (100, 0) with L = 10 and
    // 90 degrees, e is 10, and the first end gets right (10, -10) and left (10, 10). At the second
    // end u is reversed, so right is (90, 10).
    const Vec r{u.y, -u.x};
    const Vec right = T + L * u + e * r;
    const Vec left = T + L * u - e * r;
    bool use_right = side == 1;
    if (side < 0) {
      // The sign of this cross product tells the side of the direction point as seen from this
      // tip. For the shaft above and the point (50, 5) it is 500 at the first end, giving left,
      // and -500 at the second, giving right, so both barbs lie above the shaft. Exactly 0 gives
      // the left barb.
      const double s =
          (O.x - T.x) * (head_shape.dir_y - T.y) - (O.y - T.y) * (head_shape.dir_x - T.x);
      use_right = s < 0;
    }
    switch (figure) {
      case 0:
      case 1:
      case 4:
        out[n++] = HeadLine(shaft, right, T);
        out[n++] = HeadLine(shaft, left, T);
        out[n++] = HeadLine(shaft, right, left);
        break;
      case 3:
      case 7:
        out[n++] = HeadLine(shaft, right, T);
        out[n++] = HeadLine(shaft, left, T);
        break;
      case 8:
        out[n++] = HeadLine(shaft, use_right ? right : left, T);
        break;
      case 2: {
        const Vec barb = use_right ? right : left;
        out[n++] = HeadLine(shaft, barb, T);
        out[n++] = HeadLine(shaft, barb, T + L * u);
        break;
      }
      case 5:
      case 6:
        Dot(shaft, T, L / 2, out + n);
        n += 2;
        break;
      case 9:
        // The stroke is centred on the tip and meets the shaft at the head angle, since w over L /
        // 2 is the tangent of that angle.
        out[n++] = HeadLine(shaft, T + w * r - (L / 2) * u, T - w * r + (L / 2) * u);
        break;
      default: return -1;
    }
  }
  if (!HeadsOnly(figure)) {
    PrimitiveRecord copy = shaft;
    if (Trimmed(figure)) {
      // The cut ends at the triangle's base or, for a dot of radius L / 2, at its edge. Both cuts
      // are measured on the original end points: a shaft of 100 with L = 10 and two heads of
      // figure 1 runs from 10 to 90.
      const double cut = figure == 1 ? L : L / 2;
      double x = 0, y = 0;
      geometry::CalcPointAlongLine(p0.x, p0.y, p1.x, p1.y, &x, &y, cut);
      Set(&copy, line::x1, x);
      Set(&copy, line::y1, y);
      if (head_shape.both_ends) {
        geometry::CalcPointAlongLine(p1.x, p1.y, p0.x, p0.y, &x, &y, cut);
        Set(&copy, line::x2, x);
        Set(&copy, line::y2, y);
      }
    }
    // The copy has to come last, because MakeHeadsOnArc finds it there and writes over it.
    out[n++] = copy;
  }
  // The marker is not in the returned count, so the buffer needs one record more than n.
  out[n] = geometry::EndMarkerRecord();
  return n;
}

Vec ArcPoint(double cx, double cy, double r, double degrees) {
  const double a = degrees * geometry::kDegToRad;
  return {cx + r * std::cos(a), cy + r * std::sin(a)};
}

}  // namespace

int HeadRecordCount(int figure) {
  return figure >= 0 && figure < kArrowFigures ? kHeadRecords[figure] : 0;
}

// Figure 0 at both ends gives 2 * 3 + 1 = 7 records, figure 4 gives 6.
int ArrowRecordCount(int figure, int both_ends) {
  const int t = HeadRecordCount(figure);
  if (t == 0) return 0;
  const int heads = (both_ends ? 2 : 1) * t;
  return HeadsOnly(figure) ? heads : heads + 1;
}

// The 3 covers an arc's two records and the end marker: 9 records for figure 0.
int ArrowBufferRecords(int figure) { return 2 * HeadRecordCount(figure) + 3; }

int MakeHeadsOnLine(const ArrowHeadShape& head_shape, PrimitiveRecord shaft, PrimitiveRecord* out) {
  return BuildLineHeads(head_shape, shaft, out, -1);
}

int MakeHeadsOnLineSided(const ArrowHeadShape& head_shape, PrimitiveRecord shaft, PrimitiveRecord* out,
                         int side) {
  // The mask leaves only 0 or 1, so the value -1, which would hand the choice to the direction
  // point, cannot get through.
  return BuildLineHeads(head_shape, shaft, out, side & 1);
}

int MakeArcEndChord(const ArrowHeadShape& head_shape, const PrimitiveRecord* arc, double angle,
                    double fallback, PrimitiveRecord* chord, int direction) {
  if (!arc || !chord) return 0;
  const double cx = Get(arc, circle::x), cy = Get(arc, circle::y);
  const double r = Get(arc, circle::r);
  const double a0 = Get(arc, circle::sdeg), a1 = Get(arc, circle::edeg);
  const Vec E = ArcPoint(cx, cy, r, angle);
  const double g = head_shape.figure == 9 ? head_shape.length / 2 : head_shape.length;
  if (!std::isfinite(E.x) || !std::isfinite(E.y) || !std::isfinite(g)) return 0;
  double xa = 0, ya = 0, xb = 0, yb = 0;
  // A circle of radius g around the arc's end E meets the arc at distance g from E; that point
  // ends the chord.
  const int found = geometry::IntersectCircleArc(E.x, E.y, g, cx, cy, r, a0, a1, &xa, &ya, &xb,
                                                 &yb);
  Vec Q;
  if (found == 1) {
    Q = {xa, ya};
  } else if (found == 2) {
    // Two hits occur when the arc comes round near its own end again, as a full circle does. The
    // one reached first when running into the arc wins: for radius 100 and g = 100 the hits lie at
    // 60 and 300 degrees, and the start takes 60, the end 300.
    double sa = geometry::CalcAngleDeg(xa - cx, ya - cy);
    double sb = geometry::CalcAngleDeg(xb - cx, yb - cy);
    if (direction) geometry::CalcSweepsCCW(&sa, &sb, a0);
    else geometry::CalcSweepsCW(&sa, &sb, a1);
    Q = sb < sa ? Vec{xb, yb} : Vec{xa, ya};
  } else if (found == 0) {
    // At 0 degrees the counter-clockwise tangent is (0, 1), so a start runs up and an end runs
    // down.
    const double t = angle * geometry::kDegToRad;
    const Vec ccw{-std::sin(t), std::cos(t)};
    Q = E + (direction ? fallback : -fallback) * ccw;
  } else {
    return 0;
  }
  // The chord starts empty and takes only the arc's display values and group, which the head lines
  // then inherit from it.
  PrimitiveRecord c{};
  c.set_type(geometry::OBJ_LINE);
  c.set_nrec(1);
  c.set_attr(arc->attr());
  c.set_color(arc->color());
  c.set_ltype(arc->ltype());
  c.set_width(arc->width());
  c.set_group(arc->group());
  Set(&c, line::x1, E.x);
  Set(&c, line::y1, E.y);
  Set(&c, line::x2, Q.x);
  Set(&c, line::y2, Q.y);
  *chord = c;
  return 1;
}

int MakeHeadsOnArc(const ArrowHeadShape& head_shape, const PrimitiveRecord* arc, PrimitiveRecord* out) {
  const int figure = head_shape.figure;
  if (!arc || !out || figure < 0 || figure >= kArrowFigures) return -1;
  // Each line-shape call builds the head of the chord's first point only.
  ArrowHeadShape one = head_shape;
  one.both_ends = 0;
  int side = 0;
  if (Sided(figure)) {
    const bool is_circle = arc->type() == geometry::OBJ_CIRCLE;
    const int inner = is_circle ? geometry::IsPointInCircleRecord(arc, head_shape.dir_x, head_shape.dir_y)
                                : geometry::GetSideOfArc(arc, head_shape.dir_x, head_shape.dir_y);
    // The start chord runs counter-clockwise, which puts the arc's centre on its left, so the
    // inner side means the left barb. The end chord runs the other way, hence the side ^ 1 below.
    side = inner == 1 ? 0 : 1;
  }
  auto build = [&](const PrimitiveRecord& chord, PrimitiveRecord* at, int end_side) {
    return Sided(figure) ? MakeHeadsOnLineSided(one, chord, at, end_side)
                         : MakeHeadsOnLine(one, chord, at);
  };
  constexpr double kFallback = 100.0;
  PrimitiveRecord chord;
  if (!MakeArcEndChord(one, arc, Get(arc, circle::sdeg), kFallback, &chord, 1)) return -1;
  const int first = build(chord, out, side);
  if (first < kArcFirstMinimum[figure]) return -1;
  if (!MakeArcEndChord(one, arc, Get(arc, circle::edeg), kFallback, &chord, 0)) return -1;
  // The second head starts on top of the first chord copy. For figure 0, first is 4 and the second
  // head starts at 3; its own chord copy lands at 6, where the arc's records go into 6 and 7 and
  // the marker into 8, and 8 is returned.
  const int second_at = HeadsOnly(figure) ? first : first - 1;
  const int second = build(chord, out + second_at, side ^ 1);
  if (second < 0 || first + second < kArcTotalMinimum[figure]) return -1;
  if (HeadsOnly(figure)) return first + second;
  // The arc replaces the second chord copy.
  const int at = second_at + second - 1;
  out[at] = arc[0];
  out[at + 1] = arc[1];
  if (Trimmed(figure)) out[at].set_linkno(0);
  out[at + 2] = geometry::EndMarkerRecord();
  return first + second;
}

int MakeHeadsOnCircle(const ArrowHeadShape& head_shape, const PrimitiveRecord* circle_record,
                      PrimitiveRecord* out) {
  if (!circle_record) return -1;
  // Both records are copied, since the angles set below belong to the second one; the caller's
  // circle keeps its own.
  PrimitiveRecord copy[2] = {circle_record[0], circle_record[1]};
  Set(&copy[0], circle::sdeg, 0.0);
  Set(&copy[0], circle::edeg, 360.0);
  return MakeHeadsOnArc(head_shape, copy, out);
}

// The refused angles are those where a head collapses or grows without bound: at 0 and 360 its
// width is nil, at 180 the half angle is 90 and its tangent has no finite value. Figure 9 uses the
// tangent of the whole angle, so 90 and 270 fail there as well. An angle of -180 counts as 180.
bool IsArrowAngleRefused(int figure, double angle) {
  if (!std::isfinite(angle)) return true;
  double a = angle;
  geometry::NormalizeAngleDeg(&a);
  if (a == 0 || a == 180 || a == 360) return true;
  return figure == 9 && (a == 90 || a == 270);
}

}  // namespace commands::annotation
