/*
 * Checks the calculated shadow outlines against geometry worked out separately, without reusing
 * the calculation under test. Boxes are turned into six polygon faces, wrapped in a request and
 * calculated. Shadows at a clock time are compared with a convex hull of projected corners, while
 * lines of equal shadow duration are compared with hours counted by rays sent towards the sun. The
 * request's values are therefore clock hours for the first kind and durations in hours for the
 * second. Further tests cover cutting by measurement planes, input that is skipped or refused, and
 * cancelling through the progress callback.
 */
#include "analysis/sunshadow/shadow_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "analysis/sunshadow/shadow_region.h"

namespace analysis::sunshadow {
namespace {

// Two opposite corners, with the 0 values not above the 1 values. The hull takes z1 as the top and
// the ray test compares against x0..x1 as a range, so swapped corners would give wrong
// expectations.
struct Box {
  double x0, y0, z0, x1, y1, z1;
};

// The six faces of an axis-aligned box.
std::vector<BuildingPolygon> Faces(const Box& b) {
  auto face = [](std::initializer_list<Point3> pts) {
    BuildingPolygon p;
    p.outline = pts;
    return p;
  };
  // Bottom and top list their corners in the same turning order, so one of the two normals points
  // into the box. The tests thus need a calculation that accepts faces of either orientation.
  return {
      face({{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x0, b.y1, b.z0}}),
      face({{b.x0, b.y0, b.z1}, {b.x1, b.y0, b.z1}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}}),
      face({{b.x0, b.y0, b.z0}, {b.x1, b.y0, b.z0}, {b.x1, b.y0, b.z1}, {b.x0, b.y0, b.z1}}),
      face({{b.x0, b.y1, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x0, b.y1, b.z1}}),
      face({{b.x0, b.y0, b.z0}, {b.x0, b.y1, b.z0}, {b.x0, b.y1, b.z1}, {b.x0, b.y0, b.z1}}),
      face({{b.x1, b.y0, b.z0}, {b.x1, b.y1, b.z0}, {b.x1, b.y1, b.z1}, {b.x1, b.y0, b.z1}}),
  };
}

// Starts from latitude 36 and declination -23.45, where the sun at solar noon stands 90 - 36 -
// 23.45 = 30.55 degrees high. A height of 10 then casts a shadow about 16.9 long to the north, a
// figure several tests below lean on.
ShadowRequest Request(const Box& box, std::vector<double> values) {
  ShadowRequest r;
  r.sun.latitude = 36;
  r.sun.declination = -23.45;
  r.buildings = Faces(box);
  r.values = std::move(values);
  return r;
}

Ring2 Flat(const ShadowLine& line) {
  Ring2 r;
  for (const Point3& p : line.vertices) r.push_back({p.x, p.y});
  return r;
}

// Convex hull, counter-clockwise (monotone chain).
Ring2 Hull(Ring2 pts) {
  // The chain needs its points ordered by x and then y; the first loop builds the lower side from
  // left to right, the second the upper side back again.
  std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  // Positive when b lies to the left of the line from o to a. Popping on zero as well drops
  // repeated points and points along a straight edge, so just true corners remain.
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  Ring2 h(2 * pts.size());
  std::size_t k = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], pts[i]) <= 0) --k;
    h[k++] = pts[i];
  }
  // t keeps the finished lower chain from being popped while the upper one grows.
  for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(h[k - 2], h[k - 1], pts[i - 1]) <= 0) --k;
    h[k++] = pts[i - 1];
  }
  // The upper chain ends on the starting point again, so the last entry is dropped.
  h.resize(k - 1);
  return h;
}

// The box's shadow on the plane z = h: the hull of its cross-section at h
// (or its footprint) and its top moved along the sun's rays.
Ring2 BoxShadowOracle(const Box& b, const SunPosition& sun, double h) {
  // Whatever lies below the plane casts nothing on it. For a box from 0 to 9000 and h = 4000, the
  // section at 4000 stays in place and the top moves by a height of 5000.
  const double lo = std::max(b.z0, h);
  Ring2 pts;
  for (double z : {lo, b.z1}) {
    // A ray through (x, y, z) comes down to the plane after (z - h) / to_sun[2] steps against
    // to_sun. This needs the sun above the horizon, where to_sun[2] is positive.
    const double dx = -(z - h) * sun.to_sun[0] / sun.to_sun[2];
    const double dy = -(z - h) * sun.to_sun[1] / sun.to_sun[2];
    for (double x : {b.x0, b.x1}) {
      for (double y : {b.y0, b.y1}) pts.push_back({x + dx, y + dy});
    }
  }
  return Hull(pts);
}

