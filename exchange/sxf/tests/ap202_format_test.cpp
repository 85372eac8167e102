#include "exchange/sxf/ap202_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>

#include "exchange/sxf/p21_syntax.h"
#include "platform/cp932.h"

namespace exchange::sxf {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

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
  writer.Assembly(SxfSheet{}, &why);
  writer.Feature(feature, &why);
  writer.Finish(&why);
  const std::size_t at = text.find("#20");
  return at == std::string::npos ? text : text.substr(at, text.find('\n', at) - at);
}

std::string Wrap(const std::string& data) {
  return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 AP202_mode'),'2;1');\n"
         "FILE_NAME('x','t',(''),(''),'','','');\nFILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n" +
         data + "ENDSEC;\nEND-ISO-10303-21;\n";
}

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

  ASSERT_EQ(d.tables.size(), 9u);
  EXPECT_EQ(std::get<SxfLayer>(d.tables[0].entry), (SxfLayer{Sjis("基準線"), 1}));
  EXPECT_EQ(d.tables[1].code, 2);
  EXPECT_EQ(d.tables[2].code, 2);   // red
  EXPECT_EQ(d.tables[3].code, 17);  // the first user colour
  EXPECT_EQ(std::get<SxfUserColour>(d.tables[3].entry), (SxfUserColour{10, 20, 30}));
  EXPECT_EQ(d.tables[5].code, 16);
  const SxfUserLineType& dashed = std::get<SxfUserLineType>(d.tables[5].entry);
  EXPECT_EQ(dashed.segment, 2);
  EXPECT_EQ(dashed.pitch[1], 1.5);
  EXPECT_EQ(std::get<SxfWidth>(d.tables[7].entry).width, 1.0);  // an integer where a real goes
  EXPECT_EQ(std::get<SxfFont>(d.tables[8].entry).name, Sjis("ＭＳ ゴシック"));

  ASSERT_EQ(d.assemblies.size(), 3u);
  const SfcAssembly& curve = d.assemblies[0];
  EXPECT_EQ(curve.assembly, SxfAssembly(SxfCompositeCurve{2, 1, 1, 1}));  // "1." where an integer goes
  EXPECT_EQ(curve.code, 1);
  ASSERT_EQ(curve.features.size(), 2u);
  EXPECT_EQ(std::get<SxfPolyline>(curve.features[0]).y, (std::vector<double>{0, 0, 50}));
  EXPECT_EQ(std::get<SxfArc>(curve.features[1]).end_angle, 90);

  const SfcAssembly& group = d.assemblies[1];
  EXPECT_EQ(group.assembly, SxfAssembly(SxfCompositeFigure{Sjis("グループ1"), 3}));
  ASSERT_EQ(group.features.size(), 2u);
  EXPECT_EQ(std::get<SxfLine>(group.features[0]).end_x, 100);
  // "表" ends in the byte 0x5C in CP932; the text keeps it and the backslash after it.
  const SxfText& text = std::get<SxfText>(group.features[1]);
  EXPECT_EQ(text.text, Sjis("it's 表\\"));
  EXPECT_EQ(text.place.angle, 90);
  EXPECT_EQ(text.place.direction, 2);

  const SfcAssembly& sheet = d.assemblies[2];
  EXPECT_EQ(sheet.assembly, SxfAssembly(SxfSheet{Sjis("図面 A3"), 3, 1, 420, 297}));
  ASSERT_EQ(sheet.features.size(), 3u);
  EXPECT_EQ(std::get<SxfFigureLocate>(sheet.features[0]).name, Sjis("グループ1"));
  EXPECT_EQ(std::get<SxfFillColour>(sheet.features[1]).outer, 1);
  EXPECT_EQ(std::get<SxfCircle>(sheet.features[2]).radius, 10);
}

// Every table kind and every feature kind (the SFC fixtures hold them all)
// goes through the AP202 form and comes back the same as through the SFC form.
TEST(Ap202Format, WritesWhatTheSfcFormHoldsAndReadsItBackTheSame) {
  for (const char* name : {"drawing.sfc", "tables.sfc"}) {
    SfcDocument sfc;
    std::string error;
    ASSERT_TRUE(ParseSfc(Fixture(name), &sfc, &error)) << error;
    ASSERT_TRUE(sfc.skipped.empty());
    std::string p21;
    ASSERT_TRUE(WriteAp202(sfc, &p21, &error)) << error;
    EXPECT_TRUE(CheckP21Syntax(p21, &error)) << name << ": " << error;
    for (char c : p21) ASSERT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << name;
    const SfcDocument back = ParseP21Form(p21);
    EXPECT_TRUE(back.skipped.empty()) << back.skipped.front();
    EXPECT_EQ(back.header, sfc.header) << name;
    EXPECT_EQ(back.tables, sfc.tables) << name;
    ASSERT_EQ(back.assemblies.size(), sfc.assemblies.size()) << name;
    for (std::size_t a = 0; a < sfc.assemblies.size(); ++a) {
      EXPECT_EQ(back.assemblies[a].assembly, sfc.assemblies[a].assembly) << name << " assembly " << a;
      EXPECT_EQ(back.assemblies[a].code, sfc.assemblies[a].code) << name << " assembly " << a;
      ASSERT_EQ(back.assemblies[a].features.size(), sfc.assemblies[a].features.size()) << name << " assembly " << a;
      for (std::size_t f = 0; f < sfc.assemblies[a].features.size(); ++f)
        EXPECT_EQ(back.assemblies[a].features[f], sfc.assemblies[a].features[f])
            << name << " assembly " << a << ": " << SfcText(sfc.assemblies[a].features[f]) << " came back as "
            << SfcText(back.assemblies[a].features[f]);
    }
    // Our own output is stable.
    std::string again;
    ASSERT_TRUE(WriteAp202(back, &again, &error));
    EXPECT_EQ(again, p21);
  }
}

