/*
 * Fills closed boundaries of a drawing with copies of a pattern taken from another drawing.
 * ReadHatchPattern reduces that drawing to points, lines, circles and arcs in a HatchPattern;
 * FillCustomHatch passes it with the boundary records to ComputeCustomHatch and adds the resulting
 * pieces to the document as one undo step. ComputeCustomHatch turns a copy of the boundary so that
 * the pattern stands upright, lays a grid of cells over it, clips each overlapping tile loop by
 * loop and turns the pieces back. The clippers share one scheme: collect crossings with a position
 * key, sort them along the primitive and keep the stretches that lie inside.
 */
#include "commands/draw/custom_hatch_fill.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/hatch_fill.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;
namespace circle_f = geometry::fields::circle;
namespace poly_f = geometry::fields::polyline;

// Crossings whose keys differ by less than this count as one. The unit is that of the key: a
// fraction of the length for a line, degrees for an arc.
constexpr double kKeyMerge = 1e-7;

// A point where a pattern primitive meets the boundary. `key` orders it along the primitive: 0 to
// 1 from start to end of a line, the angle in degrees on a circle or arc.
struct Crossing {
  double x, y, key;
};

// The clippers cut between neighbouring entries, so they need ascending keys; equal keys stay in
// the order they were found.
void SortByKey(std::vector<Crossing>* c) {
  std::stable_sort(c->begin(), c->end(), [](const Crossing& a, const Crossing& b) { return a.key < b.key; });
}

// Position of a point along a segment, 0 at its start and 1 at its end. It is read from x unless
// the segment is vertical: on (2,0)-(6,8) the point (3,2) gives (3-2)/(6-2) = 0.25.
double Param(double px, double py, double x1, double y1, double x2, double y2) {
  return x1 != x2 ? (px - x1) / (x2 - x1) : (py - y1) / (y2 - y1);
}

// Checks the range only, so the point must already lie on the edge's line. A zero-length edge
// divides by zero, and the result fails the comparison.
bool WithinEdge(double px, double py, double x1, double y1, double x2, double y2) {
  const double t = Param(px, py, x1, y1, x2, y2);
  return t >= 0.0 && t <= 1.0;
}

double AngleFrom(double cx, double cy, double x, double y) { return geometry::CalcAngleDeg(x - cx, y - cy); }

void PointAt(double cx, double cy, double r, double deg, double* x, double* y) {
  *x = cx + r * std::cos(deg * geometry::kDegToRad);
  *y = cy + r * std::sin(deg * geometry::kDegToRad);
}

// ----- Pieces

void AddLinePiece(const PrimitiveRecord& line, double x1, double y1, double x2, double y2,
                  std::vector<PrimitiveRecord>* out) {
  if (x1 == x2 && y1 == y2) return;  // a touching point gives nothing to draw
  // Starting from a copy of the source record keeps its colour, line type and other attributes on
  // each piece.
  PrimitiveRecord r = line;
  Set(&r, line_f::x1, x1);
  Set(&r, line_f::y1, y1);
  Set(&r, line_f::x2, x2);
  Set(&r, line_f::y2, y2);
  out->push_back(r);
}

// `source` must point at two records, since a circle or arc takes two and both are copied. Setting
// the type turns a cut circle into an arc; angles beyond one turn, as ArcOf and the crossing keys
// produce, are normalized before they are stored.
void AddArcPiece(const PrimitiveRecord* source, double start, double end,
                 std::vector<PrimitiveRecord>* out) {
  if (start == end) return;
  PrimitiveRecord r[2] = {source[0], source[1]};
  r[0].set_type(geometry::OBJ_ARC);
  r[0].set_nrec(2);
  geometry::NormalizeAngleDeg(&start);
  geometry::NormalizeAngleDeg(&end);
  Set(&r[0], circle_f::sdeg, start);
  Set(&r[0], circle_f::edeg, end);
  out->push_back(r[0]);
  out->push_back(r[1]);
}

struct Arc {
  double cx, cy, r, a0, a1;  // a1 not below a0 (a turn added when needed)
};

// Makes the angles rise from a0 to a1, so that sorting and taking a middle work across the zero
// direction. An arc from 90 to 30 degrees becomes 90 to 390 with its middle at 240, whereas the
// plain average of 60 would lie off the arc.
Arc ArcOf(const PrimitiveRecord* p) {
  Arc a{Get(p, circle_f::x), Get(p, circle_f::y), Get(p, circle_f::r), Get(p, circle_f::sdeg),
        Get(p, circle_f::edeg)};
  geometry::NormalizeAngleDeg(&a.a0);
  geometry::NormalizeAngleDeg(&a.a1);
  if (a.a1 < a.a0) a.a1 += 360.0;
  return a;
}

