// The points a drawing's next input counts from.
#pragma once

#include <array>

namespace document {

// Typed relative points, the Shift constraint and the tangent snap count
// from the last point; the perpendicular snap drops its foot from the last
// reference point. They belong to the drawing, not to one of its windows:
// a point clicked in one window is where a point typed or snapped in
// another window of the same drawing counts from.
struct EnteredPoints {
  std::array<double, 3> last{};
  std::array<double, 3> reference{};
};

}  // namespace document
