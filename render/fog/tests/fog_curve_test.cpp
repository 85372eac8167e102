/*
 * Checks the fog curve's arithmetic first by itself and then through the dialog. The curve tests
 * use one fixed window, so pixels and distances can be worked out by hand: with a greatest
 * distance of 200, x 150 is distance 100 and y 75 is ratio 0.5. A drag is played as in use: Hover
 * sets the grab, Press starts the drag and Drag answers with an edit's text. The dialog tests act
 * through the UserSet calls and look at both controls and record.
 */
#include "render/fog/fog_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "render/fog/fog_dialog.h"
#include "render/preview/edit_number.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/modal_dialog.h"

namespace render::fog {
namespace {

using preview::EditNumber;

// A 300 x 150 window: margins 20 and 10, the plot (40, 20, 260, 130), 220
// pixels wide and 110 high.
FogCurve Curve(double max) {
  FogCurve curve;
  curve.layout.SetMaxDistance(max);
  curve.Resize(300, 150);
  return curve;
}

TEST(FogCurveLayout, MarginsPlotAndScale) {
  FogCurve curve = Curve(200);
  EXPECT_EQ(curve.layout.margin_x, 20);
  EXPECT_EQ(curve.layout.margin_y, 10);
  // The frame is the client area less one margin on each side, and the plot lies one more margin
  // inside it.
  EXPECT_EQ(curve.layout.axis_rect, (ui::Rect{20, 10, 280, 140}));
  EXPECT_EQ(curve.layout.plot_rect, (ui::Rect{40, 20, 260, 130}));
  EXPECT_DOUBLE_EQ(curve.layout.distance_per_pixel, 200.0 / 220);
  // Margin 20 plus plot width 220.
  EXPECT_EQ(curve.last_column(), 240);

  // An empty client: no plot, no drags, the scale kept.
  curve.Resize(0, 150);
  EXPECT_FALSE(curve.has_plot());
  EXPECT_DOUBLE_EQ(curve.layout.distance_per_pixel, 200.0 / 220);
  EXPECT_EQ(curve.Hover(100, 20, kLinearFog), FogCurve::kNone);
  // The grab is set by hand to show that Press gives nothing without a plot even when something is
  // grabbed.
  curve.grab = FogCurve::kStartLine;
  EXPECT_FALSE(curve.Press(100, 20, kLinearFog));
}

struct RatioCase {
  FogCurveInput input;
  double distance, ratio;
};

TEST(FogCurveRatio, ThreeTypesHeldToZeroOne) {
  // Worked values: linear at 25 is (100 - 25) / 100 = 0.75, and at 150 it is -0.5, held to 0.
  // Start 50 at distance 10 gives 90 / 50 = 1.8, held to 1. With start = end the division by zero
  // gives plus infinity, an undefined value and minus infinity in turn. A density of -1 gives a
  // huge ratio, held to 1. The squared type with 0.1 has 0.01 x 100 = 1 as its exponent, the same
  // as the plain type with 0.01.
  const RatioCase cases[] = {
      {{kLinearFog, 0, 100}, 0, 1},
      {{kLinearFog, 0, 100}, 25, 0.75},
      {{kLinearFog, 0, 100}, 150, 0},
      {{kLinearFog, 50, 100}, 10, 1},
      // Start = end: 1 before the end, 0 at and beyond it.
      {{kLinearFog, 100, 100}, 99.9, 1},
      {{kLinearFog, 100, 100}, 100, 0},
      {{kLinearFog, 100, 100}, 100.1, 0},
      {{kExpFog, 0.01, 0}, 100, 1 / std::pow(2.7, 1.0)},
      {{kExpFog, -1, 0}, 100, 1},
      {{kExp2Fog, 0.1, 0}, 100, 1 / std::pow(2.7, 1.0)},
      {{3, 0.1, 100}, 10, 0},
      {{kNoFogMode, 0.1, 100}, 10, 0},
  };
  for (const RatioCase& c : cases)
    EXPECT_NEAR(FogRatio(c.input, c.distance), c.ratio, 1e-12)
        << c.input.mode << " " << c.input.first << " " << c.input.end << " at " << c.distance;
}

TEST(FogCurveColumns, LinearFallsToTheBottomAtItsEndAndStaysThere) {
  const FogCurve curve = Curve(200);
  const FogCurveInput linear{kLinearFog, 0, 100};
  // Column 1 is distance 0.909, ratio 0.9909 and height 109, so the top is about 21; rounding just
  // before the truncation may make it 20.
  EXPECT_LE(curve.ColumnTop(1, linear), 21);
  int previous = 0;
  for (int i = curve.first_column(); i <= curve.last_column(); ++i) {
    const int top = curve.ColumnTop(i, linear);
    // Rows count downwards, so a falling ratio means a top that never gets smaller.
    EXPECT_GE(top, previous) << "column " << i;
    previous = top;
    // Distance 100 is column 110.
    if (i >= 110) EXPECT_EQ(top, 130) << "column " << i;
    // Column 110 is distance 110 x 200 / 220 = 100, where the ratio is 0 and the top is the plot
    // bottom, 130. The filled span stops at row 129 and so keeps one pixel.
    const FogCurve::Span rows = curve.FilledRows(i, linear);
    EXPECT_EQ(rows.bottom, 129);
    if (i >= 110) EXPECT_EQ(rows.top, 129) << "a single pixel on the bottom";
  }
  // Column 109 still has a height of about one pixel: ratio 0.00909 x 110.
  EXPECT_LT(curve.ColumnTop(109, linear), 130);
}

TEST(FogCurveDrag, LinearLinesWriteStartAndEnd) {
  FogCurve curve = Curve(200);
  // Row 80 is 60 pixels from the top line and 50 from the bottom line, beyond the reach of 5; rows
  // 24 and 126 are 4 away.
  EXPECT_EQ(curve.Hover(100, 80, kLinearFog), FogCurve::kNone);
  EXPECT_EQ(curve.Hover(100, 24, kLinearFog), FogCurve::kStartLine);
  EXPECT_EQ(curve.Hover(100, 126, kLinearFog), FogCurve::kEndLine);
  EXPECT_EQ(curve.Hover(100, 17, kExpFog), FogCurve::kNone) << "the point only inside the plot";

  // The start line dragged left of the plot writes 0.
  curve.Hover(100, 20, kLinearFog);
  std::optional<FogEditText> edit = curve.Press(100, 20, kLinearFog);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->edit, kFogFirst);
  // x 5 lies 35 pixels left of the plot, about -31.8 in distance; the text is held at 0. Row 60
  // does not matter, as a start line keeps the ratio 1.
  edit = curve.Drag(5, 60, kLinearFog);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->edit, kFogFirst);
  EXPECT_EQ(edit->text, "0");
  ASSERT_TRUE(curve.point);
  EXPECT_EQ(curve.point->ratio, 1.0);
  curve.Release();
  EXPECT_FALSE(curve.dragging);
  EXPECT_FALSE(curve.point);

