// The fog curve window painted offscreen and compared, column by column,
// with the curve's own geometry; the dialog's Qt controls driven by the
// mouse and the model.
#include "render/fog/qt/fog_widgets.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QSlider>

#include "render/preview/qt/preview_painting.h"
#include "render/preview/tests/editor_test_support.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::fog {
namespace {

// Delivers one mouse event synchronously: sendEvent returns after the widget has handled it, so a
// test can check the result on the next line. `button` is the button that changed and `held` the
// buttons down after the event, so a move passes NoButton first and a release passes NoButton
// last.
void Send(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}

class FogWindows : public testing::EditorTest {
 protected:
  void SetUp() override {
    // These values go in before a test calls Open(). Colour bytes two to four are red, green and
    // blue: the slider test reads 20 back as green.
    dialog.fog.Mode = kLinearFog;
    dialog.fog.Start = 0;
    dialog.fog.End = 100;
    dialog.fog.Color = {0, 10, 20, 30};
    profile.WriteString("Fog", "Max", "200.000000");
  }
  CFogDlg dialog;
};

TEST_F(FogWindows, TheCurveIsPaintedAsItsGeometrySays) {
  dialog.Open();
  FogCurveWidget widget(dialog);
  widget.resize(300, 150);
  QImage painted(300, 150, QImage::Format_RGB32);
  widget.render(&painted);
  const FogCurve& curve = dialog.curve;
  // The checks below write the plot's edges as plain numbers (x is 40 + i, rows end at 130), so a
  // different layout has to stop the test here.
  ASSERT_EQ(curve.layout.plot_rect, (ui::Rect{40, 20, 260, 130}));
  const FogCurveInput input = dialog.CurveInput();
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  for (int i = curve.first_column(); i <= curve.last_column(); ++i) {
    const int x = 40 + i;
    if (x >= 275) break;  // the arrow head and the frame's edge
    const FogCurve::Span rows = curve.FilledRows(i, input);
    for (int y = 22; y < 130; ++y) {
      const QRgb expected = y >= rows.top && y <= rows.bottom ? black : white;
      if (x == 260 && y >= 128) continue;  // the tick at the plot's right end
      // Differences in rows 22 to 30 are passed over; from row 31 down each pixel must match.
      if (painted.pixel(x, y) != expected && y > 30) {
        ADD_FAILURE() << "column " << i << " row " << y;
        // One wrong pixel ends the test, so a shifted curve gives one message and not thousands.
        return;
      }
    }
  }
  EXPECT_EQ(painted.pixel(45, 129), black) << "near distance 0 the column is full";
  EXPECT_EQ(painted.pixel(45, 40), black);
  // Column 160 of 220 on a range of 200 is distance 145, past the End of 100.
  EXPECT_EQ(painted.pixel(200, 129), black) << "beyond the end a single pixel";
  EXPECT_EQ(painted.pixel(200, 128), white);
  EXPECT_EQ(painted.pixel(100, 130), black) << "the distance axis";
  EXPECT_EQ(painted.pixel(40, 60), black) << "the ratio axis";

  // Nothing but the background in an empty window.
  EXPECT_TRUE(PaintFogCurve(FogCurve{}, input, widget.font()).isNull());
}

TEST_F(FogWindows, DraggingTheEndLineWritesTheEdit) {
  dialog.Open();
  FogCurveWidget widget(dialog);
  widget.resize(300, 150);
  widget.show();
  Send(&widget, QEvent::MouseMove, {100, 128}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(widget.cursor().shape(), preview::HandleCursor().shape());
  Send(&widget, QEvent::MouseButtonPress, {100, 128}, Qt::LeftButton, Qt::LeftButton);
  // x 95 is 55 columns right of the plot's left edge at 40, and 55 of 220 columns on a range of
  // 200 is distance 50.
  Send(&widget, QEvent::MouseMove, {95, 128}, Qt::NoButton, Qt::LeftButton);
  // The edit already holds the new distance while the button is down.
  EXPECT_EQ(dialog.Text(kFogEnd), "50");
  EXPECT_TRUE(dialog.curve.dragging);
  Send(&widget, QEvent::MouseButtonRelease, {95, 128}, Qt::LeftButton, Qt::NoButton);
  EXPECT_FALSE(dialog.curve.dragging);
  EXPECT_EQ(dialog.fog.End, 50);
}

TEST_F(FogWindows, SlidersSwatchAndEditsFollowEachOther) {
  InstallFogWidgets();
  dialog.Open();
  ui::DialogWidget window(dialog);
  auto* slider = qobject_cast<ui::ColorSlider*>(window.ControlWidget(kFogGreenSlider));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->maximum(), 255);
  EXPECT_EQ(slider->tickInterval(), 16);
  EXPECT_EQ(slider->pageStep(), 16);
  EXPECT_EQ(slider->value(), 20);
  ASSERT_NE(qobject_cast<FogCurveWidget*>(window.ControlWidget(kFogCurveFrame)), nullptr);
  EXPECT_EQ(slider->linked, window.ControlWidget(kFogCurveFrame));
  auto* swatch = qobject_cast<ui::ColorSwatch*>(window.ControlWidget(kFogSwatch));
  ASSERT_NE(swatch, nullptr);

  // One change runs through the whole chain: slider, edit text, fog colour, swatch. Red 10 and
  // blue 30 keep their values from SetUp.
  slider->setValue(200);
  EXPECT_EQ(dialog.Text(kFogGreen), "200");
  EXPECT_EQ(dialog.fog.Color.G, 200);
  EXPECT_EQ(swatch->color_a, ui::MakeRgb(10, 200, 30));
  // The other direction, with a number above the slider's maximum: 300 leaves the slider at 255,
  // and following the edit does not count as dragging.
  dialog.UserSetText(kFogGreen, "300");
  EXPECT_EQ(slider->value(), 255);
  EXPECT_FALSE(dialog.slider_dragging());
  window.Detach();
}

}  // namespace
}  // namespace render::fog
