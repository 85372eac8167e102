// The rubber bands and drags with which the tools select and draw on an
// image view, as state machines fed the mouse's press, moves and release in
// client coordinates. The view draws what they hold in its paint (the
// outline, the shape or the dragged picture) and grabs the mouse meanwhile.
#pragma once

#include <cstddef>
#include <vector>

#include "imageeditor/view/view_geometry.h"

namespace imageeditor {

// What a tracker needs of its view.
class TrackerView {
 public:
  virtual ~TrackerView() = default;
  virtual ViewGeometry Geometry() const = 0;
  // Scrolls by (dx, dy) scroll units, clamped to the scroll ranges; false
  // when it would not move. With `do_scroll` false it only tells.
  virtual bool ScrollBy(int dx, int dy, bool do_scroll) = 0;
  // The status bar's position pane shows an image rectangle; cleared at the
  // end of a drag.
  virtual void ShowPosition(const DibRect& image_rect) {}
  virtual void ClearSelectionPane() {}
  // The rubber band or picture changed: the view repaints it.
  virtual void TrackerChanged() {}
};

// Kept square: the larger distance from the anchor cut to the smaller one,
// keeping its sign.
ViewPoint SquareCorner(ViewPoint anchor, ViewPoint corner);
// The 45-degree rule of a constrained line: horizontal, 45 degrees keeping
// the horizontal or the vertical distance, or vertical, by the slope.
ViewPoint ConstrainLine(ViewPoint start, ViewPoint end);

// Edge scrolling: the cursor (client coordinates) lying less than `band`
// pixels outside the client area scrolls by 10 units that way; farther out
// nothing scrolls. With `scroll_now` the view scrolls and `rect` (client
// coordinates) moves with the image. True when it scrolls (or would).
bool AutoScrollAtEdge(TrackerView& view, ViewPoint cursor, DibRect* rect, bool scroll_now,
                      int band);

constexpr int kDefaultEdgeScrollSize = 6;  // "General", "EdgeScrollSize"

// The lasso: image points of the outline, closed at the end.
class FreehandTracker {
 public:
  static constexpr std::size_t kInitialPoints = 32768;
  // False when no memory can be had for the points (nothing is tracked).
  bool Press(const TrackerView& view, ViewPoint client);
  void Move(const TrackerView& view, ViewPoint client);
  // The bounding rectangle (right and bottom the largest coordinates
  // themselves) and the points relative to its top-left corner.
  DibRect Release(std::vector<ViewPoint>* points);
  bool active() const { return active_; }
  // The outline so far in image coordinates, for drawing.
  const std::vector<ViewPoint>& points() const { return points_; }

 private:
  bool active_ = false;
  ViewPoint last_client_;
  DibRect bounds_;
  std::vector<ViewPoint> points_;
};

// Rectangle (0), square (1), ellipse (2) and circle (3) selections.
class SelectionShapeTracker {
 public:
  void Press(TrackerView& view, ViewPoint client, int type);
  void Move(TrackerView& view, ViewPoint client, int band = kDefaultEdgeScrollSize);
  // The normalised rectangle in image coordinates.
  DibRect Release(TrackerView& view);
  bool active() const { return active_; }
  int type() const { return type_; }
  // The outline in client coordinates, anchor to moving corner.
  DibRect Outline() const { return {anchor_.x, anchor_.y, corner_.x, corner_.y}; }

 private:
  bool active_ = false;
  int type_ = 0;
  ViewPoint anchor_, corner_;
};

// Rectangle (0), filled rectangle (1), ellipse (2), filled ellipse (3) and
// line (4) shapes, snapped to pixel centres.
class ShapeTracker {
 public:
  void Press(TrackerView& view, ViewPoint client, int kind, bool constrain);
  void Move(TrackerView& view, ViewPoint client, int band = kDefaultEdgeScrollSize);
  // Two points in image coordinates: a line's start and end; for the other
  // kinds the normalised rectangle one pixel wider to the right and bottom.
  std::pair<ViewPoint, ViewPoint> Release(TrackerView& view);
  bool active() const { return active_; }
  int kind() const { return kind_; }
  ViewPoint anchor() const { return anchor_; }
  ViewPoint corner() const { return corner_; }

 private:
  bool active_ = false;
  int kind_ = 0;
  bool constrain_ = false;
  ViewPoint anchor_, corner_;
};

// Moving a selection: the floating one with its picture, or the outline of
// one that does not float. The size never changes.
class SelectionDrag {
 public:
  // Pictures are dragged below these client sizes, larger ones as a plain
  // rectangle.
  static constexpr int kFloatingPictureLimit = 800;
  static constexpr int kOutlinePictureLimit = 1600;

  void Press(TrackerView& view, ViewPoint client, const DibRect& selection, bool floating);
  void Move(TrackerView& view, ViewPoint client, int band = kDefaultEdgeScrollSize);
  // The new selection rectangle in image coordinates.
  DibRect Release(TrackerView& view);
  bool active() const { return active_; }
  bool picture_mode() const { return picture_; }
  // Where the picture or outline lies now, in client coordinates.
  DibRect Current() const { return rect_; }

 private:
  ViewPoint Snap(const ViewGeometry& g, ViewPoint client) const;
  bool active_ = false;
  bool floating_ = false;
  bool picture_ = false;
  DibRect selection_;
  DibRect rect_;
  ViewPoint grab_;
};

}  // namespace imageeditor
