/*
 * Exercises the light table's grid through its dialog, with recording ports in place of the
 * window, scroll bars and status bar. Most cases write cells through the grid and compare the
 * records in dialog.lights, or change the records and read the cell texts, so both directions are
 * covered. Page 4 repeats the cells of pages 1 to 3, and the undo stack shows how many steps an
 * operation made. Settings that the grid reads on opening have to be written to the profile before
 * Open.
 */
#include "render/lights/light_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "grid/testing/recording_grid_window.h"
#include "grid/testing/scripted_grid_dialogs.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/library/record_text.h"
#include "render/lights/light_table.h"
#include "render/lights/spot_light_dialog.h"
#include "ui/canvas.h"
#include "ui/command_dialog.h"

namespace render::lights {
namespace {

// The light table dialog without a window: its grid on recording ports,
// with its own undo stack, settings, clipboard and message boxes.
class LightGridTest : public ::testing::Test {
 protected:
  // The profile has to be installed before the dialog opens, since the grid takes its settings
  // from there.
  LightGridTest() { platform::SetAppProfile(&profile); }
  ~LightGridTest() override {
    // Closing the window writes the column widths and the tab, so it must come before the profile
    // is taken away.
    dialog.DestroyWindow();
    platform::SetAppProfile(nullptr);
  }
  // Fills rows 1 to 200 with default spot lights, so that the cone cells apply in every row. The
  // grid exists only once the dialog is open, hence the ports are attached afterwards. It may be
  // called again after DestroyWindow, and then fetches the new grid.
  void Open() {
    for (int i = 1; i <= 200; ++i) {
      InitLight(&dialog.lights[i]);
      dialog.lights[i].Kind = 4;
    }
    dialog.Open();
    grid = dialog.grid();
    ASSERT_NE(grid, nullptr);
    grid->SetPorts(&window, &bars, &status);
    grid->SetMeasureCanvas(&canvas);
    grid->SetDialogs(&dialogs);
    grid->OnSize();
  }
  LightRecord& light(int row) { return dialog.lights[row]; }
  // One cell write as an opening call, the write and a closing call; the first and last name no
  // cell, and the result is that of the middle one. A part of 0 means the whole cell, and choice
  // is the index in a drop-down list, -1 for none.
  bool Write(int page, int column, int row, const std::string& text, int part = 0, int choice = -1) {
    grid->SetPageCellText(0x10010, page, 1, 0, 0, 0, 0, "", -1, 0);
    const bool written = grid->SetPageCellText(0x10, page, 1, column, row, part, 0, text, choice, 0);
    grid->SetPageCellText(0x20000, page, 1, 0, 0, 0, 0, "", -1, 0);
    return written;
  }
  std::string Text(int page, int column, int row, int part = 0) {
    return grid->GetPageCellText(page, 1, column, row, part, 0, nullptr);
  }
  // Drops the former selection first, then spans the block from (left, top) to (right, bottom).
  void Select(int left, int top, int right, int bottom) {
    grid->current()->ClearSelection();
    grid->current()->MoveCurrentCell(left, top, false, false);
    grid->current()->ExtendSelectionTo(right, bottom);
  }
  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : user.messages) texts.push_back(m.text);
    return texts;
  }

  // The order of the members matters: the profile refers to the store and scoped_user to user, and
  // the dialog comes after the ports its grid uses, so it is destroyed before them.
  platform::SettingsStore store;
  platform::Profile profile{store, "Software\\Test"};
  platform::RecordingUserServices user;
  platform::ScopedUserServices scoped_user{&user};
  grid::testing::FakeClipboardText clipboard;
  grid::testing::RecordingWindow window;
  grid::testing::RecordingScrollBars bars;
  grid::testing::RecordingStatusBar status;
  ui::RecordingCanvas canvas;
  grid::testing::ScriptedGridDialogs dialogs;
  CLightDlg dialog;
  CLightGridWnd* grid = nullptr;
};

