/*
 * Draws the records of a drawing as depth-tested cells, with hidden parts removed. Render sets the
 * clip window, depth range and buffers through Prepare, gathers shadow casters when shadows are
 * on, then walks the drawing once or twice. A record goes through DrawRecord to a face or line
 * routine, which takes it from world to view to screen points and hands those to raster_;
 * WritePicture then copies the cells to the canvas. The steps share member state (current_index_,
 * shade_level_, the face's plane, the reused loop lists), so their order matters and one renderer
 * draws one picture at a time.
 */
#include "display3d/zbuffer_renderer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <new>

#include "geometry/line3d_ends.h"
#include "document/attribute_tables.h"
#include "document/form_3d.h"
#include "document/orvane_doc.h"
#include "geometry/polygon_normals.h"
#include "geometry/record_buffer.h"
#include "geometry/record_walk.h"
#include "geometry/utilities.h"

namespace display3d {

using geometry::PrimitiveRecord;
namespace fields = geometry::fields;

namespace {

using Point3 = std::array<double, 3>;
using Loop3 = std::vector<Point3>;

bool Finite(const Point3& p) {
  return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// Bit 0 of the flag decides how a polygon is treated throughout: set, it is filled, shaded, culled
// and may cast a shadow; clear, its edges are drawn as plain lines and none of that applies.
bool IsClosedFace(const PrimitiveRecord* r) {
  return (geometry::Get(r, fields::poly3d::polyflag) & 1) != 0;
}

// The edge chain of one OBJ_3DPOLY as loops of points: an edge that does
// not start where the previous one ended starts a new chain. False when a
// coordinate is not finite.
bool ChainsOf(const PrimitiveRecord* poly, int available, std::vector<Loop3>* out,
              std::vector<Loop3>* spare = nullptr) {
  // The record's own count is capped by what is left in the buffer, so a count that runs past the
  // end cannot lead the loop outside it. The same cap stands wherever members are walked.
  const int n = std::min<int>(poly->nrec(), available);
  Loop3 chain;
  // A spare loop is taken for its storage alone; its old points are cleared before use. Loops are
  // appended to `out`, so a caller who wants one face must pass an empty list.
  if (spare != nullptr && !spare->empty()) {
    chain = std::move(spare->back());
    spare->pop_back();
    chain.clear();
  }
  for (int i = 1; i < n; ++i) {
    const PrimitiveRecord* e = poly + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    const Point3 a = geometry::Line3DStart(e), b = geometry::Line3DEnd(e);
    if (!Finite(a) || !Finite(b)) return false;
    // Ends are compared exactly, without a tolerance. Edges A-B, B-C, D-E give two loops, A B C
    // and D E; a closed outline ends with its first point repeated.
    if (chain.empty() || chain.back() != a) {
      if (chain.size() > 1) {
        out->push_back(std::move(chain));
        chain = Loop3();
      }
      chain.clear();
      chain.push_back(a);
    }
    chain.push_back(b);
  }
  if (chain.size() > 1) out->push_back(std::move(chain));
  return true;
}

// One Sutherland-Hodgman side over a closed ring (first point not repeated):
// `inside` is the signed distance, >= 0 inside.
template <class Dist>
Loop3 ClipRing(const Loop3& ring, Dist inside) {
  // Walks the ring edge by edge, keeping inside points and adding one where an edge crosses the
  // side. With distances 3 at p and -1 at q, t is 3 / 4, three quarters of the way to q. The
  // crossing test needs one distance >= 0 and the other below, so dp - dq is never zero. A point
  // exactly on the side counts as inside, and appears twice when the next one is outside.
  Loop3 out;
  const std::size_t n = ring.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point3& p = ring[i];
    const Point3& q = ring[(i + 1) % n];
    const double dp = inside(p), dq = inside(q);
    if (dp >= 0) out.push_back(p);
    if ((dp >= 0) != (dq >= 0)) {
      const double t = dp / (dp - dq);
      out.push_back({p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t,
                     p[2] + (q[2] - p[2]) * t});
    }
  }
  return out;
}

// Parametric clip of a segment against the sides; false when nothing is left.
template <class Sides>
bool ClipSegmentBy(Point3* a, Point3* b, const Sides& sides) {
  // The part kept is t0..t1 along the segment. All distances are measured on the unchanged ends,
  // which are moved only after the last side.
  double t0 = 0, t1 = 1;
  for (const auto& side : sides) {
    const double da = side(*a), db = side(*b);
    if (da < 0 && db < 0) return false;
    if (da >= 0 && db >= 0) continue;
    const double t = da / (da - db);
    // An outside start raises t0, an outside end lowers t1. Distances -1 at a and 3 at b give t =
    // 0.25, so the first quarter is cut off.
    if (da < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
  }
  // Each side may leave a part and yet no part be common to all of them, as when a segment passes
  // outside a corner of the window.
  if (t0 > t1) return false;
  const Point3 p = *a, q = *b;
  for (int k = 0; k < 3; ++k) {
    (*a)[k] = p[k] + (q[k] - p[k]) * t0;
    (*b)[k] = p[k] + (q[k] - p[k]) * t1;
  }
  return true;
}

// A clipping plane: a x + b y + c z + d >= 0 inside.
struct Side {
  double a, b, c, d;
  double operator()(const Point3& p) const { return a * p[0] + b * p[1] + c * p[2] + d; }
};

// Up to five sides, kept without allocation.
struct SideSet {
  std::array<Side, 5> sides{};
  int count = 0;
  SideSet(std::initializer_list<Side> list) {
    for (const Side& s : list) sides[static_cast<std::size_t>(count++)] = s;
  }
  const Side* begin() const { return sides.data(); }
  const Side* end() const { return sides.data() + count; }
};

}  // namespace

// What tells the two walks over the drawing apart. With `device` false no colour is written and no
// cancel is polled; `base` is set by WalkDrawing and turns a member's address into its record
// index.
struct CZBufferRenderer::Pass {
  const document::COrvaneDoc* doc = nullptr;
  bool device = false;  // the draw pass (colours), else the depth pre-pass
  bool printer = false;
  const PrimitiveRecord* base = nullptr;  // the drawing's records
};

// Returns the brightness for true colour and, as a side effect, leaves the dither level in
// shade_level_, which PaintFor reads; so it must run first. d is the cosine between normal and
// light: d = 1 gives level 63 and brightness 1, d = 0 gives 38 and about 0.58, d = -1 gives 13 and
// about 0.17. A zero normal counts as d = 0.
double CZBufferRenderer::ShadeFace(double nx, double ny, double nz) {
  const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
  const double d = len > 0 ? (light[0] * nx + light[1] * ny + light[2] * nz) / len : 0;
  shade_level_ = 38 - static_cast<int>(std::trunc(-25 * d));
  const double b = ((d + 1) * 0.5 + 0.2) * 0.8333333333333334;
  return std::clamp(b, 0.0, 1.0);
}

// The inputs come by value, so a caller may pass the same point as input and output. The drafter
// rotation comes before the projection; PixelToFacePoint undoes the two in the opposite order.
void CZBufferRenderer::ToView(double x, double y, double z, double* u, double* v,
                              double* d) const {
  if (view->DrafterRotates()) view->RotateToView(x, y, &x, &y);
  view->ProjectToView(x, y, z, u, v, d);
}

// Maps the measured depth range onto the 16-bit cells, smaller being nearer. The negated
// comparison also catches a NaN, which ends at -32768 instead of reaching the cast to int, where
// it would be undefined.
int CZBufferRenderer::DepthCell(double d) const {
  const double cell = std::trunc((d - depth_mid_) * 32767 / depth_half_);
  if (!(cell > -32768)) return -32768;
  return cell > 32767 ? 32767 : static_cast<int>(cell);
}

ScreenPoint CZBufferRenderer::ToScreenPoint(double u, double v, double d) const {
  ScreenPoint p;
  view->WorldToScreen(u, v, &p.x, &p.y, 0);
  p.depth = DepthCell(d);
  return p;
}

// With colour off everything is white, so shading alone tells faces apart, in greys. A printer's
// table goes before the drawing's own colours. The mask drops the top byte, leaving the three
// channels FillFace scales.
std::uint32_t CZBufferRenderer::ColourOf(const PrimitiveRecord* record) const {
  if (!colour_on) return 0xFFFFFF;
  if (colour_table != nullptr) return colour_table[record->color()] & 0xFFFFFF;
  const document::AttributeEntry* colours = document_ ? document_->color_table() : nullptr;
  if (colours == nullptr) return 0xFFFFFF;
  return colours[record->color()].Get<std::uint32_t>(document::color_entry::kColor) & 0xFFFFFF;
}

// The direction of sight, from the eye into the scene. It is the same for all points in the
// parallel views; in perspective it depends on the point given.
std::array<double, 3> CZBufferRenderer::ViewDirection(double x, double y, double z) const {
  auto unit = [](double a, double b, double c) {
    geometry::NormalizeVector3(&a, &b, &c);
    return std::array<double, 3>{a, b, c};
  };
  switch (view->m_nProjection) {
    case view::kEast: return {-1, 0, 0};
    case view::kSouth: return {0, 1, 0};
    case view::kWest: return {1, 0, 0};
    case view::kNorth: return {0, -1, 0};
    case view::kAxonometric:
    case view::kWorkPlaneNormal:
      return unit(view->m_TargetX - view->m_EyeX, view->m_TargetY - view->m_EyeY,
                  view->m_TargetZ - view->m_EyeZ);
    case view::kPerspective:
      return unit(x - view->m_EyeX, y - view->m_EyeY, z - view->m_EyeZ);
    default: return {0, 0, -1};
  }
}

// A face is in front when its normal points against the direction of sight. Looking down, (0, 0,
// -1), a normal of (0, 0, 1) gives -1 and is kept; a face seen edge on gives 0 and is kept too.
// For a holed face the first member's normal stands for the whole. One point is enough even in
// perspective, since all points of a plane give the same sign.
bool CZBufferRenderer::IsFrontFacing(const PrimitiveRecord* record, int available) const {
  const PrimitiveRecord* poly = record;
  if (record->type() == geometry::OBJ_3DHOLE) {
    if (available < 2) return true;
    poly = record + 1;
    --available;
  }
  double nx, ny, nz;
  geometry::CalcPolylineNormal(poly, available, &nx, &ny, &nz);
  geometry::NormalizeVector3(&nx, &ny, &nz);
  const int n = std::min<int>(poly->nrec(), available);
  for (int i = 1; i < n; ++i)
    if (poly[i].type() == geometry::OBJ_3DLINE) {
      const auto v = ViewDirection(geometry::Get(poly + i, fields::line3d::x1),
                                   geometry::Get(poly + i, fields::line3d::y1),
                                   geometry::Get(poly + i, fields::line3d::z1));
      return v[0] * nx + v[1] * ny + v[2] * nz <= 0;
    }
  return true;
}

// Takes world loops to view coordinates, clipped to clip_window_. Returns false when a coordinate
// is not finite or nothing is left. `out` must be empty on entry, because the perspective division
// at the end runs over all its loops and would divide older ones a second time.
bool CZBufferRenderer::FaceToView(const std::vector<Loop3>& loops, bool closed,
                                  std::vector<Loop3>* out) const {
  const bool persp = view->m_nProjection == view::kPerspective;
  const double xmin = clip_window_[0], ymin = clip_window_[1], xmax = clip_window_[2],
               ymax = clip_window_[3];
  // The perspective sides test undivided coordinates: x - (xmin / a) z >= 0 is x a / z >= xmin
  // multiplied out, for positive a and z. With xmin = -2, a = 1 and z = 4 the limit is x = -8.
  const double a = view->m_Proj3DScaleA;
  // In perspective the side planes through the eye and a near plane: a
  // face reaching the eye is cut there instead of being divided by a
  // vanishing depth.
  const SideSet sides =
      persp ? SideSet{{1, 0, -xmin / a, 0}, {-1, 0, xmax / a, 0}, {0, 1, -ymin, 0},
                      {0, -1, ymax, 0}, {0, 0, 1, -view::kNearDepth}}
            : SideSet{{1, 0, 0, -xmin}, {-1, 0, 0, xmax}, {0, 1, 0, -ymin}, {0, -1, 0, ymax}};
  for (const Loop3& world : loops) {
    Loop3 ring;
    if (!spare_loops_.empty()) {
      ring = std::move(spare_loops_.back());
      spare_loops_.pop_back();
      ring.clear();
    }
    for (const Point3& w : world) {
      Point3 v;
      ToView(w[0], w[1], w[2], &v[0], &v[1], &v[2]);
      if (!Finite(v)) return false;
      ring.push_back(v);
    }
    if (closed) {
      // ClipRing joins the last point to the first by itself, so the repeated point is taken off
      // here and put back once the clipping is done.
      if (ring.size() > 1 && ring.front() == ring.back()) ring.pop_back();
      // Most faces lie wholly inside: they are not copied side by side.
      for (const Side& side : sides) {
        if (ring.size() < 3) break;
        bool all_in = true;
        for (const Point3& p : ring) all_in = all_in && side(p) >= 0;
        if (!all_in) ring = ClipRing(ring, side);
      }
      if (ring.size() < 3) continue;
      ring.push_back(ring.front());
      out->push_back(std::move(ring));
    } else {
      // An open chain: each edge clipped on its own.
      for (std::size_t i = 1; i < ring.size(); ++i) {
        // What is left of each edge becomes a loop of two points, since clipping can break the
        // chain anywhere.
        Point3 p = ring[i - 1], q = ring[i];
        if (!ClipSegmentBy(&p, &q, sides)) continue;
        out->push_back({p, q});
      }
    }
  }
  // The division comes last: by now the near side has cut away whatever lay at or behind the eye,
  // where the depth would be zero or negative.
  if (persp)
    for (Loop3& loop : *out)
      for (Point3& p : loop) view->PerspectiveDivide(&p[0], &p[1], &p[2]);
  return !out->empty();
}

std::vector<ScreenLoop> CZBufferRenderer::ToScreen(const std::vector<Loop3>& loops) const {
  std::vector<ScreenLoop> screen;
  ToScreenInto(loops, &screen);
  return screen;
}

void CZBufferRenderer::ToScreenInto(const std::vector<Loop3>& loops,
                                    std::vector<ScreenLoop>* screen) const {
  // The outer list keeps its loops (and their room) from face to face.
  if (screen->size() > loops.size()) screen->resize(loops.size());
  while (screen->size() < loops.size()) screen->emplace_back();
  for (std::size_t k = 0; k < loops.size(); ++k) {
    ScreenLoop& s = (*screen)[k];
    s.clear();
    for (const Point3& p : loops[k]) s.push_back(ToScreenPoint(p[0], p[1], p[2]));
  }
}

// Keeps the storage of finished loops for ChainsOf and FaceToView to take up again. The list holds
// at most 64 loops; any beyond that are freed by the clear.
void CZBufferRenderer::RecycleLoops(std::vector<Loop3>* loops) const {
  for (Loop3& loop : *loops)
    if (spare_loops_.size() < 64) spare_loops_.push_back(std::move(loop));
  loops->clear();
}

// Collects the current state for the raster: shade_level_ as ShadeFace left it and current_index_
// as the walk set it. Colour, dithering and the cancel poll belong to the draw pass, so a pre-pass
// always runs to its end.
CellPaint CZBufferRenderer::PaintFor(const Pass& pass, std::uint32_t colour) const {
  CellPaint paint;
  paint.paint = pass.device;
  paint.colour = colour;
  paint.printer = pass.printer;
  paint.dither = pass.device && !pass.printer && !true_colour;
  paint.level = shade_level_;
  paint.index = current_index_;
  paint.cancel = pass.device && cancel ? &cancel : nullptr;
  return paint;
}

namespace {

// Newell's sums over the points of a closed chain (first point repeated),
// as the record form computes them.
void NewellSums(const Point3* c, std::size_t count, double* nx, double* ny, double* nz) {
  // Adds to the sums passed in, so these must start at zero. The unit square (0,0) (1,0) (1,1)
  // (0,1) at z = 0, closed, gives nz = 2: twice its area, pointing up for a counterclockwise
  // outline.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    *nx += (c[i][1] - c[i + 1][1]) * (c[i][2] + c[i + 1][2]);
    *ny += (c[i][2] - c[i + 1][2]) * (c[i][0] + c[i + 1][0]);
    *nz += (c[i][1] + c[i + 1][1]) * (c[i][0] - c[i + 1][0]);
  }
}

}  // namespace

// The short way for one unbroken chain lying wholly inside the clip window. kReady leaves the
// points in face_screen_ and a unit normal in nx, ny, nz; kNothing means the face is to be
// dropped; kGeneral sends it through the lists, and may leave half-made values in the normal,
// which DrawFace sets back to zero.
CZBufferRenderer::FaceScreen CZBufferRenderer::SimpleFaceToScreen(const PrimitiveRecord* record,
                                                                  int available, double* nx,
                                                                  double* ny, double* nz) {
  // The chain read straight from the records, as ChainsOf reads it; a
  // second chain or a long one takes the general way.
  constexpr int kMostPoints = 16;
  Point3 world[kMostPoints];
  int count = 0;
  const int n = std::min<int>(record->nrec(), available);
  for (int i = 1; i < n; ++i) {
    const PrimitiveRecord* e = record + i;
    if (e->type() != geometry::OBJ_3DLINE) continue;
    const Point3 a = geometry::Line3DStart(e), b = geometry::Line3DEnd(e);
    if (!Finite(a) || !Finite(b)) return FaceScreen::kNothing;
    if (count == 0) world[count++] = a;
    else if (world[count - 1] != a) return FaceScreen::kGeneral;
    // The first edge brings two points and each later one a single point, so 15 edges fill the
    // array and a sixteenth sends the face the general way.
    if (count == kMostPoints) return FaceScreen::kGeneral;
    world[count++] = b;
  }
  if (count < 2) return FaceScreen::kGeneral;
  NewellSums(world, static_cast<std::size_t>(count), nx, ny, nz);
  geometry::NormalizeVector3(nx, ny, nz);
  // A face of no area has no side to shade or to cull: it is not drawn.
  if (!(std::isfinite(*nx) && std::isfinite(*ny) && std::isfinite(*nz)) ||
      (*nx == 0 && *ny == 0 && *nz == 0))
    return FaceScreen::kNothing;

  // Into the view: the ring without its repeated point, drawn as it is
  // when it lies wholly inside the clip window (most faces do); one that
  // must be cut takes the general way.
  Point3 ring[kMostPoints + 1];
  int points = count;
  if (world[count - 1] == world[0]) --points;  // its view point is the first one's
  for (int i = 0; i < points; ++i) {
    ToView(world[i][0], world[i][1], world[i][2], &ring[i][0], &ring[i][1], &ring[i][2]);
    if (!Finite(ring[i])) return FaceScreen::kNothing;
  }
  // Ends that differ in the world can still fall on one view point. FaceToView compares them in
  // the view too, so both ways drop the same point.
  if (points == count && points > 1 && ring[points - 1] == ring[0]) --points;
  if (points < 3) return FaceScreen::kNothing;
  // These are the sides FaceToView clips against, and the two must stay in step. A face judged
  // inside here is never clipped, and its perspective division relies on the near test below.
  const bool persp = view->m_nProjection == view::kPerspective;
  const double xmin = clip_window_[0], ymin = clip_window_[1], xmax = clip_window_[2],
               ymax = clip_window_[3];
  const double a = view->m_Proj3DScaleA;
  for (int i = 0; i < points; ++i) {
    const Point3& p = ring[i];
    const bool inside =
        persp ? Side{1, 0, -xmin / a, 0}(p) >= 0 && Side{-1, 0, xmax / a, 0}(p) >= 0 &&
                    Side{0, 1, -ymin, 0}(p) >= 0 && Side{0, -1, ymax, 0}(p) >= 0 &&
                    Side{0, 0, 1, -view::kNearDepth}(p) >= 0
              : Side{1, 0, 0, -xmin}(p) >= 0 && Side{-1, 0, 0, xmax}(p) >= 0 &&
                    Side{0, 1, 0, -ymin}(p) >= 0 && Side{0, -1, 0, ymax}(p) >= 0;
    if (!inside) return FaceScreen::kGeneral;
  }
  if (face_screen_.size() != 1) face_screen_.resize(1);
  ScreenLoop& screen = face_screen_.front();
  screen.resize(static_cast<std::size_t>(points) + 1);
  for (int i = 0; i < points; ++i) {
    Point3& p = ring[i];
    if (persp) view->PerspectiveDivide(&p[0], &p[1], &p[2]);
    screen[static_cast<std::size_t>(i)] = ToScreenPoint(p[0], p[1], p[2]);
  }
  // FillPolygon makes edges from neighbouring points only, so without the repeated first point the
  // last edge would be missing.
  screen.back() = screen.front();  // the loop closed again
  return FaceScreen::kReady;
}

// Returns false only when the raster was asked to stop. A face that is dropped, for want of area,
// finite points or anything inside the window, returns true so that the walk goes on.
bool CZBufferRenderer::DrawFace(Pass& pass, const PrimitiveRecord* record, int available,
                                bool holes) {
  double nx = 0, ny = 0, nz = 0;
  // Faces without holes that cast no shadow are most of a model: they go
  // from their records to the screen without the lists of the general way.
  const bool shadowed = pass.device && shadows_on && !casters_.empty();
  // A shadowed face may not take the short way: FillFace reads its plane from face_world_, which
  // only the general way fills. The condition for `shadowed` must therefore match the one in
  // FillFace.
  if (!holes && !shadowed && IsClosedFace(record)) {
    switch (SimpleFaceToScreen(record, available, &nx, &ny, &nz)) {
      case FaceScreen::kNothing: return true;
      case FaceScreen::kReady: return FillFace(pass, record, nx, ny, nz, holes);
      case FaceScreen::kGeneral: nx = ny = nz = 0; break;
    }
  }
  // The face's lists are the renderer's own, their loops handed back to the
  // spare list for the next face: no allocation per face in the usual case.
  std::vector<Loop3>& loops = face_world_;
  // ChainsOf and FaceToView both append, so the last face's loops have to leave these lists first.
  RecycleLoops(&face_world_);
  RecycleLoops(&face_view_);
  bool closed = true;
  if (holes) {
    const int n = std::min<int>(record->nrec(), available);
    // The loops of all polygon members are gathered in record order. The first is taken as the
    // outer outline by the shadow code; the even-odd fill needs no such distinction.
    for (int i = 1; i < n;) {
      const PrimitiveRecord* m = record + i;
      if (m->type() == geometry::OBJ_3DPOLY && !ChainsOf(m, n - i, &loops, &spare_loops_))
        return true;
      i += geometry::RecordStep(*m);
    }
    if (n < 2) return true;
    geometry::CalcPolylineNormal(record + 1, n - 1, &nx, &ny, &nz);
  } else {
    closed = IsClosedFace(record);
    if (!ChainsOf(record, available, &loops, &spare_loops_)) return true;
    if (closed && loops.size() == 1) {
      // One unbroken chain: its own points, without reading the records again.
      NewellSums(loops.front().data(), loops.front().size(), &nx, &ny, &nz);
    } else if (closed) {
      // With several chains the normal is computed from the records, as the sums over one loop
      // would not cover the whole outline.
      geometry::CalcPolylineNormal(record, available, &nx, &ny, &nz);
    }
  }
  if (closed) {
    geometry::NormalizeVector3(&nx, &ny, &nz);
    // A face of no area has no side to shade or to cull: it is not drawn.
    if (!(std::isfinite(nx) && std::isfinite(ny) && std::isfinite(nz)) ||
        (nx == 0 && ny == 0 && nz == 0))
      return true;
  }
  if (!FaceToView(loops, closed, &face_view_)) return true;
  ToScreenInto(face_view_, &face_screen_);
  // An open chain has no normal, so it is drawn in the record's plain colour, with neither shading
  // nor shadows.
  if (!closed) return raster_.DrawPolylineZ(face_screen_, PaintFor(pass, ColourOf(record)));
  return FillFace(pass, record, nx, ny, nz, holes);
}

// Expects the loops in face_screen_ and a unit normal. For a shadowed face it also sets the plane
// and the caster flags that the raster's shadow test reads while FillPolygon runs.
bool CZBufferRenderer::FillFace(Pass& pass, const PrimitiveRecord* record, double nx, double ny,
                                double nz, bool holes) {
  std::uint32_t colour = ColourOf(record);
  // The pre-pass writes no colours, so shading is left out there. In the draw pass ShadeFace has
  // to come before PaintFor, which copies the dither level it sets. A channel of 200 at brightness
  // 0.5 becomes 100.
  if (pass.device) {
    const double b = ShadeFace(nx, ny, nz);
    auto channel = [&](int shift) {
      const double c = std::min(255.0, ((colour >> shift) & 0xFF) * b);
      return static_cast<std::uint32_t>(c) << shift;
    };
    colour = channel(0) | channel(8) | channel(16);
  }
  CellPaint paint = PaintFor(pass, colour);
  if (pass.device && shadows_on && !casters_.empty()) {
    // The shadowed way keeps the world loops of the face.
    const std::vector<Loop3>& loops = face_world_;
    face_point_ = loops.front().front();
    face_normal_ = {nx, ny, nz};
    if (holes) FlagShadowCasters({loops.front()});
    else FlagShadowCasters(loops);
    // Made once and used for all faces: it reads the plane, the flags and current_index_ through
    // `this` at the time of the call, so nothing of one face is stored in it. It is bound to this
    // renderer object.
    if (!shadow_test_)
      shadow_test_ = [this](int x, int y) {
        Point3 p;
        return PixelToFacePoint(x, y, &p) && IsInShadow(p[0], p[1], p[2]) == 1;
      };
    // The paint holds only a pointer, which is why the test lives in a member and not in a local.
    paint.shadow = &shadow_test_;
    paint.shadow_ratio = shadow_ratio;
  }
  return raster_.FillPolygon(face_screen_, paint);
}

// Returns false only for a cancel; a line that is not finite or is clipped away counts as done.
// Lines carry a plain colour, without shading, and are never tested for shadow.
bool CZBufferRenderer::Draw3DLine(Pass& pass, const PrimitiveRecord* record) {
  Point3 a = geometry::Line3DStart(record), b = geometry::Line3DEnd(record);
  if (!Finite(a) || !Finite(b)) return true;
  ToView(a[0], a[1], a[2], &a[0], &a[1], &a[2]);
  ToView(b[0], b[1], b[2], &b[0], &b[1], &b[2]);
  if (view->m_nProjection == view::kPerspective) {
    if (!view->ClipPerspectiveSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2])) return true;
  } else {
    // The view's own clip box, not the renderer's window: a partial
    // display does not cut 3D lines.
    const double xmin = view->m_ClipXMin, xmax = view->m_ClipXMax, ymin = view->m_ClipYMin,
                 ymax = view->m_ClipYMax;
    const SideSet sides{{1, 0, 0, -xmin}, {-1, 0, 0, xmax}, {0, 1, 0, -ymin}, {0, -1, 0, ymax}};
    if (!Finite(a) || !Finite(b) || !ClipSegmentBy(&a, &b, sides)) return true;
  }
  const std::vector<ScreenLoop> screen =
      ToScreen(std::vector<Loop3>{Loop3{a, b}});
  return raster_.DrawPolylineZ(screen, PaintFor(pass, ColourOf(record)));
}

