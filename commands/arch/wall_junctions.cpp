/*
 * Opens the line, arc or polyline that a new wall's end runs into and pulls the wall's edges onto
 * it. CleanUp takes the start and then the end. For each, CleanEnd lets the edges' probes search
 * the drawing, builds the two pieces of the met figure in work_, has Join move edges and pieces to
 * their crossings, and calls ReplaceMetFigure last, because the earlier steps read the met figure
 * by its index. kind_ and outline_ must be set before any probe is searched, since RunLength
 * depends on them, and curve_owner_ carries a polyline's owner from the search to the replacement.
 */
#include "commands/arch/wall_junctions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "command/command_picks.h"
#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/cut_order.h"
#include "geometry/intersections.h"

namespace commands::arch {

namespace {

using geometry::PrimitiveRecord;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// Stands for "not met". It is handed back unchanged and never calculated with, so comparing it
// with == is exact.
constexpr double kNone = std::numeric_limits<double>::max();
// Lines, circles, arcs and polylines.
constexpr std::uint32_t kSearchMask = 270;

// On an arc this flag exchanges the roles of the start and end angles when its first and last ends
// are looked up.
bool Reversed(const PrimitiveRecord* r) { return (r->flag() & geometry::kFlagReversed) != 0; }

struct Pt {
  double x, y;
};

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

Pt P1(const PrimitiveRecord* l) { return {Get(l, line::x1), Get(l, line::y1)}; }
Pt P2(const PrimitiveRecord* l) { return {Get(l, line::x2), Get(l, line::y2)}; }
Pt Centre(const PrimitiveRecord* c) { return {Get(c, circle::x), Get(c, circle::y)}; }
double Radius(const PrimitiveRecord* c) { return Get(c, circle::r); }

Pt FirstEnd(const PrimitiveRecord* e) {
  Pt p;
  ElementFirstEnd(e, &p.x, &p.y);
  return p;
}
Pt LastEnd(const PrimitiveRecord* e) {
  Pt p;
  ElementLastEnd(e, &p.x, &p.y);
  return p;
}

// The crossings of an element's geometry (a line's infinite line or an
// arc's circle) with another's; the count (0-2).
int Crossings(const PrimitiveRecord* a, const PrimitiveRecord* b, Pt* p, Pt* q) {
  const bool a_line = a->type() == geometry::OBJ_LINE;
  const bool b_line = b->type() == geometry::OBJ_LINE;
  if (a_line && b_line) {
    // Two lines give one crossing at most, and q then repeats p, so both outputs hold a point
    // whenever the count is above zero.
    const Pt a1 = P1(a), a2 = P2(a), b1 = P1(b), b2 = P2(b);
    if (!geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &p->x, &p->y))
      return 0;
    *q = *p;
    return 1;
  }
  // The line and the circle are sorted out here, so callers may pass the two elements in either
  // order.
  if (a_line || b_line) {
    const PrimitiveRecord* l = a_line ? a : b;
    const PrimitiveRecord* c = a_line ? b : a;
    const Pt l1 = P1(l), l2 = P2(l), cc = Centre(c);
    return geometry::IntersectLineCircle(cc.x, cc.y, Radius(c), l1.x, l1.y, l2.x, l2.y, &p->x,
                                         &p->y, &q->x, &q->y);
  }
  const Pt ca = Centre(a), cb = Centre(b);
  return geometry::IntersectCircleCircle(ca.x, ca.y, Radius(a), cb.x, cb.y, Radius(b), &p->x,
                                         &p->y, &q->x, &q->y);
}

// Of the crossings, the one nearer `near`; false when there is none.
bool NearestCrossing(const PrimitiveRecord* a, const PrimitiveRecord* b, Pt near, Pt* out) {
  Pt p{}, q{};
  // When both crossings are equally far from `near`, the first one is kept.
  const int n = Crossings(a, b, &p, &q);
  if (n <= 0) return false;
  *out = n >= 2 && Dist(q, near) < Dist(p, near) ? q : p;
  return true;
}

// A polyline head and a full circle both fail this test: neither has an end that MoveEnd could
// move.
bool IsLineOrArc(const PrimitiveRecord* r) {
  return r->type() == geometry::OBJ_LINE || r->type() == geometry::OBJ_ARC;
}

// Moves the first or the last end of a line or arc element to `p`.
void MoveEnd(PrimitiveRecord* e, bool first, Pt p) {
  if (e->type() == geometry::OBJ_LINE) {
    Set(e, first ? line::x1 : line::x2, p.x);
    Set(e, first ? line::y1 : line::y2, p.y);
    return;
  }
  // Only an angle changes, while centre and radius stay. The point should therefore lie on the
  // arc's circle, as the crossings passed in by Join do.
  const Pt c = Centre(e);
  const double angle = geometry::CalcAngleDeg(p.x - c.x, p.y - c.y);
  // The first end of a clockwise arc is at its end angle.
  const bool start_field = first != Reversed(e);
  // The last end mirrors this: it is the end angle of a plain arc and the start angle of a
  // reversed one.
  Set(e, start_field ? circle::sdeg : circle::edeg, angle);
}

// The element of a run at `index`, a polyline head stepped over.
PrimitiveRecord* FirstElement(PrimitiveRecord* run, int count) {
  if (count > 1 && run[0].type() == geometry::OBJ_POLYLINE) return run + 1;
  return run;
}
// The head of the last element of a run of `count` records.
PrimitiveRecord* LastElement(PrimitiveRecord* run, int count) {
  // An arc takes two records, the second being a CMARK, so its head is one step back. For a run of
  // 2 records holding one arc, the result is record 0. The count must be at least 1.
  PrimitiveRecord* last = run + count - 1;
  if (last->type() == geometry::CMARK && count >= 2) --last;
  return last;
}

// The distance of a probe end from a line or arc candidate (or a circle),
// or kNone when the candidate is not met; *met gets the point measured to.
double MeasureCandidate(const PrimitiveRecord* c, const ProbeEnd& end, Pt* met) {
  const Pt at{end.x, end.y};
  *met = at;
  switch (c->type()) {
    case geometry::OBJ_LINE: {
      const Pt a = P1(c), b = P2(c);
      // A line of zero length has no direction to compare or intersect with.
      if (a.x == b.x && a.y == b.y) return kNone;
      if (!end.straight) {
        Pt p{}, q{};
        // A curved probe is followed along its own circle, but the distance returned is the
        // straight one from the probe end to the nearer crossing.
        const int n = geometry::IntersectLineCircle(end.cx, end.cy, end.r, a.x, a.y, b.x, b.y,
                                                    &p.x, &p.y, &q.x, &q.y);
        if (n <= 0) return kNone;
        *met = n >= 2 && Dist(at, q) < Dist(at, p) ? q : p;
        return Dist(at, *met);
      }
      // Folds the difference of the directions into 0 to 90 degrees, so that opposite directions
      // count as parallel too. Directions 358 and 1 differ by 357, which folds to 3; directions
      // 350 and 172 differ by 178, which folds to 2. Both pairs are rejected as parallel below.
      double diff = std::fmod(std::fabs(end.angle - geometry::CalcAngleDeg(b.x - a.x, b.y - a.y)),
                              360.0);
      if (diff >= 270) {
        diff = 360 - diff;
      } else if (diff >= 90) {
        diff = std::fabs(180 - diff);
      }
      if (diff < 5) return kNone;  // parallel
      Pt f{};
      if (!geometry::CalcPerpendicularFoot(at.x, at.y, a.x, a.y, b.x, b.y, &f.x, &f.y))
        return kNone;
      *met = f;
      Pt u{}, v{};
      // A circle of radius 1e-6 around the foot tells whether the foot lies on the segment itself
      // and not merely on its extension.
      if (geometry::IntersectSegmentCircle(f.x, f.y, 1e-6, a.x, a.y, b.x, b.y, &u.x, &u.y, &v.x,
                                           &v.y) > 0)
        return Dist(at, f);
      return std::min(Dist(f, a), Dist(f, b));
    }
    case geometry::OBJ_CIRCLE:
    case geometry::OBJ_ARC: {
      const double r = Radius(c);
      // Written as a negated comparison so that a radius that is not a number is rejected as well.
      if (!(r > 0)) return kNone;
      const Pt cc = Centre(c);
      if (c->type() == geometry::OBJ_ARC) {
        const double s = Get(c, circle::sdeg), e = Get(c, circle::edeg);
        if (s == e) return kNone;
        // An arc counts only when the probe end, seen from the arc's centre, lies within its
        // sweep.
        if (!geometry::IsAngleOnArc(s, e, geometry::CalcAngleDeg(at.x - cc.x, at.y - cc.y)))
          return kNone;
      }
      // The point met lies on the ray from the centre through the probe end. With centre (0,0),
      // radius 5 and the end at (8,0), it is (5,0) at distance 3. An end exactly on the centre has
      // no such ray, so met stays at the end and the distance is the radius.
      const double from_centre = Dist(at, cc);
      if (from_centre > 0)
        *met = {cc.x + (at.x - cc.x) * r / from_centre, cc.y + (at.y - cc.y) * r / from_centre};
      return std::fabs(from_centre - r);
    }
    // A polyline head ends up here, which is why the search replaces it with one of its members
    // before measuring.
    default:
      return kNone;
  }
}

}  // namespace

