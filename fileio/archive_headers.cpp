/*
 * Reads the stored sizes straight from the raw bytes, without decompressing anything. For ZIP it
 * searches backwards for the end record, walks the central directory that record points to and
 * sorts the result by local header offset; for LHA it hops from header to header from the front.
 * Both results are matched to members by position alone, so an entry must never be skipped: a bad
 * header ends the list, and what was gathered before it is returned.
 */
#include "fileio/archive_headers.h"

#include <algorithm>
#include <utility>

namespace fileio {
namespace {

// The caller must have checked that `at + 1` is inside `s`. The bytes are little-endian (34 12
// gives 0x1234), and the casts keep bytes from 0x80 up from being sign-extended into the upper
// bits.
std::uint32_t Read16(std::string_view s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}
std::uint32_t Read32(std::string_view s, std::size_t at) {
  return Read16(s, at) | (Read16(s, at + 2) << 16);
}

constexpr std::size_t kZipEndRecord = 22;
constexpr std::size_t kZipCentralHeader = 46;

}  // namespace

std::vector<std::optional<std::uint64_t>> ZipCompressedSizes(std::string_view archive) {
  std::vector<std::optional<std::uint64_t>> sizes;
  if (archive.size() < kZipEndRecord) return sizes;
  // The end record lies within the last 64 KB + 22 bytes (its comment is at
  // most 65535 bytes); the last signature found wins.
  const std::size_t lowest = archive.size() > 0xFFFF + kZipEndRecord
                                 ? archive.size() - (0xFFFF + kZipEndRecord)
                                 : 0;
  std::size_t end = std::string_view::npos;
  // The test decrements `at` before the body runs, so positions size - 22 down to `lowest` are
  // tried without the unsigned value wrapping. With exactly 22 bytes `at` starts at 1 and only
  // position 0 is tried.
  for (std::size_t at = archive.size() - kZipEndRecord + 1; at-- > lowest;) {
    if (Read32(archive, at) == 0x06054b50) {
      end = at;
      break;
    }
  }
  if (end == std::string_view::npos) return sizes;
  const std::uint32_t count = Read16(archive, end + 10);
  const std::uint64_t directory_size = Read32(archive, end + 12);
  const std::uint64_t directory_offset = Read32(archive, end + 16);
  // From here on the directory is known to end at or before the end record, so `limit` lies inside
  // the archive.
  if (directory_offset > end || directory_size > end - directory_offset) return sizes;
  std::vector<std::pair<std::uint32_t, std::optional<std::uint64_t>>> by_offset;
  std::size_t at = directory_offset;
  const std::size_t limit = directory_offset + directory_size;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (at + kZipCentralHeader > limit || Read32(archive, at) != 0x02014b50) break;
    const std::uint32_t compressed = Read32(archive, at + 20);
    const std::size_t variable =
        std::size_t{Read16(archive, at + 28)} + Read16(archive, at + 30) + Read16(archive, at + 32);
    // The check above guarantees that the fixed part fits, so this subtraction cannot wrap, and
    // `at` never passes `limit`.
    if (variable > limit - at - kZipCentralHeader) break;
    std::optional<std::uint64_t> size;
    if (compressed != 0xFFFFFFFFu) size = compressed;  // a ZIP64 size is left unknown
    by_offset.emplace_back(Read32(archive, at + 42), size);
    at += kZipCentralHeader + variable;
  }
  // Members come out of the reader in the order of their local headers.
  std::stable_sort(by_offset.begin(), by_offset.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : by_offset) sizes.push_back(entry.second);
  return sizes;
}

std::vector<std::optional<std::uint64_t>> LhaCompressedSizes(std::string_view archive) {
  std::vector<std::optional<std::uint64_t>> sizes;
  std::size_t at = 0;
  while (at + 22 <= archive.size() && archive[at] != 0) {
    const unsigned level = static_cast<unsigned char>(archive[at + 20]);
    const std::uint64_t packed = Read32(archive, at + 7);
    std::uint64_t header = 0, data = packed;
    if (level == 0 || level == 1) {
      // The first byte leaves itself and the checksum byte out of the count: 25 there means a
      // header of 27 bytes.
      header = 2 + static_cast<unsigned char>(archive[at]);
      if (level == 1) {
        // The stored size of a level-1 member counts its extended headers.
        std::uint64_t extended = 0;
        std::size_t next_at = at + header - 2;
        if (next_at + 2 > archive.size()) break;
        std::uint32_t next = Read16(archive, next_at);
        std::size_t ext = at + header;
        while (next != 0) {
          // Each extended header ends with the two-byte size of the next one, and zero ends the
          // chain. With a stored size of 1000 and extended headers of 20 and 30 bytes, the data is
          // 950 bytes.
          if (next < 3 || extended + next > packed || ext + next > archive.size()) return sizes;
          extended += next;
          ext += next;
          next = Read16(archive, ext - 2);
        }
        data = packed - extended;
      }
    } else if (level == 2) {
      header = Read16(archive, at);
    } else {
      break;  // other header levels are not measured
    }
    if (header < 22 || header + packed > archive.size() - at) break;
    sizes.emplace_back(data);
    // Steps by `packed`, not `data`, because the extended headers of a level-1 member lie inside
    // that span.
    at += header + packed;
  }
  return sizes;
}

}  // namespace fileio
