// The search under the cursor through the grid of plan bounds. It gathers
// the same hits the linear scan would rank among the ten nearest, then
// offers them to the cache in record order, so that ties, the order of the
// cache and the stop at the first text are those of the scan.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "view/pick/pick_index.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace view::pick {

using namespace geometry;

PlanPickIndex* PickView::PlanIndex() {
  if (!use_index_ || t_.m_nProjection != 0) return nullptr;
  const document::COrvaneDoc& doc = doc_;
  const PrimitiveRecord* recs = doc.records();
  const int n = doc.used_count();
  if (recs == nullptr || n < 0) return nullptr;
  const PickIndexKey key{recs, n, doc.page_settings().drawing_scale};
  if (!index_) index_ = std::make_unique<PlanPickIndex>();
  index_->Refresh(recs, key, doc.records_stamp(), index_compares_records_);
  return index_.get();
}

int PickView::index_builds() const { return index_ ? index_->builds() : 0; }

bool PickView::IndexedCollect(const PickFilter& f) {
  PlanPickIndex* index = PlanIndex();
  if (index == nullptr) return false;
  const document::COrvaneDoc& doc = doc_;
  const PrimitiveRecord* recs = doc.records();
  const int n = doc.used_count();
  const int start = std::max(0, f.startIndex);
  // A start inside a primitive walks other records than the grid knows.
  if (start > 0 && !index->IsHead(start)) return false;

  const bool strict = s_.bSearchStrictDist != 0;
  struct Hit {
    int index;
    double d;
    int sub;
  };
  std::vector<Hit> hits;
  auto test = [&](int i, Hit* hit) {
    const PrimitiveRecord& r = recs[i];
    const int type = r.type();
    if (type == OBJ_FREE || type >= kFirstSystemType || !IsLive(r)) return false;
    const int layer = r.layer();
    const bool locked = doc.IsLayerLocked(layer);
    const bool selected = (r.flag() & kFlagSelected) != 0;
    if (doc.IsLayerHidden(layer) || !(f.lockFilter & (locked ? 2 : 1)) ||
        !(f.stateFilter & (selected ? 2 : 1)) || !PassesEditFilter(r, f.editFilter))
      return false;
    const int count = std::min(RecordStep(r), n - i);
    hit->index = i;
    hit->sub = -1;
    hit->d = 0;
    return HitTest(&r, count, f.x, f.y, &hit->d, &hit->sub, false, 0) != 0;
  };
  auto stops = [&](int i) {
    const int type = recs[i].type();
    return type == OBJ_TEXT || type == OBJ_NUMTEXT || type == OBJ_RECTITEM;
  };

  // Without strict distances the scan ends at the first text or embedded
  // item hit; such a hit is a click inside its box, so only primitives
  // whose bounds hold the cursor can be it.
  int last = n - 1;
  if (!strict) {
    int first_stop = n;
    index->VisitContaining(f.x, f.y, [&](int i) {
      Hit h;
      if (i >= start && i < first_stop && stops(i) && test(i, &h)) first_stop = i;
    });
    if (first_stop < n) {
      last = first_stop;
      early_stop_ = true;
    }
  }

  std::vector<double> nearest;
  index->VisitOutward(
      f.x, f.y,
      [&](double lower_bound) {
        // Distances the cache can hold (it never stores a NaN).
        nearest.clear();
        for (const Hit& h : hits)
          if (h.d == h.d) nearest.push_back(h.d);
        if (static_cast<int>(nearest.size()) < kPickSlots) return true;
        std::nth_element(nearest.begin(), nearest.begin() + (kPickSlots - 1), nearest.end());
        return !(nearest[kPickSlots - 1] < lower_bound);
      },
      [&](int i) {
        Hit h;
        if (i >= start && i <= last && test(i, &h)) hits.push_back(h);
      });

  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.index < b.index; });
  for (const Hit& h : hits) cache_.Insert(h.index, h.d, h.sub);
  return true;
}

