// Axis-aligned 3D boxes of primitives.
//
// A box is six doubles passed as six references, always minimum x, y, z then
// maximum x, y, z. The empty box (InitBounds) has every minimum at the largest
// finite double and every maximum at its negative, so a box that stayed empty
// has minimum > maximum; callers test for that. The z range of a planar
// primitive runs from the smaller to the larger of its elevation h and h + t.
// Angles are degrees, counter-clockwise from +x.
#pragma once

#include <limits>
#include <string_view>

#include "geometry/primitive_record.h"

namespace geometry {

// The point helpers are inline: walks over whole drawings call them for
// every record.
inline void InitBounds(double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                       double& zmax) {
  constexpr double big = std::numeric_limits<double>::max();
  xmin = ymin = zmin = big;
  xmax = ymax = zmax = -big;
}
// A coordinate that is no number leaves the box as it was. Written as
// selections, not branches: the compiler makes them minimum and maximum
// instructions of the same meaning, and boxes grown point by point in no
// order would have every branch guessed wrong half the time.
inline void AddPointToBounds(double x, double y, double z, double& xmin, double& ymin,
                             double& zmin, double& xmax, double& ymax, double& zmax) {
  xmin = x < xmin ? x : xmin;
  ymin = y < ymin ? y : ymin;
  zmin = z < zmin ? z : zmin;
  xmax = x > xmax ? x : xmax;
  ymax = y > ymax ? y : ymax;
  zmax = z > zmax ? z : zmax;
}
inline void SetBoundsToPoint(double x, double y, double z, double& xmin, double& ymin,
                             double& zmin, double& xmax, double& ymax, double& zmax) {
  xmin = xmax = x;
  ymin = ymax = y;
  zmin = zmax = z;
}
// True when the box stayed empty on at least one axis.
bool IsBoundsEmpty(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax);

// Value forms.
void CalcSegmentBounds(double x1, double y1, double x2, double y2, double h, double t,
                       double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                       double& zmax);
void CalcCircleBounds(double cx, double cy, double r, double h, double t, double& xmin,
                      double& ymin, double& zmin, double& xmax, double& ymax, double& zmax);
// The box of the two end points plus the extremes at 90, 180 and 270 degrees
// that the arc passes; an arc through 0 degrees (start > end) always reaches
// cx + r. A start equal to the end gives the single end point.
void CalcArcBounds(double cx, double cy, double r, double sdeg, double edeg, double h, double t,
                   double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                   double& zmax);
// A rotated ellipse gets the box of its own axis box turned about the centre,
// larger than its tight box; the intersection code relies on exactly this.
void CalcEllipseBounds(double cx, double cy, double xr, double yr, double rotate, double h,
                       double t, double& xmin, double& ymin, double& zmin, double& xmax,
                       double& ymax, double& zmax);
// The five frame corners of the text (CalcTextFrameCorners), all at z.
void CalcTextBounds(std::string_view text, double x, double y, double z, double height,
                    double width, double spacing, double pitch, double angle, int code,
                    double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                    double& zmax);
// Both z values are 0.
void CalcRectBounds(double x1, double y1, double x2, double y2, double& xmin, double& ymin,
                    double& zmin, double& xmax, double& ymax, double& zmax);
// The start point's box grown by the end point: a start coordinate that is
// no number leaves that axis no number.
inline void CalcLine3DBounds(double x1, double y1, double z1, double x2, double y2, double z2,
                             double& xmin, double& ymin, double& zmin, double& xmax,
                             double& ymax, double& zmax) {
  SetBoundsToPoint(x1, y1, z1, xmin, ymin, zmin, xmax, ymax, zmax);
  AddPointToBounds(x2, y2, z2, xmin, ymin, zmin, xmax, ymax, zmax);
}

// Record forms: the fields of the primitive whose head is `rec`; `available`
// is the number of records readable from the head on (the forms read no
// record beyond it nor beyond the primitive's own count). A primitive too
// short for its fields leaves the box as it was passed.
void CalcPointRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin, double& zmin,
                           double& xmax, double& ymax, double& zmax);
void CalcLineRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin, double& zmin,
                          double& xmax, double& ymax, double& zmax);
void CalcCircleRecordBounds(const PrimitiveRecord* rec, int available, double& xmin,
                            double& ymin, double& zmin, double& xmax, double& ymax,
                            double& zmax);
void CalcArcRecordBounds(const PrimitiveRecord* rec, int available, double& xmin, double& ymin,
                         double& zmin, double& xmax, double& ymax, double& zmax);
// Boxed and fitted texts take their special frames; other texts the frame of
// their raw stored string. Sizes in paper units are divided by the scale.
void CalcTextRecordBounds(const PrimitiveRecord* rec, int available, double drawing_scale,
                          double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                          double& zmax);
// An OLE item rectangle: corner x1, y1 is the upper left one, x2 and y2 hold
// the width and the height.
void CalcRectRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin, double& zmin,
                          double& xmax, double& ymax, double& zmax);
// Inline: the edges of faces are the most numerous records of 3D drawings.
inline void CalcLine3DRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin,
                                   double& zmin, double& xmax, double& ymax, double& zmax) {
  if (rec == nullptr) return;
  namespace f = fields::line3d;
  CalcLine3DBounds(Get(rec, f::x1), Get(rec, f::y1), Get(rec, f::z1), Get(rec, f::x2),
                   Get(rec, f::y2), Get(rec, f::z2), xmin, ymin, zmin, xmax, ymax, zmax);
}

}  // namespace geometry
