// Lets the zoom and pan commands move a drawing view: its transform,
// history and repaint, bound to the view's command side.
#pragma once

#include <memory>

namespace view {

class DrawingView;
namespace navigation {
class NavigationTarget;
}

class DrawingViewNavigation {
 public:
  explicit DrawingViewNavigation(DrawingView& view);
  ~DrawingViewNavigation();

  // The view as the navigation commands and the view menu move it.
  navigation::NavigationTarget& target();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace view
