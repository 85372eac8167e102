// The bit codes of DWG files of AC1012 to AC1015: a cursor over a range of
// the file's bytes that reads bit by bit, most significant bit first, with
// the compressed forms of shorts, longs and doubles, the modular numbers
// and handle references. A read past the range throws DwgBytesEnd, as the
// byte cursor does, so a damaged object stops its reader at once.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/dwg/binary/dwg_bytes.h"

namespace exchange::dwg::binary {

// A handle reference: its code (the kind of link, or how it is counted
// from the object holding it) and its value.
struct DwgHandleRef {
  int code = 0;
  std::uint64_t value = 0;
  // The handle it names, counted from `own` (the object holding it) for
  // the relative codes 6, 8, 10 and 12.
  std::uint64_t Absolute(std::uint64_t own) const;
};

class BitCursor {
 public:
  // Bits from byte `begin` up to byte `end` of `bytes`.
  BitCursor(std::string_view bytes, std::size_t begin, std::size_t end);

  std::size_t bit() const { return bit_; }  // from the start of `bytes`
  std::size_t end_bit() const { return end_bit_; }
  void SeekBit(std::size_t bit) { bit_ = bit; }
  // Limits further reads to bits before `bit` (the data of an object that
  // ends where its handles begin).
  void LimitTo(std::size_t bit) {
    if (bit < end_bit_) end_bit_ = bit;
  }

  int B();                  // 1 bit
  int BB();                 // 2 bits
  std::uint8_t RC();        // 8 bits
  std::uint16_t RS();       // 16 bits, little-endian
  std::uint32_t RL();       // 32 bits, little-endian
  double RD();              // a raw double
  std::int16_t BS();        // bit short
  std::int32_t BL();        // bit long
  double BD();              // bit double
  double DD(double fallback);  // a double given as changes to `fallback`
  double BT(bool r2000);       // thickness: one bit for 0 from AC1015
  void BE(bool r2000, double out[3]);  // extrusion: one bit for 0,0,1 from AC1015
  std::uint64_t MC();       // modular char, unsigned
  std::int64_t MCSigned();  // modular char with its sign bit
  DwgHandleRef H();
  // A text: its length as a bit short, then its bytes.
  std::string T();
  std::int16_t CMC() { return BS(); }

 private:
  std::uint64_t Bits(int count);
  std::string_view bytes_;
  std::size_t bit_;
  std::size_t end_bit_;
};

// The modular short before every object: 15 bits a word, the top bit of a
// word set while more follow. `*cursor` moves past it.
std::uint32_t ReadModularShort(ByteCursor* cursor);
// A modular char read from bytes (the object map's offsets).
std::int64_t ReadModularChar(ByteCursor* cursor, bool with_sign);

}  // namespace exchange::dwg::binary
