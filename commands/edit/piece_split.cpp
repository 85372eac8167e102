/*
 * Fills the split record from loose numbers and puts angles in order along an arc. The setters
 * write their own fields only, check nothing and return the same record, so calls can be chained.
 */
#include "commands/edit/piece_split.h"

#include <utility>

#include "geometry/curve_points.h"

namespace commands::edit {

PieceSplit& SetPieceFlags(PieceSplit& split, int f0, int f1, int f2, int f3, int f4) {
  split.keep[0] = f0;
  split.keep[1] = f1;
  split.keep[2] = f2;
  split.keep[3] = f3;
  split.keep[4] = f4;
  return split;
}

PieceSplit& SetPieceBounds(PieceSplit& split, double b0, double b1, double b2, double b3,
                           double b4, double b5) {
  const double b[6] = {b0, b1, b2, b3, b4, b5};
  // Neighbouring pieces share a boundary: 0, 90, 200 at the front give the pairs (0, 90) and (90,
  // 200), so no gap can arise.
  for (int k = 0; k < 5; ++k) {
    split.bounds[2 * k] = b[k];
    split.bounds[2 * k + 1] = b[k + 1];
  }
  return split;
}

PieceSplit& SetPiecePoints(PieceSplit& split, double x0, double y0, double x1, double y1,
                           double x2, double y2, double x3, double y3) {
  split.xs[0] = x0, split.ys[0] = y0;
  split.xs[1] = x1, split.ys[1] = y1;
  split.xs[2] = x2, split.ys[2] = y2;
  split.xs[3] = x3, split.ys[3] = y3;
  return split;
}

void CalcPolarPoint(double x, double y, double r, double angle, double* px, double* py) {
  geometry::CalcPointOnCircle(x, y, r, angle, px, py);
}

void SortArcAngles(double* values, int count, double start, double end, int ascending) {
  if (!values || count <= 0) return;
  // For an arc from 300 to 60 the values 30 and 350 become 390 and 350, which sort ascending as
  // 350, 390. A value equal to end is moved as well, so it sorts last.
  if (end < start)
    for (int i = 0; i < count; ++i)
      if (values[i] <= end) values[i] += 360.0;
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (ascending ? values[i] > values[j] : values[i] < values[j])
        std::swap(values[i], values[j]);
}

}  // namespace commands::edit
