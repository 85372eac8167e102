/*
 * Paints a drawing's records through a private copy of a view transform, with layer visibility
 * taken from a flag array instead of the drawing's own table. A caller prepares the flags and the
 * transform, may measure the shown primitives and fit the transform to their box, and then paints.
 * Measuring and painting apply the same hidden-layer test, so the box matches what appears. The
 * painter and canvas are borrowed: their transform, pen and brush are put back before painting
 * returns, also after a cancel.
 */
#include "view/drawing_picture.h"

#include <algorithm>

#include "document/attribute_tables.h"
#include "document/orvane_doc.h"
#include "geometry/record_walk.h"
#include "view/paint_pass.h"
#include "view/render/primitive_painter.h"
#include "view/render/view_furniture.h"

namespace view {

// Without a table the flags stay zero, which means shown and unlocked.
PictureLayerFlags PictureFlagsOf(const document::AttributeEntry* table) {
  PictureLayerFlags flags{};
  if (table == nullptr) return flags;
  for (int layer = 0; layer < 256; ++layer)
    flags[layer] = table[layer].bytes[document::layer_entry::kFlags];
  return flags;
}

// Only the hidden bit changes: flags 3 (hidden and locked) become 2 for the chosen layer, and 0
// becomes 1 for another. A layer outside 0-255 matches nothing and leaves all of them hidden.
PictureLayerFlags OnlyLayerShown(const PictureLayerFlags& flags, int layer) {
  PictureLayerFlags only = flags;
  for (int l = 0; l < 256; ++l) {
    if (l == layer)
      only[l] = static_cast<std::uint8_t>(only[l] & ~document::layer_entry::kHidden);
    else
      only[l] = static_cast<std::uint8_t>(only[l] | document::layer_entry::kHidden);
  }
  return only;
}

ViewTransform PictureTransform(const ViewTransform& view, int width, int height) {
  ViewTransform t = view;
  // A collapsed cell still gets a client of one pixel, so the transform never has an empty screen
  // rectangle.
  t.SetScreenRect(0, 0, std::max(width, 1), std::max(height, 1));
  // The window edges are kept in the view frame, as SetWorldWindow takes them.
  t.SetWorldWindow(view.m_WinXMin, view.m_WinYMin, view.m_WinXMax, view.m_WinYMax, 0);
  return t;
}

bool PictureExtents(const document::COrvaneDoc& doc, const PictureLayerFlags& layers,
                    Box3* box) {
  bool any = false;
  for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(doc.records(), doc.used_count())) {
    const geometry::PrimitiveRecord* r = doc.records() + p.index;
    const int layer = r->layer();
    // A layer number outside 0-255 has no flag byte and counts as shown, as it does in
    // PaintPicture.
    if (layer >= 0 && layer < 256 && (layers[layer] & document::layer_entry::kHidden)) continue;
    double b[6];
    doc.GetRecordExtentsIn(r, p.count, b, 0, 0);
    // The negated comparisons also drop boxes whose x or y limits are NaN, which would otherwise
    // spoil the running minimum and maximum.
    if (!(b[0] <= b[3]) || !(b[1] <= b[4])) continue;  // a type without extents
    // The first box seeds the result, so no artificial starting limits are needed. When the
    // function returns false, the caller's box has not been written.
    if (!any) {
      *box = {b[0], b[1], b[2], b[3], b[4], b[5]};
      any = true;
      continue;
    }
    for (int i = 0; i < 3; ++i) {
      (*box)[i] = std::min((*box)[i], b[i]);
      (*box)[i + 3] = std::max((*box)[i + 3], b[i + 3]);
    }
  }
  return any;
}

void FitPictureToBox(const Box3& box, ViewTransform* picture) {
  if (picture->m_nProjection != kPlan2D) {
    picture->ZoomExtents3D(box);
    return;
  }
  double x1 = box[0], y1 = box[1], x2 = box[3], y2 = box[4];
  if (picture->DrafterRotates()) {
    picture->RotateToView(x1, y1, &x1, &y1);
    picture->RotateToView(x2, y2, &x2, &y2);
  }
  // Turning can swap the order of the corners: a quarter turn may take (0, 0)-(4, 2) to (0,
  // 0)-(-2, 4), so the edges are sorted again into -2..0 and 0..4.
  picture->SetWorldWindow(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2),
                          1);
}

bool PaintPicture(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                  const geometry::PrimitiveRecord* records, int count,
                  const PictureLayerFlags& layers, const PictureOptions& options,
                  CancelSource* cancel) {
  const PixelRect client{static_cast<int>(picture.m_ScrLeft), static_cast<int>(picture.m_ScrTop),
                         static_cast<int>(picture.m_ScrRight),
                         static_cast<int>(picture.m_ScrBottom)};
  canvas.FillRect(client, options.background);
  const ViewTransform& own = painter.transform();
  painter.set_transform(picture);
  const PenDescription saved_pen = canvas.pen();
  const BrushDescription saved_brush = canvas.brush();
  canvas.SetBrush({});
  if (options.frame != nullptr) DrawPaperFrame(canvas, painter, *options.frame, false);
  if (options.origin_mark)
    DrawPointMark(canvas, picture, options.origin_x, options.origin_y, 0, options.origin_color,
                  options.origin_color);
  painter.BeginPass();
  // The interval counts records, not primitives. With 100 and primitives of 40 records, the sum
  // reaches 120 at the third one and the cancel source is asked then. A setting below 1 is raised
  // to 1.
  const int every = std::max(painter.settings().nESCCheck, 1);
  int since_poll = 0;
  bool finished = true;
  if (records != nullptr) {
    for (geometry::PrimitiveSpan p : geometry::WalkLivePrimitives(records, count)) {
      const geometry::PrimitiveRecord* r = records + p.index;
      const int layer = r->layer();
      const std::uint8_t flags = layer >= 0 && layer < 256 ? layers[layer] : 0;
      if (flags & document::layer_entry::kHidden) continue;
      // A primitive whose records run past the end is damaged: left out.
      if (r->type() < geometry::kFirstSystemType && r->nrec() > p.count) continue;
      const int mode = (flags & document::layer_entry::kLocked) ? kModeLocked : kModeNormal;
      painter.DrawPrimitive(canvas, r, p.count, PlainArgs(mode));
      since_poll += p.count;
      if (since_poll > every) {
        since_poll = 0;
        if (cancel != nullptr && cancel->StopRequested()) {
          finished = false;
          // Leaving only the loop lets EndPass, the outline and the restoring of pen, brush and
          // transform still run after a cancel.
          break;
        }
      }
    }
  }
  painter.EndPass(canvas);
  if (options.outline) {
    canvas.SetPen({true, 0, 0, Rgb(0, 0, 0)});
    canvas.MoveTo(client.left, client.top);
    // The right and bottom edges of the client are exclusive, so a width of 100 puts this corner
    // on column 99.
    canvas.LineTo(client.right - 1, client.top);
    canvas.LineTo(client.right - 1, client.bottom - 1);
    canvas.LineTo(client.left, client.bottom - 1);
    canvas.LineTo(client.left, client.top);
  }
  canvas.SetPen(saved_pen);
  canvas.SetBrush(saved_brush);
  painter.set_transform(own);
  return finished;
}

bool PaintDrawingPicture(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                         const document::COrvaneDoc& doc, const PictureLayerFlags& layers,
                         const PictureOptions& options, CancelSource* cancel) {
  return PaintPicture(canvas, painter, picture, doc.records(), doc.used_count(), layers, options,
                      cancel);
}

}  // namespace view
