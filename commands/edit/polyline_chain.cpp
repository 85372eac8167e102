/*
 * Builds one connected polyline run out of loose lines, arcs and open polylines. OrderPieces
 * copies the pieces one after another, each time taking the one with an end nearest to where the
 * chain has got to. JoinChainRun then moves neighbouring segment ends onto common points and can
 * close the run, and CleanChainRun drops empty segments and merges lines that go on in the same
 * direction. In a run, record 0 is the head and an arc takes two records. Direction matters
 * throughout, since an arc's reversed flag decides which of its two angles is travelled first.
 */
#include "commands/edit/polyline_chain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/feet_tangents.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

bool Clockwise(const PrimitiveRecord* r) { return (r->flag() & geometry::kFlagReversed) != 0; }

void ToggleClockwise(PrimitiveRecord* r) {
  r->set_flag(static_cast<std::uint8_t>(r->flag() ^ geometry::kFlagReversed));
}

// The distance is left squared, so a limit of 1e-6 on it means 0.001 in the drawing.
double Distance2(Point3d a, Point3d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

bool SamePoint(Point3d a, Point3d b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Elevation and thickness of the figures that carry them (bytes 48 and 56).
bool HasElevation(int type) {
  return type == geometry::OBJ_LINE || type == geometry::OBJ_ARC ||
         type == geometry::OBJ_CIRCLE || type == geometry::OBJ_POLYLINE;
}

// ----- Arc segments: the fields of the angles where the polyline enters and
// leaves them.
geometry::fields::f64 StartAngleField(const PrimitiveRecord* arc) {
  // The stored angles run counter-clockwise whatever the flag says, so a clockwise arc is entered
  // at its end angle.
  return Clockwise(arc) ? circle::edeg : circle::sdeg;
}
geometry::fields::f64 EndAngleField(const PrimitiveRecord* arc) {
  return Clockwise(arc) ? circle::sdeg : circle::edeg;
}

struct Circle {
  double x, y, r;
};
Circle CircleOf(const PrimitiveRecord* arc) {
  return {Get(arc, circle::x), Get(arc, circle::y), Get(arc, circle::r)};
}
double AngleTo(const Circle& c, Point3d p) { return geometry::CalcAngleDeg(p.x - c.x, p.y - c.y); }

// The ends of a line segment in its direction of travel.
Point3d LineStart(const PrimitiveRecord* l) { return {Get(l, line::x1), Get(l, line::y1), 0}; }
Point3d LineEnd(const PrimitiveRecord* l) { return {Get(l, line::x2), Get(l, line::y2), 0}; }
void SetLineStart(PrimitiveRecord* l, Point3d p) {
  Set(l, line::x1, p.x);
  Set(l, line::y1, p.y);
}
void SetLineEnd(PrimitiveRecord* l, Point3d p) {
  Set(l, line::x2, p.x);
  Set(l, line::y2, p.y);
}

Point3d TravelStart(const PrimitiveRecord* s) {
  Point3d a, b;
  SegmentTravelEnds(s, &a, &b);
  // A 2D segment gets z 0, so that elevations play no part in distances between ends.
  return {a.x, a.y, s->type() == geometry::OBJ_3DLINE ? a.z : 0};
}
Point3d TravelEnd(const PrimitiveRecord* s) {
  Point3d a, b;
  SegmentTravelEnds(s, &a, &b);
  return {b.x, b.y, s->type() == geometry::OBJ_3DLINE ? b.z : 0};
}

// The point of the circle nearest the infinite line p1-p2: the foot from
// the centre carried onto the circle.
Point3d CirclePointNearestLine(const Circle& c, Point3d p1, Point3d p2) {
  double fx = c.x, fy = c.y;
  geometry::CalcPerpendicularFoot(c.x, c.y, p1.x, p1.y, p2.x, p2.y, &fx, &fy);
  double dx = fx - c.x, dy = fy - c.y;
  const double d = std::hypot(dx, dy);
  if (d == 0) {  // the line runs through the centre: any direction across it
    dx = -(p2.y - p1.y);
    dy = p2.x - p1.x;
  }
  const double len = std::hypot(dx, dy);
  // This happens only when p1 and p2 coincide, so that the line gives no direction at all.
  if (len == 0) return p1;
  return {c.x + c.r * dx / len, c.y + c.r * dy / len, 0};
}

// Where the infinite line p1-p2 meets the circle, the crossing nearer `ref`;
// false when it misses.
bool LineCircleNear(const Circle& c, Point3d p1, Point3d p2, Point3d ref, Point3d* out) {
  double xa = 0, ya = 0, xb = 0, yb = 0;
  // With one crossing only xa and ya are used; with two, a tie goes to the first.
  const int n = geometry::IntersectLineCircle(c.x, c.y, c.r, p1.x, p1.y, p2.x, p2.y, &xa, &ya, &xb, &yb);
  if (n <= 0) return false;
  const Point3d a{xa, ya, 0}, b{xb, yb, 0};
  *out = (n == 1 || Distance2(a, ref) <= Distance2(b, ref)) ? a : b;
  return true;
}

// The crossing of the line from the centre of `c` through `through` with
// the circle, the one nearer `ref` (the point itself when there is none).
Point3d CircleLinePoint(const Circle& c, Point3d through, Point3d ref) {
  Point3d out;
  if (LineCircleNear(c, {c.x, c.y, 0}, through, ref, &out)) return out;
  return through;
}

bool SameDirection(Point3d a1, Point3d a2, Point3d b1, Point3d b2) {
  return AnglesEqual(geometry::CalcAngleDeg(a2.x - a1.x, a2.y - a1.y),
                     geometry::CalcAngleDeg(b2.x - b1.x, b2.y - b1.y)) != 0;
}

// Within 90 degrees in the plane: the dot product is not negative.
bool Ahead(double ux, double uy, double vx, double vy) { return ux * vx + uy * vy >= 0; }

bool JoinLines(PrimitiveRecord* a, PrimitiveRecord* b, bool closing) {
  const Point3d a1 = LineStart(a), a2 = LineEnd(a), b1 = LineStart(b), b2 = LineEnd(b);
  // Ends that already meet exactly are left alone, which also spares collinear neighbours the
  // crossing test.
  if (a2.x == b1.x && a2.y == b1.y) return true;
  double x = 0, y = 0;
  // The crossing is that of the infinite lines: from (0,0)-(4,0) and (6,2)-(6,8) it is (6,0), so
  // the first line grows to x 6 and the second starts at y 0.
  const bool meet = !geometry::IsParallelByAngle(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y) &&
                    geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &x, &y) != 0;
  if (closing) {
    if (!meet) return false;
    const Point3d p{x, y, 0};
    // A crossing on the far ends of both lines would shrink the two of them to nothing.
    if (Distance2(p, a1) < 1e-6 && Distance2(p, b2) < 1e-6) return false;
    // The crossing must lie on the near side of each line's far end; otherwise moving the end
    // there would turn the line round.
    if (!Ahead(x - a1.x, y - a1.y, a2.x - a1.x, a2.y - a1.y) ||
        !Ahead(x - b2.x, y - b2.y, b1.x - b2.x, b1.y - b2.y))
      return false;
  }
  if (meet) {
    SetLineEnd(a, {x, y, 0});
    SetLineStart(b, {x, y, 0});
  } else {
    // Without a crossing the first line keeps its place and the second one is bent to start at its
    // end.
    SetLineStart(b, a2);
  }
  return true;
}

// A line and an arc meeting; `line_first` when the line comes first.
bool JoinLineArc(PrimitiveRecord* l, PrimitiveRecord* arc, bool line_first, bool closing) {
  const Circle c = CircleOf(arc);
  const Point3d l1 = LineStart(l), l2 = LineEnd(l);
  const Point3d line_end = line_first ? l2 : l1;
  Point3d p;
  // The crossing nearer to the line's joining end is taken, so that the end moves as little as
  // possible.
  if (!LineCircleNear(c, l1, l2, line_end, &p)) {
    if (closing) return false;
    // The line misses the circle, so it is led to the point of the circle that lies closest to it.
    p = CirclePointNearestLine(c, l1, l2);
  }
  const geometry::fields::f64 field = line_first ? StartAngleField(arc) : EndAngleField(arc);
  const double old = Get(arc, field);
  Set(arc, field, AngleTo(c, p));
  // Equal angles would leave the arc without a clear extent, so the old angle goes back. The line
  // has not been touched yet, which leaves both segments as they were.
  if (closing && AnglesEqual(Get(arc, circle::sdeg), Get(arc, circle::edeg))) {
    Set(arc, field, old);
    return false;
  }
  if (line_first)
    SetLineEnd(l, p);
  else
    SetLineStart(l, p);
  return true;
}

// Refits arc `b` through `p` (in place of its start of travel), its far end
// and its middle point; without a circle through them it keeps its centre
// and takes the radius to `p`.
void RefitArc(PrimitiveRecord* b, Point3d p) {
  // The far end and the middle point must be read before the circle is changed, because both are
  // derived from the old centre, radius and angles.
  const Point3d far = TravelEnd(b);
  double xs[3], ys[3];
  CalcArcSegmentEnds(b, xs, ys, 1, 0);
  const Point3d mid{xs[2], ys[2], 0};
  double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
  if (geometry::CalcArcFrom3Points(p.x, p.y, far.x, far.y, mid.x, mid.y, &cx, &cy, &r, &a1, &a2)) {
    Set(b, circle::x, cx);
    Set(b, circle::y, cy);
    Set(b, circle::r, r);
  } else {
    cx = Get(b, circle::x);
    cy = Get(b, circle::y);
    Set(b, circle::r, std::hypot(p.x - cx, p.y - cy));
  }
  const Circle c = CircleOf(b);
  const double at_p = AngleTo(c, p), at_far = AngleTo(c, far), at_mid = AngleTo(c, mid);
  // The direction that passes the middle point.
  const bool ccw = geometry::IsAngleOnArc(at_p, at_far, at_mid) != 0;
  Set(b, circle::sdeg, ccw ? at_p : at_far);
  Set(b, circle::edeg, ccw ? at_far : at_p);
  b->set_flag(static_cast<std::uint8_t>(ccw ? b->flag() & ~geometry::kFlagReversed
                                            : b->flag() | geometry::kFlagReversed));
}

bool JoinArcs(PrimitiveRecord* a, PrimitiveRecord* b, bool closing) {
  const Circle ca = CircleOf(a), cb = CircleOf(b);
  const Point3d a_end = TravelEnd(a);
  // Ends within 0.001 count as closed already and nothing is moved.
  if (closing && Distance2(a_end, TravelStart(b)) < 1e-6) return true;
  double xa = 0, ya = 0, xb = 0, yb = 0;
  const int n = geometry::IntersectCircleCircle(ca.x, ca.y, ca.r, cb.x, cb.y, cb.r, &xa, &ya, &xb, &yb);
  Point3d p;
  if (n > 0) {
    const Point3d pa{xa, ya, 0}, pb{xb, yb, 0};
    p = (n == 1 || Distance2(pa, a_end) <= Distance2(pb, a_end)) ? pa : pb;
  } else {
    if (closing) return false;
    // Circles that do not meet are joined on circle a, where the line through both centres cuts it
    // nearer to a's end. Equal centres give no such line, so a's own end is used.
    p = (ca.x != cb.x || ca.y != cb.y) ? CircleLinePoint(ca, {cb.x, cb.y, 0}, a_end) : a_end;
    RefitArc(b, p);
  }
  // Both arcs are saved, because the test below needs the new angles in place and may have to take
  // them back.
  const PrimitiveRecord keep_a = *a, keep_b = *b;
  Set(a, EndAngleField(a), AngleTo(ca, p));
  // The circle is read again, since RefitArc may have given b another centre; cb would give the
  // angle on the old one.
  Set(b, StartAngleField(b), AngleTo(CircleOf(b), p));
  if (closing && (AnglesEqual(Get(a, circle::sdeg), Get(a, circle::edeg)) ||
                  AnglesEqual(Get(b, circle::sdeg), Get(b, circle::edeg)))) {
    *a = keep_a;
    *b = keep_b;
    return false;
  }
  return true;
}

Point3d Line3Start(const PrimitiveRecord* l) {
  return {Get(l, line3d::x1), Get(l, line3d::y1), Get(l, line3d::z1)};
}
Point3d Line3End(const PrimitiveRecord* l) {
  return {Get(l, line3d::x2), Get(l, line3d::y2), Get(l, line3d::z2)};
}
void SetLine3(PrimitiveRecord* l, bool end, Point3d p) {
  Set(l, end ? line3d::x2 : line3d::x1, p.x);
  Set(l, end ? line3d::y2 : line3d::y1, p.y);
  Set(l, end ? line3d::z2 : line3d::z1, p.z);
}

// The segment direction and the direction from its far end to the
// crossing within 90 degrees in the xy, xz and zy planes.
bool Ahead3D(Point3d from, Point3d to, Point3d far, Point3d p) {
  const Point3d u{to.x - from.x, to.y - from.y, to.z - from.z};
  const Point3d v{p.x - far.x, p.y - far.y, p.z - far.z};
  // The three planes are tested one by one, which is stricter than one dot product in space: a
  // step back along one axis cannot be made up by the two others together.
  return Ahead(u.x, u.y, v.x, v.y) && Ahead(u.x, u.z, v.x, v.z) && Ahead(u.z, u.y, v.z, v.y);
}

bool Join3DLines(PrimitiveRecord* a, PrimitiveRecord* b, bool closing) {
  const Point3d a1 = Line3Start(a), a2 = Line3End(a), b1 = Line3Start(b), b2 = Line3End(b);
  if (SamePoint(a2, b1)) return true;
  Point3d p;
  // Lines in space can miss each other without being parallel, so the intersection must also
  // report exactly one point.
  const bool meet = !IsParallel3DByAngle(a1.x, a1.y, a1.z, a2.x, a2.y, a2.z, b1.x, b1.y, b1.z,
                                         b2.x, b2.y, b2.z) &&
                    geometry::IntersectLine3DLine3D(a1.x, a1.y, a1.z, a2.x, a2.y, a2.z, b1.x, b1.y,
                                                    b1.z, b2.x, b2.y, b2.z, &p.x, &p.y, &p.z) == 1;
  if (closing) {
    if (!meet) return false;
    if (Distance2(p, a1) < 1e-6 && Distance2(p, b2) < 1e-6) return false;
    if (!Ahead3D(a1, a2, a1, p) || !Ahead3D(b2, b1, b2, p)) return false;
  }
  if (meet) {
    SetLine3(a, true, p);
    SetLine3(b, false, p);
  } else {
    // Only b is changed here: its start is pulled to a's end and its far end stays.
    SetLine3(b, false, a2);
  }
  return true;
}

// Appends one piece turned to start at `nearer`.
void AppendPiece(const RecordRun& piece, Point3d nearer, RecordRun* out) {
  const PrimitiveRecord* head = piece.data();
  Point3d start, end;
  PieceEnds(head, &start, &end);
  const bool three_d = head->type() == geometry::OBJ_3DLINE || head->type() == geometry::OBJ_3DPOLY;
  // The exact comparison works because nearer comes from PieceEnds by way of FindNearestPiece, so
  // an unturned piece gives the same values again. Elevation counts for 3D pieces only.
  const bool reversed = start.x != nearer.x || start.y != nearer.y || (three_d && start.z != nearer.z);
  const auto as_member = [](PrimitiveRecord r) {
    // The copy becomes a member of the new run and must not carry over the selection or the undo
    // marks of its source.
    r.set_flag(static_cast<std::uint8_t>((r.flag() | geometry::kFlagMember) & ~geometry::kFlagSelected));
    r.set_delundo(0);
    r.set_creundo(0);
    return r;
  };
  const auto reverse_segment = [](PrimitiveRecord* s) {
    if (s->type() == geometry::OBJ_ARC) {
      // An arc is turned by its flag alone; its angles stay counter-clockwise.
      ToggleClockwise(s);
    } else if (s->type() == geometry::OBJ_3DLINE) {
      const Point3d p = Line3Start(s), q = Line3End(s);
      SetLine3(s, false, q);
      SetLine3(s, true, p);
    } else {
      const Point3d p = LineStart(s), q = LineEnd(s);
      SetLineStart(s, q);
      SetLineEnd(s, p);
    }
  };
  if (head->type() != geometry::OBJ_POLYLINE && head->type() != geometry::OBJ_3DPOLY) {
    const int n = head->type() == geometry::OBJ_ARC ? 2 : 1;
    out->push_back(as_member(head[0]));
    if (n == 2) out->push_back(head[1]);
    // The pointer is taken after the push_back calls, which may move the records.
    PrimitiveRecord* s = &(*out)[out->size() - n];
    s->set_nrec(static_cast<std::uint16_t>(n));
    if (reversed) reverse_segment(s);
    return;
  }
  std::vector<int> segs;
  if (!ListSegments(head, static_cast<int>(piece.size()), &segs)) return;
  // Turning a polyline takes two steps, the order of the segments here and the direction of each
  // below: A, B becomes B turned, then A turned.
  if (reversed) std::reverse(segs.begin(), segs.end());
  for (int offset : segs) {
    const PrimitiveRecord* seg = head + offset;
    const int n = seg->type() == geometry::OBJ_ARC ? 2 : 1;
    out->push_back(as_member(seg[0]));
    if (n == 2) out->push_back(seg[1]);
    if (reversed) reverse_segment(&(*out)[out->size() - n]);
  }
}

// Offsets of the segments of a run built here (every record readable).
std::vector<int> RunSegments(const RecordRun& run) {
  // The walk starts behind the head and goes by segment type, not by the counts stored in the
  // segments.
  std::vector<int> segs;
  for (int i = 1; i < static_cast<int>(run.size());) {
    segs.push_back(i);
    i += run[i].type() == geometry::OBJ_ARC ? 2 : 1;
  }
  return segs;
}

}  // namespace

