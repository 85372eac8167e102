#include "commands/draw/hatch_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "command/command_view.h"
#include "commands/draw/arc_directions.h"
#include "commands/draw/draw_kit.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "document/record_measures.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/bounds.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/chain_sort.h"
#include "geometry/intersections.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace commands::draw {

namespace {

using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;
namespace circle_f = geometry::fields::circle;
namespace poly_f = geometry::fields::polyline;

constexpr double kCrossingMerge = 1e-7;
constexpr double kNearLine = 1e-10;
constexpr int kDataFullMessage = 46205;

// How far a walk steps from a record, never past the run.
int StepOf(const PrimitiveRecord& r, int remaining) {
  return std::min(geometry::RecordStep(r), remaining);
}

// A plain or generated polyline: its members take part as lines and arcs.
bool IsPlainPolyline(const PrimitiveRecord& r) {
  if (r.type() != geometry::OBJ_POLYLINE) return false;
  const int kind = Get(&r, poly_f::polyid);
  return kind == 0 || kind == 1;
}

bool IsClosedPolyline(const PrimitiveRecord& r) {
  return (Get(&r, poly_f::polyflag) & poly_f::kClosed) != 0;
}

double Trunc(double v) { return std::trunc(v); }

// Crossings collected in the order of the boundary's walk are mostly in
// order already; checking costs far less than sorting. Most scan lines
// cross a boundary only a few times: those few are put in order in place.
void SortIfNeeded(std::vector<double>* values) {
  const std::size_t n = values->size();
  if (n <= 8) {
    double* v = values->data();
    for (std::size_t i = 1; i < n; ++i) {
      const double x = v[i];
      std::size_t j = i;
      for (; j > 0 && x < v[j - 1]; --j) v[j] = v[j - 1];
      v[j] = x;
    }
    return;
  }
  if (!std::is_sorted(values->begin(), values->end())) std::sort(values->begin(), values->end());
}
// Sorts by `low`, keeping the order of equal ones (as std::stable_sort).
// Edges come in the boundary's order, which along one scan direction is
// mostly their order already: a list made of a few ordered runs is merged
// run by run, without the full sort and its buffer of half the list.
template <typename T>
void StableSortByLow(std::vector<T>* items) {
  constexpr int kMergedRuns = 4;
  const auto by_low = [](const T& p, const T& q) { return p.low < q.low; };
  std::size_t starts[kMergedRuns + 1];
  int runs = 1;
  starts[0] = 0;
  for (std::size_t i = 1; i < items->size(); ++i) {
    if (!((*items)[i].low < (*items)[i - 1].low)) continue;
    if (runs == kMergedRuns) {
      std::stable_sort(items->begin(), items->end(), by_low);
      return;
    }
    starts[runs++] = i;
  }
  starts[runs] = items->size();
  for (int k = 1; k < runs; ++k)
    std::inplace_merge(items->begin(), items->begin() + starts[k], items->begin() + starts[k + 1],
                       by_low);
}

// The value truncated and kept to 16 signed bits, as the pattern phase
// counts rows.
int Trunc16(double v) {
  if (!std::isfinite(v)) return 0;
  const double t = std::trunc(v);
  const long long n = static_cast<long long>(std::clamp(t, -1e15, 1e15));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(n & 0xFFFF));
}

bool PointNearSegment(double px, double py, const PrimitiveRecord& line) {
  double xa, ya, xb, yb;
  return geometry::IntersectSegmentCircle(px, py, kNearLine, Get(&line, line_f::x1),
                                          Get(&line, line_f::y1), Get(&line, line_f::x2),
                                          Get(&line, line_f::y2), &xa, &ya, &xb, &yb) >= 1;
}

// The crossings of a circle or arc with the scan segment: two points count
// both; a single point counts only where the whole scan line cuts the circle
// twice (a tangent gives nothing). `cuts_twice`: the segment itself was
// found to meet the circle twice, so the line surely does.
void AddCurveCrossings(int found, bool cuts_twice, double cx, double cy, double r, double x1,
                       double y1, double x2, double y2, double xa, double ya, double xb,
                       double yb, bool row, std::vector<double>* out) {
  if (found >= 2) {
    out->push_back(row ? xa : ya);
    out->push_back(row ? xb : yb);
  } else if (found == 1) {
    double lxa, lya, lxb, lyb;
    if (cuts_twice ||
        geometry::IntersectLineCircle(cx, cy, r, x1, y1, x2, y2, &lxa, &lya, &lxb, &lyb) == 2)
      out->push_back(row ? xa : ya);
  }
}

}  // namespace

// ----- Region loops

