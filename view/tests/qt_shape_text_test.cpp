/*
 * Draws fills, texts and pens through QPainterCanvas onto a white 200 x 200 QImage and reads the
 * pixels back; the first test only asks the chosen fonts for their glyphs. World window and image
 * have the same size, so one world unit is one pixel and world y lands on pixel 200 - y. Each
 * canvas whose strokes are checked sits in an inner block, so that it is closed before the image
 * is read or refilled.
 */
#include <gtest/gtest.h>

#include <QtGui/QFont>
#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QRawFont>

#include "app/orvane_app.h"
#include "platform/qt/program_main.h"
#include "view/qt/qpainter_canvas.h"
#include "view/render/primitive_painter.h"

namespace view {
namespace {

namespace f = geometry::fields;

TEST(FontFamilies, DrawingFacesAndUnknownFacesHaveEveryJapaneseGlyph) {
  // The second string is half-width katakana, which has code points of its own: a face can hold
  // the full-width letters and still lack these.
  const QString texts[] = {QString::fromUtf8("ドラフタ機能の設定"), QString::fromUtf8("ｷｬﾝｾﾙ")};
  for (const char* face : {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "No Such Face 4711"}) {
    const QString family = platform::FontFamilyFor(QString::fromUtf8(face));
    ASSERT_FALSE(family.isEmpty()) << face;
    QFont font(family);
    font.setPixelSize(32);
    // supportsCharacter on a QRawFont asks this one font file. QFont would borrow glyphs from
    // other families and hide a gap.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Japanese);
    ASSERT_TRUE(raw.isValid()) << face;
    for (const QString& text : texts)
      for (const QChar ch : text)
        EXPECT_TRUE(raw.supportsCharacter(ch))
            << face << " -> " << family.toStdString() << " lacks U+" << std::hex << static_cast<int>(ch.unicode());
  }
  // A null name gives no family at all, unlike an unknown name, which must still end at a usable
  // face.
  EXPECT_TRUE(platform::FontFamilyFor(QString()).isEmpty());
}

// Common ground for the pixel tests. The pens are freed by a free function and not by app, so the
// destructor must release them after each test.
class QtPainting : public ::testing::Test {
 protected:
  QtPainting() : image(200, 200, QImage::Format_RGB32) {
    app.CreateColorPens();
    image.fill(Qt::white);
    transform.SetScreenRect(0, 0, 200, 200);
    transform.SetWorldWindow(0, 0, 200, 200, 0);
  }
  ~QtPainting() override { DeleteColorPens(); }
  bool White(int x, int y) const { return image.pixel(x, y) == qRgb(255, 255, 255); }
  // Counts pixels that are not pure white, so the soft edges of glyphs count as ink. The right and
  // bottom limits are excluded.
  int Inked(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += !White(x, y);
    return n;
  }

