#include "display3d/zbuffer_part_command.h"

#include <memory>

#include "app/command_dispatch.h"
#include "display3d/zbuffer_display.h"
#include "document/orvane_doc.h"
#include "platform/user_services.h"
#include "platform/wait_cursor.h"
#include "view/canvas.h"
#include "view/navigation/command_input.h"
#include "view/navigation/navigation_target.h"
#include "view/paint_pass.h"

namespace display3d {

namespace {

// Cross-hair lines across the whole view; the rectangle from the anchor to
// the cursor.
constexpr int kKindCrossLines = 8;
constexpr int kKindNoCursor = 0;
constexpr int kShapeAxisRectangle = 8;

}  // namespace

int CZbufPart::Start(command::CommandView* view, document::COrvaneDoc* document, int mode) {
  CCommand::Start(view, document, mode);
  step_ = 0;
  view_ = view;
  doc_ = document;
  BeginStep();
  return 0;
}

void CZbufPart::BeginStep() {
  InitInputRequest(&request_);
  request_.point_input = 0;
  if (step_ == 0) {
    request_.input_kind = kKindCrossLines;
    view::navigation::PostPrompted(*this, &request_, kPromptFirst);
    return;
  }
  request_.input_kind = kKindNoCursor;
  request_.shape = kShapeAxisRectangle;
  request_.anchor2d = first_;
  // The second corner must come from the view and drawing of the first.
  request_.document = doc_;
  view::navigation::PostPrompted(*this, &request_, kPromptSecond);
}

void CZbufPart::OnPoint(command::CommandView* view) {
  if (view::navigation::CancelsInput(request_)) {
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
    first_pixel_ = request_.cursor;
    view_ = view;
    doc_ = view->Document();
    step_ = 1;
    BeginStep();
    return;
  }
  if (view != view_) {
    BeginStep();
    return;
  }
  if (request_.cursor.x == first_pixel_.x && request_.cursor.y == first_pixel_.y) {
    platform::ErrorBeep();
    BeginStep();
    return;
  }
  second_ = request_.view_point;
  second_pixel_ = request_.cursor;
  DrawPart();
  End();
}

int CZbufPart::DrawPart() {
  view::navigation::NavigationTarget* nav = view::navigation::NavigationOf(view_);
  const AppSettings* settings = view::navigation::CurrentSettings();
  if (!nav || !doc_ || !settings) return 1;
  platform::WaitCursor wait;
  // References are expanded here so that a drawing that cannot be expanded
  // is not drawn at all; the renderer then finds the expansion active.
  if (doc_->BeginReferenceExpansion(0, 0, 0, 0) != 1) return 1;
  view::PixelRect rect{first_pixel_.x, first_pixel_.y, second_pixel_.x, second_pixel_.y};
  const bool drawn = nav->DrawIntoPicture([&](view::Canvas& canvas, view::CancelSource* stop) {
    DrawZBufferView(*doc_, nav->Transform(), canvas, *settings,
                    [stop] { return stop != nullptr && stop->StopRequested(); }, &rect);
  });
  doc_->EndReferenceExpansion(0);
  return drawn ? 0 : 1;
}

void RegisterDisplay3DCommands() {
  ::RegisterCommandClass("ZBUFPART", [] { return std::make_unique<CZbufPart>(); });
}

}  // namespace display3d
