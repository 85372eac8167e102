/*
 * Works out which parts of a face list's edges can be seen in a view and returns them as polygons,
 * polylines and segments in view-plane coordinates. Run takes one Engine through stages that build
 * on each other: the window, the objects, their faces and edge chains, the cuts between faces, a
 * grid of covering faces, then the removal. There each edge is projected and clipped, loses the
 * intervals that nearer faces cover and whatever an earlier piece on the same line covers, and the
 * rest is joined into output objects. Chains refer to faces by index into faces_, and chain order
 * decides which coincident piece survives.
 */
#include "display3d/hidden_line_engine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "geometry/face_intersection.h"
#include "geometry/primitive_record.h"

namespace display3d {

namespace {

using V3 = std::array<double, 3>;
namespace fields = geometry::fields;

// The closing edge of a closed loop is implied: the last point joins the first, which is not
// repeated.
struct Loop {
  std::vector<V3> points;
  bool closed = false;
};

// loops[0] is the outline and later entries are holes. Kinds 1 and 2 have exactly one loop.
struct Object {
  int kind = 0;  // 1 open, 2 closed, 3 face with holes
  ItemAttributes attributes;
  std::vector<Loop> loops;
};

// A face as it covers the view plane: its loops in view-plane coordinates
// (u, v) with the depth key, and the plane of the key over (u, v).
struct Face {
  std::vector<std::vector<V3>> loops;  // closed, first point not repeated
  // The ranges over all loops serve the quick rejections. They stay 0 for a face that was clipped
  // away, which has no loops and never occludes.
  double umin = 0, umax = 0, vmin = 0, vmax = 0, kmin = 0, kmax = 0;
  // The plane is held relative to the mean of the outline's vertices, which keeps the products
  // small for faces far from the origin. With ck = 10, cu = 2, gu = 0.5 and gv = 0, the key at u =
  // 4 is 10 + 0.5 · 2 = 11.
  double cu = 0, cv = 0, ck = 0, gu = 0, gv = 0;  // key = ck + gu (u - cu) + gv (v - cv)
  bool occludes = false;
  double KeyAt(double u, double v) const { return ck + gu * (u - cu) + gv * (v - cv); }
};

// One loop, polyline or intersection segment whose edges are drawn.
struct Chain {
  std::vector<V3> points;  // world
  bool closed = false;
  ItemAttributes attributes;
  // Both stay −1 for a chain that bounds no face. HiddenIntervals never lets these two faces hide
  // the chain, since it lies in their planes and rounding would decide the outcome.
  int face_a = -1, face_b = -1;  // faces the chain lies on
};

// A visible stretch of one projected edge, from (u0, v0) to (u1, v1); `edge` is its index in the
// chain, by which EmitChain finds neighbours.
struct Piece {
  double u0, v0, u1, v1;
  int edge;
  bool start_joins, end_joins;  // meets the neighbouring edge's piece there
};

bool Finite(const V3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Reads the loop object at `at` (kind 1 or 2 with its vertices); false when
// it is malformed or runs past `end`.
bool ReadLoop(const PerspectiveItem* items, int at, int end, Loop* loop) {
  const PerspectiveItem& head = items[at];
  if (head.kind() != kItemOpenPolyline && head.kind() != kItemClosedPolygon) return false;
  const int count = head.count();
  // The count includes the header, so a square has count 5 and 4 vertices. The test against end −
  // at comes before any vertex is read.
  if (count < 2 || count > end - at || head.vertices() != count - 1) return false;
  loop->closed = head.kind() == kItemClosedPolygon;
  loop->points.clear();
  for (int i = 1; i < count; ++i) {
    const PerspectiveItem& v = items[at + i];
    if (v.kind() != kItemVertex) return false;
    const V3 p{v.x(), v.y(), v.z()};
    if (!Finite(p)) return false;
    loop->points.push_back(p);
  }
  return true;
}

// The objects of the face list; malformed objects are stepped over.
std::vector<Object> ReadFaceList(const PerspectiveItem* items, int n) {
  std::vector<Object> objects;
  // The list's own count may shorten the scan but never carry it past the n items handed in.
  const int end = std::min(n, items[0].count());
  int i = 1;
  while (i < end) {
    const PerspectiveItem& head = items[i];
    const int count = head.count();
    // A count that is below 1 or overruns the list is not believed; the scan then moves by a
    // single item, so it always advances and can pick up at the next header.
    const int step = count >= 1 && count <= end - i ? count : 1;
    if (head.kind() == kItemOpenPolyline || head.kind() == kItemClosedPolygon) {
      Object o;
      o.kind = head.kind();
      o.attributes = head.attributes();
      Loop loop;
      if (ReadLoop(items, i, end, &loop)) {
        o.loops.push_back(std::move(loop));
        objects.push_back(std::move(o));
      }
      i += step;
    } else if (head.kind() == kItemFaceWithHoles) {
      Object o;
      o.kind = kItemFaceWithHoles;
      o.attributes = head.attributes();
      const int holes = head.vertices();
      int at = i + 1;
      // The hole count is bounded by the list length before it drives the loop below, which reads
      // holes + 1 loops, the outline first.
      bool ok = holes >= 0 && holes < end;
      for (int k = 0; ok && k <= holes; ++k) {
        Loop loop;
        ok = ReadLoop(items, at, end, &loop) && loop.closed;
        if (ok) {
          at += items[at].count();
          o.loops.push_back(std::move(loop));
        }
      }
      // The loops must fill the object exactly. An outline of 4 points with one hole of 3 takes 1
      // + 5 + 4 = 10 items, and a header giving another count drops the object.
      if (ok && at - i == count) objects.push_back(std::move(o));
      i += step;
    } else {
      ++i;
    }
  }
  return objects;
}

// Newell's normal: it takes in every edge, so it holds for concave and slightly bent loops, and
// its length is twice the area. The unit square run counter-clockwise in x, y gives (0, 0, 2); run
// clockwise, (0, 0, −2). A loop without area gives zero.
V3 Newell(const std::vector<V3>& pts) {
  V3 n{0, 0, 0};
  const std::size_t m = pts.size();
  for (std::size_t i = 0; i < m; ++i) {
    const V3& a = pts[i];
    const V3& b = pts[(i + 1) % m];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  return n;
}

// The direction from the eye through a world point (the rule by which the
// Z-buffer display tells faces turned away).
V3 ViewDirection(const view::ViewTransform& t, const V3& p) {
  // The directions are not of unit length; FacesViewer uses only the sign of a product with them.
  // Only the perspective case depends on p.
  switch (t.m_nProjection) {
    case view::kEast: return {-1, 0, 0};
    case view::kSouth: return {0, 1, 0};
    case view::kWest: return {1, 0, 0};
    case view::kNorth: return {0, -1, 0};
    case view::kAxonometric:
    case view::kWorkPlaneNormal:
      return {t.m_TargetX - t.m_EyeX, t.m_TargetY - t.m_EyeY, t.m_TargetZ - t.m_EyeZ};
    case view::kPerspective: return {p[0] - t.m_EyeX, p[1] - t.m_EyeY, p[2] - t.m_EyeZ};
    default: return {0, 0, -1};
  }
}

// The outline's vertex order decides the front side. A product of exactly zero, from a face seen
// edge-on or one without area, counts as facing, so its edges are kept.
bool FacesViewer(const view::ViewTransform& t, const std::vector<V3>& outer) {
  const V3 n = Newell(outer);
  const V3 d = ViewDirection(t, outer[0]);
  return d[0] * n[0] + d[1] * n[1] + d[2] * n[2] <= 0;
}

class Engine {
 public:
  // Both arguments are held by reference and must outlive the engine. The view is copied, because
  // ReadWindow overwrites the window in it.
  Engine(const HiddenLineInput& in, const HiddenLineControl& control)
      : in_(in), t_(in.view), control_(control) {
    perspective_ = t_.m_nProjection == view::kPerspective;
    back_faces_ = (in.flags & kFlagBackFaces) != 0;
    intersections_ = (in.flags & kFlagNoIntersections) == 0;
  }

  // Returns kHiddenLineBadList for unusable lists, 1 when cancelled and 0 when done. The order is
  // fixed: the cuts need the face indices and attributes that CollectChainsAndFaces sets, and
  // BuildGrid needs all the faces as well as the window.
  int Run(PerspectiveList* result) {
    if (!ReadWindow()) return kHiddenLineBadList;
    Progress(0, 0);
    std::vector<Object> objects = ReadFaceList(in_.faces, in_.face_items);
    if (Cancelled()) return 1;
    CollectChainsAndFaces(objects);
    if (intersections_) AddIntersectionChains(objects);
    if (Cancelled()) return 1;
    BuildGrid();
    Progress(100, 0);
    if (Cancelled()) return 1;
    return Remove(result);
  }

 private:
  // Both the cancel flag and the progress callback are optional.
  bool Cancelled() const { return control_.cancel && control_.cancel->load(); }
  void Progress(int percent, int phase) {
    if (control_.progress) control_.progress(percent, phase);
  }

  // The window: the corners of the window list's polygon, projected.
  bool ReadWindow() {
    if (in_.faces == nullptr || in_.face_items < 1 || in_.faces[0].kind() != kItemListHeader)
      return false;
    // Six items are the least that hold a window: the list header, the polygon header and four
    // corners.
    if (in_.window == nullptr || in_.window_items < 6 || in_.window[0].kind() != kItemListHeader)
      return false;
    Loop corners;
    if (!ReadLoop(in_.window, 1, in_.window_items, &corners) || !corners.closed ||
        corners.points.size() != 4)
      return false;
    xmin_ = ymin_ = 1e300;
    xmax_ = ymax_ = -1e300;
    for (const V3& c : corners.points) {
      double u, v, d;
      View(c, &u, &v, &d);
      if (perspective_) {
        // A corner at or behind the eye cannot be divided by its depth. Written as a negated test,
        // this turns away NaN as well.
        if (!(d > 0)) return false;
        t_.PerspectiveDivide(&u, &v, &d);
      }
      xmin_ = std::min(xmin_, u);
      xmax_ = std::max(xmax_, u);
      ymin_ = std::min(ymin_, v);
      ymax_ = std::max(ymax_, v);
    }
    // An empty or non-finite window is refused here, because BuildGrid divides by the cell size
    // and the tolerances are scaled by the diagonal.
    if (!(xmax_ > xmin_) || !(ymax_ > ymin_) || !std::isfinite(xmax_ - xmin_ + ymax_ - ymin_))
      return false;
    // The projection's own window bounds the perspective clip: take the
    // list's rectangle as the view's window for it.
    t_.m_WinXMin = xmin_;
    t_.m_WinXMax = xmax_;
    t_.m_WinYMin = ymin_;
    t_.m_WinYMax = ymax_;
    // The diagonal is the length that the tolerances in the view plane are measured by, so results
    // do not depend on the drawing's units.
    diag_ = std::hypot(xmax_ - xmin_, ymax_ - ymin_);
    return true;
  }

  void View(const V3& p, double* u, double* v, double* d) const {
    double x = p[0], y = p[1];
    if (t_.DrafterRotates()) t_.RotateToView(x, y, &x, &y);
    t_.ProjectToView(x, y, p[2], u, v, d);
  }

  // The depth key after the perspective division: grows away from the eye
  // and is affine over the view plane on any face.
  double Key(double divided_depth) const {
    // HiddenIntervals relies on the key being affine: the difference between a face's key and an
    // edge's key is then linear along the edge, and its values at the two ends tell everything in
    // between.
    return perspective_ ? (divided_depth - 1) / t_.m_PerspA : divided_depth;
  }

  void CollectChainsAndFaces(const std::vector<Object>& objects) {
    for (const Object& o : objects) {
      const bool face = o.kind == kItemFaceWithHoles ||
                        (o.kind == kItemClosedPolygon && o.loops[0].points.size() >= 3);
      int face_index = -1;
      if (face) {
        // A face turned away is left out whole: it hides nothing and gives no edges. An edge it
        // shares with a facing neighbour still comes from that neighbour. AddIntersectionChains
        // repeats this choice and must stay in step with it.
        if (!back_faces_ && !FacesViewer(t_, o.loops[0].points)) continue;
        face_index = static_cast<int>(faces_.size());
        // The face is added even when clipping left nothing of it, so that the indices still match
        // the records AddIntersectionChains builds.
        faces_.push_back(ProjectFace(o.loops));
      }
      for (const Loop& loop : o.loops) {
        if (loop.points.size() < 2) continue;
        Chain c;
        c.points = loop.points;
        // A closed loop of two points is treated as one open edge, which would otherwise run there
        // and back.
        c.closed = loop.closed && loop.points.size() >= 3;
        c.attributes = o.attributes;
        c.face_a = face_index;
        chains_.push_back(std::move(c));
      }
    }
  }

  // Projects all loops of a face and fits the key plane to the outline. Each early return leaves
  // `occludes` false, so such a face keeps its index but hides nothing.
  Face ProjectFace(const std::vector<Loop>& loops) const {
    Face f;
    for (const Loop& loop : loops) {
      std::vector<V3> view_loop;
      for (const V3& p : loop.points) {
        double u, v, d;
        View(p, &u, &v, &d);
        view_loop.push_back({u, v, d});
      }
      // Clipping has to come before the division, since points at or behind the eye have no usable
      // image.
      if (perspective_) view_loop = ClipNear(view_loop);
      for (V3& q : view_loop) {
        if (perspective_) t_.PerspectiveDivide(&q[0], &q[1], &q[2]);
        q[2] = Key(q[2]);
      }
      // A hole with fewer than three points left is dropped and the face goes on without it. If
      // the outline itself is lost, the holes mean nothing and the face ends up empty.
      if (view_loop.size() >= 3) f.loops.push_back(std::move(view_loop));
      else if (f.loops.empty()) return f;  // the outer loop is gone
    }
    if (f.loops.empty()) return f;
    f.umin = f.vmin = f.kmin = 1e300;
    f.umax = f.vmax = f.kmax = -1e300;
    for (const auto& l : f.loops)
      for (const V3& q : l) {
        f.umin = std::min(f.umin, q[0]);
        f.umax = std::max(f.umax, q[0]);
        f.vmin = std::min(f.vmin, q[1]);
        f.vmax = std::max(f.vmax, q[1]);
        f.kmin = std::min(f.kmin, q[2]);
        f.kmax = std::max(f.kmax, q[2]);
      }
    const std::vector<V3>& outer = f.loops[0];
    // This normal is taken in (u, v, key) space, not in world space, so n[2] is twice the signed
    // area in the view plane.
    const V3 n = Newell(outer);
    double cu = 0, cv = 0, ck = 0;
    for (const V3& q : outer) {
      cu += q[0];
      cv += q[1];
      ck += q[2];
    }
    const double m = static_cast<double>(outer.size());
    f.cu = cu / m;
    f.cv = cv / m;
    f.ck = ck / m;
    // Seen edge-on a face covers nothing.
    const double area_scale = (f.umax - f.umin) * (f.vmax - f.vmin);
    // The area is compared with the face's bounding rectangle, so the test works at any scale. It
    // must pass before the divisions by n[2] below.
    if (!(std::fabs(n[2]) > 1e-12 * area_scale) || !std::isfinite(n[0] + n[1] + n[2])) return f;
    // Solving n · (q − c) = 0 for the key gives the slopes −n[0] / n[2] and −n[1] / n[2]. A normal
    // of (−1, 0, 2) makes the key grow by 0.5 per unit of u.
    f.gu = -n[0] / n[2];
    f.gv = -n[1] / n[2];
    f.occludes = std::isfinite(f.gu) && std::isfinite(f.gv);
    return f;
  }

  // The part of a view-space loop in front of the near plane.
  static std::vector<V3> ClipNear(const std::vector<V3>& loop) {
    std::vector<V3> out;
    const std::size_t m = loop.size();
    for (std::size_t i = 0; i < m; ++i) {
      const V3& p = loop[i];
      const V3& q = loop[(i + 1) % m];
      const bool pin = p[2] >= view::kNearDepth, qin = q[2] >= view::kNearDepth;
      if (pin) out.push_back(p);
      // An edge crossing the plane adds the crossing point, so the loop stays closed along the
      // near plane. With p one unit in front of the plane's depth value and q three units past it,
      // s = 1 / 4. The two depths differ here, so the division holds.
      if (pin != qin) {
        const double s = (view::kNearDepth - p[2]) / (q[2] - p[2]);
        out.push_back({p[0] + s * (q[0] - p[0]), p[1] + s * (q[1] - p[1]), view::kNearDepth});
      }
    }
    return out;
  }

  // The segments where two taken faces cut each other, as chains of their
  // own lying on both faces.
  void AddIntersectionChains(const std::vector<Object>& objects) {
    std::vector<std::vector<geometry::PrimitiveRecord>> records;
    std::vector<std::array<double, 6>> boxes;
    // The faces in the order of faces_.
    for (const Object& o : objects) {
      const bool is_face = o.kind == kItemFaceWithHoles ||
                           (o.kind == kItemClosedPolygon && o.loops[0].points.size() >= 3);
      if (!is_face) continue;
      if (!back_faces_ && !FacesViewer(t_, o.loops[0].points)) continue;
      // Pushed in step with boxes, under the same conditions as in CollectChainsAndFaces; the
      // position in records is therefore the index in faces_.
      records.push_back(FaceRecords(o));
      std::array<double, 6> b{1e300, 1e300, 1e300, -1e300, -1e300, -1e300};
      for (const V3& p : o.loops[0].points)
        for (int k = 0; k < 3; ++k) {
          b[k] = std::min(b[k], p[k]);
          b[k + 3] = std::max(b[k + 3], p[k]);
        }
      boxes.push_back(b);
    }
    std::vector<int> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Sorted by lowest x, so that the inner loop can stop at the first box starting beyond the
    // current one's highest x. Only pairs overlapping in x are then compared in y and z.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a][0] < boxes[b][0]; });
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Cancelling here drops the cuts found so far; Run looks at the flag again straight after.
      if ((i & 255) == 0 && Cancelled()) return;
      const int a = order[i];
      for (std::size_t j = i + 1; j < order.size() && boxes[order[j]][0] <= boxes[a][3]; ++j) {
        const int b = order[j];
        bool meet = true;
        for (int k = 1; k < 3; ++k)
          if (boxes[b][k] > boxes[a][k + 3] || boxes[a][k] > boxes[b][k + 3]) meet = false;
        if (!meet) continue;
        // The lower index always goes first, whichever way the sort placed the pair. The cut takes
        // its attributes from that face.
        const int first = std::min(a, b), second = std::max(a, b);
        for (const geometry::FaceSegment& s : geometry::IntersectFaces(
                 records[first].data(), static_cast<int>(records[first].size()),
                 records[second].data(), static_cast<int>(records[second].size()))) {
          Chain c;
          c.points = {{s.x1, s.y1, s.z1}, {s.x2, s.y2, s.z2}};
          if (c.points[0] == c.points[1]) continue;
          c.attributes = FaceAttributes(first);
          c.face_a = first;
          c.face_b = second;
          intersection_chains_.push_back(std::move(c));
        }
      }
    }
    // In face order, so that a run gives the same result every time.
    std::stable_sort(intersection_chains_.begin(), intersection_chains_.end(),
                     [](const Chain& x, const Chain& y) {
                       return x.face_a != y.face_a ? x.face_a < y.face_a : x.face_b < y.face_b;
                     });
    for (Chain& c : intersection_chains_) chains_.push_back(std::move(c));
    intersection_chains_.clear();
  }

  // Finds the attributes through the face's first chain, so the object chains must have been
  // collected already.
  ItemAttributes FaceAttributes(int face) const {
    for (const Chain& c : chains_)
      if (c.face_a == face) return c.attributes;
    return {};
  }

  // A face as records: a closed 3D polygon, or a face with holes.
  static std::vector<geometry::PrimitiveRecord> FaceRecords(const Object& o) {
    std::vector<geometry::PrimitiveRecord> out;
    if (o.kind == kItemFaceWithHoles) {
      geometry::PrimitiveRecord head{};
      head.set_type(geometry::OBJ_3DHOLE);
      // nHole counts the holes alone, without the outline.
      geometry::Set(&head, fields::hole3d::nHole, static_cast<int>(o.loops.size()) - 1);
      out.push_back(head);
    }
    for (const Loop& loop : o.loops) {
      geometry::PrimitiveRecord head{};
      head.set_type(geometry::OBJ_3DPOLY);
      head.set_nrec(static_cast<std::uint16_t>(loop.points.size() + 1));
      geometry::Set(&head, fields::poly3d::polyflag, 1);
      out.push_back(head);
      const std::size_t m = loop.points.size();
      for (std::size_t i = 0; i < m; ++i) {
        geometry::PrimitiveRecord e{};
        e.set_type(geometry::OBJ_3DLINE);
        e.set_flag(geometry::kFlagMember);
        e.set_nrec(1);
        const V3& p = loop.points[i];
        // The modulo supplies the closing edge, so a loop of m points gives m line records after
        // its head.
        const V3& q = loop.points[(i + 1) % m];
        geometry::Set(&e, fields::line3d::x1, p[0]);
        geometry::Set(&e, fields::line3d::y1, p[1]);
        geometry::Set(&e, fields::line3d::z1, p[2]);
        geometry::Set(&e, fields::line3d::x2, q[0]);
        geometry::Set(&e, fields::line3d::y2, q[1]);
        geometry::Set(&e, fields::line3d::z2, q[2]);
        out.push_back(e);
      }
    }
    // Known only now that all loops are in. An outline of 4 and one hole of 3 give 1 + 5 + 4 = 10
    // records, the head included.
    if (o.kind == kItemFaceWithHoles) out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
    return out;
  }

  void BuildGrid() {
    int occluders = 0;
    for (const Face& f : faces_) occluders += f.occludes ? 1 : 0;
    // The side grows with the square root of the number of covering faces, so the cells number
    // about 2.25 per face: 100 faces give 15 × 15. The limits keep at least one cell and at most
    // 512 × 512.
    grid_n_ = std::clamp(static_cast<int>(std::sqrt(static_cast<double>(occluders)) * 1.5), 1, 512);
    cell_w_ = (xmax_ - xmin_) / grid_n_;
    cell_h_ = (ymax_ - ymin_) / grid_n_;
    cells_.assign(static_cast<std::size_t>(grid_n_) * grid_n_, {});
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i) {
      const Face& f = faces_[i];
      if (!f.occludes) continue;
      // Without this, CellRange would clamp a face outside the window into the border cells, where
      // edges would be tested against it for nothing.
      if (f.umax < xmin_ || f.umin > xmax_ || f.vmax < ymin_ || f.vmin > ymax_) continue;
      int c0, c1, r0, r1;
      CellRange(f.umin, f.umax, f.vmin, f.vmax, &c0, &c1, &r0, &r1);
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) cells_[static_cast<std::size_t>(r) * grid_n_ + c].push_back(i);
    }
    // Edge stamps start at 0, so −1 marks a face no edge has met yet.
    stamp_.assign(faces_.size(), -1);
  }

