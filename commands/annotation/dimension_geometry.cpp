/*
 * Turns measured points, angles and a DimensionParams into the points and angles a dimension is
 * built from. A side code, 2 for right or outside, sets the offset: OffsetDirection makes a
 * direction of it for CalcLinearLines and CalcStackedLines, while CalcArcLengthLines adds to or
 * takes from the radius. Locked figures first get a common base line across that direction from
 * LockedBaseLine. No state is kept here between calls: TrackAngleSweep updates the caller's
 * AngleSweep, and SortChainPoints reorders the caller's vectors.
 */
#include "commands/annotation/dimension_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "geometry/angles.h"
#include "geometry/intersections.h"

namespace commands::annotation {
namespace {

using geometry::AnglesEqual;
using geometry::NormalizeAngleDeg;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;

// Serves both as a coordinate tolerance in Differs and as a tolerance in degrees in ArcSweep.
constexpr double kEqual = 1e-6;

double Normalized(double a) { return NormalizeAngleDeg(&a); }

bool Differs(Point a, Point b) {
  return std::fabs(a.x - b.x) > kEqual || std::fabs(a.y - b.y) > kEqual;
}

// The foot of p on the line through `through` along `angle`.
Point FootOnDirection(Point p, Point through, double angle) {
  // The 1000 units only supply a second point clearly apart from `through`; the foot is taken on
  // the infinite line.
  return FootOnLine(p, through, Add(through, Dir(angle), 1000.0));
}

// The base line of a locked dimension runs across the offset direction r
// through P2 when r lies within a quarter turn of P1->P2 (direction t),
// else through P1; the other point's foot on it is the other end.
void LockedBaseLine(Point p1, Point p2, double r, double t, Point* a, Point* b) {
  // The base passes through the point lying further along r, so an offset along r clears both.
  // With P1 (0,0), P2 (10,5) and r = 90, t is about 26.6, so b = (10,5) and a = (0,5).
  if (IsWithinQuarterTurn(r, t)) {
    *b = p2;
    *a = FootOnDirection(p1, p2, r + 90);
  } else {
    *a = p1;
    *b = FootOnDirection(p2, p1, r + 90);
  }
}

}  // namespace

// ----- Small helpers.

Point Dir(double angle) {
  const double a = angle * geometry::kDegToRad;
  return {std::cos(a), std::sin(a)};
}

Point Add(Point p, Point v, double scale) { return {p.x + v.x * scale, p.y + v.y * scale}; }

double Distance(Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); }

double AngleOf(Point v) { return geometry::CalcAngleDeg(v.x, v.y); }

double AngleOfNoFull(Point v) { return NormalizedNoFull(AngleOf(v)); }

double NormalizedNoFull(double angle) {
  NormalizeAngleDeg(&angle);
  // Start 0 and end 360 therefore compare equal, which ArcSweep and CalcTextSpots rely on to
  // recognise a full turn.
  return angle == 360.0 ? 0.0 : angle;
}

Point FootOnLine(Point p, Point a, Point b) {
  // Starting from p makes p the result whenever the call leaves its outputs unwritten.
  Point f = p;
  geometry::CalcPerpendicularFoot(p.x, p.y, a.x, a.y, b.x, b.y, &f.x, &f.y);
  return f;
}

int IsWithinQuarterTurn(double a, double d) { return geometry::IsAngleOnArc(a - 90, a + 90, d); }

double DistanceToLine(Point p, Point a, Point b) {
  const double length = Distance(a, b);
  if (length == 0) return 0;
  // Twice the triangle's area divided by its base: P (3,4) against (0,0)-(10,0) gives 40 / 10 = 4.
  return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
}

int GetSideOfLine(Point p1, Point p2, Point q) {
  const double cross = q.x * (p1.y - p2.y) + p1.x * (p2.y - q.y) + p2.x * (q.y - p1.y);
  // The test is exact, without tolerance. It also catches P1 = P2 and Q = P1, so the directions
  // below never come from a zero vector.
  if (cross == 0) return 0;
  const double t = AngleOf({p2.x - p1.x, p2.y - p1.y});
  return geometry::IsAngleOnArc(t, t + 180, AngleOf({q.x - p1.x, q.y - p1.y})) ? 1 : 2;
}

