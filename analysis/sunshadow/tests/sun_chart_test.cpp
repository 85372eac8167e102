// The shadow chart's list, colours, layout and dialogs, and the azimuth
// and magnification sheet.
#include "analysis/sunshadow/sun_chart.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/sunshadow/sun_chart_dialog.h"
#include "analysis/sunshadow/sun_command.h"
#include "analysis/sunshadow/sun_layer_box.h"
#include "analysis/sunshadow/sun_progress.h"
#include "analysis/sunshadow/sun_sheet.h"
#include "analysis/sunshadow/sun_sheet_dialog.h"
#include "app/text_style.h"
#include "command/testing/command_harness.h"
#include "geometry/record_walk.h"
#include "platform/cp932.h"
#include "platform/testing/comma_locale.h"
#include "platform/user_services.h"
#include "text/style_record.h"

namespace analysis::sunshadow {
namespace {

namespace tf = geometry::fields::text;
using geometry::PrimitiveRecord;

ChartPoint Point(double x, ClockTime shadow, std::vector<ChartInterval> intervals = {}) {
  return {{x, 15000, 0}, std::move(intervals), shadow};
}

TEST(SunChartList, DigitsAndLevelsOfTheLimit) {
  const std::pair<int, int> digits[] = {{1, 1},    {9, 1},    {10, 2},   {12, 2},    {99, 2},
                                        {100, 3},  {999, 3},  {1000, 4}, {9999, 4}, {10000, 5}};
  // The digit count sets the width of the number column in the list, so it must change exactly at
  // 10, 100 and so on.
  for (const auto& [points, d] : digits) EXPECT_EQ(ChartDigits(points), d) << points;
  // A limit typed as 3:30; shadow times from 3:29:51 count as near.
  ChartChoices c;
  c.over = true;
  c.limit = 3.5;
  // 3.5 hours are 12600 seconds. 3:29:51 is 9 seconds short and counts as near, while 3:29:50 is
  // 10 seconds short and falls below. Reaching the limit exactly already counts as over.
  const std::pair<ClockTime, ChartLevel> levels[] = {
      {{3, 30, 0}, ChartLevel::kOver},  {{4, 0, 0}, ChartLevel::kOver},
      {{3, 29, 59}, ChartLevel::kNear}, {{3, 29, 51}, ChartLevel::kNear},
      {{3, 29, 50}, ChartLevel::kBelow}, {{0, 0, 0}, ChartLevel::kBelow}};
  for (const auto& [t, level] : levels) {
    EXPECT_EQ(ChartLevelOf(c, t), level) << t.hours << ":" << t.minutes << ":" << t.seconds;
  }
  // With the highlight off, even 5 hours against a limit of 3.5 stay at the plain level.
  c.over = false;
  EXPECT_EQ(ChartLevelOf(c, {5, 0, 0}), ChartLevel::kBelow);
  EXPECT_EQ(ChartFillRgb(ChartLevel::kOver), 0x0000FFu);
  EXPECT_EQ(ChartFillRgb(ChartLevel::kBelow), 0x00FFFFu);
  EXPECT_EQ(ChartFillRgb(ChartLevel::kNear), 0xFF00FFu);
}

TEST(SunChartList, LinesOfEveryChoice) {
  ChartResult r;
  // The first interval alone makes up the 3:30:30 of shadow. The second has no length but is still
  // listed.
  r.points.push_back(Point(1200, {3, 30, 30}, {{{9, 10, 0}, {12, 40, 30}}, {{13, 0, 0}, {13, 0, 0}}}));
  for (int i = 1; i < 12; ++i) r.points.push_back(Point(i, {0, 0, 0}));
  ChartChoices all;
  all.zone = all.bar = true;
  // Sunlight is what the span leaves over: 16 - 8 = 8 hours less 3:30:30 gives the 4:29:30
  // expected below.
  const std::vector<ChartListLine> lines = ChartListLines(r, all, 8, 16);
  // Six lines for each point: title, shadow time, sunlight time, intervals, bar and a blank line.
  ASSERT_EQ(lines.size(), 12u * 6u);
  EXPECT_EQ(ChartLinesPerPoint(all), 6);
  // With 12 points the numbers take two places and the indent five.
  const char* first[] = {" 1. (1200.000000, 15000.000000, 0.000000)",
                         "     日影時間     03:30:30",
                         "     日照時間     04:29:30",
                         "     日影時間帯  09:10:00 - 12:40:30  13:00:00 - 13:00:00",
                         "□",
                         ""};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(lines[k].text, first[k]) << k;
    EXPECT_EQ(lines[k].point, 0);
    EXPECT_EQ(lines[k].bar, k == 4);
  }
  EXPECT_EQ(lines[66].text.substr(0, 5), "12. (");
  EXPECT_EQ(lines[66].point, 11);
  // Nine points: one place, indent four; without numbers the bare point.
  r.points.resize(9);
  ChartChoices few;
  few.sunlight = false;
  // With sunlight off, and intervals and bar not chosen, each point has a title, its shadow time
  // and a blank line.
  std::vector<ChartListLine> nine = ChartListLines(r, few, 8, 16);
  ASSERT_EQ(nine.size(), 9u * 3u);
  EXPECT_EQ(nine[0].text.substr(0, 4), "1. (");
  EXPECT_EQ(nine[1].text, "    日影時間     03:30:30");
  few.number = false;
  nine = ChartListLines(r, few, 8, 16);
  EXPECT_EQ(nine[0].text, "(1200.000000, 15000.000000, 0.000000)");
  // A user whose locale writes a decimal comma gets the same point titles:
  // they are the drawing's texts, read by other programs and users.
  {
    // Changes the locale for the enclosing block, so the checks after it run under the usual one
    // again.
    platform::testing::CommaLocale comma;
    few.number = true;
    EXPECT_EQ(ChartListLines(r, few, 8, 16)[0].text, "1. (1200.000000, 15000.000000, 0.000000)");
  }
  // No point: the one line that says so.
  const std::vector<ChartListLine> none = ChartListLines(ChartResult{}, all, 8, 16);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].text, "建物または測定点がありません。");
  // No point belongs to this line, which -1 says; real lines carry an index from 0.
  EXPECT_EQ(none[0].point, -1);
  // Wide lists scroll: bars need 418 pixels, four intervals more.
  EXPECT_EQ(ChartListExtent(r, all, 100), 418);
  EXPECT_EQ(ChartListExtent(r, all, 500), 0);
  // The width follows the interval count. Two intervals need (2 * 22 + 17) * 418 / 83, about 307,
  // so the bar's 418 decided before; four need about 528.8, rounded up to 529.
  r.points[0].intervals.resize(4);
  EXPECT_EQ(ChartListExtent(r, all, 500), 529);  // ceil((4 * 22 + 17) * 418 / 83)
}

