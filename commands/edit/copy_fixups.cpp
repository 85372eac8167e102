/*
 * Brings records that were just appended to a drawing into line with it. Several functions take
 * the index of the first appended record and work from there to the end of the target, so they run
 * after the append. AppendWithFixups chains them for records from another drawing: append, select,
 * clone embedded items, import block definitions, then renumber links and styles. Group
 * renumbering is separate from that chain and needs a map of used groups taken before the append.
 * Nothing is kept between calls.
 */
#include "commands/edit/copy_fixups.h"

#include <cmath>
#include <vector>

#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"

namespace commands::edit {

using geometry::PrimitiveRecord;

namespace {

// Type 0 and types from kFirstSystemType up are no primitives; the group functions leave such
// records unchanged.
bool IsPrimitiveType(const PrimitiveRecord& r) {
  return r.type() >= 1 && r.type() < geometry::kFirstSystemType;
}

constexpr int kLastGroup = kGroupCount - 1;
constexpr std::uint8_t kBlockNameOffset = 32;

}  // namespace

// ----- Embedded items

bool CloneOleItem(PrimitiveRecord* record, const document::COrvaneDoc& source,
                  document::COrvaneDoc& target) {
  if (record == nullptr || record->type() != geometry::OBJ_RECTITEM) return false;
  const std::uint32_t number = Get(record, geometry::fields::rectitem::no);
  const document::RectItem* original = nullptr;
  // The scan runs on after a hit, so if two items shared a number the later one in the list would
  // be cloned.
  for (const auto& item : source.rect_items())
    if (item->number == number) original = item.get();
  if (original == nullptr) return false;
  // The copy of the data is taken before the item is made: cloning within
  // one drawing adds to the list that holds the original.
  document::RectItem copy = *original;
  const std::uint32_t fresh = target.GetNextRectItemNumber();
  document::RectItem* item = target.CreateRectItem();
  *item = std::move(copy);
  // The assignment above also brought over the original's number and mark, so both are set after
  // it. The record then takes the same fresh number, which is what ties the placement to its own
  // clone.
  item->number = fresh;
  item->mark = 0;
  Set(record, geometry::fields::rectitem::no, fresh);
  return true;
}

void CloneOleItems(const document::COrvaneDoc& source, document::COrvaneDoc& target, int first) {
  for (geometry::PrimitiveSpan p :
       geometry::WalkPrimitives(target.records(), target.used_count(), std::max(first, 0))) {
    PrimitiveRecord* r = target.records() + p.index;
    if (r->type() == geometry::OBJ_RECTITEM) CloneOleItem(r, source, target);
  }
}

// ----- Groups

int NextFreeGroup(std::uint8_t taken[kGroupCount], int from) {
  // A group outside 0-65,535 starts the search at 0, which also keeps the index inside the table.
  if (from < 0 || from > kLastGroup) from = 0;
  int g = from;
  // One turn at most: 65,535 is skipped, and when the search has gone
  // round once every number is taken and the group stays.
  for (int steps = 0; taken[g] && steps < kGroupCount; ++steps) {
    // From 65,534 the next value would be 65,535, which reaches kLastGroup and wraps to 0. With 5
    // and 6 taken, a search from 5 ends at 7.
    g = g + 1 >= kLastGroup ? 0 : g + 1;
    if (g == from) break;
  }
  if (taken[g]) g = from;
  taken[g] = 1;
  return g;
}

// Works in two passes: the first marks each primitive as pending, the second gives a whole group
// its number at the group's first pending member. The marks keep a number just given from being
// taken for an old group. With 3 and 4 taken, groups 3, 5, 3 become 5, 6, 5; without the marks the
// last record would be moved on to 6 together with the original group 5.
void RenumberGroupsInRun(PrimitiveRecord* run, int count, std::uint8_t taken[kGroupCount]) {
  if (run == nullptr || count <= 0) return;
  // The primitives still waiting for their group's new number.
  std::vector<std::uint8_t> pending(static_cast<std::size_t>(count), 0);
  for (int i = 0; i < count && run[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(run[i]))
    if (IsPrimitiveType(run[i])) pending[static_cast<std::size_t>(i)] = 1;
  for (int i = 0; i < count && run[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(run[i])) {
    if (!pending[static_cast<std::size_t>(i)]) continue;
    const int old_group = run[i].group();
    const int new_group = NextFreeGroup(taken, old_group);
    // The scan can start at i because the primitives before it have their numbers already.
    for (int j = i; j < count && run[j].type() != geometry::EMARK; j += geometry::StepIntoPackages(run[j])) {
      if (!pending[static_cast<std::size_t>(j)] || run[j].group() != old_group) continue;
      run[j].set_group(static_cast<std::uint16_t>(new_group));
      pending[static_cast<std::size_t>(j)] = 0;
    }
  }
}

int RenumberGroupsAfterCopy(document::COrvaneDoc& doc, const std::uint8_t used[kGroupMapBytes],
                            int first) {
  std::vector<std::uint8_t> taken;
  // Without memory for the table the copies keep their groups and their selection, and the result
  // is still 1.
  try {
    taken.assign(kGroupCount, 0);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  // The map holds the lowest group in the lowest bit: group 10 is byte 1, mask 4. It is spread to
  // one byte per group, the form NextFreeGroup reads and marks.
  for (int g = 0; g < kGroupCount; ++g)
    if (used[g / 8] & (1 << (g % 8))) taken[static_cast<std::size_t>(g)] = 1;
  first = std::max(first, 0);
  const int count = doc.used_count() - first;
  PrimitiveRecord* run = doc.records() + first;
  RenumberGroupsInRun(run, count, taken.data());
  // The appended primitives are left deselected; the callers select them.
  for (int i = 0; i < count && run[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(run[i]))
    if (IsPrimitiveType(run[i])) run[i].set_flag(run[i].flag() & ~geometry::kFlagSelected);
  return 1;
}

// ----- Block definitions

int ImportBlockDefinitions(const document::COrvaneDoc& source, document::COrvaneDoc& target,
                           int first) {
  first = std::max(first, 0);
  const PrimitiveRecord* rec = target.records();
  const int end = target.used_count();
  for (int i = first; i < end && rec[i].type() != geometry::EMARK; i += geometry::StepIntoPackages(rec[i])) {
    if (rec[i].type() != geometry::OBJ_BLOCK) continue;
    const std::string name =
        geometry::GetText(rec + i, geometry::RecordText{0, kBlockNameOffset, 32});
    // A block the target already has keeps the target's definition, even where the source's
    // differs under the same name.
    if (!target.HasBlock(name)) source.ExportBlockDefinition(&target, name);
  }
  // The references are built again only after the loop, when the definitions they name have been
  // brought in. The selection flag follows, so that it is set on the records as rebuilt.
  target.RegenerateBlockReferences(first);
  target.SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 1);
  target.Compact();
  return 1;
}

// ----- Scaling between drawings

void ScaleRecordForUnits(PrimitiveRecord* record, double bx, double by, double sx, double sy) {
  // The record transforms keep paper-unit text sizes when asked to.
  geometry::ScalePrimitive(record, bx, by, 0, sx, sy, 1, 1);
}

void ScaleRecordsForUnits(PrimitiveRecord* run, int count, double bx, double by, double sx,
                          double sy) {
  if (run == nullptr) return;
  // Here the run must close with an end marker, as the count has no other bound.
  if (count <= 0) {
    count = 0;
    while (run[count].type() != geometry::EMARK) ++count;
  }
  geometry::ScalePrimitives(run, count, bx, by, 0, sx, sy, 1, 1);
}

void ScaleSelectionForUnits(document::COrvaneDoc& doc, double bx, double by, double sx,
                            double sy) {
  doc.ScaleSelection(bx, by, 0, sx, sy, 1, 1, 0);
}

// ----- Records carried into another drawing

int AppendWithFixups(const document::COrvaneDoc& source, const PrimitiveRecord* records,
                     int count, document::COrvaneDoc& target) {
  if (records == nullptr || count <= 0) return -1;
  // Compacting comes before the append so that the index taken next refers to the compacted array.
  target.Compact();
  const int first = target.AddPrimitive(count, records);
  if (first < 0) return -1;
  // What was selected in the source comes across selected; anything else
  // appended is selected too, as the copies are the target's selection.
  document::ClearCopiedRecordState(target.records() + first, count);
  target.SetPrimitiveFlagsFrom(first, geometry::kFlagSelected, 1);
  CloneOleItems(source, target, first);
  ImportBlockDefinitions(source, target, first);
  target.RenumberCurves(first);
  target.RenumberDimensionLinks(first);
  document::RemapTextStyles(source, target, first);
  target.RenumberDimensions(first);
  target.RenumberLeaders(first);
  // The flags were set on the records in bulk, so the number of selected primitives is counted
  // afresh at the end.
  target.CountSelected();
  return first;
}

}  // namespace commands::edit
