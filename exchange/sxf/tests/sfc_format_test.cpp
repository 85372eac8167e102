#include "exchange/sxf/sfc_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

// The fixtures are written by tests/data/sxf/make_sxf_fixtures.py in the
// published syntax, not by our writer.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

SfcDocument Parse(const std::string& bytes) {
  SfcDocument document;
  std::string error;
  EXPECT_TRUE(ParseSfc(bytes, &document, &error)) << error;
  return document;
}

std::string Wrap(const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\nENDSEC;\nDATA;\n" +
         data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

TEST(SfcFormat, ReadsTablesWithTheCodesFeaturesUse) {
  const SfcDocument d = Parse(Fixture("tables.sfc"));
  EXPECT_EQ(d.header.level, 2);
  EXPECT_EQ(platform::Cp932ToUtf8(d.header.author), "設計者");
  ASSERT_EQ(d.tables.size(), 15u);
  EXPECT_EQ(d.skipped.size(), 0u);
  // layers count from 1; predefined names keep their fixed codes; user
  // colours start at 17 and user line types at 16.
  EXPECT_EQ(d.tables[0].code, 1);
  EXPECT_EQ(std::get<SxfLayer>(d.tables[0].entry), (SxfLayer{Sjis("基準線"), 1}));
  EXPECT_EQ(std::get<SxfLayer>(d.tables[1].entry).lflag, 0);
  EXPECT_EQ(d.tables[2].code, 3);
  EXPECT_EQ(d.tables[3].code, 1);  // continuous
  EXPECT_EQ(d.tables[4].code, 2);  // dashed
  EXPECT_EQ(d.tables[5].code, 8);  // chain
  EXPECT_EQ(d.tables[6].code, 16);
  const SxfUserLineType& dashed = std::get<SxfUserLineType>(d.tables[6].entry);
  EXPECT_EQ(dashed.name, "$$dashed_7");
  EXPECT_EQ(dashed.segment, 2);
  EXPECT_DOUBLE_EQ(dashed.pitch[0], 6.25);
  EXPECT_DOUBLE_EQ(dashed.pitch[1], 1.5);
  EXPECT_EQ(dashed.pitch[2], 0);
  EXPECT_EQ(d.tables[7].code, 17);
  EXPECT_EQ(d.tables[8].code, 1);   // black
  EXPECT_EQ(d.tables[9].code, 2);   // red
  EXPECT_EQ(d.tables[10].code, 17);
  EXPECT_EQ(std::get<SxfUserColour>(d.tables[10].entry), (SxfUserColour{10, 20, 30}));
  EXPECT_EQ(d.tables[11].code, 1);
  EXPECT_EQ(d.tables[12].code, 2);
  EXPECT_DOUBLE_EQ(std::get<SxfWidth>(d.tables[12].entry).width, 0.35);
  EXPECT_EQ(d.tables[13].code, 1);
  EXPECT_EQ(platform::Cp932ToUtf8(std::get<SxfFont>(d.tables[13].entry).name), "ＭＳ ゴシック");
}

TEST(SfcFormat, ReadsAssembliesWithTheFeaturesBeforeThem) {
  const SfcDocument d = Parse(Fixture("drawing.sfc"));
  EXPECT_TRUE(d.skipped.empty()) << d.skipped.front();
  ASSERT_EQ(d.assemblies.size(), 5u);
  EXPECT_EQ(d.assemblies[0].assembly, SxfAssembly(SxfCompositeCurve{2, 1, 2, 1}));
  EXPECT_EQ(d.assemblies[0].code, 1);
  ASSERT_EQ(d.assemblies[0].features.size(), 2u);
  const SxfPolyline& outline = std::get<SxfPolyline>(d.assemblies[0].features[0]);
  EXPECT_EQ(outline.x, (std::vector<double>{0, 100, 100}));
  EXPECT_EQ(outline.y, (std::vector<double>{0, 0, 50}));
  EXPECT_EQ(d.assemblies[1].code, 2);
  EXPECT_EQ(std::get<SxfCompositeCurve>(d.assemblies[1].assembly).flag, 0);

  const SfcAssembly& group = d.assemblies[2];
  EXPECT_EQ(group.assembly, SxfAssembly(SxfCompositeFigure{Sjis("グループ1"), 3}));
  EXPECT_EQ(group.code, 1);
  ASSERT_EQ(group.features.size(), 2u);
  // "表" ends in the byte 0x5C: it must not escape anything.
  const SxfText& text = std::get<SxfText>(group.features[1]);
  EXPECT_EQ(platform::Cp932ToUtf8(text.text), "表示\\文字's");
  EXPECT_DOUBLE_EQ(text.place.angle, 90);
  EXPECT_EQ(text.place.direction, 2);

  const SfcAssembly& partial = d.assemblies[3];
  EXPECT_EQ(partial.assembly, SxfAssembly(SxfCompositeFigure{Sjis("平面図"), 1}));
  ASSERT_EQ(partial.features.size(), 20u);
  const char* names[] = {"POINT_MARKER", "LINE", "CIRCLE", "ARC", "ELLIPSE", "ELLIPSE_ARC", "POLYLINE",
                         "SPLINE", "SFIG_LOCATE", "EXTERNALLY_DEFINED_SYMBOL", "LINEAR_DIMENSION",
                         "ANGULAR_DIMENSION", "RADIUS_DIMENSION", "DIAMETER_DIMENSION", "LABEL", "BALLOON",
                         "FILL_AREA_STYLE_COLOUR", "FILL_AREA_STYLE_HATCHING", "FILL_AREA_STYLE_TILES",
                         "EXTERNALLY_DEFINED_HATCH"};
  for (std::size_t i = 0; i < partial.features.size(); ++i)
    EXPECT_STREQ(FeatureName(partial.features[i]), names[i]) << i;
  EXPECT_EQ(std::get<SxfLine>(partial.features[1]).attr, (SxfAttributes{300, 17, 16, 2}));
  const SxfLinearDimension& dim = *SxfFeatureIf<SxfLinearDimension>(partial.features[10]);
  EXPECT_EQ(dim.extension2.points, (std::array<double, 6>{100, -10, 100, -2, 100, 1}));
  EXPECT_EQ(dim.arrow2, (SxfArrow{1, 0, 100, 0, 2.5}));
  EXPECT_EQ(dim.text.text, "100");
  EXPECT_EQ(dim.text.place.base_point, 2);
  const SxfFillHatching& hatch = std::get<SxfFillHatching>(partial.features[17]);
  ASSERT_EQ(hatch.patterns.size(), 2u);
  EXPECT_EQ(hatch.patterns[1], (SxfHatchPattern{2, 2, 1, 0, 0, 5, 135}));
  EXPECT_EQ(std::get<SxfFillColour>(partial.features[16]).holes, std::vector<int>{2});

  const SfcAssembly& sheet = d.assemblies[4];
  EXPECT_EQ(sheet.assembly, SxfAssembly(SxfSheet{Sjis("図面 A3"), 3, 1, 420, 297}));
  ASSERT_EQ(sheet.features.size(), 1u);
  EXPECT_DOUBLE_EQ(std::get<SxfFigureLocate>(sheet.features[0]).scale_x, 0.01);
}

TEST(SfcFormat, SkipsEachMisfitAndKeepsWhatFits) {
  const SfcDocument d = Parse(Fixture("bad_instances.sfc"));
  // 11 misfits in the list, one unreadable instance after the comment.
  EXPECT_EQ(d.skipped.size(), 12u);
  ASSERT_EQ(d.tables.size(), 1u);
  ASSERT_EQ(d.assemblies.size(), 1u);
  ASSERT_EQ(d.assemblies[0].features.size(), 1u);
  EXPECT_EQ(std::get<SxfLine>(d.assemblies[0].features[0]).end_y, 10);
  EXPECT_EQ(std::get<SxfSheet>(d.assemblies[0].assembly).type, 9);
}

// Features are read straight from the text; what that read cannot take is
// read the general way, so both give the same values and the same notes.
TEST(SfcFormat, FeaturesReadTheSameWhateverTheirSpelling) {
  struct Case {
    const char* args;
    double end_x;  // NaN: the instance is skipped
    const char* note;
  };
  const double skipped = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"'1','1','1','1','0.0','0.0','0.1','5.'", 0.1, ""},
      {"'1','1','1','1','0.0','0.0','-123456.789012345','5.'", -123456.789012345, ""},
      {"'1','1','1','1','0.0','0.0','1234567890.1234567','5.'", 1234567890.1234567, ""},  // 17 digits
      {"'1','1','1','1','0.0','0.0','1e-07','5.'", 1e-07, ""},
      {"'1','1','1','1','0.0','0.0','+2.5','5.'", 2.5, ""},
      {" 1 , '1','1','1', 0.0 ,'0.0',' 7.5 ','5.' ", 7.5, ""},
      {"'1','1','1','1','0.0','0.0','-0.0','5.'", -0.0, ""},
      {"'1','1','1','1','0.0','0.0','x','5.'", skipped, "数値でない値があります"},
      {"'1','1','1','1.5','0.0','0.0','1','5.'", skipped, "整数でない値があります"},
      {"'1','1','1','-17777777777','0.0','0.0','1','5.'", skipped, "整数でない値があります"},
      {"'1','1','1','1','0.0','0.0','1'", skipped, "引数が足りません"},
      {"'1','1','1','1','0.0','0.0','1','5.','6.'", skipped, "引数が多すぎます"},
      {"'1','1','1','1','0.0','0.0',('1'),'5.'", skipped, "数値でない値があります"},
      {"'1','1','1','1','0.0','0.0','1',,'5.'", skipped, "引数が読めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const SfcDocument d = Parse(Wrap(std::string("/*SXF\n#1 = line_feature(") + c.args +
                                     ")\nSXF*/\n/*SXF\n#2 = drawing_sheet_feature('s','9','1','420','297')\nSXF*/\n"));
    ASSERT_EQ(d.assemblies.size(), 1u);
    if (std::isnan(c.end_x)) {
      EXPECT_TRUE(d.assemblies[0].features.empty());
      ASSERT_EQ(d.skipped.size(), 1u);
      EXPECT_NE(d.skipped[0].find(c.note), std::string::npos) << d.skipped[0];
      continue;
    }
    EXPECT_TRUE(d.skipped.empty());
    ASSERT_EQ(d.assemblies[0].features.size(), 1u);
    const SxfLine& line = std::get<SxfLine>(d.assemblies[0].features[0]);
    double expected = 0;
    std::string spelled = c.args;
    spelled = spelled.substr(0, spelled.rfind(','));
    spelled = spelled.substr(spelled.rfind(',') + 1);
    while (!spelled.empty() && (spelled.front() == ' ' || spelled.front() == '\'' || spelled.front() == '+'))
      spelled.erase(0, 1);
    while (!spelled.empty() && (spelled.back() == ' ' || spelled.back() == '\'')) spelled.pop_back();
    std::from_chars(spelled.data(), spelled.data() + spelled.size(), expected);
    EXPECT_EQ(std::memcmp(&line.end_x, &expected, sizeof expected), 0) << line.end_x << " " << expected;
    EXPECT_EQ(line.end_x, c.end_x);
    EXPECT_EQ(line.end_y, 5);
    EXPECT_EQ(line.attr, (SxfAttributes{1, 1, 1, 1}));
  }
}