// The lines of a block are two plus one for each choice switched on. The record estimate also
// depends on the data: a bar takes 30 records without intervals and 44 with two, which is 7 for
// each interval.
TEST(SunChartLayout, RecordEstimateAndBlockSizes) {
  ChartResult r;
  r.points.push_back(Point(0, {1, 0, 0}, std::vector<ChartInterval>(2)));
  r.points.push_back(Point(0, {0, 0, 0}));
  struct Case {
    bool shadow, sunlight, zone, bar;
    int records, lines;
  } cases[] = {
      {true, false, false, false, 17 + 17, 3},
      {false, false, false, false, 9 + 9, 2},
      {true, true, true, true, (13 + 8 + 9 + 44) + (13 + 8 + 8 + 30), 6},
      {false, true, false, true, (5 + 8 + 44) + (5 + 8 + 30), 4},
  };
  ChartSizes sizes;
  sizes.height = 100;
  sizes.line_spacing = 50;
  for (const Case& c : cases) {
    ChartChoices ch;
    ch.shadow = c.shadow;
    ch.sunlight = c.sunlight;
    ch.zone = c.zone;
    ch.bar = c.bar;
    EXPECT_EQ(CountChartRecords(r, ch), c.records);
    EXPECT_EQ(ChartBlockLines(ch), c.lines);
    // A line takes the text height plus the spacing, 100 + 50 = 150. With shadow times alone a
    // block has three lines and is 450 high, and three points reach up to 1350 - 200 = 1150.
    EXPECT_DOUBLE_EQ(ChartPointHeight(ch, sizes), c.lines * 150.0);
    EXPECT_DOUBLE_EQ(ChartTopY(ch, sizes, 3), 3 * c.lines * 150.0 - 200);
  }
}

class SunChartLayoutTest : public ::testing::Test {
 protected:
  // Sets round sizes so that the positions expected in the tests can be worked out in the head.
  SunChartLayoutTest() {
    style = MakeDefaultTextStyle();
    text::SetStyleDouble(&style, text::style_field::kHeight, 100);
    text::SetStyleDouble(&style, text::style_field::kWidth, 0);
    text::SetStyleDouble(&style, text::style_field::kLineSpacing, 50);
  }
  // A fake outline: 100 wide per byte from the text's point.
  static bool Outline(const PrimitiveRecord* t, int, double xs[5], double ys[5]) {
    // Stands in for font measuring, so the frame's width depends on the text length alone and not
    // on installed fonts. The rectangle is returned closed, with its first corner repeated as the
    // fifth.
    const double x = geometry::Get(t, tf::x), y = geometry::Get(t, tf::y);
    const double w = 100.0 * geometry::Get(t, tf::nmoji);
    const double px[5] = {x, x, x + w, x + w, x}, py[5] = {y, y + 100, y + 100, y, y};
    for (int k = 0; k < 5; ++k) xs[k] = px[k], ys[k] = py[k];
    return true;
  }
  // The input holds a pointer to the caller's result, which therefore has to stay alive during the
  // call.
  std::vector<PrimitiveRecord> Layout(const ChartResult& r, const ChartChoices& c) {
    ChartLayoutInput in;
    in.result = &r;
    in.choices = c;
    in.style = style;
    in.layer = 7;
    std::vector<PrimitiveRecord> out;
    EXPECT_TRUE(LayoutChart(h.doc(), h.app(), in, Outline, &out));
    return out;
  }
  command::testing::CommandHarness h;
  document::TextStyle style{};
};

