/*
 * Computes axis-aligned boxes for drawing primitives, in two layers. The record functions pull
 * fields out of a PrimitiveRecord, check how much of it can be read where several records are
 * needed, and mostly pass plain numbers to the shape functions. Those overwrite all six outputs
 * rather than widening a box the caller already holds. A record function that rejects its input
 * returns without touching the outputs, so the caller must set them beforehand.
 */
#include "geometry/bounds.h"

#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "geometry/angles.h"
#include "geometry/primitive_record.h"
#include "geometry/text_frame.h"

namespace geometry {
namespace {

// Widens the z range to cover h to h + t, whichever is lower: h = 3 with t = -5 covers -2 to 3. It
// never narrows, so callers must start from the empty box of InitBounds.
void AddZRange(double h, double t, double& zmin, double& zmax) {
  const double top = h + t;
  const double lo = h < top ? h : top;
  const double hi = h < top ? top : h;
  if (lo < zmin) zmin = lo;
  if (hi > zmax) zmax = hi;
}

}  // namespace

// One inverted axis is enough to make a box empty. The comparisons are strict, so a single point
// or a flat box, with min equal to max, is not empty.
bool IsBoundsEmpty(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax) {
  return xmin > xmax || ymin > ymax || zmin > zmax;
}

void CalcSegmentBounds(double x1, double y1, double x2, double y2, double h, double t,
                       double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                       double& zmax) {
  // x and y are assigned outright below, but z is only widened, so without this reset the old z
  // range would leak into the result.
  InitBounds(xmin, ymin, zmin, xmax, ymax, zmax);
  xmin = x1 < x2 ? x1 : x2;
  xmax = x1 < x2 ? x2 : x1;
  ymin = y1 < y2 ? y1 : y2;
  ymax = y1 < y2 ? y2 : y1;
  AddZRange(h, t, zmin, zmax);
}

void CalcCircleBounds(double cx, double cy, double r, double h, double t, double& xmin,
                      double& ymin, double& zmin, double& xmax, double& ymax, double& zmax) {
  InitBounds(xmin, ymin, zmin, xmax, ymax, zmax);
  xmin = cx - r;
  xmax = cx + r;
  ymin = cy - r;
  ymax = cy + r;
  AddZRange(h, t, zmin, zmax);
}

void CalcArcBounds(double cx, double cy, double r, double sdeg, double edeg, double h, double t,
                   double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                   double& zmax) {
  InitBounds(xmin, ymin, zmin, xmax, ymax, zmax);
  // The extremes are found by comparing the angles with 90, 180 and 270,
  // which holds within one turn only; a record may carry -60 for 300.
  NormalizeAngleDeg(&sdeg);
  NormalizeAngleDeg(&edeg);
  const double sx = cx + r * std::cos(sdeg * kDegToRad);
  const double sy = cy + r * std::sin(sdeg * kDegToRad);
  const double ex = cx + r * std::cos(edeg * kDegToRad);
  const double ey = cy + r * std::sin(edeg * kDegToRad);
  // Begin with the box of the two end points; the tests below push a side out to the full radius
  // only where the arc crosses that axis direction.
  xmin = sx < ex ? sx : ex;
  xmax = sx < ex ? ex : sx;
  ymin = sy < ey ? sy : ey;
  ymax = sy < ey ? ey : sy;
  // No wrap: 45 to 135 contains 90 only, so ymax becomes cy + r. Direction 0 needs no test, since
  // such an arc can meet it only at an end point, already in the box.
  if (sdeg < edeg) {
    if (sdeg <= 90 && 90 <= edeg) ymax = cy + r;
    if (sdeg <= 180 && 180 <= edeg) xmin = cx - r;
    if (sdeg <= 270 && 270 <= edeg) ymin = cy - r;
  } else if (sdeg > edeg) {
    // The arc passes 0 degrees; an extreme whose angle lies in the closed gap
    // from the end back to the start is not on the arc.
    xmax = cx + r;
    // For 300 to 60 the gap 60 to 300 holds 90, 180 and 270, so only xmax reaches the radius. An
    // extreme exactly at the edge of the gap is an end point and so already counted.
    if (!(edeg <= 90 && 90 <= sdeg)) ymax = cy + r;
    if (!(edeg <= 180 && 180 <= sdeg)) xmin = cx - r;
    if (!(edeg <= 270 && 270 <= sdeg)) ymin = cy - r;
  }
  AddZRange(h, t, zmin, zmax);
}

void CalcEllipseBounds(double cx, double cy, double xr, double yr, double rotate, double h,
                       double t, double& xmin, double& ymin, double& zmin, double& xmax,
                       double& ymax, double& zmax) {
  InitBounds(xmin, ymin, zmin, xmax, ymax, zmax);
  if (rotate != 0) {
    const double c = std::cos(rotate * kDegToRad);
    const double s = std::sin(rotate * kDegToRad);
    // Boxes the turned rectangle around the ellipse, not the curve itself, so the result can be
    // larger than needed: radii of 1 turned by 45 degrees give about 1.414 each way.
    const double corners[4][2] = {{-xr, -yr}, {xr, -yr}, {xr, yr}, {-xr, yr}};
    for (const auto& p : corners) {
      AddPointToBounds(cx + p[0] * c - p[1] * s, cy + p[0] * s + p[1] * c, h, xmin, ymin, zmin,
                       xmax, ymax, zmax);
    }
  } else {
    // Unturned, two opposite corners settle the box.
    AddPointToBounds(cx - xr, cy - yr, h, xmin, ymin, zmin, xmax, ymax, zmax);
    AddPointToBounds(cx + xr, cy + yr, h, xmin, ymin, zmin, xmax, ymax, zmax);
  }
  AddZRange(h, t, zmin, zmax);
}

void CalcTextBounds(std::string_view text, double x, double y, double z, double height,
                    double width, double spacing, double pitch, double angle, int code,
                    double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                    double& zmax) {
  double xs[5], ys[5];
  CalcTextFrameCorners(text, x, y, z, height, width, spacing, pitch, angle, code, xs, ys);
  InitBounds(xmin, ymin, zmin, xmax, ymax, zmax);
  // Text has no thickness: every corner gets the same z, so zmin equals zmax.
  for (int i = 0; i < 5; ++i) AddPointToBounds(xs[i], ys[i], z, xmin, ymin, zmin, xmax, ymax, zmax);
}

void CalcRectBounds(double x1, double y1, double x2, double y2, double& xmin, double& ymin,
                    double& zmin, double& xmax, double& ymax, double& zmax) {
  xmin = x1 < x2 ? x1 : x2;
  xmax = x1 < x2 ? x2 : x1;
  ymin = y1 < y2 ? y1 : y2;
  ymax = y1 < y2 ? y2 : y1;
  // A rectangle lies flat at z 0. All six outputs are assigned here, so no InitBounds is needed.
  zmin = zmax = 0;
}

}  // namespace geometry

