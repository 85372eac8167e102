/*
 * Checks how a print range is computed, chosen in its dialog, kept in the profile and switched on
 * and off in the drawing settings. A range is four doubles in the order lower x, lower y, upper x,
 * upper y, whatever order the corners came in.
 */
#include "view/print/print_range.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/settings_store.h"

namespace view::print {
namespace {

TEST(PrintRange, PaperRectangleByOrigin) {
  PrintRangeValues v;
  v.x_size = 420;  // A3 landscape
  v.y_size = 297;
  v.plot_scale = 100;
  // Origins count from the bottom left, three to a row: 4 is the centre, 7 the middle of the top
  // edge, 8 the top right. For 4, 420 * 100 / 2 gives 21000 to either side. The unknown 99 is
  // taken as 0.
  struct Case {
    int origin;
    double expect[4];
  } cases[] = {
      {4, {-21000, -14850, 21000, 14850}},
      {0, {0, 0, 42000, 29700}},
      {8, {-42000, -29700, 0, 0}},
      {7, {-21000, -29700, 21000, 0}},
      {99, {0, 0, 42000, 29700}},
  };
  for (const Case& c : cases) {
    v.origin = c.origin;
    double r[4];
    ASSERT_TRUE(PaperRangeAt(v, 0, 0, r));
    for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(r[i], c.expect[i]) << c.origin << " " << i;
  }
}

TEST(PrintRange, UnusableScaleOrCornersAreRefused) {
  PrintRangeValues v;
  v.range_type = 1;
  double r[4];
  for (double scale : {0.0, -1.0, std::nan("")}) {
    v.plot_scale = scale;
    EXPECT_FALSE(RangeValuesUsable(v));
    EXPECT_FALSE(PaperRangeAt(v, 0, 0, r));
  }
  EXPECT_FALSE(RangeFromCorners(5, 5, 5, 5, r));
  EXPECT_FALSE(RangeFromCorners(5, 5, 9, 5, r));
  ASSERT_TRUE(RangeFromCorners(10, 20, -3, 4, r));
  EXPECT_EQ(r[0], -3);
  EXPECT_EQ(r[1], 4);
  EXPECT_EQ(r[2], 10);
  EXPECT_EQ(r[3], 20);
}

TEST(PrintRange, SameAsLastIsDisabledWhileARangeIsActive) {
  PrintRangeValues v;
  v.range_type = 2;
  // Type 2 cannot be kept while a range is active, so it falls back to 0.
  EXPECT_FALSE(OpenRangeDialog(&v, true));
  EXPECT_EQ(v.range_type, 0);
  v.range_type = 2;
  EXPECT_TRUE(OpenRangeDialog(&v, false));
  EXPECT_EQ(v.range_type, 2);
}

TEST(PrintRange, SettingsRoundTrip) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\Print");
  // Nothing has been stored yet, so this read gives the defaults.
  PrintRangeValues v = ReadPrintRangeValues(profile);
  EXPECT_EQ(v.paper_size, 3);
  EXPECT_EQ(v.x_size, 594);
  v.plot_scale = 250.5;
  v.origin = 7;
  v.range_type = 1;
  WritePrintRangeValues(profile, v);
  const PrintRangeValues back = ReadPrintRangeValues(profile);
  EXPECT_EQ(back.plot_scale, 250.5);
  EXPECT_EQ(back.origin, 7);
  EXPECT_EQ(back.range_type, 1);
}

TEST(PrintRange, ApplyReleaseAndApplyAgain) {
  fileio::DrawingSettings s;
  const double range[4] = {10, 40, -10, 20};
  ApplyPrintRange(&s, range);
  EXPECT_EQ(s.print_range_on, 1);
  EXPECT_EQ(s.print_range[0], -10);
  EXPECT_EQ(s.print_range[3], 40);
  // Release clears just the switch. The coordinates stay behind, and ApplyLastPrintRange depends
  // on them.
  ReleasePrintRange(&s);
  EXPECT_EQ(s.print_range_on, 0);
  EXPECT_TRUE(ApplyLastPrintRange(&s));
  EXPECT_EQ(s.print_range_on, 1);
  EXPECT_EQ(s.print_range[2], 10);
}

}  // namespace
}  // namespace view::print
