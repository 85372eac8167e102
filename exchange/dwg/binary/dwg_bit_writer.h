// The bit codes of DWG files of AC1012 to AC1015 as they are written: a
// growing run of bits, most significant bit of each byte first, taking the
// compressed forms of shorts, longs and doubles, handle references and
// texts that BitCursor reads back. Each value takes its shortest form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace exchange::dwg::binary {

class BitSink {
 public:
  std::size_t bit() const { return bits_; }  // bits written so far

  void B(bool v);
  void BB(int v);
  void RC(std::uint8_t v);
  void RS(std::uint16_t v);
  void RL(std::uint32_t v);
  void RD(double v);
  void BS(std::int16_t v);
  void BL(std::int32_t v);
  void BD(double v);
  // A handle reference: its code and the fewest bytes of its value.
  void H(int code, std::uint64_t value);
  // A text: its length as a bit short, then its bytes (longer texts are
  // refused by the caller before they come here).
  void T(std::string_view bytes);
  void CMC(std::int16_t color) { BS(color); }

  // Overwrites a raw long written before at `bit` (a size known later).
  void PatchRL(std::size_t bit, std::uint32_t v);
  // Appends every bit of `other`.
  void Append(const BitSink& other);
  // The bytes, the last one padded with zero bits.
  const std::string& bytes() const { return bytes_; }

 private:
  void Bits(std::uint64_t value, int count);
  std::string bytes_;
  std::size_t bits_ = 0;
};

// The modular short before every object, as ReadModularShort reads it.
std::string ModularShortBytes(std::uint32_t value);
// A modular char of the object map, as ReadModularChar reads it.
std::string ModularCharBytes(std::int64_t value, bool with_sign);

}  // namespace exchange::dwg::binary
