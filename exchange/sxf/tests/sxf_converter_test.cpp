#include "exchange/sxf/sxf_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>

#include "document/leaders.h"
#include "document/orvane_doc.h"
#include "document/references.h"
#include "exchange/jwc/jwc_export.h"
#include "exchange/jwc/jwc_file.h"
#include "exchange/jwc/jwc_import.h"
#include "exchange/sxf/p21_syntax.h"
#include "exchange/tests/peer_output.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/export_flattening.h"
#include "fileio/file_hooks.h"
#include "fileio/native_files.h"
#include "fileio/new_drawing.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/text_services.h"

namespace exchange::sxf {
namespace {

namespace fs = std::filesystem;

// The dialogs, scripted: they count how often they were shown and answer.
class ScriptedDialogs : public SxfDialogs {
 public:
  bool ShowReadDialog(SxfReadSettings* settings, const fs::path&) override {
    ++read_shown;
    if (ok) settings->Tolerance1R = 0.5;
    return ok;
  }
  bool ShowWriteDialog(SxfWriteSettings* settings, const fs::path&, double scale) override {
    ++write_shown;
    last_scale = scale;
    if (ok) settings->Tolerance1W = 0.25;
    return ok;
  }
  int read_shown = 0, write_shown = 0;
  double last_scale = 0;
  bool ok = true;
};

class SxfConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    folder = fs::temp_directory_path() / ("orv_sxf_conv_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder / "tmp");
    profile.WriteString("General", "TmpPath", (folder / "tmp").string());
    fileio::SetProgramFolder(folder / "program");
    InstallSxfConverter(&dialogs);
  }
  void TearDown() override {
    fileio::SetFormatConverter(fileio::FileFormat::Sfc, nullptr);
    fileio::SetFormatConverter(fileio::FileFormat::P21, nullptr);
    platform::SetAppProfile(nullptr);
    fs::remove_all(folder);
  }
  fs::path Fixture(const std::string& name) {
    const fs::path path = folder / name;
    fs::copy_file(std::string(ORV_TEST_DATA_DIR) + "/sxf/" + name, path);
    return path;
  }

  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped_styles{&styles};
  ScriptedDialogs dialogs;
  fs::path folder;
};

TEST_F(SxfConverterTest, OpensThroughTheDialogAndSaysWhatItLeftOut) {
  const fs::path path = Fixture("drawing.sfc");
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(path, &doc, &state));
  EXPECT_EQ(dialogs.read_shown, 1);
  EXPECT_GT(doc.used_count(), 0);
  EXPECT_DOUBLE_EQ(doc.page_settings().drawing_scale, 0.01);
  EXPECT_EQ(profile.GetString("SXFRead", "Tolerance1R", ""), "0.5");
  // The externally defined symbol of the fixture is not read: the person is
  // told how many features were left out.
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("個の要素をSXFファイルから読み込めませんでした"), std::string::npos);
}

TEST_F(SxfConverterTest, AHiddenOpenShowsNothingAndCancelOpensNothing) {
  const fs::path path = Fixture("tables.sfc");
  {
    fileio::QuietOpen quiet;
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    EXPECT_TRUE(fileio::OpenDrawing(path, &doc, &state));
    EXPECT_EQ(dialogs.read_shown, 0);
    EXPECT_TRUE(user.messages.empty());
  }
  dialogs.ok = false;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  EXPECT_FALSE(fileio::OpenDrawing(path, &doc, &state));
  EXPECT_TRUE(user.messages.empty());  // a cancel says nothing
}