ProbeEnd ProbeEndOf(const PrimitiveRecord* e, bool start) {
  ProbeEnd end;
  const Pt p = start ? FirstEnd(e) : LastEnd(e);
  end.x = p.x;
  end.y = p.y;
  if (e->type() == geometry::OBJ_ARC) {
    end.straight = false;
    end.cx = Get(e, circle::x);
    end.cy = Get(e, circle::y);
    end.r = Radius(e);
    // Along the arc from this end: counter-clockwise from the end at its
    // start angle, clockwise from the one at its end angle.
    const bool at_start_angle = start != Reversed(e);
    // The inward vector is the tangent of the circle at this end. With centre (0,0), radius 2 and
    // the end (2,0) at the start angle, it is (0,1), which runs counter-clockwise.
    const double turn = at_start_angle ? 1 : -1;
    if (end.r > 0) {
      end.inward_x = -turn * (p.y - end.cy) / end.r;
      end.inward_y = turn * (p.x - end.cx) / end.r;
    }
  } else {
    // The angle runs from the second point to the first whichever end is asked for. That is enough
    // for the parallel test, which ignores opposite directions.
    end.angle = geometry::CalcAngleDeg(Get(e, line::x1) - Get(e, line::x2),
                                       Get(e, line::y1) - Get(e, line::y2));
    const Pt other = start ? P2(e) : P1(e);
    // Not scaled to unit length: the search uses only the sign of its product with the direction
    // to the point met.
    end.inward_x = other.x - p.x;
    end.inward_y = other.y - p.y;
  }
  return end;
}

