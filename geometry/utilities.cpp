/*
 * Scales vectors in place, cuts comma-separated text into numbers and exchanges values through
 * pointers, keeping no state between calls.
 */
#include "geometry/utilities.h"

#include <cmath>
#include <utility>

#include "platform/numbers.h"

namespace geometry {

void NormalizeVector3(double* x, double* y, double* z) {
  const double length = std::sqrt(*x * *x + *y * *y + *z * *z);
  // Dividing 0 by 0 would give NaN; components so small that their squares underflow to 0 also
  // leave here unscaled.
  if (length == 0) return;
  *x /= length;
  *y /= length;
  *z /= length;
}

int ParseDoubleList(std::string_view text, double* values, int count) {
  if (values == nullptr || count < 1) return 0;
  int written = 0;
  std::size_t pos = 0;
  while (written < count) {
    const std::size_t comma = text.find(',', pos);
    const std::string_view field =
        text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    values[written++] = platform::ParseDouble(field);
    // Tested only after the field is stored, so "5," gives 5 and 0, and an empty text still writes
    // one value.
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
  return written;
}

void SwapPrimitiveRecords(PrimitiveRecord* a, PrimitiveRecord* b) { std::swap(*a, *b); }
void SwapDouble(double* a, double* b) { std::swap(*a, *b); }
void SwapShort(std::int16_t* a, std::int16_t* b) { std::swap(*a, *b); }
void SwapInt(std::int32_t* a, std::int32_t* b) { std::swap(*a, *b); }

}  // namespace geometry
