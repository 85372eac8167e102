/*
 * Fills small images from a clicked point and checks which pixels took the colour, pattern or
 * gradient. Fill settings are read from the profile, so a test sets them before the call; those
 * left alone keep their defaults. The region grows from the click through matching pixels and is
 * cut down by the selection and the mask channel. With a floating selection the fill goes into the
 * floating image instead. Results are compared as text pictures, one group of characters per row.
 */
#include "imageeditor/tools/flood_fill.h"

#include <gtest/gtest.h>

#include "imageeditor/tests/qrx_doc_fixture.h"
#include "imageeditor/tools/gradients.h"

namespace imageeditor {
namespace {

constexpr RgbColour kRed{255, 0, 0};
constexpr RgbColour kBlue{0, 0, 255};

// Adds to the document fixture a two-coloured image to fill and helpers that show the outcome.
class FloodFillTest : public testing::QrxDocTest {
 protected:
  // A 24-bit image, its left `split` columns one colour and the rest another.
  std::unique_ptr<CQRXDoc> TwoColourDoc(int w, int h, int split) {
    auto doc = MakeDoc(w, h);
    DibAccess a(doc->image);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* p = a.row(y) + 3 * x;
        // All three bytes are equal, so the order of the channels in a pixel does not matter. The
        // greys 10 and 90 lie far enough apart for the default tolerance to keep the halves
        // separate.
        p[0] = p[1] = p[2] = x < split ? 10 : 90;
      }
    return doc;
  }
  static RgbColour At(const HDIB& dib, int x, int y) {
    // The pixel value holds red in its low byte, then green, then blue.
    const std::uint32_t c = GetDIBPixelColor(x, y, dib);
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c >> 16)};
  }
  // The pixels of the image that took `colour`, as rows of '#' and '.'.
  static std::string Filled(const HDIB& dib, RgbColour colour) {
    // The match is exact, so a pixel that took a blend or a near colour shows as '.'. A 4 x 2
    // image with one unfilled corner reads "###./####/".
    const DibLayout l = LayoutOf(dib);
    std::string s;
    for (std::uint32_t y = 0; y < l.height; ++y) {
      for (std::uint32_t x = 0; x < l.width; ++x) s += At(dib, x, y) == colour ? '#' : '.';
      s += '/';
    }
    return s;
  }
  void Set(const char* key, int value) { profile_.WriteInt("FloodFill", key, value); }
};

TEST_F(FloodFillTest, SolidFillTakesTheConnectedMatchingPixels) {
  auto doc = TwoColourDoc(6, 2, 2);
  ASSERT_EQ(FloodFillAtPoint(*doc, 0, 1, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, kRed), "##..../##..../");
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(doc->undo().valid);
  // A fill inside one plain image needs only the image part in its undo step, and it refreshes the
  // view once.
  EXPECT_EQ(doc->undo().parts, kUndoImage);
  EXPECT_EQ(host_.view_updates, 1);
}

TEST_F(FloodFillTest, NoMatchingFillsTheWholeImage) {
  auto doc = TwoColourDoc(6, 2, 2);
  // Match type 3 ignores pixel colours, so the fill crosses the border at column 2.
  Set("MatchType", 3);
  ASSERT_EQ(FloodFillAtPoint(*doc, 0, 0, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, kRed), "######/######/");
}

TEST_F(FloodFillTest, TheMaskChannelLimitsTheFill) {
  // A split equal to the width gives a single colour, so only the mask can stop the fill here.
  auto doc = TwoColourDoc(4, 2, 4);
  doc->mask_channel = Mask(4, 2, 255);
  DibAccess m(doc->mask_channel);
  m.row(0)[3] = 0;
  m.row(1)[0] = 0;
  ASSERT_EQ(FloodFillAtPoint(*doc, 1, 1, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, kRed), "###./.###/");
}

