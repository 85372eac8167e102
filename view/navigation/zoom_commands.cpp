/*
 * Runs the interactive zoom, pan and last-point commands and registers them by keyword. Start and
 * BeginStep fill the member request and post it; the answer comes back in OnPoint, which reads the
 * same request and then applies the change, posts again or ends the command. Window changes go
 * through the NavigationTarget of the view that was picked in, followed by a redraw and a history
 * entry. ZOOM keeps a step counter for its two corners, while the point-centred commands repeat
 * until they are cancelled.
 */
#include "view/navigation/zoom_commands.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/command_view.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "view/navigation/command_input.h"
#include "view/navigation/navigation_target.h"
#include "view/navigation/settings_commands.h"
#include "view/navigation/view_steps.h"

namespace view::navigation {

namespace {

// Cross-hair lines across the whole view, the standard cross cursor, none.
constexpr int kKindCrossLines = 8;
constexpr int kKindCrossCursor = 9;
constexpr int kKindNoCursor = 0;
// The axis-parallel rectangle from the anchor to the cursor.
constexpr int kShapeAxisRectangle = 8;

// Callers test the result for null and fall back to a default, so the commands also run without
// settings.
const AppSettings* Settings() { return CurrentSettings(); }
void Post(command::CCommand& command, command::InputRequest* request, int prompt) {
  PostPrompted(command, request, prompt);
}
bool Cancels(const command::InputRequest& r) { return CancelsInput(r); }

}  // namespace

// ----- ZOOM

int CZoom::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  // BeginStep chooses its request by step_, so the counter is reset before the first post.
  step_ = 0;
  target_ = view;
  target_doc_ = document;
  BeginStep();
  return 0;
}

// Rebuilds the request from nothing on each call, which lets OnPoint repeat a step after an
// unusable answer simply by calling this again.
void CZoom::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 0;
  if (step_ == 0) {
    request_.input_kind = kKindCrossLines;
    Post(*this, &request_, kPromptFirst);
    return;
  }
  const AppSettings* s = Settings();
  request_.input_kind = s && s->bCrossCursorZoom ? kKindCrossLines : kKindNoCursor;
  request_.shape = kShapeAxisRectangle;
  // The rectangle is stretched from the first corner, so first_ must be set before step 1 is
  // posted.
  request_.anchor2d = first_;
  // The second corner must come from the view of the first.
  request_.document = target_doc_;
  Post(*this, &request_, kPromptSecond);
}

void CZoom::OnPoint(command::CommandView* view) {
  // Cancelling goes back one stage: at the second corner it drops the first and asks for it again,
  // at the first corner it ends the command.
  if (Cancels(request_)) {
    if (step_ == 0) {
      End();
      return;
    }
    step_ = 0;
    BeginStep();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  if (step_ == 0) {
    first_ = request_.view_point;
    // The zoom applies to the view that was picked in, which may differ from the one the command
    // was started in.
    target_ = view;
    target_doc_ = view->Document();
    step_ = 1;
    BeginStep();
    return;
  }
  // A corner from another view is in that view's coordinates and cannot be paired with first_, so
  // the second corner is asked for again.
  if (view != target_) {
    BeginStep();
    return;
  }
  const command::Point2d p = request_.view_point;
  // Two equal corners span no rectangle. The first corner is kept and only the second is asked for
  // again.
  if (p.x == first_.x && p.y == first_.y) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  second_ = p;
  ApplyZoom();
  End();
}

void CZoom::ApplyZoom() {
  // A view without a navigation target is left unchanged; OnPoint still ends the command.
  NavigationTarget* nav = NavigationOf(target_);
  if (!nav) return;
  // The window is set before the redraw and the history push, so both are asked for with the new
  // window in place.
  nav->SetWorldWindow(first_.x, first_.y, second_.x, second_.y, 0);
  nav->InvalidateView();
  nav->PushViewHistory();
}

// ----- PAN, ZOOMIN, ZOOMOUT

int CPointCentredZoom::Start(command::CommandView* view, document::COrvaneDoc* document,
                             int mode) {
  CCommand::Start(view, document, mode);
  target_ = view;
  target_doc_ = document;
  const AppSettings* s = Settings();
  // ToggleCentreMark draws on target_, so this must follow its assignment. The mark is an
  // exclusive-or drawing: the second toggle, on cancel, removes it.
  if (s && s->bDrawCrossZoom) ToggleCentreMark();
  BeginStep();
  return 0;
}

void CPointCentredZoom::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 0;
  request_.input_kind = kKindCrossCursor;
  const int prompt = kind_ == Kind::kPan      ? CPan::kPrompt
                     : kind_ == Kind::kZoomIn ? CZoomIn::kPrompt
                                              : CZoomOut::kPrompt;
  Post(*this, &request_, prompt);
}