  void CellRange(double u0, double u1, double v0, double v1, int* c0, int* c1, int* r0,
                 int* r1) const {
    // Clamped before the cast: a face far larger than the window reaches
    // cells beyond any int, and must still lie in every cell it covers.
    auto cell = [this](double at) {
      // Negative positions and NaN go to the first cell. The window's far edge falls just outside
      // the grid and goes to the last one: with 15 cells, position 15.0 gives 14.
      if (!(at > 0)) return 0;
      if (at >= grid_n_ - 1) return grid_n_ - 1;
      return static_cast<int>(at);
    };
    auto col = [&](double u) { return cell((u - xmin_) / cell_w_); };
    auto row = [&](double v) { return cell((v - ymin_) / cell_h_); };
    *c0 = col(u0);
    *c1 = col(u1);
    *r0 = row(v0);
    *r1 = row(v1);
  }

  // Even-odd rule over all loops together: a point in a hole crosses both the outline and the hole
  // and comes out as outside. Comparing both ends with the same `> v` counts a vertex at the
  // height of v once and skips level edges, which also keeps the divisor from being zero.
  static bool InsideFace(const Face& f, double u, double v) {
    bool inside = false;
    for (const auto& loop : f.loops) {
      const std::size_t m = loop.size();
      for (std::size_t i = 0, j = m - 1; i < m; j = i++) {
        const V3& a = loop[i];
        const V3& b = loop[j];
        if ((a[1] > v) != (b[1] > v) && u < (b[0] - a[0]) * (v - a[1]) / (b[1] - a[1]) + a[0])
          inside = !inside;
      }
    }
    return inside;
  }

