#include "commands/draw/custom_hatch_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "fileio/drawing_io.h"
#include "fileio/new_drawing.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "ui/spin.h"

namespace commands::draw::testing {
namespace {

using geometry::PrimitiveRecord;

class CusHatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() /
            ("cushatch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "Hatching");
    saved_folder_ = ui::ProgramFolder();
    ui::SetProgramFolder(root_);
  }
  void TearDown() override {
    ui::SetProgramFolder(saved_folder_);
    std::filesystem::remove_all(root_);
  }
  // A pattern drawing of one diagonal in a 10 x 10 cell.
  void WritePattern(const std::string& name) {
    document::COrvaneDoc d;
    fileio::DrawingFileState state;
    ASSERT_TRUE(fileio::NewDrawing(&d, &state));
    d.AddLine(0, 0, 10, 10, 0, 0);
    ASSERT_TRUE(fileio::SaveDrawing(root_ / "Hatching" / name, &d, &state, false));
  }
  void AddSquare(double w) {
    h.doc().AddLine(0, 0, w, 0, 0, 0);
    h.doc().AddLine(w, 0, w, w, 0, 0);
    h.doc().AddLine(w, w, 0, w, 0, 0);
    h.doc().AddLine(0, w, 0, 0, 0, 0);
  }
  CCusHatchDlg* Dialog() { return dynamic_cast<CCusHatchDlg*>(h.app().CurrentOptionDialog()); }
  int LiveLines() {
    int n = 0;
    for (const PrimitiveRecord* r : h.Live()) n += r->type() == geometry::OBJ_LINE;
    return n;
  }

