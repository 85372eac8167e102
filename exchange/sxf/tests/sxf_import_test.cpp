#include "exchange/sxf/sxf_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/orvane_doc.h"
#include "document/leaders.h"
#include "text/text_services.h"
#include "fileio/block_files.h"
#include "geometry/primitive_record.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

namespace gf = geometry::fields;
using geometry::PrimitiveRecord;

std::string FixturePath(const std::string& name) { return std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name; }
std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

std::string Wrap(const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n" + data + "ENDSEC;\nEND-ISO-10303-21;\n";
}
std::string Sxf(const std::string& instance) { return "/*SXF\n#1 = " + instance + "\nSXF*/\n"; }

struct Imported {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc doc;
  SxfImportReport report;
  std::vector<const PrimitiveRecord*> heads;

  void Run(SxfFile* file) {
    ASSERT_EQ(doc.InitDrawingData(), 1);
    ASSERT_EQ(ImportSxfDrawing(file, &doc, &report), 1);
    for (int i = 0; i < doc.used_count();) {
      const PrimitiveRecord* r = doc.RecordAt(i);
      heads.push_back(r);
      i += r->type() == geometry::OBJ_PACKAGE ? 1 : std::max<int>(1, r->nrec());
    }
  }
  // A fixture's path, or (with bytes set) the file's text.
  explicit Imported(const std::string& source, bool bytes = false) {
    SxfFile file;
    EXPECT_EQ(bytes ? file.OpenBytes(source) : file.Open(source, kSxfRead, {}), 0);
    Run(&file);
  }
  std::vector<const PrimitiveRecord*> OfType(int type) const {
    std::vector<const PrimitiveRecord*> found;
    for (const PrimitiveRecord* r : heads)
      if (r->type() == type) found.push_back(r);
    return found;
  }
};

TEST(SxfImport, TablesBecomeTheDrawingsLayersColoursLineTypesAndWidths) {
  Imported in(FixturePath("tables.sfc"));
  const document::AttributeEntry* layers = in.doc.layer_table();
  EXPECT_EQ(layers[1].name(), Sjis("基準線"));
  EXPECT_FALSE(in.doc.IsLayerHidden(1));
  EXPECT_TRUE(in.doc.IsLayerHidden(2));
  const document::AttributeEntry* ltypes = in.doc.ltype_table();
  // "chain" is the drawing's line type 4 with kind 3; "$$dashed_7" (user
  // code 16) is dashed, kind 1, with pitches in hundredths.
  EXPECT_EQ(ltypes[4].name(), "chain");
  EXPECT_EQ(ltypes[4].Get<std::int16_t>(document::ltype_entry::kClass), 3);
  EXPECT_EQ(ltypes[4].Get<std::uint16_t>(document::ltype_entry::kPattern + 2), 150);
  EXPECT_EQ(ltypes[16].name(), "$$dashed_7");
  EXPECT_EQ(ltypes[16].Get<std::int16_t>(document::ltype_entry::kClass), 1);
  EXPECT_EQ(ltypes[16].Get<std::uint16_t>(document::ltype_entry::kPattern), 625);
  EXPECT_EQ(ltypes[16].Get<std::uint16_t>(document::ltype_entry::kPattern + 4), 0);
  const document::AttributeEntry* colours = in.doc.color_table();
  EXPECT_EQ(colours[16].name(), "black");
  EXPECT_EQ(colours[2].name(), "red");
  EXPECT_EQ(colours[1].Get<std::uint32_t>(document::color_entry::kColor), document::PaletteRgb(0, 0, 255));
  EXPECT_EQ(colours[17].Get<std::uint32_t>(document::color_entry::kColor), 0x1E140Au);  // plain RGB 10, 20, 30
  // The widths where the width table shows them, and in the field drawings
  // read before have held them in.
  const document::AttributeEntry* widths = in.doc.width_table();
  const int expected_widths[][2] = {{1, 13}, {2, 35}, {9, 200}, {10, 0}};
  for (const auto& [w, hundredths] : expected_widths) {
    EXPECT_EQ(widths[w].Get<std::uint16_t>(document::width_entry::kPenWidth), hundredths) << w;
    EXPECT_EQ(widths[w].Get<std::uint16_t>(document::width_entry::kValue), hundredths) << w;
  }
}

TEST(SxfImport, MappingTablesOfCodes) {
  const int markers[][2] = {{1, 8}, {2, 4}, {3, 1}, {4, 2}, {5, 5}, {6, 9}, {7, 3}, {8, 0}, {9, 0}, {0, 0}};
  for (const auto& m : markers) EXPECT_EQ(PointStyleOfMarker(m[0]), m[1]) << m[0];
  EXPECT_EQ(PatternKindOfName("$$dashed_7"), 1);
  EXPECT_EQ(PatternKindOfName("$$chain double dash_9"), 4);
  EXPECT_EQ(PatternKindOfName("$$dotted_3"), 2);
  EXPECT_EQ(PatternKindOfName("free"), 0);
  EXPECT_EQ(DrawingColourOfPredefined(1), 16);
  EXPECT_EQ(DrawingColourOfPredefined(15), 8);
  EXPECT_EQ(DrawingLineTypeOfPredefined(3), 6);
  EXPECT_EQ(PatternKindOfPredefined(7), 2);
}