  // The projected, clipped edge from world p to q: ends (u, v, key) and
  // whether each end is the edge's own end. False when nothing is seen.
  bool ProjectEdge(const V3& p, const V3& q, V3* a, V3* b, bool* a_own, bool* b_own) const {
    double u0, v0, d0, u1, v1, d1;
    View(p, &u0, &v0, &d0);
    View(q, &u1, &v1, &d1);
    if (perspective_) {
      // Whether an end is the edge's own must be settled before the clip, which overwrites the
      // ends in place.
      auto inside = [&](double u, double v, double d) {
        return d >= view::kNearDepth && t_.PerspectiveOutCode(u, v, d) == 0;
      };
      *a_own = inside(u0, v0, d0);
      *b_own = inside(u1, v1, d1);
      if (!t_.ClipPerspectiveSegment(&u0, &v0, &d0, &u1, &v1, &d1)) return false;
      *a = {u0, v0, Key(d0)};
      *b = {u1, v1, Key(d1)};
      return true;
    }
    // Liang-Barsky against the window, the key carried along.
    double t0 = 0, t1 = 1;
    // For a window from u = 0 to 10 and an edge from u = −5 to 15, du is 20: the left side gives
    // −5 / −20 = 0.25 and the right side 15 / 20 = 0.75. The middle half is kept and neither end
    // is the edge's own.
    const double du = u1 - u0, dv = v1 - v0;
    const double pp[4] = {-du, du, -dv, dv};
    const double qq[4] = {u0 - xmin_, xmax_ - u0, v0 - ymin_, ymax_ - v0};
    for (int k = 0; k < 4; ++k) {
      // The edge runs parallel to this side, so it is either wholly outside it or not limited by
      // it.
      if (pp[k] == 0) {
        if (qq[k] < 0) return false;
        continue;
      }
      const double r = qq[k] / pp[k];
      if (pp[k] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
    }
    if (t0 > t1) return false;
    *a_own = t0 == 0;
    *b_own = t1 == 1;
    *a = {u0 + t0 * du, v0 + t0 * dv, d0 + t0 * (d1 - d0)};
    *b = {u0 + t1 * du, v0 + t1 * dv, d0 + t1 * (d1 - d0)};
    return true;
  }

  // The parameter intervals of a-b that nearer faces cover.
  void HiddenIntervals(const V3& a, const V3& b, const Chain& chain, int edge_stamp,
                       std::vector<std::pair<double, double>>* hidden) {
    hidden->clear();
    // A face counts as nearer only by more than this margin. A neighbouring face that shares the
    // edge lies at the same key there, and without the margin rounding would hide parts of the
    // edge.
    const double eps = perspective_
                           ? 1e-9 * std::max(std::fabs(a[2]), std::fabs(b[2]))
                           : 1e-9 * std::max(diag_, key_span_);
    const double kmax = std::max(a[2], b[2]);
    const double umin = std::min(a[0], b[0]), umax = std::max(a[0], b[0]);
    const double vmin = std::min(a[1], b[1]), vmax = std::max(a[1], b[1]);
    int c0, c1, r0, r1;
    CellRange(umin, umax, vmin, vmax, &c0, &c1, &r0, &r1);
    const double du = b[0] - a[0], dv = b[1] - a[1];
    std::vector<double>& ts = ts_;
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        // Only cells the segment passes near.
        const double x0 = xmin_ + c * cell_w_, y0 = ymin_ + r * cell_h_;
        // A face covering a point of the edge is also listed in the cell of that point, so cells
        // the edge does not meet have nothing to add.
        if (!SegmentMeetsBox(a, b, x0, y0, x0 + cell_w_, y0 + cell_h_)) continue;
        for (int fi : cells_[static_cast<std::size_t>(r) * grid_n_ + c]) {
          // A large face is listed in many cells; the stamp lets each edge test it once.
          if (stamp_[fi] == edge_stamp) continue;
          stamp_[fi] = edge_stamp;
          if (fi == chain.face_a || fi == chain.face_b) continue;
          const Face& f = faces_[fi];
          // Even the nearest point of the face is no nearer than the far end of the edge, so it
          // can hide nothing.
          if (f.kmin >= kmax - eps) continue;
          if (f.umax < umin || f.umin > umax || f.vmax < vmin || f.vmin > vmax) continue;
          // g(t) = face key - edge key, linear in t: the face is nearer
          // where g < -eps.
          const double g0 = f.KeyAt(a[0], a[1]) - a[2];
          const double g1 = f.KeyAt(b[0], b[1]) - b[2];
          if (g0 >= -eps && g1 >= -eps) continue;
          ts.clear();
          ts.push_back(0);
          ts.push_back(1);
          // Where the edge passes through the face's plane, hiding starts or ends. With g0 = 2, g1
          // = −2 and a negligible eps this is t = 0.5.
          if ((g0 < -eps) != (g1 < -eps)) ts.push_back((-eps - g0) / (g1 - g0));
          for (const auto& loop : f.loops) {
            const std::size_t m = loop.size();
            for (std::size_t i = 0; i < m; ++i) {
              const V3& p = loop[i];
              const V3& q = loop[(i + 1) % m];
              const double eu = q[0] - p[0], ev = q[1] - p[1];
              const double den = du * ev - dv * eu;
              // A boundary edge parallel to the segment gives no single crossing; the cuts come
              // from the loop's other edges.
              if (den == 0) continue;
              const double wu = p[0] - a[0], wv = p[1] - a[1];
              const double t = (wu * ev - wv * eu) / den;
              const double s = (wu * dv - wv * du) / den;
              // s is allowed a little beyond both ends so that a crossing at a vertex is not lost
              // between the two edges meeting there. Finding it twice does no harm, as empty
              // intervals are skipped below.
              if (t > 0 && t < 1 && s >= -1e-12 && s <= 1 + 1e-12) ts.push_back(t);
            }
          }
          std::sort(ts.begin(), ts.end());
          const std::size_t face_first = hidden->size();
          for (std::size_t k = 1; k < ts.size(); ++k) {
            const double ta = ts[k - 1], tb = ts[k];
            if (!(tb > ta)) continue;
            // Between two neighbouring cuts neither the side of the plane nor inside and outside
            // can change, so the midpoint speaks for the whole interval.
            const double tm = 0.5 * (ta + tb);
            const double g = g0 + tm * (g1 - g0);
            if (g >= -eps) continue;
            if (!InsideFace(f, a[0] + tm * du, a[1] + tm * dv)) continue;
            // Joined with the face's previous interval when they meet.
            if (!hidden->empty() && hidden->back().second == ta && face_first < hidden->size()) {
              hidden->back().second = tb;
            } else {
              hidden->push_back({ta, tb});
            }
          }
        }
      }
    // The faces' intervals in order, overlapping ones merged.
    std::sort(hidden->begin(), hidden->end());
    std::size_t kept = 0;
    for (std::size_t i = 0; i < hidden->size(); ++i) {
      // Intervals that only touch are merged too. Thus [0.1, 0.4], [0.3, 0.6] and [0.8, 0.9]
      // become [0.1, 0.6] and [0.8, 0.9], the ordered, disjoint form Remove walks through.
      if (kept > 0 && (*hidden)[kept - 1].second >= (*hidden)[i].first) {
        (*hidden)[kept - 1].second = std::max((*hidden)[kept - 1].second, (*hidden)[i].second);
      } else {
        (*hidden)[kept++] = (*hidden)[i];
      }
    }
    hidden->resize(kept);
  }

