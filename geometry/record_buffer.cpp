#include "geometry/record_buffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/fresh_memory.h"

namespace geometry {

RecordBuffer::~RecordBuffer() { FreeBlock(); }

RecordBuffer::RecordBuffer(RecordBuffer&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)),
      mapped_(std::exchange(other.mapped_, false)),
      stale_tail_(std::exchange(other.stale_tail_, false)) {}

RecordBuffer& RecordBuffer::operator=(RecordBuffer&& other) noexcept {
  if (this != &other) {
    FreeBlock();
    records_ = std::exchange(other.records_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    count_ = std::exchange(other.count_, 0);
    mapped_ = std::exchange(other.mapped_, false);
    stale_tail_ = std::exchange(other.stale_tail_, false);
  }
  return *this;
}

void RecordBuffer::FreeBlock() {
  const std::size_t bytes = static_cast<std::size_t>(capacity_) * kRecordSize;
  // A block grown for appends is kept for the next such growth (its pages
  // stay present). Any other goes back at once: kept blocks hold on to the
  // pages the system would hand out next, and fresh pages from further off
  // cost more on their first write here. A mapped block is never under the
  // large size; the test only guards the kinds.
  if (mapped_ && stale_tail_ && bytes >= platform::kLargePageBytes)
    platform::FreeArrayBlock(records_, bytes);
  else if (mapped_)
    platform::UnmapBlock(records_, bytes);
  else
    std::free(records_);
}

RecordBuffer RecordBuffer::CopyOf(const PrimitiveRecord* records, int count) {
  RecordBuffer buffer;
  if (count > 0 && records != nullptr && buffer.Reallocate(count)) {
    std::memcpy(buffer.records_, records, static_cast<std::size_t>(count) * kRecordSize);
    buffer.count_ = count;
  }
  return buffer;
}

void RecordBuffer::set_count(int count) {
  count_ = count < 0 ? 0 : (count > capacity_ ? capacity_ : count);
}

bool RecordBuffer::Reallocate(int capacity) { return Resize(capacity, true); }

bool RecordBuffer::GrowUntouched(int capacity) {
  return capacity <= capacity_ || Resize(capacity, false);
}

bool RecordBuffer::GrowReusing(int capacity) {
  if (capacity <= capacity_) return true;
  const std::size_t bytes = static_cast<std::size_t>(capacity) * kRecordSize;
  if (!mapped_ && bytes >= platform::kLargePageBytes) {
    if (void* kept = platform::TakeKeptBlock(bytes)) {
      const int keep = std::min(count_ + 1, capacity_);
      if (keep > 0) std::memcpy(kept, records_, static_cast<std::size_t>(keep) * kRecordSize);
      FreeBlock();
      records_ = static_cast<PrimitiveRecord*>(kept);
      capacity_ = capacity;
      mapped_ = true;
      stale_tail_ = true;
      return true;
    }
  }
  if (!GrowUntouched(capacity)) return false;
  if (mapped_) stale_tail_ = true;
  return true;
}

bool RecordBuffer::Resize(int capacity, bool make_present) {
  if (capacity < 0) return false;
  if (capacity == capacity_) return true;
  if (capacity == 0) {
    Release();
    return true;
  }
  const std::size_t bytes = static_cast<std::size_t>(capacity) * kRecordSize;
  const std::size_t old_bytes = static_cast<std::size_t>(capacity_) * kRecordSize;
  // Large arrays are mapped on their own, so that growing them step by step
  // never copies them; small ones come from the C allocator.
  const bool map = bytes >= platform::kLargePageBytes;
  PrimitiveRecord* block = nullptr;
  if (records_ != nullptr && map == mapped_) {
    if (map) {
      // A reused block may hold stale bytes in its last page behind the
      // capacity: a growth clears what of them it adds (the pages the
      // kernel adds come zeroed).
      if (stale_tail_ && bytes > old_bytes) {
        const std::size_t stale_end = std::min(bytes, platform::MappedBytes(old_bytes));
        if (stale_end > old_bytes)
          std::memset(reinterpret_cast<char*>(records_) + old_bytes, 0, stale_end - old_bytes);
      }
      block = static_cast<PrimitiveRecord*>(platform::RemapBlock(records_, old_bytes, bytes));
      if (block == nullptr) return false;
      // A shrink keeps the rest of its last page mapped: clear what of it
      // was in use (all of it for a reused block), so that a later growth
      // finds zeros there as on fresh pages.
      if (bytes < old_bytes) {
        const std::size_t mapped = platform::MappedBytes(bytes);
        const std::size_t kept = stale_tail_ ? mapped : std::min(old_bytes, mapped);
        std::memset(reinterpret_cast<char*>(block) + bytes, 0, kept - bytes);
      }
    } else {
      void* grown = std::realloc(records_, bytes);
      if (grown == nullptr) return false;
      block = static_cast<PrimitiveRecord*>(grown);
      if (bytes > old_bytes) std::memset(reinterpret_cast<char*>(block) + old_bytes, 0, bytes - old_bytes);
    }
  } else {
    // A new block, or one that crosses between the two kinds: both kinds
    // come zeroed.
    void* fresh = map ? platform::MapBlock(bytes) : std::calloc(static_cast<std::size_t>(capacity), kRecordSize);
    if (fresh == nullptr) return false;
    block = static_cast<PrimitiveRecord*>(fresh);
    if (records_ != nullptr) {
      std::memcpy(block, records_, std::min(bytes, old_bytes));
      FreeBlock();
    }
    mapped_ = map;
    stale_tail_ = false;
  }
  records_ = block;
  // A mapped block is advised to use large pages when mapped; its fresh
  // pages are made present in one step unless they are kept ahead untouched
  // (only advice: a failure changes nothing).
  if (bytes > old_bytes && map && make_present)
    platform::MakePagesPresent(reinterpret_cast<char*>(records_) + old_bytes, bytes - old_bytes);
  capacity_ = capacity;
  if (count_ > capacity_) count_ = capacity_;
  return true;
}

bool RecordBuffer::Reserve(int extra) {
  if (extra < 0) return false;
  const long long required = static_cast<long long>(count_) + extra;
  if (required < capacity_) return true;
  const long long steps = (required - capacity_) / kGrowthStep + 1;
  const long long capacity = capacity_ + steps * kGrowthStep;
  if (capacity > std::numeric_limits<int>::max()) return false;
  return Reallocate(static_cast<int>(capacity));
}

bool RecordBuffer::Append(const PrimitiveRecord* records, int count) {
  if (count <= 0) return count == 0;
  if (records == nullptr) return false;
  // Records of this buffer itself stay valid across the reallocation.
  const bool own = records_ != nullptr && records >= records_ && records < records_ + capacity_;
  const std::ptrdiff_t own_offset = own ? records - records_ : 0;
  if (!Reserve(count)) return false;
  if (own) records = records_ + own_offset;
  std::memmove(records_ + count_, records, static_cast<std::size_t>(count) * kRecordSize);
  count_ += count;
  return true;
}

bool RecordBuffer::AppendEndMarker() {
  if (!Reserve(0)) return false;
  records_[count_] = EndMarkerRecord();
  return true;
}

void RecordBuffer::Release() {
  FreeBlock();
  records_ = nullptr;
  capacity_ = 0;
  count_ = 0;
  mapped_ = false;
  stale_tail_ = false;
}

}  // namespace geometry
