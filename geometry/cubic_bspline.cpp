/*
 * Evaluates one cubic B-spline segment and solves for control values that interpolate a row. The
 * solver seeds the interior with the values, then corrects it in place, and ApplyEnds refreshes
 * both ends after the seed and after each sweep because the next sweep reads them as neighbours.
 */
#include "geometry/cubic_bspline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace geometry {

void CalcCubicBSplinePoint3D(const double* p, double t, double* x, double* y, double* z) {
  // The weights in this exact order of operations, so that results agree
  // to the last bit wherever the curve is evaluated.
  const double t2 = t * t;
  const double t3 = t2 * t;
  const double w3 = t3 * 0.16666666666666666;
  const double w0 = ((t2 * 0.5 - w3) - t * 0.5) + 0.16666666666666666;
  const double w1 = (t3 * 0.5 - t2) + 0.6666666666666666;
  const double w2 = ((t2 + t) * 0.5 - t3 * 0.5) + 0.16666666666666666;
  *x = ((w0 * p[0] + w1 * p[3]) + w2 * p[6]) + w3 * p[9];
  *y = ((w0 * p[1] + w1 * p[4]) + w2 * p[7]) + w3 * p[10];
  *z = ((w0 * p[2] + w1 * p[5]) + w2 * p[8]) + w3 * p[11];
}

namespace {

void ApplyEnds(double* q, int n, bool closed) {
  // With n = 2 the wrap would copy q[0] and q[2] onto themselves, so that case takes the open
  // ends.
  if (closed && n >= 3) {
    q[0] = q[n - 2];
    q[n] = q[2];
  } else {
    q[0] = q[1];
    q[n] = q[n - 1];
  }
}

}  // namespace

int FitCubicBSplineControlPoints(const double* values, double* control, int n, bool closed) {
  if (n < 2) return 0;
  for (int k = 1; k <= n - 1; ++k) control[k] = values[k];
  ApplyEnds(control, n, closed);
  int sweeps = 0;
  double m = 0;
  do {
    m = std::numeric_limits<double>::lowest();
    for (int k = 1; k <= n - 1; ++k) {
      // Zero once control[k-1] + 4 control[k] + control[k+1] equals 6 values[k]. A value 6 between
      // zeros gives 0 + 3, so the control becomes 9 and 4 * 9 / 6 = 6.
      const double c = (values[k] - control[k]) +
                       (values[k] - (control[k - 1] + control[k + 1]) * 0.5) * 0.5;
      control[k] = control[k] + c;
      m = std::max(m, std::fabs(c));
    }
    ApplyEnds(control, n, closed);
    ++sweeps;
  } while (m >= 0.00001 && sweeps < 20);
  return sweeps;
}

}  // namespace geometry
