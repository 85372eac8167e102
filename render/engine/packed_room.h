// Room for the scene's tables and the packed grid in memory a rendering
// already holds: the block of records of its copy of the drawing, whose
// records are spent once the scene build has walked past them. Its pages
// are present, so the tables laid in it take no fresh pages (each of which
// the kernel clears on its first write), and the block is given back to the
// system once, when the rendering ends, instead of in the middle of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace render::engine {

// A run of bytes handed out front to back and taken back all at once.
class PackedRoom {
 public:
  void Reset(void* data = nullptr, std::size_t bytes = 0) {
    begin_ = floor_ = next_ = static_cast<std::byte*>(data);
    end_ = begin_ + (data != nullptr ? bytes : 0);
  }
  // Everything handed out since the last KeepTaken is free again.
  void Rewind() { next_ = floor_; }
  // What is handed out so far outlives every Rewind: the tables laid
  // before the packed grid, which is dropped and laid anew on its own.
  void KeepTaken() { floor_ = next_; }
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
  std::byte* floor_ = nullptr;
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

// A RoomAllocator whose arrays, while they lie in their room, leave the
// bytes of elements added without a value as they were: a table laid over
// records the build has yet to read must not clear them, and the build
// writes every element before anything reads it. In the heap, and in an
// array without a room, such elements are value-initialised as usual.
template <class T>
struct InPlaceAllocator : RoomAllocator<T> {
  InPlaceAllocator() = default;
  explicit InPlaceAllocator(PackedRoom* r) noexcept : RoomAllocator<T>(r) {}
  template <class U>
  InPlaceAllocator(const InPlaceAllocator<U>& other) noexcept : RoomAllocator<T>(other.room) {}
  template <class U>
  struct rebind {
    using other = InPlaceAllocator<U>;
  };

  template <class U>
  void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U())) {
    static_assert(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>);
    if (this->room != nullptr && this->room->Holds(p)) return;
    ::new (static_cast<void*>(p)) U();
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace render::engine
