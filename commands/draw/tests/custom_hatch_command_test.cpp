#include "commands/draw/custom_hatch_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "commands/draw/tests/draw_test_support.h"
#include "document/orvane_doc.h"
#include "exchange/dwg/dwg_exchange_factory.h"
#include "fileio/drawing_io.h"
#include "fileio/dwg_exchange.h"
#include "fileio/new_drawing.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "ui/command_dialog.h"
#include "ui/spin.h"
#include "fileio/drawing_documents.h"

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
  CCusHatch* Command() { return dynamic_cast<CCusHatch*>(h.app().current_command()); }
  // Free mode started without the dialog, with the pattern remembered.
  CCusHatch* StartFree() {
    WritePattern("DIAG.MPX");
    h.profile().WriteInt("CusHatch", "FreeMode", 1);
    h.profile().WriteString("CusHatch", "FileName", (root_ / "Hatching" / "DIAG.MPX").string());
    h.StartMenuWithoutDialog(CCusHatch::kCommandId);
    return Command();
  }
  void Corners(std::initializer_list<std::pair<double, double>> points) {
    for (auto [x, y] : points) h.ClickAt(x, y);
  }
  void Menu(int item) {
    h.ClickAt(900, 900, 2);
    h.PickListItem(item);
  }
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

// Free mode: corners, the menu, "finish": the area is filled in one undo
// step and its sides go.
TEST_F(CusHatchTest, FreeModeAreaIsFilledAndItsSidesGo) {
  CCusHatch* cmd = StartFree();
  ASSERT_NE(cmd, nullptr);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptAreaStart));
  Corners({{0, 0}, {30, 0}, {30, 30}});
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptNextPoint));
  EXPECT_EQ(cmd->request().shape, command::kShapeTwoLines2D);
  EXPECT_EQ(cmd->side_count(), 2);
  h.ClickAt(0, 30);
  const int steps = h.undo_steps();
  h.ClickAt(900, 900, 2);
  ASSERT_FALSE(h.frame().list_menus.empty());
  EXPECT_EQ(h.frame().list_menus.back().items, "継続\n一つ戻る\n-\nやり直し\n-\n作図終了\n");
  h.PickListItem(CCusHatch::kMenuFinish);
  // The closing side was added for the fill and went with the others:
  // only the 9 diagonals of the 3 x 3 tiles are left.
  EXPECT_EQ(LiveLines(), 9);
  EXPECT_EQ(h.undo_steps(), steps + 1);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(cmd->boundary_start(), -1);
  h.doc().UndoStep();
  EXPECT_EQ(LiveLines(), 0);
}

// "finish" with one side does nothing; a click on the last corner beeps;
// step back, start over, undo and the end of the command remove exactly
// the area's own sides.
TEST_F(CusHatchTest, FreeModeStepsBackAndStartsOver) {
  h.doc().AddLine(-50, -50, -40, -50, 0, 0);  // a figure of the drawing stays
  CCusHatch* cmd = StartFree();
  ASSERT_NE(cmd, nullptr);
  Corners({{0, 0}, {10, 0}});
  const int beeps = h.beeps();
  h.ClickAt(10, 0);
  EXPECT_EQ(h.beeps(), beeps + 1);
  Menu(CCusHatch::kMenuFinish);
  EXPECT_EQ(cmd->side_count(), 1);
  EXPECT_EQ(cmd->step(), 1);
  Corners({{10, 10}, {0, 10}});
  EXPECT_EQ(h.records(), 4);
  Menu(CCusHatch::kMenuStepBack);
  EXPECT_EQ(cmd->side_count(), 2);
  EXPECT_EQ(h.records(), 3);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.x, 10);
  EXPECT_DOUBLE_EQ(cmd->request().anchor2d.y, 10);
  // Undo takes sides back; after the last one the range end is asked,
  // unsnapped.
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(cmd->side_count(), 0);
  EXPECT_EQ(h.records(), 1);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptRangeEnd));
  EXPECT_EQ(cmd->request().point_input, 0);
  EXPECT_EQ(cmd->OnRedo(0), 1);
  Corners({{10, 0}, {10, 10}});
  Menu(CCusHatch::kMenuStartOver);
  EXPECT_EQ(h.records(), 1);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(cmd->OnUndo(0), 0);  // nothing under way: the drawing undoes
  Corners({{0, 0}, {10, 0}, {10, 10}});
  cmd->End();
  EXPECT_EQ(h.records(), 1);
  EXPECT_EQ(h.Live().size(), 1u);
}

