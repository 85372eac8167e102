// Length, plane area, swept surface and edge length of one primitive by its
// type, and point-in-polygon tests on coordinate arrays and polyline records.
//
// The measuring functions take the head of a primitive and the number of
// records readable from it (a record count running past that is not
// followed), write 0 to *out first, and return 0 when they measured, 1 when
// the type has no such measure (*out stays 0) and -1 for a null record.
// Heights (the double at byte 56 of the head) count only from 2.220446e-14.
#pragma once

#include "geometry/primitive_record.h"

namespace document {

using geometry::PrimitiveRecord;

// The height below which a primitive counts as flat.
inline constexpr double kMinHeight = 2.220446e-14;

// 1 when the two points are not farther apart than the tolerance, else 0.
int IsWithinDistance(double x1, double y1, double x2, double y2, double tolerance);

// 1 when (x, y) lies inside the polygon of the n points (closed ones repeat
// the first point), by two rays that must both cross an odd number of
// edges; else 0.
int IsPointInPolygon(double x, double y, const double* xs, const double* ys, int n);

// 1 when (x, y) lies inside the closed OBJ_POLYLINE, counting the crossings
// of two rays with its line and arc segments; 0 for anything else.
int IsPointInPolylineRecord(double x, double y, const PrimitiveRecord* record, int available);

int GetRecordLength(const PrimitiveRecord* record, int available, double* out);
// Plane area; a closed polyline's area is signed, counter-clockwise positive.
int GetRecordSignedArea(const PrimitiveRecord* record, int available, double* out);
int GetRecordArea(const PrimitiveRecord* record, int available, double* out);
// Surface of the solid that the primitive's height sweeps.
int GetRecordSurfaceArea(const PrimitiveRecord* record, int available, double* out);
// Total length of the edges of that solid.
int GetRecordEdgeLength(const PrimitiveRecord* record, int available, double* out);

// 1 when `angle` lies strictly inside the counter-clockwise arc from `start`
// to `end` (all in degrees, normalised into 0..360 first), else 0.
int IsAngleStrictlyOnArc(double start, double end, double angle);
// The same test under a second name, kept for its callers.
int IsAngleStrictlyInsideArc(double start, double end, double angle);

}  // namespace document