// The selection mask counts from the corner of its rectangle, the mask channel from that of the
// image. Selection mask column 0 is therefore image column 1, while column 4 of the mask channel
// is image column 4.
TEST_F(FloodFillTest, ASelectionLimitsTheFillAndClicksOutsideItDoNothing) {
  auto doc = TwoColourDoc(6, 3, 6);
  doc->selection_rect = {1, 0, 5, 2};
  doc->selection_mask = Mask(4, 2, 255);
  DibAccess m(doc->selection_mask);
  m.row(1)[0] = 0;  // image pixel (1, 1)
  const HDIB before = doc->image;
  // A click outside is no error: the status is kOk, but the document must stay unmodified.
  ASSERT_EQ(FloodFillAtPoint(*doc, 0, 0, kRed, kBlue), kOk);  // outside the rectangle
  EXPECT_EQ(doc->image, before);
  EXPECT_FALSE(doc->IsModified());
  ASSERT_EQ(FloodFillAtPoint(*doc, 3, 1, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, kRed), ".####./..###./....../");
  // Undo covers the selection's rectangle, not just the pixels that were filled.
  EXPECT_EQ(doc->undo().rect, (DibRect{1, 0, 5, 2}));
  // With a mask channel too, both limit the fill.
  doc = TwoColourDoc(6, 3, 6);
  doc->selection_rect = {1, 0, 5, 2};
  doc->selection_mask = Mask(4, 2, 255);
  doc->mask_channel = Mask(6, 3, 255);
  DibAccess(doc->mask_channel).row(0)[4] = 0;
  ASSERT_EQ(FloodFillAtPoint(*doc, 1, 1, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, kRed), ".###../.####./....../");
}

// The rectangle starts at x = -2, so the first two mask columns lie off the image and mask column
// 2 is image column 0. Cutting the rectangle without moving the mask along would close the wrong
// pixel.
TEST_F(FloodFillTest, ASelectionReachingOutsideTheImageIsCutToIt) {
  auto doc = TwoColourDoc(6, 3, 6);
  doc->selection_rect = {-2, 0, 4, 2};
  doc->selection_mask = Mask(6, 2, 255);
  DibAccess(doc->selection_mask).row(0)[2] = 0;  // image pixel (0, 0)
  ASSERT_EQ(FloodFillAtPoint(*doc, 1, 1, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, kRed), ".###../####../....../");
}

TEST_F(FloodFillTest, AFloatingSelectionIsFilledInItsOwnCoordinates) {
  auto doc = TwoColourDoc(6, 4, 6);
  doc->selection_rect = {2, 1, 5, 3};
  ASSERT_EQ(CreateDIB(&doc->floating_image, 3, 2, 24, false, 10, 10, 10), kOk);
  DibAccess f(doc->floating_image);
  f.row(0)[0] = f.row(0)[1] = f.row(0)[2] = 90;  // floating pixel (0, 0) differs
  doc->selection_mask = Mask(3, 2, 255);
  doc->floating = true;
  const HDIB image = doc->image;
  // The click is given in image coordinates. Less the rectangle's corner 2,1 it becomes floating
  // pixel (2, 1), from which the fill reaches everything but the differing corner.
  ASSERT_EQ(FloodFillAtPoint(*doc, 4, 2, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->floating_image, kRed), ".##/###/");
  EXPECT_EQ(doc->image, image);
  EXPECT_TRUE(doc->undo().floating_present);
}

// The two refusals differ in status: a missing pattern returns kBadArgument, while a gradient on a
// palette image returns kOk. Both show a message and leave the document unmodified.
TEST_F(FloodFillTest, PatternWithoutPatternAndGradientsOnPaletteImagesAreRefused) {
  auto doc = TwoColourDoc(4, 2, 4);
  Set("Style", kFillPattern);
  EXPECT_EQ(FloodFillAtPoint(*doc, 0, 0, kRed, kBlue), kBadArgument);
  ASSERT_EQ(messages_.messages.size(), 1u);
  EXPECT_EQ(messages_.messages[0].text, kFillNeedsPatternMessage);
  EXPECT_FALSE(doc->IsModified());

  auto palette = MakeDoc(4, 2, 8, false);
  const HDIB before = palette->image;
  Set("Style", kFillLinear);
  EXPECT_EQ(FloodFillAtPoint(*palette, 0, 0, kRed, kBlue), kOk);
  ASSERT_EQ(messages_.messages.size(), 2u);
  EXPECT_EQ(messages_.messages[1].text, kFillNeedsColourOrGreyMessage);
  EXPECT_EQ(palette->image, before);
  EXPECT_FALSE(palette->IsModified());
}