TEST_F(LightGridTest, ColourCellsClampTheirChannelsAndTheDiffuseColourSetsBoth) {
  Open();
  // 300 is cut to 255, -5 is raised to 0, and text that is no number reads as 0.
  ASSERT_TRUE(Write(1, 6, 5, "300,-5,abc"));
  EXPECT_EQ((std::array<int, 3>{light(5).Diffuse.R, light(5).Diffuse.G, light(5).Diffuse.B}),
            (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ((std::array<int, 3>{light(5).Specular.R, light(5).Specular.G, light(5).Specular.B}),
            (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(light(5).Diffuse.Kind, 2);  // the kind byte is no cell's
  // The whole cell pads each channel to five places; a single part comes without padding.
  EXPECT_EQ(Text(1, 6, 5), "  255,    0,    0");
  EXPECT_EQ(Text(1, 6, 5, 1), "255");

  // One channel of the specular colour alone.
  ASSERT_TRUE(Write(1, 7, 5, "7", 2));
  EXPECT_EQ(light(5).Specular.G, 7);
  EXPECT_EQ(light(5).Diffuse.G, 0);
  EXPECT_EQ(light(5).Specular.R, 255);
  EXPECT_EQ(grid->GetCellPartCount(6, 5, 0, 0), 3);
}

// Angle (a) is held to 0 up to the row's (b), and angle (b) to the row's (a) up to 180. From 45
// and 60, typing 200 into (a) stores 60 and typing 10 into (b) stores 45. NaN is stored as 0.
TEST_F(LightGridTest, ConeAnglesStayOrderedAndWithinTheHalfTurn) {
  Open();
  struct Case {
    int column;
    const char* text;
    double a, b;  // the light before
    double stored;
  } cases[] = {
      {1, "200", 45, 60, 60},  {2, "10", 45, 60, 45},   {1, "-5", 45, 60, 0},
      {2, "500", 45, 60, 180}, {1, "nan", 45, 60, 0},   {1, "30.5", 45, 60, 30.5},
  };
  for (const Case& c : cases) {
    // Both angles are set anew for each case, because the limits depend on the other angle in the
    // row.
    light(9).ConeA = c.a;
    light(9).ConeB = c.b;
    ASSERT_TRUE(Write(3, c.column, 9, c.text));
    EXPECT_DOUBLE_EQ(c.column == 1 ? light(9).ConeA : light(9).ConeB, c.stored) << c.text;
  }
  light(9).ConeA = 20;
  EXPECT_EQ(Text(3, 1, 9), "20");
  EXPECT_EQ(Text(4, 15, 9), "20");
}

TEST_F(LightGridTest, TextsOfTheOtherFields) {
  Open();
  // A name holds 31 bytes at most.
  ASSERT_TRUE(Write(1, 1, 3, std::string(40, 'n')));
  EXPECT_EQ(std::strlen(light(3).Name), 31u);
  // A name is cut on a character boundary: 16 two-byte characters are 32
  // bytes, so the last one goes whole.
  ASSERT_TRUE(Write(1, 1, 3, "照明照明照明照明照明照明照明照明"));
  EXPECT_EQ(std::strlen(light(3).Name), 30u);
  EXPECT_EQ(Text(1, 1, 3), "照明照明照明照明照明照明照明照");

  // The stored kinds are 0, 1, 2 and 4 and not the positions in the list, so choice 3 has to
  // become kind 4. A text that matches no choice falls back to 0.
  ASSERT_TRUE(Write(1, 5, 3, "点光源"));
  EXPECT_EQ(light(3).Kind, 2);
  ASSERT_TRUE(Write(1, 5, 3, "", 0, 3));  // the drop-down's fourth choice
  EXPECT_EQ(light(3).Kind, 4);
  ASSERT_TRUE(Write(1, 5, 3, "something"));
  EXPECT_EQ(light(3).Kind, 0);
  EXPECT_EQ(Text(1, 5, 3), "使用しない");
  std::string choices;
  grid->GetPageCellText(1, 1, 5, 3, 0, 0, &choices);
  EXPECT_EQ(choices, "使用しない\n平行光源\n点光源\nスポット光源");

  ASSERT_TRUE(Write(1, 3, 3, "無効"));
  EXPECT_EQ(light(3).CastsShadow, 0);
  ASSERT_TRUE(Write(1, 3, 3, "有効"));
  EXPECT_EQ(light(3).CastsShadow, 1);
  ASSERT_TRUE(Write(2, 4, 3, "12.5"));
  EXPECT_DOUBLE_EQ(light(3).X1, 12.5);
  EXPECT_EQ(Text(2, 4, 3), "12.500000");
  // The attenuation cells show eight decimals where positions show six; with six this value would
  // read as zero.
  light(3).Kq = 0.00000002;
  EXPECT_EQ(Text(3, 5, 3), "0.00000002");
  // An infinite number is stored as 0, like text that is no number.
  ASSERT_TRUE(Write(1, 8, 3, "inf"));
  EXPECT_EQ(light(3).Intensity, 0.0);

  // Rows past the table are refused and change nothing.
  EXPECT_FALSE(Write(1, 8, 201, "5"));
  EXPECT_FALSE(Write(1, 8, 0, "5"));
  EXPECT_EQ(Text(1, 8, 201), "");
}

// Columns 1 to 8 of page 4 stand for page 1, 9 to 14 for page 2 and 15 to 19 for page 3. Column 19
// is therefore column 5 of page 3, the address the undo step has to carry.
TEST_F(LightGridTest, TheAllPageShowsAndWritesTheGroupPagesCells) {
  Open();
  ASSERT_TRUE(Write(4, 8, 4, "2.5"));
  EXPECT_DOUBLE_EQ(light(4).Intensity, 2.5);
  ASSERT_TRUE(Write(4, 15, 4, "30"));
  EXPECT_DOUBLE_EQ(light(4).ConeA, 30);
  ASSERT_TRUE(Write(4, 19, 4, "0.5"));
  EXPECT_DOUBLE_EQ(light(4).Kq, 0.5);
  EXPECT_EQ(Text(4, 9, 4), Text(2, 1, 4));

  // The undo step names the group page and takes the value back.
  const grid::CGridUndoAction& last = dialog.undo_stack().actions().back();
  ASSERT_EQ(last.cells.size(), 1u);
  EXPECT_EQ(last.cells.front().page, 3);
  EXPECT_EQ(last.cells.front().column, 5);
  grid->OnCommand(grid::kCmdUndo);
  EXPECT_DOUBLE_EQ(light(4).Kq, 0.0);
  grid->OnCommand(grid::kCmdRedo);
  EXPECT_DOUBLE_EQ(light(4).Kq, 0.5);
  EXPECT_TRUE(grid->modified());

  // F3 toggles a check cell on page 1 only.
  grid->SelectSheet(4, 1);
  grid->SetCurrentCell(3, 4);
  EXPECT_TRUE(grid->OnKeyDownHook(grid::kKeyF3, 1, 0));
  EXPECT_EQ(light(4).CastsShadow, 1);
  grid->SelectSheet(1, 1);
  grid->SetCurrentCell(3, 4);
  EXPECT_FALSE(grid->OnKeyDownHook(grid::kKeyF3, 1, 0));
  EXPECT_EQ(light(4).CastsShadow, 0);
}

// A cleared cell takes the field's own default, which is 1 for the intensity and black for the
// colours. The kind byte inside a colour survives, as no cell owns it.
TEST_F(LightGridTest, ClearsResetToTheirOwnValues) {
  Open();
  light(6).Intensity = 3;
  light(6).Diffuse = {2, 10, 20, 30};
  light(6).Specular = {2, 40, 50, 60};
  light(6).Kc = 1;
  // "拡散光" to "強度" of row 6.
  ASSERT_TRUE(grid->SetPageCellText(0x20, 1, 1, 6, 6, 8, 6, "", -1, 0));
  EXPECT_DOUBLE_EQ(light(6).Intensity, 1.0);
  EXPECT_EQ(light(6).Specular.B, 0);
  EXPECT_EQ(light(6).Diffuse.R, 0);
  EXPECT_EQ(light(6).Diffuse.Kind, 2);
  EXPECT_DOUBLE_EQ(light(6).Kc, 1.0);  // not in the range
  // Clearing refuses a row past the table just as writing does.
  EXPECT_FALSE(grid->SetPageCellText(0x20, 1, 1, 1, 201, 8, 201, "", -1, 0));
}

// Each row stands for one kind of light. A point light has no use for the cone angles or for
// columns 4 and 6 of page 2, a parallel light none for the attenuation, and an unused light greys
// even its name. In row 4 the shadow is off, which greys column 4 of page 1 but leaves the kind
// cell usable. Page 4 must agree with the page it repeats: its columns 12 and 15 are (2, 4) and
// (3, 1).
TEST_F(LightGridTest, CellsALightDoesNotUseAreGrey) {
  Open();
  light(1).Kind = 2;  // point
  light(2).Kind = 1;  // parallel
  light(3).Kind = 0;
  light(4).Kind = 4;
  light(4).CastsShadow = 0;
  struct Case {
    int page, column, row;
    bool grey;
  } cases[] = {
      {3, 1, 1, true},  {3, 2, 1, true},  {3, 3, 1, false}, {2, 4, 1, true},  {2, 6, 1, true},
      {2, 3, 1, false}, {1, 4, 1, false}, {4, 15, 1, true}, {4, 12, 1, true}, {3, 3, 2, true},
      {3, 5, 2, true},  {2, 4, 2, false}, {1, 1, 3, true},  {2, 1, 3, true},  {1, 4, 4, true},
      {1, 5, 4, false}, {3, 1, 4, false}, {4, 4, 4, true},  {2, 5, 4, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(grid->IsInapplicable(c.page, c.column, c.row), c.grey) << c.page << "/" << c.column << " row " << c.row;
}

// Stepping goes 1, 3, 1 and backwards from 1 to 3, passing over page 2. The split-all command
// switches to page 4 and, from there, back to page 1, even though page 3 was open before it.
TEST_F(LightGridTest, PageCommandsNeverShowThePositionPage) {
  Open();
  EXPECT_FALSE(grid->GetSheet(2, 1)->tab_shown());
  grid->OnCommand(grid::kCmdNextPage);
  EXPECT_EQ(grid->current_page(), 3);
  grid->OnCommand(grid::kCmdNextPage);
  EXPECT_EQ(grid->current_page(), 1);
  grid->OnCommand(grid::kCmdPreviousPage);
  EXPECT_EQ(grid->current_page(), 3);
  grid->OnCommand(grid::kCmdSplitAll);
  EXPECT_EQ(grid->current_page(), 4);
  grid->OnCommand(grid::kCmdSplitAll);
  // Leaving page 4 brings back the tab of page 3 but must not reveal that of page 2.
  EXPECT_EQ(grid->current_page(), 1);
  EXPECT_FALSE(grid->GetSheet(2, 1)->tab_shown());
  EXPECT_TRUE(grid->GetSheet(3, 1)->tab_shown());
}

// A width is stored under 100 * page + column, so page 3, column 2 is "CellWidth302". Closing
// writes all 8 + 6 + 5 + 19 columns, including those of the page without a tab and the hidden
// specular column.
TEST_F(LightGridTest, SettingsKeepEveryPagesColumnWidths) {
  Open();
  grid->SetSheetColumnWidth(3, 1, 2, 77);
  dialog.DestroyWindow();
  std::vector<int> keys;
  for (int page = 1; page <= 4; ++page)
    for (int c = 1; c <= 19; ++c)
      if (profile.GetInt("Light", "CellWidth" + std::to_string(100 * page + c), -2) != -2)
        keys.push_back(100 * page + c);
  std::vector<int> expected;
  for (int c = 1; c <= 8; ++c) expected.push_back(100 + c);
  for (int c = 1; c <= 6; ++c) expected.push_back(200 + c);
  for (int c = 1; c <= 5; ++c) expected.push_back(300 + c);
  for (int c = 1; c <= 19; ++c) expected.push_back(400 + c);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(profile.GetInt("Light", "CellWidth302", 0), 77);
  EXPECT_EQ(profile.GetInt("Light", "Tab", 0), 1);

  // The next grid opens with them.
  Open();
  EXPECT_EQ(grid->GetSheetColumnWidth(3, 1, 2), 77);
  EXPECT_FALSE(grid->IsColumnVisible(1, 1, 7));  // no specular column by default
}

// Two copied rows fill a selection of four as 3, 4, 3, 4. The selection's height has to be a
// multiple of the copied rows: three rows for two are refused with a message and nothing is
// written.
TEST_F(LightGridTest, RowsCopiedAndPastedRepeatOverTheSelection) {
  Open();
  light(3).Intensity = 3;
  light(4).Intensity = 4;
  std::strcpy(light(3).Name, "three");
  Select(1, 3, 8, 4);
  grid->OnCommand(grid::kCmdCopyRows);
  // The line has 17 cells while the specular column is hidden; showing it makes 18.
  EXPECT_EQ(library::RecordTextCells(clipboard.text), 17);

  Select(1, 10, 8, 13);
  grid->OnCommand(grid::kCmdPasteRows);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_DOUBLE_EQ(light(10).Intensity, 3);
  EXPECT_DOUBLE_EQ(light(11).Intensity, 4);
  EXPECT_DOUBLE_EQ(light(12).Intensity, 3);
  EXPECT_DOUBLE_EQ(light(13).Intensity, 4);
  EXPECT_STREQ(light(12).Name, "three");
  // One undo step takes the whole paste back.
  grid->OnCommand(grid::kCmdUndo);
  // The default intensity from InitLight.
  EXPECT_DOUBLE_EQ(light(12).Intensity, 1);
  EXPECT_DOUBLE_EQ(light(10).Intensity, 1);

  Select(1, 10, 8, 12);
  grid->OnCommand(grid::kCmdPasteRows);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"クリップボードのデータ数と選択範囲のセル数が一致していません"}));
  EXPECT_DOUBLE_EQ(light(10).Intensity, 1);

  // A selection of two ranges side by side is no rectangle.
  user.messages.clear();
  // Builds two separate blocks, columns 1 to 2 of row 10 and columns 3 to 5 of rows 12 to 13. The
  // paste is refused before any cell changes.
  grid->current()->SetExtraRangesAllowed(true);
  Select(1, 10, 2, 10);
  grid->current()->PushSelection();
  grid->current()->SetCurrentCell(3, 4, 12);
  grid->current()->ExtendSelectionTo(5, 13);
  grid->OnCommand(grid::kCmdPasteRows);
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"選択セルが矩形ではありません"}));
  EXPECT_DOUBLE_EQ(light(10).Intensity, 1);
}

