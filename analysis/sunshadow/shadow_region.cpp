/*
 * Computes the boundary of a union of polygons with holes, and the runs of a line that lie inside
 * one ring. For the union, each edge is cut where others meet it, the cut points are snapped to
 * shared vertex ids, and pieces with the union on exactly one side are chained into loops. That
 * order matters, because shared ids let equal pieces be recognised and let one piece be followed
 * by the next. Clipping takes a path of its own, cutting a line at the ring's edges and judging
 * each piece by its midpoint. Both rest on the same even-odd test, and no state outlives a call.
 */
#include "analysis/sunshadow/shadow_region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace analysis::sunshadow {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }

// Starts inverted, so the first Add sets all four limits and a box without points holds nothing.
struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void Add(Vec2 p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  bool Holds(Vec2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// One directed polygon edge. The cuts are filled only after all pairs are tested, since CutPair
// reports into a separate list.
struct Segment {
  Vec2 a, b;
  Box box;
  std::vector<std::pair<double, int>> cuts;  // parameter along a->b, vertex id
};

// Vertices closer than the tolerance are one vertex, found through a grid of
// cells a few tolerances wide.
class VertexPool {
 public:
  // A cell is four tolerances wide, so a vertex within the tolerance of a point lies in the
  // point's own cell or a neighbouring one, and Find needs to look at nine cells only.
  explicit VertexPool(double tolerance) : tol_(tolerance), cell_(tolerance * 4) {}
  // Returns the id of a stored vertex within the tolerance in both x and y, or stores p as a new
  // one. A vertex keeps the coordinates it was first stored with, so the order of calls decides
  // which point stands for a cluster.
  int Find(Vec2 p) {
    const std::int64_t cx = static_cast<std::int64_t>(std::floor(p.x / cell_));
    const std::int64_t cy = static_cast<std::int64_t>(std::floor(p.y / cell_));
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        auto it = cells_.find(Key(cx + dx, cy + dy));
        if (it == cells_.end()) continue;
        for (int id : it->second) {
          if (std::fabs(points_[id].x - p.x) <= tol_ && std::fabs(points_[id].y - p.y) <= tol_) {
            return id;
          }
        }
      }
    }
    points_.push_back(p);
    const int id = static_cast<int>(points_.size()) - 1;
    cells_[Key(cx, cy)].push_back(id);
    return id;
  }
  Vec2 At(int id) const { return points_[id]; }

 private:
  // Different cells may share a key. Find compares coordinates for each candidate, so a collision
  // costs only extra comparisons.
  static std::uint64_t Key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull) ^ static_cast<std::uint64_t>(y);
  }
  double tol_, cell_;
  std::vector<Vec2> points_;
  std::unordered_map<std::uint64_t, std::vector<int>> cells_;
};

// Where segment s meets segment t: cut points recorded on both. Parameters
// near an end take the end point itself, so shared corners stay exact.
void CutPair(Segment& s, Segment& t, int si, int ti, double tol,
             std::vector<std::pair<int, std::pair<double, Vec2>>>& out) {
  const Vec2 d1 = Sub(s.b, s.a), d2 = Sub(t.b, t.a);
  const double l1 = std::sqrt(Dot(d1, d1)), l2 = std::sqrt(Dot(d2, d2));
  const double denom = Cross(d1, d2);
  const Vec2 w = Sub(t.a, s.a);
  // Both limits are lengths, not fractions, so the tolerance means the same on short and long
  // segments. With a = (0,0), d = (10,0) and p = (4,0), u is 40 / 100 = 0.4. The length must not
  // be zero; UnionOutline leaves such edges out.
  auto on_segment = [tol](Vec2 a, Vec2 d, double len, Vec2 p, double* param) {
    const double u = Dot(Sub(p, a), d) / (len * len);
    if (u * len < -tol || (u - 1) * len > tol) return false;
    const double dist = std::fabs(Cross(d, Sub(p, a))) / len;
    if (dist > tol) return false;
    *param = std::clamp(u, 0.0, 1.0);
    return true;
  };
  // Ends of one lying on the other (T-junctions and collinear overlaps).
  double u;
  bool any_end = false;
  for (Vec2 p : {t.a, t.b}) {
    if (on_segment(s.a, d1, l1, p, &u)) {
      out.push_back({si, {u, p}});
      any_end = true;
    }
  }
  for (Vec2 p : {s.a, s.b}) {
    if (on_segment(t.a, d2, l2, p, &u)) {
      out.push_back({ti, {u, p}});
      any_end = true;
    }
  }
  // The cross product is l1 * l2 * sine of the angle, so the first test skips nearly parallel
  // pairs whatever their lengths. Where an end already lies on the other segment, a computed
  // crossing could add a second vertex right beside it.
  if (std::fabs(denom) <= 1e-12 * l1 * l2 || any_end) return;
  // Solves s.a + ps * d1 = t.a + pt * d2. For s from (0,0) to (4,0) and t from (1,-1) to (1,3),
  // denom is 16 and both parameters are 4 / 16 = 0.25, which gives the point (1,0).
  const double ps = Cross(w, d2) / denom;
  const double pt = Cross(w, d1) / denom;
  if (ps <= 0 || ps >= 1 || pt <= 0 || pt >= 1) return;
  const Vec2 p{s.a.x + ps * d1.x, s.a.y + ps * d1.y};
  // Both segments get the identical point, so the pool gives both the same vertex id.
  out.push_back({si, {ps, p}});
  out.push_back({ti, {pt, p}});
}

