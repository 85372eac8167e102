// Undo and redo through the levels kept in the records.
//
// Every head record carries the level of the step that created it (byte 13)
// and of the step that deleted it (byte 12): 1 is the newest step, negative
// levels belong to undone steps, 0 means none. Primitives that exist now
// live in the array; those that were deleted, or whose creation was undone,
// wait in the undo buffer. Undo and redo shift every level by one step and
// move the primitives whose level crosses 1 / -1 between the two.
#include <algorithm>
#include <cstring>
#include <vector>

#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "platform/fresh_memory.h"
#include "platform/messages.h"
#include "platform/user_services.h"

namespace document {
namespace {

using namespace geometry;

constexpr int kUndoBufferRecords = 5000;
constexpr int kUndoPrompt = 41000;
constexpr int kRedoPrompt = 41001;
constexpr int kOutOfMemoryMessage = 40520;

// The level scale skips 0: up from -1 is 1, down from 1 is -1.
int StepUp(int level) { return level == 0 ? 0 : level == -1 ? 1 : level + 1; }
int StepDown(int level) { return level == 0 ? 0 : level == 1 ? -1 : level - 1; }

bool HasLevels(const PrimitiveRecord& r) {
  return r.type() >= 1 && r.type() < kFirstSystemType && CarriesUndoLevel(r);
}

int UndoMax() { return std::clamp(DocumentApplication().UndoMax(), 1, 127); }

void SetLevels(PrimitiveRecord& r, int deleted, int created) {
  r.set_delundo(static_cast<std::int8_t>(deleted));
  r.set_creundo(static_cast<std::int8_t>(created));
}

// The records of the primitive at `index` of a run of `used` records.
int SpanAt(const PrimitiveRecord* run, int index, int used) {
  return std::min(RecordStep(run[index]), used - index);
}

}  // namespace

void SetRecordCreatedLevel(PrimitiveRecord* record, int level) {
  if (record != nullptr) record->set_creundo(static_cast<std::int8_t>(level));
}

void SetRecordDeletedLevel(PrimitiveRecord* record, int level) {
  if (record == nullptr) return;
  record->set_delundo(static_cast<std::int8_t>(level));
  record->set_flag(record->flag() & ~kFlagSelected);
}

void ClearCopiedRecordState(PrimitiveRecord* records, int count) {
  for (int i = 0; i < count; ++i) {
    PrimitiveRecord& r = records[i];
    if (r.type() < 1 || r.type() >= kFirstSystemType) continue;
    r.set_flag(r.flag() & ~kFlagSelected);
    r.set_delundo(0);
    r.set_creundo(0);
  }
}

// --- The undo buffer.

int COrvaneDoc::AllocUndoBuffer(int count) {
  FreeUndoBuffer();
  if (count < 1 || (record_limit_for_testing_ > 0 && count > record_limit_for_testing_)) return 0;
  if (!undo_.Reallocate(count)) return 0;
  undo_[0] = EndMarkerRecord();
  undo_.set_count(0);
  return 1;
}

int COrvaneDoc::GrowUndoBuffer(int count) {
  if (count <= undo_.count()) return 0;
  if (record_limit_for_testing_ > 0 && count > record_limit_for_testing_) return 0;
  return undo_.Reallocate(count) ? 1 : 0;
}

bool COrvaneDoc::ReserveUndoRoom(int count) {
  // The room MakeUndoRoom asks for, so that it grows the buffer no more.
  const long long capacity = static_cast<long long>(undo_.count()) + count + 1001;
  if (count < 0 || capacity > 0x7FFFFFFF) return false;
  if (capacity <= undo_.capacity()) return true;
  if (record_limit_for_testing_ > 0 && capacity > record_limit_for_testing_) return false;
  const bool fresh = undo_.capacity() == 0;
  // Room behind the count is only ever written by the deletions, before it
  // is read: it may come from a large block freed a moment ago.
  if (!undo_.GrowReusing(static_cast<int>(capacity))) return false;
  if (fresh) {
    undo_[0] = EndMarkerRecord();
    undo_.set_count(0);
  }
  return true;
}

int COrvaneDoc::FreeUndoBuffer() {
  undo_.Release();
  return 1;
}

namespace {

// The capacity MakeUndoRoom gives a buffer of `capacity` records, `used` of
// them in use, for `count` more: the same when they fit with 1000 to spare,
// else grown by half or by the count and 5000, whichever is more.
long long UndoCapacityFor(long long used, long long capacity, long long count) {
  if (used + count + 1000 < capacity) return capacity;
  return capacity + std::max(capacity / 2, count + 5000);
}

}  // namespace

bool COrvaneDoc::MakeUndoRoom(int count) {
  const long long capacity = undo_.capacity();
  const long long grown = UndoCapacityFor(undo_.count(), capacity, count);
  if (grown == capacity) return true;
  return grown <= 0x7FFFFFFF && GrowUndoBuffer(static_cast<int>(grown));
}

int COrvaneDoc::AppendToUndoBuffer(int count, const PrimitiveRecord* records) {
  if (count < 1 || records == nullptr) return -1;
  const bool had_buffer = undo_.capacity() > 0;
  if (!MakeUndoRoom(count)) return -1;
  const int head = undo_.count();
  const PrimitiveRecord end_marker = had_buffer ? undo_[head] : EndMarkerRecord();
  std::copy(records, records + count, undo_.data() + head);
  undo_.set_count(head + count);
  undo_[head + count] = end_marker;
  return head;
}

void COrvaneDoc::SetUndoRecords(int index, int count, const PrimitiveRecord* records) {
  if (index < 0 || count < 0 || records == nullptr ||
      static_cast<long long>(index) + count > undo_.capacity())
    return;
  std::copy(records, records + count, undo_.data() + index);
}

int COrvaneDoc::AddPrimitiveForUndo(int count, const PrimitiveRecord* records) {
  if (record_limit_for_testing_ > 0) {
    const long long used = used_count();
    const long long capacity = this->capacity();
    if (used + count + 1000 >= capacity &&
        capacity + std::max(capacity / 2, static_cast<long long>(count) + 5000) >
            record_limit_for_testing_)
      return -1;
  }
  return AddPrimitive(count, records);
}

// --- Recording an edit.

int COrvaneDoc::MarkPrimitiveCreated(int index, int level) {
  if (index >= 0 && index < used_count()) SetRecordCreatedLevel(RecordAt(index), level);
  return 0;
}

int COrvaneDoc::DeletePrimitive(int index, int level) {
  if (index < 0 || index >= used_count()) return 0;
  PrimitiveRecord* head = RecordAt(index);
  SetRecordDeletedLevel(head, level);
  if (level > 0 && head->type() != OBJ_FREE) {
    const int n = SpanAt(records(), index, used_count());
    // When the undo buffer cannot take the primitive it stays in the array
    // with its new level: not live, yet still brought back by undo.
    if (AppendToUndoBuffer(n, head) < 0) return -1;
    RecordAt(index)->set_type(OBJ_FREE);
  }
  return 0;
}

void COrvaneDoc::MarkSelectionCreated(int level) {
  const PrimitiveRecord* array = records();
  for (PrimitiveSpan p : WalkLivePrimitives(array, used_count()))
    if (array[p.index].flag() & kFlagSelected) MarkPrimitiveCreated(p.index, level);
}

int COrvaneDoc::DeletePrimitiveRuns(const std::vector<PrimitiveSpan>& runs, int level) {
  if (runs.empty() || level <= 0) return 0;
  const int used = used_count();
  long long total = 0;
  for (const PrimitiveSpan& run : runs) total += run.count;
  const bool had_buffer = undo_.capacity() > 0;
  if (total <= 0x7FFFFFFF && MakeUndoRoom(static_cast<int>(total))) {
    int head = undo_.count();
    const PrimitiveRecord end_marker = had_buffer ? undo_[head] : EndMarkerRecord();
    PrimitiveRecord* const array = records();
    PrimitiveRecord* const undo = undo_.data();
    for (const PrimitiveSpan& run : runs) {
      if (run.index < 0) continue;
      const int end = std::min(run.index + run.count, used);
      // Most runs (a clip's) are primitives of one record each: the run is
      // copied at once and then marked in both places, as the loop below
      // treats each of them.
      bool single_records = true;
      for (int i = run.index; i < end && single_records; ++i) {
        const PrimitiveRecord& r = array[i];
        single_records = static_cast<std::uint8_t>(r.type() - 1) < kFirstSystemType - 1 && r.nrec() <= 1;
      }
      if (single_records) {
        const int n = end - run.index;
        PrimitiveRecord* const to = undo + head;
        std::memcpy(to, array + run.index, static_cast<std::size_t>(n) * kRecordSize);
        for (int k = 0; k < n; ++k) SetRecordDeletedLevel(to + k, level);
        for (int i = run.index; i < end; ++i) {
          SetRecordDeletedLevel(&array[i], level);
          array[i].set_type(OBJ_FREE);
        }
        head += n;
        continue;
      }
      // A primitive that runs past the run's end goes whole, as it would
      // one by one. Each is copied as it is and its head marked deleted in
      // both places afterwards: marking first and then copying would read a
      // whole record just written byte by byte, which stalls every time.
      for (int i = run.index; i < end;) {
        PrimitiveRecord& r = array[i];
        const int n = SpanAt(array, i, used);
        if (r.type() != OBJ_FREE) {
          PrimitiveRecord* to = undo + head;
          if (n == 1) *to = r;
          else std::copy(&r, &r + n, to);
          SetRecordDeletedLevel(to, level);
          head += n;
        }
        SetRecordDeletedLevel(&r, level);
        r.set_type(OBJ_FREE);
        i += n;
      }
    }
    undo_.set_count(head);
    undo_[head] = end_marker;
    return 0;
  }
  // No room for them all: each goes on its own.
  int refused = 0;
  for (const PrimitiveSpan& run : runs) {
    if (run.index < 0) continue;
    const int end = std::min(run.index + run.count, used);
    for (int i = run.index; i < end;) {
      const int n = SpanAt(records(), i, used);
      if (DeletePrimitive(i, level) < 0) ++refused;
      i += n;
    }
  }
  return refused;
}

int COrvaneDoc::DeleteSelection(int level, int* deleted_records) {
  auto for_each_selected = [this](auto&& visit) {
    const int used = used_count();
    for (int i = 0; i < used;) {
      const PrimitiveRecord& r = records()[i];
      if (r.type() == EMARK) break;
      const int step = RecordStep(r);
      if (IsLive(r) && (r.flag() & kFlagSelected)) visit(i, SpanAt(records(), i, used));
      i += step;
    }
  };
  long long total = 0;
  for_each_selected([&total](int, int n) { total += n; });
  if (deleted_records != nullptr) *deleted_records = static_cast<int>(std::min(total, 0x7FFFFFFFLL));
  if (total == 0) return 0;

  // Room for the whole selection is made at once and the primitives are
  // copied in one walk; the result is that of deleting them one by one.
  const bool had_buffer = undo_.capacity() > 0;
  if (level > 0 && total <= 0x7FFFFFFF && MakeUndoRoom(static_cast<int>(total))) {
    int head = undo_.count();
    const PrimitiveRecord end_marker = had_buffer ? undo_[head] : EndMarkerRecord();
    for_each_selected([&](int index, int n) {
      PrimitiveRecord* primitive = RecordAt(index);
      SetRecordDeletedLevel(primitive, level);
      std::copy(primitive, primitive + n, undo_.data() + head);
      head += n;
      primitive->set_type(OBJ_FREE);
    });
    undo_.set_count(head);
    undo_[head] = end_marker;
    return 0;
  }
  // No room for them all: each goes on its own, and those the buffer cannot
  // take stay in the array with their new level.
  int result = 0;
  for_each_selected([&](int index, int) {
    if (DeletePrimitive(index, level) < 0) result = -1;
  });
  return result;
}

void COrvaneDoc::MarkCreatedFrom(int start, int level) {
  const PrimitiveRecord* array = records();
  for (PrimitiveSpan p : WalkPrimitives(array, used_count(), std::max(start, 0))) {
    const int type = array[p.index].type();
    if (type >= 1 && type < kFirstSystemType) MarkPrimitiveCreated(p.index, level);
  }
}

int COrvaneDoc::DeleteFrom(int start, int level) {
  int result = 0;
  const int used = used_count();
  for (int i = std::max(start, 0); i < used;) {
    const PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    if (r.type() >= 1 && r.type() < kFirstSystemType && DeletePrimitive(i, level) < 0)
      result = -1;
    i += step;
  }
  return result;
}

// --- Shifting the levels.

void COrvaneDoc::BeginUndoStep() { BeginUndoStepBefore(used_count(), true); }

namespace {

// What a new step does to a record of an undone step: an undone creation is
// freed for good, an undone deletion stays undone.
void DiscardUndoneLevels(PrimitiveRecord& r) {
  if (!HasLevels(r)) return;
  if (r.creundo() < 0) {
    r.set_type(OBJ_FREE);
    SetLevels(r, 0, 0);
  } else if (r.delundo() < 0) {
    r.set_delundo(0);
  }
}

}  // namespace

int COrvaneDoc::DiscardRedo() {
  const int undo_used = undo_.count();
  for (int i = 0; i < undo_used;) {
    PrimitiveRecord& r = undo_[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    DiscardUndoneLevels(r);
    i += step;
  }
  const int used = used_count();
  for (int i = 0; i < used;) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    DiscardUndoneLevels(r);
    i += step;
  }
  return 0;
}

int COrvaneDoc::AgeUndoBufferLevels(bool discard_redo, int max) {
  int result = 0;
  const int undo_used = undo_.count();
  for (int i = 0; i < undo_used;) {
    PrimitiveRecord& r = undo_[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    if (discard_redo) DiscardUndoneLevels(r);
    if (HasLevels(r)) {
      int deleted = StepUp(r.delundo());
      int created = StepUp(r.creundo());
      if (created > max) created = 0;
      if (deleted > max) {
        deleted = 0;
        r.set_type(OBJ_FREE);
      }
      SetLevels(r, deleted, created);
      if (r.type() != OBJ_FREE && created == 1) {
        // An undone creation comes back. When the array is full the copy
        // stays here and nothing is lost.
        if (AddPrimitiveForUndo(SpanAt(undo_.data(), i, undo_used), &undo_[i]) >= 0) {
          undo_[i].set_type(OBJ_FREE);
          SetLevels(undo_[i], 0, 0);
        } else {
          result = -1;
        }
      }
    }
    i += step;
  }
  return result;
}

int COrvaneDoc::AgeArrayPrimitive(int index, int used, int max, bool discard_redo) {
  PrimitiveRecord& r = records()[index];
  if (discard_redo) DiscardUndoneLevels(r);
  if (!HasLevels(r)) return 0;
  int result = 0;
  const int n = SpanAt(records(), index, used);
  const bool was_live = IsLive(r);
  int deleted = StepUp(r.delundo());
  int created = StepUp(r.creundo());
  if (created > max) created = 0;
  if (deleted > max) {
    deleted = 0;
    r.set_type(OBJ_FREE);
  }
  SetLevels(r, deleted, created);
  if (r.type() != OBJ_FREE && deleted == 1) {
    // A redone deletion leaves the array; when the undo buffer is full it
    // stays here, not live.
    if (AppendToUndoBuffer(n, &r) >= 0)
      records()[index].set_type(OBJ_FREE);
    else
      result = -1;
  }
  const PrimitiveRecord& now = records()[index];
  const bool live = now.type() != OBJ_FREE && IsLive(now);
  if (was_live != live) set_live_count(live_count() + (live ? n : -n));
  return result;
}

int COrvaneDoc::AgeArrayLevels(int from, int to, int max, bool discard_redo) {
  int result = 0;
  // The array moves only when a primitive comes back into it, which the
  // walk over the undo buffer does; ageing the array moves none.
  PrimitiveRecord* const array = records();
  for (int i = std::max(from, 0); i < to;) {
    const PrimitiveRecord& r = array[i];
    if (r.type() == EMARK) break;
    // The step is taken before the ageing, which may free the primitive.
    const int next = NextRecordIndex(i, r);
    // A record without levels has nothing to age: no call for it.
    if (CarriesUndoLevel(r) && AgeArrayPrimitive(i, to, max, discard_redo) < 0)
      result = -1;
    i = next;
  }
  return result;
}

int COrvaneDoc::AgeUndoLevels(bool discard_redo) {
  const int max = UndoMax();
  // Both used counts are taken first: primitives moved during the walks
  // already carry their new levels and are not visited again.
  const int used = used_count();
  int result = AgeUndoBufferLevels(discard_redo, max);
  if (AgeArrayLevels(0, used, max, discard_redo) < 0) result = -1;
  return result;
}

int COrvaneDoc::BeginUndoStepBefore(int end, bool levels_before) {
  undo_count_ = std::min(undo_count_ + 1, UndoMax());
  redo_count_ = 0;
  const int max = UndoMax();
  const int used = used_count();
  int result = AgeUndoBufferLevels(/*discard_redo=*/true, max);
  if (levels_before && AgeArrayLevels(0, std::min(end, used), max, /*discard_redo=*/true) < 0) result = -1;
  return result;
}

void COrvaneDoc::AgeForNewStep(int from, int to) {
  AgeArrayLevels(from, std::min(to, used_count()), UndoMax(), /*discard_redo=*/true);
}

// --- Deleting the selection as a step of its own.

int COrvaneDoc::DeleteSelectionInNewStep(int* deleted_records) {
  const int used = used_count();
  const bool had_buffer = undo_.capacity() > 0;
  const int undo_used_before = undo_.count();
  const int capacity_before = undo_.capacity();
  const bool needs_fresh_room = static_cast<long long>(undo_used_before) + used + 1000 >= capacity_before;

  // Deleting most of a large array into an empty undo buffer that would
  // have to grow into fresh memory for it ("select all", then delete): the
  // array's block becomes the undo buffer, the deleted primitives staying
  // where they stand, and what stays is copied to the same places in a
  // fresh block that becomes the array. Fresh memory, whose every page the
  // kernel clears on its first write, then takes the few records that stay
  // instead of the many that go. Undo, redo and the compaction every command
  // starts with see the two stores as the copying walk leaves them. The
  // count of selected primitives only chooses the way; a stale one costs
  // time, never a record.
  RecordBuffer handed_array;
  const bool hand_over =
      undo_used_before == 0 && needs_fresh_room &&
      static_cast<std::size_t>(capacity()) * kRecordSize >= platform::kLargePageBytes &&
      static_cast<long long>(selected_count()) * 4 >= static_cast<long long>(used) * 3 &&
      (record_limit_for_testing_ <= 0 || capacity() <= record_limit_for_testing_) &&
      handed_array.GrowUntouched(capacity());

  // Room for every record of the array means room for the selection
  // whatever it holds, and no count is needed to know it. Where the buffer
  // lacks that room it grows to what making room for the whole array would
  // give, its new pages left untouched: the walk below counts what it
  // copies, and the capacity is then set to what making room for exactly
  // that gives, as if the selection had been counted first. Counting first
  // would read the whole array once more; untouched pages cost address
  // space only. Only where that much is refused is the selection counted.
  PrimitiveRecord* const array = records();  // the walks below move no record
  bool grown_ahead = false;
  if (!hand_over && needs_fresh_room) {
    const long long ahead = UndoCapacityFor(undo_used_before, capacity_before, used);
    grown_ahead = ahead <= 0x7FFFFFFF &&
                  (record_limit_for_testing_ <= 0 || ahead <= record_limit_for_testing_) &&
                  undo_.GrowUntouched(static_cast<int>(ahead));
  }
  if (!hand_over && static_cast<long long>(undo_used_before) + used + 1000 >= undo_.capacity()) {
    long long total = 0;
    for (int i = 0; i < used; i = NextRecordIndex(i, array[i])) {
      const PrimitiveRecord& r = array[i];
      if (r.type() == EMARK) break;
      if ((r.flag() & kFlagSelected) && IsLive(r)) total += SpanAt(array, i, used);
    }
    // Opening the step changes neither what is live nor what is selected:
    // it frees only primitives that are not live. So the count holds, and
    // where the room cannot be made the three passes run as they are.
    const bool room = total == 0 || (total <= 0x7FFFFFFF && MakeUndoRoom(static_cast<int>(total)));
    if (!room) {
      BeginUndoStep();
      const int result = DeleteSelection(1, deleted_records);
      SelectAll(0, 1, 0);
      return result;
    }
  }

  // The step opens with only the undo buffer aged: the walk below ages
  // the array.
  int result = BeginUndoStepBefore(0, false);
  const int max = UndoMax();

  // One walk over the array: each primitive's levels are aged, a selected
  // live one is copied into the undo buffer and freed, and the selection
  // flag of what stays is cleared (except on locked layers, as SelectAll
  // leaves them). No primitive is moved by the ageing (a new step drops the
  // undone levels first, so no level becomes deleted-at 1), and no live
  // selected primitive is left to redraw.
  //
  // The common records (no levels, or only the undone deletion that a
  // primitive brought back by an Undo carries, which the new step discards)
  // are decided from their header bytes read once, and a deleted one is
  // copied before its header is written: a record written byte by byte and
  // then read whole stalls the processor on every record.
  //
  // Handing the array over, a deleted primitive is marked where it stands
  // instead, and every record that stays is copied into the fresh block at
  // its place and, if it is a primitive, freed in the old one.
  int head = undo_.count();
  const PrimitiveRecord end_marker = had_buffer ? undo_[head] : EndMarkerRecord();
  long long deleted = 0;
  // Kept in locals: the byte writes to records could alias the members.
  PrimitiveRecord* undo = undo_.data();
  PrimitiveRecord* const staying = handed_array.data();
  // A primitive of `n` records at `i` that stays in the array.
  const auto stays = [&](PrimitiveRecord& r, int i) {
    const std::uint8_t type = r.type();
    if (type == OBJ_FREE) return;
    const int n = SpanAt(array, i, used);
    std::copy(&r, &r + n, staying + i);
    // A system record met on its own is passed over by every walk of
    // the undo buffer and dropped by its compaction.
    if (type < kFirstSystemType) r.set_type(OBJ_FREE);
  };
  const auto walk = [&]<bool kHandOver>() {
    // A selected live primitive of `n` records without levels to keep goes
    // to the undo buffer deleted at 1, unselected in both places, and its
    // array record is freed.
    const auto move_to_undo = [&](PrimitiveRecord& r, int n) {
      const auto unselected = static_cast<std::uint8_t>(r.flag() & ~kFlagSelected);
      if constexpr (kHandOver) {
        r.set_flag(unselected);
        r.set_delundo(1);
      } else {
        PrimitiveRecord* to = undo + head;
        if (n == 1) *to = r;
        else std::copy(&r, &r + n, to);
        to->set_flag(unselected);
        to->set_delundo(1);
        r.set_type(OBJ_FREE);
        r.set_flag(unselected);
        r.set_delundo(1);
        head += n;
      }
      deleted += n;
    };
    // Header bytes 8-15 of a primitive of one record without a created-at
    // level: a record count of 0 or 1 (bytes 8-9) and byte 13 zero.
    constexpr std::uint64_t kCountAboveOneAndCreated = 0x0000FF000000FFFEull;
    int i = 0;
    while (i < used) {
      PrimitiveRecord& r = array[i];
      const std::uint8_t type = r.type();
      // Most of a large selection: a selected primitive of one record with
      // no levels, or only the undone deletion that the new step drops, told
      // by one look at its header and moved at once.
      if (static_cast<std::uint8_t>(type - 1) < kFirstSystemType - 1 && (r.flag() & kFlagSelected) &&
          (r.Get<std::uint64_t>(8) & kCountAboveOneAndCreated) == 0 && r.delundo() <= 0) {
        move_to_undo(r, 1);
        ++i;
        continue;
      }
      if (type == EMARK) break;
      // The step is taken first: what follows changes no record count and no
      // record into a system record.
      const int next = NextRecordIndex(i, r);
      const bool primitive = type >= 1 && type < kFirstSystemType;
      const std::int8_t deleted_at = r.delundo(), created_at = r.creundo();
      const bool levels = primitive && (deleted_at != 0 || created_at != 0);
      const bool undone_deletion = levels && created_at == 0 && deleted_at < 0;
      if (levels && !undone_deletion) {
        if (AgeArrayPrimitive(i, used, max, /*discard_redo=*/true) < 0) result = -1;
        undo = undo_.data();
        bool gone = false;
        if (r.flag() & kFlagSelected) {
          if (IsLive(r)) {
            const int n = SpanAt(array, i, used);
            SetRecordDeletedLevel(&r, 1);
            if constexpr (!kHandOver) {
              std::copy(&r, &r + n, undo + head);
              head += n;
              r.set_type(OBJ_FREE);
            }
            deleted += n;
            gone = true;
          } else if (r.type() >= 1 && r.type() < kFirstSystemType && !IsLayerLocked(r.layer())) {
            r.set_flag(r.flag() & ~kFlagSelected);
          }
        }
        if constexpr (kHandOver) {
          if (!gone) stays(r, i);
        }
        i = next;
        continue;
      }
      // Here a primitive is live (its levels are none once the undone
      // deletion is dropped), and anything else is neither aged nor touched.
      if (primitive && (r.flag() & kFlagSelected)) {
        move_to_undo(r, SpanAt(array, i, used));
      } else {
        if (undone_deletion) r.set_delundo(0);
        if constexpr (kHandOver) stays(r, i);
      }
      i = next;
    }
    return i;
  };
  if (hand_over) {
    const int stop = walk.template operator()<true>();
    // Whatever stands from the walk's end on, the array's end marker
    // included, stays as it is.
    std::copy(array + stop, array + used + 1, staying + stop);
    handed_array.set_count(used);
    RecordBuffer old_undo = std::move(undo_);
    undo_ = std::move(records_);
    records_ = std::move(handed_array);
    undo_.set_count(stop);
    undo_[stop] = end_marker;
    // The ageing sends nothing to the undo buffer in a new step; were it
    // ever to, nothing it sent is lost.
    if (old_undo.count() > 0 && AppendToUndoBuffer(old_undo.count(), old_undo.data()) < 0) result = -1;
    NoteRecordsChanged();
  } else {
    walk.template operator()<false>();
    if (deleted > 0) {
      undo_.set_count(head);
      undo_[head] = end_marker;
    }
    if (grown_ahead) {
      // Lowering the capacity only gives back pages never written. Nothing
      // deleted would have made no room at all.
      const long long exact =
          deleted == 0 ? capacity_before : UndoCapacityFor(undo_used_before, capacity_before, deleted);
      if (exact < undo_.capacity()) undo_.Reallocate(static_cast<int>(exact));
    }
  }
  if (deleted_records != nullptr) *deleted_records = static_cast<int>(std::min(deleted, 0x7FFFFFFFLL));
  set_selected_count(0);
  ApplicationForDocument& app = DocumentApplication();
  if (!app.KeepOptionSelect()) app.ClearSelectionModes();
  return result;
}

int COrvaneDoc::LowerUndoLevels() {
  const int max = UndoMax();
  int result = 0;
  const int undo_used = undo_.count();
  const int used = used_count();
  for (int i = 0; i < undo_used;) {
    PrimitiveRecord& r = undo_[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    if (HasLevels(r)) {
      int deleted = StepDown(r.delundo());
      int created = StepDown(r.creundo());
      if (deleted < -max) deleted = 0;
      if (created < -max) created = 0;
      SetLevels(r, deleted, created);
      if (deleted == -1) {
        // An undone deletion comes back, carrying deleted-at -1.
        if (AddPrimitiveForUndo(SpanAt(undo_.data(), i, undo_used), &undo_[i]) >= 0) {
          undo_[i].set_type(OBJ_FREE);
          SetLevels(undo_[i], 0, 0);
        } else {
          result = -1;
        }
      }
    }
    i += step;
  }
  for (int i = 0; i < used;) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    if (HasLevels(r)) {
      const int n = SpanAt(records(), i, used);
      const bool was_live = IsLive(r);
      int deleted = StepDown(r.delundo());
      int created = StepDown(r.creundo());
      if (deleted < -max) deleted = 0;
      if (created < -max) created = 0;
      SetLevels(r, deleted, created);
      if (created == -1) {
        if (AppendToUndoBuffer(n, &r) >= 0)
          records()[i].set_type(OBJ_FREE);
        else
          result = -1;
      }
      const PrimitiveRecord& now = records()[i];
      const bool live = now.type() != OBJ_FREE && IsLive(now);
      if (was_live != live) set_live_count(live_count() + (live ? n : -n));
    }
    i += step;
  }
  return result;
}

// --- Undo and redo.

namespace {

// Primitives of a step: created-at 1 and not deleted in the same step, or
// deleted-at 1 and not created in the same step.
bool CreatedInStep(const PrimitiveRecord& r) {
  return r.type() >= 1 && r.type() < kFirstSystemType && r.creundo() == 1 && r.delundo() != 1;
}
bool DeletedInStep(const PrimitiveRecord& r) {
  return r.type() >= 1 && r.type() < kFirstSystemType && r.delundo() == 1 && r.creundo() != 1;
}

}  // namespace

int COrvaneDoc::UndoStep() {
  if (DocumentApplication().IdleSelect() && selected_count() != 0) SelectAll(0, 1, 1);
  if (!views_.empty()) {
    for (PrimitiveSpan p : WalkPrimitives(records(), used_count())) {
      const PrimitiveRecord& r = records()[p.index];
      if (CreatedInStep(r)) DrawPrimitive(p.index, 0);
    }
    // What the step deleted: in the undo buffer, or still in the array when
    // the buffer could not take it. A layer hidden since stays hidden: its
    // figures come back in the drawing, not on the screen.
    for (PrimitiveSpan p : WalkPrimitives(undo_.data(), undo_.count())) {
      const PrimitiveRecord& r = undo_[p.index];
      if (!DeletedInStep(r) || IsLayerHidden(r.layer())) continue;
      if (IsLayerLocked(r.layer()))
        DrawUndoRecordInViews(&r);
      else
        DrawRecord(&r, 1);
    }
    for (PrimitiveSpan p : WalkPrimitives(records(), used_count())) {
      const PrimitiveRecord& r = records()[p.index];
      if (!DeletedInStep(r) || IsLayerHidden(r.layer())) continue;
      if (IsLayerLocked(r.layer()))
        DrawUndoRecordInViews(&r);
      else
        DrawPrimitive(p.index, 1);
    }
  }
  const int result = LowerUndoLevels();
  CountSelected();
  return result;
}

int COrvaneDoc::RedoStep() {
  if (DocumentApplication().IdleSelect() && selected_count() != 0) SelectAll(0, 1, 1);
  const int result = AgeUndoLevels();
  if (!views_.empty()) {
    for (PrimitiveSpan p : WalkPrimitives(undo_.data(), undo_.count())) {
      const PrimitiveRecord& r = undo_[p.index];
      if (DeletedInStep(r)) DrawRecord(&r, 0);
    }
    for (PrimitiveSpan p : WalkPrimitives(records(), used_count())) {
      const PrimitiveRecord& r = records()[p.index];
      if (DeletedInStep(r)) DrawPrimitive(p.index, 0);
    }
    // As in undo: what comes back on a hidden layer is not drawn.
    for (PrimitiveSpan p : WalkPrimitives(records(), used_count())) {
      const PrimitiveRecord& r = records()[p.index];
      if (!CreatedInStep(r) || IsLayerHidden(r.layer())) continue;
      if (IsLayerLocked(r.layer()))
        DrawUndoRecordInViews(&r);
      else
        DrawPrimitive(p.index, 1);
    }
  }
  CountSelected();
  return result;
}

namespace {

// The checks that undo and redo of `doc` share; true when the document
// goes on.
bool MayChange(const COrvaneDoc& doc, int count, bool undo) {
  if (count <= 0) return false;
  ApplicationForDocument& app = DocumentApplication();
  if (app.InSynchronousInput()) {
    platform::ErrorBeep();
    return false;
  }
  // A command whose step takes input from another drawing only is at work
  // there: it is not asked, or an undo pressed in this drawing's window
  // would take back that drawing's open figure and leave this one's step.
  const COrvaneDoc* working_in = app.CommandInputDrawing();
  if (CommandForDocument* command = app.CurrentCommand(); command && (!working_in || working_in == &doc)) {
    if ((undo ? command->OnUndo(0) : command->OnRedo(0)) != 0) return false;
  }
  return true;
}

void Announce(int prompt, int result) {
  platform::UserServices().SetPromptText(platform::MessageText(prompt));
  DocumentApplication().RepaintMainFrame();
  if (result < 0) platform::ShowMessage(kOutOfMemoryMessage, platform::kMbOk | platform::kMbIconStop);
}

}  // namespace

void COrvaneDoc::OnEditUndo() {
  if (!MayChange(*this, undo_count_, true)) return;
  ApplicationForDocument& app = DocumentApplication();
  if (app.InputMode() == 0 && app.IdleSelectionState() == 1) {
    app.SetIdleSelectionState(0);
    app.RestartModeInput();
  }
  // A running command holds record indexes: compact only without one.
  if (app.CurrentCommand() == nullptr) Compact();
  const int result = UndoStep();
  --undo_count_;
  ++redo_count_;
  // The drawing no longer holds what its file last took (a step taken back
  // after a save): closing must ask again.
  SetModifiedFlag(true);
  Announce(kUndoPrompt, result);
}

void COrvaneDoc::OnEditRedo() {
  if (!MayChange(*this, redo_count_, false)) return;
  if (DocumentApplication().CurrentCommand() == nullptr) Compact();
  const int result = RedoStep();
  --redo_count_;
  ++undo_count_;
  SetModifiedFlag(true);  // as for undo
  Announce(kRedoPrompt, result);
}

bool COrvaneDoc::OnUpdateEditUndo() const { return undo_count_ != 0 && !HasActiveRayTraceView(); }
bool COrvaneDoc::OnUpdateEditRedo() const { return redo_count_ != 0 && !HasActiveRayTraceView(); }

void COrvaneDoc::ClearUndo() {
  ClearUndoLeavingGaps();
  Compact();
}

void COrvaneDoc::ClearUndoLeavingGaps() {
  const int used = used_count();
  for (int i = 0; i < used;) {
    PrimitiveRecord& r = records()[i];
    if (r.type() == EMARK) break;
    const int step = RecordStep(r);
    if (HasLevels(r)) {
      if (r.creundo() < 0 || r.delundo() > 0) r.set_type(OBJ_FREE);
      SetLevels(r, 0, 0);
    }
    i += step;
  }
  StartEmptyUndoBuffer();
}

void COrvaneDoc::StartEmptyUndoBuffer() {
  FreeUndoBuffer();
  AllocUndoBuffer(kUndoBufferRecords);
}

void COrvaneDoc::ResetUndoCounts() {
  undo_count_ = 0;
  redo_count_ = 0;
}

}  // namespace document