// The table varies hour, latitude, declination and plane height, so the sun stands on both sides
// of noon and the plane also cuts through the box.
TEST(TimeShadow, BoxShadowIsTheHullOfFootprintAndMovedTop) {
  const Box box{0, 0, 0, 10000, 6000, 9000};
  const struct {
    double t, latitude, declination, height;
  } cases[] = {{8.0, 36, -23.45, 0},     {9.5, 36, -23.45, 0},  {12.0, 36, -23.45, 4000},
               {14.75, 43, 0, 1500},     {16.0, 36, -23.45, 0}, {10.0, 26, 23.45, 4000}};
  for (const auto& c : cases) {
    ShadowRequest r = Request(box, {c.t});
    r.sun.latitude = c.latitude;
    r.sun.declination = c.declination;
    r.height = c.height;
    ShadowResult result;
    ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
    ASSERT_EQ(result.lines.size(), 1u) << c.t;
    const ShadowLine& line = result.lines[0];
    EXPECT_EQ(line.kind, ShadowLine::kClosed);
    EXPECT_EQ(line.value, c.t);
    for (const Point3& p : line.vertices) EXPECT_EQ(p.z, c.height);
    const Ring2 got = Flat(line);
    const Ring2 want = BoxShadowOracle(box, SunAt(r.sun, c.t), c.height);
    // Relative, because the areas are large: the footprint alone is 6e7, which allows a difference
    // of about 60 square units.
    EXPECT_NEAR(RingArea(got), RingArea(want), 1e-6 * RingArea(want)) << c.t;
    // Equal counts mean that no needless point is left on a straight edge. A shift along y at noon
    // gives four corners, an oblique shift six.
    ASSERT_EQ(got.size(), want.size()) << c.t;
    const double scale = std::sqrt(RingArea(want));
    // The two rings may start at different corners, so each expected corner looks for its nearest
    // counterpart instead of being compared by index.
    for (const Vec2& w : want) {
      double best = 1e300;
      for (const Vec2& g : got) best = std::min(best, std::hypot(g.x - w.x, g.y - w.y));
      EXPECT_LT(best, 1e-6 * scale) << c.t;
    }
  }
}

TEST(TimeShadow, PoleShadowLengthAndDirection) {
  // A thin pole: its shadow reaches h / tan(altitude) opposite the sun.
  const double h = 5000;
  // The half width of 1 can move the farthest corner by up to about 1.41, which the length
  // tolerance of 2 covers.
  const Box pole{-1, -1, 0, 1, 1, h};
  for (double t : {9.0, 12.0, 15.5}) {
    ShadowRequest r = Request(pole, {t});
    ShadowResult result;
    ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
    ASSERT_EQ(result.lines.size(), 1u);
    const SunPosition sun = SunAt(r.sun, t);
    double far = 0;
    Vec2 tip;
    for (const Point3& p : result.lines[0].vertices) {
      if (std::hypot(p.x, p.y) > far) {
        far = std::hypot(p.x, p.y);
        tip = {p.x, p.y};
      }
    }
    const double length = h * sun.cos_altitude / sun.sin_altitude;
    EXPECT_NEAR(far, length, 2.0) << t;
    // Azimuth counts from the south, positive towards the west. The shadow points the opposite
    // way, so its direction from the foot is (sin a, cos a) with no change of sign.
    const double a = sun.azimuth * kDegree;
    EXPECT_NEAR(tip.x / far, std::sin(a), 1e-3) << t;
    EXPECT_NEAR(tip.y / far, std::cos(a), 1e-3) << t;
    if (t == 12.0) {
      EXPECT_NEAR(tip.x, 0, 1.5);
      EXPECT_GT(tip.y, 0);  // north
    }
  }
}

