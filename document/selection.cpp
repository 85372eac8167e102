// Selecting, clearing, inverting and finding selected primitives.
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using namespace geometry;

// Kind byte of a package (generated packages: 1 block, 3 dimension, ...).
int PackageKind(const PrimitiveRecord& head) { return head.bytes[16]; }

// The type is tested first so that the polyline field is read only from a polyline record.
bool IsGeneratedPolyline(const PrimitiveRecord& head) {
  return head.type() == OBJ_POLYLINE && Get(&head, fields::polyline::polyid) == 1;
}

// Type 0 and the types from kFirstSystemType upwards are not primitives, so selecting and
// deselecting pass over them.
bool IsPrimitiveType(const PrimitiveRecord& r) {
  return r.type() >= 1 && r.type() < kFirstSystemType;
}

}  // namespace

// A layer number outside the table reads as visible, and in IsLayerLocked as unlocked. The range
// check also keeps the table lookup in bounds.
bool COrvaneDoc::IsLayerHidden(int layer) const {
  if (layer < 0 || layer >= kAttributeTableSize) return false;
  return (layer_table()[layer].bytes[layer_entry::kFlags] & layer_entry::kHidden) != 0;
}

bool COrvaneDoc::IsLayerLocked(int layer) const {
  if (layer < 0 || layer >= kAttributeTableSize) return false;
  return (layer_table()[layer].bytes[layer_entry::kFlags] & layer_entry::kLocked) != 0;
}

// A select of 0 hands the whole job to DeselectFrom and returns its 0; any other value is returned
// unchanged. Locked layers are skipped unless include_locked is exactly 1.
int COrvaneDoc::SelectAll(int select, int redraw, int include_locked) {
  if (select == 0) return DeselectFrom(0, redraw, include_locked);
  // Only selection flags change: the change stamp stays.
  PrimitiveRecord* array = records_.data();
  int counted = 0;
  for (PrimitiveSpan p : WalkPrimitives(array, used_count())) {
    PrimitiveRecord& head = array[p.index];
    if (!IsPrimitiveType(head)) continue;
    if (include_locked != 1 && IsLayerLocked(head.layer())) continue;
    if (!IsLive(head)) continue;
    // Taken before the flag is set, so that primitives already selected are not highlighted again.
    // They still enter the count, which is rebuilt from zero on each call.
    const bool was_selected = (head.flag() & kFlagSelected) != 0;
    head.set_flag(head.flag() | kFlagSelected);
    if (redraw == 1 && !was_selected && !IsLayerHidden(head.layer()))
      HighlightPrimitive(p.index, 1, kR2CopyPen);
    const bool generated =
        IsGeneratedPolyline(head) || (head.type() == OBJ_PACKAGE && PackageKind(head) == 1);
    if (!generated) ++counted;
  }
  set_selected_count(counted);
  return select;
}

int COrvaneDoc::DeselectFrom(int start, int redraw, int include_locked) {
  ApplicationForDocument& app = DocumentApplication();
  // Only selection flags change: the change stamp stays.
  PrimitiveRecord* array = records_.data();
  for (PrimitiveSpan p : WalkPrimitives(array, used_count(), start)) {
    PrimitiveRecord& head = array[p.index];
    if (!IsPrimitiveType(head)) continue;
    if (include_locked != 1 && IsLayerLocked(head.layer())) continue;
    // Written only where set: clearing a drawing without a selection then
    // reads the array but dirties none of it.
    if (!(head.flag() & kFlagSelected)) continue;
    // The flag goes before the drawing calls below, so they find the primitive already deselected.
    // Records that are not live lose the flag too but are not drawn.
    head.set_flag(head.flag() & ~kFlagSelected);
    if (redraw == 1 && IsLive(head) && !IsLayerHidden(head.layer())) {
      if (app.SelectionMarks()) HighlightPrimitive(p.index, 0, kR2CopyPen);
      DrawPrimitive(p.index, 1);
    }
  }
  set_selected_count(0);
  if (!app.KeepOptionSelect()) app.ClearSelectionModes();
  return 0;
}

int COrvaneDoc::OnInvertSelection(int redraw, int include_locked) {
  // An empty document still stores a count of 0, so no earlier count survives.
  if (used_count() == 0) {
    set_selected_count(0);
    return 1;
  }
  PrimitiveRecord* array = records();
  int counted = 0;
  for (PrimitiveSpan p : WalkLivePrimitives(array, used_count())) {
    PrimitiveRecord& head = array[p.index];
    if (include_locked != 1 && IsLayerLocked(head.layer())) continue;
    // XOR flips only the selection bit. The new state is read back afterwards, and both the
    // drawing and the count follow that state.
    head.set_flag(head.flag() ^ kFlagSelected);
    const bool now_selected = (head.flag() & kFlagSelected) != 0;
    if (redraw == 1 && !IsLayerHidden(head.layer())) {
      if (now_selected)
        HighlightPrimitive(p.index, 1, kR2CopyPen);
      else
        DrawPrimitive(p.index, 1);
    }
    const bool generated = IsGeneratedPolyline(head) ||
                           (head.type() == OBJ_PACKAGE && PackageKind(head) != 0);
    if (now_selected && !generated) ++counted;
  }
  set_selected_count(counted);
  return 1;
}

// An index outside the array's capacity is ignored. The stored selection count is not adjusted
// here; CountSelected rebuilds it from the flags.
void COrvaneDoc::SetPrimitiveFlags(int index, std::uint8_t mask, int set) {
  // Only the flag byte changes: the change stamp stays.
  if (index < 0 || index >= records_.capacity()) return;
  SetRecordFlags(records_.data() + index, mask, set);
}

int COrvaneDoc::FindFirstSelected() const {
  if (used_count() == 0) return -1;
  // -1 makes the search begin at record 0. Passing each result back to FindNextSelected until it
  // returns -1 visits the selection in array order.
  return FindNextSelected(-1);
}

// A non-negative index must be the head of a primitive, because its step is read from that record.
// With a head at 10 and a step of 3, the search resumes at 13. Generated polylines are passed over
// even when selected.
int COrvaneDoc::FindNextSelected(int index) const {
  const PrimitiveRecord* array = records();
  const int used = used_count();
  int start = 0;
  if (index >= 0) {
    // Checked before RecordStep, which would otherwise read a record beyond the used part.
    if (index >= used) return -1;
    start = index + RecordStep(array[index]);
  }
  for (PrimitiveSpan p : WalkLivePrimitives(array, used, start)) {
    const PrimitiveRecord& head = array[p.index];
    if ((head.flag() & kFlagSelected) != 0 && !IsGeneratedPolyline(head)) return p.index;
  }
  return -1;
}

// Not const, because the fresh count also replaces the stored one.
int COrvaneDoc::CountSelected() {
  const PrimitiveRecord* array = records();
  int counted = 0;
  for (PrimitiveSpan p : WalkLivePrimitives(array, used_count()))
    if ((array[p.index].flag() & kFlagSelected) != 0) ++counted;
  set_selected_count(counted);
  return counted;
}

// A nonzero set turns on the bits of mask and 0 turns them off; the other bits keep their values.
// Clearing mask 4 in a flag of 5 leaves 1.
void SetRecordFlags(PrimitiveRecord* record, std::uint8_t mask, int set) {
  if (record == nullptr) return;
  record->set_flag(set ? (record->flag() | mask) : (record->flag() & ~mask));
}

}  // namespace document
