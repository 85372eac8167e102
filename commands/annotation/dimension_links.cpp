/*
 * Measures dimension parts, rebuilds and places their value texts, and ties a part to a text by
 * writing one nonzero link number into both. Partner lookups use BuildIndex, a snapshot from link
 * number to primitive positions, taken before an operation starts replacing things. In a
 * replacement CopyPrimitive appends a copy, the copy gets its link number and place, and Replace
 * retires the old primitive in favour of the copy, which needs an undo step already open.
 * Appending may move the record array, so positions are carried across it and pointers are fetched
 * again afterwards.
 */
#include "commands/annotation/dimension_links.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "commands/annotation/annotation_scale.h"
#include "commands/annotation/dimension_settings.h"
#include "commands/edit/edit_kit.h"
#include "document/orvane_doc.h"
#include "document/text_edit.h"
#include "geometry/angles.h"
#include "geometry/record_walk.h"
#include "text/text_services.h"

namespace commands::annotation {
namespace {

namespace line = geometry::fields::line;
namespace circle = geometry::fields::circle;
namespace tf = geometry::fields::text;
namespace poly = geometry::fields::polyline;

constexpr double kPi = 3.14159265358979323846;

bool IsPart(int type) {
  return type == geometry::OBJ_LINE || type == geometry::OBJ_CIRCLE || type == geometry::OBJ_ARC;
}
bool IsText(int type) { return type == geometry::OBJ_TEXT || type == geometry::OBJ_NUMTEXT; }
// A polyline with a nonzero polyid is left out of the link index, so its members are not found as
// partners.
bool IsPlainPolyline(const PrimitiveRecord& r) {
  return r.type() == geometry::OBJ_POLYLINE && Get(&r, poly::polyid) == 0;
}
bool Selected(const PrimitiveRecord& r) { return (r.flag() & geometry::kFlagSelected) != 0; }

// The member records of a polyline: (offset, record) for each segment.
template <typename F>
void ForEachMember(const PrimitiveRecord* head, int count, F f) {
  // Offset 0 is the polyline's head, so the walk starts at 1; count includes the head.
  for (int i = 1; i < count;) {
    const PrimitiveRecord& m = head[i];
    if (m.type() == geometry::OBJ_LINE || m.type() == geometry::OBJ_ARC) f(i, m);
    // A member whose record count is 0 steps by its type: two records for an arc, one otherwise.
    // The step is then held between 1 and what is left, so the walk advances and ends at count.
    // With count 5, an arc at offset 3 steps min(2, 2) = 2 and the loop stops.
    const int n = m.type() == geometry::OBJ_ARC ? 2 : 1;
    i += std::max(1, std::min<int>(m.nrec() ? m.nrec() : n, count - i));
  }
}

}  // namespace

DimensionLinks::DimensionLinks(document::COrvaneDoc& doc, const DimensionLinkSettings& settings,
                               const DimensionParams& reading)
    : doc_(doc), settings_(settings), reading_(reading) {}

// ----- Values and places.

double DimensionLinks::MeasurePart(int index) const {
  // An index outside the used records measures 0, and so does a record of another type. A polyline
  // is measured member by member, so callers pass the head's index plus the member's offset.
  if (index < 0 || index >= doc_.used_count()) return 0;
  const PrimitiveRecord* r = doc_.RecordAt(index);
  double length = 0;
  switch (r->type()) {
    case geometry::OBJ_LINE:
      length = std::hypot(Get(r, line::x2) - Get(r, line::x1), Get(r, line::y2) - Get(r, line::y1));
      break;
    case geometry::OBJ_CIRCLE:
      length = 6.283185307179586 * Get(r, circle::r);
      break;
    case geometry::OBJ_ARC: {
      double start = Get(r, circle::sdeg), end = Get(r, circle::edeg);
      // An arc running through 0 degrees has its end below its start: from 350 to 10 the end
      // becomes 370 and the sweep 20 instead of -340.
      if (start > end) end += 360;
      length = Get(r, circle::r) * (end - start) * kPi / 180;
      break;
    }
    default:
      return 0;
  }
  return length / WritingScaleFactor(doc_);
}

double DimensionLinks::CalcValueTextAngle(int index) const {
  if (index < 0 || index >= doc_.used_count()) return 0;
  const PrimitiveRecord* r = doc_.RecordAt(index);
  Point a, b;
  // A circle has no direction of its own, so the angle rule gets a vertical line through the
  // centre. Its fixed ends keep the radius out of the result.
  if (r->type() == geometry::OBJ_CIRCLE) {
    const Point c{Get(r, circle::x), Get(r, circle::y)};
    a = {c.x, c.y + 1000};
    b = {c.x, c.y - 1000};
  } else {
    const ElementPoints e = GetElementPoints(r);
    a = e.start;
    b = e.end;
  }
  // One reading rule with the dimension command's value texts.
  return CalcTextAngle(reading_, a, b);
}

ValueTextPlacement DimensionLinks::CalcValueTextPlacement(int index) const {
  ValueTextPlacement p;
  if (index < 0 || index >= doc_.used_count()) return p;
  const PrimitiveRecord* r = doc_.RecordAt(index);
  p.angle = CalcValueTextAngle(index);
  p.measure = MeasurePart(index);
  p.rise = ToDrawingLength(doc_, settings_.Rise, settings_.Plotsize != 0);
  const ElementPoints e = GetElementPoints(r);
  p.at = e.mid;
  // A line is done here: round stays false, and PlaceAtCursor then doesn't read ends or
  // end_angles.
  if (r->type() == geometry::OBJ_LINE) return p;
  p.round = true;
  const bool is_circle = r->type() == geometry::OBJ_CIRCLE;
  p.end_angles[0] = is_circle ? 0 : Get(r, circle::sdeg);
  p.end_angles[1] = is_circle ? 360 : Get(r, circle::edeg);
  p.ends[0] = e.start;
  p.ends[1] = e.end;
  // Direction of the arc's chord, taken from its end towards its start. It is compared with the
  // reading angle to decide which end comes first in ends.
  const double d = is_circle ? 0.0 : AngleOfNoFull({e.start.x - e.end.x, e.start.y - e.end.y});
  const double diff = std::fabs(d - p.angle);
  // The chord runs against the reading direction, so the ends trade places. With a reading angle
  // of 0, a lower arc from 180 to 360 degrees has a chord direction of 180 and is swapped, which
  // puts its right end first. The end angles are also turned by 180, so that they point to the
  // upper side of the text, as they do for an upper arc.
  if (diff > 90 && diff < 270) {
    std::swap(p.ends[0], p.ends[1]);
    std::swap(p.end_angles[0], p.end_angles[1]);
    for (double& a : p.end_angles) {
      a += 180;
      geometry::NormalizeAngleDeg(&a);
    }
  }
  return p;
}

int DimensionLinks::MakeValueText(int text, double measure, bool numeric,
                                  geometry::RecordBuffer* preview) {
  if (text < 0 || text >= doc_.used_count()) return -1;
  // Taken by value, because the add below may move the array while the old head's attributes are
  // still needed.
  const PrimitiveRecord old = *doc_.RecordAt(text);
  if (!IsText(old.type())) return -1;
  if (!numeric) {
    // A record count of 0 is treated as 1, and a text that would reach past the used records is
    // refused.
    const int n = std::max(1, static_cast<int>(old.nrec()));
    if (text + n > doc_.used_count()) return -1;
    std::vector<PrimitiveRecord> copy(doc_.RecordAt(text), doc_.RecordAt(text) + n);
    // The plain copy keeps its string but changes type, so a numeric text stops being numeric
    // here. It starts unselected and with both undo marks cleared; Replace marks it as created
    // later.
    copy[0].set_type(geometry::OBJ_TEXT);
    copy[0].set_flag(copy[0].flag() & ~geometry::kFlagSelected);
    copy[0].set_creundo(0);
    copy[0].set_delundo(0);
    if (preview) return preview->Append(copy.data(), n) ? n : -1;
    return doc_.AddPrimitive(n, copy.data());
  }
  document::TextStyle style{};
  std::string string;
  double rotation = 0, value = 0;
  std::uint16_t alignment = 0;
  std::int8_t style_index = 0;
  if (!document::GetTextAttributes(doc_, text, &style, &string, nullptr, &rotation, &alignment,
                                   &style_index, &value))
    return -1;
  const DimensionLinkSettings& f = settings_;
  // The old text's style stays the base, and the number format options from the settings are laid
  // over it.
  ApplyValueFormat(&style, f.Unit, f.Zero, f.Marume, f.Comma, f.Decimal, kValueLength);
  document::TextStylesForDocument& styles = document::DocumentTextStyles();
  // The current text setting is shared by the document, so it is saved before the old text's
  // style, alignment and rotation go in. No return lies between this push and the pop, so a failed
  // add restores it as well.
  styles.PushTextSetting();
  document::CurrentTextSetting& current = styles.CurrentSetting();
  current.style = style;
  current.alignment = alignment;
  current.angle = rotation;
  const double x = Get(&old, tf::x), y = Get(&old, tf::y), h = Get(&old, tf::h);
  int result = -1;
  PrimitiveRecord* head = nullptr;
  if (preview) {
    std::vector<PrimitiveRecord> records(64);
    const int n = doc_.MakeNumericText(records.data(), measure, "", x, y, h);
    if (n > 0 && preview->Append(records.data(), n)) {
      result = n;
      // The new head lies n records before the end of the preview: after adding 5 records to 10,
      // it is at 15 - 5 = 10.
      head = preview->data() + (preview->count() - n);
    }
  } else {
    result = doc_.AddNumericText(measure, "", x, y, h);
    if (result >= 0) head = doc_.RecordAt(result);
  }
  styles.PopTextSetting();
  if (result < 0 || !head) return result < 0 ? result : -1;
  // The head takes over the old text's attributes and also its link number. Callers that link or
  // release must therefore set the number again on the copy.
  head->set_attr(old.attr());
  head->set_color(old.color());
  head->set_ltype(old.ltype());
  head->set_width(old.width());
  head->set_material(old.material());
  head->set_group(old.group());
  head->set_linkno(old.linkno());
  return result;
}

void DimensionLinks::PlaceValueText(int part, int text) {
  if (text < 0 || text >= doc_.used_count()) return;
  const ValueTextPlacement p = CalcValueTextPlacement(part);
  PrimitiveRecord* t = doc_.RecordAt(text);
  // The text stands off from the middle of the part, at right angles to the reading direction.
  // With angle 0, middle (50, 0) and rise 2 it lands at (50, 2).
  const Point at = Add(p.at, Dir(p.angle + 90), p.rise);
  Set(t, tf::x, at.x);
  Set(t, tf::y, at.y);
  // Justification 1 is one of the two that PlaceAtCursor also leaves without a shift along the
  // part.
  Set(t, tf::genten, static_cast<std::uint16_t>(1));
  Set(t, tf::kaiten, p.angle);
}

void DimensionLinks::PlaceAtCursor(PrimitiveRecord* text, const ValueTextPlacement& p,
                                   double half_length, Point cursor) {
  const int k = TextSector(p.at, p.angle, cursor);
  const int f = SectorJustification(k);
  Set(text, tf::genten, static_cast<std::uint16_t>(f));
  // Justifications 1 and 9 stay at the middle of a straight part; the others move half its length
  // along it, with 2 and 10 going backwards. For angle 0, middle (50, 0), half length 50, rise 2,
  // justification 2 and a sector up to 2, the text goes to (0, 2).
  const double g = (f == 1 || f == 9) ? 0.0 : half_length;
  const double h = p.angle + ((f == 2 || f == 10) ? 180 : 0);
  Point base = p.at;
  double l = p.angle + 90, rho = p.angle;
  if (p.round) {
    // Around a circle or arc, sectors 0 and 5 belong to the first end and 2 and 3 to the second;
    // the remaining sectors stay at the middle. At an end, the rise follows the stored radial
    // angle and the text turns to the tangent, 90 degrees less.
    int end = -1;
    if (k == 0 || k == 5) end = 0;
    if (k == 2 || k == 3) end = 1;
    if (end >= 0) {
      base = p.ends[end];
      l = p.end_angles[end];
      rho = p.end_angles[end] - 90;
    }
  }
  // Sectors above 2 lie on the other side of the part, so the rise is applied in the opposite
  // direction.
  if (k > 2) l += 180;
  Set(text, tf::kaiten, geometry::NormalizeAngleDeg(&rho));
  const Point at = Add(Add(base, Dir(l), p.rise), Dir(h), g);
  Set(text, tf::x, at.x);
  Set(text, tf::y, at.y);
}

void DimensionLinks::TakeFormatFromText(const PrimitiveRecord* text, DimensionLinkSettings* s) {
  // Without a text of at least 4 records the settings stay as they were. Pos, Plotsize and Rise
  // are not touched in either case.
  if (!text || !IsText(text->type()) || text->nrec() < 4) return;
  const int unit = Get(text, tf::unit);
  // The stored unit codes run opposite to the setting: 16 gives 3 (km), 17 gives 2 (m), 18 gives 1
  // (cm), and other codes fall back to 0 (mm).
  s->Unit = unit == 16 ? 3 : unit == 17 ? 2 : unit == 18 ? 1 : 0;
  s->Decimal = Get(text, tf::nodec);
  const int flags = Get(text, tf::textflag);
  s->Zero = flags & 1 ? 1 : 0;
  s->Marume = flags & 2 ? 1 : 0;
  s->Comma = flags & 4 ? 1 : 0;
}

// ----- Links.

bool DimensionLinks::Touchable(const PrimitiveRecord& r) const {
  return !doc_.IsLayerLocked(r.layer()) && !doc_.IsLayerHidden(r.layer());
}

int DimensionLinks::FindNearestText(int part) const {
  if (part < 0 || part >= doc_.used_count()) return -1;
  const PrimitiveRecord* r = doc_.RecordAt(part);
  const ElementPoints e = GetElementPoints(r);
  const Point first = r->type() == geometry::OBJ_LINE
                          ? Point{Get(r, line::x1), Get(r, line::y1)}
                          : Point{Get(r, circle::x), Get(r, circle::y)};
  // The search limit comes from the part itself: for a line from (0, 0) to (100, 0) the middle is
  // 50 from the start, so texts must be closer than 100. The strict comparison below keeps the
  // first of two equally near texts.
  double best = 2 * Distance(e.mid, first);
  int found = -1;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
    const PrimitiveRecord& t = *doc_.RecordAt(s.index);
    if (!IsText(t.type()) || !Touchable(t)) continue;
    const double d = Distance(e.mid, {Get(&t, tf::x), Get(&t, tf::y)});
    if (d < best) best = d, found = s.index;
  }
  return found;
}

