/*
 * Edits polylines as runs of records: record 0 is the head and the segments follow it, so offset 0
 * can stand for "no segment". VertexOf and NeighboursOf turn a picked segment into the offsets
 * next to it, and these hold only for the run they were taken from. The move functions read an
 * unchanged base and write a fresh copy, so the delta is the total since the start, not a step.
 * They do not test the destination themselves; the matching Refused functions do that and have to
 * be asked separately. Adding and deleting return a new run, empty when the edit is not possible.
 * Inserting takes two stages: BuildInsertCopy splits the segment once, then MoveInsertedVertex
 * places the new vertex as often as needed.
 */
#include "commands/edit/polyline_vertex.h"

#include <algorithm>
#include <cmath>

#include "commands/edit/edit_kit.h"
#include "commands/edit/line_to_arc.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

bool Closed(const PrimitiveRecord* head) {
  return (Get(head, polyline::polyflag) & polyline::kClosed) != 0;
}

Point3d Plus(Point3d a, Point3d d) { return {a.x + d.x, a.y + d.y, a.z + d.z}; }
Point2d Flat(Point3d p) { return {p.x, p.y}; }

double Distance2(Point2d a, Point2d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The middle is the same whichever way the polyline passes the arc, so the direction bit is not
// read. Normalising the sweep handles arcs across 0 degrees: from 350 to 10 the difference -340
// becomes 20, and the middle lies at 350 + 10 = 360.
Point2d ArcMiddle(const PrimitiveRecord* arc) {
  double s = Get(arc, circle::sdeg), e = Get(arc, circle::edeg);
  double sweep = e - s;
  geometry::NormalizeAngleDeg(&sweep);
  Point2d m;
  geometry::CalcPointOnCircle(Get(arc, circle::x), Get(arc, circle::y), Get(arc, circle::r),
                              s + sweep / 2, &m.x, &m.y);
  return m;
}

// Moves the start (or end) of a line or 3D line to `p`.
void SetLineEnd(PrimitiveRecord* r, bool end, Point3d p) {
  // A null point leaves that end as it is. Source and destination are the same record here.
  CutSegment(r, end ? nullptr : &p, end ? &p : nullptr, false, r);
}

// `like` supplies whatever is not set below. It may be an arc, so the flag is replaced as a whole,
// which also clears a direction bit that a straight segment must not inherit.
PrimitiveRecord StraightSegment(const PrimitiveRecord& like, int type, Point3d a, Point3d b) {
  PrimitiveRecord r = like;
  r.set_type(static_cast<std::uint8_t>(type));
  r.set_flag(geometry::kFlagMember);
  r.set_nrec(1);
  r.set_linkno(0);
  if (type == geometry::OBJ_3DLINE) {
    Set(&r, line3d::x1, a.x);
    Set(&r, line3d::y1, a.y);
    Set(&r, line3d::z1, a.z);
    Set(&r, line3d::x2, b.x);
    Set(&r, line3d::y2, b.y);
    Set(&r, line3d::z2, b.z);
  } else {
    Set(&r, line::x1, a.x);
    Set(&r, line::y1, a.y);
    Set(&r, line::x2, b.x);
    Set(&r, line::y2, b.y);
  }
  return r;
}

int SegmentType(const PrimitiveRecord* head) {
  return head->type() == geometry::OBJ_3DPOLY ? geometry::OBJ_3DLINE : geometry::OBJ_LINE;
}

// Rebuilds a run from the kept records (type 255 marks the dropped ones).
RecordRun Compacted(const RecordRun& marked) {
  // The head is kept without looking at its type; only the records after it are filtered.
  RecordRun out{marked[0]};
  for (std::size_t i = 1; i < marked.size(); ++i)
    if (marked[i].type() != geometry::EMARK) out.push_back(marked[i]);
  // The head's count includes the head itself: a head with three lines, one of them dropped, gives
  // 3.
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

// Marks instead of erasing, so the offsets of the other segments stay valid until Compacted runs.
// An arc occupies two records and both must go, or its second one would be left behind as a stray
// segment. Offset 0 is ignored because it would hit the head.
void Drop(RecordRun* run, int segment) {
  if (segment <= 0) return;
  const int size = (*run)[segment].type() == geometry::OBJ_ARC ? 2 : 1;
  for (int k = 0; k < size; ++k) (*run)[segment + k].set_type(geometry::EMARK);
}

}  // namespace

bool IsBezierPolygon(const PrimitiveRecord* head) {
  return head->type() == geometry::OBJ_POLYLINE && Get(head, polyline::polyid) == 4;
}

PolyVertex VertexOf(const PrimitiveRecord* head, int n, int hit, bool at_end) {
  PolyVertex v;
  v.hit = hit;
  v.at_end = at_end;
  std::vector<int> segs;
  ListSegments(head, n, &segs);
  const auto at = std::find(segs.begin(), segs.end(), hit);
  if (at == segs.end()) return v;
  const bool closed = Closed(head);
  const auto before = [&](std::vector<int>::const_iterator it) {
    if (it != segs.begin()) return *(it - 1);
    return closed ? segs.back() : 0;
  };
  const auto after = [&](std::vector<int>::const_iterator it) {
    if (it + 1 != segs.end()) return *(it + 1);
    return closed ? segs.front() : 0;
  };
  if (at_end) {
    v.prev = hit;
    v.next = after(at);
  } else {
    v.prev = before(at);
    v.next = hit;
  }
  // An even segment starts at an in-handle and an odd one ends at an out-handle. The two other
  // combinations are anchors, which is the default kind.
  if (IsBezierPolygon(head)) {
    if (hit % 2 == 0 && !at_end)
      v.bezier_kind = kBezierInHandle;
    else if (hit % 2 == 1 && at_end)
      v.bezier_kind = kBezierOutHandle;
  }
  return v;
}

// The middle point goes last in the call, after both ends. The arc is written only after the
// calculation succeeds, so a caller that ignores the result keeps the old arc.
bool SetArcThrough(PrimitiveRecord* arc, Point2d from, Point2d middle, Point2d to) {
  double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
  int exchanged = 0;
  if (!geometry::CalcArcFrom3PointsDir(from.x, from.y, to.x, to.y, middle.x, middle.y, &cx, &cy, &r,
                                       &a1, &a2, &exchanged))
    return false;
  Set(arc, circle::x, cx);
  Set(arc, circle::y, cy);
  Set(arc, circle::r, r);
  Set(arc, circle::sdeg, a1);
  Set(arc, circle::edeg, a2);
  // Exchanged angles: the counter-clockwise sweep runs from `to` back to
  // `from`, so the polyline passes it clockwise.
  arc->set_flag(static_cast<std::uint8_t>(exchanged ? arc->flag() | geometry::kFlagReversed
                                                    : arc->flag() & ~geometry::kFlagReversed));
  return true;
}

bool CheckArcThrough3Points(Point2d far_end, Point2d middle, Point2d p) {
  // This test must come first: with P on the far end no circle is defined, yet the case has to
  // pass. The limit is compared with squared distances, so 1e-6 means 0.001 in coordinate units.
  if (Distance2(far_end, p) < 1e-6) return true;
  if (Distance2(middle, p) < 1e-6 || Distance2(far_end, middle) < 1e-6) return false;
  double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
  if (!geometry::CalcArcFrom3Points(far_end.x, far_end.y, p.x, p.y, middle.x, middle.y, &cx, &cy,
                                    &r, &a1, &a2))
    return false;
  // Nearly collinear points can still give a circle, but a huge one, which the radius limit stops.
  // Equal angles would leave no usable sweep.
  return r <= kLargestRadius && !AnglesEqual(a1, a2);
}

// `v` must come from VertexOf on this same base. Positions are read from `b` and written to `o`,
// so calling again with another delta starts from the original shape.
void MoveVertexInRun(const RecordRun& base, const PolyVertex& v, Point3d d, RecordRun* out) {
  *out = base;
  PrimitiveRecord* o = out->data();
  const PrimitiveRecord* b = base.data();
  const int n = static_cast<int>(base.size());
  if (IsBezierPolygon(b)) {
    std::vector<int> segs;
    ListSegments(b, n, &segs);
    const bool closed = Closed(b);
    // Moves both ends of one handle line by the same delta, so its length and direction stay.
    // Offset 0, the missing side of an open polygon's end anchor, is skipped.
    const auto translate = [&](int s) {
      if (s <= 0) return;
      Point3d a, e;
      SegmentTravelEnds(b + s, &a, &e);
      const Point3d na = Plus(a, d), ne = Plus(e, d);
      CutSegment(b + s, &na, &ne, false, o + s);
    };
    // The segment before an anchor comes from its in-handle and the one after it leads to its
    // out-handle, so shifting both whole carries the handles along.
    if (v.bezier_kind == kBezierAnchor) {
      translate(v.prev);
      translate(v.next);
      return;
    }
    if (v.bezier_kind == kBezierInHandle) {
      // The in-handle moves; the anchor's out-handle mirrors it.
      Point3d h, anchor;
      SegmentTravelEnds(b + v.next, &h, &anchor);
      const Point3d moved = Plus(h, d);
      SetLineEnd(o + v.next, false, moved);
      // The out-handle of the same anchor is the next record. From the last in-handle it wraps to
      // the first segment if the polygon is closed; in an open one there is nothing to mirror.
      // With the anchor at (10, 0) and the handle moved to (8, 1), the opposite handle goes to
      // (12, -1), whatever its length was before.
      int opposite = v.next + 1;
      if (opposite >= n) opposite = closed ? segs.front() : 0;
      if (opposite > 0)
        SetLineEnd(o + opposite, true,
                   {2 * anchor.x - moved.x, 2 * anchor.y - moved.y, 2 * anchor.z - moved.z});
      return;
    }
    // An out-handle point.
    Point3d anchor, h;
    SegmentTravelEnds(b + v.prev, &anchor, &h);
    const Point3d moved = Plus(h, d);
    SetLineEnd(o + v.prev, true, moved);
    // The mirror case in the other direction: the in-handle line lies just before this one, and
    // before segment 1 comes the last segment of a closed polygon.
    int opposite = v.prev - 1;
    if (opposite < 1) opposite = closed ? segs.back() : 0;
    if (opposite > 0)
      SetLineEnd(o + opposite, false,
                 {2 * anchor.x - moved.x, 2 * anchor.y - moved.y, 2 * anchor.z - moved.z});
    return;
  }
  for (int s : {v.prev, v.next}) {
    if (s <= 0) continue;
    const bool ends_here = s == v.prev;
    const PrimitiveRecord* seg = b + s;
    Point3d a, e;
    SegmentTravelEnds(seg, &a, &e);
    if (seg->type() == geometry::OBJ_ARC) {
      // The middle is taken from the base arc and stays fixed while the end moves, which keeps the
      // arc bulging to the same side through a known point.
      const Point2d mid = ArcMiddle(seg);
      if (ends_here)
        SetArcThrough(o + s, Flat(a), mid, Flat(Plus(e, d)));
      else
        SetArcThrough(o + s, Flat(Plus(a, d)), mid, Flat(e));
    } else {
      SetLineEnd(o + s, ends_here, Plus(ends_here ? e : a, d));
    }
    // A closed run of one segment has the vertex at both ends.
    if (v.prev == v.next) break;
  }
}

// `p` is the absolute destination, not a delta. A run that ListSegments does not accept is refused
// outright.
bool MoveDestinationRefused(const RecordRun& base, const PolyVertex& v, Point3d p) {
  const PrimitiveRecord* b = base.data();
  const int n = static_cast<int>(base.size());
  std::vector<int> segs;
  if (!ListSegments(b, n, &segs)) return true;
  Point3d hs, he;
  SegmentTravelEnds(b + v.hit, &hs, &he);
  const Point3d far_end = v.at_end ? hs : he;
  // Only exact coincidence with the other end of the clicked segment is refused here, and z plays
  // no part.
  if (IsBezierPolygon(b)) return p.x == far_end.x && p.y == far_end.y;
  const int kind = b->type() == geometry::OBJ_POLYLINE ? Get(b, polyline::polyid) : 0;
  // A size of 3 or less means the head and at most two records. Neither neighbour may shrink to a
  // point then, so both far ends are compared, not just that of the clicked segment.
  if ((kind == 2 || kind == 3) && n <= 3) {
    Point3d a, e;
    if (v.prev > 0) {
      SegmentTravelEnds(b + v.prev, &a, &e);
      if (p.x == a.x && p.y == a.y) return true;
    }
    if (v.next > 0) {
      SegmentTravelEnds(b + v.next, &a, &e);
      if (p.x == e.x && p.y == e.y) return true;
    }
    return false;
  }
  // A single straight segment must keep some length. In a 3D polyline a difference in z alone is
  // enough: from (0, 0, 0) to (0, 0, 5) is allowed.
  if (segs.size() == 1 && b[segs[0]].type() != geometry::OBJ_ARC)
    return p.x == far_end.x && p.y == far_end.y &&
           (b->type() != geometry::OBJ_3DPOLY || p.z == far_end.z);
  for (int s : {v.prev, v.next}) {
    if (s <= 0 || b[s].type() != geometry::OBJ_ARC) continue;
    Point3d a, e;
    SegmentTravelEnds(b + s, &a, &e);
    const Point2d far_arc = Flat(s == v.prev ? a : e);
    const Point2d mid = ArcMiddle(b + s);
    // CheckArcThrough3Points accepts P on the far end because the collapsed arc can be dropped.
    // When that arc is the only segment nothing would remain, so the case is caught before the
    // call.
    if (segs.size() == 1 && (Distance2(far_arc, Flat(p)) < 1e-6 || Distance2(mid, Flat(p)) < 1e-6))
      return true;
    if (!CheckArcThrough3Points(far_arc, mid, Flat(p))) return true;
  }
  return false;
}

// An empty result stands for a closed or unlisted run, so the caller must test for it before using
// record 0.
RecordRun AddVertexToRun(const RecordRun& base, bool at_start, Point3d p) {
  const PrimitiveRecord* b = base.data();
  std::vector<int> segs;
  if (!ListSegments(b, static_cast<int>(base.size()), &segs) || Closed(b)) return {};
  RecordRun out{b[0]};
  if (IsBezierPolygon(b)) {
    // A new anchor with a handle pair: the old end anchor gets the handle
    // mirrored from its own.
    if (at_start) {
      // Two records go in front, so every old offset grows by 2 and stays odd or even as before;
      // old segment 1 becomes 3. Adding a single record would swap the meaning of all handle
      // lines.
      Point3d anchor, h;
      SegmentTravelEnds(b + segs.front(), &anchor, &h);
      const Point3d mirrored{2 * anchor.x - h.x, 2 * anchor.y - h.y, 2 * anchor.z - h.z};
      PrimitiveRecord lead = b[segs.front()];
      CutSegment(&lead, &p, nullptr, true, &lead);
      out.push_back(lead);
      out.push_back(StraightSegment(b[segs.front()], geometry::OBJ_LINE, mirrored, anchor));
      out.insert(out.end(), base.begin() + 1, base.end());
    } else {
      Point3d h, anchor;
      SegmentTravelEnds(b + segs.back(), &h, &anchor);
      // The point reflection through the anchor gives a smooth passage: anchor (0, 0) with handle
      // (3, 1) yields (-3, -1). The new out-handle line must be pushed before the tail, since it
      // takes the odd offset.
      const Point3d mirrored{2 * anchor.x - h.x, 2 * anchor.y - h.y, 2 * anchor.z - h.z};
      out.insert(out.end(), base.begin() + 1, base.end());
      out.push_back(StraightSegment(b[segs.back()], geometry::OBJ_LINE, anchor, mirrored));
      PrimitiveRecord tail = b[segs.back()];
      CutSegment(&tail, nullptr, &p, true, &tail);
      out.push_back(tail);
    }
  } else {
    const Point3d s = PolylineEndPoint(b, static_cast<int>(base.size()), kPolylineStart);
    const Point3d e = PolylineEndPoint(b, static_cast<int>(base.size()), kPolylineEnd);
    // The first segment is the pattern for the new one at either end, even if it is an arc;
    // StraightSegment sets the type.
    const PrimitiveRecord& like = b[segs.front()];
    if (at_start) {
      out.push_back(StraightSegment(like, SegmentType(b), p, s));
      out.insert(out.end(), base.begin() + 1, base.end());
    } else {
      out.insert(out.end(), base.begin() + 1, base.end());
      out.push_back(StraightSegment(like, SegmentType(b), e, p));
    }
  }
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  return out;
}

RecordRun DeleteVertexFromRun(const RecordRun& base, const PolyVertex& v) {
  const PrimitiveRecord* b = base.data();
  const int n = static_cast<int>(base.size());
  std::vector<int> segs;
  if (!ListSegments(b, n, &segs)) return {};
  RecordRun marked = base;
  if (IsBezierPolygon(b)) {
    // Segments leave in twos, so at least two pairs are needed for one to remain.
    if (segs.size() < 4) return {};
    if (v.prev == 0) {  // the first anchor of an open polygon: its piece goes
      // With no segment before it, the anchor belongs to the pair 1 and 2, the whole first curve
      // piece; the next anchor becomes the start.
      Drop(&marked, v.next);
      Drop(&marked, v.next + 1);
    } else if (v.next == 0) {  // the last anchor
      Drop(&marked, v.prev);
      Drop(&marked, v.prev - 1);
    } else if (v.prev > v.next) {
      // The first anchor of a closed polygon: the in-handle of the second
      // anchor moves to the end so that the pairs stay aligned.
      Drop(&marked, v.prev);
      Drop(&marked, v.next);
      // With six segments, 6 and 1 are dropped and 2 is moved behind 5, giving 3, 4, 5, 2:
      // out-handle lines at odd places again, in-handle lines at even ones. The record is held by
      // value because push_back may move the vector's storage.
      const PrimitiveRecord second = marked[2];
      marked[2].set_type(geometry::EMARK);
      marked.push_back(second);
    } else {
      // Deleting the anchor between 2 and 3 leaves 1 and 4, an out-handle line followed by an
      // in-handle line, so the pairing holds without shifting anything.
      Drop(&marked, v.prev);
      Drop(&marked, v.next);
    }
  } else {
    const bool closed = Closed(b);
    // The closed limit counts records with the head: four lines make n = 5 and pass, a triangle
    // makes 4 and is refused. The open limit counts segments, since one has to remain.
    if ((closed && n < 5) || (!closed && segs.size() < 2)) return {};
    if (v.prev == 0) {
      Drop(&marked, v.next);
    } else if (v.next == 0) {
      Drop(&marked, v.prev);
    } else {
      Point3d a, e, a2, e2;
      SegmentTravelEnds(b + v.prev, &a, &e);
      SegmentTravelEnds(b + v.next, &a2, &e2);
      // The new line runs from the start of the segment before to the end of the segment after, so
      // a deleted vertex next to an arc turns that arc straight as well.
      const PrimitiveRecord joined = StraightSegment(b[v.next], SegmentType(b), a, e2);
      Drop(&marked, v.prev);
      Drop(&marked, v.next);
      // This has to follow both Drop calls, which would otherwise mark the new record. If the next
      // segment was an arc, its second record stays marked and disappears.
      marked[v.next] = joined;  // in the next segment's place
    }
  }
  RecordRun out = Compacted(marked);
  std::vector<int> left;
  // The shortened run is listed once more, so a result that ListSegments would not accept is never
  // handed out.
  if (!ListSegments(out.data(), static_cast<int>(out.size()), &left)) return {};
  return out;
}

namespace {

// The point of an arc segment a fraction of the way along its travel.
Point2d PointAlongArc(const PrimitiveRecord* arc, double fraction) {
  double s = Get(arc, circle::sdeg), e = Get(arc, circle::edeg);
  double sweep = e - s;
  geometry::NormalizeAngleDeg(&sweep);
  // The stored angles run counter-clockwise, so a reversed arc is measured from its other side. A
  // reversed arc from 0 to 90 degrees starts its travel at 90, and a quarter of the way is at
  // 67.5.
  if (arc->flag() & geometry::kFlagReversed) fraction = 1 - fraction;
  Point2d p;
  geometry::CalcPointOnCircle(Get(arc, circle::x), Get(arc, circle::y), Get(arc, circle::r),
                              s + sweep * fraction, &p.x, &p.y);
  return p;
}

void Translate(PrimitiveRecord* seg, Point3d d) {
  Point3d a, e;
  SegmentTravelEnds(seg, &a, &e);
  const Point3d na = Plus(a, d), ne = Plus(e, d);
  CutSegment(seg, &na, &ne, false, seg);
}

}  // namespace

// When `d` is not found, `segment` is still set but both neighbours stay 0.
SegmentNeighbours NeighboursOf(const PrimitiveRecord* head, int n, int d) {
  SegmentNeighbours s;
  s.segment = d;
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs)) return s;
  const auto at = std::find(segs.begin(), segs.end(), d);
  if (at == segs.end()) return s;
  const bool closed = Closed(head);
  s.prev = at != segs.begin() ? *(at - 1) : (closed ? segs.back() : 0);
  s.next = at + 1 != segs.end() ? *(at + 1) : (closed ? segs.front() : 0);
  if (IsBezierPolygon(head)) {
    // The bar counts its own segment as one side. For d = 4 this gives prev 4 and next 5, for d =
    // 5 the same pair, so either half moves the same bar.
    if (d % 2 == 0)
      s.prev = d;
    else
      s.next = d;
  }
  return s;
}

