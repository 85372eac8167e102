// Deleting what lies on one side of a clip region: a closed polygon (a
// rectangle is one of 5 points) or a circle. Lines, circles, arcs, ellipses
// and elliptic arcs that cross the boundary are cut there and the pieces on
// the kept side stay as new primitives; every other figure is deleted or
// kept whole. Overlays, dimensions, leaders and property records are never
// touched; figures on hidden or locked layers neither.
#pragma once

#include <vector>

namespace document {
class ClipView;
}

namespace commands::edit {

struct ClipRegion {
  // Polygon: n points closed by repeating the first. Empty for a circle.
  std::vector<double> px, py;
  double cx = 0, cy = 0, r = 0;
  bool circle() const { return px.empty(); }
  // A point on the boundary of a circle (distance r or less) is inside.
  bool Inside(double x, double y) const;
  static ClipRegion Rectangle(double x1, double y1, double x2, double y2);
  static ClipRegion Circle(double cx, double cy, double r);
};

// Side 0 deletes the inside, 1 the outside. Opens one undo step in the
// view's drawing and walks the primitives that were there before; a figure
// whose kept pieces the drawing cannot take stays whole (error beep). The
// rectangle flag applies the rectangle's own rule: a figure wholly inside
// the box is deleted whole when the inside is deleted, whatever its kind.
// Returns the number of figures deleted or cut.
int ClipDelete(document::ClipView* view, const ClipRegion& region, int side, bool rectangle);

// Cuts or deletes one primitive at the boundary, inside the caller's undo
// step. True when the drawing changed.
bool CutAtRegion(document::ClipView* view, int index, const ClipRegion& region, int side);

}  // namespace commands::edit
