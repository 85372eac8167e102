// The font built into the program, in place of a resource file.
#include <cstddef>
#include <cstdint>

#include "geometry/vector_font/vector_font.h"

namespace geometry {

extern const std::uint8_t kVectorFontData[];
extern const std::size_t kVectorFontSize;

int LoadVectorFontResource() {
  DecodeVectorFontHeader(kVectorFontData, kVectorFontSize);
  return 1;
}

}  // namespace geometry
