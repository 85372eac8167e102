// An elliptic arc as drawings store it (semi-axis lengths along the ellipse's
// own x and y axes, rotation, start and end in degrees, centre), turned into
// the radian-based CArcOfEllipse with the longer semi-axis first.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/numeric/ellipse_curve.h"

namespace geometry::numeric {

// fmod by 360 into [0, 360]; a positive whole turn gives 360, 0 stays 0.
double NormalizeArcAngleDeg(double degrees);

class CDegreeEllipticArc {
 public:
  // Throws "Ｘ軸長が０", "Ｙ軸長が０", "弧長が０" or the ellipse's and arc's
  // own messages.
  CDegreeEllipticArc(double xLength, double yLength, double rotation, const CVector2D& centre,
                     double start, double end);
  virtual ~CDegreeEllipticArc() = default;

  const CArcOfEllipse& Arc() const { return *arc_; }
  bool YMajor() const { return yMajor_ != 0; }
  double Rotation() const { return rotation_; }
  double Start() const { return start_; }
  double End() const { return end_; }

 private:
  std::unique_ptr<CArcOfEllipse> arc_;
  std::int32_t yMajor_ = 0;
  double xLength_ = 0, yLength_ = 0;
  double rotation_ = 0;
  double start_ = 0, end_ = 0;
};

// Length of a drawing's elliptic arc (x-axis length xr, y-axis length yr,
// rotation, centre, start and end angles in degrees) by composite
// Newton-Cotes; the document asks for 128 divisions of order 3. 0 on any
// error or non-finite input.
double CalcEllipticArcLength(double xr, double yr, double rotate, double x, double y, double sdeg,
                             double edeg, std::int32_t divisions, std::int32_t order);

}  // namespace geometry::numeric
