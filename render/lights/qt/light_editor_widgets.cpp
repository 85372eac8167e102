/*
 * Provides the Qt widgets for the picture controls of the spot light and attenuation dialogs:
 * light preview, cone diagram and attenuation curve. The widgets hold references to models in the
 * dialog, so resizing passes the new size to the model, painting reads it and mouse events change
 * it. The factories near the end choose a widget by control id and connect the dialog's repaint
 * callbacks to it. InstallLightEditorWidgets registers those factories and has to run before the
 * dialogs' widgets are built.
 */
#include "render/lights/qt/light_editor_widgets.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include "render/lights/spot_light_dialog.h"
#include "render/preview/qt/preview_painting.h"
#include "ui/qt/dialog_widget.h"

namespace render::lights {

using preview::DrawSunkenBorder;
using preview::HandleCursor;
using preview::PictureToImage;

namespace {
// QRect takes a width and height after the corner, not the right and bottom edges.
QRect ToQRect(const ui::Rect& r) { return QRect(r.left, r.top, r.width(), r.height()); }

// The Qt angle (degrees counter-clockwise from three o'clock, y up) of the
// radial from `centre` through `p`.
double RadialAngle(ui::Point centre, ui::Point p) {
  // Pixel y grows downwards, hence the minus sign. From centre (50, 50) a point at (50, 20) lies
  // straight up and gives 90 degrees. The result runs from -180 to 180.
  return std::atan2(-(p.y - centre.y), p.x - centre.x) * 180.0 / M_PI;
}
}  // namespace

// ---------------------------------------------------------------------------
LightPreviewWidget::LightPreviewWidget(LightPreview& preview, QWidget* parent)
    : QWidget(parent), preview_(preview) {
  // Qt does not clear the background with this attribute, so the painted picture has to cover the
  // widget.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Read once here because changeEvent reports later changes only.
  preview_.enabled = isEnabled();
}

void LightPreviewWidget::resizeEvent(QResizeEvent*) {
  preview_.UpdateLayout(width(), height());
  update();
}

void LightPreviewWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, PictureToImage(preview_.Paint()));
}

void LightPreviewWidget::mousePressEvent(QMouseEvent* event) {
  // Other buttons go to the base class; the right button opens the preview settings, and a repaint
  // follows only if the call returns true.
  if (event->button() != Qt::RightButton) return QWidget::mousePressEvent(event);
  if (EditLightPreviewSettings(preview_)) update();
}

void LightPreviewWidget::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    preview_.enabled = isEnabled();
    update();
  }
  QWidget::changeEvent(event);
}

// ---------------------------------------------------------------------------
SpotConeWidget::SpotConeWidget(SpotCone& cone, AngleText read, SetAngleText write, QWidget* parent)
    : QWidget(parent), cone_(cone), read_(std::move(read)), write_(std::move(write)) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends moves only while a button is down, and an edge could not be found
  // by hovering.
  setMouseTracking(true);
}

void SpotConeWidget::resizeEvent(QResizeEvent*) { cone_.UpdateLayout(width(), height()); }

void SpotConeWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  DrawSunkenBorder(painter, width(), height());
  // Until the cone has a layout, only the white ground and the border are drawn.
  if (!cone_.has_layout()) return;
  // Edge 2 is painted first, so the darker sector of edge 1 lies on top where the two overlap.
  const std::pair<int, QColor> cones[] = {{2, QColor(192, 192, 192)}, {1, QColor(128, 128, 128)}};
  for (const auto& [edge, colour] : cones) {
    // The angle text is read afresh on each paint, so the drawing follows the dialog's fields
    // without a copy of its own.
    const ConeSector sector = cone_.Sector(read_(edge));
    painter.setPen(QPen(colour, 1));
    painter.setBrush(colour);
    if (sector.shape == ConeSector::Shape::Line) {
      painter.drawLine(sector.from.x, sector.from.y, sector.to.x, sector.to.y);
    } else if (sector.shape == ConeSector::Shape::Pie) {
      const double from = RadialAngle(cone_.centre(), sector.from);
      // RadialAngle jumps at 180 degrees, so the plain difference can be negative. From 170 to
      // -170 it is -340, which the loop turns into 20. Equal angles become 360, a full disc.
      double span = RadialAngle(cone_.centre(), sector.to) - from;
      while (span <= 0) span += 360;
      // drawPie counts in sixteenths of a degree, with positive spans counter-clockwise; a span of
      // 20 degrees is passed as 320.
      painter.drawPie(ToQRect(cone_.cone_rect()), static_cast<int>(std::lround(from * 16)),
                      static_cast<int>(std::lround(span * 16)));
    }
  }
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::red);
  painter.drawEllipse(ToQRect(cone_.lamp_rect()));
}

void SpotConeWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // During a drag the edge found earlier stays selected and no hit test is made, so the pointer
  // may leave the edge without losing it.
  if (cone_.dragging) {
    if (cone_.hot_edge != 0) write_(cone_.hot_edge, cone_.DragText(p.x(), p.y()));
    return;
  }
  const std::string a = read_(1), b = read_(2);
  // The result is kept in the model because the press and release handlers depend on it.
  cone_.hot_edge = cone_.HitEdge(p.x(), p.y(), &a, &b);
  if (cone_.hot_edge != 0)
    setCursor(HandleCursor());
  else
    unsetCursor();
}

void SpotConeWidget::mousePressEvent(QMouseEvent* event) {
  // No hit test is made here: the drag takes the edge that the last move found, and a press away
  // from both edges starts nothing.
  if (event->button() == Qt::LeftButton && cone_.hot_edge != 0) cone_.dragging = true;
  QWidget::mousePressEvent(event);
}

void SpotConeWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Moves during a drag leave hot_edge alone, so it is still set here and the drag ends wherever
  // the button is released.
  if (event->button() == Qt::LeftButton && cone_.hot_edge != 0) {
    cone_.dragging = false;
    if (drag_ended) drag_ended();
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
AttenuationCurveWidget::AttenuationCurveWidget(CAttenuationDlg& dialog, QWidget* parent)
    : QWidget(parent), dialog_(dialog) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void AttenuationCurveWidget::resizeEvent(QResizeEvent*) {
  // The layout takes the new size before the repaint is requested, since painting and hit tests
  // both use it.
  dialog_.curve.layout.Resize(width(), height());
  update();
}

void AttenuationCurveWidget::paintEvent(QPaintEvent*) {
  const AttenuationCurve& curve = dialog_.curve;
  const CurveLayout& l = curve.layout;
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  DrawSunkenBorder(painter, width(), height());
  // In a widget too small for a plot, only the ground and border appear.
  if (l.plot_rect.IsEmpty()) return;

  const ui::Rect& a = l.axis_rect;
  const ui::Rect& p = l.plot_rect;
  const int axis_y = p.bottom, axis_x = p.left;
  preview::DrawCurveAxes(painter, a, p);

  // The curve, column by column, filled down to the axis.
  const Attenuation k = dialog_.EditedCoefficients();
  // Starts one pixel right of the axis and runs past the plot by the margin: a margin of 10 and a
  // width of 200 give columns 1 to 210. Columns without a value are skipped, and the lines end one
  // pixel above the horizontal axis.
  for (int m = 1; m <= l.margin_x + l.plot_width; ++m)
    if (const std::optional<int> top = curve.ColumnTop(m, k))
      painter.drawLine(p.left + m, p.bottom - 1, p.left + m, *top);

  const QFontMetrics metrics(font());
  const int line = metrics.height();
  // drawText places the baseline, so the ascent is added to let callers give the top of the text.
  // Both helpers measure the string to find its left edge.
  auto right_aligned = [&](int right, int y, const QString& text) {
    painter.drawText(right - metrics.horizontalAdvance(text), y + metrics.ascent(), text);
  };
  auto centred = [&](int centre, int y, const QString& text) {
    painter.drawText(centre - metrics.horizontalAdvance(text) / 2, y + metrics.ascent(), text);
  };
  if (curve.readout)
    centred(width() / 2, 3,
            QString::fromStdString(CurveLayout::ShortNumber(curve.readout->distance) + " , " +
                                   CurveLayout::ShortNumber(curve.readout->value)));
  right_aligned(axis_x - 1, axis_y + 1, QStringLiteral("0.0"));
  // Half a line height is taken off to centre the label on the top of the plot.
  right_aligned(axis_x - 1, p.top - line / 2, QStringLiteral("1.0"));
  centred(p.right, axis_y + 1, QString::fromStdString(CurveLayout::ShortNumber(l.max_distance)));
  right_aligned(axis_x - 1, (p.top + p.bottom) / 2 - line / 2, QStringLiteral("減衰"));
  centred((p.left + p.right) / 2, axis_y + 1, QStringLiteral("距離"));

  painter.setPen(Qt::red);
  painter.setBrush(Qt::red);
  // The handles come last to stay visible over the curve. The offset of 2 centres the 4 pixel dot
  // on its point, and a handle without a pixel position is left out.
  for (int i = 0; i < 2; ++i)
    if (const std::optional<ui::Point> at = curve.HandlePixel(i))
      painter.drawEllipse(at->x - 2, at->y - 2, 4, 4);
}

void AttenuationCurveWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    // The dialog handles the press, not the curve alone, because the plotted coefficients are
    // taken from the dialog.
    dialog_.CurvePress(p.x(), p.y());
    update();
  } else if (event->button() == Qt::RightButton) {
    dialog_.CurveEditMaximum();
    update();
  }
  QWidget::mousePressEvent(event);
}

void AttenuationCurveWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  // While dragging, each move goes to the dialog and is repainted, and the hover test below is
  // skipped.
  if (dialog_.curve.dragging) {
    dialog_.CurveMove(p.x(), p.y());
    update();
    return;
  }
  // A hit test only: the readout it leaves is cleared again.
  const bool over = dialog_.curve.HitTest(p.x(), p.y()) >= 0;
  dialog_.curve.readout.reset();
  if (over)
    setCursor(HandleCursor());
  else
    unsetCursor();
}

void AttenuationCurveWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dialog_.CurveRelease();
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------
namespace {

// Returns null for a model of another type or an unknown control id.
QWidget* MakeSpotWidget(const ui::ControlDecl& control, ui::DialogModel& model, QWidget* parent) {
  auto* dialog = dynamic_cast<CSpotLightDlg*>(&model);
  if (!dialog) return nullptr;
  if (control.id == kSpotPreview) {
    auto* widget = new LightPreviewWidget(dialog->preview, parent);
    widget->setMinimumSize(110, 110);
    // The callback stays in the dialog and may be called after the widget is gone. QPointer turns
    // null when the widget is destroyed, so the call then does nothing.
    QPointer<QWidget> guard(widget);
    dialog->repaint_preview = [guard] {
      if (guard) guard->update();
    };
    return widget;
  }
  if (control.id == kSpotConeWindow) {
    // The angles live in the dialog's two text fields: edge 1 reads and writes angle A, any other
    // edge angle B. The callbacks hold a plain pointer, so the dialog must outlive the widget.
    auto* widget = new SpotConeWidget(
        dialog->cone,
        [dialog](int edge) { return dialog->Text(edge == 1 ? kSpotAngleA : kSpotAngleB); },
        [dialog](int edge, const std::string& text) {
          dialog->UserSetText(edge == 1 ? kSpotAngleA : kSpotAngleB, text);
        },
        parent);
    widget->setMinimumSize(110, 110);
    // The light preview is repainted through this hook when a drag ends. The callback is tested at
    // that moment, so the two controls can be created in either order.
    widget->drag_ended = [dialog] {
      if (dialog->repaint_preview) dialog->repaint_preview();
    };
    QPointer<QWidget> guard(widget);
    dialog->repaint_cone = [guard] {
      if (guard) guard->update();
    };
    return widget;
  }
  return nullptr;
}

QWidget* MakeAttenuationWidget(const ui::ControlDecl& control, ui::DialogModel& model,
                               QWidget* parent) {
  auto* dialog = dynamic_cast<CAttenuationDlg*>(&model);
  if (!dialog) return nullptr;
  QWidget* widget = nullptr;
  if (control.id == kAttPreview) {
    widget = new LightPreviewWidget(dialog->preview, parent);
    widget->setMinimumSize(110, 110);
    QPointer<QWidget> guard(widget);
    dialog->repaint_preview = [guard] {
      if (guard) guard->update();
    };
  } else if (control.id == kAttCurve) {
    // Takes the whole dialog and not just its curve, since it needs the edited coefficients and
    // the press, move and release handlers.
    widget = new AttenuationCurveWidget(*dialog, parent);
    widget->setMinimumSize(360, 150);
    QPointer<QWidget> guard(widget);
    dialog->repaint_curve = [guard] {
      if (guard) guard->update();
    };
  }
  return widget;
}

}  // namespace

void InstallLightEditorWidgets() {
  // A factory is registered per dialog id, and each one then tells its own controls apart by
  // control id.
  ui::DialogWidget::SetPictureFactory(kSpotLightDialog, MakeSpotWidget);
  ui::DialogWidget::SetPictureFactory(kAttenuationDialog, MakeAttenuationWidget);
}

}  // namespace render::lights
