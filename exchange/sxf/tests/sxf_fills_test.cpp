#include "exchange/sxf/sxf_fills.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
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


// Boundaries made directly of line and arc records, as the reader hands
// them over.
class Curve {
 public:
  explicit Curve(const document::COrvaneDoc& doc) : doc_(doc) {}
  // Lines from point to point, closed back to the first.
  Curve& Loop(const std::vector<std::array<double, 2>>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
      const auto& a = points[i];
      const auto& b = points[(i + 1) % points.size()];
      Line(a[0], a[1], b[0], b[1]);
    }
    return *this;
  }
  Curve& Line(double x1, double y1, double x2, double y2) {
    PrimitiveRecord r[1] = {};
    doc_.MakeLine(r, x1, y1, x2, y2, 0, 0);
    curve_.records.push_back(r[0]);
    return *this;
  }
  Curve& Arc(double x, double y, double radius, double start, double end) {
    PrimitiveRecord r[2] = {};
    doc_.MakeArc(r, x, y, radius, start, end, 0, 0);
    curve_.records.insert(curve_.records.end(), r, r + 2);
    return *this;
  }
  const SxfCurveRecords& records() const { return curve_; }

 private:
  const document::COrvaneDoc& doc_;
  SxfCurveRecords curve_;
};

using Piece = std::array<double, 4>;

std::vector<Piece> HatchPieces(const document::COrvaneDoc& doc, const Curve& outer, const std::vector<const Curve*>& holes,
                               const HatchLinePattern& pattern, ClipWork* work = nullptr) {
  std::vector<const SxfCurveRecords*> hole_records;
  for (const Curve* hole : holes) hole_records.push_back(&hole->records());
  SxfCurveRecords hidden = outer.records();
  hidden.shown = false;  // no outlines: only the hatch lines come back
  std::vector<Piece> pieces;
  for (const PrimitiveRecord& r : MakeHatching(doc, hidden, hole_records, {pattern}, 1, work)) {
    EXPECT_EQ(r.type(), geometry::OBJ_LINE);
    pieces.push_back({geometry::Get(&r, gf::line::x1), geometry::Get(&r, gf::line::y1), geometry::Get(&r, gf::line::x2),
                      geometry::Get(&r, gf::line::y2)});
  }
  return pieces;
}

