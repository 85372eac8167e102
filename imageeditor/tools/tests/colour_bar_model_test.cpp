/*
 * Checks the colour bar's geometry and hit testing, the spectrum picture and the colours read back
 * from it, the texts of the colour panel, and the state that decides when a shown colour needs
 * redrawing. One shared layout serves the hit tests and the spectrum lookups, so points are given
 * in its coordinates and the spectrum is built to the size of its spectrum rectangle. No window or
 * document is needed.
 */
#include "imageeditor/tools/colour_bar_model.h"

#include <gtest/gtest.h>

#include "imageeditor/file_types.h"

namespace imageeditor {
namespace {

// The swatch control 0,100 - 60,140: R = 4,104 - 56,136 (52 x 32), a = 17,
// b = 10.
const ColourBarLayout kLayout = LayOutColourBar({0, 0, 60, 98}, {0, 100, 60, 140});

// Rectangles exclude their right and bottom edges. The foreground is R less the offsets, 52 - 17 =
// 35 wide and 32 - 10 = 22 high; the background has the same size, moved by 17 and 10 to start at
// 21,114. The swap arrow sits in the corner left free below the foreground.
TEST(ColourBarModel, SwatchesOverlapAndTheLowerLeftCornerSwaps) {
  EXPECT_EQ(kLayout.spectrum, (DibRect{2, 2, 58, 96}));
  EXPECT_EQ(kLayout.foreground, (DibRect{4, 104, 39, 126}));
  EXPECT_EQ(kLayout.background, (DibRect{21, 114, 56, 136}));
  EXPECT_EQ(kLayout.swap, (DibRect{5, 128, 19, 135}));  // 14 wide: thick, one pixel less
  EXPECT_TRUE(kLayout.thick_arrow);
  EXPECT_EQ(ColourBarPartAt(kLayout, {6, 133}), ColourBarPart::kSwap);
  // The part of the background that the foreground covers edits the foreground.
  EXPECT_EQ(ColourBarPartAt(kLayout, {30, 120}), ColourBarPart::kForeground);
  EXPECT_EQ(ColourBarPartAt(kLayout, {50, 130}), ColourBarPart::kBackground);
  EXPECT_EQ(ColourBarPartAt(kLayout, {10, 50}), ColourBarPart::kSpectrum);
  EXPECT_EQ(ColourBarPartAt(kLayout, {1, 50}), ColourBarPart::kNone);
  EXPECT_EQ(ColourBarPartAt(kLayout, {20, 130}), ColourBarPart::kNone);  // between S and G
  const ColourBarLayout small = LayOutColourBar({0, 0, 40, 40}, {0, 50, 40, 80});
  EXPECT_FALSE(small.thick_arrow);
  DrawColours colours{{1, 2, 3}, {4, 5, 6}};
  SwapDrawColours(colours);
  EXPECT_EQ(colours.foreground, (RgbColour{4, 5, 6}));
  EXPECT_EQ(colours.background, (RgbColour{1, 2, 3}));
}

// The picture is 56 x 94 because the layout's spectrum spans 2 to 58 and 2 to 96. Lookups take bar
// coordinates, so x = 2 is the picture's first column and x = 57 its last.
TEST(ColourBarModel, TheSpectrumRunsFromBlackToWhiteWithTheHuesDownTheRows) {
  HDIB spectrum;
  ASSERT_EQ(BuildColourSpectrum(56, 94, &spectrum), kOk);
  for (int y : {0, 40, 93}) {
    EXPECT_EQ(SpectrumColourAt(spectrum, kLayout, {2, 2 + y}), (RgbColour{0, 0, 0}));
    EXPECT_EQ(SpectrumColourAt(spectrum, kLayout, {57, 2 + y}), (RgbColour{255, 255, 255}));
  }
  // The top row's middle is a saturated red, a third down it is green.
  const RgbColour red = *SpectrumColourAt(spectrum, kLayout, {30, 2});
  EXPECT_GT(red.red, 200);
  EXPECT_LT(red.green, 60);
  // 94 / 3 is 31 in whole numbers, so this reads bar row 33.
  const RgbColour green = *SpectrumColourAt(spectrum, kLayout, {30, 2 + 94 / 3});
  EXPECT_GT(green.green, 200);
  EXPECT_LT(green.red, 60);
  // One pixel left of the rectangle, or with no picture at all, the lookup gives no colour.
  EXPECT_EQ(SpectrumColourAt(spectrum, kLayout, {1, 50}), std::nullopt);
  EXPECT_EQ(SpectrumColourAt(HDIB(), kLayout, {10, 50}), std::nullopt);
  // Tiny spectra do not divide by zero.
  for (int w : {1, 2, 3}) EXPECT_EQ(BuildColourSpectrum(w, 1, &spectrum), kOk) << w;
  EXPECT_EQ(BuildColourSpectrum(0, 5, &spectrum), kBadArgument);
}

TEST(ColourBarModel, ThePanelShowsValuesInTheChosenModeOrDashes) {
  ColourPanelTexts t = ColourPanelFor(RgbColour{255, 16, 0}, 200, 0, 0);
  EXPECT_EQ(t.labels[0], "R");
  EXPECT_EQ(t.values[0], "255");
  EXPECT_EQ(t.values[1], "16");
  EXPECT_EQ(t.index_label, "I");
  EXPECT_EQ(t.index, "200");
  // An index of -1 means there is none, and its label goes blank with it. The last argument
  // switches to hexadecimal, where 16 reads "10".
  t = ColourPanelFor(RgbColour{255, 16, 0}, -1, 0, 1);
  EXPECT_EQ(t.values[0], "FF");
  EXPECT_EQ(t.values[1], "10");
  EXPECT_EQ(t.index, "");
  EXPECT_EQ(t.index_label, "");
  t = ColourPanelFor(RgbColour{255, 0, 0}, -1, 1, 0);
  EXPECT_EQ(t.labels[0], "H");
  EXPECT_EQ(t.labels[2], "L");
  EXPECT_NE(t.values[0], "255");  // a hue, not the red value
  // Without a colour the index is blank too, even though 3 was passed.
  t = ColourPanelFor(std::nullopt, 3, 0, 0);
  EXPECT_EQ(t.values[2], "--");
  EXPECT_EQ(t.index, "");
}

// The result tells whether anything changed. Showing black first counts as a change, so the empty
// state is distinct from black, and a new index alone is enough to redraw.
TEST(ColourBarModel, TheShownColourRedrawsOnlyOnAChange) {
  ShownColour shown;
  EXPECT_FALSE(shown.Clear());
  EXPECT_TRUE(shown.Show({0, 0, 0}, -1));
  EXPECT_FALSE(shown.Show({0, 0, 0}, -1));
  EXPECT_TRUE(shown.Show({0, 0, 0}, 4));
  EXPECT_EQ(shown.colour(), (RgbColour{0, 0, 0}));
  EXPECT_TRUE(shown.Clear());
  EXPECT_EQ(shown.colour(), std::nullopt);
  EXPECT_FALSE(shown.Clear());
}

}  // namespace
}  // namespace imageeditor