// The circle cut into arcs at its crossings (ascending angles): the arcs
// whose middle lies inside.
template <typename Inside>
void CircleArcs(const PrimitiveRecord* p, const std::vector<Crossing>& c, Inside inside,
                std::vector<PrimitiveRecord>* out) {
  const double cx = Get(p, circle_f::x), cy = Get(p, circle_f::y), r = Get(p, circle_f::r);
  const std::size_t k = c.size();
  double mx, my;
  // Reads two crossings without a check, so callers must have at least that many. Only the middle
  // of the first arc is tested; the others follow by alternation, as each crossing changes sides.
  PointAt(cx, cy, r, (c[0].key + c[1].key) / 2, &mx, &my);
  if (inside(mx, my)) {
    for (std::size_t i = 0; i + 1 < k; i += 2) AddArcPiece(p, c[i].key, c[i + 1].key, out);
  } else {
    for (std::size_t i = 1; i + 1 < k; i += 2) AddArcPiece(p, c[i].key, c[i + 1].key, out);
    // The arc from the last crossing round to the first belongs to this alternate set. With
    // crossings at 20 and 100 degrees the middle is 60; if that is outside, the arc from 100 on to
    // 20 is the one kept.
    AddArcPiece(p, c[k - 1].key, c[0].key, out);
  }
}

}  // namespace

// ----- Pattern

bool ReadHatchPattern(const document::COrvaneDoc& drawing, HatchPattern* pattern) {
  // Clearing first means a failed read never leaves an earlier pattern's records behind; on false
  // the list is empty.
  pattern->records.clear();
  const PrimitiveRecord* records = drawing.records();
  bool finite = true;
  auto take = [&](const PrimitiveRecord* r, int available) {
    const int type = r->type();
    // Circles and arcs occupy two records, points and lines one. A primitive with fewer records
    // available than that is skipped instead of being read past its end.
    const int n = (type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC) ? 2 : 1;
    if (available < n) return;
    PrimitiveRecord copy[2] = {r[0], n == 2 ? r[1] : r[0]};
    // Links, flags and undo marks refer to the source drawing and mean nothing in a pattern, so
    // they are zeroed; the record count is set to what is really copied.
    copy[0].set_flag(0);
    copy[0].set_nrec(static_cast<std::uint16_t>(n));
    copy[0].set_linkno(0);
    copy[0].set_delundo(0);
    copy[0].set_creundo(0);
    const double values[] = {Get(&copy[0], line_f::x1), Get(&copy[0], line_f::y1),
                             Get(&copy[0], line_f::x2), Get(&copy[0], line_f::y2)};
    // `finite` covers the whole pattern: a single infinite or NaN coordinate makes the read fail,
    // not just that primitive.
    for (double v : values) finite = finite && std::isfinite(v);
    if (n == 2)
      for (double v : {Get(&copy[0], circle_f::r), Get(&copy[0], circle_f::sdeg), Get(&copy[0], circle_f::edeg)})
        finite = finite && std::isfinite(v);
    pattern->records.insert(pattern->records.end(), copy, copy + n);
  };
  // Opens a polyline or package and takes its parts, calling itself for nested ones. It is a
  // std::function because a lambda held in `auto` cannot name itself in its own body.
  std::function<void(int, int)> members = [&](int head, int bound) {
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(records, head, bound)) {
      const PrimitiveRecord& r = records[m.index];
      switch (r.type()) {
        case geometry::OBJ_POINT:
        case geometry::OBJ_LINE:
        case geometry::OBJ_CIRCLE:
        case geometry::OBJ_ARC:
          take(&r, m.count);
          break;
        case geometry::OBJ_POLYLINE:
        case geometry::OBJ_PACKAGE:
          members(m.index, m.index + m.count);
          break;
        default:
          break;
      }
    }
  };
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(records, drawing.used_count())) {
    const PrimitiveRecord& r = records[s.index];
    switch (r.type()) {
      case geometry::OBJ_POINT:
      case geometry::OBJ_LINE:
      case geometry::OBJ_CIRCLE:
      case geometry::OBJ_ARC:
        take(&r, s.count);
        break;
      case geometry::OBJ_POLYLINE: {
        const int kind = Get(&r, poly_f::polyid);
        // At the top level only these two polyline kinds are opened; the others add nothing to the
        // pattern.
        if (kind == 0 || kind == 1) members(s.index, s.index + s.count);
        break;
      }
      case geometry::OBJ_PACKAGE:
        members(s.index, s.index + s.count);
        break;
      default:
        break;
    }
  }
  // Points alone do not make a pattern: ComputeCustomHatch drops them and would be left with an
  // empty cell.
  const bool drawn = std::any_of(pattern->records.begin(), pattern->records.end(), [](const PrimitiveRecord& r) {
    return r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_CIRCLE || r.type() == geometry::OBJ_ARC;
  });
  pattern->origin_x = drawing.page_settings().origin_x;
  pattern->origin_y = drawing.page_settings().origin_y;
  if (!drawn || !finite || !std::isfinite(pattern->origin_x) || !std::isfinite(pattern->origin_y)) {
    pattern->records.clear();
    return false;
  }
  // The end marker follows the last primitive and stops the loop in ComputeCustomHatch that copies
  // the pattern.
  pattern->records.push_back(geometry::EndMarkerRecord());
  return true;
}

