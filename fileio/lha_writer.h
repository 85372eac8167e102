// Writing LHA archives: members with level-0 headers, stored (-lh0-) or
// compressed with -lh5- (8 KB window, LZ77 and static Huffman blocks), each
// with its CRC-16. Level-0 headers carry the CP932 name and the MS-DOS time
// that every LHA reader understands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileio {

// CRC-16 as LHA computes it (reflected polynomial 0xA001, initial value 0).
std::uint16_t LhaCrc16(std::string_view data, std::uint16_t crc = 0);

// The -lh5- stream of `data` (empty for empty data).
std::string CompressLh5(std::string_view data);

struct LhaMember {
  std::string name_cp932;     // stored name, CP932 bytes
  std::string_view data;      // the member's contents
  std::uint32_t dos_time = 0;  // MS-DOS date in the high, time in the low 16 bits
  bool allow_compression = true;
};

// The longest name a level-0 header holds.
constexpr std::size_t kLhaMaxNameBytes = 233;

// Appends one member to `archive`: compressed with -lh5- when that shrinks
// it, otherwise stored. False (nothing appended) for an empty name, one
// longer than kLhaMaxNameBytes, or data of 4 GB or more.
bool AppendLhaMember(std::string* archive, const LhaMember& member);

// Appends the byte that ends an LHA archive.
inline void FinishLhaArchive(std::string* archive) { archive->push_back('\0'); }

}  // namespace fileio
