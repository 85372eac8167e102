// Advice to the kernel for large blocks of memory that are about to be
// filled. Faulting fresh memory in small page by small page costs far more
// than filling it, so the drawing's record array, the save's record copy and
// large stream buffers ask for large pages and for all their pages at once.
// Both calls are only advice: a kernel that refuses changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace platform {

// Blocks from this size on are worth the advice (one large page).
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

// Asks for large pages for the large pages lying wholly inside the block.
void AdviseLargePages(void* data, std::size_t bytes);

// Makes the whole small pages inside the block present and writable in one
// step. Blocks under kLargePageBytes are left alone.
void MakePagesPresent(void* data, std::size_t bytes);

// Blocks mapped on their own, for large arrays that grow in small steps.
// Growing such a block moves no bytes: the kernel moves its pages. (The C
// allocator maps large blocks only while its adaptive threshold stays below
// their size; once a few large blocks were freed it serves them from the
// heap, and then every growth copies the whole array.) New bytes read zero.
// Null when memory is refused; a refused remap leaves the block as it was.
// A block of kLargePageBytes or more is mapped in whole large pages on a
// large-page boundary, so that all of it can be served by large pages: an
// unaligned block, or one with a ragged end, gets small pages at both ends,
// and each of those costs the kernel a fault of its own.
void* MapBlock(std::size_t bytes);
// The size of a small page, the unit in which small blocks are mapped.
std::size_t SmallPageBytes();
// The bytes a block of `bytes` really maps: whole small pages, or whole
// large pages from kLargePageBytes on. Bytes past `bytes` read zero until
// written.
std::size_t MappedBytes(std::size_t bytes);
void* RemapBlock(void* block, std::size_t old_bytes, std::size_t new_bytes);
void UnmapBlock(void* block, std::size_t bytes);

// A block for the allocators below: from kLargePageBytes on mapped on its
// own (and, with `present`, made present at once), smaller ones from the
// heap. Throws std::bad_alloc when memory is refused. Its bytes are
// unspecified: a large block may be one freed a moment ago.
void* AllocateArrayBlock(std::size_t bytes, bool present);
// Frees a block of AllocateArrayBlock. The last few large blocks freed are
// kept (a bounded amount) and handed out again for a request of the same
// size: an image editor makes and drops pictures of one size over and over,
// and fresh pages cost the kernel a clearing pass each time.
void FreeArrayBlock(void* block, std::size_t bytes) noexcept;
// Gives the kept blocks back to the system.
void ReleaseKeptArrayBlocks() noexcept;
// Takes the kept block that fits `bytes` best for a caller that grows a
// large array into it: one that maps at least MappedBytes(bytes) and at
// most a quarter more, trimmed to MappedBytes(bytes), so that it is a block
// of `bytes` as MapBlock maps it. Its pages are present already, and its
// bytes are whatever its last owner left. Null when no kept block fits.
void* TakeKeptBlock(std::size_t bytes) noexcept;

// An allocator for large pixel and byte arrays that are filled right after
// they are made: large blocks are mapped on their own with large pages, and
// growing the vector leaves the new elements uninitialised instead of
// zeroing bytes that are about to be overwritten. Callers that need zeros
// ask for them (`assign(n, 0)`).
template <class T>
struct FreshAllocator {
  using value_type = T;
  FreshAllocator() = default;
  template <class U>
  FreshAllocator(const FreshAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(AllocateArrayBlock(n * sizeof(T), false)); }
  void deallocate(T* p, std::size_t n) noexcept { FreeArrayBlock(p, n * sizeof(T)); }
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <class U>
  bool operator==(const FreshAllocator<U>&) const noexcept { return true; }
};

using FreshBytes = std::vector<std::uint8_t, FreshAllocator<std::uint8_t>>;

// An allocator for large blocks that are zeroed or copied into as soon as
// they are made (pictures): blocks of kLargePageBytes and more are mapped on
// their own with large pages and made present in one step, so filling them
// faults no small page after small page. Elements are value-initialised as
// with std::allocator, so a resized vector reads zeros.
template <class T>
struct PresentAllocator {
  using value_type = T;
  PresentAllocator() = default;
  template <class U>
  PresentAllocator(const PresentAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(AllocateArrayBlock(n * sizeof(T), true)); }
  void deallocate(T* p, std::size_t n) noexcept { FreeArrayBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PresentAllocator<U>&) const noexcept { return true; }
};

using PresentBytes = std::vector<std::uint8_t, PresentAllocator<std::uint8_t>>;

}  // namespace platform
