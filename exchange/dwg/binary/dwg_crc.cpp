#include "exchange/dwg/binary/dwg_crc.h"

#include <array>

namespace exchange::dwg::binary {
namespace {

constexpr std::array<std::uint16_t, 256> MakeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned n = 0; n < 256; ++n) {
    std::uint16_t c = static_cast<std::uint16_t>(n);
    for (int k = 0; k < 8; ++k) c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint16_t, 256> kTable = MakeTable();

}  // namespace

std::uint16_t DwgCrc16(std::string_view bytes, std::uint16_t seed) {
  std::uint16_t crc = seed;
  for (char c : bytes)
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ static_cast<unsigned char>(c)) & 0xFF]);
  return crc;
}

}  // namespace exchange::dwg::binary
