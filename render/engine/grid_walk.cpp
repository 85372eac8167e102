// Grid entry, the walk of a ray from cell to cell, and the nearest face.
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "render/engine/render_engine.h"

namespace render::engine {

namespace {
constexpr double kBand = 1e-6;
constexpr double kFar = std::numeric_limits<double>::max();

double Axis(const CRtVector& v, int a) { return a == 0 ? v.x : a == 1 ? v.y : v.z; }

// An index on an axis of the cell holding `value`; the far boundary belongs
// to the last cell.
int CellOn(double value, double minimum, double size, int count) {
  if (!(size > 0)) return 0;
  const double c = (value - minimum) / size;
  if (!(c < count)) return count - 1;
  return c > 0 ? static_cast<int>(c) : 0;
}

// The ray lengths from O to the planes at offsets h[0] and h[1] along axis
// a, sqrt(h² + (h·db / da)² + (h·dc / da)²) each, worked out side by side:
// the paired division and square root round as the single ones do, so
// each length is the one the lone expression gives, for half the
// divisions and roots that every camera and shadow ray's set-up pays.
void RayLengths(const double h[2], const CRtVector& d, int a, double* first, double* second) {
#if !defined(__SSE2__)
  // (The same expressions one at a time where the pair is not at hand.)
  const double da = Axis(d, a), db = Axis(d, (a + 1) % 3), dc = Axis(d, (a + 2) % 3);
  double lengths[2];
  for (int k = 0; k < 2; ++k) {
    const double qb = h[k] * db / da, qc = h[k] * dc / da;
    lengths[k] = std::sqrt(h[k] * h[k] + qb * qb + qc * qc);
  }
  *first = lengths[0];
  *second = lengths[1];
#else
  const __m128d hh = _mm_loadu_pd(h);
  const __m128d da = _mm_set1_pd(Axis(d, a));
  const __m128d qb = _mm_div_pd(_mm_mul_pd(hh, _mm_set1_pd(Axis(d, (a + 1) % 3))), da);
  const __m128d qc = _mm_div_pd(_mm_mul_pd(hh, _mm_set1_pd(Axis(d, (a + 2) % 3))), da);
  const __m128d sum = _mm_add_pd(_mm_add_pd(_mm_mul_pd(hh, hh), _mm_mul_pd(qb, qb)),
                                 _mm_mul_pd(qc, qc));
  const __m128d length = _mm_sqrt_pd(sum);
  _mm_storel_pd(first, length);
  _mm_storeh_pd(second, length);
#endif
}

// The crossing count along +u of one edge; true when the point is on it.
// An edge counts from its lower end up to, not including, its upper end:
// at the height of a vertex the line along +u then crosses its two edges
// once where the contour passes through that height, and twice or not at
// all where the contour turns there.
bool CountEdge(double au, double av, double bu, double bv, double pu, double pv, int* crossings) {
  const double vlo = std::min(av, bv), vhi = std::max(av, bv);
  if (std::fabs(bu - au) <= kBand) {
    if (pv < vlo || pv > vhi) return false;
    if (std::fabs(pu - au) <= kBand) return true;
    if (pu <= au && pv < vhi) ++*crossings;
    return false;
  }
  if (bv - av == 0) return false;
  const double ulo = std::min(au, bu), uhi = std::max(au, bu);
  double c = au + (pv - av) * (bu - au) / (bv - av);
  if (pv >= vlo && pv < vhi) {
    // The line meets the edge: its point there lies on the edge, though at
    // an end's height it may round past that end, and uncounted the
    // crossing would turn the line beside the face inside.
    c = std::clamp(c, ulo, uhi);
    if (c < pu) return false;
    if (std::fabs(c - pu) <= kBand) return true;
    ++*crossings;
    return false;
  }
  if (c < pu || c < ulo || c > uhi) return false;
  return std::fabs(c - pu) <= kBand;
}
}  // namespace

int RenderEngine::SetUpGridWalk(const CRtVector& o, const CRtVector& d, int cx, int cy, int cz,
                                GridWalk* walk) const {
  const int cell[3] = {cx, cy, cz};
  for (int a = 0; a < 3; ++a) {
    const double s = Axis(cell_size, a), da = Axis(d, a), lo = Axis(grid_min, a);
    walk->cell[a] = cell[a];
    if (da == 0) {
      walk->step[a] = 0;
      walk->delta[a] = s;
      walk->next[a] = kFar;
      continue;
    }
    walk->step[a] = da < 0 ? -1 : 1;
    const double plane = lo + s * (da < 0 ? cell[a] : cell[a] + 1);
    const double h[2] = {s, plane - Axis(o, a)};
    RayLengths(h, d, a, &walk->delta[a], &walk->next[a]);
    if (walk->next[a] > -kBand && walk->next[a] < kBand) walk->next[a] = 0;
  }
  return 1;
}

int RenderEngine::StartInsideGrid(const CRtVector& o, const CRtVector& d, GridWalk* walk) const {
  return SetUpGridWalk(o, d, CellOn(o.x, grid_min.x, cell_size.x, list_x),
                       CellOn(o.y, grid_min.y, cell_size.y, list_y),
                       CellOn(o.z, grid_min.z, cell_size.z, list_z), walk);
}

int RenderEngine::EnterGrid(const CRtVector& o, const CRtVector& d, GridWalk* walk,
                            int* inside) const {
  if (o.x >= grid_min.x && o.x <= grid_max.x && o.y >= grid_min.y && o.y <= grid_max.y &&
      o.z >= grid_min.z && o.z <= grid_max.z) {
    *inside = 1;
    return StartInsideGrid(o, d, walk);
  }
  const std::vector<CRtVector>* bounds[3] = {&x_bounds, &y_bounds, &z_bounds};
  double best = kFar;
  CRtVector best_point;
  bool found = false;
  // y, then z, then x; the near face first, the far one only when the near
  // one is not accepted.
  for (int a : {1, 2, 0}) {
    const double da = Axis(d, a);
    if (da == 0 || bounds[a]->empty()) continue;
    const double near_plane = da > 0 ? Axis(grid_min, a) : Axis(grid_max, a);
    const double far_plane = da > 0 ? Axis(grid_max, a) : Axis(grid_min, a);
    for (double plane : {near_plane, far_plane}) {
      const CRtVector p = o + d.Scaled((plane - Axis(o, a)) / da);
      bool within = true;
      for (int b : {(a + 1) % 3, (a + 2) % 3}) {
        const double q = Axis(p, b);
        if (!(q >= bounds[b]->front().x && q <= bounds[b]->back().z)) within = false;
      }
      // Only a point on the grid's face can be the entry: the square root
      // of every camera ray's other candidates is not taken.
      if (!within) continue;
      const double length = (p - o).Length();
      if (length < best) {
        best = length;
        best_point = p;
        found = true;
        break;
      }
    }
  }
  if (!found) return 0;
  *inside = 0;
  SetUpGridWalk(o, d, CellOn(best_point.x, grid_min.x, cell_size.x, list_x),
                CellOn(best_point.y, grid_min.y, cell_size.y, list_y),
                CellOn(best_point.z, grid_min.z, cell_size.z, list_z), walk);
  return 1;
}

int RenderEngine::EnterGridParallel(CRtVector* origin, const CRtVector& d) const {
  const std::vector<CRtVector>* bounds[3] = {&x_bounds, &y_bounds, &z_bounds};
  const CRtVector o = *origin;
  for (int a : {1, 2, 0}) {
    const double da = Axis(d, a);
    if (da == 0 || bounds[a]->empty()) continue;
    const double plane = da > 0 ? Axis(grid_min, a) : Axis(grid_max, a);
    const CRtVector p = o + d.Scaled((plane - Axis(o, a)) / da);
    bool within = true;
    for (int b : {(a + 1) % 3, (a + 2) % 3}) {
      const double q = Axis(p, b);
      if (!(q >= bounds[b]->front().x && q <= bounds[b]->back().z)) within = false;
    }
    if (within) {
      *origin = p;
      return 1;
    }
  }
  return 0;
}

bool RenderEngine::IsInCell(int cx, int cy, int cz, const CRtVector& p) const {
  return p.x >= x_bounds[cx].x && p.x <= x_bounds[cx + 1].z && p.y >= y_bounds[cy].x &&
         p.y <= y_bounds[cy + 1].z && p.z >= z_bounds[cz].x && p.z <= z_bounds[cz + 1].z;
}

CRtVector RenderEngine::FaceLocalPoint(int face, const CRtVector& p) const {
  return ProjectToFrame2D(p - FaceOrigin(face), projected[face], projected[face + 1]);
}

bool RenderEngine::IsInsideFace(int face, const CRtVector& p, CRtVector* local) const {
  const FaceHead head = HeadOf(face);
  const int count = static_cast<int>(projected.size());
  const bool holes = head.holes;
  const int origin_record = holes ? face + 2 : face + 1;
  *local = FaceLocalPoint(face, p);
  const double pu = local->x, pv = local->z;

  const int end = std::min(face + head.records, count);
  int crossings = 0;
  // One closed contour through the vertices first..last (first at `start`).
  auto contour = [&](double su, double sv, int first, int last) {
    double au = su, av = sv;
    for (int i = first; i <= last; ++i) {
      const double bu = projected[i].x, bv = projected[i].z;
      if (CountEdge(au, av, bu, bv, pu, pv, &crossings)) return true;
      au = bu, av = bv;
    }
    return CountEdge(au, av, su, sv, pu, pv, &crossings);
  };
  const CRtVector& hole_entry = projected[static_cast<std::size_t>(face) + 2];
  const int outer_last = holes ? static_cast<int>(hole_entry.x) : end - 1;
  if (contour(0, 0, origin_record + 1, outer_last)) return true;
  if (holes) {
    const auto first = static_cast<std::size_t>(hole_entry.y);
    const auto holes_end = first + static_cast<std::size_t>(hole_entry.z);
    for (std::size_t i = first; i < holes_end && i < hole_contours.size(); ++i) {
      const auto [h, last] = hole_contours[i];
      if (contour(projected[h + 1].x, projected[h + 1].z, h + 2, last)) return true;
    }
  }
  return crossings % 2 == 1;
}

int RenderEngine::FindNearestFace(CRtVector* hit, CRtVector* local, const CRtVector& o,
                                  const CRtVector& d, double d2, double o2, GridWalk* walk,
                                  double* distance, int excluded) {
  if (packed_.ready)
    return FindNearestPackedFace(hit, local, o, d, d2, o2, walk, distance, excluded);
  const int counts[3] = {list_x, list_y, list_z};
  // The walk is stepped in a local copy, which the compiler keeps in
  // registers, and handed back on every return.
  GridWalk w = *walk;
  struct HandBack {
    GridWalk* to;
    const GridWalk& from;
    ~HandBack() { *to = from; }
  } hand_back{walk, w};
  while (w.cell[0] >= 0) {
    if (!SkipEmptyCells(&w)) return -1;  // a ray that cannot leave its cell
    const int cx = w.cell[0], cy = w.cell[1], cz = w.cell[2];
    if (cx < 0 || cx >= counts[0] || cy < 0 || cy >= counts[1] || cz < 0 || cz >= counts[2])
      return -1;
    // The lists are only read while tracing: the threads of a rendering
    // share them, and a hit depends on nothing but its own ray.
    const std::vector<int>& list = cells[CellIndex(cx, cy, cz)];
    double best = kFar;
    int found = -1;
    CRtVector found_point, found_local;
    for (std::size_t e = 0; e < list.size(); ++e) {
      const int k = list[e];
      if (k == excluded) continue;
      const CRtPlane plane = FacePlane(k);
      const CRtVector n(plane.x, plane.y, plane.z);
      const double den = n.Dot(d);
      if (den == 0) continue;
      const double s = -(n.Dot(o) + plane.w) / den;
      // A plane met behind the origin (or at it, or not at all) gives a
      // point that is not ahead: each component of P − O then has the
      // opposite sign of D's or is 0.
      if (!(s > 0)) continue;
      const CRtVector p = o + d.Scaled(s);
      const CRtVector op = p - o;
      const double dist2 = op.Dot(op);
      if (!(dist2 < best) || !(dist2 > kOwnSurfaceDistance2)) continue;
      if (!IsAhead(p, d, o)) continue;
      if (!IsInCell(cx, cy, cz, p)) continue;
      if (!LineMeetsBoundingSphere(k, o, d, o2, d2)) continue;
      CRtVector uv;
      if (!IsInsideFace(k, p, &uv)) continue;
      found = k;
      found_point = p;
      found_local = uv;
      best = dist2;
    }
    if (found >= 0) {
      *hit = found_point;
      *local = found_local;
      *distance = std::sqrt(best);
      return found;
    }
    if (!StepGridWalk(&w)) return -1;  // a ray that cannot leave its cell
  }
  return -1;
}

bool RenderEngine::LineMeetsBoundingSphere(int face, const CRtVector& o, const CRtVector& d,
                                           double o2, double d2) const {
  return LineMeetsSphere(FaceSphere(face), o, d, o2, d2);
}

int RenderEngine::FindNearestPackedFace(CRtVector* hit, CRtVector* local, const CRtVector& o,
                                        const CRtVector& d, double d2, double o2,
                                        GridWalk* walk, double* distance, int excluded) const {
  const int counts[3] = {list_x, list_y, list_z};
  GridWalk w = *walk;
  struct HandBack {
    GridWalk* to;
    const GridWalk& from;
    ~HandBack() { *to = from; }
  } hand_back{walk, w};
  BoxRay ray;
  const bool groups = BoxTestsHold(o, d, &ray);
  const std::int32_t* const entry_records = packed_.records.data();
  while (w.cell[0] >= 0) {
    // The empty cells before the occupied ones, and after them, are passed
    // without a step apiece.
    if (!AdvanceToOccupiedBox(&w)) return -1;
    if (!SkipEmptyCells(&w)) return -1;  // a ray that cannot leave its cell
    const int cx = w.cell[0], cy = w.cell[1], cz = w.cell[2];
    if (cx < 0 || cx >= counts[0] || cy < 0 || cy >= counts[1] || cz < 0 || cz >= counts[2])
      return -1;
    const std::int64_t index = CellIndex(cx, cy, cz);
    const std::uint32_t first = packed_.start[static_cast<std::size_t>(index)];
    const std::uint32_t last = packed_.start[static_cast<std::size_t>(index) + 1];
    const CellBounds box = BoundsOf(cx, cy, cz);
    double best = kFar;
    int found = -1;
    CRtVector found_point, found_local;
    // The tests of the list walk, in an order that rejects most faces
    // soonest; each is a test of the ray and the face alone, so the order
    // changes no result.
    auto test = [&](std::uint32_t e) {
      const int k = entry_records[e];
      const CRtPlane plane = FacePlane(k);
      const CRtVector n(plane.x, plane.y, plane.z);
      const double den = n.Dot(d);
      if (den == 0) return true;
      const double s = -(n.Dot(o) + plane.w) / den;
      if (!(s > 0)) return true;
      const CRtVector p = o + d.Scaled(s);
      if (!box.Holds(p)) return true;
      const CRtVector op = p - o;
      const double dist2 = op.Dot(op);
      if (!(dist2 < best) || !(dist2 > kOwnSurfaceDistance2)) return true;
      if (!IsAhead(p, d, o)) return true;
      if (k == excluded) return true;
      const PackedFace& face = PackedFaceOf(k);
      // (A hit of a ray the box tests do not admit may round off the box.)
      if (groups && !face.RegionHolds(p)) return true;
      if (!LineMeetsSphere(FaceSphere(face.record), o, d, o2, d2)) return true;
      CRtVector uv;
      if (!IsInsidePackedFace(face, p, &uv)) return true;
      found = face.record;
      found_point = p;
      found_local = uv;
      best = dist2;
      return true;
    };
    if (groups)
      VisitGroupedRun(index, first, last, box, ray, test);
    else
      for (std::uint32_t e = first; e < last; ++e) test(e);
    if (found >= 0) {
      *hit = found_point;
      *local = found_local;
      *distance = std::sqrt(best);
      return found;
    }
    if (!StepGridWalk(&w)) return -1;  // a ray that cannot leave its cell
  }
  return -1;
}

bool RenderEngine::IsInsidePackedFace(const PackedFace& face, const CRtVector& p,
                                      CRtVector* local) const {
  if (face.HasHoles()) return IsInsideFace(face.record, p, local);
  const SceneEntry* const entries = FaceEntries(face.record);
  *local = ProjectToFrame2D(p - FaceShares::Origin(entries), entries[0].projected,
                            entries[1].projected);
  const double pu = local->x, pv = local->z;
  int crossings = 0;
  // The contour from the frame's origin, (0, 0), round to it again.
  const SceneEntry* e = entries + 2;
  double au = 0, av = 0;
  for (int i = 0; i < face.contour; ++i, ++e) {
    const CRtVector& v = e->projected;
    if (CountEdge(au, av, v.x, v.z, pu, pv, &crossings)) return true;
    au = v.x, av = v.z;
  }
  if (CountEdge(au, av, 0, 0, pu, pv, &crossings)) return true;
  return crossings % 2 == 1;
}

RenderEngine::Box RenderEngine::RegionBox(const PackedFace& face, double margin) const {
  constexpr double kHuge = std::numeric_limits<double>::infinity();
  const Box everywhere{{-kHuge, -kHuge, -kHuge}, {kHuge, kHuge, kHuge}};
  if (face.HasHoles()) return everywhere;
  const SceneEntry* const entries = FaceEntries(face.record);
  const CRtVector& u = entries[0].projected;
  const CRtVector& w = entries[1].projected;
  const CRtPlane plane = FacePlane(face.record);
  const CRtVector n(plane.x, plane.y, plane.z);
  // The frame's third axis, along which a point keeps its (u, v): a point
  // of the plane is found from its (u, v) along it.
  const CRtVector k = u.Cross(w);
  const double nk = n.Dot(k);
  if (!(std::fabs(nk) >= 0.5)) return everywhere;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  const SceneEntry* e = entries + 2;
  for (int i = 0; i < face.contour; ++i, ++e) {
    const CRtVector& v = e->projected;
    u0 = std::min(u0, v.x), u1 = std::max(u1, v.x);
    v0 = std::min(v0, v.z), v1 = std::max(v1, v.z);
  }
  // IsInsidePackedFace takes no point further than kBand outside the
  // contour's (u, v) bounds, save where a near-vertical edge's crossing at
  // a height past its end rounds onto the edge: at most about 1e-9 E²
  // further for a face of reach E.
  const double reach = std::max({-u0, u1, -v0, v1});
  const double slack = 2 * kBand + 2e-9 * reach * reach + 1e-12 * reach;
  if (!std::isfinite(slack)) return everywhere;
  u0 -= slack, u1 += slack, v0 -= slack, v1 += slack;
  // The point of the plane at (u, v) is A + u U' + v W': the region is a
  // parallelogram, its box that of its corners.
  const CRtVector origin = FaceOrigin(face.record);
  const CRtVector a = origin + k.Scaled(-(n.Dot(origin) + plane.w) / nk);
  const CRtVector along_u = u + k.Scaled(-n.Dot(u) / nk), along_w = w + k.Scaled(-n.Dot(w) / nk);
  const double corner[3] = {a.x, a.y, a.z};
  const double du[3] = {along_u.x, along_u.y, along_u.z}, dw[3] = {along_w.x, along_w.y, along_w.z};
  Box box;
  for (int i = 0; i < 3; ++i) {
    const double pu0 = u0 * du[i], pu1 = u1 * du[i], pv0 = v0 * dw[i], pv1 = v1 * dw[i];
    box.lo[i] = corner[i] + std::min(pu0, pu1) + std::min(pv0, pv1) - margin;
    box.hi[i] = corner[i] + std::max(pu0, pu1) + std::max(pv0, pv1) + margin;
    if (!(box.lo[i] <= box.hi[i])) return everywhere;
  }
  return box;
}

double RenderEngine::GridMagnitude() const {
  return std::max({std::fabs(grid_min.x), std::fabs(grid_min.y), std::fabs(grid_min.z),
                   std::fabs(grid_max.x), std::fabs(grid_max.y), std::fabs(grid_max.z)});
}

void RenderEngine::PackCells() {
  if (packed_.ready) return;
  // Without the memory for the copy the walks keep reading the lists.
  try {
    BuildPackedGrid();
  } catch (const std::bad_alloc&) {
    DropPackedCells();
  }
}

void RenderEngine::BuildPackedGrid() {
  // Only a grid indexed since it was filled is packed; the lists serve the
  // others.
  if (cells.empty() || cell_occupied.size() != cells.size()) return;
  if (materials_.empty()) LoadMaterials();
  // Read from the scene alone: the rendering's copy of the drawing may
  // have gone.
  const int used = static_cast<int>(scene_table.size());
  PackedGrid g(&packed_room_);
  std::size_t entries = 0;
  for (const std::vector<int>& list : cells) entries += list.size();
  if (entries >= std::numeric_limits<std::uint32_t>::max()) return;
  // Every cell's large groups, the last one short, in whole blocks: known
  // from the lists' lengths alone, so that the boxes are laid in the same
  // walk over the cells that numbers the faces, while each face's packed
  // values are at hand (a second walk would look every entry's face up
  // again, in entries scattered over the whole scene table).
  auto blocks_of = [&](std::size_t i) {
    const auto size = static_cast<std::uint32_t>(cells[i].size());
    const std::uint32_t large = (size + kLargeGroup - 1) / kLargeGroup;
    return (large + kBoxLanes - 1) / kBoxLanes;
  };
  std::size_t blocks = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) blocks += blocks_of(i);
  if (blocks >= std::numeric_limits<std::uint32_t>::max() / kBoxLanes) return;
  g.start.resize(cells.size() + 1);
  g.records.reserve(entries);
  // Reserved for the faces the build entered, so that the array is filled
  // without a copy and takes no more of the room than it fills: what one
  // array reserves there unused, a later one takes from fresh pages.
  const auto entered =
      static_cast<std::size_t>(std::count(entered_faces.begin(), entered_faces.end(), true));
  g.face.reserve(std::min(entries, entered));
  // Filled in place, reserved exactly (as above); the boxes before the
  // small index of their blocks, so that what the room cannot hold is that
  // index rather than the boxes.
  g.large_boxes.resize(blocks * kBoxBlock);
  g.small_boxes.resize(blocks * kBoxLanes * kBoxBlock);
  g.block_start.resize(cells.size() + 1);
  g.block_start[0] = 0;
  for (std::size_t i = 0; i < cells.size(); ++i)
    g.block_start[i + 1] = g.block_start[i] + static_cast<std::uint32_t>(blocks_of(i));
  g.box_margin = 1e-7 * (GridMagnitude() + 1);
  std::vector<Box> entry_boxes;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    g.start[i] = static_cast<std::uint32_t>(g.records.size());
    if (cells[i].empty()) continue;
    const auto index = static_cast<std::int64_t>(i);
    const CellBounds cell = BoundsOf(static_cast<int>(index % list_x),
                                     static_cast<int>(index / layer_stride),
                                     static_cast<int>(index % layer_stride / list_x));
    const double corner[3] = {cell.x0, cell.y0, cell.z0};
    // A crossing counts only within the cell's bounds: no group reaches
    // past them.
    const double m = g.box_margin;
    const Box within{{cell.x0 - m, cell.y0 - m, cell.z0 - m},
                     {cell.x1 + m, cell.y1 + m, cell.z1 + m}};
    entry_boxes.clear();
    for (const int k : cells[i]) {
      if (!HoldsFace(k)) return;
      // Numbered where the cells first list it.
      int number = NumberInEntry(g, k);
      if (number < 0) {
        if (!HasNumberEntry(k)) return;
        number = static_cast<int>(g.face.size());
        PackedFace face;
        const FaceHead head = HeadOf(k);
        face.record = k;
        face.casts_shadow = Material(head.material).CastsShadow != 0;
        if (!head.holes) {
          // The vertices IsInsideFace walks: those after the origin's
          // record up to the face's last record.
          const int end = std::min({k + head.records, used, static_cast<int>(projected.size())});
          face.contour = static_cast<std::uint16_t>(std::max(end - (k + 2), 0));
        }
        const Box region = RegionBox(face, g.box_margin);
        for (int a = 0; a < 3; ++a) {
          face.region_lo[a] = FloatBelow(region.lo[a]);
          face.region_hi[a] = FloatAbove(region.hi[a]);
        }
        g.face.push_back(face);
        projected[static_cast<std::size_t>(k) + kNumberEntry].y = number;
      }
      g.records.push_back(k);
      const PackedFace& face = g.face[static_cast<std::size_t>(number)];
      const Box region{{face.region_lo[0], face.region_lo[1], face.region_lo[2]},
                       {face.region_hi[0], face.region_hi[1], face.region_hi[2]}};
      entry_boxes.push_back(region.Within(within));
    }
    float* const large = g.large_boxes.data() + std::size_t{g.block_start[i]} * kBoxBlock;
    float* const small =
        g.small_boxes.data() + std::size_t{g.block_start[i]} * kBoxLanes * kBoxBlock;
    const auto n = static_cast<std::uint32_t>(entry_boxes.size());
    for (std::uint32_t j = 0; j * kLargeGroup < n; ++j) {
      const std::uint32_t large_end = std::min<std::uint32_t>((j + 1) * kLargeGroup, n);
      Box joined = entry_boxes[j * kLargeGroup];
      for (std::uint32_t at = j * kLargeGroup; at < large_end; at += kSmallGroup) {
        const std::uint32_t small_end = std::min<std::uint32_t>(at + kSmallGroup, large_end);
        Box group = entry_boxes[at];
        for (std::uint32_t e = at + 1; e < small_end; ++e) group = group.Joined(entry_boxes[e]);
        PutInLane(small + std::size_t{j} * kBoxBlock,
                  static_cast<int>((at / kSmallGroup) % kBoxLanes), group, corner);
        joined = joined.Joined(group);
      }
      PutInLane(large + std::size_t{j / kBoxLanes} * kBoxBlock, static_cast<int>(j % kBoxLanes),
                joined, corner);
    }
  }
  g.start[cells.size()] = static_cast<std::uint32_t>(g.records.size());
  g.ray_reach = 1e3 * (GridMagnitude() + 1);
  g.ready = true;
  packed_ = std::move(g);
}

