/*
 * Divides a polyline at one or two points, joins two polylines or closes one, and works out which
 * ends survive when two lines or two arcs are merged. A polyline is a flat array of records: a
 * head, whose count includes itself, followed by its segments in travel order. ListSegments checks
 * that layout and yields the segment offsets that dividing, joining and end picking then walk.
 * SegmentTravelEnds, TravelPosition and CutSegment work in travel direction, so the clockwise bit
 * of an arc is honoured in one place. Source records are only read; results are assembled as new
 * runs, whose head count is set once the segments are in.
 */
#include "commands/edit/polyline_edit.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "command/command_picks.h"
#include "command/command_view.h"
#include "commands/edit/edit_kit.h"
#include "geometry/angles.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"

namespace commands::edit {

namespace {

using command::Point2d;
using command::Point3d;
using geometry::PrimitiveRecord;
namespace circle = geometry::fields::circle;
namespace line = geometry::fields::line;
namespace line3d = geometry::fields::line3d;
namespace polyline = geometry::fields::polyline;

// An arc takes two records and the other segment types one, so a walk must step by this size or it
// would land on an arc's second record.
int SegmentSize(const PrimitiveRecord& r) { return r.type() == geometry::OBJ_ARC ? 2 : 1; }

bool Reversed(const PrimitiveRecord* arc) { return (arc->flag() & geometry::kFlagReversed) != 0; }

// Only the direction from the centre counts; p may lie off the circle.
double AngleAbout(const PrimitiveRecord* arc, Point3d p) {
  return geometry::CalcAngleDeg(p.x - Get(arc, circle::x), p.y - Get(arc, circle::y));
}

// Counter-clockwise sweep from a to b, 0 up to 360.
double Sweep(double a, double b) {
  double d = b - a;
  // A full turn is folded to 0, so equal angles give 0 and not 360. From 350 to 10 the difference
  // is -340, which normalizes to 20.
  return geometry::NormalizeAngleDeg(&d) >= 360.0 ? 0.0 : d;
}

// Squared distance; the callers only compare these values with each other, so no root is needed.
double Distance2(Point2d a, Point2d b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The run's head made the head of an open plain piece of `count` records.
PrimitiveRecord PieceHead(const PrimitiveRecord& head, int count) {
  PrimitiveRecord h = head;
  h.set_flag(static_cast<std::uint8_t>(h.flag() & ~geometry::kFlagSelected));
  h.set_nrec(static_cast<std::uint16_t>(count));
  // Clearing the flags also drops the closed bit, since a piece cut from a closed polyline is
  // open.
  Set(&h, polyline::polyflag, 0);
  if (h.type() == geometry::OBJ_POLYLINE) {
    Set(&h, polyline::polyid, 0);
    Set(&h, polyline::refno, 0);
  }
  return h;
}

void AppendSegment(RecordRun* run, const PrimitiveRecord* segment) {
  run->insert(run->end(), segment, segment + SegmentSize(*segment));
}

// Appends a trimmed copy of the segment; a null `from` or `to` leaves that end as it was.
void AppendCut(RecordRun* run, const PrimitiveRecord* segment, const Point3d* from,
               const Point3d* to, bool unlink) {
  PrimitiveRecord out[2];
  CutSegment(segment, from, to, unlink, out);
  run->insert(run->end(), out, out + SegmentSize(*segment));
}

// Sets the piece's count, drops degenerate segments; false when nothing is
// left of it.
bool FinishPiece(RecordRun* run) {
  (*run)[0].set_nrec(static_cast<std::uint16_t>(run->size()));
  // The clean-up routines receive only a pointer, so the run needs an end marker behind its last
  // record before they are called.
  run->push_back(geometry::EndMarkerRecord());
  if ((*run)[0].type() == geometry::OBJ_3DPOLY)
    RemoveDegenerate3DSegments(run->data());
  else
    RemoveDegenerateSegments(run->data());
  // A count below 2 means the head stands alone, without a segment.
  if ((*run)[0].type() == geometry::EMARK || (*run)[0].nrec() < 2) return false;
  // The clean-up may have lowered the head's count; cutting the run to it drops the end marker and
  // any leftover records.
  run->resize((*run)[0].nrec());
  return true;
}

}  // namespace

// Collects each segment's offset from the head, so a head followed by a line, an arc and a line
// (count 5) gives 1, 2 and 4. On false the list may be partly filled, so callers must test the
// result before using it. On true it holds at least one offset, which makes front() and back()
// valid.
bool ListSegments(const PrimitiveRecord* head, int available, std::vector<int>* offsets) {
  offsets->clear();
  if (!head || available < 2) return false;
  const int type = head->type();
  if (type != geometry::OBJ_POLYLINE && type != geometry::OBJ_3DPOLY) return false;
  const int n = head->nrec();
  if (n < 2 || n > available) return false;
  for (int i = 1; i < n;) {
    const PrimitiveRecord* r = head + i;
    if (type == geometry::OBJ_3DPOLY) {
      if (r->type() != geometry::OBJ_3DLINE) return false;
    } else if (r->type() == geometry::OBJ_ARC) {
      const double radius = Get(r, circle::r);
      // The arc's second record must still lie within the count. Writing the test as !(radius > 0)
      // also rejects a NaN radius.
      if (i + 1 >= n || !(radius > 0) || !std::isfinite(radius)) return false;
    } else if (r->type() != geometry::OBJ_LINE) {
      return false;
    }
    offsets->push_back(i);
    i += SegmentSize(*r);
  }
  return true;
}

// Gives the ends in the order the polyline runs through them. Types other than arc and 3D line are
// read as a 2D line, so the segment should have passed ListSegments.
void SegmentTravelEnds(const PrimitiveRecord* s, Point3d* start, Point3d* end) {
  switch (s->type()) {
    case geometry::OBJ_3DLINE:
      *start = {Get(s, line3d::x1), Get(s, line3d::y1), Get(s, line3d::z1)};
      *end = {Get(s, line3d::x2), Get(s, line3d::y2), Get(s, line3d::z2)};
      return;
    case geometry::OBJ_ARC: {
      const double cx = Get(s, circle::x), cy = Get(s, circle::y), r = Get(s, circle::r);
      double a = Get(s, circle::sdeg), b = Get(s, circle::edeg);
      // The stored angles run counter-clockwise from sdeg to edeg; a reversed arc is travelled
      // from edeg back to sdeg.
      if (Reversed(s)) std::swap(a, b);
      start->z = end->z = Get(s, circle::h);
      geometry::CalcPointOnCircle(cx, cy, r, a, &start->x, &start->y);
      geometry::CalcPointOnCircle(cx, cy, r, b, &end->x, &end->y);
      return;
    }
    default:
      *start = {Get(s, line::x1), Get(s, line::y1), Get(s, line::h)};
      *end = {Get(s, line::x2), Get(s, line::y2), Get(s, line::h)};
  }
}

// Measures how far along the segment p lies: degrees for an arc, length for a line. Values can
// therefore be compared only within one segment, as DividePolyline does.
double TravelPosition(const PrimitiveRecord* s, Point3d p) {
  if (s->type() == geometry::OBJ_ARC) {
    const double a = AngleAbout(s, p);
    // For an arc from 0 to 90 and a point at 60, this gives 60 when travelled forwards and 30 when
    // reversed.
    return Reversed(s) ? Sweep(a, Get(s, circle::edeg)) : Sweep(Get(s, circle::sdeg), a);
  }
  Point3d start, end;
  SegmentTravelEnds(s, &start, &end);
  const double dz = s->type() == geometry::OBJ_3DLINE ? p.z - start.z : 0.0;
  return std::sqrt((p.x - start.x) * (p.x - start.x) + (p.y - start.y) * (p.y - start.y) +
                   dz * dz);
}

// Copies the segment and moves its travel start to `from` and its travel end to `to`. `out` must
// have room for SegmentSize records, two for an arc.
void CutSegment(const PrimitiveRecord* s, const Point3d* from, const Point3d* to, bool unlink,
                PrimitiveRecord* out) {
  std::copy(s, s + SegmentSize(*s), out);
  if (unlink) out->set_linkno(0);
  switch (s->type()) {
    case geometry::OBJ_3DLINE:
      if (from) {
        Set(out, line3d::x1, from->x);
        Set(out, line3d::y1, from->y);
        Set(out, line3d::z1, from->z);
      }
      if (to) {
        Set(out, line3d::x2, to->x);
        Set(out, line3d::y2, to->y);
        Set(out, line3d::z2, to->z);
      }
      return;
    case geometry::OBJ_ARC: {
      // The travel start is the end angle of a clockwise arc.
      const bool rev = Reversed(s);
      // Only the angle is stored, so a point off the circle is carried onto it along the radius.
      if (from) Set(out, rev ? circle::edeg : circle::sdeg, AngleAbout(s, *from));
      if (to) Set(out, rev ? circle::sdeg : circle::edeg, AngleAbout(s, *to));
      return;
    }
    default:
      // The z of the points is ignored here; a 2D line keeps its own elevation.
      if (from) {
        Set(out, line::x1, from->x);
        Set(out, line::y1, from->y);
      }
      if (to) {
        Set(out, line::x2, to->x);
        Set(out, line::y2, to->y);
      }
  }
}

// Splits at `first` when open, ignoring `second`, and at both points when closed. The result is
// empty when the records are unreadable or a cut names an offset that is not a segment start. It
// holds fewer than two pieces when nothing is left of one after the clean-up.
std::vector<RecordRun> DividePolyline(const PrimitiveRecord* head, int n, bool closed,
                                      CutPoint first, CutPoint second, bool unlink) {
  std::vector<RecordRun> pieces;
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs)) return pieces;
  const auto has = [&](int offset) { return std::find(segs.begin(), segs.end(), offset) != segs.end(); };
  if (!has(first.segment) || (closed && !has(second.segment))) return pieces;
  // The count of 0 is provisional; FinishPiece sets the real one.
  RecordRun a{PieceHead(*head, 0)}, b{PieceHead(*head, 0)};
  if (!closed) {
    const PrimitiveRecord* cut = head + first.segment;
    for (int s : segs) {
      if (s < first.segment) AppendSegment(&a, head + s);
      if (s > first.segment) AppendSegment(&b, head + s);
    }
    AppendCut(&a, cut, nullptr, &first.point, unlink);
    // The cut segment's second half leads the second piece.
    RecordRun rest{b[0]};
    // The half segment has to stand directly behind the head, before the segments already gathered
    // in b, so the piece is rebuilt in that order.
    AppendCut(&rest, cut, &first.point, nullptr, unlink);
    rest.insert(rest.end(), b.begin() + 1, b.end());
    b.swap(rest);
  } else {
    // P1 comes first in the polyline's order.
    if (second.segment < first.segment ||
        (second.segment == first.segment &&
         TravelPosition(head + first.segment, second.point) <
             TravelPosition(head + first.segment, first.point)))
      std::swap(first, second);
    const PrimitiveRecord* s1 = head + first.segment;
    const PrimitiveRecord* s2 = head + second.segment;
    // From P2 round through the start to P1.
    AppendCut(&a, s2, &second.point, nullptr, unlink);
    // The two loops carry the piece across the polyline's start. With lines at offsets 1 to 4, P1
    // on 2 and P2 on 3, a becomes the rest of 3, then 4, 1 and the beginning of 2, while b becomes
    // the rest of 2 and the beginning of 3.
    for (int s : segs)
      if (s > second.segment) AppendSegment(&a, head + s);
    for (int s : segs)
      if (s < first.segment) AppendSegment(&a, head + s);
    AppendCut(&a, s1, nullptr, &first.point, unlink);
    // From P1 to P2.
    if (first.segment == second.segment) {
      // Both cuts fall on one segment, so b is just its middle part, and a has received both outer
      // parts.
      AppendCut(&b, s1, &first.point, &second.point, unlink);
    } else {
      AppendCut(&b, s1, &first.point, nullptr, unlink);
      for (int s : segs)
        if (s > first.segment && s < second.segment) AppendSegment(&b, head + s);
      AppendCut(&b, s2, nullptr, &second.point, unlink);
    }
  }
  if (FinishPiece(&a)) pieces.push_back(std::move(a));
  if (FinishPiece(&b)) pieces.push_back(std::move(b));
  return pieces;
}

