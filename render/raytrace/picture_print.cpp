#include "render/raytrace/picture_print.h"

#include <cmath>

namespace render {

PixelBox PicturePrintRect(const PixelBox& page, const PicturePrintSettings& s,
                          double pixels_per_mm_x, double pixels_per_mm_y, int picture_width,
                          int picture_height) {
  PixelBox room = page.Normalized();
  if (s.margins_on) {
    room.left += static_cast<int>(std::lround(s.margin_left * pixels_per_mm_x));
    room.right -= static_cast<int>(std::lround(s.margin_right * pixels_per_mm_x));
    room.top += static_cast<int>(std::lround(s.margin_top * pixels_per_mm_y));
    room.bottom -= static_cast<int>(std::lround(s.margin_bottom * pixels_per_mm_y));
  }
  if (room.empty() || picture_width <= 0 || picture_height <= 0) return {};
  const double rw = room.right - room.left, rh = room.bottom - room.top;
  const double scale = std::min(rw / picture_width, rh / picture_height);
  const int w = std::max(1, static_cast<int>(std::floor(picture_width * scale)));
  const int h = std::max(1, static_cast<int>(std::floor(picture_height * scale)));
  // Centred, then moved by the placement keeping the size.
  int x = room.left + (room.right - room.left - w) / 2;
  int y = room.top + (room.bottom - room.top - h) / 2;
  if (s.placement_on && s.placement >= 0 && s.placement <= 8) {
    const int row = s.placement / 3, column = s.placement % 3;
    if (row == 0) y = room.top;
    if (row == 2) y = room.bottom - h;
    if (column == 0) x = room.left;
    if (column == 2) x = room.right - w;
  }
  return {x, y, x + w, y + h};
}

}  // namespace render
