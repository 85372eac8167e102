/*
 * Exercises the export of a drawing to the old MPP entry format, partly by importing the result
 * again. EmptyDoc builds small drawings from primitive records; ExportMppEntries turns them into
 * entries of 16-bit words in a CMppConverter, and the tests read those words or pass them through
 * a header to ImportMppEntries. Most expected values come from the scale: the converter stores
 * drawing units per MPP unit, so its reciprocal turns drawing lengths into written ones. The text
 * test also installs its own measurer, so its widths do not depend on installed fonts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "document/orvane_doc.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"
#include "geometry/primitive_record.h"
#include "text/text_layout.h"
#include "text/text_measure.h"

namespace fileio {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

struct EmptyDoc : document::COrvaneDoc {
  // EXPECT is used because an ASSERT macro returns from its function, which a constructor does not
  // allow.
  EmptyDoc() { EXPECT_EQ(InitDrawingData(), 1); }

  // The record is zeroed first, so fields not set here are 0. A failed ASSERT leaves only this
  // helper, not the calling test.
  void Line(double x1, double y1, double x2, double y2, int layer = 1, int color = 2) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_LINE);
    r.set_attr(static_cast<std::uint16_t>(layer));
    r.set_color(static_cast<std::uint8_t>(color));
    r.set_ltype(1);
    r.set_nrec(1);
    Set(&r, f::line::x1, x1);
    Set(&r, f::line::y1, y1);
    Set(&r, f::line::x2, x2);
    Set(&r, f::line::y2, y2);
    ASSERT_GE(AddPrimitive(1, &r), 0);
  }
  // A circle or arc takes two records, and the count in the first must match the count given to
  // AddPrimitive. The angles s and e are in degrees.
  void Circle(int type, double x, double y, double r, double s, double e) {
    PrimitiveRecord b[2] = {};
    b[0].set_type(static_cast<std::uint8_t>(type));
    b[0].set_attr(1);
    b[0].set_nrec(2);
    Set(b, f::circle::x, x);
    Set(b, f::circle::y, y);
    Set(b, f::circle::r, r);
    Set(b, f::circle::sdeg, s);
    Set(b, f::circle::edeg, e);
    ASSERT_GE(AddPrimitive(2, b), 0);
  }
  void Point(double x, double y) {
    PrimitiveRecord r{};
    r.set_type(geometry::OBJ_POINT);
    r.set_attr(1);
    r.set_nrec(1);
    Set(&r, f::point::x, x);
    Set(&r, f::point::y, y);
    ASSERT_GE(AddPrimitive(1, &r), 0);
  }
};

// The result is 1 for a line left whole, -1 for one that was cut and 0 for one that misses. The
// fourth case runs past the corner at (0, 0): its bounding box touches the rectangle although the
// line does not, so comparing boxes is not enough.
TEST(OldNativeExport, ClipLineToRectCases) {
  struct Case {
    double x1, y1, x2, y2;
    int result;
    double cx1, cy1, cx2, cy2;
  } cases[] = {
      {1, 1, 2, 2, 1, 1, 1, 2, 2},
      {-5, 5, 15, 5, -1, 0, 5, 10, 5},
      {20, 20, 30, 30, 0, 0, 0, 0, 0},
      {-10, 0, 0, -10, 0, 0, 0, 0, 0},
      {5, 5, 5, 20, -1, 5, 5, 5, 10},
  };
  for (const Case& c : cases) {
    double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
    ASSERT_EQ(ClipLineToRect(&x1, &y1, &x2, &y2, 0, 0, 10, 10), c.result) << c.x1;
    // After a miss the endpoints have no expected value, so they are not compared.
    if (c.result == 0) continue;
    EXPECT_DOUBLE_EQ(x1, c.cx1);
    EXPECT_DOUBLE_EQ(y1, c.cy1);
    EXPECT_DOUBLE_EQ(x2, c.cx2);
    EXPECT_DOUBLE_EQ(y2, c.cy2);
  }
}

TEST(OldNativeExport, ScaleChoiceRoundsDown) {
  EmptyDoc doc;
  doc.Line(0, 0, 100, 40);
  EXPECT_DOUBLE_EQ(CalcMppScale(&doc, false, 0), 319.0);
  EXPECT_DOUBLE_EQ(CalcMppScale(&doc, true, 0), 200.0);
  EmptyDoc big;
  big.Line(0, 0, 1e6, 0);
  EXPECT_NEAR(CalcMppScale(&big, true, 0), 0.05, 1e-12);
}

TEST(OldNativeExport, DrawingToFileToDrawing) {
  EmptyDoc doc;
  doc.Line(0, 0, 100, 40);
  doc.Circle(geometry::OBJ_CIRCLE, 50, 20, 10, 0, 360);
  doc.Circle(geometry::OBJ_ARC, 50, 20, 5, 30, 120);
  CMppConverter mpp;
  ASSERT_EQ(ExportMppEntries(&doc, 0, {}, &mpp), 1);
  EXPECT_DOUBLE_EQ(mpp.scale, 1.0 / 200.0);
  // Entries 0-4 hold the three items and entry 5 is the 0xFFFF end mark, which is included in the
  // count.
  ASSERT_EQ(mpp.count, 6);
  EXPECT_EQ(mpp.Word(5, 0), 0xFFFF);
  EXPECT_EQ(mpp.Word(0, 0), 0x0201);
  EXPECT_EQ(mpp.Word(0, 2), 0x0201);
  // Small drawings sit 12,000 units above the origin.
  EXPECT_DOUBLE_EQ(mpp.centre_y, 20.0 - 12000.0 / 200.0);

  // The origin must be set before BuildHeader, which puts the converter's values into the header
  // bytes. ParseHeader then recovers them from those bytes alone, so the scale makes the same trip
  // as it would through a file.
  mpp.origin_x = 0;
  mpp.origin_y = 0;
  mpp.BuildHeader();
  CMppConverter back;
  std::memcpy(back.header, mpp.header, sizeof back.header);
  back.ParseHeader();
  // Storage has to exist before SetWord is used. Each entry has seven words, and count is set
  // separately once they are copied.
  ASSERT_TRUE(back.Allocate(mpp.count));
  for (int i = 0; i < mpp.count; ++i)
    for (int c = 0; c < 7; ++c) back.SetWord(i, c, mpp.Word(i, c));
  back.count = mpp.count;
  EmptyDoc read;
  // The import returns the number of items, 3, whereas RecordAt counts records: the line is record
  // 0, the circle 1-2 and the arc 3.
  ASSERT_EQ(ImportMppEntries(back, {}, &read), 3);
  const PrimitiveRecord* line = read.RecordAt(0);
  // The scale is stored as an MBF single.
  EXPECT_NEAR(Get(line, f::line::x2), 100.0, 1e-5);
  EXPECT_NEAR(Get(line, f::line::y2), 40.0, 1e-5);
  const PrimitiveRecord* arc = read.RecordAt(3);
  EXPECT_EQ(arc->type(), geometry::OBJ_ARC);
  EXPECT_NEAR(Get(arc, f::circle::x), 50.0, 1e-5);
  // Angles do not pass through the scale, so this one comes back exactly.
  EXPECT_DOUBLE_EQ(Get(arc, f::circle::sdeg), 30.0);
}

TEST(OldNativeExport, OutOfRangeItemsAreCutOrLeftOut) {
  EmptyDoc doc;
  // Written at a fixed scale so that these lie beyond the range: a long
  // line through the centre, a circle whose centre is outside but which
  // passes through the centre, and a point far off.
  doc.Line(-1e6, 0, 1e6, 0);
  doc.Circle(geometry::OBJ_CIRCLE, 1e5, 0, 1e5, 0, 360);
  doc.Point(1e6, 0);
  CMppConverter mpp;
  mpp.scale = 1.0;
  MppExportOptions options;
  // Makes the exporter keep the scale of 1.0 set above; a scale chosen to fit the drawing would
  // bring everything into range and nothing would be cut.
  options.use_converter_scale = 1;
  options.point_conversion = 1;
  ASSERT_EQ(ExportMppEntries(&doc, 0, options, &mpp), 1);
  int lines = 0, circles = 0;
  for (int i = 0; i < mpp.count; ++i) {
    const int kind = mpp.Word(i, 0) >> 8;
    if (kind == kOldEntryLine) {
      ++lines;
      // Words 3 to 6 are the two endpoints as signed 16-bit values. Without the cast, -31900 would
      // read as 33636 and fail the limit.
      for (int c = 3; c <= 6; ++c) {
        const int v = static_cast<std::int16_t>(mpp.Word(i, c));
        ASSERT_LE(std::abs(v), 31900) << i;
      }
    }
    if (kind == kOldEntryCircle) ++circles;
  }
  EXPECT_EQ(circles, 0);  // the point is left out, the circle is chords
  EXPECT_GT(lines, 2);    // the long line cut, and chords of the circle
}

// Outline fonts measured wider than the fixed metrics: each byte 0.8 of the
// font height.
class WideMeasurer : public text::TextMeasurer {
 public:
  bool IsFaceInstalled(std::string_view) const override { return true; }
  // Length is counted in bytes, so "ABCD" at height 100 measures 4 x 80 = 320 before spacing.
  double LineWidth(const text::FontRequest& font, std::string_view line) const override {
    return 0.8 * font.height * static_cast<double>(line.size());
  }
  bool CharAbcWidth(const text::FontRequest& font, std::string_view c, double* w) const override {
    *w = 0.8 * font.height * static_cast<double>(c.size());
    return true;
  }
  bool CharWidth(const text::FontRequest& font, std::string_view c, double* w) const override {
    return CharAbcWidth(font, c, w);
  }
};

// With fitting on, a text in an outline font whose width is 0 is written
// with the character width that keeps each line's measured length; without
// it, or for a text with its own width, the stored width is written.
TEST(OldNativeExport, FittedTextWidthsKeepTheMeasuredLineLength) {
  WideMeasurer measurer;
  // Declared after the measurer and so destroyed before it, which keeps the installed pointer
  // valid for the whole scope.
  text::ScopedTextMeasurer scope(&measurer);
  // Fitting needs all three conditions: the option on, an outline font and a stored width of 0.
  // Each later case breaks exactly one of them.
  const struct {
    int fit, fonttype;
    double width;
    bool fitted;
  } cases[] = {{1, 1, 0, true}, {0, 1, 0, false}, {1, 0, 0, false}, {1, 1, 30, false}};
  for (const auto& c : cases) {
    EmptyDoc doc;
    doc.page_settings().drawing_scale = 1.0;
    doc.text_values().single_byte_width_ratio = 0.5;
    // This line sets the drawing's extent, far larger than the text, and takes record 0, so the
    // text is record 1 below.
    doc.Line(-5000, -5000, 5000, 5000);
    const std::string line = "ABCD";
    std::vector<PrimitiveRecord> t(static_cast<std::size_t>(geometry::TextRecordCount(line.size())));
    t[0].set_type(geometry::OBJ_TEXT);
    t[0].set_attr(1);
    Set(t.data(), f::text::takasa, 100.0);
    Set(t.data(), f::text::haba, c.width);
    Set(t.data(), f::text::kankaku, 10.0);
    Set(t.data(), f::text::fonttype, c.fonttype);
    Set(t.data(), f::text::style, -1);
    geometry::SetText(t.data(), f::text::facename, "Face");
    ASSERT_EQ(geometry::StoreTextString(t.data(), line), 0);
    ASSERT_GE(doc.AddPrimitive(static_cast<int>(t.size()), t.data()), 0);
    MppExportOptions options;
    options.text_width = c.fit;
    CMppConverter mpp;
    ASSERT_TRUE(mpp.Allocate(100));
    ASSERT_EQ(ExportMppEntries(&doc, 0, options, &mpp), 1);
    const double s = 1.0 / mpp.scale;  // MPP units per drawing unit
    int item = -1;
    for (int i = 0; i < mpp.count; ++i)
      if (mpp.Word(i, 0) >> 8 == kOldEntrySingleByteText) item = i;
    // Guards the access to item + 1, the entry after the text entry, whose word 1 holds the
    // character width.
    ASSERT_GE(item, 0);
    const int written = static_cast<std::int16_t>(mpp.Word(item + 1, 1));
    SCOPED_TRACE(testing::Message() << "fit " << c.fit << " fonttype " << c.fonttype
                                    << " width " << c.width);
    if (c.fitted) {
      // The measured line (4 x 80 and the spacing) less 3 spacings, over 4.
      EXPECT_NE(written, std::llround(50 * s));
      double box[6];
      // These values must match the document's scale and width ratio set above, or the expected
      // length would be measured under other rules. The fitted width comes to about 80 drawing
      // units, against 50 without fitting.
      text::TextLayoutContext context;
      context.drawing_scale = 1.0;
      context.half_width_ratio = 0.5;
      context.text_measure_mode = 1;
      text::GetTextExtents(doc.RecordAt(1), doc.RecordAt(1)->nrec(), context, box);
      EXPECT_NEAR(written, std::llround((box[3] - box[0] - 30.0) / 4 * s), 1);
    } else {
      // A stored width of 0 counts as the height, 100, so 50 units are written; the stored 30
      // gives 15.
      const double width = c.width == 0 ? 100.0 : c.width;
      EXPECT_EQ(written, std::llround(width * 0.5 * s));
    }
  }
}

}  // namespace
}  // namespace fileio
