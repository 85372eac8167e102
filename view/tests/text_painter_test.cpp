/*
 * Checks which form the painter gives a text: vector font strokes, a cross per character, a frame,
 * cell outlines or DrawText calls. The choice turns on font type, size, length, settings, raster
 * operation and whether the target is a printer, and the tests read it from the kinds of calls
 * recorded. The vector font is loaded when the fixture is built; reading a glyph directly also
 * needs the font opened before and closed after.
 */
#include <string>
#include <vector>

#include "geometry/vector_font/vector_font.h"
#include "view/tests/view_test_support.h"

namespace view {
namespace {

namespace tf = geometry::fields::text;

std::vector<PrimitiveRecord> Text(const std::string& s, double height, int fonttype = 0,
                                  const std::string& face = "", double width = 0) {
  std::vector<PrimitiveRecord> r(geometry::TextRecordCount(s.size()));
  r[0].set_type(geometry::OBJ_TEXT);
  r[0].set_color(1);
  geometry::StoreTextString(r.data(), s);
  Set(r.data(), tf::x, 20.0);
  Set(r.data(), tf::y, 200.0);
  Set(r.data(), tf::takasa, height);
  Set(r.data(), tf::haba, width);
  Set(r.data(), tf::fonttype, static_cast<std::uint8_t>(fonttype));
  geometry::SetText(r.data(), tf::facename, face);
  return r;
}

class TextPainter : public ViewFixture {
 protected:
  TextPainter() { geometry::LoadVectorFontResource(); }
  void DrawOn(Canvas& c, const std::vector<PrimitiveRecord>& r) {
    painter->DrawPrimitive(c, r.data(), static_cast<int>(r.size()), PlainArgs(kModeNormal));
  }
  static int GlyphStrokes(std::uint16_t code) {
    // The first byte is the stroke count, then come four bytes for each stroke, the u and v of
    // both ends: 255 strokes take 1 + 4 x 255 = 1021 bytes.
    std::uint8_t glyph[1025];
    geometry::OpenVectorFont();
    const int n = geometry::GetVectorFontGlyph(code, glyph) == 1 ? glyph[0] : 0;
    geometry::CloseVectorFont();
    return n;
  }
};

TEST_F(TextPainter, SmallVectorGlyphsBecomeCrosses) {
  app.settings.FontHeightX = 5.0;
  // "AB" in single bytes: the full-width glyphs at half width.
  const int strokes = GlyphStrokes(0x8260) + GlyphStrokes(0x8261);
  // Two crosses of two lines make 4, so the real glyphs need more than 4 strokes for the cases to
  // differ.
  ASSERT_GT(strokes, 4);
  struct Case {
    double height;
    int lines;
  } cases[] = {{4.9, 4}, {5.0, strokes}};
  for (const Case& c : cases) {
    canvas.calls.clear();
    DrawOn(canvas, Text("AB", c.height));
    EXPECT_EQ(canvas.Count("LineTo"), c.lines) << c.height;
  }
  // A cross fills 95 % of its cell: a full-width "Ａ" 4 high is a 4 x 4
  // cell at (20, 200), so its second diagonal ends at (23.8, 200).
  canvas.calls.clear();
  DrawOn(canvas, Text("\x82\x60", 40.0 * 0.1));
  ASSERT_EQ(canvas.Count("LineTo"), 2);
  // The first diagonal ends at (20 + 0.95 x 4, 200 + 0.95 x 4) = (23.8, 203.8), cut to pixel x 23
  // and y 400 - 203.8 = 196.
  EXPECT_EQ(canvas.calls[1].args, (std::vector<int>{23, 196}));
}

TEST_F(TextPainter, LongVectorTextsShowOnlyTheirFrameUnderARubberBand) {
  canvas.SetRop(7);
  DrawOn(canvas, Text(std::string(48, 'A'), 10));
  EXPECT_EQ(canvas.Count("LineTo"), 4);
  canvas.calls.clear();
  // Clearing the calls leaves raster operation 7 set, so the length alone decides: 48 characters
  // give the frame, 47 are still drawn one by one.
  DrawOn(canvas, Text(std::string(47, 'A'), 10));
  EXPECT_GT(canvas.Count("LineTo"), 47);
}

TEST_F(TextPainter, OutlineFontTextsTakeTheirRoute) {
  const std::string gothic = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
  struct Case {
    // vel_screen governs the screen and vel_print the printer: in the third case the screen
    // setting is on, yet the printer still gets DrawText.
    int vel_screen, vel_print;
    bool printer;
    bool outline_font;
  } cases[] = {{0, 0, false, true}, {1, 0, false, false}, {1, 0, true, true}, {1, 1, true, false}};
  for (const Case& c : cases) {
    app.settings.DrawTextVelFont = c.vel_screen;
    app.settings.bTextVelPr = c.vel_print;
    RecordingCanvas target;
    target.printer = c.printer;
    DrawOn(target, Text("AB", 20, 1, gothic));
    EXPECT_EQ(target.Count("DrawText") > 0, c.outline_font) << c.vel_screen << c.printer;
    EXPECT_EQ(target.Count("LineTo") > 0, !c.outline_font) << c.vel_screen << c.printer;
  }
  // The last case left this at 1, which would turn the next texts into vector strokes on the
  // screen canvas.
  app.settings.DrawTextVelFont = 0;
  // Fixed widths with cell fonts centre every character.
  canvas.calls.clear();
  DrawOn(canvas, Text("AB", 20, 1, gothic, 20));
  ASSERT_EQ(canvas.Count("DrawText"), 2);
  EXPECT_EQ(canvas.calls[0].args[6], 1);
  EXPECT_EQ(canvas.calls[0].text, "A");
  // An empty face draws nothing.
  canvas.calls.clear();
  DrawOn(canvas, Text("AB", 20, 1, ""));
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(TextPainter, BigOutlineCharactersUnderARubberBandBecomeCellOutlines) {
  const std::string face = "Gothic";
  canvas.SetRop(7);
  DrawOn(canvas, Text("AB", 150, 1, face, 150));
  EXPECT_EQ(canvas.Count("DrawText"), 0);
  EXPECT_EQ(canvas.Count("LineTo"), 8);
  // The cell outlines, four edges for each of two characters, use the cursor's XOR pens; the
  // recorded pen's own style picks the table entry to compare with.
  for (const auto& c : canvas.calls)
    EXPECT_EQ(c.pen, TheColorPenTable().pens[kPenRowCursorXor][c.pen.style]);
  canvas.calls.clear();
  DrawOn(canvas, Text("AB", 20, 1, face, 20));
  EXPECT_EQ(canvas.Count("DrawText"), 2);
}

TEST_F(TextPainter, VerticalWritingTurnsGlyphsExceptTheKeptOnes) {
  // Cells of 194 pixels: one glyph unit is one pixel.
  struct Case {
    std::uint16_t code;
    int shift;
    bool turned;
  } cases[] = {{0x82A0, 0, true}, {0x8141, 100, true}, {0x815B, 0, false}, {0x8169, 0, false}};
  for (const Case& c : cases) {
    std::uint8_t glyph[1025];
    geometry::OpenVectorFont();
    const bool found = geometry::GetVectorFontGlyph(c.code, glyph) == 1;
    geometry::CloseVectorFont();
    ASSERT_TRUE(found) << std::hex << c.code;
    const std::string s{static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF)};
    auto r = Text(s, 194, 0, "", 194);
    Set(r.data(), tf::tateflag, std::uint8_t{1});
    Set(r.data(), tf::x, 100.0);
    Set(r.data(), tf::y, 0.0);
    transform.SetWorldWindow(0, 0, 640, 400, 0);
    canvas.calls.clear();
    DrawOn(canvas, r);
    // Each stroke is one MoveTo and one LineTo, so calls 2k and 2k + 1 hold the ends of stroke k;
    // the loop's indexing relies on this count.
    ASSERT_EQ(canvas.Count("LineTo"), glyph[0]) << std::hex << c.code;
    for (int k = 0; k < glyph[0]; ++k) {
      for (int e = 0; e < 2; ++e) {
        // The shift comes before the turn: for 0x8141 a glyph point (10, 30) becomes (110, 130),
        // then (194 - 130, 110) = (64, 110).
        double u = glyph[1 + 4 * k + 2 * e] + c.shift, v = glyph[2 + 4 * k + 2 * e] + c.shift;
        if (c.turned) {
          const double tu = 194 - v;
          v = u;
          u = tu;
        }
        int px, py;
        transform.WorldToScreen(100 + u, v, &px, &py, 0);
        EXPECT_EQ(canvas.calls[2 * k + e].args, (std::vector<int>{px, py}))
            << std::hex << c.code << " stroke " << k;
      }
    }
  }
}

TEST_F(TextPainter, MultiLineTextsAlignEveryLineAndTheBlock) {
  app.settings.FontHeightX = 100;  // crosses: each starts at its cell's origin
  auto r = Text("AB\rA", 10, 0, "", 10);
  Set(r.data(), tf::x, 300.0);
  Set(r.data(), tf::pitch, 5.0);
  Set(r.data(), tf::genten, std::uint16_t{6});  // right, middle
  DrawOn(canvas, r);
  // W = 10, H = 25: the first line's cells start at (290, 202.5), the
  // second line (5 wide) ends at x 300 too, 15 lower.
  std::vector<std::vector<int>> origins;
  // A cross takes four calls, the first being the MoveTo to its cell's origin. The block is 10 + 5
  // + 10 = 25 high around y 200, so the lines start at y 202.5 and 187.5, pixels 197 and 212.
  for (std::size_t i = 0; i < canvas.calls.size(); i += 4) origins.push_back(canvas.calls[i].args);
  EXPECT_EQ(origins, (std::vector<std::vector<int>>{{290, 197}, {295, 197}, {295, 212}}));
}

}  // namespace
}  // namespace view
