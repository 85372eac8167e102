// Polylines of straight segments in place of circles, arcs and ellipses.
#include "document/curve_approximation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/ellipse_points.h"
#include "platform/settings_store.h"

namespace document {
namespace {

using namespace geometry;
namespace fc = fields::circle;
namespace fe = fields::ellipse;
namespace fp = fields::polyline;
namespace fl = fields::line;

constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x, y;
};

// Zero or a negative count falls back to the setting, which is at least 1, so MakeArcPolyline
// never gets a divisor below 1 from here.
int DivisionsOr(int divisions) { return divisions > 0 ? divisions : CircleDivisionsSetting(); }

// The head of a polyline that takes the source's attributes, with the
// fields every source kind stores alike: fill at 48, 50, 52 of the second
// record, h and t at 48 and 56 of the first.
PrimitiveRecord PolylineHead(const PrimitiveRecord* source, bool closed, bool keep_header) {
  PrimitiveRecord head{};
  if (keep_header) {
    // Byte 0 is left out of the copy. The type and polyline fields are written after both
    // branches, so the source's own values for them do not survive; Build fills in the record
    // count last.
    std::copy(source->bytes + 1, source->bytes + 16, head.bytes + 1);
  } else {
    head.set_attr(source->attr());
    head.set_color(source->color());
    head.set_ltype(source->ltype());
    head.set_width(source->width());
    head.set_material(source->material());
    head.set_group(source->group());
  }
  head.set_type(OBJ_POLYLINE);
  Set(&head, fp::polyid, 0);
  Set(&head, fp::polyflag, closed ? fp::kClosed : 0);
  Set(&head, fp::h, Get(source, fc::h));
  Set(&head, fp::t, Get(source, fc::t));
  return head;
}

void SetFill(PrimitiveRecord* head, const PrimitiveRecord* source) {
  Set(head, fp::fillcolor, Get(source, fc::fillcolor));
  Set(head, fp::tp, Get(source, fc::tp));
  Set(head, fp::fillrgb, Get(source, fc::fillrgb));
}

// A line member from a copy of the source's first record.
PrimitiveRecord Segment(const PrimitiveRecord& source, Point a, Point b) {
  // Starting from a whole copy carries the source's attributes into each segment. Everything that
  // describes the source as a primitive of its own is then overwritten: type, record count, undo
  // levels and link number.
  PrimitiveRecord r = source;
  r.set_type(OBJ_LINE);
  r.set_flag(kFlagMember);
  r.set_nrec(1);
  r.set_delundo(0);
  r.set_creundo(0);
  r.set_linkno(0);
  Set(&r, fl::x1, a.x);
  Set(&r, fl::y1, a.y);
  Set(&r, fl::x2, b.x);
  Set(&r, fl::y2, b.y);
  // Read from the source, not from r, because the coordinate writes above may already have covered
  // the place where the source kind keeps these values.
  Set(&r, fl::h, Get(&source, fc::h));
  Set(&r, fl::t, Get(&source, fc::t));
  return r;
}

// The head and the segments through the points, or empty.
RecordBuffer Build(PrimitiveRecord head, const PrimitiveRecord& source,
                   const std::vector<Point>& points) {
  RecordBuffer out;
  const int n = static_cast<int>(points.size());
  // Fewer than two points give no segment, and the head's record count has 16 bits, so more than
  // 0xFFFF records could not be counted.
  if (n < 2 || n > 0xFFFF || !out.Reallocate(n + 1)) return RecordBuffer();
  // n points make n - 1 segments, and the head brings the total back to n records: a circle in 36
  // divisions has 37 points, 36 lines and a count of 37.
  head.set_nrec(static_cast<std::uint16_t>(n));
  out[0] = head;
  for (int i = 1; i < n; ++i) out[i] = Segment(source, points[i - 1], points[i]);
  out.set_count(n);
  return out;
}

// Room for the points of an elliptic arc: its sweep in steps and both ends;
// odd angles that make the loops run longer only grow the vector.
int EllipticArcPointsToReserve(const PrimitiveRecord* arc, int n) {
  const double s = Get(arc, fe::sdeg), e = Get(arc, fe::edeg);
  const double sweep = e > s ? e - s : e - s + 360;
  const double steps = sweep * n / 360;
  // With n = 36, an arc from 350 to 10 sweeps 20 degrees, which is 2 steps and room for 5 points.
  // A NaN angle fails the comparison and takes the full-circle size, so it is never cast to int.
  return steps >= 0 && steps < n ? static_cast<int>(steps) + 3 : n + 3;
}

}  // namespace

namespace ellipse_points_detail {

// The table is kept per thread and rebuilt only when n changes. The returned pointer therefore
// holds good only until the same thread asks for a different n.
const CosSin* DivisionCosSines(int n) {
  thread_local std::vector<CosSin> kept;
  thread_local int kept_n = 0;
  if (kept_n != n) {
    kept.resize(n);
    for (int i = 0; i < n; ++i) {
      const double a = 2 * kPi * i / n;
      kept[i] = {std::cos(a), std::sin(a)};
    }
    // Set only after the table is filled, so an allocation that throws in resize does not leave
    // the new n marked as ready.
    kept_n = n;
  }
  return kept.data();
}

}  // namespace ellipse_points_detail

int CircleDivisionsSetting() {
  const int n = platform::AppProfile().GetInt("General", "nDiv3DCircle", 36);
  return n >= 1 ? n : 36;
}