int GetSideOfCircle(Point centre, double radius, Point q) {
  const double dx = q.x - centre.x, dy = q.y - centre.y;
  const double d2 = dx * dx + dy * dy, r2 = radius * radius;
  if (d2 == r2) return 0;
  return d2 > r2 ? 2 : 1;
}

double OffsetDirection(const DimensionParams& p, Point p1, Point p2, int side) {
  const double t = AngleOf({p2.x - p1.x, p2.y - p1.y});
  // Any side other than 2 turns left, so a point on the line (side 0) is treated like side 1.
  double r = Normalized(side == 2 ? t - 90 : t + 90);
  if (p.Mode == 1) {
    const double u = p.drafter_angle;
    if (p.Xonly) {
      // The free direction is replaced by one of the two across the locked axis. With u = 0 and t
      // = 30, side 1 gives r = 120 and then 90; side 2 gives 300 and then 270.
      r = Normalized(r > 180 ? u - 90 : u + 90);
    } else if (p.Yonly) {
      // Exactly 90 and 270 fall to u + 180.
      r = Normalized(r < 90 || r > 270 ? u : u + 180);
    }
  }
  return r;
}

// ----- Linear dimensions.

LinearLines CalcLinearLines(const DimensionParams& p, Point p1, Point p2, Point q, int side) {
  LinearLines out;
  const double t = AngleOf({p2.x - p1.x, p2.y - p1.y});
  const double r = OffsetDirection(p, p1, p2, side);
  const Point dr = Dir(r);
  out.r = r;
  // With both lengths fixed, q no longer sets the distance; it is their sum.
  const bool fixed = p.LFlag1 && p.LFlag3;
  const bool locked = p.Locked();
  // D belongs to the unlocked case and stays 0 when locked, where the two points can have
  // different distances d1 and d2 to the dimension line.
  double D = 0, d1 = 0, d2 = 0;
  if (!locked) {
    D = fixed ? p.DrawLength3 + p.DrawLength1 : DistanceToLine(q, p1, p2);
    out.e1 = Add(p1, dr, D);
    out.e2 = Add(p2, dr, D);
    d1 = d2 = D;
  } else {
    if (fixed) {
      LockedBaseLine(p1, p2, r, t, &out.e1, &out.e2);
      out.e1 = Add(out.e1, dr, p.DrawLength3 + p.DrawLength1);
      out.e2 = Add(out.e2, dr, p.DrawLength3 + p.DrawLength1);
    } else {
      // Here the dimension line runs through q, across r, and each end is the foot of its own
      // point.
      out.e1 = FootOnDirection(p1, q, r + 90);
      out.e2 = FootOnDirection(p2, q, r + 90);
    }
    d1 = Distance(out.e1, p1);
    d2 = Distance(out.e2, p2);
  }

  out.f1 = out.e1;
  out.f2 = out.e2;
  if (p.Mode == 0 && (p.Type2 == 6 || p.Type2 == 7)) {
    // The far end overshoots the dimension line, away from the near end. With only LFlag3 set,
    // DrawLength3 = 8, DrawSize = 2 and D = 5, the near end is at 8 and the far end at 3; with D =
    // 10 it is at 12. Mode 0 is never locked, so D is set.
    const double g = (p.LFlag1 || !p.LFlag3 || D >= p.DrawLength3) ? D + p.DrawSize
                                                                   : D - p.DrawSize;
    out.f1 = Add(p1, dr, g);
    out.f2 = Add(p2, dr, g);
  }

  if (p.ExtensionMode) {
    // Distance from the definition point to the near end: a fixed gap, or what remains after an
    // extension of DrawLength1, which is negative when d is shorter than that.
    auto reach = [&](double d) {
      if (p.LFlag3) return p.DrawLength3;
      if (p.LFlag1) return d - p.DrawLength1;
      return 0.0;
    };
    // The near end lies towards the dimension line from the point when the
    // offset points that way, else on the far side.
    auto sign_of = [&](Point e, Point pt, double R) {
      // Sign times reach puts the near end |R| from the point on e's side. With e 5 along dr and R
      // = -2 the directions differ, and -1 * -2 gives 2 along dr.
      return AnglesEqual(AngleOf({e.x - pt.x, e.y - pt.y}), AngleOf({R * dr.x, R * dr.y})) ? 1.0
                                                                                           : -1.0;
    };
    const double r1 = reach(d1), r2 = reach(d2);
    const double s1 = sign_of(out.e1, p1, r1);
    const double s2 = locked ? sign_of(out.e2, p2, r2) : s1;
    out.n1 = Add(p1, dr, s1 * r1);
    out.n2 = Add(p2, dr, s2 * r2);
  } else {
    double R;
    if (p.LFlag1) {
      R = p.DrawLength1;
    } else {
      // When locked, the smaller distance serves both ends, so the near ends stay level. With d1 =
      // 10, d2 = 4 and no flags, both lie 4 back from the dimension line.
      R = locked ? std::min(d1, d2) : D;
      if (p.LFlag3) R -= p.DrawLength3;
    }
    out.n1 = Add(out.e1, dr, -R);
    out.n2 = Add(out.e2, dr, -R);
  }

  if (p.Kind == 0) {
    out.has_inner = true;
    if (!locked) {
      out.i1 = Add(p1, dr, D - p.DrawLength2);
      out.i2 = Add(p2, dr, D - p.DrawLength2);
    } else {
      // A zero or negative length leaves the inner line on the dimension line.
      const double shift = p.DrawLength2 > 0 ? -p.DrawLength2 : 0.0;
      out.i1 = Add(out.e1, dr, shift);
      out.i2 = Add(out.e2, dr, shift);
    }
  }
  return out;
}

