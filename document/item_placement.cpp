/*
 * Converts an item's placement between drawing units and screen pixels and writes the result to
 * the drawing as a record. Placing goes from units to pixels, and moving goes from pixels back to
 * units. Both end in the same helper, which adds a new record, so a move is a removal followed by
 * an addition. ItemPlacement carries the state between calls: `previous` decides whether the size
 * is retaken from the pixels, and `record` remembers where the item's record lies. Tracker
 * resizing, picture sizing and the dropped-file test stand apart and touch no document.
 */
#include "document/item_placement.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace document {

namespace {

// Whole pixels of a length, the fraction dropped; lengths no pixel count
// can hold are capped.
int Pixels(double length) {
  // The range tests come before the cast because converting a double that int cannot hold is
  // undefined. Truncation goes toward zero: 12.9 gives 12 and -12.9 gives -12. NaN and infinity
  // give 0.
  if (!std::isfinite(length)) return 0;
  const double t = std::trunc(length);
  if (t > 1e9) return 1000000000;
  if (t < -1e9) return -1000000000;
  return static_cast<int>(t);
}

void UpdateScales(ItemPlacement* item, double plot_scale) {
  // Without a cached extent there is nothing to divide by, so the scales keep their former values.
  if (item->cached_cx == 0 || item->cached_cy == 0) return;
  // With plot_scale 0.01, a width of 5000 and a cached extent of 2500, this gives 0.01 * 100 /
  // 2500 * 5000 = 2: the item is shown at twice its cached size.
  item->x_scale = plot_scale * 100 / item->cached_cx * item->width;
  item->y_scale = plot_scale * 100 / item->cached_cy * item->height;
}

bool IsItemRecord(const COrvaneDoc& doc, int index, std::uint32_t number) {
  // The bounds test must come first, since the record is dereferenced right after it. The number
  // is compared as well, because a remembered index may by now hold another item's record.
  if (index < 0 || index >= doc.used_count()) return false;
  const geometry::PrimitiveRecord* r = doc.RecordAt(index);
  return r->type() == geometry::OBJ_RECTITEM && geometry::IsLive(*r) &&
         r->Get<std::uint32_t>(48) == number;
}

int AddPlacementRecord(COrvaneDoc* doc, ItemPlacement* item) {
  const int index = doc->AddRectItem(item->x, item->y, item->width, item->height, item->number);
  // On failure item->record keeps its former value; it changes only once the new record exists.
  if (index < 0) return -1;
  doc->DrawPrimitive(index, 1);
  doc->MarkPrimitiveCreated(index, 1);
  item->record = index;
  return index;
}

}  // namespace

int SetItemVSConv(ItemPlacement* item, const ItemView& view, double plot_scale) {
  int px = 0, py = 0;
  view.WorldToScreen(item->x, item->y, &px, &py);
  item->rect = {px, py, px + Pixels(view.PixelsPerUnitX() * item->width),
                py + Pixels(view.PixelsPerUnitY() * item->height)};
  // Making both rectangles equal marks the size as in step with the pixels, so converting straight
  // back does not replace the exact width and height by truncated ones.
  item->previous = item->rect;
  UpdateScales(item, plot_scale);
  return 1;
}

int SetItemSVConv(ItemPlacement* item, const ItemView& view) {
  view.ScreenToWorld(item->rect.left, item->rect.top, &item->x, &item->y);
  // A rectangle that was only shifted counts as changed too, and its size is then taken from whole
  // pixels. At 4 pixels per unit a width of 10.1 shows as 40 pixels and comes back as 10.
  if (item->rect != item->previous) {
    const double kx = view.PixelsPerUnitX(), ky = view.PixelsPerUnitY();
    // A scale of zero, a negative one or NaN would give a useless size, so the old one stays.
    if (kx > 0 && ky > 0) {
      item->width = (item->rect.right - item->rect.left) / kx;
      item->height = std::fabs(static_cast<double>(item->rect.bottom - item->rect.top)) / ky;
    }
    item->previous = item->rect;
  }
  return 1;
}

int PlaceAt(COrvaneDoc* doc, ItemPlacement* item, const ItemView& view, double plot_scale,
            double x, double y, double width, double height) {
  if (!doc) return -1;
  item->x = x;
  item->y = y;
  item->width = width;
  item->height = height;
  SetItemVSConv(item, view, plot_scale);
  return AddPlacementRecord(doc, item);
}

int MoveToRect(COrvaneDoc* doc, ItemPlacement* item, const ItemView& view, double plot_scale,
               const ItemScreenRect& rect) {
  if (!doc) return -1;
  // Only `rect` is replaced here; `previous` must still hold the older rectangle, or the
  // conversion would not notice a resize. The scales follow last because they depend on the new
  // width and height.
  item->rect = rect;
  SetItemSVConv(item, view);
  UpdateScales(item, plot_scale);
  return AddPlacementRecord(doc, item);
}

bool RemovePrimitive(COrvaneDoc* doc, ItemPlacement* item, const std::vector<ItemView*>& views) {
  if (!doc) return false;
  int index = IsItemRecord(*doc, item->record, item->number) ? item->record : -1;
  // The remembered index is tried first and the search by number is the fallback. The index found
  // is checked again below before anything is deleted.
  if (index < 0 && item->number != 0) index = doc->FindRectItemIndex(item->number);
  if (index < 0 || !IsItemRecord(*doc, index, item->number)) return false;
  doc->DeletePrimitive(index, 1);
  item->record = -1;
  // item->rect still holds the rectangle the item was shown in, so this repaints the area it
  // leaves.
  UpdateViews(*item, views);
  return true;
}

