/*
 * Checks the hidden-line engine by drawing small hand-made scenes and comparing the lines that
 * come out with what should be visible. A Scene builds the engine's face list and keeps the same
 * faces and edges as plain world points. RunEngine passes the list, a view and its window list to
 * MakeHiddenLines, then splits the returned objects into view-plane segments. Scenes with a simple
 * answer are held to a total length or a count of objects. The others go through
 * ExpectMatchesBruteForce, which casts a ray from sample points on the edges against the world
 * faces, independently of the engine.
 */
#include "display3d/hidden_line_engine.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "display3d/hide_line_lists.h"

namespace display3d {
namespace {

using V3 = std::array<double, 3>;

// A face list made by hand: faces, polylines and faces with holes.
class Scene {
 public:
  // The header goes in first with provisional numbers, a count of 1 and no objects; Items() writes
  // the final ones, so faces can be added in any number before that.
  Scene() { items_.push_back(PerspectiveItem::ListHeader(1, 0)); }
  // A closed polygon (a face) or an open polyline.
  void Face(std::vector<V3> pts, ItemAttributes a = {}) { Loop(pts, true, a); }
  void Polyline(const std::vector<V3>& pts, ItemAttributes a = {}) { Loop(pts, false, a); }
  void FaceWithHoles(const std::vector<std::vector<V3>>& loops, ItemAttributes a = {}) {
    // The count covers the object's own header and, for each loop, a header and its vertices: two
    // loops of four points give 1 + 5 + 5 = 11. The last header argument is the number of holes,
    // here 1, because the first loop is the outline.
    int total = 1;
    for (const auto& l : loops) total += static_cast<int>(l.size()) + 1;
    items_.push_back(PerspectiveItem::ObjectHeader(kItemFaceWithHoles, total, a,
                                                   static_cast<int>(loops.size()) - 1));
    for (const auto& l : loops) AppendLoop(l, true, a);
    // The loops are one object however many there are, so AppendLoop does not count objects and
    // its callers do.
    ++objects_;
    // All loops are kept together as one face, outline first: HiddenInWorld takes the plane from
    // loops[0] and treats the rest as holes.
    world_faces_.push_back(loops);
  }
  // An axis box with its faces turned outwards.
  void Box(V3 lo, V3 hi, ItemAttributes a = {}) {
    const double x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    // Each loop runs anticlockwise as seen from outside the box. With back faces off the engine
    // drops faces turned away, so a loop written the other way round would remove a near side and
    // uncover what lies behind it.
    Face({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, a);  // bottom, -z
    Face({{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}}, a);  // top, +z
    Face({{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, a);  // -y
    Face({{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, a);  // +y
    Face({{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}}, a);  // -x
    Face({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, a);  // +x
  }
  // Works on a copy, so the scene can be drawn many times or extended afterwards. The count
  // includes the list header: a single box gives 1 + 6 * 5 = 31 items and 6 objects.
  PerspectiveList Items() const {
    PerspectiveList list = items_;
    list[0].set_count(static_cast<int>(list.size()));
    list[0].set_objects(objects_);
    return list;
  }
  const std::vector<std::vector<std::vector<V3>>>& world_faces() const { return world_faces_; }
  const std::vector<std::pair<V3, V3>>& edges() const { return edges_; }

 private:
  void Loop(const std::vector<V3>& pts, bool closed, ItemAttributes a) {
    AppendLoop(pts, closed, a);
    ++objects_;
    // Only closed loops can hide something, so polylines stay out of the brute force's faces;
    // their edges are still sampled.
    if (closed) world_faces_.push_back({pts});
  }
  // Adds a header counting itself and its vertices, then the vertices in order. The edges are
  // recorded alongside: n for a closed loop, where the modulo joins the last point to the first,
  // and n - 1 for an open one. An edge shared by two faces is recorded by both, so a box gives 24
  // entries for its 12 edges.
  void AppendLoop(const std::vector<V3>& pts, bool closed, ItemAttributes a) {
    const int n = static_cast<int>(pts.size());
    items_.push_back(PerspectiveItem::ObjectHeader(closed ? kItemClosedPolygon : kItemOpenPolyline,
                                                   n + 1, a, n));
    for (const V3& p : pts) items_.push_back(PerspectiveItem::Vertex(p[0], p[1], p[2]));
    const int edges = closed ? n : n - 1;
    for (int i = 0; i < edges; ++i) edges_.push_back({pts[i], pts[(i + 1) % n]});
  }
  PerspectiveList items_;
  int objects_ = 0;
  std::vector<std::vector<std::vector<V3>>> world_faces_;
  std::vector<std::pair<V3, V3>> edges_;
};

// Extents hold the three minima and then the three maxima, which is why a plan's window takes
// elements 0, 1, 3 and 4. For the other parallel views the camera is fitted first, then the
// projection is set up, and the zoom comes last because it works on that projection.
view::ViewTransform Parallel(int kind, const view::Box3& extents, int axonometric = 1) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 300);
  v.m_nProjection = kind;
  v.m_nAxonometricKind = axonometric;
  if (kind != view::kPlan2D) {
    v.FitCameraToExtents(extents);
    v.SetupProjection(extents);
    v.ZoomExtents3D(extents);
  } else {
    v.SetWorldWindow(extents[0], extents[1], extents[3], extents[4], 1);
  }
  return v;
}

// Unlike Parallel, this does not fit the camera to the extents: the eye and target given must
// stand, and they have to be set before SetupProjection.
view::ViewTransform Perspective(V3 eye, V3 target, const view::Box3& extents) {
  view::ViewTransform v;
  v.SetScreenRect(0, 0, 400, 300);
  v.m_nProjection = view::kPerspective;
  v.m_EyeX = eye[0];
  v.m_EyeY = eye[1];
  v.m_EyeZ = eye[2];
  v.m_TargetX = target[0];
  v.m_TargetY = target[1];
  v.m_TargetZ = target[2];
  v.SetupProjection(extents);
  v.ZoomExtents3D(extents);
  return v;
}

// One straight drawn piece in view-plane coordinates, carrying the kind and attributes of the
// output object it was cut from.
struct Seg {
  double u0, v0, u1, v1;
  int kind;
  ItemAttributes attributes;
  double length() const { return std::hypot(u1 - u0, v1 - v0); }
};

// The result stays -1 until the engine has answered. The kind counts are indexed directly by item
// kind, so the array must be longer than the largest kind the engine returns.
struct Drawn {
  int result = -1;
  PerspectiveList items;
  std::vector<Seg> segments;  // every drawn line, objects split into their edges
  int kind_count[12] = {};
};

// Runs the engine and also checks the form of its answer: the list's count, each object's count
// against its vertices, and the number of objects. The walk steps from header to header by the
// count each one holds. On a nonzero result the segments stay empty, so a test that only loops
// over them should assert the result first.
Drawn RunEngine(const Scene& scene, const view::ViewTransform& view, bool back_faces,
          bool intersections) {
  const PerspectiveList faces = scene.Items();
  const PerspectiveList window = MakeWindowList(view, 0);
  HiddenLineInput in;
  in.flags = PerspectiveFlags(view.m_nProjection == view::kPerspective, back_faces, intersections);
  in.view = view;
  in.faces = faces.data();
  in.face_items = static_cast<int>(faces.size());
  in.window = window.data();
  in.window_items = static_cast<int>(window.size());
  Drawn d;
  d.result = MakeHiddenLines(in, {}, &d.items);
  if (d.result != 0) return d;
  const PerspectiveList& r = d.items;
  EXPECT_EQ(r[0].count(), static_cast<int>(r.size()));
  int objects = 0;
  for (int i = 1; i < static_cast<int>(r.size());) {
    const PerspectiveItem& h = r[i];
    const int n = h.vertices();
    EXPECT_EQ(h.count(), n + 1);
    ++d.kind_count[h.kind()];
    ++objects;
    // An object at i has its vertices at i + 1 to i + n. This loop gives the n - 1 pieces between
    // neighbours; a closed polygon then gets the piece from r[i + n] back to r[i + 1], so a square
    // gives 3 + 1 = 4 segments.
    for (int k = 0; k + 1 < n; ++k)
      d.segments.push_back({r[i + 1 + k].x(), r[i + 1 + k].y(), r[i + 2 + k].x(),
                            r[i + 2 + k].y(), h.kind(), h.attributes()});
    if (h.kind() == kItemClosedPolygon)
      d.segments.push_back({r[i + n].x(), r[i + n].y(), r[i + 1].x(), r[i + 1].y(), h.kind(),
                            h.attributes()});
    i += h.count();
  }
  EXPECT_EQ(r[0].objects(), objects);
  return d;
}

// The view-plane point of a world point, as the view projects it; false
// behind the near plane.
bool Project(const view::ViewTransform& t, const V3& p, double* u, double* v) {
  double d;
  t.ProjectToView(p[0], p[1], p[2], u, v, &d);
  if (t.m_nProjection != view::kPerspective) return true;
  // The depth is tested before the divide, so a point too near the eye or behind it has no
  // view-plane position and the outputs must not be used. Parallel views return earlier, as every
  // depth is valid there.
  if (d < view::kNearDepth) return false;
  t.PerspectiveDivide(u, v, &d);
  return true;
}

double DistanceToSegment(double u, double v, const Seg& s) {
  const double du = s.u1 - s.u0, dv = s.v1 - s.v0;
  const double len2 = du * du + dv * dv;
  // The parameter is clamped so that the distance is to the piece and not to its endless line:
  // from (3, 1) to the piece (0, 0)-(2, 0), t is 1.5, becomes 1, and the distance is the root of
  // 2. A piece of no length is measured from its first point.
  double t = len2 > 0 ? ((u - s.u0) * du + (v - s.v0) * dv) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(u - (s.u0 + t * du), v - (s.v0 + t * dv));
}

bool IsDrawn(const std::vector<Seg>& segs, double u, double v, double tol) {
  for (const Seg& s : segs)
    if (DistanceToSegment(u, v, s) <= tol) return true;
  return false;
}

// Brute force in world space: the point is hidden when the ray from it to
// the eye (or against the view direction) passes through a face that does
// not hold the point.
bool HiddenInWorld(const Scene& scene, const view::ViewTransform& t, const V3& p) {
  // The length of this vector sets the scale of s below. In perspective it reaches exactly to the
  // eye, so s = 1 is the eye and faces from there on cannot hide the point. In a parallel view it
  // is one unit of depth towards the viewer and s has no upper limit.
  V3 dir;  // from the point towards the viewer
  if (t.m_nProjection == view::kPerspective) {
    dir = {t.m_EyeX - p[0], t.m_EyeY - p[1], t.m_EyeZ - p[2]};
  } else {
    // Two points along the line of sight differ only in depth.
    double u, v, d, x, y, z;
    t.ProjectToView(p[0], p[1], p[2], &u, &v, &d);
    t.UnprojectFromView(u, v, d - 1, &x, &y, &z);
    dir = {x - p[0], y - p[1], z - p[2]};
  }
  for (const auto& loops : scene.world_faces()) {
    const auto& o = loops[0];
    // The normal is summed over all edges of the outline, so it also holds for a concave face or
    // one whose first points lie on a line. It is not of unit length: the square (0,0), (1,0),
    // (1,1), (0,1) at z = 0 gives (0, 0, 2), twice its area.
    V3 n{0, 0, 0};
    for (std::size_t i = 0; i < o.size(); ++i) {
      const V3& a = o[i];
      const V3& b = o[(i + 1) % o.size()];
      n[0] += (a[1] - b[1]) * (a[2] + b[2]);
      n[1] += (a[2] - b[2]) * (a[0] + b[0]);
      n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double den = n[0] * dir[0] + n[1] * dir[1] + n[2] * dir[2];
    const double num = n[0] * (o[0][0] - p[0]) + n[1] * (o[0][1] - p[1]) + n[2] * (o[0][2] - p[2]);
    // A face seen edge-on covers nothing in the view, and its plane gives no single crossing. A
    // face of no area has a zero normal and also leaves here, before the division by scale.
    if (std::fabs(den) < 1e-12) continue;
    const double s = num / den;
    // Dividing by the normal's length turns num into the distance from the point to the plane.
    // Without the skip that follows, rounding could let a face hide its own edges.
    const double scale = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (s <= 1e-9 || std::fabs(num) / scale < 1e-9) continue;  // behind, or the point is on it
    if (t.m_nProjection == view::kPerspective && s >= 1) continue;  // beyond the eye
    const V3 q{p[0] + s * dir[0], p[1] + s * dir[1], p[2] + s * dir[2]};
    // Even-odd in the plane's dominant projection.
    int ax = 0;
    if (std::fabs(n[1]) > std::fabs(n[ax])) ax = 1;
    if (std::fabs(n[2]) > std::fabs(n[ax])) ax = 2;
    // The axis with the largest normal component is dropped, so the face cannot collapse to a line
    // in the two that remain. A horizontal face has ax = 2 and is tested in x and y.
    const int i0 = (ax + 1) % 3, i1 = (ax + 2) % 3;
    // One flag runs through all loops, which is what opens the holes. With an outline to x = 2 and
    // a hole to x = 1, a ray from (0, 0) towards +x crosses both and ends outside; from (1.5, 0)
    // it crosses only the outline and ends inside.
    bool inside = false;
    for (const auto& l : loops)
      for (std::size_t i = 0, j = l.size() - 1; i < l.size(); j = i++) {
        const V3& a = l[i];
        const V3& b = l[j];
        // Comparing both ends with the same strict test counts a corner at the ray's height once,
        // not twice. It also skips edges parallel to the ray, for which the division would be by
        // zero.
        if ((a[i1] > q[i1]) != (b[i1] > q[i1]) &&
            q[i0] < (b[i0] - a[i0]) * (q[i1] - a[i1]) / (b[i1] - a[i1]) + a[i0])
          inside = !inside;
      }
    if (inside) return true;
  }
  return false;
}

// Every edge sampled: a point drawn exactly where the brute force sees it,
// away from the ends of visibility (where a small step changes it).
void ExpectMatchesBruteForce(const Scene& scene, const view::ViewTransform& t,
                             const Drawn& d) {
  const PerspectiveList window = MakeWindowList(t, 0);
  const double diag = std::hypot(t.m_WinXMax - t.m_WinXMin, t.m_WinYMax - t.m_WinYMin);
  // The tolerance follows the window's size, because view-plane units differ from one view to the
  // next.
  const double tol = 1e-6 * diag;
  int checked = 0;
  for (const auto& [a, b] : scene.edges()) {
    // Samples run from 0.025 to 0.975 of the edge. The ends are left out because other edges meet
    // there, and the neighbours taken 0.004 to each side still lie on the edge.
    for (int k = 1; k < 40; ++k) {
      // The bindings are captured by name: clang 14 captures no structured
      // binding implicitly.
      auto at = [&a = a, &b = b](double s) {
        return V3{a[0] + s * (b[0] - a[0]), a[1] + s * (b[1] - a[1]), a[2] + s * (b[2] - a[2])};
      };
      const double s = k / 40.0;
      const V3 p = at(s);
      double u, v;
      if (!Project(t, p, &u, &v)) continue;
      // Within a thousandth of the window's width from its border, clipping decides what is drawn,
      // which the brute force knows nothing of.
      const double margin = 1e-3 * (t.m_WinXMax - t.m_WinXMin);
      if (u < t.m_WinXMin + margin || u > t.m_WinXMax - margin || v < t.m_WinYMin + margin ||
          v > t.m_WinYMax - margin)
        continue;
      const bool hidden = HiddenInWorld(scene, t, p);
      if (HiddenInWorld(scene, t, at(s - 0.004)) != hidden ||
          HiddenInWorld(scene, t, at(s + 0.004)) != hidden)
        continue;
      ++checked;
      // The check works both ways: a visible point must be drawn and a hidden one must not.
      // IsDrawn looks at all segments, so a hidden point that falls on another edge's drawn line
      // fails here; scenes must avoid edges that line up in the view.
      EXPECT_EQ(IsDrawn(d.segments, u, v, tol), !hidden)
          << "edge (" << a[0] << "," << a[1] << "," << a[2] << ")-(" << b[0] << "," << b[1]
          << "," << b[2] << ") at " << s;
    }
  }
  // Guards against a view in which nearly all samples were skipped and the comparison proved
  // nothing.
  EXPECT_GT(checked, 20);
}

// The number of distinct drawn edges: segments joined where they are
// collinear and meet (a run of an edge's pieces counts once).
double TotalLength(const Drawn& d) {
  // The result is a length in view-plane units. It does not depend on how an edge is cut into
  // pieces, but a stretch drawn twice counts twice, which lets the tests below detect duplicates.
  double sum = 0;
  for (const Seg& s : d.segments) sum += s.length();
  return sum;
}

const view::Box3 kUnitExtents{0, 0, 0, 1, 1, 1};

// Three of the twelve edges meet at the far corner and are hidden. The three faces seen share
// edges, so they add 4, then 3, then 2 lines, which makes 9. Turning back faces on must change
// nothing, since the near faces cover the far ones.
TEST(HiddenLineEngine, ACubeSeenFromACornerShowsItsNineVisibleEdges) {
  Scene cube;
  cube.Box({0, 0, 0}, {1, 1, 1});
  struct Case {
    const char* name;
    view::ViewTransform view;
  };
  const Case cases[] = {
      {"axonometric from south-west", Parallel(view::kAxonometric, kUnitExtents, 1)},
      {"axonometric from north-west", Parallel(view::kAxonometric, kUnitExtents, 2)},
      {"axonometric from north-east", Parallel(view::kAxonometric, kUnitExtents, 3)},
      {"axonometric from south-east", Parallel(view::kAxonometric, kUnitExtents, 4)},
      {"perspective", Perspective({-3, -4.5, 5.2}, {0.5, 0.5, 0.5}, kUnitExtents)},
  };
  for (const Case& c : cases) {
    for (bool back_faces : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (back_faces ? ", back faces on" : ""));
      const Drawn d = RunEngine(cube, c.view, back_faces, false);
      ASSERT_EQ(d.result, 0);
      EXPECT_EQ(d.segments.size(), 9u);
      // The first face seen is whole, the others add what it does not draw.
      EXPECT_EQ(d.kind_count[kItemClosedPolygon], 1);
      for (const Seg& s : d.segments) EXPECT_GT(s.length(), 1e-3);
      ExpectMatchesBruteForce(cube, c.view, d);
    }
  }
}

// The plan looks straight down, so a larger z is nearer the viewer. The lengths tell the outcomes
// apart: the big square measures 16 around, the small one 4 and the hole 8.
TEST(HiddenLineEngine, NearerFacesHideFartherEdgesAndHolesLetThemThrough) {
  const view::Box3 extents{-2, -2, 0, 2, 2, 1};
  const view::ViewTransform plan = Parallel(view::kPlan2D, extents);
  const std::vector<V3> big{{-2, -2, 1}, {2, -2, 1}, {2, 2, 1}, {-2, 2, 1}};
  const std::vector<V3> small{{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
  const std::vector<V3> hole{{-1, -1, 1}, {-1, 1, 1}, {1, 1, 1}, {1, -1, 1}};
  {
    SCOPED_TRACE("a square behind a larger one vanishes");
    Scene s;
    s.Face(big);
    s.Face(small);
    const Drawn d = RunEngine(s, plan, false, false);
    EXPECT_EQ(d.kind_count[kItemClosedPolygon], 1);
    EXPECT_NEAR(TotalLength(d), 16, 1e-9);
  }
  {
    SCOPED_TRACE("the smaller square in front shows whole");
    Scene s;
    s.Face({{-2, -2, -1}, {2, -2, -1}, {2, 2, -1}, {-2, 2, -1}});
    s.Face(small);
    const Drawn d = RunEngine(s, plan, false, false);
    EXPECT_EQ(d.kind_count[kItemClosedPolygon], 2);
    EXPECT_NEAR(TotalLength(d), 16 + 4, 1e-9);
  }
  {
    SCOPED_TRACE("edges show through a hole");
    Scene s;
    s.FaceWithHoles({big, hole});
    s.Face(small);
    const Drawn d = RunEngine(s, plan, false, false);
    // Each loop of a face with a hole comes out as a closed polygon of its own, so outline, hole
    // and small square make three.
    EXPECT_EQ(d.kind_count[kItemClosedPolygon], 3);
    EXPECT_NEAR(TotalLength(d), 16 + 8 + 4, 1e-9);
  }
  {
    SCOPED_TRACE("a square half under another");
    Scene s;
    s.Face({{0, -2, 1}, {2, -2, 1}, {2, 2, 1}, {0, 2, 1}});
    s.Face(small);
    const Drawn d = RunEngine(s, plan, false, false);
    // The cover whole; of the square under it, one run of three pieces:
    // half the bottom edge, the left edge, half the top edge.
    EXPECT_EQ(d.kind_count[kItemClosedPolygon], 1);
    EXPECT_EQ(d.kind_count[kItemOpenPolyline], 1);
    // The cover is 2 by 4, so 12 around; the visible run of the unit square is 0.5 + 1 + 0.5 = 2.
    EXPECT_NEAR(TotalLength(d), 12 + 2, 1e-9);
    ExpectMatchesBruteForce(s, plan, d);
  }
  {
    SCOPED_TRACE("a face far wider than the window hides what lies behind it everywhere");
    // All edges of the cover lie outside the window and are clipped away, yet its area must still
    // hide the square. An empty result shows that clipping the lines does not lose the face, even
    // with coordinates this large.
    const double far = 1e12;
    Scene s;
    s.Face({{-far, -far, 1}, {far, -far, 1}, {far, far, 1}, {-far, far, 1}});
    s.Face(small);
    const Drawn d = RunEngine(s, plan, false, false);
    EXPECT_TRUE(d.segments.empty()) << d.segments.size() << " pieces drawn";
  }
}

TEST(HiddenLineEngine, AFaceThroughAnotherIsCutAtTheirCommonLine) {
  const view::Box3 extents{-1, -1, -1, 1, 1, 1};
  Scene s;
  // Sizes chosen so that no edge lines up with another seen from the views.
  s.Face({{-1.1, -0.93, 0}, {1.07, -0.93, 0}, {1.07, 1.13, 0}, {-1.1, 1.13, 0}});
  s.Face({{-0.47, 0.05, -0.83}, {0.52, 0.05, -0.83}, {0.52, 0.05, 0.91}, {-0.47, 0.05, 0.91}});
  s.Face({{0.03, -0.55, -0.77}, {0.03, -0.55, 0.94}, {0.03, 0.45, 0.94}, {0.03, 0.45, -0.77}});
  for (const view::ViewTransform& v :
       {Parallel(view::kAxonometric, extents, 1), Parallel(view::kAxonometric, extents, 3),
        Perspective({-4, -3, 3}, {0, 0, 0}, extents), Perspective({2, -5, 1}, {0, 0, 0}, extents)}) {
    SCOPED_TRACE(v.m_nProjection * 10 + v.m_nAxonometricKind);
    // Back faces are on because these are single sheets, some of them seen from behind, and the
    // brute force lets a face hide whichever way it is turned. Intersection lines are off: only
    // the faces' own edges are sampled.
    const Drawn d = RunEngine(s, v, true, false);
    ASSERT_EQ(d.result, 0);
    ExpectMatchesBruteForce(s, v, d);
  }
}

TEST(HiddenLineEngine, IntersectionLinesComeOnlyWhenAsked) {
  const view::Box3 extents{-1, -1, -1, 1, 1, 1};
  Scene s;
  s.Face({{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}});
  s.Face({{-0.5, 0, -0.5}, {0.5, 0, -0.5}, {0.5, 0, 0.5}, {-0.5, 0, 0.5}});
  const view::ViewTransform v = Parallel(view::kAxonometric, extents, 1);
  const Drawn without = RunEngine(s, v, true, false);
  const Drawn with = RunEngine(s, v, true, true);
  // The common line runs from x = -0.5 to 0.5 along y = z = 0.
  double u0, v0, u1, v1;
  Project(v, {-0.5, 0, 0}, &u0, &v0);
  Project(v, {0.5, 0, 0}, &u1, &v1);
  const double line = std::hypot(u1 - u0, v1 - v0);
  // Nothing stands in front of the common line, so its whole length is the only difference between
  // the two runs. The midpoint checks below show that the added length lies in the right place.
  EXPECT_NEAR(TotalLength(with) - TotalLength(without), line, 1e-9);
  EXPECT_FALSE(IsDrawn(without.segments, (u0 + u1) / 2, (v0 + v1) / 2, 1e-9));
  EXPECT_TRUE(IsDrawn(with.segments, (u0 + u1) / 2, (v0 + v1) / 2, 1e-9));
}

TEST(HiddenLineEngine, FacesTurnedAwayNeitherShowNorHideWithoutBackFaces) {
  const view::Box3 extents{-2, -2, -1, 2, 2, 1};
  const view::ViewTransform plan = Parallel(view::kPlan2D, extents);
  Scene s;
  // Turned away from a viewer above (normal -z), over a small square.
  s.Face({{-2, -2, 1}, {-2, 2, 1}, {2, 2, 1}, {2, -2, 1}});
  s.Face({{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}});
  const Drawn off = RunEngine(s, plan, false, false);
  // Only the small square's 4 remains: the large face is neither drawn nor allowed to cover it.
  // With back faces on the result turns over, to the large face's 16 with the small one hidden.
  EXPECT_NEAR(TotalLength(off), 4, 1e-9);
  const Drawn on = RunEngine(s, plan, true, false);
  EXPECT_NEAR(TotalLength(on), 16, 1e-9);
}

TEST(HiddenLineEngine, PiecesKeepTheirSourcesAttributesAndCoincidentOnesComeOnce) {
  const view::Box3 extents{0, 0, 0, 2, 1, 0};
  const view::ViewTransform plan = Parallel(view::kPlan2D, extents);
  Scene s;
  const ItemAttributes red{3, 2, 1, 4, 7}, blue{5, 4, 2, 1, 9};
  s.Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, red);
  s.Face({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, blue);
  s.Polyline({{0, 0, 0}, {2, 0, 0}}, blue);  // lies on both bottom edges
  const Drawn d = RunEngine(s, plan, false, false);
  // The first square is whole with 4 edges. The second adds 3, as the edge at x = 1 is already
  // drawn, and the polyline adds nothing because both bottom edges lie under it.
  EXPECT_NEAR(TotalLength(d), 4 + 3, 1e-9);
  ASSERT_EQ(d.kind_count[kItemClosedPolygon], 1);
  // The first segment comes from the one closed polygon, the red square. All other pieces must be
  // blue, so the shared edge keeps the attributes of the face that drew it first.
  EXPECT_EQ(d.segments[0].attributes, red);
  for (const Seg& seg : d.segments) {
    if (seg.kind != kItemClosedPolygon) EXPECT_EQ(seg.attributes, blue);
  }
}

TEST(HiddenLineEngine, EdgesAreClippedToTheWindowAndTheNearPlane) {
  const view::Box3 extents{0, 0, 0, 10, 10, 1};
  // A long line from behind the eye to far ahead, and a face crossing the
  // eye's plane.
  const view::ViewTransform v = Perspective({5, -5, 0.5}, {5, 5, 0.5}, extents);
  Scene s;
  s.Polyline({{5.2, -20, 0.4}, {5.2, 20, 0.4}});
  s.Face({{0, -10, 0}, {10, -10, 0}, {10, 10, 0}, {0, 10, 0}});
  const Drawn d = RunEngine(s, v, true, false);
  ASSERT_EQ(d.result, 0);
  for (const Seg& seg : d.segments) {
    // The line starts 15 units behind the eye and the face crosses the eye's plane at y = -5. A
    // piece not cut at the near plane before projection could give infinite or wildly placed ends.
    EXPECT_TRUE(std::isfinite(seg.length()));
    for (double u : {seg.u0, seg.u1}) {
      EXPECT_GE(u, v.m_WinXMin - 1e-9);
      EXPECT_LE(u, v.m_WinXMax + 1e-9);
    }
    for (double w : {seg.v0, seg.v1}) {
      EXPECT_GE(w, v.m_WinYMin - 1e-9);
      EXPECT_LE(w, v.m_WinYMax + 1e-9);
    }
  }
  // Without this, an engine that drew nothing would pass the loop above.
  EXPECT_FALSE(d.segments.empty());
}

TEST(HiddenLineEngine, RandomBoxesMatchTheBruteForce) {
  // The fixed seed repeats the same boxes on every run with a given standard library; the
  // distributions' exact values may differ between libraries.
  std::mt19937 rng(91);
  std::uniform_real_distribution<double> pos(0, 8), size(0.5, 3);
  const view::Box3 extents{0, 0, 0, 11, 11, 4};
  Scene s;
  for (int i = 0; i < 12; ++i) {
    const V3 lo{pos(rng), pos(rng), 0};
    // Braces evaluate their elements from left to right, so the order of the draws is fixed.
    // Corners up to 8 and sizes up to 3 stay within the extents of 11. Boxes may overlap and run
    // through one another, which is part of the test.
    s.Box(lo, {lo[0] + size(rng), lo[1] + size(rng), size(rng)});
  }
  for (const view::ViewTransform& v :
       {Parallel(view::kAxonometric, extents, 1), Parallel(view::kAxonometric, extents, 3),
        Perspective({-6, -9, 9}, {5, 5, 1}, extents)}) {
    // Back faces can stay off although the brute force counts them: the boxes are closed, so a
    // face turned away always has a front face of the same box before it.
    const Drawn d = RunEngine(s, v, false, false);
    ASSERT_EQ(d.result, 0);
    ExpectMatchesBruteForce(s, v, d);
  }
}

TEST(HiddenLineEngine, BadListsAndCancel) {
  const view::ViewTransform plan = Parallel(view::kPlan2D, {0, 0, 0, 1, 1, 0});
  PerspectiveList window = MakeWindowList(plan, 0);
  Scene s;
  s.Face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  PerspectiveList faces = s.Items();
  HiddenLineInput in;
  in.view = plan;
  in.window = window.data();
  in.window_items = 6;
  PerspectiveList out;
  // No face list header.
  PerspectiveList bad = faces;
  bad[0] = PerspectiveItem::Vertex(0, 0, 0);
  in.faces = bad.data();
  in.face_items = static_cast<int>(bad.size());
  EXPECT_EQ(MakeHiddenLines(in, {}, &out), kHiddenLineBadList);
  // A window of no size.
  in.faces = faces.data();
  in.face_items = static_cast<int>(faces.size());
  PerspectiveList flat = window;
  // Items 2 to 5 are the four corners, after the list header and the polygon's header. Put on one
  // point, they leave a window without area.
  for (int i = 2; i < 6; ++i) flat[i] = PerspectiveItem::Vertex(0, 0, 0, 1);
  in.window = flat.data();
  EXPECT_EQ(MakeHiddenLines(in, {}, &out), kHiddenLineBadList);
  in.window = window.data();
  // A non-finite vertex and a count past the list leave the object out.
  PerspectiveList broken = faces;
  // Item 2 is the face's first vertex. A damaged object is not an error for the whole list: the
  // result is 0 and only the output's header remains.
  broken[2] = PerspectiveItem::Vertex(std::nan(""), 0, 0);
  in.faces = broken.data();
  ASSERT_EQ(MakeHiddenLines(in, {}, &out), 0);
  EXPECT_EQ(out.size(), 1u);
  broken = faces;
  // The list has six items, so an object starting at item 1 cannot hold 50. The input still points
  // into broken, whose size the assignment above leaves unchanged.
  broken[1].set_count(50);
  ASSERT_EQ(MakeHiddenLines(in, {}, &out), 0);
  EXPECT_EQ(out.size(), 1u);
  // Cancel: result 1, nothing kept.
  in.faces = faces.data();
  // The flag is set before the call, so the engine finds it at its first look. The output still
  // holds the header from the previous call, so finding it empty shows that a cancelled run clears
  // it.
  std::atomic<bool> cancel{true};
  HiddenLineControl control;
  control.cancel = &cancel;
  EXPECT_EQ(MakeHiddenLines(in, control, &out), 1);
  EXPECT_TRUE(out.empty());
}

TEST(HiddenLineEngine, TheWindowListHoldsTheVisibleWindowsCorners) {
  for (const view::ViewTransform& v :
       {Parallel(view::kPlan2D, kUnitExtents), Parallel(view::kAxonometric, kUnitExtents, 2),
        Perspective({-3, -4.5, 5.2}, {0.5, 0.5, 0.5}, kUnitExtents)}) {
    const PerspectiveList w = MakeWindowList(v, 12);
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[0].count(), 6);
    EXPECT_EQ(w[0].objects(), 1);
    EXPECT_EQ(w[1].kind(), kItemClosedPolygon);
    EXPECT_EQ(w[1].count(), 5);
    EXPECT_EQ(w[1].vertices(), 4);
    // The second argument of MakeWindowList comes back as the last attribute.
    EXPECT_EQ(w[1].attributes(), (ItemAttributes{1, 1, 1, 1, 12}));
    const double expect[4][2] = {{v.m_WinXMin, v.m_WinYMax},
                                 {v.m_WinXMin, v.m_WinYMin},
                                 {v.m_WinXMax, v.m_WinYMin},
                                 {v.m_WinXMax, v.m_WinYMax}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(w[2 + i].kind(), kItemVertex);
      EXPECT_EQ(w[2 + i].count(), 1);
      double u, vv;
      // The corners are stored as world points, so projecting them must lead back to the window's
      // corners: upper left, lower left, lower right, upper right. In perspective they must also
      // lie beyond the near plane, or Project returns false.
      ASSERT_TRUE(Project(v, {w[2 + i].x(), w[2 + i].y(), w[2 + i].z()}, &u, &vv));
      EXPECT_NEAR(u, expect[i][0], 1e-9);
      EXPECT_NEAR(vv, expect[i][1], 1e-9);
    }
  }
}

TEST(HiddenLineEngine, TheFlagsWordFollowsTheOptions) {
  // Only the two extremes are held. 0x0800, 0x0200 and 0x0010 are set in both; 0x0001 and 0x0004
  // appear with all options off, 0x0020 and 0x0008 with all on. These calls do not show which
  // option moves which bit.
  EXPECT_EQ(PerspectiveFlags(false, false, false), 0x0800 | 0x0200 | 0x0010 | 0x0001 | 0x0004);
  EXPECT_EQ(PerspectiveFlags(true, true, true), 0x0800 | 0x0200 | 0x0010 | 0x0020 | 0x0008);
}

}  // namespace
}  // namespace display3d