// Flat figures chain into a polyline and 3D figures into a 3D polyline, so the two kinds do not
// mix; 0 stands for types that cannot be chained.
int ChainKindOf(int type) {
  switch (type) {
    case geometry::OBJ_LINE:
    case geometry::OBJ_ARC:
    case geometry::OBJ_POLYLINE:
      return geometry::OBJ_POLYLINE;
    case geometry::OBJ_3DLINE:
    case geometry::OBJ_3DPOLY:
      return geometry::OBJ_3DPOLY;
    default:
      return 0;
  }
}

bool IsChainPiece(const PrimitiveRecord* head, int available, int kind) {
  if (available < 1) return false;
  const int type = head->type();
  if (ChainKindOf(type) != kind) return false;
  switch (type) {
    case geometry::OBJ_LINE:
      // A line without length has no direction to join along, so it is not a piece.
      return Get(head, line::x1) != Get(head, line::x2) || Get(head, line::y1) != Get(head, line::y2);
    case geometry::OBJ_3DLINE:
      return !SamePoint(Line3Start(head), Line3End(head));
    case geometry::OBJ_ARC:
      // The second record must be there as well, because AppendPiece copies it.
      return available >= 2 && Get(head, circle::r) > 0 &&
             Get(head, circle::sdeg) != Get(head, circle::edeg);
    default: {
      if (type == geometry::OBJ_POLYLINE && Get(head, polyline::polyid) != 0) return false;
      if (type == geometry::OBJ_3DPOLY && head->bytes[16] != 0) return false;
      // A closed polyline has no free end to chain on to.
      if (Get(head, polyline::polyflag) & polyline::kClosed) return false;
      std::vector<int> segs;
      return ListSegments(head, available, &segs);
    }
  }
}

