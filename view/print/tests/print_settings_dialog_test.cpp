/*
 * Drives the print settings, pen table and header and footer dialogs through their models, with
 * typed text and pressed buttons in place of a user. PrintSettingsValuesOf copies a drawing's
 * settings and colours into a values object, the settings dialog edits that object, and
 * StorePrintSettingsValues writes it back. The import tests add a source drawing, written to a
 * temporary folder or held open in memory, whose settings are read into the dialog. Profile, user
 * services and modal runner are process-wide, so each test installs what it needs and the fixture
 * removes it.
 */
#include "view/print/print_settings_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "fileio/drawing_documents.h"
#include "fileio/native_files.h"
#include "platform/cp932.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "ui/command_dialog.h"
#include "ui/spin.h"
#include "view/print/print_settings_import.h"

namespace view::print {
namespace {

namespace ce = document::color_entry;

// The globals set in SetUp point at members of this object, so TearDown has to clear them before
// the members are destroyed. `store` is declared before `profile` because the profile is built on
// it.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetAppProfile(&profile);
    platform::SetUserServices(&user);
    // The table has to be filled before PrintSettingsValuesOf reads it, as the tests later compare
    // the values' colours with this one.
    document::ResetColorTable(colors, 0xFFFFFF);
    settings.print.specified_scale = 0.01;
    values = PrintSettingsValuesOf(settings, colors);
  }
  void TearDown() override {
    // A runner left in place would go on answering the modal dialogs of later tests.
    ui::SetModalRunner(nullptr);
    platform::SetUserServices(nullptr);
    platform::SetAppProfile(nullptr);
  }
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test\\Print"};
  platform::RecordingUserServices user;
  document::AttributeEntry colors[256];
  fileio::DrawingSettings settings;
  PrintSettingsValues values;
};

TEST_F(Dialogs, SettingsOnACopyAndUnusableScaleOrOverlapRefused) {
  values.step_left = 0.5;
  PrintSettingsDialog d(&values, 200);
  d.Open();
  // The dialog shows the scale as its reciprocal: 0.01 is shown as 100, and 50 typed below is
  // stored as 1 / 50 = 0.02.
  EXPECT_EQ(d.Text(PrintSettingsDialog::kScale), "100");
  d.UserStep(PrintSettingsDialog::kLeft, ui::kLineUp);
  EXPECT_EQ(d.Text(PrintSettingsDialog::kLeft), "0.5");
  d.UserSetText(PrintSettingsDialog::kLeft, "0");
  // Each entry spoils one field. The limits are exclusive at the top: an overlap equal to the 200
  // given to the dialog is already refused.
  struct Case {
    int id;
    const char* text;
  } refused[] = {{PrintSettingsDialog::kScale, "0"},
                 {PrintSettingsDialog::kScale, "abc"},
                 {PrintSettingsDialog::kOverlap, "200"},
                 {PrintSettingsDialog::kOverlap, "-1"},
                 {PrintSettingsDialog::kLeft, "nan"}};
  for (const Case& c : refused) {
    // The good text is put back after each case, otherwise the next OK could stop at the field of
    // the case before and the focus check would mislead.
    const std::string before = d.Text(c.id);
    d.UserSetText(c.id, c.text);
    d.PressButton(1);
    EXPECT_TRUE(d.is_open()) << c.text;
    EXPECT_EQ(d.focus_request(), c.id) << c.text;
    d.UserSetText(c.id, before);
  }
  d.UserSetText(PrintSettingsDialog::kScale, "50");
  d.UserSetText(PrintSettingsDialog::kOverlap, "10");
  // The box and the setting are opposites: the box says that locked layers print, the field that
  // they do not, so clearing it stores 1.
  d.UserSetChecked(PrintSettingsDialog::kLockedLayers, false);
  d.PressButton(1);
  EXPECT_EQ(d.result(), 1);
  EXPECT_DOUBLE_EQ(values.print.specified_scale, 0.02);
  EXPECT_EQ(values.print.overlap, 10);
  EXPECT_EQ(values.print.locked_not_printed, 1);
  EXPECT_EQ(settings.print.overlap, 0);  // the drawing takes them only when stored
  StorePrintSettingsValues(values, &settings, colors);
  EXPECT_EQ(settings.print.overlap, 10);
}

