// The shadow chart against a ray test of its own: an axis-aligned box and
// points around it, sampled through the day.
#include "analysis/sunshadow/shadow_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace analysis::sunshadow {
namespace {

constexpr double kSide = 10000, kTall = 9000;

// The box as six separate quads: bottom, top, then the sides at y = 0, y = s, x = 0 and x = s. One
// corner lies at the origin, and OracleShadow's slab limits must describe the same solid.
std::vector<BuildingPolygon> Box() {
  const double s = kSide, z = kTall;
  const double f[6][4][3] = {
      {{0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0}}, {{0, 0, z}, {s, 0, z}, {s, s, z}, {0, s, z}},
      {{0, 0, 0}, {s, 0, 0}, {s, 0, z}, {0, 0, z}}, {{0, s, 0}, {s, s, 0}, {s, s, z}, {0, s, z}},
      {{0, 0, 0}, {0, s, 0}, {0, s, z}, {0, 0, z}}, {{s, 0, 0}, {s, s, 0}, {s, s, z}, {s, 0, z}}};
  std::vector<BuildingPolygon> faces;
  for (const auto& face : f) {
    BuildingPolygon b;
    for (const auto& p : face) b.outline.push_back({p[0], p[1], p[2]});
    faces.push_back(b);
  }
  return faces;
}

// Slab test of the box, sun direction from the sheet's formulas.
bool OracleShadow(const SunConditions& c, const Point3& p, long second) {
  // Hour angle, 15 degrees an hour from noon: 8:00 is second 28800 and gives -60 degrees.
  const double H = (second / 3600.0 - 12) * 15 * kDegree;
  const double d = c.declination * kDegree, f = c.latitude * kDegree;
  const double s = std::cos(H) * std::cos(d) * std::cos(f) + std::sin(d) * std::sin(f);
  // s is the sine of the altitude. With the sun at or below the horizon nothing counts as
  // shadowed.
  if (s <= 1e-9) return false;
  // Cosine of the altitude, a divisor below. It stays clear of zero for the conditions of Request,
  // whose noon sun stands at 90 - 36 - 23.45 = 30.55 degrees.
  const double cz = std::sqrt(1 - s * s);
  const double A = std::atan2(std::sin(H) * std::cos(d) / cz,
                              (std::sin(f) * s - std::sin(d)) / (std::cos(f) * cz));
  // Azimuth from south, positive west: the sun lies towards (-sin A, -cos A).
  const double dir[3] = {-std::sin(A) * cz, -std::cos(A) * cz, s};
  const double o[3] = {p.x, p.y, p.z};
  const double lo[3] = {0, 0, 0}, hi[3] = {kSide, kSide, kTall};
  // The ray starts as a whole line and each axis narrows it to the part between two faces. From
  // (5000, 14000, 0) at noon, y leaves about 4645 to 16257 and z leaves 0 to 17706; the overlap
  // means shadow.
  double t0 = -1e300, t1 = 1e300;
  for (int a = 0; a < 3; ++a) {
    // A ray parallel to a pair of faces either misses the box or is not limited by them; dividing
    // by so small a component would be useless.
    if (std::fabs(dir[a]) < 1e-15) {
      if (o[a] < lo[a] || o[a] > hi[a]) return false;
      continue;
    }
    double ta = (lo[a] - o[a]) / dir[a], tb = (hi[a] - o[a]) / dir[a];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
  }
  // The overlap must reach ahead of the point. Seen from the roof, the box ends at t = 0 and casts
  // no shadow.
  return t1 >= t0 && t1 > 1e-6;
}

// Serves both clock times and durations, so interval ends can be subtracted and compared with the
// reported total.
long Seconds(const ClockTime& t) { return t.hours * 3600L + t.minutes * 60L + t.seconds; }

// A low winter sun at 36 degrees north, so the box throws long shadows towards positive y, which
// is north here.
ChartRequest Request(std::vector<Point3> points) {
  ChartRequest r;
  r.sun.latitude = 36;
  r.sun.declination = -23.45;
  r.start_hour = 8;
  r.end_hour = 16;
  r.points = std::move(points);
  r.buildings = Box();
  return r;
}

TEST(ShadowChart, IntervalsAgreeWithARayTestAroundABox) {
  // North of the box (shadowed for hours), beside it east and west (morning
  // or afternoon only), south of it (never).
  const std::vector<Point3> points = {{-2000, 13000, 0}, {2500, 13000, 0}, {5000, 14000, 0},
                                      {12000, 13000, 0}, {13000, 5000, 0}, {-3000, 5000, 0},
                                      {5000, -3000, 0},  {5000, 25000, 0}};
  const ChartRequest request = Request(points);
  ChartResult result;
  ASSERT_EQ(CalculateShadowChart(request, &result), kShadowDone);
  ASSERT_EQ(result.points.size(), points.size());
  // Counted so that the test cannot pass on empty results alone.
  int shadowed = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    const ChartPoint& cp = result.points[i];
    long total = 0;
    for (const ChartInterval& iv : cp.intervals) {
      const long a = Seconds(iv.start), b = Seconds(iv.end);
      ASSERT_LT(a, b);
      total += b - a;
      // Each change found to the second.
      if (a > 8 * 3600) {
        // Only a start after 8:00 is a real change from sun to shadow; one at 8:00 may just be
        // where the request begins.
        EXPECT_FALSE(OracleShadow(request.sun, points[i], a - 1));
        EXPECT_TRUE(OracleShadow(request.sun, points[i], a + 1));
      }
      // Likewise an end at 16:00 may be the end of the request, with the point still in shadow.
      if (b < 16 * 3600) {
        EXPECT_TRUE(OracleShadow(request.sun, points[i], b - 1));
        EXPECT_FALSE(OracleShadow(request.sun, points[i], b + 1));
      }
    }
    EXPECT_EQ(total, Seconds(cp.shadow));
    if (total > 0) ++shadowed;
    // Every 20 seconds the state matches, away from the changes.
    for (long t = 8 * 3600; t <= 16 * 3600; t += 20) {
      // Intervals are taken as half open, start included and end not. Samples within a second of a
      // change are skipped, because the reported times are whole seconds.
      bool in = false, near = false;
      for (const ChartInterval& iv : cp.intervals) {
        const long a = Seconds(iv.start), b = Seconds(iv.end);
        in = in || (t >= a && t < b);
        near = near || std::labs(t - a) <= 1 || std::labs(t - b) <= 1;
      }
      if (!near) {
        EXPECT_EQ(in, OracleShadow(request.sun, points[i], t)) << t;
      }
    }
  }
  // At least five of the eight points must see some shadow.
  EXPECT_GE(shadowed, 5);
  EXPECT_TRUE(result.points[6].intervals.empty());  // south of the box
  EXPECT_FALSE(result.points[2].intervals.empty());
}

