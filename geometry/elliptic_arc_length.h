// Length of an elliptic-arc primitive, for the document's per-kind lengths.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"

namespace geometry {

// Length of the OBJ_EARC primitive whose head record is `head` (its two
// records: centre and semi-axes, then rotation and angles), by composite
// Newton-Cotes of `order` over `divisions` panels; the document passes 128
// and 3. 0 for any other type, a primitive of fewer than 2 records, degenerate
// or non-finite values, or any failure of the numeric library.
double CalcEllipticArcLength(const PrimitiveRecord* head, std::int32_t divisions, std::int32_t order);

}  // namespace geometry