std::vector<std::array<double, 2>> Square(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// What each hatch line keeps: inside the outer boundary by its winding
// number, outside every hole; a line along a side is decided at its middle
// as the inside test decides a point on the boundary.
TEST(SxfHatching, KeptPiecesOfSmallAreas) {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  const double r84 = std::sqrt(84.0);
  auto repeated = [&](int times) {
    auto curve = std::make_shared<Curve>(doc);
    for (const auto& side : std::vector<Piece>{{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}})
      for (int i = 0; i < times; ++i) curve->Line(side[0], side[1], side[2], side[3]);
    return curve;
  };
  auto loop = [&](const std::vector<std::array<double, 2>>& points, int turns = 1) {
    auto curve = std::make_shared<Curve>(doc);
    for (int i = 0; i < turns; ++i) curve->Loop(points);
    return curve;
  };
  auto half_disc = std::make_shared<Curve>(doc);
  half_disc->Arc(0, 0, 10, -90, 90).Line(0, 10, 0, -10);
  const auto hole = loop(Square(3, 3, 7, 7));
  struct Case {
    const char* name;
    std::shared_ptr<Curve> outer;
    std::vector<const Curve*> holes;
    HatchLinePattern pattern;
    std::vector<Piece> kept;
  };
  const Case cases[] = {
      {"square; the line along its lower side is dropped", loop(Square(0, 0, 10, 10)), {}, {0, 0, 2.5, 0},
       {{0, 2.5, 10, 2.5}, {0, 5, 10, 5}, {0, 7.5, 10, 7.5}}},
      {"square gone round twice (winding 2) is inside", loop(Square(0, 0, 10, 10), 2), {}, {0, 1.25, 2.5, 0},
       {{0, 1.25, 10, 1.25}, {0, 3.75, 10, 3.75}, {0, 6.25, 10, 6.25}, {0, 8.75, 10, 8.75}}},
      {"each side three times over gives what one gives", repeated(3), {}, {0, 1.25, 2.5, 0},
       {{0, 1.25, 10, 1.25}, {0, 3.75, 10, 3.75}, {0, 6.25, 10, 6.25}, {0, 8.75, 10, 8.75}}},
      {"square hole: the line along its lower side stays, along its upper side goes", loop(Square(0, 0, 10, 10)),
       {hole.get()}, {0, 1, 2, 0},
       {{0, 1, 10, 1}, {0, 3, 3, 3}, {3, 3, 7, 3}, {7, 3, 10, 3}, {0, 5, 3, 5}, {7, 5, 10, 5}, {0, 7, 3, 7},
        {7, 7, 10, 7}, {0, 9, 10, 9}}},
      {"square hole, lines at 90 degrees: those along its sides go", loop(Square(0, 0, 10, 10)), {hole.get()},
       {5, 0, 2, 90},
       {{9, 0, 9, 10}, {7, 0, 7, 3}, {7, 7, 7, 10}, {5, 0, 5, 3}, {5, 7, 5, 10}, {3, 0, 3, 3}, {3, 7, 3, 10},
        {1, 0, 1, 10}}},
      {"half disc: lines end on the arc", half_disc, {}, {0, 0, 4, 0},
       {{0, -8, 6, -8}, {0, -4, r84, -4}, {0, 0, 10, 0}, {0, 4, r84, 4}, {0, 8, 6, 8}}},
  };
  for (const Case& c : cases) {
    std::vector<Piece> got = HatchPieces(doc, *c.outer, c.holes, c.pattern);
    ASSERT_EQ(got.size(), c.kept.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i)
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[i][k], c.kept[i][k], 1e-9) << c.name << " piece " << i;
  }
}

// A comb of `teeth` teeth 1 wide and 9 high on a base 1 high: every hatch
// line through the teeth is cut into one piece per tooth.
std::vector<std::array<double, 2>> Comb(int teeth) {
  std::vector<std::array<double, 2>> points = {{0, 0}, {2.0 * teeth, 0}};
  for (int i = 0; i < teeth; ++i) {
    const double x = 2.0 * (teeth - i);
    points.insert(points.end(), {{x, 10}, {x - 1, 10}, {x - 1, 1}, {x - 2, 1}});
  }
  return points;
}

// The clip looks at each boundary edge a bounded number of times per hatch
// line: four times the teeth, four times the work, where looking at the
// boundary once per piece costs sixteen times.
TEST(SxfHatching, ClipWorkGrowsWithTheBoundaryNotItsSquare) {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  long long previous_work = 0;
  for (const int teeth : {4, 16, 64, 256, 1024}) {
    Curve comb(doc);
    comb.Loop(Comb(teeth));
    ClipWork work;
    // Lines at y 0.5 (across the base), then 2.5 to 8.5 through the teeth.
    const std::vector<Piece> pieces = HatchPieces(doc, comb, {}, {0, 0.5, 2, 0}, &work);
    ASSERT_EQ(pieces.size(), 1u + 4u * teeth) << teeth;
    EXPECT_NEAR(pieces[0][2] - pieces[0][0], 2.0 * teeth, 1e-9);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
      const std::size_t tooth = (i - 1) % teeth;
      EXPECT_NEAR(pieces[i][0], 2.0 * tooth + 1, 1e-9) << teeth << " piece " << i;
      EXPECT_NEAR(pieces[i][2], 2.0 * tooth + 2, 1e-9) << teeth << " piece " << i;
    }
    const long long edges = 2 + 4LL * teeth, lines = 5;
    EXPECT_LE(work.edges_visited, 2 * lines * edges) << teeth;
    if (previous_work > 0) EXPECT_LE(work.edges_visited, 5 * previous_work) << teeth;
    previous_work = work.edges_visited;
  }
}

}  // namespace
}  // namespace exchange::sxf