int DimensionLinks::FindLinkedSegment(int index, int link) const {
  // Link 0 is turned away first, since it would match the first unlinked member. A result of 0
  // can't be mistaken for a member, because offsets start at 1.
  if (index < 0 || index >= doc_.used_count() || link == 0) return 0;
  const PrimitiveRecord* head = doc_.RecordAt(index);
  if (head->type() != geometry::OBJ_POLYLINE) return 0;
  int found = 0;
  const int count = std::min<int>(head->nrec(), doc_.used_count() - index);
  ForEachMember(head, count, [&](int offset, const PrimitiveRecord& m) {
    if (found == 0 && m.linkno() == link) found = offset;
  });
  return found;
}

int DimensionLinks::LinkOf(int index, int segment) const {
  if (index < 0 || segment < 0 || index + segment >= doc_.used_count()) return 0;
  return doc_.RecordAt(index + segment)->linkno();
}

bool DimensionLinks::FindPartner(int index, int segment, int* partner,
                                 int* partner_segment) const {
  *partner = -1;
  *partner_segment = 0;
  // LinkOf gives 0 for positions out of range too, so the record read after this check exists.
  const int link = LinkOf(index, segment);
  if (link == 0) return false;
  const bool text = IsText(doc_.RecordAt(index)->type());
  const LinkIndex links = BuildIndex();
  const auto it = links.holders.find(link);
  if (it == links.holders.end()) return false;
  for (int i : it->second) {
    // Primitives of the same kind that share the number are passed over: a text looks for a part
    // and a part for a text. The first match in drawing order wins.
    if (i == index || IsText(doc_.RecordAt(i)->type()) == text) continue;
    *partner = i;
    *partner_segment = FindLinkedSegment(i, link);
    return true;
  }
  return false;
}

