/*
 * Turns a drawing's primitives into polygons, builds a BSP tree from them and keeps it in the
 * drawing's data slot with a stamp of the drawing's state. Collection runs faces first, then
 * optionally lines, through one shared polygon list and build context. Cancel travels as a flag in
 * that context, Escape as a return value, and the two end differently: Escape leaves the old tree
 * and its stamp, Cancel drops the tree.
 */
#include "display3d/hidden_surface_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace display3d {

namespace {

namespace fields = geometry::fields;
using geometry::PrimitiveRecord;

// One pass of the collection; false when Escape stopped it.
bool CollectPass(document::COrvaneDoc& doc, CBspPolygonList& list, int pass,
                 HiddenSurfaceProgress* progress, int esc_check, BspBuildContext& context) {
  const PrimitiveRecord* records = doc.records();
  int sum = 0;
  for (geometry::PrimitiveSpan s : geometry::WalkPrimitives(records, doc.used_count())) {
    const PrimitiveRecord& r = records[s.index];
    if (geometry::IsLive(r) && !doc.IsLayerHidden(r.layer()))
      AddBspPolygons(doc, &r, s.count, list, pass, context);
    // Counts records, not primitives, and includes skipped ones. With `esc_check` 100 and spans of
    // 40 records, the sums run 40, 80, 120, so the keyboard and events are looked at after the
    // third span.
    sum += s.count;
    if (sum > esc_check) {
      if (progress != nullptr && progress->EscapePressed()) return false;
      sum = 0;
      if (progress != nullptr && progress->PumpOne()) context.cancel = true;
    }
    if (progress != nullptr) progress->SetPos(s.index);
    // True even though the pass is incomplete: false is kept for Escape, and the caller tests
    // `context.cancel` itself.
    if (context.cancel) return true;
  }
  return true;
}

}  // namespace

BspStamp StampOf(const document::COrvaneDoc& doc) {
  return {doc.undo_count(), doc.redo_count(), doc.records_stamp()};
}

std::shared_ptr<HiddenSurfaceData> HiddenSurfaceDataOf(document::COrvaneDoc& doc) {
  // Only this library puts anything in the slot, always this type.
  std::shared_ptr<void>& slot = doc.bsp_data();
  // `slot` is a reference, so this stores the object in the drawing. The `shared_ptr<void>` still
  // remembers how to destroy the real type.
  if (!slot) slot = std::make_shared<HiddenSurfaceData>();
  return std::static_pointer_cast<HiddenSurfaceData>(slot);
}

const HiddenSurfaceData* FindHiddenSurfaceData(const document::COrvaneDoc& doc) {
  return static_cast<const HiddenSurfaceData*>(doc.bsp_data());
}

int Build3DData(document::COrvaneDoc& doc, HiddenSurfaceData& data, int include_lines,
                HiddenSurfaceProgress* progress, int esc_check) {
  CBspPolygonList list;
  BspBuildContext context;
  context.progress = progress;
  data.cancelled_ = false;
  data.fresh_ = false;
  if (progress != nullptr) {
    // An Escape from before the build does not stop it.
    progress->EscapePressed();
    progress->SetRange(doc.used_count());
    progress->Show(kCollectingCaption);
    if (progress->PumpOne()) context.cancel = true;
  }
  // A Cancel already set skips the pass and leaves `escaped` false, so control goes on to free the
  // old tree.
  bool escaped = !context.cancel && !CollectPass(doc, list, 0, progress, esc_check, context);
  if (!escaped && !context.cancel) {
    list.SortBySize();
    if (include_lines && doc.used_count() > 0)
      escaped = !CollectPass(doc, list, 1, progress, esc_check, context);
  }
  if (escaped) {
    // The previous tree stays.
    if (progress != nullptr) progress->Close();
    return 0;
  }
  data.FreeBspTree();
  data.fresh_ = true;
  if (!context.cancel) {
    if (progress != nullptr) {
      progress->Show(kBuildingCaption);
      progress->SetRange(context.polygon_count);
      progress->SetPos(0);
      if (progress->PumpOne()) context.cancel = true;
    }
    if (!context.cancel) {
      BspTree tree = BuildBspTree(list, &context);
      // Cancel may arrive during the build; the local tree is then discarded and `built_` stays
      // false.
      if (!context.cancel) {
        data.tree_ = std::move(tree);
        data.built_ = true;
        data.stamp_ = StampOf(doc);
      }
    }
  }
  if (context.cancel) {
    data.cancelled_ = true;
    data.cancelled_stamp_ = StampOf(doc);
  }
  if (progress != nullptr) progress->Close();
  return context.cancel ? 1 : 0;
}

}  // namespace display3d
