#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "geometry/matrix.h"
#include "geometry/record_buffer.h"
#include "text/text_layout.h"

namespace text {
namespace {

using geometry::PrimitiveRecord;
namespace tf = geometry::fields::text;

struct TextSpec {
  std::string s;
  double x = 100, y = 200, height = 10, width = 10, spacing = 1, gap = 5, angle = 0;
  int genten = 0;
  bool box = false, scale = false, vertical = false;
  int fonttype = 0;
  double x1 = 0, y1 = 0;
  std::string face;
};

std::vector<PrimitiveRecord> MakeText(const TextSpec& t) {
  std::vector<PrimitiveRecord> r(geometry::TextRecordCount(t.s.size()));
  r[0].set_type(geometry::OBJ_TEXT);
  geometry::StoreTextString(r.data(), t.s);
  PrimitiveRecord* h = r.data();
  Set(h, tf::x, t.x);
  Set(h, tf::y, t.y);
  Set(h, tf::takasa, t.height);
  Set(h, tf::haba, t.width);
  Set(h, tf::kankaku, t.spacing);
  Set(h, tf::pitch, t.gap);
  Set(h, tf::kaiten, t.angle);
  Set(h, tf::genten, static_cast<std::uint16_t>(t.genten));
  Set(h, tf::rectflag, static_cast<std::uint8_t>(t.box));
  Set(h, tf::scaleflag, static_cast<std::uint8_t>(t.scale));
  Set(h, tf::tateflag, static_cast<std::uint8_t>(t.vertical));
  Set(h, tf::fonttype, static_cast<std::uint8_t>(t.fonttype));
  Set(h, tf::x1, t.x1);
  Set(h, tf::y1, t.y1);
  geometry::SetText(h, tf::facename, t.face);
  return r;
}

struct Outline {
  double xs[5], ys[5];
};

Outline OutlineOf(const std::vector<PrimitiveRecord>& r, const TextLayoutContext& ctx) {
  Outline o;
  GetTextOutline(r.data(), static_cast<int>(r.size()), ctx, o.xs, o.ys);
  return o;
}

TEST(TextOutline, PlainOutlinesFollowTheAlignmentAndTheTurn) {
  TextLayoutContext ctx;  // half-width ratio 0.5
  struct Case {
    std::string s;
    int genten;
    double angle;
    double p0x, p0y, p2x, p2y;
  } cases[] = {
      // Two lines: 5 + 1 + 5 + 1 - 1 = 11 wide, (10 + 5) x 2 - 5 = 25 high.
      {"AB\rC", 0, 0, 100, 200, 111, 225},
      // A final CR opens no line.
      {"AB\rC\r", 0, 0, 100, 200, 111, 225},
      // Right and top at 90 degrees: P0 = (x + H, y - W).
      {"AB\rC", 10, 90, 125, 189, 100, 200},
      // Centre and middle.
      {"AB\rC", 5, 0, 94.5, 187.5, 105.5, 212.5},
      // One double-byte character and one single-byte one.
      {"\x82\xa0" "A", 0, 0, 100, 200, 116, 210},
  };
  for (const Case& c : cases) {
    TextSpec t;
    t.s = c.s;
    t.genten = c.genten;
    t.angle = c.angle;
    const Outline o = OutlineOf(MakeText(t), ctx);
    EXPECT_NEAR(o.xs[0], c.p0x, 1e-9) << c.s << " " << c.genten;
    EXPECT_NEAR(o.ys[0], c.p0y, 1e-9) << c.s << " " << c.genten;
    EXPECT_NEAR(o.xs[2], c.p2x, 1e-9) << c.s << " " << c.genten;
    EXPECT_NEAR(o.ys[2], c.p2y, 1e-9) << c.s << " " << c.genten;
    EXPECT_EQ(o.xs[4], o.xs[0]);
    EXPECT_EQ(o.ys[4], o.ys[0]);
  }
}

TEST(TextOutline, NothingToMeasureLeavesFivePointsAtThePosition) {
  TextLayoutContext ctx;
  ctx.text_measure_mode = 1;
  TextSpec empty;
  TextSpec zero_font;  // an outline font 0 high in the 500-pixel mode
  zero_font.s = "AB";
  zero_font.fonttype = 1;
  zero_font.width = 0;
  zero_font.height = 0;
  zero_font.face = "Gothic";
  TextSpec no_face = zero_font;
  no_face.height = 10;
  no_face.face = "";
  for (const TextSpec& t : {empty, zero_font, no_face}) {
    const Outline o = OutlineOf(MakeText(t), ctx);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(o.xs[i], 100);
      EXPECT_EQ(o.ys[i], 200);
    }
  }
}

TEST(TextOutline, BoxTextsUseTheirBoxAsStoredAndTheWrapCountsEveryBreak) {
  TextLayoutContext ctx;
  ctx.drawing_scale = 0.01;
  TextSpec t;
  t.box = true;
  t.scale = true;  // characters 0.1 x 0.1 paper: 10 x 10 world
  t.height = 0.1;
  t.width = 0.1;
  t.spacing = 0;
  t.gap = 0.05;
  t.x1 = 40;
  t.y1 = 33;
  t.s = "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0";  // five of 10: wraps once
  auto r = MakeText(t);
  const Outline o = OutlineOf(r, ctx);
  EXPECT_DOUBLE_EQ(o.xs[0], 100);
  EXPECT_DOUBLE_EQ(o.ys[0], 167);
  EXPECT_DOUBLE_EQ(o.xs[2], 140);
  EXPECT_DOUBLE_EQ(o.ys[2], 200);

  struct Case {
    std::string s;
    double x1;
    double height;
  } cases[] = {
      {"\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0", 40, 10 + 15},
      {"AB\r", 40, 10 + 15},         // a final CR counts
      {"AB", 40, 10},
      {"\x82\xa0" "A", 8, 10 + 15 + 15},  // too wide at once: an empty line above
      {"A\tB", 40, 10},                // TAB as a space still fits
  };
  for (const Case& c : cases) {
    TextSpec w = t;
    w.s = c.s;
    w.x1 = c.x1;
    auto rec = MakeText(w);
    double length = -1;
    EXPECT_EQ(GetWrappedTextHeight(rec.data(), static_cast<int>(rec.size()), ctx, &length), 1);
    EXPECT_NEAR(length, c.height, 1e-9) << c.s;
  }
  TextSpec plain;
  plain.s = "AB";
  auto pr = MakeText(plain);
  double length = -1;
  EXPECT_EQ(GetWrappedTextHeight(pr.data(), static_cast<int>(pr.size()), ctx, &length), 0);
  EXPECT_EQ(length, 0);
}

// The wrap of a box text in plain characters: every character takes its
// width and the spacing after it, on the first line and on each line the
// wrap opens, and half-width katakana and its punctuation take half a width.
TEST(TextOutline, BoxTextWrapMeasuresEveryCharacterWithItsSpacing) {
  TextLayoutContext ctx;  // half-width ratio 0.5
  struct Case {
    const char* why;
    std::string s;
    double spacing, box;
    double height;
  } cases[] = {
      // 10 + 1 each in a box 31 wide: two on a line, then two, then one.
      {"spacing on every line", "\x82\xa0\x82\xa0\x82\xa0\x82\xa0\x82\xa0", 1, 31, 10 + 15 + 15},
      // Nine half-width characters of 5 in a box 40 wide: one wrap.
      {"half-width kana and punctuation", "\xa2\xb1\xb2\xb3\xb4\xb5\xa3\xa1\xa4", 0, 40, 10 + 15},
      {"half-width kana alone", "\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8", 0, 40, 10},
  };
  for (const Case& c : cases) {
    TextSpec t;
    t.box = true;
    t.spacing = c.spacing;
    t.x1 = c.box;
    t.s = c.s;
    auto r = MakeText(t);
    double length = -1;
    EXPECT_EQ(GetWrappedTextHeight(r.data(), static_cast<int>(r.size()), ctx, &length), 1) << c.why;
    EXPECT_NEAR(length, c.height, 1e-9) << c.why;
  }
}

TEST(TextOutline, MeasureModeDoesNotDependOnTheZoomAndFallsBackWithoutAPrinter) {
  FixedMetricMeasurer window;
  TextSpec t;
  t.s = "AB\x82\xa0";
  t.fonttype = 1;
  t.width = 0;
  t.height = 7;
  t.spacing = 0.5;
  t.face = "Gothic";
  auto r = MakeText(t);
  TextLayoutContext ctx;
  ctx.window_measurer = &window;
  ctx.text_measure_mode = 1;
  std::vector<Outline> seen;
  for (double zoom : {0.013, 1.0, 3.7, 250.0}) {
    ctx.scale_x = ctx.scale_y = zoom;
    seen.push_back(OutlineOf(r, ctx));
  }
  // Half-width 3.5 + 3.5 and 7, plus two spacings.
  EXPECT_NEAR(seen[0].xs[2] - 100, 15, 1e-9);
  EXPECT_NEAR(seen[0].ys[2] - 200, 7, 1e-9);
  for (const Outline& o : seen) {
    EXPECT_DOUBLE_EQ(o.xs[2], seen[0].xs[2]);
    EXPECT_DOUBLE_EQ(o.ys[2], seen[0].ys[2]);
  }
  // Printer mode with no printer measures on the window as well.
  ctx.use_500_corner = 0;
  ctx.scale_x = ctx.scale_y = 1.0;
  const Outline p = OutlineOf(r, ctx);
  EXPECT_NEAR(p.xs[2] - 100, 15, 1e-9);
}

TEST(TextLine, MeasureStopsAtBreaksAndLoneLeadBytes) {
  struct Case {
    std::string s;
    double width;
    std::size_t stop;
  } cases[] = {
      {"AB", 10 + 1 + 10 + 1 - 1, 2},
      {"\x82\xa0" "A\rB", 20 + 1 + 10 + 1 - 1, 3},
      {"A\x82", 10, 1},  // a lone lead byte ends the line
      {"", 0, 0},
  };
  for (const Case& c : cases) {
    std::size_t stop = 99;
    EXPECT_DOUBLE_EQ(MeasureTextLine(c.s, 20, 1, 0.5, &stop), c.width) << c.s;
    EXPECT_EQ(stop, c.stop) << c.s;
  }
}

TEST(TextLine, SlantMatrixShearsThenTurns) {
  SetTextSlantMatrix(90, 45, 0);
  double x = 0, y = 10;  // sheared to (10, 10), turned to (-10, 10)
  geometry::TransformPoint2D(&x, &y);
  EXPECT_NEAR(x, -10, 1e-9);
  EXPECT_NEAR(y, 10, 1e-9);
  SetTextSlantMatrix(0, 45, 1);
  x = 10;
  y = 0;  // vertical: v' = v + u tan(-45)
  geometry::TransformPoint2D(&x, &y);
  EXPECT_NEAR(x, 10, 1e-9);
  EXPECT_NEAR(y, -10, 1e-9);
}

TEST(TextLine, VisibilityAgainstTheClipWindow) {
  TextSpec t;
  t.s = "AB";
  auto r = MakeText(t);
  TextLayoutContext ctx;
  struct Case {
    double x0, x1, y0, y1;
    int expected;
  } cases[] = {{0, 500, 0, 500, 1}, {105, 500, 0, 500, -1}, {300, 500, 0, 500, 0}};
  for (const Case& c : cases) {
    ctx.clip_xmin = c.x0;
    ctx.clip_xmax = c.x1;
    ctx.clip_ymin = c.y0;
    ctx.clip_ymax = c.y1;
    EXPECT_EQ(IsTextVisible(r.data(), static_cast<int>(r.size()), ctx), c.expected);
  }
}

TEST(TextLine, BoxTextSplitsIntoTopLeftLineRecords) {
  FixedMetricMeasurer window;
  TextLayoutContext ctx;
  ctx.window_measurer = &window;
  TextSpec t;
  t.box = true;
  t.fonttype = 1;
  t.width = 0;
  t.height = 10;
  t.spacing = 0;
  t.gap = 5;
  t.x1 = 25;
  t.face = "Gothic";
  t.s = "\x82\xa0\x82\xa0\x82\xa0\rAB\r";
  auto r = MakeText(t);
  geometry::RecordBuffer out;
  const int count = SplitBoxTextLines(r.data(), static_cast<int>(r.size()), ctx, &out);
  ASSERT_EQ(count, 12);  // three lines of four records
  std::vector<std::string> lines;
  std::vector<double> ys;
  for (int i = 0; i < out.count(); i += out[i].nrec()) {
    lines.push_back(geometry::ReadTextString(&out[i], out.count() - i));
    ys.push_back(Get(&out[i], tf::y));
    EXPECT_EQ(Get(&out[i], tf::genten), 8);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"\x82\xa0\x82\xa0", "\x82\xa0", "AB"}));
  EXPECT_EQ(ys, (std::vector<double>{200, 185, 170}));

  // A turned box text: each line steps 15 down the text's own axis, turned
  // with it about the text's position (100, 200).
  for (double angle : {90.0, 30.0, -45.0}) {
    TextSpec turned = t;
    turned.angle = angle;
    auto tr = MakeText(turned);
    geometry::RecordBuffer split;
    ASSERT_EQ(SplitBoxTextLines(tr.data(), static_cast<int>(tr.size()), ctx, &split), 12) << angle;
    const double a = angle * 3.14159265358979323846 / 180;
    int line = 0;
    for (int i = 0; i < split.count(); i += split[i].nrec(), ++line) {
      EXPECT_NEAR(Get(&split[i], tf::x), 100 + 15 * line * std::sin(a), 1e-9) << angle << " " << line;
      EXPECT_NEAR(Get(&split[i], tf::y), 200 - 15 * line * std::cos(a), 1e-9) << angle << " " << line;
      EXPECT_EQ(Get(&split[i], tf::kaiten), angle);
    }
    EXPECT_EQ(line, 3) << angle;
  }
  TextSpec empty = t;
  empty.s = "";
  auto e = MakeText(empty);
  EXPECT_EQ(SplitBoxTextLines(e.data(), static_cast<int>(e.size()), ctx, &out), -1);
}

