#include "display3d/display_services.h"

namespace display3d {

using view::navigation::HiddenSurfaceMethod;

bool DisplayServices::MethodOn(HiddenSurfaceMethod method) const {
  switch (method) {
    case HiddenSurfaceMethod::kZBuffer: return zbuffer_;
    case HiddenSurfaceMethod::kBsp: return bsp_;
    case HiddenSurfaceMethod::kOpenGL: return opengl_;
  }
  return false;
}

void DisplayServices::SetMethodOn(HiddenSurfaceMethod method, bool on) {
  switch (method) {
    case HiddenSurfaceMethod::kZBuffer: zbuffer_ = on; break;
    case HiddenSurfaceMethod::kBsp: bsp_ = on; break;
    case HiddenSurfaceMethod::kOpenGL: opengl_ = on; break;
  }
  if (on_switched) on_switched(method, on);
}

}  // namespace display3d