// Every number reads as from_chars reads its spelling, bit for bit: the hard
// spellings (15 and 16 digits, fractions of zeros only, a bare or leading
// point, negative zero, exponents) and many random ones, quoted (read in
// place) and bare (read the general way), in a file large enough for the
// workers to read ahead.
TEST(SfcFormat, ReadsEveryNumberAsFromCharsDoes) {
  std::vector<std::string> spellings = {
      "0", "-0", "0.0", "-0.0", "0.", "-0.", ".5", "-.5", "1.", "1000.0", "1000.000", "-1000.0", "0.1", "0.3",
      "999999999999999", "-999999999999999", "999999999999999.", "99999999999999.9", "9999999999999999",
      "100000000000000.0", "10000000000000.00", "1.00000000000000", "1.000000000000000", "0.000000000000001",
      "0.0000000000000001", "123456789012345", "12345678901234.5", "1234567890123.45", "0.123456789012345",
      "9007199254740993", "9007199254740992.0", "0.30000000000000004", "1e5", "1E-7", "-2.5e+3", "+1.5",
      "2.2250738585072014e-308", "4.9e-324", "1.7976931348623157e308", "89255.0e-22", "000000000000001.5",
      "00000000000000000000.25", "1.0000000000000000000001"};
  std::uint64_t state = 20270102;
  auto random = [&state](std::uint64_t below) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % below;
  };
  while (spellings.size() < 400000) {
    std::string s = random(3) == 0 ? "-" : "";
    const int digits = 1 + static_cast<int>(random(18));
    const int point = static_cast<int>(random(static_cast<std::uint64_t>(digits) + 2)) - 1;  // -1: none
    const bool zeros_after = random(2) == 0;  // the form most numbers of a drawing take
    for (int i = 0; i < digits; ++i) {
      if (i == point) s += '.';
      s += static_cast<char>('0' + ((zeros_after && point >= 0 && i >= point) || random(5) == 0 ? 0 : random(10)));
    }
    if (point == digits) s += '.';
    spellings.push_back(s);
  }
  for (const bool quoted : {true, false}) {
    SCOPED_TRACE(quoted ? "quoted" : "bare");
    const std::string q = quoted ? "'" : "";
    std::string data;
    for (std::size_t i = 0; i < spellings.size(); i += 4) {
      data += "/*SXF\n#1 = line_feature('1','1','1','1'";
      for (std::size_t k = i; k < i + 4; ++k) data += "," + q + spellings[k % spellings.size()] + q;
      data += ")\nSXF*/\n";
    }
    const SfcDocument d = Parse(Wrap(data + "/*SXF\n#2 = drawing_sheet_feature('s','9','1','420','297')\nSXF*/\n"));
    ASSERT_EQ(d.assemblies.size(), 1u);
    EXPECT_TRUE(d.skipped.empty());
    const SxfFeatureList& features = d.assemblies[0].features;
    ASSERT_EQ(features.size(), (spellings.size() + 3) / 4);
    for (std::size_t i = 0; i < spellings.size(); ++i) {
      const SxfLine& line = std::get<SxfLine>(features[i / 4]);
      const double read[] = {line.start_x, line.start_y, line.end_x, line.end_y};
      std::string_view spelled = spellings[i];
      if (spelled.front() == '+') spelled.remove_prefix(1);
      double expected = 0;
      std::from_chars(spelled.data(), spelled.data() + spelled.size(), expected);
      if (std::memcmp(&read[i % 4], &expected, sizeof expected) != 0) {
        ADD_FAILURE() << spellings[i] << " read as " << read[i % 4];
        break;
      }
    }
  }
}

