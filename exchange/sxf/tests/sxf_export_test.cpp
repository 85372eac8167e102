#include "exchange/sxf/sxf_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "document/orvane_doc.h"
#include "document/dimensions.h"
#include "document/tests/dimension_fixture.h"
#include "document/leaders.h"
#include "text/text_services.h"
#include "exchange/sxf/sxf_import.h"
#include "geometry/curve_polyline.h"
#include "geometry/primitive_record.h"
#include "geometry/text_frame.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

namespace gf = geometry::fields;
using geometry::PrimitiveRecord;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// A drawing on A3 at a scale, its paper's lower left corner at the origin.
struct Drawing {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;

  explicit Drawing(double scale = 1) {
    EXPECT_EQ(doc.InitDrawingData(), 1);
    document::PageSettings& page = doc.page_settings();
    page.drawing_scale = scale;
    page.paper_size_index = 4;
    page.paper_width = 420;
    page.paper_height = 297;
    page.paper_origin_x = 0;
    page.paper_origin_y = 297 / scale;
  }
  void Attributes(int layer, int colour = 1, int type = 1, int width = 1) {
    document::CurrentAttributes& a = doc.current_attributes();
    a.layer = static_cast<std::uint16_t>(layer);
    a.color = static_cast<std::uint8_t>(colour);
    a.ltype = static_cast<std::uint8_t>(type);
    a.width = static_cast<std::uint8_t>(width);
  }
  std::vector<const PrimitiveRecord*> Heads() const {
    std::vector<const PrimitiveRecord*> heads;
    for (int i = 0; i < doc.used_count();) {
      const PrimitiveRecord* r = doc.RecordAt(i);
      heads.push_back(r);
      i += r->type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r->nrec());
    }
    return heads;
  }
};

// The SFC text of a drawing, and what the writer refused or left out.
std::string Export(const document::COrvaneDoc& doc, SxfExportReport* report = nullptr,
                   SxfWriteSettings settings = {}) {
  SxfFile file;
  EXPECT_EQ(file.Open("out.sfc", kSxfWrite, {}), 0);
  EXPECT_EQ(ExportSxfDrawing(doc, settings, &file, report), 1);
  std::string bytes, error;
  EXPECT_TRUE(file.WrittenBytes(&bytes, &error)) << error;
  return bytes;
}

void Import(const std::string& bytes, Drawing* into) {
  SxfFile file;
  ASSERT_EQ(file.OpenBytes(bytes), 0);
  EXPECT_TRUE(file.skipped().empty()) << file.skipped().front();
  ASSERT_EQ(ImportSxfDrawing(&file, &into->doc, nullptr), 1);
}

std::vector<const PrimitiveRecord*> OfType(const std::vector<const PrimitiveRecord*>& heads, int type) {
  std::vector<const PrimitiveRecord*> found;
  for (const PrimitiveRecord* r : heads)
    if (r->type() == type) found.push_back(r);
  return found;
}

TEST(SxfExport, WidthsBecomeTheNearestStandardWidth) {
  const std::pair<int, double> cases[] = {{10, 0.13}, {15, 0.13}, {25, 0.25}, {28, 0.25}, {30, 0.35},
                                          {42, 0.35}, {59, 0.5},  {100, 1.0}, {229, 2.0}, {300, 3.0},
                                          {5, 0.05}};
  for (const auto& [w, mm] : cases) EXPECT_DOUBLE_EQ(StandardSxfWidth(w), mm) << w;
}

TEST(SxfExport, SameLayerNamesAreNumberedToStayUnique) {
  std::vector<std::string> names(256);
  std::vector<bool> used(256, false);
  for (int l : {3, 5, 9, 12}) used[l] = true;
  names[3] = "N";
  names[5] = "n";
  names[9] = "N";
  names[12] = "";
  const std::vector<std::string> out = UniqueLayerNames(names, used);
  EXPECT_EQ(out[3], "N");
  EXPECT_EQ(out[5], "n1");
  EXPECT_EQ(out[9], "N2");
  EXPECT_EQ(out[12], "12");
}

TEST(SxfExport, UserLineTypesFoldAnOddPitchIntoTheFirst) {
  const SxfUserLineType seven = UserLineTypeOfPattern("", 1, 7, {600, 150, 25, 0});
  EXPECT_EQ(seven.name, "$$dashed_7");
  EXPECT_EQ(seven.segment, 2);
  EXPECT_DOUBLE_EQ(seven.pitch[0], 6.25);
  EXPECT_DOUBLE_EQ(seven.pitch[1], 1.5);
  EXPECT_EQ(UserLineTypeOfPattern("x", 0, 9, {600, 0}).segment, 0);
  EXPECT_EQ(UserLineTypeOfPattern("", 4, 9, {1, 2, 3, 4}).name, "$$chain double dash_9");
}

TEST(SxfExport, MarkerCodesOfPointStyles) {
  const int expected[][2] = {{1, 3}, {2, 4}, {3, 7}, {4, 2}, {5, 5}, {6, 2}, {7, 5}, {8, 1}, {9, 6}, {0, 1}, {12, 1}};
  for (const auto& e : expected) EXPECT_EQ(MarkerOfPointStyle(e[0]), e[1]) << e[0];
}

// A point of style 0 shows the program's default style and goes out with
// that style's marker; with no default style either it is not written.
TEST(SxfExport, APointOfStyleZeroTakesTheDefaultStyle) {
  const struct {
    int default_style;
    std::vector<std::string> markers;  // of the points at x 10.25 and 20.5
  } cases[] = {
      {4, {"2", "5"}},  // style 4 is marker 2; the point of style 5 keeps marker 5
      {1, {"3", "5"}},
      {0, {"5"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.default_style);
    Drawing d;
    d.Attributes(3, 6);
    ASSERT_GE(d.doc.AddPoint(10.25, 40.75, 0, 0), 0);
    ASSERT_GE(d.doc.AddPoint(20.5, 40.75, 0, 5), 0);
    SxfWriteSettings settings;
    settings.default_point_style = c.default_style;
    const std::string text = Export(d.doc, nullptr, settings);
    std::vector<std::string> markers;
    const std::regex point(R"(point_marker_feature\('[0-9]+','[0-9]+','[-0-9.eE+]+','[-0-9.eE+]+','([0-9]+)')");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), point); it != std::sregex_iterator(); ++it)
      markers.push_back((*it)[1]);
    EXPECT_EQ(markers, c.markers) << text;
  }
}

