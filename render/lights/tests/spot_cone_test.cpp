/*
 * Checks the drawing of a spot light's cone and the dialog around it. SpotCone turns a window size
 * into a centred square, a lamp and a circle, then turns angle texts into pie or line shapes and
 * mouse points back into angles. Angles are measured from straight down, alike on both sides, from
 * 0 to 180 degrees. The dialog keeps the edits, the cone and the preview in step and stores its
 * spin steps in the profile.
 */
#include "render/lights/spot_cone.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/lights/spot_light_dialog.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/spin.h"

namespace render::lights {
namespace {

TEST(SpotConeLayout, SquareLampAndRadius) {
  SpotCone cone;
  // The shorter side, 60, makes the square, and the 40 left over in width are split, so it starts
  // at x = 20. A unit is a tenth of the side, and the radius of 27 is four and a half units.
  cone.UpdateLayout(100, 60);
  EXPECT_EQ(cone.side(), 60);
  EXPECT_DOUBLE_EQ(cone.unit(), 6);
  EXPECT_EQ(cone.square_rect(), (ui::Rect{20, 0, 80, 60}));
  EXPECT_EQ(cone.centre(), (ui::Point{50, 30}));
  EXPECT_EQ(cone.radius(), 27);
  EXPECT_EQ(cone.lamp_rect(), (ui::Rect{47, 27, 53, 33}));
  EXPECT_EQ(cone.cone_rect(), (ui::Rect{23, 3, 77, 57}));

  SpotCone tall;
  tall.UpdateLayout(60, 100);
  EXPECT_EQ(tall.square_rect(), (ui::Rect{0, 20, 60, 80}));
  EXPECT_EQ(tall.centre(), (ui::Point{30, 50}));
}

TEST(SpotConeSectors, WhichAnglesDrawAndHow) {
  SpotCone cone;
  EXPECT_EQ(cone.Sector("45").shape, ConeSector::Shape::None) << "no layout yet";
  cone.UpdateLayout(100, 60);
  const ConeSector right = cone.Sector("90");
  ASSERT_EQ(right.shape, ConeSector::Shape::Pie);
  EXPECT_EQ(right.from, (ui::Point{23, 30})) << "dx = -27, dy = 0: the lower half";
  EXPECT_EQ(right.to, (ui::Point{77, 30}));
  // 27 times the sine and cosine of 45 degrees is about 19.09, cut to 19. The offset is that of
  // the left edge, so x is negative.
  EXPECT_EQ(cone.EdgeOffset(M_PI / 4), (ui::Point{-19, 19}));

  // 27 times the sine of 1 degree is about 0.47, so both edges fall on the same column and a pie
  // would have no width.
  const ConeSector thin = cone.Sector("1");
  EXPECT_EQ(thin.shape, ConeSector::Shape::Line) << "dx truncates to 0";
  EXPECT_EQ(thin.to, (ui::Point{50, 57}));
  // Texts that are no finite number and angles outside the range draw nothing at all.
  for (const char* text : {"0", "", "abc", "200", "-10", "nan", "inf"})
    EXPECT_EQ(cone.Sector(text).shape, ConeSector::Shape::None) << text;
  EXPECT_EQ(cone.Sector("180").shape, ConeSector::Shape::Line) << "sin 180 degrees truncates to 0";
}

TEST(SpotConeMouse, DraggedAnglesAndHits) {
  SpotCone cone;
  cone.UpdateLayout(100, 60);
  struct Case {
    int x, y;
    const char* text;
  };
  // The point is taken relative to the centre (50, 30): (70, 10) lies 20 right and 20 up, which is
  // 135 degrees from straight down. Left and right mirror each other, so (30, 50) and (70, 50)
  // both give 45.
  for (const Case& c : {Case{77, 30, "90"}, Case{23, 30, "90"}, Case{50, 5, "180"},
                        Case{50, 50, "0"}, Case{70, 50, "45"}, Case{30, 50, "45"},
                        Case{70, 10, "135"}})
    EXPECT_EQ(cone.DragText(c.x, c.y), c.text) << c.x << "," << c.y;

  const std::string a = "45", b = "60";
  // The (a) edge ends at (31, 49) and (69, 49); (b) at (26, 43) and (74, 43).
  EXPECT_EQ(cone.HitEdge(69, 49, &a, &b), 1);
  // Two across and four down from the left end of (a) still counts as a hit.
  EXPECT_EQ(cone.HitEdge(33, 53, &a, &b), 1);
  EXPECT_EQ(cone.HitEdge(74, 43, &a, &b), 2);
  // A null text takes the second edge out of the test, so the same point now hits nothing.
  EXPECT_EQ(cone.HitEdge(74, 43, &a, nullptr), 0);
  EXPECT_EQ(cone.HitEdge(50, 10, &a, &b), 0);
  const std::string none = "abc", wide = "200";
  EXPECT_EQ(cone.HitEdge(50, 57, &none, nullptr), 1) << "a non-number is tested at 0 degrees";
  // At 200 degrees the left edge has swung past the top to the right: about 9 right of and 25
  // above the centre, close to this point.
  EXPECT_EQ(cone.HitEdge(59, 4, &wide, nullptr), 1) << "out-of-range angles are still hit";
}

using SpotLightDialog = testing::EditorTest;

TEST_F(SpotLightDialog, ShowsTheAnglesAndReturnsThemUnordered) {
  CSpotLightDlg dialog;
  dialog.light.Kind = 4;
  dialog.coneA = 45;
  dialog.coneB = 60;
  int preview_paints = 0, cone_paints = 0;
  dialog.repaint_preview = [&] { ++preview_paints; };
  dialog.repaint_cone = [&] { ++cone_paints; };
  dialog.Open();
  EXPECT_EQ(dialog.Text(kSpotAngleA), "45");
  EXPECT_EQ(dialog.Text(kSpotAngleB), "60");
  EXPECT_DOUBLE_EQ(dialog.preview.light.ConeB, 60);
  preview_paints = cone_paints = 0;  // filling the edits repaints as typing does

  dialog.UserSetText(kSpotAngleA, "70");
  EXPECT_EQ(cone_paints, 1);
  EXPECT_EQ(preview_paints, 1);
  EXPECT_DOUBLE_EQ(dialog.preview.light.ConeA, 70);
  // Only the preview waits during a drag; its light and the cone still follow the text.
  dialog.cone.dragging = true;
  dialog.UserSetText(kSpotAngleB, "65");
  EXPECT_EQ(preview_paints, 1) << "no preview repaint while an edge is dragged";
  dialog.cone.dragging = false;
  dialog.UserSetText(kSpotAngleB, "60");
  dialog.PressButton(1);
  EXPECT_EQ(dialog.result(), 1);
  // 70 and 60 come back as typed: the dialog does not swap them to put the smaller one first.
  EXPECT_DOUBLE_EQ(dialog.coneA, 70);
  EXPECT_DOUBLE_EQ(dialog.coneB, 60);

  CSpotLightDlg half;
  half.coneA = 22.5;
  half.Open();
  EXPECT_EQ(half.Text(kSpotAngleA), "22.5");
}

TEST_F(SpotLightDialog, StepsAreKeptOnCancelToo) {
  {
    CSpotLightDlg dialog;
    dialog.Open();
    EXPECT_EQ(dialog.Spin(kSpotAngleB).int_step, 1);
    EXPECT_EQ(dialog.Spin(kSpotAngleB).maximum, 180);
    dialog.Spin(kSpotAngleB).int_step = 5;  // the edit's step dialog
    dialog.PressButton(2);
  }
  EXPECT_EQ(profile.GetInt("Light", "B", 0), 5);
  // Both steps are written on closing, the unchanged one with its default of 1.
  EXPECT_EQ(profile.GetInt("Light", "A", 0), 1);
  CSpotLightDlg again;
  again.Open();
  EXPECT_EQ(again.Spin(kSpotAngleB).int_step, 5);
  EXPECT_EQ(again.stepB, 5);
}

TEST_F(SpotLightDialog, TheAButtonEvaluatesAndNonNumbersReadZero) {
  CSpotLightDlg dialog;
  dialog.Open();
  // The expression stays in the edit as text until the button replaces it with its value.
  dialog.UserSetText(kSpotAngleA, "30+15");
  dialog.PressButton(kSpotEvaluateA);
  EXPECT_EQ(dialog.Text(kSpotAngleA), "45");
  EXPECT_DOUBLE_EQ(dialog.preview.light.ConeA, 45);
  // Not a finite number, so OK reads it as 0, as it would a text without digits.
  dialog.UserSetText(kSpotAngleB, "inf");
  dialog.PressButton(1);
  EXPECT_DOUBLE_EQ(dialog.coneB, 0);
}

}  // namespace
}  // namespace render::lights
