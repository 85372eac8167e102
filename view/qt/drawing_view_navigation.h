// Lets the zoom, pan and settings commands move a drawing view: its
// transform, history, repaint and grid, bound to the view's command side,
// and the drawing's own copy of the grid, drafter and stored views through
// access functions the program installs (the copy lives with the drawing's
// file state).
#pragma once

#include <functional>
#include <memory>

#include "view/navigation/stored_views.h"
#include "view/new_view.h"

namespace document {
class COrvaneDoc;
}

namespace view {

class DrawingView;
namespace navigation {
class NavigationTarget;
}

// How the views reach a drawing's copy of their values. Unset functions
// keep the copy in each view.
struct DrawingValuesAccess {
  std::function<DrawingViewValues(document::COrvaneDoc*)> load;
  std::function<void(document::COrvaneDoc*, const DrawingViewValues&)> save;
  std::function<navigation::StoredViews(document::COrvaneDoc*)> load_views;
  std::function<void(document::COrvaneDoc*, const navigation::StoredViews&)> save_views;
};
void SetDrawingValuesAccess(DrawingValuesAccess access);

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
