#include "analysis/takeoff/adding_count.h"

#include "analysis/takeoff/adding_master.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/takeoff/takeoff_masters.h"
#include "analysis/takeoff/tests/takeoff_test_support.h"
#include "command/testing/command_harness.h"
#include "geometry/record_walk.h"
#include "text/dialogs/text_dialog_templates.h"
#include "text/dialogs/text_size_dialog.h"
#include "text/string_utils.h"
#include "text/style_record.h"
#include "document/text_edit.h"

namespace analysis::takeoff {
namespace {

using namespace analysis::takeoff::testing;

// Gives each test a fresh harness with its own drawing and profile, so settings written by one
// test do not reach the next.
class AddingCountTest : public ::testing::Test {
 protected:
  AddingCountTest() {
    // Registration comes first so that CreateCommands finds the take-off commands to create.
    RegisterTakeOffCommands();
    h.app().CreateCommands();
  }

  CAddingCount* Command() {
    return dynamic_cast<CAddingCount*>(h.app().GetCommandById(CAddingCount::kCommandId));
  }
  CTakeOffResultDlg* ResultDialog() {
    // The cast gives null when another dialog or none is current, which the tests use to tell
    // which window is showing.
    return dynamic_cast<CTakeOffResultDlg*>(h.app().CurrentOptionDialog());
  }
  void SelectedLine(int layer, double length) {
    h.doc().current_attributes().layer = static_cast<std::uint16_t>(layer);
    const int index = h.doc().AddLine(0, 0, length, 0, 0, 0);
    ASSERT_GE(index, 0);
    // Sets the selected flag straight in the line's record, so the count finds a selection without
    // a selecting step.
    h.doc().RecordAt(index)->bytes[1] |= geometry::kFlagSelected;
  }
  void StoreMasters() {
    TakeOffMasterItem pieces;
    pieces.category = "/";
    pieces.name = "Lines";
    pieces.id = "2";
    pieces.count_kind = kCountPieces;
    pieces.unit = Sj("本");
    pieces.classify = kMatchLayer;
    // The copy keeps the category and the kinds of settings not named below. Its ID "1" sorts
    // before the pieces' "2" although it is stored second, which makes the order of the result
    // rows a real check.
    TakeOffMasterItem length = pieces;
    length.name = "Length";
    length.id = "1";
    length.count_kind = kCountLength;
    length.unit = "m";
    length.unit_code = 17;
    // Clears the breakdown by layer copied from the pieces item, so the length yields a single
    // total row.
    length.classify = 0;
    TakeOffMasters masters;
    masters.items = {pieces, length};
    masters.category = "/";
    SaveMasters(h.doc(), masters);
  }
  int Count(std::uint8_t type) {
    int n = 0;
    // Only live records are walked, so erased figures do not count.
    for (auto p : geometry::WalkLivePrimitives(h.doc().records(), h.doc().used_count()))
      if (h.doc().records()[p.index].type() == type) ++n;
    return n;
  }