namespace geometry {
namespace {

// How many records may be read from rec: its own count, with 0 taken as 1, capped by what the
// caller holds. A count of 5 with 3 available gives 3; null or nothing available gives 0.
int Readable(const PrimitiveRecord* rec, int available) {
  if (rec == nullptr || available <= 0) return 0;
  const int own = rec->nrec() == 0 ? 1 : rec->nrec();
  return own < available ? own : available;
}

}  // namespace

void CalcPointRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin, double& zmin,
                           double& xmax, double& ymax, double& zmax) {
  if (rec == nullptr) return;
  namespace f = fields::point;
  SetBoundsToPoint(Get(rec, f::x), Get(rec, f::y), Get(rec, f::h), xmin, ymin, zmin, xmax, ymax,
                   zmax);
}

void CalcLineRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin, double& zmin,
                          double& xmax, double& ymax, double& zmax) {
  if (rec == nullptr) return;
  namespace f = fields::line;
  CalcSegmentBounds(Get(rec, f::x1), Get(rec, f::y1), Get(rec, f::x2), Get(rec, f::y2),
                    Get(rec, f::h), Get(rec, f::t), xmin, ymin, zmin, xmax, ymax, zmax);
}

void CalcCircleRecordBounds(const PrimitiveRecord* rec, int available, double& xmin,
                            double& ymin, double& zmin, double& xmax, double& ymax,
                            double& zmax) {
  // Both the record's own count and the caller's must reach 2, or the outputs stay as they were.
  if (Readable(rec, available) < 2) return;
  namespace f = fields::circle;
  CalcCircleBounds(Get(rec, f::x), Get(rec, f::y), Get(rec, f::r), Get(rec, f::h),
                   Get(rec, f::t), xmin, ymin, zmin, xmax, ymax, zmax);
}

