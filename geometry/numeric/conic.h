// Conic matrices and the local solvers behind CArcOfEllipse::Intersect and
// CArcOfEllipse::NormalFeet. The local solvers take an axis-aligned ellipse
// centred at the origin (only its semi-axes are used).
#pragma once

#include "geometry/numeric/ellipse_curve.h"
#include "geometry/numeric/matrix.h"

namespace geometry::numeric {

// The symmetric 3 × 3 matrix M of (x, y, 1) M (x, y, 1)ᵀ = 0, read as
// A x² + B xy + C y² + D x + E y + F = 0.
class CConicMatrix {
 public:
  // The ellipse equation multiplied by a²b².
  explicit CConicMatrix(const CEllipseCurve& ellipse);
  explicit CConicMatrix(const CDoubleMatrix& matrix);
  virtual ~CConicMatrix() = default;

  const CDoubleMatrix& Matrix() const { return m_; }
  double A() const { return m_.At(0, 0); }
  double B() const { return 2 * m_.At(0, 1); }
  double C() const { return m_.At(1, 1); }
  double D() const { return 2 * m_.At(0, 2); }
  double E() const { return 2 * m_.At(2, 1); }
  double F() const { return m_.At(2, 2); }

  // Splits a degenerate conic into two lines, one per row of `lines` (2 rows
  // of 3: x, y and constant coefficients). A row of three zeros is no line.
  void SplitIntoLines(CComplexMatrix& lines) const;

 private:
  CDoubleMatrix m_;
};

// 0, 1 (touching) or 2 points of a line on the ellipse.
CPointArray LineEllipseLocal(const CEllipseCurve& ellipse, const CLineEquation& line);
// Up to 4 candidate points common to e1 (axis-aligned at the origin) and e2,
// found through the pencil of conics; candidates still need the on-ellipse test.
CPointArray EllipsePairIntersectLocal(const CEllipseCurve& e1, const CEllipseCurve& e2);
// Up to 4 feet of the normals from p.
CPointArray EllipseNormalFeetLocal(const CEllipseCurve& ellipse, const CVector2D& p);

}  // namespace geometry::numeric