  // The end line to column 110: distance 100.
  curve.Hover(0, 130, kLinearFog);
  // x 0 is left of the plot, yet the end line is taken there: the linear lines can be grabbed
  // outside the plot's width.
  curve.Press(0, 130, kLinearFog);
  // (150 - 40) x 200 / 220 = 100; row 0 is ignored and the ratio stays 0.
  edit = curve.Drag(150, 0, kLinearFog);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->edit, kFogEnd);
  EXPECT_EQ(edit->text, "100");
  EXPECT_EQ(curve.point->ratio, 0.0);
}

TEST(FogCurveDrag, ExponentialPointWritesTheDensity) {
  FogCurve curve = Curve(200);
  // Half the greatest distance (x 150) at ratio 0.5 (y 75).
  ASSERT_EQ(curve.Hover(150, 75, kExpFog), FogCurve::kPoint);
  std::optional<FogEditText> edit = curve.Press(150, 75, kExpFog);
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->edit, kFogFirst);
  const double density = EditNumber(edit->text);
  // The drag solves with the natural logarithm: e^(-100 k) = 0.5 gives k = 0.00693.
  EXPECT_NEAR(density, std::log(2.0) / 100, 1e-14);
  // Drawn with the base 2.7, the curve passes just above that point.
  EXPECT_EQ(curve.ColumnTop(110, {kExpFog, density, 0}), 74);

  edit = curve.Drag(150, 75, kExp2Fog);
  ASSERT_TRUE(edit);
  // Here k squared times 100 must equal ln 2, hence the root, about 0.0833.
  EXPECT_NEAR(EditNumber(edit->text), std::sqrt(std::log(2.0) / 100), 1e-13);

  // Distance 0 or less, ratio 0 or above 1: ignored.
  EXPECT_FALSE(curve.Drag(40, 75, kExpFog));
  EXPECT_FALSE(curve.Drag(30, 75, kExpFog));
  EXPECT_FALSE(curve.Drag(150, 130, kExpFog));
  EXPECT_FALSE(curve.Drag(150, 19, kExpFog));
  // Row 20 is a ratio of exactly 1, the upper limit, which still counts; row 19 would be 111 /
  // 110.
  EXPECT_TRUE(curve.Drag(150, 20, kExpFog));
}

