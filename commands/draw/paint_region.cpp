/*
 * Turns lines, circles and arcs into boundary pieces and walks those pieces to an outline. Build
 * copies the usable curves with Gather, has Cut collect the points where each one meets the
 * others, and lets Split make pieces_ from the sorted points. A search then needs FindStart,
 * StartDirection with the foot it gave, and Trace, before LoopSignedArea or LoopPolyline can read
 * the loop. Loop entries are indices into pieces_, so a loop is valid only until the next Build or
 * Clear. The tolerance stored by Build serves both cutting and walking, so the two agree on what
 * touches.
 */
#include "commands/draw/paint_region.h"

#include <algorithm>
#include <cmath>

#include "command/command_view.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"
#include "platform/numbers.h"

namespace commands::draw {

namespace {

using command::Point2d;
using geometry::PrimitiveRecord;
namespace line_f = geometry::fields::line;
namespace circle_f = geometry::fields::circle;
namespace poly_f = geometry::fields::polyline;

// A cut point computed at an arc's end may come out a hair beyond it; it
// still belongs to the end, not to the far side of 0 degrees.
constexpr double kArcEndSlack = 1e-9;

bool Near(double ax, double ay, double bx, double by, double t) {
  return std::fabs(ax - bx) <= t && std::fabs(ay - by) <= t;
}

// The parameter of a point along the segment, read on its longer axis.
double LineParameter(double px, double py, double x1, double y1, double x2, double y2) {
  // Dividing by the longer side avoids a zero divisor on upright and flat segments: from (0,0) to
  // (0,8) the point (0,2) is read on y and gives 0.25.
  if (std::fabs(x2 - x1) >= std::fabs(y2 - y1)) return (px - x1) / (x2 - x1);
  return (py - y1) / (y2 - y1);
}

Point2d OnCircle(double cx, double cy, double r, double degrees) {
  return {cx + r * std::cos(degrees * geometry::kDegToRad), cy + r * std::sin(degrees * geometry::kDegToRad)};
}

// Used for top-level records, where a polyline counts only with polyid 0; walk_members enters
// nested polylines whatever their polyid.
bool IsContainer(const PrimitiveRecord& r) {
  const int type = r.type();
  return type == geometry::OBJ_POLYGON || type == geometry::OBJ_PACKAGE ||
         (type == geometry::OBJ_POLYLINE && Get(&r, poly_f::polyid) == 0);
}

bool IsCurve(int type) {
  return type == geometry::OBJ_LINE || type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC;
}

}  // namespace

void PaintRegion::Clear() {
  pieces_.clear();
  sources_.clear();
  primitives_.clear();
}

// A curve is left out by returning before anything is pushed, so primitives_ and sources_ grow
// together and p.source is the index of the copy just added. Callers pass only lines, circles and
// arcs, which is why the else branch may read the circle fields.
void PaintRegion::Gather(const PrimitiveRecord* records, int index, int bound) {
  const PrimitiveRecord& r = records[index];
  const int type = r.type();
  Primitive p{};
  p.record = index;
  p.type = type;
  if (type == geometry::OBJ_LINE) {
    p.x1 = Get(&r, line_f::x1);
    p.y1 = Get(&r, line_f::y1);
    p.x2 = Get(&r, line_f::x2);
    p.y2 = Get(&r, line_f::y2);
    if (!std::isfinite(p.x1) || !std::isfinite(p.y1) || !std::isfinite(p.x2) ||
        !std::isfinite(p.y2))
      return;
  } else {
    if (index + 1 >= bound) return;  // the circle's second record is missing
    p.cx = Get(&r, circle_f::x);
    p.cy = Get(&r, circle_f::y);
    p.r = Get(&r, circle_f::r);
    if (!std::isfinite(p.cx) || !std::isfinite(p.cy) || !std::isfinite(p.r) || !(p.r > 0)) return;
    if (type == geometry::OBJ_ARC) {
      p.start = Get(&r, circle_f::sdeg);
      p.end = Get(&r, circle_f::edeg);
      if (!std::isfinite(p.start) || !std::isfinite(p.end)) return;
      geometry::NormalizeAngleDeg(&p.start);
      geometry::NormalizeAngleDeg(&p.end);
    }
  }
  // A line may be the only record in its span, so its own record fills the second slot instead of
  // one beyond bound.
  std::array<PrimitiveRecord, 2> copy{r, index + 1 < bound ? records[index + 1] : r};
  p.source = static_cast<int>(sources_.size());
  sources_.push_back(copy);
  primitives_.push_back(p);
}

PaintRegion::BuildResult PaintRegion::Build(const document::COrvaneDoc& doc, int first, int end,
                                            bool selected_only, double tolerance,
                                            command::CommandView* cancel,
                                            const Progress& progress) {
  Clear();
  tolerance_ = tolerance;
  const PrimitiveRecord* records = doc.records();
  end = std::min(end, doc.used_count());
  bool stopped = false;
  auto cancelled = [&] { return cancel && cancel->CheckCancel(); };

  // Members of containers, nested ones entered.
  std::function<void(int, int)> walk_members = [&](int head, int bound) {
    // Layer, live and selection tests are made on the top-level record alone; its members follow
    // it. The flag stopped is shared by the nested calls, so one Escape unwinds all levels.
    for (geometry::PrimitiveSpan m : geometry::WalkMembers(records, head, bound)) {
      if (stopped) return;
      if (cancelled()) {
        stopped = true;
        return;
      }
      const PrimitiveRecord& r = records[m.index];
      if (IsCurve(r.type())) Gather(records, m.index, m.index + m.count);
      else if (r.type() == geometry::OBJ_POLYGON || r.type() == geometry::OBJ_PACKAGE ||
               r.type() == geometry::OBJ_POLYLINE)
        walk_members(m.index, m.index + m.count);
    }
  };

  for (geometry::PrimitiveSpan s : geometry::WalkPrimitives(records, end, std::max(first, 0))) {
    if (cancelled()) {
      stopped = true;
      break;
    }
    const PrimitiveRecord& r = records[s.index];
    if (!geometry::IsLive(r)) continue;
    if (doc.IsLayerHidden(r.layer()) || doc.IsLayerLocked(r.layer())) continue;
    if (selected_only && !(r.flag() & geometry::kFlagSelected)) continue;
    if (!IsCurve(r.type()) && !IsContainer(r)) continue;
    if (progress)
      progress(platform::FormatC("Create intersection list....%ld / %ld", static_cast<long>(s.index),
                                 static_cast<long>(end)));
    if (IsCurve(r.type())) Gather(records, s.index, s.index + s.count);
    else walk_members(s.index, s.index + s.count);
    if (stopped) break;
  }

  // A stop during gathering skips this loop and leaves no pieces; a stop inside it leaves those of
  // the primitives already split. Each primitive is compared with all the others, so the work
  // grows with the square of their number.
  std::vector<CutPoint> cuts;
  for (const Primitive& own : primitives_) {
    if (stopped) break;
    if (cancelled()) {
      stopped = true;
      break;
    }
    cuts.clear();
    for (const Primitive& other : primitives_)
      if (&other != &own) Cut(own, other, &cuts);
    Split(own, &cuts);
  }
  primitives_.clear();
  return stopped ? BuildResult::kCancelled : BuildResult::kBuilt;
}

void PaintRegion::Cut(const Primitive& own, const Primitive& other,
                      std::vector<CutPoint>* cuts) const {
  // Several curves through one point must give one cut, or Split would make pieces of no length
  // between equal keys. Two lines crossing the own line at its middle both give key 0.5 and end up
  // as one cut with multiplicity 2.
  auto add = [&](double key, double x, double y) {
    for (CutPoint& c : *cuts) {
      if (std::fabs(c.key - key) < kKeyMerge) {
        ++c.multiplicity;
        return;
      }
    }
    cuts->push_back({key, x, y, 1});
  };
  double xa = 0, ya = 0, xb = 0, yb = 0;
  int n = 0;
  const bool own_line = own.type == geometry::OBJ_LINE;
  if (own_line) {
    // Only a result of 1 counts as a crossing of two lines; anything else becomes 0 and leaves the
    // pair to the touching-ends test below.
    if (other.type == geometry::OBJ_LINE)
      n = geometry::IntersectLineLine(own.x1, own.y1, own.x2, own.y2, other.x1, other.y1, other.x2,
                                      other.y2, &xa, &ya) == 1
              ? 1
              : 0;
    else if (other.type == geometry::OBJ_CIRCLE)
      n = geometry::IntersectSegmentCircle(other.cx, other.cy, other.r, own.x1, own.y1, own.x2,
                                           own.y2, &xa, &ya, &xb, &yb);
    else
      n = geometry::IntersectSegmentArc(other.cx, other.cy, other.r, other.start, other.end,
                                        own.x1, own.y1, own.x2, own.y2, &xa, &ya, &xb, &yb);
  } else if (own.type == geometry::OBJ_ARC) {
    if (other.type == geometry::OBJ_LINE)
      n = geometry::IntersectSegmentArc(own.cx, own.cy, own.r, own.start, own.end, other.x1,
                                        other.y1, other.x2, other.y2, &xa, &ya, &xb, &yb);
    else if (other.type == geometry::OBJ_CIRCLE)
      n = geometry::IntersectCircleArc(other.cx, other.cy, other.r, own.cx, own.cy, own.r,
                                       own.start, own.end, &xa, &ya, &xb, &yb);
    else
      n = geometry::IntersectArcArc(own.cx, own.cy, own.r, own.start, own.end, other.cx, other.cy,
                                    other.r, other.start, other.end, &xa, &ya, &xb, &yb);
  } else {
    if (other.type == geometry::OBJ_LINE)
      n = geometry::IntersectSegmentCircle(own.cx, own.cy, own.r, other.x1, other.y1, other.x2,
                                           other.y2, &xa, &ya, &xb, &yb);
    else if (other.type == geometry::OBJ_CIRCLE)
      n = geometry::IntersectCircleCircle(own.cx, own.cy, own.r, other.cx, other.cy, other.r, &xa,
                                          &ya, &xb, &yb);
    else
      n = geometry::IntersectCircleArc(own.cx, own.cy, own.r, other.cx, other.cy, other.r,
                                       other.start, other.end, &xa, &ya, &xb, &yb);
  }
  auto key_of = [&](double x, double y) {
    return own_line ? LineParameter(x, y, own.x1, own.y1, own.x2, own.y2)
                    : geometry::CalcAngleDeg(x - own.cx, y - own.cy);
  };
  // A crossing settles the pair, so the test of the ends runs only when none was found.
  if (n > 0) {
    add(key_of(xa, ya), xa, ya);
    if (n > 1) add(key_of(xb, yb), xb, yb);
    return;
  }
  if (own.type == geometry::OBJ_CIRCLE) return;
  // Touching ends: the own ends against the other's reference points.
  Point2d refs[2];
  if (other.type == geometry::OBJ_LINE) {
    refs[0] = {other.x1, other.y1};
    refs[1] = {other.x2, other.y2};
  } else if (other.type == geometry::OBJ_CIRCLE) {
    refs[0] = {other.cx + other.r, other.cy};
    refs[1] = {other.cx - other.r, other.cy};
  } else {
    refs[0] = OnCircle(other.cx, other.cy, other.r, other.start);
    refs[1] = OnCircle(other.cx, other.cy, other.r, other.end);
  }
  const double t = tolerance_;
  auto meets = [&](Point2d e) {
    return Near(e.x, e.y, refs[0].x, refs[0].y, t) || Near(e.x, e.y, refs[1].x, refs[1].y, t);
  };
  // The cut is set at the own end, not at the other's point, so a small gap may stay between two
  // pieces; NextPiece bridges it with the same tolerance. Lines ending at (5,0) and (5.0005,0)
  // both get a cut there with tolerance 0.001 and can be joined.
  if (own_line) {
    if (meets({own.x1, own.y1})) add(0.0, own.x1, own.y1);
    if (meets({own.x2, own.y2})) add(1.0, own.x2, own.y2);
  } else {
    const Point2d s = OnCircle(own.cx, own.cy, own.r, own.start);
    const Point2d e = OnCircle(own.cx, own.cy, own.r, own.end);
    if (meets(s)) add(own.start, s.x, s.y);
    if (meets(e)) add(own.end, e.x, e.y);
  }
}

void PaintRegion::Split(const Primitive& own, std::vector<CutPoint>* cuts) {
  std::vector<CutPoint>& c = *cuts;
  // On an arc from 350 to 10, cuts at 355 and 5 get the keys -5 and 5, so sorting follows the arc
  // across 0 degrees. The slack matters at the end: on an arc ending at 90, a cut at 90 + 1e-10
  // would otherwise become about -270 and sort first.
  if (own.type == geometry::OBJ_ARC) {
    // Keys rise from the start angle through 0 to the end.
    for (CutPoint& p : c)
      if (p.key > own.end + kArcEndSlack) p.key -= 360.0;
  }
  std::stable_sort(c.begin(), c.end(),
                   [](const CutPoint& a, const CutPoint& b) { return a.key < b.key; });
  auto piece = [&](const CutPoint& a, const CutPoint& b, std::uint8_t kind) {
    BoundaryPiece p;
    p.record = own.record;
    p.kind = kind;
    p.sx = a.x;
    p.sy = a.y;
    p.ex = b.x;
    p.ey = b.y;
    p.start_key = a.key;
    p.end_key = b.key;
    if (kind == kPieceLine) {
      p.middle_key = (a.key + b.key) / 2;
    } else {
      // The last piece of a circle runs across 0 degrees, so its end key is below its start key.
      // From 350 to 20, e is -340 and the middle is (350 - 340) / 2 = 5, which lies on the piece;
      // the plain mean 185 would lie opposite it.
      const double e = b.key < a.key ? b.key - 360.0 : b.key;
      p.middle_key = (a.key + e) / 2;
    }
    p.cx = own.cx;
    p.cy = own.cy;
    p.r = own.r;
    p.source = own.source;
    pieces_.push_back(p);
  };
  const int n = static_cast<int>(c.size());
  if (own.type == geometry::OBJ_CIRCLE) {
    // A single cut, such as that of a touching line, does not divide a circle, so it stays whole.
    if (n < 2) {
      BoundaryPiece p;
      p.record = own.record;
      p.kind = kPieceCircle;
      p.sx = p.ex = own.cx + own.r;
      p.sy = p.ey = own.cy;
      p.start_key = 0;
      p.end_key = 360;
      p.middle_key = 180;
      p.cx = own.cx;
      p.cy = own.cy;
      p.r = own.r;
      p.source = own.source;
      pieces_.push_back(p);
      return;
    }
    for (int i = 0; i + 1 < n; ++i) piece(c[i], c[i + 1], kPieceArc);
    // A circle has no loose ends, so n cuts give n pieces: cuts at 0 and 180 give one from 0 to
    // 180 and one from 180 back to 0.
    piece(c[n - 1], c[0], kPieceArc);
    return;
  }
  // An open curve with n cuts gives n - 1 pieces. A line from x = 0 to 10 crossed at 2 and 7
  // leaves just the part from 2 to 7, and with fewer than two cuts it leaves nothing.
  if (n < 2) return;
  const std::uint8_t kind = own.type == geometry::OBJ_ARC ? kPieceArc : kPieceLine;
  for (int i = 0; i + 1 < n; ++i) piece(c[i], c[i + 1], kind);
}

Point2d PaintRegion::Middle(const BoundaryPiece& p) const {
  return OnCircle(p.cx, p.cy, p.r, p.middle_key);
}

int PaintRegion::FindStart(Point2d p, double pick_tolerance, Point2d* foot,
                           const Progress& progress) const {
  double best = kNoDistance;
  int found = -1;
  const int count = static_cast<int>(pieces_.size());
  for (int i = 0; i < count; ++i) {
    const BoundaryPiece& piece = pieces_[i];
    double d = kNoDistance;
    Point2d f;
    if (piece.kind == kPieceLine) {
      double fx = 0, fy = 0;
      if (geometry::CalcPerpendicularFoot(p.x, p.y, piece.sx, piece.sy, piece.ex, piece.ey, &fx,
                                          &fy)) {
        // The foot is checked against the piece itself, since a foot beyond either end belongs to
        // the line's extension and must not win.
        const double t = LineParameter(fx, fy, piece.sx, piece.sy, piece.ex, piece.ey);
        if (t >= 0.0 && t <= 1.0) {
          d = std::hypot(p.x - fx, p.y - fy);
          f = {fx, fy};
        }
      }
    } else {
      const double dx = p.x - piece.cx, dy = p.y - piece.cy;
      const double angle = geometry::CalcAngleDeg(dx, dy);
      if (piece.kind == kPieceCircle ||
          geometry::IsAngleOnArc(piece.start_key, piece.end_key, angle)) {
        const double dist = std::hypot(dx, dy);
        // The distance is signed, negative inside the circle. With radius 10, a point 8 from the
        // centre gives -2 and competes as 2, while one 12 away gives +2 and is refused below. Both
        // comparisons with best are strict, so the first of equally near pieces is kept.
        d = dist - piece.r;
        f = OnCircle(piece.cx, piece.cy, piece.r, angle);
      }
    }
    // A piece without a usable foot still has d at kNoDistance and drops out here for any ordinary
    // pick tolerance; written as a negation, the test drops a NaN as well.
    if (!(std::fabs(d) <= pick_tolerance)) continue;
    bool better = false;
    if (piece.kind == kPieceLine) {
      if (d < best) {
        best = d;
        better = true;
      }
    } else if (d < 0 && std::fabs(d) < best) {
      best = std::fabs(d);
      better = true;
    }
    if (better) {
      found = i;
      if (foot) *foot = f;
      if (progress)
        progress(platform::FormatC("Searching....%ld / %ld", static_cast<long>(count),
                                   static_cast<long>(i)));
    }
  }
  return found;
}

int PaintRegion::StartDirection(int piece, Point2d p, Point2d foot) const {
  const BoundaryPiece& s = pieces_[piece];
  // An arc piece runs counter-clockwise and so has the inside of its circle on the left, and
  // FindStart gives an arc only for a point inside.
  if (s.kind != kPieceLine) return 1;
  auto unit = [](double x, double y) {
    const double len = std::hypot(x, y);
    return len > 0 ? Point2d{x / len, y / len} : Point2d{x, y};
  };
  const Point2d u = unit(s.ex - s.sx, s.ey - s.sy);
  const Point2d v = unit(p.x - foot.x, p.y - foot.y);
  // The sign of the cross product tells the side. On a piece from (0,0) to (10,0), the point (5,3)
  // with foot (5,0) gives 1 and the walk goes forward; (5,-3) gives -1 and it goes back. A point
  // on the line gives 0 and also goes back.
  return u.x * v.y - u.y * v.x > 0 ? 1 : -1;
}

// On entry *direction is the sense in which the current piece was walked; on return it is the
// sense for the piece found, or 0 when there is none.
int PaintRegion::NextPiece(double x, double y, int current, int* direction) const {
  const BoundaryPiece& c = pieces_[current];
  double ax, ay;
  if (c.kind == kPieceLine) {
    ax = *direction > 0 ? c.ex - c.sx : c.sx - c.ex;
    ay = *direction > 0 ? c.ey - c.sy : c.sy - c.ey;
  } else {
    const Point2d m = Middle(c);
    ax = (*direction > 0 ? c.ex : c.sx) - m.x;
    ay = (*direction > 0 ? c.ey : c.sy) - m.y;
  }
  // Turns are measured counter-clockwise from the way back, so the largest delta is the sharpest
  // left. Arriving eastwards, back is 180: leaving south gives 90, straight on 180 and north 270,
  // so north wins. Starting best at -1 lets a piece that doubles straight back, with delta 0, be
  // taken when nothing else leaves.
  const double back = geometry::CalcAngleDeg(-ax, -ay);
  double best = -1;
  int found = -1, found_direction = 0;
  const double t = tolerance_;
  for (int i = 0; i < static_cast<int>(pieces_.size()); ++i) {
    const BoundaryPiece& p = pieces_[i];
    // A whole circle meets nothing, so no walk goes through it.
    if (p.used || p.kind == kPieceCircle) continue;
    int dir = 0;
    Point2d far;
    if (Near(p.sx, p.sy, x, y, t)) {
      dir = 1;
      far = {p.ex, p.ey};
    } else if (Near(p.ex, p.ey, x, y, t)) {
      dir = -1;
      far = {p.sx, p.sy};
    } else {
      continue;
    }
    // An arc and its chord share both end points, so the far end could not tell them apart; the
    // arc's middle does.
    if (p.kind == kPieceArc) far = Middle(p);
    double delta = geometry::CalcAngleDeg(far.x - x, far.y - y) - back;
    if (delta < 0) delta += 360.0;
    if (delta > best) {
      best = delta;
      found = i;
      found_direction = dir;
    }
  }
  *direction = found_direction;
  return found;
}

bool PaintRegion::IsLoopClosed(const std::vector<LoopEntry>& loop) const {
  if (loop.empty()) return false;
  const BoundaryPiece& a = pieces_[loop.front().piece];
  const BoundaryPiece& b = pieces_[loop.back().piece];
  // The point where the first entry is entered is compared with the point where the last one is
  // left, each chosen by its walk direction.
  const Point2d first = loop.front().direction > 0 ? Point2d{a.sx, a.sy} : Point2d{a.ex, a.ey};
  const Point2d last = loop.back().direction > 0 ? Point2d{b.ex, b.ey} : Point2d{b.sx, b.sy};
  return Near(first.x, first.y, last.x, last.y, tolerance_);
}

double PaintRegion::LoopSignedArea(const std::vector<LoopEntry>& loop) const {
  if (loop.empty()) return 0.0;
  // Taken about the loop's first point, so that a region far from the
  // origin keeps its digits.
  const BoundaryPiece& first = pieces_[loop.front().piece];
  // Any fixed origin gives the same total for a closed loop, so the piece's start serves even when
  // that piece is walked backwards.
  const double ox = first.sx, oy = first.sy;
  double twice = 0.0;
  for (const LoopEntry& e : loop) {
    const BoundaryPiece& p = pieces_[e.piece];
    const double x1 = p.sx - ox, y1 = p.sy - oy, x2 = p.ex - ox, y2 = p.ey - oy;
    double forward;  // twice the area swept from start to end
    if (p.kind == kPieceLine) {
      forward = x1 * y2 - x2 * y1;
    } else {
      // Brought into the range above 0 up to 360: keys 300 and 60 differ by -240, which becomes a
      // sweep of 120.
      double sweep = p.end_key - p.start_key;
      while (sweep <= 0.0) sweep += 360.0;
      while (sweep > 360.0) sweep -= 360.0;
      const double cx = p.cx - ox, cy = p.cy - oy;
      // This is the integral of x dy - y dx along the arc. For a half circle of radius 2 centred
      // on the origin, from 0 to 180 degrees, the first two terms vanish and 4 * pi remains;
      // halved at the end it gives 6.28, the area of the half disc.
      forward = cx * (y2 - y1) - cy * (x2 - x1) + p.r * p.r * sweep * geometry::kDegToRad;
    }
    twice += e.direction < 0 ? -forward : forward;
  }
  return twice / 2.0;
}

// The walk never goes back on a choice. Each step marks one more piece as used, so no piece is
// taken twice and the walk ends after at most pieces_.size() entries. A dead end returns false but
// leaves the partial walk in *loop, so its content is an outline only after true.
bool PaintRegion::Trace(int start, int direction, std::vector<LoopEntry>* loop) {
  loop->clear();
  for (BoundaryPiece& p : pieces_) p.used = 0;
  const std::size_t capacity = pieces_.size();
  auto append = [&](int piece, int dir) {
    loop->push_back({piece, pieces_[piece].kind, static_cast<std::int8_t>(dir)});
    pieces_[piece].used = 1;
  };
  auto far_end = [&](int piece, int dir) {
    const BoundaryPiece& p = pieces_[piece];
    return dir > 0 ? Point2d{p.ex, p.ey} : Point2d{p.sx, p.sy};
  };
  append(start, direction);
  int current = start, dir = direction;
  Point2d at = far_end(current, dir);
  bool closed = false;
  while (loop->size() < capacity) {
    const int next = NextPiece(at.x, at.y, current, &dir);
    if (next < 0) break;
    append(next, dir);
    if (IsLoopClosed(*loop)) {
      closed = true;
      break;
    }
    current = next;
    at = far_end(current, dir);
  }
  // Left set, the marks would hide these pieces from a NextPiece call made outside Trace.
  for (BoundaryPiece& p : pieces_) p.used = 0;
  return closed && loop->size() >= 2;
}

std::vector<PrimitiveRecord> PaintRegion::LoopPolyline(const std::vector<LoopEntry>& loop,
                                                       const PrimitiveRecord& head,
                                                       const PrimitiveRecord& member) const {
  std::vector<PrimitiveRecord> out;
  out.reserve(loop.size() * 2 + 2);
  out.push_back(head);
  out[0].set_type(geometry::OBJ_POLYLINE);
  Set(&out[0], poly_f::polyid, 0);
  Set(&out[0], poly_f::polyflag, poly_f::kClosed);
  for (const LoopEntry& e : loop) {
    const BoundaryPiece& p = pieces_[e.piece];
    double x1 = p.sx, y1 = p.sy, x2 = p.ex, y2 = p.ey;
    // Swapping lets the line members follow one another end to start: a piece from (0,0) to (4,0)
    // walked backwards is written from (4,0) to (0,0). Arcs do not use the swapped points; they
    // are written from their keys.
    if (e.direction < 0) {
      std::swap(x1, x2);
      std::swap(y1, y2);
    }
    if (p.kind == kPieceLine) {
      PrimitiveRecord r = member;
      r.set_type(geometry::OBJ_LINE);
      r.set_flag(geometry::kFlagMember);
      r.set_nrec(1);
      Set(&r, line_f::x1, x1);
      Set(&r, line_f::y1, y1);
      Set(&r, line_f::x2, x2);
      Set(&r, line_f::y2, y2);
      out.push_back(r);
      continue;
    }
    // The copy comes from the records saved by Build, so the drawing is not read here. The
    // original's undo marks and link are cleared because the copy belongs to a new polyline; its
    // second record goes out unchanged.
    std::array<PrimitiveRecord, 2> arc = source(p);
    arc[0].set_attr(member.attr());
    arc[0].set_color(member.color());
    arc[0].set_ltype(member.ltype());
    arc[0].set_width(member.width());
    arc[0].set_material(member.material());
    arc[0].set_group(member.group());
    arc[0].set_delundo(0);
    arc[0].set_creundo(0);
    arc[0].set_linkno(0);
    arc[0].set_type(geometry::OBJ_ARC);
    arc[0].set_flag(e.direction < 0 ? geometry::kFlagMember | geometry::kFlagReversed
                                    : geometry::kFlagMember);
    arc[0].set_nrec(2);
    // The keys keep their order; the flag says the walk runs clockwise.
    double s = p.start_key, en = p.end_key;
    // Split may have moved keys below 0, so -5 has to be brought back to 355 before it is stored.
    geometry::NormalizeAngleDeg(&s);
    geometry::NormalizeAngleDeg(&en);
    Set(&arc[0], circle_f::sdeg, s);
    Set(&arc[0], circle_f::edeg, en);
    out.push_back(arc[0]);
    out.push_back(arc[1]);
  }
  // A head counts its records in 16 bits.
  if (out.size() > 0xFFFF) return {};
  // The count includes the head but not the end marker, so it is set before the marker is added:
  // two lines and one arc give 1 + 2 + 2 = 5. A loop too long for the count has already returned
  // an empty vector, which callers must tell from a polyline.
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  out.push_back(geometry::EndMarkerRecord());
  return out;
}

}  // namespace commands::draw
