// The control face recipes drawn with a QPainter.
#pragma once

#include <memory>

#include "ui/canvas.h"

class QPainter;
class QColor;
class QFont;
class QImage;
class QPixmap;

namespace ui {

QColor ToQColor(Rgb color);
QFont ToQFont(const CanvasFont& font);
// A packed device-independent bitmap as a picture; a null image when the
// bytes are no bitmap.
QImage DibToImage(const std::vector<std::uint8_t>& dib);
QImage DibToImage(const std::uint8_t* dib, std::size_t size);

class QtCanvas : public Canvas {
 public:
  explicit QtCanvas(QPainter& painter);
  // Defined in the source file, where QPixmap and QPainter are complete types, as the unique_ptr
  // members need for deleting them.
  ~QtCanvas() override;
  void Fill(const Rect& rect, Rgb color) override;
  void Frame(const Rect& rect, Rgb color) override;
  void Line(int x0, int y0, int x1, int y1, Rgb color) override;
  void Ellipse(const Rect& rect, Rgb pen, bool null_pen) override;
  void Text(int x, int y, std::string_view utf8, Rgb color) override;
  void Invert(const Rect& rect) override;
  void PushClip(const Rect& rect) override;
  void PopClip() override;
  void Polyline(const std::vector<Point>& points, Rgb color, int width) override;
  void TileDib(const Rect& area, const std::vector<std::uint8_t>& dib, int x, int y) override;
  void SelectFont(const CanvasFont& font) override;
  Size MeasureText(std::string_view utf8) override;
  bool BeginPicture(int width, int height) override;
  void EndPicture() override;
  void DrawPicture(int x, int y) override;

 private:
  // The existence of picture_painter_ is the whole switch between the two targets; text measuring
  // follows it too.
  QPainter& painter() { return picture_painter_ ? *picture_painter_ : surface_; }

  // Borrowed, so the painter must outlive the canvas.
  QPainter& surface_;
  // Stays after EndPicture, so it can be drawn repeatedly until the next BeginPicture replaces it.
  std::unique_ptr<QPixmap> picture_;
  // Declared after picture_ so that it is destroyed first, while its pixmap still exists.
  std::unique_ptr<QPainter> picture_painter_;
};

}  // namespace ui