TEST(SxfExport, ThreeLayersOfOneNameAndALineTypeArePutInTheTables) {
  Drawing d;
  for (int l : {2, 3, 4}) {
    d.doc.layer_table()[l].set_name("N");
    d.Attributes(l, 1, l == 2 ? 7 : 1);
    d.doc.AddLine(0, 0, 10, l, 0, 0);
  }
  document::AttributeEntry& seven = d.doc.ltype_table()[7];
  seven.set_name("");
  const int pattern[] = {600, 150, 25, 0};
  for (int k = 0; k < 4; ++k) seven.Set<std::uint16_t>(document::ltype_entry::kPattern + 2 * k, pattern[k]);
  seven.Set<std::int16_t>(document::ltype_entry::kClass, 1);
  const std::string bytes = Export(d.doc);
  EXPECT_NE(bytes.find("layer_feature('N','1')"), std::string::npos);
  EXPECT_NE(bytes.find("layer_feature('N1','1')"), std::string::npos);
  EXPECT_NE(bytes.find("layer_feature('N2','1')"), std::string::npos);
  EXPECT_NE(bytes.find("user_defined_font_feature('$$dashed_7','2',('6.25','1.5'))"), std::string::npos);
  // The line of type 7 refers to the user line type's code 16 (and drawing
  // colour 1, blue, to the predefined colour code 4).
  EXPECT_NE(bytes.find("line_feature('1','4','16','1'"), std::string::npos) << bytes;
}

// The widths in millimetres that the SFC text's width table gives the lines,
// in the order the lines are written: each line's width code looked up in
// the width features, numbered in their order from 1.
std::vector<double> LineWidthsInTheFile(const std::string& bytes) {
  std::vector<double> table;
  const std::regex width(R"(width_feature\('([-0-9.eE+]+)'\))");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), width); it != std::sregex_iterator(); ++it)
    table.push_back(std::stod((*it)[1]));
  std::vector<double> lines;
  const std::regex line(R"(line_feature\('[^']*','[^']*','[^']*','([0-9]+)')");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), line); it != std::sregex_iterator(); ++it) {
    const int code = std::stoi((*it)[1]);
    lines.push_back(code >= 1 && code <= static_cast<int>(table.size()) ? table[code - 1] : -1);
  }
  return lines;
}

// The width a figure is drawn with is the one the drawing's width table
// shows and the width dialog edits: a new drawing's defaults, and a width
// the user set, go out as the nearest standard widths, not as a band of
// no width.
TEST(SxfExport, EachLineIsWrittenWithTheWidthTheWidthTableShows) {
  Drawing d;
  d.doc.width_table()[5].Set<std::uint16_t>(document::width_entry::kPenWidth, 125);
  const struct {
    int width;
    double mm;
  } rows[] = {{3, 0.13}, {9, 0.35}, {16, 1.0}, {5, 1.4}, {2, 0.05}};
  for (int k = 0; k < 5; ++k) {
    d.Attributes(1, 1, 1, rows[k].width);
    d.doc.AddLine(10, 20 + 10 * k, 110.5, 20 + 10 * k, 0, 0);
  }
  const std::vector<double> widths = LineWidthsInTheFile(Export(d.doc));
  ASSERT_EQ(widths.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(widths[k], rows[k].mm) << "width " << rows[k].width;
}

// A text whose sizes are in millimetres on the paper and one of the same
// look in drawing units, at 1:100: both are written with the spacing of
// their characters in drawing units, as their width and height are, and
// come back alike, their characters as wide and as far apart as drawn.
TEST(SxfExport, ATextsSpacingIsWrittenInTheUnitsOfItsWidth) {
  Drawing d(0.01);
  d.Attributes(1);
  const struct {
    const char* name;
    int scaleflag;
    double height, width, spacing;
  } rows[] = {{"paper millimetres", 1, 3, 2, 1.5}, {"drawing units", 0, 300, 200, 150}};
  double y = 4000;
  for (const auto& row : rows) {
    PrimitiveRecord* t = d.doc.RecordAt(d.doc.AddText("ABCD", 3000.5, y += 1000, 0));
    geometry::Set(t, gf::text::scaleflag, row.scaleflag);
    geometry::Set(t, gf::text::takasa, row.height);
    geometry::Set(t, gf::text::haba, row.width);
    geometry::Set(t, gf::text::kankaku, row.spacing);
  }
  const std::string bytes = Export(d.doc);
  const std::regex text(R"(text_string_feature\('[^']*','[^']*','[^']*','ABCD',(?:'[^']*',){4}'([-0-9.eE+]+)')");
  std::vector<double> spacings;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), text); it != std::sregex_iterator(); ++it)
    spacings.push_back(std::stod((*it)[1]));
  ASSERT_EQ(spacings.size(), 2u) << bytes;
  for (double spacing : spacings) EXPECT_DOUBLE_EQ(spacing, 150);

  Drawing back;
  Import(bytes, &back);
  const auto texts = OfType(back.Heads(), geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(rows[k].name);
    EXPECT_NEAR(geometry::Get(texts[k], gf::text::kankaku), 150, 1e-9);
    EXPECT_NEAR(geometry::Get(texts[k], gf::text::haba), 200, 1e-9);
    EXPECT_NEAR(geometry::Get(texts[k], gf::text::takasa), 300, 1e-9);
  }
}

