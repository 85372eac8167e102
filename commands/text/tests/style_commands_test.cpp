/*
 * Drives the style list, text size and text display commands through a command harness, and reads
 * a style from a saved drawing through the dialog host. The fixture registers the commands and
 * fills the app's style table. The tests then start a command by menu number, act on whichever
 * option dialog is current, and look at the table, the drawing and the running command. Starting a
 * command and pressing a button both let the harness run until idle, so the dialog looked at next
 * is the one the command ended up showing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <unistd.h>

#include <filesystem>

#include "app/style_dialog_host.h"
#include "command/testing/command_harness.h"
#include "fileio/drawing_documents.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "commands/text/style_commands.h"
#include "text/dialogs/style_list_dialog.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/style_record.h"

namespace commands::text {
namespace {

namespace sf = ::text::style_field;
constexpr int kTstore = 32807, kTextDisp = 32809;

::text::TextStyle Named(const std::string& name, double height) {
  ::text::TextStyle style{};
  // The width follows from the height: a style named with height 5 is 2.5 wide.
  style.set_name(name);
  ::text::SetStyleDouble(&style, sf::kHeight, height);
  ::text::SetStyleDouble(&style, sf::kWidth, height / 2);
  ::text::SetStyleFaceName(&style, ::text::kVectorFontFace);
  return style;
}

class StyleCommandsTest : public ::testing::Test {
 protected:
  StyleCommandsTest() {
    RegisterTextStyleCommands();
    h.app().CreateCommands();
    h.app().settings.bUseSysTextStyle = 1;
    // The order matters: Plan gets table index 0 and Note index 1, and tests pass these numbers to
    // RegisteredHeight. The dialog lists them the other way round, as Note, Plan.
    h.app().AddTextStyle(Named("Plan", 5));
    h.app().AddTextStyle(Named("Note", 2));
  }
  bool Start(int id) {
    const bool started = h.app().OnMenuCommand(id);
    h.RunUntilIdle();
    return started;
  }
  // Null when no option dialog is up. List and Size cast this result, so they are also null while
  // the other kind of dialog is showing, which is how tests tell the two apart.
  ui::CCommandDialog* Dialog() { return h.app().CurrentOptionDialog(); }
  ::text::CStyleListDlg* List() { return dynamic_cast<::text::CStyleListDlg*>(Dialog()); }
  ::text::CTextSizeDlg* Size() { return dynamic_cast<::text::CTextSizeDlg*>(Dialog()); }
  // Gives the row in the list box, not the table index: Plan is at row 1 but has index 0. The list
  // dialog must be showing; an unknown name gives -1.
  int Row(const std::string& name) {
    const auto& items = List()->Control(::text::kSlList).items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == name) return static_cast<int>(i);
    return -1;
  }
  void Press(int id) {
    Dialog()->PressButton(id);
    h.RunUntilIdle();
  }
  // Reads the app's table and not the dialog, so an edit shows here once it has been taken over.
  double RegisteredHeight(int index) {
    ::text::TextStyle style{};
    h.app().GetTextStyle(index, &style);
    return ::text::StyleDouble(style, sf::kHeight);
  }

  command::testing::CommandHarness h;
};

TEST_F(StyleCommandsTest, SettingsEditTheStyleAndBringTheListBack) {
  ASSERT_TRUE(Start(kTstore));
  ASSERT_NE(List(), nullptr);
  EXPECT_EQ(List()->Control(::text::kSlList).items, (std::vector<std::string>{"Note", "Plan"}));
  List()->UserSelect(::text::kSlList, Row("Plan"));
  Press(::text::kSlSettings);

  ::text::CTextSizeDlg* size = Size();
  ASSERT_NE(size, nullptr);
  // No pick buttons, no "図面から(&Z)" and a disabled style list.
  EXPECT_EQ(size->Options, 12);
  EXPECT_FALSE(size->Visible(::text::kPickHeight));
  EXPECT_FALSE(size->Visible(::text::kTsFromDrawing));
  EXPECT_FALSE(size->Enabled(::text::kTsStyleList));
  EXPECT_EQ(size->Text(::text::kTsHeight), "5");
  size->UserSetText(::text::kTsHeight, "7.5");
  Press(1);

  EXPECT_EQ(RegisteredHeight(0), 7.5);
  ASSERT_NE(List(), nullptr);
  auto* command = dynamic_cast<CTextSave*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  // The command holds the table index, 0, while the list selection below is the row, 1.
  EXPECT_EQ(command->StyleIndex, 0);
  EXPECT_EQ(List()->Selection(::text::kSlList), Row("Plan"));
}

TEST_F(StyleCommandsTest, CancelInTheSizeDialogChangesNothing) {
  ASSERT_TRUE(Start(kTstore));
  List()->UserSelect(::text::kSlList, Row("Note"));
  Press(::text::kSlSettings);
  ASSERT_NE(Size(), nullptr);
  Size()->UserSetText(::text::kTsHeight, "9");
  Press(2);
  ASSERT_NE(List(), nullptr);
  auto* command = dynamic_cast<CTextSave*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->StyleIndex, -1);
  EXPECT_EQ(RegisteredHeight(1), 2);
}

TEST_F(StyleCommandsTest, ClosingTheListEndsWithoutTouchingTheDrawing) {
  h.doc().AddText("t", 0, 0, 0);
  const int records = h.records();
  ASSERT_TRUE(Start(kTstore));
  Press(1);
  EXPECT_EQ(h.app().current_command(), nullptr);
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.records(), records);
  EXPECT_FALSE(h.doc().IsModified());
}

TEST_F(StyleCommandsTest, TextDisplayModeOnlyBinds) {
  h.doc().AddText("t", 0, 0, 0);
  h.doc().SetModifiedFlag(false);
  // A copy is needed, since the document's own array is what the command could alter; the bytes
  // are compared with it afterwards.
  const std::vector<geometry::PrimitiveRecord> before(h.doc().records(),
                                                      h.doc().records() + h.records());
  const int refreshes = h.frame().refreshes;
  ASSERT_TRUE(Start(kTextDisp));
  auto* command = dynamic_cast<CTextDisp*>(h.app().current_command());
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->document(), &h.doc());
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(h.frame().refreshes, refreshes);
  EXPECT_FALSE(h.doc().IsModified());
  // Has to hold before the memcmp, which reads as many records as the copy has.
  ASSERT_EQ(h.records(), static_cast<int>(before.size()));
  EXPECT_EQ(std::memcmp(before.data(), h.doc().records(), before.size() * sizeof before[0]), 0);
}

TEST_F(StyleCommandsTest, ImportReadsAClosedDrawingHiddenAndMergesNothing) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  const fs::path folder = fs::temp_directory_path() / ("orv_style_import_" + std::to_string(getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "tmp");
  h.app().drawing_documents().set_temporary_folder(folder / "tmp");
  h.profile().WriteString("General", "TmpPath", (folder / "tmp").string());
  fileio::SetProgramFolder(folder / "program");
  {
    // A drawing whose text uses "Section", saved while the table had it.
    h.app().AddTextStyle(Named("Section", 4));
    // A document apart from the harness's own; it is gone at the end of this block, before the
    // file is read.
    document::COrvaneDoc doc;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::NewDrawing(&doc, &state));
    const int text = doc.AddText("t", 0, 0, 0);
    // Ties the text to Section by its table index, so the style must still be in the table here
    // and during the save.
    doc.RecordAt(text)[1].bytes[14] = static_cast<std::uint8_t>(h.app().FindTextStyleIndex("Section"));
    ASSERT_TRUE(fileio::SaveDrawing(folder / "S.MPZ", &doc, &state));
    // With the style gone from the table, its name and height below can only come from the file.
    ASSERT_EQ(h.app().DeleteTextStyle("Section"), 0);
  }
  const int count = h.app().GetTextStyleCount();
  AppStyleDialogHost host(h.app());
  ::text::DrawingStyles styles{};
  ASSERT_TRUE(host.ReadDrawingStyles((folder / "S.MPZ").string(), &styles));
  EXPECT_EQ(styles[1].name(), "Section");
  EXPECT_EQ(::text::StyleDouble(styles[1], sf::kHeight), 4);
  // Nothing was added to the table and no drawing stays open.
  EXPECT_EQ(h.app().FindTextStyleIndex("Section"), -1);
  EXPECT_EQ(h.app().GetTextStyleCount(), count);
  EXPECT_TRUE(h.app().drawing_documents().drawings().empty());
  EXPECT_FALSE(host.ReadDrawingStyles((folder / "MISSING.MPZ").string(), &styles));
  EXPECT_TRUE(h.app().drawing_documents().drawings().empty());
  // The folder was set through a free function and not through the harness, so it is put back here
  // by hand.
  fileio::SetProgramFolder({});
  fs::remove_all(folder);
}

}  // namespace
}  // namespace commands::text
