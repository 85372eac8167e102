// The 3D display a drawing view switches from its menu: the three
// hidden-surface methods with the tree of the list-priority display, the
// 3D display dialog and the converter that draws the view's projection as
// plan records. The 3D display subsystem provides them; tests use fakes.
#pragma once

#include <vector>

#include "geometry/primitive_record.h"

namespace view::navigation {

enum class HiddenSurfaceMethod { kZBuffer, kBsp, kOpenGL };

class Display3DServices {
 public:
  virtual ~Display3DServices() = default;

  virtual bool MethodOn(HiddenSurfaceMethod method) const = 0;
  virtual void SetMethodOn(HiddenSurfaceMethod method, bool on) = 0;
  // Builds the drawing's hidden-surface tree, with symbol and overlay
  // references expanded for the build; false when it was cancelled.
  virtual bool BuildHiddenSurfaceTree() = 0;
  // A build of the drawing's tree is running: its progress window lets
  // events through, and the drawing and its views must stay until it ends.
  virtual bool IsTreeBuilding() const = 0;
  virtual void FreeHiddenSurfaceTree() = 0;

  // The 3D display dialog: created with the view's camera, captioned with
  // the drawing's title and kept among the floating windows; closing
  // destroys it.
  virtual bool Has3DDialog() const = 0;
  virtual void Open3DDialog() = 0;
  virtual void Close3DDialog() = 0;

  // The drawing as the view projects it, as plan records (without end
  // marker); false when it could not be converted.
  virtual bool ConvertToPlan(std::vector<geometry::PrimitiveRecord>* records) = 0;
};

}  // namespace view::navigation
