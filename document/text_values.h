// The drawing's own values that texts are made and laid out with.
#pragma once

#include <cstdint>

namespace document {

struct DrawingTextValues {
  // Factor applied to the paper sizes of annotation texts.
  double annotation_factor = 1.0;
  // Numeric texts: the digit-grouping symbol, the decimal symbol and the
  // number of digits per group.
  std::uint8_t digit_symbol = ',';
  std::uint8_t decimal_symbol = '.';
  std::int8_t digit_count = 3;
  // Width of a double-byte character in single-byte ones (fitting), and of
  // a single-byte character as a fraction of a double-byte one (wrapping).
  double double_byte_width_ratio = 2.0;
  double single_byte_width_ratio = 0.5;
};

}  // namespace document