  // The same clipping as in ProjectEdge, against one cell and without computing the ends. Touching
  // the border counts as meeting.
  static bool SegmentMeetsBox(const V3& a, const V3& b, double x0, double y0, double x1,
                              double y1) {
    double t0 = 0, t1 = 1;
    const double du = b[0] - a[0], dv = b[1] - a[1];
    const double pp[4] = {-du, du, -dv, dv};
    const double qq[4] = {a[0] - x0, x1 - a[0], a[1] - y0, y1 - a[1]};
    for (int k = 0; k < 4; ++k) {
      if (pp[k] == 0) {
        if (qq[k] < 0) return false;
        continue;
      }
      const double r = qq[k] / pp[k];
      if (pp[k] < 0) t0 = std::max(t0, r);
      else t1 = std::min(t1, r);
    }
    return t0 <= t1;
  }

  // --- Coincident pieces: a piece keeps only what no earlier piece on the
  // same line of the view plane covers already.
  struct LineKey {
    // The line's direction and its signed distance from the origin, both rounded down to bins, so
    // that nearly equal lines can be looked up in a hash map.
    long long angle, offset;
    bool operator==(const LineKey&) const = default;
  };
  struct LineKeyHash {
    std::size_t operator()(const LineKey& k) const {
      return std::hash<long long>()(k.angle * 1000003LL ^ k.offset);
    }
  };
  struct Kept {
    double u0, v0, u1, v1;
  };

