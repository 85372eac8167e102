// Lets the zoom and pan commands move a drawing view: its transform,
// history and repaint, bound to the view's command side.
#pragma once

#include <memory>

namespace view {

class DrawingView;

class DrawingViewNavigation {
 public:
  explicit DrawingViewNavigation(DrawingView& view);
  ~DrawingViewNavigation();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace view
