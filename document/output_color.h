// The colour a drawing colour prints in, by the print's output colour mode.
#pragma once

#include <cstdint>

namespace document {

// Black (mode 0), the grey of the print colour by 0.299 R + 0.587 G +
// 0.114 B (mode 1) or the print colour itself (mode 2), as the colour
// table keeps colours.
std::uint32_t OutputColorOf(std::uint32_t print_color, int mode);

}  // namespace document
