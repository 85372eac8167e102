#include "view/qt/drawing_view_navigation.h"

#include "view/navigation/navigation_target.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace view {

struct DrawingViewNavigation::Impl : navigation::NavigationTarget {
  explicit Impl(DrawingView& v) : view(v), binding(&v.input(), this) {}
  ViewTransform& Transform() override { return view.transform(); }
  ViewHistory& History() override { return view.history(); }
  void InvalidateView() override { view.InvalidateView(); }

  DrawingView& view;
  navigation::ScopedNavigationBinding binding;
};

DrawingViewNavigation::DrawingViewNavigation(DrawingView& view)
    : impl_(std::make_unique<Impl>(view)) {}

DrawingViewNavigation::~DrawingViewNavigation() = default;

}  // namespace view
