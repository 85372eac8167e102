#include "analysis/measure/measure_format.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/text_style.h"
#include "platform/cp932.h"
#include "text/style_record.h"

namespace analysis::measure {
namespace {

namespace sf = text::style_field;

// A number style in a unit with the given decimals, trailing zeros dropped.
document::TextStyle Style(int unit, int unit_display, int decimals) {
  document::TextStyle s = MakeDefaultTextStyle();
  s.bytes[sf::kUnit] = static_cast<std::uint8_t>(unit);
  s.bytes[sf::kUnitDisplay] = static_cast<std::uint8_t>(unit_display);
  s.bytes[sf::kDecimalCount] = static_cast<std::uint8_t>(decimals);
  s.bytes[sf::kNumericFlags] = sf::kDropTrailingZeros;
  return s;
}

TEST(MeasureFormat, AreaUnitsAreTheSquaresOfLengthUnits) {
  const struct {
    int in, out;
  } cases[] = {{16, 32}, {17, 33}, {18, 34}, {19, 35}, {20, 36}, {21, 37}, {22, 38},
               {0, 0},   {2, 2},   {15, 15}, {23, 23}, {33, 33}};
  for (const auto& c : cases) EXPECT_EQ(AreaUnitOf(c.in), c.out) << c.in;
}

TEST(MeasureFormat, NumbersByTheirStyles) {
  // mm lengths shown in m with suffix; areas in m² of mm² base values.
  const MeasureNumbers n(Style(17, 1, 3), Style(17, 1, 2));
  EXPECT_EQ(n.Length(12500.0), "12.5m");
  // Angles are never converted and carry no suffix.
  EXPECT_EQ(n.Angle(45.0), "45");
  EXPECT_EQ(n.Area(2.5e6), "2.5m2");
  EXPECT_EQ(n.Length(NAN), "---");
  EXPECT_EQ(n.Angle(INFINITY), "---");
  EXPECT_EQ(n.Area(-INFINITY), "---");
}

TEST(MeasureFormat, AngleLinesAreTheAngleAndItsRestTo360) {
  const MeasureNumbers n(Style(19, 0, 2), Style(19, 0, 2));
  const struct {
    double in;
    const char* line;
    double normalized;
  } cases[] = {{30.0, "30／330", 30.0},
               {-90.0, "270／90", 270.0},
               {450.0, "90／270", 90.0},
               {0.0, "0／360", 0.0}};
  for (const auto& c : cases) {
    double a = -1;
    EXPECT_EQ(AngleLine(n, c.in, &a), c.line) << c.in;
    EXPECT_DOUBLE_EQ(a, c.normalized) << c.in;
  }
}

TEST(MeasureFormat, ListLinesCarryTheirDetailOnlyWhenAsked) {
  const MeasureNumbers n(Style(19, 0, 2), Style(19, 0, 2));
  const std::string line = WithTotal(n.Length(12.5), n.Length(30.25));
  EXPECT_EQ(ListLine(line, " dx=10 , dy=7.5", true), "12.5　（30.25）＜ dx=10 , dy=7.5＞\r\n");
  EXPECT_EQ(ListLine(line, " dx=10 , dy=7.5", false), "12.5　（30.25）\r\n");
  EXPECT_EQ(ListLine(line, "", true), "12.5　（30.25）\r\n");
}

TEST(MeasureFormat, PromptsRepeatTheResultAndAreCutAtAWholeCharacter) {
  EXPECT_EQ(StepPrompt("", "終点を指示"), "終点を指示");
  EXPECT_EQ(StepPrompt("12.5　（12.5）", "終点を指示"), "12.5　（12.5）  [ 終点を指示 ]");
  // 126 ASCII bytes and then double-byte characters: the 127-byte cut
  // would split the first; it is dropped whole.
  const std::string result(122, '1');
  const std::string cut = StepPrompt(result, "終点を指示");
  const std::string cp932 = platform::Utf8ToCp932(cut);
  EXPECT_EQ(cp932.size(), 126u);
  EXPECT_EQ(cut, result + "  [ ");
  // An odd run of double-byte characters never leaves half of one.
  const std::string wide = StepPrompt(std::string(70, 'a') + "あいうえおかきくけこさしすせそたちつてとなにぬねの", "点を指示");
  const std::string wide_cp932 = platform::Utf8ToCp932(wide);
  EXPECT_LE(wide_cp932.size(), 127u);
  EXPECT_EQ(platform::Cp932ToUtf8(wide_cp932), wide);
  EXPECT_EQ(wide.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(MeasureFormat, SweepQuartersAboutTheStartAngle) {
  const struct {
    double t;
    int quarter;
  } cases[] = {{0, 0}, {10, 0}, {89.9, 0}, {90, 1}, {-10, 3}, {-90, 3}, {-100, 2}, {-340, 0},
               {350, 3}};
  for (const auto& c : cases) EXPECT_EQ(SweepQuarter(c.t), c.quarter) << c.t;
}

TEST(MeasureFormat, SweepFollowsTheCursorPastTheStartAngle) {
  const double r = 100.0;
  // From 350: first clockwise to 340, back counter-clockwise past 350 to 10.
  int dir = 0;
  double last = 350.0;
  for (double b : {340.0, 355.0, 5.0, 10.0}) {
    dir = UpdateSweepDirection(dir, 350.0, b, last);
    last = b;
  }
  EXPECT_EQ(dir, 1);
  EXPECT_DOUBLE_EQ(SweepLength(350.0, 10.0, r, dir), r * 20 * 0.017453292519943295);
  // Straight counter-clockwise from 350 to 10: the direction stays clockwise.
  dir = 0;
  last = 350.0;
  for (double b : {355.0, 5.0, 10.0}) {
    dir = UpdateSweepDirection(dir, 350.0, b, last);
    last = b;
  }
  EXPECT_EQ(dir, 0);
  EXPECT_DOUBLE_EQ(SweepLength(350.0, 10.0, r, dir), r * 340 * 0.017453292519943295);
  // Counter-clockwise turns back to clockwise on the opposite pass.
  EXPECT_EQ(UpdateSweepDirection(1, 0.0, 350.0, 10.0), 0);
  EXPECT_EQ(UpdateSweepDirection(1, 0.0, 100.0, 10.0), 1);
}

}  // namespace
}  // namespace analysis::measure
