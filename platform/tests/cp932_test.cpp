#include "platform/cp932.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

TEST(Cp932, ConvertsTableOfKnownTexts) {
  struct Case {
    std::string cp932;
    std::string utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"ABC abc 123", "ABC abc 123"},
      {"C:\\CAD\\a.mpz", "C:\\CAD\\a.mpz"},  // 0x5C stays a backslash
      {"~", "~"},                             // 0x7E stays a tilde
      {"\x82\xa0\x82\xa2", "あい"},
      {"\xb7\xac\xdd\xbe\xd9", "ｷｬﾝｾﾙ"},  // half-width katakana
      {"\x94\xbc\x8c\x61", "半径"},
      {"\x95\x5c", "表"},                  // trail byte 0x5C
      {"\x81\x60", "～"},                  // the Windows wave dash
      {"\x81\x7c", "－"},                  // full-width minus
      {"\x87\x40", "①"},                  // NEC special characters
      {"\xfa\x40", "ⅰ"},                  // IBM extensions
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.utf8;
  }
}

TEST(Cp932, EveryDefinedCharacterRoundTripsStably) {
  // Decoding every single- and double-byte code and encoding it again gives
  // a code that decodes to the same character. Codes with one character of
  // their own (all but the NEC/IBM duplicates) give back their own bytes.
  std::set<std::string> characters_seen;
  int defined = 0;
  int exact = 0;
  auto check = [&](const std::string& code) {
    std::string utf8;
    if (!TryCp932ToUtf8(code, &utf8)) return;
    ++defined;
    std::string back;
    ASSERT_TRUE(TryUtf8ToCp932(utf8, &back)) << std::hex << code;
    EXPECT_EQ(Cp932ToUtf8(back), utf8);
    if (back == code) ++exact;
    characters_seen.insert(utf8);
  };
  for (int byte = 0; byte < 256; ++byte) check(std::string(1, static_cast<char>(byte)));
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      check(std::string{static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  EXPECT_GT(defined, 7900);  // JIS X 0208, NEC and IBM rows, user area, katakana
  EXPECT_EQ(exact, static_cast<int>(characters_seen.size()));
}

TEST(Cp932, BadBytesBecomeReplacementsNotCrashes) {
  EXPECT_EQ(Cp932ToUtf8("A\x82"), "A\xEF\xBF\xBD");          // lead byte at the end
  EXPECT_EQ(Cp932ToUtf8("\x82\x20Z"), "\xEF\xBF\xBD Z");     // lead byte with a bad trail
  EXPECT_EQ(Cp932ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  std::string out;
  EXPECT_FALSE(TryCp932ToUtf8("\x82", &out));
  EXPECT_EQ(Utf8ToCp932("a\xff" "b"), "a?b");     // malformed UTF-8
  EXPECT_EQ(Utf8ToCp932("😀"), "?");               // not in CP932
  EXPECT_FALSE(TryUtf8ToCp932("😀", &out));
  EXPECT_EQ(Utf8ToCp932("\xe3\x81"), "?");         // cut sequence
}

TEST(Cp932, LeadBytesAndCharacterLengths) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsCp932LeadByte(static_cast<unsigned char>(byte)), lead) << byte;
  }
  const std::string text = "a\x95\x5c" "b\x82";
  EXPECT_EQ(Cp932CharLength(text, 0), 1u);
  EXPECT_EQ(Cp932CharLength(text, 1), 2u);
  EXPECT_EQ(Cp932CharLength(text, 4), 1u);  // a lone lead byte at the end
}

TEST(Cp932, CaseInsensitiveCompareIsDbcsAware) {
  EXPECT_TRUE(EqualsCp932NoCase("LineType", "LINETYPE"));
  EXPECT_TRUE(EqualsCp932NoCase("abc", "ABC"));
  // 0x82 0x61 is "Ａ"; its trail byte 'a' must not fold to 'A' (0x82 0x41).
  EXPECT_FALSE(EqualsCp932NoCase("\x82\x61", "\x82\x41"));
  EXPECT_TRUE(EqualsCp932NoCase("\x95\x5cX", "\x95\x5cx"));
  EXPECT_LT(CompareCp932NoCase("abc", "abd"), 0);
  EXPECT_GT(CompareCp932NoCase("abcd", "ABC"), 0);
  EXPECT_LT(CompareCp932NoCase("", "a"), 0);
}

TEST(Cp932, TruncationNeverSplitsACharacter) {
  const std::string text = "ab\x82\xa0\x82\xa2";
  EXPECT_EQ(TruncateCp932(text, 10), text);
  EXPECT_EQ(TruncateCp932(text, 4), "ab\x82\xa0");
  EXPECT_EQ(TruncateCp932(text, 3), "ab");
  EXPECT_EQ(TruncateCp932(text, 0), "");
}

TEST(Cp932, TellsUtf8FromCp932Bytes) {
  const struct {
    std::string text;
    bool utf8;
  } cases[] = {
      {"", true},
      {"ASCII only", true},
      {"表示ソ", true},
      {Utf8ToCp932("表示ソ"), false},
      {Utf8ToCp932("ﾃﾝ"), false},
      {"\xE8\xA1", false},  // a sequence cut off
  };
  for (const auto& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace platform
