/*
 * Converts between an ellipse's parametric angle and points in the plane, and limits the ellipse
 * to an arc between two such angles. Shapes are worked out in a local frame, centred and
 * unrotated, then turned by theta_ and moved by centre_. The setters normalise what they store and
 * the other methods count on it: rotation in (−π/2, π/2], arc ends in [−π, π]. An arc end below
 * its start means that the arc runs through ±π.
 */
#include "geometry/numeric/ellipse_curve.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "geometry/numeric/newton_cotes.h"
#include "geometry/numeric/numeric_basics.h"

namespace geometry::numeric {

CEllipseCurve::CEllipseCurve(double a, double b, double theta, const CVector2D& centre) {
  // Must come before SetAxes, which reads theta_ again.
  SetAngle(theta);
  SetAxes(a, b);
  centre_ = centre;
}

void CEllipseCurve::SetAxes(double a, double b) {
  // Written as "not above" so that NaN is refused too.
  if (!(a > kEps8)) ThrowNumericError(msg::kMajorAxisZero);
  if (!(b > kEps8)) ThrowNumericError(msg::kMinorAxisZero);
  // Both checks come before the first store, so a refused pair leaves the old axes in place.
  a_ = a;
  b_ = b;
  SetAngle(theta_);
}

void CEllipseCurve::SetAngle(double theta) {
  // Turning an ellipse by π maps it onto itself.
  double x = std::fmod(theta, kPi);
  // x is within (−π, π) here, so one shift is enough: 3π/4 becomes −π/4 and −π/2 becomes π/2.
  // Dropping an odd multiple of π turns the local frame half round, so a caller holding parametric
  // angles must move them by π to keep the same points.
  if (x > kHalfPi) x = x - kPi;
  if (x <= -kHalfPi) x = x + kPi;
  theta_ = x;
}

double CEllipseCurve::Length(std::int32_t divisions, std::int32_t order) const {
  const CArcOfEllipse whole(*this, -kPi, kPi);
  return whole.ArcLength(divisions, order);
}

CVector2D CEllipseCurve::WorldToLocal(const CVector2D& p) const {
  const CVector2D d = p - centre_;
  return {d.x * std::cos(-theta_) - d.y * std::sin(-theta_),
          std::sin(-theta_) * d.x + d.y * std::cos(-theta_)};
}

CVector2D CEllipseCurve::LocalToWorld(const CVector2D& p) const {
  const double c = std::cos(theta_), s = std::sin(theta_);
  return {c * p.x - s * p.y + centre_.x, p.x * s + c * p.y + centre_.y};
}

// t is the parametric angle, not the direction from the centre: with a = 2, b = 1 and no rotation,
// t = π/4 gives (1.41, 0.71), which is seen at about 27°.
CVector2D CEllipseCurve::PointAt(double t) const {
  const double c = std::cos(theta_), s = std::sin(theta_);
  const double ax = a_ * std::cos(t), by = b_ * std::sin(t);
  return {ax * c - by * s + centre_.x, centre_.y + (c * by + ax * s)};
}

CVector2D CEllipseCurve::TangentAt(double t) const {
  const double c = std::cos(theta_), s = std::sin(theta_);
  const double dx = -a_ * std::sin(t), dy = b_ * std::cos(t);
  return CVector2D(c * dx - s * dy, s * dx + c * dy).Unit();
}

// Finds t where the curve runs in direction d. With d turned into the local frame, (−a sin t, b
// cos t) must point along it, so sin t ∝ −d.x / a and cos t ∝ d.y / b; the sign of d picks one of
// the two opposite points.
double CEllipseCurve::TangentParameter(const CVector2D& d) const {
  const double c = std::cos(theta_), s = std::sin(theta_);
  return std::atan2(-(c * d.x + d.y * s) / a_, (c * d.y - d.x * s) / b_);
}

// Growing t runs counter-clockwise, so the tangent points up at the rightmost point and left at
// the topmost. The box is that of the whole ellipse, even when called on an arc.
CVector2D CEllipseCurve::MaxCorner() const {
  return {PointAt(TangentParameter({0, 1})).x, PointAt(TangentParameter({-1, 0})).y};
}

CVector2D CEllipseCurve::MinCorner() const {
  return {PointAt(TangentParameter({0, -1})).x, PointAt(TangentParameter({1, 0})).y};
}

double CEllipseCurve::PointBoxDiagonal(const CVector2D& p) const {
  CVector2D lo = MinCorner(), hi = MaxCorner();
  if (p.x < lo.x) lo.x = p.x;
  if (p.y < lo.y) lo.y = p.y;
  if (p.x > hi.x) hi.x = p.x;
  if (p.y > hi.y) hi.y = p.y;
  const double dx = hi.x - lo.x, dy = hi.y - lo.y;
  return std::sqrt(dy * dy + dx * dx);
}

double CEllipseCurve::PairBoxDiagonal(const CEllipseCurve& other) const {
  const CVector2D lo1 = MinCorner(), hi1 = MaxCorner();
  const CVector2D lo2 = other.MinCorner(), hi2 = other.MaxCorner();
  const double dx = std::fmax(hi1.x, hi2.x) - std::fmin(lo1.x, lo2.x);
  const double dy = std::fmax(hi1.y, hi2.y) - std::fmin(lo1.y, lo2.y);
  return std::sqrt(dy * dy + dx * dx);
}

// The tolerance applies to the value of the equation, not to a distance: at the end of a semi-axis
// of 100, an offset of 5e-7 already changes it by about 1e-8.
int CEllipseCurve::ClassifyPoint(const CVector2D& p) const {
  const CVector2D q = WorldToLocal(p);
  return CompareWithTolerance((q.x * q.x) / (a_ * a_) - 1 + (q.y * q.y) / (b_ * b_), kEps8);
}

double CEllipseCurve::ParameterOfPoint(const CVector2D& point) const {
  CVector2D p = point;
  if (ClassifyPoint(p) != 0) {
    const CArcOfEllipse whole(*this, -kPi, kPi);
    const CPointArray feet = CArcOfEllipse::NormalFeet(whole, p);
    if (feet.count() == 0) ThrowNumericError(msg::kNoNormalFoot);
    // Normals also meet the ellipse on its far side, so the feet have to be compared by distance.
    double best = std::numeric_limits<double>::max();
    CVector2D nearest = feet[0];
    for (std::int32_t i = 0; i < feet.count(); ++i) {
      const double dx = feet[i].x - point.x, dy = feet[i].y - point.y;
      const double distance = std::sqrt(dy * dy + dx * dx);
      if (distance < best) {
        best = distance;
        nearest = feet[i];
      }
    }
    p = nearest;
  }
  const CVector2D q = WorldToLocal(p);
  return std::atan2(q.y / b_, q.x / a_);
}

void CEllipseCurve::CopyFrom(const CEllipseCurve& other) {
  a_ = other.a_;
  b_ = other.b_;
  theta_ = other.GetAngle();
  centre_ = other.centre_;
}

// --- CArcOfEllipse ---------------------------------------------------------

CArcOfEllipse::CArcOfEllipse(const CEllipseCurve& ellipse, double start, double end)
    : CEllipseCurve(ellipse) {
  CopyFrom(ellipse);
  SetRange(start, end);
}

CArcOfEllipse::CArcOfEllipse(const CArcOfEllipse& arc) : CEllipseCurve(arc) {
  CopyFrom(arc);
  SetRange(arc.GetStart(), arc.GetEnd());
}

CArcOfEllipse& CArcOfEllipse::operator=(const CArcOfEllipse& arc) {
  CopyFrom(arc);
  SetRange(arc.GetStart(), arc.GetEnd());
  return *this;
}

void CArcOfEllipse::SetRange(double s, double e) {
  // Tested before fmod, which would reduce 0 … 2π to two equal angles and make a full ellipse look
  // like an empty arc.
  if (CompareWithTolerance(e - s - kTwoPi, kEps) == 0) {
    start_ = -kPi;
    end_ = kPi;
    return;
  }
  s = std::fmod(s, kTwoPi);
  e = std::fmod(e, kTwoPi);
  if (CompareWithTolerance(e - s, kEps) == 0) ThrowNumericError(msg::kArcLengthZero);
  // Each angle is within (−2π, 2π), so one shift brings it into [−π, π]. The range π/2 … 3π/2 is
  // stored as π/2 … −π/2, with the end below the start.
  if (s > kPi) s = s - kTwoPi;
  if (s < -kPi) s = s + kTwoPi;
  if (e > kPi) e = e - kTwoPi;
  if (e < -kPi) e = e + kTwoPi;
  // Angles a whole turn apart meet only after the shifts: 3π/2 and −π/2 both become −π/2, which is
  // taken as the full ellipse.
  if (CompareWithTolerance(e - s, kEps) == 0) {
    start_ = -kPi;
    end_ = kPi;
  } else {
    start_ = s;
    end_ = e;
  }
}

double CArcOfEllipse::Sweep() const {
  // For an arc through ±π the two pieces are added: π/2 … −π/2 gives π/2 + π/2 = π.
  return end_ > start_ ? end_ - start_ : (kPi - start_) + (kPi + end_);
}

int CArcOfEllipse::IsAngleOnArc(double t) const {
  t = std::fmod(t, kTwoPi);
  if (t > kPi) t = t - kTwoPi;
  if (t < -kPi) t = t + kTwoPi;
  if (end_ > start_) return (start_ <= t && t <= end_) ? 1 : 0;
  return (t >= start_ || t <= end_) ? 1 : 0;
}

CVector2D CArcOfEllipse::PointAtParam(double t, int* onArc) const {
  if (onArc) *onArc = IsAngleOnArc(t);
  return PointAt(t);
}

CVector2D CArcOfEllipse::TangentAtParam(double t, int* onArc) const {
  const CVector2D tangent = TangentAt(t);
  if (onArc) *onArc = IsAngleOnArc(t);
  return tangent;
}

double CArcOfEllipse::ParameterOfPointOnArc(const CVector2D& p, int* onArc) const {
  const double t = ParameterOfPoint(p);
  if (onArc) *onArc = IsAngleOnArc(t);
  return t;
}

int CArcOfEllipse::IsPointOnArc(const CVector2D& p) const {
  if (ClassifyPoint(p) != 0) return 0;
  // The raw arc test on the parameter of a point known to be on the ellipse.
  const CVector2D q = WorldToLocal(p);
  const double t = std::atan2(q.y / b_, q.x / a_);
  if (end_ > start_) return (start_ <= t && t <= end_) ? 1 : 0;
  return (t >= start_ || t <= end_) ? 1 : 0;
}

void CArcOfEllipse::RemovePointsOffArc(CPointArray& points) const {
  std::int32_t i = 0;
  while (i < points.count()) {
    if (IsPointOnArc(points[i]) == 0) {
      const std::int32_t last = points.count() - 1;
      // The last point fills the gap, so order is not kept; i stays put because the moved point
      // has not been tested yet.
      points[i] = points[last];
      points.Resize(last, CVector2D());
    } else {
      ++i;
    }
  }
}

double CArcOfEllipse::ArcLength(std::int32_t divisions, std::int32_t order) const {
  if (divisions <= 0) ThrowNumericError(msg::kArcLengthDivisions);
  const std::int32_t order8 = static_cast<std::uint8_t>(order);
  if (order8 == 0) ThrowNumericError(msg::kArcLengthOrder);
  // Neighbouring panels share their end sample, so 128 divisions of order 3 need 385 samples. The
  // product is formed in 64 bits so that it cannot overflow before the range check.
  const std::int64_t samples = static_cast<std::int64_t>(divisions) * order8 + 1;
  // A count beyond 32 bits cannot be sampled; refuse it like too few samples.
  if (samples < 2 || samples > INT32_MAX) ThrowNumericError(msg::kArcLengthSamples);
  const std::int32_t n = static_cast<std::int32_t>(samples);
  const double sweep = Sweep();
  const double h = sweep / (n - 1);
  const double a2 = a_ * a_, b2 = b_ * b_;
  CDoubleArray y(n, 0.0);
  for (std::int32_t k = 0; k < n; ++k) {
    const double t = h * k + start_;
    const double c = std::cos(t), s = std::sin(t);
    // Speed of the parametric point times the step; h is included here because Integrate receives
    // only the samples. Rotation and centre do not affect length, and t may pass π since sine and
    // cosine are periodic.
    y[k] = h * std::sqrt(c * c * b2 + s * s * a2);
  }
  const CNewton_Cotes rule(order8);
  return rule.Integrate(y);
}

}  // namespace geometry::numeric