bool HatchRegion::Build(const PrimitiveRecord* boundary, int count, double err) {
  loops_.clear();
  lines_.clear();
  err_ = err;
  std::vector<PrimitiveRecord> loose;
  for (int i = 0; i < count;) {
    const PrimitiveRecord& r = boundary[i];
    if (r.type() == geometry::EMARK) break;
    const int step = StepOf(r, count - i);
    switch (r.type()) {
      case geometry::OBJ_LINE:
        loose.push_back(r);
        lines_.push_back(r);
        break;
      case geometry::OBJ_ARC:
        if (step == 2) loose.insert(loose.end(), &r, &r + 2);
        break;
      case geometry::OBJ_CIRCLE:
        if (step == 2) {
          Loop loop;
          if (!loop.records.Append(&r, 2)) return false;
          loop.circle = true;
          loop.cx = Get(&r, circle_f::x);
          loop.cy = Get(&r, circle_f::y);
          loop.r = Get(&r, circle_f::r);
          loops_.push_back(std::move(loop));
        }
        break;
      case geometry::OBJ_POLYLINE:
        if (IsPlainPolyline(r)) {
          for (int m = 1; m < step; ++m)
            if (boundary[i + m].type() == geometry::OBJ_LINE) lines_.push_back(boundary[i + m]);
          if (IsClosedPolyline(r)) {
            Loop loop;
            if (!loop.records.Append(&r, step)) return false;
            loop.polygon_is_records = true;
            loops_.push_back(std::move(loop));
          } else {
            loose.insert(loose.end(), &r, &r + step);
          }
        }
        break;
      default:
        break;
    }
    i += step;
  }
  if (loose.empty()) return true;

  // Room for twice the records: every chain may get a closing line.
  geometry::RecordBuffer sorted;
  if (!sorted.Reallocate(static_cast<int>(loose.size()) * 2 + 2)) return false;
  std::copy(loose.begin(), loose.end(), sorted.data());
  sorted[static_cast<int>(loose.size())] = geometry::EndMarkerRecord();
  int sorted_count = static_cast<int>(loose.size());
  std::vector<int> chain_counts;
  std::vector<geometry::ChainEnds> ends;
  const int chains = geometry::SortIntoChainsWithEnds(sorted.data(), &sorted_count, &chain_counts,
                                                      &ends, true, err);
  if (chains < 0) return false;

  int offset = 0;
  for (int c = 0; c < chains && c < static_cast<int>(chain_counts.size()); ++c) {
    const int n = chain_counts[c];
    const PrimitiveRecord* chain = sorted.data() + offset;
    offset += n;
    std::vector<PrimitiveRecord> run;
    if (geometry::IsChainClosed(sorted.data(), offset - n, offset - 1, err) > 0) {
      run.assign(chain, chain + n);
    } else {
      if (n < 2 || (n == 2 && chain[0].type() == geometry::OBJ_POLYLINE)) continue;
      // The closing line runs from the chain's free end back to its start,
      // in front of the chain, with the attributes of its first element.
      PrimitiveRecord closing = chain[chain[0].type() == geometry::OBJ_POLYLINE ? 1 : 0];
      closing.set_type(geometry::OBJ_LINE);
      closing.set_nrec(1);
      closing.set_flag(closing.flag() & ~geometry::kFlagMember);
      Set(&closing, line_f::x1, ends[c].ex);
      Set(&closing, line_f::y1, ends[c].ey);
      Set(&closing, line_f::x2, ends[c].sx);
      Set(&closing, line_f::y2, ends[c].sy);
      run.push_back(closing);
      run.insert(run.end(), chain, chain + n);
    }
    double px, py;
    geometry::CalcPrimitiveMidPoint(&run[0], &px, &py);
    const int size = static_cast<int>(run.size());
    run.push_back(geometry::EndMarkerRecord());
    const int normalised = geometry::OffsetChain(run.data(), 0, size, 0.0, px, py, err);
    if (normalised <= 0) return false;

    Loop loop;
    if (!loop.records.Append(run.data(), normalised)) return false;
    // The inside test joins the loop's lines and arcs into one closed
    // polyline; polyline heads inside the chain give up their place.
    for (int i = 0; i < normalised;) {
      PrimitiveRecord r = run[i];
      const int step = StepOf(r, normalised - i);
      if (r.type() == geometry::OBJ_POLYLINE) {
        ++i;
        continue;
      }
      if (r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_ARC) {
        r.set_flag(0);
        if (!loop.polygon.Append(&r, 1) ||
            (step > 1 && !loop.polygon.Append(&run[i + 1], step - 1)))
          return false;
      }
      i += step;
    }
    if (!loop.polygon.Reserve(1)) return false;
    loop.polygon[loop.polygon.count()] = geometry::EndMarkerRecord();
    if (!geometry::JoinRecordsIntoPolylines(&loop.polygon, err, 0, 0, true)) return false;
    loops_.push_back(std::move(loop));
  }
  return true;
}

bool HatchRegion::IsInside(double x1, double y1, double x2, double y2) const {
  const double px = (x1 + x2) / 2 - err_, py = (y1 + y2) / 2 - err_;
  for (const Loop& loop : loops_) {
    if (loop.circle) {
      if (document::IsWithinDistance(px, py, loop.cx, loop.cy, loop.r)) return true;
    } else if (loop.Polygon().count() > 0 &&
               document::IsPointInPolylineRecord(px, py, loop.Polygon().data(),
                                                 loop.Polygon().count())) {
      return true;
    }
  }
  return false;
}

bool HatchRegion::LineMatches(const PrimitiveRecord& line, double x1, double y1, double x2,
                              double y2) const {
  const double half = err_ / 2;
  const double lx1 = Get(&line, line_f::x1), ly1 = Get(&line, line_f::y1);
  const double lx2 = Get(&line, line_f::x2), ly2 = Get(&line, line_f::y2);
  if (std::abs(std::min(x1, x2) - std::min(lx1, lx2)) <= half &&
      std::abs(std::max(x1, x2) - std::max(lx1, lx2)) <= half &&
      std::abs(std::min(y1, y2) - std::min(ly1, ly2)) <= half &&
      std::abs(std::max(y1, y2) - std::max(ly1, ly2)) <= half)
    return true;
  return PointNearSegment(x1, y1, line) && PointNearSegment(x2, y2, line);
}

bool HatchRegion::IsOnBoundaryLine(double x1, double y1, double x2, double y2) const {
  for (const PrimitiveRecord& line : lines_)
    if (LineMatches(line, x1, y1, x2, y2)) return true;
  return false;
}