TEST_F(SunChartLayoutTest, RecordsOfTwoPointsWithBarsAndTheFrame) {
  ChartResult r;
  // Two hours and one and a half add up to 3:30, exactly the limit set below, so this point is
  // highlighted and the one without shadow is not.
  r.points.push_back(Point(1200, {3, 30, 0}, {{{9, 0, 0}, {11, 0, 0}}, {{13, 0, 0}, {14, 30, 0}}}));
  r.points.push_back(Point(9000, {0, 0, 0}));
  ChartChoices c;
  c.bar = true;
  c.over = true;
  c.limit = 3.5;
  // An unusual colour, so that the check at the end can tell whether the layout gave the
  // attributes back.
  h.doc().current_attributes().color = 5;
  const std::vector<PrimitiveRecord> out = Layout(r, c);
  ASSERT_GE(out.size(), 4u);
  // The estimate is an upper bound: the layout may use fewer records but not more, apart from the
  // four of the frame.
  EXPECT_LE(static_cast<int>(out.size()), 4 + CountChartRecords(r, c));
  // L = 3 + sunlight + bar = 5 lines of 150: P = 750, T = 1500 - 200.
  const double T = 1300;
  struct Found {
    int texts = 0, boxes = 0, lines = 0;
    double right = 0;
    std::vector<double> text_y;
  } f;
  // Starts behind the four frame records, which would otherwise be counted as lines of the bars.
  for (std::size_t i = 4; i < out.size();) {
    const PrimitiveRecord& rec = out[i];
    EXPECT_EQ(rec.layer(), 7);
    if (rec.type() == geometry::OBJ_TEXT) {
      // Counted before the colour check, so numbers 1 to 5 are the first point's texts and 6 to 10
      // the second's.
      ++f.texts;
      f.text_y.push_back(geometry::Get(&rec, tf::y));
      f.right = std::max(f.right, geometry::Get(&rec, tf::x) + 100.0 * geometry::Get(&rec, tf::nmoji));
      // Point 1 reaches the limit: red texts (colour 2); point 2 below it (1).
      EXPECT_EQ(rec.color(), f.texts <= 5 ? 2 : 1);
    } else if (rec.type() == geometry::OBJ_POLYLINE) {
      ++f.boxes;
      EXPECT_EQ(geometry::Get(&rec, geometry::fields::polyline::fillrgb), 0x0000FFu);
      EXPECT_EQ(geometry::Get(&rec, geometry::fields::polyline::polyflag) & 1, 1);
      // A filled interval box takes five records; the walk has to step over all of them to land on
      // the next head.
      EXPECT_EQ(rec.nrec(), 5);
    } else if (rec.type() == geometry::OBJ_LINE) {
      ++f.lines;
      f.right = std::max(f.right, geometry::Get(&rec, geometry::fields::line::x2));
    }
    // An entity may take several records. The minimum of 1 keeps the loop moving even if a step
    // comes back as 0.
    i += std::max(1, geometry::RecordStep(rec));
  }
  EXPECT_EQ(f.texts, 10);  // title, two labels and two times per point
  EXPECT_EQ(f.boxes, 2);
  // Bar: four edges; ticks at 9..15 (seven hours, two each); two lines per interval.
  EXPECT_EQ(f.lines, 2 * (4 + 14) + 2 * 2);
  ASSERT_FALSE(f.text_y.empty());
  EXPECT_DOUBLE_EQ(f.text_y[0], T - 100);       // the first title
  EXPECT_DOUBLE_EQ(f.text_y[5], T - 750 - 100);  // the second block's title
  // The frame: the top at T, right edge at the farthest text or line.
  EXPECT_DOUBLE_EQ(geometry::Get(&out[0], geometry::fields::line::y1), T);
  // The right edge equals the largest x met in the walk, which includes the text widths from the
  // fake outline.
  EXPECT_DOUBLE_EQ(geometry::Get(&out[0], geometry::fields::line::x2), f.right);
  EXPECT_DOUBLE_EQ(geometry::Get(&out[2], geometry::fields::line::y1), 0);
  // The drawing's attributes come back.
  EXPECT_EQ(h.doc().current_attributes().color, 5);
  EXPECT_EQ(h.doc().current_attributes().layer, 1);
}

TEST_F(SunChartLayoutTest, PaperSizesAreDividedByTheDrawingScale) {
  ChartResult r;
  r.points.push_back(Point(0, {0, 0, 0}));
  ChartChoices c;
  c.shadow = c.sunlight = false;
  // Marks the text sizes as paper sizes. Undivided, the top would lie at 300 - 200 = 100; at a
  // scale of 100 it must come out as 1.
  style.bytes[text::style_field::kScaleIndependent] = 1;
  h.doc().page_settings().drawing_scale = 100;
  const std::vector<PrimitiveRecord> out = Layout(r, c);
  // Two lines of 150 at 1/100: P = 3, T = 3 - 2.
  EXPECT_DOUBLE_EQ(geometry::Get(&out[0], geometry::fields::line::y1), 1.0);
}

class SunChartDialogTest : public ::testing::Test {
 protected:
  platform::RecordingUserServices user;
  // Declared after user because it takes its address, and destroyed before it, so the services in
  // force do not outlive the recorder.
  platform::ScopedUserServices scope{&user};
  SunSettings settings;
};

TEST_F(SunChartDialogTest, NothingFoundLeavesOnlyRecalculateAndCancel) {
  ChartResult empty;
  CSunChartResultDlg d(settings);
  d.result = &empty;
  d.Open();
  ASSERT_EQ(d.Control(kChartList).items.size(), 1u);
  EXPECT_EQ(d.Control(kChartList).items[0], "建物または測定点がありません。");
  // Everything that needs a result is off. The id 1 is the OK button, and 2, checked below, is
  // Cancel.
  for (int id : std::initializer_list<int>{1, kChartLayerOn, kChartLimit, kChartShadow, kChartBar, kChartTextSize}) {
    EXPECT_FALSE(d.Enabled(id)) << id;
  }
  EXPECT_TRUE(d.Enabled(kChartRecalculate));
  EXPECT_TRUE(d.Enabled(2));
  // Pressing the disabled OK button must do nothing, so the dialog is still open for the
  // recalculation.
  d.PressButton(1);
  EXPECT_TRUE(d.is_open());
  d.PressButton(kChartRecalculate);
  EXPECT_TRUE(d.recalculate);
  EXPECT_FALSE(d.is_open());
}

