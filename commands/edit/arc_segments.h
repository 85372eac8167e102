// The chords that replace a circle, an arc, an ellipse, an elliptic arc or
// an arc member of a plain polyline (C2LINE): how many, where their
// vertices lie and the records they are written as.
//
// Every vertex lies on the curve; the first is the figure's start point and
// the last its end point, followed counter-clockwise (an arc member in its
// polyline's run direction). Circles and arcs are divided by equal angles at
// the centre, ellipses by equal polar angles, or, by length, by chords of
// the given length walked along the curve.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::edit {

// One figure never becomes more segments than this (the largest side
// count the dialog takes); a division asking for more is refused.
inline constexpr int kMaxSegments = 10000;

struct SegmentDivision {
  int type = 0;          // 0 by angle, 1 by chord length, 2 by side count
  double angle = 30.0;   // largest angle of one segment (degrees)
  double length = 0.0;   // chord length in drawing units
  int sides = 1;
  bool polyline = false;  // each figure becomes one polyline
};

// The count and the angle step of the figure (a circle, arc, ellipse,
// elliptic arc or an arc member given by its own record). The count is
// above kMaxSegments when the division asks for too many (the caller
// refuses it); 0 for a record that is no such figure.
int SegmentCount(const geometry::PrimitiveRecord* figure, const SegmentDivision& division,
                 double* step);

// The counter-clockwise tangent direction (degrees, 0 up to 360) of an
// ellipse at a point of it.
double CalcEllipseTangentAngle(double cx, double cy, double a, double b, double rotation,
                               double px, double py);

// Where a figure's chords run: the primitive and the record offset of the
// member (0 for a standalone figure). `last_vertex` carries the end of the
// previous arc member of the same polyline into the next (the selection
// pass); element mode does not use it.
struct SegmentSource {
  const geometry::PrimitiveRecord* primitive = nullptr;
  int member_offset = 0;
  bool element_mode = true;
};

// The vertices of the chords (count + 1 points before zero-length chords
// are dropped). `last_vertex` (may be null) is read as described above and
// set to the end vertex.
std::vector<command::Point2d> SegmentVertices(const SegmentSource& source, int count, double step,
                                              const SegmentDivision& division,
                                              command::Point2d* last_vertex);

// Appends the segment records of the vertices (a chord between two equal
// vertices is left out) made from the figure's header record; returns how
// many were written.
int AppendSegments(const SegmentSource& source, const std::vector<command::Point2d>& vertices,
                   const SegmentDivision& division, std::vector<geometry::PrimitiveRecord>* out);

// The head of the polyline a standalone figure becomes: closed and keeping
// the fill of a circle or ellipse, open for arcs; `count` segments follow.
geometry::PrimitiveRecord MakePolylineHead(const geometry::PrimitiveRecord* figure, int count);

// The start and end points of a circle (both at angle 0) or an arc.
void GetArcEndPoints(const geometry::PrimitiveRecord* figure, command::Point2d* start,
                     command::Point2d* end);

// The point of an ellipse in the direction `polar` (degrees, from the
// drawing's x axis) seen from its centre.
command::Point2d EllipsePointAtPolar(double cx, double cy, double a, double b, double rotation,
                                     double polar);

// 1 when the plain polyline at `head` has an arc member.
bool HasArcMember(const geometry::PrimitiveRecord* head);

}  // namespace commands::edit
