// Storage of a drawing's block table: entries of 176 bytes (stored byte for
// byte in native files) with a count and an exact capacity, each owning the
// record block of its definition.
//
// The stored entry keeps a 4-byte slot where the record block's address was
// once written; the record blocks are held beside the entries instead.
#pragma once

#include <cstdint>
#include <memory>

#include "geometry/record_buffer.h"

namespace document {

inline constexpr int kBlockDefinitionSize = 176;

struct BlockDefinition {
  std::uint8_t bytes[kBlockDefinitionSize];
};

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

 private:
  std::unique_ptr<BlockDefinition[]> entries_;
  std::unique_ptr<geometry::RecordBuffer[]> records_;
  int count_ = 0;
  int capacity_ = 0;
};

}  // namespace document