  LineKey KeyOf(double u0, double v0, double u1, double v1) const {
    double du = u1 - u0, dv = v1 - v0;
    // Both ways of running along a line must give one key, so the direction is turned to point
    // right, or up when vertical. The line from (0, 3) to (4, 3) has angle 0 and offset 4 · 3 / 4
    // = 3, and so has its reverse.
    if (du < 0 || (du == 0 && dv < 0)) {
      du = -du;
      dv = -dv;
    }
    const double len = std::hypot(du, dv);
    const double angle = std::atan2(dv, du);
    const double offset = (du * v0 - dv * u0) / len;
    return {Bin(angle / kAngleBin), Bin(offset / (diag_ * kOffsetBin))};
  }
  // Lines far from the window's own size still get a bin of their own.
  static long long Bin(double at) {
    // The limit lies well inside the range of long long, about 9.2e18, so the neighbouring bins
    // tried in Uncovered do not overflow either.
    constexpr double kLimit = 4e18;
    // NaN fails this test and lands in the lowest bin; casting it would be undefined.
    if (!(at > -kLimit)) return static_cast<long long>(-kLimit);
    if (at >= kLimit) return static_cast<long long>(kLimit);
    return static_cast<long long>(std::floor(at));
  }
  static constexpr double kAngleBin = 1e-6, kOffsetBin = 1e-6;