// ----- Polygon

int IsInsidePolygon(double x, double y, const ClipPolygon& polygon) {
  // The polygon must be closed by repeating its first vertex at the end, because edges run from
  // each vertex to the next and none is added from last to first.
  const std::vector<double>& xs = polygon.xs;
  const std::vector<double>& ys = polygon.ys;
  const std::size_t n = xs.size();
  if (n < 2) return 0;
  // The ray must end beyond every vertex. With a largest x of 50 and x = 20 it ends at 50 + 20 +
  // 1000 = 1070; if all vertices are negative, 0 stands in for the largest.
  const double far_x = std::fabs(std::max(0.0, *std::max_element(xs.begin(), xs.end()))) + std::fabs(x) + 1000;
  const double far_y = std::fabs(std::max(0.0, *std::max_element(ys.begin(), ys.end()))) + std::fabs(y) + 1000;
  auto count = [&](double ex, double ey) {
    int hits = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      double ix, iy;
      if (geometry::IntersectLineLine(x, y, ex, ey, xs[i], ys[i], xs[i + 1], ys[i + 1], &ix, &iy) != 1) continue;
      // A hit on an edge's end point is left to the next edge, which starts there; otherwise a ray
      // through a vertex would count it twice.
      if (std::fabs(ix - xs[i + 1]) < 1e-7 && std::fabs(iy - ys[i + 1]) < 1e-7) continue;
      ++hits;
    }
    return hits;
  };
  // One ray can miscount when it grazes a vertex, so a horizontal and a vertical ray must both
  // give an odd number. If they disagree, the point counts as outside.
  return (count(far_x, y) % 2 == 1 && count(x, far_y) % 2 == 1) ? 1 : 0;
}

