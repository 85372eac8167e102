/*
 * Turns a selection outline into an 8-bit mask by working out the shape's own size, growing it by
 * the feather, painting 255 into the pixels the shape covers and softening the result last. The
 * offset (ox, oy) ties the steps together: it is where the shape's corner lies inside the grown
 * mask. The outputs are set only on success, so a failed call leaves them as they were.
 */
#include "imageeditor/tools/shape_mask.h"

#include <algorithm>

namespace imageeditor {

Status BuildSelectionShapeMask(int shape, const DibRect& rect_in, int feather, int image_width,
                               int image_height, const std::vector<ViewPoint>& points, HDIB* mask,
                               DibRect* mask_rect) {
  DibRect shape_rect = rect_in;
  if (shape == 2) {
    shape_rect.right += 1;
    shape_rect.bottom += 1;
  }
  const int sw = RectWidth(shape_rect), sh = RectHeight(shape_rect);
  if (sw <= 0 || sh <= 0 || shape < 0 || shape > 2 || (shape == 2 && points.size() < 3))
    return 101;
  // The feather's room: the shape is drawn at (ox, oy) inside the grown
  // rectangle, less what the image's top and left edges cut off.
  DibRect rect = shape_rect;
  int ox = 0, oy = 0;
  if (feather > 0) {
    rect = InflateRect(shape_rect, feather);
    ox = oy = feather;
    // With a left edge of 3 and a feather of 5, rect.left becomes -2, so ox drops from 5 to 3 and
    // the mask starts at column 0.
    if (rect.left < 0) {
      ox += rect.left;
      rect.left = 0;
    }
    if (rect.top < 0) {
      oy += rect.top;
      rect.top = 0;
    }
    // The max lets the image edge cut only the feather's growth, not the shape: in an image 100
    // wide, a shape ending at 98 with feather 5 stops at 100.
    rect.right = std::min(rect.right, std::max(image_width, shape_rect.right));
    rect.bottom = std::min(rect.bottom, std::max(image_height, shape_rect.bottom));
  }
  const int w = RectWidth(rect), h = RectHeight(rect);
  HDIB made;
  if (const Status s = CreateDIB(&made, static_cast<std::uint32_t>(w),
                                 static_cast<std::uint32_t>(h), 8, true, 0, 0, 0);
      Failed(s))
    return s;
  DibAccess a(made);
  if (shape == 0) {
    for (int y = oy; y < std::min(h, oy + sh); ++y)
      for (int x = ox; x < std::min(w, ox + sw); ++x) a.row(y)[x] = 255;
  } else if (shape == 1) {
    // Pixel centres inside the ellipse inscribed in the shape rectangle.
    const double rx = sw / 2.0, ry = sh / 2.0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x - ox + 0.5 - rx) / rx, dy = (y - oy + 0.5 - ry) / ry;
        if (dx * dx + dy * dy <= 1.0) a.row(y)[x] = 255;
      }
  } else {
    // Even-odd rule at the pixel centres, one row at a time.
    std::vector<double> crossings;
    for (int y = 0; y < h; ++y) {
      const double cy = y - oy + 0.5;
      crossings.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        const ViewPoint p = points[i], q = points[(i + 1) % points.size()];
        // An edge counts only when its ends lie on different sides of cy. This also drops
        // horizontal edges, so the division below never meets a zero height.
        if ((p.y <= cy) == (q.y <= cy)) continue;
        crossings.push_back(p.x + (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
      }
      std::sort(crossings.begin(), crossings.end());
      // Sorted crossings pair up as entry and exit. Crossings 1.25 and 3.5 fill pixels 1 to 3,
      // whose centres are 1.5, 2.5 and 3.5.
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        for (int x = std::max(0, static_cast<int>(crossings[i] + 0.5));
             x < sw && x + 0.5 <= crossings[i + 1]; ++x)
          if (x + ox < w) a.row(y)[x + ox] = 255;
    }
  }
  if (feather > 0) SmoothMask(&made, feather);
  *mask = std::move(made);
  *mask_rect = rect;
  return 0;
}

}  // namespace imageeditor
