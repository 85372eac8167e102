// Storage of a drawing's block table: entries of 176 bytes (stored byte for
// byte in native files) with a count and an exact capacity, each owning the
// record block of its definition.
//
// The stored entry keeps a 4-byte slot where the record block's address was
// once written; the record blocks are held beside the entries instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "geometry/record_buffer.h"

namespace document {

inline constexpr int kBlockDefinitionSize = 176;

struct BlockDefinition {
  std::uint8_t bytes[kBlockDefinitionSize];
};

// Fields of an entry. The name is Shift-JIS, read only within its 32 bytes
// and stored cut to 31 bytes at a whole character.
inline constexpr int kBlockNameSize = 32;
inline constexpr int kBlockNameMaxBytes = 31;
std::string BlockName(const BlockDefinition& entry);
void SetBlockName(BlockDefinition* entry, std::string_view cp932);
// The name as it would be stored: cut to 31 bytes at a whole character and
// at a zero byte.
std::string StoredBlockName(std::string_view cp932);
// Whether two names are the same block: compared as stored, ASCII letters
// without regard to case, double-byte characters exactly.
bool SameBlockName(std::string_view a, std::string_view b);
int BlockRecordCount(const BlockDefinition& entry);
void SetBlockRecordCount(BlockDefinition* entry, int count);
// Bit 0: a 3D block.
int BlockFlags(const BlockDefinition& entry);
void SetBlockFlags(BlockDefinition* entry, int flags);
// box = minimum x, y, z, maximum x, y, z, relative to the base point.
void GetBlockExtents(const BlockDefinition& entry, double box[6]);
void SetBlockExtents(BlockDefinition* entry, const double box[6]);

class BlockTable {
 public:
  BlockTable() = default;
  ~BlockTable();
  BlockTable(const BlockTable&) = delete;
  BlockTable& operator=(const BlockTable&) = delete;

  // Frees the table first, then allocates `capacity` zeroed entries; false
  // when memory runs out (the table is then empty).
  bool Allocate(int capacity);
  // Sets the capacity to exactly `capacity`, keeping entries that fit and
  // zeroing new ones; false when memory runs out or when it would drop used
  // entries (the table stays as it was).
  bool Resize(int capacity);
  // Frees every definition's record block, then the table.
  void Free();

  int count() const { return count_; }
  void set_count(int count);
  int capacity() const { return capacity_; }

  BlockDefinition* entry(int index);
  const BlockDefinition* entry(int index) const;
  // The record block owned by entry `index` (empty when it has none).
  geometry::RecordBuffer* records(int index);
  const geometry::RecordBuffer* records(int index) const;

  // Index of the first entry 0 .. count - 1 whose name equals `name`
  // (compared as stored, ASCII letters without regard to case); -1.
  int Find(std::string_view name) const;
  // Frees the entry's record block and moves the later entries down; the
  // slot freed at the end is zeroed. False for an index outside the count.
  bool Erase(int index);

 private:
  std::unique_ptr<BlockDefinition[]> entries_;
  std::unique_ptr<geometry::RecordBuffer[]> records_;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace document
