#include "view/input/placeholder_tracker.h"

#include <algorithm>
#include <cstdlib>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace view::input {

namespace {

using document::ItemScreenRect;
using document::TrackerHandle;

bool Near(int a, int b) { return std::abs(a - b) <= kTrackerHandleReach; }

}  // namespace

bool HitTestTracker(const ItemScreenRect& r, int x, int y, TrackerHandle* handle) {
  const int left = std::min(r.left, r.right), right = std::max(r.left, r.right);
  const int top = std::min(r.top, r.bottom), bottom = std::max(r.top, r.bottom);
  if (x < left - kTrackerHandleReach || x > right + kTrackerHandleReach ||
      y < top - kTrackerHandleReach || y > bottom + kTrackerHandleReach)
    return false;
  const int mx = (left + right) / 2, my = (top + bottom) / 2;
  struct Spot {
    int x, y;
    TrackerHandle handle;
  } const spots[] = {
      {left, top, TrackerHandle::kTopLeft},     {right, top, TrackerHandle::kTopRight},
      {right, bottom, TrackerHandle::kBottomRight}, {left, bottom, TrackerHandle::kBottomLeft},
      {mx, top, TrackerHandle::kTop},           {right, my, TrackerHandle::kRight},
      {mx, bottom, TrackerHandle::kBottom},     {left, my, TrackerHandle::kLeft},
  };
  for (const Spot& s : spots)
    if (Near(x, s.x) && Near(y, s.y)) {
      *handle = s.handle;
      return true;
    }
  if (x < left || x > right || y < top || y > bottom) return false;
  *handle = TrackerHandle::kInside;
  return true;
}

int PlaceholderTracker::HitTestItems(int x, int y, ItemScreenRect* rect,
                                     TrackerHandle* handle) const {
  int found = -1;
  for (geometry::PrimitiveSpan p :
       geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
    const geometry::PrimitiveRecord* r = doc_.RecordAt(p.index);
    if (r->type() != geometry::OBJ_RECTITEM) continue;
    document::ItemPlacement item;
    item.x = r->Get<double>(16), item.y = r->Get<double>(24);
    item.width = r->Get<double>(32), item.height = r->Get<double>(40);
    document::SetItemVSConv(&item, view_, doc_.page_settings().drawing_scale);
    TrackerHandle hit;
    if (HitTestTracker(item.rect, x, y, &hit)) {
      found = p.index;
      *rect = item.rect;
      *handle = hit;
    }
  }
  return found;
}

void PlaceholderTracker::Press(unsigned flags, int x, int y) {
  ItemScreenRect rect;
  TrackerHandle handle;
  selected_ = HitTestItems(x, y, &rect, &handle);
  dragging_ = false;
  if (selected_ < 0) {
    if (host_.leave_mode) host_.leave_mode();
    return;
  }
  dragging_ = true;
  handle_ = handle;
  press_x_ = x, press_y_ = y;
  start_ = current_ = rect;
  if (host_.invalidate) host_.invalidate();
}

void PlaceholderTracker::Move(unsigned flags, int x, int y) {
  if (!dragging_) return;
  const int dx = x - press_x_, dy = y - press_y_;
  ItemScreenRect r = start_;
  switch (handle_) {
    case TrackerHandle::kInside:
      r = {start_.left + dx, start_.top + dy, start_.right + dx, start_.bottom + dy};
      break;
    case TrackerHandle::kTopLeft: r.left += dx, r.top += dy; break;
    case TrackerHandle::kTopRight: r.right += dx, r.top += dy; break;
    case TrackerHandle::kBottomRight: r.right += dx, r.bottom += dy; break;
    case TrackerHandle::kBottomLeft: r.left += dx, r.bottom += dy; break;
    case TrackerHandle::kTop: r.top += dy; break;
    case TrackerHandle::kRight: r.right += dx; break;
    case TrackerHandle::kBottom: r.bottom += dy; break;
    case TrackerHandle::kLeft: r.left += dx; break;
  }
  if ((flags & kMkShift) && handle_ != TrackerHandle::kInside)
    r = document::AdjustTrackerRect(start_, current_, r, handle_);
  current_ = r;
  if (host_.invalidate) host_.invalidate();
}

void PlaceholderTracker::Release(unsigned flags, int x, int y) {
  if (!dragging_) return;
  Move(flags | kMkLButton, x, y);
  dragging_ = false;
  // A rectangle turned inside out by the drag is put right way round.
  ItemScreenRect to = current_;
  if (to.left > to.right) std::swap(to.left, to.right);
  if (to.top > to.bottom) std::swap(to.top, to.bottom);
  const int moved = document::MoveItemRecord(&doc_, selected_, view_,
                                             doc_.page_settings().drawing_scale, start_, to);
  if (moved >= 0) selected_ = moved;
  if (host_.invalidate) host_.invalidate();
}

void PlaceholderTracker::DoubleClick(unsigned flags, int x, int y) {
  ItemScreenRect rect;
  TrackerHandle handle;
  dragging_ = false;
  selected_ = HitTestItems(x, y, &rect, &handle);
  if (selected_ >= 0 && host_.show_unavailable) host_.show_unavailable();
}

void PlaceholderTracker::RightPress(unsigned flags, int x, int y) {
  ItemScreenRect rect;
  TrackerHandle handle;
  dragging_ = false;
  selected_ = HitTestItems(x, y, &rect, &handle);
  if (selected_ < 0) {
    if (host_.leave_mode) host_.leave_mode();
    return;
  }
  if (host_.show_item_menu) host_.show_item_menu(x, y);
}

}  // namespace view::input
