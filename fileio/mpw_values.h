// Values of MPW entries that take more than one word or a parse.
#pragma once

#include <cstdint>
#include <string_view>

namespace fileio {

// A circle centre coordinate beyond 32 bits is stored as high part × 2^31 +
// low part, both signed. Splitting rounds half away from zero first; false
// when the value cannot be stored (not finite, or the high part would not
// fit), nothing written then.
bool SplitMpwCoordinate(double value, std::int32_t* high, std::int32_t* low);
double JoinMpwCoordinate(std::int32_t high, std::int32_t low);

// The value shown by a linked numeric text: its characters with the digit
// grouping symbol removed, read in the C locale ("1,234.5" → 1234.5).
double NumericTextValue(std::string_view text, char digit_symbol = ',');

}  // namespace fileio
