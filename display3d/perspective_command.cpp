/*
 * Runs the placing of a camera as a loop between a dialog and picks in the view. Start puts the
 * view into the plan camera and asks for the dialog; OptionDialogClosed then ends the command,
 * applies the camera, or posts a point step whose OnPoint leads back to the dialog. camera_
 * carries the values from round to round while the dialog edits its own copy. The marker has two
 * buffers: marker_ is rebuilt with each change and serves as the preview, shown_ holds what was
 * last drawn so that the same lines can be erased.
 */
#include "display3d/perspective_command.h"

#include <algorithm>
#include <cmath>

#include "app/command_dispatch.h"
#include "display3d/animation_command.h"
#include "display3d/hide_line_command.h"
#include "commands/draw/draw_kit.h"
#include "commands/draw/option_dialog.h"
#include "document/orvane_doc.h"
#include "platform/numbers.h"
#include "view/navigation/navigation_target.h"

namespace display3d {

namespace {

// A view without a navigation target gives a box of zero size at the origin.
view::Box3 ExtentOf(view::navigation::NavigationTarget* nav) {
  return nav ? nav->DrawingExtent() : view::Box3{0, 0, 0, 0, 0, 0};
}

}  // namespace

// ----- Dialog 535

const ui::DialogTemplate& CViewPersDlg::Template() {
  static const ui::DialogTemplate kTemplate = [] {
    using ui::ControlKind;
    using ui::kControlSameRow;
    ui::DialogTemplate t;
    t.id = kPerspectiveDialog;
    t.caption = "パース";
    t.controls = {
        {ControlKind::Label, -1, "焦点(&F)", "", 0, 0, 0, 0},
        {ControlKind::Edit, kPersLens, "", "lens", kControlSameRow, 10, 0, 0},
        {ControlKind::Label, -1, "バンク(&B)", "", kControlSameRow, 0, 0, 0},
        {ControlKind::Edit, kPersBank, "", "bank", kControlSameRow, 10, 0, 0},
        {ControlKind::Button, kPersPickEye, "視点(&V)", "pick the eye", 0, 0, 0, 0},
        {ControlKind::Edit, kPersEyeX, "", "eye x", kControlSameRow, 10, 0, 0},
        {ControlKind::Edit, kPersEyeY, "", "eye y", kControlSameRow, 10, 0, 0},
        {ControlKind::Edit, kPersEyeZ, "", "eye z", kControlSameRow, 10, 0, 0},
        {ControlKind::Button, kPersPickTarget, "注視点(&R)", "pick the target", 0, 0, 0, 0},
        {ControlKind::Edit, kPersTargetX, "", "target x", kControlSameRow, 10, 0, 0},
        {ControlKind::Edit, kPersTargetY, "", "target y", kControlSameRow, 10, 0, 0},
        {ControlKind::Edit, kPersTargetZ, "", "target z", kControlSameRow, 10, 0, 0},
        {ControlKind::Button, 1, "OK", "", ui::kControlDefault, 0, 0, 0},
        {ControlKind::Button, 2, "ｷｬﾝｾﾙ", "", kControlSameRow, 0, 0, 0},
    };
    return t;
  }();
  return kTemplate;
}

CViewPersDlg::CViewPersDlg() : ui::CCommandDialog(Template()) { place_at_cursor = 0; }

void CViewPersDlg::OnInitDialog() {
  // The command keeps one dialog object for all its rounds, so a pick request from the last round
  // has to be cleared, or a plain OK would start that pick again.
  pick_eye = pick_target = false;
  UpdateData(false);
}

// Works on a copy: the chain stops at the first field that fails, and camera is replaced only when
// all eight were read, so a refused value leaves no half-changed camera.
bool CViewPersDlg::ExchangeData(bool save) {
  CameraSetting c = camera;
  const bool ok = ExchangeDouble(save, kPersLens, &c.lens) &&
                  ExchangeDouble(save, kPersBank, &c.bank_deg) &&
                  ExchangeDouble(save, kPersEyeX, &c.eye[0]) &&
                  ExchangeDouble(save, kPersEyeY, &c.eye[1]) &&
                  ExchangeDouble(save, kPersEyeZ, &c.eye[2]) &&
                  ExchangeDouble(save, kPersTargetX, &c.target[0]) &&
                  ExchangeDouble(save, kPersTargetY, &c.target[1]) &&
                  ExchangeDouble(save, kPersTargetZ, &c.target[2]);
  if (save && ok) camera = c;
  return ok;
}

void CViewPersDlg::OnCommand(int id) {
  // The flag has to be set before OnOK, because OptionDialogClosed reads it to tell a pick from a
  // plain OK.
  if (id != kPersPickEye && id != kPersPickTarget) return;
  (id == kPersPickEye ? pick_eye : pick_target) = true;
  OnOK();
  // A refused value keeps the dialog open: no pick then.
  if (is_open()) pick_eye = pick_target = false;
}

void CViewPersDlg::OnLeaveControl(int id) {
  // The edit ids run without a gap from bank (1027) over lens (1028) to target z (1034), so bank
  // is the lower bound although lens comes first in the dialog.
  if (id < kPersBank || id > kPersTargetZ) return;
  const CameraSetting before = camera;
  // The edit is read alone, so a half-typed other edit does not stop the
  // marker from following this one.
  double value = 0;
  double* field = nullptr;
  switch (id) {
    case kPersLens: field = &camera.lens; break;
    case kPersBank: field = &camera.bank_deg; break;
    case kPersEyeX: field = &camera.eye[0]; break;
    case kPersEyeY: field = &camera.eye[1]; break;
    case kPersEyeZ: field = &camera.eye[2]; break;
    case kPersTargetX: field = &camera.target[0]; break;
    case kPersTargetY: field = &camera.target[1]; break;
    case kPersTargetZ: field = &camera.target[2]; break;
    default: return;
  }
  // Text that is no complete finite number leaves the camera and its marker as they were.
  if (!platform::ParseDoubleExact(Text(id), &value) || !std::isfinite(value)) return;
  *field = value;
  if (camera_edited) camera_edited(before, camera);
}

// ----- The command

CViewPers::CViewPers() : dialog_(std::make_unique<CViewPersDlg>()) {}
CViewPers::~CViewPers() = default;

int CViewPers::ProjectionNow() const {
  view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_);
  if (nav) return nav->Transform().m_nProjection;
  return view_ ? view_->Projection() : 0;
}

