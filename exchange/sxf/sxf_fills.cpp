#include "exchange/sxf/sxf_fills.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "document/curve_approximation.h"
#include "document/orvane_doc.h"
#include "geometry/ellipse_intersections.h"
#include "geometry/intersections.h"
#include "geometry/polygon_normals.h"

namespace exchange::sxf {
namespace {

using geometry::PrimitiveRecord;
namespace gf = geometry::fields;

constexpr int kDivisions = 360;  // per full turn, for the inside test
constexpr double kDegToRad = M_PI / 180.0;
// Tile numbers up to this are whole doubles, and k * p stays exact enough.
constexpr double kLargestTileIndex = 1e15;

// One member of a boundary with what its crossings need.
struct Member {
  enum Kind { kLine, kArc, kCircle, kEllipse, kEllipticArc } kind = kLine;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line
  double cx = 0, cy = 0, r = 0, a = 0, b = 0, rotation = 0, start = 0, end = 0;
};

int Step(const PrimitiveRecord& r) { return r.type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r.nrec()); }

// The points of an approximating polyline's line members.
void AppendPolylinePoints(const geometry::RecordBuffer& polyline, std::vector<std::array<double, 2>>* points) {
  if (polyline.count() < 2) return;
  const int n = std::min<int>(polyline[0].nrec(), polyline.count());
  for (int i = 1; i < n; ++i) {
    const PrimitiveRecord& line = polyline[i];
    if (line.type() != geometry::OBJ_LINE) continue;
    if (points->empty() || i == 1) points->push_back({geometry::Get(&line, gf::line::x1), geometry::Get(&line, gf::line::y1)});
    points->push_back({geometry::Get(&line, gf::line::x2), geometry::Get(&line, gf::line::y2)});
  }
}

// A boundary: its members for the crossings and its closed approximation
// for the inside test.
class Boundary {
 public:
  Boundary(const document::COrvaneDoc& doc, const SxfCurveRecords& curve) {
    const auto& rs = curve.records;
    for (std::size_t i = 0; i < rs.size();) {
      const PrimitiveRecord* r = &rs[i];
      const int n = Step(*r);
      if (i + n > rs.size()) break;
      AddPrimitive(doc, r, n);
      i += n;
    }
    Close(doc);
  }

  const std::vector<Member>& members() const { return members_; }
  bool empty() const { return points_.size() < 3; }
  // The closed approximation's edges as (x1, y1, x2, y2), read back from
  // the polyline the inside test walks; empty when it could not be made.
  const std::vector<std::array<double, 4>>& edges() const { return edges_; }
  // Whether every coordinate of the edges is a finite number.
  bool finite() const { return finite_; }
  bool Inside(double x, double y, ClipWork* work) const {
    if (work) work->edges_visited += static_cast<long long>(edges_.size());
    return !polygon_.empty() && geometry::IsPointInPolyline2D(x, y, polygon_.data(), static_cast<int>(polygon_.size())) == 1;
  }
  void Extents(double* xmin, double* ymin, double* xmax, double* ymax) const {
    for (const auto& p : points_) {
      *xmin = std::min(*xmin, p[0]);
      *ymin = std::min(*ymin, p[1]);
      *xmax = std::max(*xmax, p[0]);
      *ymax = std::max(*ymax, p[1]);
    }
  }

