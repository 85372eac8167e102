#include "app/qt/drawing_window.h"

#include <QtWidgets/QWidget>

namespace {

DrawingWidgetMaker& Maker() {
  static DrawingWidgetMaker maker;
  return maker;
}

}  // namespace

void SetDrawingWidgetMaker(DrawingWidgetMaker maker) { Maker() = std::move(maker); }

QWidget* MakeDrawingWidget(document::COrvaneDoc* doc, QWidget* parent) {
  if (Maker()) return Maker()(doc, parent);
  auto* widget = new QWidget(parent);
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, Qt::white);
  widget->setPalette(palette);
  widget->setMinimumSize(200, 150);
  return widget;
}
