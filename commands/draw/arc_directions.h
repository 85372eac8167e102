// Which directions from an arc's centre fall on the arc, told without the
// arc tangent. Scan lines ask this for every arc they cross, and the arc
// tangent is most of that work; an estimate of the angle settles every
// direction that lies plainly clear of the arc's ends and of the zero
// direction (where 0 and 360 meet), and only the rest need the exact angle.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/angles.h"

namespace commands::draw {

// The estimate is within 1.2e-5 radian (7e-4 degree) of the true angle; a
// direction counts as clear of a boundary angle only beyond this margin, so
// that the exact angle (within a few units in the last place) lies on the
// same side.
inline constexpr double kArcDirectionClearDeg = 0.01;

// The direction of (dx, dy) in degrees, 0 .. 360, within 7e-4 degree; NaN
// where it is too near the zero direction to be of use (and for the zero
// vector and values that are not finite).
inline double EstimateDirectionDeg(double dx, double dy) {
  const double ax = std::abs(dx), ay = std::abs(dy);
  const double most = std::max(ax, ay);
  if (!(most > 0) || !std::isfinite(most)) return std::numeric_limits<double>::quiet_NaN();
  const double t = std::min(ax, ay) / most;
  const double s = t * t;
  // atan(t) for 0 <= t <= 1 within 1.2e-5 radian (a minimax polynomial).
  double a = t * (0.9998660 + s * (-0.3302995 + s * (0.1801410 + s * (-0.0851330 + s * 0.0208351))));
  if (ay > ax) a = 1.5707963267948966 - a;
  if (dx < 0) a = 3.141592653589793 - a;
  double deg = a * geometry::kRadToDeg;  // 0 .. 180
  if (!(deg > kArcDirectionClearDeg)) return std::numeric_limits<double>::quiet_NaN();
  if (dy < 0) deg = 360 - deg;
  if (!(360 - deg > kArcDirectionClearDeg)) return std::numeric_limits<double>::quiet_NaN();
  return deg;
}

class ArcDirections {
 public:
  // The arc from `start` to `end` degrees (normalised as IsAngleOnArc does).
  ArcDirections(double start, double end) : start_(Normalized(start)), end_(Normalized(end)) {}

  // IsAngleOnArc(start, end, exact angle) for a direction of estimated
  // angle `deg` (EstimateDirectionDeg): 1 or 0 where the estimate decides
  // it, -1 where the caller must take the exact angle (near an end, or no
  // estimate).
  int Decide(double deg) const {
    if (!(std::abs(deg - start_) > kArcDirectionClearDeg) ||
        !(std::abs(deg - end_) > kArcDirectionClearDeg))
      return -1;
    if (start_ < end_) return start_ <= deg && deg <= end_ ? 1 : 0;
    return deg <= end_ || deg >= start_ ? 1 : 0;
  }

  int Quick(double dx, double dy) const { return Decide(EstimateDirectionDeg(dx, dy)); }

  double start() const { return start_; }

  // The arc's sweep in degrees, 0 .. 360 (360 for equal ends).
  double SpanDeg() const { return start_ < end_ ? end_ - start_ : end_ - start_ + 360; }

  // True when the estimated angle `deg` lies more than `gap` degrees from
  // both ends, round the circle (false without an estimate).
  bool ClearOfEnds(double deg, double gap) const {
    const auto apart = [deg](double a) {
      const double d = std::abs(deg - a);
      return std::min(d, 360 - d);
    };
    return apart(start_) > gap && apart(end_) > gap;
  }

 private:
  // NormalizeAngleDeg's value, without its remainder call for an angle a
  // turn or less out of range (arcs widened by a hair cross 0 and 360): in
  // that range the remainder is the angle less or plus one turn, exactly.
  static double Normalized(double a) {
    if (a >= 0 && a <= 360) return a;
    if (a > 360 && a <= 720) return a - 360;
    if (a < 0 && a > -360) return a + 360;
    return geometry::NormalizeAngleDeg(&a);
  }

  double start_, end_;
};

// The reach of an arc across a scan direction, relative to its centre: the
// least and greatest sin (`rows`) or cos of its directions, the arc widened
// by `widen` degrees at both ends, times the radius and grown by a
// millionth of it. A scan line beyond the reach meets the circle only at
// points whose directions lie plainly off the arc, and off every arc within
// `widen` of it. An arc too short or too long for its widening to keep its
// shape (narrowed past its ends, widened past a turn) reaches the whole
// circle.
void ArcReach(double start, double end, double radius, double widen, bool rows, double* low,
              double* high);

// True when the radius is large enough against the coordinates around it
// (at least a millionth of the largest) for points computed on its circle
// to lie within a ten-millionth of the radius of it: then ArcReach's
// growth covers their round-off.
inline bool ReachHolds(double radius, double largest_coordinate) {
  return std::isfinite(radius) && std::isfinite(largest_coordinate) &&
         radius >= 1e-6 * largest_coordinate && radius > 0;
}

}  // namespace commands::draw