StackedLines CalcStackedLines(const DimensionParams& p, Point p1, Point p2, Point q, int side) {
  StackedLines out;
  const double t = AngleOf({p2.x - p1.x, p2.y - p1.y});
  const double r = OffsetDirection(p, p1, p2, side);
  const Point dr = Dir(r);
  if (!p.Locked()) {
    out.g1 = p1;
    out.g2 = p2;
    // Without LFlag2 the second line passes at q's distance; a distance of 0 leaves has_second
    // false.
    const double h = p.LFlag2 ? p.DrawLength2 : DistanceToLine(q, p1, p2);
    if (h > 0) {
      out.h1 = Add(p1, dr, h);
      out.h2 = Add(p2, dr, h);
      out.has_second = true;
    }
    return out;
  }
  LockedBaseLine(p1, p2, r, t, &out.g1, &out.g2);
  if (p.LFlag2) {
    if (p.DrawLength2 > 0) {
      out.h1 = Add(out.g1, dr, p.DrawLength2);
      out.h2 = Add(out.g2, dr, p.DrawLength2);
      out.has_second = true;
    }
  } else {
    out.h1 = FootOnDirection(out.g1, q, r + 90);
    out.h2 = FootOnDirection(out.g2, q, r + 90);
    // Both lines run across r, so comparing one pair of ends is enough: when q lies on the first
    // line there is no second.
    out.has_second = Differs(out.h1, out.g1);
  }
  return out;
}

// ----- Arc dimensions.

ArcLines CalcArcLengthLines(const DimensionParams& p, Point centre, double radius, double start,
                            double end, Point q, int side) {
  ArcLines out;
  const double e = p.LFlag1 && p.LFlag3 ? p.DrawLength3 + p.DrawLength1
                                        : std::fabs(Distance(q, centre) - radius);
  double g1 = start, g2 = end;
  if (side == 2) {
    out.radius = radius + e;
  } else {
    out.radius = radius - e;
    // Inside the circle the extension lines run towards the centre, so their directions are
    // reversed.
    g1 += 180;
    g2 += 180;
  }
  // An inward offset larger than the radius, such as 12 on a radius of 10, returns the radius -2
  // with all extension points zero. A radius of exactly 0 still gets its points.
  if (out.radius < 0) return ArcLines{out.radius};
  const double e_far = e + (p.Mode == 0 && (p.Type2 == 6 || p.Type2 == 7) ? p.DrawSize : 0.0);
  // LFlag3 takes precedence. With LFlag1 alone, DrawLength1 counts back from the overshot far end,
  // so it is the whole extension length.
  const double g = p.LFlag3 ? p.DrawLength3 : p.LFlag1 ? e_far - p.DrawLength1 : 0.0;
  const Point a1 = Add(centre, Dir(start), radius);
  const Point a2 = Add(centre, Dir(end), radius);
  out.ext1a = Add(a1, Dir(g1), g);
  out.ext1b = Add(a1, Dir(g1), e_far);
  out.ext2a = Add(a2, Dir(g2), g);
  out.ext2b = Add(a2, Dir(g2), e_far);
  return out;
}

