// Ellipse and elliptic arc in radians. The point at parametric angle t is the
// centre plus the rotation θ applied to (a cos t, b sin t); a need not be the
// longer semi-axis. θ is kept in (−π/2, π/2]; an arc's start and end in
// [−π, π], with −π … π meaning the whole ellipse.
#pragma once

#include <cstdint>

#include "geometry/numeric/arrays.h"

namespace geometry::numeric {

class CEllipseCurve {
 public:
  // Centre (0, 0), then SetAngle(theta), SetAxes(a, b), then the centre.
  CEllipseCurve(double a, double b, double theta, const CVector2D& centre);
  virtual ~CEllipseCurve() = default;

  // Length of the whole ellipse by composite Newton-Cotes.
  virtual double Length(std::int32_t divisions, std::int32_t order) const;
  virtual double GetAngle() const { return theta_; }
  // Throws "長軸が０" when a ≤ 1e-8, then "短軸が０" when b ≤ 1e-8.
  virtual void SetAxes(double a, double b);
  // Stores θ reduced into (−π/2, π/2].
  virtual void SetAngle(double theta);

  double A() const { return a_; }
  double B() const { return b_; }
  const CVector2D& Centre() const { return centre_; }
  void SetCentre(const CVector2D& centre) { centre_ = centre; }

  CVector2D WorldToLocal(const CVector2D& p) const;
  CVector2D LocalToWorld(const CVector2D& p) const;
  CVector2D PointAt(double t) const;
  // Unit tangent in the direction of increasing t.
  CVector2D TangentAt(double t) const;
  // The parameter at which the counter-clockwise tangent points along d.
  double TangentParameter(const CVector2D& d) const;
  // Corners of the axis-aligned bounding box.
  CVector2D MaxCorner() const;
  CVector2D MinCorner() const;
  // Diagonal of the bounding box grown to contain p.
  double PointBoxDiagonal(const CVector2D& p) const;
  // Diagonal of the box spanning both ellipses' boxes.
  double PairBoxDiagonal(const CEllipseCurve& other) const;
  // 0 on the ellipse (1e-8 on the implicit equation), −1 inside, 1 outside.
  int ClassifyPoint(const CVector2D& p) const;
  // Parametric angle of p; a point off the ellipse is first moved to its
  // nearest normal foot. Throws "頂点は円の中心" when there is none.
  double ParameterOfPoint(const CVector2D& p) const;
  void CopyFrom(const CEllipseCurve& other);

 protected:
  double a_ = 1, b_ = 1;
  double theta_ = 0;
  CVector2D centre_;
};

class CArcOfEllipse : public CEllipseCurve {
 public:
  CArcOfEllipse(const CEllipseCurve& ellipse, double start, double end);
  CArcOfEllipse(const CArcOfEllipse& arc);
  CArcOfEllipse& operator=(const CArcOfEllipse& arc);

  // Composite Newton-Cotes of the given order over `divisions` panels.
  virtual double ArcLength(std::int32_t divisions, std::int32_t order) const;
  double Length(std::int32_t divisions, std::int32_t order) const override {
    return ArcLength(divisions, order);
  }

  virtual double GetStart() const { return start_; }
  virtual double GetEnd() const { return end_; }
  // Parametric sweep from start to end, counter-clockwise.
  virtual double Sweep() const;
  virtual void SetStart(double t) { SetRange(t, end_); }
  virtual void SetEnd(double t) { SetRange(start_, t); }
  // A full turn (end − start = 2π within 1e-10) is the whole ellipse; ends that
  // coincide otherwise throw "弧長が０になる".
  virtual void SetRange(double start, double end);
  virtual int IsAngleOnArc(double t) const;
  virtual CVector2D PointAtParam(double t, int* onArc) const;
  virtual CVector2D TangentAtParam(double t, int* onArc) const;
  virtual double ParameterOfPointOnArc(const CVector2D& p, int* onArc) const;

  int IsPointOnArc(const CVector2D& p) const;
  // Drops the points not on the ellipse or not on the arc; a dropped point is
  // replaced by the last one, so the kept points may change order.
  void RemovePointsOffArc(CPointArray& points) const;

  // Points common to two arcs (0 to 4), world coordinates.
  static CPointArray Intersect(const CArcOfEllipse& arc1, const CArcOfEllipse& arc2);
  // Feet of the normals from p onto the arc (0 to 4), world coordinates.
  static CPointArray NormalFeet(const CArcOfEllipse& arc, const CVector2D& p);

 private:
  double start_ = -3.141592653589793, end_ = 3.141592653589793;
};

}  // namespace geometry::numeric