  DrawHarness h;
  std::filesystem::path root_, saved_folder_;
};

TEST_F(CusHatchTest, ListsThePatternFilesSorted) {
  for (const char* name : {"b.mpx", "A.MPZ", "c.txt", "d.Dxf"}) std::ofstream(root_ / "Hatching" / name) << "x";
  EXPECT_EQ(PatternFilesIn(root_ / "Hatching"), (std::vector<std::string>{"A.MPZ", "b.mpx", "d.Dxf"}));
  EXPECT_TRUE(PatternFilesIn(root_ / "missing").empty());
}

// Through the dialog: the chosen pattern is read, the selection filled
// as one undo step, and the file name remembered.
TEST_F(CusHatchTest, DialogPatternThenSelectionFills) {
  WritePattern("DIAG.MPX");
  AddSquare(30);
  h.StartMenu(CCusHatch::kCommandId);
  CCusHatchDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->files(), std::vector<std::string>{"DIAG.MPX"});
  d->PressButton(1);
  h.RunUntilIdle();
  ASSERT_TRUE(h.Running());
  EXPECT_EQ(h.profile().GetString("CusHatch", "FileName", ""), (root_ / "Hatching" / "DIAG.MPX").string());
  const int steps = h.undo_steps();
  h.SelectAll();
  h.ClickAt(900, 900, 2);
  EXPECT_EQ(LiveLines(), 4 + 9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(h.doc().CountSelected(), 0);
}

// An empty folder: message 46511 when the dialog opens; OK without a
// pattern shows 46514 and the dialog comes back.
TEST_F(CusHatchTest, MissingPatternBringsTheDialogBack) {
  h.StartMenu(CCusHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(h.last_message(), platform::MessageText(CCusHatchDlg::kPatternMessage));
  const std::size_t shown = h.user().messages.size();
  Dialog()->PressButton(1);
  h.RunUntilIdle();
  ASSERT_GT(h.user().messages.size(), shown);
  EXPECT_EQ(h.user().messages[shown].text, platform::MessageText(CCusHatch::kMessageNoPattern));
  EXPECT_NE(Dialog(), nullptr);
}

// The checks of OK, in their order. A group number out of range is
// refused by the dialog itself (a beep, the dialog stays); the others by
// the command, which shows the dialog again. The pick button of the upper
// spacing does not skip the checks; the one of the left spacing does.
TEST_F(CusHatchTest, ValuesAreCheckedInOrder) {
  WritePattern("DIAG.MPX");
  struct Case {
    std::vector<std::pair<int, std::string>> texts;
    std::vector<int> checks;
    int button;
    int message;  // 0: the dialog's own beep
    bool measures;
  };
  const Case cases[] = {
      {{{CCusHatchDlg::kGroupRow.number, "70000"}, {CCusHatchDlg::kLeft, "-1"}},
       {CCusHatchDlg::kGroupRow.check, CCusHatchDlg::kLeftCheck}, 1, 0, false},
      {{{CCusHatchDlg::kLeft, "-1"}, {CCusHatchDlg::kWidth, "0"}},
       {CCusHatchDlg::kLeftCheck, CCusHatchDlg::kWidthCheck}, 1,
       CCusHatch::kMessageNotNegative, false},
      {{{CCusHatchDlg::kWidth, "0"}}, {CCusHatchDlg::kWidthCheck}, 1, CCusHatch::kMessagePositive,
       false},
      {{{CCusHatchDlg::kLeft, "-1"}}, {CCusHatchDlg::kLeftCheck}, CCusHatchDlg::kUpperRow.pick,
       CCusHatch::kMessageNotNegative, false},
      {{{CCusHatchDlg::kLeft, "-1"}}, {CCusHatchDlg::kLeftCheck}, CCusHatchDlg::kLeftRow.pick, -1,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button * 100000 + c.message);
    h.StartMenu(CCusHatch::kCommandId);
    CCusHatchDlg* d = Dialog();
    ASSERT_NE(d, nullptr);
    for (int id : {CCusHatchDlg::kGroupRow.check, CCusHatchDlg::kLeftCheck, CCusHatchDlg::kWidthCheck})
      d->UserSetChecked(id, false);
    for (const auto& [id, text] : c.texts) d->UserSetText(id, text);
    for (int id : c.checks) d->UserSetChecked(id, true);
    // The spacing rows are shown in the full layout only.
    if (d->compact()) d->PressButton(CCusHatchDlg::kLayoutButton);
    const int beeps = h.beeps();
    const std::size_t shown = h.user().messages.size();
    d->PressButton(c.button);
    h.RunUntilIdle();
    if (c.message == 0) {
      EXPECT_EQ(h.beeps(), beeps + 1);
      EXPECT_EQ(h.user().messages.size(), shown);
      EXPECT_TRUE(d->is_open());
    } else if (c.message > 0) {
      EXPECT_EQ(h.last_message(), platform::MessageText(c.message));
    }
    if (c.measures) {
      EXPECT_EQ(Dialog(), nullptr);
      h.ClickAt(0, 0);
      h.ClickAt(3, 4);
      EXPECT_DOUBLE_EQ(dynamic_cast<CCusHatch*>(h.app().current_command())->values().left, 5.0);
    }
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->PressButton(2);
    h.RunUntilIdle();
    EXPECT_FALSE(h.Running());
  }
}

// With a base point the point is asked after the selection and the grid
// runs through it.
TEST_F(CusHatchTest, BasePointAlignsTheTiles) {
  WritePattern("DIAG.MPX");
  AddSquare(30);
  h.StartMenu(CCusHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->UserSetChecked(CCusHatchDlg::kBasePoint, true);
  Dialog()->PressButton(1);
  h.RunUntilIdle();
  h.SelectAll();
  h.ClickAt(900, 900, 2);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptBasePoint));
  h.ClickAt(5, 5);
  // The grid runs through (5, 5): 4 x 4 tiles reach the square, and the
  // diagonals of two of them only touch its corners.
  EXPECT_EQ(LiveLines(), 4 + 14);
  EXPECT_TRUE(h.Running());

}

// A boundary with an arc side: message 46513 and nothing added.
TEST_F(CusHatchTest, ArcRegionIsRefused) {
  WritePattern("DIAG.MPX");
  h.doc().AddArc(0, 0, 50, 0, 180, 0, 0);
  h.doc().AddLine(-50, 0, 50, 0, 0, 0);
  h.StartMenu(CCusHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(1);
  h.RunUntilIdle();
  const int records = h.records();
  h.SelectAll();
  h.ClickAt(900, 900, 2);
  EXPECT_EQ(h.last_message(), platform::MessageText(kCustomHatchArcMessage));
  EXPECT_EQ(h.records(), records);
}

}  // namespace
}  // namespace commands::draw::testing