// Drops vertices that lie on the straight line through their neighbours.
void MergeCollinear(Ring2& ring, double tol) {
  // Removing a vertex gives its neighbours new neighbours, so passes repeat until one changes
  // nothing.
  bool changed = true;
  while (changed && ring.size() >= 3) {
    changed = false;
    for (std::size_t i = 0; i < ring.size() && ring.size() >= 3; ++i) {
      const Vec2 p = ring[(i + ring.size() - 1) % ring.size()];
      const Vec2 q = ring[i];
      const Vec2 r = ring[(i + 1) % ring.size()];
      const Vec2 d = Sub(r, p);
      const double len = std::sqrt(Dot(d, d));
      // The dot product keeps a vertex where the line doubles back: for p = (0,0), q = (5,0), r =
      // (2,0) it is -15, so q stays although all three are collinear.
      const bool same = std::fabs(q.x - p.x) <= tol && std::fabs(q.y - p.y) <= tol;
      if (same || (len > 0 && std::fabs(Cross(d, Sub(q, p))) / len <= tol &&
                   Dot(Sub(q, p), Sub(r, q)) >= 0)) {
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
        changed = true;
        // At i = 0 this wraps around and the loop's increment brings it back to 0, so the vertex
        // that moved into this place is tested next.
        --i;
      }
    }
  }
}

}  // namespace

// Shoelace sum: (0,0), (2,0), (2,1), (0,1) gives (0 + 2 + 2 + 0) / 2 = 2. The same ring reversed
// gives -2, and an empty ring 0.
double RingArea(const Ring2& ring) {
  double a = 0;
  for (std::size_t i = 0, n = ring.size(); i < n; ++i) a += Cross(ring[i], ring[(i + 1) % n]);
  return a / 2;
}

