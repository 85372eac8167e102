// Moving the selection to the end of the array, copying and duplicating
// runs of records, and the document forms of the record transforms.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/orvane_doc.h"
#include "geometry/record_transform.h"
#include "geometry/record_walk.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

// Largest block that PackSelectedEach asks for; it steps down from here one record at a time until
// an allocation succeeds.
constexpr int kScratchRecords = 256;

// A deleted record may still carry the selected bit, so both conditions count. MoveSelectionToEnd
// treats such a record as unselected.
bool IsSelected(const PrimitiveRecord& r) { return IsLive(r) && (r.flag() & kFlagSelected); }

// Releases the buffer on every return path. A null pointer is fine, because free(nullptr) does
// nothing; MoveSelectionToEnd relies on that when it borrows room in the array instead.
struct FreeOnExit {
  void* p;
  ~FreeOnExit() { std::free(p); }
};

}  // namespace

// Counts records, not primitives: one selected primitive of three records adds 3. The result can
// therefore size a buffer for CopySelectedRecords, which needs one record more for the end marker.
int COrvaneDoc::CountSelectedRecords() const {
  int total = 0;
  for (PrimitiveSpan p : WalkLivePrimitives(records(), used_count()))
    if (records()[p.index].flag() & kFlagSelected) total += p.count;
  return total;
}

// Copies whole primitives in array order and stops at the first one that does not fit. A null
// buffer gives 0 and sets *complete to false.
int COrvaneDoc::CopySelectedRecords(PrimitiveRecord* buffer, int capacity, bool* complete) const {
  if (complete != nullptr) *complete = buffer != nullptr;
  if (buffer == nullptr) return 0;
  int copied = 0;
  for (PrimitiveSpan p : WalkLivePrimitives(records(), used_count())) {
    if (!(records()[p.index].flag() & kFlagSelected)) continue;
    // The >= keeps one slot for the end marker. With capacity 10 and 6 records copied, a primitive
    // of 3 still goes in (9), but one of 4 would fill the buffer and ends the copy as incomplete.
    if (copied + p.count >= capacity) {
      if (complete != nullptr) *complete = false;
      break;
    }
    std::memcpy(buffer + copied, records() + p.index, static_cast<std::size_t>(p.count) * kRecordSize);
    copied += p.count;
  }
  // Only the type byte is written; the rest of that slot keeps its old content. With capacity 0
  // nothing is written at all.
  if (copied < capacity) buffer[copied].bytes[0] = EMARK;
  return copied;
}

// Frees the selected primitives in place: the header becomes OBJ_FREE and the slots stay, so
// used_count and the indexes of the other primitives do not change. Only the live count drops, by
// the records of each span.
void COrvaneDoc::RemoveSelection(int start) {
  PrimitiveRecord* rec = records();
  for (PrimitiveSpan p : WalkLivePrimitives(rec, used_count(), std::max(start, 0))) {
    PrimitiveRecord& r = rec[p.index];
    if (!(r.flag() & kFlagSelected)) continue;
    r.set_type(OBJ_FREE);
    SetRecordFlags(&r, kFlagSelected, 0);
    set_live_count(live_count() - p.count);
  }
}

// Returns how many primitives were given the flag setting, whether or not their bits changed.
// Types below 1 and system types are passed over and not counted.
int COrvaneDoc::SetPrimitiveFlagsFrom(int start, std::uint8_t bits, int on) {
  int n = 0;
  for (PrimitiveSpan p : WalkPrimitives(records(), used_count(), std::max(start, 0))) {
    const int type = records()[p.index].type();
    if (type < 1 || type >= kFirstSystemType) continue;
    SetPrimitiveFlags(p.index, bits, on);
    ++n;
  }
  return n;
}