// ----- The search

int WallEnvelope::FindNearestCrossing(const ProbeEnd& end, int excluded, int* figure) {
  *figure = -1;
  document::COrvaneDoc* doc = search_.doc;
  command::CommandPicks* picks = search_.picks;
  if (!doc || !picks) return -1;
  const command::Point2d at{end.x, end.y};
  if (picks->FindNearestEntity(kSearchMask, at, search_.selection_filter, 1) < 0)
    return -1;
  const std::vector<command::CommandPicks::Hit> hits = picks->NearestHits();
  const double tolerance = picks->PickTolerance();
  // The first hit must lie within the pick tolerance, or no candidate is measured at all.
  if (hits.empty() || !(hits[0].distance < tolerance)) return -1;
  double best = kNone;
  bool best_ahead = false;
  int best_element = -1, best_figure = -1;
  const int used = doc->used_count();
  for (std::size_t i = 0; i < hits.size() && i < 10; ++i) {
    const int index = hits[i].index;
    if (index < 0) break;
    // The exclusion compares the hit's own index before a polyline is resolved to a member, so
    // excluding a polyline's head rules out its members as well.
    if (index == excluded || index >= used) continue;
    const PrimitiveRecord* c = doc->RecordAt(index);
    int element = index;
    if (c->type() == geometry::OBJ_POLYLINE) {
      int owner = -1;
      element = geometry::PickLineOrArcAt(*picks, *doc, index, end.x, end.y, &owner);
      if (element < 0 || element >= used) return -1;
      c = doc->RecordAt(element);
    }
    Pt met{};
    const double d = MeasureCandidate(c, end, &met);
    if (d == kNone) continue;
    // Where a wall's end sits on the centre line of another wall, both of
    // its faces lie at the same distance: the face the wall runs into is
    // the one to open, not the one behind its end. Distances that differ
    // by rounding alone count as equal.
    const bool ahead = (met.x - end.x) * end.inward_x + (met.y - end.y) * end.inward_y > 0;
    // The allowance grows with the distance: at 250 units, distances within 2.5e-7 are equal, and
    // below 1 unit it stays at 1e-9.
    const bool tie = best != kNone && std::fabs(d - best) <= 1e-9 * std::max(1.0, best);
    // In a tie a candidate wins only if it lies ahead and the best so far does not. If the end of
    // a wall lies midway between two faces, each 100 away, the face ahead wins in whichever order
    // the hits arrive.
    if (tie ? ahead && !best_ahead : d < best) {
      best = d;
      best_ahead = ahead;
      best_element = element;
      best_figure = element == index ? -1 : index;
    }
  }
  if (best_element < 0) return -1;
  if (search_.limit_on && search_.limit < best) return -1;
  // The tolerance is applied again because the measured distance can differ from the distance the
  // view reported for the hit.
  if (best > tolerance) return -1;
  *figure = best_figure;
  return best_element;
}