// Arcs share the circle's field layout and add the two angles.
void CalcArcRecordBounds(const PrimitiveRecord* rec, int available, double& xmin, double& ymin,
                         double& zmin, double& xmax, double& ymax, double& zmax) {
  if (Readable(rec, available) < 2) return;
  namespace f = fields::circle;
  CalcArcBounds(Get(rec, f::x), Get(rec, f::y), Get(rec, f::r), Get(rec, f::sdeg),
                Get(rec, f::edeg), Get(rec, f::h), Get(rec, f::t), xmin, ymin, zmin, xmax, ymax,
                zmax);
}

void CalcTextRecordBounds(const PrimitiveRecord* rec, int available, double drawing_scale,
                          double& xmin, double& ymin, double& zmin, double& xmax, double& ymax,
                          double& zmax) {
  namespace f = fields::text;
  const int readable = Readable(rec, available);
  if (readable < 3) return;
  const double z = Get(rec, f::h);
  // Boxed and fixed-width text get their corners from the record itself; the boxed form wins when
  // both flags are set.
  if (Get(rec, f::rectflag) != 0 || Get(rec, f::fitflag) != 0) {
    double xs[5], ys[5];
    if (Get(rec, f::rectflag) != 0)
      CalcBoxedTextCorners(rec, readable, xs, ys);
    else
      CalcFixedWidthTextCorners(rec, readable, drawing_scale, xs, ys);
    InitBounds(xmin, ymin, zmin, xmax, ymax, zmax);
    for (int i = 0; i < 5; ++i)
      AddPointToBounds(xs[i], ys[i], z, xmin, ymin, zmin, xmax, ymax, zmax);
    return;
  }
  // The raw string: 48 bytes of each string record, each cut at its first
  // zero byte; nmoji is not consulted.
  std::string raw;
  // A zero byte ends only its own record's part: records holding "AB" and "CD" give "ABCD". The
  // limit is readable, so a count larger than the data is never followed.
  for (int r = f::kFirstStringRecord; r < readable; ++r) {
    const std::uint8_t* bytes = rec[r].bytes + f::kStringOffset;
    int n = 0;
    while (n < f::kBytesPerRecord && bytes[n] != 0) ++n;
    raw.append(reinterpret_cast<const char*>(bytes), n);
  }
  double height = Get(rec, f::takasa);
  double width = Get(rec, f::haba);
  // Must come before the swap below, which would otherwise hand the zero width to height.
  if (width == 0) width = height;
  double spacing = Get(rec, f::kankaku);
  double pitch = Get(rec, f::pitch);
  // Sizes are divided but the position is not: height 5 at scale 0.01 becomes 500. A zero scale
  // leaves them as stored.
  if (Get(rec, f::scaleflag) != 0 && drawing_scale != 0) {
    height /= drawing_scale;
    width /= drawing_scale;
    spacing /= drawing_scale;
    pitch /= drawing_scale;
  }
  if (Get(rec, f::tateflag) != 0) std::swap(height, width);
  CalcTextBounds(raw, Get(rec, f::x), Get(rec, f::y), z, height, width, spacing, pitch,
                 Get(rec, f::kaiten), Get(rec, f::genten), xmin, ymin, zmin, xmax, ymax, zmax);
}

void CalcRectRecordBounds(const PrimitiveRecord* rec, double& xmin, double& ymin, double& zmin,
                          double& xmax, double& ymax, double& zmax) {
  if (rec == nullptr) return;
  namespace f = fields::rectitem;
  const double x1 = Get(rec, f::x1);
  const double y1 = Get(rec, f::y1);
  // x2 and y2 are used as extents, not as a corner: x1 = 10, y1 = 20, x2 = 5, y2 = 8 gives x 10 to
  // 15 and y 12 to 20. Negative extents are sorted out by CalcRectBounds.
  CalcRectBounds(x1, y1 - Get(rec, f::y2), x1 + Get(rec, f::x2), y1, xmin, ymin, zmin, xmax,
                 ymax, zmax);
}

}  // namespace geometry
