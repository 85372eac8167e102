// "フォグ設定" (474) on Qt: the fog curve window, painted into an image that
// is then copied to the screen and handing the mouse to the dialog; the
// colour sliders (0-255, a tick every 16, page 16), the swatch and the
// system colour dialog behind "参照(&F)".
#pragma once

#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include "render/fog/fog_dialog.h"

namespace render::fog {

// The curve window's picture at the curve's layout size: frame, axes with
// arrow heads and ticks, labels, the filled curve and, while dragging, the
// dragged distance and ratio. Empty size: a null image.
QImage PaintFogCurve(const FogCurve& curve, const FogCurveInput& input, const QFont& font);

class FogCurveWidget : public QWidget {
  Q_OBJECT

 public:
  FogCurveWidget(CFogDlg& dialog, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void ShowGrabCursor();
  CFogDlg& dialog_;
};

// Registers the windows of 474 with the dialog widgets.
void InstallFogWidgets();

}  // namespace render::fog
