// The 3D form of 2D data for the C2DTO3D command: lines, circles, arcs,
// ellipses, elliptic arcs, plain polylines and plain packages of them, each
// through the drawing's own 3D form of a 2D primitive (one-sided faces).
#pragma once

#include <cstdint>

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace commands::model3d {

// True for the types the conversion looks at (lines, circles, arcs,
// ellipses, elliptic arcs, polylines, packages).
bool IsChange3DSource(std::uint8_t type);

// True when the primitive (at most `available` records) is one of the 2D
// kinds, or a plain package holding one (nested plain packages looked
// into, generated ones passed over).
bool HasChange3DContent(const geometry::PrimitiveRecord* record, int available);

// True when the primitive is converted: a curve polyline (kinds 2-4) is not.
bool IsConvertedTo3D(const geometry::PrimitiveRecord& record);

// Result of ConvertTo3DForm besides a record count.
enum : int { kChange3DNoForm = -1, kChange3DNoMemory = -2 };

// Appends the 3D form of the primitive at `record` (at most `available`
// records readable; counts running past that are cut at it) to `out`.
// A package that results is marked byte 17 = 1, plus 2 (a closed solid) for
// a closed source (circle, ellipse, closed polyline). Anything else inside
// a plain package is copied unchanged unless `leave` (the source stays).
// The number of records appended, or kChange3DNoForm when a primitive has no
// 3D form, kChange3DNoMemory when memory runs out (`out` as it was).
int ConvertTo3DForm(const geometry::PrimitiveRecord* record, int available, int leave,
                    geometry::RecordBuffer* out);

}  // namespace commands::model3d