TEST(SfcFormat, RefusesTextsThatAreNoSfcFile) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"other text", "hello"},
      {"no data section", "ISO-10303-21;\nHEADER;\nENDSEC;\nEND-ISO-10303-21;\n"},
      {"cut in the data", Wrap("").substr(0, 90)},
      {"unclosed feature comment", Wrap("/*SXF\n#10 = line_feature('1'")},
      {"unclosed comment", Wrap("/* no end")},
      {"no end line", Wrap("").substr(0, Wrap("").size() - 18)},
      {"string open at the end", "ISO-10303-21;\nHEADER;\nFILE_NAME('x"},
  };
  for (const auto& c : cases) {
    SfcDocument d;
    std::string error;
    EXPECT_FALSE(ParseSfc(c.bytes, &d, &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(SfcFormat, ReferencesMustPointBackwardsSoNoFigurePlacesItself) {
  const SfcDocument d = Parse(Wrap(
      "/*SXF\n#10 = sfig_locate_feature('1','A','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n"
      "/*SXF\n#20 = sfig_org_feature('A','3')\nSXF*/\n"
      "/*SXF\n#30 = sfig_org_feature('A','3')\nSXF*/\n"
      "/*SXF\n#40 = sfig_locate_feature('1','A','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n"
      "/*SXF\n#50 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n"));
  ASSERT_EQ(d.assemblies.size(), 2u);
  EXPECT_TRUE(d.assemblies[0].features.empty());  // A placed inside A is dropped
  EXPECT_EQ(d.assemblies[1].features.size(), 1u);
  EXPECT_EQ(d.skipped.size(), 2u);                // and the second A
}

// A large file is read in parts at once; it must give what reading it in
// order gives: the same features, the same notes on the same lines, also
// where a text holds what looks like a feature comment, for the kinds read
// ahead as for those read only in order (a dimension), and whatever lies
// between two features (a comment, one that holds a feature, white space of
// every kind, more white space than the reading ahead notes).
TEST(SfcFormat, ALargeFileReadsAsItsBlocksReadOneByOne) {
  const std::string block =
      "/*SXF\n#1 = line_feature('1','2','1','1','0.0','0.5','10.0','20.25')\nSXF*/\r\n\t \f\v"
      "/*SXF\n#7 = linear_dim_feature('1','1','1','1','0.0','0.0','100.0','0.0',"
      "'1','0.0','-10.0','0.0','-2.0','0.0','1.0','1','100.0','-10.0','100.0','-2.0','100.0','1.0',"
      "'1','0','0.0','0.0','1.0','1','0','100.0','0.0','1.0',"
      "'1','1','100','50.0','1.0','3.5','10.5','0.0','0.0','0.0','2','1')\nSXF*/\n"
      "/*SXF\n#8 = polyline_feature('1','1','1','1','3',('0.0','100.0','100.0'),('0.0','0.0','50.0'))\nSXF*/\n"
      "/*SXF\n#2 = text_string_feature('1','1','1','/*SXF #3 = line_feature(1,1,1,1,0,0,5,5) SXF*/ "
      "''q''','5.0','5.0','3.5','14.0','0.5','90.0','0.0','1','2')\nSXF*/\n"
      "/* a plain comment /*SXF */\n"
      "/* a comment with a feature: /*SXF\n#3 = text_string_feature('1','1','1','a string longer than a short one',"
      "'5.0','5.0','3.5','14.0','0.5','90.0','0.0','1','2')\nSXF*/\n"
      "/*SXF\n#5 = sfig_locate_feature('1','none','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n"
      "/*SXF\n#4 = line_feature('1','2','1','x','0.0','0.0','1.0','1.0')\nSXF*/\n" +
      std::string(300, ' ') + "/*SXF\n#6 = circle_feature('3','4','1','2','7.0','8.0','2.5')\nSXF*/\n";
  const std::string sheet = "/*SXF\n#9 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n";
  const SfcDocument one = Parse(Wrap(block + sheet));
  ASSERT_EQ(one.assemblies.size(), 1u);
  constexpr std::size_t kKept = 5;
  ASSERT_EQ(one.assemblies[0].features.size(), kKept);
  ASSERT_EQ(one.skipped.size(), 2u);  // the locate of no figure and the misfit

  // Enough blocks for the parts to start anywhere, inside strings included.
  const int kBlocks = 2000;
  std::string data;
  for (int i = 0; i < kBlocks; ++i) data += block;
  const SfcDocument many = Parse(Wrap(data + sheet));
  ASSERT_EQ(many.assemblies.size(), 1u);
  const SxfFeatureList& features = many.assemblies[0].features;
  ASSERT_EQ(features.size(), kKept * kBlocks);
  ASSERT_EQ(many.skipped.size(), 2u * kBlocks);
  const int lines = static_cast<int>(std::count(block.begin(), block.end(), '\n'));
  auto line_of = [](const std::string& note) { return std::stoi(note.substr(0, note.find(' '))); };
  for (int i = 0; i < kBlocks; ++i) {
    for (std::size_t k = 0; k < kKept; ++k)
      ASSERT_EQ(features[kKept * i + k], one.assemblies[0].features[k]) << i << " " << k;
    for (int k = 0; k < 2; ++k) {
      const std::string& note = many.skipped[2 * i + k];
      const std::string& first = one.skipped[k];
      ASSERT_EQ(line_of(note), line_of(first) + i * lines) << note;
      ASSERT_EQ(note.substr(note.find(' ')), first.substr(first.find(' '))) << note;
    }
  }
}

// Features written as tightly as the form allows take less text than a
// worker's room for them: a large file of them, and of texts and polylines
// between them, is read whole and in order all the same (the parts a worker
// has no room for are read in order), into one list made at once.
TEST(SfcFormat, ALargeFileOfTightFeaturesReadsWhole) {
  const struct {
    const char* what;
    std::string (*feature)(int i);
    int count;
  } cases[] = {
      {"shortest quoted lines",
       [](int i) { return "/*SXF#=line_feature('1','1','1','1','" + std::to_string(i) + "','0','0','0')SXF*/"; },
       30000},
      {"lines, texts and polylines",
       [](int i) {
         const std::string x = std::to_string(i);
         switch (i % 3) {
           case 0: return "/*SXF#=line_feature('1','1','1','1','" + x + "','0','0','0')SXF*/";
           case 1: return "/*SXF#=text_string_feature('1','1','1','t','" + x + "','0','1','1','0','0','0','1','1')SXF*/";
           default: return "/*SXF#=polyline_feature('1','1','1','1','2',('" + x + "','1'),('0','1'))SXF*/";
         }
       },
       15000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string data;
    for (int i = 0; i < c.count; ++i) data += c.feature(i);
    const SfcDocument d = Parse(Wrap(data + "/*SXF#=drawing_sheet_feature('s','3','1','420','297')SXF*/"));
    ASSERT_EQ(d.assemblies.size(), 1u);
    EXPECT_TRUE(d.skipped.empty());
    const SxfFeatureList& features = d.assemblies[0].features;
    ASSERT_EQ(features.size(), static_cast<std::size_t>(c.count));
    for (int i = 0; i < c.count; ++i) {
      const SxfFeature& f = features[static_cast<std::size_t>(i)];
      double x = -1;
      if (const auto* line = std::get_if<SxfLine>(&f)) x = line->start_x;
      if (const auto* text = std::get_if<SxfText>(&f)) x = text->place.x;
      if (const auto* polyline = std::get_if<SxfPolyline>(&f)) x = polyline->x.at(0);
      ASSERT_EQ(x, i) << i;
    }
  }
}

// A file's instances come in runs of one name; a name that only starts as
// the one before it, or differs from it in case, is a name of its own. Read
// in order (a short file) and by the workers (a long one) alike.
TEST(SfcFormat, EachInstanceNameReadsAsItIsSpeltInARunOfNames) {
  const std::string block =
      "/*SXF\n#1 = line_feature('1','1','1','1','1.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#2 = line_featurex('1','1','1','1','9.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#3 = line_feature('1','1','1','1','2.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#4 = LINE_FEATURE('1','1','1','1','3.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#5 = line_feature_('1','1','1','1','9.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#6 = Line_Feature ('1','1','1','1','4.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#7 = line_feature ('1','1','1','1','5.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#8 = line('1','1','1','1','9.0','0.0','0.0','0.0')\nSXF*/\n"
      "/*SXF\n#9 = circle_feature('1','1','1','1','6.0','0.0','1.0')\nSXF*/\n"
      "/*SXF\n#10 = line_feature('1','1','1','1','7.0','0.0','0.0','0.0')\nSXF*/\n";
  const std::string sheet = "/*SXF\n#11 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n";
  for (const int blocks : {1, 3000}) {
    SCOPED_TRACE(blocks);
    std::string data;
    for (int i = 0; i < blocks; ++i) data += block;
    const SfcDocument d = Parse(Wrap(data + sheet));
    ASSERT_EQ(d.assemblies.size(), 1u);
    const SxfFeatureList& features = d.assemblies[0].features;
    ASSERT_EQ(features.size(), 7u * blocks);
    ASSERT_EQ(d.skipped.size(), 3u * blocks);
    for (int i = 0; i < blocks; ++i) {
      for (int k = 0; k < 7; ++k) {
        const SxfFeature& f = features[7 * static_cast<std::size_t>(i) + static_cast<std::size_t>(k)];
        const double x = k == 5 ? std::get<SxfCircle>(f).center_x : std::get<SxfLine>(f).start_x;
        ASSERT_EQ(x, k + 1) << i << " " << k;
      }
      for (int k = 0; k < 3; ++k) {
        const std::string& note = d.skipped[3 * static_cast<std::size_t>(i) + static_cast<std::size_t>(k)];
        ASSERT_NE(note.find(k == 0 ? "line_featurex: " : k == 1 ? "line_feature_: " : "line: "), std::string::npos)
            << note;
      }
    }
  }
}

TEST(SfcFormat, CutsLongStringsAtWholeCharacters) {
  std::string name(255, 'a');
  name += Sjis("漢");
  const SfcDocument d = Parse(Wrap("/*SXF\n#10 = layer_feature('" + name + "','1')\nSXF*/\n"));
  ASSERT_EQ(d.tables.size(), 1u);
  EXPECT_EQ(std::get<SxfLayer>(d.tables[0].entry).name, std::string(255, 'a'));
}

// A string keeps whole characters only, also without a lead byte left at
// its end (written, it would take the closing quote), so what is read is
// what a save writes and reads back.
TEST(SfcFormat, ReadsStringsAsTheyAreWritten) {
  const std::string kanji = Sjis("漢");
  const struct {
    const char* what;
    std::string argument;
    std::string name;
  } cases[] = {
      {"past 256 bytes", "'" + std::string(255, 'a') + kanji + "'", std::string(255, 'a')},
      {"a lead byte at the end of a bare word", "ab\xF5", "ab"},
      {"a whole character at the end of a bare word", "ab" + kanji, "ab" + kanji},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const SfcDocument d = Parse(Wrap("/*SXF\n#10 = sfig_org_feature(" + c.argument + ",'1')\nSXF*/\n"));
    ASSERT_EQ(d.assemblies.size(), 1u);
    EXPECT_EQ(std::get<SxfCompositeFigure>(d.assemblies[0].assembly).name, c.name);
    std::string bytes, error;
    ASSERT_TRUE(WriteSfc(d, &bytes, &error)) << error;
    EXPECT_EQ(Parse(bytes).assemblies, d.assemblies);
  }
}

TEST(SfcFormat, WritesWhatItReadsToTheSameDocument) {
  const SfcDocument d = Parse(Fixture("drawing.sfc"));
  std::string bytes, error;
  ASSERT_TRUE(WriteSfc(d, &bytes, &error)) << error;
  const SfcDocument again = Parse(bytes);
  EXPECT_EQ(again.header, d.header);
  EXPECT_EQ(again.tables, d.tables);
  EXPECT_EQ(again.assemblies, d.assemblies);
  std::string twice;
  ASSERT_TRUE(WriteSfc(again, &twice, &error));
  EXPECT_EQ(twice, bytes);
}

TEST(SfcFormat, WritesTheFeatureCommentForm) {
  SfcDocument d;
  d.header.file_name = "a.sfc";
  d.header.time_stamp = "2026-01-02T03:04:05";
  d.header.translator = "VEL-MOR";
  d.tables.push_back({SxfLayer{Sjis("表"), 1}, 1});
  d.assemblies.push_back({SxfSheet{"s'", 3, 1, 420, 297}, 1, {SxfLine{{1, 1, 1, 1}, 0, -0.0, 12.5, 1e-7}}});
  std::string bytes, error;
  ASSERT_TRUE(WriteSfc(d, &bytes, &error)) << error;
  EXPECT_EQ(bytes,
            "ISO-10303-21;\nHEADER;\n"
            "FILE_DESCRIPTION(('SCADEC level2 feature_mode'),'2;1');\n"
            "FILE_NAME('a.sfc','2026-01-02T03:04:05',(''),(''),'SCADEC_API_Ver3.30$$2.0','VEL-MOR','');\n"
            "FILE_SCHEMA(('ASSOCIATIVE_DRAFTING'));\nENDSEC;\nDATA;\n"
            "/*SXF\n#10 = layer_feature('" + Sjis("表") + "','1')\nSXF*/\n"
            "/*SXF\n#20 = line_feature('1','1','1','1','0.0','0.0','12.5','1e-07')\nSXF*/\n"
            "/*SXF\n#30 = drawing_sheet_feature('s''','3','1','420','297')\nSXF*/\n"
            "ENDSEC;\nEND-ISO-10303-21;\n");
}

TEST(SfcFormat, RefusesToWriteNumbersTheFormCannotHold) {
  SfcDocument d;
  d.assemblies.push_back({SxfSheet{}, 1, {SxfCircle{{}, 0, 0, std::numeric_limits<double>::infinity()}}});
  std::string bytes = "old", error;
  EXPECT_FALSE(WriteSfc(d, &bytes, &error));
  EXPECT_EQ(bytes, "old");
  EXPECT_FALSE(error.empty());
}

// Whole numbers are spelt without the general conversion: every length,
// every count of trailing zeros (where the exponent form gets shorter), both
// signs, and the values around them give the same characters as to_chars.
TEST(SfcFormat, SpellsNumbersAsToCharsDoes) {
  std::vector<double> values = {0, -0.0, 0.5, -0.5, 1e-7, 0.1 + 0.2, 1.0 / 3, 1e15, -1e15, 1e15 - 1, 999999999999999.5,
                                1e16, 9007199254740993.0, 1e21, 1e22, 1e300, 4.9e-324, 2.5, 123456.789, 100000.5};
  for (double scale = 1; scale < 1e15; scale *= 10)
    for (int k = 1; k < 1000; ++k) values.push_back(k * scale);
  for (int i = 0; i < 20000; ++i) values.push_back(i);
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    values.push_back(static_cast<double>(state >> (14 + i % 40)));
  }
  for (std::size_t i = 0, n = values.size(); i < n; ++i) {
    values.push_back(-values[i]);
    values.push_back(std::nextafter(values[i], 1e300));
  }
  for (double value : values) {
    char ours[40], theirs[40];
    const std::string_view a(ours, static_cast<std::size_t>(SfcShortestReal(ours, value) - ours));
    const std::string_view b(theirs, static_cast<std::size_t>(std::to_chars(theirs, theirs + 40, value).ptr - theirs));
    if (a != b) {
      ADD_FAILURE() << b << " spelt as " << a;
      break;
    }
  }
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

// The string forms of the feature comments, as the SXF common library and
// other writers spell them: apostrophes escaped by a backslash, doubled, or
// plain (with the apostrophes and backslashes of the text doubled); each
// read in order and on its own, and inside a large file the workers read
// ahead. A comment of the drawing's attributes ("/*SXF3") is stepped over.
TEST(SfcFormat, ReadsEveryStringFormOfTheFeatureComments) {
  struct Case {
    const char* quoted;  // the string argument as written
    const char* text;    // what it reads as (UTF-8)
  };
  const Case cases[] = {
      {R"(\'red\')", "red"},
      {R"(\'\')", ""},
      {R"(\'it\'s, red\')", "it's, red"},
      {R"(\'表\')", "表"},  // a trail byte 0x5C
      {R"(''red'')", "red"},
      {R"('red')", "red"},
      {R"('it''s')", "it's"},
      {R"('')", ""},
      {R"('a\\b')", "a\\b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quoted);
    const std::string text = Wrap(std::string("/*SXF\n#10 = layer_feature(") + Sjis(c.quoted) +
                                  ",'1')\nSXF*/\n/*SXF3\n#20 = drawing_attribute_feature(\\' \\','0')\nSXF3*/\n"
                                  "/*SXF\n#30 = text_string_feature('1','1','1'," +
                                  Sjis(c.quoted) +
                                  ",'0.0','0.0','3.5','7.0','0.0','0.0','0.0','1','1')\nSXF*/\n"
                                  "/*SXF\n#40 = drawing_sheet_feature(" +
                                  Sjis(c.quoted) + ",'3','1','420','297')\nSXF*/\n");
    const SfcDocument d = Parse(text);
    EXPECT_EQ(d.skipped, std::vector<std::string>{});
    ASSERT_EQ(d.tables.size(), 1u);
    EXPECT_EQ(platform::Cp932ToUtf8(std::get<SxfLayer>(d.tables[0].entry).name), c.text);
    ASSERT_EQ(d.assemblies.size(), 1u);
    EXPECT_EQ(platform::Cp932ToUtf8(std::get<SxfSheet>(d.assemblies[0].assembly).name), c.text);
    ASSERT_EQ(d.assemblies[0].features.size(), 1u);
    EXPECT_EQ(platform::Cp932ToUtf8(std::get<SxfText>(d.assemblies[0].features[0]).text), c.text);
  }
  // Many of them, so the workers read ahead.
  std::string data;
  for (int i = 0; i < 4000; ++i)
    data += "/*SXF\n#" + std::to_string(10 * i + 10) +
            R"( = text_string_feature('1','1','1',\'it\'s\','0.0','0.0','3.5','7.0','0.0','0.0','0.0','1','1')
SXF*/
/*SXF3
#0 = drawing_attribute_feature(\' \')
SXF3*/
)";
  const SfcDocument large = Parse(Wrap(data + "/*SXF\n#99990 = drawing_sheet_feature(\\'S\\','3','1','420','297')\nSXF*/\n"));
  EXPECT_EQ(large.skipped, std::vector<std::string>{});
  ASSERT_EQ(large.assemblies.size(), 1u);
  ASSERT_EQ(large.assemblies[0].features.size(), 4000u);
  for (const SxfFeature& f : large.assemblies[0].features) ASSERT_EQ(std::get<SxfText>(f).text, "it's");
}

// The SXF common library writes a hatching's patterns as one list each and
// an externally defined hatch with its boundary: both read as the form of
// this program's own writer does.
TEST(SfcFormat, ReadsTheHatchFormsOfTheCommonLibrary) {
  const SfcDocument d = Parse(Wrap(
      "/*SXF\n#10 = polyline_feature('1','1','1','1','3','(0,10,0)','(0,0,10)')\nSXF*/\n"
      "/*SXF\n#20 = composite_curve_org_feature('1','1','1','1')\nSXF*/\n"
      "/*SXF\n#30 = fill_area_style_hatching_feature('6','2','(2,1,5,1.5,2.5,3.0,45.0)','(3,2,4,0.0,0.0,6.0,135.0)',"
      "'1','0','()')\nSXF*/\n"
      "/*SXF\n#40 = externally_defined_hatch_feature('9',\\'Area_control\\','1','0','()')\nSXF*/\n"
      "/*SXF\n#50 = drawing_sheet_feature('S','3','1','420','297')\nSXF*/\n"));
  EXPECT_EQ(d.skipped, std::vector<std::string>{});
  ASSERT_EQ(d.assemblies.size(), 2u);
  ASSERT_EQ(d.assemblies[1].features.size(), 2u);
  const SxfFillHatching& h = std::get<SxfFillHatching>(d.assemblies[1].features[0]);
  EXPECT_EQ(h.layer, 6);
  EXPECT_EQ(h.outer, 1);
  EXPECT_EQ(h.patterns, (std::vector<SxfHatchPattern>{{2, 1, 5, 1.5, 2.5, 3.0, 45.0}, {3, 2, 4, 0, 0, 6.0, 135.0}}));
  EXPECT_EQ(std::get<SxfExternalHatch>(d.assemblies[1].features[1]), (SxfExternalHatch{9, "Area_control"}));
}

}  // namespace
}  // namespace exchange::sxf
