/*
 * Converts between points of the dial and directions: DirectionAt turns a point into whole degrees
 * and HandEnd turns dial_direction() back into a point, both around the centre of the current dial
 * size.
 */
#include "imageeditor/processing/dialogs/direction_dial.h"

#include <algorithm>
#include <cmath>

namespace imageeditor {

int DirectionDial::DirectionAt(int x, int y) const {
  const int cx = dial_width / 2, cy = dial_height / 2;
  // Degrees from the x axis, rounded; then turned so that up is 0.
  int a = static_cast<int>(
      std::floor(std::atan2(static_cast<double>(y - cy), x - cx) * 180.0 * 0.31830988148145367 + 0.5));
  if (a < 0) a += 360;
  // In an 80 x 80 dial the point (40, 0) gives -90, then 270, then 360, which wraps to 0.
  int d = a + 90;
  if (d >= 360) d -= 360;
  return d;
}

void DirectionDial::HandEnd(int* x, int* y) const {
  const int cx = dial_width / 2, cy = dial_height / 2;
  const int radius = std::min(dial_width, dial_height) / 2 - 6;
  const double theta = dial_direction() * 3.1415927 / 180.0;
  *x = cx + static_cast<int>(radius * std::sin(theta));
  *y = cy - static_cast<int>(radius * std::cos(theta));
}

}  // namespace imageeditor
