/*
 * Checks the conversions between JIS and Shift-JIS codes, the widening of single-byte texts and
 * the exchange of dashes for vertical writing. Codes without a counterpart become a full-width
 * space, so a text keeps its number of characters.
 */
#include <gtest/gtest.h>

#include <string>

#include "fileio/old_text_codes.h"
#include "platform/cp932.h"

namespace fileio {
namespace {

TEST(OldTextCodes, JisAndShiftJisConvertBothWays) {
  // 0x5E7E and 0x5F21 are neighbours in JIS, but the Shift-JIS lead byte jumps from 0x9F to 0xE0
  // between them, past the single-byte katakana.
  struct Case {
    std::uint16_t jis, sjis;
  } cases[] = {
      {0x2121, 0x8140},  // full-width space
      {0x213C, 0x815B},  // long vowel mark
      {0x2422, 0x82A0},  // あ
      {0x2521, 0x8340},  // ァ
      {0x3021, 0x889F},  // 亜
      {0x5E7E, 0x9FFC},
      {0x5F21, 0xE040},
      {0x7426, 0xEAA4},  // the last kanji of the standard
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JisToSjis(c.jis), c.sjis) << std::hex << c.jis;
    EXPECT_EQ(SjisToJis(c.sjis), c.jis) << std::hex << c.sjis;
  }
  // Every valid code survives the round trip.
  for (int row = 0x21; row <= 0x7E; ++row)
    for (int cell = 0x21; cell <= 0x7E; ++cell) {
      const auto jis = static_cast<std::uint16_t>(row << 8 | cell);
      ASSERT_EQ(SjisToJis(JisToSjis(jis)), jis) << std::hex << jis;
    }
  // A row or cell byte outside 0x21 to 0x7E is invalid, as in 0x217F or 0x7F21.
  for (std::uint16_t bad : {0x0000, 0x2020, 0x217F, 0x7F21, 0x2100})
    EXPECT_EQ(JisToSjis(bad), kFullWidthSpaceSjis) << std::hex << bad;
  for (std::uint16_t bad : {0x8100, 0xF040, 0xFA57, 0x817F, 0x4141})
    EXPECT_EQ(SjisToJis(bad), kFullWidthSpaceJis) << std::hex << bad;
}

TEST(OldTextCodes, SingleByteTextsWidenToTwoBytesEach) {
  EXPECT_EQ(platform::Cp932ToUtf8(WidenSingleByteText("ABC")), "ＡＢＣ");
  // The voiced mark stays a character of its own: ｶﾞ widens to two characters and is not joined
  // into ガ.
  EXPECT_EQ(platform::Cp932ToUtf8(WidenSingleByteText("a 1~")), "ａ　１～");
  EXPECT_EQ(platform::Cp932ToUtf8(WidenSingleByteText(platform::Utf8ToCp932("ｱｶﾞｰ｡"))),
            "アカ゛ー。");
  // Bytes without a full-width form keep the length rule: two bytes each.
  const std::string odd("\x01\x80\xFF", 3);
  EXPECT_EQ(WidenSingleByteText(odd), std::string("\x81\x40\x81\x40\x81\x40"));
  // Every widened byte is one valid double-byte character.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string wide = WidenSingleByteText(std::string(1, static_cast<char>(byte)));
    ASSERT_EQ(wide.size(), 2u);
    std::string utf8;
    EXPECT_TRUE(platform::TryCp932ToUtf8(wide, &utf8)) << byte;
  }
}

TEST(OldTextCodes, VerticalTextsTurnDashesUpright) {
  EXPECT_EQ(VerticalJisForWriting(0x213C), 0x2143);
  EXPECT_EQ(VerticalJisFromReading(VerticalJisForWriting(0x213C)), 0x213C);
  // Several dashes share the upright form 0x2143, so reading cannot tell them apart and gives
  // 0x213C back. Codes without an upright form, such as 0x2422, pass unchanged.
  EXPECT_EQ(VerticalJisForWriting(0x213D), 0x2143);
  EXPECT_EQ(VerticalJisForWriting(0x215D), 0x2143);
  EXPECT_EQ(VerticalJisForWriting(0x2161), 0x2142);
  EXPECT_EQ(VerticalJisFromReading(0x2142), 0x2161);
  EXPECT_EQ(VerticalJisForWriting(0x2422), 0x2422);
}

}  // namespace
}  // namespace fileio