bool RenderEngine::SkipEmptyCells(GridWalk* walk, const int stop[3]) const {
  if (cell_occupied.size() != cells.size()) return true;
  // The walk in scalars, so that the loop runs in registers.
  int c0 = walk->cell[0], c1 = walk->cell[1], c2 = walk->cell[2];
  if (!CellInGrid(c0, c1, c2)) return true;
  double n0 = walk->next[0], n1 = walk->next[1], n2 = walk->next[2];
  const double d0 = walk->delta[0], d1 = walk->delta[1], d2 = walk->delta[2];
  const int s0 = walk->step[0], s1 = walk->step[1], s2 = walk->step[2];
  const std::uint8_t* occupied = cell_occupied.data();
  // The cell's element follows the steps: one along x, a layer along y, a
  // row along z; only the axis stepped can leave the grid.
  std::int64_t index = CellIndex(c0, c1, c2);
  const std::int64_t step0 = s0, step1 = static_cast<std::int64_t>(s1) * layer_stride,
                     step2 = static_cast<std::int64_t>(s2) * list_x;
  const std::int64_t stop_index =
      stop != nullptr && CellInGrid(stop[0], stop[1], stop[2]) ? CellIndex(stop[0], stop[1], stop[2])
                                                               : -1;
  bool moving = true;
  while (occupied[index] == 0 && index != stop_index) {
    // As StepGridWalk: the nearest boundary; ties go to y over x and to z
    // over both.
    if (n0 < n1 && n0 < n2) {
      if (s0 == 0) { moving = false; break; }
      n0 += d0, c0 += s0, index += step0;
      if (c0 < 0 || c0 >= list_x) break;
    } else if (!(n0 < n1) && n1 < n2) {
      if (s1 == 0) { moving = false; break; }
      n1 += d1, c1 += s1, index += step1;
      if (c1 < 0 || c1 >= list_y) break;
    } else {
      if (s2 == 0) { moving = false; break; }
      n2 += d2, c2 += s2, index += step2;
      if (c2 < 0 || c2 >= list_z) break;
      // While x and y stand still, z stays the nearest boundary as long as
      // the nearer of theirs, as the choice above takes it, is not nearer:
      // a ray crossing thin layers takes those steps in this short loop.
      const double nearer = n0 < n1 ? n0 : n1;
      bool left = false;
      while (!(nearer < n2) && occupied[index] == 0 && index != stop_index) {
        n2 += d2, c2 += s2, index += step2;
        if (c2 < 0 || c2 >= list_z) {
          left = true;
          break;
        }
      }
      if (left) break;
    }
  }
  walk->cell[0] = c0, walk->cell[1] = c1, walk->cell[2] = c2;
  walk->next[0] = n0, walk->next[1] = n1, walk->next[2] = n2;
  return moving;
}

