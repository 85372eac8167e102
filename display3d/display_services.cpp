#include "display3d/display_services.h"

#include "app/app_settings.h"
#include "document/orvane_doc.h"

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

bool DisplayServices::BuildHiddenSurfaceTree() {
  data_.ForgetCancel();
  return Build();
}

const BspTreeNode* DisplayServices::TreeForPaint() {
  if (document == nullptr) return nullptr;
  if (!data_.IsCurrent(*document) && !data_.CancelKept(*document)) Build();
  return data_.IsCurrent(*document) ? data_.tree() : nullptr;
}

bool DisplayServices::Build() {
  if (document == nullptr) return false;
  // Symbols and overlays are built into the tree as they are drawn.
  const bool expanded = !document->IsReferenceExpansionActive() &&
                        document->BeginReferenceExpansion(0, 0, 0, 0) == 1;
  int result;
  {
    std::unique_ptr<HiddenSurfaceProgress> progress = make_progress ? make_progress() : nullptr;
    result = Build3DData(*document, data_, settings ? settings->bBspDispLine : 0, progress.get(),
                         settings ? settings->nESCCheck : 1000);
  }
  if (expanded) document->EndReferenceExpansion(0);
  // The tree stands for the drawing as it is again after the expansion.
  data_.Restamp(*document);
  return result == 0;
}

}  // namespace display3d