int CViewPers::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  view_ = view;
  doc_ = document;
  step_ = 0;
  view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_);
  if (nav) {
    view::ViewTransform& t = nav->Transform();
    const view::Box3 extent = ExtentOf(nav);
    // The starting camera is derived from the view as the user left it, so this must come before
    // the projection is switched to the plan.
    camera_ = StartCamera(t, extent);
    // The camera is placed in the plan of the model.
    const int old_kind = t.m_nProjection;
    t.m_nProjection = view::kPlanCamera;
    t.FitCameraToExtents(extent);
    t.SetupProjection(extent);
    t.ZoomExtents3D(extent);
    if (old_kind != t.m_nProjection) nav->ProjectionChanged(old_kind);
    nav->RedrawNow();
  } else {
    camera_ = CameraSetting{};
  }
  camera_.lens = UsableLens(camera_.lens);
  BuildCameraMarker(camera_);
  RequestOptionDialog();
  return 0;
}

int CViewPers::End() {
  // Does nothing when no marker is on show, so ending after OptionDialogClosed has already erased
  // it is no second erase.
  ShowCameraMarker(false);
  step_ = 0;
  marker_count_ = 0;
  return CCommand::End();
}

int CViewPers::ShowOptionDialog() {
  step_ = 0;
  CViewPersDlg& d = *dialog_;
  d.camera = camera_;
  // Erasing comes first, since ShowCameraMarker(true) returns at once while a marker is on show.
  // camera_ is left alone here, so Cancel drops the edits. Capturing this holds because the
  // command owns the dialog.
  d.camera_edited = [this](const CameraSetting&, const CameraSetting& after) {
    ShowCameraMarker(false);
    BuildCameraMarker(after);
    ShowCameraMarker(true);
  };
  // The camera is shown in the views while the dialog is open.
  BuildCameraMarker(camera_);
  ShowCameraMarker(true);
  commands::draw::ShowCommandDialog(*this, d);
  return 0;
}

int CViewPers::OptionDialogClosed(int result) {
  ShowCameraMarker(false);
  if (result != 1) {
    End();
    return 0;
  }
  const CViewPersDlg& d = *dialog_;
  camera_ = d.camera;
  if (d.pick_eye || d.pick_target) {
    // Step 1 moves the eye and step 2 the target; the rubber band and OnPoint choose the point to
    // change by this number.
    step_ = d.pick_eye ? 1 : 2;
    BeginStep();
    return 0;
  }
  ApplyToView();
  End();
  return 0;
}

