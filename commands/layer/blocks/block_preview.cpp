/*
 * Prepares a block definition for painting as a small picture: which camera looks at it, in what
 * order its primitives are drawn, and how many records may be read. PaintBlockPreview is the entry
 * point; it takes the order from BlockPreviewOrder and the camera from BlockPreviewCamera and
 * leaves the drawing itself to PaintRecordPreview.
 */
#include "commands/layer/blocks/block_preview.h"

#include <algorithm>

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::layer {

using geometry::PrimitiveRecord;

namespace {

bool Drawable(const PrimitiveRecord& r) {
  return r.type() >= 1 && r.type() < geometry::kFirstSystemType;
}

bool FilledShape(const PrimitiveRecord* r, int available) {
  if (r->type() == geometry::OBJ_POLYLINE)
    return (r->bytes[17] & 1) != 0 && r->bytes[18] != 0;
  // The fill colour is read only if two records remain, so a circle cut short at the end of the
  // list is not read beyond it.
  if (r->type() == geometry::OBJ_CIRCLE)
    return available >= 2 && Get(r, geometry::fields::circle::fillcolor) != 0;
  return false;
}

bool HoldsFilledShape(const PrimitiveRecord* records, int count) {
  // Package members are walked one by one.
  for (int i = 0; i < count && records[i].type() != geometry::EMARK;) {
    const PrimitiveRecord& r = records[i];
    if (Drawable(r) && FilledShape(&r, count - i)) return true;
    i += geometry::StepIntoPackages(r);
  }
  return false;
}

}  // namespace

view::StoredFileView BlockPreviewCamera(int projection) {
  view::StoredFileView v;
  if (projection == view::kAxonometric) {
    v.projection = view::kAxonometric;
    v.camera = {35, -3, -4, 5, 0, 0, 0};
  } else {
    v.projection = view::kPlan2D;
    v.camera = {35, 0, 0, 1, 0, 0, 0};
  }
  return v;
}

std::vector<int> BlockPreviewOrder(const PrimitiveRecord* records, int count, bool fills_shown) {
  std::vector<int> heads;
  if (records == nullptr) return heads;
  // Steps over whole packages, so the list holds heads alone, whereas HoldsFilledShape looks
  // inside them.
  for (int i = 0; i < count && records[i].type() != geometry::EMARK;
       i += geometry::RecordStep(records[i]))
    if (Drawable(records[i])) heads.push_back(i);
  if (!fills_shown || !HoldsFilledShape(records, count)) return heads;
  std::vector<int> order;
  order.reserve(heads.size());
  // One pass per layer keeps record order within a layer: heads 0, 1, 2 on layers 3, 7, 3 come out
  // as 1, 0, 2.
  for (int layer = 255; layer >= 0; --layer)
    for (int i : heads)
      if ((records[i].layer() & 0xFFF) == layer) order.push_back(i);
  return order;
}

void PaintBlockPreview(COrvaneApp& app, view::Canvas& canvas, int width, int height,
                       const document::COrvaneDoc& doc, const BlockPreviewState& state) {
  if (state.entry == nullptr || state.records == nullptr) {
    view::PaintRecordPreview(app, canvas, width, height, doc, nullptr, 0, {}, {}, {});
    return;
  }
  // The smaller count wins, so an entry that claims more records than are held cannot lead the
  // painting past the buffer.
  const int count = std::min(document::BlockRecordCount(*state.entry), state.records->count());
  double box[6];
  document::GetBlockExtents(*state.entry, box);
  view::PaintRecordPreview(app, canvas, width, height, doc, state.records->data(), count,
                           BlockPreviewOrder(state.records->data(), count,
                                             app.settings.bFillPoly != 0),
                           view::Box3{box[0], box[1], box[2], box[3], box[4], box[5]},
                           BlockPreviewCamera(state.projection));
}

}  // namespace commands::layer
