/*
 * Turns mouse input on placeholder records into a selection, a drag rectangle and, at the release,
 * a moved record. Press, DoubleClick and RightPress share one order: refresh items_ through
 * UpdateItemRects, clear dragging_, then hit-test the fresh rectangles and select the result. Move
 * changes only current_, computed from start_, and Release hands the start and end rectangles to
 * MoveItemRecord, the one call here that writes to the document. DrawTracker paints current_
 * during a drag and the selected record's own place otherwise.
 */
#include "view/input/placeholder_tracker.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"
#include "geometry/records_ahead.h"

namespace view::input {

namespace {

using document::ItemScreenRect;
using document::TrackerHandle;

bool Near(int a, int b) { return std::abs(a - b) <= kTrackerHandleReach; }

constexpr int kRopCopy = 13;

}  // namespace

// Tests in three stages: the rectangle grown by the reach, the eight handles, then the bare
// rectangle. The handle is written only when the result is true.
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
  // Corners stand before sides in the list, so they win where reaches overlap. On a rectangle 6
  // pixels wide from x = 0 the top middle lies at 3, within 4 of the left edge, so a hit there
  // gives kTopLeft.
  for (const Spot& s : spots)
    if (Near(x, s.x) && Near(y, s.y)) {
      *handle = s.handle;
      return true;
    }
  // A point in the grown margin but away from the handles is a miss: for a square from 0 to 100,
  // (25, -3) passes the first test, is near no handle and is rejected here.
  if (x < left || x > right || y < top || y > bottom) return false;
  *handle = TrackerHandle::kInside;
  return true;
}

TrackerStyle SetupTrackerStyle(bool selected, bool linked, bool open) {
  TrackerStyle s;
  s.resize_inside = selected;
  s.dotted_border = linked;
  s.solid_border = !linked;
  s.hatch_inside = open;
  return s;
}

ItemScreenRect TrackerFrameRect(const ItemScreenRect& r) {
  ItemScreenRect f{std::min(r.left, r.right), std::min(r.top, r.bottom),
                   std::max(r.left, r.right), std::max(r.top, r.bottom)};
  f.right = std::max(f.right, f.left + kTrackerMinimumSize);
  f.bottom = std::max(f.bottom, f.top + kTrackerMinimumSize);
  return f;
}

void DrawTrackerFrame(Canvas& c, const ItemScreenRect& rect, const TrackerStyle& style,
                      ColorValue color) {
  const ItemScreenRect f = TrackerFrameRect(rect);
  const PenDescription pen_before = c.pen();
  const int rop_before = c.SetRop(kRopCopy);
  // The border runs on the last pixel inside the rectangle.
  const int right = f.right - 1, bottom = f.bottom - 1;
  if (style.solid_border || style.dotted_border) {
    c.SetPen({true, style.dotted_border ? 2 : 0, 1, color});
    c.MoveTo(f.left, f.top);
    c.LineTo(right, f.top);
    c.LineTo(right, bottom);
    c.LineTo(f.left, bottom);
    c.LineTo(f.left, f.top);
  }
  if (style.hatch_inside) {
    // Lines x + y = k, every kTrackerHatchStep pixels, cut to the inside.
    c.SetPen({true, 0, 1, color});
    // Each k is one line, its ends clamped to the frame. For a frame from (0, 0) to (20, 10),
    // right is 19 and bottom 9; k = 12 gives x1 = max(0, 3) = 3, y1 = 9 and x2 = min(19, 12) = 12,
    // y2 = 0. The bounds leave out the two corners, where a line would shrink to a point.
    for (int k = f.left + f.top + kTrackerHatchStep; k < right + bottom; k += kTrackerHatchStep) {
      const int x1 = std::max(f.left, k - bottom), y1 = k - x1;
      const int x2 = std::min(right, k - f.top), y2 = k - x2;
      c.MoveTo(x1, y1);
      c.LineTo(x2, y2);
    }
  }
  if (style.resize_inside) {
    // TrackerFrameRect guarantees 8 pixels each way, so the size stays 7 as long as the handle
    // constant is below the minimum frame size.
    const int size = std::min({kTrackerHandleSize, f.right - f.left, f.bottom - f.top});
    const int mx = (f.left + f.right - size) / 2, my = (f.top + f.bottom - size) / 2;
    const int xs[3] = {f.left, mx, f.right - size}, ys[3] = {f.top, my, f.bottom - size};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (i != 1 || j != 1) c.FillRect({xs[i], ys[j], xs[i] + size, ys[j] + size}, color);
  }
  // The canvas is shared with the caller, so its raster operation and pen go back to what they
  // were on entry.
  c.SetRop(rop_before);
  c.SetPen(pen_before);
}

