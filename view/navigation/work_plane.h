// The work-plane axes of the grid settings: the fixed kinds, free axes, and
// the three-point, X-direction and normal picks, with the input that would
// leave the plane without a normal or an axis refused.
#pragma once

#include <array>
#include <cstdint>

namespace view::navigation {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// Rows u, v, n as the grid block keeps them.
using WorkPlaneAxes = std::array<double, 9>;

// Kinds 1-5 (plan, east, south, west, north); false for any other kind.
bool FixedWorkPlaneAxes(int kind, WorkPlaneAxes* axes);

// Kind 0: u and n normalised, v = n x u normalised. False, and `axes`
// unchanged, when u or n is zero or not finite, or u is parallel to n.
bool FreeWorkPlaneAxes(Vec3 u, Vec3 n, WorkPlaneAxes* axes);

enum class PickResult {
  kOk,
  kRefused,         // coincident points, a zero or degenerate direction: beep, ask again
  kAlongXAxis,      // the normal pick lies along the X axis: a message, nothing changes
};

// The third plane point C after A and B: n = (C - B) x (A - B) and
// u = B - A, both normalised. Refused for C equal to A or B and for three
// points on one line.
PickResult PlaneFromThreePoints(Vec3 a, Vec3 b, Vec3 c, Vec3* u, Vec3* n);

// The second X-direction point: d = p - a projected into the plane of n.
PickResult XDirectionFromPoint(Vec3 a, Vec3 p, Vec3 n, Vec3* u);

// The second normal point: d = p - a normalised becomes n and u is made
// perpendicular to it; along u (1 - |cos| < 0.001) nothing changes.
PickResult NormalFromPoint(Vec3 a, Vec3 p, Vec3* u, Vec3* n);

// The first of the spacings x, y, z that is not above 0 (0, 1 or 2), or -1.
int FirstBadSpacing(double x, double y, double z);

// The colours the grid dialogs offer, in order, as 0x00BBGGRR.
extern const std::array<std::uint32_t, 16> kGridColors;

}  // namespace view::navigation
