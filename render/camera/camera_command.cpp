/*
 * Runs the camera command as a loop between its dialog and point picks in the drawing. Start loads
 * the cameras into list_, the dialog edits that list in place, and OptionDialogClosed decides
 * whether to pick points, write the list back or drop it. A pick goes through BeginStep and
 * OnPoint, which change list_ only and then ask for the dialog again. The document is written in
 * one place, when the dialog closes with result 1 and no pick is wanted. Free functions carry
 * cameras between records and views.
 */
#include "render/camera/camera_command.h"

#include <cmath>
#include <numbers>

#include "app/app_access.h"
#include "app/app_settings.h"
#include "command/command_view.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/doc_services.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"
#include "app/view_activation.h"
#include "view/navigation/navigation_target.h"

namespace render::camera {

namespace {

namespace f = geometry::fields::camera;
// Camera records hold angles in degrees, the view transform in radians: a bank of 90 is stored in
// the view as about 1.5708.
constexpr double kDegree = std::numbers::pi / 180.0;

CameraViews g_plain_views;
// Not owned: whoever installs an object must keep it alive until another one or null is set. With
// null, g_plain_views answers.
CameraViews* g_views = nullptr;

// A camera's view is a 3D view: when the application follows the shown view
// between 2D and 3D ("3D"/"nUse3d" 1), it goes to 3D as activating a 3D
// view does, and the frame shows the 3D menu at once.
void EnterModeOfShownCamera(CameraViews& views) {
  AppSettings* app_settings = TheAppSettings();
  if (!app_settings || app_settings->nUse3d != 1) return;
  view::input::FollowActivatedView(*app_settings, false);
  views.ShowMenuOfMode();
}

}  // namespace

view::navigation::NavigationTarget* CameraViews::Current(command::CommandView* view) {
  return view::navigation::NavigationOf(view);
}

void SetCameraViews(CameraViews* views) { g_views = views; }
CameraViews& TheCameraViews() { return g_views ? *g_views : g_plain_views; }

bool ShowCameraInView(view::navigation::NavigationTarget* target, const CameraRecords& camera) {
  if (!target || !IsShowable(camera)) return false;
  view::ViewTransform& t = target->Transform();
  // Kept before the projection is overwritten, since ProjectionChanged is told the old kind, and
  // only when the kind really changed.
  const int old_kind = t.m_nProjection;
  const Point3 eye = Eye(camera), aim = Target(camera);
  t.m_nProjection = view::kPerspective;
  t.m_FocalLength = geometry::Get(camera.data(), f::fv);
  t.m_EyeX = eye.x, t.m_EyeY = eye.y, t.m_EyeZ = eye.z;
  t.m_TargetX = aim.x, t.m_TargetY = aim.y, t.m_TargetZ = aim.z;
  // Heading and pitch are zeroed because eye and target already fix the direction; only the bank
  // has to come from the record.
  t.m_CameraExtra = {0, 0, geometry::Get(camera.data(), f::ba) * kDegree};
  const view::Box3 extent = target->DrawingExtent();
  t.SetupProjection(extent);
  t.ZoomExtents3D(extent);
  target->InvalidateView();
  target->PushViewHistory();
  if (old_kind != t.m_nProjection) target->ProjectionChanged(old_kind);
  return true;
}

// There are three outcomes: a navigation target gives all values, a view without one gives eye and
// target only, and a null view leaves the ViewCamera defaults, such as focus 35.
ViewCamera CameraOfView(command::CommandView* view) {
  ViewCamera c;
  if (view::navigation::NavigationTarget* target = TheCameraViews().Current(view)) {
    const view::ViewTransform& t = target->Transform();
    c.eye = {t.m_EyeX, t.m_EyeY, t.m_EyeZ};
    c.target = {t.m_TargetX, t.m_TargetY, t.m_TargetZ};
    c.focus = t.m_FocalLength;
    c.heading = t.m_CameraExtra[0] / kDegree;
    c.pitch = t.m_CameraExtra[1] / kDegree;
    c.bank = t.m_CameraExtra[2] / kDegree;
  } else if (view) {
    const command::Point3d e = view->Eye(), a = view->Target();
    c.eye = {e.x, e.y, e.z};
    c.target = {a.x, a.y, a.z};
  }
  return c;
}

CCamera::CCamera() : dialog_(std::make_unique<CCameraDlg>()) {}
CCamera::~CCamera() = default;

// Resets what an earlier run left behind, since the same object can be started again. Without a
// document the list is simply empty.
int CCamera::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  step_ = 0;
  selected_ = -1;
  pick_ = Pick::kNone;
  list_ = doc_ ? LoadCameras(*doc_) : std::vector<CameraRecords>{};
  RequestOptionDialog();
  return 0;
}

int CCamera::End() {
  // Swapping with a temporary frees the memory, which clear() need not do.
  std::vector<CameraRecords>().swap(list_);
  selected_ = -1;
  step_ = 0;
  const AppSettings* app_settings = TheAppSettings();
  if (doc_ && !(app_settings && app_settings->KeepSel != 0)) doc_->SelectAll(0, 0, 1);
  return CCommand::End();
}

