/*
 * Checks how colours are worked out and turned into drawing tools: palette entries,
 * palette-relative values, the colour an item gets on screen or on paper, and the pens and brushes
 * built from them. The first two tests work on plain values, while the AppTest ones set fields of
 * app->settings and then call the app. Pens and brushes are read back through TheColorPenTable and
 * TheRubberBandPens, so a create call has to run before its results can be checked, and deletion
 * shows as exists turning false.
 */
#include <gtest/gtest.h>

#include "app/tests/app_test_support.h"

namespace {

TEST(Palettes, HalftoneCubeAndGreysEndInWhite) {
  Palette halftone = MakeHalftonePalette();
  EXPECT_EQ(halftone[0], (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(halftone[215], (PaletteEntry{255, 255, 255}));
  EXPECT_EQ(halftone[231], (PaletteEntry{255, 255, 255}));
  // The cube index is 36 * red + 6 * green + blue, each digit 0 to 5 and worth 51 per step: digits
  // 1, 2, 3 give 51, 102, 153. The greys follow from 216 in steps of 17, so 231 is 15 * 17 = 255.
  EXPECT_EQ(halftone[36 * 1 + 6 * 2 + 3], (PaletteEntry{51, 102, 153}));
  EXPECT_EQ(halftone[217], (PaletteEntry{17, 17, 17}));
  Palette grey = MakeGreyPalette();
  EXPECT_EQ(grey[100], (PaletteEntry{100, 100, 100}));
}

TEST(Colors, PaletteRelativeAndExclusiveOr) {
  // The top byte 2 marks the value as palette-relative, and red sits in the lowest byte.
  EXPECT_EQ(MakePaletteColor(Rgb(1, 2, 3)), 0x02030201u);
  EXPECT_EQ(XorPaletteColor(Rgb(0, 0, 0), Rgb(255, 255, 255)), 0x02FFFFFFu);
}

TEST_F(AppTest, OutputColorForScreenAndPaper) {
  const DrawingColor table[] = {{}, {Rgb(255, 255, 255), Rgb(255, 255, 255)},
                                {Rgb(10, 20, 30), Rgb(255, 0, 0)}};
  app->settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  app->settings.CursorColor = MakePaletteColor(Rgb(0, 0, 128));
  app->settings.bDrawDiffColorBack = 1;
  struct Case {
    int index;
    bool printing, keep;
    int mode;
    ColorValue expected;
  };
  // Screen cases read the first colour of an entry, paper cases the second. Modes 2, 1 and 0 give
  // the colour itself, its grey and black.
  const Case cases[] = {
      {1, false, false, 2, MakePaletteColor(Rgb(0, 0, 128))},   // white on white: cursor
      {1, false, true, 2, MakePaletteColor(Rgb(255, 255, 255))},  // kept colour
      {1, true, false, 2, MakePaletteColor(Rgb(255, 255, 255))},  // white on paper
      {2, true, false, 1, MakePaletteColor(Rgb(76, 76, 76))},     // red as grey
      {2, true, false, 0, MakePaletteColor(Rgb(0, 0, 0))},
      {2, false, false, 2, MakePaletteColor(Rgb(10, 20, 30))},
      {99, false, false, 2, MakePaletteColor(Rgb(0, 0, 0))},      // outside the table
  };
  for (const Case& c : cases)
    EXPECT_EQ(app->GetOutputColor(table, 3, c.index, c.printing, c.keep, c.mode), c.expected)
        << c.index << " " << c.printing << " " << c.mode;
  app->settings.bDrawDiffColorBack = 0;
  EXPECT_EQ(app->GetOutputColor(table, 3, 1, false, false, 2), MakePaletteColor(Rgb(255, 255, 255)));
}

TEST_F(AppTest, DisplayRowsAndDefaultGreys) {
  // All bits set stands for no chosen colour, which makes the lock and overlay rows fall back to
  // greys.
  app->settings.LockColor = 0xFFFFFFFFu;
  app->settings.OverlayColor = 0xFFFFFFFFu;
  app->CreateColorPens();
  const ColorPenTable& table = TheColorPenTable();
  for (int style = 0; style < kPenStyleCount; ++style) {
    EXPECT_TRUE(table.pens[kPenRowLock][style].exists);
    EXPECT_EQ(table.pens[kPenRowLock][style].color, MakePaletteColor(Rgb(128, 128, 128)));
    EXPECT_EQ(table.pens[kPenRowLock][style].width, 0);
  }
  EXPECT_EQ(table.brushes[kPenRowOverlay].color, MakePaletteColor(Rgb(192, 192, 192)));
  EXPECT_EQ(table.pens[kPenRowBack][0].color, app->settings.BackColor);
  EXPECT_FALSE(table.pens[5][0].exists);  // drawing colours come on demand

  app->CreateColorPensExact();
  // The exact variant gives pens a plain RGB value, while the brushes stay palette-relative.
  EXPECT_EQ(table.pens[kPenRowLock][1].color, Rgb(128, 128, 128));
  EXPECT_EQ(table.brushes[kPenRowLock].color, MakePaletteColor(Rgb(128, 128, 128)));

  const DrawingColor colors[253] = {};
  app->SetColorPen(colors, 253, 5, 2, false, false, 2);
  EXPECT_TRUE(table.pens[5][2].exists);
  EXPECT_FALSE(table.pens[5][0].exists);
  app->SetColorBrush(colors, 253, 5, false, false, 2);
  EXPECT_TRUE(table.brushes[5].exists);
  DeleteColorPens();
  EXPECT_FALSE(table.pens[kPenRowLock][0].exists);
}

TEST_F(AppTest, RubberBandsDrawInTheExclusiveOrColour) {
  app->settings.BackColor = MakePaletteColor(Rgb(255, 255, 255));
  app->settings.CursorColor = MakePaletteColor(Rgb(0, 0, 0));
  // The profile gets the same black as the setting, so the cursor colour holds after the load.
  profile.WriteInt("General", "CursorColor", static_cast<int>(app->settings.CursorColor));
  app->LoadGeneralSettings();
  app->CreateDefaultRubberBandPens();
  EXPECT_EQ(TheRubberBandPens().first.color, MakePaletteColor(Rgb(255, 255, 255)));
  app->CreateRubberBandPens({true, 1, 2, Rgb(255, 0, 0)}, {true, 0, 0, Rgb(0, 0, 0)});
  EXPECT_EQ(TheRubberBandPens().first.style, 1);
  EXPECT_EQ(TheRubberBandPens().first.width, 2);
  // White exclusive-or red leaves 0, 255, 255: drawn in that mode over the white background, the
  // band appears red.
  EXPECT_EQ(TheRubberBandPens().first.color, MakePaletteColor(Rgb(0, 255, 255)));
  DeleteRubberBandPens();
  EXPECT_FALSE(TheRubberBandPens().second.exists);
}

}  // namespace
