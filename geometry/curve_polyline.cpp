/*
 * Turns a curve's control polyline into short line records. CollectSpans reads the head and its
 * segments and lists the control points span by span, adding mirrored or wrapped points at the
 * ends, so that the code after it need not know about open and closed curves. MakeCurveRecords
 * then evaluates the spans in order and chains the points into lines behind a copied head.
 */
#include "geometry/curve_polyline.h"

#include <algorithm>
#include <vector>

#include "geometry/curve_points.h"

namespace geometry {

namespace pf = fields::polyline;
namespace lf = fields::line;

namespace {

struct Point {
  double x, y;
};

// Valid for segment records only: in a head, bytes 16, 17 and 19 hold the kind, the flags and the
// division count.
Point Start(const PrimitiveRecord& segment) {
  return {segment.Get<double>(16), segment.Get<double>(24)};
}
Point End(const PrimitiveRecord& segment) {
  return {segment.Get<double>(32), segment.Get<double>(40)};
}
Point Reflect(Point about, Point p) { return {2 * about.x - p.x, 2 * about.y - p.y}; }

// The spans of a curve as lists of 3 (quadratic) or 4 control points.
struct Spans {
  int order = 0;  // control points per span
  std::vector<Point> points;  // order points per span
  // The order stays 0 until CollectSpans recognises the kind, and the test avoids dividing by it.
  int count() const { return order == 0 ? 0 : static_cast<int>(points.size()) / order; }
};

bool CollectSpans(const PrimitiveRecord* curve, int available, Spans* spans) {
  if (curve == nullptr || available < 1 || !IsCurvePolyline(*curve)) return false;
  // nrec counts the head as well, hence one segment fewer than records; the smaller number keeps
  // the reads within what the caller has.
  const int records = std::min<int>(curve->nrec(), available);
  const int n = records - 1;  // segments
  if (n < 2) return false;
  const PrimitiveRecord* seg = curve + 1;  // seg[k - 1] is segment k
  auto S = [&](int k) { return Start(seg[k - 1]); };
  auto E = [&](int k) { return End(seg[k - 1]); };
  // Control points P(0) = S(1), P(1) = S(2), P(k) = E(k) for k >= 2.
  auto P = [&](int k) { return k == 0 ? S(1) : k == 1 ? S(2) : E(k); };
  const bool closed = (curve->bytes[17] & pf::kClosed) != 0;
  auto add = [&](std::initializer_list<Point> span) {
    spans->points.insert(spans->points.end(), span);
  };
  switch (curve->bytes[16]) {
    case kPolyQuadBSpline:
      spans->order = 3;
      if (!closed) {
        if (n == 2) {
          // Quadratic spans begin and end midway between control points, so mirroring the
          // neighbour about an end point makes the curve start at P(0) and stop at P(2).
          add({Reflect(P(0), P(1)), P(1), Reflect(P(2), P(1))});
        } else {
          add({Reflect(P(0), P(1)), P(1), P(2)});
          for (int k = 2; k <= n - 2; ++k) add({P(k - 1), P(k), P(k + 1)});
          add({P(n - 2), P(n - 1), Reflect(P(n), P(n - 1))});
        }
      } else if (n == 2) {
        add({P(0), P(1), P(2)});
        add({P(1), P(2), E(1)});
      } else {
        // A closed curve gets one span per segment: 1 + (n - 3) + 2 = n. The last two wrap round
        // to the first segment's points.
        add({P(0), P(1), P(2)});
        for (int k = 2; k <= n - 2; ++k) add({P(k - 1), P(k), P(k + 1)});
        add({P(n - 2), P(n - 1), S(1)});
        add({P(n - 1), S(1), E(1)});
      }
      return true;
    case kPolyCubicBSpline:
      spans->order = 4;
      // Open, the mirrored point makes the curve start at P(0); closed, the start of the last
      // segment serves as the point before it. Either way there are n spans.
      add({closed ? S(n) : Reflect(P(0), P(1)), P(0), P(1), P(2)});
      for (int k = 2; k <= n - 1; ++k) add({P(k - 2), P(k - 1), P(k), P(k + 1)});
      add({P(n - 2), P(n - 1), P(n), closed ? E(1) : Reflect(P(n), P(n - 1))});
      return true;
    case kPolyBezier:
      spans->order = 4;
      // Segments come in pairs; an odd last segment belongs to no span.
      for (int j = 0; j < n / 2; ++j) add({S(2 * j + 1), E(2 * j + 1), S(2 * j + 2), E(2 * j + 2)});
      return true;
    default:
      return false;
  }
}

}  // namespace

int CurveSpanCount(const PrimitiveRecord* curve, int available) {
  Spans spans;
  if (!CollectSpans(curve, available, &spans)) return -1;
  return spans.count();
}

int MakeCurveRecords(const PrimitiveRecord* curve, int available, RecordBuffer* output,
                     bool require_divisions) {
  // Emptied before anything can fail, so a failed call leaves no old records. The curve must
  // therefore not lie in this buffer.
  output->Release();
  Spans spans;
  if (!CollectSpans(curve, available, &spans)) return -1;
  const int ndivide = curve->bytes[19];
  if (ndivide == 0 && require_divisions) return -1;
  const long long total = 1 + static_cast<long long>(ndivide) * spans.count();
  // The head stores the count in 16 bits. 200 divisions of 400 spans would make 80001 records and
  // are refused.
  if (total > 0xFFFF) return -1;
  if (!output->Reallocate(static_cast<int>(total) + 1)) return -1;
  PrimitiveRecord* out = output->data();
  out[0] = *curve;
  // With this kind IsCurvePolyline no longer accepts the head, so the result is not expanded again
  // as a curve.
  out[0].bytes[16] = kPolyGenerated;
  out[0].bytes[19] = 0;
  out[0].set_nrec(static_cast<std::uint16_t>(total));
  // Starting from the head gives the lines its common header fields; type, count and member flag
  // are then made those of a single line.
  PrimitiveRecord segment = *curve;
  segment.set_type(OBJ_LINE);
  segment.set_nrec(1);
  segment.set_flag(kFlagMember);
  // The bytes between the header and the points hold the curve's own
  // fields; a line has its points there.
  const bool bezier = curve->bytes[16] == kPolyBezier;
  int written = 1;
  const double step = ndivide > 0 ? 1.0 / ndivide : 0;
  for (int s = 0; s < spans.count(); ++s) {
    const Point* c = spans.points.data() + s * spans.order;
    auto at = [&](double t) {
      Point p{};
      if (spans.order == 3)
        CalcQuadBSplinePoint(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, t, &p.x, &p.y);
      else if (bezier)
        CalcBezierPoint(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, t, &p.x,
                        &p.y);
      else
        CalcCubicBSplinePoint(c[0].x, c[0].y, c[1].x, c[1].y, c[2].x, c[2].y, c[3].x, c[3].y, t,
                              &p.x, &p.y);
      return p;
    };
    double t = 0;
    Point previous = at(t);
    for (int i = 0; i < ndivide; ++i) {
      // The parameter is summed, so it can end a rounding error away from 1. Within a span the
      // lines share their end points exactly; across spans the joint is evaluated anew.
      t += step;
      const Point next = at(t);
      PrimitiveRecord& r = out[written++];
      r = segment;
      Set(&r, lf::x1, previous.x);
      Set(&r, lf::y1, previous.y);
      Set(&r, lf::x2, next.x);
      Set(&r, lf::y2, next.y);
      previous = next;
    }
  }
  output->set_count(written);
  return written;
}

}  // namespace geometry
