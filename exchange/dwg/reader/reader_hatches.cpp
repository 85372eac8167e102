// Hatches of the file. The drawing has no hatch primitive, so what a hatch
// shows is computed: its pattern lines clipped to the boundary paths, in one
// package, or for a solid fill its closed paths and the loops its loose
// edges chain into as filled polylines. The boundary itself is not added.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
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


// One boundary piece: a segment, or an arc counter-clockwise from s to e
// (degrees); `reversed` when the path runs through it clockwise.
struct Piece {
  bool arc = false;
  bool reversed = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double cx = 0, cy = 0, r = 0, s = 0, e = 0;
};
using Path = std::vector<Piece>;

struct PatternLine {
  double angle = 0, bx = 0, by = 0, ox = 0, oy = 0;
  std::vector<double> dashes;
};

struct Hatch {
  std::vector<Path> paths;
  std::vector<bool> closed;
  int style = 0;
  bool solid = false;
  std::vector<PatternLine> lines;
};

// Reads the groups in order; a group out of place ends the reading.
class Cursor {
 public:
  explicit Cursor(const toolkit::EntityData& d) : d_(d) {}
  bool Seek(int code) {
    for (; i_ < d_.size(); ++i_)
      if (d_.at(i_).code == code) return true;
    return false;
  }
  bool Is(int code) const { return i_ < d_.size() && d_.at(i_).code == code; }
  bool Real(int code, double* v) {
    if (!Is(code)) return false;
    *v = d_.at(i_++).real;
    return std::isfinite(*v);
  }
  bool Integer(int code, long long* v) {
    if (!Is(code)) return false;
    *v = d_.at(i_++).integer;
    return true;
  }
  bool Point(int code, double* x, double* y) { return Real(code, x) && Real(code + 10, y); }

 private:
  const toolkit::EntityData& d_;
  int i_ = 0;
};

// Counts from the file are bounded by the groups present, so no count can
// make the reading run long.
bool Count(Cursor& c, int code, long long* n, int available) {
  return c.Integer(code, n) && *n >= 0 && *n <= available;
}

Piece ArcPiece(double cx, double cy, double r, double s, double e, bool ccw) {
  Piece p;
  p.arc = true;
  p.cx = cx, p.cy = cy, p.r = r;
  if (!ccw) std::swap(s, e), s = -s, e = -e;
  geometry::NormalizeAngleDeg(&s);
  geometry::NormalizeAngleDeg(&e);
  p.s = s, p.e = e;
  p.reversed = !ccw;
  return p;
}

// The parameter (degrees) of the point of an ellipse of the axis ratio seen
// at `degrees` from its centre, in the same turn as the angle, so that 0
// and 360 keep a whole ellipse apart.
double EllipseParameterDeg(double degrees, double ratio) {
  const double a = degrees * geometry::kDegToRad;
  const double t = std::atan2(std::sin(a) / ratio, std::cos(a)) * geometry::kRadToDeg;
  return degrees + std::remainder(t - degrees, 360.0);
}