TEST_F(Dialogs, PrintButtonClosesAsOkAndPostsTheCommand) {
  PrintSettingsDialog d(&values, 200);
  d.Open();
  d.PressButton(PrintSettingsDialog::kPrint);
  EXPECT_EQ(d.result(), 1);
  // The dialog prints nothing itself. It closes as for OK and leaves the command for its owner to
  // carry out once the values are accepted.
  EXPECT_EQ(d.posted_command, PrintSettingsDialog::kPrint);
  PrintSettingsDialog from_preview(&values, 200);
  // Set before Open, so that the two buttons are already disabled when the dialog comes up.
  from_preview.from_preview = true;
  from_preview.Open();
  EXPECT_FALSE(from_preview.Enabled(PrintSettingsDialog::kPrint));
  EXPECT_FALSE(from_preview.Enabled(PrintSettingsDialog::kPreview));
}

TEST_F(Dialogs, PenTableWidthsColoursAndStandard) {
  // Takes the place of the colour chooser: it writes the choice through the pointer and returns
  // true to have it accepted.
  PenTableDialog pens(colors, [](std::uint32_t, std::uint32_t* chosen) {
    *chosen = 0x020000FF;
    return true;
  });
  pens.Open();
  EXPECT_EQ(pens.Text(PenTableDialog::kNumber), "1");
  // Widths are typed in millimetres and held in whole hundredths, cut off and not rounded: 3.999
  // becomes 399. The row offset counts from the first number shown, so offset 2 is colour 3.
  pens.UserSetText(PenTableDialog::kWidth + 2, "3.999");  // colour 3
  EXPECT_EQ(pens.table().width(3), 399);
  // A refused width leaves the table alone, and the field goes back to the stored value, which
  // reads 3.99 and not the 3.999 typed earlier.
  pens.UserSetText(PenTableDialog::kWidth + 2, "321");
  EXPECT_EQ(pens.table().width(3), 399);
  EXPECT_EQ(pens.Text(PenTableDialog::kWidth + 2), "3.99");
  pens.PressButton(PenTableDialog::kPrintColor + 4);  // colour 5
  EXPECT_EQ(pens.table().print_color(5), 0x020000FFu);
  pens.PressButton(PenTableDialog::kStandard);
  EXPECT_EQ(pens.table().width(1), 10);
  EXPECT_EQ(pens.table().width(9), 50);
  // The position is held to the last one that fills all ten rows: 243 + 9 = 252. The same fields
  // now stand for other colours, so offset 9 is colour 252.
  pens.UserSetPosition(PenTableDialog::kScroll, 1000);
  EXPECT_EQ(pens.Text(PenTableDialog::kNumber), "243");
  EXPECT_EQ(pens.Text(PenTableDialog::kNumber + 9), "252");
  // Registering makes the widths the standard.
  pens.UserSetText(PenTableDialog::kWidth + 9, "0.7");  // colour 252
  pens.PressButton(PenTableDialog::kRegister);
  // The dialog was never handed this profile; it finds it through SetAppProfile. The list is
  // indexed by colour number, and 0.7 is kept as 70.
  EXPECT_EQ(ReadStandardPenWidths(profile)[252], 70);
}

