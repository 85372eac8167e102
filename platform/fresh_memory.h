// Advice to the kernel for large blocks of memory that are about to be
// filled. Faulting fresh memory in small page by small page costs far more
// than filling it, so the drawing's record array, the save's record copy and
// large stream buffers ask for large pages and for all their pages at once.
// Both calls are only advice: a kernel that refuses changes nothing.
#pragma once

#include <cstddef>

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
void* MapBlock(std::size_t bytes);
// The size of a small page, the unit in which blocks are mapped.
std::size_t SmallPageBytes();
void* RemapBlock(void* block, std::size_t old_bytes, std::size_t new_bytes);
void UnmapBlock(void* block, std::size_t bytes);

}  // namespace platform