// Merges two lines by keeping the farthest apart pair of ends, one from each line. With a from 0
// to 4 and b from 6 to 10 on one axis, the squared distances are 36, 100, 4 and 36, so the result
// runs from a1 to b2, 0 to 10.
void MergeLines(Point2d a1, Point2d a2, Point2d b1, Point2d b2, Point2d foot, Point2d* p,
                Point2d* q) {
  const double d11 = Distance2(b1, a1), d21 = Distance2(b2, a1), d12 = Distance2(b1, a2),
               d22 = Distance2(b2, a2);
  const bool parallel = geometry::IsParallel(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y) ||
                        geometry::IsParallelByAngle(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y);
  // Lines one behind the other also have d11 equal to d22, but their d21 and d12 differ (100 and 4
  // above), so they still take the farthest pair. Only when both pairs tie does the choice fall to
  // the pick point.
  if (!parallel || d11 != d22 || d21 != d12) {
    const double largest = std::max({d11, d21, d12, d22});
    if (d11 == largest) {
      *p = a1, *q = b1;
    } else if (d21 == largest) {
      *p = a1, *q = b2;
    } else if (d12 == largest) {
      *p = a2, *q = b1;
    } else {
      *p = a2, *q = b2;
    }
    return;
  }
  // A parallel copy of the first line, or the same segment.
  double x = 0, y = 0;
  // This settles which end of the second line counts as b1 before the pick decides between the two
  // pairings.
  if (geometry::IntersectLineLine(a1.x, a1.y, a2.x, a2.y, b1.x, b1.y, b2.x, b2.y, &x, &y) != 1)
    std::swap(b1, b2);
  // The end of the first line farther from the pick is kept; a tie counts as nearer a1.
  if (Distance2(a1, foot) <= Distance2(a2, foot)) {
    *p = a2, *q = b1;
  } else {
    *p = a1, *q = b2;
  }
}

