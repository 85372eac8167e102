/*
 * Turns a client size into a centred square holding the lamp and the cones' circle, then converts
 * both ways between an angle in degrees and the pixels of a cone edge. UpdateLayout has to succeed
 * first: without it Sector yields no shape and AngleFromPoint gives 0. Angles come in as edit text
 * and a drag goes out as text, so no angle is kept here.
 */
#include "render/lights/spot_cone.h"

#include <cmath>
#include <cstdlib>

#include "geometry/format_double.h"
#include "render/preview/channel_math.h"
#include "render/preview/edit_number.h"

namespace render::lights {

using preview::EditNumber;
using preview::PixelFromDouble;

// An empty size keeps the former layout. A client of 200 x 120 gives side 120, offset 40, unit 12,
// centre (100, 60) and radius 54, half a unit short of the square's edge.
void SpotCone::UpdateLayout(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (width > height) {
    side_ = height;
    const int o = static_cast<int>((width - side_) * 0.5);
    square_rect_ = {o, 0, o + side_, height};
  } else {
    side_ = width;
    const int o = static_cast<int>((height - side_) * 0.5);
    square_rect_ = {0, o, width, o + side_};
  }
  unit_ = side_ * 0.1;
  half_unit_ = unit_ * 0.5;
  centre_x_ = static_cast<int>(square_rect_.left + 5 * unit_);
  centre_y_ = static_cast<int>(square_rect_.top + 5 * unit_);
  const int lamp_left = static_cast<int>(centre_x_ - half_unit_);
  const int lamp_top = static_cast<int>(centre_y_ - half_unit_);
  const int u = static_cast<int>(unit_);
  lamp_rect_ = {lamp_left, lamp_top, lamp_left + u, lamp_top + u};
  deg_to_rad_ = M_PI / 180.0;
  radius_ = static_cast<int>((side_ - unit_) * 0.5);
  cone_rect_ = {centre_x_ - radius_, centre_y_ - radius_, centre_x_ + radius_, centre_y_ + radius_};
}

ui::Point SpotCone::EdgeOffset(double radians) const {
  return {PixelFromDouble(-radius_ * std::sin(radians)), PixelFromDouble(radius_ * std::cos(radians))};
}

ConeSector SpotCone::Sector(std::string_view angle_text) const {
  ConeSector sector;
  const double angle = EditNumber(angle_text);
  // Written as a negated range so that NaN is refused too.
  if (!(angle > 0 && angle <= 180) || !has_layout()) return sector;
  const ui::Point d = EdgeOffset(angle * deg_to_rad_);
  // With radius 54, 1 degree is 0.94 pixels off the axis and truncates to 0, while 2 degrees give
  // 1 and a pie.
  if (d.x == 0) {
    sector.shape = ConeSector::Shape::Line;
    sector.from = {centre_x_, centre_y_};
    sector.to = {centre_x_, centre_y_ + radius_};
    return sector;
  }
  sector.shape = ConeSector::Shape::Pie;
  sector.from = {centre_x_ + d.x, centre_y_ + d.y};
  sector.to = {centre_x_ - d.x, centre_y_ + d.y};
  return sector;
}

double SpotCone::AngleFromPoint(int x, int y) const {
  if (deg_to_rad_ == 0) return 0;
  // The lamp's own height would divide by zero, so it counts as 90 degrees.
  const double phi = y == centre_y_ ? 90 * deg_to_rad_
                                    : std::atan(static_cast<double>(x - centre_x_) / (y - centre_y_));
  double theta = std::fabs(phi / deg_to_rad_);
  // A point 10 right of and 10 above the lamp gives atan(-1), so 45, and becomes 135.
  if (y < centre_y_) theta = 180 - theta;
  return theta;
}

bool SpotCone::EdgeHit(int x, int y, const std::string& text) const {
  const ui::Point d = EdgeOffset(EditNumber(text) * deg_to_rad_);
  const long ex = x, ey = y;
  return (std::labs(ex - (centre_x_ + d.x)) <= 5 || std::labs(ex - (centre_x_ - d.x)) <= 5) &&
         std::labs(ey - (centre_y_ + d.y)) <= 5;
}

int SpotCone::HitEdge(int x, int y, const std::string* a_text, const std::string* b_text) const {
  if (a_text && EdgeHit(x, y, *a_text)) return 1;
  if (b_text && EdgeHit(x, y, *b_text)) return 2;
  return 0;
}

std::string SpotCone::DragText(int x, int y) const {
  return geometry::FormatDoubleString(AngleFromPoint(x, y), geometry::kDecimalsTrim);
}

}  // namespace render::lights
