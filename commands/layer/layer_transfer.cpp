/*
 * Transfers the primitives of whole layers by adding copies on the destination layer and, for a
 * move, deleting the originals. TransferLayers checks the plan, finds the free layer while the
 * layer table is still untouched, runs a Transfer over the document and only then changes the
 * layer records. ShiftedLayer for primitives and ShiftLayerRecords for records work from the same
 * target and free layer, so a change to one needs a matching change in the other.
 */
#include "commands/layer/layer_transfer.h"

#include <algorithm>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/attribute_word.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::layer {
namespace {

using document::AttributeEntry;
using document::COrvaneDoc;
using geometry::PrimitiveRecord;

bool InUse(const AttributeEntry* table, int layer) {
  return (table[layer].bytes[document::layer_entry::kFlags] & document::layer_entry::kInUse) != 0;
}

// Where one primitive goes: a copy onto `copy_to` (the source stays), then
// a move onto `move_to` (a copy there, the source deleted); 0 for neither.
struct Destination {
  int copy_to = 0;
  int move_to = 0;
};

// Holds references to the document and the plan, so both must outlive it; TransferLayers uses it
// as a temporary within one expression.
class Transfer {
 public:
  Transfer(COrvaneDoc& doc, const LayerTransferPlan& plan, int free_layer)
      : doc_(doc), plan_(plan), free_(free_layer), sole_(SoleSelectedLayer(plan.selected)),
        end_(doc.used_count()) {}

  // Overwrite passes go one selected layer after the other; the others go
  // once over the array.
  int Run() {
    ReserveForCopies();
    // Insert and swap decide from a primitive's own layer alone, so one pass with only_layer 0 is
    // enough. Overwrite takes the sources in ascending layer order, which also sets the order in
    // which their copies are added.
    const bool per_layer = !plan_.insert && plan_.op != LayerTransferOp::kSwap;
    if (per_layer) {
      for (int layer = 1; layer <= 255; ++layer)
        if (plan_.selected[layer]) Pass(layer);
    } else {
      Pass(0);
    }
    return transferred_;
  }

 private:
  Destination DestinationOf(int layer, int only_layer) const {
    Destination d;
    // The walk hands over layer numbers of up to 12 bits while `selected` ends at 255, so this
    // check comes before the lookups below.
    if (layer < 1 || layer > 255) return d;
    const int v = plan_.target;
    switch (plan_.op) {
      case LayerTransferOp::kSwap:
        if (sole_ == 0) return d;
        // Both directions fit in one pass because the walk stops at end_: a copy just put on the
        // other layer is not met again and swapped back.
        if (layer == sole_) d.move_to = v;
        else if (layer == v) d.move_to = sole_;
        return d;
      case LayerTransferOp::kMove:
        if (!plan_.insert) {
          if (layer == only_layer) d.move_to = v;
        } else if (plan_.selected[layer]) {
          d.move_to = v;
        } else {
          d.move_to = ShiftedLayer(layer, v, free_, plan_.shift_back);
        }
        return d;
      case LayerTransferOp::kCopy:
        if (!plan_.insert) {
          if (layer == only_layer) d.copy_to = v;
          return d;
        }
        // A selected layer inside the shift range gets both a copy and a move. With target 5, free
        // layer 8 and shift_back, layer 6 is copied to 5 and its originals go on to 7.
        if (plan_.selected[layer]) d.copy_to = v;
        // The shifted primitives move as a move does, so that undo brings
        // them back too.
        d.move_to = ShiftedLayer(layer, v, free_, plan_.shift_back);
        return d;
    }
    return d;
  }

  template <typename Visit>
  void ForEachLive(Visit visit) {
    for (int i = 0; i < end_;) {
      // Fetched anew on each turn, because the visitor may add primitives and so move the array.
      // For the same reason `r` must not be used after the call to visit.
      const PrimitiveRecord& r = doc_.records()[i];
      const int step = std::min(geometry::RecordStep(r), end_ - i);
      if (geometry::IsLive(r)) visit(i, step, static_cast<int>(r.layer() & 0xFFF), r.type());
      i += step;
    }
  }

  // Grows the array once for every copy to come, by the growth rule of
  // AddPrimitive, so that the copies never grow it one by one.
  void ReserveForCopies() {
    long long needed = 0;
    const bool per_layer = !plan_.insert && plan_.op != LayerTransferOp::kSwap;
    ForEachLive([&](int, int count, int layer, int type) {
      if (!IsLayerTransferType(type)) return;
      // Passing the primitive's own layer as only_layer lets one walk count what all the overwrite
      // passes will copy. A move needs room too, since its copy is added before the original is
      // deleted.
      const Destination d = DestinationOf(layer, per_layer ? layer : 0);
      if (per_layer && !plan_.selected[layer]) return;
      needed += (d.copy_to ? count : 0) + (d.move_to ? count : 0);
    });
    if (needed == 0) return;
    const long long used = doc_.used_count(), capacity = doc_.capacity();
    if (used + needed + 1000 < capacity) return;
    // For example, capacity 10000 with 9000 used and 3000 needed fails the test above and grows by
    // the larger of 5000 and 8000, to 18000.
    const long long grown = capacity + std::max(capacity / 2, needed + 5000);
    // When the array cannot grow at once, the copies still try one by one.
    if (grown <= 0x7FFFFFFF) doc_.ResizePrimitiveArray(static_cast<int>(grown));
  }

