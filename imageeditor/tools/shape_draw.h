// The line and shape tools' drawing: the shape is drawn white on black
// into a grey picture of its box, through which the colour is painted into
// the image. The drawing itself goes through a grey rasteriser.
#pragma once

#include "imageeditor/dib.h"
#include "imageeditor/dib_routines.h"
#include "imageeditor/engine_status.h"
#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

class GreyRasteriser {
 public:
  virtual ~GreyRasteriser() = default;
  // A w x h 8-bit grey picture, black, with white drawn in it: kinds 0-3
  // (outlined or filled rectangle, outlined or filled ellipse) over `shape`
  // whose right and bottom edges lie outside it, kind 4 a line from `from`
  // to `to` and back again; the pen `pen` pixels wide. 102 without memory.
  virtual Status Draw(int w, int h, int kind, const DibRect& shape, ViewPoint from, ViewPoint to,
                      int pen, HDIB* grey) = 0;
};

// Kind 0 outlined rectangle, 1 filled rectangle, 2 outlined ellipse, 3
// filled ellipse, 4 line from (x0, y0) to (x1, y1); the width's low 8 bits
// count. A shape reaching past the image's edges is drawn cut, not moved.
Status DrawShapeIntoDIB(HDIB& image, int x0, int y0, int x1, int y1, int width, int kind,
                        RgbColour colour, GreyRasteriser& rasteriser);

}  // namespace imageeditor