void MoveSegmentInRun(const RecordRun& base, const SegmentNeighbours& m, Point3d d,
                      RecordRun* out) {
  *out = base;
  PrimitiveRecord* o = out->data();
  const PrimitiveRecord* b = base.data();
  if (m.segment <= 0) return;
  if (IsBezierPolygon(b)) {
    for (int k : {m.prev, m.next}) {
      if (k > 0) Translate(o + k, {d.x, d.y, 0});
      if (m.prev == m.next) break;
    }
    return;
  }
  const bool three_d = b->type() == geometry::OBJ_3DPOLY;
  // Segments of a flat polyline must not pick up a height from the pointer's movement.
  if (!three_d) d.z = 0;
  if (b[m.segment].type() == geometry::OBJ_ARC) {
    // Radius and angles are untouched, so shifting the centre moves both arc ends by exactly the
    // delta and the neighbours can follow by the same amount.
    Set(o + m.segment, circle::x, Get(b + m.segment, circle::x) + d.x);
    Set(o + m.segment, circle::y, Get(b + m.segment, circle::y) + d.y);
  } else {
    Translate(o + m.segment, d);
  }
  for (int k : {m.prev, m.next}) {
    // Offset 0 is the open end. A closed run of one segment is its own neighbour and has already
    // been moved.
    if (k <= 0 || k == m.segment) continue;
    const bool before = k == m.prev;
    const PrimitiveRecord* seg = b + k;
    Point3d a, e;
    SegmentTravelEnds(seg, &a, &e);
    if (seg->type() == geometry::OBJ_ARC) {
      const Point2d mid = ArcMiddle(seg);
      if (!(before ? SetArcThrough(o + k, Flat(a), mid, Flat(Plus(e, d)))
                   : SetArcThrough(o + k, Flat(Plus(a, d)), mid, Flat(e))))
        Set(o + k, circle::r, 0.0);  // dropped by the clean-up
    } else {
      SetLineEnd(o + k, before, Plus(before ? e : a, d));
    }
  }
}

