/*
 * Rewrites a record's layer through a copy of its attribute word, S value kept.
 */
#include "geometry/attribute_word.h"

namespace geometry {

int SetPrimitiveLayer(int layer, PrimitiveRecord* record) {
  std::uint16_t attr = record->attr();
  SetLayerBits(layer, &attr);
  record->set_attr(attr);
  return 0;
}

}  // namespace geometry
