/*
 * Turns mouse presses, moves and releases into selections, shapes, freehand outlines and dragged
 * rectangles. Each tracker snaps the cursor to image pixels through the view's geometry, and the
 * ones that draw a rectangle or line keep it in client coordinates until release converts it to
 * image pixels. Because client positions shift when the view scrolls, their moves first let
 * AutoScrollAtEdge scroll and carry the rectangle along, then read the geometry again. A press
 * must come first: without one, moves do nothing and releases return a default or the unchanged
 * selection.
 */
#include "imageeditor/view/trackers.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace imageeditor {

namespace {

// Zero counts as positive, which does no harm in SquareCorner because the side is then 0 as well.
int Sign(int v) { return v < 0 ? -1 : 1; }

// Selection trackers snap to the nearest pixel boundary.
ViewPoint SnapToBoundary(const ViewGeometry& g, ViewPoint client) {
  // Rounding happens on the way to image pixels, so at step 4 client 6 becomes boundary 2 and
  // returns as client 8.
  return g.ImageToClient(g.ClientToImage(g.ClampToContent(client), true));
}

// Shape trackers snap to the centre of the pixel under the point.
ViewPoint SnapToCentre(const ViewGeometry& g, ViewPoint client) {
  return g.ImageToClient(g.ClientToImage(g.ClampToContent(client)), true);
}

}  // namespace

// The shorter distance sets the side and each axis keeps its own direction: from (30, 30) to (35,
// 0) the side is 5 and the result is (35, 25).
ViewPoint SquareCorner(ViewPoint anchor, ViewPoint corner) {
  const int dx = corner.x - anchor.x, dy = corner.y - anchor.y;
  const int side = std::min(std::abs(dx), std::abs(dy));
  return {anchor.x + Sign(dx) * side, anchor.y + Sign(dy) * side};
}

ViewPoint ConstrainLine(ViewPoint a, ViewPoint b) {
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  // The slope in 1/256 units, so 256 is 45 degrees. A dx of 0 would divide by zero; 1000 lies
  // above the last threshold and falls through to vertical.
  const int r = dx == 0 ? 1000 : dy * 256 / dx;
  if (r <= 105) return {b.x, a.y};
  // The diagonal follows the longer distance: (100, 45) from the origin has r = 115 and becomes
  // (100, 100). The next case does the same with dy.
  if (r <= 255) return {b.x, a.y + Sign(b.y - a.y) * dx};
  if (r <= 618) return {a.x + Sign(b.x - a.x) * dy, b.y};
  return {a.x, b.y};
}

// Returns whether the cursor is in the band just outside the client and the view can scroll that
// way. With scroll_now false it only asks, leaving both view and rect as they are.
bool AutoScrollAtEdge(TrackerView& view, ViewPoint cursor, DibRect* rect, bool scroll_now,
                      int band) {
  const ViewGeometry g = view.Geometry();
  int dx = 0, dy = 0;
  if (cursor.x < 0 && cursor.x > -band) dx = -10;
  if (cursor.x > g.client_width && cursor.x < g.client_width + band) dx = 10;
  if (cursor.y < 0 && cursor.y > -band) dy = -10;
  if (cursor.y > g.client_height && cursor.y < g.client_height + band) dy = 10;
  if (dx == 0 && dy == 0) return false;
  // Taken before scrolling, with the old geometry. Converting back with the new geometry keeps the
  // rectangle on the same image pixels, so a scroll 10 to the right moves it 10 to the left at
  // step 1.
  const DibRect image = g.ClientRectToImage(*rect);
  if (!view.ScrollBy(dx, dy, scroll_now)) return false;
  if (!scroll_now) return true;
  *rect = view.Geometry().ImageRectToClient(image);
  return true;
}

bool FreehandTracker::Press(const TrackerView& view, ViewPoint client) {
  points_.clear();
  try {
    points_.reserve(kInitialPoints);
  } catch (const std::bad_alloc&) {
    // With the tracker inactive, later moves add nothing and Release returns an empty result.
    active_ = false;
    return false;
  }
  const ViewGeometry g = view.Geometry();
  last_client_ = SnapToBoundary(g, client);
  const ViewPoint p = g.ClientToImage(last_client_);
  points_.push_back(p);
  bounds_ = {p.x, p.y, p.x, p.y};
  active_ = true;
  return true;
}