// Arcs next to the segment are tested only in plain polylines, kind 0; the other kinds are tested
// for lost segments instead.
bool SegmentMoveRefused(const RecordRun& base, const SegmentNeighbours& m, Point3d d) {
  const PrimitiveRecord* b = base.data();
  const int n = static_cast<int>(base.size());
  if (b->type() == geometry::OBJ_3DPOLY || IsBezierPolygon(b)) return false;
  const int kind = Get(b, polyline::polyid);
  if (kind == 0) {
    for (int k : {m.prev, m.next}) {
      if (k <= 0 || k == m.segment || b[k].type() != geometry::OBJ_ARC) continue;
      Point3d a, e;
      SegmentTravelEnds(b + k, &a, &e);
      const bool before = k == m.prev;
      const Point2d far_end = Flat(before ? a : e);
      // The end that the neighbour shares with the moved segment, at its new place. Its far end
      // and middle stay where the base has them, as in MoveSegmentInRun.
      const Point3d touching = Plus(before ? e : a, {d.x, d.y, 0});
      if (!CheckArcThrough3Points(far_end, ArcMiddle(b + k), Flat(touching))) return true;
    }
    return false;
  }
  if (n > 3) return false;
  // A curve polygon of one or two segments must keep both.
  RecordRun moved;
  // The move is tried on a scratch run and the result inspected. A neighbour has collapsed when
  // its far end coincides with the end of the moved segment it touches.
  MoveSegmentInRun(base, m, d, &moved);
  Point3d ps, pe, s, e;
  SegmentTravelEnds(&moved[m.segment], &s, &e);
  if (m.prev > 0 && m.prev != m.segment) {
    SegmentTravelEnds(&moved[m.prev], &ps, &pe);
    if (ps.x == s.x && ps.y == s.y) return true;
  }
  if (m.next > 0 && m.next != m.segment) {
    SegmentTravelEnds(&moved[m.next], &ps, &pe);
    if (pe.x == e.x && pe.y == e.y) return true;
  }
  return false;
}