// With one colour and no selection or mask the region is the whole image, so the fill must equal a
// gradient built directly at the same size.
TEST_F(FloodFillTest, ALinearFillOfAOneColouredImageIsTheGradient) {
  auto doc = TwoColourDoc(8, 6, 8);
  Set("Style", kFillLinear);
  Set("Direction", 90);
  ASSERT_EQ(FloodFillAtPoint(*doc, 3, 3, kRed, kBlue), kOk);
  HDIB gradient;
  ASSERT_EQ(LinearGradient(8, 6, &gradient, kRed, kBlue, 90), kOk);
  EXPECT_EQ(doc->image, gradient);
}

TEST_F(FloodFillTest, PatternAndGradientFillsStayInsideTheRegion) {
  auto doc = TwoColourDoc(6, 2, 3);
  // The pattern is one colour throughout, so its pixels can be found by an exact match wherever it
  // was tiled.
  ASSERT_EQ(CreateDIB(&app_.fill_pattern, 2, 2, 24, false, 200, 150, 100), kOk);
  Set("Style", kFillPattern);
  ASSERT_EQ(FloodFillAtPoint(*doc, 5, 0, kRed, kBlue), kOk);
  EXPECT_EQ(Filled(doc->image, RgbColour{200, 150, 100}), "...###/...###/");
  Set("Style", kFillCircular);
  ASSERT_EQ(FloodFillAtPoint(*doc, 0, 0, kRed, kBlue), kOk);
  // The second fill starts in the left half and must leave the pattern in the right half alone.
  EXPECT_EQ(Filled(doc->image, RgbColour{200, 150, 100}), "...###/...###/");
  EXPECT_NE(At(doc->image, 0, 0), (RgbColour{10, 10, 10}));
}

TEST_F(FloodFillTest, AGradientOnAGreyImageComesOutGrey) {
  auto doc = MakeDoc(8, 4, 8, true);
  DibAccess a(doc->image);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) a.row(y)[x] = 40;
  Set("Style", kFillLinear);
  Set("Direction", 90);
  ASSERT_EQ(FloodFillAtPoint(*doc, 0, 0, RgbColour{0, 0, 0}, RgbColour{255, 255, 255}), kOk);
  const DibLayout l = LayoutOf(doc->image);
  EXPECT_EQ(l.bits, 8u);
  EXPECT_EQ(a.row(0)[0], 0);
  EXPECT_EQ(a.row(3)[7], 255);
  // At 90 degrees the gradient runs from left to right, so the levels must rise strictly along a
  // row.
  for (int x = 1; x < 8; ++x) EXPECT_GT(a.row(2)[x], a.row(2)[x - 1]);
}

// Values out of range go to the nearest limit. A direction of 400 becomes 359 and is not wrapped
// round to 40.
TEST_F(FloodFillTest, StoredSettingsArePulledIntoTheirRanges) {
  Set("Style", 9);
  Set("MatchType", -1);
  Set("Tolerance", 500);
  Set("Direction", 400);
  Set("OriginX", -20);
  Set("OriginY", 300);
  const FloodFillSettings s = ReadFloodFillSettings(profile_);
  EXPECT_EQ(s.style, kFillRadial);
  EXPECT_EQ(s.match_type, 0);
  EXPECT_EQ(s.tolerance, 200);
  EXPECT_EQ(s.direction, 359);
  EXPECT_EQ(s.origin_x, 0);
  EXPECT_EQ(s.origin_y, 100);
}

}  // namespace
}  // namespace imageeditor
