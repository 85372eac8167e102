// The 2D form of 3D data: 3D lines, 3D polylines, faces with holes and
// plain packages of them become 2D lines and polylines that carry an
// elevation and a thickness. Used by the C3DTO2D command; a pure function
// over records so that it is tested without a drawing.
#pragma once

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace commands::model3d {

// What the conversion writes besides the plan coordinates. Values are in
// drawing units (already times the drawing's length factor).
struct Change2DValues {
  int height_flag = 0;     // 1: every record gets `height`, else its own start z
  double height = 0;
  int thickness_flag = 0;  // 1: every record gets `thickness`, else 0
  double thickness = 0;
  int leave = 0;  // 1: the source stays, so unconvertible members are not copied
};

// True for the types the conversion turns into 2D (OBJ_3DLINE, OBJ_3DPOLY,
// OBJ_3DHOLE, OBJ_PACKAGE).
bool IsChange2DSource(std::uint8_t type);

// True when the primitive (at most `available` records) is a 3D line, 3D
// polyline or face with holes, or a plain package holding a 3D line or 3D
// polyline member (nested plain packages looked into, generated ones
// passed over).
bool HasChange2DContent(const geometry::PrimitiveRecord* record, int available);

// Appends the 2D form of the primitive at `record` (at most `available`
// records readable; counts running past that are cut at it) to `out`.
// Returns the number of records appended (0 when nothing is left, e.g. a
// vertical 3D line), or -1 when memory runs out (`out` as it was).
// Written records are not selected and carry link number 0.
int ConvertTo2D(const geometry::PrimitiveRecord* record, int available,
                const Change2DValues& values, geometry::RecordBuffer* out);

// Merges consecutive line members of a polyline run that run in the same
// plan direction (the second starts where the first started), rewrites the
// head's count (0 when fewer than two records remain) and writes an end
// marker behind the run. The run has room for one more record.
void MergeCollinearLines(geometry::PrimitiveRecord* run);

}  // namespace commands::model3d
