// Room for the packed grid in memory a rendering already holds: the block
// of records its copy of the drawing gave back once the scene was built.
// Its pages are present, so the grid laid in it takes no fresh pages (each
// of which the kernel clears on its first write), and the block is given
// back to the system once, when the rendering ends, instead of in the
// middle of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace render::engine {

// A run of bytes handed out front to back and taken back all at once.
class PackedRoom {
 public:
  void Reset(void* data = nullptr, std::size_t bytes = 0) {
    begin_ = next_ = static_cast<std::byte*>(data);
    end_ = begin_ + (data != nullptr ? bytes : 0);
  }
  // Everything handed out is free again.
  void Rewind() { next_ = begin_; }
  // `bytes` aligned to `alignment` (a power of two), or null when they do
  // not fit.
  void* Take(std::size_t bytes, std::size_t alignment) {
    if (begin_ == nullptr) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(next_);
    const std::uintptr_t aligned = (at + alignment - 1) & ~(std::uintptr_t{alignment} - 1);
    const auto left = static_cast<std::size_t>(reinterpret_cast<std::uintptr_t>(end_) - at);
    if (aligned - at > left || bytes > left - (aligned - at)) return nullptr;
    next_ = reinterpret_cast<std::byte*>(aligned + bytes);
    return reinterpret_cast<void*>(aligned);
  }
  bool Holds(const void* p) const {
    const auto* b = static_cast<const std::byte*>(p);
    return begin_ != nullptr && b >= begin_ && b < end_;
  }

 private:
  std::byte* begin_ = nullptr;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
};

// An allocator that takes its blocks from a room while they fit there and
// from the heap otherwise; blocks of the room are never freed one by one.
// Moving a container moves its allocator with it, so that a container
// moved out of a function keeps its blocks.
template <class T>
struct RoomAllocator {
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  RoomAllocator() = default;
  explicit RoomAllocator(PackedRoom* r) noexcept : room(r) {}
  template <class U>
  RoomAllocator(const RoomAllocator<U>& other) noexcept : room(other.room) {}

  T* allocate(std::size_t n) {
    if (room != nullptr)
      if (void* p = room->Take(n * sizeof(T), alignof(T))) return static_cast<T*>(p);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (room != nullptr && room->Holds(p)) return;
    std::allocator<T>().deallocate(p, n);
  }
  template <class U>
  bool operator==(const RoomAllocator<U>& other) const noexcept {
    return room == other.room;
  }

  PackedRoom* room = nullptr;
};

}  // namespace render::engine
