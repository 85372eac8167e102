#include "platform/fresh_memory.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/cpu_count.h"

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
  if (!AlignedInside(data, bytes, page, &first, &length)) return;
  // The kernel clears every fresh page it makes present, at the speed one
  // core writes memory: a block of tens of megabytes (the record array of a
  // large drawing being opened) is made present in parts on a few threads.
  constexpr std::uintptr_t kPart = std::uintptr_t{16} << 20;
  const std::uintptr_t parts = std::min<std::uintptr_t>(
      {length / kPart, 4, static_cast<std::uintptr_t>(UsableProcessors())});
  if (parts < 2) {
    ::madvise(reinterpret_cast<void*>(first), length, MADV_POPULATE_WRITE);
    return;
  }
  // The parts meet on large-page boundaries, so that no large page is
  // split between two threads.
  const std::uintptr_t end = first + length, share = length / parts;
  const auto boundary = [first, end, share, parts](std::uintptr_t part) {
    if (part == 0) return first;
    if (part >= parts) return end;
    return std::max(first, (first + part * share) & ~(kLargePageBytes - 1));
  };
  const auto populate = [&boundary](std::uintptr_t part) {
    const std::uintptr_t begin = boundary(part), stop = boundary(part + 1);
    if (begin < stop) ::madvise(reinterpret_cast<void*>(begin), stop - begin, MADV_POPULATE_WRITE);
  };
  std::vector<std::thread> helpers;
  try {
    for (std::uintptr_t part = 1; part < parts; ++part) helpers.emplace_back(populate, part);
  } catch (const std::system_error&) {
    // No thread to be had: this one makes the rest present.
    for (std::uintptr_t part = helpers.size() + 1; part < parts; ++part) populate(part);
  }
  populate(0);
  for (std::thread& helper : helpers) helper.join();
#else
  (void)data;
  (void)bytes;
#endif
}

std::size_t SmallPageBytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

std::size_t MappedBytes(std::size_t bytes) {
  const std::size_t unit = bytes >= kLargePageBytes ? kLargePageBytes : SmallPageBytes();
  return (bytes + unit - 1) / unit * unit;
}

void* MapBlock(std::size_t bytes) {
  if (bytes == 0) return nullptr;
  const std::size_t length = MappedBytes(bytes);
  const auto map = [](std::size_t n) {
    void* block = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : static_cast<char*>(block);
  };
  char* block = map(length);
  if (block == nullptr) return nullptr;
  if (length >= kLargePageBytes && reinterpret_cast<std::uintptr_t>(block) % kLargePageBytes != 0) {
    // The kernel placed it off a large-page boundary: map a large page more
    // and trim both ends, so that every page of the block can be large.
    ::munmap(block, length);
    char* wider = map(length + kLargePageBytes);
    if (wider == nullptr) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(wider);
    const std::uintptr_t aligned = (start + kLargePageBytes - 1) & ~(kLargePageBytes - 1);
    block = reinterpret_cast<char*>(aligned);
    if (block > wider) ::munmap(wider, block - wider);
    const std::size_t tail = wider + length + kLargePageBytes - (block + length);
    if (tail > 0) ::munmap(block + length, tail);
  }
  // Advice for the whole mapping, not only its aligned middle: a mapping
  // split into parts of different advice can no longer be remapped whole.
  if (length >= kLargePageBytes) ::madvise(block, length, MADV_HUGEPAGE);
  return block;
}

void* RemapBlock(void* block, std::size_t old_bytes, std::size_t new_bytes) {
  if (block == nullptr) return MapBlock(new_bytes);
  if (new_bytes == 0) return nullptr;
  const std::size_t old_length = MappedBytes(old_bytes), new_length = MappedBytes(new_bytes);
  if (new_length == old_length) return block;
  // A mapping of whole large pages is moved to a large-page boundary.
  void* moved = ::mremap(block, old_length, new_length, MREMAP_MAYMOVE);
  if (moved != MAP_FAILED) return moved;
  // The kernel refuses to move a block that is no longer one mapping (its
  // parts were advised differently): copy it instead.
  void* fresh = MapBlock(new_bytes);
  if (fresh == nullptr) return nullptr;
  std::memcpy(fresh, block, old_bytes < new_bytes ? old_bytes : new_bytes);
  ::munmap(block, old_length);
  return fresh;
}

void UnmapBlock(void* block, std::size_t bytes) {
  if (block != nullptr && bytes != 0) ::munmap(block, MappedBytes(bytes));
}