// Handles one record, calling itself for converted forms and package members. False means the
// cancel asked to stop and is passed straight up through all levels; types without a case are
// passed over with true.
bool CZBufferRenderer::DrawRecord(Pass& pass, const PrimitiveRecord* record, int available) {
  using namespace geometry;
  switch (record->type()) {
    case OBJ_POLYLINE: {
      // Kinds 2 to 4 are left out here, in AddShadowCaster and in AddRecordDepthRange alike. The
      // three must agree, or an item would cast a shadow or stretch the depth range without being
      // drawn.
      const int kind = Get(record, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return true;
      [[fallthrough]];
    }
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      // A flat item is drawn through a temporary 3D form that lives for this loop only.
      // current_index_ is not changed for its pieces, so they carry the index of the record they
      // came from.
      const RecordBuffer form = document::ConvertTo3D(record, available, 0);
      for (int i = 0; i < form.count();) {
        const PrimitiveRecord* r = form.data() + i;
        if (!DrawRecord(pass, r, form.count() - i)) return false;
        i += geometry::RecordStep(*r);
      }
      return true;
    }
    case OBJ_3DPOLY:
      // Culling is for filled faces; an open chain has no back and is drawn from either side.
      if (IsClosedFace(record) && back_faces_hidden && !IsFrontFacing(record, available))
        return true;
      return DrawFace(pass, record, available, false);
    case OBJ_3DHOLE:
      if (back_faces_hidden && !IsFrontFacing(record, available)) return true;
      return DrawFace(pass, record, available, true);
    case OBJ_3DLINE: return Draw3DLine(pass, record);
    case OBJ_PACKAGE: {
      // Members take the package's layer for display; the walk only tests
      // the package's layer, so nothing of the member has to be rewritten.
      const int n = std::min<int>(record->nrec(), available);
      // In the draw pass the members keep the package's index. BuildShadowCasters gives a
      // package's casters that same index, and IsInShadow passes over casters with the index being
      // drawn, so the members of one package cast no shadows on each other.
      const int saved = current_index_;
      for (int i = 1; i < n;) {
        const PrimitiveRecord* m = record + i;
        // The depth map names each member by its own record.
        if (!pass.device && pass.base != nullptr && record >= pass.base)
          current_index_ = static_cast<int>(m - pass.base);
        const bool go_on = DrawRecord(pass, m, n - i);
        current_index_ = saved;
        if (!go_on) return false;
        i += geometry::RecordStep(*m);
      }
      return true;
    }
    default: return true;
  }
}

