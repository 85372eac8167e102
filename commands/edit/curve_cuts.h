// Curve records read into one shape and their intersections with lines
// and with each other, shared by the pair routines of the cut and break
// passes. Angles are record angles: polar for circles and arcs, parametric
// for ellipses and elliptic arcs.
#pragma once

#include "geometry/primitive_record.h"

namespace commands::edit::cuts {

double Dist2(double ax, double ay, double bx, double by);
// A direction with 360 read as 0.
double Direction(double dx, double dy);
// 1 when two directions point more than 90 and less than 270 degrees apart.
bool Opposed(double d, double e);

// Up to four points.
struct Points {
  int n = 0;
  double x[4] = {}, y[4] = {};
};
Points FromPair(int count, double xa, double ya, double xb, double yb);
Points FromFour(int count, const double xs[4], const double ys[4]);

// A circle, arc, ellipse or elliptic arc read from its record, the angles
// of an open one brought into 0..360.
struct Curve {
  bool ellipse = false, open = false;
  double cx = 0, cy = 0, a = 0, b = 0, rotation = 0, start = 0, end = 360, h = 0;
};
bool IsCurveType(int type);
Curve CurveOf(const geometry::PrimitiveRecord* r);
// The point at a record angle.
void PointAt(const Curve& c, double t, double* x, double* y);
// The record angle of a point on the curve.
double AngleOf(const Curve& c, double x, double y);
// Whether a point of the full curve lies on the drawn figure.
bool OnFigure(const Curve& c, double x, double y);
// The curve (its full curve with `full`, else as drawn, or only the record
// angles from..to with `ranged`) against the line p1-p2 (as a segment with
// `segment`); two points come nearer to p1 first.
Points LineCurve(const Curve& c, bool full, bool segment, double x1, double y1, double x2,
                 double y2, bool ranged = false, double from = 0, double to = 0);
// Two curves, each as its full curve or as drawn.
Points CurveCurve(const Curve& t, bool t_full, const Curve& b, bool b_full);
// Whether the value fields of `records` records are all finite.
bool Finite(const geometry::PrimitiveRecord* r, int records);

}  // namespace commands::edit::cuts
