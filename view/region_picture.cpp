/*
 * Finds the client pixels that a bitmap of a region takes, and paints the region on a canvas with
 * a transform and colours of its own. Painting borrows the caller's painter: its colour tables,
 * container flag and shared pens are saved, replaced for one drawing pass and then put back. The
 * pen table's generation is the exception, since it moves on instead of returning to its old
 * number.
 */
#include "view/region_picture.h"

#include <algorithm>
#include <cmath>

#include "document/orvane_doc.h"
#include "view/color_pens.h"
#include "view/drawing_picture.h"
#include "view/render/primitive_painter.h"

namespace view {

bool CopyBitmapRect(const ViewTransform& view, double x1, double y1, double x2, double y2,
                    PixelRect* out) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
    return false;
  int ax, ay, bx, by;
  view.WorldToScreen(x1, y1, &ax, &ay, 0);
  view.WorldToScreen(x2, y2, &bx, &by, 0);
  const long long sx1 = std::min(ax, bx), sx2 = std::max(ax, bx);
  const long long sy1 = std::min(ay, by), sy2 = std::max(ay, by);
  // Both corner pixels belong to the region, hence the + 1. Corners at pixels 10 and 20 give 20 -
  // 10 + 1 + 1 = 12 columns from 9 up to, but not including, 21; corners at 0 and 20 give 21
  // columns from 0. The sums are long long so that far-off corners cannot overflow.
  const long long width = sx2 - sx1 + 1 + (sx1 > 0 ? 1 : 0);
  const long long height = sy2 - sy1 + 1 + (sy1 > 0 ? 1 : 0);
  if (width <= 4 || height <= 4) return false;
  const long long left = sx1 > 0 ? sx1 - 1 : sx1, top = sy1 > 0 ? sy1 - 1 : sy1;
  // Only what the client shows can be copied.
  const long long right = std::min<long long>(left + width, static_cast<long long>(view.m_ScrRight));
  const long long bottom =
      std::min<long long>(top + height, static_cast<long long>(view.m_ScrBottom));
  const long long l = std::max<long long>(left, static_cast<long long>(view.m_ScrLeft));
  const long long t = std::max<long long>(top, static_cast<long long>(view.m_ScrTop));
  // Tested again because clipping to the client can leave a sliver of a large region. `out` is
  // written only on success.
  if (right - l <= 4 || bottom - t <= 4) return false;
  *out = {static_cast<int>(l), static_cast<int>(t), static_cast<int>(right),
          static_cast<int>(bottom)};
  return true;
}

ViewTransform RegionPictureTransform(const ViewTransform& view, double x1, double y1, double x2,
                                     double y2, int cx, int cy) {
  ViewTransform picture = view;
  picture.SetScreenRect(0, 0, cx, cy);
  picture.SetWorldWindow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                         0);
  return picture;
}

void RegionPictureColors(DrawingTables* tables, bool by_print, bool black) {
  for (DrawingColor& c : tables->colors) {
    if (black) {
      // Black wins over `by_print`; with neither set the screen colours stay untouched.
      c.screen = Rgb(0, 0, 0);
    } else if (by_print) {
      const ColorValue p = c.print & 0xFFFFFF;
      if (tables->color_mode == 0) {
        c.screen = Rgb(0, 0, 0);
      } else if (tables->color_mode == 1) {
        // Weighted grey, truncated: a pure red of 255 gives 76.245 and so level 76.
        const double grey = 0.299 * RedOf(p) + 0.587 * GreenOf(p) + 0.114 * BlueOf(p);
        const int level = std::clamp(static_cast<int>(grey), 0, 255);
        c.screen = Rgb(level, level, level);
      } else {
        c.screen = p;
      }
    }
  }
}

void PaintRegionPicture(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                        const document::COrvaneDoc& doc, bool by_print, bool black,
                        ColorValue background) {
  PictureOptions options;
  options.background = background;
  PaintPictureInColors(canvas, painter, picture, doc, by_print, black, options);
}

void PaintPictureInColors(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                          const document::COrvaneDoc& doc, bool by_print, bool black,
                          const PictureOptions& options) {
  const DrawingTables saved_tables = painter.tables();
  const int saved_container = painter.container_draw;
  ColorPenTable& pens = painter.pens();
  const ColorPenTable saved_pens = pens;
  RegionPictureColors(&painter.tables(), by_print, black);
  // A container picture keeps its colours exact (none is swapped for one
  // that differs from the screen's background).
  painter.container_draw = 1;
  pens.DeleteAll();
  ++pens.generation;
  PaintDrawingPicture(canvas, painter, picture, doc, PictureFlagsOf(doc.layer_table()), options);
  // The saved table carries its old generation, so the number is taken from the pass and raised by
  // one. If the pass ends at 8, the restored pens get 9, a number that differs from the one the
  // picture's pens had.
  const std::uint64_t generation = pens.generation;
  pens = saved_pens;
  pens.generation = generation + 1;
  painter.container_draw = saved_container;
  painter.tables() = saved_tables;
}

}  // namespace view
