// The frame a block reference is drawn as when block contents are shown as
// boxes: the four lines of its definition's extent rectangle for a 2D
// reference, the twelve edges of the extent box for a 3D one (a reference
// of three records), placed as the reference places its block.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace document {

class COrvaneDoc;

// OBJ_LINE (2D) or OBJ_3DLINE (3D) records with the reference's attribute
// word, colour, line type, width and group. Empty when the block is not
// defined, its extents or the placement are not finite, or the reference's
// records run past `available`.
std::vector<geometry::PrimitiveRecord> BlockFrameEdges(const COrvaneDoc& doc,
                                                       const geometry::PrimitiveRecord* reference,
                                                       int available);

}  // namespace document