// Appends to `out` the parts of one primitive that lie inside the closed polygon. For a circle or
// arc, `p` must be followed by its second record; types other than line, circle and arc add
// nothing.
void ClipPrimitiveToPolygon(const PrimitiveRecord* p, const ClipPolygon& polygon,
                            std::vector<PrimitiveRecord>* out) {
  const std::vector<double>& xs = polygon.xs;
  const std::vector<double>& ys = polygon.ys;
  const std::size_t n = xs.size();
  auto inside = [&](double x, double y) { return IsInsidePolygon(x, y, polygon) == 1; };
  std::vector<Crossing> c;
  // Two edges that meet at a vertex can both report the same point; this keeps the second report
  // out of the list.
  auto listed = [&](double key) {
    return std::any_of(c.begin(), c.end(), [&](const Crossing& k) { return std::fabs(k.key - key) < kKeyMerge; });
  };
  switch (p->type()) {
    case geometry::OBJ_LINE: {
      const double x1 = Get(p, line_f::x1), y1 = Get(p, line_f::y1);
      const double x2 = Get(p, line_f::x2), y2 = Get(p, line_f::y2);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        double ix, iy;
        if (geometry::IntersectLineLine(x1, y1, x2, y2, xs[i], ys[i], xs[i + 1], ys[i + 1], &ix, &iy) != 1)
          continue;
        const double t = Param(ix, iy, x1, y1, x2, y2);
        if (!listed(t)) c.push_back({ix, iy, t});
      }
      SortByKey(&c);
      if (c.empty()) {
        // With no crossing the line is kept or dropped whole. The middle is asked as well, since
        // IsInsidePolygon can answer outside at the start merely because its two rays disagree.
        if (inside(x1, y1) || inside((x1 + x2) / 2, (y1 + y2) / 2)) AddLinePiece(*p, x1, y1, x2, y2, out);
        return;
      }
      // Each stretch between neighbouring cuts is judged by its own middle, so a vertex that is
      // only touched does not upset the rest. For a line from x 0 to 10 across a square from 2 to
      // 6, the middles are 1, 4 and 8, and only 2 to 6 is kept.
      double px = x1, py = y1;
      for (std::size_t i = 0; i <= c.size(); ++i) {
        const double qx = i < c.size() ? c[i].x : x2, qy = i < c.size() ? c[i].y : y2;
        if (inside((px + qx) / 2, (py + qy) / 2)) AddLinePiece(*p, px, py, qx, qy, out);
        px = qx;
        py = qy;
      }
      return;
    }
    case geometry::OBJ_CIRCLE: {
      const double cx = Get(p, circle_f::x), cy = Get(p, circle_f::y), r = Get(p, circle_f::r);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        double xa, ya, xb, yb;
        const int found = geometry::IntersectLineCircle(cx, cy, r, xs[i], ys[i], xs[i + 1], ys[i + 1], &xa, &ya, &xb, &yb);
        // A crossing counts only between the two ends of the edge; meeting its extension does not
        // cut the circle.
        if (found >= 1 && WithinEdge(xa, ya, xs[i], ys[i], xs[i + 1], ys[i + 1])) {
          c.push_back({xa, ya, AngleFrom(cx, cy, xa, ya)});
          if (found == 1) c.push_back(c.back());
        }
        if (found == 2 && WithinEdge(xb, yb, xs[i], ys[i], xs[i + 1], ys[i + 1]))
          c.push_back({xb, yb, AngleFrom(cx, cy, xb, yb)});
      }
      SortByKey(&c);
      if (c.size() < 2) {
        if (inside(cx, cy)) out->insert(out->end(), p, p + 2);
        return;
      }
      CircleArcs(p, c, inside, out);
      return;
    }
    case geometry::OBJ_ARC: {
      const Arc a = ArcOf(p);
      for (std::size_t i = 0; i + 1 < n; ++i) {
        double xa, ya, xb, yb;
        const int found = geometry::IntersectLineArc(a.cx, a.cy, a.r, a.a0, a.a1, xs[i], ys[i], xs[i + 1], ys[i + 1],
                                                     &xa, &ya, &xb, &yb);
        if (found < 1) continue;
        if (WithinEdge(xa, ya, xs[i], ys[i], xs[i + 1], ys[i + 1])) {
          double key = AngleFrom(a.cx, a.cy, xa, ya);
          // Lifts the key into the range of a0 to a1. On an arc running from 90 to 390 a crossing
          // at 20 degrees becomes 380 and sorts near the end, where it belongs.
          if (key < a.a0) key += 360.0;
          if (listed(key)) continue;
          double t1, t2, t3, t4;
          // A lone point can be the edge merely touching the arc. It is taken as a cut only if the
          // full circle is met at two points.
          if (geometry::IntersectLineCircle(a.cx, a.cy, a.r, xs[i], ys[i], xs[i + 1], ys[i + 1], &t1, &t2, &t3, &t4) == 2)
            c.push_back({xa, ya, key});
        }
        if (found == 2 && WithinEdge(xb, yb, xs[i], ys[i], xs[i + 1], ys[i + 1])) {
          double key = AngleFrom(a.cx, a.cy, xb, yb);
          if (key < a.a0) key += 360.0;
          c.push_back({xb, yb, key});
        }
      }
      SortByKey(&c);
      auto inside_at = [&](double deg) {
        double x, y;
        PointAt(a.cx, a.cy, a.r, deg, &x, &y);
        return inside(x, y);
      };
      if (c.empty()) {
        if (inside_at(a.a0) || inside_at((a.a0 + a.a1) / 2)) out->insert(out->end(), p, p + 2);
        return;
      }
      double from = a.a0;
      for (std::size_t i = 0; i <= c.size(); ++i) {
        const double to = i < c.size() ? c[i].key : a.a1;
        if (inside_at((from + to) / 2)) AddArcPiece(p, from, to, out);
        from = to;
      }
      return;
    }
    default:
      return;
  }
}

