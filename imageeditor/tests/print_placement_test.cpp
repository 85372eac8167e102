/*
 * Checks the page placement arithmetic and its helpers without a printer. The placement cases
 * start from an A4 page, run the code on it and compare the resulting size and margins. Lengths
 * are whole numbers, 100 to the millimetre when shown in millimetres and 1000 to the inch when
 * shown in inches. The expected margins follow from left + width + right making up the paper
 * width, and likewise down the page.
 */
#include "imageeditor/print_placement.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace imageeditor {
namespace {

PagePlacement A4() {
  PagePlacement p;
  p.paper_width = 21000;
  p.paper_height = 29700;
  p.min_left = p.min_top = p.min_right = p.min_bottom = 500;
  p.left = p.top = 1000;
  return p;
}

// Full page fixes the size, so the size and right/bottom inputs are off. With the aspect kept, one
// direction can have room to spare, so left/top stays on unless the image is centred.
TEST(PrintPlacementTest, WhichFieldsTakeInput) {
  struct Case {
    bool full_page, keep_aspect, centre;
    bool size, left_top, right_bottom;
  } cases[] = {
      {false, false, false, true, true, true},  {false, true, true, true, false, false},
      {true, false, false, false, false, false}, {true, true, false, false, true, false},
      {true, true, true, false, false, false},
  };
  for (const Case& c : cases) {
    PagePlacement p;
    p.full_page = c.full_page;
    p.keep_aspect = c.keep_aspect;
    p.centre = c.centre;
    const PlacementControls got = EnablePlacementControls(p);
    EXPECT_EQ(got.size, c.size);
    EXPECT_EQ(got.left_top, c.left_top) << c.full_page << c.keep_aspect << c.centre;
    EXPECT_EQ(got.right_bottom, c.right_bottom);
  }
}

TEST(PrintPlacementTest, PageSetupSettingsRoundTripAboveTheMinimumMargins) {
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\QRX"};
  PagePlacement p = A4();
  ReadPageSetup(profile, p);
  EXPECT_EQ(p.left, 500);  // 0 stored, raised to the minimum
  EXPECT_EQ(p.width, 3000);
  EXPECT_FALSE(p.keep_aspect);
  EXPECT_EQ(p.right, 21000 - 500 - 3000);
  p.left = 2000;
  p.keep_aspect = p.centre = true;
  WritePageSetup(profile, p);
  EXPECT_EQ(profile.GetInt("PageSetup", "Left", 0), 2000);
  EXPECT_EQ(profile.GetInt("PageSetup", "Center", 0), 1);
  // The fallback of 1 differs from the expected 0, so a value that was never stored would show.
  EXPECT_EQ(profile.GetInt("PageSetup", "FullPage", 1), 0);
}

TEST(PrintPlacementTest, TypedWidthKeepsTheAspect) {
  PagePlacement p = A4();
  const double width = 100, height = 0;
  // 100 mm is 10000 units, and the 1000 x 500 image then gives a height of 5000. The typed height
  // of 0 does not count.
  UpdateImagePlacement(p, 1000, 500, true, true, true, &width, &height);
  EXPECT_EQ(p.width, 10000);
  EXPECT_EQ(p.height, 5000);
  EXPECT_EQ(FormatPageLength(p.width, false), "100mm");
  EXPECT_EQ(FormatPageLength(p.height, false), "50mm");
  // The left and top margins stay, the others take the rest.
  EXPECT_EQ(p.left, 1000);
  EXPECT_EQ(p.right, 21000 - 10000 - 1000);
  EXPECT_EQ(p.bottom, 29700 - 5000 - 1000);
  // Typed past the printable width: the printable width.
  const double wide = 500;
  // 500 mm is 50000 units, cut to 21000 - 500 - 500 = 20000. The left margin must fall to its
  // minimum for that width to fit.
  UpdateImagePlacement(p, 1000, 500, true, true, true, &wide, &height);
  EXPECT_EQ(p.width, 20000);
  EXPECT_EQ(p.right, 500);
  EXPECT_EQ(p.left, 500);
}

TEST(PrintPlacementTest, MarginsCentringAndFullPage) {
  PagePlacement p = A4();
  p.keep_aspect = false;
  p.left = 10000;
  p.right = 10900;  // 100 units left between the margins
  p.top = 1000;
  p.bottom = 1000;
  UpdateImagePlacement(p, 10, 10, true, true, true);
  // The 100 units left are raised to a smallest width of 250.
  EXPECT_EQ(p.width, 250);
  EXPECT_EQ(p.height, 27700);

  p.centre = true;
  PlaceImageOnPage(p, 20000, 1000, true, true);
  EXPECT_EQ(p.left, 500);
  EXPECT_EQ(p.right, 500);
  PlaceImageOnPage(p, 15000, 1000, true, true);
  EXPECT_EQ(p.left, 3000);
  EXPECT_EQ(p.right, 3000);
  EXPECT_EQ(p.top, (29700 - 1000) / 2);

  p = A4();
  p.full_page = true;
  UpdateImagePlacement(p, 1000, 500, true, true, true);
  EXPECT_EQ(p.width, 20000);
  EXPECT_EQ(p.height, 10000);
  p.keep_aspect = false;
  UpdateImagePlacement(p, 1000, 500, true, true, true);
  EXPECT_EQ(p.width, 20000);
  EXPECT_EQ(p.height, 28700);
  EXPECT_EQ(p.left, 500);
}

TEST(PrintPlacementTest, LargeImagesDoNotOverflow) {
  PagePlacement p = A4();
  p.full_page = true;
  // 100000 x 50000 pixels: 28700 x 100000 overflows 32 bits.
  UpdateImagePlacement(p, 100000, 50000, false, true, true);
  EXPECT_EQ(p.height, 10000);
  EXPECT_EQ(p.width, 20000);
}

TEST(PrintPlacementTest, TextsSampleSizesAndTitles) {
  EXPECT_EQ(FormatPageLength(3000, false), "30mm");
  EXPECT_EQ(FormatPageLength(1250, false), "12.5mm");
  EXPECT_EQ(FormatPageLength(2500, true), "2.5\"");
  std::uint32_t w = 0, h = 0;
  PageSampleSize(2000, 100, &w, &h);
  // The width is cut to 180, so the rows become 100 x 180 / 2000 = 9.
  EXPECT_EQ(w, 180u);
  EXPECT_EQ(h, 9u);
  PageSampleSize(100000, 10, &w, &h);  // 0 rows would fail the page setup
  EXPECT_EQ(w, 180u);
  EXPECT_EQ(h, 1u);
  PageSampleSize(50, 40, &w, &h);
  EXPECT_EQ(w, 50u);
  EXPECT_EQ(h, 40u);
  EXPECT_EQ(PrintJobTitle(std::string(40, 'a')), std::string(31, 'a'));
  const std::string japanese = "参照参照参照参照参照参照参照参照参照参照参照参照参照参照参照参照参照";  // 34
  // The limit counts characters, not bytes: 31 characters of three UTF-8 bytes leave 93 bytes.
  EXPECT_EQ(PrintJobTitle(japanese).size(), 31u * 3);
}

}  // namespace
}  // namespace imageeditor
