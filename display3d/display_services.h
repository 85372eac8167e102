// The 3D display a drawing view switches from its view menu, as the 3D
// display library provides it: the Z-buffer switch draws the view's
// projection through the Z-buffer renderer; the list-priority switch comes
// on once the drawing's BSP tree is built (with its progress window); the
// OpenGL switch draws it through the OpenGL renderer. The plan conversion
// is the 2D projection drawing of the view. The 3D display sheet is the
// window side's (set through the three sheet hooks).
#pragma once

#include <functional>
#include <memory>

#include "display3d/hidden_surface_data.h"
#include "view/navigation/display_services.h"
#include "view/view_transform.h"

struct AppSettings;

namespace display3d {

class DisplayServices : public view::navigation::Display3DServices {
 public:
  // Told whenever a method is switched, so the view can repaint.
  std::function<void(view::navigation::HiddenSurfaceMethod, bool)> on_switched;
  // The view's drawing and the application's settings ("bBspDispLine",
  // "nESCCheck"); the tree is not built without a drawing.
  document::COrvaneDoc* document = nullptr;
  const AppSettings* settings = nullptr;
  // The view's transform, which the plan conversion projects with.
  const view::ViewTransform* transform = nullptr;
  // The progress window of a build; unset, the build shows none.
  std::function<std::unique_ptr<HiddenSurfaceProgress>()> make_progress;

  bool MethodOn(view::navigation::HiddenSurfaceMethod method) const override;
  void SetMethodOn(view::navigation::HiddenSurfaceMethod method, bool on) override;
  // Switching the display on builds afresh, even after a cancelled build.
  bool BuildHiddenSurfaceTree() override;
  bool IsTreeBuilding() const override;
  // Frees the drawing's tree (for all its views).
  void FreeHiddenSurfaceTree() override;
  // The 3D display sheet of the view ("３次元表示"); without the hooks the
  // view has none.
  std::function<bool()> has_sheet;
  std::function<void()> open_sheet, close_sheet;
  bool Has3DDialog() const override { return has_sheet && has_sheet(); }
  void Open3DDialog() override {
    if (open_sheet) open_sheet();
  }
  void Close3DDialog() override {
    if (close_sheet) close_sheet();
  }
  // The 2D projection drawing of the view ("nView2D" as in effect,
  // "BlockRect"); false without a drawing or transform, or when the buffer
  // cannot be had or grow.
  bool ConvertToPlan(std::vector<geometry::PrimitiveRecord>* records) override;

  // The tree a repaint paints: built again when the drawing changed since;
  // null when there is nothing to paint (no polygons, a build the user
  // cancelled for the drawing as it is, or a build still running).
  const BspTreeNode* TreeForPaint();
  // The drawing's list-priority data, which all its views share; null
  // while it has none.
  const HiddenSurfaceData* data() const;

 private:
  bool Build();
  bool zbuffer_ = false, bsp_ = false, opengl_ = false;
};

}  // namespace display3d