bool ReadEdge(Cursor& c, int available, double bx, double by, int ellipse_division, int spline_division,
              Path* path) {
  long long type = 0;
  if (!c.Integer(72, &type)) return false;
  double x1, y1, x2, y2, r, s, e, ratio;
  long long ccw = 1;
  switch (type) {
    case 1: {
      if (!c.Point(10, &x1, &y1) || !c.Point(11, &x2, &y2)) return false;
      Piece p;
      p.x1 = x1 - bx, p.y1 = y1 - by, p.x2 = x2 - bx, p.y2 = y2 - by;
      path->push_back(p);
      return true;
    }
    case 2:
      if (!c.Point(10, &x1, &y1) || !c.Real(40, &r) || !c.Real(50, &s) || !c.Real(51, &e) ||
          !c.Integer(73, &ccw) || !(r > 0))
        return false;
      path->push_back(ArcPiece(x1 - bx, y1 - by, r, s, e, ccw != 0));
      return true;
    case 3: {
      if (!c.Point(10, &x1, &y1) || !c.Point(11, &x2, &y2) || !c.Real(40, &ratio) ||
          !c.Real(50, &s) || !c.Real(51, &e) || !c.Integer(73, &ccw))
        return false;
      const double a = std::hypot(x2, y2);
      if (!(a > 0) || !(ratio > 0)) return false;
      if (ccw == 0) std::swap(s, e), s = -s, e = -e;
      geometry::NormalizeAngleDeg(&s);
      geometry::NormalizeAngleDeg(&e);
      // The file gives the angles at which the arc's ends are seen from
      // the centre; the points along it run by the ellipse's parameter,
      // which differs from that angle everywhere but on the axes. Taken
      // as parameters the ends would miss the edges beside them and a
      // solid fill would find no closed loop.
      s = EllipseParameterDeg(s, ratio);
      e = EllipseParameterDeg(e, ratio);
      if (e <= s) e += 360;
      const double rotation = std::atan2(y2, x2);
      const int steps = std::max(1, static_cast<int>(std::ceil((e - s) / (360.0 / ellipse_division))));
      double px = 0, py = 0;
      for (int k = 0; k <= steps; ++k) {
        const double t = (s + (e - s) * k / steps) * geometry::kDegToRad;
        const double ex = a * std::cos(t), ey = a * ratio * std::sin(t);
        const double x = x1 - bx + ex * std::cos(rotation) - ey * std::sin(rotation);
        const double y = y1 - by + ex * std::sin(rotation) + ey * std::cos(rotation);
        if (k > 0) {
          Piece p;
          p.x1 = px, p.y1 = py, p.x2 = x, p.y2 = y;
          path->push_back(p);
        }
        px = x, py = y;
      }
      return true;
    }
    case 4: {
      // The uniform cubic B-spline over the control points, each span of
      // four points drawn by `spline_division` lines; degree, knots and
      // weights are read and not used.
      long long degree, rational, periodic, knots, controls;
      if (!c.Integer(94, &degree) || !c.Integer(73, &rational) || !c.Integer(74, &periodic) ||
          !Count(c, 95, &knots, available) || !Count(c, 96, &controls, available))
        return false;
      double v;
      for (long long k = 0; k < knots; ++k)
        if (!c.Real(40, &v)) return false;
      // One place more at each end: mirrored for an open spline, wrapped
      // round for a periodic one.
      std::vector<double> xs(1), ys(1);
      for (long long k = 0; k < controls; ++k) {
        if (!c.Point(10, &x1, &y1)) return false;
        if (c.Is(42) && !c.Real(42, &v)) return false;
        xs.push_back(x1 - bx), ys.push_back(y1 - by);
      }
      long long fits = 0;
      std::vector<double> fit_xs, fit_ys;
      if (c.Is(97) && Count(c, 97, &fits, available))
        for (long long k = 0; k < fits; ++k) {
          if (!c.Point(11, &x1, &y1)) return false;
          fit_xs.push_back(x1 - bx), fit_ys.push_back(y1 - by);
        }
      if (c.Is(12) && !c.Point(12, &x1, &y1)) return false;
      if (c.Is(13) && !c.Point(13, &x1, &y1)) return false;
      if (xs.size() < 3 && fit_xs.size() >= 2) {
        // An edge given by the points it passes through alone, as some
        // programs write it: the control points of the curve through them,
        // as a spline entity of fit points gets, else its loop would not
        // close and the fill would be lost.
        int m = static_cast<int>(fit_xs.size());
        // A periodic edge may repeat its first point at the end.
        if (periodic && m > 2 && fit_xs[m - 1] == fit_xs[0] && fit_ys[m - 1] == fit_ys[0]) --m;
        if (static_cast<double>(m) * std::max(1, spline_division) > 4.0 * kMaxHatchLines) return false;
        for (int k = 0; k < m; ++k)
          if (!std::isfinite(fit_xs[k]) || !std::isfinite(fit_ys[k])) return false;
        std::vector<double> cx(m), cy(m);
        int count = 0;
        if (geometry::CalcInterpolatingBSplineControlPoints(m, fit_xs.data(), fit_ys.data(), periodic ? 1 : 0,
                                                            &count, cx.data(), cy.data(), 0.001) != 0)
          return false;
        xs.assign(1, 0), ys.assign(1, 0);
        xs.insert(xs.end(), cx.begin(), cx.begin() + count);
        ys.insert(ys.end(), cy.begin(), cy.begin() + count);
      }
      const std::size_t n = xs.size() - 1;
      if (n < 2) return true;
      if (static_cast<double>(n) * std::max(1, spline_division) > 4.0 * kMaxHatchLines) return false;
      if (periodic) {
        xs[0] = xs[n], ys[0] = ys[n];
        xs.push_back(xs[1]), ys.push_back(ys[1]);
      } else {
        xs[0] = 2 * xs[1] - xs[2], ys[0] = 2 * ys[1] - ys[2];
        xs.push_back(2 * xs[n] - xs[n - 1]), ys.push_back(2 * ys[n] - ys[n - 1]);
      }
      const int division = std::max(1, spline_division);
      for (std::size_t span = 0; span + 1 < n; ++span) {
        double px = 0, py = 0;
        for (int k = 0; k <= division; ++k) {
          double x, y;
          geometry::CalcCubicBSplinePoint(xs[span], ys[span], xs[span + 1], ys[span + 1], xs[span + 2],
                                          ys[span + 2], xs[span + 3], ys[span + 3],
                                          static_cast<double>(k) / division, &x, &y);
          if (k > 0) {
            Piece p;
            p.x1 = px, p.y1 = py, p.x2 = x, p.y2 = y;
            path->push_back(p);
          }
          px = x, py = y;
        }
      }
      return true;
    }
    default:
      return false;
  }
}

