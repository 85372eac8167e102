#include "commands/edit/copy_run.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "commands/edit/copy_fixups.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::edit {

int AppendCopyRun(document::COrvaneDoc& doc, int source, int count, const PlaceCopy& place,
                  int* first) {
  const int n = doc.used_count() - source;
  if (count <= 0 || n <= 0) return 0;
  const long long total = static_cast<long long>(count) * n;
  if (total + 1 > 0x7FFFFFFF) return 0;
  // Every copy made from the one before, placed, its deletion levels
  // cleared, in `block`.
  const auto make_copies = [&](geometry::PrimitiveRecord* block) {
    const geometry::PrimitiveRecord* previous = doc.records() + source;
    for (int k = 0; k < count; ++k) {
      geometry::PrimitiveRecord* copy = block + static_cast<long long>(k) * n;
      std::memcpy(copy, previous, static_cast<std::size_t>(n) * sizeof(geometry::PrimitiveRecord));
      place(copy, n, k);
      previous = copy;
    }
    for (geometry::PrimitiveSpan p : geometry::WalkPrimitives(block, static_cast<int>(total))) {
      geometry::PrimitiveRecord& r = block[p.index];
      if (r.type() >= 1 && r.type() < geometry::kFirstSystemType) r.set_delundo(0);
    }
  };
  int at = -1, appended = 0;
  if (doc.MakeRoomToAdd(static_cast<int>(total))) {
    // Made in place behind the drawing's records: a block of their own
    // would be a second array of fresh pages as large as all the copies,
    // copied once more into the drawing.
    at = doc.used_count();
    const geometry::PrimitiveRecord end_marker = doc.records()[at];
    make_copies(doc.records() + at);
    doc.set_live_count(doc.live_count() + static_cast<int>(total));
    doc.set_used_count(at + static_cast<int>(total));
    doc.records()[at + total] = end_marker;
    appended = count;
  }
  geometry::RecordBuffer block;
  if (at < 0) {
    // The drawing cannot take the whole run: the copies are made aside and
    // go in one by one, those that fit staying.
    if (!AllocRecordBuffer(&block, static_cast<int>(total) + 1)) return 0;
    make_copies(block.data());
    for (int k = 0; k < count; ++k) {
      const int one = doc.AddPrimitive(n, block.data() + static_cast<long long>(k) * n);
      if (one < 0) break;
      if (k == 0) at = one;
      ++appended;
    }
  }
  if (appended == 0) return 0;
  // Only the last copy stays selected, as when each is duplicated from the
  // one before.
  doc.SetPrimitiveFlagsFrom(source, geometry::kFlagSelected, 0);
  doc.SetPrimitiveFlagsFrom(at + (appended - 1) * n, geometry::kFlagSelected, 1);
  doc.RenumberCurves(at);
  doc.RenumberDimensionLinks(at);
  doc.RenumberBlockReferences(at);
  doc.RenumberDimensions(at);
  doc.RenumberLeaders(at);
  CloneOleItems(doc, doc, at);
  doc.MarkCreatedFrom(at);
  doc.CountSelected();
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count(), at))
    doc.DrawPrimitive(p.index, 1);
  doc.SetModifiedFlag(true);
  *first = at;
  return appended;
}

long long CopyGrid::Count() const {
  // The grid points less the figures themselves; a grid past the largest
  // number stays the largest, which no drawing takes.
  constexpr long long kMost = std::numeric_limits<long long>::max();
  const long long layer = (std::max(along, 0) + 1LL) * (std::max(rows, 0) + 1LL);
  const long long layers_in_all = std::max(layers, 0) + 1LL;
  if (layer > kMost / layers_in_all) return kMost;
  return layer * layers_in_all - 1;
}

CopyGrid::Step CopyGrid::StepOf(long long k) const {
  const long long row = std::max(along, 0) + 1LL, layer = row * (std::max(rows, 0) + 1LL);
  const long long in_layer = k % layer;
  if (in_layer == layer - 1) return kNextLayer;
  return in_layer % row == row - 1 ? kNextRow : kAlongX;
}

}  // namespace commands::edit
