/*
 * Casts building faces along the sun's direction onto measurement planes and turns the resulting
 * polygons into lines. Both calculations clean the faces, build the planes, and call ShadowShapes
 * for each plane and sun position, working in the plane's own 2D frame until AddLines returns to
 * 3D. CalculateTimeShadow outlines the union of the shapes at each requested time.
 * CalculateEqualShadow instead samples the whole span, sums the hours of shadow on a grid with
 * Accumulate, and traces a contour at each requested duration. A cancelled run keeps the lines
 * added so far.
 */
#include "analysis/sunshadow/shadow_engine.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/sunshadow/duration_contours.h"
#include "analysis/sunshadow/shadow_region.h"
#include "analysis/sunshadow/shadow_vec3.h"

namespace analysis::sunshadow {
namespace {

using namespace vec3;

struct Face {
  std::vector<V3> outline;
  std::vector<std::vector<V3>> holes;
};

std::vector<Face> CleanBuildings(const std::vector<BuildingPolygon>& buildings) {
  std::vector<Face> faces;
  for (const BuildingPolygon& b : buildings) {
    Face f;
    f.outline = CleanRing(b.outline);
    if (f.outline.empty()) continue;
    for (const Ring3& h : b.holes) {
      std::vector<V3> ring = CleanRing(h);
      if (!ring.empty()) f.holes.push_back(std::move(ring));
    }
    faces.push_back(std::move(f));
  }
  return faces;
}

// A measurement plane: n . p = c, with a 2D frame (u, v) about an origin.
struct Plane {
  // The defaults describe a level plane whose frame follows the world's x and y, so the horizontal
  // case needs only an origin.
  V3 origin, u{1, 0, 0}, v{0, 1, 0}, n{0, 0, 1};
  Ring2 polygon;  // the plane polygon in the frame (kind 1)
  bool bounded = false;

