// What the loaders and writers of the property sheet share: a loaded value
// taken into its block, changed numbers combined with each primitive's own
// values, and the walk over the primitives that take part.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "commands/edit/property/page_data_io.h"
#include "document/orvane_doc.h"
#include "geometry/primitive_record.h"
#include "geometry/record_walk.h"

namespace commands::edit::property {

// One value of a loaded primitive into its block: the first gives it, a
// later one that differs makes it mixed. A value that is not finite (a
// damaged record) shows empty.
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

// A primitive of `count` records missing records its kind has: every value
// shows empty.
template <typename Block>
bool Short(int count, int needed, Block* block) {
  if (count >= needed) return false;
  for (std::int32_t& s : block->state) s = kFieldMixed;
  return true;
}

// How a written number is kept sound: angles brought into 0..360, sizes
// left as they were when the result would not be positive.
enum class Rule { kAny, kAngle, kPositive };

struct Number {
  int field;  // the state (and operator) index of the value
  double value;
  geometry::fields::f64 record;
  Rule rule = Rule::kAny;
};

// A double of a primitive at a byte offset from its head.
inline geometry::fields::f64 At(int offset) { return {offset / 64, offset % 64}; }

// Every changed number through its operator into the primitive of `count`
// records at `head`; values in records it does not have, and results that
// are not finite, are skipped.
void WriteNumbers(geometry::PrimitiveRecord* head, int count, const std::int32_t* state,
                  const std::int32_t* op, std::initializer_list<Number> numbers);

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