bool PickView::IndexedScan(const PickFilter& f, ScanKind kind) {
  PlanPickIndex* index = PlanIndex();
  if (index == nullptr) return false;
  const document::COrvaneDoc& doc = doc_;
  const PrimitiveRecord* recs = doc.records();
  const int n = doc.used_count();
  const int start = std::max(0, f.startIndex);
  if (start > 0 && !index->IsHead(start)) return false;
  const bool strict = s_.bSearchStrictDist != 0;

  // Without strict distances the scan ends at the first text or embedded
  // item hit, which only a primitive whose bounds hold the cursor can be.
  int last = n - 1;
  const bool may_stop = !strict && (TypeAdmitted(f.typeMask, OBJ_TEXT) ||
                                    TypeAdmitted(f.typeMask, OBJ_NUMTEXT) ||
                                    TypeAdmitted(f.typeMask, OBJ_RECTITEM));
  if (may_stop) {
    auto stops = [&](int i) {
      const PrimitiveRecord& r = recs[i];
      const int type = r.type();
      if (type != OBJ_TEXT && type != OBJ_NUMTEXT && type != OBJ_RECTITEM) return false;
      if (!IsLive(r) || !TypeAdmitted(f.typeMask, type)) return false;
      const int layer = r.layer();
      const bool locked = doc.IsLayerLocked(layer);
      const bool selected = (r.flag() & kFlagSelected) != 0;
      if (doc.IsLayerHidden(layer) || !(f.lockFilter & (locked ? 2 : 1)) ||
          !(f.stateFilter & (selected ? 2 : 1)) ||
          (kind != ScanKind::kNearest && !PassesEditFilter(r, f.editFilter)))
        return false;
      double d = 0;
      int sub = -1;
      return HitTest(&r, std::min(RecordStep(r), n - i), f.x, f.y, &d, &sub, false, 0) != 0;
    };
    int first_stop = n;
    index->VisitContaining(f.x, f.y, [&](int i) {
      if (i >= start && i < first_stop && stops(i)) first_stop = i;
    });
    if (first_stop < n) last = first_stop;
  }

  // Find the primitives that give hits, nearest cells first, until nothing
  // unvisited can come nearer than the tenth hit; then scan those again in
  // record order, so that the cache, its ties and its placed copies are
  // those of the scan over every record.
  std::vector<int> hitting;
  index->VisitOutward(
      f.x, f.y,
      [&](double lower_bound) { return !(cache_[kPickSlots - 1].distance < lower_bound); },
      [&](int i) {
        if (i < start || i > last) return;
        const long long before = offered_;
        ScanPrimitive(recs, n, i, f, kind, strict);
        if (offered_ != before) hitting.push_back(i);
      });
  std::sort(hitting.begin(), hitting.end());
  cache_.Reset();
  for (int i : hitting) {
    if (ScanPrimitive(recs, n, i, f, kind, strict)) {
      early_stop_ = true;
      early_index_ = i;
      break;
    }
  }
  return true;
}

bool PickView::EndPointCandidates(double x, double y, std::vector<int>* heads) {
  const double tol = t_.m_PickTolerance;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(tol)) return false;
  PlanPickIndex* index = PlanIndex();
  if (index == nullptr) return false;
  // A point counts when it lies strictly within the radius, so inside this
  // box; primitives with empty bounds come along (a short text still offers
  // its insertion point).
  const double r = std::fabs(tol);
  index->VisitBox(x - r, y - r, x + r, y + r, true, [&](int i) { heads->push_back(i); });
  std::sort(heads->begin(), heads->end());
  return true;
}

bool PickView::RectCandidates(double x1, double y1, double x2, double y2,
                              std::vector<int>* heads) {
  if (t_.m_bDrafter) return false;  // the rules turn some shapes into the drafter frame
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return false;
  PlanPickIndex* index = PlanIndex();
  if (index == nullptr) return false;
  index->VisitBox(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), true,
                  [&](int i) { heads->push_back(i); });
  std::sort(heads->begin(), heads->end());
  return true;
}

}  // namespace view::pick
