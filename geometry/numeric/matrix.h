// Matrices of doubles and complex numbers, and the line equation A x + B y + C = 0.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/numeric/arrays.h"

namespace geometry::numeric {

class CDoubleMatrix {
 public:
  CDoubleMatrix(std::int32_t rows, std::int32_t columns, double fill);

  std::int32_t rows() const { return static_cast<std::int32_t>(rows_.size()); }
  CDoubleArray& Row(std::int32_t i);
  const CDoubleArray& Row(std::int32_t i) const;
  double& At(std::int32_t i, std::int32_t j) { return Row(i)[j]; }
  double At(std::int32_t i, std::int32_t j) const { return Row(i)[j]; }

  // Copies (Assign) or adds (Add) the overlapping elements of other.
  void Assign(const CDoubleMatrix& other);
  void Add(const CDoubleMatrix& other);
  void Scale(double k);
  // Determinant of the leading 3 × 3 block (rule of Sarrus), as (det, 0).
  CComplex Det3() const;

 private:
  std::vector<CDoubleArray> rows_;
};

class CComplexMatrix {
 public:
  CComplexMatrix(std::int32_t rows, std::int32_t columns, const CComplex& fill);

  std::int32_t rows() const { return static_cast<std::int32_t>(rows_.size()); }
  CComplexArray& Row(std::int32_t i);
  const CComplexArray& Row(std::int32_t i) const;
  CComplex& At(std::int32_t i, std::int32_t j) { return Row(i)[j]; }
  const CComplex& At(std::int32_t i, std::int32_t j) const { return Row(i)[j]; }

 private:
  std::vector<CComplexArray> rows_;
};

class CLineEquation {
 public:
  // Throws "ＸＹの係数が共に０" when A and B are both zero within 1e-8.
  CLineEquation(double a, double b, double c);
  double A() const { return coefficients_[0]; }
  double B() const { return coefficients_[1]; }
  double C() const { return coefficients_[2]; }

 private:
  CDoubleArray coefficients_;
};

}  // namespace geometry::numeric