// Appends a copy of the records from start to the end and returns the index of the first copied
// one, which is the old used count. Flags are copied too, so a selected original gives a selected
// copy. With start equal to used nothing is added and used is still returned.
int COrvaneDoc::AppendCopyFrom(int start) {
  const int used = used_count();
  if (records() == nullptr || start < 0 || start > used) return -1;
  // The old records plus the copied tail: used 100 and start 80 give 120. The sum is formed in 64
  // bits so that it can be compared with the int limit below before it is narrowed.
  const long long needed = 2LL * used - start;
  if (needed + 1000 > capacity()) {
    const long long grown = std::max<long long>(capacity() + capacity() / 2, needed + 5000);
    if (grown > 0x7FFFFFFF || !ResizePrimitiveArray(static_cast<int>(grown))) return -1;
  }
  // The second argument is the last record moved, as the run_end - 1 in PackSelectedBlock shows.
  // The end marker at used therefore travels along and lands at index needed, closing the longer
  // array.
  if (!MoveRecords(start, used, used)) return -1;
  set_used_count(static_cast<int>(needed));
  set_live_count(live_count() + used - start);
  return used;
}

// Leaves the copy selected and the originals not, by clearing the bit only after the copy was
// taken. Returns the index of the first copied record, or -1 if the copy could not be made.
int COrvaneDoc::DuplicateFrom(int start) {
  const int copy = AppendCopyFrom(start);
  if (copy < 0) return -1;
  // The walk ends at copy, so the new records keep their selection.
  for (PrimitiveSpan p : WalkPrimitives(records(), copy, start)) {
    const int type = records()[p.index].type();
    if (type >= 1 && type < kFirstSystemType) SetPrimitiveFlags(p.index, kFlagSelected, 0);
  }
  if (renumbering_ != nullptr) renumbering_->RenumberCurves(*this, copy);
  // Runs even without a renumbering object, between the curves and the remaining kinds.
  RenumberDimensionLinks(copy);
  if (renumbering_ != nullptr) {
    renumbering_->RenumberBlockReferences(*this, copy);
    renumbering_->RenumberDimensions(*this, copy);
    renumbering_->RenumberLeaders(*this, copy);
  }
  return copy;
}

// Gathers the selected primitives at the end, both groups keeping their order. For one-record
// primitives U S U S S the array becomes U U S S S, with *first 2 and *count 3; *count is in
// primitives, not records. Returns 0 when nothing is selected or a move fails.
int COrvaneDoc::MoveSelectionToEnd(int* first, int* count) {
  // Must come before used_count is read, since the index arithmetic below works on the compacted
  // array. Indexes a caller took before this call may no longer fit.
  Compact();
  const int used = used_count();
  *first = used;
  *count = 0;
  PrimitiveRecord* rec = records();
  if (rec == nullptr || used == 0) return 0;
  // Kept by value because PackSelectedBlock copies a run over this slot before it puts the marker
  // back.
  const PrimitiveRecord end_marker = rec[used];

  int selected_records = 0, selected = 0;
  int first_selected = used;
  bool unselected_after_selected = false;
  for (PrimitiveSpan p : WalkPrimitives(rec, used)) {
    if (!IsSelected(rec[p.index])) {
      if (selected > 0) unselected_after_selected = true;
      continue;
    }
    if (selected == 0) first_selected = p.index;
    selected_records += p.count;
    ++selected;
  }
  if (selected == 0) return 0;
  // Already gathered (a repeated copy, or a selection of everything): the
  // selected primitives close the array as they are, nothing moves.
  if (!unselected_after_selected) {
    *first = first_selected;
    *count = selected;
    return 1;
  }

  // One stable pass: the selected primitives go to scratch space (behind
  // the end marker when the array has room, else a buffer of their size),
  // the others close up in place, and the selected ones follow them.
  PrimitiveRecord* scratch = nullptr;
  FreeOnExit owned{nullptr};
  // The slot at used belongs to the end marker, hence the extra 1: capacity 110 with 100 used
  // leaves 9 records of scratch room.
  if (capacity() - used - 1 >= selected_records) {
    scratch = rec + used + 1;
  } else {
    owned.p = std::malloc(static_cast<std::size_t>(selected_records) * kRecordSize);
    scratch = static_cast<PrimitiveRecord*>(owned.p);
  }
  // Without scratch space nothing has been moved yet, so the slower way below starts from an
  // untouched array.
  if (scratch != nullptr) {
    int write = 0, taken = 0;
    int i = 0;
    while (i < used) {
      // A run of unselected or of selected primitives, moved as one block.
      const bool run_selected = IsSelected(rec[i]);
      int end = i;
      // The clamp keeps a primitive whose stated length runs past the array from carrying the
      // block beyond used.
      while (end < used && IsSelected(rec[end]) == run_selected)
        end += std::min(RecordStep(rec[end]), used - end);
      const std::size_t bytes = static_cast<std::size_t>(end - i) * kRecordSize;
      if (run_selected) {
        std::memcpy(scratch + taken, rec + i, bytes);
        taken += end - i;
      } else {
        // write never passes i, so only records already handled are overwritten. The gap can be
        // smaller than the run, which makes the ranges overlap and calls for memmove.
        if (write != i) std::memmove(rec + write, rec + i, bytes);
        write += end - i;
      }
      i = end;
    }
    // By now write + taken equals used, so the selected block ends right before the marker. Doing
    // this earlier would overwrite records not yet read.
    std::memmove(rec + write, scratch, static_cast<std::size_t>(taken) * kRecordSize);
    rec[used] = end_marker;
    *first = write;
    *count = selected;
    return 1;
  }

  // No memory for one pass: move each run behind the others in turn.
  int run = -1;
  bool packed = false;
  int result = 0;
  // *first drops with each packed run, so the loop stops before the runs already placed at the end
  // and does not pack or count them again.
  for (int i = 0; i < *first && rec[i].type() != EMARK;) {
    const int step = std::min(RecordStep(rec[i]), used - i);
    if (IsSelected(rec[i])) {
      ++*count;
      if (run < 0) run = i;
      i += step;
      continue;
    }
    if (run >= 0) {
      // Packing slides the following records down to where the run began, so the scan resumes at
      // run, not at i.
      result = PackSelectedBlock(run, i, first, end_marker);
      if (result == 0) return 0;
      packed = true;
      i = run;
      run = -1;
      continue;
    }
    i += step;
  }
  if (run >= 0) {
    // The last run already touches the packed ones but still has to go behind them to keep the
    // order. For U0 S1 U2 S3 the array is U0 U2 S3 S1 at this point, and packing S3 gives U0 U2 S1
    // S3.
    if (packed) return PackSelectedBlock(run, *first, first, end_marker);
    *first = run;
    return 1;
  }
  return packed ? result : 0;
}