TEST(FogCurveText, ShortNumbers) {
  // The zeros before the decimal point must survive the trimming.
  EXPECT_EQ(FogNumberText(1000000.0), "1000000");
  EXPECT_EQ(FogNumberText(0.5), "0.5");
  // Six decimals make this "0.000000", which trims to "0." and then to "0".
  EXPECT_EQ(FogNumberText(0.0000001), "0");
  EXPECT_EQ(FogNumberText(-2.25), "-2.25");
}

// --- The dialog on its own.
class FogDialog : public testing::EditorTest {
 protected:
  static FogRecord Fog(int on, int mode, double start, double end, double density) {
    FogRecord fog{};
    InitFog(&fog);
    // No control shows this value or the colour's kind 7.
    fog.Reserved = 0x12345678;
    fog.On = on;
    fog.Mode = mode;
    fog.Color = {7, 10, 20, 30};
    fog.Start = start;
    fog.End = end;
    fog.Density = density;
    return fog;
  }
};

TEST_F(FogDialog, LayoutFollowsTheType) {
  CFogDlg dialog;
  dialog.fog = Fog(0, kLinearFog, 10, 2500.5, 0.25);
  dialog.Open();
  EXPECT_TRUE(dialog.Checked(kFogLinear));
  EXPECT_FALSE(dialog.Checked(kFogOn));
  // The dialog's edits keep the decimal point, unlike the text a curve drag writes ("100").
  EXPECT_EQ(dialog.Text(kFogFirst), "10.");
  EXPECT_EQ(dialog.Text(kFogEnd), "2500.5");
  EXPECT_TRUE(dialog.Visible(kFogStartLabel));
  EXPECT_FALSE(dialog.Visible(kFogDensityLabel));
  EXPECT_TRUE(dialog.Visible(kFogEnd));
  EXPECT_EQ(dialog.Text(kFogRed), "10");
  EXPECT_EQ(dialog.Control(kFogBlueSlider).position, 30);
  EXPECT_EQ(dialog.Control(kFogBlueSlider).maximum, 255);
  EXPECT_FALSE(dialog.Checked(kFogOn)) << "filling is not editing";

  // Choosing a type must release the old button, swap the captions and refill the shared edit with
  // the density.
  dialog.UserSetChecked(kFogExp2, true);
  EXPECT_EQ(dialog.fog.Mode, kExp2Fog);
  EXPECT_FALSE(dialog.Checked(kFogLinear));
  EXPECT_EQ(dialog.Text(kFogFirst), "0.25");
  EXPECT_FALSE(dialog.Visible(kFogStartLabel));
  EXPECT_TRUE(dialog.Visible(kFogDensityLabel));
  for (int id : {kFogEndLabel, kFogEnd, kFogZeroEnd, kFogEvaluateEnd}) EXPECT_FALSE(dialog.Visible(id));
  dialog.UserSetText(kFogFirst, "0.5");
  EXPECT_EQ(dialog.fog.Density, 0.5);
  EXPECT_EQ(dialog.fog.Start, 10) << "the start keeps its value";
}

TEST_F(FogDialog, AnUnknownTypePressesNoButtonUntilOneIsChosen) {
  CFogDlg dialog;
  // Mode 3 is none of the known types 1, 2 and 4.
  dialog.fog = Fog(1, 3, 10, 20, 0.5);
  dialog.Open();
  for (int id : {kFogLinear, kFogExp, kFogExp2}) EXPECT_FALSE(dialog.Checked(id));
  // The layout step returns early for such a mode, so nothing is hidden and the edit stays empty.
  for (int id : {kFogStartLabel, kFogDensityLabel, kFogEnd, kFogFirst}) EXPECT_TRUE(dialog.Visible(id));
  EXPECT_EQ(dialog.Text(kFogFirst), "");
  EXPECT_EQ(dialog.CurveInput().mode, kNoFogMode);
  // With no known type the number has no field to go to.
  dialog.UserSetText(kFogFirst, "99");
  EXPECT_EQ(dialog.fog.Start, 10);
  EXPECT_EQ(dialog.fog.Density, 0.5);

  dialog.UserSetChecked(kFogExp, true);
  EXPECT_EQ(dialog.fog.Mode, kExpFog);
  EXPECT_EQ(dialog.Text(kFogFirst), "0.5");
  EXPECT_FALSE(dialog.Visible(kFogEnd));
}

