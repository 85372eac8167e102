#include "exchange/sxf/sxf_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <string>

#include "exchange/sxf/p21_syntax.h"
#include "fileio/file_formats.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/testing/scratch_folder.h"

namespace exchange::sxf {
namespace {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name) { return std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name; }

fs::path TempDir() {
  // One folder for the test program's run, removed when it exits.
  static const platform::testing::ScratchFolder scratch("sxf_file_test");
  return scratch.path();
}

TEST(SxfFile, TheVariantFollowsTheUpperCasedExtension) {
  EXPECT_EQ(SxfVariantFor("a.sfc"), SxfVariant::kPlain);
  EXPECT_EQ(SxfVariantFor("a.SFC"), SxfVariant::kPlain);
  EXPECT_EQ(SxfVariantFor("a.p21"), SxfVariant::kAp202);
  EXPECT_EQ(SxfVariantFor("a.xp21z"), SxfVariant::kAp202);
  EXPECT_EQ(SxfVariantFor("p21.sfc"), SxfVariant::kPlain);
  EXPECT_EQ(SxfVariantFor("noext"), SxfVariant::kPlain);
}

// A ".P21" file is written in the AP202 form and read back through it; the
// same bytes read as the other form do not open.
TEST(SxfFile, TheAp202FormFollowsTheExtension) {
  const fs::path path = TempDir() / "x.P21";
  SxfFile out;
  ASSERT_EQ(out.Open(path, kSxfWrite, {}), 0);
  ASSERT_EQ(out.WriteTable(SxfLayer{platform::Utf8ToCp932("基準線"), 1}), 1);
  ASSERT_EQ(out.WriteAssemblyName(SxfSheet{"S", 3, 1, 420, 297}), 1);
  ASSERT_EQ(out.WriteNextFeature(SxfLine{{1, 1, 1, 1}, 0, 0, 100, 50}), 1);
  std::string held, error;
  ASSERT_TRUE(out.WrittenBytes(&held, &error)) << error;
  ASSERT_EQ(out.Close(), 0);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes.substr(bytes.find("DATA;")), held.substr(held.find("DATA;")));
  EXPECT_TRUE(CheckP21Syntax(bytes, &error)) << error;
  EXPECT_NE(bytes.find("(ANNOTATION_CURVE_OCCURRENCE()"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("REPRESENTATION_ITEM('line_feature"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("POLYLINE('',(#"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find("'\\X2\\57FA6E967DDA\\X0\\'"), std::string::npos) << bytes;
  EXPECT_EQ(bytes.find("/*SXF"), std::string::npos);

  SxfFile in;
  ASSERT_EQ(in.Open(path, kSxfRead, {}), 0);
  ASSERT_EQ(in.document().assemblies.size(), 1u);
  EXPECT_EQ(in.document().assemblies[0].features[0], SxfFeature(SxfLine{{1, 1, 1, 1}, 0, 0, 100, 50}));
  SxfOpenParameters ap202;
  ap202.mode = 2;
  SxfFile from_bytes;
  EXPECT_EQ(from_bytes.OpenBytes(bytes, ap202), 0);
  EXPECT_EQ(from_bytes.document().tables, in.document().tables);

  // SFC bytes under a ".p21" name are no AP202 file.
  fs::copy_file(FixturePath("tables.sfc"), TempDir() / "tables.p21", fs::copy_options::overwrite_existing);
  SxfFile wrong;
  EXPECT_LT(wrong.Open(TempDir() / "tables.p21", kSxfRead, {}), 0);
  std::string text;
  int number = 0;
  ASSERT_TRUE(wrong.PopMessage(&text, &number));
  EXPECT_FALSE(text.empty());
}

// The converter reads the kinds 1 to 7, then 1, 4, 5, 2, 3, 6, 7 in one
// open; each pass gives every entry of the kind and the end flag on the last.
TEST(SxfFile, ReadsTableKindsInAnyOrderAndAgain) {
  SxfFile file;
  ASSERT_EQ(file.Open(FixturePath("tables.sfc"), kSxfRead, {}), 0);
  auto read_kind = [&](int kind) {
    std::vector<int> codes;
    for (;;) {
      SxfTableEntry entry;
      bool end = false;
      const int code = file.ReadTable(kind, &entry, &end);
      if (code > 0) {
        EXPECT_EQ(TableKindOf(entry), kind);
        codes.push_back(code);
      }
      if (end || code < 0) break;
    }
    return codes;
  };
  const std::vector<std::vector<int>> expected = {
      {}, {1, 2, 3}, {1, 2}, {17}, {1, 2, 8}, {16, 17}, {1, 2}, {1, 2}};
  for (int kind = 1; kind <= 7; ++kind) EXPECT_EQ(read_kind(kind), expected[kind]) << kind;
  for (int kind : {1, 4, 5, 2, 3, 6, 7}) EXPECT_EQ(read_kind(kind), expected[kind]) << kind;
  SxfTableEntry entry;
  bool end = false;
  EXPECT_LT(file.ReadTable(8, &entry, &end), 0);
  EXPECT_EQ(file.Close(), 0);
}

TEST(SxfFile, ReadsAssembliesByKindEachWithItsFeatures) {
  SxfFile file;
  ASSERT_EQ(file.Open(FixturePath("drawing.sfc"), kSxfRead, {}), 0);
  std::vector<std::string> seen;
  for (int kind : {3, 2, 1}) {
    for (;;) {
      SxfAssembly assembly;
      bool end = false;
      const int code = file.ReadAssemblyName(kind, &assembly, &end);
      if (code > 0) {
        int count = 0;
        for (;;) {
          std::string name;
          const SxfFeature* feature = nullptr;
          bool last = false;
          const int result = file.ReadNextFeature(&name, &feature, &last);
          if (result > 0) {
            ++count;
            EXPECT_EQ(name, FeatureName(*feature));
            file.DeleteFeature(&feature);
          }
          if (last || result < 0) break;
        }
        seen.push_back(std::to_string(kind) + ":" + std::to_string(code) + ":" + std::to_string(count));
        file.DeleteAssembly(&assembly);
      }
      if (end || code < 0) break;
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3:1:2", "3:2:1", "2:1:2", "2:2:20", "1:1:1"}));
  EXPECT_EQ(file.Close(), 0);
}

TEST(SxfFile, WritesOnCloseAndReadsBackTheSameCodes) {
  for (const char* file_name : {"written.sfc", "written.p21"}) {
    SCOPED_TRACE(file_name);
    const fs::path path = TempDir() / file_name;
    fs::remove(path);
    SxfFile out;
    SxfOpenParameters p;
    p.strings = {"user", "company", "VEL-MOR", ""};
    ASSERT_EQ(out.Open(path, kSxfWrite, p), 0);
    EXPECT_EQ(out.WriteTable(SxfLayer{"A", 1}), 1);
    EXPECT_EQ(out.WriteTable(SxfLayer{"B", 0}), 2);
    EXPECT_EQ(out.WriteTable(SxfPredefinedColour{"red"}), 2);
    EXPECT_EQ(out.WriteTable(SxfUserColour{1, 2, 3}), 17);
    EXPECT_EQ(out.WriteTable(SxfPredefinedLineType{"dotted"}), 7);
    EXPECT_EQ(out.WriteTable(SxfUserLineType{"$$dashed_7", 2, {6.25, 1.5}}), 16);
    EXPECT_EQ(out.WriteTable(SxfWidth{0.35}), 1);
    EXPECT_EQ(out.WriteTable(SxfFont{"VELMOR"}), 1);
    EXPECT_EQ(out.WriteAssemblyName(SxfCompositeCurve{2, 1, 1, 1}), 1);
    EXPECT_EQ(out.WriteNextFeature(SxfCircle{{1, 2, 1, 1}, 0, 0, 5}), 1);
    EXPECT_EQ(out.WriteAssemblyName(SxfCompositeFigure{"G", 3}), 1);
    EXPECT_EQ(out.WriteNextFeature(SxfLine{{2, 17, 16, 1}, 0, 0, 1, 1}), 1);
    EXPECT_EQ(out.WriteAssemblyName(SxfSheet{"S", 3, 1, 420, 297}), 1);
    EXPECT_EQ(out.WriteNextFeature(SxfFigureLocate{1, "G", 1, 2, 0, 1, 1}), 1);
    EXPECT_EQ(out.WriteNextFeature(SxfFillColour{1, 2, 1, {}}), 1);
    EXPECT_FALSE(fs::exists(path));  // the file appears only at a complete close
    ASSERT_EQ(out.Close(), 0);
    EXPECT_EQ(out.refused_count(), 0);

    SxfFile in;
    ASSERT_EQ(in.Open(path, kSxfRead, {}), 0);
    EXPECT_TRUE(in.skipped().empty());
    EXPECT_EQ(in.document().header.translator, "VEL-MOR");
    EXPECT_EQ(in.document().header.author, "user");
    SxfTableEntry entry;
    bool end = false;
    EXPECT_EQ(in.ReadTable(kSxfUserLineTypeTable, &entry, &end), 16);
    EXPECT_TRUE(end);
    SxfAssembly sheet;
    EXPECT_EQ(in.ReadAssemblyName(kSxfSheetAssembly, &sheet, &end), 1);
    std::string name;
    const SxfFeature* feature = nullptr;
    EXPECT_EQ(in.ReadNextFeature(&name, &feature, &end), 1);
    EXPECT_EQ(name, "SFIG_LOCATE");
    EXPECT_EQ(in.ReadNextFeature(&name, &feature, &end), 1);
    EXPECT_EQ(name, "FILL_AREA_STYLE_COLOUR");
    EXPECT_TRUE(end);
  }
}

// Refused writes say why, are counted, and do not stop the file.
TEST(SxfFile, RefusesWhatTheFileCannotHoldAndCountsIt) {
  const fs::path path = TempDir() / "refused.sfc";
  SxfFile out;
  ASSERT_EQ(out.Open(path, kSxfWrite, {}), 0);
  EXPECT_LT(out.WriteNextFeature(SxfLine{}), 0);                       // before any assembly
  EXPECT_LT(out.WriteTable(SxfPredefinedColour{"purple"}), 0);         // not predefined
  EXPECT_LT(out.WriteTable(SxfUserLineType{"odd", 3, {1, 1, 1}}), 0);  // odd pitch count
  for (int i = 0; i < 16; ++i) EXPECT_GT(out.WriteTable(SxfWidth{0.1 * (i + 1)}), 0);
  EXPECT_LT(out.WriteTable(SxfWidth{5}), 0);  // a 17th width
  ASSERT_GT(out.WriteAssemblyName(SxfCompositeFigure{"F", 3}), 0);
  EXPECT_LT(out.WriteNextFeature(SxfFigureLocate{1, "F", 0, 0, 0, 1, 1}), 0);  // places itself
  EXPECT_LT(out.WriteNextFeature(SxfFigureLocate{1, "X", 0, 0, 0, 1, 1}), 0);  // no such figure
  EXPECT_LT(out.WriteNextFeature(SxfFillColour{1, 1, 3, {}}), 0);              // no such curve
  EXPECT_LT(out.WriteNextFeature(SxfLine{{}, 0, 0, std::nan(""), 0}), 0);      // not finite
  EXPECT_LT(out.WriteAssemblyName(SxfCompositeFigure{"F", 3}), 0);             // same name
  EXPECT_GT(out.WriteNextFeature(SxfLine{{}, 0, 0, 1, 0}), 0);
  EXPECT_EQ(out.refused_count(), 9);
  int popped = 0;
  std::string text;
  int number = 0;
  while (out.PopMessage(&text, &number)) {
    EXPECT_FALSE(text.empty());
    EXPECT_LT(number, 0);
    ++popped;
  }
  EXPECT_EQ(popped, 9);
  EXPECT_EQ(out.Close(), 0);
  EXPECT_TRUE(fs::exists(path));
}

// A composite curve of the AP202 form is made of curve segments: anything
// else in it is refused, and the rest of the file is written.
TEST(SxfFile, TheAp202FormRefusesAnythingButCurvesInACompositeCurve) {
  const fs::path path = TempDir() / "curve.p21";
  SxfFile out;
  ASSERT_EQ(out.Open(path, kSxfWrite, {}), 0);
  ASSERT_EQ(out.WriteAssemblyName(SxfCompositeCurve{1, 1, 1, 1}), 1);
  EXPECT_EQ(out.WriteNextFeature(SxfArc{{1, 1, 1, 1}, 0, 0, 5, 0, 0, 90}), 1);
  EXPECT_LT(out.WriteNextFeature(SxfText{1, 1, 1, "a", {}}), 0);
  EXPECT_LT(out.WriteNextFeature(SxfPointMarker{}), 0);
  EXPECT_EQ(out.refused_count(), 2);
  ASSERT_EQ(out.Close(), 0);
  SxfFile in;
  ASSERT_EQ(in.Open(path, kSxfRead, {}), 0);
  ASSERT_EQ(in.document().assemblies.size(), 1u);
  EXPECT_EQ(in.document().assemblies[0].features.size(), 1u);
}

// The SFC text holds the tables before every assembly and is written as it
// comes: a table after an assembly is refused and the file stays whole.
TEST(SxfFile, ATableAfterAnAssemblyIsRefusedInTheSfcForm) {
  const fs::path path = TempDir() / "late_table.sfc";
  SxfFile out;
  ASSERT_EQ(out.Open(path, kSxfWrite, {}), 0);
  ASSERT_EQ(out.WriteTable(SxfLayer{"A", 1}), 1);
  ASSERT_EQ(out.WriteAssemblyName(SxfSheet{"S", 3, 1, 420, 297}), 1);
  EXPECT_LT(out.WriteTable(SxfLayer{"B", 1}), 0);
  EXPECT_EQ(out.refused_count(), 1);
  ASSERT_EQ(out.WriteNextFeature(SxfLine{{1, 1, 1, 1}, 0, 0, 1, 0}), 1);
  ASSERT_EQ(out.Close(), 0);
  SxfFile in;
  ASSERT_EQ(in.Open(path, kSxfRead, {}), 0);
  EXPECT_TRUE(in.skipped().empty());
  EXPECT_EQ(in.document().tables.size(), 1u);
  ASSERT_EQ(in.document().assemblies.size(), 1u);
  EXPECT_EQ(in.document().assemblies[0].features.size(), 1u);
}

TEST(SxfFile, AFailedReadOrWriteLeavesTheOldFile) {
  const fs::path dir = TempDir();
  SxfFile in;
  EXPECT_LT(in.Open(dir / "missing.sfc", kSxfRead, {}), 0);
  ASSERT_TRUE(platform::WriteFileAtomically(dir / "broken.sfc", "ISO-10303-21;\nHEADER;"));
  EXPECT_LT(in.Open(dir / "broken.sfc", kSxfRead, {}), 0);

  // A folder in place of the file cannot be replaced: the close fails.
  fs::create_directories(dir / "folder.sfc");
  SxfFile out;
  ASSERT_EQ(out.Open(dir / "folder.sfc", kSxfWrite, {}), 0);
  EXPECT_LT(out.Close(), 0);
  EXPECT_TRUE(fs::is_directory(dir / "folder.sfc"));
}

// ---- A large file written as it goes out ------------------------------------

// Numbers that test the shortest decimal forms: integers whose zeros make
// the exponent form shorter, fractions, tiny and huge values, a negative
// zero, the ends of the exactly held integers.
constexpr double kAwkwardNumbers[] = {
    0, -0.0, 1, -1, 7, 10, 100, 1000, 10000, 100000, 120000, 1200000, 1e6, -1e7, 123456789, 1e15, 1e16,
    9007199254740991.0, 9007199254740992.0, 1e21, 1e22, 1.5e300, 0.1, 0.5, 0.25, -0.375, 1.0 / 3, 2.0 / 3,
    0.07, 0.1 + 0.2, 1e-5, 1e-7, 4.9e-324, 2.2250738585072014e-308, 123.456, 99999.99, 250, 750, 6.25, 1.5,
    0.35, 70.710678118655, 359.99999999999994};

double Awkward(std::size_t i) {
  const double base = kAwkwardNumbers[i % std::size(kAwkwardNumbers)];
  // Every fourth value is a plain coordinate of a large drawing.
  return i % 4 == 3 ? static_cast<double>(i) * 0.37 : base;
}

// Tables, a composite curve, a drawing part and a sheet holding every
// feature kind many times over: its text is several megabytes, so it goes
// to the file in more than one piece.
struct LargeWrite {
  std::vector<SxfTableEntry> tables;
  std::vector<std::pair<SxfAssembly, std::vector<SxfFeature>>> assemblies;
};

LargeWrite MakeLargeWrite(int rounds) {
  LargeWrite w;
  w.tables = {SxfLayer{platform::Utf8ToCp932("基準線"), 1}, SxfLayer{"it's\\ok", 0},
              SxfPredefinedColour{"red"}, SxfUserColour{1, 2, 3}, SxfPredefinedLineType{"dotted"},
              SxfUserLineType{"$$dashed_7", 2, {6.25, 1.5}}, SxfWidth{0.35}, SxfFont{"VELMOR"}};
  const SxfAttributes a{1, 2, 16, 1};
  w.assemblies.push_back({SxfCompositeCurve{2, 1, 1, 1}, {SxfArc{a, 0, 0, 5, 0, 0, 180}, SxfLine{a, -5, 0, 5, 0}}});
  w.assemblies.push_back({SxfCompositeFigure{"part", 4}, {SxfCircle{a, 1, 2, 3}}});
  std::vector<SxfFeature> sheet;
  std::size_t n = 0;
  auto v = [&] { return Awkward(n++); };
  const SxfTextPlacement place{1.25, -2.5, 3.5, 3, 0.5, 90, 0, 5, 2};
  const SxfDimensionText label{1, 1, platform::Utf8ToCp932("寸法 '1'"), place};
  const SxfArrow arrow{1, 0, 2.5, 1, 2};
  const SxfExtensionLine extension{1, {0, 0, 0.5, 1e-7, 10, 1e21}};
  for (int round = 0; round < rounds; ++round) {
    sheet.push_back(SxfPointMarker{1, 2, v(), v(), 3, v(), v()});
    sheet.push_back(SxfLine{a, v(), v(), v(), v()});
    sheet.push_back(SxfCircle{a, v(), v(), v()});
    sheet.push_back(SxfArc{a, v(), v(), v(), 1, v(), v()});
    sheet.push_back(SxfEllipse{a, v(), v(), v(), v(), v()});
    sheet.push_back(SxfEllipseArc{a, v(), v(), v(), v(), 0, v(), v(), v()});
    sheet.push_back(SxfPolyline{a, {v(), v(), v()}, {v(), v(), v()}});
    sheet.push_back(SxfSpline{a, 0, {v(), v(), v(), v()}, {v(), v(), v(), v()}});
    sheet.push_back(SxfText{1, 2, 1, round % 2 ? platform::Utf8ToCp932("壁\\柱") : "a'b", place});
    sheet.push_back(SxfFigureLocate{1, "part", v(), v(), v(), v(), v()});
    sheet.push_back(SxfExternalSymbol{1, 1, 2, "sym", v(), v(), v(), v()});
    sheet.push_back(SxfLinearDimension{a, v(), v(), v(), v(), extension, extension, arrow, arrow, label});
    sheet.push_back(SxfAngularDimension{a, v(), v(), v(), v(), v(), extension, extension, arrow, arrow, label});
    sheet.push_back(SxfRadiusDimension{a, v(), v(), v(), v(), arrow, label});
    sheet.push_back(SxfDiameterDimension{a, v(), v(), v(), v(), arrow, arrow, label});
    sheet.push_back(SxfLabel{a, {v(), v()}, {v(), v()}, 3, v(), label});
    sheet.push_back(SxfBalloon{a, {v(), v()}, {v(), v()}, v(), v(), v(), 2, v(), label});
    sheet.push_back(SxfFillColour{1, 2, 1, {}});
    sheet.push_back(SxfFillHatching{1, {{2, 1, 1, v(), v(), 2.5, 45}, {2, 16, 1, v(), v(), 5, 135}}, 1, {1}});
    sheet.push_back(SxfFillTiles{1, "sxf_hatch_style_8_symbol", 2, v(), v(), 10, 0, 10, 90, 1, 1, v(), 1, {}});
    sheet.push_back(SxfExternalHatch{1, "hatch"});
  }
  w.assemblies.push_back({SxfSheet{platform::Utf8ToCp932("図面"), 3, 1, 420, 297}, std::move(sheet)});
  return w;
}

// The text is the same as the whole document written at once, keeps the
// bytes this writer has always made (a change to how any number, string or
// instance is spelt shows in the digest, FNV-1a over the data section), and
// reads back as what was written.
TEST(SxfFile, ALargeFileWrittenAsItGoesIsTheDocumentsText) {
  const LargeWrite w = MakeLargeWrite(700);
  const fs::path path = TempDir() / "large.sfc";
  SxfFile out;
  SxfOpenParameters p;
  p.strings = {"user", "company", "VEL-MOR", ""};
  ASSERT_EQ(out.Open(path, kSxfWrite, p), 0);
  out.set_time_stamp("2026-01-01T00:00:00");
  SfcDocument whole;
  whole.header = {"large.sfc", "2026-01-01T00:00:00", "user", "company", "VEL-MOR", 2};
  for (const SxfTableEntry& table : w.tables) {
    ASSERT_GT(out.WriteTable(table), 0);
    whole.tables.push_back({table, 0});
  }
  for (const auto& [assembly, features] : w.assemblies) {
    ASSERT_GT(out.WriteAssemblyName(assembly), 0);
    whole.assemblies.push_back({assembly, 0, {}});
    for (const SxfFeature& feature : features) {
      ASSERT_GT(out.WriteNextFeature(feature), 0) << FeatureName(feature);
      whole.assemblies.back().features.push_back(feature);
    }
  }
  ASSERT_EQ(out.Close(), 0);
  std::string bytes, expected, error;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  ASSERT_TRUE(WriteSfc(whole, &expected, &error)) << error;
  EXPECT_GT(bytes.size(), std::size_t{2} << 20);
  ASSERT_EQ(bytes.size(), expected.size());
  EXPECT_TRUE(bytes == expected);
  const std::string_view data = std::string_view(bytes).substr(bytes.find("DATA;"));
  std::uint64_t digest = 14695981039346656037ull;
  for (unsigned char c : data) digest = (digest ^ c) * 1099511628211ull;
  EXPECT_EQ(data.size(), 2279490u);
  EXPECT_EQ(digest, 13575914561476095218ull);

  SfcDocument read;
  ASSERT_TRUE(ParseSfc(bytes, &read, &error)) << error;
  EXPECT_TRUE(read.skipped.empty()) << read.skipped.front();
  ASSERT_EQ(read.assemblies.size(), whole.assemblies.size());
  for (std::size_t i = 0; i < read.assemblies.size(); ++i) {
    EXPECT_EQ(read.assemblies[i].assembly, whole.assemblies[i].assembly);
    EXPECT_TRUE(read.assemblies[i].features == whole.assemblies[i].features) << "assembly " << i;
  }
}

// When the text cannot go to the file part-way through (here its folder
// does not exist), the writes from then on are refused, the close fails and
// no file is left.
TEST(SxfFile, AFileThatCannotBeWrittenPartWayFailsTheClose) {
  const LargeWrite w = MakeLargeWrite(400);
  const fs::path path = TempDir() / "no such folder" / "large.sfc";
  SxfFile out;
  ASSERT_EQ(out.Open(path, kSxfWrite, {}), 0);
  for (const SxfTableEntry& table : w.tables) ASSERT_GT(out.WriteTable(table), 0);
  int refused = 0;
  for (const auto& [assembly, features] : w.assemblies) {
    refused += out.WriteAssemblyName(assembly) < 0;
    for (const SxfFeature& feature : features) refused += out.WriteNextFeature(feature) < 0;
  }
  EXPECT_GT(refused, 0);
  std::string text;
  int number = 0;
  ASSERT_TRUE(out.PopMessage(&text, &number));
  EXPECT_NE(text.find("large.sfc"), std::string::npos) << text;
  EXPECT_FALSE(out.PopMessage(&text, &number));  // said once, not for every feature
  EXPECT_LT(out.Close(), 0);
  EXPECT_FALSE(fs::exists(path.parent_path()));
}

}  // namespace
}  // namespace exchange::sxf