namespace {

// Freed large blocks kept for reuse: a few, and not more bytes in all than
// a handful of large photos, so holding them never matters to the system.
constexpr std::size_t kKeptBlocks = 4;
constexpr std::size_t kKeptBytesAtMost = std::size_t{256} << 20;

struct KeptBlocks {
  std::mutex mutex;
  struct Entry {
    void* block = nullptr;
    std::size_t bytes = 0;  // rounded up to whole small pages
  };
  Entry entries[kKeptBlocks];
  std::size_t next = 0;  // the slot the next kept block replaces
  std::size_t total = 0;
};

KeptBlocks& Kept() {
  // Never destroyed: blocks may be freed by static destructors at exit.
  static KeptBlocks* kept = new KeptBlocks;
  return *kept;
}

std::size_t WholePages(std::size_t bytes) {
  const std::size_t page = SmallPageBytes();
  return (bytes + page - 1) / page * page;
}

}  // namespace

void* AllocateArrayBlock(std::size_t bytes, bool present) {
  if (bytes < kLargePageBytes) return ::operator new(bytes);
  const std::size_t rounded = WholePages(bytes);
  {
    KeptBlocks& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    for (KeptBlocks::Entry& entry : kept.entries) {
      if (entry.block != nullptr && entry.bytes == rounded) {
        void* block = entry.block;
        kept.total -= entry.bytes;
        entry = {};
        return block;
      }
    }
  }
  void* block = MapBlock(bytes);
  if (block == nullptr) {
    // Memory is short: what is kept goes back before giving up.
    ReleaseKeptArrayBlocks();
    block = MapBlock(bytes);
    if (block == nullptr) throw std::bad_alloc();
  }
  if (present) MakePagesPresent(block, bytes);
  return block;
}

void FreeArrayBlock(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (bytes < kLargePageBytes) {
    ::operator delete(block);
    return;
  }
  const std::size_t rounded = WholePages(bytes);
  void* unmap = block;
  std::size_t unmap_bytes = rounded;
  if (rounded <= kKeptBytesAtMost / 2) {
    KeptBlocks& kept = Kept();
    std::lock_guard<std::mutex> lock(kept.mutex);
    // The oldest kept blocks make room for this one.
    for (std::size_t tries = 0; tries < kKeptBlocks && kept.total + rounded > kKeptBytesAtMost; ++tries) {
      KeptBlocks::Entry& oldest = kept.entries[(kept.next + tries) % kKeptBlocks];
      if (oldest.block == nullptr) continue;
      UnmapBlock(oldest.block, oldest.bytes);
      kept.total -= oldest.bytes;
      oldest = {};
    }
    KeptBlocks::Entry& slot = kept.entries[kept.next];
    if (slot.block != nullptr) {
      unmap = slot.block;
      unmap_bytes = slot.bytes;
      kept.total -= slot.bytes;
    } else {
      unmap = nullptr;
    }
    slot = {block, rounded};
    kept.total += rounded;
    kept.next = (kept.next + 1) % kKeptBlocks;
  }
  if (unmap != nullptr) UnmapBlock(unmap, unmap_bytes);
}

void* TakeKeptBlock(std::size_t bytes) noexcept {
  if (bytes < kLargePageBytes) return nullptr;
  const std::size_t wanted = MappedBytes(bytes);
  KeptBlocks& kept = Kept();
  void* block = nullptr;
  std::size_t mapped = 0;
  {
    std::lock_guard<std::mutex> lock(kept.mutex);
    KeptBlocks::Entry* best = nullptr;
    for (KeptBlocks::Entry& entry : kept.entries) {
      if (entry.block == nullptr) continue;
      const std::size_t length = MappedBytes(entry.bytes);
      if (length < wanted || length - wanted > wanted / 4) continue;
      if (best == nullptr || length < MappedBytes(best->bytes)) best = &entry;
    }
    if (best == nullptr) return nullptr;
    block = best->block;
    mapped = MappedBytes(best->bytes);
    kept.total -= best->bytes;
    *best = {};
  }
  if (mapped > wanted) ::munmap(static_cast<char*>(block) + wanted, mapped - wanted);
  return block;
}

void ReleaseKeptArrayBlocks() noexcept {
  KeptBlocks& kept = Kept();
  std::lock_guard<std::mutex> lock(kept.mutex);
  for (KeptBlocks::Entry& entry : kept.entries) {
    if (entry.block != nullptr) UnmapBlock(entry.block, entry.bytes);
    entry = {};
  }
  kept.total = 0;
}

}  // namespace platform