// The sheet is A3 landscape; the partial drawing placed at 1/100 sets the
// drawing's scale, and its features land at their own size, moved by the
// placement's position over the scale.
TEST(SxfImport, APartialDrawingIsPlacedOntoTheSheetAtItsScale) {
  Imported in(FixturePath("drawing.sfc"));
  const document::PageSettings& page = in.doc.page_settings();
  EXPECT_DOUBLE_EQ(page.drawing_scale, 0.01);
  EXPECT_EQ(page.paper_size_index, 4);
  EXPECT_EQ(page.paper_orientation, 0);
  EXPECT_DOUBLE_EQ(page.paper_width, 420);
  EXPECT_DOUBLE_EQ(page.paper_height, 297);
  EXPECT_DOUBLE_EQ(page.paper_origin_y, 29700);
  EXPECT_EQ(in.doc.comment(), Sjis("図面 A3"));

  const auto lines = in.OfType(geometry::OBJ_LINE);
  ASSERT_FALSE(lines.empty());
  // The line of layer code 300 lands on layer 255 with user colour 17 and
  // user line type 16.
  const PrimitiveRecord* line = nullptr;
  for (const PrimitiveRecord* r : lines)
    if (r->layer() == 255) line = r;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->color(), 17);
  EXPECT_EQ(line->ltype(), 16);
  EXPECT_EQ(line->width(), 2);
  EXPECT_NEAR(geometry::Get(line, gf::line::x1), 1000, 1e-9);
  EXPECT_NEAR(geometry::Get(line, gf::line::y1), 1000, 1e-9);
  EXPECT_NEAR(geometry::Get(line, gf::line::x2), 1100, 1e-9);
  EXPECT_NEAR(geometry::Get(line, gf::line::y2), 1050, 1e-9);

  const auto points = in.OfType(geometry::OBJ_POINT);
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(geometry::Get(points[0], gf::point::kind), 1);  // marker 3

  // The clockwise arc (the others are the fills' outlines).
  const PrimitiveRecord* arc = nullptr;
  for (const PrimitiveRecord* r : in.OfType(geometry::OBJ_ARC))
    if (r->flag() & geometry::kFlagReversed) arc = r;
  ASSERT_NE(arc, nullptr);
  EXPECT_NEAR(geometry::Get(arc, gf::circle::x), 1000, 1e-9);
  EXPECT_DOUBLE_EQ(geometry::Get(arc, gf::circle::sdeg), 120);
  EXPECT_DOUBLE_EQ(geometry::Get(arc, gf::circle::edeg), 30);
}

TEST(SxfImport, AGroupBecomesAPackageWithItsTextTurnedForVerticalWriting) {
  Imported in(FixturePath("drawing.sfc"));
  const auto packages = in.OfType(geometry::OBJ_PACKAGE);
  ASSERT_EQ(packages.size(), 1u);
  EXPECT_EQ(geometry::GetText(packages[0], geometry::RecordText{0, 32, 32}), Sjis("グループ1"));
  EXPECT_EQ(packages[0]->nrec(), 1 + 1 + geometry::TextRecordCount(Sjis("表示\\文字's").size()));
  EXPECT_EQ(geometry::Get(packages[0], gf::package::packageid), 0);
  const auto texts = in.OfType(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 1u);
  // 90 + 270 = 360 is stored as 0, then the group's placement turns it by 15.
  EXPECT_NEAR(geometry::Get(texts[0], gf::text::kaiten), 15, 1e-9);
  EXPECT_EQ(geometry::Get(texts[0], gf::text::tateflag), 1);
}

