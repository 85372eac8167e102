/*
 * Tests the command that brings layer, colour, line type and width tables over from another
 * drawing. Choosing a source loads its tables into buffers held by the dialog, either from a
 * drawing already open in the program or from a file; OK then writes the ticked kinds to the
 * current drawing. The fixture keeps its source files in a temporary folder and replaces the file
 * chooser with a fixed answer. The viewers opened from the dialog are tested through a replaced
 * modal runner.
 */
#include "commands/layer/attribute_import.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/layer/layer_settings.h"
#include "commands/layer/line_types.h"
#include "commands/layer/line_width_table.h"
#include "commands/layer/tests/attribute_command_fixture.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "ui/color_table.h"

namespace commands::layer {
namespace {

namespace ce = document::color_entry;
namespace we = document::width_entry;
using document::AttributeEntry;

class AttributeImportTest : public AttributeCommandTest {
 protected:
  AttributeImportTest() {
    // The process id keeps test processes running at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("orv_attribute_import_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~AttributeImportTest() override {
    // Removes the runner one test installs. Its lambda refers to that test's local variables and
    // must not outlive it, even when the test fails early.
    ui::SetModalRunner({});
    std::filesystem::remove_all(folder);
  }

  // A source drawing whose tables differ from the harness drawing's: colour
  // 5 red with its own pen width and output colour, layer 3 named, line
  // type 2 a new pattern, width 4 of 1.25 mm.
  static void MarkSource(document::COrvaneDoc& doc) {
    doc.color_table()[5].Set<std::uint32_t>(ce::kColor, document::PaletteRgb(255, 0, 0));
    doc.color_table()[5].Set<std::uint16_t>(ce::kPenWidth, 77);
    doc.color_table()[5].Set<std::uint32_t>(ce::kColorCopy, 0x123456);
    doc.color_table()[5].set_name("red");
    doc.layer_table()[3].set_name("source");
    SetEntryPattern(&doc.ltype_table()[2], {700, 100});
    doc.width_table()[4].Set<std::uint16_t>(we::kPenWidth, 125);
  }
  // Saves a marked drawing and lets the document go, so only the file is left to import from. The
  // save is checked with EXPECT because ASSERT cannot be used in a function that returns a value.
  std::filesystem::path WriteSource(const std::string& name) {
    document::COrvaneDoc doc;
    doc.InitDrawingData(100);
    MarkSource(doc);
    fileio::DrawingFileState state;
    const auto path = folder / name;
    EXPECT_TRUE(fileio::SaveDrawing(path, &doc, &state, false));
    return path;
  }
  // Starts the command and sets what the file chooser will answer; no value means the chooser was
  // cancelled. No file is read until the test presses kChooseSource.
  CAtrbImportDlg* Open(std::optional<std::filesystem::path> chosen = std::nullopt) {
    EXPECT_TRUE(Start(kAtrbImportId));
    auto* dialog = DialogAs<CAtrbImportDlg>();
    if (dialog) dialog->choose_file = [chosen] { return chosen; };
    return dialog;
  }
  const AttributeEntry& Color(int n) { return harness.doc().color_table()[n]; }

