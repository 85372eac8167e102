/*
 * Searches the document's records for curve polylines by reference number and works out the next
 * number to give out. Both lookups pass a test to one shared walk, which stops at the first record
 * the test accepts. The walk ends at the end marker or the last used record, and its Enter mode
 * decides whether a package's members are visited too.
 */
#include "document/link_lookup.h"

#include <algorithm>

#include "document/orvane_doc.h"
#include "geometry/record_walk.h"

namespace document {
namespace {

using geometry::EMARK;
using geometry::kFirstSystemType;
using geometry::OBJ_BLOCK;
using geometry::OBJ_DIM;
using geometry::OBJ_LEADER;
using geometry::OBJ_NUMTEXT;
using geometry::OBJ_PACKAGE;
using geometry::OBJ_POLYLINE;
using geometry::OBJ_TEXT;

enum class Enter { kLivePackages, kAllPackages, kPlainPackages };

// Visits each record a lookup stops at, from `start`, until visit returns
// true; returns the index it stopped at or -1.
template <typename Visit>
int Walk(const COrvaneDoc& doc, int start, Enter enter, Visit visit) {
  const PrimitiveRecord* records = doc.records();
  const int used = doc.used_count();
  if (records == nullptr) return -1;
  for (int i = std::max(start, 0); i < used;) {
    const PrimitiveRecord& r = records[i];
    if (r.type() == EMARK) break;
    if (r.type() == OBJ_PACKAGE) {
      const bool into = enter == Enter::kAllPackages ||
                        (enter == Enter::kLivePackages && geometry::IsLive(r)) ||
                        (enter == Enter::kPlainPackages && r.bytes[kKindOffset] == kPlainPackage);
      if (visit(i, r)) return i;
      // A step of 1 goes on to the package's first member, while RecordStep passes over the
      // package as a whole. Either way its head has already been visited.
      i += into ? 1 : geometry::RecordStep(r);
      continue;
    }
    if (visit(i, r)) return i;
    i += geometry::RecordStep(r);
  }
  return -1;
}



}  // namespace



int FindCurvePolyline(const COrvaneDoc& doc, int refno, int start) {
  if (refno == 0) return -1;
  return Walk(doc, start, Enter::kAllPackages, [&](int, const PrimitiveRecord& r) {
    return r.type() == OBJ_POLYLINE && r.bytes[kKindOffset] != kGeneratedPolyline &&
           r.Get<std::uint16_t>(kRefNoOffset) == refno;
  });
}

int GetNextCurveRefNo(const COrvaneDoc& doc, int start) {
  int highest = 0;
  Walk(doc, 0, Enter::kAllPackages, [&](int, const PrimitiveRecord& r) {
    const int kind = r.bytes[kKindOffset];
    if (r.type() == OBJ_POLYLINE && kind >= 2 && kind <= 4) {
      const int n = r.Get<std::uint16_t>(kRefNoOffset);
      if (n >= start) highest = std::max(highest, n);
    }
    // Refusing each record makes the walk run to the end, which finding the highest number needs.
    return false;
  });
  // With numbers 3 and 7 in use and start 1 this gives 8. If no number reaches `start`, it gives
  // 1.
  return highest > 0 ? highest + 1 : 1;
}


}  // namespace document