  // Splits `piece` into the parts not yet covered, and keeps them.
  void Uncovered(const Piece& piece, std::vector<Piece>* out) {
    const double du = piece.u1 - piece.u0, dv = piece.v1 - piece.v0;
    const double len2 = du * du + dv * dv;
    const double tol = 1e-7 * diag_;
    std::vector<std::pair<double, double>> covered;
    const LineKey key = KeyOf(piece.u0, piece.v0, piece.u1, piece.v1);
    // Two nearly equal lines may fall on either side of a bin boundary, so the eight neighbouring
    // bins are searched as well. The exact distance test below then decides.
    for (long long da = -1; da <= 1; ++da)
      for (long long dof = -1; dof <= 1; ++dof) {
        auto it = kept_.find({key.angle + da, key.offset + dof});
        if (it == kept_.end()) continue;
        for (const Kept& k : it->second) {
          // Both ends of the kept piece on this piece's line?
          const double len = std::sqrt(len2);
          const double d0 = ((k.u0 - piece.u0) * dv - (k.v0 - piece.v0) * du) / len;
          const double d1 = ((k.u1 - piece.u0) * dv - (k.v1 - piece.v0) * du) / len;
          if (std::fabs(d0) > tol || std::fabs(d1) > tol) continue;
          // Positions along this piece, 0 at its start and 1 at its end. They may lie outside that
          // range when the kept piece reaches further.
          double s0 = ((k.u0 - piece.u0) * du + (k.v0 - piece.v0) * dv) / len2;
          double s1 = ((k.u1 - piece.u0) * du + (k.v1 - piece.v0) * dv) / len2;
          if (s0 > s1) std::swap(s0, s1);
          covered.push_back({s0, s1});
        }
      }
    std::sort(covered.begin(), covered.end());
    double t = 0;
    std::vector<std::pair<double, double>> free;
    // Sweeps the covered intervals in order and collects the gaps. Covered [−0.5, 0.25] and [0.6,
    // 0.8] leave [0.25, 0.6] and [0.8, 1].
    for (const auto& [c0, c1] : covered) {
      if (c0 > t) free.push_back({t, std::min(c0, 1.0)});
      t = std::max(t, c1);
      if (t >= 1) break;
    }
    if (t < 1) free.push_back({t, 1});
    for (const auto& [f0, f1] : free) {
      // Slivers left between pieces that meet only within rounding.
      if ((f1 - f0) * std::sqrt(len2) <= tol) continue;
      Piece p = piece;
      p.u0 = piece.u0 + f0 * du;
      p.v0 = piece.v0 + f0 * dv;
      p.u1 = piece.u0 + f1 * du;
      p.v1 = piece.v0 + f1 * dv;
      // An end that was cut back no longer touches the neighbouring edge, so EmitChain must not
      // join it there.
      p.start_joins = piece.start_joins && f0 == 0;
      p.end_joins = piece.end_joins && f1 == 1;
      if (f0 == 0) {
        p.u0 = piece.u0;
        p.v0 = piece.v0;
      }
      // The end is copied rather than computed, since u0 + du can differ from u1 in the last bits
      // and the corner would no longer match.
      if (f1 == 1) {
        p.u1 = piece.u1;
        p.v1 = piece.v1;
      }
      out->push_back(p);
      // Only the parts really put out are kept. Later pieces, of this chain or another, then lose
      // what coincides with them.
      kept_[KeyOf(p.u0, p.v0, p.u1, p.v1)].push_back({p.u0, p.v0, p.u1, p.v1});
    }
  }