  bool CopyTo(int index, int count, int layer) {
    const PrimitiveRecord* source = doc_.records() + index;
    if (!IsLayerTransferType(source->type())) return false;
    // The records are copied out first because AddPrimitive may grow the array that `source`
    // points into. The buffer is a member so that its storage is reused from one primitive to the
    // next.
    buffer_.assign(source, source + count);
    geometry::SetPrimitiveLayer(layer, &buffer_[0]);
    const int head = doc_.AddPrimitive(count, buffer_.data());
    if (head < 0) return false;
    doc_.MarkPrimitiveCreated(head, 1);
    return true;
  }

  void Pass(int only_layer) {
    ForEachLive([&](int index, int count, int layer, int) {
      const Destination d = DestinationOf(layer, only_layer);
      bool any = false;
      if (d.copy_to && CopyTo(index, count, d.copy_to)) any = true;
      // The original is deleted only once its copy was added, so a refused or failed copy leaves
      // it in place. A primitive that is both copied and moved counts once.
      if (d.move_to && CopyTo(index, count, d.move_to)) {
        doc_.DeletePrimitive(index, 1);
        any = true;
      }
      if (any) ++transferred_;
    });
  }

  COrvaneDoc& doc_;
  const LayerTransferPlan& plan_;
  int free_;
  int sole_;
  // The used count at construction; it bounds the walks so that added copies are not visited.
  int end_;
  int transferred_ = 0;
  std::vector<PrimitiveRecord> buffer_;
};

}  // namespace

bool IsLayerTransferType(int type) {
  return (type >= 1 && type <= 10) || (type >= 18 && type <= 20) || type == 22 || type == 23 ||
         (type >= 25 && type <= 27) || type == 32 || (type >= 48 && type <= 50);
}

int SoleSelectedLayer(const LayerSelection& selected) {
  int found = 0;
  for (int layer = 1; layer <= 255; ++layer) {
    if (!selected[layer]) continue;
    if (found) return 0;
    found = layer;
  }
  return found;
}

int FindFreeLayer(const AttributeEntry* table, const LayerSelection& selected,
                  bool selected_count_free, int target, bool shift_back) {
  // TransferLayers sets selected_count_free only for a move: a move empties the selected layers,
  // so their numbers can take displaced ones, while a copy leaves them occupied.
  auto free = [&](int layer) {
    return !InUse(table, layer) || (selected_count_free && selected[layer]);
  };
  if (target < 1 || target > 255) return 0;
  if (shift_back) {
    for (int layer = target; layer <= 255; ++layer)
      if (free(layer)) return layer;
    for (int layer = 1; layer < target; ++layer)
      if (free(layer)) return layer;
  } else {
    for (int layer = target; layer >= 1; --layer)
      if (free(layer)) return layer;
    for (int layer = 255; layer > target; --layer)
      if (free(layer)) return layer;
  }
  return 0;
}

// When f equals v the target itself is free, and when f is 0 no layer is; nothing shifts in either
// case. With shift_back, v = 5 and f = 8 send 5, 6 and 7 one up. With v = 250 and f = 3 the range
// wraps: 250 to 254 go one up, 255 goes to 1, and 1 and 2 go one up.
int ShiftedLayer(int u, int v, int f, bool shift_back) {
  if (f == v || f == 0 || u < 1 || u > 255) return 0;
  if (shift_back) {
    if (f > v) return v <= u && u < f ? u + 1 : 0;
    if (u >= v || u < f) return u == 255 ? 1 : u + 1;
    return 0;
  }
  if (f < v) return f < u && u <= v ? u - 1 : 0;
  if (u <= v || u >= f) return u == 1 ? 255 : u - 1;
  return 0;
}

