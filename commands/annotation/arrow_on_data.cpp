#include "commands/annotation/arrow_on_data.h"

#include <algorithm>
#include <cmath>

#include "document/chain_document.h"
#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/chain.h"
#include "geometry/chain_offset.h"
#include "geometry/curve_points.h"
#include "geometry/intersections.h"
#include "geometry/record_walk.h"

namespace commands::annotation {

namespace {

using geometry::PrimitiveRecord;
using Records = ArrowOnData::Records;
namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace poly = geometry::fields::polyline;

// A member changed for the length of one call, restored on every return.
template <typename T>
class Keep {
 public:
  explicit Keep(T& value) : ref_(value), saved_(value) {}
  ~Keep() { ref_ = saved_; }
  const T& saved() const { return saved_; }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

 private:
  T& ref_;
  T saved_;
};

bool IsLine(const PrimitiveRecord* r) { return r && r->type() == geometry::OBJ_LINE; }
bool IsArc(const PrimitiveRecord* r) { return r && r->type() == geometry::OBJ_ARC; }
bool Reversed(const PrimitiveRecord* arc) { return (arc->flag() & geometry::kFlagReversed) != 0; }

void Ensure(Records* out, int n) {
  if (static_cast<int>(out->size()) < n) out->resize(n, geometry::EndMarkerRecord());
}

// The end marker behind the first n records.
int Finish(Records* out, int n) {
  Ensure(out, n + 1);
  (*out)[n] = geometry::EndMarkerRecord();
  return n;
}

// Head records stand on their own: not selected, no member of anything.
void CleanHeads(Records* out, int from, int count) {
  constexpr std::uint8_t kDrop = geometry::kFlagSelected | geometry::kFlagMember |
                                 geometry::kFlagTaken | geometry::kFlagReversed;
  for (int i = from; i < from + count; ++i) {
    PrimitiveRecord& r = (*out)[i];
    if (r.type() != geometry::CMARK) r.set_flag(r.flag() & ~kDrop);
  }
}
// A cut-back copy keeps its member and direction marks, not the selection.
void CleanCopy(PrimitiveRecord* r) {
  r->set_flag(r->flag() & ~(geometry::kFlagSelected | geometry::kFlagTaken));
}

// Head set 1 moves onto head set 0.
void HeadSetOneToFront(Records* out, int t) {
  std::copy(out->begin() + t, out->begin() + 2 * t, out->begin());
}

double LineLength(const PrimitiveRecord* r) {
  return std::hypot(Get(r, line::x2) - Get(r, line::x1), Get(r, line::y2) - Get(r, line::y1));
}

double DirectionFromCentre(const PrimitiveRecord* arc, command::Point2d p) {
  return geometry::CalcAngleDeg(p.x - Get(arc, circle::x), p.y - Get(arc, circle::y));
}

// The counter-clockwise extent of an arc from S to E, in (0, 360].
double Extent(double s, double e) {
  double x = e - s;
  while (x <= 0) x += 360;
  while (x > 360) x -= 360;
  return x;
}

// Which head set one head keeps on an arc: the half of the sweep that the
// pick direction falls in, measured from S (counter-clockwise arc) or from E
// (clockwise); the exact middle keeps head set 0.
int ArcHeadSetForPick(const PrimitiveRecord* arc, command::Point2d pick) {
  const double s = Get(arc, circle::sdeg), e = Get(arc, circle::edeg);
  const double x = Extent(s, e);
  double p = DirectionFromCentre(arc, pick), unused = p;
  if (!Reversed(arc)) {
    geometry::CalcSweepsCCW(&p, &unused, s);
    return p <= x - p ? 0 : 1;
  }
  geometry::CalcSweepsCW(&p, &unused, e);
  return x - p <= p ? 0 : 1;
}

// Whether a pick falls in the half of an element at its travel start: for a
// line the nearer end (the first on a tie), for an arc the half of the sweep
// counted from the travel start (the exact middle counting as the start).
bool PickNearTravelStart(const PrimitiveRecord* element, command::Point2d pick) {
  if (IsLine(element)) {
    const double d0 = std::hypot(pick.x - Get(element, line::x1), pick.y - Get(element, line::y1));
    const double d1 = std::hypot(pick.x - Get(element, line::x2), pick.y - Get(element, line::y2));
    return d0 <= d1;
  }
  const double s = Get(element, circle::sdeg), e = Get(element, circle::edeg);
  const double x = Extent(s, e);
  double p = DirectionFromCentre(element, pick), unused = p;
  if (Reversed(element)) geometry::CalcSweepsCW(&p, &unused, e);
  else geometry::CalcSweepsCCW(&p, &unused, s);
  return p <= x - p;
}

// The closing line of a half head (figure 2) on an arc or circle ends on the
// carrier: its second point moves to where its line meets the arc. Of two
// crossings the one nearer the point the head builder gave is taken, which
// keeps the closing line on its own head's side for both travel directions.
bool CloseOntoArc(const PrimitiveRecord* arc, double s, double e, PrimitiveRecord* closing) {
  const double x1 = Get(closing, line::x1), y1 = Get(closing, line::y1);
  const double x2 = Get(closing, line::x2), y2 = Get(closing, line::y2);
  double xa = 0, ya = 0, xb = 0, yb = 0;
  const int found = geometry::IntersectLineArc(Get(arc, circle::x), Get(arc, circle::y),
                                               Get(arc, circle::r), s, e, x1, y1, x2, y2, &xa,
                                               &ya, &xb, &yb);
  if (found <= 0) return false;
  if (found == 2 && std::hypot(xb - x2, yb - y2) < std::hypot(xa - x2, ya - y2)) {
    xa = xb;
    ya = yb;
  }
  Set(closing, line::x2, xa);
  Set(closing, line::y2, ya);
  return true;
}

// Where the head of head set `set` meets the arc (S, E): the base of a
// triangle (figure 1) or the dot (figure 6). Of two crossings the one
// nearer the end being cut: the smaller sweep from S for head set 0, from E
// for head set 1. False when the head misses the arc.
bool CutAngle(int figure, const Records& out, int t, int set, const PrimitiveRecord* arc,
              double s, double e, double* angle) {
  const double cx = Get(arc, circle::x), cy = Get(arc, circle::y), r = Get(arc, circle::r);
  double xa = 0, ya = 0, xb = 0, yb = 0;
  int found = 0;
  if (figure == 1) {
    const PrimitiveRecord* base = &out[set * t + 2];
    found = geometry::IntersectSegmentArc(cx, cy, r, s, e, Get(base, line::x1),
                                          Get(base, line::y1), Get(base, line::x2),
                                          Get(base, line::y2), &xa, &ya, &xb, &yb);
  } else {
    const PrimitiveRecord* dot = &out[set * t];
    found = geometry::IntersectCircleArc(Get(dot, circle::x), Get(dot, circle::y),
                                         Get(dot, circle::r), cx, cy, r, s, e, &xa, &ya, &xb,
                                         &yb);
  }
  if (found <= 0) return false;
  double a = geometry::CalcAngleDeg(xa - cx, ya - cy);
  if (found == 2) {
    const double b = geometry::CalcAngleDeg(xb - cx, yb - cy);
    double sa = a, sb = b;
    if (set == 0) geometry::CalcSweepsCCW(&sa, &sb, s);
    else geometry::CalcSweepsCW(&sa, &sb, e);
    if (sb < sa) a = b;
  }
  *angle = a;
  return true;
}

// A polyline head for a part or copy: open, unfilled, unlinked.
PrimitiveRecord OpenHead(PrimitiveRecord head, int count) {
  Set(&head, poly::polyflag, static_cast<std::uint8_t>(Get(&head, poly::polyflag) & ~poly::kClosed));
  Set(&head, poly::fillcolor, std::uint8_t{0});
  Set(&head, poly::fillrgb, std::uint32_t{0});
  head.set_linkno(0);
  CleanCopy(&head);
  head.set_nrec(static_cast<std::uint16_t>(count));
  return head;
}

int MemberRecords(const PrimitiveRecord* r) { return IsArc(r) ? 2 : 1; }

// A point steering an element builder to one end of a member: on the member
// itself (side -1) or beside it on the parallel (side 0 right, 1 left of the
// travel direction), a quarter of the way from the wanted end.
command::Point2d SubstitutePoint(const PrimitiveRecord* element, int side, bool near_start) {
  if (IsLine(element)) {
    PrimitiveRecord pair[2];
    const PrimitiveRecord* at = element;
    if (side >= 0) {
      geometry::MakeOffsetLinePairFromRecord(*element, kSubstituteOffset, pair);
      at = &pair[side];
    }
    const double ax = Get(at, line::x1), ay = Get(at, line::y1);
    const double bx = Get(at, line::x2), by = Get(at, line::y2);
    return near_start ? command::Point2d{(3 * ax + bx) / 4, (3 * ay + by) / 4}
                      : command::Point2d{(ax + 3 * bx) / 4, (ay + 3 * by) / 4};
  }
  const double s = Get(element, circle::sdeg), e = Get(element, circle::edeg);
  const double e_star = e < s ? e + 360 : e;
  const bool at_s = Reversed(element) ? !near_start : near_start;
  const double angle = at_s ? (3 * s + e_star) / 4 : (s + 3 * e_star) / 4;
  double radius = Get(element, circle::r);
  if (side >= 0) {
    // Half the radius at most: the inner parallel keeps a positive radius.
    PrimitiveRecord pair[4];
    geometry::MakeOffsetArcPair(element, std::min(kSubstituteOffset, radius / 2), pair);
    radius = Get(&pair[2 * side], circle::r);
  }
  command::Point2d p;
  geometry::CalcPointOnCircle(Get(element, circle::x), Get(element, circle::y), radius, angle,
                              &p.x, &p.y);
  return p;
}

// 1 when the point lies left of the element's travel direction (on a line
// counts as left), else 0.
int SideOfTravel(const PrimitiveRecord* element, command::Point2d p) {
  if (IsLine(element)) return geometry::GetSideOfLineRecord(element, p.x, p.y);
  const int concave = geometry::GetSideOfArc(element, p.x, p.y);
  return Reversed(element) ? 1 - concave : concave;
}

void Append(Records* to, const PrimitiveRecord* from, int count) {
  to->insert(to->end(), from, from + count);
}

}  // namespace

ArrowOnData::ArrowOnData(const document::COrvaneDoc& doc, geometry::PolylineSegmentPicker* picker,
                         const ArrowHeadShape& head)
    : doc_(doc), picker_(picker), head_(head) {
  Figure = head.figure;
  AnEnd = head.both_ends ? 1 : 0;
  ThirdPoint = {head.dir_x, head.dir_y};
}

int ArrowOnData::t() const { return HeadRecordCount(Figure); }

ArrowHeadShape ArrowOnData::Shape() const {
  ArrowHeadShape shape = head_;
  shape.figure = Figure;
  shape.both_ends = 1;
  shape.dir_x = ThirdPoint.x;
  shape.dir_y = ThirdPoint.y;
  return shape;
}

const PrimitiveRecord* ArrowOnData::At(int index) const {
  return index >= 0 && index < doc_.used_count() ? doc_.RecordAt(index) : nullptr;
}

int ArrowOnData::Span(int index) const {
  const PrimitiveRecord* r = At(index);
  return r ? std::min(geometry::RecordStep(*r), doc_.used_count() - index) : 0;
}

int ArrowOnData::ResolvePick(int polyline) {
  PickedCurve = -1;
  if (!picker_ || !At(polyline)) return -1;
  int e = geometry::PickLineOrArcAt(*picker_, doc_, polyline, ThirdPoint.x, ThirdPoint.y,
                                    &PickedCurve);
  if (e > 0 && At(e) && At(e)->type() == geometry::CMARK) --e;
  return e;
}

// ----- Single figures.

int ArrowOnData::BuildHeadsOnLine(const PrimitiveRecord* line_record, Records* out) {
  Keep<int> an_end(AnEnd);
  AnEnd = 1;
  const int n_heads = 2 * t();
  if (!IsLine(line_record) || n_heads == 0) return -1;
  Ensure(out, ArrowBufferRecords(Figure));
  if (MakeHeadsOnLine(Shape(), *line_record, out->data()) < n_heads) return -1;
  CleanHeads(out, 0, n_heads);
  if (an_end.saved()) return Finish(out, n_heads);
  const command::Point2d p = ThirdPoint;
  const double d0 = std::hypot(p.x - Get(line_record, line::x1), p.y - Get(line_record, line::y1));
  const double d1 = std::hypot(p.x - Get(line_record, line::x2), p.y - Get(line_record, line::y2));
  if (d0 > d1) HeadSetOneToFront(out, t());
  return Finish(out, t());
}

int ArrowOnData::BuildHeadsOnArc(const PrimitiveRecord* arc, Records* out) {
  Keep<int> an_end(AnEnd);
  AnEnd = 1;
  const int tt = t();
  if (!IsArc(arc) || tt == 0) return -1;
  Ensure(out, ArrowBufferRecords(Figure));
  if (MakeHeadsOnArc(Shape(), arc, out->data()) < 2 * tt) return -1;
  if (Figure == 2)
    for (int set = 0; set < 2; ++set)
      if (!CloseOntoArc(arc, Get(arc, circle::sdeg), Get(arc, circle::edeg), &(*out)[set * tt + 1]))
        return -1;
  CleanHeads(out, 0, 2 * tt);
  if (an_end.saved()) return Finish(out, 2 * tt);
  if (ArcHeadSetForPick(arc, ThirdPoint) == 1) HeadSetOneToFront(out, tt);
  return Finish(out, tt);
}

int ArrowOnData::BuildHeadsOnCircle(const PrimitiveRecord* circle_record, Records* out) {
  Keep<int> an_end(AnEnd);
  AnEnd = 1;
  const int tt = t();
  if (!circle_record || circle_record->type() != geometry::OBJ_CIRCLE || tt == 0) return -1;
  Ensure(out, ArrowBufferRecords(Figure));
  if (MakeHeadsOnCircle(Shape(), circle_record, out->data()) < 2 * tt) return -1;
  if (Figure == 2)
    for (int set = 0; set < 2; ++set)
      if (!CloseOntoArc(circle_record, 0.0, 360.0, &(*out)[set * tt + 1])) return -1;
  CleanHeads(out, 0, 2 * tt);
  if (an_end.saved()) return Finish(out, 2 * tt);
  if (DirectionFromCentre(circle_record, ThirdPoint) > 180) HeadSetOneToFront(out, tt);
  return Finish(out, tt);
}

int ArrowOnData::BuildTrimmedLine(const PrimitiveRecord* line_record, Records* out) {
  Keep<int> an_end(AnEnd);
  AnEnd = 1;
  const int tt = t();
  if (!IsLine(line_record) || (Figure != 1 && Figure != 6)) return -1;
  // A line shorter than its cut-backs would turn round under the heads.
  const double cut = Figure == 1 ? head_.length : head_.length / 2;
  if (LineLength(line_record) < cut * (an_end.saved() ? 2 : 1)) return -1;
  Ensure(out, ArrowBufferRecords(Figure));
  if (MakeHeadsOnLine(Shape(), *line_record, out->data()) != 2 * tt + 1) return -1;
  CleanHeads(out, 0, 2 * tt);
  CleanCopy(&(*out)[2 * tt]);
  if (an_end.saved()) return Finish(out, 2 * tt + 1);
  PrimitiveRecord copy = (*out)[2 * tt];
  const command::Point2d p = ThirdPoint;
  const double d0 = std::hypot(p.x - Get(line_record, line::x1), p.y - Get(line_record, line::y1));
  const double d1 = std::hypot(p.x - Get(line_record, line::x2), p.y - Get(line_record, line::y2));
  if (d0 > d1) {
    HeadSetOneToFront(out, tt);
    Set(&copy, line::x1, Get(line_record, line::x1));
    Set(&copy, line::y1, Get(line_record, line::y1));
  } else {
    Set(&copy, line::x2, Get(line_record, line::x2));
    Set(&copy, line::y2, Get(line_record, line::y2));
  }
  (*out)[tt] = copy;
  return Finish(out, tt + 1);
}

int ArrowOnData::BuildTrimmedArc(const PrimitiveRecord* arc, Records* out) {
  Keep<int> an_end(AnEnd);
  AnEnd = 1;
  const int tt = t();
  if (!IsArc(arc) || (Figure != 1 && Figure != 6)) return -1;
  Ensure(out, ArrowBufferRecords(Figure));
  if (MakeHeadsOnArc(Shape(), arc, out->data()) != 2 * tt + 2) return -1;
  CleanHeads(out, 0, 2 * tt);
  PrimitiveRecord copy[2] = {(*out)[2 * tt], (*out)[2 * tt + 1]};
  CleanCopy(&copy[0]);
  const double s = Get(arc, circle::sdeg), e = Get(arc, circle::edeg);
  double s_cut = s, e_cut = e;
  if (an_end.saved()) {
    if (!Reversed(arc)) {
      if (!CutAngle(Figure, *out, tt, 0, arc, s, e, &s_cut) ||
          !CutAngle(Figure, *out, tt, 1, arc, s_cut, e, &e_cut))
        return -1;
    } else if (!CutAngle(Figure, *out, tt, 1, arc, s, e, &e_cut) ||
               !CutAngle(Figure, *out, tt, 0, arc, s, e_cut, &s_cut)) {
      return -1;
    }
    Set(copy, circle::sdeg, s_cut);
    Set(copy, circle::edeg, e_cut);
    (*out)[2 * tt] = copy[0];
    (*out)[2 * tt + 1] = copy[1];
    return Finish(out, 2 * tt + 2);
  }
  if (ArcHeadSetForPick(arc, ThirdPoint) == 0) {
    if (!CutAngle(Figure, *out, tt, 0, arc, s, e, &s_cut)) return -1;
    Set(copy, circle::sdeg, s_cut);
  } else {
    if (!CutAngle(Figure, *out, tt, 1, arc, s, e, &e_cut)) return -1;
    HeadSetOneToFront(out, tt);
    Set(copy, circle::edeg, e_cut);
  }
  (*out)[tt] = copy[0];
  (*out)[tt + 1] = copy[1];
  return Finish(out, tt + 2);
}

int ArrowOnData::BuildTrimmedCircle(const PrimitiveRecord* circle_record, Records* out) {
  Keep<int> an_end(AnEnd);
  AnEnd = 1;
  const int tt = t();
  if (!circle_record || circle_record->type() != geometry::OBJ_CIRCLE ||
      (Figure != 1 && Figure != 6))
    return -1;
  Ensure(out, ArrowBufferRecords(Figure));
  if (MakeHeadsOnCircle(Shape(), circle_record, out->data()) != 2 * tt + 2) return -1;
  CleanHeads(out, 0, 2 * tt);
  PrimitiveRecord arc[2] = {circle_record[0], circle_record[1]};
  arc[0].set_type(geometry::OBJ_ARC);
  arc[0].set_linkno(0);
  CleanCopy(&arc[0]);
  const double cx = Get(arc, circle::x), cy = Get(arc, circle::y), r = Get(arc, circle::r);
  auto angle_of = [&](double x, double y) { return geometry::CalcAngleDeg(x - cx, y - cy); };
  double start = 0, end = 360;
  int heads = tt;
  if (Figure == 6) {
    // Both dots sit on the point at angle 0: one dot, and the arc leaves out
    // the part of the circle inside it.
    const PrimitiveRecord* dot = &(*out)[0];
    double xa = 0, ya = 0, xb = 0, yb = 0;
    const int found = geometry::IntersectCircleCircle(Get(dot, circle::x), Get(dot, circle::y),
                                                      Get(dot, circle::r), cx, cy, r, &xa, &ya,
                                                      &xb, &yb);
    if (found <= 0) return -1;
    start = angle_of(xa, ya);
    if (found == 2) {
      double a = start, b = angle_of(xb, yb);
      double sa = a, sb = b;
      geometry::CalcSweepsCCW(&sa, &sb, 0.0);
      start = sa <= sb ? a : b;
      end = sa <= sb ? b : a;
    }
    if (an_end.saved()) DroppedEnds = 1;
  } else {
    auto base_cut = [&](int set, double s, double e, bool from_start, double* angle) {
      const PrimitiveRecord* base = &(*out)[set * tt + 2];
      double xa = 0, ya = 0, xb = 0, yb = 0;
      const double x1 = Get(base, line::x1), y1 = Get(base, line::y1);
      const double x2 = Get(base, line::x2), y2 = Get(base, line::y2);
      const int found =
          (s == 0 && e == 360)
              ? geometry::IntersectSegmentCircle(cx, cy, r, x1, y1, x2, y2, &xa, &ya, &xb, &yb)
              : geometry::IntersectSegmentArc(cx, cy, r, s, e, x1, y1, x2, y2, &xa, &ya, &xb,
                                              &yb);
      if (found <= 0) return false;
      double a = angle_of(xa, ya);
      if (found == 2) {
        const double b = angle_of(xb, yb);
        double sa = a, sb = b;
        if (from_start) geometry::CalcSweepsCCW(&sa, &sb, 0.0);
        else geometry::CalcSweepsCW(&sa, &sb, 360.0);
        if (sb < sa) a = b;
      }
      *angle = a;
      return true;
    };
    if (an_end.saved()) {
      if (!base_cut(0, 0, 360, true, &start) || !base_cut(1, start, 360, false, &end)) return -1;
      heads = 2 * tt;
    } else if (DirectionFromCentre(circle_record, ThirdPoint) <= 180) {
      if (!base_cut(0, 0, 360, true, &start)) return -1;
    } else {
      if (!base_cut(1, 0, 360, false, &end)) return -1;
      HeadSetOneToFront(out, tt);
    }
  }
  Set(arc, circle::sdeg, start);
  Set(arc, circle::edeg, end);
  (*out)[heads] = arc[0];
  (*out)[heads + 1] = arc[1];
  return Finish(out, heads + 2);
}

// ----- Dispatchers.

int ArrowOnData::PutCarrierFirst(int n) {
  const int heads = (AnEnd - DroppedEnds + 1) * t();
  if (n < heads || n > static_cast<int>(ResultRecords.size())) return -1;
  std::rotate(ResultRecords.begin(), ResultRecords.begin() + heads, ResultRecords.begin() + n);
  return Finish(&ResultRecords, n);
}

int ArrowOnData::TrimmedSingle(const PrimitiveRecord* record) {
  int n = -1;
  switch (record->type()) {
    case geometry::OBJ_LINE: n = BuildTrimmedLine(record, &ResultRecords); break;
    case geometry::OBJ_ARC: n = BuildTrimmedArc(record, &ResultRecords); break;
    case geometry::OBJ_CIRCLE: n = BuildTrimmedCircle(record, &ResultRecords); break;
    default: return -1;
  }
  return n < 0 ? -1 : PutCarrierFirst(n);
}

int ArrowOnData::HeadsOnElement(const PrimitiveRecord* element, Records* out) {
  if (IsLine(element)) return BuildHeadsOnLine(element, out);
  if (IsArc(element)) return BuildHeadsOnArc(element, out);
  return -1;
}

int ArrowOnData::TrimmedElement(const PrimitiveRecord* element, Records* out) {
  if (IsLine(element)) return BuildTrimmedLine(element, out);
  if (IsArc(element)) return BuildTrimmedArc(element, out);
  return -1;
}

int ArrowOnData::BuildOnPickedFigure(int index) {
  const PrimitiveRecord* r = At(index);
  if (!r) return -1;
  switch (r->type()) {
    case geometry::OBJ_LINE: return BuildHeadsOnLine(r, &ResultRecords);
    case geometry::OBJ_ARC: return BuildHeadsOnArc(r, &ResultRecords);
    case geometry::OBJ_CIRCLE: return BuildHeadsOnCircle(r, &ResultRecords);
    case geometry::OBJ_POLYLINE: return BuildHeadsOnPolyline(index);
    default: return -1;
  }
}

int ArrowOnData::BuildOnPickedElement(int index) {
  const PrimitiveRecord* r = At(index);
  if (!r) return -1;
  if (r->type() != geometry::OBJ_POLYLINE) return BuildOnPickedFigure(index);
  return HeadsOnElement(At(ResolvePick(index)), &ResultRecords);
}

int ArrowOnData::BuildTrimmedOnPickedElement(int index) {
  const PrimitiveRecord* r = At(index);
  if (!r) return -1;
  if (r->type() == geometry::OBJ_POLYLINE) return BuildTrimmedPolylineElement(index);
  return TrimmedSingle(r);
}

int ArrowOnData::BuildTrimmedOnPickedFigure(int index) {
  const PrimitiveRecord* r = At(index);
  if (!r) return -1;
  if (r->type() != geometry::OBJ_POLYLINE) return TrimmedSingle(r);
  const int n = Span(index);
  const bool one_member = (n == 2 && IsLine(At(index + 1))) ||
                          (n == 3 && IsArc(At(index + 1)) && At(index + 2)->type() == geometry::CMARK);
  return one_member ? BuildTrimmedPolylineElement(index) : BuildTrimmedPolyline(index);
}

// ----- Polylines.

int ArrowOnData::BuildHeadsOnPolyline(int index) {
  Keep<command::Point2d> pick_kept(ThirdPoint);
  Keep<int> an_end(AnEnd);
  const command::Point2d pick = ThirdPoint;
  const int e = ResolvePick(index);
  if (e < 0) return -1;
  // A control polygon is picked in its generated polyline: the heads go on
  // the polyline that holds the member.
  int holder = index;
  if (e <= index || e >= index + Span(index)) {
    holder = doc_.FindGeneratedPolyline(Get(At(index), poly::refno), 0);
    if (holder < 0 || e <= holder || e >= holder + Span(holder)) return -1;
  }
  const int n = Span(holder);
  if (n < 2) return -1;
  const int first = holder + 1;
  int last = holder + n - 1;
  if (At(last)->type() == geometry::CMARK) --last;
  if (!(IsLine(At(first)) || IsArc(At(first))) || !(IsLine(At(last)) || IsArc(At(last))))
    return -1;
  const int side = SideOfTravel(At(e), pick);
  auto run = [&](int member, bool near_start, Records* out) {
    ThirdPoint = SubstitutePoint(At(member), side, near_start);
    AnEnd = 0;
    return HeadsOnElement(At(member), out);
  };
  if (an_end.saved()) {
    Records a, b;
    const int na = run(first, true, &a);
    if (na < 0) return -1;
    const int nb = run(last, false, &b);
    if (nb < 0) return -1;
    ResultRecords.clear();
    Append(&ResultRecords, a.data(), na);
    Append(&ResultRecords, b.data(), nb);
    return Finish(&ResultRecords, na + nb);
  }
  const int near = geometry::IsPickNearChainStart(At(holder), n, e - holder, pick.x, pick.y);
  return near == 0 ? run(last, false, &ResultRecords) : run(first, true, &ResultRecords);
}

int ArrowOnData::BuildTrimmedPolyline(int index) {
  if (Figure != 1 && Figure != 6) return -1;
  DroppedEnds = 0;
  int heads = -1;
  {
    Keep<int> figure(Figure);
    Figure = Figure == 1 ? 0 : 5;
    heads = BuildHeadsOnPolyline(index);
  }
  if (heads < 0) return -1;
  if (PickedCurve >= 0) return heads;
  const int n = Span(index);
  if (n < 2) return -1;
  Keep<command::Point2d> pick_kept(ThirdPoint);
  Keep<int> an_end(AnEnd);
  const command::Point2d pick = ThirdPoint;
  const int tt = t();
  const Records head_records(ResultRecords.begin(), ResultRecords.begin() + heads);
  Records copy(At(index), At(index) + n);
  copy[0] = OpenHead(copy[0], n);
  const double f = Figure == 1 ? 1.0 : 0.5;
  const int first = index + 1;
  int last = index + n - 1;
  if (At(last)->type() == geometry::CMARK) --last;
  // Replaces the member in the copy by itself cut back at one end.
  auto cut = [&](int member, bool at_start) {
    const PrimitiveRecord* m = At(member);
    if (IsLine(m) && LineLength(m) < f * head_.length) return false;
    ThirdPoint = SubstitutePoint(m, -1, at_start);
    AnEnd = 0;
    Records cut_records;
    if (TrimmedElement(m, &cut_records) < 0) return false;
    std::copy_n(cut_records.begin() + tt, MemberRecords(m), copy.begin() + (member - index));
    return true;
  };
  ResultRecords = copy;
  if (!an_end.saved()) {
    const int e = ResolvePick(index);
    if (e < 0) return -1;
    const bool at_start = geometry::IsPickNearChainStart(At(index), n, e - index, pick.x, pick.y) != 0;
    if (heads < tt || !cut(at_start ? first : last, at_start)) return -1;
    ResultRecords = copy;
    Append(&ResultRecords, head_records.data(), tt);
    return Finish(&ResultRecords, n + tt);
  }
  if (heads < 2 * tt) return -1;
  const bool start_ok = cut(first, true);
  const bool end_ok = cut(last, false);
  if (!start_ok && !end_ok) return -1;
  ResultRecords = copy;
  if (start_ok) Append(&ResultRecords, head_records.data(), tt);
  if (end_ok) Append(&ResultRecords, head_records.data() + tt, tt);
  if (!(start_ok && end_ok)) DroppedEnds = 1;
  return Finish(&ResultRecords, n + (start_ok && end_ok ? 2 : 1) * tt);
}

int ArrowOnData::BuildTrimmedPolylineElement(int index) {
  if (Figure != 1 && Figure != 6) return -1;
  Keep<command::Point2d> pick_kept(ThirdPoint);
  Keep<int> an_end(AnEnd);
  Keep<int> figure(Figure);
  const command::Point2d pick = ThirdPoint;
  const int e = ResolvePick(index);
  if (e < 0) return -1;
  if (PickedCurve >= 0) {
    // A curve's polyline is not cut: the same heads without the cut.
    Figure = Figure == 1 ? 0 : 5;
    return HeadsOnElement(At(e), &ResultRecords);
  }
  const int n = Span(index);
  const int k = e - index;
  const PrimitiveRecord* element = At(e);
  if (k < 1 || k >= n || !(IsLine(element) || IsArc(element))) return -1;
  const int m = MemberRecords(element);
  if (k + m > n) return -1;
  const int tt = t();
  const double f = Figure == 1 ? 1.0 : 0.5;
  const PrimitiveRecord* head = At(index);
  auto part = [&](int count) { return Records{OpenHead(*head, count)}; };
  Records cut_records;
  Records a, b, c;
  bool dot_at_start = false, dot_at_end = false;
  if (an_end.saved()) {
    if (IsLine(element) && LineLength(element) < 2 * f * head_.length) return -1;
    if (TrimmedElement(element, &cut_records) < 0) return -1;
    a = part(k);
    Append(&a, head + 1, k - 1);
    b = part(n - k - m + 1);
    Append(&b, head + k + m, n - k - m);
    c = part(m + 1);
    Append(&c, cut_records.data() + 2 * tt, m);
    dot_at_start = dot_at_end = Figure == 6;
  } else {
    const bool at_start = PickNearTravelStart(element, pick);
    if (IsLine(element) && LineLength(element) < f * head_.length) return -1;
    // Steered onto the chosen end, so that the cut and the split agree.
    ThirdPoint = SubstitutePoint(element, -1, at_start);
    AnEnd = 0;
    if (TrimmedElement(element, &cut_records) < 0) return -1;
    const PrimitiveRecord* cut_element = cut_records.data() + tt;
    if (at_start) {
      a = part(k);
      Append(&a, head + 1, k - 1);
      b = part(n - k + 1);
      Append(&b, cut_element, m);
      Append(&b, head + k + m, n - k - m);
    } else {
      a = part(k + m);
      Append(&a, head + 1, k - 1);
      Append(&a, cut_element, m);
      b = part(n - k - m + 1);
      Append(&b, head + k + m, n - k - m);
    }
    dot_at_start = Figure == 6 && at_start;
    dot_at_end = Figure == 6 && !at_start;
  }
  // A dot at a junction also covers the neighbouring member: it is cut back
  // to the dot's edge as well (its own head is not used).
  auto cut_neighbour = [&](Records* in, int at, bool at_start) {
    const PrimitiveRecord neighbour[2] = {(*in)[at],
                                          at + 1 < static_cast<int>(in->size())
                                              ? (*in)[at + 1]
                                              : geometry::EndMarkerRecord()};
    if (IsLine(neighbour) && LineLength(neighbour) < head_.length / 2) return false;
    ThirdPoint = SubstitutePoint(neighbour, -1, at_start);
    AnEnd = 0;
    Records neighbour_cut;
    if (TrimmedElement(neighbour, &neighbour_cut) < 0) return false;
    std::copy_n(neighbour_cut.begin() + tt, MemberRecords(neighbour), in->begin() + at);
    return true;
  };
  if (dot_at_start && k > 1) {
    // The last member before the element (an arc ends in its continuation).
    int at = k - 1;
    if (a[at].type() == geometry::CMARK) --at;
    if (at < 1 || !cut_neighbour(&a, at, false)) return -1;
  }
  if (dot_at_end && k + m < n) {
    if (!cut_neighbour(&b, 1, true)) return -1;
  }
  ResultRecords = a;
  Append(&ResultRecords, b.data(), static_cast<int>(b.size()));
  if (an_end.saved()) {
    Append(&ResultRecords, c.data(), static_cast<int>(c.size()));
    Append(&ResultRecords, cut_records.data(), 2 * tt);
    return Finish(&ResultRecords, n + 2 * tt + 2);
  }
  Append(&ResultRecords, cut_records.data(), tt);
  return Finish(&ResultRecords, n + tt + 1);
}

int ArrowOnDataBufferRecords(int figure, int records) {
  return std::max(records, 1) + 2 * HeadRecordCount(figure) + 5;
}

}  // namespace commands::annotation