bool ReadHatchData(const toolkit::EntityData& d, double bx, double by, int ellipse_division,
                   int spline_division, Hatch* hatch) {
  Cursor c(d);
  const int available = d.size();
  hatch->solid = d.Integer(70) == 1;
  long long paths = 0;
  std::size_t pieces = 0;
  if (!c.Seek(91) || !Count(c, 91, &paths, available)) return false;
  for (long long p = 0; p < paths; ++p) {
    long long flags = 0;
    if (!c.Integer(92, &flags)) return false;
    Path path;
    // Only a closed polyline path is a loop by itself; the pieces of edge
    // paths and open polylines are chained into loops for a solid fill.
    bool closed = false;
    if (flags & 2) {
      long long bulges = 0, is_closed = 0, n = 0;
      if (!c.Integer(72, &bulges) || !c.Integer(73, &is_closed) || !Count(c, 93, &n, available))
        return false;
      std::vector<PolylineVertex> v(static_cast<std::size_t>(n));
      for (PolylineVertex& vertex : v) {
        if (!c.Point(10, &vertex.x, &vertex.y)) return false;
        vertex.x -= bx, vertex.y -= by;
        if (c.Is(42) && !c.Real(42, &vertex.bulge)) return false;
      }
      if (n > 1 && (is_closed || (v.back().x == v.front().x && v.back().y == v.front().y))) {
        if (v.back().x != v.front().x || v.back().y != v.front().y) v.push_back(v.front());
        closed = true;
      }
      for (std::size_t k = 0; k + 1 < v.size(); ++k) {
        double cx, cy, r, s, e;
        if (v[k].bulge != 0 &&
            CalcBulgeArc(v[k].x, v[k].y, v[k + 1].x, v[k + 1].y, v[k].bulge, &cx, &cy, &r, &s, &e)) {
          Piece piece;
          piece.arc = true, piece.cx = cx, piece.cy = cy, piece.r = r, piece.s = s, piece.e = e;
          piece.reversed = v[k].bulge < 0;
          path.push_back(piece);
        } else {
          Piece piece;
          piece.x1 = v[k].x, piece.y1 = v[k].y, piece.x2 = v[k + 1].x, piece.y2 = v[k + 1].y;
          path.push_back(piece);
        }
      }
    } else {
      long long edges = 0;
      if (!Count(c, 93, &edges, available)) return false;
      for (long long k = 0; k < edges; ++k) {
        if (!ReadEdge(c, available, bx, by, ellipse_division, spline_division, &path)) return false;
        // Divided curves could make a boundary of far more pieces than
        // any hatch shows: such a hatch shows nothing.
        if (static_cast<double>(pieces + path.size()) > 4.0 * kMaxHatchLines) return false;
      }
    }
    long long sources = 0;
    if (c.Is(97) && !Count(c, 97, &sources, available)) return false;
    while (c.Is(330)) {
      long long skip;
      c.Integer(330, &skip);
    }
    // Text boxes add nothing.
    if (flags & 8) continue;
    pieces += path.size();
    hatch->paths.push_back(std::move(path));
    hatch->closed.push_back(closed);
  }
  long long style = 0;
  if (c.Seek(75) && c.Integer(75, &style)) hatch->style = static_cast<int>(style);
  long long lines = 0;
  if (!hatch->solid && c.Seek(78) && Count(c, 78, &lines, available)) {
    for (long long k = 0; k < lines; ++k) {
      PatternLine line;
      long long dashes = 0;
      if (!c.Real(53, &line.angle) || !c.Real(43, &line.bx) || !c.Real(44, &line.by) ||
          !c.Real(45, &line.ox) || !c.Real(46, &line.oy) || !Count(c, 79, &dashes, available))
        return false;
      line.bx -= bx, line.by -= by;
      for (long long n = 0; n < dashes; ++n) {
        double dash;
        if (!c.Real(49, &dash)) return false;
        line.dashes.push_back(dash);
      }
      hatch->lines.push_back(std::move(line));
    }
  }
  return true;
}