// Does the same for a loop that is a true circle, without reducing it to edges. Lines and arcs are
// judged by their start point alone, and the stretches then alternate between inside and outside.
void ClipPrimitiveToCircle(const PrimitiveRecord* p, double cx, double cy, double r,
                           std::vector<PrimitiveRecord>* out) {
  // Points on the rim count as inside.
  auto inside = [&](double x, double y) { return std::hypot(x - cx, y - cy) <= r; };
  std::vector<Crossing> c;
  switch (p->type()) {
    case geometry::OBJ_LINE: {
      const double x1 = Get(p, line_f::x1), y1 = Get(p, line_f::y1);
      const double x2 = Get(p, line_f::x2), y2 = Get(p, line_f::y2);
      double xa, ya, xb, yb;
      const int found = geometry::IntersectLineCircle(cx, cy, r, x1, y1, x2, y2, &xa, &ya, &xb, &yb);
      auto add = [&](double x, double y) {
        const double t = Param(x, y, x1, y1, x2, y2);
        // Drops crossings beyond the ends of the pattern line.
        if (t >= 0.0 && t <= 1.0) c.push_back({x, y, t});
      };
      if (found >= 1) add(xa, ya);
      // A tangent point goes in twice, as entering and leaving at once. The zero-length stretch
      // between the two entries is then dropped by AddLinePiece.
      if (found == 1) add(xa, ya);
      if (found == 2) add(xb, yb);
      SortByKey(&c);
      const bool s = inside(x1, y1);
      const std::size_t k = c.size();
      if (k == 0) {
        if (s) out->push_back(*p);
        return;
      }
      if (k % 2 == 0 && s) {
        out->push_back(*p);
        return;
      }
      // For a circle of radius 5 about the origin and a line from (-10,0) to (10,0), the crossings
      // have keys 0.25 and 0.75. The start is outside, so the walk begins at index 1 and keeps
      // (-5,0) to (5,0).
      std::vector<double> px{x1}, py{y1};
      for (const Crossing& k2 : c) {
        px.push_back(k2.x);
        py.push_back(k2.y);
      }
      px.push_back(x2);
      py.push_back(y2);
      // Points p1, c0 .. c(k-1), p2: the inside stretches alternate,
      // starting with the first when p1 is inside.
      for (std::size_t i = s ? 0 : 1; i + 1 < px.size(); i += 2) AddLinePiece(*p, px[i], py[i], px[i + 1], py[i + 1], out);
      return;
    }
    case geometry::OBJ_CIRCLE: {
      const double pcx = Get(p, circle_f::x), pcy = Get(p, circle_f::y), pr = Get(p, circle_f::r);
      double xa, ya, xb, yb;
      const int found = geometry::IntersectCircleCircle(pcx, pcy, pr, cx, cy, r, &xa, &ya, &xb, &yb);
      // Keys are angles about the pattern circle's centre, not the loop's, because it is the
      // pattern circle that gets cut.
      if (found >= 1) c.push_back({xa, ya, AngleFrom(pcx, pcy, xa, ya)});
      if (found == 1) c.push_back(c.back());
      if (found == 2) c.push_back({xb, yb, AngleFrom(pcx, pcy, xb, yb)});
      SortByKey(&c);
      if (c.size() < 2) {
        if (inside(pcx, pcy)) out->insert(out->end(), p, p + 2);
        return;
      }
      CircleArcs(p, c, inside, out);
      return;
    }
    case geometry::OBJ_ARC: {
      const Arc a = ArcOf(p);
      double xa, ya, xb, yb;
      const int found = geometry::IntersectCircleArc(cx, cy, r, a.cx, a.cy, a.r, a.a0, a.a1, &xa, &ya, &xb, &yb);
      auto key_of = [&](double x, double y) {
        double key = AngleFrom(a.cx, a.cy, x, y);
        if (key < a.a0) key += 360.0;
        return key;
      };
      double t1, t2, t3, t4;
      // As with a polygon edge, a single point counts only if the two full circles meet twice,
      // which leaves out mere contact.
      if (found == 1 && geometry::IntersectCircleCircle(cx, cy, r, a.cx, a.cy, a.r, &t1, &t2, &t3, &t4) == 2)
        c.push_back({xa, ya, key_of(xa, ya)});
      if (found == 2) {
        c.push_back({xa, ya, key_of(xa, ya)});
        c.push_back({xb, yb, key_of(xb, yb)});
      }
      SortByKey(&c);
      double sx, sy;
      PointAt(a.cx, a.cy, a.r, a.a0, &sx, &sy);
      const bool s = inside(sx, sy);
      if (c.empty()) {
        if (s) out->insert(out->end(), p, p + 2);
        return;
      }
      // The same alternation as for lines, in angles. An arc from 0 to 180 that starts inside and
      // crosses at 60 gives the piece 0 to 60 and skips the rest.
      std::vector<double> keys{a.a0};
      for (const Crossing& k : c) keys.push_back(k.key);
      keys.push_back(a.a1);
      for (std::size_t i = s ? 0 : 1; i + 1 < keys.size(); i += 2) AddArcPiece(p, keys[i], keys[i + 1], out);
      return;
    }
    default:
      return;
  }
}

// ----- The fill