// Number of records one edge or probe occupies. Edge i starts at record i times this number in
// both the wall and the probes, so a wrong kind_ would address the wrong records.
int WallEnvelope::RunLength() const {
  switch (kind_) {
    case WallKind::kSegment:
      return 1;
    case WallKind::kArc:
      return 2;
    case WallKind::kChain:
      break;
  }
  return outline_->source.count();
}

void WallEnvelope::SearchProbe(int probe, bool start, int* figure, int* element) {
  const int n = RunLength();
  PrimitiveRecord* run = outline_->probes.data() + probe * n;
  const PrimitiveRecord* e = start ? FirstElement(run, n) : LastElement(run, n);
  *figure = *element = -1;
  if (!IsLineOrArc(e)) return;
  const ProbeEnd end = ProbeEndOf(e, start);
  const int excluded = start ? search_.excluded_at_start : search_.excluded_at_end;
  int fig = -1;
  const int el = FindNearestCrossing(end, excluded, &fig);
  if (el < 0) return;
  // For a figure that is no polyline, both outputs get the same index. CleanEnd relies on this
  // equality to choose between copying the figure and opening a polyline.
  if (fig < 0) {
    *figure = *element = el;
    return;
  }
  // A member of a polyline: confirmed by the pick of the member itself.
  const int member = geometry::PickLineOrArcAt(*search_.picks, *search_.doc, fig, end.x, end.y,
                                               &curve_owner_);
  if (member < 0) return;
  *figure = fig;
  *element = member;
}

// ----- Cleaning up

bool WallEnvelope::CleanUp(WallKind kind, WallOutline& outline) {
  kind_ = kind;
  outline_ = &outline;
  full_ = false;
  if (!search_.doc || !search_.picks) return true;
  if (kind == WallKind::kChain) return CleanEnd(true) && CleanEnd(false);
  // The end is judged before the start is cleaned, because cleaning the start may replace the very
  // figure that the end's probes would meet.
  const bool end_too =
      kind == WallKind::kSegment ? CheckSegmentEndJoin(outline) : CheckArcEndJoin(outline);
  // False means that a step failed; an end that meets nothing, or cannot be joined, still counts
  // as success.
  if (!CleanEnd(true)) return false;
  return !end_too || CleanEnd(false);
}

