// The geometry of a drawing saved as an image file: the whole paper at 300
// dots per inch for a TIFF file (a view's client at screen resolution is
// simply the view's own transform).
#pragma once

#include "view/view_transform.h"

namespace document {
struct PageSettings;
}

namespace view {

// Pixels per metre written into the image files: 72 dots per inch for the
// screen picture, 300 for the paper picture.
inline constexpr int kScreenImagePixelsPerMetre = 2834;
inline constexpr int kPaperImagePixelsPerMetre = 11811;
inline constexpr double kPaperImagePixelsPerMillimetre = 11.811;
// The largest side a picture file of the program holds.
inline constexpr int kLargestImageSide = 65535;

struct ImageSize {
  int width = 0, height = 0;
};

// The paper's size in pixels at 300 dots per inch, each side to the nearest
// whole pixel; false for a side below one pixel, above the largest side, or
// not a number.
bool PaperImageSize(const document::PageSettings& page, ImageSize* out);

// A copy of `view` on a client of the given size whose window is the paper
// rectangle (its upper-left corner at the paper origin, its sides the
// paper's divided by the drawing scale), so that the paper fills the
// picture and the view itself keeps its window.
ViewTransform PaperImageTransform(const ViewTransform& view, const document::PageSettings& page,
                                  ImageSize size);

}  // namespace view
