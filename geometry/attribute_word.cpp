#include "geometry/attribute_word.h"

namespace geometry {

int SetLayerBits(int layer, std::uint16_t* attr) {
  *attr = static_cast<std::uint16_t>((*attr & kSValueMask) | (layer & kLayerMask));
  return 0;
}

int SetPrimitiveLayer(int layer, PrimitiveRecord* record) {
  std::uint16_t attr = record->attr();
  SetLayerBits(layer, &attr);
  record->set_attr(attr);
  return 0;
}

void SetAttributeHighBits(int svalue, std::uint16_t* attr) {
  *attr = static_cast<std::uint16_t>((*attr & kLayerMask) | ((svalue & 0xF) << 12));
}

}  // namespace geometry
