/*
 * Links loose lines, arcs and open polylines into connected chains and can turn the chains into
 * polylines. The sorters validate the array, copy elements into a scratch buffer in chain order,
 * mark each copied one with kFlagTaken so the next search skips it, and write the scratch back.
 * FindConnectedInArray drives the growth: it hands back both ends of the element found, and these
 * become the next search points. SortGroups first gathers a group and then passes it to
 * OrderChainFrom. The collecting functions instead follow the nearest end from a given point, and
 * JoinRecordsIntoPolylines builds on them. Filtered searches read one shared global filter, which
 * has to be set beforehand.
 */
#include "geometry/chain_sort.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "geometry/chain.h"
#include "geometry/chain_internal.h"
#include "geometry/record_walk.h"

namespace geometry {

using namespace chain_detail;
namespace line_f = fields::line;
namespace circle_f = fields::circle;
namespace poly_f = fields::polyline;

namespace {

// With the default value every switch is off, so a filtered search admits the same elements as an
// unfiltered one.
ChainAttributeFilter g_filter;

// Fills the block with end records and turns a failed allocation into false, so callers can return
// their own error code instead of throwing.
bool TryResize(std::vector<PrimitiveRecord>* block, std::size_t count) {
  try {
    block->assign(count, EndMarkerRecord());
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Records of the primitive at `index` within the first `count` records.
int SpanAt(const PrimitiveRecord* array, int index, int count) {
  // The step is cut to what is left of the run, so a head that announces more records than remain
  // is not read past the end: step 5 at index 8 of 10 gives 2.
  return std::min(RecordStep(array[index]), count - index);
}

// Index of the first primitive of the run not taken, or -1.
int NextUntaken(const PrimitiveRecord* array, int count) {
  // Each call scans from the front again, so chains are started in array order.
  for (PrimitiveSpan p : WalkPrimitives(array, count))
    if (!HasFlag(array[p.index], kFlagTaken)) return p.index;
  return -1;
}

// The block is not grown here: it needs room for `count` records from *out on. *out is the write
// position, so its value before the call is the offset of the element just added.
void Append(std::vector<PrimitiveRecord>* block, int* out, const PrimitiveRecord* records,
            int count) {
  std::copy(records, records + count, block->begin() + *out);
  *out += count;
}

// Start of a chain's first element and end of its last record's element.
ChainEnds EndsOfChain(const PrimitiveRecord* chain, int count) {
  ChainEnds ends{0, 0, 0, 0};
  double x, y;
  // x and y only take the values not needed: here the end of the first element, below the start of
  // the last one.
  ElementEnds(chain, count, &ends.sx, &ends.sy, &x, &y);
  int last = count - 1;
  // A closing CMARK record has no end of its own, so the record before it is used: with 4 records
  // and a CMARK at index 3, the end comes from index 2.
  if (last > 0 && chain[last].type() == CMARK) --last;
  LineOrArcEnds(chain + last, &x, &y, &ends.ex, &ends.ey);
  return ends;
}

// Clears the taken mark on every head of a run.
void ClearTaken(PrimitiveRecord* run, int count) {
  // Goes record by record, not primitive by primitive, so polyline members are cleared as well;
  // CMARK records are left as they are.
  for (int i = 0; i < count; ++i)
    if (run[i].type() != CMARK) ClearFlag(&run[i], kFlagTaken);
}

}  // namespace

void SetChainAttributeFilter(const ChainAttributeFilter& filter) { g_filter = filter; }

// The values are copied from `head` whatever the switches say; the switches alone decide which of
// them are compared.
ChainAttributeFilter ChainFilterOf(const PrimitiveRecord& head, const ChainFilterSwitches& on) {
  ChainAttributeFilter f;
  f.use_layer = on.layer;
  f.use_color = on.color;
  f.use_ltype = on.ltype;
  f.use_width = on.width;
  f.use_group = on.group;
  f.use_elevation = on.elevation;
  f.use_height = on.height;
  f.layer = static_cast<std::uint16_t>(head.layer());
  f.color = head.color();
  f.ltype = head.ltype();
  f.width = head.width();
  f.group = head.group();
  // Offsets 48 and 56 are also the ones PassesChainAttributeFilter reads, so the two functions
  // have to change together.
  f.elevation = head.Get<double>(48);
  f.height = head.Get<double>(56);
  return f;
}

bool PassesChainAttributeFilter(const PrimitiveRecord& r) {
  const ChainAttributeFilter& f = g_filter;
  // Only the filter's side is masked here, so a stored value may carry bits above the layer: with
  // a mask of 0xFFF, 0x1005 is compared as 0x005.
  if (f.use_layer && r.layer() != (f.layer & kLayerMask)) return false;
  if (f.use_color && r.color() != f.color) return false;
  if (f.use_ltype && r.ltype() != f.ltype) return false;
  if (f.use_width && r.width() != f.width) return false;
  if (f.use_group && r.group() != f.group) return false;
  // No tolerance applies: an elevation computed as 0.1 + 0.2 does not match a stored 0.3.
  if (f.use_elevation && r.Get<double>(48) != f.elevation) return false;
  if (f.use_height && r.Get<double>(56) != f.height) return false;
  return true;
}

bool IsChainCandidate(const PrimitiveRecord* head, int available) {
  if (HasFlag(*head, kFlagTaken)) return false;
  // A polyline with a polyid or with the closed bit set has no free ends to offer, so it is
  // refused before its ends are looked up.
  if (head->type() == OBJ_POLYLINE &&
      (Get(head, poly_f::polyid) != 0 || (Get(head, poly_f::polyflag) & poly_f::kClosed)))
    return false;
  double sx, sy, ex, ey;
  // The ends serve only as a test here; callers that need the values ask UsableEnds again.
  return UsableEnds(head, available, &sx, &sy, &ex, &ey);
}

// On entry B and P are the two ends of the element placed last. Example: B = (0,0), P = (10,0) and
// a line (10,0)-(15,0) give distance 0 at P, so P becomes (15,0) and Q (10,0). The caller then
// copies Q to B and searches from both ends of the new line. On failure P keeps its value and Q
// equals B.
int FindConnectedInArray(PrimitiveRecord* array, int count, int excluded, double bx, double by,
                         double* px, double* py, double* qx, double* qy, bool filter,
                         double tolerance) {
  *qx = bx;
  *qy = by;
  if (array == nullptr) return -1;
  int best = -1;
  double best_d = std::numeric_limits<double>::infinity();
  double best_sx = 0, best_sy = 0, best_ex = 0, best_ey = 0;
  bool best_near_p = false;
  for (PrimitiveSpan span : WalkPrimitives(array, count)) {
    const PrimitiveRecord* e = array + span.index;
    // `excluded` keeps the seed out of the result even if its mark is not set.
    if (span.index == excluded || !IsChainCandidate(e, span.count)) continue;
    if (filter && !PassesChainAttributeFilter(*e)) continue;
    double sx, sy, ex, ey;
    if (!UsableEnds(e, span.count, &sx, &sy, &ex, &ey)) continue;
    const double db = std::min(Distance(sx, sy, bx, by), Distance(ex, ey, bx, by));
    const double dp = std::min(Distance(sx, sy, *px, *py), Distance(ex, ey, *px, *py));
    // The smallest of four distances: either end of the candidate to either search point.
    const double d = std::min(db, dp);
    if (d <= tolerance && d < best_d) {
      best = span.index;
      best_d = d;
      best_sx = sx, best_sy = sy, best_ex = ex, best_ey = ey;
      // A tie between B and P counts as B, so the ends are then not exchanged.
      best_near_p = dp < db;
      // Nothing can be nearer than 0, so the rest of the array need not be scanned.
      if (d == 0) break;
    }
  }
  if (best < 0) return -1;
  *px = best_sx;
  *py = best_sy;
  *qx = best_ex;
  *qy = best_ey;
  if (best_near_p) {
    std::swap(*px, *qx);
    std::swap(*py, *qy);
  }
  return best;
}

// Grows each chain in one direction only, from the element placed last. With M first, R at its end
// and L at its start, M and R form one chain and L a second, giving counts 2 and 1. SortGroups
// avoids this split by putting an outer element first.
int OrderChainFrom(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
                   bool filter, double tolerance) {
  chain_counts->clear();
  int n = *count;
  if (n <= 0) return 0;
  double sx, sy, ex, ey;
  // Checked before validation, so an array whose first element has no end points fails with *count
  // unchanged.
  if (!GetChainEndPoints(array, n, &sx, &sy, &ex, &ey)) return -1;
  if (!ValidateRecordsInPlace(array, &n)) return -1;
  *count = n;
  std::vector<PrimitiveRecord> scratch;
  if (!TryResize(&scratch, static_cast<std::size_t>(n) + 1)) return -1;
  std::vector<int> counts;
  int out = 0;
  // The first chain starts at record 0 without a look at its mark; later ones start at the next
  // untaken element.
  for (int first = n > 0 ? 0 : -1; first >= 0; first = NextUntaken(array, n)) {
    if (!GetChainEndPoints(array + first, n - first, &sx, &sy, &ex, &ey)) {
      // The array has not been rewritten yet, so clearing the marks is enough to hand it back in
      // its validated order.
      ClearTaken(array, n);
      return -1;
    }
    const int chain_begin = out;
    // Copied before the mark is set, so the copy does not pick up the mark of this run.
    Append(&scratch, &out, array + first, SpanAt(array, first, n));
    SetFlag(&array[first], kFlagTaken);
    double bx = sx, by = sy, px = ex, py = ey, qx, qy;
    for (;;) {
      const int j =
          FindConnectedInArray(array, n, first, bx, by, &px, &py, &qx, &qy, filter, tolerance);
      if (j < 0) break;
      Append(&scratch, &out, array + j, SpanAt(array, j, n));
      SetFlag(&array[j], kFlagTaken);
      bx = qx;
      by = qy;
    }
    counts.push_back(out - chain_begin);
  }
  // The array is the source of all searches above, so it is overwritten only after the last chain
  // is complete.
  std::copy(scratch.begin(), scratch.begin() + out, array);
  array[out] = EndMarkerRecord();
  ClearTaken(array, out);
  n = out;
  ValidateRecordsInPlace(array, &n);
  *count = n;
  int offset = 0;
  // The running sum of the counts is the start of each chain: counts 3 and 2 give offsets 0 and 3.
  for (int records : counts) {
    OrientChain(array + offset, records, tolerance);  // a chain that cannot be oriented stays
    offset += records;
  }
  *chain_counts = std::move(counts);
  return static_cast<int>(chain_counts->size());
}

namespace {

enum class GroupFront { kLastForward, kLastAdded };

// Gathers everything connected to a seed, moves one outer element to the front and lets
// OrderChainFrom order the group from there. For M, R, L with M in the middle, the gathering order
// is M, R, L; kLastForward moves R to the front, and ordering gives the single chain R, M, L. On
// -1 the two lists may already hold entries of earlier groups.
int SortGroups(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
               std::vector<ChainEnds>* ends, bool filter, double tolerance, GroupFront front) {
  chain_counts->clear();
  if (ends != nullptr) ends->clear();
  int n = *count;
  if (n <= 0) return 0;
  if (!ValidateRecordsInPlace(array, &n)) return -1;
  *count = n;
  std::vector<PrimitiveRecord> scratch;
  if (!TryResize(&scratch, static_cast<std::size_t>(n) + 1)) return -1;
  int out = 0;
  // The scan restarts after each group, and the marks keep gathered elements from seeding another
  // one.
  for (int seed = NextUntaken(array, n); seed >= 0; seed = NextUntaken(array, n)) {
    double s0x, s0y, e0x, e0y;
    if (!GetChainEndPoints(array + seed, n - seed, &s0x, &s0y, &e0x, &e0y)) {
      ClearTaken(array, n);
      return -1;
    }
    const int group_begin = out;
    Append(&scratch, &out, array + seed, SpanAt(array, seed, n));
    SetFlag(&array[seed], kFlagTaken);
    // Both stay -1 for a seed without neighbours, and the group is then left in place.
    int last_forward = -1, last_added = -1;  // scratch offsets
    double bx = s0x, by = s0y, px = e0x, py = e0y, qx, qy;
    for (;;) {
      int j = FindConnectedInArray(array, n, seed, bx, by, &px, &py, &qx, &qy, filter, tolerance);
      bool forward = j >= 0;
      if (!forward) {
        // Backward: a neighbour of the seed itself.
        bx = e0x, by = e0y, px = s0x, py = s0y;
        j = FindConnectedInArray(array, n, seed, bx, by, &px, &py, &qx, &qy, filter, tolerance);
        // Neither the last element nor the seed has a free neighbour, so the group is complete.
        if (j < 0) break;
      }
      // A step back to the seed counts as added but not as forward; the steps that continue from
      // it are forward again.
      if (forward) last_forward = out;
      last_added = out;
      Append(&scratch, &out, array + j, SpanAt(array, j, n));
      SetFlag(&array[j], kFlagTaken);
      bx = qx;
      by = qy;
    }
    const int move = front == GroupFront::kLastForward ? last_forward : last_added;
    if (move > group_begin) {
      // The whole primitive moves, members included; the elements before it shift back by `size`
      // and keep their order.
      const int size = std::min(RecordStep(scratch[move]), out - move);
      std::rotate(scratch.begin() + group_begin, scratch.begin() + move,
                  scratch.begin() + move + size);
    }
    // The group alone is ordered into chains (a branching group forms more
    // than one; each keeps its own count).
    int group_count = out - group_begin;
    // OrderChainFrom uses the same mark, so an element still carrying it would be passed over in
    // its searches.
    ClearTaken(scratch.data() + group_begin, group_count);
    std::vector<int> group_counts;
    if (OrderChainFrom(scratch.data() + group_begin, &group_count, &group_counts, filter,
                       tolerance) < 0) {
      ClearTaken(array, n);
      return -1;
    }
    // The chains of the group lie one after another, and they are already oriented, so EndsOfChain
    // reads their final start and end.
    int offset = group_begin;
    for (int records : group_counts) {
      chain_counts->push_back(records);
      if (ends != nullptr) ends->push_back(EndsOfChain(scratch.data() + offset, records));
      offset += records;
    }
    // Validation inside OrderChainFrom can shrink the group. The next group starts right behind it
    // and overwrites the end record left there; for the last group that record is why the scratch
    // has n + 1 slots.
    out = group_begin + group_count;
  }
  // The marks need no clearing here, since OrderChainFrom cleared them in each group.
  std::copy(scratch.begin(), scratch.begin() + out, array);
  array[out] = EndMarkerRecord();
  n = out;
  ValidateRecordsInPlace(array, &n);
  *count = n;
  return static_cast<int>(chain_counts->size());
}

}  // namespace

int SortIntoChains(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
                   bool filter, double tolerance) {
  return SortGroups(array, count, chain_counts, nullptr, filter, tolerance,
                    GroupFront::kLastForward);
}

int SortIntoChainsWithEnds(PrimitiveRecord* array, int* count, std::vector<int>* chain_counts,
                           std::vector<ChainEnds>* ends, bool filter, double tolerance) {
  return SortGroups(array, count, chain_counts, ends, filter, tolerance,
                    GroupFront::kLastForward);
}

int SortIntoChainsFromLastAdded(PrimitiveRecord* array, int* count,
                                std::vector<int>* chain_counts, std::vector<ChainEnds>* ends,
                                bool filter, double tolerance) {
  return SortGroups(array, count, chain_counts, ends, filter, tolerance,
                    GroupFront::kLastAdded);
}

// Unlike the sorters, an empty array is a failure here. Growth runs from the element placed last
// and does not return to the first one, so the first element should be an outer one if the whole
// chain is to be kept.
int OrderSingleChain(PrimitiveRecord* array, int* count, int* chain_records, bool filter,
                     double tolerance) {
  int n = *count;
  if (n <= 0) return -1;
  if (!ValidateRecordsInPlace(array, &n)) return -1;
  *count = n;
  double sx, sy, ex, ey;
  if (n <= 0 || !GetChainEndPoints(array, n, &sx, &sy, &ex, &ey)) return -1;
  std::vector<PrimitiveRecord> scratch;
  if (!TryResize(&scratch, static_cast<std::size_t>(n) + 1)) return -1;
  int out = 0;
  Append(&scratch, &out, array, SpanAt(array, 0, n));
  SetFlag(&array[0], kFlagTaken);
  double bx = sx, by = sy, px = ex, py = ey, qx, qy;
  for (;;) {
    const int j = FindConnectedInArray(array, n, 0, bx, by, &px, &py, &qx, &qy, filter, tolerance);
    if (j < 0) break;
    Append(&scratch, &out, array + j, SpanAt(array, j, n));
    SetFlag(&array[j], kFlagTaken);
    bx = qx;
    by = qy;
  }
  // Only placed elements are copied back, which drops the others: of 5 lines with 3 connected, 3
  // remain.
  std::copy(scratch.begin(), scratch.begin() + out, array);
  array[out] = EndMarkerRecord();
  ClearTaken(array, out);
  n = out;
  ValidateRecordsInPlace(array, &n);
  OrientChain(array, n, tolerance);
  *count = n;
  *chain_records = n;
  return n;
}

namespace {

// The element of the run, not taken, whose nearer end lies closest to
// (x, y) (strictly closer replaces); -1 when none is left.
int NearestElement(PrimitiveRecord* run, int count, double x, double y, double* distance) {
  int best = -1;
  *distance = std::numeric_limits<double>::infinity();
  for (PrimitiveSpan span : WalkPrimitives(run, count)) {
    const PrimitiveRecord* e = run + span.index;
    // Only the mark and the ends are tested; the attribute filter plays no part in this search.
    if (HasFlag(*e, kFlagTaken)) continue;
    double sx, sy, ex, ey;
    if (!UsableEnds(e, span.count, &sx, &sy, &ex, &ey)) continue;
    const double d = std::min(Distance(sx, sy, x, y), Distance(ex, ey, x, y));
    if (d < *distance) {
      *distance = d;
      best = span.index;
    }
  }
  return best;
}

// Orders elements of `run` from (x, y) into `output` while the nearest end
// lies within `tolerance`; marks each placed element taken in the run.
// Returns the records written; *seed_position gets the position of the run's
// first element.
int OrderFrom(PrimitiveRecord* run, int count, double x, double y, double tolerance,
              PrimitiveRecord* output, int* seed_position) {
  int out = 0;
  for (;;) {
    double d;
    const int e = NearestElement(run, count, x, y, &d);
    // With an infinite tolerance the loop ends only when no element with usable ends is left.
    if (e < 0 || d > tolerance) break;
    const int size = SpanAt(run, e, count);
    double sx, sy, ex, ey;
    // NearestElement has already obtained these ends, so the result is not tested again.
    UsableEnds(run + e, size, &sx, &sy, &ex, &ey);
    // The element is turned inside `run` itself before it is copied. At (10,0) a line
    // (15,0)-(10,0) becomes (10,0)-(15,0), and the walk goes on from (15,0). With both ends
    // equally near it keeps its direction.
    if (Distance(ex, ey, x, y) < Distance(sx, sy, x, y)) {
      ReverseChainElement(run + e, size);
      std::swap(sx, ex);
      std::swap(sy, ey);
    }
    std::copy(run + e, run + e + size, output + out);
    ClearTaken(output + out, size);
    // For a polyline the position skips its head: placed behind two lines, the head is at 2 and 3
    // is reported. Nothing is stored if the first element is not placed.
    if (e == 0 && seed_position != nullptr)
      *seed_position = out + (run[0].type() == OBJ_POLYLINE ? 1 : 0);
    out += size;
    SetFlag(&run[e], kFlagTaken);
    x = ex;
    y = ey;
  }
  return out;
}

}  // namespace

int OrderCollectedChain(PrimitiveRecord* run, int count, double sx, double sy,
                        int* seed_position) {
  if (run == nullptr || count <= 0) return 1;
  std::vector<PrimitiveRecord> output;
  // Allocated before anything is turned or marked, so a result of 0 leaves the run unchanged.
  if (!TryResize(&output, static_cast<std::size_t>(count))) return 0;
  int out = OrderFrom(run, count, sx, sy, std::numeric_limits<double>::infinity(),
                      output.data(), seed_position);
  // Elements without usable ends are kept behind the ordered ones.
  for (PrimitiveSpan span : WalkPrimitives(run, count)) {
    if (HasFlag(run[span.index], kFlagTaken)) continue;
    std::copy(run + span.index, run + span.index + span.count, output.begin() + out);
    out += span.count;
  }
  std::copy(output.begin(), output.begin() + out, run);
  ClearTaken(run, out);
  return 1;
}

int CollectChainWithinTolerance(PrimitiveRecord* run, int count, double sx, double sy,
                                double tolerance, int* closed, PrimitiveRecord* output) {
  *closed = 0;
  if (run == nullptr || output == nullptr || count <= 0) return 0;
  const int out = OrderFrom(run, count, sx, sy, tolerance, output, nullptr);
  if (out == 0) return 0;
  const int result = IsChainClosed(output, 0, out - 1, tolerance);
  if (result < 0) return -1;
  if (result > 0) *closed = 1;
  return out;
}

// Works on a copy of the records, because collecting turns and marks them; the array itself is
// written only after the last chain has succeeded.
int JoinRecordsIntoPolylines(RecordBuffer* array, double tolerance, std::uint8_t fill,
                             std::uint32_t fill_rgb, bool set_closed) {
  const int n = array->count();
  if (n <= 0) return 1;
  std::vector<PrimitiveRecord> work, scratch;
  try {
    work.assign(array->data(), array->data() + n);
    // Each chain adds one head, and there are at most n chains: 3 separate lines become 6 records.
    scratch.assign(2 * static_cast<std::size_t>(n) + 1, PrimitiveRecord{});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  int out = 0;
  for (int pos = NextUntaken(work.data(), n); pos >= 0; pos = NextUntaken(work.data(), n)) {
    const PrimitiveRecord first = work[pos];
    double sx, sy, ex, ey;
    if (!GetChainEndPoints(&work[pos], n - pos, &sx, &sy, &ex, &ey)) return 0;
    int closed = 0;
    // One slot is left free in front of the members for the head, which is filled in once their
    // number is known.
    PrimitiveRecord* members = scratch.data() + out + 1;
    const int collected = CollectChainWithinTolerance(work.data(), n, sx, sy, tolerance, &closed,
                                                      members);
    if (collected < 0) return 0;
    // Nothing was marked, so the next search would return the same element and the loop would not
    // end.
    if (collected == 0) break;
    // Polylines of the chain give their members to the new one.
    int kept = 0;
    // `kept` does not run ahead of `i`, so the members can be moved up in place.
    for (int i = 0; i < collected; ++i) {
      if (members[i].type() == OBJ_POLYLINE) continue;
      PrimitiveRecord r = members[i];
      if (r.type() != CMARK) {
        SetFlag(&r, kFlagMember);
        ClearFlag(&r, kFlagTaken);
      }
      members[kept++] = r;
    }
    // A polyline counts its records in 16 bits.
    if (kept + 1 > 0xFFFF) return 0;
    PrimitiveRecord& head = scratch[out];
    head.Clear();
    head.set_type(OBJ_POLYLINE);
    head.set_attr(first.attr());
    head.set_color(first.color());
    head.set_ltype(first.ltype());
    head.set_width(first.width());
    head.set_group(first.group());
    // The count includes the head: 3 members give 4.
    head.set_nrec(static_cast<std::uint16_t>(kept + 1));
    if (set_closed && closed) Set(&head, poly_f::polyflag, poly_f::kClosed);
    if (fill != 0) {
      Set(&head, poly_f::fillcolor, fill);
      if (fill == 253) Set(&head, poly_f::fillrgb, fill_rgb);
    }
    out += kept + 1;
  }
  // The heads can make the result longer than the input, so room is secured before the first
  // record is overwritten.
  if (!GrowRecordBuffer(array, out)) return 0;
  std::copy(scratch.begin(), scratch.begin() + out, array->data());
  array->set_count(out);
  return 1;
}

}  // namespace geometry
