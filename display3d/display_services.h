// The 3D display a drawing view switches from its view menu, as the 3D
// display library provides it: the Z-buffer switch draws the view's
// projection through the Z-buffer renderer. The list-priority tree, the
// OpenGL display, the 3D display dialog and the plan conversion are not
// provided here yet: their switches are kept but draw nothing of their own,
// and the tree build and plan conversion report failure.
#pragma once

#include <functional>

#include "view/navigation/display_services.h"

namespace display3d {

class DisplayServices : public view::navigation::Display3DServices {
 public:
  // Told whenever a method is switched, so the view can repaint.
  std::function<void(view::navigation::HiddenSurfaceMethod, bool)> on_switched;

  bool MethodOn(view::navigation::HiddenSurfaceMethod method) const override;
  void SetMethodOn(view::navigation::HiddenSurfaceMethod method, bool on) override;
  bool BuildHiddenSurfaceTree() override { return false; }
  void FreeHiddenSurfaceTree() override {}
  bool Has3DDialog() const override { return false; }
  void Open3DDialog() override {}
  void Close3DDialog() override {}
  bool ConvertToPlan(std::vector<geometry::PrimitiveRecord>*) override { return false; }

 private:
  bool zbuffer_ = false, bsp_ = false, opengl_ = false;
};

}  // namespace display3d