// Moves the records from run_start up to, but not including, run_end to the end. With used 10 and
// the run 2 to 4, it is copied to 10 to 12, the marker goes to 13, and 5 to 13 slide down to 2.
// The run then sits at 7 to 9 and *first falls by 3. Without that spare room, PackSelectedEach
// does it in pieces.
int COrvaneDoc::PackSelectedBlock(int run_start, int run_end, int* first,
                                  const PrimitiveRecord& end_marker) {
  const int length = run_end - run_start;
  const int used = used_count();
  if (used + length + 1 <= capacity()) {
    MoveRecords(run_start, run_end - 1, used);
    records()[used + length] = end_marker;
    if (!MoveRecords(run_end, used + length, run_start)) {
      platform::ShowMessage(51320, platform::kMbOk | platform::kMbIconExclamation);
      return 0;
    }
    *first -= length;
    records()[used] = end_marker;
    return 1;
  }
  if (!PackSelectedEach(run_start, run_end, first, end_marker)) {
    platform::ShowMessage(51321, platform::kMbOk | platform::kMbIconExclamation);
    return 0;
  }
  return 1;
}

// Rotates the run to the end chunk by chunk, with used_count unchanged. A run of 600 with a block
// of 256 takes chunks of 256, 256 and 88. The rest of the run slides to run_start each time, so
// the next chunk is read from there and lands behind the previous one, which keeps the order.
int COrvaneDoc::PackSelectedEach(int run_start, int run_end, int* first,
                                 const PrimitiveRecord& end_marker) {
  int block = kScratchRecords;
  void* memory = nullptr;
  for (; block > 0; --block) {
    // A negative limit skips every size, so no allocation is tried; a positive one skips larger
    // blocks; 0 sets no limit.
    if (scratch_limit_for_testing_ < 0 ||
        (scratch_limit_for_testing_ > 0 && block > scratch_limit_for_testing_))
      continue;
    memory = std::malloc(static_cast<std::size_t>(block) * kRecordSize);
    if (memory != nullptr) break;
  }
  // Holds 0 when no block could be had, because the loop then runs down to 0.
  last_scratch_records_ = block;
  if (memory == nullptr) return 0;
  FreeOnExit owned{memory};
  auto* scratch = static_cast<PrimitiveRecord*>(memory);
  const int used = used_count();
  for (int remaining = run_end - run_start; remaining > 0;) {
    const int chunk = std::min(block, remaining);
    GetRecords(run_start, chunk, scratch);
    if (!MoveRecords(run_start + chunk, used, run_start)) return 0;
    SetRecords(used - chunk, chunk, scratch);
    records()[used] = end_marker;
    remaining -= chunk;
  }
  *first -= run_end - run_start;
  return 1;
}