bool WallEnvelope::CleanEnd(bool start) {
  const int edges = outline_->edge_count();
  // Edges 0 and 1 are the pair that cuts the figure, 2 and 3 the interval pair. Four slots are the
  // most that edge_count may ask for.
  int fig[4] = {-1, -1, -1, -1}, el[4] = {-1, -1, -1, -1};
  // Cleared for each end, so that an owner picked at the other end is not deleted along with this
  // end's figure.
  curve_owner_ = -1;
  for (int i = 0; i < edges; ++i) SearchProbe(i, start, &fig[i], &el[i]);
  work_.set_count(0);
  if (!((fig[0] >= 0 || fig[1] >= 0) && (el[0] >= 0 || el[1] >= 0))) return true;
  if (fig[0] != fig[1]) {
    // The edges disagree: every probe searches again from the centre.
    const int n = RunLength();
    // If edge 0 meets figure 12 and edge 1 meets 15 or nothing, all probes become copies of the
    // centre run. The copies stay in outline_->probes after this call.
    for (int i = 0; i < edges; ++i)
      std::copy(outline_->source.data(), outline_->source.data() + n,
                outline_->probes.data() + i * n);
    curve_owner_ = -1;
    for (int i = 0; i < edges; ++i) SearchProbe(i, start, &fig[i], &el[i]);
    if (!(fig[0] >= 0 && fig[1] >= 0 && el[0] >= 0 && el[1] >= 0 && fig[0] == fig[1]))
      return true;
  }
  document::COrvaneDoc& doc = *search_.doc;
  const int f = fig[0];
  const PrimitiveRecord* met = doc.RecordAt(f);
  const int count = std::max<int>(1, met->nrec());
  if (f + count > doc.used_count()) return true;
  int split = 0;
  if (!geometry::GrowRecordBuffer(&work_, 2 * count + 2)) return false;
  // Both edges meet one plain figure: work_ gets two whole copies of it, and Join shortens one at
  // its last end and the other at its first. For an arc of 2 records, split is 2 and the count 4.
  if (el[0] == el[1] && el[0] == f) {
    std::copy(met, met + count, work_.data());
    std::copy(met, met + count, work_.data() + count);
    split = count;
    work_.set_count(2 * count);
  } else {
    // Different elements of one figure can only be members of a polyline. The lower offset goes
    // first, and split receives the length of the first piece, where the head of the second is
    // then read.
    if (met->type() != geometry::OBJ_POLYLINE) return true;
    const int a = std::min(el[0], el[1]) - f, b = std::max(el[0], el[1]) - f;
    if (!geometry::OpenPolylineAt(met, count, a, b, work_.data(), &split)) return true;
    work_.set_count(split + work_[split].nrec());
  }
  // The interval pair only ends on the figure and does not cut it, hence the false. If it cannot
  // be joined, the figure stays whole.
  if (outline_->shape.interval_on) {
    if (fig[2] < 0 || fig[3] < 0) return true;
    const int joined = Join(start, fig[2], el[2] - fig[2], el[3] - fig[2], split, 2, 3, false);
    if (joined == kFailed) return false;
    if (joined == kNotJoined) return true;
  }
  const int joined = Join(start, f, el[0] - f, el[1] - f, split, 0, 1, true);
  if (joined == kFailed) return false;
  if (joined == kJoined && work_.count() > 0) return ReplaceMetFigure(f);
  return true;
}

