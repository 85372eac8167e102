/*
 * Builds temporary records from one placement record and hands them to the painter, so the
 * placeholder takes the ordinary drawing route. The outline builder is the base of both forms: the
 * crossed box wraps its result, and the drawing function picks a form by raster operation and
 * device. An empty run from either builder means nothing is drawn.
 */
#include "view/render/rect_item_placeholder.h"

#include <cmath>

#include "view/canvas.h"
#include "view/render/outline_records.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr int kRopXor = 7;

}  // namespace

std::vector<PrimitiveRecord> RectItemOutlineRecords(const PrimitiveRecord& item) {
  const double x = Get(&item, f::rectitem::x1), y = Get(&item, f::rectitem::y1);
  const double w = Get(&item, f::rectitem::x2), h = Get(&item, f::rectitem::y2);
  // The fields named x2 and y2 hold width and height here. With x = 10, y = 20, w = 4, h = 3 the
  // corners are (10, 20), (14, 20), (14, 17), (10, 17).
  const double xs[4] = {x, x + w, x + w, x}, ys[4] = {y, y, y - h, y - h};
  return ClosedOutlineLike(item, xs, ys);
}

std::vector<PrimitiveRecord> RectItemPlaceholderRecords(const PrimitiveRecord& item) {
  std::vector<PrimitiveRecord> outline = RectItemOutlineRecords(item);
  if (outline.empty()) return {};
  const double x = Get(&item, f::rectitem::x1), y = Get(&item, f::rectitem::y1);
  const double w = Get(&item, f::rectitem::x2), h = Get(&item, f::rectitem::y2);
  std::vector<PrimitiveRecord> run;
  // The 8 counts this head, the outline's 5 records and the 2 diagonals; it must change with the
  // run.
  run.push_back(RecordLike(item, geometry::OBJ_PACKAGE, 8));  // kind 0: a plain package
  run.insert(run.end(), outline.begin(), outline.end());
  run.push_back(SideLike(item, x, y, x + w, y - h, false));
  run.push_back(SideLike(item, x, y - h, x + w, y, false));
  return run;
}

int DrawRectItemPrimitive(PrimitivePainter& painter, Canvas& canvas, const PrimitiveRecord* r,
                          int available, const DrawArgs& args) {
  if (r == nullptr || available < 1) return 0;
  if (canvas.rop() == kRopXor) {
    const std::vector<PrimitiveRecord> outline = RectItemOutlineRecords(*r);
    if (!outline.empty())
      painter.DrawPrimitive(canvas, outline.data(), static_cast<int>(outline.size()), args);
    return 0;
  }
  // Its picture belongs to a program that cannot run here: nothing to print.
  if (canvas.IsPrinter()) return 0;
  const std::vector<PrimitiveRecord> box = RectItemPlaceholderRecords(*r);
  if (!box.empty()) painter.DrawPrimitive(canvas, box.data(), static_cast<int>(box.size()), args);
  return 0;
}

}  // namespace view
