/*
 * Checks, orders, reverses, splits and measures chains of lines and arcs stored as runs of
 * fixed-size records, mostly by editing the caller's records in place. A line takes one record, an
 * arc or circle two with the second typed CMARK, and a polyline is a head record followed by its
 * members, with nrec counting head and members together. A line's direction is the order of its
 * two points, while an arc keeps its angles and carries its direction in kFlagReversed. Validation
 * repairs flags and counts and rejects elements without extent; orientation then compares end
 * points and reverses elements until each starts where the one before it ends. Steps that may fail
 * halfway work on a temporary block or restore from one, so running out of memory is reported
 * through the return value.
 */
#include "geometry/chain.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "geometry/angles.h"
#include "geometry/chain_internal.h"
#include "geometry/record_walk.h"

namespace geometry {

using namespace chain_detail;
namespace line_f = fields::line;
namespace circle_f = fields::circle;
namespace poly_f = fields::polyline;

namespace chain_detail {

// Gives the ends in travel order. An arc with sdeg 0 and edeg 90 runs from its point at 0 to its
// point at 90; with kFlagReversed set the two are swapped, so callers can compare ends without
// looking at the flag.
bool LineOrArcEnds(const PrimitiveRecord* e, double* sx, double* sy, double* ex, double* ey) {
  if (e->type() == OBJ_LINE) {
    *sx = Get(e, line_f::x1);
    *sy = Get(e, line_f::y1);
    *ex = Get(e, line_f::x2);
    *ey = Get(e, line_f::y2);
    return true;
  }
  if (e->type() == OBJ_ARC) {
    const double cx = Get(e, circle_f::x), cy = Get(e, circle_f::y), r = Get(e, circle_f::r);
    PointAtAngle(cx, cy, r, Get(e, circle_f::sdeg), sx, sy);
    PointAtAngle(cx, cy, r, Get(e, circle_f::edeg), ex, ey);
    if (HasFlag(*e, kFlagReversed)) {
      std::swap(*sx, *ex);
      std::swap(*sy, *ey);
    }
    return true;
  }
  return false;
}

// A polyline runs from the start of its first member to the end of its last, so its members must
// already be in order for the result to mean the ends of the whole chain. The outputs may be
// partly written when it returns false.
bool ElementEnds(const PrimitiveRecord* e, int available, double* sx, double* sy, double* ex,
                 double* ey) {
  if (available < 1) return false;
  if (e->type() == OBJ_LINE) return LineOrArcEnds(e, sx, sy, ex, ey);
  if (e->type() == OBJ_ARC) return available >= 2 && LineOrArcEnds(e, sx, sy, ex, ey);
  if (e->type() != OBJ_POLYLINE) return false;
  const int n = BoundedCount(*e, available);
  if (n < 2) return false;
  const int last = LastMemberOffset(e, n);
  double x, y;
  return LineOrArcEnds(e + 1, sx, sy, &x, &y) && LineOrArcEnds(e + last, &x, &y, ex, ey);
}

namespace {
// Types other than line and arc count as degenerate, so a polyline that begins or ends with one
// has no usable ends. Writing the radius test as !(r > 0) also rejects a radius that is no number.
bool IsDegenerateMember(const PrimitiveRecord* m, int available) {
  if (m->type() == OBJ_LINE)
    return Get(m, line_f::x1) == Get(m, line_f::x2) && Get(m, line_f::y1) == Get(m, line_f::y2);
  if (m->type() == OBJ_ARC)
    return available < 2 || !(Get(m, circle_f::r) > 0) ||
           Get(m, circle_f::sdeg) == Get(m, circle_f::edeg);
  return true;
}
}  // namespace

// Stricter than ElementEnds: an element of no extent is refused as well. For a polyline only the
// first and last members are tested, since they alone supply the ends; a bad member in the middle
// does not matter here.
bool UsableEnds(const PrimitiveRecord* e, int available, double* sx, double* sy, double* ex,
                double* ey) {
  if (e == nullptr || available < 1) return false;
  switch (e->type()) {
    case OBJ_LINE:
    case OBJ_ARC:
      if (IsDegenerateMember(e, available)) return false;
      break;
    case OBJ_POLYLINE: {
      const int n = BoundedCount(*e, available);
      if (n < 2) return false;
      const int last = LastMemberOffset(e, n);
      if (IsDegenerateMember(e + 1, n - 1) || IsDegenerateMember(e + last, n - last))
        return false;
      break;
    }
    default:
      return false;
  }
  return ElementEnds(e, available, sx, sy, ex, ey);
}

}  // namespace chain_detail

namespace {

// A line's direction lies in its coordinates, so kFlagReversed has no meaning on it and is cleared
// with the others. ValidateArcRecord leaves that flag alone, because there it is the only record
// of the direction.
constexpr std::uint8_t kFlagsClearedOnLine = kFlagTaken | kFlagMember | kFlagReversed;

// A temporary block of records; empty when memory runs out.
std::vector<PrimitiveRecord> TryCopy(const PrimitiveRecord* records, int count) {
  // A count of zero or less also gives an empty block, so callers rule that out first and can then
  // read empty as out of memory.
  std::vector<PrimitiveRecord> copy;
  try {
    copy.assign(records, records + std::max(count, 0));
  } catch (const std::bad_alloc&) {
    copy.clear();
  }
  return copy;
}

bool TryResize(std::vector<PrimitiveRecord>* block, int count) {
  try {
    block->assign(static_cast<std::size_t>(std::max(count, 0)), PrimitiveRecord{});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

// Not a pure query: the validators rewrite flags, and for a lone line or arc this clears
// kFlagMember. Their results are ignored because UsableEnds makes the decision, so a polyline with
// an invalid inner member still reports its ends.
int GetChainEndPoints(PrimitiveRecord* element, int available, double* sx, double* sy,
                      double* ex, double* ey) {
  if (element == nullptr || available < 1) return 0;
  switch (element->type()) {
    case OBJ_LINE:
      ValidateLineRecord(element, false);
      break;
    case OBJ_ARC:
      // The validator writes the record after the arc's head, so it must not run when only the
      // head is available.
      if (available >= 2) ValidateArcRecord(element, false);
      break;
    case OBJ_POLYLINE:
      ValidatePolylineMembers(element, available);
      break;
    default:
      return 0;
  }
  return UsableEnds(element, available, sx, sy, ex, ey) ? 1 : 0;
}

// A line whose two points are exactly equal is refused before anything is changed. No tolerance is
// applied, so a very short line passes.
int ValidateLineRecord(PrimitiveRecord* line, bool member) {
  if (Get(line, line_f::x1) == Get(line, line_f::x2) &&
      Get(line, line_f::y1) == Get(line, line_f::y2))
    return 0;
  ClearFlag(line, kFlagsClearedOnLine);
  if (line->nrec() == 0) line->set_nrec(1);
  if (member) SetFlag(line, kFlagMember);
  return 1;
}

int ValidateArcRecord(PrimitiveRecord* arc, bool member) {
  // Written before the tests, so even a refused arc gets its second record marked; the caller must
  // own both records.
  arc[1].set_type(CMARK);
  if (!(Get(arc, circle_f::r) > 0) || Get(arc, circle_f::sdeg) == Get(arc, circle_f::edeg))
    return 0;
  ClearFlag(arc, kFlagTaken | kFlagMember);
  if (arc->nrec() < 2) arc->set_nrec(2);
  if (member) SetFlag(arc, kFlagMember);
  return 1;
}

// Forces the full sweep of 0 to 360 degrees whatever was stored, then checks the radius. Flags and
// nrec are repaired only on a circle that passes.
int ValidateCircleRecord(PrimitiveRecord* circle) {
  Set(circle, circle_f::sdeg, 0.0);
  Set(circle, circle_f::edeg, 360.0);
  circle[1].set_type(CMARK);
  if (!(Get(circle, circle_f::r) > 0)) return 0;
  ClearFlag(circle, kFlagTaken | kFlagReversed | kFlagMember);
  if (circle->nrec() < 2) circle->set_nrec(2);
  return 1;
}

// Checks and flags the members where they stand and removes nothing. A declared count beyond the
// available records makes the result 0, but the readable members are still processed. A head
// alone, or one with nrec 0, counts as valid here, unlike in CopyValidPolyline.
int ValidatePolylineMembers(PrimitiveRecord* polyline, int available) {
  if (available < 1) return 0;
  const int declared = std::max<int>(polyline->nrec(), 1);
  const int n = std::min(declared, available);
  bool valid = declared <= available;
  ClearFlag(polyline, kFlagTaken);
  for (int i = 1; i < n;) {
    PrimitiveRecord* member = polyline + i;
    if (member->type() == OBJ_LINE) {
      // The validator stands left of && so that it still runs, and still repairs the member, after
      // an earlier one has failed.
      valid = ValidateLineRecord(member, true) && valid;
      i += 1;
    } else if (member->type() == OBJ_ARC && i + 1 < n) {
      valid = ValidateArcRecord(member, true) && valid;
      i += 2;
    } else {
      // An end record before the last position, a cut arc or a member of
      // another type.
      valid = false;
      i += 1;
    }
  }
  return valid ? 1 : 0;
}

// Copies the head and the members that pass, and returns 1 only when nothing had to be left out.
// With nrec 4 and three lines of which one has no length, three records are written, the copied
// head gets nrec 3 and the result is 0. A result of 0 therefore does not mean that nothing was
// written; callers read *written for that.
int CopyValidPolyline(PrimitiveRecord* polyline, int available, PrimitiveRecord* output,
                      bool member, int* written) {
  *written = 0;
  if (available < 1) return 0;
  const int declared = polyline->nrec();
  const int n = std::min(std::max(declared, 1), available);
  bool valid = declared <= available;
  int copied = 0;
  ClearFlag(polyline, kFlagTaken);
  if (declared > 1) {
    output[copied++] = *polyline;
  } else {
    valid = false;
  }
  // Without a copied head the loop is skipped, so members are never written without one.
  for (int i = 1; i < n && copied > 0;) {
    PrimitiveRecord* m = polyline + i;
    if (m->type() == OBJ_LINE) {
      if (ValidateLineRecord(m, member)) {
        output[copied++] = *m;
      } else {
        valid = false;
      }
      i += 1;
    } else if (m->type() == OBJ_ARC && i + 1 < n) {
      if (ValidateArcRecord(m, member)) {
        output[copied++] = m[0];
        output[copied++] = m[1];
      } else {
        valid = false;
      }
      i += 2;
    } else {
      valid = false;
      i += 1;
    }
  }
  if (!valid) {
    // A head without members is no polyline. The slot is overwritten with an end record and
    // *written stays 0, so output needs room for one record even when nothing is kept.
    if (copied < 2) {
      output[0] = EndMarkerRecord();
      output[0].set_nrec(0);
      return 0;
    }
    output[0].set_nrec(static_cast<std::uint16_t>(copied));
  }
  *written = copied;
  // Leaving members out or storing them in mixed directions can break the order, so the copy is
  // oriented. The result is ignored: members that cannot be joined stay as copied and do not make
  // the polyline invalid.
  if (copied >= 2) OrientPolylineMembers(output, copied, 0.0004);
  return valid ? 1 : 0;
}

// Filters input into output, which must hold *count records. An end record stops the walk without
// counting as a loss; an unknown type stops it and does, and what follows is not copied. The input
// is edited too, since the validators work on it before each copy.
int ValidateRecords(PrimitiveRecord* input, PrimitiveRecord* output, int* count) {
  const int total = *count;
  int written = 0;
  bool dropped = false;
  for (int i = 0; i < total;) {
    PrimitiveRecord* p = input + i;
    const int type = p->type();
    if (type == EMARK) break;
    if (type == OBJ_LINE) {
      if (ValidateLineRecord(p, false)) {
        output[written++] = *p;
      } else {
        dropped = true;
      }
      i += 1;
    } else if ((type == OBJ_ARC || type == OBJ_CIRCLE) && i + 1 < total) {
      const int ok = type == OBJ_ARC ? ValidateArcRecord(p, false) : ValidateCircleRecord(p);
      if (ok) {
        output[written++] = p[0];
        output[written++] = p[1];
      } else {
        dropped = true;
      }
      i += 2;
    } else if (type == OBJ_POLYLINE) {
      const int n = BoundedCount(*p, total - i);
      int kept = 0;
      if (!CopyValidPolyline(p, total - i, output + written, true, &kept)) dropped = true;
      // The failed copy left an end record in this slot; clearing it keeps that from ending the
      // run early. The next element kept overwrites the slot.
      if (kept == 0) output[written].Clear();
      written += kept;
      i += n;
    } else {
      // Another type (or an arc cut at the end of the run) ends the walk.
      dropped = true;
      break;
    }
  }
  *count = written;
  return dropped ? 0 : 1;
}

// Returns false only when the block cannot be allocated, with the records untouched; dropped
// elements still give true. When nothing is dropped the block is not copied back, and only the
// count may shrink, to the first end record.
bool ValidateRecordsInPlace(PrimitiveRecord* records, int* count) {
  if (*count <= 0) return true;
  std::vector<PrimitiveRecord> output;
  if (!TryResize(&output, *count)) return false;
  int kept = *count;
  if (ValidateRecords(records, output.data(), &kept)) {
    *count = kept;
    return true;
  }
  std::memcpy(static_cast<void*>(records), output.data(),
              static_cast<std::size_t>(kept) * kRecordSize);
  // Something was dropped, so kept < *count and the end record fits.
  records[kept] = EndMarkerRecord();
  *count = kept;
  return true;
}

int ReverseLineRecord(PrimitiveRecord* line) {
  const double x1 = Get(line, line_f::x1), y1 = Get(line, line_f::y1);
  Set(line, line_f::x1, Get(line, line_f::x2));
  Set(line, line_f::y1, Get(line, line_f::y2));
  Set(line, line_f::x2, x1);
  Set(line, line_f::y2, y1);
  return 1;
}

// Toggles the flag and leaves the angles alone, so reversing twice restores the arc.
int ReverseArcRecord(PrimitiveRecord* arc) {
  arc->set_flag(static_cast<std::uint8_t>(arc->flag() ^ kFlagReversed));
  return 1;
}

// Fills the block from the back, element by element, and turns each one round. With n 4, a line at
// 1 and an arc at 2 and 3, the line goes to 3 and the arc to 1 and 2. Moving whole elements keeps
// an arc's second record behind its head. Without memory it returns 0 and the chain is unchanged.
int ReverseChain(PrimitiveRecord* polyline, int available) {
  if (available < 1) return 0;
  const int n = BoundedCount(*polyline, available);
  std::vector<PrimitiveRecord> block;
  if (!TryResize(&block, n)) return 0;
  block[0] = polyline[0];
  int out = n;
  for (int i = 1; i < n;) {
    int size = ElementRecords(polyline[i]);
    // An element cut by the end of the chain is moved only as far as it reaches, which keeps out
    // from falling below 1 and overwriting the head.
    if (i + size > n) size = n - i;
    out -= size;
    std::copy(polyline + i, polyline + i + size, block.begin() + out);
    if (polyline[i].type() == OBJ_LINE) ReverseLineRecord(&block[out]);
    if (polyline[i].type() == OBJ_ARC) ReverseArcRecord(&block[out]);
    i += size;
  }
  std::copy(block.begin(), block.end(), polyline);
  return 1;
}

int ReverseChainElement(PrimitiveRecord* element, int available) {
  switch (element->type()) {
    case OBJ_LINE:
      return ReverseLineRecord(element);
    case OBJ_ARC:
      return ReverseArcRecord(element);
    case OBJ_POLYLINE:
      return ReverseChain(element, available);
    default:
      return 0;
  }
}

void NormalizeArcDirections(PrimitiveRecord* run, int count) {
  for (int i = 0; i < count;) {
    PrimitiveRecord& r = run[i];
    if (r.type() == EMARK) break;
    // Direction matters only inside a polyline, where neighbours must join; an arc standing alone
    // goes back to its plain stored form.
    if (r.type() == OBJ_ARC && !HasFlag(r, kFlagMember)) ClearFlag(&r, kFlagReversed);
    i += r.type() == OBJ_ARC ? 2 : RecordStep(r);
  }
}

namespace {

// One orientation pass over the members from record `first`: each member
// must start where the one before it ends, else it is reversed when its end
// meets; false when neither end meets or the walk does not land on `count`.
bool OrientMembersPass(PrimitiveRecord* records, int first, int count, double tolerance) {
  int i = first;
  while (i < count) {
    PrimitiveRecord* m = records + i;
    if (m->type() != OBJ_LINE && m->type() != OBJ_ARC) return false;
    const int j = i + ElementRecords(*m);
    if (j > count) return false;
    // The last member has no successor to meet, so a single member always passes.
    if (j == count) return true;
    double sx, sy, ex, ey;
    LineOrArcEnds(m, &sx, &sy, &ex, &ey);
    PrimitiveRecord* next = records + j;
    double nsx, nsy, nex, ney;
    if (!LineOrArcEnds(next, &nsx, &nsy, &nex, &ney)) return false;
    if (Distance(ex, ey, nsx, nsy) >= tolerance) {
      if (Distance(ex, ey, nex, ney) >= tolerance) return false;
      ReverseChainElement(next, count - j);
    }
    i = j;
  }
  return i == count;
}

}  // namespace

// The pass takes the first member's direction as given, so a wrong one can make it fail. The
// second try starts again from the saved records with the first member turned round. Restoring in
// between is needed because a failed pass may already have reversed some members. If both tries
// fail, the records are as they were passed.
int OrientPolylineMembers(PrimitiveRecord* polyline, int count, double tolerance) {
  if (polyline == nullptr || count < 1) return 0;
  const int first = polyline->type() == OBJ_POLYLINE ? 1 : 0;
  if (first >= count) return 1;
  std::vector<PrimitiveRecord> copy = TryCopy(polyline, count);
  if (copy.empty()) return 0;
  if (OrientMembersPass(polyline, first, count, tolerance)) return 1;
  std::copy(copy.begin(), copy.end(), polyline);
  ReverseChainElement(polyline + first, count - first);
  if (OrientMembersPass(polyline, first, count, tolerance)) return 1;
  std::copy(copy.begin(), copy.end(), polyline);
  return 0;
}

namespace {

int ChainElementRecords(const PrimitiveRecord& r, int available) {
  if (r.type() == OBJ_POLYLINE) return BoundedCount(r, available);
  return ElementRecords(r);
}

// Polylines must be put in order inside first, because their ends are read from their first and
// last members in the second walk. True means that the elements could be read and the walk landed
// on count, not that each pair meets within the tolerance.
bool OrientChainWalk(PrimitiveRecord* chain, int count, double tolerance) {
  // Polylines first inside themselves.
  for (int i = 0; i < count;) {
    PrimitiveRecord* e = chain + i;
    const int type = e->type();
    if (type != OBJ_LINE && type != OBJ_ARC && type != OBJ_POLYLINE) return false;
    const int size = ChainElementRecords(*e, count - i);
    if (i + size > count) return false;
    if (type == OBJ_POLYLINE && !OrientPolylineMembers(e, size, tolerance)) return false;
    i += size;
  }
  int i = 0;
  while (i < count) {
    PrimitiveRecord* e = chain + i;
    const int size = ChainElementRecords(*e, count - i);
    const int j = i + size;
    if (j == count) return true;
    PrimitiveRecord* next = chain + j;
    const int next_size = ChainElementRecords(*next, count - j);
    double sx, sy, ex, ey, nsx, nsy, nex, ney;
    if (!ElementEnds(e, size, &sx, &sy, &ex, &ey)) return false;
    if (!ElementEnds(next, next_size, &nsx, &nsy, &nex, &ney)) return false;
    if (Distance(ex, ey, nsx, nsy) < tolerance) {
      // Already in order.
    } else if (Distance(ex, ey, nex, ney) < tolerance) {
      ReverseChainElement(next, next_size);
    } else {
      ReverseChainElement(e, size);
      // The ends are read again because e was just turned round. If its new end already meets the
      // start of next, nothing more is needed; next is turned only when its far end is the one
      // that meets.
      ElementEnds(e, size, &sx, &sy, &ex, &ey);
      if (Distance(ex, ey, nex, ney) < tolerance) ReverseChainElement(next, next_size);
    }
    i = j;
  }
  return i == count;
}

}  // namespace

int OrientChain(PrimitiveRecord* chain, int count, double tolerance) {
  if (chain == nullptr || count < 1) return 0;
  std::vector<PrimitiveRecord> copy = TryCopy(chain, count);
  if (copy.empty()) return 0;
  if (OrientChainWalk(chain, count, tolerance)) return 1;
  std::copy(copy.begin(), copy.end(), chain);
  return 0;
}

// Drops polyline heads and turns members into independent elements, giving them the attributes of
// the record at *attribute_index if that index lies in the run. An end record is written behind
// the result, so when nothing is dropped the caller needs room for one record beyond *count.
int FlattenPolylines(PrimitiveRecord* records, int* count, int* attribute_index) {
  const int total = *count;
  if (total < 0) return 0;
  std::vector<PrimitiveRecord> block;
  if (!TryResize(&block, total)) return 0;
  const bool index_valid = *attribute_index >= 0 && *attribute_index < total;
  // Copied out beforehand, so the attributes stay available even when the index points at a
  // polyline head that is itself dropped.
  PrimitiveRecord attributes = index_valid ? records[*attribute_index] : PrimitiveRecord{};
  int new_index = *attribute_index;
  int out = 0;
  for (int i = 0; i < total; ++i) {
    PrimitiveRecord r = records[i];
    if (r.type() == EMARK) break;
    if (r.type() == OBJ_POLYLINE) continue;
    if (r.type() != CMARK) {
      if (index_valid) {
        r.set_attr(attributes.attr());
        r.set_color(attributes.color());
        r.set_ltype(attributes.ltype());
        r.set_width(attributes.width());
        r.set_group(attributes.group());
      }
      ClearFlag(&r, kFlagMember);
    }
    // Keeps the index on the same record after heads before it are removed: with one head at 0,
    // index 2 becomes 1. If that record is dropped, the index keeps its old value.
    if (i == *attribute_index) new_index = out;
    block[out++] = r;
  }
  std::copy(block.begin(), block.begin() + out, records);
  records[out] = EndMarkerRecord();
  *count = out;
  *attribute_index = new_index;
  return 1;
}

// Only heads with a nonzero byte among bytes 16 to 23 are rewritten; each of them gets the same
// head_count. The records after such a head, up to the next polyline or end record, are flagged as
// members. They are walked singly, so nrec need not be right for them.
void ResetPolylineHeads(PrimitiveRecord* run, int head_count, int count) {
  int i = 0;
  while (i < count) {
    PrimitiveRecord& r = run[i];
    if (r.type() == EMARK || r.nrec() == 0) return;
    bool special = false;
    if (r.type() == OBJ_POLYLINE) {
      for (int b = 16; b < 24; ++b) special = special || r.bytes[b] != 0;
    }
    if (!special) {
      i += RecordStep(r);
      continue;
    }
    r.set_linkno(0);
    std::memset(r.bytes + 16, 0, 8);
    r.set_nrec(static_cast<std::uint16_t>(head_count));
    ++i;
    while (i < count && run[i].type() != OBJ_POLYLINE && run[i].type() != EMARK) {
      if (run[i].type() != CMARK) SetFlag(&run[i], kFlagMember);
      ++i;
    }
  }
}

int OpenPolylineAt(const PrimitiveRecord* polyline, int available, int a, int b,
                   PrimitiveRecord* output, int* split) {
  if (polyline == nullptr || output == nullptr || split == nullptr) return 0;
  const int n = BoundedCount(*polyline, available);
  const int lo = std::min(a, b), hi = std::max(a, b);
  if (lo < 1 || hi >= n) return 0;
  const int lo_size = std::min(ElementRecords(polyline[lo]), n - lo);
  const int c = lo + lo_size;
  std::copy(polyline, polyline + c, output);
  PrimitiveRecord& head = output[0];
  head.set_nrec(static_cast<std::uint16_t>(c));
  if (Get(&head, poly_f::polyflag) & poly_f::kClosed) Set(&head, poly_f::polyflag, 0);
  if (Get(&head, poly_f::fillcolor) != 0) {
    Set(&head, poly_f::fillcolor, 0);
    Set(&head, poly_f::fillrgb, 0);
  }
  const int tail = n - hi;
  // The second head is copied after the closed flag and the fill were cleared, so both parts come
  // out open and unfilled.
  output[c] = head;
  output[c].set_nrec(static_cast<std::uint16_t>(tail + 1));
  std::copy(polyline + hi, polyline + n, output + c + 1);
  *split = c;
  return 1;
}

namespace {

// Start, end and kind (line 1, arc 2, circle 0) of a closure element; -1 for
// another type.
int ClosureElement(const PrimitiveRecord* e, double* sx, double* sy, double* ex, double* ey) {
  switch (e->type()) {
    case OBJ_LINE:
      LineOrArcEnds(e, sx, sy, ex, ey);
      return 1;
    case OBJ_ARC:
      LineOrArcEnds(e, sx, sy, ex, ey);
      return 2;
    case OBJ_CIRCLE: {
      const double cx = Get(e, circle_f::x), cy = Get(e, circle_f::y), r = Get(e, circle_f::r);
      PointAtAngle(cx, cy, r, Get(e, circle_f::sdeg), sx, sy);
      PointAtAngle(cx, cy, r, Get(e, circle_f::edeg), ex, ey);
      return 0;
    }
    default:
      return -1;
  }
}

}  // namespace

// Returns the kind of the first element when the chain closes, 0 when it does not and -1 when an
// end element has another type. Only the joint between the last end and the first start is tested
// for longer chains; inner joints are taken as good.
int IsChainClosed(const PrimitiveRecord* run, int first, int last, double tolerance) {
  if (run == nullptr || first < 0 || last < 0) return -1;
  if (run[first].type() == OBJ_POLYLINE) ++first;
  // A caller may pass the index of the last record, which for an arc or circle is its second one;
  // step back to the head that holds the type.
  if (last > 0 && run[last].type() == CMARK &&
      (run[last - 1].type() == OBJ_ARC || run[last - 1].type() == OBJ_CIRCLE))
    --last;
  double s1x, s1y, e1x, e1y, slx, sly, elx, ely;
  const int first_kind = ClosureElement(run + first, &s1x, &s1y, &e1x, &e1y);
  const int last_kind = ClosureElement(run + last, &slx, &sly, &elx, &ely);
  if (first_kind < 0 || last_kind < 0) return -1;
  if (first == last) return 0;
  if (Distance(s1x, s1y, elx, ely) > tolerance) return 0;
  // The sum exceeds 2 for a line with an arc or for two arcs. Such a pair can enclose an area by
  // itself, but then both joints must meet, because one shared point alone leaves it open. Two
  // neighbouring lines cannot, so the other branch refuses them.
  if (first_kind + last_kind > 2) {
    int elements = 0;
    for (int i = std::min(first, last); i <= std::max(first, last); ++i) {
      const int type = run[i].type();
      if (type == OBJ_LINE || type == OBJ_ARC || type == OBJ_CIRCLE) ++elements;
    }
    if (elements == 2) return Distance(e1x, e1y, slx, sly) <= tolerance ? first_kind : 0;
  } else if (std::abs(last - first) < 2) {
    return 0;
  }
  return first_kind;
}

void CalcLineMidPoint(const PrimitiveRecord* line, double* x, double* y) {
  *x = (Get(line, line_f::x1) + Get(line, line_f::x2)) / 2;
  *y = (Get(line, line_f::y1) + Get(line, line_f::y2)) / 2;
}

void CalcArcMidPoint(const PrimitiveRecord* arc, double* x, double* y) {
  const double start = Get(arc, circle_f::sdeg);
  double end = Get(arc, circle_f::edeg);
  // An arc from 350 to 10 becomes 350 to 370 with its middle at 360; without this the middle would
  // be 180, on the far side of the circle. The reversed flag is not needed, as the middle is the
  // same in both directions.
  if (start > end) end += 360;
  PointAtAngle(Get(arc, circle_f::x), Get(arc, circle_f::y), Get(arc, circle_f::r),
               (start + end) / 2, x, y);
}

// Reads two doubles straight from bytes 16 and 24, so it suits only record types that keep their
// base point there.
void GetRecordBasePoint(const PrimitiveRecord* record, double* x, double* y) {
  *x = record->Get<double>(16);
  *y = record->Get<double>(24);
}

void CalcPrimitiveMidPoint(const PrimitiveRecord* record, double* x, double* y) {
  switch (record->type()) {
    case OBJ_LINE:
      CalcLineMidPoint(record, x, y);
      break;
    case OBJ_CIRCLE:
      GetRecordBasePoint(record, x, y);
      break;
    case OBJ_ARC:
      CalcArcMidPoint(record, x, y);
      break;
    case OBJ_POLYLINE:
      // A polyline is represented by the middle of its first member, not of its whole length.
      // Without members, or for an unhandled type, x and y keep the caller's values.
      if (record->nrec() >= 2) CalcPrimitiveMidPoint(record + 1, x, y);
      break;
    default:
      break;
  }
}

namespace {

// The pick test on a run of members [begin, end) with the element at
// `element`.
int PickNearStart(const PrimitiveRecord* run, int begin, int end, int element, double px,
                  double py) {
  // Returns 1 when the pick is nearer the chain's start, 0 when nearer its end and -1 for an
  // unusable element. The side with fewer elements wins, whatever their lengths: the second of
  // five lines has one before and three after, giving 1. The pick point decides only for the
  // middle element.
  if (element < begin || element >= end) return -1;
  const PrimitiveRecord* e = run + element;
  if (e->type() != OBJ_LINE && e->type() != OBJ_ARC) return -1;
  int before = 0, after = 0;
  for (int i = begin; i < end;) {
    const int type = run[i].type();
    if (type == EMARK) break;
    if (i != element && (type == OBJ_LINE || type == OBJ_ARC)) (i < element ? before : after)++;
    i += (type == OBJ_ARC) ? 2 : 1;
  }
  if (before < after) return 1;
  if (before > after) return 0;
  if (e->type() == OBJ_LINE) {
    const double to_first = Distance(px, py, Get(e, line_f::x1), Get(e, line_f::y1));
    const double to_second = Distance(px, py, Get(e, line_f::x2), Get(e, line_f::y2));
    return to_first <= to_second ? 1 : 0;
  }
  // Compares the sweep to the pick with the rest of the arc. On an arc from 0 to 90 with the pick
  // at 30, 30 against 60 gives 1. Reversed, the sweep is measured clockwise from edeg, and 60
  // against 30 gives 0.
  double a = CalcAngleDeg(px - Get(e, circle_f::x), py - Get(e, circle_f::y));
  if (!HasFlag(*e, kFlagReversed)) {
    double end_angle = Get(e, circle_f::edeg);
    CalcSweepsCCW(&a, &end_angle, Get(e, circle_f::sdeg));
    return a <= end_angle - a ? 1 : 0;
  }
  double start_angle = Get(e, circle_f::sdeg);
  CalcSweepsCW(&a, &start_angle, Get(e, circle_f::edeg));
  return a <= start_angle - a ? 1 : 0;
}

}  // namespace

int IsPickNearChainStart(const PrimitiveRecord* polyline, int available, int element,
                         double px, double py) {
  if (polyline == nullptr) return -1;
  const int n = BoundedCount(*polyline, available);
  const int begin = polyline->type() == OBJ_POLYLINE ? 1 : 0;
  return PickNearStart(polyline, begin, n, element, px, py);
}

// For a run without a leading head. Polyline heads inside it are stepped over uncounted, while
// their members count as elements.
int IsPickNearChainStartInRun(const PrimitiveRecord* run, int count, int element, double px,
                              double py) {
  if (run == nullptr) return -1;
  return PickNearStart(run, 0, count, element, px, py);
}

namespace {

// Sweep of `angle` from `reference` in the turning direction: `within` says
// whether the angle lies within 180 degrees on that side.
double Sweep(double angle, double reference, bool within) {
  const double d = std::fabs(angle - reference);
  if (within) return d <= 180 ? d : 360 - d;
  return d > 180 ? d : 360 - d;
}

}  // namespace

void CalcSweepsCCW(double* a, double* b, double reference) {
  for (double* angle : {a, b})
    *angle = Sweep(*angle, reference, IsAngleOnArc(reference, reference + 180, *angle) == 1);
}

void CalcSweepsCW(double* a, double* b, double reference) {
  for (double* angle : {a, b})
    *angle = Sweep(*angle, reference, IsAngleOnArc(reference - 180, reference, *angle) == 1);
}

bool GrowRecordBuffer(RecordBuffer* buffer, int required) {
  const int capacity = buffer->capacity();
  if (required < capacity) return true;
  // The count never exceeds the capacity, so the extra records are >= 0.
  if (!buffer->Reserve(required - buffer->count())) return false;
  // Only the newly added records are marked as ends, so a walk that runs into them stops; records
  // below the old capacity keep their contents.
  for (int i = capacity; i < buffer->capacity(); ++i) (*buffer)[i].set_type(EMARK);
  return true;
}

// The runs must not overlap for a true exchange, since the final copy into b would overwrite part
// of what was just moved into a. On false, for lack of memory, neither run has changed.
bool SwapRecordRuns(PrimitiveRecord* a, PrimitiveRecord* b, int count) {
  if (count <= 0 || a == b) return true;
  std::vector<PrimitiveRecord> block = TryCopy(a, count);
  if (block.empty()) return false;
  std::memmove(static_cast<void*>(a), b, static_cast<std::size_t>(count) * kRecordSize);
  std::copy(block.begin(), block.end(), b);
  return true;
}

}  // namespace geometry
