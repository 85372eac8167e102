/*
 * Hands the bytes and the seed unchanged to the platform's shared CRC routine.
 */
#include "exchange/dwg/binary/dwg_crc.h"

#include "platform/crc16.h"

namespace exchange::dwg::binary {

std::uint16_t DwgCrc16(std::string_view bytes, std::uint16_t seed) { return platform::Crc16A001(bytes, seed); }

}  // namespace exchange::dwg::binary
