#include "platform/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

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
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  std::uintptr_t first = 0, length = 0;
  if (AlignedInside(data, bytes, page, &first, &length))
    ::madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace platform
