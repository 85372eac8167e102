/*
 * Runs the material table's grid through its real dialog, with recording ports in place of window,
 * scroll bars, status bar, clipboard and message boxes. Most tests write a cell or send a grid
 * command and then look at the material records behind it. Five group pages and one page with all
 * columns show the same records, so a write through one page can be read through another. Open
 * must come first in a test, because it fetches the grid and connects the ports.
 */
#include "render/materials/material_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "grid/testing/recording_grid_window.h"
#include "grid/testing/scripted_grid_dialogs.h"
#include "platform/settings_store.h"
#include "platform/user_services.h"
#include "render/library/record_text.h"
#include "render/materials/material_table.h"
#include "render/preview/image_preview.h"
#include "ui/canvas.h"

namespace render::materials {
namespace {

// The material table dialog without a window: its grid on recording
// ports, with its own undo stack, settings, clipboard and message boxes.
class MaterialGridTest : public ::testing::Test {
 protected:
  // The members, the dialog among them, are already constructed when this body installs the
  // profile; what the dialog reads from the profile it can therefore only read from Open on.
  MaterialGridTest() { platform::SetAppProfile(&profile); }
  ~MaterialGridTest() override {
    // The window goes while the profile is still installed, so anything it stores on closing has a
    // place to go. The dialog itself is destroyed after this body.
    dialog.DestroyWindow();
    platform::SetAppProfile(nullptr);
  }
  void Open() {
    // Rows 1 to 200 get default materials; slot 0 is left alone, which the import test relies on.
    for (int i = 1; i <= 200; ++i) InitMaterial(&dialog.materials[i]);
    dialog.Open();
    grid = dialog.grid();
    ASSERT_NE(grid, nullptr);
    // The grid can be reached only once the dialog is open, so the ports are connected here;
    // OnSize then lays it out against the recording window.
    grid->SetPorts(&window, &bars, &status);
    grid->SetMeasureCanvas(&canvas);
    grid->SetDialogs(&dialogs);
    grid->OnSize();
  }
  MaterialRecord& material(int row) { return dialog.materials[row]; }
  // Writes one cell as an edit of its own: a call with empty text before it and another after it
  // enclose the real write. Only the middle call's result is returned, so a refused cell shows as
  // false. One undo takes the whole write back.
  bool Write(int page, int column, int row, const std::string& text, int part = 0, int choice = -1) {
    grid->SetPageCellText(0x10010, page, 1, 0, 0, 0, 0, "", -1, 0);
    const bool written = grid->SetPageCellText(0x10, page, 1, column, row, part, 0, text, choice, 0);
    grid->SetPageCellText(0x20000, page, 1, 0, 0, 0, 0, "", -1, 0);
    return written;
  }
  std::string Text(int page, int column, int row, int part = 0) {
    return grid->GetPageCellText(page, 1, column, row, part, 0, nullptr);
  }
  // The old selection is cleared first, then the current cell becomes the fixed corner and the
  // selection is stretched to the opposite one.
  void Select(int left, int top, int right, int bottom) {
    grid->current()->ClearSelection();
    grid->current()->MoveCurrentCell(left, top, false, false);
    grid->current()->ExtendSelectionTo(right, bottom);
  }

