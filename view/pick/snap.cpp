// Point snapping: the entry, the dispatch by mode, the combined modes, the
// grid, the paper frame, the horizontal/vertical constraint and the Alt
// confirmation.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/feet_tangents.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "view/pick/pick_internal.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace view::pick {

using namespace geometry;

namespace {

// Every mode without its own case in MaskOfMode searches this set, so a type added here becomes a
// candidate for perpendicular, on-line, intersection, mid-point and custom snapping at once, and
// for segment ends unless it is removed there.
constexpr std::uint32_t kCurveTypes = kPickLine | kPickCircle | kPickArc | kPickEllipse |
                                      kPickEllipticArc | kPickPolyline | kPick3DPoly |
                                      kPick3DLine | kPick3DHole;
constexpr std::uint32_t kRoundTypes =
    kPickCircle | kPickArc | kPickEllipse | kPickEllipticArc | kPickPolyline;

// Chooses which entity types a mode may pick and which containers the search opens. The mask is
// applied during the search, so an unsuitable entity lying nearer the cursor cannot hide a
// suitable one: a line under the cursor does not stop the centre mode from reaching a circle close
// by.
void MaskOfMode(int mode, std::uint32_t* types, std::uint32_t* expand) {
  *expand = kExpandAll;
  switch (mode) {
    case kSnapCentre:
    case kSnapTangent:
      *types = kRoundTypes;
      return;
    case kSnapSegmentEnd:
      *types = kCurveTypes & ~kPickCircle;
      return;
    // Both face modes also narrow the expansion, so containers outside these three flags are not
    // opened for them.
    case kSnapFacePerpendicular:
    case kSnapFaceCentroid:
      *types = kPick3DPoly | kPick3DHole;
      *expand = kExpandPackage | kExpandSymbol | kExpandOverlay;
      return;
    default:
      *types = kCurveTypes;
      return;
  }
}

}  // namespace

// The record of a cache entry: its placed copy, or the document's record
// with the member offset. 0 when the entry cannot be used.
int PickView::ResolveCandidate(int entry, std::vector<PrimitiveRecord>* storage,
                               const PrimitiveRecord** rec, int* count, int* offset) {
  const PickEntry& e = cache_[entry];
  // A negative index marks a slot that the search left empty.
  if (e.index < 0) return 0;
  *offset = 0;
  // A placed copy is duplicated into the caller's storage and rec points into that storage, so the
  // caller must keep storage alive and unchanged as long as it uses rec. The offset stays 0 here
  // because the copy stands for itself.
  if (!e.buffer.empty()) {
    *storage = e.buffer;
    *rec = storage->data();
    *count = static_cast<int>(storage->size());
    return 1;
  }
  // The used count bounds the index and also the span handed out below, so a record whose step
  // would run past the end is cut: with 10 records used, index 8 and a step of 5, count becomes 2.
  const int n = doc_.used_count();
  if (e.index >= n) return 0;
  const PrimitiveRecord* r = std::as_const(doc_).records() + e.index;
  const int type = r->type();
  // These types hold several members, so the hit means something only together with the member it
  // fell on. An entry without one is refused rather than read as member 0.
  if (type == OBJ_POLYLINE || type == OBJ_3DPOLY || type == OBJ_3DHOLE || type == OBJ_PACKAGE) {
    if (e.sub < 0) return 0;
    *offset = e.sub;
  }
  *rec = r;
  *count = std::min(RecordStep(*r), n - e.index);
  return 1;
}

