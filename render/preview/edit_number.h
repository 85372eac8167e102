// The number an edit or a text cell of the light and material editors holds:
// the leading decimal number of its text, 0 when there is none. Values that
// are not finite ("nan", "inf", overflowing digits) read 0 as well, so no
// editor ever stores or draws from one.
#pragma once

#include <cmath>
#include <string_view>

#include "platform/numbers.h"

namespace render::preview {

inline double EditNumber(std::string_view text) {
  const double value = platform::ParseDouble(text);
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace render::preview
