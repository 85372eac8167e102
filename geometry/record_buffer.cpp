#include "geometry/record_buffer.h"

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/fresh_memory.h"

namespace geometry {

RecordBuffer::~RecordBuffer() { std::free(records_); }

RecordBuffer::RecordBuffer(RecordBuffer&& other) noexcept
    : records_(std::exchange(other.records_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)) {}

RecordBuffer& RecordBuffer::operator=(RecordBuffer&& other) noexcept {
  if (this != &other) {
    std::free(records_);
    records_ = std::exchange(other.records_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    count_ = std::exchange(other.count_, 0);
  }
  return *this;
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

bool RecordBuffer::Reallocate(int capacity) {
  if (capacity < 0) return false;
  if (capacity == capacity_) return true;
  if (capacity == 0) {
    Release();
    return true;
  }
  const std::size_t bytes = static_cast<std::size_t>(capacity) * kRecordSize;
  if (records_ == nullptr) {
    // A new block comes zeroed without being filled: a small one (a new
    // drawing's array) is made present only where it is used; a large one
    // is made present at once, as a large growth is.
    void* block = std::calloc(static_cast<std::size_t>(capacity), kRecordSize);
    if (block == nullptr) return false;
    records_ = static_cast<PrimitiveRecord*>(block);
    // Only advice: a failure of either changes nothing.
    platform::AdviseLargePages(records_, bytes);
    platform::MakePagesPresent(records_, bytes);
  } else {
    // realloc moves large blocks by remapping pages instead of copying them.
    void* grown = std::realloc(records_, bytes);
    if (grown == nullptr) return false;
    records_ = static_cast<PrimitiveRecord*>(grown);
    if (capacity > capacity_) {
      const std::size_t fresh = static_cast<std::size_t>(capacity - capacity_) * kRecordSize;
      // Only advice: a failure of either changes nothing.
      platform::AdviseLargePages(records_, bytes);
      platform::MakePagesPresent(records_ + capacity_, fresh);
      std::memset(records_ + capacity_, 0, fresh);
    }
  }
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
  std::free(records_);
  records_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}

}  // namespace geometry
