// The jump list: recently opened and saved drawings, with pinned entries
// that are never dropped. 64 slots, at most 63 in use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/paths.h"

class JumpList {
 public:
  static constexpr int kSlots = 64;
  static constexpr int kMaxEntries = 63;
  static constexpr std::uint32_t kPinned = 1;  // bit 0 of an entry's value

  void Clear();
  // Index of the entry (an existing one with the same path, compared without
  // regard to case, becomes current unchanged), or -1 when the list is full
  // of pinned entries.
  int Add(std::string_view path, std::uint32_t value);
  // The new current index (-1 when the list became empty), or -1 when the
  // index is out of range or the entry is pinned.
  int Remove(int index);
  // Copies the path cut to `size` - 1 bytes (never inside a character) and
  // makes the entry current; -1 when out of range.
  int Get(int index, std::string* path, std::size_t size, std::uint32_t* value);
  int Swap(int first, int second);
  // Sets an entry's flag word (its lock bit); -1 when out of range.
  int SetValue(int index, std::uint32_t value);

  int count() const { return count_; }
  int current() const { return current_; }
  const std::string& path(int index) const { return paths_[index]; }
  std::uint32_t value(int index) const { return values_[index]; }

 private:
  void RemoveAt(int index);

  std::string paths_[kSlots];
  std::uint32_t values_[kSlots] = {};
  int count_ = 0;
  int current_ = 0;
};
