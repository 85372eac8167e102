/*
 * Checks the plain functions behind the status panes and the pickers without a window or a
 * drawing: numbers or typed text go in, and an exact text, width, list position or parsed value
 * comes out. An entry scale is held as a factor on the drawing scale, so its denominator is 1 /
 * (drawing scale * factor) wherever one is shown, preselected or typed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/status_panes.h"

namespace {

TEST(StatusPaneTexts, PaperScalesAndWidth) {
  EXPECT_EQ(app::PaperPaneText(4, 0), "A3横");
  EXPECT_EQ(app::PaperPaneText(13, 1), "B5縦");
  EXPECT_EQ(app::PaperPaneText(16, 0), "Legal横");
  EXPECT_EQ(app::PaperPaneText(99, 0), "横");  // a damaged index shows no name
  EXPECT_EQ(app::ScalePaneText(0.01), "1:100");
  EXPECT_EQ(app::ScalePaneText(1.0 / 2.5), "1:2.5");
  EXPECT_EQ(app::EntryScalePaneText(0.01, 0.5), "1:200");
  // The width comes in hundredths, so 25 shows as 0.25, and the number before it is padded to two
  // places.
  EXPECT_EQ(app::WidthPaneText(3, 25), " 3:0.25");
  EXPECT_EQ(app::WidthPaneText(16, 140), "16:1.40");
}

// FormatCoordinate also rounds the caller's value through the pointer, so it matches the text.
// Negative digits round left of the point: 1234.5 at -2 becomes 1200.
TEST(StatusPaneTexts, CoordinatesRoundByDigitSetting) {
  struct Case { double value; int digits; const char* text; double stored; };
  const Case cases[] = {
      {12.34567, 3, "12.346", 12.346}, {12.34567, 0, "12.", 12.0},
      {1234.5, -2, "1200", 1200.0},    {-1.2345, 2, "-1.23", -1.23},
      {2.5, 10, "2.5000000000", 2.5},  {1234.5, -400, "0", 0.0},
  };
  for (const Case& c : cases) {
    double v = c.value;
    EXPECT_EQ(app::FormatCoordinate(&v, c.digits), c.text) << c.value << " " << c.digits;
    EXPECT_DOUBLE_EQ(v, c.stored);
  }
  double x = 1.23456, y = 2, z = 3;
  EXPECT_EQ(app::CoordinatePaneText(&x, &y, &z, 2, false), "1.23,2.00");
  EXPECT_EQ(app::CoordinatePaneText(&x, &y, &z, 2, true), "1.23,2.00,3.00");
}

TEST(StatusPaneTexts, CoordinatePaneWidthCollapsesAndComesBack) {
  // Configured width wins; otherwise too narrow collapses, wide enough restores.
  EXPECT_EQ(app::CoordinatePaneWidthOnSize(80, 120, 10, 0), 80);
  // With 60 as the last argument, 100 collapses the pane to 0 and 110 brings its 120 back.
  EXPECT_EQ(app::CoordinatePaneWidthOnSize(-1, 120, 100, 60), 0);
  EXPECT_EQ(app::CoordinatePaneWidthOnSize(0, 120, 110, 60), 120);
  EXPECT_EQ(app::CoordinatePaneWidthOnUpdate(-1, 180, 0), 0);  // stays collapsed
  EXPECT_EQ(app::CoordinatePaneWidthOnUpdate(-1, 180, 120), 180);
  EXPECT_EQ(app::CoordinatePaneWidthOnUpdate(90, 180, 120), 90);
}

TEST(Pickers, ListTexts) {
  EXPECT_EQ(app::LayerPickerText(7, "壁"), "007:壁");
  EXPECT_EQ(app::LayerPickerText(255, ""), "255:");
  EXPECT_EQ(app::NumberPrefix(1), "001:");
  EXPECT_EQ(app::NumberPrefix(252), "252:");
  EXPECT_EQ(app::WidthPickerText(2, 35), "  2 :  0.35");
  EXPECT_EQ(app::MaterialPickerText(0, "木"), "  0 : 木");
}

TEST(Pickers, EntryScalePreselectionAndChoice) {
  const std::vector<int>& values = app::EntryScaleDenominators();
  struct Case { double drawing, factor; int selected; };
  const Case cases[] = {{1.0 / 25, 1, 30}, {1.0 / 50, 1, 50}, {1.0 / 8000, 1, 5000},
                        {0.01, 0.5, 200},  {0.01, 2, 50},     {1.0 / 49.6, 1, 50}};
  for (const Case& c : cases) {
    EXPECT_EQ(values[app::EntryScalePreselection(c.drawing, c.factor)], c.selected)
        << 1 / (c.drawing * c.factor);
  }
  EXPECT_DOUBLE_EQ(app::EntryScaleFactorForItem(14, 0.01, 1.0), 0.2);  // 1:500 at 1:100
  // Item -1, no choice, keeps the factor passed in.
  EXPECT_DOUBLE_EQ(app::EntryScaleFactorForItem(-1, 0.01, 0.7), 0.7);
  EXPECT_EQ(app::EntryScaleEntryText(0.01, 1.0), "100.");
  EXPECT_EQ(app::EntryScaleEntryText(0.01, 0.8), "125.");
}

TEST(Pickers, EntryScaleEntryParsing) {
  EXPECT_DOUBLE_EQ(*app::ParseEntryScaleEntry("200", 0.01), 0.5);
  EXPECT_DOUBLE_EQ(*app::ParseEntryScaleEntry(" 50.0", 0.01), 2.0);
  // 1e-320 is positive and finite, yet 1 / (1e-320 * 0.01) overflows to infinity, so testing the
  // sign alone would not refuse it.
  for (const char* bad : {"0", "-5", "abc", "", "inf", "nan", "1e-320"}) {
    EXPECT_FALSE(app::ParseEntryScaleEntry(bad, 0.01)) << bad;
  }
}

TEST(Pickers, GroupEntryParsing) {
  std::set<int> used = {0, 1, 2, 100, 101};
  std::vector<int> asked;
  auto first_free = [&](int start) {
    asked.push_back(start);
    for (int g = start; g <= 65535; ++g) {
      if (!used.count(g)) return g;
    }
    return -1;
  };
  struct Case { const char* text; std::optional<int> group; };
  // Text without a number reads as group 0, whereas -3 and 70000, outside 0 to 65535, are refused.
  const Case cases[] = {{"*", 3},         {"*100", 102},   {"42", 42},
                        {"70000", std::nullopt}, {"-3", std::nullopt}, {"65535", 65535},
                        {"abc", 0},       {"*70000", std::nullopt}, {"*-1", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(app::ParseGroupEntry(c.text, first_free), c.group) << c.text;
  // Only "*" and "*100" reach the search: plain numbers are taken without it, and "*70000" and
  // "*-1" are refused before it.
  EXPECT_EQ(asked, (std::vector<int>{0, 100}));
  used.clear();
  for (int g = 0; g <= 65535; ++g) used.insert(g);
  EXPECT_EQ(app::ParseGroupEntry("*", first_free), std::nullopt);  // no free group
}

}  // namespace
