/*
 * Stores the jump history in parallel arrays: paths_[i] and values_[i] form one entry, slots 0 to
 * count_ - 1 are in use in order of arrival unless swapped, and current_ is the position in the
 * history.
 */
#include "app/jump_list.h"

#include <utility>

void JumpList::Clear() {
  for (int i = 0; i < kSlots; ++i) {
    paths_[i].clear();
    values_[i] = 0;
  }
  count_ = 0;
  current_ = 0;
}

// Expects a valid index and leaves current_ to the caller.
void JumpList::RemoveAt(int index) {
  for (int i = index; i + 1 < count_; ++i) {
    paths_[i] = std::move(paths_[i + 1]);
    values_[i] = values_[i + 1];
  }
  paths_[count_ - 1].clear();
  values_[count_ - 1] = 0;
  --count_;
}

int JumpList::Add(std::string_view path, std::uint32_t value) {
  for (int i = 0; i < count_; ++i) {
    // A known path keeps its place and its old value; it only becomes current.
    if (platform::EqualsPathNoCase(paths_[i], path)) {
      current_ = i;
      return i;
    }
  }
  if (count_ >= kMaxEntries) {
    int oldest = -1;
    for (int i = 0; i < count_ && oldest < 0; ++i)
      if (!(values_[i] & kPinned)) oldest = i;
    // With every entry locked there is no room to make, and the new one is refused.
    if (oldest < 0) return -1;
    RemoveAt(oldest);
  }
  paths_[count_] = std::string(path);
  values_[count_] = value;
  current_ = count_;
  return count_++;
}

int JumpList::Remove(int index) {
  if (index < 0 || index >= count_ || (values_[index] & kPinned)) return -1;
  RemoveAt(index);
  // The following entry has moved into index; after removing the last one its predecessor becomes
  // current, or -1 when none is left.
  current_ = index < count_ - 1 ? index : count_ - 1;
  return current_;
}

int JumpList::Get(int index, std::string* path, std::size_t size, std::uint32_t* value) {
  if (index < 0 || index >= count_ || size == 0) return -1;
  const std::string& text = paths_[index];
  std::size_t length = text.size() < size - 1 ? text.size() : size - 1;
  // Step back over continuation bytes so no character is cut in half.
  if (length < text.size())
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
  if (path) *path = text.substr(0, length);
  if (value) *value = values_[index];
  // Reading an entry also makes it current.
  current_ = index;
  return index;
}

int JumpList::Swap(int first, int second) {
  if (first < 0 || first >= count_ || second < 0 || second >= count_) return -1;
  std::swap(paths_[first], paths_[second]);
  std::swap(values_[first], values_[second]);
  return 0;
}

int JumpList::SetValue(int index, std::uint32_t value) {
  if (index < 0 || index >= count_) return -1;
  values_[index] = value;
  return 0;
}