void HatchRegion::PrepareScans(bool rows) {
  rows_ = rows;
  along_.clear();
  along_reach_ = 0;
  // A piece along a scan line can only match a line whose extent across
  // the scan is within Err, or one so flat that both ends of a piece lie
  // within 1e-10 of it; no other line needs asking.
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    const PrimitiveRecord& l = lines_[i];
    const double a1 = rows ? Get(&l, line_f::y1) : Get(&l, line_f::x1);
    const double a2 = rows ? Get(&l, line_f::y2) : Get(&l, line_f::x2);
    const double b1 = rows ? Get(&l, line_f::x1) : Get(&l, line_f::y1);
    const double b2 = rows ? Get(&l, line_f::x2) : Get(&l, line_f::y2);
    const double extent = std::abs(a2 - a1);
    if (!(extent <= err_ || extent <= 1e-6 * std::abs(b2 - b1))) continue;
    along_.push_back({std::min(a1, a2), std::max(a1, a2), i});
    along_reach_ = std::max(along_reach_, extent);
  }
  std::sort(along_.begin(), along_.end(),
            [](const AlongLine& p, const AlongLine& q) { return p.low < q.low; });

  // The edges of each loop's polygon by their extent across the scan.
  sweeps_.assign(loops_.size(), {});
  for (std::size_t k = 0; k < loops_.size(); ++k) {
    const Loop& loop = loops_[k];
    const geometry::RecordBuffer& polygon = loop.Polygon();
    if (loop.circle || polygon.count() == 0) continue;
    const PrimitiveRecord* head = polygon.data();
    const int n = std::min<int>(head->nrec(), polygon.count());
    LoopSweep& sweep = sweeps_[k];
    // Room for every member at once: growing step by step would take fresh
    // memory, page by page, for each larger copy.
    sweep.edges.reserve(static_cast<std::size_t>(std::max(n - 1, 0)));
    for (int i = 1; i < n;) {
      const PrimitiveRecord& m = head[i];
      const int step = StepOf(m, n - i);
      if (m.type() == geometry::OBJ_LINE) {
        const double a1 = rows ? Get(&m, line_f::y1) : Get(&m, line_f::x1);
        const double a2 = rows ? Get(&m, line_f::y2) : Get(&m, line_f::x2);
        sweep.edges.push_back({std::min(a1, a2), std::max(a1, a2), &m, 0, 0, -1});
      } else if (m.type() == geometry::OBJ_ARC && step == 2) {
        const double cx = Get(&m, circle_f::x), cy = Get(&m, circle_f::y);
        const double c = rows ? cy : cx;
        const double r = std::abs(Get(&m, circle_f::r));
        Edge edge{c - r, c + r, &m, 0, 0, -1};
        if (ReachHolds(r, std::max(std::abs(cx), std::abs(cy)) + r)) {
          ArcReach(Get(&m, circle_f::sdeg), Get(&m, circle_f::edeg), r, 0, rows, &edge.reach_low,
                   &edge.reach_high);
          edge.reach_low += c;
          edge.reach_high += c;
          edge.scale = 1e6 * r;
        }
        sweep.edges.push_back(edge);
      }
      i += step;
    }
    // Stable: edges that enter together stay in the loop's order, which
    // mostly is their order along the scan line, so their crossings come
    // sorted.
    StableSortByLow(&sweep.edges);
    // The edges one scan line crosses never outnumber the loop's: their
    // list takes its room once rather than growing copy by copy.
    sweep.active.reserve(sweep.edges.size());
  }
}

void HatchRegion::BeginScanLine(double v) {
  if (sweeps_.size() != loops_.size()) PrepareScans(rows_);
  scan_ = v;
  // The lines that can lie along this scan line, by their start along it.
  near_.clear();
  const double lowest = v - err_ - along_reach_;
  for (auto it = std::lower_bound(along_.begin(), along_.end(), lowest,
                                  [](const AlongLine& l, double x) { return l.low < x; });
       it != along_.end() && it->low <= v + err_; ++it) {
    if (it->high < v - err_) continue;
    const PrimitiveRecord& l = lines_[it->line];
    const double b1 = rows_ ? Get(&l, line_f::x1) : Get(&l, line_f::y1);
    const double b2 = rows_ ? Get(&l, line_f::x2) : Get(&l, line_f::y2);
    near_.push_back({std::min(b1, b2), std::max(b1, b2), it->line});
  }
  std::sort(near_.begin(), near_.end(),
            [](const NearLine& p, const NearLine& q) { return p.low < q.low; });
  near_reach_.resize(near_.size());
  for (std::size_t i = 0; i < near_.size(); ++i)
    near_reach_[i] = std::max(near_[i].high, i ? near_reach_[i - 1] : near_[i].high);
  // The test points of the pieces lie Err below (left of) the scan line.
  const double t = v - err_;
  crossings_.resize(loops_.size());
  for (std::size_t k = 0; k < loops_.size(); ++k) {
    std::vector<double>& out = crossings_[k];
    out.clear();
    LoopSweep& sweep = sweeps_[k];
    while (sweep.next < sweep.edges.size() && sweep.edges[sweep.next].low <= t)
      sweep.active.push_back(sweep.edges[sweep.next++]);
    std::erase_if(sweep.active, [t](const Edge& e) { return e.high < t; });
    for (const Edge& edge : sweep.active) {
      const PrimitiveRecord& m = *edge.record;
      if (m.type() == geometry::OBJ_LINE) {
        const double a1 = rows_ ? Get(&m, line_f::y1) : Get(&m, line_f::x1);
        const double a2 = rows_ ? Get(&m, line_f::y2) : Get(&m, line_f::x2);
        const double b1 = rows_ ? Get(&m, line_f::x1) : Get(&m, line_f::y1);
        const double b2 = rows_ ? Get(&m, line_f::x2) : Get(&m, line_f::y2);
        // Half-open, so that a vertex on the line counts once.
        if ((a1 > t) != (a2 > t)) out.push_back(b1 + (t - a1) * (b2 - b1) / (a2 - a1));
      } else {
        // Beyond the arc's own reach the scan line meets only points off it.
        if ((t < edge.reach_low || t > edge.reach_high) && std::abs(t) <= edge.scale) continue;
        const double cx = Get(&m, circle_f::x), cy = Get(&m, circle_f::y);
        const double r = Get(&m, circle_f::r);
        const double s = Get(&m, circle_f::sdeg), e = Get(&m, circle_f::edeg);
        const double ca = rows_ ? cy : cx, cb = rows_ ? cx : cy;
        const double d = t - ca;
        if (std::abs(d) < r) {
          const double h = std::sqrt(r * r - d * d);
          const ArcDirections arc(s, e);
          for (double b : {cb - h, cb + h}) {
            const double px = rows_ ? b : t, py = rows_ ? t : b;
            int on = arc.Quick(px - cx, py - cy);
            if (on < 0) {
              const double angle = std::atan2(py - cy, px - cx) * geometry::kRadToDeg;
              on = geometry::IsAngleOnArc(s, e, angle);
            }
            if (on) out.push_back(b);
          }
        }
      }
    }
    SortIfNeeded(&out);
  }
  passed_.assign(loops_.size(), 0);
  passed_point_ = -std::numeric_limits<double>::infinity();
}

