/*
 * Lookups reject a bad index first, then let Refresh compare generations, and only then read the
 * table and build the slot if its made flag is off. Pens and brushes share one generation number,
 * so a change to it drops both sets. The old objects stay in their arrays until the next lookup
 * overwrites them.
 */
#include "view/qt/color_pen_cache.h"

QColor ToQColor(ColorValue color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QPen ToQPen(const PenDescription& description) {
  static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                             Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
  if (!description.exists) return QPen(Qt::NoPen);
  // An out-of-range style draws solid: -1 becomes index 0, Qt::SolidLine.
  int style = description.style >= 0 && description.style < kPenStyleCount ? description.style : 0;
  QPen pen(ToQColor(description.color));
  pen.setStyle(kStyles[style]);
  pen.setWidth(description.width);
  // Cosmetic keeps the width in device pixels whatever the painter's scale.
  pen.setCosmetic(true);
  return pen;
}

void ColorPenCache::Refresh() {
  if (generation_ == table_->generation) return;
  // The table changed: every description may differ, so make pens again.
  for (auto& row : pen_made_) row.fill(false);
  brush_made_.fill(false);
  generation_ = table_->generation;
}

const QPen& ColorPenCache::Pen(int row, int style) {
  if (row < 0 || row >= kPenRowCount || style < 0 || style >= kPenStyleCount) return no_pen_;
  Refresh();
  const PenDescription& description = table_->pens[row][style];
  if (!description.exists) return no_pen_;
  if (!pen_made_[row][style]) {
    pens_[row][style] = ToQPen(description);
    pen_made_[row][style] = true;
    ++pens_made_;
  }
  // The reference points into the cache, so a later call after a table change can overwrite this
  // pen.
  return pens_[row][style];
}

const QBrush& ColorPenCache::Brush(int row) {
  if (row < 0 || row >= kPenRowCount) return no_brush_;
  Refresh();
  const BrushDescription& description = table_->brushes[row];
  if (!description.exists) return no_brush_;
  if (!brush_made_[row]) {
    brushes_[row] = QBrush(ToQColor(description.color));
    brush_made_[row] = true;
  }
  return brushes_[row];
}