// Where the horizontal line at y crosses the piece; a segment counts its
// lower end and not its upper one, so a vertex is crossed once.
void Crossings(const Piece& p, double y, std::vector<double>* xs) {
  if (!p.arc) {
    if ((p.y1 <= y) == (p.y2 <= y)) return;
    xs->push_back(p.x1 + (y - p.y1) * (p.x2 - p.x1) / (p.y2 - p.y1));
    return;
  }
  const double dy = y - p.cy;
  if (std::fabs(dy) >= p.r) return;
  const double half = std::sqrt(p.r * p.r - dy * dy);
  for (double x : {p.cx - half, p.cx + half}) {
    const double angle = geometry::CalcAngleDeg(x - p.cx, dy);
    const bool full = std::fabs(p.e - p.s) >= 360 || (p.s == 0 && p.e == 360);
    const bool inside = full || (p.s <= p.e ? angle >= p.s && angle <= p.e : angle >= p.s || angle <= p.e);
    if (inside) xs->push_back(x);
  }
}

Piece Turned(const Piece& p, double bx, double by, double angle) {
  const double c = std::cos(-angle * geometry::kDegToRad), s = std::sin(-angle * geometry::kDegToRad);
  const auto turn = [&](double x, double y, double* ox, double* oy) {
    x -= bx, y -= by;
    *ox = x * c - y * s;
    *oy = x * s + y * c;
  };
  Piece t = p;
  if (p.arc) {
    turn(p.cx, p.cy, &t.cx, &t.cy);
    t.s = p.s - angle, t.e = p.e - angle;
    if (!(p.s == 0 && p.e == 360)) {
      geometry::NormalizeAngleDeg(&t.s);
      geometry::NormalizeAngleDeg(&t.e);
    }
  } else {
    turn(p.x1, p.y1, &t.x1, &t.y1);
    turn(p.x2, p.y2, &t.x2, &t.y2);
  }
  return t;
}