TEST_F(LightGridTest, LinesOfAnotherCellCountWarnButPaste) {
  // Has to be set before Open for the specular column to be shown.
  profile.WriteInt("Light", "EnableSpecular", 1);
  Open();
  EXPECT_TRUE(grid->IsColumnVisible(1, 1, 7));
  // A library line (17 cells) with lines ended by a bare LF.
  LightRecord source;
  InitLight(&source);
  source.Kind = 2;
  source.Intensity = 5;
  clipboard.text = library::LightRecordText(source);
  Select(1, 20, 1, 20);
  grid->OnCommand(grid::kCmdPasteRows);
  EXPECT_EQ(user.messages.size(), 1u);  // 18 expected
  // The count only causes a message; the row is pasted all the same.
  EXPECT_EQ(light(20).Kind, 2);
}

// Unlike pasted rows, a library light has a fixed set of 17 cells, whichever columns the grid
// shows. It goes into each selected row, with the specular colour taken from the diffuse one and
// the positions included. The five rows together make one undo step.
TEST_F(LightGridTest, ALibraryLightIsReadByItsOwnCellsIntoEverySelectedRow) {
  profile.WriteInt("Light", "EnableSpecular", 1);
  Open();
  LightRecord source;
  InitLight(&source);
  std::strcpy(source.Name, "lamp");
  source.Kind = 4;
  source.Intensity = 2;
  source.Diffuse = {2, 10, 20, 30};
  source.ConeA = 70;
  source.ConeB = 80;
  source.Kq = 0.00000002;
  source.X0 = 5;
  Select(1, 5, 1, 9);
  const std::size_t steps = dialog.undo_stack().actions().size();
  dialog.ApplyLibraryRow(library::LightRecordText(source));
  for (int row = 5; row <= 9; ++row) {
    EXPECT_STREQ(light(row).Name, "lamp");
    EXPECT_DOUBLE_EQ(light(row).Intensity, 2) << row;
    EXPECT_EQ(light(row).Specular.G, 20);
    EXPECT_DOUBLE_EQ(light(row).X0, 5);
    // The rows held 45 and 60. Had 70 been written alone against the old (b), it would have been
    // held to 60.
    EXPECT_DOUBLE_EQ(light(row).ConeA, 70);
    EXPECT_DOUBLE_EQ(light(row).ConeB, 80);
  }
  EXPECT_EQ(dialog.undo_stack().actions().size(), steps + 1);
  // 18 cells are no library light.
  dialog.ApplyLibraryRow(library::LightRecordText(source).insert(0, "x\t"));
  EXPECT_EQ(dialog.undo_stack().actions().size(), steps + 1);
}

