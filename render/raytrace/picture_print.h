// Where a rendered picture goes on a printed page: the page's printable
// area less the drawing's margins, the picture fitted into it keeping its
// aspect ratio, and moved to an edge or corner by the print placement.
#pragma once

#include "render/raytrace/raytrace_camera.h"

namespace render {

struct PicturePrintSettings {
  bool margins_on = false;
  double margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;  // mm
  bool placement_on = false;
  int placement = 0;  // 0-8: row p / 3 top, middle, bottom; column p % 3 left, middle, right
};

// `page` is the printable area in device pixels, `pixels_per_mm_x/y` the
// device's resolution. The margins are measured from the area's edges.
// Empty when the margins leave no room or there is no picture.
PixelBox PicturePrintRect(const PixelBox& page, const PicturePrintSettings& settings,
                          double pixels_per_mm_x, double pixels_per_mm_y, int picture_width,
                          int picture_height);

}  // namespace render