// A file that holds no SXF drawing opens as an empty drawing and says so,
// naming the file, and a STEP file of another schema names its schema too;
// a hidden open says nothing.
TEST_F(SxfConverterTest, AFileWithoutAnSxfDrawingSaysSo) {
  const struct {
    const char* file;
    bool quiet;
    std::vector<std::string> told;
  } cases[] = {
      {"step_of_another_schema.p21", false,
       {"step_of_another_schema.p21", "SXFの図面がありません", "スキーマ「AUTOMOTIVE_DESIGN」"}},
      {"tables.sfc", false, {"tables.sfc", "SXFの図面がありません"}},
      {"step_of_another_schema.p21", true, {}},
      {"hand.p21", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + (c.quiet ? " quietly" : ""));
    user.Clear();
    fs::remove(folder / c.file);
    const fs::path path = Fixture(c.file);
    std::optional<fileio::QuietOpen> quiet;
    if (c.quiet) quiet.emplace();
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    EXPECT_TRUE(fileio::OpenDrawing(path, &doc, &state));
    std::string told;
    for (const auto& m : user.messages)
      if (m.text.find("SXFの図面がありません") != std::string::npos) {
        told = m.text;
        EXPECT_EQ(m.style & platform::kMbIconMask, platform::kMbIconInformation);
      }
    if (c.told.empty()) EXPECT_EQ(told, "");
    for (const std::string& part : c.told) EXPECT_NE(told.find(part), std::string::npos) << part << " in: " << told;
  }
}

TEST_F(SxfConverterTest, ABrokenFileIsRefusedWithItsReason) {
  const fs::path path = folder / "broken.sfc";
  ASSERT_TRUE(platform::WriteFileAtomically(path, "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n/*SXF\n#1 = line"));
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  EXPECT_FALSE(fileio::OpenDrawing(path, &doc, &state));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find("SXF"), std::string::npos);
}

// The same drawing saved as ".p21" and as ".sfc" opens again to the same
// records.
TEST_F(SxfConverterTest, TheAp202FormGivesTheSameRecordsAsTheSfcForm) {
  auto saved_and_opened = [&](const char* name) {
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    EXPECT_EQ(doc.InitDrawingData(), 1);
    doc.page_settings().drawing_scale = 0.02;
    doc.AddLine(0, 0, 500, 250, 0, 0);
    doc.AddCircle(100, 100, 50, 0, 0);
    doc.AddArc(-30, 40, 25, 15, 200, 0, 0);
    doc.AddText(platform::Utf8ToCp932("図面の表題 A3"), 10, 20, 3.5);
    const fs::path path = folder / name;
    EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state)) << name;
    document::COrvaneDoc again;
    fileio::DrawingFileState again_state;
    EXPECT_TRUE(fileio::OpenDrawing(path, &again, &again_state)) << name;
    EXPECT_DOUBLE_EQ(again.page_settings().drawing_scale, 0.02);
    return std::vector<geometry::PrimitiveRecord>(again.records(), again.records() + again.used_count());
  };
  const auto through_sfc = saved_and_opened("plan.sfc");
  const auto through_p21 = saved_and_opened("plan.p21");
  EXPECT_GT(through_sfc.size(), 4u);
  EXPECT_EQ(through_p21, through_sfc);
  std::string bytes, error;
  ASSERT_TRUE(platform::ReadWholeFile(folder / "plan.p21", &bytes));
  EXPECT_TRUE(CheckP21Syntax(bytes, &error)) << error;
  EXPECT_EQ(bytes.find("/*SXF"), std::string::npos);
}

TEST_F(SxfConverterTest, AHandWrittenAp202FileOpens) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(Fixture("hand.p21"), &doc, &state));
  EXPECT_GT(doc.used_count(), 0);
  EXPECT_TRUE(user.messages.empty()) << user.messages.front().text;
}

TEST_F(SxfConverterTest, SavesWhatOpensAgainAndLeavesTheDrawingAsItWas) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.page_settings().drawing_scale = 0.02;
  doc.AddLine(0, 0, 500, 250, 0, 0);
  doc.AddCircle(100, 100, 50, 0, 0);
  const std::vector<geometry::PrimitiveRecord> before(doc.records(), doc.records() + doc.used_count());
  const fs::path path = folder / "out.sfc";
  ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state));
  EXPECT_EQ(dialogs.write_shown, 1);
  EXPECT_DOUBLE_EQ(dialogs.last_scale, 0.02);
  EXPECT_EQ(profile.GetString("SXFWrite", "Tolerance1W", ""), "0.25");
  EXPECT_EQ(profile.GetInt("SXFWrite", "nSymbolConv", -1), 1);
  const std::vector<geometry::PrimitiveRecord> after(doc.records(), doc.records() + doc.used_count());
  EXPECT_EQ(before, after);

  document::COrvaneDoc again;
  fileio::DrawingFileState again_state;
  ASSERT_TRUE(fileio::OpenDrawing(path, &again, &again_state));
  EXPECT_DOUBLE_EQ(again.page_settings().drawing_scale, 0.02);
  int primitives = 0;
  for (int i = 0; i < again.used_count(); i += std::max<int>(1, again.RecordAt(i)->nrec())) ++primitives;
  EXPECT_EQ(primitives, 2);
}

