// Pictures of a copied region of a drawing for other programs: the bitmap
// of the region as the view shows it, and the region drawn at a picture
// size of its own (hundredths of a millimetre) in screen, print or black
// colours.
#pragma once

#include "view/canvas.h"
#include "view/drawing_picture.h"
#include "view/view_transform.h"

namespace document {
class COrvaneDoc;
}

namespace view {

class PrimitivePainter;
struct DrawingTables;

// The client pixels a bitmap of the region (view-frame corners) takes: the
// corners' pixels without the drafter's turn, one pixel more on the left
// and top unless that edge is at 0. False when a side is 4 pixels or less
// (no bitmap is made).
bool CopyBitmapRect(const ViewTransform& view, double x1, double y1, double x2, double y2,
                    PixelRect* out);

// A copy of `view` on a client of cx x cy whose visible window is the
// region, not enlarged.
ViewTransform RegionPictureTransform(const ViewTransform& view, double x1, double y1, double x2,
                                     double y2, int cx, int cy);

// The colours a region picture draws in: with `by_print` every drawing
// colour's print colour as the print colour mode gives it (black, grey or
// colour); with `black` all black; otherwise the screen colours.
void RegionPictureColors(DrawingTables* tables, bool by_print, bool black);

// Paints the live primitives of `doc` on `picture`'s client (filled with
// `background` first) as a container picture: colours exact, by the rule
// above. The painter's tables and transform and the shared pens are as
// they were afterwards.
void PaintRegionPicture(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                        const document::COrvaneDoc& doc, bool by_print, bool black,
                        ColorValue background);
// The same with the picture's options: the background, and the paper frame
// and the origin's mark when they are set.
void PaintPictureInColors(Canvas& canvas, PrimitivePainter& painter, const ViewTransform& picture,
                          const document::COrvaneDoc& doc, bool by_print, bool black,
                          const PictureOptions& options);

}  // namespace view
