/*
 * Tests the JWC converter through the program's ordinary open and save calls, with scripted sheets
 * in place of the dialogs. The fixture registers the converter for the JWC format, so OpenDrawing
 * and SaveDrawing reach it by the file's type, and it asks the sheets before it reads or writes.
 * The scripted answers leave marks in the settings, pens and layer names, which the tests look for
 * in the profile and in the written file. Cancelled and refused operations are checked for their
 * messages and for what they leave behind.
 */
#include "exchange/jwc/jwc_converter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "document/orvane_doc.h"
#include "fileio/document_file.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/file_hooks.h"
#include "fileio/new_drawing.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "text/text_services.h"

namespace exchange::jwc {
namespace {

// The sheets, scripted: they record that they were shown and answer.
class ScriptedSheets : public JwcSheets {
 public:
  // Counts the call before answering, so a cancelled sheet counts as shown too. The changed
  // setting is a mark that can be found in the profile after OK.
  bool ShowReadSheet(JwcSettings* settings, const std::filesystem::path&) override {
    ++read_shown;
    if (ok) settings->read.bPointCircle = 1;
    return ok;
  }
  // Edits three separate places, so that a save can be checked for taking all of them: the
  // exporter's own settings, its layer names, and the pens in the shared settings.
  bool ShowWriteSheet(JwcSettings* settings, JwcExporter* exporter, const std::filesystem::path&) override {
    ++write_shown;
    if (ok) {
      exporter->settings().nHankakuText = 1;
      exporter->layer_names()[0] = "EDITED";
      settings->pens.pens[1] = 6;
    }
    return ok;
  }
  int read_shown = 0, write_shown = 0;
  bool ok = true;
};

// Uses EXPECT because the ASSERT macros need a function returning void. A failed read marks the
// test as failed, but the caller still goes on with whatever bytes there are.
std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadWholeFile(std::string(ORV_TEST_DATA_DIR) + "/jwc/" + name, &bytes));
  return bytes;
}

class JwcConverterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    fileio::SessionFlags() = {};
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    folder = std::filesystem::temp_directory_path() /
             ("orv_jwc_conv_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder / "tmp");
    profile.WriteString("General", "TmpPath", (folder / "tmp").string());
    fileio::SetProgramFolder(folder / "program");
    // The converter is given a pointer to the fixture's sheets, so TearDown unregisters it before
    // they are destroyed.
    InstallJwcConverter(&sheets);
  }
  void TearDown() override {
    fileio::SetFormatConverter(fileio::FileFormat::Jwc, nullptr);
    platform::SetAppProfile(nullptr);
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path Write(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = folder / name;
    EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
    return path;
  }

  // The order matters: profile is built from store, scope from user and scoped_styles from styles,
  // so each source is declared first.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scope{&user};
  document::BasicTextStyles styles;
  document::ScopedTextStyles scoped_styles{&styles};
  ScriptedSheets sheets;
  std::filesystem::path folder;
};

TEST_F(JwcConverterTest, OpensThroughTheSheetAndKeepsItsSettings) {
  const std::filesystem::path path = Write("plan.jwc", Fixture("basic.jwc"));
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::OpenDrawing(path, &doc, &state));
  EXPECT_EQ(sheets.read_shown, 1);
  EXPECT_GT(doc.used_count(), 0);
  EXPECT_DOUBLE_EQ(doc.page_settings().drawing_scale, 0.01);
  EXPECT_EQ(profile.GetInt("JWCRead", "bPointCircle", 0), 1);  // saved after OK
  EXPECT_TRUE(user.messages.empty());
}

// The comment of a JWC drawing the program holds is the one of its file
// settings: the file's after the open (what the save dialog and the drawing
// sheet show), and the one edited there in every later save, native or JWC.
TEST_F(JwcConverterTest, AHeldDrawingsCommentIsTheFilesThenTheEditedOneInEverySave) {
  // Comments are held in code page 932, while the literals here are UTF-8, so they are converted
  // before comparing.
  const std::string read_comment = platform::Utf8ToCp932("JWC試験図面");
  fileio::DrawingDocuments documents;
  fileio::OpenedDrawing* held =
      documents.OpenDocumentByPath(Write("plan.jwc", Fixture("basic.jwc")), false, false, false, 0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(fileio::CommentOf(*held->state), read_comment);
  EXPECT_EQ(held->doc->comment(), read_comment);

  const struct {
    // The saves alternate between native and JWC files. The third repeats the second's comment in
    // another format, and the upper-case JWC extension must still find the converter.
    const char* file;
    const char* comment;
  } saves[] = {{"EDITED.MPX", "一階平面図"}, {"EDITED.JWC", "二階平面図"}, {"AGAIN.MPZ", "二階平面図"}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.file);
    const std::string comment = platform::Utf8ToCp932(save.comment);
    // As the save dialog takes its comment box.
    fileio::SetCommentOf(held->state.get(), comment);
    ASSERT_TRUE(fileio::SaveDrawing(folder / save.file, held->doc.get(), held->state.get()));
    // Reads into a fresh document and state, so the comment can come only from the saved file and
    // not from the held drawing.
    document::COrvaneDoc back;
    fileio::DrawingFileState back_state;
    ASSERT_TRUE(fileio::OpenDrawing(folder / save.file, &back, &back_state));
    EXPECT_EQ(fileio::CommentOf(back_state), comment);
  }
  // A comment the document is given (as an importer gives it) is the one
  // the file settings keep.
  held->doc->set_comment("direct");
  EXPECT_EQ(fileio::CommentOf(*held->state), "direct");
}

