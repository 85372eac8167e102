// Boxes of primitive types whose geometry other parts of the document build
// (block references, ellipses through their polylines, symbols, overlays,
// images, dimensions, leaders). Each installs a hook for its type codes; a
// type without a hook has the document's own rule, or no box.
#pragma once

#include <cstdint>

namespace geometry {
struct PrimitiveRecord;
}

namespace document {

class COrvaneDoc;

// Computes the box of the primitive at `record` (`available` records
// readable from it) into box[6] (minimum x, y, z, maximum x, y, z; it comes
// in empty). The two options are those of COrvaneDoc::GetRecordExtents.
using RecordExtentsHook = void (*)(const COrvaneDoc& doc, const geometry::PrimitiveRecord* record,
                                   int available, int arc_centre, int insertion_point,
                                   double box[6]);

// Installs (or with null removes) the hook of a type code.
void SetRecordExtentsHook(std::uint8_t type, RecordExtentsHook hook);
RecordExtentsHook GetRecordExtentsHook(std::uint8_t type);

}  // namespace document