// Merges two arcs of one curve into a single counter-clockwise range from *start to *end. `point`
// turns an angle into a point on the curve, so the ends can be compared with the picks by
// distance.
void MergeArcs(double s1, double e1, Point2d foot1, double s2, double e2, Point2d foot2, bool same,
               double cx, double cy, CurvePointAt point, const void* curve, double* start,
               double* end) {
  if (same) {
    *start = 0.0;
    *end = 360.0;
    return;
  }
  const double ds1 = Distance2(point(curve, s1), foot1), de1 = Distance2(point(curve, e1), foot1);
  const double ds2 = Distance2(point(curve, s2), foot2), de2 = Distance2(point(curve, e2), foot2);
  // Each arc keeps the end far from its pick; the other ends meet.
  bool k1_start = ds1 > de1, k2_start = ds2 > de2;
  double k1 = k1_start ? s1 : e1, k2 = k2_start ? s2 : e2;
  // The result needs one start and one end. When both arcs kept the same kind, the one whose pick
  // is farther from its dropped end switches to that end; on a tie it is the second arc.
  if (k1_start && k2_start) {
    if (de1 > de2)
      k1 = e1;
    else
      k2 = e2;
  } else if (!k1_start && !k2_start) {
    if (ds1 > ds2)
      k1 = s1;
    else
      k2 = s2;
  }
  const double a = geometry::CalcAngleDeg(foot1.x - cx, foot1.y - cy);
  // The merged range must contain the first pick, otherwise the angles describe the complementary
  // arc and are exchanged.
  if (!geometry::IsAngleOnArc(k1, k2, a)) std::swap(k1, k2);
  if (geometry::AnglesEqual(k1, k2)) {
    // Picks near the outer ends keep the two meeting ends, which would make
    // a full circle of two arcs: take the shorter arc that holds both.
    const auto span = [](double a, double b) { return Sweep(a, b) == 0 ? 360.0 : Sweep(a, b); };
    // A span of 0 counts as 360 here. For arcs 0 to 90 and 90 to 180 the spans are 180 and 360, so
    // the first arc leads and the result is 0 to 180.
    const bool first_leads = span(s1, e2) <= span(s2, e1);
    k1 = first_leads ? s1 : s2;
    k2 = first_leads ? e2 : e1;
  }
  *start = k1;
  *end = k2;
}

