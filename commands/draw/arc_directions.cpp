#include "commands/draw/arc_directions.h"

namespace commands::draw {

void ArcReach(double start, double end, double radius, double widen, bool rows, double* low,
              double* high) {
  const double grow = 1e-6 * radius;
  *low = -radius - grow;
  *high = radius + grow;
  const ArcDirections arc(start, end);
  const double span = arc.SpanDeg();
  if (!(widen >= 0) || !(span > 2 * widen + 0.2 && span + 2 * widen < 359.8)) return;
  // The widened arc runs counter-clockwise from `from` over `sweep` degrees.
  const double from = ArcDirections(start - widen, start - widen).start();
  const double sweep = span + 2 * widen;
  const auto covers = [&](double angle) {
    double d = angle - from;
    if (d < 0) d += 360;
    return d <= sweep;
  };
  const auto across = [rows](double deg) {
    const double a = deg * geometry::kDegToRad;
    return rows ? std::sin(a) : std::cos(a);
  };
  const double a = across(from), b = across(from + sweep);
  double least = std::min(a, b), most = std::max(a, b);
  // The extremes of sin lie at 90 and 270 degrees, of cos at 0 and 180.
  if (covers(rows ? 90 : 0)) most = 1;
  if (covers(rows ? 270 : 180)) least = -1;
  *low = least * radius - grow;
  *high = most * radius + grow;
}

}  // namespace commands::draw
