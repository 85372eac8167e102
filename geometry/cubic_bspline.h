// The uniform cubic B-spline that interpolates a row of values: the
// control values whose spline passes through the values at its knots, and
// the points of one segment. The skin command resamples sections along it
// and the walk-through animation moves the camera along it.
#pragma once

namespace geometry {

// The point at parameter t of the segment with control points P0..P3,
// given as twelve doubles (x, y, z of each point in turn). The segment
// runs from (P0 + 4 P1 + P2) / 6 at t = 0 to (P1 + 4 P2 + P3) / 6 at
// t = 1; t outside 0..1 extrapolates the same cubic. No state, no checks.
void CalcCubicBSplinePoint3D(const double* p, double t, double* x, double* y, double* z);

// Fills control[0..n] so that (control[k-1] + 4 control[k] + control[k+1])
// / 6 = values[k] for k = 1..n-1 (values[0] and values[n] are not read).
// The ends repeat the end values (open: control[0] = control[1],
// control[n] = control[n-1]) or wrap (closed: control[0] = control[n-2],
// control[n] = control[2]). The solution is approached sweep by sweep
// while a sweep still changes a value by 0.00001 or more, at most 20
// sweeps in all. Returns the sweeps made (0 when n < 2).
int FitCubicBSplineControlPoints(const double* values, double* control, int n, bool closed);

}  // namespace geometry
