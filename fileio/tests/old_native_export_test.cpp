#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "document/orvane_doc.h"
#include "fileio/old_native_export.h"
#include "fileio/old_native_formats.h"
#include "fileio/old_native_import.h"
#include "geometry/primitive_record.h"

namespace fileio {
namespace {

namespace f = geometry::fields;
using geometry::PrimitiveRecord;

struct EmptyDoc : document::COrvaneDoc {
  EmptyDoc() { EXPECT_EQ(InitDrawingData(), 1); }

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
  ASSERT_EQ(mpp.count, 6);
  EXPECT_EQ(mpp.Word(5, 0), 0xFFFF);
  EXPECT_EQ(mpp.Word(0, 0), 0x0201);
  EXPECT_EQ(mpp.Word(0, 2), 0x0201);
  // Small drawings sit 12,000 units above the origin.
  EXPECT_DOUBLE_EQ(mpp.centre_y, 20.0 - 12000.0 / 200.0);

  mpp.origin_x = 0;
  mpp.origin_y = 0;
  mpp.BuildHeader();
  CMppConverter back;
  std::memcpy(back.header, mpp.header, sizeof back.header);
  back.ParseHeader();
  ASSERT_TRUE(back.Allocate(mpp.count));
  for (int i = 0; i < mpp.count; ++i)
    for (int c = 0; c < 7; ++c) back.SetWord(i, c, mpp.Word(i, c));
  back.count = mpp.count;
  EmptyDoc read;
  ASSERT_EQ(ImportMppEntries(back, {}, &read), 3);
  const PrimitiveRecord* line = read.RecordAt(0);
  // The scale is stored as an MBF single.
  EXPECT_NEAR(Get(line, f::line::x2), 100.0, 1e-5);
  EXPECT_NEAR(Get(line, f::line::y2), 40.0, 1e-5);
  const PrimitiveRecord* arc = read.RecordAt(3);
  EXPECT_EQ(arc->type(), geometry::OBJ_ARC);
  EXPECT_NEAR(Get(arc, f::circle::x), 50.0, 1e-5);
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
  options.use_converter_scale = 1;
  options.point_conversion = 1;
  ASSERT_EQ(ExportMppEntries(&doc, 0, options, &mpp), 1);
  int lines = 0, circles = 0;
  for (int i = 0; i < mpp.count; ++i) {
    const int kind = mpp.Word(i, 0) >> 8;
    if (kind == kOldEntryLine) {
      ++lines;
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

}  // namespace
}  // namespace fileio
