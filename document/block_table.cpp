#include "document/block_table.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace document {

BlockTable::~BlockTable() { Free(); }

bool BlockTable::Allocate(int capacity) {
  Free();
  if (capacity < 0) return false;
  std::unique_ptr<BlockDefinition[]> entries(new (std::nothrow) BlockDefinition[capacity]());
  std::unique_ptr<geometry::RecordBuffer[]> records(
      new (std::nothrow) geometry::RecordBuffer[capacity]);
  if (capacity > 0 && (!entries || !records)) return false;
  entries_ = std::move(entries);
  records_ = std::move(records);
  capacity_ = capacity;
  return true;
}

bool BlockTable::Resize(int capacity) {
  if (capacity < count_) return false;
  std::unique_ptr<BlockDefinition[]> entries(new (std::nothrow) BlockDefinition[capacity]());
  std::unique_ptr<geometry::RecordBuffer[]> records(
      new (std::nothrow) geometry::RecordBuffer[capacity]);
  if (capacity > 0 && (!entries || !records)) return false;
  const int kept = std::min(capacity, capacity_);
  if (kept > 0) std::memcpy(entries.get(), entries_.get(), sizeof(BlockDefinition) * kept);
  for (int i = 0; i < kept; ++i) records[i] = std::move(records_[i]);
  entries_ = std::move(entries);
  records_ = std::move(records);
  capacity_ = capacity;
  return true;
}

void BlockTable::Free() {
  records_.reset();  // each record block is freed with its buffer
  entries_.reset();
  count_ = 0;
  capacity_ = 0;
}

void BlockTable::set_count(int count) { count_ = std::clamp(count, 0, capacity_); }

BlockDefinition* BlockTable::entry(int index) {
  return index >= 0 && index < capacity_ ? &entries_[index] : nullptr;
}
const BlockDefinition* BlockTable::entry(int index) const {
  return index >= 0 && index < capacity_ ? &entries_[index] : nullptr;
}
geometry::RecordBuffer* BlockTable::records(int index) {
  return index >= 0 && index < capacity_ ? &records_[index] : nullptr;
}
const geometry::RecordBuffer* BlockTable::records(int index) const {
  return index >= 0 && index < capacity_ ? &records_[index] : nullptr;
}

}  // namespace document