TEST_F(JwcConverterTest, HiddenOpenShowsNoSheetAndCancelOpensNothing) {
  const std::filesystem::path path = Write("plan.jwc", Fixture("basic.jwc"));
  {
    // The guard lasts until the end of this block; the open after it shows the sheet again, which
    // the cancel case depends on.
    fileio::QuietOpen quiet;
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    EXPECT_TRUE(fileio::OpenDrawing(path, &doc, &state));
    EXPECT_EQ(sheets.read_shown, 0);
    // The default of -1 tells a stored 0 from a missing entry. The value is 0 because the scripted
    // sheet, which would set 1, was not asked.
    EXPECT_EQ(profile.GetInt("JWCRead", "bPointCircle", -1), 0);  // stored even so
  }
  sheets.ok = false;
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  EXPECT_FALSE(fileio::OpenDrawing(path, &doc, &state));
  EXPECT_EQ(doc.used_count(), 0);
  EXPECT_TRUE(user.messages.empty());  // a cancel says nothing
}

TEST_F(JwcConverterTest, DamagedFileIsRefusedWithItsMessage) {
  std::string bytes = Fixture("basic.jwc");
  // Cutting the last 100 bytes leaves the start of the file intact, so the reader has to notice
  // the missing end and must not hand over a partly filled document.
  bytes.resize(bytes.size() - 100);
  const std::filesystem::path path = Write("cut.jwc", bytes);
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  EXPECT_FALSE(fileio::OpenDrawing(path, &doc, &state));
  EXPECT_EQ(doc.used_count(), 0);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find(kJwcTruncatedMessage), std::string::npos);
}

TEST_F(JwcConverterTest, SaveWritesTheFileAndLeavesTheDrawingAsItWas) {
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::NewDrawing(&doc, &state));
  doc.AddLine(0, 0, 1000, 1000, 0, 0);
  doc.AddEllipse(0, 0, 400, 100, 0, 0, 0);
  doc.AddText("ABC", 0, 0, 0);
  // Copies the records by value before the save, so that any change the export made to the
  // document's own records would show in the comparison.
  const std::vector<geometry::PrimitiveRecord> before(doc.records(),
                                                      doc.records() + doc.used_count());
  const std::filesystem::path path = folder / "out.jwc";
  ASSERT_TRUE(fileio::SaveDrawing(path, &doc, &state));
  EXPECT_EQ(sheets.write_shown, 1);
  const std::vector<geometry::PrimitiveRecord> after(doc.records(),
                                                     doc.records() + doc.used_count());
  EXPECT_EQ(before, after);

  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  // Parses the written bytes directly instead of importing them, so the checks see the file's own
  // records before any import mapping.
  JwcFile file;
  ASSERT_TRUE(ReadJwcBytes(bytes, &file).ok);
  EXPECT_EQ(file.lines.size(), 1u);
  EXPECT_EQ(file.arcs.size(), 1u);  // the ellipse stays an ellipse
  ASSERT_EQ(file.texts.size(), 1u);
  EXPECT_EQ(*file.TextString(file.texts[0]), "ABC");  // the sheet kept half-width
  EXPECT_EQ(file.layer_names[0], "EDITED");
  // The sheet's edits are kept in two sections: the exporter's settings under JWCWrite and the
  // pens under JWCRW.
  EXPECT_EQ(profile.GetInt("JWCWrite", "nHankakuText", 0), 1);
  EXPECT_EQ(profile.GetInt("JWCRW", "Pen1", 0), 6);
}

TEST_F(JwcConverterTest, CancelledOrRefusedSaveLeavesTheOldFile) {
  const std::filesystem::path path = Write("keep.jwc", "old contents");
  document::COrvaneDoc doc;
  fileio::DrawingFileState state;
  ASSERT_TRUE(fileio::NewDrawing(&doc, &state));
  const std::string long_text(1000, 'x');
  // Enough text to overflow the 64 KiB string area even in half-width characters, which the sheet
  // selects on OK: 70 strings of 1000 bytes and a NUL make 70070 bytes, above 65536. With 65
  // strings it would be 65065 and still fit.
  for (int i = 0; i < 70; ++i) doc.AddText(long_text, 0, 0, 0);

  // The cancel comes first, while the message list and the stored settings are still empty. The
  // single message counted below therefore belongs to the refused save.
  sheets.ok = false;
  EXPECT_FALSE(fileio::SaveDrawing(path, &doc, &state));
  EXPECT_TRUE(user.messages.empty());
  EXPECT_EQ(profile.GetInt("JWCWrite", "nHankakuText", -1), -1);  // nothing saved

  sheets.ok = true;
  EXPECT_FALSE(fileio::SaveDrawing(path, &doc, &state));
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_NE(user.messages[0].text.find(kJwcStringAreaTooLargeMessage), std::string::npos);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(path, &bytes));
  // The refused save had already passed the sheet, yet the existing file must survive byte for
  // byte.
  EXPECT_EQ(bytes, "old contents");
}

}  // namespace
}  // namespace exchange::jwc
