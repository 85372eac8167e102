// Picking: the scan of the drawing, its filters and expansions, the
// per-type distance rules and the ten-entry cache.
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "document/block_table.h"
#include "document/expanded_copy.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/linked_file_paths.h"
#include "geometry/matrix.h"
#include "geometry/record_walk.h"
#include "geometry/text_frame.h"
#include "view/pick/pick_index.h"
#include "view/pick/pick_internal.h"
#include "view/pick/pick_view.h"
#include "view/render/primitive_painter.h"
#include "view/view_transform.h"

namespace view::pick {

using namespace geometry;

namespace {
// The length of (dx, dy); the scan's hot path, where hypot's care against
// overflow costs more than it gives.
inline double Len(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }
}  // namespace

// ---------------------------------------------------------------------------
// Masks and the cache.

bool TypeAdmitted(std::uint32_t mask, int type) {
  switch (type) {
    case OBJ_POINT: return mask & kPickPoint;
    case OBJ_LINE: return mask & kPickLine;
    case OBJ_CIRCLE: return mask & kPickCircle;
    case OBJ_ARC: return mask & kPickArc;
    case OBJ_TEXT: return mask & kPickText;
    // A number text also answers to the plain text bit, so a pick for texts finds both kinds,
    // while its own bit admits number texts alone.
    case OBJ_NUMTEXT: return mask & (kPickText | kPickNumText);
    case OBJ_BLOCK: return mask & kPickBlock;
    case OBJ_ELLIPSE: return mask & kPickEllipse;
    case OBJ_EARC: return mask & kPickEllipticArc;
    case OBJ_POLYLINE: return mask & kPickPolyline;
    case OBJ_DIM: return mask & kPickDimension;
    case OBJ_LEADER: return mask & kPickLeader;
    case OBJ_3DPOLY: return mask & kPick3DPoly;
    case OBJ_3DLINE: return mask & kPick3DLine;
    case OBJ_RECTITEM: return mask & kPickRectItem;
    case OBJ_PACKAGE: return mask & kPickPackage;
    case OBJ_3DHOLE: return mask & kPick3DHole;
    case OBJ_CAMERA: return mask & kPickCamera;
    case OBJ_LIGHT: return mask & kPickLight;
    case OBJ_SYMBOL: return mask & kPickSymbol;
    case OBJ_OVERLAY: return mask & kPickOverlay;
    case OBJ_IMAGE: return mask & kPickImage;
    case OBJ_PROPERTY: return mask & kPickProperty;
    default: return false;  // OBJ_POLYGON and unknown types
  }
}

void PickCache::Reset() {
  for (PickEntry& e : entries_) e = PickEntry{};
}

// Keeps the entries in rising order of distance. The new one goes in front of the first entry that
// is strictly farther, so among equals the one offered first stays ahead: with 1, 3, 3 held,
// another 3 lands in slot 3 and a 2 in slot 1. The entry in the last slot drops out.
int PickCache::Insert(int index, double distance, int sub, const PrimitiveRecord* record,
                      int count) {
  if (index < 0) return 0xFFFF;
  int slot = 0;
  while (slot < kPickSlots && !(entries_[slot].distance > distance)) ++slot;
  // No slot was farther. A distance that is not a number ends here too, since it compares false
  // with each slot, and so it never enters the cache.
  if (slot == kPickSlots) return 0xFFFF;
  // Runs from the back so that each entry is moved on before its slot is overwritten.
  for (int i = kPickSlots - 1; i > slot; --i) entries_[i] = std::move(entries_[i - 1]);
  PickEntry& e = entries_[slot];
  e = PickEntry{};
  e.index = index;
  e.sub = sub;
  e.distance = distance;
  // The records are copied because those of an expanded reference live in a vector that is gone
  // once the expansion returns.
  if (record != nullptr && count > 0) e.buffer.assign(record, record + count);
  return slot;
}

// Drops the nearest hit and moves the others up one slot, so that the second nearest becomes the
// one in slot 0, which Answer reads.
void PickCache::ShiftUp() {
  for (int i = 0; i + 1 < kPickSlots; ++i) entries_[i] = std::move(entries_[i + 1]);
  entries_[kPickSlots - 1] = PickEntry{};
}

// ---------------------------------------------------------------------------
// Plain distance rules.

bool SegmentRule(double x1, double y1, double x2, double y2, double px, double py, bool strict,
                 double* d) {
  // A slanted segment. t1 and t2 are the dot products of its direction with the way to the point
  // from either end; when neither is negative, the foot of the perpendicular lies on the segment
  // and the distance is the cross product over the length. For (0,0)-(4,3) and the point (0,5), t1
  // is 15, t2 is 10 and the distance 20 / 5 = 4.
  if (x1 != x2 && y1 != y2) {
    const double t1 = (x2 - x1) * (px - x1) + (y2 - y1) * (py - y1);
    const double t2 = (x1 - x2) * (px - x2) + (y1 - y2) * (py - y2);
    if (t1 >= 0 && t2 >= 0) {
      const double len = Len(x2 - x1, y2 - y1);
      *d = std::fabs((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1)) / len;
      return true;
    }
    // Beyond an end the point misses unless strict asks for the distance to that end. t1 and t2
    // add up to the squared length, so at most one of them is negative and the sign of t1 tells
    // which end is nearer.
    if (!strict) return false;
    *d = t1 < 0 ? Len(px - x1, py - y1) : Len(px - x2, py - y2);
    return true;
  }
  // Horizontal: along x; vertical (and a point): along y.
  const bool horizontal = x1 != x2;
  // Both axis-parallel cases are written as one: a runs along the segment and b across it, so the
  // tests below serve either direction.
  double a1 = horizontal ? x1 : y1, a2 = horizontal ? x2 : y2;
  double b1 = horizontal ? y1 : x1, b2 = horizontal ? y2 : x2;
  const double pa = horizontal ? px : py, pb = horizontal ? py : px;
  if (a1 > a2) std::swap(a1, a2), std::swap(b1, b2);
  if (pa >= a1 && pa <= a2) {
    *d = std::fabs(pb - b1);
    return true;
  }
  if (!strict) return false;
  *d = pa < a1 ? Len(pa - a1, pb - b1) : Len(pa - a2, pb - b2);
  return true;
}

bool AngleInArc(double sdeg, double edeg, double a) {
  // Equal ends mean the whole circle, and a start above the end means an arc across 0 degrees:
  // from 350 to 10, the angles 355 and 5 are inside and 180 is not. The angles are compared as
  // given, without bringing them into one turn.
  if (sdeg == edeg) return true;
  if (sdeg < edeg) return sdeg <= a && a <= edeg;
  return a >= sdeg || a <= edeg;
}

// ---------------------------------------------------------------------------
// Curves as world polylines (ellipses, and the 3D copies of 2D primitives).

void ArcPoints(double cx, double cy, double r, double sdeg, double edeg, double z, int divisions,
               std::vector<double>* pts) {
  // Equal ends sweep a whole turn and a negative sweep gains one: from 350 to 10 it is -340 + 360
  // = 20 degrees.
  double sweep = edeg - sdeg;
  if (sdeg == edeg) sweep = 360;
  else if (sweep < 0) sweep += 360;
  // At least one chord, and otherwise the share of a full circle's divisions, rounded up: 20
  // degrees at 72 divisions make 4 chords and so 5 points. A full circle ends on its first point
  // again, which is why callers treat the result as an open polyline.
  const int n = std::max(1, static_cast<int>(std::ceil(divisions * sweep / 360)));
  for (int i = 0; i <= n; ++i) {
    double x, y;
    CalcPointOnCircle(cx, cy, r, sdeg + sweep * i / n, &x, &y);
    pts->insert(pts->end(), {x, y, z});
  }
}

void EllipsePoints(const PrimitiveRecord* r, int divisions, std::vector<double>* pts) {
  namespace f = fields::ellipse;
  const double cx = Get(r, f::x), cy = Get(r, f::y), a = Get(r, f::xr), b = Get(r, f::yr);
  const double rot = Get(r, f::rotate), h = Get(r, f::h);
  double s = 0, e = 360;
  // A whole ellipse runs from 0 to 360; an elliptic arc whose end is not above its start gains one
  // turn, so equal ends give the full curve here too.
  if (r->type() == OBJ_EARC) {
    s = Get(r, f::sdeg), e = Get(r, f::edeg);
    if (e <= s) e += 360;
  }
  const int n = std::max(1, static_cast<int>(std::ceil(divisions * (e - s) / 360)));
  for (int i = 0; i <= n; ++i) {
    double x, y;
    CalcPointOnEllipse(cx, cy, a, b, rot, s + (e - s) * i / n, &x, &y);
    pts->insert(pts->end(), {x, y, h});
  }
}

// Looks at the six doubles from byte 16 to the end of each 64-byte record. HitTest asks this
// before EllipsePoints, where an angle that is not finite would reach a cast to int, which C++
// leaves undefined.
bool AllFinite(const PrimitiveRecord* r, int count) {
  for (int k = 0; k < count; ++k)
    for (int o = 16; o < 64; o += 8)
      if (!std::isfinite(r[k].Get<double>(o))) return false;
  return true;
}

// Gives the world polyline that stands for a flat primitive outside the plan view. The list is
// emptied first, so a return of 0, for another type or a curve cut short, leaves it empty.
int Make3DCopy(const PrimitiveRecord* r, int count, int divisions, std::vector<double>* pts,
               bool* closed) {
  pts->clear();
  *closed = false;
  switch (r->type()) {
    case OBJ_LINE: {
      namespace f = fields::line;
      const double h = Get(r, f::h), t = Get(r, f::t);
      const double x1 = Get(r, f::x1), y1 = Get(r, f::y1), x2 = Get(r, f::x2), y2 = Get(r, f::y2);
      // A line with a thickness becomes an upright wall, a closed outline of four corners: h = 2
      // and t = 3 put the lower two at height 2 and the upper two at 5.
      if (t == 0) {
        *pts = {x1, y1, h, x2, y2, h};
      } else {
        *pts = {x1, y1, h, x2, y2, h, x2, y2, h + t, x1, y1, h + t};
        *closed = true;
      }
      return 1;
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      if (count < 2) return 0;
      namespace f = fields::circle;
      double s = Get(r, f::sdeg), e = Get(r, f::edeg);
      // A circle's stored angles are ignored, so whatever they hold the whole circle is drawn up.
      if (r->type() == OBJ_CIRCLE) s = 0, e = 360;
      ArcPoints(Get(r, f::x), Get(r, f::y), Get(r, f::r), s, e, Get(r, f::h), divisions, pts);
      return 1;
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC:
      if (count < 2) return 0;
      EllipsePoints(r, divisions, pts);
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// The view.

PickView::PickView(document::COrvaneDoc& doc, ViewTransform& transform, PickSettings& settings,
                   SnapState& state)
    : doc_(doc), t_(transform), s_(settings), state_(state) {}

PickView::~PickView() = default;

double PickView::tolerance() const { return t_.m_PickTolerance; }

// With this bit set, HitTest measures to the light's first point and leaves its second one out.
bool PickView::LightPositionOnly(int number) const {
  // The drawing's light table; a number beyond it counts as flags 0.
  return (doc_.reference_expansion().tables.LightKind(number) & 0x2) != 0;
}

void PickView::ImageCorners(const PrimitiveRecord* r, int count, double xs[4],
                            double ys[4]) const {
  // A hook that was set replaces the calculation below entirely and gets the record even when it
  // is cut short.
  if (image_corners_) {
    image_corners_(r, count, xs, ys);
    return;
  }
  if (count < 3) {
    // Corners that are not numbers give no usable distance in a plan view, so an image whose third
    // record is lacking does not get into the cache.
    for (int i = 0; i < 4; ++i) xs[i] = ys[i] = std::numeric_limits<double>::quiet_NaN();
    return;
  }
  document::GetImageRecordCorners(r, r[2].Get<double>(16), r[2].Get<double>(24), xs, ys);
}

// In ef, bit 2 lets through a kind that is not editable and bit 1 a kind while the other one is
// editable. With edit2d on and edit3d off, a flat primitive passes whatever ef holds, a solid one
// needs both bits (3), and one that is neither needs bit 1. A kind that is not viewed fails even
// with 3.
bool PickView::PassesEditFilter(const PrimitiveRecord& r, int ef) const {
  if (IsFlatPrimitive(&r)) {
    if (!s_.view2d) return false;
    if (!s_.edit2d && !(ef & 2)) return false;
    if (s_.edit3d && !(ef & 1)) return false;
  } else if (IsSolidPrimitive(&r)) {
    if (!s_.view3d) return false;
    if (!s_.edit3d && !(ef & 2)) return false;
    if (s_.edit2d && !(ef & 1)) return false;
  } else {
    if ((s_.edit2d || s_.edit3d) && !(ef & 1)) return false;
  }
  return true;
}

// Judges the nearest hit of the last scan, so it has to be called before the cache is reset or
// shifted. The tolerance itself is already a miss, and without checkTolerance a hit at whatever
// distance is accepted.
int PickView::Answer(int checkTolerance) const {
  const PickEntry& e = cache_[0];
  if (e.index < 0) return -1;
  if (checkTolerance && !(e.distance < t_.m_PickTolerance)) return -1;
  return e.index;
}

struct PickView::Sink {
  int ref_index = -1;  // the reference in the document; -1: the document itself
  int fixed_sub = -1;  // a nested reference's own index in the outer drawing
};

void PickView::CacheHit(const Sink& sink, int own_index, double d, const PrimitiveRecord* rec,
                        int count) {
  // Counts each hit passed on, including those the cache turns away as too far.
  ++offered_;
  if (sink.ref_index < 0) {
    cache_.Insert(own_index, d, -1);
    return;
  }
  cache_.Insert(sink.ref_index, d, sink.fixed_sub >= 0 ? sink.fixed_sub : own_index, rec, count);
}

// Fills the cache for one query and answers the index of the nearest hit, or of the primitive that
// ended the scan early. Callers look at early_stop_ before they turn to Answer, because an early
// stop is answered without regard to the order of the cache.
int PickView::Scan(const PickFilter& f, ScanKind kind) {
  cache_.Reset();
  early_stop_ = false;
  // The expansions below take no point of their own and read it from these two members, so they
  // must be set before a primitive is scanned.
  t_x_ = f.x;
  t_y_ = f.y;
  const int n = doc_.used_count();
  const PrimitiveRecord* recs = std::as_const(doc_).records();
  if (recs == nullptr || f.startIndex >= n) return -1;
  // When the index has served the query, the walk over the records is skipped and the results are
  // read from the same cache and early-stop members.
  if (kind == ScanKind::kCollect ? IndexedCollect(f) : IndexedScan(f, kind)) {
    if (early_stop_ && kind != ScanKind::kCollect) return early_index_;
    return cache_[0].index;
  }
  const bool strict = s_.bSearchStrictDist != 0;
  // A negative start counts as 0. The walk goes from primitive to primitive, so the members of a
  // package or polyline are reached through their head and not a second time by themselves.
  for (int i = std::max(0, f.startIndex); i < n;) {
    const PrimitiveRecord& r = recs[i];
    if (r.type() == EMARK) break;
    if (ScanPrimitive(recs, n, i, f, kind, strict)) {
      early_stop_ = true;
      // A collecting scan stops here as well, but still answers with the nearest entry rather than
      // the record it stopped at.
      if (kind != ScanKind::kCollect) return i;
      break;
    }
    i += RecordStep(r);
  }
  return cache_[0].index;
}

// Filters one primitive, then either offers its parts or tests it whole. True tells Scan to stop;
// all other outcomes, a miss and a hit alike, give false.
bool PickView::ScanPrimitive(const PrimitiveRecord* recs, int n, int i, const PickFilter& f,
                             ScanKind kind, bool strict) {
  const PrimitiveRecord& r = recs[i];
  const int step = RecordStep(r);
  // A primitive that claims more records than are left is cut at the end of the drawing, and the
  // tests further down check the count before they read a later record.
  const int count = std::min(step, n - i);
  const int type = r.type();
  if (type == OBJ_FREE || type >= kFirstSystemType || !IsLive(r)) return false;
  // While snapping, an overlay is let past the layer, lock, selection and edit filters, except in
  // a collecting scan.
  const bool free_overlay = m_bSnapping && type == OBJ_OVERLAY && kind != ScanKind::kCollect;
  if (!free_overlay) {
    const int layer = r.layer();
    const bool locked = doc_.IsLayerLocked(layer);
    const bool selected = (r.flag() & kFlagSelected) != 0;
    // In both filters bit 1 admits the plain state (unlocked, unselected) and bit 2 the marked one
    // (locked, selected), so 3 admits either. The nearest search does not ask the edit filter.
    if (doc_.IsLayerHidden(layer) || !(f.lockFilter & (locked ? 2 : 1)) ||
        !(f.stateFilter & (selected ? 2 : 1)) ||
        (kind != ScanKind::kNearest && !PassesEditFilter(r, f.editFilter)))
      return false;
  }
  // A collecting scan tests each primitive whole. The others offer the parts of a kind named in
  // the expand mask in place of the primitive, provided bit 0 of byte 17 is clear on a symbol or
  // overlay.
  if (kind != ScanKind::kCollect) {
    const std::uint8_t flag17 = r.bytes[17];
    // Stays true when snapping keeps a branch from expanding, so such a primitive is passed over
    // altogether and not tested whole instead.
    bool expanded = true;
    if (type == OBJ_SYMBOL && !(flag17 & 1) && (f.expandMask & kExpandSymbol)) {
      if (!(m_bSnapping && (flag17 & 8)))
        ExpandReference(&r, count, i, false, f.typeMask, f.expandMask, nullptr, -1, 0);
    } else if (type == OBJ_OVERLAY && !(flag17 & 1) && (f.expandMask & kExpandOverlay)) {
      if (!(m_bSnapping && (flag17 & 8)))
        ExpandReference(&r, count, i, true, f.typeMask, f.expandMask, nullptr, -1, 0);
    } else if (type == OBJ_PACKAGE && (f.expandMask & kExpandPackage)) {
      if (!(m_bSnapping && s_.BlockRect && r.bytes[16] == 1))
        ExpandPackage(recs, i, n, f.typeMask, f.expandMask, Sink{}, 0);
    } else if (type == OBJ_POLYLINE && (f.expandMask & kExpandPolyline)) {
      ExpandPolyline(recs, i, n, f.typeMask, Sink{});
    } else if (type == OBJ_3DPOLY && (f.expandMask & kExpand3DPoly)) {
      Expand3DLines(recs, i, n, f.typeMask, Sink{});
    } else if (type == OBJ_3DHOLE && (f.expandMask & kExpandFace)) {
      Expand3DLines(recs, i, n, f.typeMask, Sink{});
    } else {
      expanded = false;
    }
    if (expanded) return false;
  }
  if (kind == ScanKind::kCollect || TypeAdmitted(f.typeMask, type)) {
    double d = 0;
    int sub = -1;
    if (HitTest(&r, count, f.x, f.y, &d, &sub, false, 0)) {
      // The extended pick reports a part for these four types alone; for others, such as the chord
      // number of an ellipse, it stores -1.
      const bool keeps_sub = kind != ScanKind::kEx || type == OBJ_POLYLINE ||
                             type == OBJ_PACKAGE || type == OBJ_3DPOLY || type == OBJ_3DHOLE;
      cache_.Insert(i, d, keeps_sub ? sub : -1);
      ++offered_;
      // Without strict distances these types hit only when the point lies inside them, at distance
      // 0, so nothing later in the drawing could be nearer and the scan may stop.
      if (!strict && (type == OBJ_TEXT || type == OBJ_NUMTEXT || type == OBJ_RECTITEM))
        return true;
    }
  }
  return false;
}

// Offers the members of a package one by one, going down into packages inside it. Members are
// tested for type but not for layer, lock or selection: the caller has judged the outermost head
// by those. The depth limit ends the descent into deeply nested packages.
void PickView::ExpandPackage(const PrimitiveRecord* recs, int head, int bound,
                             std::uint32_t mask, std::uint32_t expand, const Sink& sink,
                             int depth) {
  if (depth > kMaxNesting) return;
  for (PrimitiveSpan m : WalkMembers(recs, head, bound)) {
    const PrimitiveRecord& r = recs[m.index];
    const int type = r.type();
    if (type == OBJ_FREE || type >= kFirstSystemType) continue;
    const std::uint8_t flag17 = r.bytes[17];
    const bool nested = sink.ref_index >= 0;
    if (type == OBJ_SYMBOL && !(flag17 & 1) && (expand & kExpandSymbol)) {
      // In a package of the document, a symbol is booked under its own index as if it stood alone.
      // Inside a reference the index stays that of the reference, and the sink goes along so that
      // ExpandReference can apply its rules for nesting.
      if (!(m_bSnapping && (flag17 & 8)))
        ExpandReference(&r, m.count, nested ? sink.ref_index : m.index, false, mask, expand,
                        nested ? &sink : nullptr, m.index, depth + 1);
      continue;
    }
    if (type == OBJ_OVERLAY && !(flag17 & 1) && (expand & kExpandOverlay)) {
      if (!(m_bSnapping && (flag17 & 8)))
        ExpandReference(&r, m.count, nested ? sink.ref_index : m.index, true, mask, expand,
                        nested ? &sink : nullptr, m.index, depth + 1);
      continue;
    }
    if (type == OBJ_PACKAGE && (expand & kExpandPackage)) {
      if (!(m_bSnapping && s_.BlockRect && r.bytes[16] == 1))
        ExpandPackage(recs, m.index, m.index + m.count, mask, expand, sink, depth + 1);
      continue;
    }
    if (type == OBJ_POLYLINE && (expand & kExpandPolyline)) {
      ExpandPolyline(recs, m.index, m.index + m.count, mask, sink);
      continue;
    }
    if ((type == OBJ_3DPOLY && (expand & kExpand3DPoly)) ||
        (type == OBJ_3DHOLE && (expand & kExpandFace))) {
      Expand3DLines(recs, m.index, m.index + m.count, mask, sink);
      continue;
    }
    if (!TypeAdmitted(mask, type)) continue;
    double d = 0;
    int sub = -1;
    if (HitTest(&r, m.count, t_x_, t_y_, &d, &sub, nested, depth + 1))
      CacheHit(sink, m.index, d, &r, m.count);
  }
}

void PickView::ExpandPolyline(const PrimitiveRecord* recs, int head, int bound,
                              std::uint32_t mask, const Sink& sink) {
  const PrimitiveRecord& h = recs[head];
  const int kind = h.bytes[16];
  // Kinds 2 to 4 offer no segments, the same rule as in HitPolylineMembers, so a polyline behaves
  // alike expanded and whole.
  if (kind >= 2 && kind <= 4) return;
  if (!(mask & (kPickLine | kPickArc))) return;
  // The height is the head's; the members' own heights are not read. It matters only outside the
  // plan view.
  const double z = Get(&h, fields::polyline::h);
  for (PrimitiveSpan m : WalkMembers(recs, head, bound)) {
    const PrimitiveRecord* r = recs + m.index;
    double d = 0;
    bool hit = false;
    if (r->type() == OBJ_LINE && (mask & kPickLine)) {
      namespace f = fields::line;
      hit = HitSegment(Get(r, f::x1), Get(r, f::y1), z, Get(r, f::x2), Get(r, f::y2), z, false,
                       t_x_, t_y_, &d);
    } else if (r->type() == OBJ_ARC && (mask & kPickArc) && m.count >= 2) {
      namespace f = fields::circle;
      hit = HitArc(Get(r, f::x), Get(r, f::y), Get(r, f::r), Get(r, f::sdeg), Get(r, f::edeg), z,
                   t_x_, t_y_, &d);
    }
    // Each segment that hits is offered by itself, so one polyline can fill several slots, where
    // the test of the whole polyline yields just its nearest segment.
    if (hit) CacheHit(sink, m.index, d, r, m.count);
  }
}

void PickView::Expand3DLines(const PrimitiveRecord* recs, int head, int bound,
                             std::uint32_t mask, const Sink& sink) {
  if (!(mask & kPick3DLine)) return;
  const int end = std::min(bound, head + static_cast<int>(recs[head].nrec()));
  // Goes record by record and not from member to member, so a 3D line is found at whatever depth
  // below the head it lies.
  for (int k = head + 1; k < end; ++k) {
    const PrimitiveRecord* r = recs + k;
    if (r->type() != OBJ_3DLINE) continue;
    namespace f = fields::line3d;
    double d = 0;
    if (HitSegment(Get(r, f::x1), Get(r, f::y1), Get(r, f::z1), Get(r, f::x2), Get(r, f::y2),
                   Get(r, f::z2), true, t_x_, t_y_, &d))
      CacheHit(sink, k, d, r, 1);
  }
}

bool PickView::ReferenceMemberShown(const PrimitiveRecord* ref, int count, bool overlay,
                                    const document::COrvaneDoc& drawing, int layer) const {
  // Mode 2 goes by the reference's own layer list. Otherwise the hidden layers of the referenced
  // drawing count for an overlay in mode 0 and for a symbol in mode 1; so mode 0 hides them in an
  // overlay but shows every layer of a symbol.
  const int mode = ref->bytes[18];
  if (mode == 2) return IsOverlayLayerShown(ref, count, layer) == 1;
  if ((overlay && mode == 0) || (!overlay && mode == 1)) return !drawing.IsLayerHidden(layer);
  return true;
}

// Gets the referenced drawing and a copy of its records moved to where the reference puts them.
// The copy ends with an added end marker, so callers take its size less one as the number of
// records.
bool PickView::FetchPlaced(const PrimitiveRecord* ref, int count, bool overlay,
                           std::vector<PrimitiveRecord>* placed,
                           const document::COrvaneDoc** drawing) {
  if (references_ == nullptr || count < 3) return false;
  const document::COrvaneDoc* d =
      overlay ? references_->Overlay(ref, count) : references_->Symbol(ref, count);
  if (d == nullptr || d->records() == nullptr) return false;
  // A drawing that is already being expanded further out is refused; two drawings referring to
  // each other would otherwise go on until the depth limit.
  if (std::find(expanding_.begin(), expanding_.end(), d) != expanding_.end()) return false;
  // Work on a copy: a nested fetch of the same cached drawing puts its
  // records back and must not disturb this walk.
  const int n = std::clamp(d->used_count(), 0, d->capacity());
  placed->assign(d->records(), d->records() + n);
  placed->push_back(EndMarkerRecord());
  document::PlaceReferenceRecords(n, placed->data(), ref);
  *drawing = d;
  return true;
}

// Offers the members of a symbol or overlay, all booked under ref_index. The outer sink is null
// for a reference of the document and set for one inside another reference, where just a symbol
// within an overlay gets past the tests below.
void PickView::ExpandReference(const PrimitiveRecord* ref, int count, int ref_index,
                               bool overlay, std::uint32_t mask, std::uint32_t expand,
                               const Sink* outer, int outer_sub, int depth) {
  if (depth > kMaxNesting) return;
  if (outer != nullptr && outer_is_symbol_) return;  // nothing inside a symbol expands
  if (outer != nullptr && overlay) return;            // overlays inside an overlay
  std::vector<PrimitiveRecord> placed;
  const document::COrvaneDoc* drawing = nullptr;
  if (!FetchPlaced(ref, count, overlay, &placed, &drawing)) return;
  // From here to the end the member state describes this drawing. The loop leaves members with
  // continue and never returns, so the restoring lines at the bottom are always reached.
  expanding_.push_back(drawing);
  const document::COrvaneDoc* saved_drawing = drawing_;
  const bool saved_symbol = outer_is_symbol_;
  // HitTest looks up block names in this drawing while it is set, since a block inside a reference
  // is defined there and not in the document.
  drawing_ = drawing;
  outer_is_symbol_ = !overlay;
  Sink sink;
  sink.ref_index = ref_index;
  // The outermost nested reference fixes the sub; those further in hand the same number on.
  if (outer != nullptr) sink.fixed_sub = outer->fixed_sub >= 0 ? outer->fixed_sub : outer_sub;
  const int n = static_cast<int>(placed.size()) - 1;
  const PrimitiveRecord* recs = placed.data();
  for (PrimitiveSpan m : WalkPrimitives(recs, n)) {
    const PrimitiveRecord& r = recs[m.index];
    const int type = r.type();
    if (type == OBJ_FREE || type >= kFirstSystemType) continue;
    if (!ReferenceMemberShown(ref, count, overlay, *drawing, r.layer())) continue;
    if (type == OBJ_PACKAGE && (expand & kExpandPackage)) {
      if (!(m_bSnapping && s_.BlockRect && r.bytes[16] == 1))
        ExpandPackage(recs, m.index, n, mask, expand, sink, depth + 1);
      continue;
    }
    if (type == OBJ_POLYLINE && (expand & kExpandPolyline)) {
      ExpandPolyline(recs, m.index, n, mask, sink);
      continue;
    }
    if ((type == OBJ_3DPOLY && (expand & kExpand3DPoly)) ||
        (type == OBJ_3DHOLE && (expand & kExpandFace))) {
      Expand3DLines(recs, m.index, n, mask, sink);
      continue;
    }
    if (type == OBJ_OVERLAY) continue;
    if (type == OBJ_SYMBOL) {
      if (!overlay) continue;  // symbols inside a symbol are never hit
      // A symbol in an overlay whose expansion is not wanted goes on to the whole test below.
      if (!(r.bytes[17] & 1) && (expand & kExpandSymbol)) {
        if (!(m_bSnapping && (r.bytes[17] & 8)))
          ExpandReference(&r, m.count, ref_index, false, mask, expand, &sink, m.index, depth + 1);
        continue;
      }
    }
    if (type == OBJ_PROPERTY || !TypeAdmitted(mask, type)) continue;
    double d = 0;
    int sub = -1;
    if (HitTest(&r, m.count, t_x_, t_y_, &d, &sub, true, depth + 1))
      CacheHit(sink, m.index, d, &r, m.count);
  }
  // A nested expansion returns into the walk of the outer one, which needs its own drawing and
  // symbol state back.
  drawing_ = saved_drawing;
  outer_is_symbol_ = saved_symbol;
  expanding_.pop_back();
}

// ---------------------------------------------------------------------------
// Entry points.

int PickView::CollectPickCandidates(double x, double y, int stateFilter, int lockFilter,
                                    int startIndex, int editFilter) {
  // Applies the state, lock and edit filters but no type choice and no expansion, and leaves the
  // nearest candidates in the cache for the caller to go through.
  PickFilter f;
  f.typeMask = kPickAll;
  f.x = x;
  f.y = y;
  f.stateFilter = stateFilter;
  f.lockFilter = lockFilter;
  f.startIndex = startIndex;
  f.editFilter = editFilter;
  return Scan(f, ScanKind::kCollect);
}

int PickView::PickEntityAt(double x, double y, int stateFilter, int lockFilter,
                           int checkTolerance, int startIndex, int memberFlag, int editFilter) {
  // In a plan view turned by the drafter, in draft mode 0, the point comes in turned coordinates
  // and is brought back to world ones once, before the records are compared with it.
  if (t_.m_nProjection == 0 && t_.m_bDrafter && t_.m_nDraftMode == 0)
    t_.RotateToWorld(x, y, &x, &y);
  CollectPickCandidates(x, y, stateFilter, lockFilter, startIndex, editFilter);
  int answer = Answer(checkTolerance);
  // With memberFlag, a hit in a package is answered by its member, since the sub counts from the
  // package's head: package 20 with sub 4 gives 24.
  if (answer >= 0 && memberFlag && std::as_const(doc_).records()[answer].type() == OBJ_PACKAGE &&
      cache_[0].sub >= 0)
    answer += cache_[0].sub;
  return answer;
}

int PickView::PickEntityAll(double x, double y, int stateFilter, int lockFilter,
                            int checkTolerance, int startIndex) {
  // Takes the point as world coordinates, without the drafter's turn that PickEntityAt makes, and
  // passes edit filter 3, so that being uneditable excludes nothing.
  CollectPickCandidates(x, y, stateFilter, lockFilter, startIndex, 3);
  return Answer(checkTolerance);
}

int PickView::PickEntityEx(const PickFilter& filter) {
  PickFilter f = filter;
  if (t_.m_nProjection == 0 && t_.m_bDrafter && t_.m_nDraftMode == 0)
    t_.RotateToWorld(f.x, f.y, &f.x, &f.y);
  const int early = Scan(f, ScanKind::kEx);
  // The point lies inside the item that ended the scan, so it is answered without the tolerance
  // test, even if another hit came before it.
  if (early_stop_) return early;
  return Answer(f.checkTolerance);
}

int PickView::FindNearestEntity(std::uint32_t typeMask, double x, double y, int stateFilter,
                                int lockFilter, int checkTolerance, int startIndex,
                                std::uint32_t expandMask) {
  // The point must already be in world coordinates. No edit filter is set because this kind of
  // scan does not ask it.
  PickFilter f;
  f.typeMask = typeMask;
  f.x = x;
  f.y = y;
  f.stateFilter = stateFilter;
  f.lockFilter = lockFilter;
  f.checkTolerance = checkTolerance;
  f.startIndex = startIndex;
  f.expandMask = expandMask;
  const int early = Scan(f, ScanKind::kNearest);
  if (early_stop_) return early;
  return Answer(checkTolerance);
}

int PickView::PickLine(double x, double y, int sf, int lf, int ct, int si, std::uint32_t em) {
  return FindNearestEntity(kPickLine, x, y, sf, lf, ct, si, em);
}
int PickView::PickText(double x, double y, int sf, int lf, int ct, int si, std::uint32_t em) {
  return FindNearestEntity(kPickText, x, y, sf, lf, ct, si, em);
}
int PickView::PickPackage(double x, double y, int sf, int lf, int ct, int si,
                          std::uint32_t em) {
  return FindNearestEntity(kPickPackage, x, y, sf, lf, ct, si, em);
}

// ---------------------------------------------------------------------------
// Distance rules in the view.

bool PickView::HitSegment(double x1, double y1, double z1, double x2, double y2, double z2,
                          bool solid, double px, double py, double* d) const {
  const bool strict = s_.bSearchStrictDist != 0;
  // A plan view compares world coordinates directly: heights and the drafter's turn have no part
  // in it.
  if (t_.m_nProjection == 0) return SegmentRule(x1, y1, x2, y2, px, py, strict, d);
  // Solid lines and flat ones follow different conditions for the drafter's turn. The turn has to
  // precede the projection, which works on turned coordinates.
  const bool turn = solid ? t_.DrafterRotates() : t_.m_bDrafter != 0;
  if (turn) {
    t_.RotateToView(x1, y1, &x1, &y1);
    t_.RotateToView(x2, y2, &x2, &y2);
  }
  double u1, v1, w1, u2, v2, w2;
  t_.ProjectToView(x1, y1, z1, &u1, &v1, &w1);
  t_.ProjectToView(x2, y2, z2, &u2, &v2, &w2);
  // In perspective the segment is first cut to what can be seen, and the distance is then measured
  // to that remainder; nothing left means a miss.
  if (t_.m_nProjection == kPerspective &&
      t_.ClipPerspectiveSegment(&u1, &v1, &w1, &u2, &v2, &w2) == 0)
    return false;
  return SegmentRule(u1, v1, u2, v2, px, py, strict, d);
}

bool PickView::HitPoints3D(const std::vector<double>& pts, bool closed, double px, double py,
                           double* d, int* seg) const {
  const int n = static_cast<int>(pts.size() / 3);
  bool hit = false;
  // A closed outline has one more segment, from the last point back to the first through the
  // modulo below: 4 points give 4 segments closed and 3 open. An empty list gives none.
  const int segments = closed ? n : n - 1;
  for (int k = 0; k < segments; ++k) {
    const double* a = &pts[3 * k];
    const double* b = &pts[3 * ((k + 1) % n)];
    double dk;
    // A tie keeps the earlier segment. The outputs are written on a hit alone, so they hold
    // nothing new when the result is false.
    if (HitSegment(a[0], a[1], a[2], b[0], b[1], b[2], true, px, py, &dk) && (!hit || dk < *d)) {
      *d = dk;
      *seg = k;
      hit = true;
    }
  }
  return hit;
}

bool PickView::HitArc(double cx, double cy, double r, double sdeg, double edeg, double h,
                      double px, double py, double* d) const {
  // Outside the plan view a circle no longer looks like one, so the arc is measured along chords,
  // whose number follows the curve divisions.
  if (t_.m_nProjection != 0) {
    std::vector<double> pts;
    ArcPoints(cx, cy, r, sdeg, edeg, h, s_.curve_divisions, &pts);
    int seg;
    return HitPoints3D(pts, false, px, py, d, &seg);
  }
  // In the plan view the distance is exact: within the arc's angles it is the gap between the
  // point's distance from the centre and the radius. For centre (0,0), radius 5 and the point
  // (6,8) it is 10 - 5 = 5.
  const double a = CalcAngleDeg(px - cx, py - cy);
  if (AngleInArc(sdeg, edeg, a)) {
    *d = std::fabs(Len(px - cx, py - cy) - r);
    return true;
  }
  // Outside the angles a strict search takes the nearer of the arc's two end points; otherwise it
  // is a miss.
  if (!s_.bSearchStrictDist) return false;
  double xs, ys, xe, ye;
  CalcPointOnCircle(cx, cy, r, sdeg, &xs, &ys);
  CalcPointOnCircle(cx, cy, r, edeg, &xe, &ye);
  *d = std::min(Len(px - xs, py - ys), Len(px - xe, py - ye));
  return true;
}

bool PickView::HitText(const PrimitiveRecord* r, int count, double px, double py,
                       double* d) const {
  // Texts are hit in the plan view alone.
  if (t_.m_nProjection != 0 || count < 3) return false;
  double xs[5], ys[5];
  CalcTextRecordFrame(r, count, doc_.page_settings().drawing_scale, xs, ys);
  const double W = Len(xs[3] - xs[0], ys[3] - ys[0]);
  const double H = Len(xs[1] - xs[0], ys[1] - ys[0]);
  const int g = Get(r, fields::text::genten);
  // The anchor numbers 0-2, 4-6 and 8-10 become 0 to 8, three columns in each of three rows.
  // Number 5 becomes 4, column 1 and row 1, so the box reaches from -W/2 to W/2 and from -H/2 to
  // H/2 around the anchor; number 8 becomes 6, and the box runs from 0 to W and from -H to 0.
  const int w = g - (g > 6 ? 1 : 0) - (g > 2 ? 1 : 0);
  const int c = w % 3, row = w / 3;
  const double theta = Get(r, fields::text::kaiten) * kDegToRad;
  const double x = Get(r, fields::text::x), y = Get(r, fields::text::y);
  // Turns the point back by the text's angle about its anchor, so that the box can be tested along
  // its own axes.
  const double u = (px - x) * std::cos(theta) + (py - y) * std::sin(theta);
  const double v = (py - y) * std::cos(theta) - (px - x) * std::sin(theta);
  const bool over = -c * W / 2 <= u && u <= -c * W / 2 + W && -row * H / 2 <= v &&
                    v <= -row * H / 2 + H;
  if (over) {
    *d = 0;
    return true;
  }
  if (!s_.bSearchStrictDist) return false;
  bool hit = false;
  // Outside the box, a strict search measures to the nearest of the four sides that join the five
  // points of the frame.
  for (int k = 0; k < 4; ++k) {
    double dk;
    if (SegmentRule(xs[k], ys[k], xs[k + 1], ys[k + 1], px, py, true, &dk) && (!hit || dk < *d)) {
      *d = dk;
      hit = true;
    }
  }
  return hit;
}

bool PickView::HitBoxEdges(const double box[6], bool three_d, const double* m, double px,
                           double py, double* d) const {
  // Extents that are not finite span no box, so nothing is hit.
  for (int k = 0; k < 6; ++k)
    if (!std::isfinite(box[k])) return false;
  bool hit = false;
  auto edge = [&](double ax, double ay, double az, double bx, double by, double bz) {
    double dk;
    if (HitSegment(ax, ay, az, bx, by, bz, three_d, px, py, &dk) && (!hit || dk < *d)) {
      *d = dk;
      hit = true;
    }
  };
  // three_d must agree with the matrix behind m: the same pointer is read as a 3x3 matrix for the
  // flat box and as a 4x4 one for the solid box.
  if (!three_d) {
    const Matrix3x3& mm = *reinterpret_cast<const Matrix3x3*>(m);
    double cx[4] = {box[0], box[3], box[3], box[0]}, cy[4] = {box[1], box[1], box[4], box[4]};
    for (int k = 0; k < 4; ++k) TransformPoint3x3(mm, &cx[k], &cy[k]);
    for (int k = 0; k < 4; ++k) edge(cx[k], cy[k], 0, cx[(k + 1) % 4], cy[(k + 1) % 4], 0);
    return hit;
  }
  const Matrix4x4& mm = *reinterpret_cast<const Matrix4x4*>(m);
  double c[8][3];
  // The bits of k choose the corner: bit 0 the far x, bit 1 the far y, bit 2 the far z. Corner 5
  // is thus far in x and z and near in y.
  for (int k = 0; k < 8; ++k) {
    c[k][0] = (k & 1) ? box[3] : box[0];
    c[k][1] = (k & 2) ? box[4] : box[1];
    c[k][2] = (k & 4) ? box[5] : box[2];
    TransformPoint4x4(mm, &c[k][0], &c[k][1], &c[k][2]);
  }
  // Each pair joins two corners whose numbers differ in a single bit, which makes it an edge of
  // the box and not a diagonal.
  static const int kEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                    {7, 6}, {6, 4}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};
  for (const auto& e : kEdges)
    edge(c[e[0]][0], c[e[0]][1], c[e[0]][2], c[e[1]][0], c[e[1]][1], c[e[1]][2]);
  return hit;
}

// Finds the nearest line or arc of a polyline; sub is its record offset from the head. Both
// outputs keep their values on a miss.
bool PickView::HitPolylineMembers(const PrimitiveRecord* r, int count, double px, double py,
                                  double* d, int* sub) const {
  const int kind = r->bytes[16];
  if (kind >= 2 && kind <= 4) return false;
  const double z = Get(r, fields::polyline::h);
  bool hit = false;
  for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
    const PrimitiveRecord* s = r + m.index;
    double dk;
    bool h = false;
    if (s->type() == OBJ_LINE) {
      namespace f = fields::line;
      h = HitSegment(Get(s, f::x1), Get(s, f::y1), z, Get(s, f::x2), Get(s, f::y2), z, false, px,
                     py, &dk);
    } else if (s->type() == OBJ_ARC && m.count >= 2) {
      namespace f = fields::circle;
      h = HitArc(Get(s, f::x), Get(s, f::y), Get(s, f::r), Get(s, f::sdeg), Get(s, f::edeg), z,
                 px, py, &dk);
    }
    if (h && (!hit || dk < *d)) {
      *d = dk;
      *sub = m.index;
      hit = true;
    }
  }
  return hit;
}

bool PickView::Hit3DLineMembers(const PrimitiveRecord* r, int count, bool every_record,
                                double px, double py, double* d, int* sub) const {
  bool hit = false;
  const int end = std::min(count, static_cast<int>(r->nrec()));
  // Starts past the head. Stepping by whole members leaves out what lies inside a member, while
  // every_record looks at that too.
  for (int k = 1; k < end;) {
    const PrimitiveRecord* s = r + k;
    if (s->type() == OBJ_3DLINE) {
      namespace f = fields::line3d;
      double dk;
      if (HitSegment(Get(s, f::x1), Get(s, f::y1), Get(s, f::z1), Get(s, f::x2), Get(s, f::y2),
                     Get(s, f::z2), true, px, py, &dk) &&
          (!hit || dk < *d)) {
        *d = dk;
        *sub = k;
        hit = true;
      }
    }
    k += every_record ? 1 : RecordStep(*s);
  }
  return hit;
}

int PickView::PickPolylineSegment(const PrimitiveRecord* polyline, int count, double x,
                                  double y, double* distance, int* segmentOffset) {
  // Tests a polyline handed in by the caller, with no scan, filter or cache. A null pointer,
  // another type or a miss gives 0.
  if (polyline == nullptr || count < 1 || polyline->type() != OBJ_POLYLINE) return 0;
  return HitPolylineMembers(polyline, std::min(count, static_cast<int>(polyline->nrec())), x, y,
                            distance, segmentOffset)
             ? 1
             : 0;
}

int PickView::HitTestPrimitive(const PrimitiveRecord* record, int count, double x, double y,
                               double* distance, int topIndex, int subBase, int* subIndex) {
  if (record == nullptr || count < 1) return 0;
  int sub = -1;
  if (!HitTest(record, count, x, y, distance, &sub, false, 0)) return 0;
  // A part is reported from the caller's base: base 100 and part 4 give 104. Where the primitive
  // has no part to name, subIndex is left alone.
  if (sub >= 0) *subIndex = sub + subBase;
  return 1;
}

// Measures the distance from the point to one primitive by the rule of its type, calling itself
// for the members of packages and symbols. On a hit, d is set, and sub as well where a part can be
// named; a type without a rule gives 0.
int PickView::HitTest(const PrimitiveRecord* r, int count, double px, double py, double* d,
                      int* sub, bool in_reference, int depth) {
  if (depth > kMaxNesting) return 0;
  const int type = r->type();
  // The count is held to this primitive's own records, so a caller may pass all that are left.
  count = std::min(count, RecordStep(*r));
  const bool plan = t_.m_nProjection == 0;
  switch (type) {
    case OBJ_POINT: {
      namespace f = fields::point;
      if (plan) {
        *d = Len(px - Get(r, f::x), py - Get(r, f::y));
        return std::isfinite(*d);
      }
      double d2;
      if (!ProjectedDistance2(Get(r, f::x), Get(r, f::y), Get(r, f::h), px, py, &d2)) return 0;
      *d = std::sqrt(d2);
      return std::isfinite(*d);
    }
    case OBJ_LINE: {
      namespace f = fields::line;
      // Seen from other than above, a line with a thickness is tested as its wall outline, and the
      // side that was hit is reported counting from 1.
      if (!plan && Get(r, f::t) != 0) {
        std::vector<double> pts;
        bool closed;
        Make3DCopy(r, count, s_.curve_divisions, &pts, &closed);
        int seg;
        if (!HitPoints3D(pts, closed, px, py, d, &seg)) return 0;
        *sub = seg + 1;
        return 1;
      }
      return HitSegment(Get(r, f::x1), Get(r, f::y1), Get(r, f::h), Get(r, f::x2), Get(r, f::y2),
                        Get(r, f::h), false, px, py, d);
    }
    case OBJ_CIRCLE:
    case OBJ_ARC: {
      if (count < 2) return 0;
      namespace f = fields::circle;
      const double cx = Get(r, f::x), cy = Get(r, f::y), rr = Get(r, f::r);
      if (type == OBJ_CIRCLE) {
        if (!plan) return HitArc(cx, cy, rr, 0, 360, Get(r, f::h), px, py, d);
        *d = std::fabs(Len(px - cx, py - cy) - rr);
        return std::isfinite(*d);
      }
      return HitArc(cx, cy, rr, Get(r, f::sdeg), Get(r, f::edeg), Get(r, f::h), px, py, d);
    }
    case OBJ_TEXT:
    case OBJ_NUMTEXT:
      return HitText(r, count, px, py, d);
    case OBJ_BLOCK: {
      if (!s_.BlockRect || count < 2) return 0;
      // Block names are resolved in the drawing being expanded, or in the document when none is.
      const document::COrvaneDoc& owner = drawing_ ? *drawing_ : doc_;
      const document::BlockDefinition* def =
          owner.FindBlock(GetText(r, RecordText{0, 32, document::kBlockNameSize}));
      if (def == nullptr) return 0;
      double box[6];
      document::GetBlockExtents(*def, box);
      const double x = r[1].Get<double>(16), y = r[1].Get<double>(24), z = r[1].Get<double>(32);
      const double sx = r[1].Get<double>(40), sy = r[1].Get<double>(48);
      const double rot = r[1].Get<double>(56);
      // A third record holds the other two turns and the z scale, which call for the full 3D
      // placement; without it the box is placed flat.
      if (r->nrec() == 3 && count >= 3) {
        Matrix4x4 m;
        SetIdentity4x4(&m);
        document::COrvaneDoc::BuildPlacementMatrix(&m, x, y, z, sx, sy, rot, r[2].Get<double>(16),
                                                   r[2].Get<double>(24), r[2].Get<double>(32));
        return HitBoxEdges(box, true, &m.m[0][0], px, py, d);
      }
      Matrix3x3 m;
      SetIdentity3x3(&m);
      document::COrvaneDoc::TransformRecordMatrix3x3(&m, x, y, z, sx, sy, rot);
      return HitBoxEdges(box, false, &m.m[0][0], px, py, d);
    }
    case OBJ_ELLIPSE:
    case OBJ_EARC: {
      if (count < 2 || !AllFinite(r, 2)) return 0;
      std::vector<double> pts;
      EllipsePoints(r, s_.curve_divisions, &pts);
      int seg;
      // An ellipse is measured along its chords in the plan view too, so unlike that of a circle
      // its distance depends on the curve divisions.
      if (plan) {
        bool hit = false;
        const int n = static_cast<int>(pts.size() / 3);
        for (int k = 0; k + 1 < n; ++k) {
          double dk;
          if (SegmentRule(pts[3 * k], pts[3 * k + 1], pts[3 * k + 3], pts[3 * k + 4], px, py,
                          s_.bSearchStrictDist != 0, &dk) &&
              (!hit || dk < *d)) {
            *d = dk;
            seg = k;
            hit = true;
          }
        }
        if (!hit) return 0;
      } else if (!HitPoints3D(pts, false, px, py, d, &seg)) {
        return 0;
      }
      *sub = seg + 1;
      return 1;
    }
    case OBJ_POLYLINE:
      return HitPolylineMembers(r, count, px, py, d, sub);
    case OBJ_3DLINE: {
      namespace f = fields::line3d;
      return HitSegment(Get(r, f::x1), Get(r, f::y1), Get(r, f::z1), Get(r, f::x2), Get(r, f::y2),
                        Get(r, f::z2), true, px, py, d);
    }
    case OBJ_3DPOLY:
      return Hit3DLineMembers(r, count, false, px, py, d, sub);
    case OBJ_3DHOLE:
      return Hit3DLineMembers(r, count, true, px, py, d, sub);
    case OBJ_SYMBOL: {
      if (count < 3 || references_ == nullptr) return 0;
      // With the frame asked for, by the setting or by bit 0 of byte 17, only the edges of the
      // drawing's extents are tested and no records are copied.
      if (s_.bSymbolRect || (r->bytes[17] & 1)) {
        const document::COrvaneDoc* drawing = references_->Symbol(r, count);
        if (drawing == nullptr) return 0;
        const document::SymbolPlacement p = document::ReadSymbolPlacement(r);
        Matrix4x4 m;
        SetIdentity4x4(&m);
        document::COrvaneDoc::BuildPlacementMatrix(&m, p.x, p.y, p.z, p.xscale, p.yscale,
                                                   p.zrotate, p.xrotate, p.yrotate, p.zscale);
        return HitBoxEdges(drawing->extents(), true, &m.m[0][0], px, py, d);
      }
      std::vector<PrimitiveRecord> placed;
      const document::COrvaneDoc* drawing = nullptr;
      if (!FetchPlaced(r, count, false, &placed, &drawing)) return 0;
      // The drawing is marked as being expanded for as long as its members are tested, so that
      // FetchPlaced refuses it inside itself; the mark and the block lookup are undone after the
      // loop.
      expanding_.push_back(drawing);
      const document::COrvaneDoc* saved = drawing_;
      drawing_ = drawing;
      bool hit = false;
      const int n = static_cast<int>(placed.size()) - 1;
      for (PrimitiveSpan m : WalkPrimitives(placed.data(), n)) {
        const PrimitiveRecord& s = placed[m.index];
        if (s.type() == OBJ_FREE || s.type() >= kFirstSystemType) continue;
        if (!ReferenceMemberShown(r, count, false, *drawing, s.layer())) continue;
        double dk;
        int own = -1;
        if (HitTest(&s, m.count, px, py, &dk, &own, true, depth + 1) && (!hit || dk < *d)) {
          *d = dk;
          *sub = m.index + (own >= 0 ? own : 0);
          hit = true;
        }
      }
      drawing_ = saved;
      expanding_.pop_back();
      return hit;
    }
    case OBJ_IMAGE: {
      double xs[4], ys[4];
      ImageCorners(r, count, xs, ys);
      bool hit = false;
      for (int k = 0; k < 4; ++k) {
        double dk;
        if (HitSegment(xs[k], ys[k], 0, xs[(k + 1) % 4], ys[(k + 1) % 4], 0, false, px, py,
                       &dk) &&
            (!hit || dk < *d)) {
          *d = dk;
          hit = true;
        }
      }
      return hit;
    }
    case OBJ_RECTITEM: {
      if (!plan) return 0;
      namespace f = fields::rectitem;
      // The second pair of fields is a width and a height, measured right and down from the first
      // point: (10, 50) with 30 and 20 covers x from 10 to 40 and y from 30 to 50.
      const double x = Get(r, f::x1), y = Get(r, f::y1), w = Get(r, f::x2), h = Get(r, f::y2);
      if (px >= x && px <= x + w && py <= y && py >= y - h) {
        *d = 0;
        return 1;
      }
      if (!s_.bSearchStrictDist) return 0;
      const double cx[4] = {x, x + w, x + w, x}, cy[4] = {y, y, y - h, y - h};
      bool hit = false;
      for (int k = 0; k < 4; ++k) {
        double dk;
        if (SegmentRule(cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4], px, py, true, &dk) &&
            (!hit || dk < *d)) {
          *d = dk;
          hit = true;
        }
      }
      return hit;
    }
    case OBJ_PACKAGE: {
      // With BlockRect on, a package of this kind is no hit at all; its members are not tried.
      if (s_.BlockRect && r->bytes[16] == 1) return 0;
      bool hit = false;
      for (PrimitiveSpan m : WalkMembers(r, 0, count)) {
        const PrimitiveRecord& s = r[m.index];
        if (s.type() == OBJ_FREE || s.type() >= kFirstSystemType) continue;
        double dk;
        int own = -1;
        // The nearest member wins, and its part is counted from this package's head: a polyline at
        // offset 3 hit on its segment at offset 2 gives 5.
        if (HitTest(&s, m.count, px, py, &dk, &own, in_reference, depth + 1) &&
            (!hit || dk < *d)) {
          *d = dk;
          *sub = m.index + (own >= 0 ? own : 0);
          hit = true;
        }
      }
      return hit;
    }
    case OBJ_CAMERA: {
      if (count < 2) return 0;
      namespace f = fields::camera;
      // A camera is hit along the line between its two points.
      return HitSegment(Get(r, f::ex), Get(r, f::ey), Get(r, f::ez), Get(r, f::tx),
                        Get(r, f::ty), Get(r, f::tz), true, px, py, d);
    }
    case OBJ_LIGHT: {
      if (count < 2) return 0;
      namespace f = fields::light;
      const double x0 = Get(r, f::x0), y0 = Get(r, f::y0), z0 = Get(r, f::z0);
      if (LightPositionOnly(Get(r, f::refno)))
        return HitSegment(x0, y0, z0, x0, y0, z0, true, px, py, d);
      return HitSegment(x0, y0, z0, Get(r, f::x1), Get(r, f::y1), Get(r, f::z1), true, px, py, d);
    }
    case OBJ_PROPERTY:
      // Inside a reference a property must not count, since it would turn a reference that was
      // missed into a hit.
      if (in_reference) return 0;
      // A property has no place of its own: it counts as a hit that every
      // real hit ranks ahead of.
      *d = kPropertyDistance;
      return 1;
    default:
      return 0;
  }
}

// Gives the square of the distance and leaves the root to the caller. The plan view ignores the
// height; a result that is not finite counts as a failure.
bool PickView::ProjectedDistance2(double wx, double wy, double wz, double x, double y,
                                  double* d2, bool volume_test) const {
  double u = wx, v = wy;
  if (t_.m_nProjection != 0) {
    if (t_.DrafterRotates()) t_.RotateToView(u, v, &u, &v);
    double w;
    t_.ProjectToView(u, v, wz, &u, &v, &w);
    if (t_.m_nProjection == kPerspective) {
      // The volume test takes the coordinates before the perspective divide, so it has to stand
      // ahead of it.
      if (volume_test && t_.PerspectiveOutCode(u, v, w) != 0) return false;
      t_.PerspectiveDivide(&u, &v, &w);
    }
  }
  *d2 = (u - x) * (u - x) + (v - y) * (v - y);
  return std::isfinite(*d2);
}

}  // namespace view::pick
