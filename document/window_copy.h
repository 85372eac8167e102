// The window copy and move: every visible primitive wholly inside a
// rectangle is taken whole, every one crossing its edge is clipped to it,
// and the copies get numbers of their own.
#pragma once

#include <optional>

#include "geometry/record_buffer.h"

namespace document {

class COrvaneDoc;
class ClipView;

// Takes the primitives in the window with corners (x1, y1) and (x2, y2) of
// the view's frame (turned into the world while the drafter rotation is on)
// into a new buffer of records, without an end record, its count the number
// of records. With selected_only only selected primitives count. With cut
// the taken primitives leave the drawing and the outer parts of clipped ones
// stay as new primitives, all in one undo step.
// Null when the view is missing or memory runs out; then, in cut mode, the
// drawing is as it was before the call.
std::optional<geometry::RecordBuffer> ClipRecordsToRect(ClipView* view, double x1, double y1,
                                                        double x2, double y2, int selected_only,
                                                        int cut);

// Renew the pairing numbers inside a buffer of copied records, taking new
// numbers above those of the drawing; records whose partner is not in the
// buffer are unlinked.
void RenumberTextLinks(const COrvaneDoc& doc, geometry::RecordBuffer* buffer, int count);
void RenumberCurveLinks(const COrvaneDoc& doc, geometry::RecordBuffer* buffer, int count);
void RenumberBlockLinks(const COrvaneDoc& doc, geometry::RecordBuffer* buffer, int count);
void RenumberDimensionLinks(const COrvaneDoc& doc, geometry::RecordBuffer* buffer, int count);
void RenumberLeaderLinks(const COrvaneDoc& doc, geometry::RecordBuffer* buffer, int count);

}  // namespace document