  // A whole loop writes each piece's start, the last edge being implied by the polygon. An open
  // run also needs the final end: 3 pieces give 4 vertices and a count of 5 with the header.
  void Emit(const std::vector<Piece>& run, const ItemAttributes& attributes, bool whole_loop) {
    if (whole_loop) {
      const int n = static_cast<int>(run.size());
      out_.push_back(PerspectiveItem::ObjectHeader(kItemClosedPolygon, n + 1, attributes, n));
      for (const Piece& p : run) out_.push_back(PerspectiveItem::Vertex(p.u0, p.v0, 0));
    } else if (run.size() == 1) {
      out_.push_back(PerspectiveItem::ObjectHeader(kItemSegment, 3, attributes, 2));
      out_.push_back(PerspectiveItem::Vertex(run[0].u0, run[0].v0, 0));
      out_.push_back(PerspectiveItem::Vertex(run[0].u1, run[0].v1, 0));
    } else {
      const int n = static_cast<int>(run.size()) + 1;
      out_.push_back(PerspectiveItem::ObjectHeader(kItemOpenPolyline, n + 1, attributes, n));
      for (const Piece& p : run) out_.push_back(PerspectiveItem::Vertex(p.u0, p.v0, 0));
      out_.push_back(PerspectiveItem::Vertex(run.back().u1, run.back().v1, 0));
    }
    ++objects_out_;
  }