double ArcSweep(double start, double end) {
  start = NormalizedNoFull(start);
  end = NormalizedNoFull(end);
  // An arc through 0 is unwrapped: 350 to 10 becomes 350 to 370, a sweep of 20.
  if (end < start) end += 360;
  const double sweep = end - start;
  return std::fabs(sweep) < kEqual ? 360.0 : sweep;
}

// ----- Elements.

ElementPoints GetElementPoints(const geometry::PrimitiveRecord* r) {
  ElementPoints out;
  if (!r) return out;
  switch (r->type()) {
    case geometry::OBJ_LINE:
    case geometry::OBJ2_DIML:
      out.start = {Get(r, line::x1), Get(r, line::y1)};
      out.end = {Get(r, line::x2), Get(r, line::y2)};
      out.mid = {(out.start.x + out.end.x) / 2, (out.start.y + out.end.y) / 2};
      break;
    case geometry::OBJ_CIRCLE: {
      const Point c{Get(r, circle::x), Get(r, circle::y)};
      const double radius = Get(r, circle::r);
      // A circle has no ends, so its point at 0 degrees stands for both and the opposite point for
      // the middle.
      out.start = out.end = {c.x + radius, c.y};
      out.mid = {c.x - radius, c.y};
      break;
    }
    case geometry::OBJ_ARC: {
      const Point c{Get(r, circle::x), Get(r, circle::y)};
      const double radius = Get(r, circle::r);
      const double a = Get(r, circle::sdeg), b = Get(r, circle::edeg);
      out.start = Add(c, Dir(a), radius);
      out.end = Add(c, Dir(b), radius);
      // Adding 360 when the arc passes 0 keeps the middle on it: 350 to 10 gives 360, not 180.
      out.mid = Add(c, Dir((a + (a <= b ? b : b + 360)) / 2), radius);
      break;
    }
    default:
      break;
  }
  return out;
}

Point SnapToElement(const DimensionParams& p, const geometry::PrimitiveRecord* e, Point cursor) {
  if (!e) return cursor;
  if (e->type() == geometry::OBJ_LINE) {
    // The foot is on the infinite line and may fall beyond the segment's ends.
    return FootOnLine(cursor, {Get(e, line::x1), Get(e, line::y1)},
                      {Get(e, line::x2), Get(e, line::y2)});
  }
  if (e->type() != geometry::OBJ_CIRCLE && e->type() != geometry::OBJ_ARC) return cursor;
  const Point c{Get(e, circle::x), Get(e, circle::y)};
  const double radius = Get(e, circle::r);
  Point found = cursor;
  Point a, b;
  // Intersects the circle with the line from its centre through the cursor, then keeps the nearer
  // hit. An arc is treated as its full circle; its start and end angles are not read. With no hit
  // the cursor stays.
  const int n = geometry::IntersectLineCircle(c.x, c.y, radius, c.x, c.y, cursor.x, cursor.y,
                                              &a.x, &a.y, &b.x, &b.y);
  if (n == 1) found = a;
  if (n == 2) found = Distance(a, cursor) <= Distance(b, cursor) ? a : b;
  if (p.Mode == 1 && p.Kind >= 6 && p.Kind <= 9 && (p.Xonly || p.Yonly)) {
    const double u = p.drafter_angle + (p.Xonly ? 0.0 : 90.0);
    const Point c1 = Add(c, Dir(u), radius), c2 = Add(c, Dir(u + 180), radius);
    found = Distance(c1, found) <= Distance(c2, found) ? c1 : c2;
  }
  return found;
}