void PieceEnds(const PrimitiveRecord* head, Point3d* start, Point3d* end) {
  switch (head->type()) {
    case geometry::OBJ_LINE:
      *start = LineStart(head);
      *end = LineEnd(head);
      return;
    case geometry::OBJ_3DLINE:
      *start = Line3Start(head);
      *end = Line3End(head);
      return;
    case geometry::OBJ_ARC: {
      const Circle c = CircleOf(head);
      *start = *end = {};
      geometry::CalcPointOnCircle(c.x, c.y, c.r, Get(head, circle::sdeg), &start->x, &start->y);
      geometry::CalcPointOnCircle(c.x, c.y, c.r, Get(head, circle::edeg), &end->x, &end->y);
      return;
    }
    default: {
      std::vector<int> segs;
      *start = *end = {};
      // An unreadable run leaves both ends at the origin; IsChainPiece filters such runs out
      // before FindNearestPiece asks for their ends.
      if (!ListSegments(head, head->nrec(), &segs)) return;
      *start = TravelStart(head + segs.front());
      *end = TravelEnd(head + segs.back());
    }
  }
}

// An attribute whose switch is off counts as equal, so with all switches off any two records
// match.
bool SameChainAttributes(const PrimitiveRecord& base, const PrimitiveRecord& r,
                         const geometry::ChainFilterSwitches& on) {
  const auto elevation = [](const PrimitiveRecord& p, geometry::fields::f64 f) {
    // Figures without these fields count as 0, so a 3D line matches a flat line at elevation 0.
    return HasElevation(p.type()) ? Get(&p, f) : 0.0;
  };
  return (!on.layer || (base.attr() & geometry::kLayerMask) == (r.attr() & geometry::kLayerMask)) &&
         (!on.color || base.color() == r.color()) && (!on.ltype || base.ltype() == r.ltype()) &&
         (!on.width || base.width() == r.width()) && (!on.group || base.group() == r.group()) &&
         (!on.elevation || elevation(base, line::h) == elevation(r, line::h)) &&
         (!on.height || elevation(base, line::t) == elevation(r, line::t));
}