bool HatchRegion::IsInsideOnScan(double a, double b) const {
  const double p = (a + b) / 2 - err_;
  const double t = scan_ - err_;
  // Pieces are mostly asked in order along the scan line: each loop's count
  // of crossings passed then only moves on. A point behind the last one
  // asked counts every loop afresh.
  if (!(p >= passed_point_)) {
    for (std::size_t k = 0; k < loops_.size(); ++k)
      passed_[k] = static_cast<std::size_t>(
          std::upper_bound(crossings_[k].begin(), crossings_[k].end(), p) -
          crossings_[k].begin());
  }
  passed_point_ = p;
  for (std::size_t k = 0; k < loops_.size(); ++k) {
    const Loop& loop = loops_[k];
    if (loop.circle) {
      const double px = rows_ ? p : t, py = rows_ ? t : p;
      if (document::IsWithinDistance(px, py, loop.cx, loop.cy, loop.r)) return true;
      continue;
    }
    const std::vector<double>& xs = crossings_[k];
    std::size_t& passed = passed_[k];
    while (passed < xs.size() && xs[passed] <= p) ++passed;
    if ((xs.size() - passed) % 2 == 1) return true;
  }
  return false;
}

bool HatchRegion::IsOnBoundaryOnScan(double a, double b) const {
  const double x1 = rows_ ? a : scan_, y1 = rows_ ? scan_ : a;
  const double x2 = rows_ ? b : scan_, y2 = rows_ ? scan_ : b;
  const double lo = std::min(a, b), hi = std::max(a, b);
  const auto by_low = [](const NearLine& l, double v) { return l.low < v; };
  // Ends within Err / 2 of the piece's: the line starts near its start.
  const double half = err_ / 2;
  for (auto it = std::lower_bound(near_.begin(), near_.end(), lo - half, by_low);
       it != near_.end() && it->low <= lo + half; ++it)
    if (LineMatches(lines_[it->line], x1, y1, x2, y2)) return true;
  // Both ends within 1e-10 of the line: the line starts before the piece
  // and reaches past it; the running maximum of the reach rules out most.
  constexpr double kSlack = 1e-9;
  const auto end = std::upper_bound(near_.begin(), near_.end(), lo + kSlack,
                                    [](double v, const NearLine& l) { return v < l.low; });
  const std::size_t n = static_cast<std::size_t>(end - near_.begin());
  if (n == 0 || near_reach_[n - 1] < hi - kSlack) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (near_[i].high >= hi - kSlack && LineMatches(lines_[near_[i].line], x1, y1, x2, y2))
      return true;
  return false;
}

// ----- Crossings

void SortCrossings(std::vector<double>* values) {
  SortIfNeeded(values);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < values->size(); ++i) {
    if (kept == 0 || std::abs((*values)[i] - (*values)[kept - 1]) >= kCrossingMerge)
      (*values)[kept++] = (*values)[i];
  }
  values->resize(kept);
}

namespace {

// A point where a scan segment meets an arc's circle, asked against the
// arc and its widened tries: the estimate of its direction once, the exact
// angle only when an estimate cannot decide.
class CirclePoint {
 public:
  CirclePoint(double x, double y, double cx, double cy)
      : dx_(x - cx), dy_(y - cy), estimate_(EstimateDirectionDeg(dx_, dy_)) {}

  double estimate() const { return estimate_; }

  bool On(const ArcDirections& arc, double start, double end) {
    const int quick = arc.Decide(estimate_);
    if (quick >= 0) return quick == 1;
    if (!exact_known_) {
      exact_ = geometry::CalcAngleDeg(dx_, dy_);
      exact_known_ = true;
    }
    return geometry::IsAngleOnArc(start, end, exact_) == 1;
  }

