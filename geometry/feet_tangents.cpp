/*
 * Solves for normal feet and tangent points on ellipses and for parallelism, feet and crossings of
 * lines in space, writing points into the caller's slots and returning a count or a code. Feet
 * come from the numeric library's ellipse curve, and the arc variant filters what the
 * whole-ellipse variant found. Tangents are solved in the ellipse's own frame and then moved back.
 * The crossing of two space lines is reduced to planar crossings in coordinate planes by
 * IntersectLineLine. The functions here keep no state between calls.
 */
#include "geometry/feet_tangents.h"

#include <cmath>
#include <initializer_list>

#include "geometry/angles.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"
#include "geometry/utilities.h"
#include "geometry/numeric/ellipse_curve.h"
#include "geometry/numeric/numeric_basics.h"

namespace geometry {

namespace {

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

// Rotation arrives in degrees and the curve takes radians, hence the conversion below. The arc
// spans the full turn from -kPi to kPi, so no foot is lost to an arc limit.
std::int16_t CalcEllipseNormalFeet(double px, double py, double cx, double cy, double a, double b,
                                   double rotation, double xs[4], double ys[4]) {
  using namespace numeric;
  if (!AllFinite({px, py, cx, cy, a, b, rotation})) return 0;
  try {
    const CArcOfEllipse arc(
        CEllipseCurve(a, b, rotation / 180 * 3.141592653589793, CVector2D(cx, cy)), -kPi, kPi);
    const CPointArray feet = CArcOfEllipse::NormalFeet(arc, CVector2D(px, py));
    std::int16_t count = 0;
    // The bound of 4 protects the caller's arrays, whatever number of feet the library returns.
    for (std::int32_t i = 0; i < feet.count() && count < 4; ++i) {
      xs[count] = feet[i].x;
      ys[count] = feet[i].y;
      ++count;
    }
    return count;
  } catch (...) {
    // The numeric library's failures (a semi-axis not above 1e-8, the centre
    // of a circle) mean no feet.
    return 0;
  }
}

// Only start and end are checked here, because the whole-ellipse call checks the other inputs.
// Candidates go into local arrays, so the caller's slots receive nothing but feet that lie on the
// arc, packed from slot 0.
std::int16_t CalcEllipticArcNormalFeet(double px, double py, double cx, double cy, double a,
                                       double b, double rotation, double start, double end,
                                       double xs[4], double ys[4]) {
  if (!AllFinite({start, end})) return 0;
  double fx[4], fy[4];
  const std::int16_t count = CalcEllipseNormalFeet(px, py, cx, cy, a, b, rotation, fx, fy);
  std::int16_t kept = 0;
  for (std::int16_t i = 0; i < count; ++i) {
    if (IsPointOnEllipticArc(fx[i], fy[i], cx, cy, a, b, rotation, start, end)) {
      xs[kept] = fx[i];
      ys[kept] = fy[i];
      ++kept;
    }
  }
  return kept;
}

// The tangent points are where the polar line of (px, py) cuts the ellipse. For a = 2, b = 1 and
// the point (4, 0), o is 16, r is 12 and q about 3.464, which gives (1, -0.866) and (1, 0.866).
std::int16_t CalcEllipseTangentPointsAtOrigin(double px, double py, double a, double b,
                                              double* xa, double* ya, double* xb, double* yb) {
  const double a2 = a * a, b2 = b * b;
  const double o = px * px * b2 + py * py * a2;
  // o is the divisor below and is 0 at the centre. A NaN passes this comparison and is caught by
  // the test on r.
  if (o == 0) return 0;
  // The sign of r places the point: negative inside the ellipse, 0 on it, positive outside.
  const double r = o - a2 * b2;
  // Written so that NaN ends here too.
  if (!(r >= 0) || !std::isfinite(r)) return 0;
  const double q = std::sqrt(r);
  *xa = a2 * (px * b2 + py * q) / o;
  *ya = b2 * (py * a2 - px * q) / o;
  *xb = a2 * (px * b2 - py * q) / o;
  *yb = b2 * (py * a2 + px * q) / o;
  return r == 0 ? 1 : 2;
}

// Shifts and turns the point by -rotation into the frame where the ellipse is centred and
// axis-aligned, solves there, then applies the opposite turn and shift to the results.
std::int16_t CalcEllipseTangentPoints(double px, double py, double cx, double cy, double a,
                                      double b, double rotation, double* xa, double* ya,
                                      double* xb, double* yb) {
  if (!AllFinite({px, py, cx, cy, a, b, rotation})) return 0;
  const double rho = rotation * kDegToRad;
  const double c = std::cos(rho), s = std::sin(rho);
  double lx = px - cx, ly = py - cy;
  if (rotation != 0) {
    lx = c * (px - cx) + s * (py - cy);
    ly = c * (py - cy) - s * (px - cx);
  }
  const std::int16_t count = CalcEllipseTangentPointsAtOrigin(lx, ly, a, b, xa, ya, xb, yb);
  // With a count of 0 the slots were never written, so they must not be read. With a count of 1
  // both hold the same point, so moving both back is right.
  if (count > 0) {
    if (rotation != 0) {
      // Each new coordinate needs both old ones, so they are copied before the first slot is
      // overwritten.
      const double ax = *xa, ay = *ya, bx = *xb, by = *yb;
      *xa = cx + c * ax - s * ay;
      *ya = cy + s * ax + c * ay;
      *xb = cx + c * bx - s * by;
      *yb = cy + s * bx + c * by;
    } else {
      *xa += cx;
      *ya += cy;
      *xb += cx;
      *yb += cy;
    }
  }
  return count;
}

int IsParallel3D(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                 double y3, double z3, double x4, double y4, double z4) {
  double d1x = x2 - x1, d1y = y2 - y1, d1z = z2 - z1;
  if (d1x == 0 && d1y == 0 && d1z == 0) return 0;
  NormalizeVector3(&d1x, &d1y, &d1z);
  double d2x = x4 - x3, d2y = y4 - y3, d2z = z4 - z3;
  if (d2x == 0 && d2y == 0 && d2z == 0) return 0;
  NormalizeVector3(&d2x, &d2y, &d2z);
  const double dot = d1x * d2x + d1y * d2y + d1z * d2z;
  return std::fabs(1 - std::fabs(dot)) < 0.0000001 ? 1 : 0;
}

int CalcPerpendicularFoot3D(double px, double py, double pz, double x1, double y1, double z1,
                            double x2, double y2, double z2, double* fx, double* fy, double* fz) {
  const double dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  if (dx == 0 && dy == 0 && dz == 0) return 0;
  // t is the foot's position as a fraction of p1-p2 and is not clamped. For p = (3, 4, 0) and the
  // line (0, 0, 0)-(10, 0, 0) it is 30 / 100 = 0.3, so the foot is (3, 0, 0).
  const double t = ((px - x1) * dx + (py - y1) * dy + (pz - z1) * dz) / (dx * dx + dy * dy + dz * dz);
  *fx = (1 - t) * x1 + t * x2;
  *fy = (1 - t) * y1 + t * y2;
  *fz = (1 - t) * z1 + t * z2;
  return 1;
}

int IntersectLine3DLine3D(double x1, double y1, double z1, double x2, double y2, double z2,
                          double x3, double y3, double z3, double x4, double y4, double z4,
                          double* x, double* y, double* z) {
  if (!AllFinite({x1, y1, z1, x2, y2, z2, x3, y3, z3, x4, y4, z4})) return -1;
  double d1x = x2 - x1, d1y = y2 - y1, d1z = z2 - z1;
  if (std::sqrt(d1x * d1x + d1y * d1y + d1z * d1z) < 0.0001) return -1;
  double d2x = x4 - x3, d2y = y4 - y3, d2z = z4 - z3;
  if (std::sqrt(d2x * d2x + d2y * d2y + d2z * d2z) < 0.0001) return -1;
  NormalizeVector3(&d1x, &d1y, &d1z);
  NormalizeVector3(&d2x, &d2y, &d2z);
  // This tolerance is wider than that of IsParallel3D: 1e-4 on the cosine is about 0.8 degrees.
  // Coincident lines end here too, even when they share an end point.
  if (std::fabs(1 - std::fabs(d1x * d2x + d1y * d2y + d1z * d2z)) < 0.0001) return 0;

  // Shared end points, compared exactly.
  auto same = [](double ax, double ay, double az, double bx, double by, double bz) {
    return ax == bx && ay == by && az == bz;
  };
  // Must come before the normal is built: when p3 equals p1 or p2, one of the two edge vectors is
  // zero, the normal vanishes and the call would end with -1.
  if (same(x1, y1, z1, x3, y3, z3) || same(x1, y1, z1, x4, y4, z4)) {
    *x = x1;
    *y = y1;
    *z = z1;
    return 1;
  }
  if (same(x2, y2, z2, x3, y3, z3) || same(x2, y2, z2, x4, y4, z4)) {
    *x = x2;
    *y = y2;
    *z = z2;
    return 1;
  }

  // Normal of the plane through p1, p2 and p3.
  const double ax = x1 - x3, ay = y1 - y3, az = z1 - z3;
  const double bx = x2 - x3, by = y2 - y3, bz = z2 - z3;
  double nx = ay * bz - az * by;
  double ny = az * bx - ax * bz;
  double nz = ax * by - ay * bx;
  // Clear components that are negligible against their neighbours, so that
  // a plane almost parallel to a coordinate axis takes the projections that
  // see the lines well.
  if (ny != 0) {
    // The three tests run in turn over neighbouring pairs, and each sees what the earlier ones
    // cleared. For a normal of (1, 0.00005, 0) the ratio is 20000, so ny becomes 0 and the zx
    // projection is not used.
    const double k = std::fabs(nx / ny);
    if (k > 10000) {
      ny = 0;
    } else if (k < 0.00001) {
      nx = 0;
    }
  }
  if (nz != 0) {
    const double k = std::fabs(ny / nz);
    if (k > 10000) {
      nz = 0;
    } else if (k < 0.00001) {
      ny = 0;
    }
  }
  if (nx != 0) {
    const double k = std::fabs(nz / nx);
    if (k > 10000) {
      nx = 0;
    } else if (k < 0.00001) {
      nz = 0;
    }
  }
  if (nx == 0 && ny == 0 && nz == 0) {
    // p3 lies on the first line.
    *x = x3;
    *y = y3;
    *z = z3;
    return -1;
  }
  const double nLength = std::sqrt(nx * nx + ny * ny + nz * nz);
  // p1 lies in the plane, so the difference of the two dot products is p4's offset from it. The
  // value is taken at p4 and therefore depends on where p4 sits on its line.
  const double distance = std::fabs((nx * x4 + ny * y4 + nz * z4) - (nx * x1 + ny * y1 + nz * z1)) / nLength;
  if (distance >= 0.001) return -1;

  // The crossing in three coordinate planes; a projection whose lines are
  // parallel leaves its slots at p3's coordinates.
  double xyX = x3, xyY = y3, yzY = y3, yzZ = z3, zxZ = z3, zxX = x3;
  // The results are ignored on purpose: -1 also writes the crossing, and these lines count as
  // infinite. Each call passes its plane's two axes in the order of its output slots, so the third
  // one yields z before x.
  IntersectLineLine(x1, y1, x2, y2, x3, y3, x4, y4, &xyX, &xyY);
  IntersectLineLine(y1, z1, y2, z2, y3, z3, y4, z4, &yzY, &yzZ);
  IntersectLineLine(z1, x1, z2, x2, z3, x3, z4, x4, &zxZ, &zxX);
  double rx = x3, ry = y3, rz = z3;
  // A nonzero component of the normal means the lines do not collapse onto each other in the plane
  // across that axis, so that projection can be used. Later blocks overwrite earlier ones. For two
  // lines in the plane z = 5 only nz is nonzero: x and y come from the xy crossing and z stays at
  // z3 = 5.
  if (nx != 0) {
    ry = yzY;
    rz = yzZ;
  }
  if (ny != 0) {
    rx = zxX;
    rz = zxZ;
  }
  if (nz != 0) {
    rx = xyX;
    ry = xyY;
  }
  // A coordinate that no projection supplied comes from p3 (rx, ry, rz
  // start there).
  *x = rx;
  *y = ry;
  *z = rz;
  return 1;
}

}  // namespace geometry
