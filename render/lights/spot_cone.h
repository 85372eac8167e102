// The spot cone window: the two cones of a spot light seen from the side, a
// red lamp in the middle and, hanging down from it, the silver sector of
// cone angle (b) with the grey sector of cone angle (a) over it. The edges
// of both sectors can be dragged; the window writes the new angle into the
// edit of that cone, which stays the one source of the value.
//
// Angles are half-angles from the lamp's downward axis, in degrees.
#pragma once

#include <string>
#include <string_view>

#include "ui/canvas.h"

namespace render::lights {

// One cone as it is drawn: nothing, a single vertical line (an angle so
// small that the edge offset truncates to 0), or a pie cut from the circle
// in cone_rect, running counter-clockwise from the radial through `from` to
// the radial through `to`.
struct ConeSector {
  enum class Shape { None, Line, Pie } shape = Shape::None;
  ui::Point from, to;
};

class SpotCone {
 public:
  // The layout of a client area of width x height (nothing for an empty one).
  void UpdateLayout(int width, int height);

  int side() const { return side_; }
  double unit() const { return unit_; }
  const ui::Rect& square_rect() const { return square_rect_; }
  ui::Point centre() const { return {centre_x_, centre_y_}; }
  const ui::Rect& lamp_rect() const { return lamp_rect_; }
  int radius() const { return radius_; }
  const ui::Rect& cone_rect() const { return cone_rect_; }
  bool has_layout() const { return !square_rect_.IsEmpty(); }

  // The offset of a cone edge's end from the lamp centre for an angle in
  // radians: (-radius sin, radius cos), each truncated toward zero. The two
  // ends are (centre.x + dx, centre.y + dy) and (centre.x - dx, centre.y + dy).
  ui::Point EdgeOffset(double radians) const;
  // The sector of an edit's text; only angles above 0 and up to 180 draw.
  ConeSector Sector(std::string_view angle_text) const;
  // The angle in degrees (0 to 180) of a point dragged to (x, y): its angle
  // from the downward axis, mirrored left and right; above the lamp beyond 90.
  double AngleFromPoint(int x, int y) const;
  // Which edge lies within 5 pixels of (x, y): 1 for cone (a), 2 for cone
  // (b), 0 none; (a) is tried first. A null text means no such edit. Texts
  // out of the drawn range are still tested, as the user may grab them.
  int HitEdge(int x, int y, const std::string* a_text, const std::string* b_text) const;

  // Mouse state: the edge under the cursor or being dragged.
  int hot_edge = 0;
  bool dragging = false;
  // The text a drag to (x, y) writes into the edit of the hot edge.
  std::string DragText(int x, int y) const;

 private:
  bool EdgeHit(int x, int y, const std::string& text) const;

  int side_ = 0;
  double unit_ = 0, half_unit_ = 0;
  ui::Rect square_rect_;
  int centre_x_ = 0, centre_y_ = 0;
  ui::Rect lamp_rect_;
  double deg_to_rad_ = 0;
  int radius_ = 0;
  ui::Rect cone_rect_;
};

}  // namespace render::lights