// ----- Angles.

int SweepQuadrant(double x, double g) {
  // For angles in 0..360 the + 4 keeps the value from going negative, so truncation acts as floor:
  // x = 5, g = 10 gives 3.94 and quadrant 3.
  const auto q = static_cast<std::int16_t>(std::trunc((x - g) / 90 + 4));
  return q % 4;
}

void TrackAngleSweep(AngleSweep* sweep, Point vertex, Point start, Point cursor, double* g,
                     double* h) {
  *g = AngleOf({start.x - vertex.x, start.y - vertex.y});
  *h = AngleOf({cursor.x - vertex.x, cursor.y - vertex.y});
  const int t = SweepQuadrant(*h, *g);
  const int v = SweepQuadrant(sweep->LastSweepAngle, *g);
  // Passing from the last quadrant to the first means a counter-clockwise crossing of the start
  // direction: with g = 10, from 5 to 15. Other moves keep the flag, so LastSweepAngle must carry
  // over from call to call.
  if (t == 0 && v == 3) sweep->SweepCounterClockwise = 1;
  if (t == 3 && v == 0) sweep->SweepCounterClockwise = 0;
  sweep->LastSweepAngle = *h;
}

// ----- Value texts.

double CalcTextAngle(const DimensionParams& p, Point a, Point b) {
  // A vertical segment reads at 90 whichever way it was drawn.
  double angle = geometry::IsParallelByAngle(a.x, a.y, b.x, b.y, 0, 0, 0, 10000)
                     ? 90.0
                     : AngleOfNoFull({b.x - a.x, b.y - a.y});
  double relative;
  if (p.dim_draft) {
    // Keeps the text upright: 200 becomes 380, normalised to 20 below, while 90 itself stays.
    if (angle > 90 && angle <= 270) angle += 180;
    relative = angle;
  } else {
    const double u = p.drafter_angle;
    const double lo = NormalizedNoFull(u + 90), hi = NormalizedNoFull(u + 270);
    if (lo <= hi) {
      // The same half-turn rule measured from the drafter angle. The range can pass 0, as with u =
      // 120, where lo = 210 and hi = 30; the other branch then tests its two pieces.
      if (angle > lo && angle <= hi) angle += 180;
    } else if (angle > lo || angle <= hi) {
      angle += 180;
    }
    relative = angle - u;
  }
  NormalizeAngleDeg(&angle);
  NormalizeAngleDeg(&relative);
  // The margins leave 270 out and take 315 in despite rounding. A relative angle of 300 is turned
  // to 120.
  if (p.NType == 1 && relative > 270.000001 && relative <= 315.000001) angle += 180;
  return NormalizedNoFull(angle);
}

TextSpots CalcTextSpots(Point c, double radius, double start, double end,
                        double reading_angle) {
  const double a = NormalizedNoFull(start), b = NormalizedNoFull(end);
  // Equal ends count as a full turn, putting the middle opposite the start.
  const double mu = (a + b + (b <= a ? 360.0 : 0.0)) / 2;
  const double out = radius + 1e-6, in = radius - 1e-6;
  // Order matters to the swap below: outer start, middle, end, then inner end, middle, start. The
  // tiny offsets keep spots off the arc and its ends.
  const Point spots[6] = {Add(c, Dir(a + 1e-6), out), Add(c, Dir(mu), out),
                          Add(c, Dir(b - 1e-6), out), Add(c, Dir(b - 1e-6), in),
                          Add(c, Dir(mu), in),        Add(c, Dir(a + 1e-6), in)};
  TextSpots s;
  for (int i = 0; i < 6; ++i) s.x[i] = spots[i].x, s.y[i] = spots[i].y;
  if (!AnglesEqual(reading_angle, mu - 90)) {
    for (int i = 0; i < 3; ++i) {
      std::swap(s.x[i], s.x[i + 3]);
      std::swap(s.y[i], s.y[i + 3]);
    }
  }
  return s;
}