 private:
  double dx_, dy_, estimate_;
  double exact_ = 0;
  bool exact_known_ = false;
};

// True when no arc widened or narrowed by the angle of a chord of `eps`
// can take in any of the `on_circle` points that lie off the arc: with eps
// at most a thousandth of the radius that angle stays under 0.06 degree, so
// an arc whose span keeps it clear of a flip (narrowed past its ends) or a
// full turn moves its ends no nearer than 0.04 degree to points estimated
// 0.1 degree or more off them.
bool TriesCannotReach(double start, double end, double radius, double eps, int on_circle,
                      const CirclePoint& a, const CirclePoint& b) {
  constexpr double kGap = 0.1;
  if (!(eps >= 0 && eps <= 1e-3 * radius)) return false;
  const ArcDirections arc(start, end);
  const double span = arc.SpanDeg();
  if (!(span > 2 * kGap && span < 360 - 2 * kGap)) return false;
  return arc.ClearOfEnds(a.estimate(), kGap) &&
         (on_circle == 1 || arc.ClearOfEnds(b.estimate(), kGap));
}

// Of the `on_circle` points where the scan segment meets an arc's circle,
// those on the arc from `start` to `end`, as the segment-arc intersection
// keeps them: the count, with a lone second point moved into the first.
int ArcCrossingsOn(double start, double end, int on_circle, CirclePoint& a, CirclePoint& b,
                   double* xa, double* ya, double xb, double yb) {
  const ArcDirections arc(start, end);
  const bool first = a.On(arc, start, end);
  if (on_circle == 1) return first ? 1 : 0;
  const bool second = b.On(arc, start, end);
  if (first) return second ? 2 : 1;
  if (!second) return 0;
  *xa = xb;
  *ya = yb;
  return 1;
}

// The crossings of one line, circle or arc (of `step` records) with the
// scan segment.
void AddPrimitiveCrossings(const PrimitiveRecord& r, int step, double x1, double y1, double x2,
                           double y2, double eps, bool row, std::vector<double>* out) {
  switch (r.type()) {
    case geometry::OBJ_LINE: {
      const double lx1 = Get(&r, line_f::x1), ly1 = Get(&r, line_f::y1);
      const double lx2 = Get(&r, line_f::x2), ly2 = Get(&r, line_f::y2);
      double ix, iy;
      if (geometry::IntersectLineLine(lx1, ly1, lx2, ly2, x1, y1, x2, y2, &ix, &iy) == 1) {
        if (row ? (std::min(ly1, ly2) <= iy && iy <= std::max(ly1, ly2))
                : (std::min(lx1, lx2) <= ix && ix <= std::max(lx1, lx2)))
          out->push_back(row ? ix : iy);
      }
      break;
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      if (step < 2) break;
      const double cx = Get(&r, circle_f::x), cy = Get(&r, circle_f::y);
      const double radius = Get(&r, circle_f::r);
      double xa = 0, ya = 0, xb = 0, yb = 0;
      int found =
          geometry::IntersectSegmentCircle(cx, cy, radius, x1, y1, x2, y2, &xa, &ya, &xb, &yb);
      const bool cuts_twice = found == 2;
      if (r.type() == geometry::OBJ_ARC && found > 0) {
        const double s = Get(&r, circle_f::sdeg), e = Get(&r, circle_f::edeg);
        // The points on the circle stay the same for every arc tried below:
        // only which of them lie on the arc changes.
        const int on_circle = found;
        CirclePoint a(xa, ya, cx, cy), b(xb, yb, cx, cy);
        found = ArcCrossingsOn(s, e, on_circle, a, b, &xa, &ya, xb, yb);
        if (found == 0 && !TriesCannotReach(s, e, radius, eps, on_circle, a, b)) {
          // The ends of an arc may lie a hair beyond the scan line's reach:
          // try again with the arc widened and narrowed by the angle that a
          // chord of eps subtends.
          const double half_chord = std::sqrt(std::max(0.0, radius * radius - eps * eps / 4));
          const double d = 2 * std::atan2(eps / 2, half_chord) * geometry::kRadToDeg;
          const double tries[3][2] = {{s - d, e + d}, {s + d, e - d}, {s + d, e + d}};
          for (const auto& t : tries) {
            found = ArcCrossingsOn(t[0], t[1], on_circle, a, b, &xa, &ya, xb, yb);
            if (found) break;
          }
        }
      }
      AddCurveCrossings(found, cuts_twice, cx, cy, radius, x1, y1, x2, y2, xa, ya, xb, yb, row,
                        out);
      break;
    }
    default:
      break;
  }
}

// Visits the lines, circles and arcs of a boundary (members of plain
// polylines included) in the order of the walk; `visit` gets each with its
// record count and returns false to stop.
template <typename Visit>
bool WalkBoundary(const PrimitiveRecord* boundary, int count, Visit visit) {
  for (int i = 0; i < count;) {
    const PrimitiveRecord& r = boundary[i];
    if (r.type() == geometry::EMARK) break;
    int step = StepOf(r, count - i);
    if (r.type() == geometry::OBJ_POLYLINE && IsPlainPolyline(r)) {
      step = 1;  // its members follow as lines and arcs
    } else if (r.type() == geometry::OBJ_LINE || r.type() == geometry::OBJ_CIRCLE ||
               r.type() == geometry::OBJ_ARC) {
      if (!visit(r, step)) return false;
    }
    i += step;
  }
  return true;
}

}  // namespace

bool CollectScanCrossings(const PrimitiveRecord* boundary, int count, double x1, double y1,
                          double x2, double y2, double eps, bool row,
                          command::CommandView* cancel, std::vector<double>* out) {
  out->clear();
  return WalkBoundary(boundary, count, [&](const PrimitiveRecord& r, int step) {
    if (cancel && cancel->CheckCancel()) return false;
    AddPrimitiveCrossings(r, step, x1, y1, x2, y2, eps, row, out);
    return true;
  });
}

void ScanSweep::Reset(const PrimitiveRecord* boundary, int count, bool rows, double margin) {
  entries_.clear();
  entries_.reserve(static_cast<std::size_t>(std::max(count, 0)));
  active_.clear();
  next_ = 0;
  margin_ = margin;
  WalkBoundary(boundary, count, [&](const PrimitiveRecord& r, int step) {
    double low, high;
    double reach_low = 0, reach_high = 0, scale = -1;
    if (r.type() == geometry::OBJ_LINE) {
      const double a1 = rows ? Get(&r, line_f::y1) : Get(&r, line_f::x1);
      const double a2 = rows ? Get(&r, line_f::y2) : Get(&r, line_f::x2);
      low = std::min(a1, a2);
      high = std::max(a1, a2);
    } else {
      // The whole circle: an arc retried wider stays on it.
      const double c = rows ? Get(&r, circle_f::y) : Get(&r, circle_f::x);
      const double radius = std::abs(Get(&r, circle_f::r));
      low = c - radius - margin;
      high = c + radius + margin;
      // The tries of an arc that misses turn it by under 0.06 degree while
      // the margin is at most a thousandth of the radius.
      const double cx = Get(&r, circle_f::x), cy = Get(&r, circle_f::y);
      if (r.type() == geometry::OBJ_ARC && step >= 2 && margin >= 0 && margin <= 1e-3 * radius &&
          ReachHolds(radius, std::max(std::abs(cx), std::abs(cy)) + radius)) {
        ArcReach(Get(&r, circle_f::sdeg), Get(&r, circle_f::edeg), radius, 0.06, rows,
                 &reach_low, &reach_high);
        reach_low += c;
        reach_high += c;
        scale = 1e6 * radius;
      }
    }
    entries_.push_back({low, high, &r, step, reach_low, reach_high, scale});
    return true;
  });
  // Stable, as the region's edges are: crossings mostly come sorted.
  StableSortByLow(&entries_);
  active_.reserve(entries_.size());
}