TEST(SxfExport, AtAScaleOnePartialDrawingHoldsTheDrawing) {
  Drawing d(0.01);
  d.Attributes(1);
  d.doc.AddLine(100, 200, 1100, 200, 0, 0);
  const std::string bytes = Export(d.doc);
  EXPECT_NE(bytes.find("sfig_org_feature('" + Sjis("図面") + "','1')"), std::string::npos);
  EXPECT_NE(bytes.find("sfig_locate_feature('1','" + Sjis("図面") + "','0.0','0.0','0.0','0.01','0.01')"),
            std::string::npos);
  EXPECT_NE(bytes.find("drawing_sheet_feature('','3','1','420','297')"), std::string::npos);

  Drawing back;
  Import(bytes, &back);
  EXPECT_DOUBLE_EQ(back.doc.page_settings().drawing_scale, 0.01);
  const auto lines = OfType(back.Heads(), geometry::OBJ_LINE);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(geometry::Get(lines[0], gf::line::x1), 100, 1e-9);
  EXPECT_NEAR(geometry::Get(lines[0], gf::line::x2), 1100, 1e-9);
  EXPECT_NEAR(geometry::Get(lines[0], gf::line::y2), 200, 1e-9);
}

TEST(SxfExport, AFilledCircleIsACompositeCurveOfTwoArcsAndAColourFill) {
  Drawing d;
  d.Attributes(1, 3);
  const int index = d.doc.AddCircle(50, 60, 10, 0, 0);
  ASSERT_GE(index, 0);
  geometry::Set(d.doc.RecordAt(index), gf::circle::fillcolor, 5);
  const std::string bytes = Export(d.doc);
  EXPECT_EQ(bytes.find("circle_feature("), std::string::npos);
  EXPECT_NE(bytes.find("composite_curve_org_feature("), std::string::npos);
  EXPECT_NE(bytes.find("fill_area_style_colour_feature('1','7','1','0',())"), std::string::npos) << bytes;
  std::size_t arcs = 0;
  for (std::size_t at = bytes.find("arc_feature("); at != std::string::npos; at = bytes.find("arc_feature(", at + 1))
    ++arcs;
  EXPECT_EQ(arcs, 2u);

  Drawing back;
  Import(bytes, &back);
  const auto heads = back.Heads();
  const auto fills = OfType(heads, geometry::OBJ_POLYLINE);
  ASSERT_EQ(fills.size(), 1u);
  EXPECT_EQ(geometry::Get(fills[0], gf::polyline::fillcolor), 5);
  EXPECT_EQ(fills[0]->nrec(), 1 + 2 + 2);
}

// What import(export(drawing)) gives back: every kind with its geometry and
// attributes. Layers and widths travel by the codes handed out in their
// tables: the one used layer 2 comes back as layer 1 with its name, the one
// used width as width 1 with its value made standard.
TEST(SxfExport, RoundTripKeepsGeometryAttributesGroupsAndBlocks) {
  Drawing d;
  d.doc.layer_table()[2].set_name(Sjis("壁"));
  d.Attributes(2, 2, 2, 3);
  d.doc.AddLine(10, 20, 110, 70, 0, 0);
  d.doc.AddCircle(50, 50, 20, 0, 0);
  d.doc.AddArc(50, 50, 30, 10, 80, 0, 0);
  d.doc.AddEllipse(200, 100, 40, 20, 30, 0, 0);
  d.doc.AddEllipticArc(200, 100, 40, 20, 30, 0, 90, 0, 0);
  d.doc.AddPoint(5, 5, 0, 2);
  const double xs[] = {0, 10, 20, 30}, ys[] = {0, 5, 0, 5};
  {
    PrimitiveRecord b[4] = {};
    ASSERT_EQ(d.doc.MakePolyline(b, 4, xs, ys, 0, 0, 0, 0, 0), 4);
    d.doc.AddPrimitive(4, b);
  }
  d.doc.AddText(Sjis("文字ABC"), 30, 40, 0);
  const auto original = d.Heads();

  Drawing back;
  Import(Export(d.doc), &back);
  const auto heads = back.Heads();
  for (int type : {geometry::OBJ_LINE, geometry::OBJ_CIRCLE, geometry::OBJ_ARC, geometry::OBJ_ELLIPSE,
                   geometry::OBJ_EARC, geometry::OBJ_POINT, geometry::OBJ_POLYLINE, geometry::OBJ_TEXT}) {
    const auto was = OfType(original, type), now = OfType(heads, type);
    ASSERT_EQ(now.size(), was.size()) << type;
    for (std::size_t i = 0; i < now.size(); ++i) {
      EXPECT_EQ(now[i]->layer(), 1) << type;
      EXPECT_EQ(now[i]->color(), was[i]->color()) << type;
      if (type != geometry::OBJ_POINT && type != geometry::OBJ_TEXT) {
        EXPECT_EQ(now[i]->ltype(), 2) << type;
        EXPECT_EQ(now[i]->width(), 1) << type;
      }
      // The geometry fields of the first two records (a text's width below).
      for (int offset = 16; offset < (type == geometry::OBJ_TEXT ? 40 : 48); offset += 8)
        EXPECT_NEAR(now[i]->Get<double>(offset), was[i]->Get<double>(offset), 1e-9) << type << " @" << offset;
      if (type == geometry::OBJ_ARC || type == geometry::OBJ_EARC || type == geometry::OBJ_ELLIPSE)
        for (int offset = 16; offset < 40; offset += 8)
          EXPECT_NEAR(now[i][1].Get<double>(offset), was[i][1].Get<double>(offset), 1e-9) << type << " @1:" << offset;
    }
  }
  EXPECT_EQ(back.doc.layer_table()[1].name(), Sjis("壁"));
  const int width = d.doc.width_table()[3].Get<std::uint16_t>(document::width_entry::kPenWidth);
  EXPECT_EQ(back.doc.width_table()[1].Get<std::uint16_t>(document::width_entry::kPenWidth),
            static_cast<int>(StandardSxfWidth(width) * 100 + 0.5));
  const PrimitiveRecord* text = OfType(heads, geometry::OBJ_TEXT)[0];
  // A text of the style's natural width (0) comes back with its width given,
  // in the same frame.
  const PrimitiveRecord* was_text = OfType(original, geometry::OBJ_TEXT)[0];
  double fx[5], fy[5], was_xs[5], was_ys[5];
  geometry::CalcTextRecordFrame(text, text->nrec(), 1, fx, fy);
  geometry::CalcTextRecordFrame(was_text, was_text->nrec(), 1, was_xs, was_ys);
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(fx[k], was_xs[k], 1e-6) << k;
    EXPECT_NEAR(fy[k], was_ys[k], 1e-6) << k;
  }
  std::string string;
  back.doc.GetTextString(text, &string, nullptr);
  EXPECT_EQ(string, Sjis("文字ABC"));
}

