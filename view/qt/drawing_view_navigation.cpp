#include "view/qt/drawing_view_navigation.h"

#include "app/orvane_app.h"
#include "document/orvane_doc.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/view_settings_target.h"
#include "view/qt/drawing_view.h"
#include "view/qt/drawing_view_input.h"

namespace view {

namespace {
DrawingValuesAccess& Access() {
  static DrawingValuesAccess access;
  return access;
}
}  // namespace

void SetDrawingValuesAccess(DrawingValuesAccess access) { Access() = std::move(access); }

struct DrawingViewNavigation::Impl : navigation::NavigationTarget, navigation::ViewSettingsTarget {
  explicit Impl(DrawingView& v) : view(v), binding(&v.input(), this) {}
  ViewTransform& Transform() override { return view.transform(); }
  ViewHistory& History() override { return view.history(); }
  void InvalidateView() override { view.InvalidateView(); }

  document::COrvaneDoc* Doc() { return view.input().Document(); }

  DrawingViewValues DrawingValues() override {
    if (Access().load) return Access().load(Doc());
    return own_values;
  }
  void SetDrawingValues(const DrawingViewValues& values) override {
    if (Access().save) Access().save(Doc(), values);
    else own_values = values;
  }
  navigation::StoredViews LoadStoredViews() override {
    if (Access().load_views) return Access().load_views(Doc());
    return own_views;
  }
  void SaveStoredViews(const navigation::StoredViews& views) override {
    if (Access().save_views) Access().save_views(Doc(), views);
    else own_views = views;
  }
  Box3 DrawingExtent() override {
    const document::COrvaneDoc* doc = Doc();
    if (!doc) return {0, 0, 0, 0, 0, 0};
    const double* e = doc->extents();
    return {e[0], e[1], e[2], e[3], e[4], e[5]};
  }
  void DrawGrid(bool show) override {
    if (!view.draw_grid) {
      view.InvalidateView();
      return;
    }
    COrvaneApp* app = TheApp();
    const AppSettings* s = app ? &app->settings : nullptr;
    view.DrawGrid(s ? (show ? s->GridColor : s->BackColor) : 0);
  }

  void MoveDrawingOrigin(command::Point3d p) override {
    document::COrvaneDoc* doc = Doc();
    if (!doc) return;
    document::PageSettings& page = doc->page_settings();
    if (page.origin_x == p.x && page.origin_y == p.y) return;
    page.origin_x = p.x;
    page.origin_y = p.y;
    // The origin mark moves with it.
    if (page.origin_mark) view.InvalidateView();
  }

  DrawingView& view;
  navigation::ScopedNavigationBinding binding;
  DrawingViewValues own_values;
  navigation::StoredViews own_views{};
};

DrawingViewNavigation::DrawingViewNavigation(DrawingView& view)
    : impl_(std::make_unique<Impl>(view)) {}

DrawingViewNavigation::~DrawingViewNavigation() = default;

}  // namespace view
