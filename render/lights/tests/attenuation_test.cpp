/*
 * Checks the attenuation curve from its pixel layout up to the dialog around it. The first cases
 * work on the layout and the curve alone, with sizes chosen so that pixels convert to round
 * distances and values. The later ones open the dialogs without a window, type into edits, press
 * buttons and pass mouse positions to the curve, then read the texts, members and stored settings.
 * Those need the editor fixture, whose profile receives the settings.
 */
#include "render/lights/attenuation_curve.h"

#include <gtest/gtest.h>

#include <limits>

#include "render/lights/attenuation_dialog.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/modal_dialog.h"

namespace render::lights {
namespace {

// The margins are 300 / 15 = 20 and 150 / 15 = 10. The axes stand one margin in from the window
// and the plot two, which leaves 300 - 80 = 220 by 150 - 40 = 110 pixels for the curve.
TEST(CurveLayoutTest, MarginsOfAFifteenth) {
  CurveLayout layout;
  layout.Resize(300, 150);
  EXPECT_EQ(layout.margin_x, 20);
  EXPECT_EQ(layout.margin_y, 10);
  EXPECT_EQ(layout.axis_rect, (ui::Rect{20, 10, 280, 140}));
  EXPECT_EQ(layout.plot_rect, (ui::Rect{40, 20, 260, 130}));
  EXPECT_EQ(layout.plot_width, 220);
  EXPECT_EQ(layout.plot_height, 110);
  EXPECT_DOUBLE_EQ(layout.distance_per_pixel, 10000.0 / 220);
  layout.SetMaxDistance(20000);
  EXPECT_DOUBLE_EQ(layout.distance_per_pixel, 20000.0 / 220);
  EXPECT_EQ(CurveLayout::ShortNumber(10000), "10000");
  EXPECT_EQ(CurveLayout::ShortNumber(0.5), "0.5");
  EXPECT_EQ(CurveLayout::ShortNumber(0.00011111111), "0.00011111");
}

// A curve of 10000 over 100 pixels (100 units a pixel) from x = 18, its
// value 1 100 pixels above the axis at y = 118.
AttenuationCurve Curve(const Attenuation& a) {
  // A size of 136 gives a margin of 9 in whole pixels, so the plot runs from 18 to 118 both ways.
  AttenuationCurve curve;
  curve.Create(a);
  curve.layout.Resize(136, 136);
  return curve;
}

// The three points as they stand after a drag, the index of the dragged one, and the coefficients
// the fit must give.
struct FitCase {
  CurvePoint p0, p1, p2;
  int dragged;
  Attenuation expected;
};

TEST(AttenuationFit, QuadraticFitOrLinearLaw) {
  // The value at distance d is 1 / (kc + kl d + kq d^2), so the fit works on reciprocals. In the
  // second row these are 1, 2 and 100 at distances 0, 10 and 100: kq = (99 - 10) / 9000 =
  // 0.0098889 and kl = 0.1 - 10 kq = 1/900, large enough for the quadratic fit to stand.
  const FitCase cases[] = {
      // The quadratic fit's kq 2e-8 is below 1e-7: the linear law through P1.
      {{0, 1}, {5000, 0.5}, {10000, 0.25}, 1, {1, 0.0002, 0}},
      {{0, 1}, {10, 0.5}, {100, 0.01}, 1, {1, 1.0 / 900, 0.00988888888888889}},
      // P0 dragged to 0.5 with P1 and P2 at 1: kc 2, no linear law.
      {{0, 0.5}, {10000, 1}, {10000, 1}, 0, {2, 0, 0}},
      // P0 dragged above P2: the linear law through P2.
      {{0, 1}, {10000, 0.5}, {10000, 0.5}, 0, {1, 0.0001, 0}},
  };
  for (const FitCase& c : cases) {
    AttenuationCurve curve;
    curve.point[0] = c.p0;
    curve.point[1] = c.p1;
    curve.point[2] = c.p2;
    curve.drag_point = c.dragged;
    const std::optional<Attenuation> a = curve.FitCoefficients();
    ASSERT_TRUE(a);
    EXPECT_NEAR(a->kc, c.expected.kc, 1e-12);
    EXPECT_NEAR(a->kl, c.expected.kl, 1e-12);
    EXPECT_NEAR(a->kq, c.expected.kq, 1e-12);
  }
  EXPECT_EQ(CoefficientText(1.0 / 900), "0.00111111");
  EXPECT_EQ(CoefficientText(0.00988888888888889), "0.00988889");
  // A value of 0 at P1 has no reciprocal, so the result is empty.
  AttenuationCurve none;
  none.point[1] = {5000, 0};
  none.point[2] = {10000, 0.5};
  EXPECT_FALSE(none.FitCoefficients()) << "no fit without a value at P1";
}

// With kc 1 alone the light keeps value 1 at every distance, so the handles and the columns all
// lie on the plot's top line, y = 18. Column 120 is past the plot's 100 pixels and still has to
// answer.
TEST(AttenuationCurveTest, PointsHandlesAndColumns) {
  AttenuationCurve curve = Curve({1, 0, 0});
  EXPECT_DOUBLE_EQ(curve.point[0].value, 1);
  EXPECT_DOUBLE_EQ(curve.point[2].distance, 10000);
  EXPECT_DOUBLE_EQ(curve.point[2].value, 1);
  EXPECT_EQ(curve.layout.plot_rect, (ui::Rect{18, 18, 118, 118}));
  EXPECT_EQ(curve.HandlePixel(0), (ui::Point{18, 18}));
  EXPECT_EQ(curve.HandlePixel(1), (ui::Point{118, 18}));
  for (int m : {1, 55, 110, 120}) EXPECT_EQ(curve.ColumnTop(m, {1, 0, 0}), 18) << "a full band";

  // The sum of three zeros draws nothing; a tiny kc puts the handle and the
  // curve far above the window: both are held at its edge.
  EXPECT_FALSE(curve.ColumnTop(5, {0, 0, 0}));
  // 1 / 1e-300 is far beyond the range of a pixel coordinate, so the position must be limited
  // before it becomes an integer. The limits are the window's first and last rows, 0 and 135, not
  // those of the plot.
  curve.SetCoefficients({1e-300, 0, 0});
  EXPECT_EQ(curve.HandlePixel(0), (ui::Point{18, 0}));
  EXPECT_EQ(curve.ColumnTop(5, {1e-300, 0, 0}), 0);
  EXPECT_EQ(curve.ColumnTop(5, {-1e-300, 0, 0}), 135);
  curve.SetCoefficients({0, 0, 0});
  EXPECT_EQ(curve.HandlePixel(0), (ui::Point{18, 0})) << "a zero sum keeps the old value";
  // An infinite sum makes the value 0, which lies on the axis at y = 118.
  curve.SetCoefficients({std::numeric_limits<double>::infinity(), 0, 0});
  EXPECT_EQ(curve.HandlePixel(0), (ui::Point{18, 118}));

  AttenuationCurve unsized;
  unsized.Create({1, 0, 0});
  EXPECT_FALSE(unsized.HandlePixel(0)) << "no handle without a plot width";
  EXPECT_EQ(unsized.HitTest(0, 0), -1);
}

TEST(AttenuationCurveTest, DraggingP1FitsAndP2IsNeverGrabbed) {
  AttenuationCurve curve = Curve({1, 0, 0});
  curve.point[2].value = 0.25;
  // A press away from the handles grabs nothing, and a drag without a grabbed handle returns no
  // coefficients.
  EXPECT_FALSE(curve.Press(0, 0));
  EXPECT_FALSE(curve.Drag(68, 68));
  ASSERT_TRUE(curve.Press(116, 20)) << "P1 lies over P2 and is found first";
  EXPECT_EQ(curve.drag_point, 1);
  // (68 - 18) * 100 = 5000 and (118 - 68) / 100 = 0.5. With P2 at 0.25 the quadratic term would be
  // 2e-8, so the linear law through P1 is expected.
  const std::optional<Attenuation> a = curve.Drag(68, 68);  // distance 5000, value 0.5
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(curve.point[1].distance, 5000);
  EXPECT_DOUBLE_EQ(curve.point[1].value, 0.5);
  EXPECT_NEAR(a->kl, 0.0002, 1e-12);
  EXPECT_EQ(a->kq, 0);
  ASSERT_TRUE(curve.readout);
  EXPECT_DOUBLE_EQ(curve.readout->distance, 5000);
  // Unlimited, y = -40 would mean a value of 1.58.
  curve.Drag(68, -40);
  EXPECT_DOUBLE_EQ(curve.point[1].value, 1) << "values are held to 0..1";
  curve.Release();
  EXPECT_FALSE(curve.readout);
  EXPECT_FALSE(curve.dragging);
  // A new maximum moves P2 out to it but leaves its value as set above, not worked out again from
  // the coefficients.
  curve.SetMaxDistance(20000);
  EXPECT_DOUBLE_EQ(curve.point[2].distance, 20000);
  EXPECT_DOUBLE_EQ(curve.point[2].value, 0.25);
}

using AttenuationDialog = testing::EditorTest;

// Follows one session: typed coefficients reach the preview light and the curve, the small buttons
// rewrite their edit, and a curve drag writes the fitted coefficients back as text. OK then takes
// them into the dialog's members.
TEST_F(AttenuationDialog, EditsDriveThePreviewAndTheCurveWritesTheEdits) {
  CAttenuationDlg dialog;
  dialog.light.Kind = 2;
  dialog.kc = 1;
  int preview_paints = 0;
  dialog.repaint_preview = [&] { ++preview_paints; };
  dialog.Open();
  EXPECT_EQ(dialog.Text(kAttKc), "1.00000000");
  EXPECT_EQ(dialog.Text(kAttKq), "0.00000000");
  // No widget reports a size here, so the curve gets its layout by hand; the mouse positions below
  // depend on it.
  dialog.curve.layout.Resize(136, 136);
  preview_paints = 0;

  dialog.UserSetText(kAttKl, "0.5");
  EXPECT_DOUBLE_EQ(dialog.preview.light.Kl, 0.5);
  // 1 / (1 + 0.5 * 10000) at the greatest distance.
  EXPECT_DOUBLE_EQ(dialog.curve.point[2].value, 1 / 5001.0);
  EXPECT_EQ(preview_paints, 1);
  dialog.PressButton(kAttZeroKl);
  EXPECT_EQ(dialog.Text(kAttKl), "0");
  dialog.UserSetText(kAttKq, "1/4");
  dialog.PressButton(kAttEvaluateKq);
  EXPECT_EQ(dialog.Text(kAttKq), "0.250000");
  // With kl and kq both zero again, P1 is back at pixel (118, 18), where the press below looks for
  // it.
  dialog.PressButton(kAttZeroKq);

  // P1 dragged to (5000, 0.5) over a P2 at 0.25.
  dialog.curve.point[2].value = 0.25;
  dialog.CurvePress(116, 20);
  dialog.CurveMove(68, 68);
  EXPECT_EQ(dialog.Text(kAttKl), "0.00020000");
  EXPECT_DOUBLE_EQ(dialog.curve.point[1].value, 0.5) << "the point stays as dragged";
  dialog.CurveRelease();
  dialog.PressButton(1);
  EXPECT_DOUBLE_EQ(dialog.kl, 0.0002);
  EXPECT_EQ(dialog.kq, 0);
}

TEST_F(AttenuationDialog, TheGreatestDistanceSurvivesTheNextOpening) {
  // Stands in for the user in the nested value dialog: it checks the maximum offered, types
  // another and presses OK.
  ui::SetModalRunner([](ui::DialogModel& model) {
    EXPECT_EQ(model.template_id(), kValueEditDialog);
    model.Open();
    EXPECT_EQ(model.Text(kValueEdit), "10000");
    model.UserSetText(kValueEdit, "20000");
    model.PressButton(1);
    return model.result();
  });
  {
    CAttenuationDlg dialog;
    dialog.kc = 1;
    dialog.Open();
    dialog.curve.layout.Resize(136, 136);
    dialog.CurveEditMaximum();
    // 20000 over the plot's 100 pixels.
    EXPECT_DOUBLE_EQ(dialog.curve.layout.distance_per_pixel, 200);
    // The maximum is kept although the attenuation dialog itself is cancelled.
    dialog.PressButton(2);
  }
  EXPECT_EQ(profile.GetString("AttenuationWnd", "Max"), "20000.000000");
  CAttenuationDlg again;
  again.Open();
  EXPECT_DOUBLE_EQ(again.curve.layout.max_distance, 20000);
  EXPECT_DOUBLE_EQ(again.curve.point[2].distance, 20000);

  // A stored text that is no finite number must not reach the layout; the default of 10000 is
  // used.
  profile.WriteString("AttenuationWnd", "Max", "nan");
  CAttenuationDlg damaged;
  damaged.Open();
  EXPECT_DOUBLE_EQ(damaged.curve.layout.max_distance, 10000);
}

TEST_F(AttenuationDialog, ValueEditShowsShortNumbersAndReadsOnCancel) {
  for (auto [value, text] : {std::pair{100.0, "100"}, std::pair{0.5, "0.5"}}) {
    CValueEditDlg dialog;
    dialog.value = value;
    dialog.Open();
    EXPECT_EQ(dialog.Text(kValueEdit), text);
  }
  CValueEditDlg dialog;
  dialog.Open();
  // Text that is no number must leave 0 after Cancel as well.
  dialog.UserSetText(kValueEdit, "x");
  dialog.PressButton(2);
  EXPECT_EQ(dialog.value, 0);
}

}  // namespace
}  // namespace render::lights
