// Ellipses and splines of the file. A spline becomes a curve polyline whose
// segments are the control polygon of a uniform cubic B-spline; its own
// degree, knots and weights are not carried over.
#include <cmath>
#include <new>
#include <vector>

#include "document/orvane_doc.h"
#include "exchange/dwg/reader/dwg_reader.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"

namespace exchange::dwg {
namespace {

using geometry::PrimitiveRecord;
using geometry::RecordBuffer;
namespace poly = geometry::fields::polyline;


int CountGroups(const toolkit::EntityData& d, int code) {
  int n = 0;
  for (int i = 0; i < d.size(); ++i) n += d.at(i).code == code;
  return n;
}

}  // namespace

int CDwgReader::ReadEllipse(const toolkit::EntityRecord& entity, double bx, double by, double bz,
                            RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  double cx = d.Real(10) - bx, cy = d.Real(20) - by, cz = d.Real(30) - bz;
  double ax = d.Real(11), ay = d.Real(21), az = d.Real(31);
  if (coordinate_mode_ == kOcsArbitrary) {
    // Unlike a circle's, an ellipse's centre and axis are world coordinates:
    // it is made in its own plane, and the dispatcher's conversion of that
    // plane into the world then puts it back where the file has it.
    ToObjectPoint(cx, cy, cz, &cx, &cy, &cz);
    ToObjectPoint(ax, ay, az, &ax, &ay, &az);
  }
  const double ratio = d.Real(40, 1);
  double sp = d.Real(41, 0), ep = d.Real(42, 2 * M_PI);
  const double a = std::sqrt(ax * ax + ay * ay + az * az);
  const double b = a * ratio;
  if (!std::isfinite(cx + cy + cz + a + b + sp + ep) || !(a > 0) || !(b > 0)) return 0;
  const double rotation = geometry::CalcAngleDeg(ax, ay);
  if (coordinate_mode_ == kOcsMirrored) {
    const double s = sp;
    sp = -ep;
    ep = -s;
  }
  double sdeg = sp * geometry::kRadToDeg, edeg = ep * geometry::kRadToDeg;
  geometry::NormalizeAngleDeg(&sdeg);
  geometry::NormalizeAngleDeg(&edeg);
  if (edeg == 0) edeg = 360;
  if (std::fabs(sdeg) <= 1e-10 || std::fabs(sdeg - 360) <= 1e-10) sdeg = 0;
  if (std::fabs(edeg) <= 1e-10 || std::fabs(edeg - 360) <= 1e-10) edeg = 360;
  double t = entity.header.thickness;
  // Seen from below the centre and axis are already where the file puts
  // them; only the height turns round.
  if (coordinate_mode_ == kOcsMirrored && t != 0) t = -t;
  if (!out->Reserve(4)) return -1;
  const int start = out->count();
  PrimitiveRecord* at = out->data() + start;
  const int n = sdeg != 0 || edeg != 360
                    ? doc_->MakeEllipticArc(at, cx, cy, a, b, rotation, sdeg, edeg, cz, t)
                    : doc_->MakeEllipse(at, cx, cy, a, b, rotation, cz, t);
  out->set_count(start + n);
  return n;
}

int CDwgReader::ReadSpline(const toolkit::EntityRecord& entity, double bx, double by,
                           RecordBuffer* out) {
  const toolkit::EntityData d = entity.data();
  const bool closed = (d.Integer(70) & 1) != 0;
  const int controls = CountGroups(d, 10), fits = CountGroups(d, 11);
  // Counts that do not match the data name no spline.
  if ((d.Find(73) && d.Integer(73) != controls) || (d.Find(74) && d.Integer(74) != fits) ||
      (d.Find(72) && d.Integer(72) != CountGroups(d, 40)))
    return 0;
  std::vector<double> xs, ys;
  try {
    const int code = controls > 0 ? 10 : 11;
    for (int i = 0; i < d.size(); ++i) {
      const toolkit::Group& g = d.at(i);
      if (g.code == code) xs.push_back(g.real - bx), ys.push_back(0);
      else if (g.code == code + 10 && !ys.empty()) ys.back() = g.real - by;
    }
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (std::size_t i = 0; i < xs.size(); ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return 0;
  bool closing_line = false;
  if (controls == 0) {
    // Fit points only: the control points of the uniform cubic B-spline
    // through them (a closed spline's last fit point repeats the first).
    int n = static_cast<int>(xs.size());
    if (closed && n > 1 && xs[n - 1] == xs[0] && ys[n - 1] == ys[0]) --n;
    if (n < 2) return 0;
    std::vector<double> cx, cy;
    int count = 0;
    try {
      cx.resize(n);
      cy.resize(n);
    } catch (const std::bad_alloc&) {
      return -1;
    }
    if (geometry::CalcInterpolatingBSplineControlPoints(n, xs.data(), ys.data(), closed ? 1 : 0,
                                                        &count, cx.data(), cy.data(), 0.001) != 0)
      return 0;
    cx.resize(count);
    cy.resize(count);
    xs.swap(cx);
    ys.swap(cy);
    closing_line = closed;
  }
  if (closing_line) {
    try {
      xs.push_back(xs[0]);
      ys.push_back(ys[0]);
    } catch (const std::bad_alloc&) {
      return -1;
    }
  }
  const int n = static_cast<int>(xs.size());
  if (n < 2 || n > 0xFFFF) return 0;
  if (!out->Reserve(n + 4)) return -1;
  const int start = out->count();
  PrimitiveRecord* at = out->data() + start;
  const int k = doc_->MakePolyline(at, n, xs.data(), ys.data(), 3, closed ? poly::kClosed : 0, 0,
                                   0, entity.header.thickness);
  geometry::Set(at, poly::ndivide, static_cast<std::uint8_t>(spline_division_));
  out->set_count(start + k);
  return k;
}

}  // namespace exchange::dwg
