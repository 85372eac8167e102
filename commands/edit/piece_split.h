// The record through which the cut and break commands describe a figure
// split at up to four points into at most five pieces, the routines that
// fill it, and the small angle routines those commands share.
//
// Keep flag 0: the piece stays and is made again with the figure's own
// header; keep flag 1: the piece is the removed part (or an extension),
// made with the document's current attributes only when the command's
// "Attribute" option is on. A piece whose two ends coincide is empty and
// never made.
#pragma once

#include <cstdint>

namespace commands::edit {

struct PieceSplit {
  std::int32_t keep[5] = {1, 1, 1, 1, 1};
  // Curves: piece k runs counter-clockwise from bounds[2k] to bounds[2k+1]
  // (degrees; polar for circles and arcs, parametric for ellipses).
  double bounds[10] = {};
  // Lines: piece i runs from (xs[i], ys[i]) to (xs[i+1], ys[i+1]), i = 0..2.
  double xs[4] = {};
  double ys[4] = {};

  // What a producer starts from: every flag 1, every value 0.
  void Reset() { *this = PieceSplit{}; }
};

PieceSplit& SetPieceFlags(PieceSplit& split, int f0, int f1, int f2, int f3, int f4);
// Six boundaries: piece k runs from bk to bk+1.
PieceSplit& SetPieceBounds(PieceSplit& split, double b0, double b1, double b2, double b3,
                           double b4, double b5);
// The four points of a line split.
PieceSplit& SetPiecePoints(PieceSplit& split, double x0, double y0, double x1, double y1,
                           double x2, double y2, double x3, double y3);

// (x + r cos angle, y + r sin angle), angle in degrees.
void CalcPolarPoint(double x, double y, double r, double angle, double* px, double* py);

// Orders `count` angles along the counter-clockwise arc from start to end:
// when the arc runs through 0 (end below start) every value not above end
// gets 360 added first. The values stay unnormalised (they may exceed 360).
void SortArcAngles(double* values, int count, double start, double end, int ascending);

}  // namespace commands::edit