// The comment of a drawing the program holds goes out as the SXF sheet's
// name and comes back from it as the drawing's: the save dialog's comment
// in each form, read back into the file settings and the document alike.
TEST_F(SxfConverterTest, AHeldDrawingsCommentIsTheSheetNameBothWays) {
  fileio::DrawingDocuments documents;
  auto made = std::make_unique<fileio::OpenedDrawing>();
  ASSERT_EQ(made->doc->InitDrawingData(), 1);
  made->doc->page_settings().drawing_scale = 0.01;
  made->doc->AddLine(0, 0, 500, 250, 0, 0);
  made->doc->set_comment("unheld");  // the document's own, not the drawing's
  fileio::OpenedDrawing* held = documents.Adopt(std::move(made));
  EXPECT_EQ(held->doc->comment(), "");

  const struct {
    const char* file;
    const char* comment;
  } saves[] = {{"plan.sfc", "一階平面図"}, {"plan.p21", "二階平面図"}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.file);
    const std::string comment = platform::Utf8ToCp932(save.comment);
    fileio::SetCommentOf(held->state.get(), comment);
    ASSERT_TRUE(fileio::SaveDrawing(folder / save.file, held->doc.get(), held->state.get()));
    fileio::OpenedDrawing* back = documents.OpenDocumentByPath(folder / save.file, false, false, false, 0);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(fileio::CommentOf(*back->state), comment);
    EXPECT_EQ(back->doc->comment(), comment);
    document::COrvaneDoc unheld;
    fileio::DrawingFileState unheld_state;
    ASSERT_TRUE(fileio::OpenDrawing(folder / save.file, &unheld, &unheld_state));
    EXPECT_EQ(fileio::CommentOf(unheld_state), comment);
    EXPECT_EQ(unheld.comment(), comment);
  }
}

TEST_F(SxfConverterTest, ACancelledOrFailedSaveLeavesTheOldFile) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.AddLine(0, 0, 10, 10, 0, 0);
  const fs::path path = folder / "kept.sfc";
  ASSERT_TRUE(platform::WriteFileAtomically(path, "old"));
  dialogs.ok = false;
  EXPECT_FALSE(fileio::SaveDrawing(path, &doc, &state));
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  EXPECT_EQ(bytes, "old");

  // A folder in the place of the file cannot be replaced, in either form;
  // the user is told in the program's words which file was not written,
  // not by the system's English reason.
  dialogs.ok = true;
  for (const char* name : {"folder.sfc", "folder.p21"}) {
    SCOPED_TRACE(name);
    user.messages.clear();
    fs::create_directories(folder / name);
    EXPECT_FALSE(fileio::SaveDrawing(folder / name, &doc, &state));
    EXPECT_TRUE(fs::is_directory(folder / name));
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, std::string(fileio::kWriteErrorMessage) + "\n" + (folder / name).string());
  }
}

// What the export leaves out is reported, not passed over as success.
TEST_F(SxfConverterTest, FeaturesLeftOutOfASaveAreCounted) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  doc.AddLine(0, 0, 10, 10, 0, 0);
  geometry::PrimitiveRecord symbol{};
  symbol.set_type(geometry::OBJ_SYMBOL);
  symbol.set_nrec(1);
  doc.AddPrimitive(1, &symbol);
  SxfExportReport report;
  std::string error;
  ASSERT_TRUE(CSxfConverter::ExportFile(folder / "s.sfc", SxfWriteSettings{}, doc, &report, &error)) << error;
  EXPECT_EQ(report.dropped.size(), 1u);
  EXPECT_EQ(report.features, 1 + 1);  // the line and the placing of "図面"
}

