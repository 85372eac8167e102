/*
 * Drives the material colour dialog without a window and checks how diffuse and specular colours
 * become one colour with two factors, and how OK multiplies them out again. Further tests cover
 * the coupling of edits, sliders and swatch, and the spin steps kept in the profile.
 */
#include "render/materials/material_color_dialog.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/preview/tests/editor_test_support.h"
#include "ui/spin.h"

namespace render::materials {
namespace {

struct OpenCase {
  ColorChannels diffuse, specular, color;
  const char* kd;
  const char* ks;
};

using MaterialColorDialog = testing::EditorTest;

TEST_F(MaterialColorDialog, OpensOnTheSumAndTheFirstNonZeroChannel) {
  // The colour is the channel sum limited to 255, and the factors come from the first channel
  // whose sum is not zero. Row one: 204 + 51 = 255, so 204 / 255 = 0.8 and 51 / 255 = 0.2. Row
  // three: 200 + 100 is cut to 255, giving 200 / 255 = 0.784314. Row four has no red, so green
  // decides: 100 / 100 = 1. Black gives two zeros, with no division by zero.
  const OpenCase cases[] = {
      {{204, 102, 0}, {51, 25, 0}, {255, 127, 0}, "0.800000", "0.200000"},
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, "0.000000", "0.000000"},
      {{200, 0, 0}, {100, 0, 0}, {255, 0, 0}, "0.784314", "0.392157"},
      {{0, 100, 50}, {0, 0, 50}, {0, 100, 100}, "1.000000", "0.000000"},
  };
  for (const OpenCase& c : cases) {
    CMaterialColorDlg dialog;
    dialog.diffuse = c.diffuse;
    dialog.specular = c.specular;
    dialog.Open();
    EXPECT_EQ(dialog.Text(kMcRed), std::to_string(c.color.red));
    EXPECT_EQ(dialog.Text(kMcGreen), std::to_string(c.color.green));
    EXPECT_EQ(dialog.Text(kMcBlue), std::to_string(c.color.blue));
    EXPECT_EQ(dialog.Control(kMcGreenSlider).position, c.color.green);
    EXPECT_EQ(dialog.Text(kMcKd), c.kd);
    EXPECT_EQ(dialog.Text(kMcKs), c.ks);
  }
}

TEST_F(MaterialColorDialog, OkMultipliesOutTruncatingAndUnclamped) {
  CMaterialColorDlg dialog;
  dialog.diffuse = {204, 102, 0};
  dialog.specular = {51, 25, 0};
  dialog.Open();
  // Green is 127: 127 * 0.8 = 101.6 becomes 101, and 127 * 0.2 = 25.4 becomes 25.
  dialog.PressButton(1);
  EXPECT_EQ(dialog.diffuse, (ColorChannels{204, 101, 0})) << "truncation loses a unit in green";
  EXPECT_EQ(dialog.specular, (ColorChannels{51, 25, 0}));

  CMaterialColorDlg wild;
  wild.Open();
  wild.UserSetText(kMcRed, "200");
  wild.UserSetText(kMcKd, "1.5");
  wild.UserSetText(kMcKs, "-0.5");
  wild.UserSetText(kMcGreen, "abc");
  wild.UserSetText(kMcBlue, "100");
  // Text that is no number counts as 0, so green gives 0 twice; red gives 200 * 1.5 = 300 and 200
  // * -0.5 = -100.
  wild.PressButton(1);
  EXPECT_EQ(wild.diffuse, (ColorChannels{300, 0, 150})) << "callers clamp";
  EXPECT_EQ(wild.specular, (ColorChannels{-100, 0, -50}));

  ColorChannels d, s;
  // Converting a double outside the int range, or a NaN, is undefined in C++, so the product is
  // limited first and NaN ends as 0.
  SplitMaterialColor({{255, 255, 255}, 1e300, std::nan("")}, &d, &s);
  EXPECT_EQ(d, (ColorChannels{1000000000, 1000000000, 1000000000})) << "no overflowing product";
  EXPECT_EQ(s, (ColorChannels{0, 0, 0}));
}

TEST_F(MaterialColorDialog, SlidersEditsSwatchAndTheSystemColourDialog) {
  CMaterialColorDlg dialog;
  int swatch_paints = 0;
  dialog.repaint_swatch = [&] { ++swatch_paints; };
  dialog.choose_color = [](ui::Rgb start) -> std::optional<ui::Rgb> {
    EXPECT_EQ(start, ui::MakeRgb(10, 0, 0));
    return ui::MakeRgb(1, 2, 3);
  };
  dialog.Open();
  dialog.UserSetPosition(kMcRedSlider, 10);
  EXPECT_EQ(dialog.Text(kMcRed), "10");
  EXPECT_GT(swatch_paints, 0);
  dialog.UserSetText(kMcBlue, "300");
  EXPECT_EQ(dialog.Control(kMcBlueSlider).position, 255) << "the slider stays in its range";
  // Blue goes back to 0 so that the chooser starts from (10, 0, 0), the colour it expects.
  dialog.UserSetText(kMcBlue, "0");
  dialog.PressButton(kMcChoose);
  EXPECT_EQ(dialog.SwatchColor(), ui::MakeRgb(1, 2, 3));
  EXPECT_EQ(dialog.Control(kMcBlueSlider).position, 3);
}

TEST_F(MaterialColorDialog, SpinStepsAreKept) {
  profile.WriteInt("MaterialColor", "incGreen", 16);
  {
    CMaterialColorDlg dialog;
    dialog.Open();
    EXPECT_EQ(dialog.Spin(kMcGreen).int_step, 16);
    EXPECT_EQ(dialog.Spin(kMcRed).int_step, 1);
    EXPECT_EQ(dialog.Spin(kMcRed).maximum, 255);
    dialog.Spin(kMcBlue).int_step = 5;
    // Button 2 is not OK, yet the steps are stored. The block ends the dialog before the profile
    // is read.
    dialog.PressButton(2);
  }
  EXPECT_EQ(profile.GetInt("MaterialColor", "incBlue", 0), 5);
  EXPECT_EQ(profile.GetInt("MaterialColor", "incRed", 0), 1);
  EXPECT_EQ(profile.GetInt("MaterialColor", "incGreen", 0), 16);
}

}  // namespace
}  // namespace render::materials