// Having nothing to draw is a success with an empty list, not an error. Noon at latitude 45 still
// has the sun 21.55 degrees up, so the second case is empty because of the plane height alone.
TEST(TimeShadow, NothingWhenTheSunIsDownThePlaneIsAboveOrNoBuilding) {
  ShadowRequest r = Request({0, 0, 0, 10, 10, 10}, {12.0});
  r.sun.latitude = 45;
  r.sun.declination = -23.45;
  ShadowResult result;
  r.values = {6.0};  // before sunrise in midwinter at 45 degrees
  EXPECT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  EXPECT_TRUE(result.lines.empty());
  r.values = {12.0};
  r.height = 20;  // the measurement plane above the roof
  EXPECT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  EXPECT_TRUE(result.lines.empty());
  r.height = 0;
  r.buildings.clear();
  EXPECT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  EXPECT_TRUE(result.lines.empty());
}

// At noon each box's shadow runs about 51 north within its own x range, leaving the strip from x =
// 10 to 12 lit. The wall's shadow covers y = 12 to about 22.5 and bridges that strip; the gaps on
// both sides stay open, so the joined outline has no hole.
TEST(TimeShadow, TwoBoxesGiveOneOutlineWhereShadowsMeet) {
  ShadowRequest r = Request({0, 0, 0, 10, 10, 30}, {12.0});
  for (auto& f : Faces({12, 0, 0, 22, 10, 30})) r.buildings.push_back(f);
  ShadowResult result;
  ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  EXPECT_EQ(result.lines.size(), 2u);  // 2 apart east-west at noon: two outlines
  for (auto& f : Faces({0, 12, 0, 22, 14, 5})) r.buildings.push_back(f);  // a low wall joins them
  // The same result object is passed again, and its two earlier lines must be replaced, not added
  // to.
  ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  EXPECT_EQ(result.lines.size(), 1u);
}

TEST(TimeShadow, FaceWithHoleLetsLightThrough) {
  // A horizontal slab on stilts-free air, 10 high, with a hole: its shadow is
  // a ring with a hole (outline and hole kept apart).
  ShadowRequest r;
  r.sun.declination = 23.45;
  r.sun.latitude = 36;
  BuildingPolygon slab;
  slab.outline = {{0, 0, 10}, {30, 0, 10}, {30, 30, 10}, {0, 30, 10}};
  slab.holes = {{{10, 10, 10}, {20, 10, 10}, {20, 20, 10}, {10, 20, 10}}};
  r.buildings = {slab};
  r.values = {12.0};
  ShadowResult result;
  ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  ASSERT_EQ(result.lines.size(), 2u);
  double area = 0;
  // RingArea is signed, and the hole's loop runs the other way round, so the plain sum gives 900 -
  // 100 = 800.
  for (const auto& l : result.lines) area += RingArea(Flat(l));
  EXPECT_NEAR(area, 900 - 100, 1e-6);
}

TEST(TimeShadow, PlanePolygonCutsTheOutlineIntoOpenLines) {
  const Box box{0, 0, 0, 10, 10, 10};
  ShadowRequest r = Request(box, {12.0});
  r.kind = MeasureKind::kPlanePolygons;
  // A plane at z = 0 covering the box's north half and more: the shadow
  // (reaching north) crosses its south edge.
  r.planes = {{{-50, 5, 0}, {50, 5, 0}, {50, 100, 0}, {-50, 100, 0}},
              {{-50, 200, 0}, {50, 200, 0}, {50, 300, 0}, {-50, 300, 0}}};
  ShadowResult result;
  ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  ASSERT_EQ(result.lines.size(), 1u);  // nothing reaches the far plane
  const ShadowLine& line = result.lines[0];
  EXPECT_EQ(line.kind, ShadowLine::kOpen);
  EXPECT_EQ(line.plane, 0);
  // The shadow covers y = 0 to about 26.9 and the plane begins at y = 5, so the line starts on
  // that edge, goes round the northern part and ends on the edge again.
  EXPECT_NEAR(line.vertices.front().y, 5, 1e-9);
  EXPECT_NEAR(line.vertices.back().y, 5, 1e-9);
  for (const Point3& p : line.vertices) {
    EXPECT_GE(p.y, 5 - 1e-9);
    EXPECT_NEAR(p.z, 0, 1e-9);
  }
}

