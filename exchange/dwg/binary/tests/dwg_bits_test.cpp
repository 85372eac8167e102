// The bit codes of the later DWG family, each form of each code read from
// bits written out by hand, and reads past the end refused.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <tuple>
#include <functional>
#include <string>

#include "exchange/dwg/binary/dwg_bit_writer.h"
#include "exchange/dwg/binary/dwg_bits.h"

namespace {

using exchange::dwg::binary::BitCursor;
using exchange::dwg::binary::ByteCursor;
using exchange::dwg::binary::DwgBytesEnd;

// Bytes from a text of '0' and '1' (spaces ignored), padded with zeros.
std::string FromBits(std::string_view text) {
  // Bits fill each byte from the top, the order in which the cursor takes them: "10000001" gives
  // 0x81. Any character other than a space or '1' counts as a 0 bit.
  std::string bytes;
  int n = 0;
  unsigned char byte = 0;
  for (char c : text) {
    if (c == ' ') continue;
    byte = static_cast<unsigned char>((byte << 1) | (c == '1'));
    if (++n == 8) {
      bytes.push_back(static_cast<char>(byte));
      n = 0;
      byte = 0;
    }
  }
  // A last group of n bits is shifted to the top of its byte, so that the cursor meets it before
  // the padding: "01" becomes 0x40. Without the shift the two bits would be read as 00.
  if (n) bytes.push_back(static_cast<char>(byte << (8 - n)));
  return bytes;
}

// Runs one read on a fresh cursor that starts at bit 0, so the position left in `*bits` is also
// the number of bits the read took. `bits` must not be null.
double Read(const std::string& bytes, const std::function<double(BitCursor&)>& read, std::size_t* bits) {
  BitCursor b(bytes, 0, bytes.size());
  const double value = read(b);
  *bits = b.bit();
  return value;
}

// Each case checks the value and the bits taken. The count matters as much as the value: a read
// that gets its number right but stops a bit early or late would shift every field after it.
TEST(DwgBits, EveryFormOfEveryCodeReads) {
  struct Case {
    const char* what;
    const char* bits;
    // The result is a double so that one table can hold integers and reals; every 32-bit integer
    // fits in it exactly. Strings, and reals that must match to the last bit, are compared inside
    // the lambda, which then gives 1 or 0.
    std::function<double(BitCursor&)> read;
    double value;
    // Bits taken, prefix included but padding not: a full BS is 2 + 16 = 18.
    std::size_t used;
  };
  // Worked values: in "BS full" the prefix 00 is followed by 0x34 and 0x12, low byte first, giving
  // 0x1234. In "MC two bytes" the top bit of 0x81 says that another byte follows, and the low
  // seven bits add up as 1 + (1 << 7) = 129. In "MC negative" 0x40 is the sign and the remaining 3
  // the magnitude.
  const Case cases[] = {
      {"B", "1", [](BitCursor& b) { return b.B(); }, 1, 1},
      {"BB", "10", [](BitCursor& b) { return b.BB(); }, 2, 2},
      {"RC", "10000001", [](BitCursor& b) { return b.RC(); }, 0x81, 8},
      {"RS little-endian", "00000010 00000001", [](BitCursor& b) { return b.RS(); }, 0x0102, 16},
      {"BS full", "00 00110100 00010010", [](BitCursor& b) { return b.BS(); }, 0x1234, 18},
      {"BS byte", "01 11111111", [](BitCursor& b) { return b.BS(); }, 255, 10},
      {"BS zero", "10", [](BitCursor& b) { return b.BS(); }, 0, 2},
      {"BS 256", "11", [](BitCursor& b) { return b.BS(); }, 256, 2},
      {"BL full", "00 01111000 01010110 00110100 00010010", [](BitCursor& b) { return b.BL(); }, 0x12345678, 34},
      {"BL byte", "01 00000111", [](BitCursor& b) { return b.BL(); }, 7, 10},
      {"BL zero", "10", [](BitCursor& b) { return b.BL(); }, 0, 2},
      {"BD one", "01", [](BitCursor& b) { return b.BD(); }, 1.0, 2},
      {"BD zero", "10", [](BitCursor& b) { return b.BD(); }, 0.0, 2},
      // 2.5 is 0x4004000000000000, stored low byte first.
      {"BD full", "00 00000000 00000000 00000000 00000000 00000000 00000000 00000100 01000000",
       [](BitCursor& b) { return b.BD(); }, 2.5, 66},
      {"DD default", "00", [](BitCursor& b) { return b.DD(7.0); }, 7.0, 2},
      // From 2.0 (0x4000000000000000): four bytes change bytes 0 to 3, six
      // bytes change bytes 4 and 5 first.
      {"DD four bytes", "01 00000001 00000000 00000000 00000000",
       [](BitCursor& b) { return b.DD(2.0) == std::bit_cast<double>(0x4000000000000001ull) ? 1.0 : 0.0; }, 1, 34},
      {"DD six bytes", "10 00000000 00000001 00000010 00000000 00000000 00000000",
       [](BitCursor& b) { return b.DD(2.0) == std::bit_cast<double>(0x4000010000000002ull) ? 1.0 : 0.0; }, 1, 50},
      {"DD full", "11 00000000 00000000 00000000 00000000 00000000 00000000 00000100 01000000",
       [](BitCursor& b) { return b.DD(9.0); }, 2.5, 66},
      {"BT zero from AC1015", "1", [](BitCursor& b) { return b.BT(true); }, 0.0, 1},
      {"BT before AC1015", "01", [](BitCursor& b) { return b.BT(false); }, 1.0, 2},
      {"MC one byte", "00000101", [](BitCursor& b) { return static_cast<double>(b.MC()); }, 5, 8},
      {"MC two bytes", "10000001 00000001", [](BitCursor& b) { return static_cast<double>(b.MC()); }, 129, 16},
      {"MC negative", "01000011", [](BitCursor& b) { return static_cast<double>(b.MCSigned()); }, -3, 8},
      {"H code and bytes", "0101 0010 00000001 00101111", [](BitCursor& b) {
         // Code and value are packed into one double, which keeps them apart while the value is
         // below 1e6. The bits are code 5, a count of 2 bytes, then 0x01 0x2F with the high byte
         // first, unlike RS.
         const auto h = b.H();
         return h.code * 1e6 + static_cast<double>(h.value);
       }, 5e6 + 0x12F, 24},
      {"T", "01 00000010 01000001 01000010", [](BitCursor& b) { return b.T() == "AB" ? 1.0 : 0.0; }, 1, 26},
  };
  for (const Case& c : cases) {
    std::size_t used = 0;
    EXPECT_EQ(Read(FromBits(c.bits), c.read, &used), c.value) << c.what;
    EXPECT_EQ(used, c.used) << c.what;
  }
}

TEST(DwgBits, ExtrusionAndRelativeHandles) {
  const std::string bits = FromBits("1");
  BitCursor b(bits, 0, bits.size());
  // Starts at 5 so that the 0 and 1 expected below can only have been stored by BE, which here
  // takes a single set bit as the default direction.
  double e[3] = {5, 5, 5};
  b.BE(true, e);
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(e[2], 1);
  exchange::dwg::binary::DwgHandleRef ref;
  // Against the base handle 0x40, code 6 gives the next handle and 8 the one before, whatever the
  // value; 10 adds the value (0x40 + 5 = 0x45), 12 subtracts it (0x3B), and 4 is the value itself.
  for (auto [code, value, expected] : {std::tuple{6, 0, 0x41}, {8, 0, 0x3F}, {10, 5, 0x45}, {12, 5, 0x3B}, {4, 7, 7}}) {
    ref.code = code;
    ref.value = static_cast<std::uint64_t>(value);
    EXPECT_EQ(ref.Absolute(0x40), static_cast<std::uint64_t>(expected)) << code;
  }
}

TEST(DwgBits, ReadsPastTheEndAreRefused) {
  // Padding brings these 9 bits to 16, still two short of the 18 that a full BS takes, so the
  // padding cannot satisfy the read.
  const std::string one = FromBits("00 0000001");  // a full BS cut short
  BitCursor b(one, 0, one.size());
  EXPECT_THROW(b.BS(), DwgBytesEnd);
  const std::string text = FromBits("01 11111111 01000001");  // T of 255 bytes, one given
  BitCursor t(text, 0, text.size());
  EXPECT_THROW(t.T(), DwgBytesEnd);
  // The top bit of every byte, and so of every 16-bit word, says that more follows. The number has
  // no last part, and both modular reads must throw instead of returning what they have gathered.
  const std::string endless("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10);
  BitCursor m(endless, 0, endless.size());
  EXPECT_THROW(m.MC(), DwgBytesEnd);
  ByteCursor s(endless, 0, endless.size());
  EXPECT_THROW(exchange::dwg::binary::ReadModularShort(&s), DwgBytesEnd);
}

// What the bit writer writes, the bit reader reads back, in the shortest
// form of each code.
TEST(DwgBits, WrittenCodesReadBackInTheirShortestForm) {
  using exchange::dwg::binary::BitSink;
  struct Case {
    const char* what;
    std::function<void(BitSink&)> write;
    std::function<double(BitCursor&)> read;
    double value;
    // Length of the shortest form, without the leading bit that the loop writes first.
    std::size_t bits;
  };
  // The edges between forms are what count here: 255 still fits the byte form of BS, 256 has a
  // two-bit form of its own, and -3 needs the full 18 bits. Minus zero equals 0.0 in a comparison,
  // so its case tests the sign bit and expects 66 bits; the two-bit zero would lose the sign. A
  // handle of 0 has no value bytes, only code and count, hence 8 bits.
  const Case cases[] = {
      {"B", [](BitSink& s) { s.B(true); }, [](BitCursor& b) { return b.B(); }, 1, 1},
      {"BB", [](BitSink& s) { s.BB(2); }, [](BitCursor& b) { return b.BB(); }, 2, 2},
      {"RC", [](BitSink& s) { s.RC(0x81); }, [](BitCursor& b) { return b.RC(); }, 0x81, 8},
      {"RS", [](BitSink& s) { s.RS(0xBEEF); }, [](BitCursor& b) { return b.RS(); }, 0xBEEF, 16},
      {"RL", [](BitSink& s) { s.RL(0x89ABCDEF); }, [](BitCursor& b) { return b.RL(); }, 0x89ABCDEF, 32},
      {"RD", [](BitSink& s) { s.RD(-2.5); }, [](BitCursor& b) { return b.RD(); }, -2.5, 64},
      {"BS zero", [](BitSink& s) { s.BS(0); }, [](BitCursor& b) { return b.BS(); }, 0, 2},
      {"BS 256", [](BitSink& s) { s.BS(256); }, [](BitCursor& b) { return b.BS(); }, 256, 2},
      {"BS byte", [](BitSink& s) { s.BS(255); }, [](BitCursor& b) { return b.BS(); }, 255, 10},
      {"BS negative", [](BitSink& s) { s.BS(-3); }, [](BitCursor& b) { return b.BS(); }, -3, 18},
      {"BS full", [](BitSink& s) { s.BS(0x1234); }, [](BitCursor& b) { return b.BS(); }, 0x1234, 18},
      {"BL zero", [](BitSink& s) { s.BL(0); }, [](BitCursor& b) { return b.BL(); }, 0, 2},
      {"BL byte", [](BitSink& s) { s.BL(200); }, [](BitCursor& b) { return b.BL(); }, 200, 10},
      {"BL full", [](BitSink& s) { s.BL(-70000); }, [](BitCursor& b) { return b.BL(); }, -70000, 34},
      {"BD zero", [](BitSink& s) { s.BD(0); }, [](BitCursor& b) { return b.BD(); }, 0, 2},
      {"BD one", [](BitSink& s) { s.BD(1); }, [](BitCursor& b) { return b.BD(); }, 1, 2},
      {"BD minus zero keeps its sign", [](BitSink& s) { s.BD(-0.0); },
       [](BitCursor& b) { return std::signbit(b.BD()) ? 1.0 : 0.0; }, 1, 66},
      {"BD full", [](BitSink& s) { s.BD(1e-300); }, [](BitCursor& b) { return b.BD(); }, 1e-300, 66},
      {"H", [](BitSink& s) { s.H(5, 0x12F); }, [](BitCursor& b) { const auto h = b.H(); return h.code * 1e6 + h.value; },
       5e6 + 0x12F, 24},
      {"H none", [](BitSink& s) { s.H(4, 0); }, [](BitCursor& b) { const auto h = b.H(); return h.code * 1e6 + h.value; },
       4e6, 8},
      {"T", [](BitSink& s) { s.T("AB"); }, [](BitCursor& b) { return b.T() == "AB" ? 1.0 : 0.0; }, 1, 26},
      {"CMC", [](BitSink& s) { s.CMC(7); }, [](BitCursor& b) { return b.CMC(); }, 7, 10},
  };
  for (const Case& c : cases) {
    BitSink sink;
    sink.B(true);  // out of step with the bytes, as fields mostly are
    c.write(sink);
    EXPECT_EQ(sink.bit(), c.bits + 1) << c.what;
    const std::string bytes = sink.bytes();
    BitCursor b(bytes, 0, bytes.size());
    // Skips the leading bit, so that the read starts where the code was written.
    b.B();
    EXPECT_EQ(c.read(b), c.value) << c.what;
    EXPECT_EQ(b.bit(), c.bits + 1) << c.what;
  }
}

TEST(DwgBits, SizesPatchedLaterAndJoinedRunsAndModularNumbersReadBack) {
  using exchange::dwg::binary::BitSink;
  BitSink data, handles;
  data.B(true);
  const std::size_t size_at = data.bit();
  // Holds the place of the size with a full 32 bits, so that patching it later moves nothing. It
  // starts at bit 1, so the patch has to work across byte boundaries.
  data.RL(0);
  data.BS(300);
  handles.H(3, 0x41);
  // Must come before Append: the size is then 1 + 32 + 18 = 51 bits, the data without the handles.
  data.PatchRL(size_at, static_cast<std::uint32_t>(data.bit()));
  // The handles join at bit 51 with no padding between, which is why the reader can go straight
  // from the BS to the H.
  data.Append(handles);
  const std::string bytes = data.bytes();
  BitCursor b(bytes, 0, bytes.size());
  b.B();
  EXPECT_EQ(b.RL(), 1u + 32 + 18);
  EXPECT_EQ(b.BS(), 300);
  const auto h = b.H();
  EXPECT_EQ(h.code, 3);
  EXPECT_EQ(h.value, 0x41u);
  // Each word carries 15 bits: 0x7FFF is the largest number for one word and 0x8000 the first to
  // need two. Nothing left over shows that the reader stopped at the last word written.
  for (std::uint32_t v : {0u, 0x7FFFu, 0x8000u, 0x12345678u}) {
    const std::string ms = exchange::dwg::binary::ModularShortBytes(v);
    ByteCursor c(ms, 0, ms.size());
    EXPECT_EQ(exchange::dwg::binary::ReadModularShort(&c), v);
    EXPECT_EQ(c.left(), 0u);
  }
  // With a sign the last byte has six bits for the number, so 63 fits one byte and 64 needs two;
  // without one it has seven, which moves that edge to 127 and 128.
  for (std::int64_t v : {0ll, 63ll, -63ll, 64ll, -64ll, 127ll, 128ll, -100000ll, 5000000ll}) {
    for (bool with_sign : {true, false}) {
      // The form without a sign has no place for a negative number.
      if (!with_sign && v < 0) continue;
      const std::string mc = exchange::dwg::binary::ModularCharBytes(v, with_sign);
      ByteCursor c(mc, 0, mc.size());
      EXPECT_EQ(exchange::dwg::binary::ReadModularChar(&c, with_sign), v) << v << " " << with_sign;
      EXPECT_EQ(c.left(), 0u);
    }
  }
}

}  // namespace
