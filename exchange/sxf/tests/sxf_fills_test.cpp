#include "exchange/sxf/sxf_fills.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "exchange/sxf/sxf_import.h"
#include "geometry/primitive_record.h"
#include "text/text_services.h"

namespace exchange::sxf {
namespace {

namespace gf = geometry::fields;
using geometry::PrimitiveRecord;

std::string Sxf(const std::string& instance) { return "/*SXF\n#1 = " + instance + "\nSXF*/\n"; }
std::string Wrap(const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n" + data +
         Sxf("drawing_sheet_feature('s','9','1','1000','1000')") + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// An L-shaped outline 0..100 x 0..100 without the upper right quarter, as
// composite curve 1 (shown or not), and a circle of radius 10 at (25, 25)
// as curve 2.
std::string Curves(bool shown) {
  return Sxf("polyline_feature('1','1','1','1','7',('0.0','100.0','100.0','50.0','50.0','0.0','0.0'),"
             "('0.0','0.0','50.0','50.0','100.0','100.0','0.0'))") +
         Sxf(std::string("composite_curve_org_feature('1','1','1','") + (shown ? "1" : "0") + "')") +
         Sxf("circle_feature('1','1','1','1','25.0','25.0','10.0')") +
         Sxf("composite_curve_org_feature('1','1','1','1')");
}

struct Imported {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  SxfImportReport report;
  std::vector<const PrimitiveRecord*> heads;

  explicit Imported(const std::string& bytes) {
    SxfFile file;
    EXPECT_EQ(file.OpenBytes(bytes), 0);
    EXPECT_EQ(doc.InitDrawingData(), 1);
    EXPECT_EQ(ImportSxfDrawing(&file, &doc, &report), 1);
    for (int i = 0; i < doc.used_count();) {
      const PrimitiveRecord* r = doc.RecordAt(i);
      heads.push_back(r);
      i += std::max<int>(1, r->nrec());
    }
  }
  int Count(int type) const {
    int n = 0;
    for (const PrimitiveRecord* r : heads) n += r->type() == type;
    return n;
  }
};

TEST(SxfFills, AColourFillIsOneClosedFilledPolylineOfTheCurve) {
  Imported in(Wrap(Sxf("polyline_feature('1','1','1','1','3',('0.0','100.0','100.0'),('0.0','0.0','50.0'))") +
                   Sxf("arc_feature('1','1','1','1','50.0','50.0','50.0','0','0.0','180.0')") +
                   Sxf("composite_curve_org_feature('3','1','1','0')") +
                   Sxf("fill_area_style_colour_feature('4','2','1','0',())")));
  ASSERT_EQ(in.heads.size(), 1u);
  const PrimitiveRecord* fill = in.heads[0];
  EXPECT_EQ(fill->type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(fill->layer(), 4);
  EXPECT_EQ(fill->color(), 4);  // the curve's colour: green, drawing colour 4
  EXPECT_EQ(geometry::Get(fill, gf::polyline::polyflag), 1 | 2);  // closed, curve not shown
  EXPECT_EQ(geometry::Get(fill, gf::polyline::fillcolor), 2);     // red
  ASSERT_EQ(fill->nrec(), 1 + 2 + 2);
  EXPECT_EQ(fill[1].type(), geometry::OBJ_LINE);
  EXPECT_EQ(fill[1].flag(), geometry::kFlagMember);
  EXPECT_EQ(fill[3].type(), geometry::OBJ_ARC);
  EXPECT_EQ(fill[3].flag() & geometry::kFlagMember, geometry::kFlagMember);
}

// Composite curves are the block definitions "CORG:<code>" while the file
// is read: a fill inside a part takes its boundary from there, and the
// definitions no reference places are gone from the drawing afterwards.
TEST(SxfFills, CurvesAreBlocksOnlyWhileTheFileIsRead) {
  Imported in(Wrap(Curves(false) + Sxf("fill_area_style_colour_feature('4','2','1','0',())") +
                   Sxf("sfig_org_feature('P','4')") + Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','1.0','1.0')")));
  EXPECT_EQ(in.doc.FindBlock("CORG:1"), nullptr);
  EXPECT_EQ(in.doc.FindBlock("CORG:2"), nullptr);
  ASSERT_EQ(in.doc.block_table().count(), 1);
  const document::BlockDefinition* part = in.doc.FindBlock("P");
  ASSERT_NE(part, nullptr);
  ASSERT_GT(document::BlockRecordCount(*part), 1);  // the filled L outline
  const geometry::RecordBuffer* run = in.doc.block_table().records(in.doc.block_table().Find("P"));
  EXPECT_EQ((*run)[0].type(), geometry::OBJ_POLYLINE);
  EXPECT_EQ(geometry::Get(&(*run)[0], gf::polyline::fillcolor), 2);
  EXPECT_EQ(in.Count(geometry::OBJ_BLOCK), 1);
}

// A part named like a curve's definition would place the curve's outline:
// it is left out and said so.
TEST(SxfFills, APartNamedLikeACurveIsLeftOut) {
  Imported in(Wrap(Curves(true) + Sxf("line_feature('1','1','1','1','0.0','0.0','10.0','0.0')") +
                   Sxf("sfig_org_feature('CORG:1','4')") +
                   Sxf("sfig_locate_feature('1','CORG:1','0.0','0.0','0.0','1.0','1.0')")));
  EXPECT_EQ(in.Count(geometry::OBJ_BLOCK), 0);
  EXPECT_EQ(in.doc.block_table().count(), 0);
  ASSERT_FALSE(in.report.dropped.empty());
  EXPECT_NE(in.report.dropped.back().find("SFIG_LOCATE"), std::string::npos);
}

TEST(SxfFills, AColourFillWhoseBoundaryHasAnEllipticArcGivesNothing) {
  Imported in(Wrap(Sxf("line_feature('1','1','1','1','-20.0','0.0','20.0','0.0')") +
                   Sxf("ellipse_arc_feature('1','1','1','1','0.0','0.0','20.0','10.0','0','0.0','0.0','180.0')") +
                   Sxf("composite_curve_org_feature('1','1','1','1')") +
                   Sxf("fill_area_style_colour_feature('1','2','1','0',())")));
  EXPECT_TRUE(in.heads.empty());
  EXPECT_FALSE(in.report.dropped.empty());
}

TEST(SxfFills, AHoleCoveringTheWholeAreaLeavesOnlyTheOutlines) {
  for (const bool shown : {true, false}) {
    Imported in(Wrap(Sxf("circle_feature('1','1','1','1','0.0','0.0','10.0')") +
                     Sxf(std::string("composite_curve_org_feature('1','1','1','") + (shown ? "1" : "0") + "')") +
                     Sxf("circle_feature('1','1','1','1','0.0','0.0','50.0')") +
                     Sxf("composite_curve_org_feature('1','1','1','1')") +
                     Sxf("fill_area_style_hatching_feature('1','1',('1'),('1'),('1'),('0.0'),('0.0'),('1.0'),"
                         "('45.0'),'1','1',('2'))")));
    EXPECT_EQ(in.Count(geometry::OBJ_LINE), 0) << shown;
    EXPECT_EQ(in.Count(geometry::OBJ_CIRCLE), shown ? 2 : 0) << shown;
  }
}

// Spacing 0 or below, and tiles whose vectors have no length or are
// parallel, lay nothing and end.
TEST(SxfFills, DegeneratePatternsAndTilesGiveOnlyTheOutlines) {
  const char* fills[] = {
      "fill_area_style_hatching_feature('1','2',('1','1'),('1','1'),('1','1'),('0.0','0.0'),('0.0','0.0'),"
      "('0.0','-5.0'),('0.0','0.0'),'1','0',())",
      "fill_area_style_tiles_feature('1','sxf_hatch_style_7_symbol','1','0.0','0.0','0.0','0.0','20.0','90.0','1.0','1.0','0.0','1','0',())",
      "fill_area_style_tiles_feature('1','sxf_hatch_style_7_symbol','1','0.0','0.0','20.0','0.0','20.0','0.0','1.0','1.0','0.0','1','0',())",
      "fill_area_style_tiles_feature('1','sxf_hatch_style_7_symbol','1','0.0','0.0','20.0','0.0','20.0','180.0','1.0','1.0','0.0','1','0',"
      "())",
      // Tiles numbered from an origin so far away that no integer holds the
      // numbers of those over the area.
      "fill_area_style_tiles_feature('1','sxf_hatch_style_7_symbol','1','1e95','0.0','20.0','0.0','20.0','90.0','1.0','1.0','0.0','1','0',"
      "())",
      "fill_area_style_tiles_feature('1','sxf_hatch_style_7_symbol','1','0.0','-3e95','20.0','0.0','20.0','90.0','1.0','1.0','0.0','1','0',"
      "())",
  };
  for (const char* fill : fills) {
    Imported in(Wrap(Curves(true) + Sxf("sfig_org_feature('T','3')") + Sxf(fill)));
    EXPECT_EQ(in.Count(geometry::OBJ_LINE), 0) << fill;
    EXPECT_EQ(in.Count(geometry::OBJ_POLYLINE), 1) << fill;  // the L outline
  }
}

TEST(SxfFills, BuiltInTileShapes) {
  const double q = 70.710678118655;
  const auto eight = TileShape("sxf_hatch_style_8_symbol");
  ASSERT_EQ(eight.size(), 8u);
  EXPECT_DOUBLE_EQ(eight[1][0], 2 * q);
  EXPECT_DOUBLE_EQ(eight[7][3], 4 * q);
  EXPECT_EQ(TileShape("sxf_hatch_style_7_symbol").size(), 4u);
  EXPECT_TRUE(TileShape("sxf_hatch_style_1").empty());
}

TEST(SxfFills, TilesAreLaidInsideTheAreaOnly) {
  Imported in(Wrap(Curves(false) + Sxf("sfig_org_feature('T','3')") +
                   Sxf("fill_area_style_tiles_feature('1','sxf_hatch_style_7_symbol','2','0.0','0.0','20.0','0.0',"
                       "'10.0','90.0','0.1','0.1','0.0','1','1',('2'))")));
  ASSERT_GT(in.Count(geometry::OBJ_LINE), 10);
  for (const PrimitiveRecord* r : in.heads) {
    if (r->type() != geometry::OBJ_LINE) continue;
    EXPECT_EQ(r->color(), 2);
    for (const auto& p : {std::array<double, 2>{geometry::Get(r, gf::line::x1), geometry::Get(r, gf::line::y1)},
                          std::array<double, 2>{geometry::Get(r, gf::line::x2), geometry::Get(r, gf::line::y2)}}) {
      EXPECT_TRUE(p[0] >= -1e-9 && p[0] <= 100 + 1e-9 && p[1] >= -1e-9 && p[1] <= 100 + 1e-9);
      EXPECT_FALSE(p[0] > 50 + 1e-9 && p[1] > 50 + 1e-9);                        // not in the cut quarter
      EXPECT_GE(std::hypot(p[0] - 25, p[1] - 25), 10 - 1e-6);                    // not in the hole
    }
  }
}

}  // namespace
}  // namespace exchange::sxf
