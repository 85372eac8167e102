/*
 * Runs the view commands on input requests: Start sets up, BeginStep posts request_, and OnPoint
 * reads the answer from that same request and either posts again or ends the command. PAN, ZOOMIN
 * and ZOOMOUT share one class in which kind_ picks only the prompt and the factor applied to the
 * window size. When bPanDynamin is set, that class skips the posted requests and runs its own
 * modal loop inside Start. The last part ties the command classes to their keywords in the
 * application's table.
 */
#include "commands/navigation/zoom_commands.h"

#include <memory>
#include <string>
#include <string_view>

#include "app/command_dispatch.h"
#include "app/orvane_app.h"
#include "command/command_view.h"
#include "platform/cp932.h"
#include "platform/messages.h"
#include "platform/user_services.h"
#include "commands/navigation/command_input.h"
#include "view/navigation/navigation_target.h"
#include "commands/navigation/settings_commands.h"
#include "view/navigation/view_steps.h"

namespace view::navigation {

namespace {

// Cross-hair lines across the whole view, the standard cross cursor, none.
constexpr int kKindCrossLines = 8;
constexpr int kKindCrossCursor = 9;
constexpr int kKindNoCursor = 0;
// The cross cursor, or the drafter's small cross.
constexpr int kKindCrossOrDrafter = 2;

}  // namespace

// ----- ZOOM

int CZoom::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  corners_.Start(view, document);
  BeginStep();
  return 0;
}

void CZoom::BeginStep() {
  const AppSettings* s = CurrentSettings();
  // The setting is read again for each corner, so a change made between the two corners takes
  // effect at the second.
  corners_.Post(*this, &request_, s && s->bCrossCursorZoom ? kKindCrossLines : kKindNoCursor);
}

void CZoom::OnPoint(command::CommandView* view) {
  switch (corners_.Take(request_, view)) {
    case RectangleCornersInput::Answer::kAskAgain:
      BeginStep();
      return;
    // Ending here leaves the view untouched, since ApplyZoom runs only once both corners are
    // known.
    case RectangleCornersInput::Answer::kEnd:
      End();
      return;
    case RectangleCornersInput::Answer::kDone:
      ApplyZoom();
      End();
      return;
  }
}

void CZoom::ApplyZoom() {
  // The view comes from the corner input rather than from Start, and without a navigation
  // interface nothing changes.
  NavigationTarget* nav = NavigationOf(corners_.view());
  if (!nav) return;
  const command::Point2d first = corners_.first(), second = corners_.second();
  nav->SetWorldWindow(first.x, first.y, second.x, second.y, 0);
  nav->InvalidateView();
  nav->PushViewHistory();
}

// ----- PAN, ZOOMIN, ZOOMOUT

int CPointCentredZoom::Start(command::CommandView* view, document::COrvaneDoc* document,
                             int mode) {
  CCommand::Start(view, document, mode);
  target_ = view;
  target_doc_ = document;
  const AppSettings* s = CurrentSettings();
  // The dynamic loop calls End itself, so the command is already over when Start returns.
  if (s && s->bPanDynamin) {
    RunDynamic();
    return 0;
  }
  // This first toggle is matched by the one in OnPoint on cancel; both depend on bDrawCrossZoom.
  if (s && s->bDrawCrossZoom) ToggleCentreMark();
  BeginStep();
  return 0;
}

int CPointCentredZoom::Prompt() const {
  return kind_ == Kind::kPan ? CPan::kPrompt : kind_ == Kind::kZoomIn ? CZoomIn::kPrompt
                                                                     : CZoomOut::kPrompt;
}

void CPointCentredZoom::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 0;
  request_.input_kind = kKindCrossCursor;
  PostPrompted(*this, &request_, Prompt());
}

// Two states share this loop, told apart by request_.poll. At 0 it waits for a press; a left press
// captures the mouse, does one step and sets poll to 1, after which each pass does another step
// while the button is held. Release or Escape sets poll back to 0. Another button or a key while
// waiting, or a modal button of -1 at any time, ends it.
void CPointCentredZoom::RunDynamic() {
  COrvaneApp* app = TheApp();
  if (!app) {
    End();
    return;
  }
  command::CommandFrame* frame = app->Frame();
  if (frame) frame->ShowFloatingBars(false);
  app->HideFloatingWindows();
  InitInputRequest(&request_);
  request_.point_input = 0;
  request_.input_kind = kKindCrossOrDrafter;
  request_.poll = 0;
  request_.prompt = PromptText(Prompt());
  ShowPrompt(request_.prompt);
  app->ClearModalInput();
  ToggleCentreMark();
  app->RunModalInput(&request_);
  command::CommandView* captured = nullptr;
  // Clears captured as well, so calling it again with nothing held does nothing.
  auto release = [&captured] {
    if (captured) captured->CaptureMouse(false);
    captured = nullptr;
  };
  while (app->modal_button() != -1) {
    if (!request_.poll) {
      // Waiting for a press: anything but the left button ends the loop.
      if (app->modal_button() != 1 || app->modal_key() != 0) break;
      command::CommandView* active = app->ActiveCommandView();
      if (!active) break;
      // The press may land in another view. The first toggle has to run while target_ is still the
      // old view, the second after the change, so that the mark moves across.
      if (active != target_) {
        ToggleCentreMark();
        target_ = active;
        target_doc_ = active->Document();
        ToggleCentreMark();
      }
      release();
      active->CaptureMouse(true);
      captured = active;
    } else if (app->modal_button() != 1 || app->modal_key() == command::kKeyEscape) {
      // Released, or Escape with the button held: a pause until the next press.
      request_.poll = 0;
      // Drops the button and key that ended the drag; a leftover Escape would fail the key test
      // above and end the loop instead of pausing it.
      app->ClearModalInput();
      release();
      app->RunModalInput(&request_);
      continue;
    }
    DynamicStep();
    request_.poll = 1;
    app->RunModalInput(&request_);
  }
  // The loop can also end in the middle of a drag, so the mouse may still be captured here.
  release();
  request_.poll = 0;
  ToggleCentreMark();
  if (frame) frame->ShowFloatingBars(true);
  app->ShowFloatingWindows();
  End();
}

