// The interpolating cubic B-spline: the segment's points and weights, and
// the fitted control values against a direct solve of the same equations.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/cubic_bspline.h"

namespace geometry {
namespace {

TEST(CubicBSpline, PointsOfASegment) {
  const double line[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
  struct Case {
    double t, x;
  };
  for (const Case& c : {Case{0, 1}, Case{0.25, 1.25}, Case{0.5, 1.5}, Case{1, 2}}) {
    double x = -1, y = -1, z = -1;
    CalcCubicBSplinePoint3D(line, c.t, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, c.x) << c.t;
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
  }
  // The weights at t = 0.5 (unit control values one at a time, on each
  // coordinate).
  const double expected[4] = {1.0 / 48, 23.0 / 48, 23.0 / 48, 1.0 / 48};
  for (int i = 0; i < 4; ++i) {
    for (int axis = 0; axis < 3; ++axis) {
      double p[12] = {};
      p[3 * i + axis] = 1;
      double out[3];
      CalcCubicBSplinePoint3D(p, 0.5, &out[0], &out[1], &out[2]);
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(out[a], a == axis ? expected[i] : 0, 1e-15);
    }
  }
}

// The equations (Q[k-1] + 4 Q[k] + Q[k+1]) / 6 = D[k], k = 1..n-1, with the
// end conditions put in, solved by Gaussian elimination.
std::vector<double> DirectSolve(const std::vector<double>& d, int n, bool closed) {
  // Unknowns Q[1..n-1] (open) or Q[1..n-2] (closed: Q[n-1] = Q[1]).
  const int m = closed ? n - 2 : n - 1;
  std::vector<std::vector<double>> a(m, std::vector<double>(m + 1, 0));
  auto at = [&](int k) { return closed ? ((k - 1) % m + m) % m : k - 1; };
  for (int k = 1; k <= m; ++k) {
    std::vector<double>& row = a[k - 1];
    row[at(k)] += 4;
    if (closed) {
      row[at(k - 1)] += 1;
      row[at(k + 1)] += 1;
    } else {
      row[k == 1 ? at(1) : at(k - 1)] += 1;
      row[k == m ? at(m) : at(k + 1)] += 1;
    }
    row[m] = 6 * d[k];
  }
  for (int c = 0; c < m; ++c) {
    int pivot = c;
    for (int r = c + 1; r < m; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    std::swap(a[c], a[pivot]);
    for (int r = 0; r < m; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      for (int k = c; k <= m; ++k) a[r][k] -= f * a[c][k];
    }
  }
  std::vector<double> q(n + 1);
  for (int k = 1; k <= m; ++k) q[k] = a[k - 1][m] / a[k - 1][k - 1];
  if (closed) {
    q[n - 1] = q[1];
    q[0] = q[n - 2];
    q[n] = q[2];
  } else {
    q[0] = q[1];
    q[n] = q[n - 1];
  }
  return q;
}

TEST(CubicBSpline, FitAgreesWithADirectSolve) {
  struct Case {
    std::vector<double> d;  // d[0] unused; closed rows repeat d[1] last
    bool closed;
  };
  const Case cases[] = {
      {{0, 0, 1, 2, 3}, false},
      {{0, 5, -2, 7, 1, 0, 3}, false},
      {{0, 0, 10, 10, 0, 0}, true},  // a square's x values, closed
      {{0, 1, 4, -3, 2, 6, 1}, true},
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.d.size());  // values D[1..n-1]
    std::vector<double> d = c.d;
    d.push_back(0);  // D[n] exists but is not read
    std::vector<double> q(n + 1, -99);
    const int sweeps = FitCubicBSplineControlPoints(d.data(), q.data(), n, c.closed);
    EXPECT_LE(sweeps, 20);
    const std::vector<double> direct = DirectSolve(d, n, c.closed);
    for (int k = 0; k <= n; ++k) EXPECT_NEAR(q[k], direct[k], 1e-4) << k;
    // The spline passes through the values at its knots.
    for (int k = 1; k <= n - 1; ++k)
      EXPECT_NEAR((q[k - 1] + 4 * q[k] + q[k + 1]) / 6, d[k], 1e-4) << k;
  }
}

TEST(CubicBSpline, FitStopsAtOnceOnEqualValuesAndAfterTwentySweeps) {
  const double equal[] = {0, 7, 7, 7, 7, 0};
  double q[6];
  EXPECT_EQ(FitCubicBSplineControlPoints(equal, q, 5, false), 1);
  for (double v : q) EXPECT_EQ(v, 7);
  // Values 0, 1, 2, 3: the ends move, so several sweeps run.
  const double ramp[] = {0, 0, 1, 2, 3, 0};
  EXPECT_GT(FitCubicBSplineControlPoints(ramp, q, 5, false), 1);
  // Values that cannot settle to 0.00001 in time end after 20 sweeps.
  std::vector<double> wild(202), control(202);
  for (int k = 1; k <= 200; ++k) wild[k] = (k % 2 ? 1e9 : -1e9) * k;
  EXPECT_EQ(FitCubicBSplineControlPoints(wild.data(), control.data(), 201, false), 20);
}

}  // namespace
}  // namespace geometry
