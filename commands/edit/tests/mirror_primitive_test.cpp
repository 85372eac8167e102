/*
 * Checks the mirror arithmetic from the bottom up: angles, points and alignment codes first, then
 * whole figures held as runs of records. The figure tests build a run, in a drawing or by hand,
 * pass it to MirrorPrimitive with a line and options, and read the changed fields back from the
 * same records, since the mirroring works in place. The return value is checked as well: 1 means
 * the figure's package has to be built again by the caller, 0 that nothing more is needed. The
 * tests share the three constant mirror lines but no drawing.
 */
#include "commands/edit/mirror_primitive.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "document/dimensions.h"
#include "document/leaders.h"
#include "document/orvane_doc.h"

namespace commands::edit {
namespace {

using geometry::PrimitiveRecord;
namespace f = geometry::fields;

// The three lines have the angles 0, 90 and 45, so expected values can be worked out by hand: a
// direction x becomes 2a - x, which is -x, 180 - x and 90 - x.
const MirrorLine kXAxis = MakeMirrorLine(0, 0, 10, 0);
const MirrorLine kYAxis = MakeMirrorLine(0, 0, 0, 10);
const MirrorLine kDiagonal = MakeMirrorLine(0, 0, 5, 5);

TEST(MirrorAngleTest, ThreeKindsNormalisedWith360AsZero) {
  const struct {
    int kind;
    double x, line, expected;
  } cases[] = {
      {0, 30, 0, 330},   {0, 90, 45, 0},    {0, 0, 0, 0},       {0, 90, 0, 270},
      {1, 30, 77, 330},  {1, 0, 10, 0},     {1, 360, 10, 0},    {2, 0, 0, 180},
      {2, 180, 0, 0},    {2, 30, 90, 330},  {0, 200, 100, 0},   {1, -90, 0, 90},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(MirrorAngle(c.kind, c.x, c.line), c.expected)
        << "kind " << c.kind << " x " << c.x << " line " << c.line;
  }
}

// A line has no direction, so one drawn towards (-1, 0) has the angle 0 and not 180, and one drawn
// downwards has 90 and not 270. The last point case uses a line off the origin, y = 2, where y 5
// goes to 2 * 2 - 5 = -1.
TEST(MirrorLineTest, AngleBelow180AndPointsReflected) {
  EXPECT_DOUBLE_EQ(MakeMirrorLine(0, 0, -1, 0).angle, 0.0);
  EXPECT_DOUBLE_EQ(MakeMirrorLine(0, 0, 0, -1).angle, 90.0);
  const struct {
    MirrorLine line;
    double x, y, ex, ey;
  } cases[] = {{kXAxis, 3, 4, 3, -4}, {kYAxis, 3, 4, -3, 4}, {kDiagonal, 3, 1, 1, 3},
               {MakeMirrorLine(0, 2, 1, 2), 5, 5, 5, -1}};
  for (const auto& c : cases) {
    double x = c.x, y = c.y;
    MirrorPoint(c.line, &x, &y);
    EXPECT_NEAR(x, c.ex, 1e-12);
    EXPECT_NEAR(y, c.ey, 1e-12);
  }
}

// A text code is a column 0, 1 or 2 plus a row 0, 4 or 8. Left-right exchanges columns 0 and 2,
// top-bottom exchanges rows 0 and 8, and the middle ones stay: 10 = 8 + 2 becomes 8 by the first
// and 2 by the second.
TEST(FlipTest, TextAlignmentAndDimensionPosition) {
  const struct {
    int code;
    bool lr, tb;
    int expected;
  } texts[] = {{0, true, false, 2},  {2, true, false, 0},  {4, true, false, 6},
               {6, true, false, 4},  {8, true, false, 10}, {10, true, false, 8},
               {1, true, false, 1},  {5, true, false, 5},  {0, false, true, 8},
               {1, false, true, 9},  {10, false, true, 2}, {4, false, true, 4},
               {0, true, true, 10},  {6, false, false, 6}};
  for (const auto& c : texts)
    EXPECT_EQ(FlipTextAlignment(c.code, c.lr, c.tb), c.expected) << c.code;
  // Dimension positions carry two hex digits: left-right turns the low digit d into 6 - d,
  // top-bottom the high digit h into 4 - h. With both, 0x15 becomes 0x31; the middle digits 3 and
  // 2 map to themselves.
  const struct {
    int code;
    bool lr, tb;
    int expected;
  } dims[] = {{0x11, true, false, 0x15}, {0x12, true, false, 0x14}, {0x33, true, false, 0x33},
              {0x13, false, true, 0x33}, {0x32, false, true, 0x12}, {0x21, false, true, 0x21},
              {0x15, true, true, 0x31}};
  for (const auto& c : dims)
    EXPECT_EQ(FlipDimensionPosition(c.code, c.lr, c.tb), c.expected) << std::hex << c.code;
}

TEST(MirrorableTest, ExactlyTheListedTypes) {
  const std::set<int> listed = {1, 2, 3, 4, 5, 6, 7, 8, 10, 18, 19, 20, 22, 23, 25, 26, 27,
                                32, 48, 49, 50};
  // Going through all of 0 to 255 also catches a type that is accepted by mistake; a newly
  // mirrorable type has to be added to the list above.
  for (int type = 0; type < 256; ++type) EXPECT_EQ(IsMirrorable(type), listed.count(type) == 1) << type;
}

class MirrorRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { doc.InitDrawingData(2000); }
  PrimitiveRecord* At(int i) { return doc.RecordAt(i); }
  // Takes the run length from the figure's own first record, so a test needs only the index. Tests
  // of damaged or hand-made runs call MirrorPrimitive directly to choose the length themselves.
  int Mirror(int i, const MirrorLine& line, MirrorOptions o = {}) {
    return MirrorPrimitive(At(i), At(i)->nrec(), line, o);
  }
  document::COrvaneDoc doc;
};

// Mirroring reverses the sense of rotation, so the negated angles also change places: the old end
// 90 becomes the start 270, and the old start 0 becomes the end 0. A reader of the end angle must
// therefore take 0 after 270 as a full turn.
TEST_F(MirrorRecordTest, ArcAboutTheXAxisCovers270To360WithItsEndStoredAs0) {
  const int arc = doc.AddArc(1, 2, 5, 0, 90, 0, 0);
  EXPECT_EQ(Mirror(arc, kXAxis), 0);
  EXPECT_DOUBLE_EQ(Get(At(arc), f::circle::x), 1.0);
  EXPECT_DOUBLE_EQ(Get(At(arc), f::circle::y), -2.0);
  EXPECT_DOUBLE_EQ(Get(At(arc), f::circle::sdeg), 270.0);
  EXPECT_DOUBLE_EQ(Get(At(arc), f::circle::edeg), 0.0);
  // A single arc needs no reversed mark, as nothing depends on which end comes first; compare the
  // arc inside a polyline.
  EXPECT_EQ(At(arc)->flag() & geometry::kFlagReversed, 0);
}

TEST_F(MirrorRecordTest, PlainFiguresReflectTheirPoints) {
  const int line = doc.AddLine(1, 2, 3, 4, 0, 0);
  const int point = doc.AddPoint(5, 6, 0, 0);
  const int circle = doc.AddCircle(7, 8, 2, 0, 0);
  const int ellipse = doc.AddEllipticArc(1, 1, 4, 2, 30, 10, 100, 0, 0);
  for (int i : {line, point, circle, ellipse}) Mirror(i, kYAxis);
  EXPECT_DOUBLE_EQ(Get(At(line), f::line::x1), -1.0);
  EXPECT_DOUBLE_EQ(Get(At(line), f::line::x2), -3.0);
  EXPECT_DOUBLE_EQ(Get(At(line), f::line::y2), 4.0);
  EXPECT_DOUBLE_EQ(Get(At(point), f::point::x), -5.0);
  EXPECT_DOUBLE_EQ(Get(At(circle), f::circle::x), -7.0);
  EXPECT_DOUBLE_EQ(Get(At(circle), f::circle::r), 2.0);
  // The elliptic arc: rotation 2a - x, parameter angles -x exchanged.
  EXPECT_DOUBLE_EQ(Get(At(ellipse), f::ellipse::rotate), 150.0);
  // The old end 100 becomes -100 = 260 and is now the start; the old start 10 becomes 350 and is
  // the end.
  EXPECT_DOUBLE_EQ(Get(At(ellipse), f::ellipse::sdeg), 260.0);
  EXPECT_DOUBLE_EQ(Get(At(ellipse), f::ellipse::edeg), 350.0);
}

TEST_F(MirrorRecordTest, TextAlignmentSwapsOnlyWithTheOption) {
  const struct {
    bool lr;
    int before, after;
  } cases[] = {{true, 0, 2}, {true, 4, 6}, {true, 8, 10}, {false, 0, 0}};
  for (const auto& c : cases) {
    const int t = doc.AddText("AB", 3, 4, 0);
    // The alignment is set by hand after the text is made, so each row starts from a known code.
    // The position is reflected in all rows, with or without the option.
    Set(At(t), f::text::genten, c.before);
    MirrorOptions o;
    o.text_left_right = c.lr;
    Mirror(t, kYAxis, o);
    EXPECT_EQ(Get(At(t), f::text::genten), c.after);
    EXPECT_DOUBLE_EQ(Get(At(t), f::text::x), -3.0);
  }
  // The angle is mirrored so that the text stays readable, only on request.
  const int t = doc.AddText("AB", 0, 0, 0);
  Set(At(t), f::text::kaiten, 30.0);
  // Without the option the angle stays 30, so the second mirroring below starts from the same 30.
  // It then gives 150, that is 180 - 30, and not the plain reflection 330.
  Mirror(t, kXAxis);
  EXPECT_DOUBLE_EQ(Get(At(t), f::text::kaiten), 30.0);
  MirrorOptions o;
  o.text_angle = true;
  Mirror(t, kXAxis, o);
  EXPECT_DOUBLE_EQ(Get(At(t), f::text::kaiten), 150.0);
}

TEST_F(MirrorRecordTest, PolylineArcSegmentsChangeDirection) {
  // The header's count of 4 covers the whole run: itself, a line of one record and an arc of two,
  // whose second record is poly[3]. The members are found by stepping over these counts, so a
  // wrong count would misplace the arc.
  std::vector<PrimitiveRecord> poly(4);
  poly[0].set_type(geometry::OBJ_POLYLINE);
  poly[0].set_nrec(4);
  poly[0].set_group(7);
  poly[1].set_type(geometry::OBJ_LINE);
  poly[1].set_nrec(1);
  Set(&poly[1], f::line::x1, 1.0);
  Set(&poly[1], f::line::y1, 1.0);
  Set(&poly[1], f::line::x2, 2.0);
  Set(&poly[1], f::line::y2, 1.0);
  poly[2].set_type(geometry::OBJ_ARC);
  poly[2].set_nrec(2);
  Set(&poly[2], f::circle::x, 2.0);
  Set(&poly[2], f::circle::y, 2.0);
  Set(&poly[2], f::circle::r, 1.0);
  Set(&poly[2], f::circle::sdeg, 270.0);
  Set(&poly[2], f::circle::edeg, 0.0);
  EXPECT_EQ(MirrorPrimitive(poly.data(), 4, kXAxis, {}), 0);
  EXPECT_DOUBLE_EQ(Get(&poly[1], f::line::y2), -1.0);
  // The member's group was never set above; it takes the 7 of the polyline's header while being
  // mirrored.
  EXPECT_EQ(poly[1].group(), 7);
  EXPECT_DOUBLE_EQ(Get(&poly[2], f::circle::y), -2.0);
  EXPECT_DOUBLE_EQ(Get(&poly[2], f::circle::sdeg), 0.0);
  EXPECT_DOUBLE_EQ(Get(&poly[2], f::circle::edeg), 90.0);
  // Before, the line ends at (2, 1), where the arc starts at 270 degrees. Afterwards the line ends
  // at (2, -1), which is the arc's end at 90 degrees, so the arc must be run backwards to keep the
  // path joined. The reversed mark records this.
  EXPECT_NE(poly[2].flag() & geometry::kFlagReversed, 0);
}

// Both ways give the same picture: turning over by y at 330 degrees equals turning over by x at
// 150, because changing the sign of both scales is half a turn. The option only chooses which
// scale carries the minus sign.
TEST_F(MirrorRecordTest, BlockReferenceTurnsOverByYOrByXAndHalfATurn) {
  const int start = doc.AddLine(0, 0, 10, 0, 0, 0);
  ASSERT_EQ(doc.DefineBlock(start, "B", 0, 0, 0, 0), 1);
  // Byte offsets into the placement record, the one after the reference's header; the insertion
  // point lies at 16 and 24 of the same record.
  constexpr int kXScale = 40, kYScale = 48, kRotate = 56;
  const struct {
    bool upside;
    double xscale, yscale, rotate;
  } cases[] = {{false, 2, -3, 330}, {true, -2, 3, 150}};
  for (const auto& c : cases) {
    const int ref = doc.AddBlockReference("B", 4, 5, 0, 2, 3, 30);
    ASSERT_GE(ref, 0);
    MirrorOptions o;
    o.block_upside = c.upside;
    EXPECT_EQ(Mirror(ref, kXAxis, o), 1);  // its package is built again
    const PrimitiveRecord& placement = At(ref)[1];
    EXPECT_DOUBLE_EQ(placement.Get<double>(16), 4.0);
    EXPECT_DOUBLE_EQ(placement.Get<double>(24), -5.0);
    EXPECT_DOUBLE_EQ(placement.Get<double>(kXScale), c.xscale);
    EXPECT_DOUBLE_EQ(placement.Get<double>(kYScale), c.yscale);
    EXPECT_DOUBLE_EQ(placement.Get<double>(kRotate), c.rotate);
  }
}

// A straight dimension mirrored about y = 10: its line and the measured
// points are reflected, and its value text is placed again from the
// mirrored line, so that it stays above the line and readable.
TEST_F(MirrorRecordTest, DimensionLineAndTextFollowTheMirror) {
  document::DimensionValues v;
  v.dimid = 1;
  v.textpos = 0x33;
  v.x1 = 0, v.y1 = 0, v.x2 = 100, v.y2 = 0;
  v.ex1 = 0, v.ey1 = -20, v.ex2 = 100, v.ey2 = -20;
  v.offset1 = v.offset2 = 2;
  v.textgap = 2;
  v.value = 100;
  geometry::RecordBuffer run;
  const int n = document::MakeDimension(doc, v, &run);
  ASSERT_GT(n, 5);
  // The checks below read the dimension line from run[1] and the first extension line from run[2]
  // by fixed index, so this order is made sure of first.
  ASSERT_EQ(run[1].type(), geometry::OBJ2_DIML);
  ASSERT_EQ(run[2].type(), geometry::OBJ2_EXTL);
  int text = -1;
  for (int i = 1; i < n; ++i)
    if (run[i].type() == geometry::OBJ_TEXT || run[i].type() == geometry::OBJ_NUMTEXT) text = i;
  ASSERT_GT(text, 0);
  const double text_y = Get(&run[text], f::text::y);
  EXPECT_EQ(MirrorPrimitive(run.data(), n, MakeMirrorLine(0, 10, 1, 10), {}), 1);
  EXPECT_DOUBLE_EQ(run[1].Get<double>(document::dim::kY1), 20.0);
  EXPECT_DOUBLE_EQ(run[1].Get<double>(document::dim::kY2), 20.0);
  EXPECT_DOUBLE_EQ(run[2].Get<double>(document::dim::kEY), 40.0);
  // A plain reflection would give 20 - text_y and put the text under the line. The line moved from
  // y = 0 to y = 20 and the text keeps its distance above it, hence 20 + text_y.
  EXPECT_NEAR(Get(&run[text], f::text::y), 20.0 + text_y, 1e-9);
  EXPECT_NEAR(Get(&run[text], f::text::x), 50.0, 1e-9);
  EXPECT_EQ(Get(run.data(), document::dim::textpos), 0x33);
}

// For this item x2 and y2 hold the width and height, so they must not be reflected as a point. The
// centre x is 2 + 4 / 2 = 4, it goes to -4, and the corner is again half a width to the left, at
// -6.
TEST_F(MirrorRecordTest, OleItemKeepsItsSizeAndMirrorsItsCentre) {
  const int item = doc.AddRectItem(2, 10, 4, 2, 1);
  Mirror(item, kYAxis);
  namespace ri = f::rectitem;
  EXPECT_DOUBLE_EQ(Get(At(item), ri::x1), -6.0);
  EXPECT_DOUBLE_EQ(Get(At(item), ri::y1), 10.0);
  EXPECT_DOUBLE_EQ(Get(At(item), ri::x2), 4.0);
  EXPECT_DOUBLE_EQ(Get(At(item), ri::y2), 2.0);
}

// A symbol reference turns over by its y scale and mirrors its insertion
// point and direction.
TEST_F(MirrorRecordTest, SymbolTurnsOverAboutItsInsertionPoint) {
  PrimitiveRecord sym[3] = {};
  sym[0].set_type(geometry::OBJ_SYMBOL);
  sym[0].set_nrec(3);
  sym[1].Set<double>(16, 3.0);
  sym[1].Set<double>(24, 4.0);
  sym[1].Set<double>(40, 1.0);
  sym[1].Set<double>(48, 1.0);
  sym[2].Set<double>(32, 30.0);
  // Only the y scale at 48 changes sign, while the x scale at 40 stays 1. The direction becomes 2
  // * 90 - 30 = 150, and together these give the true mirror image.
  EXPECT_EQ(MirrorPrimitive(sym, 3, kYAxis, {}), 0);
  EXPECT_DOUBLE_EQ(sym[1].Get<double>(16), -3.0);
  EXPECT_DOUBLE_EQ(sym[1].Get<double>(24), 4.0);
  EXPECT_DOUBLE_EQ(sym[1].Get<double>(40), 1.0);
  EXPECT_DOUBLE_EQ(sym[1].Get<double>(48), -1.0);
  EXPECT_DOUBLE_EQ(sym[2].Get<double>(32), 150.0);
}

// An image keeps its picture readable: its rectangle lands on the mirrored
// place, its angle kept upright.
TEST_F(MirrorRecordTest, ImageRectangleLandsOnTheMirroredPlace) {
  PrimitiveRecord image[3] = {};
  image[0].set_type(geometry::OBJ_IMAGE);
  image[0].set_nrec(3);
  image[1].Set<double>(16, 0.0);
  image[1].Set<double>(24, 0.0);
  image[2].Set<double>(16, 4.0);  // width
  image[2].Set<double>(24, 2.0);  // height
  image[2].Set<double>(32, 0.0);
  EXPECT_EQ(MirrorPrimitive(image, 3, kYAxis, {}), 0);
  // The picture covered x from 0 to 4 and must now cover -4 to 0. As its angle stays 0, the
  // insertion corner moves to -4 instead of staying at the reflected corner 0.
  EXPECT_NEAR(image[1].Get<double>(16), -4.0, 1e-9);
  EXPECT_NEAR(image[1].Get<double>(24), 0.0, 1e-9);
  EXPECT_NEAR(image[2].Get<double>(32), 0.0, 1e-9);
  EXPECT_DOUBLE_EQ(image[2].Get<double>(16), 4.0);
  // Too short a record run is left alone.
  PrimitiveRecord cut[1] = {};
  // The header claims 3 records but only 1 is handed over. The length passed in has to win over
  // the count in the header, or the members behind the array's end would be read.
  cut[0].set_type(geometry::OBJ_IMAGE);
  cut[0].set_nrec(3);
  EXPECT_EQ(MirrorPrimitive(cut, 1, kYAxis, {}), 0);
}

// A leader: its lines reflected, its rectangle frame placed again upright,
// its ellipse frame turned, its text reflected with left and right
// alignment exchanged; the package is to be built again.
TEST_F(MirrorRecordTest, LeaderMembersFollowTheirOwnRules) {
  namespace lead = document::lead;
  // The text is made in a drawing only to get well-formed records, which are then copied behind
  // the three leader members. Its position is read from run[4] and its alignment from the record
  // after it, run[5].
  const int t = doc.AddText("AB", 30, 5, 0);
  const int text_records = At(t)->nrec();
  std::vector<PrimitiveRecord> run(static_cast<std::size_t>(4 + text_records));
  run[0].set_type(geometry::OBJ_LEADER);
  run[0].set_nrec(static_cast<std::uint16_t>(run.size()));
  run[1].set_type(geometry::OBJ2_LEADL);
  run[1].set_nrec(1);
  run[1].Set<double>(lead::kX1, 0);
  run[1].Set<double>(lead::kY1, 0);
  run[1].Set<double>(lead::kX2, 10);
  run[1].Set<double>(lead::kY2, 5);
  run[2].set_type(geometry::OBJ2_RECT);
  run[2].set_nrec(1);
  run[2].Set<double>(lead::kFrameX, 10);
  run[2].Set<double>(lead::kFrameY, 5);
  run[2].Set<double>(lead::kFrameW, 6);
  run[2].Set<double>(lead::kFrameH, 2);
  run[3].set_type(geometry::OBJ2_ELLIPSE);
  run[3].set_nrec(1);
  run[3].Set<double>(lead::kFrameX, 20);
  run[3].Set<double>(lead::kFrameY, 5);
  run[3].Set<double>(lead::kFrameRotate, 30);
  std::copy(At(t), At(t) + text_records, run.begin() + 4);
  const int align = run[5].Get<std::uint16_t>(18);
  EXPECT_EQ(MirrorPrimitive(run.data(), static_cast<int>(run.size()), kXAxis, {}), 1);
  EXPECT_DOUBLE_EQ(run[1].Get<double>(lead::kY1), 0.0);
  EXPECT_DOUBLE_EQ(run[1].Get<double>(lead::kX2), 10.0);
  EXPECT_DOUBLE_EQ(run[1].Get<double>(lead::kY2), -5.0);
  // The rectangle's centre (13, 6) goes to (13, -6); turned by half a turn
  // its corner lies at (16, -5).
  EXPECT_NEAR(run[2].Get<double>(lead::kFrameX), 16.0, 1e-9);
  EXPECT_NEAR(run[2].Get<double>(lead::kFrameY), -5.0, 1e-9);
  EXPECT_NEAR(run[2].Get<double>(lead::kFrameRotate), 180.0, 1e-9);
  EXPECT_DOUBLE_EQ(run[3].Get<double>(lead::kFrameY), -5.0);
  EXPECT_DOUBLE_EQ(run[3].Get<double>(lead::kFrameRotate), 330.0);
  EXPECT_DOUBLE_EQ(Get(&run[4], f::text::x), 30.0);
  EXPECT_DOUBLE_EQ(Get(&run[4], f::text::y), -5.0);
  // The alignment is exchanged although no option is passed, unlike a text on its own, where the
  // caller decides.
  EXPECT_EQ(run[5].Get<std::uint16_t>(18), FlipTextAlignment(align, true, false));
}

// A type that is not mirrorable and a null run both count as nothing to do: the result is 0 and
// the data keeps its values.
TEST_F(MirrorRecordTest, OtherTypesAreLeftAlone) {
  PrimitiveRecord r{};
  r.set_type(geometry::OBJ_OVERLAY);
  r.set_nrec(1);
  r.Set<double>(16, 3.0);
  EXPECT_EQ(MirrorPrimitive(&r, 1, kYAxis, {}), 0);
  EXPECT_DOUBLE_EQ(r.Get<double>(16), 3.0);
  EXPECT_EQ(MirrorPrimitive(nullptr, 1, kYAxis, {}), 0);
}

}  // namespace
}  // namespace commands::edit