// Where a piece starts and ends in the direction its path runs.
void Ends(const Piece& p, double* sx, double* sy, double* ex, double* ey) {
  if (!p.arc) {
    *sx = p.x1, *sy = p.y1, *ex = p.x2, *ey = p.y2;
    return;
  }
  const double a = (p.reversed ? p.e : p.s) * geometry::kDegToRad;
  const double b = (p.reversed ? p.s : p.e) * geometry::kDegToRad;
  *sx = p.cx + p.r * std::cos(a), *sy = p.cy + p.r * std::sin(a);
  *ex = p.cx + p.r * std::cos(b), *ey = p.cy + p.r * std::sin(b);
}

Piece TurnedAround(Piece p) {
  if (p.arc) {
    p.reversed = !p.reversed;
  } else {
    std::swap(p.x1, p.x2);
    std::swap(p.y1, p.y2);
  }
  return p;
}

// Ends that meet lie within this distance.
constexpr double kJoinTolerance = 0.001;

// The pieces' ends in cells of the join tolerance, so that the ends near a
// point are found among the nine cells round it. Each cell lists its pieces
// in ascending order; taken ones are dropped from its front as they are met.
class EndIndex {
 public:
  void Add(double x, double y, std::size_t piece) { cells_[Key(Cell(x), Cell(y))].pieces.push_back(piece); }
  // The first piece not yet taken with an end for which `near` holds; none
  // (SIZE_MAX) also when a damaged file heaps so many ends round the point
  // that the search would take too long.
  template <typename Near>
  std::size_t First(double x, double y, const std::vector<bool>& taken, Near near) {
    std::size_t best = SIZE_MAX;
    int looked = 0;
    const long long cx = Cell(x), cy = Cell(y);
    for (long long i = cx - 1; i <= cx + 1; ++i)
      for (long long j = cy - 1; j <= cy + 1; ++j) {
        const auto found = cells_.find(Key(i, j));
        if (found == cells_.end()) continue;
        Ends& cell = found->second;
        while (cell.front < cell.pieces.size() && taken[cell.pieces[cell.front]]) ++cell.front;
        for (std::size_t k = cell.front; k < cell.pieces.size() && cell.pieces[k] < best; ++k) {
          if (++looked > kMostLooked) return SIZE_MAX;
          const std::size_t piece = cell.pieces[k];
          if (!taken[piece] && near(piece)) best = piece;
        }
      }
    return best;
  }

 private:
  static constexpr int kMostLooked = 10000;
  struct Ends {
    std::vector<std::size_t> pieces;
    std::size_t front = 0;
  };
  static long long Cell(double v) {
    return static_cast<long long>(std::clamp(std::floor(v / kJoinTolerance), -1e15, 1e15));
  }
  static std::pair<long long, long long> Key(long long x, long long y) { return {x, y}; }
  std::map<std::pair<long long, long long>, Ends> cells_;
};

bool Meet(double ax, double ay, double bx, double by) {
  const double dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy < kJoinTolerance * kJoinTolerance;
}