TEST_F(SunChartDialogTest, LastResultBoxStaysOnAndATypedLimitHighlights) {
  ChartResult r;
  r.points.push_back(Point(0, {3, 29, 55}));
  // Leaves the shadow time as the one result shown, giving three lines: title, time and blank.
  settings.chart_sunlight = 0;
  CSunChartResultDlg d(settings);
  d.result = &r;
  d.Open();
  EXPECT_EQ(d.lines().size(), 3u);
  // At least one result has to stay chosen, so the box switches itself on again and a message
  // tells why.
  d.UserSetChecked(kChartShadow, false);
  EXPECT_TRUE(d.Checked(kChartShadow));
  EXPECT_EQ(user.messages.back().text, "いずれかの計算結果を選択してください。");
  // With sunlight on first, the shadow time may go. The list keeps three lines, now with the
  // sunlight time.
  d.UserSetChecked(kChartSunlight, true);
  d.UserSetChecked(kChartShadow, false);
  EXPECT_FALSE(d.Checked(kChartShadow));
  EXPECT_EQ(d.lines().size(), 3u);
  // 3:30 switches the highlight on; 3:29:55 is then near the limit.
  EXPECT_FALSE(d.Checked(kChartOver));
  // The text is taken over when the control is left, not while it is typed. 3:30 is read as 3.5
  // hours.
  d.UserSetText(kChartLimit, "3:30");
  d.UserLeaveControl(kChartLimit);
  EXPECT_TRUE(d.Checked(kChartOver));
  EXPECT_DOUBLE_EQ(d.choices().limit, 3.5);
  EXPECT_EQ(ChartLevelOf(d.choices(), r.points[0].shadow), ChartLevel::kNear);
  d.UserSetText(kChartLimit, "3:x");
  d.UserLeaveControl(kChartLimit);
  EXPECT_EQ(user.messages.back().text, "規制時間に不適当な文字が含まれています。");
  // Goes straight to OK without leaving the box, yet the new limit must be stored. The setting
  // keeps the typed text and not the number.
  d.UserSetText(kChartLimit, "4");
  d.PressButton(1);
  EXPECT_EQ(settings.chart_time, "4");
  EXPECT_EQ(settings.chart_shadow, 0);
  EXPECT_EQ(settings.chart_sunlight, 1);
}

TEST_F(SunChartDialogTest, LayerSpinsStepBothWays) {
  // The conditions dialogs of the diagrams and the chart's own boxes.
  settings.layer_step = 3;
  settings.plane_layer = 10;
  settings.measure_plane = 1;
  CSunEqualDlg equal(settings);
  equal.Open();
  equal.PressButton(kPlaneLayerSpin);
  EXPECT_EQ(LayerOfBox(equal, kPlaneLayer), 13);
  // A spin's down button has the id of its up button plus a fixed offset.
  equal.PressButton(kPlaneLayerSpin + kSpinDownOffset);
  equal.PressButton(kPlaneLayerSpin + kSpinDownOffset);
  EXPECT_EQ(LayerOfBox(equal, kPlaneLayer), 7);
  equal.PressButton(kLineLayerSpin + kSpinDownOffset);
  EXPECT_EQ(LayerOfBox(equal, kLineLayer), 1);  // held at the first layer
  // Stepping a layer also switches its box on, since a changed number would have no effect while
  // the box is off.
  EXPECT_TRUE(equal.Checked(kLineLayerOn));
  settings.point_layer = 254;
  settings.measure_point = 1;
  CSunChartDlg chart(settings);
  chart.Open();
  // 254 + 3 would be 257 and is held at 255. The next step down starts from the held value, so it
  // gives 252 and not 254.
  chart.PressButton(kPointLayerSpin);
  EXPECT_EQ(LayerOfBox(chart, kPointLayer), 255);  // held at the last
  chart.PressButton(kPointLayerSpin + kSpinDownOffset);
  EXPECT_EQ(LayerOfBox(chart, kPointLayer), 252);
  ChartResult r;
  r.points.push_back(Point(0, {1, 0, 0}));
  settings.chart_layer = 5;
  CSunChartResultDlg result(settings);
  result.result = &r;
  result.Open();
  result.PressButton(kChartLayerSpin + kSpinDownOffset);
  EXPECT_EQ(LayerOfBox(result, kChartLayer), 2);
  EXPECT_TRUE(result.Checked(kChartLayerOn));
}

// --- The sheet --------------------------------------------------------------

TEST(SunSheet, RoundingTimesAndRows) {
  // Mode 0 rounds upwards and mode 1 downwards along the number line, not by size: -1.2341 gives
  // -1.234 and -1.235. Mode 2 goes to the nearest, and a mode outside these three, such as 7,
  // still yields a number.
  const struct {
    double x;
    int digits, mode;
    double out;
  } rounding[] = {{1.2341, 3, 0, 1.235}, {1.2349, 3, 1, 1.234}, {1.2345, 3, 2, 1.235},
                  {-1.2341, 3, 0, -1.234}, {-1.2341, 3, 1, -1.235}, {59.94, 0, 0, 60},
                  {2.5, 0, 7, 3}};
  for (const auto& c : rounding) {
    EXPECT_NEAR(RoundByMode(c.x, c.digits, c.mode), c.out, 1e-12) << c.x << " " << c.mode;
  }
  // The count includes the header row. From 8 to 16 at 60 minutes there are 9 times and 10 rows.
  // At 45 minutes the times stop at 15:30, since the next, 16:15, lies past the end. A reversed
  // span leaves the header alone.
  const struct {
    double start, end;
    int pitch, rows;
    double last;
  } rows[] = {{8, 16, 60, 10, 16}, {8, 16, 45, 12, 15.5}, {8, 16, 5, 98, 16},
              {8, 16, 10, 50, 16}, {12, 12, 30, 2, 12}, {13, 12, 30, 1, 0}};
  for (const auto& c : rows) {
    EXPECT_EQ(CountSheetRows(c.start, c.end, c.pitch), c.rows) << c.pitch;
    const std::vector<double> times = SheetTimes(c.start, c.end, c.pitch);
    if (!times.empty()) {
      EXPECT_NEAR(times.back(), c.last, 1e-9);
    }
  }
  const SunConditions sun;
  // One-digit hours get a leading blank, so the times line up in their column.
  EXPECT_EQ(MakeSheetRow(sun, 8, {}).time, " 8:00");
  EXPECT_EQ(MakeSheetRow(sun, 9, {}).time, " 9:00");
  EXPECT_EQ(MakeSheetRow(sun, 10, {}).time, "10:00");
}