// With a base point "finish" asks for it; the right button goes back to the
// corners, and the click then fills through the point.
TEST_F(CusHatchTest, FreeModeBasePoint) {
  h.profile().WriteInt("CusHatch", "BasePointChk", 1);
  CCusHatch* cmd = StartFree();
  ASSERT_NE(cmd, nullptr);
  Corners({{0, 0}, {30, 0}, {30, 30}, {0, 30}});
  Menu(CCusHatch::kMenuFinish);
  EXPECT_EQ(cmd->step(), 2);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptBasePoint));
  const int beeps = h.beeps();
  EXPECT_EQ(cmd->OnUndo(0), 1);
  EXPECT_EQ(h.beeps(), beeps + 1);
  h.ClickAt(900, 900, 2);
  EXPECT_EQ(cmd->step(), 1);
  Menu(CCusHatch::kMenuFinish);
  EXPECT_EQ(cmd->step(), 2);
  h.ClickAt(5, 5);
  // As in selection mode: 4 x 4 tiles through (5, 5), two touching only.
  EXPECT_EQ(LiveLines(), 14);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptAreaStart));
}

// A drawing that cannot take the closing side: the sides go, nothing is
// filled, and the first corner is asked again.
TEST_F(CusHatchTest, FreeModeClosingSideThatDoesNotFit) {
  CCusHatch* cmd = StartFree();
  ASSERT_NE(cmd, nullptr);
  h.LimitStore(2);
  Corners({{0, 0}, {30, 0}, {30, 30}});
  ASSERT_EQ(cmd->side_count(), 2);
  const int beeps = h.beeps();
  Menu(CCusHatch::kMenuFinish);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(h.records(), 0);
  EXPECT_EQ(cmd->step(), 0);
  EXPECT_EQ(h.last_prompt(), platform::MessageText(CCusHatch::kPromptAreaStart));
}

// The small buttons act on their rows' fields; the origin ticks the base
// point; with "bEditCheck" typing ticks a row's check; Cancel keeps the
// remembered pattern.
TEST_F(CusHatchTest, DialogButtons) {
  WritePattern("A.MPX");
  WritePattern("B.MPX");
  h.app().settings.bEditCheck = 1;
  h.profile().WriteInt("CusHatch", "bSpecial", 0);
  h.profile().WriteString("CusHatch", "FileName", (root_ / "Hatching" / "B.MPX").string());
  h.StartMenu(CCusHatch::kCommandId);
  CCusHatchDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->compact());
  EXPECT_EQ(d->Text(CCusHatchDlg::kLayoutButton), "標準設定(&M)>>");
  EXPECT_EQ(d->Selection(CCusHatchDlg::kPatternList), 1);
  EXPECT_EQ(d->Text(CCusHatchDlg::kWidthText), "10.000000");
  d->UserSetText(CCusHatchDlg::kWidth, "25");
  EXPECT_TRUE(d->Checked(CCusHatchDlg::kWidthCheck));
  d->PressButton(CCusHatchDlg::kHeightCopy);
  EXPECT_EQ(d->Text(CCusHatchDlg::kHeight), "25");
  d->UserSetText(CCusHatchDlg::kRotate, "30");
  d->PressButton(CCusHatchDlg::kRotateSign);
  EXPECT_EQ(d->Text(CCusHatchDlg::kRotate), "-30");
  d->PressButton(CCusHatchDlg::kRotateZero);
  EXPECT_EQ(d->Text(CCusHatchDlg::kRotate), "0");
  d->UserSetText(CCusHatchDlg::kLeft, "2*4");
  d->PressButton(CCusHatchDlg::kLeftRow.eval);
  EXPECT_EQ(d->Text(CCusHatchDlg::kLeft), "8");
  d->PressButton(CCusHatchDlg::kRightRow.copy);
  EXPECT_EQ(d->Text(CCusHatchDlg::kRight), "8");
  d->PressButton(CCusHatchDlg::kUpperRow.zero);
  EXPECT_EQ(d->Text(CCusHatchDlg::kUpper), "0");
  d->UserSetChecked(CCusHatchDlg::kBasePoint, false);
  d->UserSetChecked(CCusHatchDlg::kOrigin, true);
  EXPECT_TRUE(d->Checked(CCusHatchDlg::kBasePoint));
  d->UserSetChecked(CCusHatchDlg::kOrigin, false);
  EXPECT_TRUE(d->Checked(CCusHatchDlg::kBasePoint));
  d->UserSelect(CCusHatchDlg::kPatternList, 0);
  EXPECT_EQ(d->file_name, (root_ / "Hatching" / "A.MPX").string());
  d->PressButton(2);
  h.RunUntilIdle();
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(h.profile().GetString("CusHatch", "FileName", ""), (root_ / "Hatching" / "B.MPX").string());
}