// Copying starts at the free end and works back to the target, so no record is overwritten before
// it has been passed on. With shift_back, v = 5 and f = 8 the order is 7 to 8, 6 to 7, 5 to 6.
// Record v keeps its old content until the caller replaces it.
void ShiftLayerRecords(AttributeEntry* t, int v, int f, bool shift_back) {
  if (f == v || f < 1 || f > 255 || v < 1 || v > 255) return;
  if (shift_back) {
    if (f > v) {
      for (int i = f - 1; i >= v; --i) t[i + 1] = t[i];
    } else {
      for (int i = f - 1; i >= 1; --i) t[i + 1] = t[i];
      // Record 255 has to cross to 1 before the next loop writes 254 over it.
      t[1] = t[255];
      for (int i = 254; i >= v; --i) t[i + 1] = t[i];
    }
  } else if (f < v) {
    for (int i = f + 1; i <= v; ++i) t[i - 1] = t[i];
  } else {
    for (int i = f + 1; i <= 255; ++i) t[i - 1] = t[i];
    t[255] = t[1];
    for (int i = 2; i <= v; ++i) t[i - 1] = t[i];
  }
}

// Only the bytes set here change; the rest of the record keeps its values.
void ResetLayerRecord(AttributeEntry* table, int layer) {
  if (layer < 1 || layer > 255) return;
  AttributeEntry& e = table[layer];
  e.bytes[document::layer_entry::kFlags] = 0;
  e.Set<std::uint16_t>(2, 0);
  e.Set<std::uint16_t>(4, 1);
  e.Set<std::uint16_t>(6, 1);
  std::fill(e.bytes + 16, e.bytes + 32, 0);
  e.bytes[32] = 0;
}

LayerMoveChoices ApplyLayerMoveRules(const AttributeEntry* table, const LayerSelection& selected,
                                     LayerTransferOp op, bool insert) {
  LayerMoveChoices c;
  const bool one_source = SoleSelectedLayer(selected) != 0;
  c.swap_enabled = one_source;
  c.attribute_enabled = one_source;
  // The fallback comes before op is stored, so the rules below judge the operation really in
  // force.
  if (op == LayerTransferOp::kSwap && !c.swap_enabled) op = LayerTransferOp::kMove;
  c.op = op;
  c.insert = insert;
  bool any_free = false;
  for (int layer = 1; layer <= 255 && !any_free; ++layer) any_free = !InUse(table, layer);
  if (op == LayerTransferOp::kSwap) {
    c.overwrite_enabled = false;
    c.insert_enabled = false;
    c.insert = false;
  } else if (op == LayerTransferOp::kCopy && !any_free) {
    c.insert_enabled = false;
    c.insert = false;
  } else {
    c.insert_enabled = true;
  }
  c.direction_enabled = c.insert_enabled && c.insert;
  return c;
}

int TransferLayers(COrvaneDoc& doc, AttributeEntry* table, const LayerTransferPlan& plan) {
  const int v = plan.target;
  // Plans refused here or for lack of a single swap source return before the document is marked
  // modified or an undo step begins.
  if (v < 1 || v > 255) return 0;
  const int sole = SoleSelectedLayer(plan.selected);
  if (plan.op == LayerTransferOp::kSwap && sole == 0) return 0;
  const bool attributes = plan.attribute_copy && sole != 0;
  // Taken before anything is added, so the renumbering after a copy starts at the first new
  // record.
  const int start = doc.used_count();

  doc.SetModifiedFlag();
  doc.BeginUndoStep();
  int free_layer = 0;
  if (plan.insert && plan.op != LayerTransferOp::kSwap)
    free_layer = FindFreeLayer(table, plan.selected, plan.op == LayerTransferOp::kMove, v,
                               plan.shift_back);
  if (plan.op == LayerTransferOp::kSwap) doc.MarkUsedLayers(1);
  const int transferred = Transfer(doc, plan, free_layer).Run();

  if (attributes) {
    switch (plan.op) {
      case LayerTransferOp::kSwap:
        std::swap(table[sole], table[v]);
        break;
      case LayerTransferOp::kMove:
      case LayerTransferOp::kCopy: {
        // Kept by value, because the steps below may overwrite table[sole].
        const AttributeEntry kept = table[sole];
        const bool move = plan.op == LayerTransferOp::kMove;
        if (!plan.insert) {
          table[v] = kept;
          if (move) ResetLayerRecord(table, sole);
        } else {
          // The reset must precede the shift, since the source may be the free layer. Moving 7 to
          // target 5 with 5 and 6 in use gives free layer 7: record 7 is reset, 6 goes to 7, 5 to
          // 6, and the kept record to 5. Resetting last would wipe the record that came from 6.
          if (move) ResetLayerRecord(table, sole);
          ShiftLayerRecords(table, v, free_layer, plan.shift_back);
          table[v] = kept;
        }
        break;
      }
    }
  }
  if (plan.op == LayerTransferOp::kCopy) {
    doc.RenumberCurves(start);
    doc.RenumberDimensionLinks(start);
    doc.RenumberBlockReferences(start);
    doc.RenumberDimensions(start);
    doc.RenumberLeaders(start);
  }
  return transferred;
}

}  // namespace commands::layer
