/*
 * Builds the u, v, n axes of a work plane from a fixed kind, from free vectors or from picked
 * points. The pick functions produce a normalised u and n, the form FreeWorkPlaneAxes completes
 * with v. Results are worked out in local copies and written after the last check, so a refused
 * input leaves the caller's axes as they were.
 */
#include "view/navigation/work_plane.h"

#include <cmath>

namespace view::navigation {

namespace {

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 Cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
bool IsZero(Vec3 a) { return a.x == 0 && a.y == 0 && a.z == 0; }
bool Equal(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Normalises `a`; false (and `a` unchanged) when it has no usable length.
bool Normalize(Vec3* a) {
  const double len = std::sqrt(Dot(*a, *a));
  // Written as a negated comparison so that a NaN length is refused along with zero.
  if (!(len > 0) || !std::isfinite(len)) return false;
  const Vec3 n{a->x / len, a->y / len, a->z / len};
  // A length that underflows the division leaves a zero vector.
  if (IsZero(n)) return false;
  *a = n;
  return true;
}

void Put(WorkPlaneAxes* axes, Vec3 u, Vec3 v, Vec3 n) {
  *axes = {u.x, u.y, u.z, v.x, v.y, v.z, n.x, n.y, n.z};
}

}  // namespace

bool FixedWorkPlaneAxes(int kind, WorkPlaneAxes* axes) {
  // In each row u x v = n; kind 2, for example, has u along y, v along z and n along x.
  static constexpr WorkPlaneAxes kFixed[5] = {
      {1, 0, 0, 0, 1, 0, 0, 0, 1},
      {0, 1, 0, 0, 0, 1, 1, 0, 0},
      {1, 0, 0, 0, 0, 1, 0, -1, 0},
      {0, -1, 0, 0, 0, 1, -1, 0, 0},
      {-1, 0, 0, 0, 0, 1, 0, 1, 0},
  };
  if (kind < 1 || kind > 5) return false;
  *axes = kFixed[kind - 1];
  return true;
}

bool FreeWorkPlaneAxes(Vec3 u, Vec3 n, WorkPlaneAxes* axes) {
  if (!Normalize(&u) || !Normalize(&n)) return false;
  Vec3 v = Cross(n, u);
  // Parallel u and n give a zero cross product and fail here. For u = (2, 0, 0) and n = (0, 0, 5),
  // v is (0, 1, 0).
  if (!Normalize(&v)) return false;
  Put(axes, u, v, n);
  return true;
}

PickResult PlaneFromThreePoints(Vec3 a, Vec3 b, Vec3 c, Vec3* u, Vec3* n) {
  if (Equal(c, a) || Equal(c, b) || Equal(a, b)) return PickResult::kRefused;
  // For A (0, 0, 0), B (1, 0, 0) and C (0, 1, 0) this is (-1, 1, 0) x (-1, 0, 0) = (0, 0, 1):
  // points picked anticlockwise give a normal towards the viewer.
  Vec3 normal = Cross(Sub(c, b), Sub(a, b));
  Vec3 x = Sub(b, a);
  if (!Normalize(&normal) || !Normalize(&x)) return PickResult::kRefused;
  *n = normal;
  *u = x;
  return PickResult::kOk;
}

PickResult XDirectionFromPoint(Vec3 a, Vec3 p, Vec3 n, Vec3* u) {
  const Vec3 d = Sub(p, a);
  if (IsZero(d)) return PickResult::kRefused;
  // n must have unit length, or subtracting k * n would not remove the whole part along it. With d
  // = (3, 4, 5) and n = (0, 0, 1), k is 5 and u becomes (0.6, 0.8, 0).
  const double k = Dot(d, n);
  Vec3 in_plane{d.x - k * n.x, d.y - k * n.y, d.z - k * n.z};
  if (!Normalize(&in_plane)) return PickResult::kRefused;
  *u = in_plane;
  return PickResult::kOk;
}

PickResult NormalFromPoint(Vec3 a, Vec3 p, Vec3* u, Vec3* n) {
  Vec3 d = Sub(p, a);
  if (IsZero(d) || !Normalize(&d)) return PickResult::kRefused;
  const double c = Dot(d, *u);
  // The limit refuses picks within about 2.6 degrees of the X axis, in either direction; *u must
  // have unit length for c to be the cosine.
  if (1 - std::fabs(c) < 0.001) return PickResult::kAlongXAxis;
  Vec3 x{u->x - c * d.x, u->y - c * d.y, u->z - c * d.z};
  if (!Normalize(&x)) return PickResult::kRefused;
  *n = d;
  *u = x;
  return PickResult::kOk;
}

int FirstBadSpacing(double x, double y, double z) {
  const double s[3] = {x, y, z};
  for (int i = 0; i < 3; ++i) {
    // The negated test also reports a NaN spacing as bad.
    if (!(s[i] > 0)) return i;
  }
  return -1;
}

namespace {
constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return r | g << 8 | b << 16;
}
}  // namespace

const std::array<std::uint32_t, 16> kGridColors = {
    Rgb(0, 0, 255),     Rgb(255, 0, 0),     Rgb(255, 0, 255),   Rgb(0, 255, 0),
    Rgb(0, 255, 255),   Rgb(255, 255, 0),   Rgb(255, 255, 255), Rgb(192, 192, 192),
    Rgb(0, 0, 192),     Rgb(192, 0, 0),     Rgb(192, 0, 192),   Rgb(0, 192, 0),
    Rgb(0, 192, 192),   Rgb(192, 192, 0),   Rgb(128, 128, 128), Rgb(0, 0, 0)};

}  // namespace view::navigation