  // Expects the pieces in edge order and, within an edge, from start to end, as Remove collects
  // them.
  void EmitChain(const Chain& chain, const std::vector<Piece>& pieces) {
    if (pieces.empty()) return;
    const int edges = static_cast<int>(chain.closed ? chain.points.size() : chain.points.size() - 1);
    if (chain.closed && static_cast<int>(pieces.size()) == edges) {
      bool whole = true;
      // Equal numbers are not enough: one edge may be split in two while another is hidden, so
      // each piece must be its edge, uncut at both ends.
      for (int i = 0; i < edges; ++i)
        whole = whole && pieces[i].edge == i && pieces[i].start_joins && pieces[i].end_joins;
      if (whole) {
        Emit(pieces, chain.attributes, true);
        return;
      }
    }
    std::vector<std::vector<Piece>> runs;
    for (const Piece& p : pieces) {
      if (!runs.empty()) {
        const Piece& last = runs.back().back();
        if (last.end_joins && p.start_joins && p.edge == last.edge + 1) {
          runs.back().push_back(p);
          continue;
        }
      }
      runs.push_back({p});
    }
    // A closed loop's last run goes on into its first.
    if (chain.closed && runs.size() > 1) {
      const Piece& last = runs.back().back();
      const Piece& first = runs.front().front();
      // If only edge 2 of a square is hidden, the runs are {0, 1} and {3}. Edge 3 ends where edge
      // 0 starts, so they become {3, 0, 1}, one polyline instead of two.
      if (last.edge == edges - 1 && first.edge == 0 && last.end_joins && first.start_joins) {
        runs.back().insert(runs.back().end(), runs.front().begin(), runs.front().end());
        runs.erase(runs.begin());
      }
    }
    for (const auto& run : runs) Emit(run, chain.attributes, false);
  }

  int Remove(PerspectiveList* result) {
    // The span of keys, for the tolerance of parallel depths.
    double kmin = 1e300, kmax = -1e300;
    for (const Face& f : faces_) {
      if (f.loops.empty()) continue;
      kmin = std::min(kmin, f.kmin);
      kmax = std::max(kmax, f.kmax);
    }
    // Stays 0 without faces; the tolerance then rests on the window's diagonal alone.
    key_span_ = kmax > kmin ? kmax - kmin : 0;
    if (!std::isfinite(key_span_)) key_span_ = 0;
    long long total = 0;
    for (const Chain& c : chains_) total += c.closed ? c.points.size() : c.points.size() - 1;
    long long done = 0;
    int last_percent = -1;
    int stamp = 0;
    out_.clear();
    // The header holds the first place with provisional numbers, which are filled in once the list
    // is complete.
    out_.push_back(PerspectiveItem::ListHeader(1, 0));
    std::vector<std::pair<double, double>> hidden;
    std::vector<Piece> visible, pieces;
    for (const Chain& chain : chains_) {
      const int m = static_cast<int>(chain.points.size());
      const int edges = chain.closed ? m : m - 1;
      pieces.clear();
      for (int e = 0; e < edges; ++e, ++done) {
        // Cancelling and progress are looked at every 64 edges. Edges outside the view are counted
        // too, so the percentage keeps moving.
        if ((done & 63) == 0) {
          if (Cancelled()) {
            result->clear();
            return 1;
          }
          const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 100;
          if (percent != last_percent) {
            Progress(percent, 1);
            last_percent = percent;
          }
        }
        V3 a, b;
        bool a_own, b_own;
        if (!ProjectEdge(chain.points[e], chain.points[(e + 1) % m], &a, &b, &a_own, &b_own))
          continue;
        // Every projected edge gets a new stamp, which makes all faces count as untested again.
        HiddenIntervals(a, b, chain, stamp++, &hidden);
        double t = 0;
        visible.clear();
        // Turns an interval of the edge into a piece, dropping those too short to see, which also
        // takes out edges viewed end-on. At t = 0 and t = 1 the ends are copied exactly, so
        // neighbouring pieces share their corner.
        auto add = [&](double t0, double t1) {
          const double du = b[0] - a[0], dv = b[1] - a[1];
          if ((t1 - t0) * std::hypot(du, dv) <= 1e-9 * diag_) return;
          Piece p{a[0] + t0 * du, a[1] + t0 * dv, a[0] + t1 * du, a[1] + t1 * dv, e,
                  a_own && t0 == 0, b_own && t1 == 1};
          if (t0 == 0) p.u0 = a[0], p.v0 = a[1];
          if (t1 == 1) p.u1 = b[0], p.v1 = b[1];
          visible.push_back(p);
        };
        // The visible parts are the gaps between the hidden intervals: hidden [0, 0.3] and [0.5,
        // 0.7] leave [0.3, 0.5] and [0.7, 1].
        for (const auto& [h0, h1] : hidden) {
          if (h0 > t) add(t, h0);
          t = std::max(t, h1);
        }
        if (t < 1) add(t, 1);
        for (const Piece& p : visible) Uncovered(p, &pieces);
      }
      EmitChain(chain, pieces);
    }
    Progress(100, 1);
    // The count includes the header itself, as ReadFaceList expects of a list.
    out_[0].set_count(static_cast<int>(out_.size()));
    out_[0].set_objects(objects_out_);
    *result = std::move(out_);
    return 0;
  }

  const HiddenLineInput& in_;
  view::ViewTransform t_;
  const HiddenLineControl& control_;
  bool perspective_ = false, back_faces_ = false, intersections_ = false;
  double xmin_ = 0, xmax_ = 1, ymin_ = 0, ymax_ = 1, diag_ = 1, key_span_ = 0;
  std::vector<Face> faces_;
  std::vector<Chain> chains_, intersection_chains_;
  int grid_n_ = 1;
  double cell_w_ = 1, cell_h_ = 1;
  // Row by row, the indices of the covering faces whose bounding rectangle reaches each cell.
  std::vector<std::vector<int>> cells_;
  std::vector<int> stamp_;
  // Scratch for HiddenIntervals, kept to spare an allocation per edge.
  std::vector<double> ts_;
  // Grows over the whole run and is never cleared between chains, as coincident edges mostly
  // belong to different objects.
  std::unordered_map<LineKey, std::vector<Kept>, LineKeyHash> kept_;
  PerspectiveList out_;
  int objects_out_ = 0;
};

}  // namespace

// The result is emptied first, so it holds nothing after a bad list or a cancelled run. Each call
// uses an engine of its own, whose lists and stamps serve a single run.
int MakeHiddenLines(const HiddenLineInput& input, const HiddenLineControl& control,
                    PerspectiveList* result) {
  result->clear();
  Engine engine(input, control);
  return engine.Run(result);
}

}  // namespace display3d
