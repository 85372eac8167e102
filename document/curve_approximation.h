// Circles, arcs, ellipses and elliptic arcs as polylines of straight
// segments, and polylines with their arc members replaced by segments.
//
// The fineness is a number of divisions of the full circle; 0 or less means
// the setting "General"/"nDiv3DCircle". Every result is an OBJ_POLYLINE
// (head and one line member per segment, the source's attributes, elevation
// and height) in a buffer of its own, counted by the head's record count;
// an empty buffer means that memory ran out or the input was unusable.
#pragma once

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {

// The setting "General"/"nDiv3DCircle" (36 when missing or below 1).
int CircleDivisionsSetting();

// Ellipses are cut at this many divisions.
inline constexpr int kMaxEllipseDivisions = 3600;

// Closed polyline of n segments (n at least 1) starting and ending exactly
// at (x + r, y).
geometry::RecordBuffer MakeCirclePolyline(const geometry::PrimitiveRecord* circle, int n);
// Open polyline of an arc (or of a polyline's arc member): its inner points
// lie on the grid of the full circle's n divisions.
geometry::RecordBuffer MakeArcPolyline(const geometry::PrimitiveRecord* arc, int n);
// Closed polyline of an ellipse.
geometry::RecordBuffer MakeEllipsePolyline(const geometry::PrimitiveRecord* ellipse,
                                           int divisions);
// Open polyline of an elliptic arc.
geometry::RecordBuffer MakeEllipticArcPolyline(const geometry::PrimitiveRecord* arc,
                                               int divisions);
// The polyline (min(N, available) records readable) with every arc member
// replaced by its segments; other members than lines and arcs are dropped.
geometry::RecordBuffer ExpandPolylineArcs(const geometry::PrimitiveRecord* polyline,
                                          int available, int divisions);
// 1 when a member of the polyline is an arc, else 0.
int PolylineHasArcs(const geometry::PrimitiveRecord* polyline, int available);

}  // namespace document
