/*
 * Checks that the AP202 form of a drawing is read into, and written from, the same SfcDocument the
 * SFC form uses. Inputs come from fixture files or from instance lines built in the tests;
 * ParseAp202 turns them into tables, assemblies and skip notes, which are compared with expected
 * values. Writing is tested by parsing an SFC fixture, sending it through WriteAp202 and reading
 * the result back, and also by walking the raw instances against a table of allowed entities.
 * Failures are covered both ways: what cannot be written, and what is skipped or rejected on
 * reading. The tests share no state beyond the small helpers at the top.
 */
#include "exchange/sxf/ap202_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "exchange/sxf/p21_syntax.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

// Reads in binary so that CP932 bytes and line ends reach the parser as they are stored. A file
// that cannot be opened gives an empty string, which then shows up as a parse failure in the
// calling test.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Literals in this source are UTF-8 while document strings hold CP932 bytes, so expected Japanese
// strings go through here before they are compared.
std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value. After a
// failed parse the caller still gets a document, so tests check sizes with ASSERT before they
// index into it.
SfcDocument ParseP21Form(const std::string& bytes) {
  SfcDocument document;
  std::string error;
  EXPECT_TRUE(ParseAp202(bytes, &document, &error)) << error;
  return document;
}

// One feature as the SFC form spells it, to show what differs.
std::string SfcText(const SxfFeature& feature) {
  std::string text, why;
  SfcWriter writer({}, [&](std::string_view piece) {
    text.append(piece);
    return true;
  });
  // The feature is written inside a default sheet. Results and reasons are ignored, since the text
  // serves only to make a failure message readable.
  writer.Assembly(SxfSheet{}, &why);
  writer.Feature(feature, &why);
  writer.Finish(&why);
  // Takes the one line that starts at the first "#20". When that number does not occur, the whole
  // output is returned, so the message still shows something.
  const std::size_t at = text.find("#20");
  return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
}