TEST(SxfImport, AVerticalTextAtNinetyDegreesIsStoredAtZero) {
  Imported in(Wrap(
      Sxf("text_string_feature('1','1','1','AB','0.0','0.0','10.0','3.0','2.0','90.0','0.0','1','2')") +
      Sxf("text_string_feature('1','1','1','C','0.0','0.0','3.5','14.0','1.0','30.0','0.0','5','1')") +
      Sxf("drawing_sheet_feature('s','3','1','420','297')")), true);
  const auto texts = in.OfType(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_DOUBLE_EQ(geometry::Get(texts[0], gf::text::kaiten), 0);
  // Vertical: height (10 - 1 x 2) / 2 per character, alignment 1 -> 2.
  EXPECT_DOUBLE_EQ(geometry::Get(texts[0], gf::text::takasa), 4);
  EXPECT_EQ(geometry::Get(texts[0], gf::text::genten), 2);
  // One character takes the whole width; alignment 5 -> 5.
  EXPECT_DOUBLE_EQ(geometry::Get(texts[1], gf::text::haba), 14);
  EXPECT_EQ(geometry::Get(texts[1], gf::text::genten), 5);
}

// Texts one after another that differ in font, spacing, slant or direction
// each keep their own (the style a run of like texts shares is made anew
// when any of these changes, and again when it changes back).
TEST(SxfImport, EachTextKeepsItsFontSpacingSlantAndDirection) {
  const struct {
    int font;
    double spacing, slant;
    int direction;
  } kTexts[] = {{1, 1, 0, 1}, {2, 1, 0, 1}, {1, 2, 0, 1}, {1, 2, 15, 1}, {1, 2, 15, 2}, {1, 1, 0, 1}, {2, 1, 0, 1}};
  std::string data = Sxf("text_font_feature('NoSuchFace')");
  for (const auto& t : kTexts)
    data += Sxf("text_string_feature('1','1','" + std::to_string(t.font) + "','AB','0.0','0.0','10.0','3.0','" +
                std::to_string(t.spacing) + "','0.0','" + std::to_string(t.slant) + "','1','" +
                std::to_string(t.direction) + "')");
  Imported in(Wrap(data + Sxf("drawing_sheet_feature('s','3','1','420','297')")), true);
  const auto texts = in.OfType(geometry::OBJ_TEXT);
  ASSERT_EQ(texts.size(), std::size(kTexts));
  for (std::size_t i = 0; i < std::size(kTexts); ++i) {
    SCOPED_TRACE(i);
    const auto& t = kTexts[i];
    EXPECT_DOUBLE_EQ(geometry::Get(texts[i], gf::text::kankaku), t.spacing);
    EXPECT_DOUBLE_EQ(geometry::Get(texts[i], gf::text::katamuki), t.slant);
    EXPECT_EQ(geometry::Get(texts[i], gf::text::tateflag), t.direction == 2 ? 1 : 0);
    // The face of the table's font is named although the system lacks it;
    // a code the table has no font for names none.
    EXPECT_EQ(geometry::GetText(texts[i], gf::text::facename), t.font == 1 ? "NoSuchFace" : "");
  }
}

// Cubic segments need four points each; counts that are multiples of 3 do
// not read past the last point.
TEST(SxfImport, SplinesTakeOnlyTheSegmentsWhosePointsArePresent) {
  const struct {
    int points;
    int records;  // 0: nothing
  } cases[] = {{2, 0}, {3, 0}, {4, 3}, {6, 3}, {7, 5}, {9, 5}};
  for (const auto& c : cases) {
    std::string xs, ys;
    for (int i = 0; i < c.points; ++i) {
      xs += std::string(i ? "," : "") + "'" + std::to_string(i) + ".0'";
      ys += std::string(i ? "," : "") + "'" + std::to_string(i % 2) + ".0'";
    }
    Imported in(
        Wrap(Sxf("spline_feature('1','1','1','1','0','" + std::to_string(c.points) + "',(" + xs + "),(" + ys +
                 "))") +
             Sxf("drawing_sheet_feature('s','3','1','420','297')")), true);
    const auto curves = in.OfType(geometry::OBJ_POLYLINE);
    if (c.records == 0) {
      EXPECT_TRUE(curves.empty()) << c.points;
      continue;
    }
    ASSERT_EQ(curves.size(), 1u) << c.points;
    EXPECT_EQ(curves[0]->nrec(), c.records) << c.points;
    EXPECT_EQ(geometry::Get(curves[0], gf::polyline::polyid), 4);
    EXPECT_EQ(geometry::Get(curves[0], gf::polyline::polyflag) & 1, 1);  // closed
    const PrimitiveRecord* last = curves[0] + c.records - 1;
    EXPECT_DOUBLE_EQ(geometry::Get(last, gf::line::x2), 3.0 * ((c.records - 1) / 2));
  }
}

TEST(SxfImport, APartIsABlockReferenceAndAZeroScaleCountsAsOne) {
  Imported in(
      Wrap(Sxf("line_feature('1','1','1','1','0.0','0.0','10.0','0.0')") + Sxf("sfig_org_feature('P','4')") +
           Sxf("sfig_locate_feature('3','P','5.0','6.0','0.0','0.0','2.0')") +
           Sxf("drawing_sheet_feature('s','9','0','500','300')")), true);
  EXPECT_EQ(in.doc.page_settings().paper_size_index, 0);
  EXPECT_DOUBLE_EQ(in.doc.page_settings().paper_width, 500);
  EXPECT_EQ(in.doc.page_settings().paper_orientation, 1);
  const auto blocks = in.OfType(geometry::OBJ_BLOCK);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0]->layer(), 3);
  EXPECT_EQ(geometry::GetText(blocks[0], geometry::RecordText{0, 32, 32}), "P");
  EXPECT_DOUBLE_EQ(blocks[0][1].Get<double>(16), 5);
  EXPECT_DOUBLE_EQ(blocks[0][1].Get<double>(40), 1);  // scale x 0 -> 1
  EXPECT_DOUBLE_EQ(blocks[0][1].Get<double>(48), 2);
  ASSERT_NE(in.doc.FindBlock("P"), nullptr);
  EXPECT_EQ(document::BlockRecordCount(*in.doc.FindBlock("P")), 1);
}