// Awkward points must still give one result each, in order: inside the box, on a corner, with a
// NaN coordinate, and on the roof.
TEST(ShadowChart, PointsInsideOnACornerOrUnusableGiveAChart) {
  ChartRequest request = Request({{5000, 5000, 100},
                                  {kSide, kSide, 0},
                                  {NAN, 0, 0},
                                  {5000, 5000, kTall}});
  ChartResult result;
  ASSERT_EQ(CalculateShadowChart(request, &result), kShadowDone);
  ASSERT_EQ(result.points.size(), 4u);
  // Inside: the roof shades it all day long.
  EXPECT_EQ(result.points[0].shadow, (ClockTime{8, 0, 0}));
  ASSERT_EQ(result.points[0].intervals.size(), 1u);
  EXPECT_EQ(result.points[0].intervals[0].start, (ClockTime{8, 0, 0}));
  EXPECT_EQ(result.points[0].intervals[0].end, (ClockTime{16, 0, 0}));
  // The corner only touches the box, so the test fixes no exact duration, just the 8 hours of the
  // request as the upper limit.
  EXPECT_LE(Seconds(result.points[1].shadow), 8 * 3600);
  EXPECT_TRUE(result.points[2].intervals.empty());
  // On the roof nothing is above.
  EXPECT_TRUE(result.points[3].intervals.empty());

  // No buildings, no points, conditions at the ends of their ranges.
  request.buildings.clear();
  ASSERT_EQ(CalculateShadowChart(request, &result), kShadowDone);
  // The point that was inside the box is now in the sun as well.
  for (const ChartPoint& p : result.points) EXPECT_TRUE(p.intervals.empty());
  ChartRequest edges = Request({{5000, 14000, 0}});
  edges.sun.latitude = 50;
  edges.sun.declination = 24;
  edges.start_hour = 6;
  edges.end_hour = 18;
  ASSERT_EQ(CalculateShadowChart(edges, &result), kShadowDone);
  // A day of no length is a valid request with zero shadow; a start after the end, tried next, is
  // refused.
  edges.start_hour = edges.end_hour = 12;
  ASSERT_EQ(CalculateShadowChart(edges, &result), kShadowDone);
  EXPECT_EQ(result.points[0].shadow, ClockTime{});
  edges.start_hour = 13;
  EXPECT_EQ(CalculateShadowChart(edges, &result), kShadowBadRequest);
}

TEST(ShadowChart, CancelStopsTheCalculation) {
  const ChartRequest request = Request({{5000, 14000, 0}, {2000, 14000, 0}});
  std::atomic<bool> cancel{false};
  ShadowControl control;
  // The calculation gets a pointer to the flag, so cancel has to live until the call returns.
  control.cancel = &cancel;
  int reports = 0;
  control.progress = [&](const ShadowProgress& p) {
    EXPECT_GE(p.fraction, 0.0);
    EXPECT_LE(p.fraction, 1.0);
    // Raises the flag from within the calculation, at the fifth report. With fewer than five
    // reports the run would finish and the last check would fail.
    if (++reports == 5) cancel = true;
  };
  ChartResult result;
  EXPECT_EQ(CalculateShadowChart(request, &result, control), kShadowCancelled);
}

TEST(ShadowChart, SplitHoursAndSunlightTime) {
  struct Case {
    double x;
    ClockTime t;
  } cases[] = {{3.5, {3, 30, 0}},  {8.0, {8, 0, 0}},  {2.99999999, {3, 0, 0}},
               {0.0027777, {0, 0, 9}}, {1.25 + 1.0 / 3600, {1, 15, 1}}, {0, {0, 0, 0}}};
  // Seconds are cut off, not rounded, except a hair below a whole one: 0.0027777 h is 9.9997 s and
  // gives 9, while 2.99999999 h lacks 0.00004 s and gives 3:00:00.
  for (const Case& c : cases) EXPECT_EQ(SplitHours(c.x), c.t) << c.x;
  // Sunlight borrows seconds from minutes and minutes from hours.
  EXPECT_EQ(SunlightTime(8, 16, {2, 30, 15}), (ClockTime{5, 29, 45}));
  EXPECT_EQ(SunlightTime(8, 16, {0, 0, 0}), (ClockTime{8, 0, 0}));
  EXPECT_EQ(SunlightTime(8, 16, {8, 0, 0}), (ClockTime{0, 0, 0}));
  // 8.5 to 15.25 is 6:45 of day; less 1:50 of shadow it leaves 4:55.
  EXPECT_EQ(SunlightTime(8.5, 15.25, {1, 50, 0}), (ClockTime{4, 55, 0}));
}

}  // namespace
}  // namespace analysis::sunshadow
