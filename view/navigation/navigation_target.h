// What the navigation commands need of a drawing view beyond the input side
// of command::CommandView: its transform, its history of previous views and
// its repaint. The drawing view implements both; tests use a fake.
#pragma once

#include "command/command_view.h"
#include "view/view_state.h"
#include "view/view_transform.h"

namespace view::navigation {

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
  virtual void PushViewHistory() { History().Push(Transform()); }
  // Draws the centre mark with exclusive-or: a second drawing removes it.
  virtual void DrawCentreMark() {}
  // The drawing's last reference point (the last snapped point).
  virtual void SetLastReferencePoint(command::Point3d p) {}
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