int NearestSpot(const TextSpots& spots, Point cursor) {
  int best = 0;
  double best_d2 = 0;
  for (int i = 0; i < 6; ++i) {
    const double dx = spots.x[i] - cursor.x, dy = spots.y[i] - cursor.y;
    const double d2 = dx * dx + dy * dy;
    // Strict less-than keeps the lower index on ties.
    if (i == 0 || d2 < best_d2) best = i, best_d2 = d2;
  }
  return best;
}

int TextSector(Point anchor, double reading_angle, Point cursor) {
  const double a = NormalizedNoFull(AngleOf({cursor.x - anchor.x, cursor.y - anchor.y}) -
                                    reading_angle);
  // The angle is below 360, so the result is 0..5. Reading angle 30 and cursor direction 10 give
  // 340, sector 5.
  return static_cast<int>(std::trunc(a / 60));
}

int SectorJustification(int sector) {
  static constexpr int kCodes[6] = {0, 1, 2, 10, 9, 8};
  // An out-of-range sector gets the code of sector 1, as in SectorPositionCode.
  return sector >= 0 && sector < 6 ? kCodes[sector] : 1;
}

int SectorPositionCode(int sector) {
  static constexpr int kCodes[6] = {53, 51, 49, 17, 19, 21};
  return sector >= 0 && sector < 6 ? kCodes[sector] : 51;
}

// ----- Locked axis.

int HasAxisLength(const DimensionParams& p, Point a, Point b) {
  if (!p.Xonly && !p.Yonly) return 1;
  // e is the direction across the locked axis; a segment along it, either way, projects to zero
  // length.
  const double e = p.Xonly ? p.drafter_angle + 90 : p.drafter_angle;
  const double d = AngleOf({b.x - a.x, b.y - a.y});
  return AnglesEqual(d, e) || AnglesEqual(d, e + 180) ? 0 : 1;
}

Point ProjectToAxisLine(const DimensionParams& p, Point reference, Point x) {
  if (!p.Xonly && !p.Yonly) return x;
  // With drafter angle 0, Xonly and reference (0,2), the point (7,9) moves to (7,2).
  return FootOnDirection(x, reference, p.Xonly ? p.drafter_angle : p.drafter_angle + 90);
}

// ----- Chains.

int IsNewChainPoint(const std::vector<Point>& points, int first, int last, Point q) {
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(points.size()); ++i) {
    const double dx = points[i].x - q.x, dy = points[i].y - q.y;
    // The limit applies to the squared distance, so points closer than 0.001 units coincide.
    if ((dx == 0 && dy == 0) || dx * dx + dy * dy < 1e-6) return 0;
  }
  return 1;
}

void SortChainPoints(std::vector<Point>* points, std::vector<Point>* bases, int first, int last) {
  std::vector<Point>& pts = *points;
  const int n = static_cast<int>(pts.size());
  if (first < 0 || last >= n || first >= last) return;
  // Copies, because the swaps below move the ends; the sort axis is settled once, before sorting.
  // The order is ascending, so a chain picked right to left comes out reversed.
  const Point a = pts[first], b = pts[last];
  const bool by_y =
      a.x == b.x || geometry::IsParallelByAngle(a.x, a.y, b.x, b.y, 0, 0, 0, 10000);
  auto key = [by_y](Point p) { return by_y ? p.y : p.x; };
  for (int i = first; i < last; ++i) {
    for (int j = i + 1; j <= last; ++j) {
      if (key(pts[j]) < key(pts[i])) {
        std::swap(pts[i], pts[j]);
        // Each base moves with its point. As i < j, checking j covers both indices when bases is
        // shorter.
        if (bases && j < static_cast<int>(bases->size())) std::swap((*bases)[i], (*bases)[j]);
      }
    }
  }
}

double EndMarkAngleOf(int type2, double angle) {
  switch (type2) {
    case 0:
    case 1:
    case 4:
      // Half the set angle, so 60 gives 30, but a flat 0 or 180 gives 0 rather than 90.
      return AnglesEqual(angle, 0) || AnglesEqual(angle, 180) ? 0.0 : angle * 0.5;
    case 5:
    case 6:
      for (double right : {0.0, 90.0, 180.0, 270.0})
        if (AnglesEqual(angle, right)) return 0.0;
      return angle;
    default:
      return angle;
  }
}

}  // namespace commands::annotation
