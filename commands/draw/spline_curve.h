// The curve polyline of a spline drawn point by point (kind 2 quadratic,
// kind 3 cubic): one line member per pair of consecutive points and, when
// closed, the closing line back to the first point last.
#pragma once

#include <optional>
#include <vector>

#include "command/input_request.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
}

namespace commands::draw {

struct SplineShape {
  bool cubic = false;
  bool closed = false;
  // A closed spline whose last point came back onto its first has no
  // closing line of its own.
  bool closing_line = true;
  int ndivide = 10;
};

// Head (current attributes of the drawing, kind, ndivide, closed bit and
// fill when closed) and the members. With `cursor` a tentative line from
// the last point to it follows the points (before the closing line, which
// then starts at the cursor). Empty without points or with more records
// than a head counts.
std::vector<geometry::PrimitiveRecord> SplineCurveRecords(
    const document::COrvaneDoc* doc, const std::vector<command::Point2d>& points,
    const SplineShape& shape, std::optional<command::Point2d> cursor = std::nullopt);

}  // namespace commands::draw