bool PlaceholderTracker::ScreenRectOf(int record, ItemScreenRect* rect) const {
  const document::COrvaneDoc& doc = read_only();
  // Callers pass selected_ and old selections unchecked, so -1 and indexes past the end must come
  // out as false here.
  if (record < 0 || record >= doc.used_count()) return false;
  const geometry::PrimitiveRecord* r = doc.RecordAt(record);
  if (r == nullptr || r->type() != geometry::OBJ_RECTITEM) return false;
  document::ItemPlacement item;
  item.record = record;
  item.x = r->Get<double>(16), item.y = r->Get<double>(24);
  item.width = r->Get<double>(32), item.height = r->Get<double>(40);
  document::SetItemVSConv(&item, view_, doc.page_settings().drawing_scale);
  *rect = item.rect;
  return true;
}

void PlaceholderTracker::UpdateItemRects() {
  const document::COrvaneDoc& doc = read_only();
  items_.clear();
  // The stamp is kept plus one so that the initial 0 means "never searched": a drawing whose stamp
  // is 0 is compared as 1 and still gets its first walk.
  if (found_at_stamp_ != doc.records_stamp() + 1 || found_in_ != doc.records() ||
      found_used_ != doc.used_count()) {
    found_records_.clear();
    // When the walk is skipped the empty list is still recorded as the result for this stamp,
    // address and count.
    if (!doc.KnownToHoldNoRectItemRecords()) {
      geometry::RecordsAhead ahead(doc.records(), doc.used_count());
      for (geometry::PrimitiveSpan p :
           geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
        ahead.At(p.index);
        if (doc.RecordAt(p.index)->type() == geometry::OBJ_RECTITEM) found_records_.push_back(p.index);
      }
    }
    found_at_stamp_ = doc.records_stamp() + 1;
    found_in_ = doc.records();
    found_used_ = doc.used_count();
  }
  for (const int record : found_records_) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(record);
    document::ItemPlacement item;
    item.number = r->Get<std::uint32_t>(48);
    item.record = record;
    ScreenRectOf(record, &item.rect);
    item.previous = item.rect;
    items_.push_back(item);
  }
}

// Runs through the whole list instead of stopping at the first hit, so a later item replaces an
// earlier one even if the earlier was hit on a handle. With -1 the outputs are left untouched, so
// callers must test the record first.
int PlaceholderTracker::HitTestItems(int x, int y, ItemScreenRect* rect,
                                     TrackerHandle* handle) const {
  int found = -1;
  for (const document::ItemPlacement& item : items_) {
    TrackerHandle hit;
    if (HitTestTracker(item.rect, x, y, &hit)) {
      found = item.record;
      *rect = item.rect;
      *handle = hit;
    }
  }
  return found;
}

void PlaceholderTracker::InvalidateItem(int record) {
  // The view repaints as a whole; a record that is no placeholder needs none.
  ItemScreenRect rect;
  if (ScreenRectOf(record, &rect) && host_.invalidate) host_.invalidate();
}