TEST(SunSheet, AzimuthAndMagnificationTexts) {
  // The format gives decimals, the angle form (0 decimal degrees, 1 minutes, 2 minutes and
  // seconds) and the rounding mode.
  const struct {
    double a;
    SheetFormat f;
    const char* text;
  } azimuths[] = {
      {30.999, {3, 1, 0}, "  30°60′"},        // minutes rounded up stay 60
      {30.999, {3, 1, 1}, "  30°59′"},
      {-30.5, {3, 1, 2}, "- 30°30′"},
      {12.3456, {3, 0, 0}, "  12.346°"},
      {-12.3456, {2, 0, 1}, "- 12.35°"},
      {45.5125, {0, 2, 2}, "  45°30′45″"},
      {-45.5125, {0, 2, 0}, "- 45°30′45″"},
  };
  // The signed value is rounded before its sign is set apart: -12.3456 rounded down to two places
  // is -12.35, where rounding the bare size down would give 12.34.
  for (const auto& c : azimuths) EXPECT_EQ(FormatAzimuth(c.a, c.f), c.text) << c.a;
  // Rounding up to three places turns 1.69401 into 1.695, and cutting to one place gives 1.6.
  EXPECT_EQ(FormatMagnification(1.69401, {3, 0, 0}), " 1.695");
  EXPECT_EQ(FormatMagnification(1.69401, {1, 0, 1}), " 1.6");
  {
    // The sheet's texts keep their point under a decimal comma locale.
    platform::testing::CommaLocale comma;
    EXPECT_EQ(FormatAzimuth(-12.3456, {2, 0, 1}), "- 12.35°");
    EXPECT_EQ(FormatMagnification(1.69401, {3, 0, 0}), " 1.695");
  }

  // Noon of true solar time: azimuth 0, magnification cot(90 - lat + dec).
  SunConditions sun;
  sun.latitude = 36;
  sun.declination = -23.45;
  const SheetFormat f{3, 0, 2};
  const SheetRow noon = MakeSheetRow(sun, 12, f);
  EXPECT_EQ(noon.azimuth, "   0.000°");
  // The factor turns degrees into radians. At 30.55 degrees the magnification 1 / tan is about
  // 1.694.
  const double altitude = (90 - 36 - 23.45) * 0.017453292500000002;
  EXPECT_EQ(noon.magnification, FormatMagnification(1 / std::tan(altitude), f));
  // Latitude equal to the declination: the sun at the zenith at noon.
  sun.latitude = sun.declination = 23.45;
  const SheetRow zenith = MakeSheetRow(sun, 12, f);
  EXPECT_EQ(zenith.azimuth, "   0.000°");
  EXPECT_EQ(zenith.magnification, " 0.000");
  // Below the horizon: nothing to write, never NaN or infinity.
  sun.latitude = 50;
  sun.declination = -23.45;
  // At latitude 50 in midwinter the sun is about 18 degrees below the horizon at 6. The row keeps
  // its time, so the table's rows stay complete.
  const SheetRow night = MakeSheetRow(sun, 6, f);
  EXPECT_EQ(night.time, " 6:00");
  EXPECT_TRUE(night.azimuth.empty());
  EXPECT_TRUE(night.magnification.empty());
}

// Rows away from noon, at latitudes, dates and time bases of their own,
// against values worked by hand with the textbook forms: sin(altitude) =
// sin(lat) sin(dec) + cos(lat) cos(dec) cos(H), the azimuth from the south
// towards the west atan2(sin H, cos H sin(lat) - tan(dec) cos(lat)), the
// magnification 1 / tan(altitude).
TEST(SunSheet, RowsAwayFromNoonAsWorkedByHand) {
  // The 16:30 row has an azimuth beyond 90 degrees, the sun standing north of west. An arctangent
  // of a plain quotient would put it in the wrong quarter, so this row guards the use of both
  // signs.
  const struct {
    const char* name;
    double latitude, declination, hours;
    bool central;  // central standard time, longitude 141.35, equation -3.5
    SheetFormat format;
    const char *time, *azimuth, *magnification;
  } rows[] = {
      {"morning, spring", 43.0667, 11.0, 9.5, false, {3, 0, 2}, " 9:30", "- 56.710°", " 1.022"},
      {"afternoon, spring", 43.0667, 11.0, 15.25, false, {3, 0, 2}, "15:15", "  67.708°", " 1.322"},
      {"winter morning, south", 26.2, -23.45, 8.0, false, {3, 0, 2}, " 8:00", "- 54.842°", " 4.120"},
      {"summer evening, north of west", 36.0, 23.45, 16.5, false, {3, 0, 2}, "16:30", "  97.766°", " 1.652"},
      {"central standard time", 35.0, 5.5, 14.0, true, {3, 0, 2}, "14:00", "  56.219°", " 0.967"},
      {"degrees and minutes", 43.0667, 11.0, 9.5, false, {3, 1, 2}, " 9:30", "- 56°43′", " 1.022"},
      {"degrees, minutes and seconds cut", 43.0667, 11.0, 15.25, false, {0, 2, 1}, "15:15", "  67°42′29″", "  1"},
  };
  for (const auto& row : rows) {
    SunConditions sun;
    sun.latitude = row.latitude;
    sun.declination = row.declination;
    // Clock time has to be turned into solar time first: 14 + (141.35 - 135) / 15 - 3.5 / 60 =
    // 14.365, an hour angle of 35.475 degrees. The row still shows 14:00, so the correction
    // affects the angles and not the printed time.
    if (row.central) {
      sun.time_basis = TimeBasis::kCentralStandard;
      sun.longitude = 141.35;
      sun.equation_of_time = -3.5;
    }
    const SheetRow r = MakeSheetRow(sun, row.hours, row.format);
    EXPECT_EQ(r.time, row.time) << row.name;
    EXPECT_EQ(r.azimuth, row.azimuth) << row.name;
    EXPECT_EQ(r.magnification, row.magnification) << row.name;
  }
}

