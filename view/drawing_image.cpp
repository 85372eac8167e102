/*
 * Computes how many pixels the paper needs and a transform that maps the paper rectangle onto
 * exactly that many.
 */
#include "view/drawing_image.h"

#include <cmath>

#include "document/page_settings.h"

namespace view {

bool PaperImageSize(const document::PageSettings& page, ImageSize* out) {
  // A side of 210 mm gives 2480.31, hence 2480 pixels.
  const double w = std::round(page.paper_width * kPaperImagePixelsPerMillimetre);
  const double h = std::round(page.paper_height * kPaperImagePixelsPerMillimetre);
  // Written this way round so that a NaN side is refused too.
  if (!(w >= 1 && w <= kLargestImageSide && h >= 1 && h <= kLargestImageSide)) return false;
  *out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

ViewTransform PaperImageTransform(const ViewTransform& view, const document::PageSettings& page,
                                  ImageSize size) {
  // A zero, negative or non-finite scale counts as 1, which keeps the divisions below meaningful.
  const double scale =
      page.drawing_scale > 0 && std::isfinite(page.drawing_scale) ? page.drawing_scale : 1.0;
  const double left = page.paper_origin_x, top = page.paper_origin_y;
  // World y grows upwards, so the bottom is subtracted: 210 mm of paper at scale 0.5 spans 420
  // units.
  const double right = left + page.paper_width / scale, bottom = top - page.paper_height / scale;
  ViewTransform picture = view;
  picture.SetScreenRect(0, 0, size.width, size.height);
  picture.SetWorldWindow(left, bottom, right, top, 0);
  return picture;
}

}  // namespace view