// Supplies the header and the closing lines around a DATA section. ENDSEC follows the data
// directly, so each instance passed in must bring its own semicolon; one test leaves it out on
// purpose to get a syntax error.
std::string Wrap(const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\n"
         "FILE_NAME('x','t',(''),(''),'','','');\nFILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n" +
         data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// A file laid out the way the standard's examples are: radians, widths as
// plain measures, complex occurrences, a view mapped onto the sheet.
TEST(Ap202Format, AHandWrittenFileOpens) {
  const std::string bytes = Fixture("hand.p21");
  std::string error;
  EXPECT_TRUE(CheckP21Syntax(bytes, &error)) << error;
  const SfcDocument d = ParseP21Form(bytes);
  EXPECT_TRUE(d.skipped.empty()) << d.skipped.front();
  EXPECT_EQ(d.header.level, 2);
  EXPECT_EQ(d.header.file_name, "hand.p21");
  EXPECT_EQ(d.header.author, Sjis("設計者"));
  EXPECT_EQ(d.header.translator, "by hand");

  // Tables in the order of the file; the widths follow when a style uses them.
  ASSERT_EQ(d.tables.size(), 9u);
  EXPECT_EQ(d.tables[0], (SfcTable{SxfPredefinedColour{"red"}, 2}));
  // User colours are numbered after the 16 predefined ones, so the first gets code 17. In the same
  // way the first user line type below gets 16, after the 15 predefined names.
  EXPECT_EQ(d.tables[1], (SfcTable{SxfUserColour{128, 64, 255}, 17}));
  EXPECT_EQ(d.tables[2], (SfcTable{SxfPredefinedLineType{"dashed"}, 2}));
  EXPECT_EQ(d.tables[3], (SfcTable{SxfUserLineType{"dash dot", 4, {5, 1, 0.5, 1}}, 16}));
  EXPECT_EQ(d.tables[4], (SfcTable{SxfFont{"ISO 3098"}, 1}));
  EXPECT_EQ(d.tables[5], (SfcTable{SxfWidth{0.35}, 1}));
  EXPECT_EQ(d.tables[6], (SfcTable{SxfLayer{Sjis("基準線"), 1}, 1}));
  EXPECT_EQ(d.tables[7], (SfcTable{SxfLayer{"hidden", 0}, 2}));
  EXPECT_EQ(d.tables[8], (SfcTable{SxfWidth{0.13}, 2}));

  // The composite curve comes before the sheet whose fill uses it. The fill further down names it
  // by code: outer is 1 in SxfFillColour{1, 17, 1, {}}, next to layer 1 and user colour 17.
  ASSERT_EQ(d.assemblies.size(), 2u);
  // The filled boundary: a composite curve styled as a whole.
  EXPECT_EQ(d.assemblies[0].assembly, SxfAssembly(SxfCompositeCurve{2, 2, 1, 1}));
  ASSERT_EQ(d.assemblies[0].features.size(), 1u);
  EXPECT_EQ(std::get<SxfPolyline>(d.assemblies[0].features[0]).x, (std::vector<double>{0, 20, 20, 0}));

  const SfcAssembly& sheet = d.assemblies[1];
  // The sheet measures 420 by 297 and has A3 in its name, yet the expected type is 9, free size:
  // neither the measures nor this name turns it into type 3.
  EXPECT_EQ(sheet.assembly, SxfAssembly(SxfSheet{Sjis("図面 A3"), 9, 1, 420, 297}));
  ASSERT_EQ(sheet.features.size(), 6u);
  EXPECT_EQ(sheet.features[0], SxfFeature(SxfLine{{1, 2, 2, 1}, 0, 0, 100, 50}));
  // Radians become degrees; the hidden layer, the user colour and font.
  const SxfArc& quarter = std::get<SxfArc>(sheet.features[1]);
  // The codes stand in the order layer, colour, line type, width. {2, 17, 16, 2} is therefore the
  // hidden layer, the user colour 128/64/255, the "dash dot" line type and the width 0.13 from the
  // tables above.
  EXPECT_EQ(quarter.attr, (SxfAttributes{2, 17, 16, 2}));
  EXPECT_EQ(quarter.direction, 0);
  EXPECT_NEAR(quarter.end_angle, 90, 1e-9);
  // Trimmed by points, clockwise.
  const SxfArc& by_points = std::get<SxfArc>(sheet.features[2]);
  EXPECT_EQ(by_points.direction, 1);
  EXPECT_NEAR(by_points.start_angle, 90, 1e-9);
  // The end has to come out as 0 and not as 360, so the clockwise quarter runs from 90 down to 0.
  // The tolerance allows for rounding in the conversion from points to angles.
  EXPECT_NEAR(by_points.end_angle, 0, 1e-9);
  const SxfText& text = std::get<SxfText>(sheet.features[3]);
  EXPECT_EQ(text.text, Sjis("通り芯 1"));
  EXPECT_EQ(text.color, 2);
  EXPECT_EQ(text.font, 1);
  EXPECT_NEAR(text.place.angle, 90, 1e-9);
  EXPECT_EQ(text.place.height, 3.5);
  EXPECT_EQ(text.place.base_point, 1);
  EXPECT_EQ(std::get<SxfFillColour>(sheet.features[4]), (SxfFillColour{1, 17, 1, {}}));
  EXPECT_EQ(sheet.features[5], SxfFeature(SxfCircle{{1, 2, 2, 1}, 200, 140, 5}));
}

// Every table kind and every feature kind (the SFC fixtures hold them all)
// goes through the AP202 form and comes back the same as through the SFC form.
TEST(Ap202Format, WritesWhatTheSfcFormHoldsAndReadsItBackTheSame) {
  for (const char* name : {"drawing.sfc", "tables.sfc"}) {
    SfcDocument sfc;
    std::string error;
    ASSERT_TRUE(ParseSfc(Fixture(name), &sfc, &error)) << error;
    // A skipped feature would be absent from both sides of the comparison and the round trip would
    // pass without having tested it.
    ASSERT_TRUE(sfc.skipped.empty());
    std::string p21;
    ASSERT_TRUE(WriteAp202(sfc, &p21, &error)) << error;
    EXPECT_TRUE(CheckP21Syntax(p21, &error)) << name << ": " << error;
    // The output may hold only printable ASCII and line feeds. Double-byte names therefore have to
    // be written as escapes, and a raw CP932 byte or a carriage return fails here.
    for (char c : p21) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << name;
    const SfcDocument back = ParseP21Form(p21);
    EXPECT_TRUE(back.skipped.empty()) << back.skipped.front();
    EXPECT_EQ(back.header, sfc.header) << name;
    EXPECT_EQ(back.tables, sfc.tables) << name;
    ASSERT_EQ(back.assemblies.size(), sfc.assemblies.size()) << name;
    for (std::size_t a = 0; a < sfc.assemblies.size(); ++a) {
      EXPECT_EQ(back.assemblies[a].assembly, sfc.assemblies[a].assembly) << name << " assembly " << a;
      // Codes must survive along with the contents, because fills refer to composite curves by
      // code. A renumbered curve would leave the fill pointing at another boundary.
      EXPECT_EQ(back.assemblies[a].code, sfc.assemblies[a].code) << name << " assembly " << a;
      // ASSERT on the count keeps the indexing below in range, while the comparison of each
      // feature uses EXPECT, so one run lists every feature that differs.
      ASSERT_EQ(back.assemblies[a].features.size(), sfc.assemblies[a].features.size()) << name << " assembly " << a;
      for (std::size_t f = 0; f < sfc.assemblies[a].features.size(); ++f)
        EXPECT_EQ(back.assemblies[a].features[f], sfc.assemblies[a].features[f])
            << name << " assembly " << a << ": " << SfcText(sfc.assemblies[a].features[f]) << " came back as "
            << SfcText(back.assemblies[a].features[f]);
    }
    // Our own output is stable.
    std::string again;
    // Comparing the bytes also catches what the field comparison cannot see, such as a changed
    // order or numbering of instances or another spelling of the same number.
    ASSERT_TRUE(WriteAp202(back, &again, &error));
    EXPECT_EQ(again, p21);
  }
}

// What we write holds only entities of the schema with their attribute
// counts, every reference pointing at an instance of a type the attribute
// takes, and complex instances with their records in keyword order.
TEST(Ap202Format, WritesEntitiesWithTheAttributesTheSchemaGives) {
  // Groups of entity names joined by bars, reused in the table below and split again by is_one_of.
  // A row's string count is the number of parameters its record must have, so {} stands for a
  // record without parameters, as many supertypes in a complex instance are.
  const std::string curves = "POLYLINE|CIRCLE|ELLIPSE|TRIMMED_CURVE|B_SPLINE_CURVE_WITH_KNOTS|COMPOSITE_CURVE";
  const std::string colours = "DRAUGHTING_PRE_DEFINED_COLOUR|COLOUR_RGB";
  const std::string styles = "PRESENTATION_STYLE_ASSIGNMENT";
  const std::string occurrences =
      "ANNOTATION_CURVE_OCCURRENCE|ANNOTATION_TEXT_OCCURRENCE|ANNOTATION_SYMBOL_OCCURRENCE|"
      "ANNOTATION_FILL_AREA_OCCURRENCE|LINEAR_DIMENSION|ANGULAR_DIMENSION|RADIUS_DIMENSION|DIAMETER_DIMENSION|"
      "LEADER_DIRECTED_CALLOUT";
  const std::string items = occurrences + "|DESCRIPTIVE_REPRESENTATION_ITEM|AXIS2_PLACEMENT_2D";
  const std::string dimension_parts =
      "DIMENSION_CURVE|PROJECTION_CURVE|DIMENSION_CURVE_TERMINATOR|ANNOTATION_TEXT_OCCURRENCE";
  // Per entity, per attribute: "" for a value that is no reference, else
  // the entities a reference (or each reference of a list) may point at.
  const std::map<std::string, std::vector<std::string>> schema = {
      {"LENGTH_UNIT", {}},
      {"NAMED_UNIT", {"DIMENSIONAL_EXPONENTS"}},
      {"SI_UNIT", {"", ""}},
      {"PLANE_ANGLE_UNIT", {}},
      {"DIMENSIONAL_EXPONENTS", {"", "", "", "", "", "", ""}},
      {"PLANE_ANGLE_MEASURE_WITH_UNIT", {"", "PLANE_ANGLE_UNIT"}},
      {"CONVERSION_BASED_UNIT", {"", "PLANE_ANGLE_MEASURE_WITH_UNIT"}},
      {"GEOMETRIC_REPRESENTATION_CONTEXT", {""}},
      {"GLOBAL_UNIT_ASSIGNED_CONTEXT", {"LENGTH_UNIT|PLANE_ANGLE_UNIT"}},
      {"REPRESENTATION_CONTEXT", {"", ""}},
      {"EXTERNAL_SOURCE", {""}},
      {"DRAUGHTING_PRE_DEFINED_COLOUR", {""}},
      {"COLOUR_RGB", {"", "", "", ""}},
      {"DRAUGHTING_PRE_DEFINED_CURVE_FONT", {""}},
      {"CURVE_STYLE_FONT_PATTERN", {"", ""}},
      {"CURVE_STYLE_FONT", {"", "CURVE_STYLE_FONT_PATTERN"}},
      {"LENGTH_MEASURE_WITH_UNIT", {"", "LENGTH_UNIT"}},
      {"EXTERNALLY_DEFINED_TEXT_FONT", {"", "EXTERNAL_SOURCE"}},
      {"CARTESIAN_POINT", {"", ""}},
      {"DIRECTION", {"", ""}},
      {"VECTOR", {"", "DIRECTION", ""}},
      {"AXIS2_PLACEMENT_2D", {"", "CARTESIAN_POINT", "DIRECTION"}},
      {"POLYLINE", {"", "CARTESIAN_POINT"}},
      {"CIRCLE", {"", "AXIS2_PLACEMENT_2D", ""}},
      {"ELLIPSE", {"", "AXIS2_PLACEMENT_2D", "", ""}},
      {"TRIMMED_CURVE", {"", "CIRCLE|ELLIPSE", "", "", "", ""}},
      {"B_SPLINE_CURVE_WITH_KNOTS", {"", "", "CARTESIAN_POINT", "", "", "", "", "", ""}},
      {"COMPOSITE_CURVE_SEGMENT", {"", "", curves}},
      {"COMPOSITE_CURVE", {"", "COMPOSITE_CURVE_SEGMENT", ""}},
      {"CURVE_STYLE", {"", "DRAUGHTING_PRE_DEFINED_CURVE_FONT|CURVE_STYLE_FONT", "LENGTH_MEASURE_WITH_UNIT", colours}},
      {"PRESENTATION_STYLE_ASSIGNMENT", {"CURVE_STYLE|SYMBOL_STYLE|TEXT_STYLE|FILL_AREA_STYLE"}},
      {"SYMBOL_COLOUR", {colours}},
      {"SYMBOL_STYLE", {"", "SYMBOL_COLOUR"}},
      {"TEXT_STYLE_FOR_DEFINED_FONT", {colours}},
      {"TEXT_STYLE", {"", "TEXT_STYLE_FOR_DEFINED_FONT"}},
      {"TEXT_STYLE_WITH_BOX_CHARACTERISTICS", {""}},
      {"TEXT_STYLE_WITH_SPACING", {""}},
      {"TEXT_LITERAL", {"", "", "AXIS2_PLACEMENT_2D", "", "", "EXTERNALLY_DEFINED_TEXT_FONT"}},
      // Occurrences are complex instances of their supertypes.
      {"ANNOTATION_CURVE_OCCURRENCE", {}},
      {"ANNOTATION_TEXT_OCCURRENCE", {}},
      {"ANNOTATION_SYMBOL_OCCURRENCE", {}},
      {"ANNOTATION_FILL_AREA_OCCURRENCE", {"CARTESIAN_POINT"}},
      {"ANNOTATION_OCCURRENCE", {}},
      {"DRAUGHTING_ANNOTATION_OCCURRENCE", {}},
      {"GEOMETRIC_REPRESENTATION_ITEM", {}},
      {"REPRESENTATION_ITEM", {""}},
      {"STYLED_ITEM", {styles, curves + "|TEXT_LITERAL|DEFINED_SYMBOL|ANNOTATION_SYMBOL|ANNOTATION_FILL_AREA"}},
      {"PRE_DEFINED_POINT_MARKER_SYMBOL", {""}},
      {"PRE_DEFINED_TERMINATOR_SYMBOL", {""}},
      {"EXTERNALLY_DEFINED_SYMBOL", {"", "EXTERNAL_SOURCE"}},
      {"SYMBOL_TARGET", {"", "AXIS2_PLACEMENT_2D", "", ""}},
      {"DEFINED_SYMBOL",
       {"", "PRE_DEFINED_POINT_MARKER_SYMBOL|PRE_DEFINED_TERMINATOR_SYMBOL|EXTERNALLY_DEFINED_SYMBOL", "SYMBOL_TARGET"}},
      {"ANNOTATION_SYMBOL", {"", "SYMBOL_REPRESENTATION_MAP", "SYMBOL_TARGET"}},
      {"DESCRIPTIVE_REPRESENTATION_ITEM", {"", ""}},
      {"SYMBOL_REPRESENTATION", {"", items, "GEOMETRIC_REPRESENTATION_CONTEXT"}},
      {"SYMBOL_REPRESENTATION_MAP", {"AXIS2_PLACEMENT_2D", "SYMBOL_REPRESENTATION"}},
      {"PRESENTATION_VIEW", {"", items, "GEOMETRIC_REPRESENTATION_CONTEXT"}},
      {"REPRESENTATION_MAP", {"AXIS2_PLACEMENT_2D", "PRESENTATION_VIEW"}},
      {"MAPPED_ITEM", {"", "REPRESENTATION_MAP", "AXIS2_PLACEMENT_2D"}},
      {"DRAWING_SHEET_REVISION",
       {"", "MAPPED_ITEM|DESCRIPTIVE_REPRESENTATION_ITEM", "GEOMETRIC_REPRESENTATION_CONTEXT", ""}},
      {"PLANAR_BOX", {"", "", "", "AXIS2_PLACEMENT_2D"}},
      {"PRESENTATION_SIZE", {"DRAWING_SHEET_REVISION", "PLANAR_BOX"}},
      {"PRESENTATION_LAYER_ASSIGNMENT", {"", "", occurrences}},
      {"INVISIBILITY", {"PRESENTATION_LAYER_ASSIGNMENT|ANNOTATION_CURVE_OCCURRENCE"}},
      {"ANNOTATION_FILL_AREA", {"", "COMPOSITE_CURVE"}},
      {"FILL_AREA_STYLE",
       {"", "FILL_AREA_STYLE_COLOUR|FILL_AREA_STYLE_HATCHING|FILL_AREA_STYLE_TILES|EXTERNALLY_DEFINED_HATCH_STYLE"}},
      {"FILL_AREA_STYLE_COLOUR", {"", colours}},
      {"ONE_DIRECTION_REPEAT_FACTOR", {"", "VECTOR"}},
      {"TWO_DIRECTION_REPEAT_FACTOR", {"", "VECTOR", "VECTOR"}},
      {"FILL_AREA_STYLE_HATCHING",
       {"", "CURVE_STYLE", "ONE_DIRECTION_REPEAT_FACTOR", "CARTESIAN_POINT", "CARTESIAN_POINT", ""}},
      {"FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE", {"", "ANNOTATION_SYMBOL_OCCURRENCE"}},
      {"FILL_AREA_STYLE_TILES", {"", "TWO_DIRECTION_REPEAT_FACTOR", "FILL_AREA_STYLE_TILE_SYMBOL_WITH_STYLE", ""}},
      {"EXTERNALLY_DEFINED_HATCH_STYLE", {"", "EXTERNAL_SOURCE", ""}},
      {"DIMENSION_CURVE", {"", styles, curves}},
      {"PROJECTION_CURVE", {"", styles, curves}},
      {"LEADER_CURVE", {"", styles, curves}},
      {"DIMENSION_CURVE_TERMINATOR", {"", styles, "DEFINED_SYMBOL", "DIMENSION_CURVE", ""}},
      {"LEADER_TERMINATOR", {"", styles, "DEFINED_SYMBOL", "LEADER_CURVE"}},
      {"LINEAR_DIMENSION", {"", dimension_parts}},
      {"ANGULAR_DIMENSION", {"", dimension_parts}},
      {"RADIUS_DIMENSION", {"", dimension_parts}},
      {"DIAMETER_DIMENSION", {"", dimension_parts}},
      {"LEADER_DIRECTED_CALLOUT",
       {"", "LEADER_CURVE|LEADER_TERMINATOR|ANNOTATION_TEXT_OCCURRENCE|ANNOTATION_CURVE_OCCURRENCE"}},
  };
  SfcDocument sfc;
  std::string error, p21;
  ASSERT_TRUE(ParseSfc(Fixture("drawing.sfc"), &sfc, &error)) << error;
  ASSERT_TRUE(WriteAp202(sfc, &p21, &error)) << error;
  P21Exchange exchange;
  ASSERT_TRUE(ParseP21(p21, P21Strictness::kStrict, &exchange, &error)) << error;
  // The third header record is FILE_SCHEMA, after FILE_DESCRIPTION and FILE_NAME. Its single
  // parameter is a list, and the first item of that list is the schema name.
  EXPECT_EQ(exchange.header[2].parameters[0].items[0].text, "ASSOCIATIVE_DRAUGHTING");
  // All instances are indexed before any is checked, since a reference may point forward in the
  // file. The map holds pointers into exchange.instances, so that container must stay unchanged
  // while the map is used.
  std::map<std::int64_t, const P21Instance*> by_id;
  for (const P21Instance& instance : exchange.instances) by_id[instance.id] = &instance;
  // A complex instance has several records, and it is enough that one of them has an allowed
  // keyword: a unit made of LENGTH_UNIT, NAMED_UNIT and SI_UNIT passes where LENGTH_UNIT is asked
  // for. An id with no instance makes at() throw, which gtest reports as a failure.
  auto is_one_of = [&](std::int64_t id, const std::string& allowed) {
    const P21Instance* target = by_id.at(id);
    for (const P21Record& record : target->records)
      for (std::size_t at = 0; at <= allowed.size();) {
        // Cuts out one whole name per turn. For "CIRCLE|ELLIPSE", 14 characters long, the first
        // turn compares 0 to 6 and the second 7 to 14; then at becomes 15 and the loop ends.
        // Comparing whole names keeps COMPOSITE_CURVE from matching COMPOSITE_CURVE_SEGMENT.
        const std::size_t bar = std::min(allowed.find('|', at), allowed.size());
        if (allowed.compare(at, bar - at, record.keyword) == 0) return true;
        at = bar + 1;
      }
    return false;
  };
  // The table is checked in both directions. A written keyword without a row fails in the loop,
  // and a row whose keyword was never written fails at the end, so a change in what the writer
  // emits needs a matching change in the table.
  std::set<std::string> seen;
  for (const P21Instance& instance : exchange.instances) {
    for (std::size_t r = 0; r < instance.records.size(); ++r) {
      const P21Record& record = instance.records[r];
      seen.insert(record.keyword);
      if (r > 0) {
        // The order is strict, so a keyword that occurs twice in one instance fails as well as one
        // out of place.
        EXPECT_LT(instance.records[r - 1].keyword, record.keyword) << "#" << instance.id;
      }
      const auto entity = schema.find(record.keyword);
      // These two have to be ASSERT: the next lines dereference the found row and index its
      // strings by parameter number.
      ASSERT_NE(entity, schema.end()) << record.keyword;
      ASSERT_EQ(record.parameters.size(), entity->second.size()) << "#" << instance.id << " " << record.keyword;
      for (std::size_t i = 0; i < record.parameters.size(); ++i) {
        const P21Value& v = record.parameters[i];
        const std::string& allowed = entity->second[i];
        // The attribute itself and, for a list, its direct items are checked by the same rule, so
        // one table string serves both a single reference and a list of references. Values of
        // other kinds are passed over.
        std::vector<const P21Value*> values = {&v};
        if (v.kind == P21Value::Kind::kList)
          for (const P21Value& item : v.items) values.push_back(&item);
        for (const P21Value* value : values) {
          if (value->kind != P21Value::Kind::kReference) continue;
          EXPECT_FALSE(allowed.empty()) << "#" << instance.id << " " << record.keyword << " attribute " << i;
          if (!allowed.empty()) {
            EXPECT_TRUE(is_one_of(value->integer, allowed))
                << "#" << instance.id << " " << record.keyword << " attribute " << i << " -> #" << value->integer;
          }
        }
      }
    }
  }
  // The fixture holds every feature kind: every kind of entity is written.
  for (const auto& [keyword, attributes] : schema) EXPECT_TRUE(seen.count(keyword)) << keyword;
}

TEST(Ap202Format, AValueTheFormCannotHoldFailsTheWriting) {
  SfcDocument d;
  d.assemblies.push_back(SfcAssembly{SxfSheet{"s", 3, 1, 420, 297}, 1, {}});
  SxfLine line{};
  // The exchange format has no spelling for an infinite real, so the writer must refuse the line.
  line.end_x = std::numeric_limits<double>::infinity();
  d.assemblies[0].features.push_back(line);
  std::string bytes = "old", error;
  EXPECT_FALSE(WriteAp202(d, &bytes, &error));
  // On failure the output string keeps its former content, so a caller is not left with half a
  // file. The error has to name the kind of feature that could not be written.
  EXPECT_EQ(bytes, "old");
  EXPECT_NE(error.find("LINE"), std::string::npos) << error;
}

TEST(Ap202Format, SkipsWhatItCannotReadWithANote) {
  // Most cases put their unreadable occurrence at #10, the only member of this sheet. The sheet
  // refers to #91 before that instance is defined, so forward references are exercised as well.
  const std::string sheet = "#90=DRAWING_SHEET_REVISION('s',(#10),#91,'');\n#91=REPRESENTATION_CONTEXT('','');\n";
  const std::string point = "#1=CARTESIAN_POINT('',(0.,0.));\n#2=AXIS2_PLACEMENT_2D('',#1,$);\n";
  // Each case pairs instance lines with a fragment of the expected note. In the line type case,
  // for example, the font lists a pattern of two pitches five times, which makes 10 where a user
  // line type holds at most 8.
  struct Case {
    std::string data;
    const char* note;
  } cases[] = {
      {point + "#3=LINE('',#1,#4);\n#4=VECTOR('',#5,1.);\n#5=DIRECTION('',(1.,0.));\n"
               "#10=ANNOTATION_CURVE_OCCURRENCE('',(),#3);\n" + sheet,
       "扱わない曲線"},
      {point + "#10=ANNOTATION_TEXT_OCCURRENCE('',(),#2);\n" + sheet, "文字の置き方"},
      {point + "#10=VECTOR('',#5,1.);\n#5=DIRECTION('',(1.,0.));\n" + sheet, "扱わないインスタンス"},
      {"#1=DRAUGHTING_PRE_DEFINED_COLOUR('nocolour');\n", "既定義色"},
      {"#1=CURVE_STYLE_FONT_PATTERN(1.,1.);\n#2=CURVE_STYLE_FONT('long',(#1,#1,#1,#1,#1));\n", "8 を超えます"},
      {point + "#3=CIRCLE('',#2,5.);\n#4=ANNOTATION_FILL_AREA('',(#3));\n#5=FILL_AREA_STYLE_COLOUR('',$);\n"
               "#6=FILL_AREA_STYLE('',(#5));\n#7=PRESENTATION_STYLE_ASSIGNMENT((#6));\n"
               "#10=ANNOTATION_FILL_AREA_OCCURRENCE('',(#7),#4,#1);\n" + sheet,
       "外形の複合曲線"},
      {point + "#3=SYMBOL_TARGET('',#2,1.,1.);\n#4=ANNOTATION_SYMBOL('',#6,#3);\n"
               "#10=ANNOTATION_SYMBOL_OCCURRENCE('',(),#4);\n" + sheet +
               "#95=SYMBOL_REPRESENTATION('later',(#2),#91);\n#6=SYMBOL_REPRESENTATION_MAP(#2,#95);\n",
       "複合図形がその前にありません"},
      {point + "#3=PRE_DEFINED_POINT_MARKER_SYMBOL('dot');\n#4=SYMBOL_TARGET('',#2,1.,1.);\n"
               "#5=DEFINED_SYMBOL('',#3,#4);\n#10=ANNOTATION_SYMBOL_OCCURRENCE('',(),#5);\n"
               "#6=PRE_DEFINED_TERMINATOR_SYMBOL('slash');\n#7=DEFINED_SYMBOL('',#6,#4);\n"
               "#11=ANNOTATION_SYMBOL_OCCURRENCE('',(),#7);\n" + sheet,
       "扱わない記号"},
      {"#10=LINEAR_DIMENSION('',());\n" + sheet, "寸法線がありません"},
      {"#91=REPRESENTATION_CONTEXT('','');\n#1=DRAWING_SHEET_REVISION('s',(),#91,'');\n"
       "#2=DRAWING_SHEET_REVISION('t',(),#91,'');\n",
       "用紙が二つ"},
  };
  for (const Case& c : cases) {
    const SfcDocument d = ParseP21Form(Wrap(c.data));
    ASSERT_FALSE(d.skipped.empty()) << c.data;
    bool found = false;
    // A file may produce several notes, so any one containing the fragment will do. The fragment
    // is compared without Sjis, because notes, unlike the document's strings, are in the encoding
    // of this source.
    for (const std::string& note : d.skipped) found = found || note.find(c.note) != std::string::npos;
    EXPECT_TRUE(found) << c.data << " -> " << d.skipped.front();
  }
  // What fits around a skipped occurrence is kept.
  const SfcDocument d = ParseP21Form(
      Wrap(point + "#3=CIRCLE('',#2,5.);\n#10=ANNOTATION_CURVE_OCCURRENCE('',(),#3);\n"
                   "#11=ANNOTATION_TEXT_OCCURRENCE('',(),#3);\n"
                   "#90=DRAWING_SHEET_REVISION('s',(#11,#10),#91,'');\n#91=REPRESENTATION_CONTEXT('','');\n"));
  ASSERT_EQ(d.assemblies.size(), 1u);
  ASSERT_EQ(d.assemblies[0].features.size(), 1u);
  // The circle survives although the sheet lists the unreadable text #11 ahead of it. Its style
  // list is empty, so every attribute takes the default code 1.
  EXPECT_EQ(d.assemblies[0].features[0], SxfFeature(SxfCircle{{1, 1, 1, 1}, 0, 0, 5}));
  EXPECT_EQ(d.skipped.size(), 1u);
}

// Occurrences no sheet holds join the file's sheet where it stands: one
// that places a figure defined after the sheet is left out with a note, as
// it is among the sheet's own members, and what is read writes again.
TEST(Ap202Format, OccurrencesOutsideTheSheetPlaceOnlyFiguresBeforeIt) {
  const std::string point = "#1=CARTESIAN_POINT('',(0.,0.));\n#2=AXIS2_PLACEMENT_2D('',#1,$);\n";
  const std::string context = "#9=REPRESENTATION_CONTEXT('','');\n";
  const std::string figure_before = "#5=SYMBOL_REPRESENTATION('early',(#2),#9);\n"
                                    "#6=SYMBOL_REPRESENTATION_MAP(#2,#5);\n";
  const std::string figure_after = "#95=SYMBOL_REPRESENTATION('later',(#2),#9);\n"
                                   "#96=SYMBOL_REPRESENTATION_MAP(#2,#95);\n";
  // Occurrence #11 places "early" through the map #6 and #21 places "later" through #96. The
  // sheet's member list is empty, so both have to be picked up as loose occurrences.
  const std::string placements = "#3=SYMBOL_TARGET('',#2,1.,1.);\n"
                                 "#10=ANNOTATION_SYMBOL('',#6,#3);\n#11=ANNOTATION_SYMBOL_OCCURRENCE('',(),#10);\n"
                                 "#20=ANNOTATION_SYMBOL('',#96,#3);\n#21=ANNOTATION_SYMBOL_OCCURRENCE('',(),#20);\n";
  const SfcDocument d = ParseP21Form(
      Wrap(point + context + figure_before + placements + "#90=DRAWING_SHEET_REVISION('s',(),#9,'');\n" + figure_after));
  // The document keeps the order in which the parts are joined: "early", the sheet, then "later".
  // The sheet is therefore at index 1, and only the first figure is available to it.
  ASSERT_EQ(d.assemblies.size(), 3u);
  ASSERT_TRUE(std::holds_alternative<SxfSheet>(d.assemblies[1].assembly));
  ASSERT_EQ(d.assemblies[1].features.size(), 1u);
  EXPECT_EQ(std::get<SxfFigureLocate>(d.assemblies[1].features[0]).name, "early");
  ASSERT_EQ(d.skipped.size(), 1u);
  // The blank after the number keeps #21 from matching a longer number such as #210.
  EXPECT_NE(d.skipped[0].find("#21 "), std::string::npos) << d.skipped[0];
  EXPECT_NE(d.skipped[0].find("複合図形がその前にありません"), std::string::npos) << d.skipped[0];
  std::string written, error;
  EXPECT_TRUE(WriteAp202(d, &written, &error)) << error;
}

// Occurrences no sheet holds still open, on a sheet of their own.
TEST(Ap202Format, OccurrencesOutsideAnySheetGoOnOne) {
  const SfcDocument d = ParseP21Form(Wrap(
      "#1=CARTESIAN_POINT('',(0.,0.));\n#2=CARTESIAN_POINT('',(3.,4.));\n#3=POLYLINE('',(#1,#2));\n"
      "#4=ANNOTATION_CURVE_OCCURRENCE('',(),#3);\n"));
  EXPECT_TRUE(d.skipped.empty());
  ASSERT_EQ(d.assemblies.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<SxfSheet>(d.assemblies[0].assembly));
  ASSERT_EQ(d.assemblies[0].features.size(), 1u);
  // A polyline of two points comes back as a line, whereas the four-point boundary of the
  // hand-written file stays a polyline. With no styles given, all four codes are 1.
  EXPECT_EQ(d.assemblies[0].features[0], SxfFeature(SxfLine{{1, 1, 1, 1}, 0, 0, 3, 4}));
}

TEST(Ap202Format, BytesThatAreNoExchangeStructureFail) {
  // In turn: nothing at all, only the opening keyword, plain text, an instance without its
  // semicolon, and a reference to #9, which does not exist.
  for (const std::string& bytes : {std::string(), std::string("ISO-10303-21;"), std::string("garbage"),
                                  Wrap("#1=LINE_FEATURE(1,1,1,1,0.,0.,1.,1.)\n"), Wrap("#1=A(#9);\n")}) {
    SfcDocument d;
    // The document starts with an old note to show that a failed parse empties it. This differs
    // from WriteAp202, which leaves its output untouched on failure.
    d.skipped.push_back("stale");
    std::string error;
    EXPECT_FALSE(ParseAp202(bytes, &d, &error)) << bytes;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(d.tables.empty() && d.assemblies.empty() && d.skipped.empty());
  }
}

TEST(Ap202Format, OlderFilesWithRawCp932StringsOpen) {
  // The second CP932 byte of the first character is 0x5C, the same value as the backslash that
  // opens an escape in these strings, so the reader has to step over double-byte characters whole.
  // The layer is entered in the tables even though it has no members.
  const SfcDocument d = ParseP21Form(Wrap("#1=PRESENTATION_LAYER_ASSIGNMENT('" + Sjis("表示") + "','',());\n"));
  ASSERT_EQ(d.tables.size(), 1u);
  EXPECT_EQ(std::get<SxfLayer>(d.tables[0].entry).name, Sjis("表示"));
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

// Lines trimmed on a line whose direction is of any length, by points or
// by parameters along the line's vector (its direction normalised, times
// its magnitude); and texts named after their placement as the SXF common
// library names them, all nine kinds, their base points taken back from
// the library's point and their width from the extent.
TEST(Ap202Format, ReadsTrimmedLinesOfAnyDirectionLengthAndNamedTextPlacements) {
  std::string data =
      "#1=CARTESIAN_POINT(' ',(10.0,20.0));\n"
      "#2=DIRECTION(' ',(100.0,0.0));\n"
      "#3=VECTOR(' ',#2,2.0);\n"
      "#4=LINE(' ',#1,#3);\n"
      "#5=TRIMMED_CURVE(' ',#4,(PARAMETER_VALUE(1.0)),(PARAMETER_VALUE(5.0)),.T.,.PARAMETER.);\n"
      "#6=CARTESIAN_POINT(' ',(0.0,-50.0));\n"
      "#7=DIRECTION(' ',(0.0,-3.0));\n"
      "#8=VECTOR(' ',#7,1.0);\n"
      "#9=LINE(' ',#6,#8);\n"
      "#10=CARTESIAN_POINT(' ',(0.0,-60.0));\n"
      "#11=TRIMMED_CURVE(' ',#9,(#6),(#10),.T.,.CARTESIAN.);\n"
      "#12=(ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() DRAUGHTING_ANNOTATION_OCCURRENCE()"
      " GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM(' ') STYLED_ITEM((),#5));\n"
      "#13=(ANNOTATION_CURVE_OCCURRENCE() ANNOTATION_OCCURRENCE() DRAUGHTING_ANNOTATION_OCCURRENCE()"
      " GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM(' ') STYLED_ITEM((),#11));\n"
      "#20=DIRECTION(' ',(1.0,0.0));\n"
      "#21=(TEXT_STYLE(' ',#22) TEXT_STYLE_WITH_BOX_CHARACTERISTICS((BOX_HEIGHT(4.0),BOX_WIDTH(3.0))));\n"
      "#22=TEXT_STYLE_FOR_DEFINED_FONT(#23);\n"
      "#23=DRAUGHTING_PRE_DEFINED_COLOUR('red');\n"
      "#24=PRESENTATION_STYLE_ASSIGNMENT((#21));\n"
      "#25=PLANAR_EXTENT(' ',12.0,4.0);\n";
  // Rows run from bottom to top and columns from left to right, so the base point number is 3 * r
  // + c + 1: "baseline left" is 1 and "topline right" is 9.
  const char* rows[] = {"baseline", "middleline", "topline"};
  const char* columns[] = {"left", "centre", "right"};
  // The two trimmed lines come first in the sheet's list, which is why the texts start at feature
  // index 2 below.
  std::vector<std::string> sheet = {"#12", "#13"};
  int id = 100;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c, id += 10) {
      // Each text takes four numbers from id upwards, and id grows by 10 per text across all rows.
      // The numbers run from 100 to 183, clear of the fixed instances up to #40 and of #90.
      const std::string n = std::to_string(id);
      data += "#" + n + "=CARTESIAN_POINT(' ',(" + std::to_string(100 * c) + ".0," + std::to_string(100 * r) + ".0));\n";
      data += "#" + std::to_string(id + 1) + "=AXIS2_PLACEMENT_2D(' ',#" + n + ",#20);\n";
      // The row is given only in the literal's name: the alignment attribute says "baseline" for
      // all nine texts. A reader that relied on the alignment alone would put every text on the
      // bottom row.
      data += "#" + std::to_string(id + 2) + "=TEXT_LITERAL_WITH_EXTENT('$$SXF_" + rows[r] + " " + columns[c] +
              "','T" + n + "',#" + std::to_string(id + 1) + ",'baseline " + columns[c] + "',.RIGHT.,#30,#25);\n";
      data += "#" + std::to_string(id + 3) +
              "=(ANNOTATION_OCCURRENCE() ANNOTATION_TEXT_OCCURRENCE() DRAUGHTING_ANNOTATION_OCCURRENCE()"
              " GEOMETRIC_REPRESENTATION_ITEM() REPRESENTATION_ITEM(' ') STYLED_ITEM((#24),#" +
              std::to_string(id + 2) + "));\n";
      sheet.push_back("#" + std::to_string(id + 3));
    }
  data += "#30=EXTERNALLY_DEFINED_TEXT_FONT(IDENTIFIER('f'),#31);\n#31=EXTERNAL_SOURCE(IDENTIFIER('scadec'));\n";
  std::string items;
  for (const std::string& s : sheet) items += (items.empty() ? "" : ",") + s;
  data += "#40=DRAWING_SHEET_REVISION('A3_horizontal',(" + items + "),#90);\n";
  const std::string bytes =
      "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\n"
      "FILE_NAME('t.p21','',(''),(''),'','','');\nFILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n"
      "#90=(GEOMETRIC_REPRESENTATION_CONTEXT(2) REPRESENTATION_CONTEXT('ID1','2D'));\n" +
      data + "ENDSEC;\nEND-ISO-10303-21;\n";
  SfcDocument d = ParseP21Form(bytes);
  EXPECT_EQ(d.skipped, std::vector<std::string>{});
  ASSERT_EQ(d.assemblies.size(), 1u);
  const SxfFeatureList& f = d.assemblies[0].features;
  ASSERT_EQ(f.size(), 11u);
  // The direction (100, 0) is normalised to (1, 0) and multiplied by the magnitude 2, so one unit
  // of the parameter is 2 mm. Parameters 1 and 5 from x = 10 give 12 and 20. Without the
  // normalising, the line would start at 210.
  EXPECT_EQ(std::get<SxfLine>(f[0]), (SxfLine{{1, 1, 1, 1}, 12, 20, 20, 20}));
  // Trimmed by points, so the ends are the points themselves and the direction's length of 3 has
  // no effect.
  EXPECT_EQ(std::get<SxfLine>(f[1]), (SxfLine{{1, 1, 1, 1}, 0, -50, 0, -60}));
  // The library's point: half the height above the base point on the
  // bottom row, the text's bottom on the others.
  const double above[3] = {-2, 2, 4};
  // For k = 4, the middle of the grid, the library's point is (100, 100); with a height of 4 the
  // base point lies 2 above the text's bottom, at (100, 102). For k = 0 it lies 2 below the
  // library's point, at (0, -2), and for k = 8 at (200, 204).
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    const SxfText& t = std::get<SxfText>(f[2 + k]);
    EXPECT_EQ(t.place.base_point, k + 1);
    EXPECT_DOUBLE_EQ(t.place.x, 100 * (k % 3));
    EXPECT_DOUBLE_EQ(t.place.y, 100 * (k / 3) + above[k / 3]);
    // The width is the 12 of the planar extent, not the character box width of 3 in the text
    // style.
    EXPECT_DOUBLE_EQ(t.place.width, 12);
    EXPECT_DOUBLE_EQ(t.place.height, 4);
  }
}

}  // namespace
}  // namespace exchange::sxf
