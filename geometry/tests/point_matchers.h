// Comparing sets of found points in geometry tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace geometry::testing {

struct Pt {
  double x, y;
};

// The first `count` slots hold exactly the wanted points, in any order,
// each within `tol`.
inline void ExpectSamePoints(int count, const double* xs, const double* ys, std::vector<Pt> want,
                             double tol, const std::string& label) {
  ASSERT_EQ(count, static_cast<int>(want.size())) << label;
  for (int i = 0; i < count; ++i) {
    auto match = std::find_if(want.begin(), want.end(), [&](const Pt& w) {
      return std::fabs(w.x - xs[i]) <= tol && std::fabs(w.y - ys[i]) <= tol;
    });
    ASSERT_NE(match, want.end()) << label << ": unexpected (" << xs[i] << ", " << ys[i] << ")";
    want.erase(match);
  }
}

}  // namespace geometry::testing