// Chains the loose pieces into closed loops: from the first piece not yet
// taken, the first piece that starts where the chain ends joins it, or one
// that ends there, turned around. A chain that comes back to its start is a
// loop; one that no piece continues is dropped.
void ChainLoops(Path* loose, std::vector<Path>* loops) {
  const std::size_t n = loose->size();
  std::vector<double> sx(n), sy(n), ex(n), ey(n);
  EndIndex index;
  for (std::size_t k = 0; k < n; ++k) {
    Ends((*loose)[k], &sx[k], &sy[k], &ex[k], &ey[k]);
    index.Add(sx[k], sy[k], k);
    index.Add(ex[k], ey[k], k);
  }
  std::vector<bool> taken(n, false);
  for (std::size_t first = 0; first < n; ++first) {
    if (taken[first]) continue;
    taken[first] = true;
    Path chain = {(*loose)[first]};
    const double start_x = sx[first], start_y = sy[first];
    double end_x = ex[first], end_y = ey[first];
    for (;;) {
      // A single piece closes only as a whole circle.
      if ((chain.size() > 1 || chain.front().arc) && Meet(end_x, end_y, start_x, start_y)) {
        loops->push_back(std::move(chain));
        break;
      }
      const std::size_t next = index.First(end_x, end_y, taken, [&](std::size_t k) {
        return Meet(sx[k], sy[k], end_x, end_y) || Meet(ex[k], ey[k], end_x, end_y);
      });
      if (next == SIZE_MAX) break;
      taken[next] = true;
      if (Meet(sx[next], sy[next], end_x, end_y)) {
        chain.push_back((*loose)[next]);
        end_x = ex[next], end_y = ey[next];
      } else {
        chain.push_back(TurnedAround((*loose)[next]));
        end_x = sx[next], end_y = sy[next];
      }
    }
  }
}

}  // namespace

