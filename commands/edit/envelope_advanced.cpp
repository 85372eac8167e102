/*
 * Cuts each gathered line at its meeting points and keeps the spans that a score table allows.
 * EnvelopeAdvanced passes one EnvelopeRun through fixed steps: merge, collect points, order them,
 * score, rebuild. Lines and points refer to each other by index, so a merged line stays in the
 * list with keep false. A meeting point is one entry shared by two lines, and its score adds up
 * what both give it. Scoring and rebuilding go by position along a line, so the points must be
 * sorted first.
 */
#include "commands/edit/envelope_advanced.h"

#include <algorithm>
#include <utility>

#include "commands/edit/join_geometry.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;

struct Pt {
  double x = 0, y = 0;
};

Pt StartOf(const PrimitiveRecord& r) { return {Get(&r, line::x1), Get(&r, line::y1)}; }
Pt EndOf(const PrimitiveRecord& r) { return {Get(&r, line::x2), Get(&r, line::y2)}; }

void SetEnds(PrimitiveRecord* r, Pt a, Pt b) {
  Set(r, line::x1, a.x);
  Set(r, line::y1, a.y);
  Set(r, line::x2, b.x);
  Set(r, line::y2, b.y);
}

// The line's ends with the second made exactly axis-parallel when it is
// within 1e-6 degree of it.
std::pair<Pt, Pt> Squared(const PrimitiveRecord& r) {
  // The exact x comparisons that recognise a vertical line work for nearly vertical ones only
  // because the end is squared here.
  Pt a = StartOf(r), b = EndOf(r);
  SquareSegmentEnd(a.x, a.y, &b.x, &b.y);
  return {a, b};
}

bool Inside(double x, double y, const RangeRect& r) {
  return geometry::CalcOutcode(x, y, r.xmin, r.xmax, r.ymin, r.ymax) == 0;
}

// Whether P lies outside the span of the (oriented) line; its ends count as
// within.
bool Beyond(const EnvelopePoint& p, const PrimitiveRecord& r) {
  // P lies on the infinite line already, so one coordinate decides.
  const auto [s, e] = Squared(r);
  if (s.x == e.x) return p.y < std::min(s.y, e.y) || p.y > std::max(s.y, e.y);
  return p.x < std::min(s.x, e.x) || p.x > std::max(s.x, e.x);
}

}  // namespace

int EnvelopeWeight(bool beyond_this, bool beyond_partner, bool at_end) {
  // Both lines add their weight to the point. A point beyond one line but within the other gets 27
  // or 30 from the first and 12 or 20 from the second, for example 27 + 12 = 39; within both spans
  // it can get 3 + 3 = 6.
  if (!beyond_this && !beyond_partner) return at_end ? 7 : 3;
  if (!beyond_this) return at_end ? 20 : 12;
  if (!beyond_partner) return at_end ? 30 : 27;
  return at_end ? 64 : 52;
}

bool EnvelopeSpanRemoved(int a, int b) {
  if (a > b) std::swap(a, b);
  auto among = [b](std::initializer_list<int> removing) {
    return std::find(removing.begin(), removing.end(), b) != removing.end();
  };
  // Scores 6 and 12 remove the span, 0 and 12 keep it. A smaller score without a case of its own,
  // such as 20 or 52, removes it.
  switch (a) {
    case 0: return among({0, 6, 7, 27, 30, 39});
    case 1: case 7: case 14: return false;
    case 3: return among({6, 10, 39});
    case 6: return among({6, 7, 10, 12, 27, 30, 39, 42, 47, 52});
    case 10: return among({10, 39, 42});
    case 12: return among({39, 47});
    case 27: return among({27, 42});
    case 30: case 39: return among({39});
    case 42: return among({47});
    default: return true;
  }
}

bool IsCollinear(double ax, double ay, double bx, double by, double cx, double cy, double dx,
                 double dy) {
  const double d0 = geometry::CalcAngleDeg(bx - ax, by - ay);
  const double others[3][2] = {{dx - cx, dy - cy}, {cx - ax, cy - ay}, {dx - ax, dy - ay}};
  for (const auto& v : others) {
    // A point that coincides with A has no direction: it lies on the line.
    if (v[0] == 0 && v[1] == 0) continue;
    // Directions count as undirected: a difference of 180 folds to 0 and one of 359.9999995 to
    // 0.0000005, so it does not matter which way a line was drawn.
    double diff = d0 - geometry::CalcAngleDeg(v[0], v[1]);
    geometry::NormalizeAngleDeg(&diff);
    if (diff > 180) diff = 360 - diff;
    if (diff > 90) diff = 180 - diff;
    if (!(diff < 1e-6)) return false;
  }
  return true;
}

