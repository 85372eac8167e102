/*
 * Finds circle centres by intersecting loci: a centre at distance r from a line lies on one of its
 * two offsets, and one at distance r from touching a circle of radius f lies on a circle of radius
 * r + f or |r - f| about the same centre. For three lines the centres come from angle bisectors,
 * or from offsets when two lines are parallel. Each solver returns a status with its candidates,
 * and a separate Choose function then picks the one nearest to the cursor, so the candidates can
 * be computed once and chosen from repeatedly. The order of candidates matters, because ties are
 * settled by position.
 */
#include "commands/draw/circle_tangents.h"

#include <cmath>
#include <limits>

#include "geometry/intersections.h"
#include "geometry/primitive_record.h"

namespace commands::draw {

namespace {

// Slack for the gap between two separate circles, compared with the diameter 2 * r in TwoCircles.
constexpr double kTolerance = 1e-6;

bool Finite(Point2d p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool Parallel(const Line2d& p, const Line2d& q) {
  return geometry::IsParallel(p.a.x, p.a.y, p.b.x, p.b.y, q.a.x, q.a.y, q.b.x, q.b.y) != 0;
}

bool HasLength(const Line2d& l) { return l.a.x != l.b.x || l.a.y != l.b.y; }

// The crossing of two infinite lines; nullopt when they are parallel.
std::optional<Point2d> Cross(const Line2d& p, const Line2d& q) {
  Point2d x;
  if (geometry::IntersectLineLine(p.a.x, p.a.y, p.b.x, p.b.y, q.a.x, q.a.y, q.b.x, q.b.y, &x.x,
                                  &x.y) == 0) {
    return std::nullopt;
  }
  // Nearly parallel lines can yield an infinite or NaN crossing, which counts as no crossing here,
  // so callers need only test the optional.
  if (!Finite(x)) return std::nullopt;
  return x;
}

Point2d Sub(Point2d a, Point2d b) { return {a.x - b.x, a.y - b.y}; }
Point2d Add(Point2d a, Point2d b) { return {a.x + b.x, a.y + b.y}; }
// A zero vector would divide by zero; the caller rules out coinciding vertices first.
Point2d Unit(Point2d v) {
  const double l = std::hypot(v.x, v.y);
  return {v.x / l, v.y / l};
}

// ----- Three lines

ThreeLineCircles ParallelCase(const Line2d& a, const Line2d& b, const Line2d& c) {
  ThreeLineCircles out;
  out.two_candidates = true;
  double distance = 0;
  if (!DistanceToLine(b, a.a, &distance)) {
    out.status = ThreeLineStatus::kNoTangent;
    return out;
  }
  const double r = distance / 2;
  const std::array<Line2d, 2> ao = OffsetSegmentBothSides(a, r);
  const std::array<Line2d, 2> co = OffsetSegmentBothSides(c, r);
  std::array<Point2d, 4> centres{};
  int k = 0;
  for (const Line2d& ai : ao) {
    for (const Line2d& ci : co) {
      const std::optional<Point2d> x = Cross(ai, ci);
      if (!x) {
        out.status = ThreeLineStatus::kAllParallel;
        return out;
      }
      centres[k++] = *x;
    }
  }
  const std::optional<Point2d> q = Cross(b, c);
  if (!q) {
    out.status = ThreeLineStatus::kAllParallel;
    return out;
  }
  // Sorting by distance from the crossing of b and c drops the two false centres. With a on y = 0,
  // b on y = 2 and c on x = 0, r is 1 and q is (0, 2): the centres (±1, 1) are 1.41 away, the
  // false ones (±1, -1) 3.16.
  const std::array<Point2d, 4> sorted = SortFourPointsByDistance(*q, centres);
  out.candidates[0] = {sorted[0], r};
  out.candidates[1] = {sorted[1], r};
  out.count = 2;
  return out;
}

}  // namespace

Circle2d CircleOfRecord(const geometry::PrimitiveRecord* head) {
  namespace f = geometry::fields::circle;
  return {{Get(head, f::x), Get(head, f::y)}, Get(head, f::r)};
}

ThreeLineCircles CirclesTangentToThreeLines(const Line2d& l1, const Line2d& l2, const Line2d& l3) {
  ThreeLineCircles out;
  if (Parallel(l1, l2) && Parallel(l2, l3)) {
    out.status = ThreeLineStatus::kAllParallel;
    return out;
  }
  // ParallelCase wants the parallel pair as its first two arguments, hence the changed order in
  // the next two calls.
  if (Parallel(l1, l2)) return ParallelCase(l1, l2, l3);
  if (Parallel(l1, l3)) return ParallelCase(l1, l3, l2);
  if (Parallel(l2, l3)) return ParallelCase(l2, l3, l1);

  const std::optional<Point2d> v12 = Cross(l1, l2), v23 = Cross(l2, l3), v31 = Cross(l3, l1);
  // Set in advance so that each early return below reports failure with count still 0; kOk is set
  // only once all four circles are complete.
  out.status = ThreeLineStatus::kConcurrent;
  if (!v12 || !v23 || !v31) return out;
  // Three lines through one point leave no triangle and no tangent circle.
  if (PointDistance(*v12, *v23) == 0 || PointDistance(*v23, *v31) == 0 ||
      PointDistance(*v31, *v12) == 0) {
    return out;
  }
  // Unit directions around the triangle v12, v23, v31. The sum of the two directions meeting at a
  // vertex runs along its external bisector; they must be of unit length for that to hold.
  const Point2d u1 = Unit(Sub(*v23, *v12)), u2 = Unit(Sub(*v31, *v23)), u3 = Unit(Sub(*v12, *v31));
  const Point2d s12 = Add(u1, u2), s23 = Add(u2, u3), s13 = Add(u1, u3);
  // Two external bisectors meet in an excentre. For the vertices v12 (0, 0), v23 (4, 0) and v31
  // (0, 3), c0 is (-2, 2), c1 is (6, 6) and c2 is (3, -3).
  const std::optional<Point2d> c0 =
      Cross({*v12, Sub(*v12, s13)}, {*v31, Add(*v31, s23)});
  const std::optional<Point2d> c1 =
      Cross({*v23, Add(*v23, s12)}, {*v31, Add(*v31, s23)});
  const std::optional<Point2d> c2 =
      Cross({*v23, Sub(*v23, s12)}, {*v12, Sub(*v12, s13)});
  if (!c0 || !c1 || !c2) return out;
  // The line from an excentre to the opposite vertex is the internal bisector there, so two of
  // them meet in the incentre: (1, 1) in the same triangle.
  const std::optional<Point2d> c3 = Cross({*c1, *v12}, {*c2, *v31});
  if (!c3) return out;
  // Every centre is equally far from all three lines, so one side is enough to measure the radius:
  // 2, 6, 3 and 1 in the example.
  const Line2d side{*v12, *v23};
  const Point2d centres[4] = {*c0, *c1, *c2, *c3};
  for (int k = 0; k < 4; ++k) {
    double r = 0;
    if (!DistanceToLine(side, centres[k], &r) || !std::isfinite(r) || r <= 0) return out;
    out.candidates[k] = {centres[k], r};
  }
  out.count = 4;
  out.two_candidates = false;
  out.status = ThreeLineStatus::kOk;
  return out;
}

// Without candidates the result is a circle of radius 0, which the caller can test for.
Circle2d ChooseThreeLineCircle(const ThreeLineCircles& c, Point2d cursor) {
  if (c.count <= 0) return {};
  if (c.two_candidates || c.count == 2) {
    const Point2d p = NearerOfTwoPoints(cursor, c.candidates[0].centre, c.candidates[1].centre);
    // Both candidates of the parallel case share one radius, so the first one's serves whichever
    // centre was chosen.
    return {p, c.candidates[0].radius};
  }
  const Point2d p =
      NearestOfFourPoints(cursor, {c.candidates[0].centre, c.candidates[1].centre,
                                   c.candidates[2].centre, c.candidates[3].centre});
  // The later candidate wins a tie, as the search does.
  for (int k = 3; k >= 0; --k) {
    // The exact comparison relies on the chosen point being one of the centres passed in, with
    // unchanged coordinates.
    if (c.candidates[k].centre.x == p.x && c.candidates[k].centre.y == p.y) return c.candidates[k];
  }
  return c.candidates[3];
}

// ----- Two figures

int TwoFigureCircles::count() const {
  int n = 0;
  for (const std::optional<Point2d>& c : centres) n += c.has_value() ? 1 : 0;
  return n;
}

namespace {

// Writes intersection points into pairs of slots. A slot without a finite point is left as it was,
// and s may be at most 6 because s + 1 is used too.
struct Slots {
  TwoFigureCircles* out;
  // Circle(c1, q1) with Circle(c2, q2) into slots s and s + 1 (S1 is 0);
  // radii count by their magnitude.
  void CircleCircle(int s, Point2d c1, double q1, Point2d c2, double q2) {
    Point2d a, b;
    const int n = geometry::IntersectCircleCircle(c1.x, c1.y, std::fabs(q1), c2.x, c2.y,
                                                  std::fabs(q2), &a.x, &a.y, &b.x, &b.y);
    Put(s, n, a, b);
  }
  void LineCircle(int s, const Line2d& l, Point2d c, double q) {
    Point2d a, b;
    const int n = geometry::IntersectLineCircle(c.x, c.y, std::fabs(q), l.a.x, l.a.y, l.b.x,
                                                l.b.y, &a.x, &a.y, &b.x, &b.y);
    Put(s, n, a, b);
  }
  void Put(int s, int n, Point2d a, Point2d b) {
    if (n >= 1 && Finite(a)) out->centres[s] = a;
    if (n >= 2 && Finite(b)) out->centres[s + 1] = b;
  }
};

// The unit direction from a to b; along x for coinciding centres.
Point2d CentreDirection(Point2d a, Point2d b) {
  const double d = PointDistance(a, b);
  if (d == 0) return {1, 0};
  return {(b.x - a.x) / d, (b.y - a.y) / d};
}

// The two points of a circle on the line of centres, the one nearer to
// `towards` first.
std::array<Point2d, 2> OnCentreLine(Point2d c, double r, Point2d u, Point2d towards) {
  const Point2d p{c.x + r * u.x, c.y + r * u.y}, q{c.x - r * u.x, c.y - r * u.y};
  const Point2d nearer = NearerOfTwoPoints(towards, p, q);
  const Point2d other = (nearer.x == p.x && nearer.y == p.y) ? q : p;
  return {nearer, other};
}

// Crosses both offsets of one line with both of the other, filling slots 0 to 3. For the two axes
// and r = 1 the centres are (±1, ±1).
void TwoLines(const Line2d& l, const Line2d& m, double r, TwoFigureCircles* out) {
  if (Parallel(l, m)) {
    out->status = TwoFigureStatus::kParallel;
    return;
  }
  const std::array<Line2d, 2> lo = OffsetSegmentBothSides(l, r), mo = OffsetSegmentBothSides(m, r);
  int k = 0;
  for (const Line2d& li : lo) {
    for (const Line2d& mi : mo) {
      out->centres[k++] = Cross(li, mi);
    }
  }
}

void TwoCircles(Circle2d a, Circle2d b, double r, TwoFigureCircles* out) {
  // From here on a is the smaller circle, and the cases below rely on f <= big_r.
  if (a.radius > b.radius) std::swap(a, b);
  const double f = a.radius, big_r = b.radius;
  const Point2d ca = a.centre, cb = b.centre;
  const double d = PointDistance(ca, cb);
  const Point2d u = CentreDirection(ca, cb);
  Slots s{out};
  out->relation = ClassifyCirclePair(ca, f, cb, big_r);
  switch (out->relation) {
    case kCirclesCross: {
      const Point2d pa = OnCentreLine(ca, f, u, cb)[0];
      const Point2d pb = OnCentreLine(cb, big_r, u, ca)[0];
      const double w = PointDistance(pa, pb);
      s.CircleCircle(0, ca, r + f, cb, r + big_r);
      // The diameter spans both circles end to end, so a circle enclosing both exists as well as
      // those outside both.
      if (d + big_r + f <= 2 * r) {
        s.CircleCircle(6, ca, r - f, cb, r - big_r);
        break;
      }
      if (r > big_r) {
        if (w >= r) s.CircleCircle(2, ca, f - r, cb, big_r - r);
      } else {
        s.CircleCircle(2, ca, f + r, cb, big_r - r);
        if (r > f) {
          if (w >= r) s.CircleCircle(4, ca, f - r, cb, big_r - r);
        } else {
          s.CircleCircle(4, ca, f - r, cb, big_r + r);
          if (w >= r) s.CircleCircle(6, ca, f - r, cb, big_r - r);
        }
      }
      break;
    }
    case kCirclesTouchInside: {
      const Point2d s1 = OnCentreLine(cb, r + big_r, u, ca)[0];
      out->centres[0] = s1;
      // Touches both circles at their common point from within. With f = 2 at (0, 0) and big_r = 5
      // at (3, 0) that point is (-2, 0): r = 1 gives (-1, 0), towards s1, and r = 4 gives (2, 0),
      // towards cb.
      out->centres[1] = OnCentreLine(ca, std::fabs(r - f), u, r > f ? cb : s1)[0];
      // The space between the circles is at most 2 * (big_r - f) wide, so a larger r finds no
      // place there.
      if (big_r - f >= r) s.CircleCircle(2, ca, f + r, cb, big_r - r);
      break;
    }
    case kCirclesTouchOutside: {
      const Point2d t = OnCentreLine(ca, f, u, cb)[0];
      out->centres[0] = Point2d{t.x + r * u.x, t.y + r * u.y};
      out->centres[1] = Point2d{t.x - r * u.x, t.y - r * u.y};
      s.CircleCircle(2, ca, r + f, cb, r + big_r);
      if (d + big_r + f <= 2 * r) s.CircleCircle(4, ca, r - f, cb, r - big_r);
      break;
    }
    case kCircleInside: {
      const std::array<Point2d, 2> q = OnCentreLine(cb, big_r, u, ca);
      const Point2d p1 = OnCentreLine(ca, f, u, q[0])[0];
      const Point2d p2 = OnCentreLine(ca, f, u, q[0])[1];
      // Compares the diameter with the narrowest and the widest gap between the circles. With
      // big_r = 10, f = 2 and centres 3 apart the gaps are 5 and 11, so r below 2.5 is reported as
      // too small and r above 5.5 as too large.
      if (PointDistance(q[0], p1) > 2 * r) {
        out->status = TwoFigureStatus::kRadiusTooSmall;
      } else if (PointDistance(q[1], p2) >= 2 * r) {
        s.CircleCircle(0, ca, r + f, cb, big_r - r);
        s.CircleCircle(2, cb, big_r - r, ca, r - f);
      } else {
        out->status = TwoFigureStatus::kRadiusTooLarge;
      }
      break;
    }
    case kCirclesApart:
    default: {
      const double g = d - f - big_r;
      if (g - kTolerance > 2 * r) {
        out->status = TwoFigureStatus::kRadiusTooSmall;
      } else if (g > 2 * r) {
        // The circle fits the gap within the tolerance: its middle.
        const Point2d pa{ca.x + f * u.x, ca.y + f * u.y};
        const Point2d pb{cb.x - big_r * u.x, cb.y - big_r * u.y};
        out->centres[0] = Point2d{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
      } else {
        s.CircleCircle(0, ca, r + f, cb, r + big_r);
        // The remaining pairs enclose the smaller circle, the larger one, or both, each once the
        // diameter spans what is needed. With d = 10, f = 2 and big_r = 3 they start at r = 4.5,
        // 5.5 and 7.5, while circles outside both start at 2.5.
        if (d - big_r + f <= 2 * r) s.CircleCircle(2, ca, r - f, cb, big_r + r);
        if (d - f + big_r <= 2 * r) s.CircleCircle(4, ca, f + r, cb, r - big_r);
        if (d + big_r + f <= 2 * r) s.CircleCircle(6, ca, r - f, cb, r - big_r);
      }
      break;
    }
  }
}

void CircleAndLine(Circle2d a, const Line2d& l, double r, TwoFigureCircles* out) {
  const double f = a.radius;
  Point2d p1, p2;
  const int n = geometry::IntersectLineCircle(a.centre.x, a.centre.y, f, l.a.x, l.a.y, l.b.x,
                                              l.b.y, &p1.x, &p1.y, &p2.x, &p2.y);
  const std::array<Line2d, 2> o = OffsetSegmentBothSides(l, r);
  Slots s{out};
  // A line that meets the circle allows candidates on either side, outside or inside the circle,
  // so both offsets are tried with both distances.
  if (n >= 1) {
    s.LineCircle(0, o[0], a.centre, r + f);
    s.LineCircle(2, o[1], a.centre, r + f);
    s.LineCircle(4, o[0], a.centre, f - r);
    s.LineCircle(6, o[1], a.centre, f - r);
    return;
  }
  double h = 0;
  DistanceToLine(l, a.centre, &h);
  // The line misses the circle and the nearest points are h - f apart, more than the diameter 2 *
  // r.
  if (h > 2 * r + f) {
    out->status = TwoFigureStatus::kRadiusTooSmall;
    return;
  }
  s.LineCircle(0, o[0], a.centre, r + f);
  // Only the offset on the circle's side can be reached: with f = 2, h = 5 and r = 2 the offsets
  // lie 3 and 7 from the centre, and r + f is 4. Finding slot 0 filled therefore tells which side
  // that is.
  if (out->centres[0]) {
    s.LineCircle(2, o[0], a.centre, f - r);
  } else {
    s.LineCircle(0, o[1], a.centre, r + f);
    if (h <= 2 * r) s.LineCircle(2, o[1], a.centre, f - r);
  }
}

}  // namespace

TwoFigureCircles CirclesTangentToTwoFigures(const TangentFigure& first,
                                            const TangentFigure& second, double r) {
  TwoFigureCircles out;
  out.radius = r;
  // The solvers count on lines with length; CircleAndLine does not check the result of
  // DistanceToLine.
  if ((first.is_line && !HasLength(first.line)) || (second.is_line && !HasLength(second.line))) {
    out.status = TwoFigureStatus::kNoTangent;
    return out;
  }
  if (first.is_line && second.is_line) {
    TwoLines(first.line, second.line, r, &out);
  } else if (!first.is_line && !second.is_line) {
    TwoCircles(first.circle, second.circle, r, &out);
  } else {
    const TangentFigure& circle = first.is_line ? second : first;
    const TangentFigure& line = first.is_line ? first : second;
    CircleAndLine(circle.circle, line.line, r, &out);
  }
  // Drops leftover centres on failure, so ChooseTwoFigureCentre returns nullopt. Even kOk may come
  // with empty slots, so test count() or the chosen centre.
  if (out.status != TwoFigureStatus::kOk) out.centres = {};
  return out;
}

std::optional<Point2d> ChooseTwoFigureCentre(const TwoFigureCircles& circles, Point2d cursor) {
  std::optional<Point2d> best;
  double best_distance = std::numeric_limits<double>::max();
  for (const std::optional<Point2d>& c : circles.centres) {
    if (!c) continue;
    const double distance = PointDistance(cursor, *c);
    // A NaN distance fails this comparison, so a cursor that is not a number chooses nothing.
    if (distance <= best_distance) {
      best = c;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace commands::draw