// Runs the current mode and then the paper frame, and keeps whichever visible point is nearer the
// cursor in view coordinates. Returns 0 with the cursor position in the outputs when neither gives
// a point, so callers can use the outputs either way. The kind of the winner is left in
// state_.snap_kind.
int PickView::SnapPoint(double x, double y, double* ox, double* oy, double* oz,
                        int skipPaperFrame, int allowAlt) {
  m_bSnapping = 1;
  *ox = x, *oy = y, *oz = 0;
  // The Alt state is set for this call only and cleared before returning, so an entity mode called
  // by another route does not stop to ask for confirmation.
  state_.alt = 0;
  if (allowAlt && interaction_ != nullptr && interaction_->AltKeyDown()) state_.alt = 1;
  double cx = x, cy = y;
  // The cursor is turned into the same frame as the projected points it is compared with;
  // otherwise the two distances below would be measured from the wrong place while the drafter is
  // rotated.
  if (t_.m_nProjection == 0 && t_.DrafterRotates()) t_.RotateToView(cx, cy, &cx, &cy);
  // A point that fails the visibility test drops out of the contest altogether, so a hidden entity
  // point gives way even to a more distant frame point.
  auto visible = [&](double px, double py, double pz, double* d2) {
    double u, v, w;
    if (!t_.IsPointVisible(px, py, pz, &u, &v, &w, 1)) return false;
    *d2 = (u - cx) * (u - cx) + (v - cy) * (v - cy);
    return true;
  };
  double a[3], b[3], da = 0, db = 0;
  int kind_a = 0, kind_b = 0;
  bool has_a = SnapByMode(x, y, &a[0], &a[1], &a[2]) != 0;
  if (has_a) {
    kind_a = state_.snap_kind;
    has_a = visible(a[0], a[1], a[2], &da);
  }
  bool has_b = false;
  if (!skipPaperFrame && !state_.alt) {
    // SnapToPaperFrame overwrites snap_kind when it finds something. The value is put back
    // afterwards so that a frame point which then loses or is not visible leaves no trace.
    const int saved_kind = state_.snap_kind;
    has_b = SnapToPaperFrame(x, y, &b[0], &b[1], &b[2]) != 0;
    if (has_b) {
      kind_b = state_.snap_kind;
      has_b = visible(b[0], b[1], b[2], &db);
    }
    state_.snap_kind = saved_kind;
  }
  const double* result = nullptr;
  if (has_a) {
    result = a;
    state_.snap_kind = kind_a;
    // The comparison is strict, so the entity point wins a tie: squared distances of 4 and 4 keep
    // a, while 4 against 3.9 takes the frame.
    if (has_b && db < da) result = b, state_.snap_kind = kind_b;
  } else if (has_b) {
    result = b;
    state_.snap_kind = kind_b;
  }
  if (result != nullptr) *ox = result[0], *oy = result[1], *oz = result[2];
  // Outside 3D mode the height of the picked geometry is dropped, whichever source won.
  if (!s_.mode3d) *oz = 0;
  state_.alt = 0;
  m_bSnapping = 0;
  return result != nullptr ? 1 : 0;
}

// Plain modes fall through to the end, where the mode itself is recorded as the kind even if
// nothing was found. The two combined modes return directly because they have already recorded the
// kind of the candidate that won, and the common assignment would overwrite it.
int PickView::SnapByMode(double x, double y, double* ox, double* oy, double* oz) {
  const int mode = state_.snap_mode;
  int found = 0;
  switch (mode) {
    case kSnapFree:
      // With the grid on, free movement becomes grid snapping and is reported as such. A grid
      // failure is returned as a failure, without falling back to the raw cursor.
      if (t_.grid.on) {
        found = SnapToGrid(x, y, ox, oy, oz);
        state_.snap_kind = kSnapGrid;
        return found;
      }
      state_.snap_kind = kSnapFree;
      // In a projected view the cursor has no depth of its own, so the free point is taken on the
      // work plane and the call succeeds only if that conversion does.
      if (t_.m_nProjection != 0) return t_.ViewToWorkPlane(x, y, ox, oy, oz);
      *ox = x, *oy = y, *oz = 0;
      return 1;
    case kSnapEnd: found = SnapEndPointAll(x, y, ox, oy, oz); break;
    case kSnapPerpendicular: found = SnapPerpendicular(x, y, ox, oy, oz); break;
    case kSnapOnLine: found = SnapOnLine(x, y, ox, oy, oz); break;
    case kSnapIntersection: found = SnapIntersection(x, y, ox, oy, oz); break;
    case kSnapMid: found = SnapMidPoint(x, y, ox, oy, oz); break;
    case kSnapCentre: found = SnapCentre(x, y, ox, oy, oz); break;
    case kSnapTangent: found = SnapTangent(x, y, ox, oy, oz); break;
    case kSnapSegmentEnd: found = SnapSegmentEnd(x, y, ox, oy, oz); break;
    case kSnapFacePerpendicular: found = SnapFacePerpendicular(x, y, ox, oy, oz); break;
    case kSnapFaceCentroid: found = SnapFaceCentroid(x, y, ox, oy, oz); break;
    case kSnapEndOrIntersection: return SnapEndOrIntersection(x, y, ox, oy, oz);
    case kSnapCustom: return SnapCustom(x, y, ox, oy, oz);
    case kSnapGrid:
      if (!t_.grid.on) return 0;
      found = SnapToGrid(x, y, ox, oy, oz);
      state_.snap_kind = kSnapGrid;
      return found;
    case kSnapOrtho:
      found = ConstrainCursorPoint(x, y, ox, oy, oz);
      state_.snap_kind = kSnapOrtho;
      return found;
    default:
      return 0;
  }
  state_.snap_kind = mode;
  return found;
}