NearestPiece FindNearestPiece(const PrimitiveRecord* records, int count, int kind, Point3d p,
                              double tolerance, const std::function<bool(int)>& admitted) {
  NearestPiece best;
  double best_d = std::numeric_limits<double>::max() / 2;
  for (int i = 0; i < count;) {
    const PrimitiveRecord* r = records + i;
    if (r->type() == geometry::EMARK) break;
    // A count of 0 must still advance the walk, or it would never end.
    const int step = std::max<int>(1, r->nrec());
    // The cheap and bounded check comes first, so admitted is asked only about real pieces.
    if (IsChainPiece(r, count - i, kind) && (!admitted || admitted(i))) {
      Point3d s, e;
      PieceEnds(r, &s, &e);
      const double ds = std::sqrt(Distance2(s, p)), de = std::sqrt(Distance2(e, p));
      const double d = std::min(ds, de);
      // A negative tolerance means no limit. The strict comparison lets the first of two equally
      // near pieces win.
      if (d < best_d && (tolerance < 0 || d <= tolerance)) {
        best_d = d;
        best.index = i;
        // When both ends are equally near, the piece is entered at its start.
        best.nearer = de < ds ? e : s;
        best.far = de < ds ? s : e;
      }
    }
    i += step;
  }
  return best;
}