void CPointCentredZoom::OnPoint(command::CommandView* view) {
  if (Cancels(request_)) {
    const AppSettings* s = Settings();
    if (s && s->bDrawCrossZoom) ToggleCentreMark();
    End();
    return;
  }
  if (request_.button == 1 && view) {
    centre_ = request_.view_point;
    target_ = view;
    target_doc_ = view->Document();
    Apply();
  }
  // Reached after a pick as well as after an unusable answer, so the command stays active and a
  // further pick starts from the window the last one left.
  BeginStep();
}

void CPointCentredZoom::Apply() {
  NavigationTarget* nav = NavigationOf(target_);
  if (!nav) return;
  const AppSettings* s = Settings();
  const double r = SafeZoomRatio(s ? s->ZoomRatio : 1.5);
  // With a ratio of 1.5, a window 300 wide and a pick at x = 100, PAN shows -50 to 250, ZOOMIN 0
  // to 200 and ZOOMOUT -125 to 325.
  const double factor = kind_ == Kind::kPan ? 1.0 : kind_ == Kind::kZoomIn ? 1.0 / r : r;
  ViewTransform& t = nav->Transform();
  // t is a reference to the live transform, so the new size is taken from it before SetWorldWindow
  // is called.
  const double w = t.m_WinWidth * factor, h = t.m_WinHeight * factor;
  nav->SetWorldWindow(centre_.x - w / 2, centre_.y - h / 2, centre_.x + w / 2,
                      centre_.y + h / 2, 0);
  nav->InvalidateView();
  nav->PushViewHistory();
}

void CPointCentredZoom::DrawOver(void* dc, command::CommandView* view) {
  const AppSettings* s = Settings();
  if (!s || !(s->bPanDynamin || s->bDrawCrossZoom)) return;
  // Without a view the mark goes to the command's own target.
  if (NavigationTarget* nav = NavigationOf(view ? view : target_)) nav->DrawCentreMark();
}

void CPointCentredZoom::ToggleCentreMark() {
  if (NavigationTarget* nav = NavigationOf(target_)) nav->DrawCentreMark();
}

// ----- CHANGELP

int CChangeLP::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  BeginStep();
  return 0;
}

void CChangeLP::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 1;
  const AppSettings* s = Settings();
  // The 3D mode setting decides whether a 2D or a 3D point is asked for. OnPoint takes the answer
  // from world, not from view_point as the zooms do.
  request_.input_kind = s && s->Mode3D ? command::kKindPoint3D : command::kKindPoint2D;
  Post(*this, &request_, kPrompt);
}

void CChangeLP::OnPoint(command::CommandView* view) {
  if (Cancels(request_)) {
    End();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  // The point is stored in the view itself and, where the view has one, in its navigation target
  // too, so that both hold the same point.
  view->SetLastPoint(request_.world);
  if (NavigationTarget* nav = NavigationOf(view)) nav->SetLastReferencePoint(request_.world);
  End();
}

// ----- Registration

namespace {

int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    if (platform::EqualsCp932NoCase(CommandSlotKeyword(slot), keyword)) return slot;
  }
  return -1;
}

template <typename T>
void Register(std::string_view keyword) {
  const int slot = SlotOf(keyword);
  // A keyword that has no slot is skipped silently. The factory captures nothing, as T alone
  // decides the class, and makes a new command object on each call.
  if (slot >= 0) RegisterCommandClass(slot, [] { return std::make_unique<T>(); });
}

}  // namespace

void RegisterNavigationCommands() {
  Register<CZoom>("ZOOM");
  Register<CPan>("PAN");
  Register<CZoomIn>("ZOOMIN");
  Register<CZoomOut>("ZOOMOUT");
  Register<CChangeLP>("CHANGELP");
  RegisterViewSettingsCommands();
}

}  // namespace view::navigation