  COrvaneApp app;
  ViewTransform transform;
  QImage image;
};

TEST_F(QtPainting, ClosedPolylinesFillOddEven) {
  DrawingTables tables = DrawingTables::Defaults();
  PrimitivePainter painter(app, transform, tables);
  painter.pass_fill_poly = 1;
  // A bow tie crossing itself at (100, 100), and a square inside: the
  // square's area is covered twice and stays empty.
  const double pts[][2] = {{20, 20}, {180, 20}, {180, 180}, {20, 180},
                           {60, 60}, {140, 60}, {140, 140}, {60, 140}};
  // One head record and eight sides make two nested squares running in the same direction. From
  // (100, 100) a ray crosses two edges, an even number, so it stays empty; from (40, 40) it
  // crosses one and is filled. A winding rule would fill both.
  std::vector<PrimitiveRecord> r(9, PrimitiveRecord{});
  r[0].set_type(geometry::OBJ_POLYLINE);
  r[0].set_nrec(9);
  Set(r.data(), f::polyline::polyflag, std::uint8_t{3});
  Set(r.data(), f::polyline::fillcolor, std::uint8_t{253});
  Set(r.data(), f::polyline::fillrgb, Rgb(255, 0, 0));
  for (int i = 0; i < 8; ++i) {
    // Sides 0-3 use points 0-3 and sides 4-7 use points 4-7, with k wrapping inside each square.
    // Side 7 runs from (60, 140) back to (60, 60), and side 4 does not start where side 3 ended,
    // which opens the second loop.
    const int base = i < 4 ? 0 : 4, k = i % 4;
    r[i + 1].set_type(geometry::OBJ_LINE);
    r[i + 1].set_nrec(1);
    Set(&r[i + 1], f::line::x1, pts[base + k][0]);
    Set(&r[i + 1], f::line::y1, pts[base + k][1]);
    Set(&r[i + 1], f::line::x2, pts[base + (k + 1) % 4][0]);
    Set(&r[i + 1], f::line::y2, pts[base + (k + 1) % 4][1]);
  }
  {
    QPainterCanvas canvas(&image);
    painter.DrawPrimitive(canvas, r.data(), 9, PlainArgs(kModeNormal));
  }
  EXPECT_EQ(image.pixel(40, 40), qRgb(255, 0, 0));
  EXPECT_TRUE(White(100, 100));   // covered twice
  EXPECT_TRUE(White(10, 10));     // outside
}

TEST_F(QtPainting, OutlineTextsLandAtTheirCellAndTurn) {
  CanvasFont font;
  font.face = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";  // ＭＳ ゴシック
  font.height = 40;
  {
    QPainterCanvas canvas(&image);
    // "ドラ" in CP932 from the top-left corner (20, 20).
    EXPECT_TRUE(canvas.DrawText(20, 20, font, "\x83\x68\x83\x89", Rgb(0, 0, 0), false));
  }
  // Two full-width characters of height 40 take about 80 x 40 pixels, so the ink belongs in x
  // 20-100 and y 20-60. The next check leaves a few rows of slack for glyph edges.
  EXPECT_GT(Inked(20, 20, 100, 60), 100);
  EXPECT_EQ(Inked(0, 0, 200, 18) + Inked(0, 64, 200, 200), 0);
  image.fill(Qt::white);
  font.escapement = 900;  // turned up: the text runs upwards from (100, 180)
  {
    QPainterCanvas canvas(&image);
    canvas.DrawText(100, 180, font, "\x83\x68\x83\x89", Rgb(0, 0, 0), false);
  }
  // Escapement counts tenths of a degree, so 900 is a quarter turn. The 80 pixels of text now
  // reach from y 180 up to 100, and the cell height extends to the right, from x 100 to about 140.
  EXPECT_GT(Inked(100, 100, 145, 180), 100);
  EXPECT_EQ(Inked(0, 0, 98, 200) + Inked(0, 182, 200, 200), 0);
  // A face name that is empty draws nothing.
  font.face.clear();
  QPainterCanvas canvas(&image);
  EXPECT_FALSE(canvas.DrawText(20, 20, font, "A", Rgb(0, 0, 0), false));
}

TEST_F(QtPainting, TrueWidthPensAreWide) {
  {
    QPainterCanvas canvas(&image);
    canvas.SetPenEnds(0x200, 0x2000);
    // Nine pixels centred on y = 100 cover about 96 to 104, so 97 and 103 are ink and 108 is not.
    // An end cap of half the width would reach back to about x = 15.5.
    canvas.SetPen({true, 0, 9, Rgb(0, 0, 0)});
    canvas.MoveTo(20, 100);
    canvas.LineTo(180, 100);
  }
  EXPECT_FALSE(White(100, 103));
  EXPECT_FALSE(White(100, 97));
  EXPECT_TRUE(White(100, 108));
  EXPECT_TRUE(White(15, 100));  // flat ends stop at the end point
}

TEST_F(QtPainting, OutlineFontTextRecordsDrawAboveTheirAnchor) {
  DrawingTables tables = DrawingTables::Defaults();
  PrimitivePainter painter(app, transform, tables);
  namespace tf = geometry::fields::text;
  const std::string s = "\x83\x68\x83\x89";  // ドラ
  // The record count follows the bytes, not the characters: these two characters are four bytes in
  // CP932.
  std::vector<PrimitiveRecord> r(geometry::TextRecordCount(s.size()));
  r[0].set_type(geometry::OBJ_TEXT);
  r[0].set_color(1);
  geometry::StoreTextString(r.data(), s);
  Set(r.data(), tf::x, 20.0);
  Set(r.data(), tf::y, 150.0);
  Set(r.data(), tf::takasa, 40.0);
  Set(r.data(), tf::fonttype, std::uint8_t{1});
  geometry::SetText(r.data(), tf::facename, "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e");
  {
    QPainterCanvas canvas(&image);
    painter.DrawPrimitive(canvas, r.data(), static_cast<int>(r.size()), PlainArgs(kModeNormal));
  }
  // The anchor is the bottom left of the cells: they span pixels 10-50.
  EXPECT_GT(Inked(20, 10, 110, 50), 100);
  // The three strips lie above, below and left of the text, with a few pixels of slack around the
  // cell.
  EXPECT_EQ(Inked(0, 0, 200, 8) + Inked(0, 53, 200, 200) + Inked(0, 0, 18, 200), 0);
}

}  // namespace
}  // namespace view
