// The control face recipes drawn with a QPainter.
#pragma once

#include "ui/canvas.h"

class QPainter;
class QColor;

namespace ui {

QColor ToQColor(Rgb color);

class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(QPainter& painter) : painter_(painter) {}
  void Fill(const Rect& rect, Rgb color) override;
  void Frame(const Rect& rect, Rgb color) override;
  void Line(int x0, int y0, int x1, int y1, Rgb color) override;
  void Ellipse(const Rect& rect, Rgb pen, bool null_pen) override;
  void Text(int x, int y, std::string_view utf8, Rgb color) override;
  void Invert(const Rect& rect) override;

 private:
  QPainter& painter_;
};

}  // namespace ui