TEST_F(Dialogs, HeaderFooterThroughTheSettingsDialog) {
  // Takes the place of the modal loop: it has to open the model, play the user's part and return
  // the result, since the calling dialog goes by that result.
  ui::SetModalRunner([](ui::DialogModel& model) {
    model.Open();
    model.UserSetText(HeaderFooterDialog::kHeader, "図面 ");
    model.PressButton(HeaderFooterDialog::kHeaderCodes);
    model.UserSetChecked(HeaderFooterDialog::kFooterCentre, true);
    model.UserSetText(HeaderFooterDialog::kFooterHeight, "3.5");
    model.PressButton(1);
    return model.result();
  });
  PrintSettingsDialog d(&values, 200);
  // Set on the outer dialog but used by the inner one's code button, which adds %p to the end of
  // the typed header.
  d.choose_code = [] { return 4; };  // page number
  d.Open();
  d.PressButton(PrintSettingsDialog::kHeaderFooter);
  EXPECT_TRUE(d.Checked(PrintSettingsDialog::kHeaderFooterOn));
  // The outer dialog is still open here, so header and footer reach the values without its own OK.
  // The text is held in code page 932 and converted for the comparison.
  EXPECT_EQ(platform::Cp932ToUtf8(values.header.data()), "図面 %p");
  EXPECT_EQ(values.footer_align, 1);
  EXPECT_EQ(values.footer_font.height_mm, 3.5);
}

// Another drawing's print settings, saved by the program's own writer.
fileio::NativeDrawing SourceDrawing() {
  fileio::NativeDrawing d;
  fileio::DrawingSettings& s = d.settings;
  fileio::PrintSettings& p = s.print;
  // Together these give the import something to show: scale 0.002 has to read 500,
  // locked_not_printed has to clear its box, and colour mode 2 has to select colour where the
  // fixture's settings select black.
  p.color_mode = 2, p.split_output = 1, p.printer_settings = 1, p.reduced_mode = 0;
  p.margin_left = 3, p.margin_right = 4, p.margin_top = 5, p.margin_bottom = 6.5;
  p.margins_on = 1, p.scale_mode = 2, p.widths_by_color = 1, p.specified_scale = 0.002;
  p.align_reference = 1, p.align_position = 8, p.locked_not_printed = 1, p.overlap = 7.5;
  p.rotate90 = 1;
  fileio::SetFixedText(s.page_header.data(), s.page_header.size(), platform::Utf8ToCp932("図面 %f"));
  fileio::SetFixedText(s.page_footer.data(), s.page_footer.size(), "%p");
  s.print_header_footer = 1, s.header_align = 2, s.footer_align = 1;
  fileio::SetFixedText(s.header_font.face.data(), s.header_font.face.size(), "Sans");
  s.header_font.height_mm = 7;
  auto* entries = reinterpret_cast<document::AttributeEntry*>(d.colors.data());
  entries[5].Set<std::uint16_t>(ce::kPenWidth, 250);
  entries[5].Set<std::uint32_t>(ce::kColorCopy, 0x020000FF);
  entries[5].Set<std::uint32_t>(ce::kColor, 0x0200FF00);  // a screen colour: never taken
  entries[252].Set<std::uint16_t>(ce::kPenWidth, 320);
  return d;
}

class Import : public Dialogs {
 protected:
  void SetUp() override {
    Dialogs::SetUp();
    folder = std::filesystem::temp_directory_path() / "orv_print_import_test";
    // The folder has a fixed name, so files left by an interrupted run are removed before the test
    // starts.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    Dialogs::TearDown();
  }
  // The dialog on `values`, its import choosing `path`.
  std::unique_ptr<PrintSettingsDialog> OpenDialog(std::optional<std::filesystem::path> path) {
    auto d = std::make_unique<PrintSettingsDialog>(&values, 200);
    d->choose_drawing = [path] { return path; };
    d->Open();
    return d;
  }
  std::filesystem::path folder;
};

