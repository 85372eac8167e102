// Helpers shared by the picking, selection and snapping sources.
#pragma once

#include <limits>
#include <vector>

#include "geometry/primitive_record.h"

namespace view::pick {

// Deepest nesting of packages and references that a search follows; a
// damaged file cannot drive the recursion beyond it.
inline constexpr int kMaxNesting = 64;

// The distance of a property record: farther than any real hit.
inline constexpr double kPropertyDistance = std::numeric_limits<double>::max() / 2;

// The distance from (px, py) to the segment by the pick rule; false for a
// miss (beyond the ends when not strict).
bool SegmentRule(double x1, double y1, double x2, double y2, double px, double py, bool strict,
                 double* d);
// The counter-clockwise range from sdeg to edeg, equal ends the whole circle.
bool AngleInArc(double sdeg, double edeg, double a);
// Points (x, y, z triples) along an arc, a circle (0 to 360), an ellipse or
// an elliptic arc.
void ArcPoints(double cx, double cy, double r, double sdeg, double edeg, double z, int divisions,
               std::vector<double>* pts);
void EllipsePoints(const geometry::PrimitiveRecord* r, int divisions, std::vector<double>* pts);
bool AllFinite(const geometry::PrimitiveRecord* r, int count);
// The 3D outline of a line, circle, arc, ellipse or elliptic arc, by its
// elevation and (lines) thickness; 0 for a type that has none.
int Make3DCopy(const geometry::PrimitiveRecord* r, int count, int divisions,
               std::vector<double>* pts, bool* closed);

}  // namespace view::pick
