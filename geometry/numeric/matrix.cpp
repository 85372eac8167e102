/*
 * Backs matrix storage with a vector of row arrays and builds unit vectors and line coefficients.
 * Element access through At goes to Row, which checks the row index, and then to the row array,
 * which checks the column. Assign and Add reach the rows directly and stay within the overlap, so
 * operands of different sizes are accepted.
 */
#include "geometry/numeric/matrix.h"

#include <algorithm>
#include <cmath>

#include "geometry/numeric/numeric_basics.h"

namespace geometry::numeric {

CVector2D CVector2D::Unit() const {
  const double length = std::sqrt(x * x + y * y);
  // Written as a negation so that a NaN length throws as well. Components small enough for their
  // squares to underflow to 0 also end here.
  if (!(length > 0)) ThrowNumericError(msg::kZeroLength);
  return {x / length, y / length};
}

// A negative row count would turn into a huge vector size, so it gives an empty matrix instead.
CDoubleMatrix::CDoubleMatrix(std::int32_t rows, std::int32_t columns, double fill)
    : rows_(rows > 0 ? rows : 0, CDoubleArray(columns, fill)) {}

CDoubleArray& CDoubleMatrix::Row(std::int32_t i) {
  if (i < 0 || i >= rows()) ThrowNumericError(msg::kIndexOutOfRange);
  return rows_[i];
}

const CDoubleArray& CDoubleMatrix::Row(std::int32_t i) const {
  if (i < 0 || i >= rows()) ThrowNumericError(msg::kIndexOutOfRange);
  return rows_[i];
}

void CDoubleMatrix::Assign(const CDoubleMatrix& other) {
  const std::int32_t n = std::min(rows(), other.rows());
  for (std::int32_t i = 0; i < n; ++i) {
    // The column limit is taken afresh for each row pair.
    const std::int32_t m = std::min(rows_[i].count(), other.rows_[i].count());
    for (std::int32_t j = 0; j < m; ++j) rows_[i][j] = other.rows_[i][j];
  }
}

void CDoubleMatrix::Add(const CDoubleMatrix& other) {
  const std::int32_t n = std::min(rows(), other.rows());
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t m = std::min(rows_[i].count(), other.rows_[i].count());
    for (std::int32_t j = 0; j < m; ++j) rows_[i][j] += other.rows_[i][j];
  }
}

void CDoubleMatrix::Scale(double k) {
  for (CDoubleArray& row : rows_) {
    for (std::int32_t j = 0; j < row.count(); ++j) row[j] *= k;
  }
}

CComplex CDoubleMatrix::Det3() const {
  const CDoubleMatrix& m = *this;
  const double det = m.At(0, 0) * m.At(1, 1) * m.At(2, 2) + m.At(0, 1) * m.At(1, 2) * m.At(2, 0) +
                     m.At(0, 2) * m.At(1, 0) * m.At(2, 1) - m.At(0, 2) * m.At(1, 1) * m.At(2, 0) -
                     m.At(0, 1) * m.At(1, 0) * m.At(2, 2) - m.At(0, 0) * m.At(1, 2) * m.At(2, 1);
  // The last argument 1 selects the Cartesian form; 0 would read the values as modulus and
  // argument.
  return CComplex(det, 0, 1);
}

CComplexMatrix::CComplexMatrix(std::int32_t rows, std::int32_t columns, const CComplex& fill)
    : rows_(rows > 0 ? rows : 0, CComplexArray(columns, fill)) {}

CComplexArray& CComplexMatrix::Row(std::int32_t i) {
  if (i < 0 || i >= rows()) ThrowNumericError(msg::kIndexOutOfRange);
  return rows_[i];
}

const CComplexArray& CComplexMatrix::Row(std::int32_t i) const {
  if (i < 0 || i >= rows()) ThrowNumericError(msg::kIndexOutOfRange);
  return rows_[i];
}

CLineEquation::CLineEquation(double a, double b, double c) : coefficients_(3, 0.0) {
  // The test is absolute, so it depends on how the equation is scaled: (5e-9, 5e-9, c) is refused
  // although its direction is defined.
  if (CompareWithTolerance(a, kEps8) == 0 && CompareWithTolerance(b, kEps8) == 0) {
    ThrowNumericError(msg::kLineCoefficientsZero);
  }
  coefficients_[0] = a;
  coefficients_[1] = b;
  coefficients_[2] = c;
}

}  // namespace geometry::numeric