  // Drops the part of p along n, so To3 gives back the same point only when p lies in the plane.
  // Both rely on u and v being perpendicular unit vectors.
  Vec2 To2(V3 p) const {
    const V3 d = Sub(p, origin);
    return {Dot(d, u), Dot(d, v)};
  }
  Point3 To3(Vec2 q) const {
    const V3 p = Add(origin, Add(Scale(u, q.x), Scale(v, q.y)));
    return {p.x, p.y, p.z};
  }
};

bool MakePlane(const Ring3& ring, Plane* plane) {
  const std::vector<V3> pts = CleanRing(ring);
  if (pts.empty()) return false;
  V3 n = NewellNormal(pts);
  const double len = Length(n);
  if (!(len > 0)) return false;
  n = Scale(n, 1 / len);
  // Turning the normal upward makes the frame of a sloping polygon independent of the direction in
  // which its ring was drawn.
  if (n.z < 0) n = Scale(n, -1.0);
  plane->n = n;
  plane->origin = pts[0];
  // Near level, u is the x axis less its part along n; the cross product with the z axis used
  // otherwise would shrink to nothing there. With n.z above 0.9, n.x stays below 0.44, so this u
  // keeps a good length.
  if (std::fabs(n.z) > 0.9) {
    plane->u = Sub(V3{1, 0, 0}, Scale(n, n.x));
  } else {
    plane->u = Cross(V3{0, 0, 1}, n);
  }
  plane->u = Scale(plane->u, 1 / Length(plane->u));
  plane->v = Cross(n, plane->u);
  for (const V3& p : pts) plane->polygon.push_back(plane->To2(p));
  // A ring that encloses nothing in the frame is refused; PlanesOf then discards the partly filled
  // plane.
  if (std::fabs(RingArea(plane->polygon)) <= 0) return false;
  plane->bounded = true;
  return true;
}

// The part of a ring on the sun's side of the plane, by one pass of polygon
// clipping.
std::vector<V3> ClipAbove(const std::vector<V3>& ring, const Plane& plane, double c,
                          double sun_side) {
  std::vector<V3> out;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const V3 a = ring[i], b = ring[(i + 1) % n];
    // Multiplying by sun_side makes distances positive towards the sun, whichever way n points.
    // Parts on the far side must go, since projecting them would throw a shadow back towards the
    // sun.
    const double da = (Dot(plane.n, a) - c) * sun_side;
    const double db = (Dot(plane.n, b) - c) * sun_side;
    // Strictly above: a face lying in the plane casts no shadow on it.
    if (da > 0) out.push_back(a);
    if ((da > 0) != (db > 0)) {
      // Distances 3 and -1 give t = 0.75, three quarters of the way from a to b. The ends lie on
      // different sides, so the divisor is not zero.
      const double t = da / (da - db);
      out.push_back(Add(a, Scale(Sub(b, a), t)));
    }
  }
  return out;
}

// The shadows of all faces on the plane at one sun position, in the plane's
// frame. Nothing when the sun is down or grazes the plane.
std::vector<Shape2> ShadowShapes(const std::vector<Face>& faces, const Plane& plane,
                                 const SunPosition& sun) {
  std::vector<Shape2> shapes;
  if (!sun.Shines()) return shapes;
  const V3 d{sun.to_sun[0], sun.to_sun[1], sun.to_sun[2]};
  const double nd = Dot(plane.n, d);
  // Close to grazing, the division by nd below would stretch shadows without limit.
  if (std::fabs(nd) < 1e-9) return shapes;
  const double c = Dot(plane.n, plane.origin);
  const double sun_side = nd > 0 ? 1.0 : -1.0;
  auto project = [&](const std::vector<V3>& ring) {
    Ring2 out;
    out.reserve(ring.size());
    for (const V3& p : ring) {
      // Slides p against the sun's direction until it meets the plane. For a level plane at 0, a
      // point at height 10 and d = (0.6, 0, 0.8), t is 12.5 and the shadow falls 7.5 towards -x.
      const double t = (Dot(plane.n, p) - c) / nd;
      out.push_back(plane.To2(Sub(p, Scale(d, t))));
    }
    return out;
  };
  auto usable = [](const Ring2& r) {
    if (r.size() < 3) return false;
    double extent = 0;
    for (const Vec2& p : r) extent = std::max({extent, std::fabs(p.x - r[0].x), std::fabs(p.y - r[0].y)});
    // A face seen edge-on by the sun projects to a sliver. Measuring the area against the squared
    // extent makes the test independent of the drawing's size.
    return std::fabs(RingArea(r)) > 1e-12 * extent * extent && extent > 0;
  };
  for (const Face& f : faces) {
    Shape2 s;
    s.outline = project(ClipAbove(f.outline, plane, c, sun_side));
    // Clipping can leave nothing of the outline, and its holes are then skipped with it.
    if (!usable(s.outline)) continue;
    for (const auto& h : f.holes) {
      Ring2 hole = project(ClipAbove(h, plane, c, sun_side));
      if (usable(hole)) s.holes.push_back(std::move(hole));
    }
    shapes.push_back(std::move(s));
  }
  return shapes;
}

bool Cancelled(const ShadowControl& control) {
  // Relaxed order is enough because only the flag itself is read, with no other data depending on
  // it.
  return control.cancel != nullptr && control.cancel->load(std::memory_order_relaxed);
}

void Report(const ShadowControl& control, ShadowProgress::Phase phase, double value, double fraction) {
  if (control.progress) control.progress({phase, value, fraction});
}

bool ValidRequest(const ShadowRequest& r) {
  const SunConditions& s = r.sun;
  return std::isfinite(s.latitude) && std::isfinite(s.longitude) && std::isfinite(s.declination) &&
         std::isfinite(s.equation_of_time) && std::isfinite(r.start_hour) &&
         std::isfinite(r.end_hour) && r.start_hour <= r.end_hour &&
         (r.kind == MeasureKind::kPlanePolygons || std::isfinite(r.height));
}

// The measurement planes of the request: the horizontal plane, or every
// usable plane polygon with its index.
std::vector<std::pair<int, Plane>> PlanesOf(const ShadowRequest& r) {
  std::vector<std::pair<int, Plane>> planes;
  if (r.kind == MeasureKind::kHorizontalPlane) {
    Plane p;
    p.origin = {0, 0, r.height};
    planes.push_back({-1, p});
    return planes;
  }
  for (std::size_t i = 0; i < r.planes.size(); ++i) {
    Plane p;
    // Unusable polygons are skipped, but the index stays the position in the request, so a line's
    // plane number still points at the right polygon.
    if (MakePlane(r.planes[i], &p)) planes.push_back({static_cast<int>(i), p});
  }
  return planes;
}

// Adds the loops as result lines, cut by the plane polygon where there is one.
void AddLines(const std::vector<Ring2>& loops, const Plane& plane, int plane_index, double value,
              ShadowResult* result) {
  for (const Ring2& loop : loops) {
    std::vector<ClippedLine> parts;
    // Cutting can split one loop into several lines, some of them open; on the unbounded
    // horizontal plane the loop passes through whole.
    if (plane.bounded) {
      parts = ClipLineToRing(loop, true, plane.polygon);
    } else {
      parts.push_back({loop, true});
    }
    for (const ClippedLine& part : parts) {
      ShadowLine line;
      line.kind = part.closed ? ShadowLine::kClosed : ShadowLine::kOpen;
      line.value = value;
      line.plane = plane_index;
      for (const Vec2& q : part.points) line.vertices.push_back(plane.To3(q));
      result->lines.push_back(std::move(line));
    }
  }
}

}  // namespace