 private:
  void AddPrimitive(const document::COrvaneDoc& doc, const PrimitiveRecord* r, int n) {
    switch (r->type()) {
      case geometry::OBJ_LINE: AddLine(r); break;
      case geometry::OBJ_POLYLINE: {
        if (geometry::Get(r, gf::polyline::polyid) != 0) {
          const geometry::RecordBuffer divided = doc.MakeCurveRecords(r, n);
          if (divided.count() > 1) AddPolylineMembers(doc, &divided[0], std::min<int>(divided[0].nrec(), divided.count()));
        } else {
          AddPolylineMembers(doc, r, n);
        }
        break;
      }
      case geometry::OBJ_ARC: if (n >= 2) AddArc(r); break;
      case geometry::OBJ_CIRCLE:
        if (n >= 2) {
          Member m{Member::kCircle};
          m.cx = geometry::Get(r, gf::circle::x);
          m.cy = geometry::Get(r, gf::circle::y);
          m.r = geometry::Get(r, gf::circle::r);
          members_.push_back(m);
          Chain(document::MakeCirclePolyline(r, kDivisions));
        }
        break;
      case geometry::OBJ_ELLIPSE:
      case geometry::OBJ_EARC:
        if (n >= 2) {
          const bool arc = r->type() == geometry::OBJ_EARC;
          Member m{arc ? Member::kEllipticArc : Member::kEllipse};
          m.cx = geometry::Get(r, gf::ellipse::x);
          m.cy = geometry::Get(r, gf::ellipse::y);
          m.a = geometry::Get(r, gf::ellipse::xr);
          m.b = geometry::Get(r, gf::ellipse::yr);
          m.rotation = geometry::Get(r, gf::ellipse::rotate);
          m.start = geometry::Get(r, gf::ellipse::sdeg);
          m.end = geometry::Get(r, gf::ellipse::edeg);
          members_.push_back(m);
          Chain(arc ? document::MakeEllipticArcPolyline(r, kDivisions) : document::MakeEllipsePolyline(r, kDivisions),
                arc && (r->flag() & geometry::kFlagReversed));
        }
        break;
      default: break;
    }
  }
  void AddPolylineMembers(const document::COrvaneDoc& doc, const PrimitiveRecord* head, int n) {
    (void)doc;
    for (int i = 1; i < n;) {
      const PrimitiveRecord* m = head + i;
      const int step = std::max<int>(1, m->nrec());
      if (m->type() == geometry::OBJ_LINE) AddLine(m);
      else if (m->type() == geometry::OBJ_ARC && i + 1 < n) AddArc(m);
      i += step;
    }
  }
  void AddLine(const PrimitiveRecord* r) {
    Member m{Member::kLine};
    m.x1 = geometry::Get(r, gf::line::x1);
    m.y1 = geometry::Get(r, gf::line::y1);
    m.x2 = geometry::Get(r, gf::line::x2);
    m.y2 = geometry::Get(r, gf::line::y2);
    members_.push_back(m);
    ChainPoints({{m.x1, m.y1}, {m.x2, m.y2}});
  }
  void AddArc(const PrimitiveRecord* r) {
    Member m{Member::kArc};
    m.cx = geometry::Get(r, gf::circle::x);
    m.cy = geometry::Get(r, gf::circle::y);
    m.r = geometry::Get(r, gf::circle::r);
    m.start = geometry::Get(r, gf::circle::sdeg);
    m.end = geometry::Get(r, gf::circle::edeg);
    members_.push_back(m);
    Chain(document::MakeArcPolyline(r, kDivisions), (r->flag() & geometry::kFlagReversed) != 0);
  }
  void Chain(const geometry::RecordBuffer& polyline, bool reversed = false) {
    std::vector<std::array<double, 2>> points;
    AppendPolylinePoints(polyline, &points);
    if (reversed) std::reverse(points.begin(), points.end());
    ChainPoints(points);
  }
  // Members follow each other along the curve; each is turned so that it
  // starts where the chain ends.
  void ChainPoints(std::vector<std::array<double, 2>> points) {
    if (points.empty()) return;
    if (!points_.empty()) {
      const auto& end = points_.back();
      auto distance = [&](const std::array<double, 2>& p) { return std::hypot(p[0] - end[0], p[1] - end[1]); };
      if (distance(points.back()) < distance(points.front())) std::reverse(points.begin(), points.end());
    }
    points_.insert(points_.end(), points.begin(), points.end());
  }
  void Close(const document::COrvaneDoc& doc) {
    if (points_.size() < 3 || points_.size() > 0xFFFE) return;
    std::vector<double> xs, ys;
    for (const auto& p : points_) {
      xs.push_back(p[0]);
      ys.push_back(p[1]);
    }
    xs.push_back(points_.front()[0]);
    ys.push_back(points_.front()[1]);
    polygon_.assign(xs.size(), PrimitiveRecord{});
    if (doc.MakePolyline(polygon_.data(), static_cast<int>(xs.size()), xs.data(), ys.data(), 0,
                         gf::polyline::kClosed, 0, 0, 0) <= 0) {
      polygon_.clear();
      return;
    }
    for (std::size_t i = 1; i < polygon_.size(); ++i) {
      const PrimitiveRecord& line = polygon_[i];
      if (line.type() != geometry::OBJ_LINE) continue;
      edges_.push_back({geometry::Get(&line, gf::line::x1), geometry::Get(&line, gf::line::y1),
                        geometry::Get(&line, gf::line::x2), geometry::Get(&line, gf::line::y2)});
      for (const double v : edges_.back()) finite_ = finite_ && std::isfinite(v);
    }
  }

