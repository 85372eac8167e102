// What the navigation commands need of a drawing view beyond the input side
// of command::CommandView: its transform, its history of previous views and
// its repaint. The drawing view implements both; tests use a fake.
#pragma once

#include <array>
#include <functional>

#include "command/command_view.h"
#include "view/view_state.h"
#include "view/view_transform.h"

namespace view {
class Canvas;
class CancelSource;
}

namespace view::navigation {

class Display3DServices;

class NavigationTarget {
 public:
  virtual ~NavigationTarget() = default;

  virtual ViewTransform& Transform() = 0;
  virtual ViewHistory& History() = 0;
  // Makes a rectangle of the window coordinates the visible window.
  virtual void SetWorldWindow(double x1, double y1, double x2, double y2, int enlarge) {
    Transform().SetWorldWindow(x1, y1, x2, y2, enlarge);
  }
  // The whole client area is painted again at the next paint.
  virtual void InvalidateView() = 0;
  // The whole drawing painted at once over the background colour.
  virtual void RedrawNow() { InvalidateView(); }
  // Puts the mouse cursor on a client pixel.
  virtual void MoveCursor(command::Point2i client) {}
  virtual void PushViewHistory() { History().Push(Transform()); }
  // Draws the centre mark with exclusive-or: a second drawing removes it.
  // `canvas` is the one a repaint draws with; null draws on the view's
  // picture directly.
  virtual void DrawCentreMark(Canvas* canvas) {}
  // Draws into the picture the view shows; it stays until the view is drawn
  // anew from the drawing. The cross-hair and rubber band are taken off
  // first and put back after. `draw` polls the stop source it gets (null
  // when nothing can stop it): a click, Escape or Space stops the drawing
  // and is used up, other input meanwhile is used up too. False when the
  // view keeps no picture.
  virtual bool DrawIntoPicture(const std::function<void(Canvas&, CancelSource*)>& draw) {
    return false;
  }
  // The drawing's last reference point (the last snapped point).
  virtual void SetLastReferencePoint(command::Point3d p) {}

  // The drawing's 3D extents, computed again over the visible layers.
  virtual Box3 DrawingExtent() { return {0, 0, 0, 0, 0, 0}; }
  // The drawing's paper in world units: left, bottom, right, top.
  virtual std::array<double, 4> PaperWindow() { return {0, 0, 0, 0}; }
  // Takes the client rectangle of the window again.
  virtual void ReadClientRect() {}
  // The projection kind changed from `old_kind`: the window's caption
  // follows (and the menu, when it depends on the kind).
  virtual void ProjectionChanged(int old_kind) {}
  // The 3D display of the view; null when the view has none.
  virtual Display3DServices* Display3D() { return nullptr; }
};

// The navigation side of a command view: the view itself when it is one,
// else the target bound to it, else null.
NavigationTarget* NavigationOf(command::CommandView* view);

// Binds a navigation target to a command view for the binding's lifetime,
// for views that keep their transform in a separate object.
class ScopedNavigationBinding {
 public:
  ScopedNavigationBinding(command::CommandView* view, NavigationTarget* target);
  ~ScopedNavigationBinding();
  ScopedNavigationBinding(const ScopedNavigationBinding&) = delete;
  ScopedNavigationBinding& operator=(const ScopedNavigationBinding&) = delete;

 private:
  command::CommandView* view_;
};

}  // namespace view::navigation