// ---------------------------------------------------------------------------
// Entity modes.

namespace {

// A search of an entity mode; the record of entry 0, accepted when it lies
// strictly within the radius.
struct Picked {
  // Backs rec when the entry was a placed copy. The two must stay together: a copied Picked would
  // have rec pointing into the storage of the original.
  std::vector<PrimitiveRecord> storage;
  const PrimitiveRecord* rec = nullptr;
  int count = 0;
  int offset = 0;
};

}  // namespace

// Shared start of the entity modes. It declares types, expand and p in the calling function, reads
// its x and y, and returns 0 from it, so it can be used only once per function. The distance test
// is negated so that a NaN distance is refused too. Confirmation must come before
// ResolveCandidate, because each refusal moves another candidate into slot 0.
#define PICKED_SEARCH(MODE)                                                     \
  std::uint32_t types, expand;                                                  \
  MaskOfMode(MODE, &types, &expand);                                            \
  cache_.Reset();                                                               \
  FindNearestEntity(types, x, y, 3, 3, 0, 0, expand);                           \
  if (cache_[0].index < 0 || !(cache_[0].distance < t_.m_PickTolerance)) return 0; \
  if ((MODE) >= kSnapSegmentEnd && state_.alt && !ConfirmPickedEntities(1)) return 0; \
  Picked p;                                                                     \
  if (!ResolveCandidate(0, &p.storage, &p.rec, &p.count, &p.offset)) return 0;

int PickView::SnapPerpendicular(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapPerpendicular)
  return PerpendicularFootOfRecord(p.rec, p.count, p.offset, x, y, ox, oy, oz);
}

int PickView::SnapOnLine(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapOnLine)
  return NearestPointOnEntity(p.rec, p.count, p.offset, x, y, ox, oy, oz, 1);
}

int PickView::SnapMidPoint(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapMid)
  return MidPointOfRecord(p.rec, p.count, p.offset, x, y, ox, oy, oz);
}

int PickView::SnapCentre(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapCentre)
  return CentreOfRecord(p.rec, p.count, p.offset, x, y, ox, oy, oz);
}

int PickView::SnapTangent(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapTangent)
  return TangentPointOfRecord(p.rec, p.count, p.offset, x, y, ox, oy, oz);
}

int PickView::SnapSegmentEnd(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapSegmentEnd)
  return SegmentEndOfRecord(p.rec, p.count, p.offset, x, y, ox, oy, oz);
}

// The cursor only chooses the face; the foot itself is worked out without x and y.
int PickView::SnapFacePerpendicular(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapFacePerpendicular)
  return FacePerpendicularFoot(p.rec, p.count, p.offset, ox, oy, oz);
}

// The result depends on the record alone, so any cursor position that picks the same face gives
// the same point.
int PickView::SnapFaceCentroid(double x, double y, double* ox, double* oy, double* oz) {
  PICKED_SEARCH(kSnapFaceCentroid)
  return GetFaceCentroid(p.rec, p.count, ox, oy, oz);
}

#undef PICKED_SEARCH

// Only fills the cache; the intersection routines take their candidates from it. The search must
// therefore run just before them, with no other search between. No radius test or Alt confirmation
// is made at this level.
int PickView::SnapIntersection(double x, double y, double* ox, double* oy, double* oz) {
  std::uint32_t types, expand;
  MaskOfMode(kSnapIntersection, &types, &expand);
  cache_.Reset();
  FindNearestEntity(types, x, y, 3, 3, 0, 0, expand);
  return t_.m_nProjection == 0 ? IntersectPicked2D(x, y, ox, oy, oz)
                               : IntersectPicked3D(x, y, ox, oy, oz);
}

