#include "geometry/numeric/degree_elliptic_arc.h"

#include <cmath>

#include "geometry/numeric/numeric_basics.h"
#include "geometry/numeric/numeric_error.h"

namespace geometry::numeric {

double NormalizeArcAngleDeg(double degrees) {
  const double r = std::fmod(degrees, 360.0);
  const int c = CompareWithTolerance(r, kEps8);
  if (c == -1) return r + 360;
  if (c == 0 && CompareWithTolerance(degrees, kEps8) == 1) return 360;
  return r;
}

CDegreeEllipticArc::CDegreeEllipticArc(double xLength, double yLength, double rotation,
                                       const CVector2D& centre, double start, double end) {
  if (CompareWithTolerance(xLength, kEps8) == 0) ThrowNumericError(msg::kXLengthZero);
  if (CompareWithTolerance(yLength, kEps8) == 0) ThrowNumericError(msg::kYLengthZero);
  xLength_ = xLength;
  yLength_ = yLength;
  rotation_ = NormalizeArcAngleDeg(rotation);
  start_ = NormalizeArcAngleDeg(start);
  end_ = NormalizeArcAngleDeg(end);
  if (CompareWithTolerance(end - start, kEps8) == 0) ThrowNumericError(msg::kDegreeArcLengthZero);
  double major = xLength, minor = yLength;
  if (CompareWithTolerance(yLength - xLength, kEps8) == 1) {
    major = yLength;
    minor = xLength;
    yMajor_ = 1;
  }
  double s = -kPi, e = kPi;
  if (!(CompareWithTolerance(start_, kEps8) == 0 && CompareWithTolerance(end_ - 360, kEps8) == 0)) {
    s = DegToRad(start_);
    e = DegToRad(end_);
    if (yMajor_) {
      // The library's own x axis is then the drawing ellipse's y axis.
      s = s - kHalfPi;
      e = e - kHalfPi;
    }
    if (s > kPi) s = s - kTwoPi;
    if (e > kPi) e = e - kTwoPi;
  }
  double theta = DegToRad(rotation_);
  if (yMajor_) theta = theta + kHalfPi;
  const CEllipseCurve ellipse(major, minor, theta, centre);
  // The ellipse keeps its rotation within (−π/2, π/2]; when that took away an
  // odd multiple of π its own frame is turned half round and the parametric
  // angles follow, so the arc keeps the same points of the drawing.
  const double turns = std::nearbyint((theta - ellipse.GetAngle()) / kPi);
  if (std::fmod(std::fabs(turns), 2.0) == 1.0) {
    s = s + kPi;
    e = e + kPi;
  }
  arc_ = std::make_unique<CArcOfEllipse>(ellipse, s, e);
}

double CalcEllipticArcLength(double xr, double yr, double rotate, double x, double y, double sdeg,
                             double edeg, std::int32_t divisions, std::int32_t order) {
  for (double value : {xr, yr, rotate, x, y, sdeg, edeg}) {
    if (!std::isfinite(value)) return 0;
  }
  try {
    const CDegreeEllipticArc arc(xr, yr, rotate, CVector2D(x, y), sdeg, edeg);
    return arc.Arc().ArcLength(divisions, order);
  } catch (...) {
    return 0;
  }
}

}  // namespace geometry::numeric
