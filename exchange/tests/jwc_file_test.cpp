/*
 * Checks the JWC reader and writer on byte strings held in memory. Fixtures are loaded whole,
 * ReadJwcBytes turns them into a JwcFile, and WriteJwcBytes turns a JwcFile back into bytes. The
 * tests compare decoded fields, compare bytes after a round trip, or patch a good file at a fixed
 * offset and expect a particular error message. The later tests call the lookup and measuring
 * functions for texts, layers and papers directly. Nothing is shared between tests but the
 * fixtures on disk, so they can run in any order.
 */
#include "exchange/jwc/jwc_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/cp932.h"

namespace exchange::jwc {
namespace {

// The fixtures are written by tests/data/jwc/make_jwc_fixtures.py from the
// file layout, not by our writer.
std::string Fixture(const std::string& name) {
  // Binary mode keeps the bytes as stored. A file that can't be opened yields an empty string, not
  // an error.
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/jwc/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The check is an EXPECT because gtest's ASSERT macros need a void function. After a failed read
// the caller therefore goes on with whatever the reader left in the file.
JwcFile Read(const std::string& bytes) {
  JwcFile file;
  const JwcReadResult result = ReadJwcBytes(bytes, &file);
  EXPECT_TRUE(result.ok) << result.error;
  return file;
}

std::string Write(const JwcFile& file) {
  std::string bytes, error;
  EXPECT_TRUE(WriteJwcBytes(file, &bytes, &error)) << error;
  return bytes;
}

// Replaces the text of a header block (NUL-padded).
void SetBlock(std::string* bytes, int block, const std::string& text) {
  // The block index counts from 0, while the comments in these tests count blocks from 1: index 1
  // is block 2, at bytes 200 to 399.
  std::string field = text;
  // Resizing pads a short text and cuts a long one, so the replacement has exactly the block's
  // size and nothing behind it moves.
  field.resize(kJwcHeaderBlockSize, '\0');
  bytes->replace(block * kJwcHeaderBlockSize, kJwcHeaderBlockSize, field);
}

TEST(JwcFile, IdentificationHasTheLayoutMarkAtByte22) {
  // The identification fills bytes 0 to 39; the comment field starts at byte 40. The mark at byte
  // 22 tells the layouts apart: 'f' for extended, 's' for short.
  EXPECT_EQ(std::string(kJwcIdentification).size(), 40u);
  EXPECT_EQ(kJwcIdentification[22], 'f');
}

TEST(JwcFile, ReadsEveryFieldOfTheExtendedLayout) {
  const JwcFile f = Read(Fixture("basic.jwc"));
  EXPECT_TRUE(f.extended_layout);
  EXPECT_EQ(platform::Cp932ToUtf8(f.comment), "JWC試験図面");
  EXPECT_EQ(f.scale_denominator, 100);
  EXPECT_EQ(f.current_layer, 3);
  EXPECT_EQ(f.paper_code, 3);
  EXPECT_EQ(f.units, 518);
  EXPECT_EQ(f.text_types[1], (JwcTextType{3, 25, 25, 0}));
  EXPECT_EQ(f.text_types[3], (JwcTextType{5, 40, 40, -2}));
  EXPECT_EQ(f.text_types[10], (JwcTextType{9, 100, 100, 10}));

  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0], (JwcLineRecord{0, 0, 100, 50, 1, 1, 0x23, 0, 0, 0}));
  // Exact comparison of floats works here because 10.5 and -20.25 have exact binary forms.
  EXPECT_EQ(f.lines[1], (JwcLineRecord{10.5f, -20.25f, 30, 40, 9, 5, 0, 0, 0, 0x20}));
  ASSERT_EQ(f.arcs.size(), 3u);
  // Angles are stored in 1/65536 degree, so 30 * 65536 is 30 degrees. The flatness 5000 is on a
  // scale where 10000 is a full circle.
  EXPECT_EQ(f.arcs[1], (JwcArcRecord{10, 20, 40, 5000, 0, 0, 30 * 65536, 2, 3, 0x10, 0, 0, 0}));
  EXPECT_EQ(f.arcs[2].start, 90u * 65536);
  EXPECT_EQ(f.arcs[2].flags, kJwcArcDimension);
  ASSERT_EQ(f.texts.size(), 3u);
  EXPECT_EQ(f.texts[1].flags, kJwcTextDimension);
  EXPECT_EQ(f.texts[1].flags2, kJwcTextDimension2);
  EXPECT_EQ(f.texts[2].flags, kJwcTextVertical);
  const char* expected[] = {"平面図", "ABC", "縦書き"};
  for (int i = 0; i < 3; ++i) {
    const auto text = f.TextString(f.texts[i]);
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(platform::Cp932ToUtf8(*text), expected[i]);
  }
  ASSERT_EQ(f.points.size(), 2u);
  EXPECT_EQ(f.points[1], (JwcPointRecord{-3.5f, 4.25f, 0xF0, 1, 0x40, 0}));
  EXPECT_EQ(platform::Cp932ToUtf8(f.layer_names[0]), "壁");
  EXPECT_EQ(f.layer_names[1], "WALL1234");  // eight bytes, no terminator
  EXPECT_EQ(platform::Cp932ToUtf8(f.layer_names[0x23]), "建具");
  EXPECT_EQ(f.layer_names[2], "");
  // The layer arrays are indexed by the whole layer number, 0 to 255, with the group in the high
  // four bits: 200 is 0xC8, group C, layer 8.
  EXPECT_FALSE(f.layer_visible[3]);
  EXPECT_FALSE(f.layer_visible[200]);
  EXPECT_TRUE(f.layer_visible[4]);
  EXPECT_FALSE(f.layer_editable[4]);
  EXPECT_FALSE(f.layer_editable[255]);
  EXPECT_FALSE(f.group_visible[15]);
  EXPECT_TRUE(f.group_editable[15]);
}

TEST(JwcFile, ShortLayoutAndLowerCaseHexadecimalSize) {
  // Block 1 has 's' at byte 22: the records begin at 2389; the block 4
  // tokens end in 0010 and 0110 (lower-case letters before them).
  const std::string bytes = Fixture("short_layout.jwc");
  const JwcFile f = Read(bytes);
  EXPECT_FALSE(f.extended_layout);
  // The size is the difference of the two tokens: 0x0110 - 0x0010 = 0x100 = 256.
  EXPECT_EQ(f.string_area.size(), 256u);
  ASSERT_EQ(f.lines.size(), 1u);
  EXPECT_EQ(f.lines[0], (JwcLineRecord{1, 2, 3, 4, 2, 3, 0x11, 0, 0, 0}));
  // The four coordinates take the record's first 16 bytes, so the line type, pen and layer follow
  // at 16, 17 and 18.
  EXPECT_EQ(bytes.substr(kJwcShortRecordsOffset + 16, 3), std::string("\x02\x03\x11"));
  EXPECT_EQ(f.base_horizontal, 2);
  EXPECT_EQ(f.base_vertical, 1);
  EXPECT_EQ(f.scale_denominator, 50);
  EXPECT_EQ(f.paper_code, 0);
  // 255 characters and their NUL fill the area of 256 bytes exactly.
  EXPECT_EQ(f.TextString(f.texts[0])->size(), 255u);
}

TEST(JwcFile, HexTailReadsTheLastFourCharacters) {
  // Fewer than four characters are read as they are, and a character that is no hexadecimal digit
  // counts as the digit 0: "zz1z" reads as 0010. Longer tokens lose their front: "FFFFF0010" gives
  // 0x10.
  struct Case {
    const char* token;
    unsigned value;
  } cases[] = {{"0000:0110", 0x110}, {"abcd:00fF", 0xFF}, {"1:ABCD", 0xABCD},
               {"12", 0x12}, {"", 0}, {"zz1z", 0x10}, {"FFFFF0010", 0x10}};
  for (const Case& c : cases) EXPECT_EQ(JwcHexTail(c.token), c.value) << c.token;
}

TEST(JwcFile, WriterReproducesTheIndependentlyMadeFiles) {
  // The extended-layout fixtures were written by the layout's tables alone:
  // reading and writing them again must give the same bytes.
  for (const char* name : {"basic.jwc", "empty.jwc"}) {
    const std::string bytes = Fixture(name);
    // A missing fixture would arrive here as an empty string, so the test stops before comparing.
    ASSERT_FALSE(bytes.empty()) << name;
    EXPECT_EQ(Write(Read(bytes)), bytes) << name;
  }
}

TEST(JwcFile, ShortLayoutIsWrittenInTheExtendedLayout) {
  const JwcFile f = Read(Fixture("short_layout.jwc"));
  const std::string written = Write(f);
  EXPECT_EQ(written[22], 'f');
  // The source's area ran from 0x0010 to 0x0110; the writer starts it at 0 again, which puts its
  // end at 0x0100.
  EXPECT_EQ(written.substr(600, 19), "0000:0000,0000:0100");
  JwcFile back = Read(written);
  EXPECT_TRUE(back.extended_layout);
  back.extended_layout = false;
  EXPECT_EQ(back.lines, f.lines);
  EXPECT_EQ(back.string_area, f.string_area);
  EXPECT_EQ(back.layer_visible, f.layer_visible);
}

TEST(JwcFile, ScalesBelowOneAreStoredSoTheFileOpensAgain) {
  // The reader refuses a scale of 0, so a small denominator must not be stored as one. Both values
  // come back as 1, not as what was set.
  for (const double scale : {0.5, 1e-9}) {
    JwcFile f;
    f.scale_denominator = scale;
    const std::string written = Write(f);
    JwcFile back;
    const exchange::jwc::JwcReadResult result = exchange::jwc::ReadJwcBytes(written, &back);
    ASSERT_TRUE(result.ok) << scale << ": " << result.error;
    EXPECT_EQ(back.scale_denominator, 1) << scale;
  }
}

TEST(JwcFile, EmptyBlock3FieldsWhenTheBasePositionIsUnknown) {
  JwcFile f;
  // The value -1 is not kept: the position is written as empty fields, and an empty field reads
  // back as 0.
  f.base_horizontal = -1;
  const std::string bytes = Write(f);
  EXPECT_NE(bytes.substr(400, 200).find("0.0,0,,,1000.000,"), std::string::npos);
  EXPECT_EQ(Read(bytes).base_horizontal, 0);
}

TEST(JwcFile, CommentAndNamesAreCutAtWholeCharacters) {
  JwcFile f;
  // 63 single bytes and a double-byte character: byte 64 would split it.
  f.comment = std::string(63, 'a') + platform::Utf8ToCp932("壁");
  // The name field holds eight bytes. Byte 8 would be only the first half of the last character,
  // so the whole character goes and seven bytes remain.
  f.layer_names[0] = platform::Utf8ToCp932("ABCDEFG壁");  // 9 bytes
  const std::string bytes = Write(f);
  EXPECT_EQ(bytes.substr(40, 64), std::string(63, 'a') + '\0');
  const JwcFile back = Read(bytes);
  EXPECT_EQ(back.comment, std::string(63, 'a'));
  EXPECT_EQ(back.layer_names[0], "ABCDEFG");

  // A file whose comment fills byte 64 with a lead byte reads up to the
  // last whole character.
  std::string raw = bytes;
  raw.replace(40, 64, std::string(63, 'b') + '\x8a');
  EXPECT_EQ(Read(raw).comment, std::string(63, 'b'));
}

TEST(JwcFile, StringAreaOf64KibibytesIsRefused) {
  JwcFile f;
  // The largest area ends at 0xFFFF, the highest value four hexadecimal digits can hold.
  f.string_area.assign(kJwcMaxStringArea, 'x');
  std::string bytes, error;
  EXPECT_TRUE(WriteJwcBytes(f, &bytes, &error));
  EXPECT_EQ(bytes.substr(600, 19), "0000:0000,0000:FFFF");
  // One byte more would end at 0x10000, whose last four digits read as 0.
  f.string_area.push_back('\0');
  // The text set beforehand shows that a refused write leaves the caller's bytes alone.
  bytes = "untouched";
  EXPECT_FALSE(WriteJwcBytes(f, &bytes, &error));
  EXPECT_EQ(error, kJwcStringAreaTooLargeMessage);
  EXPECT_EQ(bytes, "untouched");
}

TEST(JwcFile, TextStringsOutsideTheAreaOrWithoutTerminatorAreMissing) {
  JwcFile f;
  // The length is given because the literal holds a NUL. "CD" at offset 3 runs to the end of the
  // area without one, so it is no string, while offset 2 points at the NUL itself and gives an
  // empty string. Only the low 16 bits of an offset count: 0x10000 is 0, and 0xFFFFFFFF is 0xFFFF,
  // outside the area.
  f.string_area = std::string("AB\0CD", 5);
  struct Case {
    std::uint32_t offset;
    std::optional<std::string> text;
  } cases[] = {{0, "AB"}, {1, "B"}, {2, ""}, {3, std::nullopt}, {5, std::nullopt},
               {0x10000, "AB"}, {0xFFFFFFFF, std::nullopt}};
  for (const Case& c : cases) {
    JwcTextRecord t;
    t.offset = c.offset;
    const auto got = f.TextString(t);
    ASSERT_EQ(got.has_value(), c.text.has_value()) << c.offset;
    if (got) {
      EXPECT_EQ(std::string(*got), *c.text);
    }
  }
}

TEST(JwcFile, MeasureStopsAtTheStringsEnd) {
  struct Case {
    std::string text;
    int full, half;
  } cases[] = {{platform::Utf8ToCp932("壁A"), 1, 1},
               {"AB", 0, 2},
               {std::string("A\x82"), 0, 2},  // a lone lead byte at the end
               {std::string("A\x82\0B", 4), 0, 2},
               {"", 0, 0}};
  for (const Case& c : cases) {
    // A lead byte without a second byte counts as one half-width character. In "A\x82\0B" it must
    // not pair with the NUL, and the B behind the NUL is not measured. With a width of 4, one full
    // and one half character give 4 + 2 = 6.
    const JwcTextMeasure m = MeasureJwcText(c.text, 4.0);
    EXPECT_EQ(m.full, c.full);
    EXPECT_EQ(m.half, c.half);
    EXPECT_DOUBLE_EQ(m.width, 4.0 * c.full + 2.0 * c.half);
  }
}

TEST(JwcFile, LayerDisplayNames) {
  EXPECT_EQ(JwcLayerDisplayName(0), "0-0");
  // The high four bits are the group and the low four the layer, each shown as one hexadecimal
  // digit.
  EXPECT_EQ(JwcLayerDisplayName(0x23), "2-3");
  EXPECT_EQ(JwcLayerDisplayName(0xFE), "F-E");
  EXPECT_EQ(JwcLayerDisplayName(0xFF), "F-F");
}

TEST(JwcFile, PaperCodes) {
  EXPECT_EQ(JwcPaperOfCode(0).width, 1189);
  EXPECT_EQ(JwcPaperOfCode(4).height, 210);
  EXPECT_EQ(JwcPaperOfCode(11).width, 4756);
  // Codes without an entry, here 5 and -1, fall back to the entry of code 1, which is 841 wide.
  EXPECT_EQ(JwcPaperOfCode(5).code, 1);
  EXPECT_EQ(JwcPaperOfCode(-1).width, 841);
}

TEST(JwcFile, UnitsOfZeroAreTheDefault) {
  std::string bytes = Fixture("empty.jwc");
  // The units are the last field but one of block 2. A 0 there gives the default of 518; 600 is
  // kept.
  SetBlock(&bytes, 1, "0,0,0,0,0,1,2,1,1,100,0,1,2,1,0,0,3,2,100,0,0,0,1,2,3,9.6,9.6,100,100,0,0,0");
  EXPECT_EQ(Read(bytes).units, 518);
  SetBlock(&bytes, 1, "0,0,0,0,0,1,2,1,1,100,0,1,2,1,0,0,3,2,100,0,0,0,1,2,3,9.6,9.6,100,100,0,600,0");
  EXPECT_EQ(Read(bytes).units, 600);
}

// Damaged files: each is refused with its message, never read in part.
TEST(JwcFile, DamagedFilesAreRefusedWithAMessage) {
  const std::string good = Fixture("basic.jwc");
  // The cases cut this text by position. It starts with the counts of lines, arcs, texts and
  // points: substr(1) drops the first, substr(7) all four. It ends in "518,0", so dropping five
  // characters removes the units. Changing either end means changing those numbers.
  const std::string block2 =
      "2,3,3,2,0,1,2,1,1,100,3,3,2,1,0.000000,0.000000,3,2,100,0,0,0,1,2,3,9.6,9.6,100,100,0,518,0";
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  auto with_block2 = [&](std::string text) {
    std::string b = good;
    SetBlock(&b, 1, text);
    return b;
  };
  auto with_block4 = [&](std::string text) {
    std::string b = good;
    SetBlock(&b, 3, text);
    return b;
  };
  // The fixture's 2 lines, 3 arcs and 3 texts from offset 2421, its 2
  // points before the layer and group names.
  constexpr std::size_t kLines = 2421, kArcs = kLines + 2 * 22, kTexts = kArcs + 3 * 32;
  // Counted back from the end of the file: 2048 bytes of layer names, 256 of group names and 24 of
  // points, 2328 in all.
  const std::size_t points = good.size() - 256 * 8 - 16 * 16 - 2 * 12;
  auto put_float = [](std::string* b, std::size_t at, float value) {
    // The record offsets need not be aligned for a float (2421 is odd), so the bytes are copied
    // and not stored through a float pointer.
    std::memcpy(b->data() + at, &value, sizeof value);  // little-endian, as the file
  };
  auto with_float = [&](std::size_t at, float value) {
    std::string b = good;
    put_float(&b, at, value);
    return b;
  };
  auto with_block2_float = [&](std::string text, std::size_t at, float value) {
    std::string b = with_block2(std::move(text));
    put_float(&b, at, value);
    return b;
  };
  // A file of 2000 bytes ends before the records at 2421 and is too short; one of 2500 ends inside
  // the arcs and is truncated. A count of 3 lines moves what follows by 22 bytes, past the end.
  // Two thousand million lines alone need 44,000,000,000 bytes, a sum that must not wrap around in
  // the size check.
  const Case cases[] = {
      {"empty", "", kJwcTooShortMessage},
      {"header blocks only", good.substr(0, 800), kJwcTooShortMessage},
      {"binary header cut", good.substr(0, 2000), kJwcTooShortMessage},
      {"last byte missing", good.substr(0, good.size() - 1), kJwcTruncatedMessage},
      {"records cut", good.substr(0, 2500), kJwcTruncatedMessage},
      {"line count too large", with_block2("3" + block2.substr(1)), kJwcTruncatedMessage},
      {"huge count", with_block2("2000000000,2000000000,2000000000,2000000000" + block2.substr(7)),
       kJwcTruncatedMessage},
      {"count beyond int", with_block2("1e300" + block2.substr(1)), kJwcBadCountMessage},
      {"negative count", with_block2("-1" + block2.substr(1)), kJwcBadCountMessage},
      {"nan count", with_block2("nan" + block2.substr(1)), kJwcBadCountMessage},
      {"scale 0", with_block2("2,3,3,2,0,1,2,1,1,0,3,3"), kJwcBadScaleMessage},
      {"no block 2", with_block2(""), kJwcBadScaleMessage},
      {"scale inf", with_block2("2,3,3,2,0,1,2,1,1,inf,3,3"), kJwcBadScaleMessage},
      {"negative units", with_block2(block2.substr(0, block2.size() - 5) + "-518,0"),
       kJwcBadUnitsMessage},
      {"string area larger than the file", with_block4("0000:0000,0000:FFFF"),
       kJwcTruncatedMessage},
      {"string area negative", with_block4("0000:0010,0000:0000"), kJwcBadCountMessage},
      // Units so small that one unit is nearly the largest number.
      {"units of 1e-320", with_block2(block2.substr(0, block2.size() - 5) + "1e-320,0"), kJwcBadUnitsMessage},
      // Coordinates that are no numbers, or that the units carry past the
      // largest one: the drawing would hold infinities.
      {"a line's x1 not a number", with_float(kLines, std::nanf("")), kJwcBadCoordinateMessage},
      {"an arc's radius infinite", with_float(kArcs + 8, HUGE_VALF), kJwcBadCoordinateMessage},
      {"a text's end infinite", with_float(kTexts + 12, -HUGE_VALF), kJwcBadCoordinateMessage},
      {"a point's y not a number", with_float(points + 4, std::nanf("")), kJwcBadCoordinateMessage},
      {"a line at 3e38 with units of 1e-290",
       with_block2_float(block2.substr(0, block2.size() - 5) + "1e-290,0", kLines + 4, 3e38f),
       kJwcBadCoordinateMessage},
  };
  // The checks are EXPECTs, so one failing case does not hide the others, and the case's name is
  // printed with it.
  for (const Case& c : cases) {
    JwcFile f;
    const JwcReadResult result = ReadJwcBytes(c.bytes, &f);
    EXPECT_FALSE(result.ok) << c.what;
    EXPECT_EQ(result.error, c.message) << c.what;
    // The open reads the records in place, through the same checks.
    JwcRecordsInPlace records;
    const JwcReadResult in_place = ReadJwcBytesInPlace(c.bytes, &f, &records);
    EXPECT_FALSE(in_place.ok) << c.what;
    EXPECT_EQ(in_place.error, c.message) << c.what;
  }
  // Small units alone are no damage while the figures stay numbers.
  JwcFile f;
  // Coordinates near 100 divided by 1e-290 are about 1e292, within a double's range of about
  // 1.8e308. The refused line at 3e38 would reach 3e328.
  EXPECT_TRUE(ReadJwcBytes(with_block2(block2.substr(0, block2.size() - 5) + "1e-290,0"), &f).ok);
}

}  // namespace
}  // namespace exchange::jwc