// Referenced drawings made in memory, each holding one line at x0.
class LineDrawings : public fileio::ReferenceDrawingSource {
 public:
  class Hidden : public fileio::HiddenDrawing {
   public:
    explicit Hidden(double x0) {
      doc_.InitDrawingData(100);
      doc_.AddLine(x0, 0, x0 + 5, 0, 0, 0);
    }
    document::COrvaneDoc& doc() override { return doc_; }

   private:
    document::COrvaneDoc doc_;
  };
  std::unique_ptr<fileio::HiddenDrawing> OpenHidden(const std::string& path) override {
    const auto found = lines.find(path);
    return found == lines.end() ? nullptr : std::make_unique<Hidden>(found->second);
  }
  std::map<std::string, double> lines;
};

// Symbol references are written as the lines of their drawings, placed by
// the reference; overlay references too when "bOverlayConv" is set, else
// they are left out and counted. The drawing keeps its records and blocks.
TEST_F(SxfConverterTest, ReferencesAreSavedAsThePrimitivesOfTheirDrawings) {
  LineDrawings source;
  source.lines["R:\\s\\sym.mpz"] = 1;
  source.lines["R:\\s\\over.mpz"] = 20;
  fileio::SetReferenceDrawingSource(&source);
  for (const int overlays : {0, 1}) {
    profile.WriteInt("SXFWrite", "bOverlayConv", overlays);
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    ASSERT_EQ(doc.InitDrawingData(), 1);
    document::DocumentReferences refs(doc, nullptr, nullptr);
    document::SymbolPlacement at;
    at.x = 100;
    auto symbol = refs.MakeSymbolReference(nullptr, "R:\\s\\sym.mpz", at);
    auto overlay = refs.MakeOverlayReference(nullptr, "R:\\s\\over.mpz", at);
    ASSERT_FALSE(symbol.empty());
    ASSERT_FALSE(overlay.empty());
    doc.AddPrimitive(static_cast<int>(symbol.size()), symbol.data());
    doc.AddPrimitive(static_cast<int>(overlay.size()), overlay.data());
    const std::vector<geometry::PrimitiveRecord> before(doc.records(), doc.records() + doc.used_count());
    const int blocks = doc.block_table().count();

    const fs::path path = folder / ("refs" + std::to_string(overlays) + ".sfc");
    user.messages.clear();
    ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state));
    EXPECT_EQ(std::vector<geometry::PrimitiveRecord>(doc.records(), doc.records() + doc.used_count()), before);
    EXPECT_EQ(doc.block_table().count(), blocks);
    EXPECT_EQ(user.messages.empty(), overlays == 1) << overlays;  // the overlay left out is said

    document::COrvaneDoc again;
    fileio::DrawingFileState again_state;
    ASSERT_TRUE(fileio::OpenDrawing(path, &again, &again_state));
    std::vector<double> starts;
    for (int i = 0; i < again.used_count(); ++i)  // a reference comes back as a group of its lines
      if (again.RecordAt(i)->type() == geometry::OBJ_LINE)
        starts.push_back(geometry::Get(again.RecordAt(i), geometry::fields::line::x1));
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts, overlays ? std::vector<double>({101, 120}) : std::vector<double>({101})) << overlays;
  }
  fileio::SetReferenceDrawingSource(nullptr);
}

// File names of partial drawings stay inside their folder and unique.
TEST_F(SxfConverterTest, PartialDrawingFileNamesArePlainAndUnique) {
  std::ofstream(folder / "taken.mpz") << "x";
  const struct {
    const char* figure;
    std::vector<std::string> taken;
    const char* name;
  } cases[] = {
      {"plan", {}, "plan.mpz"},
      {"../../etc/x", {}, "_.._.._etc_x.mpz"},
      {"C:\\a", {}, "C__a.mpz"},
      {".hidden", {}, "_.hidden.mpz"},
      {"", {}, "partial.mpz"},
      {"Plan", {"plan.mpz"}, "Plan_1.mpz"},
      {"plan", {"PLAN.mpz", "plan_1.mpz"}, "plan_2.mpz"},
      {"taken", {}, "taken_1.mpz"},  // a file already there is not overwritten
      {"\x95\x5c", {}, "\x95\x5c.mpz"},  // the trail byte 0x5C is no separator
  };
  for (const auto& c : cases) EXPECT_EQ(PartialDrawingFileName(c.figure, c.taken, folder), c.name) << c.figure;
}