void CViewPers::BuildCameraMarker(const CameraSetting& c) {
  geometry::PrimitiveRecord attributes;
  attributes.Clear();
  if (doc_) doc_->GetCurrentAttributes(&attributes);
  const std::vector<geometry::PrimitiveRecord> lines = CameraMarker(ProjectionNow(), c, attributes);
  // At most kMarkerRoom lines are kept so that the end mark still fits: 16 lines fill indexes 0 to
  // 15 and the mark goes to 16, the last of the 17 places.
  marker_count_ = static_cast<int>(std::min<std::size_t>(lines.size(), kMarkerRoom));
  for (int i = 0; i < marker_count_; ++i) marker_[i] = lines[i];
  marker_[marker_count_].Clear();
  marker_[marker_count_].set_type(geometry::EMARK);
}

void CViewPers::ShowCameraMarker(bool on) {
  if (on == marker_shown()) return;
  if (on) {
    shown_count_ = marker_count_;
    // marker_ may be rebuilt before the erase; erasing with the new lines would leave the old ones
    // in the views. The extra record is the end mark.
    std::copy_n(marker_.begin(), marker_count_ + 1, shown_.begin());
  }
  if (doc_) {
    for (int i = 0; i < shown_count_; ++i) doc_->DrawRecord(&shown_[i], on ? 1 : 0);
  }
  // The value -1 differs from 0, which stands for a marker on show that has no lines.
  if (!on) shown_count_ = -1;
}

void CViewPers::DrawOver(void* dc, command::CommandView* view) {
  if (marker_shown() && shown_count_ > 0 && view)
    view->DrawRecordsSelected(dc, shown_.data(), shown_count_);
}

void CViewPers::BeginStep() {
  BuildCameraMarker(camera_);
  commands::draw::StepRow row;
  row.input_kind = command::kKindPoint3D;
  row.shape = command::kShapeLine3D;
  // The anchor is the point that stays: the target while the eye is picked, the eye while the
  // target is picked.
  const Point3& from = step_ == 1 ? camera_.target : camera_.eye;
  row.anchor3d = {from[0], from[1], from[2]};
  row.prompt = step_ == 1 ? kPromptEye : kPromptTarget;
  row.preview = marker_.data();
  row.preview_count = marker_count_;
  commands::draw::PostStep(*this, &request_, row, doc_);
}

void CViewPers::UpdateRubberBand() {
  if (step_ != 1 && step_ != 2) return;
  // Each cursor move starts again from camera_, which changes only once the point is given in
  // OnPoint.
  CameraSetting c = camera_;
  Point3& moved = step_ == 1 ? c.eye : c.target;
  moved = PickedCameraPoint(ProjectionNow(), moved,
                            {request_.world.x, request_.world.y, request_.world.z}, false);
  BuildCameraMarker(c);
  request_.rubber_count = marker_count_;
}

void CViewPers::OnPoint(command::CommandView* view) {
  if (commands::draw::StepsBack(request_)) {
    // The values before the pick are the dialog's.
    camera_.eye = dialog_->camera.eye;
    camera_.target = dialog_->camera.target;
    BuildCameraMarker(camera_);
    RequestOptionDialog();
    return;
  }
  // Another button, or a point outside steps 1 and 2, changes no camera value and posts the step
  // again.
  if (request_.button != 1 || (step_ != 1 && step_ != 2)) {
    BeginStep();
    return;
  }
  Point3& moved = step_ == 1 ? camera_.eye : camera_.target;
  moved = PickedCameraPoint(ProjectionNow(), moved,
                            {request_.world.x, request_.world.y, request_.world.z}, false);
  BuildCameraMarker(camera_);
  // The picked point goes back into the dialog first; the view takes the camera only after an OK
  // without a pick.
  RequestOptionDialog();
}

void CViewPers::ApplyToView() {
  view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_);
  if (!nav) return;
  view::ViewTransform& t = nav->Transform();
  // Noted before the camera is applied, so that ProjectionChanged gets the old kind and is called
  // only when the kind really differs.
  const int old_kind = t.m_nProjection;
  ApplyPerspectiveCamera(&t, camera_, ExtentOf(nav));
  if (old_kind != t.m_nProjection) nav->ProjectionChanged(old_kind);
  nav->InvalidateView();
  nav->PushViewHistory();
}

void RegisterCameraCommands() {
  ::RegisterCommandClass("PERSS", [] { return std::make_unique<CViewPers>(); });
  ::RegisterCommandClass("ANIMATE", [] { return std::make_unique<CAnimate>(); });
  ::RegisterCommandClass("HIDE", [] { return std::make_unique<CHideline>(); });
}

}  // namespace display3d
