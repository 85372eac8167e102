// Pictures in the drawings the windows show: a shown drawing gets its
// references object with the program's caches and the raster picture
// loader, and the views paint image references with their pictures.
#pragma once

#include "document/linked_files.h"
#include "geometry/primitive_record.h"

namespace document {
class COrvaneDoc;
class DocumentReferences;
}  // namespace document
namespace fileio {
struct OpenedDrawing;
}
namespace view {
class Canvas;
class PrimitivePainter;
struct DrawArgs;
}  // namespace view

// The program's picture loader (BMP, JPEG and TIFF).
document::ImageLoader& ProgramPictureLoader();

// The drawing's references, made once with the caches and the program's
// picture loader and kept with the drawing.
document::DocumentReferences* AttachDrawingReferences(fileio::OpenedDrawing& drawing,
                                                      document::LinkedFileCaches* caches);

// Paints an image reference of the painter's drawing: the part of its
// picture inside the canvas's clip box, reduced by the program (1-bit line
// art to greys, enlarged black on white) and blended by the reference's
// transparency, key colour or alpha; its outline (a temporary polyline with
// the reference's attributes, in the draw mode of `args`) when the picture
// cannot be had, is turned (also against a display the drafter turns), is
// marked to show as a frame (or "bImageRect" frames all), is under a device
// pixel, or the canvas draws in XOR. Selected (mode 4) and erased (mode 3)
// pictures draw their outline first; erasing then fills the visible part
// with "BackColor".
void PaintImageReference(view::Canvas& canvas, view::PrimitivePainter& painter,
                         const geometry::PrimitiveRecord* r, int available,
                         const view::DrawArgs& args);

// Makes `painter` paint image references as above, with its own transform
// and document (a view's painter, or a print's).
void InstallPictureRenderer(view::PrimitivePainter& painter);
