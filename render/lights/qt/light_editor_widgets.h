// The light editors' small windows on Qt: the floor preview, the spot cone
// window and the attenuation curve window, each painting from its core
// object and handing the mouse on to it; and the picture factories that put
// them into "スポット光設定" (30874) and "減衰設定" (470).
#pragma once

#include <QtWidgets/QWidget>

#include <functional>
#include <string>

#include "render/lights/attenuation_dialog.h"
#include "render/lights/light_preview.h"
#include "render/lights/spot_cone.h"

namespace render::lights {

class LightPreviewWidget : public QWidget {
  Q_OBJECT

 public:
  LightPreviewWidget(LightPreview& preview, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {120, 120}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  LightPreview& preview_;
};

// The cone window reads the angles from the dialog's edits and writes a
// dragged angle back into the edit of the grabbed edge.
class SpotConeWidget : public QWidget {
  Q_OBJECT

 public:
  using AngleText = std::function<std::string(int edge)>;  // 1 (a), 2 (b)
  using SetAngleText = std::function<void(int edge, const std::string& text)>;
  SpotConeWidget(SpotCone& cone, AngleText read, SetAngleText write, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {120, 120}; }
  // Called when a drag ends (the host repaints the floor preview beside it).
  std::function<void()> drag_ended;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  SpotCone& cone_;
  AngleText read_;
  SetAngleText write_;
};

class AttenuationCurveWidget : public QWidget {
  Q_OBJECT

 public:
  AttenuationCurveWidget(CAttenuationDlg& dialog, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {360, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  CAttenuationDlg& dialog_;
};

// Registers the windows of 30874 and 470 with the dialog widgets.
void InstallLightEditorWidgets();

}  // namespace render::lights
