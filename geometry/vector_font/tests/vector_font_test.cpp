#include "geometry/vector_font/vector_font.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <thread>
#include <vector>

#include "platform/cp932.h"

namespace geometry {
namespace {

using Stroke = std::array<std::uint8_t, 4>;

// Builds a font block in the program's layout. A gap between the offset table
// and the glyph data shows that readers start the glyphs at D + 30.
std::vector<std::uint8_t> MakeFont(unsigned first_row, unsigned last_row, unsigned first_cell,
                                   unsigned last_cell,
                                   const std::map<std::uint16_t, std::vector<Stroke>>& glyphs,
                                   std::size_t gap = 24) {
  const std::size_t cells = last_cell - first_cell + 1;
  const std::size_t entries = (last_row - first_row + 1) * cells;
  const std::size_t d = entries * 4 + gap;
  std::vector<std::uint8_t> font(30 + d, 0);
  font[0] = d & 0xFF;
  font[1] = (d >> 8) & 0xFF;
  font[2] = (d >> 16) & 0xFF;
  font[4] = static_cast<std::uint8_t>(first_cell);
  font[5] = static_cast<std::uint8_t>(last_cell);
  font[6] = static_cast<std::uint8_t>(first_row);
  font[7] = static_cast<std::uint8_t>(last_row);
  font[8] = 1;
  for (const auto& [jis, strokes] : glyphs) {
    const std::size_t entry = ((jis >> 8) - first_row) * cells + ((jis & 0xFF) - first_cell);
    const std::uint32_t offset = static_cast<std::uint32_t>(font.size() - (30 + d) + 1);
    for (int i = 0; i < 4; ++i) font[30 + 4 * entry + i] = (offset >> (8 * i)) & 0xFF;
    font.push_back(static_cast<std::uint8_t>(strokes.size()));
    for (const Stroke& stroke : strokes) font.insert(font.end(), stroke.begin(), stroke.end());
  }
  return font;
}

// Opens the font for one test and closes whatever the test left open.
class VectorFontTest : public ::testing::Test {
 protected:
  void Use(const std::vector<std::uint8_t>& font) {
    font_ = font;
    DecodeVectorFontHeader(font_.data(), font_.size());
  }
  void TearDown() override {
    while (CloseVectorFont()) {
    }
    DecodeVectorFontHeader(nullptr, 0);
  }
  std::vector<std::uint8_t> font_;
  std::uint8_t glyph_[kVectorFontGlyphBufferSize] = {};
};

TEST(ShiftJisToJis, StandardMapping) {
  const std::pair<std::uint16_t, std::uint16_t> cases[] = {
      {0x8140, 0x2121}, {0x824F, 0x2330}, {0x829F, 0x2421}, {0x889F, 0x3021},
      {0x9FFC, 0x5E7E}, {0xE040, 0x5F21}, {0xEAA4, 0x7426}, {0x8795, 0x2D75},
      {0x817E, 0x215F}, {0x8180, 0x2160}, {0xEFFC, 0x7E7E},
      // not double-byte Shift-JIS with a JIS X 0208 code
      {0x0041, 0}, {0x813F, 0}, {0x817F, 0}, {0x81FD, 0}, {0xA0A0, 0}, {0xF040, 0},
  };
  for (const auto& [sjis, jis] : cases) EXPECT_EQ(ShiftJisToJis(sjis), jis) << std::hex << sjis;
}

TEST_F(VectorFontTest, LooksUpGlyphsThroughTheTable) {
  const Stroke a{46, 110, 100, 110};
  const Stroke b{10, 20, 30, 40};
  Use(MakeFont(0x21, 0x2F, 0x21, 0x7E,
               {{0x2330, {a, b}}, {0x2D75, {b}}, {0x2F7E, {a}}}));
  ASSERT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0) << "not open yet";
  ASSERT_EQ(OpenVectorFont(), 1);
  struct Case {
    std::uint16_t sjis;
    int result;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {0x824F, 1, {2, 46, 110, 100, 110, 10, 20, 30, 40}},
      {0x81E3, 1, {1, 10, 20, 30, 40}},  // looked up as 0x8795
      {0x8795, 1, {1, 10, 20, 30, 40}},
      {0x8140, 0, {}},                   // the ideographic space has no glyph
      {0x0041, 0, {}},                   // single byte
      {0x8220, 0, {}},                   // bad trail byte
      {0x889F, 0, {}},                   // row 0x30 lies beyond the last row
  };
  for (const Case& c : cases) {
    std::fill(std::begin(glyph_), std::end(glyph_), 0xEE);
    EXPECT_EQ(GetVectorFontGlyph(c.sjis, glyph_), c.result) << std::hex << c.sjis;
    if (c.result) {
      EXPECT_EQ(std::vector<std::uint8_t>(glyph_, glyph_ + c.bytes.size()), c.bytes)
          << std::hex << c.sjis;
    }
  }
}

TEST_F(VectorFontTest, OpenCountBracketsLookups) {
  Use(MakeFont(0x23, 0x23, 0x30, 0x30, {{0x2330, {Stroke{1, 2, 3, 4}}}}));
  EXPECT_EQ(CloseVectorFont(), 0);  // nothing open
  EXPECT_EQ(OpenVectorFont(), 1);
  EXPECT_EQ(OpenVectorFont(), 1);
  EXPECT_EQ(CloseVectorFont(), 1);
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 1);  // still open once
  EXPECT_EQ(CloseVectorFont(), 1);
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0);
  EXPECT_EQ(CloseVectorFont(), 0);
}

