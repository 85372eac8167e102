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

namespace exchange::sxf {
namespace {

namespace fs = std::filesystem;

std::string FixturePath(const std::string& name) { return std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name; }

fs::path TempDir() {
  const fs::path dir = fs::temp_directory_path() / ("sxf_file_test_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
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
  EXPECT_NE(bytes.find("#2=LINE_FEATURE(1,1,1,1,0.,0.,100.,50.);"), std::string::npos) << bytes;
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
    EXPECT_FALSE(fs::exists(path));  // all is held until close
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

}  // namespace
}  // namespace exchange::sxf