int WallEnvelope::Join(bool start, int figure, int offset_a, int offset_b, int split, int edge_a,
                       int edge_b, bool cut) {
  document::COrvaneDoc& doc = *search_.doc;
  const int n = RunLength();
  PrimitiveRecord* wall = outline_->wall.data();
  PrimitiveRecord* a = wall + edge_a * n;
  PrimitiveRecord* b = wall + edge_b * n;
  const PrimitiveRecord* met = doc.RecordAt(figure);
  // Negative means the edges cannot be joined here, zero that edge_a belongs to the first piece,
  // and positive that the two must be exchanged first.
  int order = -1;
  switch (kind_) {
    case WallKind::kSegment:
      order = start ? geometry::CompareLineJoinDistances(met, offset_a, offset_b, *a, *b)
                    : geometry::CompareLineJoinDistancesReverse(met, offset_a, offset_b, *a, *b);
      break;
    case WallKind::kArc:
      order = start ? geometry::CompareArcJoinDistances(met, offset_a, offset_b, a, b)
                    : geometry::CompareArcJoinDistancesReverse(met, offset_a, offset_b, a, b);
      break;
    case WallKind::kChain:
      order = start ? geometry::CompareJoinDistances(met, offset_a, offset_b, a, b)
                    : geometry::CompareJoinDistancesReverse(met, offset_a, offset_b, a, b, n);
      break;
  }
  if (order < 0) return kNotJoined;
  const bool exchanged = order > 0;
  if (exchanged && !geometry::SwapRecordRuns(a, b, n)) return kFailed;
  // The edges and pieces as they were: a join that fails part-way leaves
  // both edges untouched.
  const geometry::RecordBuffer kept_a = geometry::RecordBuffer::CopyOf(a, n);
  const geometry::RecordBuffer kept_b = geometry::RecordBuffer::CopyOf(b, n);
  const geometry::RecordBuffer kept_work =
      geometry::RecordBuffer::CopyOf(work_.data(), work_.count());
  // The two elements that face the opening: the last one of the first piece and the first one of
  // the second.
  PrimitiveRecord* pieces[2] = {LastElement(work_.data(), split),
                                FirstElement(work_.data() + split, work_.count() - split)};
  PrimitiveRecord* edges[2] = {a, b};
  bool joined = true;
  for (int k = 0; k < 2 && joined; ++k) {
    PrimitiveRecord* piece = pieces[k];
    PrimitiveRecord* edge = start ? FirstElement(edges[k], n) : LastElement(edges[k], n);
    if (!IsLineOrArc(piece) || !IsLineOrArc(edge)) {
      joined = false;
      break;
    }
    // An arc keeps its radius and angles in its second record.
    PrimitiveRecord before[2] = {piece[0], geometry::EndMarkerRecord()};
    // The copy needs both records of an arc, because NearestCrossing reads the radius and would
    // otherwise find only the end marker there.
    if (piece->type() == geometry::OBJ_ARC) before[1] = piece[1];
    if (cut) {
      // The met figure's piece ends where the edge crosses it.
      const Pt near = start ? FirstEnd(edge) : LastEnd(edge);
      Pt x{};
      if (!NearestCrossing(piece, edge, near, &x)) {
        joined = false;
        break;
      }
      // The first piece loses its tail and the second its beginning. A line from (0,0) to (10,0)
      // crossed by the edges at x = 4 and x = 6 becomes 0 to 4 and 6 to 10.
      MoveEnd(piece, k == 1, x);
      piece->set_linkno(0);
    }
    // The edge ends on the element as it was before the cut.
    const Pt near = start ? FirstEnd(edge) : LastEnd(edge);
    Pt x{};
    // Measured against the copy because the cut can shorten a line piece to a point, which has no
    // direction left to cross.
    if (!NearestCrossing(edge, before, near, &x)) {
      joined = false;
      break;
    }
    MoveEnd(edge, start, x);
  }
  // The first edge may already have been moved when the second one fails, so both edges and the
  // pieces are put back together.
  if (!joined) {
    if (kept_a.capacity() >= n && kept_b.capacity() >= n) {
      std::copy(kept_a.data(), kept_a.data() + n, a);
      std::copy(kept_b.data(), kept_b.data() + n, b);
    }
    if (kept_work.capacity() >= work_.count())
      std::copy(kept_work.data(), kept_work.data() + work_.count(), work_.data());
  }
  // Comes after the restoring, since the kept copies were taken in exchanged order. It returns
  // each edge to its own place in the outline.
  if (exchanged && !geometry::SwapRecordRuns(a, b, n)) return kFailed;
  return joined ? kJoined : kNotJoined;
}

