// The small picture of the drawing in the stored-view dialog: a copy of the
// view's transform fitted to the drawing on the thumbnail's client area,
// every second visible primitive drawn in the locked colour, and the
// rectangle of each stored view in its slot's colour. The view itself is
// never touched.
#pragma once

#include "view/canvas.h"
#include "view/navigation/stored_views.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace view {
class PrimitivePainter;
}

namespace view::navigation {

// A copy of `view` on a client area of width x height pixels whose window
// shows the drawing box (minimum x, y, maximum x, y; turned into the view
// frame when the drafter turns the display) at the client's aspect ratio,
// enlarged by 1.1. A box of no width or no height keeps the view's window.
ViewTransform ThumbnailTransform(const ViewTransform& view, const double box[4], int width,
                                 int height);

// The drawing part: the background, then the first, third, fifth ... live
// primitive on a layer that is not hidden, in the locked draw mode, through
// `painter` (whose transform is set to `thumbnail`).
void PaintThumbnailDrawing(Canvas& canvas, PrimitivePainter& painter,
                           const document::COrvaneDoc& doc, const ViewTransform& thumbnail,
                           ColorValue back_color);

// The rectangle of every slot in use in its colour, then the selected
// slot's highlighted.
void PaintThumbnailSlots(Canvas& canvas, const ViewTransform& thumbnail, const StoredViews& views,
                         int selected);

// Inverts the pixels of a rectangle; a second call restores them.
void InvertPixelRect(Canvas& canvas, const view::PixelRect& rect);

}  // namespace view::navigation
