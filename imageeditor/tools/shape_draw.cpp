#include "imageeditor/tools/shape_draw.h"

#include <algorithm>
#include <cstdlib>

namespace imageeditor {

Status DrawShapeIntoDIB(HDIB& image, int x0, int y0, int x1, int y1, int width, int kind,
                        RgbColour colour, GreyRasteriser& rasteriser) {
  const DibLayout layout = LayoutOf(image);
  if (!layout.valid || kind < 0 || kind > 4) return kBadArgument;
  width &= 0xFF;
  const int half = std::min(width / 2, 127);
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  DibRect box{std::min(x0, x1) - half, std::min(y0, y1) - half, 0, 0};
  box.right = box.left + dx + width;
  box.bottom = box.top + dy + width;
  DibRect shape{half, half, half + dx, half + dy};
  // What the image's top and left edges cut off moves the shape, not the
  // box's content; the right and bottom edges just cut.
  if (box.left < 0) {
    shape = OffsetRect(shape, box.left, 0);
    box.left = 0;
  }
  if (box.top < 0) {
    shape = OffsetRect(shape, 0, box.top);
    box.top = 0;
  }
  box.right = std::min(box.right, static_cast<int>(layout.width));
  box.bottom = std::min(box.bottom, static_cast<int>(layout.height));
  if (RectWidth(box) <= 0 || RectHeight(box) <= 0) return kOk;  // wholly outside
  // The line runs from the corner where (x0, y0) lies.
  const ViewPoint from{x0 <= x1 ? shape.left : shape.right, y0 <= y1 ? shape.top : shape.bottom};
  const ViewPoint to{x0 <= x1 ? shape.right : shape.left, y0 <= y1 ? shape.bottom : shape.top};
  HDIB grey;
  if (const Status s = rasteriser.Draw(RectWidth(box), RectHeight(box), kind, shape, from, to,
                                       std::max(width, 1), &grey);
      Failed(s))
    return s;
  return FillDIBThroughMask(image, grey, colour.red, colour.green, colour.blue, box.left, box.top,
                            false);
}

}  // namespace imageeditor