// Painters of the bands of one picture open and close the font on several
// threads at once: no opening or closing is lost, so the font stays open
// for the one that still holds it.
TEST_F(VectorFontTest, OpenCountHoldsUnderThreads) {
  Use(MakeFont(0x23, 0x23, 0x30, 0x30, {{0x2330, {Stroke{1, 2, 3, 4}}}}));
  ASSERT_EQ(OpenVectorFont(), 1);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([] {
      for (int i = 0; i < 20000; ++i) {
        OpenVectorFont();
        CloseVectorFont();
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 1);
  EXPECT_EQ(CloseVectorFont(), 1);
  EXPECT_EQ(CloseVectorFont(), 0);
}

TEST_F(VectorFontTest, CodesOutsideTheCellRangeOfTheirRowHaveNoEntry) {
  // Rows 0x23-0x24, cells 0x30-0x39: 0x2421 lies between the lowest and the
  // highest code, but cell 0x21 is not in the table.
  Use(MakeFont(0x23, 0x24, 0x30, 0x39, {{0x2330, {Stroke{1, 1, 2, 2}}}}));
  OpenVectorFont();
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 1);
  EXPECT_EQ(GetVectorFontGlyph(0x829F, glyph_), 0);
}

TEST_F(VectorFontTest, DamagedBlocksGiveNoGlyphInsteadOfReadingPastThem) {
  std::vector<std::uint8_t> font = MakeFont(0x23, 0x23, 0x21, 0x7E, {{0x2330, {Stroke{1, 2, 3, 4}}}});
  OpenVectorFont();

  std::vector<std::uint8_t> cut_glyph(font.begin(), font.end() - 2);  // strokes run past the end
  Use(cut_glyph);
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0);

  std::vector<std::uint8_t> wild_offset = font;
  const std::size_t entry = 30 + 4 * (0x30 - 0x21);
  wild_offset[entry + 3] = 0x7F;  // far beyond the block
  Use(wild_offset);
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0);

  std::vector<std::uint8_t> cut_table(font.begin(), font.begin() + 40);
  Use(cut_table);
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0);

  Use(std::vector<std::uint8_t>(font.begin(), font.begin() + 29));  // no whole header
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0);

  std::vector<std::uint8_t> empty_range = font;
  empty_range[5] = 0x20;  // last cell before the first
  Use(empty_range);
  EXPECT_EQ(GetVectorFontGlyph(0x824F, glyph_), 0);
}

// --- The font built into the program -----------------------------------

std::uint16_t CodeOf(const char* utf8_character) {
  const std::string sjis = platform::Utf8ToCp932(utf8_character);
  return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                    static_cast<unsigned char>(sjis[1]));
}

TEST_F(VectorFontTest, BuiltInFontCoversJisX0208OnTheGrid) {
  ASSERT_EQ(LoadVectorFontResource(), 1);
  OpenVectorFont();
  int glyphs = 0;
  int fallbacks = 0;
  std::vector<std::uint8_t> fallback;
  std::uint8_t box[kVectorFontGlyphBufferSize];
  ASSERT_EQ(GetVectorFontGlyph(CodeOf("罨"), box), 1);  // a kanji the source lacks
  fallback.assign(box, box + 1 + 4 * box[0]);
  for (unsigned row = 0x21; row <= 0x73; ++row) {
    for (unsigned cell = 0x21; cell <= 0x7E; ++cell) {
      // JIS to Shift-JIS
      const unsigned lead = ((row + 1) >> 1) + (row <= 0x5E ? 0x70 : 0xB0);
      const unsigned trail = (row & 1) ? cell + 0x1F + (cell >= 0x60 ? 1 : 0) : cell + 0x7E;
      const auto sjis = static_cast<std::uint16_t>(lead << 8 | trail);
      if (SubstituteVectorFontCode(sjis) != sjis) continue;
      if (!GetVectorFontGlyph(sjis, glyph_)) continue;
      ++glyphs;
      ASSERT_GE(glyph_[0], 1) << std::hex << sjis;
      for (int i = 1; i <= 4 * glyph_[0]; ++i) ASSERT_LE(glyph_[i], 208) << std::hex << sjis;
      if (std::equal(fallback.begin(), fallback.end(), glyph_)) ++fallbacks;
    }
  }
  EXPECT_GT(glyphs, 6800);
  EXPECT_LT(fallbacks, 600);
  EXPECT_EQ(GetVectorFontGlyph(0x8140, glyph_), 0);  // the ideographic space

  // Full-width capitals stand on y = 24 and reach about y = 168.
  ASSERT_EQ(GetVectorFontGlyph(CodeOf("Ｅ"), glyph_), 1);
  int low = 208;
  int high = 0;
  for (int i = 0; i < glyph_[0]; ++i) {
    low = std::min({low, int{glyph_[2 + 4 * i]}, int{glyph_[4 + 4 * i]}});
    high = std::max({high, int{glyph_[2 + 4 * i]}, int{glyph_[4 + 4 * i]}});
  }
  EXPECT_NEAR(low, 24, 2);
  EXPECT_NEAR(high, 168, 2);
  EXPECT_NE(std::vector<std::uint8_t>(glyph_, glyph_ + fallback.size()), fallback);
}

}  // namespace
}  // namespace geometry