std::vector<DimensionLinks::LinkedRecord> DimensionLinks::LinkedRecords() const {
  std::vector<LinkedRecord> found;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
    const PrimitiveRecord& r = *doc_.RecordAt(s.index);
    if (IsPart(r.type()) || IsText(r.type())) {
      if (r.linkno() != 0) found.push_back({s.index, 0});
    } else if (IsPlainPolyline(r)) {
      // A polyline gives one entry per linked member: links at offsets 1 and 4 of the polyline at
      // 20 become {20, 1} and {20, 4}.
      ForEachMember(&r, s.count, [&](int offset, const PrimitiveRecord& m) {
        if (m.linkno() != 0) found.push_back({s.index, offset});
      });
    }
  }
  return found;
}

bool DimensionLinks::FilterSelection(bool change, bool deselect) {
  bool any = false;
  std::vector<int> dropped;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
    const PrimitiveRecord& r = *doc_.RecordAt(s.index);
    if (!Selected(r)) continue;
    bool keep = false;
    if (change) {
      keep = r.type() == geometry::OBJ_NUMTEXT && r.linkno() != 0;
    } else if (r.type() == geometry::OBJ_NUMTEXT) {
      // Kept even without a link, because a release also turns numeric texts into plain ones.
      keep = true;
    } else if (IsPart(r.type()) || r.type() == geometry::OBJ_TEXT) {
      keep = r.linkno() != 0;
    } else if (r.type() == geometry::OBJ_POLYLINE) {
      for (int k = 0; k < s.count && !keep; ++k) keep = doc_.RecordAt(s.index + k)->linkno() != 0;
    }
    if (keep)
      any = true;
    else
      dropped.push_back(s.index);
  }
  // The flags change after the walk is over, and the selection is counted once for the whole list.
  if (deselect && !dropped.empty()) {
    for (int i : dropped) {
      doc_.SetPrimitiveFlags(i, geometry::kFlagSelected, 0);
      doc_.DrawPrimitive(i, 1);
    }
    doc_.CountSelected();
  }
  return any;
}

