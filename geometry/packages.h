// Packages, compounds and flag bits over runs of primitive records.
//
// A package (OBJ_PACKAGE) occupies [p, p + N): its head p and N records in
// all; packages nest. Record counts come from files, so every function here
// stays inside the run it is given.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace geometry {

// Head of the package, walking primitives forward from `first`, whose range
// contains `target`: the outermost package starting at or after `first`. A
// package head that is the target is its own result. -1 when none, or when
// target < 0, last < first or the target lies outside [first, last]. Only
// records up to min(target, last) are read, so `last` must lie in the run.
int FindPackageContaining(const PrimitiveRecord* run, int target, int first, int last);

// Nearest package head at or before `target` whose range contains it: the
// innermost package. -1 when none; `target` must lie in the run.
int FindPackageContainingBackward(const PrimitiveRecord* run, int target);

// Result codes of ReplaceRecordInPackage besides a record count.
enum : int { kReplaceNoPackage = -1, kReplaceNotAHead = -2 };

// Copies the outermost package holding the member primitive at `index` into
// `output`, with the member replaced by `replacement` (a primitive of
// replacement->nrec() records) and the counts of every package holding it
// changed to match. Returns the new package's record count, -1 for a missing
// argument, a negative index or a member in no package (output untouched),
// -2 when the record at `index` is not a primitive head (type above 63).
// `run_count` bounds every read of `run`.
int ReplaceRecordInPackage(const PrimitiveRecord* run, int run_count, int index,
                           const PrimitiveRecord* replacement, RecordBuffer* output);

// Bit 0 when the compound (of at most `available` records from its head)
// holds 2D members, bit 1 when it holds 3D members.
enum : int { kCompound2D = 1, kCompound3D = 2 };
int GetCompoundDimensions(const PrimitiveRecord* compound, int available);
// 1 when the compound holds only 2D (only 3D) members, else 0.
int IsCompound2D(const PrimitiveRecord* compound, int available);
int IsCompound3D(const PrimitiveRecord* compound, int available);

// Sets (set != 0) or clears `bits` in the flag byte of every primitive head
// (and system record) among the first `count` records, up to an end marker.
// Returns 0.
int SetFlagsInRecords(PrimitiveRecord* run, int count, std::uint8_t bits, int set);

// 1 when any of `bits` is set in the record's flag byte.
int TestRecordFlag(const PrimitiveRecord& record, std::uint8_t bits);

}  // namespace geometry