// A partial drawing that cannot be placed is named in the import's report,
// whichever way partial drawings are read: one no placement places, and a
// placement of a figure the file does not hold.
TEST_F(SxfConverterTest, PartialDrawingsThatCannotBePlacedAreNamed) {
  const std::string bytes = platform::Utf8ToCp932(
      "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n"
      "/*SXF\n#1 = line_feature('1','1','1','1','0.0','0.0','1000.0','0.0')\nSXF*/\n"
      "/*SXF\n#2 = sfig_org_feature(\\'置かれない図\\','1')\nSXF*/\n"
      "/*SXF\n#3 = line_feature('1','1','1','1','0.0','0.0','500.0','0.0')\nSXF*/\n"
      "/*SXF\n#4 = sfig_org_feature(\\'置かれる図\\','1')\nSXF*/\n"
      "/*SXF\n#5 = sfig_locate_feature('0',\\'置かれる図\\','0.0','0.0','0.0','0.1','0.1')\nSXF*/\n"
      "/*SXF\n#6 = sfig_locate_feature('0',\\'無い図\\','0.0','0.0','0.0','0.1','0.1')\nSXF*/\n"
      "/*SXF\n#7 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n"
      "ENDSEC;\nEND-ISO-10303-21;\n");
  const fs::path path = folder / "named.sfc";
  std::ofstream(path, std::ios::binary) << bytes;
  for (const int conversion : {0, 1}) {
    SCOPED_TRACE(conversion);
    SxfReadSettings settings;
    settings.nFigureConv = conversion;
    document::COrvaneDoc doc;
    ASSERT_EQ(doc.InitDrawingData(), 1);
    SxfImportReport report;
    std::string error;
    ASSERT_TRUE(CSxfConverter::ImportFile(path, settings, &doc, &report, &error)) << error;
    const auto names = [&](const char* name) {
      return std::count_if(report.dropped.begin(), report.dropped.end(),
                           [name](const std::string& m) { return m.find(name) != std::string::npos; });
    };
    EXPECT_EQ(names("「置かれない図」"), 1) << ::testing::PrintToString(report.dropped);
    EXPECT_EQ(names("「無い図」"), 1) << ::testing::PrintToString(report.dropped);
    EXPECT_EQ(names("置かれる図"), 0) << ::testing::PrintToString(report.dropped);
  }
  // Opened as a drawing, the message names them.
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(path, &doc, &state));
  ASSERT_EQ(user.messages.size(), 1u);
  const std::string& told = user.messages[0].text;
  EXPECT_NE(told.find("個の要素をSXFファイルから読み込めませんでした。"), std::string::npos) << told;
  EXPECT_NE(told.find("「置かれない図」"), std::string::npos) << told;
  EXPECT_NE(told.find("「無い図」"), std::string::npos) << told;
}