// Replaces the selection by a copy at the end of the array: the originals are gathered, copied
// behind themselves and deleted, and the copies are marked as created. Returns the index of the
// first copy, or -1.
int COrvaneDoc::CloneSelectionForEdit() {
  const int saved_live = live_count();
  int first = 0, count = 0;
  if (MoveSelectionToEnd(&first, &count) != 1) return -1;
  const int r = used_count();
  const long long needed = 2LL * r - first;
  // Growing to needed + 5000 also meets the reserve of 1000 that AppendCopyFrom asks for, so it
  // does not resize a second time.
  if (capacity() < needed) {
    const long long grown = std::max<long long>(needed + 5000, capacity() * 3LL / 2);
    if (grown > 0x7FFFFFFF || !ResizePrimitiveArray(static_cast<int>(grown))) return -1;
  }
  const int copy = AppendCopyFrom(first);
  if (copy <= 0) return -1;
  for (int i = first; i < r;) {
    const int type = records()[i].type();
    // The step is read before DeletePrimitive touches the record, so the walk does not depend on
    // what deletion leaves there. The clamp to r keeps it out of the copies.
    const int step = std::min(RecordStep(records()[i]), r - i);
    if (type >= 1 && type < kFirstSystemType) DeletePrimitive(i, 1);
    i += step;
  }
  MarkCreatedFrom(copy, 1);
  if (renumbering_ != nullptr) {
    renumbering_->RenumberCurves(*this, copy);
    renumbering_->RenumberBlockReferences(*this, copy);
    renumbering_->RenumberDimensions(*this, copy);
    renumbering_->RenumberLeaders(*this, copy);
  }
  // Each deleted original has one copy in its place, so the count from before the call is put back
  // over the changes made on the way.
  set_live_count(saved_live);
  return copy;
}

// --- The record transforms on the document's primitives. A primitive is
// transformed within the records that lie in the array.

void COrvaneDoc::MoveRecord(PrimitiveRecord* record, double dx, double dy, double dz) {
  // The namespace is spelled out because the member MovePrimitive, which takes an index, would
  // hide the function otherwise. ScaleRecord and RotateRecord need it for the same reason.
  geometry::MovePrimitive(record, dx, dy, dz);
}
void COrvaneDoc::MovePrimitive(int index, double dx, double dy, double dz) {
  // PrimitiveSpanAt gives the number of records that may be touched; on 0 nothing is moved.
  if (const int n = PrimitiveSpanAt(index)) MovePrimitives(records() + index, n, dx, dy, dz);
}
void COrvaneDoc::ScaleRecord(PrimitiveRecord* record, double bx, double by, double bz, double sx,
                             double sy, double sz, int keep_paper_sizes) {
  geometry::ScalePrimitive(record, bx, by, bz, sx, sy, sz, keep_paper_sizes);
}
void COrvaneDoc::ScalePrimitive(int index, double bx, double by, double bz, double sx, double sy,
                                double sz, int keep_paper_sizes) {
  if (const int n = PrimitiveSpanAt(index))
    ScalePrimitives(records() + index, n, bx, by, bz, sx, sy, sz, keep_paper_sizes);
}
// The cosine and sine come from the caller along with the angle and are not checked against it
// here, so the three must agree.
void COrvaneDoc::RotateRecord(PrimitiveRecord* record, double cx, double cy, double cz,
                              double angle, double cos, double sin) {
  geometry::RotatePrimitive(record, cx, cy, cz, angle, cos, sin);
}
void COrvaneDoc::RotatePrimitive(int index, double cx, double cy, double cz, double angle,
                                 double cos, double sin) {
  if (const int n = PrimitiveSpanAt(index))
    RotatePrimitives(records() + index, n, cx, cy, cz, angle, cos, sin);
}
void COrvaneDoc::RotateRecordX(PrimitiveRecord* record, double bx, double by, double bz,
                               double angle, double cos, double sin) {
  geometry::RotatePrimitiveX(record, bx, by, bz, angle, cos, sin);
}
void COrvaneDoc::RotateRecordY(PrimitiveRecord* record, double bx, double by, double bz,
                               double angle, double cos, double sin) {
  geometry::RotatePrimitiveY(record, bx, by, bz, angle, cos, sin);
}
void COrvaneDoc::RotateRecordZ(PrimitiveRecord* record, double bx, double by, double bz,
                               double angle, double cos, double sin) {
  geometry::RotatePrimitiveZ(record, bx, by, bz, angle, cos, sin);
}