TEST_F(FogDialog, ColourEditsClampAndSlidersSwitchTheFogOn) {
  CFogDlg dialog;
  dialog.fog = Fog(0, kLinearFog, 0, 100, 0);
  int swatch_repaints = 0;
  dialog.repaint_swatch = [&] { ++swatch_repaints; };
  dialog.Open();
  dialog.UserSetText(kFogRed, "300");
  EXPECT_EQ(dialog.fog.Color.R, 255);
  EXPECT_EQ(dialog.Control(kFogRedSlider).position, 255);
  EXPECT_GT(swatch_repaints, 0);
  EXPECT_EQ(dialog.fog.On, 1) << "bEditCheck ticks the switch";
  EXPECT_TRUE(dialog.Checked(kFogOn));
  dialog.UserSetText(kFogGreen, "-5");
  EXPECT_EQ(dialog.fog.Color.G, 0);
  dialog.UserSetText(kFogGreen, "abc");
  EXPECT_EQ(dialog.fog.Color.G, 0);

  // Switching the fog off is not taken as an edit that would tick it again.
  dialog.UserSetChecked(kFogOn, false);
  EXPECT_EQ(dialog.fog.On, 0);
  // The slider's position goes into the edit, and the edit's change then reaches the record.
  dialog.UserSetPosition(kFogBlueSlider, 128);
  EXPECT_EQ(dialog.Text(kFogBlue), "128");
  EXPECT_EQ(dialog.fog.Color.B, 128);
  EXPECT_EQ(dialog.fog.On, 1) << "a slider moved switches the fog on";

  // Changed while the dialog is open; the next edit already leaves the switch alone.
  profile.WriteInt("General", "bEditCheck", 0);
  dialog.UserSetChecked(kFogOn, false);
  dialog.UserSetText(kFogFirst, "12");
  EXPECT_EQ(dialog.fog.Start, 12);
  EXPECT_EQ(dialog.fog.On, 0);
  dialog.UserSetText(kFogFirst, "zwölf");
  EXPECT_EQ(dialog.fog.Start, 0) << "not a number: 0";
  EXPECT_EQ(dialog.fog.Color.Kind, 7) << "the kind byte is carried";
}

TEST_F(FogDialog, ButtonsAndTheColourDialog) {
  CFogDlg dialog;
  dialog.fog = Fog(0, kLinearFog, 5, 100, 0);
  std::optional<ui::Rgb> offered;
  dialog.choose_color = [&](ui::Rgb start) -> std::optional<ui::Rgb> {
    offered = start;
    return ui::MakeRgb(1, 2, 3);
  };
  dialog.Open();
  dialog.PressButton(kFogChooseColor);
  // The chooser starts from the record's colour.
  EXPECT_EQ(offered, ui::MakeRgb(10, 20, 30));
  EXPECT_EQ(dialog.Text(kFogGreen), "2");
  EXPECT_EQ(dialog.fog.Color.B, 3);
  dialog.PressButton(kFogZeroFirst);
  EXPECT_EQ(dialog.fog.Start, 0);
  dialog.UserSetText(kFogEnd, "2*50+1");
  dialog.PressButton(kFogEvaluateEnd);
  EXPECT_EQ(dialog.fog.End, 101);
}

TEST_F(FogDialog, CurveDragsWriteTheEditsAndTheMaximumIsKept) {
  CFogDlg dialog;
  dialog.fog = Fog(0, kLinearFog, 0, 100, 0);
  dialog.Open();
  EXPECT_EQ(dialog.curve.layout.max_distance, kDefaultFogMax);
  ui::SetModalRunner([](ui::DialogModel& model) {
    EXPECT_EQ(model.template_id(), lights::kValueEditDialog);
    model.Open();
    // The value dialog starts from the curve's current greatest distance.
    EXPECT_EQ(model.Text(lights::kValueEdit), "1000000");
    model.UserSetText(lights::kValueEdit, "200");
    model.PressButton(1);
    return model.result();
  });
  dialog.curve.Resize(300, 150);
  dialog.CurveEditMaximum();
  EXPECT_DOUBLE_EQ(dialog.curve.layout.distance_per_pixel, 200.0 / 220);

  // Row 128 is 2 pixels from the bottom line at 130. This move has to come before the press, which
  // uses the grab it finds.
  dialog.CurveMove(100, 128);  // over the end line
  EXPECT_EQ(dialog.curve.grab, FogCurve::kEndLine);
  dialog.CurvePress(100, 128);
  dialog.CurveMove(95, 128);
  // (95 - 40) x 200 / 220 = 50.
  EXPECT_EQ(dialog.Text(kFogEnd), "50");
  EXPECT_EQ(dialog.fog.End, 50);
  EXPECT_EQ(dialog.fog.On, 1);
  dialog.CurveRelease();
  EXPECT_FALSE(dialog.curve.point);

  dialog.UserSetChecked(kFogExp, true);
  dialog.CurveMove(150, 75);
  // The press alone sets the density, because a drag is applied as soon as it begins.
  dialog.CurvePress(150, 75);
  EXPECT_NEAR(dialog.fog.Density, std::log(2.0) / 100, 1e-14);
}

}  // namespace
}  // namespace render::fog