// Looks at end points directly instead of going through the pick cache, so the cache keeps
// whatever an earlier search left in it. The running best is shared by all records and starts at
// the squared tolerance, for example 25 for a tolerance of 5. Success is judged by whether it has
// dropped below that start.
int PickView::SnapEndPointAll(double x, double y, double* ox, double* oy, double* oz) {
  const double start = t_.m_PickTolerance * t_.m_PickTolerance;
  double best = start;
  int best_index = -1;
  const int n = doc_.used_count();
  const PrimitiveRecord* recs = std::as_const(doc_).records();
  if (recs == nullptr) return 0;
  auto consider = [&](int i) {
    const PrimitiveRecord& r = recs[i];
    // An overlay is examined whatever its layer; a deleted one is not.
    const bool shown = r.type() == OBJ_OVERLAY || !doc_.IsLayerHidden(r.layer());
    if (shown && r.creundo() >= 0 && r.delundo() <= 0)
      CollectEndPoints(recs, n, i, x, y, ox, oy, oz, &best, &best_index);
  };
  // Only points strictly within the radius count: the grid names every
  // primitive that can have one, and record order keeps the ties.
  std::vector<int> candidates;
  // When the lookup cannot supply a candidate list, the code below walks every record instead.
  if (EndPointCandidates(x, y, &candidates)) {
    for (int i : candidates) consider(i);
    return best < start ? 1 : 0;
  }
  // A record can occupy several slots, so the walk advances by its step; going one slot at a time
  // would read the inside of a record as a new one. EMARK ends the walk early.
  for (int i = 0; i < n;) {
    const PrimitiveRecord& r = recs[i];
    if (r.type() == EMARK) break;
    consider(i);
    i += RecordStep(r);
  }
  return best < start ? 1 : 0;
}

// Tries both searches and compares their projected distances. An intersection wins a tie, since
// the end point is taken only when di is greater than de: with both at 4 the intersection is
// returned. A point that cannot be projected is treated as not found.
int PickView::SnapEndOrIntersection(double x, double y, double* ox, double* oy, double* oz) {
  double e[3], p[3], de = 0, di = 0;
  bool has_e = SnapEndPointAll(x, y, &e[0], &e[1], &e[2]) != 0;
  bool has_i = SnapIntersection(x, y, &p[0], &p[1], &p[2]) != 0;
  if (has_e) has_e = ProjectedDistance2(e[0], e[1], e[2], x, y, &de);
  if (has_i) has_i = ProjectedDistance2(p[0], p[1], p[2], x, y, &di);
  if (has_e && (!has_i || di > de)) {
    *ox = e[0], *oy = e[1], *oz = e[2];
    state_.snap_kind = kSnapEnd;
    return 1;
  }
  if (has_i) {
    *ox = p[0], *oy = p[1], *oz = p[2];
    state_.snap_kind = kSnapIntersection;
    return 1;
  }
  return 0;
}

