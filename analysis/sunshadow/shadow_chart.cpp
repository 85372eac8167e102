/*
 * Follows each measurement point through the day and records when a building face stands between
 * it and the sun. PrepareFaces turns the polygons into planes with flattened loops once per
 * request, and a ShadowProbe per point then answers whether that point is shaded at a given
 * second. CalculateShadowChart steps that question minute by minute, has FindChange narrow each
 * flip to a second, and joins the flips into intervals and a total. Times inside the search are
 * whole seconds after midnight and become ClockTime only on output.
 */
#include "analysis/sunshadow/shadow_chart.h"

#include <algorithm>
#include <cmath>

#include "analysis/sunshadow/shadow_vec3.h"

namespace analysis::sunshadow {
namespace {

using namespace vec3;

struct Ring2 {
  std::vector<double> u, v;
};

// A face ready for ray tests: its plane n . p = c, the axis dropped when
// it is seen flat, and its loops in the two axes left.
struct RayFace {
  V3 n;
  double c = 0;
  int drop = 2;
  Ring2 outline;
  std::vector<Ring2> holes;
  // Bounding box of the outline in x, y, z. It has no initial value, so PrepareFaces must fill it
  // before Hits reads it.
  double lo[3], hi[3];
};

double Coord(V3 p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

// Axis pairs are (y, z), (x, z) and (x, y) for drop 0, 1 and 2; Hits picks its u and v by the same
// rule, and the two must change together.
Ring2 Project(const std::vector<V3>& ring, int drop) {
  Ring2 r;
  const int a = drop == 0 ? 1 : 0, b = drop == 2 ? 1 : 2;
  for (const V3& p : ring) {
    r.u.push_back(Coord(p, a));
    r.v.push_back(Coord(p, b));
  }
  return r;
}

bool Inside(const Ring2& r, double u, double v) {
  bool in = false;
  const std::size_t n = r.u.size();
  for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
    // One end counts as above and the other as not, so a vertex exactly at v is not counted twice
    // and level edges are skipped, which keeps the division below off zero. An odd number of
    // crossings to the right of u means inside.
    if ((r.v[i] > v) != (r.v[j] > v)) {
      const double x = r.u[j] + (v - r.v[j]) * (r.u[i] - r.u[j]) / (r.v[i] - r.v[j]);
      if (u < x) in = !in;
    }
  }
  return in;
}

std::vector<RayFace> PrepareFaces(const std::vector<BuildingPolygon>& buildings) {
  std::vector<RayFace> faces;
  for (const BuildingPolygon& b : buildings) {
    const std::vector<V3> outline = CleanRing(b.outline);
    if (outline.empty()) continue;
    const V3 n = NewellNormal(outline);
    const double len = Length(n);
    if (!(len > 0) || !std::isfinite(len)) continue;
    RayFace f;
    f.n = {n.x / len, n.y / len, n.z / len};
    V3 centre{};
    for (const V3& p : outline) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    const double k = 1.0 / outline.size();
    // The plane passes through the mean of the vertices, which spreads the error of a slightly
    // warped outline.
    f.c = Dot(f.n, {centre.x * k, centre.y * k, centre.z * k});
    const double ax = std::fabs(f.n.x), ay = std::fabs(f.n.y), az = std::fabs(f.n.z);
    // Dropping the axis with the largest normal component keeps the flattened loop from collapsing
    // to a line: normal (0.6, 0.8, 0) drops y.
    f.drop = ax >= ay && ax >= az ? 0 : ay >= az ? 1 : 2;
    f.outline = Project(outline, f.drop);
    for (const Ring3& h : b.holes) {
      const std::vector<V3> hole = CleanRing(h);
      if (!hole.empty()) f.holes.push_back(Project(hole, f.drop));
    }
    for (int a = 0; a < 3; ++a) {
      f.lo[a] = f.hi[a] = Coord(outline[0], a);
      for (const V3& p : outline) {
        f.lo[a] = std::min(f.lo[a], Coord(p, a));
        f.hi[a] = std::max(f.hi[a], Coord(p, a));
      }
    }
    faces.push_back(std::move(f));
  }
  return faces;
}

// The ray p + t d (t beyond a hair of the point's size) meets the face.
bool Hits(const RayFace& f, V3 p, V3 d, double hair) {
  const double denom = Dot(f.n, d);
  if (std::fabs(denom) < 1e-12) return false;
  const double t = (f.c - Dot(f.n, p)) / denom;
  // Leaves out faces behind the point and the face it lies on; the negated test also refuses NaN.
  if (!(t > hair)) return false;
  const V3 q{p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
  for (int a = 0; a < 3; ++a) {
    const double c = Coord(q, a);
    // A level face has lo equal to hi in z, so without this margin rounding in q could turn a true
    // hit into a miss.
    const double m = hair + 1e-9 * (std::fabs(f.lo[a]) + std::fabs(f.hi[a]));
    if (c < f.lo[a] - m || c > f.hi[a] + m) return false;
  }
  const int a = f.drop == 0 ? 1 : 0, b = f.drop == 2 ? 1 : 2;
  const double u = Coord(q, a), v = Coord(q, b);
  if (!Inside(f.outline, u, v)) return false;
  for (const Ring2& h : f.holes) {
    if (Inside(h, u, v)) return false;
  }
  return true;
}

// Keeps references to the request and the faces, so both must outlive the probe.
class ShadowProbe {
 public:
  ShadowProbe(const ChartRequest& request, const std::vector<RayFace>& faces, V3 point)
      : request_(request), faces_(faces), point_(point) {
    // The tolerance grows with the coordinates, as their rounding does: the point (999, 0, 0) gets
    // 1e-6.
    hair_ = 1e-9 * (1 + std::fabs(point.x) + std::fabs(point.y) + std::fabs(point.z));
  }
  // In shadow at `second` seconds after midnight.
  bool At(long second) const {
    const SunPosition sun = SunAt(request_.sun, second / 3600.0);
    // An interval still open at sunset ends there, because this reads as a change out of shadow.
    if (!sun.Shines()) return false;
    const V3 d{sun.to_sun[0], sun.to_sun[1], sun.to_sun[2]};
    for (const RayFace& f : faces_) {
      if (Hits(f, point_, d, hair_)) return true;
    }
    return false;
  }

 private:
  const ChartRequest& request_;
  const std::vector<RayFace>& faces_;
  V3 point_;
  double hair_ = 0;
};

ClockTime FromSeconds(long s) {
  ClockTime t;
  t.hours = static_cast<int>(s / 3600);
  t.minutes = static_cast<int>(s / 60 % 60);
  t.seconds = static_cast<int>(s % 60);
  return t;
}

// The first second in (lo, hi] whose state is that of hi (lo's differs).
long FindChange(const ShadowProbe& probe, long lo, long hi, bool hi_state) {
  // Throughout, hi has hi_state and lo does not; a 60-second window needs at most six halvings.
  while (hi - lo > 1) {
    const long mid = lo + (hi - lo) / 2;
    if (probe.At(mid) == hi_state) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

}  // namespace

ClockTime SplitHours(double x) {
  ClockTime t;
  // The small addend saves values just under a whole: 1.2 hours leaves 11.999999999999997 minutes,
  // which must read 12.
  t.hours = static_cast<int>(std::trunc(x + 0.00001));
  const double m = (x - t.hours) * 60;
  t.minutes = static_cast<int>(std::trunc(m + 0.00001));
  t.seconds = static_cast<int>(std::trunc((m - t.minutes) * 60 + 0.00001));
  return t;
}

ClockTime SunlightTime(double start_hour, double end_hour, const ClockTime& shadow) {
  ClockTime t = SplitHours(end_hour - start_hour);
  t.hours -= shadow.hours;
  t.minutes -= shadow.minutes;
  t.seconds -= shadow.seconds;
  // Seconds go first because their borrow can push the minutes below zero. For 8 to 16 less
  // 2:30:15, 6/-30/-15 becomes 6/-31/45 and then 5:29:45.
  if (t.seconds < 0) {
    t.seconds += 60;
    t.minutes -= 1;
  }
  if (t.minutes < 0) {
    t.minutes += 60;
    t.hours -= 1;
  }
  return t;
}

int CalculateShadowChart(const ChartRequest& request, ChartResult* result,
                         const ShadowControl& control) {
  result->points.clear();
  const SunConditions& sun = request.sun;
  if (!std::isfinite(sun.latitude) || !std::isfinite(sun.longitude) ||
      !std::isfinite(sun.declination) || !std::isfinite(sun.equation_of_time) ||
      !std::isfinite(request.start_hour) || !std::isfinite(request.end_hour) ||
      request.start_hour > request.end_hour || request.start_hour < 0 || request.end_hour > 24) {
    return kShadowBadRequest;
  }
  const std::vector<RayFace> faces = PrepareFaces(request.buildings);
  const long first = std::lround(request.start_hour * 3600);
  const long last = std::lround(request.end_hour * 3600);
  constexpr long kStep = 60;
  const std::size_t count = request.points.size();
  for (std::size_t i = 0; i < count; ++i) {
    const Point3& p = request.points[i];
    ChartPoint out;
    out.point = p;
    // A point with a non-finite coordinate still gets an entry, without intervals, so results stay
    // in step with the request's points.
    if (Finite(p)) {
      const ShadowProbe probe(request, faces, {p.x, p.y, p.z});
      bool state = probe.At(first);
      long opened = first;
      long total = 0;
      for (long t = first; t < last;) {
        if (control.cancel && control.cancel->load()) return kShadowCancelled;
        const long next = std::min(t + kStep, last);
        const bool s = probe.At(next);
        if (s != state) {
          const long change = FindChange(probe, t, next, s);
          if (s) {
            opened = change;
          } else {
            out.intervals.push_back({FromSeconds(opened), FromSeconds(change)});
            total += change - opened;
          }
          state = s;
          // Look again from the change: another may follow within the step.
          t = change;
          continue;
        }
        t = next;
        if (control.progress) {
          // With four points and the third half done this gives (2 + 0.5) / 4 = 0.625.
          control.progress({ShadowProgress::kTimeShadow, t / 3600.0,
                            (i + double(t - first) / std::max(1L, last - first)) / count});
        }
      }
      // Closes a shadow that lasts to the end of the day's span; one that begins exactly at the
      // last second would have no length and is left out.
      if (state && last > opened) {
        out.intervals.push_back({FromSeconds(opened), FromSeconds(last)});
        total += last - opened;
      }
      out.shadow = FromSeconds(total);
    }
    result->points.push_back(std::move(out));
  }
  return kShadowDone;
}

}  // namespace analysis::sunshadow
