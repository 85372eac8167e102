/*
 * Puts the fog dialog's curve, colour sliders, swatch and type-dependent captions on Qt.
 * MakeFogWidget builds them for the dialog's picture controls and leaves callbacks in the dialog,
 * through which the dialog asks for repaints and learns of a slider drag. Mouse events on the
 * curve go to the dialog, which changes its edits; the next paint reads the curve's input from the
 * controls again. The curve widget must be made before the sliders, since they look it up and
 * extend the drag check it resets.
 */
#include "render/fog/qt/fog_widgets.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QApplication>

#include "render/preview/qt/preview_painting.h"
#include "ui/qt/color_dialogs.h"
#include "ui/qt/dialog_widget.h"
#include "ui/qt/small_controls.h"

namespace render::fog {

// Paints from the layout and input alone and changes neither. A window too small for a plot still
// gets its background and frame.
QImage PaintFogCurve(const FogCurve& curve, const FogCurveInput& input, const QFont& font) {
  const lights::CurveLayout& l = curve.layout;
  const int w = l.client_rect.width(), h = l.client_rect.height();
  if (w <= 0 || h <= 0) return {};
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(QApplication::palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.setFont(font);

  // The frame: white with a sunken edge in the system's 3-D colours.
  const ui::Rect& a = l.axis_rect;
  painter.fillRect(a.left, a.top, a.width(), a.height(), Qt::white);
  preview::DrawSunkenBorder(painter, a.width(), a.height(), a.left, a.top);
  if (!curve.has_plot()) return image;

  const ui::Rect& p = l.plot_rect;
  preview::DrawCurveAxes(painter, a, p);

  // The curve, column by column, filled down to the axis.
  for (int i = curve.first_column(); i <= curve.last_column(); ++i) {
    const FogCurve::Span rows = curve.FilledRows(i, input);
    // Columns run past the plot's right edge by the margin: in a window 300 wide, column 240 lies
    // at x 280, the right edge of the frame.
    painter.drawLine(p.left + i, rows.bottom, p.left + i, rows.top);
  }

  const QFontMetrics metrics(font);
  const int line = metrics.height();
  auto right_aligned = [&](int right, int y, const QString& text) {
    // drawText takes the baseline, so the ascent is added to let callers give the top of the text.
    painter.drawText(right - metrics.horizontalAdvance(text), y + metrics.ascent(), text);
  };
  auto centred = [&](int centre, int y, const QString& text) {
    painter.drawText(centre - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
  };
  // Half a line up centres the label on the level it names.
  right_aligned(p.left - 2, p.bottom - line / 2, QStringLiteral("0.0"));
  right_aligned(p.left - 2, p.top - line / 2, QStringLiteral("1.0"));
  centred(p.right, p.bottom + 2, QString::fromStdString(FogNumberText(l.max_distance)));
  right_aligned(p.left - 2, (p.top + p.bottom) / 2 - line / 2, QStringLiteral("割合"));
  centred((p.left + p.right) / 2, p.bottom + 2, QStringLiteral("距離"));
  if (curve.dragging && curve.point)
    centred(w / 2, 3,
            QString::fromStdString(FogNumberText(curve.point->distance) + " , " +
                                   FogNumberText(curve.point->ratio)));
  return image;
}

// ---------------------------------------------------------------------------
FogCurveWidget::FogCurveWidget(CFogDlg& dialog, QWidget* parent) : QWidget(parent), dialog_(dialog) {
  // Qt no longer clears the background, so paintEvent must cover the whole widget; both of its
  // branches do.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, moves would arrive only with a button held, and no grab would be found
  // before a press.
  setMouseTracking(true);
}

void FogCurveWidget::resizeEvent(QResizeEvent*) {
  // The layout must match the widget's size, since both the painted image and the mouse positions
  // are based on it.
  dialog_.curve.Resize(width(), height());
  update();
}

void FogCurveWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The input is read from the controls at each paint, so typed and dragged values show without a
  // copy kept here.
  const QImage image = PaintFogCurve(dialog_.curve, dialog_.CurveInput(), font());
  if (image.isNull())
    painter.fillRect(rect(), palette().color(QPalette::Window));
  else
    painter.drawImage(0, 0, image);
}

void FogCurveWidget::ShowGrabCursor() {
  if (dialog_.curve.grab != FogCurve::kNone)
    setCursor(preview::HandleCursor());
  else
    unsetCursor();
}

void FogCurveWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // The dialog goes first: it updates the grab from which the cursor is then chosen.
  dialog_.CurveMove(at.x(), at.y());
  ShowGrabCursor();
  update();
}

void FogCurveWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    dialog_.CurvePress(at.x(), at.y());
    update();
  } else if (event->button() == Qt::RightButton) {
    // Runs a modal dialog, so the lines below wait until it is closed.
    dialog_.CurveEditMaximum();
    update();
  }
  QWidget::mousePressEvent(event);
}

void FogCurveWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dialog_.CurveRelease();
    ShowGrabCursor();
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
namespace {

constexpr int kSliderIds[] = {kFogRedSlider, kFogGreenSlider, kFogBlueSlider};

// A caption whose "&" moves the focus to its edit; the edit is made after
// the caption, so the caption finds it when it is first shown.
class CaptionLabel : public QLabel {
 public:
  CaptionLabel(const QString& text, int edit_id, QWidget* parent)
      : QLabel(text, parent), edit_id_(edit_id) {
    setTextFormat(Qt::PlainText);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    // Once an edit is found it is kept, and later shows skip the search up the parents.
    if (!buddy())
      for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* dialog = qobject_cast<ui::DialogWidget*>(w)) {
          setBuddy(dialog->ControlWidget(edit_id_));
          break;
        }
    QLabel::showEvent(event);
  }

 private:
  int edit_id_;
};

// Makes the widget for one control of the template. A null result means that the model is not a
// fog dialog or the control is none of those handled here.
QWidget* MakeFogWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CFogDlg*>(&model);
  if (!dialog) return nullptr;
  if (control.id == kFogCurveFrame) {
    auto* widget = new FogCurveWidget(*dialog, parent);
    widget->setMinimumSize(360, 150);
    // The callback lives in the dialog and may outlast the widget; the guarded pointer turns null
    // when the widget is deleted, and the call then does nothing.
    QPointer<QWidget> guard(widget);
    dialog->repaint_curve = [guard] {
      if (guard) guard->update();
    };
    // The sliders of this window, made after it, chain in again.
    dialog->slider_dragging = nullptr;
    // A chooser set beforehand is kept.
    if (!dialog->choose_color)
      dialog->choose_color = [](ui::Rgb start) { return ui::ChooseSystemColor(start); };
    return widget;
  }
  if (control.id == kFogStartLabel || control.id == kFogDensityLabel || control.id == kFogEndLabel)
    return new CaptionLabel(QString::fromStdString(control.text),
                            control.id == kFogEndLabel ? kFogEnd : kFogFirst, parent);
  if (control.id == kFogSwatch) {
    auto* swatch = new ui::ColorSwatch(parent);
    swatch->color_a = swatch->color_b = dialog->SwatchColor();
    swatch->setMinimumSize(60, 24);
    QPointer<ui::ColorSwatch> guard(swatch);
    // The plain dialog pointer is sound here because the callback is stored in that same dialog.
    dialog->repaint_swatch = [guard, dialog] {
      if (!guard) return;
      guard->color_a = guard->color_b = dialog->SwatchColor();
      guard->update();
    };
    return swatch;
  }
  for (int id : kSliderIds) {
    if (control.id != id) continue;
    auto* slider = new ui::ColorSlider(parent);
    slider->setRange(0, 255);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setTickInterval(16);
    slider->setSingleStep(1);
    slider->setPageStep(16);
    // Set before the signal is connected, so the first position does not come back as a user's
    // move.
    slider->setValue(dialog->Control(id).position);
    slider->setMinimumWidth(160);
    // Finds the curve by its type in the same top-level window; without a parent there is no link.
    slider->linked = parent ? parent->window()->findChild<FogCurveWidget*>() : nullptr;
    QObject::connect(slider, &QSlider::valueChanged, slider, [dialog, id](int value) {
      // The dialog's own moves come back here with its position: no change.
      if (dialog->Control(id).position != value) dialog->UserSetPosition(id, value);
    });
    // While a slider is dragged the curve waits; it repaints on release.
    QPointer<ui::ColorSlider> guard(slider);
    // Each slider wraps the check of the one before it, so after red, green and blue the answer is
    // true if any of the three is being dragged. The curve's reset keeps the chain from growing
    // when the window is built again.
    std::function<bool()> before = dialog->slider_dragging;
    dialog->slider_dragging = [guard, before] {
      return (guard && guard->dragging) || (before && before());
    };
    return slider;
  }
  return nullptr;
}

}  // namespace

// To be called before a fog dialog's widgets are built, as the factory is what makes its pictures.
void InstallFogWidgets() { ui::DialogWidget::SetPictureFactory(kFogDialog, MakeFogWidget); }

}  // namespace render::fog