  std::vector<Member> members_;
  std::vector<std::array<double, 2>> points_;
  std::vector<PrimitiveRecord> polygon_;
  std::vector<std::array<double, 4>> edges_;
  bool finite_ = true;
};

// The items near each of a family of parallel lines met in the order of
// their offsets (a pattern's hatch lines), from the span of offsets each
// item covers: an item is looked at for the lines it comes near, not for
// every line, so that a boundary of many short pieces costs what the lines
// cross. Spans that are no finite numbers (coordinates near the largest a
// double holds) give every item for every line.
class OffsetSweep {
 public:
  explicit OffsetSweep(std::vector<std::array<double, 2>> spans) : spans_(std::move(spans)) {
    bool finite = true;
    for (const auto& span : spans_) finite = finite && std::isfinite(span[0]) && std::isfinite(span[1]);
    if (!finite) {
      for (std::size_t i = 0; i < spans_.size(); ++i) near_.push_back(static_cast<int>(i));
      spans_.clear();
      return;
    }
    order_.resize(spans_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
    std::sort(order_.begin(), order_.end(), [this](int a, int b) { return spans_[a][0] < spans_[b][0]; });
  }

  // The items whose span holds `s`, which is not below the offset of the
  // call before.
  const std::vector<int>& Near(double s) {
    if (spans_.empty()) return near_;
    std::size_t kept = 0;
    for (const int i : near_)
      if (spans_[i][1] >= s) near_[kept++] = i;
    near_.resize(kept);
    while (next_ < order_.size() && spans_[order_[next_]][0] <= s) {
      const int i = order_[next_++];
      if (spans_[i][1] >= s) near_.push_back(i);
    }
    return near_;
  }

 private:
  std::vector<std::array<double, 2>> spans_;  // least and greatest offset of each item
  std::vector<int> order_;                    // the items by their least offset
  std::size_t next_ = 0;
  std::vector<int> near_;
};

// Inside or not for the points of one line through a boundary, from one
// walk over its edges: the edges' crossings with the line, sorted along it,
// give the winding number of every point of the line by what lies ahead of
// it, as the inside test's sum of angles gives it (inside when not 0). A
// point that lies on an edge or close to one, where the two could part on
// rounding, is asked of the inside test itself, and so is every point of a
// line where the walk meets numbers that are not finite.
class LineInsideTest {
 public:
  // The line through (x, y) along the unit vector (ux, uy); `tolerance` is
  // the distance within which a point counts as close to an edge. `near`,
  // when given, holds every edge that comes within the tolerance of the
  // line (the others can neither cross it nor come close).
  LineInsideTest(const Boundary& boundary, double x, double y, double ux, double uy, double tolerance,
                 const std::vector<int>* near, ClipWork* work)
      : boundary_(boundary), work_(work), exact_(!boundary.finite()) {
    const auto& edges = boundary.edges();
    if (exact_) return;
    std::vector<std::pair<double, int>> crossings;
    auto look_at = [&](const std::array<double, 4>& e) {
      // Along the line (t) and across it (s, left positive).
      const double ta = (e[0] - x) * ux + (e[1] - y) * uy, tb = (e[2] - x) * ux + (e[3] - y) * uy;
      const double sa = ux * (e[1] - y) - uy * (e[0] - x), sb = ux * (e[3] - y) - uy * (e[2] - x);
      if (!std::isfinite(ta) || !std::isfinite(tb) || !std::isfinite(sa) || !std::isfinite(sb) ||
          !std::isfinite(tb - ta) || !std::isfinite(sa - sb)) {
        exact_ = true;
        return;
      }
      // An end on the line counts as right of it, so that a crossing
      // through a corner counts once.
      if ((sa > 0) != (sb > 0)) crossings.emplace_back(ta + (tb - ta) * (sa / (sa - sb)), sb > sa ? 1 : -1);
      // Where along the line the edge comes within the tolerance of it.
      double lo = 0, hi = 1;  // of the edge, from a to b
      if (sa == sb) {
        if (std::fabs(sa) > tolerance) return;
      } else {
        double l1 = (-tolerance - sa) / (sb - sa), l2 = (tolerance - sa) / (sb - sa);
        if (l1 > l2) std::swap(l1, l2);
        lo = std::max(lo, l1);
        hi = std::min(hi, l2);
        if (lo > hi) return;
      }
      const double t1 = ta + (tb - ta) * lo, t2 = ta + (tb - ta) * hi;
      close_.push_back({std::min(t1, t2) - tolerance, std::max(t1, t2) + tolerance});
    };
    if (near) {
      if (work) work->edges_visited += static_cast<long long>(near->size());
      for (const int i : *near) look_at(edges[static_cast<std::size_t>(i)]);
    } else {
      if (work) work->edges_visited += static_cast<long long>(edges.size());
      for (const auto& e : edges) look_at(e);
    }
    if (exact_) return;
    std::sort(crossings.begin(), crossings.end());
    at_.reserve(crossings.size());
    ahead_.assign(crossings.size() + 1, 0);
    for (const auto& c : crossings) at_.push_back(c.first);
    for (std::size_t i = crossings.size(); i-- > 0;) ahead_[i] = ahead_[i + 1] + crossings[i].second;
    // Merged into separate spans, so that one search finds whether a
    // point is close to any edge.
    std::sort(close_.begin(), close_.end());
    std::size_t kept = 0;
    for (const auto& span : close_) {
      if (kept > 0 && span[0] <= close_[kept - 1][1]) close_[kept - 1][1] = std::max(close_[kept - 1][1], span[1]);
      else close_[kept++] = span;
    }
    close_.resize(kept);
  }

