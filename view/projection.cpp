// 3D projections, the camera and the work plane of a view transform.
#include <algorithm>
#include <cmath>

#include "view/view_transform.h"

namespace view {

namespace {
constexpr double kHalfFrameDiagonal = 21.633307652783937;  // mm, of a 36 x 24 mm frame
constexpr double kSqrt3 = 1.7320508075688772;
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Maps a world point to view coordinates: u to the right, v up, depth growing away from the
// viewer. Projections 2 to 5 only swap axes and signs. In projection 3, for instance, the viewer
// stands on the -y side, so (4, 9, 7) gives u 4, v 7, depth 9. The perspective result is not yet
// divided by depth; PerspectiveDivide does that.
void ViewTransform::ProjectToView(double x, double y, double z, double* u, double* v,
                                  double* depth) const {
  const auto& m = m_ViewMatrix;
  switch (m_nProjection) {
    case 2: *u = y; *v = z; *depth = -x; return;
    case 3: *u = x; *v = z; *depth = y; return;
    case 4: *u = -y; *v = z; *depth = x; return;
    case 5: *u = -x; *v = z; *depth = -y; return;
    // These two views use the matrix about the world origin, not the eye, so moving eye and target
    // together does not shift the result. m[1] and m[3] are stored with the opposite sign, hence
    // the minus signs here and in UnprojectFromView.
    case 6:
    case 8:
      *u = m[0] * x - m[1] * y + m[2] * z;
      *v = -m[3] * x + m[4] * y + m[5] * z;
      *depth = m[6] * x + m[7] * y + m[8] * z;
      return;
    case 7: {
      const double dx = x - m_EyeX, dy = y - m_EyeY, dz = z - m_EyeZ;
      // The common factor s scales u, v and depth alike, so it cancels in the x and y quotients of
      // PerspectiveDivide and changes only the depth.
      const double s = m_Proj3DScaleB;
      *u = m_PerspA * s * (m[0] * dx - m[1] * dy + m[2] * dz);
      *v = m_PerspB * s * (-m[3] * dx + m[4] * dy + m[5] * dz);
      *depth = s * (m[6] * dx + m[7] * dy + m[8] * dz);
      return;
    }
    default: *u = x; *v = y; *depth = -z; return;
  }
}

// Inverse of ProjectToView for the parallel projections. For projection 7 it undoes only the
// rotation and the eye offset, not m_PerspA, m_PerspB or m_Proj3DScaleB, so the caller must choose
// a d that allows for them, as ViewToWorkPlane does.
void ViewTransform::UnprojectFromView(double u, double v, double d, double* x, double* y,
                                      double* z) const {
  const auto& i = m_InvViewMatrix;
  switch (m_nProjection) {
    case 2: *x = -d; *y = u; *z = v; return;
    case 3: *x = u; *y = d; *z = v; return;
    case 4: *x = d; *y = -u; *z = v; return;
    case 5: *x = -u; *y = -d; *z = v; return;
    case 6:
    case 7:
    case 8:
      *x = i[0] * u - i[1] * v + i[2] * d;
      *y = -i[3] * u + i[4] * v + i[5] * d;
      *z = i[6] * u + i[7] * v + i[8] * d;
      if (m_nProjection == 7) {
        *x += m_EyeX;
        *y += m_EyeY;
        *z += m_EyeZ;
      }
      return;
    default: *x = u; *y = v; *z = -d; return;
  }
}

// Returns 0 only for a perspective point outside the window; u, v and depth then hold the
// undivided projection. The parallel views return 1 without testing the window.
int ViewTransform::IsPointVisible(double x, double y, double z, double* u, double* v,
                                  double* depth, int apply_drafter) const {
  if (apply_drafter && DrafterRotates()) RotateToView(x, y, &x, &y);
  // Here depth is z itself, whereas the default case of ProjectToView would give -z.
  if (m_nProjection == 0) {
    *u = x;
    *v = y;
    *depth = z;
    return 1;
  }
  ProjectToView(x, y, z, u, v, depth);
  if (m_nProjection == 7) {
    if (PerspectiveOutCode(*u, *v, *depth) != 0) return 0;
    PerspectiveDivide(u, v, depth);
  }
  return 1;
}

// Tests a projected but undivided point against the window, one bit per side: 1 left, 2 right, 4
// bottom, 8 top. Multiplying the bounds by d avoids dividing by a depth near zero. With a negative
// d the bounds swap order, so for a window of positive size a point behind the eye sets at least
// one bit.
int ViewTransform::PerspectiveOutCode(double x, double y, double d) const {
  int code = 0;
  if (x < d * m_WinXMin / m_Proj3DScaleA) code |= 1;
  if (x > d * m_WinXMax / m_Proj3DScaleA) code |= 2;
  if (y < d * m_WinYMin) code |= 4;
  if (y > d * m_WinYMax) code |= 8;
  return code;
}

// Turns a projected point into window coordinates. The new depth 1 - m_PerspA / d rises with
// distance towards 1: with m_PerspA 2, d = 2 gives 0 and d = 4 gives 0.5. x and y must be computed
// first because d is overwritten last.
void ViewTransform::PerspectiveDivide(double* x, double* y, double* d) const {
  // Keeps the divisor at least 1e-7 in size while preserving its sign; an exact zero counts as
  // positive.
  if (*d == 0) *d = 1e-7;
  else if (std::fabs(*d) < 1e-7) *d = *d <= 0 ? -1e-7 : 1e-7;
  *x = *x / *d * m_Proj3DScaleA;
  *y = *y / *d;
  *d = 1 - m_PerspA / *d;
}

// Clips in undivided coordinates and divides both ends only at the finish. On 1 the arguments hold
// window coordinates; on 0, meaning nothing is visible, they are unchanged.
int ViewTransform::ClipPerspectiveSegment(double* x1, double* y1, double* z1, double* x2,
                                          double* y2, double* z2) const {
  // The four side planes of the view volume and a near plane (bit 16) just
  // in front of the eye: without it a segment passing the eye would be
  // divided by a depth near zero and stretch across the whole device.
  auto code = [&](double x, double y, double d) {
    int c = PerspectiveOutCode(x, y, d);
    if (d < kNearDepth) c |= 16;
    return c;
  };
  double p[2][3] = {{*x1, *y1, *z1}, {*x2, *y2, *z2}};
  // A NaN fails each comparison in the out code and would pass as inside, so such segments are
  // rejected first.
  for (auto& q : p)
    for (double c : q)
      if (!std::isfinite(c)) return 0;
  int c[2] = {code(p[0][0], p[0][1], p[0][2]), code(p[1][0], p[1][1], p[1][2])};
  // Each pass moves one outside end onto one plane. The guard bounds the loop should rounding keep
  // setting bits again.
  for (int guard = 0; (c[0] | c[1]) && guard < 16; ++guard) {
    // A shared bit means both ends lie beyond the same plane, so no part of the segment can be
    // inside.
    if (c[0] & c[1]) return 0;
    const int k = c[0] ? 0 : 1;  // the end outside
    const double* a = p[k];
    // The distance is positive on the inner side, so an outside end has a negative value.
    const double* b = p[1 - k];
    // Signed distance of each end to the plane of the lowest set bit.
    auto dist = [&](const double* q, int bit) {
      switch (bit) {
        case 1: return q[0] - q[2] * m_WinXMin / m_Proj3DScaleA;
        case 2: return q[2] * m_WinXMax / m_Proj3DScaleA - q[0];
        case 4: return q[1] - q[2] * m_WinYMin;
        case 8: return q[2] * m_WinYMax - q[1];
        default: return q[2] - kNearDepth;
      }
    };
    // Isolates the lowest set bit: code 10 (right and top) gives 2, leaving the top for a later
    // pass.
    const int bit = c[k] & -c[k];
    const double da = dist(a, bit), db = dist(b, bit);
    if (da == db) return 0;
    // Fraction of the way from the outside end to the other: da = -1 and db = 3 give t = 0.25.
    const double t = da / (da - db);
    double q[3];
    for (int i = 0; i < 3; ++i) q[i] = a[i] + t * (b[i] - a[i]);
    // Sets the near depth exactly, so that rounding cannot leave the end slightly in front of the
    // plane.
    if (bit == 16) q[2] = kNearDepth;
    for (int i = 0; i < 3; ++i) p[k][i] = q[i];
    // The end now lies on this plane, so its bit is masked off; rounding could otherwise report it
    // outside again and repeat the same cut.
    c[k] = code(q[0], q[1], q[2]) & ~bit;
  }
  if (c[0] | c[1]) return 0;
  PerspectiveDivide(&p[0][0], &p[0][1], &p[0][2]);
  PerspectiveDivide(&p[1][0], &p[1][1], &p[1][2]);
  *x1 = p[0][0]; *y1 = p[0][1]; *z1 = p[0][2];
  *x2 = p[1][0]; *y2 = p[1][1]; *z2 = p[1][2];
  return 1;
}

// Gives the range of u, v and depth that a world box covers in the current projection, using the
// matrix and scale as they stand.
void ViewTransform::ProjectBoxExtent(double x1, double x2, double y1, double y2, double z1,
                                     double z2, double* umax, double* umin, double* vmax,
                                     double* vmin, double* dmax, double* dmin) const {
  // Replaces the box by the upright box around its four turned corners, which can be larger than
  // the turned box itself.
  if (DrafterRotates()) {
    const double xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    double lo_x = 1e308, hi_x = -1e308, lo_y = 1e308, hi_y = -1e308;
    for (int i = 0; i < 4; ++i) {
      double rx, ry;
      RotateToView(xs[i], ys[i], &rx, &ry);
      lo_x = std::min(lo_x, rx); hi_x = std::max(hi_x, rx);
      lo_y = std::min(lo_y, ry); hi_y = std::max(hi_y, ry);
    }
    x1 = lo_x; x2 = hi_x; y1 = lo_y; y2 = hi_y;
  }
  // In these views each view coordinate depends on a single world axis, so two opposite corners
  // are enough; min and max absorb the sign changes.
  if (m_nProjection <= 5 && m_nProjection >= 0) {
    double ua, va, da, ub, vb, db;
    ProjectToView(x1, y1, z1, &ua, &va, &da);
    ProjectToView(x2, y2, z2, &ub, &vb, &db);
    *umax = std::max(ua, ub); *umin = std::min(ua, ub);
    *vmax = std::max(va, vb); *vmin = std::min(va, vb);
    *dmax = std::max(da, db); *dmin = std::min(da, db);
    return;
  }
  *umax = *vmax = *dmax = -1e308;
  *umin = *vmin = *dmin = 1e308;
  for (int i = 0; i < 8; ++i) {
    double u, v, d;
    // The three bits of i choose the corner: i = 5 (binary 101) takes x2, y1, z2.
    ProjectToView(i & 1 ? x2 : x1, i & 2 ? y2 : y1, i & 4 ? z2 : z1, &u, &v, &d);
    if (m_nProjection == 7 && PerspectiveOutCode(u, v, d) == 0) PerspectiveDivide(&u, &v, &d);
    *umax = std::max(*umax, u); *umin = std::min(*umin, u);
    *vmax = std::max(*vmax, v); *vmin = std::min(*vmin, v);
    *dmax = std::max(*dmax, d); *dmin = std::min(*dmin, d);
  }
}

// Builds the view rotation from m_CameraExtra, in radians: [0] is the heading from +y towards +x,
// [1] the pitch above the horizontal, [2] the roll. All zero gives u = x, v = z, depth = y, the
// same as projection 3.
void ViewTransform::BuildProjectionMatrix() {
  const double sA = std::sin(m_CameraExtra[0]), cA = std::cos(m_CameraExtra[0]);
  const double sE = std::sin(m_CameraExtra[1]), cE = std::cos(m_CameraExtra[1]);
  const double sR = std::sin(m_CameraExtra[2]), cR = std::cos(m_CameraExtra[2]);
  auto& m = m_ViewMatrix;
  m[0] = cR * cA - sR * sE * sA;
  m[1] = cR * sA + sR * sE * cA;
  m[2] = sR * cE;
  m[3] = sR * cA + cR * sE * sA;
  m[4] = sR * sA - cR * sE * cA;
  m[5] = cR * cE;
  m[6] = sA * cE;
  m[7] = cE * cA;
  m[8] = sE;
  auto& i = m_InvViewMatrix;
  // The signed rows are orthonormal, so the inverse is simply the transpose. Any change to the
  // signs of m must be matched in ProjectToView and UnprojectFromView.
  i = {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
  const double w = m_ScrWidth, h = m_ScrHeight;
  m_Proj3DScaleA = h != 0 ? w / h : 1;
  // Scales the focal length by the ratio of the screen diagonal to the frame diagonal, then
  // expresses it in half screen widths. A 300 x 200 screen and 50 mm give 2.78 (50 / 18), and
  // m_PerspB becomes 4.17 (50 / 12).
  m_PerspA = (0.5 * std::sqrt(w * w + h * h) * m_FocalLength / kHalfFrameDiagonal) / (0.5 * w);
  m_PerspB = m_PerspA * m_Proj3DScaleA;
}

// Derives the camera angles from eye and target, rebuilds the matrix and finds the depth range of
// the box e, stored as minimum x, y, z and then maximum x, y, z. Eye, target and screen size must
// be set beforehand.
void ViewTransform::SetupProjection(const Box3& e) {
  const double dx = m_TargetX - m_EyeX, dy = m_TargetY - m_EyeY, dz = m_TargetZ - m_EyeZ;
  if (dx != 0 || dy != 0) {
    m_CameraExtra[0] = std::atan2(dx, dy);
    m_CameraExtra[1] = std::atan2(dz, std::sqrt(dx * dx + dy * dy));
  } else {
    // Looking straight up or down leaves the heading undefined, so it is fixed at 0; from above,
    // +y then points up the view. Equal eye and target give a level view along +y.
    m_CameraExtra[0] = 0;
    m_CameraExtra[1] = dz != 0 ? std::atan2(dz, 0.0) : 0;
  }
  if (m_nProjection == 7) {
    // Flattens the pitch in proportion: 51 leaves 0.8 of it and 255 makes the view level.
    if (m_nDisplayFlags) m_CameraExtra[1] *= 1 - m_nDisplayFlags / 255.0;
    BuildProjectionMatrix();
    m_bDrafter = 0;
  } else if (m_nProjection == 8) {
    m_CameraExtra[2] = 0;
    BuildProjectionMatrix();
    m_bDrafter = 0;
    double u, v, d;
    // With the roll at zero, measures where the plane's first axis falls in the view, then rolls
    // by that angle so the axis lies along +u. An axis seen at u = 0, v = 1 needs a roll of 90
    // degrees. If it points along the line of sight the roll stays 0.
    ProjectToView(grid.axes[0], grid.axes[1], grid.axes[2], &u, &v, &d);
    if (u != 0 || v != 0) {
      m_CameraExtra[2] = std::atan2(v, u);
      BuildProjectionMatrix();
    }
  } else {
    BuildProjectionMatrix();
    if (m_nProjection != 0) m_bDrafter = 0;
  }
  // ProjectToView multiplies by this scale in perspective, so it is reset before measuring; a
  // value left from an earlier call would distort the new one.
  m_Proj3DScaleB = 1;
  double umax, umin, vmax, vmin;
  ProjectBoxExtent(e[0], e[3], e[1], e[4], e[2], e[5], &umax, &umin, &vmax, &vmin, &m_DepthMax,
                   &m_DepthMin);
  // A flat box seen face on has no depth range; 0 to 1 keeps the range non-empty. The negated test
  // also catches NaN.
  if (!(m_DepthMax > m_DepthMin)) {
    m_DepthMin = 0;
    m_DepthMax = 1;
  }
  if (m_nProjection == 7) m_Proj3DScaleB = m_DepthMax > 10 ? 10 / m_DepthMax : 1;
}

// Uses the existing matrix without rebuilding it, so SetupProjection must have run for the current
// camera. Parallel views fit the window to the box; perspective takes a fixed window from -1 to 1.
void ViewTransform::ZoomExtents3D(const Box3& e) {
  m_Proj3DScaleB = 1;
  double umax, umin, vmax, vmin;
  ProjectBoxExtent(e[0], e[3], e[1], e[4], e[2], e[5], &umax, &umin, &vmax, &vmin, &m_DepthMax,
                   &m_DepthMin);
  if (!(m_DepthMax > m_DepthMin)) {
    m_DepthMin = 0;
    m_DepthMax = 1;
  }
  if (m_nProjection == 7) {
    m_Proj3DScaleB = m_DepthMax > 10 ? 10 / m_DepthMax : 1;
    SetWorldWindow(-1, -1, 1, 1, 0);
    // With the pitch flattened the target no longer lies on the line of sight, so the window is
    // moved to centre on its projection, keeping its size.
    if (m_nDisplayFlags) {
      double u, v, d;
      ProjectToView(m_TargetX, m_TargetY, m_TargetZ, &u, &v, &d);
      PerspectiveDivide(&u, &v, &d);
      const double hw = m_WinWidth / 2, hh = m_WinHeight / 2;
      SetWorldWindow(u - hw, v - hh, u + hw, v + hh, 0);
    }
    return;
  }
  SetWorldWindow(umin, vmin, umax, vmax, 1);
}

// Places the camera for a parallel view of the box. Perspective keeps its eye and target, and only
// its angles are cleared.
void ViewTransform::FitCameraToExtents(const Box3& e) {
  m_CameraExtra = {0, 0, 0};
  // An eye exactly on an axis through the target turns this view into the matching one of
  // projections 1 to 5. An eye straight below has no such match and stays at 6.
  if (m_nProjection == 6 && m_nAxonometricKind == 0) {
    const double dx = m_EyeX - m_TargetX, dy = m_EyeY - m_TargetY, dz = m_EyeZ - m_TargetZ;
    if (dx == 0 && dy == 0 && dz > 0) m_nProjection = 1;
    else if (dy == 0 && dz == 0 && dx != 0) m_nProjection = dx > 0 ? 2 : 4;
    else if (dx == 0 && dz == 0 && dy != 0) m_nProjection = dy <= 0 ? 3 : 5;
    return;
  }
  if (m_nProjection == 7) return;
  // Four times the longest side puts the eye outside the box: 10 x 20 x 5 gives 80.
  const double L = 4 * std::max({e[3] - e[0], e[4] - e[1], e[5] - e[2]});
  const double cx = (e[0] + e[3]) / 2, cy = (e[1] + e[4]) / 2, cz = (e[2] + e[5]) / 2;
  m_TargetX = m_EyeX = cx;
  m_TargetY = m_EyeY = cy;
  m_TargetZ = m_EyeZ = cz;
  const int p = m_nProjection;
  const int ax = m_nAxonometricKind;
  if (p == 2) m_EyeX = cx + L;
  else if (p == 3) m_EyeY = cy - L;
  else if (p == 4) m_EyeX = cx - L;
  else if (p == 5) m_EyeY = cy + L;
  else if (p == 8 || (p == 6 && ax == 5)) {
    m_EyeX = cx + L * grid.axes[6];
    m_EyeY = cy + L * grid.axes[7];
    m_EyeZ = cz + L * grid.axes[8];
  } else if (p == 6 && ax >= 1 && ax <= 4) {
    // Signs of the eye's x and y offset for kinds 1 to 4; entry 0 is a filler. Dividing L by the
    // root of 3 on each axis keeps the eye at distance L.
    static const int sx[5] = {0, -1, -1, 1, 1}, sy[5] = {0, -1, 1, 1, -1};
    m_EyeX = cx + sx[ax] * L / kSqrt3;
    m_EyeY = cy + sy[ax] * L / kSqrt3;
    m_EyeZ = cz + L / kSqrt3;
  } else {
    m_EyeZ = cz + L;
  }
}

// Turns the eye about the target (mode 0) or the target about the eye (mode 1), by steps in
// degrees and at constant distance. Coincident points stay put because r is 0.
void ViewTransform::RotateCamera(int mode, double head_step, double pitch_step) {
  if (mode != 0 && mode != 1) return;
  double* mv[3] = {mode == 0 ? &m_EyeX : &m_TargetX, mode == 0 ? &m_EyeY : &m_TargetY,
                   mode == 0 ? &m_EyeZ : &m_TargetZ};
  const double fixed[3] = {mode == 0 ? m_TargetX : m_EyeX, mode == 0 ? m_TargetY : m_EyeY,
                           mode == 0 ? m_TargetZ : m_EyeZ};
  double d[3] = {*mv[0] - fixed[0], *mv[1] - fixed[1], *mv[2] - fixed[2]};
  const double r = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (r > 0)
    for (double& c : d) c /= r;
  const double horizontal = std::sqrt(d[0] * d[0] + d[1] * d[1]);
  double pitch, head;
  // The vector has unit length here, so the limit is independent of the distance. On the vertical
  // the heading is undefined; 270 at the top means that an eye tilted down from there moves to the
  // -y side.
  if (horizontal >= 1e-6) {
    pitch = std::atan(d[2] / horizontal) * 180 / kPi;
    head = std::atan2(d[1], d[0]) * 180 / kPi;
  } else if (d[2] >= 0) {
    pitch = 90;
    head = 270;
  } else {
    pitch = -90;
    head = 90;
  }
  // Stopping at the vertical keeps the moving point from passing over the pole and reversing the
  // heading.
  pitch = std::clamp(pitch + pitch_step, -90.0, 90.0);
  head += head_step;
  if (head > 360) head -= 360;
  if (head < -360) head += 360;
  const double pr = pitch * kPi / 180, hr = head * kPi / 180;
  *mv[0] = fixed[0] + r * std::cos(pr) * std::cos(hr);
  *mv[1] = fixed[1] + r * std::cos(pr) * std::sin(hr);
  *mv[2] = fixed[2] + r * std::sin(pr);
}

// Moves along the line from eye to target: bit 1 moves the eye, bit 2 the target. The direction is
// taken once beforehand, so with both bits set they keep their spacing. A negative distance moves
// backwards.
void ViewTransform::DollyCamera(int flags, double distance) {
  if (std::fabs(distance) < 1e-6) return;
  double d[3] = {m_TargetX - m_EyeX, m_TargetY - m_EyeY, m_TargetZ - m_EyeZ};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len == 0) return;
  for (double& c : d) c /= len;
  if (flags & 1) {
    m_EyeX += distance * d[0]; m_EyeY += distance * d[1]; m_EyeZ += distance * d[2];
  }
  if (flags & 2) {
    m_TargetX += distance * d[0]; m_TargetY += distance * d[1]; m_TargetZ += distance * d[2];
  }
}

namespace {
// When the view direction counts, a plane parallel to an axis pair gives way to the one facing
// projections up to 5. Kind 0, defined by its own axes, is kept.
int EffectivePlaneKind(const ViewTransform& t, int view_direction) {
  int kind = t.grid.kind;
  if (view_direction && kind != 0 && t.m_nProjection <= 5)
    kind = t.m_nProjection <= 1 ? 1 : t.m_nProjection;
  return kind;
}
}  // namespace

// Gives u and v within the plane and w as the height above it, towards the viewer in the facing
// kinds. For kind 3, an unrotated offset (4, -2, 7) from the origin becomes u 4, v 7, w 2.
void ViewTransform::WorldToWorkPlane(double x, double y, double z, double* u, double* v,
                                     double* w, int view_direction) const {
  double dx, dy;
  RotateToView(x - grid.origin_x, y - grid.origin_y, &dx, &dy);
  const double dz = z - grid.origin_z;
  const auto& a = grid.axes;
  switch (EffectivePlaneKind(*this, view_direction)) {
    case 0:
      *u = a[0] * dx + a[1] * dy + a[2] * dz;
      *v = a[3] * dx + a[4] * dy + a[5] * dz;
      *w = a[6] * dx + a[7] * dy + a[8] * dz;
      return;
    case 2: *u = dy; *v = dz; *w = dx; return;
    case 3: *u = dx; *v = dz; *w = -dy; return;
    case 4: *u = -dy; *v = dz; *w = -dx; return;
    case 5: *u = -dx; *v = dz; *w = dy; return;
    default: *u = dx; *v = dy; *w = dz; return;
  }
}

// Undoes WorldToWorkPlane when given the same view_direction, working in reverse order: axes,
// rotation, origin. Kind 0 uses the transposed axes, which is an inverse only while they are
// orthonormal.
void ViewTransform::WorkPlaneToWorld(double u, double v, double w, double* x, double* y,
                                     double* z, int view_direction) const {
  double dx = u, dy = v, dz = w;
  const auto& a = grid.axes;
  switch (EffectivePlaneKind(*this, view_direction)) {
    case 0:
      dx = a[0] * u + a[3] * v + a[6] * w;
      dy = a[1] * u + a[4] * v + a[7] * w;
      dz = a[2] * u + a[5] * v + a[8] * w;
      break;
    case 1: break;
    case 2: dx = w; dy = u; dz = v; break;
    case 3: dx = u; dy = -w; dz = v; break;
    case 4: dx = -w; dy = -u; dz = v; break;
    case 5: dx = -u; dy = w; dz = v; break;
    default: break;
  }
  double rx, ry;
  RotateToWorld(dx, dy, &rx, &ry);
  *x = rx + grid.origin_x;
  *y = ry + grid.origin_y;
  *z = dz + grid.origin_z;
}

// Intersects the line of sight through a view point with the work plane. Returns 0, leaving x, y,
// z untouched, when the line runs parallel to the plane or the hit is not in front of a
// perspective eye.
int ViewTransform::ViewToWorkPlane(double u, double v, double* x, double* y, double* z) {
  double s[3], e[3];
  if (m_nProjection == 7) {
    s[0] = m_EyeX; s[1] = m_EyeY; s[2] = m_EyeZ;
    // After the divide, u and v equal m_PerspB times the sideways offset over the depth, so depth
    // m_PerspB is where they are true offsets and the point lies on the ray.
    UnprojectFromView(u, v, m_PerspB, &e[0], &e[1], &e[2]);
  } else {
    UnprojectFromView(u, v, 0, &s[0], &s[1], &s[2]);
    UnprojectFromView(u, v, 1, &e[0], &e[1], &e[2]);
  }
  const double D[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
  double n[3];
  // Maps the point one unit above the plane; subtracting the origin leaves the normal.
  WorkPlaneToWorld(0, 0, 1, &n[0], &n[1], &n[2], 1);
  n[0] -= grid.origin_x; n[1] -= grid.origin_y; n[2] -= grid.origin_z;
  const double nd = n[0] * D[0] + n[1] * D[1] + n[2] * D[2];
  if (std::fabs(nd) <= 1e-13) return 0;
  const double t = (n[0] * (grid.origin_x - s[0]) + n[1] * (grid.origin_y - s[1]) +
                    n[2] * (grid.origin_z - s[2])) / nd;
  if (m_nProjection == 7 && !(t > 0)) return 0;
  *x = s[0] + t * D[0];
  *y = s[1] + t * D[1];
  *z = s[2] + t * D[2];
  // ClampToWorkPlane does nothing while the grid is off, so it is switched on briefly to remove
  // rounding error from the hit, then restored.
  const int saved = grid.on;
  grid.on = 1;
  ClampToWorkPlane(x, y, z);
  grid.on = saved;
  return 1;
}

// Moves the point onto the work plane in place; the return value is 0 on each path, so it carries
// no information. In projection 0 the plane is z = 0 whatever the grid origin.
int ViewTransform::ClampToWorkPlane(double* x, double* y, double* z) const {
  if (!grid.on) return 0;
  if (m_nProjection == 0) {
    *z = 0;
    return 0;
  }
  int k = grid.kind;
  if (m_nProjection >= 1 && m_nProjection <= 5 && k != 0) {
    // Opposite views share a plane, so 4 maps to 2 and 5 to 3.
    static const int facing[6] = {0, 1, 2, 3, 2, 3};
    k = facing[m_nProjection];
  }
  switch (k) {
    case 0: {
      const double* nrm = &grid.axes[6];
      // Dividing by the squared length allows a normal that is not of unit length: normal (0, 0,
      // 2) and height 6 give dist 12 / 4 = 3, and 3 * 2 brings z down to 0. A zero normal leaves
      // the point alone.
      const double len2 = nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2];
      if (len2 == 0) break;
      const double dist = (nrm[0] * (*x - grid.origin_x) + nrm[1] * (*y - grid.origin_y) +
                           nrm[2] * (*z - grid.origin_z)) / len2;
      *x -= dist * nrm[0];
      *y -= dist * nrm[1];
      *z -= dist * nrm[2];
      break;
    }
    case 2: case 4: *x = grid.origin_x; break;
    case 3: case 5: *y = grid.origin_y; break;
    default: *z = grid.origin_z; break;
  }
  return 0;
}

}  // namespace view