TEST(TextFont, PaperSizesAreDividedByTheScaleAndZoomedToPixels) {
  TextSpec spec;
  spec.s = "A";
  spec.height = 5;
  spec.width = 4;
  spec.scale = true;
  spec.fonttype = 1;
  spec.face = "Gothic";
  const std::vector<PrimitiveRecord> r = MakeText(spec);
  TextFontSpec font;
  TextSizes sizes;
  // 5 on paper at 1:100 is 500 in the drawing, 1000 pixels at a zoom of 2.
  ASSERT_TRUE(MakeTextFont(r.data(), static_cast<int>(r.size()), 0.01, 2, false, false, &font, &sizes));
  EXPECT_EQ(font.height, -1000);
  EXPECT_NEAR(sizes.height, 500, 1e-9);
  ASSERT_TRUE(MakeTextFont(r.data(), static_cast<int>(r.size()), 0.01, 2, true, false, &font, &sizes));
  EXPECT_EQ(font.height, 1000);
  EXPECT_EQ(font.width, 400);
  spec.face.clear();
  const std::vector<PrimitiveRecord> faceless = MakeText(spec);
  EXPECT_FALSE(MakeTextFont(faceless.data(), static_cast<int>(faceless.size()), 0.01, 2, false,
                            false, &font, &sizes));
}

}  // namespace
}  // namespace text