// With nFigureConv 0 each partial drawing is saved as a drawing file at its
// placement's scale and placed by a symbol reference; a failed import takes
// back only what it wrote.
TEST_F(SxfConverterTest, PartialDrawingsAreKeptAsDrawingFiles) {
  const std::string bytes =
      "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n"
      "/*SXF\n#1 = line_feature('1','1','1','1','0.0','0.0','1000.0','0.0')\nSXF*/\n"
      "/*SXF\n#2 = sfig_org_feature('../A','1')\nSXF*/\n"
      "/*SXF\n#3 = line_feature('1','1','1','1','0.0','0.0','500.0','0.0')\nSXF*/\n"
      "/*SXF\n#31 = sfig_org_feature('P','4')\nSXF*/\n"
      "/*SXF\n#32 = label_feature('1','1','1','1','2',('0.0','100.0'),('0.0','100.0'),'4','1.0',"
      "'1','1','A','100.0','100.0','300.0','200.0','0.0','0.0','0.0','1','1')\nSXF*/\n"
      "/*SXF\n#33 = sfig_locate_feature('1','P','0.0','0.0','0.0','1.0','1.0')\nSXF*/\n"
      "/*SXF\n#4 = sfig_org_feature('a','1')\nSXF*/\n"
      "/*SXF\n#5 = sfig_locate_feature('2','../A','10.0','20.0','0.0','0.01','0.01')\nSXF*/\n"
      "/*SXF\n#6 = sfig_locate_feature('2','a','50.0','20.0','0.0','0.02','0.02')\nSXF*/\n"
      "/*SXF\n#7 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n"
      "ENDSEC;\nEND-ISO-10303-21;\n";
  const fs::path path = folder / "plan.sfc";
  std::ofstream(path, std::ios::binary) << bytes;
  SxfReadSettings settings;
  settings.nFigureConv = 0;
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  SxfImportReport report;
  std::string error;
  ASSERT_TRUE(CSxfConverter::ImportFile(path, settings, &doc, &report, &error)) << error;
  EXPECT_DOUBLE_EQ(doc.page_settings().drawing_scale, 1);
  int symbols = 0;
  for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec()))
    symbols += doc.RecordAt(i)->type() == geometry::OBJ_SYMBOL;
  EXPECT_EQ(symbols, 2);
  const fs::path first = folder / "plan" / "_.._A.mpz";
  const fs::path second = folder / "plan" / "a.mpz";
  ASSERT_TRUE(fs::exists(first));
  ASSERT_TRUE(fs::exists(second));
  document::COrvaneDoc part;
  fileio::DrawingFileState part_state;
  ASSERT_TRUE(fileio::OpenDrawing(first, &part, &part_state));
  EXPECT_DOUBLE_EQ(part_state.settings.scale, 0.01);  // a native file keeps its paper in the state
  ASSERT_GE(part.used_count(), 1);
  EXPECT_EQ(part.RecordAt(0)->type(), geometry::OBJ_LINE);
  EXPECT_DOUBLE_EQ(geometry::Get(part.RecordAt(0), geometry::fields::line::x2), 1000);

  // The second one places part P and holds a label: the part's definition
  // goes with it, the curves' do not, and the arrow takes the file's scale.
  document::COrvaneDoc with_part;
  fileio::DrawingFileState with_part_state;
  ASSERT_TRUE(fileio::OpenDrawing(second, &with_part, &with_part_state));
  EXPECT_DOUBLE_EQ(with_part_state.settings.scale, 0.02);
  EXPECT_NE(with_part.FindBlock("P"), nullptr);
  EXPECT_EQ(with_part.block_table().count(), 1);
  bool label = false;
  for (int i = 0; i < with_part.used_count(); i += std::max<int>(1, with_part.RecordAt(i)->nrec()))
    if (with_part.RecordAt(i)->type() == geometry::OBJ_LEADER) {
      label = true;
      EXPECT_DOUBLE_EQ(geometry::Get(with_part.RecordAt(i), document::lead::sa1), 125);  // 1 / 0.02 * 2.5
    }
  EXPECT_TRUE(label);
  EXPECT_EQ(doc.block_table().count(), 0);  // the main drawing places no part

  // A drawing of one partial drawing goes onto the sheet when the option
  // says so, and then no folder is made.
  const std::string one =
      "ISO-10303-21;\nHEADER;\nENDSEC;\nDATA;\n"
      "/*SXF\n#1 = line_feature('1','1','1','1','0.0','0.0','1000.0','0.0')\nSXF*/\n"
      "/*SXF\n#2 = sfig_org_feature('B','1')\nSXF*/\n"
      "/*SXF\n#3 = sfig_locate_feature('2','B','0.0','0.0','0.0','0.01','0.01')\nSXF*/\n"
      "/*SXF\n#4 = drawing_sheet_feature('s','3','1','420','297')\nSXF*/\n"
      "ENDSEC;\nEND-ISO-10303-21;\n";
  std::ofstream(folder / "one.sfc", std::ios::binary) << one;
  settings.bExplodeOneFigure = 1;
  document::COrvaneDoc single;
  ASSERT_EQ(single.InitDrawingData(), 1);
  ASSERT_TRUE(CSxfConverter::ImportFile(folder / "one.sfc", settings, &single, &report, &error)) << error;
  EXPECT_FALSE(fs::exists(folder / "one"));
  EXPECT_DOUBLE_EQ(single.page_settings().drawing_scale, 0.01);
  EXPECT_EQ(single.RecordAt(0)->type(), geometry::OBJ_LINE);

  // Taking back: only the files written go; the folder only when made and empty.
  std::ofstream(folder / "plan" / "mine.txt") << "keep";
  SxfPartialDrawingFiles files{folder / "plan", true, {first, second}};
  RemovePartialDrawingFiles(&files);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_TRUE(fs::exists(folder / "plan" / "mine.txt"));
  fs::remove(folder / "plan" / "mine.txt");
  SxfPartialDrawingFiles not_made{folder / "plan", false, {}};
  RemovePartialDrawingFiles(&not_made);
  EXPECT_TRUE(fs::is_directory(folder / "plan"));
  SxfPartialDrawingFiles made{folder / "plan", true, {}};
  RemovePartialDrawingFiles(&made);
  EXPECT_FALSE(fs::exists(folder / "plan"));
}

}  // namespace
}  // namespace exchange::sxf

