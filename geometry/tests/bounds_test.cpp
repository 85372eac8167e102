/*
 * Checks the bounding-box functions, first on plain coordinates and then on stored records. A box
 * is six doubles, the three minima followed by the three maxima, passed as separate references and
 * filled in by the call. Expected boxes are worked out by hand or from the sine and cosine of the
 * end angles, and ExpectBox compares all six values.
 */
#include "geometry/bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "geometry/primitive_record.h"

namespace geometry {
namespace {

// The order is min x, min y, min z, max x, max y, max z. The expected list must hold six values,
// since it is indexed without a check.
void ExpectBox(const double got[6], const std::vector<double>& want, const std::string& label) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << label << " value " << i;
}

TEST(Bounds, EmptyBoxAndPoints) {
  double b[6];
  // An empty box is inside out, with minima at the largest double and maxima at its negative, so
  // the first point added replaces all six values.
  InitBounds(b[0], b[1], b[2], b[3], b[4], b[5]);
  EXPECT_EQ(b[0], std::numeric_limits<double>::max());
  EXPECT_EQ(b[5], -std::numeric_limits<double>::max());
  EXPECT_TRUE(IsBoundsEmpty(b[0], b[1], b[2], b[3], b[4], b[5]));
  AddPointToBounds(1, -2, 3, b[0], b[1], b[2], b[3], b[4], b[5]);
  AddPointToBounds(-1, 5, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {-1, -2, 0, 1, 5, 3}, "two points");
  // This discards the earlier box instead of growing it; otherwise the minima would stay at -1, -2
  // and 0.
  SetBoundsToPoint(7, 8, 9, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {7, 8, 9, 7, 8, 9}, "set to point");
}

TEST(Bounds, ArcsTakeOnlyTheExtremesTheyPass) {
  struct Case {
    const char* label;
    double sdeg, edeg;
    // With h 1 and t -3, z runs from 1 - 3 = -2 up to 1, so a negative t must still give an
    // ordered pair.
    std::vector<double> box;  // centre (10, 20), radius 2, h 1, t -3
  };
  const double c30 = std::cos(M_PI / 6) * 2;
  const double c45 = std::sqrt(2.0);
  // The expected box spans the two end points plus the axis extremes the arc passes. For 45 to 135
  // the ends lie at y 20 + 1.414, and passing 90 lifts the maximum to 22, while x stays at 10 plus
  // or minus 1.414.
  const Case cases[] = {
      {"350 to 10 passes 0 only", 350, 10,
       {10 + 2 * std::cos(10 * M_PI / 180), 20 - 2 * std::sin(10 * M_PI / 180), -2, 12,
        20 + 2 * std::sin(10 * M_PI / 180), 1}},
      {"0 to 90 reaches the top", 0, 90, {10, 20, -2, 12, 22, 1}},
      {"45 to 135 reaches the top only", 45, 135, {10 - c45, 20 + c45, -2, 10 + c45, 22, 1}},
      {"300 to 60 reaches the right only", 300, 60,
       {11, 20 - 2 * std::sin(M_PI / 3), -2, 12, 20 + 2 * std::sin(M_PI / 3), 1}},
      {"150 to 30 passes 0, 180 and 270 but not 90", 150, 30, {8, 18, -2, 12, 21, 1}},
      {"start equal to end is a point", 30, 30, {10 + c30, 21, -2, 10 + c30, 21, 1}},
      // The arc from 300 to 60 stored past 0 or a full turn, as DIVIDE
      // between two arcs stores one: it still reaches the right.
      {"-60 to 60 reaches the right only", -60, 60,
       {11, 20 - 2 * std::sin(M_PI / 3), -2, 12, 20 + 2 * std::sin(M_PI / 3), 1}},
      {"300 to 420 reaches the right only", 300, 420,
       {11, 20 - 2 * std::sin(M_PI / 3), -2, 12, 20 + 2 * std::sin(M_PI / 3), 1}},
      {"-420 to -300 reaches the right only", -420, -300,
       {11, 20 - 2 * std::sin(M_PI / 3), -2, 12, 20 + 2 * std::sin(M_PI / 3), 1}},
  };
  for (const Case& c : cases) {
    double b[6];
    CalcArcBounds(10, 20, 2, c.sdeg, c.edeg, 1, -3, b[0], b[1], b[2], b[3], b[4], b[5]);
    ExpectBox(b, c.box, c.label);
  }
}

TEST(Bounds, EllipsesLinesCirclesRects) {
  double b[6];
  // A rotated ellipse gets its turned axis box, not the tight box.
  CalcEllipseBounds(0, 0, 2, 1, 45, 0, 0, b[0], b[1], b[2], b[3], b[4], b[5]);
  // Turning the corner (2, 1) of the axis box by 45 degrees reaches (2 + 1) / 1.414 = 2.121. The
  // tight box of the curve itself would reach only 1.581.
  const double d = (2 + 1) / std::sqrt(2.0);
  ExpectBox(b, {-d, -d, 0, d, d, 0}, "rotated ellipse");
  CalcEllipseBounds(1, 1, 2, 1, 0, 0, 4, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {-1, 0, 0, 3, 2, 4}, "ellipse");
  // The last two inputs are 5 and -2, so z runs from 3 to 5. The end points are also given with x
  // falling, so each axis has to be sorted on its own.
  CalcSegmentBounds(3, 1, -1, 4, 5, -2, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {-1, 1, 3, 3, 4, 5}, "line with negative height");
  CalcCircleBounds(1, 2, 3, 0, 1, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {-2, -1, 0, 4, 5, 1}, "circle");
  CalcRectBounds(4, 1, 2, 3, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {2, 1, 0, 4, 3, 0}, "rect");
  CalcLine3DBounds(1, 5, -1, 0, 2, 3, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {0, 2, -1, 1, 5, 3}, "3d line");
}

TEST(Bounds, RecordForms) {
  double b[6];
  PrimitiveRecord rect{};
  rect.set_type(OBJ_RECTITEM);
  rect.set_nrec(1);
  Set(&rect, fields::rectitem::x1, 1.0);
  Set(&rect, fields::rectitem::y1, 10.0);
  Set(&rect, fields::rectitem::x2, 4.0);
  Set(&rect, fields::rectitem::y2, 3.0);
  // x2 and y2 hold a size here, not a corner: x runs from 1 to 1 + 4 = 5, and y from 10 - 3 = 7 up
  // to 10.
  CalcRectRecordBounds(&rect, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {1, 7, 0, 5, 10, 0}, "rect item: stored corner is the upper left");

  // An arc takes two records, the second of type CMARK, and is filled through the same fields as a
  // circle.
  PrimitiveRecord arc[2]{};
  arc[0].set_type(OBJ_ARC);
  arc[0].set_nrec(2);
  arc[1].set_type(CMARK);
  Set(arc, fields::circle::r, 1.0);
  Set(arc, fields::circle::sdeg, 0.0);
  Set(arc, fields::circle::edeg, 90.0);
  CalcArcRecordBounds(arc, 2, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {0, 0, 0, 1, 1, 0}, "arc record");
  // An arc cut off before its second record leaves the box alone.
  double untouched[6] = {1, 2, 3, 4, 5, 6};
  // The count passed is 1 while the head says 2. Six different starting values make a write to any
  // output visible.
  CalcArcRecordBounds(arc, 1, untouched[0], untouched[1], untouched[2], untouched[3],
                      untouched[4], untouched[5]);
  ExpectBox(untouched, {1, 2, 3, 4, 5, 6}, "cut arc");

  // Text: the empty string is the origin; sizes in paper units grow at small
  // scales; z is the elevation alone.
  std::vector<PrimitiveRecord> text(6);
  text[0].set_type(OBJ_TEXT);
  // The record count is never set by hand in this test; it is read back from the head after this
  // call, so a failure here has to end the test.
  ASSERT_EQ(StoreTextString(text.data(), ""), 0);
  Set(text.data(), fields::text::x, 2.0);
  Set(text.data(), fields::text::y, 3.0);
  Set(text.data(), fields::text::h, 7.0);
  Set(text.data(), fields::text::takasa, 3.0);
  CalcTextRecordBounds(text.data(), text[0].nrec(), 1.0, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {2, 3, 7, 2, 3, 7}, "empty text");
  ASSERT_EQ(StoreTextString(text.data(), "AB"), 0);
  Set(text.data(), fields::text::haba, 2.0);
  Set(text.data(), fields::text::kankaku, 1.0);
  Set(text.data(), fields::text::scaleflag, 1);
  // Two characters of width 2 with a gap of 1 make 5 paper units, and 5 / 0.01 = 500, so x ends at
  // 502. The height of 3 becomes 300 and y ends at 303. The elevation 7 is not scaled.
  CalcTextRecordBounds(text.data(), text[0].nrec(), 0.01, b[0], b[1], b[2], b[3], b[4], b[5]);
  ExpectBox(b, {2, 3, 7, 502, 303, 7}, "paper-unit text at 1/100");
}

}  // namespace
}  // namespace geometry