CustomHatchResult ComputeCustomHatch(const document::COrvaneDoc& doc, command::CommandView* view,
                                     const PrimitiveRecord* boundary, int count,
                                     const HatchPattern& pattern, const CustomHatchOptions& options,
                                     std::vector<PrimitiveRecord>* pieces) {
  // Any result other than kDone leaves `pieces` empty, and kDone may do so too when there is
  // nothing to fill.
  pieces->clear();
  if (!boundary || count <= 0) return CustomHatchResult::kNoBoundary;
  const auto& page = doc.page_settings();
  const double unit = page.unit_ratio;
  // Lengths from the options and the pattern are multiplied by this. With `plot` on and a drawing
  // scale of 0.01 the factor is 100, so a size of 5 becomes 500 in the drawing.
  const double factor = options.plot ? 1.0 / page.drawing_scale : unit;
  auto len = [&](double v) { return v * factor; };
  if (!std::isfinite(factor) || !(factor > 0)) return CustomHatchResult::kBadPattern;

  double bx0, by0, bx1, by1;
  if (!BoundaryBounds(doc, boundary, count, &bx0, &by0, &bx1, &by1)) return CustomHatchResult::kDone;
  double cx = (bx0 + bx1) * 0.5, cy = (by0 + by1) * 0.5;
  // The base point replaces the middle of the boundary as the turning centre and later also
  // anchors the grid.
  if (options.base_point_on) {
    cx = options.base_x;
    cy = options.base_y;
  }
  HatchOptions turn;
  turn.rotate_on = options.rotate_on;
  turn.rotate = options.rotate;
  const double angle = HatchAngle(turn, view);
  if (!std::isfinite(angle) || !std::isfinite(cx) || !std::isfinite(cy)) return CustomHatchResult::kBadPattern;

  // The regions, of a copy turned into the pattern's frame.
  std::vector<PrimitiveRecord> copy(boundary, boundary + count);
  copy.push_back(geometry::EndMarkerRecord());
  // The boundary is turned back by the angle so that cells can be laid parallel to the axes. Its
  // box has to be measured again, as the turned shape covers a different range.
  if (angle != 0.0) {
    const double a = -angle;
    geometry::RotatePrimitives(copy.data(), count, cx, cy, 0.0, a, std::cos(a * geometry::kDegToRad), std::sin(a * geometry::kDegToRad));
    if (!BoundaryBounds(doc, copy.data(), count, &bx0, &by0, &bx1, &by1)) return CustomHatchResult::kDone;
  }
  HatchRegion region;
  if (!region.Build(copy.data(), count, unit * options.err)) return CustomHatchResult::kLoopsFailed;
  if (region.loop_count() == 0) return CustomHatchResult::kDone;
  // The polygon clipper knows straight edges only, so one arc in any loop refuses the whole fill
  // before a tile is laid.
  for (int i = 0; i < region.loop_count(); ++i) {
    const geometry::RecordBuffer& loop = region.loop(i);
    for (int k = 0; k < loop.count(); ++k)
      if (loop[k].type() == geometry::OBJ_ARC) return CustomHatchResult::kArcInRegion;
  }

  // The pattern: points dropped, scaled to the drawing, sized and spaced.
  std::vector<PrimitiveRecord> cell;
  for (std::size_t i = 0; i < pattern.records.size();) {
    const PrimitiveRecord& r = pattern.records[i];
    if (r.type() == geometry::EMARK) break;
    // The step is at least 1 and never more than the records left, so a record count of 0 cannot
    // stall the loop and too large a one cannot run past the end.
    const int step = std::max(1, std::min<int>(r.nrec(), static_cast<int>(pattern.records.size() - i)));
    if (r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_CIRCLE || r.type() == geometry::OBJ_ARC)
      cell.insert(cell.end(), &r, &r + step);
    i += step;
  }
  if (cell.empty()) return CustomHatchResult::kBadPattern;
  const int cell_count = static_cast<int>(cell.size());
  cell.push_back(geometry::EndMarkerRecord());
  double px0, py0, px1, py1;
  if (!BoundaryBounds(doc, cell.data(), cell_count, &px0, &py0, &px1, &py1)) return CustomHatchResult::kBadPattern;
  geometry::ScalePrimitives(cell.data(), cell_count, px0, py0, 0, factor, factor, 0, 0);
  double ox = 0, oy = 0;
  // The offset from the pattern's lower-left corner to its origin needs the bounds from before
  // scaling, so it is taken ahead of the next measurement. Corner 10, origin 14 and factor 2 give
  // 8.
  if (options.origin_on) {
    ox = (pattern.origin_x - px0) * factor;
    oy = (pattern.origin_y - py0) * factor;
  }
  if (!BoundaryBounds(doc, cell.data(), cell_count, &px0, &py0, &px1, &py1)) return CustomHatchResult::kBadPattern;
  if (options.size_x_on || options.size_y_on) {
    const double sx = std::fabs(px0 + px1) * 0.5, sy = std::fabs(py0 + py1) * 0.5;
    // Stretches the present extent to the requested one: a pattern 20 wide with a requested width
    // of 50 gets 2.5. A pattern with no extent in that direction gives no finite factor and is
    // refused.
    const double fx = options.size_x_on ? len(options.size_x) / (px1 - px0) : 1.0;
    const double fy = options.size_y_on ? len(options.size_y) / (py1 - py0) : 1.0;
    if (!std::isfinite(fx) || !std::isfinite(fy)) return CustomHatchResult::kBadPattern;
    geometry::ScalePrimitives(cell.data(), cell_count, sx, sy, 0, fx, fy, 0, 0);
    if (!BoundaryBounds(doc, cell.data(), cell_count, &px0, &py0, &px1, &py1)) return CustomHatchResult::kBadPattern;
    if (options.origin_on) {
      ox *= fx;
      oy *= fy;
    }
  }
  const double lx = options.left_on ? len(options.left) : 0.0;
  const double ly = options.under_on ? len(options.under) : 0.0;
  // Kept before the margins widen the cell, because tiles are later placed by the corner of the
  // drawn pattern. A pattern from 0 to 10 with left 2 and right 3 fills a cell from -2 to 13, 15
  // wide.
  const double ax = px0, ay = py0;  // the pattern's own lower-left corner
  ox += lx;
  oy += ly;
  px0 -= lx;
  py0 -= ly;
  if (options.right_on) px1 += len(options.right);
  if (options.upper_on) py1 += len(options.upper);
  const double w = std::fabs(px1 - px0), h = std::fabs(py1 - py0);
  // A cell without width or height would never step the grid on.
  if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return CustomHatchResult::kBadPattern;

  double tx0 = bx0, ty0 = by0, tx1 = bx1, ty1 = by1;
  if (options.base_point_on) {
    const double qx = options.base_x, qy = options.base_y;
    // Moves the start to a whole number of cells from the base point. With base 0, cell height 10
    // and no offset, a boundary starting at -25 gives trunc(2.5) + 1 = 3 cells and a start at -30.
    ty0 = qy - (std::trunc((qy - (ty0 - oy)) / h) + 1) * h;
    // Shifts the grid by the origin's offset within the cell, so that the pattern's origin, not
    // the cell corner, falls on the base point.
    if (options.origin_on) ty0 -= oy;
    ty1 = (std::trunc((oy + ty1 - qy) / h) + 1) * h + qy + (h - oy);
    tx0 = qx - (std::trunc((qx - (tx0 - ox)) / w) + 1) * w;
    if (options.origin_on) tx0 -= ox;
    tx1 = (std::trunc((ox + tx1 - qx) / w) + 1) * w + qx + (w - ox);
  }
  // The counts stay doubles, so a tiny cell in a large boundary cannot overflow an int.
  const double columns = std::ceil((tx1 - tx0) / w), rows = std::ceil((ty1 - ty0) / h);
  if (!std::isfinite(columns) || !std::isfinite(rows)) return CustomHatchResult::kBadPattern;

  // Current attributes replace those of the pattern file. They go into the first record of each
  // primitive; the step by record count passes over the second record of circles and arcs.
  if (options.active_on) {
    PrimitiveRecord current{};
    doc.GetCurrentAttributes(&current);
    for (int i = 0; i < cell_count;) {
      PrimitiveRecord& r = cell[i];
      r.set_attr(current.attr());
      r.set_color(current.color());
      r.set_ltype(current.ltype());
      r.set_width(current.width());
      r.set_material(current.material());
      r.set_group(current.group());
      i += std::max<int>(1, r.nrec());
    }
  }

  // A work copy that is refilled from `cell` for each tile, so moves never add up and no memory is
  // allocated per tile.
  std::vector<PrimitiveRecord> tile(cell);
  for (int i = 0; i < region.loop_count(); ++i) {
    const geometry::RecordBuffer& loop = region.loop(i);
    double rx0, ry0, rx1, ry1;
    if (!BoundaryBounds(doc, loop.data(), loop.count(), &rx0, &ry0, &rx1, &ry1)) continue;
    double ccx = 0, ccy = 0, cr = 0;
    const bool circle = region.LoopCircle(i, &ccx, &ccy, &cr);
    ClipPolygon polygon;
    if (!circle) {
      const geometry::RecordBuffer& joined = region.loop_polygon(i);
      for (int k = 0; k < joined.count(); ++k) {
        if (joined[k].type() != geometry::OBJ_LINE) continue;
        polygon.xs.push_back(Get(&joined[k], line_f::x1));
        polygon.ys.push_back(Get(&joined[k], line_f::y1));
      }
      // Fewer than three corners enclose no area. Otherwise the first corner is repeated, as
      // IsInsidePolygon and the clipper expect.
      if (polygon.xs.size() < 3) continue;
      polygon.xs.push_back(polygon.xs[0]);
      polygon.ys.push_back(polygon.ys[0]);
    }
    const std::size_t region_start = pieces->size();
    int tiles = 0;
    // Cells are counted, never accumulated, so round-off cannot add or
    // lose a column.
    for (double col = 0; col < columns; ++col) {
      const double x = tx0 + col * w;
      for (double row = 0; row < rows; ++row) {
        const double y = ty0 + row * h;
        // Asked for every tile so that a long fill can be stopped; pieces already made are thrown
        // away.
        if (view && view->CheckCancel()) {
          pieces->clear();
          return CustomHatchResult::kCancelled;
        }
        std::copy(cell.begin(), cell.end(), tile.begin());
        // Puts the pattern's own corner one left and one lower margin inside the cell. With the
        // corner at 4, the cell at 100 and a left margin of 2, the move is 98 and the corner lands
        // on 102.
        geometry::MovePrimitives(tile.data(), cell_count, x + lx - ax, y + ly - ay, 0);
        double ex0, ey0, ex1, ey1;
        if (!BoundaryBounds(doc, tile.data(), cell_count, &ex0, &ey0, &ex1, &ey1)) continue;
        // A tile whose box overlaps the region's takes part, also when the
        // region is narrower than a tile.
        if (ex1 < rx0 || ex0 > rx1 || ey1 < ry0 || ey0 > ry1) continue;
        ++tiles;
        for (int k = 0; k < cell_count;) {
          const PrimitiveRecord* r = tile.data() + k;
          if (circle)
            ClipPrimitiveToCircle(r, ccx, ccy, cr, pieces);
          else
            ClipPrimitiveToPolygon(r, polygon, pieces);
          k += std::max<int>(1, r->nrec());
        }
      }
    }
    // One loop that no tile reaches ends the whole fill, and the pieces of earlier loops are
    // discarded too.
    if (tiles == 0) {
      pieces->clear();
      return CustomHatchResult::kNoTile;
    }
    if (angle != 0.0 && pieces->size() > region_start) {
      // Only the pieces of this loop are turned into the drawing's frame; those before
      // `region_start` have already been turned and must not be turned twice.
      const int added = static_cast<int>(pieces->size() - region_start);
      geometry::RotatePrimitives(pieces->data() + region_start, added, cx, cy, 0.0, angle,
                                 std::cos(angle * geometry::kDegToRad), std::sin(angle * geometry::kDegToRad));
    }
  }
  return CustomHatchResult::kDone;
}