void RenderEngine::IndexOccupiedCells() {
  DropPackedCells();
  cell_occupied.resize(cells.size());
  int lo[3] = {list_x, list_y, list_z}, hi[3] = {-1, -1, -1};
  for (int y = 0; y < list_y; ++y)
    for (int z = 0; z < list_z; ++z)
      for (int x = 0; x < list_x; ++x) {
        const auto i = static_cast<std::size_t>(CellIndex(x, y, z));
        if (i >= cells.size()) continue;
        cell_occupied[i] = cells[i].empty() ? 0 : 1;
        if (cell_occupied[i] == 0) continue;
        const int c[3] = {x, y, z};
        for (int a = 0; a < 3; ++a) lo[a] = std::min(lo[a], c[a]), hi[a] = std::max(hi[a], c[a]);
      }
  for (int a = 0; a < 3; ++a) occupied_first[a] = lo[a], occupied_last[a] = hi[a];
}

bool RenderEngine::AdvanceIntoOccupiedBox(GridWalk* walk) const {
  if (cell_occupied.size() != cells.size() || cells.empty()) return true;
  const int* const lo = occupied_first;
  const int* const hi = occupied_last;
  if (lo[0] > hi[0]) return false;  // no cell holds a face
  // The steps each axis still needs to come into the box's range.
  int need[3];
  bool outside = false;
  for (int a = 0; a < 3; ++a) {
    const int c = walk->cell[a], s = walk->step[a];
    if (c >= lo[a] && c <= hi[a]) {
      need[a] = 0;
      continue;
    }
    outside = true;
    if (c < lo[a] && s > 0)
      need[a] = lo[a] - c;
    else if (c > hi[a] && s < 0)
      need[a] = c - hi[a];
    else
      return false;  // outside and not moving toward the box, or leaving it
    // Only walks whose sums along the moving axes are plain numbers that
    // grow are taken here: the others are left to the single steps.
    if (!(walk->delta[a] > 0) || !std::isfinite(walk->delta[a]) ||
        !std::isfinite(walk->next[a]))
      return true;
  }
  if (!outside) return true;
  for (int a = 0; a < 3; ++a)
    if (walk->step[a] != 0 && (!(walk->delta[a] > 0) || !std::isfinite(walk->delta[a]) ||
                               !std::isfinite(walk->next[a])))
      return true;
  // StepGridWalk steps the axis of the nearest boundary, and of boundaries
  // at the same length z before y before x: the steps of the three axes in
  // that order. The walk enters the box with the last of the steps that
  // bring an axis into range; every step before it is taken too.
  auto before = [](double length, int axis, double other_length, int other_axis) {
    return length < other_length || (length == other_length && axis > other_axis);
  };
  int last = -1;
  double entry = 0;
  double entry_next[3];
  for (int a = 0; a < 3; ++a) {
    if (need[a] == 0) continue;
    double length = walk->next[a];
    for (int k = 1; k < need[a]; ++k) length += walk->delta[a];
    entry_next[a] = length;
    if (last < 0 || before(entry, last, length, a)) {
      last = a;
      entry = length;
    }
  }
  GridWalk moved = *walk;
  for (int a = 0; a < 3; ++a) {
    if (a == last) {
      moved.cell[a] += need[a] * walk->step[a];
      moved.next[a] = entry_next[a] + walk->delta[a];
      continue;
    }
    if (walk->step[a] == 0) continue;  // in range, and it stays there
    double length = walk->next[a];
    int c = walk->cell[a];
    const int s = walk->step[a];
    while (before(length, a, entry, last)) {
      c += s;
      length += walk->delta[a];
      // Through the range and out of it again before the entry.
      if ((s > 0 && c > hi[a]) || (s < 0 && c < lo[a])) return false;
    }
    if (c < lo[a] || c > hi[a]) return false;
    moved.cell[a] = c;
    moved.next[a] = length;
  }
  *walk = moved;
  return true;
}

}  // namespace render::engine
