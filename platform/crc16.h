// The 16-bit cyclic check sum of the reflected polynomial 0xA001 (the one
// LHA archives and DWG files use), continued from `crc`.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

std::uint16_t Crc16A001(std::string_view data, std::uint16_t crc);

}  // namespace platform