void CPointCentredZoom::DynamicStep() {
  NavigationTarget* nav = NavigationOf(target_);
  COrvaneApp* app = TheApp();
  if (!nav || !app) return;
  // The cursor pixel is turned into a drawing point with the transform as it stands, before
  // RecentreWindow changes it.
  const command::Point2i at = app->modal_cursor();
  const command::Point2d p = target_->ScreenToWorld(at.x, at.y);
  const double r = SafeZoomRatio(app->settings.ZoomRatio);
  // The factor scales the window, not the picture: with r = 2, zooming in halves the window and
  // zooming out doubles it, while panning keeps it at 1.
  RecentreWindow(&nav->Transform(), p.x, p.y,
                 kind_ == Kind::kPan ? 1.0 : kind_ == Kind::kZoomIn ? 1.0 / r : r);
  nav->RedrawNow();
  // Panning leaves the cursor where it is, so a cursor held 50 pixels right of the middle moves
  // the view by another 50 pixels on each pass.
  if (kind_ == Kind::kPan) return;
  // Zooming keeps the same drawing point under the cursor: it goes back to
  // the middle of the window, which now shows that point.
  const ViewTransform& t = nav->Transform();
  const CentreMark m = CentreMarkOf(static_cast<int>(t.m_ScrLeft), static_cast<int>(t.m_ScrTop),
                                    static_cast<int>(t.m_ScrRight),
                                    static_cast<int>(t.m_ScrBottom));
  const command::Point2i centre{m.cx, m.cy};
  nav->MoveCursor(centre);
  // The request and the application's modal cursor must both follow the move, or the next step
  // would start from the old pixel and drift off the point.
  request_.cursor = centre;
  request_.view_point = target_->ScreenToWorld(centre.x, centre.y);
  app->SetModalCursor(centre);
}

void CPointCentredZoom::OnPoint(command::CommandView* view) {
  if (CancelsInput(request_)) {
    const AppSettings* s = CurrentSettings();
    if (s && s->bDrawCrossZoom) ToggleCentreMark();
    End();
    return;
  }
  // Other buttons, or a point without a view, change nothing and the prompt is posted again. A
  // click in another view makes that view the target.
  if (request_.button == 1 && view) {
    centre_ = request_.view_point;
    target_ = view;
    target_doc_ = view->Document();
    Apply();
  }
  BeginStep();
}

void CPointCentredZoom::Apply() {
  NavigationTarget* nav = NavigationOf(target_);
  if (!nav) return;
  const AppSettings* s = CurrentSettings();
  const double r = SafeZoomRatio(s ? s->ZoomRatio : 1.5);
  const double factor = kind_ == Kind::kPan ? 1.0 : kind_ == Kind::kZoomIn ? 1.0 / r : r;
  ViewTransform& t = nav->Transform();
  // With r = 1.5, zooming in on a window 300 wide gives 200; around a centre at x = 100 it then
  // spans 0 to 200.
  const double w = t.m_WinWidth * factor, h = t.m_WinHeight * factor;
  nav->SetWorldWindow(centre_.x - w / 2, centre_.y - h / 2, centre_.x + w / 2,
                      centre_.y + h / 2, 0);
  nav->InvalidateView();
  nav->PushViewHistory();
}

// Draws the mark on the canvas being painted, under the same two settings that make Start show it.
// dc must really be a Canvas, as the cast is unchecked.
void CPointCentredZoom::DrawOver(void* dc, command::CommandView* view) {
  const AppSettings* s = CurrentSettings();
  if (!s || !(s->bPanDynamin || s->bDrawCrossZoom)) return;
  if (NavigationTarget* nav = NavigationOf(view ? view : target_))
    nav->DrawCentreMark(static_cast<Canvas*>(dc));
}

void CPointCentredZoom::ToggleCentreMark() {
  if (NavigationTarget* nav = NavigationOf(target_)) nav->DrawCentreMark(nullptr);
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
  const AppSettings* s = CurrentSettings();
  // In 3D mode a 3D point is asked for, so the reference point can carry a height.
  request_.input_kind = s && s->Mode3D ? command::kKindPoint3D : command::kKindPoint2D;
  PostPrompted(*this, &request_, kPrompt);
}

void CChangeLP::OnPoint(command::CommandView* view) {
  if (CancelsInput(request_)) {
    End();
    return;
  }
  if (request_.button != 1 || !view) {
    BeginStep();
    return;
  }
  view->SetLastPoint(request_.world);
  // The point goes to the command view and, where there is one, to its navigation interface, which
  // keeps its own.
  if (NavigationTarget* nav = NavigationOf(view)) nav->SetLastReferencePoint(request_.world);
  End();
}

// ----- Registration

namespace {

// Compares without regard to case under code page 932 and gives -1 when no slot has the keyword.
int SlotOf(std::string_view keyword) {
  for (int slot = 0; slot < kCommandSlots; ++slot) {
    if (platform::EqualsCp932NoCase(CommandSlotKeyword(slot), keyword)) return slot;
  }
  return -1;
}

template <typename T>
void Register(std::string_view keyword) {
  const int slot = SlotOf(keyword);
  // A keyword missing from the table is skipped silently. The factory makes a new command object
  // on each call.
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