namespace {
// Calls f with the header of each live selected primitive and its record count. The array pointer
// is fetched once, so f must not do anything that resizes the array.
template <typename F>
void ForEachSelected(COrvaneDoc& doc, int start, F&& f) {
  PrimitiveRecord* rec = doc.records();
  for (PrimitiveSpan p : WalkLivePrimitives(rec, doc.used_count(), std::max(start, 0)))
    if (rec[p.index].flag() & kFlagSelected) f(rec + p.index, p.count);
}
}  // namespace

void COrvaneDoc::MoveSelection(double dx, double dy, double dz, int start) {
  ForEachSelected(*this, start, [&](PrimitiveRecord* r, int n) { MovePrimitives(r, n, dx, dy, dz); });
}
void COrvaneDoc::ScaleSelection(double bx, double by, double bz, double sx, double sy, double sz,
                                int keep_paper_sizes, int start) {
  ForEachSelected(*this, start, [&](PrimitiveRecord* r, int n) {
    ScalePrimitives(r, n, bx, by, bz, sx, sy, sz, keep_paper_sizes);
  });
}
void COrvaneDoc::RotateSelection(double cx, double cy, double cz, double angle, double cos,
                                 double sin, int start) {
  ForEachSelected(*this, start, [&](PrimitiveRecord* r, int n) {
    RotatePrimitives(r, n, cx, cy, cz, angle, cos, sin);
  });
}
void COrvaneDoc::RotateSelectionX(double bx, double by, double bz, double angle, double cos,
                                  double sin, int start) {
  ForEachSelected(*this, start, [&](PrimitiveRecord* r, int n) {
    RotatePrimitivesX(r, n, bx, by, bz, angle, cos, sin);
  });
}
void COrvaneDoc::RotateSelectionY(double bx, double by, double bz, double angle, double cos,
                                  double sin, int start) {
  ForEachSelected(*this, start, [&](PrimitiveRecord* r, int n) {
    RotatePrimitivesY(r, n, bx, by, bz, angle, cos, sin);
  });
}
void COrvaneDoc::RotateSelectionZ(double bx, double by, double bz, double angle, double cos,
                                  double sin, int start) {
  ForEachSelected(*this, start, [&](PrimitiveRecord* r, int n) {
    RotatePrimitivesZ(r, n, bx, by, bz, angle, cos, sin);
  });
}

// Scales one stored size of the selected texts whose scaleflag is set: kankaku for fitflag 1, haba
// for fitflag 2, nothing for other values. A mirroring ratio of -2 counts as 2, so a kankaku of
// 0.25 becomes 0.5. Texts with fewer than two records in the array are passed over.
int RescaleSelectedTexts(COrvaneDoc& doc, double ratio) {
  const double factor = std::fabs(ratio);
  ForEachSelected(doc, 0, [&](PrimitiveRecord* r, int n) {
    if ((r->type() != OBJ_TEXT && r->type() != OBJ_NUMTEXT) || n < 2) return;
    if (Get(r, fields::text::scaleflag) == 0) return;
    const int fit = Get(r, fields::text::fitflag);
    if (fit == 1) Set(r, fields::text::kankaku, Get(r, fields::text::kankaku) * factor);
    if (fit == 2) Set(r, fields::text::haba, Get(r, fields::text::haba) * factor);
  });
  return 1;
}

}  // namespace document
