/*
 * Builds dimensions as runs of records, expands the runs into packages of plain lines, arcs,
 * points and text, and checks the records and coordinates. The first two tests call the text
 * placement functions with bare numbers. The others share a fixture whose current colour 3, layer
 * 12 and group 40 come back in the expected records. Values go through MakeDimension into a run,
 * and from there straight to MakeDimensionPackage or, through AddPrimitive and ExpandDimension,
 * into the drawing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "document/dimensions.h"
#include "document/orvane_doc.h"
#include "document/tests/dimension_fixture.h"
#include "geometry/record_walk.h"
#include "text/text_services.h"

namespace document {
namespace {

using namespace geometry;
namespace fl = fields::line;
namespace tf = fields::text;

TEST(DimensionText, PlacementAlongAndAcrossTheLine) {
  struct Case {
    const char* name;
    int textpos, dimflag;
    double x1, y1, x2, y2, gap;
    double x, y, angle;
    int code;
  };
  // The low digit of textpos picks the place along the line and the high digit the side. A line
  // from x 100 to 0 runs at 180 degrees, would read upside down and is turned to 360, which is not
  // reduced to 0. The line to (-10, 56.71) runs at 100 degrees and becomes 280, unless dimflag
  // 0x40 lets it stay at 100.
  const Case cases[] = {
      {"centre above", 0x33, 0, 0, 0, 100, 0, 2, 50, 2, 0, 1},
      {"drawn backwards is flipped", 0x33, 0, 100, 0, 0, 0, 2, 50, 2, 360, 1},
      {"at the start", 0x01, 0, 0, 0, 100, 0, 0, 0, 0, 0, 2},
      {"at the start, flipped: at P2", 0x01, 0, 100, 0, 0, 0, 0, 0, 0, 360, 2},
      {"centre top hangs below", 0x13, 0, 0, 0, 100, 0, 2, 50, -2, 0, 9},
      {"gap along x whatever the line", 0x02, 0, 0, 0, 0, 100, 3, 3, 0, 90, 0},
      {"gap along x, flipped", 0x02, 0, 0, 100, 0, 0, 3, -3, 0, 90, 0},
      {"100 degrees is flipped", 0x33, 0, 0, 0, -10, 56.71281819617709, 0, -5,
       28.356409098088545, 280, 1},
      {"100 degrees upright with the wider range", 0x33, 0x40, 0, 0, -10, 56.71281819617709, 0,
       -5, 28.356409098088545, 100, 1},
  };
  for (const Case& c : cases) {
    double x = -1, y = -1, angle = -1;
    EXPECT_EQ(CalcDimensionLineGeometry(c.textpos, c.dimflag, c.x1, c.y1, c.x2, c.y2, c.gap, 0,
                                        &x, &y, &angle),
              1);
    EXPECT_NEAR(x, c.x, 1e-9) << c.name;
    EXPECT_NEAR(y, c.y, 1e-9) << c.name;
    EXPECT_NEAR(angle, c.angle, 1e-9) << c.name;
    EXPECT_EQ(GetTextAlignFlags(c.textpos), c.code) << c.name;
  }
  // A position code along the line outside 1-5 leaves the point alone.
  double x = 7, y = 8, angle = 0;
  CalcDimensionLineGeometry(0x36, 0, 0, 0, 10, 0, 1, 0, &x, &y, &angle);
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(DimensionText, ArcDimensionTextSitsOnTheArc) {
  double x, y, angle;
  // Quarter arc of radius 10 from 0 to 90 degrees: middle at 45 degrees,
  // the reading angle 315 is upright, the gap points away from the centre.
  CalcAngularDimensionGeometry(0x33, 0, 0, 0, 10, 0, 90, 1, 0, &x, &y, &angle);
  // Radius 10 plus gap 1 gives 11, so at 45 degrees both coordinates are 11 / sqrt(2), about 7.78.
  // The reading angle is 45 - 90 = -45, brought to 315.
  const double r = 11 / std::sqrt(2.0);
  EXPECT_NEAR(x, r, 1e-9);
  EXPECT_NEAR(y, r, 1e-9);
  EXPECT_NEAR(angle, 315, 1e-9);
  // Start after end: the middle of the counter-clockwise arc is opposite.
  CalcAngularDimensionGeometry(0x23, 0, 0, 0, 10, 90, 0, 0, 0, &x, &y, &angle);
  // From 90 round to 0 is 270 degrees, so the middle lies at 90 + 135 = 225 degrees. With gap 0
  // the point is on the radius itself.
  EXPECT_NEAR(x, -10 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(y, -10 / std::sqrt(2.0), 1e-9);
}

class Dimensions : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(doc_.InitDrawingData(), 1);
    doc_.current_attributes().color = 3;
    doc_.current_attributes().layer = 12;
    doc_.current_attributes().group = 40;
  }
  static DimensionValues Straight() { return StraightDimensionValues(); }
  // Stores the run as one primitive of n records; the index it returns is what ExpandDimension
  // takes.
  int Add(const DimensionValues& v) {
    RecordBuffer run;
    const int n = MakeDimension(doc_, v, &run);
    EXPECT_GT(n, 0);
    return doc_.AddPrimitive(n, run.data());
  }
  COrvaneDoc doc_;
};

TEST_F(Dimensions, RunOfAStraightDimension) {
  DimensionValues v = Straight();
  // has_text makes the given string the text, so 1,000 must appear although value is 100.
  v.has_text = true;
  v.text = "1,000";
  RecordBuffer run;
  const int n = MakeDimension(doc_, v, &run);
  ASSERT_EQ(n, 5 + 4);  // head, four sub-records, a text of four records
  EXPECT_EQ(run[0].nrec(), n);
  // Six types stand for nine records: index 5 is the first record of the text, and the three
  // behind it continue it.
  const std::uint8_t types[] = {OBJ_DIM, OBJ2_DIML, OBJ2_EXTL, OBJ2_EXTL, OBJ2_ARRP, OBJ_NUMTEXT};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(run[i].type(), types[i]) << i;
  EXPECT_NE(run[0].linkno(), 0);
  EXPECT_EQ(run[5].linkno(), run[0].linkno());
  EXPECT_EQ(run[0].color(), 3);
  EXPECT_EQ(ReadTextString(&run[5], 4), "1,000");
  EXPECT_EQ(Get(&run[5], tf::textflag) & 0x08, 0);
  EXPECT_NEAR(Get(&run[5], tf::x), 50, 1e-9);
  EXPECT_NEAR(Get(&run[5], tf::y), 2, 1e-9);
  EXPECT_EQ(Get(&run[5], tf::genten), 1);
  EXPECT_EQ(run[2].Get<double>(dim::kEY), -20);
  EXPECT_EQ(run[4].Get<double>(dim::kL2), 3);
  // The current text angle and alignment stay as the dimension set them.
  EXPECT_EQ(DocumentTextStyles().CurrentSetting().alignment, 1);
}

TEST_F(Dimensions, PackageOfAStraightDimension) {
  const int d = Add(Straight());
  doc_.current_attributes().color = 99;  // the package follows the dimension, not this
  const int p = doc_.ExpandDimension(d);
  ASSERT_GE(p, 0);
  const PrimitiveRecord* pkg = doc_.RecordAt(p);
  EXPECT_EQ(pkg->type(), OBJ_PACKAGE);
  EXPECT_EQ(pkg->bytes[16], 3);
  // Dimension line, two extension lines with their points, two open
  // arrow heads of two lines, the text.
  std::vector<std::uint8_t> types;
  // The walk starts behind the package header, so its indices need the 1 added back. Going by
  // primitive counts the text once and does not take its further records for elements.
  for (PrimitiveSpan s : WalkPrimitives(pkg + 1, pkg->nrec() - 1)) types.push_back(pkg[1 + s.index].type());
  const std::vector<std::uint8_t> want = {OBJ_LINE, OBJ_LINE, OBJ_POINT, OBJ_LINE, OBJ_POINT,
                                          OBJ_LINE, OBJ_LINE, OBJ_LINE, OBJ_LINE, OBJ_NUMTEXT};
  EXPECT_EQ(types, want);
  EXPECT_EQ(pkg[1].linkno(), doc_.RecordAt(d)->linkno());
  // The first extension line starts 2 from E1 and runs on 1 past P1.
  EXPECT_DOUBLE_EQ(Get(&pkg[2], fl::y1), -18);
  // E1 at y -20 plus offset1 2 gives -18; P1 at y 0 plus extlen1 1 gives 1.
  EXPECT_DOUBLE_EQ(Get(&pkg[2], fl::y2), 1);
  EXPECT_EQ(pkg[3].bytes[32], 1);  // point kind of the dimension builder
  // The arrow at P1 points away from P2: its lines run back into the line.
  EXPECT_DOUBLE_EQ(Get(&pkg[6], fl::x1), 0);
  EXPECT_DOUBLE_EQ(Get(&pkg[6], fl::x2), 3);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(pkg[i].layer(), 12) << i;
    EXPECT_EQ(pkg[i].group(), 40) << i;
    if (i > 0) {
      EXPECT_EQ(pkg[i].color(), 3) << i;
    }
  }
}

TEST_F(Dimensions, PackageSwitchesAndKinds) {
  struct Case {
    const char* name;
    std::uint8_t dimid, dimflag;
    int records;  // package records besides the text
  };
  // With nothing switched off there are 1 header, 1 dimension line, 4 records of extension lines
  // and points and 4 arrow lines. Points only leaves 1 + 1 + 2 + 4 = 8, since the two extension
  // lines go and their points stay.
  const Case cases[] = {
      {"no dimension line", 1, dim::kNoDimensionLine, 1 + 4 + 4},
      {"points only", 1, dim::kPointOnly1 | dim::kPointOnly2, 1 + 1 + 2 + 4},
      {"no extension lines", 4, 0, 1 + 1 + 4},
      {"kind 7: head and text only", 7, 0, 1},
  };
  for (const Case& c : cases) {
    DimensionValues v = Straight();
    v.dimid = c.dimid;
    v.dimflag = c.dimflag;
    RecordBuffer run;
    const int n = MakeDimension(doc_, v, &run);
    RecordBuffer pkg = MakeDimensionPackage(doc_, run.data(), n);
    ASSERT_FALSE(pkg.empty()) << c.name;
    // The text comes last and adds four records, so c.records is both the count before it and its
    // index.
    EXPECT_EQ(pkg[0].nrec(), c.records + 4) << c.name;
    EXPECT_EQ(pkg[c.records].type(), OBJ_NUMTEXT) << c.name;
  }
  DimensionValues v = Straight();
  v.dimflag = dim::kNoText;
  RecordBuffer run;
  const int n = MakeDimension(doc_, v, &run);
  EXPECT_EQ(MakeDimensionPackage(doc_, run.data(), n)[0].nrec(), 1 + 5 + 4);
}

TEST_F(Dimensions, MalformedRunsGetNoPackage) {
  RecordBuffer run;
  const int n = MakeDimension(doc_, Straight(), &run);
  std::vector<PrimitiveRecord> bad(run.data(), run.data() + n);
  bad[1].set_type(OBJ2_EXTL);
  EXPECT_TRUE(MakeDimensionPackage(doc_, bad.data(), n).empty());
  // An arc dimension whose second record is not its arc.
  DimensionValues arc = Straight();
  arc.dimid = 3;
  RecordBuffer arc_run;
  const int m = MakeDimension(doc_, arc, &arc_run);
  arc_run[2].set_type(OBJ2_ARRP);
  // The drawing takes the run as it is. The check comes with the expansion, which answers with a
  // negative code instead of an index.
  const int i = doc_.AddPrimitive(m, arc_run.data());
  EXPECT_EQ(doc_.ExpandDimension(i), -4);
  // A count that claims more records than there are.
  EXPECT_TRUE(MakeDimensionPackage(doc_, run.data(), 1).empty());
}

TEST_F(Dimensions, LongValueTextOutgrowsAnyFixedWorkArea) {
  DimensionValues v = Straight();
  v.has_text = true;
  v.text = std::string(6000, 'x');
  const int d = Add(v);
  const int p = doc_.ExpandDimension(d);
  ASSERT_GE(p, 0);
  // The header and nine drawn pieces come first, so the text starts at record 10. Reading back all
  // 6000 characters shows that none are cut off.
  EXPECT_EQ(doc_.RecordAt(p)->nrec(), 1 + 9 + TextRecordCount(6000));
  EXPECT_EQ(ReadTextString(doc_.RecordAt(p) + 10, TextRecordCount(6000)), v.text);
}

TEST_F(Dimensions, ArcDimensionPackage) {
  DimensionValues v = Straight();
  v.dimid = 3;
  v.cx = 0, v.cy = 0;
  v.x1 = 10, v.y1 = 0, v.x2 = 0, v.y2 = 10;
  v.ex1 = 20, v.ey1 = 0, v.ex2 = 0, v.ey2 = 20;
  // ext1 and ext2 are lengths along the arc, about 1.745 here, which the builder has to turn back
  // into degrees with the radius.
  v.ext1 = v.ext2 = 2 * 3.14159265358979323846 * 10 / 36;  // ten degrees of the arc
  RecordBuffer run;
  const int n = MakeDimension(doc_, v, &run);
  EXPECT_DOUBLE_EQ(run[2].Get<double>(dim::kR), 10);
  EXPECT_DOUBLE_EQ(run[2].Get<double>(dim::kE), 90);
  RecordBuffer pkg = MakeDimensionPackage(doc_, run.data(), n);
  ASSERT_FALSE(pkg.empty());
  EXPECT_EQ(pkg[1].type(), OBJ_ARC);
  EXPECT_DOUBLE_EQ(Get(&pkg[1], fields::circle::edeg), 90);
  // The runs beyond the ends, brought into 0..360.
  EXPECT_NEAR(Get(&pkg[3], fields::circle::sdeg), 350, 1e-9);
  EXPECT_NEAR(Get(&pkg[3], fields::circle::edeg), 0, 1e-9);
  EXPECT_NEAR(Get(&pkg[5], fields::circle::sdeg), 90, 1e-9);
  EXPECT_NEAR(Get(&pkg[5], fields::circle::edeg), 100, 1e-9);
  // Marks of shape 4 take their direction from the arc: the tip at P1, the
  // two lines ending on the arc's side.
  int arrow = -1;
  // The mark is found by its tip at (10, 0), whatever its place in the package. A line that runs
  // along the x axis from the same point ends at y 0, and the condition on y2 passes over it.
  for (int i = 1; i < pkg[0].nrec(); ++i)
    if (pkg[i].type() == OBJ_LINE && Get(&pkg[i], fl::x1) == 10 && Get(&pkg[i], fl::y1) == 0 &&
        Get(&pkg[i], fl::y2) > 0) {
      arrow = i;
      break;
    }
  ASSERT_GE(arrow, 0);
  // Length 3 and half of width 2 give about 3.16 from tip to end, a distance that does not depend
  // on how the mark is turned.
  EXPECT_NEAR(std::hypot(Get(&pkg[arrow], fl::x2) - 10, Get(&pkg[arrow], fl::y2)),
              std::hypot(3.0, 1.0), 1e-9);
}

TEST_F(Dimensions, ArrowShapes) {
  struct Case {
    int shape, records;
  };
  const Case cases[] = {{1, 2}, {2, 2},  {3, 2},  {4, 2},  {5, 3},  {6, 4}, {7, 4},
                        {8, 4}, {9, 5}, {10, 5}, {11, 1}, {12, 4}, {13, 0}, {0, 0}};
  for (const Case& c : cases) {
    RecordBuffer out;
    EXPECT_EQ(MakeArrowRecords(doc_, &out, 10, 0, 1, 0, 2, 3, c.shape, 1), c.records) << c.shape;
    EXPECT_EQ(out.count(), c.records) << c.shape;
  }
  RecordBuffer none;
  // Direction code 0 gives no mark, even with the drawable shape 4.
  EXPECT_EQ(MakeArrowRecords(doc_, &none, 10, 0, 1, 0, 2, 3, 4, 0), 0);

  RecordBuffer open;
  MakeArrowRecords(doc_, &open, 10, 0, 1, 0, 2, 3, 4, 1);
  // From the tip at x 10 both lines run back by the length 3 to x 7 and spread by half the width
  // 2, to y -1 and 1.
  const double want[2][4] = {{10, 0, 7, -1}, {10, 0, 7, 1}};
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(Get(&open[i], fl::x1), want[i][0], 1e-12);
    EXPECT_NEAR(Get(&open[i], fl::y1), want[i][1], 1e-12);
    EXPECT_NEAR(Get(&open[i], fl::x2), want[i][2], 1e-12);
    EXPECT_NEAR(Get(&open[i], fl::y2), want[i][3], 1e-12);
  }
  RecordBuffer inward;  // code 2 turns the mark round
  MakeArrowRecords(doc_, &inward, 10, 0, 1, 0, 2, 3, 4, 2);
  EXPECT_NEAR(Get(&inward[0], fl::x2), 13, 1e-12);
  RecordBuffer up;  // pointing along +y
  MakeArrowRecords(doc_, &up, 0, 0, 0, 1, 2, 3, 4, 1);
  EXPECT_NEAR(Get(&up[0], fl::y2), -3, 1e-12);

  RecordBuffer white;
  MakeArrowRecords(doc_, &white, 0, 0, 1, 0, 2, 3, 6, 1);
  EXPECT_EQ(white[0].type(), OBJ_POLYLINE);
  EXPECT_EQ(Get(white.data(), fields::polyline::fillcolor), 253);
  EXPECT_EQ(Get(white.data(), fields::polyline::fillrgb), 0xFFFFFFu);
  RecordBuffer own;
  MakeArrowRecords(doc_, &own, 0, 0, 1, 0, 2, 3, 3, 1);
  EXPECT_EQ(Get(own.data(), fields::circle::fillcolor), 3);
}

TEST_F(Dimensions, TextAttributesChangeOnlyTheTexts) {
  RecordBuffer run;
  const int n = MakeDimension(doc_, Straight(), &run);
  // Attribute 1 is the colour and 4 the group. The result is 1 when a text was changed and 0 when
  // none was found, as with the count 5 below, which ends just before the text at index 5.
  EXPECT_EQ(SetDimensionTextAttribute(run.data(), n, 1, 77), 1);
  EXPECT_EQ(run[5].color(), 77);
  EXPECT_EQ(run[0].color(), 3);
  EXPECT_EQ(SetDimensionTextAttribute(run.data(), n, 4, 500), 1);
  EXPECT_EQ(run[5].group(), 500);
  EXPECT_EQ(SetDimensionTextAttribute(run.data(), 5, 1, 1), 0);  // no text within reach
  EXPECT_EQ(SetTextRecordAttribute(&run[1], 1, 1), 0);
  PrimitiveRecord line[1];
  doc_.MakeLine(line, 0, 0, 1, 1, 0, 0);
  EXPECT_EQ(SetDimensionTextAttribute(line, 1, 1, 1), 0);
}

}  // namespace
}  // namespace document