// Importing compares whole records and makes one undo step for all changes, or none if nothing
// differs. Positions stay as they are and the specular colour follows the diffuse one, so light 7
// ends with 9 and not with its own 1.
TEST_F(LightGridTest, WholeLightsKeepTheirConePairsAndEveryDigit) {
  Open();
  LightRecord imported[kLightTableSlots];
  for (int i = 0; i < kLightTableSlots; ++i) imported[i] = dialog.lights[i];
  // Equal lights open no undo step.
  grid->ImportRecords(imported);
  EXPECT_TRUE(dialog.undo_stack().actions().empty());

  // Lights 7 and 8 need opposite orders if the angles went in singly. From 45 and 60, the pair 70
  // and 80 works only with (b) first, the pair 10 and 20 only with (a) first. Both arriving
  // unchanged shows that a pair is stored whole.
  imported[7].ConeA = 70;
  imported[7].ConeB = 80;
  imported[7].Kq = 0.00000002;
  imported[7].Kind = 2;
  imported[7].X0 = 99;  // positions are not carried
  imported[7].Specular = {2, 1, 2, 3};
  imported[7].Diffuse = {2, 9, 8, 7};
  imported[8].ConeA = 10;
  imported[8].ConeB = 20;
  grid->ImportRecords(imported);
  ASSERT_EQ(dialog.undo_stack().actions().size(), 1u);
  EXPECT_DOUBLE_EQ(light(7).ConeA, 70);
  EXPECT_DOUBLE_EQ(light(7).ConeB, 80);
  // The value arrives complete and is not rounded on the way.
  EXPECT_DOUBLE_EQ(light(7).Kq, 0.00000002);
  EXPECT_EQ(light(7).Kind, 2);
  EXPECT_DOUBLE_EQ(light(7).X0, 0);
  EXPECT_EQ(light(7).Specular.R, 9);
  EXPECT_DOUBLE_EQ(light(8).ConeA, 10);
  EXPECT_DOUBLE_EQ(light(8).ConeB, 20);
  grid->OnCommand(grid::kCmdUndo);
  EXPECT_DOUBLE_EQ(light(7).ConeA, 45);
  EXPECT_DOUBLE_EQ(light(7).ConeB, 60);
  EXPECT_EQ(light(7).Kind, 4);
}

