// The attribute word of a record (bytes 2-3): the layer number in bits 0-11
// and the S value in bits 12-15.
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"

namespace geometry {

// Bits 0-11 := the low 12 bits of the layer; bits 12-15 kept. Returns 0.
// (Inline, as the next one: every primitive made sets them.)
inline int SetLayerBits(int layer, std::uint16_t* attr) {
  *attr = static_cast<std::uint16_t>((*attr & kSValueMask) | (layer & kLayerMask));
  return 0;
}

// SetLayerBits on the record's attribute word. Returns 0.
int SetPrimitiveLayer(int layer, PrimitiveRecord* record);

// Bits 12-15 := the low 4 bits of the S value; bits 0-11 kept.
inline void SetAttributeHighBits(int svalue, std::uint16_t* attr) {
  *attr = static_cast<std::uint16_t>((*attr & kLayerMask) | ((svalue & 0xF) << 12));
}

}  // namespace geometry