bool HitPlainPolyline(command::CommandView* view, RecordRun run, const command::InputRequest& r,
                      PlainPolylineHit* hit) {
  command::CommandPicks* picks = view ? view->Picks() : nullptr;
  if (!picks || run.empty()) return false;
  // The run was passed by value, so clearing the id leaves the caller's records untouched.
  if (run[0].type() == geometry::OBJ_POLYLINE) Set(run.data(), polyline::polyid, 0);
  // The hit test takes world coordinates in projection 0 and view coordinates in the others.
  hit->point = view->Projection() == 0 ? Point2d{r.world.x, r.world.y} : r.view_point;
  hit->copy = std::move(run);
  double distance = 0;
  hit->member = -1;
  // Member 0 would be the head, and -1 means that no member was reported, so only a hit on a
  // segment counts.
  return picks->HitTestPrimitive(hit->copy.data(), static_cast<int>(hit->copy.size()), hit->point,
                                 &distance, &hit->member) &&
         hit->member > 0;
}

// A click on the first or last segment selects that end outright; on a segment in between, the end
// nearer to the click wins. Unreadable records give the start.
int ChoosePolylineEnd(const command::CommandView* view, const PrimitiveRecord* head, int n,
                      int hit_segment, Point2d click) {
  std::vector<int> segs;
  if (!ListSegments(head, n, &segs)) return kPolylineStart;
  Point3d s = PolylineEndPoint(head, n, kPolylineStart);
  Point3d e = PolylineEndPoint(head, n, kPolylineEnd);
  // The click is compared in view coordinates, so both ends are converted first; without a view
  // they are used as they are.
  if (view) SegmentToViewCoords3D(view, s.x, s.y, s.z, e.x, e.y, e.z);
  const int nearer = Distance2({s.x, s.y}, click) < Distance2({e.x, e.y}, click) ? kPolylineStart
                                                                               : kPolylineEnd;
  // With a single segment, front and back are the same, and the tests below would give the end for
  // every click on it.
  if (segs.size() == 1) return nearer;
  if (hit_segment == segs.back()) return kPolylineEnd;
  if (hit_segment == segs.front()) return kPolylineStart;
  return nearer;
}

