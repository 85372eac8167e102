// Shadow rays: how much of a light reaches a hit point through the faces
// between them. Transparent and alpha-mapped faces dim the light by their
// transparency where the ray crosses them; an opaque face ends the ray.
#include <cmath>

#include "render/engine/render_engine.h"

namespace render::engine {

thread_local RenderEngine::BandState* RenderEngine::band_ = nullptr;

[[gnu::always_inline]] inline double RenderEngine::ShadowCrossing(
    std::int32_t f, const CellBounds& box, int shaded_face, const CRtVector& q,
    const CRtVector& g, double q2, double g2, const ShadowEnds* extra, bool regions) {
  // The shaded face first: it lies in every shadow ray's first cell, and
  // its test takes no division.
  if (f == shaded_face) return -1;
  const CRtPlane plane = FacePlane(f);
  const CRtVector n(plane.x, plane.y, plane.z);
  const double den = n.Dot(g);
  if (den == 0) return -1;
  const CRtVector s = q - g.Scaled((n.Dot(q) + plane.w) / den);
  if (!box.Holds(s)) return -1;
  if (extra != nullptr) {
    if (extra->facing && n.Dot(*extra->facing_v) < 0) return -1;
    if (extra->ahead_of != nullptr && !IsAhead(s, g, *extra->ahead_of)) return -1;
    if (extra->not_ahead_of != nullptr && IsAhead(s, g, *extra->not_ahead_of)) return -1;
  }
  const CRtVector qs = s - q;
  if (qs.Dot(qs) <= kOwnSurfaceDistance2) return -1;
  const PackedFace& face = PackedFaceOf(f);
  if (!face.casts_shadow) return -1;
  if (regions && !face.RegionHolds(s)) return -1;
  if (!LineMeetsSphere(FaceSphere(face.record), q, g, q2, g2)) return -1;
  CRtVector local;
  if (!IsInsidePackedFace(face, s, &local)) return -1;
  const MaterialRecord& material = Material(HeadOf(face.record).material);
  return ClampUnit(TransparencyAt(material, face.record + 2, s, local));
}

double RenderEngine::ShadowReach(const CRtVector& q, const CRtVector& g, double g2,
                                 const ShadowEnds* extra) {
  // In the hit cell of a ray toward a lamp, the crossings taken are those
  // not ahead of Q itself: (S − Q)·G at most 1e-6, where S = Q + tG comes
  // out of the rounding off the line by far less than the second term.
  if (extra == nullptr || extra->not_ahead_of == nullptr || !(g2 > 0)) return HUGE_VAL;
  const CRtVector& o = *extra->not_ahead_of;
  if (!(o.x == q.x && o.y == q.y && o.z == q.z)) return HUGE_VAL;
  const double q1 = std::fabs(q.x) + std::fabs(q.y) + std::fabs(q.z);
  const double g1 = std::fabs(g.x) + std::fabs(g.y) + std::fabs(g.z);
  const double most = (1e-6 + 1e-12 * (q1 + g1) * g1) / g2;
  return std::isfinite(most) ? most : HUGE_VAL;
}

bool RenderEngine::ShadowPackedCell(int cx, int cy, int cz, int shaded_face, const CRtVector& q,
                                    const CRtVector& g, double q2, double g2,
                                    const ShadowEnds* extra, double* transmission) {
  const std::int64_t index = CellIndex(cx, cy, cz);
  if (!MayHoldFaces(index)) return true;
  const std::uint32_t first = packed_.start[static_cast<std::size_t>(index)];
  const std::uint32_t last = packed_.start[static_cast<std::size_t>(index) + 1];
  if (first == last) return true;
  const CellBounds box = BoundsOf(cx, cy, cz);
  // ShadowCell's tests, the cheapest first: each is a test of the ray and
  // the face alone, so the order changes no result.
  BoxRay ray;
  const bool groups = BoxTestsHold(q, g, &ray);
  // The run's arrays are read through locals: the calls the loop makes
  // could change the grid for all the compiler knows, and it would load
  // their addresses again for every entry.
  const std::int32_t* const entry_records = packed_.records.data();
  // Inlined where the groups' walk calls it: a call for every entry costs
  // about as much as the entry's first tests.
  auto cross = [&](std::uint32_t e) __attribute__((always_inline)) {
    const double t =
        ShadowCrossing(entry_records[e], box, shaded_face, q, g, q2, g2, extra, groups);
    if (t < 0) return true;
    if (t == 0) {
      if (band_ != nullptr) band_->found = {e, index, cx, cy, cz};
      return false;
    }
    *transmission *= t;
    return true;
  };
  if (groups)
    return VisitGroupedRun(index, first, last, box, ray, cross, ShadowReach(q, g, g2, extra));
  for (std::uint32_t e = first; e < last; ++e)
    if (!cross(e)) return false;
  return true;
}

const RenderEngine::ShadowBlocker* RenderEngine::LastBlocker(int light) const {
  if (band_ == nullptr || !packed_.ready) return nullptr;
  const std::vector<ShadowBlocker>& blockers = band_->blockers;
  if (light < 0 || static_cast<std::size_t>(light) >= blockers.size()) return nullptr;
  const ShadowBlocker& b = blockers[static_cast<std::size_t>(light)];
  return b.cell >= 0 ? &b : nullptr;
}

void RenderEngine::RememberBlocker(int light) {
  if (band_ == nullptr || !packed_.ready || light < 0 || band_->found.cell < 0) return;
  std::vector<ShadowBlocker>& blockers = band_->blockers;
  if (static_cast<std::size_t>(light) >= blockers.size())
    blockers.resize(static_cast<std::size_t>(light) + 1);
  blockers[static_cast<std::size_t>(light)] = band_->found;
  band_->found = {};
}

bool RenderEngine::BlockerStops(const ShadowBlocker& b, int shaded_face, const CRtVector& q,
                                const CRtVector& g, double q2, double g2,
                                const ShadowEnds* extra) {
  BoxRay ray;
  return ShadowCrossing(packed_.records[b.entry], BoundsOf(b.cx, b.cy, b.cz), shaded_face, q, g,
                        q2, g2, extra,
                        BoxTestsHold(q, g, &ray)) == 0;
}

bool RenderEngine::ShadowCell(int cx, int cy, int cz, int shaded_face, const CRtVector& q,
                              const CRtVector& g, double q2, double g2, const ShadowEnds* extra,
                              double* transmission) {
  if (packed_.ready)
    return ShadowPackedCell(cx, cy, cz, shaded_face, q, g, q2, g2, extra, transmission);
  const std::int64_t index = CellIndex(cx, cy, cz);
  if (!MayHoldFaces(index)) return true;
  const std::vector<int>& list = cells[index];
  for (const int f : list) {
    if (f == shaded_face) continue;
    const CRtPlane plane = FacePlane(f);
    const CRtVector n(plane.x, plane.y, plane.z);
    const double den = n.Dot(g);
    if (den == 0) continue;
    const CRtVector s = q - g.Scaled((n.Dot(q) + plane.w) / den);
    if (extra != nullptr) {
      if (extra->facing && n.Dot(*extra->facing_v) < 0) continue;
      if (extra->ahead_of != nullptr && !IsAhead(s, g, *extra->ahead_of)) continue;
      if (extra->not_ahead_of != nullptr && IsAhead(s, g, *extra->not_ahead_of)) continue;
    }
    if (!IsInCell(cx, cy, cz, s)) continue;
    // A crossing at Q itself is the shaded surface: where Q lies on an edge
    // that the shaded face shares with another, that face's plane passes
    // through Q too and would shadow its neighbour along the whole edge.
    const CRtVector qs = s - q;
    if (qs.Dot(qs) <= kOwnSurfaceDistance2) continue;
    // The material is looked up only for the faces the ray may cross.
    const MaterialRecord& material = Material(SceneMaterial(f));
    if (material.CastsShadow == 0) continue;
    if (!LineMeetsBoundingSphere(f, q, g, q2, g2)) continue;
    CRtVector local;
    if (!IsInsideFace(f, s, &local)) continue;
    // A record value above 1 lets everything through, never more.
    const double t = ClampUnit(TransparencyAt(material, f + 2, s, local));
    if (t == 0) return false;
    *transmission *= t;
  }
  return true;
}

double RenderEngine::ParallelLightTransmission(int cx, int cy, int cz, int light, int shaded_face,
                                               const CRtVector& v, const CRtVector& p, double p2,
                                               double color[3], double second_color[3]) {
  CountShadowRay();
  const CRtLight& l = lights[static_cast<std::size_t>(light)];
  const CRtVector g(l.direction[0], l.direction[1], l.direction[2]);
  const double g2 = l.direction_length2;
  double t = 1;
  ShadowEnds hit_cell;
  hit_cell.facing = draw_back == 0;
  hit_cell.facing_v = &v;
  hit_cell.ahead_of = &p;
  // Any opaque face the walk below would cross stops the light whatever
  // the others let through, so the last ray's blocker is tried first: in
  // the hit cell directly, in another cell when the same walk reaches it.
  if (const ShadowBlocker* b = LastBlocker(light)) {
    const bool in_hit_cell = b->cx == cx && b->cy == cy && b->cz == cz;
    if (BlockerStops(*b, shaded_face, p, g, p2, g2, in_hit_cell ? &hit_cell : nullptr)) {
      if (in_hit_cell) return l.shadow_share;
      GridWalk walk;
      SetUpGridWalk(p, g, cx, cy, cz, &walk);
      if (StepGridWalk(&walk) && AdvanceToOccupiedBox(&walk)) {
        while (SkipEmptyCells(&walk) && CellInGrid(walk.cell[0], walk.cell[1], walk.cell[2])) {
          if (walk.cell[0] == b->cx && walk.cell[1] == b->cy && walk.cell[2] == b->cz)
            return l.shadow_share;
          if (!StepGridWalk(&walk) || !AdvanceToOccupiedBox(&walk)) break;
        }
      }
    }
  }
  GridWalk walk;
  SetUpGridWalk(p, g, cx, cy, cz, &walk);
  if (StepGridWalk(&walk) && AdvanceToOccupiedBox(&walk)) {
    while (SkipEmptyCells(&walk) && CellInGrid(walk.cell[0], walk.cell[1], walk.cell[2])) {
      if (!ShadowCell(walk.cell[0], walk.cell[1], walk.cell[2], shaded_face, p, g, p2, g2,
                      nullptr, &t)) {
        RememberBlocker(light);
        return l.shadow_share;
      }
      if (!StepGridWalk(&walk) || !AdvanceToOccupiedBox(&walk)) break;
    }
  }
  if (!ShadowCell(cx, cy, cz, shaded_face, p, g, p2, g2, &hit_cell, &t)) {
    RememberBlocker(light);
    return l.shadow_share;
  }
  if (t != 1) {
    for (int i = 0; i < 3; ++i) {
      color[i] *= t;
      second_color[i] *= t;
    }
  }
  return 1;
}

double RenderEngine::PointLightTransmission(int cx, int cy, int cz, int light, int shaded_face,
                                            const CRtVector& l, const CRtVector& p, double p2) {
  CountShadowRay();
  const CRtLight& lamp = lights[static_cast<std::size_t>(light)];
  const CRtVector x(lamp.position[0], lamp.position[1], lamp.position[2]);
  const double l2 = l.Dot(l);
  double t = 1;
  const int lx = lamp.cell_x, ly = lamp.cell_y, lz = lamp.cell_z;
  if (!CellInGrid(lx, ly, lz) || !CellInGrid(cx, cy, cz)) return 1;
  ShadowEnds light_cell, hit_cell;
  light_cell.ahead_of = &x;
  hit_cell.not_ahead_of = &p;
  const bool one_cell = lx == cx && ly == cy && lz == cz;
  ShadowEnds both;
  both.ahead_of = &x;
  both.not_ahead_of = &p;
  const int hit_cell_index[3] = {cx, cy, cz};
  // As for a parallel light: the last blocker first, in an end cell with
  // that cell's tests, in another when the walk below reaches it.
  if (const ShadowBlocker* b = LastBlocker(light)) {
    const bool in_light_cell = b->cx == lx && b->cy == ly && b->cz == lz;
    const bool in_hit_cell = b->cx == cx && b->cy == cy && b->cz == cz;
    const ShadowEnds* ends = one_cell        ? &both
                             : in_light_cell ? &light_cell
                             : in_hit_cell   ? &hit_cell
                                             : nullptr;
    if ((!one_cell || in_hit_cell) && BlockerStops(*b, shaded_face, p, l, p2, l2, ends)) {
      if (ends != nullptr) return lamp.shadow_share;
      GridWalk walk;
      SetUpGridWalk(x, l, lx, ly, lz, &walk);
      if (StepGridWalk(&walk) && AdvanceToOccupiedBox(&walk)) {
        while (SkipEmptyCells(&walk, hit_cell_index) &&
               CellInGrid(walk.cell[0], walk.cell[1], walk.cell[2]) &&
               !(walk.cell[0] == cx && walk.cell[1] == cy && walk.cell[2] == cz)) {
          if (walk.cell[0] == b->cx && walk.cell[1] == b->cy && walk.cell[2] == b->cz)
            return lamp.shadow_share;
          if (!StepGridWalk(&walk) || !AdvanceToOccupiedBox(&walk)) break;
        }
      }
    }
  }
  if (one_cell) {
    if (ShadowCell(cx, cy, cz, shaded_face, p, l, p2, l2, &both, &t)) return t;
    RememberBlocker(light);
    return lamp.shadow_share;
  }
  GridWalk walk;
  SetUpGridWalk(x, l, lx, ly, lz, &walk);
  if (StepGridWalk(&walk) && AdvanceToOccupiedBox(&walk)) {
    while (SkipEmptyCells(&walk, hit_cell_index) &&
           CellInGrid(walk.cell[0], walk.cell[1], walk.cell[2]) &&
           !(walk.cell[0] == cx && walk.cell[1] == cy && walk.cell[2] == cz)) {
      if (!ShadowCell(walk.cell[0], walk.cell[1], walk.cell[2], shaded_face, p, l, p2, l2,
                      nullptr, &t)) {
        RememberBlocker(light);
        return lamp.shadow_share;
      }
      if (!StepGridWalk(&walk) || !AdvanceToOccupiedBox(&walk)) break;
    }
  }
  if (!ShadowCell(lx, ly, lz, shaded_face, p, l, p2, l2, &light_cell, &t) ||
      !ShadowCell(cx, cy, cz, shaded_face, p, l, p2, l2, &hit_cell, &t)) {
    RememberBlocker(light);
    return lamp.shadow_share;
  }
  return t;
}

}  // namespace render::engine