namespace {

// The walk's choice of records: live, on a shown layer, and not turned off
// by the 2D and 3D display switches.
bool TakenByWalk(const document::COrvaneDoc& doc, const PrimitiveRecord& r, int view_2d,
                 int view_3d) {
  // Used by both WalkDrawing and BuildShadowCasters, so that a record switched off or on a hidden
  // layer casts no shadow either.
  if (!geometry::IsLive(r) || doc.IsLayerHidden(r.layer())) return false;
  const int type = r.type();
  const bool package_3d =
      type == geometry::OBJ_PACKAGE && (geometry::Get(&r, fields::poly3d::polyflag) & 1);
  // A block counts as 3D with exactly three records and as 2D with any other number.
  const int block_records = type == geometry::OBJ_BLOCK ? r.nrec() : 0;
  const bool is_3d = type == geometry::OBJ_3DPOLY || type == geometry::OBJ_3DLINE ||
                     type == geometry::OBJ_3DHOLE || type == geometry::OBJ_CAMERA ||
                     type == geometry::OBJ_LIGHT ||
                     (type == geometry::OBJ_BLOCK && block_records == 3) || package_3d;
  const bool is_2d = (type >= 1 && type <= 5) || type == geometry::OBJ_POLYLINE ||
                     type == geometry::OBJ_NUMTEXT || type == geometry::OBJ_RECTITEM ||
                     (type == geometry::OBJ_BLOCK && block_records != 3) ||
                     (type == geometry::OBJ_PACKAGE && !package_3d);
  // A type in neither group is taken whatever the switches say; DrawRecord then passes over those
  // it has no case for.
  if (!view_3d && is_3d) return false;
  if (!view_2d && is_2d) return false;
  return true;
}

}  // namespace