void MergeCollinearLines(std::vector<EnvelopeLine>* lines) {
  for (std::size_t i = 0; i < lines->size(); ++i) {
    EnvelopeLine& li = (*lines)[i];
    if (!li.keep) continue;
    auto [a, b] = Squared(li.line);
    for (std::size_t j = i + 1; j < lines->size(); ++j) {
      EnvelopeLine& lj = (*lines)[j];
      if (!lj.keep || lj.group != li.group) continue;
      auto [c, d] = Squared(lj.line);
      if (!IsCollinear(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y)) continue;
      // A becomes the first and B the last of the four along the line.
      const bool vertical = a.x == b.x;
      auto beyond = [vertical](Pt p, Pt q) { return vertical ? p.y > q.y : p.x > q.x; };
      // Along x with A 0, B 4, C 10, D 6: nothing lies before A, then B trades places with C, and
      // the line runs from 0 to 10. The gap from 4 to 6 is closed too; the lines need not overlap.
      for (Pt* q : {&b, &c, &d})
        if (beyond(a, *q)) std::swap(a, *q);
      for (Pt* q : {&c, &d})
        if (beyond(*q, b)) std::swap(b, *q);
      SetEnds(&li.line, a, b);
      lj.keep = false;
    }
  }
}

bool CollectEnvelopePoints(EnvelopeRun* run, const RangeRect& rect,
                           const std::function<bool()>& go_on) {
  bool asked = false;
  // Appends a point; false when the list is full (the question asked once).
  auto append = [&](double x, double y, int score, bool* cancelled) {
    if (run->full) return false;
    // The 257th point asks the question. After a yes, `full` also keeps the pair loop from
    // starting or going on.
    if (static_cast<int>(run->points.size()) >= EnvelopeRun::kMaxPoints) {
      if (!asked) {
        asked = true;
        if (!go_on()) {
          *cancelled = true;
          return false;
        }
      }
      run->full = true;
      return false;
    }
    run->points.push_back({x, y, score});
    return true;
  };
  bool cancelled = false;
  bool stopped = false;
  for (EnvelopeLine& l : run->lines) {
    if (!l.keep) continue;
    // Every line runs left to right, or bottom to top when vertical.
    auto [s, e] = Squared(l.line);
    if (s.x > e.x || (s.x == e.x && s.y > e.y)) SetEnds(&l.line, EndOf(l.line), StartOf(l.line));
    for (Pt p : {StartOf(l.line), EndOf(l.line)}) {
      // With the list full the loop still goes on, because the remaining lines must be turned too.
      if (stopped || Inside(p.x, p.y, rect)) continue;
      if (!append(p.x, p.y, 1, &cancelled)) {
        if (cancelled) return false;
        stopped = true;
        continue;
      }
      l.points.push_back(static_cast<int>(run->points.size()) - 1);
      l.partners.push_back(-1);
    }
  }
  const int n = static_cast<int>(run->lines.size());
  for (int i = 0; i < n && !run->full; ++i) {
    for (int j = i + 1; j < n && !run->full; ++j) {
      EnvelopeLine& a = run->lines[i];
      EnvelopeLine& b = run->lines[j];
      if (!a.keep || !b.keep || a.group != b.group) continue;
      double x = 0, y = 0;
      const Pt a1 = StartOf(a.line), a2 = EndOf(a.line), b1 = StartOf(b.line), b2 = EndOf(b.line);
      if (geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &x, &y) ==
              0 ||
          !Inside(x, y, rect))
        continue;
      if (!append(x, y, 0, &cancelled)) {
        if (cancelled) return false;
        break;
      }
      // Both lines get the same entry number, so a weight added through one is seen through the
      // other.
      const int k = static_cast<int>(run->points.size()) - 1;
      a.points.push_back(k);
      a.partners.push_back(j);
      b.points.push_back(k);
      b.partners.push_back(i);
    }
  }
  return true;
}

