// The grey rasteriser with QPainter on an 8-bit grey QImage, antialiasing
// off. Qt's rectangles and ellipses include their right and bottom edges;
// the shapes here exclude them, so the rectangle handed to Qt is one
// pixel smaller.
#pragma once

#include "imageeditor/tools/shape_draw.h"

namespace imageeditor {

class QtGreyRasteriser : public GreyRasteriser {
 public:
  Status Draw(int w, int h, int kind, const DibRect& shape, ViewPoint from, ViewPoint to, int pen,
              HDIB* grey) override;
};

}  // namespace imageeditor
