// Turns the application's pen and brush descriptions into Qt pens and
// brushes, made once per colour and style and kept until the table changes.
#pragma once

#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPen>

#include <array>
#include <cstdint>

#include "view/color_pens.h"

// The RGB part of a colour value (palette-relative or not).
QColor ToQColor(ColorValue color);
// A cosmetic pen of the description's style (5 is no pen).
QPen ToQPen(const PenDescription& pen);

class ColorPenCache {
 public:
  explicit ColorPenCache(const ColorPenTable& table = TheColorPenTable()) : table_(&table) {}

  // The pen of a row and style; Qt::NoPen for an empty slot.
  const QPen& Pen(int row, int style);
  // The brush of a row; Qt::NoBrush for an empty slot.
  const QBrush& Brush(int row);
  int pens_made() const { return pens_made_; }

 private:
  void Refresh();

  const ColorPenTable* table_;
  std::uint64_t generation_ = ~std::uint64_t{0};
  std::array<std::array<QPen, kPenStyleCount>, kPenRowCount> pens_;
  std::array<std::array<bool, kPenStyleCount>, kPenRowCount> pen_made_{};
  std::array<QBrush, kPenRowCount> brushes_;
  std::array<bool, kPenRowCount> brush_made_{};
  int pens_made_ = 0;
  QPen no_pen_{Qt::NoPen};
  QBrush no_brush_{Qt::NoBrush};
};