// With the last argument true the box is set on rather than toggled. That makes an undo step even
// if it was on already, which is why three steps are counted and two undos lead back to the state
// after the first toggle.
TEST_F(LightGridTest, CheckBoxesToggleAndADoubleClickSetsThemOn) {
  Open();
  light(2).CastsShadow = 1;
  grid->ToggleCheck(1, 3, 2, false);
  EXPECT_EQ(light(2).CastsShadow, 0);
  grid->ToggleCheck(1, 3, 2, false);
  EXPECT_EQ(light(2).CastsShadow, 1);
  grid->ToggleCheck(1, 3, 2, true);
  EXPECT_EQ(light(2).CastsShadow, 1);
  EXPECT_EQ(dialog.undo_stack().actions().size(), 3u);
  grid->OnCommand(grid::kCmdUndo);
  grid->OnCommand(grid::kCmdUndo);
  EXPECT_EQ(light(2).CastsShadow, 0);
}

TEST_F(LightGridTest, TheColourButtonWritesBothColoursInOneStep) {
  Open();
  grid->services.choose_color = [](ui::Rgb) { return std::optional<ui::Rgb>(ui::MakeRgb(10, 20, 30)); };
  grid->PressCellButton(1, 6, 12);
  EXPECT_EQ(light(12).Diffuse.B, 30);
  EXPECT_EQ(light(12).Specular.G, 20);
  EXPECT_EQ(dialog.undo_stack().actions().size(), 1u);
  // An empty result means no colour was chosen, so nothing is written and no step is made.
  grid->services.choose_color = [](ui::Rgb) { return std::optional<ui::Rgb>(); };
  grid->PressCellButton(1, 6, 13);
  EXPECT_EQ(dialog.undo_stack().actions().size(), 1u);
}

