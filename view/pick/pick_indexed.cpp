// The search under the cursor through the grid of plan bounds. It gathers
// the same hits the linear scan would rank among the ten nearest, then
// offers them to the cache in record order, so that ties, the order of the
// cache and the stop at the first text are those of the scan.
#include <algorithm>
#include <utility>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "view/pick/pick_index.h"
#include "view/pick/pick_view.h"
#include "view/view_transform.h"

namespace view::pick {

using namespace geometry;

bool PickView::IndexedCollect(const PickFilter& f) {
  if (!use_index_ || t_.m_nProjection != 0) return false;
  const document::COrvaneDoc& doc = doc_;
  const PrimitiveRecord* recs = doc.records();
  const int n = doc.used_count();
  if (recs == nullptr) return false;
  if (n < 0) return false;
  const PickIndexKey key{recs, n, doc.page_settings().drawing_scale};
  if (!index_) index_ = std::make_unique<PlanPickIndex>();
  if (!index_->Matches(recs, key)) index_->Build(recs, n, key);
  const int start = std::max(0, f.startIndex);
  // A start inside a primitive walks other records than the grid knows.
  if (start > 0 && !index_->IsHead(start)) return false;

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
    index_->VisitContaining(f.x, f.y, [&](int i) {
      Hit h;
      if (i >= start && i < first_stop && stops(i) && test(i, &h)) first_stop = i;
    });
    if (first_stop < n) {
      last = first_stop;
      early_stop_ = true;
    }
  }

  std::vector<double> nearest;
  index_->VisitOutward(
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

}  // namespace view::pick