TEST(SunSheet, LayoutOfRowsAndColumns) {
  command::testing::CommandHarness h;
  SheetLayoutInput in;
  in.style = MakeDefaultTextStyle();
  text::SetStyleDouble(&in.style, text::style_field::kHeight, 100);
  text::SetStyleDouble(&in.style, text::style_field::kWidth, 80);
  text::SetStyleDouble(&in.style, text::style_field::kLineSpacing, 20);
  in.start_hour = 8;
  in.end_hour = 16;
  in.pitch_minutes = 120;  // 8, 10, 12, 14, 16: six rows with the header
  in.text_layer = 3;
  in.text_colour = 4;
  in.line_layer = 5;
  in.line_colour = 6;
  std::vector<PrimitiveRecord> out;
  ASSERT_TRUE(LayoutSheet(h.doc(), h.app(), in, &out));
  // The estimate has to cover the real number of records, header row included.
  EXPECT_LE(static_cast<int>(out.size()), CountSheetRecords(6));
  // Row height is 100 + 20 = 120, so six rows reach up to 720. The columns are 9, 12 and 11
  // characters of 80 wide, which puts their right edges at 720, 1680 and 2560.
  const double r = 120, T = 6 * r, x1 = 9 * 80.0, x2 = x1 + 12 * 80.0, x3 = x2 + 11 * 80.0;
  int lines = 0, texts = 0;
  std::vector<std::pair<double, double>> text_points;
  for (std::size_t i = 0; i < out.size();) {
    const PrimitiveRecord& rec = out[i];
    if (rec.type() == geometry::OBJ_LINE) {
      ++lines;
      EXPECT_EQ(rec.layer(), 5);
      EXPECT_EQ(rec.color(), 6);
      EXPECT_LE(geometry::Get(&rec, geometry::fields::line::x2), x3 + 1e-9);
    } else if (rec.type() == geometry::OBJ_TEXT) {
      ++texts;
      EXPECT_EQ(rec.layer(), 3);
      EXPECT_EQ(rec.color(), 4);
      // Texts hang on their bottom centre, so the points checked below are column middles at the
      // bottom of each row.
      EXPECT_EQ(geometry::Get(&rec, tf::genten), 1);  // bottom centre
      text_points.push_back({geometry::Get(&rec, tf::x), geometry::Get(&rec, tf::y)});
    }
    i += std::max(1, geometry::RecordStep(rec));
  }
  EXPECT_EQ(lines, 5 + 6);
  EXPECT_EQ(texts, 3 * 6);
  ASSERT_EQ(text_points.size(), 18u);
  EXPECT_DOUBLE_EQ(text_points[0].first, 4.5 * 80);
  EXPECT_DOUBLE_EQ(text_points[0].second, T - r);
  EXPECT_DOUBLE_EQ(text_points[1].first, x1 + 6 * 80);
  EXPECT_DOUBLE_EQ(text_points[2].first, x2 + 5.5 * 80);
  EXPECT_DOUBLE_EQ(text_points[17].second, 0);  // the last row on the bottom line
}

TEST(SunSheet, DialogRefusesABadDigitTextSilently) {
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  for (const char* digits : {"10", "3a", "", "3"}) {
    // Fresh settings for each try, so the pitch seen afterwards comes from this dialog alone.
    SunSettings settings;
    settings.texts.start_hour = "8";
    settings.texts.end_hour = "16";
    CSunSheetDlg d(settings);
    d.Open();
    d.UserSetText(kSheetDigits, digits);
    d.UserSetText(kSheetPitch, "30");
    d.PressButton(1);
    // A refused digit text must leave the other entries unstored too: the pitch of 30 is typed
    // each time, but the setting stays at 60 unless the dialog closes.
    const bool taken = std::string(digits) == "3";
    EXPECT_EQ(d.is_open(), !taken) << digits;
    EXPECT_EQ(settings.time_pitch, taken ? 30 : 60) << digits;
  }
  EXPECT_TRUE(user.messages.empty());
}

// --- The command through the harness ----------------------------------------

class SunChartCommandTest : public ::testing::Test {
 protected:
  SunChartCommandTest() {
    // The commands must be registered before the application creates its command objects.
    RegisterSunShadowCommands();
    h.app().CreateCommands();
    // Runs the calculation at once within the call and without cancel or progress, so a test can
    // look at the result directly after confirming the dialog.
    CSun::CalculationRunner() = [](int, const std::function<int(const ShadowControl&)>& run) {
      return run(ShadowControl{});
    };
  }
  // The runner is shared by all command objects, so it is cleared to keep it out of tests that
  // follow.
  ~SunChartCommandTest() override { CSun::CalculationRunner() = nullptr; }
  // Null when no command is running or another kind of command is current, which is why the tests
  // check it before use.
  CSun* Command() { return dynamic_cast<CSun*>(h.app().current_command()); }
  void AddFaces(int count) {
    for (int i = 0; i < count; ++i) {
      const double x = i * 20.0;
      // Upright panels 10 wide and 3000 high along y = 0, with gaps of 10 between them.
      const double xs[5] = {x, x + 10, x + 10, x, x}, ys[5] = {0, 0, 0, 0, 0},
                   zs[5] = {0, 0, 3000, 3000, 0};
      ASSERT_GE(h.doc().Add3DPolyline(5, xs, ys, zs, 1), 0);
    }
  }
  command::testing::CommandHarness h;
};