DimensionLinks::LinkIndex DimensionLinks::BuildIndex() const {
  LinkIndex index;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc_.records(), doc_.used_count())) {
    const PrimitiveRecord& r = *doc_.RecordAt(s.index);
    if (IsPart(r.type()) || IsText(r.type())) {
      if (r.linkno() != 0) index.holders[r.linkno()].push_back(s.index);
    } else if (IsPlainPolyline(r)) {
      ForEachMember(&r, s.count, [&](int, const PrimitiveRecord& m) {
        std::vector<int>& v = index.holders[m.linkno()];
        // Members of one polyline are visited in a row, so comparing with the last entry is enough
        // to list it once per number. An unlinked member can leave an empty list under 0; lookups
        // turn 0 away beforehand.
        if (m.linkno() != 0 && (v.empty() || v.back() != s.index)) v.push_back(s.index);
      });
    }
  }
  return index;
}

int DimensionLinks::CopyPrimitive(int index, double measure, bool numeric) {
  if (index < 0 || index >= doc_.used_count()) return -1;
  const PrimitiveRecord& r = *doc_.RecordAt(index);
  // Only this branch uses measure and numeric; a part or polyline is copied record for record.
  if (IsText(r.type())) return MakeValueText(index, measure, numeric, nullptr);
  if (!IsPart(r.type()) && r.type() != geometry::OBJ_POLYLINE) return -1;
  const int n = std::max(1, static_cast<int>(r.nrec()));
  if (index + n > doc_.used_count()) return -1;
  std::vector<PrimitiveRecord> copy(doc_.RecordAt(index), doc_.RecordAt(index) + n);
  copy[0].set_flag(copy[0].flag() & ~geometry::kFlagSelected);
  copy[0].set_creundo(0);
  copy[0].set_delundo(0);
  return doc_.AddPrimitive(n, copy.data());
}