// `copy` may be used only after a true result, since `start` can already be overwritten when the
// function returns false.
bool BuildInsertCopy(const RecordRun& base, int hit, Point3d at, InsertCopy* copy) {
  const PrimitiveRecord* b = base.data();
  const int n = static_cast<int>(base.size());
  std::vector<int> segs;
  if (!ListSegments(b, n, &segs) || std::find(segs.begin(), segs.end(), hit) == segs.end())
    return false;
  RecordRun run = base;
  copy->start = at;
  if (IsBezierPolygon(b)) {
    if (hit == segs.front() || hit == segs.back()) {
      // Tripled, the middle copy mirrored through the end anchor.
      Point3d s, e;
      SegmentTravelEnds(b + hit, &s, &e);
      PrimitiveRecord mirrored = b[hit];
      if (hit == segs.front()) {
        const Point3d m{2 * s.x - e.x, 2 * s.y - e.y, 2 * s.z - e.z};
        CutSegment(b + hit, &m, &s, true, &mirrored);
      } else {
        const Point3d m{2 * e.x - s.x, 2 * e.y - s.y, 2 * e.z - s.z};
        CutSegment(b + hit, &e, &m, true, &mirrored);
      }
      // For the first segment 1 the run begins with 1, its mirror image at 2 and a second copy at
      // 3, and the edit pair is 2 and 3. For a last segment 4 the mirror image is 5 and the copy
      // 6, with the edit pair 4 and 5. Both join at the old end anchor, where the new vertex
      // starts.
      run.insert(run.begin() + hit + 1, {mirrored, b[hit]});
      copy->first = hit == segs.front() ? hit + 1 : hit;
      copy->second = copy->first + 1;
      copy->start = hit == segs.front() ? s : e;
    } else {
      // A handle pair doubled: the pair before an even hit, after an odd
      // one; the pair after must lie within the run.
      const int pair = hit % 2 == 0 ? hit - 1 : hit + 1;
      if (pair < 1 || pair + 1 >= n) return false;
      // For hit 4 the pair is 3 and 4; the copies land at 5 and 6, and the edit segments are 4 and
      // 5.
      run.insert(run.begin() + pair + 2, {b[pair], b[pair + 1]});
      copy->first = pair + 1;
      copy->second = pair + 2;
      Point3d s, e;
      SegmentTravelEnds(b + hit, &s, &e);
      copy->start = hit % 2 == 0 ? e : s;
    }
  } else if (b[hit].type() == geometry::OBJ_ARC) {
    // An arc is split at its own middle, not at the clicked point `at`. Each half passes through
    // the quarter point on its side, so together they trace the original arc. Both records are
    // copied for each half: an arc at 2 keeps 2 and 3, and the second half takes 4 and 5.
    PrimitiveRecord first[2] = {b[hit], b[hit + 1]}, second[2] = {b[hit], b[hit + 1]};
    Point3d s, e;
    SegmentTravelEnds(b + hit, &s, &e);
    const Point2d middle = PointAlongArc(b + hit, 0.5);
    SetArcThrough(first, Flat(s), PointAlongArc(b + hit, 0.25), middle);
    SetArcThrough(second, middle, PointAlongArc(b + hit, 0.75), Flat(e));
    first[0].set_linkno(0);
    second[0].set_linkno(0);
    run[hit] = first[0];
    run[hit + 1] = first[1];
    run.insert(run.begin() + hit + 2, {second[0], second[1]});
    copy->first = hit;
    copy->second = hit + 2;
    copy->start = {middle.x, middle.y, Get(b + hit, circle::h)};
  } else {
    PrimitiveRecord half = b[hit];
    half.set_linkno(0);
    // The part up to `at` stays in the segment's own slot and the rest is inserted behind it,
    // which keeps the order of travel. Both parts are cut from the untouched base record.
    CutSegment(&half, nullptr, &at, true, &run[hit]);
    PrimitiveRecord rest = b[hit];
    CutSegment(&rest, &at, nullptr, true, &rest);
    run.insert(run.begin() + hit + 1, rest);
    copy->first = hit;
    copy->second = hit + 1;
  }
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  copy->run = std::move(run);
  return true;
}

