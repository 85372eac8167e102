#include "imageeditor/tools/shape_mask.h"

#include <algorithm>

namespace imageeditor {

Status BuildSelectionShapeMask(int shape, const DibRect& rect_in, int feather,
                               const std::vector<ViewPoint>& points, HDIB* mask,
                               DibRect* mask_rect) {
  DibRect rect = rect_in;
  if (shape == 2) {
    rect.right += 1;
    rect.bottom += 1;
  }
  const int w = RectWidth(rect), h = RectHeight(rect);
  if (w <= 0 || h <= 0 || shape < 0 || shape > 2 || (shape == 2 && points.size() < 3))
    return 101;
  HDIB made;
  if (const Status s = CreateDIB(&made, static_cast<std::uint32_t>(w),
                                 static_cast<std::uint32_t>(h), 8, true, shape == 0 ? 255 : 0,
                                 shape == 0 ? 255 : 0, shape == 0 ? 255 : 0);
      Failed(s))
    return s;
  DibAccess a(made);
  if (shape == 1) {
    // Pixel centres inside the ellipse inscribed in the rectangle.
    const double rx = w / 2.0, ry = h / 2.0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
        if (dx * dx + dy * dy <= 1.0) a.row(y)[x] = 255;
      }
  } else if (shape == 2) {
    // Even-odd rule at the pixel centres, one row at a time.
    std::vector<double> crossings;
    for (int y = 0; y < h; ++y) {
      const double cy = y + 0.5;
      crossings.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        const ViewPoint p = points[i], q = points[(i + 1) % points.size()];
        if ((p.y <= cy) == (q.y <= cy)) continue;
        crossings.push_back(p.x + (cy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        for (int x = std::max(0, static_cast<int>(crossings[i] + 0.5));
             x < w && x + 0.5 <= crossings[i + 1]; ++x)
          a.row(y)[x] = 255;
    }
  }
  if (feather > 0) SmoothMask(&made, feather);
  *mask = std::move(made);
  *mask_rect = rect;
  return 0;
}

}  // namespace imageeditor