RegionPictureSize ComputeRegionPictureSize(double x1, double y1, double x2, double y2,
                                           double plot_scale, bool perspective,
                                           double paper_width) {
  RegionPictureSize size;
  const double w = (x2 - x1) * plot_scale, h = plot_scale * (y2 - y1);
  // Written as !(plot_scale > 0) so that NaN is turned away along with zero and negative scales.
  if (!std::isfinite(w) || !std::isfinite(h) || !(plot_scale > 0)) return size;
  double c = 100;
  if (perspective && std::isfinite(paper_width) && paper_width > 0)
    c = paper_width / plot_scale * 50;
  // Sides in whole units, capped where no pixel count can hold them, so
  // that a huge region still steps down instead of overflowing.
  auto side = [](double v) { return std::fabs(v) > 1e12 ? 1e12 : std::trunc(v); };
  // A region 50000 units wide at plot scale 0.01 has w = 500. Factor 100 gives 50000, then 90, 80
  // and 70 are still too large, and 60 gives 30000, which fits. If nothing fits within the 1000
  // tries, the size stays 0 with factor 0.
  for (int guard = 0; guard < 1000 && c > 0; ++guard) {
    const double cx = side(c * w), cy = side(c * h);
    if (cx <= 32000 && cy <= 32000) {
      size.factor = c;
      size.cx = static_cast<int>(cx);
      size.cy = static_cast<int>(cy);
      return size;
    }
    c = c > 10 ? c - 10 : c * 0.1;
  }
  return size;
}

ItemScreenRect AdjustTrackerRect(const ItemScreenRect& start, const ItemScreenRect& last,
                                 ItemScreenRect rect, TrackerHandle handle) {
  const double start_width = start.right - start.left;
  const double r = start_width == 0 ? 1.0 : (start.bottom - start.top) / start_width;
  const double width = rect.right - rect.left, height = rect.bottom - rect.top;
  // A ratio of 0 is turned away here because the cases below divide by r.
  if (width == 0 || height == 0 || !std::isfinite(r) || r == 0) return rect;
  switch (handle) {
    case TrackerHandle::kTop:
    case TrackerHandle::kBottom:
      rect.right = rect.left + Pixels(height / r);
      break;
    case TrackerHandle::kLeft:
    case TrackerHandle::kRight:
      rect.bottom = rect.top + Pixels(width * r);
      break;
    case TrackerHandle::kTopLeft:
    case TrackerHandle::kTopRight:
    case TrackerHandle::kBottomRight:
    case TrackerHandle::kBottomLeft:
      // From a start of 100 x 50, r is 0.5. A drag to 100 x 80 has 50 < 80, so the width becomes
      // 80 / 0.5 = 160. A drag to 200 x 60 has 100 >= 60, so the height becomes 100.
      if (width * r < height) {
        if (rect.left == last.left) rect.right = rect.left + Pixels(height / r);
        else rect.left = rect.right - Pixels(height / r);
      } else {
        if (rect.top != last.top) rect.top = rect.bottom - Pixels(width * r);
        else rect.bottom = rect.top + Pixels(width * r);
      }
      break;
    case TrackerHandle::kInside:
      break;
  }
  return rect;
}

int MoveItemRecord(COrvaneDoc* doc, int record, const ItemView& view, double plot_scale,
                   const ItemScreenRect& from, const ItemScreenRect& to) {
  if (!doc || from == to || record < 0 || record >= doc->used_count()) return -1;
  const geometry::PrimitiveRecord r = *doc->RecordAt(record);
  if (r.type() != geometry::OBJ_RECTITEM || !geometry::IsLive(r)) return -1;
  ItemPlacement item;
  item.number = r.Get<std::uint32_t>(48);
  item.record = record;
  item.x = r.Get<double>(16), item.y = r.Get<double>(24);
  item.width = r.Get<double>(32), item.height = r.Get<double>(40);
  item.rect = from;
  // `from` and `to` are known to differ here, so MoveToRect sees a change and takes the new size
  // from `to`.
  item.previous = from;
  // The new record carries the old one's layer, colour, line type, width
  // and group.
  const CurrentAttributes saved = doc->current_attributes();
  // `saved` is a copy while `current` is a reference into the document, so the assignments below
  // change what the document uses until `saved` is put back.
  CurrentAttributes& current = doc->current_attributes();
  current.layer = static_cast<std::uint16_t>(r.attr() & geometry::kLayerMask);
  current.color = r.color();
  current.ltype = r.ltype();
  current.width = r.width();
  current.group = r.Get<std::uint16_t>(10);
  doc->BeginUndoStep();
  int index = -1;
  // The new record is added only when the old one was really removed, so the item is not doubled.
  // The empty view list means that the removal repaints no view through UpdateViews.
  if (RemovePrimitive(doc, &item, {})) index = MoveToRect(doc, &item, view, plot_scale, to);
  doc->current_attributes() = saved;
  if (index >= 0) doc->SetModifiedFlag(true);
  return index;
}

bool DroppedFileIsDrawing(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  // The folder part is cut off first so that a dot in a folder name does not count: "a.dwg/readme"
  // has no extension.
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF, which bytes above 127 can be where char is signed.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* kind : {"MPP", "MPW", "MPZ", "MDL", "DWG", "DXF"})
    if (extension.find(kind) != std::string::npos) return true;
  return false;
}

void UpdateViews(const ItemPlacement& item, const std::vector<ItemView*>& views) {
  for (ItemView* view : views)
    if (view) view->InvalidateItem(item.rect);
}

}  // namespace document