TEST(TimeShadow, BadPolygonsAreSkippedAndBadConditionsRefused) {
  ShadowRequest r = Request({0, 0, 0, 10, 10, 10}, {12.0});
  BuildingPolygon bad;
  bad.outline = {{0, 0, 0}, {std::numeric_limits<double>::quiet_NaN(), 0, 5}, {1, 1, 1}};
  BuildingPolygon flat;
  // Just two distinct points remain once repeats are ignored, so there is no face to cast a
  // shadow. Both bad polygons are left out and the box still gives its one outline.
  flat.outline = {{0, 0, 0}, {0, 0, 0}, {5, 5, 5}, {5, 5, 5}};
  r.buildings.push_back(bad);
  r.buildings.push_back(flat);
  ShadowResult result;
  ASSERT_EQ(CalculateTimeShadow(r, &result), kShadowDone);
  EXPECT_EQ(result.lines.size(), 1u);
  r.sun.latitude = std::numeric_limits<double>::infinity();
  EXPECT_EQ(CalculateTimeShadow(r, &result), kShadowBadRequest);
  // Latitude is made valid again so that the refusal below can come from the reversed hours alone.
  // The span is checked even though the requested hour does not depend on it.
  r.sun.latitude = 36;
  r.start_hour = 17;
  r.end_hour = 9;
  EXPECT_EQ(CalculateTimeShadow(r, &result), kShadowBadRequest);
}

TEST(ShadowControl, CancelAnswersOneAndProgressNamesTheValueInWork) {
  ShadowRequest r = Request({0, 0, 0, 10, 10, 10}, {8.0, 9.0, 10.5});
  std::atomic<bool> cancel{false};
  std::vector<double> seen;
  ShadowControl control;
  control.cancel = &cancel;
  control.progress = [&](const ShadowProgress& p) {
    seen.push_back(p.value);
    // The flag is raised while 9.0 is reported, so 10.5 must not be reported any more.
    if (p.value == 9.0) cancel = true;
  };
  ShadowResult result;
  EXPECT_EQ(CalculateTimeShadow(r, &result, control), kShadowCancelled);
  EXPECT_EQ(seen, (std::vector<double>{8.0, 9.0}));
  cancel = false;
  seen.clear();
  r.values = {2.0};
  control.progress = [&](const ShadowProgress& p) {
    // The single requested duration is 2.0 and can't exceed 10, so the condition fires on a value
    // reported while sampling and stops the work during that phase.
    if (p.phase == ShadowProgress::kSampling && p.value > 10) cancel = true;
  };
  EXPECT_EQ(CalculateEqualShadow(r, &result, control), kShadowCancelled);
}

// Hours in shadow of a point on the plane z = 0 by rays towards the sun
// through the box (slab test), sampled every 15 seconds.
double RayShadowHours(const Box& b, const SunConditions& s, double x, double y, double start,
                      double end) {
  const int n = static_cast<int>(std::lround((end - start) * 240));
  double hours = 0;
  for (int k = 0; k < n; ++k) {
    // Samples sit in the middle of their intervals: from 8 to 16 there are 1920 of them, the first
    // 7.5 seconds after 8:00.
    const SunPosition sun = SunAt(s, start + (k + 0.5) * (end - start) / n);
    if (!sun.Shines()) continue;
    const double o[3] = {x, y, 0}, lo[3] = {b.x0, b.y0, b.z0}, hi[3] = {b.x1, b.y1, b.z1};
    // Starting t0 at 0 ignores what lies behind the point as seen from the sun.
    double t0 = 0, t1 = 1e300;
    for (int a = 0; a < 3 && t0 <= t1; ++a) {
      const double d = sun.to_sun[a];
      // The ray runs parallel to this pair of faces, where dividing would fail. It can only hit
      // when the point already lies between them; otherwise t1 = -1 ends the loop as a miss.
      if (std::fabs(d) < 1e-15) {
        if (o[a] < lo[a] || o[a] > hi[a]) t1 = -1;
        continue;
      }
      // For the point (5, 20) at noon and a box 20 x 12 x 15, the y faces are met at about 9.3 and
      // 23.2 and the z faces at 0 and 29.5. The ranges overlap from 9.3 to 23.2, so the point is
      // in shadow.
      double u = (lo[a] - o[a]) / d, v = (hi[a] - o[a]) / d;
      if (u > v) std::swap(u, v);
      t0 = std::max(t0, u);
      t1 = std::min(t1, v);
    }
    if (t0 <= t1) hours += (end - start) / n;
  }
  return hours;
}

