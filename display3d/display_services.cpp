#include "display3d/display_services.h"

#include "app/app_settings.h"
#include "display3d/projection_2d.h"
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
  if (document == nullptr) return false;
  HiddenSurfaceDataOf(*document)->ForgetCancel();
  return Build();
}

void DisplayServices::FreeHiddenSurfaceTree() {
  if (document != nullptr) document->FreeBspTree();
}

const HiddenSurfaceData* DisplayServices::data() const {
  return document != nullptr ? FindHiddenSurfaceData(*document) : nullptr;
}

const BspTreeNode* DisplayServices::TreeForPaint() {
  if (document == nullptr) return nullptr;
  const std::shared_ptr<HiddenSurfaceData> data = HiddenSurfaceDataOf(*document);
  if (data->building) return nullptr;
  if (!data->IsCurrent(*document) && !data->CancelKept(*document)) Build();
  return data->IsCurrent(*document) ? data->tree() : nullptr;
}

bool DisplayServices::Build() {
  if (document == nullptr) return false;
  // Held for the build: the progress window lets events through, and the
  // drawing's tree may be freed meanwhile.
  const std::shared_ptr<HiddenSurfaceData> data = HiddenSurfaceDataOf(*document);
  // One build at a time: another view's repaint during the build waits.
  if (data->building) return false;
  data->building = true;
  // Symbols and overlays are built into the tree as they are drawn.
  const bool expanded = !document->IsReferenceExpansionActive() &&
                        document->BeginReferenceExpansion(0, 0, 0, 0) == 1;
  int result;
  {
    std::unique_ptr<HiddenSurfaceProgress> progress = make_progress ? make_progress() : nullptr;
    result = Build3DData(*document, *data, settings ? settings->bBspDispLine : 0, progress.get(),
                         settings ? settings->nESCCheck : 1000);
  }
  if (expanded) document->EndReferenceExpansion(0);
  // The tree stands for the drawing as it is again after the expansion.
  data->Restamp(*document);
  data->building = false;
  return result == 0;
}

bool DisplayServices::ConvertToPlan(std::vector<geometry::PrimitiveRecord>* records) {
  if (document == nullptr || transform == nullptr || records == nullptr) return false;
  C2DProjection projection;
  if (settings != nullptr) {
    projection.view_2d = settings->Mode3D == 0 ? 1 : settings->nView2D;
    projection.block_rect = settings->BlockRect;
  }
  if (projection.Begin(*transform, *document) != 0 || projection.Convert() != 1) return false;
  *records = std::move(projection.records());
  return true;
}

}  // namespace display3d