  // The point at `t` along the line, which is (px, py).
  bool Inside(double t, double px, double py) const {
    if (boundary_.edges().empty()) return false;
    if (exact_) return boundary_.Inside(px, py, work_);
    const auto span = std::upper_bound(close_.begin(), close_.end(), t,
                                       [](double v, const std::array<double, 2>& s) { return v < s[0]; });
    if (span != close_.begin() && t <= (*(span - 1))[1]) return boundary_.Inside(px, py, work_);
    const auto first_ahead = std::upper_bound(at_.begin(), at_.end(), t) - at_.begin();
    return ahead_[static_cast<std::size_t>(first_ahead)] != 0;
  }

 private:
  const Boundary& boundary_;
  ClipWork* work_;
  // Every point asked of the inside test itself: sums that are no finite
  // numbers must not be sorted.
  bool exact_;
  std::vector<double> at_;                    // the crossings along the line, in order
  std::vector<int> ahead_;                    // the winding of the crossings from each on
  std::vector<std::array<double, 2>> close_;  // spans along the line close to an edge
};

// What of one boundary comes near one line: its members and the edges of
// its approximation, as the sweeps of a pattern give them.
struct NearItems {
  const std::vector<int>* members = nullptr;
  const std::vector<int>* edges = nullptr;
};

// The same for the outer boundary and each hole of a clipper, in order.
struct NearEdges {
  NearItems outer;
  std::vector<NearItems> holes;
};

// Cuts segments to the area: inside the outer boundary and no hole.
class Clipper {
 public:
  Clipper(const document::COrvaneDoc& doc, const SxfCurveRecords& outer,
          const std::vector<const SxfCurveRecords*>& holes)
      : outer_(doc, outer) {
    for (const SxfCurveRecords* hole : holes)
      if (hole) holes_.emplace_back(doc, *hole);
  }
  bool usable() const { return !outer_.empty(); }
  void Extents(double* xmin, double* ymin, double* xmax, double* ymax) const {
    *xmin = *ymin = HUGE_VAL;
    *xmax = *ymax = -HUGE_VAL;
    outer_.Extents(xmin, ymin, xmax, ymax);
  }
  const Boundary& outer() const { return outer_; }
  const std::vector<Boundary>& holes() const { return holes_; }

  // The distance within which a point of the segment counts as close to an
  // edge: rounding of the segment's own size and place stays well inside.
  static double Tolerance(double x1, double y1, double x2, double y2) {
    const double length = std::hypot(x2 - x1, y2 - y1);
    return 1e-9 * std::max({1.0, length, std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)});
  }

  // The kept pieces of the segment as (x1, y1, x2, y2). `near`, when given,
  // names the edges of each boundary that come within Tolerance of it.
  void Clip(double x1, double y1, double x2, double y2, std::vector<std::array<double, 4>>* pieces,
            const NearEdges* near, ClipWork* work) const {
    std::vector<double> at;  // distances from the start
    // A segment that crosses nothing is kept or dropped whole by its middle.
    Crossings(outer_, x1, y1, x2, y2, near ? near->outer.members : nullptr, &at);
    for (std::size_t h = 0; h < holes_.size(); ++h)
      Crossings(holes_[h], x1, y1, x2, y2, near ? near->holes[h].members : nullptr, &at);
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (length <= 0) return;
    at.push_back(0);
    at.push_back(length);
    std::sort(at.begin(), at.end());
    const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
    // One walk over each boundary's edges per segment, not one per piece.
    const double tolerance = Tolerance(x1, y1, x2, y2);
    const LineInsideTest outer(outer_, x1, y1, ux, uy, tolerance, near ? near->outer.edges : nullptr, work);
    std::vector<LineInsideTest> holes;
    holes.reserve(holes_.size());
    for (std::size_t h = 0; h < holes_.size(); ++h)
      holes.emplace_back(holes_[h], x1, y1, ux, uy, tolerance, near ? near->holes[h].edges : nullptr, work);
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
      const double s = at[i], e = at[i + 1];
      if (e - s <= 1e-9 * std::max(1.0, length)) continue;
      const double m = (s + e) / 2;
      const double mx = x1 + ux * m, my = y1 + uy * m;
      if (!outer.Inside(m, mx, my)) continue;
      bool in_hole = false;
      for (const LineInsideTest& hole : holes) in_hole = in_hole || hole.Inside(m, mx, my);
      if (in_hole) continue;
      pieces->push_back({x1 + ux * s, y1 + uy * s, x1 + ux * e, y1 + uy * e});
    }
  }

