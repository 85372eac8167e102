// Counting the selected primitives of a drawing against master items.
//
// A primitive counts for an item when its type allows the item's count
// kind and it shares every attribute the item's match flags name. Each item
// that matched gets a result entry with its total (count, length or area);
// an item that classifies by an attribute also gets one breakdown entry per
// value of that attribute met, named after the item with a label such as
// " ﾚｲﾔ:3". Only selected live primitives on visible layers count.
#pragma once

#include <cstdint>

#include "analysis/takeoff/takeoff_item.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace analysis::takeoff {

// The attributes the count compares.
struct PrimitiveAttributes {
  int type = 0;
  int layer = 0, color = 0, line_type = 0, width = 0, material = 0, group = 0;
  int fill_color = 0;
  std::int32_t fill_rgb = 0;
};

// Bit k-1 set when the type allows count kind k (no type allows volume).
int AllowedCountKinds(int type);

// The head record's attributes (the fill from the second record of circles
// and ellipses); false for types without attributes.
bool GetPrimitiveAttributes(const geometry::PrimitiveRecord* head, int available,
                            PrimitiveAttributes* out);

// True when the primitive counts for the item.
bool MatchPrimitive(const TakeOffMasterItem& item, const geometry::PrimitiveRecord* head,
                    int available);

// The label that names a breakdown entry (after the item's name; CP932),
// empty when the item does not classify by a known attribute.
std::string BreakdownLabel(const TakeOffMasterItem& item, const PrimitiveAttributes& attributes);

// The result entries of the drawing's selection: per live master item that
// matched anything, in list order, its total (master index = its index)
// followed by its breakdown entries (master index -1).
TakeOffMasterItemArray CountQuantities(const document::COrvaneDoc& doc,
                                       const TakeOffMasterItemArray& masters);

}  // namespace analysis::takeoff
