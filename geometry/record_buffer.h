// An owned run of primitive records: the drawing's array, work arrays, and
// every buffer of records handed between the document and its callers.
//
// The buffer owns its memory (moving hands it over, destruction frees it),
// counts in records, and keeps its capacity exactly as asked: growth rules
// belong to the owner (the drawing's capacity is shown to users), and new
// records are zero-filled (GrowReusing alone says otherwise). Allocation
// failure is reported, never thrown, and leaves the buffer as it was. The
// large block of a buffer grown by GrowReusing is kept a while when freed,
// for the next such growth (platform/fresh_memory.h).
#pragma once

#include <cstddef>

#include "geometry/primitive_record.h"

namespace geometry {

class RecordBuffer {
 public:
  // Growth step of work arrays.
  static constexpr int kGrowthStep = 1024;

  RecordBuffer() = default;
  ~RecordBuffer();
  RecordBuffer(RecordBuffer&& other) noexcept;
  RecordBuffer& operator=(RecordBuffer&& other) noexcept;
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;

  // A copy of `count` records (capacity = count). An empty buffer when
  // memory runs out.
  static RecordBuffer CopyOf(const PrimitiveRecord* records, int count);

  PrimitiveRecord* data() { return records_; }
  const PrimitiveRecord* data() const { return records_; }
  PrimitiveRecord& operator[](int i) { return records_[i]; }
  const PrimitiveRecord& operator[](int i) const { return records_[i]; }

  // Records allocated.
  int capacity() const { return capacity_; }
  // Records in use; the owner's business where an end marker stands.
  int count() const { return count_; }
  // Sets the count of records in use (0 .. capacity).
  void set_count(int count);
  bool empty() const { return count_ == 0; }

  // Sets the capacity to exactly `capacity` records, keeping the contents
  // that fit and zero-filling new records; the count is cut to the new
  // capacity. False when memory runs out or the capacity is negative or too
  // large (nothing changes).
  bool Reallocate(int capacity);
  // Raises the capacity to `capacity` as Reallocate does (never lowers it),
  // but leaves the fresh pages of a large block untouched: room kept ahead
  // for a worst case that is seldom filled costs address space, and the
  // kernel supplies each page, zeroed, on its first write.
  bool GrowUntouched(int capacity);
  // Raises the capacity to `capacity` as GrowUntouched does, for a buffer
  // whose records behind the count are written before they are ever read
  // (the undo buffer: appends behind the end marker at its count). A small
  // buffer growing large takes the block of such a buffer freed a moment
  // ago when one fits (pages present, where fresh pages cost the kernel a
  // clearing pass on their first write), and its own block is kept when
  // freed. The records up to and at the count are kept; those behind it
  // hold stale bytes until written. False when memory runs out.
  bool GrowReusing(int capacity);

  // Makes sure `extra` more records and one spare record (room for an end
  // marker) fit behind the count: when count + extra reaches the capacity it
  // rises by whole steps of kGrowthStep records until it exceeds it. False
  // when memory runs out.
  bool Reserve(int extra);

  // Appends records behind the count (growing as Reserve does); false when
  // memory runs out (nothing appended).
  bool Append(const PrimitiveRecord* records, int count);
  bool Append(const PrimitiveRecord& record) { return Append(&record, 1); }

  // Writes an end marker behind the last used record without counting it.
  bool AppendEndMarker();

  // Frees the memory: capacity and count become 0.
  void Release();

 private:
  bool Resize(int capacity, bool make_present);
  // Frees the block by the way it was had.
  void FreeBlock();

  PrimitiveRecord* records_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
  bool mapped_ = false;  // mapped on its own (large), else from the C allocator
  // A block grown for appends: kept when freed, and its bytes behind the
  // capacity may not be zero, so growth clears what it adds there.
  bool stale_tail_ = false;
};

}  // namespace geometry
