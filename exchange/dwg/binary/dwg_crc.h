// The 16-bit check sums of DWG files: the reflected polynomial 0xA001 over
// bytes, started from a seed (0xC0C1 for the sections, records and entities
// of AC1009 and for the section locators of the later versions).
#pragma once

#include <cstdint>
#include <string_view>

namespace exchange::dwg::binary {

inline constexpr std::uint16_t kDwgCrcSeed = 0xC0C1;

std::uint16_t DwgCrc16(std::string_view bytes, std::uint16_t seed = kDwgCrcSeed);

}  // namespace exchange::dwg::binary