// Runs anew for each opening, so the current view's camera is as fresh as the last pick. The
// dialog gets a pointer to list_ itself, so its edits land there directly.
int CCamera::ShowOptionDialog() {
  CCameraDlg& d = *dialog_;
  d.list = &list_;
  d.doc = doc_;
  d.selected = selected_;
  d.view_camera = CameraOfView(view_);
  view::navigation::NavigationTarget* target = TheCameraViews().Current(view_);
  d.view_transform = target ? &target->Transform() : nullptr;
  commands::draw::ShowCommandDialog(*this, d);
  return 0;
}

// Any result but 1 ends the command without writing: edits and picks made so far vanish with
// list_.
int CCamera::OptionDialogClosed(int result) {
  if (result != 1) {
    End();
    return 0;
  }
  const CCameraDlg& d = *dialog_;
  selected_ = d.selected;
  const bool valid = selected_ >= 0 && selected_ < static_cast<int>(list_.size());
  pick_ = d.add_pick      ? Pick::kAdd
          : d.pick_eye    ? Pick::kEye
          : d.pick_target ? Pick::kTarget
                          : Pick::kNone;
  if (pick_ != Pick::kNone) {
    // A pick needs a camera to change. With none selected the dialog comes back, and BeginStep
    // never indexes list_ with -1.
    if (!valid) {
      RequestOptionDialog();
      return 0;
    }
    step_ = 0;
    BeginStep();
    return 0;
  }
  // Written before the view is touched, so the cameras are kept even if showing one fails; a
  // failure costs only a beep.
  if (doc_) ReplaceCameras(doc_, list_);
  if (valid && d.show) {
    CameraViews& views = TheCameraViews();
    view::navigation::NavigationTarget* target =
        d.new_window ? views.OpenNew(doc_) : views.Current(view_);
    if (ShowCameraInView(target, list_[selected_])) {
      views.Remember(target, geometry::Get(list_[selected_].data(), f::refno));
      EnterModeOfShownCamera(views);
    } else {
      platform::ErrorBeep();
    }
  }
  // Every view of the drawing shows the rewritten cameras.
  document::DocumentApplication().RepaintMainFrame();
  // End empties list_, so it must follow the last use of list_[selected_].
  End();
  return 0;
}

// Needs a valid selected_. A rubber line runs from the point already known: the first pick when
// adding, the target while picking an eye, the eye while picking a target. The first point of an
// added camera has no such anchor.
void CCamera::BeginStep() {
  commands::draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  const CameraRecords& camera = list_[selected_];
  auto at = [](Point3 p) { return command::Point3d{p.x, p.y, p.z}; };
  if (step_ == 1) {
    row.prompt = kMsgPickTarget;
    row.shape = command::kShapeLine3D;
    row.anchor3d = at(first_);
  } else if (pick_ == Pick::kAdd) {
    row.prompt = kMsgPickEye;
  } else if (pick_ == Pick::kEye) {
    row.prompt = kMsgPickEye;
    row.shape = command::kShapeLine3D;
    row.anchor3d = at(Target(camera));
  } else {
    row.prompt = kMsgPickTarget;
    row.shape = command::kShapeLine3D;
    row.anchor3d = at(Eye(camera));
  }
  commands::draw::PostStep(*this, &request_, row, doc_);
}

void CCamera::OnPoint(command::CommandView* view) {
  if (selected_ < 0 || selected_ >= static_cast<int>(list_.size())) {
    RequestOptionDialog();
    return;
  }
  // Stepping back goes from the second point to the first, and from the first to the dialog.
  if (commands::draw::StepsBack(request_)) {
    if (step_ == 1) {
      step_ = 0;
      BeginStep();
    } else {
      RequestOptionDialog();
    }
    return;
  }
  // Any other button posts the same step again and changes nothing.
  if (request_.button != 1) {
    BeginStep();
    return;
  }
  CameraRecords& camera = list_[selected_];
  const bool typed = request_.key != 0;
  const int projection = view ? view->Projection() : 0;
  const Point3 picked{request_.world.x, request_.world.y, request_.world.z};
  if (step_ == 1) {
    // The new camera: the first point is its eye, this one its target.
    SetEye(&camera, first_);
    SetTarget(&camera, KeepHiddenCoordinate(projection, typed, picked, Target(camera)));
    step_ = 0;
    RequestOptionDialog();
    return;
  }
  switch (pick_) {
    case Pick::kAdd:
      // The eye waits in first_ and the record stays untouched until the second point, so stepping
      // back in between leaves the camera as it was.
      first_ = KeepHiddenCoordinate(projection, typed, picked, Eye(camera));
      step_ = 1;
      BeginStep();
      return;
    case Pick::kEye:
      SetEye(&camera, KeepHiddenCoordinate(projection, typed, picked, Eye(camera)));
      break;
    case Pick::kTarget:
      SetTarget(&camera, KeepHiddenCoordinate(projection, typed, picked, Target(camera)));
      break;
    case Pick::kNone:
      break;
  }
  RequestOptionDialog();
}

int CCamera::OnUndo(int) {
  platform::ErrorBeep();
  return 1;
}

int CCamera::OnRedo(int) {
  platform::ErrorBeep();
  return 1;
}

}  // namespace render::camera