void DimensionLinks::Replace(int index, int copy) {
  // The selection is counted once at the end of the operation, not once
  // per replaced primitive.
  doc_.SetPrimitiveFlags(index, geometry::kFlagSelected, 0);
  edit::DeleteReplacedPrimitive(&doc_, index);
  doc_.MarkPrimitiveCreated(copy, 1);
}

void DimensionLinks::RemoveLastAdded(int index) {
  // The primitive was the last one added: the drawing ends before it again.
  if (index < 0 || index >= doc_.used_count()) return;
  const int n = geometry::RecordStep(*doc_.RecordAt(index));
  // Works only on the primitive that ends the drawing. With 120 records used and a 5-record copy
  // at 115, the count goes back to 115 and the end marker is written there.
  if (index + n != doc_.used_count()) return;
  for (int i = index; i < index + n; ++i) doc_.RecordAt(i)->Clear();
  doc_.set_used_count(index);
  *doc_.RecordAt(index) = geometry::EndMarkerRecord();
  doc_.set_live_count(std::max(0, doc_.live_count() - n));
}

int DimensionLinks::ReleasePartners(const LinkIndex& index, int link) {
  const auto it = index.holders.find(link);
  if (link == 0 || it == index.holders.end()) return 1;
  for (int i : it->second) {
    if (i >= doc_.used_count()) continue;
    const PrimitiveRecord& r = *doc_.RecordAt(i);
    // The index is a snapshot, so a holder may have been replaced since. In LinkPair that passes
    // over the old part and text, which are deleted by then. Selected holders are left to
    // ReleaseSelectedLinks, which clears them itself.
    if (!geometry::IsLive(r) || Selected(r) || !Touchable(r)) continue;
    int b = -1;
    if (IsPart(r.type()) || IsText(r.type())) {
      if (r.linkno() != link) continue;
      // With numeric false, a partner text keeps its shown string and becomes plain, so the
      // measure of 0 is not used.
      b = CopyPrimitive(i, 0, false);
      if (b >= 0) doc_.RecordAt(b)->set_linkno(0);
    } else if (IsPlainPolyline(r) && r.nrec() >= 2) {
      b = CopyPrimitive(i, 0, false);
      if (b >= 0) {
        PrimitiveRecord* copy = doc_.RecordAt(b);
        // Clears just the released number; other members of the polyline keep their links to other
        // texts.
        for (int k = 1; k < copy->nrec(); ++k)
          if (copy[k].linkno() == link) copy[k].set_linkno(0);
      }
    } else {
      continue;
    }
    if (b < 0) return 0;
    Replace(i, b);
  }
  return 1;
}

