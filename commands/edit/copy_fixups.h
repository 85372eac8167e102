// What keeps copied records consistent with the drawing they were appended
// to: embedded items cloned under the target's own numbers, groups of their
// own for the copies, the block definitions the copies name, the scaling
// between drawings of different entry scales that keeps paper-unit texts,
// and the whole set of fix-ups of records carried into another drawing.
// None of them holds any command state: copy, move, copy-and-paste and the
// transforms with a copy option call them right after appending records.
#pragma once

#include <cstdint>

#include "document/paper.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit {

// The used-groups map of a drawing: one bit per group number 0-65,535.
inline constexpr int kGroupMapBytes = 8192;
inline constexpr int kGroupCount = 65536;

// ----- Embedded items.
// The item of `source` that the placement record names is cloned into
// `target` under the target's next item number, which the record takes.
// A record whose number `source` does not know stays as it was. True when
// an item was cloned.
bool CloneOleItem(geometry::PrimitiveRecord* record, const document::COrvaneDoc& source,
                  document::COrvaneDoc& target);
// Every placement record of `target` from `first` to its end (packages
// stepped over whole) gets a clone of its item of `source`.
void CloneOleItems(const document::COrvaneDoc& source, document::COrvaneDoc& target, int first);

// ----- Groups.
// The next group number for a copied group `from`: the first at or above it
// (wrapping from 65,534 to 0) that `taken` does not hold; group 65,535 is
// never handed out. When every number is taken the group stays `from`. The
// number found is marked taken.
int NextFreeGroup(std::uint8_t taken[kGroupCount], int from);
// Every group among the primitives of a run of records (members of
// packages included) gets the next number that `taken` does not hold; the
// primitives of one group stay together, and the numbers given are marked
// taken.
void RenumberGroupsInRun(geometry::PrimitiveRecord* run, int count,
                         std::uint8_t taken[kGroupCount]);
// Every group among the primitives appended at `first` (members of
// packages included) gets a number that `used` (taken before the copies
// were added) does not hold; the primitives of one group stay together. The
// appended primitives are left deselected. 1.
int RenumberGroupsAfterCopy(document::COrvaneDoc& doc, const std::uint8_t used[kGroupMapBytes],
                            int first);

// ----- Block definitions.
// Block references appended at `first` whose block `target` lacks get the
// definition of `source`; then their packages are built again, the records
// from `first` selected and `target` compacted. 1.
int ImportBlockDefinitions(const document::COrvaneDoc& source, document::COrvaneDoc& target,
                           int first);

// ----- Scaling between drawings of different entry scales.
using document::EntryScaleRatio;
// One primitive scaled about (bx, by) by (sx, sy); texts whose sizes are in
// paper units keep them and only move (their frame and fitted length
// follow the scale).
void ScaleRecordForUnits(geometry::PrimitiveRecord* record, double bx, double by, double sx,
                         double sy);
// Every primitive of a run (count 0 or less: up to the end marker).
void ScaleRecordsForUnits(geometry::PrimitiveRecord* run, int count, double bx, double by,
                          double sx, double sy);
// Every selected live primitive of the drawing.
void ScaleSelectionForUnits(document::COrvaneDoc& doc, double bx, double by, double sx, double sy);

// ----- Records carried into another drawing.
// Appends `count` records of `source` from `first` to `target` (compacted
// first), selects them there and fixes them up: embedded items, block
// definitions, curve pairs, dimension links, text styles, dimension and
// leader packages. The index of the first appended record, or -1 when the
// target cannot take them (nothing appended).
int AppendWithFixups(const document::COrvaneDoc& source, const geometry::PrimitiveRecord* records,
                     int count, document::COrvaneDoc& target);

}  // namespace commands::edit