bool ScanSweep::Collect(double v, double x1, double y1, double x2, double y2, double eps,
                        bool rows, command::CommandView* cancel, std::vector<double>* out) {
  out->clear();
  while (next_ < entries_.size() && entries_[next_].low <= v) active_.push_back(entries_[next_++]);
  std::erase_if(active_, [v](const Entry& e) { return e.high < v; });
  // Arcs whose own reach the scan line passes are left out, where that
  // reach was made for this eps and the segment's coordinates are small
  // enough against the radius.
  const double size = eps == margin_ ? std::max({std::abs(x1), std::abs(y1), std::abs(x2),
                                                 std::abs(y2)})
                                     : std::numeric_limits<double>::infinity();
  for (const Entry& e : active_) {
    if (cancel && cancel->CheckCancel()) return false;
    if ((v < e.reach_low || v > e.reach_high) && size <= e.scale) continue;
    AddPrimitiveCrossings(*e.record, e.step, x1, y1, x2, y2, eps, rows, out);
  }
  return true;
}

void RotateSegment(double* x1, double* y1, double* x2, double* y2, double angle, double cx,
                   double cy) {
  const double c = std::cos(angle * geometry::kDegToRad), s = std::sin(angle * geometry::kDegToRad);
  auto turn = [&](double* x, double* y) {
    const double dx = *x - cx, dy = *y - cy;
    *x = cx + c * dx + s * dy;
    *y = cy - s * dx + c * dy;
  };
  turn(x1, y1);
  turn(x2, y2);
}

double HatchAngle(const HatchOptions& options, const command::CommandView* view) {
  double angle = options.rotate_on ? options.rotate : 0.0;
  if (view && view->DrafterOn() && (view->DrafterMode() == 0 || view->DrafterMode() == 1))
    angle += view->DrafterAngle();
  return angle;
}

// ----- The fill

namespace {

// Room for more lines: twofold while the array is small (up to 1,024 lines,
// 64 KB from the heap), then at once 262,144 lines (eight large pages),
// eightfold from there up to a million, then twofold again. A large line
// array is mapped untouched, so room not yet filled costs only address
// space, while every growth copies all the lines so far into fresh pages:
// the heap's blocks between the two sizes would each be mapped afresh and
// faulted in small page by small page, and a first large page of its own
// would be one more fresh large page to fault in and copy out of.
std::size_t GrownRoom(std::size_t capacity) {
  constexpr std::size_t kSmall = std::size_t{1} << 10, kLarge = std::size_t{1} << 18,
                        kEightfoldUpTo = std::size_t{1} << 20;
  if (capacity < kSmall) return std::max<std::size_t>(capacity * 2, 64);
  if (capacity < kLarge) return kLarge;
  return capacity < kEightfoldUpTo ? capacity * 8 : capacity * 2;
}

class HatchPass {
 public:
  HatchPass(const document::COrvaneDoc& doc, command::CommandView* view,
            const std::vector<PrimitiveRecord>& boundary, HatchRegion& region,
            const HatchOptions& options, double angle, double cx, double cy, HatchLines* lines)
      : doc_(doc), view_(view), boundary_(boundary), region_(region), options_(options),
        angle_(angle), cx_(cx), cy_(cy), lines_(lines) {
    // Every line of a set has the same attributes: they are put together
    // once, and each line only takes its points.
    for (int set = 0; set < 3; ++set) {
      PrimitiveRecord& line = line_of_set_[set];
      line = LineRecord({0, 0}, {0, 0}, 0);
      doc_.GetCurrentAttributes(&line);
      if (set == 1 || set == 2) {
        geometry::SetPrimitiveLayer(set == 1 ? options_.layer1 : options_.layer2, &line);
        line.set_color(static_cast<std::uint8_t>(set == 1 ? options_.color1 : options_.color2));
        line.set_ltype(static_cast<std::uint8_t>(set == 1 ? options_.ltype1 : options_.ltype2));
      }
      line.set_linkno(0);
    }
  }

  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;

  // Rows (`rows`) or columns spaced by `pitch`; false when cancelled.
  bool Scan(bool rows, int on, int off, double eps, double pitch) {
    const double lo = rows ? min_y : min_x, hi = rows ? max_y : max_x;
    const double centre = rows ? cy_ : cx_;
    int phase = 1;
    const int period = on + off;
    if (options_.base_point_on && !(on == 1 && off == 0)) {
      const int n = Trunc16((centre - lo) / pitch + kIndexSlack);
      phase = period - ((n - 1) % period);
    }
    int row_counter = 0;
    const bool alternate = rows && options_.attributes_on && options_.figure == 0;
    if (alternate) {
      double ex0, ey0, ex1, ey1;
      geometry::CalcRecordsExtent2D(doc_, boundary_.data(), static_cast<int>(boundary_.size()),
                                    &ex0, &ey0, &ex1, &ey1);
      long long n = static_cast<long long>(Trunc((centre - lo) / pitch + kIndexSlack));
      if (lo < ey0 - eps) --n;
      row_counter = (n % 2 == 0) ? 1 : 0;
    }
    if (lo >= hi) return true;
    region_.PrepareScans(rows);
    sweep_.Reset(boundary_.data(), static_cast<int>(boundary_.size()), rows, eps);
    for (long long i = 0;; ++i) {
      // Rows are counted, never accumulated.
      const double v = lo + static_cast<double>(i) * pitch;
      if (!(v < hi)) break;
      if (!sweep_.Collect(v, rows ? min_x - eps : v, rows ? v : min_y - eps,
                          rows ? max_x + eps : v, rows ? v : max_y + eps, eps, rows, view_,
                          &crossings_))
        return false;
      if (crossings_.size() >= 2) SortCrossings(&crossings_);
      if (phase <= on && crossings_.size() >= 2) {
        region_.BeginScanLine(v);
        const int set = alternate ? (row_counter % 2 == 0 ? 1 : 2) : 0;
        std::size_t k = 0;
        while (k + 1 < crossings_.size()) {
          const double a = crossings_[k], b = crossings_[k + 1];
          if (Emit(rows, v, a, b, eps, set))
            k += 2;
          else
            k += 1;
        }
      }
      if (++phase > period) phase = 1;
      ++row_counter;
    }
    return true;
  }

