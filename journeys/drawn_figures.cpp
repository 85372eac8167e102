#include "journeys/drawn_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "journeys/journey_harness.h"

namespace journeys {

Xy LandedAt(double x, double y) {
  const DrawingPoint p = Landed(x, y);
  return {p.x, p.y};
}

double Distance(Xy a, Xy b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// The direction from `from` to `to` in degrees, 0 to 360.
double Degrees(Xy from, Xy to) {
  const double d = std::atan2(to[1] - from[1], to[0] - from[0]) * 180 / M_PI;
  return d < 0 ? d + 360 : d;
}

// The centre of the circle through three points.
Xy Circumcentre(Xy a, Xy b, Xy c) {
  const double d = 2 * (a[0] * (b[1] - c[1]) + b[0] * (c[1] - a[1]) + c[0] * (a[1] - b[1]));
  const double a2 = a[0] * a[0] + a[1] * a[1], b2 = b[0] * b[0] + b[1] * b[1], c2 = c[0] * c[0] + c[1] * c[1];
  return {(a2 * (b[1] - c[1]) + b2 * (c[1] - a[1]) + c2 * (a[1] - b[1])) / d,
          (a2 * (c[0] - b[0]) + b2 * (a[0] - c[0]) + c2 * (b[0] - a[0])) / d};
}

// Whether `angle` lies on the counter-clockwise sweep from `start` to `end`.
bool OnSweep(double angle, double start, double end) {
  return std::fmod(angle - start + 720, 360) <= std::fmod(end - start + 720, 360);
}

// Every end of the added lines lies `r` from `centre`, and each point of
// `ends` is the end of one of them: a polygon drawn on that circle.
void ExpectLinesOnCircle(const IndependentDrawing& added, Xy centre, double r, const std::vector<Xy>& ends) {
  for (const SavedLine& line : added.lines) {
    EXPECT_NEAR(Distance(centre, {line.x1, line.y1}), r, 1e-6);
    EXPECT_NEAR(Distance(centre, {line.x2, line.y2}), r, 1e-6);
  }
  for (const Xy& end : ends) {
    bool found = false;
    for (const SavedLine& line : added.lines)
      found = found || Distance(end, {line.x1, line.y1}) < 1e-6 || Distance(end, {line.x2, line.y2}) < 1e-6;
    EXPECT_TRUE(found) << "no side ends at (" << end[0] << ", " << end[1] << ")";
  }
}

// The ellipse whose one axis runs between `axis_from` and `axis_to`
// (the centre between them) and which passes through `via`.
void ExpectEllipseOfAxisThrough(const SavedEllipse& e, Xy axis_from, Xy axis_to, Xy via) {
  const Xy centre = {(axis_from[0] + axis_to[0]) / 2, (axis_from[1] + axis_to[1]) / 2};
  EXPECT_NEAR(e.x, centre[0], 1e-6);
  EXPECT_NEAR(e.y, centre[1], 1e-6);
  // Both ends of the clicked axis and the third point lie on the ellipse.
  const double turn = e.rotate * M_PI / 180;
  for (const Xy& p : {axis_from, axis_to, via}) {
    const double dx = p[0] - e.x, dy = p[1] - e.y;
    const double u = dx * std::cos(turn) + dy * std::sin(turn), v = -dx * std::sin(turn) + dy * std::cos(turn);
    EXPECT_NEAR(u * u / (e.xr * e.xr) + v * v / (e.yr * e.yr), 1, 1e-9)
        << "(" << p[0] << ", " << p[1] << ") is not on the ellipse";
  }
  // The clicked axis is one of the ellipse's axes, of its half length.
  const double half = Distance(axis_from, axis_to) / 2;
  const double along = std::remainder(Degrees(axis_from, axis_to) - e.rotate, 90.0);
  EXPECT_NEAR(along, 0, 1e-6) << "the clicked axis is not an axis of the ellipse";
  EXPECT_TRUE(std::abs(e.xr - half) < 1e-6 || std::abs(e.yr - half) < 1e-6)
      << "no half axis of " << half << ": " << e.xr << ", " << e.yr;
}

// The arc from `a` to `b` (either way round) through `via`.
void ExpectArcThrough(const IndependentDrawing& added, Xy a, Xy b, Xy via) {
  const Xy centre = Circumcentre(a, via, b);
  // Counter-clockwise from the end whose sweep passes the middle point.
  double start = Degrees(centre, a), end = Degrees(centre, b);
  if (!OnSweep(Degrees(centre, via), start, end)) std::swap(start, end);
  EXPECT_TRUE(added.HoldsArc(centre, Distance(centre, a), start, end));
}

void ExpectCorners(const SavedPolyline& polyline, const std::vector<Xy>& corners) {
  ASSERT_EQ(polyline.corners.size(), corners.size());
  for (size_t i = 0; i < corners.size(); ++i) {
    EXPECT_NEAR(polyline.corners[i][0], corners[i][0], 1e-6) << "corner " << i;
    EXPECT_NEAR(polyline.corners[i][1], corners[i][1], 1e-6) << "corner " << i;
  }
}

// The curve's control polygon as the file keeps it: the program divides
// the curve into its generated polyline again when it reads the drawing,
// and saves the curve alone.
void ExpectControlSegments(const IndependentDrawing& added, int kind, const std::vector<std::pair<Xy, Xy>>& segments) {
  ASSERT_EQ(added.polylines.size(), 1u);
  const SavedPolyline& curve = added.polylines[0];
  EXPECT_EQ(curve.kind, kind);
  ASSERT_EQ(curve.straight.size(), segments.size());
  for (size_t i = 0; i < segments.size(); ++i) {
    EXPECT_LT(Distance({curve.straight[i][0], curve.straight[i][1]}, segments[i].first), 1e-6) << "segment " << i;
    EXPECT_LT(Distance({curve.straight[i][2], curve.straight[i][3]}, segments[i].second), 1e-6) << "segment " << i;
  }
}

Xy Towards(Xy centre, Xy towards, double r) {
  const double d = Distance(centre, towards);
  return {centre[0] + r * (towards[0] - centre[0]) / d, centre[1] + r * (towards[1] - centre[1]) / d};
}

std::vector<Xy> ExpectChainFrom(const IndependentDrawing& added, Xy first) {
  std::vector<Xy> chain = {first};
  for (size_t k = 0; k < added.lines.size(); ++k) {
    const SavedLine* next = nullptr;
    for (const SavedLine& line : added.lines)
      if (Distance({line.x1, line.y1}, chain.back()) < 1e-6) next = &line;
    if (!next) {
      ADD_FAILURE() << "the sides break off after " << k << " at (" << chain.back()[0] << ", " << chain.back()[1]
                    << ")";
      return chain;
    }
    chain.push_back({next->x2, next->y2});
  }
  return chain;
}

void ExpectUprightEllipse(const SavedEllipse& e, Xy centre, double x_radius, double y_radius) {
  EXPECT_NEAR(e.x, centre[0], 1e-6);
  EXPECT_NEAR(e.y, centre[1], 1e-6);
  const bool quarter = std::abs(std::remainder(e.rotate, 180.0)) > 45;
  EXPECT_NEAR(std::remainder(e.rotate, 90.0), 0, 1e-6) << "turned " << e.rotate;
  EXPECT_NEAR(quarter ? e.yr : e.xr, x_radius, 1e-6) << "the half axis along x";
  EXPECT_NEAR(quarter ? e.xr : e.yr, y_radius, 1e-6) << "the half axis along y";
}

namespace {

// The angle of `p` about the ellipse's centre in its own frame, as a polar
// angle and as the parameter of the point on the ellipse in that direction.
std::pair<double, double> EllipseAngles(const SavedEllipse& e, Xy p) {
  const double turn = e.rotate * M_PI / 180;
  const double dx = p[0] - e.x, dy = p[1] - e.y;
  const double u = dx * std::cos(turn) + dy * std::sin(turn), v = -dx * std::sin(turn) + dy * std::cos(turn);
  return {std::atan2(v, u) * 180 / M_PI, std::atan2(v / e.yr, u / e.xr) * 180 / M_PI};
}

}  // namespace

void ExpectEllipticArcEnds(const SavedEllipse& e, Xy from, Xy to) {
  const auto [from_polar, from_parameter] = EllipseAngles(e, from);
  const auto [to_polar, to_parameter] = EllipseAngles(e, to);
  EXPECT_TRUE(SameAngle(e.start, from_polar) || SameAngle(e.start, from_parameter))
      << "starts at " << e.start << ", not towards (" << from[0] << ", " << from[1] << "): " << from_polar << " or "
      << from_parameter;
  EXPECT_TRUE(SameAngle(e.end, to_polar) || SameAngle(e.end, to_parameter))
      << "ends at " << e.end << ", not towards (" << to[0] << ", " << to[1] << "): " << to_polar << " or "
      << to_parameter;
}

void ExpectArcOverChord(const IndependentDrawing& added, Xy a, Xy b, double r, Xy side) {
  bool found = false;
  for (const SavedRound& arc : added.arcs) {
    const Xy centre = {arc.x, arc.y};
    if (std::abs(arc.r - r) > 1e-6 || std::abs(Distance(centre, a) - r) > 1e-6 ||
        std::abs(Distance(centre, b) - r) > 1e-6)
      continue;
    const double start = arc.start * M_PI / 180, end = arc.end * M_PI / 180;
    const Xy s = {arc.x + r * std::cos(start), arc.y + r * std::sin(start)};
    const Xy t = {arc.x + r * std::cos(end), arc.y + r * std::sin(end)};
    const bool ends = (Distance(s, a) < 1e-6 && Distance(t, b) < 1e-6) || (Distance(s, b) < 1e-6 && Distance(t, a) < 1e-6);
    const double sweep = std::fmod(arc.end - arc.start + 720, 360);
    const double middle = (arc.start + sweep / 2) * M_PI / 180;
    const Xy m = {arc.x + r * std::cos(middle), arc.y + r * std::sin(middle)};
    const auto cross = [&](Xy p) { return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]); };
    found = found || (ends && cross(m) * cross(side) > 0);
  }
  EXPECT_TRUE(found) << "no arc of radius " << r << " from (" << a[0] << ", " << a[1] << ") to (" << b[0] << ", "
                     << b[1] << ") bulging towards (" << side[0] << ", " << side[1] << ")";
}

}  // namespace journeys
