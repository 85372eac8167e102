/*
 * Checks the colour table dialog by clicking at pixel positions in its grids and comparing the
 * selection, the edit texts and the table. The fixture fills 252 colours and lays the grids out in
 * round sizes, so that expected cells can be worked out by hand. A grid index is the colour number
 * less one, and the grids share one selection: choosing in one clears the others. Clicks change
 * the dialog's working colours, and OK carries them into the table. The swatch drawing is tested
 * apart, on a recording canvas.
 */
#include "ui/color_table.h"

#include "ui/tests/ui_test_support.h"

namespace ui {
namespace {

class ColorTableTest : public ProfileTest {
 protected:
  void SetUp() override {
    // Red carries the number in the screen colour and green in the print colour, so a mix-up of
    // the two or of two numbers shows in the value.
    for (int n = 1; n <= 252; ++n) {
      dialog.table.SetColor(n, MakeRgb(n, 0, 0));
      dialog.table.SetPrintColor(n, MakeRgb(0, n, 0));
      dialog.table.SetName(n, "色" + std::to_string(n));
    }
    dialog.current_number = 40;
    dialog.display_colors = {kBlack, kWhite, kGrey};
    // Placeholders: custom 320 x 80 (cells 40 x 20), palette 240 x 100
    // (cells 10 x 10), grey 80 x 20, special 240 x 24; characters 6 wide.
    dialog.LayoutGrids(320, 80, 240, 100, 80, 20, 240, 24, 6);
  }
  ColorTableDialog dialog;
};

TEST_F(ColorTableTest, OpeningMarksTheCurrentColourInItsGridOnly) {
  dialog.Open();
  // Colour 40 is index 39. The custom grid holds indexes 0 to 31, so 39 falls into the palette, in
  // its first row at column 7.
  EXPECT_TRUE(dialog.palette.Marks(39));
  for (int i = 0; i < 256; ++i) {
    EXPECT_FALSE(dialog.custom.Marks(i));
    EXPECT_FALSE(dialog.grey.Marks(i));
  }
  EXPECT_EQ(dialog.Text(kColorTableName), "色40");
  EXPECT_EQ(dialog.Text(kColorTableNumber), "40");
  EXPECT_EQ(dialog.Text(kColorTableRgbText), "R : 40\nG : 0\nB : 0");
}

TEST_F(ColorTableTest, CustomGridNumberSelectsAndSwatchOpensTheColourDialog) {
  dialog.Open();
  int opened = 0;
  dialog.choose_color = [&](Rgb start) {
    ++opened;
    EXPECT_EQ(start, MakeRgb(7, 0, 0));
    return std::optional<Rgb>(MakeRgb(1, 2, 3));
  };
  // Cell 5 is column 4, row 0; its number part is the first 14 pixels.
  dialog.CustomClick(4 * 40 + 3, 5, false);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(dialog.custom.Marks(4));
  // The number part selects without opening the colour dialog, and the selection leaves the
  // palette, where colour 40 was marked.
  EXPECT_EQ(dialog.palette.selected, -1);
  EXPECT_EQ(dialog.Text(kColorTableName), "色5");
  // The swatch of colour 7: from 16 to 36 across, 2 to 16 down.
  dialog.CustomClick(6 * 40 + 20, 5, false);
  EXPECT_EQ(opened, 1);
  // The chosen colour is kept in palette form, so comparing it with a plain MakeRgb value would
  // fail.
  EXPECT_EQ(dialog.custom.colors[6], MakePaletteColor(MakeRgb(1, 2, 3)));
  EXPECT_EQ(dialog.Text(kColorTableName), "");
  EXPECT_EQ(dialog.table.Name(7), "色7");  // emptying the edit renames nothing
  EXPECT_EQ(dialog.Text(kColorTableNumber), "7");
  // Right click: the colour list's colour and name.
  dialog.choose_from_list = [](Rgb) {
    return std::optional<std::pair<Rgb, std::string>>({MakeRgb(4, 5, 6), "空色"});
  };
  dialog.CustomClick(2 * 40 + 20, 5, true);
  EXPECT_EQ(dialog.custom.colors[2], MakePaletteColor(MakeRgb(4, 5, 6)));
  // Unlike the colour dialog, the colour list also supplies a name, and this one is in the table
  // before OK is pressed.
  EXPECT_EQ(dialog.table.Name(3), "空色");
}

TEST_F(ColorTableTest, OkWritesChangedColoursAndTheirPrintColours) {
  dialog.Open();
  dialog.choose_color = [](Rgb) { return std::optional<Rgb>(MakeRgb(9, 9, 9)); };
  dialog.CustomClick(6 * 40 + 20, 5, false);  // colour 7
  dialog.UserSetText(kColorTableName, "新しい");
  dialog.Open();  // the modeless path runs Open through Create; here directly
  // Repeated after the second Open, so that a chosen colour and the selection of colour 7 are in
  // place when OK is pressed.
  dialog.CustomClick(6 * 40 + 20, 5, false);
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  EXPECT_EQ(dialog.table.Color(7), MakePaletteColor(MakeRgb(9, 9, 9)));
  EXPECT_EQ(dialog.table.PrintColor(7), MakePaletteColor(MakeRgb(9, 9, 9)));
  // Colour 8 was not changed, so its separate print colour must survive OK.
  EXPECT_EQ(dialog.table.PrintColor(8), MakeRgb(0, 8, 0));
  EXPECT_EQ(dialog.current_number, 7);
}

TEST_F(ColorTableTest, PaletteHitsIncludeTheMiddleBlockBand) {
  // Rows have 24 cells from index 32 on. Rows 0 to 3 are 10 pixels high, row 4 takes the double
  // band from 40 to 59, and rows 5 to 8 follow. So y 45 and y 59 are both row 4, starting at 32 +
  // 4 * 24 = 128, and the last cell is 32 + 8 * 24 + 23 = 247. Outside the grid the result is -1.
  const struct {
    int x, y, index;
  } cases[] = {
      {0, 0, 32},    {235, 0, 55},   {0, 39, 104},  {5, 41, 128},
      {5, 45, 128},  {235, 59, 151}, {0, 60, 152},  {235, 99, 247},
      {240, 5, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(dialog.palette.HitTest(c.x, c.y), c.index) << c.x << "," << c.y;
  dialog.Open();
  dialog.PalettePress(5, 5);
  EXPECT_TRUE(dialog.palette.Marks(32));
  dialog.PaletteMove(25, 50);
  EXPECT_TRUE(dialog.palette.Marks(130));
  dialog.PaletteRelease(15, 58);
  EXPECT_TRUE(dialog.palette.Marks(129));
  EXPECT_FALSE(dialog.palette.dragging);
  dialog.GreyPress(25, 5);
  // The four greys follow the palette from index 248, in cells 20 wide, so x 25 is the second one.
  EXPECT_TRUE(dialog.grey.Marks(249));
  EXPECT_EQ(dialog.palette.selected, -1);
}

TEST_F(ColorTableTest, NoSelectionKeepsTheCurrentNumber) {
  dialog.Open();
  dialog.palette.selected = -1;
  dialog.custom.selected = -1;
  dialog.grey.selected = -1;
  // An empty std::function throws when called, so the click has to test for it first.
  dialog.SpecialClick(100, 5, false);  // no colour dialog installed: nothing
  dialog.PressButton(1);
  EXPECT_EQ(dialog.current_number, 40);
  EXPECT_EQ(dialog.display_colors[1], kWhite);
}

TEST(ColorSwatch, GradientDrawsOneLinePerPixelRowInclusive) {
  RecordingCanvas canvas;
  DrawColorSwatch(canvas, 50, 100, true, true, kBlack, kWhite);
  // Height 100 gives rows 0 to 100, both ends included, hence 101 lines; the other 8 draw the
  // edge.
  ASSERT_EQ(canvas.Count(CanvasOp::Line), 101 + 8);
  EXPECT_EQ(canvas.ops[0], (CanvasOp::Make(CanvasOp::Line, {0, 0, 50, 0}, MakePaletteColor(kBlack))));
  // Halfway, 255 * 50 / 100 is 127.5 and is cut to 127.
  EXPECT_EQ(canvas.ops[50].color, MakePaletteColor(MakeRgb(127, 127, 127)));
  EXPECT_EQ(canvas.ops[100], (CanvasOp::Make(CanvasOp::Line, {0, 100, 50, 100}, MakePaletteColor(kWhite))));
  canvas.ops.clear();
  DrawColorSwatch(canvas, 50, 100, false, true, kBlack, kWhite);
  EXPECT_EQ(canvas.ops[0], (CanvasOp::Make(CanvasOp::Fill, {0, 0, 50, 100}, MakePaletteColor(kWhite))));
}

}  // namespace
}  // namespace ui