// The exact comparison of values works because a line carries the requested number unchanged.
bool InsideAny(const std::vector<ShadowLine>& lines, double value, Vec2 p) {
  int crossings = 0;  // even-odd over all loops of the value (holes count)
  for (const auto& l : lines) {
    if (l.value == value && PointInRing(Flat(l), p)) ++crossings;
  }
  return crossings % 2 == 1;
}

TEST(EqualShadow, LinesAgreeWithRayTestedShadowTimeAndNest) {
  const Box box{0, 0, 0, 20, 12, 15};
  ShadowRequest r = Request(box, {2.0, 4.0});
  r.start_hour = 8;
  r.end_hour = 16;
  ShadowResult result;
  ASSERT_EQ(CalculateEqualShadow(r, &result), kShadowDone);
  // Pointers into result.lines, valid as long as the result is not calculated again.
  std::vector<const ShadowLine*> two, four;
  for (const auto& l : result.lines) {
    EXPECT_EQ(l.kind, ShadowLine::kClosed);
    (l.value == 2.0 ? two : four).push_back(&l);
  }
  ASSERT_FALSE(two.empty());
  ASSERT_FALSE(four.empty());
  // Nesting: every vertex of the 4-hour line lies inside the 2-hour line.
  for (const ShadowLine* l : four) {
    for (const Point3& p : l->vertices) EXPECT_TRUE(InsideAny(result.lines, 2.0, {p.x, p.y}));
  }
  // Against the ray test: points clearly above a duration are inside its
  // line, points clearly below outside (a margin of a quarter hour covers
  // the grid step here).
  int checked = 0;
  // Steps of 2.5 are exact in binary, so the grid does not drift. It has 33 x 21 points, 45 of
  // them on the building.
  for (double x = -30; x <= 50; x += 2.5) {
    for (double y = -5; y <= 45; y += 2.5) {
      // Ground under the building (and on its walls) is no test point.
      if (x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1) continue;
      const double hours = RayShadowHours(box, r.sun, x, y, 8, 16);
      for (double v : {2.0, 4.0}) {
        // A point with 2.1 hours is too close to call for the 2-hour line, but is still checked as
        // outside the 4-hour line.
        if (hours >= v + 0.25) {
          EXPECT_TRUE(InsideAny(result.lines, v, {x, y})) << x << "," << y << " " << hours;
          ++checked;
        } else if (hours <= v - 0.25) {
          EXPECT_FALSE(InsideAny(result.lines, v, {x, y})) << x << "," << y << " " << hours;
          ++checked;
        }
      }
    }
  }
  // Guards against a pass in which nearly all points were skipped.
  EXPECT_GT(checked, 200);
}

// Nine hours can't be reached within a span of eight, and zero or negative durations have no line.
// An empty span from 12 to 12 is accepted, unlike a reversed one.
TEST(EqualShadow, DurationsBeyondTheSpanOrEmptyGiveNothing) {
  ShadowRequest r = Request({0, 0, 0, 10, 10, 10}, {9.0, 0.0, -1.0});
  r.start_hour = 8;
  r.end_hour = 16;
  ShadowResult result;
  EXPECT_EQ(CalculateEqualShadow(r, &result), kShadowDone);
  EXPECT_TRUE(result.lines.empty());
  r.start_hour = r.end_hour = 12;
  r.values = {1.0};
  EXPECT_EQ(CalculateEqualShadow(r, &result), kShadowDone);
  EXPECT_TRUE(result.lines.empty());
}

TEST(EqualShadow, PlanePolygonCutsTheLines) {
  const Box box{0, 0, 0, 20, 12, 15};
  ShadowRequest r = Request(box, {2.0});
  r.kind = MeasureKind::kPlanePolygons;
  r.planes = {{{-100, 20, 0}, {100, 20, 0}, {100, 200, 0}, {-100, 200, 0}}};
  ShadowResult result;
  ASSERT_EQ(CalculateEqualShadow(r, &result), kShadowDone);
  ASSERT_FALSE(result.lines.empty());
  // One open line is enough; a line lying wholly within the plane may stay closed.
  bool open = false;
  for (const auto& l : result.lines) {
    open = open || l.kind == ShadowLine::kOpen;
    for (const Point3& p : l.vertices) EXPECT_GE(p.y, 20 - 1e-9);
  }
  EXPECT_TRUE(open);
}

}  // namespace
}  // namespace analysis::sunshadow