void FreehandTracker::Move(const TrackerView& view, ViewPoint client) {
  if (!active_) return;
  const ViewGeometry g = view.Geometry();
  const ViewPoint snapped = SnapToBoundary(g, client);
  // Compared after snapping, so cursor movement within one pixel boundary adds no duplicate point.
  if (snapped == last_client_) return;
  last_client_ = snapped;
  const ViewPoint p = g.ClientToImage(snapped);
  try {
    points_.push_back(p);  // the outline grows past its first block
  } catch (const std::bad_alloc&) {
    // Returning before the bounds grow keeps them matched to the points actually stored.
    return;  // keeps the points it has
  }
  bounds_ = {std::min(bounds_.left, p.x), std::min(bounds_.top, p.y),
             std::max(bounds_.right, p.x), std::max(bounds_.bottom, p.y)};
}

DibRect FreehandTracker::Release(std::vector<ViewPoint>* points) {
  if (!active_) {
    if (points) points->clear();
    return {};
  }
  active_ = false;
  // Closes the outline before the shift below, so the first and last points stay equal. The points
  // become relative to the bounds' top-left corner, while the returned bounds stay in image
  // coordinates.
  points_.push_back(points_.front());
  for (ViewPoint& p : points_) p = {p.x - bounds_.left, p.y - bounds_.top};
  if (points) *points = std::move(points_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  points_.clear();
  return bounds_;
}

void SelectionShapeTracker::Press(TrackerView& view, ViewPoint client, int type) {
  anchor_ = corner_ = SnapToBoundary(view.Geometry(), client);
  type_ = type;
  active_ = true;
  view.TrackerChanged();
}

void SelectionShapeTracker::Move(TrackerView& view, ViewPoint client, int band) {
  if (!active_) return;
  DibRect rect = Outline();
  bool scrolled = false;
  if (AutoScrollAtEdge(view, client, &rect, false, band)) {
    AutoScrollAtEdge(view, client, &rect, true, band);
    // The outline is not sorted, so its left and top are still the anchor, now shifted by the
    // scroll. The corner needs no such update, as it is worked out again from the cursor.
    anchor_ = {rect.left, rect.top};
    scrolled = true;
  }
  ViewPoint corner = SnapToBoundary(view.Geometry(), client);
  if (type_ == 1 || type_ == 3) corner = SquareCorner(anchor_, corner);
  // After a scroll the corner can have the same client position but cover different image pixels,
  // so it must still be reported and redrawn.
  if (corner == corner_ && !scrolled) return;
  corner_ = corner;
  view.ShowPosition(view.Geometry().ClientRectToImage(NormalisedRect(Outline())));
  view.TrackerChanged();
}

DibRect SelectionShapeTracker::Release(TrackerView& view) {
  if (!active_) return {};
  active_ = false;
  view.ClearSelectionPane();
  view.TrackerChanged();
  return view.Geometry().ClientRectToImage(NormalisedRect(Outline()));
}

void ShapeTracker::Press(TrackerView& view, ViewPoint client, int kind, bool constrain) {
  anchor_ = corner_ = SnapToCentre(view.Geometry(), client);
  kind_ = kind;
  constrain_ = constrain;
  active_ = true;
  view.TrackerChanged();
}

void ShapeTracker::Move(TrackerView& view, ViewPoint client, int band) {
  if (!active_) return;
  DibRect rect{anchor_.x, anchor_.y, corner_.x, corner_.y};
  bool scrolled = false;
  if (AutoScrollAtEdge(view, client, &rect, false, band)) {
    AutoScrollAtEdge(view, client, &rect, true, band);
    anchor_ = {rect.left, rect.top};
    scrolled = true;
  }
  ViewPoint corner = SnapToCentre(view.Geometry(), client);
  // Kind 4 is a line and snaps to an angle; any other kind is held to a square.
  if (constrain_) corner = kind_ == 4 ? ConstrainLine(anchor_, corner) : SquareCorner(anchor_, corner);
  if (corner == corner_ && !scrolled) return;
  corner_ = corner;
  view.ShowPosition(view.Geometry().ClientRectToImage(
      NormalisedRect({anchor_.x, anchor_.y, corner_.x, corner_.y})));
  view.TrackerChanged();
}

std::pair<ViewPoint, ViewPoint> ShapeTracker::Release(TrackerView& view) {
  if (!active_) return {};
  active_ = false;
  view.ClearSelectionPane();
  view.TrackerChanged();
  const ViewGeometry g = view.Geometry();
  ViewPoint a = g.ClientToImage(anchor_), b = g.ClientToImage(corner_);
  // Both ends name the pixels under them, so a box adds one to its far corner to include that
  // pixel. Sorting first makes this work for drags in any direction; a line keeps its start and
  // end.
  if (kind_ != 4) {
    const DibRect r = NormalisedRect({a.x, a.y, b.x, b.y});
    a = {r.left, r.top};
    b = {r.right + 1, r.bottom + 1};
  }
  return {a, b};
}

// Unlike the snapping of the other trackers, the branch for a selection that is not floating does
// not clamp to the content.
ViewPoint SelectionDrag::Snap(const ViewGeometry& g, ViewPoint client) const {
  return floating_ ? g.SnapToZoomGrid(client) : g.ImageToClient(g.ClientToImage(client));
}

void SelectionDrag::Press(TrackerView& view, ViewPoint client, const DibRect& selection,
                          bool floating) {
  const ViewGeometry g = view.Geometry();
  floating_ = floating;
  selection_ = selection;
  rect_ = g.ImageRectToClient(selection);
  if (g.step < 0) {
    // A reduced rectangle keeps only the whole cells its pixels fill.
    const int n = -g.step;
    // For 7 pixels at step -2, a width of 4 cells would stand for 8 pixels, so it drops to 3.
    if (RectWidth(rect_) * n > RectWidth(selection)) --rect_.right;
    if (RectHeight(rect_) * n > RectHeight(selection)) --rect_.bottom;
  }
  const int limit = floating ? kFloatingPictureLimit : kOutlinePictureLimit;
  picture_ = RectWidth(rect_) < limit && RectHeight(rect_) < limit;
  const ViewPoint start = Snap(g, client);
  // Where the cursor holds the rectangle. Move subtracts this offset, so the rectangle does not
  // jump to the cursor on the first move.
  grab_ = {start.x - rect_.left, start.y - rect_.top};
  active_ = true;
  view.TrackerChanged();
}

void SelectionDrag::Move(TrackerView& view, ViewPoint client, int band) {
  if (!active_) return;
  bool scrolled = false;
  if (AutoScrollAtEdge(view, client, &rect_, false, band)) {
    AutoScrollAtEdge(view, client, &rect_, true, band);
    scrolled = true;
  }
  const ViewPoint p = Snap(view.Geometry(), client);
  // Both edges shift by the same amount, so the size cannot change during the drag.
  const DibRect moved = OffsetRect(rect_, p.x - grab_.x - rect_.left, p.y - grab_.y - rect_.top);
  if (moved == rect_ && !scrolled) return;
  rect_ = moved;
  view.ShowPosition(view.Geometry().ClientRectToImage(rect_));
  view.TrackerChanged();
}

DibRect SelectionDrag::Release(TrackerView& view) {
  if (!active_) return selection_;
  active_ = false;
  view.ClearSelectionPane();
  view.TrackerChanged();
  const ViewPoint corner = view.Geometry().ClientToImage({rect_.left, rect_.top});
  // The size comes from the original selection, since a reduced rect_ may have lost part of a
  // cell. Only the corner is taken from the drag.
  return {corner.x, corner.y, corner.x + RectWidth(selection_),
          corner.y + RectHeight(selection_)};
}

}  // namespace imageeditor