 private:
  // `near`, when given, names every member that can meet the segment.
  static void Crossings(const Boundary& boundary, double x1, double y1, double x2, double y2,
                        const std::vector<int>* near, std::vector<double>* at) {
    auto add = [&](double x, double y) { at->push_back(std::hypot(x - x1, y - y1)); };
    const auto& members = boundary.members();
    const std::size_t count = near ? near->size() : members.size();
    for (std::size_t i = 0; i < count; ++i) {
      const Member& m = members[near ? static_cast<std::size_t>((*near)[i]) : i];
      double xa = 0, ya = 0, xb = 0, yb = 0;
      int n = 0;
      switch (m.kind) {
        case Member::kLine:
          if (geometry::IntersectLineLine(x1, y1, x2, y2, m.x1, m.y1, m.x2, m.y2, &xa, &ya) == 1) add(xa, ya);
          continue;
        case Member::kArc:
          n = geometry::IntersectSegmentArc(m.cx, m.cy, m.r, m.start, m.end, x1, y1, x2, y2, &xa, &ya, &xb, &yb);
          break;
        case Member::kCircle:
          n = geometry::IntersectSegmentCircle(m.cx, m.cy, m.r, x1, y1, x2, y2, &xa, &ya, &xb, &yb);
          break;
        case Member::kEllipse:
          n = geometry::IntersectSegmentEllipse(m.cx, m.cy, m.a, m.b, m.rotation, x1, y1, x2, y2, &xa, &ya, &xb,
                                                &yb);
          break;
        case Member::kEllipticArc:
          n = geometry::IntersectSegmentEllipticArc(m.cx, m.cy, m.a, m.b, m.rotation, m.start, m.end, x1, y1, x2,
                                                    y2, &xa, &ya, &xb, &yb);
          break;
      }
      if (n >= 1) add(xa, ya);
      if (n >= 2) add(xb, yb);
    }
  }

  Boundary outer_;
  std::vector<Boundary> holes_;
};

// The frame of a pattern's lines: offsets across the unit vector (ux, uy)
// from (x, y), left positive; `size` bounds the lines' length and the
// distance of their ends from the origin.
struct Frame {
  double x = 0, y = 0, ux = 1, uy = 0, size = 1;
  double Offset(double px, double py) const { return ux * (py - y) - uy * (px - x); }
  // Wider than the rounding of any offset of a point this far out, and
  // than the closeness the line test allows a line of this frame (see
  // Clipper::Tolerance).
  double Margin(double reach) const { return 4e-9 * std::max(size, reach); }
};

// The members and edges of one boundary swept along a pattern's lines.
class BoundarySweep {
 public:
  BoundarySweep(const Boundary& boundary, const Frame& frame)
      : members_(MemberSpans(boundary, frame)), edges_(EdgeSpans(boundary, frame)) {}
  NearItems Near(double s) { return {&members_.Near(s), &edges_.Near(s)}; }

 private:
  static std::vector<std::array<double, 2>> MemberSpans(const Boundary& boundary, const Frame& f) {
    std::vector<std::array<double, 2>> spans;
    for (const Member& m : boundary.members()) {
      if (m.kind == Member::kLine) {
        const double a = f.Offset(m.x1, m.y1), b = f.Offset(m.x2, m.y2);
        const double margin =
            f.Margin(std::max({std::fabs(m.x1), std::fabs(m.y1), std::fabs(m.x2), std::fabs(m.y2)}));
        spans.push_back({std::min(a, b) - margin, std::max(a, b) + margin});
      } else {
        // Every point of a round member lies within its largest radius of
        // its centre.
        const double r = m.kind == Member::kArc || m.kind == Member::kCircle ? std::fabs(m.r)
                                                                            : std::max(std::fabs(m.a), std::fabs(m.b));
        const double c = f.Offset(m.cx, m.cy);
        const double margin = f.Margin(std::max({std::fabs(m.cx), std::fabs(m.cy), r}));
        spans.push_back({c - r - margin, c + r + margin});
      }
    }
    return spans;
  }
  static std::vector<std::array<double, 2>> EdgeSpans(const Boundary& boundary, const Frame& f) {
    std::vector<std::array<double, 2>> spans;
    for (const auto& e : boundary.edges()) {
      const double a = f.Offset(e[0], e[1]), b = f.Offset(e[2], e[3]);
      const double margin = f.Margin(std::max({std::fabs(e[0]), std::fabs(e[1]), std::fabs(e[2]), std::fabs(e[3])}));
      spans.push_back({std::min(a, b) - margin, std::max(a, b) + margin});
    }
    return spans;
  }

  OffsetSweep members_, edges_;
};

