// Small pieces the loaders and writers share: taking a loaded value into a
// block, and writing changed numbers through their operators.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "commands/edit/property/page_data.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::edit::property {

// One value of a loaded primitive into its block: the first gives it, a
// later one that differs makes it mixed. A value that is not finite (a
// damaged record) shows empty.
void Take(bool first, double value, double* slot, std::int32_t* state);
void Take(bool first, std::int32_t value, std::int32_t* slot, std::int32_t* state);

inline bool Changed(const std::int32_t* state, int field) { return state[field] == kFieldChanged; }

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

}  // namespace commands::edit::property