void PlaceholderTracker::SetSelection(int record) {
  if (record == selected_) return;
  const int old = selected_;
  // Set before the host is asked to repaint, so that a repaint done at once already shows the new
  // selection.
  selected_ = record;
  InvalidateItem(old);
  InvalidateItem(record);
}

void PlaceholderTracker::DrawTracker(Canvas& canvas, ColorValue color) const {
  ItemScreenRect rect;
  // Without a drag the rectangle is worked out from the record and the current view, not taken
  // from items_, so the frame follows a zoom before the next UpdateItemRects.
  if (dragging_) rect = current_;
  else if (!ScreenRectOf(selected_, &rect)) return;
  // A placeholder is never linked nor open in another program.
  const TrackerStyle style = SetupTrackerStyle(true, false, false);
  if (style.Shows()) DrawTrackerFrame(canvas, rect, style, color);
}

void PlaceholderTracker::Press(unsigned flags, int x, int y) {
  ItemScreenRect rect;
  TrackerHandle handle{};
  UpdateItemRects();
  // Cleared before SetSelection, whose repaint request could otherwise have DrawTracker show the
  // rectangle of the previous drag.
  dragging_ = false;
  SetSelection(HitTestItems(x, y, &rect, &handle));
  if (selected_ < 0) {
    if (host_.leave_mode) host_.leave_mode();
    return;
  }
  dragging_ = true;
  handle_ = handle;
  press_x_ = x, press_y_ = y;
  start_ = current_ = rect;
  // Needed as well as SetSelection, which does nothing when the pressed item was already selected.
  if (host_.invalidate) host_.invalidate();
}

void PlaceholderTracker::Move(unsigned flags, int x, int y) {
  if (!dragging_) return;
  const int dx = x - press_x_, dy = y - press_y_;
  // Each move starts again from start_, so steps do not add up. With kTopLeft pressed at (10, 10)
  // and the mouse at (15, 7), dx = 5 and dy = -3: the left side goes 5 right and the top 3 up,
  // whatever moves came between.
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
  // Takes the release point into current_. It must run while dragging_ is still set, because Move
  // returns at once without it.
  Move(flags | kMkLButton, x, y);
  dragging_ = false;
  // A rectangle turned inside out by the drag is put right way round.
  ItemScreenRect to = current_;
  if (to.left > to.right) std::swap(to.left, to.right);
  if (to.top > to.bottom) std::swap(to.top, to.bottom);
  const int moved = document::MoveItemRecord(&doc_, selected_, view_,
                                             doc_.page_settings().drawing_scale, start_, to);
  // The placement can end up at another record index, which the selection follows; a negative
  // result keeps the old one.
  if (moved >= 0) selected_ = moved;
  UpdateItemRects();
  if (host_.invalidate) host_.invalidate();
}

void PlaceholderTracker::DoubleClick(unsigned flags, int x, int y) {
  ItemScreenRect rect;
  TrackerHandle handle{};
  UpdateItemRects();
  // Ends a drag begun by an earlier press without placing anything; the release that follows then
  // returns early.
  dragging_ = false;
  SetSelection(HitTestItems(x, y, &rect, &handle));
  // A miss drops the selection but, unlike Press and RightPress, does not leave the mode.
  if (selected_ < 0) return;
  if (host_.invalidate) host_.invalidate();
  if (host_.run_verb) host_.run_verb((flags & kMkControl) ? kVerbOpen : kVerbPrimary);
}

void PlaceholderTracker::RightPress(unsigned flags, int x, int y) {
  ItemScreenRect rect;
  TrackerHandle handle{};
  UpdateItemRects();
  dragging_ = false;
  // Selected before the menu opens, since the menu acts on the selected item.
  SetSelection(HitTestItems(x, y, &rect, &handle));
  if (selected_ < 0) {
    if (host_.leave_mode) host_.leave_mode();
    return;
  }
  if (host_.show_item_menu) host_.show_item_menu(x, y);
}

}  // namespace view::input