// The spot-light dialog's pair goes in whole (a row of 45 and 60 takes 70
// and 80), and the editor's preview takes the dialog's preview settings.
TEST_F(LightGridTest, TheSpotDialogsAnglesGoInAsAPair) {
  Open();
  // Answers in the user's place without opening the dialog: it fills in the members that are read
  // after OK and returns 1. Any other dialog gets 2.
  ui::SetModalRunner([](ui::DialogModel& d) {
    auto* spot = dynamic_cast<CSpotLightDlg*>(&d);
    if (!spot) return 2;
    spot->coneA = 70;
    spot->coneB = 80;
    spot->preview_settings.area_size = 900;
    return 1;
  });
  grid->PressCellButton(3, 1, 11);
  // The runner is global, so it is taken out again before the next test.
  ui::SetModalRunner(nullptr);
  EXPECT_DOUBLE_EQ(light(11).ConeA, 70);
  EXPECT_DOUBLE_EQ(light(11).ConeB, 80);
  EXPECT_EQ(dialog.preview().settings.area_size, 900);
  // A single undo brings both angles back, as they were stored in one step.
  grid->OnCommand(grid::kCmdUndo);
  EXPECT_DOUBLE_EQ(light(11).ConeA, 45);
  EXPECT_DOUBLE_EQ(light(11).ConeB, 60);
}

}  // namespace
}  // namespace render::lights
