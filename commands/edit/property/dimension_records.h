// Dimensions and leaders on the property sheet: loading their heads,
// sub-records and texts into the four blocks, and writing the changed
// fields back. A written dimension or leader loses its generated package
// first, gets its text rewritten (growing or shrinking in place) and placed
// again, and is given a new package, selected and made in the current step.
#pragma once

#include <array>
#include <string_view>

#include "commands/edit/property/page_data.h"
#include "commands/edit/property/text_records.h"

namespace document {
class COrvaneDoc;
}
namespace geometry {
struct PrimitiveRecord;
}

namespace commands::edit::property {

// The codes of the text-position list, by index: above, on and below the
// dimension line, each from left outside to right outside.
inline constexpr std::array<std::int32_t, 15> kTextPositionCodes = {
    49, 50, 51, 52, 53, 33, 34, 35, 36, 37, 17, 18, 19, 20, 21};
// The unit codes of the unit list ("mm", "cm", "m", "km").
inline constexpr std::array<std::int32_t, 4> kUnitCodes = {19, 18, 17, 16};

// One dimension (of `count` readable records) into the dimension and
// dimension-text blocks: the head, then its sub-records in their order
// (dimension line; centre for kinds 3 and 6; up to two extension lines for
// kinds 1, 2, 3 and 6; arrow sizes), then its text. A dimension whose
// dimension line or centre is missing shows those values as mixed.
void LoadDimension(const geometry::PrimitiveRecord* head, int count, PropertyPages* pages);
// One leader into the leader and leader-text blocks.
void LoadLeader(const geometry::PrimitiveRecord* head, int count, PropertyPages* pages);

// The index of a leader's text relative to its head: past the line records
// and, for the framed kinds 2 and 3, the frame.
int LeaderTextOffset(const geometry::PrimitiveRecord& head);

// Rewrites the string of the text at `text` that belongs to the dimension
// or leader at `owner`: the owner's record count follows the text's.
// kDamaged also when the owner could not count the grown records.
TextRewrite RewriteOwnedText(document::COrvaneDoc* doc, int owner, int text,
                             std::string_view cp932);

// The writers, run by StorePageData when a field of their pages changed.
// False when a text could not grow (message 40523 shown): the dimensions
// or leaders not yet written stay as they were, and every one whose package
// was dropped gets it back.
bool StoreDimensions(document::COrvaneDoc* doc, const PropertyPages& pages);
bool StoreLeaders(document::COrvaneDoc* doc, const PropertyPages& pages);

}  // namespace commands::edit::property