  // Order matters in this list: the profile refers to the store and the scoped services to the
  // recorder, so each is declared after what it uses. The dialog comes after the ports and is
  // destroyed before them.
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
  CMaterialDlg dialog;
  // Borrowed from the dialog and null until Open has run.
  CMaterialGridWnd* grid = nullptr;
};

TEST_F(MaterialGridTest, PagesHaveTheirColumnsAndTheAllPageMapsOntoThem) {
  Open();
  std::vector<int> counts;
  // The last page joins the other five: 6 + 3 + 7 + 7 + 7 = 30 columns.
  for (int page = 1; page <= 6; ++page) counts.push_back(grid->GetSheet(page, 1)->column_count());
  EXPECT_EQ(counts, (std::vector<int>{6, 3, 7, 7, 7, 30}));
  struct Case {
    int column, page, group_column;
  } cases[] = {{1, 1, 1}, {6, 1, 6}, {7, 2, 1}, {9, 2, 3}, {10, 3, 1}, {16, 3, 7}, {17, 4, 1}, {30, 5, 7}};
  // The cases sit on the group borders. The groups start at columns 1, 7, 10, 17 and 24 of the all
  // page, so column 30 is 30 - 23 = 7 of page 5. Column 31 lies past the end and gives page 0.
  for (const Case& c : cases) {
    const MaterialGridCell cell = MaterialGroupCellOf(6, c.column);
    EXPECT_EQ(cell.page, c.page) << c.column;
    EXPECT_EQ(cell.column, c.group_column) << c.column;
  }
  EXPECT_EQ(MaterialGroupCellOf(6, 31).page, 0);
}

TEST_F(MaterialGridTest, CellsHoldTheirValuesInRange) {
  Open();
  // One text fills three channels: 300 is cut to 255, -5 is raised to 0 and a word counts as 0.
  // The write also leaves the kind at 2.
  ASSERT_TRUE(Write(1, 2, 3, "300,-5,abc"));
  EXPECT_EQ((std::array<int, 4>{material(3).Diffuse.Kind, material(3).Diffuse.R, material(3).Diffuse.G,
                                material(3).Diffuse.B}),
            (std::array<int, 4>{2, 255, 0, 0}));
  // Part 2 addresses green alone within the colour cell.
  ASSERT_TRUE(Write(1, 4, 3, "7", 2));
  EXPECT_EQ(material(3).Specular.G, 7);
  EXPECT_EQ(material(3).Diffuse.G, 0) << "a material's colours are separate";

  struct Case {
    const char* text;
    double stored;
  } ambients[] = {{"1.5", 1.0}, {"-1", 0.0}, {"0.35", 0.35}, {"nan", 0.0}};
  // NaN fails ordinary range comparisons, so it has a case of its own: it must end as 0 and not be
  // stored.
  for (const Case& c : ambients) {
    ASSERT_TRUE(Write(1, 3, 3, c.text));
    EXPECT_DOUBLE_EQ(material(3).Ambient, c.stored) << c.text;
  }
  material(3).Ambient = 0.2;
  EXPECT_EQ(Text(1, 3, 3), "0.2");

  ASSERT_TRUE(Write(1, 1, 3, std::string(40, 'm')));
  // 31 bytes of the 40 are kept, and the terminator follows them.
  EXPECT_EQ(std::strlen(material(3).Name), 31u);
  // Paths keep 263 bytes, cut on a character boundary.
  std::string path = "/" + std::string(261, 'p') + "画";
  // The path has 1 + 261 + 3 = 265 bytes. A cut at 263 would leave one byte of the three-byte last
  // character, so that character goes as a whole and 262 remain.
  ASSERT_TRUE(Write(3, 2, 3, path));
  EXPECT_EQ(std::strlen(material(3).Texture.Path), 262u);
  // Column 12 of the all page is column 3 of page 3, the tile width of the texture.
  ASSERT_TRUE(Write(6, 12, 3, "2000"));
  EXPECT_DOUBLE_EQ(material(3).Texture.TileWidth, 2000);
  ASSERT_TRUE(Write(6, 21, 3, "有効"));
  EXPECT_EQ(material(3).Alpha.MapFlags, 0x02);
  // Columns 21 and 23 are two switches in one flag word: the second adds 0x04 to the 0x02 already
  // there. Page 4 then reads the first one back as its column 5.
  ASSERT_TRUE(Write(6, 23, 3, "有効"));
  EXPECT_EQ(material(3).Alpha.MapFlags, 0x06);
  EXPECT_EQ(Text(4, 5, 3), "有効");
  // The table ends at row 200.
  EXPECT_FALSE(Write(1, 1, 201, "x"));
}

TEST_F(MaterialGridTest, NoShadingIsABitForTheCheckBoxAndAWordForTexts) {
  Open();
  // A bit other than the check box's own is set beforehand, to show that toggling leaves it alone.
  material(4).Flags = 0x10;
  grid->ToggleCheck(1, 6, 4, false);
  EXPECT_EQ(material(4).Flags, 0x11) << "the toggle sets bit 0 only";
  grid->ToggleCheck(1, 6, 4, false);
  EXPECT_EQ(material(4).Flags, 0x10);
  grid->ToggleCheck(6, 6, 4, true);
  EXPECT_EQ(material(4).Flags, 0x11);
  // As text the cell gives the whole word in decimal: 0x11 is 17.
  EXPECT_EQ(Text(1, 6, 4), "17");
  ASSERT_TRUE(Write(1, 6, 4, "5"));
  EXPECT_EQ(material(4).Flags, 5) << "a typed text is the whole word";
  grid->OnCommand(grid::kCmdUndo);
  EXPECT_EQ(material(4).Flags, 0x11);
  // A clear sets the whole word to 0, a colour clear keeps the kind byte.
  ASSERT_TRUE(grid->SetPageCellText(0x20, 1, 1, 2, 4, 6, 4, "", -1, 0));
  // The cleared range runs from column 2 to column 6 of row 4 and so takes in both the diffuse
  // colour and the flag word.
  EXPECT_EQ(material(4).Flags, 0);
  EXPECT_EQ(material(4).Diffuse.R, 0);
  EXPECT_EQ(material(4).Diffuse.Kind, 2);
}

TEST_F(MaterialGridTest, PictureCellsAreGreyWhileThePictureIsOffOrWithoutPath) {
  Open();
  EXPECT_TRUE(grid->IsGreyed(3, 2, 5));
  EXPECT_FALSE(grid->IsGreyed(3, 1, 5)) << "its own switch stays clear on the picture page";
  EXPECT_TRUE(grid->IsGreyed(6, 10, 5)) << "the all page greys the whole group";
  // Switching the picture on is not enough: the cells stay grey until a path is there as well, and
  // emptying the path greys them again while the switch is still on.
  material(5).Texture.On = 1;
  EXPECT_TRUE(grid->IsGreyed(3, 7, 5));
  ASSERT_TRUE(Write(3, 2, 5, "/pictures/wood.bmp"));
  EXPECT_FALSE(grid->IsGreyed(3, 7, 5));
  EXPECT_TRUE(grid->IsGreyed(4, 2, 5)) << "the alpha picture is still off";
  ASSERT_TRUE(Write(3, 2, 5, ""));
  EXPECT_TRUE(grid->IsGreyed(3, 3, 5));
  // A double click on a check box that is on leaves it on.
  material(5).CastsShadow = 1;
  grid->ToggleCheck(2, 3, 5, true);
  EXPECT_EQ(material(5).CastsShadow, 1);
}

TEST_F(MaterialGridTest, RowsPasteByTheirThirtyCells) {
  Open();
  // The marked values lie in different columns groups, though the selection covers only page 1.
  // They arrive only if the copy takes whole records.
  material(3).Ambient = 0.5;
  material(4).Reflectivity = 0.25;
  std::strcpy(material(3).Texture.Path, "/p/a.bmp");
  Select(1, 3, 6, 4);
  grid->OnCommand(grid::kCmdCopyRows);
  EXPECT_EQ(library::RecordTextCells(clipboard.text), 30);
  // Four rows take the two copied ones twice: rows 10 and 12 come from row 3, rows 11 and 13 from
  // row 4.
  Select(1, 10, 6, 13);
  grid->OnCommand(grid::kCmdPasteRows);
  EXPECT_TRUE(user.messages.empty());
  EXPECT_DOUBLE_EQ(material(12).Ambient, 0.5);
  EXPECT_DOUBLE_EQ(material(13).Reflectivity, 0.25);
  EXPECT_STREQ(material(10).Texture.Path, "/p/a.bmp");
  // Three rows are no multiple of two, so this paste is answered with a message.
  Select(1, 10, 6, 12);
  grid->OnCommand(grid::kCmdPasteRows);
  ASSERT_EQ(user.messages.size(), 1u);
  EXPECT_EQ(user.messages[0].text, "クリップボードのデータ数と選択範囲のセル数が一致していません");
}

TEST_F(MaterialGridTest, ALibraryMaterialIsReadByItsOwnCellsWhateverColumnsAreShown) {
  Open();
  grid->SelectSheet(1, 1);
  // Were the library text matched against the visible columns, the hidden one would shift the
  // later values by a cell.
  grid->ShowColumn(3, false);  // "環境光" hidden by the user
  MaterialRecord source;
  InitMaterial(&source);
  std::strcpy(source.Name, "wood");
  source.Ambient = 0.4;
  source.SpecularExponent = 30;
  source.Bump.TileHeight = 12;
  source.Bump.MapFlags = 0x04;
  source.RefractiveIndex = 1.7;
  // Two rows are selected; both take the material, and together they make one undo step.
  Select(1, 7, 1, 8);
  dialog.ApplyLibraryRow(library::MaterialRecordText(source));
  for (int row : {7, 8}) {
    EXPECT_STREQ(material(row).Name, "wood");
    EXPECT_DOUBLE_EQ(material(row).Ambient, 0.4);
    EXPECT_DOUBLE_EQ(material(row).SpecularExponent, 30);
    EXPECT_DOUBLE_EQ(material(row).Bump.TileHeight, 12);
    EXPECT_EQ(material(row).Bump.MapFlags, 0x04);
    EXPECT_DOUBLE_EQ(material(row).RefractiveIndex, 1.0) << "no column carries it";
  }
  EXPECT_EQ(dialog.undo_stack().actions().size(), 1u);
  // Two cells instead of thirty are no material record, so no step is opened.
  dialog.ApplyLibraryRow("too\tfew\n");
  EXPECT_EQ(dialog.undo_stack().actions().size(), 1u);
}

TEST_F(MaterialGridTest, ImportWritesWholeMaterialsInOneStep) {
  Open();
  // The copy includes slot 0, so an index in it is the row number in the grid.
  std::vector<MaterialRecord> imported(dialog.materials, dialog.materials + kMaterialTableSlots);
  grid->ImportRecords(imported.data());
  EXPECT_TRUE(dialog.undo_stack().actions().empty()) << "equal materials open no step";
  imported[9].Flags = 1;
  // Nine decimals have to come back, so the import must not round the value.
  imported[9].Ambient = 0.123456789;
  imported[9].Texture.On = 1;
  std::strcpy(imported[9].Texture.Path, "/p/t.jpg");
  imported[9].Texture.MapFlags = 0x06;
  imported[0].Ambient = 0.7;  // the base material has no row
  grid->ImportRecords(imported.data());
  ASSERT_EQ(dialog.undo_stack().actions().size(), 1u);
  EXPECT_EQ(material(9).Flags, 1) << "no shading survives an import";
  EXPECT_DOUBLE_EQ(material(9).Ambient, 0.123456789);
  EXPECT_EQ(material(9).Texture.MapFlags, 0x06);
  EXPECT_STREQ(material(9).Texture.Path, "/p/t.jpg");
  EXPECT_DOUBLE_EQ(material(0).Ambient, 0.0) << "row 0 is no row of the grid";
  // The single step takes back the switch and the flags together.
  grid->OnCommand(grid::kCmdUndo);
  EXPECT_EQ(material(9).Flags, 0);
  EXPECT_EQ(material(9).Texture.On, 0);
}

TEST_F(MaterialGridTest, ThePreviewFollowsThePageAndTheAllPagesColumn) {
  Open();
  struct Case {
    int page, column, mode;
  } cases[] = {{1, 2, preview::kPreviewBall},     {2, 1, preview::kPreviewBall},
               {3, 1, preview::kPreviewTexture},  {4, 2, preview::kPreviewAlpha},
               {5, 3, preview::kPreviewBump},     {6, 16, preview::kPreviewTexture},
               {6, 17, preview::kPreviewAlpha},   {6, 9, preview::kPreviewBall},
               {6, 30, preview::kPreviewBump}};
  // On the all page the column decides: 16 is the last texture column, 17 the first alpha one, and
  // 9 still belongs to a page that shows the ball.
  for (const Case& c : cases) EXPECT_EQ(dialog.PreviewModeFor(c.page, c.column), c.mode) << c.page << "/" << c.column;
  int repaints = 0;
  dialog.repaint_preview = [&] { ++repaints; };
  material(7).Ambient = 0.9;
  dialog.UpdatePreview(7);
  EXPECT_DOUBLE_EQ(dialog.preview().material.Ambient, 0.9);
  dialog.UpdatePreview(7);
  EXPECT_EQ(repaints, 1) << "an unchanged material is not painted again";
  // The table has no row 250; the preview gets zeros instead of memory behind the array.
  dialog.UpdatePreview(250);
  EXPECT_DOUBLE_EQ(dialog.preview().material.Ambient, 0.0) << "a zeroed record past the table";
}

TEST_F(MaterialGridTest, TheEditorsMenusFollowThePageAndTheCell) {
  Open();
  // Entries with id 0 are left out, so the expected list names only items that carry a command.
  auto items_of = [](const library::EditorMenu& menu) {
    std::vector<std::string> texts;
    for (const grid::GridMenuItem& item : menu.items)
      if (item.id != 0) texts.push_back(item.text);
    return texts;
  };
  auto has = [](const library::EditorMenu& menu, int id) {
    for (const grid::GridMenuItem& item : menu.items)
      if (item.id == id) return true;
    return false;
  };
  std::vector<library::EditorMenu> menus = grid->EditorMenus();
  ASSERT_EQ(menus.size(), 3u);
  EXPECT_FALSE(has(menus[0], 33202)) << "no reading of grid files";
  EXPECT_FALSE(has(menus[0], 33200));
  EXPECT_EQ(items_of(menus[2]),
            (std::vector<std::string>{"次ページ(&N)", "前ページ(&P)", "材質名と色(&1)", "透過・反射と影(&2)", "テクスチャー(&3)",
                                      "アルファ(&4)", "バンプ(&5)", "全て表示(&A)"}));
  EXPECT_TRUE(menus[2].items[3].enabled);
  EXPECT_FALSE(has(menus[1], grid::kCmdSort));
  // The menus are built from the current cell at the time of the call, so they are fetched again
  // after each move.
  grid->SetCurrentCell(2, 1);
  EXPECT_TRUE(has(grid->EditorMenus()[1], grid::kCmdFactorsFromColour)) << "a colour cell of page 1";
  grid->SetCurrentCell(3, 1);
  EXPECT_FALSE(has(grid->EditorMenus()[1], grid::kCmdFactorsFromColour));
  // Now the all page is shown, and the last item offers the way back to the split pages.
  grid->ToggleSplitAll();
  menus = grid->EditorMenus();
  EXPECT_FALSE(menus[2].items[3].enabled) << "the group pages are greyed on the all page";
  EXPECT_EQ(menus[2].items.back().text, "分割して表示(&D)");
}

}  // namespace
}  // namespace render::materials
