/*
 * Writes edited numbers into primitive records and removes generated parts that an edit replaces.
 */
#include "commands/edit/property/record_fields.h"

#include <cmath>

#include "document/orvane_doc.h"
#include "geometry/angles.h"

namespace commands::edit::property {

using geometry::PrimitiveRecord;

void WriteNumbers(PrimitiveRecord* head, int count, const std::int32_t* state,
                  const std::int32_t* op, std::initializer_list<Number> numbers) {
  for (const Number& n : numbers) {
    if (state[n.field] != kFieldChanged || n.record.record >= count) continue;
    // The operator starts from this primitive's own number, so one entry can give different
    // results across a selection.
    double result = Get(head, n.record);
    ApplyEditOperator(&result, n.value, op[n.field]);
    if (!std::isfinite(result)) continue;
    // Zero is refused too.
    if (n.rule == Rule::kPositive && !(result > 0)) continue;
    if (n.rule == Rule::kAngle) geometry::NormalizeAngleDeg(&result);
    Set(head, n.record, result);
  }
}

void DropGeneratedPart(document::COrvaneDoc* doc, int index) {
  PrimitiveRecord& r = doc->records()[index];
  // A part whose deletion returns nonzero is freed as well.
  if (r.creundo() > 0 || doc->DeletePrimitive(index, 1) != 0) r.set_type(geometry::OBJ_FREE);
}

}  // namespace commands::edit::property