int CDwgReader::ReadHatch(const toolkit::EntityRecord& entity, double bx, double by,
                          RecordBuffer* out) {
  Hatch hatch;
  try {
    if (!ReadHatchData(entity.data(), bx, by, std::clamp(settings_.nDivEllipse, 1, 3600), spline_division_,
                       &hatch))
      return 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
  out->set_count(0);
  if (!hatch.lines.empty()) {
    if (!out->Reserve(16)) return -1;
    (*out)[0].Clear();
    (*out)[0].set_type(geometry::OBJ_PACKAGE);
    out->set_count(1);
    long long made = 0;
    for (const PatternLine& line : hatch.lines) {
      double period = 0;
      for (double d : line.dashes) period += std::fabs(d);
      const bool dashed = period > 0;
      std::vector<Piece> pieces;
      double min_x = HUGE_VAL, min_y = HUGE_VAL, max_x = -HUGE_VAL, max_y = -HUGE_VAL;
      for (const Path& path : hatch.paths)
        for (const Piece& p : path) {
          pieces.push_back(Turned(p, line.bx, line.by, line.angle));
          const Piece& t = pieces.back();
          if (t.arc) {
            min_x = std::min(min_x, t.cx - t.r), max_x = std::max(max_x, t.cx + t.r);
            min_y = std::min(min_y, t.cy - t.r), max_y = std::max(max_y, t.cy + t.r);
          } else {
            min_x = std::min({min_x, t.x1, t.x2}), max_x = std::max({max_x, t.x1, t.x2});
            min_y = std::min({min_y, t.y1, t.y2}), max_y = std::max({max_y, t.y1, t.y2});
          }
        }
      if (pieces.empty()) continue;
      const double c = std::cos(-line.angle * geometry::kDegToRad), s = std::sin(-line.angle * geometry::kDegToRad);
      double dx = line.ox * c - line.oy * s, dy = line.ox * s + line.oy * c;
      if (dy < 0) dy = -dy, dx = -dx;
      // A line without spacing never advances; too many lines would
      // swamp the drawing: the hatch then shows nothing.
      // Each line crosses every piece: bound the whole scan as well.
      const double scan_lines = (max_y - min_y) / dy;
      if (!(dy > 1e-9) || scan_lines > kMaxHatchLines ||
          scan_lines * static_cast<double>(pieces.size()) > 50.0 * kMaxHatchLines) {
        out->set_count(0);
        return 0;
      }
      const double k = std::trunc(min_y / dy);
      double y = k * dy, shift = k * dx;
      const double back_c = std::cos(line.angle * geometry::kDegToRad), back_s = std::sin(line.angle * geometry::kDegToRad);
      const auto add = [&](double x1, double x2) {
        if (++made > kMaxHatchLines * 4LL || !out->Reserve(2)) return false;
        const double ax = x1 * back_c - y * back_s + line.bx, ay = x1 * back_s + y * back_c + line.by;
        const double ex = x2 * back_c - y * back_s + line.bx, ey = x2 * back_s + y * back_c + line.by;
        const int n = doc_->MakeLine(out->data() + out->count(), ax, ay, ex, ey, 0, 0);
        out->set_count(out->count() + n);
        return true;
      };
      std::vector<double> xs;
      for (; y < max_y; y += dy, shift += dx) {
        xs.clear();
        for (const Piece& p : pieces) Crossings(p, y, &xs);
        std::sort(xs.begin(), xs.end());
        if (xs.size() % 2 == 1) xs.erase(xs.begin() + xs.size() / 2);
        if (hatch.style == 1 && xs.size() > 5) xs = {xs[0], xs[1], xs[xs.size() - 2], xs.back()};
        if (hatch.style == 2 && xs.size() > 2) xs = {xs.front(), xs.back()};
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
          const double x1 = xs[i], x2 = xs[i + 1];
          if (!dashed) {
            if (x2 > x1 && !add(x1, x2)) return -1;
            continue;
          }
          // Dashes far shorter than the piece would take too many steps.
          if ((x2 - x1) / period * static_cast<double>(line.dashes.size()) > 4.0 * kMaxHatchLines) {
            out->set_count(0);
            return 0;
          }
          double at = shift + period * (std::trunc((x1 - shift) / period) - 2);
          for (std::size_t d = 0; at < x2; d = (d + 1) % line.dashes.size()) {
            const double dash = line.dashes[d];
            if (dash <= 0) {
              at += std::fabs(dash);
              continue;
            }
            const double end = at + dash;
            if (end >= x1) {
              const double from = std::max(at, x1), to = std::min(end, x2);
              if (to > from && !add(from, to)) return -1;
            }
            at = end;
          }
        }
      }
    }
    if (out->count() <= 1) {
      out->set_count(0);
      return 0;
    }
    if (out->count() > 65534) (*out)[0].Clear(), (*out)[0].set_nrec(1);
    else (*out)[0].set_nrec(static_cast<std::uint16_t>(out->count()));
    return out->count();
  }
  if (!hatch.solid) return 0;
  // Solid: every closed polyline path a filled polyline, and the other
  // pieces chained into closed loops, each a filled polyline too.
  std::vector<Path> loops;
  Path loose;
  for (std::size_t k = 0; k < hatch.paths.size(); ++k) {
    if (hatch.closed[k]) loops.push_back(std::move(hatch.paths[k]));
    else loose.insert(loose.end(), hatch.paths[k].begin(), hatch.paths[k].end());
  }
  try {
    ChainLoops(&loose, &loops);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  for (const Path& path : loops) {
    if (path.empty() || path.size() + 2 > 0xFFFF) continue;
    if (!out->Reserve(static_cast<int>(path.size()) * 2 + 2)) return -1;
    const int start = out->count();
    PrimitiveRecord* head = out->data() + start;
    head->Clear();
    head->set_type(geometry::OBJ_POLYLINE);
    geometry::Set(head, geometry::fields::polyline::polyflag, geometry::fields::polyline::kClosed);
    int n = 1;
    for (const Piece& p : path) {
      PrimitiveRecord* at = head + n;
      const int written = p.arc ? doc_->MakeArc(at, p.cx, p.cy, p.r, p.s, p.e, 0, 0)
                                : doc_->MakeLine(at, p.x1, p.y1, p.x2, p.y2, 0, 0);
      at->set_flag(geometry::kFlagMember | (p.reversed ? geometry::kFlagReversed : 0));
      n += written;
    }
    head->set_nrec(static_cast<std::uint16_t>(n));
    out->set_count(start + n);
  }
  return out->count();
}

}  // namespace exchange::dwg