// Counts the edges crossed by a ray from p towards positive x. The strict comparison on both ends
// counts a corner at the ray's height for only one of two edges passing through it, and rules out
// horizontal edges, so the division never has a zero divisor.
bool PointInRing(const Ring2& ring, Vec2 p) {
  bool in = false;
  for (std::size_t i = 0, n = ring.size(), j = n - 1; i < n; j = i++) {
    const Vec2 a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

bool PointInShape(const Shape2& shape, Vec2 p) {
  if (!PointInRing(shape.outline, p)) return false;
  for (const Ring2& h : shape.holes) {
    if (PointInRing(h, p)) return false;
  }
  return true;
}

// The direction of the input rings does not matter, because sides are found by even-odd tests and
// the pieces are turned afterwards.
std::vector<Ring2> UnionOutline(const std::vector<Shape2>& shapes) {
  std::vector<Segment> segments;
  std::vector<Box> shape_boxes;
  Box all;
  for (const Shape2& shape : shapes) {
    Box box;
    auto add_ring = [&](const Ring2& ring) {
      for (std::size_t i = 0, n = ring.size(); i < n; ++i) {
        Segment s;
        s.a = ring[i];
        s.b = ring[(i + 1) % n];
        box.Add(s.a);
        // Zero-length edges have no direction, and later steps divide by the length.
        if (s.a.x == s.b.x && s.a.y == s.b.y) continue;
        s.box.Add(s.a);
        s.box.Add(s.b);
        segments.push_back(std::move(s));
      }
    };
    add_ring(shape.outline);
    for (const Ring2& h : shape.holes) add_ring(h);
    shape_boxes.push_back(box);
    all.Add({box.x0, box.y0});
    all.Add({box.x1, box.y1});
  }
  if (segments.empty()) return {};
  const double scale = std::max({all.x1 - all.x0, all.y1 - all.y0, 1e-300});
  const double magnitude = std::max({std::fabs(all.x0), std::fabs(all.x1), std::fabs(all.y0),
                                     std::fabs(all.y1), scale});
  // The tolerance follows the extent, but also the distance from the origin, where doubles are
  // coarser. For shapes 100 wide near 5,000,000 it is max(1e-8, 5e-8) = 5e-8. The side distance is
  // 100 times that, so the test points stand clear of snapping errors.
  const double tol = std::max(scale * 1e-10, magnitude * 1e-14);
  const double side = std::max(scale * 1e-8, magnitude * 1e-12);

  // Cut every segment where others meet it; sweep in x to skip far pairs.
  std::vector<int> order(segments.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(),
            [&](int a, int b) { return segments[a].box.x0 < segments[b].box.x0; });
  std::vector<std::pair<int, std::pair<double, Vec2>>> cuts;
  for (std::size_t oi = 0; oi < order.size(); ++oi) {
    Segment& s = segments[order[oi]];
    for (std::size_t oj = oi + 1; oj < order.size(); ++oj) {
      Segment& t = segments[order[oj]];
      // The order is by left edge, so no later segment can reach s either.
      if (t.box.x0 > s.box.x1 + tol) break;
      if (t.box.y0 > s.box.y1 + tol || t.box.y1 < s.box.y0 - tol) continue;
      CutPair(s, t, order[oi], order[oj], tol, cuts);
    }
  }
  VertexPool pool(tol);
  for (Segment& s : segments) {
    // Corners enter the pool before any crossing, so a cut point close to a corner takes over the
    // corner's id and coordinates.
    s.cuts.push_back({0.0, pool.Find(s.a)});
    s.cuts.push_back({1.0, pool.Find(s.b)});
  }
  for (const auto& c : cuts) segments[c.first].cuts.push_back({c.second.first, pool.Find(c.second.second)});

  // Pieces between consecutive cuts, each once however many edges share it.
  auto inside = [&](Vec2 p) {
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      if (shape_boxes[i].Holds(p) && PointInShape(shapes[i], p)) return true;
    }
    return false;
  };
  std::unordered_set<std::uint64_t> seen;
  std::vector<std::pair<int, int>> pieces;  // union on the left
  for (Segment& s : segments) {
    std::sort(s.cuts.begin(), s.cuts.end());
    for (std::size_t k = 0; k + 1 < s.cuts.size(); ++k) {
      const int a = s.cuts[k].second, b = s.cuts[k + 1].second;
      // Cuts snapped to the same vertex leave a piece without length, for example when several
      // edges meet in one corner.
      if (a == b) continue;
      // The smaller id goes in the upper half, so 3 to 7 and 7 to 3 give the same key and a shared
      // edge is judged once.
      const std::uint64_t key = (static_cast<std::uint64_t>(std::min(a, b)) << 32) |
                                static_cast<std::uint32_t>(std::max(a, b));
      if (!seen.insert(key).second) continue;
      const Vec2 pa = pool.At(a), pb = pool.At(b);
      const Vec2 d = Sub(pb, pa);
      const double len = std::sqrt(Dot(d, d));
      const Vec2 mid{(pa.x + pb.x) / 2, (pa.y + pb.y) / 2};
      // The left normal, scaled to the side distance: for a piece running towards positive x it
      // points to positive y.
      const Vec2 n{-d.y / len * side, d.x / len * side};
      const bool left = inside({mid.x + n.x, mid.y + n.y});
      const bool right = inside({mid.x - n.x, mid.y - n.y});
      // A piece with the union on both sides is interior, and one with it on neither side bounds
      // nothing; both are dropped. A piece with the union on its right is stored reversed.
      if (left && !right) pieces.push_back({a, b});
      if (right && !left) pieces.push_back({b, a});
    }
  }

  // Chain the pieces into loops; at a vertex met by several, turn to the
  // first outgoing piece clockwise from the way back, which keeps the union
  // on the left and separates regions that only touch at a corner.
  std::unordered_map<int, std::vector<int>> outgoing;
  for (std::size_t i = 0; i < pieces.size(); ++i) outgoing[pieces[i].first].push_back(static_cast<int>(i));
  std::vector<bool> used(pieces.size(), false);
  std::vector<Ring2> loops;
  for (std::size_t start = 0; start < pieces.size(); ++start) {
    if (used[start]) continue;
    Ring2 loop;
    int current = static_cast<int>(start);
    used[current] = true;
    const int first_vertex = pieces[current].first;
    loop.push_back(pool.At(first_vertex));
    bool closed = false;
    // Each step uses up a piece, so a chain cannot be longer than the number of pieces.
    for (std::size_t guard = 0; guard <= pieces.size(); ++guard) {
      const int v = pieces[current].second;
      if (v == first_vertex) {
        closed = true;
        break;
      }
      loop.push_back(pool.At(v));
      const Vec2 back = Sub(pool.At(pieces[current].first), pool.At(v));
      int best = -1;
      double best_angle = 1e300;
      for (int cand : outgoing[v]) {
        if (used[cand]) continue;
        const Vec2 o = Sub(pool.At(pieces[cand].second), pool.At(v));
        // Clockwise angle from the way back, in (0, 2 pi]. Arriving eastwards, a turn north gives
        // pi / 2 and a turn south 3 pi / 2, so north is taken; going straight back gives 2 pi and
        // comes last.
        double cw = -std::atan2(Cross(back, o), Dot(back, o));
        if (cw <= 0) cw += 2 * kPi;
        if (cw < best_angle) {
          best_angle = cw;
          best = cand;
        }
      }
      if (best < 0) break;
      used[best] = true;
      current = best;
    }
    // A chain that ran into a dead end is discarded, and its pieces stay used.
    if (!closed) continue;
    MergeCollinear(loop, tol * 10);
    // The absolute area is tested because holes run clockwise and have a negative one. Slivers of
    // about the tolerance in width are dropped.
    if (loop.size() >= 3 && std::fabs(RingArea(loop)) > tol * scale) loops.push_back(std::move(loop));
  }
  return loops;
}

std::vector<ClippedLine> ClipLineToRing(const std::vector<Vec2>& line, bool closed,
                                        const Ring2& clip) {
  struct Piece {
    Vec2 a, b;
    bool in;
  };
  std::vector<Piece> pieces;
  const std::size_t n = line.size();
  // The test for zero keeps the unsigned n - 1 from wrapping on an empty line.
  const std::size_t edges = closed ? n : (n == 0 ? 0 : n - 1);
  for (std::size_t i = 0; i < edges; ++i) {
    const Vec2 a = line[i], b = line[(i + 1) % n];
    const Vec2 d = Sub(b, a);
    std::vector<double> ts{0.0, 1.0};
    for (std::size_t k = 0, m = clip.size(); k < m; ++k) {
      const Vec2 c = clip[k], e = Sub(clip[(k + 1) % m], c);
      const double denom = Cross(d, e);
      if (denom == 0) continue;
      const Vec2 w = Sub(c, a);
      // t runs along the line's edge and u along the ring's. From (0,0) to (10,0) against the ring
      // edge (4,-1) to (4,1), t is 8 / 20 = 0.4 and u is 10 / 20 = 0.5.
      const double t = Cross(w, e) / denom, u = Cross(w, d) / denom;
      if (t > 0 && t < 1 && u >= 0 && u <= 1) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    for (std::size_t k = 0; k + 1 < ts.size(); ++k) {
      // A line through a ring corner can be cut by both edges there, giving the same t twice.
      if (ts[k + 1] - ts[k] <= 1e-12) continue;
      const Vec2 p{a.x + d.x * ts[k], a.y + d.y * ts[k]};
      const Vec2 q{a.x + d.x * ts[k + 1], a.y + d.y * ts[k + 1]};
      // No cut lies within a piece, so its midpoint speaks for the whole of it.
      pieces.push_back({p, q, PointInRing(clip, {(p.x + q.x) / 2, (p.y + q.y) / 2})});
    }
  }
  std::vector<ClippedLine> out;
  if (pieces.empty()) return out;
  const bool all_in = std::all_of(pieces.begin(), pieces.end(), [](const Piece& p) { return p.in; });
  // Returns the given points themselves, without the cut points a rebuilt line might carry.
  if (closed && all_in) {
    ClippedLine whole;
    whole.points = line;
    whole.closed = true;
    out.push_back(std::move(whole));
    return out;
  }
  // The search below ends, because a closed line with no piece outside has already been returned.
  std::size_t first = 0;
  if (closed) {
    // Start right after a piece outside, so no run is split at the seam.
    while (pieces[first].in) ++first;
  }
  ClippedLine run;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[(first + k) % pieces.size()];
    if (!p.in) {
      if (run.points.size() >= 2) out.push_back(std::move(run));
      run = {};
      continue;
    }
    // Consecutive inside pieces join end to start, so only the first adds its start point.
    if (run.points.empty()) run.points.push_back(p.a);
    run.points.push_back(p.b);
  }
  // The last run has no outside piece after it to close it in the loop.
  if (run.points.size() >= 2) out.push_back(std::move(run));
  return out;
}

}  // namespace analysis::sunshadow
