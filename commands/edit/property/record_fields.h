// Small pieces the loaders and writers share: taking a loaded value into a
// block, and writing changed numbers through their operators.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "commands/edit/property/page_data.h"
#include "commands/edit/property/page_data_io.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::edit::property {

// One value of a loaded primitive into its block: the first gives it, a
// later one that differs makes it mixed. A value that is not finite (a
// damaged record) shows empty. Inline: a loader takes a dozen values from
// every selected primitive.
inline void Take(bool first, double value, double* slot, std::int32_t* state) {
  if (!std::isfinite(value)) {
    if (first) *slot = 0;
    *state = kFieldMixed;
  } else if (first) {
    *slot = value;
  } else if (*slot != value) {
    *state = kFieldMixed;
  }
}
inline void Take(bool first, std::int32_t value, std::int32_t* slot, std::int32_t* state) {
  if (first)
    *slot = value;
  else if (*slot != value)
    *state = kFieldMixed;
}

// Once a value is mixed, no later primitive can change what it shows: a
// value derived at some cost need not be worked out for it.
inline bool Settled(bool first, const std::int32_t* state, int field) {
  return !first && state[field] == kFieldMixed;
}

inline bool Changed(const std::int32_t* state, int field) { return state[field] == kFieldChanged; }

// Whether the user changed any field of the block: a writer with nothing to
// write need not walk the array.
template <typename Block>
bool AnyFieldChanged(const Block& block) {
  for (std::int32_t s : block.state)
    if (s == kFieldChanged) return true;
  return false;
}

// A primitive of `count` records missing records its kind has: every value
// shows empty.
template <typename Block>
bool Short(int count, int needed, Block* block) {
  if (count >= needed) return false;
  for (std::int32_t& s : block->state) s = kFieldMixed;
  return true;
}

// What a written number must be: anything, an angle (brought into
// 0..360) or positive (a result that is not is left as it was).
enum class Rule { kAny, kAngle, kPositive };

struct Number {
  int field;
  double value;
  geometry::fields::f64 record;
  Rule rule = Rule::kAny;
};

// A double of a primitive at a byte offset from its head.
inline geometry::fields::f64 At(int offset) { return {offset / 64, offset % 64}; }

// The numbers whose state is kFieldChanged into the primitive of `count`
// records, each through its operator; a result that is not finite, or a
// number in a record the primitive does not have, is not written.
void WriteNumbers(geometry::PrimitiveRecord* head, int count, const std::int32_t* state,
                  const std::int32_t* op, std::initializer_list<Number> numbers);

// A generated part that an edit replaces: a part made in this step is
// freed; an older one goes to the undo buffer, so that undo brings it back
// with its owner.
void DropGeneratedPart(document::COrvaneDoc* doc, int index);

// Walks the primitives of `type` (0: all) that take part, by index, up to
// the used count at the start (what a writer appends is not visited again);
// the array may move between visits. visit(index, records).
template <typename Visit>
void ForEachTakingPart(document::COrvaneDoc* doc, int type, Visit visit) {
  const int bound = doc->used_count();
  for (int i = 0; i < bound && i < doc->used_count();) {
    const geometry::PrimitiveRecord& r = doc->records()[i];
    if (r.type() == geometry::EMARK) break;
    const int step = geometry::RecordStep(r);
    const int count = std::min(step, doc->used_count() - i);
    if ((type == 0 || r.type() == type) && TakesPart(*doc, r)) visit(i, count);
    i += step;
  }
}

}  // namespace commands::edit::property