  // The joints of a brick bond: columns `step` apart from one step in,
  // each cutting every other course; false when cancelled.
  bool Joints(double eps, double step, double course) {
    int stagger = 0;
    if (options_.base_point_on) {
      const int iv = Trunc16((cy_ - min_y) / course + 0.5);
      const int ih = Trunc16((cx_ - min_x) / step + 0.5);
      stagger = ((ih % 2 == 0 && iv % 2 == 1) || (ih % 2 != 0 && iv % 2 == 0)) ? 1 : 0;
    }
    region_.PrepareScans(false);
    sweep_.Reset(boundary_.data(), static_cast<int>(boundary_.size()), false, eps);
    for (long long j = 1;; ++j) {
      const double x = min_x + static_cast<double>(j) * step;
      if (!(x < max_x)) break;
      if (!sweep_.Collect(x, x, min_y - eps, x, max_y + eps, eps, false, view_, &crossings_))
        return false;
      if (crossings_.size() >= 2) {
        SortCrossings(&crossings_);
        region_.BeginScanLine(x);
        if (!JointSegments(stagger, eps, x, min_y, course)) return false;
      }
      stagger = 1 - stagger;
    }
    return true;
  }

 private:
  // Absorbs the round-off of bounds that were aligned on the base point,
  // so that the row through it counts whole.
  static constexpr double kIndexSlack = 1e-9;

  bool JointSegments(int stagger, double eps, double x, double origin, double course) {
    std::size_t k = 0;
    while (k + 1 < crossings_.size()) {
      if (view_ && view_->CheckCancel()) return false;
      const double a = crossings_[k], b = crossings_[k + 1];
      if (std::abs(b - a) < eps) {
        k += 1;
        continue;
      }
      const double b0 = Trunc((a - origin) / course), b1 = Trunc((b - origin) / course);
      if (b0 < 0 || b1 < 0) return false;
      for (double g = b0; g <= b1; g += 1) {
        if (static_cast<long long>(g) % 2 == stagger) continue;
        const double lo = std::max(origin + g * course, a);
        const double hi = std::min(origin + (g + 1) * course, b);
        if (hi - lo > eps) Emit(false, x, lo, hi, eps, 0);
      }
      k += 2;
    }
    return true;
  }

  // The piece becomes a line when it is longer than eps, inside the region
  // and not along a boundary line. True when the pair walk may step past
  // both crossings (the piece was inside).
  bool Emit(bool rows, double v, double a, double b, double eps, int set) {
    if (std::abs(b - a) <= eps) return false;
    if (!region_.IsInsideOnScan(a, b)) return false;
    if (region_.IsOnBoundaryOnScan(a, b)) return false;
    double x1 = rows ? a : v, y1 = rows ? v : a, x2 = rows ? b : v, y2 = rows ? v : b;
    if (angle_ != 0.0) RotateSegment(&x1, &y1, &x2, &y2, -angle_, cx_, cy_);
    PrimitiveRecord line = line_of_set_[set == 1 || set == 2 ? set : 0];
    Set(&line, line_f::x1, x1);
    Set(&line, line_f::y1, y1);
    Set(&line, line_f::x2, x2);
    Set(&line, line_f::y2, y2);
    if (lines_->size() == lines_->capacity()) lines_->reserve(GrownRoom(lines_->capacity()));
    lines_->push_back(line);
    return true;
  }

  const document::COrvaneDoc& doc_;
  command::CommandView* view_;
  const std::vector<PrimitiveRecord>& boundary_;
  HatchRegion& region_;
  const HatchOptions& options_;
  double angle_, cx_, cy_;
  HatchLines* lines_;
  PrimitiveRecord line_of_set_[3];  // a line of no set, of set 1 and of set 2
  std::vector<double> crossings_;
  ScanSweep sweep_;
};

bool Positive(double v) { return std::isfinite(v) && v > 0; }

}  // namespace

bool BoundaryBounds(const document::COrvaneDoc& doc, const PrimitiveRecord* run, int count,
                    double* x0, double* y0, double* x1, double* y1) {
  double zmin, zmax;
  geometry::InitBounds(*x0, *y0, zmin, *x1, *y1, zmax);
  for (int i = 0; i < count;) {
    const PrimitiveRecord& r = run[i];
    if (r.type() == geometry::EMARK) break;
    const int step = StepOf(r, count - i);
    double box[6];
    doc.GetRecordExtentsIn(&r, count - i, box, 0, 0);
    if (box[0] <= box[3] && box[1] <= box[4]) {
      *x0 = std::min(*x0, box[0]);
      *y0 = std::min(*y0, box[1]);
      *x1 = std::max(*x1, box[3]);
      *y1 = std::max(*y1, box[4]);
    }
    i += step;
  }
  return *x0 <= *x1 && *y0 <= *y1 && std::isfinite(*x0) && std::isfinite(*x1) &&
         std::isfinite(*y0) && std::isfinite(*y1);
}


