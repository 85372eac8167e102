/*
 * Holds block definitions in two parallel arrays, the raw 176-byte entries and the record buffers
 * they own, matched by index. Fields are read and written at fixed byte offsets, so an entry keeps
 * its stored layout in memory. Names are cut to their stored form before any comparison, so a long
 * name finds the entry it would have been stored as. Slots from the count up to the capacity can
 * be reached too, which lets a caller fill a new slot first and raise the count only once it has
 * succeeded.
 */
#include "document/block_table.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "geometry/primitive_record.h"
#include "platform/cp932.h"

namespace document {

BlockTable::~BlockTable() { Free(); }

bool BlockTable::Allocate(int capacity) {
  Free();
  if (capacity < 0) return false;
  // The trailing parentheses zero the entries; nothrow turns a lack of memory into a null pointer
  // that is tested below.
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
  // The count is never negative, so this also refuses a negative capacity.
  if (capacity < count_) return false;
  std::unique_ptr<BlockDefinition[]> entries(new (std::nothrow) BlockDefinition[capacity]());
  std::unique_ptr<geometry::RecordBuffer[]> records(
      new (std::nothrow) geometry::RecordBuffer[capacity]);
  if (capacity > 0 && (!entries || !records)) return false;
  // Slots past the count are carried over as well. Both new arrays exist before the old ones are
  // touched, so a failure above changes nothing. Pointers obtained earlier from entry() or
  // records() are invalid afterwards.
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

namespace {

// The stored form of a name as a view into it: cut at a zero byte and to
// 31 bytes at a whole character.
std::string_view StoredNameView(std::string_view cp932) {
  // The result points into the caller's bytes and lives only as long as they do. A name of 30
  // ASCII letters and one double-byte character has 32 bytes and is cut to 30, since byte 31 would
  // split the character.
  const std::size_t zero = cp932.find('\0');
  if (zero != std::string_view::npos) cp932 = cp932.substr(0, zero);
  return platform::TruncateCp932(cp932, kBlockNameMaxBytes);
}

// Two names in their stored form: ASCII letters without regard to case,
// double-byte characters exactly.
bool StoredNamesMatch(std::string_view x, std::string_view y) {
  if (x.size() != y.size()) return false;
  for (std::size_t k = 0; k < x.size(); ++k) {
    unsigned char p = static_cast<unsigned char>(x[k]);
    unsigned char q = static_cast<unsigned char>(y[k]);
    // A Shift-JIS trail byte can have the value of an ASCII letter, so folding it would make
    // different characters equal, such as 83 41 and 83 61. A lead byte in last place has no trail
    // byte and is compared as a single byte.
    if (platform::IsCp932LeadByte(p) && k + 1 < x.size()) {
      // The trail byte of a double-byte character is compared exactly.
      if (p != q || x[k + 1] != y[k + 1]) return false;
      ++k;
      continue;
    }
    if (p >= 'a' && p <= 'z') p = static_cast<unsigned char>(p - 32);
    if (q >= 'a' && q <= 'z') q = static_cast<unsigned char>(q - 32);
    if (p != q) return false;
  }
  return true;
}

// An entry's name as read from its 32 bytes, up to a zero byte.
std::string_view EntryName(const BlockDefinition& entry) {
  const char* text = reinterpret_cast<const char*>(entry.bytes);
  std::size_t n = 0;
  while (n < kBlockNameSize && text[n] != 0) ++n;
  return std::string_view(text, n);
}

}  // namespace

std::string BlockName(const BlockDefinition& entry) { return std::string(EntryName(entry)); }

std::string StoredBlockName(std::string_view cp932) {
  return std::string(StoredNameView(cp932));
}

void SetBlockName(BlockDefinition* entry, std::string_view cp932) {
  // The name is copied before the entry is cleared, so it may be a view into this same entry. At
  // most 31 bytes are written, which leaves a closing zero.
  const std::string stored = StoredBlockName(cp932);
  std::memset(entry->bytes, 0, kBlockNameSize);
  std::memcpy(entry->bytes, stored.data(), stored.size());
}

int BlockRecordCount(const BlockDefinition& entry) {
  return geometry::le::Load<std::int32_t>(entry.bytes + 36);
}
void SetBlockRecordCount(BlockDefinition* entry, int count) {
  geometry::le::Store<std::int32_t>(entry->bytes + 36, count);
}
int BlockFlags(const BlockDefinition& entry) {
  return geometry::le::Load<std::int32_t>(entry.bytes + 40);
}
void SetBlockFlags(BlockDefinition* entry, int flags) {
  geometry::le::Store<std::int32_t>(entry->bytes + 40, flags);
}
void GetBlockExtents(const BlockDefinition& entry, double box[6]) {
  // The entry stores the maximum at 112 and the minimum at 136, the reverse of their order in box:
  // for k = 1 the minimum y is at 144 and the maximum y at 120.
  for (int k = 0; k < 3; ++k) {
    box[k] = geometry::le::Load<double>(entry.bytes + 136 + 8 * k);
    box[3 + k] = geometry::le::Load<double>(entry.bytes + 112 + 8 * k);
  }
}
void SetBlockExtents(BlockDefinition* entry, const double box[6]) {
  for (int k = 0; k < 3; ++k) {
    geometry::le::Store<double>(entry->bytes + 136 + 8 * k, box[k]);
    geometry::le::Store<double>(entry->bytes + 112 + 8 * k, box[3 + k]);
  }
}

bool SameBlockName(std::string_view a, std::string_view b) {
  return StoredNamesMatch(StoredNameView(a), StoredNameView(b));
}

int BlockTable::Find(std::string_view name) const {
  // Every reference of a drawing looks its block up by name: the name is
  // cut to its stored form once, and the entries are compared in place.
  const std::string_view wanted = StoredNameView(name);
  for (int i = 0; i < count_; ++i)
    if (StoredNamesMatch(StoredNameView(EntryName(entries_[i])), wanted)) return i;
  return -1;
}

bool BlockTable::Erase(int index) {
  if (index < 0 || index >= count_) return false;
  records_[index].Release();
  // Entry and buffer move together to keep the two arrays matched. Erasing index 1 of 4 moves 2 to
  // 1 and 3 to 2, then clears slot 3, so indexes and pointers held for later entries no longer
  // fit.
  for (int i = index; i + 1 < count_; ++i) {
    entries_[i] = entries_[i + 1];
    records_[i] = std::move(records_[i + 1]);
  }
  --count_;
  std::memset(entries_[count_].bytes, 0, kBlockDefinitionSize);
  records_[count_].Release();
  return true;
}

// Changes only the count: entries are neither cleared nor freed when it drops.
void BlockTable::set_count(int count) { count_ = std::clamp(count, 0, capacity_); }

BlockDefinition* BlockTable::entry(int index) {
  // The bound is the capacity, not the count, so the slot just past the last used entry can be
  // filled before it is counted.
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
