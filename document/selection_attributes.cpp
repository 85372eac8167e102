// Attributes and fill of the selected primitives.
#include "document/orvane_doc.h"
#include "geometry/record_attributes.h"
#include "geometry/record_walk.h"

namespace document {

using namespace geometry;

void COrvaneDoc::GetPrimitiveFill(int index, std::uint8_t* fillcolor, std::uint32_t* rgb) const {
  if (index < 0 || index >= used_count()) return;
  GetRecordFill(RecordAt(index), used_count() - index, fillcolor, rgb);
}

// Primitives on hidden layers are never changed, even when selected. With
// fill colour 253 the RGB value is written as 0; a caller that has one sets
// it with SetRecordFill afterwards.
void COrvaneDoc::SetSelectionAttributes(const int on[6], int fill_on, const int values[6],
                                        std::uint8_t fillcolor, int start) {
  PrimitiveRecord* array = records();
  if (array == nullptr) return;
  const int used = used_count();
  for (int i = std::max(start, 0); i < used;) {
    PrimitiveRecord& r = array[i];
    if (r.type() == EMARK) break;
    if (!TakesAttributes(r.type())) {
      ++i;
      continue;
    }
    if ((r.flag() & kFlagSelected) && IsLive(r) && !IsLayerHidden(r.layer())) {
      SetRecordAttributes(&r, used - i, on, values);
      if (fill_on) SetRecordFill(&r, used - i, 1, fillcolor, 0);
    }
    i += RecordStep(r);
  }
}

}  // namespace document