void AppendOutlines(const SxfCurveRecords& outer, const std::vector<const SxfCurveRecords*>& holes, int layer,
                    std::vector<PrimitiveRecord>* out) {
  if (!outer.shown) return;
  auto append = [&](const SxfCurveRecords& curve) {
    const std::size_t at = out->size();
    out->insert(out->end(), curve.records.begin(), curve.records.end());
    for (std::size_t i = at; i < out->size();) {
      PrimitiveRecord& r = (*out)[i];
      r.set_attr(static_cast<std::uint16_t>((r.attr() & geometry::kSValueMask) | (layer & geometry::kLayerMask)));
      i += Step(r);
    }
  };
  append(outer);
  for (const SxfCurveRecords* hole : holes)
    if (hole) append(*hole);
}

void Rotate(double angle_deg, double* x, double* y) {
  if (angle_deg == 0) return;
  const double c = std::cos(angle_deg * kDegToRad), s = std::sin(angle_deg * kDegToRad);
  const double rx = *x * c - *y * s, ry = *x * s + *y * c;
  *x = rx;
  *y = ry;
}

PrimitiveRecord LineRecord(const document::COrvaneDoc& doc, const std::array<double, 4>& p, int layer, int colour,
                           int type, int width) {
  PrimitiveRecord r[1] = {};
  doc.MakeLine(r, p[0], p[1], p[2], p[3], 0, 0);
  r[0].set_attr(static_cast<std::uint16_t>(layer & geometry::kLayerMask));
  r[0].set_color(static_cast<std::uint8_t>(colour));
  r[0].set_ltype(static_cast<std::uint8_t>(type));
  r[0].set_width(static_cast<std::uint8_t>(width));
  return r[0];
}

}  // namespace

std::vector<PrimitiveRecord> MakeColourFill(const document::COrvaneDoc& doc, const SxfCurveRecords& outer, int layer,
                                            int fill_colour) {
  std::vector<PrimitiveRecord> out;
  int plain = 0, arcs = 0, elliptic = 0, curves = 0;
  const auto& rs = outer.records;
  for (std::size_t i = 0; i < rs.size(); i += Step(rs[i])) {
    const PrimitiveRecord& r = rs[i];
    if (r.type() == geometry::OBJ_POLYLINE) (geometry::Get(&r, gf::polyline::polyid) == 4 ? curves : plain)++;
    else if (r.type() == geometry::OBJ_ARC || r.type() == geometry::OBJ_CIRCLE) ++arcs;
    else if (r.type() == geometry::OBJ_EARC || r.type() == geometry::OBJ_ELLIPSE) ++elliptic;
    else if (r.type() == geometry::OBJ_LINE) ++plain;
  }
  if (elliptic > 0 || (curves > 0 && plain == 0 && arcs == 0) || (plain == 0 && arcs == 0)) return out;

  out.push_back(PrimitiveRecord{});  // the head, filled at the end
  std::uint8_t colour = 0;
  auto add_line = [&](double x1, double y1, double x2, double y2) {
    PrimitiveRecord r[1] = {};
    doc.MakeLine(r, x1, y1, x2, y2, 0, 0);
    r[0].set_flag(geometry::kFlagMember);
    out.push_back(r[0]);
  };
  auto add_arc = [&](const PrimitiveRecord* arc, double start, double end) {
    PrimitiveRecord r[2] = {};
    doc.MakeArc(r, geometry::Get(arc, gf::circle::x), geometry::Get(arc, gf::circle::y),
                geometry::Get(arc, gf::circle::r), start, end, 0, 0);
    r[0].set_flag(static_cast<std::uint8_t>(geometry::kFlagMember | (arc->flag() & geometry::kFlagReversed)));
    out.insert(out.end(), r, r + 2);
  };
  for (std::size_t i = 0; i < rs.size();) {
    const PrimitiveRecord* r = &rs[i];
    const std::size_t n = Step(*r);
    if (i + n > rs.size()) break;
    if (colour == 0 && r->type() != geometry::OBJ_PACKAGE) colour = r->color();
    switch (r->type()) {
      case geometry::OBJ_LINE:
        add_line(geometry::Get(r, gf::line::x1), geometry::Get(r, gf::line::y1), geometry::Get(r, gf::line::x2),
                 geometry::Get(r, gf::line::y2));
        break;
      case geometry::OBJ_ARC:
        add_arc(r, geometry::Get(r, gf::circle::sdeg), geometry::Get(r, gf::circle::edeg));
        break;
      case geometry::OBJ_CIRCLE:
        add_arc(r, 0, 180);
        add_arc(r, 180, 360);
        break;
      case geometry::OBJ_POLYLINE: {
        geometry::RecordBuffer divided;
        const PrimitiveRecord* head = r;
        int count = static_cast<int>(n);
        if (geometry::Get(r, gf::polyline::polyid) == 4) {
          divided = doc.MakeCurveRecords(r, count);
          if (divided.count() < 2) break;
          head = &divided[0];
          count = std::min<int>(divided[0].nrec(), divided.count());
        }
        for (int k = 1; k < count;) {
          const PrimitiveRecord* m = head + k;
          if (m->type() == geometry::OBJ_LINE)
            add_line(geometry::Get(m, gf::line::x1), geometry::Get(m, gf::line::y1), geometry::Get(m, gf::line::x2),
                     geometry::Get(m, gf::line::y2));
          else if (m->type() == geometry::OBJ_ARC && k + 1 < count)
            add_arc(m, geometry::Get(m, gf::circle::sdeg), geometry::Get(m, gf::circle::edeg));
          k += std::max<int>(1, m->nrec());
        }
        break;
      }
      default: break;
    }
    i += n;
  }
  if (out.size() < 2 || out.size() > 0xFFFF) return {};
  PrimitiveRecord& head = out[0];
  PrimitiveRecord made[2] = {};
  const double origin[2] = {0, 0};
  doc.MakePolyline(made, 1, origin, origin, 0, 0, 0, 0, 0);
  head = made[0];
  head.set_attr(static_cast<std::uint16_t>(layer & geometry::kLayerMask));
  head.set_color(colour ? colour : 1);
  head.set_nrec(static_cast<std::uint16_t>(out.size()));
  geometry::Set(&head, gf::polyline::polyflag, gf::polyline::kClosed | (outer.shown ? 0 : 0x02));
  geometry::Set(&head, gf::polyline::fillcolor, fill_colour);
  for (std::size_t i = 1; i < out.size(); ++i) {
    if (out[i].type() == geometry::CMARK) continue;
    out[i].set_attr(head.attr());
    out[i].set_color(head.color());
  }
  return out;
}

