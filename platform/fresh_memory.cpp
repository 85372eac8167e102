#include "platform/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// The whole blocks of `unit` bytes inside [data, data + bytes), or false.
bool AlignedInside(void* data, std::size_t bytes, std::uintptr_t unit, std::uintptr_t* first,
                   std::uintptr_t* length) {
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t begin = (start + unit - 1) & ~(unit - 1);
  const std::uintptr_t end = (start + bytes) & ~(unit - 1);
  if (end <= begin) return false;
  *first = begin;
  *length = end - begin;
  return true;
}

}  // namespace

void AdviseLargePages(void* data, std::size_t bytes) {
  if (data == nullptr || bytes < kLargePageBytes) return;
  std::uintptr_t first = 0, length = 0;
  if (AlignedInside(data, bytes, kLargePageBytes, &first, &length))
    ::madvise(reinterpret_cast<void*>(first), length, MADV_HUGEPAGE);
}

void MakePagesPresent(void* data, std::size_t bytes) {
#ifdef MADV_POPULATE_WRITE
  if (data == nullptr || bytes < kLargePageBytes) return;
  const auto page = static_cast<std::uintptr_t>(SmallPageBytes());
  std::uintptr_t first = 0, length = 0;
  if (AlignedInside(data, bytes, page, &first, &length))
    ::madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

std::size_t SmallPageBytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

void* MapBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  // Advice for the whole mapping, not only its aligned middle: a mapping
  // split into parts of different advice can no longer be remapped whole.
  if (bytes >= kLargePageBytes) ::madvise(block, bytes, MADV_HUGEPAGE);
  return block;
}

void* RemapBlock(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  if (block == nullptr) return MapBlock(new_bytes);
  if (new_bytes == 0) return nullptr;
  void* moved = ::mremap(block, old_bytes, new_bytes, MREMAP_MAYMOVE);
  if (moved != MAP_FAILED) return moved;
  // The kernel refuses to move a block that is no longer one mapping (its
  // parts were advised differently): copy it instead.
  void* fresh = MapBlock(new_bytes);
  if (fresh == nullptr) return nullptr;
  std::memcpy(fresh, block, old_bytes < new_bytes ? old_bytes : new_bytes);
  ::munmap(block, old_bytes);
  return fresh;
}

void UnmapBlock(void* block, std::size_t bytes) {
  if (block != nullptr && bytes != 0) ::munmap(block, bytes);
}

}  // namespace platform