  command::testing::CommandHarness h;
  ScriptedFiles files;
  MemoryClipboard clipboard;
};

TEST_F(AddingCountTest, CountsTheSelectionIntoTheResultDialog) {
  StoreMasters();
  SelectedLine(3, 1000.0);
  SelectedLine(5, 500.0);
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  CTakeOffResultDlg* d = ResultDialog();
  ASSERT_NE(d, nullptr);
  // One length total, one pieces total and two breakdown rows, for layers 3 and 5.
  ASSERT_EQ(d->rows().size(), 4u);
  // Rows by ID: the length item first, then the pieces with their breakdown.
  EXPECT_EQ(d->rows()[0][2], "Length");
  // 1000 and 500 drawing units add up to 1500, shown as 1.5 in metres.
  EXPECT_EQ(d->rows()[0][5], "1.5");
  EXPECT_EQ(d->rows()[1][5], "2");
  EXPECT_EQ(d->rows()[2][2], "Lines" + Sj(" ﾚｲﾔ:3"));

  d->PressButton(CTakeOffResultDlg::kCopy);
  // Cuts the text at the first line end, so this compares the caption line alone.
  EXPECT_EQ(clipboard.text.substr(0, clipboard.text.find("\r\n")),
            Sj("ID\t分類\t名前\t種別\t単位\t集計値"));
  EXPECT_NE(clipboard.text.find("1\t/\tLength\t" + Sj("長さ") + "\tm\t1.5\r\n"), std::string::npos);
}

TEST_F(AddingCountTest, WritesTheReportFileAndRemembersItsFolder) {
  StoreMasters();
  SelectedLine(3, 1000.0);
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  const auto dir = std::filesystem::temp_directory_path() / "adding_count_test";
  std::filesystem::create_directories(dir);
  // The upper-case extension also checks that the format is chosen without regard to case.
  files.answer = (dir / "RESULT.CSV").string();
  ResultDialog()->PressButton(CTakeOffResultDlg::kFileOutput);
  std::string bytes;
  ASSERT_EQ(text::ReadTextFile(dir / "RESULT.CSV", &bytes), 0);
  // rfind with position 0 tests only the start of the text, so this asks whether the file begins
  // with the quoted caption.
  EXPECT_EQ(bytes.rfind("\"ID\",", 0), 0u);
  EXPECT_EQ(h.profile().GetString("Adding", "SavePath", ""), dir.string() + "/");
  // A file that cannot be written is reported.
  files.answer = (dir / "none" / "r.txt").string();
  h.user().messages.clear();
  ResultDialog()->PressButton(CTakeOffResultDlg::kFileOutput);
  EXPECT_EQ(h.user().messages.size(), 1u);
  std::filesystem::remove_all(dir);
}

// The HTML report names the drawing it counted, after its caption.
TEST_F(AddingCountTest, HtmlReportCarriesTheDrawingTitle) {
  StoreMasters();
  SelectedLine(3, 1000.0);
  // The path is set before the start because the count hands the drawing's title to the window
  // before showing it.
  h.doc().set_file_path("/home/architect/plans/PLAN.MPX");
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  const auto dir = std::filesystem::temp_directory_path() / "adding_count_title_test";
  std::filesystem::create_directories(dir);
  files.answer = (dir / "RESULT.HTM").string();
  ResultDialog()->PressButton(CTakeOffResultDlg::kFileOutput);
  std::string bytes;
  ASSERT_EQ(text::ReadTextFile(dir / "RESULT.HTM", &bytes), 0);
  EXPECT_NE(bytes.find(Sj("数量集計表") + "PLAN.MPX</title>"), std::string::npos);
  EXPECT_NE(bytes.find("(PLAN.MPX)"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST_F(AddingCountTest, DrawsTheTableAtTheGivenPoint) {
  StoreMasters();
  SelectedLine(3, 1000.0);
  const int lines_before = Count(geometry::OBJ_LINE);
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  ResultDialog()->PressButton(CTakeOffResultDlg::kDrawTable);
  // The change from the result window to the size dialog is finished only once the queued work has
  // run.
  h.RunUntilIdle();
  ASSERT_EQ(Command()->dialog_id(), CAddingCount::kSizeDialogId);
  ASSERT_NE(dynamic_cast<text::CTextSizeDlg*>(h.app().CurrentOptionDialog()), nullptr);
  // Accepting the size moves on to asking for the table's point, which the next click answers.
  h.DialogOk();
  // Right button: back to the size dialog, nothing drawn.
  h.ClickAt(100, 500, 2);
  EXPECT_EQ(Command()->dialog_id(), CAddingCount::kSizeDialogId);
  EXPECT_EQ(Count(geometry::OBJ_TEXT), 0);
  h.DialogOk();
  h.ClickAt(100, 500);
  const TakeOffTable& table = Command()->table();
  // With one selected line there is one layer to break down, so the table has one row fewer than
  // two layers would give.
  ASSERT_EQ(table.rows.size(), 4u);  // captions, the two totals, one breakdown
  // Six texts per row (the empty unit cell of no row here), 5 + 7 lines.
  EXPECT_EQ(Count(geometry::OBJ_TEXT), 24);
  // Four rows need five rules across and six columns need seven down. Subtracting the earlier
  // count leaves out the counted line itself.
  EXPECT_EQ(Count(geometry::OBJ_LINE) - lines_before, 5 + 7);
  // After drawing, the command returns to the result window.
  EXPECT_NE(ResultDialog(), nullptr);
}

TEST_F(AddingCountTest, TableTextSizeTakesAMeasuredHeightAndATextsStyle) {
  StoreMasters();
  SelectedLine(3, 1000.0);
  // This text is the later source of a style. It is not selected, so it stays out of the count.
  const int text = h.doc().AddText("abc", 5, 0, 7);
  ASSERT_GE(text, 0);
  // At scale 1 the distance measured in the drawing is also the text height, which keeps the
  // expected number simple.
  h.doc().page_settings().drawing_scale = 1;
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  ResultDialog()->PressButton(CTakeOffResultDlg::kDrawTable);
  h.RunUntilIdle();
  text::CTextSizeDlg* size = Command()->size_dialog();
  ASSERT_EQ(h.app().CurrentOptionDialog(), size);
  // A height measured by two points; the dialog comes back with it.
  size->PressButton(text::kPickHeight);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  // The points lie 30 and 40 apart, so the measured height is the hypotenuse, 50.
  h.ClickAt(30, 40);
  ASSERT_EQ(h.app().CurrentOptionDialog(), size);
  EXPECT_DOUBLE_EQ(text::StyleDouble(size->Style, text::style_field::kHeight), 50);
  // A click beside any text beeps and asks again; a text gives its style.
  size->PressButton(text::kTsFromDrawing);
  h.RunUntilIdle();
  h.ClickAt(900, 900);
  EXPECT_NE(h.app().CurrentOptionDialog(), size);
  // The fake picker answers only at scripted points. The entry is added after the miss at (900,
  // 900), so the click at (5, 0) is the one that finds the text.
  h.view().picks_script.texts[command::testing::FakePicks::At({5, 0})] = text;
  h.ClickAt(5, 0);
  ASSERT_EQ(h.app().CurrentOptionDialog(), size);
  document::TextStyle picked{};
  std::string raw;
  double rotation = 0, value = 0;
  std::uint16_t origin = 0;
  std::int8_t style_index = -1;
  // Reads the style back from the text's own record, so the expected height is not written into
  // the test.
  ASSERT_TRUE(document::GetTextAttributes(h.doc(), text, &picked, &raw, nullptr, &rotation, &origin,
                                          &style_index, &value));
  EXPECT_DOUBLE_EQ(text::StyleDouble(size->Style, text::style_field::kHeight),
                   text::StyleDouble(picked, text::style_field::kHeight));
  // Guards against a false pass: without it, a dialog that kept the measured 50 could go unnoticed
  // if the text had that height too.
  EXPECT_NE(text::StyleDouble(size->Style, text::style_field::kHeight), 50);
  h.DialogOk();
  h.ClickAt(100, 500);
  EXPECT_EQ(Command()->table().rows.size(), 4u);
}

TEST_F(AddingCountTest, ResultWindowKeepsItsPlace) {
  h.profile().WriteInt("Adding", "ResultDialogX", 30);
  h.profile().WriteInt("Adding", "ResultDialogY", 40);
  h.profile().WriteInt("Adding", "ResultDialogW", 500);
  h.profile().WriteInt("Adding", "ResultDialogH", 300);
  StoreMasters();
  SelectedLine(3, 1000.0);
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  CTakeOffResultDlg* d = ResultDialog();
  ASSERT_NE(d, nullptr);
  ASSERT_NE(d->window_rect, nullptr);
  // Left 30 plus width 500 gives right 530, and top 40 plus height 300 gives bottom 340.
  EXPECT_EQ(*d->window_rect, (ui::Rect{30, 40, 530, 340}));
  // Where the window was when "閉じる" was pressed is kept.
  *d->window_rect = {5, 6, 405, 206};
  d->PressButton(CTakeOffResultDlg::kClose);
  h.RunUntilIdle();
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultDialogX", 0), 5);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultDialogY", 0), 6);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultDialogW", 0), 400);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultDialogH", 0), 200);
}

TEST_F(AddingCountTest, ResultWindowKeepsItsColumnsAndPlaceHoweverItCloses) {
  // Only column 2 is stored, so the other five widths must come from the defaults.
  h.profile().WriteInt("Adding", "ResultListColumn02", 321);
  StoreMasters();
  SelectedLine(3, 1000.0);
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  CTakeOffResultDlg* d = ResultDialog();
  ASSERT_NE(d, nullptr);
  // Stored widths where there are some, the defaults elsewhere.
  EXPECT_EQ(d->column_widths, (std::vector<int>{50, 150, 321, 50, 50, 80}));
  // The window side puts back what the user made of the window, then the
  // window is closed from its title bar (a cancel without any button).
  d->column_widths[5] = 99;
  d->kept_rect() = {7, 8, 307, 208};
  // 2 is the standard cancel id and belongs to none of the template's buttons, so it reaches the
  // base class's handling.
  d->PressButton(2);
  h.RunUntilIdle();
  // All columns are written on closing, so a default that was never stored before is now in the
  // profile.
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultListColumn00", 0), 50);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultListColumn02", 0), 321);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultListColumn05", 0), 99);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultDialogX", 0), 7);
  EXPECT_EQ(h.profile().GetInt("Adding", "ResultDialogW", 0), 300);
}

TEST_F(AddingCountTest, WithoutASelectionItAsksForOne) {
  StoreMasters();
  ASSERT_TRUE(h.Start(CAddingCount::kCommandId));
  // Starting succeeds, but the command waits for a selection and shows no result yet.
  EXPECT_EQ(ResultDialog(), nullptr);
  SelectedLine(3, 10.0);
  // Reports the end of the selecting step by hand, after a line has been selected.
  Command()->OnSelectionDone(1, &h.view());
  h.RunUntilIdle();
  ASSERT_NE(ResultDialog(), nullptr);
  // Two totals and the breakdown for layer 3.
  EXPECT_EQ(ResultDialog()->rows().size(), 3u);
}

}  // namespace
}  // namespace analysis::takeoff
