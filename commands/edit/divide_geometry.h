// The figures an equal division draws (DIVIDE): between two points, lines
// or curves by distance, between two lines by angle, radial lines of a
// curve, and the points, marks or lines to a base point at the division
// points of a segment or curve. Pure geometry: the command adds them.
#pragma once

#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace commands::edit {

// One figure to add: a point (p1), a line (p1-p2), or a circle, arc,
// ellipse or elliptic arc (centre, radii, rotation, angles).
struct NewFigure {
  int type = 0;
  command::Point2d p1, p2;
  double cx = 0, cy = 0, a = 0, b = 0, rotation = 0, start = 0, end = 0;
};

// A segment A-B.
struct Segment {
  command::Point2d a, b;
};

// Orders the ends of two picked lines for the division: each line's first
// end on the side of their meeting point where it was picked (q1, q2 the
// points on the lines nearest to the picks), then the second line's ends
// exchanged when the chords A1-A2 and B1-B2 would cross.
void PairLines(Segment* first, command::Point2d q1, Segment* second, command::Point2d q2);

// N - 1 points evenly between two points.
std::vector<NewFigure> DividePoints(command::Point2d p1, command::Point2d p2, int n);
// N - 1 lines evenly between two paired lines.
std::vector<NewFigure> DivideBetweenLines(const Segment& first, const Segment& second, int n);
// N - 1 curves of the same type with centre, radii, rotation and angles
// evenly between two curve records.
std::vector<NewFigure> DivideBetweenCurves(const geometry::PrimitiveRecord* first,
                                           const geometry::PrimitiveRecord* second, int n);
// The angle between two paired lines in N parts: lines from chord to chord
// across the smaller angle, or with `ctrl` rays from the meeting point
// across the larger one. Parallel lines are divided by distance.
std::vector<NewFigure> DivideBetweenLinesByAngle(const Segment& first, const Segment& second,
                                                 int n, bool ctrl);
// Radial lines of a circle (N), arc (N - 1), ellipse (N) or elliptic arc
// (N - 1) at equal angles, from the curve to its centre.
std::vector<NewFigure> DivideCurveRadially(const geometry::PrimitiveRecord* curve, int n);

// What is drawn at the division points of a segment or a curve.
enum class DivisionMark {
  kPoints,     // a point at each
  kCentred,    // a mark of length L across the figure
  kOneSided,   // a mark of length L to one side (`left_or_inside`)
  kToBase,     // a line to the base point
};
struct MarkOptions {
  DivisionMark mark = DivisionMark::kPoints;
  double length = 0;            // L in drawing units
  bool left_or_inside = false;  // one-sided: left of a segment, inside a curve
  command::Point2d base;        // kToBase
};
// The marks on a segment (N - 1 inner division points).
std::vector<NewFigure> MarkSegment(command::Point2d p1, command::Point2d p2, int n,
                                   const MarkOptions& options);
// The marks on a circle (N points), arc (N - 1), ellipse (N) or elliptic
// arc (N - 1).
std::vector<NewFigure> MarkCurve(const geometry::PrimitiveRecord* curve, int n,
                                 const MarkOptions& options);

// 1 when the point lies inside the circle, arc or ellipse of the record
// (its whole circle or ellipse).
int IsInsideCurve(const geometry::PrimitiveRecord* curve, command::Point2d p);

}  // namespace commands::edit
