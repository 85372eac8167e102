// The 3D form of 2D primitives: a line with a height becomes a wall face, a
// closed outline with a height a prism of top, bottom and wall faces, and
// either without a height 3D lines or a flat face. Also the area normal of a
// polygon record and the reversal of a polyline's direction, which orient
// the faces.
#pragma once

#include "geometry/primitive_record.h"
#include "geometry/record_buffer.h"

namespace document {

// The 3D form of the primitive (min(N, available) records readable), its
// first primitive counted by its head's N; empty when the type has none
// (texts, references, curve polylines, ...) or memory runs out. Circles,
// arcs and polylines with arcs use the setting's divisions. With
// `two_sided`, faces of lines and open outlines come with a second face
// turned the other way (see LineTo3D, PolylineTo3D).
geometry::RecordBuffer ConvertTo3D(const geometry::PrimitiveRecord* record, int available,
                                   int two_sided);

// Appends the 3D form of a line: a 3D line at h when t is 0, else a closed
// face of four edges from h to h + t. With `two_sided` and t not 0 a second
// face, turned the other way, follows as a primitive of its own. False when
// memory runs out.
bool LineTo3D(const geometry::PrimitiveRecord* line, geometry::RecordBuffer* out, int two_sided);

// Appends the 3D form of a polyline whose members are lines: 1, or 0 for a
// curve polyline (which has no 3D form) or when memory runs out. A closed
// outline is oriented counter-clockwise first; with a height the faces come
// in a package (top, bottom, walls), and with `two_sided` an open outline's
// walls are counted with their second faces.
int PolylineTo3D(const geometry::PrimitiveRecord* polyline, int available,
                 geometry::RecordBuffer* out, int two_sided);

// Newell sums over the members of a 3D polyline (of a face with holes: its
// first loop); for a polyline only nz, twice its signed area (positive when
// counter-clockwise), with nx and ny 0. Returns 0.
int CalcRecordPolygonNormal(const geometry::PrimitiveRecord* polygon, int available, double* nx,
                            double* ny, double* nz);

// Reverses a polyline, 3D polyline or each loop of a face with holes in
// place. Returns 0.
int ReversePolylineRecords(geometry::PrimitiveRecord* polyline, int available);

}  // namespace document
