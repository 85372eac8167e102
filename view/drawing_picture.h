// Small pictures of a drawing (layer cells, layer states, block previews):
// the drawing, or a run of its records, painted through a copy of a view's
// transform with a layer-flag table the caller gives. Hidden layers are
// left out and locked ones drawn in the locked colour; neither the view nor
// the drawing's own layer table is touched.
#pragma once

#include <array>
#include <cstdint>

#include "view/canvas.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
struct AttributeEntry;
}

namespace geometry {
struct PrimitiveRecord;
}

namespace view {

class CancelSource;
class PrimitivePainter;
struct PaperFrame;

// The flag byte (bit 0 hidden, bit 1 locked) of layers 0-255.
using PictureLayerFlags = std::array<std::uint8_t, 256>;

// The flag bytes of a layer table of 256 entries (all shown without one).
PictureLayerFlags PictureFlagsOf(const document::AttributeEntry* table);
// Every layer hidden but `layer`, which is shown with its own lock.
PictureLayerFlags OnlyLayerShown(const PictureLayerFlags& flags, int layer);

// A copy of `view` on a client of width x height pixels that shows the
// view's visible window refitted to the client's proportions.
ViewTransform PictureTransform(const ViewTransform& view, int width, int height);

// The box (minimum x, y, z, maximum x, y, z) of the live primitives on
// layers that are not hidden in `layers`; false when there are none.
bool PictureExtents(const document::COrvaneDoc& doc, const PictureLayerFlags& layers,
                    Box3* box);
// `picture` fitted to a box: a 3D projection zooms to it, a plan shows it
// (turned into the view frame when the drafter turns the display) enlarged
// by 1.1.
void FitPictureToBox(const Box3& box, ViewTransform* picture);

struct PictureOptions {
  ColorValue background = Rgb(255, 255, 255);
  // A black line around the client area.
  bool outline = false;
  // The paper frame, drawn before the primitives; none leaves it out.
  const PaperFrame* frame = nullptr;
  // The drawing origin's mark (two rings and a cross), drawn after the
  // frame and before the primitives when set.
  bool origin_mark = false;
  double origin_x = 0, origin_y = 0;
  ColorValue origin_color = Rgb(0, 0, 0);
};

// Paints the live primitives of `records` (count records; the walk stops at
// an end marker) on the client area of `picture`: the background first,
// then every primitive whose layer is not hidden in `layers`, those on
// locked layers in the locked colour. The painter is pointed at `picture`
// for the pass and back at its own transform afterwards. True when the pass
// finished; false when `cancel` stopped it (the picture is then partial and
// must not be kept as complete).
bool PaintPicture(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                  const geometry::PrimitiveRecord* records, int count,
                  const PictureLayerFlags& layers, const PictureOptions& options,
                  CancelSource* cancel = nullptr);
// The whole drawing.
bool PaintDrawingPicture(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                         const document::COrvaneDoc& doc, const PictureLayerFlags& layers,
                         const PictureOptions& options, CancelSource* cancel = nullptr);

}  // namespace view
