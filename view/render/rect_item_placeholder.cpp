#include "view/render/rect_item_placeholder.h"

#include <cmath>

#include "view/canvas.h"
#include "view/render/primitive_painter.h"

namespace view {

namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

constexpr int kRopXor = 7;

// A record of `type` and `count` records with the item's attributes.
PrimitiveRecord Like(const PrimitiveRecord& item, int type, int count) {
  PrimitiveRecord r{};
  r.set_type(static_cast<std::uint8_t>(type));
  r.set_nrec(count);
  r.set_attr(item.attr());
  r.set_color(item.color());
  r.set_ltype(item.ltype());
  r.set_width(item.width());
  r.bytes[7] = item.bytes[7];  // material
  r.bytes[10] = item.bytes[10], r.bytes[11] = item.bytes[11];  // group
  return r;
}

PrimitiveRecord Side(const PrimitiveRecord& item, double x1, double y1, double x2, double y2,
                     bool member) {
  PrimitiveRecord r = Like(item, geometry::OBJ_LINE, 1);
  if (member) r.set_flag(geometry::kFlagMember);
  Set(&r, f::line::x1, x1);
  Set(&r, f::line::y1, y1);
  Set(&r, f::line::x2, x2);
  Set(&r, f::line::y2, y2);
  return r;
}

}  // namespace

std::vector<PrimitiveRecord> RectItemOutlineRecords(const PrimitiveRecord& item) {
  const double x = Get(&item, f::rectitem::x1), y = Get(&item, f::rectitem::y1);
  const double w = Get(&item, f::rectitem::x2), h = Get(&item, f::rectitem::y2);
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h) ||
      !std::isfinite(x + w) || !std::isfinite(y - h))
    return {};
  std::vector<PrimitiveRecord> run;
  run.push_back(Like(item, geometry::OBJ_POLYLINE, 5));
  run.push_back(Side(item, x, y, x + w, y, true));
  run.push_back(Side(item, x + w, y, x + w, y - h, true));
  run.push_back(Side(item, x + w, y - h, x, y - h, true));
  run.push_back(Side(item, x, y - h, x, y, true));
  return run;
}

std::vector<PrimitiveRecord> RectItemPlaceholderRecords(const PrimitiveRecord& item) {
  std::vector<PrimitiveRecord> outline = RectItemOutlineRecords(item);
  if (outline.empty()) return {};
  const double x = Get(&item, f::rectitem::x1), y = Get(&item, f::rectitem::y1);
  const double w = Get(&item, f::rectitem::x2), h = Get(&item, f::rectitem::y2);
  std::vector<PrimitiveRecord> run;
  run.push_back(Like(item, geometry::OBJ_PACKAGE, 8));  // kind 0: a plain package
  run.insert(run.end(), outline.begin(), outline.end());
  run.push_back(Side(item, x, y, x + w, y - h, false));
  run.push_back(Side(item, x, y - h, x + w, y, false));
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
