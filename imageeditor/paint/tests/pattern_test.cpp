/*
 * Tests how patterns are made: TileDIB repeats a small image over a larger one and may change its
 * depth, and PatternFromDocument cuts a 24-bit pattern out of a document's image or selection.
 * Source numbers its pixels by position, so a tiled pixel tells which source pixel it came from.
 * Refused calls must leave the output handle as it was.
 */
#include "imageeditor/paint/pattern.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"

namespace imageeditor::paint {
namespace {

// A 3 × 2 source whose pixel (x, y) carries 10 × y + x (grey at 24 bits,
// an index at 8 bits).
HDIB Source(std::uint32_t bits) {
  HDIB dib;
  EXPECT_EQ(CreateDIB(&dib, 3, 2, bits, bits == 8, 0, 0, 0), kOk);
  DibAccess a(dib);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) {
      // The six pixels carry 0, 1, 2 in the top row and 10, 11, 12 in the second, all different.
      const auto v = static_cast<std::uint8_t>(10 * y + x);
      if (bits == 24)
        a.row(y)[3 * x] = a.row(y)[3 * x + 1] = a.row(y)[3 * x + 2] = v;
      else
        a.row(y)[x] = v;
    }
  return dib;
}

TEST(TileDIB, RepeatsTheSourceFromItsTopLeft) {
  for (std::uint32_t bits : {8u, 24u}) {
    HDIB tiled;
    // The height comes before the width: 5, 7 gives an image 7 wide and 5 high, which cuts the
    // last tile in both directions.
    ASSERT_EQ(TileDIB(Source(bits), 5, 7, &tiled, bits), kOk);
    DibAccess t(tiled);
    ASSERT_EQ(t.width(), 7u);
    ASSERT_EQ(t.height(), 5u);
    const int columns[] = {0, 1, 2, 0, 1, 2, 0}, rows[] = {0, 1, 0, 1, 0};
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x) {
        const int expected = 10 * rows[y] + columns[x];
        // bits / 8 is the byte step between pixels, 1 or 3.
        EXPECT_EQ(t.row(y)[x * (bits / 8)], expected) << bits << " bits " << x << "," << y;
        if (bits == 24) EXPECT_EQ(t.row(y)[3 * x + 2], expected);
      }
  }
}

TEST(TileDIB, ConvertsTheDepthAndRefusesOthers) {
  HDIB colour;
  ASSERT_EQ(CreateDIB(&colour, 2, 2, 24, false, 200, 100, 50), kOk);
  HDIB tiled;
  ASSERT_EQ(TileDIB(colour, 3, 3, &tiled, 8), kOk);
  // The low byte is enough here, since a grey has three equal channels.
  EXPECT_EQ(GetDIBPixelColor(2, 2, tiled) & 0xFF, GreyLevel(200, 100, 50));
  // An 8-bit source raised to 24 bits keeps its colours.
  HDIB palette;
  ASSERT_EQ(CreateDIB(&palette, 2, 2, 8, false, 255, 0, 0), kOk);
  ASSERT_EQ(TileDIB(palette, 4, 4, &tiled, 24), kOk);
  // Red sits in the low byte of the returned colour.
  EXPECT_EQ(GetDIBPixelColor(3, 3, tiled), 0x0000FFu);

  HDIB sixteen;
  // Four bits per pixel, that is sixteen colours, a source depth TileDIB refuses.
  ASSERT_EQ(CreateDIB(&sixteen, 2, 2, 4, false, 0, 0, 0), kOk);
  HDIB untouched;
  EXPECT_EQ(TileDIB(sixteen, 4, 4, &untouched, 24), kBadArgument);
  EXPECT_EQ(TileDIB(colour, 4, 4, &untouched, 16), kBadArgument);
  EXPECT_FALSE(untouched);
}

class PatternTest : public imageeditor::testing::QrxDocTest {};

TEST_F(PatternTest, DocumentsGiveTwentyFourBitPatterns) {
  auto doc = MakeDoc(8, 6, 4);
  HDIB pattern;
  ASSERT_EQ(PatternFromDocument(*doc, &pattern), kOk);
  const DibLayout whole = LayoutOf(pattern);
  EXPECT_EQ(whole.bits, 24u);
  EXPECT_EQ(whole.width, 8u);
  EXPECT_EQ(GetDIBPixelColor(5, 3, pattern), GetDIBPixelColor(5, 3, doc->image));

  // A selection gives its rectangle; the mask is not applied.
  doc->selection_rect = {2, 1, 5, 4};
  doc->selection_mask = Mask(3, 3, 0);
  ASSERT_EQ(PatternFromDocument(*doc, &pattern), kOk);
  EXPECT_EQ(LayoutOf(pattern).width, 3u);
  EXPECT_EQ(GetDIBPixelColor(0, 0, pattern), GetDIBPixelColor(2, 1, doc->image));

  // A floating selection moved partly off the image: only the part on it.
  doc->selection_rect = {6, -2, 10, 3};
  doc->selection_mask = Mask(4, 5, 255);
  ASSERT_EQ(PatternFromDocument(*doc, &pattern), kOk);
  // Columns 6 to 9 and rows −2 to 2 meet the 8 × 6 image in columns 6 and 7 and rows 0 to 2.
  // Pattern pixel (1, 2) is therefore image pixel (7, 2).
  EXPECT_EQ(LayoutOf(pattern).width, 2u);
  EXPECT_EQ(LayoutOf(pattern).height, 3u);
  EXPECT_EQ(GetDIBPixelColor(1, 2, pattern), GetDIBPixelColor(7, 2, doc->image));
  // Wholly off the image: refused, the old pattern kept.
  doc->selection_rect = {20, 20, 24, 25};
  HDIB kept = pattern;
  EXPECT_EQ(PatternFromDocument(*doc, &pattern), kBadArgument);
  EXPECT_EQ(pattern, kept);
}

}  // namespace
}  // namespace imageeditor::paint