// Distances and middles come from the work copy, never from `out`, so each call depends on `p`
// alone.
void MoveInsertedVertex(const InsertCopy& copy, Point3d p, RecordRun* out) {
  *out = copy.run;
  PrimitiveRecord* o = out->data();
  const PrimitiveRecord* c = copy.run.data();
  if (IsBezierPolygon(c)) {
    Point3d s, e;
    SegmentTravelEnds(c + copy.first, &s, &e);
    // The shift is whatever brings the end of the first segment to `p`; the second is shifted by
    // its start instead. Their lengths and directions do not change.
    Translate(o + copy.first, {p.x - e.x, p.y - e.y, p.z - e.z});
    SegmentTravelEnds(c + copy.second, &s, &e);
    Translate(o + copy.second, {p.x - s.x, p.y - s.y, p.z - s.z});
    return;
  }
  if (c[copy.first].type() == geometry::OBJ_ARC) {
    Point3d s, e;
    SegmentTravelEnds(c + copy.first, &s, &e);
    SetArcThrough(o + copy.first, Flat(s), PointAlongArc(c + copy.first, 0.5), Flat(p));
    SegmentTravelEnds(c + copy.second, &s, &e);
    SetArcThrough(o + copy.second, Flat(p), PointAlongArc(c + copy.second, 0.5), Flat(e));
    return;
  }
  SetLineEnd(o + copy.first, true, p);
  SetLineEnd(o + copy.second, false, p);
}

// Lines accept any point. Bezier polygons refuse only the exact starting place, compared in x and
// y.
bool InsertDestinationRefused(const InsertCopy& copy, Point3d p) {
  const PrimitiveRecord* c = copy.run.data();
  if (IsBezierPolygon(c)) return p.x == copy.start.x && p.y == copy.start.y;
  if (c[copy.first].type() != geometry::OBJ_ARC) return false;
  Point3d s, e;
  SegmentTravelEnds(c + copy.first, &s, &e);
  // The same three points that MoveInsertedVertex uses are tested for each half, and one half that
  // cannot be built is enough to refuse.
  if (!CheckArcThrough3Points(Flat(s), PointAlongArc(c + copy.first, 0.5), Flat(p))) return true;
  SegmentTravelEnds(c + copy.second, &s, &e);
  return !CheckArcThrough3Points(Flat(e), PointAlongArc(c + copy.second, 0.5), Flat(p));
}

}  // namespace commands::edit