TEST_F(SunChartCommandTest, PointsOfALayerAndTheProgressWindowAbove200Polygons) {
  AddFaces(3);
  // The points take the current layer, so it is changed after the faces were added; the faces must
  // not lie on the point layer.
  h.doc().current_attributes().layer = 9;
  ASSERT_GE(h.doc().AddPoint(15, 2000, 0, 0), 0);
  ASSERT_GE(h.doc().AddPoint(15, -2000, 0, 0), 0);
  // Written to the profile before the command starts, because the conditions dialog takes its
  // values from there.
  h.profile().WriteInt("Shadow", "MeasurePoint", 1);
  h.profile().WriteInt("Shadow", "PointLayer", 9);
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kChartCommandId));
  h.RunUntilIdle();
  h.DialogOk();
  ASSERT_NE(Command(), nullptr);
  ASSERT_EQ(Command()->chart().points.size(), 2u);
  // Three polygons are well below the threshold, so no progress window was shown.
  EXPECT_FALSE(Command()->chart_progress_shown());
  EXPECT_NE(dynamic_cast<CSunChartResultDlg*>(h.app().CurrentOptionDialog()), nullptr);
  // 再計算 leads back to the conditions.
  auto* result = dynamic_cast<CSunChartResultDlg*>(h.app().CurrentOptionDialog());
  result->PressButton(kChartRecalculate);
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<CSunChartDlg*>(h.app().CurrentOptionDialog()), nullptr);
  // Keeps layer 9 for the points alone. The new panels start at x = 0 again and partly cover the
  // first three, but still count, so 3 + 198 = 201 passes the threshold of 200.
  h.doc().current_attributes().layer = 1;
  AddFaces(198);  // 201 polygons
  h.DialogOk();
  ASSERT_NE(Command(), nullptr);
  EXPECT_TRUE(Command()->chart_progress_shown());
  h.DialogCancel();
}

TEST_F(SunChartCommandTest, AnEmptyPointLayerReportsNothingFound) {
  AddFaces(2);
  h.profile().WriteInt("Shadow", "MeasurePoint", 1);
  // Nothing is drawn on layer 77, so the search for points comes back empty although there are
  // buildings.
  h.profile().WriteInt("Shadow", "PointLayer", 77);
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kChartCommandId));
  h.RunUntilIdle();
  h.DialogOk();
  auto* result = dynamic_cast<CSunChartResultDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->Enabled(1));
  ASSERT_EQ(result->lines().size(), 1u);
  h.DialogCancel();
  // Cancelling the result dialog ends the whole command.
  EXPECT_EQ(h.app().current_command(), nullptr);
  // Nothing drawn: only the kept conditions were written.
  for (int i = 0; i < h.doc().used_count(); ++i) {
    const int type = h.doc().RecordAt(i)->type();
    EXPECT_TRUE(type != geometry::OBJ_TEXT && type != geometry::OBJ_LINE &&
                type != geometry::OBJ_POINT && type != geometry::OBJ_POLYLINE) << type;
  }
}

TEST_F(SunChartCommandTest, PickedPointsPreviewFollowsAndRightClickGoesBack) {
  AddFaces(1);
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kChartCommandId));
  h.RunUntilIdle();
  h.DialogOk();
  h.ClickAt(5, 1000);
  // A result of 0 from this rfind means the prompt begins with the text; whatever follows the
  // point is not compared.
  EXPECT_EQ(h.last_prompt().rfind("測定点 (5.000000, 1000.000000, 0.000000)", 0), 0u)
      << h.last_prompt();
  // The mark of the point is drawn over the view.
  Command()->DrawOver(nullptr, &h.view());
  ASSERT_FALSE(h.view().records_drawn.empty());
  EXPECT_EQ(h.view().records_drawn.back().size(), 1u);
  // The right click ends the picking and opens the result, and its position does not become a
  // measuring point.
  h.ClickAt(0, 0, 2);
  ASSERT_NE(dynamic_cast<CSunChartResultDlg*>(h.app().CurrentOptionDialog()), nullptr);
  h.DialogOk();
  ASSERT_TRUE(Command()->placing());
  // Copies the preview, since later moves and dialogs may rebuild the command's own list.
  const std::vector<PrimitiveRecord> at_origin = Command()->preview();
  ASSERT_GE(at_origin.size(), 4u);
  h.MoveAt(500, 700);
  // The frame is part of the preview only; it moved with the cursor.
  const PrimitiveRecord& frame = at_origin[2];
  EXPECT_DOUBLE_EQ(geometry::Get(&frame, geometry::fields::line::x1), 0);
  // A right click: the result dialog again, nothing added.
  const int records = h.records();
  h.ClickAt(500, 700, 2);
  EXPECT_NE(dynamic_cast<CSunChartResultDlg*>(h.app().CurrentOptionDialog()), nullptr);
  EXPECT_EQ(h.records(), records);
  h.DialogOk();
  // Taken before the click, because placing ends the preview that the added records are compared
  // with.
  const std::vector<PrimitiveRecord> preview = Command()->preview();
  // Counts live line entities by stepping from head to head. Deleted records in the drawing are
  // left out.
  auto lines_of = [](const PrimitiveRecord* r, int n) {
    int lines = 0;
    for (int i = 0; i < n; i += std::max(1, geometry::RecordStep(r[i]))) {
      if (r[i].type() == geometry::OBJ_LINE && geometry::IsLive(r[i])) ++lines;
    }
    return lines;
  };
  // The drawing may hold lines already, so the comparison uses the increase and not the total.
  const int lines_before = lines_of(h.doc().records(), h.doc().used_count());
  h.ClickAt(500, 700);
  EXPECT_GT(h.records(), records);
  // Everything but the frame (records 0-3) went into the drawing.
  EXPECT_EQ(lines_of(h.doc().records(), h.doc().used_count()) - lines_before,
            lines_of(preview.data() + 4, static_cast<int>(preview.size()) - 4));
  EXPECT_FALSE(Command()->placing());
}

