/*
 * Turns a run of bits back into numbers, handles and texts. Each BitCursor read ends in Bits,
 * which checks the range, takes the bits and moves bit_; the compressed codes read a two-bit tag
 * and then the raw form it selects. The bits carry no field marks, so one wrong code or skipped
 * field shifts all that is read after it. The two free functions decode modular numbers from whole
 * bytes of a ByteCursor instead.
 */
#include "exchange/dwg/binary/dwg_bits.h"

#include <cstring>

namespace exchange::dwg::binary {

// Codes 6 and 8 ignore the stored value. With own 0x20, code 12 and value 3 give 0x1D.
std::uint64_t DwgHandleRef::Absolute(std::uint64_t own) const {
  switch (code) {
    case 6: return own + 1;
    case 8: return own - 1;
    case 10: return own + value;
    case 12: return own - value;
    default: return value;
  }
}

// Only the end is clamped to the bytes; a begin past it is caught by the first read.
BitCursor::BitCursor(std::string_view bytes, std::size_t begin, std::size_t end)
    : bytes_(bytes), bit_(begin * 8), end_bit_((end > bytes.size() ? bytes.size() : end) * 8) {}

std::uint64_t BitCursor::Bits(int count) {
  // The first test is needed because SeekBit or LimitTo can leave bit_ past the end, where the
  // unsigned subtraction would wrap. Nothing is consumed when this throws.
  if (bit_ > end_bit_ || end_bit_ - bit_ < static_cast<std::size_t>(count)) throw DwgBytesEnd{bit_ / 8, (end_bit_ + 7) / 8};
  std::uint64_t v = 0;
  for (int k = 0; k < count; ++k) {
    const unsigned char byte = static_cast<unsigned char>(bytes_[bit_ >> 3]);
    v = (v << 1) | ((byte >> (7 - (bit_ & 7))) & 1u);
    ++bit_;
  }
  return v;
}

int BitCursor::B() { return static_cast<int>(Bits(1)); }
int BitCursor::BB() { return static_cast<int>(Bits(2)); }
std::uint8_t BitCursor::RC() { return static_cast<std::uint8_t>(Bits(8)); }
std::uint16_t BitCursor::RS() {
  // The low byte is read in a statement of its own because the operands of | have no fixed order
  // of evaluation, and each read moves the cursor. RL does the same with its words.
  const std::uint16_t low = RC();
  return static_cast<std::uint16_t>(low | (RC() << 8));
}
std::uint32_t BitCursor::RL() {
  const std::uint32_t low = RS();
  return low | (static_cast<std::uint32_t>(RS()) << 16);
}
double BitCursor::RD() {
  std::uint64_t bits = 0;
  for (int k = 0; k < 8; ++k) bits |= static_cast<std::uint64_t>(RC()) << (8 * k);
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

std::int16_t BitCursor::BS() {
  switch (BB()) {
    case 0: return static_cast<std::int16_t>(RS());
    case 1: return RC();
    case 2: return 0;
    default: return 256;
  }
}

std::int32_t BitCursor::BL() {
  switch (BB()) {
    case 0: return static_cast<std::int32_t>(RL());
    case 1: return RC();
    default: return 0;  // 3 is not used; files give it as 0
  }
}

double BitCursor::BD() {
  switch (BB()) {
    case 0: return RD();
    case 1: return 1.0;
    default: return 0.0;
  }
}

double BitCursor::DD(double fallback) {
  const int code = BB();
  if (code == 0) return fallback;
  if (code == 3) return RD();
  unsigned char b[8];
  std::memcpy(b, &fallback, 8);
  // Code 2 stores bytes 4 and 5 ahead of bytes 0 to 3, so this must run before the loop; code 1
  // replaces only the low four. Bytes 6 and 7, with the sign and exponent, always stay those of
  // the fallback.
  if (code == 2) {
    b[4] = RC();
    b[5] = RC();
  }
  for (int k = 0; k < 4; ++k) b[k] = RC();
  double value;
  std::memcpy(&value, b, 8);
  return value;
}

double BitCursor::BT(bool r2000) {
  // The version is tested first so that no flag bit is consumed from older files, which have none.
  if (r2000 && B()) return 0.0;
  return BD();
}

void BitCursor::BE(bool r2000, double out[3]) {
  if (r2000 && B()) {
    out[0] = 0;
    out[1] = 0;
    out[2] = 1;
    return;
  }
  for (int k = 0; k < 3; ++k) out[k] = BD();
}

std::uint64_t BitCursor::MC() {
  std::uint64_t v = 0;
  // Ten bytes at most, low seven bits first: E5 02 is 0x65 + (2 << 7) = 357. A tenth byte that
  // still announces more throws.
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t byte = RC();
    v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (!(byte & 0x80)) return v;
  }
  throw DwgBytesEnd{bit_ / 8};
}

std::int64_t BitCursor::MCSigned() {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t byte = RC();
    if (!(byte & 0x80)) {
      // The last byte gives only six bits, since 0x40 is the sign: C1 41 is -(65 + 128) = -193.
      v |= static_cast<std::uint64_t>(byte & 0x3F) << shift;
      const auto value = static_cast<std::int64_t>(v);
      return (byte & 0x40) ? -value : value;
    }
    v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
  }
  throw DwgBytesEnd{bit_ / 8};
}

DwgHandleRef BitCursor::H() {
  DwgHandleRef ref;
  ref.code = static_cast<int>(Bits(4));
  const int counter = static_cast<int>(Bits(4));
  // The counter can say up to 15, but more than eight bytes would push the high ones out of the
  // value.
  if (counter > 8) throw DwgBytesEnd{bit_ / 8};
  for (int k = 0; k < counter; ++k) ref.value = (ref.value << 8) | RC();
  return ref;
}

std::string BitCursor::T() {
  // Taken as unsigned, so a length of 40000, which BS returns as -25536, comes back right.
  const int length = static_cast<std::uint16_t>(BS());
  // The whole length is checked before memory is reserved, so a damaged one fails without reading
  // part of the text.
  if (bit_ > end_bit_ || (end_bit_ - bit_) / 8 < static_cast<std::size_t>(length))
    throw DwgBytesEnd{bit_ / 8, (end_bit_ + 7) / 8};
  std::string text;
  text.reserve(static_cast<std::size_t>(length));
  for (int k = 0; k < length; ++k) text.push_back(static_cast<char>(RC()));
  // Some writers end the text with its zero byte inside the length.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::uint32_t ReadModularShort(ByteCursor* cursor) {
  std::uint32_t v = 0;
  // Three words at most; only the low two bits of the third still fit in the result.
  for (int shift = 0; shift < 32; shift += 15) {
    const std::uint16_t word = cursor->U16();
    v |= static_cast<std::uint32_t>(word & 0x7FFF) << shift;
    if (!(word & 0x8000)) return v;
  }
  throw DwgBytesEnd{cursor->pos()};
}

std::int64_t ReadModularChar(ByteCursor* cursor, bool with_sign) {
  std::uint64_t v = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t byte = cursor->U8();
    if (!(byte & 0x80)) {
      // Without a sign all seven low bits of the last byte are value, so 40 is 64 here but minus
      // zero with a sign.
      if (!with_sign) return static_cast<std::int64_t>(v | (static_cast<std::uint64_t>(byte) << shift));
      v |= static_cast<std::uint64_t>(byte & 0x3F) << shift;
      const auto value = static_cast<std::int64_t>(v);
      return (byte & 0x40) ? -value : value;
    }
    v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
  }
  throw DwgBytesEnd{cursor->pos()};
}

}  // namespace exchange::dwg::binary
