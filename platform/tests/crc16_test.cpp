// The 16-bit check sum of LHA archives and DWG files: the published check
// value, and the same sum however the bytes are split and whatever the
// seed, against the sum taken bit by bit.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/crc16.h"

namespace {

std::uint16_t BitByBit(const std::string& data, std::uint16_t crc) {
  for (unsigned char byte : data) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
  }
  return crc;
}

TEST(Crc16A001, GivesTheCheckValueAndTheBitwiseSumForEveryLengthAndSplit) {
  EXPECT_EQ(platform::Crc16A001("123456789", 0), 0xBB3D);
  std::string data;
  for (int i = 0; i < 100; ++i) data.push_back(static_cast<char>((i * 151 + 7) & 0xFF));
  for (std::uint16_t seed : {0x0000, 0xC0C1, 0xFFFF}) {
    for (std::size_t length = 0; length <= data.size(); ++length) {
      const std::string part = data.substr(0, length);
      EXPECT_EQ(platform::Crc16A001(part, seed), BitByBit(part, seed)) << length << " bytes, seed " << seed;
      // Continued from the sum of a first piece.
      const std::size_t cut = length / 3;
      EXPECT_EQ(platform::Crc16A001(part.substr(cut), platform::Crc16A001(part.substr(0, cut), seed)),
                BitByBit(part, seed))
          << length << " bytes cut at " << cut;
    }
  }
}

}  // namespace