TEST_F(Import, TakesTheSettingsOfADrawingFileAndShowsThem) {
  struct Case {
    const char* name;
    bool compound, take_rotation;
  } cases[] = {{"plain.mpx", false, true}, {"compound.mpz", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from the fixture's own settings; otherwise the second would find the first
    // one's import already in place.
    values = PrintSettingsValuesOf(settings, colors);
    values.step_top = 2.5;
    const std::filesystem::path file = folder / c.name;
    const fileio::NativeDrawing source = SourceDrawing();
    ASSERT_TRUE(c.compound ? fileio::WriteCompoundDrawing(file, source, nullptr, {}, {})
                           : fileio::WriteFlatFile(file, source, nullptr, {}));
    auto d = OpenDialog(file);
    // The source has rotate90 set. With the flag on, the import overrides the box cleared below;
    // with it off, the box stays clear and 0 is stored.
    d->import_rotation = c.take_rotation;
    // Typed before the import, the rotation box counts when it is not taken.
    d->UserSetChecked(PrintSettingsDialog::kRotate, false);
    d->PressButton(PrintSettingsDialog::kImport);
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(d->is_open());
    EXPECT_TRUE(d->Checked(PrintSettingsDialog::kColour));
    EXPECT_TRUE(d->Checked(PrintSettingsDialog::kSpecified));
    EXPECT_EQ(d->Text(PrintSettingsDialog::kScale), "500");
    EXPECT_EQ(d->Text(PrintSettingsDialog::kOverlap), "7.5");
    EXPECT_EQ(d->Text(PrintSettingsDialog::kBottom), "6.5");
    EXPECT_EQ(d->Selection(PrintSettingsDialog::kPosition), 8);
    EXPECT_FALSE(d->Checked(PrintSettingsDialog::kLockedLayers));
    EXPECT_FALSE(d->Checked(PrintSettingsDialog::kReduced));
    EXPECT_TRUE(d->Checked(PrintSettingsDialog::kHeaderFooterOn));
    EXPECT_EQ(d->Checked(PrintSettingsDialog::kRotate), c.take_rotation);
    d->PressButton(1);
    ASSERT_EQ(d->result(), 1);
    const fileio::PrintSettings& p = values.print;
    EXPECT_EQ(p.color_mode, 2);
    EXPECT_EQ(p.split_output, 1);
    EXPECT_EQ(p.printer_settings, 1);
    EXPECT_EQ(p.margins_on, 1);
    EXPECT_EQ(p.margin_left, 3);
    EXPECT_EQ(p.widths_by_color, 1);
    EXPECT_DOUBLE_EQ(p.specified_scale, 0.002);
    EXPECT_EQ(p.align_reference, 1);
    EXPECT_EQ(p.rotate90, c.take_rotation ? 1 : 0);
    EXPECT_EQ(platform::Cp932ToUtf8(values.header.data()), "図面 %f");
    EXPECT_EQ(std::string(values.footer.data()), "%p");
    EXPECT_EQ(values.header_align, 2);
    EXPECT_EQ(values.footer_align, 1);
    EXPECT_EQ(std::string(values.header_font.face.data()), "Sans");
    EXPECT_EQ(values.header_font.height_mm, 7);
    // Print widths and colours come along, screen colours and steps stay.
    EXPECT_EQ(values.colors[5].Get<std::uint16_t>(ce::kPenWidth), 250);
    EXPECT_EQ(values.colors[5].Get<std::uint32_t>(ce::kColorCopy), 0x020000FFu);
    // Compared with the fixture's table, not with a number: the source holds a different screen
    // colour, which must not have come across.
    EXPECT_EQ(values.colors[5].Get<std::uint32_t>(ce::kColor), colors[5].Get<std::uint32_t>(ce::kColor));
    EXPECT_EQ(values.colors[252].Get<std::uint16_t>(ce::kPenWidth), 320);
    EXPECT_EQ(values.step_top, 2.5);
  }
}

TEST_F(Import, UnreadableOrForeignFileShowsTheReadErrorAndChangesNothing) {
  const fileio::NativeDrawing source = SourceDrawing();
  const std::filesystem::path good = folder / "good.mpx";
  ASSERT_TRUE(fileio::WriteFlatFile(good, source, nullptr, {}));
  std::string bytes;
  {
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto write = [this](const char* name, const std::string& content) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(folder / name, std::ios::binary) << content;
    return folder / name;
  };
  const std::filesystem::path bad[] = {
      folder / "missing.mpz",
      write("text.mpz", "0\nSECTION\n2\nHEADER\n0\nENDSEC\n0\nEOF\n"),
      write("blank.mpz", std::string(fileio::kHeaderSize, '\0')),  // no version: no settings
      write("cut.mpz", bytes.substr(0, fileio::kHeaderSize + 100)),
      folder,  // a folder, not a file
  };
  for (const std::filesystem::path& path : bad) {
    SCOPED_TRACE(path.string());
    user.Clear();
    values = PrintSettingsValuesOf(settings, colors);
    auto d = OpenDialog(path);
    // Typed before the failing import, so the checks below show that a failed read keeps unsaved
    // input as well as the stored values.
    d->UserSetText(PrintSettingsDialog::kOverlap, "4");
    d->PressButton(PrintSettingsDialog::kImport);
    ASSERT_EQ(user.messages.size(), 1u);
    EXPECT_EQ(user.messages[0].text, "ﾌｧｲﾙの読み込みに失敗しました");
    EXPECT_TRUE(d->is_open());
    EXPECT_EQ(d->Text(PrintSettingsDialog::kOverlap), "4");
    EXPECT_TRUE(d->Checked(PrintSettingsDialog::kBlack));
    EXPECT_EQ(d->Text(PrintSettingsDialog::kScale), "100");
    EXPECT_EQ(std::memcmp(values.colors.data(), colors, sizeof colors), 0);
  }
  // No file chosen: no message, nothing changes.
  user.Clear();
  values = PrintSettingsValuesOf(settings, colors);
  auto d = OpenDialog(std::nullopt);
  d->PressButton(PrintSettingsDialog::kImport);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(d->Checked(PrintSettingsDialog::kBlack));
}

TEST_F(Import, AnOpenDrawingGivesItsCurrentSettingsNotTheFiles) {
  // A flat file under the .mpz name, which the other test gives to a compound drawing, so the
  // extension does not settle how a file is read.
  const std::filesystem::path file = folder / "Plan.mpz";
  ASSERT_TRUE(fileio::WriteFlatFile(file, SourceDrawing(), nullptr, {}));
  fileio::DrawingDocuments held;
  auto open = std::make_unique<fileio::OpenedDrawing>();
  open->doc = std::make_unique<document::COrvaneDoc>();
  open->state = std::make_unique<fileio::DrawingFileState>();
  open->state->path = file;
  // Mode and overlap differ from the 2 and 7.5 in the file, so the values shown tell which source
  // was read.
  open->state->settings.print.color_mode = 1;  // changed since the save
  open->state->settings.print.overlap = 12;
  open->doc->color_table()[5].Set<std::uint16_t>(ce::kPenWidth, 35);
  held.Adopt(std::move(open));

  // The path is compared without regard to case.
  auto d = OpenDialog(folder / "PLAN.MPZ");
  // `held` is declared before the dialog and so outlives it, which the captured reference needs.
  d->read_drawing = [&held](const std::filesystem::path& path, PrintSettingsValues* out) {
    return ReadPrintSettingsOfDrawing(&held, path, out);
  };
  d->PressButton(PrintSettingsDialog::kImport);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_TRUE(d->Checked(PrintSettingsDialog::kGrey));
  EXPECT_EQ(d->Text(PrintSettingsDialog::kOverlap), "12");
  d->PressButton(1);
  EXPECT_EQ(values.colors[5].Get<std::uint16_t>(ce::kPenWidth), 35);

  // Not held: the file's settings.
  PrintSettingsValues from_file;
  // With no set of open drawings to search, the same function reads the file and finds the saved
  // mode 2 instead of the 1 held in memory.
  ASSERT_TRUE(ReadPrintSettingsOfDrawing(nullptr, folder / "Plan.mpz", &from_file));
  EXPECT_EQ(from_file.print.color_mode, 2);
}

}  // namespace
}  // namespace view::print
