// Small helpers shared by the geometry: vectors, comma-separated numbers and
// exchanges of values and records.
#pragma once

#include <cstdint>
#include <string_view>

#include "geometry/primitive_record.h"

namespace geometry {

// Scales (x, y, z) to unit length in place; a zero vector stays unchanged.
void NormalizeVector3(double* x, double* y, double* z);

// Fills values[0 .. count) from the comma-separated text, one field each, in
// the C locale whatever the process locale; stops after `count` values or
// after the last field. Empty or non-numeric fields give 0. Nothing is
// written for a count below 1. Returns the number of values written.
int ParseDoubleList(std::string_view text, double* values, int count);

void SwapPrimitiveRecords(PrimitiveRecord* a, PrimitiveRecord* b);
void SwapDouble(double* a, double* b);
void SwapShort(std::int16_t* a, std::int16_t* b);
void SwapInt(std::int32_t* a, std::int32_t* b);

}  // namespace geometry