RecordBuffer MakeCirclePolyline(const PrimitiveRecord* circle, int n) {
  if (circle == nullptr || n < 1) return RecordBuffer();
  const double x = Get(circle, fc::x), y = Get(circle, fc::y), r = Get(circle, fc::r);
  // The first and last points are written as x + r directly rather than through cos and sin, whose
  // rounding at a full turn would keep the outline from closing exactly.
  std::vector<Point> points{{x + r, y}};
  for (int i = 1; i < n; ++i) {
    const double a = 2 * kPi * i / n;
    points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
  }
  points.push_back({x + r, y});
  PrimitiveRecord head = PolylineHead(circle, true, false);
  SetFill(&head, circle);
  return Build(head, circle[0], points);
}

RecordBuffer MakeArcPolyline(const PrimitiveRecord* arc, int n) {
  if (arc == nullptr || n < 1) return RecordBuffer();
  const double x = Get(arc, fc::x), y = Get(arc, fc::y), r = Get(arc, fc::r);
  const double s = Get(arc, fc::sdeg);
  double e = Get(arc, fc::edeg);
  // Casting a non-finite value to an integer is undefined, and the limit on the angles also bounds
  // the grid numbers and so the length of the loops below.
  if (!std::isfinite(s) || !std::isfinite(e) || std::fabs(s) > 1e6 || std::fabs(e) > 1e6)
    return RecordBuffer();
  // An arc that passes through 0 gets an end beyond 360, so the grid numbers keep rising: 350 to
  // 10 becomes 350 to 370.
  if (e < s) e += 360;
  const double step = 360.0 / n;
  // For s = 5, e = 90 and n = 36 the step is 10, first is 1 and last is 8, giving points at 5,
  // then 10 to 80, then 90. When last falls below first the arc is a single segment between its
  // ends.
  const long long first = static_cast<long long>(std::floor(s / step)) + 1;
  const long long last = static_cast<long long>(std::floor(e / step)) - 1;
  auto at = [&](double degrees) {
    const double a = degrees * kPi / 180.0;
    return Point{x + r * std::cos(a), y + r * std::sin(a)};
  };
  std::vector<Point> points;
  // A reversed arc gets the same points in the opposite order, so that its segments run the way
  // the arc is travelled within a polyline.
  if (arc->flag() & kFlagReversed) {
    points.push_back(at(e));
    for (long long k = last; k >= first; --k) points.push_back(at(k * step));
    points.push_back(at(s));
  } else {
    points.push_back(at(s));
    for (long long k = first; k <= last; ++k) points.push_back(at(k * step));
    points.push_back(at(e));
  }
  return Build(PolylineHead(arc, false, false), arc[0], points);
}

RecordBuffer MakeEllipsePolyline(const PrimitiveRecord* ellipse, int divisions) {
  if (ellipse == nullptr) return RecordBuffer();
  const int n = EllipseDivisions(divisions);
  std::vector<Point> points;
  points.reserve(n + 1);
  ForEachEllipsePoint(ellipse, n, [&](double x, double y) { points.push_back({x, y}); });
  // Unlike circles and arcs, which pass on six named attributes, ellipses and elliptic arcs hand
  // over header bytes 1 to 15 unchanged.
  PrimitiveRecord head = PolylineHead(ellipse, true, true);
  SetFill(&head, ellipse);
  return Build(head, ellipse[0], points);
}

RecordBuffer MakeEllipticArcPolyline(const PrimitiveRecord* arc, int divisions) {
  if (arc == nullptr) return RecordBuffer();
  const int n = EllipseDivisions(divisions);
  std::vector<Point> points;
  points.reserve(EllipticArcPointsToReserve(arc, n));
  // Points gathered before a failure are dropped with the vector, so the caller gets an empty
  // buffer and no partial arc.
  if (!ForEachEllipticArcPoint(arc, n, [&](double x, double y) { points.push_back({x, y}); }))
    return RecordBuffer();
  return Build(PolylineHead(arc, false, true), arc[0], points);
}

int PolylineHasArcs(const PrimitiveRecord* polyline, int available) {
  if (polyline == nullptr || polyline->type() != OBJ_POLYLINE) return 0;
  // The head's count may claim more records than the caller can read, so the smaller number bounds
  // the scan.
  const int n = std::min<int>(polyline->nrec(), available);
  for (int i = 1; i < n; ++i)
    if (polyline[i].type() == OBJ_ARC) return 1;
  return 0;
}

RecordBuffer ExpandPolylineArcs(const PrimitiveRecord* polyline, int available, int divisions) {
  if (polyline == nullptr || available < 1) return RecordBuffer();
  const int n = std::min<int>(polyline->nrec(), available);
  const int d = DivisionsOr(divisions);
  RecordBuffer out;
  // A head that counts 0 records still needs a place, hence the minimum of 1. The extra ten are
  // only a head start, as segments usually outnumber the arcs they replace.
  if (!out.Reallocate(std::max(n, 1) + 10) || !out.Append(polyline[0])) return RecordBuffer();
  for (int i = 1; i < n;) {
    const PrimitiveRecord& member = polyline[i];
    if (member.type() == OBJ_LINE) {
      if (!out.Append(member)) return RecordBuffer();
      i += 1;
    } else if (member.type() == OBJ_ARC && i + 1 < n) {
      RecordBuffer pieces = MakeArcPolyline(&member, d);
      // Room is made for the whole arc before any of it is copied.
      if (pieces.empty() || !out.Append(pieces.data() + 1, pieces.count() - 1))
        return RecordBuffer();
      i += 2;
    } else {
      i += 1;
    }
  }
  if (out.count() > 0xFFFF) return RecordBuffer();
  // The copied head still has the old count. A head, a line and an arc cut into 9 segments go from
  // 4 records to 11.
  out[0].set_nrec(static_cast<std::uint16_t>(out.count()));
  return out;
}

}  // namespace document
