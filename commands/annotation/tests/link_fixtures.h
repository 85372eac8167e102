// Fixture drawings of dimension links: lines and texts carrying a link
// number, and the live primitives of one type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace commands::annotation::testing {

// Returns the index it was given, so it can wrap the document's Add calls directly. A negative
// index is passed through and no record is touched. The link is narrowed to 16 bits, so 65537
// would arrive as 1.
inline int WithLink(document::COrvaneDoc& doc, int index, int link) {
  if (index >= 0) doc.RecordAt(index)->set_linkno(static_cast<std::uint16_t>(link));
  return index;
}
inline int AddLinkedLine(document::COrvaneDoc& doc, double x1, double y1, double x2, double y2,
                         int link = 0) {
  return WithLink(doc, doc.AddLine(x1, y1, x2, y2, 0, 0), link);
}
inline int AddLinkedText(document::COrvaneDoc& doc, const std::string& s, double x, double y,
                         int link = 0) {
  return WithLink(doc, doc.AddText(s, x, y, 0), link);
}
inline int AddLinkedNumeric(document::COrvaneDoc& doc, double value, double x, double y,
                            int link = 0) {
  return WithLink(doc, doc.AddNumericText(value, "", x, y, 0), link);
}
// Compares the type of the record at each walked primitive's index, not of the records that follow
// it in the same primitive. The pointers lead to the document's own records, not to copies, and
// come in the order of the walk.
inline std::vector<const geometry::PrimitiveRecord*> LiveOfType(document::COrvaneDoc& doc,
                                                                int type) {
  std::vector<const geometry::PrimitiveRecord*> found;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count()))
    if (doc.RecordAt(p.index)->type() == type) found.push_back(doc.RecordAt(p.index));
  return found;
}

}  // namespace commands::annotation::testing