// A partial drawing placed whole goes into the drawing where the sheet
// places it, before and after the sheet's own features, once per placement,
// whether its records are added as they are made (it is the last figure and
// the sheet's first feature places it, once) or held until placed.
TEST(SxfImport, APartialDrawingPlacedWholeLandsWhereTheSheetPlacesIt) {
  auto line = [](int x) {
    const std::string at = std::to_string(x) + ".0";
    return Sxf("line_feature('1','1','1','1','" + at + "','0.0','" + at + "','5.0')");
  };
  const std::string partial = line(1) + line(2) + Sxf("sfig_org_feature('P','1')");
  const std::string group = line(5) + Sxf("sfig_org_feature('G','3')");
  const std::string place_p = Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','1.0','1.0')");
  const std::string place_g = Sxf("sfig_locate_feature('1','G','0.0','0.0','0.0','1.0','1.0')");
  const std::string sheet = Sxf("drawing_sheet_feature('s','3','1','420','297')");
  const struct {
    const char* what;
    std::string data;
    std::vector<int> xs;  // the lines' x in the drawing's order
    int features;
  } cases[] = {
      {"placed first", partial + place_p + line(9) + sheet, {1, 2, 9}, 4},
      {"placed after a line", partial + line(9) + place_p + sheet, {9, 1, 2}, 4},
      {"placed twice", partial + place_p + line(9) + place_p + sheet, {1, 2, 9, 1, 2}, 5},
      {"a group read after it", partial + group + place_p + place_g + sheet, {1, 2, 5}, 5},
      {"last figure, after a group", group + partial + place_p + place_g + sheet, {1, 2, 5}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Imported in(Wrap(c.data), true);
    std::vector<int> xs;
    for (int i = 0; i < in.doc.used_count(); ++i)
      if (in.doc.RecordAt(i)->type() == geometry::OBJ_LINE)
        xs.push_back(static_cast<int>(geometry::Get(in.doc.RecordAt(i), gf::line::x1)));
    EXPECT_EQ(xs, c.xs);
    EXPECT_EQ(in.report.features, c.features);
  }
}

// A figure that its placement or the sheet's scale carries past the largest
// number is left out and named: its coordinates would be infinities in the
// drawing and in every file saved from it. What stays within is kept as read.
TEST(SxfImport, AFigureCarriedPastTheLargestNumberIsLeftOutAndNamed) {
  const std::string line_at_0 = Sxf("line_feature('1','1','1','1','0.5','0.25','10.5','0.25')");
  const std::string partial = line_at_0 + Sxf("sfig_org_feature('P','1')");
  const std::string at_scale = Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','0.01','0.01')");
  const std::string kept_line = Sxf("line_feature('1','1','1','1','1.5','2.5','3.5','4.5')");
  const std::string sheet = Sxf("drawing_sheet_feature('s','3','1','420','297')");
  const struct {
    const char* what;
    std::string data;
    const char* dropped;  // the start of the note
    std::vector<double> x1s;  // the lines kept, in the drawing's order
  } cases[] = {
      {"placed far out, then taken to the drawing's scale",
       partial + Sxf("sfig_locate_feature('1','P','1.0E307','0.0','0.0','0.01','0.01')") + kept_line + sheet,
       "SFIG_LOCATE", {150}},
      {"placed at a scale past the largest number",
       partial + Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','1.0E308','1.0E308')") + at_scale + kept_line +
           sheet,
       "SFIG_LOCATE", {0.5, 150}},
      {"a sheet line taken to the drawing's scale",
       partial + at_scale + Sxf("line_feature('1','1','1','1','1.0E307','0.0','1.0','0.0')") + kept_line + sheet,
       "LINE", {0.5, 150}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Imported in(Wrap(c.data), true);
    std::vector<double> x1s;
    for (const PrimitiveRecord* r : in.OfType(geometry::OBJ_LINE)) {
      EXPECT_TRUE(std::isfinite(geometry::Get(r, gf::line::x1)) && std::isfinite(geometry::Get(r, gf::line::x2)) &&
                  std::isfinite(geometry::Get(r, gf::line::y1)) && std::isfinite(geometry::Get(r, gf::line::y2)));
      x1s.push_back(geometry::Get(r, gf::line::x1));
    }
    EXPECT_EQ(x1s, c.x1s);
    ASSERT_EQ(in.report.dropped.size(), 1u);
    EXPECT_EQ(in.report.dropped[0].rfind(c.dropped, 0), 0u) << in.report.dropped[0];
    EXPECT_EQ(in.report.features, static_cast<int>(c.x1s.size()) + 1);  // and the placement of P at its scale
  }
}

// The first assembly's features converted while the file is read give the
// drawing an import after the reading gives, record for record, with the
// same count and notes; what cannot be gone on from is taken out again.
TEST(SxfImport, ConvertingWhileTheFileIsReadGivesTheSameDrawing) {
  auto line = [](int x) {
    const std::string at = std::to_string(x) + ".0";
    return Sxf("line_feature('1','1','1','1','" + at + "','0.0','" + at + "','5.0')");
  };
  std::string many;  // more than the reading hands over at a time
  for (int x = 0; x < 700; ++x) many += line(x);
  const std::string text = Sxf("text_string_feature('1','1','1','" + Sjis("壁") +
                               "','5.0','5.0','3.0','3.0','0.0','0.0','0.0','1','1')");
  const std::string one_point = Sxf("polyline_feature('1','1','1','1','1',('0.0'),('0.0'))");
  const std::string hatch = Sxf("externally_defined_hatch_feature('1','brick')");
  const std::string tables = Sxf("layer_feature('A','1')") + Sxf("pre_defined_colour_feature('red')");
  const std::string late_table = Sxf("layer_feature('B','1')");
  const std::string partial = Sxf("sfig_org_feature('P','1')");
  const std::string place = Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','1.0','1.0')");
  const std::string moved = Sxf("sfig_locate_feature('1','P','10.0','0.0','0.0','1.0','1.0')");
  const std::string sheet = Sxf("drawing_sheet_feature('s','3','1','420','297')");
  const struct {
    const char* what;
    std::string data;
    bool went_on;
  } cases[] = {
      {"placed whole", tables + many + text + one_point + line(1) + partial + place + line(9) + sheet, true},
      {"a kind converted after the reading", tables + many + hatch + text + line(2) + partial + place + sheet, true},
      {"placed moved", tables + many + text + partial + moved + sheet, false},
      {"a table after the first feature", tables + many + late_table + line(3) + partial + place + sheet, false},
      {"placed twice", tables + many + partial + place + place + sheet, false},
      {"a group first", many + Sxf("sfig_org_feature('G','3')") + line(4) + partial +
                            Sxf("sfig_locate_feature('1','G','0.0','0.0','0.0','1.0','1.0')") + place + sheet,
       false},
      {"no sheet", tables + many + partial, false},
      {"features of no assembly", tables + many, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Imported after(Wrap(c.data), true);
    document::BasicTextStyles styles;
    document::ScopedTextStyles scoped{&styles};
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(), 1);
    SxfImportReport report;
    SxfEarlyImport early(&doc);
    SxfFile file;
    ASSERT_EQ(file.OpenBytes(Wrap(c.data), {}, early.feed()), 0);
    ASSERT_EQ(ImportSxfDrawing(&file, &doc, &report, nullptr, &early), 1);
    EXPECT_EQ(early.went_on(), c.went_on);
    // The kinds the import tallied, when it tells them, are what a walk over
    // the records finds: the open skips its own walk on them.
    auto tally_holds = [](const SxfImportReport& told, const document::COrvaneDoc& records) {
      return !told.kinds || *told.kinds == fileio::KindsHeld(records);
    };
    EXPECT_TRUE(tally_holds(after.report, after.doc));
    EXPECT_TRUE(tally_holds(report, doc));
    if (c.went_on) EXPECT_TRUE(report.kinds.has_value());
    ASSERT_EQ(doc.used_count(), after.doc.used_count());
    EXPECT_EQ(std::memcmp(doc.RecordAt(0), after.doc.RecordAt(0), sizeof(PrimitiveRecord) * (doc.used_count() + 1)),
              0);
    EXPECT_EQ(doc.live_count(), after.doc.live_count());
    EXPECT_EQ(report.features, after.report.features);
    EXPECT_EQ(report.dropped, after.report.dropped);
  }
}

// A file that fails after its first assembly leaves no record of it.
TEST(SxfImport, AFileThatFailsLeavesNothingConvertedWhileItWasRead) {
  std::string many;
  for (int x = 0; x < 700; ++x)
    many += Sxf("line_feature('1','1','1','1','" + std::to_string(x) + ".0','0.0','1.0','5.0')");
  const std::string figure = many + Sxf("sfig_org_feature('P','1')");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"unclosed comment", Wrap(figure + "/*SXF\n#9 = line_feature(")},
      {"no end of the data", "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n" + figure},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    document::BasicTextStyles styles;
    document::ScopedTextStyles scoped{&styles};
    document::COrvaneDoc doc, fresh;
    ASSERT_EQ(doc.InitDrawingData(), 1);
    ASSERT_EQ(fresh.InitDrawingData(), 1);
    {
      SxfEarlyImport early(&doc);
      SxfFile file;
      EXPECT_LT(file.OpenBytes(c.text, {}, early.feed()), 0);
    }
    EXPECT_EQ(doc.used_count(), fresh.used_count());
    EXPECT_EQ(doc.live_count(), fresh.live_count());
    EXPECT_EQ(std::memcmp(doc.RecordAt(0), fresh.RecordAt(0), sizeof(PrimitiveRecord) * (doc.used_count() + 1)), 0);
  }
}

