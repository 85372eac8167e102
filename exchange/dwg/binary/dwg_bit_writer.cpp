/*
 * Packs values into a run of bits in which a field may start at any bit of a byte. What is added
 * to a BitSink passes through Bits, the one place where bytes_ and bits_ grow together. The
 * compressed codes write a two-bit tag first and then the raw bytes that tag calls for, so the
 * reader must ask for the same codes in the same order. The two modular functions at the end build
 * whole bytes and need no sink.
 */
#include "exchange/dwg/binary/dwg_bit_writer.h"

#include <cstring>

namespace exchange::dwg::binary {

void BitSink::Bits(std::uint64_t value, int count) {
  for (int k = count - 1; k >= 0; --k) {
    // A zero byte is added only at a byte boundary, so bits not yet written stay zero and serve as
    // padding. B(true) gives 0x80, and BB(1) after it makes the same byte 0xA0.
    if ((bits_ & 7) == 0) bytes_.push_back('\0');
    if ((value >> k) & 1u) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (bits_ & 7)));
    ++bits_;
  }
}

void BitSink::B(bool v) { Bits(v ? 1 : 0, 1); }
void BitSink::BB(int v) { Bits(static_cast<std::uint64_t>(v & 3), 2); }
void BitSink::RC(std::uint8_t v) { Bits(v, 8); }
void BitSink::RS(std::uint16_t v) {
  RC(static_cast<std::uint8_t>(v & 0xFF));
  RC(static_cast<std::uint8_t>(v >> 8));
}
void BitSink::RL(std::uint32_t v) {
  RS(static_cast<std::uint16_t>(v & 0xFFFF));
  RS(static_cast<std::uint16_t>(v >> 16));
}
void BitSink::RD(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  for (int k = 0; k < 8; ++k) RC(static_cast<std::uint8_t>((bits >> (8 * k)) & 0xFF));
}

void BitSink::BS(std::int16_t v) {
  if (v == 0) {
    BB(2);
  } else if (v == 256) {
    BB(3);
  } else if (v > 0 && v < 256) {
    BB(1);
    RC(static_cast<std::uint8_t>(v));
  } else {
    // Negative values and those above 256 land here: -1 is tag 0 followed by FF FF.
    BB(0);
    RS(static_cast<std::uint16_t>(v));
  }
}

void BitSink::BL(std::int32_t v) {
  if (v == 0) {
    BB(2);
  } else if (v > 0 && v < 256) {
    BB(1);
    RC(static_cast<std::uint8_t>(v));
  } else {
    // Unlike BS there is no tag for 256, which costs the full 34 bits here.
    BB(0);
    RL(static_cast<std::uint32_t>(v));
  }
}

void BitSink::BD(double v) {
  // Only the exact values have the short forms (not -0.0).
  std::uint64_t bits;
  std::memcpy(&bits, &v, 8);
  if (bits == 0) {
    BB(2);
  } else if (v == 1.0) {
    BB(1);
  } else {
    BB(0);
    RD(v);
  }
}

void BitSink::H(int code, std::uint64_t value) {
  int count = 0;
  // Zero needs no bytes at all. The bytes go highest first, unlike RL: code 5 with 0x1A2 becomes
  // 52 01 A2.
  for (std::uint64_t v = value; v; v >>= 8) ++count;
  Bits(static_cast<std::uint64_t>(code & 0xF), 4);
  Bits(static_cast<std::uint64_t>(count), 4);
  for (int k = count - 1; k >= 0; --k) RC(static_cast<std::uint8_t>((value >> (8 * k)) & 0xFF));
}

void BitSink::T(std::string_view bytes) {
  BS(static_cast<std::int16_t>(bytes.size()));
  for (char c : bytes) RC(static_cast<std::uint8_t>(c));
}

// Works bit by bit because the long may straddle five bytes. All 32 bits must already be written:
// bytes_ is indexed directly and bits_ does not move.
void BitSink::PatchRL(std::size_t bit, std::uint32_t v) {
  for (int k = 0; k < 32; ++k) {
    const int byte = k / 8, in_byte = k % 8;  // little-endian bytes, each from its top bit
    const bool one = (v >> (8 * byte + 7 - in_byte)) & 1u;
    const std::size_t at = bit + static_cast<std::size_t>(k);
    const char mask = static_cast<char>(0x80 >> (at & 7));
    char& b = bytes_[at >> 3];
    b = static_cast<char>(one ? (b | mask) : (b & ~mask));
  }
}

void BitSink::Append(const BitSink& other) {
  const std::string& b = other.bytes();
  const std::size_t whole = other.bit() / 8;
  for (std::size_t i = 0; i < whole; ++i) RC(static_cast<std::uint8_t>(b[i]));
  const int rest = static_cast<int>(other.bit() % 8);
  // The leftover bits sit at the top of the last byte, but Bits takes them from the bottom: three
  // bits in 0xA0 become 5.
  if (rest) Bits(static_cast<std::uint8_t>(b[whole]) >> (8 - rest), rest);
}

// Low 15 bits go first, so 0x8000 gives 00 80 01 00; zero still gives one word.
std::string ModularShortBytes(std::uint32_t value) {
  std::string out;
  do {
    std::uint16_t word = value & 0x7FFF;
    value >>= 15;
    if (value) word |= 0x8000;
    out.push_back(static_cast<char>(word & 0xFF));
    out.push_back(static_cast<char>(word >> 8));
  } while (value);
  return out;
}

std::string ModularCharBytes(std::int64_t value, bool with_sign) {
  const bool negative = with_sign && value < 0;
  std::uint64_t v = static_cast<std::uint64_t>(negative ? -value : value);
  std::string out;
  for (;;) {
    // With a sign, 0x40 of the last byte is the sign, leaving six bits for the value. So 64 needs
    // a second byte (C0 00, and C0 40 for -64), while unsigned 64 is the single byte 40.
    const int room = with_sign ? 6 : 7;
    if (v < (1u << room)) {
      std::uint8_t last = static_cast<std::uint8_t>(v);
      if (negative) last |= 0x40;
      out.push_back(static_cast<char>(last));
      return out;
    }
    out.push_back(static_cast<char>(0x80 | (v & 0x7F)));
    v >>= 7;
  }
}

}  // namespace exchange::dwg::binary
