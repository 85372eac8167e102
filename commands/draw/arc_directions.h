// Which directions from an arc's centre fall on the arc, told without the
// arc tangent. Scan lines ask this for every arc they cross, and the arc
// tangent is most of that work; an estimate of the angle settles every
// direction that lies plainly clear of the arc's ends and of the zero
// direction (where 0 and 360 meet), and only the rest need the exact angle.
#pragma once

namespace commands::draw {

class ArcDirections {
 public:
  // The arc from `start` to `end` degrees (normalised as IsAngleOnArc does).
  ArcDirections(double start, double end);

  // IsAngleOnArc(start, end, angle of (dx, dy)): 1 or 0 where the estimate
  // decides it, -1 where the caller must take the exact angle (near an end
  // or the zero direction, the zero vector, values that are not finite).
  int Quick(double dx, double dy) const;

 private:
  double start_, end_;
};

}  // namespace commands::draw