void OrderEnvelopePoints(EnvelopeRun* run) {
  for (EnvelopeLine& l : run->lines) {
    if (!l.keep) continue;
    const auto [s, e] = Squared(l.line);
    const bool vertical = s.x == e.x;
    std::vector<std::pair<int, int>> refs;
    for (std::size_t k = 0; k < l.points.size(); ++k) refs.push_back({l.points[k], l.partners[k]});
    // Stable: points at one place keep the order they were entered in.
    std::stable_sort(refs.begin(), refs.end(), [&](const auto& p, const auto& q) {
      const EnvelopePoint& a = run->points[p.first];
      const EnvelopePoint& b = run->points[q.first];
      return vertical ? a.y < b.y : a.x < b.x;
    });
    for (std::size_t k = 0; k < refs.size(); ++k) {
      l.points[k] = refs[k].first;
      l.partners[k] = refs[k].second;
    }
  }
}

void ScoreEnvelopePoints(EnvelopeRun* run) {
  for (EnvelopeLine& l : run->lines) {
    const int n = static_cast<int>(l.points.size());
    auto score = [&](int k) -> int& { return run->points[l.points[k]].score; };
    std::vector<int> w(n, 0);
    for (int k = 0; k < n; ++k) {
      const int s = score(k);
      const int partner = l.partners[k];
      // Example, an upper right corner: horizontals at y 10 and 8 run from x 0 (outside) to 9,
      // verticals at x 10 and 8 from y 0 (outside) to 9. For the upper horizontal, (8, 10) is
      // within its span, beyond the vertical's and no end point: 12. At (8, 8) both lines give 3,
      // so 6.
      if (s == 1 || s == -1 || partner < 0) continue;
      const EnvelopePoint& p = run->points[l.points[k]];
      w[k] = EnvelopeWeight(Beyond(p, l.line), Beyond(p, run->lines[partner].line),
                            k == 0 || k == n - 1);
      score(k) += w[k];
    }
    // Next to an outside end the inner points lose this line's weight, so
    // that the pieces reaching out of the junction stay.
    for (int k = 0; k < n; ++k) {
      // The entry two places in from an outside end loses this line's weight, unless the entry
      // after it is an outside end too. In the corner above, (10, 10) loses both weights and ends
      // at 0; (8, 10) keeps its 12 and loses what the inner vertical gave.
      if (score(k) != 1) continue;
      if (k == 2 && score(0) != 1) score(0) -= w[0];
      if (k >= 3 && score(k - 3) != 1) score(k - 2) -= w[k - 2];
      if (k + 2 < n) {
        if (k + 3 == n && score(k + 2) != 1) score(k + 2) -= w[k + 2];
        if (k + 3 < n && score(k + 3) != 1) score(k + 2) -= w[k + 2];
      }
    }
  }
}

std::vector<PrimitiveRecord> RebuildEnvelopeLines(const EnvelopeRun& run) {
  std::vector<PrimitiveRecord> pieces;
  // A line with fewer than two points has no span, so it yields no piece and vanishes from the
  // result.
  for (const EnvelopeLine& l : run.lines) {
    const int n = static_cast<int>(l.points.size());
    int from = -1;  // the reference where the current run of kept spans starts
    for (int k = 0; k + 1 < n; ++k) {
      const EnvelopePoint& p = run.points[l.points[k]];
      const EnvelopePoint& q = run.points[l.points[k + 1]];
      // In the same corner the upper horizontal scores 1, 12, 0 and becomes one piece up to x 10;
      // the lower one scores 1, 6, 12, loses its second span and ends at x 8.
      const bool kept = !EnvelopeSpanRemoved(p.score, q.score);
      if (kept && from < 0) from = k;
      const bool run_ends = from >= 0 && (!kept || k + 2 == n);
      if (!run_ends) continue;
      const int to = kept ? k + 1 : k;
      const EnvelopePoint& a = run.points[l.points[from]];
      const EnvelopePoint& b = run.points[l.points[to]];
      pieces.push_back(RangePiece(l.line, a.x, a.y, b.x, b.y));
      from = -1;
    }
  }
  return pieces;
}

int EnvelopeAdvanced(std::vector<RangeLine> gathered, const RangeRect& rect,
                     const std::function<bool()>& go_on, std::vector<PrimitiveRecord>* pieces) {
  pieces->clear();
  if (gathered.size() < 2) return 0;
  EnvelopeRun run;
  for (const RangeLine& g : gathered) {
    EnvelopeLine l;
    l.line = g.line;
    l.group = g.group;
    run.lines.push_back(std::move(l));
  }
  MergeCollinearLines(&run.lines);
  if (!CollectEnvelopePoints(&run, rect, go_on)) return -1;
  OrderEnvelopePoints(&run);
  ScoreEnvelopePoints(&run);
  *pieces = RebuildEnvelopeLines(run);
  return 1;
}

}  // namespace commands::edit