// Each figure keeps its own width and line type, whatever the others use,
// and an arc running clockwise comes back the same arc running clockwise.
TEST(SxfExport, EachFigureKeepsItsWidthLineTypeAndDirection) {
  Drawing d;
  const struct {
    int type, width, hundredths;
  } looks[] = {{2, 3, 35}, {3, 6, 70}, {6, 2, 13}};
  for (int k = 0; k < 3; ++k) {
    d.doc.width_table()[looks[k].width].Set<std::uint16_t>(document::width_entry::kPenWidth,
                                                           static_cast<std::uint16_t>(looks[k].hundredths));
    d.Attributes(1, 1, looks[k].type, looks[k].width);
    d.doc.AddLine(10, 20 + 10 * k, 110.5, 20 + 10 * k, 0, 0);
  }
  d.Attributes(1, 1, 1, 1);
  const int arc = d.doc.AddArc(50.5, 60.25, 30.125, 200.5, 20.25, 0, 0);
  PrimitiveRecord* reversed = d.doc.RecordAt(arc);
  reversed->set_flag(reversed->flag() | geometry::kFlagReversed);
  const auto original = d.Heads();

  Drawing back;
  Import(Export(d.doc), &back);
  const auto heads = back.Heads();
  const auto was = OfType(original, geometry::OBJ_LINE), now = OfType(heads, geometry::OBJ_LINE);
  ASSERT_EQ(now.size(), 3u);
  const auto hundredths_of = [](const document::COrvaneDoc& doc, int index) {
    return doc.width_table()[index].Get<std::uint16_t>(document::width_entry::kPenWidth);
  };
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(hundredths_of(back.doc, now[k]->width()), looks[k].hundredths);
    for (int other = 0; other < 3; ++other)
      EXPECT_EQ(now[k]->ltype() == now[other]->ltype(), was[k]->ltype() == was[other]->ltype()) << other;
  }
  const auto arcs = OfType(heads, geometry::OBJ_ARC);
  ASSERT_EQ(arcs.size(), 1u);
  EXPECT_NEAR(geometry::Get(arcs[0], geometry::fields::circle::sdeg), 200.5, 1e-9);
  EXPECT_NEAR(geometry::Get(arcs[0], geometry::fields::circle::edeg), 20.25, 1e-9);
  EXPECT_NE(arcs[0]->flag() & geometry::kFlagReversed, 0);
}