namespace exchange::sxf {
namespace {

struct Figure {
  int type;
  int color;
  std::vector<double> values;  // the head's doubles at bytes 16 to 40
};

std::vector<Figure> Figures(const document::COrvaneDoc& doc) {
  std::vector<Figure> figures;
  for (int i = 0; i < doc.used_count(); i += std::max<int>(1, doc.RecordAt(i)->nrec())) {
    const geometry::PrimitiveRecord* r = doc.RecordAt(i);
    if (r->type() == geometry::OBJ_FREE) continue;
    Figure f{r->type(), r->color(), {}};
    for (int off = 16; off < 48; off += 8) f.values.push_back(r->Get<double>(off));
    figures.push_back(f);
  }
  return figures;
}

// One drawing through SFC, P21 and JWC, read back figure by figure: the
// paper's lower-left corner is the files' origin, so the figures come back
// where they were; SFC and P21 leave the 3D polyline out, JWC writes its
// edges as lines and its points last; by the default maps SXF point style
// 6 comes back as 4, and JWC colour 2 as colour 1.
TEST_F(SxfConverterTest, OneDrawingThroughSfcP21AndJwc) {
  document::COrvaneDoc doc;
  ASSERT_EQ(doc.InitDrawingData(), 1);
  document::PageSettings& page = doc.page_settings();
  page.drawing_scale = 0.01;
  page.paper_size_index = 4;
  page.paper_width = 420, page.paper_height = 297;
  page.paper_origin_x = 0, page.paper_origin_y = 29700;
  doc.current_attributes().color = 2;
  doc.AddLine(1000, 2000, 30000, 8000, 0, 0);
  doc.AddArc(5000, 6000, 2500, 30, 300, 0, 0);
  doc.AddCircle(15000, 15000, 1250, 0, 0);
  doc.AddPoint(12340, 5678, 0, 6);
  const double xs[] = {20000, 25000, 25000}, ys[] = {20000, 20000, 25000}, zs[] = {0, 100, 200};
  doc.Add3DPolyline(3, xs, ys, zs, 0);
  const std::vector<Figure> source = Figures(doc);
  ASSERT_EQ(source.size(), 5u);
  const auto same_place = [](const Figure& a, const Figure& b, int count) {
    for (int k = 0; k < count; ++k)
      if (std::fabs(a.values[k] - b.values[k]) > 1e-3 * (1 + std::fabs(a.values[k]))) return false;
    return true;
  };

  for (const char* name : {"plan.sfc", "plan.p21"}) {
    SCOPED_TRACE(name);
    SxfExportReport report;
    std::string error;
    ASSERT_TRUE(CSxfConverter::ExportFile(folder / name, SxfWriteSettings{}, doc, &report, &error)) << error;
    if (std::string(name) == "plan.p21") {
      const std::string checked = peers::PeerOutput("/usr/bin/python3 '" ORV_TEST_DATA_DIR "/check_p21.py' '" +
                                          (folder / name).string() + "' 2>&1");
      ASSERT_FALSE(checked.empty()) << "/usr/bin/python3 is missing";
      EXPECT_EQ(checked.rfind("ok ", 0), 0u) << checked;
    }
    document::COrvaneDoc back;
    ASSERT_EQ(back.InitDrawingData(), 1);
    SxfImportReport read;
    ASSERT_TRUE(CSxfConverter::ImportFile(folder / name, SxfReadSettings{}, &back, &read, &error)) << error;
    const std::vector<Figure> figures = Figures(back);
    // The 3D polyline is not written.
    ASSERT_EQ(figures.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(figures[k].type, source[k].type);
      EXPECT_EQ(figures[k].color, 2);
      EXPECT_TRUE(same_place(figures[k], source[k], source[k].type == geometry::OBJ_POINT ? 2 : 3));
    }
    for (int i = 0; i < back.used_count(); ++i) {
      const geometry::PrimitiveRecord* r = back.RecordAt(i);
      if (r->type() == geometry::OBJ_POINT) EXPECT_EQ(geometry::Get(r, geometry::fields::point::kind), 4);
    }
  }

  // A text of double-byte characters, a quote and a backslash: its string
  // is well formed in the P21 file too.
  {
    document::COrvaneDoc texts;
    ASSERT_EQ(texts.InitDrawingData(), 1);
    texts.AddText(platform::Utf8ToCp932("図面の表題 A'B\\C"), 1000, 2000, 350);
    SxfExportReport report;
    std::string error;
    ASSERT_TRUE(CSxfConverter::ExportFile(folder / "texts.p21", SxfWriteSettings{}, texts, &report, &error))
        << error;
    const std::string checked = peers::PeerOutput("/usr/bin/python3 '" ORV_TEST_DATA_DIR "/check_p21.py' '" +
                                        (folder / "texts.p21").string() + "' 2>&1");
    EXPECT_EQ(checked.rfind("ok ", 0), 0u) << checked;
  }

  jwc::JwcWriteSettings ws;
  jwc::JwcExporter exporter(doc, ws);
  jwc::JwcFile written;
  std::string error, bytes;
  ASSERT_TRUE(exporter.Fill(&written, &error)) << error;
  ASSERT_TRUE(jwc::WriteJwcBytes(written, &bytes, &error)) << error;
  jwc::JwcFile read;
  ASSERT_TRUE(jwc::ReadJwcBytes(bytes, &read).ok);
  document::COrvaneDoc back;
  ASSERT_EQ(back.InitDrawingData(), 1);
  ASSERT_EQ(jwc::ImportJwcDrawing(read, jwc::JwcReadSettings{}, &back), 1);
  const std::vector<Figure> figures = Figures(back);
  // Lines first (the line, the 3D polyline's two edges), then the arcs (the
  // arc, the circle), then the point.
  ASSERT_EQ(figures.size(), 6u);
  const int types[] = {geometry::OBJ_LINE, geometry::OBJ_LINE, geometry::OBJ_LINE,
                       geometry::OBJ_ARC,  geometry::OBJ_CIRCLE, geometry::OBJ_POINT};
  for (std::size_t k = 0; k < figures.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(figures[k].type, types[k]);
    EXPECT_EQ(figures[k].color, 1);
  }
  EXPECT_TRUE(same_place(figures[0], source[0], 4));
  EXPECT_TRUE(same_place(figures[3], source[1], 3));
  EXPECT_TRUE(same_place(figures[4], source[2], 3));
  EXPECT_TRUE(same_place(figures[5], source[3], 2));
  EXPECT_NEAR(figures[1].values[0], 20000, 1);
  EXPECT_NEAR(figures[2].values[3], 25000, 1);
}

}  // namespace
}  // namespace exchange::sxf
