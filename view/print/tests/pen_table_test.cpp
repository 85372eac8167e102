/*
 * Checks how typed pen widths are read and how PenTable edits widths and colours on its own copy
 * of a drawing's colour table. The fixture gives each table entry known values, so a test can tell
 * an untouched entry from a changed one. Rows count from the scroll position: unscrolled, row 0 is
 * colour 1.
 */
#include "view/print/pen_table.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"

namespace view::print {
namespace {

namespace ce = document::color_entry;

// Digits past the second are cut, so 0.125 gives 12. Text without a number reads as 0 and trailing
// text is ignored; only values below 0 or above 320 are refused.
TEST(PenWidth, TypedWidthsKeepTwoDecimalsWithoutRounding) {
  struct Case {
    const char* text;
    int hundredths;  // -1: refused
  } cases[] = {
      {"3.999", 399}, {"1.5", 150}, {".25", 25}, {"0.125", 12}, {"2", 200},
      {"320", 32000}, {"0", 0},     {"abc", 0},  {"12mm", 1200},
      {"320.01", -1}, {"-0.5", -1}, {"1e9", -1},
  };
  for (const Case& c : cases) {
    const std::optional<std::uint16_t> w = PenWidthFromText(c.text);
    if (c.hundredths < 0) {
      EXPECT_FALSE(w.has_value()) << c.text;
    } else {
      ASSERT_TRUE(w.has_value()) << c.text;
      EXPECT_EQ(*w, c.hundredths) << c.text;
    }
  }
}

class PenTableTest : public ::testing::Test {
 protected:
  PenTableTest() {
    document::ResetColorTable(colors, 0xFFFFFF);
    for (int c = 0; c < 256; ++c) {
      colors[c].Set<std::uint32_t>(ce::kColor, 0x02000000u | c);
      // The print colour differs from the screen colour, for colour 5 0x02000500 against
      // 0x02000005, so that copying one to the other shows.
      colors[c].Set<std::uint32_t>(ce::kColorCopy, 0x02000000u | (c << 8));
      colors[c].Set<std::uint16_t>(ce::kPenWidth, 77);
    }
  }
  document::AttributeEntry colors[256];
};

TEST_F(PenTableTest, RefusedWidthKeepsTheOldOne) {
  PenTable table(colors);
  EXPECT_TRUE(table.SetWidthText(2, "0.35"));
  EXPECT_EQ(table.width(3), 35);
  // 400 is above the limit of 320. Row 2 is colour 3, which must still have the 35 set before.
  EXPECT_FALSE(table.SetWidthText(2, "400"));
  EXPECT_EQ(table.width(3), 35);
  // The drawing's table is a separate copy.
  EXPECT_EQ(colors[3].Get<std::uint16_t>(ce::kPenWidth), 77);
}

TEST_F(PenTableTest, ScrollingReachesColours243To252) {
  PenTable table(colors);
  // Both ends are clamped: the last position shows the ten colours 243 to 252, a negative one
  // starts at colour 1.
  table.ScrollTo(1000);
  EXPECT_EQ(table.RowColor(0), 243);
  EXPECT_EQ(table.RowColor(kPenRows - 1), 252);
  table.ScrollTo(-4);
  EXPECT_EQ(table.RowColor(0), 1);
}

TEST_F(PenTableTest, StandardBeforeRegistrationAndAfter) {
  platform::SettingsStore store;
  platform::Profile profile(store, "Software\\Test\\Print");
  PenTable table(colors);
  // Nothing is registered yet, so these are the built-in widths, which replace the fixture's 77.
  table.Standard(ReadStandardPenWidths(profile));
  EXPECT_EQ(table.width(1), 10);
  EXPECT_EQ(table.width(9), 50);
  EXPECT_EQ(table.width(0), 1);
  EXPECT_EQ(table.width(200), 10);
  EXPECT_EQ(table.width(255), 10);
  ASSERT_TRUE(table.SetWidthText(0, "0.7"));  // colour 1
  WriteStandardPenWidths(profile, table.Widths());
  // A fresh table starts from 77 again, so the 70 below can only have come through the profile.
  PenTable other(colors);
  other.Standard(ReadStandardPenWidths(profile));
  EXPECT_EQ(other.width(1), 70);
  EXPECT_EQ(other.width(9), 50);
}

TEST_F(PenTableTest, ColourButtons) {
  PenTable table(colors);
  table.TakeScreenColor(4);  // colour 5
  EXPECT_EQ(table.print_color(5), table.screen_color(5));
  EXPECT_NE(table.print_color(6), table.screen_color(6));
  table.AllBlack();
  EXPECT_EQ(table.print_color(100), 0u);
  table.AllPrintToScreen();
  EXPECT_EQ(table.print_color(100), table.screen_color(100));
  table.AllZeroWidth();
  EXPECT_EQ(table.width(42), 0);
  table.set_print_color(253, 0x123);  // outside 1-252: nothing
  // AllPrintToScreen made the two equal before; had the setter taken 0x123 for colour 253, they
  // would differ.
  EXPECT_EQ(table.print_color(253), table.screen_color(253));
}

}  // namespace
}  // namespace view::print