TEST(SxfExport, GroupsAndBlocksComeBackAsPackagesAndReferences) {
  Drawing d;
  d.Attributes(1);
  const int start = d.doc.used_count();
  d.doc.AddLine(0, 0, 10, 0, 0, 0);
  d.doc.AddLine(0, 0, 0, 10, 0, 0);
  ASSERT_EQ(d.doc.DefineBlock(start, "BLK", 0, 0, 0, 0), 1);
  d.doc.set_used_count(start);
  d.doc.AddBlockReference("BLK", 100, 50, 0, 2, 2, 30);
  // A group of two lines.
  PrimitiveRecord group[3] = {};
  d.doc.GetCurrentAttributes(&group[0]);
  group[0].set_type(geometry::OBJ_PACKAGE);
  group[0].set_nrec(3);
  d.doc.MakeLine(&group[1], 1, 1, 2, 2, 0, 0);
  d.doc.MakeLine(&group[2], 3, 3, 4, 4, 0, 0);
  d.doc.AddPrimitive(3, group);

  SxfExportReport report;
  const std::string bytes = Export(d.doc, &report);
  EXPECT_NE(bytes.find("sfig_org_feature('SXF_GROUP:0','3')"), std::string::npos);
  EXPECT_NE(bytes.find("sfig_org_feature('BLK','4')"), std::string::npos);
  EXPECT_TRUE(report.dropped.empty());
  Drawing back;
  Import(bytes, &back);
  const auto heads = back.Heads();
  const auto packages = OfType(heads, geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(packages[0]->nrec(), 3);
  EXPECT_EQ(geometry::GetText(packages[0], geometry::RecordText{0, 32, 32}), "SXF_GROUP:0");
  const auto blocks = OfType(heads, geometry::OBJ_BLOCK);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_DOUBLE_EQ(blocks[0][1].Get<double>(16), 100);
  EXPECT_DOUBLE_EQ(blocks[0][1].Get<double>(40), 2);
  EXPECT_DOUBLE_EQ(blocks[0][1].Get<double>(56), 30);
  ASSERT_NE(back.doc.FindBlock("BLK"), nullptr);
  EXPECT_EQ(document::BlockRecordCount(*back.doc.FindBlock("BLK")), 2);
}

TEST(SxfExport, TheDrawingIsTheSameAfterTheExport) {
  Drawing d;
  d.Attributes(1);
  const int index = d.doc.AddCircle(50, 60, 10, 0, 0);
  geometry::Set(d.doc.RecordAt(index), gf::circle::fillcolor, 253);
  geometry::Set(d.doc.RecordAt(index), gf::circle::fillrgb, 0x0000FFu);  // red as RGB
  PrimitiveRecord group[2] = {};
  group[0].set_type(geometry::OBJ_PACKAGE);
  group[0].set_nrec(2);
  d.doc.MakeLine(&group[1], 1, 1, 2, 2, 0, 0);
  d.doc.AddPrimitive(2, group);
  const std::vector<PrimitiveRecord> before(d.doc.records(), d.doc.records() + d.doc.used_count());
  const std::string bytes = Export(d.doc);
  const std::vector<PrimitiveRecord> after(d.doc.records(), d.doc.records() + d.doc.used_count());
  EXPECT_EQ(before, after);
  // The RGB fill was written as the nearest drawing colour: red, code 2.
  EXPECT_NE(bytes.find("fill_area_style_colour_feature('1','2',"), std::string::npos) << bytes;
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

TEST(SxfExport, ArrowShapesBecomeArrowCodes) {
  const int codes[] = {1, 4, 3, 7, 9, 11, 1, 6, 2, 2, 5, 10, 8};
  for (int shape = 0; shape <= 12; ++shape) EXPECT_EQ(ArrowCodeOfShape(shape), codes[shape]) << shape;
}

// A leader framed by a rectangle writes "LABEL" and then its frame as a
// closed polyline; an arrow pair of length 0 and shape 1 has size 1.
TEST(SxfExport, ALeaderWithARectangularFrameIsALabelAndAClosedPolyline) {
  Drawing d;
  d.Attributes(1);
  document::LeaderValues v;
  v.leadid = document::lead::kRectFrame;
  v.xs = {0, 100};
  v.ys = {0, 50};
  v.arrowstyle1 = 1;
  v.sa1 = 0;
  v.sa2 = 0;
  v.frame_x = 100;
  v.frame_y = 50;
  v.frame_w = 40;
  v.frame_h = 20;
  v.ledadflag = document::lead::kNoText;
  geometry::RecordBuffer made;
  const int count = document::MakeLeader(d.doc, v, &made);
  ASSERT_GT(count, 0);
  d.doc.AddPrimitive(count, &made[0]);
  const std::string bytes = Export(d.doc);
  const std::size_t label = bytes.find("label_feature('1','4','1','1','2',('0.0','100.0'),('0.0','50.0'),'4','1.0',");
  ASSERT_NE(label, std::string::npos) << bytes;
  const std::size_t frame = bytes.find("polyline_feature('1','4','1','1','5',('100.0','140.0','140.0','100.0','100.0'),"
                                       "('50.0','50.0','70.0','70.0','50.0'))");
  EXPECT_NE(frame, std::string::npos) << bytes;
  EXPECT_GT(frame, label);
}

TEST(SxfExport, LabelsAndBalloonsComeBackWithTheirArrows) {
  const std::string bytes =
      "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n"
      "/*SXF\n#1 = label_feature('1','1','1','1','2',('0.0','100.0'),('0.0','100.0'),'4','1.5',"
      "'1','1','A','100.0','100.0','3.0','2.0','0.0','0.0','0.0','1','1')\nSXF*/\n"
      "/*SXF\n#2 = balloon_feature('1','1','1','1','2',('0.0','50.0'),('0.0','50.0'),'60.0','60.0','10.0','6','2.0',"
      "'0','1','','60.0','60.0','3.0','2.0','0.0','0.0','0.0','5','1')\nSXF*/\n"
      "/*SXF\n#3 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\nENDSEC;\nEND-ISO-10303-21;\n";
  Drawing first;
  Import(bytes, &first);
  const std::string written = Export(first.doc);
  EXPECT_NE(written.find("label_feature('1','1','1','1','2',('0.0','100.0'),('0.0','100.0'),'4','1.5','1',"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("balloon_feature('1','1','1','1','2',('0.0','50.0'),('0.0','50.0'),'60.0','60.0','10.0','6','2.0','0',"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

TEST(SxfExport, ALinearDimensionComesBackAsTheSameFeature) {
  const std::string linear =
      "linear_dim_feature('1','1','1','1','0.0','0.0','100.0','0.0',"
      "'1','0.0','-10.0','0.0','-2.0','0.0','1.0',"
      "'1','100.0','-10.0','100.0','-2.0','100.0','1.0',"
      "'1','0','0.0','0.0','1.0','1','0','100.0','0.0','1.0',"
      "'1','1','100','50.0','1.0','3.5','10.5','0.0','0.0','0.0','2','1')";
  const std::string bytes = "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n/*SXF\n#1 = " + linear +
                            "\nSXF*/\n/*SXF\n#2 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n"
                            "ENDSEC;\nEND-ISO-10303-21;\n";
  Drawing d;
  Import(bytes, &d);
  const std::string written = Export(d.doc);
  EXPECT_NE(written.find("linear_dim_feature('1','1','1','1','0.0','0.0','100.0','0.0',"
                         "'1','0.0','-10.0','0.0','-2.0','0.0','1.0',"
                         "'1','100.0','-10.0','100.0','-2.0','100.0','1.0',"
                         "'1','0','0.0','0.0','1.0','1','0','100.0','0.0','1.0','1',"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("'100','50.0','1.0',"), std::string::npos) << written;
}

TEST(SxfExport, AnArrowPairOfNoLengthIsWrittenWithSizeOne) {
  Drawing d;
  d.Attributes(1);
  document::DimensionValues v;
  v.dimid = 5;
  v.x1 = -20;
  v.x2 = 20;
  v.arrowstyle1 = v.arrowstyle2 = 1;
  v.value = 40;
  geometry::RecordBuffer made;
  const int count = document::MakeDimension(d.doc, v, &made);
  ASSERT_GT(count, 0);
  d.doc.AddPrimitive(count, &made[0]);
  const std::string written = Export(d.doc);
  EXPECT_NE(written.find("diameter_dim_feature('1','4','1','1','-20.0','0.0','20.0','0.0','4','0','-20.0','0.0','1.0',"
                         "'4','0','20.0','0.0','1.0',"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

TEST(SxfExport, AnAngularDimensionComesBackWithItsArc) {
  const std::string bytes =
      "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n/*SXF\n#1 = "
      "angular_dim_feature('1','1','1','1','0.0','0.0','30.0','0.0','90.0',"
      "'0','0.0','0.0','0.0','0.0','0.0','0.0','0','0.0','0.0','0.0','0.0','0.0','0.0',"
      "'2','0','30.0','0.0','2.0','2','0','0.0','30.0','2.0',"
      "'1','1','90','21.2','21.2','3.0','9.0','0.0','45.0','0.0','2','1')"
      "\nSXF*/\n/*SXF\n#2 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\nENDSEC;\nEND-ISO-10303-21;\n";
  Drawing d;
  Import(bytes, &d);
  const std::string written = Export(d.doc);
  EXPECT_NE(written.find("angular_dim_feature('1','1','1','1','0.0','0.0','30.0','0.0','90.0','0',"), std::string::npos)
      << written;
  EXPECT_NE(written.find("'2','0','30.0','0.0','2.0','2','0',"), std::string::npos) << written;  // arrow code 2 both ways
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

TEST(SxfExport, AReferenceToAnOutsideSymbolIsWrittenAsOne) {
  Drawing d;
  d.Attributes(1, 2);
  geometry::PrimitiveRecord r[2] = {};
  d.doc.GetCurrentAttributes(&r[0]);
  r[0].set_type(geometry::OBJ_BLOCK);
  r[0].set_nrec(2);
  geometry::SetText(r, geometry::RecordText{0, 32, document::kBlockNameSize}, "SXFSYM:north");
  r[1].set_type(geometry::CMARK);
  const double values[6] = {5, 6, 0, 2, 2, 30};
  for (int k = 0; k < 6; ++k) r[1].Set<double>(16 + 8 * k, values[k]);
  d.doc.AddPrimitive(2, r);
  const std::string written = Export(d.doc);
  EXPECT_NE(written.find("externally_defined_symbol_feature('1','1','2','north','5.0','6.0','30.0','2.0')"),
            std::string::npos)
      << written;
}

}  // namespace
}  // namespace exchange::sxf
namespace exchange::sxf {
namespace {

// The leader's vertices, from its segments.
std::vector<std::pair<double, double>> LeaderVertices(const PrimitiveRecord* head) {
  std::vector<std::pair<double, double>> points;
  for (int k = 1; k < head->nrec(); ++k)
    if (head[k].type() == geometry::OBJ2_LEADL) {
      if (points.empty())
        points.emplace_back(head[k].Get<double>(document::lead::kX1), head[k].Get<double>(document::lead::kY1));
      points.emplace_back(head[k].Get<double>(document::lead::kX2), head[k].Get<double>(document::lead::kY2));
    }
  return points;
}

// A leader is written through each of its vertices, a repeated one once,
// and comes back as one open leader through the same points.
TEST(SxfExport, ALeaderComesBackOpenThroughAllItsVertices) {
  const struct {
    const char* what;
    std::vector<double> xs, ys;
    std::vector<std::pair<double, double>> back;
  } cases[] = {
      {"two segments", {0, 10, 20}, {0, 10, 10}, {{0, 0}, {10, 10}, {20, 10}}},
      {"four segments",
       {0, 10, 30, 30, 50},
       {0, 10, 10, 40, 40},
       {{0, 0}, {10, 10}, {30, 10}, {30, 40}, {50, 40}}},
      {"a vertex given twice", {0, 10, 10, 20}, {0, 10, 10, 10}, {{0, 0}, {10, 10}, {20, 10}}},
      {"a last segment of no length", {0, 10, 10}, {0, 10, 10}, {{0, 0}, {10, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Drawing d;
    d.Attributes(1);
    document::LeaderValues v;
    v.arrowstyle1 = 1;
    v.xs = c.xs;
    v.ys = c.ys;
    v.text_x = 55, v.text_y = 40;
    v.text = "NOTE";
    geometry::RecordBuffer made;
    const int count = document::MakeLeader(d.doc, v, &made);
    ASSERT_GT(count, 0);
    d.doc.AddPrimitive(count, &made[0]);
    Drawing back;
    Import(Export(d.doc), &back);
    const auto leaders = OfType(back.Heads(), geometry::OBJ_LEADER);
    ASSERT_EQ(leaders.size(), 1u);
    EXPECT_EQ(LeaderVertices(leaders[0]), c.back);
    EXPECT_TRUE(OfType(back.Heads(), geometry::OBJ_LINE).empty());
    EXPECT_TRUE(OfType(back.Heads(), geometry::OBJ_POLYLINE).empty());
  }
}

// The polyline a curve generates for its display is not written: the
// curve goes out once, as its control polygon, and comes back as one
// Bezier polyline without a plain polyline through its points (which
// would show a mark at every point).
TEST(SxfExport, ABezierCurveGoesOutOnceWithoutItsGeneratedPolyline) {
  Drawing d;
  d.Attributes(1);
  // One span: anchor, handle, handle, anchor, as the lines from each
  // anchor to its handle.
  const double xs[] = {0, 10, 20, 30}, ys[] = {0, 20, 20, 0};
  PrimitiveRecord curve[8] = {};
  ASSERT_GT(d.doc.MakePolyline(curve, 2, xs, ys, geometry::kPolyBezier, 0, 0, 0, 0), 0);
  curve[0].set_nrec(3);
  geometry::Set(curve, gf::polyline::ndivide, static_cast<std::uint8_t>(8));
  for (int half = 0; half < 2; ++half) {
    d.doc.MakeLine(&curve[1 + half], xs[2 * half], ys[2 * half], xs[2 * half + 1], ys[2 * half + 1], 0, 0);
    curve[1 + half].set_flag(curve[1 + half].flag() | geometry::kFlagMember);
  }
  ASSERT_GE(d.doc.AddPrimitive(3, curve), 0);
  ASSERT_GE(d.doc.RegenerateCurves(0), 0);
  int generated = 0;
  for (const PrimitiveRecord* r : OfType(d.Heads(), geometry::OBJ_POLYLINE))
    generated += geometry::IsGeneratedPolyline(*r);
  ASSERT_EQ(generated, 1);
  const std::string bytes = Export(d.doc);
  EXPECT_EQ(bytes.find("polyline_feature"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("spline_feature"), std::string::npos) << bytes;
  Drawing back;
  Import(bytes, &back);
  const auto polylines = OfType(back.Heads(), geometry::OBJ_POLYLINE);
  ASSERT_EQ(polylines.size(), 1u);
  EXPECT_EQ(geometry::Get(polylines[0], gf::polyline::polyid), geometry::kPolyBezier);
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

// The kinds a user sees as figures of their own, in order: the primitives
// outside the packages that block references, dimensions and leaders
// generate for their display.
std::vector<int> OwnFigures(const document::COrvaneDoc& doc) {
  std::vector<int> kinds;
  for (int i = 0; i < doc.used_count();) {
    const PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (r->type() == geometry::OBJ_PACKAGE) {
      i += geometry::Get(r, gf::package::packageid) != 0 ? std::max<int>(1, r->nrec()) : 1;
      continue;
    }
    kinds.push_back(r->type());
    i += std::max<int>(1, r->nrec());
  }
  return kinds;
}

std::string ExportAs(const document::COrvaneDoc& doc, SxfVariant variant) {
  SxfFile file;
  SxfOpenParameters parameters;
  parameters.mode = variant == SxfVariant::kAp202 ? 2 : 1;
  EXPECT_EQ(file.Open(variant == SxfVariant::kAp202 ? "out.p21" : "out.sfc", kSxfWrite, parameters), 0);
  EXPECT_EQ(ExportSxfDrawing(doc, {}, &file, nullptr), 1);
  std::string bytes, error;
  EXPECT_TRUE(file.WrittenBytes(&bytes, &error)) << error;
  return bytes;
}

// A block reference, a dimension and a leader each go out once, as
// themselves: the package each generates for its display (the placed copy
// of the block, the lines and arrows drawn) is not written beside it, in
// either form of the file.
TEST(SxfExport, WhatAFigureGeneratesForItsDisplayIsNotWrittenBesideIt) {
  struct Case {
    const char* what;
    std::function<int(Drawing*)> add;  // the owner's index
    std::function<int(document::COrvaneDoc&, int)> expand;
  };
  const Case cases[] = {
      {"a block reference",
       [](Drawing* d) {
         const int start = d->doc.used_count();
         d->doc.AddLine(0, 0, 10, 0, 0, 0);
         d->doc.AddLine(10, 0, 10, 10, 0, 0);
         d->doc.AddLine(10, 10, 0, 10, 0, 0);
         d->doc.AddLine(0, 10, 0, 0, 0, 0);
         EXPECT_EQ(d->doc.DefineBlock(start, "BOX", 0, 0, 0, 0), 1);
         d->doc.set_used_count(start);
         return d->doc.AddBlockReference("BOX", 100.5, 50.25, 0, 2, 2, 30);
       },
       [](document::COrvaneDoc& doc, int i) { return doc.ExpandBlockReference(i); }},
      {"a dimension",
       [](Drawing* d) {
         geometry::RecordBuffer made;
         const int count = document::MakeDimension(d->doc, document::StraightDimensionValues(), &made);
         EXPECT_GT(count, 0);
         return d->doc.AddPrimitive(count, &made[0]);
       },
       [](document::COrvaneDoc& doc, int i) { return doc.ExpandDimension(i); }},
      {"a leader",
       [](Drawing* d) {
         document::LeaderValues v;
         v.arrowstyle1 = 1;
         v.xs = {0, 10, 20};
         v.ys = {0, 10, 10};
         v.text_x = 25, v.text_y = 10;
         v.text = "NOTE";
         geometry::RecordBuffer made;
         const int count = document::MakeLeader(d->doc, v, &made);
         EXPECT_GT(count, 0);
         return d->doc.AddPrimitive(count, &made[0]);
       },
       [](document::COrvaneDoc& doc, int i) { return doc.ExpandLeader(i); }},
  };
  for (const Case& c : cases) {
    for (const SxfVariant variant : {SxfVariant::kPlain, SxfVariant::kAp202}) {
      SCOPED_TRACE(std::string(c.what) + (variant == SxfVariant::kAp202 ? " in P21" : " in SFC"));
      Drawing d;
      d.Attributes(1);
      d.doc.AddCircle(200, 100, 5, 0, 0);  // a figure beside it, kept as it is
      const int owner = c.add(&d);
      ASSERT_GE(owner, 0);
      ASSERT_GE(c.expand(d.doc, owner), 0);
      const std::vector<int> own = OwnFigures(d.doc);
      SxfFile file;
      SxfOpenParameters parameters;
      parameters.mode = variant == SxfVariant::kAp202 ? 2 : 1;
      ASSERT_EQ(file.OpenBytes(ExportAs(d.doc, variant), parameters), 0);
      Drawing back;
      ASSERT_EQ(ImportSxfDrawing(&file, &back.doc, nullptr), 1);
      EXPECT_EQ(OwnFigures(back.doc), own);
    }
  }
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

// A figure as the drawing shows it: its kind, its layer's name, its colour,
// and the points it is drawn through (a line's ends; an arc's centre, radius and
// ends, whichever way it runs), rounded to a micrometre.
struct ShownFigure {
  int type;
  std::string layer;
  int colour;
  std::vector<long long> at;
  bool operator<(const ShownFigure& o) const {
    return std::tie(type, layer, colour, at) < std::tie(o.type, o.layer, o.colour, o.at);
  }
  bool operator==(const ShownFigure& o) const {
    return std::tie(type, layer, colour, at) == std::tie(o.type, o.layer, o.colour, o.at);
  }
};
std::ostream& operator<<(std::ostream& out, const ShownFigure& f) {
  out << f.type << " on " << platform::Cp932ToUtf8(f.layer) << " in " << f.colour << ":";
  for (long long v : f.at) out << ' ' << v / 1000.0;
  return out;
}

// Every line and arc the drawing shows, top level and inside the packages
// its references show, sorted.
std::vector<ShownFigure> ShownLinesAndArcs(document::COrvaneDoc& doc) {
  EXPECT_GE(doc.RegenerateBlockReferences(0), 0);
  const auto um = [](double v) { return std::llround(v * 1000); };
  std::vector<ShownFigure> shown;
  for (int i = 0; i < doc.used_count();) {
    const PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::EMARK) break;
    if (r->type() == geometry::OBJ_LINE) {
      std::vector<long long> ends = {um(geometry::Get(r, gf::line::x1)), um(geometry::Get(r, gf::line::y1)),
                                     um(geometry::Get(r, gf::line::x2)), um(geometry::Get(r, gf::line::y2))};
      if (std::tie(ends[2], ends[3]) < std::tie(ends[0], ends[1])) std::swap_ranges(ends.begin(), ends.begin() + 2, ends.begin() + 2);
      shown.push_back({r->type(), doc.layer_table()[r->layer()].name(), r->color(), ends});
    } else if (r->type() == geometry::OBJ_ARC) {
      const double cx = geometry::Get(r, gf::circle::x), cy = geometry::Get(r, gf::circle::y);
      const double radius = geometry::Get(r, gf::circle::r);
      std::vector<std::pair<long long, long long>> ends;
      for (double degrees : {geometry::Get(r, gf::circle::sdeg), geometry::Get(r, gf::circle::edeg)})
        ends.push_back({um(cx + radius * std::cos(degrees * M_PI / 180)), um(cy + radius * std::sin(degrees * M_PI / 180))});
      std::sort(ends.begin(), ends.end());
      shown.push_back({r->type(), doc.layer_table()[r->layer()].name(), r->color(),
                       {um(cx), um(cy), um(radius), ends[0].first, ends[0].second, ends[1].first, ends[1].second}});
    }
    i += r->type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r->nrec());
  }
  std::sort(shown.begin(), shown.end());
  return shown;
}

// A block placed mirrored (a negative scale) has no placing in the file
// that holds it: it goes out as the figures it shows, where it shows them,
// and comes back as they were drawn; the same block placed unmirrored
// beside it stays a reference, in a drawing part (also when placed in 3D,
// turned about x, which plane figures do not follow), and so does a block
// that places another one mirrored inside it. In both forms of the file.
TEST(SxfExport, AMirroredReferenceComesBackAsItShowed) {
  for (const SxfVariant variant : {SxfVariant::kPlain, SxfVariant::kAp202}) {
    SCOPED_TRACE(variant == SxfVariant::kAp202 ? "P21" : "SFC");
    Drawing d;
    const char* names[] = {"通路", "壁", "建具", "家具"};
    for (int layer = 2; layer <= 5; ++layer) d.doc.layer_table()[layer].set_name(Sjis(names[layer - 2]));
    int start = d.doc.used_count();
    d.Attributes(3, 5, 2, 1);
    d.doc.AddLine(0, 0, 10.5, 0, 0, 0);
    d.doc.AddLine(0, 0, 0, 6.25, 0, 0);
    d.Attributes(4, 6, 1, 1);
    d.doc.AddArc(5.5, 2.25, 2.5, 10.25, 80.5, 0, 0);
    ASSERT_EQ(d.doc.DefineBlock(start, "MIR", 0, 0, 0, 0), 1);
    d.doc.set_used_count(start);
    // A block that holds MIR mirrored across its y axis and a line of its own.
    start = d.doc.used_count();
    d.Attributes(2, 3, 1, 1);
    const int inner = d.doc.AddBlockReference("MIR", 20.5, 0, 0, -1, 1, 0);
    ASSERT_GE(inner, 0);
    ASSERT_GE(d.doc.ExpandBlockReference(inner), 0);  // as BLOCK registers what the drawing shows
    d.doc.AddLine(0, 0, 30.25, 0, 0, 0);
    ASSERT_EQ(d.doc.DefineBlock(start, "PAIR", 0, 0, 0, 0), 1);
    d.doc.set_used_count(start);

    d.Attributes(5, 2, 1, 1);
    ASSERT_GE(d.doc.AddBlockReference("MIR", 100.5, 50.25, 0, -2, 1.5, 30.5), 0);
    ASSERT_GE(d.doc.AddBlockReference("MIR", 200.25, 80.75, 0, 2, 2, 0), 0);
    ASSERT_GE(d.doc.AddBlockReferenceEx("MIR", 300.5, 60.125, 0, 1, 1, 0, 180, 0, 1), 0);
    ASSERT_GE(d.doc.AddBlockReference("PAIR", 150.75, 200.5, 0, 1.5, 1.5, 45), 0);
    const std::vector<ShownFigure> drawn = ShownLinesAndArcs(d.doc);
    ASSERT_EQ(drawn.size(), 4 * 3 + 1u);

    const std::string bytes = ExportAs(d.doc, variant);
    SxfFile file;
    SxfOpenParameters parameters;
    parameters.mode = variant == SxfVariant::kAp202 ? 2 : 1;
    ASSERT_EQ(file.OpenBytes(bytes, parameters), 0);
    Drawing back;
    ASSERT_EQ(ImportSxfDrawing(&file, &back.doc, nullptr), 1);
    EXPECT_EQ(ShownLinesAndArcs(back.doc), drawn) << bytes;
    // The unmirrored placings of MIR and PAIR stay references.
    std::vector<std::pair<std::string, double>> references;
    for (const PrimitiveRecord* r : OfType(back.Heads(), geometry::OBJ_BLOCK))
      references.push_back({geometry::GetText(r, geometry::RecordText{0, 32, 32}), r[1].Get<double>(16)});
    std::sort(references.begin(), references.end());
    const std::vector<std::pair<std::string, double>> kept = {{"MIR", 200.25}, {"MIR", 300.5}, {"PAIR", 150.75}};
    EXPECT_EQ(references, kept);
  }
}

}  // namespace
}  // namespace exchange::sxf
