// Curves kept as a control polyline (quadratic or cubic B-spline, or cubic
// Bezier spans) and the polyline of short segments generated from them.
//
// The control polyline's segments give the control points; its head says
// the kind (polyid), whether the curve is closed and into how many segments
// each span is divided (ndivide). The generated polyline copies the head
// with polyid 1 and ndivide 0 and holds one line per segment.
#pragma once

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace geometry {

// Polyline kinds (polyid).
enum : std::uint8_t {
  kPolyPlain = 0,
  kPolyGenerated = 1,
  kPolyQuadBSpline = 2,
  kPolyCubicBSpline = 3,
  kPolyBezier = 4,
};

// 1 when the record is a polyline head of a curve kind (2-4). Inline: the
// walks that look for curves ask it of every record they pass.
inline bool IsCurvePolyline(const PrimitiveRecord& record) {
  return record.type() == OBJ_POLYLINE && record.bytes[16] >= kPolyQuadBSpline &&
         record.bytes[16] <= kPolyBezier;
}
// 1 when the record is a generated polyline head (kind 1).
inline bool IsGeneratedPolyline(const PrimitiveRecord& record) {
  return record.type() == OBJ_POLYLINE && record.bytes[16] == kPolyGenerated;
}

// Spans of the curve whose head is `curve` (min(nrec, available) records
// readable): -1 when it is not a curve polyline or has fewer than two
// segments.
int CurveSpanCount(const PrimitiveRecord* curve, int available);

// Builds the generated polyline of the curve into `output` (replacing its
// contents): the head and ndivide x spans line records. With ndivide 0 the
// result is a head alone, unless `require_divisions` is set: then it fails.
// The record count, or -1 (not a curve, too few segments, more records
// than a head can count, or no memory; output then empty).
int MakeCurveRecords(const PrimitiveRecord* curve, int available, RecordBuffer* output,
                     bool require_divisions = false);

}  // namespace geometry
