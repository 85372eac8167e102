// Repairing records read from files or pasted from other drawings, and the
// raw move of records inside the array.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "geometry/angles.h"
#include "geometry/attribute_word.h"
#include "geometry/bounds.h"
#include "geometry/record_walk.h"
#include "geometry/records_ahead.h"

namespace document {
namespace {

using namespace geometry;

// The bits cleared from single lines and circles; ValidatePolyline sets the member bit again on
// the segments it keeps.
constexpr std::uint8_t kMemberAndReversed = kFlagMember | kFlagReversed;

// Leaves the record count as it was, unlike FreeWithOneRecord.
void FreeRecord(PrimitiveRecord& r) { r.set_type(OBJ_FREE); }
// For a head whose count cannot be used: with a count of 1 the records behind it are looked at one
// by one instead of being jumped over.
void FreeWithOneRecord(PrimitiveRecord& r) {
  r.set_type(OBJ_FREE);
  r.set_nrec(1);
}

bool IsPrimitiveType(int type) { return type >= 1 && type < kFirstSystemType; }

bool HoldsMembers(int type) {
  return type == OBJ_POLYLINE || type == OBJ_3DPOLY || type == OBJ_3DHOLE ||
         type == OBJ_PACKAGE || type == OBJ_DIM || type == OBJ_LEADER;
}

// Frees (with one record) every member primitive of the compound at `head`
// whose records run past `end`, the compound's own end; nested compounds are
// checked within their own ends. Returns the members freed.
int FreeOverrunningMembers(PrimitiveRecord* rec, int head, int end) {
  int freed = 0;
  // Steps by whole primitives, and the step is taken after the checks, so a member just freed
  // moves the walk on by its new count of 1.
  for (int j = head + 1; j < end;) {
    PrimitiveRecord& m = rec[j];
    if (IsPrimitiveType(m.type())) {
      // With `end` at 10 and a member at 7, three records are left: a count of 4 is freed, a count
      // of 3 stays.
      if (m.nrec() > end - j) {
        FreeWithOneRecord(m);
        ++freed;
      } else if (HoldsMembers(m.type())) {
        // The count was found to fit, so the nested end cannot lie past this one.
        freed += FreeOverrunningMembers(rec, j, j + RecordStep(m));
      }
    }
    j += RecordStep(m);
  }
  return freed;
}

// Knows the one-byte space and the two-byte Shift-JIS space 0x81 0x40; a lone 0x81 at the end
// counts as text. An empty string gives true, so CheckText tests for it separately.
bool OnlySpaces(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == 0x20) {
      ++i;
    } else if (c == 0x81 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x40) {
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Rewrites the angle only when it lies clearly outside 0 to 360. A value such as 360.00000005 is
// within the tolerance and keeps its stored bits.
void NormalizeIfOutside(PrimitiveRecord* head, RecordField<double> field) {
  double a = Get(head, field);
  if (a < -1e-7 || a > 360.0000001) {
    NormalizeAngleDeg(&a);
    Set(head, field, a);
  }
}

// Zero counts as out of range for all four attributes. A color of 253 becomes 1, and a layer of 0
// becomes 255, not 1.
void CheckAttributes(PrimitiveRecord& r) {
  if (r.layer() == 0 || r.layer() > 255) SetPrimitiveLayer(255, &r);
  if (r.color() == 0 || r.color() > 252) r.set_color(1);
  if (r.ltype() == 0 || r.ltype() > 32) r.set_ltype(1);
  if (r.width() == 0 || r.width() > 16) r.set_width(1);
}

// Arc and circle checks; false when the primitive was freed.
bool CheckArcOrCircle(PrimitiveRecord* p, bool old_version) {
  namespace f = fields::circle;
  // The second record must belong to the primitive before its fields are used, so this test comes
  // before all the others.
  if (p->nrec() < 2) {
    FreeWithOneRecord(*p);
    return false;
  }
  bool keep = true;
  if (p->type() == OBJ_ARC) {
    // The angles are compared as stored, before they are normalized: an arc from 0 to 360 differs
    // and stays, one from 90 to 90 is freed.
    if (Get(p, f::r) <= 0 || Get(p, f::sdeg) == Get(p, f::edeg)) keep = false;
    NormalizeIfOutside(p, f::sdeg);
    NormalizeIfOutside(p, f::edeg);
    // The reversed bit is left alone here; for arcs in a polyline OrientPolylineArcs decides it.
    p->set_flag(p->flag() & ~kFlagMember);
  } else {
    if (Get(p, f::r) <= 0) keep = false;
    // A circle's angles carry no choice of their own, so they are set to the full turn whatever
    // was stored.
    Set(p, f::sdeg, 0.0);
    Set(p, f::edeg, 360.0);
    p->set_flag(p->flag() & ~kMemberAndReversed);
    if (old_version) Set(p, f::tp, 0);
  }
  if (!keep) FreeRecord(*p);
  return keep;
}

bool CheckText(PrimitiveRecord* p) {
  namespace f = fields::text;
  const int n = p->nrec();
  // The fields are read only once the count reaches four records, and the string only once the
  // count also suits its length.
  bool bad = n < 4;
  if (!bad) {
    const int nmoji = Get(p, f::nmoji);
    // The count must grow with the text: for nmoji 100, 100 / 48 + 3 gives 5, so a text of 4
    // records is freed.
    bad = Get(p, f::takasa) == 0 || nmoji == 0 || n < nmoji / 48 + 3;
    if (!bad) {
      const std::string s = ReadTextString(p, n);
      bad = s.empty() || OnlySpaces(s);
    }
  }
  if (bad) {
    FreeRecord(*p);
    return false;
  }
  double slant = Get(p, f::katamuki);
  NormalizeAngleDeg(&slant);
  // The normalized slant serves the test only. A slant of 80 is set to 0, while 300, which is -60,
  // stays as stored; 75 and 285 themselves are still allowed.
  if (slant > 75 && slant < 285) Set(p, f::katamuki, 0.0);
  double rotation = Get(p, f::kaiten);
  NormalizeAngleDeg(&rotation);
  // A full turn is stored as 0, so that an upright text has one form only.
  if (rotation == 360) rotation = 0;
  Set(p, f::kaiten, rotation);
  return true;
}

}  // namespace

// A document without a header gives 0, which ValidateRecords does not take for an old version (1
// to 3).
int COrvaneDoc::header_version() const {
  if (header_ == nullptr) return 0;
  return geometry::le::Load<std::uint16_t>(header_.get() + 34);
}

// The step is cut at the used count: with 100 records in use, a primitive at 98 with a step of 4
// gives 2. Zero means there is no record at `index`, and callers test for it.
int COrvaneDoc::PrimitiveSpanAt(int index) const {
  const PrimitiveRecord* rec = records();
  if (rec == nullptr || index < 0 || index >= used_count()) return 0;
  return std::min(RecordStep(rec[index]), used_count() - index);
}

// Moves `first` to `last`, both included, so that `first` lands on `target`. The used count is not
// changed, and source records outside the target range keep their contents. Gives 1 on success,
// also when there is nothing to move, and 0 when a range does not fit the capacity.
int COrvaneDoc::MoveRecords(int first, int last, int target) {
  if (first == target) return 1;
  if (records() == nullptr || first < 0 || last < first || target < 0) return 0;
  // Counted in 64 bits, so that neither the length nor `target + n` can overflow.
  const long long n = static_cast<long long>(last) - first + 1;
  if (target + n > capacity() || last >= capacity()) return 0;
  // The ranges may overlap: moving 10 to 14 onto 12 fills 12 to 16 while 12 to 14 are still being
  // read, which needs memmove.
  std::memmove(records() + target, records() + first, static_cast<std::size_t>(n) * kRecordSize);
  return 1;
}

// Sets the reversed flag of each arc from the first line of the polyline, the anchor, outwards in
// both directions. A line has a fixed direction, x1,y1 to x2,y2, whereas an arc can be run from
// either end. Without a line there is nothing to measure from and the flags stay. The result is 0
// in every case.
int COrvaneDoc::OrientPolylineArcs(int head) {
  PrimitiveRecord* rec = records();
  const int n = PrimitiveSpanAt(head);
  if (n == 0 || rec[head].type() != OBJ_POLYLINE) return 0;
  // Only arcs are turned: a polyline of lines alone (most of them) is
  // spared the list below, made for every polyline of a drawing as it opens.
  const auto is_arc = [&](PrimitiveSpan m) { return rec[m.index].type() == OBJ_ARC && m.count >= 2; };
  const PrimitiveWalk members = WalkMembers(rec, head, head + n);
  if (std::none_of(members.begin(), members.end(), is_arc)) return 0;
  // The indices are collected because the chain is also followed backwards from the anchor.
  std::vector<int> segments;
  for (PrimitiveSpan m : members) {
    const int type = rec[m.index].type();
    if (type == OBJ_LINE || is_arc(m)) segments.push_back(m.index);
  }
  const auto anchor = std::find_if(segments.begin(), segments.end(),
                                   [&](int i) { return rec[i].type() == OBJ_LINE; });
  if (anchor == segments.end()) return 0;
  namespace l = fields::line;
  namespace c = fields::circle;
  // Point a lies at the start angle and point b at the end angle, whatever the reversed flag says.
  auto ends_of_arc = [&](int i, double* ax, double* ay, double* bx, double* by) {
    const PrimitiveRecord* a = rec + i;
    const double cx = Get(a, c::x), cy = Get(a, c::y), r = Get(a, c::r);
    const double s = Get(a, c::sdeg) * kDegToRad, e = Get(a, c::edeg) * kDegToRad;
    *ax = cx + r * std::cos(s), *ay = cy + r * std::sin(s);
    *bx = cx + r * std::cos(e), *by = cy + r * std::sin(e);
  };
  // Squared distances are enough, as they are only compared with each other.
  auto dist2 = [](double x1, double y1, double x2, double y2) {
    return (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
  };
  // Backwards: each arc must end where the chain behind it starts.
  double px = Get(rec + *anchor, l::x1), py = Get(rec + *anchor, l::y1);
  // A reverse iterator made from the anchor points at the segment before it, so the anchor itself
  // is not visited.
  for (auto it = std::make_reverse_iterator(anchor); it != segments.rend(); ++it) {
    PrimitiveRecord* s = rec + *it;
    // A line sets the joining point afresh, so a gap before it does not affect the arcs beyond.
    if (s->type() == OBJ_LINE) {
      px = Get(s, l::x1), py = Get(s, l::y1);
      continue;
    }
    double ax, ay, bx, by;
    ends_of_arc(*it, &ax, &ay, &bx, &by);
    // Take an anchor starting at (10,0) and an arc around (0,0) with radius 10 from 0 to 90
    // degrees. Its a is (10,0) and its b is (0,10), so a is nearer, the arc is flagged reversed
    // and the chain goes on from b. Equal distances count as normal.
    const bool normal = dist2(px, py, bx, by) <= dist2(px, py, ax, ay);
    SetRecordFlags(s, kFlagReversed, !normal);
    px = normal ? ax : bx, py = normal ? ay : by;
  }
  // Forwards: each arc must start where the chain before it ends.
  px = Get(rec + *anchor, l::x2), py = Get(rec + *anchor, l::y2);
  for (auto it = anchor + 1; it != segments.end(); ++it) {
    PrimitiveRecord* s = rec + *it;
    if (s->type() == OBJ_LINE) {
      px = Get(s, l::x2), py = Get(s, l::y2);
      continue;
    }
    double ax, ay, bx, by;
    ends_of_arc(*it, &ax, &ay, &bx, &by);
    // The mirror of the backward test: if the chain ends at (10,0), the same arc starts there with
    // a, is normal, and leaves the chain at b, (0,10).
    const bool normal = dist2(px, py, ax, ay) <= dist2(px, py, bx, by);
    SetRecordFlags(s, kFlagReversed, !normal);
    px = normal ? bx : ax, py = normal ? by : ay;
  }
  return 0;
}

// Squeezes free and system records out of the package, nested packages included, and gives back
// how many. The package shrinks in place and each record removed reappears as a free one just
// behind it, so nothing after the package changes its index.
int COrvaneDoc::CleanPackage(int head) {
  PrimitiveRecord* rec = records();
  if (PrimitiveSpanAt(head) == 0 || rec[head].type() != OBJ_PACKAGE) return 0;
  if (rec[head].nrec() > used_count() - head) return 0;
  std::vector<int> packages{head};  // the head and the nested packages met
  int removed = 0;
  // The end is worked out anew in each round, because every removal lowers the head's count.
  for (int j = head + 1; j < head + rec[head].nrec();) {
    const int type = rec[j].type();
    if (type == OBJ_FREE || type >= kFirstSystemType) {
      const int end = head + rec[head].nrec();
      // With the head at 10 and a count of 6, a free record at 12 is overwritten by 13 to 15
      // moving down one. Record 15 is then cleared and freed, and the count becomes 5.
      std::memmove(rec + j, rec + j + 1, static_cast<std::size_t>(end - j - 1) * kRecordSize);
      // Only packages whose run reaches past j lose a record. A nested one at 11 with 3 records
      // covers 11 to 13: a removal at 12 shortens it, one at 14 does not.
      for (int p : packages)
        if (p + rec[p].nrec() > j) rec[p].set_nrec(static_cast<std::uint16_t>(rec[p].nrec() - 1));
      PrimitiveRecord& behind = rec[end - 1];
      behind.Clear();
      FreeWithOneRecord(behind);
      ++removed;
      // j stays, since the next record has just moved into its place.
      continue;
    }
    if (type == OBJ_PACKAGE) {
      packages.push_back(j);
      // Going on by one record enters the nested package, so that its members are checked too.
      ++j;
    } else {
      j += RecordStep(rec[j]);
    }
  }
  // Only the head is left, so the package holds nothing. Validate recognizes this by the freed
  // type, not by the return value.
  if (rec[head].nrec() < 2) {
    FreeWithOneRecord(rec[head]);
    rec[head].bytes[16] = 0;  // kind
  }
  return removed;
}

// Recomputes the stored extents of every block definition. The valid flag is down while the
// entries are being rewritten and goes up only at the end.
void COrvaneDoc::RefreshBlockDefinitions() {
  block_extents_valid_ = 0;
  BlockTable& table = block_table();
  for (int b = 0; b < table.count(); ++b) {
    BlockDefinition* entry = table.entry(b);
    RecordBuffer* run = table.records(b);
    const int stored = le::Load<std::int32_t>(entry->bytes + 36);
    // The stored count may exceed the buffer, so the smaller of the two limits both walks below.
    const int n = run == nullptr || run->data() == nullptr ? 0 : std::min(stored, run->capacity());
    // A definition without records keeps this box of -1 to 1 in x and y.
    double box[6] = {-1, -1, 0, 1, 1, 0};  // minimum x, y, z, maximum x, y, z
    if (n >= 1) {
      InitBounds(box[0], box[1], box[2], box[3], box[4], box[5]);
      PrimitiveRecord* rec = run->data();
      for (PrimitiveSpan p : WalkPrimitives(rec, n)) {
        if (!IsPrimitiveType(rec[p.index].type())) continue;
        double r[6];
        GetRecordExtentsIn(rec + p.index, n - p.index, r, 0, 0);
        // A minimum above its maximum on some axis means the primitive has no usable extent;
        // adding its corners would spoil the box.
        if (r[0] > r[3] || r[1] > r[4] || r[2] > r[5]) continue;
        AddPointToBounds(r[0], r[1], r[2], box[0], box[1], box[2], box[3], box[4], box[5]);
        AddPointToBounds(r[3], r[4], r[5], box[0], box[1], box[2], box[3], box[4], box[5]);
      }
      // Packages inside a definition are plain groups.
      for (int i = 0; i < n && rec[i].type() != EMARK;) {
        if (rec[i].type() == OBJ_PACKAGE) {
          rec[i].bytes[16] = 0;
          rec[i].Set<std::uint16_t>(20, 0);
          // One record on, into the package, so that packages nested in it are reached as well.
          ++i;
        } else {
          i += RecordStep(rec[i]);
        }
      }
    }
    // The maximum is stored in front of the minimum: x, y, z of the maximum at 112, 120 and 128,
    // of the minimum at 136, 144 and 152.
    for (int k = 0; k < 3; ++k) {
      le::Store<double>(entry->bytes + 136 + 8 * k, box[k]);
      le::Store<double>(entry->bytes + 112 + 8 * k, box[3 + k]);
    }
  }
  block_extents_valid_ = 1;
}

int COrvaneDoc::ValidateRecords(int mask, int start) {
  // A mask of 0 asks for every check.
  if (mask == 0) mask = ~0;
  // Written as a negated comparison so that a NaN spacing is replaced too.
  if (!(grid_x_ > 0)) grid_x_ = 1000;
  if (!(grid_y_ > 0)) grid_y_ = 1000;
  if (mask & kValidateBlocks) RefreshBlockDefinitions();
  if (AttributeEntry* ltypes = ltype_table()) {
    // Runs to 32 inclusive, the highest line type CheckAttributes accepts.
    for (int i = 0; i <= 32; ++i) {
      if (ltypes[i].Get<std::uint16_t>(6) == 0) {
        ltypes[i].Set<std::int16_t>(ltype_entry::kClass, 0);
        ltypes[i].Set<std::uint16_t>(ltype_entry::kPattern, 0);
      }
    }
  }
  // A check of the pictures alone has nothing to do in records that hold
  // none and stand as the open checked them; the walk would also count as
  // a change of the records and lose what is known of them.
  if (mask == kValidateImages && KnownToHoldNoLinkedFileRecords()) return 0;
  PrimitiveRecord* rec = records();
  if (rec == nullptr) return 0;
  const int used = used_count();
  const bool old_version = header_version() >= 1 && header_version() <= 3;
  int freed = 0;
  RecordsAhead ahead(rec, used);
  // The step is taken by the code in the loop, after each check, because a check may change the
  // type or the count that the step depends on.
  for (int i = std::max(start, 0); i < used;) {
    ahead.At(i);
    PrimitiveRecord& r = rec[i];
    if (r.type() == EMARK) break;
    if (!IsPrimitiveType(r.type())) {
      i = NextRecordIndex(i, r);
      continue;
    }
    // A count running past the array: nothing behind the head can be trusted.
    if (r.nrec() > used - i) {
      FreeWithOneRecord(r);
      ++freed;
      ++i;
      continue;
    }
    // Comes before Validate, so that the compound checks step over members that end within the
    // compound. Members freed here are not part of the returned count.
    if (HoldsMembers(r.type())) FreeOverrunningMembers(rec, i, i + RecordStep(r));
    if (Validate(i, mask, old_version) == 0) ++freed;
    i = NextRecordIndex(i, rec[i]);
  }
  return freed;
}

// Does the full check for the run of points, lines, arcs and circles from `start`, and returns the
// index where checking has to go on. `handed_over` is set when a record before `end` needs the
// general check or ends the drawing; it is not cleared here, and `freed` is added to, so the
// caller sets both beforehand.
int COrvaneDoc::ValidatePlainHeads(int start, int end, int used, bool old_version, int* freed,
                                   bool* handed_over) {
  PrimitiveRecord* rec = records();
  if (rec == nullptr) {
    *handed_over = true;
    return start;
  }
  int i = start;
  while (i < end) {
    PrimitiveRecord& r = rec[i];
    const int type = r.type();
    if (!IsPrimitiveType(type)) {
      if (type == EMARK) break;
      i = NextRecordIndex(i, r);
      continue;
    }
    // Only these are checked on their own records alone, and change no
    // record count that a walk between here and ValidateRecords would follow.
    const bool plain = type == OBJ_POINT || type == OBJ_LINE ||
                       ((type == OBJ_ARC || type == OBJ_CIRCLE) && r.nrec() >= 2);
    if (!plain || r.nrec() > used - i) break;
    // The primitive reaches past `end`: it is left untouched for whoever goes on from i, and this
    // is not a hand-over.
    if (i + RecordStep(r) > end) return i;
    // What Validate(i, ~0, old_version) does to these, without its tests of
    // the mask and of the other kinds.
    CheckAttributes(r);
    if (type == OBJ_LINE) {
      namespace l = fields::line;
      r.set_flag(r.flag() & ~kMemberAndReversed);
      if (Get(&r, l::x1) == Get(&r, l::x2) && Get(&r, l::y1) == Get(&r, l::y2)) {
        FreeRecord(r);
        ++*freed;
      }
    } else if (type != OBJ_POINT) {
      // The count was tested above, so the record at i + 1 belongs to this primitive.
      if (!CheckArcOrCircle(&r, old_version)) {
        ++*freed;
      } else if (rec[i + 1].type() != CMARK) {
        rec[i + 1].set_type(CMARK);
      }
    }
    i = NextRecordIndex(i, r);
  }
  // Only a break leaves i before `end`; a walk that ran through ends at or behind it.
  if (i < end) *handed_over = true;
  return i;
}

// Runs the checks chosen by `mask` on the primitive at i. Gives 0 when the primitive was freed, 1
// when it stays, possibly changed.
int COrvaneDoc::Validate(int i, int mask, bool old_version) {
  PrimitiveRecord* rec = records();
  PrimitiveRecord* p = rec + i;
  const int type = p->type();
  if (mask & kValidateAttributes) CheckAttributes(*p);
  if ((mask & kValidateLines) && type == OBJ_LINE) {
    namespace l = fields::line;
    p->set_flag(p->flag() & ~kMemberAndReversed);
    if (Get(p, l::x1) == Get(p, l::x2) && Get(p, l::y1) == Get(p, l::y2)) {
      FreeRecord(*p);
      return 0;
    }
  }
  if ((mask & kValidateArcs) && (type == OBJ_ARC || type == OBJ_CIRCLE)) {
    if (!CheckArcOrCircle(p, old_version)) return 0;
  }
  if ((mask & kValidateTexts) && (type == OBJ_TEXT || type == OBJ_NUMTEXT)) {
    if (!CheckText(p)) return 0;
  }
  // The count is tested again because the arc check, which frees shorter ones, may be switched off
  // in the mask.
  if ((mask & kValidateArcContinuation) && (type == OBJ_ARC || type == OBJ_CIRCLE) &&
      p->nrec() >= 2 && rec[i + 1].type() != CMARK) {
    rec[i + 1].set_type(CMARK);
  }
  if ((mask & kValidatePolylines) && type == OBJ_POLYLINE) {
    if (!ValidatePolyline(i, old_version)) return 0;
  }
  if ((mask & kValidatePackages) && type == OBJ_PACKAGE) {
    CleanPackage(i);
    if (p->type() == OBJ_FREE) return 0;
  }
  // Without the hook the records of a block cannot be counted, and the block reference stays.
  if ((mask & kValidateBlocks) && type == OBJ_BLOCK && validation_hooks_.block_record_count) {
    if (validation_hooks_.block_record_count(*this, *p) == 0) {
      FreeRecord(*p);
      return 0;
    }
  }
  if ((mask & kValidateRectItems) && type == OBJ_RECTITEM) {
    if (Get(p, fields::rectitem::x2) == 0 || Get(p, fields::rectitem::y2) == 0) {
      FreeRecord(*p);
      return 0;
    }
  }
  if ((mask & kValidateImages) && type == OBJ_IMAGE && validation_hooks_.update_image_size)
    validation_hooks_.update_image_size(*this, i);
  return 1;
}

// Reduces the polyline to its lines and sound arcs, then flags and orients what is left. False
// when nothing was left and the head was freed.
bool COrvaneDoc::ValidatePolyline(int i, bool old_version) {
  PrimitiveRecord* rec = records();
  PrimitiveRecord* p = rec + i;
  for (int j = 1; j < p->nrec();) {
    PrimitiveRecord& s = rec[i + j];
    const int n = p->nrec();
    bool remove = false;
    if (s.type() == OBJ_LINE) {
      // stays
    } else if (s.type() == OBJ_ARC) {
      // An arc needs its second record inside the polyline and marked CMARK. If it is dropped,
      // only its head goes in this round; a leftover CMARK is neither line nor arc and goes in the
      // next.
      if (s.nrec() < 2 || j + 1 >= n || rec[i + j + 1].type() != CMARK) {
        remove = true;
      } else {
        const PrimitiveRecord* a = &s;
        remove = Get(a, fields::circle::r) <= 0 ||
                 Get(a, fields::circle::sdeg) == Get(a, fields::circle::edeg);
      }
    } else {
      remove = true;
    }
    if (!remove) {
      // Cut to what is left, so that j ends at the polyline's end at the latest.
      j += std::min(RecordStep(s), n - j);
      continue;
    }
    // Take the sub-record out: the rest moves down, the record freed behind
    // the polyline stays as a free record.
    std::memmove(rec + i + j, rec + i + j + 1, static_cast<std::size_t>(n - j - 1) * kRecordSize);
    p->set_nrec(static_cast<std::uint16_t>(n - 1));
    PrimitiveRecord& behind = rec[i + n - 1];
    behind.Clear();
    FreeWithOneRecord(behind);
  }
  if (p->nrec() < 2) {
    FreeWithOneRecord(*p);
    Set(p, fields::polyline::polyid, 0);
    return false;
  }
  // The checks of single lines and arcs clear this bit, so it has to be set again here.
  for (PrimitiveSpan m : WalkMembers(rec, i, i + p->nrec())) {
    PrimitiveRecord& s = rec[m.index];
    if (s.type() == OBJ_LINE || s.type() == OBJ_ARC) SetRecordFlags(&s, kFlagMember, 1);
  }
  OrientPolylineArcs(i);
  const int polyid = Get(p, fields::polyline::polyid);
  // These three kinds need at least two records behind the head; with fewer the polyline becomes
  // kind 0.
  if (polyid >= 2 && polyid <= 4 && p->nrec() < 3) Set(p, fields::polyline::polyid, 0);
  if (old_version) Set(p, fields::polyline::tp, 0);
  return true;
}

}  // namespace document