// Any code other than kPolylineStart means the end. Unreadable records yield a default point, so
// callers check with ListSegments first.
Point3d PolylineEndPoint(const PrimitiveRecord* head, int n, int end_code) {
  std::vector<int> segs;
  Point3d start, end;
  if (!ListSegments(head, n, &segs)) return start;
  if (end_code == kPolylineStart) {
    SegmentTravelEnds(head + segs.front(), &start, &end);
    return start;
  }
  SegmentTravelEnds(head + segs.back(), &start, &end);
  return end;
}

// Builds a new run from both polylines, with the first one's head and attributes and the first
// one's direction kept. With `same` the first is closed onto itself and no segment of the second
// is added. The result is empty when either input is unreadable.
RecordRun JoinPolylines(const PrimitiveRecord* first, int n1, int end1,
                        const PrimitiveRecord* second, int n2, int end2, bool same, JoinGap gap) {
  std::vector<int> segs1, segs2;
  if (!ListSegments(first, n1, &segs1) || !ListSegments(second, n2, &segs2)) return {};
  const PrimitiveRecord& attrs = first[0];
  const bool three_d = attrs.type() == geometry::OBJ_3DPOLY;
  const auto forward = [](const PrimitiveRecord* head) {
    return RecordRun(head + 1, head + head->nrec());
  };
  // Segments in reverse order: lines with their ends exchanged, arcs with
  // their direction bit toggled.
  const auto reversed = [](const PrimitiveRecord* head, const std::vector<int>& segs) {
    RecordRun out;
    for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
      const PrimitiveRecord* s = head + *it;
      Point3d a, b;
      SegmentTravelEnds(s, &a, &b);
      PrimitiveRecord cut[2];
      if (s->type() == geometry::OBJ_ARC) {
        std::copy(s, s + 2, cut);
        // The angles stay as they are; toggling the bit alone exchanges the travel start and end.
        cut[0].set_flag(static_cast<std::uint8_t>(cut[0].flag() ^ geometry::kFlagReversed));
      } else {
        // Passing the ends crosswise makes the old end the new start.
        CutSegment(s, &b, &a, false, cut);
      }
      out.insert(out.end(), cut, cut + SegmentSize(*s));
    }
    return out;
  };
  // The segments at the two joined ends decide below how strictly the gap is measured.
  const PrimitiveRecord* picked1 = first + (end1 == kPolylineStart ? segs1.front() : segs1.back());
  const PrimitiveRecord* picked2 = second + (end2 == kPolylineStart ? segs2.front() : segs2.back());
  Point3d p1 = PolylineEndPoint(first, n1, end1), p2 = PolylineEndPoint(second, n2, end2);
  bool apart = false;
  if (gap == JoinGap::kAnyAxis) {
    apart = std::fabs(p1.x - p2.x) >= 1e-6 || std::fabs(p1.y - p2.y) >= 1e-6 ||
            std::fabs(p1.z - p2.z) >= 1e-6;
  } else if (picked1->type() == geometry::OBJ_ARC || picked2->type() == geometry::OBJ_ARC) {
    // Arc ends are calculated from angles and seldom match exactly, so a gap under 1e-6 counts as
    // closed. A gap of 5e-7 is ignored here but gets a bridge between two lines, which are
    // compared exactly.
    apart = std::fabs(p1.x - p2.x) >= 1e-6 || std::fabs(p1.y - p2.y) >= 1e-6;
  } else {
    apart = p1.x != p2.x || p1.y != p2.y;
  }
  const auto bridge = [&](Point3d from, Point3d to) {
    // The connecting line starts as a copy of the head, so its count must be reset to 1 and its
    // link cleared.
    PrimitiveRecord r = attrs;
    r.set_nrec(1);
    r.set_linkno(0);
    if (three_d) {
      r.set_type(geometry::OBJ_3DLINE);
      Set(&r, line3d::x1, from.x);
      Set(&r, line3d::y1, from.y);
      Set(&r, line3d::z1, from.z);
      Set(&r, line3d::x2, to.x);
      Set(&r, line3d::y2, to.y);
      Set(&r, line3d::z2, to.z);
    } else {
      // The head's elevation and height stay where a line keeps them.
      r.set_type(geometry::OBJ_LINE);
      Set(&r, line::x1, from.x);
      Set(&r, line::y1, from.y);
      Set(&r, line::x2, to.x);
      Set(&r, line::y2, to.y);
    }
    return r;
  };
  RecordRun out{attrs};
  if (same) {
    const RecordRun a = forward(first);
    out.insert(out.end(), a.begin(), a.end());
    // The closing line runs from the end to the start, whichever ends were picked, because it
    // follows the last segment.
    if (apart)
      out.push_back(bridge(PolylineEndPoint(first, n1, kPolylineEnd),
                           PolylineEndPoint(first, n1, kPolylineStart)));
    Set(&out[0], polyline::polyflag, Get(&out[0], polyline::polyflag) | polyline::kClosed);
  } else if (end1 == kPolylineEnd) {
    const RecordRun a = forward(first);
    out.insert(out.end(), a.begin(), a.end());
    if (apart) out.push_back(bridge(p1, p2));
    // The second polyline must begin at its picked end, so it is reversed when that is its end.
    const RecordRun tail = end2 == kPolylineStart ? forward(second) : reversed(second, segs2);
    out.insert(out.end(), tail.begin(), tail.end());
  } else {
    // Joining at the first one's start puts the second in front, and there it must finish at its
    // picked end.
    const RecordRun lead = end2 == kPolylineEnd ? forward(second) : reversed(second, segs2);
    out.insert(out.end(), lead.begin(), lead.end());
    if (apart) out.push_back(bridge(p2, p1));
    const RecordRun a = forward(first);
    out.insert(out.end(), a.begin(), a.end());
  }
  // Every segment takes the first polyline's attributes.
  for (std::size_t i = 1; i < out.size(); ++i) {
    // The second record of an arc fails the type test below and is left alone, as it holds no
    // attributes of its own to replace.
    PrimitiveRecord& r = out[i];
    if (r.type() != geometry::OBJ_LINE && r.type() != geometry::OBJ_ARC &&
        r.type() != geometry::OBJ_3DLINE)
      continue;
    r.set_attr(attrs.attr());
    r.set_color(attrs.color());
    r.set_ltype(attrs.ltype());
    r.set_width(attrs.width());
    r.set_material(attrs.material());
    r.set_group(attrs.group());
    // Of the old flags only the direction bit survives; losing it would turn a clockwise arc into
    // its counter-clockwise counterpart.
    r.set_flag(static_cast<std::uint8_t>((r.flag() & geometry::kFlagReversed) |
                                         geometry::kFlagMember));
  }
  // The count can be set only now, as it depends on whether a connecting line was added.
  out[0].set_nrec(static_cast<std::uint16_t>(out.size()));
  out[0].set_flag(static_cast<std::uint8_t>(out[0].flag() & ~geometry::kFlagSelected));
  return out;
}

}  // namespace commands::edit