TEST(SxfImport, AFileWithoutASheetKeepsTheNewDrawingsPaper) {
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped{&styles};
  document::COrvaneDoc fresh;
  ASSERT_EQ(fresh.InitDrawingData(), 1);
  Imported in(Wrap(Sxf("layer_feature('a','1')")), true);
  EXPECT_EQ(in.doc.page_settings().paper_size_index, fresh.page_settings().paper_size_index);
  EXPECT_DOUBLE_EQ(in.doc.page_settings().paper_width, fresh.page_settings().paper_width);
  EXPECT_TRUE(in.heads.empty());
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

TEST(SxfImport, ArrowCodesBecomeArrowShapes) {
  const int shapes[] = {0, 6, 9, 2, 1, 10, 7, 3, 12, 4, 11, 5};
  for (int code = 0; code < 12; ++code) EXPECT_EQ(ArrowShapeOfCode(code), shapes[code]) << code;
  EXPECT_EQ(ArrowShapeOfCode(12), 0);
}

// Inside a partial drawing at 1/100: an arrow of 1 mm on the paper becomes
// 250 long and 250 wide, or 750 wide for the shapes 4-7 (SXF code 6 gives 7).
TEST(SxfImport, LabelsAndBalloonsAreLeadersWithArrowsInDrawingUnits) {
  const std::string label2 =
      "label_feature('1','1','1','1','2',('0.0','100.0'),('0.0','100.0'),'4','1.0',"
      "'1','1','A','100.0','100.0','300.0','200.0','0.0','0.0','0.0','1','1')";
  const std::string label1 =
      "label_feature('1','1','1','1','1',('0.0'),('0.0'),'4','1.0',"
      "'1','1','A','100.0','100.0','300.0','200.0','0.0','0.0','0.0','1','1')";
  const std::string balloon =
      "balloon_feature('1','1','1','1','2',('0.0','50.0'),('0.0','50.0'),'60.0','60.0','10.0','6','1.0',"
      "'0','1','','60.0','60.0','300.0','200.0','0.0','0.0','0.0','5','1')";
  Imported in(Wrap(Sxf(label2) + Sxf(label1) + Sxf(balloon) + Sxf("sfig_org_feature('P','1')") +
                   Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','0.01','0.01')") +
                   Sxf("drawing_sheet_feature('s','3','1','420','297')")),
              true);
  const auto leaders = in.OfType(geometry::OBJ_LEADER);
  ASSERT_EQ(leaders.size(), 2u);  // the label of one vertex gives nothing
  EXPECT_EQ(geometry::Get(leaders[0], document::lead::leadid), 1);
  EXPECT_EQ(geometry::Get(leaders[0], document::lead::arrowstyle1), 1);
  EXPECT_DOUBLE_EQ(geometry::Get(leaders[0], document::lead::sa1), 250);
  EXPECT_DOUBLE_EQ(geometry::Get(leaders[0], document::lead::sa2), 250);
  EXPECT_EQ(geometry::Get(leaders[1], document::lead::leadid), document::lead::kEllipseFrame);
  EXPECT_EQ(geometry::Get(leaders[1], document::lead::arrowstyle1), 7);
  EXPECT_DOUBLE_EQ(geometry::Get(leaders[1], document::lead::sa1), 250);
  EXPECT_DOUBLE_EQ(geometry::Get(leaders[1], document::lead::sa2), 750);
  EXPECT_TRUE(geometry::Get(leaders[1], document::lead::ledadflag) & document::lead::kNoText);
  EXPECT_FALSE(in.report.dropped.empty());
}

// Inside a part the arrow size is divided by the drawing's scale times the
// scale x of the part's first reference (its size, not its mirroring).
TEST(SxfImport, ArrowsInsideAPartFollowTheScaleOfItsFirstReference) {
  const std::string label =
      "label_feature('1','1','1','1','2',('0.0','100.0'),('0.0','100.0'),'4','1.0',"
      "'1','1','A','100.0','100.0','300.0','200.0','0.0','0.0','0.0','1','1')";
  for (const char* scale_x : {"2.0", "-2.0"}) {
    Imported in(Wrap(Sxf(label) + Sxf("sfig_org_feature('B','4')") +
                     Sxf(std::string("sfig_locate_feature('1','B','10.0','0.0','0.0','") + scale_x + "','2.0')") +
                     Sxf("sfig_locate_feature('1','B','90.0','0.0','0.0','5.0','5.0')") +
                     Sxf("sfig_org_feature('P','1')") +
                     Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','0.01','0.01')") +
                     Sxf("drawing_sheet_feature('s','3','1','420','297')")),
                true);
    const int index = in.doc.block_table().Find("B");
    ASSERT_GE(index, 0) << scale_x;
    const PrimitiveRecord& leader = (*in.doc.block_table().records(index))[0];
    ASSERT_EQ(leader.type(), geometry::OBJ_LEADER);
    EXPECT_DOUBLE_EQ(geometry::Get(&leader, document::lead::sa1), 125) << scale_x;  // 1 / (0.01 * 2) * 2.5
    EXPECT_DOUBLE_EQ(geometry::Get(&leader, document::lead::sa2), 125) << scale_x;
  }
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

// A linear dimension in a partial drawing at 1/100. Extension line 1 meets
// the dimension line at its start; extension line 2 is parallel to it, so
// the SXF end is kept; arrows of 1 mm of shape 6 (code 1) become 250 and
// 750.
TEST(SxfImport, ALinearDimensionFillsItsHeaderAndSubRecords) {
  const std::string linear =
      "linear_dim_feature('1','1','1','1','10.0','0.0','100.0','0.0',"
      "'1','0.0','-10.0','0.0','-2.0','0.0','1.0',"
      "'1','100.0','5.0','120.0','5.0','130.0','5.0',"
      "'1','0','0.0','0.0','1.0','1','0','100.0','0.0','1.0',"
      "'1','1','100','50.0','1.0','3.5','10.5','0.0','0.0','0.0','2','1')";
  Imported in(Wrap(Sxf(linear) + Sxf("sfig_org_feature('P','1')") +
                   Sxf("sfig_locate_feature('1','P','0.0','0.0','0.0','0.01','0.01')") +
                   Sxf("drawing_sheet_feature('s','3','1','420','297')")),
              true);
  const auto dims = in.OfType(geometry::OBJ_DIM);
  ASSERT_EQ(dims.size(), 1u);
  const PrimitiveRecord* d = dims[0];
  EXPECT_EQ(d->bytes[16], 1);
  EXPECT_EQ(d->bytes[17], 0x20);
  EXPECT_EQ(d->bytes[19], 6);
  EXPECT_EQ(d->bytes[20], 0);
  EXPECT_EQ(d->bytes[21], 6);
  EXPECT_EQ(d->bytes[23], 51);
  ASSERT_GE(d->nrec(), 6);
  EXPECT_EQ(d[1].type(), geometry::OBJ2_DIML);
  EXPECT_DOUBLE_EQ(d[1].Get<double>(16), 0);    // start moved to extension line 1
  EXPECT_DOUBLE_EQ(d[1].Get<double>(32), 100);  // end kept
  EXPECT_DOUBLE_EQ(d[1].Get<double>(48), 10);   // SXF start to start
  EXPECT_EQ(d[2].type(), geometry::OBJ2_EXTL);
  EXPECT_DOUBLE_EQ(d[2].Get<double>(24), -10);  // point 0
  EXPECT_DOUBLE_EQ(d[2].Get<double>(32), 8);    // point 0 to point 1
  EXPECT_DOUBLE_EQ(d[2].Get<double>(40), 1);    // start to point 2
  EXPECT_EQ(d[4].type(), geometry::OBJ2_ARRP);
  EXPECT_DOUBLE_EQ(d[4].Get<double>(16), 250);
  EXPECT_DOUBLE_EQ(d[4].Get<double>(24), 750);
  EXPECT_EQ(d[5].type(), geometry::OBJ_NUMTEXT);
  EXPECT_DOUBLE_EQ(geometry::Get(&d[5], geometry::fields::text::value), 100);
}

TEST(SxfImport, RadiusDiameterAndAngularDimensions) {
  const std::string radius =
      "radius_dim_feature('1','1','1','1','0.0','0.0','20.0','0.0','3','1','25.0','0.0','2.0',"
      "'1','1','R20','10.0','1.0','3.0','9.0','0.0','0.0','0.0','2','1')";
  const std::string diameter =
      "diameter_dim_feature('1','1','1','1','-20.0','0.0','20.0','0.0','1','0','-20.0','0.0','2.0',"
      "'1','0','20.0','0.0','2.0','0','1','','0.0','1.0','3.0','9.0','0.0','0.0','0.0','2','1')";
  const std::string angular =
      "angular_dim_feature('1','1','1','1','0.0','0.0','30.0','0.0','90.0',"
      "'0','0.0','0.0','0.0','0.0','0.0','0.0','0','0.0','0.0','0.0','0.0','0.0','0.0',"
      "'2','0','30.0','0.0','2.0','2','0','0.0','30.0','2.0',"
      "'1','1','90','21.2','21.2','3.0','9.0','0.0','45.0','0.0','2','1')";
  Imported in(Wrap(Sxf(radius) + Sxf(diameter) + Sxf(angular) + Sxf("drawing_sheet_feature('s','3','1','420','297')")),
              true);
  const auto dims = in.OfType(geometry::OBJ_DIM);
  ASSERT_EQ(dims.size(), 3u);
  EXPECT_EQ(dims[0]->bytes[16], 4);
  EXPECT_EQ(dims[0]->bytes[19], 0);
  EXPECT_EQ(dims[0]->bytes[20], 1);
  EXPECT_EQ(dims[0]->bytes[21], 2);                  // code 3
  EXPECT_DOUBLE_EQ(dims[0][1].Get<double>(32), 25);  // end at the arrow placed outside
  EXPECT_DOUBLE_EQ(dims[0][1].Get<double>(56), 5);
  EXPECT_EQ(dims[1]->bytes[16], 5);
  EXPECT_EQ(dims[1]->bytes[17] & 0x04, 0x04);  // no text
  // The angular one: its arc record, its ends on the arc, its measure.
  const PrimitiveRecord* arc_dim = dims[2];
  EXPECT_EQ(arc_dim->bytes[16], 3);
  EXPECT_EQ(arc_dim->bytes[17] & 0x18, 0x18);  // both extension lines absent
  ASSERT_GE(arc_dim->nrec(), 7);
  EXPECT_NEAR(arc_dim[1].Get<double>(16), 30, 1e-9);
  EXPECT_NEAR(arc_dim[1].Get<double>(40), 30, 1e-9);
  EXPECT_EQ(arc_dim[2].type(), geometry::OBJ2_DIMA);
  EXPECT_NEAR(arc_dim[2].Get<double>(32), 30, 1e-9);
  EXPECT_NEAR(arc_dim[2].Get<double>(48), 90, 1e-9);
  EXPECT_EQ(arc_dim[6].type(), geometry::OBJ_NUMTEXT);
  EXPECT_DOUBLE_EQ(geometry::Get(&arc_dim[6], geometry::fields::text::value), 90);
  EXPECT_TRUE(in.report.dropped.empty());
}

// An angular dimension's value is the angle it measures, counter-clockwise
// from its first end to its second about the centre (across 0 as well),
// whatever its text reads; the text keeps the file's string.
TEST(SxfImport, AnAngularDimensionHoldsTheAngleItMeasures) {
  struct Case {
    const char *start, *end, *shown;
    double measured;
  };
  const Case cases[] = {
      {"0.0", "90.0", "90", 90},
      {"300.0", "30.0", "90", 90},
      {"45.5", "170.25", "124.75", 124.75},
      // A text that reads another number than the angle measured.
      {"10.0", "70.0", "1/4", 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    const std::string angular = std::string("angular_dim_feature('1','1','1','1','10.5','-20.25','30.0','") + c.start +
                                "','" + c.end +
                                "','0','0.0','0.0','0.0','0.0','0.0','0.0','0','0.0','0.0','0.0','0.0','0.0','0.0',"
                                "'2','0','0.0','0.0','2.0','2','0','0.0','0.0','2.0',"
                                "'1','1','" +
                                c.shown + "','21.2','21.2','3.0','9.0','0.0','45.0','0.0','2','1')";
    Imported in(Wrap(Sxf(angular) + Sxf("drawing_sheet_feature('s','3','1','420','297')")), true);
    const auto dims = in.OfType(geometry::OBJ_DIM);
    ASSERT_EQ(dims.size(), 1u);
    const PrimitiveRecord* d = dims[0];
    ASSERT_GE(d->nrec(), 7);
    ASSERT_EQ(d[6].type(), geometry::OBJ_NUMTEXT);
    EXPECT_NEAR(geometry::Get(&d[6], geometry::fields::text::value), c.measured, 1e-9);
    EXPECT_EQ(geometry::ReadTextString(&d[6], d->nrec() - 6), c.shown);
  }
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

// Other writers' habits in the layout of the same file: Windows line ends,
// no spaces around the instance's equals sign, spaces after the commas,
// instances spread over several lines. Each converts to the same records.
TEST(SxfImport, OtherWritersLayoutsOfTheSameFileGiveTheSameDrawing) {
  std::string original;
  ASSERT_TRUE(platform::ReadWholeFile(FixturePath("drawing.sfc"), &original));
  ASSERT_FALSE(original.empty());
  const auto replace_all = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
      text.replace(at, from.size(), to);
    return text;
  };
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"Windows line ends", replace_all(original, "\n", "\r\n")},
      {"no spaces around the equals sign", replace_all(original, " = ", "=")},
      {"spaces after the commas", replace_all(original, "','", "', '")},
      {"an instance over several lines", replace_all(original, "','", "',\r\n  '")},
      {"tabs around the equals sign", replace_all(original, " = ", "\t=\t")},
  };
  Imported expected(original, true);
  const auto records = [](const Imported& in) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(in.doc.records());
    return std::vector<std::uint8_t>(bytes, bytes + (in.doc.used_count() + 1) * sizeof(PrimitiveRecord));
  };
  for (const auto& c : cases) {
    Imported in(c.text, true);
    EXPECT_EQ(in.report.features, expected.report.features) << c.name;
    EXPECT_EQ(records(in), records(expected)) << c.name;
  }
}

}  // namespace
}  // namespace exchange::sxf