HatchResult ComputeHatchLines(const document::COrvaneDoc& doc, command::CommandView* view,
                              const PrimitiveRecord* boundary, int count,
                              const HatchOptions& options, HatchLines* lines) {
  lines->clear();
  if (!boundary || count <= 0) return HatchResult::kNoBoundary;
  if (options.figure < 0 || options.figure > 2) return HatchResult::kDone;
  const bool uses_x = options.figure > 0;
  if (!Positive(options.pitch_y) || (uses_x && !Positive(options.pitch_x)) ||
      !Positive(options.err_size) || !std::isfinite(options.err) || options.err < 0)
    return HatchResult::kBadValues;
  const int on = options.pattern_on && options.figure != 2 ? options.pattern_drawn : 1;
  const int off = options.pattern_on && options.figure != 2 ? options.pattern_skipped : 0;
  if (on < 1 || off < 0) return HatchResult::kBadValues;

  const auto& page = doc.page_settings();
  const double unit = page.unit_ratio;
  auto world = [&](double p) { return options.plot ? p / page.drawing_scale : p * unit; };
  // Figure 2 lays its joints half a brick apart.
  const double setting_x = options.figure == 2 ? options.pitch_x / 2 : options.pitch_x;
  const double py = world(options.pitch_y), px = world(setting_x);
  if (!Positive(py) || (uses_x && !Positive(px))) return HatchResult::kBadValues;

  double x0, y0, x1, y1;
  if (!BoundaryBounds(doc, boundary, count, &x0, &y0, &x1, &y1)) return HatchResult::kDone;
  double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  if (options.base_point_on) {
    cx = options.base_x;
    cy = options.base_y;
  }
  const double angle = HatchAngle(options, view);
  if (!std::isfinite(angle) || !std::isfinite(cx) || !std::isfinite(cy))
    return HatchResult::kBadValues;

  // The fill works on a copy turned into the hatch frame; the drawing's
  // own primitives never move.
  // With room for the end marker from the start: appending it to a full
  // copy would copy the whole boundary again into twice the room.
  std::vector<PrimitiveRecord> copy;
  copy.reserve(static_cast<std::size_t>(count) + 1);
  copy.assign(boundary, boundary + count);
  copy.push_back(geometry::EndMarkerRecord());
  if (angle != 0.0) {
    const double a = -angle;
    geometry::RotatePrimitives(copy.data(), count, cx, cy, 0.0, a,
                               std::cos(a * geometry::kDegToRad), std::sin(a * geometry::kDegToRad));
    if (!BoundaryBounds(doc, copy.data(), count, &x0, &y0, &x1, &y1)) return HatchResult::kDone;
  }
  copy.pop_back();

  const HatchOptions& o = options;
  geometry::SetChainAttributeFilter(geometry::ChainFilterOf(
      copy[0], {o.filter_layer != 0, o.filter_color != 0, o.filter_ltype != 0, o.filter_width != 0,
                o.filter_group != 0, o.filter_elevation != 0, o.filter_height != 0}));

  if (options.base_point_on) {
    const double bx = options.base_x, by = options.base_y;
    y0 = by - py * (Trunc((by - y0) / py) + 1);
    y1 = by + py * (Trunc((y1 - by) / py) + 1);
    if (uses_x) {
      x0 = bx - px * (Trunc((bx - x0) / px) + 1);
      x1 = bx + px * (Trunc((x1 - bx) / px) + 1);
    }
  }

  HatchRegion region;
  const bool built = region.Build(copy.data(), count, options.err);
  geometry::SetChainAttributeFilter({});
  if (!built) return HatchResult::kLoopsFailed;

  HatchPass pass(doc, view, copy, region, options, angle, cx, cy, lines);
  pass.min_x = x0;
  pass.min_y = y0;
  pass.max_x = x1;
  pass.max_y = y1;
  const double eps_y = unit * options.pitch_y / options.err_size;
  bool ok = pass.Scan(true, on, off, eps_y, py);
  if (ok && options.figure == 1)
    ok = pass.Scan(false, on, off, unit * options.pitch_x / options.err_size, px);
  if (ok && options.figure == 2)
    ok = pass.Joints(unit * setting_x * 2 / options.err_size, px, py);
  if (!ok) {
    lines->clear();
    return HatchResult::kCancelled;
  }
  return HatchResult::kDone;
}

HatchResult FillHatch(document::COrvaneDoc& doc, command::CommandView* view, int first, int count,
                      HatchOptions& options, std::string* message) {
  if (view) view->CheckCancel();  // an Escape still held from before is used up
  if (count <= 0) {
    if (doc.CountSelectedRecords() == 0 || !doc.MoveSelectionToEnd(&first, &count))
      return HatchResult::kNoBoundary;
    // The boundary is every record from the first moved primitive to the
    // end: the move counts primitives, and a circle or a polyline holds
    // more than one record.
    count = doc.used_count() - first;
  }
  if (first < 0 || count <= 0 || first + count > doc.used_count()) return HatchResult::kNoBoundary;

  GroupScope group(&doc, options.group_on != 0, &options.group, options.group_advance != 0);
  HatchLines lines;
  const HatchResult result =
      ComputeHatchLines(doc, view, doc.records() + first, count, options, &lines);
  if (result != HatchResult::kDone || lines.empty()) return result;

  const int n = static_cast<int>(lines.size());
  lines.push_back(geometry::EndMarkerRecord());
  auto full = [&] {
    platform::ErrorBeep();
    if (message) *message = std::string(platform::MessageText(kDataFullMessage));
    return HatchResult::kFull;
  };
  if (!MakeRoomForRun(&doc, n)) return full();
  doc.BeginUndoStep();
  geometry::AddRecordsOptions add;
  add.clear_links = true;
  add.message_id = kDataFullMessage;
  if (!geometry::AddRecordsToDocument(doc, lines.data(), n, add, nullptr, nullptr)) {
    doc.UndoStep();
    return full();
  }
  return HatchResult::kDone;
}

}  // namespace commands::draw