TEST_F(SunChartCommandTest, PreviewIsScaledByTheTextFactorAndTurnedByTheDrafter) {
  AddFaces(1);
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kChartCommandId));
  h.RunUntilIdle();
  h.DialogOk();
  h.ClickAt(5, 1000);
  h.ClickAt(0, 0, 2);
  h.DialogOk();
  ASSERT_TRUE(Command()->placing());
  // Read before factor and angle are set, as the unscaled height of the frame.
  const double T = geometry::Get(&Command()->preview()[0], geometry::fields::line::y1);
  ASSERT_GT(T, 0);
  h.doc().text_values().annotation_factor = 2;
  h.view().drafter = true;
  h.view().drafter_angle = 90;
  // The corner (0, T) is first doubled to (0, 2T), then turned by 90 degrees to (-2T, 0) and last
  // moved to the cursor, giving (1000 - 2T, 2000). Moving before turning would swing it round the
  // origin instead.
  h.MoveAt(1000, 2000);
  const command::InputRequest* request = h.app().current_request();
  ASSERT_NE(request, nullptr);
  ASSERT_NE(request->rubber_records, nullptr);
  // The frame's corner (0, T): twice as far from the cursor, then a quarter turn.
  EXPECT_NEAR(geometry::Get(&request->rubber_records[0], geometry::fields::line::x1),
              1000 - 2 * T, 1e-6);
  EXPECT_NEAR(geometry::Get(&request->rubber_records[0], geometry::fields::line::y1), 2000, 1e-6);
  h.ClickAt(1000, 2000, 2);
  h.DialogCancel();
}

TEST_F(SunChartCommandTest, PicksOfThePointAndSheetLayers) {
  h.doc().current_attributes().layer = 44;
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  // Scripts the view to find the line at (50, 0), so a click there picks an entity on layer 44.
  h.view().picks_script.entities[{50, 0}] = {line, -1};
  // Back to layer 1, so a 44 found later can only come from the picked line.
  h.doc().current_attributes().layer = 1;
  // The point layer from 30942.
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kChartCommandId));
  h.RunUntilIdle();
  h.app().CurrentOptionDialog()->UserSetChecked(kPointsOfLayer, true);
  // The pick leaves the dialog for a click in the view, and the dialog then comes back with the
  // layer filled in. The tests therefore ask for the current dialog again after the click.
  h.app().CurrentOptionDialog()->PressButton(kPointLayerPick);
  h.RunUntilIdle();
  h.ClickAt(50, 0);
  ASSERT_NE(dynamic_cast<CSunChartDlg*>(h.app().CurrentOptionDialog()), nullptr);
  EXPECT_EQ(Command()->settings().point_layer, 44);
  EXPECT_EQ(LayerOfBox(*h.app().CurrentOptionDialog(), kPointLayer), 44);
  h.DialogCancel();
  // The sheet's text and line layers from 545.
  for (int pick : {kSheetTextLayerPick, kSheetLineLayerPick}) {
    ASSERT_TRUE(h.app().OnMenuCommand(CSun::kTimeCommandId));
    h.RunUntilIdle();
    h.app().CurrentOptionDialog()->PressButton(kSheet);
    h.RunUntilIdle();
    ASSERT_NE(dynamic_cast<CSunSheetDlg*>(h.app().CurrentOptionDialog()), nullptr);
    h.app().CurrentOptionDialog()->PressButton(pick);
    h.RunUntilIdle();
    h.ClickAt(50, 0);
    auto* sheet = dynamic_cast<CSunSheetDlg*>(h.app().CurrentOptionDialog());
    ASSERT_NE(sheet, nullptr);
    const SunSettings& s = Command()->settings();
    if (pick == kSheetTextLayerPick) {
      // The pick goes to the layer whose button was pressed and also switches that layer's box on.
      EXPECT_EQ(s.sheet_text_layer, 44);
      EXPECT_TRUE(sheet->Checked(kSheetTextLayerOn));
    } else {
      EXPECT_EQ(s.sheet_line_layer, 44);
      EXPECT_TRUE(sheet->Checked(kSheetLineLayerOn));
    }
    h.DialogCancel();  // back to 30725
    ASSERT_NE(dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog()), nullptr);
    h.DialogCancel();
  }
}

TEST(SunChartProgress, ChartWindowTellsWhatRuns) {
  CSunProgressDlg d(2);
  d.Open();
  EXPECT_EQ(d.caption(), "日影チャート : ただいま計算中 ...");
  // The chart works by points and not by hours, so the status names the task and the value passed
  // in does not appear.
  d.ShowValue(10.5);
  EXPECT_EQ(d.Text(CSunProgressDlg::kStatus), "日影チャート計算");
}

TEST_F(SunChartCommandTest, SheetFromTheTimeDialogIsPlacedAtTheClick) {
  ASSERT_TRUE(h.app().OnMenuCommand(CSun::kTimeCommandId));
  h.RunUntilIdle();
  auto* time = dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog());
  ASSERT_NE(time, nullptr);
  EXPECT_TRUE(time->Enabled(kSheet));
  time->PressButton(kSheet);
  h.RunUntilIdle();
  ASSERT_NE(dynamic_cast<CSunSheetDlg*>(h.app().CurrentOptionDialog()), nullptr);
  // The count before placing; the sheet must add records with the click and not before.
  const int records = h.records();
  h.DialogOk();
  ASSERT_NE(Command(), nullptr);
  ASSERT_TRUE(Command()->placing());
  h.ClickAt(1000, 2000);
  EXPECT_GT(h.records(), records);
  // After placing, the command goes back to the dialog it came from and does not end.
  EXPECT_NE(dynamic_cast<CSunTimeDlg*>(h.app().CurrentOptionDialog()), nullptr);
  // The confirmed sheet choices have reached the profile as text while the command is still
  // running.
  EXPECT_EQ(h.profile().GetString("Shadow", "MagEffectiveNum", ""), "3");
  h.DialogCancel();
}

}  // namespace
}  // namespace analysis::sunshadow