int CalculateTimeShadow(const ShadowRequest& request, ShadowResult* result,
                        const ShadowControl& control) {
  result->lines.clear();
  if (!ValidRequest(request)) return kShadowBadRequest;
  const std::vector<Face> faces = CleanBuildings(request.buildings);
  const auto planes = PlanesOf(request);
  const double total = static_cast<double>(planes.size() * request.values.size());
  double done = 0;
  for (const auto& [index, plane] : planes) {
    for (double t : request.values) {
      if (Cancelled(control)) return kShadowCancelled;
      Report(control, ShadowProgress::kTimeShadow, t, total > 0 ? done / total : 1.0);
      // Counted before the finite test, so skipped times still move the progress on.
      done += 1;
      if (!std::isfinite(t)) continue;
      const std::vector<Shape2> shapes = ShadowShapes(faces, plane, SunAt(request.sun, t));
      AddLines(UnionOutline(shapes), plane, index, t, result);
    }
  }
  if (Cancelled(control)) return kShadowCancelled;
  return kShadowDone;
}

namespace {

struct Bounds {
  // Starts inside out, with the low sides at +infinity and the high sides at -infinity, so it
  // reads as empty and the first point added sets all four.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0;
  double x1 = -x0, y1 = -x0;
  bool Empty() const { return !(x0 <= x1 && y0 <= y1); }
  void Add(Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  void Add(const Bounds& b) {
    // Without this, the infinities of an empty box would spread into this one and make it
    // unbounded.
    if (b.Empty()) return;
    Add(Vec2{b.x0, b.y0});
    Add(Vec2{b.x1, b.y1});
  }
  void Intersect(const Bounds& b) {
    // Boxes that do not meet leave a low side above its high side, which Empty reports.
    x0 = std::max(x0, b.x0);
    y0 = std::max(y0, b.y0);
    x1 = std::min(x1, b.x1);
    y1 = std::min(y1, b.y1);
  }
};

Bounds BoundsOf(const std::vector<Shape2>& shapes) {
  Bounds b;
  for (const Shape2& s : shapes) {
    // Holes only take area away, so the outlines alone settle the bounds.
    for (const Vec2& p : s.outline) b.Add(p);
  }
  return b;
}

// Adds `weight` to every grid node inside one of the shapes, by scan lines.
void Accumulate(const std::vector<Shape2>& shapes, int nx, int ny, double x0, double y0,
                double step, double weight, std::vector<double>* field, std::vector<int>* stamp,
                int sample) {
  std::vector<double> xs;
  for (const Shape2& s : shapes) {
    double sy0 = 1e300, sy1 = -1e300;
    for (const Vec2& p : s.outline) {
      sy0 = std::min(sy0, p.y);
      sy1 = std::max(sy1, p.y);
    }
    // Only the rows that the outline spans are scanned, held within the grid's rows 0 to ny.
    const int j0 = std::max(0, static_cast<int>(std::ceil((sy0 - y0) / step)));
    const int j1 = std::min(ny, static_cast<int>(std::floor((sy1 - y0) / step)));
    for (int j = j0; j <= j1; ++j) {
      const double y = y0 + j * step;
      xs.clear();
      auto crossings = [&](const Ring2& r) {
        for (std::size_t i = 0, n = r.size(), k = n - 1; i < n; k = i++) {
          const Vec2 a = r[i], b = r[k];
          if ((a.y > y) != (b.y > y)) xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
      };
      crossings(s.outline);
      for (const Ring2& h : s.holes) crossings(h);
      std::sort(xs.begin(), xs.end());
      // A closed ring crosses a row an even number of times, so sorted crossings pair up into
      // shaded spans. An outline crossed at 0 and 10 with a hole at 4 and 6 gives 0 to 4 and 6 to
      // 10.
      for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
        // Rounding inward takes the nodes within the span: with x0 = 0 and step 2, the span 3 to 9
        // covers nodes 2 to 4.
        const int i0 = std::max(0, static_cast<int>(std::ceil((xs[k] - x0) / step)));
        const int i1 = std::min(nx, static_cast<int>(std::floor((xs[k + 1] - x0) / step)));
        for (int i = i0; i <= i1; ++i) {
          const std::size_t at = static_cast<std::size_t>(j) * (nx + 1) + i;
          // Overlapping shadows of one sample must count once, or a node behind two buildings
          // would gather double time. This needs a different sample number for every call on the
          // same field.
          if ((*stamp)[at] == sample) continue;
          (*stamp)[at] = sample;
          (*field)[at] += weight;
        }
      }
    }
  }
}

}  // namespace

int CalculateEqualShadow(const ShadowRequest& request, ShadowResult* result,
                         const ShadowControl& control) {
  result->lines.clear();
  if (!ValidRequest(request) || !(request.sample_minutes > 0) || request.grid_cells < 2) {
    return kShadowBadRequest;
  }
  const std::vector<Face> faces = CleanBuildings(request.buildings);
  const auto planes = PlanesOf(request);
  const double span = request.end_hour - request.start_hour;
  const double minutes = std::min(request.sample_minutes, 1.0);
  // Eight hours at one minute gives 480 samples, each weighing 1/60 hour. The small subtraction
  // stops rounding in the quotient from adding a sample.
  const int samples = static_cast<int>(std::ceil(span * 60.0 / minutes - 1e-9));
  const double weight = samples > 0 ? span / samples : 0.0;
  std::vector<double> values;
  for (double v : request.values) {
    if (std::isfinite(v) && v > 0 && v <= span + 1e-9) values.push_back(v);
  }
  const double smallest = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
  const double work = static_cast<double>(planes.size()) * (samples + values.size());
  double done = 0;
  for (const auto& [index, plane] : planes) {
    // Besides saving work, this keeps a zero weight or zero work out of the divisions below.
    if (values.empty() || samples == 0) break;
    // The shadows at the midpoints of equal steps, each standing for its step.
    std::vector<std::vector<Shape2>> shadows(samples);
    for (int k = 0; k < samples; ++k) {
      if (Cancelled(control)) return kShadowCancelled;
      const double t = request.start_hour + (k + 0.5) * weight;
      Report(control, ShadowProgress::kSampling, t, done++ / work);
      shadows[k] = ShadowShapes(faces, plane, SunAt(request.sun, t));
    }
    // A point in shadow for at least m samples lies in shadow at some sample
    // of every run of samples - m + 1 consecutive ones: the area to sample is
    // within the bounds of each such run's shadows.
    const int m = std::max(1, static_cast<int>(std::ceil(smallest / weight - 1e-9)));
    std::vector<Bounds> each(samples);
    for (int k = 0; k < samples; ++k) each[k] = BoundsOf(shadows[k]);
    Bounds area;
    for (int first = 0; first + (samples - m) < samples && first < m; ++first) {
      Bounds run;
      for (int k = first; k <= first + samples - m; ++k) run.Add(each[k]);
      // The first run has to seed the area, because intersecting with the initial empty box would
      // stay empty.
      if (first == 0) {
        area = run;
      } else {
        area.Intersect(run);
      }
    }
    if (plane.bounded) {
      Bounds p;
      for (const Vec2& q : plane.polygon) p.Add(q);
      area.Intersect(p);
    }
    if (area.Empty()) continue;
    const double longer = std::max(area.x1 - area.x0, area.y1 - area.y0);
    // Cells are square and sized by the longer side: an area of 100 by 40 with 50 cells gives step
    // 2, nx 54 and ny 24, margins included. The other branch keeps the step above zero when the
    // area is a single point.
    const double step = longer > 0 ? longer / request.grid_cells
                                    : std::max(1e-6, std::fabs(area.x0) * 1e-9);
    // Two steps of margin on every side, so lines of the sampled area close
    // outside it (and outside a plane polygon, which cuts them).
    const double x0 = area.x0 - 2 * step, y0 = area.y0 - 2 * step;
    const int nx = static_cast<int>(std::ceil((area.x1 - area.x0) / step)) + 4;
    const int ny = static_cast<int>(std::ceil((area.y1 - area.y0) / step)) + 4;
    std::vector<double> field(static_cast<std::size_t>(nx + 1) * (ny + 1), 0.0);
    // Made anew for each plane, since sample numbers start again at 0; -1 matches no sample.
    std::vector<int> stamp(field.size(), -1);
    for (int k = 0; k < samples; ++k) {
      if (Cancelled(control)) return kShadowCancelled;
      Accumulate(shadows[k], nx, ny, x0, y0, step, weight, &field, &stamp, k);
    }
    for (double v : request.values) {
      if (Cancelled(control)) return kShadowCancelled;
      // Must stay the same test as the one that filled `values`, because `work` and the smallest
      // duration, and with it the sampled area, were taken from that list.
      if (!(std::isfinite(v) && v > 0 && v <= span + 1e-9)) continue;
      Report(control, ShadowProgress::kTracing, v, done++ / work);
      AddLines(TraceContours(field, nx, ny, x0, y0, step, v), plane, index, v, result);
    }
  }
  if (Cancelled(control)) return kShadowCancelled;
  return kShadowDone;
}

}  // namespace analysis::sunshadow