bool CZBufferRenderer::WalkDrawing(Pass& pass) {
  const document::COrvaneDoc& doc = *pass.doc;
  const int used = doc.used_count();
  const PrimitiveRecord* records = doc.records();
  if (records == nullptr) return true;
  pass.base = records;
  for (int i = 0; i < used; i += geometry::RecordStep(records[i])) {
    const PrimitiveRecord& r = records[i];
    if (!TakenByWalk(doc, r, view_2d, view_3d)) continue;
    // Set before the record is drawn: PaintFor writes it into the face-index map, and the shadow
    // test compares it with the casters' indices.
    current_index_ = i;
    if (!DrawRecord(pass, &r, used - i)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Cast shadows.

void CZBufferRenderer::SetupLightFrame() {
  // Builds a rotation whose third axis runs away from the light, so a larger third coordinate is
  // farther from it. For a light of (0, 0, 1) the point (x, y, z) becomes (x, y, -z), up to
  // rounding. A light straight up or down has no heading, so the first angle stays 0.
  const double lx = light[0], ly = light[1], lz = light[2];
  double a = 0, e = 0;
  if (lx != 0 || ly != 0) {
    a = std::atan2(-lx, -ly);
    e = std::atan2(-lz, std::sqrt(lx * lx + ly * ly));
  } else if (lz != 0) {
    e = std::atan2(-lz, 0.0);
  }
  const double ca = std::cos(a), sa = std::sin(a), ce = std::cos(e), se = std::sin(e);
  light_m_ = {ca, sa, 0, se * sa, -se * ca, ce, ce * sa, ce * ca, se};
}

std::array<double, 3> CZBufferRenderer::ToLightSpace(double x, double y, double z) const {
  const auto& m = light_m_;
  // The second row is stored with the signs of its first two terms arranged for this formula.
  // Reading light_m_ as a plain matrix would turn the x term round.
  return {x * m[0] - y * m[1] + z * m[2], y * m[4] - x * m[3] + z * m[5],
          x * m[6] + y * m[7] + z * m[8]};
}

// Must run before the draw pass, with the same choice of records and the same current_index_ as
// WalkDrawing, since the two indices are compared later.
void CZBufferRenderer::BuildShadowCasters(const document::COrvaneDoc& doc) {
  SetupLightFrame();
  casters_.clear();
  // The cache is a position in casters_, which has just been emptied, so an old value would name
  // an unrelated caster.
  cached_caster_ = -1;
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  try {
    casters_.reserve(256);
    for (int i = 0; records != nullptr && i < used; i += geometry::RecordStep(records[i])) {
      if (!TakenByWalk(doc, records[i], view_2d, view_3d)) continue;
      current_index_ = i;
      AddShadowCaster(doc, records + i, used - i);
    }
  } catch (const std::bad_alloc&) {
    // Without casters the picture is drawn without shadows.
    casters_.clear();
  }
}

// Follows the cases of DrawRecord, but keeps outlines instead of drawing them. Lines and open
// chains have no area and cast nothing, and a back face that is not drawn casts nothing either.
bool CZBufferRenderer::AddShadowCaster(const document::COrvaneDoc& doc,
                                       const PrimitiveRecord* record, int available) {
  using namespace geometry;
  switch (record->type()) {
    case OBJ_POLYLINE: {
      const int kind = Get(record, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return true;
      [[fallthrough]];
    }
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      const RecordBuffer form = document::ConvertTo3D(record, available, 0);
      for (int i = 0; i < form.count(); i += geometry::RecordStep(form[i]))
        AddShadowCaster(doc, form.data() + i, form.count() - i);
      return true;
    }
    case OBJ_3DPOLY: {
      if (!IsClosedFace(record)) return true;
      if (back_faces_hidden && !IsFrontFacing(record, available)) return true;
      std::vector<Loop3> loops;
      if (ChainsOf(record, available, &loops) && !loops.empty()) AppendShadowCaster(loops);
      return true;
    }
    case OBJ_3DHOLE: {
      if (back_faces_hidden && !IsFrontFacing(record, available)) return true;
      std::vector<Loop3> loops;
      const int n = std::min<int>(record->nrec(), available);
      // One member with a coordinate that is not finite drops the whole caster. The loops keep the
      // order of the members, so the outline stays first and ShadowedBy can treat the rest as
      // holes.
      for (int i = 1; i < n; i += geometry::RecordStep(record[i]))
        if (record[i].type() == OBJ_3DPOLY && !ChainsOf(record + i, n - i, &loops)) return true;
      if (!loops.empty()) AppendShadowCaster(loops);
      return true;
    }
    case OBJ_PACKAGE: {
      const int n = std::min<int>(record->nrec(), available);
      for (int i = 1; i < n; i += geometry::RecordStep(record[i])) AddShadowCaster(doc, record + i, n - i);
      return true;
    }
    default: return true;
  }
}

// Stores a caster in light space: loops, box, normal and plane point alike, so that the test for a
// cell needs one transformation, that of its own point. Loops of fewer than three points are left
// out, and open ones are closed for InsideXY.
void CZBufferRenderer::AppendShadowCaster(std::vector<Loop3> loops) {
  ShadowCaster c;
  for (Loop3& loop : loops) {
    if (loop.size() < 3) continue;
    if (loop.front() != loop.back()) loop.push_back(loop.front());
    for (Point3& p : loop) p = ToLightSpace(p[0], p[1], p[2]);
    c.loops.push_back(std::move(loop));
  }
  if (c.loops.empty()) return;
  const Loop3& outer = c.loops.front();
  // Starts inside out, so that the first point sets both limits. The box and the normal come from
  // the first loop alone.
  c.box = {1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
  double nx = 0, ny = 0, nz = 0;
  for (std::size_t i = 0; i < outer.size(); ++i) {
    for (int k = 0; k < 3; ++k) {
      c.box[k] = std::min(c.box[k], outer[i][k]);
      c.box[k + 3] = std::max(c.box[k + 3], outer[i][k]);
    }
    if (i + 1 < outer.size()) {  // Newell's sums
      const Point3& p = outer[i];
      const Point3& q = outer[i + 1];
      nx += (p[1] - q[1]) * (p[2] + q[2]);
      ny += (p[2] - q[2]) * (p[0] + q[0]);
      nz += (p[0] - q[0]) * (p[1] + q[1]);
    }
  }
  geometry::NormalizeVector3(&nx, &ny, &nz);
  c.normal = {nx, ny, nz};
  c.point = outer.front();
  c.index = current_index_;
  casters_.push_back(std::move(c));
}

// Marks the casters that could reach the face about to be filled. It sets or clears every flag, so
// it must run for each shadowed face before its cells are tested. If the face ends at light depth
// 5, a caster beginning at 7 is behind it and is ruled out. Only the first loop is measured.
void CZBufferRenderer::FlagShadowCasters(const std::vector<Loop3>& world_loops) {
  if (world_loops.empty()) return;
  std::array<double, 6> f{1e308, 1e308, 1e308, -1e308, -1e308, -1e308};
  for (const Point3& w : world_loops.front()) {
    const Point3 p = ToLightSpace(w[0], w[1], w[2]);
    for (int k = 0; k < 3; ++k) {
      f[k] = std::min(f[k], p[k]);
      f[k + 3] = std::max(f[k + 3], p[k]);
    }
  }
  // A caster can reach the face when the boxes overlap across the light
  // and the caster begins no farther from the light than the face ends.
  for (ShadowCaster& c : casters_)
    c.flagged = f[3] >= c.box[0] && c.box[3] >= f[0] && f[4] >= c.box[1] && c.box[4] >= f[1] &&
                f[5] >= c.box[2];
}

namespace {

// Even-odd crossings of a ray towards +x with the loop's edges that
// straddle the point's row strictly.
bool InsideXY(const Loop3& loop, double x, double y) {
  bool inside = false;
  for (std::size_t i = 1; i < loop.size(); ++i) {
    const Point3& a = loop[i - 1];
    const Point3& b = loop[i];
    if (!((a[1] < y && y < b[1]) || (b[1] < y && y < a[1]))) continue;
    // The strict test above has ruled out level edges, so the divisor is never zero. An edge from
    // (0, 0) to (4, 2) crosses row 1 at x = 2, and counts for points left of that.
    const double cx = a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
    if (cx > x) inside = !inside;
  }
  return inside;
}

}  // namespace

bool CZBufferRenderer::ShadowedBy(const ShadowCaster& c, const Point3& p) const {
  // The box has no test on its far side: a point any distance behind the caster can still be in
  // its shadow.
  if (p[0] < c.box[0] || p[0] > c.box[3] || p[1] < c.box[1] || p[1] > c.box[4] ||
      p[2] < c.box[2])
    return false;
  if (!InsideXY(c.loops.front(), p[0], p[1])) return false;
  const double nz = c.normal[2];
  // A caster lying along the light throws no shadow, and its nz would make the division below
  // meaningless.
  if (std::fabs(nz) <= 1e-13) return false;
  // How far the point lies behind the caster's plane, measured along the light. A plane at depth 2
  // and a point at depth 5 give 3; dividing by nz makes this hold for either winding of the
  // caster.
  const double d = (c.normal[0] * p[0] + c.normal[1] * p[1] + nz * p[2] -
                    (c.normal[0] * c.point[0] + c.normal[1] * c.point[1] + nz * c.point[2])) /
                   nz;
  // Only a point farther from the light than the caster's plane: a face
  // lying in the caster's plane is not shadowed by it. The point comes from
  // a ray cut with the face's plane, so "in the plane" allows for rounding.
  const double tolerance = 1e-9 * (1 + std::fabs(p[0]) + std::fabs(p[1]) + std::fabs(p[2]));
  // The tolerance grows with the coordinates: where their absolute values add up to 999 it is
  // 0.000001. The negated test also turns away a NaN.
  if (!(d > tolerance)) return false;
  for (std::size_t k = 1; k < c.loops.size(); ++k)
    if (InsideXY(c.loops[k], p[0], p[1])) return false;  // in a hole
  return true;
}

int CZBufferRenderer::IsInShadow(double x, double y, double z) {
  const Point3 p = ToLightSpace(x, y, z);
  const int count = static_cast<int>(casters_.size());
  // Neighbouring cells tend to lie in the same shadow, so the last caster that hit is tried first.
  // It may date from an earlier face, so its flag and index are checked again just as in the full
  // search.
  if (cached_caster_ >= 0 && cached_caster_ < count) {
    const ShadowCaster& c = casters_[static_cast<std::size_t>(cached_caster_)];
    if (c.flagged && c.index != current_index_ && ShadowedBy(c, p)) return 1;
  }
  cached_caster_ = -1;
  for (int k = 0; k < count; ++k) {
    const ShadowCaster& c = casters_[static_cast<std::size_t>(k)];
    // Leaves out the casters of the record being drawn, so a face cannot shadow itself through
    // rounding.
    if (!c.flagged || c.index == current_index_) continue;
    if (ShadowedBy(c, p)) {
      cached_caster_ = k;
      return 1;
    }
  }
  return 0;
}

// Finds the world point of the current face seen through a cell, by cutting the line of sight with
// the plane of face_point_ and face_normal_. When it returns false the shadow test fails and the
// cell is painted as lit.
bool CZBufferRenderer::PixelToFacePoint(int x, int y, Point3* out) const {
  double wx, wy;
  view->ScreenToWorld(x, y, &wx, &wy, 0);
  Point3 p0, p1;
  if (view->m_nProjection == view::kPerspective) {
    // The ray from the eye through the cell: the inverse of the projection
    // and division at camera depth 1.
    p0 = {view->m_EyeX, view->m_EyeY, view->m_EyeZ};
    const double a = view->m_PerspA * view->m_Proj3DScaleA, b = view->m_PerspB;
    if (a == 0 || b == 0) return false;
    view->UnprojectFromView(wx / a, wy / b, 1, &p1[0], &p1[1], &p1[2]);
  } else {
    // Any two depths fix the line of sight in a parallel view; it has no starting point, so t may
    // take either sign.
    view->UnprojectFromView(wx, wy, 0, &p0[0], &p0[1], &p0[2]);
    view->UnprojectFromView(wx, wy, 1, &p1[0], &p1[1], &p1[2]);
  }
  if (view->DrafterRotates()) {
    view->RotateToWorld(p0[0], p0[1], &p0[0], &p0[1]);
    view->RotateToWorld(p1[0], p1[1], &p1[0], &p1[1]);
  }
  const Point3 d{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const Point3& n = face_normal_;
  const double h = d[0] * n[0] + d[1] * n[1] + d[2] * n[2];
  // The face is seen edge on: the line runs along its plane and meets it nowhere in particular.
  if (std::fabs(h) <= 1e-13) return false;
  // Solves for the step along the line that lands in the plane. With a normal of (0, 0, 1), a face
  // at z = 3, a start at z = 10 and a step of -1 in z, t is 7.
  const double t = (n[0] * (face_point_[0] - p0[0]) + n[1] * (face_point_[1] - p0[1]) +
                    n[2] * (face_point_[2] - p0[2])) /
                   h;
  // In perspective the line starts at the eye, so t <= 0 would be a point at or behind it.
  if (view->m_nProjection == view::kPerspective && !(t > 0)) return false;
  *out = {p0[0] + t * d[0], p0[1] + t * d[1], p0[2] + t * d[2]};
  return true;
}

// Widens dmin..dmax by the depths a record has once clipped and divided as for drawing, so parts
// outside the window do not stretch the range. It follows the cases of DrawRecord and leaves the
// limits alone when nothing is visible.
void CZBufferRenderer::AddRecordDepthRange(const PrimitiveRecord* record, int available,
                                           double* dmin, double* dmax) {
  using namespace geometry;
  auto widen = [&](const std::vector<Loop3>& loops) {
    for (const Loop3& loop : loops)
      for (const Point3& p : loop) {
        *dmin = std::min(*dmin, p[2]);
        *dmax = std::max(*dmax, p[2]);
      }
  };
  switch (record->type()) {
    case OBJ_POLYLINE: {
      const int kind = Get(record, fields::polyline::polyid);
      if (kind >= 2 && kind <= 4) return;
      [[fallthrough]];
    }
    case OBJ_LINE:
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      const RecordBuffer form = document::ConvertTo3D(record, available, 0);
      for (int i = 0; i < form.count(); i += geometry::RecordStep(form[i]))
        AddRecordDepthRange(form.data() + i, form.count() - i, dmin, dmax);
      return;
    }
    case OBJ_3DPOLY: {
      std::vector<Loop3> loops, out;
      if (ChainsOf(record, available, &loops) &&
          FaceToView(loops, IsClosedFace(record), &out))
        widen(out);
      return;
    }
    case OBJ_3DLINE: {
      Point3 a = geometry::Line3DStart(record), b = geometry::Line3DEnd(record);
      ToView(a[0], a[1], a[2], &a[0], &a[1], &a[2]);
      ToView(b[0], b[1], b[2], &b[0], &b[1], &b[2]);
      if (view->ClipPerspectiveSegment(&a[0], &a[1], &a[2], &b[0], &b[1], &b[2]))
        widen({Loop3{a, b}});
      return;
    }
    case OBJ_3DHOLE:
    case OBJ_PACKAGE: {
      const int n = std::min<int>(record->nrec(), available);
      for (int i = 1; i < n; i += geometry::RecordStep(record[i]))
        AddRecordDepthRange(record + i, n - i, dmin, dmax);
      return;
    }
    default: return;
  }
}

void CZBufferRenderer::ComputePerspectiveDepthRange(const document::COrvaneDoc& doc) {
  double dmin = 1, dmax = 0;
  bool any = false;
  double lo = 1e308, hi = -1e308;
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  for (int i = 0; records != nullptr && i < used; i += geometry::RecordStep(records[i])) {
    const PrimitiveRecord& r = records[i];
    // The 2D and 3D switches are not asked here, so records they turn off still count towards the
    // range.
    if (!geometry::IsLive(r) || doc.IsLayerHidden(r.layer())) continue;
    AddRecordDepthRange(&r, used - i, &lo, &hi);
  }
  if (lo <= hi) {
    dmin = lo;
    dmax = hi;
    any = true;
  }
  // Falls back to 0..1 when nothing was measured or the range is empty, which keeps the divisor in
  // DepthCell above zero.
  if (!any || dmax == 0 || dmin == 1 || !(dmax > dmin)) {
    dmin = 0;
    dmax = 1;
  }
  view->m_DepthMin = dmin;
  view->m_DepthMax = dmax;
}

void CZBufferRenderer::ComputeDepthRange(const document::COrvaneDoc& doc) {
  // The scale chosen below replaces this value rather than multiplying it, so the first
  // measurement must be made at 1 and not at what an earlier picture left. A farthest depth of 40
  // then gives 10 / 40 = 0.25.
  view->m_Proj3DScaleB = 1;
  const double* e = doc.extents();
  double umax, umin, vmax, vmin, dmax = 1, dmin = 0;
  bool finite = true;
  for (int k = 0; k < 6; ++k) finite = finite && std::isfinite(e[k]);
  // Extents that are not finite are never projected; the range then stays at 0..1, as it does when
  // the projected box has no depth.
  if (finite) {
    view->ProjectBoxExtent(e[0], e[3], e[1], e[4], e[2], e[5], &umax, &umin, &vmax, &vmin, &dmax,
                           &dmin);
  }
  if (!finite || !(dmax > dmin)) {
    dmax = 1;
    dmin = 0;
  }
  view->m_DepthMax = dmax;
  view->m_DepthMin = dmin;
  if (view->m_nProjection == view::kPerspective) {
    ComputePerspectiveDepthRange(doc);
    if (view->m_DepthMax > 10) {
      view->m_Proj3DScaleB = 10 / view->m_DepthMax;
      // The range is measured again at the new scale so that the depths
      // drawn fall within it.
      ComputePerspectiveDepthRange(doc);
    }
  }
  depth_mid_ = (view->m_DepthMax + view->m_DepthMin) / 2;
  // 0.6 of the range instead of half leaves a margin at both ends. For depths 0..10 the middle is
  // 5 and this is 6, so depth 10 becomes cell 27305, well short of the 32767 that marks an empty
  // cell.
  depth_half_ = 0.6 * (view->m_DepthMax - view->m_DepthMin);
}

// Makes everything ready for a walk: the document for ColourOf, the clip window, the depth range
// and the buffers. The window comes before ComputeDepthRange, which clips with it in perspective.
// The caller must have settled clip_from_rect_ beforehand.
bool CZBufferRenderer::Prepare(const document::COrvaneDoc& doc, bool with_face_index) {
  document_ = &doc;
  const double w = std::trunc(view->m_ScrWidth), h = std::trunc(view->m_ScrHeight);
  // Written as a negated test so that a NaN size is refused too, before the cast to int.
  if (!(w >= 0 && h >= 0 && w < 1e6 && h < 1e6)) return false;
  if (clip_from_rect_ == false)
    clip_window_ = {view->m_WinXMin, view->m_WinYMin, view->m_WinXMax, view->m_WinYMax};
  ComputeDepthRange(doc);
  if (!raster_.Allocate(static_cast<int>(w), static_cast<int>(h), with_face_index)) return false;
  // Has to follow Allocate, which opens the whole buffer for writing again.
  raster_.SetDeviceRect(static_cast<int>(view->m_ScrLeft), static_cast<int>(view->m_ScrTop),
                        static_cast<int>(view->m_ScrRight), static_cast<int>(view->m_ScrBottom));
  return true;
}

RenderResult CZBufferRenderer::Render(view::Canvas& canvas, view::PixelRect* rect) {
  if (view == nullptr || document == nullptr) return RenderResult::kNothing;
  clip_from_rect_ = false;
  if (rect != nullptr) {
    // The corners may come in any order. They are put right in the caller's own rectangle, which
    // is thus changed on return.
    if (rect->left > rect->right) std::swap(rect->left, rect->right);
    if (rect->top > rect->bottom) std::swap(rect->top, rect->bottom);
    double x0, y0, x1, y1;
    // The top row is read into y1 and the bottom row into y0, since screen rows run downwards; the
    // min and max below then hold for either direction.
    view->ScreenToWorld(rect->left, rect->top, &x0, &y1, 0);
    view->ScreenToWorld(rect->right, rect->bottom, &x1, &y0, 0);
    clip_window_ = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    clip_from_rect_ = true;
  }
  const bool printer = canvas.IsPrinter();
  // Comes before Prepare, which derives the depth range from the drawing's extents.
  document->CalcExtents(1);
  if (!Prepare(*document, false) || !raster_.AllocatePicture())
    return RenderResult::kNoDepthBuffer;
  if (shadows_on) BuildShadowCasters(*document);
  Pass pass;
  pass.doc = document;
  pass.printer = printer;
  // With the nearest depths already stored, the draw pass spends colour and shadow tests mostly on
  // cells that stay visible. This works because the raster turns away only larger depths: an equal
  // one passes, so a surface meets its own depth and is still painted. Both passes must therefore
  // compute the same depths.
  if (prepass_on) WalkDrawing(pass);
  pass.device = true;
  const bool finished = WalkDrawing(pass);
  // A cancelled picture is written as well, with the cells painted so far. Anything but a printer
  // gets one pixel per cell.
  WritePicture(canvas, printer ? std::max(1, printer_cell_size) : 1);
  return finished ? RenderResult::kDrawn : RenderResult::kCancelled;
}

void CZBufferRenderer::WritePicture(view::Canvas& canvas, int cell) const {
  // Cells nothing painted keep what the target shows.
  const std::uint32_t* cells = raster_.PictureRow(0);
  if (cells == nullptr) return;
  canvas.WriteCells(0, 0, cell, cells, raster_.width() + 1, raster_.height() + 1, raster_.stride());
}

// Runs the depth pass alone, with a face-index map and no picture, and leaves the result in
// raster_. Returns 0 without a view, without buffers or with the pre-pass off, otherwise 1. The
// document is const, so its extents are used as they stand and must be up to date.
int CZBufferRenderer::RenderForEngine(const document::COrvaneDoc& doc) {
  if (view == nullptr) return 0;
  clip_from_rect_ = false;
  if (!Prepare(doc, true) || !prepass_on) return 0;
  Pass pass;
  pass.doc = &doc;
  WalkDrawing(pass);
  return 1;
}

}  // namespace display3d