// Tries every kind enabled in nMultiSnapMode and keeps the nearest. The bits are 0x1 end, 0x2
// perpendicular, 0x4 on line, 0x8 intersection, 0x10 mid, 0x20 centre, 0x40 tangent and 0x80 grid;
// a value of 0x89 thus means end, intersection and grid.
int PickView::SnapCustom(double x, double y, double* ox, double* oy, double* oz) {
  const int bits = s_.nMultiSnapMode;
  // Starts without a limit, unlike the end point search, because a derived point may lie far from
  // the cursor although its curve is near: the centre of a large circle is still a valid offer.
  double best = DBL_MAX;
  bool found = false;
  const double tol2 = t_.m_PickTolerance * t_.m_PickTolerance;
  auto offer = [&](int ok, const double* q, int kind) {
    if (!ok) return;
    double d2;
    // Being strict, the test lets the earlier offer keep a tie, so the order of the calls below is
    // also the order of preference.
    if (!ProjectedDistance2(q[0], q[1], q[2], x, y, &d2, false) || !(d2 < best)) return;
    best = d2;
    found = true;
    *ox = q[0], *oy = q[1], *oz = q[2];
    state_.snap_kind = kind;
  };
  double q[3];
  if (bits & 0x1) offer(SnapEndPointAll(x, y, &q[0], &q[1], &q[2]), q, kSnapEnd);
  // All kinds from 0x2 to 0x40 share one search, made with the general curve mask. Centre and
  // tangent therefore work on the nearest curve of any type here, not on the nearest round one as
  // in their own modes.
  if (bits & 0x7E) {
    std::uint32_t types, expand;
    MaskOfMode(kSnapPerpendicular, &types, &expand);
    cache_.Reset();
    FindNearestEntity(types, x, y, 3, 3, 0, 0, expand);
    Picked p;
    // Guards the kinds that need a single picked record. The intersection is left outside it
    // because it reads the cache itself.
    const bool near = cache_[0].index >= 0 && cache_[0].distance < t_.m_PickTolerance &&
                      ResolveCandidate(0, &p.storage, &p.rec, &p.count, &p.offset);
    if (near && (bits & 0x2))
      offer(PerpendicularFootOfRecord(p.rec, p.count, p.offset, x, y, &q[0], &q[1], &q[2]), q,
            kSnapPerpendicular);
    if (bits & 0x8) {
      const int ok = t_.m_nProjection == 0 ? IntersectPicked2D(x, y, &q[0], &q[1], &q[2])
                                           : IntersectPicked3D(x, y, &q[0], &q[1], &q[2]);
      offer(ok, q, kSnapIntersection);
    }
    if (near && (bits & 0x10))
      offer(MidPointOfRecord(p.rec, p.count, p.offset, x, y, &q[0], &q[1], &q[2]), q, kSnapMid);
    if (near && (bits & 0x20))
      offer(CentreOfRecord(p.rec, p.count, p.offset, x, y, &q[0], &q[1], &q[2]), q, kSnapCentre);
    if (near && (bits & 0x40))
      offer(TangentPointOfRecord(p.rec, p.count, p.offset, x, y, &q[0], &q[1], &q[2]), q, kSnapTangent);
    // The nearest point on a curve would nearly always beat its mid-point or centre, so it is
    // offered after them and only when nothing lies within the tolerance. With a tolerance of 5, a
    // best of 16 shuts it out and a best of 30 lets it compete.
    if (near && (bits & 0x4) && (!found || best > tol2))
      offer(NearestPointOnEntity(p.rec, p.count, p.offset, x, y, &q[0], &q[1], &q[2], 1), q,
            kSnapOnLine);
  }
  // The grid has the same fallback role and comes last, so its dots do not draw the cursor away
  // from geometry within reach.
  if ((bits & 0x80) && t_.grid.on && (!found || best > tol2))
    offer(SnapToGrid(x, y, &q[0], &q[1], &q[2]), q, kSnapGrid);
  if (found && t_.m_nProjection == 0) *oz = 0;
  return found ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Grid.

int PickView::SnapToGrid(double x, double y, double* ox, double* oy, double* oz) {
  // The grid is drawn at spacing times the unit factor: snap to the dots
  // the user sees.
  const double unit = doc_.page_settings().length_unit_factor;
  // Rejects spacings that would make the divisions below meaningless: zero, infinity and NaN.
  auto usable = [](double p) { return std::isfinite(p) && p != 0; };
  if (t_.m_nProjection == 0) {
    const double px = t_.grid.spacing_x * unit, py = t_.grid.spacing_y * unit;
    if (!usable(px) || !usable(py)) return 0;
    double cx = x, cy = y, gx = t_.grid.origin_x, gy = t_.grid.origin_y;
    // The grid turns with the drafter, so cursor and origin are both rotated, rounding is done
    // along the grid's own axes, and the result is rotated back.
    if (t_.m_bDrafter) {
      t_.RotateToView(cx, cy, &cx, &cy);
      t_.RotateToView(gx, gy, &gx, &gy);
    }
    // Rounds to the nearest dot counted from the origin. With spacing 10, origin 3 and cursor 17,
    // the floor of 1.9 is 1 and the result is 13; an exact half, as at 18, goes up to 23.
    double rx = std::floor((cx - gx) / px + 0.5) * px + gx;
    double ry = std::floor((cy - gy) / py + 0.5) * py + gy;
    if (t_.m_bDrafter) t_.RotateToWorld(rx, ry, &rx, &ry);
    if (!std::isfinite(rx) || !std::isfinite(ry)) return 0;
    *ox = rx, *oy = ry, *oz = 0;
    return 1;
  }
  double wx, wy, wz;
  if (!t_.ViewToWorkPlane(x, y, &wx, &wy, &wz)) return 0;
  double u, v, w;
  // Rounding is done in work plane coordinates. The w found here is not used: the point goes back
  // with 0, so it lies on the plane.
  t_.WorldToWorkPlane(wx, wy, wz, &u, &v, &w, 1);
  const double X = t_.grid.spacing_x * unit, Y = t_.grid.spacing_y * unit,
               Z = t_.grid.spacing_z * unit;
  const int proj = t_.m_nProjection, kind = t_.grid.kind;
  int c = 0;
  // Sorts the projections into three classes that decide which two of the three spacings apply: 1
  // gives class 1, 2 and 4 give class 2, 3 and 5 give class 3. Grid kind 0 or a projection above 5
  // gives class 0, which keeps X and Y.
  if (kind != 0 && proj <= 5) c = proj <= 1 ? 1 : (proj == 2 || proj == 4) ? 2 : 3;
  double pu = X, pv = Y;
  // A class not named in a branch keeps X and Y. For example, kind 2 with projection 3 is class 3
  // and uses Z and Y, while kind 1 with projection 2 is class 2 and uses Y and Z.
  if (kind == 2 || kind == 4) {
    if (c == 1) pu = Z, pv = X;
    else if (c == 3) pu = Z, pv = Y;
  } else if (kind == 3 || kind == 5) {
    if (c == 1) pu = X, pv = Z;
    else if (c == 2) pu = Z, pv = Y;
  } else {
    if (c == 2) pu = Y, pv = Z;
    else if (c == 3) pu = X, pv = Z;
  }
  // Only the two chosen spacings are checked, so an unusable third one does not disable the grid.
  if (!usable(pu) || !usable(pv)) return 0;
  u = std::floor(u / pu + 0.5) * pu;
  v = std::floor(v / pv + 0.5) * pv;
  t_.WorkPlaneToWorld(u, v, 0, ox, oy, oz, 1);
  // The outputs have already been written at this point, so they must be ignored when 0 is
  // returned.
  return std::isfinite(*ox) && std::isfinite(*oy) && std::isfinite(*oz) ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Paper frame.

int PickView::SnapToPaperFrame(double x, double y, double* ox, double* oy, double* oz) {
  if (!state_.paper_frame_shown) return 0;
  double best = t_.m_PickTolerance * t_.m_PickTolerance;
  bool found = false;
  const int mode = state_.snap_mode;
  // The custom mode calls this function again once for each enabled kind, with snap_mode switched
  // for the duration. The tried modes are all plain ones, so the recursion goes one level deep.
  if (mode == kSnapCustom) {
    static const int kTried[4][2] = {{0x1, kSnapEnd}, {0x8, kSnapIntersection},
                                     {0x2, kSnapPerpendicular}, {0x10, kSnapMid}};
    for (const auto& k : kTried) {
      if (!(s_.nMultiSnapMode & k[0])) continue;
      state_.snap_mode = k[1];
      double q[3], d2;
      const int ok = SnapToPaperFrame(x, y, &q[0], &q[1], &q[2]);
      // Restored before anything else happens, so that the next round and the caller see the
      // user's mode again.
      state_.snap_mode = mode;
      if (ok && ProjectedDistance2(q[0], q[1], q[2], x, y, &d2) && d2 < best) {
        best = d2;
        found = true;
        *ox = q[0], *oy = q[1], *oz = 0;
        state_.snap_kind = k[1];
      }
    }
    return found ? 1 : 0;
  }
  const bool plan = t_.m_nProjection == 0;
  // The frame lies at height 0, so z is written as 0 whatever is passed in. Since best starts at
  // the squared tolerance, an offer at exactly that distance is refused.
  auto offer = [&](double wx, double wy, double wz, double d2) {
    if (!(d2 < best)) return;
    best = d2;
    found = true;
    *ox = wx, *oy = wy, *oz = 0;
    (void)wz;
  };
  for (int e = 0; e < 4; ++e) {
    const PrimitiveRecord& r = doc_.page_settings().paper_frame[e];
    if (r.type() != OBJ_LINE) continue;
    namespace f = fields::line;
    const double w1[3] = {Get(&r, f::x1), Get(&r, f::y1), 0};
    const double w2[3] = {Get(&r, f::x2), Get(&r, f::y2), 0};
    // The ends are kept twice: w1 and w2 in document coordinates for the result, u and v in view
    // coordinates for measuring against the cursor. In plan view the two are the same.
    double u1 = w1[0], v1 = w1[1], u2 = w2[0], v2 = w2[1];
    if (!plan) {
      double a1 = w1[0], b1 = w1[1], a2 = w2[0], b2 = w2[1], d1, d2;
      if (t_.DrafterRotates()) {
        t_.RotateToView(a1, b1, &a1, &b1);
        t_.RotateToView(a2, b2, &a2, &b2);
      }
      t_.ProjectToView(a1, b1, 0, &u1, &v1, &d1);
      t_.ProjectToView(a2, b2, 0, &u2, &v2, &d2);
      if (t_.m_nProjection == kPerspective &&
          t_.ClipPerspectiveSegment(&u1, &v1, &d1, &u2, &v2, &d2) == 0)
        break;
    }
    const double dx = u2 - u1, dy = v2 - v1;
    const double len2 = dx * dx + dy * dy;
    // An edge seen end on, or one whose projection overflowed, would spoil the division that
    // follows.
    if (!(len2 > 0) || !std::isfinite(len2)) continue;
    // Position of the cursor's foot along the edge, 0 at the first end and 1 at the second. For an
    // edge from (0,0) to (10,0) and a cursor at (4,3), t is 40 / 100 = 0.4, the foot is (4,0) and
    // foot_d2 is 9.
    const double t = (dy * (y - v1) + dx * (x - u1)) / len2;
    const bool on = t >= 0 && t <= 1;
    const double fx = u1 + t * dx, fy = v1 + t * dy;
    const double foot_d2 = (fx - x) * (fx - x) + (fy - y) * (fy - y);
    double d2;
    switch (mode) {
      case kSnapEnd:
      case kSnapIntersection:
      case kSnapEndOrIntersection:
        // Corners are judged by their own distance and do not need the foot to fall on the edge,
        // so they can be caught from just outside the frame.
        if (ProjectedDistance2(w1[0], w1[1], 0, x, y, &d2)) offer(w1[0], w1[1], 0, d2);
        if (ProjectedDistance2(w2[0], w2[1], 0, x, y, &d2)) offer(w2[0], w2[1], 0, d2);
        break;
      // The cursor only selects the edge, through foot_d2. The point offered is the foot dropped
      // from the last point, or from the last reference point in a projected view, and may lie
      // well away from the cursor.
      case kSnapPerpendicular: {
        if (!on) break;
        double px, py, pz;
        if (plan) {
          if (CalcPerpendicularFoot(state_.last_point[0], state_.last_point[1], w1[0], w1[1],
                                    w2[0], w2[1], &px, &py))
            offer(px, py, 0, foot_d2);
        } else {
          const double* R = state_.last_reference_point;
          if (CalcPerpendicularFoot3D(R[0], R[1], R[2], w1[0], w1[1], 0, w2[0], w2[1], 0, &px,
                                      &py, &pz))
            offer(px, py, pz, foot_d2);
        }
        break;
      }
      case kSnapOnLine: {
        if (!on) break;
        if (plan) {
          offer(fx, fy, 0, foot_d2);
        } else {
          double s = t;
          if (dx != 0 || dy != 0) {
            // DBL_MAX stands for an axis along which the edge has no extent, so the other axis
            // supplies the parameter. For a vertical edge sx is DBL_MAX and sy is used.
            const double sx = dx != 0 ? (fx - u1) / dx : DBL_MAX;
            const double sy = dy != 0 ? (fy - v1) / dy : DBL_MAX;
            s = std::fabs(sx) < std::fabs(sy) ? sx : sy;
          }
          offer(w1[0] + s * (w2[0] - w1[0]), w1[1] + s * (w2[1] - w1[1]), 0, foot_d2);
        }
        break;
      }
      case kSnapMid: {
        if (!on) break;
        const double mx = (w1[0] + w2[0]) / 2, my = (w1[1] + w2[1]) / 2;
        if (ProjectedDistance2(mx, my, 0, x, y, &d2)) offer(mx, my, 0, d2);
        break;
      }
      // The remaining modes, such as centre and tangent, have nothing to find on straight frame
      // edges.
      default:
        break;
    }
  }
  if (found) state_.snap_kind = mode;
  return found ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Constraint and confirmation.

int PickView::ConstrainCursorPoint(double x, double y, double* ox, double* oy, double* oz) {
  const double* L = state_.last_point;
  // In a projected view the two directions are those of the work plane, so both points are
  // converted to its coordinates first. The cursor's own pw is kept for the way back.
  if (t_.m_nProjection != 0) {
    double p[3];
    if (!t_.ViewToWorkPlane(x, y, &p[0], &p[1], &p[2])) return 0;
    double pu, pv, pw, lu, lv, lw;
    t_.WorldToWorkPlane(p[0], p[1], p[2], &pu, &pv, &pw, 1);
    t_.WorldToWorkPlane(L[0], L[1], L[2], &lu, &lv, &lw, 1);
    if (std::fabs(pu - lu) >= std::fabs(pv - lv)) pv = lv;
    else pu = lu;
    t_.WorkPlaneToWorld(pu, pv, pw, ox, oy, oz, 1);
    return 1;
  }
  double qx = x, qy = y, lx = L[0], ly = L[1];
  // While this holds, horizontal and vertical mean the drafter's axes, so both points are turned
  // before the comparison and the result is turned back.
  const bool turn = t_.m_bDrafter && t_.m_nDraftMode == 0;
  if (turn) {
    t_.RotateToView(qx, qy, &qx, &qy);
    t_.RotateToView(lx, ly, &lx, &ly);
  }
  if (std::fabs(qx - lx) >= std::fabs(qy - ly)) qy = ly;
  else qx = lx;
  if (turn) t_.RotateToWorld(qx, qy, &qx, &qy);
  *ox = qx, *oy = qy, *oz = 0;
  return 1;
}

// Asks the user about the first count cache entries in turn and returns 1 only if each place ends
// up with an accepted candidate. It changes the cache: refused entries are removed, so callers
// must read the slots again afterwards.
int PickView::ConfirmPickedEntities(int count) {
  for (int pos = 0; pos < count && pos < kPickSlots; ++pos) {
    bool confirmed = false;
    for (int round = 0; round < kPickSlots && !confirmed; ++round) {
      // The reference is to the slot, and rec may point into that entry's buffer. Both are stale
      // once the entries are shifted below, so each round fetches them anew.
      const PickEntry& e = cache_[pos];
      // Reaching an empty slot or a candidate beyond the tolerance means the choices have run out,
      // and the whole confirmation fails.
      if (e.index < 0 || e.distance > t_.m_PickTolerance) return 0;
      const PrimitiveRecord* rec =
          !e.buffer.empty() ? e.buffer.data()
                            : (e.index < doc_.used_count() ? std::as_const(doc_).records() + e.index : nullptr);
      if (rec == nullptr) return 0;
      double box[6];
      doc_.GetRecordExtents(rec, box[0], box[1], box[2], box[3], box[4], box[5]);
      // The default counts as acceptance, so without an interaction object the nearest candidate
      // is taken unasked.
      PickInteraction::Answer answer{1, 0};
      if (interaction_ != nullptr) {
        interaction_->ShowCandidate(e.index, rec, box);
        answer = interaction_->Ask(6, platform::MessageText(51200));
        // Undoes ShowCandidate for the same record and box. The last argument tells whether the
        // record is selected while highlighting is on.
        interaction_->HideCandidate(e.index, rec, box,
                                    s_.HighLight && (rec->flag() & kFlagSelected));
      }
      // Button 2 or key 27 refuses the candidate; any other answer accepts it. After refusing A
      // from A, B, C, the slots hold B, C and a blank, and the next round asks about B at the same
      // position.
      if (answer.button != 2 && answer.key != 27) {
        confirmed = true;
        break;
      }
      // The next candidate moves into this place.
      for (int i = pos; i + 1 < kPickSlots; ++i) cache_[i] = std::move(cache_[i + 1]);
      // The last slot is cleared because nothing moves into it; left as it was, its old index
      // could offer the same candidate a second time.
      cache_[kPickSlots - 1] = PickEntry{};
    }
    if (!confirmed) return 0;
  }
  return 1;
}

}  // namespace view::pick