// A chooser scripted for the test.
class ScriptedChoosers : public PatternChoosers {
 public:
  bool ChooseDrawingFile(const std::filesystem::path&, int filter_index,
                         std::filesystem::path* chosen) override {
    asked_filter = filter_index;
    *chosen = file;
    return !file.empty();
  }
  bool ChooseFolder(const std::filesystem::path& start, std::filesystem::path* chosen) override {
    started_in = start;
    *chosen = folder;
    return !folder.empty();
  }
  std::filesystem::path file, folder, started_in;
  int asked_filter = 0;
};

// "ﾌｧｲﾙから配置": a drawing outside the folder, previewed in dialog 379 and
// taken on its OK; the file type follows its extension.
TEST_F(CusHatchTest, PatternFromAnyFile) {
  WritePattern("A.MPX");
  WritePattern("OUT.MPZ");
  std::filesystem::create_directories(root_ / "else");
  std::filesystem::rename(root_ / "Hatching" / "OUT.MPZ", root_ / "else" / "OUT.MPZ");
  ScriptedChoosers choosers;
  choosers.file = root_ / "else" / "OUT.MPZ";
  SetPatternChoosers(&choosers);
  std::string previewed;
  ui::SetModalRunner([&](ui::DialogModel& model) {
    auto* file = dynamic_cast<CCusHatchFileDlg*>(&model);
    if (!file) return 2;
    model.Open();
    previewed = model.Text(CCusHatchFileDlg::kWidthText);
    model.PressButton(1);
    return 1;
  });
  h.profile().WriteInt("CusHatch", "nFilterIndex", 2);
  h.StartMenu(CCusHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(CCusHatchDlg::kFromFile);
  h.RunUntilIdle();
  ui::SetModalRunner(nullptr);
  SetPatternChoosers(nullptr);
  EXPECT_EQ(choosers.asked_filter, 2);
  EXPECT_EQ(previewed, "10.000000");
  EXPECT_EQ(Dialog(), nullptr);
  EXPECT_EQ(Command()->file_name(), (root_ / "else" / "OUT.MPZ").string());
  EXPECT_EQ(h.profile().GetInt("CusHatch", "nFilterIndex", 0), 1);
  EXPECT_EQ(PatternFileTypeOf("x.dxf"), 7);
  EXPECT_EQ(PatternFileTypeOf("x.txt"), 0);
}

// "ﾌｫﾙﾀﾞ指定": the list comes from the chosen folder, which is remembered;
// a folder without patterns says 46511 and empties the texts.
TEST_F(CusHatchTest, ChoosingAnotherFolder) {
  WritePattern("A.MPX");
  std::filesystem::create_directories(root_ / "mine");
  std::filesystem::copy_file(root_ / "Hatching" / "A.MPX", root_ / "mine" / "Z.MPX");
  std::filesystem::create_directories(root_ / "empty");
  ScriptedChoosers choosers;
  choosers.folder = root_ / "mine";
  SetPatternChoosers(&choosers);
  h.StartMenu(CCusHatch::kCommandId);
  CCusHatchDlg* d = Dialog();
  ASSERT_NE(d, nullptr);
  d->PressButton(CCusHatchDlg::kFolder);
  EXPECT_EQ(choosers.started_in, root_ / "Hatching");
  EXPECT_EQ(d->files(), std::vector<std::string>{"Z.MPX"});
  EXPECT_EQ(d->file_name, (root_ / "mine" / "Z.MPX").string());
  EXPECT_EQ(d->Text(CCusHatchDlg::kWidthText), "10.000000");
  EXPECT_EQ(h.profile().GetString("CusHatch", "ProgramDir", ""), (root_ / "mine").string());
  choosers.folder = root_ / "empty";
  const std::size_t shown = h.user().messages.size();
  d->PressButton(CCusHatchDlg::kFolder);
  ASSERT_EQ(h.user().messages.size(), shown + 1);
  EXPECT_EQ(h.last_message(), platform::MessageText(CCusHatchDlg::kPatternMessage));
  EXPECT_TRUE(d->files().empty());
  EXPECT_EQ(d->Text(CCusHatchDlg::kWidthText), "");
  EXPECT_FALSE(d->preview().loaded());
  SetPatternChoosers(nullptr);
  d->PressButton(2);
  h.RunUntilIdle();
}

// A pattern open as a drawing is refused and the open drawing is left as
// it is.
TEST_F(CusHatchTest, OpenDrawingIsNotReadAsAPattern) {
  WritePattern("A.MPX");
  const std::filesystem::path path = root_ / "Hatching" / "A.MPX";
  fileio::OpenedDrawing* open =
      h.app().drawing_documents().OpenDocumentByPath(path, false, true, false, 0);
  ASSERT_NE(open, nullptr);
  const int records = open->doc->used_count();
  PatternPreview preview;
  HatchPattern pattern;
  EXPECT_FALSE(LoadPatternDrawing(path, &preview, &pattern));
  EXPECT_EQ(h.last_message(), platform::MessageText(kPatternReadMessage));
  EXPECT_FALSE(preview.loaded());
  EXPECT_TRUE(pattern.records.empty());
  EXPECT_EQ(open->doc->used_count(), records);
  h.app().drawing_documents().CloseDrawing(open->doc.get());
}

// A DXF pattern is read by the ordinary open, as the folder's list offers
// it; one that does not read is refused with 46511 and loads nothing.
TEST_F(CusHatchTest, DxfPatternsAreReadByTheOrdinaryOpen) {
  exchange::dwg::InstallDwgExchange({});
  const std::filesystem::path good = root_ / "Hatching" / "DIAG.DXF";
  std::ofstream(good, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n"
                                           "11\n10\n21\n10\n31\n0\n0\nENDSEC\n0\nEOF\n";
  const std::filesystem::path bad = root_ / "Hatching" / "BROKEN.DXF";
  std::ofstream(bad, std::ios::binary) << "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n";
  PatternPreview preview;
  HatchPattern pattern;
  EXPECT_TRUE(LoadPatternDrawing(good, &preview, &pattern));
  EXPECT_NE(h.last_message(), platform::MessageText(kPatternReadMessage));
  EXPECT_EQ(preview.width_text, "10.000000");
  EXPECT_EQ(preview.height_text, "10.000000");
  ASSERT_FALSE(pattern.records.empty());
  EXPECT_EQ(pattern.records[0].type(), geometry::OBJ_LINE);
  // The hidden drawing is closed again.
  EXPECT_FALSE(h.app().drawing_documents().IsDocumentOpen(good));

  EXPECT_FALSE(LoadPatternDrawing(bad, &preview, &pattern));
  EXPECT_EQ(h.last_message(), platform::MessageText(kPatternReadMessage));
  EXPECT_FALSE(preview.loaded());
  EXPECT_TRUE(pattern.records.empty());
  fileio::SetDwgExchange(nullptr);
}

// The group number measured on a figure; an angle measured along 360
// degrees is stored as 0.
TEST_F(CusHatchTest, GroupAndAnglePicks) {
  WritePattern("A.MPX");
  h.app().settings.bEditCheck = 1;
  const int line = h.doc().AddLine(0, 0, 100, 0, 0, 0);
  h.doc().records()[line].set_group(7);
  h.profile().WriteString("CusHatch", "Rotate", "30");
  h.StartMenu(CCusHatch::kCommandId);
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->PressButton(CCusHatchDlg::kGroupRow.pick);
  h.RunUntilIdle();
  // Empty space first: a beep, and the pick is asked again.
  const int beeps = h.beeps();
  h.ClickAt(50, 50);
  EXPECT_EQ(h.beeps(), beeps + 1);
  EXPECT_EQ(Dialog(), nullptr);
  h.ClickAt(50, 0);
  h.view().picks[{h.view().cursor.x, h.view().cursor.y}] = line;
  h.ClickAt(50, 0);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->values().group, 7);
  EXPECT_EQ(Command()->values().group_on, 1);
  Dialog()->PressButton(CCusHatchDlg::kRotatePick);
  h.RunUntilIdle();
  h.ClickAt(0, 0);
  h.ClickAt(10, -1e-300);
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(Command()->values().rotate, 0.0);
  EXPECT_EQ(Command()->values().rotate_on, 1);
}

}  // namespace
}  // namespace commands::draw::testing
