// What BEZIER and SPLINE share while a curve grows point by point: the
// division count they start with, the preview buffer that holds the curve
// polyline, and the check of the division field of their dialogs.
#pragma once

#include <string>
#include <vector>

#include "geometry/primitive_record.h"

namespace commands::draw {

// General "nDivSpline" of the running application (10 without one).
int DefaultCurveDivision();

// The records of a curve preview, ended by the end marker. The buffer
// starts at 1000 records and grows by 1000 whenever fewer than 10 would
// remain free.
class CurvePreview {
 public:
  // Copies the curve in; false (an empty preview) when it is empty or the
  // buffer cannot grow.
  bool Fill(const std::vector<geometry::PrimitiveRecord>& curve);
  void Clear() { used_ = 0; }
  void Free();
  const geometry::PrimitiveRecord* data() const { return used_ > 0 ? records_.data() : nullptr; }
  int used() const { return used_; }
  int capacity() const { return static_cast<int>(records_.size()); }

 private:
  std::vector<geometry::PrimitiveRecord> records_;
  int used_ = 0;
};

// OK's check of a division-count field: a whole number from 1 to 255 (the
// byte the curve keeps it in).
inline constexpr int kMaxCurveDivision = 255;
bool DivisionCountReads(const std::string& text, int* count = nullptr);

}  // namespace commands::draw