std::vector<PrimitiveRecord> MakeHatching(const document::COrvaneDoc& doc, const SxfCurveRecords& outer,
                                          const std::vector<const SxfCurveRecords*>& holes,
                                          const std::vector<HatchLinePattern>& patterns, int layer,
                                          ClipWork* work) {
  std::vector<PrimitiveRecord> out;
  const Clipper clipper(doc, outer, holes);
  if (clipper.usable()) {
    double xmin, ymin, xmax, ymax;
    clipper.Extents(&xmin, &ymin, &xmax, &ymax);
    std::vector<std::array<double, 4>> pieces;
    for (const HatchLinePattern& p : patterns) {
      // A spacing of 0 or below would never end.
      if (!(p.spacing > 0) || !std::isfinite(p.spacing) || !std::isfinite(p.angle)) continue;
      // The extents' corners in the pattern's frame: moved to its start and
      // turned back by its angle.
      double fxmin = HUGE_VAL, fymin = HUGE_VAL, fxmax = -HUGE_VAL, fymax = -HUGE_VAL;
      for (const auto& c : {std::array<double, 2>{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}}) {
        double x = c[0] - p.start_x, y = c[1] - p.start_y;
        Rotate(-p.angle, &x, &y);
        fxmin = std::min(fxmin, x);
        fxmax = std::max(fxmax, x);
        fymin = std::min(fymin, y);
        fymax = std::max(fymax, y);
      }
      const double first = std::trunc(fymin / p.spacing);
      if ((fymax - first * p.spacing) / p.spacing > kMaxHatchLines) continue;
      // The lines come in the order of their offsets across the pattern's
      // direction: each boundary's members and edges are swept along with
      // them. The lines' ends lie within the extents' corners turned into
      // the pattern's frame, which bounds their size.
      const double reach = std::hypot(std::max(std::fabs(fxmin), std::fabs(fxmax)), std::max(std::fabs(fymin), std::fabs(fymax)));
      const double size = std::max({1.0, fxmax - fxmin, std::max(std::fabs(p.start_x), std::fabs(p.start_y)) + reach});
      const Frame frame{p.start_x, p.start_y, std::cos(p.angle * kDegToRad), std::sin(p.angle * kDegToRad), size};
      std::vector<BoundarySweep> sweeps;
      sweeps.emplace_back(clipper.outer(), frame);
      for (const Boundary& hole : clipper.holes()) sweeps.emplace_back(hole, frame);
      NearEdges near;
      near.holes.resize(clipper.holes().size());
      for (double k = first; k * p.spacing < fymax; k += 1) {
        double x1 = fxmin, y1 = k * p.spacing, x2 = fxmax, y2 = k * p.spacing;
        Rotate(p.angle, &x1, &y1);
        Rotate(p.angle, &x2, &y2);
        near.outer = sweeps[0].Near(k * p.spacing);
        for (std::size_t h = 0; h < near.holes.size(); ++h) near.holes[h] = sweeps[h + 1].Near(k * p.spacing);
        pieces.clear();
        clipper.Clip(x1 + p.start_x, y1 + p.start_y, x2 + p.start_x, y2 + p.start_y, &pieces, &near, work);
        for (const auto& piece : pieces) out.push_back(LineRecord(doc, piece, layer, p.colour, p.line_type, p.width));
      }
    }
  }
  AppendOutlines(outer, holes, layer, &out);
  return out;
}