  std::filesystem::path folder;
};

TEST_F(AttributeImportTest, WithoutAFileTheTablesStay) {
  harness.doc().layer_table()[3].set_name("own");
  CAtrbImportDlg* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  // With nothing stored in the profile, the four kinds start ticked.
  for (int id : {kImportLayers, kImportColors, kImportLineTypes, kImportWidths}) EXPECT_TRUE(dialog->Checked(id));
  EXPECT_EQ(dialog->Text(kSourcePath), "");
  Ok();
  EXPECT_EQ(harness.doc().layer_table()[3].name(), "own");
  // OK counts as a change even when no source was chosen and the tables keep their contents.
  EXPECT_TRUE(harness.doc().IsModified());
  EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(AttributeImportTest, OnlyColoursFromAnOpenDrawingKeepPenAndOutput) {
  // The drawing is open in the program with changes not saved: its tables
  // count, not the file's (which does not even exist).
  auto open = std::make_unique<fileio::OpenedDrawing>();
  open->doc->InitDrawingData(100);
  MarkSource(*open->doc);
  // No such file is written, so the tables can come only from the open drawing. The path chosen
  // below is spelled in capitals, so the two must be matched without regard to case.
  open->state->path = folder / "Open.mpz";
  harness.app().drawing_documents().Adopt(std::move(open));
  // Values that differ from the source's 77 and 0x123456, so it shows whether pen width and output
  // colour were kept while colour and name were replaced.
  harness.doc().color_table()[5].Set<std::uint16_t>(ce::kPenWidth, 3);
  harness.doc().color_table()[5].Set<std::uint32_t>(ce::kColorCopy, 0xABCDEF);

  CAtrbImportDlg* dialog = Open(folder / "OPEN.MPZ");
  ASSERT_NE(dialog, nullptr);
  dialog->PressButton(kChooseSource);
  EXPECT_EQ(dialog->Text(kSourcePath), (folder / "OPEN.MPZ").string());
  for (int id : {kImportLayers, kImportLineTypes, kImportWidths}) dialog->UserSetChecked(id, false);
  Ok();
  EXPECT_EQ(Color(5).Get<std::uint32_t>(ce::kColor), document::PaletteRgb(255, 0, 0));
  EXPECT_EQ(Color(5).name(), "red");
  EXPECT_EQ(Color(5).Get<std::uint16_t>(ce::kPenWidth), 3);
  EXPECT_EQ(Color(5).Get<std::uint32_t>(ce::kColorCopy), 0xABCDEFu);
  EXPECT_EQ(harness.doc().layer_table()[3].name(), "");
  EXPECT_NE(harness.doc().width_table()[4].Get<std::uint16_t>(we::kPenWidth), 125);

  // The flags chosen are the next run's defaults.
  EXPECT_EQ(harness.profile().GetInt("AtrbImport", "Layer", 1), 0);
  dialog = Open();
  EXPECT_FALSE(dialog->Checked(kImportLayers));
  EXPECT_TRUE(dialog->Checked(kImportColors));
  Cancel();
}

TEST_F(AttributeImportTest, AFileIsOpenedHiddenAndClosedAgain) {
  const auto path = WriteSource("source.mpz");
  CAtrbImportDlg* dialog = Open(path);
  ASSERT_NE(dialog, nullptr);
  dialog->PressButton(kChooseSource);
  // The file was opened just to read its tables and must not remain among the program's drawings.
  EXPECT_TRUE(harness.app().drawing_documents().drawings().empty());
  EXPECT_EQ(dialog->Text(kSourcePath), path.string());
  Ok();
  EXPECT_EQ(harness.doc().layer_table()[3].name(), "source");
  EXPECT_EQ(EntryPattern(harness.doc().ltype_table()[2]), (std::vector<std::uint16_t>{700, 100}));
  EXPECT_EQ(harness.doc().width_table()[4].Get<std::uint16_t>(we::kPenWidth), 125);
  EXPECT_EQ(Color(5).Get<std::uint32_t>(ce::kColor), document::PaletteRgb(255, 0, 0));
}

TEST_F(AttributeImportTest, AFileThatIsNoDrawingChangesNothing) {
  const auto good = WriteSource("good.mpz");
  const auto bad = folder / "notes.mpz";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // dialog reads it.
  std::ofstream(bad) << "not a drawing";
  CAtrbImportDlg* dialog = Open(bad);
  ASSERT_NE(dialog, nullptr);
  dialog->PressButton(kChooseSource);
  EXPECT_EQ(harness.last_message(), "ﾌｧｲﾙの読み込みに失敗しました");
  EXPECT_EQ(dialog->Text(kSourcePath), "");  // empty on the first try
  // The chooser's answer is swapped between presses: first the good file, then the bad one again.
  // The second failure must leave both the path and the buffers of the good file in place.
  dialog->choose_file = [good] { return std::optional<std::filesystem::path>(good); };
  dialog->PressButton(kChooseSource);
  dialog->choose_file = [bad] { return std::optional<std::filesystem::path>(bad); };
  dialog->PressButton(kChooseSource);
  EXPECT_EQ(dialog->Text(kSourcePath), good.string());  // the path shown before stays
  Ok();
  EXPECT_EQ(harness.doc().layer_table()[3].name(), "source");  // the good file's buffers
}

TEST_F(AttributeImportTest, ViewersShowTheBuffersAndChangeNothing) {
  const auto path = WriteSource("viewed.mpz");
  CAtrbImportDlg* dialog = Open(path);
  ASSERT_NE(dialog, nullptr);
  dialog->PressButton(kChooseSource);
  std::vector<int> shown;
  // The viewers run modally, so the test supplies the runner: it notes the template id, opens the
  // dialog and acts as the user inside it.
  ui::SetModalRunner([&](ui::DialogModel& model) {
    shown.push_back(model.template_id());
    model.Open();
    if (auto* widths = dynamic_cast<CLineWidthTableDlg*>(&model)) {
      EXPECT_EQ(widths->current, 1);
      EXPECT_EQ(widths->Width(4), 125);
      // Row 3 is width 4, the one imported as 125. The viewer is edited to 9 and closed with 1 as
      // the result, yet the final check still finds 125, so a viewer's edits never reach the
      // buffers.
      widths->UserSelect(kLineWidthList, 3);
      widths->UserSetText(kLineWidthEdit, "9");
      widths->UserLeaveControl(kLineWidthEdit);
      return 1;
    }
    if (auto* layers = dynamic_cast<CLayerSettingDlg*>(&model)) EXPECT_EQ(layers->Name(3), "source");
    if (auto* colors = dynamic_cast<ui::ColorTableDialog*>(&model)) {
      EXPECT_EQ(colors->table.Name(5), "red");
      EXPECT_EQ(colors->current_number, 1);
    }
    if (auto* types = dynamic_cast<CLineTypeDlg*>(&model))
      EXPECT_EQ(EntryPattern(types->table[2]), (std::vector<std::uint16_t>{700, 100}));
    return 1;
  });
  for (int id : {kShowLayers, kShowColors, kShowLineTypes, kShowWidths}) dialog->PressButton(id);
  // The template ids appear in the order the buttons were pressed: layers, colours, line types,
  // widths.
  EXPECT_EQ(shown, (std::vector<int>{115, 122, 170, 174}));
  EXPECT_EQ(harness.beeps(), 0);
  Ok();
  EXPECT_EQ(harness.doc().width_table()[4].Get<std::uint16_t>(we::kPenWidth), 125);
}

TEST(AttributeImportDialog, ShowWithoutBuffersBeeps) {
  command::testing::CommandHarness harness;
  // Built without the command and without choosing a source, so there is no table to show and the
  // button answers with a beep.
  CAtrbImportDlg dialog;
  dialog.Open();
  dialog.PressButton(kShowWidths);
  EXPECT_EQ(harness.beeps(), 1);
}

}  // namespace
}  // namespace commands::layer