double DimensionLinks::HalfLength(int part) const {
  if (part < 0 || part >= doc_.used_count()) return 0;
  const PrimitiveRecord* r = doc_.RecordAt(part);
  if (r->type() != geometry::OBJ_LINE) return 0;
  return std::hypot(Get(r, line::x2) - Get(r, line::x1), Get(r, line::y2) - Get(r, line::y1)) / 2;
}

int DimensionLinks::LinkPair(int part, int segment, int text, const Point* position) {
  if (part < 0 || text < 0 || part >= doc_.used_count() || text >= doc_.used_count()) return 0;
  // Both old records are taken by value: their former link numbers are needed after the copies are
  // added and the primitives replaced.
  const PrimitiveRecord old_part = *doc_.RecordAt(part + segment);
  const PrimitiveRecord old_text = *doc_.RecordAt(text);
  const double measure = MeasurePart(part + segment);
  const int link = doc_.GetFreeLinkNumber(1) & 0xFFFF;
  // Both copies are made before the undo step opens and before anything is deleted, so a failure
  // here leaves the old part and text in place.
  const int c = CopyPrimitive(part, 0, true);
  if (c < 0) return 0;
  const int d = CopyPrimitive(text, measure, true);
  if (d < 0) {
    // Nothing of a failed link stays in the drawing.
    RemoveLastAdded(c);
    return 0;
  }
  doc_.RecordAt(c + segment)->set_linkno(static_cast<std::uint16_t>(link));
  doc_.RecordAt(d)->set_linkno(static_cast<std::uint16_t>(link));
  if (position)
    PlaceAtCursor(doc_.RecordAt(d), CalcValueTextPlacement(c + segment), HalfLength(c + segment),
                  *position);
  else if (settings_.Pos)
    PlaceValueText(c + segment, d);
  doc_.BeginUndoStep();
  // Taken while the old part and text are still in the drawing; the former partners are released
  // from it after the replacement.
  const LinkIndex index = BuildIndex();
  Replace(part, c);
  Replace(text, d);
  doc_.SetModifiedFlag(true);
  int ok = 1;
  if (old_part.linkno() != 0) ok = ReleasePartners(index, old_part.linkno());
  if (ok && old_text.linkno() != 0) ok = ReleasePartners(index, old_text.linkno());
  doc_.CountSelected();
  return ok;
}

