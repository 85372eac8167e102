/*
 * Paints a miniature of the drawing with the stored views outlined on it. ThumbnailTransform makes
 * the fitted transform, and both paint functions must be given that same one so that outlines and
 * drawing agree. PaintThumbnailDrawing has to run first: it fills the background, and
 * PaintThumbnailSlots inverts pixels that are already there.
 */
#include "view/navigation/stored_view_thumbnail.h"

#include <algorithm>
#include <cmath>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "view/render/primitive_painter.h"

namespace view::navigation {

ViewTransform ThumbnailTransform(const ViewTransform& view, const double box[4], int width,
                                 int height) {
  ViewTransform t = view;
  // The client's right and bottom edges are one past its last pixel.
  t.SetScreenRect(0, 0, std::max(width, 1), std::max(height, 1));
  double x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
  if (!(x2 - x1 != 0) || !(y2 - y1 != 0)) return t;
  if (t.DrafterRotates()) {
    t.RotateToView(x1, y1, &x1, &y1);
    t.RotateToView(x2, y2, &x2, &y2);
  }
  // Turning may swap which corner is the smaller, hence the min and max. A 200 x 100 box on a
  // square client becomes 200 x 200, then 220 x 220 with the margin.
  t.SetWorldWindow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), 1);
  return t;
}

void PaintThumbnailDrawing(Canvas& canvas, PrimitivePainter& painter,
                           const document::COrvaneDoc& doc, const ViewTransform& thumbnail,
                           ColorValue back_color) {
  const view::PixelRect client{static_cast<int>(thumbnail.m_ScrLeft), static_cast<int>(thumbnail.m_ScrTop),
                         static_cast<int>(thumbnail.m_ScrRight),
                         static_cast<int>(thumbnail.m_ScrBottom)};
  canvas.FillRect(client, back_color);
  painter.set_transform(thumbnail);
  painter.BeginPass();
  const document::AttributeEntry* layers = doc.layer_table();
  bool draw = true;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    const int layer = r->layer();
    // Without a table, or with a layer number outside it, a primitive counts as visible.
    if (layers && layer >= 0 && layer < document::kAttributeTableSize &&
        (layers[layer].bytes[document::layer_entry::kFlags] & document::layer_entry::kHidden)) {
      continue;
    }
    if (draw) painter.DrawPrimitive(canvas, r, p.count, PlainArgs(kModeLocked));
    // Flipped only after the layer test, so hidden primitives use up no turn: of five with the
    // second hidden, the first and fourth are drawn.
    draw = !draw;
  }
  painter.EndPass(canvas);
}

void InvertPixelRect(Canvas& canvas, const view::PixelRect& rect) {
  const view::PixelRect clip = canvas.ClipBox();
  const view::PixelRect r{std::max(rect.left, clip.left), std::max(rect.top, clip.top),
                    std::min(rect.right, clip.right), std::min(rect.bottom, clip.bottom)};
  if (r.empty()) return;
  RgbImage image;
  if (!canvas.ReadPixels(r, &image)) return;
  // Taking 255 - byte twice gives the byte back: 200 becomes 55, then 200.
  for (std::uint8_t& byte : image.pixels) byte = static_cast<std::uint8_t>(255 - byte);
  canvas.WritePixels(r.left, r.top, image);
}

void PaintThumbnailSlots(Canvas& canvas, const ViewTransform& thumbnail, const StoredViews& views,
                         int selected) {
  const PenDescription saved = canvas.pen();
  for (int i = 0; i < kStoredViewSlots; ++i) {
    if (!SlotInUse(views[i])) continue;
    const navigation::PixelRect r = SlotRectangle(views[i], thumbnail);
    canvas.SetPen({true, 0, 0, kStoredViewColors[i]});
    canvas.MoveTo(r.left, r.top);
    canvas.LineTo(r.right, r.top);
    canvas.LineTo(r.right, r.bottom);
    canvas.LineTo(r.left, r.bottom);
    canvas.LineTo(r.left, r.top);
  }
  canvas.SetPen(saved);
  // Inversion comes after the outlines, so lines crossing the selected rectangle are inverted with
  // it; a `selected` of -1 or an unused slot highlights nothing.
  if (selected >= 0 && selected < kStoredViewSlots && SlotInUse(views[selected])) {
    const navigation::PixelRect r = SlotRectangle(views[selected], thumbnail);
    InvertPixelRect(canvas, {r.left, r.top, r.right, r.bottom});
  }
}

}  // namespace view::navigation
