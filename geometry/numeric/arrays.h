// Bound-checked arrays of the numeric library and its 2D vector. Every access
// with an index outside 0 … count − 1 throws "添字が配列の上限を超えている".
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/numeric/complex.h"
#include "geometry/numeric/numeric_error.h"

namespace geometry::numeric {

template <class T>
class CheckedArray {
 public:
  CheckedArray() = default;
  CheckedArray(std::int32_t n, const T& fill) : items_(n > 0 ? n : 0, fill) {}

  std::int32_t count() const { return static_cast<std::int32_t>(items_.size()); }

  T& operator[](std::int32_t index) {
    Check(index);
    return items_[index];
  }
  const T& operator[](std::int32_t index) const {
    Check(index);
    return items_[index];
  }

  void Fill(const T& value) {
    for (T& item : items_) item = value;
  }

  // Keeps the first min(count, n) elements and fills the rest; n ≤ 0 frees
  // the storage.
  void Resize(std::int32_t n, const T& fill) {
    if (n <= 0) {
      std::vector<T>().swap(items_);
      return;
    }
    items_.resize(n, fill);
  }

 private:
  void Check(std::int32_t index) const {
    if (index < 0 || index >= count()) ThrowNumericError(msg::kIndexOutOfRange);
  }
  std::vector<T> items_;
};

// A 2D point or vector.
struct CVector2D {
  double x = 0, y = 0;

  CVector2D() = default;
  CVector2D(double px, double py) : x(px), y(py) {}

  // The vector scaled to length 1; throws "長さが０です。" when its length is 0.
  CVector2D Unit() const;
};

inline CVector2D operator-(const CVector2D& a, const CVector2D& b) { return {a.x - b.x, a.y - b.y}; }
inline CVector2D operator+(const CVector2D& a, const CVector2D& b) { return {a.x + b.x, a.y + b.y}; }
inline CVector2D operator*(const CVector2D& v, double k) { return {v.x * k, v.y * k}; }

using CComplexArray = CheckedArray<CComplex>;
using CDoubleArray = CheckedArray<double>;
using CIntArray = CheckedArray<std::int32_t>;
using CPointArray = CheckedArray<CVector2D>;

}  // namespace geometry::numeric