CustomHatchResult FillCustomHatch(document::COrvaneDoc& doc, command::CommandView* view, int first,
                                  int count, const HatchPattern& pattern, CustomHatchOptions& options) {
  if (view) view->CheckCancel();  // an Escape still held from before is used up
  if (count <= 0) {
    if (doc.CountSelectedRecords() == 0 || !doc.MoveSelectionToEnd(&first, &count))
      return CustomHatchResult::kNoBoundary;
    // The boundary is every record from the first moved primitive to the
    // end: the move counts primitives, and a circle or a polyline holds
    // more than one record.
    count = doc.used_count() - first;
  }
  if (first < 0 || count <= 0 || first + count > doc.used_count()) return CustomHatchResult::kNoBoundary;
  // Lives to the end of the function, so it is in force both while ComputeCustomHatch reads the
  // current attributes and while the records are added.
  GroupScope group(&doc, options.group_on != 0, &options.group, options.group_advance != 0);
  std::vector<PrimitiveRecord> pieces;
  const CustomHatchResult result =
      ComputeCustomHatch(doc, view, doc.records() + first, count, pattern, options, &pieces);
  // Returning here when nothing was made avoids leaving an empty undo step.
  if (result != CustomHatchResult::kDone || pieces.empty()) return result;
  // Taken before the end marker is appended, so the marker is not counted among the records to
  // add.
  const int n = static_cast<int>(pieces.size());
  pieces.push_back(geometry::EndMarkerRecord());
  // Room is made before the undo step is opened, so a refusal here has no step to take back.
  if (!MakeRoomForRun(&doc, n)) {
    platform::ErrorBeep();
    return CustomHatchResult::kFull;
  }
  doc.BeginUndoStep();
  geometry::AddRecordsOptions add;
  add.clear_links = true;
  add.message_id = kCustomHatchFullMessage;
  if (!geometry::AddRecordsToDocument(doc, pieces.data(), n, add, nullptr, nullptr)) {
    // Takes back the step just opened, along with whatever part of the run had been added to it.
    doc.UndoStep();
    platform::ErrorBeep();
    return CustomHatchResult::kFull;
  }
  return CustomHatchResult::kDone;
}

}  // namespace commands::draw