int DimensionLinks::RecomputeSelectedValueTexts() {
  const LinkIndex index = BuildIndex();
  const int end = doc_.used_count();
  // Positions are collected first, as the loop below appends copies while it works.
  std::vector<int> texts;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc_.records(), end)) {
    const PrimitiveRecord& r = *doc_.RecordAt(s.index);
    if (Selected(r) && IsText(r.type()) && r.linkno() != 0) texts.push_back(s.index);
  }
  for (int t : texts) {
    const PrimitiveRecord& r = *doc_.RecordAt(t);
    const int link = r.linkno();
    int partner = -1, segment = 0;
    if (const auto it = index.holders.find(link); it != index.holders.end()) {
      for (int i : it->second) {
        const PrimitiveRecord& p = *doc_.RecordAt(i);
        if (IsText(p.type())) continue;
        partner = i;
        segment = FindLinkedSegment(i, link);
        break;
      }
    }
    // A plain text without a partner has no value to show: it stays.
    if (partner < 0 && r.type() != geometry::OBJ_NUMTEXT) continue;
    // A numeric text without a partner keeps its stored value and just takes the new format.
    const double measure = partner >= 0 ? MeasurePart(partner + segment) : Get(&r, tf::value);
    const int l = CopyPrimitive(t, measure, true);
    if (l < 0) return 0;
    if (settings_.Pos && partner >= 0) PlaceValueText(partner + segment, l);
    doc_.RecordAt(l)->set_linkno(static_cast<std::uint16_t>(link));
    Replace(t, l);
    // The new text takes over the selection from the one it replaces.
    doc_.SetPrimitiveFlags(l, geometry::kFlagSelected, 1);
  }
  doc_.CountSelected();
  return 1;
}

int DimensionLinks::ReleaseSelectedLinks() {
  const LinkIndex index = BuildIndex();
  // The selection first: the copies made below may move the array.
  std::vector<geometry::PrimitiveSpan> selected;
  for (geometry::PrimitiveSpan s : geometry::WalkLivePrimitives(doc_.records(), doc_.used_count()))
    if (Selected(*doc_.RecordAt(s.index))) selected.push_back(s);
  for (const geometry::PrimitiveSpan& s : selected) {
    const PrimitiveRecord& r = *doc_.RecordAt(s.index);
    std::vector<int> links;
    if (IsPart(r.type()) || IsText(r.type())) {
      if (r.linkno() != 0) links.push_back(r.linkno());
    } else if (r.type() == geometry::OBJ_POLYLINE) {
      if (r.linkno() != 0) links.push_back(r.linkno());
      ForEachMember(&r, s.count, [&](int, const PrimitiveRecord& m) {
        if (m.linkno() != 0) links.push_back(m.linkno());
      });
    } else {
      continue;
    }
    for (int link : links)
      if (!ReleasePartners(index, link)) return 0;
    // Fetched again, since releasing partners may have moved the array. The numbers are cleared in
    // place, which relies on ApplyToSelection having cloned the selection for editing first.
    PrimitiveRecord* head = doc_.RecordAt(s.index);
    const int clear = head->type() == geometry::OBJ_POLYLINE ? s.count : 1;
    for (int k = 0; k < clear; ++k) head[k].set_linkno(0);
    // A released numeric text, linked or not, becomes plain.
    if (head->type() == geometry::OBJ_NUMTEXT) head->set_type(geometry::OBJ_TEXT);
  }
  return 1;
}

int DimensionLinks::ApplyToSelection(bool change) {
  doc_.BeginUndoStep();
  // Comes before either branch gathers positions, so those positions match the compacted drawing.
  doc_.Compact();
  int ok = 0;
  if (change) {
    ok = RecomputeSelectedValueTexts();
  } else {
    ok = doc_.CloneSelectionForEdit() >= 0 ? ReleaseSelectedLinks() : 0;
  }
  doc_.CountSelected();
  if (ok) doc_.SetModifiedFlag(true);
  return ok;
}

}  // namespace commands::annotation