bool WallEnvelope::ReplaceMetFigure(int figure) {
  document::COrvaneDoc& doc = *search_.doc;
  doc.DrawPrimitive(figure, 0);
  doc.DeletePrimitive(figure, 1);
  // Set before the pieces are added, so a failed add still reports that the drawing was changed.
  changed_ = true;
  // The owner found by the member pick is removed together with the figure.
  if (curve_owner_ >= 0 && curve_owner_ < doc.used_count()) {
    doc.DrawPrimitive(curve_owner_, 0);
    doc.DeletePrimitive(curve_owner_, 1);
    // The pieces are no longer generated from a curve.
    for (int i = 0; i < work_.count();) {
      PrimitiveRecord* head = &work_[i];
      if (head->type() == geometry::OBJ_POLYLINE) {
        Set(head, poly::polyid, std::uint8_t{0});
        Set(head, poly::refno, std::uint16_t{0});
      }
      // Steps from head to head; the minimum of 1 keeps the loop moving if a record gives its
      // length as 0.
      i += std::max<int>(1, head->nrec());
    }
  }
  geometry::AddRecordsOptions options;
  options.clear_links = true;
  std::string message;
  if (!geometry::AddRecordsToDocument(doc, work_.data(), work_.count(), options, nullptr,
                                      &message)) {
    // The met figure is already deleted at this point, so after this failure full() and changed()
    // are both true.
    full_ = true;
    return false;
  }
  return true;
}

// ----- May the end be cleaned after the start?

namespace {

// The two ends of a probe against the circle or line of the element both
// of them met: they must meet it at different crossings.
bool EndsMeetApart(const PrimitiveRecord* probe, const PrimitiveRecord* element) {
  Pt p{}, q{};
  // Fewer than two crossings, as with a tangent or two lines, cannot be met apart.
  if (Crossings(probe, element, &p, &q) < 2) return false;
  const Pt s = FirstEnd(probe), e = LastEnd(probe);
  const bool s_first = Dist(s, p) <= Dist(s, q);
  const bool e_first = Dist(e, p) <= Dist(e, q);
  // A probe from (-3,0) to (3,0) inside a circle of radius 5 around the origin has its ends
  // nearest to -5 and 5, so the result is true. With both ends on the same side it is false.
  return s_first != e_first;
}

}  // namespace

bool WallEnvelope::CheckSegmentEndJoin(const WallOutline& outline) {
  return CheckEndJoin(WallKind::kSegment, outline);
}

bool WallEnvelope::CheckArcEndJoin(const WallOutline& outline) {
  return CheckEndJoin(WallKind::kArc, outline);
}

bool WallEnvelope::CheckEndJoin(WallKind kind, const WallOutline& outline) {
  // SearchProbe works through kind_ and outline_, so both are set first. The cast only serves that
  // pointer; the outline is not modified here.
  kind_ = kind;
  outline_ = const_cast<WallOutline*>(&outline);
  // The searches below overwrite the owner, so it is put back before returning.
  const int saved_owner = curve_owner_;
  bool pass = true;
  for (int i = 0; i < outline.edge_count() && pass; ++i) {
    int fs, es, fe, ee;
    SearchProbe(i, true, &fs, &es);
    SearchProbe(i, false, &fe, &ee);
    // A probe that misses at its start, or meets different elements at its two ends, is no
    // obstacle to cleaning the end.
    if (fs < 0 || es < 0 || fs != fe || es != ee) continue;
    const PrimitiveRecord* element = search_.doc->RecordAt(es);
    // A straight probe that meets one line at both ends cleaned it at its
    // start already.
    if (kind == WallKind::kSegment && element->type() == geometry::OBJ_LINE) {
      pass = false;
    } else {
      pass = EndsMeetApart(&outline.probes[i * RunLength()], element);
    }
  }
  curve_owner_ = saved_owner;
  return pass;
}

}  // namespace commands::arch