TEST(Ap202Format, AValueTheFormCannotHoldFailsTheWriting) {
  SfcDocument d;
  d.assemblies.push_back(SfcAssembly{SxfSheet{"s", 3, 1, 420, 297}, 1, {}});
  SxfLine line{};
  line.end_x = std::numeric_limits<double>::infinity();
  d.assemblies[0].features.push_back(line);
  std::string bytes = "old", error;
  EXPECT_FALSE(WriteAp202(d, &bytes, &error));
  EXPECT_EQ(bytes, "old");
  EXPECT_NE(error.find("LINE"), std::string::npos) << error;
}

TEST(Ap202Format, SkipsInstancesThatDoNotFitWithANote) {
  struct Case {
    const char* data;
    const char* note;
  } cases[] = {
      {"#1=LAYER_FEATURE('a');\n", "引数が足りません"},
      {"#1=LAYER_FEATURE('a',1,2);\n", "多すぎます"},
      {"#1=LAYER_FEATURE(1,1);\n", "文字列"},
      {"#1=WIDTH_FEATURE('x');\n", "数値"},
      {"#1=USER_DEFINED_COLOUR_FEATURE(1,2,300);\n", "255"},
      {"#1=PRE_DEFINED_COLOUR_FEATURE('nocolour');\n", "既定義色"},
      {"#1=CARTESIAN_POINT('',(0.,0.));\n", "扱わないインスタンス"},
      {"#1=LINE_FEATURE(1,1,1,1,0.,0.,1.,1.);\n", "どの構造にも属していません"},
      {"#1=POLYLINE_FEATURE(1,1,1,1,3,(0.,1.),(0.,1.));\n#2=DRAWING_SHEET_FEATURE('s',3,1,420,297,(#1));\n",
       "リストの長さ"},
      {"#1=LAYER_FEATURE('a',1);\n#2=DRAWING_SHEET_FEATURE('s',3,1,420,297,(#1));\n", "要素ではありません"},
      {"#1=DRAWING_SHEET_FEATURE('s',3,1,420,297,(5));\n", "参照でない"},
      {"#1=DRAWING_SHEET_FEATURE('s',3,1,420,297);\n", "要素のリスト"},
      {"#1=CIRCLE_FEATURE(1,1,1,1,0.,0.,1.);\n#2=SFIG_ORG_FEATURE('a',3,(#1));\n"
       "#3=SFIG_ORG_FEATURE('b',3,(#1));\n",
       "二つ目の構造"},
      {"#1=SFIG_LOCATE_FEATURE(1,'later',0.,0.,0.,1.,1.);\n#2=DRAWING_SHEET_FEATURE('s',3,1,420,297,(#1));\n"
       "#3=SFIG_ORG_FEATURE('later',3,());\n",
       "複合図形がその前にありません"},
      {"#1=FILL_AREA_STYLE_COLOUR_FEATURE(1,1,4,0,());\n#2=DRAWING_SHEET_FEATURE('s',3,1,420,297,(#1));\n",
       "外形の複合曲線"},
      {"#1=DRAWING_SHEET_FEATURE('s',3,1,420,297,());\n#2=DRAWING_SHEET_FEATURE('t',3,1,420,297,());\n",
       "用紙が二つ"},
      {"#1=(LAYER_FEATURE('a',1)WIDTH_FEATURE(1.));\n", "複合インスタンス"},
  };
  for (const Case& c : cases) {
    const SfcDocument d = ParseP21Form(Wrap(c.data));
    ASSERT_FALSE(d.skipped.empty()) << c.data;
    bool found = false;
    for (const std::string& note : d.skipped) found = found || note.find(c.note) != std::string::npos;
    EXPECT_TRUE(found) << c.data << " -> " << d.skipped.front();
  }
  // What fits around a skipped instance is kept.
  const SfcDocument d = ParseP21Form(
      Wrap("#1=LINE_FEATURE(1,1,1,1,0.,0.,1.);\n#2=CIRCLE_FEATURE(1,1,1,1,0.,0.,1.);\n"
           "#3=DRAWING_SHEET_FEATURE('s',3,1,420,297,(#1,#2));\n"));
  ASSERT_EQ(d.assemblies.size(), 1u);
  ASSERT_EQ(d.assemblies[0].features.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<SxfCircle>(d.assemblies[0].features[0]));
}

TEST(Ap202Format, BytesThatAreNoExchangeStructureFail) {
  for (const std::string bytes : {std::string(), std::string("ISO-10303-21;"), std::string("garbage"),
                                  Wrap("#1=LINE_FEATURE(1,1,1,1,0.,0.,1.,1.)\n"), Wrap("#1=A(#9);\n")}) {
    SfcDocument d;
    d.skipped.push_back("stale");
    std::string error;
    EXPECT_FALSE(ParseAp202(bytes, &d, &error)) << bytes;
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(d.tables.empty() && d.assemblies.empty() && d.skipped.empty());
  }
}

TEST(Ap202Format, OlderFilesWithRawCp932StringsOpen) {
  const SfcDocument d = ParseP21Form(Wrap("#1=LAYER_FEATURE('" + Sjis("表示") + "',1);\n"));
  ASSERT_EQ(d.tables.size(), 1u);
  EXPECT_EQ(std::get<SxfLayer>(d.tables[0].entry).name, Sjis("表示"));
}

}  // namespace
}  // namespace exchange::sxf
