// Embedded items and their placement records.
#include <algorithm>
#include <cmath>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using namespace geometry;

std::uint32_t ItemNumberOf(const PrimitiveRecord& r) { return Get(&r, fields::rectitem::no); }

}  // namespace

RectItem* COrvaneDoc::CreateRectItem() {
  rect_items_.push_back(std::make_unique<RectItem>());
  return rect_items_.back().get();
}

// Goes one above the highest number in the list and does not fill gaps: items 1 and 4 give 5, and
// an empty list gives 1.
std::uint32_t COrvaneDoc::GetNextRectItemNumber() const {
  std::uint32_t highest = 0;
  for (const auto& item : rect_items_) highest = std::max(highest, item->number);
  return highest + 1;
}

// The number is set before the record is written, because the record carries it as the link back
// to the item. The undo step is opened after the insert has succeeded, so a failure returns -1
// without leaving an empty step.
int COrvaneDoc::AddRectItemRecord(RectItem* item) {
  if (item == nullptr) return -1;
  item->number = GetNextRectItemNumber();
  const int index = AddRectItem(item->x1, item->y1, item->x2, item->y2, item->number);
  if (index < 0) return -1;
  BeginUndoStep();
  MarkPrimitiveCreated(index, 1);
  return index;
}

// Returns a byte offset and not an index: a placement at index 3 gives 3 * kRecordSize. The first
// record with the item's number is changed in place.
long long COrvaneDoc::UpdateRectItemRecord(const RectItem* item) {
  if (item == nullptr) return -1;
  PrimitiveRecord* rec = records();
  for (PrimitiveSpan p : WalkPrimitives(rec, used_count())) {
    PrimitiveRecord* r = rec + p.index;
    if (r->type() != OBJ_RECTITEM || ItemNumberOf(*r) != item->number) continue;
    namespace f = fields::rectitem;
    Set(r, f::x1, item->x1);
    Set(r, f::y1, item->y1);
    Set(r, f::x2, item->x2);
    Set(r, f::y2, item->y2);
    return static_cast<long long>(p.index) * kRecordSize;
  }
  return -1;
}

// Looks at live placements only, unlike UpdateRectItemRecord and DeleteRectItem, which walk them
// all.
int COrvaneDoc::FindRectItemIndex(std::uint32_t number) const {
  const PrimitiveRecord* rec = records();
  for (PrimitiveSpan p : WalkLivePrimitives(rec, used_count()))
    if (rec[p.index].type() == OBJ_RECTITEM && ItemNumberOf(rec[p.index]) == number)
      return p.index;
  return -1;
}

PrimitiveRecord* COrvaneDoc::FindRectItemRecord(std::uint32_t number) {
  const int index = FindRectItemIndex(number);
  return index < 0 ? nullptr : RecordAt(index);
}

RectItem* COrvaneDoc::FindRectItem(std::uint32_t number) {
  for (const auto& item : rect_items_)
    if (item->number == number) return item.get();
  return nullptr;
}

void COrvaneDoc::DeleteRectItem(RectItem* item) {
  SetModifiedFlag(true);
  PrimitiveRecord* rec = records();
  for (PrimitiveSpan p : WalkPrimitives(rec, used_count())) {
    if (rec[p.index].type() == OBJ_RECTITEM && ItemNumberOf(rec[p.index]) == item->number) {
      rec[p.index].set_type(OBJ_FREE);
      break;
    }
  }
  // This destroys the item, so it comes after the walk that reads its number. Pointers to the item
  // held elsewhere are dangling from here on.
  std::erase_if(rect_items_, [item](const std::unique_ptr<RectItem>& p) { return p.get() == item; });
}

void COrvaneDoc::SyncRectItems() {
  auto delete_marked = [this] {
    // The items are collected first because DeleteRectItem erases from rect_items_, which would
    // break a loop running over that list.
    std::vector<RectItem*> doomed;
    for (const auto& item : rect_items_)
      if (item->mark == 2) doomed.push_back(item.get());
    for (RectItem* item : doomed) DeleteRectItem(item);
  };
  // A mark of 2 on entry asks for deletion. It is honoured before the next line reuses 2 for "not
  // yet referenced".
  delete_marked();
  for (const auto& item : rect_items_) item->mark = 2;
  auto mark_referenced = [this](const PrimitiveRecord* rec, int used) {
    for (PrimitiveSpan p : WalkPrimitives(rec, used)) {
      if (rec[p.index].type() != OBJ_RECTITEM) continue;
      if (RectItem* item = FindRectItem(ItemNumberOf(rec[p.index]))) item->mark = 1;
    }
  };
  mark_referenced(records(), used_count());
  // A placement that only the undo buffer holds still belongs to its item:
  // Undo brings it back, and it must find its item then.
  mark_referenced(undo_records(), undo_used());
  delete_marked();
  PrimitiveRecord* rec = records();
  for (PrimitiveSpan p : WalkPrimitives(rec, used_count())) {
    PrimitiveRecord& r = rec[p.index];
    if (r.type() != OBJ_RECTITEM || FindRectItem(ItemNumberOf(r)) != nullptr) continue;
    // Read before the type changes, so that it describes the placement as it was. The live count
    // then drops by all the records of the primitive, not by one.
    const bool live = IsLive(r);
    r.set_type(OBJ_FREE);
    if (live) set_live_count(live_count() - p.count);
  }
}

ItemRectsUpdate COrvaneDoc::OnSetItemRects(double width, double height) {
  ItemRectsUpdate update;
  if (!server_item_.exists) return update;
  if (server_item_.pending_zoom) {
    // The zoom is rounded to whole percent: a width of 100 against a reference of 300 gives 33 and
    // so 0.33. A zero reference width keeps the old zoom, but the request still counts as served.
    if (server_item_.reference_width != 0)
      server_item_.zoom = std::round(width / server_item_.reference_width * 100) * 0.01;
    server_item_.pending_zoom = false;
  }
  const bool has_drawing_view = std::any_of(
      views().begin(), views().end(), [](const DocumentView* v) { return v->IsDrawingView(); });
  // The zoom has been taken by now even when there is no drawing view to update.
  if (!has_drawing_view) return update;
  update.update_view = true;
  update.width = width;
  update.height = height;
  std::copy(server_item_.embed, server_item_.embed + 4, update.world);
  return update;
}

}  // namespace document