std::vector<std::array<double, 4>> TileShape(std::string_view name) {
  if (name == "sxf_hatch_style_7_symbol")
    return {{0, 0, 200, 0}, {200, 0, 200, 100}, {200, 100, 0, 100}, {100, 100, 100, 200}};
  if (name == "sxf_hatch_style_8_symbol") {
    const double q = 70.710678118655;
    return {{0, 0, q, q},           {2 * q, 0, 0, 2 * q},     {0, 2 * q, q, 3 * q},     {q, 3 * q, 4 * q, 0},
            {3 * q, q, 4 * q, 2 * q}, {q, 3 * q, 2 * q, 4 * q}, {2 * q, 4 * q, 3 * q, 3 * q}, {3 * q, 3 * q, 4 * q, 4 * q}};
  }
  return {};
}

std::vector<PrimitiveRecord> MakeTiles(const document::COrvaneDoc& doc, const SxfCurveRecords& outer,
                                       const std::vector<const SxfCurveRecords*>& holes, const TileFill& tile,
                                       int layer) {
  std::vector<PrimitiveRecord> out;
  std::vector<std::array<double, 4>> shape = TileShape(tile.name);
  const Clipper clipper(doc, outer, holes);
  const double p = tile.vector1_length;
  const double theta = (tile.vector2_angle - tile.angle) * kDegToRad;
  const double q = tile.vector2_length * std::sin(theta);
  const double d = tile.vector2_length * std::cos(theta);
  // Vectors of no length, or parallel ones, lay no rows: no tiles.
  const bool lays = std::isfinite(p) && std::isfinite(q) && std::isfinite(d) && p > 1e-9 && std::fabs(q) > 1e-9;
  if (!shape.empty() && clipper.usable() && lays) {
    for (auto& s : shape) {
      for (int k = 0; k < 4; k += 2) {
        s[k] *= tile.scale_x;
        s[k + 1] *= tile.scale_y;
        Rotate(tile.angle, &s[k], &s[k + 1]);
      }
    }
    double xmin, ymin, xmax, ymax;
    clipper.Extents(&xmin, &ymin, &xmax, &ymax);
    double fxmin = HUGE_VAL, fymin = HUGE_VAL, fxmax = -HUGE_VAL, fymax = -HUGE_VAL;
    for (const auto& c : {std::array<double, 2>{xmin, ymin}, {xmax, ymin}, {xmax, ymax}, {xmin, ymax}}) {
      double x = c[0] - tile.origin_x, y = c[1] - tile.origin_y;
      Rotate(-tile.angle, &x, &y);
      fxmin = std::min(fxmin, x);
      fxmax = std::max(fxmax, x);
      fymin = std::min(fymin, y);
      fymax = std::max(fymax, y);
    }
    // Rows and columns are counted, and tiles numbered, in whole doubles:
    // a region of huge coordinates (or one far from the tiles' origin) gives
    // numbers no integer holds, and such a region lays no tiles.
    const double rows = std::trunc((fymax - fymin) / std::fabs(q)) + 3;
    const double columns = std::trunc((fxmax - fxmin + std::fabs(d) * rows) / p) + 3;
    const auto whole = [](double index) { return std::fabs(index) < kLargestTileIndex; };
    const double ja = fymin / q, jb = fymax / q;
    const double j0 = std::floor(std::min(ja, jb)) - 1, j1 = std::ceil(std::max(ja, jb)) + 1;
    if (rows > 0 && columns > 0 && rows * columns * static_cast<double>(shape.size()) <= static_cast<double>(kMaxHatchLines) &&
        whole(j0) && whole(j1)) {
      std::vector<std::array<double, 4>> pieces;
      for (double j = j0; j <= j1; ++j) {
        const double y = j * q;
        const double shift = j * d;  // each row is shifted by d more
        const double k0 = std::floor((fxmin - shift) / p) - 1, k1 = std::ceil((fxmax - shift) / p) + 1;
        if (!whole(k0) || !whole(k1)) continue;
        for (double k = k0; k <= k1; ++k) {
          const double x = shift + k * p;
          double ox = x, oy = y;
          Rotate(tile.angle, &ox, &oy);
          for (const auto& s : shape) {
            pieces.clear();
            clipper.Clip(s[0] + ox + tile.origin_x, s[1] + oy + tile.origin_y, s[2] + ox + tile.origin_x,
                         s[3] + oy + tile.origin_y, &pieces, nullptr, nullptr);
            for (const auto& piece : pieces) out.push_back(LineRecord(doc, piece, layer, tile.colour, 1, 1));
          }
        }
      }
    }
  }
  AppendOutlines(outer, holes, layer, &out);
  return out;
}

}  // namespace exchange::sxf
