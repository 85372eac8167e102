#include "display3d/display_services.h"

#include <memory>

#include "app/app_settings.h"
#include "display3d/projection_2d.h"
#include "document/expanded_copy.h"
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

bool DisplayServices::IsTreeBuilding() const {
  const HiddenSurfaceData* shared = data();
  return shared != nullptr && shared->building;
}

const BspTreeNode* DisplayServices::TreeForPaint() {
  if (document == nullptr) return nullptr;
  const std::shared_ptr<HiddenSurfaceData> data = HiddenSurfaceDataOf(*document);
  if (data->building) return nullptr;
  if (data->IsCurrent(*document) || data->CancelKept(*document))
    return data->IsCurrent(*document) ? data->tree() : nullptr;
  const BspStamp began = StampOf(*document);
  Build();
  // A build that an edit overtook paints the drawing as it was when the
  // build began; the next repaint builds it again with the edit.
  return data->IsBuiltFor(began) ? data->tree() : nullptr;
}

bool DisplayServices::Build() {
  if (document == nullptr) return false;
  // Held for the build: the progress window lets events through, and the
  // drawing's tree may be freed meanwhile.
  const std::shared_ptr<HiddenSurfaceData> data = HiddenSurfaceDataOf(*document);
  // One build at a time: another view's repaint during the build waits.
  if (data->building) return false;
  data->building = true;
  // Symbols and overlays are built into the tree as they are drawn. The
  // build reads an expanded drawing of its own, made now, and never puts
  // it in the drawing's place: the progress window lets events through (a
  // repaint, an undo, an automation client's line or save), and whatever
  // reaches the drawing meanwhile must go into the drawing itself, not
  // into a copy thrown away at the end. A drawing whose copy is already
  // active (a nested call) is read as it stands, and so is one whose copy
  // cannot be had.
  const BspStamp began = StampOf(*document);
  const std::unique_ptr<document::COrvaneDoc> expanded = document::MakeWorkingExpandedCopy(*document);
  int result;
  {
    std::unique_ptr<HiddenSurfaceProgress> progress = make_progress ? make_progress() : nullptr;
    result = Build3DData(expanded ? *expanded : *document, *data,
                         settings ? settings->bBspDispLine : 0, progress.get(),
                         settings ? settings->nESCCheck : 1000);
  }
  // The tree stands for the drawing as it was when the build began: an
  // edit made meanwhile leaves it out of date, to be built again.
  data->Restamp(began);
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