RecordRun OrderPieces(const std::vector<RecordRun>& pieces, Point3d start, int kind) {
  // The pieces one after another, each taken out (zeroed) once placed.
  RecordRun block;
  // The head count of each piece must equal its length, because both the search and the clearing
  // below step through the block by it.
  for (const RecordRun& piece : pieces) block.insert(block.end(), piece.begin(), piece.end());
  // Slot 0 is kept for the head, whose type and count are filled in at the end; its other fields
  // stay at their initial values for the caller.
  RecordRun out(1);
  Point3d current = start;
  for (;;) {
    // From (0,0), with the lines (5,0)-(9,0) and (4,0)-(1,0), the second is taken first. It is
    // turned to run from (1,0) to (4,0), and the search goes on from (4,0) to the first line.
    const NearestPiece n =
        FindNearestPiece(block.data(), static_cast<int>(block.size()), kind, current, -1, nullptr);
    if (n.index < 0) break;
    const int size = block[n.index].nrec();
    AppendPiece(RecordRun(block.begin() + n.index, block.begin() + n.index + size), n.nearer, &out);
    // Clearing the records keeps the other offsets in the block valid and takes the piece out of
    // the next search. The call above worked on a copy.
    for (int i = 0; i < size; ++i) block[n.index + i] = PrimitiveRecord{};
    // A zeroed record counts one step: the walk goes on record by record.
    current = n.far;
  }
  out[0].set_type(static_cast<std::uint8_t>(kind));
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

bool JoinSegments(PrimitiveRecord* a, PrimitiveRecord* b, bool closing_test) {
  const bool a_arc = a->type() == geometry::OBJ_ARC, b_arc = b->type() == geometry::OBJ_ARC;
  if (a->type() == geometry::OBJ_3DLINE && b->type() == geometry::OBJ_3DLINE)
    return Join3DLines(a, b, closing_test);
  if (a_arc && b_arc) return JoinArcs(a, b, closing_test);
  // JoinLineArc takes the line as its first argument, so the two are swapped and the flag tells
  // that the arc comes first in travel.
  if (a_arc) return JoinLineArc(b, a, false, closing_test);
  if (b_arc) return JoinLineArc(a, b, true, closing_test);
  return JoinLines(a, b, closing_test);
}

void JoinChainRun(RecordRun* run, bool close) {
  std::vector<int> segs = RunSegments(*run);
  if (segs.empty()) return;
  // Joins run from front to back, and each one may move the end of one segment and the start of
  // the next. Without the closing test a join finds a solution in every case, so the result is not
  // looked at.
  for (std::size_t i = 0; i + 1 < segs.size(); ++i)
    JoinSegments(run->data() + segs[i], run->data() + segs[i + 1], false);
  if (!close) return;
  PrimitiveRecord* last = run->data() + segs.back();
  // A lone segment has no partner to be joined to. That, or a refused join, leads to an extra line
  // from the last end to the first start.
  if (segs.size() < 2 || !JoinSegments(last, run->data() + segs.front(), true)) {
    const Point3d from = TravelEnd(last), to = TravelStart(run->data() + segs.front());
    const bool three_d = (*run)[0].type() == geometry::OBJ_3DPOLY;
    PrimitiveRecord r{};
    r.set_type(three_d ? geometry::OBJ_3DLINE : geometry::OBJ_LINE);
    r.set_flag(geometry::kFlagMember);
    r.set_nrec(1);
    // The new segment takes its look from the last segment, since it continues from there.
    r.set_attr(last->attr());
    r.set_color(last->color());
    r.set_ltype(last->ltype());
    r.set_width(last->width());
    r.set_material(last->material());
    r.set_group(last->group());
    r.set_linkno(last->linkno());
    if (three_d) {
      SetLine3(&r, false, from);
      SetLine3(&r, true, to);
    } else {
      SetLineStart(&r, from);
      SetLineEnd(&r, to);
      Set(&r, line::h, Get(last, line::h));
      Set(&r, line::t, Get(last, line::t));
    }
    // This may move the records, so last must not be used afterwards.
    run->push_back(r);
    (*run)[0].set_nrec(static_cast<std::uint16_t>(run->size()));
  }
  // The flag is set on both ways of closing, by moved ends and by an added line.
  Set(run->data(), polyline::polyflag, 1);
}

RecordRun CleanChainRun(RecordRun run) {
  // The two removal functions get only a pointer and find the end of the run by this marker; the
  // resize below cuts it off together with any freed records.
  run.push_back(geometry::EndMarkerRecord());
  const bool three_d = run[0].type() == geometry::OBJ_3DPOLY;
  if (three_d)
    RemoveDegenerate3DSegments(run.data());
  else
    RemoveDegenerateSegments(run.data());
  // A count below 2 means that only the head is left, and the caller gets an empty run.
  if (run[0].type() == geometry::EMARK || run[0].nrec() < 2) return {};
  run.resize(run[0].nrec());
  // Each line followed by a line of the same direction becomes one.
  for (std::size_t i = 1; i + 1 < run.size();) {
    PrimitiveRecord* a = &run[i];
    PrimitiveRecord* b = &run[i + 1];
    bool merged = false;
    if (three_d && a->type() == geometry::OBJ_3DLINE && b->type() == geometry::OBJ_3DLINE) {
      const Point3d a1 = Line3Start(a), a2 = Line3End(a), b1 = Line3Start(b), b2 = Line3End(b);
      const auto dir = [](double u, double v) { return geometry::CalcAngleDeg(u, v); };
      // Equal angles in the xy, xz and zy planes stand for equal direction in space.
      if (AnglesEqual(dir(a2.x - a1.x, a2.y - a1.y), dir(b2.x - b1.x, b2.y - b1.y)) &&
          AnglesEqual(dir(a2.x - a1.x, a2.z - a1.z), dir(b2.x - b1.x, b2.z - b1.z)) &&
          AnglesEqual(dir(a2.z - a1.z, a2.y - a1.y), dir(b2.z - b1.z, b2.y - b1.y))) {
        // The second line takes over the start of the first, which is then erased: (0,0)-(2,0) and
        // (2,0)-(5,0) become (0,0)-(5,0).
        SetLine3(b, false, a1);
        merged = true;
      }
    } else if (!three_d && a->type() == geometry::OBJ_LINE && b->type() == geometry::OBJ_LINE &&
               SameDirection(LineStart(a), LineEnd(a), LineStart(b), LineEnd(b))) {
      SetLineStart(b, LineStart(a));
      merged = true;
    }
    if (merged) {
      // i stays where it is, so the merged line is compared with the next one and a row of several
      // lines shrinks to one.
      run.erase(run.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      // An arc's second record is stepped over, so it is not taken for a segment.
      i += a->type() == geometry::OBJ_ARC ? 2 : 1;
    }
  }
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  return run;
}

}  // namespace commands::edit
