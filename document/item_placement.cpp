#include "document/item_placement.h"

#include <cmath>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace document {

namespace {

// Whole pixels of a length, the fraction dropped; lengths no pixel count
// can hold are capped.
int Pixels(double length) {
  if (!std::isfinite(length)) return 0;
  const double t = std::trunc(length);
  if (t > 1e9) return 1000000000;
  if (t < -1e9) return -1000000000;
  return static_cast<int>(t);
}

void UpdateScales(ItemPlacement* item, double plot_scale) {
  if (item->cached_cx == 0 || item->cached_cy == 0) return;
  item->x_scale = plot_scale * 100 / item->cached_cx * item->width;
  item->y_scale = plot_scale * 100 / item->cached_cy * item->height;
}

bool IsItemRecord(const COrvaneDoc& doc, int index, std::uint32_t number) {
  if (index < 0 || index >= doc.used_count()) return false;
  const geometry::PrimitiveRecord* r = doc.RecordAt(index);
  return r->type() == geometry::OBJ_RECTITEM && geometry::IsLive(*r) &&
         r->Get<std::uint32_t>(48) == number;
}

int AddPlacementRecord(COrvaneDoc* doc, ItemPlacement* item) {
  const int index = doc->AddRectItem(item->x, item->y, item->width, item->height, item->number);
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
  item->previous = item->rect;
  UpdateScales(item, plot_scale);
  return 1;
}

int SetItemSVConv(ItemPlacement* item, const ItemView& view) {
  view.ScreenToWorld(item->rect.left, item->rect.top, &item->x, &item->y);
  if (item->rect != item->previous) {
    const double kx = view.PixelsPerUnitX(), ky = view.PixelsPerUnitY();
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
  item->rect = rect;
  SetItemSVConv(item, view);
  UpdateScales(item, plot_scale);
  return AddPlacementRecord(doc, item);
}

bool RemovePrimitive(COrvaneDoc* doc, ItemPlacement* item, const std::vector<ItemView*>& views) {
  if (!doc) return false;
  int index = IsItemRecord(*doc, item->record, item->number) ? item->record : -1;
  if (index < 0 && item->number != 0) index = doc->FindRectItemIndex(item->number);
  if (index < 0 || !IsItemRecord(*doc, index, item->number)) return false;
  doc->DeletePrimitive(index, 1);
  item->record = -1;
  UpdateViews(*item, views);
  return true;
}

RegionPictureSize ComputeRegionPictureSize(double x1, double y1, double x2, double y2,
                                           double plot_scale, bool perspective,
                                           double paper_width) {
  RegionPictureSize size;
  const double w = (x2 - x1) * plot_scale, h = plot_scale * (y2 - y1);
  if (!std::isfinite(w) || !std::isfinite(h) || !(plot_scale > 0)) return size;
  double c = 100;
  if (perspective && std::isfinite(paper_width) && paper_width > 0)
    c = paper_width / plot_scale * 50;
  // Sides in whole units, capped where no pixel count can hold them, so
  // that a huge region still steps down instead of overflowing.
  auto side = [](double v) { return std::fabs(v) > 1e12 ? 1e12 : std::trunc(v); };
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

void UpdateViews(const ItemPlacement& item, const std::vector<ItemView*>& views) {
  for (ItemView* view : views)
    if (view) view->InvalidateItem(item.rect);
}

}  // namespace document
